#include "utilities/traspaso_contribuyente.h"

#include "traspaso_prueba.h"

#include "core/contribuyente_actual.h"

#include <QTemporaryDir>

// Named apart: the test files of this folder are compiled in batches.
namespace traspaso_contribuyente_prueba {

const QString kA1 = QStringLiteral("A1");

class Traspaso : public TraspasoPrueba {};

Importe Euros(const char* texto) {
    return *Importe::desdeTexto(QString::fromLatin1(texto));
}

QVariant Dinero(const char* texto) {
    return QVariant::fromValue(Euros(texto));
}


// The rules by name, tables and fields compared without regard to case.
TEST(TraspasoReglas, TablasCamposYEpigrafes) {
    struct CasoTabla {
        const char* tabla;
        bool todos, solo347;
    };
    const CasoTabla tablas[] = {
        {"Liquidaciones", false, false},       {"MOVIMIENTOS", false, false},
        {"ClaseMovimientos", false, false},    {"CodigosTraspasados", false, false},
        {"Cabeceras", false, false},           {"Lineas", false, false},
        {"ClientesProveedores", true, true},   {"clientesproveedores", true, true},
        {"Actividades Directas", true, false}, {"Bienes Inversion", true, false},
    };
    for (const CasoTabla& c : tablas) {
        SCOPED_TRACE(c.tabla);
        EXPECT_EQ(TablaAceptadaTE(QString::fromLatin1(c.tabla), FicherosTraspaso::Todos), c.todos);
        EXPECT_EQ(TablaAceptadaTE(QString::fromLatin1(c.tabla), FicherosTraspaso::Solo347), c.solo347);
    }
    struct CasoCampo {
        const char* tabla;
        const char* campo;
        bool conserva;
    };
    const CasoCampo campos[] = {
        {"Actividades Directas", "CoeficienteGastos", true},
        {"Actividades Directas", "IngresoTrimestre1", false},
        {"ClientesProveedores", "PorcentajeIva", true},
        {"ClientesProveedores", "VolumenVentas", false},
        {"Bienes Inversion", "Años", true},
        {"Bienes Inversion", "AÑOS", true},
        {"Bienes Inversion", "AmortizacionAnual", false},
        {"Iva", "Unidad7", true},
        {"Iva", "Precio1", false},
        {"Perceptores190", "AñoNacimiento", true},
        {"Perceptores190", "Percepcion", false},
        {"Socios", "PorcentajeParticipacion", true},
        {"Conceptos", "PorcentajeIva", false},
    };
    for (const CasoCampo& c : campos) {
        SCOPED_TRACE(std::string(c.tabla) + "." + c.campo);
        EXPECT_EQ(CampoAceptadoTE(QString::fromUtf8(c.tabla), QString::fromUtf8(c.campo)),
                  c.conserva);
    }
    for (const char* e : {"314", "3151", "316", "453", "4631", "468", "474", "501", "504", "5051"})
        EXPECT_TRUE(EpigrafeSaleDeModulos(QString::fromLatin1(e))) << e;
    for (const char* e : {"721", "7212", "659", "45", "", " 453"})
        EXPECT_FALSE(EpigrafeSaleDeModulos(QString::fromLatin1(e))) << e;
    EXPECT_EQ(CodigoTraspaso(QStringLiteral("  a1 ")), kA1);
    EXPECT_EQ(CodigoTraspaso(QStringLiteral("ñ-ç9")), QStringLiteral("Ñ-Ç9"));
    EXPECT_TRUE(CodigoTraspaso(QStringLiteral("A'1")).isEmpty());
    EXPECT_TRUE(CodigoTraspaso(QStringLiteral("ABCDEFGHIJ")).isEmpty());
    // The program's long date, whatever the machine's language.
    EXPECT_EQ(TextoDiaHora(kMomentoTraspaso), QStringLiteral("lunes, 1 de febrero de 2016 a las 10:05"));
}

// Depreciation of 2016 from last year's figures, worked by hand: 10.000,00 at 25 % used since
// 1 January 2015, 2.500,00 of it in 2015: 2016 takes the yearly 2.500,00 over its months
// (6,8493 a day; December takes what is left), leaves 5.000,00 to go and ends on 31-12-2018; the
// class of transport elements allows at most 25 % (2.500,00) and at least 1/8 (1.250,00).
TEST(TraspasoReglas, AmortizacionDelNuevoAnio) {
    BienAnterior b;
    b.tipoInmovilizado = QStringLiteral("25%-Elementos transportes e inmobilizado material");
    b.fechaUtilizacion = QDate(2015, 1, 1);
    b.tipoAmortizacion = QStringLiteral("M");
    b.valorCompra = Euros("10000");
    b.porcentaje = Euros("25");
    b.anios = Euros("4");
    b.amortizacionAnual = Euros("2500");
    const AmortizacionNueva n = AmortizacionDelNuevoAnio(b);
    EXPECT_EQ(n.fechaFin, QDate(2018, 12, 31));
    EXPECT_EQ(n.anual, Euros("2500"));
    EXPECT_EQ(n.antes, Euros("2500"));
    EXPECT_EQ(n.total, Euros("5000"));
    EXPECT_EQ(n.fiscal, Euros("2500"));
    EXPECT_EQ(n.minima, Euros("1250"));
    const char* const meses[] = {"212.33", "198.63", "212.33", "205.48", "212.33", "205.48",
                                 "212.33", "212.33", "205.48", "212.33", "205.48", "205.47"};
    for (size_t m = 0; m < 12; ++m)
        EXPECT_EQ(n.meses[m], Euros(meses[m])) << "mes " << m + 1;

    // Quarterly, with 2.000,00 already taken before 2015: what remains is 3.000,00, and 2016
    // takes its yearly 2.500,00, the last quarter what is left of it.
    b.tipoAmortizacion = QStringLiteral("T");
    b.amortizacionAntes = Euros("2000");
    b.amortizacionAnual = Euros("2500");
    b.fechaUtilizacion = QDate(2013, 3, 1);
    const AmortizacionNueva t = AmortizacionDelNuevoAnio(b);
    EXPECT_EQ(t.antes, Euros("4500"));
    EXPECT_EQ(t.anual, Euros("2500"));
    EXPECT_EQ(t.total, Euros("3000"));
    EXPECT_EQ(t.meses[2] + t.meses[5] + t.meses[8] + t.meses[11], Euros("2500"));
    EXPECT_TRUE(t.meses[0].esCero());
}

// The module activity of epigraph 453 leaves objective estimation: no module row, a direct one
// in its place, and its VAT row in the general regime without its module data. The one of 721
// stays a module activity. Counters are kept, amounts reset but for the keep-list.
TEST_F(Traspaso, ActividadesDeModulosYSuIva) {
    Contribuyente15(kA1);
    Contribuyente16(kA1);
    Alta(ruk15, QStringLiteral("Modulos Empresariales"),
         {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("4531")},
          {"Descripcion", QStringLiteral("Confección")}, {"Domicilio", QStringLiteral("Mayor 1")},
          {"Poblacion", QStringLiteral("Reus")}, {"Unidad1", Dinero("2")}, {"Exceso", Dinero("3")}});
    const qint64 taxi = Alta(ruk15, QStringLiteral("Modulos Empresariales"),
                             {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("7212")},
                              {"Descripcion", QStringLiteral("Taxi")}, {"Unidad1", Dinero("1")},
                              {"Exceso", Dinero("3")}, {"RendimientoPrevio", Dinero("900")}});
    Alta(ruk15, QStringLiteral("Iva"),
         {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("4531")}, {"Regimen", QStringLiteral("S")},
          {"Definicion1", QStringLiteral("Personal")}, {"Unidad1", Dinero("2")},
          {"Precio1", Dinero("100")}, {"LoteriaTrimestre2", Dinero("5")},
          {"DiasTrimestre3", 10}, {"RendimientoPrevio", Dinero("700")},
          {"CuotaDevengada2", Dinero("50")}, {"PorcentajeTrimestre", Dinero("4")}});
    Alta(ruk15, QStringLiteral("Iva"),
         {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("7212")}, {"Regimen", QStringLiteral("S")},
          {"Definicion1", QStringLiteral("Taxi")}, {"Unidad1", Dinero("1")},
          {"Precio1", Dinero("100")}});
    Alta(ruk15, QStringLiteral("Actividades Directas"),
         {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("659")}, {"CoeficienteGastos", Dinero("5")},
          {"IngresoTrimestre1", Dinero("1000")}, {"Regimen", QStringLiteral("N")}});

    ASSERT_TRUE(Traspasar(kA1).traspasado);

    EXPECT_EQ(Filas(DbDatos,
                    QStringLiteral("SELECT Contador, Epigrafe, Unidad1, Exceso, RendimientoPrevio "
                                   "FROM [Modulos Empresariales] WHERE Codigo = ?"),
                    {kA1}),
              QStringList{QString::number(taxi) + QStringLiteral("|7212|1|0|0")});
    EXPECT_EQ(Filas(DbDatos,
                    QStringLiteral("SELECT TipoActividad, Epigrafe, Descripcion, Domicilio, "
                                   "Poblacion, Regimen, CoeficienteGastos, RegimenIVA, "
                                   "IngresoTrimestre1 FROM [Actividades Directas] WHERE Codigo = ? "
                                   "ORDER BY Contador"),
                    {kA1}),
              (QStringList{QStringLiteral(" |659| | | |N|5| |0"),
                           QStringLiteral("E|4531|Confección|Mayor 1|Reus|S|5|G|0")}));
    EXPECT_EQ(Filas(DbDatos,
                    QStringLiteral("SELECT Regimen, Definicion1, Unidad1, Precio1, "
                                   "LoteriaTrimestre2, DiasTrimestre3, RendimientoPrevio, "
                                   "CuotaDevengada2, PorcentajeTrimestre FROM Iva WHERE Codigo = ? "
                                   "ORDER BY Contador"),
                    {kA1}),
              (QStringList{QStringLiteral("G||0|0|0|0|0|0|4"),
                           QStringLiteral("S|Taxi|1|0|0|0|0|0|0")}));
}

