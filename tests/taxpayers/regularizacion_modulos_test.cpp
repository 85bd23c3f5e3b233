#include "taxpayers/regularizacion_modulos.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

QStringList CamposRegula(const QMap<int, QString>& valores) {
    QStringList c;
    for (int i = 0; i < kCamposRegulaModulos; ++i)
        c << valores.value(i);
    return c;
}

QStringList EtiquetasRegula(const QMap<int, QString>& valores = {}) {
    QStringList e;
    for (int i = 0; i < kEtiquetasRegulaModulos; ++i)
        e << valores.value(i);
    return e;
}

std::optional<FilaLegalModulos> UmbralRegula(const char* exceso) {
    return FilaLegalModulos{Importe::desdeTexto(QString::fromLatin1(exceso))};
}

// The café of epigraph 673.2 with its 2016 amounts per unit (Orden HAP/2430/2015), as the card
// hands them over: salaried staff, holder, kW, tables, metres of bar.
QStringList EtiquetasCafe(const char* excesoTarjeta = "0") {
    return EtiquetasRegula({{5, "1.643,93"},
                      {6, "11.413,08"},
                      {7, "94,48"},
                      {8, "119,67"},
                      {9, "163,76"},
                      {10, "806,23"},
                      {11, "2.947,75"},
                      {21, "0,00"},
                      {26, excesoTarjeta}});
}

QMap<int, QString> UnidadesCafe(const char* potencia) {
    return {{12, "1800"}, {13, "2,00"}, {14, "1,00"}, {15, potencia}, {16, "6,00"}, {17, "8,00"}};
}

} // namespace

