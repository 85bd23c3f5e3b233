#pragma once

#include <QFont>
#include <QString>
#include <functional>

class ImpresoCargado;
class QPagedPaintDevice;

// The certificates that do not fit on their form's sheets, printed straight from their records:
// each certificate is sheet 1 of a copy of the form once rellenar(i) has written certificate i
// on it, painted as the draft paints a sheet (the model's page picture, the boxes over it), one
// a page.
struct CertificadosDirectos {
    QString modelo;
    QString carpeta; // the year folder that holds the page pictures
    QFont fuente;
    ImpresoCargado* copia = nullptr;
    int cuantos = 0;
    std::function<void(int)> rellenar;
};

// Paints the certificates from the first page index to the last on a device that is not painting
// yet. A missing page picture raises 53 before anything is painted.
void PintarCertificadosDirectos(QPagedPaintDevice& destino, const CertificadosDirectos& c,
                                int desde, int hasta);

// Asks where to print (the print dialog, or without printers the offer of a PDF file) and prints
// every certificate, or the pages chosen. Failures are reported under the form routines' name.
void ImprimirCertificadosDirectos(const CertificadosDirectos& c);
