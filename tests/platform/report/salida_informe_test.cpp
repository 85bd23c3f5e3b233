#include "informe_prueba.h"

#include "apoyo/apoyo.h"
#include "platform/report/exportar_informe.h"
#include "platform/report/salida_informe.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos_guion.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Informes;

namespace {

// The standard output of one of the PDF tools, which must be installed.
QString Herramienta(const QString& programa, const QStringList& argumentos) {
    QProcess proceso;
    proceso.start(programa, argumentos);
    if (!proceso.waitForFinished(60000) || proceso.exitStatus() != QProcess::NormalExit ||
        proceso.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << ": "
                      << proceso.readAllStandardError().toStdString()
                      << proceso.errorString().toStdString();
        return QString();
    }
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

// The text of pages [desde, hasta] of a PDF, laid out as on the page.
QString TextoPdf(const QString& ruta, int desde, int hasta) {
    return Herramienta(QStringLiteral("pdftotext"),
                       {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(desde),
                        QStringLiteral("-l"), QString::number(hasta), ruta, QStringLiteral("-")});
}

// Blanks run together, so that a row reads as one line whatever its columns' widths.
QString Compacto(QString texto) {
    return texto.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

Maquetacion Clientes() {
    FilasLista filas(kCamposClientes, FilasClientes(ProvinciasLargas()));
    return Maquetar(InformeClientes(), filas);
}

} // namespace

// The PDF holds the report as text: its heading, a row with its accents, its date and its amount,
// a page's totals and the grand total, on as many A4 pages as laid out, every font embedded.
TEST(SalidaInforme, PdfLeidoDeVuelta) {
    DirectorioPrueba dir;
    const Maquetacion m = Clientes();
    const QString ruta = dir.ruta(QStringLiteral("clientes.pdf"));
    GuardarPdf(m, ruta);

    const QString info = Herramienta(QStringLiteral("pdfinfo"), {ruta});
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(m.paginas()))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:.*\\(A4\\)"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Listado de clientes")));

    const QStringList lineasFuentes =
        Herramienta(QStringLiteral("pdffonts"), {ruta}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lineasFuentes.isEmpty());
    for (const QString& linea : lineasFuentes) {
        // name type encoding emb sub uni object ID
        const QStringList columnas = linea.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(columnas.size(), 7) << linea.toStdString();
        EXPECT_EQ(columnas.at(columnas.size() - 5), "yes") << linea.toStdString();
    }

    const QString primera = Compacto(TextoPdf(ruta, 1, 1));
    EXPECT_TRUE(primera.contains(QStringLiteral("Listado de clientes"))) << primera.toStdString();
    EXPECT_TRUE(primera.contains(QStringLiteral("Álava")));
    const QStringList detalle = m.textos(0, TipoBanda::Detalle);
    EXPECT_TRUE(primera.contains(detalle.mid(0, 3).join(u' '))) << primera.toStdString();
    const QStringList pie = m.textos(0, TipoBanda::PiePagina);
    EXPECT_TRUE(primera.contains(QStringLiteral("Total página ") + pie.at(1)));
    EXPECT_TRUE(primera.contains(QStringLiteral("Página 1 de %1").arg(m.paginas())));

    const int ultima = m.paginas();
    const QString final = Compacto(TextoPdf(ruta, ultima, ultima));
    const QString total = m.textos(ultima - 1, TipoBanda::PieInforme).at(1);
    EXPECT_TRUE(final.contains(QStringLiteral("Total general ") + total)) << final.toStdString();
    EXPECT_TRUE(final.contains(QStringLiteral("Página %1 de %1").arg(ultima)));
}

// A PDF that cannot be written raises 75.
TEST(SalidaInforme, PdfNoEscrito) {
    DirectorioPrueba dir;
    const Maquetacion m = Clientes();
    EXPECT_EQ(NumeroError([&] { GuardarPdf(m, dir.ruta(QStringLiteral("no/existe/a.pdf"))); }),
              ErroresFichero::AccesoRuta);
    EXPECT_EQ(NumeroError([&] { GuardarPdf(m, dir.ruta(QString())); }), ErroresFichero::AccesoRuta);
}

