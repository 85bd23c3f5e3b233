/*
 * Builds model 347, the yearly return of operations with third parties, from the taxpayer's client
 * and supplier totals, and reads it back from the form. Importar347 calls Recoger347, which first
 * gathers the cash-criterion operations of each record (LeerCajas) and the lessors whose rents
 * bore a withholding. It then walks the ClientesProveedores rows, turning each into declared
 * records (Declarar) and premises (Local). The result either fills pages 1 to 33 (Rellenar) or,
 * when it does not fit, is checked and written straight to the file (Grabar347Directo). Leer347
 * reads the same boxes back, so CasillaDeclarado, kBloquesInmueble and kCasillasInmueble must stay
 * in step with Rellenar's write order.
 */
#include "forms/import/importar_347.h"

#include "core/rutinas_gen.h"
#include "core/rutinas_texto.h"
#include "entries/renta_actividad.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/lenguaje_calculo.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/importar_modelo.h"
#include "forms/import/importar_retenciones.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/report/fila.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/text/cp1252.h"
#include "platform/text/listas_diseno.h"
#include "platform/ui/dialogos.h"

#include <QDir>
#include <QHash>

namespace {

// Magnitude of an amount, so that a negative total (returns exceeding sales, say) is measured
// against the thresholds by its size.
Importe Absoluto(Importe i) { return i < Importe() ? -i : i; }

// The totals of a party that the section reads, by column.
const char* const kColumnas[] = {
    "Nombre", "Nif", "NifRepresentante", "CodigoPostal", "CodigoPais",
    "VolumenVentas", "VolumenVentas1T", "VolumenVentas2T", "VolumenVentas3T", "VolumenVentas4T",
    "VolumenCompras", "VolumenCompras1T", "VolumenCompras2T", "VolumenCompras3T", "VolumenCompras4T",
    "ArrendadoIngresos", "ArrendadoIngresos1T", "ArrendadoIngresos2T", "ArrendadoIngresos3T", "ArrendadoIngresos4T",
    "ArrendadoGastos", "ArrendadoGastos1T", "ArrendadoGastos2T", "ArrendadoGastos3T", "ArrendadoGastos4T",
    "ArrendadoRetencion", "ImporteMetalico",
    "ImporteInmueble", "ImporteInmueble1T", "ImporteInmueble2T", "ImporteInmueble3T", "ImporteInmueble4T",
    "PagosMediante", "ReferenciaCatastral", "CodigoSituacion", "ArrendadoSiglas", "ArrendadoDomicilio",
    "TipoNumero", "ArrendadoNumero", "Calificacion", "Bloque", "Portal", "ArrendadoEscalera",
    "ArrendadoPiso", "ArrendadoPuerta", "ComplementoDom", "Municipio", "ArrendadoPoblacion",
    "CodigoMunicipio", "ArrendadoCodigoPostal", "Contador"};
// Index into kColumnas and so into each selected row. Every yearly amount takes five slots, its
// total then its four quarters, hence the +5 steps: cVentas is 5, cCompras 10, cArrIngresos 15,
// cArrGastos 20, cArrRetencion 25, cMetalico 26, cInmueble 27 and cPagosMediante 32. Parte::anual
// relies on this layout.
enum Columna : int {
    cNombre, cNif, cNifRep, cCodigoPostal, cPais,
    cVentas, cCompras = cVentas + 5, cArrIngresos = cCompras + 5, cArrGastos = cArrIngresos + 5,
    cArrRetencion = cArrGastos + 5, cMetalico, cInmueble, cPagosMediante = cInmueble + 5,
    cRefCatastral, cSituacion, cSiglas, cDomicilio, cTipoNumero, cNumero, cCalificacion, cBloque,
    cPortal, cEscalera, cPiso, cPuerta, cComplemento, cMunicipio, cPoblacion, cCodigoMunicipio,
    cCodigoPostalLocal, cContador, kNumColumnas
};
// Only the count is checked. A column added to one list but not the other fails to compile, while
// a reordering in just one list shifts every index silently.
static_assert(std::size(kColumnas) == kNumColumnas);

// A year's total and its quarters.
struct Anual {
    Importe total;
    // The empty braces start each quarter at a default (zero) Importe, so sums can simply be added
    // onto it.
    std::array<Importe, 4> trimestres{};
};

// The operations of a party under the cash criterion (the entries with key "Z"), by kind: the
// amount by the general rule, its quarters (taken out of the party's ordinary record) and what
// was collected or paid in 2016.
struct Caja {
    Anual devengo;
    // Only collections dated in 2016 are added here (see LeerCajas).
    Importe cobrado;
};
// Indexes CajaParte; kTiposCaja is the count and must stay last.
enum TipoCaja : int { kCajaVentas, kCajaCompras, kCajaArrIngresos, kCajaArrGastos, kTiposCaja };
using CajaParte = std::array<Caja, kTiposCaja>;

// The quarter of the invoice as the accumulation places it: an undated one in the fourth.
int TrimestreFactura(const QVariant& fecha) {
    const QDate d = fecha.toDate();
    // A null or unparseable date is an invalid QDate and is passed on as no month.
    return TrimestreDe(d.isValid() ? std::optional<int>(d.month()) : std::nullopt);
}

// The cash-criterion operations of each client or supplier record, by its counter.
using LectorCajas = QHash<qint64, CajaParte>;

// Two passes. The first maps each trimmed, upper-cased NIF to its lowest counter, because the rows
// arrive in Contador order and only the first insert for a NIF is kept. The second sums the
// entries keyed "Z" into the record each one resolves to.
LectorCajas LeerCajas(const BaseDatos& db, const QString& codigo) {
    // The entries go to the records the accumulation adds them to (ContadorParte347).
    QHash<QString, qint64> primeroDeNif;
    db.recorrerFilas(QStringLiteral("SELECT Nif, Contador FROM ClientesProveedores WHERE "
                                    "Codigo = ? ORDER BY Contador"),
                     {codigo}, [&](const QVector<QVariant>& f) {
                         const QString nif = f[0].toString().trimmed().toUpper();
                         // Later records with the same NIF are ignored, so duplicate NIFs all
                         // resolve to the earliest record.
                         if (!primeroDeNif.contains(nif)) primeroDeNif.insert(nif, f[1].toLongLong());
                         return true;
                     });
    LectorCajas cajas;
    db.recorrerFilas(
        QStringLiteral("SELECT ContadorClienteProveedor, NifClienteProveedor, TipoIG, ClaseMov, "
                       "FechaFactura, ImporteFactura, Retencion, ImporteCriterioCaja, "
                       "FechaCobroCriterioCaja, C3471 FROM Movimientos WHERE Codigo = ? AND "
                       "ClaveCriterioCaja = 'Z'"),
        {codigo}, [&](const QVector<QVariant>& f) {
            // The mark as the accumulation reads it.
            if (f[9].toString().trimmed().compare(u"Sí", Qt::CaseInsensitive) != 0) return true;
            // A fund provision, an outlay, a class outside the 347 or an operation the 190
            // declares is no operation with the party here: the accumulation leaves it out of the
            // party's record, so it is not taken out of it either.
            if (!Operacion347(f[3].toString()) ||
                RetenidaFuera347(f[3].toString(), Informes::ImporteDeValor(f[6])))
                return true;
            // Resolves the entry to the record its totals were accumulated into, using the direct
            // counter or the NIF map.
            const qint64 contador =
                ContadorParte347(f[1].toString(), f[0].toLongLong(), primeroDeNif);
            // No record to take the amount out of, so the entry is dropped.
            if (contador <= 0) return true;
            CajaParte& parte = cajas[contador];
            // TipoIG "I" puts the entry on the income side and anything else on the expense side.
            // ClaseMov "A" makes it a rent. So "I" with "A" goes to kCajaArrIngresos, and "G" with
            // "C" to kCajaCompras.
            const bool ingreso = f[2].toString().trimmed() == u"I";
            const bool alquiler = f[3].toString().trimmed() == u"A";
            const TipoCaja tipo = ingreso ? (alquiler ? kCajaArrIngresos : kCajaVentas)
                                          : (alquiler ? kCajaArrGastos : kCajaCompras);
            // The amount as the accumulation counts it, in the quarter of the invoice.
            const Importe importe = Informes::ImporteDeValor(f[5]) + Informes::ImporteDeValor(f[6]);
            Caja& c = parte[tipo];
            c.devengo.total += importe;
            c.devengo.trimestres[TrimestreFactura(f[4])] += importe;
            const QDate cobro = f[8].toDate();
            // The amount collected or paid (ImporteCriterioCaja) counts only when its date is
            // valid and falls in 2016. An undated collection adds nothing, even though its accrual
            // was added above.
            if (cobro.isValid() && cobro.year() == 2016) c.cobrado += Informes::ImporteDeValor(f[7]);
            return true;
        });
    return cajas;
}

// Read-only view of one ClientesProveedores row, addressed by Columna. It keeps a reference to the
// row, so it must not outlive the callback's vector.
class Parte {
public:
    explicit Parte(const QVector<QVariant>& f) : f_(f) {}
    // A Null column reads as an empty string instead of whatever toString would make of it.
    QString texto(Columna c) const { return f_[c].isNull() ? QString() : f_[c].toString(); }
    Importe importe(Columna c) const { return Informes::ImporteDeValor(f_[c]); }
    // Reads column c as the total and the four columns after it as the quarters. For cVentas that
    // means columns 5 to 9.
    Anual anual(Columna c) const {
        Anual a{importe(c), {}};
        for (int t = 0; t < 4; ++t) a.trimestres[t] = importe(static_cast<Columna>(c + 1 + t));
        return a;
    }

private:
    const QVector<QVariant>& f_;
};

// The identity fields every record of a party shares. The codes are trimmed while the name is kept
// as typed.
Declarado347 Base(const Parte& p, QChar clave) {
    Declarado347 d;
    d.nif = p.texto(cNif).trimmed();
    d.nifRepresentante = p.texto(cNifRep).trimmed();
    d.nombre = p.texto(cNombre);
    d.codigoPostal = p.texto(cCodigoPostal).trimmed();
    d.codigoPais = p.texto(cPais).trimmed();
    d.clave = clave;
    return d;
}

// Takes the cash-criterion part out of the ordinary totals, quarter by quarter.
Anual Menos(Anual a, const Anual& b) {
    a.total -= b.total;
    for (int t = 0; t < 4; ++t) a.trimestres[t] -= b.trimestres[t];
    return a;
}

// The cash-criterion record of one kind first (as the Order's example lists them), then the
// ordinary record of what is left, each when it has an amount.
void Declarar(QList<Declarado347>& lista, const Parte& p, QChar clave, bool local, const Anual& total,
              const Caja& caja, const Importe& metalico, const Anual& inmuebles) {
    // The cash record carries only the accrued total and what was collected, without quarters. It
    // is written even when only a collection exists.
    if (!caja.devengo.total.esCero() || !caja.cobrado.esCero()) {
        Declarado347 d = Base(p, clave);
        d.local = local;
        d.caja = true;
        d.importe = caja.devengo.total;
        d.cobradoCaja = caja.cobrado;
        lista.append(d);
    }
    // Example: compras 5000 with quarters {1000, 2000, 1000, 1000} and a cash accrual of 1190 in
    // the second quarter leave an ordinary record of 3810 with quarters {1000, 810, 1000, 1000}.
    const Anual resto = Menos(total, caja.devengo);
    // The ordinary record is skipped only when the remainder, the property transfers and the cash
    // are all zero. A party wholly under the cash criterion therefore gets just the cash record.
    if (resto.total.esCero() && inmuebles.total.esCero() && metalico.esCero())
        return;
    Declarado347 d = Base(p, clave);
    d.local = local;
    d.importe = resto.total;
    d.trimestres = resto.trimestres;
    d.metalico = metalico;
    d.inmuebles = inmuebles.total;
    d.inmueblesTrimestre = inmuebles.trimestres;
    lista.append(d);
}

// A premises record for a tenant. Its amount is the yearly rent received (cArrIngresos), and the
// situation keeps only the first character of its trimmed column.
Inmueble347 Local(const Parte& p) {
    Inmueble347 i;
    i.nif = p.texto(cNif).trimmed();
    i.nifRepresentante = p.texto(cNifRep).trimmed();
    i.nombre = p.texto(cNombre);
    i.importe = p.importe(cArrIngresos);
    i.situacion = p.texto(cSituacion).trimmed().left(1);
    i.referenciaCatastral = p.texto(cRefCatastral);
    i.tipoVia = p.texto(cSiglas);
    i.via = p.texto(cDomicilio);
    i.tipoNumero = p.texto(cTipoNumero);
    i.numero = p.texto(cNumero).trimmed();
    i.calificador = p.texto(cCalificacion);
    i.bloque = p.texto(cBloque);
    i.portal = p.texto(cPortal);
    i.escalera = p.texto(cEscalera);
    i.piso = p.texto(cPiso);
    i.puerta = p.texto(cPuerta);
    i.complemento = p.texto(cComplemento);
    // The premises' town is its municipality, as in the 180; the column Municipio, which no
    // window edits, a locality of its own.
    i.municipio = p.texto(cPoblacion);
    i.localidad = p.texto(cMunicipio);
    i.codigoMunicipio = p.texto(cCodigoMunicipio);
    i.codigoPostal = p.texto(cCodigoPostalLocal).trimmed();
    return i;
}

// The boxes of a declared operation on pages 1 to 30: the block after box 1, 26, 51 or 76.
enum CasillaDeclarado : int {
    // Offsets from a block's base b, where b = 1 + 25 * k for the k-th block of a page (k from 0
    // to 3). For block 0 the NIF is box 2, for block 1 it is box 27. The two quarterly runs fill
    // boxes b+18 to b+21 and b+22 to b+25, and bUltimaDeclarado is the block's last box.
    bNif = 1, bNifIva = 2, bDeposito = 3, bNifRepresentante = 4, bNombre = 5, bProvincia = 6, bPais = 7,
    bClave = 8, bLocal = 9, bSeguro = 10, bCaja = 11, bInversion = 12, bMetalico = 13,
    bEjercicioMetalico = 14, bImporte = 15, bInmuebles = 16, bCobradoCaja = 17, bTrimestre1 = 18,
    bInmueblesTrimestre1 = 22, bUltimaDeclarado = 25
};
// The first box of a premises block on pages 31 and 32.
constexpr int kBloquesInmueble[] = {4, 27, 50, 73};
// Boxes per premises block. The first boxes in kBloquesInmueble sit 23 apart, and Rellenar and
// Leer347 each step through exactly 23 boxes.
constexpr int kCasillasInmueble = 23;

// Importar347 calls this only when the declared records and premises fit the form's limits, so the
// page arithmetic never passes page 30 for records or page 32 for premises.
void Rellenar(ImpresoCargado& impreso, const Declaracion347& d, const RegistroDatos& contribuyente,
              const QDate& hoy) {
    CasillasImportacion c(impreso);
    for (int k = 0; k < d.declarados.size(); ++k) {
        const Declarado347& x = d.declarados[k];
        // Four records per page. Example: k = 5 goes to page 2, block 1 (the second), with b = 26.
        const int hoja = k / 4 + 1;
        const int b = 1 + 25 * (k % 4);
        c.texto(hoja, b + bNif, x.nif);
        c.texto(hoja, b + bNifRepresentante, x.nifRepresentante);
        c.texto(hoja, b + bNombre, x.nombre);
        c.texto(hoja, b + bProvincia, Provincia347(x.codigoPostal));
        c.texto(hoja, b + bPais, x.codigoPais);
        c.texto(hoja, b + bClave, QString(x.clave));
        c.texto(hoja, b + bLocal, x.local ? QStringLiteral("X") : QString());
        c.texto(hoja, b + bCaja, x.caja ? QStringLiteral("X") : QString());
        c.numero(hoja, b + bMetalico, x.metalico);
        c.numero(hoja, b + bImporte, x.importe);
        c.numero(hoja, b + bInmuebles, x.inmuebles);
        c.numero(hoja, b + bCobradoCaja, x.cobradoCaja);
        for (int t = 0; t < 4; ++t) {
            c.numero(hoja, b + bTrimestre1 + t, x.trimestres[t]);
            c.numero(hoja, b + bInmueblesTrimestre1 + t, x.inmueblesTrimestre[t]);
        }
    }
    for (int j = 0; j < d.inmuebles.size(); ++j) {
        const Inmueble347& i = d.inmuebles[j];
        // Example: j = 5 goes to page 32 and starts at box kBloquesInmueble[1] = 27.
        const int hoja = 31 + j / 4;
        int b = kBloquesInmueble[j % 4];
        // Each write moves b on by one box, and the numeric writes below do b++ too, so the order
        // of these calls is the order of the boxes.
        const auto texto = [&](const QString& v) { c.texto(hoja, b++, v); };
        texto(i.nif);
        texto(i.nifRepresentante);
        texto(i.nombre);
        c.numero(hoja, b++, i.importe);
        texto(i.referenciaCatastral);
        // The situation box is numeric. A situation that is not a number gives toInt's 0.
        c.numero(hoja, b++, static_cast<double>(i.situacion.toInt()));
        texto(i.tipoVia);
        texto(i.via);
        texto(i.tipoNumero);
        texto(i.numero);
        texto(i.calificador);
        texto(i.bloque);
        texto(i.portal);
        texto(i.escalera);
        texto(i.piso);
        texto(i.puerta);
        texto(i.complemento);
        texto(i.municipio);
        texto(Localidad347(i));
        texto(i.codigoMunicipio);
        ++b; // the province's name is not kept on the premises
        // The province is derived from the postal code, so a premises without one leaves it blank
        // rather than guessing.
        texto(i.codigoPostal.isEmpty() ? QString() : Provincia347(i.codigoPostal));
        texto(i.codigoPostal);
    }
    // Page 33 holds the counts of declared records and premises, and the date of the declaration
    // in three boxes: day, month's name and year.
    c.numero(33, 1, static_cast<double>(d.declarados.size()));
    c.numero(33, 3, static_cast<double>(d.inmuebles.size()));
    c.numero(33, 20, static_cast<double>(hoy.year()));
    c.texto(33, 19, NombreDelMes(hoy.month()));
    c.numero(33, 18, static_cast<double>(hoy.day()));
    // The contact and telephone of the taxpayer's card go where the user typed none: the file
    // carries what the form shows.
    QString telefono = contribuyente.campo(QStringLiteral("TelefonoContacto")).toString().trimmed();
    // TelefonoContacto is preferred, with the card's general Telefono as the fallback.
    if (telefono.isEmpty()) telefono = contribuyente.campo(QStringLiteral("Telefono")).toString().trimmed();
    // Only a blank box is filled, so a contact or telephone the user typed survives a new import.
    if (c.textoDe(33, 8).trimmed().isEmpty()) c.texto(33, 8, telefono);
    if (c.textoDe(33, 7).trimmed().isEmpty())
        c.texto(33, 7, contribuyente.campo(QStringLiteral("PersonaContacto")).toString().trimmed());
}

// A box whose value does not convert to an amount reads as zero.
Importe ImporteDe(const CasillasImportacion& c, int hoja, int casilla) {
    return Importe::desdeDouble(c.valor(hoja, casilla)).value_or(Importe());
}

// A box as the form shows it: its caption, the block it is in and the page.
QString CasillaEnBloque(const char* rotulo, const char* bloque, int numero, int hoja) {
    // Example: ("Seguro", "declarado", 2, 5) gives "La casilla «Seguro» del declarado 2 de la hoja
    // 5", used to prefix errors about marks and years.
    return QStringLiteral("La casilla «%1» del %2 %3 de la hoja %4")
        .arg(QString::fromUtf8(rotulo), QString::fromUtf8(bloque))
        .arg(numero)
        .arg(hoja);
}

} // namespace

