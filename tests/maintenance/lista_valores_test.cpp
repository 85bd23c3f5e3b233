#include "maintenance/lista_valores.h"

#include "platform/ui/dialogos_guion.h"

#include <gtest/gtest.h>

namespace {

// A field's list part for a named list: any width and rows, then the list.
QString Parte(const char* clave) {
    return QStringLiteral("****05") + ListaValores(QString::fromLatin1(clave));
}

} // namespace

TEST(ListaValores, LasCatorceListas) {
    struct Caso {
        const char* clave;
        int pares;
    };
    const Caso casos[] = {
        {"SINO", 2},    {"EXENTO", 3},   {"IVA4TRI", 2},    {"MONEDA", 2},
        {"TIPOIG", 2},  {"TIPOACTI", 4}, {"TIPOAMOR", 3},   {"REGIMEN", 2},
        {"REGIVA", 6},  {"ORDEN", 3},    {"CLASEREPRE", 4}, {"HIPOTECA", 2},
        {"SITUACIONCLAVE", 5}, {"TIPOBIEN", 20},
    };
    Dialogos::Guion guion;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clave);
        const QString lista = ListaValores(QString::fromLatin1(c.clave));
        EXPECT_EQ(lista.split(u'|').size(), 2 * c.pares);
        // Listings paste the texts into SQL between apostrophes.
        EXPECT_FALSE(lista.contains(u'\''));
    }
    EXPECT_TRUE(guion.mostrados().isEmpty());
    EXPECT_EQ(ListaValores(QStringLiteral("IVA4TRI")), QStringLiteral("A Compensar|C|Devolución|D"));
}

TEST(ListaValores, ClaveSinMayusculasYClaveDesconocida) {
    Dialogos::Guion guion;
    EXPECT_EQ(ListaValores(QStringLiteral("sino")), QStringLiteral("No|No|Sí|Sí"));
    EXPECT_EQ(ListaValores(QStringLiteral("Sino")), QStringLiteral("No|No|Sí|Sí"));
    EXPECT_TRUE(ListaValores(QStringLiteral("SituacionClave")).startsWith(u" |.|Inmueble con"));
    EXPECT_TRUE(guion.mostrados().isEmpty());

    EXPECT_EQ(ListaValores(QStringLiteral("xyz")), QString());
    EXPECT_EQ(ListaEnSql(QStringLiteral("xyz"), QStringLiteral("Campo")), QString());
    ASSERT_EQ(guion.mostrados().size(), 2);
    for (const auto& m : guion.mostrados()) {
        EXPECT_EQ(m.texto, QStringLiteral("Lista xyz no encontrada."));
        EXPECT_EQ(m.titulo, QStringLiteral("Información"));
        EXPECT_EQ(m.estilo, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion);
    }
}

// Display text to stored code: exact comparison, case and blanks included.
TEST(CodigoDeLista, TextoExacto) {
    struct Caso {
        const char* lista;
        const char* texto;
        const char* codigo;
    };
    const Caso casos[] = {
        {"SINO", "Sí", "Sí"},           {"SINO", "No", "No"},       {"SINO", "si", ""},
        {"SINO", "Si", ""},             {"SINO", " Sí", ""},        {"SINO", "", ""},
        {"HIPOTECA", "Transitorio", "Sí"}, {"EXENTO", "Exento", "Ex"},
        {"TIPOBIEN", "ESTIMACION DIRECTA", ""},
        {"TIPOBIEN", " 5%-Olivar", " 5%-Olivar"},
        {"SITUACIONCLAVE", " ", "."},
        {"CLASEREPRE", "Administrador", "4-Administrador"},
    };
    Dialogos::Guion guion;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.lista) + " " + c.texto);
        EXPECT_EQ(CodigoDeLista(Parte(c.lista), QString::fromUtf8(c.texto)),
                  QString::fromUtf8(c.codigo));
    }
    EXPECT_EQ(CodigoDeLista(QStringLiteral("@"), QStringLiteral("No")), QString());
    EXPECT_EQ(CodigoDeLista(QString(), QStringLiteral("No")), QString());
}

// Stored value to display text; Null is the empty text.
TEST(TextoDeLista, ValorGuardado) {
    struct Caso {
        const char* lista;
        QVariant valor;
        const char* texto;
    };
    const Caso casos[] = {
        {"SINO", QStringLiteral("Sí"), "Sí"},
        {"SINO", QStringLiteral(" "), ""}, // a new record's blank shows empty
        {"SINO", QVariant(), ""},
        {"HIPOTECA", QStringLiteral("Sí"), "Transitorio"},
        {"TIPOBIEN", QString(), "ESTIMACION OBJETIVA"}, // the first heading, whose code is empty
        {"TIPOBIEN", QVariant(), "ESTIMACION OBJETIVA"},
        {"TIPOBIEN", QStringLiteral("2"), ""},
        {"TIPOBIEN", QStringLiteral(" 2%-Olivar"), " 2%-Olivar"},
        {"SITUACIONCLAVE", QStringLiteral("."), " "},
        {"IVA4TRI", QStringLiteral("d"), ""},
    };
    Dialogos::Guion guion;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.lista) + " " + c.valor.toString().toStdString());
        EXPECT_EQ(TextoDeLista(Parte(c.lista), c.valor), QString::fromUtf8(c.texto));
    }
    // Numeric codes compare as their text.
    EXPECT_EQ(TextoDeLista(QStringLiteral("****02Uno|1|Dos|2"), QVariant(2)), QStringLiteral("Dos"));
    EXPECT_EQ(TextoDeLista(QStringLiteral("@"), QStringLiteral("No")), QString());
}

TEST(ListaEnSql, CodigosATextos) {
    Dialogos::Guion guion;
    EXPECT_EQ(ListaEnSql(QStringLiteral("IVA4TRI"), QStringLiteral("IvaTrimestre4")),
              QStringLiteral(",iif(IvaTrimestre4='C','A Compensar',iif(IvaTrimestre4='D',"
                             "'Devolución','')) as vIvaTrimestre4"));

    // Texts are trimmed, codes are compared as stored.
    const QString bienes = ListaEnSql(QStringLiteral("tipobien"), QStringLiteral("Tipo"));
    EXPECT_TRUE(bienes.startsWith(u",iif(Tipo='','ESTIMACION OBJETIVA',iif(Tipo=' 5%-Edificios"));
    EXPECT_TRUE(bienes.contains(u"iif(Tipo=' 5%-Olivar','5%-Olivar',"));
    EXPECT_TRUE(bienes.endsWith(u"''" + QString(20, u')') + u" as vTipo"));
    EXPECT_EQ(bienes.count(u"iif("), 20);
}
