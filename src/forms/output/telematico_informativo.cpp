#include "forms/output/telematico_informativo.h"

#include "core/tratar_error.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/import/importar_180.h"
#include "forms/import/importar_190.h"
#include "forms/import/importar_347.h"
#include "forms/output/diseno_telematico.h"
#include "forms/output/registro_hoja.h"
#include "platform/text/listas_diseno.h"
#include "platform/text/registro_fijo.h"
#include "platform/text/texto_telematico.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr int kLongitudInformativo = 500;

struct Area349 {
    int pagina;
    int huecos;
};
constexpr Area349 kAreas349[] = {{1, 15}, {2, 15}, {3, 10}};
constexpr int kPaginaDeclarante349 = 4;

// The digits of an amount field as written, in cents.
qint64 Centimos(const QString& campo) {
    return campo.trimmed().isEmpty() ? 0 : campo.toLongLong();
}

// Whether nothing was typed in a 349 slot: its texts blank and its amounts, which the layout
// writes as zeros when empty, zero.
bool HuecoVacio349(const QString& registro, bool rectificacion) {
    const auto blanco = [&](int desde, int hasta) {
        return registro.mid(desde - 1, hasta - desde + 1).trimmed().isEmpty();
    };
    const auto cero = [&](int desde, int hasta) {
        const QString t = registro.mid(desde - 1, hasta - desde + 1);
        return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c == u'0' || c == u' '; });
    };
    if (!blanco(76, 133)) return false;
    return rectificacion ? blanco(147, 152) && cero(153, 178) : cero(134, 146);
}

// The fields of each slot of a filled 349 area whose box holds a text but which were left blank:
// the layout refused what was typed there and named it. By position in the record.
QList<QList<int>> Rechazadas(const DisenoTelematico& diseno, int pagina, int huecos, const QString& area,
                             const ImpresoCargado& impreso) {
    QList<QList<int>> r(huecos);
    for (const LineaDisenoTelematico& l : diseno.lineas(pagina)) {
        if (l.numero() == 0) break;
        if (l.inicio() <= 0 || l.casilla() <= 0 || l.inicio() > kLongitudInformativo * huecos) continue;
        const int hoja = l.hojaOrigen() == 0 ? pagina : l.hojaOrigen();
        if (impreso.campo(hoja, l.casilla()).ValorAlfa.trimmed().isEmpty()) continue;
        if (!area.mid(l.inicio() - 1, l.longitud()).trimmed().isEmpty()) continue;
        r[(l.inicio() - 1) / kLongitudInformativo] << (l.inicio() - 1) % kLongitudInformativo + 1;
    }
    return r;
}

// What keeps a typed 349 record from being filed, its operator named by NIF and name (by its row
// when it has neither): a country code that is not another member state's, no NIF number, no
// name to write (a foreign operator's kept whole, as an entity's), a key outside the design's,
// or an amount of 13 positions, which the design takes without sign ("todos los importes serán
// positivos"), written otherwise than as digits. A negative base is a rectification's, on its
// page.
QStringList Errores349(const QString& registro, bool rectificacion, int fila, int hoja,
                       const QList<int>& rechazadas) {
    QStringList errores;
    QString nif = registro.mid(75, 17).trimmed();
    const QString nombre = NombreTelematico(registro.mid(92, 40), true);
    QString operador = QString(nif + u' ' + nombre).trimmed();
    const QString enFila = QStringLiteral("de la fila %1 de la hoja %2").arg(fila).arg(hoja);
    if (nif.isEmpty()) nif = enFila;
    if (operador.isEmpty()) operador = enFila;
    const QString sujeto = (rectificacion ? QStringLiteral("La rectificación del operador ")
                                          : QStringLiteral("El operador ")) + operador;
    const QString quien = (rectificacion ? QStringLiteral("de la rectificación del operador ")
                                         : QStringLiteral("del operador ")) + operador;
    // A coded box is named with its page and row too, where the user retypes it.
    const QString quienEnFila =
        operador == enFila ? quien : quien + QStringLiteral(" (hoja %1, fila %2)").arg(hoja).arg(fila);
    const QString pais = registro.mid(75, 2).trimmed();
    if (pais.isEmpty())
        errores << sujeto + QStringLiteral(" no tiene código de país.");
    else if (!CodigoPaisComunitario(pais))
        errores << QStringLiteral("El código de país «%1» %2 no es el de otro Estado miembro de la UE.")
                       .arg(pais, quienEnFila);
    if (registro.mid(77, 15).trimmed().isEmpty()) errores << sujeto + QStringLiteral(" no tiene NIF.");
    if (nombre.isEmpty())
        errores << sujeto + QStringLiteral(" no tiene apellidos y nombre o razón social.");
    const QString clave = registro.mid(132, 1).trimmed();
    if (clave.isEmpty())
        errores << sujeto + QStringLiteral(" no tiene clave de operación.");
    else if (const QStringList claves = ListaDiseno(QStringLiteral("349"), QStringLiteral("claves"));
             !claves.contains(clave))
        errores << QStringLiteral("La clave de operación «%1» %2 no es una de %3.")
                       .arg(clave, quienEnFila, Alternativas(claves));
    const auto importe = [&](int posicion, const QString& campo) {
        const QString t = registro.mid(posicion - 1, 13);
        if (std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return;
        errores << QStringLiteral("La %1 %2 %3: el diseño de la AEAT sólo admite importes positivos.")
                       .arg(campo, quien,
                            t.startsWith(u'N') ? QStringLiteral("es negativa") : QStringLiteral("no es un importe"));
    };
    if (rectificacion) {
        importe(153, QStringLiteral("base imponible rectificada"));
        importe(166, QStringLiteral("base imponible declarada anteriormente"));
        // One of the two blank is the design's lists' to name; both blank, the record reads as an
        // operator's and is named here, unless the year was refused as typed.
        if (registro.mid(146, 6).trimmed().isEmpty() && !rechazadas.contains(147))
            errores << QStringLiteral("La rectificación del operador %1 no tiene ejercicio ni período.").arg(nif);
    } else {
        importe(134, QStringLiteral("base imponible"));
    }
    return errores;
}

// Every refusal of a file at once: the writer's, then the design's lists and rules over the
// records as written, each named where it was typed; nothing left to write when there is one.
RegistrosInformativos Comprobado(const QString& modelo, RegistrosInformativos r) {
    r.errores += ComprobarListasDiseno(modelo, ConLugares(r.registros, r.lugares));
    if (!r.errores.isEmpty()) r.registros.clear();
    return r;
}

} // namespace

