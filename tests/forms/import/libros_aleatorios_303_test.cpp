#include "forms/import/libro_303.h"

#include "../../listings/libro_azar.h"
#include "entries/iva_asiento.h"
#include "listings/libro_iva.h"
#include "listings/resumen_iva.h"
#include "listings/resumenes_actividad.h"
#include "platform/text/formato.h"

// Random books of a year through the VAT return 303 of each quarter, the VAT summary of each
// activity and the VAT registers: one rule (DestinoLineaIva, MesIva) decides what each line counts
// and when, so the three agree to the cent. The seed is printed with every failure; RUK_SEMILLA
// repeats a run.
namespace libros_aleatorios_303 {

using namespace libros_aleatorios;

// A quarter's figures, side by side: the 303's box and what the other place shows.
struct Par {
    const char* que;
    Importe declaracion, otro;
};

std::string Diferencias(const std::vector<Par>& pares) {
    QStringList t;
    for (const Par& p : pares)
        if (p.declaracion != p.otro)
            t << QStringLiteral("%1: 303 %2, otro %3")
                     .arg(QString::fromLatin1(p.que), ImporteConMiles(p.declaracion),
                          ImporteConMiles(p.otro));
    return t.join(u'\n').toStdString();
}

// The bases the VAT registers list for the 303's additional information, by the quarter the
// return counts them in: [59] intra-community deliveries, [60] exports, [61] not subject.
using Informativas = std::array<std::array<Importe, 3>, 4>;

// Walks a register's rows along its entries: the register's rows of each entry are its lines
// that have one (LineaEnLibroIva), in order.
class LineasDelRegistro {
public:
    explicit LineasDelRegistro(const std::vector<MovimientoLibro>& movimientos) {
        for (const MovimientoLibro& m : movimientos)
            porContador_.insert(m.contador, &m);
    }

    // The entry of the next row and the index of the line it prints; 3 when the entry has none
    // left.
    std::pair<const MovimientoLibro*, int> siguiente(const FilaLibro& f) {
        const MovimientoLibro* m = porContador_.value(f.movimiento);
        linea_ = f.movimiento == anterior_ ? linea_ + 1 : 0;
        anterior_ = f.movimiento;
        while (linea_ < 3 && !LineaEnLibroIva(*m, m->lineas[linea_]))
            ++linea_;
        return {m, linea_};
    }

private:
    QHash<qint64, const MovimientoLibro*> porContador_;
    qint64 anterior_ = 0;
    int linea_ = 0;
};

void SumarInformativas(const std::vector<MovimientoLibro>& movimientos, bool emitidas,
                       Informativas& suma) {
    LineasDelRegistro lineas(movimientos);
    for (const FilaLibro& f : FilasLibroIva(movimientos, ClientesLibro(), emitidas)) {
        const auto [movimiento, linea] = lineas.siguiente(f);
        const MovimientoLibro& m = *movimiento;
        if (linea == 3 || !RegimenDeclaraIva(m.regimenIva)) continue;
        const LineaIva& l = m.lineas[linea];
        const std::optional<int> mes =
            MesIva(m.fecha, m.claveCriterioCaja, m.fechaCobro, 2016, m.tipoIG, m.claseMov);
        const int informativa = DestinoLineaIva({m.regimenIva, m.tipoIG, m.claseMov, l.deducible,
                                                 l.base, l.porcentajeEquiva, l.porcentajeIva})
                                    .informativa;
        const int k = informativa == 32 ? 0 : informativa == 65 ? 1 : informativa == 64 ? 2 : -1;
        if (mes && k >= 0) suma[(*mes - 1) / 3][k] += *f.baseImponible;
    }
}

// The bases of the undated entries for the 303's additional information, by the quarter the
// return counts them in: the register, which lists by date, has no row for them.
void SumarInformativasSinFecha(const std::vector<MovimientoLibro>& movimientos,
                               Informativas& suma) {
    for (const MovimientoLibro& m : movimientos) {
        if (m.fecha.isValid() || !RegimenDeclaraIva(m.regimenIva)) continue;
        const std::optional<int> mes =
            MesIva(m.fecha, m.claveCriterioCaja, m.fechaCobro, 2016, m.tipoIG, m.claseMov);
        if (!mes) continue;
        for (const LineaIva& l : m.lineas) {
            const int informativa = DestinoLineaIva({m.regimenIva, m.tipoIG, m.claseMov,
                                                     l.deducible, l.base, l.porcentajeEquiva,
                                                     l.porcentajeIva})
                                        .informativa;
            const int k =
                informativa == 32 ? 0 : informativa == 65 ? 1 : informativa == 64 ? 2 : -1;
            if (k >= 0) suma[(*mes - 1) / 3][k] += l.base;
        }
    }
}

// The surcharge on tobacco (1,75 %) of the entries, by the quarter the return counts it in.
void SumarTabaco(std::array<Importe, 4>& tabaco, const std::vector<MovimientoLibro>& movimientos) {
    for (const MovimientoLibro& m : movimientos) {
        if (!RegimenDeclaraIva(m.regimenIva)) continue;
        const std::optional<int> mes =
            MesIva(m.fecha, m.claveCriterioCaja, m.fechaCobro, 2016, m.tipoIG, m.claseMov);
        if (!mes) continue;
        for (const LineaIva& l : m.lineas)
            if (l.porcentajeEquiva == Importe::desdeDiezmilesimas(17500) &&
                DestinoLineaIva({m.regimenIva, m.tipoIG, m.claseMov, l.deducible, l.base,
                                 l.porcentajeEquiva, l.porcentajeIva})
                        .recargo == RecargoIva::PorTipo)
                tabaco[(*mes - 1) / 3] += l.cuotaEquivalencia;
    }
}

class LibrosAleatorios303 : public Libro303 {
protected:
    Importe Box(int casilla) const {
        return Importe::desdeDouble(Casilla(1, casilla)).value_or(Importe());
    }

