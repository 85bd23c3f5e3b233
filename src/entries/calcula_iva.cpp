#include "entries/calcula_iva.h"

#include <limits>

namespace {

using namespace CampoMov;

// The fields of one VAT line.
struct LineaIva {
    int base, tipo, recargo, cuota, cuotaRecargo;
};
constexpr LineaIva kLineas[3] = {{29, 28, 31, 30, 32}, {37, 36, 39, 38, 40}, {45, 44, 47, 46, 48}};

LineaIva LineaDeCampo(int n) {
    switch (n) {
    case 29: case 37: case 45:
        return {n, n - 1, n + 2, n + 1, n + 3};
    case 36: case 44:
        return {n + 1, n, n + 3, n + 2, n + 4};
    case 39: case 47:
        return {n - 2, n - 3, n, n - 1, n + 1};
    case 41: case 49:
        return {n - 4, n - 5, n - 2, n - 3, n - 1};
    default:
        return kLineas[0];
    }
}

bool DeLineaUno(int n) {
    return n == 20 || n == 21 || n == 28 || n == 31 || n == 33;
}

int64_t DividirRedondeando(__int128 numerador, __int128 divisor) {
    // Half away from zero.
    const bool negativo = (numerador < 0) != (divisor < 0);
    if (numerador < 0) numerador = -numerador;
    if (divisor < 0) divisor = -divisor;
    __int128 q = numerador / divisor;
    if ((numerador % divisor) * 2 >= divisor)
        ++q;
    if (q > std::numeric_limits<int64_t>::max())
        Importe::desbordamiento();
    return static_cast<int64_t>(negativo ? -q : q);
}

// Ten-thousandths of a rate's quota on a ten-thousandths base are 10^-10 euros: cents are 10^8
// of them.
constexpr int64_t kUnidadesPorCentimoDeCuota = 100000000;
// Past the passes a real rate ever needs: only rates that make the sum fall as the base grows
// would climb for ever.
constexpr int kPasadasMaximas = 10000;

// The fitting of a positive target.
ImportesLinea AjustarPositiva(Importe base, Importe objetivo, Importe porcentajeIva,
                              Importe porcentajeRecargo) {
    const Importe centimo = Importe::desdeCentimos(1);
    ImportesLinea linea = LineaDeBase(base, porcentajeIva, porcentajeRecargo);
    for (int pasada = 1; pasada < kPasadasMaximas; ++pasada) {
        const Importe suma = linea.suma();
        if (suma == objetivo)
            break;
        if (suma < objetivo) {
            base += centimo;
        } else {
            if (pasada >= 20)
                break;
            base -= centimo;
        }
        linea = LineaDeBase(base, porcentajeIva, porcentajeRecargo);
    }
    return linea;
}

} // namespace

ImportesLinea LineaDeBase(Importe base, Importe porcentajeIva, Importe porcentajeRecargo) {
    const auto cuota = [base](Importe porcentaje) {
        return Importe::desdeCentimos(DividirRedondeando(
            static_cast<__int128>(base.diezmilesimas()) * porcentaje.diezmilesimas(),
            kUnidadesPorCentimoDeCuota));
    };
    return {base, cuota(porcentajeIva), cuota(porcentajeRecargo)};
}

std::optional<Importe> BaseDesdeTotal(Importe objetivo, Importe porcentajeIva,
                                      Importe porcentajeRecargo) {
    // 1 + both rates over 100, in ten-thousandths.
    const Importe divisor = Importe::desdeDiezmilesimas(DividirRedondeando(
        static_cast<__int128>(Importe::kEscala) * 100 + porcentajeIva.diezmilesimas() +
            porcentajeRecargo.diezmilesimas(),
        100));
    if (divisor <= Importe())
        return std::nullopt;
    return Importe::desdeCentimos(DividirRedondeando(
        static_cast<__int128>(objetivo.diezmilesimas()) * 100, divisor.diezmilesimas()));
}

ImportesLinea AjustarLinea(Importe base, Importe objetivo, Importe porcentajeIva,
                           Importe porcentajeRecargo) {
    if (objetivo.esCero())
        return LineaDeBase(base, porcentajeIva, porcentajeRecargo);
    if (objetivo > Importe())
        return AjustarPositiva(base, objetivo, porcentajeIva, porcentajeRecargo);
    const ImportesLinea l = AjustarPositiva(-base, -objetivo, porcentajeIva, porcentajeRecargo);
    return {-l.base, -l.cuota, -l.cuotaRecargo};
}

