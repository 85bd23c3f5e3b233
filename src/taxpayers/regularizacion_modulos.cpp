/*
 * Computes the regularisation from plain string lists, without widgets: staff and other-module
 * units from hours and days, and the year's yield chain from regularised units and indices. Each
 * entry point pads its inputs, copies the 32 labels into its result and overwrites only the ones
 * it computes. Any ErrorSistema thrown mid-way is caught and turned into a fault code and message,
 * and the labels already written are kept. Products use CantidadExacta rounded to the cent.
 * Divisions by hours or by 365 work in __int128 ten-thousandths and truncate.
 */
#include "taxpayers/regularizacion_modulos.h"

#include "platform/error_sistema.h"
#include "platform/text/cantidad_exacta.h"
#include "platform/text/formato.h"
#include "taxpayers/computo_personal.h"

namespace {

const QString kMensajeDesbordamientoRegula =
    QStringLiteral("El valor introducido o calculado es muy grande para el campo.");

// Dereferences the parsed value unchecked; it is called only with the literals "1.3" and "0.05".
Importe DineroRegula(const char* texto) {
    return *Importe::desdeTexto(QString::fromLatin1(texto));
}

// numerador ÷ denominador cut to the cent, without rounding (both positive).
Importe TruncadoAlCentimoRegula(__int128 numerador, __int128 denominador) {
    // Example: 900 hours over an 1800-hour agreement gives 9,000,000·100 ÷ 18,000,000 = 50 cents,
    // that is 0,50 units.
    const __int128 centimos = numerador / denominador;
    // Keeps the quotient inside what desdeCentimos can take as int64; past that, overflow is
    // reported through Importe::desbordamiento.
    if (centimos > INT64_MAX / 100)
        Importe::desbordamiento();
    return Importe::desdeCentimos(static_cast<int64_t>(centimos));
}

// Pads with empty strings so that reading index n below cuantos is always in range; a longer list
// is kept whole.
QStringList CompletosRegula(QStringList textos, int cuantos) {
    while (textos.size() < cuantos)
        textos.append(QString());
    return textos;
}

void AnotarFalloRegula(ResultadoRegulacion& r, const ErrorSistema& e) {
    r.numeroError = e.numero();
    // An overflow gets a fixed user message; any other error keeps its own description.
    if (e.numero() == Importe::kErrorDesbordamiento) {
        r.fallo = FalloCalculo::Desbordamiento;
        r.mensaje = kMensajeDesbordamientoRegula;
    } else {
        r.fallo = FalloCalculo::Otro;
        r.mensaje = e.descripcion();
    }
}

Importe RedondeadoRegula(const CantidadExacta& v) {
    return v.alCentimo();
}

} // namespace

