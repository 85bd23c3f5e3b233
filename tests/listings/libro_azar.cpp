/*
 * Writes random books of 2016 into the data file, with every choice drawn from one Azar so that a
 * seed gives the same rows again. CrearLibroAzar empties the taxpayer's tables and, inside one
 * transaction, inserts one to three activities and then entries through EntradaAzar. Each insert
 * reads its new counter back with UltimoAzar. TercerosAzar runs afterwards on the entries already
 * written and gives them parties. Every draw advances the shared engine, so adding, removing or
 * reordering a draw changes every later book of the same seed.
 */
#include "libro_azar.h"

#include "core/bases_datos.h"
#include "core/rutinas_tablas.h"
#include "platform/text/cantidad_exacta.h"
#include "platform/text/formato.h"

namespace libros_aleatorios {

const char* const kClasesAzar[] = {"+", "I", "S", "P", "A", "M", "E", "F",
                                   "B", "C", "D", "G", "H", "X", "K"};
// "G" is three of the seven, so about 3/7 of entries draw it.
const char* const kRegimenesIvaAzar[] = {"G", "G", "G", "R", "A", "E", "S"};
// The VAT rates of 2016 with their surcharges, and the old ones an entry may still carry.
const struct {
    int64_t iva, recargo; // hundredths of a percent
} kTiposAzar[] = {{2100, 520}, {1000, 140}, {400, 50}, {1600, 400}, {800, 100}, {700, 100}, {0, 0}};
// "Sí" is three of five, so "No" and "Ex" each come in about one line of five.
const char* const kMarcasIvaAzar[] = {"Sí", "Sí", "Sí", "No", "Ex"};
const char* const kMarcasIrpfAzar[] = {"Sí", "Sí", "Sí", "No", ""};

// A RUK_SEMILLA that is not a number reads as 0 through qEnvironmentVariableIntValue, so it seeds
// with 0.
uint32_t SemillaDeLaRonda() {
    return qEnvironmentVariableIsSet("RUK_SEMILLA") ? uint32_t(qEnvironmentVariableIntValue("RUK_SEMILLA"))
                                                    : std::random_device{}();
}

Importe Centimos(int64_t c) {
    return Importe::desdeCentimos(c);
}

// The rate is made an amount of centesimas cents and divided by 100, with one rounding at the end:
// base 100,00 at 2100 gives 100,00 × 21,00 / 100 = 21,00; base 33,33 gives 6,9993, which becomes
// 7,00.
Importe Cuota(Importe base, int64_t centesimas) {
    return (CantidadExacta(base) * CantidadExacta(Importe::desdeCentimos(centesimas)) /
            CantidadExacta(100))
        .alCentimo();
}

// The counter of the row written last in a table.
qint64 UltimoAzar(const QString& tabla) {
    // Stays 0 when the table is empty, since Max gives NULL and a null QVariant reads as 0; the
    // callback returns false to stop after the single row.
    qint64 r = 0;
    DbDatos.recorrerFilas(QStringLiteral("SELECT Max(Contador) FROM [%1]").arg(tabla), {},
                          [&r](const QVector<QVariant>& f) {
                              r = f[0].toLongLong();
                              return false;
                          });
    return r;
}

// An amount as typed: "7,5".
Importe EurosAzar(const char* texto) {
    // Text that LeerImporte rejects becomes a default Importe.
    return LeerImporte(QString::fromUtf8(texto)).value_or(Importe());
}

namespace {

LibroAzar LlenarLibroAzar(Azar& azar, const QString& codigo) {
    const QString& c = codigo;
    // The taxpayer's rows go first, so each seed starts from an empty book.
    for (const char* tabla : {"Movimientos", "Actividades Directas", "Liquidaciones", "Iva"})
        DbDatos.execute(QStringLiteral("DELETE FROM [%1] WHERE Codigo = ?").arg(QString::fromLatin1(tabla)),
                        {c});
    // The stored returns are kept under the taxpayer's key.
    DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones WHERE Codigo = ?"), {QString(u'E' + c)});
    LibroAzar libro;
    const int actividades = azar.entre(1, 3);
    // One method for all the taxpayer's activities (art. 28.1 RIRPF).
    const char* regimen = azar.de({"S", "N", ""});
    // Every activity gets the same regimen drawn above.
    for (int a = 0; a < actividades; ++a) {
        const bool agraria = azar.tanto(15);
        const char* coeficiente = azar.de({"5", "5", "7,5", "0"});
        const char* postal = azar.de({"28001", "28001", "51001", "52002"});
        DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, TipoActividad, "
                                       "Epigrafe, Descripcion, RegimenIVA, Regimen, "
                                       "CoeficienteGastos, CodigoPostal) VALUES (?, ?, '659.4', "
                                       "'Librería', 'G', ?, ?, ?)"),
                        {c, agraria ? QStringLiteral("A") : QStringLiteral("E"),
                         QString::fromLatin1(regimen), QVariant::fromValue(EurosAzar(coeficiente)),
                         QString::fromLatin1(postal)});
        // The new activity's counter is taken as the table's Max(Contador) right after its insert.
        libro.actividades.push_back({UltimoAzar(QStringLiteral("Actividades Directas")), agraria});
    }
    const int entradas = azar.entre(6, 40);
    // Each entry picks one of the activities with equal odds.
    for (int i = 0; i < entradas; ++i)
        EntradaAzar(azar, libro, codigo, libro.actividades[azar.entre(0, actividades - 1)].contador);
    // A module activity that shares a counter with a direct one.
    if (azar.tanto(30)) {
        // This extra entry is on top of the six to forty, and its TipoActividad is switched from
        // the "D" EntradaAzar writes to 'E' after it is inserted.
        const qint64 otra = EntradaAzar(azar, libro, codigo, libro.actividades[0].contador);
        DbDatos.execute(QStringLiteral("UPDATE Movimientos SET TipoActividad = 'E' WHERE Contador = ?"),
                        {otra});
    }
    return libro;
}

} // namespace

