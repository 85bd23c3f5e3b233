/*
 * Table-driven tests for the updater's pure checks. Verificar compares a SHA256SUMS listing with
 * the contents found for each listed name, for the installed RUK 2016 at 1.04, in either
 * direction. NombresListados reads names from a listing, and EscribirListado writes one that
 * Verificar reads back. Centesimas parses version text. LeerVersionPublicada and AvisoVersion turn
 * a downloaded page into a notice, and DireccionSegura and PaginaVersiones check and build the
 * page address. SCOPED_TRACE labels each row, so a failing expectation names its case.
 */
#include "utilities/paquete_actualizacion.h"
#include "utilities/version_publicada.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace Actualizacion;

namespace {

// sha256sum of "abc" and of "hola\n", as the tool prints them.
const char* const kSumaAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// Both sums are hex text, checked against toHex of a raw digest, so a listing line matches a
// FicheroDe entry only when their bytes agree.
const char* const kSumaHola = "133ee989293f92736301280c6f14c89d521200c17dcdcecca30cd20705332d44";

// The installed program every Verificar call is measured against: a "1.05" header is later; under
// Sentido::Posterior, "1.04" and "1.03" are refused.
const Programa kRuk2016{QStringLiteral("RUK"), 2016, QStringLiteral("1.04")};

// Returns the raw 32-byte digest, not hex, since Contenido and FicheroVerificado hold it that way.
QByteArray Suma(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// A regular file as the package would report it; only Ruk2016 in buenos is marked executable, so
// accepted rows can check the flag reaches the result.
Contenido FicheroDe(const QByteArray& bytes, bool ejecutable = false) {
    return {Contenido::Clase::Fichero, Suma(bytes), ejecutable};
}

// Each line, header included, ends in '\n'; with no lines the header alone becomes the whole
// listing, which "sin cabecera" uses to put a checksum line first.
QByteArray Listado(const char* cabecera, std::initializer_list<const char*> lineas) {
    QByteArray texto = QByteArray(cabecera) + '\n';
    for (const char* l : lineas)
        texto += QByteArray(l) + '\n';
    return texto;
}

// Two spaces between sum and name is sha256sum's text-mode form; the CRLF row uses " *", the
// binary form, and must still be accepted.
QByteArray Linea(const char* suma, const char* nombre) {
    return QByteArray(suma) + "  " + nombre;
}

} // namespace

// A package is installed only as the listing says: this program and year, a later version, every
// name inside the package, every file whole. Each row carries one fault.
TEST(PaqueteActualizacion, VerificaListadoYBytes) {
    // The two good lines, each matching the bytes buenos holds under the same name.
    const QByteArray abc = Linea(kSumaAbc, "Ruk2016");
    const QByteArray hola = Linea(kSumaHola, "2016/RUK16.INI");
    // Contents that agree with the good listing; every faulty row changes one thing from here or
    // from bueno.
    const QHash<QString, Contenido> buenos{
        {QStringLiteral("Ruk2016"), FicheroDe("abc", true)},
        {QStringLiteral("2016/RUK16.INI"), FicheroDe("hola\n")},
    };
    struct Caso {
        const char* nombre;
        QByteArray listado;
        QHash<QString, Contenido> contenidos;
        Sentido sentido;
        QString fallo; // empty: accepted
    };
    // Copies buenos and replaces or adds one name, so each row carries a single fault.
    const auto con = [&](const QString& nombre, Contenido c) {
        QHash<QString, Contenido> h = buenos;
        h[nombre] = std::move(c);
        return h;
    };
    // 1.05 is one hundredth past the installed 1.04, the smallest version Posterior accepts.
    const QByteArray bueno = "# RUK 2016 1.05\n" + abc + '\n' + hola + '\n';
    const Caso casos[] = {
        {"bueno", bueno, buenos, Sentido::Posterior, {}},
        {"CRLF y marca binaria",
         "# RUK 2016 1.05\r\n" + QByteArray(kSumaAbc) + " *Ruk2016\r\n" + hola + "\r\n",
         buenos,
         Sentido::Posterior,
         {}},
        {"suma en mayúsculas",
         "# RUK 2016 1.05\n" + QByteArray(kSumaAbc).toUpper() + "  Ruk2016\n",
         buenos,
         Sentido::Posterior,
         {}},
        {"copia dañada", bueno, con(QStringLiteral("2016/RUK16.INI"), FicheroDe("hola")),
         Sentido::Posterior,
         QStringLiteral("El fichero 2016/RUK16.INI de la actualización está dañado o incompleto: "
                        "su contenido no coincide con SHA256SUMS.")},
        {"copia vacía", bueno, con(QStringLiteral("Ruk2016"), FicheroDe("")), Sentido::Posterior,
         QStringLiteral("El fichero Ruk2016 de la actualización está dañado o incompleto: su "
                        "contenido no coincide con SHA256SUMS.")},
        {"falta un fichero", bueno,
         QHash<QString, Contenido>{{QStringLiteral("Ruk2016"), FicheroDe("abc")}},
         Sentido::Posterior,
         QStringLiteral("No existe el fichero 2016/RUK16.INI de la actualización.")},
        {"enlace", bueno, con(QStringLiteral("Ruk2016"), {Contenido::Clase::Enlace, {}, false}),
         Sentido::Posterior,
         QStringLiteral("El fichero Ruk2016 de la actualización es un enlace: no se instala.")},
        {"carpeta", bueno,
         con(QStringLiteral("Ruk2016"), {Contenido::Clase::NoEsFichero, {}, false}),
         Sentido::Posterior, QStringLiteral("Ruk2016 no es un fichero de la actualización.")},
        {"subida con ..", Listado("# RUK 2016 1.05", {Linea(kSumaAbc, "../Ruk2016").constData()}),
         buenos, Sentido::Posterior,
         QStringLiteral(
             "El fichero ../Ruk2016 de la actualización no es válido: su nombre ha de ser "
             "una ruta relativa dentro de la carpeta de la actualización.")},
        {".. en medio", Listado("# RUK 2016 1.05", {Linea(kSumaAbc, "2016/../../x").constData()}),
         buenos, Sentido::Posterior,
         QStringLiteral("El fichero 2016/../../x de la actualización no es válido: su nombre ha de "
                        "ser una ruta relativa dentro de la carpeta de la actualización.")},
        {"ruta absoluta",
         Listado("# RUK 2016 1.05", {Linea(kSumaAbc, "/usr/bin/Ruk2016").constData()}), buenos,
         Sentido::Posterior,
         QStringLiteral(
             "El fichero /usr/bin/Ruk2016 de la actualización no es válido: su nombre ha "
             "de ser una ruta relativa dentro de la carpeta de la actualización.")},
        {"punto", Listado("# RUK 2016 1.05", {Linea(kSumaAbc, "./Ruk2016").constData()}), buenos,
         Sentido::Posterior,
         QStringLiteral(
             "El fichero ./Ruk2016 de la actualización no es válido: su nombre ha de ser "
             "una ruta relativa dentro de la carpeta de la actualización.")},
        {"versión guardada",
         Listado("# RUK 2016 1.05", {Linea(kSumaAbc, "anterior-1.04/Ruk2016").constData()}), buenos,
         Sentido::Posterior,
         QStringLiteral(
             "El fichero anterior-1.04/Ruk2016 de la actualización no es válido: su nombre "
             "ha de ser una ruta relativa dentro de la carpeta de la actualización.")},
        {"repetido", "# RUK 2016 1.05\n" + abc + '\n' + abc + '\n', buenos, Sentido::Posterior,
         QStringLiteral("El fichero Ruk2016 aparece más de una vez en SHA256SUMS.")},
        {"línea mal formada", "# RUK 2016 1.05\n" + abc + "\nRuk2016 " + kSumaAbc + '\n', buenos,
         Sentido::Posterior, QStringLiteral("La línea 3 del fichero SHA256SUMS no es correcta.")},
        {"nombre escapado", "# RUK 2016 1.05\n\\" + abc + '\n', buenos, Sentido::Posterior,
         QStringLiteral("La línea 2 del fichero SHA256SUMS no es correcta.")},
        {"sin ficheros", "# RUK 2016 1.05\n", buenos, Sentido::Posterior,
         QStringLiteral("La actualización no contiene ningún fichero.")},
        {"versión anterior", Listado("# RUK 2016 1.03", {abc.constData()}), buenos,
         Sentido::Posterior,
         QStringLiteral(
             "La versión 1.03 de la actualización no es posterior a la instalada (1.04).")},
        {"misma versión", Listado("# RUK 2016 1.04", {abc.constData()}), buenos, Sentido::Posterior,
         QStringLiteral(
             "La versión 1.04 de la actualización no es posterior a la instalada (1.04).")},
        {"versión anterior al volver",
         Listado("# RUK 2016 1.03", {abc.constData()}),
         buenos,
         Sentido::Cualquiera,
         {}},
        {"otro ejercicio", Listado("# RUK 2017 1.05", {abc.constData()}), buenos,
         Sentido::Posterior,
         QStringLiteral(
             "La actualización es del ejercicio 2017 y este programa es del ejercicio 2016.")},
        {"otro ejercicio al volver", Listado("# RUK 2015 1.03", {abc.constData()}), buenos,
         Sentido::Cualquiera,
         QStringLiteral(
             "La actualización es del ejercicio 2015 y este programa es del ejercicio 2016.")},
        {"otro programa", Listado("# KIV 2016 1.05", {abc.constData()}), buenos, Sentido::Posterior,
         QStringLiteral("La actualización es de otro programa (KIV).")},
        {"sin cabecera", Listado(abc.constData(), {}), buenos, Sentido::Posterior,
         QStringLiteral("El fichero SHA256SUMS no es el de una actualización de este programa: su "
                        "primera línea ha de ser \"# RUK 2016\" seguida de la versión.")},
        {"versión que no es número", Listado("# RUK 2016 1.0a", {abc.constData()}), buenos,
         Sentido::Posterior,
         QStringLiteral("El fichero SHA256SUMS no es el de una actualización de este programa: su "
                        "primera línea ha de ser \"# RUK 2016\" seguida de la versión.")},
        {"listado vacío", QByteArray(), buenos, Sentido::Posterior,
         QStringLiteral("El fichero SHA256SUMS no es el de una actualización de este programa: su "
                        "primera línea ha de ser \"# RUK 2016\" seguida de la versión.")},
    };
    // Every row runs through the same four inputs; only the listing, contents and direction vary.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Verificar returns both the message and the verified files, so both are checked.
        const Verificacion v = Verificar(c.listado, c.contenidos, kRuk2016, c.sentido);
        EXPECT_EQ(v.fallo, c.fallo);
        // Ruk2016 is the first line of every accepted listing, so the first verified file must
        // carry its name, the hex of its sum and the executable flag taken from its contents.
        if (c.fallo.isEmpty()) {
            ASSERT_FALSE(v.ficheros.isEmpty());
            EXPECT_EQ(v.ficheros.first().nombre, QStringLiteral("Ruk2016"));
            EXPECT_EQ(v.ficheros.first().suma.toHex(), QByteArray(kSumaAbc));
            EXPECT_TRUE(v.ficheros.first().ejecutable);
        } else {
            // A failure returns no files at all, even when earlier lines were good.
            EXPECT_TRUE(v.ficheros.isEmpty());
        }
    }
}