// A PDF is its owner's only, whatever the umask, and a link planted at its name is replaced by it:
// what the link pointed to is not written.
TEST(SalidaInforme, PdfPrivadoYEnlaceReemplazado) {
    DirectorioPrueba dir;
    const QString victima = dir.ruta(QStringLiteral("victima"));
    {
        QFile f(victima);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no tocar");
    }
    const QString ruta = dir.ruta(QStringLiteral("clientes.pdf"));
    ASSERT_TRUE(QFile::link(victima, ruta));
    const mode_t anterior = ::umask(0);
    GuardarPdf(Clientes(), ruta);
    ::umask(anterior);
    EXPECT_FALSE(QFileInfo(ruta).isSymLink());
    EXPECT_EQ(QFileInfo(ruta).permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser |
                                                                  QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner);
    QFile pdf(ruta);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    QFile f(victima);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "no tocar");
}

// A PDF that fails half way (here a computed field of the last page) leaves the file it was to
// replace as it was.
TEST(SalidaInforme, PdfFallidoConservaElAnterior) {
    DirectorioPrueba dir;
    Informe informe = InformeClientes();
    informe.detalle().calculado(
        [](const Fila& fila) -> QVariant {
            if (fila.texto(QStringLiteral("Nombre")) == QStringLiteral("Cliente 139"))
                throw ErrorSistema(13, QStringLiteral("No coinciden los tipos"));
            return fila.valor(QStringLiteral("Fecha")).toDate().month();
        },
        140, 5);
    FilasLista filas(kCamposClientes, FilasClientes(ProvinciasLargas()));
    const Maquetacion m = Maquetar(informe, filas);
    const QString ruta = dir.ruta(QStringLiteral("viejo.pdf"));
    {
        QFile viejo(ruta);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("antes");
    }
    EXPECT_EQ(NumeroError([&] { GuardarPdf(m, ruta); }), 13);
    QFile viejo(ruta);
    ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
    EXPECT_EQ(viejo.readAll(), "antes");
    EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files), QStringList{"viejo.pdf"});
}

// The print dialog comes from the dialog service: cancelled, nothing is printed and the caller is
// told; accepted, every page goes to the printer chosen (here a file the test reads back).
TEST(SalidaInforme, ImprimirPorElServicioDeDialogos) {
    DirectorioPrueba dir;
    const Maquetacion m = Clientes();
    {
        Dialogos::Guion guion;
        guion.cancelar(QStringLiteral("Imprimir"));
        EXPECT_EQ(Imprimir(m), ResultadoImpresion::Cancelada);
        EXPECT_TRUE(guion.agotado());
        ASSERT_EQ(guion.mostrados().size(), 1);
        EXPECT_EQ(guion.mostrados().first().tipo, Dialogos::Guion::Tipo::Imprimir);
    }
    const QString ruta = dir.ruta(QStringLiteral("impreso.pdf"));
    Dialogos::Guion guion;
    guion.responderTexto(ruta);
    EXPECT_EQ(Imprimir(m), ResultadoImpresion::Impresa);
    EXPECT_TRUE(guion.agotado());
    const QString info = Herramienta(QStringLiteral("pdfinfo"), {ruta});
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(m.paginas()))))
        << info.toStdString();
    EXPECT_TRUE(Compacto(TextoPdf(ruta, 1, 1)).contains(QStringLiteral("Listado de clientes")));
}

// The page image is the paper's size at the resolution asked for, and shows ink.
TEST(SalidaInforme, ImagenDePagina) {
    const Maquetacion m = Clientes();
    const QImage imagen = ImagenPagina(m, 0, 72);
    EXPECT_EQ(imagen.size(), QSize(595, 842));
    int oscuros = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            oscuros += qGray(imagen.pixel(x, y)) < 128;
    EXPECT_GT(oscuros, 1000);
}

