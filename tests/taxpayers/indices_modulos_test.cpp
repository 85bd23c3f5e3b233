#include "taxpayers/indices_modulos.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// The previous data of a new card with some entries changed.
EntradaIndices Entrada(const QMap<int, QString>& datos, const QString& epigrafe = "6732",
                       const QString& dias = "0", const QString& discapacidad = "",
                       const QString& sociedad = "No") {
    QStringList previos = DatosPreviosIniciales();
    for (auto i = datos.begin(); i != datos.end(); ++i)
        previos[i.key()] = i.value();
    return {previos, epigrafe, dias, discapacidad, sociedad};
}

// The last text written into a field, or nothing when it was not written.
std::optional<QString> CampoResultado(const ResultadoIndices& r, int campo) {
    std::optional<QString> v;
    for (const auto& [c, texto] : r.escritos)
        if (c == campo)
            v = texto;
    return v;
}

} // namespace

TEST(IndicesModulos, InicioDeActividad) {
    const struct {
        const char* ano;
        const char* discapacidad;
        const char* dias;
        const char* indice;
    } casos[] = {
        {"2016", "", "0", "0,8"},    {"2016", "33", "0", "0,6"}, {"2016", "32", "0", "0,8"},
        {"2015", "", "0", "0,9"},    {"2015", "50", "0", "0,7"}, {"2014", "", "0", "0"},
        // A season clears the start index; above 180 days it leaves it.
        {"2016", "", "60", "0"},     {"2016", "", "181", "0,8"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ano) + " " + c.discapacidad + " " + c.dias);
        const ResultadoIndices r =
            CalcularIndices(Entrada({{kAnoInicioActividad, c.ano}}, "6732", c.dias, c.discapacidad));
        EXPECT_EQ(r.numeroError, 0);
        EXPECT_EQ(CampoResultado(r, 43), QString::fromLatin1(c.indice));
    }
}

TEST(IndicesModulos, Temporada) {
    const struct {
        const char* dias;
        const char* indice;
    } casos[] = {{"1", "1,5"},    {"60", "1,5"},  {"61", "1,35"}, {"120", "1,35"},
                 {"121", "1,25"}, {"180", "1,25"}, {"181", "0"},   {"0", "0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dias);
        EXPECT_EQ(CampoResultado(CalcularIndices(Entrada({}, "6732", c.dias)), 42), QString::fromLatin1(c.indice));
    }
}

// Small business: one premises or none, at most one vehicle, light load; by the staff and, with
// none, by the municipality. Excess is cleared only when the index applies.
TEST(IndicesModulos, PequenaDimension) {
    const struct {
        const char* nombre;
        QMap<int, QString> datos;
        const char* sociedad;
        const char* indice;
        bool borraExceso;
    } casos[] = {
        {"sin personal, hasta 2.000", {{kHabitantesMunicipio, "5"}}, "No", "0,7", true},
        {"sin personal, hasta 5.000", {{kHabitantesMunicipio, "4"}}, "No", "0,75", true},
        {"sin personal, ciudad", {{kHabitantesMunicipio, "0"}}, "No", "0,8", true},
        {"dos asalariados", {{kNumeroPersonas, "2"}}, "No", "0,9", true},
        {"tres asalariados", {{kNumeroPersonas, "3"}}, "No", "0", false},
        {"dos vehículos", {{kNumeroVehiculos, "2"}}, "No", "0", false},
        {"varios locales", {{kLocal, "No"}}, "No", "0", false},
        {"carga pesada", {{kCapacidadCarga, "Sí"}}, "No", "0", false},
        {"sociedad civil", {}, "Sí", "0", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ResultadoIndices r = CalcularIndices(Entrada(c.datos, "6732", "0", "", c.sociedad));
        EXPECT_EQ(CampoResultado(r, 41), QString::fromLatin1(c.indice));
        EXPECT_EQ(CampoResultado(r, 40).has_value(), c.borraExceso);
        if (c.borraExceso) {
            EXPECT_EQ(CampoResultado(r, 40), QStringLiteral("0"));
        }
    }
}

// The special indices of the Order: taxis by population, transport by vehicles, kiosks by
// population, mussel rafts.
TEST(IndicesModulos, IndiceEspecial) {
    const struct {
        const char* epigrafe;
        QMap<int, QString> datos;
        const char* indice;
    } casos[] = {
        {"7212", {{kHabitantesMunicipio, "6"}}, "1"},
        {"7212", {{kHabitantesMunicipio, "0"}}, "1"},
        {"7212", {{kHabitantesMunicipio, "1"}}, "0,9"},
        {"7212", {{kHabitantesMunicipio, "2"}}, "0,85"},
        {"7212", {{kHabitantesMunicipio, "3"}}, "0,8"},
        {"7212", {{kHabitantesMunicipio, "4"}}, "0,8"},
        {"7212", {{kHabitantesMunicipio, "5"}}, "0,75"},
        {"7211", {{kNumeroVehiculos, "1"}}, "0,8"},
        {"7213", {{kNumeroVehiculos, "2"}}, "0"},
        {"722", {{kNumeroVehiculos, "2"}}, "0,9"},
        {"757", {{kNumeroVehiculos, "3"}}, "0,75"},
        {"65941", {{kHabitantesMunicipio, "6"}}, "1"},
        {"65941", {{kHabitantesMunicipio, "0"}}, "0,95"},
        {"65941", {{kHabitantesMunicipio, "3"}}, "0,8"},
        {"---", {{kNumeroBateas, "2"}}, "0,85"},
        {"---", {{kNumeroBateas, "4"}}, "0,95"},
        {"6732", {{kHabitantesMunicipio, "5"}}, "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.epigrafe) + " " + c.datos.first().toStdString());
        EXPECT_EQ(CampoResultado(CalcularIndices(Entrada(c.datos, c.epigrafe)), 38),
                  QString::fromLatin1(c.indice));
    }
}

// A taxi driver starting in 2016 alone in a town of 3.000 inhabitants: every index in the order
// the card receives them.
TEST(IndicesModulos, TaxiEnSuOrden) {
    const ResultadoIndices r = CalcularIndices(Entrada(
        {{kAnoInicioActividad, "2016"}, {kHabitantesMunicipio, "4"}}, "7212"));
    const QList<QPair<int, QString>> esperados{{43, "0,8"}, {41, "0"},  {41, "0,75"}, {40, "0"},
                                               {42, "0"},   {38, "0"}, {38, "0,8"}};
    EXPECT_EQ(r.escritos, esperados);
}

// A previous datum that is not a number stops the proposal; what was written before stands.
TEST(IndicesModulos, DatoNoNumericoPara) {
    const ResultadoIndices r = CalcularIndices(Entrada({{kNumeroPersonas, "dos"}}));
    EXPECT_NE(r.numeroError, 0);
    EXPECT_EQ(CampoResultado(r, 43), QStringLiteral("0"));
    EXPECT_FALSE(CampoResultado(r, 42).has_value());
}