ResultadoRegulacion CalculaHoras(const QStringList& camposVentana, const QStringList& etiquetas) {
    ResultadoRegulacion r;
    // Starts from the labels as given; only labels 0 to 4 are overwritten below.
    r.etiquetas = CompletosRegula(etiquetas, kEtiquetasRegulaModulos);
    const QStringList campos = CompletosRegula(camposVentana, kCamposRegulaModulos);
    const auto leer = [&campos](int n) { return ImporteModulos(campos[n]); };
    try {
        // Zero agreement hours become 1 and anything above 1800 becomes 1800, so the divisor is
        // never zero and never exceeds a full year.
        Importe horas = leer(kHorasConvenio);
        const Importe jornada = Importe::desdeEntero(1800);
        if (horas.esCero())
            horas = Importe::desdeEntero(1);
        if (horas > jornada)
            horas = jornada;
        const __int128 h = horas.diezmilesimas();
        // A negative agreement is no divisor either.
        if (h < 0)
            throw ErrorSistema(5, QStringLiteral("Llamada a procedimiento o argumento no válidos"));

        // Salaried first: whether the spouse counts half depends on them.
        Importe asalariados;
        // Workers over 19 count in full (×100). Those under 19 and apprentices are weighted by
        // kPorcentajeMenoresYAprendices; only positive hours count.
        if (const Importe m = leer(kHorasMas19); m > Importe())
            asalariados += TruncadoAlCentimoRegula(__int128(m.diezmilesimas()) * 100, h);
        for (int n : {kHorasMenos19, kHorasAprendiz})
            if (const Importe j = leer(n); j > Importe())
                asalariados += TruncadoAlCentimoRegula(
                    __int128(j.diezmilesimas()) * kPorcentajeMenoresYAprendices, h);

        const Importe titular = leer(kHorasTitular);
        const Importe conyuge = leer(kHorasConyuge);
        Importe t;
        if (titular > Importe())
            t = TruncadoAlCentimoRegula(__int128(titular.diezmilesimas()) * 100, h);
        Importe c;
        if (conyuge > Importe())
            c = TruncadoAlCentimoRegula(__int128(conyuge.diezmilesimas()) * 100, h);
        // ConyugeAMitad decides from the holder's hours, the agreement hours and the salaried
        // units just summed; when it holds, the spouse's units are halved to the cent.
        if (ConyugeAMitad(titular, horas, asalariados))
            c = RedondeadoRegula(CantidadExacta(c) / CantidadExacta(2));

        r.etiquetas[kUnidadesAsalariadas] = ImporteConMiles(asalariados);
        r.etiquetas[kUnidadesNoAsalariadas] = ImporteConMiles(t + c);
        // The three lines read fields 6–7, 8–9 and 10–11. Example: quantity 2 for 365 days gives
        // 20,000·3,650,000 ÷ 365,000,000 = 200 cents, that is 2,00.
        for (int linea = 0; linea < 3; ++linea) {
            const Importe cantidad = leer(kCantidad1 + 2 * linea);
            const Importe dias = leer(kCantidad1 + 2 * linea + 1);
            const __int128 producto = __int128(cantidad.diezmilesimas()) * dias.diezmilesimas();
            // cantidad × días ÷ 365, both in ten-thousandths: cents are the product ÷ 365·10⁶.
            const __int128 centimos = producto / (__int128(365) * 1000000);
            // The bound is symmetric because quantities or days may be negative here.
            if (centimos > INT64_MAX / 100 || centimos < -(INT64_MAX / 100))
                Importe::desbordamiento();
            r.etiquetas[kUnidadesOtros1 + linea] =
                ImporteConMiles(Importe::desdeCentimos(static_cast<int64_t>(centimos)));
        }
    } catch (const ErrorSistema& e) {
        // Labels written before the fault, such as 0 and 1, keep their new values.
        AnotarFalloRegula(r, e);
    }
    return r;
}

