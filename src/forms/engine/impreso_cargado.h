#pragma once

#include "forms/engine/campo_impreso.h"
#include "forms/engine/contexto_impreso.h"
#include "forms/engine/definicion_calculo.h"
#include "forms/engine/escalas.h"

#include <QString>
#include <array>
#include <vector>

// The open official form: its pages of box records (Hojas), the maps between box numbers and
// slots (IndexCampos, IndexPorTab), the box definitions (Calculos) and help texts (AyudasCampos),
// with the context its definitions read. The window, the recalculation, the import and the output
// all read and write this one object.
//
// Pages are numbered from 1, slots and box numbers 0 to 200. A box number that no box of a page
// sets maps to slot 0, the page's first box.
class ImpresoCargado {
public:
    ImpresoCargado();

    ContextoImpreso contexto;
    // 1 when the last import found an activity of the taxpayer in Ceuta or Melilla. It belongs
    // to this form: loading a form clears it, so that no later form inherits it.
    int ActividadCeutaMelilla = 0;
    // The tax scale of function 004; the window loads it for the model that has one. Loading a
    // form keeps it.
    EscalaGra escala;

    int numeroHojas() const { return numeroHojas_; }
    // Raise error 9 outside the loaded pages or slots 0 to 200.
    CampoImpreso& Hojas(int hoja, int slot);
    const CampoImpreso& Hojas(int hoja, int slot) const;
    int IndexCampos(int hoja, int numero) const;
    int IndexPorTab(int hoja, int slot) const;

    int numeroCalculos() const { return static_cast<int>(calculos_.size()); }
    const QString& Calculos(int indice) const;
    int numeroAyudas() const { return static_cast<int>(ayudas_.size()); }
    const QString& AyudasCampos(int indice) const;

    // The box a reference names (page and box number); error 9 outside the loaded pages or box
    // numbers, 13 for a reference that is not a number.
    CampoImpreso& campo(const Referencia& referencia);
    const CampoImpreso& campo(const Referencia& referencia) const;
    CampoImpreso& campo(int hoja, int numero);
    const CampoImpreso& campo(int hoja, int numero) const;

    // The definition of a box, read; nullptr for a box without one.
    const DefinicionCalculo* definicion(const CampoImpreso& campo) const;
    // The text of a box's definition, empty when it has none.
    QString calculo(const CampoImpreso& campo) const;

    // Filling, as the load does it: Reiniciar empties the tables at their full size (61 pages);
    // PonerCampo places one box of a page (the definition and help, when not empty, take the next
    // free index) and answers its record; TerminarCarga cuts the pages to the last one placed.
    // Error 9 for a page, slot or box number out of range or too many definitions or help texts.
    void Reiniciar();
    CampoImpreso& PonerCampo(int hoja, int slot, int numero, const CampoImpreso& datos,
                             const QString& calculo = QString(), const QString& ayuda = QString());
    void TerminarCarga();
    // The window's unload: tables at their minimum.
    void Vaciar();

private:
    using Pagina = std::array<CampoImpreso, kSlotsHoja>;
    using Mapa = std::array<int16_t, kSlotsHoja>;

    void comprobarHoja(int hoja) const;

    std::vector<Pagina> hojas_;
    std::vector<Mapa> indexCampos_;
    std::vector<Mapa> indexPorTab_;
    std::vector<QString> calculos_;
    std::vector<DefinicionCalculo> definiciones_;
    std::vector<QString> ayudas_;
    int numeroHojas_ = 0;
    int ultimaHoja_ = 0;
};
