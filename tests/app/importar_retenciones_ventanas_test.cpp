#include "escenario_ventanas.h"
#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/rutinas_tablas.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/import/importar_modelo.h"
#include "forms/output/escritor_telematico.h"
#include "forms/output/lector_diseno.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/datos_contribuyente.h"
#include "taxpayers/entrada_datos.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace importar_retenciones_ventanas {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioImportarRetenciones =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("T-111");

// An expense entry of the first quarter: date, class, payee's NIF, base and withholding.
struct Gasto {
    QDate fecha;
    const char* clase;
    const char* nif;
    double base, retencion;
};

// Payrolls of 11111111H (January and February, 2.000,00 each, 300,00 withheld) and 22222222J
// (March, 1.500,00, 150,00); professionals at 15 % (B12345674, 1.000,00 -> 150,00) and 7 %
// (33333333P, 800,00 -> 56,00), art. 95.1 RIRPF 2016; an invoice without withholding; rents of
// two premises at 19 % (art. 100 RIRPF): 55555555K 1.000,00 -> 190,00 and B76543210 600,00 ->
// 114,00 a month.
//   111: [01] 2, [02] 5.500, [03] 750, [07] 2, [08] 1.800, [09] 206, [28] = [30] 956.
//   115: [01] 2, [02] 4.800, [03] 912, [05] 912.
const Gasto kGastos[] = {
    {QDate(2016, 1, 31), "E", "11111111H", 2000, 300},
    {QDate(2016, 2, 29), "E", "11111111H", 2000, 300},
    {QDate(2016, 3, 31), "E", "22222222J", 1500, 150},
    {QDate(2016, 1, 15), "F", "B12345674", 1000, 150},
    {QDate(2016, 2, 10), "F", "33333333P", 800, 56},
    {QDate(2016, 3, 3), "+", "44444444A", 500, 0},
    {QDate(2016, 1, 1), "A", "55555555K", 1000, 190},
    {QDate(2016, 2, 1), "A", "55555555K", 1000, 190},
    {QDate(2016, 3, 1), "A", "55555555K", 1000, 190},
    {QDate(2016, 1, 1), "A", "B76543210", 600, 114},
    {QDate(2016, 2, 1), "A", "B76543210", 600, 114},
    {QDate(2016, 3, 1), "A", "B76543210", 600, 114},
};

// An official box: the form's box on page 1, the agency's box code and the expected value.
struct Casilla {
    int numero;
    const char* oficial;
    double valor;
};
const Casilla kCasillas111[] = {{1, "01", 2},    {2, "02", 5500}, {3, "03", 750},  {7, "07", 2},
                                {8, "08", 1800}, {9, "09", 206},  {22, "28", 956}, {24, "30", 956}};
const Casilla kCasillas115[] = {
    {1, "01", 2}, {2, "02", 4800}, {3, "03", 912}, {4, "04", 0}, {5, "05", 912}};

class ImportarRetencionesVentanas : public ::testing::Test {
protected:
    ImportarRetencionesVentanas() : impresoAntes_(ServiciosDeImpreso()) {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        ReformatearDbApl(DbDatos);
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
        ServiciosDeImpreso() = ServiciosImpreso();
        RegistrarVentanaContribuyente();
        RegistrarImportaciones();
    }
    ~ImportarRetencionesVentanas() override {
        Servicios() = ServiciosMantenimiento();
        ServiciosDeImpreso() = impresoAntes_;
    }

