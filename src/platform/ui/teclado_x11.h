#pragma once

class QObject;

// Under X11, lets the display's keys into the program one at a time (PuertaTeclado), owned by
// padre; nothing on another platform. Answers the object installed, or nullptr.
QObject* InstalarPuertaX11(QObject* padre);
