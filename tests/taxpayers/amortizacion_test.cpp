#include "taxpayers/amortizacion.h"

#include "apoyo/apoyo.h"
#include "platform/text/cantidad_exacta.h"
#include "platform/text/formato.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace amortizacion_prueba {

using Campos = std::vector<std::pair<int, const char*>>;

QStringList Bien(const Campos& valores) {
    QStringList campos;
    for (int i = 0; i < kCamposBInversion; ++i)
        campos.append(QString());
    for (const auto& [n, texto] : valores)
        campos[n] = QString::fromUtf8(texto);
    return campos;
}

struct Caso {
    const char* nombre;
    Campos entrada;
    const char* anios;
    const char* fin;
    const char* delAnio;
    const char* pendiente;
    std::vector<const char*> meses; // January to December
};

// Every case worked by hand: 365 days to the year in the divisions, the months by their own
// days (February 2016 has 29) and the days of use counted both ends included.
TEST(Amortizacion, AmortizacionDelAnio) {
    const char* c = "0,00";
    const Caso casos[] = {
        // 25 %: 4 years, 2.500,00 a year, 6,8493 a day; used from 1 July: 184 days. December
        // takes what is left.
        {"primer año mensual",
         {{6, "10000"}, {8, "01-07-2016"}, {9, "Mensual"}, {11, "25"}},
         "4,00", "30-06-2020", "1.260,27", "8.739,73",
         {c, c, c, c, c, c, "212,33", "212,33", "205,48", "212,33", "205,48", "212,32"}},
        // Leap year: 335 days of use from 1 February; February counts its 29 days.
        {"primer año desde febrero",
         {{6, "10000"}, {8, "01-02-2016"}, {9, "Mensual"}, {11, "25"}},
         "4,00", "31-01-2020", "2.294,52", "7.705,48",
         {c, "198,63", "212,33", "205,48", "212,33", "205,48", "212,33", "212,33", "205,48",
          "212,33", "205,48", "212,32"}},
        // First used in the last month before the final one (November; September in quarters):
        // that month takes its days of use, 16 from 15 November (15 from 16 September), and
        // the final period the rest of the year's 47 (107).
        {"primer año desde el 15 de noviembre, mensual",
         {{6, "10000"}, {8, "15-11-2016"}, {9, "Mensual"}, {11, "25"}},
         "4,00", "14-11-2020", "321,92", "9.678,08",
         {c, c, c, c, c, c, c, c, c, c, "109,59", "212,33"}},
        {"primer año desde el 16 de septiembre, trimestral",
         {{6, "10000"}, {8, "16-09-2016"}, {9, "Trimestral"}, {11, "25"}},
         "4,00", "15-09-2020", "732,88", "9.267,12",
         {c, c, c, c, c, c, c, c, "102,74", c, c, "630,14"}},
        // Bought in 2014: a whole 2016, the quarters of 8,2192 a day, the last takes the rest.
        {"comprado en 2014, trimestral",
         {{6, "12000"}, {7, "01-03-2014"}, {8, "15-03-2014"}, {9, "Trimestral"}, {11, "25"},
          {14, "5.400,00"}},
         "4,00", "14-03-2018", "3.000,00", "3.600,00",
         {c, c, "747,96", c, c, "747,96", c, c, "756,18", c, c, "747,90"}},
        {"año completo mensual: diciembre el resto",
         {{6, "10000"}, {8, "01-01-2015"}, {9, "Mensual"}, {11, "25"}, {14, "2500"}},
         "4,00", "31-12-2018", "2.500,00", "5.000,00",
         {"212,33", "198,63", "212,33", "205,48", "212,33", "205,48", "212,33", "212,33",
          "205,48", "212,33", "205,48", "205,47"}},
        {"año completo anual",
         {{6, "10000"}, {8, "01-01-2015"}, {9, "Anual"}, {11, "25"}, {14, "2500"}},
         "4,00", "31-12-2018", "2.500,00", "5.000,00",
         {c, c, c, c, c, c, c, c, c, c, c, "2.500,00"}},
        // First used and disposed of in 2016: the 153 days from 16 March to 15 August.
        {"usado y dado de baja en 2016, mensual",
         {{6, "7300"}, {8, "16-03-2016"}, {9, "Mensual"}, {11, "10"}, {19, "15-08-2016"}},
         "10,00", "14-03-2026", "306,00", "6.994,00",
         {c, c, "32,00", "60,00", "62,00", "60,00", "62,00", "30,00", c, c, c, c}},
        {"usado y dado de baja en 2016, trimestral",
         {{6, "7300"}, {8, "16-03-2016"}, {9, "Trimestral"}, {11, "10"}, {19, "15-08-2016"}},
         "10,00", "14-03-2026", "306,00", "6.994,00",
         {c, c, "32,00", c, c, "182,00", c, c, "92,00", c, c, c}},
        // Disposal on 30 June: 3.650,00 × 182 / 365.
        {"baja el 30 de junio",
         {{6, "36500"}, {8, "01-01-2010"}, {9, "Mensual"}, {11, "10"}, {14, "21900"},
          {19, "30-06-2016"}},
         "10,00", "30-12-2019", "1.820,00", "12.780,00",
         {"310,00", "290,00", "310,00", "300,00", "310,00", "300,00", c, c, c, c, c, c}},
        // The end on 15 March: what remained, 75 days of it.
        {"fin el 15 de marzo",
         {{6, "10000"}, {8, "16-03-2012"}, {9, "Mensual"}, {11, "25"}, {14, "9250"}},
         "4,00", "15-03-2016", "750,00", "0,00",
         {"310,00", "290,00", "150,00", c, c, c, c, c, c, c, c, c}},
        // A disposal after the end changes nothing: the earlier of the two closes the year.
        {"baja después del fin",
         {{6, "10000"}, {8, "16-03-2012"}, {9, "Mensual"}, {11, "25"}, {14, "9250"},
          {19, "30-06-2016"}},
         "4,00", "15-03-2016", "750,00", "0,00",
         {"310,00", "290,00", "150,00", c, c, c, c, c, c, c, c, c}},
        {"fin en enero",
         {{6, "10000"}, {8, "21-01-2012"}, {9, "Mensual"}, {11, "25"}, {14, "9800"}},
         "4,00", "20-01-2016", "200,00", "0,00",
         {"200,00", c, c, c, c, c, c, c, c, c, c, c}},
        // The year is 2016 whatever the disposal's: one in 2017 leaves 2016 a whole year.
        {"baja en 2017",
         {{6, "10000"}, {8, "01-01-2015"}, {9, "Anual"}, {11, "25"}, {14, "2500"},
          {19, "01-03-2017"}},
         "4,00", "31-12-2018", "2.500,00", "5.000,00",
         {c, c, c, c, c, c, c, c, c, c, c, "2.500,00"}},
        {"amortizado en 2015",
         {{6, "10000"}, {8, "01-01-2011"}, {9, "Mensual"}, {11, "25"}, {14, "10000"}},
         "4,00", "31-12-2014", "0,00", "0,00", {c, c, c, c, c, c, c, c, c, c, c, c}},
        {"dado de baja en 2015",
         {{6, "10000"}, {8, "01-01-2014"}, {9, "Trimestral"}, {11, "25"}, {14, "4000"},
          {19, "10-10-2015"}},
         "4,00", "31-12-2017", "0,00", "6.000,00", {c, c, c, c, c, c, c, c, c, c, c, c}},
        // 40 %: 2,50 years, 912,5 days: the half day is not reached. Used the whole of 2016:
        // its 366 days take the yearly 400,00, the most the percentage allows.
        {"media jornada y año bisiesto entero",
         {{6, "1000"}, {8, "01-01-2016"}, {9, "Anual"}, {11, "40"}},
         "2,50", "01-07-2018", "400,00", "600,00", {c, c, c, c, c, c, c, c, c, c, c, "400,00"}},
        // Disposed of on the last day of 2016: a whole year of use takes the yearly amount, no
        // more, spread by the 366 days (9,9727 a day), the last quarter taking what is left.
        {"baja el 31 de diciembre",
         {{6, "36500"}, {8, "01-01-2010"}, {9, "Trimestral"}, {11, "10"}, {14, "21900"},
          {19, "31-12-2016"}},
         "10,00", "30-12-2019", "3.650,00", "10.950,00",
         {c, c, "907,51", c, c, "907,51", c, c, "917,48", c, c, "917,50"}},
        // What is left caps every case: 10 % of 10.000 a year with 9.600 depreciated before
        // takes the 400,00 left, spread over the 366 days of use (1,0929 a day), or over the 182
        // up to a disposal on 30 June (2,1978 a day).
        {"año completo con menos pendiente que el año",
         {{6, "10000"}, {8, "01-07-2007"}, {9, "Mensual"}, {11, "10"}, {14, "9600"}},
         "10,00", "28-06-2017", "400,00", "0,00",
         {"33,88", "31,69", "33,88", "32,79", "33,88", "32,79", "33,88", "33,88", "32,79",
          "33,88", "32,79", "33,87"}},
        {"baja con menos pendiente que sus días",
         {{6, "10000"}, {8, "01-07-2007"}, {9, "Mensual"}, {11, "10"}, {14, "9600"},
          {19, "30-06-2016"}},
         "10,00", "28-06-2017", "400,00", "0,00",
         {"68,13", "63,74", "68,13", "65,93", "68,13", "65,94", c, c, c, c, c, c}},
        // A first year of 1.260,27 with 1.000,00 left: 5,4348 a day over 184 days.
        {"primer año con menos pendiente",
         {{6, "10000"}, {8, "01-07-2016"}, {9, "Trimestral"}, {11, "25"}, {14, "9000"}},
         "4,00", "30-06-2020", "1.000,00", "0,00",
         {c, c, c, c, c, c, c, c, "500,00", c, c, "500,00"}},
        {"nada pendiente",
         {{6, "10000"}, {8, "01-01-2015"}, {9, "Anual"}, {11, "25"}, {14, "10500"}},
         "4,00", "31-12-2018", "0,00", "0,00", {c, c, c, c, c, c, c, c, c, c, c, c}},
        // 5 % typed on an olive grove of objective estimation: computed at its 3 % (33,33 years).
        {"olivar al 5 % se calcula al 3 %",
         {{1, " 5%-Olivar"}, {6, "10000"}, {8, "01-01-2010"}, {9, "Anual"}, {11, "5"},
          {14, "1800"}},
         "33,33", "23-04-2043", "300,00", "7.900,00", {c, c, c, c, c, c, c, c, c, c, c, "300,00"}},
        // Free depreciation of a new good of up to 601,01 (Orden HAP/2430/2015).
        {"olivar de 600 libremente",
         {{1, " 5%-Olivar"}, {6, "600"}, {8, "01-01-2016"}, {9, "Anual"}, {11, "100"}},
         "1,00", "31-12-2016", "600,00", "0,00", {c, c, c, c, c, c, c, c, c, c, c, "600,00"}},
        // A direct-estimation table may be passed lawfully (a small company's twice the
        // coefficient): 52 % on the 26 % class stands.
        {"estimación directa al doble",
         {{1, "26%-Equipos y programas informaticos"}, {6, "10000"}, {8, "01-01-2016"},
          {9, "Anual"}, {11, "52"}},
         "1,92", "01-12-2017", "5.200,00", "4.800,00",
         {c, c, c, c, c, c, c, c, c, c, c, "5.200,00"}},
        {"sin porcentaje no se amortiza",
         {{6, "1000"}, {8, "01-01-2016"}, {9, "Mensual"}},
         "0,00", "01-01-2016", "0,00", "1.000,00", {c, c, c, c, c, c, c, c, c, c, c, c}},
        {"aún sin usar en el año",
         {{6, "1000"}, {8, "01-02-2017"}, {9, "Mensual"}, {11, "10"}},
         "10,00", "30-01-2027", "0,00", "1.000,00", {c, c, c, c, c, c, c, c, c, c, c, c}},
    };
    for (const Caso& caso : casos) {
        QStringList campos = Bien(caso.entrada);
        TotalesB(campos, ClasesBienes());
        EXPECT_EQ(campos[kBiAnios], QString::fromUtf8(caso.anios)) << caso.nombre;
        EXPECT_EQ(campos[kBiFechaFin], QString::fromUtf8(caso.fin)) << caso.nombre;
        EXPECT_EQ(campos[kBiAmortizacionAnual], QString::fromUtf8(caso.delAnio)) << caso.nombre;
        EXPECT_EQ(campos[kBiAmortizacionTotal], QString::fromUtf8(caso.pendiente)) << caso.nombre;
        for (int m = 0; m < 12; ++m)
            EXPECT_EQ(campos[kBiImporteEnero + m], QString::fromUtf8(caso.meses[size_t(m)]))
                << caso.nombre << " mes " << m + 1;
    }
}

