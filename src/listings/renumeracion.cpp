#include "listings/renumeracion.h"

#include "core/bases_datos.h"
#include "core/campos_entrada.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace {

// The line-1 marks of an issued entry that make it an invoice: subject ("Sí") or exempt ("Ex").
const QString kSujeta = QStringLiteral("Sí");
const QString kExenta = QStringLiteral("Ex");

const QString kColumnas =
    QStringLiteral("SELECT Contador, Fecha, SerieFactura, NumeroFactura, NumeroRegistro FROM Movimientos ");

// The current number of an invoice as the order reads it: the number its text begins with.
double NumeroActual(const PeticionRenum& p, const FacturaRenum& f) {
    return p.emitidas ? ValorInicial(f.numero) : double(f.registro);
}

// The number an issued invoice holds, when its text is one: digits only, leading zeros aside.
std::optional<qint64> NumeroDeTexto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return t.toLongLong();
}

// Series compare as the database compares them: blanks aside, whatever the case.
QString ClaveSerie(const QString& serie) {
    return serie.trimmed().toUpper();
}

QString TextoSerie(const QString& serie) {
    return serie.trimmed().isEmpty() ? QStringLiteral("sin serie") : serie.trimmed();
}

PlanRenum Rechazo(PlanRenum::Rechazo r, QString mensaje) {
    PlanRenum plan;
    plan.rechazo = r;
    plan.mensaje = std::move(mensaje);
    return plan;
}

QVector<FacturaRenum> Leer(BaseDatos& db, const QString& sql, const QVariantList& parametros) {
    QVector<FacturaRenum> facturas;
    db.recorrerConsulta(sql, parametros, [&](const FilaConsulta& f) {
        FacturaRenum& x = facturas.emplace_back();
        x.contador = f.entero(0);
        x.fecha = f.fecha(1).value_or(QDate());
        x.serie = f.texto(2);
        x.numero = f.texto(3);
        x.registro = f.entero(4);
        return true;
    });
    return facturas;
}

} // namespace

PlanRenum PlanificarRenumeracion(const PeticionRenum& p, QVector<FacturaRenum> seleccion,
                                 const QVector<FacturaRenum>& ambito) {
    if (seleccion.isEmpty())
        return Rechazo(PlanRenum::Rechazo::SinFacturas,
                       QStringLiteral("No existen facturas a renumerar con estos límites"));
    // Invoices of one day keep the order of their numbers; the counter settles the rest, so that
    // the same book always gives the same numbers.
    std::sort(seleccion.begin(), seleccion.end(), [&](const FacturaRenum& a, const FacturaRenum& b) {
        if (a.fecha != b.fecha) return a.fecha < b.fecha;
        const double na = NumeroActual(p, a);
        const double nb = NumeroActual(p, b);
        if (na != nb) return na < nb;
        return a.contador < b.contador;
    });

    QString serie;
    if (p.emitidas) {
        serie = p.serie.trimmed();
        if (serie.isEmpty()) {
            // Each invoice keeps its series: one numbering across two series would break both.
            QStringList series;
            QStringList claves;
            for (const FacturaRenum& f : seleccion)
                if (!claves.contains(ClaveSerie(f.serie))) {
                    claves << ClaveSerie(f.serie);
                    series << TextoSerie(f.serie);
                }
            if (series.size() > 1) {
                series.sort(Qt::CaseInsensitive);
                return Rechazo(PlanRenum::Rechazo::SeriesDistintas,
                               QStringLiteral("Las facturas de los límites tienen series distintas (") +
                                   series.join(QStringLiteral(", ")) +
                                   QStringLiteral("): indique la serie."));
            }
            serie = seleccion.first().serie.trimmed();
        }
    }

    const qint64 ultimo = p.primero + seleccion.size() - 1;
    if (ultimo > kMayorNumeroFactura)
        return Rechazo(PlanRenum::Rechazo::Desbordamiento,
                       QStringLiteral("La última factura tendría el número ") + QString::number(ultimo) +
                           QStringLiteral(", mayor que ") +
                           QString::number(kMayorNumeroFactura) + QStringLiteral("."));

    // The numbers the new ones would meet outside the limits, each with its earliest holder.
    QHash<qint64, bool> propias;
    for (const FacturaRenum& f : seleccion)
        propias.insert(f.contador, true);
    const QString claveSerie = ClaveSerie(serie);
    QHash<qint64, const FacturaRenum*> ocupados;
    for (const FacturaRenum& f : ambito) {
        if (propias.contains(f.contador)) continue;
        std::optional<qint64> numero;
        if (p.emitidas) {
            if (ClaveSerie(f.serie) != claveSerie) continue;
            numero = NumeroDeTexto(f.numero);
        } else {
            numero = f.registro;
        }
        if (!numero || *numero < p.primero || *numero > ultimo) continue;
        const FacturaRenum*& antes = ocupados[*numero];
        if (!antes || f.fecha < antes->fecha || (f.fecha == antes->fecha && f.contador < antes->contador))
            antes = &f;
    }
    if (!ocupados.isEmpty()) {
        const qint64 numero = *std::min_element(ocupados.keyBegin(), ocupados.keyEnd());
        return Rechazo(PlanRenum::Rechazo::NumeroOcupado,
                       QStringLiteral("El número ") + QString::number(numero) +
                           QStringLiteral(" ya lo tiene la factura del ") +
                           ocupados.value(numero)->fecha.toString(QStringLiteral("dd-MM-yyyy")) +
                           QStringLiteral(", fuera de los límites."));
    }

    PlanRenum plan;
    plan.serie = serie;
    plan.cambios.reserve(seleccion.size());
    qint64 n = p.primero;
    for (const FacturaRenum& f : seleccion)
        plan.cambios.append({f.contador, n++});
    return plan;
}

