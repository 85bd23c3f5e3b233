#include "informe_prueba.h"

#include "apoyo/apoyo.h"
#include "platform/report/destino_impresion.h"
#include "platform/report/salida_informe.h"
#include "platform/ui/dialogos_guion.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Informes;
using Dialogos::Guion;
using Dialogos::Respuesta;

namespace {

const QString kSinImpresoras =
    QStringLiteral("No hay ninguna impresora instalada.\r\r¿Desea guardarlo en un fichero PDF?");
constexpr int kEstiloOferta = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta;

Maquetacion ListadoClientesImpreso() {
    FilasLista filas(kCamposClientes, FilasClientes(ProvinciasLargas()));
    return Maquetar(InformeClientes(), filas);
}

// The text of a PDF as laid out on its pages, each word where it stands.
QString TextoDePdf(const QString& ruta) {
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << proceso.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

// The pages of a PDF with their sizes, and their words with their boxes on the page.
QString PalabrasColocadas(const QString& ruta) {
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), ruta, QStringLiteral("-")});
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << proceso.readAllStandardError().toStdString();
        return QString();
    }
    const QString html = QString::fromUtf8(proceso.readAllStandardOutput());
    return html.mid(html.indexOf(QStringLiteral("<doc>")));
}

// A PDF file readable and writable by its owner alone.
void EsPdfPrivado(const QString& ruta) {
    QFile pdf(ruta);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << ruta.toStdString();
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_EQ(pdf.permissions() &
                  ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

// The umask of the program is the user's: even an open one never reaches a PDF.
class UmaskAbierta {
public:
    UmaskAbierta() : anterior_(::umask(0)) {}
    ~UmaskAbierta() { ::umask(anterior_); }
    UmaskAbierta(const UmaskAbierta&) = delete;
    UmaskAbierta& operator=(const UmaskAbierta&) = delete;

private:
    mode_t anterior_;
};

} // namespace

// A machine without printers: the user is told so in plain words and offered a PDF file, never
// shown a fault. Declining, or cancelling the file dialog, prints nothing; a name without the
// extension gets it. The file dialog proposes the report's title in the documents folder, and the
// report's pages land in the file, owner-only.
TEST(DestinoImpresion, SinImpresorasSeOfreceElPdf) {
    DirectorioPrueba dir;
    ASSERT_TRUE(QDir().mkpath(dir.home() + QStringLiteral("Documents")));
    const Maquetacion m = ListadoClientesImpreso();
    const struct Caso {
        const char* nombre;
        Respuesta respuesta;
        bool cancelarFichero;
        const char* respuestaFichero; // in the test's directory
        const char* escrito;          // nullptr: nothing printed
    } casos[] = {
        {"no", Respuesta::No, false, nullptr, nullptr},
        {"sin fichero", Respuesta::Si, true, nullptr, nullptr},
        {"con extension", Respuesta::Si, false, "clientes.pdf", "clientes.pdf"},
        {"sin extension", Respuesta::Si, false, "listado", "listado.pdf"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Guion guion;
        guion.ponerImpresoras({});
        guion.responder(c.respuesta, kSinImpresoras);
        if (c.cancelarFichero) guion.cancelar();
        if (c.respuestaFichero)
            guion.responderTexto(dir.ruta(QString::fromLatin1(c.respuestaFichero)));
        const UmaskAbierta umask;
        EXPECT_EQ(Informes::Imprimir(m),
                  c.escrito ? ResultadoImpresion::Impresa : ResultadoImpresion::Cancelada);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

        ASSERT_GE(guion.mostrados().size(), 1);
        const Guion::Mostrado& aviso = guion.mostrados()[0];
        EXPECT_EQ(aviso.tipo, Guion::Tipo::Mensaje);
        EXPECT_EQ(aviso.texto, kSinImpresoras);
        EXPECT_EQ(aviso.titulo, QStringLiteral("Imprimir"));
        EXPECT_EQ(aviso.estilo, kEstiloOferta);
        if (c.respuesta == Respuesta::No) {
            EXPECT_EQ(guion.mostrados().size(), 1);
            continue;
        }
        ASSERT_EQ(guion.mostrados().size(), 2); // no print dialog
        const Guion::Mostrado& fichero = guion.mostrados()[1];
        EXPECT_EQ(fichero.tipo, Guion::Tipo::GuardarFichero);
        EXPECT_EQ(fichero.titulo, QStringLiteral("Guardar como PDF"));
        EXPECT_EQ(fichero.texto, dir.home() + QStringLiteral("Documents/Listado de clientes.pdf"));
        if (!c.escrito) continue;
        const QString ruta = dir.ruta(QString::fromLatin1(c.escrito));
        EsPdfPrivado(ruta);
        EXPECT_TRUE(TextoDePdf(ruta).contains(QStringLiteral("Listado de clientes")));
    }
    EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files),
              (QStringList{QStringLiteral("clientes.pdf"), QStringLiteral("listado.pdf")}));
}

