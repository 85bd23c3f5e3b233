#include "entries/calcula_iva.h"
#include "entries/campos_movimiento.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace {

using Campos = std::initializer_list<std::pair<int, const char*>>;

struct CasoIva {
    const char* nombre;
    Campos antes;
    bool totalTecleado; // before
    int cambiado;
    Campos despues;
    bool tecleadoDespues;
};

// Line 1: rate 28, base 29, quota 30, surcharge 31/32, flag 33; line 2: 36..41; line 3: 44..49.
const CasoIva kCasos[] = {
    {"total tecleado al 21", {{20, "121,00"}, {28, "21,00"}}, false, 20,
     {{29, "100,00"}, {30, "21,00"}, {32, "0,00"}, {20, "121,00"}}, true},
    {"total con retencion", {{20, "100,00"}, {21, "15,00"}, {28, "21,00"}}, false, 20,
     {{29, "95,04"}, {30, "19,96"}, {20, "100,00"}}, true},
    {"ninguna base cuadra: se queda en la de arriba", {{20, "100,00"}, {28, "21,00"}}, false, 20,
     {{29, "82,65"}, {30, "17,36"}, {20, "100,00"}}, true},
    {"recargo de equivalencia", {{20, "126,20"}, {28, "21,00"}, {31, "5,20"}}, false, 20,
     {{29, "100,00"}, {30, "21,00"}, {32, "5,20"}}, true},
    {"factura rectificativa en negativo", {{20, "-121,00"}, {28, "21,00"}}, false, 20,
     {{29, "-100,00"}, {30, "-21,00"}, {20, "-121,00"}}, true},
    // The division gives -1,05, a cent too much; the fitting gives back the base of 1,27.
    {"abono con recargo ajustado como la factura", {{20, "-1,27"}, {28, "21,00"}, {31, "0,50"}},
     false, 20, {{29, "-1,04"}, {30, "-0,22"}, {32, "-0,01"}, {20, "-1,27"}}, true},
    {"base en la linea 2 sin total tecleado",
     {{20, "60,50"}, {28, "21,00"}, {29, "50,00"}, {30, "10,50"}, {36, "10,00"}, {37, "100,00"}},
     false, 37, {{38, "10,00"}, {20, "170,50"}, {29, "50,00"}}, false},
    {"cambio del tipo con el total tecleado: la base sale otra vez",
     {{20, "121,00"}, {28, "10,00"}, {29, "100,00"}, {30, "21,00"}}, true, 28,
     {{29, "110,00"}, {30, "11,00"}, {20, "121,00"}}, true},
    {"un cuota tecleada no dispara nada en su linea hasta cambiar la base",
     {{28, "21,00"}, {29, "100,00"}, {30, "20,00"}, {36, "10,00"}, {37, "10,00"}}, false, 37,
     {{30, "20,00"}, {38, "1,00"}, {20, "131,00"}}, false},
    // A quota of exactly half a cent rounds away from zero, either sign.
    {"media de centimo en la cuota", {{36, "21,00"}, {37, "12,50"}}, false, 37,
     {{38, "2,63"}, {20, "15,13"}}, false},
    {"media de centimo en la cuota negativa", {{36, "21,00"}, {37, "-12,50"}}, false, 37,
     {{38, "-2,63"}, {20, "-15,13"}}, false},
    // Three lines: line 1 is worked back from what the typed total leaves it.
    {"tres lineas con el total tecleado",
     {{20, "300,00"}, {28, "21,00"}, {36, "10,00"}, {37, "100,00"}, {38, "10,00"}, {44, "4,00"},
      {45, "50,00"}, {46, "2,00"}},
     true, 20, {{29, "114,05"}, {30, "23,95"}, {20, "300,00"}}, true},
    // An exempt line 2 with a base still counts against the total.
    {"linea 2 exenta con base y el total tecleado",
     {{20, "171,00"}, {28, "21,00"}, {41, "Ex"}, {36, "10,00"}, {37, "50,00"}}, true, 20,
     {{29, "100,00"}, {30, "21,00"}, {36, "0"}, {38, "0"}}, true},
    {"linea 1 exenta con el total tecleado", {{20, "100,00"}, {28, "21,00"}, {33, "Ex"}}, false,
     20, {{28, "0"}, {29, "100,00"}, {30, "0,00"}, {20, "100,00"}}, true},
    // The exempt base does not take the total the lines made: recomputing changes nothing.
    {"linea 1 exenta sin total tecleado no crece",
     {{20, "210,00"}, {33, "Ex"}, {29, "100,00"}, {36, "10,00"}, {37, "100,00"}, {38, "10,00"}},
     false, 37, {{29, "100,00"}, {38, "10,00"}, {20, "210,00"}}, false},
};