// The reverse of Rellenar. It reads every block that has anything typed into Formulario347 and
// collects every problem in f.errores instead of stopping at the first one. The declarant starts
// from the taxpayer's card and is then overridden by page 33.
Formulario347 Leer347(ImpresoCargado& impreso, const RegistroDatos& contribuyente) {
    Formulario347 f;
    f.declarante = Declarante347De(contribuyente);
    const CasillasImportacion c(impreso);
    const auto texto = [&](int hoja, int casilla) { return c.textoDe(hoja, casilla).trimmed(); };
    for (int hoja = 1; hoja <= 30; ++hoja)
        for (int k = 0; k < 4; ++k) {
            const int b = 1 + 25 * k;
            // A block with anything typed in it is filed, or refused by name.
            if (!c.algunaEscrita(hoja, b + bNif, b + bUltimaDeclarado)) continue;
            // A block needs a NIF, a VAT NIF or a name to be filed. Otherwise it is reported and
            // skipped.
            if (texto(hoja, b + bNif).isEmpty() && texto(hoja, b + bNifIva).isEmpty() &&
                texto(hoja, b + bNombre).isEmpty()) {
                f.errores << QStringLiteral("El declarado %1 de la hoja %2 tiene datos, pero no NIF ni "
                                            "apellidos y nombre.")
                                 .arg(k + 1)
                                 .arg(hoja);
                continue;
            }
            const auto casilla = [&](const char* rotulo) {
                return CasillaEnBloque(rotulo, "declarado", k + 1, hoja);
            };
            Declarado347 x;
            x.lugar = QStringLiteral("hoja %1, declarado %2").arg(hoja).arg(k + 1);
            x.nif = texto(hoja, b + bNif);
            x.nifIva = texto(hoja, b + bNifIva);
            x.nifRepresentante = texto(hoja, b + bNifRepresentante);
            x.nombre = texto(hoja, b + bNombre);
            // The province typed stands for the postal code's first digits.
            x.codigoPostal = texto(hoja, b + bProvincia);
            x.codigoPais = texto(hoja, b + bPais);
            const QString clave = texto(hoja, b + bClave).toUpper();
            // A blank key becomes a space, so clave always holds a character.
            x.clave = clave.isEmpty() ? QChar(u' ') : clave.at(0);
            x.local = MarcaCasilla(texto(hoja, b + bLocal), u'X', casilla("Arrend. local"), f.errores);
            x.seguro = MarcaCasilla(texto(hoja, b + bSeguro), u'X', casilla("Seguro"), f.errores);
            x.caja = MarcaCasilla(texto(hoja, b + bCaja), u'X', casilla("IVA de caja"), f.errores);
            x.inversion = MarcaCasilla(texto(hoja, b + bInversion), u'X', casilla("Inv. sujeto pasivo"), f.errores);
            x.deposito = MarcaCasilla(texto(hoja, b + bDeposito), u'X', casilla("Depósito"), f.errores);
            x.metalico = ImporteDe(c, hoja, b + bMetalico);
            // The year of the cash: an earlier one, of four digits, or none for this one's.
            const double ejercicio = c.valor(hoja, b + bEjercicioMetalico);
            // Zero means no year was typed. Example: 2015 is kept, while 15, 2017 or 2015.5 are
            // reported with the value as typed.
            if (ejercicio != 0) {
                if (ejercicio >= 1000 && ejercicio <= 2016 && ejercicio == static_cast<int>(ejercicio))
                    x.ejercicioMetalico = static_cast<int>(ejercicio);
                else
                    f.errores << QStringLiteral("%1, «%2», no es un ejercicio de cuatro cifras hasta 2016.")
                                     .arg(casilla("Ejercicio"), QString::number(ejercicio, 'g', 12));
            }
            x.importe = ImporteDe(c, hoja, b + bImporte);
            x.inmuebles = ImporteDe(c, hoja, b + bInmuebles);
            x.cobradoCaja = ImporteDe(c, hoja, b + bCobradoCaja);
            for (int t = 0; t < 4; ++t) {
                x.trimestres[t] = ImporteDe(c, hoja, b + bTrimestre1 + t);
                x.inmueblesTrimestre[t] = ImporteDe(c, hoja, b + bInmueblesTrimestre1 + t);
            }
            f.declaracion.declarados.append(x);
        }
    for (int hoja = 31; hoja <= 32; ++hoja)
        for (int j = 0; j < 4; ++j) {
            const int primera = kBloquesInmueble[j];
            // The premises are numbered on from page 31 to page 32.
            const int numero = 4 * (hoja - 31) + j + 1;
            if (!c.algunaEscrita(hoja, primera, primera + kCasillasInmueble - 1)) continue;
            // Box primera is the tenant's NIF and primera + 2 the tenant's name. One of the two is
            // required.
            if (texto(hoja, primera).isEmpty() && texto(hoja, primera + 2).isEmpty()) {
                f.errores << QStringLiteral("El inmueble %1 de la hoja %2 tiene datos, pero no NIF ni "
                                            "apellidos y nombre del arrendatario.")
                                 .arg(numero)
                                 .arg(hoja);
                continue;
            }
            int b = primera;
            const auto siguiente = [&] { return texto(hoja, b++); };
            Inmueble347 i;
            i.lugar = QStringLiteral("hoja %1, inmueble %2").arg(hoja).arg(numero);
            i.nif = siguiente();
            i.nifRepresentante = siguiente();
            i.nombre = siguiente();
            i.importe = ImporteDe(c, hoja, b++);
            i.referenciaCatastral = siguiente();
            // The situation is read from a numeric box and truncated to an integer, so a blank box
            // reads as "0".
            i.situacion = QString::number(static_cast<int>(c.valor(hoja, b++)));
            i.tipoVia = siguiente();
            i.via = siguiente();
            i.tipoNumero = siguiente();
            i.numero = siguiente();
            i.calificador = siguiente();
            i.bloque = siguiente();
            i.portal = siguiente();
            i.escalera = siguiente();
            i.piso = siguiente();
            i.puerta = siguiente();
            i.complemento = siguiente();
            i.municipio = siguiente();
            i.localidad = siguiente();
            i.codigoMunicipio = siguiente();
            ++b; // the province's name: the design has no field for it
            i.provincia = siguiente();
            i.codigoPostal = siguiente();
            f.declaracion.inmuebles.append(i);
        }
    // Page 33: the declarant's NIF and name typed there are the file's; the contact and the
    // telephone are what the page shows, blank too (the import writes the card's there).
    if (!texto(33, 5).isEmpty()) f.declarante.nif = texto(33, 5);
    if (!texto(33, 6).isEmpty()) f.declarante.nombre = texto(33, 6);
    f.declarante.contacto = texto(33, 7);
    f.declarante.telefono = texto(33, 8);
    const auto casilla33 = [](const char* rotulo) {
        return QStringLiteral("La casilla «%1» de la hoja 33").arg(QString::fromUtf8(rotulo));
    };
    f.declarante.complementaria =
        MarcaCasilla(texto(33, 10), u'C', casilla33("Complementaria"), f.errores) ? QChar(u'C') : QChar();
    f.declarante.sustitutiva =
        MarcaCasilla(texto(33, 11), u'S', casilla33("Sustitutiva"), f.errores) ? QChar(u'S') : QChar();
    // Example: a box 13 of 4567 gives "0000004567" after box 12's text. Only the last ten digits
    // of a longer number are kept, and zero leaves the previous declaration unset.
    const long long anterior = static_cast<long long>(c.valor(33, 13));
    if (anterior != 0)
        f.declarante.declaracionAnterior = texto(33, 12) + QString::number(anterior).rightJustified(10, u'0').right(10);
    return f;
}

