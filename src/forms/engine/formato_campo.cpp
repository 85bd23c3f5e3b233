#include "forms/engine/formato_campo.h"

#include "forms/engine/campo_impreso.h"
#include "forms/engine/valores_impreso.h"
#include "platform/text/formato.h"
#include "platform/ui/reloj.h"

#include <algorithm>
#include <cmath>

namespace {

// A date typed or stored day first; failing that, month first, as a form saved when its date
// boxes showed month first may hold ("12-31-2016").
std::optional<QDate> LeerFechaCampo(QStringView texto) {
    const int anyo = Hoy().year();
    if (const auto fecha = LeerFecha(texto, anyo)) return fecha;
    QList<QString> partes{QString()};
    for (const QChar c : texto) {
        if (c == u'-' || c == u'/' || c == u'.')
            partes.append(QString());
        else
            partes.back() += c;
    }
    if (partes.size() < 2) return std::nullopt;
    std::swap(partes[0], partes[1]);
    return LeerFecha(partes.join(u'-'), anyo);
}

} // namespace

QString FormatoCampo(const CampoImpreso& campo) {
    QString texto;
    switch (campo.TipoCampo.unicode()) {
    case u'N':
    case u'P':
        texto = FormatearNumero(campo.ValorNume, u"#,##0.00");
        if (const auto leido = LeerNumero(texto); leido && *leido == 0) texto.clear();
        break;
    case u'D':
        texto = FormatearNumero(campo.ValorNume, u"0.00");
        break;
    case u'X':
        texto = FormatearNumero(campo.ValorNume, u"0.00000");
        break;
    case u'n':
        texto = FormatearNumero(campo.ValorNume, u"#");
        break;
    case u'A':
        texto = campo.ValorAlfa;
        break;
    case u'F':
        if (const auto fecha = LeerFechaCampo(Recortar(campo.ValorAlfa)))
            // Shown as it is read back: Enter stores the shown text, so leaving the box without
            // typing keeps the date.
            texto = FormatearFecha(*fecha, u"dd-mm-yyyy");
        else
            texto = campo.ValorAlfa;
        break;
    default:
        break;
    }
    return Recortar(texto).toString();
}

bool CampoSinValor(const CampoImpreso& campo) {
    const double v = std::fabs(campo.ValorNume);
    switch (campo.TipoCampo.unicode()) {
    case u'N':
    case u'P':
        // Shown with two decimals: nothing below half a cent.
        if (v < 0.004) return true;
        if (v >= 0.006) return false;
        break;
    case u'n':
        if (v < 0.4) return true;
        if (v >= 0.6) return false;
        break;
    case u'D':
    case u'X':
        return false;
    case u'A':
    case u'F':
        return EstaEnBlanco(campo.ValorAlfa);
    default:
        return true;
    }
    return FormatoCampo(campo).isEmpty();
}

QString FormatoDeCapa(const CampoImpreso& campo) {
    auto ancho = [&](int resto) {
        const int n = std::clamp(campo.NumCar - resto, 1, 99);
        return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
    };
    switch (campo.TipoCampo.unicode()) {
    case u'N':
        return u'D' + ancho(3) + QStringLiteral("02");
    case u'P':
        return u'P' + ancho(3) + QStringLiteral("02");
    case u'D':
        return u'U' + ancho(3) + QStringLiteral("02");
    case u'X':
        return u'U' + ancho(6) + QStringLiteral("05");
    case u'n':
        return u'n' + ancho(0);
    case u'A':
        return u'A' + ancho(0);
    case u'F':
        return u'F' + ancho(0);
    default:
        return QString();
    }
}
