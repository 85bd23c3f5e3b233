#include "forms/import/importar_390.h"
#include "forms/import/libro_303.h"
#include "forms/import/paso_importacion.h"

// Each class and regime of an entry as Ley 37/1992 settles it, through the real import of the
// 303. Box numbers are the program's form's (page, number), the official box beside each:
// page 1 [01]/[03] 1/3, [10]/[11] 19/20, [14]/[15] 33/34, [28]/[29] 43/22, [36]/[37] 60/26,
// [42] 39; page 4 [59] 2, [60] 3, [61] 4.

namespace iva_ley_303 {

QDate D(int mes, int dia) {
    return QDate(2016, mes, dia);
}

struct Caja {
    int hoja, casilla;
    double valor;
};

TEST_F(Libro303, CadaClaseYRegimenComoLaLey) {
    SinErrores sinErrores;
    const struct Caso {
        const char* nombre;
        const char* tipo;
        const char* clase;
        Linea303 linea;
        const char* regimen;
        QList<Caja> casillas;
    } casos[] = {
        // (mended) Under the agricultural regime the farmer charges no VAT on his sales (art.
        // 129.Uno); the compensation he receives is the buyer's to deduct (art. 130). They went
        // to [14]/[15] 1.000/120 and to [07]/[09] 1.000/210.
        {"agraria: venta con la compensación del 12 %",
         "I",
         "+",
         {"Sí", 1000, 12, 120},
         "A",
         {{1, 33, 0}, {1, 34, 0}, {1, 1, 0}, {1, 3, 0}, {1, 39, 0}}},
        {"agraria: venta al 21 %",
         "I",
         "+",
         {"Sí", 1000, 21, 210},
         "A",
         {{1, 1, 0}, {1, 3, 0}, {1, 33, 0}, {1, 34, 0}}},
        // (mended) The farmer deducts nothing (art. 129.Dos): 500 + 105 went to [42] as 105,00.
        {"agraria: compra",
         "G",
         "+",
         {"Sí", 500, 21, 105},
         "A",
         {{1, 39, 0}, {1, 43, 0}, {1, 22, 0}}},
        {"agraria: compra de bienes de inversión",
         "G",
         "I",
         {"Sí", 500, 21, 105},
         "A",
         {{1, 39, 0}, {1, 57, 0}, {1, 23, 0}}},
        // What the farmer owes all the same: an intra-community acquisition (art. 129.Uno, 2.º).
        {"agraria: contraprestación de adquisición intracomunitaria",
         "I",
         "B",
         {"Sí", 1000, 21, 210},
         "A",
         {{1, 19, 1000}, {1, 20, 210}}},
        {"agraria: adquisición intracomunitaria",
         "G",
         "B",
         {"Sí", 1000, 21, 210},
         "A",
         {{1, 60, 0}, {1, 26, 0}, {1, 39, 0}}},
        // [42]: the compensation a general-regime buyer paid to a farmer (arts. 130.Tres, 134).
        {"compensación agrícola pagada",
         "G",
         "+",
         {"Sí", 1000, 12, 120},
         "G",
         {{1, 39, 120}, {1, 43, 0}, {1, 22, 0}}},
        {"compensación ganadera pagada",
         "G",
         "+",
         {"Sí", 2000, 10.5, 210},
         "G",
         {{1, 39, 210}, {1, 43, 0}, {1, 22, 0}}},
        // (mended) Outlays are paid in the client's name: nothing of them is deducted (arts.
        // 78.Tres.3.º and 97), nor charged on their refund. 1.000 + 210 went to [28]/[29].
        {"suplido pagado",
         "G",
         "S",
         {"Sí", 1000, 21, 210},
         "G",
         {{1, 43, 0}, {1, 22, 0}, {1, 40, 0}}},
        {"suplido repercutido",
         "I",
         "S",
         {"Sí", 1000, 21, 210},
         "G",
         {{1, 1, 0}, {1, 3, 0}, {1, 33, 0}}},
        // A provision of funds marked for VAT is a payment on account: VAT accrues on it (art.
        // 75.Dos).
        {"provisión de fondos con IVA",
         "I",
         "P",
         {"Sí", 1000, 21, 210},
         "G",
         {{1, 1, 1000}, {1, 3, 210}}},
        {"provisión de fondos pagada con IVA",
         "G",
         "P",
         {"Sí", 1000, 21, 210},
         "G",
         {{1, 43, 1000}, {1, 22, 210}}},
        // (mended) A purchase not subject is not the taxpayer's supply: not in [61] (it took 700).
        {"compra no sujeta", "G", "X", {"No", 700, 0, 0}, "G", {{4, 4, 0}}},
        {"venta no sujeta", "I", "X", {"No", 700, 0, 0}, "G", {{4, 4, 700}}},
        // (mended) The mark in every spelling, as an exchange or transfer file may carry it: the
        // 303 dropped these lines without a word.
        {"marca SI", "I", "+", {"SI", 100, 21, 21}, "G", {{1, 1, 100}, {1, 3, 21}}},
        {"marca Si", "I", "+", {"Si", 100, 21, 21}, "G", {{1, 1, 100}, {1, 3, 21}}},
        {"marca si", "G", "+", {"si", 100, 21, 21}, "G", {{1, 43, 100}, {1, 22, 21}}},
        {"marca SÍ", "I", "B", {"SÍ", 100, 21, 21}, "G", {{1, 19, 100}, {1, 20, 21}}},
        // (mended) The surcharge goes with the taxpayer's own deliveries alone (art. 156): a
        // credit note of an intra-community acquisition modifies none. Its surcharge went to
        // [25]/[26], while the acquisition itself had none.
        {"abono de adquisición intracomunitaria con recargo", "I", "B",
         {"Sí", -100, 21, -21, 5.2, -5.2}, "G",
         {{1, 33, -100}, {1, 34, -21}, {1, 35, 0}, {1, 36, 0}}},
        {"abono de venta con recargo", "I", "+", {"Sí", -100, 21, -21, 5.2, -5.2}, "G",
         {{1, 33, -100}, {1, 34, -21}, {1, 35, -100}, {1, 36, -5.2}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigo303});
        Asiento(D(2, 10), c.tipo, c.clase, {c.linea}, c.regimen);
        Importar(QStringLiteral("303"), QStringLiteral("1"), false, false);
        for (const Caja& k : c.casillas)
            EXPECT_DOUBLE_EQ(Casilla(k.hoja, k.casilla), k.valor)
                << "hoja " << k.hoja << ", casilla " << k.casilla;
    }
}

// (mended) Under the cash criterion an export, an intra-community delivery and an intra-community
// acquisition (both its deduction and its counterpart) accrue when made, not when collected or
// paid (Ley 37/1992 art. 163 nonies.Cuatro): a March export collected in May was in the second
// quarter's [60], an acquisition paid in April in its [10]/[11] and [36]/[37]. A sale of the
// taxpayer's own still waits for its collection.
TEST_F(Libro303, CriterioDeCajaNoAlcanzaExportacionesNiIntracomunitarias) {
    SinErrores sinErrores;
    const struct Caso {
        const char* nombre;
        const char* tipo;
        const char* clase;
        Linea303 linea;
        QDate cobro;
        const char* trimestre; // the quarter whose return counts it
        QList<Caja> casillas;
    } casos[] = {
        {"exportación", "I", "K", {"No", 1000, 0, 0}, D(5, 4), "1", {{4, 3, 1000}}},
        {"entrega intracomunitaria", "I", "H", {"No", 800, 0, 0}, D(4, 20), "1", {{4, 2, 800}}},
        {"adquisición intracomunitaria",
         "G",
         "B",
         {"Sí", 1000, 21, 210},
         D(4, 15),
         "1",
         {{1, 60, 1000}, {1, 26, 210}}},
        {"contraprestación de la adquisición",
         "I",
         "B",
         {"Sí", 1000, 21, 210},
         D(4, 15),
         "1",
         {{1, 19, 1000}, {1, 20, 210}}},
        {"importación",
         "G",
         "D",
         {"Sí", 1000, 21, 210},
         D(4, 15),
         "1",
         {{1, 58, 1000}, {1, 24, 210}}},
        {"venta propia",
         "I",
         "+",
         {"Sí", 1000, 21, 210},
         D(4, 15),
         "2",
         {{1, 1, 1000}, {1, 3, 210}}},
        {"compra propia",
         "G",
         "+",
         {"Sí", 1000, 21, 210},
         D(4, 15),
         "2",
         {{1, 43, 1000}, {1, 22, 210}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigo303});
        Asiento(D(3, 20), c.tipo, c.clase, {c.linea}, "G", "Z", c.cobro);
        for (const char* trimestre : {"1", "2"}) {
            SCOPED_TRACE(trimestre);
            Importar(QStringLiteral("303"), QString::fromLatin1(trimestre), false, false);
            const bool suyo = trimestre == std::string(c.trimestre);
            for (const Caja& k : c.casillas)
                EXPECT_DOUBLE_EQ(Casilla(k.hoja, k.casilla), suyo ? k.valor : 0)
                    << "hoja " << k.hoja << ", casilla " << k.casilla;
        }
    }
}

// (mended) What the return leaves out or places by a rule is named in the import's notice, by
// date, concept and amount: a mark that is none of the column's, a quota on a line of a class
// that charges and deducts nothing, an undated entry counted in the year's last period, and an
// entry dated in another year, which no return of 2016 counts (it counted in the return of its
// month). Each went by without a word.
TEST_F(Libro303, LoQueElImpresoDejaFueraSeNombra) {
    const QString kMarca = QStringLiteral(
        "Estos asientos tienen líneas con importes y sin marcar en la columna «I.V.A.» (ni «Sí», "
        "ni «No», ni «Ex»), como quedan los hechos con un concepto sin marcas, o con otra marca, "
        "como puede traerla un fichero: su IVA no se ha sumado en el impreso. Márquelas en la "
        "ventana de movimientos y vuelva a importar.");
    const struct Caso {
        const char* nombre;
        QDate fecha;
        const char* tipo;
        const char* clase;
        Linea303 linea;
        const char* periodo;
        QString aviso;      // empty: none
        double base, cuota; // [01]/[03]
    } casos[] = {
        {"marca de otra clase",
         D(2, 10),
         "I",
         "+",
         {"S", 1000, 21, 210},
         "1",
         kMarca + QStringLiteral("\n\n10/02/2016, Ventas"),
         0,
         0},
        {"marca SI", D(2, 10), "I", "+", {"SI", 1000, 21, 210}, "1", {}, 1000, 210},
        {"exportación con cuota",
         D(2, 10),
         "I",
         "K",
         {"Sí", 1000, 21, 210},
         "1",
         kAvisoCuotaSinIva + QStringLiteral("\n\n10/02/2016, Ventas, importe 1.210,00"),
         0,
         0},
        {"entrega intracomunitaria con cuota",
         D(2, 10),
         "I",
         "H",
         {"Sí", 1000, 21, 210},
         "1",
         kAvisoCuotaSinIva + QStringLiteral("\n\n10/02/2016, Ventas, importe 1.210,00"),
         0,
         0},
        {"amortización con cuota",
         D(2, 10),
         "G",
         "M",
         {"Sí", 1000, 21, 210},
         "1",
         kAvisoCuotaSinIva + QStringLiteral("\n\n10/02/2016, Ventas, importe 1.210,00"),
         0,
         0},
        {"empleados con cuota",
         D(2, 10),
         "G",
         "E",
         {"Sí", 1000, 21, 210},
         "1",
         kAvisoCuotaSinIva + QStringLiteral("\n\n10/02/2016, Ventas, importe 1.210,00"),
         0,
         0},
        {"exportación sin cuota", D(2, 10), "I", "K", {"No", 1000, 0, 0}, "1", {}, 0, 0},
        {"sin fecha, cuarto trimestre",
         QDate(),
         "I",
         "+",
         {"Sí", 1000, 21, 210},
         "4",
         kAvisoSinFecha + QStringLiteral("\n\nVentas, importe 1.210,00"),
         1000,
         210},
        {"sin fecha, primer trimestre", QDate(), "I", "+", {"Sí", 1000, 21, 210}, "1", {}, 0, 0},
        {"de 2015",
         QDate(2015, 3, 10),
         "I",
         "+",
         {"Sí", 1000, 21, 210},
         "1",
         kAvisoOtroAnyo + QStringLiteral("\n\n10/03/2015, Ventas, importe 1.210,00"),
         0,
         0},
        {"de 2017",
         QDate(2017, 2, 1),
         "I",
         "+",
         {"Sí", 1000, 21, 210},
         "1",
         kAvisoOtroAnyo + QStringLiteral("\n\n01/02/2017, Ventas, importe 1.210,00"),
         0,
         0},
        {"de 2017, en otro trimestre",
         QDate(2017, 2, 1),
         "I",
         "+",
         {"Sí", 1000, 21, 210},
         "2",
         {},
         0,
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigo303});
        Asiento(c.fecha, c.tipo, c.clase, {c.linea});
        DbDatos.execute(QStringLiteral("UPDATE Movimientos SET Concepto = 'Ventas', "
                                       "ImporteFactura = 1210 WHERE Codigo = ?"),
                        {kCodigo303});
        Dialogos::Guion guion;
        if (!c.aviso.isEmpty())
            guion.responder(Dialogos::Respuesta::Aceptar, c.aviso,
                            {.titulo = QStringLiteral("Importación"),
                             .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion});
        Importar(QStringLiteral("303"), QString::fromLatin1(c.periodo), false, false);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(guion.desajustes().isEmpty()) << guion.desajustes().join(u'\n').toStdString();
        const QStringList textos = guion.textos();
        EXPECT_FALSE(std::any_of(textos.cbegin(), textos.cend(), [&](const QString& t) {
            return t.startsWith(u"Estos asientos") && t != c.aviso;
        })) << textos.join(u'\n').toStdString();
        EXPECT_DOUBLE_EQ(Casilla(1, 1), c.base);
        EXPECT_DOUBLE_EQ(Casilla(1, 3), c.cuota);
    }
}

