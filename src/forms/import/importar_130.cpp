#include "forms/import/importar_130.h"

#include "forms/engine/impreso_cargado.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/report/fila.h"
#include "platform/text/cantidad_exacta.h"
#include "taxpayers/calculo_directa.h"

#include <algorithm>

namespace {

Importe PorCiento(int64_t tanto) {
    return Importe::desdeEntero(tanto);
}

// Ceuta and Melilla by the postal code of the activity, as the cards mark them.
bool EnCeutaMelilla(const QString& codigoPostal) {
    const QString prefijo = QString(codigoPostal + QStringLiteral("00000")).left(2);
    return prefijo == u"51" || prefijo == u"52";
}

} // namespace

Importe HastaTrimestre(const std::array<Importe, 4>& importes, int trimestre) {
    Importe suma;
    for (int t = 0; t < std::min(trimestre, 4); ++t)
        suma += importes[t];
    return suma;
}

RendimientoDirecta CalcularRendimientoDirecta(Importe ingresos, Importe gastos,
                                              Importe coeficiente, Importe& provision,
                                              Importe tanto) {
    RendimientoDirecta r{ingresos, gastos, ingresos - gastos, Importe()};
    if (r.neto > Importe()) {
        r.gastos += GastoDificilJustificacion(r.neto, coeficiente, provision);
        r.neto = r.ingresos - r.gastos;
        if (r.neto > Importe()) r.pago = AplicarTanto(r.neto, tanto);
    }
    return r;
}

Importe PagosAnteriores130(Importe anteriores07, Importe anteriores16) {
    const Importe r = anteriores07 - anteriores16;
    return r > Importe() ? r : Importe();
}

PagoAgrario CalcularPagoAgrario(Importe ingresos, Importe retenciones) {
    PagoAgrario r{AplicarTanto(ingresos, PorCiento(2)), Importe()};
    if (r.pago > Importe()) r.retenciones = retenciones;
    return r;
}

Importe SumaPagosPrevios(Importe pago07, Importe pago11) {
    const Importe r = pago07 + pago11;
    return r > Importe() ? r : Importe();
}

Importe DeduccionVivienda130(const ViviendaHabitual& vivienda, Importe neto03,
                             Importe ingresosAgrarios08, Importe anteriores16,
                             Importe estimacion) {
    if (!vivienda.aplica || estimacion > vivienda.estimacionMaxima) return Importe();
    if (!ingresosAgrarios08.esCero()) {
        // Agricultural income: the limit is the year's, less what earlier quarters deducted.
        const Importe resto = vivienda.maximo - anteriores16;
        if (resto <= Importe()) return Importe();
        return std::min(AplicarTanto(ingresosAgrarios08, PorCiento(2)), resto);
    }
    if (neto03 <= Importe()) return Importe();
    return std::min(AplicarTanto(neto03, PorCiento(2)), vivienda.maximo);
}

Total130 TotalLiquidacion130(Importe suma12, Importe minoracion13, Importe pendiente,
                             Importe vivienda) {
    Total130 r;
    // A minoration above [12] leaves [14] negative: the result carries it to the next quarters
    // as a negative result, so none of it is lost.
    r.diferencia = suma12 - minoracion13;
    r.compensacion = CompensacionNegativos(pendiente, r.diferencia);
    r.total = r.diferencia - r.compensacion;
    r.vivienda = r.total > Importe() ? std::min(vivienda, r.total) : Importe();
    r.total -= r.vivienda;
    return r;
}

Importe PagoRendimiento130(Importe neto03, Importe netoCeutaMelilla) {
    if (neto03 <= Importe()) return Importe();
    const Importe reducido = std::clamp(netoCeutaMelilla, Importe(), neto03);
    const CantidadExacta veinte(20);
    const CantidadExacta ahorro = veinte - CantidadExacta(TantoCeutaMelilla(PorCiento(20)));
    return ((CantidadExacta(neto03) * veinte - CantidadExacta(reducido) * ahorro) /
            CantidadExacta(100))
        .alCentimo();
}

bool Entrada130::hayCeutaMelilla() const {
    return std::any_of(actividades.begin(), actividades.end(),
                       [](const SumasDirecta& a) { return a.ceutaMelilla; });
}

