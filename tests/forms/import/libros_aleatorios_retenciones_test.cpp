#include "forms/import/importar_180.h"
#include "forms/import/importar_resumenes.h"
#include "forms/import/libro_303.h"
#include "forms/import/paso_importacion.h"
#include "listings/libro_azar.h"
#include "listings/resumen_liquidaciones.h"
#include "platform/report/fila.h"

#include <QSet>
#include <algorithm>
#include <numeric>

// Random books of a year (listings/libro_azar.h), each given on top rents, professionals' invoices
// and payrolls with withholdings, to lessors and payees with and without NIF or record: the
// quarterly (or monthly) 115 and 111 returns imported from the entries and saved as the form
// window saves them,
// then the year's 180 and the settlements summary. The seed is printed with every failure;
// RUK_SEMILLA repeats a run.
namespace libros_aleatorios_retenciones {

using namespace libros_aleatorios;

// Each book imports and saves eight returns (a monthly filer twenty-four) and the 180.
constexpr int kLibrosRetenciones = 40;

class LibrosAleatoriosRetenciones : public Libro303 {
protected:
    // The taxpayer's client and supplier records: counter and NIF.
    static QList<std::pair<qint64, QString>> Registros() {
        QList<std::pair<qint64, QString>> r;
        DbDatos.recorrerFilas(QStringLiteral("SELECT Contador, Nif FROM ClientesProveedores "
                                             "WHERE Codigo = ? ORDER BY Contador"),
                              {kCodigo303}, [&r](const QVector<QVariant>& f) {
                                  r.append({f[0].toLongLong(), f[1].toString()});
                                  return true;
                              });
        return r;
    }

    // What the generator seldom makes: expense entries with withholdings of every class the
    // returns read, under every regime, dated in any month, undated or under the cash criterion
    // (collected in the year or the next), of either sign; paid to a party by his record, by his
    // NIF alone (as typed, or in lower case), to his record without NIF or with another's NIF, or
    // to nobody known; and now and then a lessor with a second record (two premises).
    void Retenciones(Azar& azar) {
        // One commit, as the book itself is written.
        EnTransaccion(Espacio(), [&] { AnadirRetenciones(azar); });
    }

    void AnadirRetenciones(Azar& azar) {
        QList<std::pair<qint64, QString>> registros = Registros();
        if (azar.tanto(25)) {
            Fila(QStringLiteral("ClientesProveedores"),
                 {{QStringLiteral("Nif"), registros[0].second},
                  {QStringLiteral("Nombre"), QStringLiteral("Segundo local")}});
            registros = Registros();
        }
        const int cuantas = azar.entre(2, 14);
        for (int n = 0; n < cuantas; ++n) {
            const auto& [contador, nif] = registros[azar.entre(0, int(registros.size()) - 1)];
            QVariant nifApunte = nif, registro = contador;
            switch (azar.entre(0, 9)) {
            case 0: nifApunte = QVariant(); registro = 0; break;
            case 1: nifApunte = QVariant(); break;
            case 2: registro = 0; nifApunte = nif.toLower(); break;
            case 3: registro = 0; break;
            case 4: nifApunte = registros[0].second; break;
            default: break;
            }
            const QDate fecha = QDate(2016, 1, 1).addDays(azar.entre(0, 365));
            const bool caja = azar.tanto(10);
            const Importe base = Centimos((azar.tanto(12) ? -1 : 1) * azar.entre(1, 300000));
            DbDatos.execute(
                QStringLiteral("INSERT INTO Movimientos (Codigo, TipoActividad, TipoIG, "
                               "RegimenIva, Fecha, ClaseMov, NifClienteProveedor, "
                               "ContadorClienteProveedor, BaseImponible1, Retencion, Concepto, "
                               "ClaveCriterioCaja, FechaCobroCriterioCaja) VALUES "
                               "(?, 'D', 'G', ?, ?, ?, ?, ?, ?, ?, 'PAGO', ?, ?)"),
                {kCodigo303, QString::fromLatin1(azar.de({"G", "S", "R", "E", "A"})),
                 azar.tanto(5) ? QVariant() : QVariant(fecha),
                 QString::fromLatin1(azar.de({"A", "A", "A", "F", "F", "E", "+"})), nifApunte,
                 registro, QVariant::fromValue(base),
                 QVariant::fromValue(Cuota(base, azar.de({1900, 1900, 1500, 700, 0}))),
                 caja ? QVariant(QStringLiteral("Z")) : QVariant(),
                 caja ? QVariant(fecha.addDays(azar.entre(0, 120))) : QVariant()});
        }
    }

    // A box of the stored returns of a model, by period (quarter or month).
    static std::map<int, Importe> Guardada(const char* modelo, int casilla) {
        std::map<int, Importe> r;
        DbDatos.recorrerFilas(
            QStringLiteral("SELECT Tipo, ValorNume FROM Liquidaciones WHERE Codigo = ? AND "
                           "Modelo = ? AND Hoja = 1 AND IndexCampo = ?"),
            {QString(u'E' + kCodigo303), QString(QString::fromLatin1(modelo) + u'E'), casilla},
            [&](const QVector<QVariant>& f) {
                r[f[0].toString().trimmed().toInt()] = Informes::ImporteDeValor(f[1]);
                return true;
            });
        return r;
    }

