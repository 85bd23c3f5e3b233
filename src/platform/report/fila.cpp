#include "platform/report/fila.h"

#include "platform/db/errores_jet.h"
#include "platform/text/formato.h"
#include "platform/text/variante.h"

#include <QDate>
#include <QDateTime>

namespace Informes {

namespace {

// The runtime's type mismatch.
constexpr long kErrorTipos = 13;

} // namespace

Columnas::Columnas(const QStringList& nombres) : nombres_(nombres) {
    for (int i = 0; i < nombres_.size(); ++i)
        indices_.insert(nombres_.at(i).toCaseFolded(), i);
}

int Columnas::indice(const QString& nombre) const {
    return indices_.value(nombre.toCaseFolded(), -1);
}

QVariant Fila::valor(const QString& campo) const {
    if (!columnas_) return QVariant();
    const int i = columnas_->indice(campo);
    if (i < 0) throw ErrorJet(ErroresJet::ElementoNoEncontrado, campo);
    return valores_ ? valores_->value(i) : QVariant();
}

Importe Fila::importe(const QString& campo) const {
    return ImporteDeValor(valor(campo));
}

Importe ImporteDeValor(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return Importe();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return Importe::desdeEntero(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        if (const std::optional<Importe> i = Importe::desdeDouble(valor.toDouble())) return *i;
        Importe::desbordamiento();
    case QMetaType::QString:
        if (const std::optional<Importe> i = LeerImporte(valor.toString())) return *i;
        break;
    default:
        if (valor.typeId() == qMetaTypeId<Importe>()) return valor.value<Importe>();
        break;
    }
    throw ErrorSistema(kErrorTipos, QStringLiteral("No coinciden los tipos"));
}

bool EsValorNumerico(const QVariant& valor) {
    return EsVarianteNumerica(valor) || valor.typeId() == qMetaTypeId<Importe>();
}

QString TextoDeValor(const QVariant& valor, const QString& formato) {
    if (!valor.isValid() || valor.isNull()) return QString();
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return FormatearFecha(valor.toDate(), formato.isEmpty() ? QStringView(u"dd-mm-yyyy")
                                                                : QStringView(formato));
    case QMetaType::QDateTime:
        return FormatearFecha(valor.toDateTime(), formato.isEmpty() ? QStringView(u"dd-mm-yyyy")
                                                                    : QStringView(formato));
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    case QMetaType::QString:
        return valor.toString();
    default:
        break;
    }
    if (valor.typeId() == qMetaTypeId<Importe>())
        return FormatearImporte(valor.value<Importe>(), formato.isEmpty() ? QStringView(u"#,##0.00")
                                                                          : QStringView(formato));
    if (EsValorNumerico(valor)) {
        if (formato.isEmpty() && valor.typeId() != QMetaType::Double &&
            valor.typeId() != QMetaType::Float)
            return valor.toString();
        return FormatearNumero(valor.toDouble(), formato);
    }
    return valor.toString();
}

} // namespace Informes