Resultado130 Liquidar130(const Entrada130& e) {
    Resultado130 r;
    auto& c = r.casillas;
    const int t = e.trimestre;
    const Importe p = e.participacion;

    // Business and agricultural income together give no habitual-residence deduction.
    r.pagoHipoteca = e.pagoHipoteca;
    Importe ingresosEmpresa, ingresosAgrarios;
    for (const SumasDirecta& a : e.actividades) {
        ingresosEmpresa += HastaTrimestre(a.ingresos, t);
        ingresosAgrarios += a.ingresosAgrarios[t - 1];
    }
    if (!ingresosEmpresa.esCero() && !ingresosAgrarios.esCero())
        r.pagoHipoteca = QStringLiteral("No");
    const ViviendaHabitual vivienda = ViviendaDe(r.pagoHipoteca);

    // Section I: the year to date of each activity (the partner's share of it) with its own
    // allowance for expenses hard to justify on its positive yield (art. 30.2.4.ª of the Ley del
    // IRPF and 30.2.ª of its Reglamento: the yield is determined activity by activity, as its card
    // and its statement show it), the 2.000 of the year shared by them all, those outside Ceuta
    // and Melilla first; a partner has his own 2.000, as the 184 attributes them.
    Importe provision = TopeGastosDificilJustificacion();
    Importe netoCeuta;
    for (const bool ceuta : {false, true})
        for (const SumasDirecta& a : e.actividades) {
            if (a.ceutaMelilla != ceuta) continue;
            const RendimientoDirecta rd = CalcularRendimientoDirecta(
                ParteDe(HastaTrimestre(a.ingresos, t), p), ParteDe(HastaTrimestre(a.gastos, t), p),
                a.coeficiente, provision, Importe());
            c[1] += rd.ingresos;
            c[2] += rd.gastos;
            c[6] += ParteDe(HastaTrimestre(a.retenciones, t), p);
            if (ceuta) netoCeuta += rd.neto;
        }
    c[3] = c[1] - c[2];
    c[4] = PagoRendimiento130(c[3], netoCeuta);
    const Importe anteriores16 = e.anteriores.positivo(36);
    c[5] = PagosAnteriores130(e.anteriores.positivo(7),
                              vivienda.aplica && !c[3].esCero() ? anteriores16 : Importe());
    c[7] = c[4] - c[5] - c[6];

    // Section II: the quarter's agricultural income, at the reduced rate in Ceuta and Melilla.
    Importe sumaAgrarios, sumaAgrariosCeuta, sumaRetencionesAgrarias;
    for (const SumasDirecta& a : e.actividades) {
        (a.ceutaMelilla ? sumaAgrariosCeuta : sumaAgrarios) += a.ingresosAgrarios[t - 1];
        sumaRetencionesAgrarias += a.retencionesAgrarias[t - 1];
    }
    const Importe agrarios = ParteDe(sumaAgrarios, p);
    const Importe agrariosCeuta = ParteDe(sumaAgrariosCeuta, p);
    PagoAgrario agrario = CalcularPagoAgrario(agrarios, Importe());
    agrario.pago += AplicarTanto(agrariosCeuta, TantoCeutaMelilla(PorCiento(2)));
    // No instalment is negative: a quarter whose credit notes pass its sales pays nothing, as
    // the form's own [09] takes it (the import fixes [09] when part of it is of Ceuta or Melilla).
    agrario.pago = std::max(agrario.pago, Importe());
    if (agrario.pago > Importe()) agrario.retenciones = ParteDe(sumaRetencionesAgrarias, p);
    c[8] = agrarios + agrariosCeuta;
    c[9] = agrario.pago;
    c[10] = agrario.retenciones;
    c[11] = c[9] - c[10];

    // Section III.
    c[12] = SumaPagosPrevios(c[7], c[11]);
    c[35] = MinoracionRendimientoAnterior(e.rendimientoAnterior);
    r.avisarMinoracion = e.rendimientoAnterior.esCero();
    std::array<Importe, 4> ingresosTrimestre{};
    for (int q = 0; q < 4; ++q) {
        Importe suma;
        for (const SumasDirecta& a : e.actividades) suma += a.ingresos[q] + a.ingresosAgrarios[q];
        ingresosTrimestre[q] = ParteDe(suma, p);
    }
    const Importe deduccion = DeduccionVivienda130(vivienda, c[3], c[8], anteriores16,
                                                   EstimacionAnual(ingresosTrimestre, t));
    const Importe pendiente = -e.anteriores.negativo(15) - e.anteriores.positivo(32);
    const Total130 total = TotalLiquidacion130(c[12], c[35], pendiente, deduccion);
    c[31] = total.diferencia;
    c[32] = total.compensacion;
    c[36] = total.vivienda;
    c[33] = total.total;
    c[14] = Importe();
    c[15] = c[33] - c[14];
    return r;
}