// Goods disposed of stay behind, this year's disposed goods of the code remain, and the others
// are carried with the depreciation of 2016.
TEST_F(Traspaso, BienesDeInversion) {
    Contribuyente15(kA1);
    Contribuyente16(kA1);
    const qint64 coche =
        Alta(ruk15, QStringLiteral("Bienes Inversion"),
             {{"Codigo", kA1}, {"Descripcion", QStringLiteral("Coche")},
              {"TipoInmovilizado",
               QStringLiteral("25%-Elementos transportes e inmobilizado material")},
              {"ValorCompra", Dinero("10000")}, {"FechaUtilizacion", QDate(2015, 1, 1)},
              {"TipoAmortizacion", QStringLiteral("M")},
              {"PorcentajeAmortizacion", Dinero("25")}, {"Años", Dinero("4")},
              {"AmortizacionAnual", Dinero("2500")}, {"AmortizacionTotal", Dinero("7500")}});
    Alta(ruk15, QStringLiteral("Bienes Inversion"),
         {{"Codigo", kA1}, {"Descripcion", QStringLiteral("Vendido")},
          {"ValorCompra", Dinero("500")}, {"FechaBaja", QDate(2015, 6, 30)}});
    Alta(DbDatos, QStringLiteral("Bienes Inversion"),
         {{"Codigo", kA1}, {"Descripcion", QStringLiteral("Baja de 2016")},
          {"FechaBaja", QDate(2016, 1, 20)}});
    Alta(DbDatos, QStringLiteral("Bienes Inversion"),
         {{"Codigo", kA1}, {"Descripcion", QStringLiteral("Sustituido")}});

    ASSERT_TRUE(Traspasar(kA1).traspasado);

    EXPECT_EQ(
        Filas(DbDatos,
              QStringLiteral("SELECT Descripcion, ValorCompra, PorcentajeAmortizacion, Años, "
                             "FechaFinAmortizacion, AmortizacionAntes, AmortizacionAnual, "
                             "AmortizacionTotal, AmortizacionFiscal, AmortizacionMinima, "
                             "ImporteEnero, ImporteDiciembre FROM [Bienes Inversion] WHERE "
                             "Codigo = ? ORDER BY Descripcion"),
              {kA1}),
        (QStringList{QStringLiteral("Baja de 2016|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|"
                                    "<nulo>|<nulo>|<nulo>|<nulo>|<nulo>"),
                     QStringLiteral("Coche|10000|25|4|31-12-2018|2500|2500|5000|2500|1250|212.33|"
                                    "205.47")}));
    // The good kept this year holds the counter the copy had last year: the copy takes a new one.
    const QString contador =
        QStringLiteral("SELECT Contador FROM [Bienes Inversion] WHERE Descripcion = ?");
    EXPECT_EQ(Filas(DbDatos, contador, {QStringLiteral("Baja de 2016")}),
              QStringList{QString::number(coche)});
    EXPECT_NE(Filas(DbDatos, contador, {QStringLiteral("Coche")}),
              QStringList{QString::number(coche)});
}

