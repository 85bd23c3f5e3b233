#include "forms/import/importar_390.h"

#include "core/globales.h"
#include "core/tratar_error.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/valores_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "entries/iva_asiento.h"
#include "forms/import/importar_303.h"
#include "forms/import/importar_303_simplificado.h"
#include "forms/import/importar_modelo.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/recordset.h"
#include "platform/report/fila.h"
#include "platform/text/cantidad_exacta.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"

#include <QDate>
#include <array>
#include <vector>

namespace {

// The rates in ten-thousandths of a percent unit, as the money type keeps them.
constexpr Importe Tanto(int64_t diezmilesimas) {
    return Importe::desdeDiezmilesimas(diezmilesimas);
}
constexpr Importe k4 = Tanto(40000), k7 = Tanto(70000), k8 = Tanto(80000), k10 = Tanto(100000),
                  k16 = Tanto(160000), k18 = Tanto(180000), k21 = Tanto(210000);

// The working sums, by the box number of their page.
struct Sumas390 {
    std::array<Importe, 106> hoja2{}; // 1 to 95, and the cash criterion's 100 to 105
    std::array<Importe, 91> hoja3{};
    std::array<Importe, 85> hoja4{};
    std::array<std::array<double, 88>, 2> simplificado{}; // pages 5 and 6
    std::array<Importe, 39> hoja7{};
    // What the modifications [29] hold that is no supply of the taxpayer's own in the general
    // regime: a sale's under the cash criterion, which [653] counts, and an acquisition's credit
    // note at an earlier rate.
    Importe modificacionesFueraDelVolumen;
};

QString Texto(const Recordset& rs, const QString& campo) {
    return TextoDeValor(rs.value(campo));
}

Importe Dinero(const Recordset& rs, const QString& campo) {
    return Informes::ImporteDeValor(rs.value(campo));
}

QString Numerado(const char* campo, int n) {
    return QString::fromLatin1(campo) + QString::number(n);
}

// The epigraphs the form writes in their short form.
QString EpigrafeCorto(const QString& epigrafe, bool local) {
    if (epigrafe == u"722 1") return QStringLiteral("722");
    if (epigrafe == u"69191") return QStringLiteral("6919");
    if (epigrafe == u"453 1") return QStringLiteral("453");
    if (local && epigrafe == u"861.2") return QStringLiteral("8612");
    return epigrafe;
}

QString NombreActividad(const Recordset& rs) {
    return QStringLiteral("«%1» (epígrafe %2)")
        .arg(Texto(rs, QStringLiteral("Descripcion")).trimmed(),
             Texto(rs, QStringLiteral("Epigrafe")).trimmed());
}

template <class Leer>
void Recorrer(BaseDatos& db, const QString& sql, const QVariantList& parametros,
              PasoImportacion& paso, Leer&& leer) {
    Recordset rs =
        paso([&] { return db.openRecordset(sql, parametros, TipoRecordset::Snapshot); });
    while (!rs.eof()) {
        leer(rs);
        paso([&] { rs.moveNext(); });
    }
    rs.close();
}

// A simplified-regime business activity: a block of 23 boxes after box b of page 5 (blocks at 1
// and 24) or of page 6. A block is taken when its accrued quota (b + 16) is not zero.
bool BloqueEmpresarial(Sumas390& s, Resultado390& r, const Recordset& rs) {
    int col = -1, b = 0;
    for (int c = 0; c < 2 && col < 0; ++c)
        for (int inicio : {1, 24})
            if (s.simplificado[c][inicio + 16] == 0) {
                col = c;
                b = inicio;
                break;
            }
    if (col < 0) return false;
    auto& p = s.simplificado[col];
    r.textos[{5 + col, b + 1}] = EpigrafeCorto(Texto(rs, QStringLiteral("Epigrafe")), false);
    for (int k = 1; k <= 7; ++k) {
        const Importe unidades = Dinero(rs, Numerado("UnidadRegularizada", k));
        const Importe importe =
            (CantidadExacta(Dinero(rs, Numerado("Precio", k))) * CantidadExacta(unidades))
                .alCentimo();
        p[b + 2 * k] = unidades.aDouble();
        p[b + 2 * k + 1] = importe.aDouble();
        if (k == 7 && importe.esCero()) {
            // The seventh module without a price is the sale of lottery.
            p[b + 14] = (Dinero(rs, QStringLiteral("Loterias1P")) +
                         Dinero(rs, QStringLiteral("Loterias2P")))
                            .aDouble();
            p[b + 15] = Dinero(rs, QStringLiteral("CuotaDevengadaLoterias")).aDouble();
        }
    }
    p[b + 16] = (Dinero(rs, QStringLiteral("CuotaDevengada")) +
                 Dinero(rs, QStringLiteral("CuotaDevengadaLoterias")))
                    .aDouble();
    p[b + 17] = (Dinero(rs, QStringLiteral("CuotaSoportada")) +
                 Dinero(rs, QStringLiteral("Por1Devengada")))
                    .aDouble();
    const char* const resto[] = {"IndiceTemporada",  "Resultado",   "PorcentajeMinimo",
                                 "CuotaOtrosPaises", "CuotaMinima", "CuotaDerivada"};
    for (int k = 0; k < 6; ++k)
        p[b + 18 + k] = Dinero(rs, QString::fromLatin1(resto[k])).aDouble();
    return true;
}

// A simplified-regime agricultural activity: a block of 6 boxes of page 5 after box 47, 53, 59,
// 65 or 71, taken when its first box (the activity's code) is not zero.
bool BloqueAgrario(Sumas390& s, const Recordset& rs) {
    auto& p = s.simplificado[0];
    int b = 0;
    for (int inicio : {47, 53, 59, 65, 71})
        if (p[inicio + 1] == 0) {
            b = inicio;
            break;
        }
    if (b == 0) return false;
    p[b + 1] = Texto(rs, QStringLiteral("Epigrafe")).right(2).toInt();
    Importe ingresos;
    for (int t = 1; t <= 4; ++t)
        ingresos += Dinero(rs, Numerado("IngresosTrimestre", t));
    const Importe devengada = Dinero(rs, QStringLiteral("CuotaDevengada"));
    p[b + 2] = ingresos.aDouble();
    if (ingresos > Importe())
        p[b + 3] =
            RedondearDecimal((CantidadExacta(devengada) / CantidadExacta(ingresos)).aDouble(), 5);
    p[b + 4] = devengada.aDouble();
    p[b + 5] = (Dinero(rs, QStringLiteral("CuotaSoportada")) +
                Dinero(rs, QStringLiteral("Por1Devengada")))
                   .aDouble();
    p[b + 6] = Dinero(rs, QStringLiteral("CuotaDerivada")).aDouble();
    return true;
}

// Step one: the activities (the cards that hold one), listed on page 1 (seven at most, boxes 19
// to 39, the main one first), and the simplified-regime blocks.
void Actividades(BaseDatos& db, const Declarante390& d, Sumas390& s, Resultado390& r,
                 PasoImportacion& paso) {
    int siguiente = 18;
    bool obligado = false;
    Recorrer(
        db,
        QStringLiteral("SELECT * FROM Iva WHERE Codigo = ? AND ") +
            CondicionActividadConEpigrafe() +
            QStringLiteral(" ORDER BY ActividadPrincipal DESC, Contador"),
        {d.codigo}, paso, [&](const Recordset& rs) {
            const QString tipo = Texto(rs, QStringLiteral("TipoActividad"));
            const QString regimen = Texto(rs, QStringLiteral("Regimen"));
            const QString epigrafe = Texto(rs, QStringLiteral("Epigrafe"));
            // Whether one must file: any activity, listed or not, outside the simplified regime
            // and the leasing of premises.
            if (regimen != u"S" && regimen != u"L") obligado = true;
            if (siguiente < 37) {
                const int s1 = siguiente;
                r.textos[{1, s1 + 1}] = Texto(rs, QStringLiteral("Descripcion"));
                int clave = tipo == u"P" ? 2 : tipo == u"A" ? 4 : 1;
                if (regimen == u"L")
                    clave = clave == 1 && (epigrafe == u"861.2" || epigrafe == u"8612" ||
                                           epigrafe == u"862")
                                ? 3
                                : 6;
                r.numeros[{1, s1 + 2}] = clave;
                const bool sinEpigrafe =
                    (tipo == u"A" && (regimen == u"A" || regimen == u"S")) || regimen == u"L";
                r.textos[{1, s1 + 3}] = sinEpigrafe ? QString() : EpigrafeCorto(epigrafe, true);
                siguiente = s1 + 3;
            } else {
                r.avisos << QStringLiteral("La actividad %1 no figura en la relación de "
                                           "actividades: el impreso admite siete.")
                                .arg(NombreActividad(rs));
            }
            if (regimen != u"S") return;
            if (tipo == u"E" && !BloqueEmpresarial(s, r, rs))
                r.avisos << QStringLiteral("La actividad %1 no se ha importado en el régimen "
                                           "simplificado: el impreso admite cuatro actividades "
                                           "empresariales en este régimen.")
                                .arg(NombreActividad(rs));
            if (tipo == u"A" && !BloqueAgrario(s, rs))
                r.avisos << QStringLiteral("La actividad %1 no se ha importado en el régimen "
                                           "simplificado: el impreso admite cinco actividades "
                                           "agrícolas en este régimen.")
                                .arg(NombreActividad(rs));
        });
    r.exonerado = !obligado;
}

// The questions of section 1: not in insolvency proceedings; under the cash criterion when the
// year has income entries under it, its recipient when it has expense entries under it. The
// year's entries already summed say so; a side that could not be summed is asked on its own.
void PreguntasCriterioCaja(BaseDatos& db, const Declarante390& d, std::optional<bool> conIngresos,
                           std::optional<bool> conGastos, Resultado390& r, PasoImportacion& paso) {
    bool ingresos = conIngresos.value_or(false), gastos = conGastos.value_or(false);
    const QString antes = paso.contexto;
    paso.contexto = QStringLiteral("Movimientos");
    if (!conIngresos || !conGastos) paso([&] {
        ingresos = conIngresos.value_or(false);
        gastos = conGastos.value_or(false);
        db.recorrerFilas(QStringLiteral("SELECT TipoIG FROM Movimientos WHERE Codigo = ? AND "
                                        "Contador > 0 AND RegimenIva = 'G' AND Trim('' & "
                                        "ClaveCriterioCaja) = 'Z' GROUP BY TipoIG"),
                         {d.codigo}, [&](const QVector<QVariant>& f) {
                             const QString tipo = f[0].toString();
                             if (tipo == u"I") ingresos = conIngresos.value_or(true);
                             if (tipo == u"G") gastos = conGastos.value_or(true);
                             return true;
                         });
    });
    paso.contexto = antes;
    const QString x = QStringLiteral("X");
    r.textos[{1, 53}] = x;
    r.textos[kCriterioCajaSi390] = ingresos ? x : QString();
    r.textos[{1, 55}] = ingresos ? QString() : x;
    r.textos[kDestinatarioCajaSi390] = gastos ? x : QString();
    r.textos[{1, 57}] = gastos ? QString() : x;
}

// Step three: the natural-person representative (boxes 40 to 51) and up to three
// representatives of a company (blocks at 59, 66 and 73; a fourth and later take the third).
void Representantes(BaseDatos& db, const Declarante390& d, Resultado390& r,
                    PasoImportacion& paso) {
    int bloques = 0;
    Recorrer(db,
             QStringLiteral("SELECT * FROM Representantes WHERE Codigo = ? AND Trim('' & Clase) "
                            "<> '' ORDER BY Contador"),
             {d.codigo}, paso, [&](const Recordset& rs) {
                 const auto t = [&rs](const char* campo) {
                     return Texto(rs, QString::fromLatin1(campo));
                 };
                 const QString nombre =
                     NombreYApellidos(t("Nombre"), t("Apellido1"), t("Apellido2"));
                 const QString clase = t("Clase");
                 if (clase.startsWith(u'2')) {
                     r.textos[{1, 40}] = t("Nif");
                     r.textos[{1, 41}] = nombre;
                     r.textos[{1, 42}] = t("Siglas");
                     r.textos[{1, 43}] = t("Domicilio").left(17);
                     r.textos[{1, 44}] = t("Numero");
                     r.textos[{1, 45}] = t("Escalera");
                     r.textos[{1, 46}] = t("Piso");
                     r.textos[{1, 47}] = t("Puerta");
                     r.textos[{1, 48}] = t("Telefono");
                     r.textos[{1, 49}] = t("Poblacion").left(20);
                     r.textos[{1, 50}] = t("Provincia").left(20);
                     r.textos[{1, 51}] = t("CodigoPostal");
                 } else if (clase.startsWith(u'3')) {
                     const int s = bloques == 0 ? 59 : bloques == 1 ? 66 : 73;
                     ++bloques;
                     r.textos[{1, s}] = nombre.left(18);
                     r.textos[{1, s + 2}] = t("Nif");
                     const QVariant v = rs.value(QStringLiteral("FechaPoder"));
                     QDate poder = v.toDate();
                     if (!poder.isValid())
                         poder = QDate::fromString(v.toString().left(10), Qt::ISODate);
                     if (poder.isValid()) {
                         r.numeros[{1, s + 3}] = poder.day();
                         r.numeros[{1, s + 4}] = poder.month();
                         r.numeros[{1, s + 5}] = poder.year();
                     }
                     r.textos[{1, s + 6}] = t("Notaria").left(12);
                 }
             });
}

// Step four: the stored 303 returns of the year, box by box into the summary's sums. Page 1
// boxes 10 to 18 (the surcharge lines) are kept by period for step five.
using Recargos303 = std::array<std::array<Importe, 19>, 13>;

// A period as a stored 303 names it: the month of two digits ("04"), or the quarter ("2").
QString Periodo303(int periodo, bool meses) {
    return meses ? QStringLiteral("%1").arg(periodo, 2, 10, QLatin1Char('0'))
                 : QString::number(periodo);
}

// The periods of the year that have no stored return, and whether the year has none at all; what
// the stored returns tell of their periods: whether they are months, each negative modification
// [14]/[15] by period, and the periods whose return charges any VAT (the page-2 boxes).
struct SinDeclaracion303 {
    QStringList periodos;
    bool ninguna = false;
    bool meses = false;
    struct Modificacion {
        QString periodo;
        Importe base, cuota;
    };
    std::vector<Modificacion> negativas;
    std::set<QString> conDevengado;
};

SinDeclaracion303 Liquidaciones303(BaseDatos& db, const Declarante390& d, Sumas390& s,
                                   Recargos303& recargos, PasoImportacion& paso) {
    struct Fila {
        QString tipo;
        int hoja, casilla;
        Importe valor;
    };
    std::vector<Fila> filas;
    paso([&] {
        filas.clear();
        db.recorrerFilas(QStringLiteral("SELECT Tipo, Hoja, IndexCampo, ValorNume FROM "
                                        "Liquidaciones WHERE Codigo = ? AND Modelo = '303E' AND "
                                        "Hoja <> 2 ORDER BY Tipo"),
                         {d.clave}, [&](const QVector<QVariant>& f) {
                             filas.push_back({f[0].toString().trimmed(), f[1].toInt(),
                                              f[2].toInt(), Informes::ImporteDeValor(f[3])});
                             return true;
                         });
    });
    // Months are stored when the taxpayer files by month: its last period is December and month
    // "04" is April, not a quarter.
    bool meses = filas.empty() && d.mensual;
    for (const Fila& f : filas)
        if (f.tipo.size() == 2) meses = true;
    const QString ultimo = meses ? QStringLiteral("12") : QStringLiteral("4");

    // 303 box (page, number) to 390 box. The 303's intra-community acquisitions [10]/[11] (the
    // counterparts of classes "B" and "C") go to those of goods at 21 % [25]/[26], as their
    // deductible side [36]/[37] goes to [629]/[630]; its reverse-charge operations [12]/[13] to
    // [27]/[28], where the entries of their class go.
    struct Destino {
        int hoja303, casilla303, hoja, casilla;
    };
    static constexpr Destino kDestinos[] = {
        {1, 1, 2, 5},   {1, 3, 2, 6},   {1, 4, 2, 3},   {1, 6, 2, 4},   {1, 7, 2, 1},
        {1, 9, 2, 2},   {1, 19, 2, 19}, {1, 20, 2, 20}, {1, 22, 3, 35}, {1, 23, 3, 49},
        {1, 24, 3, 57}, {1, 25, 4, 36}, {1, 26, 4, 75}, {1, 29, 2, 21}, {1, 30, 2, 22},
        {1, 33, 2, 23}, {1, 34, 2, 24}, {1, 38, 4, 77}, {1, 39, 4, 55}, {1, 40, 4, 84},
        {1, 41, 4, 56}, {1, 42, 4, 57}, {1, 43, 3, 34}, {1, 52, 4, 71}, {1, 57, 3, 48},
        {1, 58, 3, 56}, {1, 59, 4, 35}, {1, 60, 4, 74}, {1, 61, 4, 76}, {4, 2, 7, 22},
        {4, 3, 7, 23},  {4, 4, 7, 29}};
    std::set<QString> almacenados;
    std::map<QString, SinDeclaracion303::Modificacion> modificaciones;
    std::set<QString> conDevengado;
    for (const Fila& f : filas) {
        almacenados.insert(f.tipo);
        if (f.hoja == 1 && !f.valor.esCero()) {
            // [14]/[15]: a credit note, a sale's or an acquisition's, which the box cannot tell.
            if (f.casilla == 33) modificaciones[f.tipo].base += f.valor;
            if (f.casilla == 34) modificaciones[f.tipo].cuota += f.valor;
            // The output VAT: bases and quotas of page 1 up to [15], not the rates.
            static const std::set<int> kDevengado{1,  3,  4,  6,  7,  9,  10, 12, 13,
                                                  15, 16, 18, 19, 20, 29, 30, 33, 34};
            if (kDevengado.contains(f.casilla)) conDevengado.insert(f.tipo);
        }
        if (f.hoja == 1 && f.casilla >= 10 && f.casilla <= 18) {
            const int periodo = f.tipo.toInt();
            if (periodo >= 1 && periodo <= 12) recargos[periodo][f.casilla] += f.valor;
            continue;
        }
        for (const Destino& k : kDestinos) {
            if (k.hoja303 != f.hoja || k.casilla303 != f.casilla) continue;
            if (k.hoja == 2) s.hoja2[k.casilla] += f.valor;
            if (k.hoja == 3) s.hoja3[k.casilla] += f.valor;
            if (k.hoja == 4) s.hoja4[k.casilla] += f.valor;
            if (k.hoja == 7) s.hoja7[k.casilla] += f.valor;
        }
        // The simplified regime's own VAT of page 3 of the 303.
        if (f.hoja == 3) {
            const std::pair<int, int> kSimplificado[] = {
                {82, 80}, {83, 82}, {84, 81}, {86, 84}, {87, 85}};
            for (const auto& [de, a] : kSimplificado)
                if (f.casilla == de) s.simplificado[0][a] += f.valor.aDouble();
        }
        if (f.hoja == 4 && f.casilla == 12 && (f.tipo == u"1" || f.tipo == u"01"))
            s.hoja7[3] += f.valor; // [85], carried from last year into the first period
        if (f.hoja == 4 && f.casilla == 34) {
            if (f.valor > Importe()) s.hoja7[14] += f.valor; // [95]
            if (f.valor < Importe() && f.tipo == ultimo)
                s.hoja7[d.compensar ? 16 : 17] = -f.valor; // [97] or [98]
        }
    }

    SinDeclaracion303 sin;
    sin.ninguna = filas.empty();
    sin.meses = meses;
    sin.conDevengado = conDevengado;
    for (auto& [periodo, m] : modificaciones)
        if (m.base < Importe() || m.cuota < Importe()) {
            m.periodo = periodo;
            sin.negativas.push_back(m);
        }
    for (int p = 1; p <= (meses ? 12 : 4); ++p) {
        const QString periodo = Periodo303(p, meses);
        if (!almacenados.contains(periodo)) sin.periodos << periodo;
    }
    return sin;
}

// Step five: the surcharge lines of the stored returns, placed by their rate. The tobacco 1,75 %
// takes whichever of the 303's three rows its period left free; the 390 has its own row for it,
// [41]/[42].
void Recargos(Sumas390& s, const Recargos303& recargos) {
    const auto sumar = [&](Importe base, Importe tipo, Importe cuota, int b) {
        if (tipo == Tanto(17500)) b = 35;
        s.hoja2[b] += base;
        s.hoja2[b + 1] += cuota;
    };
    for (int p = 1; p <= 12; ++p) {
        const auto& l = recargos[p];
        if (l[11] > Importe()) sumar(l[10], l[11], l[12], l[11] > Tanto(45000) ? 44 : 33);
        if (l[14] > Importe()) sumar(l[13], l[14], l[15], l[14] > Tanto(12000) ? 42 : 31);
        if (l[17] > Importe()) sumar(l[16], l[17], l[18], 29);
    }
}

// One VAT line of the entries, added up over alike lines: the class, whether the entry is under
// the cash criterion (0 no, 1 collected, 2 not yet collected), whether the line carries VAT, its
// rates and sign, and its sums.
struct GrupoLinea390 {
    QString clase;
    int caja = 0;
    bool marcada = false, negativa = false;
    Importe porcentaje, equivalencia;
    Importe base, cuota, recargo;
    long entradas = 0;
};

// The lines of the year's general-regime entries of one side, in one pass over the book; of the
// income, also the farmer's intra-community acquisitions and reverse charges, which he owes as
// the general regime's (Ley 37/1992 art. 129.Uno). An entry dated in another year is none of the
// year's.
std::vector<GrupoLinea390> LineasDelAnyo(BaseDatos& db, const QString& codigo, const char* lado,
                                         long& entradas) {
    // Under the cash criterion a line is collected (1) when its collection falls in the year; one
    // collected the next year waits (2), as one not yet collected.
    const QString caja = QStringLiteral("IIf(%2, IIf(Year(FechaCobroCriterioCaja) = %1, 1, 2), 0)")
                             .arg(kAnyoFiscal)
                             .arg(CondicionCriterioCajaSql());
    QStringList claves{QStringLiteral("ClaseMov"), caja};
    QStringList sumas{QStringLiteral("Count(*)")};
    for (int n = 1; n <= 3; ++n) {
        claves << QStringLiteral("IvaDeducible%1").arg(n)
               << QStringLiteral("BaseImponible%1 < 0").arg(n)
               << QStringLiteral("PorcentajeIva%1").arg(n)
               << QStringLiteral("PorcentajeEquiva%1").arg(n);
        sumas << QStringLiteral("Sum(BaseImponible%1)").arg(n)
              << QStringLiteral("Sum(CuotaIva%1)").arg(n)
              << QStringLiteral("Sum(CuotaEquivalencia%1)").arg(n);
    }
    // The counter condition walks the taxpayer's entries in file order.
    const QString sql = QStringLiteral("SELECT ") + claves.join(u", ") + QStringLiteral(", ") +
                        sumas.join(u", ") +
                        QStringLiteral(" FROM Movimientos WHERE Codigo = ? AND Contador > 0 AND "
                                       "(RegimenIva = 'G' OR (RegimenIva = 'A' AND TipoIG = "
                                       "'I' AND Trim('' & ClaseMov) IN ('B', 'C', 'I'))) AND "
                                       "TipoIG = ? AND (Fecha IS NULL OR Year(Fecha) = %1) "
                                       "GROUP BY ")
                            .arg(kAnyoFiscal) +
                        claves.join(u", ");
    std::vector<GrupoLinea390> grupos;
    entradas = 0;
    db.recorrerFilas(sql, {codigo, QString::fromLatin1(lado)}, [&](const QVector<QVariant>& f) {
        const int caja = f[1].toInt();
        const long n = f[14].toLongLong();
        if (caja != 2) entradas += n;
        for (int l = 0; l < 3; ++l) {
            const int k = 2 + 4 * l, v = 15 + 3 * l;
            GrupoLinea390 g;
            g.clase = f[0].toString();
            g.caja = caja;
            g.marcada = MarcaIvaSi(f[k].toString());
            // A line with a quota and no base is no credit note, as in the 303.
            g.negativa = !f[k + 1].isNull() && f[k + 1].toBool();
            g.porcentaje = Informes::ImporteDeValor(f[k + 2]);
            g.equivalencia = Informes::ImporteDeValor(f[k + 3]);
            g.base = Informes::ImporteDeValor(f[v]);
            g.cuota = Informes::ImporteDeValor(f[v + 1]);
            g.recargo = Informes::ImporteDeValor(f[v + 2]);
            g.entradas = n;
            grupos.push_back(g);
        }
        return true;
    });
    return grupos;
}

// What a line counts for, as its period's return counts it (DestinoLineaIva), so that the year
// adds up as its returns do. The lines read are the general regime's, and the agricultural
// regime's acquisitions and reverse charges, which the return charges as the general regime's; a
// group knows of its bases only whether they are negative.
DestinoIva Destino390(const GrupoLinea390& g, const char16_t* tipoIG) {
    return DestinoLineaIva({QStringLiteral("G"), QString::fromUtf16(tipoIG), g.clase,
                            g.marcada ? QStringLiteral("Sí") : QString(),
                            g.negativa ? -Importe::desdeCentimos(1) : Importe(), g.equivalencia,
                            g.porcentaje});
}

bool EnClases(const QString& clase, std::initializer_list<const char16_t*> clases) {
    for (const char16_t* c : clases)
        if (clase == c) return true;
    return false;
}

// The year's lines of one side, summed under the title the failure is reported with; nothing
// when the user gives the read up.
struct LineasLeidas {
    std::vector<GrupoLinea390> grupos;
    long entradas = 0; // those the summary counts: not the cash-criterion ones not yet collected
    bool conCriterioDeCaja = false;
};
std::optional<LineasLeidas> LeerLineas(BaseDatos& db, const QString& codigo, const char* lado,
                                       const QString& titulo) {
    LineasLeidas l;
    if (!ConReintento(titulo, QStringLiteral("ICargarValImportar()"), QString(),
                      [&] { l.grupos = LineasDelAnyo(db, codigo, lado, l.entradas); }))
        return std::nullopt;
    for (const GrupoLinea390& g : l.grupos)
        if (g.caja != 0 && g.entradas > 0) l.conCriterioDeCaja = true;
    return l;
}

// Step six: the output VAT and surcharge of the year's income entries. When there is any, they
// replace what the stored returns put on page 2.
void IvaDevengado390(const std::optional<LineasLeidas>& lineas, Sumas390& s) {
    if (!lineas) return;
    const std::vector<GrupoLinea390>& grupos = lineas->grupos;
    // The year's sales under the cash criterion, collected or not, make its volume [653].
    for (const GrupoLinea390& g : grupos)
        if (g.caja != 0 && Destino390(g, u"I").operacion == FiguraIva::Tipo)
            s.hoja7[kVolumenCaja390.numero] += g.base;
    if (lineas->entradas == 0) return;
    s.hoja2.fill(Importe());
    struct Recargo {
        Importe tanto;
        int base;
    };
    static constexpr Recargo kRecargos[] = {{Tanto(5000), 29},  {Tanto(10000), 31},
                                            {Tanto(40000), 33}, {Tanto(14000), 42},
                                            {Tanto(52000), 44}, {Tanto(17500), 35}};
    for (const GrupoLinea390& g : grupos) {
        if (g.caja == 2) continue;
        const DestinoIva d = Destino390(g, u"I");
        const FiguraIva destino = d.operacion;
        if (destino == FiguraIva::Ninguna) continue;
        // The surcharge by its rate with a delivery, a credit note's in the surcharge's own
        // modifications [43]/[44], as the return's [25]/[26].
        if (d.recargo == RecargoIva::PorTipo) {
            for (const Recargo& k : kRecargos)
                if (g.equivalencia == k.tanto) {
                    s.hoja2[k.base] += g.base;
                    s.hoja2[k.base + 1] += g.recargo;
                }
        } else if (d.recargo == RecargoIva::Modificacion) {
            s.hoja2[37] += g.base;
            s.hoja2[38] += g.recargo;
        }
        // The first box of the pair at 4, 10 and 21 %. Intra-community acquisitions of goods,
        // current ("B") or capital ("C"), go to [21] to [26], as their deductible side goes to
        // the goods' rows; no class is an acquisition of services ([545] to [552]).
        std::array<int, 3> pares{};
        if (destino == FiguraIva::Tipo)
            pares = g.caja == 1 ? std::array{kCaja390Base4.numero, kCaja390Base10.numero,
                                             kCaja390Base21.numero}
                                : std::array{1, 3, 5};
        else if (destino == FiguraIva::Intracomunitaria)
            pares = {15, 17, 19};
        // A credit note on an acquisition lowers the acquisition's own boxes; a sale's is a
        // modification [29]/[30], where a sale at a rate that is none of the three goes too, and
        // an acquisition's at an earlier rate. An acquisition at another rate has no box: it is
        // left out, its deductible side with it, and AdquisicionesAOtroTipo names it.
        const bool adquisicion = destino != FiguraIva::Tipo;
        int b = 23;
        if (destino == FiguraIva::SujetoPasivo)
            b = 21;
        else if (!g.negativa || adquisicion) {
            if (g.porcentaje == k4)
                b = pares[0];
            else if (g.porcentaje == k10)
                b = pares[1];
            else if (g.porcentaje == k21)
                b = pares[2];
            else if (adquisicion && !AdquisicionConCasillas(g.porcentaje, g.negativa))
                continue;
        }
        s.hoja2[b] += g.base;
        s.hoja2[b + 1] += g.cuota;
        // Of the modifications, only the taxpayer's own sales outside the cash criterion make
        // the volume.
        if (b == 23 && (g.caja != 0 || adquisicion)) s.modificacionesFueraDelVolumen += g.base;
    }
}

// Step seven: the deductible VAT of the year's expense entries. When there is any, they replace
// what the stored returns put in the boxes they fill.
void IvaDeducible390(const std::optional<LineasLeidas>& lineas, Sumas390& s) {
    if (!lineas || lineas->entradas == 0) return;
    const std::vector<GrupoLinea390>& grupos = lineas->grupos;
    for (int b : {6, 7, 18, 19, 30, 31, 34, 35, 48, 49, 56, 57, 73, 74, 81, 82, 89, 90})
        s.hoja3[b] = Importe();
    for (int b : {4, 5, 8, 9, 31, 32, 33, 34, 35, 36, 56, 61, 62, 72, 73, 74, 75, 76, 77, 84})
        s.hoja4[b] = Importe();
    // Class, page, and the first box of the pair at 4, 7, 8, 10, 16, 18 % and any other rate.
    struct Fila {
        const char16_t* clases[5];
        int hoja;
        int pares[7];
    };
    static constexpr Fila kFilas[] = {
        {{u"+", u"A", u"F", u"S", u"P"}, 3, {2, 4, 71, 32, 6, 73, 34}},
        {{u"I"}, 3, {14, 16, 79, 40, 18, 81, 48}},
        {{u"D"}, 3, {26, 28, 87, 54, 30, 89, 56}},
        {{u"G"}, 4, {23, 25, 27, 29, 31, 33, 35}},
        {{u"B"}, 4, {38, 40, 2, 45, 61, 4, 74}},
        {{u"C"}, 4, {63, 65, 6, 47, 72, 8, 76}}};
    const Importe tantos[] = {k4, k7, k8, k10, k16, k18};
    for (const GrupoLinea390& g : grupos) {
        // The compensations paid to farmers [42] are taken from the stored returns ([61]).
        const FiguraIva figura = Destino390(g, u"G").figura;
        if (g.caja == 2 || figura == FiguraIva::Ninguna || figura == FiguraIva::Compensacion)
            continue;
        // An intra-community acquisition at a rate the output side has no box for is left out
        // here too, so that the result does not deduct what it does not charge.
        if (EnClases(g.clase, {u"B", u"C"}) && !AdquisicionConCasillas(g.porcentaje, g.negativa))
            continue;
        for (const Fila& f : kFilas) {
            bool es = false;
            for (const char16_t* c : f.clases)
                if (c && g.clase == c) es = true;
            if (!es) continue;
            if (g.negativa) {
                s.hoja4[84] += g.base;
                s.hoja4[56] += g.cuota;
                break;
            }
            int b = f.pares[6];
            for (int t = 0; t < 6; ++t)
                if (g.porcentaje == tantos[t]) b = f.pares[t];
            Importe* hoja = f.hoja == 3 ? s.hoja3.data() : s.hoja4.data();
            hoja[b] += g.base;
            hoja[b + 1] += g.cuota;
            break;
        }
    }
}

// "a", "a y b", "a, b y c".
QString Enumerar(const QStringList& partes) {
    if (partes.size() < 2) return partes.value(0);
    return partes.mid(0, partes.size() - 1).join(u", ") + u" y " + partes.last();
}

// The notice of the periods without a stored return. It says what the summary took from the
// year's entries, which the missing returns do not touch, and what from the stored returns,
// which lacks those periods; with no return stored at all, what stays at zero until it is typed
// or the returns are saved. ingresos, gastos: the general-regime entries of each side summed
// (nothing when they could not be read); with none, that side came from the returns.
QString AvisoSinDeclaraciones(const SinDeclaracion303& sin,
                              const std::optional<LineasLeidas>& ingresos,
                              const std::optional<LineasLeidas>& gastos) {
    const QStringList& periodos = sin.periodos;
    const bool uno = periodos.size() == 1;
    const QString cabecera =
        sin.ninguna ? QStringLiteral("No hay ningún modelo 303 grabado del año.")
        : uno ? QStringLiteral("No hay ningún modelo 303 grabado del periodo %1.").arg(periodos[0])
              : QStringLiteral("No hay ningún modelo 303 grabado de los periodos %1.")
                    .arg(Enumerar(periodos));
    const bool devengadoDeAsientos = ingresos && ingresos->entradas > 0;
    const bool deducibleDeAsientos = gastos && gastos->entradas > 0;
    QStringList parrafos{cabecera};
    if (devengadoDeAsientos && deducibleDeAsientos)
        parrafos << QStringLiteral("El IVA devengado y el deducible se han tomado de los asientos "
                                   "del año.");
    else if (devengadoDeAsientos)
        parrafos << QStringLiteral("El IVA devengado se ha tomado de los asientos del año.");
    else if (deducibleDeAsientos)
        parrafos << QStringLiteral("El IVA deducible se ha tomado de los asientos del año.");

    QStringList deDeclaraciones;
    const bool sinIngresos = ingresos && ingresos->entradas == 0;
    const bool sinGastos = gastos && gastos->entradas == 0;
    if (sinIngresos && sinGastos)
        deDeclaraciones << QStringLiteral("el IVA devengado y el deducible (no hay asientos del "
                                          "régimen general en el año)");
    else {
        if (!devengadoDeAsientos)
            deDeclaraciones << QStringLiteral("el IVA devengado") +
                                   (sinIngresos ? QStringLiteral(" (no hay asientos de ingresos "
                                                                 "del régimen general en el año)")
                                                : QString());
        if (!deducibleDeAsientos)
            deDeclaraciones << QStringLiteral("el IVA deducible") +
                                   (sinGastos ? QStringLiteral(" (no hay asientos de gastos del "
                                                               "régimen general en el año)")
                                              : QString());
    }
    // What comes from the returns whatever the entries: the destinations of pages 3 and 4 of
    // the 303 and of its boxes [39], [42] and [52], which the entries do not replace.
    deDeclaraciones << QStringLiteral("los resultados de las autoliquidaciones ([85], [95], [97] "
                                      "y [98])")
                    << QStringLiteral("las compensaciones y regularizaciones de las deducciones "
                                      "([61], [63] y [522])")
                    << QStringLiteral("las entregas intracomunitarias, exportaciones y operaciones "
                                      "no sujetas ([103], [104] y [110])")
                    << QStringLiteral("las cuotas del régimen simplificado [76], [77], [78], [80] "
                                      "y [81]");
    if (sin.ninguna)
        parrafos << QStringLiteral("Sin modelos 303 grabados quedan a cero %1. Escriba esos "
                                   "importes en el impreso, o grabe antes los modelos 303 del año "
                                   "y vuelva a importar.")
                        .arg(Enumerar(deDeclaraciones));
    else
        parrafos << QStringLiteral("De los modelos 303 grabados, que no cubren %1, se toman %2.")
                        .arg(uno ? QStringLiteral("ese periodo") : QStringLiteral("esos periodos"),
                             Enumerar(deDeclaraciones));
    return parrafos.join(QStringLiteral("\n\n"));
}

// The year's general-regime entries the summary counts: under the cash criterion, only those
// collected in the year.
QString DesdeAsientos390() {
    return QStringLiteral(" FROM Movimientos WHERE Codigo = ? AND Contador > 0 AND RegimenIva = "
                          "'G' AND (Fecha IS NULL OR Year(Fecha) = %1) AND (NOT %2 OR "
                          "Year(FechaCobroCriterioCaja) = %1)")
        .arg(kAnyoFiscal)
        .arg(CondicionCriterioCajaSql());
}

// The periods (months or quarters, as the stored returns are) with any general-regime income
// entry the summary counts.
std::set<QString> PeriodosConIngresos(BaseDatos& db, const Declarante390& d, bool meses,
                                      PasoImportacion& paso) {
    std::set<QString> periodos;
    paso([&] {
        periodos.clear();
        db.recorrerConsulta(QStringLiteral("SELECT IIf(%1, Month(FechaCobroCriterioCaja), "
                                           "Nz(Month(Fecha), 12))")
                                    .arg(CondicionCriterioCajaSql()) +
                                DesdeAsientos390() + QStringLiteral(" AND TipoIG = 'I'"),
                            {d.codigo}, [&](const FilaConsulta& f) {
                                const int mes = static_cast<int>(f.entero(0));
                                if (mes < 1 || mes > 12) return true;
                                periodos.insert(Periodo303(meses ? mes : (mes + 2) / 3, meses));
                                return true;
                            });
    });
    return periodos;
}

// What the summary takes from the entries or the stored returns and cannot tell right, each a
// paragraph of the closing notice.
void AvisosDevengado(BaseDatos& db, const Declarante390& d, const SinDeclaracion303& sin,
                     const std::optional<LineasLeidas>& ingresos,
                     const std::optional<LineasLeidas>& gastos, Resultado390& r,
                     PasoImportacion& paso) {
    paso.contexto = QStringLiteral("Movimientos");
    const auto lista = [](const QString& cabecera, const QStringList& lineas) -> QString {
        return cabecera + QStringLiteral("\n\n") + lineas.join(u'\n');
    };
    const bool devengadoDeAsientos = ingresos && ingresos->entradas > 0;
    const bool deducibleDeAsientos = gastos && gastos->entradas > 0;
    // The entries of the sides taken from them, which had their VAT summed only where a line is
    // marked.
    QStringList lados;
    if (devengadoDeAsientos) lados << QStringLiteral("'I'");
    if (deducibleDeAsientos) lados << QStringLiteral("'G'");
    const QString desdeLados =
        DesdeAsientos390() + QStringLiteral(" AND TipoIG IN (") + lados.join(u", ") + u')';
    if (!lados.isEmpty()) {
        const AsientosNombrados n = AsientosQueSeNombran(
            db, desdeLados, {d.codigo}, true,
            QStringLiteral(" FROM Movimientos WHERE Codigo = ? AND Contador > 0 AND RegimenIva = "
                           "'G' AND TipoIG IN (") +
                lados.join(u", ") + QStringLiteral(") AND ") + CondicionOtroAnyo(),
            {d.codigo}, paso);
        if (!n.sinMarca.isEmpty()) r.avisos << lista(MotivoSinMarcaIva(), n.sinMarca);
        if (!n.cuotaSinIva.isEmpty()) r.avisos << lista(MotivoCuotaSinIva(), n.cuotaSinIva);
        if (!n.sinFecha.isEmpty()) r.avisos << lista(MotivoSinFecha(), n.sinFecha);
        const QStringList& otroAnyo = n.otroAnyo;
        if (!otroAnyo.isEmpty()) r.avisos << lista(MotivoOtroAnyo(), otroAnyo);
    }
    if (!devengadoDeAsientos && !sin.negativas.empty()) {
        // Page 2 is the stored returns': a negative [14]/[15] is taken as a sale's credit note.
        QStringList lineas;
        for (const SinDeclaracion303::Modificacion& m : sin.negativas)
            lineas << QStringLiteral("Periodo %1: [14] %2, [15] %3")
                          .arg(m.periodo, ImporteConMiles(m.base), ImporteConMiles(m.cuota));
        r.avisos << lista(
            QStringLiteral("Los modelos 303 grabados tienen modificaciones negativas en las "
                           "casillas [14] y [15]: se han sumado en las casillas [29] y [30] y "
                           "restan del volumen de operaciones [99] y [108] como abonos de ventas. "
                           "El modelo 303 no distingue el abono de una venta del de una "
                           "adquisición intracomunitaria: si alguno es de una adquisición, "
                           "corrija a mano la casilla [99]."),
            lineas);
    }
    if (devengadoDeAsientos) {
        // Page 2 is the entries': a period that only a stored return declares is not on it.
        const std::set<QString> conIngresos = PeriodosConIngresos(db, d, sin.meses, paso);
        QStringList fuera;
        for (const QString& p : sin.conDevengado)
            if (!conIngresos.contains(p)) fuera << p;
        if (!fuera.isEmpty()) {
            const bool uno = fuera.size() == 1;
            r.avisos << QStringLiteral("El IVA devengado se ha tomado de los asientos del año, que "
                                       "no tienen ingresos %1 %2: lo que %3 no figura en la hoja 2 "
                                       "ni en el volumen de operaciones [99]. Escríbalo en el "
                                       "impreso.")
                            .arg(uno ? QStringLiteral("del periodo")
                                     : QStringLiteral("de los periodos"),
                                 Enumerar(fuera),
                                 uno ? QStringLiteral("declara como devengado el modelo 303 "
                                                      "grabado de ese periodo")
                                     : QStringLiteral("declaran como devengado los modelos 303 "
                                                      "grabados de esos periodos"));
        }
    }
    // The acquisitions are looked at on the sides taken from the entries, whichever side page 2
    // comes from: a year of purchases only deducts them all the same.
    if (lados.isEmpty()) return;
    const QStringList otroTipo = AdquisicionesAOtroTipo(db, desdeLados, {d.codigo}, paso);
    if (!otroTipo.isEmpty()) {
        // Both sides are left out together; a side taken from the stored returns has them in.
        const QString devengado =
            QStringLiteral("del IVA devengado (casillas [21] a [26], [29] y [30])");
        const QString fuera =
            devengadoDeAsientos && deducibleDeAsientos
                ? QStringLiteral("se han dejado fuera %1 y del IVA deducible, así que no cambian "
                                 "el resultado")
                      .arg(devengado)
            : devengadoDeAsientos
                ? QStringLiteral("se han dejado fuera %1, pero el IVA deducible se ha tomado de "
                                 "los modelos 303 grabados, que no distinguen el tipo")
                      .arg(devengado)
                : QStringLiteral("se han dejado fuera del IVA deducible, pero el IVA devengado se "
                                 "ha tomado de los modelos 303 grabados, que no distinguen el "
                                 "tipo");
        r.avisos << lista(QStringLiteral("Estas adquisiciones intracomunitarias tienen un tipo de "
                                         "IVA que no es de 2016 (el 4, el 10 o el 21 %) y para el "
                                         "que el impreso no tiene casilla: %1. Corrija el tipo en "
                                         "el asiento (o quite la línea si la adquisición está "
                                         "exenta) y vuelva a importar.")
                              .arg(fuera),
                          otroTipo);
    }
    if (!deducibleDeAsientos) return;
    ContrapartidasRevisadas contrapartidas =
        RevisarContrapartidas(db, DesdeAsientos390(), {d.codigo}, true, paso);
    if (!devengadoDeAsientos && !contrapartidas.sin.isEmpty()) {
        // Without income entries no entry charges them; page 2 holds the stored returns'.
        r.avisos << lista(QStringLiteral("Estas adquisiciones intracomunitarias no tienen su "
                                         "movimiento de contraprestación (ingreso): su IVA se "
                                         "deduce en el impreso, pero ningún asiento del año lo "
                                         "devenga. Las casillas [21] a [26] se han tomado de los "
                                         "modelos 303 grabados: compruebe que lo incluyen."),
                          contrapartidas.sin);
        contrapartidas.sin.clear();
    }
    r.avisos << AvisosContrapartidas(contrapartidas, QStringLiteral("[21] a [26]"));
}

// Step eight: the year's simplified-regime income.
void IngresosSimplificado(BaseDatos& db, const Declarante390& d, Sumas390& s,
                          PasoImportacion& paso) {
    paso.contexto = QStringLiteral("Movimientos");
    paso([&] {
        Importe total;
        db.recorrerFilas(IngresosSimplificadoSql(), {d.codigo}, [&](const QVector<QVariant>& f) {
                             for (const QVariant& v : f)
                                 total += Informes::ImporteDeValor(v);
                             return false;
                         });
        s.hoja7[19] += total;
    });
}

// Step nine: the sums into boxes. Page 2 only where not zero; pages 3 to 7 every box.
void Pasar(const Sumas390& s, Resultado390& r) {
    const auto importe = [&r](int hoja, int casilla, Importe v, bool marcar) {
        r.numeros[{hoja, casilla}] = v.aDouble();
        if (marcar && !v.esCero()) r.fijas.insert({hoja, casilla});
    };
    for (int b = 1; b < static_cast<int>(s.hoja2.size()); ++b)
        if ((b <= 95 || b >= kCaja390Base4.numero) && !s.hoja2[b].esCero())
            importe(2, b, s.hoja2[b], true);
    for (int b = 1; b <= 90; ++b)
        importe(3, b, s.hoja3[b], true);
    for (int b = 1; b <= 84; ++b)
        importe(4, b, s.hoja4[b], true);
    for (int col = 0; col < 2; ++col)
        for (int b = 1; b <= 87; ++b) {
            if (b == 2 || b == 25) continue;
            const double v = s.simplificado[col][b];
            r.numeros[{5 + col, b}] = v;
            if (v != 0) r.fijas.insert({5 + col, b});
        }
    // The volume of operations in the general regime [99]: the taxpayer's own deliveries and
    // services (art. 121 LIVA), not what it acquires nor the surcharge it charges, nor the sales
    // under the cash criterion, which make [653]; of the modifications [29], its own sales'.
    auto hoja7 = s.hoja7;
    for (int b : {1, 3, 5, 7, 9, 11, 13, 23, 46, 48})
        hoja7[18] += s.hoja2[b];
    hoja7[18] -= s.modificacionesFueraDelVolumen;
    for (int b = 1; b < static_cast<int>(hoja7.size()); ++b)
        importe(7, b, hoja7[b], false);
}

// The notice that the taxpayer is not obliged to file the summary.
QString AvisoExoneracion390() {
    return QStringLiteral("                                 AVISO IMPORTANTE  \n\nNo tiene la "
                          "obligación de presentar este modelo porque cumple con los requisitos "
                          ": \n\n a) Actividades que tributen exclusivamente en régimen "
                          "simplicado, y/o\n b) Arrendamiento de bienes inmuebles urbanos.");
}

} // namespace