Importe ImporteDelCampo(const QStringList& campos, int n) {
    return LeerImporte(campos[n]).value();
}

Importe Leido(const char* texto) {
    return LeerImporte(QString::fromUtf8(texto)).value_or(Importe());
}

// First years from many days of first use: the months, or the quarters, add up to the year's
// amount to the cent (the last period takes what is left), and the year never passes the value
// times the percentage, however many days 2016 has.
TEST(Amortizacion, PrimerAnioCuadraConSusPeriodos) {
    const char* const usos[] = {"01-01-2016", "02-01-2016", "31-01-2016", "29-02-2016",
                                "01-03-2016", "16-03-2016", "01-07-2016", "30-09-2016",
                                "01-10-2016", "15-11-2016", "01-12-2016", "31-12-2016"};
    struct Valor {
        const char* compra;
        const char* residual;
    };
    const Valor valores[] = {{"10000", ""}, {"7300", ""}, {"1234,56", "34,56"}, {"999,99", ""},
                             {"123456,78", "1000"}};
    const char* const porcentajes[] = {"25", "40", "10", "3", "16", "26", "33,33"};
    const char* const desgloses[] = {"Mensual", "Trimestral", "Anual"};
    for (const char* uso : usos)
        for (const Valor& v : valores)
            for (const char* p : porcentajes)
                for (const char* desglose : desgloses) {
                    SCOPED_TRACE(std::string(uso) + " " + v.compra + " - " + v.residual + " al " +
                                 p + " % " + desglose);
                    QStringList campos = Bien({{6, v.compra}, {8, uso}, {9, desglose}, {11, p},
                                               {13, v.residual}});
                    TotalesB(campos, ClasesBienes());
                    Importe periodos;
                    for (int n = kBiImporteEnero; n <= kBiImporteDiciembre; ++n)
                        periodos += ImporteDelCampo(campos, n);
                    const Importe delAnio = ImporteDelCampo(campos, kBiAmortizacionAnual);
                    EXPECT_EQ(periodos.texto().toStdString(), delAnio.texto().toStdString());
                    const Importe base = Leido(v.compra) - Leido(v.residual);
                    const Importe maximo =
                        (CantidadExacta(base) * CantidadExacta(Leido(p)) / 100).alCentimo();
                    EXPECT_LE(delAnio, maximo)
                        << delAnio.texto().toStdString() << " > " << maximo.texto().toStdString();
                    EXPECT_GT(delAnio, Importe());
                }
}

