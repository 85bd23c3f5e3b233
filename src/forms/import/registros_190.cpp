#include "forms/import/registros_190.h"

#include "platform/text/cantidad_exacta.h"
#include "platform/text/registro_fijo.h"
#include "platform/text/texto_telematico.h"

namespace {

const QString kEjercicio = QStringLiteral("2016");

// One record being written, with the perceptor it belongs to for the errors.
class Escritor {
public:
    Escritor(QStringList& errores, QString quien) : errores_(errores), quien_(std::move(quien)) {}

    void importe(int posicion, int longitud, bool conSigno, Importe valor, const char* campo) {
        const ImporteFichero i = FormatoImporteFichero(valor, conSigno, longitud, 2);
        if (i.fallo == ImporteFichero::Fallo::Ancho)
            return fallo(campo, QStringLiteral("el importe no cabe en el fichero"));
        if (i.fallo == ImporteFichero::Fallo::Negativo)
            return fallo(campo, QStringLiteral("el fichero no admite un importe negativo"));
        r.poner(posicion, longitud, i.texto);
    }

    void numero(int posicion, int longitud, int valor, const char* campo) {
        const QString t = QString::number(valor);
        if (valor < 0) return fallo(campo, QStringLiteral("el fichero no admite un número negativo"));
        if (t.size() > longitud) return fallo(campo, QStringLiteral("el número no cabe en el fichero"));
        r.poner(posicion, longitud, t.rightJustified(longitud, u'0'));
    }

    // A code: blank when there is none.
    void codigo(int posicion, const std::optional<int>& valor, const char* campo) {
        if (valor) numero(posicion, 1, *valor, campo);
    }

    void marca(int posicion, bool valor) { r.poner(posicion, 1, valor ? QStringLiteral("1") : QStringLiteral("0")); }

    RegistroFijo r{kLongitudRegistro190};

private:
    void fallo(const char* campo, const QString& motivo) {
        errores_ << QStringLiteral("%1, %2: %3.").arg(quien_, QString::fromUtf8(campo), motivo);
    }

    QStringList& errores_;
    QString quien_;
};

Importe AlCentimo(Importe i) { return CantidadExacta(i).alCentimo(); }

QString Quien(const Perceptor190& p) {
    const QString nombre = p.nombre.simplified();
    const QString nif = p.nif.trimmed();
    if (nombre.isEmpty()) return nif;
    return nif.isEmpty() ? nombre : QStringLiteral("%1 (%2)").arg(nombre, nif);
}

QString RegistroPerceptor(const QString& nifDeclarante, const Perceptor190& p, QStringList& errores) {
    Escritor e(errores, QStringLiteral("Perceptor ") + Quien(p));
    // A name of signs only would leave the field blank too.
    if (NombreTelematico(p.nombre, NifDeEntidad(p.nif)).isEmpty())
        errores << QStringLiteral("Perceptor %1: no tiene nombre.").arg(Quien(p));
    if (p.nif.trimmed().isEmpty())
        errores << QStringLiteral("Perceptor %1: no tiene NIF.").arg(Quien(p));
    // No NIF field is longer than nine: a longer one is named, never cut to them.
    if (NifLargo(p.nif))
        errores << QStringLiteral("Perceptor %1: el NIF tiene más de nueve caracteres.").arg(Quien(p));
    if (NifLargo(p.nifConyuge))
        errores << QStringLiteral("Perceptor %1: el NIF «%2» del cónyuge tiene más de nueve caracteres.")
                       .arg(Quien(p), p.nifConyuge.trimmed());
    RegistroFijo& r = e.r;
    r.poner(1, 8, QStringLiteral("2190") + kEjercicio);
    r.poner(9, 9, NifRegistro(nifDeclarante));
    r.poner(18, 9, NifRegistro(p.nif));
    r.texto(36, 40, NombreTelematico(p.nombre, NifDeEntidad(p.nif)));
    e.numero(76, 2, p.provincia, "provincia");
    r.texto(78, 1, p.clave.trimmed());
    e.numero(79, 2, p.subclave, "subclave");
    e.importe(81, 14, true, p.percepcion, "percepción íntegra");
    e.importe(95, 13, false, p.retencion, "retenciones practicadas");
    e.importe(108, 14, true, p.valoracion, "valoración");
    e.importe(122, 13, false, p.ingresoCuentaEfectuado, "ingresos a cuenta efectuados");
    e.importe(135, 13, false, p.ingresoCuentaRepercutido, "ingresos a cuenta repercutidos");
    e.numero(148, 4, p.ejercicioDevengo, "ejercicio de devengo");
    e.marca(152, p.ceutaMelilla);
    e.numero(153, 4, p.anoNacimiento, "año de nacimiento");
    e.codigo(157, p.situacionFamiliar, "situación familiar");
    r.poner(158, 9, TextoTelematico(p.nifConyuge.trimmed(), 9).trimmed().rightJustified(9, u' '));
    e.codigo(167, p.discapacidad, "discapacidad");
    e.codigo(168, p.tipoContrato, "contrato o relación");
    e.numero(170, 1, p.movilidadGeografica, "movilidad geográfica");
    e.importe(171, 13, false, p.reducciones, "reducciones");
    e.importe(184, 13, false, p.gastos, "gastos deducibles");
    e.importe(197, 13, false, p.pensionCompensatoria, "pensión compensatoria");
    e.importe(210, 13, false, p.anualidades, "anualidades por alimentos");
    // Under 3 one digit each, the other descendants two; ascendants one.
    static const int kAnchoHijos[] = {1, 1, 2, 2, 2, 2, 2, 2, 2, 2};
    int pos = 223;
    for (int i = 0; i < 10; ++i) {
        e.numero(pos, kAnchoHijos[i], p.hijos[i], "hijos y otros descendientes");
        pos += kAnchoHijos[i];
    }
    for (int i = 0; i < 10; ++i) e.numero(241 + i, 1, p.ascendientes[i], "ascendientes");
    for (int i = 0; i < 3; ++i) e.numero(251 + i, 1, p.computoHijos[i], "cómputo de los tres primeros hijos");
    e.numero(254, 1, p.viviendaHabitual, "préstamos para la vivienda habitual");
    e.importe(255, 14, true, p.percepcionIncapacidad, "percepción por incapacidad laboral");
    e.importe(269, 13, false, p.retencionIncapacidad, "retenciones por incapacidad laboral");
    e.importe(282, 13, false, p.ingresoCuentaIncapacidad, "ingresos a cuenta por incapacidad laboral");
    return r.texto();
}

} // namespace

