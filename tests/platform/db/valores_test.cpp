/*
 * Checks how the database layer converts values on their way into and out of fields of each type.
 * It covers round trips, the form kept in the SQLite file, Null versus "" versus " ", dates
 * independent of the time zone, refused values with their error numbers, stored numbers too big
 * for their field, the range of dates, and duplicate or Null keys. The fixture builds the table
 * "Tipos" and keeps a recordset on it, and IdaYVuelta saves one value in a new row and reads it
 * back. Some tests close the workspace and open the file with plain SQLite to check or change what
 * is stored.
 */
#include "bd_prueba.h"
#include "platform/db/errores_jet.h"
#include "platform/text/importe.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <sqlite3.h>

using namespace ErroresJet;

namespace {

// Takes value() of the parse result without checking it, so only well-formed literal amounts with
// a decimal point are passed in.
Importe I(const char* texto) {
    return Importe::desdeTexto(QString::fromLatin1(texto)).value();
}

// One field of each type; the texts accept "" (as AñadirUnCampo makes them) except SinVacio.
class ValoresPrueba : public BdPrueba {
protected:
    // Every listed field is made with size 5, which limits the text fields to 5 characters (so
    // "123456" is later refused). SinVacio keeps the default of no zero length, and Requerido must
    // be set before any row is saved.
    ValoresPrueba() {
        DefinicionTabla t = bd.createTableDef(QStringLiteral("Tipos"));
        const QList<std::pair<const char*, int>> campos = {
            {"SiNo", TipoCampo::SiNo},     {"Byte", TipoCampo::Byte},
            {"Entero", TipoCampo::Entero}, {"Largo", TipoCampo::Largo},
            {"Moneda", TipoCampo::Moneda}, {"Simple", TipoCampo::Simple},
            {"Doble", TipoCampo::Doble},   {"Fecha", TipoCampo::Fecha},
            {"Memo", TipoCampo::Memo},     {"Texto", TipoCampo::Texto},
        };
        for (const auto& [nombre, tipo] : campos) {
            Campo c = t.createField(QString::fromLatin1(nombre), tipo, 5);
            c.setAllowZeroLength(true);
            t.appendField(c);
        }
        t.appendField(t.createField(QStringLiteral("SinVacio"), TipoCampo::Texto, 5));
        Campo requerido = t.createField(QStringLiteral("Requerido"), TipoCampo::Largo);
        requerido.setRequired(true);
        t.appendField(requerido);
        // The definition is appended to the catalogue before the recordset is opened on it.
        bd.tableDefs().append(t);
        rs = bd.openRecordset(QStringLiteral("Tipos"));
    }

    // Writes a value into a new row and reads it back from the file.
    QVariant IdaYVuelta(const QString& campo, const QVariant& valor) {
        rs.addNew();
        // Requerido is set on every new row, or update() would fail with CampoRequerido before the
        // value under test is checked.
        rs.setValue(QStringLiteral("Requerido"), 1);
        rs.setValue(campo, valor);
        rs.update();
        // Moves to the row just saved, so value() reads what was stored rather than the pending
        // edit.
        rs.setBookmark(rs.lastModified());
        return rs.value(campo);
    }

    Recordset rs;
};

} // namespace