bool DisparaCalculoIva(int campo) {
    switch (campo) {
    case 20: case 21: case 28: case 29: case 31: case 36: case 37: case 39: case 44: case 45:
    case 47:
        return true;
    default:
        return false;
    }
}

bool EsFlagDeducible(int campo) {
    return campo == 33 || campo == 41 || campo == 49;
}

void CalculaIva(CamposMov& c, QString& totalTecleado, int n) {
    const auto leer = [&](int f) { return ImporteDe(c[f]); };
    const auto cero = [&](int f) {
        if (c[f].trimmed().isEmpty())
            c[f] = QStringLiteral("0");
    };
    const auto escribir = [&](int f, Importe v) { c[f] = TextoImporte(v); };
    // Bases and quotas of lines 2 and 3.
    const auto importesOtrasLineas = [&] {
        Importe s;
        for (int l = 1; l < 3; ++l)
            s += leer(kLineas[l].base) + leer(kLineas[l].cuota) + leer(kLineas[l].cuotaRecargo);
        return s;
    };
    const auto otrasLineasVacias = [&] {
        for (int f : {36, 37, 38, 39, 40, 44, 45, 46, 47, 48})
            if (!leer(f).esCero())
                return false;
        return true;
    };

    cero(Total);
    if (n == Total && !leer(Total).esCero())
        totalTecleado = kTotalTecleado;
    const bool tecleado = totalTecleado == kTotalTecleado;

    // Exempt lines carry no VAT. The base of an exempt line 1 follows a typed total only: copying
    // a total that the lines themselves made would grow it at every computation.
    if (c[IvaDeducible1] == u"Ex") {
        c[PorcentajeIva1] = QStringLiteral("0");
        c[CuotaIva1] = QStringLiteral("0");
        if (tecleado)
            escribir(BaseImponible1, leer(Total) + leer(Retencion) - importesOtrasLineas() -
                                         leer(CuotaEquivalencia1));
    }
    if (c[IvaDeducible2] == u"Ex") {
        c[36] = QStringLiteral("0");
        c[38] = QStringLiteral("0");
    }
    if (c[IvaDeducible3] == u"Ex") {
        c[44] = QStringLiteral("0");
        c[46] = QStringLiteral("0");
    }

    const LineaIva linea = LineaDeCampo(n);
    for (int f : {linea.base, linea.tipo, linea.recargo})
        cero(f);

    const Importe tipo = leer(linea.tipo);
    const Importe recargo = leer(linea.recargo);
    ImportesLinea importes = LineaDeBase(leer(linea.base), tipo, recargo);
    if (DeLineaUno(n)) {
        for (int f : {20, 21, 28, 29, 31, 36, 39})
            cero(f);
        // Line 1 is worked back from the total when it is the only line, or from what the typed
        // total leaves for it after lines 2 and 3.
        std::optional<Importe> objetivo;
        if (otrasLineasVacias())
            objetivo = leer(Total) + leer(Retencion);
        else if (tecleado)
            objetivo = leer(Total) + leer(Retencion) - importesOtrasLineas();
        if (objetivo) {
            // Rates that leave nothing to divide by put the whole target in the base.
            const std::optional<Importe> base = BaseDesdeTotal(*objetivo, tipo, recargo);
            importes = base ? AjustarLinea(*base, *objetivo, tipo, recargo)
                            : ImportesLinea{*objetivo, Importe(), Importe()};
        }
    }
    escribir(linea.base, importes.base);
    escribir(linea.cuota, importes.cuota);
    escribir(linea.cuotaRecargo, importes.cuotaRecargo);

    if (!tecleado) {
        for (int f : {21, 29, 30, 32, 37, 38, 40, 45, 46, 48})
            cero(f);
        Importe suma;
        for (const LineaIva& l : kLineas)
            suma += leer(l.base) + leer(l.cuota) + leer(l.cuotaRecargo);
        escribir(Total, suma - leer(Retencion));
    }
}
