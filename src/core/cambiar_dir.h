#pragma once

#include "platform/ui/dialogo_directorios.h"

// The change of the program and data directories. On "&Aceptar" both are checked and recorded,
// the databases are closed and ValorBrw holds the new data directory; "&Salir" changes nothing
// and leaves ValorBrw empty.
class CambiarDir : public DialogoDirectorios {
    Q_OBJECT
public:
    explicit CambiarDir(QWidget* parent = nullptr);

    // The chooser button beside each field, and the one that shows its contents.
    QToolButton* ImCambiar(int indice) const { return botonElegir(indice); }
    QToolButton* ImVer(int indice) const { return botonVer(indice); }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void aceptar() override;

private:
    bool activada_ = false;
};
