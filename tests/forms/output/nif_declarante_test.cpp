#include "forms/apoyo/impreso_construido.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/output/diseno_telematico.h"
#include "forms/output/registro_hoja.h"

#include <gtest/gtest.h>

// (mended) The declarant's NIF of ten characters was cut to its first nine, another valid NIF,
// by the record writers of the self-assessments and of the 349: it is named, its field left
// blank, and the file is not written (the writer refuses a file with a field named), as the
// informative files do. Each model by the line of its own design that writes the NIF.
TEST(NifDeclarante, DeMasDeNueveCaracteresSeNombraYNoSeCorta) {
    struct Caso {
        const char* formulario;
        const char* periodo;
        int paginas, hoja;
    };
    const Caso casos[] = {{"303", "1", 4, 1}, {"390", "A", 9, 1}, {"130", "1", 1, 1},
                          {"110", "1", 1, 1}, {"115", "1", 1, 1}, {"349", "1", 4, 4}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formulario);
        for (const char* nif : {"B123456740", "B12345674", "B 123.456.74"}) {
            SCOPED_TRACE(nif);
            RegistroMapa contribuyente = ContribuyentePrueba(false);
            contribuyente.poner(QStringLiteral("Nif"), QString::fromLatin1(nif));
            ImpresoCargado impreso;
            ASSERT_TRUE(CargarImpresoConstruido(impreso, QString::fromLatin1(c.formulario),
                                                QString::fromLatin1(c.periodo), contribuyente));
            const DisenoTelematico diseno = CargarDisenoTelematico(
                RutaDisenoTelematico(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/"),
                                     QString::fromLatin1(c.formulario)),
                c.paginas);
            const LineaDisenoTelematico* linea = nullptr;
            for (const LineaDisenoTelematico& l : diseno.lineas(c.hoja))
                if (l.nombre == u"Nif") linea = &l;
            ASSERT_NE(linea, nullptr);
            impreso.campo(c.hoja, linea->casilla()).ValorAlfa = QString::fromLatin1(nif);
            EstadoRegistro estado;
            estado.impreso = &impreso;
            estado.contribuyente = &contribuyente;
            estado.modelo = QString::fromLatin1(c.formulario);
            QString registro(1700, u' ');
            bool conDatos = false;
            GenerarRegistroHoja(*linea, c.hoja, 0, registro, conDatos, estado);
            const QString escrito = registro.mid(linea->inicio() - 1, linea->longitud());
            if (nif == std::string("B123456740")) {
                EXPECT_EQ(estado.errores,
                          QStringList{QStringLiteral("El NIF «B123456740» del declarante tiene "
                                                     "más de nueve caracteres.")});
                EXPECT_EQ(escrito.trimmed(), QString());
            } else {
                EXPECT_TRUE(estado.errores.isEmpty()) << estado.errores.join(u'\n').toStdString();
                EXPECT_EQ(escrito, QStringLiteral("B12345674"));
            }
        }
    }
}
