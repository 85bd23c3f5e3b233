#include "entries/acumulacion.h"
#include "forms/import/libro_pagos.h"

// What an entry adds to the instalments 130 and 131, through the accumulation and the import.
// The income of an activity is what it sells, serves, lets and charges (art. 28 LIRPF and the
// accounting rules it refers to): the counterpart that books the output VAT of an acquisition the
// taxpayer pays the VAT of (intra-community "B" and "C", imports "D" and "G", reverse charges
// "I") is no income. The VAT of an expense that the taxpayer cannot deduct (a line not charged
// "Sí", or an operation that gives no right to deduct, Ley 37/1992 arts. 92 to 99) is part of
// what the expense cost.
namespace renta_asientos {

struct LineaAsiento {
    double base, cuota;
    const char* iva;
};

class RentaAsientos : public LibroPagos {
protected:
    void SetUp() override {
        // The normal method: no allowance for expenses hard to justify blurs [02].
        Fila(QStringLiteral("Actividades Directas"),
             {{QStringLiteral("TipoActividad"), QStringLiteral("E")},
              {QStringLiteral("Regimen"), QStringLiteral("N")},
              {QStringLiteral("CodigoPostal"), QStringLiteral("42001")},
              {QStringLiteral("NetoAnterior"), Dinero(20000)}});
        directa = UltimoContador("Actividades Directas");
    }

    // An entry of January, every line marked for income tax.
    void Entrada(const char* actividad, qint64 numero, const char* tipo, const char* clase,
                 const char* regimen, const QList<LineaAsiento>& lineas, double retencion = 0) {
        QStringList columnas{"Codigo", "TipoActividad", "NumeroActividad", "TipoIG", "ClaseMov",
                             "RegimenIva", "Fecha", "FechaFactura", "ImporteFactura", "Retencion"};
        double total = 0;
        for (const LineaAsiento& l : lineas) total += l.base + l.cuota;
        const QDate fecha(2016, 1, 15);
        QVariantList v{kCodigo303, QString::fromLatin1(actividad), numero, QString::fromLatin1(tipo),
                       QString::fromLatin1(clase), QString::fromLatin1(regimen), fecha, fecha,
                       Dinero(total - retencion), Dinero(retencion)};
        for (int n = 1; n <= lineas.size(); ++n) {
            const LineaAsiento& l = lineas[n - 1];
            columnas << QStringLiteral("BaseImponible%1").arg(n) << QStringLiteral("CuotaIva%1").arg(n)
                     << QStringLiteral("IvaDeducible%1").arg(n) << QStringLiteral("IRPF%1").arg(n);
            v << Dinero(l.base) << Dinero(l.cuota) << QString::fromUtf8(l.iva) << QStringLiteral("Sí");
        }
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (%1) VALUES (%2)")
                            .arg(columnas.join(u", "), QStringList(v.size(), QStringLiteral("?")).join(u", ")),
                        v);
    }

    void Acumular(const char* tipo, qint64 numero) {
        PeticionAcumulacion p;
        p.codigo = kCodigo303;
        p.tipoActividad = QString::fromLatin1(tipo);
        p.numeroActividad = numero;
        AcumularMovimientos(DbDatos, p);
    }

    qint64 directa = 0;
};