ResultadoRegulacion CalculoRegulacion(const QStringList& camposVentana,
                                      const QStringList& etiquetas, const QString& epigrafe,
                                      const std::optional<FilaLegalModulos>& filaLegal) {
    ResultadoRegulacion r;
    r.etiquetas = CompletosRegula(etiquetas, kEtiquetasRegulaModulos);
    // Checked before anything is written: no threshold of another epigraph stands in.
    if (!filaLegal) {
        r.fallo = FalloCalculo::EpigrafeInexistente;
        r.mensaje = QStringLiteral("El epígrafe %1 no existe.").arg(epigrafe.trimmed());
        return r;
    }
    const QStringList campos = CompletosRegula(camposVentana, kCamposRegulaModulos);
    const auto leer = [&campos](int n) { return ImporteModulos(campos[n]); };
    QStringList& e = r.etiquetas;
    const auto etiqueta = [&e](int n) { return ImporteModulos(e[n]); };
    const auto poner = [&e](int n, Importe v) { e[n] = ImporteConMiles(v); };
    try {
        Importe previo;
        // Example: 2 units at a yield of 1.000,00 per unit give a module yield of 2.000,00; the
        // seven yields sum into previo.
        for (int i = 0; i < 7; ++i) {
            const Importe rdto =
                RedondeadoRegula(CantidadExacta(leer(kUnidadRegularizada1 + i)) * etiqueta(kPrecioModulo1 + i));
            poner(kRdtoModulo1 + i, rdto);
            previo += rdto;
        }
        poner(kRdtoNetoPrevio, previo);

        Importe rdto = previo;
        Importe personal = leer(kUnidadRegularizada1);
        Importe segundo;
        // For these four epigraphs the second unit count joins the first in the staff total used
        // for the employment coefficient.
        if (epigrafe == u"6441" || epigrafe == u"6442" || epigrafe == u"6443" || epigrafe == u"6446") {
            segundo = leer(kUnidadRegularizada1 + 1);
            personal += segundo;
        }
        const Importe coeficiente = CoeficienteEmpleo(personal);
        Importe incentivo;
        // With a positive second count, the coefficient is shared per unit across both modules: c
        // = coefficient ÷ staff, applied to each module's units × price. With no second count it
        // applies to price 1 alone; a negative count leaves the incentive at zero.
        if (segundo > Importe() && personal > Importe()) {
            const Importe c = (CantidadExacta(coeficiente) / CantidadExacta(personal)).aImporte();
            incentivo = RedondeadoRegula(
                CantidadExacta(c) * leer(kUnidadRegularizada1) * etiqueta(kPrecioModulo1) +
                CantidadExacta(c) * leer(kUnidadRegularizada1 + 1) * etiqueta(kPrecioModulo1 + 1));
        } else if (segundo.esCero()) {
            incentivo = RedondeadoRegula(CantidadExacta(coeficiente) * etiqueta(kPrecioModulo1));
        }
        poner(kIncentivoEmpleo, incentivo);
        // The card's investment incentive from label 21 is subtracted after the employment
        // incentive.
        rdto = rdto - incentivo - etiqueta(kIncentivoInversion);
        poner(kRdtoMinorado, RedondearImporte(rdto));

        const Importe especial = leer(kRegIndiceEspecial);
        const Importe pequena = leer(kRegIndicePequena);
        const Importe temporada = leer(kRegIndiceTemporada);
        const Importe inicio = leer(kRegIndiceInicio);
        // The small-size index applies only when it is positive and either the epigraph is 65941
        // or no special index is given. The season and special indices follow, in that order.
        if ((epigrafe.trimmed() == u"65941" || especial.esCero()) && pequena > Importe())
            rdto = RedondeadoRegula(CantidadExacta(rdto) * pequena);
        if (temporada > Importe())
            rdto = RedondeadoRegula(CantidadExacta(rdto) * temporada);
        if (especial > Importe())
            rdto = RedondeadoRegula(CantidadExacta(rdto) * especial);

        // Example: a threshold of 10.000 and a yield of 12.000 with no small-size index give
        // 10.000 + 2.000 × 1,3 = 12.600. The card's own excess index replaces 1,3 when it is
        // nonzero.
        if (filaLegal->exceso) {
            const Importe umbral = *filaLegal->exceso;
            const Importe diferencia = rdto - umbral;
            if (diferencia > Importe() && pequena.esCero()) {
                Importe indice = etiqueta(kExcesoTarjeta);
                if (indice.esCero())
                    indice = DineroRegula("1.3");
                rdto = umbral + RedondeadoRegula(CantidadExacta(diferencia) * indice);
            }
        }
        // The start-of-activity index is skipped when a season index is in force.
        if (inicio > Importe() && temporada.esCero())
            rdto = RedondeadoRegula(CantidadExacta(rdto) * inicio);
        // The yield never goes below zero, and neither does the reduced yield below.
        if (rdto < Importe())
            rdto = Importe();
        poner(kRdtoNetoModulos, RedondearImporte(rdto));

        // 5% of the yield; the activity's net yield is the yield minus this amount, before the
        // irregular reductions are subtracted.
        const Importe cincoPorCiento = (CantidadExacta(rdto) * DineroRegula("0.05")).aImporte();
        poner(kReduccionGeneral, RedondearImporte(cincoPorCiento));
        const Importe neto = RedondearImporte(rdto - cincoPorCiento);
        poner(kRdtoNetoActividad, neto);
        Importe reducido = neto - leer(kRdtoIrregular);
        if (reducido < Importe())
            reducido = Importe();
        poner(kRdtoNetoReducido, RedondearImporte(reducido));
    } catch (const ErrorSistema& err) {
        AnotarFalloRegula(r, err);
    }
    return r;
}
