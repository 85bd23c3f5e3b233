#include "bd_prueba.h"

#include "platform/db/base_datos.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/recordset.h"

namespace {

class TraduccionesPrueba : public BdPrueba {
protected:
    // The query's columns as the layer reads them: name and type.
    QStringList Columnas(const QString& sql) {
        QStringList r;
        for (const DefinicionCampo& c : bd.camposConsulta(sql))
            r << c.nombre + u':' + QString::number(c.tipo);
        return r;
    }
};

// A statement run again and again is translated once, yet it always reads the table as it stands:
// a column added or dropped here or by another workspace, a table made again with other types,
// and a recordset that writes back (which reads one more, hidden, column) beside one that does not.
TEST_F(TraduccionesPrueba, LaMismaSentenciaSigueALaTablaComoEsta) {
    Ddl({"CREATE TABLE T (A LONG, B TEXT(5))", "INSERT INTO T (A, B) VALUES (1, 'x')"});
    const QString todo = QStringLiteral("SELECT * FROM T");
    const QString poner = QStringLiteral("UPDATE T SET A = ? WHERE B = ?");
    const QStringList antes = Columnas(todo);
    EXPECT_EQ(antes.size(), 2);
    EXPECT_EQ(Columnas(todo), antes);

    Ddl({"ALTER TABLE T ADD COLUMN C TEXT(3)"});
    EXPECT_EQ(Columnas(todo).size(), 3);
    bd.execute(poner, {7, QStringLiteral("x")});
    bd.execute(poner, {8, QStringLiteral("x")});
    EXPECT_EQ(bd.recordsAffected(), 1);

    {
        EspacioTrabajo otro;
        BaseDatos misma = otro.openDatabase(ruta(QStringLiteral("DATOS.MDB")));
        misma.execute(QStringLiteral("ALTER TABLE T DROP COLUMN C"));
        misma.close();
    }
    EXPECT_EQ(Columnas(todo), antes);

    // Made again with A as text: the same UPDATE binds its first value as text.
    Ddl({"DROP TABLE T", "CREATE TABLE T (A TEXT(5), B TEXT(5))",
         "INSERT INTO T (A, B) VALUES ('1', 'x')"});
    EXPECT_NE(Columnas(todo), antes);
    bd.execute(poner, {9, QStringLiteral("x")});
    QVariant a;
    bd.recorrerFilas(QStringLiteral("SELECT A FROM T"), {}, [&](const QVector<QVariant>& f) {
        a = f[0];
        return false;
    });
    EXPECT_EQ(a.typeId(), QMetaType::QString);
    EXPECT_EQ(a.toString(), QStringLiteral("9"));

    const QString una = QStringLiteral("SELECT A, B FROM T WHERE B = ?");
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        Recordset foto = bd.openRecordset(una, {QStringLiteral("x")}, TipoRecordset::Snapshot);
        EXPECT_EQ(foto.fieldCount(), 2);
        foto.close();
        Recordset hoja = bd.openRecordset(una, {QStringLiteral("x")}, TipoRecordset::Dynaset);
        EXPECT_EQ(hoja.fieldCount(), 2);
        hoja.edit();
        hoja.setValue(0, QString::number(10 + vuelta));
        hoja.update();
        hoja.close();
    }
    bd.recorrerFilas(QStringLiteral("SELECT A FROM T"), {}, [&](const QVector<QVariant>& f) {
        a = f[0];
        return false;
    });
    EXPECT_EQ(a.toString(), QStringLiteral("11"));
}

} // namespace

namespace {

// A statement prepared once and run again numbers each new row's counter as the first run did,
// also once its table is made again.
TEST_F(TraduccionesPrueba, ElContadorSigueAlRepetirLaInsercion) {
    const QString nueva = QStringLiteral("INSERT INTO C (Nombre) VALUES (?)");
    const auto contadores = [&] {
        QStringList r;
        bd.recorrerFilas(QStringLiteral("SELECT Contador, Nombre FROM C ORDER BY Contador"), {},
                         [&](const QVector<QVariant>& f) {
                             r << f[0].toString() + u'=' + f[1].toString();
                             return true;
                         });
        return r.join(u' ');
    };
    Ddl({"CREATE TABLE C (Contador COUNTER, Nombre TEXT(9))"});
    for (const char* n : {"a", "b", "c"})
        bd.execute(nueva, {QString::fromLatin1(n)});
    EXPECT_EQ(contadores(), QStringLiteral("1=a 2=b 3=c"));
    Ddl({"DROP TABLE C", "CREATE TABLE C (Nombre TEXT(9), Contador COUNTER)"});
    for (const char* n : {"d", "e"})
        bd.execute(nueva, {QString::fromLatin1(n)});
    EXPECT_EQ(contadores(), QStringLiteral("1=d 2=e"));
}

} // namespace

namespace {

// A query run again and again is prepared once, yet each run reads the rows as they are now with
// its own values, and holds no lock between runs: another workspace writes in between without
// waiting. Past the number of queries kept, every one still answers.
TEST_F(TraduccionesPrueba, LaConsultaRepetidaLeeLoQueHayAhora) {
    Ddl({"CREATE TABLE T (A LONG, B TEXT(5))"});
    for (int i = 1; i <= 4; ++i)
        bd.execute(QStringLiteral("INSERT INTO T (A, B) VALUES (?, ?)"),
                   {i, i % 2 ? QStringLiteral("impar") : QStringLiteral("par")});
    const QString cuantas = QStringLiteral("SELECT A FROM T WHERE B = ?");
    const QString foto = QStringLiteral("SELECT A FROM T WHERE B = ? ORDER BY A");
    const auto filas = [&](const QString& b) {
        Recordset rs = bd.openRecordset(foto, {b}, TipoRecordset::Snapshot);
        return Todos(rs, QStringLiteral("A")).join(u' ');
    };
    EXPECT_EQ(bd.contarFilas(cuantas, {QStringLiteral("par")}), 2);
    EXPECT_EQ(bd.contarFilas(cuantas, {QStringLiteral("nada")}), 0);
    EXPECT_EQ(filas(QStringLiteral("impar")), QStringLiteral("1 3"));
    EXPECT_EQ(filas(QStringLiteral("par")), QStringLiteral("2 4"));
    {
        EspacioTrabajo otro;
        otro.setEsperaBloqueo(0);
        BaseDatos misma = otro.openDatabase(ruta(QStringLiteral("DATOS.MDB")));
        misma.execute(QStringLiteral("UPDATE T SET B = 'par' WHERE A = 3"));
        misma.close();
    }
    EXPECT_EQ(bd.contarFilas(cuantas, {QStringLiteral("par")}), 3);
    EXPECT_EQ(filas(QStringLiteral("par")), QStringLiteral("2 3 4"));
    EXPECT_EQ(bd.leerFilas(foto, {QStringLiteral("impar")}, 0, 5).size(), 1);

    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(bd.contarFilas(QStringLiteral("SELECT A FROM T WHERE A > %1").arg(i), {}),
                  qMax(0, 4 - i));
    EXPECT_EQ(bd.contarFilas(cuantas, {QStringLiteral("impar")}), 1);

    // Closed and opened again, the file's queries are prepared anew.
    bd.close();
    bd = espacio.openDatabase(ruta(QStringLiteral("DATOS.MDB")));
    EXPECT_EQ(bd.contarFilas(cuantas, {QStringLiteral("par")}), 3);
    EXPECT_EQ(filas(QStringLiteral("impar")), QStringLiteral("1"));
}

} // namespace
