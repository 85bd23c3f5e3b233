#pragma once

#include <QString>
#include <QVariant>

// The program-wide names every window reads: set during start-up, changed only when the data
// directory changes.
inline constexpr int kAnyoFiscal = 2016;
inline constexpr int kAnyoAnterior = 2015;
inline const QString kVersion = QStringLiteral("1.04");

inline QString PathAplicacion;  // the program directory, ending in "/"; its year folder is "2016/"
inline QString PathDatos;       // the data directory, ending in "/"
inline QString IdAplicacion;    // program key and two-digit year: "RUK16"
inline QString FicheroGeneral;  // the general database's file name: "GEN16.MDB"
inline QString FicheroIni;      // the shared INI file, by bare name: "VUB.INI"
inline QString FicheroIniApl;   // the program's own INI file, full path: the year folder's "RUK16.INI"
inline QString NombreUsuario;   // the firm that uses the program (installation setting)

// The answers windows leave for their opener: ValorBrw the browse grid's and the dialogs' (empty
// when cancelled; several values joined by "|"), ResultadoTabla the small dialogs' and the lookup
// lists'.
inline QVariant ValorBrw;
inline QString ResultadoTabla;
// The side a listing's limits dialog chose: "I" income or "G" expense for the books of entries,
// "C" clients or "P" suppliers for the lists of them. The listing empties it before the dialog.
inline QString TipoListado;

// The database password the family's databases are opened with: the system's value unless the
// installation sets another. It only guards against opening the files by mistake; it is no
// encryption.
inline const QString kClaveBDPorDefecto = QStringLiteral("tolmo");

// The year folder: PathAplicacion followed by "2016/".
inline QString CarpetaAnyo() {
    return PathAplicacion + QString::number(kAnyoFiscal) + u'/';
}
