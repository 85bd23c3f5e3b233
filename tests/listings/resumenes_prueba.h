#pragma once

// The hand-worked taxpayer of the activity summaries' tests: its direct-estimation activity in the
// simplified method with a 5 % allowance for expenses hard to justify, its concepts, its entries of the year and a stored
// model 130.

#include "libro_prueba_listados.h"

#include "core/contribuyente_actual.h"
#include "listings/resumen_act_directa.h"
#include "listings/resumen_iva.h"
#include "platform/text/formato.h"

// A row of the statement as text: "TEXT|q1|q2|q3|q4|year", a blank amount empty.
inline QString TextoFila(const FilaActDirecta& f) {
    QString t = f.texto;
    for (const std::optional<Importe>& i : f.importes)
        t += u'|' + (i ? ImporteConMiles(*i) : QString());
    return t;
}

inline QStringList TextosFilas(const std::vector<FilaActDirecta>& filas) {
    QStringList t;
    for (const FilaActDirecta& f : filas)
        t << TextoFila(f);
    return t;
}

class ResumenesPrueba : public LibroListados {
protected:
    ResumenesPrueba() {
        DbDatos.execute(QStringLiteral("UPDATE [Actividades Directas] SET Domicilio = ?, "
                                       "CodigoPostal = ?, Poblacion = ?, Provincia = ?, Regimen = ?, "
                                       "CoeficienteGastos = ? WHERE Contador = ?"),
                        {QStringLiteral("Calle Mayor 1"), QStringLiteral("28001"),
                         QStringLiteral("Madrid"), QStringLiteral("Madrid"), QStringLiteral("S"),
                         QVariant::fromValue(Importe::desdeEntero(5)), actividad});
        Conceptos({QStringLiteral("Ventas"), QStringLiteral("Servicios")},
                  {QStringLiteral("Compras"), QStringLiteral("Sueldos"), QStringLiteral("Alquiler")});
    }

    // An entry booked under a module activity that shares the direct one's counter.
    void DeModulos(const AsientoPrueba& a) {
        const qint64 c = Asiento(a);
        DbDatos.execute(QStringLiteral("UPDATE Movimientos SET TipoActividad = 'E' WHERE Contador = ?"),
                        {c});
    }