// A book is written as one transaction: a commit syncs the file several times, and a commit of
// each statement made the books' tests wait on the disk for most of their time.
LibroAzar CrearLibroAzar(Azar& azar, const QString& codigo) {
    return EnTransaccion(Espacio(), [&] { return LlenarLibroAzar(azar, codigo); });
}

qint64 EntradaAzar(Azar& azar, LibroAzar& libro, const QString& codigo, qint64 contador) {
    const bool ingreso = azar.tanto(55);
    // 2016 has 366 days, so 0 to 365 reaches 1 January through 31 December.
    QDate fecha = QDate(2016, 1, 1).addDays(azar.entre(0, 365));
    QVariant dia = fecha;
    if (azar.tanto(4)) {
        libro.fueraDelAnyo = true;
        // Half of these are moved a year back or forward, the other half get no date; fecha itself
        // stays in 2016 and is still used for the collection date.
        dia = azar.tanto(50) ? QVariant(fecha.addYears(azar.tanto(50) ? -1 : 1)) : QVariant();
    }
    int concepto = azar.entre(1, 13);
    if (azar.tanto(5)) {
        libro.conceptosSinColumna = true;
        concepto = azar.de({0, 14, 15, 16});
    }
    // One sign for every line: about one entry in ten is wholly negative.
    const int64_t signo = azar.tanto(10) ? -1 : 1;
    const bool recargo = ingreso && azar.tanto(15);
    QStringList columnas{"Codigo", "TipoActividad", "NumeroActividad", "TipoIG", "RegimenIva",
                         "Fecha", "FechaFactura", "NumConcepto", "ClaseMov", "ImporteFactura",
                         "Retencion", "NumeroFactura", "ClaveCriterioCaja",
                         "FechaCobroCriterioCaja", "ImporteCriterioCaja"};
    QVariantList valores{codigo, QStringLiteral("D"), contador,
                         ingreso ? QStringLiteral("I") : QStringLiteral("G"),
                         QString::fromLatin1(azar.de(kRegimenesIvaAzar)), dia, dia, concepto,
                         QString::fromLatin1(azar.de(kClasesAzar))};
    Importe total;
    Importe base1;
    const int lineas = azar.entre(1, 3);
    QVariantList lineasValores;
    // All three line slots always get their seven columns, so the column list and the values stay
    // the same length; slots past lineas are zero with a "Sí" VAT mark.
    for (int l = 0; l < 3; ++l) {
        const QString n = QString::number(l + 1);
        columnas << "BaseImponible" + n << "PorcentajeIva" + n << "CuotaIva" + n
                 << "IvaDeducible" + n << "PorcentajeEquiva" + n << "CuotaEquivalencia" + n
                 << "IRPF" + n;
        if (l >= lineas) {
            lineasValores << QVariant::fromValue(Importe()) << QVariant::fromValue(Importe())
                          << QVariant::fromValue(Importe()) << QStringLiteral("Sí")
                          << QVariant::fromValue(Importe()) << QVariant::fromValue(Importe())
                          << QString::fromUtf8(azar.de(kMarcasIrpfAzar));
            continue;
        }
        const auto& tipo = azar.de(kTiposAzar);
        // The surcharge on tobacco, 1,75 %, goes with the general rate (art. 161 LIVA).
        const int64_t tantoRecargo =
            recargo && tipo.iva == 2100 && azar.tanto(kTantoTabaco) ? 175 : tipo.recargo;
        // From 0,01 to 8.000,00, with the entry's sign.
        Importe base = Centimos(signo * azar.entre(1, 800000));
        // The quotas are taken before the base may be cleared, so a line without base keeps the
        // quota of the base it had.
        const Importe cuota = Cuota(base, tipo.iva);
        const Importe equivalencia = recargo ? Cuota(base, tantoRecargo) : Importe();
        // A line with a quota and no base: the quota of a base booked on another line or entry.
        if (tipo.iva != 0 && azar.tanto(kTantoSinBase)) base = Importe();
        if (l == 0) base1 = base;
        // Example: base 100,00 at 21 % with surcharge 520 adds 100,00 + 21,00 + 5,20 = 126,20.
        total += base + cuota + equivalencia;
        // A line left unmarked for VAT, as a concept without marks leaves it, or marked as a
        // transfer may carry it.
        const char* marca = azar.tanto(kTantoSinMarca)      ? ""
                            : azar.tanto(kTantoMarcaDeOtro) ? azar.de({"sí", "SÍ", "sI", "no"})
                                                            : azar.de(kMarcasIvaAzar);
        lineasValores << QVariant::fromValue(base)
                      << QVariant::fromValue(Importe::desdeCentimos(tipo.iva))
                      << QVariant::fromValue(cuota) << QString::fromUtf8(marca)
                      << QVariant::fromValue(recargo ? Importe::desdeCentimos(tantoRecargo)
                                                     : Importe())
                      << QVariant::fromValue(equivalencia)
                      << QString::fromUtf8(azar.de(kMarcasIrpfAzar));
    }
    const Importe retencion = azar.tanto(25) ? Cuota(base1, azar.de({700, 1500, 1900})) : Importe();
    const bool caja = azar.tanto(10);
    // Drawn whether or not the entry uses the cash criterion.
    const QDate cobro = fecha.addDays(azar.entre(0, 120));
    // These values follow the last six header columns in order; the invoice number is contador ×
    // 1000 plus 0 to 999, so counter 7 gives 7000 to 7999; ImporteCriterioCaja is the total before
    // withholding.
    valores << QVariant::fromValue(total - retencion) << QVariant::fromValue(retencion)
            << QString::number(contador * 1000 + azar.entre(0, 999))
            << (caja ? QStringLiteral("Z") : QString())
            << (caja && azar.tanto(80) ? QVariant(cobro) : QVariant())
            << QVariant::fromValue(caja ? total : Importe());
    // Line values go after the header values, matching the column list, where the line columns
    // follow the fifteen header names.
    valores += lineasValores;
    // One placeholder per column: 15 header columns plus 21 line columns.
    DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (%1) VALUES (%2)")
                        .arg(columnas.join(u','), QStringList(columnas.size(), "?").join(u',')),
                    valores);
    return UltimoAzar(QStringLiteral("Movimientos"));
}