int LeerActividades130(BaseDatos& db, const QString& codigo, Entrada130& e,
                       Importe& netoAnterior) {
    QStringList columnas{QStringLiteral("CodigoPostal"), QStringLiteral("CoeficienteGastos"),
                         QStringLiteral("NetoAnterior"), QStringLiteral("Regimen")};
    for (const char* campo : {"IngresoTrimestre", "GastosTrimestre", "RetencionTrimestre",
                              "AgrariasIngresoTrimestre", "AgrariasRetencionTrimestre"})
        for (int q = 1; q <= 4; ++q)
            columnas << QString::fromLatin1(campo) + QString::number(q);
    columnas << QStringLiteral("TipoActividad");
    const QString sql = QStringLiteral("SELECT ") + columnas.join(u", ") +
                        QStringLiteral(" FROM [Actividades Directas] WHERE Codigo = ? ORDER BY "
                                       "Contador");
    int actividades = 0;
    netoAnterior = Importe();
    e.actividades.clear();
    db.recorrerFilas(sql, {codigo}, [&](const QVector<QVariant>& f) {
        ++actividades;
        SumasDirecta s;
        s.ceutaMelilla = EnCeutaMelilla(f[0].toString());
        // An agricultural activity pays on its income: its card's coefficient is no allowance of
        // the business yield.
        if (f[24].toString().trimmed().compare(u"A", Qt::CaseInsensitive) != 0)
            s.coeficiente =
                CoeficienteGastosAplicable(f[3].toString(), Informes::ImporteDeValor(f[1]));
        netoAnterior += Informes::ImporteDeValor(f[2]);
        std::array<Importe, 4>* destinos[] = {&s.ingresos, &s.gastos, &s.retenciones,
                                               &s.ingresosAgrarios, &s.retencionesAgrarias};
        for (int k = 0; k < 5; ++k)
            for (int q = 0; q < 4; ++q)
                (*destinos[k])[q] = Informes::ImporteDeValor(f[4 + 4 * k + q]);
        e.actividades.push_back(s);
        return true;
    });
    return actividades;
}

void Importar130(ImpresoCargado& impreso, ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso) {
    BaseDatos& db = *fuente.datos;
    const QString& codigo = datos.codigoContribuyente;
    Entrada130 e;
    const int t = datos.periodo.trimmed().toInt();
    e.trimestre = t >= 1 && t <= 3 ? t : 4;
    e.participacion = datos.participacion;
    e.pagoHipoteca = datos.pagoHipoteca;

    int actividades = 0;
    Importe netoAnterior;
    paso.contexto = QStringLiteral("Actividades Directas");
    paso([&] { actividades = LeerActividades130(db, codigo, e, netoAnterior); });
    if (actividades == 0) {
        AvisarSinDatosImportacion();
        throw ImportacionAbandonada{};
    }
    // The minoration looks at the yield of every activity of the taxpayer the year before.
    e.rendimientoAnterior =
        netoAnterior +
        SumaNetoAnterior(db, QStringLiteral("Modulos Empresariales"), codigo, paso) +
        SumaNetoAnterior(db, QStringLiteral("Modulos Agrarios"), codigo, paso);

    paso.contexto = QStringLiteral("Liquidaciones");
    e.anteriores =
        LeerValoresAnteriores(db, datos.prefijo + datos.identificador.trimmed(),
                              QStringLiteral("130E"), e.trimestre,
                              QList<int>(std::begin(kCasillasAnteriores130),
                                         std::end(kCasillasAnteriores130)),
                              paso);

    // The activities' sums take an entry by its income-tax marks: one with none left out.
    paso.contexto = QStringLiteral("Movimientos");
    AvisarSinMarca(
        QStringLiteral("Estos asientos de la actividad directa no tienen marcada la columna "
                       "«I.R.P.F.» en ninguna línea (ni «Sí» ni «No»), como quedan los hechos con "
                       "un concepto sin marcas: no se han sumado en los ingresos ni en los gastos "
                       "del impreso. Márquelos en la ventana de movimientos, salga de ella para "
                       "que se acumulen y vuelva a importar."),
        AsientosSinMarca(db,
                         QStringLiteral(" FROM Movimientos WHERE Codigo = ? AND Contador > 0 AND "
                                        "TipoActividad = 'D' AND Trim('' & ClaseMov) NOT IN "
                                        "('P', 'S') AND Trim('' & IRPF1) = '' AND Trim('' & "
                                        "IRPF2) = '' AND Trim('' & IRPF3) = '' AND "
                                        "ImporteFactura <> 0 AND Nz(Month(Fecha), 12) <= ?"),
                         {codigo, 3 * e.trimestre}, paso));

    const Resultado130 r = Liquidar130(e);
    if (r.avisarMinoracion)
        AvisarSinRendimientoAnterior(QStringLiteral("la actividad directa"), QStringLiteral("   "));
    datos.pagoHipoteca = r.pagoHipoteca;
    // The recalculation keeps the reduced instalment of Ceuta and Melilla in [04].
    impreso.ActividadCeutaMelilla = e.hayCeutaMelilla() ? 1 : 0;
    CasillasImportacion c(impreso);
    for (int k = 1; k <= 15; ++k)
        c.numero(1, k, r.casillas[k]);
    for (int k : {31, 32, 35, 33, 36})
        c.numero(1, k, r.casillas[k]);
    // [09] at the reduced rate for agricultural income of Ceuta and Melilla is kept the same way.
    for (const SumasDirecta& a : e.actividades)
        if (a.ceutaMelilla && !a.ingresosAgrarios[e.trimestre - 1].esCero()) c.fijar(1, 9);
}
