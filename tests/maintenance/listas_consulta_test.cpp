/*
 * Checks the helpers behind the lookup windows, without any window. These helpers search and sort
 * lines, read table files, parse province and administration lines, and pick epigraphs by activity
 * type. They also build the RespuestaLista answers: either a window name with numbered fields to
 * fill, or a resultadoTabla string, depending on the list and the opener's tag.
 */
#include "maintenance/listas_consulta.h"

#include "apoyo/apoyo.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds 52 tab-separated lines with two-digit zero-padded codes, such as "08\tPROVINCIA 8", so
// that code n is paired with the name "PROVINCIA n".
QStringList Provincias() {
    QString texto;
    for (int n = 1; n <= 52; ++n)
        texto += QStringLiteral("%1\tPROVINCIA %2\r\n").arg(n, 2, 10, QChar(u'0')).arg(n);
    return PartesProvincias(texto);
}

} // namespace

// The search puts the text in capitals and looks for it as the line writes it, from a line on.
TEST(ListasConsulta, BuscarLinea) {
    const QStringList lineas{"28001 MADRID", "28002 madrid", "28100 ALCOBENDAS", "28003 MADRID"};
    struct Caso {
        const char* texto;
        int desde;
        int esperada;
    };
    // The search is put in capitals and trimmed, so " alco " finds ALCOBENDAS. Starting from 1
    // skips the lower-case "28002 madrid" and gives 3. Starting at 4, past the end, gives -1, and
    // -3 counts as 0. A blank or empty search gives -1, not 0.
    const Caso casos[] = {
        {"madrid", 0, 0}, {"madrid", 1, 3}, {"madrid", 4, -1},  {" alco ", 0, 2},  {"28002", 0, 1},
        {"   ", 0, -1},   {"", 0, -1},      {"MADRIDX", 0, -1}, {"madrid", -3, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " " + std::to_string(c.desde));
        EXPECT_EQ(BuscarLinea(lineas, QString::fromUtf8(c.texto), c.desde), c.esperada);
    }
}

// Lines in the order the lists sort them: without regard to case, an accented letter right after
// its plain one, ñ after n (a plain code order would put them after Z).
TEST(ListasConsulta, OrdenAlfabetico) {
    QStringList lineas{"ZAMORA", "ñandú", "ÁVILA", "OURENSE", "avila b", "NAVARRA", "Álava"};
    // Sorts in place. "avila b" comes before "Álava" because the plain A counts as lower than Á at
    // the first letter, before the rest of the word is compared; the two Á words then order by
    // their next letters, l before v.
    OrdenarLineas(lineas);
    EXPECT_EQ(lineas,
              QStringList({"avila b", "Álava", "ÁVILA", "NAVARRA", "ñandú", "OURENSE", "ZAMORA"}));
}

