#pragma once

#include <QFont>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>

class ImpresoCargado;
class QPagedPaintDevice;
class QImage;
class QPainter;
class QPrinter;

// The draft of an official form: each sheet's page picture with the box values over it, as the
// form window shows them, one sheet a page, to the printer or to a PDF file.

// What a draft prints: the loaded form, its model and period, the year folder that holds the
// page pictures and the font the form window draws its boxes with (a pixel size, the picture
// being drawn at 15 twips to the pixel).
struct Borrador {
    const ImpresoCargado* impreso = nullptr;
    QString modelo;
    QString periodo;
    QString carpeta;
    QFont fuente;
};

// The boxes' font of the form window for a model, for a draft printed without the window.
QFont FuenteBorrador(const QString& modelo);

// The picture a sheet prints on: the model, "E", "A" for an annual form and "1" for any other
// period, the page in two digits and ".JPG"; the certificates 002, 003 and 008 print every sheet
// on page 01.
QString ImagenBorrador(const QString& carpeta, const QString& modelo, const QString& periodo,
                       int hoja);

// Whether an all-sheets draft leaves the sheet out: the empty sheets of the multi-sheet models.
bool HojaVaciaBorrador(const ImpresoCargado& impreso, const QString& modelo, int hoja);

// The sheets a draft prints: every loaded sheet but the empty ones, or the current one alone.
QList<int> HojasBorrador(const ImpresoCargado& impreso, const QString& modelo, bool todas,
                         int actual);

// Paints sheets on a device that is not painting yet, one a page, each page the size of its
// sheet (in pixels of 15 twips) with the sheet at the paper's corner: pintarHoja paints sheet
// `indice` in those pixels. A device that cannot be painted on raises 482.
void PintarHojas(QPagedPaintDevice& destino, const QList<QSize>& tamanos,
                 const std::function<void(QPainter& pintor, int indice)>& pintarHoja);

// One sheet of a loaded form on its picture, each box's value over it in its colour.
void DibujarHojaBorrador(QPainter& pintor, const ImpresoCargado& impreso, int hoja,
                         const QImage& imagen, const QFont& fuente);

// Paints the sheets on a device that is not painting yet, one a page, each page the size of its
// picture with the picture at the paper's corner and each box's value over it in its colour, as
// text. Every picture is read before the first page is painted: a missing one raises 53 and
// nothing is painted. A device that cannot be painted on raises 482.
void PintarBorrador(QPagedPaintDevice& destino, const Borrador& borrador, const QList<int>& hojas);

// The draft as a PDF file; an existing file is replaced only by a complete one. A file that
// cannot be written raises 75.
void GuardarBorradorPdf(const Borrador& borrador, const QList<int>& hojas, const QString& ruta);

// The draft where a printer already chosen goes (a printer or a PDF file): the sheets of its page
// range, or all of them.
void ImprimirBorradorEn(QPrinter& impresora, const Borrador& borrador, const QList<int>& hojas);

// The draft of the output dialog: for model 303 and the certificates it asks whether to print
// every sheet or the current one (Cancel prints nothing); then where to print (the print dialog,
// or without printers the offer of a PDF file), then the print. Failures are reported under the
// window "Imprimir".
void OpBorrador(const Borrador& borrador, int hojaActual);
