#include "bd_prueba.h"
#include "platform/db/errores_jet.h"
#include "platform/text/importe.h"

#include <functional>

using namespace ErroresJet;

// Named apart: the test files of this folder may share one unit.
namespace insercion_filas {

Importe I(const char* texto) {
    return Importe::desdeTexto(QString::fromLatin1(texto)).value();
}

// A table with a counter, a field of each kind the typed setters take, a text that refuses ""
// and a required field. Texto accepts "".
class InsercionFilasPrueba : public BdPrueba {
protected:
    InsercionFilasPrueba() {
        Ddl({"CREATE TABLE Filas (Contador COUNTER, Texto TEXT(5), SinVacio TEXT(5), Memo MEMO, "
             "Largo LONG, Moneda CURRENCY, Fecha DATETIME, SiNo BIT, Requerido LONG NOT NULL)",
             "CREATE UNIQUE INDEX Principal ON Filas (Contador) WITH PRIMARY"});
        DefinicionTabla t = bd.tableDefs().item(QStringLiteral("Filas"));
        for (Campo campo : t.fields())
            if (campo.name() == u"Texto" || campo.name() == u"Memo") campo.setAllowZeroLength(true);
    }

    // The rows' values of a field, in counter order.
    QVariantList Columna(const QString& campo) {
        Recordset rs = bd.openRecordset(QStringLiteral("SELECT ") + campo +
                                            QStringLiteral(" FROM Filas ORDER BY Contador"),
                                        TipoRecordset::Snapshot);
        QVariantList valores;
        for (; !rs.eof(); rs.moveNext())
            valores << rs.value(0);
        return valores;
    }

