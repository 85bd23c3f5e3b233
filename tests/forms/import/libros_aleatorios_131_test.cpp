#include "entries/acumulacion.h"
#include "forms/import/libro_303.h"
#include "listings/libro_azar.h"
#include "listings/libro_iva.h"
#include "listings/resumen_liquidaciones.h"
#include "platform/report/fila.h"
#include "platform/text/formato.h"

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

    // A random book whose taxpayer has no module cards yet: the test gives them.
    static void LibroSinModulos(Azar& azar) {
        CrearLibroAzar(azar, kCodigo303);
        for (const char* t : {"Modulos Empresariales", "Modulos Agrarios"})
            DbDatos.execute(
                QStringLiteral("DELETE FROM [%1] WHERE Codigo = ?").arg(QString::fromLatin1(t)),
                {kCodigo303});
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
        // The book and its cards in one commit, as a book is written.
        Espacio().beginTrans();
        LibroSinModulos(azar);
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
        Espacio().commitTrans();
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

// Why the 131 of a quarter does not deduct the withholding of an income entry of a business
// activity under modules that the activity's register of issued invoices shows, by the entry's
// class: the 131 deducts only the 1 % of art. 95.6.2.º RIRPF on the activity's sales and services
// (art. 110.3 b) RIRPF). Any class not named here is one of them.
const struct {
    const char* clase;
    const char* motivo;
} kFueraDel131[] = {
    {"A", "alquiler: retención del art. 101.8 LIRPF, en la declaración anual"},
    {"F", "honorarios: retención del art. 101.5 a) LIRPF, en la declaración anual"},
    {"S", "suplido: no es ingreso de la actividad"},
    {"P", "provisión de fondos: no es ingreso de la actividad"},
    {"B", "contrapartida de una adquisición: no es venta de la actividad"},
    {"C", "contrapartida de una adquisición: no es venta de la actividad"},
    {"I", "contrapartida de una inversión del sujeto pasivo: no es venta de la actividad"},
    {"D", "importación: no es venta de la actividad"},
    {"G", "importación: no es venta de la actividad"},
    {"M", "amortización: no es venta de la actividad"},
    {"E", "empleados: no es venta de la actividad"},
};

const char* FueraDel131(const QString& clase) {
    for (const auto& f : kFueraDel131)
        if (clase == QLatin1String(f.clase)) return f.motivo;
    return nullptr;
}

// The month (1 to 12) the returns place an entry in by their period rule
// (CondicionMesesImportacion), found in the data file itself: none when no month selects it.
std::optional<int> MesDeLasDeclaraciones(qint64 contador) {
    for (int m = 1; m <= 12; ++m)
        if (DbDatos.contarFilas(QStringLiteral("SELECT Contador FROM Movimientos WHERE Contador "
                                               "= ? AND ") +
                                    CondicionMesesImportacion(QStringLiteral("(?)")),
                                {contador, m, m}) > 0)
            return m;
    return std::nullopt;
}

// For every book and quarter, the 131's [07] from the entries of the business activity under
// modules (about a third of the book's) against the withholdings of the activity's register of
// issued invoices, the quarter's sum, each lawful difference named: a class that is not a sale or
// a service of the activity (kFueraDel131); an invoice under the cash criterion, which the
// register sums in the quarter it was booked and the 131 in that of its collection in the year
// (art. 78.1 RIRPF: a withholding is made when the income is paid), or in none; an invoice
// without a line in the VAT register (not liable to VAT, or without amounts), whose withholding
// the register does not show; an entry of another year or undated, which the register, limited
// to the year's days, leaves out and the returns place by their period rule.
// About 30 s of a Debug build on a busy machine: each of the 250 books imports the 131 of its
// four quarters through the forms engine.
TEST_F(LibrosAleatorios131, RetencionesDelLibroRegistro) {
    const uint32_t semilla = SemillaDeLaRonda();
    SCOPED_TRACE("semilla " + std::to_string(semilla) + " (RUK_SEMILLA repite la serie)");
    Azar azar(semilla);
    for (int n = 0; n < kLibros && !HasFailure(); ++n) {
        SCOPED_TRACE("libro " + std::to_string(n));
        Espacio().beginTrans();
        LibroSinModulos(azar);
        DbDatos.execute(
            QStringLiteral("INSERT INTO [Modulos Empresariales] (Codigo, Epigrafe, NetoAnterior, "
                           "NetoTrimestre1, CuotaTrimestre1) VALUES (?, '5013', ?, ?, ?)"),
            {kCodigo303, QVariant::fromValue(Importe::desdeEntero(20000)),
             QVariant::fromValue(Importe::desdeEntero(5000)),
             QVariant::fromValue(Importe::desdeEntero(200))});
        const qint64 empresa = Ultimo("Modulos Empresariales");
        DbDatos.execute(QStringLiteral("UPDATE Movimientos SET TipoActividad = 'E', "
                                       "NumeroActividad = ? WHERE Codigo = ? AND (Contador Mod 3 "
                                       "= 1 OR TipoActividad = 'E')"),
                        {empresa, kCodigo303});
        Espacio().commitTrans();

        std::array<Importe, 4> delImpreso{};
        for (int t = 1; t <= 4; ++t) {
            Importar(QStringLiteral("131"), QString::number(t), false);
            delImpreso[t - 1] = Importe::desdeCentimos(std::llround(Casilla(1, 7) * 100));
        }

        LimitesLibro limites;
        limites.codigo = kCodigo303;
        limites.tipoActividad = QStringLiteral("E");
        limites.actividad = empresa;
        limites.desde = QDate(2016, 1, 1);
        limites.hasta = QDate(2016, 12, 31);
        std::array<Importe, 4> registro{};
        for (const FilaLibro& f :
             FilasLibroIva(LeerMovimientosLibro(DbDatos, limites, {QStringLiteral("I"), {}, false}),
                           ClientesLibro(), true))
            if (f.retencion && f.trimestre / 10 == 2016) registro[f.trimestre % 10 - 1] += *f.retencion;

        // From the register's sums to the 131's, entry by entry, each step named.
        std::array<Importe, 4> esperado = registro;
        std::array<QStringList, 4> pasos;
        const auto paso = [&](int q, Importe importe, const QString& porque) {
            esperado[q] += importe;
            pasos[q] << QStringLiteral("%1 %2").arg(ImporteConMiles(importe), porque);
        };
        for (const MovimientoLibro& m : LeerMovimientosLibro(
                 DbDatos, limites, {QStringLiteral("I"), {}, false, true})) {
            if (m.retencion.esCero()) continue;
            const bool conLinea =
                std::any_of(m.lineas.begin(), m.lineas.end(),
                            [&m](const LineaIva& l) { return LineaEnLibroIva(m, l); });
            const bool delAnyo = m.fecha.isValid() && m.fecha.year() == 2016;
            std::optional<int> enRegistro;
            if (conLinea && delAnyo) enRegistro = (m.fecha.month() - 1) / 3;
            std::optional<int> en131;
            const char* fuera = FueraDel131(m.claseMov);
            // The rule the 131 reads its entries by says the same.
            EXPECT_EQ(RetencionDeducible131(m.tipoIG, m.claseMov), !fuera) << m.contador;
            if (!fuera) {
                if (m.criterioCaja()) {
                    if (m.fechaCobro && m.fechaCobro->year() == 2016)
                        en131 = (m.fechaCobro->month() - 1) / 3;
                } else if (m.fecha.isValid()) {
                    en131 = (m.fecha.month() - 1) / 3;
                } else if (const std::optional<int> mes = MesDeLasDeclaraciones(m.contador)) {
                    en131 = (*mes - 1) / 3;
                }
            }
            if (enRegistro == en131) continue;
            const QString asiento = QStringLiteral("asiento %1 (%2): ").arg(m.contador).arg(m.claseMov);
            const QString motivo =
                fuera                ? QString::fromUtf8(fuera)
                : m.criterioCaja()   ? QStringLiteral("criterio de caja, por el cobro")
                : !delAnyo           ? QStringLiteral("de otro año o sin fecha")
                                     : QStringLiteral("sin línea en el libro de IVA");
            if (enRegistro) paso(*enRegistro, -m.retencion, asiento + motivo);
            if (en131) paso(*en131, m.retencion, asiento + motivo);
        }
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(delImpreso[q].texto(), esperado[q].texto())
                << "[07] del trimestre " << q + 1 << ", libro " << registro[q].texto().toStdString() << "\n"
                << pasos[q].join(u'\n').toStdString();
    }
}

} // namespace libros_aleatorios_131
