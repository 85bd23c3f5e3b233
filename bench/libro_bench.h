#pragma once

// The data file of the book benchmarks: the schema the build installs, with text fields taking
// empty values as in the installed template.

#include "core/bases_datos.h"
#include "core/rutinas_tablas.h"
#include "platform/db/sql/traductor_sql.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <stdexcept>

inline void CrearLibroBench(const QString& ruta) {
    const QString esquema = QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                            QStringLiteral("/../data/schema/RUK16.sql");
    QFile fichero(esquema);
    if (!fichero.open(QIODevice::ReadOnly))
        throw std::runtime_error("no se encuentra el esquema");
    DbDatos = Espacio().createDatabase(ruta);
    for (const QString& s : SqlJet::DividirSentencias(QString::fromUtf8(fichero.readAll())))
        DbDatos.execute(s);
    for (const char* tabla : {"Movimientos", "ClientesProveedores"})
        PermitirLongitudCero(DbDatos, QString::fromLatin1(tabla));
}

// Adds cuantas entries to the open data file, each row's columns set by fila, stored in batches:
// one transaction over the whole book grows the file far beyond it. Runs inside the caller's
// transaction, if one is open, and leaves it open.
inline void LlenarLibroBench(int cuantas, const std::function<void(Recordset& rs, int i)>& fila) {
    Recordset rs = DbDatos.openRecordset(QStringLiteral("Movimientos"));
    for (int i = 0; i < cuantas; ++i) {
        rs.addNew();
        fila(rs, i);
        rs.update();
        if (i % 10000 == 9999) {
            Espacio().commitTrans();
            Espacio().beginTrans();
        }
    }
    rs.close();
}
