#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// Bringing the window of another running program to the front, by its title, through the window
// manager's own protocol as the wmctrl program speaks it (X11).
namespace Ventanas {

struct VentanaListada {
    QString id; // "0x03c00003"
    QString titulo;
};

// The windows of a "wmctrl -l" listing: id, desktop, host, then the title after one blank.
QList<VentanaListada> LeerListado(QStringView salida);

// The window to bring forward: the first whose title equals the text, else the first whose title
// begins with it, both without regard to case. Nothing for an empty text.
std::optional<QString> ElegirVentana(const QList<VentanaListada>& ventanas, const QString& titulo);

// Brings that program's window to the front. False when there is none, when there is no X display
// or wmctrl is not installed.
bool Activar(const QString& titulo);

} // namespace Ventanas