// Amounts start the year at 0 but for the keep-list; texts, partners' IBAN and the payees'
// family data as the rules say.
TEST_F(Traspaso, ImportesSociosYPerceptores) {
    Contribuyente15(kA1);
    Contribuyente16(kA1);
    const qint64 cliente =
        Alta(ruk15, QStringLiteral("ClientesProveedores"),
             {{"Codigo", kA1}, {"Nif", QStringLiteral("B12345678")},
              {"Nombre", QStringLiteral("Cliente | Uno")}, {"PorcentajeIva", Dinero("21")},
              {"PorcentajeRecargo", Dinero("5.2")}, {"VolumenVentas", Dinero("4000")}});
    Alta(ruk15, QStringLiteral("Socios"),
         {{"Codigo", kA1}, {"Nif", QStringLiteral("11111111H")},
          {"BancoEntidad", QStringLiteral("2100")}, {"BancoOficina", QStringLiteral("0418")},
          {"BancoDC", QStringLiteral("45")}, {"BancoCuenta", QStringLiteral("0200051332")},
          {"PorcentajeParticipacion", Dinero("50")}});
    Alta(ruk15, QStringLiteral("Socios"),
         {{"Codigo", kA1}, {"Nif", QStringLiteral("22222222J")},
          {"BancoEntidad", QStringLiteral("2100")}, {"BancoCuenta", QStringLiteral("12")}});
    Alta(ruk15, QStringLiteral("Socios"),
         {{"Codigo", kA1}, {"Nif", QStringLiteral("33333333P")},
          {"BancoIBAN", QStringLiteral("ES12")}, {"BancoCuenta", QStringLiteral("0200051332")}});
    // The rows of the taxpayer itself (Asesor 0) are carried; those of its adviser's stay.
    for (const int asesor : {0, 8})
        Alta(ruk15, QStringLiteral("Incidencias"), {{"Codigo", kA1}, {"Asesor", asesor}});
    Alta(DbDatos, QStringLiteral("Incidencias"), {{"Codigo", kA1}, {"Asesor", 9}});
    Alta(ruk15, QStringLiteral("Perceptores190"),
         {{"Codigo", kA1}, {"Nif", QStringLiteral("44444444A")}, {"SituacionFamiliar", 2},
          {"Discapacidad", 1}, {"TipoContrato", 3}, {"AñoNacimiento", 1970},
          {"HijosMenor3", 1}, {"Percepcion", Dinero("12000")}});

    ASSERT_TRUE(Traspasar(kA1).traspasado);

    EXPECT_EQ(Filas(DbDatos,
                    QStringLiteral("SELECT Contador, Nombre, PorcentajeIva, PorcentajeRecargo, "
                                   "VolumenVentas, Siglas FROM ClientesProveedores WHERE Codigo = ?"),
                    {kA1}),
              QStringList{QString::number(cliente) +
                          QStringLiteral("|Cliente | Uno|21|5.2|0| ")});
    EXPECT_EQ(Filas(DbDatos,
                    QStringLiteral("SELECT Nif, BancoIBAN, PorcentajeParticipacion FROM Socios "
                                   "WHERE Codigo = ? ORDER BY Nif"),
                    {kA1}),
              (QStringList{QStringLiteral("11111111H|ES91|50"), QStringLiteral("22222222J| |0"),
                           QStringLiteral("33333333P|ES12|0")}));
    EXPECT_EQ(Filas(DbDatos,
                    QStringLiteral("SELECT SituacionFamiliar, Discapacidad, TipoContrato, "
                                   "AñoNacimiento, HijosMenor3, Percepcion FROM Perceptores190 "
                                   "WHERE Codigo = ?"),
                    {kA1}),
              QStringList{QStringLiteral("2|1|3|1970|1|0")});
    EXPECT_EQ(Filas(DbDatos,
                    QStringLiteral("SELECT Asesor FROM Incidencias WHERE Codigo = ? ORDER BY Asesor"),
                    {kA1}),
              (QStringList{QStringLiteral("0"), QStringLiteral("9")}));
}

