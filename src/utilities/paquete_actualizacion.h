#pragma once

#include "platform/sistema/sin_enlaces.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// An update package is a folder chosen by the user: the program files, laid out as in the program
// directory, and SHA256SUMS, the sha256sum listing of every one of them under a first line that
// names the program, the year and the version ("# RUK 2016 1.05"). Checking it is a pure function
// of the listing and of what each listed name holds, so nothing is written before every byte has
// been checked.
namespace Actualizacion {

inline const QString kListado = QStringLiteral("SHA256SUMS");

// The running program: its key, fiscal year and version.
struct Programa {
    QString clave; // "RUK"
    int anyo = 0;
    QString version; // "1.04"
};

// A version as hundredths ("1.05" is 105, "2" is 200); nothing when the text is no version.
std::optional<int> Centesimas(QStringView texto);

// The first line of a listing: "#", the program key, the year and the version, one blank apart.
struct Cabecera {
    QString clave;
    int anyo = 0;
    QString version;
};
std::optional<Cabecera> LeerCabecera(QStringView linea);
// The first line for a listing of that program and version.
QByteArray EscribirCabecera(const Programa& programa);

// What a listed name holds in the package, read without following a link. Its bytes are only
// hashed, a block at a time, so that a package of any size is checked in little memory.
using Contenido = ContenidoFichero;

// A checked file. Its bytes stay in the package until it is installed, and are installed only
// while they still have the SHA-256 checked.
struct FicheroVerificado {
    QString nombre;  // relative, "/" between folders
    QByteArray suma; // SHA-256
    bool ejecutable = false;
    QString paquete; // the folder it is read from, ending in "/"
};

struct Verificacion {
    QString fallo; // the Spanish reason for refusing the package, empty when it is good
    Cabecera cabecera;
    QList<FicheroVerificado> ficheros; // in the listing's order
    bool valida() const { return fallo.isEmpty(); }
};

enum class Sentido {
    Posterior,  // a package to install: only a later version than the running one
    Cualquiera, // a kept earlier version to put back
};

// The listed names of a listing (those of its well-formed lines), so that only they are read.
QStringList NombresListados(const QByteArray& listado);

// Checks a package: the listing's first line (this program and year, and for Posterior a later
// version), each line's form and name (relative, without "." or ".." parts, listed once, never
// inside a kept version's folder), and each file's SHA-256 against the listed one. A name missing
// from contenidos is a missing file. The files checked have no package folder yet.
Verificacion Verificar(const QByteArray& listado, const QHash<QString, Contenido>& contenidos,
                       const Programa& propio, Sentido sentido);

// Why a listed name is not installed, for anything but a file (empty then).
QString FalloContenido(Contenido::Clase clase, const QString& nombre);
// A file whose bytes do not have the SHA-256 listed.
QString FalloSuma(const QString& nombre);

// The sha256sum listing of the files, under the first line of that program and version.
QByteArray EscribirListado(const Programa& programa, const QList<FicheroVerificado>& ficheros);

// The folder a version's files are kept in when a later one is installed: "anterior-1.04".
QString CarpetaAnterior(const QString& version);

} // namespace Actualizacion
