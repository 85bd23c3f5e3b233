#include "core/rutinas_prot.h"

#include <gtest/gtest.h>

namespace {

// The IBAN check done the plain way, digit by digit: the four first characters moved to the end,
// letters as numbers, and the whole number modulo 97 must be 1.
int RestoIban(const QString& iban) {
    const QString reordenado = iban.mid(4) + iban.left(4);
    int resto = 0;
    for (const QChar c : reordenado) {
        const QString digitos =
            c.isLetter() ? QString::number(c.unicode() - u'A' + 10) : QString(c);
        for (const QChar d : digitos)
            resto = (resto * 10 + d.digitValue()) % 97;
    }
    return resto;
}

} // namespace

TEST(ValidarIBAN, DigitosDeControl) {
    struct Caso {
        const char* pais;
        const char* cuenta;
        const char* prefijo;
    };
    const Caso casos[] = {
        {"ES", "21000418450200051332", "ES91"},
        {"ES", "2100 0418 45 0200051332", "ES91"}, // blanks between the groups
        {"es", "21000418450200051332", "ES91"},
        {"ES", "41421660792867380606", "ES02"}, // a check value below 10
        {"ES", "00000000000000000000", "ES82"},
        {"DE", "1234567890123456789012", "DE51"}, // longer accounts of other countries
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cuenta);
        const QString prefijo = ValidarIBAN(QString::fromUtf8(c.pais), QString::fromUtf8(c.cuenta));
        EXPECT_EQ(prefijo, QString::fromUtf8(c.prefijo));
        EXPECT_EQ(RestoIban(prefijo + QString::fromUtf8(c.cuenta).remove(u' ')), 1);
    }
}

TEST(ValidarIBAN, SinPrefijo) {
    struct Caso {
        const char* pais;
        const char* cuenta;
    };
    const Caso casos[] = {
        {"ES", "2100041845020005133"}, // 19 digits
        {"E", "21000418450200051332"},     {"E1", "21000418450200051332"},
        {"12", "21000418450200051332"},    {"ESP", "21000418450200051332"},
        {"ÑA", "21000418450200051332"},    {"ES", "2100041845020005133A"},
        {"ES", "2100-0418-45-0200051332"}, {"ES", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pais) + " " + c.cuenta);
        EXPECT_EQ(ValidarIBAN(QString::fromUtf8(c.pais), QString::fromUtf8(c.cuenta)), QString());
    }
}

TEST(LetrasIban, Paises) {
    EXPECT_EQ(LetrasIban(QStringLiteral("ES")), QStringLiteral("142800"));
    EXPECT_EQ(LetrasIban(QStringLiteral("az")), QStringLiteral("103500"));
    EXPECT_EQ(LetrasIban(QStringLiteral("12")), QString());
    EXPECT_EQ(LetrasIban(QStringLiteral("E")), QString());
    EXPECT_EQ(LetrasIban(QStringLiteral("E ")), QString());
}
