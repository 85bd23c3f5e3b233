#include "bd_prueba.h"
#include "platform/db/errores_jet.h"

using namespace ErroresJet;

using DefinicionesPrueba = BdPrueba;

// What the table walkers and the upgrade read back after DDL: types with the engine's numbers,
// sizes, attributes, rules and the indexes' field lists.
TEST_F(DefinicionesPrueba, DefinicionesTrasDdl) {
    Ddl({"CREATE TABLE Todo (Codigo TEXT(9) NOT NULL, Contador COUNTER, Fecha DATETIME, "
         "Importe CURRENCY, Marca YESNO, Octeto BYTE, Corto SHORT, Largo LONG, Simple SINGLE, "
         "Doble DOUBLE, Notas MEMO, Foto LONGBINARY, Nombre TEXT)",
         "CREATE INDEX Principal ON Todo (Codigo, Fecha DESC) WITH PRIMARY",
         "CREATE UNIQUE INDEX Segundo ON Todo (Nombre) WITH DISALLOW NULL"});
    struct Caso {
        const char* campo;
        int tipo, tamano;
        long atributos;
        bool requerido;
    };
    const Caso casos[] = {
        {"Codigo", 10, 9, 2, true},  {"Contador", 4, 4, 17, false}, {"Fecha", 8, 8, 1, false},
        {"Importe", 5, 8, 1, false}, {"Marca", 1, 1, 1, false},     {"Octeto", 2, 1, 1, false},
        {"Corto", 3, 2, 1, false},   {"Largo", 4, 4, 1, false},     {"Simple", 6, 4, 1, false},
        {"Doble", 7, 8, 1, false},   {"Notas", 12, 0, 2, false},    {"Foto", 11, 0, 2, false},
        {"Nombre", 10, 255, 2, false},
    };
    DefinicionTabla t = bd.tableDefs().item(QStringLiteral("todo"));
    EXPECT_EQ(t.name(), QStringLiteral("Todo"));
    EXPECT_EQ(t.attributes(), 0);
    ASSERT_EQ(t.fields().size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.campo);
        const Campo f = t.fields()[static_cast<qsizetype>(i)];
        EXPECT_EQ(f.name(), QString::fromLatin1(c.campo));
        EXPECT_EQ(f.type(), c.tipo);
        EXPECT_EQ(f.size(), c.tamano);
        EXPECT_EQ(f.attributes(), c.atributos);
        EXPECT_EQ(f.required(), c.requerido);
        EXPECT_FALSE(f.allowZeroLength());
    }
    ASSERT_EQ(t.indexes().size(), 2);
    const Indice principal = t.index(QStringLiteral("PRINCIPAL"));
    EXPECT_TRUE(principal.primary());
    EXPECT_TRUE(principal.unique());
    EXPECT_EQ(principal.fields(), QStringLiteral("+Codigo;-Fecha"));
    const Indice segundo = t.indexes()[1];
    EXPECT_FALSE(segundo.primary());
    EXPECT_TRUE(segundo.unique());
    EXPECT_TRUE(segundo.required());
    EXPECT_EQ(segundo.fields(), QStringLiteral("+Nombre"));

    // Added and dropped again.
    Ddl({"ALTER TABLE Todo ADD COLUMN Extra TEXT(20)", "DROP INDEX Segundo ON Todo"});
    t.refresh();
    EXPECT_EQ(t.fields().last().name(), QStringLiteral("Extra"));
    EXPECT_EQ(t.fields().last().size(), 20);
    EXPECT_EQ(t.indexes().size(), 1);
    Ddl({"ALTER TABLE Todo DROP COLUMN Extra", "DROP TABLE Todo"});
    EXPECT_EQ(bd.tableDefs().count(), 0);
}