TEST_F(ValoresPrueba, IdaYVueltaSegunElTipo) {
    struct Caso {
        const char* campo;
        QVariant entrada;
        QVariant esperado;
    };
    // Each case gives the field, the value written, and the value and type expected back. For
    // example, the double 0.1 + 0.2 into Moneda comes back as the Importe 0.3, "1.234,56" is read
    // with a comma as the decimal mark, and Largo 2.5 comes back as 2. A null QString comes back
    // as "", while an empty QVariant stays Null.
    const Caso casos[] = {
        {"Moneda", QVariant::fromValue(I("0.1") + I("0.2")), QVariant::fromValue(I("0.3"))},
        {"Moneda", 0.1 + 0.2, QVariant::fromValue(I("0.3"))},
        {"Moneda", QVariant::fromValue(Importe::desdeDiezmilesimas(INT64_MAX)),
         QVariant::fromValue(Importe::desdeDiezmilesimas(INT64_MAX))},
        {"Moneda", QVariant::fromValue(I("-0.0001")), QVariant::fromValue(I("-0.0001"))},
        {"Moneda", QStringLiteral("1.234,56"), QVariant::fromValue(I("1234.56"))},
        {"Moneda", 7, QVariant::fromValue(I("7"))},
        {"Fecha", QDate(2016, 2, 29), QDate(2016, 2, 29)},
        // The wall-clock time goes in; it comes back without a time zone.
        {"Fecha", QDateTime(QDate(2016, 12, 31), QTime(23, 59, 59)),
         QDateTime(QDate(2016, 12, 31), QTime(23, 59, 59), Qt::UTC)},
        {"Fecha", QDateTime(QDate(2016, 1, 2), QTime(0, 0)), QDate(2016, 1, 2)},
        {"Fecha", QStringLiteral("31-12-2016"), QDate(2016, 12, 31)},
        {"SiNo", true, true},
        {"SiNo", -1, true},
        {"SiNo", 0, false},
        {"SiNo", QVariant(), false},
        {"Byte", 255, 255},
        {"Entero", QStringLiteral("-12"), -12},
        {"Largo", 2147483647, 2147483647},
        {"Largo", 2.5, 2},
        {"Doble", 1.5, 1.5},
        {"Simple", QStringLiteral("0,25"), 0.25},
        {"Texto", QVariant(), QVariant()},
        {"Texto", QString(), QStringLiteral("")},
        {"Texto", QStringLiteral(" "), QStringLiteral(" ")},
        {"Texto", 12, QStringLiteral("12")},
        {"Memo", QString(10000, u'x'), QString(10000, u'x')},
    };
    // All cases run inside one transaction that is never committed; each read goes through the
    // same workspace, so it sees the row before any commit.
    espacio.beginTrans();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.entrada.toString().left(20).toStdString());
        const QVariant leido = IdaYVuelta(QString::fromLatin1(c.campo), c.entrada);
        // Validity, type and value are checked apart, so a Null against "" or a QDate against a
        // QDateTime fails on its own line.
        EXPECT_EQ(leido.isValid(), c.esperado.isValid());
        EXPECT_EQ(leido.typeId(), c.esperado.typeId());
        EXPECT_EQ(leido, c.esperado);
    }
}

