/*
 * Gathers the year's rents with withholding and their lessors for model 180, and puts them either
 * on the form or straight into the submission file. Recoger180 reads the client records and the
 * year's entries, groups them by lessor and turns each one into an Arrendador180, noting any that
 * lack a NIF or name. Importar180 fills four lessor blocks per page plus the summary page through
 * Rellenar180. When there are more lessors than the form holds, it checks and writes 180.LAS
 * directly instead. Leer180 works the other way, reading the filled boxes back into a
 * Formulario180.
 */
#include "forms/import/importar_180.h"

#include "core/rutinas_gen.h"
#include "core/rutinas_texto.h"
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
#include <algorithm>

namespace {

// The boxes of a lessor on pages 1 to 10: the block after box 28k (k = 0 to 3).
enum CasillaArrendador180 : int {
    // These are offsets within a block: adding 28 × k gives the box of the k-th lessor on the
    // page. The first block runs from 2 to 29, and the third lessor's name is box 56 + 4 = 60.
    a180Nif = 2, a180NifRepresentante, a180Nombre, a180Provincia, a180Modalidad, a180Base,
    a180Porcentaje, a180Retencion, a180Devengo, a180Situacion, a180Referencia, a180TipoVia,
    a180Via, a180TipoNumero, a180Numero, a180Calificador, a180Bloque, a180Portal, a180Escalera,
    a180Piso, a180Puerta, a180Complemento, a180Localidad, a180Municipio, a180CodigoMunicipio,
    a180NombreProvincia, a180CodigoProvincia, a180CodigoPostal
};
// Pages 1 to 10 carry the lessor blocks, four each, and page 11 the declarant, the lessor count
// and the date.
constexpr int kHojasArrendadores180 = 10;
constexpr int kHojaResumen180 = 11;

// The client or supplier columns the section reads, by position.
const char* const kColumnas180[] = {
    "Contador", "Nif", "Nombre", "CodigoPostal", "CodigoSituacion", "ReferenciaCatastral",
    "ArrendadoSiglas", "ArrendadoDomicilio", "TipoNumero", "ArrendadoNumero", "Calificacion",
    "Bloque", "Portal", "ArrendadoEscalera", "ArrendadoPiso", "ArrendadoPuerta", "ComplementoDom",
    "ArrendadoPoblacion", "CodigoMunicipio", "ArrendadoProvincia", "ArrendadoCodigoPostal"};
// Each enumerator is the index of the column at the same place in kColumnas180, with
// kNumColumnas180 last as the count. The assert checks only that count, so reordering one list
// without the other goes unnoticed.
enum Columna180 : int {
    c180Contador, c180Nif, c180Nombre, c180CodigoPostal, c180Situacion, c180Referencia,
    c180Siglas, c180Domicilio, c180TipoNumero, c180Numero, c180Calificacion, c180Bloque,
    c180Portal, c180Escalera, c180Piso, c180Puerta, c180Complemento, c180Poblacion,
    c180CodigoMunicipio, c180Provincia, c180CodigoPostalLocal, kNumColumnas180
};
static_assert(std::size(kColumnas180) == kNumColumnas180);

// A null column reads as an empty string.
QString Texto180(const QVector<QVariant>& f, int c) {
    return f[c].isNull() ? QString() : f[c].toString();
}

// A whole number kept by a number box: empty where the box would hold none (zero).
QString Entero180(qint64 n) {
    return n == 0 ? QString() : QString::number(n);
}

// The lessor's and the premises' data as the form's boxes keep them once imported: the same
// values whether they go through the form or straight to the file.
void DatosCliente180(Arrendador180& a, const QVector<QVariant>& f) {
    a.nombre = Texto180(f, c180Nombre);
    const QString cp = Texto180(f, c180CodigoPostal).trimmed();
    // The province number is the first two postcode digits read as a number, so "08001" gives "8".
    // A postcode of two characters or fewer leaves it unset.
    if (cp.size() > 2) a.provincia = Entero180(cp.left(2).toInt());
    const QString situacion = Texto180(f, c180Situacion).trimmed();
    // Only the first character of the situation counts; a non-digit parses as 0 and leaves the box
    // empty.
    if (!situacion.isEmpty()) a.situacion = Entero180(situacion.left(1).toInt());
    a.referenciaCatastral = Texto180(f, c180Referencia);
    a.tipoVia = Texto180(f, c180Siglas);
    a.via = Texto180(f, c180Domicilio);
    a.tipoNumero = Texto180(f, c180TipoNumero);
    bool numerico = false;
    // The leading '0' makes an empty number parse as 0, which gives an empty box instead of a
    // failure. A number with letters, such as "12B", fails to parse and leaves a.numero untouched.
    const qint64 numero = QString(u'0' + Texto180(f, c180Numero).trimmed()).toLongLong(&numerico);
    if (numerico) a.numero = Entero180(numero);
    a.calificador = Texto180(f, c180Calificacion);
    a.bloque = Texto180(f, c180Bloque);
    a.portal = Texto180(f, c180Portal);
    a.escalera = Texto180(f, c180Escalera);
    a.piso = Texto180(f, c180Piso);
    a.puerta = Texto180(f, c180Puerta);
    a.complemento = Texto180(f, c180Complemento);
    a.municipio = Texto180(f, c180Poblacion);
    a.codigoMunicipio = Texto180(f, c180CodigoMunicipio);
    a.nombreProvincia = Texto180(f, c180Provincia);
    const QString local = Texto180(f, c180CodigoPostalLocal).trimmed();
    // The province code keeps its text, so "08" stays "08", unlike the numeric province above; the
    // postcode itself is copied untrimmed.
    if (local.size() > 2) a.codigoProvincia = local.left(2);
    a.codigoPostal = Texto180(f, c180CodigoPostalLocal);
}

// Lessor k goes to page k / 4 + 1, block k % 4, so the sixth lessor (k = 5) lands on page 2 at
// base 28.
void Rellenar180(ImpresoCargado& impreso, const QList<Arrendador180>& lista,
                 const Declarante180& declarante, const QDate& hoy) {
    CasillasImportacion c(impreso);
    // Text fields that stand for numbers are written only when non-empty, so a zero turned empty
    // by Entero180 leaves the box as it was. Base, percentage and withholding are always written.
    const auto numero = [&](int hoja, int casilla, const QString& v) {
        if (!v.isEmpty()) c.numero(hoja, casilla, v.toDouble());
    };
    for (int k = 0; k < lista.size(); ++k) {
        const Arrendador180& a = lista[k];
        const int hoja = k / 4 + 1;
        const int b = 28 * (k % 4);
        c.texto(hoja, b + a180Nif, a.nif);
        c.texto(hoja, b + a180Nombre, a.nombre);
        numero(hoja, b + a180Provincia, a.provincia);
        numero(hoja, b + a180Modalidad, a.modalidad);
        c.numero(hoja, b + a180Base, a.base);
        c.numero(hoja, b + a180Porcentaje, a.porcentaje);
        c.numero(hoja, b + a180Retencion, a.retencion);
        numero(hoja, b + a180Situacion, a.situacion);
        c.texto(hoja, b + a180Referencia, a.referenciaCatastral);
        c.texto(hoja, b + a180TipoVia, a.tipoVia);
        c.texto(hoja, b + a180Via, a.via);
        c.texto(hoja, b + a180TipoNumero, a.tipoNumero);
        numero(hoja, b + a180Numero, a.numero);
        c.texto(hoja, b + a180Calificador, a.calificador);
        c.texto(hoja, b + a180Bloque, a.bloque);
        c.texto(hoja, b + a180Portal, a.portal);
        c.texto(hoja, b + a180Escalera, a.escalera);
        c.texto(hoja, b + a180Piso, a.piso);
        c.texto(hoja, b + a180Puerta, a.puerta);
        c.texto(hoja, b + a180Complemento, a.complemento);
        c.texto(hoja, b + a180Municipio, a.municipio);
        c.texto(hoja, b + a180CodigoMunicipio, a.codigoMunicipio);
        c.texto(hoja, b + a180NombreProvincia, a.nombreProvincia);
        c.texto(hoja, b + a180CodigoProvincia, a.codigoProvincia);
        c.texto(hoja, b + a180CodigoPostal, a.codigoPostal);
    }
    // The summary page gets the declarant's name, phone and contact, the lessor count in box 10,
    // and the given date split into day, month name and year.
    c.texto(kHojaResumen180, 4, declarante.nombre);
    c.texto(kHojaResumen180, 5, declarante.telefono);
    c.texto(kHojaResumen180, 6, declarante.contacto);
    c.numero(kHojaResumen180, 10, static_cast<double>(lista.size()));
    c.numero(kHojaResumen180, 18, static_cast<double>(hoy.day()));
    c.texto(kHojaResumen180, 19, NombreDelMes(hoy.month()));
    c.numero(kHojaResumen180, 20, static_cast<double>(hoy.year()));
}

// A box value that doesn't convert to an Importe reads as zero.
Importe ImporteCasilla180(const CasillasImportacion& c, int hoja, int casilla) {
    return Importe::desdeDouble(c.valor(hoja, casilla)).value_or(Importe());
}

void Avisar180(const QString& texto, int icono) {
    Dialogos::Mensaje(texto, Dialogos::Botones::Aceptar + icono, QStringLiteral("Importación"));
}

} // namespace

