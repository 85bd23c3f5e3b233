#include "taxpayers/calculo_modulos.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// A card with the given field texts, the others blank.
QStringList Tarjeta(const QMap<int, QString>& valores) {
    QStringList c;
    for (int i = 0; i < kCamposModulosEmpre; ++i)
        c << valores.value(i);
    return c;
}

// Units and amounts per unit of the modules, then the module yields and the net prior yield as
// the card computes them.
QStringList ConModulos(QMap<int, QString> valores) {
    QStringList c = Tarjeta(valores);
    for (int i = 6; i <= 12; ++i)
        CalRdtoModulo(c, i);
    return c;
}

std::optional<FilaLegalModulos> Umbral(const char* exceso) {
    return FilaLegalModulos{Importe::desdeTexto(QString::fromLatin1(exceso))};
}

// A café of epigraph 673.2 ("Otros cafés y bares") with the 2016 income-tax modules of Orden
// HAP/2430/2015: 2 salaried persons at 1.643,93, the holder at 11.413,08, electric power at
// 94,48 per kW, 6 tables at 119,67 and 8 m of bar at 163,76; excess threshold 19.084,78.
QMap<int, QString> Cafe(const char* potencia) {
    return {{0, "6732"},     {3, "28001"},     {6, "2,00"},     {7, "1,00"},
            {8, potencia},   {9, "6,00"},      {10, "8,00"},    {20, "1.643,93"},
            {21, "11.413,08"}, {22, "94,48"},  {23, "119,67"},  {24, "163,76"},
            {25, "806,23"},  {26, "2.947,75"}};
}

} // namespace

TEST(CoeficienteEmpleo, PorTramos) {
    const struct {
        const char* personal;
        const char* coeficiente;
    } casos[] = {{"0", "0"},    {"0.5", "0.05"}, {"1", "0.10"}, {"2", "0.25"},
                 {"4", "0.60"}, {"10", "2.15"},  {"-1", "-1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.personal);
        EXPECT_EQ(CoeficienteEmpleo(*Importe::desdeTexto(QString::fromLatin1(c.personal))),
                  *Importe::desdeTexto(QString::fromLatin1(c.coeficiente)));
    }
}

// Below the threshold: yield 18.618,64; incentive 0,25 × 1.643,93 = 410,98; net 18.207,66 in
// every quarter, less 5 % (910,38) is 17.297,28; 4 % for two persons is 691,89.
TEST(CalculoModulos, CafeConPersonalYPotencia) {
    const QStringList c = ConModulos(Cafe("20,00"));
    EXPECT_EQ(c[34], "18.618,64");
    const ResultadoCalculo r = Calculo(c, 6, Umbral("19084.78"), false);
    ASSERT_EQ(r.fallo, FalloCalculo::Ninguno) << r.mensaje.toStdString();
    EXPECT_EQ(r.campos[36], "410,98");
    EXPECT_EQ(r.campos[40], "0");
    EXPECT_EQ(r.rdtoNetoModulos, "18207,66");
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(r.campos[48 + q], "17.297,28");
        EXPECT_EQ(r.campos[52 + q], "691,89");
    }
}

// Above the threshold only the excess is raised by 1,3: 50 kW make the yield 21.453,04, net of
// the incentive 21.042,06, 1.957,28 above 19.084,78, raised to 2.544,46: 21.629,24. A quarter
// worked in part takes its days over the quarter's days in the 2016 calendar (91, 91, 92, 92:
// 2016 is a leap year): 45 days of the first take 10.695,78, reduced 10.160,99, instalment
// 406,44; 91 days are the whole first or second quarter, 92 none of them; 99 marks a quarter
// without activity.
TEST(CalculoModulos, CafeConExcesoYTrimestresParciales) {
    struct Caso {
        const char* dias1;
        const char* neto1;
        const char* cuota1;
    };
    const Caso casos[] = {
        {"45", "10.160,99", "406,44"},
        {"90", "20.321,98", "812,88"},
        {"91", "20.547,78", "821,91"},
        {"92", "0,00", "0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dias1);
        QMap<int, QString> v = Cafe("50,00");
        v[44] = QString::fromLatin1(c.dias1);
        v[45] = "91";
        v[47] = "99";
        const ResultadoCalculo r = Calculo(ConModulos(v), 8, Umbral("19084.78"), false);
        ASSERT_EQ(r.fallo, FalloCalculo::Ninguno);
        EXPECT_EQ(r.campos[40], "1,3");
        EXPECT_EQ(r.rdtoNetoModulos, "21629,24");
        const char* netos[] = {c.neto1, "20.547,78", "20.547,78", "0,00"};
        const char* cuotas[] = {c.cuota1, "821,91", "821,91", "0,00"};
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(q + 1);
            EXPECT_EQ(r.campos[48 + q], netos[q]);
            EXPECT_EQ(r.campos[52 + q], cuotas[q]);
        }
    }
}