// Taxpayers "A1" and "EA1", each with stored forms and rows of its own: carrying one leaves the
// other, its forms and every other taxpayer's representatives as they were; the carried one's
// stored forms of 2016 stay too.
TEST_F(Traspaso, NoTocaAOtroContribuyente) {
    const QString kEA1 = QStringLiteral("EA1");
    for (const QString& codigo : {kA1, kEA1}) {
        Contribuyente15(codigo);
        Contribuyente16(codigo);
        Alta(ruk15, QStringLiteral("Actividades Directas"),
             {{"Codigo", codigo}, {"Epigrafe", QStringLiteral("659")}});
        Alta(ruk15, QStringLiteral("Representantes"),
             {{"Codigo", codigo}, {"Nif", QString(QStringLiteral("R") + codigo)}});
        Alta(DbDatos, QStringLiteral("Liquidaciones"),
             {{"Codigo", ClaveImpresosContribuyente(codigo)}, {"Modelo", QStringLiteral("303E")},
              {"Tipo", QStringLiteral("1")}, {"Hoja", 1}, {"IndexCampo", 1}, {"ValorNume", 7.0}});
        Alta(DbDatos, QStringLiteral("Representantes"),
             {{"Codigo", codigo}, {"Nif", QStringLiteral("VIEJO")}});
    }
    Alta(DbDatos, QStringLiteral("Actividades Directas"),
         {{"Codigo", kEA1}, {"Epigrafe", QStringLiteral("2016")}});
    Alta(ruk15, QStringLiteral("Liquidaciones"),
         {{"Codigo", ClaveImpresosContribuyente(kA1)}, {"Modelo", QStringLiteral("390E")},
          {"Tipo", QStringLiteral("A")}, {"Hoja", 1}, {"IndexCampo", 1}, {"ValorNume", 1.0}});
    const QStringList otroAntes =
        Filas(DbDatos, QStringLiteral("SELECT * FROM [Actividades Directas] WHERE Codigo = ?"),
              {kEA1}) +
        Filas(DbDatos, QStringLiteral("SELECT * FROM Representantes WHERE Codigo = ?"), {kEA1});
    const QStringList formasAntes =
        Filas(DbDatos, QStringLiteral("SELECT * FROM Liquidaciones ORDER BY Codigo"));

    ASSERT_TRUE(Traspasar(kA1).traspasado);

    EXPECT_EQ(Filas(DbDatos, QStringLiteral("SELECT * FROM [Actividades Directas] WHERE Codigo = ?"),
                    {kEA1}) +
                  Filas(DbDatos, QStringLiteral("SELECT * FROM Representantes WHERE Codigo = ?"),
                        {kEA1}),
              otroAntes);
    EXPECT_EQ(Filas(DbDatos, QStringLiteral("SELECT * FROM Liquidaciones ORDER BY Codigo")),
              formasAntes);
    EXPECT_EQ(Filas(DbDatos, QStringLiteral("SELECT Nif FROM Representantes WHERE Codigo = ?"),
                    {kA1}),
              QStringList{QStringLiteral("RA1")});
    EXPECT_EQ(DiaHoraTraspasado(DbDatos, kA1),
              QStringLiteral("lunes, 1 de febrero de 2016 a las 10:05"));
    EXPECT_FALSE(DiaHoraTraspasado(DbDatos, kEA1));
}

