#pragma once

// The draft of the model 184 return: one printed sheet for the cover and one for each record of
// pages 1 to 3, drawn from the stored rows, the page on screen from its boxes as they stand.

#include "forms/model184/almacen_184.h"
#include "forms/model184/comprobaciones_184.h"

#include <QList>
#include <QString>

class QPagedPaintDevice;

struct HojaBorrador184 {
    int hoja = 0;
    Textos184 textos;
    QString posicion; // "2 de 3" on a record page, empty on the cover
};

// What the screen shows: the page, its boxes, the Contador of the record (0 for one not stored
// yet) and its position text.
struct PantallaBorrador184 {
    int hoja = 0;
    Textos184 textos;
    long contador = 0;
    QString posicion;
};

// The sheets of the draft. The current page alone prints what the screen shows. All pages print
// the cover and every stored record, page by page, the record on screen as it is shown (unsaved
// typing included, and a new record not stored yet after the stored ones); a page without
// records prints nothing.
QList<HojaBorrador184> HojasBorrador184(const Declaracion184& declaracion,
                                        const PantallaBorrador184& pantalla, bool todas,
                                        const QDate& hoy);

// Paints the sheets on a device that is not painting yet, one an A4 page: the page's title, the
// entity, the year and the position, and each box's number, name and value (negative amounts in
// red).
void PintarBorrador184(QPagedPaintDevice& destino, const QList<HojaBorrador184>& hojas);
// The sheets as a PDF file, written whole.
void GuardarBorrador184Pdf(const QList<HojaBorrador184>& hojas, const QString& ruta);
