#include "entries/acumulacion.h"
#include "entries/libro_movimientos.h"
#include "libro_prueba.h"

#include "core/propiedades_control.h"
#include "platform/error_sistema.h"
#include "platform/text/formato.h"
#include "taxpayers/actividad_directa.h"
#include "taxpayers/actividad_iva.h"

#include <QLineEdit>
#include <map>

namespace {

class Acumulacion : public LibroPrueba {
protected:
    Acumulacion() {
        cliente = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("B1"), QStringLiteral("No"));
    }

    // An entry of the activity: an income of 121,00 (base 100) dated 15 March with its invoice,
    // of client B1 by NIF, counted for income tax (line 1) and model 347; cols change any column.
    qint64 Mov(const std::map<QString, QVariant>& cols = {}) {
        std::map<QString, QVariant> c{
            {QStringLiteral("Codigo"), kCodigoMov},
            {QStringLiteral("TipoActividad"), QStringLiteral("D")},
            {QStringLiteral("NumeroActividad"), actividad},
            {QStringLiteral("TipoIG"), QStringLiteral("I")},
            {QStringLiteral("RegimenIva"), QStringLiteral("G")},
            {QStringLiteral("Fecha"), QDate(2016, 3, 15)},
            {QStringLiteral("FechaFactura"), QDate(2016, 3, 15)},
            {QStringLiteral("ClaseMov"), QStringLiteral("+")},
            {QStringLiteral("NifClienteProveedor"), QStringLiteral("B1")},
            {QStringLiteral("ContadorClienteProveedor"), 0},
            {QStringLiteral("ImporteFactura"), QVariant::fromValue(Euros("121"))},
            {QStringLiteral("Retencion"), QVariant::fromValue(Importe())},
            {QStringLiteral("BaseImponible1"), QVariant::fromValue(Euros("100"))},
            {QStringLiteral("CuotaIva1"), QVariant::fromValue(Euros("21"))},
            {QStringLiteral("IvaDeducible1"), QStringLiteral("Sí")},
            {QStringLiteral("IRPF1"), QStringLiteral("Sí")},
            {QStringLiteral("IRPF2"), QStringLiteral("No")},
            {QStringLiteral("IRPF3"), QStringLiteral("No")},
            {QStringLiteral("C3471"), QStringLiteral("Sí")},
            {QStringLiteral("Metalico"), QStringLiteral("No")},
            {QStringLiteral("NumAdqIntracomunitaria"), 0},
        };
        for (const auto& [k, v] : cols)
            c[k] = v;
        QStringList nombres, marcas;
        QVariantList valores;
        for (const auto& [k, v] : c) {
            nombres << k;
            marcas << QStringLiteral("?");
            valores << v;
        }
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (") + nombres.join(u", ") +
                            QStringLiteral(") VALUES (") + marcas.join(u", ") + QStringLiteral(")"),
                        valores);
        return Valor(QStringLiteral("SELECT Max(Contador) FROM Movimientos"), {}).toLongLong();
    }

    PeticionAcumulacion Peticion(const QString& tipo = QStringLiteral("D"), qint64 numero = -1) {
        PeticionAcumulacion p;
        p.codigo = kCodigoMov;
        p.tipoActividad = tipo;
        p.numeroActividad = numero < 0 ? actividad : numero;
        p.elegirIva = [this](const QList<ActividadIvaElegible>& a) {
            ++elecciones;
            return a.last().contador;
        };
        p.generarContrapartidas = [this] {
            ++preguntas;
            return respuestaIntra;
        };
        return p;
    }