PlanRenum Renumerar(BaseDatos& db, const PeticionRenum& p, const std::function<void(int)>& antesDeFila) {
    return EnTransaccion(Espacio(), [&] {
        // Read inside the transaction: what is checked is what is written.
        QString sql = kColumnas + QStringLiteral("WHERE Codigo = ? AND TipoActividad = ? AND "
                                                 "NumeroActividad = ? AND TipoIG = ? AND "
                                                 "Fecha Between ? And ?");
        QVariantList parametros{p.codigo, p.tipoActividad, p.actividad,
                                p.emitidas ? QStringLiteral("I") : QStringLiteral("G"), p.desde, p.hasta};
        if (p.emitidas) {
            sql += QStringLiteral(" AND (IvaDeducible1 = ? OR IvaDeducible1 = ?)");
            parametros << kSujeta << kExenta;
        }
        const QVector<FacturaRenum> seleccion = Leer(db, sql, parametros);
        // Issued invoices are numbered by the taxpayer, whatever the activity; the register of
        // received invoices is kept per activity.
        const QVector<FacturaRenum> ambito =
            seleccion.isEmpty() ? QVector<FacturaRenum>()
            : p.emitidas
                ? Leer(db,
                       kColumnas + QStringLiteral("WHERE Codigo = ? AND TipoIG = ? AND "
                                                  "(IvaDeducible1 = ? OR IvaDeducible1 = ?)"),
                       {p.codigo, QStringLiteral("I"), kSujeta, kExenta})
                : Leer(db,
                       kColumnas + QStringLiteral("WHERE Codigo = ? AND TipoActividad = ? AND "
                                                  "NumeroActividad = ? AND TipoIG = ?"),
                       {p.codigo, p.tipoActividad, p.actividad, QStringLiteral("G")});
        PlanRenum plan = PlanificarRenumeracion(p, seleccion, ambito);
        if (plan.rechazado()) return plan;

        const bool conSerie = p.emitidas && !p.serie.trimmed().isEmpty();
        const QString actualizar =
            !p.emitidas ? QStringLiteral("UPDATE Movimientos SET NumeroRegistro = ? WHERE Codigo = ? AND Contador = ?")
            : conSerie  ? QStringLiteral("UPDATE Movimientos SET NumeroFactura = ?, SerieFactura = ? "
                                         "WHERE Codigo = ? AND Contador = ?")
                        : QStringLiteral("UPDATE Movimientos SET NumeroFactura = ? WHERE Codigo = ? AND Contador = ?");
        for (int i = 0; i < plan.cambios.size(); ++i) {
            if (antesDeFila) antesDeFila(i);
            const PlanRenum::Cambio& c = plan.cambios[i];
            if (!p.emitidas)
                db.execute(actualizar, {c.numero, p.codigo, c.contador});
            else if (conSerie)
                db.execute(actualizar, {QString::number(c.numero), plan.serie, p.codigo, c.contador});
            else
                db.execute(actualizar, {QString::number(c.numero), p.codigo, c.contador});
        }
        return plan;
    });
}

QString MensajeRenumeradas(qsizetype cuantas) {
    return cuantas == 1 ? QStringLiteral("Se ha renumerado 1 factura.")
                        : QStringLiteral("Se han renumerado %1 facturas.").arg(cuantas);
}