// A text that wraps goes on to the lines below inside its box; one that does not is cut to one.
TEST(SalidaInforme, TextoAjustado) {
    const QString largo =
        QStringLiteral("Observaciones: ") + QStringLiteral("palabra ").repeated(40);
    for (const bool ajustar : {true, false}) {
        SCOPED_TRACE(ajustar);
        Informe informe;
        informe.margenes(0, 0, 0, 0);
        informe.cabeceraInforme().alto(40).texto(largo, 0, 60).ajustar(ajustar);
        FilasLista filas({}, {});
        const QImage imagen = ImagenPagina(Maquetar(informe, filas), 0, 96);
        // Rows of the page (1 mm is about 3.8 dots) with ink, inside the 40 mm box.
        int primera = -1, ultima = -1;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x)
                if (qGray(imagen.pixel(x, y)) < 128) {
                    if (primera < 0) primera = y;
                    ultima = y;
                    break;
                }
        ASSERT_GE(primera, 0);
        EXPECT_LT(ultima, 40 * 96 / 25.4);
        if (ajustar)
            EXPECT_GT(ultima - primera, 20 * 96 / 25.4); // several lines, down the box
        else
            EXPECT_LT(ultima - primera, 6 * 96 / 25.4); // one line
    }
}

// A rectangle's outline is inked on its four sides and leaves its inside and outside blank; it
// adds no text to the page.
TEST(SalidaInforme, MarcoSoloElContorno) {
    Informe informe;
    informe.margenes(0, 0, 0, 0);
    informe.cabeceraInforme().alto(60).marco(10, 40).en(10, 20);
    FilasLista filas({}, {});
    const Maquetacion m = Maquetar(informe, filas);
    EXPECT_TRUE(m.textos(0).isEmpty());
    // 1 mm is 10 dots at 254 dots per inch.
    const QImage imagen = ImagenPagina(m, 0, 254);
    const auto tinta = [&](int xMm, int yMm) {
        // Any dark dot within half a millimetre of the point.
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -5; dx <= 5; ++dx)
                if (qGray(imagen.pixel(xMm * 10 + dx, yMm * 10 + dy)) < 128) return true;
        return false;
    };
    struct Caso { int x, y; bool tinta; };
    const Caso casos[] = {
        {30, 10, true},  {30, 30, true},  {10, 20, true}, {50, 20, true}, // the four sides
        {30, 20, false}, {5, 20, false},  {55, 20, false}, {30, 35, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(tinta(c.x, c.y), c.tinta);
    }
}

// The pages chosen in the printer dialog are the ones printed, numbered as in the whole report.
TEST(SalidaInforme, ImprimirUnaParteDeLasPaginas) {
    DirectorioPrueba dir;
    const Maquetacion m = Clientes();
    ASSERT_GE(m.paginas(), 3);
    const QString ruta = dir.ruta(QStringLiteral("paginas.pdf"));
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(ruta);
    impresora.setPrintRange(QPrinter::PageRange);
    impresora.setFromTo(2, 3);
    ImprimirEn(impresora, m);
    const QString info = Herramienta(QStringLiteral("pdfinfo"), {ruta});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << info.toStdString();
    EXPECT_TRUE(
        Compacto(TextoPdf(ruta, 1, 1)).contains(QStringLiteral("Página 2 de %1").arg(m.paginas())));
    EXPECT_TRUE(
        Compacto(TextoPdf(ruta, 2, 2)).contains(QStringLiteral("Página 3 de %1").arg(m.paginas())));
}

