#pragma once

#include <QByteArray>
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

// Whether every file the listing at that path names is in the listing's folder, a file of its own
// (never a link) with the bytes listed; false for a listing that is missing, names nothing, or
// has a line that is no file's or names one outside its folder.
bool ListadoCompleto(const QString& listado);
