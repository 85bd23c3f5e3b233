#pragma once

#include <QString>
#include <QtGlobal>

class VentanaRegistro;

// The frame every record window shares: the help line, the folder tabs, the taxpayer's title
// box, the button strip and the firm's name in the bottom left corner.

// Colours as the windows write them (0x00BBGGRR).
namespace ColorMnt {
inline constexpr quint32 Naranja = 3255024;      // firm's name, title box, frames
inline constexpr quint32 NaranjaClaro = 10212607; // title box fill, selected tab
inline constexpr quint32 Crema = 14020348;       // tab fill
inline constexpr quint32 AzulPizarra = 10119267; // list text, tab caption
inline constexpr quint32 GrisOscuro = 4210752;   // help text
} // namespace ColorMnt

// The caption of a folder tab (0 to 12); empty for any other.
QString TituloCarpeta(int indice);

// The common look, on loading, before the fields are defined.
void IniFormularioMnt(VentanaRegistro& ventana);
// The button pictures from the main window's store, with their click labels over them.
void CargarBotonera(VentanaRegistro& ventana);
// Switches the tabs and buttons on or off; the new-record button stays on, leave is untouched.
void HabilitarBotones(VentanaRegistro& ventana, bool activar);
// Switches the fields on or off; off also hides the value list and clears the family flags.
void HabilitarCampos(VentanaRegistro& ventana, bool activar);
// Paints a folder tab: caption colour, fill and border.
void PintarPestana(VentanaRegistro& ventana, int indice, quint32 texto, quint32 relleno,
                   quint32 borde);
