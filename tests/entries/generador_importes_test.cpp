#include "entries/generador_importes.h"

#include "platform/text/cantidad_exacta.h"

#include <gtest/gtest.h>
#include <ostream>
#include <random>

namespace {

Importe E(const char* texto) {
    return *Importe::desdeTexto(QString::fromLatin1(texto));
}

struct CasoAjuste {
    const char* total;
    const char* retencion;
    const char* iva;
    const char* recargo;
    const char* base;
    const char* cuotaIva;
    const char* cuotaRecargo;
    const char* totalFinal;
};

void PrintTo(const CasoAjuste& c, std::ostream* os) {
    *os << c.total << " + " << c.retencion << " al " << c.iva << " % y " << c.recargo << " %";
}

class AjustarBaseTabla : public ::testing::TestWithParam<CasoAjuste> {};

TEST_P(AjustarBaseTabla, DejaLaBaseYLasCuotasAlCentimo) {
    const CasoAjuste& c = GetParam();
    const AjusteBase a = AjustarBase(E(c.total), E(c.retencion), E(c.iva), E(c.recargo));
    EXPECT_EQ(a.base, E(c.base));
    EXPECT_EQ(a.iva, E(c.cuotaIva));
    EXPECT_EQ(a.recargo, E(c.cuotaRecargo));
    EXPECT_EQ(a.total, E(c.totalFinal));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AjustarBaseTabla,
    ::testing::Values(
        // In one pass.
        CasoAjuste{"121", "0", "21", "0", "100", "21", "0", "121"},
        // With surcharge: the divisor 1,262.
        CasoAjuste{"100", "0", "21", "5.2", "79.24", "16.64", "4.12", "100"},
        // The withholding is fitted with the total, the total stays the amount typed.
        CasoAjuste{"1000", "150", "21", "0", "950.41", "199.59", "0", "1000"},
        // Nothing to split.
        CasoAjuste{"0", "0", "21", "5.2", "0", "0", "0", "0"},
        // 100,00 at 21 % is no base's sum: the total moves up the cent to the sum found.
        CasoAjuste{"100", "0", "21", "0", "82.65", "17.36", "0", "100.01"},
        // Neither 2,79 nor 2,80 at 21 % + 5,2 % is a sum (2,21 gives 2,78, 2,22 gives 2,81): the
        // cent goes down, never to an invoice of 2,80 whose parts make 2,81.
        CasoAjuste{"2.79", "0", "21", "5.2", "2.21", "0.46", "0.11", "2.78"},
        // With a withholding the amount moves the same way.
        CasoAjuste{"85", "15", "21", "0", "82.65", "17.36", "0", "85.01"},
        // A credit note is the invoice with the sign turned.
        CasoAjuste{"-121", "0", "21", "0", "-100", "-21", "0", "-121"},
        CasoAjuste{"-1.27", "0", "21", "0.5", "-1.04", "-0.22", "-0.01", "-1.27"},
        CasoAjuste{"-1000", "-150", "21", "0", "-950.41", "-199.59", "0", "-1000"},
        CasoAjuste{"-100", "0", "21", "0", "-82.65", "-17.36", "0", "-100.01"},
        CasoAjuste{"-2.79", "0", "21", "5.2", "-2.21", "-0.46", "-0.11", "-2.78"},
        // Without VAT the base is the total.
        CasoAjuste{"37.33", "0", "0", "0", "37.33", "0", "0", "37.33"}));

// Every total from 0,01 to 500,00 at 21 % + 5,2 % and 10 % + 1,4 %: the parts make the total
// kept, each quota is its rate of the base rounded, and the total moves at most one cent, only
// when the one asked for is no sum.
TEST(AjustarBase, CadaTotalCuadraConSusPartes) {
    const struct {
        const char *iva, *recargo;
    } tipos[] = {{"21", "5.2"}, {"10", "1.4"}};
    for (const auto& t : tipos) {
        SCOPED_TRACE(std::string(t.iva) + " % + " + t.recargo + " %");
        int fallos = 0, movidos = 0;
        for (int64_t centimos = 1; centimos <= 50000 && fallos < 5; ++centimos) {
            const Importe total = Importe::desdeCentimos(centimos);
            const AjusteBase a = AjustarBase(total, Importe(), E(t.iva), E(t.recargo));
            const bool cuadra = a.base + a.iva + a.recargo == a.total;
            const bool cuotas = a.iva == (CantidadExacta(a.base) * CantidadExacta(E(t.iva)) /
                                          CantidadExacta(100)).alCentimo() &&
                                a.recargo == (CantidadExacta(a.base) * CantidadExacta(E(t.recargo)) /
                                              CantidadExacta(100)).alCentimo();
            const Importe diferencia = a.total - total;
            const bool cerca = diferencia == Importe() || diferencia == E("0.01") ||
                               diferencia == E("-0.01");
            if (a.total != total) ++movidos;
            if (!cuadra || !cuotas || !cerca) {
                ++fallos;
                ADD_FAILURE() << total.texto().toStdString() << ": " << a.base.texto().toStdString()
                              << " + " << a.iva.texto().toStdString() << " + "
                              << a.recargo.texto().toStdString() << " kept as "
                              << a.total.texto().toStdString();
            }
        }
        EXPECT_GT(movidos, 0);
    }
}

TEST(GenerarPeriodicos, ElDia31BajaAlUltimoDiaDeCadaMes) {
    std::array<bool, 12> todos{};
    todos.fill(true);
    const auto filas = GenerarPeriodicos(31, todos, E("1000"), E("150"), E("21"), E("0"));
    const int dias[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    ASSERT_EQ(filas.size(), 12);
    for (int m = 0; m < 12; ++m) {
        EXPECT_EQ(filas[m].fecha, QDate(2016, m + 1, dias[m]));
        EXPECT_EQ(filas[m].base, E("950.41"));
        EXPECT_EQ(filas[m].iva, E("199.59"));
        EXPECT_EQ(filas[m].total, E("1000"));
        EXPECT_EQ(filas[m].retencion, E("150"));
    }

    std::array<bool, 12> dos{};
    dos[2] = dos[5] = true;
    const auto quince = GenerarPeriodicos(15, dos, E("0"), E("0"), E("21"), E("0"));
    ASSERT_EQ(quince.size(), 2);
    EXPECT_EQ(quince[0].fecha, QDate(2016, 3, 15));
    EXPECT_EQ(quince[1].fecha, QDate(2016, 6, 15));
    EXPECT_TRUE(quince[0].base.esCero() && quince[0].iva.esCero());

    EXPECT_TRUE(GenerarPeriodicos(0, todos, E("1"), E("0"), E("0"), E("0")).isEmpty());
}

TEST(GenerarAmortizaciones, UnaFilaPorBienYMesConImporte) {
    BienAmortizable julio{QStringLiteral("Furgoneta"), QStringLiteral("B12345678"), {}};
    for (int m = 6; m < 12; ++m)
        julio.importes[m] = E("250.5");
    BienAmortizable febrero{QStringLiteral("Ordenador"), QString(), {}};
    febrero.importes[1] = E("-10");
    const auto filas = GenerarAmortizaciones({julio, febrero, BienAmortizable{}});
    const QDate fechas[7] = {{2016, 7, 31}, {2016, 8, 31},  {2016, 9, 30}, {2016, 10, 31},
                             {2016, 11, 30}, {2016, 12, 31}, {2016, 2, 29}};
    ASSERT_EQ(filas.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(filas[i].fecha, fechas[i]) << i;
    EXPECT_EQ(filas[0].descripcion, QStringLiteral("Furgoneta"));
    EXPECT_EQ(filas[0].nifProveedor, QStringLiteral("B12345678"));
    EXPECT_EQ(filas[5].importe, E("250.5"));
    // A negative amount is an amount too.
    EXPECT_EQ(filas[6].importe, E("-10"));
}

// A draw that hands out the numbers given, then 0.
SorteoDiario Sorteos(QList<int> numeros) {
    auto resto = std::make_shared<QList<int>>(std::move(numeros));
    return [resto] { return resto->isEmpty() ? 0 : resto->takeFirst(); };
}

std::array<Importe, 7> Reparto(std::initializer_list<const char*> p) {
    std::array<Importe, 7> r{};
    int i = 0;
    for (const char* t : p)
        r[i++] = E(t);
    return r;
}

QList<Importe> Totales(const QVector<FilaDiaria>& filas) {
    QList<Importe> r;
    for (const FilaDiaria& f : filas)
        r.append(f.total);
    return r;
}

struct CasoDiario {
    const char* nombre;
    QDate inicio, fin;
    const char* fiestas;
    std::array<Importe, 7> porcentajes;
    QList<int> sorteos;
    QList<QDate> fechas;
    QList<Importe> totales;
};

void PrintTo(const CasoDiario& c, std::ostream* os) {
    *os << c.nombre;
}

class RepartoDiarioTabla : public ::testing::TestWithParam<CasoDiario> {};

TEST_P(RepartoDiarioTabla, ReparteElImporteEntreLosDiasLaborables) {
    const CasoDiario& c = GetParam();
    const auto filas = RepartoDiario(c.inicio, c.fin, QString::fromLatin1(c.fiestas), c.porcentajes,
                                     E("1000"), E("0"), E("0"), Sorteos(c.sorteos));
    QList<QDate> fechas;
    for (const FilaDiaria& f : filas) {
        fechas.append(f.fecha);
        EXPECT_EQ(f.base, f.total);
    }
    EXPECT_EQ(fechas, c.fechas);
    EXPECT_EQ(Totales(filas), c.totales);
}

const QDate kLunes(2016, 1, 4);

INSTANTIATE_TEST_SUITE_P(
    Casos, RepartoDiarioTabla,
    ::testing::Values(
        // The first day gets the change added, the second subtracted, and so on; the last day
        // takes what is left.
        CasoDiario{"LunesAViernes", kLunes, kLunes.addDays(4), "",
                   Reparto({"20", "20", "20", "20", "20", "0", "0"}), {100, 100, 100, 100, 100},
                   {kLunes, kLunes.addDays(1), kLunes.addDays(2), kLunes.addDays(3), kLunes.addDays(4)},
                   {E("202"), E("198"), E("202"), E("198"), E("200")}},
        // A day that would pass what is left takes it, and the later days get 0.
        CasoDiario{"SeAgotaAntes", kLunes, kLunes.addDays(6), "",
                   Reparto({"20", "20", "20", "20", "10", "10", "0"}), {300},
                   {kLunes, kLunes.addDays(1), kLunes.addDays(2), kLunes.addDays(3), kLunes.addDays(4),
                    kLunes.addDays(5), kLunes.addDays(6)},
                   {E("206"), E("200"), E("200"), E("200"), E("100"), E("94"), E("0")}},
        // Shares that cover nothing: the whole amount lands on the last working day.
        CasoDiario{"SinPorcentajes", QDate(2016, 2, 28), QDate(2016, 3, 1), "",
                   Reparto({"0", "0", "0", "0", "0", "0", "0"}), {},
                   {QDate(2016, 2, 28), QDate(2016, 2, 29), QDate(2016, 3, 1)},
                   {E("0"), E("0"), E("1000")}},
        // Holidays are skipped, and the shares are split among the days of each weekday left.
        CasoDiario{"Fiestas", QDate(2016, 12, 19), QDate(2016, 12, 30), "0612,2512,2612,",
                   Reparto({"50", "50", "0", "0", "0", "0", "0"}), {},
                   {QDate(2016, 12, 19), QDate(2016, 12, 20), QDate(2016, 12, 21), QDate(2016, 12, 22),
                    QDate(2016, 12, 23), QDate(2016, 12, 24), QDate(2016, 12, 27), QDate(2016, 12, 28),
                    QDate(2016, 12, 29), QDate(2016, 12, 30)},
                   {E("500"), E("250"), E("0"), E("0"), E("0"), E("0"), E("250"), E("0"), E("0"), E("0")}},
        CasoDiario{"TodoFiesta", QDate(2016, 12, 25), QDate(2016, 12, 25), "2512,",
                   Reparto({"0", "0", "0", "0", "0", "0", "100"}), {}, {}, {}},
        CasoDiario{"FinAntesDeInicio", kLunes, kLunes.addDays(-1), "",
                   Reparto({"0", "0", "0", "0", "0", "0", "100"}), {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// With VAT and surcharge every day is split to the cent, each quota its base's at its rate
// rounded half up, and the days add up to the amount typed to the cent: a day whose total no base
// reaches gives its cent to another day. Over a run of amounts at 21 % + 5,2 %, where about one in
// five moved a cent.
TEST(RepartoDiario, ConIvaCadaDiaCuadraYLosDiasSumanElImporte) {
    const auto cuota = [](Importe base, int64_t tantoPorMil) {
        const int64_t c = base.diezmilesimas() / 100 * tantoPorMil;
        return Importe::desdeCentimos((c + (c >= 0 ? 500 : -500)) / 1000);
    };
    for (int64_t centimos = 100001; centimos <= 100300; ++centimos) {
        const Importe importe = Importe::desdeCentimos(centimos);
        SCOPED_TRACE(importe.texto().toStdString());
        std::mt19937 motor(static_cast<unsigned>(centimos));
        const auto filas = RepartoDiario(
            QDate(2016, 3, 1), QDate(2016, 3, 31), QStringLiteral("1903,"),
            Reparto({"15", "15", "15", "15", "20", "15", "5"}), importe, E("21"), E("5.2"),
            [&] { return std::uniform_int_distribution<int>(0, 300)(motor); });
        ASSERT_EQ(filas.size(), 30);
        Importe suma;
        for (const FilaDiaria& f : filas) {
            EXPECT_EQ(f.iva, cuota(f.base, 210)) << f.fecha.toString().toStdString();
            EXPECT_EQ(f.recargo, cuota(f.base, 52)) << f.fecha.toString().toStdString();
            EXPECT_EQ(f.base + f.iva + f.recargo, f.total) << f.fecha.toString().toStdString();
            suma += f.total;
        }
        EXPECT_EQ(suma, importe);
    }
}

} // namespace
