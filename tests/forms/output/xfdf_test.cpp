#include "forms/output/xfdf.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

// The filled guide read back by an XML parser (XFDF, ISO 19444-1: an XML document whose root
// "xfdf" holds "fields", each "field" named by "name" with its text in "value").

namespace {

const char kGuia[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve">
<fields>
<field name="Nombre"><value>#0#</value></field>
<field name="Numero"><value>#1#</value></field>
<field name="Empresa"><value>#2#</value></field>
<field name="Copia"><value>#3#</value></field>
<field name="Quinto"><value>#5#</value></field>
<field name="Fecha"><value>#6#-#7#</value></field>
<field name="Fuera"><value>#1040#</value></field>
<field name="Ceros"><value>#01#</value></field>
</fields>
</xfdf>
)";

// The value of each field of an XFDF document, by name.
QMap<QString, QString> Campos(const QByteArray& xfdf) {
    QMap<QString, QString> campos;
    QXmlStreamReader lector(xfdf);
    QString nombre;
    while (!lector.atEnd()) {
        lector.readNext();
        if (!lector.isStartElement()) continue;
        if (lector.name() == u"field") nombre = lector.attributes().value(QStringLiteral("name")).toString();
        if (lector.name() == u"value") campos.insert(nombre, lector.readElementText());
    }
    EXPECT_FALSE(lector.hasError()) << lector.errorString().toStdString();
    return campos;
}

} // namespace

// Letters outside ASCII, XML's own characters and a typed placeholder come back as given; each
// placeholder is replaced once, and one the list does not reach is left empty.
TEST(Xfdf, ValoresLeidosDeNuevo) {
    const QStringList valores = {QStringLiteral("Camión"), QStringLiteral("Nº"),
                                 QStringLiteral("A&B <C>"), QStringLiteral("#5#"),
                                 QString(), QStringLiteral("quinto"), QStringLiteral("#7#"),
                                 QStringLiteral("x")};
    const std::optional<QByteArray> xfdf = RellenarXfdf(kGuia, valores);
    ASSERT_TRUE(xfdf);
    EXPECT_TRUE(xfdf->startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)")) << xfdf->left(60).toStdString();
    // UTF-8 throughout: "º" is two bytes, never the single byte BA.
    EXPECT_TRUE(xfdf->contains("N\xC2\xBA"));
    EXPECT_TRUE(xfdf->contains("Cami\xC3\xB3n"));
    const QMap<QString, QString> campos = Campos(*xfdf);
    EXPECT_EQ(campos.value(QStringLiteral("Nombre")), QStringLiteral("Camión"));
    EXPECT_EQ(campos.value(QStringLiteral("Numero")), QStringLiteral("Nº"));
    EXPECT_EQ(campos.value(QStringLiteral("Empresa")), QStringLiteral("A&B <C>"));
    EXPECT_EQ(campos.value(QStringLiteral("Copia")), QStringLiteral("#5#"));
    EXPECT_EQ(campos.value(QStringLiteral("Quinto")), QStringLiteral("quinto"));
    EXPECT_EQ(campos.value(QStringLiteral("Fecha")), QStringLiteral("#7#-x"));
    EXPECT_EQ(campos.value(QStringLiteral("Fuera")), QString());
    // Not a placeholder: the index is written without leading zeros.
    EXPECT_EQ(campos.value(QStringLiteral("Ceros")), QStringLiteral("#01#"));
    EXPECT_EQ(campos.size(), 8);
}

// A guide that is not XFDF fills nothing.
TEST(Xfdf, GuiaQueNoEsXfdf) {
    const char* guias[] = {
        "", "no es XML", "<fdf><value>#0#</value></fdf>", "<xfdf><fields><field></xfdf>",
        "<!DOCTYPE xfdf [<!ENTITY e \"x\">]><xfdf>&e;</xfdf>"};
    for (const char* guia : guias) {
        SCOPED_TRACE(guia);
        EXPECT_FALSE(RellenarXfdf(QByteArray(guia), {QStringLiteral("v")}));
    }
}
