/*
 * Fills the IGIC returns 420, 421 and 425 from the taxpayer's books. Each import reads its rows
 * inside `paso` calls, with `paso.contexto` naming the table being read. It then gathers amounts
 * in arrays indexed by box number and writes them through `CasillasImportacion`. Last, it shows a
 * notice listing what it could not place. Models 420 and 421 read the entries and the IGIC
 * activities. Model 425 adds up the 420 returns already stored in `Liquidaciones`, lays the
 * activities out on pages 1 and 3, and then recalculates page 4.
 */
#include "forms/import/importar_igic.h"

#include "core/globales.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/recalculo.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/valores_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/importar_303.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/report/fila.h"
#include "platform/text/cantidad_exacta.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"

#include <QSet>
#include <array>
#include <map>
#include <vector>

namespace {

// Builds an amount from a count of ten-thousandths. Every rate in the tables below goes through
// it, so a rate read from the books is matched by exact equality.
constexpr Importe Tanto(int64_t diezmilesimas) {
    return Importe::desdeDiezmilesimas(diezmilesimas);
}

Importe Dinero(const QVariant& v) {
    return Informes::ImporteDeValor(v);
}

// A rate as people write it: "2,75", "35", "9,5".
QString TextoTipo(Importe tanto) {
    // Formats with two decimals, then strips trailing zeros, and the comma only once nothing is
    // left after it. The loop stops as soon as the comma is gone, so zeros of the integer part
    // survive: "35,00" becomes "35" (not "3"), "9,50" becomes "9,5" and "2,75" is left alone.
    QString t = FormatearImporte(tanto, u"0.00");
    while (t.contains(u',') && (t.endsWith(u'0') || t.endsWith(u',')))
        t.chop(1);
    return t;
}

// 1 % of the accrued quota, rounded once to the cent.
Importe UnoPorCiento(Importe cuota) {
    // Divides exactly, so only one rounding happens. For example, 1.234,56 / 100 = 12,3456, which
    // is rounded to the cent as 12,35.
    return (CantidadExacta(cuota) / CantidadExacta(100)).alCentimo();
}

void Avisar(const QStringList& lineas) {
    // An empty list shows no dialog, so callers can always call this whether or not they found
    // anything to report.
    if (lineas.isEmpty()) return;
    Dialogos::Mensaje(lineas.join(u'\n'), Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                      QStringLiteral("Importación"));
}

// The negative result of a stored return's box, as the positive amount to compensate.
Importe ACompensar(BaseDatos& db, const QString& clave, const QString& modelo, const QString& tipo,
                   int casilla) {
    // Stays a default `Importe` when the stored return has no negative value in that box. In that
    // case there is nothing to carry over.
    Importe r;
    db.recorrerFilas(QStringLiteral("SELECT ValorNume FROM Liquidaciones WHERE Codigo = ? AND "
                                    "Modelo = ? AND Tipo = ? AND Hoja = 1 AND IndexCampo = ? "
                                    "AND ValorNume < 0"),
                     {clave, modelo, tipo, casilla}, [&r](const QVector<QVariant>& f) {
                         // Only negative values are selected, so negating gives a positive amount.
                         // The callback returns false after the first row, which ends the walk.
                         r = -Dinero(f[0]);
                         return false;
                     });
    return r;
}

// ---------------------------------------------------------------------------------------------
// Model 420

// The rows of the sheet by rate: base, quota and rate boxes.
struct Tipo420 {
    int64_t tanto;
    int base, cuota, casillaTipo;
};
// Each entry is the rate, then the base box, the quota box and the rate box on sheet 1. The six
// rates differ from one another, so a rate matches at most one row.
constexpr Tipo420 kTipos420[] = {{0, 1, 6, 21},     {30000, 2, 7, 22},   {70000, 3, 8, 23},
                                 {95000, 4, 9, 24}, {135000, 5, 10, 28}, {200000, 49, 51, 50}};

// The lines of an unknown rate: how many, and their bases and quotas.
struct LineasSinFila {
    // Counts the entries of the `GROUP BY` groups that carried this rate, not single lines.
    long lineas = 0;
    Importe base, cuota;
};

} // namespace

