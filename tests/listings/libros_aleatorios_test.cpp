#include "libro_aleatorio.h"

#include "entries/acumulacion.h"
#include "forms/import/importar_130.h"
#include "listings/libro_ventas.h"
#include "listings/listado_act_directa.h"
#include "listings/resumenes_actividad.h"
#include "platform/report/fila.h"

#include <QHash>

// Random books of a year: each figure the program shows in more than one place is worked out
// from the same entries once, so every place agrees to the cent. The seed is printed with every
// failure; RUK_SEMILLA repeats a run.
namespace libros_aleatorios {

// The figures of an activity by quarter (0 to 3) and the year (4).
using Columnas = std::array<Importe, 5>;

class LibrosAleatorios : public LibroAleatorio {
protected:
    // The activity's quarterly columns as the accumulation stored them.
    std::array<Importe, 4> Tarjeta(qint64 contador, const char* columna) {
        std::array<Importe, 4> r{};
        QStringList columnas;
        for (int q = 1; q <= 4; ++q)
            columnas << QString::fromLatin1(columna) + QString::number(q);
        DbDatos.recorrerFilas(QStringLiteral("SELECT %1 FROM [Actividades Directas] WHERE Codigo = ? "
                                             "AND Contador = ?")
                                  .arg(columnas.join(u", ")),
                              {kCodigoLibro, contador}, [&](const QVector<QVariant>& f) {
                                  for (int q = 0; q < 4; ++q)
                                      r[q] = Informes::ImporteDeValor(f[q]);
                                  return false;
                              });
        return r;
    }

    // The listing's rows of the activity, as "Resumen actividad directa" shows them.
    std::vector<FilaActDirecta> Listado(qint64 contador) {
        DatosActDirecta datos = LeerDatosActDirecta(DbDatos, kCodigoLibro);
        const std::optional<ActividadResumen> a = LeerActividadResumen(DbDatos, kCodigoLibro, contador);
        EXPECT_TRUE(a);
        if (a) {
            datos.coeficienteGastos = a->coeficienteGastos;
            datos.regimen = a->regimen;
        }
        return FilasActDirecta(LeerMovimientosActividad(DbDatos, kCodigoLibro, contador), datos);
    }

    // A row's five amounts, a blank one 0; all 0 when the row is not there.
    static Columnas Fila(const std::vector<FilaActDirecta>& filas, const QString& texto) {
        Columnas r{};
        for (const FilaActDirecta& f : filas)
            if (f.texto == texto || (texto.startsWith(u'%') && f.texto.endsWith(texto)))
                for (int i = 0; i < 5; ++i)
                    r[i] = f.importes[i].value_or(Importe());
        return r;
    }

