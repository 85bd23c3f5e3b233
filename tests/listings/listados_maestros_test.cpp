#include "listados_maestros_prueba.h"

#include "listings/informes_maestros.h"
#include "listings/limites_maestros.h"
#include "listings/listados_maestros.h"
#include "maintenance/listar_ficha.h"
#include "platform/report/comandos_informe.h"
#include "platform/report/maquetacion.h"

namespace listados_maestros_prueba {

[[maybe_unused]] const auto* const kEspacioMaestros =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// The column of a statement's rows, in order.
QStringList Columna(BaseDatos& db, const ConsultaSql& c, const char* campo) {
    QStringList valores;
    Recordset rs = db.openRecordset(c.sql, c.parametros, TipoRecordset::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        valores << rs.value(QString::fromLatin1(campo)).toString();
    return valores;
}

// LimitesCod's answer, letter for letter: each code padded or cut to 9, in the order typed.
TEST(LimitesCod, RespuestaDeDiecinueveLetras) {
    struct Caso {
        const char* desde;
        const char* hasta;
        const char* respuesta;
    };
    const Caso casos[] = {
        {"A", "ZZZZZZZZZ", "A        ,ZZZZZZZZZ"},
        {"", "ZZZZZZZZZ", "         ,ZZZZZZZZZ"},
        {"123456789", "1", "123456789,1        "},
        {"ABCDEFGHIJK", "Z", "ABCDEFGHI,Z        "}, // more than the field holds is cut
        {"M", "B", "M        ,B        "},           // backwards, as typed
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde);
        const QString r = RespuestaLimitesCod(QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta));
        EXPECT_EQ(r, QString::fromUtf8(c.respuesta));
        EXPECT_EQ(r.size(), 19);
        EXPECT_TRUE(ValidarLimitesCod(QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta)).isEmpty());
        const RangoCodigos rango = RangoDeLimitesCod(r);
        EXPECT_EQ(rango.primero, QString::fromUtf8(c.desde).left(9));
        EXPECT_EQ(rango.ultimo, QString::fromUtf8(c.hasta));
    }
    // Only both codes blank is refused, with one line.
    EXPECT_EQ(ValidarLimitesCod(QStringLiteral("  "), QString()),
              QStringList{QStringLiteral("- Se ha de informar algún límite.")});
}

// LimitesCliPro: the answer, the caption of each side, and the check of acceptance.
TEST(LimitesCliPro, RespuestaTituloYComprobacion) {
    EXPECT_EQ(RespuestaLimitesCliPro(QStringLiteral(" A1 "), false), (QStringList{"A1", "T"}));
    EXPECT_EQ(RespuestaLimitesCliPro(QStringLiteral("A1"), true), (QStringList{"A1", "M"}));
    const LimitesClientes l = LeerLimitesCliPro({"A1", "M"});
    EXPECT_EQ(l.codigo, QStringLiteral("A1"));
    EXPECT_TRUE(l.mayores);
    EXPECT_FALSE(LeerLimitesCliPro({"A1", "T"}).mayores);
    EXPECT_EQ(TituloLimitesCliPro(false), QStringLiteral("Límites listado - Clientes"));
    EXPECT_EQ(TituloLimitesCliPro(true), QStringLiteral("Límites listado - Proveedores"));
    EXPECT_FALSE(ValidarLimitesCliPro(true));
    const auto fallo = ValidarLimitesCliPro(false);
    ASSERT_TRUE(fallo);
    EXPECT_EQ(fallo->mensaje, QStringLiteral("El código no existe."));
    EXPECT_EQ(fallo->campo, 0);
    EXPECT_EQ(NombreEnLimites(QStringLiteral("Peña "), QStringLiteral("Ibáñez"), QStringLiteral(" ")),
              QStringLiteral("Peña Ibáñez"));
    EXPECT_EQ(NombreEnLimites(QStringLiteral("Peña"), QString(), QStringLiteral("Núria")),
              QStringLiteral("Peña , Núria"));
}

class ListadosMaestros : public MaestrosListados {};

