/*
 * Formats numbers, money amounts and dates by pattern, and reads typed numbers and dates back. A
 * number is first taken to NumeroDecimal digits; Formatear then splits the pattern into sections
 * with Secciones, reads the chosen section into a PatronNumero with AnalizarSeccion, and
 * AplicarSeccion rounds and lays out the digits. In a pattern "." is the decimal point and "," the
 * grouping, but the text written and read uses "," for decimals and "." for thousands. Dates take
 * their codes in runs of one letter and write Spanish day and month names.
 */
#include "platform/text/formato.h"

#include "platform/text/decimal.h"

#include <QList>

namespace {

// Splits a pattern at ";" outside literals.
QList<QString> Secciones(QStringView patron) {
    // Starts with one empty section, so an empty pattern still has one. Quotes toggle literal mode
    // and stay in the section for AnalizarSeccion; an escape keeps both characters, so "\;" does
    // not split.
    QList<QString> secciones{QString()};
    bool comillas = false;
    for (qsizetype i = 0; i < patron.size(); ++i) {
        const QChar c = patron[i];
        if (c == u'"')
            comillas = !comillas;
        if (!comillas && c == u'\\' && i + 1 < patron.size()) {
            secciones.back() += c;
            secciones.back() += patron[++i];
            continue;
        }
        if (!comillas && c == u';') {
            secciones.append(QString());
            continue;
        }
        secciones.back() += c;
    }
    return secciones;
}

// One section of a number pattern: literals around one run of digit codes.
struct PatronNumero {
    QString prefijo;
    QString sufijo;
    // The number of "0" codes before the point: the fewest integer digits shown.
    int cerosEnteros = 0;
    bool miles = false;
    bool coma = false;
    // The place of the last "0" after the point, while maxDecimales counts every code there:
    // "0.0#" shows at least one decimal and rounds to two.
    int cerosDecimales = 0;
    int maxDecimales = 0;
    bool porcentaje = false;
    bool hayDigitos = false;
};

bool EsCodigoNumero(QChar c) {
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

PatronNumero AnalizarSeccion(QStringView s) {
    PatronNumero p;
    enum { Prefijo, Numero, Sufijo } fase = Prefijo;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        QString literal;
        if (c == u'\\' && i + 1 < s.size()) {
            literal = s[++i];
        } else if (c == u'"') {
            const qsizetype fin = s.indexOf(u'"', i + 1);
            literal = s.mid(i + 1, (fin < 0 ? s.size() : fin) - i - 1).toString();
            i = fin < 0 ? s.size() : fin;
        } else if (fase != Sufijo && EsCodigoNumero(c) && (c != u',' || fase == Numero)) {
            fase = Numero;
            p.hayDigitos = p.hayDigitos || c == u'0' || c == u'#';
            if (c == u'.') {
                p.coma = true;
            } else if (c == u',') {
                // A "," after the point turns grouping off.
                p.miles = !p.coma;
            } else if (p.coma) {
                ++p.maxDecimales;
                if (c == u'0')
                    p.cerosDecimales = p.maxDecimales;
            } else if (c == u'0') {
                ++p.cerosEnteros;
            }
            continue;
        } else {
            // "%" counts wherever it stands unquoted, in the prefix or the suffix.
            if (c == u'%')
                p.porcentaje = true;
            literal = c;
        }
        // Any literal after the digit codes ends the number, so later literals and codes all join
        // the suffix.
        if (fase == Numero)
            fase = Sufijo;
        (fase == Prefijo ? p.prefijo : p.sufijo) += literal;
    }
    return p;
}

QString AgruparMiles(const QString& entero) {
    QString r;
    const qsizetype n = entero.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Places a separator where a multiple of three digits remains: "1234567" becomes
        // "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            r += u'.';
        r += entero[i];
    }
    return r;
}

QString AplicarSeccion(const PatronNumero& p, NumeroDecimal n, bool conSigno) {
    // A percentage moves the point two places before rounding: 0.125 with "0.0%" gives 12,5%.
    if (p.porcentaje)
        n = n.desplazado(2);
    n = n.redondeado(p.maxDecimales);
    if (!p.hayDigitos)
        return p.prefijo + p.sufijo;
    QString entero = n.entero;
    // With no "0" before the point a zero integer part disappears: "#.00" shows 0.5 as ",50".
    if (entero == u"0" && p.cerosEnteros == 0)
        entero.clear();
    if (entero.size() < p.cerosEnteros)
        entero.prepend(QString(p.cerosEnteros - entero.size(), u'0'));
    if (p.miles)
        entero = AgruparMiles(entero);
    QString fraccion = n.fraccion;
    if (fraccion.size() < p.cerosDecimales)
        fraccion += QString(p.cerosDecimales - fraccion.size(), u'0');
    QString cuerpo = entero;
    if (p.coma)
        cuerpo += u',' + fraccion;
    // Rounding to zero clears the sign in Normalizar, so -0.001 with "0.00" shows "0,00". The
    // negative section is given the magnitude and leaves any sign to its own literals.
    const QString signo = (conSigno && n.negativo) ? QStringLiteral("-") : QString();
    return signo + p.prefijo + cuerpo + p.sufijo;
}

