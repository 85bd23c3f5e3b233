#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// A database copied to diskettes is cut into pieces, byte copies of consecutive stretches of the
// file read in blocks of kBloque bytes, and joined back from them. Pure functions over lengths
// and bytes; the backup and the restore run the files through them.
namespace PiezasCopia {

inline constexpr qint64 kBloque = 32767;
// The size of a piece, in kilobytes: what a diskette holds beside the control file.
inline constexpr int kKilobytes = 1400;

// The lengths of the pieces a file of that length is cut into. A file smaller than kilobytes ×
// 1024 bytes is one piece, a plain copy; otherwise every piece but the last holds the most whole
// blocks that fit in kilobytes × 1024 − kBloque bytes, and the last one the rest, its final
// partial block included. Empty when kilobytes is below 32.
QList<qint64> Tamanos(qint64 longitud, int kilobytes = kKilobytes);

// The length of every piece but the last of a file cut into more than one.
qint64 TamanoCompleto(int kilobytes = kKilobytes);

// Whether pieces of these lengths, in order, are what cutting a file can give: the lengths a file
// of their total length is cut into. A short, missing or extra piece breaks it.
bool Coherentes(const QList<qint64>& tamanos, int kilobytes = kKilobytes);

QList<QByteArray> Cortar(const QByteArray& bytes, int kilobytes = kKilobytes);
// The file back from its pieces; nothing when they are not coherent.
std::optional<QByteArray> Juntar(const QList<QByteArray>& piezas, int kilobytes = kKilobytes);

// A backup written over an earlier one in the same folder takes the names the earlier one does not
// use, so that the earlier pieces stay whole until the new control file replaces the old one:
// the two sets of names alternate.
inline constexpr int kJuegos = 2;

// The name of piece numero (from 1) of a file in the set juego: "GEN16.MDB.001" in set 0,
// "GEN16.MDB.B.001" in set 1.
QString NombrePieza(const QString& fichero, int numero, int juego = 0);

// Whether the name is one of a piece of that file, of either set, or of a temporary left beside
// one by a write cut short ("GEN16.MDB.001.Xa3f9Q"), without regard to case.
bool EsNombreDePieza(const QString& nombre, const QString& fichero);

} // namespace PiezasCopia
