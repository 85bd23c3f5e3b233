#include "forms/import/importar_130.h"
#include "forms/import/libro_pagos.h"

// The instalment 130 of 2016 by its rules, each with its article of the Reglamento del IRPF
// (RIRPF, Real Decreto 439/2007, text in force in 2016 after Real Decreto 1003/2014) and the boxes
// of the form of Orden HAP/258/2015. Box numbers are those of the program's form (page 1); the
// official box is given beside each: [01] to [12] keep theirs, [13] is 35, [14] 31, [15] 32,
// [16] 36, [17] 33, [18] 14 and [19] 15.

// Named apart: the test files of this folder share one unit.
namespace importar_130 {

[[maybe_unused]] const auto* const kEspacio =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

Importe E(const char* texto) {
    return *Importe::desdeTexto(QString::fromLatin1(texto));
}

// Rules 1 to 4. The yield of the year to date (art. 110.1 a), with the expenses hard to justify
// at the activity's 5 % of the positive net yield, at most 2.000 a year (art. 30.2.4.ª); 20 % of it, 8 % in Ceuta and Melilla, whose
// percentages "se reducirán en un 60 por ciento" (art. 110.2 as worded from 2015 on).
TEST(Reglas130, RendimientoConGastosDeDificilJustificacion) {
    const struct {
        const char *nombre, *ingresos, *gastos, *provision, *tanto;
        const char *gastosFinal, *neto, *pago, *provisionFinal;
    } casos[] = {
        // 80.000 - 20.000 = 60.000; 5 % is 3.000, capped at 2.000.
        {"60.000 topado en 2.000", "80000", "20000", "2000", "20", "22000", "58000", "11600", "0"},
        // The 1.000 left of the year: 30.000 gives 1.500, capped at 1.000.
        {"lo que queda del año", "40000", "10000", "1000", "20", "11000", "29000", "5800", "0"},
        // 6.000 gives 300 and leaves 1.700 of the year's allowance.
        {"dentro del límite", "10000", "4000", "2000", "20", "4300", "5700", "1140", "1700"},
        {"Ceuta al 8 %", "10000", "4000", "2000", "8", "4300", "5700", "456", "1700"},
        // 5 % of 1.234,56 is 61,728: rounded once, 61,73; 20 % of 1.172,83 is 234,566: 234,57.
        {"redondeo una vez", "1234.56", "0", "2000", "20", "61.73", "1172.83", "234.57", "1938.27"},
        // A loss takes no allowance and pays nothing.
        {"rendimiento negativo", "1000", "3000", "2000", "20", "3000", "-2000", "0", "2000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Importe provision = E(c.provision);
        const RendimientoDirecta r =
            CalcularRendimientoDirecta(E(c.ingresos), E(c.gastos), E("5"), provision, E(c.tanto));
        EXPECT_EQ(r.ingresos, E(c.ingresos));
        EXPECT_EQ(r.gastos, E(c.gastosFinal));
        EXPECT_EQ(r.neto, E(c.neto));
        EXPECT_EQ(r.pago, E(c.pago));
        EXPECT_EQ(provision, E(c.provisionFinal));
    }
    // The partner's share of an amount, rounded once, halves away from zero: 33,33 % of 1.000,01
    // is 333,303333; 50 % of 0,03 is 0,015.
    EXPECT_EQ(ParteDe(E("1000.01"), E("33.33")), E("333.30"));
    EXPECT_EQ(ParteDe(E("0.03"), E("50")), E("0.02"));
    EXPECT_EQ(ParteDe(E("-0.03"), E("50")), E("-0.02"));
}

// Rules 5 to 8: [05] the positive [07] of earlier quarters less their [16] (the form's
// definition of [05]; art. 110.1 a), second paragraph); [09] 2 % of the quarter's agricultural
// income (art. 110.1 c)) less its withholdings [10] (art. 110.3 b)); [12] = [07] + [11], never
// negative (the form's definition).
TEST(Reglas130, PagosAnterioresAgrariasYSuma) {
    EXPECT_EQ(PagosAnteriores130(E("500"), E("100")), E("400"));
    EXPECT_EQ(PagosAnteriores130(E("100"), E("300")), Importe());
    // 2 % of 15.000 is 300, less 100 withheld.
    EXPECT_EQ(CalcularPagoAgrario(E("15000"), E("100")).pago, E("300"));
    EXPECT_EQ(CalcularPagoAgrario(E("15000"), E("100")).retenciones, E("100"));
    // No instalment: the withholdings are not taken.
    EXPECT_EQ(CalcularPagoAgrario(Importe(), E("50")).retenciones, Importe());
    EXPECT_EQ(SumaPagosPrevios(E("-50"), E("20")), Importe());
    EXPECT_EQ(SumaPagosPrevios(E("100"), E("20")), E("120"));
}

// Rule 9: the minoration of art. 110.3 c) by the net yield of the activities of the year before.
TEST(Reglas130, MinoracionPorRendimientoAnterior) {
    const struct {
        const char *rendimiento, *minoracion;
    } casos[] = {
        {"0", "100"},        {"-500", "100"},     {"9000", "100"},     {"9000.01", "75"},
        {"10000", "75"},     {"10000.01", "50"},  {"11000", "50"},     {"11000.01", "25"},
        {"12000", "25"},     {"12000.01", "0"},   {"50000", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rendimiento);
        EXPECT_EQ(MinoracionRendimientoAnterior(E(c.rendimiento)), E(c.minoracion));
    }
}

// Rule 10: earlier negative results not yet compensated, at most [14] when it is positive.
TEST(Reglas130, CompensacionDeNegativos) {
    const struct {
        const char *pendiente, *diferencia, *compensado;
    } casos[] = {
        {"300", "400", "300"}, // -100, -100 and -100, then a [14] of 400
        {"300", "200", "200"}, // -300 and a [14] of 200: [17] is 0
        {"300", "-50", "0"},   // nothing to compensate against
        {"300", "0", "0"},
        {"0", "400", "0"},
        {"-20", "400", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pendiente) + " / " + c.diferencia);
        EXPECT_EQ(CompensacionNegativos(E(c.pendiente), E(c.diferencia)), E(c.compensado));
    }
}

// Rule 11: the habitual-residence deduction of art. 110.3 d) (transitional regime): 2 % of the
// net yield, at most 660,14 a quarter (1.º), or 2 % of the agricultural income within 660,14 in
// the year (3.º), when the year's gross income is foreseen under 33.007,20. "GE", a flag of
// stored data of earlier versions with no 2016 provision, keeps its 440 and 22.000.
TEST(Reglas130, DeduccionPorViviendaHabitual) {
    const struct {
        const char *nombre, *flag, *neto, *agrarios, *anteriores, *estimacion, *deduccion;
    } casos[] = {
        {"2 % de 34.000 topado", "Sí", "34000", "0", "0", "30000", "660.14"},
        {"2 % de 20.000", "Sí", "20000", "0", "0", "30000", "400"},
        {"estimación en el límite", "Sí", "20000", "0", "0", "33007.20", "400"},
        {"estimación de 33.007,21", "Sí", "20000", "0", "0", "33007.21", "0"},
        {"sin derecho", "No", "20000", "0", "0", "30000", "0"},
        {"vacío", "", "20000", "0", "0", "30000", "0"},
        {"rendimiento negativo", "Sí", "-100", "0", "0", "30000", "0"},
        {"GE", "GE", "34000", "0", "0", "20000", "440"},
        {"GE por encima de 22.000", "GE", "34000", "0", "0", "22000.01", "0"},
        {"agrarias", "Sí", "0", "10000", "0", "30000", "200"},
        {"agrarias: lo que queda del año", "Sí", "0", "10000", "600", "30000", "60.14"},
        {"agrarias: límite agotado", "Sí", "0", "10000", "660.14", "30000", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(DeduccionVivienda130(ViviendaDe(QString::fromUtf8(c.flag)), E(c.neto),
                                       E(c.agrarios), E(c.anteriores), E(c.estimacion)),
                  E(c.deduccion));
    }
}

// Art. 110.3 d): the year's gross income is foreseen from the first quarter, elevated to the
// year; an activity that starts later takes its first quarter with income.
TEST(Reglas130, EstimacionDesdeElPrimerTrimestreConIngresos) {
    const std::array<Importe, 4> desdeAbril{Importe(), E("5000"), E("9000"), E("12000")};
    EXPECT_EQ(EstimacionAnual(desdeAbril, 1), Importe());
    EXPECT_EQ(EstimacionAnual(desdeAbril, 2), E("20000"));
    // Not the second and third quarters re-projected (14.000 / 3 × 4 = 18.666,67).
    EXPECT_EQ(EstimacionAnual(desdeAbril, 3), E("20000"));
    EXPECT_EQ(EstimacionAnual(desdeAbril, 4), E("20000"));
}

// [14] to [17]: a minoration above [12] leaves [14] negative and the result carries it to the
// next quarters (instructions of [13] and [14], Orden HAP/258/2015; art. 110.3 c), last
// paragraph); [15] and [16] take only from a positive amount.
TEST(Reglas130, TotalDeLaLiquidacion) {
    const struct {
        const char *nombre, *suma12, *minoracion, *pendiente, *vivienda;
        const char *diferencia, *compensacion, *deduccion, *total;
    } casos[] = {
        {"minoración mayor que [12]", "50", "100", "0", "0", "-50", "0", "0", "-50"},
        {"compensa 300 de 400", "500", "100", "300", "0", "400", "300", "0", "100"},
        {"-300 contra 200", "200", "0", "300", "0", "200", "200", "0", "0"},
        {"vivienda entera", "1000", "0", "0", "660.14", "1000", "0", "660.14", "339.86"},
        {"vivienda hasta el resultado", "500", "0", "0", "660.14", "500", "0", "500", "0"},
        {"vivienda sin resultado", "0", "25", "0", "50", "-25", "0", "0", "-25"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Total130 t = TotalLiquidacion130(E(c.suma12), E(c.minoracion), E(c.pendiente),
                                               E(c.vivienda));
        EXPECT_EQ(t.diferencia, E(c.diferencia));
        EXPECT_EQ(t.compensacion, E(c.compensacion));
        EXPECT_EQ(t.vivienda, E(c.deduccion));
        EXPECT_EQ(t.total, E(c.total));
    }
}

// An activity in Ceuta beside one in Madrid: 20 % of Madrid's yield and 8 % of Ceuta's, the
// allowance of the year shared (arts. 110.1 a), 110.2 and 30.2.4.ª).
TEST(Reglas130, CeutaJuntoAMadrid) {
    Entrada130 e;
    e.trimestre = 1;
    SumasDirecta madrid, ceuta;
    madrid.ingresos[0] = E("30000");
    madrid.gastos[0] = E("10000");
    madrid.coeficiente = E("5");
    ceuta.ceutaMelilla = true;
    ceuta.ingresos[0] = E("50000");
    ceuta.gastos[0] = E("20000");
    ceuta.coeficiente = E("5");
    ceuta.retenciones[0] = E("150");
    e.actividades = {ceuta, madrid};
    e.rendimientoAnterior = E("20000");
    const Resultado130 r = Liquidar130(e);
    // Madrid: 20.000 takes 1.000 (5 %), leaving 1.000 of the 2.000; 19.000 at 20 % is 3.800.
    // Ceuta: 30.000 would take 1.500, capped at the 1.000 left; 29.000 at 8 % is 2.320.
    EXPECT_EQ(r.casillas[1], E("80000"));
    EXPECT_EQ(r.casillas[2], E("32000"));
    EXPECT_EQ(r.casillas[3], E("48000"));
    EXPECT_EQ(r.casillas[4], E("6120"));
    EXPECT_EQ(r.casillas[6], E("150"));
    EXPECT_EQ(r.casillas[7], E("5970"));
    EXPECT_EQ(r.casillas[35], Importe()); // 20.000 the year before: no minoration
    EXPECT_EQ(r.casillas[15], E("5970"));
}

// Section II with agricultural income in Ceuta or Melilla: 2 % of the rest's and 0,8 % of theirs
// (art. 110.1 c) and 2), less the quarter's withholdings.
TEST(Reglas130, AgrariasEnCeutaYMelilla) {
    struct Caso {
        const char *nombre, *general, *ceuta, *ingresos, *pago;
    } casos[] = {
        {"sólo en Ceuta", "0", "10000", "10000", "80"},
        {"Ceuta y Madrid", "5000", "10000", "15000", "180"},
        {"sólo en Madrid", "5000", "0", "5000", "100"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Entrada130 e;
        e.trimestre = 2;
        SumasDirecta general, ceuta;
        general.ingresosAgrarios[1] = E(c.general);
        general.retencionesAgrarias[1] = E("30");
        ceuta.ceutaMelilla = true;
        ceuta.ingresosAgrarios[1] = E(c.ceuta);
        e.actividades = {general};
        if (!E(c.ceuta).esCero()) e.actividades.push_back(ceuta);
        const Resultado130 r = Liquidar130(e);
        EXPECT_EQ(r.casillas[8], E(c.ingresos));
        EXPECT_EQ(r.casillas[9], E(c.pago));
        EXPECT_EQ(r.casillas[10], E("30"));
        EXPECT_EQ(r.casillas[11], E(c.pago) - E("30"));
    }
}

// Art. 110.3 d): a taxpayer with 8.000 in the first quarter foresees 32.000 for the year and keeps
// the deduction in the third quarter, though the quarters since would re-project the year at
// 37.333,33. Business and agricultural income together take none (art. 110.3 d), which gives it
// to one kind of activity).
TEST(Reglas130, ViviendaSegunElPrimerTrimestre) {
    Entrada130 e;
    e.trimestre = 3;
    e.pagoHipoteca = QStringLiteral("Sí");
    e.actividades.resize(1);
    e.actividades[0].ingresos = {E("8000"), E("10000"), E("10000"), Importe()};
    e.actividades[0].gastos = {E("2000"), E("2000"), E("2000"), Importe()};
    e.rendimientoAnterior = E("30000");
    Resultado130 r = Liquidar130(e);
    // [03] 22.000: [04] 4.400 and [16] 2 % = 440.
    EXPECT_EQ(r.casillas[3], E("22000"));
    EXPECT_EQ(r.casillas[36], E("440"));
    EXPECT_EQ(r.casillas[33], E("3960"));
    EXPECT_EQ(r.pagoHipoteca, QStringLiteral("Sí"));

    e.actividades[0].ingresosAgrarios[2] = E("1000");
    r = Liquidar130(e);
    EXPECT_EQ(r.pagoHipoteca, QStringLiteral("No"));
    EXPECT_EQ(r.casillas[36], Importe());
}

// Art. 110.3 d) 3.º: the agricultural deduction is limited to 660,14 in the year: after 500 in
// earlier quarters, 2 % of 20.000 (400) becomes 160,14.
TEST(Reglas130, ViviendaAgrariaTopadaEnElAnyo) {
    Entrada130 e;
    e.trimestre = 3;
    e.pagoHipoteca = QStringLiteral("Sí");
    e.actividades.resize(1);
    e.actividades[0].ingresosAgrarios = {E("5000"), E("5000"), E("20000"), Importe()};
    e.rendimientoAnterior = E("30000");
    e.anteriores.positivos[36] = E("500");
    const Resultado130 r = Liquidar130(e);
    EXPECT_EQ(r.casillas[8], E("20000"));
    EXPECT_EQ(r.casillas[9], E("400"));
    EXPECT_EQ(r.casillas[36], E("160.14"));
    EXPECT_EQ(r.casillas[33], E("239.86"));
}

// From the books: the taxpayer's direct activities read from the data file, the form imported,
// recalculated and signed.
class Libro130 : public LibroPagos {
protected:
    void Directa(const QList<std::pair<QString, QVariant>>& campos) {
        Fila(QStringLiteral("Actividades Directas"), campos);
    }
};

// The first quarter of a shop: income 10.000, expenses 4.000, 5 % hard to justify (300), 500
// withheld; 9.500 of yield the year before, of its module activity (art. 110.3 c) counts every
// activity): a minoration of 75.
TEST_F(Libro130, PrimerTrimestreDesdeLasActividades) {
    SinErrores sinErrores;
    Directa({{QStringLiteral("CodigoPostal"), QStringLiteral("42001")},
             {QStringLiteral("CoeficienteGastos"), Dinero(5)},
             {QStringLiteral("IngresoTrimestre1"), Dinero(10000)},
             {QStringLiteral("GastosTrimestre1"), Dinero(4000)},
             {QStringLiteral("RetencionTrimestre1"), Dinero(500)},
             {QStringLiteral("IngresoTrimestre2"), Dinero(99999)},
             {QStringLiteral("NetoAnterior"), Dinero(0)}});
    Fila(QStringLiteral("Modulos Empresariales"),
         {{QStringLiteral("Epigrafe"), QStringLiteral("6531")},
          {QStringLiteral("NetoAnterior"), Dinero(9500)}});
    ImportarPago(QStringLiteral("130"), 1);
    const std::pair<int, double> casillas[] = {
        {1, 10000}, {2, 4300}, {3, 5700}, {4, 1140}, {5, 0},   {6, 500},  {7, 640},
        {8, 0},     {9, 0},    {10, 0},   {11, 0},   {12, 640}, {35, 75}, {31, 565},
        {32, 0},    {36, 0},   {33, 565}, {14, 0},   {15, 565}, {13, 565}};
    for (const auto& [casilla, valor] : casillas)
        EXPECT_DOUBLE_EQ(Casilla(1, casilla), valor) << "casilla " << casilla;
    // The signing block.
    EXPECT_DOUBLE_EQ(Casilla(1, 27), 12);
    EXPECT_EQ(Texto(1, 28), QStringLiteral("ABRIL"));
    EXPECT_EQ(Texto(1, 26), QStringLiteral("SORIA"));
    EXPECT_EQ(impreso.ActividadCeutaMelilla, 0);
    EXPECT_TRUE(avisos.textos().isEmpty()) << avisos.textos().join(u'\n').toStdString();
}

// The hard-to-justify allowance is the simplified method's alone (art. 30.2.4.ª LIRPF): a card
// in the normal method with a coefficient left from before gets none; one without a method
// stated is simplified, as a new card. An agricultural activity's card, which pays on its income,
// lends its coefficient to no business yield.
TEST_F(Libro130, DificilJustificacionSoloEnLaSimplificada) {
    SinErrores sinErrores;
    const struct {
        const char* regimen;
        double gastos;
        const char* agraria; // the method of an agricultural card at 5 % beside it; none: nullptr
    } casos[] = {{"N", 4000, nullptr}, {"S", 4300, nullptr}, {"", 4300, nullptr}, {"N", 4000, "S"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regimen);
        DbDatos.execute(QStringLiteral("DELETE FROM [Actividades Directas]"));
        if (c.agraria)
            Directa({{QStringLiteral("TipoActividad"), QStringLiteral("A")},
                     {QStringLiteral("Regimen"), QString::fromLatin1(c.agraria)},
                     {QStringLiteral("CoeficienteGastos"), Dinero(5)}});
        Directa({{QStringLiteral("Regimen"), QString::fromLatin1(c.regimen)},
                 {QStringLiteral("CoeficienteGastos"), Dinero(5)},
                 {QStringLiteral("IngresoTrimestre1"), Dinero(10000)},
                 {QStringLiteral("GastosTrimestre1"), Dinero(4000)},
                 {QStringLiteral("NetoAnterior"), Dinero(20000)}});
        ImportarPago(QStringLiteral("130"), 1);
        EXPECT_DOUBLE_EQ(Casilla(1, 2), c.gastos);
        EXPECT_DOUBLE_EQ(Casilla(1, 3), 10000 - c.gastos);
        EXPECT_DOUBLE_EQ(Casilla(1, 4), (10000 - c.gastos) * 0.2);
    }
}

// An activity in Ceuta (postal code 51) beside one in Madrid: the import marks the form, and the
// recalculation keeps the reduced instalment in [04] instead of 20 % of [03].
TEST_F(Libro130, CeutaJuntoAMadridSeMantieneTrasRecalcular) {
    SinErrores sinErrores;
    Directa({{QStringLiteral("CodigoPostal"), QStringLiteral("28001")},
             {QStringLiteral("CoeficienteGastos"), Dinero(5)},
             {QStringLiteral("IngresoTrimestre1"), Dinero(30000)},
             {QStringLiteral("GastosTrimestre1"), Dinero(10000)},
             {QStringLiteral("NetoAnterior"), Dinero(15000)}});
    Directa({{QStringLiteral("CodigoPostal"), QStringLiteral("51001")},
             {QStringLiteral("CoeficienteGastos"), Dinero(5)},
             {QStringLiteral("IngresoTrimestre1"), Dinero(50000)},
             {QStringLiteral("GastosTrimestre1"), Dinero(20000)},
             {QStringLiteral("NetoAnterior"), Dinero(5000)}});
    ImportarPago(QStringLiteral("130"), 1);
    EXPECT_EQ(impreso.ActividadCeutaMelilla, 1);
    EXPECT_DOUBLE_EQ(Casilla(1, 3), 48000);
    EXPECT_DOUBLE_EQ(Casilla(1, 4), 6120); // not 9.600
    EXPECT_DOUBLE_EQ(Casilla(1, 7), 6120);
    EXPECT_DOUBLE_EQ(Casilla(1, 35), 0); // 20.000 of both activities the year before
    EXPECT_DOUBLE_EQ(Casilla(1, 15), 6120);
}

// Every activity in Ceuta: the other group's sums are empty and count as 0.
TEST_F(Libro130, TodasEnCeuta) {
    SinErrores sinErrores;
    Directa({{QStringLiteral("CodigoPostal"), QStringLiteral("52002")},
             {QStringLiteral("IngresoTrimestre1"), Dinero(10000)},
             {QStringLiteral("GastosTrimestre1"), Dinero(2000)},
             {QStringLiteral("NetoAnterior"), Dinero(20000)}});
    ImportarPago(QStringLiteral("130"), 1);
    EXPECT_DOUBLE_EQ(Casilla(1, 3), 8000);
    EXPECT_DOUBLE_EQ(Casilla(1, 4), 640);
    EXPECT_DOUBLE_EQ(Casilla(1, 15), 640);
}

// Two activities, one of them in Ceuta or in Madrid, through the import. Each activity's yield
// takes its own 5 % (art. 30.2.4.ª of the Ley del IRPF, 30.2.ª of its Reglamento), so that where
// an activity is changes the rate and never [03]. [04] is 20 % of a positive [03] (art. 110.1 a)
// of the Reglamento) and 8 % of the part of it earned in Ceuta and Melilla (art. 110.2): that
// part is the Ceuta activity's yield as far as the whole [03] reaches, so that a loss of either
// activity lowers the other's; never positive on a loss, never above 20 % of [03].
TEST_F(Libro130, CeutaYMelillaAlTipoReducidoSinCambiarElRendimiento) {
    SinErrores sinErrores;
    const struct {
        const char *nombre, *postal;
        double ingresoA, gastoA; // the activity whose postal code changes
        double ingresoB, gastoB; // one in Soria
        double c1, c2, c3, c4;
    } casos[] = {
        // A sale of 10.000 and a purchase of 10.000: 10.000 - 5 % = 9.500 and -10.000.
        {"venta en Ceuta, compra en Soria", "51001", 10000, 0, 0, 10000, 10000, 10500, -500, 0},
        {"venta en Madrid, compra en Soria", "28001", 10000, 0, 0, 10000, 10000, 10500, -500, 0},
        // 9.500 in Ceuta less 4.000 lost in Soria: 5.500, all of it earned in Ceuta, at 8 %.
        {"pérdida fuera", "51001", 10000, 0, 0, 4000, 10000, 4500, 5500, 5500 * 0.08},
        {"pérdida fuera, en Madrid", "28001", 10000, 0, 0, 4000, 10000, 4500, 5500, 5500 * 0.20},
        // 9.500 in Soria less 4.000 lost in Melilla: 5.500, none of it earned there, at 20 %.
        {"pérdida en Melilla", "52001", 0, 4000, 10000, 0, 10000, 4500, 5500, 5500 * 0.20},
        // Both positive: 8.000 - 400 = 7.600 at 8 % and 4.000 - 200 = 3.800 at 20 %.
        {"las dos con rendimiento", "51001", 10000, 2000, 5000, 1000, 15000, 3600, 11400,
         7600 * 0.08 + 3800 * 0.20},
        {"las dos con rendimiento, en Madrid", "28001", 10000, 2000, 5000, 1000, 15000, 3600,
         11400, 11400 * 0.20},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM [Actividades Directas]"));
        for (const auto& [postal, ingreso, gasto] :
             {std::tuple{c.postal, c.ingresoA, c.gastoA}, std::tuple{"42001", c.ingresoB, c.gastoB}})
            Directa({{QStringLiteral("CodigoPostal"), QString::fromLatin1(postal)},
                     {QStringLiteral("CoeficienteGastos"), Dinero(5)},
                     {QStringLiteral("IngresoTrimestre1"), Dinero(ingreso)},
                     {QStringLiteral("GastosTrimestre1"), Dinero(gasto)},
                     {QStringLiteral("NetoAnterior"), Dinero(10000)}});
        ImportarPago(QStringLiteral("130"), 1);
        EXPECT_DOUBLE_EQ(Casilla(1, 1), c.c1);
        EXPECT_DOUBLE_EQ(Casilla(1, 2), c.c2);
        EXPECT_DOUBLE_EQ(Casilla(1, 3), c.c3);
        EXPECT_DOUBLE_EQ(Casilla(1, 4), c.c4);
        EXPECT_DOUBLE_EQ(Casilla(1, 7), c.c4);
    }
}

// [04] one product rounded once, never above 20 % of [03]: 0,06 of yield all of it in Ceuta is
// 0,0048 (0,00); 1,01 of which 0,51 in Ceuta is 0,2020 - 0,0612 = 0,1408 (0,14); a Ceuta part
// above [03] is [03].
TEST(Reglas130, PagoConParteReducida) {
    const struct {
        const char *neto, *ceuta, *pago;
    } casos[] = {{"0.06", "0.06", "0"},         {"1.01", "0.51", "0.14"},
                 {"5500", "9500", "440"},       {"5500", "-4000", "1100"},
                 {"-500", "9500", "0"},         {"0", "100", "0"},
                 {"11400", "7600", "1368"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.neto) + " / " + c.ceuta);
        EXPECT_EQ(PagoRendimiento130(E(c.neto), E(c.ceuta)), E(c.pago));
    }
}

// Four quarters imported and saved in order. Nothing earned until the fourth: each of the first
// three is only the minoration (100, with 8.000 the year before), a result of -100; the fourth,
// 2.500 of yield, pays 500, less 100, less the 300 not yet compensated: 100.
TEST_F(Libro130, CuatroTrimestresEnOrdenSinPerderNegativos) {
    SinErrores sinErrores;
    Directa({{QStringLiteral("CodigoPostal"), QStringLiteral("42001")},
             {QStringLiteral("IngresoTrimestre4"), Dinero(2500)},
             {QStringLiteral("NetoAnterior"), Dinero(8000)}});
    const struct {
        int trimestre;
        double c12, c13, c14, c15, c17, c19;
    } esperados[] = {
        {1, 0, 100, -100, 0, -100, -100},
        {2, 0, 100, -100, 0, -100, -100},
        {3, 0, 100, -100, 0, -100, -100},
        {4, 500, 100, 400, 300, 100, 100},
    };
    for (const auto& q : esperados) {
        SCOPED_TRACE(q.trimestre);
        ImportarPago(QStringLiteral("130"), q.trimestre);
        EXPECT_DOUBLE_EQ(Casilla(1, 12), q.c12);
        EXPECT_DOUBLE_EQ(Casilla(1, 35), q.c13);
        EXPECT_DOUBLE_EQ(Casilla(1, 31), q.c14);
        EXPECT_DOUBLE_EQ(Casilla(1, 32), q.c15);
        EXPECT_DOUBLE_EQ(Casilla(1, 33), q.c17);
        EXPECT_DOUBLE_EQ(Casilla(1, 15), q.c19);
        Guardar();
    }
}

// [05] is the positive [07] of the stored earlier quarters of this model exactly: a stored form
// of another model beginning "130" is not read.
TEST_F(Libro130, PagosAnterioresDelModeloAlmacenado) {
    SinErrores sinErrores;
    Directa({{QStringLiteral("IngresoTrimestre1"), Dinero(5000)},
             {QStringLiteral("IngresoTrimestre2"), Dinero(5000)},
             {QStringLiteral("NetoAnterior"), Dinero(20000)}});
    Almacenado(DbDatos, QStringLiteral("130E"), QStringLiteral("1"), 1, 7, 1000);
    Almacenado(DbDatos, QStringLiteral("130X"), QStringLiteral("1"), 1, 7, 5000);
    Almacenado(DbDatos, QStringLiteral("130E"), QStringLiteral("3"), 1, 7, 7000);
    ImportarPago(QStringLiteral("130"), 2);
    EXPECT_DOUBLE_EQ(Casilla(1, 4), 2000);
    EXPECT_DOUBLE_EQ(Casilla(1, 5), 1000);
    EXPECT_DOUBLE_EQ(Casilla(1, 7), 1000);
}

// With no yield of the year before the minoration is 100, after the notice, letter for letter.
TEST_F(Libro130, AvisoSinRendimientoAnterior) {
    SinErrores sinErrores;
    Directa({{QStringLiteral("IngresoTrimestre1"), Dinero(1000)}});
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("No ha informado el rdto. neto de la actividad del ejercicio "
                                   "anterior en la pantalla de datos de la actividad directa.\n\n"
                                   "El programa aplicara la minoración del art. 110.3 c) del "
                                   "reglamento.   "),
                    {.titulo = QStringLiteral("Importación"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
    ImportarPago(QStringLiteral("130"), 1);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(Casilla(1, 35), 100);
    EXPECT_DOUBLE_EQ(Casilla(1, 15), 100); // 200 - 100
}

// A partner's form: half of everything, the allowance 5 % of his half of the yield within his
// own 2.000 (the limit applies to each member of an entity, as the 184 attributes it: 5 % of
// 30.000 is 1.500, not cut to 1.000); the bank account of the partner. Without a share the import stops with a message and writes nothing.
TEST_F(Libro130, FormularioDeSocio) {
    SinErrores sinErrores;
    Directa({{QStringLiteral("CoeficienteGastos"), Dinero(5)},
             {QStringLiteral("IngresoTrimestre1"), Dinero(80000)},
             {QStringLiteral("GastosTrimestre1"), Dinero(20000)},
             {QStringLiteral("NetoAnterior"), Dinero(20000)}});
    socioRegistro.poner(QStringLiteral("BancoIBAN"), QStringLiteral("ES00"));
    ImportarPago(QStringLiteral("130"), 1, {.prefijo = "S", .participacion = 50});
    EXPECT_DOUBLE_EQ(Casilla(1, 1), 40000);
    EXPECT_DOUBLE_EQ(Casilla(1, 2), 10000 + 1500);
    EXPECT_DOUBLE_EQ(Casilla(1, 3), 40000 - 11500);
    EXPECT_DOUBLE_EQ(Casilla(1, 4), 28500 * 0.20);
    EXPECT_TRUE(Texto(1, 23).startsWith(QStringLiteral("ES00")));

    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("El socio no tiene porcentaje de participación en la entidad. "
                                   "Indíquelo en los datos del socio y vuelva a importar."),
                    {.titulo = QStringLiteral("Importación"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion});
    ImportarPago(QStringLiteral("130"), 1, {.prefijo = "S", .participacion = 0});
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(Casilla(1, 1), 0);
    EXPECT_DOUBLE_EQ(Casilla(1, 27), 0); // no signing block either
}

// Habitual residence from the books: the flag "Sí" gives 2 % of [03] (here 34.000: 680, cut to
// 660,14), and the caller's flag becomes "No" with agricultural income beside the business.
TEST_F(Libro130, ViviendaDesdeLosLibros) {
    SinErrores sinErrores;
    Directa({{QStringLiteral("IngresoTrimestre1"), Dinero(8000)},
             {QStringLiteral("IngresoTrimestre2"), Dinero(30000)},
             {QStringLiteral("GastosTrimestre2"), Dinero(4000)},
             {QStringLiteral("NetoAnterior"), Dinero(20000)}});
    ImportarPago(QStringLiteral("130"), 2, {.pagoHipoteca = "Sí"});
    EXPECT_DOUBLE_EQ(Casilla(1, 3), 34000);
    EXPECT_DOUBLE_EQ(Casilla(1, 36), 660.14);
    EXPECT_DOUBLE_EQ(Casilla(1, 33), 6139.86);
    EXPECT_EQ(pagoHipoteca, QStringLiteral("Sí"));

    DbDatos.execute(QStringLiteral("UPDATE [Actividades Directas] SET AgrariasIngresoTrimestre2 = "
                                   "? WHERE Codigo = ?"),
                    {Dinero(1000), kCodigo303});
    ImportarPago(QStringLiteral("130"), 2, {.pagoHipoteca = "Sí"});
    EXPECT_DOUBLE_EQ(Casilla(1, 36), 0);
    EXPECT_EQ(pagoHipoteca, QStringLiteral("No"));
}

} // namespace importar_130
