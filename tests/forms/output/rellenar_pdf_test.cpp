#include "forms/output/rellenar_pdf.h"

#include "apoyo/apoyo.h"
#include "forms/output/formulario_pdf_prueba.h"
#include "forms/output/xfdf.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <poppler-form.h>
#include <poppler-qt6.h>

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
