#include "forms/model184/textos_184.h"

#include "platform/text/formato.h"

Textos184 TextosDeFila184(int hoja, const Fila184& fila) {
    Textos184 t;
    for (const Casilla184& c : CasillasHoja184(hoja)) {
        const QVariant v = fila.valor(c.nombreColumna());
        QString texto;
        if (v.isNull()) {
            texto.clear();
        } else if (c.tipo == Tipo184::Moneda) {
            texto = FormatearImporte(fila.importe(c.nombreColumna()),
                                     c.casilla == 179 ? u"0.0000" : u"#,##0.00");
        } else if (c.tipo == Tipo184::Fecha) {
            texto = TextoFecha(v.toDate());
        } else {
            texto = v.toString();
        }
        t.insert(c.casilla, texto);
    }
    return t;
}

Fila184 FilaDeTextos184(int hoja, const Textos184& textos, long contador) {
    Fila184 f;
    f.contador = contador;
    for (const Casilla184& c : CasillasHoja184(hoja)) {
        if (!textos.contains(c.casilla)) continue;
        const QString texto = textos.value(c.casilla);
        QVariant v;
        switch (c.tipo) {
        case Tipo184::Moneda:
            v = QVariant::fromValue(LeerImporte(texto.trimmed()).value_or(Importe()));
            break;
        case Tipo184::Largo:
            v = qlonglong(LeerNumero(texto.trimmed()).value_or(0));
            break;
        case Tipo184::Fecha: {
            const auto fecha = LeerFecha(texto.trimmed(), 2016);
            v = fecha ? QVariant(*fecha) : QVariant();
            break;
        }
        case Tipo184::Texto:
            v = texto;
            break;
        }
        f.fijar(c.nombreColumna(), v);
    }
    return f;
}

Textos184 TextosIniciales184(int hoja, const QDate& hoy, int anyo) {
    Textos184 t;
    for (const Casilla184& c : CasillasHoja184(hoja)) {
        const QChar letra = c.letra();
        t.insert(c.casilla, letra == u'N' || letra == u'n' ? QStringLiteral("0")
                            : letra == u'D'                ? QStringLiteral("0,00")
                                                           : QString());
    }
    if (hoja == 0) {
        t[8] = QStringLiteral("1");
        t[9] = QStringLiteral("1");
        t[167] = TextoFecha(hoy);
    } else if (hoja == 3) {
        t[177] = QStringLiteral("X");
        t[178] = QString::number(QDate(anyo, 1, 1).daysInYear());
        t[176] = QStringLiteral("1");
    }
    return t;
}