// Shown before the file is written, when the lessors are too many for the form.
QString AvisoDirecto180() {
    return QStringLiteral("ATENCION. La relación de arrendadores es superior a 40 por lo que no se "
                          "visualizaran en pantalla. Se genera el fichero para su envio telemático. ");
}

// The instruction text is followed by one line per incomplete lessor, worded as Recoger180 left
// it.
QString AvisoIncompletos180(const QStringList& incompletos) {
    return QStringLiteral("Estos arrendadores tienen importes pero les falta el NIF o el nombre: "
                          "complete sus datos antes de presentar la declaración.\n\n") +
           incompletos.join(u'\n');
}

Declaracion180 Recoger180(const BaseDatos& datos, const QString& codigo, PasoImportacion& paso) {
    // The rents of the whole year and their lessors, as the quarterly returns read them.
    paso.contexto = QStringLiteral("ClientesProveedores");
    QStringList columnas;
    for (const char* c : kColumnas180) columnas << QString::fromLatin1(c);
    const QString sqlClientes = QStringLiteral("SELECT %1 FROM ClientesProveedores WHERE Codigo = ? "
                                               "ORDER BY Contador")
                                    .arg(columnas.join(QStringLiteral(", ")));
    // Clients are read once into two maps keyed by Contador: the whole row, for the premises'
    // data, and the withholding NIF, which ties the year's entries to their lessor.
    QHash<qint64, QVector<QVariant>> porContador;
    QHash<qint64, QString> nifs;
    paso([&] {
        porContador.clear();
        nifs.clear();
        datos.recorrerFilas(sqlClientes, {codigo}, [&](const QVector<QVariant>& f) {
            const qint64 contador = f[c180Contador].toLongLong();
            porContador.insert(contador, f);
            nifs.insert(contador, NifRetencion(Texto180(f, c180Nif)));
            return true;
        });
    });
    paso.contexto = QStringLiteral("Movimientos");
    QList<int> anyo;
    for (int mes = 1; mes <= 12; ++mes) anyo << mes;
    // All twelve months are read because the return covers the year; the same entries are passed
    // as both of AlquileresConRetencion's first two arguments.
    const QList<ApunteRetencion> rentas = ApuntesRetencion(datos, codigo, anyo, true, paso);
    QList<PerceptorRetencion> lista =
        PerceptoresRetencion(AlquileresConRetencion(rentas, rentas, nifs), nifs);
    // Those with a record in its order, then the others in the order of their first entry.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const PerceptorRetencion& x, const PerceptorRetencion& y) {
                         // Lessors linked to a client record come first, ordered by the record's
                         // Contador; those without one follow, ordered by their first entry.
                         // stable_sort keeps equal keys in the order PerceptoresRetencion gave
                         // them.
                         const bool cx = x.cliente > 0, cy = y.cliente > 0;
                         if (cx != cy) return cx;
                         return cx ? x.cliente < y.cliente : x.primerApunte < y.primerApunte;
                     });
    Declaracion180 r;
    for (const PerceptorRetencion& p : lista) {
        Arrendador180 a;
        // Every lessor gets modality "1" and the fixed percentage. Client data is added only for
        // lessors linked to a record, while NIF, base and withholding come from the grouped
        // entries.
        a.modalidad = QStringLiteral("1");
        a.porcentaje = kPorcentaje180;
        if (p.cliente > 0) DatosCliente180(a, porContador[p.cliente]);
        a.nif = p.nif;
        a.base = p.base;
        a.retencion = p.retencion;
        r.arrendadores.append(a);
        // A lessor without a NIF is named by its client name, or by the entry description when
        // that name is blank; one with a NIF but no name is listed by the NIF. Both stay in the
        // list and are only reported.
        if (a.nif.isEmpty())
            r.incompletos << QStringLiteral("Sin NIF: %1").arg(
                a.nombre.trimmed().isEmpty() ? p.descripcion : a.nombre.simplified());
        else if (a.nombre.trimmed().isEmpty())
            r.incompletos << QStringLiteral("Sin nombre: %1").arg(a.nif);
    }
    return r;
}