// Orden HAP/2430/2015: the olive grove of objective estimation takes at most 3 % and 80 years
// (annex I, instruction 2.2), whether the card shows its class or the year transfer passes the
// code stored before; a mussel raft ("Batea") 10 % and 12 years, a boat 10 % and 25 years
// (annex II, instruction 2.2.b).
TEST(Amortizacion, MaximoYMinimoDeLaClase) {
    struct CasoClase {
        const char* clase;
        const char* maxima;
        const char* minima;
    };
    const CasoClase casos[] = {
        {" 3%-Olivar", "300,00", "125,00"},
        {" 5%-Olivar", "300,00", "125,00"},
        {"10%-Batea", "1.000,00", "833,33"},
        {"10%-Barco", "1.000,00", "400,00"},
        {"25%-Elementos transportes e inmobilizado material", "2.500,00", "1.250,00"},
        {" 2%-Olivar", "200,00", "100,00"},
        {"26%-Equipos y programas informaticos", "2.600,00", "1.000,00"},
        // Not classes: the list's headings and an empty text have no maximum nor minimum, and
        // none stays from the class the card showed before.
        {"ESTIMACION DIRECTA", "0,00", "0,00"},
        {"", "0,00", "0,00"},
    };
    for (const CasoClase& c : casos) {
        QStringList campos = Bien({{1, c.clase}, {6, "10000"}, {8, "01-01-2015"}, {11, "25"},
                                   {17, "x"}, {18, "y"}});
        TotalesB(campos, ClasesBienes());
        EXPECT_EQ(campos[kBiAmortizacionFiscal], QString::fromUtf8(c.maxima)) << c.clase;
        EXPECT_EQ(campos[kBiAmortizacionMinima], QString::fromUtf8(c.minima)) << c.clase;
    }
}