// The taxpayers of a range of codes: only this program's, by first surname; a range typed
// backwards selects the same ones, by descending first surname. The database's Between selects
// nothing from a greater bound to a smaller one, so the smaller code is bound low. Codes compare
// as the database sorts them, without regard to case.
TEST_F(ListadosMaestros, ContribuyentesDeUnRango) {
    Contribuyente("B1", "ZAMORA", "RUIZ", "ANA");
    Contribuyente("C1", "ALONSO", nullptr, "LUIS");
    Contribuyente("C2", "MARTIN", "GIL", nullptr);
    Contribuyente("C3", "BLANCO", "SOTO", "EVA", 0); // another program's
    Contribuyente("D1", "CASTRO", "DIAZ", "PIA");
    struct Caso {
        const char* desde;
        const char* hasta;
        QStringList codigos;
    };
    const Caso casos[] = {
        {"A", "ZZZZZZZZZ", {"C1", "D1", "C2", "L'1'OR'1", "B1"}},
        {"", "ZZZZZZZZZ", {"C1", "D1", "C2", "L'1'OR'1", "B1"}},
        {"B1", "C9", {"C1", "C2", "B1"}},
        {"C9", "B1", {"B1", "C2", "C1"}},        // backwards: the same, descending
        {"c1", "C2", {"C1", "C2"}},              // without regard to case
        {"D1", "D1", {"D1"}},
        {"L'1'OR'1", "L'1'OR'1", {"L'1'OR'1"}}, // a bound code, not pasted in
        {"E", "K", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde + std::string(" - ") + c.hasta);
        const RangoCodigos rango = RangoDeLimitesCod(
            RespuestaLimitesCod(QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta)));
        EXPECT_EQ(Columna(DbGeneral,
                          ConsultaContribuyentesEnRango(QStringLiteral("*"),
                                                        {QStringLiteral("Apellido1"), QStringLiteral("Codigo")},
                                                        rango),
                          "Codigo"),
                  c.codigos);
    }
}

// The taxpayers' report: the name joined with a missing part taken as empty (Jet's "+" would
// blank the whole name), one row per taxpayer under the headings.
TEST_F(ListadosMaestros, InformeDeContribuyentes) {
    Contribuyente("C1", "ALONSO", nullptr, "LUIS");
    Contribuyente("C2", "MARTIN", "GIL", nullptr);
    NombreUsuario = QStringLiteral("Asesoría Norte");
    const ConsultaSql c = ConsultaContribuyentesEnRango(
        QStringLiteral("*"), {QStringLiteral("Apellido1")}, {QStringLiteral("C1"), QStringLiteral("C2")});
    Recordset rs = DbGeneral.openRecordset(c.sql, c.parametros, TipoRecordset::Snapshot);
    Informes::FilasLista filas = FilasContribuyentes(rs);
    const Informes::Maquetacion m = Informes::Maquetar(InformeContribuyentes(), filas);
    const QStringList detalle = m.textos(0, Informes::TipoBanda::Detalle);
    EXPECT_TRUE(detalle.contains(QStringLiteral("ALONSO  LUIS"))) << detalle.join(u'|').toStdString();
    EXPECT_TRUE(detalle.contains(QStringLiteral("MARTIN GIL"))) << detalle.join(u'|').toStdString();
    const QStringList cabecera = m.textos(0, Informes::TipoBanda::CabeceraPagina);
    for (const char* t : {"Listado Contribuyentes", "Contribuyentes", "Código", "N.I.F.",
                          "Apellidos y Nombre", "Domicilio", "Nº", "C.Postal", "Población", "Teléfono"})
        EXPECT_TRUE(cabecera.contains(QString::fromUtf8(t))) << t;
    const QStringList pie = m.textos(0, Informes::TipoBanda::PiePagina);
    EXPECT_TRUE(pie.contains(QStringLiteral("Asesoría Norte")));
    EXPECT_TRUE(pie.contains(QStringLiteral("Página 1 de 1")));
}

