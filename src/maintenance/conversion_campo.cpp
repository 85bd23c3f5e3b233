#include "maintenance/conversion_campo.h"

#include "core/campos_entrada.h"
#include "core/capa_campo.h"
#include "core/globales.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "maintenance/formato_campo.h"
#include "maintenance/lista_valores.h"
#include "platform/db/errores_jet.h"
#include "platform/db/recordset.h"
#include "platform/error_sistema.h"
#include "platform/text/formato.h"

#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <algorithm>

namespace {

// The runtime's conversion errors, and the database's for a text that is no date.
constexpr long kTiposNoCoinciden = 13;
constexpr long kDesbordamiento = 6;
constexpr long kConversionFecha = ErroresJet::ConversionTipo;

ErrorSistema ErrorTipos() {
    return ErrorSistema(kTiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
}

bool EsNulo(const QVariant& valor) {
    return !valor.isValid() || valor.isNull();
}

bool EnBlanco(const QVariant& valor) {
    return EsNulo(valor) ||
           (valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty());
}

bool SoloDigitos(QStringView texto) {
    return !texto.isEmpty() &&
           std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A value in a number pattern; a text is read in the Spanish form. Nothing when it is no number.
std::optional<QString> FormatearValor(const QVariant& valor, QStringView patron) {
    if (valor.metaType() == QMetaType::fromType<Importe>())
        return FormatearImporte(valor.value<Importe>(), patron);
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatearNumero(valor.toDouble(), patron);
    case QMetaType::Bool:
        return FormatearNumero(valor.toBool() ? -1 : 0, patron);
    case QMetaType::QString: {
        // Exact as money; a double only for more decimals than money keeps.
        const QString texto = valor.toString().trimmed();
        const qsizetype coma = texto.indexOf(u',');
        if (coma < 0 || texto.size() - coma - 1 <= 4) {
            if (const auto importe = LeerImporte(texto))
                return FormatearImporte(*importe, patron);
        }
        if (const auto numero = LeerNumero(texto))
            return FormatearNumero(*numero, patron);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// "#,##0." or "0." followed by the field's zeros.
QString PatronDecimal(const QString& tag, bool miles) {
    return (miles ? u"#,##0." : u"0.") + CerosSegunTag(tag);
}

QString FormatearTexto(const QString& texto, const QString& patron) {
    return FormatearValor(texto, patron).value_or(texto);
}

} // namespace

QString ValorComoTexto(const QVariant& valor) {
    if (EsNulo(valor))
        return QString();
    if (valor.metaType() == QMetaType::fromType<Importe>())
        return FormatearImporte(valor.value<Importe>(), u"General Number");
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatearNumero(valor.toDouble(), u"General Number");
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::QDate:
        return FormatearFecha(valor.toDate(), u"dd/mm/yyyy");
    case QMetaType::QDateTime: {
        const QDateTime fecha = valor.toDateTime();
        return FormatearFecha(fecha, fecha.time() == QTime(0, 0) ? u"dd/mm/yyyy"
                                                                  : u"dd/mm/yyyy hh:nn:ss");
    }
    default:
        return valor.toString();
    }
}

std::optional<QString> TextoDeColumna(const QString& tag, const QVariant& valor) {
    const QChar letra = tag.isEmpty() ? QChar() : tag.front();
    switch (letra.unicode()) {
    case u'A':
    case u'M':
        // As the field will store it: the blanks of a stored text would silently take the room
        // of characters typed up to the field's maximum length.
        return ValorComoTexto(valor).trimmed();
    case u'F':
        if (EnBlanco(valor))
            return QString();
        if (valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime)
            return TextoFecha(valor.toDate());
        if (valor.typeId() == QMetaType::QString) {
            if (const auto fecha = LeerFecha(valor.toString(), kAnyoFiscal))
                return TextoFecha(*fecha);
        }
        return ValorComoTexto(valor);
    case u'N':
    case u'D':
    case u'S':
    case u'B': {
        if (EnBlanco(valor))
            return QStringLiteral("0");
        const QString patron =
            letra == u'N' ? QStringLiteral("#,##0") : PatronDecimal(tag, true);
        if (auto texto = FormatearValor(valor, patron))
            return texto;
        throw ErrorTipos();
    }
    case u'n':
        return FormatearNumero(ValorInicial(QString(u'0' + ValorComoTexto(valor))), u"General Number");
    case u'L':
        return TextoDeLista(ParteListaDe(tag), valor);
    default:
        return std::nullopt;
    }
}

std::optional<QVariant> ValorDeCampo(const QString& tag, const QString& texto) {
    const CodigoFormato formato = CodigoFormato::Leer(tag);
    const QString limpio = texto.trimmed();
    switch (formato.letra.toUpper().unicode()) {
    case u'N':
    case u'D':
    case u'S': {
        // Read as the box reads it, so that what is stored is what it shows.
        const std::optional<QString> numero = NumeroDeCampo(tag, limpio);
        if (numero && numero->isEmpty())
            return QVariant::fromValue(Importe());
        if (!numero)
            throw ErrorTipos();
        if (const auto importe = LeerImporte(*numero))
            return QVariant::fromValue(*importe);
        throw ErrorSistema(kDesbordamiento, QStringLiteral("Desbordamiento"));
    }
    case u'B': {
        const std::optional<QString> numero = NumeroDeCampo(tag, limpio);
        if (numero && numero->isEmpty())
            return QVariant(0.0);
        if (const auto valor = numero ? LeerNumero(*numero) : std::nullopt)
            return QVariant(*valor);
        throw ErrorTipos();
    }
    case u'A':
    case u'C':
    case u'M':
        return QVariant(limpio);
    case u'F': {
        if (limpio.isEmpty())
            return QVariant();
        // Still as typed when the record is saved from inside the field.
        if (const auto fecha = LeerFecha(CompletarFecha(limpio), kAnyoFiscal))
            return QVariant(*fecha);
        // The database's own error, in its one wording.
        throw ErrorJet(kConversionFecha);
    }
    case u'L': {
        const QString codigo = CodigoDeLista(ParteListaDe(tag), texto);
        if (formato.tipoCodigo == u'A')
            return QVariant(codigo);
        if (formato.tipoCodigo != u'N')
            return std::nullopt;
        const QString numero = u'0' + codigo.trimmed();
        if (!SoloDigitos(numero))
            throw ErrorTipos();
        const int valor = numero.toInt();
        if (numero.size() > 6 || valor > 32767)
            throw ErrorSistema(kDesbordamiento, QStringLiteral("Desbordamiento"));
        return QVariant(valor);
    }
    default:
        return std::nullopt;
    }
}

QString TextoFormateado(const QString& tag, const QString& texto, bool saliendo) {
    // A number the field cannot hold stays as typed, to be put right: never cut.
    if (!FalloNumeroCampo(tag, texto).isEmpty())
        return texto;
    const QChar letra = tag.isEmpty() ? QChar() : tag.front();
    switch (letra.unicode()) {
    case u'F':
        return CompletarFecha(texto);
    case u'N':
        if (texto.trimmed().isEmpty())
            return QStringLiteral("0");
        return FormatearTexto(NumeroDeCampo(tag, texto).value_or(texto),
                              saliendo ? QStringLiteral("#,##0") : QStringLiteral("0"));
    case u'D':
    case u'S':
        if (texto.trimmed().isEmpty())
            return u"0," + CerosSegunTag(tag);
        return FormatearTexto(NumeroDeCampo(tag, texto).value_or(texto), PatronDecimal(tag, saliendo));
    default:
        return texto;
    }
}

void PonerTextoEntero(QLineEdit* campo, const QString& texto) {
    if (!campo)
        return;
    if (texto.size() > campo->maxLength())
        campo->setMaxLength(int(texto.size()));
    campo->setText(texto);
}

void FicheroToCampo(QLineEdit* campo, const QVariant& valor) {
    if (!campo)
        return;
    if (const std::optional<QString> texto = TextoDeColumna(Tag(campo), valor)) {
        PonerTextoEntero(campo, *texto);
        TextoDelPrograma(campo);
    }
}

void FormatearCampo(QLineEdit* campo, bool saliendo) {
    if (!campo)
        return;
    const QString texto = TextoFormateado(Tag(campo), campo->text(), saliendo);
    if (texto != campo->text())
        PonerTextoEntero(campo, texto);
    if (!saliendo) {
        // Typing is bounded by the format again, short of cutting what the field holds.
        if (const std::optional<int> largo = LongitudMaxima(Tag(campo)); largo && *largo > 0)
            campo->setMaxLength(std::max(*largo, int(texto.size())));
    }
}

void CampoToFichero(QLineEdit* campo, Recordset& rs) {
    if (!campo)
        return;
    const QString columna = DataField(campo);
    PasoConReintento(QStringLiteral("Rutinas de Mantenimiento"), QStringLiteral("CampoToFichero"),
                     columna, ErroresJet::ColumnaQueFalta, [&] {
                         if (const std::optional<QVariant> valor =
                                 ValorDeCampo(Tag(campo), campo->text()))
                             rs.setValue(columna, *valor);
                     });
}