    Importe Columna(const QString& tabla, const QString& columna, qint64 contador) {
        return Dinero(Valor(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM [") + tabla +
                                QStringLiteral("] WHERE Codigo = ? AND Contador = ?"),
                            {kCodigoMov, contador}));
    }
    Importe CliPro(const char* columna, qint64 contador = 0) {
        return Columna(QStringLiteral("ClientesProveedores"), QString::fromLatin1(columna),
                       contador ? contador : cliente);
    }

    // Every total of the taxpayer's rows, to compare runs.
    QStringList Instantanea() { return Filas({"ClientesProveedores", "[Actividades Directas]", "Iva", "Movimientos"}); }

    qint64 ActividadIvaNueva(const char* tipo, const char* regimen, const QVariant& indice,
                             const char* pct) {
        DbDatos.execute(QStringLiteral("INSERT INTO Iva (Codigo, Epigrafe, Descripcion, TipoActividad, "
                                       "Regimen, IndiceAgricola, PorcentajeTrimestre) VALUES "
                                       "(?, '659', 'Iva', ?, ?, ?, ?)"),
                        {kCodigoMov, QString::fromUtf8(tipo), QString::fromUtf8(regimen), indice,
                         QVariant::fromValue(Euros(pct))});
        return Valor(QStringLiteral("SELECT Max(Contador) FROM Iva"), {}).toLongLong();
    }

    static QVariant Q(const char* texto) { return QVariant::fromValue(Euros(texto)); }

    qint64 cliente = 0;
    int elecciones = 0;
    int preguntas = 0;
    bool respuestaIntra = true;
};


// The direct-estimation card opened on the activity after the accumulation shows what was
// stored: its figures are the card's own, and nothing is a change to save.
void TarjetaDirectaComoSeGuardo() {
    Directa w(kCodigoMov);
    w.show();
    ASSERT_TRUE(w.abrir());
    EXPECT_TRUE(Tag(w.LbOp(1)).isEmpty());
    PonerTag(w.LbOp(1), QString());
    w.close();
}

// One entry at a time: the client's 23 totals, to the cent; every column not named is 0.
TEST_F(Acumulacion, TotalesDelClientePorCaso) {
    struct Caso {
        const char* que;
        std::map<QString, QVariant> mov;
        std::map<QString, const char*> esperado;
    };
    const auto E = [](const char* t) { return QVariant::fromValue(*Importe::desdeTexto(QString::fromLatin1(t))); };
    const std::vector<Caso> casos = {
        {"factura de abril de un asiento de marzo: segundo trimestre",
         {{QStringLiteral("FechaFactura"), QDate(2016, 4, 2)}},
         {{QStringLiteral("VolumenVentas"), "121"}, {QStringLiteral("VolumenVentas2T"), "121"}}},
        {"sin fecha de factura: cuarto trimestre",
         {{QStringLiteral("FechaFactura"), QVariant()}},
         {{QStringLiteral("VolumenVentas"), "121"}, {QStringLiteral("VolumenVentas4T"), "121"}}},
        // What bore a withholding the payer declares in the 190 (art. 33.2 of Real Decreto
        // 1065/2007), rents received apart: the lessor declares them, 121 + 15,50 withheld.
        {"venta con retención: nada", {{QStringLiteral("Retencion"), E("15.5")}}, {}},
        {"compra con retención: nada",
         {{QStringLiteral("TipoIG"), QStringLiteral("G")}, {QStringLiteral("Retencion"), E("15.5")}}, {}},
        {"alquiler cobrado con retención, sin fecha de factura",
         {{QStringLiteral("ClaseMov"), QStringLiteral("A")}, {QStringLiteral("FechaFactura"), QVariant()},
          {QStringLiteral("Retencion"), E("15.5")}},
         {{QStringLiteral("ArrendadoIngresos"), "136.5"}, {QStringLiteral("ArrendadoIngresos4T"), "136.5"}}},
        {"alquiler cobrado en efectivo",
         {{QStringLiteral("ClaseMov"), QStringLiteral("A")}, {QStringLiteral("Metalico"), QStringLiteral("Sí")},
          {QStringLiteral("FechaFactura"), QDate(2016, 8, 1)}},
         {{QStringLiteral("ArrendadoIngresos"), "121"},
          {QStringLiteral("ArrendadoIngresos3T"), "121"},
          {QStringLiteral("ImporteMetalico"), "121"}}},
        {"venta en efectivo",
         {{QStringLiteral("Metalico"), QStringLiteral("Sí")}, {QStringLiteral("FechaFactura"), QDate(2016, 12, 31)}},
         {{QStringLiteral("VolumenVentas"), "121"}, {QStringLiteral("VolumenVentas4T"), "121"},
          {QStringLiteral("ImporteMetalico"), "121"}}},
        {"Metalico vacío no es efectivo", {{QStringLiteral("Metalico"), QString()}},
         {{QStringLiteral("VolumenVentas"), "121"}, {QStringLiteral("VolumenVentas1T"), "121"}}},
        {"alquiler pagado",
         {{QStringLiteral("TipoIG"), QStringLiteral("G")}, {QStringLiteral("ClaseMov"), QStringLiteral("A")},
          {QStringLiteral("BaseImponible2"), E("50")}, {QStringLiteral("BaseImponible3"), E("0.25")},
          {QStringLiteral("Retencion"), E("19")}, {QStringLiteral("FechaFactura"), QDate(2016, 6, 30)}},
         {{QStringLiteral("ArrendadoGastos"), "140"}, {QStringLiteral("ArrendadoGastos2T"), "140"},
          {QStringLiteral("ArrendadoAlquiler"), "150.25"}, {QStringLiteral("ArrendadoRetencion"), "19"}}},
        {"compra",
         {{QStringLiteral("TipoIG"), QStringLiteral("G")}, {QStringLiteral("FechaFactura"), QDate(2016, 7, 1)}},
         {{QStringLiteral("VolumenCompras"), "121"}, {QStringLiteral("VolumenCompras3T"), "121"}}},
        {"provisión de fondos en efectivo: nada",
         {{QStringLiteral("ClaseMov"), QStringLiteral("P")}, {QStringLiteral("Metalico"), QStringLiteral("Sí")}}, {}},
        {"suplido: nada", {{QStringLiteral("ClaseMov"), QStringLiteral("S")}}, {}},
        {"fuera del 347: nada", {{QStringLiteral("C3471"), QStringLiteral("No")}}, {}},
        {"NIF de otro que no es cliente: nada", {{QStringLiteral("NifClienteProveedor"), QStringLiteral("Z9")}}, {}},
        {"de otra actividad también cuenta",
         {{QStringLiteral("TipoActividad"), QStringLiteral("E")}, {QStringLiteral("NumeroActividad"), 777}},
         {{QStringLiteral("VolumenVentas"), "121"}, {QStringLiteral("VolumenVentas1T"), "121"}}},
    };
    const char* const columnas[] = {
        "VolumenCompras",      "VolumenCompras1T",    "VolumenCompras2T",    "VolumenCompras3T",
        "VolumenCompras4T",    "VolumenVentas",       "VolumenVentas1T",     "VolumenVentas2T",
        "VolumenVentas3T",     "VolumenVentas4T",     "ArrendadoIngresos",   "ArrendadoIngresos1T",
        "ArrendadoIngresos2T", "ArrendadoIngresos3T", "ArrendadoIngresos4T", "ArrendadoGastos",
        "ArrendadoGastos1T",   "ArrendadoGastos2T",   "ArrendadoGastos3T",   "ArrendadoGastos4T",
        "ArrendadoAlquiler",   "ArrendadoRetencion",  "ImporteMetalico"};
    for (const Caso& c : casos) {
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigoMov});
        DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET ArrendadoAlquiler = 0, "
                                       "ArrendadoRetencion = 0 WHERE Codigo = ?"),
                        {kCodigoMov});
        Mov(c.mov);
        AcumularMovimientos(DbDatos, Peticion());
        for (const char* col : columnas) {
            const auto it = c.esperado.find(QString::fromLatin1(col));
            const Importe esperado = it == c.esperado.end() ? Importe() : *Importe::desdeTexto(QString::fromLatin1(it->second));
            EXPECT_EQ(CliPro(col).texto(), esperado.texto()) << c.que << ": " << col;
        }
    }
}

