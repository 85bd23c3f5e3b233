#pragma once

#include "platform/report/informe.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// A blank questionnaire of one data-entry screen: its captions where they stand, each entry field
// as an empty box, and the fields that take a value from a list numbered, with their lists
// printed at the foot of the page. Positions are twips of the screen; the page is drawn in twips
// from the paper's corner.

// A control of a screen as the questionnaire reads it.
struct ControlCuestionario {
    enum class Clase { Etiqueta, Caja, Otro };
    Clase clase = Clase::Otro;
    std::optional<QRect> posicion; // twips; nothing when it cannot be read
    QString texto;                 // a caption
    QString familia;
    double puntos = 0;
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
    QString tag; // a text box's field format code and list part
};

struct PantallaCuestionario {
    QString titulo; // the screen's caption
    QList<ControlCuestionario> controles;
};

// The printed area of a screen: left of 1800 twips, and above 650 or below 7000, is the frame of
// the screen (folder tabs, title, buttons), not data.
bool DentroDelAreaImpresa(const QRect& posicion);

// The display texts of a value list (the 1st, 3rd, 5th ... pieces), a blank one as
// "(en blanco)", each cut to 34 characters.
QStringList EntradasLista(const QString& lista);

// The value lists of one page: up to eight, numbered from 0 in the order they are met, each with
// up to 26 entries.
class ListasCuestionario {
public:
    static constexpr int kListas = 8;
    static constexpr int kEntradas = 26;
    static constexpr int kEntradasImpresas = 25;

    // The number of the list; a list not yet met takes the next number (nueva is then true).
    // Nothing when the page already holds eight other lists.
    std::optional<int> numero(const QString& lista, bool* nueva = nullptr);
    int cuantas() const { return static_cast<int>(listas_.size()); }
    QStringList entradas(int numero) const;
    // The width of the list's column in the legend: its longest entry (at most 35 characters)
    // times 80, plus 100 twips.
    int anchoColumna(int numero) const;

private:
    QStringList listas_;
    QList<QStringList> entradas_;
};

// One page for one screen, printed copias times (1 for the taxpayer screen, 2 for the others),
// one below the other, with the header and the lists' legend.
Informes::Informe InformeCuestionario(const PantallaCuestionario& pantalla, int copias,
                                      bool contribuyente, const QString& tituloAplicacion,
                                      const QString& lineaFija);

// The controls of a window laid out in pixels, in creation order, placed in the printed area: the
// rectangle that holds the window's entry fields and their captions is brought to the area's
// corner and shrunk, fonts too, when it would not fit; what lies outside it falls outside the
// area. Hidden controls are left out.
PantallaCuestionario PantallaDeVentana(QWidget* ventana, const QString& titulo);
