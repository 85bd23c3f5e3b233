#include "entries/acumulacion.h"
#include "forms/import/libro_pagos.h"
#include "platform/report/fila.h"
#include "taxpayers/calculo_modulos.h"

#include <map>
#include <random>
#include <set>
#include <tuple>

// Random books of several activities read twice: once by the program (the entries accumulated,
// the returns imported as the form window imports them) and once here, as plain arithmetic over
// the rows this file wrote, from the text of the 2016 law. Nothing here calls the program's rules:
// each figure is written again from the article it comes from.
//
// Where the two readings may lawfully differ, or where the program settles what the law leaves
// open, the difference is named where it is taken:
// - The allowance for expenses hard to justify (art. 30.2.4.ª LIRPF, 30.2.ª RIRPF): 5 % of each
//   activity's positive yield of the year to date, 2.000 a year for all; the law does not say in
//   which order the activities use up the 2.000 when they pass it: the program gives them first
//   to the activities outside Ceuta and Melilla, then to those there, each in the order of its
//   card, and so does this reading.
// - The 347 threshold (art. 33.1 RD 1065/2007) is taken on the absolute value of a party's year,
//   so that a year of credit notes is declared too.
// - The business module card's figures are the card's own computation, run as its window runs it
//   when the units are typed; this reading derives them again from the Order's amounts.
// - What an entry is of: the user's marks (the income-tax column of each line, the 347 column)
//   say whether it counts at all; the law decides what it counts once it does.
//
// The seed is printed with every failure; RUK_SEMILLA repeats a run and RUK_LIBROS_LEY sets how
// many books a run walks.
namespace lectura_independiente {

constexpr int kLibrosPorDefecto = 300;

int64_t Redondeo(int64_t numerador, int64_t denominador) {
    // Halves away from zero, as money is rounded.
    const int64_t signo = (numerador < 0) != (denominador < 0) ? -1 : 1;
    const int64_t n = numerador < 0 ? -numerador : numerador;
    const int64_t d = denominador < 0 ? -denominador : denominador;
    return signo * ((2 * n + d) / (2 * d));
}

// Cents times a rate in hundredths of a percent, rounded once: 1.000,00 at 21 % is
// Tanto(100000, 2100) = 21000.
int64_t Tanto(int64_t centimos, int64_t centesimas) {
    return Redondeo(centimos * centesimas, 10000);
}

bool En(const QString& valor, std::initializer_list<const char*> lista) {
    for (const char* c : lista)
        if (valor == QLatin1String(c)) return true;
    return false;
}

struct LineaLey {
    int64_t base = 0, cuota = 0, recargo = 0;
    QString marcaIva; // as stored
    bool irpf = false;
};

// One entry as this file wrote it.
struct AsientoLey {
    QChar actividad; // 'D' direct, 'E' business modules, 'A' agricultural modules
    qint64 numero = 0;
    bool ingreso = false;
    QString clase, regimen;
    int mes = 1;
    std::vector<LineaLey> lineas;
    int64_t retencion = 0;
    QString nif;
    qint64 contadorParte = 0;
    QString marca347;
    QString metalico; // the cash mark of an income
    // Under the VAT cash criterion (key "Z"): what was collected or paid, and when.
    bool caja = false;
    int64_t cobrado = 0;
    QDate fechaCobro;
    int64_t total() const {
        int64_t t = 0;
        for (const LineaLey& l : lineas) t += l.base + l.cuota + l.recargo;
        return t;
    }
};

struct DirectaLey {
    qint64 contador = 0;
    bool agraria = false, ceuta = false, normal = false;
};

struct ParteLey {
    qint64 contador = 0;
    QString nif;
};

struct LibroLey {
    std::vector<DirectaLey> directas;
    qint64 empresarial = 0, agraria = 0; // the module activities, 0 when none
    // The business module card (retail of office furniture, IAE 659.2): its units of salaried
    // staff, energy (100 kWh) and premises (m2), one non-salaried person, and whether it is in
    // Ceuta or Melilla.
    int asalariados = 0, energia = 0, superficie = 0;
    bool empresarialCeuta = false;
    std::vector<ParteLey> partes;
    std::vector<AsientoLey> asientos;
};

class Azar {
public:
    explicit Azar(uint32_t s) : motor_(s) {}
    int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(motor_); }
    bool tanto(int sobreCien) { return entre(0, 99) < sobreCien; }
    template <class T>
    T de(std::initializer_list<T> l) {
        return *(l.begin() + entre(0, int(l.size()) - 1));
    }

private:
    std::mt19937 motor_;
};

qint64 Ultimo(const char* tabla) {
    qint64 r = 0;
    DbDatos.recorrerFilas(QStringLiteral("SELECT Max(Contador) FROM [%1]").arg(QString::fromLatin1(tabla)),
                          {}, [&r](const QVector<QVariant>& f) {
                              r = f[0].toLongLong();
                              return false;
                          });
    return r;
}

QVariant Centimos(int64_t c) {
    return QVariant::fromValue(Importe::desdeCentimos(c));
}

