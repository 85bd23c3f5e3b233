#include "entries/validar_movimiento.h"

#include "platform/text/formato.h"

using namespace CampoMov;

namespace {
void CeroSiVacio(CamposMov& c, int f) {
    if (c[f].trimmed().isEmpty())
        c[f] = QStringLiteral("0");
}
} // namespace

ValidacionMovimiento ValidarValoresMov(CamposMov& c) {
    ValidacionMovimiento v;
    const auto falta = [&](int campo, const char* texto) {
        v.faltas.append(QString::fromUtf8(texto));
        if (v.primerCampo < 0)
            v.primerCampo = campo;
    };
    for (int f : {Total, BaseImponible1, NumConcepto})
        CeroSiVacio(c, f);
    const bool sinFactura = c[NumeroFactura].trimmed().isEmpty();
    if (sinFactura && ImporteDe(c[Total]).esCero())
        falta(Total, "=> El total de la factura no puede ser cero.");
    if (sinFactura && ImporteDe(c[BaseImponible1]).esCero())
        falta(BaseImponible1, "=> La base imponible de la factura no puede ser cero.");
    if (!FechaDe2016(c[Fecha]))
        falta(Fecha, "=> La fecha del movimiento es incorrecta.");
    if (!c[FechaCobro].trimmed().isEmpty()) {
        c[FechaCobro] = NormalizarDiaMes(c[FechaCobro]);
        if (!FechaDe2016(c[FechaCobro]))
            falta(FechaCobro, "=> La fecha de cobro / pago es incorrecta.");
    }
    const QString cobrado = c[ImporteCobro].trimmed();
    if (!cobrado.isEmpty() && cobrado != u"0,00") {
        if (c[FechaCobro].trimmed().isEmpty())
            falta(FechaCobro, "=> La fecha de cobro / pago debe estar informada.");
        if (ImporteDe(cobrado) > ImporteDe(c[Total]))
            falta(ImporteCobro,
                  "=> El importe cobrado no puede ser mayor que el importe de la factura.");
        if (c[ClaveCaja].trimmed().isEmpty())
            falta(ClaveCaja, "=> La clave debe estar informada.");
    }
    if (!c[FechaFactura].trimmed().isEmpty()) {
        c[FechaFactura] = NormalizarDiaMes(c[FechaFactura]);
        if (!FechaFacturaDe(c[FechaFactura], c[Fecha]))
            falta(FechaFactura, "=> La fecha de la factura es incorrecta.");
    }
    if (EnteroDe(c[NumConcepto]) == 0)
        falta(NumConcepto, "=> El número del concepto ha de estar informado.");
    if (!v.correcta())
        return v;

    CeroSiVacio(c, Retencion);
    for (int f : {29, 30, 32, 37, 38, 40, 45, 46, 48}) {
        CeroSiVacio(c, f);
        v.suma += ImporteDe(c[f]);
    }
    v.suma -= ImporteDe(c[Retencion]);
    CeroSiVacio(c, Total);
    v.total = ImporteDe(c[Total]);
    return v;
}

QString MensajeValidacionMov(const ValidacionMovimiento& v) {
    QString lista;
    for (const QString& f : v.faltas)
        lista += f + u'\n';
    return QStringLiteral("Verificar los siguientes datos:\n\n") + lista;
}

QString PreguntaDescuadreMov(const ValidacionMovimiento& v) {
    return QStringLiteral("Existe un descuadre ya que la suma de los importes de las bases "
                          "imponibles y las cuotas (") +
           ImporteConMiles(v.suma) + QStringLiteral(")\nno coincide con el importe de la factura (") +
           ImporteConMiles(v.total) + QStringLiteral(")\n\n¿Desea modificar el movimiento?");
}

bool MovimientoVacio(const CamposMov& c) {
    return c[NumeroFactura].trimmed().isEmpty() && ImporteDe(c[Total]).esCero() &&
           ImporteDe(c[BaseImponible1]).esCero();
}