// The counter finds the row before the NIF; entries of one counterpart share its totals; a row
// without entries is cleared except its rent and rent withholding; a deleted counterpart
// keeps nothing.
TEST_F(Acumulacion, ContadorNifYLimpieza) {
    const qint64 otro = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("B1"), QStringLiteral("No"));
    const qint64 viejo = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("C3"), QStringLiteral("No"));
    DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET VolumenVentas = 999, "
                                   "ImporteMetalico = 5, ArrendadoAlquiler = 7, ArrendadoRetencion = 8 "
                                   "WHERE Codigo = ? AND Contador = ?"),
                    {kCodigoMov, viejo});
    Mov();                                                                         // by NIF: cliente
    Mov({{QStringLiteral("ContadorClienteProveedor"), otro}});                     // by counter
    Mov({{QStringLiteral("ContadorClienteProveedor"), otro},
         {QStringLiteral("NifClienteProveedor"), QStringLiteral("OTRO")}});        // same slot
    Mov({{QStringLiteral("ContadorClienteProveedor"), 999999}});                   // deleted row
    AcumularMovimientos(DbDatos, Peticion());
    EXPECT_EQ(CliPro("VolumenVentas"), Euros("121"));
    EXPECT_EQ(CliPro("VolumenVentas", otro), Euros("242"));
    EXPECT_EQ(CliPro("VolumenVentas", viejo), Importe());
    EXPECT_EQ(CliPro("ImporteMetalico", viejo), Importe());
    EXPECT_EQ(CliPro("ArrendadoAlquiler", viejo), Euros("7"));
    EXPECT_EQ(CliPro("ArrendadoRetencion", viejo), Euros("8"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Count(*) FROM ClientesProveedores WHERE Codigo = ?"), {kCodigoMov}).toInt(), 3);
}

TEST(CalculoDirecta, CoeficienteTopeYTipoPorCodigoPostal) {
    const auto E = [](const char* t) { return *Importe::desdeTexto(QString::fromLatin1(t)); };
    struct Caso {
        const char* que;
        std::array<const char*, 4> ingresos, gastos;
        const char* coef;
        const char* cp;
        std::array<const char*, 4> coeficiente, importe;
    };
    const Caso casos[] = {
        {"tope anual de 2.000", {"30000", "30000", "10000", "5000"}, {"0", "0", "0", "0"}, "5", "28001",
         {"1500", "500", "0", "0"}, {"5700", "5900", "2000", "1000"}},
        {"tope de un trimestre", {"50000", "0", "0", "0"}, {"0", "0", "0", "0"}, "5", "28001",
         {"2000", "0", "0", "0"}, {"9600", "0", "0", "0"}},
        {"Melilla al 8 % y redondeo al céntimo", {"1000.07", "0", "0", "0"}, {"0", "0", "0", "0"}, "0", "52003",
         {"0", "0", "0", "0"}, {"80.01", "0", "0", "0"}},
        {"Ceuta al 8 %", {"1000", "0", "0", "0"}, {"0", "0", "0", "0"}, "0", "51", {"0", "0", "0", "0"},
         {"80", "0", "0", "0"}},
        {"un código postal \"5\" es 50: 20 %", {"1000", "0", "0", "0"}, {"0", "0", "0", "0"}, "0", "5",
         {"0", "0", "0", "0"}, {"200", "0", "0", "0"}},
        {"gastos sobre ingresos: sin coeficiente ni pago", {"100", "0", "0", "0"}, {"300", "0", "0", "0"}, "5",
         "28001", {"0", "0", "0", "0"}, {"0", "0", "0", "0"}},
    };
    for (const Caso& c : casos) {
        TotalesActividad t;
        for (int n = 0; n < 4; ++n) {
            t.ingresos[n] = E(c.ingresos[n]);
            t.gastos[n] = E(c.gastos[n]);
        }
        t.retenciones[0] = E("30");
        const auto r = CalcularDirecta(t, E(c.coef), QString::fromLatin1(c.cp));
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(r[n].coeficiente, E(c.coeficiente[n])) << c.que << " T" << n + 1;
            EXPECT_EQ(r[n].importe, E(c.importe[n])) << c.que << " T" << n + 1;
            EXPECT_EQ(r[n].diferencia, t.ingresos[n] - t.gastos[n] - r[n].coeficiente) << c.que;
            EXPECT_EQ(r[n].cuota, r[n].importe - t.retenciones[n]) << c.que;
        }
    }
}

