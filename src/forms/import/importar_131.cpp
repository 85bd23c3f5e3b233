/*
 * Works out the quarterly instalment 131 for module activities and writes it onto page 1 of the
 * loaded form. Importar131 builds an Entrada131 from the books in steps run through
 * PasoImportacion: business modules, agricultural modules, the previous year's yields, the
 * entries' withholdings and the stored earlier quarters. It then hands that input to Liquidar131,
 * which fills a Resultado131 indexed by box number without touching the database.
 * FilasActividades131 first shapes the activities into the form's four rows. Only nonzero boxes up
 * to 42, the rows' epigraphs, and boxes 49 and 44 are written back.
 */
#include "forms/import/importar_131.h"

#include "entries/renta_actividad.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/report/fila.h"
#include "platform/text/cantidad_exacta.h"

namespace {

// The first box of each activity row: epigraph, yield, percentage, amount.
constexpr int kFilas131[] = {27, 31, 35, 39};

// Matches the percentage box of each row, which is the row's first box plus two: 29, 33, 37 or 41.
// These boxes are neither scaled by the share nor rounded as amounts.
bool EsPorcentaje131(int casilla) {
    for (int f : kFilas131)
        if (casilla == f + 2) return true;
    return false;
}

} // namespace

// Only these three codes are cut to their first four characters, so "69191" becomes "6919"; any
// other epigraph passes through unchanged.
QString EpigrafeEnFila(const QString& epigrafe) {
    if (epigrafe == u"69191" || epigrafe == u"65941" || epigrafe == u"453 1")
        return epigrafe.left(4);
    return epigrafe;
}

// The first three activities get a row each, and every later one adds into the fourth, whose
// epigraph ends up as the last one's. Example: a fourth activity with yield 1000 and amount 40
// gives 4; a fifth with 500 and 15 makes the row 1500 and 55, and the percentage 55 × 100 / 1500,
// about 3.67.
std::array<FilaActividad131, 4> FilasActividades131(const QList<ActividadModulos>& actividades) {
    std::array<FilaActividad131, 4> filas;
    for (qsizetype i = 0; i < actividades.size(); ++i) {
        const ActividadModulos& a = actividades[i];
        FilaActividad131& f = filas[std::min<qsizetype>(i, 3)];
        f.epigrafe = EpigrafeEnFila(a.epigrafe);
        f.neto += a.neto;
        f.cuota += a.cuota;
        // The row's percentage is its amount over its yield: a row without a positive yield
        // keeps the one it had.
        if (a.neto > Importe() && f.neto > Importe())
            f.tanto = (CantidadExacta(f.cuota) * CantidadExacta(100) / CantidadExacta(f.neto))
                          .aImporte();
    }
    return filas;
}

