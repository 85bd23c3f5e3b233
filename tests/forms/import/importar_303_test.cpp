#include "forms/import/libro_303.h"

#include <algorithm>

// Hand-worked returns of 2016. Box numbers are those of the program's form (page, number); the
// official box is given beside each. Rates in force in 2016: 21, 10 and 4 % (Ley 37/1992 del IVA,
// arts. 90 and 91), equivalence surcharges 5,2, 1,4 and 0,5 % (art. 161).

namespace {
QDate D(int mes, int dia) {
    return QDate(2016, mes, dia);
}
} // namespace

// A quarterly filer in the first quarter: sales at every rate, a surcharge sale, a credit note,
// current and capital-goods purchases, a purchase that carries no deduction, and entries of other
// periods that must stay out.
TEST_F(Libro303, PrimerTrimestreDelRegimenGeneral) {
    SinErrores sinErrores;
    // Two lines at 21 % in one sale: 1.000,00 / 210,00 and 33,33 / 7,00.
    Asiento(D(1, 10), "I", "+", {{"Sí", 1000, 21, 210}, {"Sí", 33.33, 21, 7}});
    Asiento(D(2, 3), "I", "+", {{"Sí", 500, 10, 50}});
    Asiento(D(3, 31), "I", "+", {{"Sí", 200, 4, 8}});
    // A sale to a retailer under the surcharge: 300,00 at 21 % and 5,2 %.
    Asiento(D(2, 15), "I", "+", {{"Sí", 300, 21, 63, 5.2, 15.6}});
    // A credit note (art. 80): its base and quota go to the modifications [14] and [15].
    Asiento(D(3, 1), "I", "+", {{"Sí", -100, 21, -21}});
    // Current goods [28]/[29] and capital goods [30]/[31].
    Asiento(D(1, 20), "G", "+", {{"Sí", 400, 21, 84}});
    Asiento(D(2, 20), "G", "I", {{"Sí", 2000, 21, 420}});
    // Class "E" (staff) carries no deduction.
    Asiento(D(2, 21), "G", "E", {{"Sí", 999, 21, 209.79}});
    // Out of the quarter: April, and a cash-criterion sale of March collected in April.
    Asiento(D(4, 1), "I", "+", {{"Sí", 5000, 21, 1050}});
    Asiento(D(3, 30), "I", "+", {{"Sí", 700, 21, 147}}, "G", "Z", D(4, 5));
    // Other regimes stay out of the selection.
    Asiento(D(1, 5), "I", "+", {{"Sí", 800, 21, 168}}, "E");

    Importar(QStringLiteral("303"), QStringLiteral("1"), false, false);

    EXPECT_DOUBLE_EQ(Casilla(1, 1), 1333.33); // [07]
    EXPECT_DOUBLE_EQ(Casilla(1, 3), 280);     // [09]
    EXPECT_DOUBLE_EQ(Casilla(1, 2), 21);      // [08]: its rate, never 280 / 1.333,33
    EXPECT_DOUBLE_EQ(Casilla(1, 4), 500);     // [04]
    EXPECT_DOUBLE_EQ(Casilla(1, 5), 10);      // [05]
    EXPECT_DOUBLE_EQ(Casilla(1, 6), 50);      // [06]
    EXPECT_DOUBLE_EQ(Casilla(1, 7), 200);     // [01]
    EXPECT_DOUBLE_EQ(Casilla(1, 8), 4);       // [02]
    EXPECT_DOUBLE_EQ(Casilla(1, 9), 8);       // [03]
    EXPECT_DOUBLE_EQ(Casilla(1, 10), 300);    // [22]
    EXPECT_DOUBLE_EQ(Casilla(1, 11), 5.2);    // [23]
    EXPECT_DOUBLE_EQ(Casilla(1, 12), 15.6);   // [24]
    // The surcharge rates without bases keep their legal rates: [20] 1,4 % and [17] 0,5 %.
    EXPECT_DOUBLE_EQ(Casilla(1, 14), 1.4);
    EXPECT_DOUBLE_EQ(Casilla(1, 17), 0.5);
    EXPECT_DOUBLE_EQ(Casilla(1, 33), -100);   // [14]
    EXPECT_DOUBLE_EQ(Casilla(1, 34), -21);    // [15]
    EXPECT_DOUBLE_EQ(Casilla(1, 43), 400);    // [28]
    EXPECT_DOUBLE_EQ(Casilla(1, 22), 84);     // [29]
    EXPECT_DOUBLE_EQ(Casilla(1, 57), 2000);   // [30]
    EXPECT_DOUBLE_EQ(Casilla(1, 23), 420);    // [31]
    // The recalculation that follows the import in the window.
    ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
    // [27] = [03] + [06] + [09] + [24] + [15] = 8 + 50 + 280 + 15,60 - 21.
    EXPECT_DOUBLE_EQ(Casilla(1, 21), 332.6);
    // [45] = [29] + [31] = 84 + 420; [46] = [27] - [45].
    EXPECT_DOUBLE_EQ(Casilla(1, 27), 504);
    EXPECT_DOUBLE_EQ(Casilla(1, 28), -171.4);
    // [71]: nothing carried; a negative result of quarters 1 to 3 is compensated later.
    EXPECT_DOUBLE_EQ(Casilla(4, 12), 0);
    EXPECT_DOUBLE_EQ(Casilla(4, 34), -171.4);
    EXPECT_DOUBLE_EQ(Casilla(4, 33), 171.4);
    EXPECT_EQ(Texto(1, 66), QStringLiteral("X"));
    EXPECT_EQ(Texto(1, 65), QString());
}

// An undated entry counts in the year's last period, as its activity's totals take it: the fourth
// quarter's return, or December's of a monthly filer.
TEST_F(Libro303, AsientoSinFechaEnElUltimoPeriodo) {
    SinErrores sinErrores;
    Asiento(QDate(), "I", "+", {{"Sí", 100, 21, 21}});
    const struct {
        const char* periodo;
        bool mensual;
        double base, cuota;
    } casos[] = {{"3", false, 0, 0}, {"4", false, 100, 21}, {"11", true, 0, 0}, {"12", true, 100, 21}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.periodo);
        Importar(QStringLiteral("303"), QString::fromLatin1(c.periodo), c.mensual);
        EXPECT_DOUBLE_EQ(Casilla(1, 1), c.base);
        EXPECT_DOUBLE_EQ(Casilla(1, 3), c.cuota);
    }
}

// A monthly filer in May: the amount to compensate of April's stored return, a cash-criterion sale
// of April collected in May, one of May not yet collected, and the other boxes of page 1 and the
// additional information: intra-community acquisitions [10]/[11] and their deduction [36]/[37],
// reverse charge [12]/[13], imports [32]/[33], a rectified deduction [40]/[41], the farming
// compensation [42] (art. 130 LIVA), intra-community supplies [59], not-subject operations [61]
// and exports [60].
TEST_F(Libro303, MesDeMayoConCuotaACompensarDeAbril) {
    SinErrores sinErrores;
    // A second line with its rate and no base: the rate of [02] is shown all the same.
    Asiento(D(5, 10), "I", "+", {{"Sí", 1000, 21, 210, 1.4, 14}, {"Sí", 0, 4, 0}});
    Asiento(D(4, 28), "I", "+", {{"Sí", 200, 10, 20}}, "G", "Z", D(5, 3));
    Asiento(D(5, 15), "I", "+", {{"Sí", 500, 21, 105}}, "G", "Z");
    // Collected in May of the next year: that year's return, not this May's.
    Asiento(D(5, 16), "I", "+", {{"Sí", 70, 10, 7}}, "G", "Z", QDate(2017, 5, 4));
    Asiento(D(5, 20), "I", "B", {{"Sí", 800, 21, 168}});
    Asiento(D(5, 21), "I", "I", {{"Sí", 300, 21, 63}});
    Asiento(D(5, 22), "I", "K", {{"No", 1500, 0, 0}});
    Asiento(D(5, 23), "I", "H", {{"No", 250, 0, 0}});
    Asiento(D(5, 24), "I", "X", {{"No", 900, 0, 0}});
    Asiento(D(5, 25), "G", "B", {{"Sí", 800, 21, 168}});
    Asiento(D(5, 26), "G", "D", {{"Sí", 100, 21, 21}});
    Asiento(D(5, 27), "G", "+", {{"Sí", -50, 21, -10.5}});
    // The compensation paid to a farmer at 12 % (arts. 130.Tres and 134).
    Asiento(D(5, 28), "G", "+", {{"Sí", 1000, 12, 120}});
    Asiento(D(6, 1), "I", "+", {{"Sí", 4000, 21, 840}});
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("04"), 4, 33, 150);
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("03"), 4, 33, 999);

    Importar(QStringLiteral("303"), QStringLiteral("05"), true);

    const std::pair<int, double> pagina1[] = {
        {1, 1000}, {2, 21},    {3, 210},  {4, 200},  {5, 10},   {6, 20},   {7, 0},
        {8, 4},    {13, 1000}, {14, 1.4}, {15, 14},  {19, 800}, {20, 168}, {29, 300},
        {30, 63},  {60, 800},  {26, 168}, {58, 100}, {24, 21},  {40, -50}, {41, -10.5},
        {39, 120}, {43, 0},    {22, 0},   {31, 150}};
    for (const auto& [casilla, valor] : pagina1)
        EXPECT_DOUBLE_EQ(Casilla(1, casilla), valor) << "hoja 1, casilla " << casilla;
    EXPECT_DOUBLE_EQ(Casilla(4, 2), 250);  // [59], class H
    EXPECT_DOUBLE_EQ(Casilla(4, 3), 1500); // [60], class K
    EXPECT_DOUBLE_EQ(Casilla(4, 4), 900);  // [61], class X
    EXPECT_DOUBLE_EQ(Casilla(4, 12), 150); // [67]
    // [27] = 20 + 210 + 168 + 63 + 14; [45] = 21 + 168 - 10,50 + 120; [46] = 475 - 298,50;
    // [71] = [46] at 100 % less the 150 carried.
    EXPECT_DOUBLE_EQ(Casilla(1, 21), 475);
    EXPECT_DOUBLE_EQ(Casilla(1, 27), 298.5);
    EXPECT_DOUBLE_EQ(Casilla(1, 28), 176.5);
    EXPECT_DOUBLE_EQ(Casilla(4, 34), 26.5);
    EXPECT_EQ(Texto(1, 65), QStringLiteral("X"));
    EXPECT_EQ(Texto(1, 66), QString());
    // A monthly filer gets no simplified-regime pages.
    EXPECT_DOUBLE_EQ(Casilla(2, 25), 0);
}

