/*
 * Fills pages 2 to 4 of the quarterly VAT return from the taxpayer's Iva activity rows and
 * Movimientos entries. ImportarPaginasSimplificado sets box 73 from two activity counts. It then
 * hands each simplified activity to BloqueEmpresarial or BloqueAgrario, which fill a shared zeroed
 * 74-row, two-column grid; afterwards column 1 is copied to page 2 and column 2 to page 3.
 * ImportarInformacionAnual lists up to six activities on page 4 and builds the year's volume from
 * this quarter's boxes, the stored earlier returns and the entries. Each database access runs
 * inside paso, with paso.contexto naming the table read next.
 */
#include "forms/import/importar_303_simplificado.h"

#include "core/tratar_error.h"
#include "entries/iva_asiento.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/importar_modelo.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/recordset.h"
#include "platform/report/fila.h"
#include "platform/text/cantidad_exacta.h"

#include <array>

namespace {

// Rows of the grid run 1 to 74; row 0 and column 0 stay unused so indices match box numbers.
constexpr int kFilasRs = 74;

Importe DineroIva(const Recordset& rs, const QString& campo) {
    return Informes::ImporteDeValor(rs.value(campo));
}

// A missing or null field gives an empty string, so tests such as tipo == "E" simply fail instead
// of reading a null.
QString TextoIva(const Recordset& rs, const QString& campo) {
    const QVariant v = rs.value(campo);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// For example Numerado("Unidad", 3) gives "Unidad3".
QString Numerado(const char* campo, int n) {
    return QString::fromLatin1(campo) + QString::number(n);
}

// The epigraphs whose form box also carries an auxiliary number: 1 for the main heading, 2 for
// its second group ("722 1", "69191", "453 1").
struct EpigrafeAuxiliar {
    QString texto;
    int numero = 0;
};
// The second-group form is tested before the main one, so "722 1" gives {"722", 2}, "722" gives
// {"722", 1}, and an epigraph in neither list gives {epigraph, 0}.
EpigrafeAuxiliar LeerEpigrafeAuxiliar(const QString& epigrafe) {
    static const std::array<std::pair<const char16_t*, const char16_t*>, 3> kSegundos = {
        {{u"722 1", u"722"}, {u"69191", u"6919"}, {u"453 1", u"453"}}};
    for (const auto& [segundo, principal] : kSegundos) {
        if (epigrafe == segundo) return {QString::fromUtf16(principal), 2};
        if (epigrafe == principal) return {epigrafe, 1};
    }
    return {epigrafe, 0};
}

// The auxiliary number is written only when it is not zero, so a plain epigraph leaves the box
// with text alone.
void EscribirEpigrafe(CasillasImportacion& c, int hoja, int casilla, const QString& epigrafe) {
    const EpigrafeAuxiliar e = LeerEpigrafeAuxiliar(epigrafe);
    c.texto(hoja, casilla, e.texto);
    if (e.numero) c.numero(hoja, casilla, e.numero);
}

using Rejilla = std::array<std::array<double, 3>, kFilasRs + 1>; // [row 1..74][column 1..2]

// The start of the first free block: a block is taken when its check row is not zero.
std::optional<std::pair<int, int>> BloqueLibre(const Rejilla& r, int primero, int segundo,
                                               int desplazamiento) {
    // The search order is column 1's first block, column 1's second, then column 2's two, giving
    // at most four blocks. With an empty grid and BloqueLibre(r, 9, 47, 16), row 25 is zero, so
    // the result is {1, 9}.
    for (int col = 1; col <= 2; ++col) {
        if (r[primero + desplazamiento][col] == 0) return std::pair{col, primero};
        if (r[segundo + desplazamiento][col] == 0) return std::pair{col, segundo};
    }
    return std::nullopt;
}

double Doble(Importe i) {
    return i.aDouble();
}

// A business block starting at s takes the epigraph at s+1 and module j's units and amount at rows
// s+2j and s+2j+1. So module 1 uses s+2 and s+3, and module 7 uses s+14 and s+15; its total at
// s+16 is the check row BloqueLibre tests.
void BloqueEmpresarial(CasillasImportacion& c, Rejilla& r, const Recordset& rs, int trimestre) {
    const auto libre = BloqueLibre(r, 9, 47, 16);
    if (!libre) return;
    const auto [col, s] = *libre;
    EscribirEpigrafe(c, col + 1, s + 1, TextoIva(rs, QStringLiteral("Epigrafe")));
    // In the fourth quarter, the regularised units replace the quarter's units.
    const char* unidad = trimestre == 4 ? "UnidadRegularizada" : "Unidad";
    Importe total;
    for (int j = 1; j <= 7; ++j) {
        const Importe unidades = DineroIva(rs, Numerado(unidad, j));
        Importe importe =
            (CantidadExacta(unidades) * CantidadExacta(DineroIva(rs, Numerado("Precio", j))))
                .alCentimo();
        r[s + 2 * j][col] = Doble(unidades);
        r[s + 2 * j + 1][col] = Doble(importe);
        // In quarters 1 to 3, rows s+14 and s+15 are overwritten with the quarter's lottery sales
        // and 21 % of them to the cent; for example, 1000.00 of sales gives 210.00. In the fourth
        // quarter they take the two lottery fields' sum and the accrued lottery quota.
        if (j == 7 && importe.esCero()) {
            // The seventh module without a price is the sale of lottery.
            if (trimestre < 4) {
                const Importe ventas = DineroIva(rs, Numerado("LoteriaTrimestre", trimestre));
                importe =
                    (CantidadExacta(ventas) * CantidadExacta(21) / CantidadExacta(100)).alCentimo();
                r[s + 14][col] = Doble(ventas);
            } else {
                r[s + 14][col] = Doble(DineroIva(rs, QStringLiteral("Loterias1P")) +
                                       DineroIva(rs, QStringLiteral("Loterias2P")));
                importe = DineroIva(rs, QStringLiteral("CuotaDevengadaLoterias"));
            }
            r[s + 15][col] = Doble(importe);
        }
        // The total includes the replaced lottery amount, not the zero module amount.
        total += importe;
    }
    // Quarters 1 to 3 leave row s+17 untouched and write the season index, percentage and quarter
    // quota at s+18 to s+20.
    if (trimestre < 4) {
        r[s + 16][col] = Doble(total);
        r[s + 18][col] = Doble(DineroIva(rs, QStringLiteral("IndiceTemporada")));
        r[s + 19][col] = Doble(DineroIva(rs, QStringLiteral("PorcentajeTrimestre")));
        r[s + 20][col] = Doble(DineroIva(rs, Numerado("CuotaTrimestre", trimestre)));
        return;
    }
    // In the fourth quarter, row s+16 holds the accrued quotas rather than the module total. Rows
    // s+22 to s+27 take the six fields in the array's order.
    r[s + 16][col] = Doble(DineroIva(rs, QStringLiteral("CuotaDevengadaLoterias")) +
                           DineroIva(rs, QStringLiteral("CuotaDevengada")));
    r[s + 21][col] = Doble(DineroIva(rs, QStringLiteral("CuotaSoportada")) +
                           DineroIva(rs, QStringLiteral("Por1Devengada")));
    const char* const cuarto[] = {"IndiceTemporada",  "Resultado",   "PorcentajeMinimo",
                                  "CuotaOtrosPaises", "CuotaMinima", "CuotaDerivada"};
    for (int k = 0; k < 6; ++k)
        r[s + 22 + k][col] = Doble(DineroIva(rs, QString::fromLatin1(cuarto[k])));
}

// An agricultural block has no text: its row s+1 holds the epigraph's last two characters as a
// number (0 when they are not digits). Row s+2, the income, is its check row.
void BloqueAgrario(Rejilla& r, const Recordset& rs, int trimestre) {
    const auto libre = BloqueLibre(r, 1, 39, 2);
    if (!libre) return;
    const auto [col, s] = *libre;
    r[s + 1][col] = TextoIva(rs, QStringLiteral("Epigrafe")).right(2).toInt();
    if (trimestre < 4) {
        r[s + 2][col] = Doble(DineroIva(rs, Numerado("IngresosTrimestre", trimestre)));
        r[s + 3][col] = rs.value(QStringLiteral("IndiceAgricola")).toDouble();
        r[s + 4][col] = Doble(DineroIva(rs, Numerado("CuotaDevengada", trimestre)));
        r[s + 5][col] = Doble(DineroIva(rs, QStringLiteral("PorcentajeTrimestre")));
        r[s + 6][col] = Doble(DineroIva(rs, Numerado("CuotaTrimestre", trimestre)));
        return;
    }
    Importe ingresos;
    for (int t = 1; t <= 4; ++t)
        ingresos += DineroIva(rs, Numerado("IngresosTrimestre", t));
    const Importe devengada = DineroIva(rs, QStringLiteral("CuotaDevengada"));
    r[s + 2][col] = Doble(ingresos);
    // The yearly index is only computed for positive income; otherwise row s+3 stays 0. For
    // example, 500.00 accrued over 10000.00 of income gives 0.05000, rounded to 5 decimals.
    if (ingresos > Importe())
        r[s + 3][col] =
            RedondearDecimal((CantidadExacta(devengada) / CantidadExacta(ingresos)).aDouble(), 5);
    r[s + 4][col] = Doble(devengada);
    // In the fourth quarter, rows s+5 and s+6 stay unwritten.
    r[s + 7][col] = Doble(DineroIva(rs, QStringLiteral("CuotaSoportada")) +
                          DineroIva(rs, QStringLiteral("Por1Devengada")));
    r[s + 8][col] = Doble(DineroIva(rs, QStringLiteral("CuotaDerivada")));
}

template <class Leer>
void RecorrerIva(BaseDatos& db, const QString& sql, const QString& codigo, PasoImportacion& paso,
                 Leer&& leer) {
    // The statement is opened as a snapshot with the taxpayer's code bound. Opening and each
    // moveNext go through paso, and leer sees every row in the statement's order.
    Recordset rs = paso([&] { return db.openRecordset(sql, {codigo}, TipoRecordset::Snapshot); });
    while (!rs.eof()) {
        leer(rs);
        paso([&] { rs.moveNext(); });
    }
    rs.close();
}

} // namespace

void ImportarPaginasSimplificado(CasillasImportacion& c, BaseDatos& db, const QString& codigo,
                                 int trimestre, PasoImportacion& paso) {
    paso.contexto = QStringLiteral("Iva");
    // Whether the taxpayer files exclusively under the simplified regime (box 73): "1" when every
    // VAT activity is in it, "2" when some are and others are not, "3" when none is.
    const auto contar = [&](const char* condicion) {
        return paso([&] {
            return db.contarFilas(QStringLiteral("SELECT Codigo FROM Iva WHERE Codigo = ? AND ") +
                                      CondicionActividadConEpigrafe() + QStringLiteral(" AND ") +
                                      QLatin1String(condicion),
                                  {codigo});
        });
    };
    // Box 73 example: 3 simplified activities and 0 others give "1"; with none simplified, "3"
    // wins whatever the other count is.
    const long simplificadas = contar("Regimen = 'S'");
    // Concatenating '' turns a null Regimen into an empty string, so an activity without a regime
    // counts among the others.
    const long otras = contar("('' & Regimen) <> 'S'");
    c.texto(1, 73, simplificadas == 0 ? QStringLiteral("3")
                   : otras == 0       ? QStringLiteral("1")
                                      : QStringLiteral("2"));
    // Zero-initialised: a zero check row is what marks a block as free.
    Rejilla r{};
    RecorrerIva(db,
                QStringLiteral("SELECT * FROM Iva WHERE Codigo = ? AND Regimen = 'S' AND ") +
                    CondicionActividadConEpigrafe() + QStringLiteral(" ORDER BY Contador"),
                codigo, paso, [&](const Recordset& rs) {
                    const QString tipo = TextoIva(rs, QStringLiteral("TipoActividad"));
                    // Activity types other than "E" and "A" take no block.
                    if (tipo == u"E")
                        BloqueEmpresarial(c, r, rs, trimestre);
                    else if (tipo == u"A")
                        BloqueAgrario(r, rs, trimestre);
                });
    // Rows 10 and 48 are the business blocks' epigraph boxes (s+1 for s = 9 and 47). Skipping them
    // keeps the text EscribirEpigrafe wrote from being overwritten by the grid's zero. Every other
    // cell is written, and only non-zero cells are fixed.
    for (int fila = 1; fila <= kFilasRs; ++fila) {
        if (fila == 10 || fila == 48) continue;
        for (int col = 1; col <= 2; ++col) {
            c.numero(col + 1, fila, r[fila][col]);
            if (r[fila][col] != 0) c.fijar(col + 1, fila);
        }
    }
}

void ImportarInformacionAnual(CasillasImportacion& c, BaseDatos& db, const QString& codigo,
                              const QString& clave, PasoImportacion& paso) {
    paso.contexto = QStringLiteral("Iva");
    // Only for those exonerated from the yearly summary: no exempt activity and no activity of
    // the general regime other than the leasing of premises.
    const long obligados = paso([&] {
        return db.contarFilas(
            QStringLiteral("SELECT Codigo FROM Iva WHERE Codigo = ? AND (Regimen IN ('E') OR "
                           "(Regimen = 'G' AND Epigrafe <> '8611' AND Epigrafe <> '8612')) AND ") +
                CondicionActividadConEpigrafe(),
            {codigo});
    });
    // A single exempt activity, or any general-regime activity outside 8611 and 8612, leaves page
    // 4 untouched.
    if (obligados > 0) return;
    // Each activity takes three boxes: description, key and epigraph. Starts 57, 60, …, 72 give
    // six activities; a seventh would start at 75 and is skipped, though it still sets alguna.
    int casilla = 57;
    bool alguna = false;
    RecorrerIva(db,
                QStringLiteral("SELECT * FROM Iva WHERE Codigo = ? AND ") +
                    CondicionActividadConEpigrafe() +
                    QStringLiteral(" ORDER BY ActividadPrincipal DESC, Contador"),
                codigo, paso, [&](const Recordset& rs) {
                    alguna = true;
                    // The form lists six activities, in boxes 57 to 74.
                    if (casilla > 72) return;
                    const QString tipo = TextoIva(rs, QStringLiteral("TipoActividad"));
                    const QString regimen = TextoIva(rs, QStringLiteral("Regimen"));
                    QString epigrafe = TextoIva(rs, QStringLiteral("Epigrafe"));
                    // Key 2 is for "P", 4 for "A" and 1 otherwise. Under regime "L", a key-1
                    // activity with one of the three epigraphs gets 3, and anything else gets 6.
                    int claveActividad = tipo == u"P" ? 2 : tipo == u"A" ? 4 : 1;
                    if (regimen == u"L")
                        claveActividad =
                            claveActividad == 1 && (epigrafe == u"861.2" || epigrafe == u"8612" ||
                                                    epigrafe == u"862")
                                ? 3
                                : 6;
                    c.texto(4, casilla, TextoIva(rs, QStringLiteral("Descripcion")));
                    // These four epigraphs always get key 3, whatever was chosen before. The
                    // dotted forms lose their dot, so "861.1" is written as "8611".
                    if (epigrafe == u"8611" || epigrafe == u"8612") {
                        claveActividad = 3;
                    } else if (epigrafe == u"861.1" || epigrafe == u"861.2") {
                        claveActividad = 3;
                        epigrafe.remove(u'.');
                    }
                    c.numero(4, casilla + 1, claveActividad);
                    // An agricultural activity under regime "A" or "S" gets no epigraph box.
                    if (!(tipo == u"A" && (regimen == u"A" || regimen == u"S")))
                        EscribirEpigrafe(c, 4, casilla + 2, epigrafe);
                    casilla += 3;
                });
    // Without any activity row, the volume boxes stay unwritten.
    if (!alguna) return;

    // The year's volume of operations: this quarter's output bases and the stored earlier ones.
    // The intra-community supplies and the exports (boxes 2 and 3) make the year's [82], the
    // not-subject and reverse-charge operations (box 4) its [84].
    c.numero(4, 76, c.valor(1, 1) + c.valor(1, 4) + c.valor(1, 7));
    c.numero(4, 78, c.valor(4, 2) + c.valor(4, 3));
    c.numero(4, 80, c.valor(4, 4));
    paso.contexto = QStringLiteral("Liquidaciones");
    // The starting values are re-read inside the step, so a repeated attempt starts over instead
    // of adding the stored rows twice. Earlier returns of type other than '4' are looked up by
    // clave. A page 3 box 78 value is added to page 3 box 80 only when it is positive.
    paso([&] {
        double v76 = c.valor(4, 76), v80p3 = c.valor(3, 80), v78 = c.valor(4, 78),
               v80 = c.valor(4, 80);
        db.recorrerFilas(
            QStringLiteral("SELECT Hoja, IndexCampo, ValorNume FROM Liquidaciones WHERE Codigo = "
                           "? AND Modelo = '303E' AND Tipo <> '4'"),
            {clave}, [&](const QVector<QVariant>& f) {
                const int hoja = f[0].toInt(), casilla = f[1].toInt();
                const double valor = f[2].toDouble();
                if (hoja == 1 && (casilla == 1 || casilla == 4 || casilla == 7))
                    v76 += valor;
                else if (hoja == 3 && casilla == 78 && valor > 0)
                    v80p3 += valor;
                else if (hoja == 4 && (casilla == 2 || casilla == 3))
                    v78 += valor;
                else if (hoja == 4 && casilla == 4)
                    v80 += valor;
                return true;
            });
        c.numero(4, 76, v76);
        c.numero(3, 80, v80p3);
        c.numero(4, 78, v78);
        c.numero(4, 80, v80);
    });
    // When the entries yield a general-regime total, it replaces box 76 outright, including the
    // page 1 boxes and stored sums added above.
    if (const auto devengado = AcumularIvaDevengado303(db, codigo)) c.numero(4, 76, *devengado);

    // The year's simplified-regime income.
    paso.contexto = QStringLiteral("Movimientos");
    paso([&] {
        Importe simplificado;
        // The statement gives one row of three sums; returning false stops after it. The sums are
        // added to whatever box 82 already holds.
        db.recorrerFilas(IngresosSimplificadoSql(), {codigo}, [&](const QVector<QVariant>& f) {
                             for (const QVariant& v : f)
                                 simplificado += Informes::ImporteDeValor(v);
                             return false;
                         });
        c.numero(4, 82, c.valor(4, 82) + simplificado.aDouble());
    });
}

QString IngresosSimplificadoSql() {
    QStringList sumas;
    for (int n = 1; n <= 3; ++n)
        sumas << QStringLiteral("Sum(IIf(%2, BaseImponible%1, 0))")
                     .arg(n)
                     .arg(MarcaIvaSiSql(QStringLiteral("IvaDeducible%1").arg(n)));
    return QStringLiteral("SELECT ") + sumas.join(u", ") +
           QStringLiteral(" FROM Movimientos WHERE Codigo = ? AND Contador > 0 AND RegimenIva = "
                          "'S' AND TipoIG = 'I' AND NOT (") +
           CondicionOtroAnyo() + u')';
}

// The counter condition walks the entries in file order, as the period's selection does. Only
// the taxpayer's own deliveries and services of the year make the volume (Ley 37/1992 art. 121):
// not the outlays he pays in his client's name, nor his acquisitions, imports and reverse
// charges, nor an entry dated in another year. Those under the cash criterion count by their
// date, collected or not, as they would have accrued without it (art. 121.Tres).
std::optional<Importe> AcumularIvaDevengado303(BaseDatos& db, const QString& codigo) {
    std::optional<Importe> total;
    QStringList sumas;
    for (int n = 1; n <= 3; ++n)
        sumas << QStringLiteral("Sum(IIf(%2 AND Trim('' & ClaseMov) IN %3, BaseImponible%1, 0))")
                     .arg(n)
                     .arg(MarcaIvaSiSql(QStringLiteral("IvaDeducible%1").arg(n)),
                          ClasesEntregasSql());
    // The extra Count(*) column tells "no entries" apart from entries summing to zero. total is
    // reset on each attempt so a failed attempt's value cannot survive.
    const bool hecho = ConReintento(
        QStringLiteral("IVA DEVENGADO 303"), QStringLiteral("ICargarValImportar()"), QString(),
        [&] {
            total.reset();
            db.recorrerFilas(
                QStringLiteral("SELECT Count(*), ") + sumas.join(u", ") +
                    QStringLiteral(" FROM Movimientos WHERE Codigo = ? AND Contador > 0 AND "
                                   "RegimenIva = 'G' AND TipoIG = 'I' AND NOT (") +
                    CondicionOtroAnyo() + u')',
                {codigo}, [&](const QVector<QVariant>& f) {
                    if (f[0].toLongLong() > 0) {
                        Importe suma;
                        for (int n = 1; n <= 3; ++n)
                            suma += Informes::ImporteDeValor(f[n]);
                        total = suma;
                    }
                    return false;
                });
        });
    // When the retries give up, the result is empty even if an earlier attempt had set total.
    return hecho ? total : std::nullopt;
}