// Index names are per table: two tables each have their own "Principal".
TEST_F(DefinicionesPrueba, IndicesConElMismoNombreEnDosTablas) {
    Ddl({"CREATE TABLE Socios (Codigo TEXT(9), Nif TEXT(9))",
         "CREATE INDEX Principal ON Socios (Codigo) WITH PRIMARY",
         "CREATE TABLE Conceptos (Codigo TEXT(9), Concepto TEXT(9))",
         "CREATE INDEX Principal ON Conceptos (Concepto, Codigo) WITH PRIMARY",
         "INSERT INTO Conceptos VALUES ('1', 'Z')", "INSERT INTO Conceptos VALUES ('2', 'A')"});
    Recordset rs = bd.openRecordset(QStringLiteral("[CONCEPTOS]"));
    EXPECT_EQ(Todos(rs, QStringLiteral("Codigo")), QStringList({"2", "1"}));
    EXPECT_EQ(NumeroError([&] { Ddl({"CREATE INDEX Principal ON Socios (Nif)"}); }), IndiceYaExiste);
}

TEST_F(DefinicionesPrueba, ErroresDeDefinicion) {
    Ddl({"CREATE TABLE Historico (Codigo TEXT(9), Modelo TEXT(9))",
         "CREATE INDEX Principal ON Historico (Codigo, Modelo) With Primary;"});
    DefinicionTabla t = bd.tableDefs().item(QStringLiteral("historico"));
    struct Caso {
        const char* que;
        std::function<void()> accion;
        long error;
    };
    const Caso casos[] = {
        {"campo repetido", [&] { t.appendField(t.createField(QStringLiteral("MODELO"), 10, 5)); },
         CampoYaDefinido},
        {"columna repetida", [&] { Ddl({"ALTER TABLE Historico ADD COLUMN Codigo TEXT(2)"}); },
         CampoYaDefinido},
        {"tabla repetida", [&] { Ddl({"CREATE TABLE HISTORICO (A LONG)"}); }, TablaYaExiste},
        {"tabla ausente", [&] { Ddl({"ALTER TABLE Nada ADD COLUMN A LONG"}); }, TablaNoEncontrada},
        {"definición ausente", [&] { bd.tableDefs().item(QStringLiteral("Nada")); },
         ElementoNoEncontrado},
        {"campo ausente", [&] { t.field(QStringLiteral("Nada")); }, ElementoNoEncontrado},
        {"segunda clave principal",
         [&] { Ddl({"CREATE INDEX Otro ON Historico (Modelo) WITH PRIMARY"}); },
         ClavePrincipalExiste},
        {"campo de un índice", [&] { t.deleteField(QStringLiteral("Modelo")); }, CampoEnIndice},
        {"nombre no válido", [&] { Ddl({"CREATE TABLE [Mal.Nombre] (A LONG)"}); }, NombreNoValido},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(NumeroError(c.accion), c.error);
    }
    Recordset abierto = bd.openRecordset(QStringLiteral("Historico"));
    EXPECT_EQ(NumeroError([&] { Ddl({"DROP TABLE Historico"}); }), TablaEnUso);
    abierto.close();
    bd.tableDefs().deleteItem(QStringLiteral("HISTORICO"));
    EXPECT_FALSE(bd.tableDefs().contains(QStringLiteral("Historico")));
}

// Definitions change on a table with rows: the rows and their bookmarks stay, and a change the
// rows do not allow leaves the definition as it was.
TEST_F(DefinicionesPrueba, CambiosEnUnaTablaConFilas) {
    Ddl({"CREATE TABLE Rentas (Codigo TEXT(9), Clave TEXT(2))",
         "INSERT INTO Rentas VALUES ('A', 'x')", "INSERT INTO Rentas VALUES ('A', Null)"});
    Recordset rs = bd.openRecordset(QStringLiteral("Rentas"));
    rs.moveLast();
    const QByteArray marcador = rs.bookmark();
    rs.close();

    DefinicionTabla t = bd.tableDefs().item(QStringLiteral("Rentas"));
    Campo nuevo = t.createField(QStringLiteral("D1_211"), TipoCampo::Texto, 1);
    nuevo.setAllowZeroLength(true);
    t.appendField(nuevo);
    Campo clave = t.field(QStringLiteral("Clave"));
    clave.setAllowZeroLength(true);
    EXPECT_TRUE(t.field(QStringLiteral("Clave")).allowZeroLength()) << "refreshed";

    rs = bd.openRecordset(QStringLiteral("Rentas"));
    rs.setBookmark(marcador);
    EXPECT_EQ(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral("A"));
    EXPECT_FALSE(rs.value(QStringLiteral("Clave")).isValid());
    EXPECT_FALSE(rs.value(QStringLiteral("D1_211")).isValid());
    rs.edit();
    rs.setValue(QStringLiteral("Clave"), QStringLiteral(""));
    rs.update();
    rs.close();

    EXPECT_EQ(NumeroError([&] { Ddl({"CREATE INDEX Principal ON Rentas (Codigo) WITH PRIMARY"}); }),
              ValoresDuplicados);
    EXPECT_EQ(NumeroError([&] { Ddl({"CREATE INDEX Principal ON Rentas (D1_211) WITH PRIMARY"}); }),
              NuloEnIndice);
    t.refresh();
    EXPECT_TRUE(t.indexes().isEmpty());
    EXPECT_EQ(t.recordCount(), 2);
}