RegistrosInformativos Construir347Impreso(const EntornoTelematico& entorno) {
    RegistrosInformativos r;
    const Formulario347 f = Leer347(*entorno.impreso, *entorno.contribuyente);
    r.errores = f.errores + Errores347(f.declarante, f.declaracion.declarados, f.declaracion.inmuebles);
    r.registros = Fichero347(f.declarante, f.declaracion.declarados, f.declaracion.inmuebles);
    r.lugares << QStringLiteral("hoja 33");
    for (const Declarado347& d : f.declaracion.declarados) r.lugares << d.lugar;
    for (const Inmueble347& i : f.declaracion.inmuebles) r.lugares << i.lugar;
    return Comprobado(QStringLiteral("347"), std::move(r));
}

RegistrosInformativos Construir180Impreso(const EntornoTelematico& entorno) {
    const Formulario180 f = Leer180(*entorno.impreso, *entorno.contribuyente);
    Fichero180 fichero = ConstruirFichero180(f.declarante, f.arrendadores);
    QStringList lugares{QStringLiteral("hoja 11")};
    for (const Arrendador180& a : f.arrendadores) lugares << a.lugar;
    return Comprobado(QStringLiteral("180"), {std::move(fichero.escritos), f.errores + fichero.errores, lugares});
}

RegistrosInformativos Construir190Impreso(const EntornoTelematico& entorno) {
    const Formulario190 f = Leer190(*entorno.impreso, *entorno.contribuyente);
    Fichero190 fichero = ConstruirFichero190(f.declarante, f.perceptores);
    QStringList lugares{QStringLiteral("hoja 35")};
    for (const Perceptor190& p : f.perceptores) lugares << p.lugar;
    return Comprobado(QStringLiteral("190"), {std::move(fichero.escritos), f.errores + fichero.errores, lugares});
}