bool CodigoNumerico190(const QString& texto) {
    const QString t = texto.trimmed();
    return !t.isEmpty() && t >= u"0" && t <= u"9";
}

int Provincia190(const QString& codigoPostal) {
    const QString cp = codigoPostal.trimmed();
    return cp.size() > 2 ? cp.left(2).toInt() : 0;
}

Fichero190 ConstruirFichero190(const Declarante190& declarante, const QList<Perceptor190>& perceptores) {
    Fichero190 f;
    f.registros.reserve(perceptores.size() + 1);
    f.registros << QString();
    // The totals as the records write the amounts: perceptions with their sign, the incapacity
    // ones included; withholdings and payments on account.
    Importe percepciones, retenciones;
    for (const Perceptor190& p : perceptores) {
        f.registros << RegistroPerceptor(declarante.nif, p, f.errores);
        percepciones += AlCentimo(p.percepcion) + AlCentimo(p.valoracion) + AlCentimo(p.percepcionIncapacidad);
        retenciones += AlCentimo(p.retencion) + AlCentimo(p.ingresoCuentaEfectuado) +
                       AlCentimo(p.retencionIncapacidad) + AlCentimo(p.ingresoCuentaIncapacidad);
    }
    Escritor e(f.errores, QStringLiteral("Declarante"));
    RegistroFijo& r = e.r;
    r.poner(1, 8, QStringLiteral("1190") + kEjercicio);
    r.poner(9, 9, NifRegistro(declarante.nif));
    if (NifLargo(declarante.nif))
        f.errores << QStringLiteral("El NIF «%1» del declarante tiene más de nueve caracteres.")
                         .arg(declarante.nif.trimmed());
    r.texto(18, 40, NombreTelematico(declarante.nombre, NifDeEntidad(declarante.nif)));
    r.poner(58, 1, QStringLiteral("T"));
    f.errores += ErroresDeclarante(declarante.telefono, QString());
    r.poner(59, 9, FormatoTelefonoFichero(declarante.telefono).texto);
    r.texto(68, 40, NombreTelematico(declarante.contacto));
    r.poner(108, 13, QStringLiteral("1900000000000"));
    r.poner(123, 13, QString(13, u'0'));
    e.numero(136, 9, static_cast<int>(perceptores.size()), "número de percepciones");
    e.importe(145, 16, true, percepciones, "total de percepciones");
    e.importe(161, 15, false, retenciones, "total de retenciones e ingresos a cuenta");
    f.registros[0] = r.texto();
    f.escritos = f.registros;
    if (!f.errores.isEmpty()) f.registros.clear();
    return f;
}