// Shown by Importar347 before it writes the file directly because the records do not fit the form.
QString AvisoDirecto347() {
    return QStringLiteral("ATENCION. La relación de declarados es superior a 120 o los locales exceden "
                          "de 8 por lo que no se visualizaran en pantalla. Se genera el fichero para su "
                          "envio telemático. ");
}

// Shown when more than 25 records are declared. The form is still filled.
QString AvisoSoporte347() {
    return QStringLiteral("ATENCION. Es obligatorio la presentación en soporte magnético ya que\r"
                          "la relación incluye más de 25 declarados. ");
}

// Gathers everything the 347 declares from the accumulated totals of the taxpayer's active client
// and supplier records. partes counts each record read, even one that yields nothing.
Declaracion347 Recoger347(const BaseDatos& datos, const QString& codigo, PasoImportacion& paso) {
    Declaracion347 r;
    // paso carries this context into the step that follows it.
    paso.contexto = QStringLiteral("Movimientos");
    const LectorCajas cajas = paso([&] { return LeerCajas(datos, codigo); });
    // The rents paid to a lessor whose rents bore a withholding are the 180's, as it reads them
    // (art. 33.2 of Real Decreto 1065/2007: another return holds them). Rents received are the
    // taxpayer's own operations, which no return of his declares: they stay here whatever the
    // tenant withheld.
    const QList<ApunteRetencion> rentas =
        ApuntesRetencion(datos, codigo, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true, paso);
    paso.contexto = QStringLiteral("ClientesProveedores");
    // The counters of the lessors whose rents bore a withholding. Their rents paid are left out
    // below.
    const QSet<qint64> retenidos = ArrendadoresConRetencion(rentas, NifsDeClientes(datos, codigo, paso));
    QStringList columnas;
    for (const char* c : kColumnas) columnas << QString::fromLatin1(c);
    // r is cleared inside the step, so its contents come only from this walk of the rows.
    paso([&] {
        r = {};
        datos.recorrerFilas(
            QStringLiteral("SELECT %1 FROM ClientesProveedores WHERE Codigo = ? AND "
                           "(Baja IS NULL OR Baja <> 'No') ORDER BY Contador")
                .arg(columnas.join(QStringLiteral(", "))),
            {codigo}, [&](const QVector<QVariant>& f) {
                ++r.partes;
                const Parte p(f);
                // A record without cash-criterion entries gets a default CajaParte, all zero, so
                // nothing is taken out of its totals.
                const CajaParte caja = cajas.value(f[cContador].toLongLong());
                const Anual ventas = p.anual(cVentas), compras = p.anual(cCompras);
                const Anual arrIngresos = p.anual(cArrIngresos), arrGastos = p.anual(cArrGastos);
                const Anual inmuebles = p.anual(cInmueble);
                const bool sinRetencion = !retenidos.contains(f[cContador].toLongLong());
                const Importe metalico = p.importe(cMetalico);
                // A tenant's premises are listed when any rent was received and sales plus rents
                // exceed kUmbral347 in size. This is decided apart from whether the sales records
                // are declared.
                if (Absoluto(arrIngresos.total) > Importe() &&
                    Absoluto(ventas.total + arrIngresos.total) > kUmbral347)
                    r.inmuebles.append(Local(p));
                // The threshold reads only what this return declares.
                if (ComprasDeclaradas347(compras.total, sinRetencion ? arrGastos.total : Importe())) {
                    // Purchases are key A, not premises, with no cash or property amounts.
                    if (Absoluto(compras.total) > Importe())
                        Declarar(r.declarados, p, u'A', false, compras, caja[kCajaCompras], {}, {});
                    // Rents paid are declared as premises rents only for lessors without
                    // withholding, matching the amount passed to the threshold.
                    if (sinRetencion && Absoluto(arrGastos.total) > Importe())
                        Declarar(r.declarados, p, u'A', true, arrGastos, caja[kCajaArrGastos], {}, {});
                }
                if (VentasDeclaradas347(ventas.total, arrIngresos.total, inmuebles.total)) {
                    // Cash and property transfers are declared once, on the sales record; the
                    // cash of a tenant the taxpayer sold nothing to, on his rent's.
                    const Importe enMetalico = metalico > kUmbralMetalico347 ? metalico : Importe();
                    // Example: a tenant with 8000 of rent, no sales and no property transfers has
                    // no sales record, so cash above the threshold goes on the rent record
                    // instead.
                    const bool registroVentas =
                        Absoluto(inmuebles.total) > Importe() || Absoluto(ventas.total) > Importe();
                    if (registroVentas)
                        Declarar(r.declarados, p, u'B', false, ventas, caja[kCajaVentas], enMetalico,
                                 inmuebles);
                    if (Absoluto(arrIngresos.total) > Importe())
                        Declarar(r.declarados, p, u'B', true, arrIngresos, caja[kCajaArrIngresos],
                                 registroVentas ? Importe() : enMetalico, {});
                }
                const Importe cobros = p.importe(cPagosMediante);
                // Payments on behalf of third parties are declared as key C when their size
                // exceeds kUmbralCobros347. The whole amount goes in the first quarter, and
                // nothing is taken out for cash-criterion operations.
                if (Absoluto(cobros) > kUmbralCobros347) {
                    Declarado347 d = Base(p, u'C');
                    d.importe = cobros;
                    d.trimestres[0] = cobros;
                    r.declarados.append(d);
                }
                return true;
            });
    });
    return r;
}