class CalculoIva : public ::testing::TestWithParam<CasoIva> {};

TEST_P(CalculoIva, CuadraLasLineasConElTotal) {
    const CasoIva& caso = GetParam();
    CamposMov c;
    for (auto [campo, texto] : caso.antes)
        c[campo] = QString::fromUtf8(texto);
    QString marca = caso.totalTecleado ? kTotalTecleado : kTotalCalculado;
    CalculaIva(c, marca, caso.cambiado);
    for (auto [campo, texto] : caso.despues)
        EXPECT_EQ(c[campo], QString::fromUtf8(texto)) << "campo " << campo;
    EXPECT_EQ(marca, caso.tecleadoDespues ? kTotalTecleado : kTotalCalculado);
}

INSTANTIATE_TEST_SUITE_P(Casos, CalculoIva, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoIva>& i) {
                             QString n = QString::fromUtf8(i.param.nombre);
                             for (QChar& ch : n)
                                 if (!ch.isLetterOrNumber() || ch.unicode() > 127)
                                     ch = u'_';
                             return n.toStdString();
                         });

// Repeating the computation on an exempt line 1 whose total the lines made leaves every amount
// as it was, however many times it runs.
TEST(CalculoIvaExento, RepetirNoHaceCrecerElTotal) {
    CamposMov c;
    c[33] = QStringLiteral("Ex");
    c[29] = QStringLiteral("100,00");
    c[36] = QStringLiteral("21,00");
    c[37] = QStringLiteral("100,00");
    QString marca = kTotalCalculado;
    for (int n : {37, 28, 31, 21, 37})
        CalculaIva(c, marca, n);
    EXPECT_EQ(c[20], QStringLiteral("221,00"));
    EXPECT_EQ(c[29], QStringLiteral("100,00"));
}

// Each rate and surcharge from a typed total: the lines add up to the total to the cent whenever
// a base does, and are at most two cents above it otherwise.
TEST(CalculoIvaAjuste, NuncaPorDebajoNiMasDeDosCentimosPorEncima) {
    for (const char* tipo : {"21,00", "10,00", "4,00"}) {
        for (const char* recargo : {"0", "5,20", "1,40", "0,50", "1,75"}) {
            for (int centimos = 1; centimos < 3000; centimos += 7) {
                CamposMov c;
                c[28] = QString::fromLatin1(tipo);
                c[31] = QString::fromLatin1(recargo);
                c[20] = TextoImporte(Importe::desdeCentimos(centimos));
                QString marca = kTotalCalculado;
                CalculaIva(c, marca, 20);
                const Importe suma = ImporteDe(c[29]) + ImporteDe(c[30]) + ImporteDe(c[32]);
                const Importe total = Importe::desdeCentimos(centimos);
                ASSERT_GE(suma, total) << tipo << " " << recargo << " " << centimos;
                ASSERT_LE(suma, total + Importe::desdeCentimos(2)) << tipo << " " << recargo;
            }
        }
    }
}

TEST(FechasDe2016, DiaYMesEnElAnioDelEjercicio) {
    struct Caso {
        const char* texto;
        const char* normalizado;
        QDate fecha; // invalid: refused
    };
    const Caso casos[] = {
        {"3112", "31/12", QDate(2016, 12, 31)},
        {"3002", "30/02", QDate()},
        {"2902", "29/02", QDate(2016, 2, 29)},
        {"0101", "01/01", QDate(2016, 1, 1)},
        {"31/12", "31/12", QDate(2016, 12, 31)},
        {"05-03", "05-03", QDate(2016, 3, 5)},
        {"3104", "31/04", QDate()},
        {"0113", "01/13", QDate()},
        {"31/12/2015", "31/12/2015", QDate()},
        {"", "", QDate()},
        {"ab", "ab", QDate()},
    };
    for (const Caso& c : casos) {
        const QString texto = QString::fromLatin1(c.texto);
        EXPECT_EQ(NormalizarDiaMes(texto), QString::fromLatin1(c.normalizado)) << c.texto;
        const std::optional<QDate> f = FechaDe2016(texto);
        EXPECT_EQ(f.value_or(QDate()), c.fecha) << c.texto;
    }
}