TEST(ListasConsulta, LeerLineasTabla) {
    DirectorioPrueba dir;
    QFile f(dir.ruta(QStringLiteral("T.TAB")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file mixes CR LF and a bare LF, has an empty line and a line of blanks, and ends without
    // a line break; its single non-ASCII bytes must come back as the letters in the expected list.
    f.write("15001 CORU\xD1"
            "A, A\r\n\r\n   \r\n01001 ALEGR\xCD"
            "A\nULTIMA");
    f.close();
    EXPECT_EQ(LeerLineasTabla(f.fileName()),
              QStringList({"15001 CORUÑA, A", "01001 ALEGRÍA", "ULTIMA"}));
    // With true, the empty line and the blank line are kept; by default both are dropped.
    EXPECT_EQ(LeerLineasTabla(f.fileName(), true),
              QStringList({"15001 CORUÑA, A", "", "   ", "01001 ALEGRÍA", "ULTIMA"}));
    // A missing file gives no value at all, not an empty list.
    EXPECT_FALSE(LeerLineasTabla(dir.ruta(QStringLiteral("NO.TAB"))).has_value());
    // The message is the heading, a blank line, the path, a blank line, and then the fixed advice.
    EXPECT_EQ(MensajeFaltaTabla(QStringLiteral("No se encuentra el fichero de Paises:"),
                                QStringLiteral("/p/2016/PAISES.TXT")),
              QStringLiteral("No se encuentra el fichero de Paises:\n\n/p/2016/PAISES.TXT\n\n"
                             "Intente reinstalar la aplicación o contacte con Vub Informática."));
}

// Postal code, municipality and the name of the province the code's first two digits number.
TEST(ListasConsulta, RespuestaMunicipio) {
    const QStringList provincias = Provincias();
    struct Caso {
        const char* linea;
        const char* respuesta;
    };
    // The name is trimmed. The province comes from the first two digits as a number: 08 gives 8.
    // The codes 53 and 00 match no province, and "AB" is no number, so each leaves the province
    // empty while the answer keeps its three ';'.
    const Caso casos[] = {
        {"08019 BARCELONA  ", "08019;BARCELONA;PROVINCIA 8;"},
        {"52001 MELILLA", "52001;MELILLA;PROVINCIA 52;"},
        {"01001 ALEGRÍA-DULANTZI", "01001;ALEGRÍA-DULANTZI;PROVINCIA 1;"},
        {"53001 NINGUNA", "53001;NINGUNA;;"},
        {"00001 CERO", "00001;CERO;;"},
        {"AB001 RARO", "AB001;RARO;;"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        const RespuestaLista r = RespuestaMunicipio(QString::fromUtf8(c.linea), provincias);
        EXPECT_TRUE(r.ventana.isEmpty());
        EXPECT_EQ(r.resultadoTabla, QString::fromUtf8(c.respuesta));
    }
    // Without the province file the municipality is still answered.
    EXPECT_EQ(RespuestaMunicipio(QStringLiteral("08019 BARCELONA"), {}).resultadoTabla,
              QStringLiteral("08019;BARCELONA;;"));
}

TEST(ListasConsulta, Provincias) {
    const QStringList partes =
        PartesProvincias(QStringLiteral("01\tARABA/ÁLAVA\r\n02\tALBACETE\n"));
    EXPECT_EQ(NombreProvincia(partes, 1), QStringLiteral("ARABA/ÁLAVA"));
    EXPECT_EQ(NombreProvincia(partes, 2), QStringLiteral("ALBACETE"));
    EXPECT_EQ(NombreProvincia(partes, 3), QString());
    EXPECT_EQ(NombreProvincia(partes, 0), QString());

    // The tab becomes two blanks and the trailing blank is dropped; RespuestaProvincia parses the
    // shown line back into number and name.
    const QString linea = LineaProvincia(QStringLiteral("08\tBARCELONA "));
    EXPECT_EQ(linea, QStringLiteral("08  BARCELONA"));
    EXPECT_EQ(RespuestaProvincia(linea).resultadoTabla, QStringLiteral("08;BARCELONA;"));
}

// Province lines give the names; every other line is an administration of the list.
TEST(ListasConsulta, Administraciones) {
    // A two-digit code followed by blanks makes a province line and goes into the map. Every other
    // line becomes a five-character code, two blanks and the trimmed name, so "99002 Sin
    // provincia" loses its single blank.
    const Administraciones a = LeerAdministraciones(
        {"28   MADRID", "28001Administración uno ", "08   BARCELONA", "99002 Sin provincia"});
    EXPECT_EQ(a.provincias.value(28), QStringLiteral("MADRID"));
    EXPECT_EQ(a.lineas, QStringList({"28001  Administración uno", "99002  Sin provincia"}));

    struct Caso {
        const char* tag;
        int linea;
        const char* ventana;
        QList<QPair<int, QString>> campos;
    };
    // Tags "D" and "S" fill code, name and province name in fields 16 to 18; "I" fills only field
    // 31. Province 99 is unknown, so field 18 is left empty. An unknown tag gives no window and no
    // fields. No case sets resultadoTabla.
    const Caso casos[] = {
        {"D", 0, "EntradaDatos", {{16, "28001"}, {17, "Administración uno"}, {18, "MADRID"}}},
        {"S", 0, "Socios", {{16, "28001"}, {17, "Administración uno"}, {18, "MADRID"}}},
        {"I", 0, "EntradaDatos", {{31, "28001"}}},
        {"D", 1, "EntradaDatos", {{16, "99002"}, {17, "Sin provincia"}, {18, ""}}},
        {"X", 0, "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tag);
        const RespuestaLista r =
            RespuestaAdministracion(QString::fromUtf8(c.tag), a.lineas[c.linea], a.provincias);
        EXPECT_EQ(r.ventana, QString::fromUtf8(c.ventana));
        EXPECT_EQ(r.campos, c.campos);
        EXPECT_FALSE(r.resultadoTabla.has_value());
    }
}

// The epigraphs of the type asked; the artists (type 4) get the type-3 lines, which are no
// agricultural activity's (type 3).
TEST(ListasConsulta, Epigrafes) {
    // The first character is the activity type; it is dropped, and the next four characters are
    // the code, set in five columns before the name. So "38611PINTORES" becomes "8611 PINTORES",
    // and type 4 reads the type-3 lines.
    const QStringList fichero{"14191 PAN", "1722  TRANSPORTE", "2011 MÉDICOS", "38611PINTORES"};
    EXPECT_EQ(LineasEpigrafes(fichero, QStringLiteral("1")),
              QStringList({"4191 PAN", "722  TRANSPORTE"}));
    EXPECT_EQ(LineasEpigrafes(fichero, QStringLiteral("2")), QStringList({"011  MÉDICOS"}));
    EXPECT_EQ(LineasEpigrafes(fichero, QStringLiteral("4")), QStringList({"8611 PINTORES"}));
    EXPECT_TRUE(LineasEpigrafes(fichero, QStringLiteral("3")).isEmpty());
    EXPECT_TRUE(LineasEpigrafes(fichero, QString()).isEmpty());

    struct Caso {
        const char* tag;
        const char* linea;
        const char* ventana;
        QList<QPair<int, QString>> campos;
    };
    // The tag "igic" is matched as "IGIC", and its code may hold a dot. "Modelo184" names no
    // window and no fields; only the tag "184" answers with the code alone.
    const Caso casos[] = {
        {"Directa", "722  TRANSPORTE", "Directa", {{1, "722"}, {2, "TRANSPORTE"}}},
        {"IVA", "4191 PAN", "IVA", {{1, "4191"}, {2, "PAN"}}},
        {"igic", "419.1   PAN ", "IGIC", {{1, "419.1"}, {2, "PAN"}}},
        {"Modelo184", "4191 PAN", "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tag);
        const RespuestaLista r =
            RespuestaEpigrafe(QString::fromUtf8(c.tag), QString::fromUtf8(c.linea));
        EXPECT_EQ(r.ventana, QString::fromUtf8(c.ventana));
        EXPECT_EQ(r.campos, c.campos);
    }
    // The model 184 window takes the epigraph alone.
    EXPECT_EQ(RespuestaEpigrafe(QStringLiteral("184"), QStringLiteral("731  ABOGADOS")).resultadoTabla,
              QStringLiteral("731"));
}

TEST(ListasConsulta, PaisesYTiposDeVia) {
    const QString pais = QStringLiteral("ES ESPAÑA");
    EXPECT_EQ(RespuestaPais(QStringLiteral("D"), pais).ventana, QStringLiteral("EntradaDatos"));
    EXPECT_EQ(RespuestaPais(QStringLiteral("D"), pais).campos,
              (QList<QPair<int, QString>>{{28, "ES"}}));
    EXPECT_EQ(RespuestaPais(QStringLiteral("184"), pais).resultadoTabla, QStringLiteral("ES"));
    EXPECT_TRUE(RespuestaPais(QStringLiteral("184"), pais).ventana.isEmpty());
    // The empty tag and the lower-case "d" are not taken as "D": each goes to CliPro field 11,
    // like "C".
    for (const char* tag : {"C", "", "d"}) {
        const RespuestaLista r = RespuestaPais(QString::fromUtf8(tag), pais);
        EXPECT_EQ(r.ventana, QStringLiteral("CliPro")) << tag;
        EXPECT_EQ(r.campos, (QList<QPair<int, QString>>{{11, "ES"}})) << tag;
    }

    // Only tag "D" answers the street type, by putting its code into CliPro field 24; "C" gives no
    // window.
    const RespuestaLista via =
        RespuestaTipoDeVia(QStringLiteral("D"), QStringLiteral("CL   CALLE"));
    EXPECT_EQ(via.ventana, QStringLiteral("CliPro"));
    EXPECT_EQ(via.campos, (QList<QPair<int, QString>>{{24, "CL"}}));
    EXPECT_TRUE(
        RespuestaTipoDeVia(QStringLiteral("C"), QStringLiteral("CL   CALLE")).ventana.isEmpty());
}