// A code missing from this year's general database gets last year's row, with the transfer; an
// existing row is never overwritten. Tables of last year that this year lacks are named once.
TEST_F(Traspaso, ContribuyenteNuevoYTablasAusentes) {
    Contribuyente15(kA1, QStringLiteral("NUEVO"));
    Contribuyente15(QStringLiteral("B2"), QStringLiteral("DE 2015"));
    Contribuyente16(QStringLiteral("B2"), QStringLiteral("DE 2016"));
    ruk15.execute(QStringLiteral("CREATE TABLE [Asesoria] ([Nombre] TEXT(40))"));
    ruk15.execute(QStringLiteral("INSERT INTO Asesoria (Nombre) VALUES ('Gestoría')"));

    // A code kept in lower case last year is carried upper-cased, its rows with it.
    Contribuyente15(QStringLiteral("c3"), QStringLiteral("MINÚSCULAS"));
    Alta(ruk15, QStringLiteral("Socios"), {{"Codigo", QStringLiteral("c3")}});

    ASSERT_TRUE(Traspasar(kA1).traspasado);
    ASSERT_TRUE(Traspasar(QStringLiteral("B2")).traspasado);
    ASSERT_TRUE(Traspasar(CodigoTraspaso(QStringLiteral(" c3"))).traspasado);

    EXPECT_EQ(Filas(DbGeneral, QStringLiteral("SELECT Codigo, Apellido1, Nif, Apl1 FROM "
                                              "Contribuyentes ORDER BY Codigo")),
              (QStringList{QStringLiteral("A1|NUEVO|12345678Z|1"),
                           QStringLiteral("B2|DE 2016|<nulo>|1"),
                           QStringLiteral("C3|MINÚSCULAS|12345678Z|1")}));
    EXPECT_EQ(Filas(DbDatos, QStringLiteral("SELECT Codigo FROM Socios")),
              QStringList{QStringLiteral("C3")});
    EXPECT_EQ(ausentes, QStringList{QStringLiteral("Asesoria")});
}

