#include "utilities/copia_separar.h"

#include "core/copia_seguridad.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/rutinas_gen.h"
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
#include "utilities/piezas_copia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

enum class CopiaBase { Hecha, EnUso, Danada };

bool ErrorDeUsoCopia(long numero) {
    return EsErrorBloqueo(numero) || numero == ErroresJet::FicheroEnUso ||
           numero == ErroresJet::AbiertaExclusiva;
}

// The database copied consistent into copia and checked there. Throws what writing the copy
// raises (a full disk).
CopiaBase CopiarBaseConsistente(const QString& ruta, const QString& copia) {
    EspacioTrabajo espacio;
    BaseDatos db;
    try {
        db = espacio.openDatabase(ruta, false, false, ConectarConClave());
    } catch (const ErrorSistema& e) {
        return ErrorDeUsoCopia(e.numero()) ? CopiaBase::EnUso : CopiaBase::Danada;
    }
    try {
        db.copiar(copia);
        db.close();
    } catch (const ErrorSistema& e) {
        if (ErrorDeUsoCopia(e.numero())) return CopiaBase::EnUso;
        if (EsErrorDefectuosa(e.numero())) return CopiaBase::Danada;
        throw;
    }
    try {
        return EspacioTrabajo::checkDatabase(copia, ConectarConClave()) ? CopiaBase::Hecha
                                                                        : CopiaBase::Danada;
    } catch (const ErrorSistema&) {
        return CopiaBase::Danada;
    }
}

QString AvisoOmitida(const QString& ruta, CopiaBase motivo) {
    return QStringLiteral("\n\nNo se ha copiado la base de datos ") + ruta +
           (motivo == CopiaBase::EnUso
                ? QStringLiteral(": está siendo utilizada por otro usuario.")
                : QStringLiteral(": está dañada o no se abre con la clave de las bases de datos."));
}

struct PiezaParaCopiar {
    QString nombre;
    QString copia; // the consistent copy it is a stretch of
    qint64 desde = 0;
    qint64 tamano = 0;
    QByteArray suma; // SHA-256 of the stretch, hexadecimal
};

// The set of piece names a new copy takes in the folder: the one the copy there does not use.
int JuegoNuevo(const QString& carpeta) {
    const QString ruta = Directorios::BuscarSinMayusculas(carpeta, NombreControl(IdAplicacion));
    if (ruta.isEmpty()) return 0;
    const LecturaControl vigente = LeerFicheroControl(ruta, BasesCopia());
    if (!vigente.control || vigente.control->piezas.isEmpty()) return 0;
    const BaseCopiada& primera = vigente.control->bases.first();
    const bool segundo = vigente.control->piezas.first().nombre.compare(
                             PiezasCopia::NombrePieza(primera.fichero, 1, 1),
                             Qt::CaseInsensitive) == 0;
    return segundo ? 0 : 1;
}

// Whether the name is one of a backup's files of this program that the control vigente does not
// name: a piece of another copy, or a temporary a backup cut short left.
bool Sobrante(const QString& nombre, const ControlCopia& vigente) {
    for (const PiezaCopiada& p : vigente.piezas)
        if (p.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return false;
    for (const QString& base : BasesCopia())
        if (PiezasCopia::EsNombreDePieza(nombre, base)) return true;
    const QRegularExpression temporalControl(
        QStringLiteral("^") + QRegularExpression::escape(NombreControl(IdAplicacion)) +
            QStringLiteral("\\.[A-Za-z0-9]{6}$"),
        QRegularExpression::CaseInsensitiveOption);
    return temporalControl.match(nombre).hasMatch();
}

// Removes from the folder what Sobrante finds, once the control file names the new copy.
void RetirarSobrantes(const QString& carpeta, const ControlCopia& vigente,
                      const AvisosCopia& avisos) {
    const QStringList nombres = QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& nombre : nombres) {
        if (!Sobrante(nombre, vigente)) continue;
        if (QFile::remove(carpeta + nombre)) avisos.hecho(QStringLiteral("retirada"));
    }
}

// Writes a piece, or the control file, whole: the new file is left unfinished for the caller to
// put in place. False after telling the user why it could not be written.
bool PrepararFichero(FicheroEntero& nuevo, const QString& ruta, const PiezaParaCopiar* pieza,
                     const QByteArray& bytes) {
    if (nuevo.abierto()) {
        if (!pieza) {
            nuevo.escribir(bytes);
        } else if (CopiarTramo(pieza->copia, pieza->desde, pieza->tamano, nuevo) ==
                   FalloTramo::Lectura) {
            Dialogos::Informacion(QStringLiteral("No se ha podido leer el fichero ") +
                                  pieza->copia + u'.');
            return false;
        }
    }
    if (nuevo.resultado().grabado()) return true;
    Dialogos::Informacion(AvisoNoGrabado(ruta, nuevo.resultado().motivo));
    return false;
}

