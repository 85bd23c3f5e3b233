#include "forms/output/conectar_aeat.h"

#include "apoyo/abridor_falso.h"
#include "apoyo/apoyo.h"
#include "core/tratar_error.h"
#include "forms/engine/registro_datos.h"
#include "platform/ini/directorios_familia.h"
#include "platform/ini/ini.h"
#include "platform/text/cp1252.h"
#include "platform/ui/dialogos_guion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// The hand-over of a produced file: what the harmless opener is given, and the post's page read
// back from the scratch folder.

namespace conectar_aeat_prueba {

const QString kOv = QStringLiteral("/static_files/common/internet/dep/aplicaciones/ov/");
const QString kFin = QStringLiteral("El proceso de grabación ha terminado.");

// Errors reported, kept as module, procedure and number.
class ErroresVistos : public InformadorErrores {
public:
    ErroresVistos() : anterior_(InformadorErroresActual()) { InstalarInformadorErrores(this); }
    ~ErroresVistos() override { InstalarInformadorErrores(anterior_); }
    int tratar(const QString& modulo, const QString& procedimiento, const QString&,
               const ErrorSistema& error) override {
        vistos << QStringLiteral("%1 %2 %3").arg(modulo, procedimiento).arg(error.numero());
        return RespuestaError::Otro;
    }
    QStringList vistos;

private:
    InformadorErrores* anterior_;
};

// A 303 file of two records, its declarant's kind at 337 and NIF at 338-346, as the writer leaves
// it (Windows-1252, CR LF).
QByteArray Fichero303() {
    QString texto(600, u' ');
    texto.replace(0, 22, QStringLiteral("<T3030201610000><AUX>"));
    texto.replace(336, 10, QStringLiteral("F12345678Z"));
    texto.replace(400, 12, QStringLiteral("PEÑA & <CÍA>"));
    return CodificarCp1252(texto.left(300)) + "\r\n" + CodificarCp1252(texto.mid(300)) + "\r\n";
}

struct ConectarAEATPrueba : ::testing::Test {
    ConectarAEATPrueba() {
        QDir().mkpath(trabajo);
        QDir().mkpath(dir.ruta(QStringLiteral("Mis declaraciones")));
        Servidores(true);
        entorno.carpetaTrabajo = trabajo;
        entorno.contribuyente = &contribuyente;
        entorno.hoy = QDate(2016, 4, 20);
        QFile f(fichero);
        f.open(QIODevice::WriteOnly);
        f.write(Fichero303());
    }

    static void Servidores(bool puestos) {
        const QString general = QStringLiteral("General");
        for (const char* clave : {"ServidorPresentacionAEAT", "ServidorFormulariosAEAT", "ServidorValidacionAEAT"}) {
            const QString k = QString::fromLatin1(clave);
            const QString host = k.mid(8, k.size() - 12).toLower() + QStringLiteral(".example");
            GrabarIni(kFicheroIniFamilia, general, k, puestos ? host : QString());
        }
    }

    QString Pagina(const QString& modelo) const { return PaginaPeticionAEAT(entorno, modelo); }

