#include "listings/limites_renum_reglas.h"

#include "core/campos_entrada.h"

namespace {

// The first number as the window reads it: the number that "0" and the trimmed text begin with.
qint64 PrimerNumero(const QString& texto) {
    return qint64(ValorInicial(QString(u'0' + texto.trimmed())));
}

} // namespace

std::optional<FalloLimites> ValidarLimitesRenum(const CamposRenum& campos, bool codigoExiste) {
    const auto& c = campos.cmp;
    if (!codigoExiste) return FalloLimites{QStringLiteral("El código no existe."), CampoRenum::Codigo, true};
    if (c[CampoRenum::TipoActividad].trimmed().isEmpty())
        return FalloLimites{QStringLiteral("El tipo de actividad ha de estar informado."),
                            CampoRenum::TipoActividad, true};
    // Only an activity taken from the browse has a counter to renumber by.
    if (c[CampoRenum::Actividad].trimmed().isEmpty() || campos.actividad == 0)
        return FalloLimites{QStringLiteral("No se ha seleccionado ninguna actividad."),
                            CampoRenum::TipoActividad, true};
    if (PrimerNumero(c[CampoRenum::Numero]) == 0)
        return FalloLimites{QStringLiteral("El número de factura ha de estar informado."), CampoRenum::Numero,
                            false};
    const std::optional<QDate> desde = LeerDiaMes(c[CampoRenum::Desde]);
    if (!desde) return FalloLimites{QStringLiteral("La fecha inicial no es correcta."), CampoRenum::Desde, false};
    const std::optional<QDate> hasta = LeerDiaMes(c[CampoRenum::Hasta]);
    if (!hasta) return FalloLimites{QStringLiteral("La fecha final no es correcta."), CampoRenum::Hasta, false};
    if (*desde > *hasta)
        return FalloLimites{QStringLiteral("La fecha inicial no puede ser mayor que la fecha final."),
                            CampoRenum::Desde, false};
    if (c[CampoRenum::Facturas].trimmed().isEmpty())
        return FalloLimites{QStringLiteral("Se debe informar Facturas Emitidas o Recibidas."),
                            CampoRenum::Facturas, false};
    return std::nullopt;
}

PeticionRenum PeticionDeCampos(const CamposRenum& campos) {
    const auto& c = campos.cmp;
    PeticionRenum p;
    p.codigo = c[CampoRenum::Codigo].trimmed();
    p.tipoActividad = LetraTipoActividad(c[CampoRenum::TipoActividad]);
    p.actividad = campos.actividad;
    p.emitidas = c[CampoRenum::Facturas] == u"Emitidas";
    p.desde = LeerDiaMes(c[CampoRenum::Desde]).value_or(QDate());
    p.hasta = LeerDiaMes(c[CampoRenum::Hasta]).value_or(QDate());
    if (p.emitidas) p.serie = c[CampoRenum::Serie].trimmed();
    p.primero = PrimerNumero(c[CampoRenum::Numero]);
    return p;
}

int CampoDelRechazo(PlanRenum::Rechazo rechazo) {
    return rechazo == PlanRenum::Rechazo::SeriesDistintas ? CampoRenum::Serie : CampoRenum::Numero;
}
