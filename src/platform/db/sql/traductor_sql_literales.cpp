#include "platform/db/sql/traductor_sql_compilador.h"
#include "platform/text/formato.h"

#include <QDate>
#include <QRegularExpression>
#include <sqlite3.h>

namespace SqlJet::detalle {

using namespace Qt::StringLiterals;

QString Identificador(const QString& nombre) {
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QByteArray utf8 = nombre.toUtf8();
    if (simple.match(nombre).hasMatch() && !sqlite3_keyword_check(utf8.constData(), utf8.size()))
        return nombre;
    QString q = nombre;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString Cadena(const QString& texto) {
    QString q = texto;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

namespace {

// Two-digit years as the engine reads them: 00-29 this century, 30-99 the last.
int AnioCompleto(int anio, int cifras) {
    if (cifras > 2) return anio;
    return anio < 30 ? 2000 + anio : 1900 + anio;
}

std::optional<QTime> LeerHora(QString texto) {
    texto = texto.trimmed().toUpper();
    bool pm = false;
    bool am = false;
    if (texto.endsWith(u"PM")) {
        pm = true;
        texto.chop(2);
    } else if (texto.endsWith(u"AM")) {
        am = true;
        texto.chop(2);
    }
    const QStringList partes = texto.trimmed().split(u':');
    if (partes.size() < 2 || partes.size() > 3) return std::nullopt;
    int valores[3] = {0, 0, 0};
    for (int i = 0; i < partes.size(); ++i) {
        bool ok = false;
        valores[i] = partes[i].trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    if ((am || pm) && (valores[0] < 1 || valores[0] > 12)) return std::nullopt;
    if (pm && valores[0] < 12) valores[0] += 12;
    if (am && valores[0] == 12) valores[0] = 0;
    const QTime hora(valores[0], valores[1], valores[2]);
    if (!hora.isValid()) return std::nullopt;
    return hora;
}

QString Iso(const QDate& fecha, const std::optional<QTime>& hora) {
    QString texto = fecha.toString(QStringLiteral("yyyy-MM-dd"));
    if (hora && *hora != QTime(0, 0)) texto += u' ' + hora->toString(QStringLiteral("HH:mm:ss"));
    return texto;
}

// Splits "fecha hora" at the first blank; the time is optional.
bool SepararFechaHora(const QString& texto, QString& fecha, std::optional<QTime>& hora) {
    const QString t = texto.simplified();
    const qsizetype blanco = t.indexOf(u' ');
    fecha = blanco < 0 ? t : t.left(blanco);
    if (blanco >= 0) {
        hora = LeerHora(t.mid(blanco + 1));
        if (!hora) return false;
    }
    return true;
}

} // namespace

std::optional<QString> FechaIsoDeLiteral(const QString& texto) {
    QString fecha;
    std::optional<QTime> hora;
    if (!texto.contains(u'/') && !texto.contains(u'-')) {
        // A time alone is a time of the engine's day zero.
        hora = LeerHora(texto);
        if (!hora) return std::nullopt;
        return u"1899-12-30 "_s + hora->toString(QStringLiteral("HH:mm:ss"));
    }
    if (!SepararFechaHora(texto, fecha, hora)) return std::nullopt;
    const QStringList partes = fecha.split(QRegularExpression(QStringLiteral("[/-]")));
    if (partes.size() != 3) return std::nullopt;
    int n[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        n[i] = partes[i].toInt(&ok);
        if (!ok || partes[i].isEmpty()) return std::nullopt;
    }
    QDate d;
    if (partes[0].size() == 4) {
        d = QDate(n[0], n[1], n[2]); // year first
    } else {
        int mes = n[0];
        int dia = n[1];
        // Month first, unless the first number cannot be a month.
        if (mes > 12 && dia <= 12) std::swap(mes, dia);
        d = QDate(AnioCompleto(n[2], int(partes[2].size())), mes, dia);
    }
    if (!d.isValid()) return std::nullopt;
    return Iso(d, hora);
}

std::optional<QString> FechaIsoDeTexto(const QString& texto) {
    QString fecha;
    std::optional<QTime> hora;
    if (!SepararFechaHora(texto, fecha, hora) || fecha.isEmpty()) return std::nullopt;
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const auto m = iso.match(fecha);
    QDate d;
    if (m.hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if (const auto leida = LeerFecha(fecha, QDate::currentDate().year()))
        d = *leida;
    if (!d.isValid()) return std::nullopt;
    return Iso(d, hora);
}

} // namespace SqlJet::detalle
