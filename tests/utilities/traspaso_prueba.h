#pragma once

// What the year transfer tests share: an installation whose data directory holds this year's
// databases, open, and last year's GEN15.MDB and RUK15.MDB made from the same schema, which the
// test fills before the transfer opens them.

#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/text/importe.h"
#include "utilities/traspaso_contribuyente.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>
#include <utility>

[[maybe_unused]] inline const auto* const kEntornoTraspaso =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

inline const QDateTime kMomentoTraspaso(QDate(2016, 2, 1), QTime(10, 5, 9));

using ValoresFila = QList<std::pair<const char*, QVariant>>;

class TraspasoPrueba : public ::testing::Test {
protected:
    TraspasoPrueba() {
        instalacion.sembrar();
        for (const char* nombre : {"GEN", "RUK"})
            QFile::copy(instalacion.plantilla(QString::fromLatin1(nombre) + QStringLiteral("16.MDB")),
                        instalacion.datos() + QString::fromLatin1(nombre) +
                            QStringLiteral("15.MDB"));
        gen15 = espacioAnterior_.openDatabase(instalacion.datos() + QStringLiteral("GEN15.MDB"),
                                              false, false, ConectarConClave());
        ruk15 = espacioAnterior_.openDatabase(instalacion.datos() + QStringLiteral("RUK15.MDB"),
                                              false, false, ConectarConClave());
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
    }
    ~TraspasoPrueba() override { CerrarAnterior(); }

    void CerrarAnterior() { espacioAnterior_.close(); }
    // A statement run straight on one of last year's files ("RUK15.MDB", "GEN15.MDB"), past the
    // checks of the database layer and of the file's own constraints: what a damaged file, or
    // one of another layout, may hold. Closes gen15 and ruk15 first.
    void EnBruto(const char* fichero, const QString& sql) {
        CerrarAnterior();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(instalacion.datos() + QString::fromLatin1(fichero))
                                   .constData(),
                               &db),
                  SQLITE_OK);
        // The file's text order, for the rows the statement finds.
        sqlite3_create_collation(db, "ES", SQLITE_UTF8, nullptr,
                                 [](void*, int n, const void* a, int m, const void* b) {
                                     const int c = std::memcmp(a, b, static_cast<size_t>(std::min(n, m)));
                                     return c != 0 ? c : n - m;
                                 });
        const QByteArray sinComprobar = "PRAGMA ignore_check_constraints = ON; " + sql.toUtf8();
        EXPECT_EQ(sqlite3_exec(db, sinComprobar.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // Where gen15 and ruk15 are open, for a transaction over many rows.
    EspacioTrabajo& EspacioAnterior() { return espacioAnterior_; }

    // A row of a table; answers its counter when the table has one.
    static qint64 Alta(BaseDatos& db, const QString& tabla, const ValoresFila& valores) {
        QStringList campos, marcas;
        QVariantList parametros;
        for (const auto& [campo, valor] : valores) {
            campos << u'[' + QString::fromUtf8(campo) + u']';
            marcas << QStringLiteral("?");
            parametros << valor;
        }
        db.execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                       .arg(tabla, campos.join(u','), marcas.join(u',')),
                   parametros);
        qint64 contador = 0;
        if (tabla != u"Contribuyentes" && tabla != u"Liquidaciones" && tabla != u"Incidencias")
            db.recorrerFilas(QStringLiteral("SELECT Max(Contador) FROM [%1]").arg(tabla), {},
                             [&](const QVector<QVariant>& f) {
                                 contador = f[0].toLongLong();
                                 return false;
                             });
        return contador;
    }
    void Contribuyente15(const QString& codigo, const QString& apellido = QStringLiteral("PÉREZ")) {
        Alta(gen15, QStringLiteral("Contribuyentes"),
             {{"Codigo", codigo}, {"Apellido1", apellido}, {"Nif", QStringLiteral("12345678Z")},
              {"Apl1", 1}});
    }
    void Contribuyente16(const QString& codigo, const QString& apellido = QStringLiteral("PÉREZ")) {
        Alta(DbGeneral, QStringLiteral("Contribuyentes"),
             {{"Codigo", codigo}, {"Apellido1", apellido}, {"Apl1", 1}});
    }

    ResultadoTraspaso Traspasar(const QString& codigo, FicherosTraspaso modo = FicherosTraspaso::Todos,
                                const SeguimientoTraspaso& seguimiento = {}) {
        CerrarAnterior();
        EjercicioAnterior anterior(instalacion.datos());
        return TraspasarFicheros(Espacio(), DbGeneral, DbDatos, anterior, codigo, modo,
                                 kMomentoTraspaso, ausentes, seguimiento);
    }

    static QString Texto(const QVariant& v) {
        if (v.metaType() == QMetaType::fromType<Importe>())
            return v.value<Importe>().texto();
        if (v.metaType() == QMetaType::fromType<QDate>())
            return v.toDate().toString(QStringLiteral("dd-MM-yyyy"));
        return v.isNull() ? QStringLiteral("<nulo>") : v.toString();
    }
    // The values of the columns, one line per row in counter order (or by the order given).
    static QStringList Filas(const BaseDatos& db, const QString& sql, const QVariantList& p = {}) {
        QStringList r;
        db.recorrerFilas(sql, p, [&](const QVector<QVariant>& f) {
            QStringList celdas;
            for (const QVariant& v : f)
                celdas << Texto(v);
            r << celdas.join(u'|');
            return true;
        });
        return r;
    }
    // Every row of every table of a taxpayer's in this year's databases, for before-and-after
    // comparisons.
    static QStringList Todo() {
        QStringList r;
        for (const char* tabla :
             {"Actividades Directas", "Bienes Inversion", "ClientesProveedores", "Iva",
              "Modulos Empresariales", "Movimientos", "Socios", "Liquidaciones", "Representantes",
              "Perceptores190", "CodigosTraspasados"})
            r += Filas(DbDatos, QStringLiteral("SELECT * FROM [%1] ORDER BY Codigo%2")
                                    .arg(QString::fromLatin1(tabla),
                                         QString::fromLatin1(tabla) == u"Liquidaciones" ||
                                                 QString::fromLatin1(tabla) == u"CodigosTraspasados"
                                             ? QString()
                                             : QStringLiteral(", Contador")));
        r += Filas(DbGeneral, QStringLiteral("SELECT * FROM Contribuyentes ORDER BY Codigo"));
        return r;
    }

    InstalacionPrueba instalacion;
    BaseDatos gen15;
    BaseDatos ruk15;
    QStringList ausentes;

private:
    EspacioTrabajo espacioAnterior_;
};