// The order matters. The share is applied before [06] and [08] are summed, and [09], [10], [44],
// [12] and [13] are only set after the housing deduction is known.
Resultado131 Liquidar131(const Entrada131& e) {
    Resultado131 r;
    auto& c = r.casillas;
    const Importe p = e.participacion;
    const Importe dos = Importe::desdeEntero(2);

    // Section I: the activities' amounts as their cards worked them out; the percentages are the
    // activity's, whatever the share.
    Importe rendimientoModulos;
    const auto filas = FilasActividades131(e.actividades);
    for (size_t i = 0; i < filas.size(); ++i) {
        // Row i starts at kFilas131[i]. For the second row, 31 holds the epigraph, 32 the yield,
        // 33 the percentage and 34 the amount.
        const int s = kFilas131[i];
        r.epigrafes[s] = filas[i].epigrafe;
        c[s + 1] = filas[i].neto;
        c[s + 2] = filas[i].tanto;
        c[s + 3] = filas[i].cuota;
        c[1] += c[s + 3];
        rendimientoModulos += c[s + 1];
    }
    // The group without data-base counts only with income.
    if (e.ingresos9999 > Importe()) c[2] = e.ingresos9999;
    c[3] = AplicarTanto(c[2], dos);
    // Section II.
    if (e.hayAgrarias) c[4] = e.ingresosAgrarios;
    c[5] = AplicarTanto(c[4], dos);
    // Section III.
    Importe retenciones = e.retencionesMovimientos;
    if (e.hayAgrarias) retenciones += e.retencionesAgrarias;
    if (e.ingresos9999 > Importe()) retenciones += e.retenciones9999;
    c[7] = retenciones;
    // A partner's share of the finished sums, each rounded once; the percentages stay whole.
    for (int k = 1; k <= 42; ++k)
        if (k != 9 && !EsPorcentaje131(k) && !c[k].esCero()) c[k] = ParteDe(c[k], p);
    // The yields kept apart for the deduction get the share as one sum.
    rendimientoModulos = ParteDe(rendimientoModulos, p);
    // [06] adds the already shared [01], [03] and [05].
    c[6] = c[1] + c[3] + c[5];
    c[49] = MinoracionRendimientoAnterior(e.rendimientoAnterior);
    r.avisarMinoracion = e.rendimientoAnterior.esCero();
    // [10]: a minoration above [08] leaves it negative, to be compensated later.
    c[8] = c[6] - c[7] - c[49];

    // Business quotas and agricultural income together give no habitual-residence deduction.
    r.pagoHipoteca = e.pagoHipoteca;
    // Business amounts together with agricultural income force the answer to "No", and the changed
    // answer also goes back to the caller.
    if (!c[1].esCero() && !c[4].esCero()) r.pagoHipoteca = QStringLiteral("No");
    const ViviendaHabitual vivienda = ViviendaDe(r.pagoHipoteca);
    Importe deduccion;
    if (vivienda.aplica) {
        // 0,5 % of the module yields, 2 % of the volumes, within the limit of the year.
        if (!c[1].esCero() && c[4].esCero())
            deduccion = AplicarTanto(rendimientoModulos, Importe::desdeDiezmilesimas(5000)) +
                        AplicarTanto(c[2], dos);
        else if (c[1].esCero() && !c[4].esCero())
            deduccion = AplicarTanto(c[4], dos);
        // The limit is the year's maximum less what earlier quarters put in [44]. With a maximum
        // of 660 and 600 already taken, 120 drops to 60; a limit at or below zero leaves nothing.
        const Importe limite = vivienda.maximo - e.anteriores.positivo(44);
        if (deduccion > limite) deduccion = limite > Importe() ? limite : Importe();
        std::array<Importe, 4> volumen{};
        for (int q = 0; q < 4; ++q)
            volumen[q] = ParteDe(e.volumenAgrario[q], p);
        // The volumes include group 9999. When the yields plus the annual estimate exceed the
        // ceiling, the deduction is cancelled.
        if (rendimientoModulos + EstimacionAnual(volumen, e.trimestre) > vivienda.estimacionMaxima)
            deduccion = Importe();
    }

    // The amount still to compensate is built from the earlier quarters' stored [12] negatives and
    // their [09].
    const Importe pendiente = -e.anteriores.negativo(12) - e.anteriores.positivo(9);
    c[9] = CompensacionNegativos(pendiente, c[8]);
    c[10] = c[8] - c[9];
    // [44] is taken only from a positive [10] and never exceeds it; [13] repeats [12] only when
    // [12] is positive.
    c[44] = c[10] > Importe() ? std::min(deduccion, c[10]) : Importe();
    c[10] -= c[44];
    c[12] = c[10];
    if (c[12] > Importe()) c[13] = c[12];
    return r;
}

