/*
 * Builds the VAT register of issued or received invoices. ListadoLibroRegistro asks for the limits
 * and reads the side's entries and the client file. FilasLibroIva turns them into one FilaLibro
 * for each VAT line that LineaEnLibroIva admits, in the order Ordenados gives. InformeLibroIva
 * lays the report over those rows, grouped by quarter and then by entry, with a collection band
 * under cash-criterion invoices, carried sums at the page foot and the book's totals. The grouping
 * needs each quarter's rows, and each entry's rows, to be consecutive; sorting by quarter first
 * and emitting an entry's lines together gives that.
 */
#include "listings/libro_iva.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "entries/iva_asiento.h"
#include "listings/curso_listado.h"
#include "listings/limites_mov.h"

#include <algorithm>

namespace {

// The procedure name passed to ConReintentoListado and MostrarLibro.
const QString kProcedimientoIva = QStringLiteral("ListadoLibroRegistro()");

// The invoice number as the register orders issued invoices: nine characters, zeros on the left,
// compared as the database compares texts.
QString NumeroOrden(const QString& numero) {
    // The usual ASCII number folded in one pass: every entry of a long book goes through here.
    QString clave(9, u'0');
    // Only the last nine characters count, so a longer number loses its head; "123" becomes
    // "000000123" and "AB12" becomes "00000ab12".
    const qsizetype n = std::min<qsizetype>(numero.size(), 9);
    // d points at the first of the n places that take the number, after the 9 - n zeros on its
    // left.
    char16_t* d = reinterpret_cast<char16_t*>(clave.data()) + (9 - n);
    const QChar* o = numero.constData() + (numero.size() - n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = o[i].unicode();
        // A character past ASCII drops to the general path, which pads and cuts the same way and
        // then applies Unicode case folding, so both paths give one key for an ASCII number.
        if (c >= 0x80)
            return QString(QStringLiteral("000000000") + numero).right(9).toCaseFolded();
        // Only A to Z fold to lower case; digits and punctuation go through as they are.
        d[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    return clave;
}

// The entries in the register's order: by the settlement period they were booked in (the quarter
// of the entry date), then by the date printed, the invoice number (issued) or the register number
// (received), and as they were booked. The keys are worked out once; the
// order is whole (no two entries share a counter), whatever order the entries come in.
std::vector<const MovimientoLibro*> Ordenados(const std::vector<MovimientoLibro>& movimientos,
                                              bool emitidas) {
    // One key per entry, built before the sort so the comparator never folds a number again.
    struct Clave {
        int trimestre;
        qint64 dia;
        QString numero;
        qint64 registro;
        qint64 contador;
        const MovimientoLibro* m;
    };
    std::vector<Clave> claves;
    claves.reserve(movimientos.size());
    // For received invoices the number is empty, and for issued ones the register is zero, so that
    // key is equal for every pair and the comparison falls through to the next key.
    for (const MovimientoLibro& m : movimientos)
        claves.push_back({TrimestreLibro(m.fecha), m.fechaImpresa().toJulianDay(),
                          emitidas ? NumeroOrden(m.numeroFactura) : QString(),
                          emitidas ? 0 : m.numeroRegistro, m.contador, &m});
    // The quarter is year times ten plus the quarter, so comparing the ints orders years first and
    // quarters within them.
    std::sort(claves.begin(), claves.end(), [](const Clave& a, const Clave& b) {
        if (a.trimestre != b.trimestre) return a.trimestre < b.trimestre;
        if (a.dia != b.dia) return a.dia < b.dia;
        // QString compare goes by UTF-16 code units, so padded keys of plain numbers sort as their
        // values do, e.g. "000000099" before "000000100".
        if (const int n = a.numero.compare(b.numero); n != 0) return n < 0;
        if (a.registro != b.registro) return a.registro < b.registro;
        return a.contador < b.contador;
    });
    std::vector<const MovimientoLibro*> orden;
    orden.reserve(claves.size());
    for (const Clave& c : claves)
        orden.push_back(c.m);
    return orden;
}

// The widths of the register's columns, in millimetres from the left margin.
struct ColumnaIva {
    // campo names the work-table column that a detail field reads and a sum adds up; titulo is its
    // header text.
    const char* campo;
    const char* titulo;
    double x;
    double ancho;
    // importe right-aligns both title and value; otherwise both are centred, as for the deductible
    // flag.
    bool importe;
};
// The columns both registers share, from the invoice total on.
constexpr ColumnaIva kColumnasImportes[] = {
    {"ImporteFactura", "Total Factura", 140, 22, true},
    {"Retencion", "Retención", 163, 18, true},
    {"BaseImponible", "Base Imponible", 182, 22, true},
    {"PorcentajeIva", "%IVA", 205, 10, true},
    {"CuotaIva", "Cuota IVA", 216, 20, true},
    {"IvaDeducible", "Ded.", 238, 8, false},
    {"PorcentajeEquiva", "%Rec. Equiv.", 247, 11, true},
    {"CuotaEquivalencia", "Cuota   Rec. Equiv.", 259, 18, true},
};
// The five sums of the quarters and of the book.
constexpr const char* kSumados[] = {"ImporteFactura", "Retencion", "BaseImponible", "CuotaIva",
                                    "CuotaEquivalencia"};

// Finds a column by its field name in kColumnasImportes; a name not in the table gives the first
// entry, the invoice total.
const ColumnaIva& Columna(const char* campo) {
    for (const ColumnaIva& c : kColumnasImportes)
        if (qstrcmp(c.campo, campo) == 0) return c;
    return kColumnasImportes[0];
}

// Draws a rule from the invoice total's left edge to the page width, the label to the left of the
// amounts, and bold sums of the five kSumados fields at their columns, either running or group
// sums as acumuladas asks.
void Sumas(Informes::Banda& banda, const QString& rotulo, bool acumuladas) {
    banda.linea(Columna("ImporteFactura").x, kAnchoLibro - Columna("ImporteFactura").x);
    banda.texto(rotulo, 40, 98).negrita().derecha();
    for (const char* campo : kSumados) {
        const ColumnaIva& c = Columna(campo);
        (acumuladas ? banda.acumulado(QString::fromLatin1(campo), c.x, c.ancho)
                    : banda.total(QString::fromLatin1(campo), c.x, c.ancho))
            .negrita();
    }
}

// True when any of the row's four collection fields is non-Null. GrabarFilasLibro leaves empty
// texts and absent dates and amounts Null, so a row from an entry outside the cash criterion gives
// false.
bool ConCobro(const Informes::Fila& fila) {
    return !fila.valor(QStringLiteral("MedioCobro")).isNull() ||
           !fila.valor(QStringLiteral("FechaCobro")).isNull() ||
           !fila.valor(QStringLiteral("ImporteCobro")).isNull() ||
           !fila.valor(QStringLiteral("CuentaCobro")).isNull();
}

} // namespace

// Builds the key that LineaLibrosIva judges from the entry's regime, TipoIG and class and the
// line's flag, base and rates, and passes the two quotas alongside it.
bool LineaEnLibroIva(const MovimientoLibro& m, const LineaIva& l) {
    return LineaLibrosIva({m.regimenIva, m.tipoIG, m.claseMov, l.deducible, l.base,
                           l.porcentajeEquiva, l.porcentajeIva},
                          l.cuotaIva, l.cuotaEquivalencia);
}

QString TituloLibroIva(bool emitidas) {
    return emitidas ? QStringLiteral("Facturas Emitidas") : QStringLiteral("Facturas Recibidas");
}

std::vector<FilaLibro> FilasLibroIva(const std::vector<MovimientoLibro>& movimientos,
                                     const ClientesLibro& clientes, bool emitidas) {
    // A row per line printed, counted first: a long book's rows are never moved to grow the list.
    size_t cuantas = 0;
    // This uses the same predicate as the loop below, so the reservation is exact.
    for (const MovimientoLibro& m : movimientos)
        cuantas += static_cast<size_t>(
            std::count_if(m.lineas.begin(), m.lineas.end(),
                          [&m](const LineaIva& l) { return LineaEnLibroIva(m, l); }));
    std::vector<FilaLibro> filas;
    filas.reserve(cuantas);
    // Ordenados returns pointers into movimientos. Each entry's rows come out together, after
    // those of the entries sorted before it.
    for (const MovimientoLibro* orden : Ordenados(movimientos, emitidas)) {
        const MovimientoLibro& m = *orden;
        bool primera = true;
        for (const LineaIva& linea : m.lineas) {
            if (!LineaEnLibroIva(m, linea)) continue;
            // f is used only before the next emplace_back, and the exact reservation keeps it
            // valid in any case.
            FilaLibro& f = filas.emplace_back();
            f.movimiento = m.contador;
            // The quarter of its settlement: the books are kept by the periods the returns settle
            // (RIVA art. 69), not by the invoices' dates.
            f.trimestre = TrimestreLibro(m.fecha);
            f.baseImponible = linea.base;
            f.porcentajeIva = linea.porcentajeIva;
            f.cuotaIva = linea.cuotaIva;
            f.ivaDeducible = linea.deducible;
            f.porcentajeEquiva = linea.porcentajeEquiva;
            f.cuotaEquivalencia = linea.cuotaEquivalencia;
            // Every row of a cash-criterion entry gets the same collection. The report's per-entry
            // band reads it from the entry's rows and prints it once under the invoice.
            // TextoMedioCobro turns the stored code into its label.
            if (m.criterioCaja()) {
                f.fechaCobro = m.fechaCobro;
                f.importeCobro = m.importeCobro;
                f.medioCobro = TextoMedioCobro(m.medioCobro);
                f.cuentaCobro = m.cuentaCobro;
            }
            // Later rows of the entry leave these columns empty or unset, so the quarter and book
            // sums of ImporteFactura and Retencion count each invoice once.
            if (primera) {
                // The invoice's own columns once, so that its total and withholding add up once.
                primera = false;
                f.fechaFactura = m.fechaImpresa();
                if (emitidas) {
                    // The result is trimmed, so an empty series gives the bare number without a
                    // leading space.
                    f.numero = QString(m.serieFactura + u' ' + m.numeroFactura).trimmed();
                } else {
                    // A register number of zero leaves Numero empty, and so Null in the work
                    // table.
                    if (m.numeroRegistro != 0) f.numero = QString::number(m.numeroRegistro);
                    f.serieFactura = m.serieFactura;
                    f.numeroFactura = m.numeroFactura;
                }
                // The file's client or supplier, found by counter or else by NIF, as
                // ClientesLibro::de decides.
                const std::optional<ClienteLibro> cliente = clientes.de(m);
                // The entry's own NIF wins, and the file's fills in only when the entry has none.
                // With no match in the file the name stays empty.
                f.nif = m.nif.isEmpty() && cliente ? cliente->nif : m.nif;
                if (cliente) f.nombre = cliente->nombre;
                f.importeFactura = m.importeFactura;
                f.retencion = m.retencion;
            }
        }
    }
    return filas;
}

// Built on the first call; every later call returns the same list.
const QStringList& ColumnasLibroIva() {
    static const QStringList columnas{
        QStringLiteral("Movimiento"),        QStringLiteral("Trimestre"),
        QStringLiteral("FechaFactura"),      QStringLiteral("Numero"),
        QStringLiteral("SerieFactura"),      QStringLiteral("NumeroFactura"),
        QStringLiteral("NifClienteProveedor"), QStringLiteral("NombreClienteProveedor"),
        QStringLiteral("ImporteFactura"),    QStringLiteral("Retencion"),
        QStringLiteral("BaseImponible"),     QStringLiteral("PorcentajeIva"),
        QStringLiteral("CuotaIva"),          QStringLiteral("IvaDeducible"),
        QStringLiteral("PorcentajeEquiva"),  QStringLiteral("CuotaEquivalencia"),
        QStringLiteral("FechaCobro"),        QStringLiteral("ImporteCobro"),
        QStringLiteral("MedioCobro"),        QStringLiteral("CuentaCobro")};
    return columnas;
}

Informes::Informe InformeLibroIva(const CabeceraLibro& cabecera, bool emitidas) {
    using namespace Informes;
    // InformeLibro sets y, and every TituloColumna call below takes it.
    double y = 0;
    Informe informe = InformeLibro(cabecera, &y);
    Banda& titulos = informe.cabeceraPagina();
    Banda& detalle = informe.detalle().alto(kAltoFilaLibro);
    TituloColumna(titulos, QStringLiteral("Fecha"), 0, 17, y);
    detalle.campo(QStringLiteral("FechaFactura"), 0, 17);
    if (emitidas) {
        // No series and number columns: the number column shows both, and the name takes their room.
        TituloColumna(titulos, QStringLiteral("Serie NºFac."), 18, 26, y);
        detalle.campo(QStringLiteral("Numero"), 18, 26);
        TituloColumna(titulos, QStringLiteral("N.I.F."), 45, 19, y);
        detalle.campo(QStringLiteral("NifClienteProveedor"), 45, 19);
        TituloColumna(titulos, QStringLiteral("Nombre"), 65, 74, y);
        detalle.campo(QStringLiteral("NombreClienteProveedor"), 65, 74);
    } else {
        // For received invoices the register number comes first, and the series and invoice number
        // share one title at 108 as two fields.
        TituloColumna(titulos, QStringLiteral("Nº Reg."), 18, 16, y);
        detalle.campo(QStringLiteral("Numero"), 18, 16);
        TituloColumna(titulos, QStringLiteral("N.I.F."), 35, 19, y);
        detalle.campo(QStringLiteral("NifClienteProveedor"), 35, 19);
        TituloColumna(titulos, QStringLiteral("Nombre"), 55, 52, y);
        detalle.campo(QStringLiteral("NombreClienteProveedor"), 55, 52);
        TituloColumna(titulos, QStringLiteral("Serie   Nº Factura"), 108, 31, y);
        detalle.campo(QStringLiteral("SerieFactura"), 108, 8);
        detalle.campo(QStringLiteral("NumeroFactura"), 117, 22);
    }
    // The amount columns follow the side's own columns, from 140 on, in the same places for both
    // sides.
    for (const ColumnaIva& c : kColumnasImportes) {
        Elemento& titulo = TituloColumna(titulos, QString::fromUtf8(c.titulo), c.x, c.ancho, y);
        Elemento& valor = detalle.campo(QString::fromLatin1(c.campo), c.x, c.ancho);
        if (c.importe) {
            titulo.derecha();
            valor.derecha();
        } else {
            titulo.centro();
            valor.centro();
        }
    }

    // Rows are grouped first by quarter and then by entry within it. FilasLibroIva emits rows
    // quarter by quarter and entry by entry, so each group is a run of consecutive rows.
    Grupo& trimestre = informe.agruparPor(QStringLiteral("Trimestre"));
    Banda& pieTrimestre = trimestre.pie().alto(kAltoFilaLibro + 2);
    // The quarter's sums are printed with no label, and the calculated title then fills the
    // label's place. For example, quarter 2 of kAnyoFiscal prints "Total 2.º trimestre", and any
    // other year is appended to the title.
    Sumas(pieTrimestre, QString(), false);
    pieTrimestre.calculado(
        [](const Fila& f) { return TituloTrimestre(f.valor(QStringLiteral("Trimestre")).toInt()); },
        40, 98).negrita().derecha();

    // Under an invoice of the cash criterion, its collection or payment.
    Grupo& factura = informe.agruparPor(QStringLiteral("Movimiento"));
    // The band is printed only where ConCobro finds a collection on the group's row. Its fields
    // sit under the number, NIF and name columns, and the amount sits under the invoice total.
    Banda& cobro = factura.pie().alto(kAltoFilaLibro).soloSi(ConCobro);
    cobro.texto(emitidas ? QStringLiteral("Cobro") : QStringLiteral("Pago"), 18, 16).cursiva();
    cobro.campo(QStringLiteral("FechaCobro"), 35, 19).cursiva();
    cobro.campo(QStringLiteral("MedioCobro"), 55, 20).cursiva();
    cobro.campo(QStringLiteral("CuentaCobro"), 76, 63).cursiva();
    cobro.campo(QStringLiteral("ImporteCobro"), Columna("ImporteFactura").x,
                Columna("ImporteFactura").ancho)
        .cursiva();

    // Running sums of the five fields at the page foot, with the label "Suma y sigue", both marked
    // soloSiSigue.
    Banda& pie = informe.piePagina();
    for (const char* campo : kSumados) {
        const ColumnaIva& c = Columna(campo);
        pie.acumulado(QString::fromLatin1(campo), c.x, c.ancho).en(0.5, 4).soloSiSigue();
    }
    pie.texto(QStringLiteral("Suma y sigue"), 40, 98).en(0.5, 4).derecha().soloSiSigue();

    // The book's totals, drawn by the same Sumas call as the quarter foot but over the whole
    // report.
    Banda& totales = informe.pieInforme().alto(kAltoFilaLibro + 3);
    Sumas(totales, QStringLiteral("Totales . . . . . . . . . . . . . . . ."), false);
    return informe;
}

void ListadoLibroRegistro() {
    // The loop asks again after an empty result and ends on cancel, on a failed read or after
    // showing the book.
    for (;;) {
        const QStringList respuesta = PedirLimitesMov(QStringLiteral("LR"));
        if (respuesta.isEmpty()) return;
        // A TipoListado of "G" selects received invoices; any other value selects issued ones.
        const bool emitidas = TipoListado != u"G";
        const LimitesLibro limites = LimitesDeMov(respuesta);
        // The read runs inside ConReintentoListado; a null result means it was given up, and the
        // listing ends.
        const auto filas = ConReintentoListado(kProcedimientoIva, QStringLiteral("Movimientos"), [&] {
            return FilasLibroIva(
                LeerMovimientosLibro(DbDatos, limites,
                                     {emitidas ? QStringLiteral("I") : QStringLiteral("G"),
                                      QString(), false}),
                ClientesLibro::Leer(DbDatos, limites.codigo), emitidas);
        });
        if (!filas) return;
        // With no rows, a warning is shown and the limits are asked for again.
        if (filas->empty()) {
            AvisoSinRegistros();
            continue;
        }
        CabeceraLibro cabecera = CabeceraContribuyente(limites.codigo);
        cabecera.titulo = TituloLibroIva(emitidas);
        cabecera.actividad = limites.epigrafe + QStringLiteral(" - ") + limites.descripcion;
        // MostrarLibro gets the rows, the layout and the column list the report reads from the
        // work table.
        MostrarLibro(kProcedimientoIva, limites.codigo, *filas, InformeLibroIva(cabecera, emitidas),
                     ColumnasLibroIva());
        return;
    }
}
