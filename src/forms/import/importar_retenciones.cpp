/*
 * Reads a period's withholding entries and the taxpayer's client and supplier NIFs, groups the
 * entries into payees and fills models 111 (code "110") and 115. ImportarRetenciones drives it:
 * ApuntesRetencion loads the entries and NifsDeClientes the records. For 115,
 * AlquileresConRetencion keeps only the rents of lessors whose rents of the year bore a
 * withholding. The section lambda then adds bases and withholdings and writes the payee count that
 * PerceptoresRetencion and NumeroPerceptores give. PerceptorDe builds the one payee key that
 * grouping, rent filtering and the 180's lessor set all share.
 */
#include "forms/import/importar_retenciones.h"

#include "forms/engine/impreso_cargado.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/report/fila.h"
#include "platform/ui/dialogos.h"

#include <QSet>

namespace {

// Nothing is shown when every payee had a NIF. Otherwise one message lists each anonymous payee's
// first entry, and quienes names the role ("arrendador" or "perceptor").
void AvisarSinNif(const QStringList& anonimos, const QString& quienes) {
    if (anonimos.isEmpty()) return;
    Dialogos::Mensaje(QStringLiteral("Estos apuntes no tienen el NIF del %1: cada uno se ha "
                                     "contado como un perceptor distinto.\n\n")
                              .arg(quienes) +
                          anonimos.join(u'\n'),
                      Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                      QStringLiteral("Importación"));
}

} // namespace

QList<ApunteRetencion> ApuntesRetencion(const BaseDatos& db, const QString& codigo,
                                        const QList<int>& meses, bool arrendamientos,
                                        PasoImportacion& paso) {
    // There is one mark per month, so months {1, 2, 3} give "(?, ?, ?)".
    QStringList marcas(meses.size(), QStringLiteral("?"));
    const QString sql =
        QStringLiteral("SELECT ClaseMov, BaseImponible1, BaseImponible2, BaseImponible3, "
                       "Retencion, NifClienteProveedor, ContadorClienteProveedor, Fecha, "
                       "Concepto, NumeroFactura, SerieFactura, Comentario FROM Movimientos "
                       "WHERE Codigo = ? AND Contador > 0 AND TipoIG = 'G' AND ") +
        (arrendamientos ? QStringLiteral("ClaseMov = 'A'")
                        : QStringLiteral("RegimenIva IN ('G', 'S', 'A', 'R', 'E') AND "
                                         "ClaseMov IN ('F', 'E', '+')")) +
        QStringLiteral(" AND ") + CondicionMesesImportacion(u'(' + marcas.join(u", ") + u')') +
        QStringLiteral(" ORDER BY Contador");
    // The code is bound first for "Codigo = ?". The months follow twice because the condition
    // binds them twice, so {1, 2, 3} give code, 1, 2, 3, 1, 2, 3.
    QVariantList p{codigo};
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (int m : meses)
            p << m;
    QList<ApunteRetencion> apuntes;
    paso([&] {
        // The result is cleared first, so running the lambda again does not duplicate entries.
        apuntes.clear();
        db.recorrerConsulta(sql, p, [&apuntes](const FilaConsulta& f) {
            ApunteRetencion a;
            a.clase = f.texto(0);
            // The three base columns add into a single base.
            for (int c = 1; c <= 3; ++c)
                a.base += Informes::ImporteDeValor(f.valor(c));
            a.retencion = Informes::ImporteDeValor(f.valor(4));
            a.nif = NifRetencion(f.texto(5));
            a.cliente = f.valor(6).toLongLong();
            // An undated entry is named with a null date. Series and number come from columns 10
            // and 9, and the concept and comment are the texts.
            a.descripcion = DescripcionApunte(f.fecha(7).value_or(QDate()), f.texto(10),
                                              f.texto(9), {f.texto(8), f.texto(11)});
            apuntes << std::move(a);
            return true;
        });
    });
    return apuntes;
}

QHash<qint64, QString> NifsDeClientes(const BaseDatos& db, const QString& codigo,
                                      PasoImportacion& paso) {
    QHash<qint64, QString> r;
    paso([&] {
        // Cleared for the same reason as above. A record without a NIF maps to an empty string.
        r.clear();
        db.recorrerConsulta(QStringLiteral("SELECT Contador, Nif FROM ClientesProveedores "
                                           "WHERE Codigo = ?"),
                            {codigo}, [&r](const FilaConsulta& f) {
                                r.insert(f.valor(0).toLongLong(), NifRetencion(f.texto(1)));
                                return true;
                            });
    });
    return r;
}