// The objective-estimation table (Orden HAP/2430/2015, annex II, instruction 2.2) caps the
// percentage of its own classes, except that new goods of a unit value up to 601,01 may be
// depreciated freely: 601,01 at 100 % takes 601,01 in a year of use from 1 January; 601,02 is
// over the threshold and takes its class's 40 %, 601,02 × 40 / 100 = 240,408, 240,41. The
// direct-estimation classes are not capped by that table: the buildings' 3 % class (the first of
// them) at 6 % takes 10.000 × 6 / 100 = 600,00, while the objective buildings' class at 6 % takes
// its 5 %, 500,00.
TEST(Amortizacion, LibreHasta60101YTopesSoloDeLaObjetiva) {
    const struct {
        const char *nombre, *clase, *valor, *porcentaje, *delAnio;
    } casos[] = {
        {"601,01 libre", "40%-Utiles, herramientas y equipos informáticos", "601,01", "100",
         "601,01"},
        {"601,02 al máximo", "40%-Utiles, herramientas y equipos informáticos", "601,02", "100",
         "240,41"},
        {"edificios de directa al 6 %", " 3%-Edificios y otras construcciones", "10000", "6",
         "600,00"},
        {"edificios de objetiva al 6 %", " 5%-Edificios y otras construcciones", "10000", "6",
         "500,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList campos = Bien({{1, c.clase}, {6, c.valor}, {8, "01-01-2016"}, {9, "Anual"},
                                   {11, c.porcentaje}});
        TotalesB(campos, ClasesBienes());
        EXPECT_EQ(campos[kBiAmortizacionAnual], QString::fromUtf8(c.delAnio));
    }
}

