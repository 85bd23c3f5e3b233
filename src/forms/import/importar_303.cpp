#include "forms/import/importar_303.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "entries/iva_asiento.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/importar_303_simplificado.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/report/fila.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"

#include <QFileInfo>
#include <algorithm>
#include <array>

// The entries of the period: the general, agricultural and simplified regimes, by month of the
// entry date, or of the collection date for an entry under the cash criterion. Every entry has a
// counter above 0: saying so leads the database through the taxpayer's entries in counter order,
// the order they lie in the file, instead of jumping about the file through another index of the
// code.
QString Seleccion303(qsizetype meses) {
    QStringList marcas(meses, QStringLiteral("?"));
    return QStringLiteral(
               " FROM Movimientos WHERE Codigo = ? AND Contador > 0 AND RegimenIva IN ") +
           RegimenesIvaSql() + QStringLiteral(" AND ") +
           CondicionMesesIva(u'(' + marcas.join(u", ") + u')', kAnyoFiscal);
}

namespace {

using Sumas303 = std::array<Importe, 66>; // 1 to 65
// The entry lines summed into each box: what the base and quota boxes of a rate row add up.
using Cuentas303 = std::array<int64_t, 66>;

constexpr Importe Tanto(int64_t diezmilesimas) {
    return Importe::desdeDiezmilesimas(diezmilesimas);
}

// The rates of 2016 in ten-thousandths, with the first of their three boxes (base, rate, quota)
// and the box that keeps how many entry lines the row adds up: VAT at 21, 10 and 4 %, the
// equivalence surcharge at 5,2, 1,4 and 0,5 % (Ley 37/1992 arts. 90, 91 and 161).
struct TipoCasillas {
    int64_t tanto;
    int base;
    int lineas;
};
constexpr TipoCasillas kTiposIva[] = {{210000, 1, 89}, {100000, 4, 90}, {40000, 7, 91}};
constexpr TipoCasillas kTiposRecargo[] = {{52000, 10, 92}, {14000, 13, 93}, {5000, 16, 94}};
// The surcharge on tobacco (art. 161): it takes the first surcharge row, as the form prints them
// ([16], [19], [22]), that no other rate of the period uses.
constexpr int64_t kRecargoTabaco = 17500;
constexpr int kFilasRecargoImpresas[] = {16, 13, 10};

// The sums of the tobacco surcharge, placed in a row once the period is added up.
struct SumaTabaco {
    Importe base, recargo;
    int64_t lineas = 0;
};

// A line into the boxes of its rate, or into the base and quota of the other rates when it is
// none of the table's.
void SumarPorTipo(Sumas303& s, Cuentas303& n, const TipoCasillas (&tipos)[3], Importe tanto,
                  Importe base, Importe cuota, int64_t lineas, int otros) {
    for (const TipoCasillas& t : tipos)
        if (tanto == Tanto(t.tanto)) {
            s[t.base] += base;
            s[t.base + 2] += cuota;
            n[t.base] += lineas;
            return;
        }
    s[otros] += base;
    s[otros + 1] += cuota;
}

// One VAT line of the entries, added up over entries alike: the regime, side and class of the
// entry, whether the line carries VAT, whether its base is negative, its rates, and its sums.
struct GrupoLinea {
    QString regimen, tipo, clase;
    bool marcada = false, negativa = false;
    Importe porcentaje, equivalencia;
    Importe base, cuota, recargo;
    int64_t lineas = 0; // the entries of the group whose line holds an amount
};

// A group of lines into the sums. What a line counts for, and where, is DestinoLineaIva's, as the
// VAT summary reads it: here it is only added up. A group knows of its bases only whether they
// are negative, which is all the rule asks.
void Sumar(Sumas303& s, Cuentas303& n, SumaTabaco& tabaco, std::array<Importe, 4>& simp,
           const GrupoLinea& g) {
    const DestinoIva d = DestinoLineaIva(
        {g.regimen, g.tipo, g.clase, g.marcada ? QStringLiteral("Sí") : QString(),
         g.negativa ? -Importe::desdeCentimos(1) : Importe(), g.equivalencia, g.porcentaje});
    if (d.informativa != 0) s[d.informativa] += g.base;
    switch (d.figura) {
    case FiguraIva::Ninguna:
        break;
    case FiguraIva::Simplificado:
        simp[d.casillaCuota] += g.cuota;
        break;
    case FiguraIva::Compensacion:
        s[d.casillaCuota] += g.cuota;
        break;
    case FiguraIva::Tipo:
        if (d.devengado) {
            SumarPorTipo(s, n, kTiposIva, g.porcentaje, g.base, g.cuota, g.lineas, 33);
            break;
        }
        [[fallthrough]];
    default:
        s[d.casillaBase] += g.base;
        s[d.casillaCuota] += g.cuota;
        break;
    }
    if (d.recargo == RecargoIva::Modificacion) {
        s[35] += g.base;
        s[36] += g.recargo;
    } else if (d.recargo == RecargoIva::PorTipo) {
        if (g.equivalencia == Tanto(kRecargoTabaco)) {
            tabaco.base += g.base;
            tabaco.recargo += g.recargo;
            tabaco.lineas += g.lineas;
        } else {
            SumarPorTipo(s, n, kTiposRecargo, g.equivalencia, g.base, g.recargo, g.lineas, 35);
        }
    }
}

// The amount to compensate of a stored return: the first positive value of that page and box.
std::optional<Importe> Compensar(BaseDatos& db, const QString& clave, const QString& modelo,
                                 int hoja, int casilla, const QString& tipo) {
    QString sql = QStringLiteral("SELECT ValorNume FROM Liquidaciones WHERE Codigo = ? AND "
                                 "Modelo = ? AND Hoja = ? AND IndexCampo = ? AND ValorNume > 0");
    QVariantList p{clave, modelo, hoja, casilla};
    if (!tipo.isNull()) {
        sql += QStringLiteral(" AND Tipo = ?");
        p << tipo;
    }
    std::optional<Importe> r;
    db.recorrerFilas(sql, p, [&r](const QVector<QVariant>& f) {
        r = Importe::desdeDouble(f[0].toDouble()).value_or(Importe());
        return false;
    });
    return r;
}

// Last year's amount to compensate: the yearly summary 390, or else the fourth quarter's 303,
// of the year's data file of 2015 in the data directory. A file that is missing or cannot be read
// carries nothing, and the user is told so that an amount kept elsewhere is not lost.
Importe CompensarAnyoAnterior(const QString& clave, const FuenteImportacion& fuente,
                              PasoImportacion& paso) {
    const QString ruta = RutaFichero(fuente.pathDatos, QStringLiteral("RUK15.MDB"));
    paso.contexto = ruta;
    const auto sinCuota = [&](const QString& motivo, int icono) {
        Dialogos::Mensaje(motivo.arg(ruta) +
                              QStringLiteral(" No se ha trasladado ninguna cuota a compensar de "
                                             "periodos anteriores; puede escribirla en la casilla "
                                             "[67]."),
                          Dialogos::Botones::Aceptar + icono, QStringLiteral("Importación"));
        paso.contexto = QStringLiteral("Liquidaciones");
        return Importe();
    };
    if (!QFileInfo(ruta).isFile())
        return sinCuota(QStringLiteral("No se encuentra el fichero del ejercicio anterior (%1)."),
                        Dialogos::Icono::Informacion);
    try {
        EspacioTrabajo espacio;
        BaseDatos anterior = espacio.openDatabase(ruta, false, true, ConectarConClave());
        paso.contexto = QStringLiteral("Liquidaciones");
        Importe r = Compensar(anterior, clave, QStringLiteral("390E"), 7, 16, QString())
                        .value_or(Importe());
        if (r.esCero())
            r = Compensar(anterior, clave, QStringLiteral("303E"), 4, 33, QStringLiteral("4"))
                    .value_or(Importe());
        anterior.close();
        return r;
    } catch (const ErrorSistema&) {
        return sinCuota(
            QStringLiteral("No se ha podido leer el fichero del ejercicio anterior (%1)."),
            Dialogos::Icono::Exclamacion);
    }
}

} // namespace

