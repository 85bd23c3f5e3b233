/*
 * Seeds an installation before each test body, then writes the taxpayer's names and one activity
 * row, so every test starts from the same data. The query helpers pass the taxpayer's code as a
 * bound parameter, never as SQL text. Entrada builds the field array that tests hand to
 * GrabarMovimiento. AlAbrirseModal lets a test drive a window that blocks in its own event loop.
 * Integridad checks a database file from outside the program's connections.
 */
#pragma once

// What the entry tests share: an installation with its databases open, a taxpayer whose code
// would change any statement it were pasted into, and one direct-estimation activity.

#include "apoyo/bloqueo_externo.h"
#include "apoyo/valores_unidos.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "entries/campos_movimiento.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

// While it lives, waits for a modal window of that class (one without its own meta-object) to
// open and hands it to accion, which must close it.
template <class Ventana>
class AlAbrirseModal {
public:
    // A modal window runs its own event loop, so the call that opens it does not return until it
    // closes. Only a timer that fires inside that loop can reach the window, and this one checks
    // every 10 ms.
    explicit AlAbrirseModal(std::function<void(Ventana&)> accion) {
        QObject::connect(&sondeo_, &QTimer::timeout, &sondeo_, [this, accion] {
            if (auto* v = dynamic_cast<Ventana*>(QApplication::activeModalWidget())) {
                // Stopped before accion runs, so a later tick cannot hand the same window to
                // accion again while accion's own work spins the event loop.
                sondeo_.stop();
                abierta_ = true;
                accion(*v);
            }
        });
        sondeo_.start(10);
    }
    // The scope that builds this object has to contain the call that opens the window; otherwise
    // no tick ever finds it and the test fails here.
    ~AlAbrirseModal() { EXPECT_TRUE(abierta_) << "no se abrió la ventana"; }
    AlAbrirseModal(const AlAbrirseModal&) = delete;
    AlAbrirseModal& operator=(const AlAbrirseModal&) = delete;

private:
    QTimer sondeo_;
    bool abierta_ = false;
};

// Every row the fixture writes and every helper's WHERE clause use this code.
inline const QString kCodigoMov = QStringLiteral("X'or'1'=1");