// One entry of the first quarter at a time, into its boxes: the expense classes "C" and "G" in
// both regimes, the income class "C", rates of VAT and surcharge outside the table, a negative base with and without
// surcharge, of any class, and class "X", which deducts nothing and goes to [61] with its sign.
TEST_F(Libro303, CadaLineaEnSusCasillas) {
    SinErrores sinErrores;
    struct Casilla303 {
        int hoja, casilla;
        double valor;
    };
    const struct Caso {
        const char* nombre;
        const char* tipo;
        const char* clase;
        Linea303 linea;
        const char* regimen;
        QList<Casilla303> casillas;
    } casos[] = {
        {"gasto de clase C", "G", "C", {"Sí", 1000, 21, 210}, "G",
         {{1, 61, 1000}, {1, 38, 210}, {1, 43, 0}, {1, 22, 0}}},
        {"gasto de clase G", "G", "G", {"Sí", 500, 21, 105}, "G",
         {{1, 59, 500}, {1, 25, 105}, {1, 43, 0}, {1, 22, 0}}},
        // The counterpart of an acquisition of capital goods is an acquisition, [10]/[11].
        {"ingreso de clase C", "I", "C", {"Sí", 1000, 21, 210}, "G",
         {{1, 19, 1000}, {1, 20, 210}, {1, 1, 0}, {1, 3, 0}}},
        // (mended) A mark as a transfer may carry it, in small letters: the VAT summary counted
        // it, the return left it out without a word.
        {"marca sí en minúsculas", "I", "+", {"sí", 100, 21, 21}, "G",
         {{1, 1, 100}, {1, 3, 21}}},
        {"ingreso a otro tipo de IVA", "I", "+", {"Sí", 100, 7, 7}, "G",
         {{1, 33, 100}, {1, 34, 7}, {1, 1, 0}, {1, 3, 0}}},
        {"recargo a otro tipo", "I", "+", {"Sí", 100, 21, 21, 1, 1}, "G",
         {{1, 1, 100}, {1, 3, 21}, {1, 35, 100}, {1, 36, 1}, {1, 10, 0}}},
        {"base negativa con recargo", "I", "+", {"Sí", -100, 21, -21, 5.2, -5.2}, "G",
         {{1, 33, -100}, {1, 34, -21}, {1, 35, -100}, {1, 36, -5.2}, {1, 1, 0}, {1, 10, 0}}},
        {"base negativa sin recargo", "I", "+", {"Sí", -100, 21, -21}, "G",
         {{1, 33, -100}, {1, 34, -21}, {1, 35, 0}, {1, 36, 0}}},
        // (mended) A credit note of an acquisition, alone in its quarter, is a modification
        // [14]/[15]: [10] to [13] take no sign, and the file would be refused.
        {"abono de adquisición intracomunitaria (B)", "I", "B", {"Sí", -200, 21, -42}, "G",
         {{1, 33, -200}, {1, 34, -42}, {1, 19, 0}, {1, 20, 0}}},
        {"abono de adquisición de bienes de inversión (C)", "I", "C", {"Sí", -200, 21, -42}, "G",
         {{1, 33, -200}, {1, 34, -42}, {1, 19, 0}, {1, 20, 0}}},
        {"abono con inversión del sujeto pasivo (I)", "I", "I", {"Sí", -200, 21, -42}, "G",
         {{1, 33, -200}, {1, 34, -42}, {1, 29, 0}, {1, 30, 0}}},
        // (mended) An import's VAT is paid at customs, an intra-community delivery is exempt:
        // neither is charged, whatever its line says; the delivery is declared as such.
        {"ingreso de clase D", "I", "D", {"Sí", 1000, 21, 210}, "G",
         {{1, 1, 0}, {1, 3, 0}, {1, 33, 0}, {1, 34, 0}}},
        {"entrega intracomunitaria con su línea marcada", "I", "H", {"Sí", 250, 21, 52.5}, "G",
         {{1, 1, 0}, {1, 3, 0}, {1, 32, 250}}},
        // (mended) [61] holds the taxpayer's own supplies not subject, never a purchase: it took
        // 300,00.
        {"gasto de clase X", "G", "X", {"Sí", 300, 21, 63}, "G",
         {{4, 4, 0}, {1, 43, 0}, {1, 22, 0}, {1, 40, 0}}},
        // (mended) An operation not subject deducts nothing, so its credit note rectifies no
        // deduction.
        {"gasto de clase X negativo", "G", "X", {"Sí", -300, 21, -63}, "G",
         {{4, 4, 0}, {1, 40, 0}, {1, 41, 0}}},
        // (mended) An entry of the agricultural regime is the farmer's own operation: he charges
        // and deducts nothing (Ley 37/1992 art. 129); it took 120,00 into [42] and 1.000,00 into
        // [61].
        {"agraria: ingreso de clase X", "I", "X", {"Sí", 1000, 12, 120}, "A",
         {{1, 39, 0}, {4, 4, 0}}},
        {"agraria: gasto de clase X", "G", "X", {"Sí", 1000, 12, 120}, "A",
         {{1, 39, 0}, {4, 4, 0}}},
        {"simplificado: gasto de clase C", "G", "C", {"Sí", 1000, 21, 210}, "S",
         {{3, 86, 210}, {1, 61, 0}, {1, 38, 0}}},
        {"simplificado: gasto de clase G", "G", "G", {"Sí", 500, 21, 105}, "S",
         {{3, 86, 105}, {1, 59, 0}, {1, 25, 0}}},
        // (mended) The counterpart of an intra-community acquisition of capital goods is due as
        // the acquisition's is deducted (Ley 37/1992 art. 123): it charged nothing.
        {"simplificado: contraprestación de clase C", "I", "C", {"Sí", 1000, 21, 210}, "S",
         {{3, 82, 210}, {1, 19, 0}, {1, 20, 0}}},
        {"simplificado: gasto de clase C sin IVA", "G", "C", {"No", 1000, 21, 210}, "S",
         {{3, 86, 0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigo303});
        Asiento(D(2, 10), c.tipo, c.clase, {c.linea}, c.regimen);
        Importar(QStringLiteral("303"), QStringLiteral("1"), false, false);
        for (const Casilla303& k : c.casillas)
            EXPECT_DOUBLE_EQ(Casilla(k.hoja, k.casilla), k.valor)
                << "hoja " << k.hoja << ", casilla " << k.casilla;
    }
}

// A sale of a total with VAT included, as the entry window works it back: the base whose quota,
// rounded on its own, adds up to the total, or passes it by the least where none does.
Linea303 VentaConIva(int centimos, int tanto) {
    const auto cuota = [tanto](int64_t base) { return (base * tanto + 50) / 100; };
    int64_t base = (int64_t(centimos) * 100 + (100 + tanto) / 2) / (100 + tanto);
    // A total that no base reaches (the quota skips a cent) ends on the base just above it.
    while (base + cuota(base) < centimos) ++base;
    while (base + cuota(base) > centimos && base - 1 + cuota(base - 1) >= centimos) --base;
    return {"Sí", base / 100.0, double(tanto), cuota(base) / 100.0};
}

// Each rate row shows its rate, never its quota over its base, and its quota is the sum of its
// entries' quotas, each rounded on its own; the rows keep how many lines they add up (boxes 89 to
// 94). The surcharge on tobacco, 1,75 % (Ley 37/1992 art. 161), takes the first surcharge row
// the period leaves free, as the form prints them: [16], [19], [22]; with none free it goes to
// the surcharge's modifications [25]/[26], and the user is told.
TEST_F(Libro303, CadaFilaConSuTipoYSusAsientos) {
    struct Casilla303 {
        int casilla;
        double valor;
    };
    std::vector<QList<Linea303>> treinta;
    for (int euros = 1; euros <= 30; ++euros)
        treinta.push_back({VentaConIva(euros * 100, 21)});
    const struct Caso {
        const char* nombre;
        std::vector<QList<Linea303>> asientos;
        QList<Casilla303> casillas; // page 1
        const char* aviso = nullptr;
    } casos[] = {
        // 2 × 12,50 at 21 % is 5,25; the invoices charged 2,63 each ([08] was 21,04).
        {"dos ventas de 15,13", {{VentaConIva(1513, 21)}, {VentaConIva(1513, 21)}},
         {{1, 25}, {2, 21}, {3, 5.26}, {89, 2}, {90, 0}}},
        // 384,32 at 21 % is 80,71; the tickets charged 80,73 ([08] was 21,01).
        {"treinta tiques de 1 a 30 euros", treinta, {{1, 384.32}, {2, 21}, {3, 80.73}, {89, 30}}},
        // Two lines of one invoice at 10 %: 9,11 + 1,91 is 11,02, at 10 % 1,10; charged 0,91 + 0,19.
        {"una factura de 10,02 y 2,10 al 10 %", {{VentaConIva(1002, 10), VentaConIva(210, 10)}},
         {{4, 11.02}, {5, 10}, {6, 1.1}, {90, 2}, {89, 0}}},
        // 66,66 at 4 % is 2,67 and at 0,5 % 0,33; charged 1,33 and 0,17 twice.
        {"dos ventas al 4 % con recargo", {{{"Sí", 33.33, 4, 1.33, 0.5, 0.17}}, {{"Sí", 33.33, 4, 1.33, 0.5, 0.17}}},
         {{7, 66.66}, {8, 4}, {9, 2.66}, {91, 2}, {16, 66.66}, {17, 0.5}, {18, 0.34}, {94, 2}}},
        {"recargo del tabaco", {{{"Sí", 100, 21, 21, 1.75, 1.75}}, {{"Sí", 10.01, 21, 2.1, 1.75, 0.18}}},
         {{16, 110.01}, {17, 1.75}, {18, 1.93}, {94, 2}, {13, 0}, {14, 1.4}, {10, 0}, {11, 5.2}}},
        {"tabaco con el 0,5 % ya en su fila",
         {{{"Sí", 100, 4, 4, 0.5, 0.5}}, {{"Sí", 200, 21, 42, 1.75, 3.5}}},
         {{16, 100}, {17, 0.5}, {18, 0.5}, {94, 1}, {13, 200}, {14, 1.75}, {15, 3.5}, {93, 1}}},
        {"tabaco sin fila libre",
         {{{"Sí", 100, 4, 4, 0.5, 0.5}}, {{"Sí", 100, 10, 10, 1.4, 1.4}}, {{"Sí", 100, 21, 21, 5.2, 5.2}},
          {{"Sí", 200, 21, 42, 1.75, 3.5}}},
         {{17, 0.5}, {14, 1.4}, {11, 5.2}, {10, 100}, {12, 5.2}, {92, 1}, {35, 200}, {36, 3.5}},
         "Las ventas con el recargo de equivalencia del 1,75 % (labores del tabaco) no caben en el "
         "impreso: sus tres filas del recargo ya tienen en este periodo los tipos 0,50, 1,40 y 5,20 %. "
         "Se han sumado a las modificaciones del recargo, [25] y [26]; corrija el impreso antes de "
         "presentarlo."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigo303});
        for (const QList<Linea303>& lineas : c.asientos)
            Asiento(D(2, 10), "I", "+", lineas);
        Dialogos::Guion guion;
        if (c.aviso)
            guion.responder(Dialogos::Respuesta::Aceptar, QString::fromUtf8(c.aviso),
                            {.titulo = QStringLiteral("Importación"), .estilo = Dialogos::Icono::Exclamacion});
        Importar(QStringLiteral("303"), QStringLiteral("1"), false, false);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        for (const Casilla303& k : c.casillas)
            EXPECT_DOUBLE_EQ(Casilla(1, k.casilla), k.valor) << "casilla " << k.casilla;
    }
}