// An invoice is of its booking's year, booked late as is ordinary: of the year before only when
// the booking's year would date it well after the booking (a December invoice booked in
// January), of the next one only a few days after a booking at the year's end.
TEST(FechaFacturaDe, ElAnoDelAsientoSalvoAlCambiarDeAno) {
    struct Caso {
        const char* factura;
        const char* asiento;
        QDate fecha; // invalid: refused
    };
    const Caso casos[] = {
        // (mended) Booked months later: the nearest year made these 2017.
        {"0102", "20/08", QDate(2016, 2, 1)},
        {"1001", "15/07", QDate(2016, 1, 10)},
        {"0101", "02/07", QDate(2016, 1, 1)},
        {"3112", "02/01", QDate(2015, 12, 31)},
        {"2812", "05/01", QDate(2015, 12, 28)},
        {"28/12", "1001", QDate(2015, 12, 28)},
        {"1005", "30/04", QDate(2016, 5, 10)},
        {"0509", "30/08", QDate(2016, 9, 5)},
        {"1101", "10/01", QDate(2016, 1, 11)},
        {"1001", "10/01", QDate(2016, 1, 10)}, // the same day
        {"0501", "10/01", QDate(2016, 1, 5)},
        {"2812", "31/12", QDate(2016, 12, 28)},
        {"0501", "28/12", QDate(2017, 1, 5)},
        {"2001", "28/12", QDate(2016, 1, 20)}, // weeks after the year's end: booked late
        {"3101", "10/01", QDate(2015, 1, 31)},
        {"2902", "01/03", QDate(2016, 2, 29)},
        {"2902", "10/08", QDate(2016, 2, 29)}, // only 2016 has a 29 February
        {"2902", "10/01", QDate(2016, 2, 29)},
        {"3002", "10/01", QDate()},
        {"", "10/01", QDate()},
        {"2812", "", QDate(2016, 12, 28)}, // no entry date to compare with
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.factura) + " " + c.asiento);
        EXPECT_EQ(FechaFacturaDe(QString::fromLatin1(c.factura), QString::fromLatin1(c.asiento))
                      .value_or(QDate()),
                  c.fecha);
    }
}

TEST(ListasMovimiento, CodigosYTextosDeLasListas) {
    EXPECT_EQ(CodigoListaMov(22, QStringLiteral("Resto Movimientos")), QStringLiteral("+"));
    EXPECT_EQ(CodigoListaMov(4, QStringLiteral("Gasto")), QStringLiteral("G"));
    EXPECT_EQ(CodigoListaMov(2, QStringLiteral("Directa")), QStringLiteral("D"));
    EXPECT_EQ(CodigoListaMov(58, QStringLiteral("Cuenta")), QStringLiteral("C"));
    EXPECT_EQ(TextoListaMov(22, QStringLiteral("B")), QStringLiteral("Adq.intra. B.C."));
    EXPECT_EQ(TagCampoMov(20), QStringLiteral("D1302@"));
    EXPECT_EQ(TagCampoMov(4), QStringLiteral("LA1  ****02Ingreso|I|Gasto|G"));
    struct Regimen {
        const char* codigo;
        const char* texto;
    };
    for (auto [codigo, texto] : {Regimen{"A", "Agricultura y pesca"}, {"S", "Simplificado"},
                                 {"R", "Recargo equivalencia"}, {"E", "Exento"},
                                 {"G", "General"}, {"L", "General"}, {"", "General"}})
        EXPECT_EQ(TextoRegimenActividad(QString::fromLatin1(codigo)), QString::fromUtf8(texto));
    EXPECT_EQ(SelectValToListaMov(QStringLiteral("TIPOIG"), QStringLiteral("TipoIG")),
              QStringLiteral(",iif(TipoIG='I','Ingreso',iif(TipoIG='G','Gasto','')) as vTipoIG"));
    for (auto [texto, letra] : {std::pair{"Mod.Agraria", "A"}, {"Directa", "D"},
                                {"Mod.Empre.", "E"}, {"", "E"}})
        EXPECT_EQ(LetraActividad(QString::fromLatin1(texto)), QString::fromLatin1(letra));
}

} // namespace