void Importar420(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, const PeriodoImportacion& periodo,
                 PasoImportacion& paso) {
    BaseDatos& db = *fuente.datos;
    const QString& codigo = datos.codigoContribuyente;
    const QString clave = datos.prefijo + codigo;
    // Index 0 is unused, so box k is always `s[k]`.
    std::array<Importe, 56> s{}; // 1 to 55

    paso.contexto = QStringLiteral("Liquidaciones");
    // `anterior` is empty for the first quarter or a bad period, so nothing is carried into box 19
    // in those cases.
    if (!periodo.anterior.isEmpty())
        s[19] = paso(
            [&] { return ACompensar(db, clave, QStringLiteral("420E"), periodo.anterior, 20); });

    std::map<Importe, LineasSinFila> sinFila;
    if (!periodo.meses.isEmpty()) {
        paso.contexto = QStringLiteral("Movimientos");
        // Placeholders are bound in order: the taxpayer's code first, then the period's months
        // given twice over.
        QVariantList p{codigo};
        for (int i = 0; i < 2; ++i)
            for (int m : periodo.meses)
                p << m;
        // One pass over the quarter's entries for the three lines, added up over lines alike.
        QStringList claves{QStringLiteral("TipoIG"), QStringLiteral("RegimenIva")};
        QStringList sumas;
        for (int n = 1; n <= 3; ++n) {
            claves << QStringLiteral("IvaDeducible%1").arg(n)
                   << QStringLiteral("PorcentajeIva%1").arg(n);
            sumas << QStringLiteral("Sum(BaseImponible%1)").arg(n)
                  << QStringLiteral("Sum(CuotaIva%1)").arg(n);
        }
        // Columns come out as follows: 0 `TipoIG`, 1 `RegimenIva`, then each line's mark and rate
        // at 2/3, 4/5 and 6/7. The sums follow, with each line's base and quota at 8/9, 10/11 and
        // 12/13, and `Count(*)` at 14. Grouping by every key column gives one row per distinct
        // combination of type, regime, marks and rates.
        const QString sql = QStringLiteral("SELECT ") + claves.join(u", ") + QStringLiteral(", ") +
                            sumas.join(u", ") + QStringLiteral(", Count(*)") +
                            Seleccion303(periodo.meses.size()) + QStringLiteral(" GROUP BY ") +
                            claves.join(u", ");
        struct Grupo {
            bool ingreso, agricola;
            bool marcada[3];
            Importe tanto[3], base[3], cuota[3];
            long lineas;
        };
        std::vector<Grupo> grupos;
        // `paso` may run the lambda again after a failed read. Clearing first keeps a retry from
        // adding the same groups twice.
        paso([&] {
            grupos.clear();
            db.recorrerFilas(sql, p, [&grupos](const QVector<QVariant>& f) {
                Grupo g{};
                g.ingreso = f[0].toString() == u"I";
                g.agricola = f[1].toString() == u"A";
                for (int n = 0; n < 3; ++n) {
                    g.marcada[n] = f[2 + 2 * n].toString() == u"Sí";
                    g.tanto[n] = Dinero(f[3 + 2 * n]);
                    g.base[n] = Dinero(f[8 + 2 * n]);
                    g.cuota[n] = Dinero(f[9 + 2 * n]);
                }
                g.lineas = f[14].toLongLong();
                grupos.push_back(g);
                return true;
            });
        });
        for (const Grupo& g : grupos)
            for (int n = 0; n < 3; ++n) {
                // Only lines marked "Sí" are counted. Lines marked otherwise, or left blank, add
                // nothing to any box.
                if (!g.marcada[n]) continue;
                if (!g.ingreso) {
                    // Any type other than "I" is taken as deductible IGIC. Only its quota is used:
                    // it goes to box 14 when the regime is "A" and to box 12 otherwise. Its rate
                    // is never checked.
                    s[g.agricola ? 14 : 12] += g.cuota[n];
                    continue;
                }
                bool conFila = false;
                // For income, the base and quota go to the row whose rate equals this line's rate.
                // For example, a line at `Tanto(70000)` adds to boxes 3 and 8.
                for (const Tipo420& t : kTipos420)
                    if (g.tanto[n] == Tanto(t.tanto)) {
                        s[t.base] += g.base[n];
                        s[t.cuota] += g.cuota[n];
                        conFila = true;
                    }
                if (!conFila) {
                    // `std::map` keeps the unknown rates in ascending order, so the closing notice
                    // lists them from lowest to highest. Lines at the same rate from different
                    // groups are merged into one entry.
                    LineasSinFila& l = sinFila[g.tanto[n]];
                    l.lineas += g.lineas;
                    l.base += g.base[n];
                    l.cuota += g.cuota[n];
                }
            }
    }
    // A rate shows where its quota is above zero.
    for (const Tipo420& t : kTipos420)
        if (s[t.cuota] > Importe()) s[t.casillaTipo] = Tanto(t.tanto);

    // Written also for a quarter without entries: the amount carried and the year are kept.
    CasillasImportacion c(impreso);
    // Every box from 1 to 55 is written, zeros included. This overwrites whatever the form held
    // before.
    for (int k = 1; k <= 55; ++k)
        c.numero(1, k, s[k]);
    // Must come after the loop, otherwise the loop's zero for box 33 would replace the year.
    c.numero(1, 33, kAnyoFiscal);

    QStringList aviso;
    // One sentence per unknown rate. For example, rate 9,5 with 1 entry gives "Tipo 9,5 %: 1
    // línea, base …, cuota …".
    for (const auto& [tanto, l] : sinFila)
        aviso << QStringLiteral("Tipo %1 %: %2 %3, base %4, cuota %5.")
                     .arg(TextoTipo(tanto))
                     .arg(l.lineas)
                     .arg(l.lineas == 1 ? QStringLiteral("línea") : QStringLiteral("líneas"))
                     .arg(ImporteConMiles(l.base), ImporteConMiles(l.cuota));
    if (!aviso.isEmpty())
        aviso.prepend(QStringLiteral("El modelo 420 no tiene fila para el tipo de estas líneas de "
                                     "ingresos, que no se han sumado en ninguna casilla:"));
    Avisar(aviso);
}

