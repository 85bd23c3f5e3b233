#include "core/globales.h"
#include "entries/iva_asiento.h"
#include "forms/import/importar_340.h"
#include "forms/import/libro_303.h"
#include "forms/import/paso_importacion.h"
#include "listings/libro_azar.h"
#include "listings/libro_iva.h"

#include <map>

// Random books of a year (listings/libro_azar.h) with their clients and suppliers: the records of
// the model 340 of every quarter and of every month against the VAT registers' rows of the same
// entries. One rule (LineaLibrosIva) decides which lines both hold and one (MesIva) the period of
// an entry, so each period's records are the registers' rows, line by line. The seed is printed
// with every failure; RUK_SEMILLA repeats a run.
namespace libros_aleatorios_340 {

using namespace libros_aleatorios;

constexpr int kLibros340 = 150;

// A line as both sides can show it: the rate, the base, the VAT quota and the surcharge.
QString Clave(Importe tipo, Importe base, Importe cuota, Importe recargo) {
    return QStringLiteral("%1 %2 %3 %4").arg(tipo.texto(), base.texto(), cuota.texto(), recargo.texto());
}

// An amount of the record: an "N" or a blank, then the cents.
Importe Leido(const QString& linea, int posicion, int longitud) {
    const QString campo = linea.mid(posicion - 1, longitud);
    const bool negativo = campo.startsWith(u'N');
    const qint64 centimos = campo.mid(negativo || campo.startsWith(u' ') ? 1 : 0).toLongLong();
    return Importe::desdeCentimos(negativo ? -centimos : centimos);
}

// The lines of a period, issued and received, each side sorted.
using Lado = std::array<QStringList, 2>;

std::string Diferencia(Lado a, Lado b) {
    std::string r;
    for (int s = 0; s < 2; ++s) {
        a[s].sort();
        b[s].sort();
        if (a[s] != b[s])
            r += std::string(s == 0 ? "emitidas" : "recibidas") + "\n  340:      " +
                 a[s].join(QStringLiteral(" | ")).toStdString() + "\n  registro: " +
                 b[s].join(QStringLiteral(" | ")).toStdString() + "\n";
    }
    return r;
}

// The 340's records of the months, by side: the issued book ("E") and the received ones ("R",
// and the capital goods' "I" and the intra-community acquisitions' "U", which are received
// invoices too). The record of a received invoice has no surcharge field: its surcharge is what
// its total (base, quota and surcharge) holds besides base and quota.
Lado Registros340(const QList<int>& meses) {
    PasoImportacion paso;
    const Trabajo340 t = Leer340(DbDatos, kCodigo303, meses, paso);
    EXPECT_EQ(t.errores, QStringList());
    Lado r;
    for (const QString& l : t.lineas()) {
        const bool emitida = l.mid(98, 1) == u"E";
        const Importe base = Leido(l, 122, 14);
        const Importe cuota = Leido(l, 136, 14);
        const Importe recargo = emitida ? Leido(l, 371, 14) : Leido(l, 150, 14) - base - cuota;
        r[emitida ? 0 : 1] << Clave(Importe::desdeCentimos(l.mid(116, 5).toLongLong()), base,
                                    cuota, recargo);
    }
    return r;
}

class LibrosAleatorios340 : public Libro303 {
protected:
    // The entries of an activity of the book of one side, every date of them.
    static std::vector<MovimientoLibro> Entradas(const QString& tipo, qint64 actividad,
                                                 const QString& tipoIG) {
        LimitesLibro l;
        l.codigo = kCodigo303;
        l.tipoActividad = tipo;
        l.actividad = actividad;
        FiltroLibro f;
        f.tipoIG = tipoIG;
        f.todasLasFechas = true;
        return LeerMovimientosLibro(DbDatos, l, f);
    }

    // What the test sets after the book is made: a tenth of the entries without a party, and the
    // amount collected under the cash criterion without sign (the record's field has none, and
    // the import refuses a negative one, which the 340's own tests show).
    void Retocar(Azar& azar) {
        // One commit for all the changes, as the book itself is written.
        EnTransaccion(Espacio(), [&] { RetocarEntradas(azar); });
    }

