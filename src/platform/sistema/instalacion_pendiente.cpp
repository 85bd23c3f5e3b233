#include "platform/sistema/instalacion_pendiente.h"

#include "platform/sistema/listado_sumas.h"
#include "platform/sistema/sin_enlaces.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Instalacion {
namespace {

const QString kSalto = QStringLiteral("\r\n");

const char* const kEstados[] = {"preparando", "colocando", "deshaciendo"};

constexpr qsizetype kLargoSuma = 32; // bytes of a SHA-256

bool Existe(const QString& ruta) {
    struct stat datos {};
    return ::lstat(QFile::encodeName(ruta).constData(), &datos) == 0;
}

// Whether the file is the running program itself, which keeps running its old bytes.
bool EsProgramaEnUso(const QString& ruta) {
    struct stat propio {};
    struct stat datos {};
    return ::stat("/proc/self/exe", &propio) == 0 &&
           ::lstat(QFile::encodeName(ruta).constData(), &datos) == 0 &&
           propio.st_dev == datos.st_dev && propio.st_ino == datos.st_ino;
}

// A name the mark may hold: inside the program directory, never above it.
bool NombreRelativo(const QString& nombre) {
    if (nombre.isEmpty() || nombre.startsWith(u'/') || nombre.contains(QChar(0))) return false;
    for (const QString& parte : nombre.split(u'/'))
        if (parte.isEmpty() || parte == u"." || parte == u"..") return false;
    return true;
}

QByteArray EscribirMarca(const Marca& marca) {
    QByteArray texto = "version " + marca.version.toUtf8() + '\n';
    texto += QByteArray("estado ") + kEstados[static_cast<int>(marca.estado)] + '\n';
    if (!marca.anterior.isEmpty()) texto += "anterior " + marca.anterior.toUtf8() + '\n';
    if (marca.conservadosNuevos) texto += "conservados-nuevos\n";
    for (const QString& c : marca.conservados)
        texto += "conservado " + c.toUtf8() + '\n';
    for (const QString& c : marca.carpetas)
        texto += "carpeta " + c.toUtf8() + '\n';
    for (const Marca::Fichero& f : marca.ficheros) {
        texto += (f.reemplaza ? "reemplaza " : "nuevo ") + f.nombre.toUtf8() + '\n';
        if (!f.suma.isEmpty()) texto += "suma " + f.suma.toHex() + '\n';
        if (f.igual) texto += "igual\n";
    }
    return texto;
}

std::optional<Marca> LeerMarca(const QByteArray& texto) {
    if (!texto.endsWith('\n')) return std::nullopt;
    Marca marca;
    bool conEstado = false;
    for (const QByteArray& linea : texto.chopped(1).split('\n')) {
        const qsizetype blanco = linea.indexOf(' ');
        const QByteArray clave = blanco < 0 ? linea : linea.left(blanco);
        const QString valor = blanco < 0 ? QString() : QString::fromUtf8(linea.mid(blanco + 1));
        if (clave == "conservados-nuevos" && blanco < 0) {
            marca.conservadosNuevos = true;
            continue;
        }
        if (clave == "igual" && blanco < 0) {
            // Of the file named before.
            if (marca.ficheros.isEmpty() || !marca.ficheros.last().reemplaza) return std::nullopt;
            marca.ficheros.last().igual = true;
            continue;
        }
        if (valor.isEmpty()) return std::nullopt;
        if (clave == "version") {
            marca.version = valor;
        } else if (clave == "anterior") {
            marca.anterior = valor;
        } else if (clave == "estado") {
            const auto* estado = std::find(std::begin(kEstados), std::end(kEstados), valor);
            if (estado == std::end(kEstados)) return std::nullopt;
            marca.estado = static_cast<Marca::Estado>(estado - std::begin(kEstados));
            conEstado = true;
        } else if (clave == "suma") {
            // The sum of the file named on the line before.
            const QByteArray suma = QByteArray::fromHex(valor.toLatin1());
            if (marca.ficheros.isEmpty() || !marca.ficheros.last().suma.isEmpty() ||
                suma.size() != kLargoSuma || suma.toHex() != valor.toLatin1())
                return std::nullopt;
            marca.ficheros.last().suma = suma;
        } else if (!NombreRelativo(valor)) {
            return std::nullopt;
        } else if (clave == "conservado") {
            marca.conservados.append(valor);
        } else if (clave == "carpeta") {
            marca.carpetas.append(valor);
        } else if (clave == "reemplaza" || clave == "nuevo") {
            marca.ficheros.append({valor, clave == "reemplaza"});
        } else {
            return std::nullopt;
        }
    }
    if (marca.version.isEmpty() || !conEstado) return std::nullopt;
    return marca;
}

// The folders of the program files, made to keep what was done in them.
void SincronizarCarpetas(const QString& programa, const Marca& marca) {
    QSet<QString> carpetas{programa};
    for (const Marca::Fichero& f : marca.ficheros)
        carpetas.insert(QFileInfo(programa + f.nombre).path());
    for (const QString& carpeta : carpetas)
        SincronizarCarpeta(carpeta);
}

// The folder keeping the version the installation replaces, ending in "/", that of its listing;
// empty when it keeps none.
QString CarpetaConservados(const Marca& marca) {
    if (marca.anterior.isEmpty() || marca.conservados.isEmpty()) return {};
    return QFileInfo(marca.conservados.last()).path() + u'/';
}

// Whether the old file stands in its place again, its kept one gone. The old file's sum in the kept
// version's listing tells; without it, the new file's sum in the mark, unless the mark says that
// the file had the new bytes already. A file that nothing tells of is taken as put back.
bool Devuelto(const NombreSinEnlaces& lugar, const Marca::Fichero& f, const QByteArray& antigua) {
    const ContenidoFichero contenido = lugar.carpeta.leer(lugar.nombre);
    if (contenido.clase != ClaseFichero::Fichero) return false;
    if (!antigua.isEmpty()) return contenido.suma == antigua;
    if (!f.suma.isEmpty() && !f.igual) return contenido.suma != f.suma;
    return true;
}

// The last step: the errno that kept the mark, 0 once it is gone.
int QuitarMarca(const QString& programa) {
    const int codigo =
        ::unlink(QFile::encodeName(programa + kMarca).constData()) == 0 || errno == ENOENT ? 0
                                                                                            : errno;
    BorrarTemporalesDe(programa + kMarca);
    SincronizarCarpeta(programa);
    return codigo;
}

// The new file put in place of the one of that name no longer has the bytes checked.
QString PreparadoCambiado(const QString& nombre) {
    return QStringLiteral("El fichero %1 preparado para la instalación había cambiado: su "
                          "contenido no coincide con el de la actualización.")
        .arg(nombre);
}

// Why the file named could not be put in place or back.
QString Motivo(const Final& final) {
    if (!final.enlace.isEmpty())
        return QStringLiteral("La carpeta %1 del directorio del programa es un enlace a otra "
                              "carpeta, y la instalación no cambia nada fuera del directorio del "
                              "programa.")
            .arg(final.enlace);
    if (!final.carpeta.isEmpty())
        return (final.codigo == ENOTDIR
                    ? QStringLiteral("En el directorio del programa, %1 no es una carpeta.")
                    : QStringLiteral("Falta la carpeta %1 del directorio del programa."))
            .arg(final.carpeta);
    if (!final.estorbo.isEmpty())
        return QStringLiteral("En el directorio del programa, %1 no es la copia del fichero que "
                              "guardó la instalación, sino una carpeta u otra cosa que no es un "
                              "fichero.")
            .arg(final.estorbo);
    if (final.alterado) return PreparadoCambiado(final.nombre);
    if (final.desaparecido) return PreparadoDesaparecido(final.nombre);
    return MotivoFalloFichero(final.codigo);
}

Final Fallo(Final final, int codigo, const QString& nombre) {
    final.desenlace = Final::Desenlace::AMedias;
    final.codigo = codigo;
    final.nombre = nombre;
    return final;
}

// A file whose folder could not be reached without a link, or at all.
Final FalloCarpeta(Final final, const CarpetaSinEnlaces& carpeta, const QString& nombre) {
    if (carpeta.codigo() == ELOOP) final.enlace = carpeta.parada();
    if (carpeta.codigo() == ENOTDIR || carpeta.codigo() == ENOENT) final.carpeta = carpeta.parada();
    return Fallo(final, carpeta.codigo(), nombre);
}

// What the user does about a work left half-way for the reason given.
QString QueHacer(const Final& final) {
    if (!final.enlace.isEmpty())
        return QStringLiteral("Vuelva a poner la carpeta %1 en el directorio del programa, en "
                              "lugar del enlace, y vuelva a iniciar el programa.")
            .arg(final.enlace);
    if (!final.carpeta.isEmpty())
        return (final.codigo == ENOTDIR
                    ? QStringLiteral("Vuelva a poner la carpeta %1 en el directorio del programa, "
                                     "en lugar de lo que tiene ese nombre, y vuelva a iniciar el "
                                     "programa.")
                    : QStringLiteral("Vuelva a poner la carpeta %1 en el directorio del programa, "
                                     "tal como estaba antes de la instalación (de una copia de "
                                     "seguridad), y vuelva a iniciar el programa."))
            .arg(final.carpeta);
    if (!final.estorbo.isEmpty())
        return QStringLiteral("Cambie el nombre de %1 o quítelo del directorio del programa, y "
                              "vuelva a iniciar el programa.")
            .arg(final.estorbo);
    return QStringLiteral("Vuelva a instalar la misma actualización con el \"Actualizador de "
                          "Versiones\"; si no tiene permiso para escribir en el directorio del "
                          "programa, debe hacerlo el administrador del equipo.");
}

// The files replaced that are lost, each with what kept it, and how the work is ended.
QString AvisoPerdidos(const Marca& marca, const QStringList& perdidos) {
    const QString conservados = CarpetaConservados(marca);
    QString texto = QStringLiteral("La instalación de la versión %1 del programa quedó a medias y "
                                   "no se ha podido deshacer.")
                        .arg(marca.version);
    for (const QString& nombre : perdidos)
        texto += u' ' +
                 (conservados.isEmpty()
                      ? QStringLiteral("Falta el fichero %1 que había antes de instalarla: no "
                                       "está su copia %2.")
                            .arg(nombre, nombre + kSufijoRespaldo)
                      : QStringLiteral("Falta el fichero %1 que había antes de instalarla: no "
                                       "están ni su copia %2 ni la de %3.")
                            .arg(nombre, nombre + kSufijoRespaldo, conservados + nombre));
    return texto + kSalto + kSalto +
           QStringLiteral("El directorio del programa tiene ficheros de las dos versiones. "
                          "Vuelva a poner cada fichero que falta, tal como estaba antes de la "
                          "instalación (de una copia de seguridad), y vuelva a iniciar el "
                          "programa para terminar de deshacerla.");
}

} // namespace