bool TipoIvaDelAnyo(Importe tanto) {
    for (const TipoCasillas& t : kTiposIva)
        if (tanto == Tanto(t.tanto)) return true;
    return false;
}

bool AdquisicionConCasillas(Importe tanto, bool abono) {
    // The general and reduced rates before September 2012 (18 and 8 %) and before July 2010
    // (16 and 7 %), Ley 37/1992 arts. 90 and 91 as they then stood.
    static constexpr int64_t kAnteriores[] = {70000, 80000, 160000, 180000};
    if (TipoIvaDelAnyo(tanto)) return true;
    if (!abono) return false;
    for (int64_t t : kAnteriores)
        if (tanto == Tanto(t)) return true;
    return false;
}

namespace {

// A VAT line of an entry as the warnings on intra-community acquisitions read it: what the return
// counts it for (DestinoLineaIva), its base, quota and rate.
struct LineaLeida {
    DestinoIva destino;
    Importe base, cuota, tanto;
    // A line of an intra-community acquisition or of its counterpart, as the return counts it:
    // the acquisition's deduction or the counterpart's charge, a credit note's modification of
    // either too. A line the return counts otherwise is none: under the simplified regime the
    // acquisition's quota is of its own pages, under the agricultural one an expense line is a
    // compensation.
    bool intracomunitaria() const { return destino.operacion == FiguraIva::Intracomunitaria; }
};

// The columns ConsultaIntracomunitarias reads after those given: the entry's and each line's.
constexpr int kColumnasAsientoIva = 3, kColumnasLineaIva = 5;

// The three lines of an entry read by ConsultaIntracomunitarias, whose own columns start at
// primera (the number of columns given).
std::array<LineaLeida, 3> LineasLeidas(const FilaConsulta& f, int primera) {
    std::array<LineaLeida, 3> r;
    for (int n = 0; n < 3; ++n) {
        const int c = primera + kColumnasAsientoIva + n * kColumnasLineaIva;
        LineaLeida& l = r[n];
        l.base = f.importe(c + 1).value_or(Importe());
        l.cuota = f.importe(c + 3).value_or(Importe());
        l.tanto = f.importe(c + 4).value_or(Importe());
        l.destino =
            DestinoLineaIva({f.texto(primera), f.texto(primera + 1), f.texto(primera + 2),
                             f.texto(c), l.base, f.importe(c + 2).value_or(Importe()), l.tanto});
    }
    return r;
}

// The entries whose lines may be intra-community, as the part of a WHERE that selects them.
QString ClasesIntracomunitarias() {
    return QStringLiteral("ClaseMov IN ") + ClasesIntracomunitariasSql();
}

// The statement that reads the entries of desde whose lines may be intra-community: the columns
// given, then those LineasLeidas reads, in the order given.
QString ConsultaIntracomunitarias(const QString& columnas, const QString& desde,
                                  const QString& orden) {
    QString sql = QStringLiteral("SELECT ") + columnas +
                  QStringLiteral(", RegimenIva, TipoIG, ClaseMov");
    for (int n = 1; n <= 3; ++n)
        sql += QStringLiteral(", IvaDeducible%1, BaseImponible%1, PorcentajeEquiva%1, CuotaIva%1, "
                              "PorcentajeIva%1")
                   .arg(n);
    // Only a line marked as carrying VAT is one.
    return sql + desde + QStringLiteral(" AND ") + ClasesIntracomunitarias() +
           QStringLiteral(" AND (%1 OR %2 OR %3) ORDER BY ")
               .arg(MarcaIvaSiSql(QStringLiteral("IvaDeducible1")),
                    MarcaIvaSiSql(QStringLiteral("IvaDeducible2")),
                    MarcaIvaSiSql(QStringLiteral("IvaDeducible3"))) +
           orden;
}

} // namespace

