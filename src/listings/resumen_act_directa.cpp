#include "listings/resumen_act_directa.h"

#include "platform/text/cantidad_exacta.h"

// Named apart: the files of this folder are compiled together.
namespace resumen_act_directa {

// The yearly limit of the allowance for expenses hard to justify.
constexpr Importe kLimiteGastosDificil = Importe::desdeEntero(2000);
// Concepts 1 to 15 and the row of the others.
constexpr int kFilasConcepto = 16;

using Conceptos = std::array<ColumnasResumen, kFilasConcepto>;

// One side's rows of concept and its quarters' totals.
struct Lado {
    Conceptos conceptos{};
    ColumnasResumen totales{};
};

bool Si(const QString& texto) {
    return texto == u"Sí";
}

// What an entry counts for income tax.
Importe ImporteRenta(const MovimientoLibro& m, bool ingreso) {
    const bool recargo = m.regimenIva.toUpper() == u"R";
    Importe importe;
    if (Si(m.lineas[0].irpf))
        importe = recargo ? (ingreso ? m.importeFactura : m.importeFactura + m.retencion)
                          : m.lineas[0].base;
    if (!recargo)
        for (int l = 1; l < 3; ++l)
            if (Si(m.lineas[l].irpf)) importe += m.lineas[l].base;
    return importe;
}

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

ColumnasResumen ConAnyo(ColumnasResumen c) {
    c[4] = c[0] + c[1] + c[2] + c[3];
    return c;
}

// The allowance of one column, with the running sum of those before it.
Importe Asignacion(Importe diferencia, Importe coeficiente, Importe& suma) {
    Importe valor = (CantidadExacta(diferencia) * CantidadExacta(coeficiente) / CantidadExacta(100))
                        .alCentimo();
    if (valor < Importe()) valor = Importe();
    if (valor > kLimiteGastosDificil) valor = kLimiteGastosDificil;
    suma += valor;
    if (suma > kLimiteGastosDificil) {
        valor -= suma - kLimiteGastosDificil;
        suma = kLimiteGastosDificil;
    }
    return valor;
}

} // namespace resumen_act_directa

int TrimestreDelMes(const QDate& fecha) {
    const int mes = fecha.month();
    if (mes >= 1 && mes <= 3) return 1;
    if (mes >= 4 && mes <= 6) return 2;
    if (mes >= 7 && mes <= 9) return 3;
    return 4;
}

ColumnasResumen GastosDificilJustificacion(const ColumnasResumen& diferencias,
                                           Importe coeficiente) {
    ColumnasResumen r{};
    if (coeficiente <= Importe()) return r;
    Importe suma;
    for (int q = 0; q < 4; ++q)
        r[q] = resumen_act_directa::Asignacion(diferencias[q], coeficiente, suma);
    Importe anual;
    r[4] = resumen_act_directa::Asignacion(diferencias[4], coeficiente, anual);
    return r;
}

QString TextoCoeficienteGastos(Importe coeficiente) {
    return coeficiente.texto().replace(u'.', u',') + QStringLiteral("% Gastos dif. just.");
}

std::vector<FilaActDirecta> FilasActDirecta(const std::vector<MovimientoLibro>& movimientos,
                                            const DatosActDirecta& datos) {
    using namespace resumen_act_directa;
    Lado ingresos;
    Lado gastos;
    ColumnasResumen retenciones{};
    for (const MovimientoLibro& m : movimientos) {
        const bool ingreso = m.tipoIG == u"I";
        const int q = TrimestreDelMes(m.fecha) - 1;
        if (ingreso) retenciones[q] += m.retencion;
        const Importe importe = ImporteRenta(m, ingreso);
        Lado& lado = ingreso ? ingresos : gastos;
        const int c = m.numConcepto >= 1 && m.numConcepto <= 15 ? m.numConcepto - 1 : 15;
        lado.conceptos[c][q] += importe;
        lado.conceptos[c][4] += importe;
        lado.totales[q] += importe;
    }
    ingresos.totales = ConAnyo(ingresos.totales);
    gastos.totales = ConAnyo(gastos.totales);

    Filas filas;
    int r = FilasConceptos(filas, 0, ingresos, datos.ingresos);
    r += 2;
    filas.en(r) = {QStringLiteral("TOTAL INGRESOS"), ColumnasNoCero(ingresos.totales)};
    r = FilasConceptos(filas, r + 1, gastos, datos.gastos);
    r += 2;
    filas.en(r) = {QStringLiteral("TOTAL GASTOS"), ColumnasNoCero(gastos.totales)};

    ColumnasResumen diferencias{};
    for (int i = 0; i < 5; ++i)
        diferencias[i] = ingresos.totales[i] - gastos.totales[i];
    r += 2;
    filas.en(r) = {QStringLiteral("DIFERENCIA"), ColumnasNoCero(diferencias)};

    const ColumnasResumen asignaciones =
        GastosDificilJustificacion(diferencias, datos.coeficienteGastos);
    FilaActDirecta& dificil = filas.en(++r);
    dificil.texto = TextoCoeficienteGastos(datos.coeficienteGastos);
    for (int i = 0; i < 5; ++i)
        if (asignaciones[i] > Importe()) dificil.importes[i] = asignaciones[i];

    r += 2;
    FilaActDirecta& neto = filas.en(r);
    neto.texto = QStringLiteral("RDTO. NETO PREVIO");
    for (int i = 0; i < 5; ++i)
        neto.importes[i] =
            diferencias[i] > Importe() ? diferencias[i] - asignaciones[i] : diferencias[i];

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
        if (retenciones[q] <= Importe()) continue;
        if (!fila) {
            fila = &filas.en(++r);
            fila->texto = QStringLiteral("RETENCIONES");
        }
        fila->importes[q] = retenciones[q];
        sumaRetenciones += retenciones[q];
    }
    if (fila) fila->importes[4] = SiNoCero(sumaRetenciones);
    return filas.tomar();
}
