#include "core/herramientas_campo.h"

#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/twips.h"

#include <QLineEdit>
#include <QPalette>

namespace {

FuncionCalculadora& Calculadora() {
    static FuncionCalculadora calculadora;
    return calculadora;
}

FuncionTelefono& Telefono() {
    static FuncionTelefono telefono;
    return telefono;
}

// The colour of a field while the calculator works on it.
constexpr quint32 kVerdeClaro = 0xC0FFC0;

} // namespace

void InstalarCalculadora(FuncionCalculadora calculadora) {
    Calculadora() = std::move(calculadora);
}

void InstalarTelefono(FuncionTelefono telefono) {
    Telefono() = std::move(telefono);
}

void CalculadoraCampo(QLineEdit* campo, bool negativos) {
    if (!campo || !Calculadora())
        return;
    const double inicial = LeerNumero(campo->text()).value_or(0.0);

    const QPalette paleta = campo->palette();
    QPalette verde = paleta;
    verde.setColor(QPalette::Base, ColorDesdeBgr(kVerdeClaro));
    campo->setPalette(verde);
    const std::optional<double> resultado = Calculadora()(inicial);
    campo->setPalette(paleta);

    if (!resultado)
        return;
    if (!negativos && *resultado < 0) {
        Dialogos::Informacion(QStringLiteral("Este campo no acepta números negativos."));
        return;
    }
    campo->setText(FormatearNumero(*resultado, u"General Number"));
}

void LlamarTelefono(const QString& numero) {
    if (Telefono())
        Telefono()(numero.trimmed());
}