ContrapartidasRevisadas RevisarContrapartidas(const BaseDatos& db, const QString& desde,
                                              const QVariantList& parametros, bool soloTiposDelAnyo,
                                              PasoImportacion& paso) {
    struct Apunte {
        qint64 contador = 0, pareja = 0;
        bool ingreso = false;
        QString nif, factura, descripcion;
        Importe cuota; // of its intra-community lines
        bool cubierto = false, porLaVentana = false;
        // Of a counterpart typed by hand: the acquisition it was taken for with another quota.
        const Apunte* otraCuota = nullptr;
        // The same invoice, told by its number: two entries without one are not the same.
        bool mismaFactura(const Apunte& o) const {
            return !factura.isEmpty() && nif == o.nif && factura == o.factura;
        }
    };
    const QString sql = ConsultaIntracomunitarias(
        QStringLiteral("Contador, NumAdqIntracomunitaria, NifClienteProveedor, SerieFactura, "
                       "NumeroFactura, Fecha, Concepto, Comentario"),
        desde, QStringLiteral("Fecha, Contador"));
    std::vector<Apunte> adquisiciones, ingresos;
    paso([&] {
        adquisiciones.clear();
        ingresos.clear();
        db.recorrerConsulta(sql, parametros, [&](const FilaConsulta& f) {
            Apunte a;
            bool intracomunitaria = false;
            for (const LineaLeida& l : LineasLeidas(f, 8)) {
                if (!l.intracomunitaria()) continue;
                intracomunitaria = true;
                a.ingreso = l.destino.devengado;
                if (!soloTiposDelAnyo || TipoIvaDelAnyo(l.tanto)) a.cuota += l.cuota;
            }
            if (!intracomunitaria) return true;
            a.contador = f.entero(0);
            a.pareja = f.entero(1);
            a.nif = f.texto(2).trimmed().toUpper();
            if (!f.texto(4).trimmed().isEmpty())
                a.factura = f.texto(3).trimmed() + u'/' + f.texto(4).trimmed();
            a.descripcion = DescripcionApunte(f.fecha(5).value_or(QDate()), f.texto(3),
                                              f.texto(4), {f.texto(6), f.texto(7)});
            (a.ingreso ? ingresos : adquisiciones).push_back(a);
            return true;
        });
    });
    // The counterpart made from an acquisition points back to it.
    for (Apunte& i : ingresos)
        for (Apunte& a : adquisiciones)
            if (!i.cubierto && !a.cubierto && i.pareja > 0 && i.pareja == a.contador)
                i.cubierto = a.cubierto = a.porLaVentana = true;
    // One typed by hand charges the same VAT: the same supplier's invoice first, then any of the
    // same quota.
    for (const bool mismaFactura : {true, false})
        for (Apunte& a : adquisiciones)
            for (Apunte& i : ingresos)
                if (!a.cubierto && !i.cubierto && i.pareja == 0 && i.cuota == a.cuota &&
                    (!mismaFactura || i.mismaFactura(a)))
                    i.cubierto = a.cubierto = true;
    // One typed by hand for the same supplier's invoice with another quota (another rate, or a
    // slip) charges what it says, not the acquisition's VAT.
    for (Apunte& a : adquisiciones)
        for (Apunte& i : ingresos)
            if (!a.cubierto && !i.cubierto && i.pareja == 0 && i.mismaFactura(a)) {
                i.cubierto = a.cubierto = true;
                i.otraCuota = &a;
            }
    ContrapartidasRevisadas r;
    for (const Apunte& i : ingresos)
        if (i.otraCuota)
            r.otraCuota << QStringLiteral("%1: deduce %2, devenga %3")
                               .arg(i.otraCuota->descripcion, ImporteConMiles(i.otraCuota->cuota),
                                    ImporteConMiles(i.cuota));
    // One typed by hand for several acquisitions covers them, in date order, as far as its VAT
    // goes; what is left of it charges part of the next one.
    Importe resto;
    std::vector<const Apunte*> sueltos;
    for (const Apunte& i : ingresos)
        if (!i.cubierto && i.pareja == 0 && i.cuota > Importe()) {
            resto += i.cuota;
            sueltos.push_back(&i);
        }
    for (Apunte& a : adquisiciones) {
        if (a.cubierto) continue;
        // An acquisition without VAT (at 0 %) has nothing to charge; a credit note's negative VAT
        // is no counterpart's to cover.
        if (a.cuota.esCero() || (a.cuota > Importe() && a.cuota <= resto)) {
            resto -= a.cuota;
        } else if (a.cuota > Importe() && resto > Importe()) {
            r.otraCuota << QStringLiteral("%1: deduce %2, devenga %3")
                               .arg(a.descripcion, ImporteConMiles(a.cuota),
                                    ImporteConMiles(resto));
            resto = Importe();
        } else {
            r.sin << a.descripcion;
        }
        a.cubierto = true;
    }
    // What is still left repeats the counterpart the window made, when it is for the same invoice
    // or of the same quota.
    for (const Apunte* i : sueltos)
        for (const Apunte& a : adquisiciones)
            if (resto >= i->cuota && a.porLaVentana &&
                (i->mismaFactura(a) || i->cuota == a.cuota)) {
                r.repetidas << QStringLiteral("%1 (contraprestación escrita a mano: %2)")
                                   .arg(a.descripcion, i->descripcion);
                resto -= i->cuota;
                break;
            }
    return r;
}