    // The total of a register of the year (sales or purchases) of the activity.
    Importe Registro(qint64 contador, bool ventas) {
        LimitesLibro l = Anyo();
        l.actividad = contador;
        const LibroVentas libro = FilasLibroVentas(
            LeerMovimientosLibro(DbDatos, l, {ventas ? QStringLiteral("I") : QStringLiteral("G"), QString()}),
            ClientesLibro::Leer(DbDatos, kCodigoLibro), ventas);
        Importe suma;
        for (const FilaLibro& f : libro.filas)
            for (const std::optional<Importe>& i : f.importes)
                suma += i.value_or(Importe());
        return suma;
    }
};

std::string Texto(const Columnas& c) {
    QStringList t;
    for (const Importe& i : c)
        t << ImporteConMiles(i);
    return t.join(u" | ").toStdString();
}

// For every book, the activity's card (the quarterly totals the accumulation stores), its listing
// and its registers, and the 130 of each quarter read from the cards:
// - listing = card, quarter by quarter: income, expenses, difference, the allowance for expenses
//   hard to justify (none in the normal method), the net yield and the withholdings (the listing
//   shows only a quarter's positive withholdings); an agricultural activity's card keeps its
//   income and withholdings apart, for the 2 % of the 130;
// - the 130's [01] and [06] = the year to date of the business activities' listings and cards,
//   [08] the quarter's agricultural income; with one business activity alone, the fourth
//   quarter's [03] = the listing's yearly net yield. Where the law differs, named: the 130 works
//   the allowance on the year to date of all the business activities together, with one yearly
//   limit (art. 110.1 a) RIRPF), so with several its [03] is not the listings' sum, and neither
//   is the card's sum of quarters (each quarter its own allowance) that of the year;
// - the registers of sales and of purchases of the year = the listing's yearly income and
//   expenses, but for an entry dated in another year or undated (in the card and the listing by
//   its month alone, not in a register of the year's invoices) or of concept 0 or above 13 (no
//   column in the registers): books with those are not compared there.
TEST_F(LibrosAleatorios, CadaCifraIgualEnCadaLugar) {
    const uint32_t semilla = SemillaDeLaRonda();
    SCOPED_TRACE("semilla " + std::to_string(semilla) + " (RUK_SEMILLA repite la serie)");
    Azar azar(semilla);
    for (int n = 0; n < kLibros && !HasFailure(); ++n) {
        SCOPED_TRACE("libro " + std::to_string(n));
        const Libro libro = Crear(azar);
        std::array<Importe, 4> ingresosEmpresa{}, retencionesEmpresa{}, ingresosAgrarios{};
        int empresas = 0;
        Columnas netoUnica{};
        for (const ActividadAzar& a : libro.actividades) {
            SCOPED_TRACE("actividad " + std::to_string(a.contador));
            PeticionAcumulacion p;
            p.codigo = kCodigoLibro;
            p.tipoActividad = QStringLiteral("D");
            p.numeroActividad = a.contador;
            AcumularMovimientos(DbDatos, p);
            const std::vector<FilaActDirecta> filas = Listado(a.contador);
            const Columnas ingresos = Fila(filas, QStringLiteral("TOTAL INGRESOS"));
            const Columnas gastos = Fila(filas, QStringLiteral("TOTAL GASTOS"));
            const Columnas diferencia = Fila(filas, QStringLiteral("DIFERENCIA"));
            const Columnas dificil = Fila(filas, QStringLiteral("% Gastos dif. just."));
            const Columnas neto = Fila(filas, QStringLiteral("RDTO. NETO PREVIO"));
            const Columnas retenciones = Fila(filas, QStringLiteral("RETENCIONES"));
            const auto tarjeta = [&](const char* columna) {
                const std::array<Importe, 4> t = Tarjeta(a.contador, columna);
                return Columnas{t[0], t[1], t[2], t[3], t[0] + t[1] + t[2] + t[3]};
            };
            // What the listing shows of the withholdings: the positive quarters and their sum.
            Columnas retenidas = tarjeta(a.agraria ? "AgrariasRetencionTrimestre" : "RetencionTrimestre");
            retenidas[4] = Importe();
            for (int q = 0; q < 4; ++q) {
                if (retenidas[q] < Importe()) retenidas[q] = Importe();
                retenidas[4] += retenidas[q];
            }
            EXPECT_EQ(Texto(retenciones), Texto(retenidas));
            if (a.agraria) {
                EXPECT_EQ(Texto(ingresos), Texto(tarjeta("AgrariasIngresoTrimestre")));
                for (int q = 0; q < 4; ++q)
                    ingresosAgrarios[q] += ingresos[q];
            } else {
                EXPECT_EQ(Texto(ingresos), Texto(tarjeta("IngresoTrimestre")));
                EXPECT_EQ(Texto(gastos), Texto(tarjeta("GastosTrimestre")));
                const Columnas cartaDificil = tarjeta("ImpCoefGasTrim");
                const Columnas cartaNeto = tarjeta("DifereEmpreTrim");
                for (int q = 0; q < 4; ++q) {
                    SCOPED_TRACE("trimestre " + std::to_string(q + 1));
                    EXPECT_EQ(dificil[q], cartaDificil[q]);
                    EXPECT_EQ(neto[q], cartaNeto[q]);
                    ingresosEmpresa[q] += ingresos[q];
                    retencionesEmpresa[q] += tarjeta("RetencionTrimestre")[q];
                }
                ++empresas;
                netoUnica = neto;
            }
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(diferencia[i], ingresos[i] - gastos[i]) << i;
            if (!libro.fueraDelAnyo && !libro.conceptosSinColumna) {
                EXPECT_EQ(Registro(a.contador, true), ingresos[4]);
                EXPECT_EQ(Registro(a.contador, false), gastos[4]);
            }
        }
        for (int t = 1; t <= 4; ++t) {
            SCOPED_TRACE("130 del trimestre " + std::to_string(t));
            Entrada130 e;
            e.trimestre = t;
            Importe netoAnterior;
            LeerActividades130(DbDatos, kCodigoLibro, e, netoAnterior);
            e.rendimientoAnterior = Importe::desdeEntero(20000);
            const Resultado130 r = Liquidar130(e);
            EXPECT_EQ(r.casillas[1], HastaTrimestre(ingresosEmpresa, t));
            EXPECT_EQ(r.casillas[6], HastaTrimestre(retencionesEmpresa, t));
            EXPECT_EQ(r.casillas[8], ingresosAgrarios[t - 1]);
            if (t == 4 && empresas == 1) {
                EXPECT_EQ(r.casillas[3], netoUnica[4]);
            }
        }
    }
}

} // namespace libros_aleatorios