    static Importe Suma(const std::map<int, Importe>& periodos) {
        Importe s;
        for (const auto& [t, v] : periodos)
            s += v;
        return s;
    }
};

// For every book: the year's 180 adds the 115s' bases [02] and withholdings [03] to the cent (RIRPF
// art. 108.3: the yearly summary gathers the period returns' withholdings). Its lessors differ
// only where the law has them differ: the 115 counts the lessors of its period, the 180 those of
// the year, so no fewer persons than any period counts (random amounts never net a lessor's year
// to nothing) and no more than the periods count together; and a lessor with two
// records (two premises) is one person and two records of the 180, whose count is of records
// (Orden HAP/1732/2014, Annex III, field 136). Each stored return's result is the positive part of
// its withholdings ([30] = [03] + [09] of the 111, [05] = [03] of the 115, nothing to deduct), and
// the settlements summary shows each quarter's as the stored returns hold it (a monthly filer's,
// the sum of its three months).
// About 25 s of a Debug build on a busy machine: each book imports and saves eight returns (a
// monthly filer twenty-four) and the 180 through the forms engine.
TEST_F(LibrosAleatoriosRetenciones, El180SumaLosCuatro115YElResumenLosResultados) {
    const uint32_t semilla = SemillaDeLaRonda();
    SCOPED_TRACE("semilla " + std::to_string(semilla) + " (RUK_SEMILLA repite la serie)");
    Azar azar(semilla);
    for (int n = 0; n < kLibrosRetenciones; ++n) {
        SCOPED_TRACE("libro " + std::to_string(n));
        CrearLibroAzar(azar, kCodigo303);
        TercerosAzar(azar, kCodigo303);
        Retenciones(azar);
        // A monthly filer files both returns by month, and the summary adds a quarter's three.
        const bool mensual = azar.tanto(20);
        std::vector<double> perceptores115;
        for (int periodo = 1; periodo <= (mensual ? 12 : 4); ++periodo)
            for (const char* modelo : {"115", "110"}) {
                Importar(QString::fromLatin1(modelo),
                         mensual ? QStringLiteral("%1").arg(periodo, 2, 10, QLatin1Char('0'))
                                 : QString::number(periodo),
                         mensual);
                if (QByteArray(modelo) == "115") perceptores115.push_back(Casilla(1, 1));
                Guardar();
            }

        // The taxpayer's record as the table has it, with the contact the 180 names.
        contribuyente.poner(QStringLiteral("TelefonoContacto"), QStringLiteral("963000000"));
        contribuyente.poner(QStringLiteral("PersonaContacto"), QStringLiteral("Ana García"));
        ImportarImpreso(QStringLiteral("180"), QStringLiteral("A"),
                        {.importar = ImportarDatosResumenes});
        EXPECT_EQ(Importe::desdeDouble(Casilla(11, 11)).value().texto(),
                  Suma(Guardada("115", 2)).texto())
            << "bases";
        EXPECT_EQ(Importe::desdeDouble(Casilla(11, 12)).value().texto(),
                  Suma(Guardada("115", 3)).texto())
            << "retenciones";
        PasoImportacion paso;
        const Declaracion180 d = Recoger180(DbDatos, kCodigo303, paso);
        EXPECT_DOUBLE_EQ(Casilla(11, 10), double(d.arrendadores.size()));
        QSet<QString> personas;
        for (qsizetype i = 0; i < d.arrendadores.size(); ++i)
            personas.insert(d.arrendadores[i].nif.isEmpty() ? QString::number(i)
                                                            : u'N' + d.arrendadores[i].nif);
        EXPECT_LE(personas.size(), d.arrendadores.size());
        EXPECT_LE(double(personas.size()),
                  std::accumulate(perceptores115.begin(), perceptores115.end(), 0.0));
        EXPECT_GE(double(personas.size()),
                  *std::max_element(perceptores115.begin(), perceptores115.end()));

        const std::optional<ResumenLiquidaciones> resumen = LeerResumenLiquidaciones(kCodigo303);
        ASSERT_TRUE(resumen);
        const struct {
            const char* modelo;
            int resultado;
            std::vector<int> retenciones;
        } kModelos[] = {{"110", 25, {3, 9}}, {"115", 6, {3}}};
        for (const auto& m : kModelos) {
            SCOPED_TRACE(m.modelo);
            std::map<int, Importe> resultados = Guardada(m.modelo, m.resultado);
            std::map<int, Importe> retenido;
            for (int casilla : m.retenciones)
                for (const auto& [t, v] : Guardada(m.modelo, casilla))
                    retenido[t] += v;
            const auto fila = std::find_if(resumen->filas.cbegin(), resumen->filas.cend(),
                                           [&](const FilaResumen& f) {
                                               return QByteArray(f.modelo->modelo) == m.modelo;
                                           });
            ASSERT_NE(fila, resumen->filas.cend());
            for (const auto& [periodo, r] : resultados) {
                SCOPED_TRACE("periodo " + std::to_string(periodo));
                EXPECT_EQ(r.texto(), std::max(retenido[periodo], Importe()).texto());
            }
            EXPECT_EQ(resultados.size(), mensual ? 12u : 4u);
            for (int t = 1; t <= 4; ++t) {
                SCOPED_TRACE("trimestre " + std::to_string(t));
                Importe r;
                for (int periodo = mensual ? 3 * t - 2 : t; periodo <= (mensual ? 3 * t : t); ++periodo)
                    r += resultados[periodo];
                EXPECT_EQ(fila->valores[t - 1].estado, r.esCero()
                                                            ? ValorTrimestre::Estado::SinActividad
                                                            : ValorTrimestre::Estado::Importe);
                EXPECT_EQ(fila->valores[t - 1].importe.texto(), r.texto());
            }
        }
    }
}

} // namespace libros_aleatorios_retenciones
