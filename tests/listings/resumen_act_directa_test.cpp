#include "resumenes_prueba.h"

#include "entries/acumulacion.h"
#include "forms/import/importar_130.h"
#include "listings/listado_act_directa.h"
#include "listings/resumenes_actividad.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/maquetacion.h"

namespace resumen_act_directa_prueba {

[[maybe_unused]] const auto* const kEspacioActDirecta =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

ColumnasResumen Columnas(std::initializer_list<const char*> textos) {
    ColumnasResumen c{};
    int i = 0;
    for (const char* t : textos)
        c[i++] = Euros(t);
    return c;
}

// The allowance for expenses hard to justify (art. 30.2.4.ª LIRPF: 5 % of the net yield, at most
// 2.000 euros a year), per quarter with the running sum and for the year on its own.
TEST(GastosDificilJustificacion, PorTrimestreYAnual) {
    struct Caso {
        const char* nombre;
        ColumnasResumen diferencias;
        const char* coeficiente;
        ColumnasResumen esperado;
    };
    const Caso casos[] = {
        // 5 % of 20.000 is 1.000: the sum reaches 2.000 in the second quarter, so the third
        // and fourth get none; the year's 5 % of 70.000 (3.500) is held at 2.000.
        {"limite anual", Columnas({"20.000", "20.000", "20.000", "10.000", "70.000"}), "5",
         Columnas({"1.000", "1.000", "0", "0", "2.000"})},
        // The quarter that passes the limit gets only what is left of it.
        {"resto del limite", Columnas({"30.000", "20.000", "0", "0", "50.000"}), "5",
         Columnas({"1.500", "500", "0", "0", "2.000"})},
        // A negative difference gets none and takes none of the limit.
        {"trimestre negativo", Columnas({"-4.000", "1.000", "0", "0", "-3.000"}), "5",
         Columnas({"0", "50", "0", "0", "0"})},
        // One quarter alone above the limit: 5 % of 50.000 is cut to 2.000.
        {"un trimestre", Columnas({"50.000", "0", "0", "0", "50.000"}), "5",
         Columnas({"2.000", "0", "0", "0", "2.000"})},
        // Rounded once to the cent from the exact share: 5 % of 333,33 is 16,6665, 16,67; 7,5 %
        // of 0,06 is 0,0045, 0,00.
        {"redondeo", Columnas({"333,33", "0,06", "0", "0", "333,39"}), "5",
         Columnas({"16,67", "0", "0", "0", "16,67"})},
        {"coeficiente no entero", Columnas({"0,06", "1.000", "0", "0", "1.000,06"}), "7,5",
         Columnas({"0", "75", "0", "0", "75"})},
        // No coefficient, no allowance.
        {"sin coeficiente", Columnas({"20.000", "0", "0", "0", "20.000"}), "0",
         Columnas({"0", "0", "0", "0", "0"})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(GastosDificilJustificacion(c.diferencias, Euros(c.coeficiente)), c.esperado);
    }
}

TEST(GastosDificilJustificacion, TextoDelCoeficiente) {
    EXPECT_EQ(TextoCoeficienteGastos(Euros("5")), QStringLiteral("5% Gastos dif. just."));
    EXPECT_EQ(TextoCoeficienteGastos(Euros("7,5")), QStringLiteral("7,5% Gastos dif. just."));
    EXPECT_EQ(TextoCoeficienteGastos(Importe()), QStringLiteral("0% Gastos dif. just."));
}

// The header names the method the figures apply: only "N" is the normal one.
TEST(TextoRegimen, SoloNEsNormal) {
    const std::pair<const char*, const char*> casos[] = {
        {"N", "Normal"}, {" n", "Normal"}, {"S", "Simplificada"}, {"", "Simplificada"}};
    for (const auto& [regimen, texto] : casos)
        EXPECT_EQ(TextoRegimen(QString::fromLatin1(regimen)), QString::fromLatin1(texto)) << regimen;
}

TEST(TrimestreDelMes, PorElMesSolo) {
    const struct {
        QDate fecha;
        int trimestre;
    } casos[] = {{QDate(2016, 1, 1), 1},  {QDate(2016, 3, 31), 1}, {QDate(2016, 4, 1), 2},
                 {QDate(2016, 9, 30), 3}, {QDate(2016, 10, 1), 4}, {QDate(2015, 2, 10), 1},
                 {QDate(2017, 12, 31), 4}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fecha.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(TrimestreDelMes(c.fecha), c.trimestre);
    }
}

class ActDirecta : public ResumenesPrueba {
protected:
    std::vector<FilaActDirecta> Filas() {
        DatosActDirecta datos = LeerDatosActDirecta(DbDatos, kCodigoLibro);
        const std::optional<ActividadResumen> a = LeerActividadResumen(DbDatos, kCodigoLibro, actividad);
        EXPECT_TRUE(a);
        if (a) {
            datos.coeficienteGastos = a->coeficienteGastos;
            datos.regimen = a->regimen;
        }
        return FilasActDirecta(LeerMovimientosActividad(DbDatos, kCodigoLibro, actividad), datos);
    }
};

// The hand-worked statement of resumenes_prueba.h, row by row: the blank rows where the statement
// leaves them, a negative quarter and year without allowance, the regime-R entries once at their
// total, withholdings from income only, the stored 130 with its zero quarter shown.
TEST_F(ActDirecta, EstadoTrabajadoAMano) {
    EntradasRenta();
    EXPECT_EQ(TextosFilas(Filas()).join(u'\n').toStdString(),
              QStringList({
                              "VENTAS|1.000,00||||1.000,00",
                              "SERVICIOS||1.210,00|||1.210,00",
                              "OTROS|||300,00|100,00|400,00",
                              "|||||",
                              "TOTAL INGRESOS|1.000,00|1.210,00|300,00|100,00|2.610,00",
                              "|||||",
                              "COMPRAS|531,00||||531,00",
                              "SUELDOS|||2.000,00||2.000,00",
                              "ALQUILER||605,00|||605,00",
                              "|||||",
                              "TOTAL GASTOS|531,00|605,00|2.000,00||3.136,00",
                              "|||||",
                              "DIFERENCIA|469,00|605,00|-1.700,00|100,00|-526,00",
                              "5% Gastos dif. just.|23,45|30,25||5,00|",
                              "|||||",
                              "RDTO. NETO PREVIO|445,55|574,75|-1.700,00|95,00|-526,00",
                              "PAGOS FRACCIONADOS|89,11|0,00|||89,11",
                              "RETENCIONES|150,00||||150,00",
                          })
                  .join(u'\n')
                  .toStdString());
}

// A stored 130 with a negative result paid nothing (the agency files it as a declaration "N",
// negativa; it lowers the later quarters' [15]): its quarter shows 0,00 and the year's sum
// leaves it out.
TEST_F(ActDirecta, UnPagoFraccionadoNegativoNoEsPago) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<const char*, double>> casillas; // quarter, box 15
        const char* fila;
    };
    const Caso casos[] = {
        {"negativo y luego positivo", {{"1", -500}, {"2", 500}},
         "PAGOS FRACCIONADOS|0,00|500,00|||500,00"},
        {"todos negativos", {{"1", -10}, {"4", -20}}, "PAGOS FRACCIONADOS|0,00|||0,00|"},
        {"positivos", {{"1", 10}, {"3", 20.5}}, "PAGOS FRACCIONADOS|10,00||20,50||30,50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones"));
        for (const auto& [trimestre, importe] : c.casillas)
            Casilla("130E", trimestre, 15, importe);
        const QStringList t = TextosFilas(Filas());
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.fila))) << t.join(u'\n').toStdString();
    }
}