// Beside a sale of 10.000 and a purchase of 4.000 + 840 deducted, one more entry of each case.
TEST_F(RentaAsientos, LoQueCadaAsientoSumaAl130) {
    SinErrores sinErrores;
    const struct {
        const char *nombre, *tipo, *clase, *regimen;
        LineaAsiento linea;
        double c1, c2;
    } casos[] = {
        // Counterparts: no income, whatever their marks.
        {"contrapartida de inversión del sujeto pasivo", "I", "I", "G", {5000, 1050, "Sí"}, 10000, 4000},
        {"contrapartida de adquisición intracomunitaria", "I", "B", "G", {3000, 630, "Sí"}, 10000, 4000},
        {"contrapartida de importación", "I", "D", "G", {2000, 420, "Sí"}, 10000, 4000},
        // An income of the activity's own: counted.
        {"exportación", "I", "K", "G", {2000, 0, "No"}, 12000, 4000},
        // VAT not deductible is part of the expense: 1.000 + 210.
        {"compra con IVA no deducible", "G", "+", "G", {1000, 210, "No"}, 10000, 4000 + 1210},
        {"compra con la columna de IVA vacía", "G", "+", "G", {1000, 210, ""}, 10000, 4000 + 1210},
        // A payroll gives no right to deduct: its quota (however booked) is its cost.
        {"nómina con cuota", "G", "E", "G", {1000, 210, "Sí"}, 10000, 4000 + 1210},
        // Deducted: only the base.
        {"compra con IVA deducible", "G", "+", "G", {1000, 210, "Sí"}, 10000, 4000 + 1000},
        {"adquisición intracomunitaria", "G", "B", "G", {1000, 210, "Sí"}, 10000, 4000 + 1000},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        Entrada("D", directa, "I", "+", "G", {{10000, 2100, "Sí"}});
        Entrada("D", directa, "G", "+", "G", {{4000, 840, "Sí"}});
        Entrada("D", directa, c.tipo, c.clase, c.regimen, {c.linea});
        Acumular("D", directa);
        ImportarPago(QStringLiteral("130"), 1);
        EXPECT_DOUBLE_EQ(Casilla(1, 1), c.c1);
        EXPECT_DOUBLE_EQ(Casilla(1, 2), c.c2);
        EXPECT_DOUBLE_EQ(Casilla(1, 3), c.c1 - c.c2);
        EXPECT_DOUBLE_EQ(Casilla(1, 4), (c.c1 - c.c2) * 0.20);
    }
}

// Under the surcharge regime the retailer deducts nothing (Ley 37/1992 art. 154): a purchase
// whose first line is exempt counts its lines, each with its quota: 500 + 1.000 + 210.
TEST_F(RentaAsientos, RecargoDeEquivalenciaNoDeduce) {
    SinErrores sinErrores;
    Entrada("D", directa, "I", "+", "G", {{10000, 2100, "Sí"}});
    Entrada("D", directa, "G", "+", "R", {{500, 0, "Ex"}, {1000, 210, "Sí"}});
    Acumular("D", directa);
    ImportarPago(QStringLiteral("130"), 1);
    EXPECT_DOUBLE_EQ(Casilla(1, 2), 500 + 1000 + 210);
}

// The 131's agricultural volume of income (art. 110.1 c) RIRPF) is what the farmer sells: an
// intra-community acquisition of 3.000 beside 10.000 of sales gives [04] 10.000 and [05] 2 % of
// it, 200; the counterpart's withholding is none of the farmer's income's, and [07] keeps only
// the sales' 100.
TEST_F(RentaAsientos, VolumenAgrarioSinContrapartidas) {
    SinErrores sinErrores;
    Fila(QStringLiteral("Modulos Agrarios"), {{QStringLiteral("Epigrafe"), QStringLiteral("011")},
                                              {QStringLiteral("IndiceJovenes"), QStringLiteral("No")},
                                              {QStringLiteral("NetoAnterior"), Dinero(20000)}});
    const qint64 agraria = UltimoContador("Modulos Agrarios");
    for (const char* clase : {"B", "C", "D", "G", "I"}) {
        SCOPED_TRACE(clase);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        Entrada("A", agraria, "I", "+", "A", {{10000, 1200, "No"}}, 100);
        Entrada("A", agraria, "I", clase, "A", {{3000, 630, "Sí"}}, 60);
        Acumular("A", agraria);
        ImportarPago(QStringLiteral("131"), 1);
        // The farmer's sale: the invoice with its compensation, 11.200 (art. 130 LIVA).
        EXPECT_DOUBLE_EQ(Casilla(1, 4), 11200);
        EXPECT_DOUBLE_EQ(Casilla(1, 5), 11200 * 0.02);
        EXPECT_DOUBLE_EQ(Casilla(1, 7), 100);
    }
}

} // namespace renta_asientos