// (mended) An intra-community acquisition whose VAT is deducted without its counterpart income
// entry (No to the entry window's offer, or a counterpart never made) leaves [10]/[11] short: the
// import names it, by date, invoice and concept. One with its counterpart, one of another quarter
// and one that deducts nothing are not named.
TEST_F(Libro303, AdquisicionSinContrapartidaSeNombra) {
    const auto datos = [](const QDate& fecha, const QVariant& pareja, const char* factura,
                          const char* concepto) {
        DbDatos.execute(QStringLiteral("UPDATE Movimientos SET NumAdqIntracomunitaria = ?, NumeroFactura = ?, "
                                       "Concepto = ? WHERE Codigo = ? AND Fecha = ?"),
                        {pareja, QString::fromUtf8(factura), QString::fromUtf8(concepto), kCodigo303, fecha});
    };
    Asiento(D(2, 10), "G", "B", {{"Sí", 1000, 21, 210}});
    datos(D(2, 10), 0, "DE-7", "Compra Alemania");
    Asiento(D(3, 20), "G", "C", {{"Sí", 5000, 21, 1050}});
    datos(D(3, 20), QVariant(), "", "Torno");
    // Paired: the acquisition and its counterpart.
    Asiento(D(1, 15), "G", "B", {{"Sí", 400, 21, 84}});
    datos(D(1, 15), 1, "FR-1", "Compra Francia");
    Asiento(D(1, 16), "I", "B", {{"Sí", 400, 21, 84}});
    datos(D(1, 16), 3, "FR-1", "Compra Francia");
    Asiento(D(4, 2), "G", "B", {{"Sí", 300, 21, 63}});
    datos(D(4, 2), 0, "DE-8", "Abril");
    Asiento(D(3, 2), "G", "B", {{"No", 300, 21, 63}});
    datos(D(3, 2), 0, "DE-9", "Sin IVA");
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("Estas adquisiciones intracomunitarias no tienen su movimiento de "
                                   "contraprestación (ingreso): su IVA se deduce en el impreso, pero no "
                                   "figura como devengado en las casillas [10] y [11].\n\n"
                                   "10/02/2016, factura DE-7, Compra Alemania\n20/03/2016, Torno"),
                    {.titulo = QStringLiteral("Importación"), .estilo = Dialogos::Icono::Exclamacion});
    Importar(QStringLiteral("303"), QStringLiteral("1"), false, false);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(Casilla(1, 19), 400); // [10]: the counterpart's
    EXPECT_DOUBLE_EQ(Casilla(1, 26), 294); // [37]: both acquisitions of current goods
}

