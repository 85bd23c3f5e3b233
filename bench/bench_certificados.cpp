// The withholding certificates 002 of a taxpayer whose stored model 190 holds 102 payees (every
// slot of sheets 1 to 34, every box the 190's form saves, the summary sheet): 57 of key A (one
// in six with an arrear of 2015), 45 of key G. What the form window's import command does:
// clear the 60 sheets, read and fold the stored 190, fill one sheet a payee, recalculate. Goal:
// under 100 ms.

#include "impreso_bench.h"
#include "instalacion_bench.h"

#include "forms/engine/recalculo.h"
#include "forms/import/importar_resumenes.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const QString kCodigoCert = QStringLiteral("C1");

void Almacenar190() {
    Espacio().beginTrans();
    InsercionFilas filas = DbDatos.prepararInsercion(
        QStringLiteral("Liquidaciones"),
        {QStringLiteral("Codigo"), QStringLiteral("Modelo"), QStringLiteral("Tipo"),
         QStringLiteral("Hoja"), QStringLiteral("IndexCampo"), QStringLiteral("TipoCampo"),
         QStringLiteral("ValorNume"), QStringLiteral("ValorAlfa")});
    const QString codigo = u'E' + kCodigoCert;
    auto casilla = [&](int hoja, int numero, double valor, const QString& texto) {
        filas.ponerTexto(0, codigo);
        filas.ponerTexto(1, QStringLiteral("190E"));
        filas.ponerTexto(2, QStringLiteral("A"));
        filas.ponerEntero(3, hoja);
        filas.ponerEntero(4, numero);
        filas.ponerTexto(5, texto.isEmpty() ? QStringLiteral("N") : QStringLiteral("A"));
        filas.ponerValor(6, valor);
        filas.ponerTexto(7, texto);
        filas.insertar();
    };
    for (int n = 0; n < 102; ++n) {
        const int hoja = n / 3 + 1, k = n % 3, b = 44 * k + 4;
        for (int d = 0; d < 44; ++d) {
            switch (d) {
            case 0: casilla(hoja, b, 0, QStringLiteral("%1T").arg(10000000 + n)); break;
            case 2: casilla(hoja, b + d, 0, QStringLiteral("PERCEPTOR NÚMERO %1").arg(n)); break;
            case 4: casilla(hoja, b + d, 0, n % 7 < 3 ? QStringLiteral("G") : QStringLiteral("A")); break;
            case 6: casilla(hoja, b + d, 12000 + n, {}); break;
            case 7: casilla(hoja, b + d, 1500 + n, {}); break;
            case 8: casilla(hoja, b + d, n % 6 == 0 ? 2015 : 0, {}); break;
            case 21: casilla(hoja, b + d, 700, {}); break;
            default: casilla(hoja, b + d, 0, {}); break;
            }
        }
        for (int d : {136 + 4 * k, 137 + 4 * k, 138 + 4 * k, 139 + 4 * k, 150 + 3 * k,
                      151 + 3 * k, 152 + 3 * k})
            casilla(hoja, d, 0, {});
    }
    casilla(35, 5, 0, QStringLiteral("975000000"));
    casilla(35, 13, 0, QStringLiteral("PRUEBA"));
    casilla(35, 26, 0, QStringLiteral("PRUEBA, ANA"));
    casilla(35, 27, 0, QStringLiteral("DECLARANTE"));
    Espacio().commitTrans();
}

void Certificados002(benchmark::State& estado) {
    ImpresoBench f(QStringLiteral("002"), QStringLiteral("A"), kCodigoCert, QDate(2017, 1, 20));
    for (auto _ : estado) {
        LimpiarParaImportar(f.impreso);
        ImportarDatosResumenes(f.datos, f.fuente);
        RecalcularModelo(f.impreso, 1, 0);
    }
    int hojas = 0;
    for (int h = 1; h <= f.impreso.numeroHojas(); ++h)
        if (!f.impreso.campo(h, 2).ValorAlfa.isEmpty()) ++hojas;
    estado.counters["certificados"] = hojas;
}

} // namespace

int main(int argc, char** argv) {
    return MainInstalacionBench(argc, argv, kCodigoCert, [] {
        Almacenar190();
        benchmark::RegisterBenchmark("Certificados002/desdeEl190Almacenado", Certificados002)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RunSpecifiedBenchmarks();
    });
}
