#include "taxpayers/amortizacion.h"

#include "core/globales.h"
#include "core/rutinas_fecha.h"
#include "maintenance/lista_valores.h"
#include "platform/error_sistema.h"
#include "platform/text/cantidad_exacta.h"
#include "platform/text/formato.h"

#include <QDate>
#include <algorithm>
#include <array>

namespace {

constexpr long kBiNoCoincidenTipos = 13;
constexpr int kDiasAnioAmortizacion = 365;
// Orden HAP/2430/2015, annex II, instruction 2.2.b): new goods of up to 601,01 each may be
// depreciated freely.
constexpr Importe kLibreAmortizacion = Importe::desdeCentimos(60101);

Importe LeerCampoBien(const QStringList& campos, int n) {
    const QString t = campos.value(n).trimmed();
    if (t.isEmpty())
        return {};
    const std::optional<Importe> v = LeerImporte(t);
    if (!v)
        throw ErrorSistema(kBiNoCoincidenTipos, QStringLiteral("No coinciden los tipos"));
    return *v;
}

std::optional<QDate> LeerFechaBien(const QStringList& campos, int n) {
    const QString t = campos.value(n).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return LeerFecha(t, kAnyoFiscal);
}

enum class Desglose { Mensual, Trimestral, Anual };

// The breakdown as the field shows it ("Mensual", "Trimestral", "Anual") or as its code; none
// is taken as one yearly amount.
Desglose LeerDesglose(const QString& texto) {
    const QString t = texto.trimmed().toUpper();
    if (t.startsWith(u'M'))
        return Desglose::Mensual;
    if (t.startsWith(u'T'))
        return Desglose::Trimestral;
    return Desglose::Anual;
}

// The percentage is the most a tax year may take: the 366 days of a leap year count as 365.
int64_t DiasDeUso(int64_t dias) {
    return std::min<int64_t>(dias, kDiasAnioAmortizacion);
}

QString TextoDeClase(const QString& clase) {
    const QString texto =
        TextoDeLista(QStringLiteral("****02") + ListaValores(QStringLiteral("TIPOBIEN")), clase);
    return texto.isEmpty() ? clase : texto;
}

// Fields 17 and 18: the class's maximum percentage and its most years applied to the base, from
// the text the list shows for a stored code (the year transfer passes the code); a text that is
// no class gives neither, so none stays from the class shown before.
void MaximoYMinimoDeClase(QStringList& campos, const QList<ClaseBien>& clases, Importe base) {
    campos[kBiAmortizacionFiscal] = ImporteConMiles(Importe());
    campos[kBiAmortizacionMinima] = ImporteConMiles(Importe());
    const QString clase = TextoDeClase(campos[kBiTipoInmovilizado]);
    if (clase.size() <= 1 || !clase[1].isDigit())
        return;
    bool ok = false;
    const int maximo = clase.left(2).trimmed().toInt(&ok);
    if (ok)
        campos[kBiAmortizacionFiscal] = ImporteConMiles(
            (CantidadExacta(base) * CantidadExacta(maximo) / CantidadExacta(100)).alCentimo());
    const QString buscada = clase.trimmed();
    for (const ClaseBien& c : clases) {
        if (c.texto != buscada)
            continue;
        const int aniosClase = c.anios.toInt();
        if (aniosClase != 0)
            campos[kBiAmortizacionMinima] =
                ImporteConMiles((CantidadExacta(base) / CantidadExacta(aniosClase)).alCentimo());
        break;
    }
}

} // namespace

QList<ClaseBien> ClasesBienes() {
    static const char* const filas[][2] = {
        {"5%-Edificios y otras construcciones", "40"},
        {"40%-Utiles, herramientas y equipos informáticos", "05"},
        {"10%-Batea", "12"},
        {"10%-Barco", "25"},
        {"25%-Elementos transportes e inmobilizado material", "08"},
        {"15%-Inmovilizado inmaterial", "10"},
        {"22%-Vacuno, porcino, ovino y caprino", "08"},
        {"10%-Equino y frutales no cítricos", "17"},
        {"5%-Frutales cítricos y viñedos", "45"},
        {"3%-Olivar", "80"},
        {"3%-Edificios y otras construcciones", "68"},
        {"10%-Mobiliario y otras instalaciones", "20"},
        {"12%-Maquinaria", "18"},
        {"16%-Elementos de transportes", "14"},
        {"26%-Equipos y programas informaticos", "10"},
        {"30%-Utiles y herramientas", "08"},
        {"16%-Ganado vacuno, porcino, ovino y caprino", "14"},
        {"8%-Ganado equino y frutales no citricos", "25"},
        {"4%-Frutales citricos y viñedos", "50"},
        {"2%-Olivar", "100"},
        {"", "0"},
    };
    // The first ten rows are the classes of objective estimation.
    constexpr int kClasesObjetiva = 10;
    QList<ClaseBien> clases;
    for (const auto& f : filas)
        clases.append({QString::fromUtf8(f[0]), QString::fromLatin1(f[1]),
                       clases.size() < kClasesObjetiva});
    return clases;
}