// ---------------------------------------------------------------------------------------------
// Model 421

void Importar421(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso) {
    BaseDatos& db = *fuente.datos;
    const QString& codigo = datos.codigoContribuyente;
    const QString clave = datos.prefijo + codigo;
    // The period is compared as trimmed text. Anything other than "1" to "4" carries nothing over
    // and falls into the quarterly branch with a literal 0 quota.
    const QString periodo = datos.periodo.trimmed();
    const bool cuarto = periodo == u"4";
    std::array<Importe, 64> s{}; // 1 to 63
    std::array<QString, 64> t{};

    paso.contexto = QStringLiteral("Liquidaciones");
    // The second and third quarters take the negative result of box 17 of the previous quarter's
    // stored 421 as the amount to compensate. For "3" that is quarter "2".
    if (periodo == u"2" || periodo == u"3") {
        const QString anterior = QString::number(periodo.toInt() - 1);
        s[16] = paso([&] { return ACompensar(db, clave, QStringLiteral("421E"), anterior, 17); });
    } else if (cuarto) {
        // The fourth quarter instead sums box 17 of the stored quarters 1 to 3 into box 10,
        // whatever their sign.
        s[10] = paso([&] {
            Importe r;
            db.recorrerFilas(QStringLiteral("SELECT Sum(ValorNume) FROM Liquidaciones WHERE "
                                            "Codigo = ? AND Modelo = '421E' AND Tipo IN ('1', "
                                            "'2', '3') AND Hoja = 1 AND IndexCampo = 17"),
                             {clave}, [&r](const QVector<QVariant>& f) {
                                 r = Dinero(f[0]);
                                 return false;
                             });
            return r;
        });
    }

    // The quarter's quota, or in the fourth quarter the year's regularised units and quotas.
    QString sql;
    if (cuarto) {
        sql = QStringLiteral("SELECT CuotaDevengada");
        for (int u = 1; u <= 7; ++u)
            sql += QStringLiteral(", UnidadRegularizada%1").arg(u);
    } else {
        sql = QStringLiteral("SELECT RendimientoPrevio");
        for (int u = 1; u <= 7; ++u)
            sql += QStringLiteral(", Unidad%1").arg(u);
    }
    const bool trimestre = periodo == u"1" || periodo == u"2" || periodo == u"3";
    // Columns: 0 holds the devengada or previous yield, 1 to 7 the units, 8 the epigraph and 9 the
    // description. Column 10 holds the quarter's quota, or the constant 0 outside quarters 1 to 3.
    // Columns 11 and 12 hold the soportada and derivada quotas. Rows are taken in `Contador`
    // order, which decides which activities get the five slots.
    sql += QStringLiteral(", Epigrafe, Descripcion, %1, CuotaSoportada, CuotaDerivada FROM IGIC "
                          "WHERE Codigo = ? AND Regimen = 'S' AND %2 ORDER BY Contador")
               .arg(trimestre ? QStringLiteral("CuotaTrimestre") + periodo : QStringLiteral("0"),
                    CondicionActividadConEpigrafe());
    struct Actividad {
        Importe previo;
        std::array<Importe, 7> unidades;
        QString epigrafe, descripcion;
        Importe cuota, soportada, derivada;
    };
    std::vector<Actividad> actividades;
    paso.contexto = QStringLiteral("IGIC");
    // Cleared inside the lambda so a retried read does not append the activities twice.
    paso([&] {
        actividades.clear();
        db.recorrerFilas(sql, {codigo}, [&actividades](const QVector<QVariant>& f) {
            Actividad a;
            a.previo = Dinero(f[0]);
            for (int u = 0; u < 7; ++u)
                a.unidades[u] = Dinero(f[1 + u]);
            a.epigrafe = f[8].toString();
            a.descripcion = f[9].toString();
            a.cuota = Dinero(f[10]);
            a.soportada = Dinero(f[11]);
            a.derivada = Dinero(f[12]);
            actividades.push_back(a);
            return true;
        });
    });
    paso.contexto = QStringLiteral("Liquidaciones");

    QStringList sinSitio;
    // Activities are numbered from 1 in reading order, and the number picks both the slot and box
    // `s[numero]`.
    for (size_t i = 0; i < actividades.size(); ++i) {
        const Actividad& a = actividades[i];
        const int numero = static_cast<int>(i) + 1;
        if (numero <= 5) {
            // The sheet's first slot holds four characters of these epigraphs, the blank kept.
            const int slot = 24 + 8 * (numero - 1);
            QString epigrafe = a.epigrafe;
            if (epigrafe == u"69191" || epigrafe == u"722 1" || epigrafe == u"453 1")
                epigrafe = epigrafe.left(4);
            t[slot] = epigrafe;
            for (int u = 0; u < 7; ++u)
                s[slot + 1 + u] = a.unidades[u];
            s[numero] = a.previo;
        } else {
            sinSitio << QStringLiteral("Actividad %1: epígrafe %2, %3.")
                            .arg(numero)
                            .arg(a.epigrafe.trimmed(), a.descripcion.trimmed());
        }
        // The totals take every activity, including those past the fifth, so the totals stay whole
        // even when some activities have no boxes of their own.
        if (cuarto) {
            s[7] += a.previo;
            // Each activity's 1 % is rounded on its own before it is added, so the total can
            // differ by cents from 1 % of the summed quotas.
            s[8] += a.soportada + UnoPorCiento(a.previo);
            s[9] += a.derivada;
        } else {
            s[6] += a.cuota;
        }
    }

    CasillasImportacion c(impreso);
    for (int k = 1; k <= 63; ++k) {
        // Only non-zero amounts and non-empty texts are written, so the form's other boxes keep
        // their values.
        if (!s[k].esCero()) c.numero(1, k, s[k]);
        if (!t[k].isEmpty()) c.texto(1, k, t[k]);
    }
    // The return's own year, not the day's: a fourth quarter is filed the next January.
    c.numero(1, 22, kAnyoFiscal);
    // Prefers the source's taxpayer record and falls back to the one the open form has loaded.
    const RegistroDatos& contribuyente =
        fuente.contribuyente ? *fuente.contribuyente : impreso.contexto.registroContribuyente();
    // A participation of 100 always selects the taxpayer's own account. The leading blank is part
    // of the text written to box 79.
    c.texto(1, 79,
            u' ' + TextoCuentaImportacion(contribuyente, nullptr, Importe::desdeEntero(100)));

    if (!sinSitio.isEmpty())
        sinSitio.prepend(QStringLiteral("El modelo 421 tiene casillas para cinco actividades. Las "
                                        "cuotas de estas se han sumado en los totales, pero no "
                                        "tienen casillas propias:"));
    Avisar(sinSitio);
}