// A taxi (721.2) run by its holder alone: 7.656,89 plus 60.000 km at 45,08 is 10.361,69; the
// special index 0,80 of a town of 5.001 to 10.000 inhabitants makes it 8.289,35; the taxi has no
// excess threshold, so nothing is raised; less 5 % (414,47) is 7.874,88; no staff pays 2 %:
// 157,50. An activity in Ceuta or Melilla has the 2 % reduced by 60 % (art. 110.2 of the
// income-tax regulation as worded from 2015 on): 0,8 % is 63,00.
TEST(CalculoModulos, TaxiConIndiceEspecial) {
    QMap<int, QString> v{{0, "7212"}, {3, "28001"}, {6, "0,00"},     {7, "1,00"},  {8, "60,00"},
                         {20, "1.346,27"}, {21, "7.656,89"}, {22, "45,08"}, {38, "0,8"}};
    const FilaLegalModulos sinUmbral{};
    ResultadoCalculo r = Calculo(ConModulos(v), 6, sinUmbral, false);
    ASSERT_EQ(r.fallo, FalloCalculo::Ninguno);
    EXPECT_EQ(r.campos[36], "0,00");
    EXPECT_EQ(r.campos[40], "0");
    EXPECT_EQ(r.rdtoNetoModulos, "8289,35");
    EXPECT_EQ(r.campos[48], "7.874,88");
    EXPECT_EQ(r.campos[52], "157,50");

    // The card's box "Actividad en Ceuta o Melilla" reduces it, whatever the postal code of the
    // premises says.
    const struct {
        const char* postal;
        bool ceutaMelilla;
        const char* cuota;
    } casos[] = {{"51001", true, "63,00"},  {"28001", true, "63,00"},
                 {"51001", false, "157,50"}, {"52006", false, "157,50"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.postal) + (c.ceutaMelilla ? " Sí" : " No"));
        v[3] = QString::fromLatin1(c.postal);
        r = Calculo(ConModulos(v), 6, sinUmbral, c.ceutaMelilla);
        EXPECT_EQ(r.campos[52], QString::fromLatin1(c.cuota));
    }
}

