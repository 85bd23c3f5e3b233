#include "forms/import/registros_347.h"

#include "platform/text/cantidad_exacta.h"
#include "platform/text/listas_diseno.h"
#include "platform/text/registro_fijo.h"
#include "platform/text/texto_telematico.h"

namespace {

const QString kEjercicio = QStringLiteral("2016");

// The record buffer of the 347, and its NIFs, as every informative return writes them.
class Registro : public RegistroFijo {
public:
    Registro() : RegistroFijo(kLongitudRegistro347) {}
};

QString Nif9(const QString& nif) { return NifRegistro(nif); }

QString Digitos(qint64 n, int longitud) {
    return QString::number(n).rightJustified(longitud, u'0').right(longitud);
}

// The start of a party's record, declared ("D") or premises ("I"): the same up to position 76.
Registro Parte347(const QString& nifDeclarante, const QString& nif, const QString& representante,
                  const QString& nombre, const QString& tipo) {
    Registro r;
    r.poner(1, 8, QStringLiteral("2347") + kEjercicio);
    r.poner(9, 9, Nif9(nifDeclarante));
    // A community operator identified by his VAT number alone leaves the Spanish NIF blank.
    if (!nif.trimmed().isEmpty() || tipo != u"D") r.poner(18, 9, Nif9(nif));
    r.texto(27, 9, representante.trimmed());
    r.texto(36, 40, NombreTelematico(nombre, NifDeEntidad(nif)));
    r.poner(76, 1, tipo);
    return r;
}

} // namespace

Importe AlCentimo347(Importe valor) {
    return CantidadExacta(valor).alCentimo();
}

QString Importe347(Importe valor, bool conSigno) {
    const qint64 centimos = AlCentimo347(valor).diezmilesimas() / 100;
    const QString digitos = QString::number(centimos < 0 ? -centimos : centimos).rightJustified(15, u'0');
    if (!conSigno) return digitos;
    return (centimos < 0 ? QStringLiteral("N") : QStringLiteral(" ")) + digitos;
}

QString NifIva347(const QString& nifIva) {
    return nifIva.toUpper().remove(u' ').remove(u'.').remove(u'-');
}

QString Provincia347(const QString& codigoPostal) {
    const QString cp = codigoPostal.trimmed();
    if (cp.isEmpty()) return QStringLiteral("00");
    if (cp.startsWith(QStringLiteral("99"))) return QStringLiteral("99");
    return cp.left(2).rightJustified(2, u'0');
}

