#pragma once

#include "platform/db/base_datos.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/sql/traductor_sql.h"
#include "platform/text/importe.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// The general database with only the filing history, from the schema source.
inline BaseDatos CrearGeneralHistorico(EspacioTrabajo& espacio, const QString& ruta) {
    QFile fichero(QStringLiteral(RUK_DATOS "/schema/GEN16.sql"));
    EXPECT_TRUE(fichero.open(QIODevice::ReadOnly));
    BaseDatos bd = espacio.createDatabase(ruta);
    const QRegularExpression tabla(QStringLiteral(R"(\[Historico\])"));
    for (const QString& s : SqlJet::DividirSentencias(QString::fromUtf8(fichero.readAll())))
        if (tabla.match(s).hasMatch()) bd.execute(s);
    return bd;
}

inline double Dinero(const QVariant& v) {
    return v.typeId() == qMetaTypeId<Importe>() ? v.value<Importe>().aDouble() : v.toDouble();
}

// The four quarter columns of a taxpayer's row for a model; empty when there is none.
inline QList<double> TrimestresHistorico(const BaseDatos& gen, const QString& codigo,
                                         const QString& modelo) {
    const auto filas = gen.leerFilas(
        QStringLiteral("SELECT Trimestre1, Trimestre2, Trimestre3, Trimestre4 FROM Historico "
                       "WHERE Codigo = ? AND Modelo = ?"),
        {codigo, modelo}, 0, 2);
    QList<double> r;
    if (filas.size() == 1)
        for (const QVariant& v : filas[0]) r.append(Dinero(v));
    return r;
}
