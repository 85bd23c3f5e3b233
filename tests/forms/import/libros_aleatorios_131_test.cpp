#include "entries/acumulacion.h"
#include "forms/import/libro_303.h"
#include "listings/libro_azar.h"
#include "listings/resumen_liquidaciones.h"
#include "platform/report/fila.h"

// Random books of a year (listings/libro_azar.h) with a business activity under modules and an
// agricultural one whose entries are some of the book's: the 131 of each quarter imported and
// saved, against the activities' cards and the settlements summary. The seed is printed with
// every failure; RUK_SEMILLA repeats a run.
namespace libros_aleatorios_131 {

using namespace libros_aleatorios;

constexpr int kLibros131 = 20;

class LibrosAleatorios131 : public Libro303 {
protected:
    // A column of a module card by quarter.
    std::array<Importe, 4> Tarjeta(const char* tabla, const char* columna) {
        std::array<Importe, 4> r{};
        QStringList columnas;
        for (int q = 1; q <= 4; ++q)
            columnas << QString::fromLatin1(columna) + QString::number(q);
        DbDatos.recorrerFilas(QStringLiteral("SELECT %1 FROM [%2] WHERE Codigo = ?")
                                  .arg(columnas.join(u", "), QString::fromLatin1(tabla)),
                              {kCodigo303}, [&](const QVector<QVariant>& f) {
                                  for (int q = 0; q < 4; ++q)
                                      r[q] = Informes::ImporteDeValor(f[q]);
                                  return false;
                              });
        return r;
    }

    static qint64 Ultimo(const char* tabla) {
        qint64 r = 0;
        DbDatos.recorrerFilas(
            QStringLiteral("SELECT Max(Contador) FROM [%1]").arg(QString::fromLatin1(tabla)), {},
            [&](const QVector<QVariant>& f) {
                r = f[0].toLongLong();
                return false;
            });
        return r;
    }
};

// For every book and quarter: the 131's business row and [01] are the card's yield and amount,
// its [04] the agricultural card's income (the accumulation's), and the settlements summary's row
// of the 131 the stored result [15].
TEST_F(LibrosAleatorios131, El131DeLasFichasDeModulos) {
    const uint32_t semilla = SemillaDeLaRonda();
    SCOPED_TRACE("semilla " + std::to_string(semilla) + " (RUK_SEMILLA repite la serie)");
    Azar azar(semilla);
    for (int n = 0; n < kLibros131 && !HasFailure(); ++n) {
        SCOPED_TRACE("libro " + std::to_string(n));
        CrearLibroAzar(azar, kCodigo303);
        for (const char* t : {"Modulos Empresariales", "Modulos Agrarios"})
            DbDatos.execute(
                QStringLiteral("DELETE FROM [%1] WHERE Codigo = ?").arg(QString::fromLatin1(t)),
                {kCodigo303});
        QVariantList empresa{kCodigo303, QStringLiteral("6521"),
                             QVariant::fromValue(Importe::desdeEntero(20000))};
        QString columnas = QStringLiteral("Codigo, Epigrafe, NetoAnterior");
        for (int q = 1; q <= 4; ++q) {
            columnas += QStringLiteral(", NetoTrimestre%1, CuotaTrimestre%1").arg(q);
            const Importe neto = Centimos(azar.entre(0, 500000));
            empresa << QVariant::fromValue(neto) << QVariant::fromValue(Cuota(neto, 400));
        }
        DbDatos.execute(
            QStringLiteral("INSERT INTO [Modulos Empresariales] (%1) VALUES (%2)")
                .arg(columnas, QStringList(empresa.size(), QStringLiteral("?")).join(u", ")),
            empresa);
        DbDatos.execute(QStringLiteral("INSERT INTO [Modulos Agrarios] (Codigo, Epigrafe, "
                                       "IndiceJovenes, NetoAnterior) VALUES (?, '011', 'No', ?)"),
                        {kCodigo303, QVariant::fromValue(Importe::desdeEntero(20000))});
        const qint64 agraria = Ultimo("Modulos Agrarios");
        // About a third of the entries are the agricultural activity's.
        DbDatos.execute(
            QStringLiteral("UPDATE Movimientos SET TipoActividad = 'A', "
                           "NumeroActividad = ? WHERE Codigo = ? AND Contador Mod 3 = 0"),
            {agraria, kCodigo303});
        PeticionAcumulacion p;
        p.codigo = kCodigo303;
        p.tipoActividad = QStringLiteral("A");
        p.numeroActividad = agraria;
        AcumularMovimientos(DbDatos, p);

        const auto neto = Tarjeta("Modulos Empresariales", "NetoTrimestre");
        const auto cuota = Tarjeta("Modulos Empresariales", "CuotaTrimestre");
        const auto ingresos = Tarjeta("Modulos Agrarios", "IngresosTrimestre");
        std::array<Importe, 4> resultados{};
        for (int t = 1; t <= 4; ++t) {
            SCOPED_TRACE("trimestre " + std::to_string(t));
            Importar(QStringLiteral("131"), QString::number(t), false);
            Guardar();
            const auto casilla = [&](int k) {
                return Importe::desdeCentimos(std::llround(Casilla(1, k) * 100)).texto();
            };
            EXPECT_EQ(casilla(1), cuota[t - 1].texto());
            EXPECT_EQ(casilla(28), neto[t - 1].texto());
            EXPECT_EQ(casilla(30), cuota[t - 1].texto());
            EXPECT_EQ(casilla(4), ingresos[t - 1].texto());
            resultados[t - 1] = Importe::desdeCentimos(std::llround(Casilla(1, 12) * 100));
        }
        const std::optional<ResumenLiquidaciones> resumen = LeerResumenLiquidaciones(kCodigo303);
        ASSERT_TRUE(resumen);
        for (const FilaResumen& f : resumen->filas) {
            if (QLatin1String(f.modelo->modelo) != u"131") continue;
            for (int t = 0; t < 4; ++t)
                EXPECT_EQ(f.valores[t].importe.texto(), resultados[t].texto()) << t + 1;
        }
    }
}

} // namespace libros_aleatorios_131
