#include "forms/import/importar_131.h"
#include "forms/import/libro_pagos.h"

// The instalment 131 of 2016 by its rules, each with its article of the Reglamento del IRPF
// (RIRPF, text in force in 2016). Box numbers are those of the program's form (page 1): [01] to
// [07] keep theirs, then [08] is 50, [09] 49, [10] 8, [11] 9, [12] 44, [13] 10, [14] 11, [15] 12;
// the activity rows are 27 to 42 (epigraph, yield, percentage, amount).

// Named apart: the test files of this folder share one unit.
namespace importar_131 {

[[maybe_unused]] const auto* const kEspacio =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

Importe E(const char* texto) {
    return *Importe::desdeTexto(QString::fromLatin1(texto));
}

// The activity rows (art. 110.1 b): 4 % of the yield with more than one employee, 3 % with one,
// 2 % with none, as each card worked it out). Each row's percentage is its amount over its yield;
// the fourth row gathers the fourth and every later activity under the last one's epigraph.
TEST(Reglas131, FilasDeActividades) {
    const struct {
        const char* nombre;
        QList<ActividadModulos> actividades;
        QList<FilaActividad131> filas;
    } casos[] = {
        {"una actividad con dos asalariados",
         {{"65231", E("20000"), E("800")}},
         {{"65231", E("20000"), E("4"), E("800")}}},
        {"tres al 4, 3 y 2 %",
         {{"65231", E("20000"), E("800")},
          {"67211", E("15000"), E("450")},
          {"69191", E("10000"), E("200")}},
         {{"65231", E("20000"), E("4"), E("800")},
          {"67211", E("15000"), E("3"), E("450")},
          {"6919", E("10000"), E("2"), E("200")}}},
        // The fourth row: 12.000 at 4 % and 8.000 at 2 %: 640 over 20.000 is 3,2 %.
        {"cinco",
         {{"65231", E("20000"), E("800")},
          {"67211", E("15000"), E("450")},
          {"65941", E("10000"), E("200")},
          {"50111", E("12000"), E("480")},
          {"453 1", E("8000"), E("160")}},
         {{"65231", E("20000"), E("4"), E("800")},
          {"67211", E("15000"), E("3"), E("450")},
          {"6594", E("10000"), E("2"), E("200")},
          {"453 ", E("20000"), E("3.2"), E("640")}}},
        // 550 over 15.000 is 3,666...: four decimals.
        {"porcentaje medio a cuatro decimales",
         {{"1", Importe(), Importe()}, {"2", Importe(), Importe()}, {"3", Importe(), Importe()},
          {"4", E("10000"), E("400")}, {"5", E("5000"), E("150")}},
         {{"1", {}, {}, {}}, {"2", {}, {}, {}}, {"3", {}, {}, {}}, {"5", E("15000"), E("3.6667"), E("550")}}},
        // A later activity without a positive yield keeps the row's percentage.
        {"rendimiento negativo después",
         {{"1", Importe(), Importe()}, {"2", Importe(), Importe()}, {"3", Importe(), Importe()},
          {"4", E("10000"), E("400")}, {"5", E("-1000"), Importe()}},
         {{"1", {}, {}, {}}, {"2", {}, {}, {}}, {"3", {}, {}, {}}, {"5", E("9000"), E("4"), E("400")}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto filas = FilasActividades131(c.actividades);
        for (qsizetype i = 0; i < c.filas.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(filas[i].epigrafe, c.filas[i].epigrafe);
            EXPECT_EQ(filas[i].neto, c.filas[i].neto);
            EXPECT_EQ(filas[i].tanto, c.filas[i].tanto);
            EXPECT_EQ(filas[i].cuota, c.filas[i].cuota);
        }
    }
}

// Agricultural income 15.000 gives [05] 300 (2 %, art. 110.1 c)); the group without data-base,
// 2 % of its income ([02] and [03]); the quarter's withholdings (art. 110.3 b)).
TEST(Reglas131, AgrariasYGrupoSinDatosBase) {
    Entrada131 e;
    e.hayAgrarias = true;
    e.ingresosAgrarios = E("15000");
    e.retencionesAgrarias = E("30");
    e.ingresos9999 = E("1000");
    e.retenciones9999 = E("10");
    e.rendimientoAnterior = E("20000");
    Resultado131 r = Liquidar131(e);
    EXPECT_EQ(r.casillas[4], E("15000"));
    EXPECT_EQ(r.casillas[5], E("300"));
    EXPECT_EQ(r.casillas[2], E("1000"));
    EXPECT_EQ(r.casillas[3], E("20"));
    EXPECT_EQ(r.casillas[7], E("40"));
    EXPECT_EQ(r.casillas[6], E("320"));
    EXPECT_EQ(r.casillas[12], E("280"));
    // The group with no income adds nothing, not even its withholdings.
    e.ingresos9999 = E("-5");
    r = Liquidar131(e);
    EXPECT_EQ(r.casillas[2], Importe());
    EXPECT_EQ(r.casillas[7], E("30"));
}

// A partner at 25 %: a quarter of every amount, the percentages and the minoration as they are.
TEST(Reglas131, SocioAl25PorCiento) {
    Entrada131 e;
    e.participacion = E("25");
    e.actividades = {{"65231", E("20000"), E("800")}};
    e.retencionesMovimientos = E("40");
    e.rendimientoAnterior = E("5000");
    const Resultado131 r = Liquidar131(e);
    EXPECT_EQ(r.casillas[28], E("5000"));
    EXPECT_EQ(r.casillas[29], E("4"));
    EXPECT_EQ(r.casillas[30], E("200"));
    EXPECT_EQ(r.casillas[1], E("200"));
    EXPECT_EQ(r.casillas[7], E("10"));
    EXPECT_EQ(r.casillas[49], E("100"));
    EXPECT_EQ(r.casillas[8], E("90")); // [10] = 200 - 10 - 100
}

// A partner's share is taken of the finished sums, each rounded once, not of each part before
// they are added or before the 2 %: at 50 %, quotas of 800,01 and 450,01 give [01] 625,01 (half of
// 1.250,02), not 400,01 + 225,01; income of the group without data-base of 1.000,25 gives [03]
// half of its 2 % (20,01): 10,01, not 2 % of 500,13 (10,00).
TEST(Reglas131, ParteDelSocioDeLasSumasTerminadas) {
    Entrada131 e;
    e.participacion = E("50");
    e.actividades = {{"65231", E("20000.01"), E("800.01")}, {"67211", E("15000"), E("450.01")}};
    e.ingresos9999 = E("1000.25");
    e.rendimientoAnterior = E("20000");
    const Resultado131 r = Liquidar131(e);
    EXPECT_EQ(r.casillas[28], E("10000.01"));
    EXPECT_EQ(r.casillas[30], E("400.01"));
    EXPECT_EQ(r.casillas[34], E("225.01"));
    EXPECT_EQ(r.casillas[1], E("625.01"));
    EXPECT_EQ(r.casillas[2], E("500.13"));
    EXPECT_EQ(r.casillas[3], E("10.01"));
    EXPECT_EQ(r.casillas[6], E("635.02"));
    EXPECT_EQ(r.casillas[8], E("635.02"));
    EXPECT_EQ(r.casillas[12], E("635.02"));
}

// Compensation (the same rule as 130's): -100 three times, then a [10] of 400, compensates 300;
// and the minoration above [08] leaves [10] negative, carried the same way.
TEST(Reglas131, CompensacionYMinoracion) {
    Entrada131 e;
    e.trimestre = 4;
    e.actividades = {{"65231", E("12500"), E("500")}};
    e.rendimientoAnterior = E("8000");
    e.anteriores.negativos[12] = E("-300");
    Resultado131 r = Liquidar131(e);
    EXPECT_EQ(r.casillas[8], E("400"));
    EXPECT_EQ(r.casillas[9], E("300"));
    EXPECT_EQ(r.casillas[12], E("100"));

    e.trimestre = 1;
    e.actividades = {{"65231", E("1250"), E("50")}};
    e.anteriores = {};
    r = Liquidar131(e);
    EXPECT_EQ(r.casillas[8], E("-50"));
    EXPECT_EQ(r.casillas[9], Importe());
    EXPECT_EQ(r.casillas[12], E("-50"));
    EXPECT_EQ(r.casillas[13], Importe());
}

// The habitual residence (art. 110.3 d) 2.º and 3.º): 0,5 % of the module yields and 2 % of the
// volumes, 660,14 in the year; none with business and agricultural income together; none above a
// foreseen 33.007,20, the agricultural volume elevated from its first quarter.
TEST(Reglas131, ViviendaHabitual) {
    Entrada131 e;
    e.trimestre = 2;
    e.pagoHipoteca = QStringLiteral("Sí");
    e.actividades = {{"65231", E("30000"), E("1200")}};
    e.rendimientoAnterior = E("20000");
    Resultado131 r = Liquidar131(e);
    EXPECT_EQ(r.casillas[44], E("150")); // 0,5 % of 30.000
    EXPECT_EQ(r.casillas[10], E("1050"));
    // 550 deducted earlier leaves 110,14 of the year's 660,14.
    e.anteriores.positivos[44] = E("550");
    r = Liquidar131(e);
    EXPECT_EQ(r.casillas[44], E("110.14"));

    Entrada131 a;
    a.trimestre = 3;
    a.pagoHipoteca = QStringLiteral("Sí");
    a.hayAgrarias = true;
    a.ingresosAgrarios = E("20000");
    a.volumenAgrario = {Importe(), E("8000"), E("20000"), Importe()};
    a.rendimientoAnterior = E("20000");
    r = Liquidar131(a);
    // Foreseen 32.000 from the second quarter: 2 % of 20.000.
    EXPECT_EQ(r.casillas[44], E("400"));
    a.volumenAgrario[1] = E("8251.81"); // 33.007,24
    r = Liquidar131(a);
    EXPECT_EQ(r.casillas[44], Importe());

    e.anteriores = {};
    e.hayAgrarias = true;
    e.ingresosAgrarios = E("1000");
    r = Liquidar131(e);
    EXPECT_EQ(r.casillas[44], Importe());
    EXPECT_EQ(r.pagoHipoteca, QStringLiteral("No"));
}

// From the books: the module activities and the quarter's entries read from the data file.
using Libro131 = LibroPagos;

// The second quarter: two business activities as their cards left them, an agricultural one, the
// group "9999", and the withholdings of the quarter's income entries of the business activities
// (one of the first quarter, one under the cash criterion collected in April).
TEST_F(Libro131, SegundoTrimestreDesdeLasActividades) {
    SinErrores sinErrores;
    Fila(QStringLiteral("Modulos Empresariales"),
         {{QStringLiteral("Epigrafe"), QStringLiteral("65231")},
          {QStringLiteral("NetoTrimestre2"), Dinero(20000)},
          {QStringLiteral("CuotaTrimestre2"), Dinero(800)},
          {QStringLiteral("NetoAnterior"), Dinero(6000)}});
    Fila(QStringLiteral("Modulos Empresariales"),
         {{QStringLiteral("Epigrafe"), QStringLiteral("69191")},
          {QStringLiteral("NetoTrimestre2"), Dinero(10000)},
          {QStringLiteral("CuotaTrimestre2"), Dinero(200)}});
    Fila(QStringLiteral("Modulos Agrarios"),
         {{QStringLiteral("Epigrafe"), QStringLiteral("9999")},
          {QStringLiteral("IngresosTrimestre2"), Dinero(1000)},
          {QStringLiteral("RetencionTrimestre2"), Dinero(10)}});
    // The direct activity's yield of the year before counts for the minoration too (art. 110.3
    // c): 6.000 + 4.000 = 10.000, a minoration of 75.
    Fila(QStringLiteral("Actividades Directas"), {{QStringLiteral("NetoAnterior"), Dinero(4000)}});
    const auto entrada = [](const QDate& fecha, double retencion, const char* clave = nullptr,
                            const QDate& cobro = QDate()) {
        DbDatos.execute(
            QStringLiteral("INSERT INTO Movimientos (Codigo, TipoActividad, TipoIG, ClaseMov, "
                           "Fecha, Retencion, ClaveCriterioCaja, FechaCobroCriterioCaja) VALUES "
                           "(?, 'E', 'I', '+', ?, ?, ?, ?)"),
            {kCodigo303, fecha, Dinero(retencion),
             clave ? QVariant(QString::fromLatin1(clave)) : QVariant(),
             cobro.isValid() ? QVariant(cobro) : QVariant()});
    };
    entrada(QDate(2016, 5, 10), 15);
    entrada(QDate(2016, 3, 10), 99);
    entrada(QDate(2016, 3, 20), 5, "Z", QDate(2016, 4, 2));
    ImportarPago(QStringLiteral("131"), 2);
    EXPECT_EQ(Texto(1, 27), QStringLiteral("65231"));
    EXPECT_EQ(Texto(1, 31), QStringLiteral("6919"));
    const std::pair<int, double> casillas[] = {
        {28, 20000}, {29, 4},  {30, 800},  {32, 10000}, {33, 2},   {34, 200}, {1, 1000},
        {2, 1000},   {3, 20},  {4, 0},     {5, 0},      {6, 1020}, {7, 30},   {50, 990},
        {49, 75},    {8, 915}, {9, 0},     {44, 0},     {10, 915}, {12, 915}, {13, 915}};
    for (const auto& [casilla, valor] : casillas)
        EXPECT_DOUBLE_EQ(Casilla(1, casilla), valor) << "casilla " << casilla;
    EXPECT_DOUBLE_EQ(Casilla(1, 22), 12);
    EXPECT_EQ(Texto(1, 21), QStringLiteral("SORIA"));
    EXPECT_TRUE(avisos.textos().isEmpty()) << avisos.textos().join(u'\n').toStdString();
}

// The withholdings of the entries that the second quarter deducts in [07] (art. 110.3 b) RIRPF):
// those of the 1 % of art. 95.6.2.º, which a business withholds from the activity's sales and
// services ("+", and the same not subject or reverse-charged "X", delivered to another member
// state "H" or exported "K"), made when the income is paid (art. 78.1 RIRPF): in the month of the
// entry, or under the cash criterion of its collection in the year. Rent ("A", art. 101.8 LIRPF)
// and fees ("F", art. 101.5 a) LIRPF) are deducted in the yearly return; outlays and provisions
// ("S", "P") and an intra-community counterpart ("B") are no income of the activity; an expense
// and a direct activity's entry are not the module activity's sales.
TEST_F(Libro131, RetencionesDeLosAsientosPorClaseYCobro) {
    SinErrores sinErrores;
    Fila(QStringLiteral("Modulos Empresariales"),
         {{QStringLiteral("Epigrafe"), QStringLiteral("5013")},
          {QStringLiteral("NetoTrimestre2"), Dinero(20000)},
          {QStringLiteral("CuotaTrimestre2"), Dinero(800)},
          {QStringLiteral("NetoAnterior"), Dinero(20000)}});
    const struct {
        const char* nombre;
        const char* actividad;
        const char* tipo;
        const char* clase;
        QDate fecha;
        const char* clave;
        QDate cobro;
        double retenciones; // [07]
    } casos[] = {
        {"venta de mayo", "E", "I", "+", QDate(2016, 5, 10), nullptr, {}, 10},
        {"obra con inversión del sujeto pasivo", "E", "I", "X", QDate(2016, 5, 10), nullptr, {}, 10},
        {"entrega intracomunitaria", "E", "I", "H", QDate(2016, 5, 10), nullptr, {}, 10},
        {"exportación", "E", "I", "K", QDate(2016, 5, 10), nullptr, {}, 10},
        {"alquiler", "E", "I", "A", QDate(2016, 5, 10), nullptr, {}, 0},
        {"honorarios", "E", "I", "F", QDate(2016, 5, 10), nullptr, {}, 0},
        {"suplido", "E", "I", "S", QDate(2016, 5, 10), nullptr, {}, 0},
        {"provisión de fondos", "E", "I", "P", QDate(2016, 5, 10), nullptr, {}, 0},
        {"contrapartida intracomunitaria", "E", "I", "B", QDate(2016, 5, 10), nullptr, {}, 0},
        {"gasto", "E", "G", "+", QDate(2016, 5, 10), nullptr, {}, 0},
        {"actividad directa", "D", "I", "+", QDate(2016, 5, 10), nullptr, {}, 0},
        {"venta de marzo", "E", "I", "+", QDate(2016, 3, 10), nullptr, {}, 0},
        {"criterio de caja cobrado en abril", "E", "I", "+", QDate(2016, 3, 20), "Z",
         QDate(2016, 4, 2), 10},
        {"criterio de caja cobrado en julio", "E", "I", "+", QDate(2016, 5, 10), "Z",
         QDate(2016, 7, 1), 0},
        {"criterio de caja cobrado en mayo de 2017", "E", "I", "+", QDate(2016, 5, 10), "Z",
         QDate(2017, 5, 10), 0},
        {"criterio de caja sin cobrar", "E", "I", "+", QDate(2016, 5, 10), "Z", {}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigo303});
        DbDatos.execute(
            QStringLiteral("INSERT INTO Movimientos (Codigo, TipoActividad, TipoIG, ClaseMov, "
                           "Fecha, Retencion, ClaveCriterioCaja, FechaCobroCriterioCaja) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?)"),
            {kCodigo303, QString::fromLatin1(c.actividad), QString::fromLatin1(c.tipo),
             QString::fromLatin1(c.clase), c.fecha, Dinero(10),
             c.clave ? QVariant(QString::fromLatin1(c.clave)) : QVariant(),
             c.cobro.isValid() ? QVariant(c.cobro) : QVariant()});
        ImportarPago(QStringLiteral("131"), 2);
        EXPECT_DOUBLE_EQ(Casilla(1, 7), c.retenciones);
        EXPECT_DOUBLE_EQ(Casilla(1, 50), 800 - c.retenciones); // [08]
    }
    EXPECT_TRUE(avisos.textos().isEmpty()) << avisos.textos().join(u'\n').toStdString();
}

// Only the group "9999": no activity to import.
TEST_F(Libro131, SoloElGrupoSinDatosBase) {
    SinErrores sinErrores;
    Fila(QStringLiteral("Modulos Agrarios"),
         {{QStringLiteral("Epigrafe"), QStringLiteral("9999")},
          {QStringLiteral("IngresosTrimestre1"), Dinero(1000)}});
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("No existen datos para realizar la importación"),
                    {.titulo = QStringLiteral("Importación")});
    ImportarPago(QStringLiteral("131"), 1);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(Casilla(1, 2), 0);
    EXPECT_DOUBLE_EQ(Casilla(1, 22), 0);
}

// The notice of a minoration taken with no yield of the year before, letter for letter.
TEST_F(Libro131, AvisoSinRendimientoAnterior) {
    SinErrores sinErrores;
    Fila(QStringLiteral("Modulos Agrarios"),
         {{QStringLiteral("Epigrafe"), QStringLiteral("0111")},
          {QStringLiteral("IngresosTrimestre1"), Dinero(15000)}});
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("No ha informado el rdto. neto de la actividad del ejercicio "
                                   "anterior en la pantalla de datos de las actividades en "
                                   "modulos.\n\nEl programa aplicara la minoración del art. "
                                   "110.3 c) del reglamento.  "),
                    {.titulo = QStringLiteral("Importación"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
    ImportarPago(QStringLiteral("131"), 1);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(Casilla(1, 4), 15000);
    EXPECT_DOUBLE_EQ(Casilla(1, 5), 300);
    EXPECT_DOUBLE_EQ(Casilla(1, 49), 100);
    EXPECT_DOUBLE_EQ(Casilla(1, 12), 200);
}

} // namespace importar_131