// ---------------------------------------------------------------------------------------------
// Model 425

namespace {

// The 420 boxes the summary adds up (page 2 sum) and the rate each sets.
struct Suma425 {
    int casilla420, suma, sumaTipo;
    int64_t tanto;
};
constexpr Suma425 kSumas425[] = {
    {1, 1, 0, 0},   {6, 2, 0, 0},         {2, 3, 0, 0},   {7, 4, 57, 30000},
    {3, 5, 0, 0},   {8, 6, 58, 70000},    {4, 7, 0, 0},   {9, 8, 59, 95000},
    {5, 9, 0, 0},   {10, 10, 60, 135000}, {49, 11, 0, 0}, {51, 12, 61, 200000},
    {52, 42, 0, 0}, {12, 44, 0, 0},       {13, 46, 0, 0}, {14, 48, 0, 0},
    {15, 49, 0, 0}, {16, 50, 0, 0},       {54, 51, 0, 0}};

// Rates of the summary rows that are typed by hand: sum and rate.
constexpr std::pair<int, int64_t> kTiposFijos425[] = {
    {64, 30000},  {65, 70000}, {66, 95000}, {67, 135000}, {69, 30000}, {70, 70000},  {71, 95000},
    {72, 135000}, {73, 70000}, {84, 30000}, {85, 70000},  {86, 95000}, {87, 135000}, {88, 200000}};

// Each activity's group: page 1 box, page 3 first row and quota row.
struct Grupo425 {
    int casilla, fila, cuota;
};
constexpr Grupo425 kGrupos425[] = {{18, 2, 66},  {25, 11, 73},  {32, 20, 80}, {39, 29, 87},
                                   {46, 38, 94}, {46, 47, 101}, {46, 56, 108}};

} // namespace