// With printers the print dialog is asked, and nothing else is said; a print without the dialog
// goes to the default printer at once.
TEST(DestinoImpresion, ConImpresorasElDialogoDeImpresion) {
    {
        Guion guion;
        guion.cancelar(QStringLiteral("Ficha"));
        QPrinter impresora;
        EXPECT_FALSE(ElegirDestinoImpresion(impresora, QStringLiteral("Ficha"), 2));
        EXPECT_TRUE(guion.agotado());
        ASSERT_EQ(guion.mostrados().size(), 1);
        EXPECT_EQ(guion.mostrados()[0].tipo, Guion::Tipo::Imprimir);
    }
    Guion guion;
    QPrinter impresora;
    EXPECT_TRUE(ElegirDestinoImpresion(impresora, QStringLiteral("Ficha"), 2, false));
    EXPECT_TRUE(guion.mostrados().isEmpty());
    EXPECT_FALSE(ImprimeEnPdf(impresora));
}

// The print dialog's PDF file is written as every file of the program: owner-only whatever the
// umask, the report on the same places of the page as its own PDF, and a print that fails half
// way leaves the file that stood there as it was, with nothing beside it.
TEST(DestinoImpresion, PdfDelDialogoPorElEscritorSeguro) {
    DirectorioPrueba dir;
    const Maquetacion m = ListadoClientesImpreso();
    const QString impreso = dir.ruta(QStringLiteral("impreso.pdf"));
    {
        Guion guion;
        guion.responderTexto(impreso, QStringLiteral("Imprimir"));
        const UmaskAbierta umask;
        EXPECT_EQ(Informes::Imprimir(m), ResultadoImpresion::Impresa);
        EXPECT_TRUE(guion.agotado());
    }
    EsPdfPrivado(impreso);
    const QString propio = dir.ruta(QStringLiteral("propio.pdf"));
    GuardarPdf(m, propio);
    EXPECT_TRUE(TextoDePdf(impreso).contains(QStringLiteral("Listado de clientes")));
    const QString palabras = PalabrasColocadas(impreso);
    EXPECT_TRUE(palabras.contains(QStringLiteral("<page ")));
    EXPECT_EQ(palabras, PalabrasColocadas(propio));

    const QString anterior = dir.ruta(QStringLiteral("anterior.pdf"));
    {
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antes");
    }
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(anterior);
    ASSERT_TRUE(ImprimeEnPdf(impresora));
    EXPECT_EQ(NumeroError([&] {
                  PintarEnDestino(impresora, [](QPagedPaintDevice&) {
                      throw ErrorSistema(13, QStringLiteral("No coinciden los tipos"));
                  });
              }),
              13);
    QFile f(anterior);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "antes");
    EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files),
              (QStringList{QStringLiteral("anterior.pdf"), QStringLiteral("impreso.pdf"),
                           QStringLiteral("propio.pdf")}));
}