// The activity's quarters go by entry date; only lines counted for income tax count, unless the
// regime takes the whole invoice.
TEST_F(Acumulacion, TrimestresDeLaActividadDirecta) {
    DbDatos.execute(QStringLiteral("UPDATE [Actividades Directas] SET CoeficienteGastos = 5, "
                                   "CodigoPostal = '28001', AgrariasIngresoTrimestre1 = 9 WHERE Contador = ?"),
                    {actividad});
    // Invoice in April, entry in March: quarter 1 here.
    Mov({{QStringLiteral("FechaFactura"), QDate(2016, 4, 2)}, {QStringLiteral("Retencion"), Q("15")},
         {QStringLiteral("BaseImponible2"), Q("40")}});
    // September: quarter 3; regime R takes the whole invoice and withholding.
    Mov({{QStringLiteral("Fecha"), QDate(2016, 9, 1)}, {QStringLiteral("RegimenIva"), QStringLiteral("R")},
         {QStringLiteral("Retencion"), Q("4")}});
    // An expense of an exempt regime takes the invoice, its withholding does not count.
    Mov({{QStringLiteral("Fecha"), QDate(2016, 9, 2)}, {QStringLiteral("TipoIG"), QStringLiteral("G")},
         {QStringLiteral("RegimenIva"), QStringLiteral("E")}, {QStringLiteral("Retencion"), Q("1")}});
    // Nothing counted for income tax; a fund provision.
    Mov({{QStringLiteral("IRPF1"), QStringLiteral("No")}});
    Mov({{QStringLiteral("ClaseMov"), QStringLiteral("P")}});
    const TotalesActividad t = AcumularMovimientos(DbDatos, Peticion());
    EXPECT_EQ(t.ingresos[0], Euros("100"));
    EXPECT_EQ(t.retenciones[0], Euros("15"));
    EXPECT_EQ(t.ingresos[2], Euros("125"));
    EXPECT_EQ(t.gastos[2], Euros("122"));
    EXPECT_EQ(t.ingresosPeriodo[0], Euros("100"));
    EXPECT_EQ(t.ingresosPeriodo[1], Euros("125"));
    const QString tabla = QStringLiteral("Actividades Directas");
    EXPECT_EQ(Columna(tabla, QStringLiteral("IngresoTrimestre1"), actividad), Euros("100"));
    EXPECT_EQ(Columna(tabla, QStringLiteral("ImpCoefGasTrim1"), actividad), Euros("5"));
    EXPECT_EQ(Columna(tabla, QStringLiteral("DifereEmpreTrim1"), actividad), Euros("95"));
    EXPECT_EQ(Columna(tabla, QStringLiteral("ImporteTrimestre1"), actividad), Euros("19"));
    EXPECT_EQ(Columna(tabla, QStringLiteral("CuotaTrimestre1"), actividad), Euros("4"));
    EXPECT_EQ(Columna(tabla, QStringLiteral("ImpCoefGasTrim3"), actividad), Euros("0.15"));
    // 0,57 less the 4,00 withheld: as on the card, a quarter's instalment is never below 0.
    EXPECT_EQ(Columna(tabla, QStringLiteral("ImporteTrimestre3"), actividad), Euros("0.57"));
    EXPECT_EQ(Columna(tabla, QStringLiteral("CuotaTrimestre3"), actividad), Importe());
    EXPECT_EQ(Columna(tabla, QStringLiteral("AgrariasIngresoTrimestre1"), actividad), Importe());
    TarjetaDirectaComoSeGuardo();
}

