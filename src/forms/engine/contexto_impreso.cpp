#include "forms/engine/contexto_impreso.h"

#include "forms/engine/valores_impreso.h"
#include "platform/db/errores_jet.h"

namespace {

const RegistroDatos& Existente(const RegistroDatos* registro) {
    if (!registro) throw ErrorJet(ErroresJet::SinRegistroActivo);
    return *registro;
}

} // namespace

const RegistroDatos& ContextoImpreso::registroContribuyente() const {
    return Existente(contribuyente);
}

const RegistroDatos& ContextoImpreso::registroTitular() const {
    return Existente(prefijo == u"S" ? socio : contribuyente);
}

bool ContextoImpreso::trimestral() const {
    const QString iva = TextoDeValor(registroContribuyente().campo(QStringLiteral("IvaMensual")));
    const QStringView valor = Recortar(iva);
    return valor.isEmpty() || valor == u"No";
}