QStringList AvisosContrapartidas(const ContrapartidasRevisadas& r, const QString& casillas) {
    const std::pair<const QStringList*, QString> kAvisos[] = {
        {&r.sin, QStringLiteral("Estas adquisiciones intracomunitarias no tienen su movimiento de "
                                "contraprestación (ingreso): su IVA se deduce en el impreso, pero "
                                "no figura como devengado en las casillas %1.")},
        {&r.otraCuota,
         QStringLiteral("Estas adquisiciones intracomunitarias tienen un movimiento de "
                        "contraprestación (ingreso) escrito a mano con otra cuota: el impreso "
                        "deduce la cuota de la adquisición y devenga en las casillas %1 la de la "
                        "contraprestación. Corrija el asiento que no esté bien y vuelva a "
                        "importar.")},
        {&r.repetidas,
         QStringLiteral("Estas adquisiciones intracomunitarias tienen dos movimientos de "
                        "contraprestación (ingreso), el que hizo la ventana de movimientos y otro "
                        "escrito a mano: su IVA figura dos veces como devengado en las casillas "
                        "%1. Borre el que sobra y vuelva a importar.")},
    };
    QStringList avisos;
    for (const auto& [lineas, cabecera] : kAvisos)
        if (!lineas->isEmpty())
            avisos << cabecera.arg(casillas) + QStringLiteral("\n\n") + lineas->join(u'\n');
    return avisos;
}