    long Cuenta() {
        Recordset rs =
            bd.openRecordset(QStringLiteral("SELECT Count(*) FROM Filas"), TipoRecordset::Snapshot);
        return rs.value(0).toInt();
    }
};

using Poner = std::function<void(InsercionFilas&, int)>;

// What a typed setter stores is what a recordset's Update stores for the same value: the value
// read back, of the same type, whether the setter binds it itself or leaves it to the field's
// rules.
TEST_F(InsercionFilasPrueba, GuardaLoMismoQueUnRecordset) {
    struct Caso {
        const char* nombre;
        const char* campo;
        QVariant valor; // what the recordset is given
        Poner poner;    // the same through the insertion
    };
    const QString largo(10000, u'ñ');
    const Caso casos[] = {
        {"texto con acento", "Texto", QStringLiteral("Peña"),
         [](InsercionFilas& f, int c) { f.ponerTexto(c, QStringLiteral("Peña")); }},
        {"texto vacío", "Texto", QStringLiteral(""),
         [](InsercionFilas& f, int c) { f.ponerTexto(c, QStringLiteral("")); }},
        {"texto nulo de Qt", "Texto", QString(),
         [](InsercionFilas& f, int c) { f.ponerTexto(c, QString()); }},
        {"memo largo", "Memo", largo, [&](InsercionFilas& f, int c) { f.ponerTexto(c, largo); }},
        {"largo máximo", "Largo", 2147483647,
         [](InsercionFilas& f, int c) { f.ponerEntero(c, 2147483647); }},
        {"largo negativo", "Largo", -5, [](InsercionFilas& f, int c) { f.ponerEntero(c, -5); }},
        {"importe", "Moneda", QVariant::fromValue(I("1234.5678")),
         [](InsercionFilas& f, int c) { f.ponerImporte(c, I("1234.5678")); }},
        {"importe negativo", "Moneda", QVariant::fromValue(I("-0.0001")),
         [](InsercionFilas& f, int c) { f.ponerImporte(c, I("-0.0001")); }},
        {"fecha", "Fecha", QDate(2016, 2, 29),
         [](InsercionFilas& f, int c) { f.ponerFecha(c, QDate(2016, 2, 29)); }},
        {"primera fecha", "Fecha", QDate(100, 1, 1),
         [](InsercionFilas& f, int c) { f.ponerFecha(c, QDate(100, 1, 1)); }},
        {"última fecha", "Fecha", QDate(9999, 12, 31),
         [](InsercionFilas& f, int c) { f.ponerFecha(c, QDate(9999, 12, 31)); }},
        {"nulo", "Texto", QVariant(), [](InsercionFilas& f, int c) { f.ponerNulo(c); }},
        {"Sí/No sin poner", "SiNo", QVariant(), [](InsercionFilas&, int) {}},
        // Values of another type go through the field's rules.
        {"texto en un importe", "Moneda", QStringLiteral("1.234,56"),
         [](InsercionFilas& f, int c) { f.ponerTexto(c, QStringLiteral("1.234,56")); }},
        {"entero en un importe", "Moneda", 7,
         [](InsercionFilas& f, int c) { f.ponerEntero(c, 7); }},
        {"importe en un texto", "Texto", QVariant::fromValue(I("1.5")),
         [](InsercionFilas& f, int c) { f.ponerImporte(c, I("1.5")); }},
        {"fecha en un texto", "Memo", QDate(2016, 5, 1),
         [](InsercionFilas& f, int c) { f.ponerFecha(c, QDate(2016, 5, 1)); }},
        {"fecha con hora", "Fecha", QDateTime(QDate(2016, 1, 2), QTime(8, 5)),
         [](InsercionFilas& f, int c) {
             f.ponerValor(c, QDateTime(QDate(2016, 1, 2), QTime(8, 5)));
         }},
        {"Sí/No puesto", "SiNo", true, [](InsercionFilas& f, int c) { f.ponerValor(c, true); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString campo = QString::fromLatin1(c.campo);
        bd.execute(QStringLiteral("DELETE FROM Filas"));
        Recordset rs = bd.openRecordset(QStringLiteral("Filas"));
        rs.addNew();
        rs.setValue(QStringLiteral("Requerido"), 1);
        rs.setValue(campo, c.valor);
        rs.update();
        rs.close();
        InsercionFilas fila =
            bd.prepararInsercion(QStringLiteral("Filas"), {QStringLiteral("Requerido"), campo});
        fila.ponerEntero(0, 1);
        c.poner(fila, 1);
        fila.insertar();

        const QVariantList leidos = Columna(campo);
        ASSERT_EQ(leidos.size(), 2);
        EXPECT_EQ(leidos[1].isValid(), leidos[0].isValid());
        EXPECT_EQ(leidos[1].typeId(), leidos[0].typeId());
        EXPECT_EQ(leidos[1], leidos[0]);
    }
}

// A value the field cannot take raises what the recordset raises, at the setter (or, for a
// required field left Null, at insertar), and no row is written.
TEST_F(InsercionFilasPrueba, ValoresQueElCampoNoAdmite) {
    struct Caso {
        const char* nombre;
        const char* campo;
        QVariant valor;
        Poner poner;
        long error;
    };
    const Caso casos[] = {
        {"texto largo", "Texto", QStringLiteral("123456"),
         [](InsercionFilas& f, int c) { f.ponerTexto(c, QStringLiteral("123456")); },
         CampoDemasiadoPequeno},
        {"vacío donde no cabe", "SinVacio", QStringLiteral(""),
         [](InsercionFilas& f, int c) { f.ponerTexto(c, QStringLiteral("")); }, LongitudCero},
        {"nulo de Qt donde no cabe", "SinVacio", QString(),
         [](InsercionFilas& f, int c) { f.ponerTexto(c, QString()); }, LongitudCero},
        {"largo desbordado", "Largo", qlonglong(1) << 40,
         [](InsercionFilas& f, int c) { f.ponerEntero(c, qint64(1) << 40); },
         DesbordamientoNumerico},
        {"fecha no válida", "Fecha", QDate(),
         [](InsercionFilas& f, int c) { f.ponerFecha(c, QDate()); }, ConversionTipo},
        {"antes del año 100", "Fecha", QDate(99, 12, 31),
         [](InsercionFilas& f, int c) { f.ponerFecha(c, QDate(99, 12, 31)); }, ConversionTipo},
        {"después del 9999", "Fecha", QDate(10000, 1, 1),
         [](InsercionFilas& f, int c) { f.ponerFecha(c, QDate(10000, 1, 1)); }, ConversionTipo},
        {"palabra en un importe", "Moneda", QStringLiteral("mucho"),
         [](InsercionFilas& f, int c) { f.ponerTexto(c, QStringLiteral("mucho")); },
         ConversionTipo},
    };
    Recordset rs = bd.openRecordset(QStringLiteral("Filas"));
    rs.addNew();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString campo = QString::fromLatin1(c.campo);
        EXPECT_EQ(NumeroError([&] { rs.setValue(campo, c.valor); }), c.error);
        InsercionFilas fila =
            bd.prepararInsercion(QStringLiteral("Filas"), {QStringLiteral("Requerido"), campo});
        fila.ponerEntero(0, 1);
        EXPECT_EQ(NumeroError([&] { c.poner(fila, 1); }), c.error);
    }
    rs.cancelUpdate();

    InsercionFilas fila = bd.prepararInsercion(
        QStringLiteral("Filas"), {QStringLiteral("Requerido"), QStringLiteral("Texto")});
    fila.ponerTexto(1, QStringLiteral("uno"));
    EXPECT_EQ(NumeroError([&] { fila.insertar(); }), CampoRequerido);
    EXPECT_EQ(Cuenta(), 0);
    // The failed row keeps its values, to be mended.
    fila.ponerEntero(0, 1);
    fila.insertar();
    EXPECT_EQ(Columna(QStringLiteral("Texto")), QVariantList({QStringLiteral("uno")}));
    // And the next row starts with nothing set.
    EXPECT_EQ(NumeroError([&] { fila.insertar(); }), CampoRequerido);
    EXPECT_EQ(NumeroError([&] { fila.ponerTexto(2, QStringLiteral("x")); }), ElementoNoEncontrado);
    EXPECT_EQ(NumeroError([&] { fila.ponerTexto(-1, QStringLiteral("x")); }), ElementoNoEncontrado);
}

TEST_F(InsercionFilasPrueba, TablaYColumnasQueNoExisten) {
    EXPECT_EQ(NumeroError([&] { bd.prepararInsercion(QStringLiteral("Otra"), {}); }),
              TablaNoEncontrada);
    EXPECT_EQ(NumeroError([&] {
                  bd.prepararInsercion(QStringLiteral("Filas"), {QStringLiteral("Ninguna")});
              }),
              ElementoNoEncontrado);
    // Names without regard to case, as a recordset's fields.
    InsercionFilas fila =
        bd.prepararInsercion(QStringLiteral("[filas]"), {QStringLiteral("REQUERIDO")});
    fila.ponerEntero(0, 3);
    fila.insertar();
    EXPECT_EQ(Columna(QStringLiteral("Requerido")), QVariantList({3}));
    bd.close();
    EXPECT_EQ(NumeroError([&] { fila.insertar(); }), ObjetoNoValido);
}

// The counter goes on from the recordset's and the recordset's from it, a counter given is kept
// and the next ones follow it, a rolled-back transaction gives its numbers back as a recordset's
// does, and another program's row in between is never numbered twice.
TEST_F(InsercionFilasPrueba, ContadorComoElDeUnRecordset) {
    Recordset rs = bd.openRecordset(QStringLiteral("Filas"));
    const auto porRecordset = [&] {
        rs.addNew();
        rs.setValue(QStringLiteral("Requerido"), 0);
        rs.update();
    };
    InsercionFilas fila =
        bd.prepararInsercion(QStringLiteral("Filas"), {QStringLiteral("Requerido")});
    const auto porInsercion = [&] {
        fila.ponerEntero(0, 1);
        fila.insertar();
    };
    porRecordset();
    espacio.beginTrans();
    porInsercion();
    porInsercion();
    porRecordset();
    espacio.commitTrans();
    porInsercion();

    InsercionFilas conContador = bd.prepararInsercion(
        QStringLiteral("Filas"), {QStringLiteral("Contador"), QStringLiteral("Requerido")});
    conContador.ponerEntero(0, 100);
    conContador.ponerEntero(1, 2);
    conContador.insertar();
    conContador.ponerEntero(1, 2);
    conContador.insertar(); // Null: the next
    porInsercion();

    espacio.beginTrans();
    porInsercion();
    porInsercion();
    espacio.rollback();
    espacio.beginTrans();
    porInsercion();
    espacio.commitTrans();

    EspacioTrabajo otro;
    BaseDatos suya = otro.openDatabase(ruta(QStringLiteral("DATOS.MDB")));
    Recordset r2 = suya.openRecordset(QStringLiteral("Filas"));
    r2.addNew();
    r2.setValue(QStringLiteral("Requerido"), 9);
    r2.update();
    porInsercion();

    EXPECT_EQ(Columna(QStringLiteral("Contador")),
              QVariantList({1, 2, 3, 4, 5, 100, 101, 102, 103, 104, 105}));
    EXPECT_EQ(Columna(QStringLiteral("Requerido")),
              QVariantList({0, 1, 1, 0, 1, 2, 2, 1, 1, 9, 1}));
}

} // namespace insercion_filas