// A table of another database used from this one: it carries the linked attribute the table
// walkers skip, and is reached in SQL and as a table recordset in its own file.
TEST_F(DefinicionesPrueba, TablasVinculadas) {
    const QString rutaGeneral = ruta(QStringLiteral("GEN16.MDB"));
    BaseDatos general = espacio.createDatabase(rutaGeneral);
    general.execute(QStringLiteral("CREATE TABLE Contribuyentes (Codigo TEXT(9), Nombre TEXT(40))"));
    general.execute(QStringLiteral("CREATE INDEX Principal ON Contribuyentes (Codigo) WITH PRIMARY"));
    general.execute(QStringLiteral("INSERT INTO Contribuyentes VALUES ('1', 'Uno')"));
    // The same name in both databases: each is reached through its own.
    for (BaseDatos* b : {&bd, &general}) {
        b->execute(QStringLiteral("CREATE TABLE IGIC (Ruta TEXT(255))"));
        b->execute(QStringLiteral("INSERT INTO IGIC VALUES (?)"), {b->name()});
    }

    DefinicionTabla vinculo = bd.createTableDef(QStringLiteral("Personas"));
    vinculo.setConnect(QStringLiteral(";DATABASE=") + rutaGeneral);
    vinculo.setSourceTableName(QStringLiteral("Contribuyentes"));
    bd.tableDefs().append(vinculo);

    DefinicionTabla leida = bd.tableDefs().item(QStringLiteral("personas"));
    EXPECT_NE(leida.attributes() & kAtributoTablaVinculada, 0);
    EXPECT_EQ(leida.connect(), QStringLiteral(";DATABASE=") + rutaGeneral);
    EXPECT_EQ(leida.sourceTableName(), QStringLiteral("Contribuyentes"));
    EXPECT_EQ(leida.fields().size(), 2);

    bd.execute(QStringLiteral("INSERT INTO Personas (Codigo, Nombre) VALUES ('2', 'Dos')"));
    Recordset rs = bd.openRecordset(QStringLiteral("Personas"));
    rs.seek(QStringLiteral("="), {QStringLiteral("2")});
    EXPECT_EQ(rs.value(QStringLiteral("Nombre")).toString(), QStringLiteral("Dos"));
    EXPECT_EQ(general.openRecordset(QStringLiteral("Contribuyentes")).recordCount(), 2);
    for (BaseDatos* b : {&bd, &general}) {
        Recordset igic = b->openRecordset(QStringLiteral("SELECT Ruta FROM IGIC"));
        EXPECT_EQ(igic.value(0).toString(), b->name());
    }

    DefinicionTabla roto = bd.createTableDef(QStringLiteral("Roto"), 0, QString(),
                                             QStringLiteral(";DATABASE=") + ruta("NO.MDB"));
    bd.tableDefs().append(roto);
    // Its connect text can be read to mend it; its fields cannot.
    DefinicionTabla leidoRoto = bd.tableDefs().item(QStringLiteral("Roto"));
    EXPECT_TRUE(leidoRoto.connect().endsWith(QStringLiteral("NO.MDB")));
    EXPECT_EQ(NumeroError([&] { leidoRoto.fields(); }), ErroresJet::FicheroNoEncontrado);
    EXPECT_EQ(NumeroError([&] { bd.openRecordset(QStringLiteral("Roto")); }),
              ErroresJet::FicheroNoEncontrado);
}
