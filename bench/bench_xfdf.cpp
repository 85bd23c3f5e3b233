/*
 * Times the PDF output for forms the size of the 036: the filling of an XFDF guide's placeholders,
 * the request page for the validation of a large 347 file, the filling of a fillable PDF and the
 * whole model PDF built from files in a year folder. Each benchmark builds its inputs once, before
 * its loop, so only the calls under test are timed. The fillable form comes from Formulario036,
 * which writes the PDF syntax and its cross-reference table by hand; two benchmarks save it to a
 * temporary directory first. BENCHMARK_MAIN supplies the entry point.
 */
#include "forms/output/destino_agencia.h"
#include "forms/output/pdf_modelo.h"
#include "forms/output/rellenar_pdf.h"
#include "forms/output/xfdf.h"
#include "platform/shell/documentos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// A guide of 1,039 fields, as the 036's, filled with a value each.
static void BM_RellenarXfdf036(benchmark::State& state) {
    // Field i is named Pagina(i / 104 + 1).Casilla(i) with the value #i#: i = 520 gives
    // Pagina6.Casilla520 and #520#; the 1,039 fields fall on pages 1 to 10.
    QByteArray guia = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\"><fields>\n";
    QStringList valores;
    for (int i = 0; i < 1039; ++i) {
        guia += "<field name=\"Pagina" + QByteArray::number(i / 104 + 1) + ".Casilla" +
                QByteArray::number(i) + "\"><value>#" + QByteArray::number(i) + "#</value></field>\n";
        // One value in three is Sí; the others hold an ampersand and non-ASCII letters.
        valores.append(i % 3 == 0 ? QStringLiteral("Sí") : QStringLiteral("Camión & Nº ") +
                                                                QString::number(i));
    }
    // The list ends with one empty entry, 1,040 values in all.
    valores.append(QString());
    guia += "</fields></xfdf>\n";
    for (auto _ : state) benchmark::DoNotOptimize(RellenarXfdf(guia, valores));
}
BENCHMARK(BM_RellenarXfdf036)->Unit(benchmark::kMillisecond);

