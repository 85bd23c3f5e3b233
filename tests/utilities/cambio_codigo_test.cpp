#include "utilities/cambio_codigo.h"

#include "core/rutinas_tablas.h"
#include "intercambio_prueba.h"

#include <gtest/gtest.h>

namespace cambio_codigo {

using namespace CambioCodigo;

// The checks in order, on codes trimmed and upper-cased; a change of a code another program of
// the family uses is refused, its duplication is not.
TEST(ValidarCodigos, MensajesEnOrden) {
    const Consultas consultas{
        [](const QString& c) { return c == QStringLiteral("A1") || c == QStringLiteral("B2"); },
        [](const QString& c) { return c == QStringLiteral("B2"); }};
    struct Caso {
        Modo modo;
        const char* actual;
        const char* nuevo;
        const char* mensaje; // nullptr: good
    };
    const Caso casos[] = {
        {Modo::Cambiar, "  ", "C3", "Se ha de informar el código actual."},
        {Modo::Cambiar, "a1", " ", "Se ha de informar el nuevo código."},
        {Modo::Duplicar, " a1 ", "A1", "El código nuevo y el actual no puede ser el mismo."},
        {Modo::Cambiar, "x9", "C3", "No existe el código actual seleccionado."},
        {Modo::Cambiar, "a1", "b2 ", "El nuevo código seleccionado ya existe."},
        {Modo::Duplicar, "a1", "C'3", "El nuevo código seleccionado no es válido."},
        {Modo::Cambiar, "b2", "c3",
         "El código actual está siendo utilizado en otras aplicaciones.\rNo se permite cambiarlo "
         "sólo duplicarlo."},
        {Modo::Duplicar, "b2", "c3", nullptr},
        {Modo::Cambiar, " a1", "ñ-3 ", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.actual) + " -> " + c.nuevo);
        QString actual = QString::fromUtf8(c.actual);
        QString nuevo = QString::fromUtf8(c.nuevo);
        const std::optional<QString> r = ValidarCodigos(c.modo, actual, nuevo, consultas);
        EXPECT_EQ(r.value_or(QString()), c.mensaje ? QString::fromUtf8(c.mensaje) : QString());
        EXPECT_EQ(actual, QString::fromUtf8(c.actual).trimmed().toUpper());
        EXPECT_EQ(nuevo, QString::fromUtf8(c.nuevo).trimmed().toUpper());
    }
}

class CambioCodigoPrueba : public ::testing::Test {
protected:
    CambioCodigoPrueba() : b(instalacion, instalacion.dir.ruta(QStringLiteral("datos/"))) {}

    // The rows of a code as they would be under another: its key replaced.
    static QMap<QString, QStringList> BajoOtroCodigo(QMap<QString, QStringList> filas,
                                                     const QString& de, const QString& a) {
        for (auto it = filas.begin(); it != filas.end(); ++it) {
            for (QString& fila : *it)
                fila.replace(QStringLiteral("Codigo=QString:") + CodigoEnTabla(it.key(), de) + u';',
                             QStringLiteral("Codigo=QString:") + CodigoEnTabla(it.key(), a) + u';');
            it->sort();
        }
        return filas;
    }

    InstalacionPrueba instalacion;
    BasesPrueba b;
};

