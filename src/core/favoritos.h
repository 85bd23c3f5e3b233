#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QMenu;

// The main-window options the user ran last, newest first, kept across sessions in the shared
// INI file. Each entry is the option's index in three digits followed by its caption:
// "026Modelo 303".
class ListaFavoritos {
public:
    static constexpr int kMaximo = 10;

    const QStringList& entradas() const { return entradas_; }
    int count() const { return static_cast<int>(entradas_.size()); }
    void limpiar() { entradas_.clear(); }

    // Puts the option first. An option that only opens a further menu ("Más impresos ...") is not
    // kept; one already in the list moves up instead of repeating; a full list drops its oldest.
    void anadir(int indice, const QString& titulo);

    // Keys "0" to "9" of the section, in key order; empty keys are skipped, and so is a repeated
    // entry (a key the list never rewrote can hold one).
    void cargar(const QString& fichero);
    // Entry i into key i. Keys past the entries keep what they hold.
    void guardar(const QString& fichero) const;

private:
    QStringList entradas_;
};

// The section of the shared INI file that holds the list.
inline const QString kSeccionFavoritos = QStringLiteral("Favoritos_RUK");

// The program's list (the main window's hidden LsFav).
ListaFavoritos& LsFav();

// The caption of the main window's option label: as the window shows it when the window exists,
// else as the option table names it; nothing for an index without a label.
std::optional<QString> TituloOpcion(int indice);

// The list from the shared INI file, at start-up; a missing file gives an empty list.
void CargarFavoritos();
// The list into the shared INI file, at shutdown.
void GuardarFavoritos();
// The option label of that index first in the list; an index without a label, or an option this
// version does not include (Opciones::Incluida), changes nothing.
void AnadirFavorito(int indice);

// Fills the items of the favourites menu from the list: one item an entry, its caption the
// entry's caption and its Tag the option's three digits; an empty list shows one disabled
// "(Vacio)". Answers the main window's favourites menu, nullptr when the window does not exist.
QMenu* MenuFavoritos();

// Gives the main window its favourites: loaded at start-up, saved at shutdown, added to by the
// options that run.
void InstalarFavoritos();