// The last period's additional information [80] (page 4, box 76) for a taxpayer exonerated from
// the summary: the year's volume of operations in the general regime, which only the taxpayer's
// own deliveries and services make (Ley 37/1992 art. 121). (mended) Outlays paid in the client's
// name ("S", art. 78.Tres.3.º), the counterparts of intra-community acquisitions ("B", "C"),
// imports ("D", "G") and reverse charges owed ("I"), none of them his supply, and an entry dated
// in another year, were added to it; a sale under the cash criterion counted only once collected,
// and then whatever the year of its collection. Beside each case a sale of 1.000 in October.
TEST_F(Libro303, VolumenDeOperacionesSoloDeEntregasPropias) {
    SinErrores sinErrores;
    ActividadIva({{QStringLiteral("TipoActividad"), QStringLiteral("E")},
                  {QStringLiteral("Regimen"), QStringLiteral("G")},
                  {QStringLiteral("Epigrafe"), QStringLiteral("8612")},
                  {QStringLiteral("Descripcion"), QStringLiteral("Alquiler de locales")},
                  {QStringLiteral("ActividadPrincipal"), QStringLiteral("Sí")}});
    const struct Caso {
        const char* nombre;
        QDate fecha;
        const char* clase;
        Linea303 linea;
        double volumen; // 1.000 and what the case adds by art. 121
        QDate cobro = QDate(); // under the cash criterion: its collection, or none yet
        bool caja = false;
    } casos[] = {
        {"venta", D(5, 3), "+", {"Sí", 500, 21, 105}, 1000 + 500},
        {"venta de la clase A", D(5, 3), "A", {"Sí", 500, 21, 105}, 1000 + 500},
        {"venta de la clase F", D(5, 3), "F", {"Sí", 500, 21, 105}, 1000 + 500},
        // A payment on account accrues when paid (art. 75.Dos): a supply of the year.
        {"provisión de fondos", D(5, 3), "P", {"Sí", 500, 21, 105}, 1000 + 500},
        {"abono de venta", D(5, 3), "+", {"Sí", -200, 21, -42}, 1000 - 200},
        {"venta marcada SI", D(5, 3), "+", {"SI", 500, 21, 105}, 1000 + 500},
        {"venta sin IVA marcado", D(5, 3), "+", {"No", 500, 0, 0}, 1000},
        {"suplido", D(5, 3), "S", {"Sí", 500, 0, 0}, 1000},
        {"contraprestación de adquisición intracomunitaria", D(5, 3), "B",
         {"Sí", 500, 21, 105}, 1000},
        {"contraprestación de adquisición de inversión", D(5, 3), "C", {"Sí", 500, 21, 105}, 1000},
        {"inversión del sujeto pasivo", D(5, 3), "I", {"Sí", 500, 21, 105}, 1000},
        {"importación", D(5, 3), "D", {"Sí", 500, 21, 105}, 1000},
        {"importación de inversión", D(5, 3), "G", {"Sí", 500, 21, 105}, 1000},
        {"venta de 2015", QDate(2015, 5, 3), "+", {"Sí", 500, 21, 105}, 1000},
        {"venta de 2017", QDate(2017, 5, 3), "+", {"Sí", 500, 21, 105}, 1000},
        // Under the cash criterion a supply counts when it would have accrued without it, at its
        // date, collected or not (art. 121.Tres).
        {"venta de caja de 2016 cobrada en 2017", D(5, 3), "+", {"Sí", 500, 21, 105}, 1000 + 500,
         QDate(2017, 2, 10), true},
        {"venta de caja de 2016 sin cobrar", D(5, 3), "+", {"Sí", 500, 21, 105}, 1000 + 500,
         QDate(), true},
        {"venta de caja de 2016 cobrada en 2016", D(5, 3), "+", {"Sí", 500, 21, 105}, 1000 + 500,
         D(6, 9), true},
        {"venta de caja de 2015 cobrada en 2016", QDate(2015, 11, 20), "+", {"Sí", 500, 21, 105},
         1000, D(2, 10), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigo303});
        Asiento(D(10, 1), "I", "+", {{"Sí", 1000, 21, 210}});
        Asiento(c.fecha, "I", c.clase, {c.linea}, "G", c.caja ? "Z" : nullptr, c.cobro);
        Importar(QStringLiteral("303"), QStringLiteral("4"), false, false);
        EXPECT_DOUBLE_EQ(Casilla(4, 76), c.volumen);
    }
}

