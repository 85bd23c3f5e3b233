#include "libro_prueba_listados.h"

#include "entries/acumulacion.h"
#include "forms/import/importar_130.h"
#include "listings/libro_ventas.h"
#include "listings/listado_act_directa.h"
#include "listings/resumenes_actividad.h"
#include "platform/report/fila.h"
#include "platform/text/cantidad_exacta.h"

#include <QHash>
#include <random>

// Random books of a year: each figure the program shows in more than one place is worked out
// from the same entries once, so every place agrees to the cent. The seed is printed with every
// failure; RUK_SEMILLA repeats a run.
namespace libros_aleatorios {

[[maybe_unused]] const auto* const kEspacioLibrosAleatorios =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

constexpr int kLibros = 250;

const char* const kClases[] = {"+", "I", "S", "P", "A", "M", "E", "F",
                               "B", "C", "D", "G", "H", "X", "K"};
const char* const kRegimenesIva[] = {"G", "G", "G", "R", "A", "E", "S"};
// The VAT rates of 2016 with their surcharges, and the old ones an entry may still carry.
const struct {
    int64_t iva, recargo; // hundredths of a percent
} kTipos[] = {{2100, 520}, {1000, 140}, {400, 50}, {1600, 400}, {800, 100}, {700, 100}, {0, 0}};
const char* const kMarcasIva[] = {"Sí", "Sí", "Sí", "No", "Ex"};
const char* const kMarcasIrpf[] = {"Sí", "Sí", "Sí", "No", ""};

// One activity of the book and what its card says.
struct ActividadAzar {
    qint64 contador = 0;
    bool agraria = false;
};

class Azar {
public:
    explicit Azar(uint32_t semilla) : motor_(semilla) {}
    int entre(int desde, int hasta) {
        return std::uniform_int_distribution<int>(desde, hasta)(motor_);
    }
    bool tanto(int sobreCien) { return entre(0, 99) < sobreCien; }
    template <class T, size_t N>
    const T& de(const T (&lista)[N]) {
        return lista[entre(0, int(N) - 1)];
    }

private:
    std::mt19937 motor_;
};

Importe Centimos(int64_t c) {
    return Importe::desdeCentimos(c);
}

// A share in hundredths of a percent of an amount, rounded once to the cent.
Importe Cuota(Importe base, int64_t centesimas) {
    return (CantidadExacta(base) * CantidadExacta(Importe::desdeCentimos(centesimas)) /
            CantidadExacta(100))
        .alCentimo();
}

// The figures of an activity by quarter (0 to 3) and the year (4).
using Columnas = std::array<Importe, 5>;

class LibrosAleatorios : public LibroListados {
protected:
    // What a book has that only some figures count: entries of another year or undated, and
    // entries of a concept that the registers have no column for.
    struct Libro {
        std::vector<ActividadAzar> actividades;
        bool fueraDelAnyo = false;
        bool conceptosSinColumna = false;
    };