bool TerminarFicheroCopia(FicheroEntero& nuevo, const QString& ruta) {
    const ResultadoFichero r = nuevo.terminar();
    if (r.grabado()) return true;
    Dialogos::Informacion(AvisoNoGrabado(ruta, r.motivo));
    return false;
}

// Removes the work folders of backups that ended without clearing them (killed): those that no
// running backup holds.
void RetirarTrabajosAbandonados() {
    const QString temporal = DirectorioTemporal();
    if (temporal.isEmpty()) return;
    const QRegularExpression trabajo(QStringLiteral("^copia-[A-Za-z0-9]{6}$"));
    for (const QString& nombre :
         QDir(temporal).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!trabajo.match(nombre).hasMatch()) continue;
        BloqueoFichero abandonado;
        if (abandonado.tomar(temporal + nombre, true)) QDir(temporal + nombre).removeRecursively();
    }
}

// Removes the pieces of the new copy already put in place, when it cannot be finished.
void RetirarNuevas(const QStringList& rutas) {
    for (const QString& ruta : rutas)
        QFile::remove(ruta);
}

// Every piece and then the control file into one folder. The new pieces take names the copy there
// does not use and are written whole, put in place and read back against their sums while the old
// copy stays whole under its control file; the new control file then takes the old one's place in
// one rename, and only after that the old pieces go.
bool CopiarEnCarpeta(const QString& carpeta, const QList<PiezaParaCopiar>& piezas,
                     const QString& control, const ControlCopia& nuevo, const AvisosCopia& avisos) {
    std::vector<std::unique_ptr<FicheroEntero>> nuevos;
    QStringList rutas;
    for (const PiezaParaCopiar& pieza : piezas) {
        avisos.mostrar(QStringLiteral("Copiando ") + pieza.nombre);
        rutas << carpeta + pieza.nombre;
        nuevos.push_back(std::make_unique<FicheroEntero>(rutas.last()));
        if (!PrepararFichero(*nuevos.back(), rutas.last(), &pieza, {})) return false;
    }
    const QString rutaControl = carpeta + control;
    FicheroEntero nuevoControl(rutaControl);
    if (!PrepararFichero(nuevoControl, rutaControl, nullptr, EscribirControl(nuevo))) return false;
    avisos.hecho(QStringLiteral("preparada"));
    QStringList puestas;
    for (size_t i = 0; i < nuevos.size(); ++i) {
        const QString& ruta = rutas[static_cast<qsizetype>(i)];
        if (!TerminarFicheroCopia(*nuevos[i], ruta)) {
            RetirarNuevas(puestas);
            return false;
        }
        puestas << ruta;
        avisos.hecho(QStringLiteral("pieza"));
    }
    // What the disk gives back is what the control file will vouch for.
    for (qsizetype i = 0; i < piezas.size(); ++i) {
        if (SumaSha256(rutas[i]).toHex() != piezas[i].suma) {
            RetirarNuevas(puestas);
            Dialogos::Informacion(QStringLiteral("El fichero ") + rutas[i] +
                                  QStringLiteral(" no se ha grabado bien: al leerlo no coincide "
                                                 "con lo copiado."));
            return false;
        }
    }
    if (!TerminarFicheroCopia(nuevoControl, rutaControl)) {
        RetirarNuevas(puestas);
        return false;
    }
    avisos.hecho(QStringLiteral("control"));
    RetirarSobrantes(carpeta, nuevo, avisos);
    return true;
}