LibroLey CrearLibro(Azar& azar) {
    const QString c = kCodigo303;
    // One transaction for the whole book: each statement alone would be a commit the disk syncs.
    Espacio().beginTrans();
    for (const char* tabla : {"Movimientos", "Actividades Directas", "Modulos Empresariales",
                              "Modulos Agrarios", "ClientesProveedores"})
        DbDatos.execute(QStringLiteral("DELETE FROM [%1] WHERE Codigo = ?").arg(QString::fromLatin1(tabla)),
                        {c});
    DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones WHERE Codigo = ?"), {QString(u'E' + c)});
    LibroLey libro;
    // One method for all the direct activities (art. 28.1 RIRPF).
    const bool normal = azar.tanto(20);
    for (int a = azar.entre(1, 3); a > 0; --a) {
        DirectaLey d;
        d.agraria = azar.tanto(15);
        const char* postal = azar.de({"28001", "42001", "51001", "52002"});
        d.ceuta = QByteArray(postal).startsWith("51") || QByteArray(postal).startsWith("52");
        d.normal = normal;
        DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, TipoActividad, "
                                       "Epigrafe, RegimenIVA, Regimen, CoeficienteGastos, "
                                       "CodigoPostal, NetoAnterior) VALUES (?, ?, '659.4', 'G', ?, ?, ?, ?)"),
                        {c, d.agraria ? QStringLiteral("A") : QStringLiteral("E"),
                         normal ? QStringLiteral("N") : QStringLiteral("S"), Centimos(500),
                         QString::fromLatin1(postal), Centimos(2000000)});
        d.contador = Ultimo("Actividades Directas");
        libro.directas.push_back(d);
    }
    if (azar.tanto(50)) {
        libro.asalariados = azar.entre(0, 1);
        libro.energia = azar.entre(10, 200);
        libro.superficie = azar.entre(20, 300);
        libro.empresarialCeuta = azar.tanto(25);
        DbDatos.execute(QStringLiteral("INSERT INTO [Modulos Empresariales] (Codigo, Epigrafe, "
                                       "CeutaMelilla, NetoAnterior) VALUES (?, '6592', ?, ?)"),
                        {c, libro.empresarialCeuta ? QStringLiteral("Sí") : QStringLiteral("No"),
                         Centimos(2000000)});
        libro.empresarial = Ultimo("Modulos Empresariales");
    }
    if (azar.tanto(50)) {
        DbDatos.execute(QStringLiteral("INSERT INTO [Modulos Agrarios] (Codigo, Epigrafe, "
                                       "IndiceJovenes, NetoAnterior) VALUES (?, '011', 'No', ?)"),
                        {c, Centimos(2000000)});
        libro.agraria = Ultimo("Modulos Agrarios");
    }
    // Parties: two records may share a NIF (two premises of one lessor), one may have none.
    const int partes = azar.entre(3, 7);
    for (int p = 0; p < partes; ++p) {
        QString nif = QStringLiteral("B%1").arg(p + 1, 8, 10, QLatin1Char('0'));
        if (p > 0 && azar.tanto(20)) nif = libro.partes[size_t(azar.entre(0, p - 1))].nif;
        if (azar.tanto(8)) nif.clear();
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre) "
                                       "VALUES (?, ?, ?)"),
                        {c, nif, QStringLiteral("Tercero %1").arg(p + 1)});
        libro.partes.push_back({Ultimo("ClientesProveedores"), nif});
    }
    // Whether each party's rents bear a withholding: every rent of one lessor alike.
    std::map<qint64, bool> conRetencion;
    for (const ParteLey& p : libro.partes) conRetencion[p.contador] = azar.tanto(50);

    const int entradas = azar.entre(10, 45);
    for (int i = 0; i < entradas; ++i) {
        AsientoLey a;
        const int donde = azar.entre(0, 9);
        if (donde == 8 && libro.empresarial) {
            a.actividad = u'E';
            a.numero = libro.empresarial;
        } else if (donde == 9 && libro.agraria) {
            a.actividad = u'A';
            a.numero = libro.agraria;
        } else {
            a.actividad = u'D';
            a.numero = libro.directas[size_t(azar.entre(0, int(libro.directas.size()) - 1))].contador;
        }
        a.ingreso = azar.tanto(55);
        a.clase = QString::fromLatin1(
            azar.de({"+", "+", "+", "A", "A", "F", "S", "P", "I", "D", "G", "B", "C", "H", "K", "X", "M", "E"}));
        // Income of a depreciation or a payroll is no entry anyone makes.
        if (a.ingreso && En(a.clase, {"M", "E"})) a.clase = QStringLiteral("+");
        a.regimen = a.actividad == u'A' ? QStringLiteral("A")
                    : azar.tanto(85)   ? QStringLiteral("G")
                                       : QStringLiteral("R");
        a.mes = azar.entre(1, 12);
        const int64_t signo = azar.tanto(8) ? -1 : 1;
        const bool todasIrpf = azar.tanto(50);
        const bool irpfComun = azar.tanto(85);
        for (int l = azar.entre(1, 3); l > 0; --l) {
            LineaLey x;
            x.base = signo * azar.entre(100, 600000);
            const int64_t tipo = azar.de({2100, 2100, 1000, 400, 0});
            x.cuota = Tanto(x.base, tipo);
            if (a.regimen == u"R" && !a.ingreso && tipo == 2100) x.recargo = Tanto(x.base, 520);
            x.marcaIva = QString::fromUtf8(azar.de({"Sí", "Sí", "Sí", "No", "Ex", "", "sí"}));
            // Under the surcharge regime the whole invoice counts: its lines are marked alike.
            x.irpf = a.regimen == u"R" ? irpfComun : todasIrpf ? irpfComun : azar.tanto(75);
            a.lineas.push_back(x);
        }
        if (azar.tanto(30))
            a.retencion = Tanto(a.lineas[0].base, azar.de({100, 200, 1500, 1900}));
        // A party by its record, by its NIF alone, or none.
        const ParteLey& p = libro.partes[size_t(azar.entre(0, partes - 1))];
        const int como = azar.entre(0, 9);
        if (como < 7) {
            a.nif = p.nif;
            a.contadorParte = p.contador;
        } else if (como < 9) {
            a.nif = p.nif;
        }
        // A rent paid bears a withholding as its lessor's rents mostly do; now and then one of a
        // lessor whose rents bear it does not (a payment the tenant forgot to withhold from).
        if (a.clase == u"A" && !a.ingreso) {
            const bool retiene = (a.contadorParte ? conRetencion[a.contadorParte] : azar.tanto(50)) &&
                                 azar.tanto(85);
            a.retencion = retiene ? Tanto(a.lineas[0].base, 1900) : 0;
            if (retiene && a.retencion == 0) a.retencion = signo;
        }
        a.marca347 = QString::fromUtf8(azar.de({"Sí", "Sí", "Sí", "Sí", "No", "", "sí"}));
        if (a.ingreso) a.metalico = QString::fromUtf8(azar.de({"", "No", "Sí", "Sí"}));
        // Now and then an operation other than a rent is under the VAT cash criterion, collected
        // or paid in whole or in half, in the year or the next. It bears no withholding here:
        // which quarter's 130 deducts a withholding collected after the invoice is not settled by
        // this reading.
        if (a.clase != u"A" && azar.tanto(12)) {
            a.caja = true;
            a.retencion = 0;
            a.cobrado = azar.tanto(60) ? a.total() : a.total() / 2;
            a.fechaCobro = QDate(azar.tanto(80) ? 2016 : 2017, azar.entre(a.mes, 12), 15);
        }
        libro.asientos.push_back(a);

        QStringList columnas{"Codigo", "TipoActividad", "NumeroActividad", "TipoIG", "RegimenIva",
                             "Fecha", "FechaFactura", "NumConcepto", "ClaseMov", "ImporteFactura",
                             "Retencion", "NifClienteProveedor", "ContadorClienteProveedor", "C3471",
                             "Metalico", "ClaveCriterioCaja", "ImporteCriterioCaja",
                             "FechaCobroCriterioCaja"};
        const QDate fecha(2016, a.mes, azar.entre(1, 28));
        QVariantList v{c, QString(a.actividad), a.numero, a.ingreso ? QStringLiteral("I") : QStringLiteral("G"),
                       a.regimen, fecha, fecha, 1, a.clase, Centimos(a.total() - a.retencion),
                       Centimos(a.retencion), a.nif, a.contadorParte, a.marca347, a.metalico,
                       a.caja ? QStringLiteral("Z") : QString(), Centimos(a.cobrado),
                       a.caja ? QVariant(a.fechaCobro) : QVariant()};
        for (int l = 0; l < 3; ++l) {
            const QString n = QString::number(l + 1);
            columnas << "BaseImponible" + n << "CuotaIva" + n << "CuotaEquivalencia" + n
                     << "IvaDeducible" + n << "IRPF" + n;
            const LineaLey x = l < int(a.lineas.size()) ? a.lineas[size_t(l)] : LineaLey();
            v << Centimos(x.base) << Centimos(x.cuota) << Centimos(x.recargo)
              << (l < int(a.lineas.size()) ? x.marcaIva : QStringLiteral("Sí"))
              << (x.irpf ? QStringLiteral("Sí") : QStringLiteral("No"));
        }
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (%1) VALUES (%2)")
                            .arg(columnas.join(u','), QStringList(columnas.size(), QStringLiteral("?")).join(u',')),
                        v);
    }
    Espacio().commitTrans();
    return libro;
}

