/*
 * Computes the objective-estimation card's yields over its field texts. A run copies the card,
 * pads it to 73 fields, reads each field as money through ImporteModulos and writes through
 * Tarjeta. Calculo starts from the prior yield and subtracts the incentives. It then applies the
 * correction indices and the excess rule, spreads the net yield over the quarters, takes 5 % off
 * and applies the instalment rate. Any failure zeroes the figures through AnularCifras.
 */
#include "taxpayers/calculo_modulos.h"

#include "core/globales.h"
#include "core/rutinas_fecha.h"
#include "platform/error_sistema.h"
#include "platform/text/cantidad_exacta.h"
#include "platform/text/formato.h"

// The text is trimmed first, so blank or whitespace-only text is 0 and " 12 " reads as 12.
Importe ImporteModulos(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    const std::optional<Importe> v = LeerImporte(t);
    if (!v)
        throw ErrorSistema(kErrorNoCoincidenTipos, QStringLiteral("No coinciden los tipos"));
    return *v;
}

namespace {

constexpr int kSinActividad = 99;

Importe Dinero(const char* texto) {
    return *Importe::desdeTexto(QString::fromLatin1(texto));
}

Importe Leer(const QStringList& campos, int n) {
    return ImporteModulos(campos.value(n));
}

// Each write is recorded in ResultadoCalculo::escritos once, in the order of its first write,
// however often the field is written in a run.
class Tarjeta {
public:
    explicit Tarjeta(ResultadoCalculo& r) : r_(r) {}
    Importe leer(int n) const { return Leer(r_.campos, n); }
    void escribir(int n, const QString& texto) {
        r_.campos[n] = texto;
        if (!r_.escritos.contains(n))
            r_.escritos.append(n);
    }
    void escribir(int n, Importe v) { escribir(n, ImporteConMiles(v)); }

private:
    ResultadoCalculo& r_;
};

// An amount from an exact product or quotient, rounded once to the cent.
Importe Redondeado(const CantidadExacta& v) { return v.alCentimo(); }

} // namespace

// Walks the brackets from the top. The count above each bracket's floor is charged at that
// bracket's rate, and the count drops to the floor. The last person, or a fraction under 1.001, is
// charged at 0.10. Example: 4 gives 1 × 0.20 + 2 × 0.15 + 1 × 0.10 = 0.60, and 0.5 gives 0.05.
Importe CoeficienteEmpleo(Importe personal) {
    struct Tramo {
        int desde;
        const char* coeficiente;
    };
    static const Tramo tramos[] = {{8, "0.30"}, {5, "0.25"}, {3, "0.20"}, {1, "0.15"}};
    Importe s = personal;
    Importe acumulado;
    for (const Tramo& t : tramos) {
        const Importe limite = Importe::desdeEntero(t.desde);
        if (s > limite) {
            acumulado += (s - limite) * Dinero(t.coeficiente);
            s = limite;
        }
    }
    if (s > Importe() && s < Dinero("1.001"))
        s = s * Dinero("0.10") + acumulado;
    return s;
}

// Example: campo 6 multiplies field 6 by field 20 into field 27, then field 34 becomes the sum of
// fields 27 to 33; padding first keeps the indexed writes in range.
void CalRdtoModulo(QStringList& campos, int campo) {
    while (campos.size() < kCamposModulosEmpre)
        campos.append(QString());
    const Importe unidades = Leer(campos, campo);
    const Importe precio = Leer(campos, campo + 14);
    campos[campo + 21] = ImporteConMiles(unidades * precio);
    Importe previo;
    for (int n = kRendimiento1; n < kRendimiento1 + 7; ++n)
        previo += Leer(campos, n);
    campos[kRendimientoPrevio] = ImporteConMiles(previo);
}

namespace {

// The figures of a run that could not complete: none is left from an earlier input.
void AnularCifras(ResultadoCalculo& r, int campoCambiado) {
    Tarjeta t(r);
    if (campoCambiado != kIncentivosEmpleo)
        t.escribir(kIncentivosEmpleo, Importe());
    t.escribir(kExceso, QStringLiteral("0"));
    for (int q = 0; q < 4; ++q) {
        t.escribir(kNetoTrimestre1 + q, Importe());
        t.escribir(kCuotaTrimestre1 + q, Importe());
    }
    r.excesoLegal.clear();
    r.rdtoNetoModulos.clear();
}

} // namespace

