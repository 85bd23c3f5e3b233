#include "forms/output/destino_agencia.h"
#include "forms/output/xfdf.h"

#include <benchmark/benchmark.h>

// A guide of 1,039 fields, as the 036's, filled with a value each.
static void BM_RellenarXfdf036(benchmark::State& state) {
    QByteArray guia = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\"><fields>\n";
    QStringList valores;
    for (int i = 0; i < 1039; ++i) {
        guia += "<field name=\"Pagina" + QByteArray::number(i / 104 + 1) + ".Casilla" +
                QByteArray::number(i) + "\"><value>#" + QByteArray::number(i) + "#</value></field>\n";
        valores.append(i % 3 == 0 ? QStringLiteral("Sí") : QStringLiteral("Camión & Nº ") +
                                                                QString::number(i));
    }
    valores.append(QString());
    guia += "</fields></xfdf>\n";
    for (auto _ : state) benchmark::DoNotOptimize(RellenarXfdf(guia, valores));
}
BENCHMARK(BM_RellenarXfdf036)->Unit(benchmark::kMillisecond);

// The request page of a 347 file of 20,000 records of 500 characters.
static void BM_PaginaPeticion347(benchmark::State& state) {
    QByteArray fichero;
    for (int i = 0; i < 20000; ++i)
        fichero += QByteArray("2347201612345678Z").leftJustified(500, 'X') + "\r\n";
    const QUrl destino(QStringLiteral("https://formularios.example/l/zi22zilk0022"));
    for (auto _ : state) {
        const ParesPeticion pares = ParesValidacion(ValidacionAEAT::Lotes, QStringLiteral("347"),
                                                    TextoParaValidacion(fichero));
        benchmark::DoNotOptimize(PaginaPeticion(QStringLiteral("347"),
                                                QStringLiteral("/home/ana/347.txt"), destino,
                                                pares));
    }
}
BENCHMARK(BM_PaginaPeticion347)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