// ---- The law's reading ----

bool MarcaSi(const QString& m) {
    return m.trimmed().compare(u"Sí", Qt::CaseInsensitive) == 0;
}

// Income of the activity (art. 28 LIRPF and the accounting it refers to): the taxpayer's sales,
// services, rents, fees, deliveries and exports, and what is not subject to VAT; not a fund
// provision or outlay (no income of his), nor the counterpart of an acquisition whose VAT he pays
// himself (intra-community "B", "C", imports "D", "G", reverse charge "I": output VAT booked
// against the deduction, no income).
bool IngresoDeLaActividad(const AsientoLey& a) {
    return En(a.clase, {"+", "A", "F", "H", "K", "X"});
}

// Expense of the year: every purchase, service, rent, fee, payroll and the year's depreciation;
// not a fund provision or outlay, nor a capital good bought ("I", "C", "G": its depreciation
// is the expense, art. 28 LIRPF).
bool GastoDelAnyo(const AsientoLey& a) {
    return !En(a.clase, {"S", "P", "I", "C", "G"});
}

// The VAT quota of an expense's line the taxpayer deducts (Ley 37/1992 arts. 92 to 99): a line
// charged with VAT ("Sí") of an operation that gives the right (purchases and services, rents,
// fees, imports, intra-community acquisitions, reverse charges); the rest is part of the cost.
bool CuotaDeducida(const AsientoLey& a, const LineaLey& l) {
    return MarcaSi(l.marcaIva) && En(a.clase, {"+", "A", "F", "S", "P", "I", "D", "G", "B", "C"});
}

// What an entry adds to its activity's income or expenses, and its withholding (of an income).
struct Cifras {
    int64_t importe = 0, retencion = 0;
    bool cuenta = false;
};
Cifras CifrasDe(const AsientoLey& a) {
    Cifras r;
    bool alguna = false;
    for (const LineaLey& l : a.lineas) alguna = alguna || l.irpf;
    if (!alguna) return r;
    if (a.ingreso ? !IngresoDeLaActividad(a) : !GastoDelAnyo(a)) return r;
    r.cuenta = true;
    // The surcharge and agricultural regimes: the whole invoice is the retailer's or farmer's
    // income or cost (he settles no VAT of his own: arts. 129 and 154 LIVA).
    const bool todo = a.regimen == u"R" || a.regimen == u"A";
    for (const LineaLey& l : a.lineas) {
        if (!todo && !l.irpf) continue;
        r.importe += l.base;
        if (todo || (!a.ingreso && !CuotaDeducida(a, l))) r.importe += l.cuota + l.recargo;
    }
    if (a.ingreso) r.retencion = a.retencion;
    return r;
}