    // The form of the first quarter opened from the taxpayer, imported, saved and written as
    // the agency's file; answers the file's text and the boxes shown.
    QString ImportarYGrabar(const QString& modelo, const QString& oficial,
                            const QList<int>& casillas, QList<double>& mostrados) {
        QString fichero;
        bool abierto = false;
        const auto enVentana = [&](VentanaImpreso& f) {
            abierto = QTest::qWaitFor([&] { return f.Abierto(); });
            if (!abierto) {
                f.close();
                return;
            }
            guion.responder(
                Respuesta::Si,
                QStringLiteral("Con la importación se inicializarán todos los campos. ¿Continuar?"),
                {.titulo = QStringLiteral("Importar Datos"),
                 .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
            f.Accion(QStringLiteral("Menu(50)"))->trigger();
            for (int c : casillas)
                mostrados << f.Impreso().campo(1, c).ValorNume;
            f.Accion(QStringLiteral("Menu(25)"))->trigger();
            EXPECT_EQ(f.EstadoCambios(), 0);
            RegistroRecordset titular(RsContribuyentes);
            EntornoTelematico e;
            e.impreso = &f.Impreso();
            e.contribuyente = &titular;
            e.codigo = kCodigo;
            e.carpetaDisenos = PathAplicacion + QStringLiteral("2016/");
            e.carpetaTrabajo = salida.ruta();
            e.hoy = QDate(2016, 4, 10);
            PeticionTelematica p;
            p.modelo = oficial;
            p.periodo = QStringLiteral("1");
            p.fichero = oficial + QStringLiteral(".txt");
            p.directorio = salida.ruta();
            guion.responder(Respuesta::Aceptar,
                            QStringLiteral("El proceso de grabación ha terminado."),
                            {.titulo = QStringLiteral("Información")});
            const ResultadoTelematico r = PDFImprimeAutoliquidacion(p, e);
            EXPECT_TRUE(r.terminado) << r.errores.join(u", ").toStdString();
            fichero = r.rutaDestino;
            if (f.EstadoCambios() == -1)
                guion.responder(Respuesta::No, QStringLiteral("¿Grabar los cambios realizados?"));
            f.close();
        };
        AbrirImpresoComoUsuario(modelo, QStringLiteral("1"), kCodigo, enVentana);
        EXPECT_TRUE(abierto);
        QFile f(fichero);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fichero.toStdString();
        return QString::fromLatin1(f.readAll());
    }

    // The page's record read back against the agency's design: each box at its position.
    static void LeerPagina(const QString& texto, const QString& oficial,
                           const QList<Casilla>& esperadas) {
        const QList<CampoOficial> campos =
            LeerRegistroOficial(oficial + QStringLiteral("_page01.csv"));
        const qsizetype inicio = texto.indexOf(u"<T" + oficial + u"01000>");
        ASSERT_GE(inicio, 0) << texto.toStdString();
        const QString registro = texto.mid(inicio, LongitudRegistro(campos));
        int leidas = 0;
        for (const CampoOficial& campo : campos)
            for (const Casilla& c : esperadas) {
                if (campo.casilla != QString::fromLatin1(c.oficial)) continue;
                SCOPED_TRACE(c.oficial);
                EXPECT_EQ(registro.mid(campo.pos - 1, campo.len),
                          ImporteOficial(c.valor, campo.len,
                                         std::max(DecimalesOficiales(campo.contenido), 0)));
                ++leidas;
            }
        EXPECT_EQ(leidas, esperadas.size());
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
    DirectorioPrueba salida;

private:
    ServiciosImpreso impresoAntes_;
};

// A taxpayer made through the taxpayer window, its first quarter's payrolls, invoices and rents
// in the books; the 111 and the 115 of the quarter imported in the form window, saved, written
// as the agency's files and read back field by field against the agency's designs.
TEST_F(ImportarRetencionesVentanas, Del111Y115AlFichero) {
    {
        guion.responder(Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
        EntradaDatos contribuyente;
        AltaDeContribuyente(contribuyente, kCodigo);
        ASSERT_EQ(contribuyente.LbCodigo()->text(), kCodigo);
        contribuyente.LbOp_Click(0);
    }
    for (const Gasto& g : kGastos)
        DbDatos.execute(
            QStringLiteral("INSERT INTO Movimientos (Codigo, TipoActividad, NumeroActividad, "
                           "TipoIG, RegimenIva, Fecha, ClaseMov, NifClienteProveedor, "
                           "BaseImponible1, Retencion) VALUES (?, 'D', 1, 'G', 'G', ?, ?, ?, ?, "
                           "?)"),
            {kCodigo, g.fecha, QString::fromLatin1(g.clase), QString::fromLatin1(g.nif),
             QVariant::fromValue(Importe::desdeDouble(g.base).value_or(Importe())),
             QVariant::fromValue(Importe::desdeDouble(g.retencion).value_or(Importe()))});

    const struct {
        const char* modelo;
        const char* oficial;
        QList<Casilla> casillas;
    } kModelos[] = {{"110", "111", {std::begin(kCasillas111), std::end(kCasillas111)}},
                    {"115", "115", {std::begin(kCasillas115), std::end(kCasillas115)}}};
    for (const auto& m : kModelos) {
        SCOPED_TRACE(m.oficial);
        QList<int> numeros;
        for (const Casilla& c : m.casillas)
            numeros << c.numero;
        QList<double> mostrados;
        const QString texto = ImportarYGrabar(QString::fromLatin1(m.modelo),
                                              QString::fromLatin1(m.oficial), numeros, mostrados);
        ASSERT_EQ(mostrados.size(), m.casillas.size());
        for (qsizetype i = 0; i < mostrados.size(); ++i)
            EXPECT_DOUBLE_EQ(mostrados[i], m.casillas[i].valor) << m.casillas[i].oficial;

        // Stored as shown.
        QHash<int, double> guardados;
        DbDatos.recorrerFilas(
            QStringLiteral("SELECT IndexCampo, ValorNume FROM Liquidaciones WHERE Codigo = ? "
                           "AND Modelo = ? AND Tipo = '1' AND Hoja = 1"),
            QVariantList{QString(u'E' + kCodigo), QString(QString::fromLatin1(m.modelo) + u'E')},
            [&](const QVector<QVariant>& f) {
                guardados.insert(f[0].toInt(), f[1].toDouble());
                return true;
            });
        for (const Casilla& c : m.casillas)
            EXPECT_DOUBLE_EQ(guardados.value(c.numero, -1), c.valor) << c.oficial;

        LeerPagina(texto, QString::fromLatin1(m.oficial), m.casillas);
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace importar_retenciones_ventanas