namespace {

// The first record of each NIF, by counter.
QHash<QString, qint64> PrimeroDeNif(const QHash<qint64, QString>& nifsDeClientes) {
    QHash<QString, qint64> primeroDeNif;
    for (auto it = nifsDeClientes.cbegin(); it != nifsDeClientes.cend(); ++it) {
        // Records without a NIF are skipped, so no empty NIF ever becomes a key.
        if (it.value().isEmpty()) continue;
        const auto p = primeroDeNif.constFind(it.value());
        // Hash order is arbitrary, so the lowest counter is kept explicitly. Records 7 and 3 with
        // NIF "B1" give "B1" → 3.
        if (p == primeroDeNif.cend() || it.key() < *p) primeroDeNif.insert(it.value(), it.key());
    }
    return primeroDeNif;
}

// The record an entry's payee is (PerceptoresRetencion), and the key that tells him apart:
// "C" and the record, "N" and the NIF of one without record, empty for an entry alone.
std::pair<qint64, QString> PerceptorDe(const ApunteRetencion& a,
                                       const QHash<qint64, QString>& nifsDeClientes,
                                       const QHash<QString, qint64>& primeroDeNif) {
    // The entry's own record counts only when the taxpayer has it. Otherwise the first record of
    // its NIF counts, or 0. For an entry naming record 12, which is missing, with NIF "X" whose
    // first record is 5, the key is "C5". An entry with NIF "Y" and no record of it gets "NY". An
    // entry with neither gets an empty key.
    const qint64 cliente =
        nifsDeClientes.contains(a.cliente) ? a.cliente : primeroDeNif.value(a.nif, 0);
    return {cliente, cliente > 0        ? QStringLiteral("C%1").arg(cliente)
                     : !a.nif.isEmpty() ? u'N' + a.nif
                                        : QString()};
}

// What each lessor's rents of the year bore, by the key PerceptorDe tells him apart by.
QHash<QString, Importe> RetenidoPorArrendador(const QList<ApunteRetencion>& delAnyo,
                                              const QHash<qint64, QString>& nifsDeClientes,
                                              const QHash<QString, qint64>& primeroDeNif) {
    QHash<QString, Importe> retenido;
    for (const ApunteRetencion& a : delAnyo)
        retenido[PerceptorDe(a, nifsDeClientes, primeroDeNif).second] += a.retencion;
    return retenido;
}

} // namespace

QList<ApunteRetencion> AlquileresConRetencion(const QList<ApunteRetencion>& rentas,
                                              const QList<ApunteRetencion>& delAnyo,
                                              const QHash<qint64, QString>& nifsDeClientes) {
    const QHash<QString, qint64> primeroDeNif = PrimeroDeNif(nifsDeClientes);
    const QHash<QString, Importe> retenido = RetenidoPorArrendador(delAnyo, nifsDeClientes, primeroDeNif);
    QList<ApunteRetencion> r;
    for (const ApunteRetencion& a : rentas) {
        const QString clave = PerceptorDe(a, nifsDeClientes, primeroDeNif).second;
        // An entry alone is judged by its own withholding. Any other entry is judged by its
        // lessor's total over the year, so a quarter's rent with no withholding is kept when
        // another of that lessor's rents that year bore one.
        if (!(clave.isEmpty() ? a.retencion : retenido.value(clave)).esCero()) r << a;
    }
    return r;
}

QSet<qint64> ArrendadoresConRetencion(const QList<ApunteRetencion>& delAnyo,
                                      const QHash<qint64, QString>& nifsDeClientes) {
    const QHash<QString, qint64> primeroDeNif = PrimeroDeNif(nifsDeClientes);
    const QHash<QString, Importe> retenido = RetenidoPorArrendador(delAnyo, nifsDeClientes, primeroDeNif);
    QSet<qint64> r;
    for (auto it = retenido.cbegin(); it != retenido.cend(); ++it)
        if (it.key().startsWith(u'C') && !it.value().esCero()) r.insert(it.key().mid(1).toLongLong());
    return r;
}

QList<PerceptorRetencion> PerceptoresRetencion(const QList<ApunteRetencion>& apuntes,
                                               const QHash<qint64, QString>& nifsDeClientes) {
    const QHash<QString, qint64> primeroDeNif = PrimeroDeNif(nifsDeClientes);
    QList<PerceptorRetencion> lista;
    QHash<QString, qsizetype> indice;
    for (qsizetype n = 0; n < apuntes.size(); ++n) {
        const ApunteRetencion& a = apuntes[n];
        auto [cliente, clave] = PerceptorDe(a, nifsDeClientes, primeroDeNif);
        // Each entry alone gets "E" and its index, so it never merges with another entry.
        if (clave.isEmpty()) clave = QStringLiteral("E%1").arg(n);
        qsizetype i = indice.value(clave, -1);
        if (i < 0) {
            PerceptorRetencion p;
            p.cliente = cliente;
            // A payee with no record (cliente 0) or a record without a NIF gets an empty string
            // here, and the first entry with a NIF fills it in below.
            p.nif = nifsDeClientes.value(cliente);
            p.primerApunte = static_cast<int>(n);
            p.descripcion = a.descripcion;
            i = lista.size();
            indice.insert(clave, i);
            lista << p;
        }
        PerceptorRetencion& p = lista[i];
        if (p.nif.isEmpty()) p.nif = a.nif;
        p.base += a.base;
        p.retencion += a.retencion;
    }
    // Removal comes after accumulation. Entries of +100 and −100 with no withholding make a payee
    // that is dropped, and primerApunte still indexes the original list.
    lista.removeIf([](const PerceptorRetencion& p) {
        return p.base.esCero() && p.retencion.esCero();
    });
    return lista;
}