    // A box of a stored form of the taxpayer.
    void Casilla(const char* modelo, const char* periodo, int casilla, double valor) {
        DbDatos.execute(QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, "
                                       "IndexCampo, TipoCampo, ValorNume) VALUES (?, ?, ?, 1, ?, 'N', ?)"),
                        {ClaveImpresosContribuyente(kCodigoLibro), QString::fromLatin1(modelo),
                         QString::fromLatin1(periodo), casilla, valor});
    }

    // The yield statement's entries, worked by hand (rule: art. 28 to 30 LIRPF, the net yield by
    // direct estimation; the instalments are the stored 130's box 15, its result [19]):
    //
    //   income                                   counts        quarter  concept
    //   15-01 base 1.000 (IRPF) + 500 (no IRPF)   1.000,00       1      1 VENTAS   withheld 150
    //   20-05 regime R, total 1.210, lines        1.210,00       2      2 SERVICIOS (once, at total)
    //         1.000 and 200 both for IRPF
    //   10-08 concept 0, base 300                   300,00       3      OTROS
    //   05-11-2015 concept 16, base 100             100,00       4      OTROS (by its month)
    //   module activity of the same counter     not counted
    //   expenses
    //   10-02 base 400, withheld 50 (ignored)       400,00       1      1 COMPRAS
    //   15-03 regime R, total 121, withheld 10      131,00       1      1 COMPRAS (total + withh.)
    //   20-05 regime R, total 605, line 1 not     605,00       2      3 ALQUILER (its empty lines
    //         for IRPF                                                   2 and 3 are: the whole
    //                                                                    invoice, as the totals)
    //   01-09 base 2.000                          2.000,00       3      2 SUELDOS
    //
    //   income    1.000,00  1.210,00    300,00  100,00   2.610,00
    //   expenses    531,00    605,00  2.000,00    0,00   3.136,00
    //   difference  469,00    605,00 -1.700,00  100,00    -526,00
    //   5 %          23,45     30,25    (none)    5,00     (none)  (running sum 58,70 < 2.000)
    //   net         445,55    574,75 -1.700,00   95,00    -526,00
    //   instalments  89,11      0,00                        89,11  (130 of Q1 and Q2 stored)
    //   withholdings 150,00                                150,00  (income only)
    void EntradasRenta() {
        Asiento({.fecha = "15-01-2016", .concepto = 1, .total = "1.500", .retencion = "150",
                 .lineas = {{"1.000", "21", "210"}, {"500", "21", "105", "Sí", "0", "0", "No"}}});
        Asiento({.fecha = "20-05-2016", .concepto = 2, .total = "1.210",
                 .lineas = {{"1.000", "0", "0"}, {"200", "0", "0"}}, .regimen = "R"});
        Asiento({.fecha = "10-08-2016", .concepto = 0, .total = "300", .lineas = {{"300", "0", "0"}}});
        Asiento({.fecha = "05-11-2015", .concepto = 16, .total = "100", .lineas = {{"100", "0", "0"}}});
        DeModulos({.fecha = "10-01-2016", .concepto = 1, .total = "9.999",
                   .lineas = {{"9.999", "0", "0"}}});
        Asiento({.tipoIG = "G", .fecha = "10-02-2016", .concepto = 1, .total = "400",
                 .retencion = "50", .lineas = {{"400", "0", "0"}}});
        Asiento({.tipoIG = "G", .fecha = "15-03-2016", .concepto = 1, .total = "121",
                 .retencion = "10", .lineas = {{"100", "21", "21"}}, .regimen = "R"});
        Asiento({.tipoIG = "G", .fecha = "20-05-2016", .concepto = 3, .total = "605",
                 .lineas = {{"500", "21", "105", "Sí", "0", "0", "No"}}, .regimen = "R"});
        Asiento({.tipoIG = "G", .fecha = "01-09-2016", .concepto = 2, .total = "2.000",
                 .lineas = {{"2.000", "0", "0"}}});
        Casilla("130E", "1", 15, 89.11);
        Casilla("130E", "2", 15, 0);
        Casilla("130E", "3", 14, 7); // another box: not an instalment
        Casilla("303E", "3", 15, 7); // another model
    }

    // The VAT summary's entries, worked by hand (Ley 37/1992: art. 90 and 91 rates of 21, 10 and
    // 4 %, art. 161 surcharges of 5,2, 1,4 and 0,5 %; art. 163 terdecies: under the cash
    // criterion the VAT falls due when collected):
    //
    //   10-01 issued     21 %  base 1.000  quota 210                        Q1 charged 21 %
    //   15-02 received   21 %  base   400  quota  84                        Q1 deductible 21 %
    //   01-03 issued      4 %  base   200  quota   8  RE 0,5 %  1,00        Q1 charged 4 %, RE "0,5"
    //   10-04 issued     21 %  base   100  quota  21  RE 5,2 %  5,20        Q2 charged 21 %, RE beside
    //                                                                       16 % ("4-5,2")
    //   12-04 issued     10 %  base    50  quota   5                        Q2 charged 10 %
    //         its line 2 21 %  base    30  quota 6,30 RE 1,56, "No"         left out, RE and all
    //   20-03 issued (Z) 21 %  base 1.000  quota 210  collected 15-05       Q2 charged 21 %
    //   25-03 issued (Z) 21 %  base   500  quota 105  not collected         nowhere
    //   20-07 received   12 %  base   100  quota  12                        Q3 deductible other rates
    //   05-08 issued     12 %  base   100  quota  12  RE 1,4 %  1,40        Q3 charged other rates
    //   10-11-2015 issued 21 % base    10  quota 2,10                       another year's: none
    //   module activity of the same counter, 21 % base 5.000               not counted
    //
    //   year: charged 4 % 200/8, 10 % 50/5, 21 % 2.100/441, others 100/12; deductible 21 %
    //   400/84, others 100/12; surcharge 0,5 %: 1,00, 4-5,2 %: 5,20, others 1,40.
    void EntradasIva() {
        Asiento({.fecha = "10-01-2016", .total = "1.210", .lineas = {{"1.000", "21", "210"}}});
        Asiento({.tipoIG = "G", .fecha = "15-02-2016", .total = "484",
                 .lineas = {{"400", "21", "84"}}});
        Asiento({.fecha = "01-03-2016", .total = "209",
                 .lineas = {{"200", "4", "8", "Sí", "0,5", "1"}}});
        Asiento({.fecha = "10-04-2016", .total = "126,20",
                 .lineas = {{"100", "21", "21", "Sí", "5,2", "5,20"}}});
        Asiento({.fecha = "12-04-2016", .total = "91,30",
                 .lineas = {{"50", "10", "5"}, {"30", "21", "6,30", "No", "5,2", "1,56"}}});
        Asiento({.fecha = "20-03-2016", .total = "1.210", .lineas = {{"1.000", "21", "210"}},
                 .criterioCaja = "Z", .fechaCobro = "15-05-2016", .importeCobro = "1.210",
                 .medioCobro = "C"});
        Asiento({.fecha = "25-03-2016", .total = "605", .lineas = {{"500", "21", "105"}},
                 .criterioCaja = "Z"});
        Asiento({.tipoIG = "G", .fecha = "20-07-2016", .total = "112",
                 .lineas = {{"100", "12", "12"}}});
        Asiento({.fecha = "05-08-2016", .total = "113,40",
                 .lineas = {{"100", "12", "12", "Sí", "1,4", "1,40"}}});
        Asiento({.fecha = "10-11-2015", .total = "12,10", .lineas = {{"10", "21", "2,10"}}});
        DeModulos({.fecha = "10-01-2016", .total = "6.050", .lineas = {{"5.000", "21", "1.050"}}});
    }
};
