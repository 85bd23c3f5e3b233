#pragma once

#include "platform/sistema/bloqueo_fichero.h"
#include "platform/sistema/fichero_entero.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

// A set of program files replaced as one, as Windows finishes the renames left pending at the
// next start. Each new file waits beside its target under kSufijoPreparado, each file it replaces
// is kept under kSufijoRespaldo while they are put in place, and a mark beside the program files
// names them all. The mark is on the disk before anything it names is touched, and goes only when
// the work is over, so that an installation stopped at any point (a kill, a power cut) is brought
// to an end by the next one, or by the next start of either program: forward once every new file
// was ready, otherwise back to the files that were there. Only one process works on the program
// directory's files at a time (TomarDirectorio), so that two programs started together never
// carry the same work two ways.
namespace Instalacion {

inline const QString kMarca = QStringLiteral("instalacion-pendiente");
inline const QString kSufijoPreparado = QStringLiteral(".actualizacion");
inline const QString kSufijoRespaldo = QStringLiteral(".respaldo");

struct Marca {
    enum class Estado {
        Preparando, // writing the new files: given up, everything goes back
        Colocando,  // every new file ready, every replaced one kept: only forward
        Deshaciendo // a file could not be put in place: only back
    };
    struct Fichero {
        QString nombre;         // relative to the program directory, "/" between folders
        bool reemplaza = false; // a file stands there, to be kept until the new one is in place
        QByteArray suma{};      // SHA-256 of the new file, checked before it is put in place;
                                // empty in a mark written before the sums were kept
        bool igual = false;     // what it replaces has the new bytes already: nothing is lost
    };
    QString version; // what is installed, as the user is told
    Estado estado = Estado::Preparando;
    QString anterior;          // the version whose files are kept to be put back, empty for none
    QStringList conservados;   // what keeps them (copies, listing last), relative
    bool conservadosNuevos = false; // in a folder made by this installation: undone, they go
    QStringList carpetas;      // made by this installation, each after the ones above it
    QList<Fichero> ficheros;   // in the order they are put in place
};

// Each step of the work, named ("comprobado Ruk2016" before the rename, "colocado Ruk2016"
// after it), for whoever follows it.
using Observador = std::function<void(const QString& paso)>;

// How long a program waits for another one's work on the program directory before leaving the
// work to it: an install takes seconds, bringing one to an end much less.
inline constexpr std::chrono::milliseconds kEsperaDirectorio{3000};

// What a program is told when another holds the program directory past that wait.
inline const QString kOcupado =
    QStringLiteral("Otro programa de VUB está instalando una actualización en el directorio del "
                   "programa: espere un momento a que termine.");

// Takes the program directory for the work on its files, holding an exclusive lock on the folder
// itself (so that nothing is added to it), and waits up to espera while another process holds
// it. False only while another still does; a folder that cannot be locked at all (there is none,
// or its disk has no locks) is worked on as it is.
bool TomarDirectorio(const QString& programa, BloqueoFichero& bloqueo,
                     std::chrono::milliseconds espera = kEsperaDirectorio);

// Whether a file of that name in the program directory would be taken by the work on the files
// named: the mark, a new file waiting or an old one kept beside one of them, or a temporary of
// any of these. No update may bring such a file, which the work would remove.
bool NombreDeTrabajo(const QString& programa, const QString& nombre, const QStringList& ficheros);

// The mark, whole and on the disk, in the program directory (ending in "/"), once what it names
// is on the disk too.
ResultadoFichero GrabarMarca(const QString& programa, const Marca& marca,
                             const Observador& observador = {});

// Removes what an installation leaves beside one program file: its new file waiting, the kept
// old one, and the temporaries of both.
void QuitarRestos(const QString& programa, const QString& nombre);

// How the work ended. On a failure, codigo is the errno of the step on the file named: for a work
// turned back, the file that could not be put in place; for one left half-way, the file that could
// not be put back. Ocupada: another process holds the program directory, nothing was looked at.
struct Final {
    enum class Desenlace { Ninguno, Terminada, Deshecha, AMedias, Ocupada };
    Desenlace desenlace = Desenlace::Ninguno;
    int codigo = 0;
    QString nombre;
    bool alterado = false;     // the new file waiting for nombre no longer had the sum in the mark
    bool desaparecido = false; // the new file waiting for nombre was gone
    // The folder of the program directory, on the way to nombre, that is a link: nothing is
    // changed through it.
    QString enlace;
    // The folder of the program directory, on the way to nombre, that is missing (codigo ENOENT)
    // or no folder (ENOTDIR): nothing can be put back in it until it is back.
    QString carpeta;
    // What stands in the name of nombre's kept old file and is no file, nor could be taken away
    // (a folder holding something): it is no kept file, and the way back waits for it to go.
    QString estorbo;
    // Left half-way because these files that the installation replaced are lost: neither kept
    // beside them nor in the kept version's folder. The mark and that folder stay until they are
    // back.
    QStringList perdidos;
    // Finished by a recovery, with every file of the version kept to go back to, so that the
    // user is told how.
    bool vuelta = false;
    QString enUso;       // the running program's file, when it was one of those replaced
};

// Every change below is made in the program file's own folder, reached from the program directory
// without following a link: a link never leads it elsewhere, and a folder that is a link stops it.
//
// Puts every new file in place, in order, then takes away the kept ones and the mark. A file that
// cannot be put in place, or whose new bytes no longer have their sum, turns the work back, the
// mark saying so first.
Final Terminar(const QString& programa, Marca marca, const Observador& observador = {});
// Puts back the files that were there, takes away everything the installation made, and the mark.
// A file that had been replaced and whose kept old one is gone (a link is none) is put back from
// the kept version's folder, only with the bytes that folder's listing names; without such a copy
// there, the rest is put back and the work left half-way. A folder the installation made that is
// now a link is taken away as a link, and nothing is touched where it leads. Each old file back in
// its place is told ("devuelto Ruk2016"), and so is each copy kept again beside its target before
// it takes its name.
Final Deshacer(const QString& programa, const Marca& marca, const Observador& observador = {});

// What the user is told of an installation brought to an end after it had stopped half-way.
QString Aviso(const Marca& marca, const Final& final);
// Why a new file could not be put in place: it was gone.
QString PreparadoDesaparecido(const QString& nombre);

// An installation stopped half-way in the program directory, brought to an end, and what the user
// is told of it (empty when nothing was pending). A running program whose file was replaced must
// start again, and so must one that found another at work on the program directory.
struct Recuperacion {
    Final final;
    QString aviso;
    // Whether a program starting goes on: not when its own file was replaced, nor over a program
    // directory that another is still changing.
    bool seguir() const {
        return final.enUso.isEmpty() && final.desenlace != Final::Desenlace::Ocupada;
    }
    // The notice for a program starting, which tells it when it is to end and start again.
    QString avisoAlArrancar() const;
};
// Takes the program directory (TomarDirectorio), then reads the mark: what another process
// finished meanwhile is not pending any more.
Recuperacion Recuperar(const QString& programa, const Observador& observador = {},
                       std::chrono::milliseconds espera = kEsperaDirectorio);
// The same for a caller that holds the program directory already.
Recuperacion RecuperarTomado(const QString& programa, const Observador& observador = {});

} // namespace Instalacion
