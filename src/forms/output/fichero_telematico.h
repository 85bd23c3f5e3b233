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
    QString rutaDestino;
    QString fallo; // the message for the user when not grabado
};

// Writes the bytes to the private scratch folder under nombreTrabajo and then to the destination
// directory under fichero, each whole or not at all (FicheroEntero), owner-only: a failure leaves
// the file that stood there as it was, and says why.
EntregaFichero GrabarFicheroTelematico(const QByteArray& bytes, const QString& carpetaTrabajo,
                                       const QString& nombreTrabajo, const QString& directorio,
                                       const QString& fichero);