// One piece on each diskette, the control file on the first. False when the user cancels.
bool CopiarPorDisquetes(const QString& carpeta, const QList<PiezaParaCopiar>& piezas,
                        const QString& control, const ControlCopia& vigente,
                        const AvisosCopia& avisos) {
    const QByteArray bytesControl = EscribirControl(vigente);
    const int estilo = Dialogos::Botones::AceptarCancelar + Dialogos::Icono::Informacion;
    const QString titulo = QStringLiteral("Información");
    if (Dialogos::Mensaje(QStringLiteral("Prepare %1 disquetes vacios para guardar las copias.")
                              .arg(piezas.size()),
                          estilo, titulo) != Dialogos::Respuesta::Aceptar)
        return false;
    for (qsizetype n = 1; n <= piezas.size(); ++n) {
        const PiezaParaCopiar& pieza = piezas[n - 1];
        const qint64 necesario = pieza.tamano + (n == 1 ? bytesControl.size() : 0);
        for (;;) {
            if (Dialogos::Mensaje(QStringLiteral("Inserte el disquete %1 en la unidad ").arg(n) +
                                      carpeta,
                                  estilo, titulo) != Dialogos::Respuesta::Aceptar)
                return false;
            if (!DisquetePreparado(carpeta)) continue;
            const double libre = MediosActuales().espacioLibre(carpeta);
            if (libre >= 0 && libre < static_cast<double>(necesario)) {
                Dialogos::Informacion(QStringLiteral(
                    "Falta espacio en el disquete para hacer la Copia de Seguridad."));
                continue;
            }
            avisos.mostrar(QStringLiteral("Copiando ") + pieza.nombre);
            const QString ruta = carpeta + pieza.nombre;
            FicheroEntero nuevo(ruta);
            if (!PrepararFichero(nuevo, ruta, &pieza, {}) || !TerminarFicheroCopia(nuevo, ruta))
                continue;
            if (n == 1) {
                const QString rutaControl = carpeta + control;
                FicheroEntero nuevoControl(rutaControl);
                if (!PrepararFichero(nuevoControl, rutaControl, nullptr, bytesControl) ||
                    !TerminarFicheroCopia(nuevoControl, rutaControl))
                    continue;
            }
            // What an earlier copy left on this diskette is of no use beside the new one.
            RetirarSobrantes(carpeta, vigente, {});
            break;
        }
        avisos.hecho(QStringLiteral("pieza"));
    }
    return true;
}

} // namespace

QString AvisoUnidadAjena(const QString& quien) {
    return QStringLiteral("La partición ") + quien +
           QStringLiteral(" ha de ser una unidad propia de este equipo.\nNo se permiten unidades "
                          "compartidas, ni de red, ni unidades\nde CD ó DVD.");
}

QString AvisoBaseNueva(const QString& fichero, const QString& carpeta) {
    return QStringLiteral("La base de datos %1 se ha creado de nuevo, sin sus datos, al arrancar "
                          "el programa, y en la carpeta %2 ya hay una copia de seguridad que "
                          "puede ser la única con ellos.\n\n¿Desea sustituir esa copia por la "
                          "de la base de datos nueva?")
        .arg(fichero, QDir::toNativeSeparators(carpeta));
}

