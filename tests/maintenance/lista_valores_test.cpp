/*
 * Checks the named value lists a field's list part can name, and the lookups built on them.
 * ListaValores turns a key into "text|code|text|code…"; CodigoDeLista and TextoDeLista translate
 * between shown text and stored code inside a full list part; ListaEnSql turns a list into nested
 * iif expressions for a query. Each test opens a Dialogos::Guion before calling, so any notice
 * shown is recorded and can be checked, or shown to be absent.
 */
#include "maintenance/lista_valores.h"

#include "platform/ui/dialogos_guion.h"

#include <gtest/gtest.h>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {

// A field's list part for a named list: any width and rows, then the list.
QString Parte(const char* clave) {
    // The six-character prefix has the same form as the list parts in the position tests, so the
    // lookups must skip it to reach the pairs; "****05" plus the pairs of "SINO" gives
    // "****05No|No|Sí|Sí".
    return QStringLiteral("****05") + ListaValores(QString::fromLatin1(clave));
}

} // namespace

// Every pair of every list, in order: the codes are what the tables store.
// Objective estimation follows the groups of Orden HAP/2430/2015: annex II, instruction 2.2.b),
// adds "Batea" and "Barco" (10 %); annex I, instruction 2.2, gives the olive grove 3 % over 80
// years, shown under the code stored before.
TEST(ListaValores, LasCatorceListas) {
    // Twenty classes: the first ten belong to objective estimation, the last ten to direct
    // estimation. Every class is its own code except index 9, " 3%-Olivar".
    const QString tipoBien[] = {
        QStringLiteral(" 5%-Edificios y otras construcciones"),
        QStringLiteral("40%-Utiles, herramientas y equipos informáticos"),
        QStringLiteral("10%-Batea"),
        QStringLiteral("10%-Barco"),
        QStringLiteral("25%-Elementos transportes e inmobilizado material"),
        QStringLiteral("15%-Inmovilizado inmaterial"),
        QStringLiteral("22%-Vacuno, porcino, ovino y caprino"),
        QStringLiteral("10%-Equino y frutales no cítricos"),
        QStringLiteral(" 5%-Frutales cítricos y viñedos"),
        QStringLiteral(" 3%-Olivar"),
        QStringLiteral(" 3%-Edificios y otras construcciones"),
        QStringLiteral("10%-Mobiliario y otras instalaciones"),
        QStringLiteral("12%-Maquinaria"),
        QStringLiteral("16%-Elementos de transportes"),
        QStringLiteral("26%-Equipos y programas informaticos"),
        QStringLiteral("30%-Utiles y herramientas"),
        QStringLiteral("16%-Ganado vacuno, porcino, ovino y caprino"),
        QStringLiteral(" 8%-Ganado equino y frutales no citricos"),
        QStringLiteral(" 4%-Frutales citricos y viñedos"),
        QStringLiteral(" 2%-Olivar"),
    };
    // Heading rows carry no code; every class stores its display text.
    QStringList bienes{QStringLiteral("ESTIMACION OBJETIVA"), QString()};
    // The loop builds the expected TIPOBIEN pairs: 2 headings plus 20 classes, so 22 pairs or 44
    // items, which is the count checked after the cases.
    for (size_t i = 0; i < std::size(tipoBien); ++i) {
        // The direct-estimation heading goes in before the eleventh class, index 10, the first
        // class of that group.
        if (i == 10)
            bienes << QStringLiteral("ESTIMACION DIRECTA") << QString();
        // Index 9 shows " 3%-Olivar" but stores " 5%-Olivar", so older stored values still map to
        // a class.
        bienes << tipoBien[i]
               << (i == 9 ? QStringLiteral(" 5%-Olivar") : tipoBien[i]);
    }
    struct Caso {
        const char* clave;
        QString pares;
    };
    // Fourteen keys; each expected string alternates shown text and stored code, so an odd
    // position is always a code.
    const Caso casos[] = {
        {"SINO", u"No|No|Sí|Sí"_s},
        {"EXENTO", u"No|No|Sí|Sí|Exento|Ex"_s},
        {"IVA4TRI", u"A Compensar|C|Devolución|D"_s},
        {"MONEDA", u"Pesetas|P|Euros|E"_s},
        {"TIPOIG", u"Ingreso|I|Gasto|G"_s},
        {"TIPOACTI", u"EMPRESARIAL|E|PROFESIONAL|P|AGRARIA|A|ARTISTA|T"_s},
        {"TIPOAMOR", u"Mensual|M|Trimestral|T|Anual|A"_s},
        {"REGIMEN", u"Simplificada|S|Normal|N"_s},
        {"REGIVA", u"General|G|IVA simplificado|S|Agricultura y pesca|A|Recargo de equivalencia|R|"
                   "Arrendamiento de locales|L|Exento|E"_s},
        {"ORDEN", u"No ordenado|N|Ascendente|A|Descendente|D"_s},
        {"CLASEREPRE",
         u"Presentador|1-Presentador|"
         "Representante (persona fisica)|2-Representante (persona fisica)|"
         "Otros representantes (persona juridica)|3-Otros representantes (persona juridica)|"
         "Administrador|4-Administrador"_s},
        {"HIPOTECA", u"No|No|Transitorio|Sí"_s},
        {"SITUACIONCLAVE",
         u" |.|"
         "Inmueble con ref.catastral en España excepto P.Vasco o Navarra|"
         "1-Inmueble con ref.catastral en España excepto P.Vasco o Navarra|"
         "Inmueble con ref.catastral en País Vasco o Navarra|"
         "2-Inmueble con ref.catastral en País Vasco o Navarra|"
         "Inmueble sin referencia catastral|3-Inmueble sin referencia catastral|"
         "Inmueble situado en el extranjero|4-Inmueble situado en el extranjero"_s},
        {"TIPOBIEN", bienes.join(u'|')},
    };
    // Opened before the loop so that a notice shown for any known key would be recorded, and the
    // final check catches it.
    Dialogos::Guion guion;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clave);
        const QString lista = ListaValores(QString::fromLatin1(c.clave));
        // Both sides are compared as std::string so that gtest can print the two values when they
        // differ.
        EXPECT_EQ(lista.toStdString(), c.pares.toStdString());
        // Listings paste the texts into SQL between apostrophes.
        EXPECT_FALSE(lista.contains(u'\''));
    }
    // 22 pairs times 2 items gives 44.
    EXPECT_EQ(ListaValores(QStringLiteral("TIPOBIEN")).split(u'|').size(), 44);
    EXPECT_TRUE(guion.mostrados().isEmpty());
}

