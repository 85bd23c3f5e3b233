#include "forms/import/libro_303.h"

// Hand-worked returns of 2016. Box numbers are those of the program's form (page, number); the
// official box is given beside each. Rates in force in 2016: 21, 10 and 4 % (Ley 37/1992 del IVA,
// arts. 90 and 91), equivalence surcharges 5,2, 1,4 and 0,5 % (art. 161).

namespace {
QDate D(int mes, int dia) { return QDate(2016, mes, dia); }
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

    Importar(QStringLiteral("303"), QStringLiteral("1"), false);

    EXPECT_DOUBLE_EQ(Casilla(1, 1), 1333.33); // [07]
    EXPECT_DOUBLE_EQ(Casilla(1, 3), 280);     // [09]
    EXPECT_DOUBLE_EQ(Casilla(1, 2), 21);      // [08]: 280 / 1.333,33 = 21,0000525 %
    EXPECT_DOUBLE_EQ(Casilla(1, 4), 500);     // [04]
    EXPECT_DOUBLE_EQ(Casilla(1, 5), 10);      // [05]
    EXPECT_DOUBLE_EQ(Casilla(1, 6), 50);      // [06]
    EXPECT_DOUBLE_EQ(Casilla(1, 7), 200);     // [01]
    EXPECT_DOUBLE_EQ(Casilla(1, 8), 4);       // [02]
    EXPECT_DOUBLE_EQ(Casilla(1, 9), 8);       // [03]
    EXPECT_DOUBLE_EQ(Casilla(1, 10), 300);    // [22]
    EXPECT_DOUBLE_EQ(Casilla(1, 11), 5.2);    // [23]
    EXPECT_DOUBLE_EQ(Casilla(1, 12), 15.6);   // [24]
    EXPECT_DOUBLE_EQ(Casilla(1, 33), -100);   // [14]
    EXPECT_DOUBLE_EQ(Casilla(1, 34), -21);    // [15]
    EXPECT_DOUBLE_EQ(Casilla(1, 43), 400);    // [28]
    EXPECT_DOUBLE_EQ(Casilla(1, 22), 84);     // [29]
    EXPECT_DOUBLE_EQ(Casilla(1, 57), 2000);   // [30]
    EXPECT_DOUBLE_EQ(Casilla(1, 23), 420);    // [31]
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