RegistrosInformativos Construir349Impreso(const PeticionTelematica& peticion, const EntornoTelematico& entorno,
                                          const DisenoTelematico& diseno) {
    RegistrosInformativos r;
    EstadoRegistro estado = EscritorTelematico::Estado(peticion, entorno, QStringLiteral("349"));
    QString declarante(kLongitudInformativo, u' ');
    bool conDatos = false;
    RellenarRegistroHoja(diseno, kPaginaDeclarante349, declarante, conDatos, estado);
    const QString declaranteRellenado = declarante;
    declarante.replace(0, 8, QStringLiteral("13492016"));
    declarante.replace(57, 1, peticion.opcion == 0 ? QStringLiteral("P") : QStringLiteral("T"));
    // The contact person as the design names a person, however the box was typed.
    declarante.replace(67, 40, TextoTelematico(NombreTelematico(declarante.mid(67, 40)), 40));
    // The declaration's number, as the 347 writes its own: the model and zeros.
    declarante.replace(107, 13, QStringLiteral("3490000000000"));
    QStringList detalle, lugares;
    QList<QList<int>> rechazadas;
    int operadores = 0, rectificaciones = 0;
    qint64 base = 0, rectificado = 0;
    for (const Area349& a : kAreas349) {
        QString area(kLongitudInformativo * a.huecos, u' ');
        bool datos = false;
        RellenarRegistroHoja(diseno, a.pagina, area, datos, estado);
        const QList<QList<int>> rechazadasArea = Rechazadas(diseno, a.pagina, a.huecos, area, *entorno.impreso);
        for (int h = 0; h < a.huecos; ++h) {
            QString registro = area.mid(h * kLongitudInformativo, kLongitudInformativo);
            const bool rectificacion = a.pagina == 3;
            // A row with anything typed in it is filed whole or named, never left out.
            if (HuecoVacio349(registro, rectificacion)) continue;
            registro.replace(0, 8, QStringLiteral("23492016"));
            r.errores += Errores349(registro, rectificacion, h + 1, a.pagina, rechazadasArea[h]);
            rechazadas.append(rechazadasArea[h]);
            // Operators are numbered on from page 1 to page 2; rectifications on their own page.
            QString lugar = rectificacion ? QStringLiteral("hoja 3, rectificación %1").arg(h + 1)
                                          : QStringLiteral("hoja %1, operador %2").arg(a.pagina).arg(15 * (a.pagina - 1) + h + 1);
            if (const QString operador = QString(registro.mid(75, 17).trimmed() + u' ' +
                                                 registro.mid(92, 40).simplified())
                                             .trimmed();
                !operador.isEmpty())
                lugar += QStringLiteral(": ") + operador;
            lugares << lugar;
            // Each kind counted apart, each total the sum of the amounts as written.
            if (rectificacion) {
                ++rectificaciones;
                rectificado += Centimos(registro.mid(152, 13));
            } else {
                ++operadores;
                base += Centimos(registro.mid(133, 13));
            }
            detalle << registro;
        }
    }
    declarante.replace(137, 9, QString::number(operadores).rightJustified(9, u'0'));
    declarante.replace(146, 15, QString::number(base).rightJustified(15, u'0'));
    declarante.replace(161, 9, QString::number(rectificaciones).rightJustified(9, u'0'));
    declarante.replace(170, 15, QString::number(rectificado).rightJustified(15, u'0'));
    r.errores += estado.errores;
    // An informative file is never written without its declarant.
    if (!conDatos || declarante.mid(8, 9).trimmed().isEmpty())
        r.errores << QStringLiteral("Falta el NIF del declarante.");
    r.registros << declarante << detalle;
    r.lugares << QStringLiteral("hoja 4") << lugares;
    // The design's lists and rules, past the boxes the layout already refused.
    QList<RegistroConLugar> comprobar = ConLugares(r.registros, r.lugares);
    comprobar[0].rechazadas = Rechazadas(diseno, kPaginaDeclarante349, 1, declaranteRellenado, *entorno.impreso)[0];
    for (int i = 0; i < rechazadas.size(); ++i) comprobar[i + 1].rechazadas = rechazadas[i];
    r.errores += ComprobarListasDiseno(QStringLiteral("349"), comprobar);
    return r;
}

ResultadoTelematico PDFImprime32(const PeticionTelematica& peticion, EntornoTelematico& entorno) {
    const QString modulo = QStringLiteral("Rutinas Impreso");
    std::optional<RegistrosInformativos> r;
    if (peticion.modelo == u"347") {
        r = ConReintento(modulo, QStringLiteral("PDFImprime32"), QString(),
                         [&] { return Construir347Impreso(entorno); });
    } else if (peticion.modelo == u"180") {
        r = ConReintento(modulo, QStringLiteral("PDFImprime32"), QString(),
                         [&] { return Construir180Impreso(entorno); });
    } else if (peticion.modelo == u"190") {
        r = ConReintento(modulo, QStringLiteral("PDFImprime32"), QString(),
                         [&] { return Construir190Impreso(entorno); });
    } else {
        const QString ruta = RutaDisenoTelematico(entorno.carpetaDisenos, peticion.modelo);
        if (ruta.isEmpty()) {
            EscritorTelematico::AvisarSinDiseno();
            return {};
        }
        const auto diseno = ConReintento(modulo, QStringLiteral("PDFImprime32"), QString(),
                                         [&] { return CargarDisenoTelematico(ruta, 4); });
        if (!diseno) return {};
        r = ConReintento(modulo, QStringLiteral("PDFImprime32"), QString(),
                         [&] { return Construir349Impreso(peticion, entorno, *diseno); });
    }
    if (!r) return {};
    ResultadoTelematico resultado =
        EscritorTelematico::Terminar(peticion, entorno, peticion.modelo, r->registros.join(QStringLiteral("\r\n")),
                                     r->errores, QString(), QString(), 0);
    // An entity's PDF (declarant's NIF beginning with "H") goes to the informative returns' post.
    const bool entidad = (peticion.modelo == u"190" || peticion.modelo == u"347") &&
                         !r->registros.isEmpty() && r->registros.first().mid(8, 1) == u"H";
    if (peticion.opcion == 0 && entidad) resultado.validacion = ValidacionAEAT::Informativa;
    return resultado;
}