// An expense of the regimes E, R and A takes the whole invoice and its withholding, except when
// its first line is exempt ("Ex"): then, as in every other regime, its income-tax lines, each with
// the quota the taxpayer does not deduct: the line's 100 and its 21 (a line not charged "Sí" is
// deducted by no VAT return, and those regimes deduct nothing), not the 100 alone.
TEST_F(Acumulacion, GastoExentoPorSusLineas) {
    const struct {
        const char* regimen;
        const char* deducible1;
        const char* deducible2;
        const char* gastos;
    } casos[] = {
        {"E", "Sí", "Sí", "122"}, {"E", "Ex", "Sí", "121"}, {"R", "Ex", "Sí", "121"},
        {"A", "Ex", "Sí", "121"}, {"A", "No", "Sí", "122"}, {"G", "Ex", "Sí", "121"},
        {"E", "Sí", "Ex", "122"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.regimen) + " " + c.deducible1 + " " + c.deducible2);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        Mov({{QStringLiteral("TipoIG"), QStringLiteral("G")},
             {QStringLiteral("RegimenIva"), QString::fromLatin1(c.regimen)},
             {QStringLiteral("IvaDeducible1"), QString::fromUtf8(c.deducible1)},
             {QStringLiteral("IvaDeducible2"), QString::fromUtf8(c.deducible2)},
             {QStringLiteral("BaseImponible2"), Q("40")},
             {QStringLiteral("Retencion"), Q("1")}});
        const TotalesActividad t = AcumularMovimientos(DbDatos, Peticion());
        EXPECT_EQ(t.gastos[0], Euros(c.gastos));
    }
}

// An agricultural direct activity and agricultural modules with a young farmer.
TEST_F(Acumulacion, ActividadesAgrarias) {
    DbDatos.execute(QStringLiteral("UPDATE [Actividades Directas] SET TipoActividad = 'A', "
                                   "IngresoTrimestre1 = 9 WHERE Contador = ?"),
                    {actividad});
    Mov({{QStringLiteral("BaseImponible1"), Q("10000")}, {QStringLiteral("Retencion"), Q("30")}});
    AcumularMovimientos(DbDatos, Peticion());
    const QString d = QStringLiteral("Actividades Directas");
    EXPECT_EQ(Columna(d, QStringLiteral("IngresoTrimestre1"), actividad), Importe());
    EXPECT_EQ(Columna(d, QStringLiteral("AgrariasIngresoTrimestre1"), actividad), Euros("10000"));
    EXPECT_EQ(Columna(d, QStringLiteral("AgrariasImporteTrimestre1"), actividad), Euros("200"));
    EXPECT_EQ(Columna(d, QStringLiteral("AgrariasCuotaTrimestre1"), actividad), Euros("170"));
    // A second quarter of 1.000,00 with 50,00 withheld: 2 % is 20,00, and as on the card the
    // quarter's instalment is never below 0.
    Mov({{QStringLiteral("Fecha"), QDate(2016, 5, 2)}, {QStringLiteral("BaseImponible1"), Q("1000")},
         {QStringLiteral("Retencion"), Q("50")}});
    AcumularMovimientos(DbDatos, Peticion());
    EXPECT_EQ(Columna(d, QStringLiteral("AgrariasImporteTrimestre2"), actividad), Euros("20"));
    EXPECT_EQ(Columna(d, QStringLiteral("AgrariasCuotaTrimestre2"), actividad), Importe());
    TarjetaDirectaComoSeGuardo();
    DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));

    for (const bool joven : {true, false}) {
        DbDatos.execute(QStringLiteral("INSERT INTO [Modulos Agrarios] (Codigo, Epigrafe, IndiceJovenes) "
                                       "VALUES (?, '1', ?)"),
                        {kCodigoMov, joven ? QStringLiteral("Sí") : QStringLiteral("No")});
        const qint64 agr = Valor(QStringLiteral("SELECT Max(Contador) FROM [Modulos Agrarios]"), {}).toLongLong();
        Mov({{QStringLiteral("TipoActividad"), QStringLiteral("A")}, {QStringLiteral("NumeroActividad"), agr},
             {QStringLiteral("BaseImponible1"), Q("10000")}, {QStringLiteral("Retencion"), Q("30")}});
        AcumularMovimientos(DbDatos, Peticion(QStringLiteral("A"), agr));
        const QString m = QStringLiteral("Modulos Agrarios");
        EXPECT_EQ(Columna(m, QStringLiteral("IngresosTrimestre1"), agr), Euros("10000"));
        EXPECT_EQ(Columna(m, QStringLiteral("Tipo2Trimestre1"), agr), Euros("200"));
        EXPECT_EQ(Columna(m, QStringLiteral("Reduccion1"), agr), Euros("14"));
        EXPECT_EQ(Columna(m, QStringLiteral("ReduccionJoven1"), agr), joven ? Euros("50") : Importe());
        EXPECT_EQ(Columna(m, QStringLiteral("RetencionTrimestre1"), agr), Euros("30"));
        EXPECT_EQ(Columna(m, QStringLiteral("CuotaTrimestre1"), agr), joven ? Euros("106") : Euros("156"));
    }
}

