#pragma once

class QEvent;
class QObject;
class QWindow;

// Keys typed ahead go, in order, where they would have gone at a person's pace, while windows
// open and close: as the program's own input queue did, a key reaches the window that has the
// focus when the program reads it, not the one that had it when it was typed.
//
// While a modal window opens, the desktop keeps sending keys to the window under it until the
// window manager makes the new one active, and Qt drops keys for a window that a modal window
// blocks; while one closes, keys still reach the hidden window, or reach the window under it
// before the program has put its focus back. Installed once for the whole application, the
// handling holds every key (and text from an input method) that arrives while no window is
// settled, or that is aimed at another window than the settled one, and hands the held keys, one
// at a time and in order, to the focus of the settled window. Under X11 it also lets the
// display's keys in one at a time (PuertaTeclado), so that none is dropped before it gets here.
namespace TeclasAdelantadas {

// Installs the handling on the application (once; later calls do nothing).
void Instalar();
// Takes it away again, dropping what it holds (for tests).
void Quitar();

// Posts a key the program sends itself (a field moving on to the next one): it is part of the
// handling of the key before it, so it goes before any key typed ahead that is still held.
void EnviarPropia(QObject* destino, QEvent* evento);
// Sends at once a key the program sends itself while it deals with another (the focus moved on
// by Enter): it goes before any key typed ahead. Should no window take keys at that moment (a
// question asked on that key has just gone), it waits first in line, never behind the keys typed
// after the one it belongs to. The event stays the caller's.
void EnviarPropiaAhora(QObject* destino, QEvent* evento);

// The window that takes keys now: the focus window, once the platform has activated it, when it
// is shown and no modal window blocks it. Null while a window opens or closes.
QWindow* VentanaAsentada();

// The window held keys wait for while none is settled: the modal window coming up, else the one a
// held key was aimed at, else the last one active that is still up. Null when there is none.
QWindow* VentanaEsperada();

// The window that takes the keys once the modal window that is closing has gone: the window under
// it, unless a modal window of the program that is on the screen blocks that one. A window that
// asks a question before it is active leaves its question over the window it was opened from,
// which it blocks itself: the keys go to the window that asked.
QWindow* VentanaTrasCerrar(QWindow* cerrada);

// Keys held, waiting for a settled window.
int Retenidas();

// Whether the display's next key or click may go in: the program holds no key, and a window is
// settled or the display has not activated one for too long.
bool Abierta();

} // namespace TeclasAdelantadas
