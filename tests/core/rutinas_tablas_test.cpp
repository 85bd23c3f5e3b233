#include "core/rutinas_tablas.h"

#include "apoyo/apoyo.h"
#include "core/globales.h"
#include "core/instalacion_prueba.h"
#include "core/tratar_error.h"
#include "platform/db/errores_jet.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/sql/traductor_sql.h"
#include "platform/text/importe.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// A data database with the tables the upgrade touches, as an earlier release left them.
class RutinasTablas : public ::testing::Test {
protected:
    void SetUp() override {
        db = espacio.createDatabase(dir.ruta("RUK16.MDB"), QStringLiteral(";pwd=tolmo"));
        db.execute("CREATE TABLE [RentasI184] ([Codigo] TEXT(9), [Contador] COUNTER, "
                   "[Importe] CURRENCY, [Fecha] DATETIME)");
        db.execute("CREATE TABLE [Socios184] ([Codigo] TEXT(9), [C_207] TEXT(1))");
        db.execute("INSERT INTO [RentasI184] ([Codigo], [Importe]) VALUES ('A1', 12.5)");
        db.execute("INSERT INTO [RentasI184] ([Codigo]) VALUES ('A2')");
    }

    QVariant Valor(const QString& sql, const QString& campo) {
        Recordset rs = db.openRecordset(sql, TipoRecordset::Snapshot);
        return rs.value(campo);
    }

    DirectorioPrueba dir;
    EspacioTrabajo espacio;
    BaseDatos db;
};

} // namespace

// The year upgrade adds the missing fields once and fills them in the existing records.
TEST_F(RutinasTablas, ReformatearAnadeLosCamposNuevos) {
    ReformatearDbApl(db);

    DefinicionTabla rentas = db.tableDefs().item("RentasI184");
    ASSERT_TRUE(ExisteCampo(rentas, "D1_211"));
    ASSERT_TRUE(ExisteCampo(rentas, "D2_212"));
    EXPECT_EQ(rentas.field("D1_211").size(), 1);
    EXPECT_TRUE(rentas.field("D1_211").allowZeroLength());
    EXPECT_EQ(Valor("SELECT * FROM RentasI184 WHERE Codigo = 'A2'", "D1_211").toString(), " ");
    EXPECT_EQ(Valor("SELECT * FROM RentasI184 WHERE Codigo = 'A2'", "D2_212").toString(), " ");
    // The empty amount of an existing row becomes 0; a date stays empty.
    EXPECT_EQ(Valor("SELECT * FROM RentasI184 WHERE Codigo = 'A2'", "Importe").value<Importe>(),
              Importe());
    EXPECT_TRUE(Valor("SELECT * FROM RentasI184 WHERE Codigo = 'A2'", "Fecha").isNull());

    // Socios184 already has its test field: left alone although its other fields are missing.
    EXPECT_FALSE(ExisteCampo(db.tableDefs().item("Socios184"), "C_206"));
    // Perceptores190 is not in this database: skipped, not an error.
    EXPECT_FALSE(ExisteTabla(db, "Perceptores190"));

    // A second run changes nothing.
    const int campos = rentas.fields().size();
    ReformatearDbApl(db);
    rentas.refresh();
    EXPECT_EQ(rentas.fields().size(), campos);
}