    DirectorioPrueba dir;
    const QString trabajo = dir.ruta(QStringLiteral("trabajo/"));
    const QString fichero = dir.ruta(QStringLiteral("Mis declaraciones/303 1T.txt"));
    const QString ficheroCodificado =
        QString::fromLatin1(QUrl::toPercentEncoding(dir.ruta(QStringLiteral("Mis declaraciones/303 1T.txt"))));
    RegistroMapa contribuyente{{QStringLiteral("IvaMensual"), QStringLiteral("No")}};
    EntornoTelematico entorno;
    AbridorFalso abridor;
};

// Pages open with the file's path as one encoded value, blanks and all; no page is written.
TEST_F(ConectarAEATPrueba, PaginasAbiertas) {
    struct Caso {
        const char* modelo;
        int opcion;
        const char* ivaMensual;
        QString direccion;
    };
    const Caso casos[] = {
        {"303", 0, "Sí",
         "https://formularios.example" + kOv +
             "servurlp.html?WEB=INTERNET&PRG=303&EJE=0002&URL=IMP&EXT=?fic=" + ficheroCodificado},
        {"303", 5, "No",
         "https://presentacion.example" + kOv +
             "servurlp.html?WEB=INTERNET&PRG=303&EJE=0002&URL=PIR&EXT=?fic=" + ficheroCodificado},
        {"111", 0, "Sí",
         "https://formularios.example" + kOv +
             "servurls.html?WEB=INTERNET&PRG=111&EJE=0002&URL=BOR&EXT=?FIC=" + ficheroCodificado},
        {"349", 4, "No", "https://presentacion.example/es13/h/iemodelb.html?mod=63490&FIC=" + ficheroCodificado},
        {"130", 0, "No", QStringLiteral("https://formularios.example/wlpl/OV15-M130/index.zul")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + std::to_string(c.opcion));
        contribuyente.poner(QStringLiteral("IvaMensual"), QString::fromUtf8(c.ivaMensual));
        Dialogos::Guion guion;
        ConectarAEAT(fichero, QString::fromLatin1(c.modelo), c.opcion, entorno);
        EXPECT_EQ(abridor.abierto(), c.direccion);
        EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(QDir(trabajo).isEmpty());
    }
}

// A quarterly taxpayer's 303 PDF: the post's page, owner-only in the scratch folder, is what the
// browser is given; it names the model, the file and the agency's address, and holds the
// agency's keys in order with the file's text whole, escaped.
TEST_F(ConectarAEATPrueba, PeticionEnPaginaLocal) {
    for (const char* iva : {"No", "", "  "}) {
        SCOPED_TRACE(iva);
        contribuyente.poner(QStringLiteral("IvaMensual"), QString::fromLatin1(iva));
        Dialogos::Guion guion;
        ConectarAEAT(fichero, QStringLiteral("303"), 0, entorno);
        EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();
        const QString pagina = Pagina(QStringLiteral("303"));
        ASSERT_EQ(abridor.abierto(), pagina);
        EXPECT_EQ(QFileInfo(pagina).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                                     QFile::WriteOther),
                  QFileDevice::Permissions());
        QFile f(pagina);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = DecodificarCp1252(f.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("<title>Modelo 303</title>")));
        EXPECT_TRUE(html.contains(QStringLiteral("<p>Fichero: ") + fichero.toHtmlEscaped() + QStringLiteral("</p>")));
        EXPECT_TRUE(html.contains(
            QStringLiteral("action=\"https://formularios.example/es13/l/zi21zilk0021\"")));
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"HID\" value=\"IE53030B\"")));
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"TIA\" value=\"F\"")));
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"NDC\" value=\"12345678Z\"")));
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"PRG\" value=\"GQABWF7X\"")));
        const QString texto = DecodificarCp1252(Fichero303()).remove(QStringLiteral("\r\n"));
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"F01\" value=\"") +
                                  texto.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;")) +
                                  QStringLiteral("\"")));
        EXPECT_FALSE(html.contains(QStringLiteral("<script")));
        EXPECT_LT(html.indexOf(QStringLiteral("name=\"HID\"")), html.indexOf(QStringLiteral("name=\"F01\"")));
        EXPECT_LT(html.indexOf(QStringLiteral("name=\"F01\"")), html.indexOf(QStringLiteral("name=\"PRG\"")));
        QFile::remove(pagina);
    }
}

// The 390's post goes to the validation server in the output's year 2016 and to the forms server
// in any other, whatever the clock says; its three characters go with it.
TEST_F(ConectarAEATPrueba, ServidorDel390PorLaFechaDeLaSalida) {
    const struct {
        QDate hoy;
        const char* servidor;
    } casos[] = {{QDate(2016, 12, 30), "validacion"}, {QDate(2017, 1, 30), "formularios"},
                 {QDate(2015, 6, 1), "formularios"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.hoy.toString(Qt::ISODate).toStdString());
        entorno.hoy = c.hoy;
        Dialogos::Guion guion;
        ValidarEnAEAT(ValidacionAEAT::Modelo390, QStringLiteral("390"), fichero, entorno, QStringLiteral("AB1"));
        ASSERT_EQ(abridor.abierto(), Pagina(QStringLiteral("390")));
        QFile f(Pagina(QStringLiteral("390")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = DecodificarCp1252(f.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("action=\"https://%1.example/es13/l/zi21zilk0021\"")
                                      .arg(QLatin1String(c.servidor))));
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"ANA\" value=\"AB1\"")));
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"HID\" value=\"INF6390A\"")));
    }
}