// Only the acquisitions whose VAT no income entry of the period charges are named: neither the
// counterpart the entry window makes (it points back to its acquisition) nor one typed by hand
// (the same quota, or one quota for several acquisitions, as far as it goes) leaves one out.
// (mended) What the notice says holds in [11]: an acquisition without VAT (at 0 %) is not named
// as deducting any, but by its rate, which is not one of the year's; a counterpart typed by hand
// with another quota is named with both quotas, not as missing; a counterpart typed by hand beside
// the window's is named as charging the VAT twice.
TEST_F(Libro303, SoloSeNombranLasAdquisicionesSinIvaDevengado) {
    // An intra-community entry of class "B": date, side, VAT line, invoice, supplier, its pair
    // mark (for a counterpart made by the window, -1 stands for the counter of the entry before
    // it) and its regime.
    struct Apunte {
        QDate fecha;
        const char* tipo;
        Linea303 linea;
        const char* factura;
        const char* nif = "";
        int pareja = 0;
        const char* regimen = "G";
    };
    const QString kSin = QStringLiteral(
        "Estas adquisiciones intracomunitarias no tienen su movimiento de contraprestación "
        "(ingreso): su IVA se deduce en el impreso, pero no figura como devengado en las casillas "
        "[10] y [11].\n\n");
    const QString kOtraCuota = QStringLiteral(
        "Estas adquisiciones intracomunitarias tienen un movimiento de contraprestación (ingreso) "
        "escrito a mano con otra cuota: el impreso deduce la cuota de la adquisición y devenga en "
        "las casillas [10] y [11] la de la contraprestación. Corrija el asiento que no esté bien y "
        "vuelva a importar.\n\n");
    const QString kRepetidas = QStringLiteral(
        "Estas adquisiciones intracomunitarias tienen dos movimientos de contraprestación "
        "(ingreso), el que hizo la ventana de movimientos y otro escrito a mano: su IVA figura dos "
        "veces como devengado en las casillas [10] y [11]. Borre el que sobra y vuelva a "
        "importar.\n\n");
    const QString kOtroTipo = QStringLiteral(
        "Estas adquisiciones intracomunitarias tienen un tipo de IVA que no es de 2016 (el 4, el "
        "10 o el 21 %): se han sumado en el impreso como las demás, pero el resumen anual (modelo "
        "390), que las declara por tipo, no tiene casilla para ellas y las dejará fuera. Corrija "
        "el tipo en el asiento (o quite la línea si la adquisición está exenta) y vuelva a "
        "importar.\n\n");
    struct Caso {
        const char* nombre;
        QList<Apunte> apuntes;
        QString aviso;    // none: no notice
        double devengado; // [11]
    };
    const Caso casos[] = {
        {"contrapartida hecha por la ventana",
         {{D(2, 10), "G", {"Sí", 1000, 21, 210}, "DE-7", "", 1},
          {D(2, 10), "I", {"Sí", 1000, 21, 210}, "DE-7", "", -1}},
         {},
         210},
        {"contrapartida tecleada a mano",
         {{D(2, 10), "G", {"Sí", 1000, 21, 210}, "DE-7"},
          {D(2, 11), "I", {"Sí", 1000, 21, 210}, "AF-1"}},
         {},
         210},
        {"contrapartidas al 4 y al 10 %",
         {{D(2, 10), "G", {"Sí", 1000, 4, 40}, "DE-7"},
          {D(2, 10), "I", {"Sí", 1000, 4, 40}, "DE-7"},
          {D(2, 12), "G", {"Sí", 500, 10, 50}, "DE-8"},
          {D(2, 12), "I", {"Sí", 500, 10, 50}, "DE-8"}},
         {},
         90},
        {"una contrapartida a mano para dos adquisiciones",
         {{D(1, 10), "G", {"Sí", 1000, 21, 210}, "DE-7"},
          {D(2, 10), "G", {"Sí", 500, 21, 105}, "DE-8"},
          {D(3, 31), "I", {"Sí", 1500, 21, 315}, "AF-1"}},
         {},
         315},
        {"una contrapartida a mano que no llega a la segunda",
         {{D(1, 10), "G", {"Sí", 1000, 21, 210}, "DE-7"},
          {D(2, 10), "G", {"Sí", 500, 21, 105}, "DE-8"},
          {D(3, 31), "I", {"Sí", 1200, 21, 252}, "AF-1"}},
         kOtraCuota + QStringLiteral("10/02/2016, factura DE-8: deduce 105,00, devenga 42,00"),
         252},
        {"contrapartida a mano de la segunda adquisición",
         {{D(1, 10), "G", {"Sí", 500, 21, 105}, "DE-7"},
          {D(2, 10), "G", {"Sí", 1000, 21, 210}, "DE-8"},
          {D(3, 31), "I", {"Sí", 1000, 21, 210}, "AF-1"}},
         kSin + QStringLiteral("10/01/2016, factura DE-7"),
         210},
        {"dos adquisiciones de la misma cuota, contrapartida con el proveedor y la factura de la "
         "segunda",
         {{D(1, 10), "G", {"Sí", 1000, 21, 210}, "DE-7", "DE1111111"},
          {D(2, 10), "G", {"Sí", 1000, 21, 210}, "DE-8", "DE2222222"},
          {D(2, 11), "I", {"Sí", 1000, 21, 210}, "DE-8", "DE2222222"}},
         kSin + QStringLiteral("10/01/2016, factura DE-7"),
         210},
        {"contrapartida borrada",
         {{D(2, 10), "G", {"Sí", 1000, 21, 210}, "DE-7", "", 1}},
         kSin + QStringLiteral("10/02/2016, factura DE-7"),
         0},
        {"contrapartida a mano en otro trimestre",
         {{D(3, 10), "G", {"Sí", 1000, 21, 210}, "DE-7"},
          {D(4, 1), "I", {"Sí", 1000, 21, 210}, "DE-7"}},
         kSin + QStringLiteral("10/03/2016, factura DE-7"),
         0},
        {"contrapartida a mano sin IVA",
         {{D(3, 10), "G", {"Sí", 1000, 21, 210}, "DE-7"},
          {D(3, 10), "I", {"No", 1000, 21, 210}, "DE-7"}},
         kSin + QStringLiteral("10/03/2016, factura DE-7"),
         0},
        {"adquisición que no deduce",
         {{D(3, 10), "G", {"No", 1000, 21, 210}, "DE-7"}},
         {},
         0},
        {"adquisición al 0 % sin contrapartida",
         {{D(3, 10), "G", {"Sí", 1000, 0, 0}, "DE-7"}},
         kOtroTipo + QStringLiteral("10/03/2016, factura DE-7, adquisición al 0,00 %"),
         0},
        {"adquisición y contrapartida al 5 %",
         {{D(3, 10), "G", {"Sí", 1000, 5, 50}, "DE-7"},
          {D(3, 10), "I", {"Sí", 1000, 5, 50}, "DE-7"}},
         kOtroTipo + QStringLiteral("10/03/2016, factura DE-7, adquisición al 5,00 %\n"
                                    "10/03/2016, factura DE-7, contraprestación al 5,00 %"),
         50},
        {"contrapartida a mano de la misma factura a otro tipo",
         {{D(2, 10), "G", {"Sí", 1000, 21, 210}, "DE-7", "DE1111111"},
          {D(2, 10), "I", {"Sí", 1000, 10, 100}, "DE-7", "DE1111111"}},
         kOtraCuota + QStringLiteral("10/02/2016, factura DE-7: deduce 210,00, devenga 100,00"),
         100},
        {"contrapartida a mano a otro tipo con la factura de la segunda",
         {{D(1, 10), "G", {"Sí", 1000, 21, 210}, "DE-7"},
          {D(2, 10), "G", {"Sí", 500, 21, 105}, "DE-8"},
          {D(2, 11), "I", {"Sí", 500, 10, 50}, "DE-8"}},
         kSin + QStringLiteral("10/01/2016, factura DE-7\n\n") + kOtraCuota +
             QStringLiteral("10/02/2016, factura DE-8: deduce 105,00, devenga 50,00"),
         50},
        {"contrapartida a mano de otra factura a otro tipo",
         {{D(2, 10), "G", {"Sí", 1000, 21, 210}, "DE-7"},
          {D(2, 11), "I", {"Sí", 1000, 10, 100}, "AF-1"}},
         kOtraCuota + QStringLiteral("10/02/2016, factura DE-7: deduce 210,00, devenga 100,00"),
         100},
        {"contrapartida de la ventana y otra a mano",
         {{D(2, 10), "G", {"Sí", 1000, 21, 210}, "DE-7", "", 1},
          {D(2, 10), "I", {"Sí", 1000, 21, 210}, "DE-7", "", -1},
          {D(2, 11), "I", {"Sí", 1000, 21, 210}, "AF-1"}},
         kRepetidas + QStringLiteral("10/02/2016, factura DE-7 (contraprestación escrita a mano: "
                                     "11/02/2016, factura AF-1)"),
         420},
        // A credit note of an acquisition at a rate of earlier years (7 and 16 % before July
        // 2010, 8 and 18 % before September 2012, Ley 37/1992 arts. 90 and 91 as they then
        // stood) modifies an operation of those years: no notice (its negative quota is a
        // modification, not charged in [11]); an acquisition at one of them is named.
        {"abono de una adquisición al 7 %, tipo anterior",
         {{D(2, 10), "G", {"Sí", -100, 7, -7}, "DE-9"}, {D(2, 10), "I", {"Sí", -100, 7, -7}, "DE-9"}},
         {},
         0},
        {"abono de una adquisición al 8 %, tipo anterior",
         {{D(2, 10), "G", {"Sí", -100, 8, -8}, "DE-9"}, {D(2, 10), "I", {"Sí", -100, 8, -8}, "DE-9"}},
         {},
         0},
        {"abono de una adquisición al 16 %, tipo anterior",
         {{D(2, 10), "G", {"Sí", -100, 16, -16}, "DE-9"}, {D(2, 10), "I", {"Sí", -100, 16, -16}, "DE-9"}},
         {},
         0},
        {"abono de una adquisición al 18 %, tipo anterior",
         {{D(2, 10), "G", {"Sí", -100, 18, -18}, "DE-9"}, {D(2, 10), "I", {"Sí", -100, 18, -18}, "DE-9"}},
         {},
         0},
        {"adquisición al 7 %",
         {{D(2, 10), "G", {"Sí", 100, 7, 7}, "DE-9"}, {D(2, 10), "I", {"Sí", 100, 7, 7}, "DE-9"}},
         kOtroTipo + QStringLiteral("10/02/2016, factura DE-9, adquisición al 7,00 %\n"
                                    "10/02/2016, factura DE-9, contraprestación al 7,00 %"),
         7},
        {"adquisición al 8 %",
         {{D(2, 10), "G", {"Sí", 100, 8, 8}, "DE-9"}, {D(2, 10), "I", {"Sí", 100, 8, 8}, "DE-9"}},
         kOtroTipo + QStringLiteral("10/02/2016, factura DE-9, adquisición al 8,00 %\n"
                                    "10/02/2016, factura DE-9, contraprestación al 8,00 %"),
         8},
        {"adquisición al 16 %",
         {{D(2, 10), "G", {"Sí", 100, 16, 16}, "DE-9"}, {D(2, 10), "I", {"Sí", 100, 16, 16}, "DE-9"}},
         kOtroTipo + QStringLiteral("10/02/2016, factura DE-9, adquisición al 16,00 %\n"
                                    "10/02/2016, factura DE-9, contraprestación al 16,00 %"),
         16},
        {"adquisición al 18 %",
         {{D(2, 10), "G", {"Sí", 100, 18, 18}, "DE-9"}, {D(2, 10), "I", {"Sí", 100, 18, 18}, "DE-9"}},
         kOtroTipo + QStringLiteral("10/02/2016, factura DE-9, adquisición al 18,00 %\n"
                                    "10/02/2016, factura DE-9, contraprestación al 18,00 %"),
         18},
        // Two entries without an invoice number are not the same invoice: a counterpart typed
        // without one covers the earliest acquisition of its quota, not the one that also lacks
        // a number.
        {"contrapartida sin número de factura",
         {{D(1, 10), "G", {"Sí", 1000, 21, 210}, "DE-8"},
          {D(2, 10), "G", {"Sí", 1000, 21, 210}, ""},
          {D(2, 11), "I", {"Sí", 1000, 21, 210}, ""}},
         kSin + QStringLiteral("10/02/2016"),
         210},
        // (mended) Only what the return counts as an intra-community acquisition is named: under
        // the simplified regime the acquisition deducts nothing (its counterpart's quota is of
        // the regime's own pages), under the agricultural one the purchase's line is the
        // compensation [42], at its own rate of 12 % (Ley 37/1992 arts. 123 and 130).
        {"adquisición del régimen simplificado sin contrapartida",
         {{D(2, 10), "G", {"Sí", 1000, 21, 210}, "DE-7", "", 0, "S"}},
         {},
         0},
        {"compensación del régimen agrario",
         {{D(2, 10), "G", {"Sí", 1000, 12, 120}, "DE-7", "", 0, "A"}},
         {},
         0},
        {"dos avisos en uno",
         {{D(1, 10), "G", {"Sí", 1000, 21, 210}, "DE-7"},
          {D(2, 10), "G", {"Sí", 1000, 8, 80}, "DE-8"}},
         kSin + QStringLiteral("10/01/2016, factura DE-7\n10/02/2016, factura DE-8\n\n") +
             kOtroTipo + QStringLiteral("10/02/2016, factura DE-8, adquisición al 8,00 %"),
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigo303});
        qint64 anterior = 0;
        for (const Apunte& a : c.apuntes) {
            Asiento(a.fecha, a.tipo, "B", {a.linea}, a.regimen);
            const qint64 ultimo = UltimoContador();
            DbDatos.execute(QStringLiteral("UPDATE Movimientos SET NumAdqIntracomunitaria = ?, "
                                           "NumeroFactura = ?, NifClienteProveedor = ? WHERE "
                                           "Contador = ?"),
                            {a.pareja < 0 ? anterior : a.pareja, QString::fromUtf8(a.factura),
                             QString::fromUtf8(a.nif), ultimo});
            anterior = ultimo;
        }
        Dialogos::Guion guion;
        if (!c.aviso.isEmpty())
            guion.responder(Dialogos::Respuesta::Aceptar, c.aviso,
                            {.titulo = QStringLiteral("Importación"),
                             .estilo = Dialogos::Icono::Exclamacion});
        Importar(QStringLiteral("303"), QStringLiteral("1"), false, false);
        EXPECT_TRUE(guion.agotado());
        const QStringList textos = guion.textos();
        const auto avisos = std::count_if(
            textos.cbegin(), textos.cend(),
            [](const QString& t) { return t.startsWith(u"Estas adquisiciones"); });
        EXPECT_EQ(avisos, c.aviso.isEmpty() ? 0 : 1) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(guion.desajustes().isEmpty())
            << guion.desajustes().join(u'\n').toStdString();
        EXPECT_DOUBLE_EQ(Casilla(1, 20), c.devengado) << "[11]";
    }
}