// The simplified-VAT quota takes the expenses of classes S, P, A, + and F, provisions and outlays
// included although no other total counts them; other classes count nowhere here.
TEST_F(Acumulacion, IvaSimplificadoPorClase) {
    const qint64 iva = ActividadIvaNueva("E", "S", 0, "0");
    const struct {
        const char* clase;
        bool cuenta;
    } casos[] = {{"S", true}, {"P", true}, {"A", true}, {"+", true}, {"F", true},
                 {"B", false}, {"C", false}, {"M", false}};
    for (const auto& c : casos) {
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigoMov});
        Mov({{QStringLiteral("TipoIG"), QStringLiteral("G")}, {QStringLiteral("RegimenIva"), QStringLiteral("S")},
             {QStringLiteral("ClaseMov"), QString::fromLatin1(c.clase)}});
        AcumularMovimientos(DbDatos, Peticion());
        EXPECT_EQ(Columna(QStringLiteral("Iva"), QStringLiteral("CuotaSoportada"), iva),
                  c.cuenta ? Euros("21") : Importe())
            << c.clase;
    }
}

// Supported quota of deductible lines by period, into the VAT activity chosen; the agricultural
// simplified row also takes the quarters' income and quota.
TEST_F(Acumulacion, IvaSimplificado) {
    const qint64 general = ActividadIvaNueva("E", "S", 0, "0");
    auto gasto = [&](QDate fecha, const char* clase, const char* deducible2) {
        Mov({{QStringLiteral("TipoIG"), QStringLiteral("G")}, {QStringLiteral("RegimenIva"), QStringLiteral("S")},
             {QStringLiteral("Fecha"), fecha}, {QStringLiteral("ClaseMov"), QString::fromLatin1(clase)},
             {QStringLiteral("CuotaEquivalencia1"), Q("5.2")}, {QStringLiteral("CuotaIva2"), Q("1")},
             {QStringLiteral("IvaDeducible2"), QString::fromUtf8(deducible2)},
             // An exempt line adds nothing.
             {QStringLiteral("CuotaIva3"), Q("2")}, {QStringLiteral("IvaDeducible3"), QStringLiteral("Ex")}});
    };
    gasto(QDate(2016, 8, 31), "+", "Sí");  // 21 + 5,20 + 1
    gasto(QDate(2016, 9, 1), "S", "No");   // 21 + 5,20
    gasto(QDate(2016, 9, 2), "B", "Sí");   // not a class counted
    Mov({{QStringLiteral("TipoIG"), QStringLiteral("G")}, {QStringLiteral("RegimenIva"), QStringLiteral("G")}});
    AcumularMovimientos(DbDatos, Peticion());
    EXPECT_EQ(elecciones, 0);
    EXPECT_EQ(Columna(QStringLiteral("Iva"), QStringLiteral("CuotaSoportada1Agr"), general), Euros("27.2"));
    EXPECT_EQ(Columna(QStringLiteral("Iva"), QStringLiteral("CuotaSoportada2Agr"), general), Euros("26.2"));
    EXPECT_EQ(Columna(QStringLiteral("Iva"), QStringLiteral("CuotaSoportada"), general), Euros("53.4"));

    // Two VAT activities: the one chosen (the test's chooser takes the last), agricultural.
    const qint64 agraria = ActividadIvaNueva("A", "S", 0.12, "70");
    Mov({{QStringLiteral("BaseImponible1"), Q("1000.01")}, {QStringLiteral("Fecha"), QDate(2016, 10, 1)}});
    AcumularMovimientos(DbDatos, Peticion());
    EXPECT_EQ(elecciones, 1);
    const QString iva = QStringLiteral("Iva");
    EXPECT_EQ(Columna(iva, QStringLiteral("CuotaSoportada"), agraria), Euros("53.4"));
    EXPECT_EQ(Columna(iva, QStringLiteral("IngresosTrimestre4"), agraria), Euros("1000.01"));
    // The fourth quarter is what the year's regularisation leaves: none before it is made
    // (1000,01 × 0,12 × 70 / 100 = 84,00084 is no quarterly payment of the last quarter).
    EXPECT_EQ(Columna(iva, QStringLiteral("CuotaTrimestre4"), agraria), Importe());
    EXPECT_EQ(Columna(iva, QStringLiteral("VolumenIngresos2Agr"), agraria), Euros("1000.01"));
    EXPECT_EQ(Columna(iva, QStringLiteral("VolumenIngresos1Agr"), agraria), Importe());
    EXPECT_EQ(Columna(iva, QStringLiteral("IngresosTrimestre1"), general), Importe());
    EXPECT_EQ(CuotaIvaAgraria(Euros("1000"), 0.12, Euros("5.2")), Euros("6.24"));
    EXPECT_EQ(CuotaIvaAgraria(Euros("40"), 0.12, Euros("5.2")), Euros("0.25")); // 0,2496

    // Regularised at 500,00: the first quarter's 1.000,00 × 0,12 × 70 / 100 = 84,00, and the
    // fourth 500,00 − 84,00 = 416,00, as the card writes them.
    DbDatos.execute(QStringLiteral("UPDATE Iva SET CuotaDerivada = 500 WHERE Contador = ?"), {agraria});
    Mov({{QStringLiteral("BaseImponible1"), Q("1000")}, {QStringLiteral("Fecha"), QDate(2016, 2, 1)}});
    AcumularMovimientos(DbDatos, Peticion());
    EXPECT_EQ(Columna(iva, QStringLiteral("CuotaTrimestre1"), agraria), Euros("84"));
    EXPECT_EQ(Columna(iva, QStringLiteral("CuotaTrimestre4"), agraria), Euros("416"));
}