bool OpSeparar(const QString& origen, const QString& destino, const AvisosCopia& avisos) {
    if (Directorios::BuscarSinMayusculas(origen, FicheroGeneral).isEmpty()) {
        Dialogos::Informacion(QStringLiteral("La partición Origen de los datos es incorrecta o no "
                                             "existen las\nbases de datos para realizar Copias de "
                                             "Seguridad."));
        return false;
    }
    // Nothing chosen yet: the user is told what to do, not that a drive is foreign.
    if (destino.trimmed().isEmpty()) {
        Dialogos::Informacion(kAvisoSinDestino);
        return false;
    }
    const MediosCopia& medios = MediosActuales();
    const int tipo = medios.tipo(destino);
    // A read-only medium is refused like a disc: nothing could be written to it.
    if (!UnidadPropia(tipo) || medios.soloLectura(destino)) {
        Dialogos::Informacion(AvisoUnidadAjena(QStringLiteral("Destino")));
        return false;
    }
    const QString carpeta = destino.endsWith(u'/') ? destino : destino + u'/';
    avisos.mostrar(QString());

    // The consistent copies, private to their owner, go when the run ends; the folder is held
    // meanwhile, and what a backup killed half-way left is cleared by the next.
    RetirarTrabajosAbandonados();
    QTemporaryDir trabajo(DirectorioTemporal() + QStringLiteral("copia-XXXXXX"));
    if (!trabajo.isValid()) {
        Dialogos::Informacion(AvisoNoGrabado(DirectorioTemporal(), trabajo.errorString() + u'.'));
        return false;
    }
    BloqueoFichero trabajoEnCurso;
    trabajoEnCurso.tomar(trabajo.path(), false);
    // One backup at a time into a folder: the other's files are not ours to clear away. A
    // removable drive taking diskettes is not held, so that they can be changed.
    BloqueoFichero bloqueo;
    if (tipo != Unidades::Extraible && !bloqueo.tomar(carpeta, true) &&
        BloqueoFichero::EnUso(carpeta)) {
        Dialogos::Informacion(QStringLiteral("En la carpeta ") + carpeta +
                              QStringLiteral(" se está haciendo otra copia de seguridad."));
        return false;
    }
    // A database this start made anew holds nothing yet: the copy already in the destination
    // may be the only one with its data, and is replaced only when the user says so.
    if (!Directorios::BuscarSinMayusculas(carpeta, NombreControl(IdAplicacion)).isEmpty())
        for (const QString& nombre : BasesCopia()) {
            const QString ruta = Directorios::BuscarSinMayusculas(origen, nombre);
            if (ruta.isEmpty() || !BaseSembrada(ruta)) continue;
            if (Dialogos::Mensaje(AvisoBaseNueva(QFileInfo(ruta).fileName(), carpeta),
                                  Dialogos::Botones::SiNo + Dialogos::Icono::Exclamacion +
                                      Dialogos::Defecto::Segundo,
                                  QStringLiteral("Información")) != Dialogos::Respuesta::Si)
                return false;
            break;
        }
    const int juego = JuegoNuevo(carpeta);
    QList<PiezaParaCopiar> piezas;
    ControlCopia control;
    control.origen = origen;
    QString omitidas;
    {
        const PunteroEspera espera;
        for (const QString& nombre : BasesCopia()) {
            const QString ruta = Directorios::BuscarSinMayusculas(origen, nombre);
            if (ruta.isEmpty()) continue;
            if (FicheroEnUso(ruta) != 0) {
                omitidas += AvisoOmitida(ruta, CopiaBase::EnUso);
                continue;
            }
            const QString fichero = QFileInfo(ruta).fileName();
            const QString copia = trabajo.filePath(fichero);
            avisos.mostrar(QStringLiteral("Generando ") + PiezasCopia::NombrePieza(fichero, 1));
            CopiaBase hecha = CopiaBase::Danada;
            try {
                hecha = CopiarBaseConsistente(ruta, copia);
            } catch (const ErrorSistema& e) {
                avisos.mostrar(QString());
                Dialogos::Informacion(QStringLiteral("No se ha podido copiar la base de datos ") +
                                      ruta + QStringLiteral(" en ") + copia +
                                      QStringLiteral(".\n\n") + e.descripcion());
                return false;
            }
            if (hecha != CopiaBase::Hecha) {
                omitidas += AvisoOmitida(ruta, hecha);
                continue;
            }
            const QList<qint64> tamanos = PiezasCopia::Tamanos(QFileInfo(copia).size());
            qint64 desde = 0;
            for (qsizetype i = 0; i < tamanos.size(); ++i) {
                const QByteArray suma = SumaTramo(copia, desde, tamanos[i]);
                if (suma.isEmpty()) {
                    avisos.mostrar(QString());
                    Dialogos::Informacion(QStringLiteral("No se ha podido leer el fichero ") +
                                          copia + u'.');
                    return false;
                }
                piezas.append({PiezasCopia::NombrePieza(fichero, static_cast<int>(i + 1), juego),
                               copia, desde, tamanos[i], suma});
                desde += tamanos[i];
            }
            control.bases.append({fichero, static_cast<int>(tamanos.size())});
        }
        avisos.mostrar(QString());
    }
    if (piezas.isEmpty()) {
        if (!omitidas.isEmpty())
            Dialogos::Informacion(QStringLiteral("No se ha hecho la copia de seguridad.") +
                                  omitidas);
        return false;
    }

    control.fecha = FechaControl(Ahora());
    const QString nombreControl = NombreControl(IdAplicacion);
    qint64 total = 0;
    for (const PiezaParaCopiar& p : piezas) {
        control.piezas.append({1, p.nombre, p.suma});
        total += p.tamano;
    }
    // Diskette numbers always take two digits: the control file's length does not depend on them.
    bool porDisquetes = false;
    if (tipo == Unidades::Extraible) {
        const double libre = medios.espacioLibre(carpeta);
        porDisquetes =
            libre >= 0 && libre < static_cast<double>(total + EscribirControl(control).size());
    }
    bool hecha = false;
    if (porDisquetes) {
        for (qsizetype i = 0; i < control.piezas.size(); ++i)
            control.piezas[i].disco = static_cast<int>(i + 1);
        hecha = CopiarPorDisquetes(carpeta, piezas, nombreControl, control, avisos);
    } else {
        const PunteroEspera espera;
        hecha = CopiarEnCarpeta(carpeta, piezas, nombreControl, control, avisos);
    }
    avisos.mostrar(QString());
    if (!hecha) return false;
    Dialogos::Informacion(QStringLiteral("El proceso de Copia de Seguridad ha finalizado.") +
                          omitidas);
    return true;
}