// Money is stored as integer ten-thousandths and dates as ISO text, so that SQL compares and
// sums them exactly.
TEST_F(ValoresPrueba, FormaAlmacenada) {
    // 1234.5678 must be stored as the integer 12345678, that is the amount times 10000.
    IdaYVuelta(QStringLiteral("Moneda"), QVariant::fromValue(I("1234.5678")));
    rs.edit();
    rs.setValue(QStringLiteral("Fecha"), QDateTime(QDate(2016, 3, 1), QTime(8, 5, 0)));
    rs.setValue(QStringLiteral("SiNo"), true);
    rs.update();
    // Closing the workspace releases the layer's hold on the file before SQLite opens it directly.
    espacio.close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(ruta(QStringLiteral("DATOS.MDB")).toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(Moneda), Moneda, Fecha, SiNo FROM Tipos", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // typeof must say integer, not real, so the amount was not kept as a floating-point number.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "integer");
    EXPECT_EQ(sqlite3_column_int64(st, 1), 12345678);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), "2016-03-01 08:05:00");
    EXPECT_EQ(sqlite3_column_int(st, 3), 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Null, "" and " " are three different values, in fields and in SQL.
TEST_F(ValoresPrueba, NuloVacioYBlanco) {
    // Three rows, one per value. Each condition below must then match exactly one of them, so no
    // two of the values are treated as equal.
    for (const QVariant& v : {QVariant(), QVariant(QStringLiteral("")), QVariant(QStringLiteral(" "))})
        IdaYVuelta(QStringLiteral("Texto"), v);
    for (const char* condicion : {"Texto Is Null", "Texto = ''", "Texto = ' '"}) {
        SCOPED_TRACE(condicion);
        Recordset r = bd.openRecordset(QStringLiteral("SELECT * FROM Tipos WHERE ") +
                                       QString::fromLatin1(condicion));
        EXPECT_EQ(r.recordCount(), 1);
    }
}

// Dates carry no time zone: the hour that summer time skips in Madrid (02:00 to 03:00 on
// 27-03-2016) is written and read back as any other, from a serial, a text or a date value.
TEST_F(ValoresPrueba, FechaSinZonaHoraria) {
    // TZ is saved here and restored at the end, with tzset() after each change so the C library
    // rereads it. No ASSERT sits between them, so the restore runs even when a check fails.
    const bool habia = qEnvironmentVariableIsSet("TZ");
    const QByteArray anterior = qgetenv("TZ");
    qputenv("TZ", "Europe/Madrid");
    tzset();
    const QDate dia(2016, 3, 27);
    // The same moment three ways: a serial whose fraction 2.5/24 of a day is 02:30, a
    // day-month-year text, and a UTC QDateTime.
    const QVariant entradas[] = {
        42456.0 + 2.5 / 24,
        QStringLiteral("27-03-2016 2:30:00"),
        QDateTime(dia, QTime(2, 30), Qt::UTC),
    };
    for (const QVariant& entrada : entradas) {
        SCOPED_TRACE(entrada.toString().toStdString());
        const QVariant leido = IdaYVuelta(QStringLiteral("Fecha"), entrada);
        EXPECT_EQ(leido.toDateTime().date(), dia);
        EXPECT_EQ(leido.toDateTime().time(), QTime(2, 30));
    }
    if (habia)
        qputenv("TZ", anterior);
    else
        qunsetenv("TZ");
    tzset();
}

TEST_F(ValoresPrueba, ValoresQueElCampoNoAdmite) {
    struct Caso {
        const char* campo;
        QVariant valor;
        long error;
    };
    // Every case is set on the same new row and must be refused.
    const Caso casos[] = {
        {"Moneda", QStringLiteral(""), ConversionTipo},
        {"Moneda", QStringLiteral("diez"), ConversionTipo},
        {"Largo", QStringLiteral(" "), ConversionTipo},
        {"Fecha", QStringLiteral(""), ConversionTipo},
        {"Fecha", QStringLiteral("31-02-2016"), ConversionTipo},
        // Serials outside the years 100 to 9999, or no number, never a corrupted date.
        {"Fecha", 3000000.0, ConversionTipo},
        {"Fecha", 2958466.0, ConversionTipo},
        {"Fecha", -657435.0, ConversionTipo},
        {"Fecha", 1e19, ConversionTipo},
        {"Fecha", std::numeric_limits<double>::infinity(), ConversionTipo},
        {"Fecha", std::nan(""), ConversionTipo},
        {"Fecha", QStringLiteral("10.000.000.000.000.000.000"), ConversionTipo},
        {"Moneda", 1e19, DesbordamientoNumerico},
        {"SiNo", QStringLiteral("quizá"), ConversionTipo},
        {"Byte", 256, DesbordamientoNumerico},
        {"Entero", 40000, DesbordamientoNumerico},
        {"Texto", QStringLiteral("123456"), CampoDemasiadoPequeno},
        {"SinVacio", QStringLiteral(""), LongitudCero},
    };
    rs.addNew();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        EXPECT_EQ(NumeroError([&] { rs.setValue(QString::fromLatin1(c.campo), c.valor); }), c.error);
    }
    // No setValue above succeeded, so Requerido is still empty and the save fails.
    EXPECT_EQ(NumeroError([&] { rs.update(); }), CampoRequerido);
    rs.setValue(QStringLiteral("Requerido"), 1);
    // Saves a row with only Requerido set, which the UPDATE statements below then try to change.
    rs.update();
    // SQL keeps the same rules.
    EXPECT_EQ(NumeroError([&] {
                  bd.execute(QStringLiteral("UPDATE Tipos SET SinVacio = ''"));
              }),
              LongitudCero);
    EXPECT_EQ(NumeroError([&] {
                  bd.execute(QStringLiteral("UPDATE Tipos SET Texto = 'abcdef'"));
              }),
              CampoDemasiadoPequeno);
    EXPECT_EQ(NumeroError([&] { bd.execute(QStringLiteral("UPDATE Tipos SET Requerido = Null")); }),
              CampoRequerido);
}

