#pragma once

// The data file of the book benchmarks: the schema the build installs, with text fields taking
// empty values as in the installed template.

#include "core/bases_datos.h"
#include "core/rutinas_tablas.h"
#include "platform/db/sql/traductor_sql.h"
#include "platform/text/importe.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>

inline void CrearLibroBench(const QString& ruta) {
    const QString esquema = QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                            QStringLiteral("/../data/schema/RUK16.sql");
    QFile fichero(esquema);
    if (!fichero.open(QIODevice::ReadOnly))
        throw std::runtime_error("no se encuentra el esquema");
    DbDatos = Espacio().createDatabase(ruta);
    for (const QString& s : SqlJet::DividirSentencias(QString::fromUtf8(fichero.readAll())))
        DbDatos.execute(s);
    for (const char* tabla : {"Movimientos", "ClientesProveedores"})
        PermitirLongitudCero(DbDatos, QString::fromLatin1(tabla));
}

// Adds cuantas entries to the open data file, each row's columns set by fila, stored in batches:
// one transaction over the whole book grows the file far beyond it. Runs inside the caller's
// transaction, if one is open, and leaves it open.
inline void LlenarLibroBench(int cuantas, const std::function<void(Recordset& rs, int i)>& fila) {
    Recordset rs = DbDatos.openRecordset(QStringLiteral("Movimientos"));
    for (int i = 0; i < cuantas; ++i) {
        rs.addNew();
        fila(rs, i);
        rs.update();
        if (i % 10000 == 9999) {
            Espacio().commitTrans();
            Espacio().beginTrans();
        }
    }
    rs.close();
}

// The size of a book: RUK_BENCH_ENTRADAS gives another, for a quick look.
inline int EntradasBench(int defecto) {
    return qEnvironmentVariableIsSet("RUK_BENCH_ENTRADAS")
               ? qEnvironmentVariableIntValue("RUK_BENCH_ENTRADAS")
               : defecto;
}

// A rate in hundredths of a percent applied to cents, rounded half away from zero.
inline Importe CuotaBench(int64_t centimos, int64_t centesimas) {
    const int64_t producto = centimos * centesimas;
    const int64_t redondeo = producto >= 0 ? 5000 : -5000;
    return Importe::desdeCentimos((producto + redondeo) / 10000);
}

// A VAT rate and its equivalence surcharge, in hundredths of a percent.
struct TipoIvaBench {
    int64_t iva, recargo;
};

// The rates of a line, drawn one in ten: 21 % seven times, 10 % twice, 4 % once.
inline constexpr std::array<TipoIvaBench, 10> kTiposIvaBench = {
    TipoIvaBench{2100, 520}, {2100, 520}, {2100, 520}, {2100, 520}, {2100, 520},
    {2100, 520},             {2100, 520}, {1000, 140}, {1000, 140}, {400, 50}};

// A VAT book of one taxpayer's direct activity 1, spread over 2016: 55 % sales, the rest
// purchases, at the rates of tipos, some with the equivalence surcharge, some with two VAT lines,
// some credit notes, some under the cash criterion collected up to three months later. The
// classes of entry (capital goods, intra-community, exports ...) are drawn from a string of class
// letters per side, each class taking paso of every hundred entries of its side; the rest are
// ordinary ("+"). The same seed gives the same book.
struct LibroIvaBench {
    QString codigo;
    int entradas = 0;
    QString otroRegimen; // the VAT regime of some entries; the rest are general ("G")
    const char* clasesIngreso = "";
    int pasoIngreso = 1;
    const char* clasesGasto = "";
    int pasoGasto = 1;
    bool irpf = false; // every VAT line also counts for income tax
    int otroRegimenSobreCien = 2;
    bool otroRegimenSoloGastos = false;
    bool conClases = true;     // without, every entry is ordinary and no class is drawn
    int recargoSobreCien = 8; // of the sales; 0, none and nothing drawn
    std::array<TipoIvaBench, 10> tipos = kTiposIvaBench;
};

