#include "escenario_ventanas.h"

#include "core/rutinas_gen.h"
#include "apoyo/abridor_falso.h"
#include "forms/output/imprimir.h"
#include "forms/output/reemplazo_salida.h"
#include "forms/output/registrar_salida.h"
#include "platform/ini/directorios_familia.h"
#include "platform/ini/ini.h"
#include "platform/text/cp1252.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

// Named apart: the test files of this folder share one unit.
namespace entrega_aeat_ventanas {

using Dialogos::Respuesta;

const QString kCodigo = QStringLiteral("T-AEAT");

// A quarter of a shop: 1.000,00 sold and 400,00 bought at 21 %, so 210,00 - 84,00 = 126,00 to pay.
const AsientoTecleado kTrimestre[] = {
    {"Ingreso", "1501", "1", "Ventas", "1210", "21", "1.000,00", "210,00"},
    {"Gasto", "2002", "1", "Mercaderias", "484", "21", "400,00", "84,00"},
};

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class EntregaAEATVentanas : public EscenarioVentanas {
protected:
    EntregaAEATVentanas() : EscenarioVentanas(kCodigo) {
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
        const QString general = QStringLiteral("General");
        GrabarIni(kFicheroIniFamilia, general, QStringLiteral("ServidorPresentacionAEAT"),
                  QStringLiteral("presentacion.example"));
        GrabarIni(kFicheroIniFamilia, general, QStringLiteral("ServidorFormulariosAEAT"),
                  QStringLiteral("formularios.example"));
    }

    // The 303 of the first period (the quarter, "01" for a monthly filer) written through the
    // output dialog: the option, the button (1 "&Aceptar", 2 "&Enviar AEAT", which first says
    // where the file went), the boxes expected on the way; the file's name.
    QString Salida(int opcion, int boton, const QStringList& cajas = {},
                   const QString& periodo = QStringLiteral("1")) {
        QString fichero;
        bool vista = false;
        const bool abierto = EnImpreso(QStringLiteral("303"), periodo, [&](VentanaImpreso& f) {
            AlMostrarse<Imprimir> salida([&](Imprimir& d) {
                vista = true;
                d.Op(opcion)->click();
                fichero = d.Cmp(0)->text();
                Teclear(d.Cmp(1), destino);
                // The shop pays by direct debit, but has no account here.
                d.OpTipoDec()->setChecked(false);
                // "&Enviar AEAT" says first where it saved the file.
                if (boton == 2)
                    guion.responder(Respuesta::Aceptar,
                                    QStringLiteral("El fichero se ha grabado en:\n\n") + destino + fichero,
                                    {.titulo = QStringLiteral("Información")});
                for (const QString& caja : cajas)
                    guion.responder(Respuesta::Aceptar, caja, {.titulo = QStringLiteral("Información")});
                d.CmOp(boton)->click();
                EXPECT_TRUE(d.resultado().terminado);
                if (d.isVisible()) d.reject();
            });
            f.Accion(QStringLiteral("Menu(35)"))->trigger();
        });
        EXPECT_TRUE(abierto);
        EXPECT_TRUE(vista);
        return fichero;
    }

    // The shop with its quarter typed, and its 303 imported and saved in the form window.
    void TrimestreGrabado() {
        AltaTienda();
        if (HasFatalFailure()) return;
        TeclearAsientos(kTrimestre);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(EnImpreso(QStringLiteral("303"), QStringLiteral("1"), [&](VentanaImpreso& f) {
            ImportarEnVentana(f);
            EXPECT_DOUBLE_EQ(f.Impreso().campo(4, 34).ValorNume, 126);
            f.Accion(QStringLiteral("Menu(25)"))->trigger();
        }));
        ASSERT_TRUE(QDir().mkpath(destino));
    }

    DirectorioPrueba envios;
    // A folder with blanks in its name: the path goes whole into the address and the post.
    const QString destino = envios.ruta(QStringLiteral("Mis envios/"));
    AbridorFalso abridor;
};

// A quarterly shop's 303, imported and saved in the form window, then its PDF from the output
// dialog: the file at the destination, and the post's page in the scratch folder handed to the
// browser, holding the 303's validation keys and the file's text. The same taxpayer filing
// monthly, its January return: the PDF opens the agency's print page (URL=IMP) on the file, and
// "Enviar AEAT" its filing page (URL=PIR). Nothing is sent, and no notice stands in the way.
TEST_F(EntregaAEATVentanas, Del303AlaAgencia) {
    TrimestreGrabado();
    if (HasFatalFailure()) return;

    // Quarterly: the post's page.
    const QString fichero = Salida(0, 1);
    const QString copia = destino + fichero;
    const QByteArray escrito = Leer(copia);
    ASSERT_FALSE(escrito.isEmpty()) << copia.toStdString();
    const QString pagina = abridor.abierto();
    EXPECT_EQ(QFileInfo(pagina).absolutePath(), QDir(DirectorioTemporal()).absolutePath());
    EXPECT_EQ(QFileInfo(pagina).permissions() & (QFile::ReadGroup | QFile::ReadOther),
              QFileDevice::Permissions());
    const QString html = DecodificarCp1252(Leer(pagina));
    EXPECT_TRUE(html.contains(QStringLiteral("action=\"https://formularios.example/es13/l/zi21zilk0021\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"HID\" value=\"IE53030B\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"MOD\" value=\"303\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"F01\" value=\"") +
                              DecodificarCp1252(escrito).remove(QStringLiteral("\r\n")).toHtmlEscaped() +
                              u'"'));
    EXPECT_TRUE(html.contains(QStringLiteral("<p>Fichero: ") + copia.toHtmlEscaped()));

    // Monthly from now on.
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET IVAMensual = ? WHERE Codigo = ?"),
                      {QStringLiteral("Sí"), kCodigo});
    const QString ruta = QString::fromLatin1(QUrl::toPercentEncoding(copia));
    const QString ov = QStringLiteral("/static_files/common/internet/dep/aplicaciones/ov/servurlp.html");
    const QString mes = QStringLiteral("01");
    // January's return is proposed the quarter's name: its file replaces the quarter's on the
    // user's word.
    ResponderReemplazo(guion, Respuesta::Si, copia);
    Salida(0, 1, {}, mes);
    EXPECT_EQ(abridor.abierto(), QStringLiteral("https://formularios.example") + ov +
                                     QStringLiteral("?WEB=INTERNET&PRG=303&EJE=0002&URL=IMP&EXT=?fic=") + ruta);
    Salida(4, 2, {}, mes);
    EXPECT_EQ(abridor.abierto(), QStringLiteral("https://presentacion.example") + ov +
                                     QStringLiteral("?WEB=INTERNET&PRG=303&EJE=0002&URL=PIR&EXT=?fic=") + ruta);
    // "&Aceptar" on the telematic file ends with the notice and opens nothing.
    Salida(4, 1, {QStringLiteral("El proceso de grabación ha terminado.")}, mes);

