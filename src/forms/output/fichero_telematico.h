#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The agency's frame around the page records of a self-assessment, and the safe writing of the
// finished file.

// The period as the frame and the records write it: a quarter with "T" ("1T"), a month as it is
// ("05").
QString PeriodoTelematico(const QString& periodo);

// One line: "<T", the model, "0", the year, the period text, "0000><AUX>", 300 blanks, "</AUX>",
// the records, and "</T", the model, "0", the year, the period text, "0000>".
QString EnmarcarAutoliquidacion(const QString& modelo, const QString& periodoTexto,
                                const QStringList& registros);

// Where a finished file went, or why it could not go there.
struct EntregaFichero {
    bool grabado = false;
    bool rechazado = false; // the user kept the file of that name: nothing was written
    QString rutaDestino;
    QString fallo; // the message for the user when not grabado
};

// Writes the bytes to the private scratch folder under nombreTrabajo and then to the destination
// directory under fichero, each whole or not at all (FicheroEntero), owner-only: a failure leaves
// the file that stood there as it was, and says why. A file already there is replaced only on the
// user's word ("El fichero ... ya existe. ¿Desea reemplazarlo?", default No), unless it holds
// these very bytes; after a No the user is told, and nothing is written, not even the scratch
// copy.
EntregaFichero GrabarFicheroTelematico(const QByteArray& bytes, const QString& carpetaTrabajo,
                                       const QString& nombreTrabajo, const QString& directorio,
                                       const QString& fichero);

// Whether the destination directory is there to write into.
enum class DirectorioDestino { Existe, Rechazado, NoCreado };

// A destination directory that does not exist is created on the user's word: "El Directorio no
// existe. ¿Desea crearlo ahora?"; No answers Rechazado, and a directory that cannot be made
// NoCreado, after CrearDirectorio has said so. The current directory stays where it was.
DirectorioDestino PrepararDirectorioDestino(const QString& directorio);

// How the copy of a finished file ended.
struct CopiaFichero {
    bool copiado = false;
    bool rechazado = false; // the user kept the file of that name: nothing was written
    QString rutaDestino;
    QString fallo; // the message for the user when not copiado
};

// Why the file at origen cannot be copied to destino, before anything is written: it does not
// exist, or the destination is that very file by whatever path (links and "..", resolved). Empty
// when the copy can go ahead.
QString ImpedimentoCopia(const QString& origen, const QString& destino);

// Copies the file at origen to the directory under fichero, whole or not at all (FicheroEntero:
// a temporary beside the destination, renamed once complete), owner-only. A failure leaves the
// file that stood there as it was, and says why, naming the file; a file already there is
// replaced only on the user's word, as GrabarFicheroTelematico asks it.
CopiaFichero CopiarFicheroTelematico(const QString& origen, const QString& directorio,
                                     const QString& fichero);
