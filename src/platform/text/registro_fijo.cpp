#include "platform/text/registro_fijo.h"

#include "platform/text/listas_diseno.h"
#include "platform/text/texto_telematico.h"

#include <algorithm>
#include <cstdint>

void RegistroFijo::texto(int posicion, int longitud, const QString& valor) {
    poner(posicion, longitud, TextoTelematico(valor, longitud));
}

void RegistroFijo::ceros(int posicion, int longitud, const QString& valor) {
    const QString t = TextoTelematico(valor.trimmed(), longitud).trimmed();
    poner(posicion, longitud, t.rightJustified(longitud, u'0', true).right(longitud));
}

namespace {

QString NifSinBlancos(const QString& nif) {
    return TextoTelematico(nif.trimmed(), static_cast<int>(nif.trimmed().size())).remove(u' ');
}

} // namespace

bool NifLargo(const QString& nif) {
    return NifSinBlancos(nif).size() > 9;
}

QString NifRegistro(const QString& nif) {
    const QString t = NifSinBlancos(nif);
    if (t.size() > 9) return QString(9, u' ');
    return t.rightJustified(9, u'0');
}

namespace {

bool SoloCifras(const QString& t) {
    return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A typed number without the signs that group or separate its digits.
QString SinSeparadores(const QString& texto, QStringView separadores) {
    QString r;
    for (const QChar c : texto)
        if (!separadores.contains(c)) r.append(c);
    return r;
}

} // namespace

std::optional<QString> CifrasRegistro(const QString& texto, int longitud) {
    const QString cifras = SinSeparadores(texto, u" .");
    if (cifras.size() > longitud || !SoloCifras(cifras)) return std::nullopt;
    return cifras.rightJustified(longitud, u'0');
}

QStringList ErroresDeclarante(const QString& telefono, const QString& declaracionAnterior) {
    QStringList errores;
    if (const TelefonoFichero t = FormatoTelefonoFichero(telefono); !t.fallo.isEmpty())
        errores << QStringLiteral("El teléfono del declarante, «%1», %2.").arg(telefono.trimmed(), t.fallo);
    if (!CifrasRegistro(declaracionAnterior, 13))
        errores << QStringLiteral("El número de la declaración anterior, «%1», no es un número: "
                                  "el campo admite sólo cifras, 13 como máximo.")
                       .arg(declaracionAnterior.trimmed());
    return errores;
}

bool ProvinciaRegistro(const QString& provincia) {
    const QString t = provincia.trimmed();
    if (t.isEmpty() || t.size() > 2 || !SoloCifras(t)) return false;
    // The designs' table, kept with the 347's lists.
    return ListaDiseno(QStringLiteral("347"), QStringLiteral("provincias")).contains(t.rightJustified(2, u'0'));
}

bool CodigoPaisComunitario(const QString& codigo) {
    // The member states as the 349's design lists them, kept with its lists.
    return ListaDiseno(QStringLiteral("349"), QStringLiteral("paises")).contains(codigo.trimmed().toUpper());
}

FalloCodigoPostal ComprobarCodigoPostal(const QString& codigoPostal) {
    const QString t = codigoPostal.trimmed();
    if (t.size() != 5 || !SoloCifras(t)) return FalloCodigoPostal::Cifras;
    return ProvinciaRegistro(t.left(2)) ? FalloCodigoPostal::Ninguno : FalloCodigoPostal::Provincia;
}

QString MotivoCodigoPostal(FalloCodigoPostal fallo) {
    switch (fallo) {
    case FalloCodigoPostal::Ninguno:
        break;
    case FalloCodigoPostal::Cifras:
        return QStringLiteral("no tiene cinco cifras");
    case FalloCodigoPostal::Provincia:
        return QStringLiteral("tiene cinco cifras, pero las dos primeras no son las de una "
                              "provincia (01 a 52)");
    }
    return QString();
}

QString CifrasTelefono(const QString& telefono) {
    return SinSeparadores(telefono, u"- .*()/");
}

TelefonoFichero FormatoTelefonoFichero(const QString& telefono, int longitud) {
    TelefonoFichero r;
    const QString cifras = CifrasTelefono(telefono);
    if (!SoloCifras(cifras))
        r.fallo = QStringLiteral("tiene caracteres que no son cifras");
    else if (cifras.size() > longitud)
        r.fallo = QStringLiteral("tiene más de %1 cifras").arg(longitud);
    // Zero-filled, a short one would be another number.
    else if (!cifras.isEmpty() && cifras.size() < longitud)
        r.fallo = QStringLiteral("tiene menos de %1 cifras").arg(longitud);
    else
        r.texto = cifras.rightJustified(longitud, u'0');
    return r;
}

ImporteFichero FormatoImporteFichero(Importe valor, bool conSigno, int longitud, int decimales) {
    ImporteFichero r;
    const int64_t v = valor.diezmilesimas();
    uint64_t magnitud = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    // Ten-thousandths to the field's decimals, rounded once, halves away from zero.
    if (decimales < 4) {
        uint64_t divisor = 1;
        for (int i = decimales; i < 4; ++i) divisor *= 10;
        magnitud = magnitud / divisor + (magnitud % divisor * 2 >= divisor ? 1 : 0);
    } else {
        for (int i = 4; i < decimales; ++i) magnitud *= 10;
    }
    const bool negativo = v < 0 && magnitud != 0;
    const int cifras = conSigno ? longitud - 1 : longitud;
    const QString digitos = QString::number(magnitud);
    if (digitos.size() > cifras) {
        r.fallo = ImporteFichero::Fallo::Ancho;
        return r;
    }
    if (negativo && !conSigno) {
        r.fallo = ImporteFichero::Fallo::Negativo;
        return r;
    }
    r.texto = digitos.rightJustified(cifras, u'0');
    if (conSigno) r.texto.prepend(negativo ? u'N' : u' ');
    return r;
}
