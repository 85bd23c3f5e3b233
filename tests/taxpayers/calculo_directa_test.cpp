#include "taxpayers/calculo_directa.h"

#include "apoyo/apoyo.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace calculo_directa_prueba {

using Campos = std::vector<std::pair<int, const char*>>;

QStringList Tarjeta(const Campos& valores) {
    QStringList campos;
    for (int i = 0; i < kCamposDirecta; ++i)
        campos.append(QString());
    for (const auto& [n, texto] : valores)
        campos[n] = QString::fromUtf8(texto);
    return campos;
}

struct CasoEmpresarial {
    const char* nombre;
    Campos entrada;
    // Per quarter: hard-to-justify, net yield, instalment before withholdings, instalment.
    std::vector<std::vector<const char*>> trimestres;
};

TEST(CalculoDirecta, TrimestresEmpresariales) {
    const CasoEmpresarial casos[] = {
        {"cinco por ciento y retenciones",
         {{4, "28001"}, {8, "5"}, {9, "10.000,00"}, {13, "4000"}, {29, "200"}},
         {{"300,00", "5.700,00", "1.140,00", "940,00"},
          {"0,00", "0,00", "0,00", "0,00"},
          {"0,00", "0,00", "0,00", "0,00"},
          {"0,00", "0,00", "0,00", "0,00"}}},
        {"Ceuta: el tipo menos un 60 %",
         {{4, "51001"}, {8, "5"}, {9, "10000"}, {13, "4000"}, {29, "200"}},
         {{"300,00", "5.700,00", "456,00", "256,00"}, {"0,00", "0,00", "0,00", "0,00"},
          {"0,00", "0,00", "0,00", "0,00"}, {"0,00", "0,00", "0,00", "0,00"}}},
        {"gastos por encima de los ingresos",
         {{8, "5"}, {10, "1000"}, {14, "1500"}, {30, "20"}},
         {{"0,00", "0,00", "0,00", "0,00"}, {"0,00", "-500,00", "0,00", "0,00"},
          {"0,00", "0,00", "0,00", "0,00"}, {"0,00", "0,00", "0,00", "0,00"}}},
        {"medio céntimo redondeado hacia arriba",
         {{8, "5"}, {9, "10,10"}},
         {{"0,51", "9,59", "1,92", "1,92"}, {"0,00", "0,00", "0,00", "0,00"},
          {"0,00", "0,00", "0,00", "0,00"}, {"0,00", "0,00", "0,00", "0,00"}}},
        // The yearly cap goes to the quarters in their order, on every run.
        {"tope anual repartido por trimestres",
         {{8, "5"}, {9, "30000"}, {10, "50000"}, {11, "10000"}, {12, "20000"}},
         {{"1.500,00", "28.500,00", "5.700,00", "5.700,00"},
          {"500,00", "49.500,00", "9.900,00", "9.900,00"},
          {"0,00", "10.000,00", "2.000,00", "2.000,00"},
          {"0,00", "20.000,00", "4.000,00", "4.000,00"}}},
        {"un trimestre solo no pasa del tope",
         {{8, "5"}, {11, "50000"}},
         {{"0,00", "0,00", "0,00", "0,00"}, {"0,00", "0,00", "0,00", "0,00"},
          {"2.000,00", "48.000,00", "9.600,00", "9.600,00"}, {"0,00", "0,00", "0,00", "0,00"}}},
        // What an earlier run left in the other quarters never makes a quarter negative.
        {"cifras viejas de otros trimestres",
         {{8, "5"}, {9, "10000"}, {18, "1.900,00"}, {19, "1.900,00"}, {20, "1.900,00"}},
         {{"500,00", "9.500,00", "1.900,00", "1.900,00"}, {"0,00", "0,00", "0,00", "0,00"},
          {"0,00", "0,00", "0,00", "0,00"}, {"0,00", "0,00", "0,00", "0,00"}}},
        {"coeficiente negativo",
         {{8, "-5"}, {9, "1000"}},
         {{"0,00", "1.000,00", "200,00", "200,00"}, {"0,00", "0,00", "0,00", "0,00"},
          {"0,00", "0,00", "0,00", "0,00"}, {"0,00", "0,00", "0,00", "0,00"}}},
    };
    for (const CasoEmpresarial& c : casos) {
        QStringList campos = Tarjeta(c.entrada);
        CalActEmp(campos);
        for (int k = 0; k < 4; ++k) {
            const auto& t = c.trimestres[size_t(k)];
            EXPECT_EQ(campos[kDirDificil1 + k], QString::fromUtf8(t[0]))
                << c.nombre << " T" << k + 1;
            EXPECT_EQ(campos[kDirDiferencia1 + k], QString::fromUtf8(t[1]))
                << c.nombre << " T" << k + 1;
            EXPECT_EQ(campos[kDirImporte1 + k], QString::fromUtf8(t[2]))
                << c.nombre << " T" << k + 1;
            EXPECT_EQ(campos[kDirCuota1 + k], QString::fromUtf8(t[3])) << c.nombre << " T" << k + 1;
        }
    }
}

TEST(CalculoDirecta, TipoPorCodigoPostal) {
    const std::pair<const char*, int64_t> casos[] = {
        {"", 20}, {"5", 20}, {"51", 8}, {"52006", 8}, {"53001", 20}, {"15001", 20}, {"05100", 20},
    };
    for (const auto& [cp, centimos] : casos)
        EXPECT_EQ(TipoPagoFraccionado(QString::fromLatin1(cp)), Importe::desdeCentimos(centimos))
            << cp;
}

TEST(CalculoDirecta, TrimestreAgrario) {
    struct Caso {
        int campo;
        Campos entrada;
        const char* importe;
        const char* cuota;
    };
    const Caso casos[] = {
        {37, {{37, "10000"}}, "200,00", "200,00"},
        {45, {{37, "10000"}, {45, "250"}}, "200,00", "0,00"},
        {40, {{40, "100,25"}, {48, "1"}}, "2,01", "1,01"},
        {48, {{40, "3.000,00"}, {48, "15,50"}}, "60,00", "44,50"},
    };
    for (const Caso& c : casos) {
        QStringList campos = Tarjeta(c.entrada);
        CalActAgr(campos, c.campo);
        const int k = (c.campo - kDirAgrIngreso1) % 8;
        EXPECT_EQ(campos[kDirAgrImporte1 + k], QString::fromLatin1(c.importe)) << c.campo;
        EXPECT_EQ(campos[kDirAgrCuota1 + k], QString::fromLatin1(c.cuota)) << c.campo;
        // Only its own quarter.
        for (int otro = 0; otro < 4; ++otro) {
            if (otro != k) {
                EXPECT_TRUE(campos[kDirAgrImporte1 + otro].isEmpty()) << c.campo;
            }
        }
    }
}

TEST(CalculoDirecta, UnCampoQueNoEsNumeroSeDetiene) {
    QStringList campos = Tarjeta({{8, "5"}, {9, "1000"}, {10, "abc"}});
    EXPECT_EQ(NumeroError([&] { CalActEmp(campos); }), 13);
    // The first quarter was computed before the second failed.
    EXPECT_EQ(campos[kDirCuota1], QStringLiteral("190,00"));
    EXPECT_TRUE(campos[kDirCuota1 + 1].isEmpty());
}

} // namespace calculo_directa_prueba
