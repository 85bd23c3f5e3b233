#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/model184/certificados_184.h"
#include "forms/model184/comprobaciones_184.h"
#include "forms/model184/importar_184.h"
#include "libro_184.h"

#include <QAction>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace certificados_184 {

[[maybe_unused]] const auto* const kEspacio = ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

using Dialogos::Respuesta;

const QString kPregunta = QStringLiteral("Con la importación se inicializarán todos los campos. ¿Continuar?");

int PaginasPdf(const QString& ruta) {
    QProcess proceso;
    proceso.start(QStringLiteral("pdfinfo"), {ruta});
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0)
        return -1;
    for (const QString& linea : QString::fromUtf8(proceso.readAllStandardOutput()).split(u'\n'))
        if (linea.startsWith(QStringLiteral("Pages:")))
            return linea.mid(6).trimmed().toInt();
    return -1;
}

class Certificados184 : public Libro184 {
protected:
    Certificados184() : antes_(ServiciosDeImpreso()) {
        ServiciosDeImpreso() = ServiciosImpreso();
        ServiciosDeImpreso().cargarValImportar = CargarValImportar184;
    }
    ~Certificados184() override { ServiciosDeImpreso() = antes_; }

    // The partnership's return imported from the books, with the cover's date of signature.
    void Sociedad(const char* fecha) {
        Caratula();
        Socio("11111111H", "ALONSO", "60");
        Socio("22222222J", "BENITO", "40");
        Directa("P", "S", "731", "10000", "4000");
        Liquidacion("11111111H", "130E", "4", 6, 3600);
        Liquidacion("22222222J", "130E", "4", 6, 2400);
        ASSERT_EQ(Importar184(DbDatos, kCodigo184).fin, FinImportacion184::Hecha);
        Fila184 c = *LeerCaratula184(DbDatos, kCodigo184);
        c.fijar(QStringLiteral("FechaFirma"), QString::fromLatin1(fecha));
        GuardarCaratula184(DbDatos, kCodigo184, c);
    }

    // The notices' form opened on the code and imported.
    std::unique_ptr<VentanaImpreso> Importados(const std::function<void()>& despues = {}) {
        auto f = std::make_unique<VentanaImpreso>(QStringLiteral("A008"), QStringLiteral("19"));
        f->Elegido(u"E,A," + kCodigo184);
        f->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->Abierto(); }));
        EXPECT_EQ(f->TotalHojas(), kHojasCertificado184);
        guion.responder(Respuesta::Si, kPregunta);
        if (despues)
            despues();
        f->OpImportar();
        return f;
    }

    Dialogos::Guion guion;

private:
    ServiciosImpreso antes_;
};

// A's notice of the partnership dated 31-01-2017: 60 %, the net yield 14.400, the withholdings
// 3.600 and the date in figures and in words, the date typed in each way the cover's check
// accepts; a blank date leaves every date box empty.
TEST_F(Certificados184, NotaDelSocioYFechaEnBlanco) {
    struct Caso {
        const char* fecha;
        double dia, mes;
        const char* anyo;
        const char* mesLetra;
    };
    const Caso casos[] = {{"31-01-2017", 31, 1, "2017", "ENERO"}, {"31/01/2017", 31, 1, "2017", "ENERO"},
                          {"31.01.2017", 31, 1, "2017", "ENERO"}, {"31-1-2017", 31, 1, "2017", "ENERO"},
                          {"31/01/17", 31, 1, "2017", "ENERO"},   {" ", 0, 0, "", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fecha);
        // What the cover lets be saved.
        for (const Fallo184& fallo : ValidarHoja184(0, {{167, QString::fromLatin1(c.fecha)}}))
            EXPECT_NE(fallo.casilla, 167);
        for (const char* t : {"Caratula184", "RentasI184", "RentasII184", "Socios184", "Socios",
                              "Actividades Directas", "Liquidaciones"})
            DbDatos.execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        Sociedad(c.fecha);
        auto f = Importados();
        const ImpresoCargado& i = f->Impreso();
        EXPECT_EQ(i.campo(1, 13).ValorAlfa, u"11111111H");
        EXPECT_DOUBLE_EQ(i.campo(1, 18).ValorNume, 60);
        EXPECT_DOUBLE_EQ(i.campo(1, 24).ValorNume, 14400);
        EXPECT_DOUBLE_EQ(i.campo(1, 38).ValorNume, 3600);
        EXPECT_DOUBLE_EQ(i.campo(2, 24).ValorNume, 9600);
        for (int n : {41, 46})
            EXPECT_DOUBLE_EQ(i.campo(1, n).ValorNume, c.dia) << n;
        EXPECT_DOUBLE_EQ(i.campo(1, 42).ValorNume, c.mes);
        EXPECT_EQ(i.campo(1, 43).ValorAlfa, QString::fromLatin1(c.anyo));
        EXPECT_EQ(i.campo(1, 48).ValorAlfa, QString::fromLatin1(c.anyo));
        EXPECT_EQ(i.campo(1, 47).ValorAlfa, QString::fromLatin1(c.mesLetra));
        EXPECT_TRUE(i.campo(3, 14).ValorAlfa.trimmed().isEmpty());
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString() << "|"
                                     << guion.sinGuion().join(u'\n').toStdString() << "|"
                                     << guion.desajustes().join(u'\n').toStdString();
        f.reset();
    }
}

// Over 25 members: the notice; the sheets hold the first 25; every notice prints once, after the
// import, where the print dialog says.
TEST_F(Certificados184, MasDe25SociosSeImprimenTodosUnaVez) {
    Caratula();
    for (int n = 1; n <= 26; ++n) {
        Fila184 s = FilaInicial184(3);
        s.fijar(QStringLiteral("Id_170"), QStringLiteral("%1").arg(n, 9, 10, QChar(u'0')));
        s.fijar(QStringLiteral("Id_172"), QStringLiteral("SOCIO %1").arg(n));
        GuardarFila184(DbDatos, 3, kCodigo184, s);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("socios.pdf"));
    auto f = Importados([&] {
        guion.responder(Respuesta::Aceptar,
                        QStringLiteral("ATENCION. \r\rExisten más de 25 socios.  Se imprimiran todos "
                                       "los certificados automaticamente pero solo se visualizan "
                                       "los 25 primeros certificados. "),
                        {.titulo = QStringLiteral("Importación")});
        guion.responderTexto(pdf, QStringLiteral("Certificado modelo 184"));
    });
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(f->Impreso().campo(1, 14).ValorAlfa, u"SOCIO 1");
    EXPECT_EQ(f->Impreso().campo(25, 14).ValorAlfa, u"SOCIO 25");
    EXPECT_EQ(PaginasPdf(pdf), 26);
}

// Without members in the return, the notice and nothing filled; model 184's own import only
// checks the partners.
TEST_F(Certificados184, SinSocios) {
    Caratula();
    auto f = Importados([&] {
        guion.responder(Respuesta::Aceptar,
                        QStringLiteral("No existen Socios en el modelo 184 para realizar la "
                                       "importación al certificado. "),
                        {.titulo = QStringLiteral("Importación")});
    });
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(f->Impreso().campo(1, 14).ValorAlfa.trimmed().isEmpty());
    ImportacionImpreso datos;
    datos.codigoContribuyente = kCodigo184;
    datos.codigoModelo = QStringLiteral("184");
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("No existen Socios para realizar la importación al modelo 184"));
    CargarValImportar184(datos);
    EXPECT_TRUE(guion.agotado());
}

} // namespace certificados_184