QStringList Errores347(const Declarante347& declarante, const QList<Declarado347>& declarados,
                       const QList<Inmueble347>& inmuebles) {
    QStringList errores = ErroresDeclarante(
        declarante.telefono, declarante.declaracionAnterior);
    const auto quien = [](const QString& nif, const QString& nombre) {
        return QString(nif.trimmed() + u' ' + nombre.simplified()).trimmed();
    };
    // No NIF field is longer than nine: a longer one is named, never cut to them.
    if (NifLargo(declarante.nif))
        errores << QStringLiteral("El NIF «%1» del declarante tiene más de nueve caracteres.")
                       .arg(declarante.nif.trimmed());
    const auto nifsLargos = [&](const QString& parte, const QString& q, const QString& nif,
                                const QString& representante) {
        if (NifLargo(nif))
            errores << QStringLiteral("El %1 %2 tiene un NIF de más de nueve caracteres.").arg(parte, q);
        if (NifLargo(representante))
            errores << QStringLiteral("El NIF «%1» del representante legal del %2 %3 tiene más de nueve "
                                      "caracteres.")
                           .arg(representante.trimmed(), parte, q);
    };
    // A card with a blank name, or one of signs only, leaves the name's field blank.
    const auto sinNombre = [](const QString& nif, const QString& nombre) {
        return NombreTelematico(nombre, NifDeEntidad(nif)).isEmpty();
    };
    for (const Declarado347& d : declarados) {
        const QString q = quien(d.nif.trimmed().isEmpty() ? NifIva347(d.nifIva) : d.nif, d.nombre);
        // A community operator may be identified by his VAT number instead, never by both.
        if (d.nif.trimmed().isEmpty() && NifIva347(d.nifIva).isEmpty())
            errores << QStringLiteral("El declarado %1 no tiene NIF.").arg(q);
        else if (!d.nif.trimmed().isEmpty() && !NifIva347(d.nifIva).isEmpty())
            errores << QStringLiteral("El declarado %1 tiene NIF y NIF-IVA, y se consigna uno u otro.")
                           .arg(q);
        if (sinNombre(d.nif, d.nombre))
            errores << QStringLiteral("El declarado %1 no tiene apellidos y nombre o razón social.").arg(q);
        nifsLargos(QStringLiteral("declarado"), q, d.nif, d.nifRepresentante);
        // The province and the country are the design's lists' and rules' to name.
        if (AlCentimo347(d.metalico) < Importe())
            errores << QStringLiteral("El declarado %1 tiene un importe percibido en metálico "
                                      "negativo, y el fichero lo admite sólo sin signo.")
                           .arg(q);
    }
    for (const Inmueble347& i : inmuebles) {
        const QString q = quien(i.nif, i.nombre);
        if (i.nif.trimmed().isEmpty()) errores << QStringLiteral("El declarado %1 no tiene NIF.").arg(q);
        if (sinNombre(i.nif, i.nombre))
            errores << QStringLiteral("El arrendatario %1 no tiene apellidos y nombre o razón social.").arg(q);
        nifsLargos(QStringLiteral("arrendatario"), q, i.nif, i.nifRepresentante);
        // The situation is the design's list's to name; without one the premises' place is not
        // checked.
        const QString situacion = i.situacion.trimmed();
        if (!ListaDiseno(QStringLiteral("347"), QStringLiteral("situaciones")).contains(situacion))
            continue;
        // A postal code is written whole or not at all; one abroad is not the design's.
        if (const FalloCodigoPostal cp = ComprobarCodigoPostal(i.codigoPostal);
                 situacion != u"4" && !i.codigoPostal.trimmed().isEmpty() &&
                 cp != FalloCodigoPostal::Ninguno)
            errores << QStringLiteral("El código postal del inmueble del arrendatario %1 %2.")
                           .arg(q, MotivoCodigoPostal(cp));
        // The province typed is the postal code's, or the premises' own when it has none.
        else if (const QString p = i.provincia.trimmed(); situacion != u"4" && !p.isEmpty() &&
                 (i.codigoPostal.trimmed().isEmpty() ? !ProvinciaRegistro(p.rightJustified(2, u'0'))
                                                     : p.rightJustified(2, u'0') != Provincia347(i.codigoPostal)))
            errores << QStringLiteral("La provincia «%1» del inmueble del arrendatario %2 no es %3.")
                           .arg(p, q,
                                i.codigoPostal.trimmed().isEmpty()
                                    ? QStringLiteral("una de 01 a 52")
                                    : QStringLiteral("la de su código postal, %1").arg(i.codigoPostal.trimmed()));
    }
    errores.removeDuplicates();
    return errores;
}

QString RegistroDeclarante347(const Declarante347& declarante, const QList<Declarado347>& declarados,
                              const QList<Inmueble347>& inmuebles) {
    // The totals are those of the amounts as each record writes them.
    Importe total, totalInmuebles;
    for (const Declarado347& d : declarados) total += AlCentimo347(d.importe);
    for (const Inmueble347& i : inmuebles) totalInmuebles += AlCentimo347(i.importe);
    Registro r;
    r.poner(1, 8, QStringLiteral("1347") + kEjercicio);
    r.poner(9, 9, Nif9(declarante.nif));
    r.texto(18, 40, NombreTelematico(declarante.nombre, NifDeEntidad(declarante.nif)));
    r.poner(58, 1, QStringLiteral("T"));
    r.poner(59, 9, FormatoTelefonoFichero(declarante.telefono).texto);
    r.texto(68, 40, NombreTelematico(declarante.contacto));
    r.poner(108, 13, QStringLiteral("3470000000000"));
    r.texto(121, 1, declarante.complementaria);
    r.texto(122, 1, declarante.sustitutiva);
    // The earlier declaration's number as typed: the design's rules say when it may be there. One
    // that is no number is refused (Errores347), and kept so that no rule reads it as missing.
    r.poner(123, 13, CifrasRegistro(declarante.declaracionAnterior, 13).value_or(declarante.declaracionAnterior.trimmed()));
    r.poner(136, 9, Digitos(declarados.size(), 9));
    r.poner(145, 16, Importe347(total));
    r.poner(161, 9, Digitos(inmuebles.size(), 9));
    r.poner(170, 16, Importe347(totalInmuebles));
    return r.texto();
}