    // Without the filing server's host: said, and nothing opened.
    GrabarIni(kFicheroIniFamilia, QStringLiteral("General"), QStringLiteral("ServidorPresentacionAEAT"), QString());
    Salida(4, 2,
           {QStringLiteral("No está configurada la dirección de la AEAT (clave ServidorPresentacionAEAT de "
                           "VUB.INI).")},
           mes);
    EXPECT_TRUE(abridor.abierto(300).isEmpty());
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// (mended) A desktop without a browser or a PDF viewer, where xdg-open gives up after some
// seconds: the help manual, the agency's PDF (a quarterly 303's post page) and "Enviar AEAT" (its
// filing page) each say so with the path or address to open by hand, in a notice of its own after
// anything the step says anyway; while the opener works, none of them says a word more.
TEST_F(EntregaAEATVentanas, SinNavegadorSeDiceQueAbrir) {
    TrimestreGrabado();
    if (HasFatalFailure()) return;
    Principal principal;
    // The file's name as the output dialog proposes it, from a first PDF.
    const QString copia = destino + Salida(0, 1);
    abridor.abierto();

    const QString informacion = QStringLiteral("Información");
    const QString grabado = QStringLiteral("El fichero se ha grabado en:\n\n") + copia;
    const QString manual = CarpetaAnyo() + QStringLiteral("RUK16.HTM");
    const QString pagina = QDir(DirectorioTemporal()).filePath(QStringLiteral("AEAT303.htm"));
    const QString presentacion =
        QStringLiteral("https://presentacion.example/static_files/common/internet/dep/aplicaciones/ov/"
                       "servurlp.html?WEB=INTERNET&PRG=303&EJE=0002&URL=PIR&EXT=?fic=") +
        QString::fromLatin1(QUrl::toPercentEncoding(copia));
    const QString sinPagina = QStringLiteral("No se ha podido acceder a la página ");
    struct Caso {
        const char* nombre;
        std::function<void(const QStringList&)> pulsar; // with the notices of the failure
        QString abierto;
        QStringList avisos;  // shown anyway
        QString sinAbridor;  // shown when it could not be opened
    };
    const Caso casos[] = {
        {"Manual de Ayuda",
         [&](const QStringList& avisos) {
             for (const QString& aviso : avisos)
                 guion.responder(Respuesta::Aceptar, aviso, {.titulo = informacion});
             PulsarOpcion(principal, QStringLiteral("MnUti(55)"));
         },
         manual, {},
         QStringLiteral("No se ha podido abrir el manual de ayuda. Puede abrirlo con el navegador "
                        "desde:\n\n") + manual},
        {"P D F", [&](const QStringList& avisos) { Salida(0, 1, avisos); }, pagina, {}, sinPagina + pagina},
        {"Enviar AEAT", [&](const QStringList& avisos) { Salida(4, 2, avisos); }, presentacion, {grabado},
         sinPagina + presentacion},
    };
    for (const FinAbridor fin : {FinAbridor::Abre, FinAbridor::FallaDespacio}) {
        abridor.terminar(fin);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (fin == FinAbridor::Abre ? "" : ", sin navegador"));
            const qsizetype antes = guion.mostrados().size();
            const QStringList fallo = fin == FinAbridor::Abre ? QStringList() : QStringList{c.sinAbridor};
            c.pulsar(fallo);
            EXPECT_EQ(abridor.abierto(), c.abierto);
            // Every box the step showed, whole text and title.
            QStringList vistos;
            for (const auto& m : guion.mostrados().mid(antes))
                vistos << m.titulo + u'|' + m.texto;
            QStringList esperados;
            for (const QString& texto : c.avisos + fallo)
                esperados << informacion + u'|' + texto;
            EXPECT_EQ(vistos, esperados);
            EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString();
        }
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

} // namespace entrega_aeat_ventanas