// The indices in their order: the small-business index only without a special one (except for
// press kiosks, 65941, where both apply), the season index, and the start index only without a
// season. A yield of 10.000,00 with no staff.
TEST(CalculoModulos, IndicesCorrectores) {
    struct Caso {
        const char* nombre;
        const char* epigrafe;
        const char* especial;
        const char* pequena;
        const char* temporada;
        const char* inicio;
        const char* rdto;
    } casos[] = {
        {"pequeña dimensión", "6732", "", "0,8", "", "", "8000"},
        {"especial anula pequeña", "6732", "0,9", "0,8", "", "", "9000"},
        {"quiosco: ambos", "65941", "0,95", "0,8", "", "", "7600"},
        {"temporada y especial", "6732", "0,9", "", "1,5", "", "13500"},
        {"inicio", "6732", "", "", "", "0,8", "8000"},
        {"temporada anula inicio", "6732", "", "", "1,25", "0,8", "12500"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList campos = Tarjeta({{0, c.epigrafe}, {34, "10.000,00"}, {38, c.especial},
                                            {41, c.pequena}, {42, c.temporada}, {43, c.inicio}});
        const ResultadoCalculo r = Calculo(campos, 38, Umbral("100000"), false);
        ASSERT_EQ(r.fallo, FalloCalculo::Ninguno);
        EXPECT_EQ(r.rdtoNetoModulos, QString::fromLatin1(c.rdto));
    }
}

// With a small-business index the excess index does not apply, whatever the yield.
TEST(CalculoModulos, PequenaDimensionSinExceso) {
    const QStringList campos = Tarjeta({{0, "6732"}, {34, "30.000,00"}, {41, "0,9"}});
    const ResultadoCalculo r = Calculo(campos, 41, Umbral("19084.78"), false);
    EXPECT_EQ(r.campos[40], "0");
    EXPECT_EQ(r.rdtoNetoModulos, "27000");
}

// Bakeries count the staff of both modules: 2 + 1 persons give 0,40, 0,1333 per person, and an
// incentive of 0,1333 × 2 × 6.134,85 + 0,1333 × 1.039,27 = 1.774,09.
TEST(CalculoModulos, ObradorCuentaDosModulos) {
    const QStringList campos =
        Tarjeta({{0, "6442"}, {6, "2"}, {7, "1"}, {20, "6.134,85"}, {21, "1.039,27"}});
    const ResultadoCalculo r = Calculo(campos, 6, Umbral("42925.01"), false);
    EXPECT_EQ(r.campos[36], "1.774,09");
}

// A typed incentive stands in the run its own change starts; any other field recomputes it.
TEST(CalculoModulos, IncentivoTecleado) {
    const QStringList campos =
        Tarjeta({{0, "6732"}, {6, "1"}, {20, "1.000,00"}, {34, "20.000,00"}, {36, "500,00"}});
    EXPECT_EQ(Calculo(campos, 36, Umbral("90000"), false).campos[36], "500,00");
    EXPECT_EQ(Calculo(campos, 6, Umbral("90000"), false).campos[36], "100,00");
}

// A seasonal activity of 120 days takes 92/120 of the yield in the third quarter; a quarter left
// blank takes the whole yield. Staff of the previous year chooses the percentage.
TEST(CalculoModulos, TemporadaYPorcentaje) {
    const QStringList campos = Tarjeta({{0, "6732"},  {34, "12.000,00"}, {35, "1"},
                                        {39, "120"},  {44, "99"},        {46, "92"}});
    const ResultadoCalculo r = Calculo(campos, 39, Umbral("90000"), false);
    // 92 / 120 × 12.000,00 = 9.200,00, less 5 % = 8.740,00, at 3 % for one person = 262,20.
    EXPECT_EQ(r.campos[48], "0,00");
    EXPECT_EQ(r.campos[49], "11.400,00");
    EXPECT_EQ(r.campos[50], "8.740,00");
    EXPECT_EQ(r.campos[52 + 2], "262,20");
}

// A negative yield stays negative, without the reduction, and pays nothing: 45 of the 91 days
// of the first quarter of 2016 take -445,05.
TEST(CalculoModulos, RendimientoNegativo) {
    const QStringList campos = Tarjeta({{0, "6732"}, {34, "-900,00"}, {44, "45"}});
    const ResultadoCalculo r = Calculo(campos, 34, Umbral("90000"), false);
    EXPECT_EQ(r.campos[48], "-445,05");
    EXPECT_EQ(r.campos[49], "-900,00");
    EXPECT_EQ(r.campos[52], "0,00");
}

// An epigraph missing from the legal table cannot be computed: its figures are cleared, none is
// left from an earlier input, and there is no net yield or threshold to list.
TEST(CalculoModulos, EpigrafeSinFilaLegalAnulaCifras) {
    const QStringList campos = Tarjeta({{0, " 9999 "}, {34, "1.000,00"}, {36, "5,00"}, {40, "1,3"},
                                        {48, "7,00"}, {51, "7,00"}, {52, "1,00"}, {55, "1,00"}});
    const ResultadoCalculo r = Calculo(campos, 6, std::nullopt, false);
    EXPECT_EQ(r.fallo, FalloCalculo::EpigrafeInexistente);
    EXPECT_EQ(r.mensaje, QStringLiteral("El epígrafe 9999 no existe."));
    EXPECT_EQ(r.campos[34], "1.000,00"); // the module rows are the card's, not the table's
    EXPECT_EQ(r.campos[36], "0,00");
    EXPECT_EQ(r.campos[40], "0");
    for (int n = 48; n <= 55; ++n)
        EXPECT_EQ(r.campos[n], "0,00") << n;
    EXPECT_TRUE(r.rdtoNetoModulos.isEmpty());
    EXPECT_TRUE(r.excesoLegal.isEmpty());
}

// An overflow stops the run with its message; the figures it would have given are cleared.
TEST(CalculoModulos, DesbordamientoParaYAnulaSusCifras) {
    const QStringList campos =
        Tarjeta({{0, "6732"}, {6, "1"}, {20, "100,00"}, {34, "900.000.000.000.000,00"}, {42, "9"}});
    const ResultadoCalculo r = Calculo(campos, 6, Umbral("1"), false);
    EXPECT_EQ(r.fallo, FalloCalculo::Desbordamiento);
    EXPECT_EQ(r.mensaje, QStringLiteral("El valor introducido o calculado es muy grande para el campo."));
    EXPECT_EQ(r.campos[36], "0,00");
    EXPECT_EQ(r.campos[48], "0,00");
    EXPECT_EQ(r.campos[52], "0,00");
    EXPECT_TRUE(r.rdtoNetoModulos.isEmpty());
}