// The large clients and suppliers, above 3.005,06 euros (the dialog's "Sólo los mayores de
// 3.005,06 euros"): the amount itself is not above it, one cent more is; a client with rent
// income alone above it is large; (mended) a client is large when the 347 declares it: its sales,
// rent income and property transfers together, a supplier its purchases, a year of credit notes
// too; a supplier paid any
// rent or rent expense is large whatever its purchases. "T" lists them all, by NIF.
TEST_F(ListadosMaestros, ClientesYProveedoresMayores) {
    CliPro("A0000001", "Justo en el umbral", {{"VolumenVentas", "3.005,06"}});
    CliPro("A0000002", "Un céntimo más", {{"VolumenVentas", "3.005,07"}});
    CliPro("A0000003", "Sólo alquiler cobrado", {{"ArrendadoIngresos", "3.005,07"}});
    CliPro("A0000004", "Alquiler en el umbral", {{"ArrendadoIngresos", "3.005,06"}});
    CliPro("A0000005", "Ventas y alquiler", {{"VolumenVentas", "2.000,00"}, {"ArrendadoIngresos", "1.005,07"}});
    CliPro("A0000006", "Un año de abonos", {{"VolumenVentas", "-3.005,07"}});
    CliPro("A0000007", "Ventas e inmuebles", {{"VolumenVentas", "5,07"}, {"ImporteInmueble", "3.000,00"}});
    CliPro("B0000001", "Compras en el umbral", {{"VolumenCompras", "3.005,06"}});
    CliPro("B0000002", "Compras un céntimo más", {{"VolumenCompras", "3.005,07"}});
    CliPro("B0000003", "Local alquilado", {{"VolumenCompras", "10,00"}, {"ArrendadoAlquiler", "0,01"}});
    CliPro("B0000004", "Gastos del local", {{"ArrendadoGastos", "1,00"}});
    CliPro("B0000005", "Sin nada", {});
    CliPro("B0000006", "Un año de abonos", {{"VolumenCompras", "-3.005,07"}});
    struct Caso {
        bool proveedores;
        bool mayores;
        QStringList nifs;
    };
    const QStringList todos{"A0000001", "A0000002", "A0000003", "A0000004", "A0000005",
                            "A0000006", "A0000007", "B0000001", "B0000002", "B0000003",
                            "B0000004", "B0000005", "B0000006"};
    const Caso casos[] = {
        {false, true, {"A0000002", "A0000003", "A0000005", "A0000006", "A0000007"}},
        {true, true, {"B0000002", "B0000003", "B0000004", "B0000006"}},
        {false, false, todos},
        {true, false, todos},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.proveedores ? "P" : "C") + (c.mayores ? "M" : "T"));
        EXPECT_EQ(Columna(DbDatos, ConsultaClientesProveedores(kCodigoLibro, c.proveedores, c.mayores),
                          "Nif"),
                  c.nifs);
    }
    // Another taxpayer's clients never show.
    EXPECT_TRUE(Columna(DbDatos, ConsultaClientesProveedores(QStringLiteral("L"), false, false), "Nif")
                    .isEmpty());
}

// The large clients' report: the footer sums the rent income (the third client's 3.005,07) and
// the sales by quarter and year (the second client's 1.000,00 in the first quarter and 2.005,07
// in the fourth, 3.005,07 the year), and the note says only the large ones are listed.
TEST_F(ListadosMaestros, InformeDeClientesMayores) {
    CliPro("A0000001", "Justo en el umbral", {{"VolumenVentas", "3.005,06"}});
    CliPro("A0000002", "Un céntimo más",
           {{"VolumenVentas", "3.005,07"}, {"VolumenVentas1T", "1.000,00"}, {"VolumenVentas4T", "2.005,07"}});
    CliPro("A0000003", "Sólo alquiler cobrado", {{"ArrendadoIngresos", "3.005,07"}});
    Recordset rs = DbDatos.openRecordset(ConsultaClientesProveedores(kCodigoLibro, false, true).sql,
                                         ConsultaClientesProveedores(kCodigoLibro, false, true).parametros,
                                         TipoRecordset::Snapshot);
    Informes::FilasRecordset filas(rs);
    const Informes::Maquetacion m = Informes::Maquetar(
        InformeClientesProveedores(false, QStringLiteral("Código  X - Y"), true), filas);
    ASSERT_EQ(m.filas(), 2);
    const QStringList pie = m.textos(m.paginas() - 1, Informes::TipoBanda::PieInforme);
    // Columns: rent income, quarters 1 to 4, the year.
    EXPECT_EQ(pie, QStringList({QStringLiteral("Totales . . . . . . . . . . . . . . . ."),
                                QStringLiteral("3.005,07"), QStringLiteral("1.000,00"),
                                QStringLiteral("0,00"), QStringLiteral("0,00"),
                                QStringLiteral("2.005,07"), QStringLiteral("3.005,07"),
                                QStringLiteral("NOTA: sólo mayores de 3.005,06 euros")}));
    const QStringList cabecera = m.textos(0, Informes::TipoBanda::CabeceraPagina);
    for (const char* t : {"Listado de Clientes", "Listado Clientes-Proveedores", "Ejercicio 2016",
                          "Código  X - Y", "V  E  N  T  A  S", "Ingresos alquiler ", "TOTAL"})
        EXPECT_TRUE(cabecera.contains(QString::fromUtf8(t))) << t;
    // All of them: no note.
    Recordset todos = DbDatos.openRecordset(ConsultaClientesProveedores(kCodigoLibro, false, false).sql,
                                            {kCodigoLibro}, TipoRecordset::Snapshot);
    Informes::FilasRecordset filasTodos(todos);
    const Informes::Maquetacion t = Informes::Maquetar(
        InformeClientesProveedores(false, QStringLiteral("Código  X - Y"), false), filasTodos);
    EXPECT_FALSE(t.textos(0, Informes::TipoBanda::PieInforme)
                     .contains(QStringLiteral("NOTA: sólo mayores de 3.005,06 euros")));
}

