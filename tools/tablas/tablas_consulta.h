#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// The lookup lists of the year folder, built from their CSV sources under data/tablas.

// A source that cannot be read or that breaks a rule of its list. The build stops on it.
class ErrorTablas : public std::runtime_error {
public:
    explicit ErrorTablas(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}
};

// A UTF-8 CSV file with a header row: fields separated by ",", quoted with '"' where they hold a
// comma, a quote (doubled) or a line break.
struct TablaCsv {
    QString ruta;
    QStringList cabecera;
    QList<QStringList> filas;

    // The position of the column of that header; throws when the file lacks it.
    int columna(const QString& nombre) const;
};

TablaCsv LeerCsv(const QString& ruta);
TablaCsv AnalizarCsv(const QString& texto, const QString& ruta);

// One lookup file: its name in the year folder and its lines, without line ends.
struct FicheroTabla {
    QString nombre;
    QStringList lineas;
};

// The nine lookup files from the sources of the folder. Throws ErrorTablas when a source is
// missing, a row breaks its list's layout or a text has a character Windows-1252 lacks (written
// as its nearest one it would no longer be found nor match what the user typed).
QList<FicheroTabla> ConstruirTablas(const QString& carpetaFuentes);

// Writes the file into the folder in Windows-1252 with CR LF line ends, readable by every account
// (an installed file); through a temporary name, so that a failed build leaves no half file.
void GrabarTabla(const QString& carpeta, const FicheroTabla& fichero);
