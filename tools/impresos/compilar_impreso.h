#pragma once

#include "fuente_impreso.h"

#include <QImage>
#include <QString>

class BaseDatos;

// What the year folder installs from a model's source.

// Replaces the model's rows of Posiciones and Ayudas in the forms database by the source's.
void GrabarPosiciones(BaseDatos& legal, const ModeloFuente& modelo);

// The periods a model's pictures are drawn for (the window shows the picture of the chosen
// period): its "periodos" line, or the periods of its page files.
QStringList PeriodosImagen(const ModeloFuente& modelo);

// The picture file of a page: model code, "E", period, page in two digits, ".JPG".
QString NombreImagen(const QString& codigo, const QString& periodo, int hoja);

// The box positions of a model without Posiciones rows ("184_Pos.txt"): one line per box,
// page, box number, x, y, width and height in twips.
QString NombrePosiciones(const QString& codigo);

// The page picture at 15 twips to the pixel: texts, frames, and each printed box with its frame
// and official number.
QImage DibujarHoja(const HojaFuente& hoja);

// Writes the pictures and the packed layout of the model into the year folder; false with the
// reason in fallo when a file cannot be written.
bool GrabarFicheros(const ModeloFuente& modelo, const QString& carpetaAnyo, QString& fallo);

// Copies the guides to the agency's PDF forms (Guia<model>.xfdf) of a model folder as they are
// into the year folder, readable by every account; a folder may hold only its guide (forms 01
// and 01C). False with the reason in fallo when one cannot be written.
bool InstalarGuias(const QString& carpetaModelo, const QString& carpetaAnyo, QString& fallo);