// Each field is trimmed, and the contact phone falls back to the general phone when empty.
Declarante180 Declarante180De(const RegistroDatos& contribuyente) {
    const auto campo = [&](const char* n) {
        return contribuyente.campo(QString::fromLatin1(n)).toString().trimmed();
    };
    Declarante180 d;
    d.nif = campo("Nif");
    d.nombre = NombreDelContribuyente(contribuyente, true);
    d.telefono = campo("TelefonoContacto");
    if (d.telefono.isEmpty()) d.telefono = campo("Telefono");
    d.contacto = campo("PersonaContacto");
    return d;
}

bool Grabar180Directo(const Declarante180& declarante, const QList<Arrendador180>& arrendadores,
                      const QString& carpeta, QString& fallo) {
    const Fichero180 f = ConstruirFichero180(declarante, arrendadores);
    // Any error from ConstruirFichero180 stops before any file is touched, and the errors are
    // returned one per line.
    if (!f.errores.isEmpty()) {
        fallo = f.errores.join(u'\n');
        return false;
    }
    QByteArray bytes;
    // Each record is encoded to CP1252 and ended with CR LF.
    for (const QString& r : f.registros) bytes += CodificarCp1252(r) + "\r\n";
    FicheroEntero fichero(QDir(carpeta).filePath(QStringLiteral("180.LAS")));
    // Bytes are written only if the file opened. The outcome comes from terminar(), and fallo is
    // set only on failure.
    if (fichero.abierto()) fichero.escribir(bytes);
    const ResultadoFichero r = fichero.terminar();
    if (!r.grabado()) fallo = r.motivo;
    return r.grabado();
}