// What ends a hand-over without opening anything: the box, letter for letter, and nothing in the
// scratch folder.
TEST_F(ConectarAEATPrueba, SinDestinoNoAbreNada) {
    struct Caso {
        const char* nombre;
        const char* modelo;
        int opcion;
        bool servidores;
        QString texto;
        QString titulo;
    };
    const QString sinServidor = QStringLiteral("No está configurada la dirección de la AEAT (clave %1 de VUB.INI).");
    const Caso casos[] = {
        {"modelo desconocido", "999", 4, true, QStringLiteral(" Error Conectar AEAT"), QString()},
        {"página sin servidor", "303", 4, false, sinServidor.arg(QStringLiteral("ServidorPresentacionAEAT")),
         QStringLiteral("Información")},
        {"petición sin servidor", "303", 0, false, sinServidor.arg(QStringLiteral("ServidorFormulariosAEAT")),
         QStringLiteral("Información")},
        {"presentado a mano", "310", 4, true, kFin, QStringLiteral("Información")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Servidores(c.servidores);
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar, c.texto, {.titulo = c.titulo});
        ConectarAEAT(fichero, QString::fromLatin1(c.modelo), c.opcion, entorno);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString()
                                     << guion.desajustes().join(u'\n').toStdString();
        ASSERT_EQ(guion.mostrados().size(), 1);
        EXPECT_EQ(guion.mostrados()[0].texto, c.texto);
        EXPECT_EQ(guion.mostrados()[0].titulo, c.titulo);
        EXPECT_TRUE(QDir(trabajo).isEmpty());
    }
    // Nothing reached the opener in all of them.
    EXPECT_TRUE(abridor.abierto(300).isEmpty());
}

// (mended) Without the keys in VUB.INI the agency's public host serves all three servers, so
// that "Enviar AEAT" works on a new installation; a key there overrides it, and an empty key leaves
// its server unconfigured.
TEST_F(ConectarAEATPrueba, ServidoresPorDefecto) {
    const QString general = QStringLiteral("General");
    for (const char* clave : {"ServidorPresentacionAEAT", "ServidorFormulariosAEAT", "ServidorValidacionAEAT"})
        BorrarClaveIni(kFicheroIniFamilia, general, QString::fromLatin1(clave));
    const ServidoresAEAT porDefecto = LeerServidoresAEAT();
    EXPECT_EQ(porDefecto.presentacion, QStringLiteral("sede.agenciatributaria.gob.es"));
    EXPECT_EQ(porDefecto.formularios, QStringLiteral("sede.agenciatributaria.gob.es"));
    EXPECT_EQ(porDefecto.validacion, QStringLiteral("sede.agenciatributaria.gob.es"));
    Dialogos::Guion guion;
    ConectarAEAT(fichero, QStringLiteral("130"), 4, entorno);
    EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(abridor.abierto(), QStringLiteral("https://sede.agenciatributaria.gob.es/wlpl/OV15-M130/index.zul"));

    GrabarIni(kFicheroIniFamilia, general, QStringLiteral("servidorformulariosaeat"),
              QStringLiteral("otra.example"));
    GrabarIni(kFicheroIniFamilia, general, QStringLiteral("ServidorValidacionAEAT"), QString());
    const ServidoresAEAT leidos = LeerServidoresAEAT();
    EXPECT_EQ(leidos.presentacion, QStringLiteral("sede.agenciatributaria.gob.es"));
    EXPECT_EQ(leidos.formularios, QStringLiteral("otra.example"));
    EXPECT_TRUE(leidos.validacion.isEmpty());
}

// A file that cannot be read, or no taxpayer to tell a 303's filing: reported under the hand-over's
// own names, and nothing opened or written.
TEST_F(ConectarAEATPrueba, FallosInformados) {
    ErroresVistos errores;
    Dialogos::Guion guion;
    ConectarAEAT(dir.ruta(QStringLiteral("no-esta.txt")), QStringLiteral("347"), 0, entorno);
    entorno.contribuyente = nullptr;
    ConectarAEAT(fichero, QStringLiteral("303"), 0, entorno);
    // Models that do not depend on it go ahead.
    ConectarAEAT(fichero, QStringLiteral("130"), 4, entorno);
    EXPECT_EQ(errores.vistos, QStringList({QStringLiteral("Rutinas Generales ValidacionAEAT() 53"),
                                           QStringLiteral("Rutinas de Mantenimiento ConectarAEAT() 3021")}));
    EXPECT_TRUE(guion.mostrados().isEmpty());
    EXPECT_EQ(abridor.abierto(), QStringLiteral("https://presentacion.example/wlpl/OV15-M130/index.zul"));
    EXPECT_TRUE(QDir(trabajo).isEmpty());
}

// A 115 whose result field is no amount: the hand-over's own error, and no page is written or
// opened; one whose result is an amount goes on.
TEST_F(ConectarAEATPrueba, Resultado115QueNoEsImporte) {
    const auto fichero115 = [this](const char* resultado) {
        QString texto(300, u' ');
        texto.replace(106, 2, QStringLiteral("02"));
        texto.replace(174, 17, QString::fromLatin1(resultado));
        QFile f(fichero);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(CodificarCp1252(texto) + "\r\n");
    };
    ErroresVistos errores;
    Dialogos::Guion guion;
    fichero115("00000000000X12345");
    ConectarAEAT(fichero, QStringLiteral("115"), 0, entorno);
    EXPECT_EQ(errores.vistos, QStringList{QStringLiteral("Rutinas Generales ValidacionAEAT() 13")});
    EXPECT_TRUE(abridor.abierto(300).isEmpty());
    EXPECT_TRUE(QDir(trabajo).isEmpty());

    fichero115("00000000000012345");
    ConectarAEAT(fichero, QStringLiteral("115"), 0, entorno);
    EXPECT_EQ(errores.vistos.size(), 1);
    EXPECT_EQ(abridor.abierto(), Pagina(QStringLiteral("115")));
    EXPECT_TRUE(guion.mostrados().isEmpty());
}

} // namespace conectar_aeat_prueba