// Copies keep their counters, so that this year's entries still find their activity and client;
// an entry of an activity that the transfer takes away rolls the whole code back.
TEST_F(Traspaso, MovimientosDe2016) {
    Contribuyente15(kA1);
    Contribuyente16(kA1);
    // Counters of last year that this year's rows do not have.
    for (int i = 0; i < 3; ++i)
        Alta(ruk15, QStringLiteral("Actividades Directas"),
             {{"Codigo", QStringLiteral("OTRO")}, {"Epigrafe", QStringLiteral("1")}});
    const qint64 actividad = Alta(ruk15, QStringLiteral("Actividades Directas"),
                                  {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("659")}});
    const qint64 cliente = Alta(ruk15, QStringLiteral("ClientesProveedores"),
                                {{"Codigo", kA1}, {"Nif", QStringLiteral("B1")}});
    const qint64 modulo = Alta(ruk15, QStringLiteral("Modulos Empresariales"),
                               {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("453")}});
    // This year, as an earlier transfer left them.
    Alta(DbDatos, QStringLiteral("Actividades Directas"),
         {{"Codigo", kA1}, {"Contador", actividad}, {"Epigrafe", QStringLiteral("659")}});
    Alta(DbDatos, QStringLiteral("ClientesProveedores"),
         {{"Codigo", kA1}, {"Contador", cliente}, {"Nif", QStringLiteral("B1")}});
    Alta(DbDatos, QStringLiteral("Movimientos"),
         {{"Codigo", kA1}, {"TipoActividad", QStringLiteral("D")}, {"NumeroActividad", actividad},
          {"ContadorClienteProveedor", cliente}, {"Fecha", QDate(2016, 1, 5)}});
    ASSERT_TRUE(Traspasar(kA1).traspasado);

    // Now an entry of the module activity that leaves objective estimation.
    Alta(DbDatos, QStringLiteral("Movimientos"),
         {{"Codigo", kA1}, {"TipoActividad", QStringLiteral("E")}, {"NumeroActividad", modulo},
          {"Fecha", QDate(2016, 1, 6)}});
    DbDatos.execute(QStringLiteral("DELETE FROM CodigosTraspasados"));
    DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET Nombre = 'CAMBIADO'"));
    const QStringList antes = Todo();
    const ResultadoTraspaso r = Traspasar(kA1);
    EXPECT_FALSE(r.traspasado);
    // The module activity was gone from 2016 already: nothing the entry could be carried to.
    EXPECT_EQ(r.motivo, QStringLiteral("tiene movimientos de 2016 sin actividad"));
    EXPECT_EQ(Todo(), antes);
}