int Trimestre(int mes) {
    return (mes - 1) / 3;
}

struct Esperado130 {
    std::array<int64_t, 12> c{}; // boxes 1 to 11
};

// The 130 of each quarter (arts. 110.1 a) and c), 110.2 and 110.3 RIRPF), the earlier quarters'
// [07] kept as the return would have them.
std::array<Esperado130, 4> Ley130(const LibroLey& libro) {
    std::array<Esperado130, 4> r{};
    int64_t anteriores07 = 0;
    for (int t = 1; t <= 4; ++t) {
        Esperado130& e = r[size_t(t - 1)];
        int64_t provision = 200000, netoCeuta = 0;
        for (const bool ceuta : {false, true})
            for (const DirectaLey& d : libro.directas) {
                if (d.ceuta != ceuta || d.agraria) continue;
                int64_t ingresos = 0, gastos = 0, retenciones = 0;
                for (const AsientoLey& a : libro.asientos) {
                    if (a.actividad != u'D' || a.numero != d.contador || Trimestre(a.mes) >= t) continue;
                    const Cifras x = CifrasDe(a);
                    if (!x.cuenta) continue;
                    (a.ingreso ? ingresos : gastos) += x.importe;
                    retenciones += x.retencion;
                }
                // 5 % of the positive yield in the simplified method only.
                int64_t dificil = 0;
                if (!d.normal && ingresos - gastos > 0)
                    dificil = std::min(Tanto(ingresos - gastos, 500), provision);
                provision -= dificil;
                e.c[1] += ingresos;
                e.c[2] += gastos + dificil;
                e.c[6] += retenciones;
                if (ceuta) netoCeuta += ingresos - gastos - dificil;
            }
        e.c[3] = e.c[1] - e.c[2];
        // 20 % of a positive yield; the part earned in Ceuta and Melilla, as far as the whole
        // yield reaches, at 8 %.
        if (e.c[3] > 0) {
            const int64_t reducido = std::clamp<int64_t>(netoCeuta, 0, e.c[3]);
            e.c[4] = Redondeo(e.c[3] * 20 - reducido * 12, 100);
        }
        e.c[5] = anteriores07;
        e.c[7] = e.c[4] - e.c[5] - e.c[6];
        if (e.c[7] > 0) anteriores07 += e.c[7];
        // Section II: the agricultural activities' income of the quarter, 2 % (0,8 % there).
        int64_t general = 0, enCeuta = 0, retenciones = 0;
        for (const DirectaLey& d : libro.directas) {
            if (!d.agraria) continue;
            for (const AsientoLey& a : libro.asientos) {
                if (a.actividad != u'D' || a.numero != d.contador || Trimestre(a.mes) != t - 1 || !a.ingreso)
                    continue;
                const Cifras x = CifrasDe(a);
                if (!x.cuenta) continue;
                (d.ceuta ? enCeuta : general) += x.importe;
                retenciones += x.retencion;
            }
        }
        e.c[8] = general + enCeuta;
        // As in the 131, a quarter whose credit notes pass its sales pays nothing (the form's
        // [09] is 2 % of a positive [08]).
        e.c[9] = std::max<int64_t>(0, Tanto(general, 200) + Tanto(enCeuta, 80));
        e.c[10] = e.c[9] > 0 ? retenciones : 0;
        e.c[11] = e.c[9] - e.c[10];
    }
    return r;
}

// The 131's business part (art. 110.1 b) and 110.2 RIRPF, Orden HAP/2430/2015 annex II): the
// yield of the modules of IAE 659.2 (4.157,08 a salaried person, 16.521,25 a non-salaried one,
// 56,69 per 100 kWh, 17,01 per m2), less the employment incentive (0,10 of the salaried person's
// amount for the first person), the excess index (1,30 on what passes 30.718,31), less the
// general reduction of 5 % of 2016; the instalment is 4 % of it, 3 % with one salaried person, 2 %
// without, reduced by 60 % in Ceuta and Melilla, the same each quarter.
struct Modulos131 {
    int64_t neto = 0, cuota = 0;
};
Modulos131 Ley131Modulos(const LibroLey& libro) {
    int64_t rdto = libro.asalariados * 415708 + 1652125 + libro.energia * 5669 + libro.superficie * 1701;
    rdto -= libro.asalariados * Tanto(415708, 1000);
    if (rdto > 3071831) rdto = 3071831 + Tanto(rdto - 3071831, 13000);
    Modulos131 r;
    r.neto = rdto - Tanto(rdto, 500);
    const int64_t tipo = libro.asalariados == 1 ? 300 : 200;
    r.cuota = Tanto(r.neto, libro.empresarialCeuta ? tipo * 40 / 100 : tipo);
    return r;
}