namespace conectar_aeat_prueba {

// The end of a writer's run: which models and buttons hand the file over in place of the notice.
// The 340 and the returns filed by hand keep the notice whatever the button.
TEST_F(ConectarAEATPrueba, TerminarAvisaOEntrega) {
    struct Caso {
        const char* modelo;
        int opcion;
        int boton;
        bool entrega;
    };
    const Caso casos[] = {
        {"303", 4, 1, false}, {"303", 4, 2, true}, {"303", 0, 1, true}, {"111", 0, 1, true},
        {"390", 4, 2, true},  {"340", 4, 2, false}, {"310", 0, 1, false}, {"371", 4, 2, false},
    };
    const QString destino = dir.ruta(QStringLiteral("destino/"));
    QDir().mkpath(destino);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + std::to_string(c.opcion) + " " + std::to_string(c.boton));
        PeticionTelematica p;
        p.modelo = QString::fromLatin1(c.modelo);
        p.opcion = c.opcion;
        p.boton = c.boton;
        p.fichero = QStringLiteral("A1.") + p.modelo;
        p.directorio = destino;
        Dialogos::Guion guion;
        const ResultadoTelematico r = EscritorTelematico::Terminar(p, entorno, p.modelo, QStringLiteral("REGISTRO"),
                                                                   {}, QString(), QString(), 0);
        ASSERT_TRUE(r.terminado);
        EXPECT_EQ(r.conectarAgencia, c.entrega);
        EXPECT_EQ(r.modelo, p.modelo);
        EXPECT_EQ(guion.textos(), c.entrega ? QStringList() : QStringList{kFin});
    }
}

// What the output dialog does after a run: nothing for an unfinished run or one that asks for
// nothing; the PDF prints the 111 (URL=BOR), the filing files it (URL=PIR); a writer's own post
// goes instead of the model's.
TEST_F(ConectarAEATPrueba, EntregaTrasLaSalida) {
    contribuyente.poner(QStringLiteral("IvaMensual"), QStringLiteral("Sí"));
    const QString servurls = QStringLiteral("servurls.html?WEB=INTERNET&PRG=111&EJE=0002&URL=%1&EXT=?FIC=") +
                             ficheroCodificado;
    struct Caso {
        const char* nombre;
        bool terminado, conectar;
        std::optional<ValidacionAEAT> validacion;
        int opcion, boton;
        QString abierto;
    };
    const Caso casos[] = {
        {"sin fichero", false, true, {}, 0, 1, {}},
        {"con el aviso", true, false, {}, 4, 1, {}},
        {"PDF", true, true, {}, 0, 1, "https://formularios.example" + kOv + servurls.arg(u"BOR")},
        {"Enviar AEAT", true, true, {}, 4, 2, "https://presentacion.example" + kOv + servurls.arg(u"PIR")},
        {"petición del escritor", true, true, ValidacionAEAT::Informativa, 0, 1, Pagina(QStringLiteral("111"))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ResultadoTelematico r;
        r.terminado = c.terminado;
        r.conectarAgencia = c.conectar;
        r.rutaDestino = fichero;
        r.modelo = QStringLiteral("111");
        r.validacion = c.validacion;
        PeticionTelematica p;
        p.modelo = QStringLiteral("110");
        p.opcion = c.opcion;
        p.boton = c.boton;
        Dialogos::Guion guion;
        EntregarEnAgencia(r, p, entorno);
        // "Enviar AEAT" says where it saved the file before the agency's page opens.
        const QStringList avisos =
            c.terminado && c.conectar && c.boton == 2
                ? QStringList{QStringLiteral("El fichero se ha grabado en:\n\n") + fichero}
                : QStringList();
        EXPECT_EQ(guion.textos(), avisos);
        EXPECT_EQ(abridor.abierto(c.abierto.isEmpty() ? 300 : 10000), c.abierto);
    }
    QFile f(Pagina(QStringLiteral("111")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(DecodificarCp1252(f.readAll()).contains(QStringLiteral("name=\"HID\" value=\"INB6111A\"")));
}

} // namespace conectar_aeat_prueba