// A statement that fails in the middle of a code rolls the code back whole: rows deleted, rows
// added, the new taxpayer and its record in CodigosTraspasados.
TEST_F(Traspaso, UnFalloDeshaceElCodigo) {
    Contribuyente15(kA1);
    Alta(ruk15, QStringLiteral("Actividades Directas"),
         {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("659")}});
    Alta(ruk15, QStringLiteral("Modulos Empresariales"),
         {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("453")}});
    Alta(DbDatos, QStringLiteral("Actividades Directas"),
         {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("2016")}});
    const QStringList antes = Todo();
    for (const char* tabla : {"Bienes Inversion", "Perceptores190", "CodigosTraspasados"}) {
        SCOPED_TRACE(tabla);
        SeguimientoTraspaso s;
        s.antesDeTabla = [&](const QString& t) {
            if (t == QString::fromLatin1(tabla))
                throw ErrorSistema(3260, QStringLiteral("bloqueado"));
        };
        EXPECT_EQ(NumeroError([&] { Traspasar(kA1, FicherosTraspaso::Todos, s); }), 3260);
        EXPECT_EQ(Espacio().transactionLevel(), 0);
        EXPECT_EQ(Todo(), antes);
    }
}

// A value of 2015 that this year's field cannot hold refuses the code, naming the table and the
// field, and this year keeps what it had (never a counter of -2147483648): whether the file
// cannot even read it (a counter of 1e300, a damaged file), this year's field refuses it (a
// number beyond its range, a text longer than it, in the code's own rows, in its taxpayer row or
// in the activity made from a module one), or the year's rule finds it out of range.
TEST_F(Traspaso, ValorQueNoCabeRechazaElCodigo) {
    const QString largo = QString(300, u'X');
    struct Caso {
        const char* codigo;
        const char* fichero;
        QString sql;
        const char* motivo;
    };
    const Caso casos[] = {
        {"A1", "RUK15.MDB", QStringLiteral("UPDATE [Actividades Directas] SET Contador = 1e300 WHERE Codigo = 'A1'"),
         "en la tabla Actividades Directas, el valor de Contador no es válido"},
        {"B2", "RUK15.MDB", QStringLiteral("UPDATE Perceptores190 SET AñoNacimiento = 70000 WHERE Codigo = 'B2'"),
         "en la tabla Perceptores190, el valor de AñoNacimiento no es válido"},
        {"C3", "RUK15.MDB", QStringLiteral("UPDATE ClientesProveedores SET Nombre = '%1' WHERE Codigo = 'C3'").arg(largo),
         "en la tabla ClientesProveedores, el valor de Nombre no es válido"},
        {"D4", "RUK15.MDB", QStringLiteral("UPDATE Perceptores190 SET SituacionFamiliar = 99999 WHERE Codigo = 'D4'"),
         "en la tabla Perceptores190, el valor de SituacionFamiliar no es válido"},
        {"E5", "RUK15.MDB",
         QStringLiteral("UPDATE [Modulos Empresariales] SET Descripcion = '%1' WHERE Codigo = 'E5'").arg(largo),
         "en la tabla Actividades Directas, el valor de Descripcion no es válido"},
        {"F6", "GEN15.MDB", QStringLiteral("UPDATE Contribuyentes SET Apellido1 = '%1' WHERE Codigo = 'F6'").arg(largo),
         "en la tabla Contribuyentes, el valor de Apellido1 no es válido"},
    };
    for (const Caso& c : casos) {
        const QString codigo = QString::fromLatin1(c.codigo);
        Contribuyente15(codigo);
        Alta(ruk15, QStringLiteral("Actividades Directas"),
             {{"Codigo", codigo}, {"Epigrafe", QStringLiteral("659")}});
        Alta(ruk15, QStringLiteral("Modulos Empresariales"),
             {{"Codigo", codigo}, {"Epigrafe", QStringLiteral("4531")}});
        Alta(ruk15, QStringLiteral("Perceptores190"),
             {{"Codigo", codigo}, {"Nif", QStringLiteral("11111111H")}, {"AñoNacimiento", 1970}});
        Alta(ruk15, QStringLiteral("ClientesProveedores"),
             {{"Codigo", codigo}, {"Nif", QStringLiteral("B1")}, {"Nombre", QStringLiteral("CLIENTE")}});
    }
    for (const Caso& c : casos)
        EnBruto(c.fichero, c.sql);
    const QStringList antes = Todo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        ResultadoTraspaso r{true, {}};
        EXPECT_NO_THROW(r = Traspasar(QString::fromLatin1(c.codigo)));
        EXPECT_FALSE(r.traspasado);
        EXPECT_EQ(r.motivo, QString::fromUtf8(c.motivo));
        EXPECT_EQ(Espacio().transactionLevel(), 0);
        EXPECT_EQ(Todo(), antes);
    }
}

