#pragma once

// The model 184 working sheets as the forms compiler installs them in the year folder: one
// picture per page ("184E101.JPG" is page 0) and "184_Pos.txt" with each box's place on it.
// The window and the draft lay the boxes over the pictures from there.

#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>

struct Hojas184 {
    QImage imagen[4];        // 15 twips to the pixel
    QHash<int, QRect> cajas; // box number -> frame on its page, in pixels
};

// Reads the sheets from a year folder; nothing (false) when a picture or a box of the
// dictionary is missing, or a box sits on another page than its own.
bool LeerHojas184(const QString& carpeta, Hojas184& hojas);