Declarante347 Declarante347De(const RegistroDatos& contribuyente) {
    const auto campo = [&](const char* n) {
        return contribuyente.campo(QString::fromLatin1(n)).toString().trimmed();
    };
    Declarante347 d;
    d.nif = campo("Nif");
    // The name comes from NombreDelContribuyente with its flag set, instead of a single card
    // field.
    d.nombre = NombreDelContribuyente(contribuyente, true);
    d.telefono = campo("TelefonoContacto");
    d.contacto = campo("PersonaContacto");
    return d;
}

// Writes 347.las with the records and 347.ADI with the companion line into carpeta. It returns
// false with fallo set to the reason of the first file that could not be written, and because of
// the && the companion file is not attempted after a failure.
bool Grabar347Directo(const Declarante347& declarante, const Declaracion347& declaracion,
                      const QString& carpeta, const QDate& hoy, QString& fallo) {
    const auto grabar = [&](const QString& nombre, const QByteArray& bytes) {
        FicheroEntero f(QDir(carpeta).filePath(nombre));
        // The bytes are written only when the file opened, while terminar always reports, so an
        // open failure also reaches fallo.
        if (f.abierto()) f.escribir(bytes);
        const ResultadoFichero r = f.terminar();
        if (!r.grabado()) fallo = r.motivo;
        return r.grabado();
    };
    QByteArray registros;
    // Each record is encoded to CP1252 and ended with CR LF.
    for (const QString& r : Fichero347(declarante, declaracion.declarados, declaracion.inmuebles))
        registros += CodificarCp1252(r) + "\r\n";
    // The companion line: model, year, NIF, the day of the file and the contact person.
    const QString nif = declarante.nif.trimmed().rightJustified(9, u'0').right(9);
    // Four, four, nine and eight characters, then the contact cut or padded to 30, then 45 spaces:
    // 100 characters in all, upper-cased.
    const QString adi = (QStringLiteral("1347") + QStringLiteral("2016") + nif + hoy.toString(QStringLiteral("yyyyMMdd")) +
                         declarante.contacto.leftJustified(30, u' ', true) + QString(45, u' '))
                            .toUpper();
    return grabar(QStringLiteral("347.las"), registros) &&
           grabar(QStringLiteral("347.ADI"), CodificarCp1252(adi) + "\r\n");
}