qsizetype NumeroPerceptores(const QList<PerceptorRetencion>& perceptores) {
    QSet<QString> nifs;
    qsizetype sinNif = 0;
    for (const PerceptorRetencion& p : perceptores)
        if (p.nif.isEmpty())
            ++sinNif;
        else
            nifs.insert(p.nif);
    // NIFs "A", "A" and two payees without a NIF count as 1 + 2 = 3.
    return nifs.size() + sinNif;
}

bool ImportarRetenciones(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                         const FuenteImportacion& fuente, const PeriodoImportacion& periodo,
                         PasoImportacion& paso) {
    // An unknown period selects no months, so nothing is read or written.
    if (periodo.meses.isEmpty()) return false;
    const bool arrendamientos = datos.codigoModelo == u"115";
    paso.contexto = QStringLiteral("Movimientos");
    QList<ApunteRetencion> apuntes = ApuntesRetencion(
        *fuente.datos, datos.codigoContribuyente, periodo.meses, arrendamientos, paso);
    paso.contexto = QStringLiteral("ClientesProveedores");
    const QHash<qint64, QString> nifs =
        NifsDeClientes(*fuente.datos, datos.codigoContribuyente, paso);
    if (arrendamientos) {
        paso.contexto = QStringLiteral("Movimientos");
        // The period's rents are filtered against the whole year's rents, read for all twelve
        // months. Contexto is set again because NifsDeClientes changed it.
        apuntes = AlquileresConRetencion(
            apuntes,
            ApuntesRetencion(*fuente.datos, datos.codigoContribuyente,
                             {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true, paso),
            nifs);
    }
    // For 115 this also answers false when no lessor of the period bore a withholding in the year.
    if (apuntes.isEmpty()) return false;

    // A section's payees, bases and withholdings: boxes k to k + 2.
    QStringList anonimos;
    CasillasImportacion c(impreso);
    // The totals add every entry. A payee that PerceptoresRetencion drops adds zero to both totals
    // anyway, so they match the counted payees. Anonymous payees from both sections collect into
    // one notice.
    const auto seccion = [&](int k, const QList<ApunteRetencion>& entradas) {
        Importe base, retencion;
        for (const ApunteRetencion& a : entradas) {
            base += a.base;
            retencion += a.retencion;
        }
        const QList<PerceptorRetencion> perceptores = PerceptoresRetencion(entradas, nifs);
        for (const PerceptorRetencion& p : perceptores)
            if (p.nif.isEmpty()) anonimos << p.descripcion;
        c.numero(1, k, Importe::desdeEntero(NumeroPerceptores(perceptores)));
        c.numero(1, k + 1, base);
        c.numero(1, k + 2, retencion);
        return retencion;
    };
    if (arrendamientos) {
        const Importe retencion = seccion(1, apuntes);
        // Box 4 is written as zero, and boxes 5 and 6 both take the section's withholding.
        c.numero(1, 4, Importe());
        c.numero(1, 5, retencion);
        c.numero(1, 6, retencion);
        AvisarSinNif(anonimos, QStringLiteral("arrendador"));
        return true;
    }
    QList<ApunteRetencion> empleados, profesionales;
    // Payrolls go to employees whatever their withholding. Any other entry goes to professionals
    // only when it bore a withholding.
    for (const ApunteRetencion& a : apuntes)
        if (a.clase == u"E")
            empleados << a;
        else if (!a.retencion.esCero())
            profesionales << a;
    // Boxes 1 to 25 are zeroed first, so a section with no entries, and the boxes not computed
    // here, do not keep earlier values.
    for (int k = 1; k <= 25; ++k)
        c.numero(1, k, Importe());
    // The employees fill boxes 1 to 3 and the professionals boxes 7 to 9.
    seccion(1, empleados);
    seccion(7, profesionales);
    AvisarSinNif(anonimos, QStringLiteral("perceptor"));
    return true;
}