// (mended) An entry left without marks (as one made with a concept that has none) reaches no
// return; each import that leaves it out names it and says why. Marked "No", it is left out as
// the user chose, without a word.
TEST_F(Libro303, AsientoSinMarcasSeNombraEnCadaImportacion) {
    ActividadIva({{QStringLiteral("TipoActividad"), QStringLiteral("E")},
                  {QStringLiteral("Regimen"), QStringLiteral("G")},
                  {QStringLiteral("Epigrafe"), QStringLiteral("6521")},
                  {QStringLiteral("Descripcion"), QStringLiteral("Tienda")}});
    Fila(QStringLiteral("Actividades Directas"),
         {{QStringLiteral("CodigoPostal"), QStringLiteral("42001")},
          {QStringLiteral("NetoAnterior"), Dinero(20000)}});
    for (const char* periodo : {"1", "2", "3", "4"})
        Almacenado(DbDatos, QStringLiteral("303E"), QString::fromLatin1(periodo), 1, 43, 0);
    const QString kAsiento = QStringLiteral("\n\n10/02/2016, factura F-1, Servicios");
    const QString kIva = QStringLiteral(
        "Estos asientos tienen líneas con importes y sin marcar en la columna «I.V.A.» (ni «Sí», "
        "ni «No», ni «Ex»), como quedan los hechos con un concepto sin marcas, o con otra marca, "
        "como puede traerla un fichero: su IVA no se ha sumado en el impreso. Márquelas en la "
        "ventana de movimientos y vuelva a importar.");
    const struct Caso {
        const char* modelo;
        const char* periodo;
        const char* marca; // of every mark of the entry
        QString aviso;     // none: no notice of it
        int icono;
    } casos[] = {
        {"303", "1", "", kIva + kAsiento, Dialogos::Icono::Exclamacion},
        {"390", "A", "", kIva + kAsiento, Dialogos::Icono::Informacion},
        {"130", "1", "",
         QStringLiteral("Estos asientos de la actividad directa no tienen marcada la columna "
                        "«I.R.P.F.» en ninguna línea (ni «Sí» ni «No»), como quedan los hechos "
                        "con un concepto sin marcas: no se han sumado en los ingresos ni en los "
                        "gastos del impreso. Márquelos en la ventana de movimientos, salga de ella "
                        "para que se acumulen y vuelva a importar.") +
             kAsiento,
         Dialogos::Icono::Exclamacion},
        {"347", "A", "",
         QStringLiteral("Estos asientos con NIF no tienen marcada la columna «347» (ni «Sí» ni "
                        "«No»), como quedan los hechos con un concepto sin marcas: no se han "
                        "sumado en las operaciones con terceros. Márquelos en la ventana de "
                        "movimientos, salga de ella para que se acumulen y vuelva a importar.") +
             kAsiento,
         Dialogos::Icono::Exclamacion},
        {"303", "1", "No", {}, 0},
        {"390", "A", "No", {}, 0},
        {"130", "1", "No", {}, 0},
        {"347", "A", "No", {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + c.marca);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigo303});
        Asiento(D(2, 10), "I", "+", {{c.marca, 1000, 21, 210}});
        const QString marca = QString::fromLatin1(c.marca);
        DbDatos.execute(QStringLiteral("UPDATE Movimientos SET TipoActividad = 'D', "
                                       "NumeroFactura = 'F-1', Concepto = 'Servicios', "
                                       "NifClienteProveedor = 'B12345674', ImporteFactura = 1210, "
                                       "IRPF1 = ?, C3471 = ? WHERE Codigo = ?"),
                        {marca, marca, kCodigo303});
        Dialogos::Guion guion;
        if (!c.aviso.isEmpty())
            guion.responder(Dialogos::Respuesta::Aceptar, c.aviso,
                            {.titulo = QStringLiteral("Importación"),
                             .estilo = Dialogos::Botones::Aceptar + c.icono});
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("IvaTrimestre4"), QStringLiteral("C"));
        const QString modelo = QString::fromLatin1(c.modelo);
        ImportarImpreso(modelo, QString::fromLatin1(c.periodo),
                        {.importar = c.periodo == std::string("A") ? ImportarDatosResumenes
                                                                   : ImportarDatosModelo,
                         .recalcular = false});
        EXPECT_TRUE(guion.agotado());
        EXPECT_TRUE(guion.desajustes().isEmpty())
            << guion.desajustes().join(u'\n').toStdString();
        const QStringList textos = guion.textos();
        EXPECT_FALSE(std::any_of(textos.cbegin(), textos.cend(),
                                 [&](const QString& t) {
                                     return t.startsWith(u"Estos asientos") && t != c.aviso;
                                 }))
            << textos.join(u'\n').toStdString();
    }
}

// The period lists: by month for monthly filers of 303 and 115 and for model 110 written with two
// digits, by quarter otherwise; the period whose stored return carries the amount to compensate.
TEST(PeriodosImportacion, MesesYPeriodoAnterior) {
    const struct {
        const char* modelo;
        const char* periodo;
        bool mensual;
        QList<int> meses;
        const char* anterior;
    } casos[] = {
        {"303", "05", true, {5}, "04"},
        {"303", "5", true, {5}, "04"},
        {"303", "01", true, {1}, ""},
        {"303", "12", true, {12}, "11"},
        {"303", "1", false, {1, 2, 3}, ""},
        {"303", "02", false, {4, 5, 6}, "1"},
        {"303", "4", false, {10, 11, 12}, "3"},
        {"420", "05", true, {}, ""},
        {"420", "3", true, {7, 8, 9}, "2"},
        {"115", "07", true, {7}, ""},
        {"115", "3", false, {7, 8, 9}, ""},
        {"110", "01", false, {1}, ""},
        {"110", "1", false, {1, 2, 3}, ""},
        {"310", "4", false, {10, 11, 12}, ""},
        {"310", "2", false, {4, 5, 6}, "1"},
        {"303", "A", false, {}, ""},
        {"303", "13", true, {}, ""},
    };
    for (const auto& c : casos) {
        const PeriodoImportacion p = PeriodosImportacion(QString::fromLatin1(c.modelo),
                                                         QString::fromLatin1(c.periodo), c.mensual);
        EXPECT_EQ(p.meses, c.meses) << c.modelo << " " << c.periodo;
        EXPECT_EQ(p.anterior, QString::fromLatin1(c.anterior)) << c.modelo << " " << c.periodo;
    }
}