void Importar180(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso) {
    const Declaracion180 d = Recoger180(*fuente.datos, datos.codigoContribuyente, paso);
    // With no lessors nothing is written; only the no-data notice is shown.
    if (d.arrendadores.isEmpty()) return AvisarSinDatosImportacion();
    // The taxpayer record from the source is preferred over the form's own.
    const RegistroDatos& contribuyente =
        fuente.contribuyente ? *fuente.contribuyente : impreso.contexto.registroContribuyente();
    const Declarante180 declarante = Declarante180De(contribuyente);
    if (d.arrendadores.size() > kArrendadoresEnImpreso180) {
        // Past the form's 40 lessors nothing is cut or overwritten: the file holds them all. What
        // stops it is told before the file is announced.
        const Fichero180 f = ConstruirFichero180(declarante, d.arrendadores);
        // The file is built here only to check it, together with the design-list checks on the
        // written fields. Any error ends the import with that list and no file; Grabar180Directo
        // builds the file again from the same data.
        if (const QStringList errores =
                f.errores + ComprobarListasDiseno(QStringLiteral("180"), ConLugares(f.escritos));
            !errores.isEmpty())
            return AvisarFicheroIncompletoImportacion(QStringLiteral("180"), errores);
        Avisar180(AvisoDirecto180(), Dialogos::Icono::Informacion);
        QString fallo;
        // The file goes to the temporary folder; a failure is shown and stops before the telematic
        // step, which runs only when that service is set.
        if (!Grabar180Directo(declarante, d.arrendadores, DirectorioTemporal(), fallo)) {
            Avisar180(fallo, Dialogos::Icono::Exclamacion);
            return;
        }
        if (ServiciosDeImpreso().grabaTelema)
            ServiciosDeImpreso().grabaTelema(QStringLiteral("180"), nullptr);
        return;
    }
    // Only on this path are incomplete lessors reported, after the pages are filled.
    Rellenar180(impreso, d.arrendadores, declarante, fuente.hoy);
    if (!d.incompletos.isEmpty())
        Avisar180(AvisoIncompletos180(d.incompletos), Dialogos::Icono::Exclamacion);
}

