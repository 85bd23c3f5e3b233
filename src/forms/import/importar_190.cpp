/*
 * Fills the model 190 form from the Perceptores190 table or, past 102 perceptors, writes its
 * telematic file instead, and reads the form back for the telematic writer. Recoger190 turns each
 * row into a Perceptor190 through DeFila and keeps those with an amount. Importar190 then either
 * places them three to a sheet with Rellenar and completes the summary sheet, or builds, checks
 * and writes the file. Leer190 walks the same box layout in the other direction, so the slot
 * offsets, PrimeraCasilla190 and the end-of-sheet box functions must agree between filling and
 * reading.
 */
#include "forms/import/importar_190.h"

#include "core/rutinas_gen.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/lenguaje_calculo.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/importar_modelo.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/report/fila.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/text/cp1252.h"
#include "platform/text/listas_diseno.h"
#include "platform/ui/dialogos.h"

#include <QDir>

namespace {

// The table's columns in the order of the Columna enum. DeFila indexes each row by that enum, so a
// column added here needs its enumerator at the same place; the static_assert checks only the
// count.
const char* const kColumnas[] = {
    "Contador", "Nif", "Nombre", "CodigoPostal", "ClavePercepcion", "SubClave", "Percepcion", "Retencion",
    "EjercicioDevengo", "Valoracion", "IngresoCuentaEfectuado", "IngresoCuentaRepercutido", "CeutaMelilla",
    "AñoNacimiento", "SituacionFamiliar", "NifConyuge", "Discapacidad", "TipoContrato", "MovilidadGeografica",
    "Reducciones", "Gastos", "PensionCompensatoria", "Anualidades",
    "HijosMenor3", "HijosMenor3ParteEntera", "HijosResto", "HijosRestoParteEntera", "HijosMin33a65",
    "HijosMin33a65ParteEntera", "HijosMinReducida", "HijosMinReducidaParteEntera", "HijosMin65",
    "HijosMin65ParteEntera",
    "AscendienteMenor75", "AscendienteMenor75ParteEntera", "Ascendiente75", "Ascendiente75ParteEntera",
    "AscendienteMin33a65", "AscendienteMin33a65ParteEntera", "AscendienteMinReducida",
    "AscendienteMinReducidaParteEntera", "AscendienteMin65", "AscendienteMin65ParteEntera",
    "ComputoHijo1", "ComputoHijo2", "ComputoHijo3", "ViviendaHabitual",
    "PercepcionIncapacidad", "RetencionIncapacidad", "IngresoCuentaIncapacidad"};
// Indices into a row. The ten children's columns start at cHijos and the ten ascendants' at
// cAscendientes, each a count followed by its whole part, and cComputo spans three columns. That
// makes cHijos 23, cAscendientes 33, cComputo 43, cVivienda 46 and kNumColumnas 50.
enum Columna : int {
    cContador, cNif, cNombre, cCodigoPostal, cClave, cSubclave, cPercepcion, cRetencion, cEjercicio,
    cValoracion, cIngresoEfectuado, cIngresoRepercutido, cCeutaMelilla, cAnoNacimiento, cSituacion,
    cNifConyuge, cDiscapacidad, cContrato, cMovilidad, cReducciones, cGastos, cPension, cAnualidades,
    cHijos, cAscendientes = cHijos + 10, cComputo = cAscendientes + 10, cVivienda = cComputo + 3,
    cPercepcionIncapacidad, cRetencionIncapacidad, cIngresoIncapacidad, kNumColumnas
};
static_assert(std::size(kColumnas) == kNumColumnas);

// The boxes of a slot, from its first box.
enum CasillaHueco : int {
    // Rellenar and Leer190 use neither offset 1 nor offset 18. The children take offsets 24 to 33
    // and the ascendants 34 to 43, so a slot spans 44 boxes, which is the step of
    // PrimeraCasilla190.
    bNif = 0, bNombre = 2, bProvincia = 3, bClave = 4, bSubclave = 5, bPercepcion = 6, bRetencion = 7,
    bEjercicio = 8, bValoracion = 9, bIngresoEfectuado = 10, bIngresoRepercutido = 11, bCeutaMelilla = 12,
    bAnoNacimiento = 13, bSituacion = 14, bNifConyuge = 15, bDiscapacidad = 16, bContrato = 17,
    bMovilidad = 19, bReducciones = 20, bGastos = 21, bPension = 22, bAnualidades = 23, bHijos = 24,
    bAscendientes = 34
};
// The boxes of slot k at the end of the sheet.
constexpr int CasillaVivienda(int k) { return 136 + 4 * k; }
// The three slots end at box 135, and each slot then has four more boxes: slot 0 uses 136 to 139,
// slot 1 uses 140 to 143 and slot 2 uses 144 to 147.
constexpr int CasillaComputo(int k) { return 137 + 4 * k; }
// Three incapacity boxes per slot: 150 to 152, 153 to 155 and 156 to 158.
constexpr int CasillaIncapacidad(int k) { return 150 + 3 * k; }

// The boxes of the summary sheet.
constexpr int kNif = 6, kTelefono = 5, kContacto = 13, kFirmante = 26, kCalidad = 27;

// Only the exact text "Sí", with blanks at the ends ignored, counts as yes; "Si" or "S" reads as
// no.
bool Si(const QVariant& v) { return v.toString().trimmed() == u"Sí"; }

// Any text that is not a whole number, a blank one included, reads as 0.
int Entero(const QVariant& v) {
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A code the form only takes as a number between "0" and "9" in text order; an empty field is
// 0, another text no code at all.
std::optional<int> Codigo(const QVariant& v) {
    if (CodigoNumerico190(v.toString())) return Entero(v);
    if (v.toString().trimmed().isEmpty()) return 0;
    // With nullopt, Rellenar leaves the box empty; with a value, even 0, Rellenar writes it.
    return std::nullopt;
}

Perceptor190 DeFila(const QVector<QVariant>& f) {
    const auto texto = [&](Columna c) { return f[c].isNull() ? QString() : f[c].toString(); };
    const auto importe = [&](Columna c) { return Informes::ImporteDeValor(f[c]); };
    Perceptor190 p;
    // NIFs are trimmed and upper-cased, so Recoger190's emptiness test treats a NIF of only blanks
    // as missing.
    p.nif = texto(cNif).trimmed().toUpper();
    p.nombre = texto(cNombre);
    p.provincia = Provincia190(texto(cCodigoPostal));
    p.clave = texto(cClave).trimmed();
    // A blank subclave becomes 0, and Rellenar leaves a 0 subclave unwritten.
    p.subclave = texto(cSubclave).trimmed().isEmpty() ? 0 : Entero(f[cSubclave]);
    p.percepcion = importe(cPercepcion);
    p.retencion = importe(cRetencion);
    p.ejercicioDevengo = Entero(f[cEjercicio]);
    p.valoracion = importe(cValoracion);
    p.ingresoCuentaEfectuado = importe(cIngresoEfectuado);
    p.ingresoCuentaRepercutido = importe(cIngresoRepercutido);
    p.ceutaMelilla = Si(f[cCeutaMelilla]);
    p.anoNacimiento = Entero(f[cAnoNacimiento]);
    p.situacionFamiliar = Codigo(f[cSituacion]);
    p.nifConyuge = texto(cNifConyuge).trimmed().toUpper();
    p.discapacidad = Codigo(f[cDiscapacidad]);
    p.tipoContrato = Codigo(f[cContrato]);
    // Movilidad and vivienda are stored as marks of 1 or 0.
    p.movilidadGeografica = Si(f[cMovilidad]) ? 1 : 0;
    p.reducciones = importe(cReducciones);
    p.gastos = importe(cGastos);
    p.pensionCompensatoria = importe(cPension);
    p.anualidades = importe(cAnualidades);
    for (int i = 0; i < 10; ++i) {
        p.hijos[i] = Entero(f[cHijos + i]);
        p.ascendientes[i] = Entero(f[cAscendientes + i]);
    }
    for (int i = 0; i < 3; ++i) p.computoHijos[i] = Entero(f[cComputo + i]);
    p.viviendaHabitual = Si(f[cVivienda]) ? 1 : 0;
    p.percepcionIncapacidad = importe(cPercepcionIncapacidad);
    p.retencionIncapacidad = importe(cRetencionIncapacidad);
    p.ingresoCuentaIncapacidad = importe(cIngresoIncapacidad);
    return p;
}

// Writes perceptor p to slot k (0 to 2) of sheet hoja. A provincia or subclave of 0, an absent
// code and a false mark leave their box untouched; every amount and count is written even when it
// is zero. For example, slot k = 1 starts at box 48, so its NIF goes to 48, its name to 50 and its
// first child count to 72.
void Rellenar(CasillasImportacion& c, int hoja, int k, const Perceptor190& p) {
    const int b = PrimeraCasilla190(k);
    c.texto(hoja, b + bNif, p.nif);
    c.texto(hoja, b + bNombre, p.nombre);
    if (p.provincia != 0) c.numero(hoja, b + bProvincia, static_cast<double>(p.provincia));
    c.texto(hoja, b + bClave, p.clave);
    if (p.subclave != 0) c.numero(hoja, b + bSubclave, static_cast<double>(p.subclave));
    c.numero(hoja, b + bPercepcion, p.percepcion);
    c.numero(hoja, b + bRetencion, p.retencion);
    c.numero(hoja, b + bEjercicio, static_cast<double>(p.ejercicioDevengo));
    c.numero(hoja, b + bValoracion, p.valoracion);
    c.numero(hoja, b + bIngresoEfectuado, p.ingresoCuentaEfectuado);
    c.numero(hoja, b + bIngresoRepercutido, p.ingresoCuentaRepercutido);
    if (p.ceutaMelilla) c.texto(hoja, b + bCeutaMelilla, QStringLiteral("X"));
    c.numero(hoja, b + bAnoNacimiento, static_cast<double>(p.anoNacimiento));
    if (p.situacionFamiliar) c.numero(hoja, b + bSituacion, static_cast<double>(*p.situacionFamiliar));
    c.texto(hoja, b + bNifConyuge, p.nifConyuge);
    if (p.discapacidad) c.numero(hoja, b + bDiscapacidad, static_cast<double>(*p.discapacidad));
    if (p.tipoContrato) c.numero(hoja, b + bContrato, static_cast<double>(*p.tipoContrato));
    if (p.movilidadGeografica) c.numero(hoja, b + bMovilidad, 1.0);
    c.numero(hoja, b + bReducciones, p.reducciones);
    c.numero(hoja, b + bGastos, p.gastos);
    c.numero(hoja, b + bPension, p.pensionCompensatoria);
    c.numero(hoja, b + bAnualidades, p.anualidades);
    for (int i = 0; i < 10; ++i) {
        c.numero(hoja, b + bHijos + i, static_cast<double>(p.hijos[i]));
        c.numero(hoja, b + bAscendientes + i, static_cast<double>(p.ascendientes[i]));
    }
    if (p.viviendaHabitual) c.numero(hoja, CasillaVivienda(k), 1.0);
    for (int i = 0; i < 3; ++i) c.numero(hoja, CasillaComputo(k) + i, static_cast<double>(p.computoHijos[i]));
    c.numero(hoja, CasillaIncapacidad(k), p.percepcionIncapacidad);
    c.numero(hoja, CasillaIncapacidad(k) + 1, p.retencionIncapacidad);
    c.numero(hoja, CasillaIncapacidad(k) + 2, p.ingresoCuentaIncapacidad);
}

QString DatoDe(const RegistroDatos& r, const char* nombre) {
    return r.campo(QString::fromLatin1(nombre)).toString().trimmed();
}

// Telephone and contact are proposed only into blank boxes, so values the user typed survive a new
// import. The signer and the signer's capacity are always overwritten.
void RellenarResumen(CasillasImportacion& c, const RegistroDatos& contribuyente) {
    const Declarante190 d = Declarante190De(contribuyente);
    if (c.textoDe(kHojaResumen190, kTelefono).trimmed().isEmpty()) c.texto(kHojaResumen190, kTelefono, d.telefono);
    // The contact goes to the file as typed here: the taxpayer is proposed as the design names him.
    if (c.textoDe(kHojaResumen190, kContacto).trimmed().isEmpty())
        c.texto(kHojaResumen190, kContacto, d.contacto.isEmpty() ? d.nombre : d.contacto);
    // A taxpayer with a Nombre field signs as declarant; otherwise the contact person signs as
    // representative.
    if (!DatoDe(contribuyente, "Nombre").isEmpty()) {
        c.texto(kHojaResumen190, kFirmante, NombreDelContribuyente(contribuyente));
        c.texto(kHojaResumen190, kCalidad, QStringLiteral("DECLARANTE"));
    } else {
        c.texto(kHojaResumen190, kFirmante, DatoDe(contribuyente, "PersonaContacto"));
        c.texto(kHojaResumen190, kCalidad, QStringLiteral("REPRESENTANTE"));
    }
}

// A box value that Importe cannot take becomes zero instead of failing the read.
Importe ImporteDe(const CasillasImportacion& c, int hoja, int casilla) {
    return Importe::desdeDouble(c.valor(hoja, casilla)).value_or(Importe());
}

// The cast truncates towards zero, so 2.9 reads as 2.
int EnteroDe(const CasillasImportacion& c, int hoja, int casilla) {
    return static_cast<int>(c.valor(hoja, casilla));
}

} // namespace

Perceptores190 Recoger190(const BaseDatos& datos, const QString& codigo, PasoImportacion& paso) {
    Perceptores190 r;
    QStringList columnas;
    // Each column name is bracketed to quote it as an identifier in the SELECT.
    for (const char* c : kColumnas) columnas << u'[' + QString::fromUtf8(c) + u']';
    paso.contexto = QStringLiteral("Perceptores190");
    paso([&] {
        // Cleared at the start of the body, so each run of the step begins with no perceptors and
        // no notices.
        r = {};
        datos.recorrerFilas(
            QStringLiteral("SELECT %1 FROM Perceptores190 WHERE Codigo = ? ORDER BY Contador")
                .arg(columnas.join(QStringLiteral(", "))),
            {codigo}, [&](const QVector<QVariant>& f) {
                Perceptor190 p = DeFila(f);
                // A row with no perception, no valuation and no incapacity perception is skipped
                // without notice, even when it has a name or a withholding.
                if (p.percepcion.esCero() && p.valoracion.esCero() && p.percepcionIncapacidad.esCero())
                    return true;
                // A nameless row is named by its NIF or, lacking one, by its counter, as in "nº 7:
                // sin nombre, no se incluye". A named row without NIF is noted under its name,
                // with inner blanks collapsed.
                const bool sinNombre = p.nombre.trimmed().isEmpty();
                if (sinNombre || p.nif.isEmpty()) {
                    const QString quien = sinNombre ? (p.nif.isEmpty() ? QStringLiteral("nº %1").arg(f[cContador].toLongLong())
                                                                       : p.nif)
                                                    : p.nombre.simplified();
                    r.incompletos << (sinNombre ? QStringLiteral("%1: sin nombre, no se incluye").arg(quien)
                                                : QStringLiteral("%1: sin NIF").arg(quien));
                }
                // Only nameless rows are dropped; a row without NIF is still kept.
                if (!sinNombre) r.perceptores.append(std::move(p));
                return true;
            });
    });
    return r;
}

QString AvisoIncompletos190(const QStringList& incompletos) {
    return QStringLiteral("Perceptores con importes sin nombre o sin NIF:\n") + incompletos.join(u'\n');
}

QString AvisoDirecto190() {
    return QStringLiteral("ATENCION. La relación de perceptores es superior a 102 por lo que no se visualizaran en "
                          "pantalla. Se genera el fichero para su envio telemático. ");
}

Declarante190 Declarante190De(const RegistroDatos& contribuyente) {
    Declarante190 d;
    d.nif = DatoDe(contribuyente, "Nif");
    d.nombre = NombreDelContribuyente(contribuyente, true);
    d.telefono = DatoDe(contribuyente, "TelefonoContacto");
    if (d.telefono.isEmpty()) d.telefono = DatoDe(contribuyente, "Telefono");
    // The file's contact is the one set on the card, or none.
    d.contacto = DatoDe(contribuyente, "PersonaContacto");
    return d;
}

bool Grabar190Directo(const QStringList& registros, const QString& carpeta, QString& fallo) {
    QByteArray bytes;
    // Each record takes its fixed length plus CR LF, so the buffer is sized once for all records.
    bytes.reserve(registros.size() * (kLongitudRegistro190 + 2));
    for (const QString& r : registros) bytes += CodificarCp1252(r) + "\r\n";
    FicheroEntero f(QDir(carpeta).filePath(FicheroDirecto(QStringLiteral("190"))));
    if (f.abierto()) f.escribir(bytes);
    // terminar is called even when the file did not open, so its result still carries the reason
    // given in fallo.
    const ResultadoFichero r = f.terminar();
    if (!r.grabado()) fallo = r.motivo;
    return r.grabado();
}

void Importar190(ImpresoCargado& impreso, const ImportacionImpreso& datos, const FuenteImportacion& fuente,
                 PasoImportacion& paso) {
    const Perceptores190 p = Recoger190(*fuente.datos, datos.codigoContribuyente, paso);
    const auto mensaje = [](const QString& texto, int icono) {
        Dialogos::Mensaje(texto, Dialogos::Botones::Aceptar + icono, QStringLiteral("Importación"));
    };
    // The incomplete notice comes first, so when every perceptor lacks a name the user learns why
    // before being told there is nothing to import.
    if (!p.incompletos.isEmpty()) mensaje(AvisoIncompletos190(p.incompletos), Dialogos::Icono::Informacion);
    if (p.perceptores.isEmpty()) return AvisarSinDatosImportacion();
    if (p.perceptores.size() > kPerceptoresEnImpreso190) {
        // What stops the file is told before the file is announced.
        Fichero190 f = ConstruirFichero190(Declarante190De(*fuente.contribuyente), p.perceptores);
        // The design lists are checked against the written values and their places. An error here
        // or from building the file stops the import before anything is announced or written.
        f.errores += ComprobarListasDiseno(QStringLiteral("190"), ConLugares(f.escritos));
        if (!f.errores.isEmpty()) return AvisarFicheroIncompletoImportacion(QStringLiteral("190"), f.errores);
        mensaje(AvisoDirecto190(), Dialogos::Icono::Informacion);
        QString fallo;
        // The scratch folder the telematic file window reads.
        if (!Grabar190Directo(f.registros, DirectorioTemporal(), fallo))
            return mensaje(fallo, Dialogos::Icono::Exclamacion);
        if (ServiciosDeImpreso().grabaTelema) ServiciosDeImpreso().grabaTelema(QStringLiteral("190"), nullptr);
        return;
    }
    CasillasImportacion c(impreso);
    // Perceptor i goes to sheet 1 + i / 3, slot i % 3. The sixth (i = 5) goes to sheet 2, slot 2;
    // the 102nd (i = 101) goes to sheet 34, the last sheet before summary sheet 35.
    for (int i = 0; i < p.perceptores.size(); ++i) Rellenar(c, 1 + i / 3, i % 3, p.perceptores[i]);
    // The summary sheet is filled only on this path; the direct file takes its declarant from
    // Declarante190De.
    RellenarResumen(c, *fuente.contribuyente);
}

// Reads the slots of sheets 1 to 34 with the same offsets as Rellenar. NIF, spouse NIF and key are
// upper-cased, and codes and marks are read as the numbers typed.
Formulario190 Leer190(ImpresoCargado& impreso, const RegistroDatos& contribuyente) {
    Formulario190 f;
    f.declarante = Declarante190De(contribuyente);
    const CasillasImportacion c(impreso);
    const auto texto = [&](int hoja, int casilla) { return c.textoDe(hoja, casilla).trimmed(); };
    for (int hoja = 1; hoja < kHojaResumen190; ++hoja)
        for (int k = 0; k < 3; ++k) {
            const int b = PrimeraCasilla190(k);
            // A slot with neither NIF nor name is never read as a perceptor. The data check covers
            // every box from b to b + 43 plus the slot's end-of-sheet boxes.
            if (texto(hoja, b + bNif).isEmpty() && texto(hoja, b + bNombre).isEmpty()) {
                // A slot with data but neither NIF nor name is named, never left out unsaid.
                if (c.algunaEscrita(hoja, b, b + bAscendientes + 9) ||
                    c.escrita(hoja, CasillaVivienda(k)) ||
                    c.algunaEscrita(hoja, CasillaComputo(k), CasillaComputo(k) + 2) ||
                    c.algunaEscrita(hoja, CasillaIncapacidad(k), CasillaIncapacidad(k) + 2))
                    f.errores << QStringLiteral("El perceptor %1 de la hoja %2 tiene datos, pero no NIF ni "
                                                "apellidos y nombre.")
                                     .arg(k + 1)
                                     .arg(hoja);
                continue;
            }
            const auto importe = [&](int casilla) { return ImporteDe(c, hoja, casilla); };
            const auto entero = [&](int casilla) { return EnteroDe(c, hoja, casilla); };
            Perceptor190 p;
            // lugar names the slot: sheet 2, slot index 2 gives "hoja 2, perceptor 3".
            p.lugar = QStringLiteral("hoja %1, perceptor %2").arg(hoja).arg(k + 1);
            p.nif = texto(hoja, b + bNif).toUpper();
            p.nombre = texto(hoja, b + bNombre);
            p.provincia = entero(b + bProvincia);
            p.clave = texto(hoja, b + bClave).toUpper();
            p.subclave = entero(b + bSubclave);
            p.percepcion = importe(b + bPercepcion);
            p.retencion = importe(b + bRetencion);
            p.ejercicioDevengo = entero(b + bEjercicio);
            p.valoracion = importe(b + bValoracion);
            p.ingresoCuentaEfectuado = importe(b + bIngresoEfectuado);
            p.ingresoCuentaRepercutido = importe(b + bIngresoRepercutido);
            p.ceutaMelilla = MarcaCasilla(texto(hoja, b + bCeutaMelilla), u'X',
                                          QStringLiteral("La casilla «Ceuta-Mel.» del perceptor %1 de la hoja %2")
                                              .arg(k + 1)
                                              .arg(hoja),
                                          f.errores);
            p.anoNacimiento = entero(b + bAnoNacimiento);
            // Unlike in DeFila, codes are read here directly as numbers and are never nullopt.
            p.situacionFamiliar = entero(b + bSituacion);
            p.nifConyuge = texto(hoja, b + bNifConyuge).toUpper();
            p.discapacidad = entero(b + bDiscapacidad);
            p.tipoContrato = entero(b + bContrato);
            // The marks as typed: a 2 is named by the design's list, never written as a 1.
            p.movilidadGeografica = entero(b + bMovilidad);
            p.reducciones = importe(b + bReducciones);
            p.gastos = importe(b + bGastos);
            p.pensionCompensatoria = importe(b + bPension);
            p.anualidades = importe(b + bAnualidades);
            for (int i = 0; i < 10; ++i) {
                p.hijos[i] = entero(b + bHijos + i);
                p.ascendientes[i] = entero(b + bAscendientes + i);
            }
            p.viviendaHabitual = entero(CasillaVivienda(k));
            for (int i = 0; i < 3; ++i) p.computoHijos[i] = entero(CasillaComputo(k) + i);
            p.percepcionIncapacidad = importe(CasillaIncapacidad(k));
            p.retencionIncapacidad = importe(CasillaIncapacidad(k) + 1);
            p.ingresoCuentaIncapacidad = importe(CasillaIncapacidad(k) + 2);
            f.perceptores.append(p);
        }
    // Summary boxes that are not blank override the taxpayer's NIF, telephone and contact; the
    // name always comes from the taxpayer.
    if (!texto(kHojaResumen190, kNif).isEmpty()) f.declarante.nif = texto(kHojaResumen190, kNif).toUpper();
    if (!texto(kHojaResumen190, kTelefono).isEmpty()) f.declarante.telefono = texto(kHojaResumen190, kTelefono);
    if (!texto(kHojaResumen190, kContacto).isEmpty()) f.declarante.contacto = texto(kHojaResumen190, kContacto);
    return f;
}
