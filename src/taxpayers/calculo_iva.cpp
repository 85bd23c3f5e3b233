/*
 * Computes the module-method figures of an activity card shared by VAT and income tax, with
 * Impuesto choosing between the two. These cover unit-row yields and quarterly quotas for business
 * activities (type "E"), quotas from income and index for agricultural ones (type "A"), and the
 * fields an epigraph row fills. It also covers the year-end regularisation's staff units and
 * quotas. Field texts are read with blanks as 0, and a non-number raises error 13. Only the
 * simplified regime "S" has derived fields; CifrasActividadIva recomputes them all on a copy, in
 * the order the single-field routines need.
 */
#include "taxpayers/calculo_iva.h"

#include "core/globales.h"
#include "core/rutinas_fecha.h"
#include "platform/error_sistema.h"
#include "platform/text/cantidad_exacta.h"
#include "platform/text/formato.h"
#include "taxpayers/computo_personal.h"

namespace {

constexpr long kErrorTipoIva = 13;
// A quarter's days field holding this value gives that quarter a quota of 0.
constexpr int kSinActividadIva = 99;

[[noreturn]] void NoEsNumeroIva() {
    throw ErrorSistema(kErrorTipoIva, QStringLiteral("No coinciden los tipos"));
}

Importe LeerCantidadIva(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    const std::optional<Importe> v = LeerImporte(t);
    if (!v)
        NoEsNumeroIva();
    return *v;
}

// A number with every decimal typed, for an index.
CantidadExacta LeerNumeroExacto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    const std::optional<double> v = LeerNumero(t);
    if (!v)
        NoEsNumeroIva();
    const std::optional<CantidadExacta> x = CantidadExacta::desdeDouble(*v);
    // A value that CantidadExacta cannot hold raises the overflow rather than counting as 0.
    if (!x)
        Importe::desbordamiento();
    return *x;
}

Importe LeerIva(const QStringList& campos, int n) {
    return LeerCantidadIva(campos.value(n));
}

// A number field (an index, a percentage) exactly as typed.
CantidadExacta LeerExactaIva(const QString& texto) {
    return CantidadExacta(LeerCantidadIva(texto));
}

// Days and the like: the whole part of the number typed.
int64_t LeerEnteroIva(const QStringList& campos, int n) {
    // Integer division drops the fraction: 12,75 reads as 12.
    return LeerIva(campos, n).diezmilesimas() / Importe::kEscala;
}

Importe CentimosIva(const CantidadExacta& v) {
    return v.alCentimo();
}

// x cut to two decimals: the whole part of x × 100, over 100.
Importe TruncarUnidades(__int128 numerador, __int128 denominador) {
    if (denominador == 0)
        return {};
    // The quotient is in cents, cut toward zero; a zero denominator gives 0.
    return Importe::desdeCentimos(static_cast<int64_t>(numerador / denominador));
}

void AmpliarTarjetaIva(QStringList& campos, int cuantos) {
    while (campos.size() < cuantos)
        campos.append(QString());
}

} // namespace

Importe TasaLoterias(Impuesto impuesto) {
    // Rates are fractions: 0,21 for VAT, 0,07 otherwise.
    return Importe::desdeCentimos(impuesto == Impuesto::IVA ? 21 : 7);
}

void CalRdtoAct(QStringList& campos, int campo, Impuesto impuesto) {
    AmpliarTarjetaIva(campos, kCamposIva);
    if (campo < kIvaUnidad1 || campo > kIvaUnidad1 + 6)
        return;
    // Units times the row's price at campo + 30, written to the row's yield at campo + 37.
    const Importe fila = LeerIva(campos, campo) * LeerIva(campos, campo + 30);
    campos[campo + 37] = ImporteConMiles(fila);
    Importe previo;
    // VAT sums the seven yields as shown, while the other tax recomputes each product, so their
    // sums can differ.
    for (int r = 0; r < 7; ++r) {
        if (impuesto == Impuesto::IVA)
            previo += LeerIva(campos, kIvaRendimiento1 + r); // as shown, in cents
        else
            previo += LeerIva(campos, kIvaUnidad1 + r) * LeerIva(campos, kIvaPrecio1 + r);
    }
    campos[kIvaRendimientoPrevio] = ImporteConMiles(previo);
}

