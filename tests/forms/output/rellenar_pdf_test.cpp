#include "forms/output/rellenar_pdf.h"

#include "apoyo/apoyo.h"
#include "forms/output/xfdf.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <poppler-form.h>
#include <poppler-qt6.h>

// A fillable form made here (PDF 1.7, ISO 32000-1, 12.7: an AcroForm with a text field, a check
// box whose on-state is "Activo" and an option group of two buttons "Uno" and "Dos"), filled from
// a guide through its XFDF and read back.

namespace {

QByteArray FormularioPrueba() {
    const char* aspecto = "<< /Type /XObject /Subtype /Form /BBox [0 0 15 15] /Length 0 >>\nstream\n\nendstream";
    const QList<QByteArray> objetos = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 6 0 R] "
        "/DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv 9 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 5 0 R 7 0 R 8 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Nombre) /Rect [10 250 200 270] /P 3 0 R "
        "/DA (/Helv 10 Tf 0 g) /V () >>",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /T (Marca) /Rect [10 200 25 215] /P 3 0 R "
        "/V /Off /AS /Off /AP << /N << /Activo 10 0 R /Off 11 0 R >> >> >>",
        "<< /FT /Btn /Ff 49152 /T (Opcion) /V /Off /Kids [7 0 R 8 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [10 150 25 165] /P 3 0 R /AS /Off "
        "/AP << /N << /Uno 10 0 R /Off 11 0 R >> >> >>",
        "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [40 150 55 165] /P 3 0 R /AS /Off "
        "/AP << /N << /Dos 10 0 R /Off 11 0 R >> >> >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        aspecto,
        aspecto,
    };
    QByteArray pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> posiciones;
    for (int i = 0; i < objetos.size(); ++i) {
        posiciones.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype p : posiciones)
        pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

const char kGuiaFormulario[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve"><fields>
<field name="Nombre"><value>#0#</value></field>
<field name="Marca"><value>#1#</value></field>
<field name="Opcion"><value>#2#</value></field>
</fields></xfdf>
)";

struct Leido {
    QString nombre;
    bool marca = false;
    QString opcion;
};

Leido Leer(const QString& ruta) {
    Leido l;
    const std::unique_ptr<Poppler::Document> d = Poppler::Document::load(ruta);
    EXPECT_TRUE(d);
    if (!d) return l;
    for (const auto& w : d->page(0)->formFields()) {
        if (w->fullyQualifiedName() == u"Nombre")
            l.nombre = static_cast<Poppler::FormFieldText*>(w.get())->text();
        auto* b = dynamic_cast<Poppler::FormFieldButton*>(w.get());
        if (b && b->buttonType() == Poppler::FormFieldButton::CheckBox) l.marca = b->state();
        if (b && b->buttonType() == Poppler::FormFieldButton::Radio && b->state())
            l.opcion = b->caption();
    }
    return l;
}

} // namespace