// The digits as they are, with a decimal comma and no grouping.
QString NumeroGeneral(const NumeroDecimal& n) {
    QString s = n.negativo ? QStringLiteral("-") : QString();
    s += n.entero;
    if (!n.fraccion.isEmpty())
        s += u',' + n.fraccion;
    return s;
}

// Named formats, in any case, become patterns; anything else is used as given.
QString PatronConNombre(QStringView patron) {
    if (patron.compare(u"Standard", Qt::CaseInsensitive) == 0)
        return QStringLiteral("#,##0.00");
    if (patron.compare(u"Fixed", Qt::CaseInsensitive) == 0)
        return QStringLiteral("0.00");
    if (patron.compare(u"Percent", Qt::CaseInsensitive) == 0)
        return QStringLiteral("0.00%");
    if (patron.compare(u"Currency", Qt::CaseInsensitive) == 0)
        return QStringLiteral("#,##0.00 \"€\"");
    return patron.toString();
}

QString Formatear(const NumeroDecimal& valor, QStringView patronDado) {
    if (patronDado.isEmpty() || patronDado.compare(u"General Number", Qt::CaseInsensitive) == 0)
        return NumeroGeneral(valor);
    const QList<QString> secciones = Secciones(PatronConNombre(patronDado));
    const PatronNumero positivo = AnalizarSeccion(secciones[0]);
    // Which section serves depends on the value as shown by the first section.
    const NumeroDecimal mostrado =
        valor.desplazado(positivo.porcentaje ? 2 : 0).redondeado(positivo.maxDecimales);
    // The zero section wins whenever the first section shows zero, even for a negative value that
    // rounds to it, and it formats a plain zero.
    if (mostrado.esCero() && secciones.size() >= 3 && !secciones[2].isEmpty())
        return AplicarSeccion(AnalizarSeccion(secciones[2]), NumeroDecimal{}, false);
    // An empty second section leaves a negative value to the first, which writes its minus sign.
    if (valor.negativo && secciones.size() >= 2 && !secciones[1].isEmpty()) {
        NumeroDecimal absoluto = valor;
        absoluto.negativo = false;
        return AplicarSeccion(AnalizarSeccion(secciones[1]), absoluto, false);
    }
    return AplicarSeccion(positivo, valor, true);
}

// Indexed from 1 by QDate's month() and dayOfWeek(), Monday being 1.
const char16_t* const kMeses[] = {u"enero", u"febrero", u"marzo",      u"abril",
                                  u"mayo",  u"junio",   u"julio",      u"agosto",
                                  u"septiembre", u"octubre", u"noviembre", u"diciembre"};
const char16_t* const kMesesCortos[] = {u"ene", u"feb", u"mar", u"abr", u"may", u"jun",
                                        u"jul", u"ago", u"sep", u"oct", u"nov", u"dic"};
const char16_t* const kDias[] = {u"lunes",   u"martes", u"miércoles", u"jueves",
                                 u"viernes", u"sábado", u"domingo"};
