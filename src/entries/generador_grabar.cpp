#include "entries/generador_grabar.h"

#include "core/bases_datos.h"

#include <QHash>

namespace {

void PonerColumna(QList<QPair<QString, QVariant>>& columnas, const QString& nombre,
                  const QVariant& valor) {
    for (auto& [columna, v] : columnas)
        if (columna.compare(nombre, Qt::CaseInsensitive) == 0) {
            v = valor;
            return;
        }
    columnas.append({nombre, valor});
}

QVariant VarianteDinero(Importe i) {
    return QVariant::fromValue(i);
}

} // namespace

MarcasConcepto MarcasDe(const LoteGenerado& lote) {
    if (lote.numConcepto < 1 || lote.numConcepto > 15)
        return {QStringLiteral("Sí"), QStringLiteral("Sí"), QStringLiteral("Sí")};
    const ConceptoMov& c = lote.conceptos[lote.numConcepto - 1];
    if (lote.tipoIG == u"G")
        return {c.IvaGasto, c.RentaGasto, c.C347Gasto};
    return {c.IvaIngreso, c.RentaIngreso, c.C347Ingreso};
}

int GrabarGenerados(BaseDatos& db, const LoteGenerado& lote,
                    const QVector<MovimientoGenerado>& movimientos,
                    const std::function<void(int)>& antesDeFila) {
    const QString codigo = lote.codigo.trimmed();
    const MarcasConcepto marcas = MarcasDe(lote);
    // The columns of an entry typed with nothing in it, then the batch's own values.
    QList<QPair<QString, QVariant>> base = ColumnasMovimiento(CamposMov{}, Datos340());
    PonerColumna(base, QStringLiteral("Codigo"), codigo);
    PonerColumna(base, QStringLiteral("TipoActividad"), lote.tipoActividad);
    PonerColumna(base, QStringLiteral("NumeroActividad"), lote.numeroActividad);
    PonerColumna(base, QStringLiteral("NumAdqIntracomunitaria"), 0);
    PonerColumna(base, QStringLiteral("TipoIG"), lote.tipoIG);
    PonerColumna(base, QStringLiteral("NumConcepto"), lote.numConcepto);
    // The concept and comment columns are narrower than some texts that reach them.
    PonerColumna(base, QStringLiteral("Concepto"), lote.concepto.trimmed().left(15));
    PonerColumna(base, QStringLiteral("ClaseMov"), lote.claseMov);
    PonerColumna(base, QStringLiteral("RegimenIva"), lote.regimenIva);
    PonerColumna(base, QStringLiteral("SerieFactura"), QString());
    PonerColumna(base, QStringLiteral("NumeroFactura"), QString());
    PonerColumna(base, QStringLiteral("Metalico"), QStringLiteral("No"));
    for (int l = 1; l <= 3; ++l) {
        PonerColumna(base, QStringLiteral("IvaDeducible%1").arg(l), marcas.iva);
        PonerColumna(base, QStringLiteral("IRPF%1").arg(l), marcas.renta);
        PonerColumna(base, QStringLiteral("C347%1").arg(l), marcas.c347);
    }
    PonerColumna(base, QStringLiteral("PorcentajeIva1"), VarianteDinero(lote.porcentajeIva));
    PonerColumna(base, QStringLiteral("PorcentajeEquiva1"), VarianteDinero(lote.porcentajeRecargo));

    QHash<QString, std::optional<ClienteProveedor>> clientes;
    return EnTransaccion(Espacio(), [&] {
        // One table recordset for the batch: its insert is prepared once, not per entry.
        Recordset rs = db.openRecordset(QStringLiteral("Movimientos"), TipoRecordset::Tabla);
        QVector<int> indices;
        for (const auto& c : base)
            indices.append(rs.fieldIndex(c.first));
        int n = 0;
        for (const MovimientoGenerado& m : movimientos) {
            if (antesDeFila)
                antesDeFila(n);
            QList<QPair<QString, QVariant>> columnas = base;
            PonerColumna(columnas, QStringLiteral("Fecha"), m.fecha);
            PonerColumna(columnas, QStringLiteral("FechaFactura"), m.fecha);
            PonerColumna(columnas, QStringLiteral("Comentario"), m.comentario.trimmed().left(40));
            PonerColumna(columnas, QStringLiteral("ImporteFactura"), VarianteDinero(m.total));
            PonerColumna(columnas, QStringLiteral("BaseImponible1"), VarianteDinero(m.base));
            PonerColumna(columnas, QStringLiteral("CuotaIva1"), VarianteDinero(m.iva));
            PonerColumna(columnas, QStringLiteral("CuotaEquivalencia1"), VarianteDinero(m.recargo));
            PonerColumna(columnas, QStringLiteral("Retencion"), VarianteDinero(m.retencion));
            // A blank NIF names no client: it would find any row left without one. The rows of a
            // batch mostly share one NIF: each is sought once.
            const QString nif = m.nif.trimmed();
            auto hallado = clientes.constFind(nif);
            if (hallado == clientes.cend())
                hallado = clientes.insert(nif, nif.isEmpty() ? std::nullopt
                                                             : BuscarCliPro(db, codigo, nif, 0));
            const std::optional<ClienteProveedor>& cp = *hallado;
            PonerColumna(columnas, QStringLiteral("NifClienteProveedor"), cp ? cp->nif : QString());
            PonerColumna(columnas, QStringLiteral("ContadorClienteProveedor"),
                         cp ? cp->contador : qint64(0));
            rs.addNew();
            for (int i = 0; i < columnas.size(); ++i)
                rs.setValue(indices[i], columnas[i].second);
            rs.update();
            ++n;
        }
        rs.close();
        return n;
    });
}