// Capital goods by annotation number as a number: 2, 10, 100 (as text 10 and 100 would come
// before 2). The accumulated depreciation is the year's and the earlier years' (none taken as 0),
// and the footer sums the money columns: 1.000 + 250 + 4.000 = 5.250,00 bought, 100 + 25 + 400 =
// 525,00 this year, 100 + (25 + 50) + (400 + 800) = 1.375,00 accumulated.
TEST_F(ListadosMaestros, BienesDeInversionEnOrdenNumerico) {
    Bien("100", "Furgoneta", "4.000,00", "400,00", "800,00");
    Bien("2", "Ordenador", "1.000,00", "100,00", nullptr);
    Bien("10", "Impresora", "250,00", "25,00", "50,00");
    const ConsultaSql c = ConsultaBienesInversion(kCodigoLibro);
    EXPECT_EQ(Columna(DbDatos, c, "NumeroAnotacion"), QStringList({"2", "10", "100"}));
    // No firm's name on this one.
    NombreUsuario = QStringLiteral("Asesoría Norte");
    Recordset rs = DbDatos.openRecordset(c.sql, c.parametros, TipoRecordset::Snapshot);
    Informes::FilasLista filas = FilasBienesInversion(rs);
    const Informes::Maquetacion m =
        Informes::Maquetar(InformeBienesInversion(QStringLiteral("12345678Z"), QStringLiteral("Peña")), filas);
    const QStringList detalle = m.textos(0, Informes::TipoBanda::Detalle);
    const qsizetype ordenador = detalle.indexOf(QStringLiteral("Ordenador"));
    ASSERT_GE(ordenador, 0);
    EXPECT_LT(ordenador, detalle.indexOf(QStringLiteral("Impresora")));
    EXPECT_LT(detalle.indexOf(QStringLiteral("Impresora")), detalle.indexOf(QStringLiteral("Furgoneta")));
    const QStringList pie = m.textos(0, Informes::TipoBanda::PieInforme);
    EXPECT_EQ(pie, QStringList({QStringLiteral("Totales . . . . . . . . . . . . . . . ."),
                                QStringLiteral("5.250,00"), QStringLiteral("0,00"),
                                QStringLiteral("525,00"), QStringLiteral("1.375,00"),
                                QStringLiteral("0,00")}));
    const QStringList cabecera = m.textos(0, Informes::TipoBanda::CabeceraPagina);
    EXPECT_TRUE(cabecera.contains(QStringLiteral("N.I.F. 12345678Z   Peña")));
    EXPECT_FALSE(m.textos(0, Informes::TipoBanda::PiePagina).contains(QStringLiteral("Asesoría Norte")));
}

// A listing or card section that still holds its recordset when the databases close (an error
// reported half way, then a repair or a new data directory): CerrarBDs closes it through
// CerrarInformes, before the databases go, even on the scratch database that stays open; and a
// card section laid out holds nothing afterwards.
TEST_F(ListadosMaestros, CerrarBDsNoDejaRecordsetsDeListados) {
    RegistrarListadosMaestros();
    ASSERT_TRUE(MaquetarSeccionFicha(0, kCodigoLibro, QStringLiteral("x")));
    ASSERT_TRUE(MaquetarSeccionFicha(6, kCodigoLibro, QStringLiteral("x")));
    MaquetarPortada(kCodigoLibro, QStringLiteral("x"));
    EXPECT_TRUE(Informes::ComandosRetenidos().isEmpty());

    auto clientes = std::make_unique<Informes::ComandoInforme>(
        QStringLiteral("ClientesPro"), DbDatos, ConsultaClientesProveedores(kCodigoLibro, false, false).sql,
        QVariantList{kCodigoLibro});
    auto ficha = std::make_unique<Informes::ComandoInforme>(
        QStringLiteral("Ficha Contribuyentes"), DbGeneral,
        QStringLiteral("SELECT * FROM Contribuyentes WHERE Codigo = ?"), QVariantList{kCodigoLibro});
    auto temporal = std::make_unique<Informes::ComandoInforme>(
        QStringLiteral("Libro"), DbTemporal, QStringLiteral("SELECT 1"), QVariantList{});
    EXPECT_EQ(Informes::ComandosRetenidos(),
              QStringList({"ClientesPro", "Ficha Contribuyentes", "Libro"}));
    CerrarBDs();
    EXPECT_TRUE(Informes::ComandosRetenidos().isEmpty());
    EXPECT_FALSE(clientes->recordset().isOpen());
    EXPECT_FALSE(ficha->recordset().isOpen());
    EXPECT_FALSE(temporal->recordset().isOpen());
    EXPECT_TRUE(DbTemporal.isOpen());
    // The listing then lets go of what is already closed without a fault.
    clientes.reset();
    ficha.reset();
    temporal.reset();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

} // namespace listados_maestros_prueba
