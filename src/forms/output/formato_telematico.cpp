/*
 * Turns one value, written with the decimal comma, into the fixed-width text of an agency field,
 * and turns a number back into decimal-comma text. FormatoCampoTelematico first rewrites the type,
 * length and decimals from the writer's number format and the model. It then reads the value as a
 * number once and pads, cuts or marks it according to its type. NumeroComoTexto is the reverse
 * step, from a double to the text of a box.
 */
#include "forms/output/formato_telematico.h"

#include "platform/text/formato.h"
#include "platform/text/registro_fijo.h"
#include "platform/text/texto_telematico.h"

#include <cmath>

namespace {

// Clamped at zero: the format rules below subtract from longitud and can leave it negative.
QString Ceros(int n) {
    return QString(std::max(n, 0), u'0');
}

QString Blancos(int n) {
    return QString(std::max(n, 0), u' ');
}

// A number as Basic reads one: also with nothing before the decimal comma (",12").
std::optional<double> LeerNumeroTelematico(const QString& v) {
    if (auto n = LeerNumero(v)) return n;
    // ",12" becomes "0,12" and "-,5" becomes "-0,5" before LeerNumero tries again.
    if (v.startsWith(u',')) return LeerNumero(QString(u'0' + v));
    if (v.startsWith(QStringLiteral("-,"))) return LeerNumero(QString(QStringLiteral("-0") + v.mid(1)));
    return std::nullopt;
}

} // namespace

QString NumeroComoTexto(double valor) {
    // Zero, minus zero included, is "0". Otherwise the number gets ten fixed decimals and loses
    // its trailing zeros: 1234.5 gives "1234.5000000000", then "1234,5". Digits past the tenth
    // decimal are rounded away.
    if (valor == 0) return QStringLiteral("0");
    QString t = QString::number(valor, 'f', 10);
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    t.replace(u'.', u',');
    return t;
}

QString FormatoCampoTelematico(const QString& valor, QString tipo, int longitud, int decimales,
                               const QString& formato, const QString& modelo) {
    // Runs before the general "0.000" rule: once tipo is "C", that rule no longer turns it into
    // "D".
    if ((modelo == u"420" || modelo == u"421" || modelo == u"425") && tipo == u"N" &&
        formato == u"0.000") {
        tipo = QStringLiteral("C");
        longitud -= 2;
        decimales = 2;
    }
    if (formato == u"0.00" && tipo == u"N") {
        tipo = QStringLiteral("D");
        longitud = 10;
        decimales = 2;
    }
    if (formato == u"0.000" && tipo == u"N") {
        tipo = QStringLiteral("D");
        longitud -= 2;
        decimales = 2;
    }
    if (formato == u"0.000" && tipo == u"Y") {
        longitud -= 2;
        decimales = 2;
    }
    if (formato == u"0.000" && tipo == u"X") {
        longitud -= 5;
        decimales = 5;
    }
    QString v = valor.toLower().trimmed();
    if (v.isEmpty()) return Blancos(longitud + decimales);
    const std::optional<double> numero = LeerNumeroTelematico(v);

    if (tipo == u"A") return TextoTelematico(v, longitud);

    if (tipo == u"N") {
        if (!numero) return Blancos(longitud);
        const bool negativo = v.startsWith(u'-');
        if (negativo) v.remove(0, 1);
        if (v.contains(u'.')) v = FormatearNumero(std::fabs(*numero), u"#");
        // Keeps the lowest longitud digits: with longitud 5, "-12" gives "00012", then "N0012".
        QString r = QString(Ceros(longitud) + v).right(longitud);
        if (negativo && !r.isEmpty())
            r[0] = u'N';
        else if (modelo == u"340" && decimales >= 1 && !r.isEmpty())
            r[0] = u' ';
        return r;
    }

    if (tipo == u"D" || tipo == u"Y" || tipo == u"X" || tipo == u"C") {
        if (!numero) return Blancos(longitud + decimales);
        const bool negativo = v.startsWith(u'-');
        if (negativo) v.remove(0, 1);
        if (!v.contains(u',')) v.append(u',');
        const qsizetype coma = v.indexOf(u',');
        // With longitud 10, decimales 2 and "1234,5" this gives "0000001234" and "50". Decimals
        // are cut, not rounded, so "1,239" gives "23".
        QString entera = QString(Ceros(longitud) + v.left(coma)).right(longitud);
        QString decimal = QString(v.mid(coma + 1) + Ceros(decimales)).left(decimales);
        if (!entera.isEmpty()) {
            if (negativo)
                entera[0] = tipo == u"C" ? u'-' : u'N';
            else if (tipo == u"Y" || (tipo == u"C" && (longitud == 13 || longitud == 4)))
                entera[0] = u' ';
        }
        return entera + decimal;
    }

    if (tipo == u"%") {
        if (!numero) return Blancos(5);
        return FormatearNumero(*numero, u"00.00").right(5);
    }

    if (tipo == u"P") {
        if (!numero) return QStringLiteral("00000");
        const QString f = FormatearNumero(*numero, u"00.00");
        const qsizetype coma = f.indexOf(u',');
        const QString entera = f.left(coma);
        const QString decimal = f.mid(coma + 1);
        // With f as "12,50", longitud 3 gives "250", 5 gives "01250" and any other length "1250".
        if (longitud == 3) return entera.right(1) + decimal;
        if (longitud == 5) return u'0' + entera + decimal;
        return entera + decimal;
    }

    if (tipo == u"P1") {
        // Unlike the other numeric types, an unreadable value gives zeros here, not blanks.
        if (!numero) return Ceros(longitud + decimales);
        const QString patron = Ceros(longitud) + u'.' + Ceros(decimales);
        const QString f = FormatearNumero(*numero, patron);
        return f.left(longitud) + f.right(decimales);
    }

    if (tipo == u"T") {
        const QString r = CifrasTelefono(v);
        if (!LeerNumeroTelematico(r)) return QStringLiteral("0");
        return r;
    }

    // Any other type returns the lowered, trimmed text with no padding.
    return v;
}
