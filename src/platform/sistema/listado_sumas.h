#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The sha256sum listing that an update package carries, and a folder keeping an earlier version
// of the program: a first line of its own, then a line for each file.

struct LineaSuma {
    QByteArray suma; // 32 bytes
    QString nombre;
};

// The listing's lines without their line ends; a CR before the LF is dropped too.
QList<QByteArray> LineasListado(const QByteArray& listado);

// "<64 hexadecimal digits> <blank or *><name>", as sha256sum writes it. A line that begins with
// a backslash carries an escaped name, which no program file needs.
std::optional<LineaSuma> LeerLineaSuma(const QByteArray& linea);

// The sums of a kept version's listing, by the name of each file relative to the listing's folder.
// The listing is read at carpeta/listado, and every name it lists below the listing's folder,
// without following a link in any part of it: carpeta is the folder they are trusted from (the
// program directory). Nothing for a listing missing or read through a link, or one with a line
// that is no file's or names one outside its folder.
std::optional<QHash<QString, QByteArray>> SumasListadas(const QString& carpeta,
                                                        const QString& listado);

// Whether every file the listing at carpeta/listado names is in the listing's folder, a file of
// its own reached through no link, with the bytes listed; false for a listing that SumasListadas
// cannot read or that names nothing.
bool ListadoCompleto(const QString& carpeta, const QString& listado);
