#pragma once

#include <QString>

// What the version page of the update folder says, and what the automatic updater tells the user
// about it. The page is read only; nothing is downloaded from it.
namespace Actualizacion {

// The version page of the update folder: "vub", the program key in lower case and ".txt".
QString PaginaVersiones(const QString& carpeta, const QString& clave);

// Only an https address is looked up: a plain http page could be changed on its way.
bool DireccionSegura(const QString& direccion);

struct VersionPublicada {
    bool actualizable = false; // a version later than the running one is published
    QString version;           // "**" when the page holds no version mark
    bool novedades = false;    // the page has release notes to show
};

// The page's text: the published version is the four characters after its first "###"; "___1"
// marks release notes. An empty text (nothing read in time) gives nothing.
VersionPublicada LeerVersionPublicada(const QString& texto, const QString& propia);

struct Aviso {
    QString texto; // empty: nothing is said
    QString titulo;
};

// What the user is told of the check: a later version, or none (the running one is none).
Aviso AvisoVersion(const VersionPublicada& publicada, const QString& propia);

} // namespace Actualizacion
