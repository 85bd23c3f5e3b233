#include "entries/calcula_iva.h"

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
    return static_cast<int64_t>(negativo ? -q : q);
}

// A percentage as a fraction, kept to four decimals.
Importe Fraccion(Importe porcentaje) {
    return Importe::desdeDiezmilesimas(DividirRedondeando(porcentaje.diezmilesimas(), 100));
}

// A base times a fraction, rounded once to cents.
Importe Cuota(Importe base, Importe fraccion) {
    const __int128 producto = static_cast<__int128>(base.diezmilesimas()) * fraccion.diezmilesimas();
    // In units of 10^-8: cents are 10^6 of them.
    return Importe::desdeCentimos(DividirRedondeando(producto, 1000000));
}

} // namespace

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

    Importe objetivo; // 0: no fitting
    Importe base = leer(linea.base);
    const Importe tipo = Fraccion(leer(linea.tipo));
    const Importe recargo = Fraccion(leer(linea.recargo));
    if (DeLineaUno(n)) {
        for (int f : {20, 21, 28, 29, 31, 36, 39})
            cero(f);
        // Line 1 is worked back from the total when it is the only line, or from what the typed
        // total leaves for it after lines 2 and 3.
        std::optional<Importe> haciaAtras;
        if (otrasLineasVacias())
            haciaAtras = leer(Total) + leer(Retencion);
        else if (tecleado)
            haciaAtras = leer(Total) + leer(Retencion) - importesOtrasLineas();
        if (haciaAtras) {
            objetivo = *haciaAtras;
            const Importe divisor = Importe::desdeEntero(1) + tipo + recargo;
            base = divisor.esCero()
                       ? Importe()
                       : Importe::desdeCentimos(DividirRedondeando(
                             static_cast<__int128>(objetivo.diezmilesimas()) * 100,
                             divisor.diezmilesimas()));
        }
    }

    Importe cuota = Cuota(base, tipo);
    Importe cuotaRecargo = Cuota(base, recargo);
    if (objetivo > Importe()) {
        const Importe centimo = Importe::desdeCentimos(1);
        // The quotas' rounding can skip a cent: the search swings around the target and stops
        // on the upper base after twenty passes.
        for (int pasada = 1; pasada < 10000; ++pasada) {
            const Importe suma = base + cuota + cuotaRecargo;
            if (suma == objetivo)
                break;
            if (suma < objetivo) {
                base += centimo;
            } else {
                if (pasada >= 20)
                    break;
                base -= centimo;
            }
            cuota = Cuota(base, tipo);
            cuotaRecargo = Cuota(base, recargo);
        }
    }
    escribir(linea.base, base);
    escribir(linea.cuota, cuota);
    escribir(linea.cuotaRecargo, cuotaRecargo);

    if (!tecleado) {
        for (int f : {21, 29, 30, 32, 37, 38, 40, 45, 46, 48})
            cero(f);
        Importe suma;
        for (const LineaIva& l : kLineas)
            suma += leer(l.base) + leer(l.cuota) + leer(l.cuotaRecargo);
        escribir(Total, suma - leer(Retencion));
    }
}
