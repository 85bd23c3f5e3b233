#include "forms/import/registros_180.h"

#include "platform/text/cantidad_exacta.h"
#include "platform/text/listas_diseno.h"
#include "platform/text/registro_fijo.h"
#include "platform/text/texto_telematico.h"

#include <optional>

namespace {

// A field of the record: the text put at its 1-based position, cut to its length.
class Campos180 {
public:
    Campos180() : texto_(kLongitudRegistro180, u' ') {}
    void poner(int posicion, int longitud, const QString& valor) {
        texto_.replace(posicion - 1, longitud, valor.leftJustified(longitud, u' ', true));
    }
    void texto(int posicion, int longitud, const QString& valor) {
        poner(posicion, longitud, TextoTelematico(valor.trimmed(), longitud));
    }
    // Right-aligned and zero-filled, as the design writes numbers.
    void ceros(int posicion, int longitud, const QString& valor) {
        const QString t = TextoTelematico(valor.trimmed(), longitud).trimmed();
        poner(posicion, longitud, t.rightJustified(longitud, u'0', true).right(longitud));
    }
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};


qint64 Centimos180(Importe valor) {
    return CantidadExacta(valor).alCentimo().diezmilesimas() / 100;
}

// The digits of an amount's absolute value in cents, when they fit the field.
std::optional<QString> Cifras180(qint64 centimos, int longitud) {
    const QString t = QString::number(centimos < 0 ? -centimos : centimos);
    if (t.size() > longitud) return std::nullopt;
    return t.rightJustified(longitud, u'0');
}

QString Signo180(qint64 centimos) {
    return centimos < 0 ? QStringLiteral("N") : QStringLiteral(" ");
}

const QString kEjercicio180 = QStringLiteral("2016");

QString RegistroArrendador180(const QString& nifDeclarante, const Arrendador180& a,
                           const QString& base, const QString& porcentaje,
                           const QString& retencion) {
    Campos180 r;
    r.poner(1, 8, QStringLiteral("2180") + kEjercicio180);
    r.poner(9, 9, NifRegistro(nifDeclarante));
    r.poner(18, 9, NifRegistro(a.nif));
    r.texto(27, 9, a.nifRepresentante);
    r.texto(36, 40, NombreTelematico(a.nombre, NifDeEntidad(a.nif)));
    // The codes as typed: an empty one stays blank for the lists to name, never made a zero or a 1.
    const auto codigo = [&](int posicion, int longitud, const QString& valor) {
        if (!valor.trimmed().isEmpty()) r.ceros(posicion, longitud, valor);
    };
    codigo(76, 2, a.provincia);
    codigo(78, 1, a.modalidad);
    r.poner(79, 1, Signo180(Centimos180(a.base)));
    r.poner(80, 13, base);
    r.poner(93, 4, porcentaje);
    r.poner(97, 13, retencion);
    // A refund ("N") names the year the refunded rent accrued: the one typed, else the year's own.
    const bool reintegro = Centimos180(a.base) < 0;
    r.ceros(110, 4, reintegro && a.ejercicioDevengo.trimmed().isEmpty() ? kEjercicio180 : a.ejercicioDevengo);
    codigo(114, 1, a.situacion);
    r.texto(115, 20, a.referenciaCatastral);
    r.texto(135, 5, a.tipoVia);
    r.texto(140, 50, a.via);
    r.texto(190, 3, a.tipoNumero);
    r.texto(193, 5, a.numero);
    r.texto(198, 3, a.calificador);
    r.texto(201, 3, a.bloque);
    r.texto(204, 3, a.portal);
    r.texto(207, 3, a.escalera);
    r.texto(210, 3, a.piso);
    r.texto(213, 3, a.puerta);
    r.texto(216, 40, a.complemento);
    r.texto(256, 30, a.localidad);
    r.texto(286, 30, a.municipio);
    r.texto(316, 5, a.codigoMunicipio);
    r.texto(321, 2, a.codigoProvincia);
    r.texto(323, 5, a.codigoPostal);
    return r.texto();
}

} // namespace

QString NombreArrendador180(const Arrendador180& a, int orden) {
    const QString quien = QString(a.nif.trimmed() + u' ' + a.nombre.simplified()).trimmed();
    return quien.isEmpty() ? QStringLiteral("número %1").arg(orden) : quien;
}