// The first period carries last year's amount to compensate from its data file in the data
// directory: the yearly summary 390, or else the fourth quarter's 303. A file that is missing or
// cannot be read carries nothing and says so, and the import goes on.
TEST_F(Libro303, CuotaACompensarDelEjercicioAnterior) {
    Asiento(D(1, 10), "I", "+", {{"Sí", 100, 21, 21}});
    const QString anterior = PathDatos + QStringLiteral("RUK15.MDB");
    const struct {
        const char* nombre;
        const char* periodo;
        bool mensual;
        double de390, de303T4;
        bool fichero, danado;
        double compensar;
        const char* aviso;
    } casos[] = {
        {"390 del año anterior", "1", false, 300, 80, true, false, 300, nullptr},
        {"sin 390, el cuarto trimestre", "1", false, 0, 80, true, false, 80, nullptr},
        {"mensual, enero", "01", true, 300, 80, true, false, 300, nullptr},
        {"sin fichero", "1", false, 0, 0, false, false, 0,
         "No se encuentra el fichero del ejercicio anterior"},
        {"fichero ilegible", "1", false, 0, 0, true, true, 0,
         "No se ha podido leer el fichero del ejercicio anterior"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(anterior);
        if (c.fichero && c.danado) {
            QFile f(anterior);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("esto no es una base de datos");
        } else if (c.fichero) {
            DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones"));
            if (c.de390)
                Almacenado(DbDatos, QStringLiteral("390E"), QStringLiteral("A"), 7, 16, c.de390);
            Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("4"), 4, 33, c.de303T4);
            Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("3"), 4, 33, 55);
            DbDatos.copiar(anterior);
            // This year's file holds nothing to carry: only last year's may be read.
            DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones"));
        }
        Dialogos::Guion guion;
        if (c.aviso)
            guion.responder(Dialogos::Respuesta::Aceptar,
                            QString::fromUtf8(c.aviso) + QStringLiteral(" (") + anterior +
                                QStringLiteral("). No se ha trasladado ninguna cuota a compensar "
                                               "de periodos anteriores; puede escribirla en la "
                                               "casilla [67]."),
                            {.titulo = QStringLiteral("Importación")});
        Importar(QStringLiteral("303"), QString::fromLatin1(c.periodo), c.mensual);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(guion.mostrados().size(), c.aviso ? 1 : 0);
        if (c.aviso) {
            EXPECT_TRUE(guion.mostrados()[0].texto.contains(QStringLiteral("casilla [67]")));
        }
        EXPECT_DOUBLE_EQ(Casilla(1, 31), c.compensar);
        EXPECT_DOUBLE_EQ(Casilla(4, 12), c.compensar);
        EXPECT_DOUBLE_EQ(Casilla(1, 3), 21);
    }
}

// A box the page does not define is never written: the write is refused with an error, so that
// another box of the page cannot take the value.
TEST_F(Libro303, CasillaQueLaHojaNoDefine) {
    Importar(QStringLiteral("303"), QStringLiteral("1"), false, false);
    CasillasImportacion c(impreso);
    EXPECT_TRUE(c.existe(1, 63));
    EXPECT_FALSE(c.existe(1, 64));
    EXPECT_FALSE(c.existe(5, 1));
    const double antes = Casilla(1, 64);
    try {
        c.numero(1, 64, 5);
        ADD_FAILURE() << "se escribió una casilla que la hoja no tiene";
    } catch (const ErrorSistema& e) {
        EXPECT_EQ(e.descripcion(),
                  QStringLiteral("El impreso no tiene la casilla 64 en la hoja 1."));
    }
    // Box 64 maps to the page's first box, which keeps its value.
    EXPECT_DOUBLE_EQ(Casilla(1, 64), antes);
}

// A failed read is reported with what was being read; on "retry" it runs again, otherwise the
// import ends with what it had written.
TEST_F(Libro303, ErrorAlLeerSeInformaYSeReintenta) {
    Asiento(D(4, 10), "I", "+", {{"Sí", 100, 21, 21}});
    DbDatos.execute(QStringLiteral("DROP TABLE Liquidaciones"));
    {
        InformadorGrabador informador;
        Importar(QStringLiteral("303"), QStringLiteral("2"), false, false);
        ASSERT_EQ(informador.llamadas.size(), 1);
        EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("ICargarValImportar()"));
        EXPECT_EQ(informador.llamadas[0].contexto, QStringLiteral("Liquidaciones"));
        EXPECT_DOUBLE_EQ(Casilla(1, 3), 0);
    }
    InformadorGrabador informador;
    informador.responder = [](const InformadorGrabador::Llamada&) {
        DbDatos.execute(
            QStringLiteral("CREATE TABLE Liquidaciones (Codigo TEXT(10), Modelo "
                           "TEXT(4), Tipo TEXT(2), Hoja SHORT, IndexCampo SHORT, "
                           "TipoCampo TEXT(1), ValorNume DOUBLE, ValorAlfa TEXT(255))"));
        return RespuestaError::Reintentar;
    };
    Importar(QStringLiteral("303"), QStringLiteral("2"), false, false);
    EXPECT_EQ(informador.llamadas.size(), 1);
    EXPECT_DOUBLE_EQ(Casilla(1, 3), 21);
}

// The 303 book holds no payroll, professional or rent entry for 110 and 115, and no activity for
// 130 and 131: each answers as when the books hold nothing for it, and models 110 and 115 still
// get the year of their signature.
TEST_F(Libro303, OtrosModelosSinDatos) {
    for (const char* modelo : {"110", "115", "130", "131"}) {
        SCOPED_TRACE(modelo);
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar,
                        QStringLiteral("No existen datos para realizar la importación"));
        Importar(QString::fromLatin1(modelo), QStringLiteral("1"), false, false);
        EXPECT_TRUE(guion.agotado());
        ASSERT_FALSE(guion.mostrados().isEmpty());
        EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Importación"));
        if (QString::fromLatin1(modelo) == u"110") {
            EXPECT_DOUBLE_EQ(Casilla(1, 40), 2017);
        }
        if (QString::fromLatin1(modelo) == u"115") {
            EXPECT_DOUBLE_EQ(Casilla(1, 31), 2017);
        }
    }
}

// The signing block: today's day, month in capitals and year, the taxpayer's town, and the bank
// account of the taxpayer, or of the partner on a partner's form whose share is not 100 %.
TEST(FirmaImportacion, FechaLugarYCuenta) {
    ImpresoCargado impreso;
    const RegistroMapa contribuyente = ContribuyentePrueba(false);
    ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("130"), QStringLiteral("1"),
                                        contribuyente));
    RegistroMapa socio{{QStringLiteral("BancoIBAN"), QStringLiteral("ES76")},
                       {QStringLiteral("BancoEntidad"), QStringLiteral("0049")},
                       {QStringLiteral("BancoOficina"), QVariant()},
                       {QStringLiteral("BancoDC"), QStringLiteral("12")},
                       {QStringLiteral("BancoCuenta"), QStringLiteral("1234567890")}};
    EXPECT_EQ(TextoCuentaImportacion(contribuyente, &socio, Importe::desdeEntero(100)),
              QStringLiteral("ES91  2100  0418  45  0200051332"));
    const QString cuentaSocio =
        TextoCuentaImportacion(contribuyente, &socio, Importe::desdeEntero(50));
    EXPECT_EQ(cuentaSocio, QStringLiteral("ES76  0049    12  1234567890"));
    EscribirFirmaImportacion(impreso, QStringLiteral("130"), QDate(2017, 4, 7),
                             QStringLiteral("SORIA"), cuentaSocio);
    EXPECT_DOUBLE_EQ(impreso.campo(1, 27).ValorNume, 7);
    EXPECT_EQ(impreso.campo(1, 28).ValorAlfa, QStringLiteral("ABRIL"));
    EXPECT_DOUBLE_EQ(impreso.campo(1, 29).ValorNume, 2017);
    EXPECT_EQ(impreso.campo(1, 26).ValorAlfa, QStringLiteral("SORIA"));
    EXPECT_EQ(impreso.campo(1, 23).ValorAlfa, cuentaSocio);
}

namespace {
// A simplified-regime business activity with one or two modules priced, for the second quarter.
QList<std::pair<QString, QVariant>> Empresarial(const char* epigrafe, double unidades,
                                                double precio, double porcentaje, double cuota) {
    return {{QStringLiteral("TipoActividad"), QStringLiteral("E")},
            {QStringLiteral("Regimen"), QStringLiteral("S")},
            {QStringLiteral("Epigrafe"), QString::fromLatin1(epigrafe)},
            {QStringLiteral("Unidad1"), Dinero(unidades)},
            {QStringLiteral("Precio1"), Dinero(precio)},
            {QStringLiteral("IndiceTemporada"), Dinero(1)},
            {QStringLiteral("PorcentajeTrimestre"), Dinero(porcentaje)},
            {QStringLiteral("CuotaTrimestre2"), Dinero(cuota)}};
}
} // namespace