void Calcular390(BaseDatos& db, const Declarante390& d, Resultado390& r, PasoImportacion& paso) {
    Sumas390 s;
    paso.contexto = QStringLiteral("Iva");
    Actividades(db, d, s, r, paso);
    // The year's entries are summed once, for the questions of section 1 and for pages 2 to 4.
    const auto ingresos = LeerLineas(db, d.codigo, "I", QStringLiteral("IVA DEVENGADO 390"));
    const auto gastos = LeerLineas(db, d.codigo, "G", QStringLiteral("IVA Deducible 390"));
    PreguntasCriterioCaja(
        db, d, ingresos ? std::optional(ingresos->conCriterioDeCaja) : std::nullopt,
        gastos ? std::optional(gastos->conCriterioDeCaja) : std::nullopt, r, paso);
    Representantes(db, d, r, paso);
    paso.contexto = QStringLiteral("Liquidaciones");
    Recargos303 recargos{};
    const SinDeclaracion303 sinDeclaracion = Liquidaciones303(db, d, s, recargos, paso);
    Recargos(s, recargos);
    IvaDevengado390(ingresos, s);
    IvaDeducible390(gastos, s);
    if (!sinDeclaracion.periodos.isEmpty())
        r.avisos << AvisoSinDeclaraciones(sinDeclaracion, ingresos, gastos);
    AvisosDevengado(db, d, sinDeclaracion, ingresos, gastos, r, paso);
    IngresosSimplificado(db, d, s, paso);
    Pasar(s, r);
}