void Importar425(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso) {
    BaseDatos& db = *fuente.datos;
    const QString& codigo = datos.codigoContribuyente;
    const QString clave = datos.prefijo + codigo;
    const RegistroDatos& contribuyente =
        fuente.contribuyente ? *fuente.contribuyente : impreso.contexto.registroContribuyente();
    const bool compensar =
        TextoDeValor(contribuyente.campo(QStringLiteral("IvaTrimestre4"))).trimmed() == u"C";
    // Sized one past the highest box, so box k is the array's index k and indices 0 (and 0 to 1 on
    // page 3) stay unused.
    std::array<Importe, 89> resumen{};    // page 2, 1 to 88
    std::array<Importe, 130> actividad{}; // page 3, 2 to 129

    paso.contexto = QStringLiteral("Liquidaciones");
    struct Almacenada {
        QString modelo, tipo;
        int casilla;
        Importe valor;
    };
    std::vector<Almacenada> filas;
    paso([&] {
        filas.clear();
        db.recorrerFilas(QStringLiteral("SELECT Modelo, Tipo, IndexCampo, ValorNume FROM "
                                        "Liquidaciones WHERE Codigo = ? AND (Modelo = '420E' OR "
                                        "Modelo = '421E')"),
                         {clave}, [&filas](const QVector<QVariant>& f) {
                             // `Tipo` is trimmed so that the comparisons with "1" to "4" below
                             // match padded stored values.
                             filas.push_back({f[0].toString(), f[1].toString().trimmed(),
                                              f[2].toInt(), Dinero(f[3])});
                             return true;
                         });
    });
    // Stored 421 rows only serve this check. With none of either model stored, the form is left as
    // it was.
    if (filas.empty()) return AvisarSinDatosImportacion();

    QSet<QString> trimestres;
    for (const Almacenada& a : filas) {
        // Only 420 returns feed the summary. 421 rows are skipped here.
        if (a.modelo != u"420E") continue;
        // A quarter counts as stored before its zero values are skipped. A return of all zeros
        // therefore does not trigger the missing-quarter notice.
        trimestres.insert(a.tipo);
        if (a.valor.esCero()) continue;
        // The stored box numbers in `kSumas425` differ from one another, so each value adds to one
        // summary box at most. The rate box is set whenever some quarter has a non-zero amount
        // there. For example, 420 box 7 adds to summary box 4 and sets box 57 to `Tanto(30000)`.
        for (const Suma425& k : kSumas425)
            if (a.casilla == k.casilla420) {
                resumen[k.suma] += a.valor;
                if (k.sumaTipo) resumen[k.sumaTipo] = Tanto(k.tanto);
            }
        // Positive results of box 20 add up over the year in box 125. A negative result counts
        // only in the fourth quarter, where it is written as a positive amount.
        if (a.casilla == 20) {
            if (a.valor > Importe())
                actividad[125] += a.valor;
            else if (a.tipo == u"4")
                actividad[compensar ? 127 : 128] = -a.valor;
        }
    }

    CasillasImportacion c(impreso);
    QStringList aviso;
    for (int t = 1; t <= 4; ++t)
        if (!trimestres.contains(QString::number(t)))
            aviso << QStringLiteral("No está guardado el modelo 420 del trimestre %1.").arg(t);

    paso.contexto = QStringLiteral("IGIC");
    QString sql = QStringLiteral("SELECT Descripcion, Epigrafe, Regimen, CuotaDevengada, "
                                 "CuotaSoportada, IndiceTemporada, PorcentajeMinimo");
    for (int u = 1; u <= 7; ++u)
        sql += QStringLiteral(", UnidadRegularizada%1").arg(u);
    // Activities with the largest `CuotaDerivada` come first and take the first groups. Ties keep
    // their order of entry.
    sql += QStringLiteral(" FROM IGIC WHERE Codigo = ? AND (Regimen = 'S' OR Regimen = 'G') AND ") +
           CondicionActividadConEpigrafe() +
           QStringLiteral(" ORDER BY CuotaDerivada DESC, Contador");
    std::vector<QVector<QVariant>> actividades;
    paso([&] {
        actividades.clear();
        db.recorrerFilas(sql, {codigo}, [&actividades](const QVector<QVariant>& f) {
            actividades.push_back(f);
            return true;
        });
    });
    paso.contexto = QStringLiteral("Liquidaciones");
    const size_t grupos = std::size(kGrupos425);
    for (size_t i = 0; i < actividades.size(); ++i) {
        const QVector<QVariant>& f = actividades[i];
        const QString descripcion = f[0].toString(), epigrafe = f[1].toString();
        const QString nombre = QStringLiteral("Actividad %1: epígrafe %2, %3")
                                   .arg(i + 1)
                                   .arg(epigrafe.trimmed(), descripcion.trimmed());
        // Only seven groups exist, so the eighth activity onward is named in the notice and
        // skipped entirely.
        if (i >= grupos) {
            // Its rows would overwrite the seventh's.
            aviso << nombre + QStringLiteral(": la hoja 3 no tiene filas para ella y no se ha "
                                             "importado.");
            continue;
        }
        // From the fifth activity on, and only when there are more than five, page 1's group at
        // box 46 is written again. The notice tells the user that only the last activity written
        // shows there.
        if (i >= 4 && actividades.size() > 5)
            aviso << nombre + QStringLiteral(": comparte el grupo de la hoja 1 de las actividades "
                                             "quinta a séptima, que muestra la última.");
        // Page 1 gets the description, a 1, the epigraph, and 5 for regime "S" or 1 for any other
        // regime, in four consecutive boxes from `g.casilla`.
        const Grupo425& g = kGrupos425[i];
        c.texto(1, g.casilla, descripcion);
        c.numero(1, g.casilla + 1, 1);
        c.texto(1, g.casilla + 2, epigrafe);
        c.numero(1, g.casilla + 3, f[2].toString() == u"S" ? 5 : 1);
        c.texto(3, g.fila, epigrafe);
        // Units 7 to 13 go to page 3 right after the epigraph row, with the devengada at `fila` +
        // 8. For the first group that is 3 to 9 and then 10.
        for (int u = 0; u < 7; ++u)
            actividad[g.fila + 1 + u] = Dinero(f[7 + u]);
        const Importe devengada = Dinero(f[3]);
        actividad[g.fila + 8] = devengada;
        // Column 4 is `CuotaSoportada`, added to 1 % of the devengada. Column 5 goes to `cuota` +
        // 1 and column 6 to `cuota` + 3, with `cuota` + 2 left at zero.
        actividad[g.cuota] = UnoPorCiento(devengada) + Dinero(f[4]);
        actividad[g.cuota + 1] = Dinero(f[5]);
        actividad[g.cuota + 3] = Dinero(f[6]);
    }

    const int64_t kTipos[] = {30000, 70000, 95000, 135000, 200000};
    // Rate boxes 57 to 61 that no stored quarter set still get their row's rate, so the form
    // always shows all five.
    for (int i = 0; i < 5; ++i)
        if (resumen[57 + i].esCero()) resumen[57 + i] = Tanto(kTipos[i]);
    // These boxes get their fixed rate unconditionally, after the sums above.
    for (const auto& [suma, tanto] : kTiposFijos425)
        resumen[suma] = Tanto(tanto);

    // The year's taxable bases: the bases by rate of page 2.
    for (int k : {1, 3, 5, 7, 9, 11})
        actividad[129] += resumen[k];
    // The mark "F" keeps an imported value where a box's definition would compute another.
    for (int k = 1; k <= 88; ++k) {
        // Zeros are written too, to clear earlier values. Only non-zero boxes are marked, so an
        // empty box stays free for its definition to compute.
        c.numero(2, k, resumen[k]);
        if (!resumen[k].esCero()) c.fijar(2, k);
    }
    for (int k = 2; k <= 129; ++k) {
        c.numero(3, k, actividad[k]);
        if (!actividad[k].esCero()) c.fijar(3, k);
    }
    // Page 4 is recalculated after all of pages 2 and 3 are written, so it sees the imported
    // values. A form with fewer pages is left unrecalculated.
    if (impreso.numeroHojas() >= 4) RecalcularModelo(impreso, 4, 0);
    Avisar(aviso);
}
