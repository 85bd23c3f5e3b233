#pragma once

#include "core/campos_entrada.h"

#include <QChar>
#include <QString>
#include <QStringList>

class ImpresoCargado;
struct CampoImpreso;

// The moves between the boxes of a form page and what the edit box shows, apart from the window
// that binds them to its controls.

// The box a search for an accessible box ends on. slot -1: the page has no accessible box, and
// none is entered. pitido: the search ran past the page's end or start; desplazar tells where the
// page is then to be scrolled.
struct BusquedaCampo {
    enum class Desplazar { Nada, AlFinal, AlPrincipio };
    int slot = -1;
    bool pitido = false;
    Desplazar desplazar = Desplazar::Nada;
};

// The first accessible box from that slot on; past slot 199 it beeps and turns back from the
// last slot. One sweep each way at most: a page without an accessible box answers -1.
BusquedaCampo CampoSiguiente(const ImpresoCargado& impreso, int hoja, int slot);
// The same backwards; below slot 0 it beeps and turns forward from slot 0.
BusquedaCampo CampoAnterior(const ImpresoCargado& impreso, int hoja, int slot);

// The box under a point of the page (twips, offsets added to the boxes): the first accessible box
// whose rectangle holds it, bounds included. pitido when a box that is not accessible was hit on
// the way; slot -1 when no accessible box holds the point.
struct CampoPulsado {
    int slot = -1;
    bool pitido = false;
};
CampoPulsado CampoEnPunto(const ImpresoCargado& impreso, int hoja, double x, double y,
                          int desplazamientoX = 0, int desplazamientoY = 0);

// The text the edit box shows on entering a box, by its definition. It is always the box's own:
// a computed box shows its display text, never what the edit box held before.
// cargarDatosContribuyente: the page is being presented, so an empty taxpayer-datum box shows
// the taxpayer's datum.
QString TextoEdicion(ImpresoCargado& impreso, const CampoImpreso& campo,
                     bool cargarDatosContribuyente);

// Whether the typed character marks a numeric box with a definition as fixed: digits, the
// decimal signs and the minus.
bool TeclaFijaCampo(QChar tecla);

// The keys the box's type lets through: "A", "F" and unknown types everything, "n" digits, "N"
// decimals with sign, "P", "D", "X" decimals without sign, "L" nothing. Enter never passes.
Tecleo FiltrarTecla(QChar tecla, const TextoCampo& campo, QChar tipo);

// Writes the box's display text into a page of text lines for continuous paper: line PCurrY /
// 255 rounded half up (from 1), column PCurrX / 150 plus 1; amounts right-aligned and texts
// left-aligned in NumCar characters. False when the place lies outside the lines given.
bool IPresentarvalor1(const CampoImpreso& campo, QStringList& lineas);

// The help balloon's height in twips for a list of values: 1700 up to 4 lines, else
// (lines - 1) × 200 + 550.
int AlturaAyuda(const QString& texto);

// The scroll value that brings the edit box into view, the scroll bar moving by its small step:
// up while the box's lower edge is less than 250 twips into the frame, down while it lies within
// 100 twips of the frame's bottom or beyond. All in twips; arribaEdicion is the box's top on the
// page.
int DesplazarHoja(int valor, int maximo, int paso, int arribaEdicion, int altoEdicion,
                  int altoMarco);