// Only the names of well-formed lines are read from the package.
TEST(PaqueteActualizacion, NombresListados) {
    // Four lines after the header: good, a path leaving the folder, garbage, good.
    const QByteArray listado = "# RUK 2016 1.05\n" + Linea(kSumaAbc, "Ruk2016") + "\n" +
                               Linea(kSumaAbc, "../fuera") + "\nbasura\n" +
                               Linea(kSumaHola, "2016/RUK16.INI") + "\n";
    // Both the garbage line and "../fuera" are dropped, so names are filtered by the same path
    // rule as in Verificar, not by form alone.
    EXPECT_EQ(NombresListados(listado),
              (QStringList{QStringLiteral("Ruk2016"), QStringLiteral("2016/RUK16.INI")}));
}

// A written listing is read back as the same files.
TEST(PaqueteActualizacion, ListadoEscritoSeVerifica) {
    // Neither file is marked executable here, and the listing carries no flag, so the read-back
    // contents use FicheroDe's default.
    const QList<FicheroVerificado> ficheros{
        {QStringLiteral("Ruk2016"), Suma("abc"), false, {}},
        {QStringLiteral("2016/RUK16.INI"), Suma("hola\n"), false, {}}};
    // The header is written with the program's own version, 1.04.
    const QByteArray listado = EscribirListado(kRuk2016, ficheros);
    const QByteArray primeras = "# RUK 2016 1.04\n" + Linea(kSumaAbc, "Ruk2016") + '\n';
    // The first line after the header keeps the given order and the two-space form.
    EXPECT_TRUE(listado.startsWith(primeras));
    // Cualquiera is needed because the written version equals the installed one, which Posterior
    // would refuse.
    const Verificacion v = Verificar(listado,
                                     {{QStringLiteral("Ruk2016"), FicheroDe("abc")},
                                      {QStringLiteral("2016/RUK16.INI"), FicheroDe("hola\n")}},
                                     kRuk2016, Sentido::Cualquiera);
    EXPECT_EQ(v.fallo, QString());
    EXPECT_EQ(v.ficheros.size(), 2);
}