// Reads all ten pages of four blocks. Blocks with no NIF, name, base or withholding are skipped;
// any other block is kept, even if partly empty.
Formulario180 Leer180(ImpresoCargado& impreso, const RegistroDatos& contribuyente) {
    Formulario180 f;
    f.declarante = Declarante180De(contribuyente);
    const CasillasImportacion c(impreso);
    const auto texto = [&](int hoja, int casilla) { return c.textoDe(hoja, casilla).trimmed(); };
    const auto entero = [&](int hoja, int casilla) {
        // The cast drops any fraction, so 12.7 gives "12", and zero gives an empty string.
        return Entero180(static_cast<qint64>(c.valor(hoja, casilla)));
    };
    for (int hoja = 1; hoja <= kHojasArrendadores180; ++hoja)
        for (int k = 0; k < 4; ++k) {
            const int b = 28 * k;
            Arrendador180 a;
            a.nif = texto(hoja, b + a180Nif);
            a.nombre = texto(hoja, b + a180Nombre);
            a.base = ImporteCasilla180(c, hoja, b + a180Base);
            a.retencion = ImporteCasilla180(c, hoja, b + a180Retencion);
            // A block with amounts is filed, and refused by name if it has none.
            if (a.nif.isEmpty() && a.nombre.isEmpty() && a.base.esCero() && a.retencion.esCero())
                continue;
            // The place, such as "hoja 2, perceptor 3", identifies the block in error messages.
            a.lugar = QStringLiteral("hoja %1, perceptor %2").arg(hoja).arg(k + 1);
            a.nifRepresentante = texto(hoja, b + a180NifRepresentante);
            a.provincia = entero(hoja, b + a180Provincia);
            a.modalidad = entero(hoja, b + a180Modalidad);
            a.porcentaje = ImporteCasilla180(c, hoja, b + a180Porcentaje);
            a.ejercicioDevengo = entero(hoja, b + a180Devengo);
            a.situacion = entero(hoja, b + a180Situacion);
            a.referenciaCatastral = texto(hoja, b + a180Referencia);
            a.tipoVia = texto(hoja, b + a180TipoVia);
            a.via = texto(hoja, b + a180Via);
            a.tipoNumero = texto(hoja, b + a180TipoNumero);
            a.numero = entero(hoja, b + a180Numero);
            a.calificador = texto(hoja, b + a180Calificador);
            a.bloque = texto(hoja, b + a180Bloque);
            a.portal = texto(hoja, b + a180Portal);
            a.escalera = texto(hoja, b + a180Escalera);
            a.piso = texto(hoja, b + a180Piso);
            a.puerta = texto(hoja, b + a180Puerta);
            a.complemento = texto(hoja, b + a180Complemento);
            a.localidad = texto(hoja, b + a180Localidad);
            a.municipio = texto(hoja, b + a180Municipio);
            a.codigoMunicipio = texto(hoja, b + a180CodigoMunicipio);
            a.nombreProvincia = texto(hoja, b + a180NombreProvincia);
            a.codigoProvincia = texto(hoja, b + a180CodigoProvincia);
            a.codigoPostal = texto(hoja, b + a180CodigoPostal);
            f.arrendadores.append(a);
        }
    const int r = kHojaResumen180;
    // Summary boxes 1, 4, 5 and 6 replace the declarant data taken from the taxpayer record only
    // when they are filled in.
    if (!texto(r, 1).isEmpty()) f.declarante.nif = texto(r, 1);
    if (!texto(r, 4).isEmpty()) f.declarante.nombre = texto(r, 4);
    if (!texto(r, 5).isEmpty()) f.declarante.telefono = texto(r, 5);
    if (!texto(r, 6).isEmpty()) f.declarante.contacto = texto(r, 6);
    const auto casilla = [r](const char* rotulo) {
        return QStringLiteral("La casilla «%1» de la hoja %2").arg(QString::fromUtf8(rotulo)).arg(r);
    };
    // Boxes 7 and 8 become 'C' and 'S' when MarcaCasilla accepts them, and null otherwise. The
    // label names the box and page 11 for any error MarcaCasilla adds to f.errores.
    f.declarante.complementaria =
        MarcaCasilla(texto(r, 7), u'C', casilla("Complementaria"), f.errores) ? QChar(u'C') : QChar();
    f.declarante.sustitutiva =
        MarcaCasilla(texto(r, 8), u'S', casilla("Sustitutiva"), f.errores) ? QChar(u'S') : QChar();
    f.declarante.declaracionAnterior = texto(r, 9);
    return f;
}