// The 131's agricultural part and its withholdings (art. 110.1 c) and 110.3 b) RIRPF): the
// quarter's volume of income of the agricultural activity, 2 % of it, and the withholdings of
// the agricultural income and of the 1 % withheld from the business activity's own sales and
// services (art. 95.6.2.º RIRPF).
struct Esperado131 {
    int64_t volumen = 0, pago = 0, retenciones = 0;
};
std::array<Esperado131, 4> Ley131(const LibroLey& libro) {
    std::array<Esperado131, 4> r{};
    for (const AsientoLey& a : libro.asientos) {
        Esperado131& e = r[size_t(Trimestre(a.mes))];
        if (a.actividad == u'A' && a.ingreso) {
            const Cifras x = CifrasDe(a);
            if (!x.cuenta) continue;
            e.volumen += x.importe;
            e.retenciones += x.retencion;
        } else if (a.actividad == u'E' && a.ingreso && En(a.clase, {"+", "X", "H", "K"})) {
            e.retenciones += a.retencion;
        }
    }
    // A quarter whose credit notes pass its sales pays nothing: the form's [05] is 2 % of a
    // positive [04] (no instalment is negative; the 131's own definition of the box).
    for (Esperado131& e : r) e.pago = e.volumen > 0 ? Tanto(e.volumen, 200) : 0;
    return r;
}

// The record a rent or an operation with a third party belongs to: the one the entry names, else
// the first of its NIF; "N" + NIF for a NIF without record, "E" + its place for an entry without
// NIF.
QString Perceptor(const LibroLey& libro, const AsientoLey& a, size_t i) {
    for (const ParteLey& p : libro.partes)
        if (a.contadorParte && p.contador == a.contadorParte) return QStringLiteral("C%1").arg(p.contador);
    if (!a.nif.isEmpty())
        for (const ParteLey& p : libro.partes)
            if (p.nif == a.nif) return QStringLiteral("C%1").arg(p.contador);
    return a.nif.isEmpty() ? QStringLiteral("E%1").arg(i) : u'N' + a.nif;
}

QString NifDe(const LibroLey& libro, const QString& perceptor, const AsientoLey& a) {
    if (perceptor.startsWith(u'C'))
        for (const ParteLey& p : libro.partes)
            if (QStringLiteral("C%1").arg(p.contador) == perceptor) return p.nif.isEmpty() ? a.nif : p.nif;
    return a.nif;
}

// The rents paid of the lessors whose rents bore a withholding (art. 101.8 LIRPF); art. 75.3
// RIRPF exempts a lessor (a rent of up to 900 a year to him, a letting that is his activity), so
// the year of each lessor decides: by lessor record, base and withholding of the months.
std::map<QString, std::pair<int64_t, int64_t>> Arrendadores(const LibroLey& libro,
                                                            int desdeMes, int hastaMes,
                                                            std::map<QString, QString>* nifs) {
    std::map<QString, int64_t> delAnyo;
    for (size_t i = 0; i < libro.asientos.size(); ++i) {
        const AsientoLey& a = libro.asientos[i];
        if (!a.ingreso && a.clase == u"A") delAnyo[Perceptor(libro, a, i)] += a.retencion;
    }
    std::map<QString, std::pair<int64_t, int64_t>> r;
    for (size_t i = 0; i < libro.asientos.size(); ++i) {
        const AsientoLey& a = libro.asientos[i];
        if (a.ingreso || a.clase != u"A" || delAnyo[Perceptor(libro, a, i)] == 0 ||
            a.mes < desdeMes || a.mes > hastaMes)
            continue;
        const QString p = Perceptor(libro, a, i);
        int64_t base = 0;
        for (const LineaLey& l : a.lineas) base += l.base;
        r[p].first += base;
        r[p].second += a.retencion;
        if (nifs && !(*nifs).count(p)) (*nifs)[p] = NifDe(libro, p, a);
        if (nifs && (*nifs)[p].isEmpty()) (*nifs)[p] = a.nif;
    }
    std::erase_if(r, [](const auto& x) { return x.second.first == 0 && x.second.second == 0; });
    return r;
}