// A quarterly filer in the second quarter with five simplified-regime business activities and
// one agricultural one: two business blocks a page (page 2, then page 3), the fifth left out;
// the modules' units and amounts (units × price, to the cent), the seventh module without a
// price taken as lottery sales at 21 %, the epigraph boxes with their auxiliary number, and the
// simplified regime's own VAT: intra-community acquisitions [51], reverse charge [53] and fixed
// assets [55].
TEST_F(Libro303, PaginasDelRegimenSimplificado) {
    SinErrores sinErrores;
    auto primera = Empresarial("453", 2, 1000, 6, 177.6);
    primera << std::pair{QStringLiteral("Unidad2"), Dinero(1.5)}
            << std::pair{QStringLiteral("Precio2"), Dinero(500)}
            << std::pair{QStringLiteral("LoteriaTrimestre2"), Dinero(1000)};
    ActividadIva(primera);
    ActividadIva(Empresarial("722 1", 3, 123.45, 4, 14.81));
    ActividadIva({{QStringLiteral("TipoActividad"), QStringLiteral("A")},
                  {QStringLiteral("Regimen"), QStringLiteral("S")},
                  {QStringLiteral("Epigrafe"), QStringLiteral("0101")},
                  {QStringLiteral("IngresosTrimestre2"), Dinero(10000)},
                  {QStringLiteral("IndiceAgricola"), 0.03},
                  {QStringLiteral("CuotaDevengada2"), Dinero(300)},
                  {QStringLiteral("PorcentajeTrimestre"), Dinero(2)},
                  {QStringLiteral("CuotaTrimestre2"), Dinero(6)}});
    ActividadIva(Empresarial("6919", 1, 99.99, 5, 5));
    ActividadIva(Empresarial("6721", 1, 50, 2, 1));
    ActividadIva(Empresarial("6591", 1, 77, 2, 1.54));
    // A general-regime activity has no block.
    ActividadIva({{QStringLiteral("TipoActividad"), QStringLiteral("E")},
                  {QStringLiteral("Regimen"), QStringLiteral("G")},
                  {QStringLiteral("Epigrafe"), QStringLiteral("6521")}});
    Asiento(D(5, 2), "I", "B", {{"Sí", 200, 21, 42}}, "S");
    Asiento(D(5, 3), "I", "I", {{"Sí", 100, 21, 21}}, "S");
    Asiento(D(5, 4), "G", "I", {{"Sí", 300, 21, 63}}, "S");
    Asiento(D(5, 5), "G", "+", {{"Sí", 300, 21, 63}}, "S");

    Importar(QStringLiteral("303"), QStringLiteral("2"), false, false);

    // Page 2: the first business activity (453, auxiliary 1) from box 10, the second (722 1,
    // written 722 with auxiliary 2) from box 48; the agricultural one from box 2.
    EXPECT_EQ(Texto(2, 10), QStringLiteral("453"));
    EXPECT_DOUBLE_EQ(Casilla(2, 10), 1);
    const std::pair<int, double> pagina2[] = {
        {11, 2},     {12, 2000}, {13, 1.5},   {14, 750}, {23, 1000},   {24, 210},    {25, 2960},
        {27, 1},     {28, 6},    {29, 177.6}, {49, 3},   {50, 370.35}, {63, 370.35}, {66, 4},
        {67, 14.81}, {2, 1},     {3, 10000},  {4, 0.03}, {5, 300},     {6, 2},       {7, 6}};
    for (const auto& [casilla, valor] : pagina2) {
        EXPECT_DOUBLE_EQ(Casilla(2, casilla), valor) << "hoja 2, casilla " << casilla;
        EXPECT_EQ(Texto(2, casilla), QStringLiteral("F")) << "hoja 2, casilla " << casilla;
    }
    EXPECT_EQ(Texto(2, 48), QStringLiteral("722"));
    EXPECT_DOUBLE_EQ(Casilla(2, 48), 2);
    // A box left at zero is not marked.
    EXPECT_EQ(Texto(2, 15), QString());
    // Page 3: the third and fourth business activities; the fifth finds no block.
    EXPECT_EQ(Texto(3, 10), QStringLiteral("6919"));
    EXPECT_DOUBLE_EQ(Casilla(3, 10), 1);
    EXPECT_DOUBLE_EQ(Casilla(3, 25), 99.99);
    EXPECT_EQ(Texto(3, 48), QStringLiteral("6721"));
    EXPECT_DOUBLE_EQ(Casilla(3, 48), 0);
    EXPECT_DOUBLE_EQ(Casilla(3, 63), 50);
    EXPECT_DOUBLE_EQ(Casilla(3, 2), 0);
    // [51], [53] and [55]; a current purchase of the simplified regime deducts nothing here.
    EXPECT_DOUBLE_EQ(Casilla(3, 82), 42);
    EXPECT_DOUBLE_EQ(Casilla(3, 84), 21);
    EXPECT_DOUBLE_EQ(Casilla(3, 86), 63);
    // The simplified regime's entries stay off page 1.
    EXPECT_DOUBLE_EQ(Casilla(1, 22), 0);

    ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
    // [47] = the instalments [F] 177,60 + 14,81 + 5,00 + 1,00 and [A] 6,00; [54] = [47] + [51] +
    // [53]; [57] = [55]; [58] = [54] - [57], which is the result [71].
    EXPECT_DOUBLE_EQ(Casilla(3, 78), 204.41);
    EXPECT_DOUBLE_EQ(Casilla(3, 85), 267.41);
    EXPECT_DOUBLE_EQ(Casilla(3, 88), 63);
    EXPECT_DOUBLE_EQ(Casilla(3, 89), 204.41);
    EXPECT_DOUBLE_EQ(Casilla(4, 34), 204.41);
}

// The third quarter takes that quarter's units, lottery sales, instalment and agricultural
// income; the year's regularised units and figures wait for the fourth.
TEST_F(Libro303, TercerTrimestreDelRegimenSimplificado) {
    SinErrores sinErrores;
    auto empresarial = Empresarial("453", 2, 1000, 6, 0);
    empresarial << std::pair{QStringLiteral("UnidadRegularizada1"), Dinero(5)}
                << std::pair{QStringLiteral("LoteriaTrimestre2"), Dinero(500)}
                << std::pair{QStringLiteral("LoteriaTrimestre3"), Dinero(1000)}
                << std::pair{QStringLiteral("CuotaTrimestre3"), Dinero(150)}
                << std::pair{QStringLiteral("CuotaDevengada"), Dinero(9999)};
    ActividadIva(empresarial);
    ActividadIva({{QStringLiteral("TipoActividad"), QStringLiteral("A")},
                  {QStringLiteral("Regimen"), QStringLiteral("S")},
                  {QStringLiteral("Epigrafe"), QStringLiteral("0101")},
                  {QStringLiteral("IngresosTrimestre2"), Dinero(7000)},
                  {QStringLiteral("IngresosTrimestre3"), Dinero(10000)},
                  {QStringLiteral("CuotaDevengada3"), Dinero(300)},
                  {QStringLiteral("CuotaDevengada"), Dinero(8888)},
                  {QStringLiteral("PorcentajeTrimestre"), Dinero(2)},
                  {QStringLiteral("CuotaTrimestre3"), Dinero(6)}});

    Importar(QStringLiteral("303"), QStringLiteral("3"), false, false);

    const std::pair<int, double> pagina2[] = {{11, 2}, {12, 2000}, {23, 1000}, {24, 210},
                                              {25, 2210}, {29, 150}, {3, 10000}, {5, 300},
                                              {7, 6}};
    for (const auto& [casilla, valor] : pagina2)
        EXPECT_DOUBLE_EQ(Casilla(2, casilla), valor) << "hoja 2, casilla " << casilla;
}

// Box 73, whether the taxpayer files exclusively under the simplified regime, answered from its
// VAT activities as the agency's design lists the answers: "1" all of them in the simplified
// regime (business or agricultural), "2" some in it and some in another regime, "3" none in it.
// The recalculation that follows the import keeps the answer.
TEST_F(Libro303, TributaSoloEnRegimenSimplificado) {
    SinErrores sinErrores;
    struct Caso {
        const char* nombre;
        QList<std::pair<const char*, const char*>> actividades; // kind and VAT regime
        const char* respuesta;
    };
    const Caso casos[] = {
        {"sólo simplificado", {{"E", "S"}, {"A", "S"}}, "1"},
        {"simplificado y general", {{"E", "S"}, {"E", "G"}}, "2"},
        {"simplificado y arrendamiento de locales", {{"E", "S"}, {"E", "L"}}, "2"},
        {"simplificado y régimen sin dato", {{"E", "S"}, {"E", nullptr}}, "2"},
        {"sólo general", {{"E", "G"}, {"E", "R"}}, "3"},
        {"sin actividades", {}, "3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Iva WHERE Codigo = ?"), {kCodigo303});
        for (const auto& [tipo, regimen] : c.actividades)
            ActividadIva({{QStringLiteral("TipoActividad"), QString::fromLatin1(tipo)},
                          {QStringLiteral("Regimen"),
                           regimen ? QVariant(QString::fromLatin1(regimen)) : QVariant()},
                          {QStringLiteral("Epigrafe"), QStringLiteral("6721")}});
        Importar(QStringLiteral("303"), QStringLiteral("2"), false);
        EXPECT_EQ(Texto(1, 73).toStdString(), c.respuesta);
    }
}