// A good not in use (no date of first use, or one that is no date) depreciates nothing in the
// year: what an earlier date computed is cleared, the whole rest is still to depreciate.
TEST(Amortizacion, SinFechaDeUsoNadaDelAnio) {
    for (const char* uso : {"", "31-02-2016"}) {
        SCOPED_TRACE(uso);
        QStringList campos = Bien({{1, "26%-Equipos y programas informaticos"}, {6, "10000"},
                                   {8, uso}, {9, "Mensual"}, {10, "31-12-2018"}, {11, "3"},
                                   {14, "2500"}, {15, "2.500,00"}, {16, "5.000,00"},
                                   {21, "212,33"}, {32, "205,47"}});
        TotalesB(campos, ClasesBienes());
        EXPECT_EQ(campos[kBiAnios], QStringLiteral("33,33"));
        EXPECT_TRUE(campos[kBiFechaFin].isEmpty());
        EXPECT_EQ(campos[kBiAmortizacionAnual], QStringLiteral("0,00"));
        EXPECT_EQ(campos[kBiAmortizacionTotal], QStringLiteral("7.500,00"));
        for (int n = kBiImporteEnero; n <= kBiImporteDiciembre; ++n)
            EXPECT_EQ(campos[n], QStringLiteral("0,00")) << n;
        EXPECT_EQ(campos[kBiAmortizacionFiscal], QStringLiteral("2.600,00"));
        EXPECT_EQ(campos[kBiAmortizacionMinima], QStringLiteral("1.000,00"));
    }
}

// 0,01 % would end ten thousand years on: too large, with the years and the yearly amount
// already shown.
TEST(Amortizacion, UnFinFueraDelCalendarioDesborda) {
    QStringList campos = Bien({{6, "10000"}, {8, "01-01-2016"}, {11, "0,01"}});
    EXPECT_EQ(NumeroError([&] { TotalesB(campos, ClasesBienes()); }), 6);
    EXPECT_EQ(campos[kBiAnios], QStringLiteral("10.000,00"));
    EXPECT_EQ(campos[kBiAmortizacionAnual], QStringLiteral("1,00"));
    EXPECT_TRUE(campos[kBiFechaFin].isEmpty());
}

} // namespace amortizacion_prueba