// The 347 (art. 33 RD 1065/2007): per party record, the operations marked for it that art. 33.2
// does not leave out (imports, exports, intra-community operations, payrolls; fund provisions and
// outlays are no operations of the taxpayer), the amount with VAT (invoice plus withholding); the
// purchases (key A) or the sales (key B) of a party above 3.005,06 in the year; rents of premises
// apart (local). Art. 33.2 i) leaves out what another return of the taxpayer declares: the rents
// paid to a lessor whose rents bore a withholding, all of them, are the 180's (Arrendadores),
// whatever each entry's mark, and do not count towards the threshold; the rents received are
// declared whatever the tenant withheld (the tenant's 180 is no return of the taxpayer's). Any
// other operation that bore a withholding, paid or received, the payer declares in the 190: it is
// in neither side's 347 and does not count towards the threshold.
// Each amount by the quarter of its invoice (art. 34.1 b); the operations under the VAT cash
// criterion in a record of their own, with what was collected or paid in the year (art. 34.1 f
// and g), without quarters, as the Order's example lists them; the cash received from a party
// above 6.000 once, on its sales record, or on its rent record when it sold nothing (art. 34.1
// h); a premises record for each tenant declared (art. 34.1 i).
struct Declarado {
    QString nif;
    QChar clave;
    bool local = false, caja = false;
    int64_t importe = 0, cobrado = 0, metalico = 0;
    std::array<int64_t, 4> trimestres{};
    auto orden() const {
        return std::tuple(nif, clave.unicode(), local, caja, importe, cobrado, metalico, trimestres);
    }
    bool operator<(const Declarado& o) const { return orden() < o.orden(); }
    bool operator==(const Declarado& o) const { return orden() == o.orden(); }
    std::string texto() const {
        std::string r = nif.toStdString() + " " + char(clave.unicode()) + (local ? " local" : "") +
                         (caja ? " caja" : "") + " " + std::to_string(importe) + " cobrado " +
                         std::to_string(cobrado) + " metálico " + std::to_string(metalico) + " [";
        for (int64_t t : trimestres) r += " " + std::to_string(t);
        return r + " ]";
    }
};
struct Ley347Esperada {
    std::multiset<Declarado> declarados;
    std::multiset<std::pair<QString, int64_t>> locales; // tenant's NIF, rent of the year
};
Ley347Esperada Ley347(const LibroLey& libro) {
    std::map<QString, int64_t> retenidoDelArrendador;
    for (size_t i = 0; i < libro.asientos.size(); ++i) {
        const AsientoLey& a = libro.asientos[i];
        if (!a.ingreso && a.clase == u"A") retenidoDelArrendador[Perceptor(libro, a, i)] += a.retencion;
    }
    struct Clase {
        int64_t total = 0, caja = 0, cobrado = 0;
        std::array<int64_t, 4> trimestres{};
    };
    enum { kCompras, kVentas, kArrGastos, kArrIngresos };
    struct Sumas {
        std::array<Clase, 4> clases;
        int64_t metalico = 0;
    };
    std::map<qint64, Sumas> porParte;
    for (const AsientoLey& a : libro.asientos) {
        if (!MarcaSi(a.marca347) || a.nif.trimmed().isEmpty()) continue;
        if (En(a.clase, {"P", "S", "D", "G", "K", "B", "C", "H", "E"})) continue;
        // What bore a withholding the payer declares in the 190, rents apart.
        if (a.retencion != 0 && a.clase != u"A") continue;
        qint64 parte = a.contadorParte;
        if (!parte)
            for (const ParteLey& p : libro.partes)
                if (p.nif == a.nif) {
                    parte = p.contador;
                    break;
                }
        if (!parte) continue;
        Sumas& s = porParte[parte];
        const int64_t importe = a.total();
        Clase& k = s.clases[size_t(a.clase == u"A" ? (a.ingreso ? kArrIngresos : kArrGastos)
                                                   : (a.ingreso ? kVentas : kCompras))];
        k.total += importe;
        if (a.caja) {
            k.caja += importe;
            if (a.fechaCobro.year() == 2016) k.cobrado += a.cobrado;
        } else {
            k.trimestres[size_t(Trimestre(a.mes))] += importe;
        }
        if (a.ingreso && MarcaSi(a.metalico)) s.metalico += importe;
    }
    Ley347Esperada r;
    for (const ParteLey& p : libro.partes) {
        const auto it = porParte.find(p.contador);
        if (it == porParte.end()) continue;
        const Sumas& s = it->second;
        const auto declarar = [&](QChar clave, bool local, const Clase& k, int64_t metalico) {
            if (k.caja != 0 || k.cobrado != 0)
                r.declarados.insert({p.nif, clave, local, true, k.caja, k.cobrado, 0, {}});
            if (k.total - k.caja != 0 || metalico != 0)
                r.declarados.insert({p.nif, clave, local, false, k.total - k.caja, 0, metalico, k.trimestres});
        };
        Clase arrGastos = s.clases[kArrGastos];
        if (retenidoDelArrendador[QStringLiteral("C%1").arg(p.contador)] != 0) arrGastos = {};
        const Clase& compras = s.clases[kCompras];
        if (std::llabs(compras.total + arrGastos.total) > 300506) {
            if (compras.total != 0) declarar(u'A', false, compras, 0);
            if (arrGastos.total != 0) declarar(u'A', true, arrGastos, 0);
        }
        const Clase& ventas = s.clases[kVentas];
        const Clase& arrIngresos = s.clases[kArrIngresos];
        const int64_t metalico = s.metalico > 600000 ? s.metalico : 0;
        if (std::llabs(ventas.total + arrIngresos.total) > 300506) {
            if (ventas.total != 0) declarar(u'B', false, ventas, metalico);
            if (arrIngresos.total != 0) {
                declarar(u'B', true, arrIngresos, ventas.total != 0 ? 0 : metalico);
                r.locales.insert({p.nif, arrIngresos.total});
            }
        }
    }
    return r;
}

// The book, to read a failure by.
std::string Listado(const LibroLey& libro) {
    std::string r;
    for (const DirectaLey& d : libro.directas)
        r += "\nactividad " + std::to_string(d.contador) + (d.ceuta ? " Ceuta" : "") +
             (d.agraria ? " agraria" : "") + (d.normal ? " normal" : "");
    for (const AsientoLey& a : libro.asientos) {
        r += "\n" + QString(a.actividad).toStdString() + std::to_string(a.numero) + " " +
             (a.ingreso ? "I " : "G ") + a.clase.toStdString() + " " + a.regimen.toStdString() +
             " mes " + std::to_string(a.mes) + " ret " + std::to_string(a.retencion);
        for (const LineaLey& l : a.lineas)
            r += " [" + std::to_string(l.base) + "+" + std::to_string(l.cuota) + "+" +
                 std::to_string(l.recargo) + " " + l.marcaIva.toStdString() + (l.irpf ? " irpf]" : "]");
    }
    return r;
}

// ---- The program's reading ----

class LecturaIndependiente : public LibroPagos {
protected:
    int64_t Cent(int hoja, int casilla) const { return std::llround(Casilla(hoja, casilla) * 100); }

    void Acumular(const LibroLey& libro) {
        const auto acumular = [](const char* tipo, qint64 numero) {
            PeticionAcumulacion p;
            p.codigo = kCodigo303;
            p.tipoActividad = QString::fromLatin1(tipo);
            p.numeroActividad = numero;
            AcumularMovimientos(DbDatos, p);
        };
        for (const DirectaLey& d : libro.directas) acumular("D", d.contador);
        if (libro.empresarial) acumular("E", libro.empresarial);
        if (libro.agraria) acumular("A", libro.agraria);
    }