// Duplication and change copy every row of all 15 tables, stored forms under "E" + the new code,
// counters kept; a duplication keeps the old rows, a change removes them. "A1" and "EA1" with
// forms of their own: acting on either leaves the other whole. Rows left under the new code go.
TEST_F(CambioCodigoPrueba, CopiaTodasLasTablasSinTocarOtroCodigo) {
    LlenarContribuyente(b, QStringLiteral("A1"), 2, 100);
    LlenarContribuyente(b, QStringLiteral("EA1"), 3, 200);
    // Leftovers under the new code, with no taxpayer: a form and an entry.
    b.datos.execute(QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, IndexCampo) "
                                   "VALUES ('EN1', '303E', '1', 1, 1)"));
    b.datos.execute(QStringLiteral("INSERT INTO Movimientos (Codigo, Contador) VALUES ('N1', 999)"));
    for (const Modo modo : {Modo::Duplicar, Modo::Cambiar}) {
        for (const char* codigo : {"A1", "EA1"}) {
            const QString actual = QString::fromLatin1(codigo);
            const QString otro = actual == QStringLiteral("A1") ? QStringLiteral("EA1") : QStringLiteral("A1");
            const QString nuevo = QStringLiteral("N1");
            SCOPED_TRACE((modo == Modo::Cambiar ? "cambio " : "duplicado ") + actual.toStdString());
            const auto antes = FilasDe(b, actual);
            const auto otroAntes = FilasDe(b, otro);
            QStringList tablas;
            CambiarDuplicar(b.bases(), modo, actual, nuevo, [&](const QString& t) { tablas << t; });
            // Every table keyed by the code, the data file's model 184 tables among them.
            EXPECT_EQ(tablas.size(), TablasConCodigo(b.general, b.datos).size());
            const auto copia = FilasDe(b, nuevo);
            EXPECT_EQ(copia, BajoOtroCodigo(antes, actual, nuevo));
            EXPECT_EQ(copia[QStringLiteral("Liquidaciones")].size(),
                      antes[QStringLiteral("Liquidaciones")].size());
            EXPECT_GT(copia[QStringLiteral("Liquidaciones")].size(), 0);
            if (modo == Modo::Duplicar) {
                EXPECT_EQ(FilasDe(b, actual), antes);
            }
            EXPECT_EQ(CuantasFilas(FilasDe(b, actual)), modo == Modo::Duplicar ? CuantasFilas(antes) : 0);
            EXPECT_EQ(FilasDe(b, otro), otroAntes);
            // Back as it was for the next round.
            CambiarDuplicar(b.bases(), Modo::Cambiar, nuevo, actual);
            if (modo == Modo::Duplicar) {
                EXPECT_EQ(FilasDe(b, actual), BajoOtroCodigo(antes, actual, actual));
            }
        }
    }
}

// A table that fails half-way undoes everything: the leftovers' deletion, the tables copied
// before it, and nothing of the current code is lost.
TEST_F(CambioCodigoPrueba, UnaTablaQueFallaLoDeshaceTodo) {
    LlenarContribuyente(b, QStringLiteral("A1"), 2);
    b.datos.execute(QStringLiteral("INSERT INTO Movimientos (Codigo, Contador) VALUES ('N1', 999)"));
    // The last table refuses the copy: its rows would repeat a unique NIF.
    b.datos.execute(QStringLiteral("CREATE UNIQUE INDEX NifUnico ON Perceptores190 (Nif)"));
    const auto antes = FilasDe(b, QStringLiteral("A1"));
    const auto sobrantes = FilasDe(b, QStringLiteral("N1"));
    ASSERT_EQ(CuantasFilas(sobrantes), 1);
    for (const Modo modo : {Modo::Cambiar, Modo::Duplicar}) {
        EXPECT_NE(NumeroError([&] { CambiarDuplicar(b.bases(), modo, QStringLiteral("A1"), QStringLiteral("N1")); }), 0);
        EXPECT_EQ(FilasDe(b, QStringLiteral("A1")), antes);
        EXPECT_EQ(FilasDe(b, QStringLiteral("N1")), sobrantes);
    }
}

