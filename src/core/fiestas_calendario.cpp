#include "core/fiestas_calendario.h"

#include "core/globales.h"
#include "platform/error_sistema.h"
#include "platform/text/formato.h"

#include <QDate>

FiestasCalendario::FiestasCalendario(const QString& lista) {
    cargar(lista);
}

void FiestasCalendario::cargar(const QString& lista) {
    marcas_ = {};
    if (lista.isEmpty()) {
        for (QDate d(kAnyoFiscal, 1, 1); d.year() == kAnyoFiscal; d = d.addDays(1)) {
            if (d.dayOfWeek() == Qt::Sunday) marcar(d.day(), d.month(), true);
        }
        return;
    }
    QStringList elementos = lista.split(u',');
    elementos.removeLast(); // what follows the last comma is no item
    for (const QString& elemento : elementos) {
        const QString e = elemento.trimmed();
        bool diaOk = false;
        bool mesOk = false;
        const int dia = e.left(2).toInt(&diaOk);
        const int mes = e.right(2).toInt(&mesOk);
        if (diaOk && mesOk) marcar(dia, mes, true);
    }
}

QString FiestasCalendario::texto() const {
    QString lista;
    for (int mes = 1; mes <= 12; ++mes) {
        for (int dia = 1; dia <= DiasMesCalendario(mes); ++dia) {
            if (marcado(dia, mes))
                lista += QStringLiteral("%1%2,")
                             .arg(dia, 2, 10, QChar(u'0'))
                             .arg(mes, 2, 10, QChar(u'0'));
        }
    }
    // A list the user emptied is kept as such: an empty text is one never kept, which the
    // calendar opens with every Sunday marked.
    return lista.isEmpty() ? QStringLiteral(",") : lista;
}

bool FiestasCalendario::marcado(int dia, int mes) const {
    if (dia < 0 || dia > 31 || mes < 0 || mes > 12) return false;
    return marcas_[dia][mes];
}

void FiestasCalendario::marcar(int dia, int mes, bool marca) {
    if (dia < 0 || dia > 31 || mes < 0 || mes > 12) return;
    marcas_[dia][mes] = marca;
}

QString NombreMes(int mes) {
    if (mes < 1 || mes > 12) return QString();
    return NombreMesMinusculas(mes).toUpper();
}

int DiasMesCalendario(int mes) {
    return QDate(kAnyoFiscal, mes, 1).daysInMonth();
}

CasillaDia PosicionDia(int mes, int dia) {
    const int primero = QDate(kAnyoFiscal, mes, 1).dayOfWeek() - 1; // Monday 0
    const int casilla = primero + dia - 1;
    return {casilla % 7, casilla / 7};
}

std::array<Importe, 7> LeerPorcentajes(const QStringList& textos) {
    std::array<Importe, 7> porcentajes{};
    for (int i = 0; i < 7 && i < textos.size(); ++i)
        porcentajes[i] = RedondearImporte(LeerImporte(textos[i]).value_or(Importe()));
    return porcentajes;
}

FalloPorcentajes ValidarPorcentajes(const std::array<Importe, 7>& porcentajes) {
    Importe suma;
    bool negativo = false;
    try {
        for (const Importe p : porcentajes) {
            suma += p;
            negativo = negativo || p < Importe();
        }
    } catch (const ErrorSistema&) {
        return FalloPorcentajes::NoCien; // too large to add up: far from 100
    }
    if (suma.esCero()) return FalloPorcentajes::Cero;
    // A negative share would spread a negative income over its day.
    if (negativo) return FalloPorcentajes::Negativo;
    if (suma != Importe::desdeEntero(100)) return FalloPorcentajes::NoCien;
    return FalloPorcentajes::Ninguno;
}

QString MensajePorcentajes(FalloPorcentajes fallo) {
    switch (fallo) {
    case FalloPorcentajes::Cero:
        return QStringLiteral("La suma de porcentajes no puede ser cero.");
    case FalloPorcentajes::Negativo:
        return QStringLiteral("Los porcentajes no pueden ser negativos.");
    case FalloPorcentajes::NoCien:
        return QStringLiteral("La suma de porcentajes ha de ser el 100%");
    case FalloPorcentajes::Ninguno:
        break;
    }
    return QString();
}