// The request page of a 347 file of 20,000 records of 500 characters.
static void BM_PaginaPeticion347(benchmark::State& state) {
    QByteArray fichero;
    // 20,000 lines of 500 characters and CRLF, 502 bytes each: 10,040,000 bytes.
    for (int i = 0; i < 20000; ++i)
        fichero += QByteArray("2347201612345678Z").leftJustified(500, 'X') + "\r\n";
    const QUrl destino(QStringLiteral("https://formularios.example/l/zi22zilk0022"));
    // The text conversion and the validation pairs are rebuilt in each run, so they are timed
    // along with the page.
    for (auto _ : state) {
        const ParesPeticion pares = ParesValidacion(ValidacionAEAT::Lotes, QStringLiteral("347"),
                                                    TextoParaValidacion(fichero));
        benchmark::DoNotOptimize(PaginaPeticion(QStringLiteral("347"),
                                                QStringLiteral("/home/ana/347.txt"), destino,
                                                pares));
    }
}
BENCHMARK(BM_PaginaPeticion347)->Unit(benchmark::kMillisecond);
// A fillable form of 10 pages and 1,039 text fields, as the 036's.
static QByteArray Formulario036() {
    // Object i + 1 is stored at index i: 1 the catalog, 2 the page tree, 3 to 12 the pages, 13 to
    // 1051 the fields and 1052 the font.
    const int campos = 1039, paginas = 10;
    QList<QByteArray> objetos(2 + paginas + campos + 1);
    QByteArray fields, kids;
    for (int i = 0; i < campos; ++i) fields += QByteArray::number(3 + paginas + i) + " 0 R ";
    const int fuente = 3 + paginas + campos;
    objetos[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields +
                 "] /DA (/Helv 8 Tf 0 g) /DR << /Font << /Helv " + QByteArray::number(fuente) +
                 " 0 R >> >> >> >>";
    for (int p = 0; p < paginas; ++p) {
        kids += QByteArray::number(3 + p) + " 0 R ";
        QByteArray anotaciones;
        // Fields are dealt round the pages: page p carries fields p, p + 10, p + 20 and so on.
        for (int i = p; i < campos; i += paginas)
            anotaciones += QByteArray::number(3 + paginas + i) + " 0 R ";
        objetos[2 + p] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Annots [" +
                         anotaciones + "] >>";
    }
    objetos[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(paginas) + " >>";
    for (int i = 0; i < campos; ++i) {
        // Every ten fields drop one row of 7 points: field 1038 is in row 103, its box from 79 to
        // 85, and its /P is the page object 3 + i % 10 that lists it.
        const int fila = i / paginas;
        objetos[2 + paginas + i] =
            "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Casilla" + QByteArray::number(i) +
            ") /Rect [20 " + QByteArray::number(800 - fila * 7) + " 200 " +
            QByteArray::number(806 - fila * 7) + "] /P " + QByteArray::number(3 + i % paginas) +
            " 0 R /DA (/Helv 6 Tf 0 g) /V () >>";
    }
    objetos[fuente - 1] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    QByteArray pdf = "%PDF-1.7\n";
    QList<qsizetype> posiciones;
    // The byte offset of each object is kept for the cross-reference table.
    for (int i = 0; i < objetos.size(); ++i) {
        posiciones.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // One entry more than the objects: entry 0 is the free head; each offset is padded to ten
    // digits, so each entry is 20 bytes.
    pdf += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype p : posiciones)
        pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    // startxref gives the byte offset where the xref keyword starts.
    pdf += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// That form filled with a value in every field and saved.
static void BM_RellenarPdf036(benchmark::State& state) {
    QTemporaryDir dir;
    const QString origen = dir.filePath(QStringLiteral("Mod036.pdf"));
    QFile f(origen);
    if (!f.open(QIODevice::WriteOnly) || f.write(Formulario036()) < 0) {
        state.SkipWithError("no form");
        return;
    }
    f.close();
    QList<std::pair<QString, QString>> campos;
    // The names Casilla0 to Casilla1038 match the /T of the generated form's fields.
    for (int i = 0; i < 1039; ++i)
        campos.append({QStringLiteral("Casilla") + QString::number(i),
                       QStringLiteral("Camión ") + QString::number(i)});
    const QString destino = dir.filePath(QStringLiteral("salida.pdf"));
    for (auto _ : state) {
        // Every run writes the same destination.
        if (!RellenarPdf(origen, campos, destino).rellenado()) state.SkipWithError("not filled");
    }
}
BENCHMARK(BM_RellenarPdf036)->Unit(benchmark::kMillisecond);

// The whole PDF of a model the size of the 036: its guide read from the year folder, filled, the
// installed form filled and both files written to the scratch folder (the viewer a harmless one).
static void BM_GenerarPdfModelo036(benchmark::State& state) {
    QTemporaryDir dir;
    const QString anyo = dir.filePath(QStringLiteral("2016/"));
    const QString trabajo = dir.filePath(QStringLiteral("trabajo/"));
    QDir().mkpath(anyo);
    QDir().mkpath(trabajo);
    QByteArray guia = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\"><fields>\n";
    QStringList valores;
    for (int i = 0; i < 1039; ++i) {
        // Here the names are Casilla(i) without a page prefix, matching the form's fields.
        guia += "<field name=\"Casilla" + QByteArray::number(i) + "\"><value>#" +
                QByteArray::number(i) + "#</value></field>\n";
        valores.append(QStringLiteral("Camión & Nº ") + QString::number(i));
    }
    valores.append(QString());
    guia += "</fields></xfdf>\n";
    QFile g(anyo + QStringLiteral("Guia036.xfdf"));
    QFile f(anyo + QStringLiteral("Mod036.pdf"));
    // Both files go to the folder handed to EntornoPdf as its first member.
    if (!g.open(QIODevice::WriteOnly) || g.write(guia) < 0 || !f.open(QIODevice::WriteOnly) ||
        f.write(Formulario036()) < 0) {
        state.SkipWithError("no form");
        return;
    }
    g.close();
    f.close();
    // /bin/true exits at once, so no viewer opens; the empty string afterwards puts the default
    // back for later benchmarks.
    Documentos::FijarProgramaApertura(QStringLiteral("/bin/true"));
    const EntornoPdf entorno{anyo, trabajo, {}};
    for (auto _ : state) {
        // An empty result counts as a failure.
        if (GenerarPdfModelo(QStringLiteral("036"), valores, entorno).isEmpty())
            state.SkipWithError("not filled");
    }
    Documentos::FijarProgramaApertura(QString());
}
BENCHMARK(BM_GenerarPdfModelo036)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