// Orden HAP/2430/2015, annex II, instruction 2.1: salaried staff under 19 or on an
// apprenticeship or training contract count 60 %; the spouse and children count 50 % when the
// holder counts whole and there is no more than one salaried person (taken as 1,00 unit).
TEST(RegularizacionModulos, HorasEnUnidades) {
    struct Caso {
        const char* nombre;
        QMap<int, QString> campos;
        const char* asalariados;
        const char* noAsalariados;
        const char* otros1;
    };
    const Caso casos[] = {
        {"adulto media jornada", {{0, "900"}, {12, "1800"}}, "0,50", "0,00", "0,00"},
        // 1.000 ÷ 1.800 × 0,60 = 0,3333: cut, not rounded.
        {"menor de 19", {{1, "1000"}, {12, "1800"}}, "0,33", "0,00", "0,00"},
        // 1.800 ÷ 1.800 × 0,60.
        {"aprendiz", {{2, "1800"}, {12, "1800"}}, "0,60", "0,00", "0,00"},
        {"convenio por encima de 1800", {{0, "900"}, {12, "2000"}}, "0,50", "0,00", "0,00"},
        {"convenio 0 cuenta como 1", {{0, "3"}, {12, "0"}}, "3,00", "0,00", "0,00"},
        // The holder works the whole agreement and there is no salaried staff: spouse half.
        {"cónyuge a la mitad", {{3, "1800"}, {4, "900"}, {12, "1800"}}, "0,00", "1,25", "0,00"},
        {"cónyuge a la mitad con una persona asalariada",
         {{0, "1800"}, {3, "1800"}, {4, "900"}, {12, "1800"}}, "1,00", "1,25", "0,00"},
        {"cónyuge entero con más de una persona asalariada",
         {{0, "1818"}, {3, "1800"}, {4, "900"}, {12, "1800"}}, "1,01", "1,50", "0,00"},
        {"titular a media jornada", {{3, "900"}, {4, "900"}, {12, "1800"}}, "0,00", "1,00", "0,00"},
        // 2 × 200 ÷ 365 = 1,0958.
        {"otro módulo por días", {{6, "2,00"}, {7, "200"}, {12, "1800"}}, "0,00", "0,00", "1,09"},
        // All the year's days give the whole quantity, not a cent less.
        {"otro módulo todo el año", {{6, "2,00"}, {7, "365"}, {12, "1800"}}, "0,00", "0,00", "2,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ResultadoRegulacion r = CalculaHoras(CamposRegula(c.campos), EtiquetasRegula());
        ASSERT_EQ(r.fallo, FalloCalculo::Ninguno) << r.mensaje.toStdString();
        EXPECT_EQ(r.etiquetas[kUnidadesAsalariadas], QString::fromUtf8(c.asalariados));
        EXPECT_EQ(r.etiquetas[kUnidadesNoAsalariadas], QString::fromUtf8(c.noAsalariados));
        EXPECT_EQ(r.etiquetas[kUnidadesOtros1], QString::fromUtf8(c.otros1));
    }
}

// The halving looks at the salaried units of this same run, never at what the label showed.
TEST(RegularizacionModulos, MitadDelConyugeSegunLosAsalariadosDeEstaPasada) {
    const QMap<int, QString> sinAsalariados = {{3, "1800"}, {4, "900"}, {12, "1800"}};
    QMap<int, QString> conAsalariados = sinAsalariados;
    conAsalariados[0] = "2700";
    EXPECT_EQ(CalculaHoras(CamposRegula(sinAsalariados), EtiquetasRegula({{0, "2,00"}}))
                  .etiquetas[kUnidadesNoAsalariadas],
              "1,25");
    EXPECT_EQ(CalculaHoras(CamposRegula(conAsalariados), EtiquetasRegula({{0, "0,00"}}))
                  .etiquetas[kUnidadesNoAsalariadas],
              "1,50");
}

TEST(RegularizacionModulos, TextoQueNoEsNumero) {
    const ResultadoRegulacion r = CalculaHoras(CamposRegula({{0, "abc"}, {12, "1800"}}), EtiquetasRegula());
    EXPECT_EQ(r.fallo, FalloCalculo::Otro);
    EXPECT_EQ(r.numeroError, kErrorNoCoincidenTipos);
}

// Below the threshold the year comes out as the card's: prior yield 18.618,64, incentive
// 0,25 × 1.643,93 = 410,98, net 18.207,66, 5 % 910,38, reduced 17.297,28 less 1.000,00 of
// irregular yields.
TEST(RegularizacionModulos, CafeSinExceso) {
    QMap<int, QString> v = UnidadesCafe("20,00");
    v[20] = "1.000,00";
    const ResultadoRegulacion r =
        CalculoRegulacion(CamposRegula(v), EtiquetasCafe(), "6732", UmbralRegula("19084.78"));
    ASSERT_EQ(r.fallo, FalloCalculo::Ninguno) << r.mensaje.toStdString();
    EXPECT_EQ(r.etiquetas[kRdtoModulo1], "3.287,86");
    EXPECT_EQ(r.etiquetas[kRdtoNetoPrevio], "18.618,64");
    EXPECT_EQ(r.etiquetas[kIncentivoEmpleo], "410,98");
    EXPECT_EQ(r.etiquetas[kRdtoMinorado], "18.207,66");
    EXPECT_EQ(r.etiquetas[kRdtoNetoModulos], "18.207,66");
    EXPECT_EQ(r.etiquetas[kReduccionGeneral], "910,38");
    EXPECT_EQ(r.etiquetas[kRdtoNetoActividad], "17.297,28");
    EXPECT_EQ(r.etiquetas[kRdtoNetoReducido], "16.297,28");
}

// 50 kW: net 21.042,06 is 1.957,28 above the threshold; the excess part gains 30 % (2.544,46):
// 21.629,24; 5 % is 1.081,46 and the net yield 20.547,78. A card index other than 0 stands in
// for the 1,3; irregular yields above the net yield leave 0.
TEST(RegularizacionModulos, CafeConExcesoYReducciones) {
    struct Caso {
        const char* excesoTarjeta;
        const char* irregular;
        const char* modulos;
        const char* neto;
        const char* reducido;
    };
    const Caso casos[] = {
        {"0", "0", "21.629,24", "20.547,78", "20.547,78"},
        {"1,3", "25.000,00", "21.629,24", "20.547,78", "0,00"},
        // 1.957,28 × 1,2 = 2.348,736.
        {"1,2", "0", "21.433,52", "20.361,84", "20.361,84"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.excesoTarjeta);
        QMap<int, QString> v = UnidadesCafe("50,00");
        v[20] = QString::fromLatin1(c.irregular);
        const ResultadoRegulacion r = CalculoRegulacion(
            CamposRegula(v), EtiquetasCafe(c.excesoTarjeta), "6732", UmbralRegula("19084.78"));
        ASSERT_EQ(r.fallo, FalloCalculo::Ninguno);
        EXPECT_EQ(r.etiquetas[kRdtoMinorado], "21.042,06");
        EXPECT_EQ(r.etiquetas[kRdtoNetoModulos], QString::fromLatin1(c.modulos));
        EXPECT_EQ(r.etiquetas[kRdtoNetoActividad], QString::fromLatin1(c.neto));
        EXPECT_EQ(r.etiquetas[kRdtoNetoReducido], QString::fromLatin1(c.reducido));
    }
}

// A small-business index keeps the excess away; a season index switches the start index off; a
// negative yield shows 0.
TEST(RegularizacionModulos, IndicesYRendimientoNegativo) {
    struct Caso {
        const char* nombre;
        QMap<int, QString> indices;
        const char* inversion;
        const char* modulos;
    };
    const Caso casos[] = {
        // 21.042,06 × 0,9 = 18.937,854, under the threshold.
        {"pequeña dimensión", {{24, "0,9"}}, "0,00", "18.937,85"},
        // 21.042,06 × 1,25 = 26.302,575 → 26.302,58; no small-business index: excess applies,
        // 19.084,78 + 7.217,80 × 1,3 = 28.467,92; the start index is ignored.
        {"temporada sin inicio", {{25, "1,25"}, {27, "0,8"}}, "0,00", "28.467,92"},
        {"negativo", {}, "30.000,00", "0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QMap<int, QString> v = UnidadesCafe("50,00");
        v.insert(c.indices);
        QStringList e = EtiquetasCafe();
        e[kIncentivoInversion] = QString::fromLatin1(c.inversion);
        const ResultadoRegulacion r = CalculoRegulacion(CamposRegula(v), e, "6732", UmbralRegula("19084.78"));
        ASSERT_EQ(r.fallo, FalloCalculo::Ninguno);
        EXPECT_EQ(r.etiquetas[kRdtoNetoModulos], QString::fromUtf8(c.modulos));
    }
}

// The 5 % is held to four decimals and the net yield rounded once: 100,10 gives a reduction
// shown as 5,01 (5,005) and a net yield of 95,10 (95,095).
TEST(RegularizacionModulos, ReduccionGeneralSinRedondeoPrevio) {
    const QMap<int, QString> v = {{12, "1800"}, {15, "1,00"}};
    const QStringList e = EtiquetasRegula({{7, "100,10"}});
    const ResultadoRegulacion r = CalculoRegulacion(CamposRegula(v), e, "6732", UmbralRegula("50000"));
    ASSERT_EQ(r.fallo, FalloCalculo::Ninguno);
    EXPECT_EQ(r.etiquetas[kRdtoNetoModulos], "100,10");
    EXPECT_EQ(r.etiquetas[kReduccionGeneral], "5,01");
    EXPECT_EQ(r.etiquetas[kRdtoNetoActividad], "95,10");
}

// Bakeries count the staff of both modules: 2 + 1 persons, coefficient 0,40, c = 0,1333;
// 0,1333 × 2 × 1.000 + 0,1333 × 1 × 2.000 = 533,20.
TEST(RegularizacionModulos, ObradorCuentaDosModulosDePersonal) {
    const QMap<int, QString> v = {{12, "1800"}, {13, "2,00"}, {14, "1,00"}};
    const QStringList e = EtiquetasRegula({{5, "1.000,00"}, {6, "2.000,00"}});
    const ResultadoRegulacion r = CalculoRegulacion(CamposRegula(v), e, "6442", UmbralRegula("50000"));
    ASSERT_EQ(r.fallo, FalloCalculo::Ninguno);
    EXPECT_EQ(r.etiquetas[kIncentivoEmpleo], "533,20");
}

TEST(RegularizacionModulos, SinFilaLegalNoEscribeNada) {
    const QStringList antes = EtiquetasCafe();
    const ResultadoRegulacion r =
        CalculoRegulacion(CamposRegula(UnidadesCafe("20,00")), antes, " 9999 ", std::nullopt);
    EXPECT_EQ(r.fallo, FalloCalculo::EpigrafeInexistente);
    EXPECT_EQ(r.mensaje, QString::fromUtf8("El epígrafe 9999 no existe."));
    EXPECT_EQ(r.etiquetas, antes);
}