// A stored number beyond what an integer field holds (a counter of 1e300 in a damaged file, one
// beyond the field's range) is no value of the field: reading it, by table, by SQL or row by row,
// or writing it, raises 3349 naming the field, never a wrapped number.
TEST_F(ValoresPrueba, NumeroQueNoCabeNombraElCampo) {
    // Turns a call into "number description", or "sin error" when nothing is thrown, so the check
    // also covers the field name in the text.
    const auto Error = [](auto&& accion) -> QString {
        try {
            accion();
        } catch (const ErrorSistema& e) {
            return QString::number(e.numero()) + u' ' + e.descripcion();
        }
        return QStringLiteral("sin error");
    };
    const QString desborda = QStringLiteral("3349 Desbordamiento del campo numérico. (%1)");
    rs.addNew();
    EXPECT_EQ(Error([&] { rs.setValue(QStringLiteral("Largo"), 1e300); }), desborda.arg(QStringLiteral("Largo")));
    EXPECT_EQ(Error([&] { rs.setValue(QStringLiteral("Entero"), 40000); }), desborda.arg(QStringLiteral("Entero")));
    // Drops the row whose values were refused, so the next saved row carries Largo 5.
    rs.cancelUpdate();
    IdaYVuelta(QStringLiteral("Largo"), 5);
    rs.close();
    espacio.close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(ruta(QStringLiteral("DATOS.MDB")).toUtf8().constData(), &db), SQLITE_OK);
    // Written through plain SQLite so the layer's own checks are bypassed; the single row saved
    // above now holds a Largo, a Byte and an Entero beyond their fields.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE Tipos SET Largo = 1e300, Byte = -1e300, Entero = 3e9",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // The workspace was closed above, so the file is opened again through the layer.
    bd = espacio.openDatabase(ruta(QStringLiteral("DATOS.MDB")));
    // Both a table recordset and an SQL recordset must refuse the same stored values.
    for (const char* fuente : {"Tipos", "SELECT * FROM Tipos"}) {
        SCOPED_TRACE(fuente);
        Recordset r = bd.openRecordset(QString::fromLatin1(fuente));
        EXPECT_EQ(Error([&] { r.value(QStringLiteral("Largo")); }), desborda.arg(QStringLiteral("Largo")));
        EXPECT_EQ(Error([&] { r.value(QStringLiteral("Byte")); }), desborda.arg(QStringLiteral("Byte")));
        // Beyond the field but a whole number: read as it is, refused when written back.
        const QVariant entero = r.value(QStringLiteral("Entero"));
        EXPECT_EQ(entero.toLongLong(), 3000000000);
        r.close();
    }
    EXPECT_EQ(Error([&] {
                  // Walking rows raises as soon as the Largo value is read, even though the
                  // callback accepts every row.
                  bd.recorrerFilas(QStringLiteral("SELECT Largo FROM Tipos"), {},
                                   [](const QVector<QVariant>&) { return true; });
              }),
              desborda.arg(QStringLiteral("Largo")));
    // The insert checks the value when it is put, before any row is written.
    InsercionFilas insercion = bd.prepararInsercion(QStringLiteral("Tipos"), {QStringLiteral("Entero")});
    EXPECT_EQ(Error([&] { insercion.ponerValor(0, QVariant(qint64(3000000000))); }),
              desborda.arg(QStringLiteral("Entero")));
}