// The agricultural quarter is income × the activity's index × the quarter's percentage, as the
// card computes it: a blank index accrues nothing, in the accumulation as on the card.
TEST_F(Acumulacion, IndiceAgricolaDelTrimestre) {
    Mov({{QStringLiteral("BaseImponible1"), Q("1000")}, {QStringLiteral("Fecha"), QDate(2016, 2, 1)}});
    const struct {
        const char* caso;
        QVariant indice;
        const char* devengada1;
        const char* cuota1;
    } casos[] = {
        // 1.000 × 0 = 0,00; × 70 / 100 = 0,00 (not the whole 1.000 × 70 / 100 = 700,00)
        {"en blanco", QVariant(), "0", "0"},
        {"cero", 0.0, "0", "0"},
        // 1.000 × 0,12 = 120,00; × 70 / 100 = 84,00
        {"tecleado", 0.12, "120", "84"},
        // 1.000 × 0,2675 = 267,50; × 70 / 100 = 187,25
        {"con cuatro decimales", 0.2675, "267.5", "187.25"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DbDatos.execute(QStringLiteral("DELETE FROM Iva"));
        const qint64 agraria = ActividadIvaNueva("A", "S", c.indice, "70");
        AcumularMovimientos(DbDatos, Peticion());
        const QString iva = QStringLiteral("Iva");
        EXPECT_EQ(Columna(iva, QStringLiteral("IngresosTrimestre1"), agraria), Euros("1000"));
        EXPECT_EQ(Columna(iva, QStringLiteral("CuotaDevengada1"), agraria), Euros(c.devengada1));
        EXPECT_EQ(Columna(iva, QStringLiteral("CuotaTrimestre1"), agraria), Euros(c.cuota1));
        // The card opened on it shows the same quarter and has nothing to save.
        ActividadIva w(Impuesto::IVA, kCodigoMov);
        w.show();
        ASSERT_TRUE(w.abrir());
        EXPECT_EQ(LeerImporte(w.Cmp(31)->text()), Euros(c.cuota1));
        EXPECT_TRUE(Tag(w.LbOp(1)).isEmpty());
        PonerTag(w.LbOp(1), QString());
        w.close();
    }
}

// An acquisition answered No stays unpaired and is asked again; answered Yes its counterpart
// income is generated once, counts in the same run, and is never offered again.
TEST_F(Acumulacion, ContrapartidaIntracomunitaria) {
    const qint64 adq = Mov({{QStringLiteral("TipoIG"), QStringLiteral("G")},
                            {QStringLiteral("ClaseMov"), QStringLiteral("B")},
                            {QStringLiteral("Comentario"), QStringLiteral("piezas")}});
    PeticionAcumulacion p = Peticion();
    p.adquisicionGrabada = true;
    respuestaIntra = false;
    AcumularMovimientos(DbDatos, p);
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(Cuenta(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT NumAdqIntracomunitaria FROM Movimientos WHERE Contador = ?"), {adq}).toInt(), 0);

    respuestaIntra = true;
    AcumularMovimientos(DbDatos, p);
    EXPECT_EQ(preguntas, 2);
    ASSERT_EQ(Cuenta(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT NumAdqIntracomunitaria FROM Movimientos WHERE Contador = ?"), {adq}).toInt(), 1);
    const auto copia = LeerMovimiento(DbDatos, kCodigoMov,
                                      Valor(QStringLiteral("SELECT Max(Contador) FROM Movimientos"), {}).toLongLong());
    ASSERT_TRUE(copia);
    EXPECT_EQ(copia->value(QStringLiteral("TipoIG")).toString(), QStringLiteral("I"));
    EXPECT_EQ(copia->value(QStringLiteral("NumAdqIntracomunitaria")).toLongLong(), adq);
    EXPECT_EQ(copia->value(QStringLiteral("ClaseMov")).toString(), QStringLiteral("B"));
    EXPECT_EQ(copia->value(QStringLiteral("Comentario")).toString(), QStringLiteral("piezas"));
    for (const char* c : {"IRPF1", "IRPF2", "IRPF3"})
        EXPECT_EQ(copia->value(QString::fromLatin1(c)).toString(), QStringLiteral("No"));
    EXPECT_EQ(Dinero(copia->value(QStringLiteral("BaseImponible1"))), Euros("100"));
    // An intra-community acquisition and its counterpart are outside the 347 (art. 33.2 of Real
    // Decreto 1065/2007: the 349 declares them), whatever their marks.
    EXPECT_EQ(CliPro("VolumenVentas"), Importe());
    EXPECT_EQ(CliPro("VolumenCompras"), Importe());

    AcumularMovimientos(DbDatos, p);
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(Cuenta(), 2);
}

// The layer failing on any write of the run leaves every total, entry and mark as the previous
// complete run left them.
TEST_F(Acumulacion, UnFalloEnCualquierEscrituraLoDeshaceTodo) {
    DbDatos.execute(QStringLiteral("UPDATE [Actividades Directas] SET CoeficienteGastos = 5 WHERE Contador = ?"),
                    {actividad});
    ActividadIvaNueva("A", "S", 0.12, "70");
    AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("C2"), QStringLiteral("No"));
    Mov();
    Mov({{QStringLiteral("NifClienteProveedor"), QStringLiteral("C2")}, {QStringLiteral("ClaseMov"), QStringLiteral("A")}});
    AcumularMovimientos(DbDatos, Peticion());
    // New entries after that run, an acquisition among them.
    Mov({{QStringLiteral("Fecha"), QDate(2016, 5, 5)}, {QStringLiteral("ImporteFactura"), Q("300")}});
    Mov({{QStringLiteral("TipoIG"), QStringLiteral("G")}, {QStringLiteral("ClaseMov"), QStringLiteral("C")},
         {QStringLiteral("NifClienteProveedor"), QStringLiteral("C2")}, {QStringLiteral("RegimenIva"), QStringLiteral("S")}});
    const QStringList antes = Instantanea();
    int escrituras = 0;
    for (int n = 1;; ++n) {
        PeticionAcumulacion p = Peticion();
        p.adquisicionGrabada = true;
        int vista = 0;
        bool fallo = false;
        p.antesDeEscribir = [&] {
            if (++vista == n) {
                fallo = true;
                throw ErrorSistema(3146, QStringLiteral("Error de prueba"));
            }
        };
        try {
            AcumularMovimientos(DbDatos, p);
        } catch (const ErrorSistema& e) {
            EXPECT_EQ(e.numero(), 3146);
        }
        if (!fallo) {
            escrituras = vista;
            break;
        }
        EXPECT_EQ(Instantanea(), antes) << "fallo en la escritura " << n;
        EXPECT_EQ(Espacio().transactionLevel(), 0);
    }
    // Counterpart, its mark, the two clients, the activity and the VAT row.
    EXPECT_EQ(escrituras, 6);
    EXPECT_NE(Instantanea(), antes);
    EXPECT_EQ(Cuenta(), 5);
}

} // namespace