    // The business module card's figures as its window works them out when the units are typed
    // (the legal row's amounts per unit and excess threshold shown on the card), saved.
    void TarjetaModulos(const LibroLey& libro) {
        if (!libro.empresarial) return;
        QStringList campos(kCamposModulosEmpre);
        campos[kEpigrafe] = QStringLiteral("6592");
        const int unidades[] = {libro.asalariados, 1, libro.energia, libro.superficie};
        const char* precios[] = {"4157,08", "16521,25", "56,69", "17,01"};
        for (int i = 0; i < 4; ++i) {
            campos[kUnidad1 + i] = QString::number(unidades[i]);
            campos[kPrecio1 + i] = QString::fromLatin1(precios[i]);
        }
        for (int i = 0; i < 4; ++i) CalRdtoModulo(campos, kUnidad1 + i);
        const ResultadoCalculo r =
            Calculo(campos, kUnidad1, FilaLegalModulos{*Importe::desdeTexto(QStringLiteral("30718.31"))},
                    libro.empresarialCeuta);
        ASSERT_EQ(r.fallo, FalloCalculo::Ninguno) << r.mensaje.toStdString();
        QVariantList v;
        for (int q = 0; q < 4; ++q) v << QVariant::fromValue(ImporteModulos(r.campos[kNetoTrimestre1 + q]));
        for (int q = 0; q < 4; ++q) v << QVariant::fromValue(ImporteModulos(r.campos[kCuotaTrimestre1 + q]));
        v << libro.empresarial;
        DbDatos.execute(QStringLiteral("UPDATE [Modulos Empresariales] SET NetoTrimestre1 = ?, "
                                       "NetoTrimestre2 = ?, NetoTrimestre3 = ?, NetoTrimestre4 = ?, "
                                       "CuotaTrimestre1 = ?, CuotaTrimestre2 = ?, CuotaTrimestre3 = ?, "
                                       "CuotaTrimestre4 = ? WHERE Contador = ?"),
                        v);
    }

    void Resumen(const QString& modelo) {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("TelefonoContacto"), QStringLiteral("975000000"));
        contribuyente.poner(QStringLiteral("PersonaContacto"), QStringLiteral("Ana García"));
        Importar(modelo, QStringLiteral("A"), ImportarDatosResumenes, QDate(2017, 1, 20));
    }

    // The quarter's 130, 131 or 115 as the window imports it.
    void Pago(const QString& modelo, int trimestre) {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("Poblacion"), QStringLiteral("SORIA"));
        Importar(modelo, QString::number(trimestre), ImportarDatosModelo, QDate(2016, 4, 12));
    }

    // As the fixture's ImportarImpreso, with each form loaded once a run and copied for every
    // import: a form as loaded does not depend on the book (it is loaded beside an empty data
    // file) and is cleared before the import, and loading is most of what an import costs.
    void Importar(const QString& modelo, const QString& periodo,
                  void (*importar)(ImportacionImpreso&, const FuenteImportacion&), const QDate& hoy) {
        const QString clave = modelo + u'/' + periodo;
        auto cargado = cargados_.constFind(clave);
        if (cargado == cargados_.cend()) {
            ImpresoCargado nuevo;
            ASSERT_TRUE(CargarImpresoConstruido(nuevo, modelo, periodo, contribuyente));
            cargado = cargados_.insert(clave, nuevo);
        }
        impreso = *cargado;
        impreso.contexto.prefijo = QStringLiteral("E");
        impreso.contexto.codigo = kCodigo303;
        impreso.contexto.contribuyente = &contribuyente;
        LimpiarParaImportar(impreso);
        importacion = ImportacionImpreso();
        importacion.codigoContribuyente = kCodigo303;
        importacion.periodo = periodo;
        importacion.codigoModelo = modelo;
        importacion.participacion = Importe::desdeEntero(100);
        importacion.impreso = &impreso;
        importacion.prefijo = QStringLiteral("E");
        importacion.identificador = kCodigo303;
        importacion.pagoHipoteca = QStringLiteral("No");
        FuenteImportacion fuente;
        fuente.datos = &DbDatos;
        fuente.contribuyente = &contribuyente;
        fuente.pathDatos = PathDatos;
        fuente.hoy = hoy;
        importar(importacion, fuente);
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
    }

    QHash<QString, ImpresoCargado> cargados_;
};

