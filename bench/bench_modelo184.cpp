// Model 184 over a data file of realistic volume. Goals: the import from the books of an entity
// with 100 members (each with four stored 130 forms) and 20 activities under 500 ms; the
// telematic file of an entity with 1,000 members of 10 amount keys each under 300 ms.

#include "libro_bench.h"

#include "core/bases_datos.h"
#include "forms/model184/importar_184.h"
#include "forms/model184/telematico_184.h"
#include "forms/output/escritor_telematico.h"
#include "platform/ui/dialogos_guion.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kImportada = QStringLiteral("E184");
const QString kGrande = QStringLiteral("G184");

QVariant Dinero(int64_t euros) {
    return QVariant::fromValue(Importe::desdeEntero(euros));
}

void Entidades() {
    Espacio().beginTrans();
    for (const QString& codigo : {kImportada, kGrande})
        DbDatos.execute(QStringLiteral("INSERT INTO Caratula184 (Codigo, Nif, Nombre) VALUES (?, ?, ?)"),
                        {codigo, QStringLiteral("E12345674"), QString(QStringLiteral("ENTIDAD ") + codigo)});
    for (int n = 0; n < 100; ++n) {
        const QString nif = QStringLiteral("%1H").arg(10000000 + n);
        DbDatos.execute(QStringLiteral("INSERT INTO Socios (Codigo, Nif, Apellido1, Nombre, Domicilio, "
                                       "CodigoPostal, PorcentajeParticipacion) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {kImportada, nif, QStringLiteral("SOCIO"), QString::number(n),
                         QStringLiteral("MAYOR"), QStringLiteral("46001"), Dinero(1)});
        for (int t = 1; t <= 4; ++t)
            for (int k = 1; k <= 15; ++k)
                DbDatos.execute(QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, "
                                               "IndexCampo, TipoCampo, ValorNume) VALUES (?, '130E', ?, 1, "
                                               "?, 'N', ?)"),
                                {QString(u'S' + nif), QString::number(t), k, 100.0 * k});
    }
    for (int a = 0; a < 10; ++a) {
        DbDatos.execute(QStringLiteral("INSERT INTO [Modulos Empresariales] (Codigo, Epigrafe, NetoModulos) "
                                       "VALUES (?, ?, ?)"),
                        {kImportada, QStringLiteral("653.%1").arg(a), Dinero(9000 + a)});
        DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, Regimen, TipoActividad, "
                                       "Epigrafe, IngresoTrimestre1, IngresoTrimestre4, GastosTrimestre2) "
                                       "VALUES (?, 'S', 'P', ?, ?, ?, ?)"),
                        {kImportada, QStringLiteral("7%1").arg(a, 2, 10, QLatin1Char('0')), Dinero(10000),
                         Dinero(12000), Dinero(4000)});
    }
    // 1,000 members with ten amount keys each.
    const char* claves[] = {"A01_180", "A02_181", "C_183", "D_185", "E_187",
                            "F01_188", "G01_190", "K_199", "K_201", "K_203"};
    QStringList columnas{QStringLiteral("Codigo"), QStringLiteral("Id_170"), QStringLiteral("Id_172"),
                         QStringLiteral("Id_173"), QStringLiteral("Id_176"), QStringLiteral("Id_178"),
                         QStringLiteral("Id_179"), QStringLiteral("D_210")};
    for (const char* c : claves) columnas << QString::fromLatin1(c);
    InsercionFilas socios = DbDatos.prepararInsercion(QStringLiteral("Socios184"), columnas);
    for (int n = 0; n < 1000; ++n) {
        socios.ponerTexto(0, kGrande);
        socios.ponerTexto(1, QStringLiteral("%1J").arg(20000000 + n));
        socios.ponerTexto(2, QStringLiteral("SOCIO NUMERO %1").arg(n));
        socios.ponerTexto(3, QStringLiteral("CALLE MAYOR %1 VALENCIA").arg(n));
        socios.ponerTexto(4, QStringLiteral("1"));
        socios.ponerEntero(5, 366);
        socios.ponerImporte(6, Importe::desdeDiezmilesimas(1000));
        socios.ponerImporte(7, Importe::desdeEntero(50));
        for (int k = 0; k < 10; ++k) socios.ponerImporte(8 + k, Importe::desdeCentimos(12345 + n + k));
        socios.insertar();
    }
    Espacio().commitTrans();
}

void Importar(benchmark::State& state) {
    Dialogos::Guion avisos;
    for (auto _ : state) {
        if (Importar184(DbDatos, kImportada).fin != FinImportacion184::Hecha)
            state.SkipWithError("import");
    }
}

void Fichero(benchmark::State& state) {
    for (auto _ : state) {
        const Fichero184 f = Construir184(LeerDeclaracion184(DbDatos, kGrande));
        if (f.registros.size() != 10001 || !f.errores.isEmpty()) state.SkipWithError("records");
        benchmark::DoNotOptimize(EscritorTelematico::BytesFichero(f.registros.join(QStringLiteral("\r\n"))));
    }
}

// The file's own part: the records of a return already read.
void Registros(benchmark::State& state) {
    const Declaracion184 d = LeerDeclaracion184(DbDatos, kGrande);
    for (auto _ : state) benchmark::DoNotOptimize(Construir184(d));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    CrearLibroBench(dir.filePath(QStringLiteral("RUK16.MDB")));
    Entidades();
    benchmark::RegisterBenchmark("Modelo184/importar100Socios20Actividades", Importar)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("Modelo184/fichero1000Socios10Claves", Fichero)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("Modelo184/registros1000Socios10Claves", Registros)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DbDatos.close();
    return 0;
}