QString RegistroDeclarado347(const QString& nifDeclarante, const Declarado347& d) {
    Registro r = Parte347(nifDeclarante, d.nif, d.nifRepresentante, d.nombre, QStringLiteral("D"));
    // "00" without a postal code, as the form shows it: the design's list names it.
    const QString provincia = Provincia347(d.codigoPostal);
    r.poner(77, 2, provincia);
    // The country is a non-resident's (99); one typed beside a Spanish province is written too,
    // for the design's rules to name, unless it is Spain's own.
    if (const QString pais = d.codigoPais.trimmed(); provincia == u"99" || pais.compare(u"ES", Qt::CaseInsensitive) != 0)
        r.texto(79, 2, pais);
    r.texto(82, 1, d.clave);
    r.poner(83, 16, Importe347(d.importe));
    const QString marca = QStringLiteral("X");
    if (d.seguro) r.poner(99, 1, marca);
    if (d.local) r.poner(100, 1, marca);
    r.poner(101, 15, Importe347(d.metalico, false));
    r.poner(116, 16, Importe347(d.inmuebles));
    // The year of the operations the cash comes from: the earlier one given, else this one's
    // when there is cash.
    if (d.ejercicioMetalico > 0)
        r.poner(132, 4, Digitos(d.ejercicioMetalico, 4));
    else
        r.poner(132, 4, AlCentimo347(d.metalico).esCero() ? QStringLiteral("0000") : kEjercicio);
    // An owners' community (NIF "H...") gives no quarters. A cash-criterion record has none either:
    // those typed are written, for the design's rules to name.
    const bool sinTrimestres = Nif9(nifDeclarante).startsWith(u'H');
    for (int t = 0; t < 4; ++t) {
        r.poner(136 + 32 * t, 16, Importe347(sinTrimestres ? Importe() : d.trimestres[t]));
        r.poner(152 + 32 * t, 16, Importe347(sinTrimestres ? Importe() : d.inmueblesTrimestre[t]));
    }
    r.texto(264, 17, NifIva347(d.nifIva));
    if (d.caja) r.poner(281, 1, marca);
    if (d.inversion) r.poner(282, 1, marca);
    if (d.deposito) r.poner(283, 1, marca);
    // The cash-criterion amount as typed: without the mark the design's rules name it.
    r.poner(284, 16, Importe347(d.cobradoCaja));
    return r.texto();
}

QString Localidad347(const Inmueble347& i) {
    const QString localidad = i.localidad.simplified();
    return localidad.compare(i.municipio.simplified(), Qt::CaseInsensitive) == 0 ? QString() : localidad;
}

QString RegistroInmueble347(const QString& nifDeclarante, const Inmueble347& i) {
    Registro r = Parte347(nifDeclarante, i.nif, i.nifRepresentante, i.nombre, QStringLiteral("I"));
    r.poner(99, 16, Importe347(i.importe));
    // The situation as typed, blank when there is none, for the design's list to name.
    if (const QString s = i.situacion.trimmed(); !s.isEmpty() && s != u"0") r.ceros(115, 1, s.left(1));
    r.texto(116, 25, i.referenciaCatastral.trimmed());
    r.texto(141, 5, i.tipoVia.trimmed());
    r.texto(146, 50, i.via.trimmed());
    r.texto(196, 3, i.tipoNumero.trimmed());
    r.texto(199, 5, i.numero.trimmed());
    r.texto(204, 3, i.calificador.trimmed());
    r.texto(207, 3, i.bloque.trimmed());
    r.texto(210, 3, i.portal.trimmed());
    r.texto(213, 3, i.escalera.trimmed());
    r.texto(216, 3, i.piso.trimmed());
    r.texto(219, 3, i.puerta.trimmed());
    r.texto(222, 40, i.complemento.trimmed());
    r.texto(262, 30, Localidad347(i));
    r.texto(292, 30, i.municipio.trimmed());
    r.texto(322, 5, i.codigoMunicipio.trimmed());
    // The design's province and postal code are Spanish ones: premises abroad (4) have neither.
    const QString codigoPostal =
        i.situacion.trimmed() == u"4" ? QString() : i.codigoPostal.trimmed();
    const QString provincia = i.situacion.trimmed() == u"4" ? QString() : i.provincia.trimmed();
    r.poner(327, 2, !codigoPostal.isEmpty() ? Provincia347(codigoPostal)
                    : provincia.isEmpty()   ? QStringLiteral("  ")
                                            : provincia.rightJustified(2, u'0'));
    r.texto(329, 5, codigoPostal);
    return r.texto();
}

QStringList Fichero347(const Declarante347& declarante, const QList<Declarado347>& declarados,
                       const QList<Inmueble347>& inmuebles) {
    QStringList registros;
    registros.reserve(1 + declarados.size() + inmuebles.size());
    registros << RegistroDeclarante347(declarante, declarados, inmuebles);
    for (const Declarado347& d : declarados) registros << RegistroDeclarado347(declarante.nif, d);
    for (const Inmueble347& i : inmuebles) registros << RegistroInmueble347(declarante.nif, i);
    return registros;
}