// About 25 s of a Debug build: each of its three hundred books imports and saves four 130s,
// the 131, four 115s, the 180 and the 347 through the forms engine, and fewer books would leave
// classes, regimes, marks and places untried in a run.
TEST_F(LecturaIndependiente, LasDeclaracionesSegunLaLey) {
    const uint32_t semilla = qEnvironmentVariableIsSet("RUK_SEMILLA")
                                 ? uint32_t(qEnvironmentVariableIntValue("RUK_SEMILLA"))
                                 : std::random_device{}();
    const int libros = qEnvironmentVariableIsSet("RUK_LIBROS_LEY")
                           ? qEnvironmentVariableIntValue("RUK_LIBROS_LEY")
                           : kLibrosPorDefecto;
    SCOPED_TRACE("semilla " + std::to_string(semilla) + " (RUK_SEMILLA repite la serie)");
    Azar azar(semilla);
    for (int n = 0; n < libros && !HasFailure(); ++n) {
        SCOPED_TRACE("libro " + std::to_string(n));
        const LibroLey libro = CrearLibro(azar);
        Acumular(libro);
        TarjetaModulos(libro);

        const auto ley130 = Ley130(libro);
        for (int t = 1; t <= 4; ++t) {
            SCOPED_TRACE("130 del trimestre " + std::to_string(t));
            Pago(QStringLiteral("130"), t);
            for (int k = 1; k <= 11; ++k)
                EXPECT_EQ(Cent(1, k), ley130[size_t(t - 1)].c[size_t(k)]) << "[" << k << "]"
                                                                          << Listado(libro);
            Guardar();
        }

        if (libro.empresarial || libro.agraria) {
            const auto ley131 = Ley131(libro);
            const Modulos131 modulos = libro.empresarial ? Ley131Modulos(libro) : Modulos131();
            for (int t = 1; t <= 4; ++t) {
                SCOPED_TRACE("131 del trimestre " + std::to_string(t));
                Pago(QStringLiteral("131"), t);
                const Esperado131& e = ley131[size_t(t - 1)];
                // The business activity's row (boxes 27 to 30) and [01]; no group without
                // data-base, so [02] and [03] are 0.
                EXPECT_EQ(Cent(1, 28), modulos.neto) << "[28]";
                EXPECT_EQ(Cent(1, 30), modulos.cuota) << "[30]";
                EXPECT_EQ(Cent(1, 1), modulos.cuota) << "[01]";
                EXPECT_EQ(Cent(1, 3), 0) << "[03]";
                EXPECT_EQ(Cent(1, 4), libro.agraria ? e.volumen : 0) << "[04]";
                EXPECT_EQ(Cent(1, 5), libro.agraria ? e.pago : 0) << "[05]";
                EXPECT_EQ(Cent(1, 6), modulos.cuota + (libro.agraria ? e.pago : 0)) << "[06]";
                EXPECT_EQ(Cent(1, 7), e.retenciones) << "[07]";
            }
        }

        // The 115 of each quarter: its lessors as persons (by NIF), bases and withholdings.
        for (int t = 1; t <= 4; ++t) {
            SCOPED_TRACE("115 del trimestre " + std::to_string(t));
            std::map<QString, QString> nifs;
            const auto arrendadores = Arrendadores(libro, 3 * t - 2, 3 * t, &nifs);
            Pago(QStringLiteral("115"), t);
            std::set<QString> personas;
            int64_t base = 0, retencion = 0;
            for (const auto& [p, importes] : arrendadores) {
                personas.insert(nifs[p].isEmpty() ? p : u'N' + nifs[p]);
                base += importes.first;
                retencion += importes.second;
            }
            EXPECT_EQ(Cent(1, 1), int64_t(personas.size()) * 100) << "[01]";
            EXPECT_EQ(Cent(1, 2), base) << "[02]";
            EXPECT_EQ(Cent(1, 3), retencion) << "[03]";
        }

        // The 180: a record per lessor record of the year.
        {
            SCOPED_TRACE("180");
            const auto arrendadores = Arrendadores(libro, 1, 12, nullptr);
            Resumen(QStringLiteral("180"));
            int64_t base = 0, retencion = 0;
            std::multiset<std::pair<int64_t, int64_t>> esperados, hallados;
            for (const auto& [p, importes] : arrendadores) {
                base += importes.first;
                retencion += importes.second;
                esperados.insert(importes);
            }
            for (int k = 0; k < int(arrendadores.size()) && k < 40; ++k)
                hallados.insert({Cent(k / 4 + 1, 28 * (k % 4) + 7), Cent(k / 4 + 1, 28 * (k % 4) + 9)});
            EXPECT_EQ(Cent(11, 10), int64_t(arrendadores.size()) * 100);
            EXPECT_EQ(Cent(11, 11), base);
            EXPECT_EQ(Cent(11, 12), retencion);
            EXPECT_EQ(hallados, esperados);
        }

        // The 347's declared parties and premises.
        {
            SCOPED_TRACE("347");
            Resumen(QStringLiteral("347"));
            std::multiset<Declarado> hallados;
            for (int hoja = 1; hoja <= 30; ++hoja)
                for (int k = 0; k < 4; ++k) {
                    const int b = 1 + 25 * k;
                    const QString clave = Texto(hoja, b + 8).trimmed();
                    if (clave.isEmpty()) continue;
                    Declarado d{Texto(hoja, b + 1).trimmed(), clave.at(0),
                                !Texto(hoja, b + 9).trimmed().isEmpty(),
                                !Texto(hoja, b + 11).trimmed().isEmpty(), Cent(hoja, b + 15),
                                Cent(hoja, b + 17), Cent(hoja, b + 13), {}};
                    for (int t = 0; t < 4; ++t) d.trimestres[size_t(t)] = Cent(hoja, b + 18 + t);
                    hallados.insert(d);
                }
            const Ley347Esperada esperada = Ley347(libro);
            EXPECT_EQ(Cent(33, 1), int64_t(esperada.declarados.size()) * 100);
            EXPECT_TRUE(hallados == esperada.declarados);
            if (hallados != esperada.declarados) {
                for (const Declarado& d : esperada.declarados) ADD_FAILURE() << "ley: " << d.texto();
                for (const Declarado& d : hallados) ADD_FAILURE() << "programa: " << d.texto();
            }
            std::multiset<std::pair<QString, int64_t>> locales;
            for (int j = 0; j < int(esperada.locales.size()) && j < 8; ++j) {
                const int hoja = 31 + j / 4, b = 4 + 23 * (j % 4);
                locales.insert({Texto(hoja, b).trimmed(), Cent(hoja, b + 3)});
            }
            EXPECT_EQ(Cent(33, 3), int64_t(esperada.locales.size()) * 100);
            EXPECT_TRUE(locales == esperada.locales);
        }
    }
}

} // namespace lectura_independiente