    // The entries of an activity (its type and counter) as a listing reads them: every date, or
    // the year's.
    static std::vector<MovimientoLibro> Entradas(const QString& tipo, qint64 actividad,
                                                 const QString& tipoIG, bool todas) {
        LimitesLibro l;
        l.codigo = kCodigo303;
        l.tipoActividad = tipo;
        l.actividad = actividad;
        l.desde = QDate(2016, 1, 1);
        l.hasta = QDate(2016, 12, 31);
        FiltroLibro f;
        f.tipoIG = tipoIG;
        f.todasLasFechas = todas;
        return LeerMovimientosLibro(DbDatos, l, f);
    }
};

// For every book and quarter:
// - 303 ↔ VAT summary (the activities' summaries added up, with the entries of the module activity
//   that shares a counter: the return is the taxpayer's, a summary one activity's): the rate rows
//   [01] to [09], the surcharge rows of 5,2, 1,4 and 0,5 %, the intra-community acquisitions
//   [10]/[11] and their deduction [36] to [39], the reverse charges [12]/[13], the
//   rectifications [40]/[41] and the deductible quotas altogether. Where they differ by law, named:
//   the return puts the rates that are not of the year into the modifications [14]/[15] and their
//   surcharge into [25]/[26], the summary shows them by rate (7, 16, 8, 18 % and "Otros tipos");
//   the tobacco's surcharge of 1,75 % is in the first of the return's surcharge rows that the
//   quarter leaves free (a row of the form's, with its rate), in the summary's other rates;
//   the return has no base for the agricultural compensations [42], so the deductions are compared
//   by quota; its additional information (exempt supplies, exports, not subject) is in no summary.
// - 303 ↔ VAT registers, for every book: the additional information [59], [60] and [61] = the
//   bases the registers list for it, whatever the lines' mark, with an undated entry's, which the
//   return counts in the last period and the registers (by date) do not list.
// - VAT register ↔ VAT summary, for each activity and side: the register's lines that the return
//   counts, by the quarter the return counts them in, = the summary's less the undated entries'
//   own figures (the register reads the year's dates; the summary by month, as the return). The
//   register lists more, lawfully: exempt ("Ex") lines, lines left unmarked (the return counts
//   nothing of them and names their entries), the regimes that settle no VAT, lines of a class
//   that deducts nothing (the book of invoices keeps every invoice, RIVA arts. 63 and 64);
//   and it groups an invoice under the quarter it was booked in, the return an invoice under the
//   cash criterion under the quarter of its collection (RIVA art. 61 decies, LIVA art. 163
//   terdecies).
// About 45 s of a Debug build on a busy machine: each of the 250 books loads and imports the
// form four times through the forms engine, which is what the test walks; the books themselves
// cost little.
TEST_F(LibrosAleatorios303, DeclaracionResumenYRegistro) {
    const uint32_t semilla = SemillaDeLaRonda();
    SCOPED_TRACE("semilla " + std::to_string(semilla) + " (RUK_SEMILLA repite la serie)");
    Azar azar(semilla);
    contribuyente = ContribuyentePrueba(false);
    for (int n = 0; n < kLibros && !HasFailure(); ++n) {
        SCOPED_TRACE("libro " + std::to_string(n));
        const LibroAzar libro = CrearLibroAzar(azar, kCodigo303);
        // An entry of another year counts nowhere; an undated one the return and the summary
        // count in the year's last period (the return names it), while the register, which lists
        // by date, leaves it out: its own amounts are set aside, the rest of its book compared.
        ResumenIva resumen;
        std::array<Importe, 4> tabaco{};
        for (const ActividadAzar& a : libro.actividades) {
            const std::vector<MovimientoLibro> suyos =
                LeerMovimientosActividad(DbDatos, kCodigo303, a.contador);
            const ResumenIva r = CalcularResumenIva(suyos);
            std::vector<MovimientoLibro> suyosSinFecha;
            for (const MovimientoLibro& m : suyos)
                if (!m.fecha.isValid()) suyosSinFecha.push_back(m);
            const ResumenIva sinFecha = CalcularResumenIva(suyosSinFecha);
            SumarTabaco(tabaco, suyos);
            for (int q = 0; q < 4; ++q)
                SumarBloqueIva(resumen.trimestres[q], r.trimestres[q]);
            // The registers of the activity, issued and received: what their lines count, by the
            // side the return counts it on (an income line of class "X" goes with the deductions).
            std::array<std::array<BaseCuota, 4>, 2> registro{};
            std::array<Importe, 4> recargoRegistro{};
            for (const bool emitidas : {true, false}) {
                SCOPED_TRACE(emitidas ? "emitidas" : "recibidas");
                const std::vector<MovimientoLibro> movimientos =
                    Entradas(QStringLiteral("D"), a.contador,
                             emitidas ? QStringLiteral("I") : QStringLiteral("G"), false);
                const std::vector<FilaLibro> filas =
                    FilasLibroIva(movimientos, ClientesLibro(), emitidas);
                std::array<BaseCuota, 4> cuentan{}, listadas{};
                std::array<Importe, 4> recargoCuentan{}, recargoListadas{};
                for (const MovimientoLibro& m : movimientos) {
                    if (!RegimenDeclaraIva(m.regimenIva)) continue;
                    const std::optional<int> mes = MesIva(m.fecha, m.claveCriterioCaja,
                                                          m.fechaCobro, 2016, m.tipoIG, m.claseMov);
                    if (!mes) continue;
                    for (const LineaIva& l : m.lineas) {
                        const DestinoIva d =
                            DestinoLineaIva({m.regimenIva, m.tipoIG, m.claseMov, l.deducible,
                                             l.base, l.porcentajeEquiva, l.porcentajeIva});
                        if (d.figura == FiguraIva::Ninguna || d.figura == FiguraIva::Simplificado)
                            continue;
                        cuentan[(*mes - 1) / 3].base += l.base;
                        cuentan[(*mes - 1) / 3].cuota += l.cuotaIva;
                        if (d.recargo != RecargoIva::Ninguno)
                            recargoCuentan[(*mes - 1) / 3] += l.cuotaEquivalencia;
                    }
                }
                LineasDelRegistro lineas(movimientos);
                for (const FilaLibro& f : filas) {
                    const auto [movimiento, linea] = lineas.siguiente(f);
                    const MovimientoLibro& m = *movimiento;
                    EXPECT_EQ(f.trimestre, m.fecha.year() * 10 + (m.fecha.month() + 2) / 3);
                    ASSERT_LT(linea, 3);
                    const LineaIva& l = m.lineas[linea];
                    EXPECT_EQ(f.baseImponible, l.base);
                    EXPECT_EQ(f.cuotaIva, l.cuotaIva);
                    if (!RegimenDeclaraIva(m.regimenIva)) continue;
                    const std::optional<int> mes = MesIva(m.fecha, m.claveCriterioCaja,
                                                          m.fechaCobro, 2016, m.tipoIG, m.claseMov);
                    const DestinoIva d =
                        DestinoLineaIva({m.regimenIva, m.tipoIG, m.claseMov, l.deducible, l.base,
                                         l.porcentajeEquiva, l.porcentajeIva});
                    if (!mes || d.figura == FiguraIva::Ninguna ||
                        d.figura == FiguraIva::Simplificado)
                        continue;
                    const int q = (*mes - 1) / 3;
                    listadas[q].base += *f.baseImponible;
                    listadas[q].cuota += *f.cuotaIva;
                    registro[d.devengado ? 0 : 1][q].base += *f.baseImponible;
                    registro[d.devengado ? 0 : 1][q].cuota += *f.cuotaIva;
                    if (d.recargo != RecargoIva::Ninguno) {
                        recargoListadas[q] += *f.cuotaEquivalencia;
                        recargoRegistro[q] += *f.cuotaEquivalencia;
                    }
                }
                for (int q = 0; q < 4; ++q) {
                    SCOPED_TRACE("trimestre " + std::to_string(q + 1));
                    // Every line the return counts is in the register, once.
                    EXPECT_EQ(Diferencias({{"base", cuentan[q].base, listadas[q].base},
                                           {"cuota", cuentan[q].cuota, listadas[q].cuota},
                                           {"recargo", recargoCuentan[q], recargoListadas[q]}}),
                              "");
                }
            }
            for (int q = 0; q < 4; ++q) {
                SCOPED_TRACE("registros y resumen, trimestre " + std::to_string(q + 1));
                std::array<BaseCuota, 2> lado{};
                Importe recargo;
                for (int k = 0; k < kFilasResumenIva; ++k)
                    for (int l = 0; l < 2; ++l) {
                        const BaseCuota& c =
                            l == 0 ? r.trimestres[q].devengado[k] : r.trimestres[q].deducible[k];
                        lado[l].base += c.base;
                        lado[l].cuota += c.cuota;
                        // Less the undated entries' own figures.
                        const BaseCuota& s = l == 0 ? sinFecha.trimestres[q].devengado[k]
                                                    : sinFecha.trimestres[q].deducible[k];
                        lado[l].base -= s.base;
                        lado[l].cuota -= s.cuota;
                    }
                for (const Importe& i : r.trimestres[q].recargo)
                    recargo += i;
                for (const Importe& i : sinFecha.trimestres[q].recargo)
                    recargo -= i;
                EXPECT_EQ(Diferencias({{"devengado base", registro[0][q].base, lado[0].base},
                                       {"devengado cuota", registro[0][q].cuota, lado[0].cuota},
                                       {"deducible base", registro[1][q].base, lado[1].base},
                                       {"deducible cuota", registro[1][q].cuota, lado[1].cuota},
                                       {"recargo", recargoRegistro[q], recargo}}),
                          "");
            }
        }
        // The module activity's entries, in the return but in no direct activity's summary.
        {
            const std::vector<MovimientoLibro> modulos =
                Entradas(QStringLiteral("E"), libro.actividades[0].contador, QString(), true);
            const ResumenIva r = CalcularResumenIva(modulos);
            SumarTabaco(tabaco, modulos);
            for (int q = 0; q < 4; ++q)
                SumarBloqueIva(resumen.trimestres[q], r.trimestres[q]);
        }
        Informativas informativas{};
        for (const ActividadAzar& a : libro.actividades)
            for (const char* tipo : {"D", "E"})
                for (const bool emitidas : {true, false})
                    SumarInformativas(Entradas(QString::fromLatin1(tipo), a.contador,
                                               emitidas ? QStringLiteral("I") : QStringLiteral("G"),
                                               false),
                                      emitidas, informativas);
        // The undated entries' bases, which the return counts and the register does not list.
        Informativas informativasSinFecha{};
        for (const ActividadAzar& a : libro.actividades)
            for (const char* tipo : {"D", "E"})
                for (const bool emitidas : {true, false})
                    SumarInformativasSinFecha(
                        Entradas(QString::fromLatin1(tipo), a.contador,
                                 emitidas ? QStringLiteral("I") : QStringLiteral("G"), true),
                        informativasSinFecha);
        for (int t = 1; t <= 4; ++t) {
            SCOPED_TRACE("303 del trimestre " + std::to_string(t));
            ImportarImpreso(QStringLiteral("303"), QString::number(t), {.recalcular = false});
            const BloqueResumenIva& b = resumen.trimestres[t - 1];
            const auto fila = [&](int tanto) -> const BaseCuota& {
                const auto tipos = TiposResumenIva();
                for (size_t k = 0; k < tipos.size(); ++k)
                    if (tipos[k].tanto == Importe::desdeEntero(tanto)) return b.devengado[k];
                return b.devengado[kFilaOtrosTipos];
            };
            BaseCuota otrosTipos = b.devengado[kFilaOtrosTipos];
            for (int tanto : {7, 16, 8, 18}) {
                otrosTipos.base += fila(tanto).base;
                otrosTipos.cuota += fila(tanto).cuota;
            }
            Importe deducido;
            for (const BaseCuota& c : b.deducible)
                deducido += c.cuota;
            // The tobacco's surcharge: the summary shows it with the other rates, the return in
            // the first of its three surcharge rows the period leaves free (with its rate, 1,75 %),
            // or with the modifications [25]/[26] when none is.
            std::array<Importe, 3> recargos = {b.recargo[2], b.recargo[1], b.recargo[0]};
            Importe otrosRecargos = b.recargo[3] + b.recargo[4];
            for (int f = 0; f < 3; ++f)
                if (Box(11 + 3 * f) == Importe::desdeDiezmilesimas(17500)) {
                    recargos[f] = tabaco[t - 1];
                    otrosRecargos -= tabaco[t - 1];
                }
            const std::vector<Par> pares = {
                {"21 % base", Box(1), fila(21).base},
                {"21 % cuota", Box(3), fila(21).cuota},
                {"10 % base", Box(4), fila(10).base},
                {"10 % cuota", Box(6), fila(10).cuota},
                {"4 % base", Box(7), fila(4).base},
                {"4 % cuota", Box(9), fila(4).cuota},
                {"recargo 5,2 %", Box(12), recargos[0]},
                {"recargo 1,4 %", Box(15), recargos[1]},
                {"recargo 0,5 %", Box(18), recargos[2]},
                {"recargo, modificaciones y otros tipos", Box(36), otrosRecargos},
                {"intracomunitarias base", Box(19), b.devengado[kFilaIntracomunitarias].base},
                {"intracomunitarias cuota", Box(20), b.devengado[kFilaIntracomunitarias].cuota},
                {"sujeto pasivo base", Box(29), b.devengado[kFilaSujetoPasivo].base},
                {"sujeto pasivo cuota", Box(30), b.devengado[kFilaSujetoPasivo].cuota},
                {"modificaciones base", Box(33),
                 b.devengado[kFilaModificaciones].base + otrosTipos.base},
                {"modificaciones cuota", Box(34),
                 b.devengado[kFilaModificaciones].cuota + otrosTipos.cuota},
                {"intracomunitarias deducidas base", Box(60) + Box(61),
                 b.deducible[kFilaIntracomunitarias].base},
                {"intracomunitarias deducidas cuota", Box(26) + Box(38),
                 b.deducible[kFilaIntracomunitarias].cuota},
                {"rectificación base", Box(40), b.deducible[kFilaModificaciones].base},
                {"rectificación cuota", Box(41), b.deducible[kFilaModificaciones].cuota},
                {"cuotas deducidas",
                 Box(22) + Box(23) + Box(24) + Box(25) + Box(26) + Box(38) + Box(39) + Box(41),
                 deducido},
            };
            EXPECT_EQ(Diferencias(pares), "");
            // The additional information: the register's bases and the undated entries'.
            const auto adicional = [&](int casilla) {
                return Importe::desdeDouble(Casilla(4, casilla)).value_or(Importe());
            };
            const std::array<Importe, 3>& i = informativas[t - 1];
            const std::array<Importe, 3>& f = informativasSinFecha[t - 1];
            EXPECT_EQ(Diferencias({{"[59] entregas intracomunitarias", adicional(2), i[0] + f[0]},
                                   {"[60] exportaciones", adicional(3), i[1] + f[1]},
                                   {"[61] no sujetas", adicional(4), i[2] + f[2]}}),
                      "");
        }
    }
}

} // namespace libros_aleatorios_303