// The simplified regime's income of the year in the last period's additional information (page
// 4, box 82) and in the summary's volume (page 7, box 19): each line by its own VAT mark.
// (mended) Every line was counted by the first line's mark, and an entry of another year counted.
TEST_F(Libro303, IngresosDelSimplificadoDelAnyoLineaALinea) {
    SinErrores sinErrores;
    ActividadIva({{QStringLiteral("TipoActividad"), QStringLiteral("E")},
                  {QStringLiteral("Regimen"), QStringLiteral("S")},
                  {QStringLiteral("Epigrafe"), QStringLiteral("6721")},
                  {QStringLiteral("Descripcion"), QStringLiteral("Cafetería")}});
    const struct Caso {
        const char* nombre;
        QDate fecha;
        QList<Linea303> lineas;
        double ingresos;
    } casos[] = {
        {"una línea", D(5, 3), {{"Sí", 500, 10, 50}}, 500},
        {"la segunda sin IVA", D(5, 3), {{"Sí", 500, 10, 50}, {"No", 300, 0, 0}}, 500},
        {"la primera sin IVA", D(5, 3), {{"No", 300, 0, 0}, {"Sí", 500, 10, 50}}, 500},
        {"marcadas SI y si", D(5, 3), {{"SI", 500, 10, 50}, {"si", 200, 21, 42}}, 500 + 200},
        {"de 2015", QDate(2015, 5, 3), {{"Sí", 500, 10, 50}}, 0},
        {"de 2017", QDate(2017, 5, 3), {{"Sí", 500, 10, 50}}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigo303});
        Asiento(c.fecha, "I", "+", c.lineas, "S");
        Importar(QStringLiteral("303"), QStringLiteral("4"), false, false);
        EXPECT_DOUBLE_EQ(Casilla(4, 82), c.ingresos);
        Declarante390 d;
        d.codigo = kCodigo303;
        d.clave = u'E' + kCodigo303;
        PasoImportacion paso;
        Resultado390 r;
        Calcular390(DbDatos, d, r, paso);
        EXPECT_DOUBLE_EQ((r.numeros[{7, 19}]), c.ingresos);
    }
}

} // namespace iva_ley_303
