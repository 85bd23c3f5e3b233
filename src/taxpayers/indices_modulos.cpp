#include "taxpayers/indices_modulos.h"

#include "taxpayers/calculo_modulos.h"

#include "platform/error_sistema.h"
#include "platform/text/formato.h"

#include <cmath>

namespace {

constexpr int kAnoFiscal = 2016;
// A disability above this degree lowers the start-of-activity index.
constexpr double kGradoDiscapacidad = 32;

// A text read as a number, blank as 0; anything else is the runtime's type mismatch.
double Numero(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    const std::optional<double> v = LeerNumero(t);
    if (!v)
        throw ErrorSistema(kErrorNoCoincidenTipos, QStringLiteral("No coinciden los tipos"));
    return *v;
}

long Entero(const QString& texto) { return std::lround(Numero(texto)); }

class Escritura {
public:
    explicit Escritura(ResultadoIndices& r) : r_(r) {}
    void operator()(int campo, double indice) {
        r_.escritos.append({campo, FormatearNumero(indice, u"General Number")});
    }

private:
    ResultadoIndices& r_;
};

} // namespace

QStringList DatosPreviosIniciales() {
    return {QStringLiteral("0"),  QStringLiteral("0"), QStringLiteral("No"), QStringLiteral("Sí"),
            QStringLiteral("0"),  QStringLiteral("No"), QStringLiteral("0"), QStringLiteral("0")};
}

ResultadoIndices CalcularIndices(const EntradaIndices& entrada) {
    ResultadoIndices r;
    Escritura escribir(r);
    const auto dato = [&](int i) { return entrada.datosPrevios.value(i); };
    try {
        const long inicio = Entero(dato(kAnoInicioActividad));
        const bool discapacitado = Numero(entrada.discapacidad) > kGradoDiscapacidad;
        if (inicio == kAnoFiscal)
            escribir(kIndiceInicioActividad, discapacitado ? 0.60 : 0.80);
        else if (inicio == kAnoFiscal - 1)
            escribir(kIndiceInicioActividad, discapacitado ? 0.70 : 0.90);
        else
            escribir(kIndiceInicioActividad, 0);

        escribir(kIndicePequenaDimension, 0);
        if (entrada.sociedadCivil != u"Sí") {
            const QString vehiculos = dato(kNumeroVehiculos);
            if (dato(kLocal) == u"Sí" && (vehiculos == u"0" || vehiculos == u"1") &&
                dato(kCapacidadCarga) == u"No") {
                const long personas = Entero(dato(kNumeroPersonas));
                double indice = 0;
                if (personas == 0) {
                    const long habitantes = Entero(dato(kHabitantesMunicipio));
                    indice = habitantes == 5 ? 0.70 : habitantes == 4 ? 0.75 : 0.80;
                } else if (personas == 1 || personas == 2) {
                    indice = 0.90;
                }
                escribir(kIndicePequenaDimension, indice);
                if (indice > 0)
                    escribir(kExceso, 0);
            }
        }

        const long dias = Entero(entrada.diasTemporada);
        double temporada = 0;
        if (dias >= 1 && dias <= 60)
            temporada = 1.50;
        else if (dias >= 61 && dias <= 120)
            temporada = 1.35;
        else if (dias >= 121 && dias <= 180)
            temporada = 1.25;
        escribir(kIndiceTemporada, temporada);
        // A seasonal activity has no start-of-activity index.
        if (temporada > 0)
            escribir(kIndiceInicioActividad, 0);

        escribir(kIndiceEspecial, 0);
        const QString epigrafe = entrada.epigrafe.trimmed();
        if (epigrafe == u"---") {
            const long bateas = Entero(dato(kNumeroBateas));
            const double indices[] = {0, 0.75, 0.85, 0.90, 0.95};
            if (bateas >= 1 && bateas <= 4)
                escribir(kIndiceEspecial, indices[bateas]);
        } else if (epigrafe == u"7212") {
            const long habitantes = Entero(dato(kHabitantesMunicipio));
            double indice = 1;
            if (habitantes == 1)
                indice = 0.90;
            else if (habitantes == 2)
                indice = 0.85;
            else if (habitantes == 3 || habitantes == 4)
                indice = 0.80;
            else if (habitantes == 5)
                indice = 0.75;
            escribir(kIndiceEspecial, indice);
        } else if (epigrafe == u"7211" || epigrafe == u"7213") {
            if (dato(kNumeroVehiculos) == u"1")
                escribir(kIndiceEspecial, 0.80);
        } else if (epigrafe == u"722" || epigrafe == u"757") {
            const QString vehiculos = dato(kNumeroVehiculos).trimmed();
            if (vehiculos == u"1")
                escribir(kIndiceEspecial, 0.80);
            else if (vehiculos == u"2")
                escribir(kIndiceEspecial, 0.90);
            else if (vehiculos == u"3")
                escribir(kIndiceEspecial, 0.75);
        } else if (epigrafe == u"65941") {
            const long habitantes = Entero(dato(kHabitantesMunicipio));
            escribir(kIndiceEspecial, habitantes == 6 ? 1 : habitantes == 0 ? 0.95 : 0.80);
        }
    } catch (const ErrorSistema& e) {
        r.numeroError = e.numero();
        r.descripcionError = e.descripcion();
    }
    return r;
}
