#include "core/rutinas_fecha.h"

#include "platform/text/formato.h"
#include "platform/text/variante.h"
#include "platform/ui/reloj.h"

#include <cmath>

namespace {

int Dias(int mes, int anio) {
    switch (mes) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return EsBisiesto(anio) ? 29 : 28;
    default:
        return 0;
    }
}

// A whole number from a number, half to even as the runtime rounded; nothing outside the range.
std::optional<int> Entero(double valor, double minimo, double maximo) {
    if (!std::isfinite(valor) || valor < minimo || valor > maximo) return std::nullopt;
    return static_cast<int>(std::nearbyint(valor));
}

int MesAbreviado(const QString& texto) {
    static const char* const kAbreviaturas[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QString inicio = texto.trimmed().left(3).toUpper();
    for (int i = 0; i < 12; ++i) {
        if (inicio == QLatin1String(kAbreviaturas[i])) return i + 1;
    }
    return 0;
}

std::optional<QDate> Fecha(const QString& texto) {
    return LeerFecha(texto.trimmed(), Hoy().year());
}

} // namespace

int DiasDelMes() {
    return DiasDelMes(Hoy());
}

int DiasDelMes(const QDate& fecha) {
    if (!fecha.isValid()) return 0;
    return Dias(fecha.month(), fecha.year());
}

int DiasDelTrimestre(int anio, int trimestre) {
    const QDate inicio(anio, 3 * (trimestre - 1) + 1, 1);
    return static_cast<int>(inicio.daysTo(inicio.addMonths(3)));
}

int DiasDelMes(double mes) {
    // Only 0 < mes < 13 is taken; rounding may still give 0 or 13 (0.4, 12.6), which have no days.
    if (!(mes > 0 && mes < 13)) return 0;
    return Dias(static_cast<int>(std::nearbyint(mes)), Hoy().year());
}

int DiasDelMes(const QString& mes) {
    if (const auto fecha = Fecha(mes)) return DiasDelMes(*fecha);
    if (const auto numero = LeerNumero(mes)) return DiasDelMes(*numero);
    return Dias(MesAbreviado(mes), Hoy().year());
}

int DiasDelMes(const QVariant& mes) {
    switch (mes.typeId()) {
    case QMetaType::QDate:
        return DiasDelMes(mes.toDate());
    case QMetaType::QDateTime:
        return DiasDelMes(mes.toDateTime().date());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return DiasDelMes(mes.toString());
    default:
        return EsVarianteNumerica(mes) ? DiasDelMes(mes.toDouble()) : 0;
    }
}

bool EsBisiesto(int anio) {
    if (anio < 0 || anio > 9999) return false;
    if (anio < 30)
        anio += 2000;
    else if (anio < 100)
        anio += 1900;
    return QDate::isLeapYear(anio);
}

bool EsBisiesto(const QDate& fecha) {
    return fecha.isValid() && QDate::isLeapYear(fecha.year());
}

bool EsBisiesto(const QString& anio) {
    if (const auto fecha = Fecha(anio)) return EsBisiesto(*fecha);
    if (const auto numero = LeerNumero(anio)) {
        if (const auto entero = Entero(*numero, -0.5, 9999.5)) return EsBisiesto(*entero);
    }
    return false;
}

bool EsBisiesto(const QVariant& anio) {
    switch (anio.typeId()) {
    case QMetaType::QDate:
        return EsBisiesto(anio.toDate());
    case QMetaType::QDateTime:
        return EsBisiesto(anio.toDateTime().date());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return EsBisiesto(anio.toString());
    default:
        if (!EsVarianteNumerica(anio)) return false;
        if (const auto entero = Entero(anio.toDouble(), -0.5, 9999.5)) return EsBisiesto(*entero);
        return false;
    }
}
