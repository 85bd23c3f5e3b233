#include "listings/resumen_act_directa.h"

#include "taxpayers/calculo_directa.h"

// Named apart: the files of this folder are compiled together.
namespace resumen_act_directa {

// Concepts 1 to 15 and the row of the others.
constexpr int kFilasConcepto = 16;

using Conceptos = std::array<ColumnasResumen, kFilasConcepto>;

// One side's rows of concept.
struct Lado {
    Conceptos conceptos{};
};

std::optional<Importe> SiNoCero(Importe importe) {
    return importe.esCero() ? std::nullopt : std::optional<Importe>(importe);
}

std::array<std::optional<Importe>, 5> ColumnasNoCero(const ColumnasResumen& c) {
    std::array<std::optional<Importe>, 5> r;
    for (int i = 0; i < 5; ++i)
        r[i] = SiNoCero(c[i]);
    return r;
}

// The rows of the statement by number, from 1; the rows not written stay blank.
class Filas {
public:
    FilaActDirecta& en(int fila) {
        if (fila > int(filas_.size())) filas_.resize(fila);
        return filas_[fila - 1];
    }
    std::vector<FilaActDirecta> tomar() { return std::move(filas_); }

private:
    std::vector<FilaActDirecta> filas_;
};

// The side's concepts whose year is not zero, each on the next row; answers the last row.
int FilasConceptos(Filas& filas, int r, const Lado& lado, const std::array<QString, 15>& nombres) {
    for (int c = 0; c < kFilasConcepto; ++c) {
        const ColumnasResumen& importes = lado.conceptos[c];
        if (importes[4].esCero()) continue;
        FilaActDirecta& f = filas.en(++r);
        f.texto = c < 15 ? nombres[c].trimmed().toUpper() : QStringLiteral("OTROS");
        f.importes = ColumnasNoCero(importes);
    }
    return r;
}

} // namespace resumen_act_directa

int TrimestreDelMes(const QDate& fecha) {
    const int mes = fecha.month();
    if (mes >= 1 && mes <= 3) return 1;
    if (mes >= 4 && mes <= 6) return 2;
    if (mes >= 7 && mes <= 9) return 3;
    return 4;
}

QString TextoCoeficienteGastos(Importe coeficiente) {
    return coeficiente.texto().replace(u'.', u',') + QStringLiteral("% Gastos dif. just.");
}

std::vector<FilaActDirecta> FilasActDirecta(const std::vector<MovimientoLibro>& movimientos,
                                            const DatosActDirecta& datos) {
    using namespace resumen_act_directa;
    Lado ingresos;
    Lado gastos;
    TotalesActividad totales;
    for (const MovimientoLibro& m : movimientos) {
        const std::optional<ApunteRenta> apunte = RentaDeAsiento(AsientoRentaDe(m));
        if (!apunte) continue;
        const std::optional<int> mes =
            m.fecha.isValid() ? std::optional<int>(m.fecha.month()) : std::nullopt;
        totales.sumar(mes, *apunte);
        const int q = TrimestreDe(mes);
        Lado& lado = apunte->ingreso ? ingresos : gastos;
        const int c = m.numConcepto >= 1 && m.numConcepto <= 15 ? m.numConcepto - 1 : 15;
        lado.conceptos[c][q] += apunte->importe;
        lado.conceptos[c][4] += apunte->importe;
    }
    const Importe coeficiente = CoeficienteGastosAplicable(datos.regimen, datos.coeficienteGastos);
    const RendimientoActividad rendimiento = CalcularRendimiento(totales, coeficiente);

    Filas filas;
    int r = FilasConceptos(filas, 0, ingresos, datos.ingresos);
    r += 2;
    filas.en(r) = {QStringLiteral("TOTAL INGRESOS"), ColumnasNoCero(rendimiento.ingresos)};
    r = FilasConceptos(filas, r + 1, gastos, datos.gastos);
    r += 2;
    filas.en(r) = {QStringLiteral("TOTAL GASTOS"), ColumnasNoCero(rendimiento.gastos)};

    r += 2;
    filas.en(r) = {QStringLiteral("DIFERENCIA"), ColumnasNoCero(rendimiento.diferencia)};

    FilaActDirecta& dificil = filas.en(++r);
    dificil.texto = TextoCoeficienteGastos(coeficiente);
    for (int i = 0; i < 5; ++i)
        if (rendimiento.dificil[i] > Importe()) dificil.importes[i] = rendimiento.dificil[i];

    r += 2;
    FilaActDirecta& neto = filas.en(r);
    neto.texto = QStringLiteral("RDTO. NETO PREVIO");
    for (int i = 0; i < 5; ++i)
        neto.importes[i] = rendimiento.neto[i];

    if (!datos.pagos.empty()) {
        FilaActDirecta& pagos = filas.en(++r);
        pagos.texto = QStringLiteral("PAGOS FRACCIONADOS");
        Importe suma;
        for (const PagoFraccionado& p : datos.pagos) {
            if (p.trimestre < 1 || p.trimestre > 4) continue;
            // A negative result is carried to later quarters, never paid.
            const Importe pagado = std::max(p.importe, Importe());
            pagos.importes[p.trimestre - 1] = pagado;
            suma += pagado;
        }
        pagos.importes[4] = SiNoCero(suma);
    }

    Importe sumaRetenciones;
    FilaActDirecta* fila = nullptr;
    for (int q = 0; q < 4; ++q) {
        const Importe retenciones = rendimiento.retenciones[q];
        if (retenciones <= Importe()) continue;
        if (!fila) {
            fila = &filas.en(++r);
            fila->texto = QStringLiteral("RETENCIONES");
        }
        fila->importes[q] = retenciones;
        sumaRetenciones += retenciones;
    }
    if (fila) fila->importes[4] = SiNoCero(sumaRetenciones);
    return filas.tomar();
}