namespace {

void LlenarTercerosAzar(Azar& azar, const QString& codigo) {
    // Removes the taxpayer's parties so the NIFs below start at 1 on every run.
    DbDatos.execute(QStringLiteral("DELETE FROM ClientesProveedores WHERE Codigo = ?"), {codigo});
    struct Tercero {
        QString nif;
        qint64 contador;
    };
    std::vector<Tercero> terceros;
    const int cuantos = azar.entre(2, 6);
    for (int t = 0; t < cuantos; ++t) {
        // Zero-padded to eight digits: the first party is B00000001.
        const QString nif = QStringLiteral("B%1").arg(t + 1, 8, 10, QLatin1Char('0'));
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre) "
                                       "VALUES (?, ?, ?)"),
                        {codigo, nif, QStringLiteral("Tercero %1").arg(t + 1)});
        terceros.push_back({nif, UltimoAzar(QStringLiteral("ClientesProveedores"))});
    }
    std::vector<qint64> asientos;
    // Counters are gathered in ascending order before any UPDATE, so the draws follow a fixed
    // order and no row is written while the query walks them.
    DbDatos.recorrerFilas(QStringLiteral("SELECT Contador FROM Movimientos WHERE Codigo = ? "
                                         "ORDER BY Contador"),
                          {codigo}, [&](const QVector<QVariant>& f) {
                              asientos.push_back(f[0].toLongLong());
                              return true;
                          });
    for (qint64 asiento : asientos) {
        const Tercero& t = terceros[size_t(azar.entre(0, cuantos - 1))];
        // About one entry in five keeps only the NIF, with counter 0, and about nine in ten are
        // marked "Sí" for C3471.
        DbDatos.execute(QStringLiteral("UPDATE Movimientos SET NifClienteProveedor = ?, "
                                       "ContadorClienteProveedor = ?, C3471 = ? WHERE Contador = ?"),
                        {t.nif, azar.tanto(20) ? 0 : t.contador,
                         azar.tanto(90) ? QStringLiteral("Sí") : QStringLiteral("No"), asiento});
    }
}

} // namespace

void TercerosAzar(Azar& azar, const QString& codigo) {
    EnTransaccion(Espacio(), [&] { LlenarTercerosAzar(azar, codigo); });
}

} // namespace libros_aleatorios
