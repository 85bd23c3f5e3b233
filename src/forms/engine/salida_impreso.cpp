#include "forms/engine/salida_impreso.h"

#include "forms/engine/impreso_cargado.h"
#include "platform/ui/dialogos.h"

namespace {

std::function<void(const PeticionSalidaImpreso&)>& AbridorSalida() {
    static std::function<void(const PeticionSalidaImpreso&)> abrir;
    return abrir;
}

struct CasillaResultado {
    const char* modelo;
    int hoja;
    int casilla;
};

constexpr CasillaResultado kResultados[] = {
    {"110", 1, 24}, {"115", 1, 6},  {"130", 1, 15}, {"131", 1, 12}, {"310", 1, 26}, {"311", 1, 16},
    {"303", 4, 34}, {"370", 1, 67}, {"371", 1, 72}, {"420", 1, 20}, {"421", 1, 17},
};

} // namespace

void InstalarSalidaImpreso(std::function<void(const PeticionSalidaImpreso&)> abrir) {
    AbridorSalida() = std::move(abrir);
}

bool AbrirSalidaImpreso(const PeticionSalidaImpreso& peticion) {
    if (!AbridorSalida()) {
        Dialogos::Informacion(QStringLiteral("La salida de impresos no está disponible en esta versión."));
        return false;
    }
    AbridorSalida()(peticion);
    return true;
}

QString TagTipoDeclaracion(const ImpresoCargado& impreso, const QString& modelo, bool domiciliaPago) {
    for (const CasillaResultado& r : kResultados) {
        if (modelo != QLatin1String(r.modelo)) continue;
        if (impreso.campo(r.hoja, r.casilla).ValorNume <= 0) return QStringLiteral("False");
        return domiciliaPago ? QStringLiteral("1") : QStringLiteral("True");
    }
    return QString();
}
