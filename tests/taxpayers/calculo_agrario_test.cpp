#include "taxpayers/calculo_agrario.h"

#include "platform/error_sistema.h"
#include "platform/text/formato.h"

#include <gtest/gtest.h>

namespace {

Importe EurosAgr(const char* texto) {
    return *Importe::desdeTexto(QString::fromLatin1(texto));
}

// The shared quota, to the cent: the accumulation keeps a negative quota, the card shows 0.
TEST(CuotaAgraria, DosPorCientoReduccionesYRetenciones) {
    const struct {
        const char* ingresos;
        const char* retenciones;
        bool joven;
        const char* tipo2;
        const char* reduccion;
        const char* reduccionJoven;
        const char* cuota;
        const char* aPagar;
    } casos[] = {
        {"500", "0", false, "10", "0.70", "0", "9.30", "9.30"},
        {"500", "5", true, "10", "0.70", "2.50", "1.80", "1.80"},
        {"500", "20", true, "10", "0.70", "2.50", "-13.20", "0"},
        {"10000", "0", true, "200", "14", "50", "136", "136"},
        {"1234.56", "0", true, "24.69", "1.73", "6.17", "16.79", "16.79"},
        {"0.25", "0", true, "0.01", "0", "0", "0.01", "0.01"}, // 0.005 rounds up
        {"0", "3", false, "0", "0", "0", "-3", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ingresos);
        const CuotaAgraria q = CalcularCuotaAgraria(EurosAgr(c.ingresos), EurosAgr(c.retenciones), c.joven);
        EXPECT_EQ(q.tipo2, EurosAgr(c.tipo2));
        EXPECT_EQ(q.reduccion, EurosAgr(c.reduccion));
        EXPECT_EQ(q.reduccionJoven, EurosAgr(c.reduccionJoven));
        EXPECT_EQ(q.cuota, EurosAgr(c.cuota));
        EXPECT_EQ(q.aPagar(), EurosAgr(c.aPagar));
    }
}

QStringList TarjetaAgraria(const char* joven, int trimestre = 1) {
    QStringList c(kCamposAgrarias);
    c[kAgrIndiceJovenes] = QString::fromUtf8(joven);
    for (int t = 0; t < 4; ++t) {
        c[kAgrIngresos1 + t] = QStringLiteral("1.000,00");
        c[kAgrRetencion1 + t] = QStringLiteral("1,00");
    }
    c[kAgrIngresos1 + trimestre] = QStringLiteral("500");
    c[kAgrRetencion1 + trimestre] = QStringLiteral("5");
    return c;
}

// The card: every quarter, the fourth included, is computed from its income or its withholding
// field, and only that quarter is written.
TEST(CuotaAgraria, LaTarjetaCalculaSoloElTrimestreDelCampo) {
    for (int trimestre = 0; trimestre < 4; ++trimestre) {
        for (int campo : {kAgrIngresos1 + trimestre, kAgrRetencion1 + trimestre}) {
            SCOPED_TRACE(campo);
            QStringList c = TarjetaAgraria("Sí", trimestre);
            const QStringList antes = c;
            CalAgrarias(c, campo);
            EXPECT_EQ(c[kAgrTipo2_1 + trimestre], QStringLiteral("10,00"));
            EXPECT_EQ(c[kAgrReduccion1 + trimestre], QStringLiteral("0,70"));
            EXPECT_EQ(c[kAgrReduccionJoven1 + trimestre], QStringLiteral("2,50"));
            EXPECT_EQ(c[kAgrCuota1 + trimestre], QStringLiteral("1,80"));
            for (int t = 0; t < 4; ++t) {
                if (t == trimestre)
                    continue;
                EXPECT_EQ(c[kAgrTipo2_1 + t], antes[kAgrTipo2_1 + t]);
                EXPECT_EQ(c[kAgrCuota1 + t], antes[kAgrCuota1 + t]);
            }
        }
    }
    QStringList c = TarjetaAgraria("No");
    CalAgrarias(c, kAgrIngresos1 + 1);
    EXPECT_EQ(c[kAgrReduccionJoven1 + 1], QStringLiteral("0,00"));
    EXPECT_EQ(c[kAgrCuota1 + 1], QStringLiteral("4,30"));
    c[kAgrRetencion1 + 1] = QStringLiteral("20");
    CalAgrarias(c, kAgrRetencion1 + 1);
    EXPECT_EQ(c[kAgrCuota1 + 1], QStringLiteral("0,00"));
    c[kAgrIngresos1] = QStringLiteral("abc");
    EXPECT_THROW(CalAgrarias(c, kAgrIngresos1), ErrorSistema);
}

TEST(RegularizacionAgraria, CuotaDevengadaUnoPorCientoYDerivada) {
    const struct {
        const char* ingresos;
        const char* soportada;
        const char* indice;
        const char* devengada;
        const char* uno;
        const char* derivada;
    } casos[] = {
        {"900", "10", "0,02000", "18", "0.18", "7.82"},
        {"900", "20", "0,02000", "18", "0.18", "-2.18"},
        {"17000", "0", "0,12", "2040", "20.40", "2019.60"},
        {"1234.56", "0", "0,12345", "152.41", "1.52", "150.89"},
        {"900", "10", "", "0", "0", "-10"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ingresos);
        const RegularizacionAgraria r = CalcularRegularizacionAgraria(
            EurosAgr(c.ingresos), EurosAgr(c.soportada), QString::fromLatin1(c.indice));
        EXPECT_EQ(r.devengada, EurosAgr(c.devengada));
        EXPECT_EQ(r.unoPorCiento, EurosAgr(c.uno));
        EXPECT_EQ(r.derivada, EurosAgr(c.derivada));
    }
}

} // namespace
