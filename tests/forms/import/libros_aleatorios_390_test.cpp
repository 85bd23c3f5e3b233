#include "forms/import/importar_303.h"
#include "forms/import/libro_390.h"
#include "listings/libro_azar.h"
#include "listings/resumen_liquidaciones.h"
#include "platform/report/fila.h"

// Random books of a year (listings/libro_azar.h): the four 303 returns imported from the entries
// and saved as the form window saves them, then the annual summary 390 and the settlements
// summary of the same year. The seed is printed with every failure; RUK_SEMILLA repeats a run.
namespace libros_aleatorios_390 {

using namespace libros_aleatorios;

// Fewer books than the listings' walk: each one imports and saves eight returns.
constexpr int kLibros390 = 30;

// A box of a page: (page, box).
struct Caja {
    int hoja, casilla;
};

// What the law says the year's summary holds of the four returns: the sum of the 303's boxes
// over the year equals the sum of the 390's boxes (art. 71.4 RIVA: the summary gathers the
// period returns' figures).
struct Suma390 {
    const char* que;
    // Of the intra-community acquisitions: the 303 adds one at a rate that is not of 2016, the
    // 390 has no box for its rate and leaves it out on both sides (the 303's notice names it).
    bool adquisicion;
    std::vector<Caja> de303;
    std::vector<Caja> de390;
    // Of the tobacco's surcharge (1,75 %), the base (0) or the quota (2) that no 303 gave a row:
    // a 303 whose period fills its three surcharge rows adds it to [25]/[26] and says so, the 390
    // keeps it in its own row [41]/[42]. -1: none.
    int tabacoSinFila = -1;
};

const Suma390 kSumas[] = {
    // Output VAT by rate: the 390 keeps the cash-criterion sales apart ([643] to [648]), the
    // 303 in the same rows.
    {"base al 4 %", false, {{1, 7}}, {{2, 1}, {2, 100}}},
    {"cuota al 4 %", false, {{1, 9}}, {{2, 2}, {2, 101}}},
    {"base al 10 %", false, {{1, 4}}, {{2, 3}, {2, 102}}},
    {"cuota al 10 %", false, {{1, 6}}, {{2, 4}, {2, 103}}},
    {"base al 21 %", false, {{1, 1}}, {{2, 5}, {2, 104}}},
    {"cuota al 21 %", false, {{1, 3}}, {{2, 6}, {2, 105}}},
    // The acquisitions, the other reverse-charge operations and the modifications together: the
    // 390 lowers an acquisition's own boxes by its credit note (they take a sign), the 303 puts it
    // in [14]/[15] (its [10] to [13] take none).
    {"adquisiciones, inversión del sujeto pasivo y modificaciones, base",
     true,
     {{1, 19}, {1, 29}, {1, 33}},
     {{2, 15}, {2, 17}, {2, 19}, {2, 21}, {2, 23}}},
    {"adquisiciones, inversión del sujeto pasivo y modificaciones, cuota",
     true,
     {{1, 20}, {1, 30}, {1, 34}},
     {{2, 16}, {2, 18}, {2, 20}, {2, 22}, {2, 24}}},
    {"recargo de equivalencia, base",
     false,
     {{1, 10}, {1, 13}, {1, 16}, {1, 35}},
     {{2, 29}, {2, 31}, {2, 33}, {2, 35}, {2, 42}, {2, 44}, {2, 37}}},
    {"recargo de equivalencia, cuota",
     false,
     {{1, 12}, {1, 15}, {1, 18}, {1, 36}},
     {{2, 30}, {2, 32}, {2, 34}, {2, 36}, {2, 43}, {2, 45}, {2, 38}}},
    // The credit notes' surcharge; the 390 keeps the surcharges at 1 and 4 %, rates no longer in
    // force, in rows of their own, which the 303 adds to [25]/[26].
    {"modificaciones del recargo, base", false, {{1, 35}}, {{2, 37}, {2, 31}, {2, 33}}, 0},
    {"modificaciones del recargo, cuota", false, {{1, 36}}, {{2, 38}, {2, 32}, {2, 34}}, 2},
    // Deductible VAT by kind of purchase, each at every rate.
    {"interiores corrientes, base",
     false,
     {{1, 43}},
     {{3, 2}, {3, 4}, {3, 71}, {3, 32}, {3, 6}, {3, 73}, {3, 34}}},
    {"interiores corrientes, cuota",
     false,
     {{1, 22}},
     {{3, 3}, {3, 5}, {3, 72}, {3, 33}, {3, 7}, {3, 74}, {3, 35}}},
    {"interiores de inversión, base",
     false,
     {{1, 57}},
     {{3, 14}, {3, 16}, {3, 79}, {3, 40}, {3, 18}, {3, 81}, {3, 48}}},
    {"interiores de inversión, cuota",
     false,
     {{1, 23}},
     {{3, 15}, {3, 17}, {3, 80}, {3, 41}, {3, 19}, {3, 82}, {3, 49}}},
    {"importaciones corrientes, base",
     false,
     {{1, 58}},
     {{3, 26}, {3, 28}, {3, 87}, {3, 54}, {3, 30}, {3, 89}, {3, 56}}},
    {"importaciones corrientes, cuota",
     false,
     {{1, 24}},
     {{3, 27}, {3, 29}, {3, 88}, {3, 55}, {3, 31}, {3, 90}, {3, 57}}},
    {"importaciones de inversión, base",
     false,
     {{1, 59}},
     {{4, 23}, {4, 25}, {4, 27}, {4, 29}, {4, 31}, {4, 33}, {4, 35}}},
    {"importaciones de inversión, cuota",
     false,
     {{1, 25}},
     {{4, 24}, {4, 26}, {4, 28}, {4, 30}, {4, 32}, {4, 34}, {4, 36}}},
    {"intracomunitarias corrientes, base",
     true,
     {{1, 60}},
     {{4, 38}, {4, 40}, {4, 2}, {4, 45}, {4, 61}, {4, 4}, {4, 74}}},
    {"intracomunitarias corrientes, cuota",
     true,
     {{1, 26}},
     {{4, 39}, {4, 41}, {4, 3}, {4, 46}, {4, 62}, {4, 5}, {4, 75}}},
    {"intracomunitarias de inversión, base",
     true,
     {{1, 61}},
     {{4, 63}, {4, 65}, {4, 6}, {4, 47}, {4, 72}, {4, 8}, {4, 76}}},
    {"intracomunitarias de inversión, cuota",
     true,
     {{1, 38}},
     {{4, 64}, {4, 66}, {4, 7}, {4, 48}, {4, 73}, {4, 9}, {4, 77}}},
    {"rectificación de deducciones, base", true, {{1, 40}}, {{4, 84}}},
    {"rectificación de deducciones, cuota", true, {{1, 41}}, {{4, 56}}},
};

class LibrosAleatorios390 : public Libro390 {
protected:
    // The stored boxes of the year's returns of a model (as stored: "303E"), by period.
    std::map<int, std::map<std::pair<int, int>, Importe>> Almacenadas(const char* modelo = "303E") {
        std::map<int, std::map<std::pair<int, int>, Importe>> r;
        DbDatos.recorrerFilas(
            QStringLiteral("SELECT Tipo, Hoja, IndexCampo, ValorNume FROM "
                           "Liquidaciones WHERE Codigo = ? AND Modelo = ?"),
            {QString(u'E' + kCodigo303), QString::fromLatin1(modelo)}, [&](const QVector<QVariant>& f) {
                r[f[0].toString().trimmed().toInt()][{f[1].toInt(), f[2].toInt()}] =
                    Informes::ImporteDeValor(f[3]);
                return true;
            });
        return r;
    }
};

Importe EnCentimos(double v) {
    return Importe::desdeCentimos(std::llround(v * 100));
}

// For every book, the 390 gathered from the year against its four stored 303 returns, box by box
// as kSumas pairs them, and the settlements summary's rows of the 303 and the 130 against the
// stored result of each quarter, [71] and [19]. An entry dated outside the year counts by its
// month alone, an undated one in the last period, in the 303s as in the 390.
// About 20 s of a Debug build on a busy machine: each book imports and saves eight returns and
// gathers the 390 through the forms engine.
TEST_F(LibrosAleatorios390, ElResumenAnualSumaSusCuatroTrimestres) {
    const uint32_t semilla = SemillaDeLaRonda();
    SCOPED_TRACE("semilla " + std::to_string(semilla) + " (RUK_SEMILLA repite la serie)");
    Azar azar(semilla);
    for (int n = 0; n < kLibros390; ++n) {
        SCOPED_TRACE("libro " + std::to_string(n));
        const LibroAzar libro = CrearLibroAzar(azar, kCodigo303);
        Actividad("E", "G", "6521", "Tienda",
                  {{QStringLiteral("ActividadPrincipal"), QStringLiteral("Sí")}});
        for (const char* t : {"1", "2", "3", "4"}) {
            Guardar303(QString::fromLatin1(t), false);
            Importar(QStringLiteral("130"), QString::fromLatin1(t), false);
            Guardar();
        }
        const auto almacenadas = Almacenadas();
        const Resultado390 r = Calcular();
        QVariantList anyo{kCodigo303};
        for (int vuelta = 0; vuelta < 2; ++vuelta)
            for (int m = 1; m <= 12; ++m)
                anyo << m;
        PasoImportacion paso;
        const bool otroTipo =
            !AdquisicionesAOtroTipo(DbDatos, Seleccion303(12), anyo, paso).isEmpty();
        for (const Suma390& s : kSumas) {
            if (s.adquisicion && otroTipo) continue;
            Importe de303, de390;
            for (const auto& [t, cajas] : almacenadas)
                for (const Caja& c : s.de303) {
                    const auto i = cajas.find({c.hoja, c.casilla});
                    if (i != cajas.end()) de303 += i->second;
                }
            for (const Caja& c : s.de390)
                de390 += EnCentimos(N(r, c.hoja, c.casilla));
            if (s.tabacoSinFila >= 0) {
                // The year's tobacco surcharge, less what the 303s put in a row of its rate.
                de390 += EnCentimos(N(r, 2, 35 + s.tabacoSinFila / 2));
                for (const auto& [t, cajas] : almacenadas)
                    for (int fila : {10, 13, 16}) {
                        const auto tipo = cajas.find({1, fila + 1});
                        const auto i = cajas.find({1, fila + s.tabacoSinFila});
                        if (tipo != cajas.end() &&
                            tipo->second == Importe::desdeDiezmilesimas(17500) &&
                            i != cajas.end())
                            de390 -= i->second;
                    }
            }
            EXPECT_EQ(de390.texto(), de303.texto()) << s.que;
        }
        // [95]: the periods' positive results; [97]: the last one's negative result carried.
        Importe positivos;
        for (const auto& [t, cajas] : almacenadas) {
            const auto i = cajas.find({4, 34});
            const Importe resultado = i == cajas.end() ? Importe() : i->second;
            if (resultado > Importe()) positivos += resultado;
            if (t == 4 && resultado < Importe()) {
                EXPECT_EQ(EnCentimos(N(r, 7, 16)), Importe() - resultado) << "[97]";
            }
        }
        EXPECT_EQ(EnCentimos(N(r, 7, 14)), positivos) << "[95]";

        // The settlements summary: each quarter's result as its stored return holds it, the
        // 303's [71] and the 130's [19].
        const std::optional<ResumenLiquidaciones> resumen = LeerResumenLiquidaciones(kCodigo303);
        ASSERT_TRUE(resumen);
        const struct {
            const char* modelo;
            const char* almacenado;
            std::pair<int, int> resultado;
        } kResultados[] = {{"303", "303E", {4, 34}}, {"130", "130E", {1, 15}}};
        for (const auto& m : kResultados) {
            SCOPED_TRACE(m.modelo);
            const auto guardadas = Almacenadas(m.almacenado);
            int filas = 0;
            for (const FilaResumen& f : resumen->filas) {
                if (QLatin1String(f.modelo->modelo) != QLatin1String(m.modelo)) continue;
                ++filas;
                for (int t = 1; t <= 4; ++t) {
                    SCOPED_TRACE("trimestre " + std::to_string(t));
                    ASSERT_TRUE(guardadas.contains(t));
                    const auto& cajas = guardadas.at(t);
                    const auto i = cajas.find(m.resultado);
                    const Importe resultado = i == cajas.end() ? Importe() : i->second;
                    const ValorTrimestre& v = f.valores[t - 1];
                    EXPECT_EQ(v.estado, resultado.esCero() ? ValorTrimestre::Estado::SinActividad
                                                           : ValorTrimestre::Estado::Importe);
                    EXPECT_EQ(v.importe.texto(), resultado.texto());
                }
            }
            EXPECT_EQ(filas, 1);
        }
    }
}

} // namespace libros_aleatorios_390
