#pragma once

#include "apoyo/apoyo.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/error_sistema.h"

#include <gtest/gtest.h>
#include <ostream>

// A workspace in a private directory, with one database and the tables a test asks for.
class BdPrueba : public ::testing::Test {
protected:
    BdPrueba() {
        espacio.setEsperaBloqueo(0);
        bd = espacio.createDatabase(ruta(QStringLiteral("DATOS.MDB")),
                                    QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0"));
    }

    QString ruta(const QString& nombre) const { return dir.ruta(nombre); }

    // Runs DDL statements of the program's dialect.
    void Ddl(std::initializer_list<const char*> sentencias) {
        for (const char* s : sentencias)
            bd.execute(QString::fromUtf8(s));
    }

    DirectorioPrueba dir;
    EspacioTrabajo espacio;
    BaseDatos bd;
};

// The values of a field from the current record to the end, moving forward.
inline QStringList HastaElFinal(Recordset& rs, const QString& campo) {
    QStringList r;
    while (!rs.eof()) {
        r << rs.value(campo).toString();
        rs.moveNext();
    }
    return r;
}

// The values of a field over the whole recordset, first to last.
inline QStringList Todos(Recordset& rs, const QString& campo) {
    if (rs.bof() && rs.eof())
        return {};
    rs.moveFirst();
    return HastaElFinal(rs, campo);
}