    Libro Crear(Azar& azar) {
        const QString& c = kCodigoLibro;
        for (const char* tabla : {"Movimientos", "Actividades Directas", "Liquidaciones", "Iva"})
            DbDatos.execute(QStringLiteral("DELETE FROM [%1] WHERE Codigo = ?").arg(QString::fromLatin1(tabla)),
                            {c});
        Libro libro;
        const int actividades = azar.entre(1, 3);
        // One method for all the taxpayer's activities (art. 28.1 RIRPF).
        const char* regimen = azar.de({"S", "N", ""});
        for (int a = 0; a < actividades; ++a) {
            const bool agraria = azar.tanto(15);
            const char* coeficiente = azar.de({"5", "5", "7,5", "0"});
            const char* postal = azar.de({"28001", "28001", "51001", "52002"});
            DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, TipoActividad, "
                                           "Epigrafe, Descripcion, RegimenIVA, Regimen, "
                                           "CoeficienteGastos, CodigoPostal) VALUES (?, ?, '659.4', "
                                           "'Librería', 'G', ?, ?, ?)"),
                            {c, agraria ? QStringLiteral("A") : QStringLiteral("E"),
                             QString::fromLatin1(regimen), QVariant::fromValue(Euros(coeficiente)),
                             QString::fromLatin1(postal)});
            libro.actividades.push_back({Ultimo(QStringLiteral("Actividades Directas")), agraria});
        }
        Espacio().beginTrans();
        const int entradas = azar.entre(6, 40);
        for (int i = 0; i < entradas; ++i)
            Entrada(azar, libro, libro.actividades[azar.entre(0, actividades - 1)].contador);
        // A module activity that shares a counter with a direct one.
        if (azar.tanto(30)) {
            const qint64 otra = Entrada(azar, libro, libro.actividades[0].contador);
            DbDatos.execute(QStringLiteral("UPDATE Movimientos SET TipoActividad = 'E' WHERE Contador = ?"),
                            {otra});
        }
        Espacio().commitTrans();
        return libro;
    }

    // One entry of the activity: every class, both signs (a credit note, a rectified invoice),
    // one to three lines at any rate with or without surcharge, marks for VAT and income tax,
    // withholdings, the cash criterion.
    qint64 Entrada(Azar& azar, Libro& libro, qint64 contador) {
        const bool ingreso = azar.tanto(55);
        QDate fecha = QDate(2016, 1, 1).addDays(azar.entre(0, 365));
        QVariant dia = fecha;
        if (azar.tanto(4)) {
            libro.fueraDelAnyo = true;
            dia = azar.tanto(50) ? QVariant(fecha.addYears(azar.tanto(50) ? -1 : 1)) : QVariant();
        }
        int concepto = azar.entre(1, 13);
        if (azar.tanto(5)) {
            libro.conceptosSinColumna = true;
            concepto = azar.de({0, 14, 15, 16});
        }
        const int64_t signo = azar.tanto(10) ? -1 : 1;
        const bool recargo = ingreso && azar.tanto(15);
        QStringList columnas{"Codigo", "TipoActividad", "NumeroActividad", "TipoIG", "RegimenIva",
                             "Fecha", "FechaFactura", "NumConcepto", "ClaseMov", "ImporteFactura",
                             "Retencion", "NumeroFactura", "ClaveCriterioCaja",
                             "FechaCobroCriterioCaja", "ImporteCriterioCaja"};
        QVariantList valores{kCodigoLibro, QStringLiteral("D"), contador,
                             ingreso ? QStringLiteral("I") : QStringLiteral("G"),
                             QString::fromLatin1(azar.de(kRegimenesIva)), dia, dia, concepto,
                             QString::fromLatin1(azar.de(kClases))};
        Importe total;
        Importe base1;
        const int lineas = azar.entre(1, 3);
        QVariantList lineasValores;
        for (int l = 0; l < 3; ++l) {
            const QString n = QString::number(l + 1);
            columnas << "BaseImponible" + n << "PorcentajeIva" + n << "CuotaIva" + n
                     << "IvaDeducible" + n << "PorcentajeEquiva" + n << "CuotaEquivalencia" + n
                     << "IRPF" + n;
            if (l >= lineas) {
                lineasValores << QVariant::fromValue(Importe()) << QVariant::fromValue(Importe())
                              << QVariant::fromValue(Importe()) << QStringLiteral("Sí")
                              << QVariant::fromValue(Importe()) << QVariant::fromValue(Importe())
                              << QString::fromUtf8(azar.de(kMarcasIrpf));
                continue;
            }
            const auto& tipo = azar.de(kTipos);
            const Importe base = Centimos(signo * azar.entre(1, 800000));
            if (l == 0) base1 = base;
            const Importe cuota = Cuota(base, tipo.iva);
            const Importe equivalencia = recargo ? Cuota(base, tipo.recargo) : Importe();
            total += base + cuota + equivalencia;
            lineasValores << QVariant::fromValue(base)
                          << QVariant::fromValue(Importe::desdeCentimos(tipo.iva))
                          << QVariant::fromValue(cuota) << QString::fromUtf8(azar.de(kMarcasIva))
                          << QVariant::fromValue(recargo ? Importe::desdeCentimos(tipo.recargo)
                                                         : Importe())
                          << QVariant::fromValue(equivalencia)
                          << QString::fromUtf8(azar.de(kMarcasIrpf));
        }
        const Importe retencion = azar.tanto(25) ? Cuota(base1, azar.de({700, 1500, 1900})) : Importe();
        const bool caja = azar.tanto(10);
        const QDate cobro = fecha.addDays(azar.entre(0, 120));
        valores << QVariant::fromValue(total - retencion) << QVariant::fromValue(retencion)
                << QString::number(contador * 1000 + azar.entre(0, 999))
                << (caja ? QStringLiteral("Z") : QString())
                << (caja && azar.tanto(80) ? QVariant(cobro) : QVariant())
                << QVariant::fromValue(caja ? total : Importe());
        valores += lineasValores;
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (%1) VALUES (%2)")
                            .arg(columnas.join(u','), QStringList(columnas.size(), "?").join(u',')),
                        valores);
        return Ultimo(QStringLiteral("Movimientos"));
    }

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
    const uint32_t semilla = qEnvironmentVariableIsSet("RUK_SEMILLA")
                                 ? uint32_t(qEnvironmentVariableIntValue("RUK_SEMILLA"))
                                 : std::random_device{}();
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