Fichero180 ConstruirFichero180(const Declarante180& declarante,
                               const QList<Arrendador180>& arrendadores) {
    Fichero180 f;
    QStringList detalle;
    qint64 totalBase = 0, totalRetencion = 0;
    for (int i = 0; i < arrendadores.size(); ++i) {
        const Arrendador180& a = arrendadores[i];
        const QString quien = NombreArrendador180(a, i + 1);
        const auto error = [&](const QString& texto) { f.errores << texto.arg(quien); };
        if (a.nif.trimmed().isEmpty()) error(QStringLiteral("El arrendador %1 no tiene NIF."));
        // No NIF field is longer than nine: a longer one is named, never cut to them.
        if (NifLargo(a.nif)) error(QStringLiteral("El arrendador %1 tiene un NIF de más de nueve caracteres."));
        if (NifLargo(a.nifRepresentante))
            f.errores << QStringLiteral("El NIF «%1» del representante legal del arrendador %2 tiene más de "
                                        "nueve caracteres.")
                             .arg(a.nifRepresentante.trimmed(), quien);
        // A name of signs only would leave the field blank too.
        if (NombreTelematico(a.nombre, NifDeEntidad(a.nif)).isEmpty())
            error(QStringLiteral("El arrendador %1 no tiene apellidos y nombre o razón social."));
        // A premises' postal code is written whole or not at all, never padded.
        if (const FalloCodigoPostal cp = ComprobarCodigoPostal(a.codigoPostal);
            !a.codigoPostal.trimmed().isEmpty() && cp != FalloCodigoPostal::Ninguno)
            error(QStringLiteral("El código postal del inmueble del arrendador %1 ") +
                  MotivoCodigoPostal(cp) + u'.');
        const QString devengo = a.ejercicioDevengo.trimmed();
        if (!devengo.isEmpty() && (CifrasRegistro(devengo, 4) != devengo || devengo > kEjercicio180))
            error(QStringLiteral("El ejercicio de devengo del arrendador %1 no es un año válido."));
        const qint64 base = Centimos180(a.base), retencion = Centimos180(a.retencion);
        const std::optional<QString> cifrasBase = Cifras180(base, 13);
        if (!cifrasBase)
            error(QStringLiteral("La base de retenciones del arrendador %1 no cabe en el fichero."));
        if (retencion < 0)
            error(QStringLiteral("La retención del arrendador %1 es negativa."));
        const std::optional<QString> cifrasRetencion = Cifras180(retencion, 13);
        if (!cifrasRetencion)
            error(QStringLiteral("La retención del arrendador %1 no cabe en el fichero."));
        const qint64 porcentaje = Centimos180(a.porcentaje);
        const std::optional<QString> cifrasPorcentaje = Cifras180(porcentaje, 4);
        if (porcentaje < 0 || !cifrasPorcentaje)
            error(QStringLiteral("El porcentaje de retención del arrendador %1 no es válido."));
        if (!cifrasBase || !cifrasRetencion || !cifrasPorcentaje) continue;
        totalBase += base;
        totalRetencion += retencion;
        detalle << RegistroArrendador180(declarante.nif, a, *cifrasBase, *cifrasPorcentaje,
                                      *cifrasRetencion);
    }
    if (declarante.nif.trimmed().isEmpty()) f.errores << QStringLiteral("Falta el NIF del declarante.");
    if (NifLargo(declarante.nif))
        f.errores << QStringLiteral("El NIF «%1» del declarante tiene más de nueve caracteres.")
                         .arg(declarante.nif.trimmed());
    // The earlier declaration's number as typed: the design's rules say when it may be there.
    f.errores += ErroresDeclarante(declarante.telefono, declarante.declaracionAnterior);
    const std::optional<QString> base = Cifras180(totalBase, 15);
    const std::optional<QString> retencion = Cifras180(totalRetencion, 15);
    if (!base) f.errores << QStringLiteral("La suma de las bases de retenciones no cabe en el fichero.");
    if (!retencion) f.errores << QStringLiteral("La suma de las retenciones no cabe en el fichero.");

    Campos180 r;
    r.poner(1, 8, QStringLiteral("1180") + kEjercicio180);
    r.poner(9, 9, NifRegistro(declarante.nif));
    r.texto(18, 40, NombreTelematico(declarante.nombre, NifDeEntidad(declarante.nif)));
    r.poner(58, 1, QStringLiteral("T"));
    r.poner(59, 9, FormatoTelefonoFichero(declarante.telefono).texto);
    r.texto(68, 40, NombreTelematico(declarante.contacto));
    r.poner(108, 13, QStringLiteral("1800000000000"));
    if (declarante.complementaria == u'C') r.poner(121, 1, QStringLiteral("C"));
    if (declarante.sustitutiva == u'S') r.poner(122, 1, QStringLiteral("S"));
    // One that is no number is refused above; kept as typed, so that no rule reads it as missing.
    r.poner(123, 13, CifrasRegistro(declarante.declaracionAnterior, 13).value_or(declarante.declaracionAnterior.trimmed()));
    r.poner(136, 9, QString::number(detalle.size()).rightJustified(9, u'0'));
    r.poner(145, 1, Signo180(totalBase));
    r.poner(146, 15, base.value_or(QString()));
    r.poner(161, 15, retencion.value_or(QString()));
    f.escritos << r.texto() << detalle;
    if (f.errores.isEmpty()) f.registros = f.escritos;
    return f;
}