class LibroPrueba : public ::testing::Test {
protected:
    LibroPrueba() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
        instalacion.contribuyente(kCodigoMov);
        DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Apellido1 = ?, Apellido2 = ?, "
                                         "Nombre = ? WHERE Codigo = ?"),
                          {QStringLiteral("García"), QStringLiteral("López"), QStringLiteral("Ana"),
                           kCodigoMov});
        // Requeried after the UPDATE so the recordset shows the names just written rather than the
        // seeded ones.
        RsContribuyentes.requery();
        DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, Epigrafe, "
                                       "Descripcion, RegimenIVA) VALUES (?, ?, ?, ?)"),
                        {kCodigoMov, QStringLiteral("659"), QStringLiteral("Librería"),
                         QStringLiteral("G")});
        // Takes the largest counter as the new activity's; tests compare the stored
        // NumeroActividad against it.
        actividad = Valor(QStringLiteral("SELECT Max(Contador) FROM [Actividades Directas]"), {})
                        .toLongLong();
    }

    QVariant Valor(const QString& sql, const QVariantList& parametros) {
        Recordset rs = DbDatos.openRecordset(sql, parametros, TipoRecordset::Snapshot);
        // No matching row gives an invalid QVariant, so toLongLong() yields 0 and isValid() tells
        // the cases apart.
        return rs.eof() ? QVariant() : rs.value(0);
    }
    // condicion is appended to the text after "WHERE Codigo = ?", so it has to continue that
    // clause (e.g. " AND Fecha = ?"). Its placeholders' values follow the code in parametros. With
    // no arguments it counts all the taxpayer's entries.
    long Cuenta(const QString& condicion = QString(), const QVariantList& parametros = {}) {
        QVariantList p{kCodigoMov};
        p.append(parametros);
        return DbDatos.contarFilas(QStringLiteral("SELECT Codigo FROM Movimientos WHERE Codigo = ?") +
                                       condicion,
                                   p);
    }
    // Amounts come back either as Importe or as a number; a number desdeDouble rejects becomes an
    // empty Importe.
    static Importe Dinero(const QVariant& v) {
        return v.metaType() == QMetaType::fromType<Importe>()
                   ? v.value<Importe>()
                   : Importe::desdeDouble(v.toDouble()).value_or(Importe());
    }
    // Dereferenced unchecked, so pass only literals desdeTexto accepts, such as "121" or "60.5".
    static Importe Euros(const char* texto) { return *Importe::desdeTexto(QString::fromLatin1(texto)); }

    // Every row of those tables for the taxpayer, in counter order, each as its values joined.
    QStringList Filas(std::initializer_list<const char*> tablas) {
        QStringList r;
        // Rows are grouped by table in the order given, and by Contador within each table.
        for (const char* tabla : tablas)
            DbDatos.recorrerFilas(QStringLiteral("SELECT * FROM %1 WHERE Codigo = ? ORDER BY Contador")
                                      .arg(QString::fromLatin1(tabla)),
                                  {kCodigoMov}, [&](const QVector<QVariant>& f) {
                                      r << ValoresUnidos(f);
                                      return true;
                                  });
        return r;
    }

    // A complete income entry of 121,00 at 21 % for the activity, as the window hands it over.
    CamposMov Entrada() const {
        CamposMov c;
        c[0] = kCodigoMov;
        c[2] = QStringLiteral("Directa");
        c[4] = QStringLiteral("Ingreso");
        c[5] = QStringLiteral("General");
        c[6] = QStringLiteral("15/03");
        c[7] = QStringLiteral("1");
        c[8] = QStringLiteral("Ventas");
        // The base in 29 (100,00) and the quota in 30 (21,00) add up to this total at the 21,00
        // rate in 28.
        c[20] = QStringLiteral("121,00");
        c[21] = QStringLiteral("0,00");
        c[22] = QStringLiteral("Resto Movimientos");
        c[23] = QStringLiteral("15/03");
        c[28] = QStringLiteral("21,00");
        c[29] = QStringLiteral("100,00");
        c[30] = QStringLiteral("21,00");
        // The three VAT lines repeat every eight fields (33, 41, 49), matching 28 + 8 * line + k.
        c[33] = c[41] = c[49] = QStringLiteral("Sí");
        c[34] = c[42] = c[50] = QStringLiteral("Sí");
        c[35] = c[43] = c[51] = QStringLiteral("No");
        c[53] = QStringLiteral("0");
        c[54] = QStringLiteral("No");
        return c;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
    qint64 actividad = 0;
};

// SQLite's own check of a file, through a connection of its own with the program's extension
// (the indexes' collations).
inline QString Integridad(const QString& fichero) {
    sqlite3* db = nullptr;
    QString respuesta;
    if (sqlite3_open_v2(QFile::encodeName(fichero).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        // Extension loading has to be enabled on this connection before the load. The extension
        // supplies the collations the indexes name, which the check needs.
        sqlite3_enable_load_extension(db, 1);
        char* error = nullptr;
        if (sqlite3_load_extension(db, RUK_EXTENSION_SQLITE, nullptr, &error) != SQLITE_OK) {
            respuesta = QString::fromUtf8(error);
            sqlite3_free(error);
        } else {
            sqlite3_stmt* st = nullptr;
            // Only the first row is read. A sound file gives "ok", and a damaged one gives a row
            // per problem, so only the first problem is reported.
            if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                respuesta =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            else
                respuesta = QString::fromUtf8(sqlite3_errmsg(db)); // why the check could not run
            sqlite3_finalize(st);
        }
    }
    // Runs on every path, including a failed open, which can still leave a handle to close;
    // closing a null handle does nothing.
    sqlite3_close_v2(db);
    return respuesta;
}