// The model 184 return, kept in tables of its own, follows the code with the rest: a change
// carries its cover and members under the new code and leaves none under the old one, a
// duplication copies them; another code's return is left alone. A data file without those tables
// changes codes all the same.
TEST_F(CambioCodigoPrueba, LaDeclaracion184SigueAlCodigo) {
    LlenarContribuyente(b, QStringLiteral("A1"), 1);
    for (const QString& t : TablasDeclaracion184())
        b.datos.execute(u"DROP TABLE [" + t + u']');
    CambiarDuplicar(b.bases(), Modo::Cambiar, QStringLiteral("A1"), QStringLiteral("B1"));
    EXPECT_EQ(b.general.contarFilas(QStringLiteral("SELECT Codigo FROM Contribuyentes WHERE "
                                                   "Codigo = 'B1'"), {}),
              1);
    for (const QString& t : TablasDeclaracion184())
        CrearTablaDatos(b.datos, t);
    b.datos.execute(QStringLiteral("INSERT INTO Caratula184 (Codigo, Nif) VALUES ('B1', 'E1')"));
    b.datos.execute(QStringLiteral("INSERT INTO Socios184 (Codigo, Contador, Id_170) VALUES "
                                   "('B1', 4, '11111111H')"));
    b.datos.execute(QStringLiteral("INSERT INTO Socios184 (Codigo, Contador, Id_170) VALUES "
                                   "('B1', 5, '22222222J')"));
    b.datos.execute(QStringLiteral("INSERT INTO Caratula184 (Codigo, Nif) VALUES ('OTRO', 'E2')"));
    const auto filas184 = [&](const char* codigo) {
        QStringList filas;
        b.datos.recorrerFilas(QStringLiteral("SELECT Nif FROM Caratula184 WHERE Codigo = ?"),
                              {QString::fromLatin1(codigo)}, [&](const QVector<QVariant>& f) {
                                  filas << u"C " + f[0].toString();
                                  return true;
                              });
        b.datos.recorrerFilas(QStringLiteral("SELECT Contador, Id_170 FROM Socios184 WHERE "
                                             "Codigo = ?"),
                              {QString::fromLatin1(codigo)}, [&](const QVector<QVariant>& f) {
                                  filas << f[0].toString() + u' ' + f[1].toString();
                                  return true;
                              });
        filas.sort();
        return filas;
    };
    const QStringList declaracion = {QStringLiteral("4 11111111H"), QStringLiteral("5 22222222J"),
                                     QStringLiteral("C E1")};
    ASSERT_EQ(filas184("B1"), declaracion);
    QStringList tablas;
    CambiarDuplicar(b.bases(), Modo::Cambiar, QStringLiteral("B1"), QStringLiteral("C1"),
                    [&](const QString& t) { tablas << t; });
    EXPECT_EQ(tablas.size(), TablasConCodigo(b.general, b.datos).size());
    EXPECT_EQ(filas184("C1"), declaracion);
    EXPECT_TRUE(filas184("B1").isEmpty());
    CambiarDuplicar(b.bases(), Modo::Duplicar, QStringLiteral("C1"), QStringLiteral("D1"));
    EXPECT_EQ(filas184("D1"), declaracion);
    EXPECT_EQ(filas184("C1"), declaracion);
    EXPECT_EQ(filas184("OTRO"), QStringList{QStringLiteral("C E2")});
}

// A Null number of the source comes as 0 in the copy, a Null text as one blank; Null dates stay.
TEST_F(CambioCodigoPrueba, NulosComoUnRegistroNuevo) {
    b.general.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Apl1) VALUES ('A1', 1)"));
    b.datos.execute(QStringLiteral("INSERT INTO Movimientos (Codigo, Contador) VALUES ('A1', 7)"));
    CambiarDuplicar(b.bases(), Modo::Duplicar, QStringLiteral("A1"), QStringLiteral("B1"));
    Recordset rs = b.datos.openRecordset(QStringLiteral(
        "SELECT Contador, ImporteFactura, NumConcepto, Concepto, Fecha FROM Movimientos WHERE Codigo = 'B1'"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(0).toInt(), 7);
    EXPECT_TRUE(rs.value(1).value<Importe>().esCero());
    EXPECT_TRUE(rs.value(1).isValid());
    EXPECT_EQ(rs.value(2).toInt(), 0);
    EXPECT_TRUE(rs.value(2).isValid());
    EXPECT_EQ(rs.value(3).toString(), QStringLiteral(" "));
    EXPECT_FALSE(rs.value(4).isValid());
}

} // namespace cambio_codigo