// Each long step tells its progress: the rows read and laid out, then every page painted, from
// the first to the last of the pages it paints.
TEST(SalidaInforme, ProgresoDeCadaPaso) {
    DirectorioPrueba dir;
    FilasLista filas(kCamposClientes, FilasClientes(ProvinciasLargas()));
    QList<Progreso> oidos;
    const AlProgresar oir = [&](const Progreso& p) {
        oidos += p;
        return true;
    };
    const Maquetacion m = Maquetar(InformeClientes(), filas, oir);
    ASSERT_GE(m.paginas(), 3);
    ASSERT_FALSE(oidos.isEmpty());
    EXPECT_EQ(oidos.first().fase, Progreso::Fase::Filas);
    EXPECT_TRUE(std::any_of(oidos.begin(), oidos.end(), [&](const Progreso& p) {
        return p.fase == Progreso::Fase::Maquetacion && p.total == m.filas();
    }));

    struct Caso {
        const char* nombre;
        std::function<void(const AlProgresar&)> pintar;
    };
    const QString ruta = dir.ruta(QStringLiteral("progreso.pdf"));
    const Caso casos[] = {
        {"GuardarPdf", [&](const AlProgresar& p) { GuardarPdf(m, ruta, p); }},
        {"GuardarXlsx",
         [&](const AlProgresar& p) { GuardarXlsx(m, dir.ruta(QStringLiteral("progreso.xlsx")), p); }},
        {"GuardarTexto",
         [&](const AlProgresar& p) { GuardarTexto(m, dir.ruta(QStringLiteral("progreso.txt")), p); }},
        {"ImprimirEn",
         [&](const AlProgresar& p) {
             QPrinter impresora(QPrinter::HighResolution);
             impresora.setOutputFormat(QPrinter::PdfFormat);
             impresora.setOutputFileName(ruta);
             ImprimirEn(impresora, m, p);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        oidos.clear();
        c.pintar(oir);
        QList<int> paginas;
        for (const Progreso& p : oidos) {
            EXPECT_EQ(p.fase, Progreso::Fase::Pintura);
            EXPECT_EQ(p.total, m.paginas());
            paginas += p.hecho;
        }
        QList<int> esperadas;
        for (int p = 0; p <= m.paginas(); ++p)
            esperadas += p;
        EXPECT_EQ(paginas, esperadas);
    }
}

// Stopped at any page, the step raises "interrupted by the user" and leaves no file: not a new
// one, and not a half-written one over the file that stood there.
TEST(SalidaInforme, CanceladoNoDejaFichero) {
    DirectorioPrueba dir;
    const Maquetacion m = Clientes();
    ASSERT_GE(m.paginas(), 3);
    const QString nuevo = dir.ruta(QStringLiteral("nuevo.pdf"));
    const QString viejo = dir.ruta(QStringLiteral("viejo.pdf"));
    ASSERT_EQ(GrabarFicheroEntero(viejo, "antes").codigo, 0);
    for (const int parar : {0, 1, m.paginas() - 1, m.paginas()}) {
        SCOPED_TRACE(parar);
        const AlProgresar hasta = [parar](const Progreso& p) { return p.hecho < parar; };
        EXPECT_EQ(NumeroError([&] { GuardarPdf(m, nuevo, hasta); }), kErrorCancelado);
        EXPECT_EQ(NumeroError([&] { GuardarPdf(m, viejo, hasta); }), kErrorCancelado);
        EXPECT_EQ(NumeroError([&] { GuardarXlsx(m, nuevo, hasta); }), kErrorCancelado);
        EXPECT_EQ(NumeroError([&] { GuardarXlsx(m, viejo, hasta); }), kErrorCancelado);
        EXPECT_EQ(NumeroError([&] { GuardarTexto(m, nuevo, hasta); }), kErrorCancelado);
        EXPECT_EQ(NumeroError([&] { GuardarTexto(m, viejo, hasta); }), kErrorCancelado);
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(nuevo);
        EXPECT_EQ(NumeroError([&] { ImprimirEn(impresora, m, hasta); }), kErrorCancelado);
        EXPECT_FALSE(QFile::exists(nuevo));
        QFile f(viejo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "antes");
        EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files), QStringList{"viejo.pdf"});
    }
    FilasLista filas(kCamposClientes, FilasClientes(ProvinciasLargas()));
    EXPECT_EQ(NumeroError([&] {
                  Maquetar(InformeClientes(), filas, [](const Progreso&) { return false; });
              }),
              kErrorCancelado);
}