// The fourth quarter of a taxpayer exonerated from the yearly summary (a simplified-regime café
// and the leasing of premises): the regularised units, the yearly figures of each block, the
// activities on page 4 with the main one first, and the year's volume of operations from the
// entries and the stored returns of the earlier quarters. With a general-regime shop as well,
// there is no yearly information.
TEST_F(Libro303, CuartoTrimestreConInformacionAnual) {
    SinErrores sinErrores;
    ActividadIva({{QStringLiteral("TipoActividad"), QStringLiteral("E")},
                  {QStringLiteral("Regimen"), QStringLiteral("S")},
                  {QStringLiteral("Epigrafe"), QStringLiteral("6721")},
                  {QStringLiteral("Descripcion"), QStringLiteral("Cafetería")},
                  {QStringLiteral("ActividadPrincipal"), QStringLiteral("No")},
                  {QStringLiteral("Unidad1"), Dinero(5)},
                  {QStringLiteral("UnidadRegularizada1"), Dinero(2)},
                  {QStringLiteral("Precio1"), Dinero(1000)},
                  {QStringLiteral("CuotaDevengada"), Dinero(2000)},
                  {QStringLiteral("CuotaSoportada"), Dinero(300)},
                  {QStringLiteral("Por1Devengada"), Dinero(20)},
                  {QStringLiteral("IndiceTemporada"), Dinero(1)},
                  {QStringLiteral("Resultado"), Dinero(1680)},
                  {QStringLiteral("PorcentajeMinimo"), Dinero(20)},
                  {QStringLiteral("CuotaMinima"), Dinero(400)},
                  {QStringLiteral("CuotaDerivada"), Dinero(1680)}});
    ActividadIva({{QStringLiteral("TipoActividad"), QStringLiteral("E")},
                  {QStringLiteral("Regimen"), QStringLiteral("G")},
                  {QStringLiteral("Epigrafe"), QStringLiteral("8612")},
                  {QStringLiteral("Descripcion"), QStringLiteral("Alquiler de locales")},
                  {QStringLiteral("ActividadPrincipal"), QStringLiteral("Sí")}});
    // The rents of the year; a cash-criterion rent of November collected in December; one not
    // collected; an intra-community supply of the quarter; the simplified regime's income.
    for (int mes : {1, 4, 7, 10})
        Asiento(D(mes, 1), "I", "+", {{"Sí", 1000, 21, 210}});
    Asiento(D(11, 30), "I", "+", {{"Sí", 100, 21, 21}}, "G", "Z", D(12, 15));
    Asiento(D(12, 1), "I", "+", {{"Sí", 999, 21, 209.79}}, "G", "Z");
    Asiento(D(11, 2), "I", "H", {{"No", 30, 0, 0}});
    Asiento(D(2, 1), "I", "+", {{"Sí", 500, 10, 50}}, "S");
    Asiento(D(11, 1), "I", "+", {{"Sí", 700, 10, 70}}, "S");
    // The stored returns of quarters 1 to 3.
    for (const char* t : {"1", "2", "3"})
        Almacenado(DbDatos, QStringLiteral("303E"), QString::fromLatin1(t), 1, 1, 1000);
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("1"), 4, 2, 100);
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("2"), 4, 3, 200);
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("1"), 3, 78, 40);
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("2"), 3, 78, 50);
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("3"), 3, 78, 60);

    Importar(QStringLiteral("303"), QStringLiteral("4"), false, false);

    EXPECT_DOUBLE_EQ(Casilla(1, 1), 1100); // [07]: October's rent and the rent collected
    // The café's block with the regularised units and its yearly figures.
    const std::pair<int, double> bloque[] = {{11, 2},   {12, 2000}, {25, 2000}, {30, 320},
                                             {31, 1},   {32, 1680}, {33, 20},   {34, 0},
                                             {35, 400}, {36, 1680}};
    for (const auto& [casilla, valor] : bloque)
        EXPECT_DOUBLE_EQ(Casilla(2, casilla), valor) << "hoja 2, casilla " << casilla;
    // The activities, the main one first: the leasing of premises (key 3) and the café (key 1).
    EXPECT_EQ(Texto(4, 57), QStringLiteral("Alquiler de locales"));
    EXPECT_DOUBLE_EQ(Casilla(4, 58), 3);
    EXPECT_EQ(Texto(4, 59), QStringLiteral("8612"));
    EXPECT_EQ(Texto(4, 60), QStringLiteral("Cafetería"));
    EXPECT_DOUBLE_EQ(Casilla(4, 61), 1);
    EXPECT_EQ(Texto(4, 62), QStringLiteral("6721"));
    EXPECT_EQ(Texto(4, 63), QString());
    // [80]: the year's general-regime output bases, 4 × 1.000 + 100 + 999: the cash criterion's
    // rents by their date, the uncollected one too (Ley 37/1992 art. 121.Tres).
    EXPECT_DOUBLE_EQ(Casilla(4, 76), 4 * 1000 + 100 + 999);
    // [82]: this quarter's intra-community supplies, the first quarter's and the second's exports.
    EXPECT_DOUBLE_EQ(Casilla(4, 78), 330);
    // [49]: the instalments of the earlier quarters; [86]: the simplified regime's income.
    EXPECT_DOUBLE_EQ(Casilla(3, 80), 150);
    EXPECT_DOUBLE_EQ(Casilla(4, 82), 1200);
    // The quarter's own boxes keep the quarter's figures.
    EXPECT_DOUBLE_EQ(Casilla(4, 2), 30); // [59]

    ActividadIva({{QStringLiteral("TipoActividad"), QStringLiteral("E")},
                  {QStringLiteral("Regimen"), QStringLiteral("G")},
                  {QStringLiteral("Epigrafe"), QStringLiteral("6521")}});
    Importar(QStringLiteral("303"), QStringLiteral("4"), false, false);
    EXPECT_EQ(Texto(4, 57), QString());
    EXPECT_DOUBLE_EQ(Casilla(4, 76), 0);
    EXPECT_DOUBLE_EQ(Casilla(4, 82), 0);
    EXPECT_DOUBLE_EQ(Casilla(2, 12), 2000);
}

// (mended) The VAT card the taxpayer window stores empty when its folder is opened (general
// regime, one blank in its texts, no epigraph) is no activity: beside a café of the simplified
// regime, box 73 answers "1", and in the fourth quarter the café alone gets the yearly
// information.
TEST_F(Libro303, LaFichaSinEpigrafeNoEsUnaActividad) {
    SinErrores sinErrores;
    ActividadIva({{QStringLiteral("TipoActividad"), QStringLiteral("E")},
                  {QStringLiteral("Regimen"), QStringLiteral("G")},
                  {QStringLiteral("Epigrafe"), QStringLiteral(" ")},
                  {QStringLiteral("Descripcion"), QStringLiteral(" ")},
                  {QStringLiteral("ActividadPrincipal"), QStringLiteral("No")}});
    ActividadIva({{QStringLiteral("TipoActividad"), QStringLiteral("E")},
                  {QStringLiteral("Regimen"), QStringLiteral("S")},
                  {QStringLiteral("Epigrafe"), QStringLiteral("6721")},
                  {QStringLiteral("Descripcion"), QStringLiteral("Cafetería")},
                  {QStringLiteral("ActividadPrincipal"), QStringLiteral("No")}});
    Importar(QStringLiteral("303"), QStringLiteral("4"), false, false);
    EXPECT_EQ(Texto(1, 73), QStringLiteral("1"));
    EXPECT_EQ(Texto(4, 57), QStringLiteral("Cafetería"));
    EXPECT_EQ(Texto(4, 59), QStringLiteral("6721"));
    EXPECT_EQ(Texto(4, 60), QString());
}

// Page 4 lists six activities (boxes 57 to 74); a seventh is left off rather than written over
// the volume of operations that follows.
TEST_F(Libro303, SeisActividadesEnLaInformacionAnual) {
    SinErrores sinErrores;
    for (int i = 1; i <= 7; ++i)
        ActividadIva({{QStringLiteral("TipoActividad"), QStringLiteral("E")},
                      {QStringLiteral("Regimen"), QStringLiteral("S")},
                      {QStringLiteral("Epigrafe"), QStringLiteral("672%1").arg(i)},
                      {QStringLiteral("Descripcion"), QStringLiteral("Actividad %1").arg(i)}});
    Asiento(D(10, 1), "I", "+", {{"Sí", 1000, 21, 210}});
    Importar(QStringLiteral("303"), QStringLiteral("4"), false, false);
    EXPECT_EQ(Texto(4, 72), QStringLiteral("Actividad 6"));
    EXPECT_EQ(Texto(4, 74), QStringLiteral("6726"));
    EXPECT_DOUBLE_EQ(Casilla(4, 76), 1000);
    EXPECT_DOUBLE_EQ(Casilla(4, 77), 0);
}

// Models 310 and 311 reach the 303 section and fill nothing, without a message; every import
// starts with the Ceuta and Melilla mark of the form cleared.
TEST_F(Libro303, Modelos310Y311NoEscribenNada) {
    Asiento(D(1, 10), "I", "+", {{"Sí", 100, 21, 21}});
    for (const char* modelo : {"310", "311"}) {
        SCOPED_TRACE(modelo);
        Importar(QStringLiteral("303"), QStringLiteral("1"), false, false);
        impreso.ActividadCeutaMelilla = 1;
        LimpiarParaImportar(impreso);
        Dialogos::Guion guion;
        ImportacionImpreso datos;
        datos.codigoContribuyente = kCodigo303;
        datos.periodo = QStringLiteral("1");
        datos.codigoModelo = QString::fromLatin1(modelo);
        datos.impreso = &impreso;
        datos.prefijo = QStringLiteral("E");
        FuenteImportacion fuente;
        fuente.datos = &DbDatos;
        fuente.contribuyente = &contribuyente;
        ImportarDatosModelo(datos, fuente);
        EXPECT_TRUE(guion.mostrados().isEmpty());
        EXPECT_EQ(impreso.ActividadCeutaMelilla, 0);
        EXPECT_DOUBLE_EQ(Casilla(1, 3), 0);
    }
}