// A data database of an earlier release where all three tables need the upgrade, one of them with
// a memo: every added field, in its order with its type and size, and what the existing records
// hold in them afterwards.
TEST_F(RutinasTablas, ReformatearLasTresTablas) {
    BaseDatos antigua = espacio.createDatabase(dir.ruta("RUK16A.MDB"));
    antigua.execute("CREATE TABLE [RentasI184] ([Codigo] TEXT(9))");
    antigua.execute("CREATE TABLE [Socios184] ([Codigo] TEXT(9), [Notas] MEMO)");
    antigua.execute("CREATE TABLE [Perceptores190] ([NIF] TEXT(9))");
    antigua.execute("INSERT INTO [RentasI184] ([Codigo]) VALUES ('X1')");
    antigua.execute("INSERT INTO [Socios184] ([Codigo]) VALUES ('X1')");
    antigua.execute("INSERT INTO [Perceptores190] ([NIF]) VALUES ('X1')");

    ReformatearDbApl(antigua);

    struct Campo {
        const char* nombre;
        int tipo;
        int tamano;
        const char* valor; // in the existing record
    };
    struct Caso {
        const char* tabla;
        std::vector<Campo> campos; // after the first field
    };
    const Caso casos[] = {
        {"RentasI184",
         {{"D1_211", TipoCampo::Texto, 1, " "}, {"D2_212", TipoCampo::Texto, 1, " "}}},
        {"Socios184",
         {{"Notas", TipoCampo::Memo, 0, " "},
          {"C_207", TipoCampo::Texto, 1, " "},
          {"C_206", TipoCampo::Texto, 1, " "},
          {"C_145", TipoCampo::Texto, 20, " "},
          {"C_208", TipoCampo::Texto, 1, " "},
          {"C_209", TipoCampo::Moneda, 8, "0"},
          {"D_210", TipoCampo::Moneda, 8, "0"}}},
        {"Perceptores190",
         {{"PercepcionIncapacidad", TipoCampo::Moneda, 8, "0"},
          {"RetencionIncapacidad", TipoCampo::Moneda, 8, "0"},
          {"IngresoCuentaIncapacidad", TipoCampo::Moneda, 8, "0"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        const QList<::Campo> campos = antigua.tableDefs().item(c.tabla).fields();
        ASSERT_EQ(campos.size(), static_cast<qsizetype>(c.campos.size()) + 1);
        Recordset rs = antigua.openRecordset(QString::fromLatin1(c.tabla), TipoRecordset::Snapshot);
        for (size_t i = 0; i < c.campos.size(); ++i) {
            const Campo& esperado = c.campos[i];
            const ::Campo& campo = campos[static_cast<qsizetype>(i) + 1];
            SCOPED_TRACE(esperado.nombre);
            EXPECT_EQ(campo.name(), esperado.nombre);
            EXPECT_EQ(campo.type(), esperado.tipo);
            EXPECT_EQ(campo.size(), esperado.tamano);
            const QVariant valor = rs.value(campo.name());
            EXPECT_FALSE(valor.isNull());
            EXPECT_EQ(esperado.tipo == TipoCampo::Moneda ? valor.value<Importe>().texto()
                                                         : valor.toString(),
                      esperado.valor);
        }
    }
}

// Only "item not found" says a field is missing: a link whose file is gone cannot tell, and the
// answer is yes.
TEST_F(RutinasTablas, ExisteCampoSoloNoConElementoNoEncontrado) {
    const QString otra = dir.ruta("OTRA.MDB");
    {
        EspacioTrabajo otroEspacio;
        otroEspacio.createDatabase(otra).execute("CREATE TABLE [Fuente] ([Codigo] TEXT(9))");
    }
    AtacharFichero("Vinculada", "Fuente", otra, db);
    EXPECT_TRUE(ExisteCampo(db.tableDefs().item("Vinculada"), "Codigo"));
    EXPECT_FALSE(ExisteCampo(db.tableDefs().item("Vinculada"), "Nada"));
    ASSERT_TRUE(QFile::remove(otra));
    const DefinicionTabla rota = db.tableDefs().item("Vinculada");
    EXPECT_NE(NumeroError([&] { rota.field(QStringLiteral("Nada")); }), 0);
    EXPECT_NE(NumeroError([&] { rota.field(QStringLiteral("Nada")); }),
              ErroresJet::ElementoNoEncontrado);
    EXPECT_TRUE(ExisteCampo(rota, "Nada"));
}

TEST_F(RutinasTablas, BusquedasSinMayusculas) {
    EXPECT_TRUE(ExisteTabla(db, "rentasi184"));
    EXPECT_FALSE(ExisteTabla(db, "Historico"));
    EXPECT_EQ(IndiceTabla(db, "SOCIOS184"), 1);
    EXPECT_EQ(IndiceTabla(db, "Nada"), -1);
    const DefinicionTabla rentas = db.tableDefs().item("RentasI184");
    EXPECT_EQ(IndiceCampo(rentas, "importe"), 2);
    EXPECT_EQ(IndiceCampo(rentas, "Nada"), -1);
    EXPECT_TRUE(ExisteCampo(rentas, "FECHA"));
}

TEST_F(RutinasTablas, AnadirUnCampoExistenteNoFalla) {
    DefinicionTabla socios = db.tableDefs().item("Socios184");
    AñadirUnCampo(socios, "C_207", TipoCampo::Texto, 1);
    AñadirUnCampo(socios, "Notas", TipoCampo::Memo, 0);
    AñadirUnCampo(socios, "Total", TipoCampo::Moneda, 0);
    socios.refresh();
    ASSERT_EQ(socios.fields().size(), 4);
    EXPECT_TRUE(socios.field("Notas").allowZeroLength());
    EXPECT_EQ(socios.field("Total").type(), TipoCampo::Moneda);
}

TEST_F(RutinasTablas, ListaCamposSinContador) {
    db.execute("CREATE TABLE [T] ([Codigo] TEXT(9), [Contador] COUNTER, [Importe] CURRENCY)");
    const ListaCampos lista = ListaCamposSql(db, "T");
    EXPECT_EQ(lista.insertar, "INSERT INTO [T] (CODIGO, IMPORTE) ");
    EXPECT_EQ(lista.seleccionar, "SELECT CODIGO, IMPORTE");
}

TEST(TipoCampoSql, NombresDeLosTipos) {
    struct Caso {
        int tipo;
        long atributos;
        const char* nombre;
    };
    const Caso casos[] = {
        {TipoCampo::SiNo, 1, "YESNO"},      {TipoCampo::Byte, 1, "BYTE"},
        {TipoCampo::Entero, 1, "SHORT"},    {TipoCampo::Largo, 1, "LONG"},
        {TipoCampo::Largo, 17, "COUNTER"},  {TipoCampo::Largo, 0, ""},
        {TipoCampo::Moneda, 1, "CURRENCY"}, {TipoCampo::Simple, 1, "SINGLE"},
        {TipoCampo::Doble, 1, "DOUBLE"},    {TipoCampo::Fecha, 1, "DATETIME"},
        {TipoCampo::Texto, 2, "TEXT"},      {TipoCampo::ObjetoOle, 2, "LONGBINARY"},
        {TipoCampo::Memo, 2, "MEMO"},       {TipoCampo::Guid, 1, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(TipoCampoSql(c.tipo, c.atributos), c.nombre);
    }
}

// A table linked to another data directory is unlinked, so the caller links it again.
TEST_F(RutinasTablas, TablasVinculadas) {
    const QString otra = dir.ruta("OTRA.MDB");
    {
        EspacioTrabajo otroEspacio;
        BaseDatos origen = otroEspacio.createDatabase(otra, QStringLiteral(";pwd=tolmo"));
        origen.execute("CREATE TABLE [Fuente] ([Codigo] TEXT(9))");
        origen.execute("INSERT INTO [Fuente] ([Codigo]) VALUES ('X')");
        origen.close();
    }
    AtacharFichero("Vinculada", "Fuente", otra, db);
    ASSERT_TRUE(ExisteTabla(db, "Vinculada"));
    EXPECT_EQ(Valor("SELECT Codigo FROM Vinculada", "Codigo").toString(), "X");
    EXPECT_TRUE(FicheroAtachado("Vinculada", otra, db));

    EXPECT_FALSE(FicheroAtachado("Vinculada", dir.ruta("OTRO/OTRA.MDB"), db));
    EXPECT_FALSE(ExisteTabla(db, "Vinculada"));
    // A missing table answers false without a word.
    EXPECT_FALSE(FicheroAtachado("Vinculada", otra, db));
}

TEST(EspacioLibreEnDisco, CifraLimitada) {
    DirectorioPrueba dir;
    const double libres = EspacioLibreEnDisco(dir.ruta("no/existe/aun"));
    EXPECT_GT(libres, 0);
    EXPECT_LE(libres, 2147483647.0);
}

TEST(CrearTablaTrabajo, DesdeElEsquemaDelPrograma) {
    DirectorioPrueba dir;
    EspacioTrabajo espacio;
    BaseDatos db = espacio.createDatabase(dir.ruta("VUBTemp.MDB"));
    CrearTablaTrabajo(db, "librOregistro");
    const DefinicionTabla tabla = db.tableDefs().item("LibroRegistro");
    EXPECT_EQ(tabla.fields().size(), 40);
    EXPECT_EQ(tabla.field("ImporteFactura").type(), TipoCampo::Moneda);
    EXPECT_TRUE(tabla.field("Concepto").allowZeroLength());
    EXPECT_TRUE(tabla.index("Principal").primary());
    EXPECT_THROW(CrearTablaTrabajo(db, "NoExiste"), ErrorSistema);
}

namespace {

// The browse of a taxpayer's entries by date, and the same browse re-sorted by a header.
const QString kEntradasPorFecha = QStringLiteral(
    "Select Contador,Fecha,TipoIG,Concepto,NifClienteProveedor,ImporteFactura,Comentario from "
    "[Movimientos] where Codigo=? order by Fecha;");
const QString kEntradasPorConcepto = QStringLiteral(
    "Select Contador,Fecha,TipoIG,Concepto,NifClienteProveedor,ImporteFactura,Comentario from "
    "[Movimientos] where Codigo=? order by [Concepto] ASC;");

// The details of the plan SQLite makes for a query of the program over the open database, read
// through a connection of its own that names the file as the layer does.
std::string PlanConsulta(const BaseDatos& db, const QString& jet) {
    const QString sql = SqlJet::Traducir(jet, db.catalogo()).sql;
    const QString tabla = db.catalogo().tabla(QStringLiteral("Movimientos"))->nombreSql;
    const QByteArray adjuntar = "ATTACH DATABASE ?1 AS " + tabla.section(u'.', 0, 0).toUtf8();
    sqlite3* cx = nullptr;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_open(":memory:", &cx), SQLITE_OK);
    SqlJet::RegistrarFunciones(cx);
    const QByteArray fichero = QFile::encodeName(db.name());
    sqlite3_prepare_v2(cx, adjuntar.constData(), -1, &st, nullptr);
    sqlite3_bind_text(st, 1, fichero.constData(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(cx);
    sqlite3_finalize(st);
    const QByteArray explicar = "EXPLAIN QUERY PLAN " + sql.toUtf8();
    EXPECT_EQ(sqlite3_prepare_v2(cx, explicar.constData(), -1, &st, nullptr), SQLITE_OK)
        << sqlite3_errmsg(cx);
    QStringList detalles;
    while (st && sqlite3_step(st) == SQLITE_ROW)
        detalles << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    sqlite3_close(cx);
    return detalles.join(QStringLiteral(" / ")).toStdString();
}

} // namespace

// A new data file has the index of a taxpayer's entries by date, and one of an earlier release
// gets it, with the other lookup indexes it lacked, from the year upgrade: the browse of the
// entries by date reads them in that order from it, and a re-sort by any other column reads them
// through the primary index, in the order they lie in the file.
TEST(ReformatearIndices, LasEntradasPorFechaTienenSuIndice) {
    DirectorioPrueba dir;
    EspacioTrabajo espacio;
    const QString plantilla = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/_RUK16.MDB");
    for (const char* nombre : {"RUK16.MDB", "ANTIGUO.MDB"}) {
        const QString fichero = dir.ruta(QString::fromLatin1(nombre));
        ASSERT_TRUE(QFile::copy(plantilla, fichero));
        QFile::setPermissions(fichero, QFile::ReadOwner | QFile::WriteOwner);
    }
    BaseDatos nueva =
        espacio.openDatabase(dir.ruta("RUK16.MDB"), false, false, ";pwd=" + kClaveBDPorDefecto);
    BaseDatos antigua =
        espacio.openDatabase(dir.ruta("ANTIGUO.MDB"), false, false, ";pwd=" + kClaveBDPorDefecto);
    antigua.execute("DROP INDEX [Fecha] ON [Movimientos]");
    antigua.execute("DROP INDEX [FechaFactura] ON [Movimientos]");
    for (int i = 0; i < 3; ++i)
        antigua.execute("INSERT INTO Movimientos (Codigo, Fecha, Concepto) VALUES ('A1', ?, ?)",
                        {QDate(2016, 3, 1 + i), QStringLiteral("C%1").arg(i)});
    ASSERT_EQ(antigua.tableDefs().item("Movimientos").indexes().size(), 2);
    // A unique key the file lacks stays out: the rows there may break it.
    antigua.execute("DROP INDEX [Principal] ON [Conceptos]");
    antigua.execute("INSERT INTO Conceptos (Codigo) VALUES ('A1')");
    antigua.execute("INSERT INTO Conceptos (Codigo) VALUES ('A1')");

    InformadorGrabador informador;
    ReformatearDbApl(antigua);
    ReformatearDbApl(antigua);
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(antigua.tableDefs().item("Conceptos").indexes().isEmpty());

    for (BaseDatos* db : {&nueva, &antigua}) {
        SCOPED_TRACE(db->name().toStdString());
        const DefinicionTabla movimientos = db->tableDefs().item("Movimientos");
        EXPECT_EQ(movimientos.indexes().size(), 4);
        ASSERT_GE(IndiceIndice(movimientos, "Fecha"), 0);
        ASSERT_GE(IndiceIndice(movimientos, "FechaFactura"), 0);
        const Indice fecha = movimientos.index("Fecha");
        EXPECT_EQ(fecha.fields(), "+Codigo;+Fecha");
        EXPECT_FALSE(fecha.unique());
        EXPECT_EQ(movimientos.index("FechaFactura").fields(),
                  "+Codigo;+TipoActividad;+NumeroActividad;+FechaFactura");
        EXPECT_TRUE(movimientos.index("Principal").primary());
        EXPECT_EQ(PlanConsulta(*db, kEntradasPorFecha),
                  "SEARCH Movimientos USING INDEX Movimientos|Fecha (Codigo=?)");
        EXPECT_EQ(PlanConsulta(*db, kEntradasPorConcepto),
                  "SEARCH Movimientos USING INDEX Movimientos|Principal (Codigo=?) / USE TEMP "
                  "B-TREE FOR ORDER BY");
    }
    EXPECT_EQ(antigua.contarFilas(kEntradasPorFecha, {QStringLiteral("A1")}), 3);
}