void CalRdtoActAgr(QStringList& campos, Impuesto impuesto) {
    AmpliarTarjetaIva(campos, kCamposIva);
    Importe indice = LeerIva(campos, kIvaIndiceTemporada);
    // A blank or zero season index counts as 1.
    if (indice.esCero())
        indice = Importe::desdeEntero(1);
    const Importe anual = LeerIva(campos, kIvaRendimientoPrevio) * indice;
    // The quarter's base is the annual yield times the quarterly percentage over 100, rounded.
    const Importe base = RedondearImporte(
        (CantidadExacta(anual * LeerIva(campos, kIvaPorcentajeTrimestre)) / CantidadExacta(100))
            .aImporte());
    const int64_t diasTemporada = LeerEnteroIva(campos, kIvaDiasTemporada);
    const Importe tasa = TasaLoterias(impuesto);

    Importe tres;
    for (int t = 0; t < 3; ++t) {
        const int largo = DiasDelTrimestre(kAnyoFiscal, t + 1);
        const int64_t dias = LeerEnteroIva(campos, kIvaDias1 + t);
        Importe cuota;
        // Example with a base of 900,00 in a 90-day quarter: 30 days without a season give 300,00,
        // and 0 days give 900,00. With 60 season days, each day is worth 15,00, and 0 days count
        // the whole quarter, giving 1.350,00.
        if (dias == kSinActividadIva) {
            cuota = Importe();
        } else if (diasTemporada > 0) {
            const Importe diaria = (CantidadExacta(base) / CantidadExacta(diasTemporada)).aImporte();
            const int64_t contados = dias <= 0 || dias > largo ? largo : dias;
            cuota = RedondearImporte(diaria * contados);
        } else if (dias == 0) {
            cuota = base;
        } else {
            cuota = CentimosIva(CantidadExacta(base) / CantidadExacta(largo) * CantidadExacta(dias));
        }
        // Lottery sales times the rate are added to every quarter, even one set to 99 days.
        cuota += RedondearImporte(LeerIva(campos, kIvaLoteria1 + t) * tasa);
        campos[kIvaCuota1 + t] = ImporteConMiles(cuota);
        tres += cuota;
    }

    const Importe derivada = LeerIva(campos, kIvaCuotaDerivada);
    Importe cuarto;
    // The fourth quarter is the derived quota less the first three, prorated over the fourth
    // quarter's days when its days field is positive. Example: 4.000,00 derived, 2.700,00 already
    // charged and 46 of 92 days give 650,00. A zero derived quota leaves the fourth quarter at 0.
    if (!derivada.esCero()) {
        const int64_t dias = LeerEnteroIva(campos, kIvaDias1 + 3);
        cuarto = derivada - tres;
        if (dias == kSinActividadIva)
            cuarto = Importe();
        else if (dias > 0)
            cuarto = CentimosIva(CantidadExacta(cuarto) / CantidadExacta(DiasDelTrimestre(kAnyoFiscal, 4)) *
                              CantidadExacta(dias));
    }
    campos[kIvaCuota1 + 3] = ImporteConMiles(cuarto);
}

void CalRdtoAgrAgr(QStringList& campos, int campo, Impuesto impuesto) {
    AmpliarTarjetaIva(campos, kCamposIva);
    if (campo < kIvaIngresos1 || campo > kIvaIngresos1 + 3)
        return;
    const Importe porcentaje = LeerIva(campos, kIvaPorcentajeTrimestre);
    const Importe indice = LeerIva(campos, kIvaIndiceAgricola);
    const Importe ingresos = LeerIva(campos, campo);
    // Under VAT, the accrued quota is written at campo + 60 for the first three quarters only, and
    // the quota at campo + 8.
    if (impuesto == Impuesto::IVA) {
        // The VAT card takes the index with all its decimals.
        const CuotasTrimestreAgrario q = CalcularTrimestreAgrario(
            ingresos, LeerNumeroExacto(campos.value(kIvaIndiceAgricola)), porcentaje);
        if (campo < kIvaIngresos1 + 3)
            campos[campo + 60] = ImporteConMiles(q.devengada);
        campos[campo + 8] = ImporteConMiles(q.cuota);
    } else {
        // The index and the percentage held as money, each product kept to four decimals.
        const Importe tanto = (CantidadExacta(porcentaje) / CantidadExacta(100)).aImporte();
        campos[campo + 8] = ImporteConMiles(ingresos * tanto * indice);
    }
    // Any quarter's change rewrites the fourth quarter as the derived quota less the first three.
    campos[kIvaCuota1 + 3] = ImporteConMiles(CuotaCuartoTrimestreAgraria(
        LeerIva(campos, kIvaCuotaDerivada), LeerIva(campos, kIvaCuota1),
        LeerIva(campos, kIvaCuota1 + 1), LeerIva(campos, kIvaCuota1 + 2)));
}