// Only the clients and suppliers with a volume, added beside this year's: a NIF the code has is
// not added again, nor a direct activity of an epigraph it has; a second run adds nothing.
TEST_F(Traspaso, SoloClientesPara347) {
    Contribuyente15(kA1);
    Contribuyente16(kA1);
    Alta(ruk15, QStringLiteral("ClientesProveedores"),
         {{"Codigo", kA1}, {"Nif", QStringLiteral("B1")}, {"VolumenVentas", Dinero("4000")}});
    Alta(ruk15, QStringLiteral("ClientesProveedores"),
         {{"Codigo", kA1}, {"Nif", QStringLiteral("B2")}, {"VolumenCompras", Dinero("10")},
          {"PorcentajeIva", Dinero("21")}});
    Alta(ruk15, QStringLiteral("ClientesProveedores"),
         {{"Codigo", kA1}, {"Nif", QStringLiteral("B3")}});
    Alta(ruk15, QStringLiteral("Actividades Directas"),
         {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("659")}});
    Alta(ruk15, QStringLiteral("Modulos Empresariales"),
         {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("4531")}});
    Alta(DbDatos, QStringLiteral("ClientesProveedores"),
         {{"Codigo", kA1}, {"Nif", QStringLiteral("B1")}, {"Nombre", QStringLiteral("DE 2016")}});

    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(Traspasar(kA1, FicherosTraspaso::Solo347).traspasado);
        EXPECT_EQ(Filas(DbDatos,
                        QStringLiteral("SELECT Nif, Nombre, VolumenCompras, PorcentajeIva FROM "
                                       "ClientesProveedores WHERE Codigo = ? ORDER BY Nif"),
                        {kA1}),
                  (QStringList{QStringLiteral("B1|DE 2016|<nulo>|<nulo>"),
                               QStringLiteral("B2| |0|21")}));
        EXPECT_EQ(Filas(DbDatos,
                        QStringLiteral("SELECT Epigrafe, Regimen FROM [Actividades Directas] "
                                       "WHERE Codigo = ?"),
                        {kA1}),
                  QStringList{QStringLiteral("4531|S")});
    }
}

// Last year's files are found whatever the case of their names, opened read-only, and a file of
// the earlier program's Access format is told apart.
TEST(TraspasoFicheros, EjercicioAnteriorYFicheroJet) {
    QTemporaryDir dir;
    const QString carpeta = dir.path() + u'/';
    EXPECT_EQ(NumeroError([&] { EjercicioAnterior a(carpeta); }), 3024);
    QFile jet(carpeta + QStringLiteral("ruk15.mdb"));
    ASSERT_TRUE(jet.open(QIODevice::WriteOnly));
    jet.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\0'));
    jet.close();
    EXPECT_EQ(EjercicioAnterior::RutaDatos(carpeta), carpeta + QStringLiteral("ruk15.mdb"));
    EXPECT_TRUE(EsFicheroJet(EjercicioAnterior::RutaDatos(carpeta)));
    EXPECT_EQ(EjercicioAnterior::RutaGeneral(carpeta), carpeta + QStringLiteral("GEN15.MDB"));
    EXPECT_FALSE(EsFicheroJet(carpeta + QStringLiteral("GEN15.MDB")));
}

} // namespace traspaso_contribuyente_prueba
