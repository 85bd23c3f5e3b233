#pragma once

#include <QList>
#include <QString>

// The pages of a form as the window offers them: the picture file of each page, the page menu,
// the page keys and the model's help documents.

// The type size of the boxes: 8 points for the models drawn with small boxes, else 9.75.
double TamanoFuente(const QString& modelo);

// The picture of page `hoja` in the year folder (ending in "/"): model code, "E", period and
// page in two digits, ".JPG". Certificates 002, 003 and 008 use page 01 on every page; model 349
// for the year the pictures of period "1"; a period other than "A" and "1" without a picture of
// its own the picture of period "1".
QString FicheroHoja(const QString& carpeta, const QString& modelo, const QString& periodo,
                    int hoja);

// The items of the page menu, 1 to the page count (at most 38): caption and whether shown. A
// single page shows none.
struct ElementoPagina {
    QString titulo;
    bool visible = false;
};
QList<ElementoPagina> TitulosPaginas(const QString& modelo, int totalHojas);

// The page a page key leads to (F5 first, F6 previous, F7 next, F8 last), and whether it beeps
// (previous on the first page, next on the last). 0 when the key is no page key, the form has
// one page, or the key's page is the one shown (first on the first, last on the last).
struct CambioHoja {
    int hoja = 0;
    bool pitido = false;
};
CambioHoja GestionDeHojas(int tecla, int hojaActual, int totalHojas);

// The help documents of a model in the year folder: "AYU", the model code, the item number (1
// to 7) in two digits, a separator and the caption, ending ".PDF" or ".HTM". Only files directly
// in that folder.
struct DocumentoAyuda {
    int indice = 0; // menu item, from 0
    QString titulo;
    QString ruta;
};
QList<DocumentoAyuda> DocumentosAyuda(const QString& carpeta, const QString& modelo);
// Whether a document lies in the year folder itself, after links are followed: the only
// documents the help menu opens.
bool DocumentoDeCarpeta(const QString& carpeta, const QString& ruta);