// Adds the book to the open data file, inside the caller's transaction.
inline void LlenarLibroIvaBench(const LibroIvaBench& libro) {
    std::mt19937 azar(2016);
    const auto tanto = [&azar](int sobreCien) {
        return static_cast<int>(azar() % 100) < sobreCien;
    };
    const auto claseDe = [](const char* clases, int paso, int c) {
        const QByteArray letras(clases);
        return QString(QLatin1Char(c < letras.size() * paso ? letras[c / paso] : '+'));
    };
    const QDate enero(2016, 1, 1);
    LlenarLibroBench(libro.entradas, [&](Recordset& rs, int) {
        const bool ingreso = tanto(55);
        const QDate fecha = enero.addDays(static_cast<int>(azar() % 366));
        rs.setValue(QStringLiteral("Codigo"), libro.codigo);
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        rs.setValue(QStringLiteral("NumeroActividad"), 1);
        rs.setValue(QStringLiteral("TipoIG"), ingreso ? QStringLiteral("I") : QStringLiteral("G"));
        const bool otro = (!libro.otroRegimenSoloGastos || !ingreso) &&
                          tanto(libro.otroRegimenSobreCien);
        rs.setValue(QStringLiteral("RegimenIva"), otro ? libro.otroRegimen : QStringLiteral("G"));
        rs.setValue(QStringLiteral("Fecha"), fecha);
        rs.setValue(QStringLiteral("FechaFactura"), fecha);
        const int c = libro.conClases ? static_cast<int>(azar() % 100) : 100;
        rs.setValue(QStringLiteral("ClaseMov"),
                    !libro.conClases ? QStringLiteral("+")
                    : ingreso        ? claseDe(libro.clasesIngreso, libro.pasoIngreso, c)
                                     : claseDe(libro.clasesGasto, libro.pasoGasto, c));
        // A few credit notes, and some invoices with a second line at another rate.
        const int64_t signo = tanto(2) ? -1 : 1;
        const int lineas = tanto(10) ? 2 : 1;
        const bool recargo = ingreso && libro.recargoSobreCien > 0 && tanto(libro.recargoSobreCien);
        Importe total;
        for (int n = 1; n <= lineas; ++n) {
            const TipoIvaBench& tipo = libro.tipos[azar() % 10];
            const int64_t centimos = signo * (500 + static_cast<int64_t>(azar() % 400000));
            const Importe base = Importe::desdeCentimos(centimos);
            const Importe cuota = CuotaBench(centimos, tipo.iva);
            const QString k = QString::number(n);
            rs.setValue(QStringLiteral("BaseImponible") + k, QVariant::fromValue(base));
            rs.setValue(QStringLiteral("PorcentajeIva") + k,
                        QVariant::fromValue(Importe::desdeCentimos(tipo.iva)));
            rs.setValue(QStringLiteral("CuotaIva") + k, QVariant::fromValue(cuota));
            total += base + cuota;
            if (recargo) {
                const Importe cuotaRecargo = CuotaBench(centimos, tipo.recargo);
                rs.setValue(QStringLiteral("PorcentajeEquiva") + k,
                            QVariant::fromValue(Importe::desdeCentimos(tipo.recargo)));
                rs.setValue(QStringLiteral("CuotaEquivalencia") + k,
                            QVariant::fromValue(cuotaRecargo));
                total += cuotaRecargo;
            }
            rs.setValue(QStringLiteral("IvaDeducible") + k,
                        tanto(3) ? QStringLiteral("No") : QStringLiteral("Sí"));
            if (libro.irpf) rs.setValue(QStringLiteral("IRPF") + k, QStringLiteral("Sí"));
        }
        rs.setValue(QStringLiteral("ImporteFactura"), QVariant::fromValue(total));
        // Under the cash criterion: counted in the month it is collected or paid.
        if (tanto(5)) {
            rs.setValue(QStringLiteral("ClaveCriterioCaja"), QStringLiteral("Z"));
            const QDate cobro = fecha.addDays(static_cast<int>(azar() % 90));
            if (cobro.year() == 2016) rs.setValue(QStringLiteral("FechaCobroCriterioCaja"), cobro);
        }
    });
}

// One box of a stored return, as the form window saves it: clave is the taxpayer's key with its
// prefix ("EA1"), modelo the model with its kind ("303E"), tipo the period.
inline void GrabarCasillaBench(const QString& clave, const QString& modelo, const QString& tipo,
                               int hoja, int casilla, double valor) {
    DbDatos.execute(QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, "
                                   "IndexCampo, TipoCampo, ValorNume) VALUES (?, ?, ?, ?, ?, "
                                   "'N', ?)"),
                    {clave, modelo, tipo, hoja, casilla, valor});
}