QStringList AdquisicionesAOtroTipo(const BaseDatos& db, const QString& desde,
                                   const QVariantList& parametros, PasoImportacion& paso) {
    const QString sql =
        ConsultaIntracomunitarias(QStringLiteral("Fecha, SerieFactura, NumeroFactura"), desde,
                                  QStringLiteral("Fecha, TipoIG, Contador"));
    QStringList lineas;
    paso([&] {
        lineas.clear();
        db.recorrerConsulta(sql, parametros, [&](const FilaConsulta& f) {
            for (const LineaLeida& l : LineasLeidas(f, 3)) {
                const bool vacia = l.base.esCero() && l.cuota.esCero();
                if (!l.intracomunitaria() || vacia ||
                    AdquisicionConCasillas(l.tanto, l.base < Importe()))
                    continue;
                lineas << DescripcionApunte(
                    f.fecha(0).value_or(QDate()), f.texto(1), f.texto(2),
                    {QStringLiteral("%1 al %2 %")
                         .arg(l.destino.devengado ? QStringLiteral("contraprestación")
                                                  : QStringLiteral("adquisición"),
                              FormatearImporte(l.tanto, u"#,##0.00"))});
            }
            return true;
        });
    });
    return lineas;
}

void Importar303(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, const PeriodoImportacion& periodo, bool mensual,
                 PasoImportacion& paso) {
    BaseDatos& db = *fuente.datos;
    const QString& codigo = datos.codigoContribuyente;
    if (datos.codigoModelo != u"303") {
        paso([&] {
            return db.contarFilas(QStringLiteral("SELECT TipoActividad FROM Iva WHERE Codigo = ? "
                                                 "AND Regimen = 'S'"),
                                  {codigo});
        });
        return;
    }
    const QString clave = datos.prefijo + codigo;
    Sumas303 s{};
    // A rate without bases in the period still shows its legal rate, never 0,00.
    for (const auto* tipos : {&kTiposIva, &kTiposRecargo})
        for (const TipoCasillas& t : *tipos) s[t.base + 1] = Tanto(t.tanto);
    Cuentas303 lineas{};
    SumaTabaco tabaco;
    std::array<Importe, 4> simp{};

    // The amount to compensate carried from the period before.
    paso.contexto = QStringLiteral("Liquidaciones");
    if (!periodo.anterior.isEmpty()) {
        s[31] = paso([&] {
                    return Compensar(db, clave, QStringLiteral("303E"), 4, 33, periodo.anterior);
                }).value_or(Importe());
    } else if (!periodo.meses.isEmpty() && periodo.meses.first() == 1) {
        s[31] = CompensarAnyoAnterior(clave, fuente, paso);
    }

    QStringList avisos, sinMarca, cuotaSinIva, sinFecha, otroAnyo;
    if (!periodo.meses.isEmpty()) {
        QVariantList p{codigo};
        for (int m : periodo.meses)
            p << m;
        for (int m : periodo.meses)
            p << m;
        const QString desde = Seleccion303(periodo.meses.size());
        avisos = AvisosContrapartidas(RevisarContrapartidas(db, desde, p, false, paso),
                                      QStringLiteral("[10] y [11]"));
        const QStringList otroTipo = AdquisicionesAOtroTipo(db, desde, p, paso);
        if (!otroTipo.isEmpty())
            avisos << QStringLiteral("Estas adquisiciones intracomunitarias tienen un tipo de IVA "
                                     "que no es de 2016 (el 4, el 10 o el 21 %): se han sumado en "
                                     "el impreso como las demás, pero el resumen anual (modelo "
                                     "390), que las declara por tipo, no tiene casilla para ellas "
                                     "y las dejará fuera. Corrija el tipo en el asiento (o quite "
                                     "la línea si la adquisición está exenta) y vuelva a "
                                     "importar.\n\n") +
                          otroTipo.join(u'\n');
        // What the period counts by a rule the user may not expect, or leaves out, is named; an
        // entry of another year in the period of its month.
        QVariantList pm{codigo};
        for (int m : periodo.meses)
            pm << m;
        QStringList marcas(periodo.meses.size(), QStringLiteral("?"));
        AsientosNombrados nombrados = AsientosQueSeNombran(
            db, desde, p, periodo.meses.contains(12),
            QStringLiteral(" FROM Movimientos WHERE Codigo = ? AND Contador > 0 AND RegimenIva "
                           "IN ") +
                RegimenesIvaSql() + QStringLiteral(" AND ") + CondicionOtroAnyo() +
                QStringLiteral(" AND Month(Fecha) IN (") + marcas.join(u", ") + u')',
            pm, paso);
        sinMarca = std::move(nombrados.sinMarca);
        cuotaSinIva = std::move(nombrados.cuotaSinIva);
        sinFecha = std::move(nombrados.sinFecha);
        otroAnyo = std::move(nombrados.otroAnyo);
        // One pass over the period's entries for the three lines: each line's keys and sums.
        QStringList claves{QStringLiteral("RegimenIva"), QStringLiteral("TipoIG"),
                           QStringLiteral("ClaseMov")};
        QStringList sumas;
        for (int n = 1; n <= 3; ++n) {
            claves << QStringLiteral("IvaDeducible%1").arg(n)
                   << QStringLiteral("BaseImponible%1 < 0").arg(n)
                   << QStringLiteral("PorcentajeIva%1").arg(n)
                   << QStringLiteral("PorcentajeEquiva%1").arg(n);
            sumas << QStringLiteral("Sum(BaseImponible%1)").arg(n)
                  << QStringLiteral("Sum(CuotaIva%1)").arg(n)
                  << QStringLiteral("Sum(CuotaEquivalencia%1)").arg(n)
                  // The lines that hold an amount: an empty line rounds nothing.
                  << QStringLiteral("Sum(IIf(BaseImponible%1 <> 0 OR CuotaIva%1 <> 0 OR "
                                    "CuotaEquivalencia%1 <> 0, 1, 0))")
                         .arg(n);
        }
        const QString sql = QStringLiteral("SELECT ") + claves.join(u", ") + QStringLiteral(", ") +
                            sumas.join(u", ") + Seleccion303(periodo.meses.size()) +
                            QStringLiteral(" GROUP BY ") + claves.join(u", ");
        QList<GrupoLinea> grupos;
        paso([&] {
            grupos.clear();
            db.recorrerFilas(sql, p, [&grupos](const QVector<QVariant>& f) {
                for (int n = 0; n < 3; ++n) {
                    const int k = 3 + 4 * n, v = 15 + 4 * n;
                    GrupoLinea g;
                    g.regimen = f[0].toString();
                    g.tipo = f[1].toString();
                    g.clase = f[2].toString();
                    g.marcada = MarcaIvaSi(f[k].toString());
                    g.negativa = f[k + 1].isValid() && !f[k + 1].isNull() && f[k + 1].toBool();
                    g.porcentaje = Informes::ImporteDeValor(f[k + 2]);
                    g.equivalencia = Informes::ImporteDeValor(f[k + 3]);
                    g.base = Informes::ImporteDeValor(f[v]);
                    g.cuota = Informes::ImporteDeValor(f[v + 1]);
                    g.recargo = Informes::ImporteDeValor(f[v + 2]);
                    g.lineas = Informes::ImporteDeValor(f[v + 3]).diezmilesimas() / Importe::kEscala;
                    grupos << g;
                }
                return true;
            });
        });
        for (const GrupoLinea& g : grupos)
            Sumar(s, lineas, tabaco, simp, g);
    }
    if (tabaco.lineas > 0) {
        const int* libre = std::find_if(
            std::begin(kFilasRecargoImpresas), std::end(kFilasRecargoImpresas),
            [&](int b) { return lineas[b] == 0 && s[b].esCero() && s[b + 2].esCero(); });
        if (libre != std::end(kFilasRecargoImpresas)) {
            s[*libre] = tabaco.base;
            s[*libre + 1] = Tanto(kRecargoTabaco);
            s[*libre + 2] = tabaco.recargo;
            lineas[*libre] = tabaco.lineas;
        } else {
            s[35] += tabaco.base;
            s[36] += tabaco.recargo;
            avisos << QStringLiteral("Las ventas con el recargo de equivalencia del 1,75 % (labores "
                                     "del tabaco) no caben en el impreso: sus tres filas del "
                                     "recargo ya tienen en este periodo los tipos 0,50, 1,40 y "
                                     "5,20 %. Se han sumado a las modificaciones del recargo, "
                                     "[25] y [26]; corrija el impreso antes de presentarlo.");
        }
    }

    CasillasImportacion c(impreso);
    for (int k = 1; k <= 63; ++k)
        c.numero(1, k, s[k]);
    // Each rate row shows its rate, never its quota over its base: each invoice's quota is
    // rounded on its own, and the row's quota is their sum. How many lines each row adds up is
    // kept with the form for the file's check of the quota.
    for (const auto* tipos : {&kTiposIva, &kTiposRecargo})
        for (const TipoCasillas& t : *tipos)
            c.numero(1, t.lineas, static_cast<double>(lineas[t.base]));
    c.numero(4, 12, s[31]);
    // The additional information: intra-community supplies [59], exports [60], not-subject and
    // reverse-charge operations [61].
    c.numero(4, 2, s[32]);
    c.numero(4, 3, s[65]);
    c.numero(4, 4, s[64]);
    c.numero(3, 82, simp[1]);
    c.numero(3, 84, simp[2]);
    c.numero(3, 86, simp[3]);
    if (!avisos.isEmpty())
        Dialogos::Mensaje(avisos.join(QStringLiteral("\n\n")),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                          QStringLiteral("Importación"));
    AvisarSinMarca(MotivoSinMarcaIva(), sinMarca);
    AvisarSinMarca(MotivoCuotaSinIva(), cuotaSinIva);
    AvisarSinMarca(MotivoSinFecha(), sinFecha);
    AvisarSinMarca(MotivoOtroAnyo(), otroAnyo);

    if (mensual) {
        c.texto(1, 65, QStringLiteral("X"));
        return;
    }
    c.texto(1, 66, QStringLiteral("X"));
    const int trimestre = periodo.meses.isEmpty() ? 0 : (periodo.meses.last() + 2) / 3;
    if (trimestre == 0) return;
    ImportarPaginasSimplificado(c, db, codigo, trimestre, paso);
    if (trimestre == 4) ImportarInformacionAnual(c, db, codigo, clave, paso);
}