// A date is kept only within the years that have a serial number, 100 to 9999: beyond them, by
// field or by SQL, it is refused with the same error as a serial out of range, never written as
// another date.
TEST_F(ValoresPrueba, FechasFueraDeRango) {
    struct Caso {
        const char* nombre;
        QVariant fecha;
        long error;
    };
    const Caso casos[] = {
        {"año 0", QDate(0, 1, 1), ConversionTipo},
        {"año -1", QDate(-1, 12, 31), ConversionTipo},
        {"año 10000", QDate(10000, 1, 1), ConversionTipo},
        {"año 1", QDate(1, 1, 1), ConversionTipo},
        {"año 99", QDate(99, 12, 31), ConversionTipo},
        {"no válida", QDate(), ConversionTipo},
        {"año 10000 con hora", QDateTime(QDate(10000, 1, 1), QTime(12, 0)), ConversionTipo},
        {"año -1 con hora", QDateTime(QDate(-1, 1, 1), QTime(12, 0)), ConversionTipo},
        {"texto ISO del año 1", QStringLiteral("0001-01-01"), ConversionTipo},
        {"texto del año 99", QStringLiteral("31-12-0099"), ConversionTipo},
        {"año 100", QDate(100, 1, 1), 0},
        {"año 9999", QDate(9999, 12, 31), 0},
        {"año 9999 con hora", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC), 0},
    };
    // Each date is tried twice, first through a recordset field and then as an SQL parameter, and
    // both must give the same error.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(NumeroError([&] {
                      // addNew is inside the lambda, so cancelUpdate below always has a pending
                      // row to drop, whether setValue threw or not.
                      rs.addNew();
                      rs.setValue(QStringLiteral("Fecha"), c.fecha);
                  }),
                  c.error);
        rs.cancelUpdate();
        EXPECT_EQ(NumeroError([&] {
                      // Emptying the table first makes the count below 0 when the insert was
                      // refused and 1 when it was kept.
                      bd.execute(QStringLiteral("DELETE * FROM Tipos"));
                      bd.execute(
                          QStringLiteral("INSERT INTO Tipos (Fecha, Requerido) VALUES (?, 1)"),
                          {c.fecha});
                  }),
                  c.error);
        Recordset leido = bd.openRecordset(QStringLiteral("SELECT Fecha FROM Tipos"));
        EXPECT_EQ(leido.recordCount(), c.error ? 0 : 1);
        if (!c.error) {
            // The date read back equals the one written, time included; the case with a time is
            // given in UTC because dates come back without a time zone.
            EXPECT_EQ(leido.value(0), c.fecha);
        }
        // A date parameter that meets no field goes as it comes, and is checked all the same.
        if (c.fecha.typeId() != QMetaType::QString) {
            EXPECT_EQ(NumeroError([&] {
                          bd.openRecordset(QStringLiteral("SELECT ? AS X FROM Tipos"), {c.fecha},
                                           TipoRecordset::Snapshot);
                      }),
                      c.error);
        }
    }
}

TEST_F(ValoresPrueba, ClavesDuplicadasONulas) {
    // Codigo is the primary key and Nif has a unique index of its own.
    Ddl({"CREATE TABLE Claves (Codigo TEXT(9), Nif TEXT(15))",
         "CREATE INDEX Principal ON Claves (Codigo) WITH PRIMARY",
         "CREATE UNIQUE INDEX Nif ON Claves (Nif)"});
    Recordset c = bd.openRecordset(QStringLiteral("Claves"));
    // Returns the error number of the whole add, or 0 when the row is saved.
    auto anadir = [&](QVariant codigo, QVariant nif) {
        return NumeroError([&] {
            c.addNew();
            c.setValue(0, codigo);
            c.setValue(1, nif);
            c.update();
        });
    };
    EXPECT_EQ(anadir(QStringLiteral("A"), QStringLiteral("1")), 0);
    // "a" clashes with "A", so the primary key compares codes without regard to case.
    EXPECT_EQ(anadir(QStringLiteral("a"), QStringLiteral("2")), ValoresDuplicados);
    EXPECT_EQ(anadir(QVariant(), QStringLiteral("3")), NuloEnIndice);
    // Nif "1" is already used by the first row, so the unique index refuses it.
    EXPECT_EQ(anadir(QStringLiteral("B"), QStringLiteral("1")), ValoresDuplicados);
    EXPECT_EQ(anadir(QStringLiteral("C"), QVariant()), 0) << "a unique index allows Nulls";
}