void Importar131(ImpresoCargado& impreso, ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso) {
    BaseDatos& db = *fuente.datos;
    const QString& codigo = datos.codigoContribuyente;
    Entrada131 e;
    const int t = datos.periodo.trimmed().toInt();
    // Any period other than 1, 2 or 3, such as "4T" or an empty one, counts as the fourth quarter.
    // q then picks columns such as NetoTrimestre2.
    e.trimestre = t >= 1 && t <= 3 ? t : 4;
    e.participacion = datos.participacion;
    e.pagoHipoteca = datos.pagoHipoteca;
    const QString q = QString::number(e.trimestre);

    Importe netoAnterior;
    paso.contexto = QStringLiteral("Modulos Empresariales");
    // netoAnterior is zeroed in this step and then added to by the agricultural step, so this step
    // must run first.
    paso([&] {
        e.actividades.clear();
        netoAnterior = Importe();
        // Rows come in Contador order, which decides which activities fall into the fourth row.
        db.recorrerFilas(QStringLiteral("SELECT Epigrafe, NetoTrimestre%1, CuotaTrimestre%1, "
                                        "NetoAnterior FROM [Modulos Empresariales] WHERE "
                                        "Codigo = ? ORDER BY Contador")
                             .arg(q),
                         {codigo}, [&](const QVector<QVariant>& f) {
                             e.actividades << ActividadModulos{f[0].toString(),
                                                               Informes::ImporteDeValor(f[1]),
                                                               Informes::ImporteDeValor(f[2])};
                             netoAnterior += Informes::ImporteDeValor(f[3]);
                             return true;
                         });
    });
    int agrarias = 0;
    paso.contexto = QStringLiteral("Modulos Agrarios");
    paso([&] {
        agrarias = 0;
        e.ingresosAgrarios = e.retencionesAgrarias = e.ingresos9999 = e.retenciones9999 =
            Importe();
        e.volumenAgrario = {};
        db.recorrerFilas(
            QStringLiteral("SELECT Epigrafe, IngresosTrimestre%1, RetencionTrimestre%1, "
                           "NetoAnterior, IngresosTrimestre1, IngresosTrimestre2, "
                           "IngresosTrimestre3, IngresosTrimestre4 FROM [Modulos Agrarios] "
                           "WHERE Codigo = ?")
                .arg(q),
            {codigo}, [&](const QVector<QVariant>& f) {
                // Group 9999 rows don't count as agricultural activities, but their previous yield
                // and quarterly volumes still add in.
                const bool grupo9999 = f[0].toString().trimmed() == u"9999";
                const Importe ingresos = Informes::ImporteDeValor(f[1]);
                const Importe retencion = Informes::ImporteDeValor(f[2]);
                if (grupo9999) {
                    e.ingresos9999 += ingresos;
                    e.retenciones9999 += retencion;
                } else {
                    ++agrarias;
                    e.ingresosAgrarios += ingresos;
                    e.retencionesAgrarias += retencion;
                }
                netoAnterior += Informes::ImporteDeValor(f[3]);
                for (int k = 0; k < 4; ++k)
                    e.volumenAgrario[k] += Informes::ImporteDeValor(f[4 + k]);
                return true;
            });
    });
    e.hayAgrarias = agrarias > 0;
    // The import is also abandoned when group-9999 income is the only data, before anything is
    // written.
    if (e.actividades.isEmpty() && !e.hayAgrarias) {
        AvisarSinDatosImportacion();
        throw ImportacionAbandonada{};
    }
    // The minoration looks at the yield of every activity of the taxpayer the year before.
    e.rendimientoAnterior =
        netoAnterior + SumaNetoAnterior(db, QStringLiteral("Actividades Directas"), codigo, paso);

    // The withholdings the quarter deducts of the business activities' entries
    // (RetencionDeducible131), by the month they were collected in under the cash criterion; a
    // missing key counts as not under it.
    const QList<int> meses{3 * e.trimestre - 2, 3 * e.trimestre - 1, 3 * e.trimestre};
    // The parameters are the code, then the quarter's three months twice (for example 4, 5, 6, 4,
    // 5, 6 for the second quarter), in the order of the placeholders.
    QVariantList p{codigo};
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (int m : meses)
            p << m;
    paso.contexto = QStringLiteral("Movimientos");
    paso([&] {
        e.retencionesMovimientos = Importe();
        db.recorrerFilas(
            QStringLiteral(
                "SELECT Sum(Retencion) FROM Movimientos WHERE Codigo = ? AND TipoActividad = 'E' "
                "AND ") +
                CondicionRetencion131() + QStringLiteral(" AND ") +
                CondicionMesesImportacion(QStringLiteral("(?, ?, ?)")),
            p, [&e](const QVector<QVariant>& f) {
                e.retencionesMovimientos = Informes::ImporteDeValor(f[0]);
                // The single sum row is enough, and returning false stops reading.
                return false;
            });
    });

    // Earlier quarters' boxes 9, 12 and 44 are read under "131E", keyed by prefix and trimmed
    // identifier.
    paso.contexto = QStringLiteral("Liquidaciones");
    e.anteriores =
        LeerValoresAnteriores(db, datos.prefijo + datos.identificador.trimmed(),
                              QStringLiteral("131E"), e.trimestre,
                              QList<int>(std::begin(kCasillasAnteriores131),
                                         std::end(kCasillasAnteriores131)),
                              paso);

    const Resultado131 r = Liquidar131(e);
    if (r.avisarMinoracion)
        AvisarSinRendimientoAnterior(QStringLiteral("las actividades en modulos"),
                                     QStringLiteral("  "));
    datos.pagoHipoteca = r.pagoHipoteca;
    // A box whose amount is 0 keeps its cleared value; the minoration and the deduction are
    // always written.
    CasillasImportacion c(impreso);
    for (int k = 1; k <= 42; ++k) {
        // Percentages are written as computed and amounts are rounded first; epigraph text goes
        // only into boxes below 42.
        if (!r.casillas[k].esCero())
            c.numero(1, k,
                     EsPorcentaje131(k) ? r.casillas[k].aDouble()
                                        : RedondearImporte(r.casillas[k]).aDouble());
        if (k < 42 && !r.epigrafes[k].isEmpty()) c.texto(1, k, r.epigrafes[k]);
    }
    c.numero(1, 49, r.casillas[49]);
    c.numero(1, 44, r.casillas[44]);
}
