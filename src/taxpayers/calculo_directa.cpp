/*
 * Computes the Directa card's quarterly instalments over its field texts, reading blanks as 0 and
 * raising error 13 for a text that is not an amount. CalActEmp walks the four business quarters in
 * order, sharing the yearly hard-to-justify limit between them. CalActAgr computes one
 * agricultural quarter. CifrasDirecta runs both on a copy of the card.
 */
#include "taxpayers/calculo_directa.h"

#include "platform/error_sistema.h"
#include "platform/text/cantidad_exacta.h"
#include "platform/text/formato.h"

#include <algorithm>

namespace {

constexpr long kDirNoCoincidenTipos = 13;

Importe LeerCampoDirecta(const QStringList& campos, int n) {
    const QString t = campos.value(n).trimmed();
    if (t.isEmpty())
        return {};
    const std::optional<Importe> v = LeerImporte(t);
    if (!v)
        throw ErrorSistema(kDirNoCoincidenTipos, QStringLiteral("No coinciden los tipos"));
    return *v;
}

void EscribirCampoDirecta(QStringList& campos, int n, Importe v) {
    campos[n] = ImporteConMiles(v);
}

void CompletarCamposDirecta(QStringList& campos) {
    while (campos.size() < kCamposDirecta)
        campos.append(QString());
}

} // namespace

Importe TopeGastosDificilJustificacion() {
    return Importe::desdeEntero(2000);
}

Importe TantoCeutaMelilla(Importe tanto) {
    // Keeps 40 % of the rate: 0,20 becomes 0,08.
    return (CantidadExacta(tanto) * CantidadExacta(40) / CantidadExacta(100)).alCentimo();
}

Importe CoeficienteGastosAplicable(const QString& regimen, Importe coeficienteGastos) {
    return EstimacionNormal(regimen) ? Importe() : coeficienteGastos;
}

Importe GastoDificilJustificacion(Importe neto, Importe coeficiente, Importe& resto) {
    // Example: a net of 10.000,00 at coefficient 5 gives 500,00. With only 300,00 left of the
    // limit, 300,00 is given and resto drops to 0, so later quarters get nothing.
    if (neto <= Importe() || coeficiente <= Importe() || resto <= Importe()) return Importe();
    const Importe parte = std::min(
        (CantidadExacta(neto) * CantidadExacta(coeficiente) / CantidadExacta(100)).alCentimo(),
        resto);
    resto -= parte;
    return parte;
}

Importe TipoPagoFraccionado(const QString& codigoPostal) {
    // Rates are fractions of one (0,20 is 20 %), which CalActEmp applies by plain multiplication.
    if (codigoPostal.size() > 1 &&
        (codigoPostal.startsWith(u"51") || codigoPostal.startsWith(u"52")))
        return TantoCeutaMelilla(Importe::desdeCentimos(20));
    return Importe::desdeCentimos(20);
}

void CalActEmp(QStringList& campos) {
    CompletarCamposDirecta(campos);
    const Importe tope = TopeGastosDificilJustificacion();
    const Importe coeficiente = LeerCampoDirecta(campos, kDirCoeficiente);
    const Importe tipo = TipoPagoFraccionado(campos[kDirCodigoPostal]);
    Importe resto = tope; // what the earlier quarters of this run left of the yearly limit
    for (int k = 0; k < 4; ++k) {
        // The difference is rounded before the allowance is taken from it.
        const Importe n = RedondearImporte(LeerCampoDirecta(campos, kDirIngreso1 + k) -
                                           LeerCampoDirecta(campos, kDirGastos1 + k));
        // A quarter without a positive difference has nothing to allocate, and a quarter never
        // takes back what an earlier one was given.
        const Importe j = GastoDificilJustificacion(n, coeficiente, resto);
        const Importe neto = n - j;
        EscribirCampoDirecta(campos, kDirDificil1 + k, j);
        EscribirCampoDirecta(campos, kDirDiferencia1 + k, neto);
        const Importe importe =
            std::max(Importe(), (CantidadExacta(neto) * CantidadExacta(tipo)).alCentimo());
        EscribirCampoDirecta(campos, kDirImporte1 + k, importe);
        const Importe cuota = std::max(
            Importe(), RedondearImporte(importe - LeerCampoDirecta(campos, kDirRetencion1 + k)));
        EscribirCampoDirecta(campos, kDirCuota1 + k, cuota);
    }
}

void CalActAgr(QStringList& campos, int campo) {
    CompletarCamposDirecta(campos);
    if (campo >= kDirAgrRetencion1 && campo < kDirAgrRetencion1 + 4)
        campo -= kDirAgrRetencion1 - kDirAgrIngreso1;
    if (campo < kDirAgrIngreso1 || campo >= kDirAgrIngreso1 + 4)
        return;
    const int k = campo - kDirAgrIngreso1;
    // Money to the ten-thousandth: the field shows it to the cent.
    const Importe importe =
        LeerCampoDirecta(campos, kDirAgrIngreso1 + k) * Importe::desdeCentimos(2);
    EscribirCampoDirecta(campos, kDirAgrImporte1 + k, importe);
    const Importe cuota =
        std::max(Importe(), importe - LeerCampoDirecta(campos, kDirAgrRetencion1 + k));
    EscribirCampoDirecta(campos, kDirAgrCuota1 + k, cuota);
}

QStringList CifrasDirecta(const QStringList& campos) {
    QStringList c = campos;
    CompletarCamposDirecta(c);
    CalActEmp(c);
    for (int k = 0; k < 4; ++k)
        CalActAgr(c, kDirAgrIngreso1 + k);
    return c;
}

bool CampoDerivadoDirecta(int n) {
    // Derived fields: 17 to 28 (allowance, net and instalment before withholdings), 33 to 36, 41
    // to 44 and 49 to 52.
    const auto en = [n](int primero, int cuantos) { return n >= primero && n < primero + cuantos; };
    return en(kDirDificil1, 12) || en(kDirCuota1, 4) || en(kDirAgrImporte1, 4) ||
           en(kDirAgrCuota1, 4);
}
