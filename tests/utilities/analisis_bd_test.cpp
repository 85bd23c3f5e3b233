/*
 * Tests the comparison of a user's database against a model. Each difference is written as one
 * finding line through a line callback and counted; missing tables and fields are added, and a
 * table whose indexes differ has them rebuilt, while a field of another type or size is only
 * reported. The fixture builds the model once from a fixed list of statements and reopens it
 * read-only. Each test builds the user's database from the same statements and then changes it,
 * and some tests compare twice so the second run shows what the first one mended. A last test
 * compares the program's own templates.
 */
#include "utilities/analisis_bd.h"

#include "apoyo/apoyo.h"
#include "core/instalacion_prueba.h"
#include "core/rutinas_tablas.h"
#include "platform/db/errores_jet.h"
#include "utilities/comparar_bd.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

// Named apart: the test files of this folder may share one unit.
namespace analisis_bd_prueba {

using namespace AnalisisBd;

// AddGlobalTestEnvironment takes ownership of the environment; the namespace-scope constant makes
// it register before any test runs.
[[maybe_unused]] const auto* const kEspacioAnalisis =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// Given to both createDatabase and openDatabase, so the model and the user's database are made and
// reopened with the same connect string.
const QString kClave = QStringLiteral(";pwd=tolmo");

// Two tables with a primary unique index, a two-field index with a descending part, a counter
// field and an index that disallows Null; each case below removes or alters one of these.
const QStringList kModelo = {
    QStringLiteral("CREATE TABLE [Clientes] ([Codigo] TEXT(9), [Nombre] TEXT(100), "
                   "[Importe] CURRENCY, [Alta] DATETIME)"),
    QStringLiteral("CREATE UNIQUE INDEX [Principal] ON [Clientes] ([Codigo]) WITH PRIMARY"),
    QStringLiteral("CREATE INDEX [Nombre] ON [Clientes] ([Nombre], [Alta] DESC)"),
    QStringLiteral("CREATE TABLE [Notas] ([Codigo] TEXT(9), [Texto] MEMO, [Orden] LONG, "
                   "[Numero] COUNTER)"),
    QStringLiteral("CREATE INDEX [Orden] ON [Notas] ([Codigo], [Orden]) WITH DISALLOW NULL"),
};

// A model database and the user's, both built from statements, the model opened read-only.
class Analisis : public ::testing::Test {
protected:
    Analisis() {
        espacio.setEsperaBloqueo(0);
        {
            // The model is built inside its own block and closed before it is reopened read-only,
            // so the writable handle is gone before the read-only one is taken.
            BaseDatos m = espacio.createDatabase(dir.ruta(QStringLiteral("MODELO.MDB")), kClave);
            for (const QString& s : kModelo)
                m.execute(s);
            // The model's texts take empty values, as the program's templates do.
            for (const char* tabla : {"Clientes", "Notas"})
                for (Campo c : m.tableDefs().item(QString::fromLatin1(tabla)).fields())
                    if (c.type() == TipoCampo::Texto || c.type() == TipoCampo::Memo)
                        c.setAllowZeroLength(true);
            m.close();
        }
        // The model stays open read-only for the whole test, so the comparison can only change the
        // user's database.
        modelo = espacio.openDatabase(dir.ruta(QStringLiteral("MODELO.MDB")), false, true, kClave);
    }

    // The user's database made from the model's statements, changed.
    void Usuario(const std::function<void(BaseDatos&)>& cambiar = {}) {
        // A new file each time; LineasDeCadaDiferencia removes GEN16.MDB before calling this
        // again.
        usuario = espacio.createDatabase(dir.ruta(QStringLiteral("GEN16.MDB")), kClave);
        for (const QString& s : kModelo)
            usuario.execute(s);
        // With the default empty function, the user's database is identical to the model.
        if (cambiar)
            cambiar(usuario);
    }

    // The comparison's findings count and lines.
    std::pair<int, QStringList> Comparar() {
        QStringList lineas;
        SalidaAnalisis salida;
        // The callback keeps the lines in the order they are written; it captures lineas by
        // reference and is only used during this call.
        salida.linea = [&](const QString& l) { lineas.append(l); };
        // The count is the number of findings, zero for a database that matches.
        const int cuenta = CompararMDBs(espacio, modelo, usuario, salida);
        return {cuenta, lineas};
    }

