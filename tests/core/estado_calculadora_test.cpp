#include "core/estado_calculadora.h"

#include <gtest/gtest.h>

namespace {

// Presses the buttons of the typed keys, in order; answers whether any press asked for the
// division message.
bool Teclear(EstadoCalculadora& calculadora, const QString& teclas) {
    bool division = false;
    for (const QChar tecla : teclas) {
        const auto boton = EstadoCalculadora::BotonDeTecla(tecla);
        if (!boton) continue;
        division =
            calculadora.pulsar(*boton) == EstadoCalculadora::Aviso::DivisionPorCero || division;
    }
    return division;
}

} // namespace

// Typed keys and the display they leave: digits and the comma, a leading minus, chained
// operations, percent, clearing, and the operators that replace one another.
TEST(EstadoCalculadora, SecuenciasDeTeclas) {
    struct Caso {
        const char* teclas;
        const char* pantalla;
    };
    const Caso casos[] = {
        {"", "0,"},         {"0", "0,"},         {"12", "12,"},        {"1.5", "1,5"},
        {"1,25", "1,25"},   {"1.5.2", "1,52"},   {"-5+3=", "-2"},      {"-.5=", "-0,5"},
        {"-.5+1=", "0,5"},  {"--5+1=", "-4"},    {"2+3x4=", "20"},     {"10/4=", "2,5"},
        {"1.5+1.5=", "3"},  {"0.1+0.2=", "0,3"}, {"200x10%=", "20"},   {"200*10p=", "20"},
        {"100+10%=", "10"}, {"50%", "0,5"},      {"200x10%%=", "0,2"}, {"9--3=", "6"},
        {"9+-3=", "6"},     {"3=4=", "4"},       {"5+3e4=", "9"},      {"5+3c", "0,"},
        {"5+3c2+2i", "4"},  {"7/0=", "7"},       {"7/0=+1=", "8"},     {"12ab#", "12,"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        EstadoCalculadora calculadora;
        Teclear(calculadora, QString::fromLatin1(c.teclas));
        EXPECT_EQ(calculadora.pantalla(), QString::fromLatin1(c.pantalla));
    }
}

TEST(EstadoCalculadora, DivisionPorCeroAvisaYConservaElOperando) {
    EstadoCalculadora calculadora;
    EXPECT_TRUE(Teclear(calculadora, QStringLiteral("7/0=")));
    EXPECT_EQ(calculadora.valor(), 7);
    EstadoCalculadora otra;
    EXPECT_FALSE(Teclear(otra, QStringLiteral("0/7=")));
    EXPECT_EQ(otra.pantalla(), QStringLiteral("0"));
}

// "V" brings the field's value with all its decimals; the digits typed next go on where the
// display shows them. A plain calculator has nothing to bring.
TEST(EstadoCalculadora, ImportaElValorDelCampo) {
    struct Caso {
        const char* tag;
        const char* teclas;
        const char* pantalla;
    };
    const Caso casos[] = {
        {"12,5", "v", "12,5"},    {"12,5", "v3", "12,53"},      {"13", "V", "13,"},
        {"13", "v4", "134,"},     {"-1.234,5", "v", "-1234,5"}, {"0", "v", "0,"},
        {"12,5", "5+v=", "17,5"}, {"12,5", "v+1=", "13,5"},     {"", "v", "0,"},
        {"abc", "4v", "4,"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.teclas);
        EstadoCalculadora calculadora(QString::fromLatin1(c.tag));
        Teclear(calculadora, QString::fromLatin1(c.teclas));
        EXPECT_EQ(calculadora.pantalla(), QString::fromLatin1(c.pantalla));
    }
    EXPECT_TRUE(EstadoCalculadora(QStringLiteral("12,5")).importable());
    EXPECT_FALSE(EstadoCalculadora().importable());
    EXPECT_FALSE(EstadoCalculadora(QStringLiteral("abc")).importable());
}