void AvisarSinActividadesIva390() {
    Dialogos::Mensaje(
        QStringLiteral("No existen datos para realizar la importación: el contribuyente no tiene "
                       "ninguna actividad dada de alta en la ficha de I.V.A.\n\nEl modelo 390 "
                       "parte de esas actividades. Añádalas en la ventana del contribuyente "
                       "(opción 'Entrada de Datos' del menú principal), carpeta «I.V.A.», y "
                       "vuelva a importar."),
        Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion, QStringLiteral("Importación"));
}

void Escribir390(CasillasImportacion& c, const Resultado390& r) {
    for (const auto& [k, v] : r.numeros)
        c.numero(k.hoja, k.numero, v);
    for (const auto& [k, v] : r.textos)
        c.texto(k.hoja, k.numero, v);
    for (const Casilla390& k : r.fijas)
        c.fijar(k.hoja, k.numero);
}

void Importar390(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso) {
    const RegistroDatos& contribuyente =
        fuente.contribuyente ? *fuente.contribuyente : impreso.contexto.registroContribuyente();
    Declarante390 d;
    d.codigo = datos.codigoContribuyente;
    d.clave = datos.prefijo + datos.codigoContribuyente;
    d.mensual =
        TextoDeValor(contribuyente.campo(QStringLiteral("IvaMensual"))).trimmed() == u"Sí";
    d.compensar =
        TextoDeValor(contribuyente.campo(QStringLiteral("IvaTrimestre4"))).trimmed() == u"C";
    CasillasImportacion c(impreso);
    Resultado390 r;
    try {
        Calcular390(*fuente.datos, d, r, paso);
    } catch (const ImportacionAbandonada&) {
        // What was gathered until the user gave up stays written.
        Escribir390(c, r);
        throw;
    }
    Escribir390(c, r);
    const auto avisar = [](const QString& texto) {
        Dialogos::Mensaje(texto, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("Importación"));
    };
    if (r.exonerado) avisar(AvisoExoneracion390());
    if (!r.avisos.isEmpty()) avisar(r.avisos.join(QStringLiteral("\n\n")));
}
