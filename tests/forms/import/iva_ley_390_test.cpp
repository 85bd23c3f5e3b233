#include "forms/import/libro_390.h"

// The annual summary 390 reads the year's entries as the 303 does, by Ley 37/1992: each class and
// regime of an entry through the summary gathered from the data file. Page 2: the output VAT at
// 21 % [05]/[06] (5/6), the intra-community acquisitions at 21 % (19/20); page 3: the interior
// purchases at any other rate than 4, 7, 8, 10, 16 and 18 % (34/35), at 21 % among them.

namespace iva_ley_390 {

TEST_F(Libro390, CadaClaseYRegimenComoLaLey) {
    SinErrores sinErrores;
    struct Caja {
        int hoja, casilla;
        double valor;
    };
    const struct Caso {
        const char* nombre;
        QDate fecha;
        const char* tipo;
        const char* clase;
        Linea303 linea;
        const char* regimen;
        const char* caja;
        QDate cobro;
        QList<Caja> casillas;
    } casos[] = {
        {"venta del régimen general",
         QDate(2016, 2, 10),
         "I",
         "+",
         {"Sí", 1000, 21, 210},
         "G",
         nullptr,
         {},
         {{2, 5, 1000}, {2, 6, 210}}},
        // (mended) The farmer charges no VAT on his sales (art. 129.Uno): the summary repeated
        // the 303's 1.000/210.
        {"venta del agricultor",
         QDate(2016, 2, 10),
         "I",
         "+",
         {"Sí", 1000, 21, 210},
         "A",
         nullptr,
         {},
         {{2, 5, 0}, {2, 6, 0}}},
        {"venta del agricultor con compensación",
         QDate(2016, 2, 10),
         "I",
         "+",
         {"Sí", 1000, 12, 120},
         "A",
         nullptr,
         {},
         {{2, 23, 0}, {2, 24, 0}}},
        // What the farmer owes all the same (art. 129.Uno, 2.º).
        {"adquisición intracomunitaria del agricultor",
         QDate(2016, 2, 10),
         "I",
         "B",
         {"Sí", 1000, 21, 210},
         "A",
         nullptr,
         {},
         {{2, 19, 1000}, {2, 20, 210}}},
        // (mended) Outlays are the client's (arts. 78.Tres.3.º and 97): 1.000 + 210 deducted.
        {"suplido pagado",
         QDate(2016, 2, 10),
         "G",
         "S",
         {"Sí", 1000, 21, 210},
         "G",
         nullptr,
         {},
         {{3, 34, 0}, {3, 35, 0}}},
        {"compra corriente",
         QDate(2016, 2, 10),
         "G",
         "+",
         {"Sí", 1000, 21, 210},
         "G",
         nullptr,
         {},
         {{3, 34, 1000}, {3, 35, 210}}},
        // The compensation paid to a farmer is no purchase at a rate (art. 134): its box [61]
        // comes from the returns.
        {"compensación pagada",
         QDate(2016, 2, 10),
         "G",
         "+",
         {"Sí", 1000, 12, 120},
         "G",
         nullptr,
         {},
         {{3, 34, 0}, {3, 35, 0}}},
        // (mended) The cash criterion does not reach an intra-community acquisition (art. 163
        // nonies.Cuatro): paid the next year, it was left out of the year.
        {"adquisición intracomunitaria pagada en 2017",
         QDate(2016, 12, 10),
         "I",
         "B",
         {"Sí", 1000, 21, 210},
         "G",
         "Z",
         QDate(2017, 1, 15),
         {{2, 19, 1000}, {2, 20, 210}}},
        {"venta cobrada en 2017",
         QDate(2016, 12, 10),
         "I",
         "+",
         {"Sí", 1000, 21, 210},
         "G",
         "Z",
         QDate(2017, 1, 15),
         {{2, 5, 0}, {2, 6, 0}}},
        // (mended) An entry of another year is none of 2016's.
        {"venta de 2017",
         QDate(2017, 2, 10),
         "I",
         "+",
         {"Sí", 1000, 21, 210},
         "G",
         nullptr,
         {},
         {{2, 5, 0}, {2, 6, 0}}},
        {"marca SI",
         QDate(2016, 2, 10),
         "I",
         "+",
         {"SI", 1000, 21, 210},
         "G",
         nullptr,
         {},
         {{2, 5, 1000}, {2, 6, 210}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigo303});
        Asiento(c.fecha, c.tipo, c.clase, {c.linea}, c.regimen, c.caja, c.cobro);
        // An ordinary entry of each side, so that both sides are taken from the entries.
        Asiento(QDate(2016, 6, 1), "I", "+", {{"Sí", 1, 4, 0.04}});
        Asiento(QDate(2016, 6, 1), "G", "+", {{"Sí", 1, 4, 0.04}});
        const Resultado390 r = Calcular();
        for (const Caja& k : c.casillas)
            EXPECT_DOUBLE_EQ(N(r, k.hoja, k.casilla), k.valor)
                << "hoja " << k.hoja << ", casilla " << k.casilla;
    }
}

// What the summary leaves out, or counts where the user may not expect, is named in its closing
// notice, each entry by date, concept and amount: a quota on a class that neither charges nor
// deducts it, an undated entry (counted in the year), an entry of another year (not counted).
TEST_F(Libro390, LoQueElResumenDejaFueraSeNombra) {
    SinErrores sinErrores;
    const struct Caso {
        const char* nombre;
        QDate fecha;
        const char* tipo;
        const char* clase;
        Linea303 linea;
        QString aviso;     // empty: none of these
        double base, cuota; // [05]/[06], beside the ordinary sale of 1,00 at 4 %
    } casos[] = {
        {"exportación con cuota", QDate(2016, 2, 10), "I", "K", {"Sí", 1000, 21, 210},
         kAvisoCuotaSinIva + QStringLiteral("\n\n10/02/2016, Ventas, importe 1.210,00"), 0, 0},
        {"suplido con cuota", QDate(2016, 2, 10), "G", "S", {"Sí", 1000, 21, 210},
         kAvisoCuotaSinIva + QStringLiteral("\n\n10/02/2016, Ventas, importe 1.210,00"), 0, 0},
        {"sin fecha", QDate(), "I", "+", {"Sí", 1000, 21, 210},
         kAvisoSinFecha + QStringLiteral("\n\nVentas, importe 1.210,00"), 1000, 210},
        {"de 2015", QDate(2015, 3, 10), "I", "+", {"Sí", 1000, 21, 210},
         kAvisoOtroAnyo + QStringLiteral("\n\n10/03/2015, Ventas, importe 1.210,00"), 0, 0},
        {"venta del año", QDate(2016, 2, 10), "I", "+", {"Sí", 1000, 21, 210}, {}, 1000, 210},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigo303});
        Asiento(c.fecha, c.tipo, c.clase, {c.linea});
        DbDatos.execute(QStringLiteral("UPDATE Movimientos SET Concepto = 'Ventas', "
                                       "ImporteFactura = 1210 WHERE Codigo = ?"),
                        {kCodigo303});
        // An ordinary entry of each side, so that both sides are taken from the entries.
        Asiento(QDate(2016, 6, 1), "I", "+", {{"Sí", 1, 4, 0.04}});
        Asiento(QDate(2016, 6, 1), "G", "+", {{"Sí", 1, 4, 0.04}});
        const Resultado390 r = Calcular();
        QStringList nombran;
        for (const QString& a : r.avisos)
            if (a.startsWith(u"Estos asientos")) nombran << a;
        EXPECT_EQ(nombran, c.aviso.isEmpty() ? QStringList() : QStringList{c.aviso});
        EXPECT_DOUBLE_EQ(N(r, 2, 5), c.base);
        EXPECT_DOUBLE_EQ(N(r, 2, 6), c.cuota);
    }
}

} // namespace iva_ley_390
