#pragma once

#include "platform/sistema/fichero_entero.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A set of program files replaced as one, as Windows finishes the renames left pending at the
// next start. Each new file waits beside its target under kSufijoPreparado, each file it replaces
// is kept under kSufijoRespaldo while they are put in place, and a mark beside the program files
// names them all. The mark is on the disk before anything it names is touched, and goes only when
// the work is over, so that an installation stopped at any point (a kill, a power cut) is brought
// to an end by the next one, or by the next start of either program: forward once every new file
// was ready, otherwise back to the files that were there.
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
    };
    QString version; // what is installed, as the user is told
    Estado estado = Estado::Preparando;
    QString anterior;          // the version whose files are kept to be put back, empty for none
    QStringList conservados;   // what keeps them (copies, listing), relative
    bool conservadosNuevos = false; // in a folder made by this installation: undone, they go
    QStringList carpetas;      // made by this installation, each after the ones above it
    QList<Fichero> ficheros;   // in the order they are put in place
};

// Each step of the work, named ("colocado Ruk2016"), for whoever follows it.
using Observador = std::function<void(const QString& paso)>;

// The mark, whole and on the disk, in the program directory (ending in "/"), once what it names
// is on the disk too.
ResultadoFichero GrabarMarca(const QString& programa, const Marca& marca,
                             const Observador& observador = {});

// Removes what an installation leaves beside one program file: its new file waiting, the kept
// old one, and the temporaries of both.
void QuitarRestos(const QString& programa, const QString& nombre);

// How the work ended. On a failure, codigo is the errno of the step on the file named: for a work
// turned back, the file that could not be put in place; for one left half-way, the file that could
// not be put back.
struct Final {
    enum class Desenlace { Ninguno, Terminada, Deshecha, AMedias };
    Desenlace desenlace = Desenlace::Ninguno;
    int codigo = 0;
    QString nombre;
    QString enUso; // the running program's file, when it was one of those replaced
};

// Puts every new file in place, in order, then takes away the kept ones and the mark. A file that
// cannot be put in place turns the work back, the mark saying so first.
Final Terminar(const QString& programa, Marca marca, const Observador& observador = {});
// Puts back the files that were there, takes away everything the installation made, and the mark.
Final Deshacer(const QString& programa, const Marca& marca);

// What the user is told of an installation brought to an end after it had stopped half-way.
QString Aviso(const Marca& marca, const Final& final);

// An installation stopped half-way in the program directory, brought to an end, and what the user
// is told of it (empty when nothing was pending). A running program whose file was replaced must
// start again.
struct Recuperacion {
    Final final;
    QString aviso;
    // Whether a program starting goes on: not when its own file was replaced.
    bool seguir() const { return final.enUso.isEmpty(); }
    // The notice for a program starting, which tells it when it is to end and start again.
    QString avisoAlArrancar() const;
};
Recuperacion Recuperar(const QString& programa);

} // namespace Instalacion
