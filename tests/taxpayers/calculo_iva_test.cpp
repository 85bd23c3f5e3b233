#include "taxpayers/calculo_iva.h"

#include "platform/error_sistema.h"

#include <gtest/gtest.h>

namespace {

struct CampoIva {
    int n;
    const char* texto;
};

QStringList TarjetaIva(std::initializer_list<CampoIva> campos) {
    QStringList c(kCamposIva);
    for (const CampoIva& f : campos)
        c[f.n] = QString::fromUtf8(f.texto);
    return c;
}

Importe EurosIva(const char* texto) {
    return *Importe::desdeTexto(QString::fromLatin1(texto));
}

QString TextoIva(const char* texto) {
    return QString::fromUtf8(texto);
}

// An annual quota of 4.000,00 at 25 % a quarter gives a quarterly base of 1.000,00. A quarter's
// days are those of the 2016 calendar: 91, 91, 92 and 92 (1 January to 31 March 2016 is 91
// days, a leap year).
TEST(CalRdtoActAgr, CuotasTrimestralesDeLaActividadSimplificada) {
    const struct {
        const char* caso;
        std::initializer_list<CampoIva> campos;
        Impuesto impuesto;
        const char* q1;
        const char* q2;
        const char* q3;
        const char* q4;
    } casos[] = {
        {"días en blanco", {}, Impuesto::IVA, "1.000,00", "1.000,00", "1.000,00", "0,00"},
        {"días 0 y 90", {{27, "0"}, {28, "90"}}, Impuesto::IVA, "1.000,00", "989,01", "1.000,00",
         "0,00"},
        {"el primer trimestre entero tiene 91 días", {{27, "91"}}, Impuesto::IVA, "1.000,00",
         "1.000,00", "1.000,00", "0,00"},
        {"45 de 91 días", {{27, "45"}}, Impuesto::IVA, "494,51", "1.000,00", "1.000,00", "0,00"},
        {"99: solo loterías", {{27, "99"}, {19, "100"}}, Impuesto::IVA, "21,00", "1.000,00",
         "1.000,00", "0,00"},
        {"temporada de 100 días", {{11, "100"}, {27, "95"}}, Impuesto::IVA, "910,00", "910,00",
         "920,00", "0,00"},
        {"índice de temporada 1,5", {{10, "1,5"}}, Impuesto::IVA, "1.500,00", "1.500,00",
         "1.500,00", "0,00"},
        {"loterías del 2º trimestre", {{20, "100"}, {22, "100"}}, Impuesto::IVA, "1.000,00",
         "1.021,00", "1.000,00", "0,00"},
        {"loterías del IGIC al 7 %", {{20, "100"}}, Impuesto::IGIC, "1.000,00", "1.007,00",
         "1.000,00", "0,00"},
        {"cuarto: resto de la derivada", {{68, "4.000,00"}}, Impuesto::IVA, "1.000,00",
         "1.000,00", "1.000,00", "1.000,00"},
        {"cuarto con 46 días", {{68, "4.000,00"}, {30, "46"}}, Impuesto::IVA, "1.000,00",
         "1.000,00", "1.000,00", "500,00"},
        {"cuarto sin actividad", {{68, "4.000,00"}, {30, "99"}}, Impuesto::IVA, "1.000,00",
         "1.000,00", "1.000,00", "0,00"},
        {"derivada en blanco", {{68, ""}, {30, "46"}}, Impuesto::IVA, "1.000,00", "1.000,00",
         "1.000,00", "0,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QStringList t = TarjetaIva({{56, "4.000,00"}, {57, "25,00"}});
        for (const CampoIva& f : c.campos)
            t[f.n] = QString::fromUtf8(f.texto);
        CalRdtoActAgr(t, c.impuesto);
        EXPECT_EQ(t[31], TextoIva(c.q1));
        EXPECT_EQ(t[32], TextoIva(c.q2));
        EXPECT_EQ(t[33], TextoIva(c.q3));
        EXPECT_EQ(t[34], TextoIva(c.q4));
    }
}

TEST(CalRdtoAct, CuotaDeCadaModuloYCuotaDevengadaAnual) {
    // A café's VAT modules: 2 staff at 1.693,54, 50 m² at 7,09, 10 m² of oven at 30,47.
    QStringList t = TarjetaIva({{12, "2"}, {13, "50"}, {14, "10"}, {42, "1.693,54"}, {43, "7,09"},
                             {44, "30,47"}});
    for (int n = 12; n <= 14; ++n)
        CalRdtoAct(t, n, Impuesto::IVA);
    EXPECT_EQ(t[49], TextoIva("3.387,08"));
    EXPECT_EQ(t[50], TextoIva("354,50"));
    EXPECT_EQ(t[51], TextoIva("304,70"));
    EXPECT_EQ(t[56], TextoIva("4.046,28"));

    // Rows below the cent: the VAT card adds the rows as shown, the IGIC card their products.
    for (auto [impuesto, anual] : {std::pair{Impuesto::IVA, "0,00"}, {Impuesto::IGIC, "0,01"}}) {
        QStringList p = TarjetaIva({{12, "0,07"}, {13, "0,07"}, {14, "0,07"}, {42, "0,07"},
                                 {43, "0,07"}, {44, "0,07"}});
        for (int n = 12; n <= 14; ++n)
            CalRdtoAct(p, n, impuesto);
        EXPECT_EQ(p[49], TextoIva("0,00"));
        EXPECT_EQ(p[56], TextoIva(anual));
    }
}

TEST(CalRdtoAgrAgr, CuotaAgricolaDelTrimestreYCuartoComoResto) {
    const struct {
        const char* caso;
        Impuesto impuesto;
        const char* indice;
        const char* derivada;
        const char* cuota1;
        const char* devengada1; // field 83; "" where the card has none
        const char* q4;
    } casos[] = {
        {"IVA", Impuesto::IVA, "0,12000", "", "360,00", "1.200,00", "0,00"},
        {"IVA con derivada", Impuesto::IVA, "0,12", "2.000,00", "360,00", "1.200,00", "1.640,00"},
        // The index is the share of the income that accrues: none typed, none accrues
        // (10.000 × 0 = 0,00; × 30 % = 0,00), not the whole income (10.000 × 1 × 30 % = 3.000).
        {"índice en blanco no devenga", Impuesto::IVA, "", "", "0,00", "0,00", "0,00"},
        {"índice 0 no devenga", Impuesto::IVA, "0", "", "0,00", "0,00", "0,00"},
        {"IGIC índice en blanco no devenga", Impuesto::IGIC, "", "", "0,00", "", "0,00"},
        // 10.000 × 0,2675 = 2.675,00; × 30 % = 802,50.
        {"IVA índice del vino", Impuesto::IVA, "0,2675", "", "802,50", "2.675,00", "0,00"},
        {"IGIC", Impuesto::IGIC, "0,12", "", "360,00", "", "0,00"},
        // The IGIC index is held as money: 0,12345 is 0,1235.
        {"IGIC índice a cuatro decimales", Impuesto::IGIC, "0,12345", "", "370,50", "", "0,00"},
        {"IVA índice exacto", Impuesto::IVA, "0,12345", "", "370,35", "1.234,50", "0,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QStringList t = TarjetaIva({{9, c.indice}, {57, "30"}, {23, "10.000"}, {68, c.derivada}});
        CalRdtoAgrAgr(t, 23, c.impuesto);
        EXPECT_EQ(t[31], TextoIva(c.cuota1));
        EXPECT_EQ(t[83], TextoIva(c.devengada1));
        EXPECT_EQ(t[34], TextoIva(c.q4));
    }
    // The fourth quarter's own income never shows in the fourth quarter.
    QStringList t = TarjetaIva({{9, "0,12"}, {57, "30"}, {26, "10.000"}, {68, "1.000,00"},
                             {31, "100,00"}, {32, "100,00"}, {33, "100,00"}});
    CalRdtoAgrAgr(t, 26, Impuesto::IVA);
    EXPECT_EQ(t[34], TextoIva("700,00"));
}

TEST(PresentarEpigrafeIva, LaFilaLegalEnLaTarjeta) {
    FilaLegalIva fila;
    fila.descripcion = QStringLiteral("Cafeterías");
    fila.modulos[0] = QStringLiteral("Personal empleado");
    fila.precios[0] = EurosIva("1693.54");
    fila.porTrimestre = 6;
    fila.porMinimo = 20;
    fila.porAgraria = 0.12;
    fila.exceso = 1.5;

    QStringList e = TarjetaIva({{49, "5,00"}, {56, "9,00"}});
    PresentarEpigrafeIva(e, fila, true, QStringLiteral("E"), Impuesto::IVA);
    EXPECT_EQ(e[2], fila.descripcion);
    EXPECT_EQ(e[35], fila.modulos[0]);
    EXPECT_EQ(e[42], TextoIva("1.693,54"));
    EXPECT_EQ(e[43], TextoIva("0,00"));
    EXPECT_EQ(e[49], TextoIva("0,00"));
    EXPECT_EQ(e[56], TextoIva("0,00"));
    EXPECT_EQ(e[8], TextoIva("20,00"));
    EXPECT_EQ(e[9], TextoIva("0,00000"));
    EXPECT_EQ(e[57], TextoIva("6,00"));
    EXPECT_EQ(e[73], QString());

    for (auto [impuesto, exceso] : {std::pair{Impuesto::IVA, "1,500"}, {Impuesto::IGIC, ""}}) {
        QStringList a = TarjetaIva({});
        PresentarEpigrafeIva(a, fila, false, QStringLiteral("A"), impuesto);
        EXPECT_EQ(a[9], TextoIva("0,12000"));
        EXPECT_EQ(a[57], TextoIva("6,00"));
        EXPECT_EQ(a[73], TextoIva(exceso));
        EXPECT_EQ(a[35], QString()); // no modules for an agricultural activity
    }
}

TEST(CalRdtoIva, UnTextoQueNoEsNumeroSeInforma) {
    QStringList t = TarjetaIva({{56, "abc"}});
    EXPECT_THROW(CalRdtoActAgr(t, Impuesto::IVA), ErrorSistema);
}

// ---------------------------------------------------------------------------------------------

QStringList RegulaCampos(std::initializer_list<CampoIva> campos) {
    QStringList c(kCamposRegula);
    for (const CampoIva& f : campos)
        c[f.n] = QString::fromUtf8(f.texto);
    return c;
}

// Orden HAP/2430/2015, annex II, instruction 2.1: salaried staff under 19 or on an
// apprenticeship or training contract count 60 %; the spouse and children count 50 % when the
// holder counts whole and there is no more than one salaried person (taken as 1,00 unit).
TEST(CalculaHoras, UnidadesDePersonalYDeOtrosModulos) {
    const struct {
        const char* caso;
        std::initializer_list<CampoIva> campos;
        const char* personal;
        const char* conyuge;
        const char* otro1;
    } casos[] = {
        {"convenio de 2.000 cuenta 1.800", {{12, "2000"}, {3, "1800"}}, "1", "0", "0"},
        {"menores de 19 al 60 %", {{12, "1800"}, {1, "900"}}, "0.30", "0", "0"},
        {"cónyuge a la mitad sin asalariados", {{12, "1800"}, {3, "1800"}, {4, "900"}}, "1.25",
         "0.25", "0"},
        {"cónyuge a la mitad con una persona asalariada",
         {{12, "1800"}, {3, "1800"}, {4, "900"}, {0, "1800"}}, "2.25", "0.25", "0"},
        {"cónyuge entero con más de una persona asalariada",
         {{12, "1800"}, {3, "1800"}, {4, "900"}, {0, "1818"}}, "2.51", "0.50", "0"},
        {"aprendiz al 60 %", {{12, "1800"}, {2, "1800"}}, "0.60", "0", "0"},
        {"cónyuge a la mitad con aprendiz", {{12, "1800"}, {3, "1800"}, {4, "900"}, {2, "900"}},
         "1.55", "0.25", "0"},
        {"titular a media jornada", {{12, "1800"}, {3, "900"}, {4, "900"}}, "1", "0.50", "0"},
        {"convenio en blanco cuenta 1", {{3, "3"}}, "3", "0", "0"},
        {"horas negativas no cuentan", {{12, "1800"}, {0, "-900"}}, "0", "0", "0"},
        {"otro módulo: 2 durante 100 días", {{6, "2"}, {7, "100"}}, "0", "0", "0.54"},
        {"cortado, no redondeado", {{12, "1800"}, {0, "1799"}}, "0.99", "0", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const UnidadesHoras u = CalculaHoras(RegulaCampos(c.campos));
        EXPECT_EQ(u.personal, EurosIva(c.personal));
        EXPECT_EQ(u.conyuge, EurosIva(c.conyuge));
        EXPECT_EQ(u.otros[0], EurosIva(c.otro1));
    }
}

TEST(CalculaCuotas, LiquidacionAnualDelIvaYDelIgic) {
    DatosCuotas datos;
    datos.precios[0] = QStringLiteral("1.000,00");
    datos.porcentajeMinimo = QStringLiteral("10,00");
    const struct {
        const char* caso;
        Impuesto impuesto;
        const char* reembolso;
        const char* minimo;
        const char* minima;
        const char* derivada;
    } casos[] = {
        {"IVA", Impuesto::IVA, "", "10,00", "202.10", "1500.79"},
        {"IGIC", Impuesto::IGIC, "", "10,00", "202.10", "1500.79"},
        {"IVA con reembolso", Impuesto::IVA, "1.400,00", "10,00", "202.10", "1602.10"},
        {"IGIC con reembolso", Impuesto::IGIC, "1.400,00", "10,00", "202.10", "202.10"},
        {"mínimo 0 cuenta 1 %", Impuesto::IVA, "", "0", "20.21", "1500.79"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        datos.porcentajeMinimo = QString::fromLatin1(c.minimo);
        const CuotasRegula r = CalculaCuotas(
            RegulaCampos({{13, "2"}, {20, "21,00"}, {21, "500,00"}, {22, c.reembolso}}), datos,
            c.impuesto);
        ASSERT_TRUE(r.filas[0].has_value());
        EXPECT_EQ(*r.filas[0], EurosIva("2000"));
        EXPECT_FALSE(r.filas[1].has_value());
        EXPECT_EQ(r.devengada, EurosIva("2000"));
        EXPECT_EQ(r.unoPorCiento, EurosIva("20.21"));
        EXPECT_EQ(r.resultado, EurosIva("1500.79"));
        EXPECT_EQ(r.minima, EurosIva(c.minima));
        EXPECT_EQ(r.derivada, EurosIva(c.derivada));
    }
    // A season index scales the result and the minimum.
    datos.porcentajeMinimo = QStringLiteral("10,00");
    datos.indiceTemporada = QStringLiteral("0,50");
    const CuotasRegula r =
        CalculaCuotas(RegulaCampos({{13, "2"}, {20, "21,00"}, {21, "500,00"}}), datos, Impuesto::IVA);
    EXPECT_EQ(r.resultado, EurosIva("750.40")); // 1.500,79 / 2, half away from zero
    EXPECT_EQ(r.minima, EurosIva("101.05"));
}

TEST(CuotaLoteriasInicial, PorSemestresEnElIvaYAlTipoDeLaTarjetaEnElIgic) {
    const struct {
        const char* caso;
        std::initializer_list<CampoIva> ventas;
        Impuesto impuesto;
        const char* cuota;
    } casos[] = {
        {"100 cada trimestre, IVA", {{19, "100"}, {20, "100"}, {21, "100"}, {22, "100"}},
         Impuesto::IVA, "84"},
        {"100 cada trimestre, IGIC", {{19, "100"}, {20, "100"}, {21, "100"}, {22, "100"}},
         Impuesto::IGIC, "28"},
        // Each half-year is rounded on its own: 0,0063 + 0,0063, not 0,0126.
        {"semestres redondeados", {{19, "0,03"}, {21, "0,03"}}, Impuesto::IVA, "0.02"},
        {"en blanco", {}, Impuesto::IVA, "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(CuotaLoteriasInicial(TarjetaIva(c.ventas), c.impuesto), EurosIva(c.cuota));
    }
}

} // namespace