std::optional<Importe> PorcentajeLimitado(const QStringList& campos,
                                          const QList<ClaseBien>& clases) {
    const QString clase = TextoDeClase(campos.value(kBiTipoInmovilizado)).trimmed();
    const auto fila = std::find_if(clases.begin(), clases.end(),
                                   [&](const ClaseBien& c) { return c.texto == clase; });
    if (fila == clases.end() || !fila->estimacionObjetiva || clase.isEmpty())
        return std::nullopt;
    const std::optional<Importe> porcentaje =
        LeerImporte(campos.value(kBiPorcentaje).trimmed());
    const std::optional<Importe> compra = LeerImporte(campos.value(kBiValorCompra).trimmed());
    bool ok = false;
    const int maximo = clase.section(u'%', 0, 0).trimmed().toInt(&ok);
    if (!ok || !porcentaje || *porcentaje <= Importe::desdeEntero(maximo))
        return std::nullopt;
    // Free depreciation of a new good of 601,01 or less.
    if (compra && *compra <= kLibreAmortizacion)
        return std::nullopt;
    return Importe::desdeEntero(maximo);
}

void TotalesB(QStringList& campos, const QList<ClaseBien>& clases) {
    while (campos.size() < kCamposBInversion)
        campos.append(QString());
    const auto escribir = [&campos](int n, Importe v) { campos[n] = ImporteConMiles(v); };
    const int anio = kAnyoFiscal;

    // Years from the percentage; a percentage that is not positive depreciates nothing, and
    // one above what the class allows is computed at the class's maximum.
    Importe porcentaje = LeerCampoBien(campos, kBiPorcentaje);
    if (const std::optional<Importe> tope = PorcentajeLimitado(campos, clases))
        porcentaje = *tope;
    Importe anios;
    CantidadExacta p;
    if (porcentaje > Importe()) {
        anios = (CantidadExacta(100) / CantidadExacta(porcentaje)).alCentimo();
        p = CantidadExacta(porcentaje) / CantidadExacta(100);
    }
    escribir(kBiAnios, anios);

    const Importe base =
        LeerCampoBien(campos, kBiValorCompra) - LeerCampoBien(campos, kBiValorResidual);
    const Importe antes = LeerCampoBien(campos, kBiAmortizacionAntes);
    // What the year may take at most: what the years before left of the base.
    const Importe restante = std::max(Importe(), base - antes);

    const std::optional<QDate> uso = LeerFechaBien(campos, kBiFechaUtilizacion);
    if (!uso) {
        // Not in use: nothing of the year, no end, the whole rest still to depreciate.
        campos[kBiFechaFin].clear();
        escribir(kBiAmortizacionAnual, Importe());
        for (int n = kBiImporteEnero; n <= kBiImporteDiciembre; ++n)
            escribir(n, Importe());
        escribir(kBiAmortizacionTotal, restante);
        MaximoYMinimoDeClase(campos, clases, base);
        return;
    }
    const Importe anual = (CantidadExacta(base) * p).alCentimo();
    escribir(kBiAmortizacionAnual, anual);

    // The end: 365 days a year for the years as shown; a half day is not reached.
    const int64_t diasAmortizacion =
        anios.diezmilesimas() * kDiasAnioAmortizacion / Importe::kEscala;
    const QDate fin = uso->addDays(diasAmortizacion);
    if (!fin.isValid() || fin.year() > 9999)
        Importe::desbordamiento();
    campos[kBiFechaFin] = TextoFecha(fin);

    // The closing date: the end, or the disposal when it comes first.
    QDate cierre = fin;
    bool conBaja = false;
    if (const std::optional<QDate> baja = LeerFechaBien(campos, kBiFechaBaja);
        baja && *baja < fin) {
        cierre = *baja;
        conBaja = true;
    }

    Importe diario = (CantidadExacta(anual) / CantidadExacta(kDiasAnioAmortizacion)).aImporte();
    const bool usoEnElAnio = uso->year() == anio;
    enum class Caso { Cierre, PrimerAnio, Terminado, Completo } caso;
    Importe importe;
    if (porcentaje <= Importe() || cierre.year() < anio || uso->year() > anio || cierre < *uso) {
        caso = Caso::Terminado;
    } else if (cierre.year() == anio) {
        caso = Caso::Cierre;
        // Days of use in the year, both ends included: from 1 January, or from the first use.
        const QDate desde = usoEnElAnio ? *uso : QDate(anio, 1, 1);
        const int64_t dias = desde.daysTo(cierre) + 1;
        if (conBaja)
            importe = std::min(restante, (CantidadExacta(anual) * CantidadExacta(DiasDeUso(dias)) /
                                          CantidadExacta(kDiasAnioAmortizacion))
                                             .aImporte());
        else
            importe = restante;
        diario = (CantidadExacta(importe) / CantidadExacta(dias)).aImporte();
    } else {
        caso = usoEnElAnio ? Caso::PrimerAnio : Caso::Completo;
        const int64_t dias = usoEnElAnio ? uso->daysTo(QDate(anio, 12, 31)) + 1
                                         : QDate(anio, 1, 1).daysInYear();
        importe = usoEnElAnio ? (CantidadExacta(base) * p * CantidadExacta(DiasDeUso(dias)) /
                                 CantidadExacta(kDiasAnioAmortizacion))
                                    .alCentimo()
                              : anual;
        // Less left than the year would take: what is left, spread over the days of use.
        if (importe > restante) {
            importe = restante;
            diario = (CantidadExacta(importe) / CantidadExacta(dias)).aImporte();
        }
    }

    // The months.
    const Desglose desglose = LeerDesglose(campos[kBiTipoAmortizacion]);
    for (int n = kBiImporteEnero; n <= kBiImporteDiciembre; ++n)
        escribir(n, Importe());
    std::array<Importe, 4> trimestres{};
    Importe repartido;
    const auto poner = [&](int mes, Importe cantidad) {
        switch (desglose) {
        case Desglose::Mensual:
            escribir(kBiImporteEnero - 1 + mes, RedondearImporte(cantidad));
            break;
        case Desglose::Trimestral: {
            const int t = (mes - 1) / 3;
            trimestres[t] = RedondearImporte(trimestres[t] + cantidad);
            escribir(kBiImporteEnero - 1 + 3 * (t + 1), trimestres[t]);
            break;
        }
        case Desglose::Anual:
            escribir(kBiImporteDiciembre, importe);
            break;
        }
    };
    const auto mesEntero = [&](int mes) {
        const Importe cantidad =
            (CantidadExacta(DiasDelMes(QDate(anio, mes, 1))) * CantidadExacta(diario)).alCentimo();
        repartido += cantidad;
        poner(mes, cantidad);
    };
    // The month of first use, from that day to its end.
    const auto mesDelUso = [&] {
        const QDate finMes(anio, uso->month(), DiasDelMes(*uso));
        const Importe cantidad =
            (CantidadExacta(uso->daysTo(finMes) + 1) * CantidadExacta(diario)).alCentimo();
        repartido += cantidad;
        poner(uso->month(), cantidad);
    };

    switch (caso) {
    case Caso::Cierre: {
        const int mesCierre = cierre.month();
        // The whole months before the closing one, or the whole quarters before its quarter.
        const int hasta =
            desglose == Desglose::Trimestral ? 3 * ((mesCierre - 1) / 3) : mesCierre - 1;
        for (int mes = usoEnElAnio ? uso->month() + 1 : 1; mes <= hasta; ++mes)
            mesEntero(mes);
        if (usoEnElAnio && uso->month() <= hasta)
            mesDelUso();
        const Importe resto = importe - repartido;
        escribir(kBiImporteDiciembre, Importe());
        if (desglose == Desglose::Trimestral)
            escribir(kBiImporteEnero - 1 + 3 * ((mesCierre - 1) / 3 + 1), resto);
        else
            escribir(kBiImporteEnero - 1 + mesCierre,
                     desglose == Desglose::Anual ? importe : resto);
        break;
    }
    case Caso::PrimerAnio:
    case Caso::Terminado:
    case Caso::Completo: {
        // The months of use before the last month or quarter: from January, or in a first year
        // the rest of the month of first use and the whole months after it.
        const int hasta = desglose == Desglose::Mensual      ? 11
                          : desglose == Desglose::Trimestral ? 9
                                                             : 12;
        if (caso == Caso::Completo) {
            for (int mes = 1; mes <= hasta; ++mes)
                mesEntero(mes);
        } else if (caso == Caso::PrimerAnio) {
            for (int mes = uso->month() + 1; mes <= hasta; ++mes)
                mesEntero(mes);
            if (uso->month() <= hasta)
                mesDelUso();
        }
        // The last month or quarter takes what is left.
        escribir(kBiImporteDiciembre, desglose == Desglose::Anual ? importe : importe - repartido);
        break;
    }
    }

    const Importe delAnio = RedondearImporte(importe);
    escribir(kBiAmortizacionAnual, delAnio);
    escribir(kBiAmortizacionTotal, std::max(Importe(), base - delAnio - antes));

    MaximoYMinimoDeClase(campos, clases, base);
}

QStringList CifrasBien(const QStringList& campos, const QList<ClaseBien>& clases) {
    QStringList c = campos;
    TotalesB(c, clases);
    return c;
}

bool CampoDerivadoBien(int n) {
    return n == kBiFechaFin || n == kBiAnios ||
           (n >= kBiAmortizacionAnual && n <= kBiAmortizacionMinima) ||
           (n >= kBiImporteEnero && n <= kBiImporteDiciembre);
}
