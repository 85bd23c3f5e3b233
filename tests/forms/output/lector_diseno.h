#pragma once

// An independent reader of the agency's record designs (their CSV transcriptions under
// tests/fixtures/forms/aeat, never the writer's layouts) and of the forms' page files (which box
// of a form is which official box), to read written files back field by field.

#include "apoyo/apoyo.h"
#include "tablas/tablas_consulta.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

struct CampoOficial {
    int pos = 0;
    int len = 0;
    QString tipo;
    QString casilla;
    QString descripcion;
    QString contenido;
};

// The fields of one record of the design (level 0 rows), in order.
inline QList<CampoOficial> LeerRegistroOficial(const QString& nombre) {
    QList<CampoOficial> campos;
    for (const QStringList& c : LeerCsv(Fixture(QStringLiteral("forms/aeat/") + nombre)).filas)
        if (c[3] == u"0") campos.append({c[4].toInt(), c[5].toInt(), c[7], c[8], c[9], c[10]});
    return campos;
}

inline int LongitudRegistro(const QList<CampoOficial>& campos) {
    int total = 0;
    for (const CampoOficial& c : campos) total += c.len;
    return total;
}

// A record read back by the design's fields up to position hasta (the whole record when not
// given, whose length the design must then add up to): each level-0 field at its place; of the
// fields the design does not divide, the numeric ones all digits, the sign positions "N" or
// blank, the blank ones blank. The level-0 fields by position.
inline QMap<int, QString> LeerRegistroComprobado(const QString& registro, const QString& diseno, int longitud,
                                                 int hasta = -1) {
    EXPECT_EQ(registro.size(), longitud);
    if (hasta < 0) {
        EXPECT_EQ(LongitudRegistro(LeerRegistroOficial(diseno)), longitud) << diseno.toStdString();
    }
    const QList<QStringList> filas = LeerCsv(Fixture(QStringLiteral("forms/aeat/") + diseno)).filas;
    static const QRegularExpression digitos(QStringLiteral("^[0-9]*$"));
    QMap<int, QString> r;
    for (const QStringList& f : filas) {
        const int pos = f[4].toInt(), len = f[5].toInt();
        if (hasta >= 0 && pos + len - 1 > hasta) continue;
        const QString v = registro.mid(pos - 1, len);
        if (f[3] == u"0") r[pos] = v;
        const bool partida = std::any_of(filas.begin(), filas.end(), [&](const QStringList& x) {
            return x[2].startsWith(f[2] + u'.');
        });
        if (partida) continue;
        SCOPED_TRACE(f[9].toStdString() + ": " + v.toStdString());
        if (f[7] == u"Num") {
            EXPECT_TRUE(digitos.match(v).hasMatch());
        }
        if (f[9].contains(QStringLiteral("SIGNO"))) {
            EXPECT_TRUE(v == u" " || v == u"N");
        }
        if (f[7] == u"\u2014") {
            EXPECT_EQ(v.trimmed(), QString());
        }
    }
    return r;
}

// The constant a field's content names ("Constante "<T""), if any.
inline std::optional<QString> Constante(const QString& contenido) {
    static const QRegularExpression re(QStringLiteral("Constante \"(.*)\""));
    const auto m = re.match(contenido);
    if (m.hasMatch()) return m.captured(1);
    if (contenido.startsWith(u'"') && contenido.endsWith(u'"') && contenido.size() > 1)
        return contenido.mid(1, contenido.size() - 2);
    return std::nullopt;
}

// Digits of an amount as the design's notes say: right-aligned, zero-filled, implied decimals,
// an "N" first for a negative.
// The implied decimals of an amount field, as its content says them.
inline int DecimalesOficiales(const QString& contenido) {
    static const QRegularExpression cifras(QStringLiteral("(\\d+) enteros? (?:y )?(\\d+) decimales"));
    const auto m = cifras.match(contenido);
    if (m.hasMatch()) return m.captured(2).toInt();
    if (contenido.contains(QStringLiteral("dos decimales"))) return 2;
    return -1;
}

inline QString ImporteOficial(double valor, int longitud, int decimales) {
    const long long unidades = std::llround(std::fabs(valor) * std::pow(10.0, decimales));
    QString t = QString::number(unidades).rightJustified(longitud, u'0');
    // The sign is that of the amount written: -0,004 is a zero.
    if (valor < 0 && unidades > 0) t[0] = u'N';
    return t;
}

// For each form page, its boxes in slot order as (official label, box number).
inline QMap<int, QList<QPair<QString, int>>> CasillasOficiales(const QString& modelo, int hojas) {
    QMap<int, QList<QPair<QString, int>>> r;
    for (int h = 1; h <= hojas; ++h) {
        QFile f(QStringLiteral(RUK_DATOS "/forms/%1/hoja%2.txt").arg(modelo).arg(h));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QByteArray& linea : f.readAll().split('\n')) {
            const QStringList t = QString::fromUtf8(linea).simplified().split(u' ');
            if (t.size() < 11 || t[0] != u"casilla") continue;
            QString oficial = t[10];
            oficial.remove(u'[').remove(u']');
            if (oficial != u"-") r[h].append({oficial, t[2].toInt()});
        }
    }
    return r;
}

