#include "forms/import/importar_130.h"

#include "forms/engine/impreso_cargado.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/report/fila.h"
#include "taxpayers/calculo_directa.h"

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

Resultado130 Liquidar130(const Entrada130& e) {
    Resultado130 r;
    auto& c = r.casillas;
    const int t = e.trimestre;
    const Importe p = e.participacion;
    const SumasDirecta& g = e.general;
    const SumasDirecta& cm = e.ceutaMelilla;

    // Business and agricultural income together give no habitual-residence deduction.
    r.pagoHipoteca = e.pagoHipoteca;
    const Importe ingresosEmpresa = HastaTrimestre(g.ingresos, t) + HastaTrimestre(cm.ingresos, t);
    const Importe ingresosAgrarios = g.ingresosAgrarios[t - 1] + cm.ingresosAgrarios[t - 1];
    if (!ingresosEmpresa.esCero() && !ingresosAgrarios.esCero())
        r.pagoHipoteca = QStringLiteral("No");
    const ViviendaHabitual vivienda = ViviendaDe(r.pagoHipoteca);

    // Section I: the year to date, the allowance for expenses hard to justify shared by all the
    // activities, in Ceuta and Melilla at the reduced rate.
    Importe provision = ParteDe(Importe::desdeEntero(2000), p);
    const RendimientoDirecta general =
        CalcularRendimientoDirecta(ParteDe(HastaTrimestre(g.ingresos, t), p),
                                   ParteDe(HastaTrimestre(g.gastos, t), p), g.coeficiente,
                                   provision, PorCiento(20));
    c[1] = general.ingresos;
    c[2] = general.gastos;
    c[3] = general.neto;
    c[4] = general.pago;
    c[6] = ParteDe(HastaTrimestre(g.retenciones, t), p);
    if (e.hayCeutaMelilla) {
        const RendimientoDirecta ceuta =
            CalcularRendimientoDirecta(ParteDe(HastaTrimestre(cm.ingresos, t), p),
                                       ParteDe(HastaTrimestre(cm.gastos, t), p), cm.coeficiente,
                                       provision, TantoCeutaMelilla(PorCiento(20)));
        c[1] += ceuta.ingresos;
        c[2] += ceuta.gastos;
        c[3] += ceuta.neto;
        c[4] += ceuta.pago;
        c[6] += ParteDe(HastaTrimestre(cm.retenciones, t), p);
    }
    const Importe anteriores16 = e.anteriores.positivo(36);
    c[5] = PagosAnteriores130(e.anteriores.positivo(7),
                              vivienda.aplica && !c[3].esCero() ? anteriores16 : Importe());
    c[7] = c[4] - c[5] - c[6];

    // Section II: the quarter's agricultural income, at the reduced rate in Ceuta and Melilla.
    const Importe agrarios = ParteDe(g.ingresosAgrarios[t - 1], p);
    const Importe agrariosCeuta = ParteDe(cm.ingresosAgrarios[t - 1], p);
    PagoAgrario agrario = CalcularPagoAgrario(agrarios, Importe());
    agrario.pago += AplicarTanto(agrariosCeuta, TantoCeutaMelilla(PorCiento(2)));
    if (agrario.pago > Importe())
        agrario.retenciones = ParteDe(g.retencionesAgrarias[t - 1], p) +
                              ParteDe(cm.retencionesAgrarias[t - 1], p);
    c[8] = agrarios + agrariosCeuta;
    c[9] = agrario.pago;
    c[10] = agrario.retenciones;
    c[11] = c[9] - c[10];

    // Section III.
    c[12] = SumaPagosPrevios(c[7], c[11]);
    c[35] = MinoracionRendimientoAnterior(e.rendimientoAnterior);
    r.avisarMinoracion = e.rendimientoAnterior.esCero();
    std::array<Importe, 4> ingresosTrimestre{};
    for (int q = 0; q < 4; ++q)
        ingresosTrimestre[q] = ParteDe(g.ingresos[q] + cm.ingresos[q] + g.ingresosAgrarios[q] +
                                           cm.ingresosAgrarios[q],
                                       p);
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
                        QStringLiteral(" FROM [Actividades Directas] WHERE Codigo = ?");
    int actividades = 0;
    netoAnterior = Importe();
    e.general = e.ceutaMelilla = SumasDirecta();
    e.hayCeutaMelilla = false;
    db.recorrerFilas(sql, {codigo}, [&](const QVector<QVariant>& f) {
        ++actividades;
        const bool ceuta = EnCeutaMelilla(f[0].toString());
        e.hayCeutaMelilla = e.hayCeutaMelilla || ceuta;
        SumasDirecta& s = ceuta ? e.ceutaMelilla : e.general;
        // An agricultural activity pays on its income: its card's coefficient is no allowance of
        // the business yield.
        if (f[24].toString().trimmed().compare(u"A", Qt::CaseInsensitive) != 0)
            s.coeficiente = std::max(
                s.coeficiente,
                CoeficienteGastosAplicable(f[3].toString(), Informes::ImporteDeValor(f[1])));
        netoAnterior += Informes::ImporteDeValor(f[2]);
        std::array<Importe, 4>* destinos[] = {&s.ingresos, &s.gastos, &s.retenciones,
                                               &s.ingresosAgrarios, &s.retencionesAgrarias};
        for (int k = 0; k < 5; ++k)
            for (int q = 0; q < 4; ++q)
                (*destinos[k])[q] += Informes::ImporteDeValor(f[4 + 4 * k + q]);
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
    impreso.ActividadCeutaMelilla = e.hayCeutaMelilla ? 1 : 0;
    CasillasImportacion c(impreso);
    for (int k = 1; k <= 15; ++k)
        c.numero(1, k, r.casillas[k]);
    for (int k : {31, 32, 35, 33, 36})
        c.numero(1, k, r.casillas[k]);
    // [09] at the reduced rate for agricultural income of Ceuta and Melilla is kept the same way.
    if (!e.ceutaMelilla.ingresosAgrarios[e.trimestre - 1].esCero()) c.fijar(1, 9);
}
