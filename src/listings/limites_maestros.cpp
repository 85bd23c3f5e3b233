#include "listings/limites_maestros.h"

#include "entries/acumulacion.h"

#include "platform/db/sql/funciones_sqlite.h"

namespace {

QString CodigoDeNueve(const QString& codigo) {
    return codigo.leftJustified(kLargoCodigoContribuyente, u' ', true);
}

} // namespace

QString RespuestaLimitesCod(const QString& desde, const QString& hasta) {
    return CodigoDeNueve(desde) + u',' + CodigoDeNueve(hasta);
}

QStringList ValidarLimitesCod(const QString& desde, const QString& hasta) {
    if (desde.trimmed().isEmpty() && hasta.trimmed().isEmpty())
        return {QStringLiteral("- Se ha de informar algún límite.")};
    return {};
}

bool RangoCodigos::invertido() const {
    return SqlJet::CompararEs(primero.toUtf8().toStdString(), ultimo.toUtf8().toStdString()) > 0;
}

RangoCodigos RangoDeLimitesCod(const QString& respuesta) {
    return {respuesta.left(kLargoCodigoContribuyente).trimmed(),
            respuesta.right(kLargoCodigoContribuyente).trimmed()};
}

ConsultaSql ConsultaContribuyentesEnRango(const QString& columnas, const QStringList& orden,
                                         const RangoCodigos& rango) {
    const bool invertido = rango.invertido();
    QStringList claves;
    for (const QString& c : orden)
        claves << (invertido ? c + QStringLiteral(" DESC") : c);
    return {QStringLiteral("SELECT ") + columnas +
                QStringLiteral(" FROM [Contribuyentes] WHERE Codigo Between ? And ? AND Apl1 = 1"
                               " ORDER BY ") +
                claves.join(QStringLiteral(", ")),
            invertido ? QVariantList{rango.ultimo, rango.primero}
                      : QVariantList{rango.primero, rango.ultimo}};
}

QStringList RespuestaLimitesCliPro(const QString& codigo, bool mayores) {
    return {codigo.trimmed(), mayores ? QStringLiteral("M") : QStringLiteral("T")};
}

QString TituloLimitesCliPro(bool proveedores) {
    return QStringLiteral("Límites listado - ") +
           (proveedores ? QStringLiteral("Proveedores") : QStringLiteral("Clientes"));
}

std::optional<FalloLimites> ValidarLimitesCliPro(bool codigoExiste) {
    if (codigoExiste) return std::nullopt;
    return FalloLimites{QStringLiteral("El código no existe."), 0, false};
}

LimitesClientes LeerLimitesCliPro(const QStringList& respuesta) {
    return {respuesta.value(0), respuesta.value(1) == u"M"};
}

ConsultaSql ConsultaClientesProveedores(const QString& codigo, bool proveedores, bool mayores) {
    ConsultaSql c{QStringLiteral("SELECT * FROM [ClientesProveedores] WHERE Codigo = ?"), {codigo}};
    const QVariant cero = QVariant::fromValue(Importe());
    if (mayores && proveedores) {
        c.sql += QStringLiteral(" AND (ArrendadoGastos > ? OR ArrendadoAlquiler > ? OR ") +
                 CondicionCompras347() + u')';
        c.parametros << cero << cero << QVariant::fromValue(kUmbral347);
    } else if (mayores) {
        c.sql += QStringLiteral(" AND ") + CondicionVentas347();
        c.parametros << QVariant::fromValue(kUmbral347);
    }
    // Two clients under one NIF keep the order they were added in.
    c.sql += QStringLiteral(" ORDER BY Nif, Contador");
    return c;
}

ConsultaSql ConsultaBienesInversion(const QString& codigo) {
    return {QStringLiteral("SELECT * FROM [Bienes Inversion] WHERE Codigo = ? ORDER BY "
                           "Right('0000000' & Trim(NumeroAnotacion), 7), Contador"),
            {codigo}};
}
