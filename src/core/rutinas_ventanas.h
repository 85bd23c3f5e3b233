#pragma once

#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"

#include <QString>

class QWidget;
class EnProceso;

// Window and user-interface helpers of the general routines.

// Loads the progress window (or takes the one loaded), writes the message in it ("En proceso ..."
// when none is given), clears its caption, shows it without blocking and lets it paint. The
// caller closes it with EnProceso::Descargar() when its work is done. Never fails; nullptr when
// the window could not be made.
EnProceso* MostrarEnProceso(const QString& mensaje = QString());

// Returns when the seconds have passed (a monotonic clock), handling window events meanwhile.
void Esperar(double segundos);

// The notice for an option whose official model is not yet approved for the year.
void OpcionNoDisponible();
// The notice for an option whose window this version of the program does not include.
void OpcionNoIncluida();

// The position (from 0) of the first installed printer whose driver is that name, without regard
// to case; -1 when none is.
int IndiceImpresora(const QString& controlador);

// Fade and transparency effects of windows: switched off. Windows simply appear and disappear.
inline void AparecerVentana(QWidget*) {}
inline void DesvanecerVentana(QWidget*) {}
inline void VentanaTransparente(QWidget*, int /*nivel*/) {}
