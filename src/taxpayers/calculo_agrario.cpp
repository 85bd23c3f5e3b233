/*
 * Computes the agricultural quota of each quarter from the card's field texts: 2 % of the income,
 * less a 7 % reduction and, for a young farmer, a 25 % reduction of that 2 %, less the
 * withholdings. CalAgrarias rewrites one quarter's derived fields, and CifrasAgrarias runs it for
 * all four quarters on a copy. CalcularRegularizacionAgraria gives the year-end regularisation
 * from the year's figures.
 */
#include "taxpayers/calculo_agrario.h"

#include "platform/error_sistema.h"
#include "platform/text/cantidad_exacta.h"
#include "platform/text/formato.h"

namespace {

constexpr long kErrorTipoAgrario = 13;

Importe PorcentajeAgrario(Importe base, int64_t centesimas) {
    // Exact arithmetic, rounded once to the cent: 2 % of 1.234,56 is 24,6912, kept as 24,69.
    return (CantidadExacta(base) * CantidadExacta(centesimas) / CantidadExacta(100)).alCentimo();
}

Importe LeerAgrario(const QStringList& campos, int n) {
    const QString t = campos.value(n).trimmed();
    if (t.isEmpty())
        return {};
    const std::optional<Importe> v = LeerImporte(t);
    if (!v)
        throw ErrorSistema(kErrorTipoAgrario, QStringLiteral("No coinciden los tipos"));
    return *v;
}

} // namespace

CuotaAgraria CalcularCuotaAgraria(Importe ingresos, Importe retenciones, bool jovenAgricultor) {
    CuotaAgraria c;
    c.tipo2 = PorcentajeAgrario(ingresos, 2);
    c.reduccion = PorcentajeAgrario(c.tipo2, 7);
    // The young-farmer reduction applies only when field 6 reads exactly "Sí" once trimmed.
    c.reduccionJoven = jovenAgricultor ? PorcentajeAgrario(c.tipo2, 25) : Importe();
    c.cuota = c.tipo2 - c.reduccion - c.reduccionJoven - retenciones;
    return c;
}

void CalAgrarias(QStringList& campos, int campo) {
    while (campos.size() < kCamposAgrarias)
        campos.append(QString());
    // A withholding stands for the quarter of its income.
    const int f = campo >= kAgrRetencion1 ? campo - (kAgrRetencion1 - kAgrIngresos1) : campo;
    // Example: withholding field 25 maps to 25 − 16 = 9, the third quarter's income (t = 2). A
    // field outside 7 to 10 after mapping is left alone.
    if (f < kAgrIngresos1 || f > kAgrIngresos1 + 3)
        return;
    const int t = f - kAgrIngresos1;
    const CuotaAgraria c =
        CalcularCuotaAgraria(LeerAgrario(campos, f), LeerAgrario(campos, kAgrRetencion1 + t),
                             campos.value(kAgrIndiceJovenes).trimmed() == u"Sí");
    campos[kAgrTipo2_1 + t] = ImporteConMiles(c.tipo2);
    campos[kAgrReduccion1 + t] = ImporteConMiles(c.reduccion);
    campos[kAgrReduccionJoven1 + t] = ImporteConMiles(c.reduccionJoven);
    // The card shows aPagar, never below 0, although cuota itself may be negative.
    campos[kAgrCuota1 + t] = ImporteConMiles(c.aPagar());
}

QStringList CifrasAgrarias(const QStringList& campos) {
    QStringList c = campos;
    for (int f = kAgrIngresos1; f < kAgrIngresos1 + 4; ++f)
        CalAgrarias(c, f);
    return c;
}

bool CampoDerivadoAgrario(int n) {
    return (n >= kAgrTipo2_1 && n < kAgrRetencion1) || (n >= kAgrCuota1 && n < kAgrCuota1 + 4);
}

RegularizacionAgraria CalcularRegularizacionAgraria(Importe ingresos, Importe soportada,
                                                    const QString& indice) {
    const QString t = indice.trimmed();
    CantidadExacta x;
    if (!t.isEmpty())
        if (const std::optional<double> v = LeerNumero(t))
            x = CantidadExacta::desdeDouble(*v).value_or(CantidadExacta());
    RegularizacionAgraria r;
    r.devengada = (CantidadExacta(ingresos) * x).alCentimo();
    r.unoPorCiento = PorcentajeAgrario(r.devengada, 1);
    // Income of 10.000,00 at index 0,12 gives 1.200,00 accrued and 12,00 as the 1 %; with 500,00
    // supported, the result is 688,00.
    r.derivada = r.devengada - (soportada + r.unoPorCiento);
    return r;
}