void Importar347(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso) {
    const Declaracion347 d = Recoger347(*fuente.datos, datos.codigoContribuyente, paso);
    // The parties' totals take an entry by its 347 mark: one without it is left out. One the 347
    // leaves out whatever its mark is not named.
    paso.contexto = QStringLiteral("Movimientos");
    // Warns about entries with a NIF and a nonzero invoice whose 347 mark is blank. Only those the
    // 347 would take are named: a positive counter, no withholding unless the class is a rent, and
    // a class outside ClasesFuera347Sql.
    AvisarSinMarca(
        QStringLiteral("Estos asientos con NIF no tienen marcada la columna «347» (ni «Sí» ni "
                       "«No»), como quedan los hechos con un concepto sin marcas: no se han sumado "
                       "en las operaciones con terceros. Márquelos en la ventana de movimientos, "
                       "salga de ella para que se acumulen y vuelva a importar."),
        AsientosSinMarca(*fuente.datos,
                         QStringLiteral(" FROM Movimientos WHERE Codigo = ? AND Contador > 0 AND "
                                        "Trim('' & C3471) = '' AND Trim('' & "
                                        "NifClienteProveedor) <> '' AND ImporteFactura <> 0 "
                                        "AND (Nz(Retencion, 0) = 0 OR Trim('' & ClaseMov) "
                                        "IN ('A', 'a')) AND Trim('' & ClaseMov) NOT IN ") +
                             ClasesFuera347Sql(),
                         {datos.codigoContribuyente}, paso));
    // Counts and names are left untouched, and the month's name is not written either.
    if (d.partes == 0) {
        // Without clients or suppliers only the date of the declaration is written.
        AvisarSinDatosImportacion();
        CasillasImportacion c(impreso);
        c.numero(33, 20, static_cast<double>(fuente.hoy.year()));
        c.numero(33, 18, static_cast<double>(fuente.hoy.day()));
        return;
    }
    const int n = static_cast<int>(d.declarados.size());
    const int m = static_cast<int>(d.inmuebles.size());
    // Past either form limit the form is not filled. The records are checked and then written
    // straight to the files.
    if (n > kDeclaradosEnImpreso347 || m > kInmueblesEnImpreso347) {
        const Declarante347 declarante = Declarante347De(*fuente.contribuyente);
        // Every refusal of the file at once: the parties' data, then the design's lists and rules.
        const QStringList errores =
            Errores347(declarante, d.declarados, d.inmuebles) +
            ComprobarListasDiseno(QStringLiteral("347"), ConLugares(Fichero347(declarante, d.declarados, d.inmuebles)));
        // Any error stops the import before a file is written, with every error listed together.
        if (!errores.isEmpty())
            return AvisarFicheroIncompletoImportacion(QStringLiteral("347"), errores);
        Dialogos::Mensaje(AvisoDirecto347(), Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("Importación"));
        QString fallo;
        // The files go to DirectorioTemporal. A write failure is shown and ends the import without
        // calling grabaTelema.
        if (!Grabar347Directo(declarante, d, DirectorioTemporal(), fuente.hoy, fallo)) {
            Dialogos::Mensaje(fallo, Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                              QStringLiteral("Importación"));
            return;
        }
        // The telematic step runs only when that service is registered.
        if (ServiciosDeImpreso().grabaTelema) ServiciosDeImpreso().grabaTelema(QStringLiteral("347"), nullptr);
        return;
    }
    // The notice is informative only. The form is filled afterwards either way.
    if (n > 25)
        Dialogos::Mensaje(AvisoSoporte347(), Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("Importación"));
    Rellenar(impreso, d, *fuente.contribuyente, fuente.hoy);
}