    // Frames the findings the way the comparison does: a header naming the user's file, an empty
    // line, the findings, then an empty line. One finding gives four lines.
    QStringList Con(const QStringList& hallazgos) const {
        QStringList r{QStringLiteral("Base de Datos: ") + dir.ruta(QStringLiteral("GEN16.MDB")),
                      QString()};
        return r + hallazgos + QStringList{QString()};
    }

    // Renders each index as its name, its fields and the P and U flags, for example "Orden
    // +Codigo;+Orden". The list follows the order of indexes(), so comparing lists also compares
    // that order.
    static QStringList Indices(const BaseDatos& db, const QString& tabla) {
        QStringList r;
        for (const Indice& i : db.tableDefs().item(tabla).indexes())
            r.append(i.name() + u' ' + i.fields() + (i.primary() ? QStringLiteral(" P") : QString()) +
                     (i.unique() ? QStringLiteral(" U") : QString()));
        return r;
    }

    // Declared before the workspace and databases, so the test folder is destroyed after them.
    DirectorioPrueba dir;
    EspacioTrabajo espacio;
    BaseDatos modelo;
    BaseDatos usuario;
};

// The findings lines, letter for letter, and what the second analysis finds: what was added or
// rebuilt is in line; a field of another type or size is reported again, never changed.
TEST_F(Analisis, LineasDeCadaDiferencia) {
    // persiste marks a difference that is reported but not changed, so it is found again on the
    // second run.
    struct Caso {
        const char* nombre;
        std::function<void(BaseDatos&)> cambiar;
        QStringList hallazgos;
        bool persiste = false;
    };
    const Caso casos[] = {
        {"identica", {}, {QStringLiteral("- No se ha detectado ninguna anomalía en esta base de datos.")}},
        {"sin tabla",
         [](BaseDatos& u) { u.execute(QStringLiteral("DROP TABLE [Notas]")); },
         {QStringLiteral("- Se ha añadido la tabla 'Notas'.")}},
        {"sin campo",
         [](BaseDatos& u) { u.execute(QStringLiteral("ALTER TABLE [Notas] DROP COLUMN [Texto]")); },
         {QStringLiteral("- Se ha añadido el campo 'Texto' en la tabla 'Notas'.")}},
        {"texto de 50 frente a 100",
         [](BaseDatos& u) {
             // The index is dropped before its field and recreated after it, so the table differs
             // from the model only in the field's size.
             u.execute(QStringLiteral("DROP INDEX [Nombre] ON [Clientes]"));
             u.execute(QStringLiteral("ALTER TABLE [Clientes] DROP COLUMN [Nombre]"));
             u.execute(QStringLiteral("ALTER TABLE [Clientes] ADD COLUMN [Nombre] TEXT(50)"));
             u.execute(QStringLiteral("CREATE INDEX [Nombre] ON [Clientes] ([Nombre], [Alta] DESC)"));
         },
         {QStringLiteral("- El tamaño del campo 'Nombre' de la tabla 'Clientes' NO es el correcto "
                         "(tamaño=50).")},
         true},
        {"otro tipo",
         [](BaseDatos& u) {
             u.execute(QStringLiteral("ALTER TABLE [Clientes] DROP COLUMN [Importe]"));
             // The field takes another type; the finding reports the user's field type code.
             u.execute(QStringLiteral("ALTER TABLE [Clientes] ADD COLUMN [Importe] LONG"));
         },
         {QStringLiteral("- El tipo del campo 'Importe' de la tabla 'Clientes' NO es el correcto "
                         "(tipo=4).")},
         true},
        {"un indice de mas",
         [](BaseDatos& u) { u.execute(QStringLiteral("CREATE INDEX [Alta] ON [Clientes] ([Alta])")); },
         {QStringLiteral("- Se han restaurado los índices de la tabla 'Clientes'.")}},
        {"indice de otros campos",
         [](BaseDatos& u) {
             // The index keeps its name but loses DESC on [Alta], so a matching name alone does
             // not count as the same index.
             u.execute(QStringLiteral("DROP INDEX [Nombre] ON [Clientes]"));
             u.execute(QStringLiteral("CREATE INDEX [Nombre] ON [Clientes] ([Nombre], [Alta])"));
         },
         {QStringLiteral("- Se han restaurado los índices de la tabla 'Clientes'.")}},
        {"diferencias en dos tablas",
         [](BaseDatos& u) {
             // Findings come table by table in the model's order: Clientes first, then Notas.
             u.execute(QStringLiteral("ALTER TABLE [Clientes] DROP COLUMN [Importe]"));
             u.execute(QStringLiteral("DROP INDEX [Orden] ON [Notas]"));
         },
         {QStringLiteral("- Se ha añadido el campo 'Importe' en la tabla 'Clientes'."),
          QStringLiteral("- Se han restaurado los índices de la tabla 'Notas'.")}},
        // Tables and fields only the user has, and names in other letters, are no findings.
        {"solo del usuario",
         [](BaseDatos& u) {
             u.execute(QStringLiteral("CREATE TABLE [Propia] ([A] TEXT(5))"));
             u.execute(QStringLiteral("ALTER TABLE [Clientes] ADD COLUMN [Extra] TEXT(5)"));
         },
         {QStringLiteral("- No se ha detectado ninguna anomalía en esta base de datos.")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Removed so that createDatabase starts each case from a new file.
        QFile::remove(dir.ruta(QStringLiteral("GEN16.MDB")));
        Usuario(c.cambiar);
        const auto [cuenta, lineas] = Comparar();
        EXPECT_EQ(lineas, Con(c.hallazgos));
        // The clean line counts as zero findings; otherwise there is one per line.
        const bool limpia = c.hallazgos.first().startsWith(QStringLiteral("- No se ha detectado"));
        EXPECT_EQ(cuenta, limpia ? 0 : c.hallazgos.size());

        // A second run finds only the persisting difference, with the same lines; for any other
        // case it finds nothing, and the indexes must then match the model's.
        const auto [otraCuenta, otrasLineas] = Comparar();
        EXPECT_EQ(otraCuenta, c.persiste ? 1 : 0);
        if (c.persiste) {
            EXPECT_EQ(otrasLineas, lineas);
        } else {
            for (const char* tabla : {"Clientes", "Notas"}) {
                SCOPED_TRACE(tabla);
                EXPECT_EQ(Indices(usuario, QString::fromLatin1(tabla)),
                          Indices(modelo, QString::fromLatin1(tabla)));
            }
        }
        // A text added takes empty values, as the model's does.
        const DefinicionTabla notas = usuario.tableDefs().item(QStringLiteral("Notas"));
        // Texto allows empty values only when it came from the model: the table or the field was
        // added, as in "sin tabla" and "sin campo". An index finding on Notas leaves the field as
        // the statement made it.
        EXPECT_EQ(notas.field(QStringLiteral("Texto")).allowZeroLength(),
                  c.hallazgos.first().contains(QStringLiteral("'Notas'")) &&
                      !c.hallazgos.first().contains(QStringLiteral("índices")));
        // Closed so that the next case can remove the file.
        usuario.close();
    }
}

// The user's own tables and fields stay as they are.
TEST_F(Analisis, LoDelUsuarioSeQueda) {
    Usuario([](BaseDatos& u) {
        u.execute(QStringLiteral("CREATE TABLE [Propia] ([A] TEXT(5))"));
        u.execute(QStringLiteral("INSERT INTO [Propia] VALUES ('x')"));
        u.execute(QStringLiteral("ALTER TABLE [Clientes] ADD COLUMN [Extra] TEXT(5)"));
        u.execute(QStringLiteral("DROP TABLE [Notas]"));
    });
    // The one finding is the dropped Notas table; the user's own table with its row, and the Extra
    // field, must still be there afterwards.
    EXPECT_EQ(Comparar().first, 1);
    EXPECT_EQ(usuario.openRecordset(QStringLiteral("Propia")).recordCount(), 1);
    EXPECT_TRUE(ExisteCampo(usuario.tableDefs().item(QStringLiteral("Clientes")), QStringLiteral("Extra")));
}

// An index that disallows Null over rows holding one is created without that rule; the rebuild
// counts as done.
TEST_F(Analisis, IndiceSobreUnNuloSinProhibirNulos) {
    Usuario([](BaseDatos& u) {
        u.execute(QStringLiteral("DROP INDEX [Orden] ON [Notas]"));
        // Only Codigo is given, so Orden is Null in this row and the model's DISALLOW NULL index
        // cannot be built as it stands.
        u.execute(QStringLiteral("INSERT INTO [Notas] ([Codigo]) VALUES ('A')"));
    });
    const auto [cuenta, lineas] = Comparar();
    EXPECT_EQ(lineas, Con({QStringLiteral("- Se han restaurado los índices de la tabla 'Notas'.")}));
    EXPECT_EQ(cuenta, 1);
    const Indice orden = usuario.tableDefs().item(QStringLiteral("Notas")).index(QStringLiteral("Orden"));
    // The rebuilt index drops only the Null rule; its fields still match the model's.
    EXPECT_FALSE(orden.required());
    EXPECT_EQ(orden.fields(), QStringLiteral("+Codigo;+Orden"));
}

// A unique index over repeated rows cannot be made: the table keeps all its old indexes, the
// failure is reported, and the finding says so.
TEST_F(Analisis, IndicesQueNoSePuedenRestaurar) {
    Usuario([](BaseDatos& u) {
        // Without Principal, two rows with the same Codigo block the unique index, and the extra
        // Alta index means a rebuild is needed.
        u.execute(QStringLiteral("DROP INDEX [Principal] ON [Clientes]"));
        u.execute(QStringLiteral("CREATE INDEX [Alta] ON [Clientes] ([Alta])"));
        u.execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo]) VALUES ('A')"));
        u.execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo]) VALUES ('A')"));
    });
    const QStringList antes = Indices(usuario, QStringLiteral("Clientes"));
    // Made before the comparison, so it records the failure reported during the rebuild.
    InformadorGrabador informador;
    const auto [cuenta, lineas] = Comparar();
    EXPECT_EQ(lineas, Con({QStringLiteral(
                          "- NO se han podido restaurar los índices de la tabla 'Clientes'.")}));
    EXPECT_EQ(cuenta, 1);
    EXPECT_EQ(Indices(usuario, QStringLiteral("Clientes")), antes);
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("AñadirIndices%()"));
    EXPECT_EQ(informador.llamadas[0].contexto, QStringLiteral("Clientes"));
}