// Filled from the guide's XFDF and reopened: every value there, the source untouched, the copy
// owner-only.
TEST(RellenarPdf, FormularioRellenadoYLeidoDeNuevo) {
    DirectorioPrueba dir;
    const QString origen = dir.ruta(QStringLiteral("Mod999.pdf"));
    const QByteArray bytes = FormularioPrueba();
    {
        QFile f(origen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const struct {
        const char* nombre;
        const char* marca;
        const char* opcion;
        bool marcada;
    } casos[] = {{"Camión Nº 1 & <2>", "Sí", "Dos", true}, {"", "Off", "Uno", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::optional<QByteArray> xfdf = RellenarXfdf(
            kGuiaFormulario, {QString::fromUtf8(c.nombre), QString::fromUtf8(c.marca),
                    QString::fromUtf8(c.opcion)});
        ASSERT_TRUE(xfdf);
        const QString destino = dir.ruta(QStringLiteral("salida.pdf"));
        const ResultadoPdf r = RellenarPdf(origen, CamposXfdf(*xfdf), destino);
        ASSERT_TRUE(r.rellenado()) << r.mensaje.toStdString();
        const Leido l = Leer(destino);
        EXPECT_EQ(l.nombre, QString::fromUtf8(c.nombre));
        EXPECT_EQ(l.marca, c.marcada);
        EXPECT_EQ(l.opcion, QString::fromUtf8(c.opcion));
        EXPECT_EQ(QFileInfo(destino).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    }
    QFile f(origen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

// A field the form lacks, or a form that is no PDF: nothing written.
TEST(RellenarPdf, SinCampoOFormularioIlegible) {
    DirectorioPrueba dir;
    const QString origen = dir.ruta(QStringLiteral("Mod999.pdf"));
    {
        QFile f(origen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(FormularioPrueba());
    }
    const QString destino = dir.ruta(QStringLiteral("salida.pdf"));
    ResultadoPdf r = RellenarPdf(
        origen, {{QStringLiteral("Nombre"), QStringLiteral("A")}, {QStringLiteral("Casilla7"), {}}},
        destino);
    EXPECT_EQ(r.estado, ResultadoPdf::Estado::FaltanCampos);
    EXPECT_EQ(r.faltan, QStringList({QStringLiteral("Casilla7")}));
    EXPECT_FALSE(QFile::exists(destino));

    const QString roto = dir.ruta(QStringLiteral("roto.pdf"));
    {
        QFile f(roto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no es un PDF");
    }
    r = RellenarPdf(roto, {{QStringLiteral("Nombre"), QStringLiteral("A")}}, destino);
    EXPECT_EQ(r.estado, ResultadoPdf::Estado::Ilegible);
    EXPECT_EQ(r.mensaje, QStringLiteral("No se puede leer el formulario PDF ") + roto + u'.');
    EXPECT_FALSE(QFile::exists(destino));
}

// The fields of an XFDF document, nested ones by their full name; nothing from what is not XFDF.
TEST(RellenarPdf, CamposDeXfdf) {
    const QByteArray xfdf = R"(<xfdf><fields><field name="A"><value>1</value></field>
<field name="P"><field name="B"><value>x &amp; y</value></field></field></fields></xfdf>)";
    const QList<std::pair<QString, QString>> esperados = {
        {QStringLiteral("A"), QStringLiteral("1")}, {QStringLiteral("P.B"), QStringLiteral("x & y")}};
    EXPECT_EQ(CamposXfdf(xfdf), esperados);
    EXPECT_TRUE(CamposXfdf("<fdf><field name=\"A\"><value>1</value></field></fdf>").isEmpty());
}

// The field listing that guides are written from, and the guide it drafts: filled, it fills the
// form.
TEST(RellenarPdf, ListaDeCamposYGuia) {
    DirectorioPrueba dir;
    const QString origen = dir.ruta(QStringLiteral("Mod999.pdf"));
    {
        QFile f(origen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(FormularioPrueba());
    }
    const std::optional<QList<CampoFormularioPdf>> campos = CamposFormularioPdf(origen);
    ASSERT_TRUE(campos);
    const QList<CampoFormularioPdf> esperados = {
        {QStringLiteral("Nombre"), QStringLiteral("texto"), {}},
        {QStringLiteral("Marca"), QStringLiteral("marca"), QStringLiteral("Activo")},
        {QStringLiteral("Opcion"), QStringLiteral("opcion"), QStringLiteral("Uno|Dos")}};
    EXPECT_EQ(*campos, esperados);
    const std::optional<QByteArray> xfdf =
        RellenarXfdf(GuiaDeCampos(*campos), {QStringLiteral("Ana"), QStringLiteral("Sí"),
                                             QStringLiteral("Uno")});
    ASSERT_TRUE(xfdf);
    const QString destino = dir.ruta(QStringLiteral("salida.pdf"));
    ASSERT_TRUE(RellenarPdf(origen, CamposXfdf(*xfdf), destino).rellenado());
    const Leido l = Leer(destino);
    EXPECT_EQ(l.nombre, QStringLiteral("Ana"));
    EXPECT_TRUE(l.marca);
    EXPECT_EQ(l.opcion, QStringLiteral("Uno"));
    EXPECT_FALSE(CamposFormularioPdf(dir.ruta(QStringLiteral("no.pdf"))));
}
