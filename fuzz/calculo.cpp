// The box definition language of the forms, whose definitions come from the forms' files: a
// definition is read, evaluated directly and through the recalculation of a small form, and
// taken as a box's initial value. Its faults are the engine's errors, reported or raised.
#include "core/tratar_error.h"
#include "forms/engine/definicion_calculo.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/lenguaje_calculo.h"
#include "forms/engine/recalculo.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/valores_defecto.h"

#include <cstddef>
#include <cstdint>

namespace {

// Answers every reported error with RespuestaError::Otro without looking at its texts or the
// error. It is installed on each input so that errors reported through the informer never wait on
// anyone.
class InformadorMudo : public InformadorErrores {
public:
    int tratar(const QString&, const QString&, const QString&, const ErrorSistema&) override {
        return RespuestaError::Otro;
    }
};

// Built once and shared across inputs, so the pointers stored in contexto stay valid. It holds a
// null field, an amount of 1250 cents and 1e300 to exercise the edge cases.
const RegistroMapa& Contribuyente() {
    static const RegistroMapa registro{
        {QStringLiteral("Nif"), QStringLiteral("12345678Z")},
        {QStringLiteral("Nombre"), QStringLiteral("ANA")},
        {QStringLiteral("Apellido1"), QStringLiteral("PEÑA")},
        {QStringLiteral("IvaMensual"), QStringLiteral("No")},
        {QStringLiteral("BancoIBAN"), QStringLiteral("ES12")},
        {QStringLiteral("Nulo"), QVariant()},
        {QStringLiteral("Porcentaje1"), QVariant::fromValue(Importe::desdeCentimos(1250))},
        {QStringLiteral("Grande"), 1e300},
    };
    return registro;
}

// Three pages of boxes of every type, numbered from 1; the definition goes on box 1 of page 2.
void Montar(ImpresoCargado& impreso, QChar tipo, const QString& definicion) {
    // With numero from 1 to 14, numero % 7 gives each type twice per page. Numbers 7 and 14 give
    // 'N', 6 and 13 give 'F'. Box 7 also gets -1e15 and box 6 a date text.
    static const char tipos[] = "NDPXnAF";
    // The form is static and reused on every input, so the previous input's boxes must be cleared
    // first.
    impreso.Reiniciar();
    for (int hoja = 1; hoja <= 3; ++hoja) {
        for (int numero = 1; numero <= 14; ++numero) {
            CampoImpreso datos;
            datos.TipoCampo =
                hoja == 2 && numero == 1 ? tipo : QChar::fromLatin1(tipos[numero % 7]);
            datos.NumCar = 20;
            datos.Accesible = true;
            CampoImpreso& campo = impreso.PonerCampo(
                hoja, numero - 1, numero, datos, hoja == 2 && numero == 1 ? definicion : QString());
            campo.ValorNume = numero == 7 ? -1e15 : numero * 12.345;
            campo.ValorAlfa = numero == 6 ? QStringLiteral("01/02/2016") : QStringLiteral("X");
        }
    }
    impreso.TerminarCarga();
    impreso.contexto.modelo = QStringLiteral("303");
    impreso.contexto.periodo = QStringLiteral("1");
    impreso.contexto.contribuyente = &Contribuyente();
    impreso.contexto.socio = &Contribuyente();
}

// Swallows only ErrorSistema, so each later step still runs after an earlier one raises. Any other
// exception reaches the fuzzer.
template <class Paso> void SinErrores(Paso&& paso) {
    try {
        paso();
    } catch (const ErrorSistema&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static InformadorMudo informador;
    InstalarInformadorErrores(&informador);
    static ImpresoCargado impreso;
    // The first byte picks the box type and the remaining bytes are the definition. An empty input
    // has neither, so it is skipped.
    if (tamano < 1) return 0;
    static const char tipos[] = "NDPXnAF";
    // For example, a first byte of 65 gives 65 % 7 = 2, which is 'P'.
    const QChar tipo = QChar::fromLatin1(tipos[datos[0] % 7]);
    const QString definicion =
        QString::fromUtf8(reinterpret_cast<const char*>(datos + 1), qsizetype(tamano - 1));
    const DefinicionCalculo leida = DefinicionCalculo::Leer(definicion);
    Montar(impreso, tipo, definicion);
    // The definition without its first two characters is evaluated directly, alongside the formula
    // that Leer extracted.
    const QString cuerpo = definicion.mid(2);
    SinErrores([&] { CalcularFormula(impreso, cuerpo, tipo); });
    SinErrores([&] { CalcularFormula(impreso, leida.formula, tipo); });
    SinErrores([&] { EvaluarCondicion(impreso, cuerpo); });
    SinErrores([&] { CalcularPorcentaje(impreso, cuerpo); });
    SinErrores([&] { DatoContribuyente(impreso, 20, cuerpo); });
    // back() needs at least one character, hence the isEmpty check.
    if (!cuerpo.isEmpty()) SinErrores([&] { ValorEjercicio(cuerpo.back()); });
    // Box 1 of page 2 is the one Montar gave the definition to.
    SinErrores([&] { ValorInicialCampo(impreso, impreso.campo(2, 1)); });
    SinErrores([&] { RecalcularModelo(impreso, 1, 0); });
    return 0;
}