// Centesimas gives hundredths: "1.1" is 110, since one decimal digit counts tenths, "2" is 200,
// and surrounding spaces are trimmed. A trailing dot, a comma, a sign, three decimals or empty
// text gives nullopt.
TEST(PaqueteActualizacion, Versiones) {
    struct Caso {
        const char* texto;
        std::optional<int> centesimas;
    };
    const Caso casos[] = {{"1.04", 104},        {"1.05", 105},          {"1.1", 110},
                          {"2", 200},           {" 1.5 ", 150},         {"10.00", 1000},
                          {"1.", std::nullopt}, {"1,05", std::nullopt}, {"a.bc", std::nullopt},
                          {"", std::nullopt},   {"-1.0", std::nullopt}, {"1.005", std::nullopt}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Centesimas(QString::fromUtf8(c.texto)), c.centesimas);
    }
}

// The version page: the four characters after "###" against 1.04, and what the user is told.
TEST(VersionPublicada, LeeLaPaginaYAvisa) {
    // Expected reading of the page (actualizable, version, novedades) and the notice built from it
    // (texto, titulo).
    struct Caso {
        const char* pagina;
        bool actualizable;
        const char* version;
        bool novedades;
        QString texto;
        const char* titulo;
    };
    // The notice lines are joined with CRLF.
    const QString nueva = QStringLiteral(
        "Está disponible una versión más actualizada del producto.\r\n\r\n - Versión actual "
        "1.04\r\n - Nueva versión 1.05\r\n\r\n");
    const QString ninguna =
        QStringLiteral("No existe ninguna versión más actualizada del producto.");
    // The version is the four characters after "###", and "___1" after them sets novedades. Only a
    // version above 1.04 is actualizable. A page without the marker gives "**", which also shows
    // in the title, while an unreadable version or an empty page gives an empty version, text and
    // title.
    const Caso casos[] = {
        {"Versión ###1.05 ___1 novedades", true, "1.05", true, nueva, "VUB Información"},
        {"<html><body>###1.05</body></html>", true, "1.05", false, nueva, "VUB Información"},
        // The version running already: nothing to update to, whatever is said of the page.
        {"###1.04___1", false, "1.04", true, ninguna, "VUB Información"},
        {"###1.03___1", false, "1.03", true, ninguna, "VUB Información"},
        {"página sin marca", false, "**", false, ninguna, "VUB Información (**)"},
        {"<HTML><head><title>404</title></head></HTML>", false, "**", false, ninguna,
         "VUB Información (**)"},
        {"###uno.", false, "", false, QString(), ""},
        {"", false, "", false, QString(), ""}, // nothing read in time
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagina);
        // The running version, 1.04, is passed both to reading and to the notice.
        const VersionPublicada v =
            LeerVersionPublicada(QString::fromUtf8(c.pagina), QStringLiteral("1.04"));
        EXPECT_EQ(v.actualizable, c.actualizable);
        EXPECT_EQ(v.version, QString::fromUtf8(c.version));
        EXPECT_EQ(v.novedades, c.novedades);
        const Aviso aviso = AvisoVersion(v, QStringLiteral("1.04"));
        // No notice may promise that an update will be installed, whatever the page says.
        EXPECT_FALSE(aviso.texto.contains(QStringLiteral("Se actualizará")));
        EXPECT_EQ(aviso.texto, c.texto);
        EXPECT_EQ(aviso.titulo, QString::fromUtf8(c.titulo));
    }
}

// Leading and trailing spaces are ignored, the scheme is matched regardless of case, and an https
// address with no host is refused.
TEST(VersionPublicada, SoloDireccionesHttps) {
    struct Caso {
        const char* direccion;
        bool segura;
    };
    const Caso casos[] = {{"https://www.vub.es/version/2016/", true},
                          {" https://vub.es/v ", true},
                          {"http://www.vub.es/version/2016/", false},
                          {"HTTPS://vub.es/", true},
                          {"ftp://vub.es/", false},
                          {"https:///sin-servidor", false},
                          {"www.vub.es", false},
                          {"", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.direccion);
        EXPECT_EQ(DireccionSegura(QString::fromUtf8(c.direccion)), c.segura);
    }
    // A slash is added to the base, then "vub", the program name in lowercase and ".txt": "RUK"
    // becomes vubruk.txt.
    EXPECT_EQ(PaginaVersiones(QStringLiteral("https://vub.es/version/2016"), QStringLiteral("RUK")),
              QStringLiteral("https://vub.es/version/2016/vubruk.txt"));
}
