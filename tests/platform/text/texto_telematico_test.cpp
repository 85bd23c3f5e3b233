#include "platform/text/registro_fijo.h"
#include "platform/text/texto_telematico.h"

#include <gtest/gtest.h>

// A name in the designs' "apellidos y nombre" fields: a natural person's surnames and name between
// single blanks, capitals, no accents and no signs; an entity's with its corporate form. The NIF
// tells which: an entity's begins with a letter of the companies, communities and associations.
TEST(TextoTelematico, NombresDePersonasYEntidades) {
    struct Caso {
        const char* nif;
        const char* nombre;
        const char* escrito;
    };
    const Caso casos[] = {
        {"55555555K", "LÓPEZ RUIZ, JUAN", "LOPEZ RUIZ JUAN"},
        {"55555555K", "  López   Ruiz ,Juan ", "LOPEZ RUIZ JUAN"},
        {"X1234567L", "Peña-Soler, M.ª José", "PEÑA SOLER M JOSE"},
        {"K1234567L", "O'Donnell Çelik, Ana", "O DONNELL ÇELIK ANA"},
        {"", "García, Ana", "GARCIA ANA"}, // a contact person: no NIF
        {"B76543210", "Talleres Pérez, S.L.", "TALLERES PEREZ, S.L."},
        {"e12345678", "Comunidad  de bienes  Ruiz, C.B.", "COMUNIDAD DE BIENES RUIZ, C.B."},
        {"H46000000", "C.P. Calle Mayor, 5", "C.P. CALLE MAYOR, 5"},
        {"J12345678", "Gil y Sanz, S.C.", "GIL Y SANZ, S.C."},
        // Signs alone are no name, a person's or an entity's.
        {"55555555K", ". ,", ""},
        {"B76543210", ".", ""},
        {"H46000000", " - & ", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(NombreTelematico(QString::fromUtf8(c.nombre), NifDeEntidad(QString::fromLatin1(c.nif))),
                  QString::fromUtf8(c.escrito));
    }
}

// The province codes of the designs' list and the postal codes their five-character fields take.
TEST(TextoTelematico, ProvinciasYCodigosPostales) {
    for (const char* p : {"01", "1", "28", "52", " 46 "}) EXPECT_TRUE(ProvinciaRegistro(QString::fromLatin1(p))) << p;
    for (const char* p : {"", "0", "00", "53", "99", "4a", "046"})
        EXPECT_FALSE(ProvinciaRegistro(QString::fromLatin1(p))) << p;
    for (const char* c : {"46001", "01001", "52001", " 28013 "})
        EXPECT_TRUE(CodigoPostalRegistro(QString::fromLatin1(c))) << c;
    for (const char* c : {"", "46", "4600", "460011", "00001", "99001", "46 01", "4600A"})
        EXPECT_FALSE(CodigoPostalRegistro(QString::fromLatin1(c))) << c;
}

// The country codes a community NIF begins with: another member state's, as the designs write
// them (Greece "EL"); Spain's own and any other country's are none.
TEST(TextoTelematico, CodigosPaisComunitarios) {
    for (const char* c : {"FR", "DE", "EL", "HR", "GB", "SE", " at "})
        EXPECT_TRUE(CodigoPaisComunitario(QString::fromLatin1(c))) << c;
    for (const char* c : {"", "ES", "GR", "US", "CH", "F", "FRA"})
        EXPECT_FALSE(CodigoPaisComunitario(QString::fromLatin1(c))) << c;
}

// A postal code the check refuses says which rule it fails: five digits, or its first two a
// province's (01 to 52).
TEST(TextoTelematico, CodigoPostalDiceElMotivo) {
    struct Caso {
        const char* codigo;
        FalloCodigoPostal fallo;
        const char* motivo;
    };
    const char* cifras = "no tiene cinco cifras";
    const char* provincia = "tiene cinco cifras, pero las dos primeras no son las de una provincia (01 a 52)";
    const Caso casos[] = {
        {" 28013 ", FalloCodigoPostal::Ninguno, ""},  {"52001", FalloCodigoPostal::Ninguno, ""},
        {"", FalloCodigoPostal::Cifras, cifras},      {"4600", FalloCodigoPostal::Cifras, cifras},
        {"460011", FalloCodigoPostal::Cifras, cifras}, {"4600A", FalloCodigoPostal::Cifras, cifras},
        {"46 01", FalloCodigoPostal::Cifras, cifras},  {"99001", FalloCodigoPostal::Provincia, provincia},
        {"00001", FalloCodigoPostal::Provincia, provincia}, {"53001", FalloCodigoPostal::Provincia, provincia},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const FalloCodigoPostal fallo = ComprobarCodigoPostal(QString::fromLatin1(c.codigo));
        EXPECT_EQ(fallo, c.fallo);
        EXPECT_EQ(MotivoCodigoPostal(fallo), QString::fromUtf8(c.motivo));
        EXPECT_EQ(CodigoPostalRegistro(QString::fromLatin1(c.codigo)), c.fallo == FalloCodigoPostal::Ninguno);
    }
}

// The control character of a Spanish identifier, computed as the agency does: a DNI's and a NIE's
// letter of their number (X, Y, Z as 0, 1, 2), a K, L or M NIF's of its seven digits, an entity's
// digit or letter of its seven digits. A text of no Spanish shape is not checked.
TEST(TextoTelematico, CaracterDeControlDelNif) {
    struct Caso {
        const char* nif;
        const char* debe; // nullptr: right, or not a Spanish identifier
    };
    const Caso casos[] = {
        {"12345678Z", nullptr}, {"12345678A", "«Z»"},   {"00000000T", nullptr}, {" 11111111h", nullptr},
        {"X1234567L", nullptr}, {"X1234567A", "«L»"},   {"Y1234567X", nullptr}, {"Z1234567R", nullptr},
        {"Z1234567X", "«R»"},   {"K1234567L", nullptr}, {"M1234567A", "«L»"},   {"B46123451", nullptr},
        {"B46123456", "«1»"},   {"B4612345A", "«1»"},   {"A58818501", nullptr}, {"Q2826000H", nullptr},
        {"Q28260008", "«H»"},   {"W1234567D", nullptr}, {"G12345674", nullptr}, {"G1234567D", nullptr},
        {"G12345675", "«4» o «D»"}, {"H46123451", nullptr}, {"H4612345A", "«1»"}, {"E46123451", nullptr},
        {"E4612345A", "«1»"},
        // Not Spanish identifiers: left alone.
        {"", nullptr}, {"         ", nullptr}, {"FR1234567", nullptr}, {"1234567L", nullptr},
        {"I12345678", nullptr}, {"ABCDEFGHI", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nif);
        const QString nif = QString::fromLatin1(c.nif);
        EXPECT_EQ(ControlNifErroneo(nif),
                  c.debe ? QStringLiteral("tiene «%1», y su carácter de control ha de ser %2")
                               .arg(nif.trimmed().toUpper(), QString::fromUtf8(c.debe))
                         : QString());
    }
}