// The key is matched without regard to case. An unknown key makes ListaValores and ListaEnSql each
// return an empty string and show one notice, so two notices are recorded in all.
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
    // The shown text must match exactly, including case and leading blanks: "si", "Si" and " Sí"
    // find nothing. A heading's code is empty, so "ESTIMACION DIRECTA" also gives "".
    struct Caso {
        const char* lista;
        const char* texto;
        const char* codigo;
    };
    // " 5%-Olivar" is only a code, never a shown text, so looking it up as text finds nothing.
    const Caso casos[] = {
        {"SINO", "Sí", "Sí"},           {"SINO", "No", "No"},       {"SINO", "si", ""},
        {"SINO", "Si", ""},             {"SINO", " Sí", ""},        {"SINO", "", ""},
        {"HIPOTECA", "Transitorio", "Sí"}, {"EXENTO", "Exento", "Ex"},
        {"TIPOBIEN", "ESTIMACION DIRECTA", ""},
        {"TIPOBIEN", " 3%-Olivar", " 5%-Olivar"}, // the code stored before the 2016 figure
        {"TIPOBIEN", " 5%-Olivar", ""},
        {"TIPOBIEN", "10%-Batea", "10%-Batea"},
        {"SITUACIONCLAVE", " ", "."},
        {"CLASEREPRE", "Administrador", "4-Administrador"},
    };
    Dialogos::Guion guion;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.lista) + " " + c.texto);
        EXPECT_EQ(CodigoDeLista(Parte(c.lista), QString::fromUtf8(c.texto)),
                  QString::fromUtf8(c.codigo));
    }
    // A part that carries no pairs, "@" or empty, gives no code.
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
    // A stored value that matches no code, such as " " in SINO or "d" against "D", shows as empty.
    // For TIPOBIEN, an empty or Null value matches the first heading, whose code is empty.
    const Caso casos[] = {
        {"SINO", QStringLiteral("Sí"), "Sí"},
        {"SINO", QStringLiteral(" "), ""}, // a new record's blank shows empty
        {"SINO", QVariant(), ""},
        {"HIPOTECA", QStringLiteral("Sí"), "Transitorio"},
        {"TIPOBIEN", QString(), "ESTIMACION OBJETIVA"}, // the first heading, whose code is empty
        {"TIPOBIEN", QVariant(), "ESTIMACION OBJETIVA"},
        {"TIPOBIEN", QStringLiteral("2"), ""},
        {"TIPOBIEN", QStringLiteral(" 2%-Olivar"), " 2%-Olivar"},
        {"TIPOBIEN", QStringLiteral(" 5%-Olivar"), " 3%-Olivar"}, // a stored card reads on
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

// Each pair becomes iif(Field='code','text', nested inside the one before, and the chain ends in
// '' with one closing parenthesis per pair. For IVA4TRI, two pairs give two iif and "))".
TEST(ListaEnSql, CodigosATextos) {
    Dialogos::Guion guion;
    EXPECT_EQ(ListaEnSql(QStringLiteral("IVA4TRI"), QStringLiteral("IvaTrimestre4")),
              QStringLiteral(",iif(IvaTrimestre4='C','A Compensar',iif(IvaTrimestre4='D',"
                             "'Devolución','')) as vIvaTrimestre4"));

    // Texts are trimmed, codes are compared as stored.
    const QString bienes = ListaEnSql(QStringLiteral("tipobien"), QStringLiteral("Tipo"));
    // The key "tipobien" works in lower case; the first pair is the heading, so an empty Tipo
    // shows "ESTIMACION OBJETIVA".
    EXPECT_TRUE(bienes.startsWith(u",iif(Tipo='','ESTIMACION OBJETIVA',iif(Tipo=' 5%-Edificios"));
    // The text is trimmed to '3%-Olivar', while the code keeps its leading blank.
    EXPECT_TRUE(bienes.contains(u"iif(Tipo=' 5%-Olivar','3%-Olivar',"));
    // 22 pairs give 22 iif and 22 closing parentheses after the final empty text.
    EXPECT_TRUE(bienes.endsWith(u"''" + QString(22, u')') + u" as vTipo"));
    EXPECT_EQ(bienes.count(u"iif("), 22);
}
