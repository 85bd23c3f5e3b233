#include "bd_prueba.h"
#include "platform/db/errores_jet.h"
#include "platform/text/importe.h"

using namespace ErroresJet;

// Named apart: the test files of this folder may share one unit.
namespace fila_consulta {

// Rows with every column Null in one of them, and texts that read as numbers or dates.
class FilaConsultaPrueba : public BdPrueba {
protected:
    FilaConsultaPrueba() {
        Ddl({"CREATE TABLE Filas (Contador COUNTER, Nombre TEXT(20), Alta DATETIME, "
             "Saldo CURRENCY, Cifra LONG, Nota MEMO, Activo BIT, Tasa DOUBLE)"});
        const QVariantList filas[] = {
            {QStringLiteral("Peña"), QDate(2016, 2, 29),
             QVariant::fromValue(Importe::desdeTexto(QStringLiteral("-1234.5678")).value()),
             2147483647, QStringLiteral("  con blancos  "), true, 0.25},
            {QStringLiteral("123"), QDateTime(QDate(2016, 1, 2), QTime(8, 5)),
             QVariant::fromValue(Importe::desdeEntero(0)), -7, QStringLiteral("31-12-2016"), false,
             1e300},
            {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), false, QVariant()},
        };
        for (const QVariantList& f : filas)
            bd.execute(
                QStringLiteral("INSERT INTO Filas (Nombre, Alta, Saldo, Cifra, Nota, Activo, "
                               "Tasa) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                f);
    }
};

// Each typed reading gives what the column's value converts to, whatever the stored form: the
// reads straight from the row never part from the value's own rules.
TEST_F(FilaConsultaPrueba, CadaLecturaComoSuValor) {
    // Besides the fields, expressions whose type the query works out.
    const QString sql = QStringLiteral(
        "SELECT Contador, Nombre, Alta, Saldo, Cifra, Nota, Activo, Tasa, Saldo * 2 AS Doble, "
        "Cifra & '' AS Texto, Nombre + '' AS Nombre2 FROM Filas WHERE Contador >= ? "
        "ORDER BY Contador");
    int filas = 0;
    bd.recorrerConsulta(sql, {1}, [&](const FilaConsulta& f) {
        ++filas;
        EXPECT_EQ(f.columnas(), 11);
        for (int c = 0; c < f.columnas(); ++c) {
            SCOPED_TRACE(QStringLiteral("fila %1 columna %2").arg(filas).arg(c).toStdString());
            const QVariant v = f.valor(c);
            EXPECT_EQ(f.nula(c), !v.isValid());
            EXPECT_EQ(f.texto(c), v.toString());
            EXPECT_EQ(f.entero(c), v.toLongLong());
            std::optional<Importe> importe;
            if (v.isValid())
                importe = v.metaType() == QMetaType::fromType<Importe>()
                              ? std::optional<Importe>(v.value<Importe>())
                              : Importe::desdeDouble(v.toDouble());
            EXPECT_EQ(f.importe(c), importe);
            const QDate dia = v.metaType() == QMetaType::fromType<QDateTime>()
                                  ? v.toDateTime().date()
                                  : v.toDate();
            EXPECT_EQ(f.fecha(c), dia.isValid() ? std::optional<QDate>(dia) : std::nullopt);
        }
        return true;
    });
    EXPECT_EQ(filas, 3);
}

// The rows go in the query's order, with its parameters bound, until leer answers false; a
// column that is not there raises 3265.
TEST_F(FilaConsultaPrueba, RecorrerHastaQueSeDetenga) {
    QStringList nombres;
    bd.recorrerConsulta(QStringLiteral("SELECT Nombre, Saldo FROM Filas WHERE Contador <= ? "
                                       "ORDER BY Nombre DESC"),
                        {2}, [&](const FilaConsulta& f) {
                            nombres << f.texto(0);
                            EXPECT_EQ(NumeroError([&] { f.texto(2); }), ElementoNoEncontrado);
                            EXPECT_EQ(NumeroError([&] { f.valor(-1); }), ElementoNoEncontrado);
                            return false;
                        });
    EXPECT_EQ(nombres, QStringList({QStringLiteral("Peña")}));
    QList<std::optional<Importe>> saldos;
    bd.recorrerConsulta(QStringLiteral("SELECT Saldo FROM Filas ORDER BY Contador"), {},
                        [&](const FilaConsulta& f) {
                            saldos << f.importe(0);
                            return true;
                        });
    EXPECT_EQ(saldos,
              (QList<std::optional<Importe>>{Importe::desdeTexto(QStringLiteral("-1234.5678")),
                                             Importe::desdeEntero(0), std::nullopt}));
}

} // namespace fila_consulta