// The program's own templates: a copy is in line with them, and a table the user lost comes back
// with its fields and indexes.
TEST(AnalisisPlantillas, PlantillasDelPrograma) {
    InstalacionPrueba instalacion;
    instalacion.sembrar();
    EspacioTrabajo espacio;
    for (const char* nombre : {"GEN16.MDB", "RUK16.MDB"}) {
        SCOPED_TRACE(nombre);
        const QString fichero = QString::fromLatin1(nombre);
        // The template is opened read-only, as the model is in the fixture.
        BaseDatos modelo =
            espacio.openDatabase(instalacion.plantilla(fichero), false, true, ConectarConClave());
        BaseDatos usuario =
            espacio.openDatabase(instalacion.datos() + fichero, true, false, ConectarConClave());
        SalidaAnalisis salida;
        // A seeded copy matches its template, so there are no findings.
        EXPECT_EQ(CompararMDBs(espacio, modelo, usuario, salida), 0);
        if (fichero == u"RUK16.MDB") {
            usuario.execute(QStringLiteral("DROP TABLE [Movimientos]"));
            QStringList lineas;
            // Set after the first run, so only the second run's lines are collected.
            salida.linea = [&](const QString& l) { lineas.append(l); };
            EXPECT_EQ(CompararMDBs(espacio, modelo, usuario, salida), 1);
            EXPECT_TRUE(lineas.contains(QStringLiteral("- Se ha añadido la tabla 'Movimientos'.")));
            // The restored table is checked on its own: no differences from the model's table
            // remain.
            EXPECT_EQ(CompararTabla(modelo.tableDefs().item(QStringLiteral("Movimientos")), usuario),
                      QList<DiferenciaBd>());
        }
        usuario.close();
        modelo.close();
    }
}

} // namespace analisis_bd_prueba