bool TomarDirectorio(const QString& programa, BloqueoFichero& bloqueo,
                     std::chrono::milliseconds espera) {
    const QDeadlineTimer plazo(espera);
    while (!bloqueo.tomar(programa, true)) {
        if (errno != EWOULDBLOCK) return true;
        if (plazo.hasExpired()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool NombreDeTrabajo(const QString& programa, const QString& nombre, const QStringList& ficheros) {
    const auto tomado = [&](const QString& propio) {
        return nombre == propio || EsTemporalDe(programa + nombre, programa + propio);
    };
    return tomado(kMarca) || std::any_of(ficheros.cbegin(), ficheros.cend(), [&](const QString& f) {
               return tomado(f + kSufijoPreparado) || tomado(f + kSufijoRespaldo);
           });
}

ResultadoFichero GrabarMarca(const QString& programa, const Marca& marca,
                             const Observador& observador) {
    // What the mark names is on the disk before the mark says so.
    SincronizarCarpetas(programa, marca);
    FicheroEntero fichero(programa + kMarca, 0644);
    fichero.escribir(EscribirMarca(marca));
    if (observador) observador(QStringLiteral("escrito ") + kMarca);
    return fichero.terminar();
}

void QuitarRestos(const QString& programa, const QString& nombre) {
    const NombreSinEnlaces lugar(programa, nombre);
    for (const QString& sufijo : {kSufijoPreparado, kSufijoRespaldo}) {
        lugar.carpeta.quitar(lugar.nombre + sufijo);
        lugar.carpeta.quitarTemporales(lugar.nombre + sufijo);
    }
}

Final Terminar(const QString& programa, Marca marca, const Observador& observador) {
    Final final;
    for (const Marca::Fichero& f : marca.ficheros) {
        const QString destino = programa + f.nombre;
        const NombreSinEnlaces lugar(programa, f.nombre);
        const QString preparado = lugar.nombre + kSufijoPreparado;
        int codigo = 0;
        bool alterado = false;
        if (!lugar.carpeta.abierta()) {
            // Gone with its folder, or behind a link.
            codigo = lugar.carpeta.codigo();
            if (codigo == ELOOP) final.enlace = lugar.carpeta.parada();
        } else if (lugar.carpeta.clase(preparado) != ClaseFichero::Falta) {
            // Changed since it was written, or no file of its own (a mark of old has no sums to
            // check).
            const ContenidoFichero contenido = lugar.carpeta.leer(preparado);
            alterado = contenido.clase != ClaseFichero::Fichero ||
                       (!f.suma.isEmpty() && contenido.suma != f.suma);
            if (!alterado) {
                if (observador) observador(QStringLiteral("comprobado ") + f.nombre);
                if (EsProgramaEnUso(lugar.carpeta.ruta(lugar.nombre))) final.enUso = destino;
                codigo = lugar.carpeta.renombrar(preparado, lugar.nombre);
            }
        } else if (lugar.carpeta.clase(lugar.nombre) == ClaseFichero::Falta ||
                   (f.reemplaza &&
                    lugar.carpeta.mismoFichero(lugar.nombre, lugar.nombre + kSufijoRespaldo))) {
            // Neither waiting nor in place: the new file is lost.
            codigo = ENOENT;
        }
        if (codigo != 0 || alterado) {
            final.codigo = codigo;
            final.nombre = f.nombre;
            final.alterado = alterado;
            // Gone, whether before the rename or during it.
            final.desaparecido = codigo == ENOENT;
            marca.estado = Marca::Estado::Deshaciendo;
            GrabarMarca(programa, marca);
            // Told by the file that could not be put in place, whatever keeps the work back,
            // unless what is lost of the old version, or a link, keeps it.
            const Final atras = Deshacer(programa, marca, observador);
            final.desenlace = atras.desenlace;
            final.perdidos = atras.perdidos;
            if (!atras.enlace.isEmpty() || !atras.carpeta.isEmpty() || !atras.estorbo.isEmpty()) {
                final.enlace = atras.enlace;
                final.carpeta = atras.carpeta;
                final.estorbo = atras.estorbo;
                final.codigo = atras.codigo;
                final.nombre = atras.nombre;
            }
            if (!atras.enUso.isEmpty()) final.enUso = atras.enUso;
            return final;
        }
        if (observador) observador(QStringLiteral("colocado ") + f.nombre);
    }
    SincronizarCarpetas(programa, marca);
    for (const Marca::Fichero& f : marca.ficheros)
        QuitarRestos(programa, f.nombre);
    SincronizarCarpetas(programa, marca);
    if (observador) observador(QStringLiteral("respaldos quitados"));
    if (const int codigo = QuitarMarca(programa); codigo != 0) return Fallo(final, codigo, kMarca);
    final.desenlace = Final::Desenlace::Terminada;
    return final;
}

Final Deshacer(const QString& programa, const Marca& marca, const Observador& observador) {
    Final final;
    const QString conservados = CarpetaConservados(marca);
    // The old files as their version was kept, to tell them and to put them back.
    QHash<QString, QByteArray> antiguas;
    if (marca.estado == Marca::Estado::Deshaciendo && !conservados.isEmpty())
        antiguas = SumasListadas(programa, marca.conservados.last()).value_or(antiguas);
    for (auto f = marca.ficheros.crbegin(); f != marca.ficheros.crend(); ++f) {
        const QString destino = programa + f->nombre;
        const NombreSinEnlaces lugar(programa, f->nombre);
        const QString respaldo = lugar.nombre + kSufijoRespaldo;
        if (!lugar.carpeta.abierta()) {
            // A folder this installation made, gone or a link in its place, held nothing else;
            // any other is the folder of files to put back or take away.
            if (f->reemplaza || !marca.carpetas.contains(lugar.carpeta.parada()))
                if (lugar.carpeta.codigo() == ELOOP ||
                    (f->reemplaza && marca.estado == Marca::Estado::Deshaciendo))
                    return FalloCarpeta(final, lugar.carpeta, f->nombre);
            continue;
        }
        // A kept file is a file of its own: a link to another, a pipe or an empty folder in its
        // name is taken away itself.
        int estorbo = 0;
        if (const ClaseFichero clase = lugar.carpeta.clase(respaldo);
            clase == ClaseFichero::Enlace || clase == ClaseFichero::NoEsFichero)
            if (lugar.carpeta.quitar(respaldo) != 0)
                estorbo = lugar.carpeta.quitarCarpeta(respaldo);
        // Only a file no longer waiting beside its target may have been put in place.
        if (marca.estado == Marca::Estado::Deshaciendo &&
            lugar.carpeta.clase(lugar.nombre + kSufijoPreparado) == ClaseFichero::Falta) {
            // What could not be taken away (a folder holding something) is no kept file either:
            // the way back waits for it to go, and nothing of the user's is removed.
            if (const ClaseFichero clase = lugar.carpeta.clase(respaldo);
                f->reemplaza &&
                (clase == ClaseFichero::NoEsFichero || clase == ClaseFichero::Enlace)) {
                final.estorbo = f->nombre + kSufijoRespaldo;
                return Fallo(final, estorbo, f->nombre);
            }
            const QByteArray antigua = antiguas.value(f->nombre);
            if (f->reemplaza && lugar.carpeta.clase(respaldo) == ClaseFichero::Falta &&
                !Devuelto(lugar, *f, antigua)) {
                // Lost but for the kept version's copy, kept beside its target again (so that
                // nothing of it is left under another name), read as the way back reads it and
                // only with the bytes its listing names.
                CopiaComprobada copia;
                if (!antigua.isEmpty())
                    copia = CopiarComprobado(programa, conservados + f->nombre, antigua,
                                             lugar.carpeta.ruta(respaldo), -1, [&] {
                                                 if (observador)
                                                     observador(QStringLiteral("escrito ") +
                                                                f->nombre + kSufijoRespaldo);
                                             });
                if (!copia.grabacion.grabado())
                    return Fallo(final, copia.grabacion.codigo, f->nombre);
                if (!copia.hecha()) final.perdidos.prepend(f->nombre);
            }
            if (f->reemplaza && lugar.carpeta.clase(respaldo) != ClaseFichero::Falta) {
                if (!lugar.carpeta.mismoFichero(respaldo, lugar.nombre)) {
                    if (EsProgramaEnUso(lugar.carpeta.ruta(lugar.nombre))) final.enUso = destino;
                    if (const int codigo = lugar.carpeta.renombrar(respaldo, lugar.nombre);
                        codigo != 0)
                        return Fallo(final, codigo, f->nombre);
                    if (observador) observador(QStringLiteral("devuelto ") + f->nombre);
                }
            } else if (!f->reemplaza) {
                if (EsProgramaEnUso(lugar.carpeta.ruta(lugar.nombre))) final.enUso = destino;
                if (const int codigo = lugar.carpeta.quitar(lugar.nombre);
                    codigo != 0 && codigo != ENOENT)
                    return Fallo(final, codigo, f->nombre);
            }
        }
        QuitarRestos(programa, f->nombre);
    }
    if (!final.perdidos.isEmpty()) {
        // The mark and the kept version's folder stay, for the next start to end the work once
        // the lost files are back.
        SincronizarCarpetas(programa, marca);
        final.desenlace = Final::Desenlace::AMedias;
        final.codigo = ENOENT;
        final.nombre = final.perdidos.first();
        return final;
    }
    // Only what this installation made, in its own folders: a kept copy behind a link is left
    // where the link leads, and a link in place of a folder it made is taken away itself.
    for (const QString& c : marca.conservados) {
        const NombreSinEnlaces lugar(programa, c);
        lugar.carpeta.quitarTemporales(lugar.nombre);
        if (marca.conservadosNuevos) lugar.carpeta.quitar(lugar.nombre);
    }
    for (auto c = marca.carpetas.crbegin(); c != marca.carpetas.crend(); ++c) {
        const NombreSinEnlaces lugar(programa, *c);
        lugar.carpeta.quitarCarpeta(lugar.nombre);
    }
    SincronizarCarpetas(programa, marca);
    if (const int codigo = QuitarMarca(programa); codigo != 0) return Fallo(final, codigo, kMarca);
    final.desenlace = Final::Desenlace::Deshecha;
    return final;
}

QString PreparadoDesaparecido(const QString& nombre) {
    return QStringLiteral("El fichero %1 preparado para la instalación había desaparecido: no se "
                          "ha podido poner en su sitio.")
        .arg(nombre);
}

QString Aviso(const Marca& marca, const Final& final) {
    const QString instalacion =
        QStringLiteral("La instalación de la versión %1 del programa quedó a medias").arg(marca.version);
    switch (final.desenlace) {
    case Final::Desenlace::Terminada:
        return instalacion + QStringLiteral(" y se ha terminado ahora.") +
               (!final.vuelta
                    ? QString()
                    : kSalto + kSalto +
                          QStringLiteral("Para volver a la versión %1, elija \"Actualizador de "
                                         "Versiones\" en el menú Utilidades y pulse \"Volver a la "
                                         "versión %1\".")
                              .arg(marca.anterior));
    case Final::Desenlace::Deshecha:
        return instalacion +
               QStringLiteral(" y se ha deshecho: el programa está como antes de instalarla.") +
               (final.alterado || final.desaparecido || !final.enlace.isEmpty()
                    ? kSalto + kSalto + Motivo(final)
                    : QString());
    case Final::Desenlace::AMedias:
        if (!final.perdidos.isEmpty()) return AvisoPerdidos(marca, final.perdidos);
        return instalacion +
               QStringLiteral(" y no se ha podido terminar ni deshacer: el fichero %1 no se ha "
                              "podido cambiar. %2")
                   .arg(final.nombre, Motivo(final)) +
               kSalto + kSalto + QueHacer(final);
    case Final::Desenlace::Ocupada:
        return kOcupado;
    case Final::Desenlace::Ninguno:
        break;
    }
    return {};
}

Recuperacion Recuperar(const QString& programa, const Observador& observador,
                       std::chrono::milliseconds espera) {
    BloqueoFichero bloqueo;
    if (!TomarDirectorio(programa, bloqueo, espera)) {
        Recuperacion r;
        r.final.desenlace = Final::Desenlace::Ocupada;
        r.aviso = kOcupado;
        return r;
    }
    return RecuperarTomado(programa, observador);
}

Recuperacion RecuperarTomado(const QString& programa, const Observador& observador) {
    BorrarTemporalesDe(programa + kMarca);
    Recuperacion r;
    if (!Existe(programa + kMarca)) return r;
    // Read as every file of the work is: a file of its own, never a link, and small.
    const BytesFichero leida = LeerBytesSinEnlaces(programa, kMarca);
    const std::optional<Marca> marca =
        leida.clase == ClaseFichero::Fichero ? LeerMarca(leida.bytes) : std::nullopt;
    if (!marca) {
        r.final.desenlace = Final::Desenlace::AMedias;
        // The new files may be in place already, and the running program then refuses the same
        // update as not later: the version kept before it, when there is one, goes back first.
        r.aviso = QStringLiteral("Una instalación del programa quedó a medias y no se puede "
                                 "terminar ni deshacer: el fichero %1 del directorio del programa "
                                 "está dañado%2.\r\n\r\nBórrelo y elija \"Actualizador de "
                                 "Versiones\" en el menú Utilidades: si ofrece volver a la versión "
                                 "anterior, hágalo antes de instalar de nuevo la misma "
                                 "actualización; si no, vuelva a instalarla.")
                      .arg(kMarca, leida.clase == ClaseFichero::Enlace
                                       ? QStringLiteral(": es un enlace, no un fichero")
                                   : leida.clase == ClaseFichero::NoEsFichero
                                       ? QStringLiteral(": no es un fichero")
                                       : QString());
        return r;
    }
    r.final = marca->estado == Marca::Estado::Colocando ? Terminar(programa, *marca, observador)
                                                        : Deshacer(programa, *marca, observador);
    r.final.vuelta = r.final.desenlace == Final::Desenlace::Terminada &&
                     !CarpetaConservados(*marca).isEmpty() &&
                     ListadoCompleto(programa, marca->conservados.last());
    r.aviso = Aviso(*marca, r.final);
    return r;
}

QString Recuperacion::avisoAlArrancar() const {
    if (seguir()) return aviso;
    return aviso + kSalto + kSalto + QStringLiteral("El programa se cerrará: vuelva a iniciarlo.");
}

} // namespace Instalacion