CuotasTrimestreAgrario CalcularTrimestreAgrario(Importe ingresos, const CantidadExacta& indice,
                                                Importe porcentajeTrimestre) {
    // Each figure is rounded once from the exact product: 10.000,00 at index 0,12 accrues
    // 1.200,00, and at 25 % gives 300,00.
    const CantidadExacta devengada = CantidadExacta(ingresos) * indice;
    return {CentimosIva(devengada),
            CentimosIva(devengada * CantidadExacta(porcentajeTrimestre) / CantidadExacta(100))};
}

Importe CuotaCuartoTrimestreAgraria(Importe derivada, Importe cuota1, Importe cuota2, Importe cuota3) {
    if (derivada.esCero())
        return {};
    return derivada - cuota1 - cuota2 - cuota3;
}

QList<int> CamposDerivadosIva(const QString& tipo, const QString& regimen, Impuesto impuesto) {
    QList<int> campos;
    // Only the simplified regime has derived fields. Type "E" adds its yields up to the
    // previous-yield field, type "A" under VAT adds its three accrued-quota fields, and both add
    // the four quotas; any other type has none.
    if (regimen != u"S")
        return campos;
    if (tipo == u"E") {
        for (int n = kIvaRendimiento1; n <= kIvaRendimientoPrevio; ++n)
            campos.append(n);
    } else if (tipo == u"A") {
        if (impuesto == Impuesto::IVA)
            for (int n = kIvaCuotaDevengadaAgr1; n < kIvaCuotaDevengadaAgr1 + 3; ++n)
                campos.append(n);
    } else {
        return campos;
    }
    for (int n = kIvaCuota1; n < kIvaCuota1 + 4; ++n)
        campos.append(n);
    return campos;
}

QStringList CifrasActividadIva(const QStringList& campos, const QString& tipo,
                               const QString& regimen, Impuesto impuesto) {
    QStringList c = campos;
    AmpliarTarjetaIva(c, kCamposIva);
    // Outside the simplified regime, the copy is returned unchanged apart from its padding.
    if (regimen != u"S")
        return c;
    if (tipo == u"E") {
        for (int n = kIvaUnidad1; n < kIvaUnidad1 + 7; ++n)
            CalRdtoAct(c, n, impuesto);
        CalRdtoActAgr(c, impuesto);
    } else if (tipo == u"A") {
        // Each quarter writes the fourth as the rest of the derived quota: the fourth quarter's
        // own income never gives it a quota.
        for (int n = kIvaIngresos1; n < kIvaIngresos1 + 3; ++n)
            CalRdtoAgrAgr(c, n, impuesto);
    }
    return c;
}

void PresentarEpigrafeIva(QStringList& campos, const FilaLegalIva& fila, bool simplificada,
                          const QString& tipo, Impuesto impuesto) {
    AmpliarTarjetaIva(campos, kCamposIva);
    campos[kIvaDescripcion] = fila.descripcion;
    campos[kIvaPorcentajeTrimestre] = FormatearNumero(fila.porTrimestre, u"0.00");
    // The simplified method takes the row's modules and prices, resets the yields and sets the
    // agricultural index to 0; a type "A" card then overwrites that index with the row's own.
    if (simplificada) {
        for (int r = 0; r < 7; ++r) {
            campos[kIvaDefinicion1 + r] = fila.modulos[r];
            campos[kIvaPrecio1 + r] = ImporteConMiles(fila.precios[r]);
        }
        for (int n = kIvaRendimiento1; n <= kIvaRendimientoPrevio; ++n)
            campos[n] = ImporteConMiles(Importe());
        campos[kIvaPorcentajeMinimo] = FormatearNumero(fila.porMinimo, u"0.00");
        campos[kIvaIndiceAgricola] = FormatearNumero(0, u"0.00000");
    }
    if (tipo == u"A") {
        campos[kIvaIndiceAgricola] = FormatearNumero(fila.porAgraria, u"0.00000");
        if (impuesto == Impuesto::IVA)
            campos[kIvaIndiceAgricola12T] = FormatearNumero(fila.exceso, u"0.000");
    }
}

// ---------------------------------------------------------------------------------------------