const char16_t* const kDiasCortos[] = {u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb", u"dom"};

QString DosCifras(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

} // namespace

QString FormatearNumero(double valor, QStringView patron) {
    return Formatear(NumeroDecimal::desdeDouble(valor), patron);
}

QString FormatearImporte(Importe importe, QStringView patron) {
    return Formatear(NumeroDecimal::desdeImporte(importe), patron);
}

QString NombreMesMinusculas(int mes) {
    return mes >= 1 && mes <= 12 ? QString::fromUtf16(kMeses[mes - 1]) : QString();
}

QString NombreDiaSemana(int diaSemana) {
    return diaSemana >= 1 && diaSemana <= 7 ? QString::fromUtf16(kDias[diaSemana - 1]) : QString();
}

QString FormatearFecha(const QDate& fecha, QStringView patron) {
    return FormatearFecha(QDateTime(fecha, QTime(0, 0), Qt::UTC), patron);
}

// Codes are read case-insensitively in runs of one letter: d to dddd give the day, its two digits,
// and the short or full weekday; m runs give the month likewise; yyy and longer the four-digit
// year, yy two digits, and a lone y the day of the year; h, n and s give hour, minute and second.
QString FormatearFecha(const QDateTime& momento, QStringView patron) {
    if (!momento.isValid())
        return QString();
    if (patron.compare(u"Short Date", Qt::CaseInsensitive) == 0)
        patron = u"dd/mm/yyyy";
    else if (patron.compare(u"Long Date", Qt::CaseInsensitive) == 0)
        patron = u"dddd, d \"de\" mmmm \"de\" yyyy";
    const QDate f = momento.date();
    const QTime t = momento.time();
    QString r;
    // Set by an hour run and cleared by a day, year or month run only, so "hh:mm" reads its mm as
    // minutes while "mmm" after an hour is still the month name.
    bool despuesDeHora = false;
    for (qsizetype i = 0; i < patron.size();) {
        const QChar c = patron[i].toLower();
        qsizetype n = 1;
        while (i + n < patron.size() && patron[i + n].toLower() == c)
            ++n;
        if (c == u'd') {
            if (n == 1)
                r += QString::number(f.day());
            else if (n == 2)
                r += DosCifras(f.day());
            else if (n == 3)
                r += QString::fromUtf16(kDiasCortos[f.dayOfWeek() - 1]);
            else
                r += NombreDiaSemana(f.dayOfWeek());
        } else if (c == u'm' && despuesDeHora && n <= 2) {
            r += n == 1 ? QString::number(t.minute()) : DosCifras(t.minute());
        } else if (c == u'm') {
            if (n == 1)
                r += QString::number(f.month());
            else if (n == 2)
                r += DosCifras(f.month());
            else if (n == 3)
                r += QString::fromUtf16(kMesesCortos[f.month() - 1]);
            else
                r += NombreMesMinusculas(f.month());
        } else if (c == u'y') {
            if (n >= 3)
                r += QStringLiteral("%1").arg(f.year(), 4, 10, QChar(u'0'));
            else if (n == 2)
                r += DosCifras(f.year() % 100);
            else
                r += QString::number(f.dayOfYear());
        } else if (c == u'h') {
            r += n == 1 ? QString::number(t.hour()) : DosCifras(t.hour());
        } else if (c == u'n') {
            r += n == 1 ? QString::number(t.minute()) : DosCifras(t.minute());
        } else if (c == u's') {
            r += n == 1 ? QString::number(t.second()) : DosCifras(t.second());
        } else if (c == u'\\' && i + 1 < patron.size()) {
            r += patron[i + 1];
            n = 2;
        } else if (c == u'"') {
            // Copies the text up to the closing quote, or to the end when none follows, and skips
            // past both quotes.
            const qsizetype fin = patron.indexOf(u'"', i + 1);
            const qsizetype hasta = fin < 0 ? patron.size() : fin;
            r += patron.mid(i + 1, hasta - i - 1);
            n = hasta + 1 - i;
        } else {
            // Any other character is copied alone, even when it repeats.
            n = 1;
            r += patron[i];
        }
        if (c == u'h')
            despuesDeHora = true;
        else if (c == u'd' || c == u'y' || c == u'm')
            despuesDeHora = false;
        i += n;
    }
    return r;
}

namespace {

// Splits typed number text into sign, integer digits and decimals; false when it is no number.
bool PartesNumero(QStringView texto, NumeroDecimal& n) {
    texto = texto.trimmed();
    qsizetype i = 0;
    if (!texto.isEmpty() && (texto[0] == u'-' || texto[0] == u'+')) {
        n.negativo = texto[0] == u'-';
        ++i;
    }
    QString entero;
    QString fraccion;
    bool coma = false;
    bool digitos = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c.unicode() >= u'0' && c.unicode() <= u'9') {
            (coma ? fraccion : entero) += c;
            digitos = true;
        } else if (c == u',' && !coma) {
            coma = true;
        } else if (c == u'.' && !coma) {
            continue; // thousands
        } else {
            return false;
        }
    }
    if (!digitos)
        return false;
    n.entero = entero.isEmpty() ? QStringLiteral("0") : entero;
    n.fraccion = fraccion;
    return true;
}

} // namespace

std::optional<double> LeerNumero(QStringView texto) {
    NumeroDecimal n;
    if (!PartesNumero(texto, n))
        return std::nullopt;
    bool ok = false;
    const double v = n.texto().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<Importe> LeerImporte(QStringView texto) {
    NumeroDecimal n;
    if (!PartesNumero(texto, n))
        return std::nullopt;
    return Importe::desdeTexto(n.texto());
}

// Day, month and optional year, in that order, split by "-", "/" or "." in any mix; day and month
// take at most two digits, the year two or four, and a missing year is anioPorDefecto.
std::optional<QDate> LeerFecha(QStringView texto, int anioPorDefecto) {
    texto = texto.trimmed();
    QList<QString> partes{QString()};
    for (const QChar c : texto) {
        if (c == u'-' || c == u'/' || c == u'.')
            partes.append(QString());
        else if (c.unicode() >= u'0' && c.unicode() <= u'9')
            partes.back() += c;
        else
            return std::nullopt;
    }
    if (partes.size() < 2 || partes.size() > 3)
        return std::nullopt;
    for (const QString& p : partes) {
        if (p.isEmpty())
            return std::nullopt;
    }
    if (partes[0].size() > 2 || partes[1].size() > 2)
        return std::nullopt;
    int anio = anioPorDefecto;
    if (partes.size() == 3) {
        const QString& a = partes[2];
        if (a.size() == 4)
            anio = a.toInt();
        else if (a.size() <= 2)
            anio = a.toInt() < 30 ? 2000 + a.toInt() : 1900 + a.toInt();
        else
            return std::nullopt;
    }
    // Impossible dates such as 31/2 make an invalid QDate and are refused below.
    const QDate fecha(anio, partes[1].toInt(), partes[0].toInt());
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}