// The allowance case through the entries: income of 20.000, 20.000, 20.000 and 10.000 at 5 %.
// Income only: "TOTAL GASTOS" stays, empty, two rows below "TOTAL INGRESOS"; the difference is the
// income. No stored 130 and no withholdings: neither row.
TEST_F(ActDirecta, SoloIngresosConLimiteDelCincoPorCiento) {
    for (const char* fecha : {"10-01-2016", "10-04-2016", "10-07-2016"})
        Asiento({.fecha = fecha, .concepto = 1, .total = "20.000", .lineas = {{"20.000", "0", "0"}}});
    Asiento({.fecha = "10-10-2016", .concepto = 1, .total = "10.000", .lineas = {{"10.000", "0", "0"}}});
    EXPECT_EQ(TextosFilas(Filas()).join(u'\n').toStdString(),
              QStringList({
                              "VENTAS|20.000,00|20.000,00|20.000,00|10.000,00|70.000,00",
                              "|||||",
                              "TOTAL INGRESOS|20.000,00|20.000,00|20.000,00|10.000,00|70.000,00",
                              "|||||",
                              "|||||",
                              "TOTAL GASTOS|||||",
                              "|||||",
                              "DIFERENCIA|20.000,00|20.000,00|20.000,00|10.000,00|70.000,00",
                              "5% Gastos dif. just.|1.000,00|1.000,00|||2.000,00",
                              "|||||",
                              "RDTO. NETO PREVIO|19.000,00|19.000,00|20.000,00|10.000,00|68.000,00",
                          })
                  .join(u'\n')
                  .toStdString());
}

