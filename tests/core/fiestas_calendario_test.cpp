#include "core/fiestas_calendario.h"

#include <QDate>
#include <gtest/gtest.h>

// With no list ever kept, every Sunday of 2016 is a rest day: 52 of them, the first 3 January.
TEST(FiestasCalendario, SinListaMarcaLosDomingos) {
    const FiestasCalendario fiestas;
    const QStringList dias = fiestas.texto().split(u',', Qt::SkipEmptyParts);
    ASSERT_EQ(dias.size(), 52);
    EXPECT_EQ(dias.first(), QStringLiteral("0301"));
    EXPECT_EQ(dias.last(), QStringLiteral("2512"));
    for (const QString& d : dias) {
        const QDate fecha(2016, d.right(2).toInt(), d.left(2).toInt());
        EXPECT_EQ(fecha.dayOfWeek(), Qt::Sunday) << d.toStdString();
    }
}

// A kept list reads and writes back in date order; what names no day of the year is left out. A
// list the user emptied stays empty (","), and marks no Sunday when it is read again.
TEST(FiestasCalendario, LeeYEscribeLaLista) {
    struct Caso {
        const char* lista;
        const char* texto;
    };
    const Caso casos[] = {
        {"0101,0601,", "0101,0601,"},
        {"2512,0101,", "0101,2512,"},
        {"0101,0101,", "0101,"},
        {"2902,", "2902,"},
        {"3002,3104,0101,", "0101,"},
        {"3213,0013,ab12,0000,0101,", "0101,"},
        {" 0101, 0601,", "0101,0601,"},
        {"0101,0601", "0101,"},
        {",", ","},
        {"3002,", ","},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista);
        EXPECT_EQ(FiestasCalendario(QString::fromLatin1(c.lista)).texto(),
                  QString::fromLatin1(c.texto));
    }
    const FiestasCalendario fiestas(QStringLiteral("0101,0601,"));
    EXPECT_TRUE(fiestas.marcado(6, 1));
    EXPECT_FALSE(fiestas.marcado(3, 1)); // a Sunday, not in the list
    FiestasCalendario vaciada(QStringLiteral("0301,"));
    vaciada.alternar(3, 1);
    EXPECT_FALSE(FiestasCalendario(vaciada.texto()).marcado(10, 1));
}

TEST(FiestasCalendario, AlternarDosVecesDejaElDia) {
    FiestasCalendario fiestas(QStringLiteral("0101,"));
    fiestas.alternar(1, 1);
    EXPECT_FALSE(fiestas.marcado(1, 1));
    fiestas.alternar(1, 1);
    EXPECT_TRUE(fiestas.marcado(1, 1));
    fiestas.alternar(29, 2);
    EXPECT_EQ(fiestas.texto(), QStringLiteral("0101,2902,"));
}

// 2016 is a leap year beginning on a Friday; February begins on a Monday and May on a Sunday.
TEST(FiestasCalendario, MesesDelAnyo) {
    EXPECT_EQ(DiasMesCalendario(2), 29);
    EXPECT_EQ(DiasMesCalendario(12), 31);
    EXPECT_EQ(PosicionDia(1, 1), (CasillaDia{4, 0}));
    EXPECT_EQ(PosicionDia(1, 3), (CasillaDia{6, 0}));
    EXPECT_EQ(PosicionDia(1, 4), (CasillaDia{0, 1}));
    EXPECT_EQ(PosicionDia(2, 1), (CasillaDia{0, 0}));
    EXPECT_EQ(PosicionDia(2, 29), (CasillaDia{0, 4}));
    EXPECT_EQ(PosicionDia(5, 1), (CasillaDia{6, 0}));
    EXPECT_EQ(PosicionDia(5, 31), (CasillaDia{1, 5}));
    EXPECT_EQ(NombreMes(1), QStringLiteral("ENERO"));
    EXPECT_EQ(NombreMes(12), QStringLiteral("DICIEMBRE"));
    EXPECT_TRUE(NombreMes(0).isEmpty());
    EXPECT_TRUE(NombreMes(13).isEmpty());
}

// The weekday shares must add up to exactly 100, none negative; empty fields count 0.
TEST(FiestasCalendario, PorcentajesSumanCien) {
    struct Caso {
        QStringList textos;
        FalloPorcentajes fallo;
    };
    const QString v;
    const Caso casos[] = {
        {{"20", "20", "20", "20", "20", "0", "0"}, FalloPorcentajes::Ninguno},
        {{"20,00", "20,00", "20,00", "20,00", "20,00", v, v}, FalloPorcentajes::Ninguno},
        {{"14,28", "14,28", "14,28", "14,28", "14,28", "14,28", "14,32"},
         FalloPorcentajes::Ninguno},
        {{"50", "40", v, v, v, v, v}, FalloPorcentajes::NoCien},
        {{"33,33", "33,33", "33,33", v, v, v, v}, FalloPorcentajes::NoCien},
        {{"100,01", v, v, v, v, v, v}, FalloPorcentajes::NoCien},
        {{"99,995", v, v, v, v, v, v}, FalloPorcentajes::Ninguno}, // shown 100,00
        {{v, v, v, v, v, v, v}, FalloPorcentajes::Cero},
        {{"0,00", "x", v, v, v, v, v}, FalloPorcentajes::Cero},
        {{"10", "-10", v, v, v, v, v}, FalloPorcentajes::Cero},
        {{"120", "-20", v, v, v, v, v}, FalloPorcentajes::Negativo},
        // Too large to add up.
        {{"900000000000000", "900000000000000", v, v, v, v, v}, FalloPorcentajes::NoCien},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.textos.join(u' ').toStdString());
        EXPECT_EQ(ValidarPorcentajes(LeerPorcentajes(c.textos)), c.fallo);
    }
    EXPECT_EQ(MensajePorcentajes(FalloPorcentajes::Cero),
              QStringLiteral("La suma de porcentajes no puede ser cero."));
    EXPECT_EQ(MensajePorcentajes(FalloPorcentajes::NoCien),
              QStringLiteral("La suma de porcentajes ha de ser el 100%"));
}
