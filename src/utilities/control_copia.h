#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The control file of a backup ("RUKSeg.Vub"): Windows-1252 text, one item a line, each line
// ended by CR LF. Line 1 is the directory the copy came from, line 2 when it was made, line 3 one
// entry per database copied, joined by "|" (its number of pieces as two digits and its file name:
// "02GEN16.MDB"), and every later line one piece in the order the pieces were made: the number of
// the diskette that holds it as two digits, "=", its name ("01=GEN16.MDB.001"), "|" and the
// SHA-256 of its bytes in 64 lower-case hexadecimal digits. Copies made before the sums were
// written have none; they are still read, and the joined database is their only check.

struct BaseCopiada {
    QString fichero; // as the data directory lists it
    int piezas = 0;
    bool operator==(const BaseCopiada&) const = default;
};

struct PiezaCopiada {
    int disco = 1;
    QString nombre;
    QByteArray suma; // hexadecimal; empty in a copy made without sums
    bool operator==(const PiezaCopiada&) const = default;
};

struct ControlCopia {
    QString origen;
    QString fecha;
    QList<BaseCopiada> bases;
    QList<PiezaCopiada> piezas;
    bool operator==(const ControlCopia&) const = default;
};

// "RUKSeg.Vub": the program key (the first three letters of the application's id) and "Seg.Vub".
QString NombreControl(const QString& idAplicacion);

// Line 2: the long date, "a las" and the time, "lunes, 7 de noviembre de 2016 a las 10:05:09".
QString FechaControl(const QDateTime& momento);

QByteArray EscribirControl(const ControlCopia& control);

// What reading a control file gives: the control, or why the file is not one a restore may use.
struct LecturaControl {
    std::optional<ControlCopia> control;
    QString fallo; // a Spanish phrase, empty when read
    bool ilegible = false; // the file itself could not be read
};

// Reads a control file for a restore. Only the databases named in permitidos (compared without
// regard to case) may be in it, each once, and only their pieces, numbered from 001 without gaps,
// all of one set of names, and listed database after database in the order of line 3: any other
// name, a path, "..", a missing or extra piece or a line out of shape makes the file unusable.
// Either every piece has its sum or none has; the pieces of the second set of names, written only
// with sums, must have them.
LecturaControl LeerControl(const QByteArray& bytes, const QStringList& permitidos);

// Reads the control file at ruta (LeerControl); a file that cannot be read, or far too large for
// one, is no control file.
LecturaControl LeerFicheroControl(const QString& ruta, const QStringList& permitidos);