    void RetocarEntradas(Azar& azar) {
        std::vector<std::pair<qint64, Importe>> entradas;
        DbDatos.recorrerConsulta(QStringLiteral("SELECT Contador, ImporteCriterioCaja FROM Movimientos "
                                                "WHERE Codigo = ?"),
                                 {kCodigo303}, [&](const FilaConsulta& f) {
                                     entradas.emplace_back(f.entero(0), f.importe(1).value_or(Importe()));
                                     return true;
                                 });
        for (const auto& [contador, cobrado] : entradas) {
            if (cobrado < Importe())
                DbDatos.execute(QStringLiteral("UPDATE Movimientos SET ImporteCriterioCaja = ? WHERE "
                                               "Contador = ?"),
                                {QVariant::fromValue(-cobrado), contador});
            if (azar.tanto(10))
                DbDatos.execute(QStringLiteral("UPDATE Movimientos SET NifClienteProveedor = '', "
                                               "ContadorClienteProveedor = 0 WHERE Contador = ?"),
                                {contador});
        }
    }
};

// For every book, every quarter (a quarterly filer's periods) and every month (a monthly
// filer's): the 340's records, issued and received, are the VAT registers' rows of the
// taxpayer's activities (the direct ones and the module one that shares a counter), with the same
// rate, base, quota and surcharge, to the cent. Where they differ by law or by the record design,
// named:
// - the 340 declares the books of the general regime only (the four books of RIVA arts. 62 to 66
//   that Orden EHA/3787/2008 has it declare); the register lists an entry of any regime;
// - the 340's record names the party declared (positions 18 to 98): an entry without a NIF has
//   none, and the record of a summary of invoices without one (keys "A", "B") is not written;
// - the register lists the days asked and groups them by the quarter they were booked in; the
//   340 declares an entry in its VAT period (MesIva), as the return settles it: under the cash
//   criterion the month of its collection (none when collected another year), and an entry of
//   another year by its month. Every other entry is in the register's quarter of the 340's.
TEST_F(LibrosAleatorios340, RegistrosSonLasFilasDelRegistroIva) {
    const uint32_t semilla = SemillaDeLaRonda();
    SCOPED_TRACE("semilla " + std::to_string(semilla) + " (RUK_SEMILLA repite la serie)");
    Azar azar(semilla);
    for (int n = 0; n < kLibros340 && !HasFailure(); ++n) {
        SCOPED_TRACE("libro " + std::to_string(n));
        const LibroAzar libro = CrearLibroAzar(azar, kCodigo303);
        TercerosAzar(azar, kCodigo303);
        Retocar(azar);

        std::array<Lado, 4> trimestres;
        std::array<Lado, 12> meses;
        std::vector<std::pair<QString, qint64>> actividades;
        for (const ActividadAzar& a : libro.actividades)
            actividades.emplace_back(QStringLiteral("D"), a.contador);
        actividades.emplace_back(QStringLiteral("E"), libro.actividades[0].contador);
        for (const auto& [tipo, actividad] : actividades)
            for (const bool emitidas : {true, false}) {
                const std::vector<MovimientoLibro> movimientos =
                    Entradas(tipo, actividad, emitidas ? QStringLiteral("I") : QStringLiteral("G"));
                QHash<qint64, const MovimientoLibro*> porContador;
                for (const MovimientoLibro& m : movimientos)
                    porContador.insert(m.contador, &m);
                for (const FilaLibro& f : FilasLibroIva(movimientos, ClientesLibro(), emitidas)) {
                    const MovimientoLibro& m = *porContador.value(f.movimiento);
                    if (m.regimenIva != u"G" || m.nif.isEmpty()) continue;
                    const std::optional<int> mes =
                        MesIva(m.fecha, m.claveCriterioCaja, m.fechaCobro, kAnyoFiscal, m.tipoIG,
                               m.claseMov);
                    if (!mes) continue;
                    const int q = (*mes - 1) / 3;
                    if (!m.criterioCaja() && m.fecha.year() == kAnyoFiscal) {
                        EXPECT_EQ(f.trimestre, kAnyoFiscal * 10 + q + 1);
                    }
                    const QString clave = Clave(*f.porcentajeIva, *f.baseImponible, *f.cuotaIva,
                                                *f.cuotaEquivalencia);
                    trimestres[q][emitidas ? 0 : 1] << clave;
                    meses[*mes - 1][emitidas ? 0 : 1] << clave;
                }
            }
        for (int q = 1; q <= 4; ++q) {
            SCOPED_TRACE("trimestre " + std::to_string(q));
            EXPECT_EQ(Diferencia(Registros340(MesesImportacion340(QString::number(q), false)),
                                 trimestres[q - 1]),
                      "");
        }
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE("mes " + std::to_string(m));
            EXPECT_EQ(Diferencia(Registros340(MesesImportacion340(
                                     QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')), true)),
                                 meses[m - 1]),
                      "");
        }
    }
}

} // namespace libros_aleatorios_340
