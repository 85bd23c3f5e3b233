#include "resumenes_prueba.h"

#include "listings/listado_resumen_iva.h"
#include "listings/resumenes_actividad.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/maquetacion.h"

namespace resumen_iva_prueba {

[[maybe_unused]] const auto* const kEspacioResumenIva =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// The row of a rate in the blocks: 4, 7, 16, 8, 18, 10, 21 %, then the other rates.
int Fila(int tanto) {
    const auto tipos = TiposResumenIva();
    for (size_t k = 0; k < tipos.size(); ++k)
        if (tipos[k].tanto == Importe::desdeEntero(tanto)) return int(k);
    return kFilaOtrosTipos;
}

// Every cell of a block that holds something, as "D21 base/quota", "R0,5 quota".
QStringList Celdas(const BloqueResumenIva& b) {
    QStringList c;
    const auto tipos = TiposResumenIva();
    const auto nombre = [&](int k) {
        const char* const filas[] = {"otros", "intracom", "ISP", "modif"};
        return k >= kFilaOtrosTipos ? QString::fromLatin1(filas[k - kFilaOtrosTipos])
                                    : tipos[k].tanto.texto();
    };
    for (int k = 0; k < kFilasResumenIva; ++k) {
        if (b.devengado[k] != BaseCuota{})
            c << QStringLiteral("D%1 %2/%3").arg(nombre(k), ImporteConMiles(b.devengado[k].base),
                                                 ImporteConMiles(b.devengado[k].cuota));
        if (b.deducible[k] != BaseCuota{})
            c << QStringLiteral("S%1 %2/%3").arg(nombre(k), ImporteConMiles(b.deducible[k].base),
                                                 ImporteConMiles(b.deducible[k].cuota));
    }
    const char* const ranuras[] = {"0,5", "1,4", "5,2", "otros", "modif"};
    for (int s = 0; s < 5; ++s)
        if (!b.recargo[s].esCero())
            c << QStringLiteral("R%1 %2").arg(QString::fromLatin1(ranuras[s]),
                                              ImporteConMiles(b.recargo[s]));
    return c;
}

class ResumenIvaPrueba : public ResumenesPrueba {
protected:
    ResumenIva Resumen() {
        return CalcularResumenIva(LeerMovimientosActividad(DbDatos, kCodigoLibro, actividad));
    }
};

// The hand-worked summary of resumenes_prueba.h, block by block: every cell that holds something,
// and nothing else.
TEST_F(ResumenIvaPrueba, TrabajadoAMano) {
    EntradasIva();
    const ResumenIva r = Resumen();
    struct Caso {
        const char* bloque;
        const BloqueResumenIva& b;
        QStringList celdas;
    };
    const Caso casos[] = {
        // 21 % issued and received; 4 % with its 0,5 % surcharge beside the 4 % row.
        {"1T", r.trimestres[0], {"D4 200,00/8,00", "D21 1.000,00/210,00", "S21 400,00/84,00", "R0,5 1,00"}},
        // 21 % with 5,2 % beside the 16 % row; the "No" line left out, its surcharge too; the
        // cash entry of March collected in May.
        {"2T", r.trimestres[1], {"D10 50,00/5,00", "D21 1.100,00/231,00", "R5,2 5,20"}},
        // 12 %, none of the seven, in "Otros tipos" on both sides; its surcharge at 1,4 % in the
        // row of 1,4 %, as the VAT return takes it.
        {"3T", r.trimestres[2], {"Dotros 100,00/12,00", "Sotros 100,00/12,00", "R1,4 1,40"}},
        // (mended) An entry of November 2015 is none of the year's: no return of 2016 counts
        // it, nor the summary (it was in the fourth quarter).
        {"4T", r.trimestres[3], {}},
        {"año", r.anual,
         {"D4 200,00/8,00", "D10 50,00/5,00", "D21 2.100,00/441,00", "S21 400,00/84,00",
          "Dotros 100,00/12,00", "Sotros 100,00/12,00", "R0,5 1,00", "R1,4 1,40", "R5,2 5,20"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bloque);
        EXPECT_EQ(Celdas(c.b).join(u'\n').toStdString(), c.celdas.join(u'\n').toStdString());
    }
}

// (mended) A rate that is none of the seven is kept in "Otros tipos", base and quota, where the
// summary dropped them; the surcharge goes by its own rate, as the VAT return's rows take it: 1,4 %
// beside the 7 % row, 4 % (no row of the return's) beside "Otros tipos".
TEST_F(ResumenIvaPrueba, TipoDesconocidoEnOtrosTipos) {
    Asiento({.fecha = "05-08-2016", .total = "113,40",
             .lineas = {{"100", "12", "12", "Sí", "1,4", "1,40"}}});
    Asiento({.fecha = "06-08-2016", .total = "120",
             .lineas = {{"100", "16", "16", "Sí", "4", "4"}}});
    const ResumenIva r = Resumen();
    EXPECT_EQ(r.anual.devengado[kFilaOtrosTipos], (BaseCuota{Euros("100"), Euros("12")}));
    EXPECT_EQ(r.anual.devengado[Fila(16)], (BaseCuota{Euros("100"), Euros("16")}));
    EXPECT_EQ(r.anual.recargo[1], Euros("1,40"));
    EXPECT_EQ(r.anual.recargo[3], Euros("4"));
    EXPECT_TRUE(r.anual.recargo[0].esCero());
    EXPECT_TRUE(r.anual.recargo[2].esCero());
    EXPECT_EQ(Fila(12), kFilaOtrosTipos);
}

// (mended) Under the cash criterion the VAT counts in the quarter of its collection, as the VAT
// return counts it: the invoice of March collected in May is in the second quarter, not the first;
// one never collected, or collected the next year, counts nowhere.
TEST_F(ResumenIvaPrueba, CriterioDeCajaPorElCobro) {
    Asiento({.fecha = "20-03-2016", .total = "1.210", .lineas = {{"1.000", "21", "210"}},
             .criterioCaja = "Z", .fechaCobro = "15-05-2016", .importeCobro = "1.210",
             .medioCobro = "C"});
    Asiento({.fecha = "25-03-2016", .total = "605", .lineas = {{"500", "21", "105"}},
             .criterioCaja = "Z"});
    // Collected in February 2017: next year's, not this year's first quarter.
    Asiento({.fecha = "26-03-2016", .total = "121", .lineas = {{"100", "21", "21"}},
             .criterioCaja = "Z", .fechaCobro = "15-02-2017", .importeCobro = "121",
             .medioCobro = "C"});
    const ResumenIva r = Resumen();
    EXPECT_EQ(r.trimestres[0].devengado[Fila(21)], BaseCuota{});
    EXPECT_EQ(r.trimestres[1].devengado[Fila(21)], (BaseCuota{Euros("1.000"), Euros("210")}));
    EXPECT_EQ(r.anual.devengado[Fila(21)], (BaseCuota{Euros("1.000"), Euros("210")}));
}

// The year's rows of the listing that hold an amount, as "DevBase|DevTipo|DevCuota|Rg|DevRecargo|
// DedBase|DedTipo|DedCuota".
QStringList FilasDelAnyo(const ResumenIva& r) {
    QStringList filas;
    for (const QVariantList& v : ValoresResumenIva(r)) {
        if (v[0].toInt() != 5) continue;
        QStringList t;
        bool algo = false;
        for (int c = 1; c < v.size(); ++c) {
            const QString x = Informes::TextoDeValor(v[c], QString());
            if (v[c].metaType() == QMetaType::fromType<Importe>() && !v[c].value<Importe>().esCero())
                algo = true;
            t << x;
        }
        if (algo) filas << t.join(u'|');
    }
    return filas;
}

// (mended) Each line counts as the VAT return counts it, no more and no less: the summary took
// every line not marked "No" of every regime, by its rate. An undated entry counts in the fourth
// quarter, as the returns take it in December.
TEST_F(ResumenIvaPrueba, CadaLineaComoEnLaDeclaracion) {
    const LineaPrueba l21{"100", "21", "21"};
    struct Caso {
        const char* nombre;
        AsientoPrueba asiento;
        QStringList filas; // the year's rows that hold an amount
    };
    const Caso casos[] = {
        {"recargo de equivalencia: no liquida IVA", {.total = "121", .lineas = {l21}, .regimen = "R"}, {}},
        {"exento: no liquida IVA", {.tipoIG = "G", .total = "121", .lineas = {l21}, .regimen = "E"}, {}},
        {"línea exenta Ex", {.total = "100", .lineas = {{"100", "0", "0", "Ex"}}}, {}},
        {"línea sin marca", {.total = "121", .lineas = {{"100", "21", "21", ""}}}, {}},
        {"régimen simplificado: sus propias casillas",
         {.total = "121", .lineas = {l21}, .regimen = "S", .clase = "B"}, {}},
        {"gasto de personal: nada que deducir", {.tipoIG = "G", .total = "121", .lineas = {l21}, .clase = "E"}, {}},
        {"no sujeta (X)", {.total = "121", .lineas = {l21}, .clase = "X"}, {}},
        // An exempt delivery, an export and an import charge nothing, whatever their lines say; a
        // credit note on a class that deducts nothing rectifies nothing.
        {"entrega intracomunitaria marcada", {.total = "121", .lineas = {l21}, .clase = "H"}, {}},
        {"exportación marcada", {.total = "121", .lineas = {l21}, .clase = "K"}, {}},
        {"ingreso de importación", {.total = "121", .lineas = {l21}, .clase = "D"}, {}},
        {"abono de una entrega intracomunitaria",
         {.total = "-121", .lineas = {{"-100", "21", "-21"}}, .clase = "H"}, {}},
        {"abono recibido no sujeto (X)",
         {.tipoIG = "G", .total = "-121", .lineas = {{"-100", "21", "-21"}}, .clase = "X"}, {}},
        {"sin fecha", {.fecha = nullptr, .total = "121", .lineas = {l21}},
         {"100,00|21|21,00|||0,00|21|0,00"}},
        {"adquisición intracomunitaria: devengada y deducida en su fila",
         {.tipoIG = "G", .total = "100", .lineas = {l21}, .clase = "B"},
         {"0,00|Intracom.|0,00|||100,00|Intracom.|21,00"}},
        {"su contraprestación",
         {.total = "100", .lineas = {l21}, .clase = "C"},
         {"100,00|Intracom.|21,00|||0,00|Intracom.|0,00"}},
        {"inversión del sujeto pasivo", {.total = "100", .lineas = {l21}, .clase = "I"},
         {"100,00|Inv. S. P.|21,00|||0,00|Inv. S. P.|0,00"}},
        {"abono con recargo: modificación",
         {.total = "-126,20", .lineas = {{"-100", "21", "-21", "Sí", "5,2", "-5,20"}}},
         {"-100,00|Modificac.|-21,00||-5,20|0,00|Modificac.|0,00"}},
        {"abono recibido: rectificación de deducciones",
         {.tipoIG = "G", .total = "-121", .lineas = {{"-100", "21", "-21"}}},
         {"0,00|Modificac.|0,00||0,00|-100,00|Modificac.|-21,00"}},
        // A quota with no base counts by its rate, as the return counts it; the tobacco's
        // surcharge, a rate the summary has no slot for, with the other rates (the return gives
        // it a row of its own).
        {"cuota sin base, por su tipo", {.total = "21", .lineas = {{"0", "21", "21"}}},
         {"0,00|21|21,00|||0,00|21|0,00"}},
        {"recargo del tabaco, con los otros tipos",
         {.total = "122,75", .lineas = {{"100", "21", "21", "Sí", "1,75", "1,75"}}},
         {"100,00|21|21,00|||0,00|21|0,00", "0,00|Otros tipos|0,00||1,75|0,00|Otros tipos|0,00"}},
        // The compensation paid to a farmer (Ley 37/1992 art. 134), by its rate; (mended) the
        // farmer's own purchase deducts nothing (art. 129.Dos).
        {"compensación pagada a un agricultor, por su tipo",
         {.tipoIG = "G", .total = "112", .lineas = {{"100", "12", "12"}}},
         {"0,00|Otros tipos|0,00||0,00|100,00|Otros tipos|12,00"}},
        {"compra del agricultor",
         {.tipoIG = "G", .total = "112", .lineas = {{"100", "12", "12"}}, .regimen = "A"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigoLibro});
        Asiento(c.asiento);
        EXPECT_EQ(FilasDelAnyo(Resumen()).join(u'\n').toStdString(), c.filas.join(u'\n').toStdString());
    }
}

// (mended) The activity's entries are the direct type's with its counter: the module activity
// sharing it adds nothing.
TEST_F(ResumenIvaPrueba, SoloLaActividadDirecta) {
    DeModulos({.fecha = "10-01-2016", .total = "6.050", .lineas = {{"5.000", "21", "1.050"}}});
    EXPECT_TRUE(LeerMovimientosActividad(DbDatos, kCodigoLibro, actividad).empty());
}

// The report: a block per quarter and the year's, a row per rate with the "Otros tipos" row last;
// every amount shown, zeros included, the surcharge's rates beside the rows of 4, 7 and 16 %.
TEST_F(ResumenIvaPrueba, BloquesDelInforme) {
    EntradasIva();
    const QList<QVariantList> valores = ValoresResumenIva(Resumen());
    ASSERT_EQ(valores.size(), 5 * kFilasResumenIva);
    const QStringList campos = CamposResumenIva();
    const auto texto = [&](int fila) {
        QStringList t;
        for (const QVariant& v : valores[fila])
            t << Informes::TextoDeValor(v, QString());
        return t.join(u'|');
    };
    EXPECT_EQ(campos.join(u'|'),
              QStringLiteral("Bloque|DevBase|DevTipo|DevCuota|Rg|DevRecargo|DedBase|DedTipo|DedCuota"));
    EXPECT_EQ(texto(0), QStringLiteral("1|200,00|4|8,00|0,5|1,00|0,00|4|0,00"));
    EXPECT_EQ(texto(kFilasResumenIva + 2), QStringLiteral("2|0,00|16|0,00|5,2|5,20|0,00|16|0,00"));
    EXPECT_EQ(texto(kFilasResumenIva + 6), QStringLiteral("2|1.100,00|21|231,00|||0,00|21|0,00"));
    EXPECT_EQ(texto(2 * kFilasResumenIva + kFilaOtrosTipos),
              QStringLiteral("3|100,00|Otros tipos|12,00||0,00|100,00|Otros tipos|12,00"));
    EXPECT_EQ(texto(2 * kFilasResumenIva + 1), QStringLiteral("3|0,00|7|0,00|1,4|1,40|0,00|7|0,00"));
    EXPECT_EQ(texto(4 * kFilasResumenIva + 6),
              QStringLiteral("5|2.100,00|21|441,00|||400,00|21|84,00"));
    EXPECT_EQ(texto(4 * kFilasResumenIva + kFilaIntracomunitarias),
              QStringLiteral("5|0,00|Intracom.|0,00|||0,00|Intracom.|0,00"));
    EXPECT_EQ(texto(4 * kFilasResumenIva + kFilaSujetoPasivo),
              QStringLiteral("5|0,00|Inv. S. P.|0,00|||0,00|Inv. S. P.|0,00"));
    EXPECT_EQ(texto(5 * kFilasResumenIva - 1),
              QStringLiteral("5|0,00|Modificac.|0,00||0,00|0,00|Modificac.|0,00"));

    const CabeceraResumen cabecera{QStringLiteral("Resumen de I.V.A."), QStringLiteral("12345678Z"),
                                   QStringLiteral("Peña Ibáñez, Núria"),
                                   *LeerActividadResumen(DbDatos, kCodigoLibro, actividad)};
    Informes::FilasLista fuente(campos, valores);
    const Informes::Maquetacion m = Informes::Maquetar(InformeResumenIva(cabecera), fuente);
    QStringList textos;
    for (int p = 0; p < m.paginas(); ++p)
        textos += m.textos(p);
    for (int b = 1; b <= 5; ++b)
        EXPECT_EQ(textos.count(TituloBloqueIva(b)), 1) << b;
    EXPECT_EQ(TituloBloqueIva(5), QStringLiteral("Total    Ejercicio"));
    EXPECT_EQ(textos.count(QStringLiteral("Otros tipos")), 10);
    for (const char* t : {"Resumen de I.V.A.", "Ejercicio 2016", "12345678Z", "Librería",
                          "Calle Mayor 1", "28001", "659.4", "Simplificada", "Página 1 de 2"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
}

} // namespace resumen_iva_prueba