ResultadoCalculo Calculo(const QStringList& campos, int campoCambiado,
                         const std::optional<FilaLegalModulos>& filaLegal, bool ceutaMelilla) {
    ResultadoCalculo r;
    r.campos = campos;
    while (r.campos.size() < kCamposModulosEmpre)
        r.campos.append(QString());
    // The message quotes the epigraph from the input, and the figures are still zeroed and listed
    // in escritos.
    if (!filaLegal) {
        r.fallo = FalloCalculo::EpigrafeInexistente;
        r.mensaje = QStringLiteral("El epígrafe %1 no existe.").arg(campos.value(kEpigrafe).trimmed());
        AnularCifras(r, campoCambiado);
        return r;
    }
    Tarjeta t(r);
    try {
        Importe rdto = t.leer(kRendimientoPrevio);
        Importe personal = t.leer(kUnidad1);
        Importe segundo;
        const QString epigrafe = r.campos[kEpigrafe];
        // Bakeries with an obrador count the staff of both modules.
        if (epigrafe == u"6441" || epigrafe == u"6442" || epigrafe == u"6443" || epigrafe == u"6446") {
            // Both unit fields count as staff, and segundo keeps the second module's units so that
            // the incentive can be split over the two prices.
            personal += t.leer(kUnidad2);
            segundo = t.leer(kUnidad2);
        }
        const Importe personal0 = personal;
        const Importe coeficiente = CoeficienteEmpleo(personal);

        if (campoCambiado != kIncentivosEmpleo) {
            if (segundo > Importe() && personal0 > Importe()) {
                // Split staff: a coefficient of 0.60 for 4 people gives 0.15 per person, times
                // each module's units × price, summed and rounded once.
                const Importe c = (CantidadExacta(coeficiente) / CantidadExacta(personal0)).aImporte();
                t.escribir(kIncentivosEmpleo,
                           Redondeado(CantidadExacta(c) * t.leer(kUnidad1) * t.leer(kPrecio1) +
                                      CantidadExacta(c) * t.leer(kUnidad2) * t.leer(kPrecio2)));
            } else if (segundo.esCero()) {
                t.escribir(kIncentivosEmpleo,
                           Redondeado(CantidadExacta(coeficiente) * t.leer(kPrecio1)));
            }
        }
        rdto = rdto - t.leer(kIncentivosEmpleo) - t.leer(kIncentivosInversion);

        const Importe pequena = t.leer(kIndicePequenaDimension);
        const Importe temporada = t.leer(kIndiceTemporada);
        const Importe especial = t.leer(kIndiceEspecial);
        // The small-dimension index applies only when no special index is given, except for
        // epigraph 65941, which takes both. Each index is a product rounded once to the cent.
        if ((epigrafe.trimmed() == u"65941" || especial.esCero()) && pequena > Importe())
            rdto = Redondeado(CantidadExacta(rdto) * pequena);
        if (temporada > Importe())
            rdto = Redondeado(CantidadExacta(rdto) * temporada);
        if (especial > Importe())
            rdto = Redondeado(CantidadExacta(rdto) * especial);

        t.escribir(kExceso, QStringLiteral("0"));
        if (filaLegal->exceso) {
            const Importe umbral = *filaLegal->exceso;
            r.excesoLegal = FormatearImporte(umbral, u"General Number");
            const Importe diferencia = rdto - umbral;
            // Only the yield above the threshold grows by 30 %, and not under a small-dimension
            // index: threshold 10,000 and yield 12,000 give 10,000 + 2,000 × 1.3 = 12,600.
            if (diferencia > Importe() && pequena.esCero()) {
                t.escribir(kExceso, QStringLiteral("1,3"));
                rdto = umbral + Redondeado(CantidadExacta(diferencia) * Dinero("1.3"));
            }
        }

        const Importe inicio = t.leer(kIndiceInicioActividad);
        if (inicio > Importe() && temporada.esCero())
            rdto = Redondeado(CantidadExacta(rdto) * inicio);
        r.rdtoNetoModulos = FormatearImporte(rdto, u"General Number");

        for (int q = 0; q < 4; ++q)
            t.escribir(kNetoTrimestre1 + q, QStringLiteral("0"));
        const Importe diasTemporada = t.leer(kDiasTemporada);
        const Importe sinActividad = Importe::desdeEntero(kSinActividad);
        // A seasonal activity takes in each quarter the share of its season that falls there.
        if (rdto > Importe()) {
            for (int q = 0; q < 4; ++q) {
                const Importe dias = t.leer(kDiasTrimestre1 + q);
                // Example: a 120-day season with 90 days in the quarter and yield 12,000 gives
                // 9,000; a quarter of 99 days (kSinActividad) takes no share.
                if (diasTemporada > Importe() && dias > Importe() && dias != sinActividad)
                    t.escribir(kNetoTrimestre1 + q,
                               Redondeado(CantidadExacta(dias) / CantidadExacta(diasTemporada) * rdto));
            }
        }
        for (int q = 0; q < 4; ++q) {
            const Importe dias = t.leer(kDiasTrimestre1 + q);
            Importe neto = t.leer(kNetoTrimestre1 + q);
            const Importe largo = Importe::desdeEntero(DiasDelTrimestre(kAnyoFiscal, q + 1));
            // If days are given but there is no season share, the yield is prorated over the
            // quarter's real length. 99 days exceeds any quarter, so a quarter without activity
            // gets 0. A quarter with no days takes the whole yield.
            if (dias > Importe() && neto.esCero())
                neto = dias <= largo ? Redondeado(CantidadExacta(rdto) / CantidadExacta(largo) * dias)
                                     : Importe();
            else if (neto.esCero())
                neto = rdto;
            t.escribir(kNetoTrimestre1 + q, neto);
        }

        const Importe anterior = t.leer(kPersonasEjercicioAnterior);
        // Last year's staff, when given, sets the rate instead of this year's: 4 %, 3 % at one
        // person or fewer, 2 % at none.
        const Importe personas = anterior > Importe() ? anterior : personal0;
        CantidadExacta tipo = CantidadExacta(4) / CantidadExacta(100);
        if (personas <= Importe::desdeEntero(1))
            tipo = CantidadExacta(3) / CantidadExacta(100);
        if (personas.esCero())
            tipo = CantidadExacta(2) / CantidadExacta(100);

        // Ceuta and Melilla pay the rate reduced by 60 % (art. 110.2 of the income-tax regulation).
        // The card's own box says where the activity is, not the premises' postal code.
        CantidadExacta factor(1);
        if (ceutaMelilla)
            factor = CantidadExacta(40) / CantidadExacta(100);

        for (int q = 0; q < 4; ++q) {
            if (r.campos[kNetoTrimestre1 + q].trimmed().isEmpty())
                t.escribir(kNetoTrimestre1 + q, QStringLiteral("0"));
            Importe neto = t.leer(kNetoTrimestre1 + q);
            // Positive quarters lose 5 % first: 9,000 − 450 = 8,550, which at 4 % gives 342.00, or
            // 136.80 in Ceuta or Melilla. A negative quota is written as 0.
            if (neto > Importe())
                neto = RedondearImporte(neto - Redondeado(CantidadExacta(neto) * Dinero("0.05")));
            t.escribir(kNetoTrimestre1 + q, neto);
            const CantidadExacta cuota = CantidadExacta(neto) * tipo * factor;
            t.escribir(kCuotaTrimestre1 + q, cuota.esNegativo() ? Importe() : Redondeado(cuota));
        }
    } catch (const ErrorSistema& e) {
        r.numeroError = e.numero();
        if (e.numero() == Importe::kErrorDesbordamiento) {
            r.fallo = FalloCalculo::Desbordamiento;
            r.mensaje = QStringLiteral("El valor introducido o calculado es muy grande para el campo.");
        } else {
            r.fallo = FalloCalculo::Otro;
            r.mensaje = e.descripcion();
        }
        // Every figure the run could have written is reset, so a half-finished run leaves zeros
        // and no net yield.
        AnularCifras(r, campoCambiado);
    }
    return r;
}