// (mended) The listing counts what the activity's quarterly totals count, and its allowance is the
// simplified method's alone: the same book gives the same yield in the listing, on the card (the
// totals the accumulation stores) and in the 130 read from it.
//   normal method, coefficient 5, a sale of 10.000: no allowance, 10.000 everywhere;
//   simplified, a sale of 10.000 and a capital good of 3.000 (only its depreciation is an expense
//     of the year): 5 % of 10.000 = 500, a yield of 9.500;
//   normal, a sale of 10.000, a fund provision of 500 and an outlay of 800 (neither income nor
//     expense of the activity): income 10.000, yield 10.000.
TEST_F(ActDirecta, LaMismaCifraQueLaTarjetaYEl130) {
    const AsientoPrueba venta{.fecha = "10-02-2016", .concepto = 1, .total = "10.000",
                              .lineas = {{"10.000", "0", "0"}}};
    struct Caso {
        const char* nombre;
        const char* regimen;
        std::vector<AsientoPrueba> asientos;
        std::vector<const char*> filas;
        double neto;
    };
    const Caso casos[] = {
        {"normal", "N", {venta},
         {"TOTAL INGRESOS|10.000,00||||10.000,00", "TOTAL GASTOS|||||", "0% Gastos dif. just.|||||",
          "RDTO. NETO PREVIO|10.000,00|0,00|0,00|0,00|10.000,00"},
         10000},
        {"bien de inversion", "S",
         {venta, {.tipoIG = "G", .fecha = "20-02-2016", .concepto = 1, .total = "3.000",
                  .lineas = {{"3.000", "0", "0"}}, .clase = "I"}},
         {"TOTAL INGRESOS|10.000,00||||10.000,00", "TOTAL GASTOS|||||",
          "5% Gastos dif. just.|500,00||||500,00",
          "RDTO. NETO PREVIO|9.500,00|0,00|0,00|0,00|9.500,00"},
         9500},
        {"provision y suplido", "N",
         {venta,
          {.fecha = "12-02-2016", .concepto = 2, .total = "500", .lineas = {{"500", "0", "0"}},
           .clase = "P"},
          {.tipoIG = "G", .fecha = "14-02-2016", .concepto = 2, .total = "800",
           .lineas = {{"800", "0", "0"}}, .clase = "S"}},
         {"VENTAS|10.000,00||||10.000,00", "TOTAL INGRESOS|10.000,00||||10.000,00",
          "TOTAL GASTOS|||||", "RDTO. NETO PREVIO|10.000,00|0,00|0,00|0,00|10.000,00"},
         10000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        DbDatos.execute(QStringLiteral("UPDATE [Actividades Directas] SET Regimen = ? WHERE Contador = ?"),
                        {QString::fromLatin1(c.regimen), actividad});
        for (const AsientoPrueba& a : c.asientos)
            Asiento(a);
        const QStringList t = TextosFilas(Filas());
        for (const char* fila : c.filas)
            EXPECT_TRUE(t.contains(QString::fromUtf8(fila))) << fila << "\n" << t.join(u'\n').toStdString();

        PeticionAcumulacion p;
        p.codigo = kCodigoLibro;
        p.tipoActividad = QStringLiteral("D");
        p.numeroActividad = actividad;
        const TotalesActividad totales = AcumularMovimientos(DbDatos, p);
        EXPECT_EQ(totales.ingresos[0], Euros("10.000"));
        Recordset rs = DbDatos.openRecordset(
            QStringLiteral("SELECT DifereEmpreTrim1 FROM [Actividades Directas] WHERE Contador = ?"),
            QVariantList{actividad}, TipoRecordset::Snapshot);
        EXPECT_DOUBLE_EQ(rs.value(0).value<Importe>().aDouble(), c.neto);
        Entrada130 e;
        Importe netoAnterior;
        LeerActividades130(DbDatos, kCodigoLibro, e, netoAnterior);
        EXPECT_DOUBLE_EQ(Liquidar130(e).casillas[3].aDouble(), c.neto);
    }
}

// (mended) The activity's entries are those of the direct type with its counter: an entry of a
// module activity that shares the counter is not the direct activity's income.
TEST_F(ActDirecta, SoloLasEntradasDeLaActividadDirecta) {
    Asiento({.fecha = "10-01-2016", .concepto = 1, .total = "100", .lineas = {{"100", "0", "0"}}});
    DeModulos({.fecha = "10-01-2016", .concepto = 1, .total = "9.999", .lineas = {{"9.999", "0", "0"}}});
    const std::vector<FilaActDirecta> filas = Filas();
    ASSERT_FALSE(filas.empty());
    EXPECT_EQ(TextoFila(filas[0]), QStringLiteral("VENTAS|100,00||||100,00"));
}

// (mended) Concept 0 or above 15 goes to a row "OTROS" after its side's concepts, instead of
// stopping the listing.
TEST_F(ActDirecta, ConceptosFueraDeRangoEnOtros) {
    Asiento({.tipoIG = "G", .fecha = "10-01-2016", .concepto = 0, .total = "10",
             .lineas = {{"10", "0", "0"}}});
    Asiento({.tipoIG = "G", .fecha = "10-04-2016", .concepto = 99, .total = "20",
             .lineas = {{"20", "0", "0"}}});
    Asiento({.tipoIG = "G", .fecha = "10-04-2016", .concepto = 15, .total = "5",
             .lineas = {{"5", "0", "0"}}});
    const QStringList t = TextosFilas(Filas());
    ASSERT_GE(t.size(), 7);
    EXPECT_EQ(t[1], QStringLiteral("TOTAL INGRESOS|||||"));
    EXPECT_EQ(t[3], QStringLiteral("||5,00|||5,00")); // concept 15, named by no one
    EXPECT_EQ(t[4], QStringLiteral("OTROS|10,00|20,00|||30,00"));
    EXPECT_EQ(t[6], QStringLiteral("TOTAL GASTOS|10,00|25,00|||35,00"));
}

// (mended) Every concept in use on both sides: more rows than the 36 of the printed layout, all
// of them printed.
TEST_F(ActDirecta, MasDeTreintaYSeisFilas) {
    for (int c = 1; c <= 15; ++c) {
        Asiento({.fecha = "10-01-2016", .concepto = c, .total = "100", .lineas = {{"100", "0", "0"}}});
        Asiento({.tipoIG = "G", .fecha = "10-01-2016", .concepto = c, .total = "10",
                 .lineas = {{"10", "0", "0"}}});
    }
    Asiento({.fecha = "10-01-2016", .concepto = 0, .total = "1", .retencion = "1",
             .lineas = {{"1", "0", "0"}}});
    Casilla("130E", "1", 15, 10);
    const std::vector<FilaActDirecta> filas = Filas();
    ASSERT_EQ(filas.size(), 43u);
    EXPECT_EQ(TextoFila(filas[15]), QStringLiteral("OTROS|1,00||||1,00"));
    EXPECT_EQ(TextoFila(filas[35]), QStringLiteral("TOTAL GASTOS|150,00||||150,00"));
    EXPECT_EQ(TextoFila(filas[41]), QStringLiteral("PAGOS FRACCIONADOS|10,00||||10,00"));
    EXPECT_EQ(TextoFila(filas[42]), QStringLiteral("RETENCIONES|1,00||||1,00"));

    // The report lays every row out.
    CabeceraResumen cabecera{QStringLiteral("Rendimiento Actividad Directa"), QStringLiteral("12345678Z"),
                             QStringLiteral("Peña"), *LeerActividadResumen(DbDatos, kCodigoLibro, actividad)};
    Informes::FilasLista fuente(CamposActDirecta(), ValoresActDirecta(filas));
    const Informes::Maquetacion m = Informes::Maquetar(InformeActDirecta(cabecera), fuente);
    QStringList textos;
    for (int p = 0; p < m.paginas(); ++p)
        textos += m.textos(p);
    for (const char* t : {"VENTAS", "OTROS", "TOTAL GASTOS", "RDTO. NETO PREVIO", "RETENCIONES"})
        EXPECT_EQ(textos.count(QString::fromLatin1(t)), 1) << t;
}

} // namespace resumen_act_directa_prueba