UnidadesHoras CalculaHoras(const QStringList& c) {
    // Reading ten-thousandths into 128 bits leaves room for products of two scaled values.
    const auto dz = [&c](int n) -> __int128 { return LeerIva(c, n).diezmilesimas(); };
    __int128 convenio = dz(kRegHorasConvenio);
    // Agreed hours of 0 count as 1, and the agreed hours are capped at 1800.
    if (convenio == 0)
        convenio = Importe::kEscala;
    if (convenio > 1800 * __int128(Importe::kEscala))
        convenio = 1800 * __int128(Importe::kEscala);
    // Units of hours: cut to two decimals, 0 when the hours are not positive.
    const auto unidades = [&](int n, int tanto) {
        const __int128 horas = dz(n);
        // With a factor of 100 × 100, 900 hours over 1800 agreed give 0,50 units.
        return horas > 0 ? TruncarUnidades(horas * tanto, convenio * 100) : Importe();
    };
    UnidadesHoras u;
    u.titular = unidades(kRegTitular, 100 * 100);
    u.conyuge = unidades(kRegConyuge, 100 * 100);
    u.asalariados = unidades(kRegHorasMas19, 100 * 100);
    u.menores = unidades(kRegHorasMenos19, kPorcentajeMenoresYAprendices * 100);
    u.aprendices = unidades(kRegAprendiz, kPorcentajeMenoresYAprendices * 100);
    const Importe plantilla = u.asalariados + u.menores + u.aprendices;
    // When ConyugeAMitad holds, the spouse's units are halved to the cent.
    if (ConyugeAMitad(LeerIva(c, kRegTitular),
                      Importe::desdeDiezmilesimas(static_cast<int64_t>(convenio)), plantilla))
        u.conyuge = CentimosIva(CantidadExacta(u.conyuge) / CantidadExacta(2));
    u.personal = plantilla + u.titular + u.conyuge;
    for (int k = 0; k < 3; ++k) {
        const __int128 cantidad = dz(kRegCantidad1 + 2 * k);
        const __int128 dias = dz(kRegCantidad1 + 2 * k + 1);
        // cantidad × días / 365, both read in ten-thousandths.
        u.otros[k] = TruncarUnidades(cantidad * dias * 100,
                             __int128(365) * Importe::kEscala * Importe::kEscala);
    }
    return u;
}

CuotasRegula CalculaCuotas(const QStringList& c, const DatosCuotas& datos, Impuesto impuesto) {
    // A blank or zero index and a blank or zero minimum percentage each count as 1.
    CantidadExacta indice = LeerExactaIva(datos.indiceTemporada);
    if (indice.esCero())
        indice = 1;
    CantidadExacta minimo = LeerExactaIva(datos.porcentajeMinimo);
    if (minimo.esCero())
        minimo = 1;
    const Importe loterias = LeerIva(c, kRegLoterias);
    const Importe corrientes = LeerIva(c, kRegCorrientes);
    const Importe otrosPaises = LeerIva(c, kRegOtrosPaises);

    CuotasRegula r;
    for (int f = 0; f < 7; ++f) {
        // Rows with blank units are skipped and add nothing to the accrued quota.
        if (c.value(kRegUnidad1 + f).trimmed().isEmpty())
            continue;
        const Importe fila =
            RedondearImporte(LeerIva(c, kRegUnidad1 + f) * LeerCantidadIva(datos.precios[f]));
        r.filas[f] = fila;
        r.devengada += fila;
    }
    const Importe bruta = r.devengada + loterias;
    // Example: a gross of 10.000,00 gives 100,00 as the 1 %; with 2.000,00 of current expenses and
    // index 1, the result is 7.900,00.
    r.unoPorCiento = CentimosIva(CantidadExacta(bruta) / CantidadExacta(100));
    r.resultado = CentimosIva(CantidadExacta(bruta - corrientes - r.unoPorCiento) * indice);
    r.minima = CentimosIva(CantidadExacta(bruta) * minimo / CantidadExacta(100) * indice);
    // VAT keeps the result unless it falls below the minimum plus the other countries' quota. The
    // other tax subtracts that quota first and keeps at least the minimum.
    if (impuesto == Impuesto::IVA) {
        r.derivada = r.resultado;
        if (r.resultado < r.minima + otrosPaises)
            r.derivada = r.minima + otrosPaises;
    } else {
        r.derivada = r.resultado - otrosPaises;
        if (r.derivada < r.minima)
            r.derivada = r.minima;
    }
    return r;
}

Importe CuotaLoteriasInicial(const QStringList& tarjeta, Impuesto impuesto) {
    const Importe tasa = TasaLoterias(impuesto);
    const auto ventas = [&](int t) { return LeerIva(tarjeta, kIvaLoteria1 + t); };
    // VAT rounds each half-year pair of quarters on its own, while the other tax rounds the year
    // once. At 0,21, four quarters of 0,30 give 0,13 + 0,13 = 0,26 by pairs, against 0,25 for the
    // year taken at once.
    if (impuesto == Impuesto::IVA)
        return RedondearImporte((ventas(0) + ventas(1)) * tasa) +
               RedondearImporte((ventas(2) + ventas(3)) * tasa);
    return RedondearImporte((ventas(0) + ventas(1) + ventas(2) + ventas(3)) * tasa);
}
