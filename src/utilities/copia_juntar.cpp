#include "utilities/copia_juntar.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/rutinas_gen.h"
#include "core/rutinas_tablas.h"
#include "platform/db/errores_jet.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/sistema/bloqueo_fichero.h"
#include "platform/sistema/directorios.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/sistema/unidades.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"
#include "platform/ui/reloj.h"
#include "utilities/control_copia.h"
#include "utilities/copia_separar.h"
#include "utilities/piezas_copia.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace {

// Every refusal of the restore ends the same way.
void AvisoSinRestaurar(const QString& texto) {
    Dialogos::Informacion(texto + QStringLiteral("\n\nNo se ha restaurado ninguna base de datos."));
}

bool UnidadOrigenLegible(const QString& carpeta) {
    const QFileInfo info(carpeta);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

// Asks for a diskette until one that can be read is in the drive; false when cancelled.
bool PedirDisquete(int numero, const QString& carpeta) {
    for (;;) {
        if (Dialogos::Mensaje(QStringLiteral("Inserte el disquete %1 en la unidad ").arg(numero) +
                                  carpeta,
                              Dialogos::Botones::AceptarCancelar + Dialogos::Icono::Informacion,
                              QStringLiteral("Información")) != Dialogos::Respuesta::Aceptar)
            return false;
        if (UnidadOrigenLegible(carpeta)) return true;
        Dialogos::Informacion(
            QStringLiteral("La unidad no está preparada. Falta el disquete o está defectuoso."));
    }
}

// A database joined from the copy, not yet in place, and what it replaces.
struct BaseUnida {
    QString fichero;
    QString destino;
    std::unique_ptr<FicheroEntero> nueva;
    bool existia = false;
    QString guardada;
    BloqueoFichero bloqueo; // held from the start of the restore until it is replaced
};


// Takes the database at ruta for the restore: an exclusive lock that keeps the family's programs
// out until the restore ends. The engine keeps its journal beside the file; one left by a program
// that stopped half-way through a change is played back first, so that the copy saved of it is
// consistent. False when somebody has it open.
bool TomarBaseActual(const QString& ruta, BloqueoFichero& bloqueo) {
    if (QFileInfo::exists(ruta + QStringLiteral("-journal"))) {
        EspacioTrabajo espacio;
        try {
            espacio.openDatabase(ruta, true, false, ConectarConClave()).close();
        } catch (const ErrorSistema& e) {
            if (EsErrorBloqueo(e.numero())) return false;
        }
    }
    return bloqueo.tomar(ruta, true);
}

// What a restore killed half-way left of the database at ruta, beside it and in Seguridad/: the
// database joined from a copy and the save of the one there, unfinished. Only a restore holding
// the database removes them: a running one holds it.
void RetirarRestos(const QString& ruta, const QString& seguridad) {
    const QString fichero = QFileInfo(ruta).fileName();
    const QString temporal = QStringLiteral("\\.[A-Za-z0-9]{6}$");
    const struct {
        QString carpeta;
        QRegularExpression nombre;
    } restos[] = {
        {QFileInfo(ruta).path() + u'/',
         QRegularExpression(u'^' + QRegularExpression::escape(fichero) + temporal,
                            QRegularExpression::CaseInsensitiveOption)},
        {seguridad, QRegularExpression(u'^' + QRegularExpression::escape(fichero) +
                                           QStringLiteral("\\.[0-9]{14}(-[0-9]+)?") + temporal,
                                       QRegularExpression::CaseInsensitiveOption)},
    };
    for (const auto& r : restos) {
        for (const QString& nombre : QDir(r.carpeta).entryList(QDir::Files | QDir::Hidden))
            if (r.nombre.match(nombre).hasMatch()) QFile::remove(r.carpeta + nombre);
    }
}

enum class BaseGuardada { Hecho, Fallido };

// Saves the database at ruta, held by the restore, as guardada: a byte copy.
BaseGuardada GuardarBaseActual(const QString& ruta, const QString& guardada, QString* motivo) {
    FicheroEntero copia(guardada);
    copia.copiarDe(ruta);
    const ResultadoFichero r = copia.terminar();
    if (r.grabado()) return BaseGuardada::Hecho;
    *motivo = r.motivo;
    return BaseGuardada::Fallido;
}

// Puts back the databases already replaced: the saved copy, or nothing where there was none.
void DeshacerReemplazos(std::vector<BaseUnida>& bases, size_t hechas) {
    for (size_t i = 0; i < hechas; ++i) {
        BaseUnida& b = bases[i];
        if (!b.existia) {
            QFile::remove(b.destino);
            continue;
        }
        FicheroEntero anterior(b.destino);
        anterior.copiarDe(b.guardada);
        anterior.terminar();
    }
}

// The tables the program opens in each database: a copy without one of them is another database
// of the family under the name, and the program could not start on it.
QStringList TablasPropias(const QString& fichero) {
    if (fichero.compare(FicheroGeneral, Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Contribuyentes")};
    return {QStringLiteral("Socios"), QStringLiteral("Movimientos"),
            QStringLiteral("Actividades Directas")};
}

// The first of those tables the joined database at ruta lacks; empty when it has them all.
QString TablaQueFalta(const QString& ruta, const QString& fichero) {
    EspacioTrabajo espacio;
    BaseDatos db = espacio.openDatabase(ruta, false, true, ConectarConClave());
    QString falta;
    for (const QString& tabla : TablasPropias(fichero)) {
        if (!ExisteTabla(db, tabla)) {
            falta = tabla;
            break;
        }
    }
    db.close();
    return falta;
}

// Joins the pieces of one database into a new file beside its destination and checks it. False
// after telling the user why not, or when a diskette was not given.
bool UnirBase(const QString& carpeta, int tipo, const BaseCopiada& base,
              const QList<PiezaCopiada>& piezas, int& disco, BaseUnida& unida,
              const AvisosCopia& avisos) {
    unida.nueva = std::make_unique<FicheroEntero>(unida.destino);
    FicheroEntero& nueva = *unida.nueva;
    if (!nueva.abierto()) {
        AvisoSinRestaurar(AvisoNoGrabado(unida.destino, nueva.resultado().motivo));
        return false;
    }
    QList<qint64> tamanos;
    QString ruta;
    QString distinta; // the first piece whose bytes are not those of the control file's sum
    for (qsizetype k = 0; k < piezas.size(); ++k) {
        const PiezaCopiada& pieza = piezas[k];
        ruta = Directorios::BuscarSinMayusculas(carpeta, pieza.nombre);
        // The piece of another diskette: that one is asked for.
        while (ruta.isEmpty() && tipo == Unidades::Extraible && pieza.disco != disco) {
            if (!PedirDisquete(pieza.disco, carpeta)) return false;
            ruta = Directorios::BuscarSinMayusculas(carpeta, pieza.nombre);
            if (!ruta.isEmpty()) {
                disco = pieza.disco;
                break;
            }
            Dialogos::Informacion(QStringLiteral("No existe el fichero ") + carpeta + pieza.nombre +
                                  QStringLiteral(" en el disquete %1").arg(pieza.disco));
        }
        if (ruta.isEmpty()) {
            AvisoSinRestaurar(QStringLiteral("No existe el fichero ") + carpeta + pieza.nombre);
            return false;
        }
        const qint64 tamano = QFileInfo(ruta).size();
        // Every piece but the last is a whole one: a shorter one lost part of the database.
        if (k + 1 < piezas.size() && tamano != PiezasCopia::TamanoCompleto()) {
            AvisoSinRestaurar(QStringLiteral("El fichero ") + ruta +
                              QStringLiteral(" de la copia de seguridad está incompleto."));
            return false;
        }
        avisos.mostrar(QStringLiteral("Copiando ") + pieza.nombre);
        QCryptographicHash suma(QCryptographicHash::Sha256);
        switch (CopiarTramo(ruta, 0, tamano, nueva, &suma)) {
        case FalloTramo::Ninguno:
            break;
        case FalloTramo::Lectura:
            AvisoSinRestaurar(QStringLiteral("No se ha podido leer el fichero ") + ruta + u'.');
            return false;
        case FalloTramo::Escritura:
            AvisoSinRestaurar(AvisoNoGrabado(unida.destino, nueva.resultado().motivo));
            return false;
        }
        // A piece of another copy, or changed since: the sum the control file keeps tells.
        if (distinta.isEmpty() && !pieza.suma.isEmpty() && suma.result().toHex() != pieza.suma)
            distinta = ruta;
        tamanos.append(tamano);
        avisos.hecho(QStringLiteral("pieza"));
    }
    if (!PiezasCopia::Coherentes(tamanos)) {
        AvisoSinRestaurar(QStringLiteral("El fichero ") + ruta +
                          QStringLiteral(" de la copia de seguridad está incompleto."));
        return false;
    }
    if (!distinta.isEmpty()) {
        AvisoSinRestaurar(QStringLiteral("El fichero ") + distinta +
                          QStringLiteral(" no es el que anota el fichero de control de la copia "
                                         "de seguridad: es de otra copia o está dañado."));
        return false;
    }
    avisos.mostrar(QStringLiteral("Restaurando ") + base.fichero);
    QString fallo;
    try {
        if (!EspacioTrabajo::checkDatabase(nueva.rutaTemporal(), ConectarConClave())) {
            fallo = QStringLiteral(" está dañada.");
        } else if (const QString falta = TablaQueFalta(nueva.rutaTemporal(), base.fichero);
                   !falta.isEmpty()) {
            fallo = QStringLiteral(" no es la base de datos ") + base.fichero +
                    QStringLiteral(": le falta la tabla '") + falta + QStringLiteral("'.");
        }
    } catch (const ErrorSistema& e) {
        fallo = e.numero() == ErroresJet::ClaveNoValida
                    ? QStringLiteral(" no se abre con la clave de las bases de datos de esta "
                                     "instalación.")
                    : QStringLiteral(" está dañada.");
    }
    if (!fallo.isEmpty()) {
        AvisoSinRestaurar(QStringLiteral("La copia de la base de datos ") + base.fichero +
                          QStringLiteral(" de ") + carpeta + fallo);
        return false;
    }
    avisos.hecho(QStringLiteral("unida"));
    return true;
}

} // namespace

bool OpUnir(const QString& origen, const QString& destino, const AvisosCopia& avisos) {
    const int tipo = origen.isEmpty() ? Unidades::Otra : MediosActuales().tipo(origen);
    if (!UnidadPropia(tipo)) {
        Dialogos::Informacion(AvisoUnidadAjena(QStringLiteral("origen")));
        return false;
    }
    const QString carpeta = origen.endsWith(u'/') ? origen : origen + u'/';
    const QString nombreControl = NombreControl(IdAplicacion);
    QString rutaControl = Directorios::BuscarSinMayusculas(carpeta, nombreControl);
    if (rutaControl.isEmpty()) {
        if (tipo != Unidades::Extraible) {
            Dialogos::Informacion(
                QStringLiteral("En la partición origen no se encuentra la copia de seguridad."));
            return false;
        }
        for (;;) {
            if (!PedirDisquete(1, carpeta)) return false;
            rutaControl = Directorios::BuscarSinMayusculas(carpeta, nombreControl);
            if (!rutaControl.isEmpty()) break;
            Dialogos::Informacion(QStringLiteral("En este disquete no se encuentra el fichero de "
                                                 "control \npara restaurar las copias de "
                                                 "seguridad."));
        }
    }

    LecturaControl lectura = LeerFicheroControl(rutaControl, BasesCopia());
    if (lectura.ilegible) {
        AvisoSinRestaurar(QStringLiteral("No se ha podido leer el fichero ") + rutaControl + u'.');
        return false;
    }
    if (!lectura.control) {
        AvisoSinRestaurar(QStringLiteral("El fichero de control ") + rutaControl +
                          QStringLiteral(" está dañado: ") + lectura.fallo + u'.');
        return false;
    }
    const ControlCopia& control = *lectura.control;
    if (control.origen.toUpper() != destino.toUpper() &&
        Dialogos::Mensaje(QStringLiteral("Se intentan restaurar los datos en una partición "
                                         "diferente de la que se hizo la copia.\n\nLa copia de los "
                                         "datos era de  ") +
                              control.origen + QStringLiteral("\n\ny se intenta restaurar en  ") +
                              destino + QStringLiteral("\n\n¿Continuar?"),
                          Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                          QStringLiteral("Información")) != Dialogos::Respuesta::Si)
        return false;

    std::vector<BaseUnida> bases(static_cast<size_t>(control.bases.size()));
    for (size_t i = 0; i < bases.size(); ++i) {
        BaseUnida& b = bases[i];
        b.fichero = control.bases[static_cast<qsizetype>(i)].fichero;
        b.destino = RutaFichero(destino, b.fichero);
        b.existia = QFileInfo::exists(b.destino);
        // Told now, before the diskettes are asked for, and held from now on.
        if (b.existia &&
            (FicheroEnUso(b.destino) != 0 || !TomarBaseActual(b.destino, b.bloqueo))) {
            AvisoSinRestaurar(QStringLiteral("La base de datos ") + b.destino +
                              QStringLiteral(" está siendo utilizada por otro usuario."));
            return false;
        }
        if (b.existia) RetirarRestos(b.destino, destino + QStringLiteral("Seguridad/"));
    }

    int disco = 1;
    qsizetype primera = 0;
    for (size_t i = 0; i < bases.size(); ++i) {
        const BaseCopiada& base = control.bases[static_cast<qsizetype>(i)];
        const PunteroEspera espera;
        const bool unida = UnirBase(carpeta, tipo, base, control.piezas.mid(primera, base.piezas),
                                    disco, bases[i], avisos);
        avisos.mostrar(QString());
        if (!unida) return false;
        primera += base.piezas;
    }

    // The databases there now are kept, whatever the copy brings: in the data directory, not in
    // a temporary folder the system empties.
    const QString sello = Ahora().toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString seguridad = destino + QStringLiteral("Seguridad/");
    QStringList guardadas;
    for (BaseUnida& b : bases) {
        if (!b.existia) continue;
        if (!QFileInfo(seguridad).isDir()) {
            if (!QDir().mkpath(seguridad)) {
                AvisoSinRestaurar(QStringLiteral("No se ha podido crear la carpeta ") + seguridad +
                                  u'.');
                return false;
            }
            QFile::setPermissions(seguridad,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QString nombre = QFileInfo(b.destino).fileName() + u'.' + sello;
        b.guardada = seguridad + nombre;
        QString motivo;
        switch (GuardarBaseActual(b.destino, b.guardada, &motivo)) {
        case BaseGuardada::Hecho:
            break;
        case BaseGuardada::Fallido:
            AvisoSinRestaurar(AvisoNoGrabado(b.guardada, motivo));
            return false;
        }
        guardadas << nombre;
        avisos.hecho(QStringLiteral("guardada"));
    }
    if (!guardadas.isEmpty())
        Dialogos::Mensaje(QStringLiteral("Las bases de datos que existían en destino antes de\n"
                                         "restaurar la copia se han guardado en:\n\n") +
                              seguridad + QStringLiteral("\n\ncon los siguientes nombres:\n\n") +
                              guardadas.join(u'\n'),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("Copia de Seguridad"));

    {
        const PunteroEspera espera;
        for (size_t i = 0; i < bases.size(); ++i) {
            BaseUnida& b = bases[i];
            // A journal left beside the old file would be played over the new one.
            QFile::remove(b.destino + QStringLiteral("-journal"));
            const ResultadoFichero r = b.nueva->terminar();
            if (!r.grabado()) {
                DeshacerReemplazos(bases, i);
                AvisoSinRestaurar(AvisoNoGrabado(b.destino, r.motivo));
                return false;
            }
            avisos.hecho(QStringLiteral("reemplazada"));
        }
    }
    for (BaseUnida& b : bases)
        b.bloqueo.soltar();
    Dialogos::Mensaje(
        QStringLiteral("El proceso de Restaurar la Copia de Seguridad ha finalizado."),
        Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
        QStringLiteral("Restaurar Copia de Seguridad"));
    return true;
}
