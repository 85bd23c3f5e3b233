#pragma once

#include <QLabel>
#include <QString>

class QFont;

// A caption too wide for its room: shown shortened with an ellipsis at its end, and whole in its
// tooltip. A caption that fits shows whole, with no tooltip.

// Shows `texto` in the label as `letra` draws it within `ancho` pixels.
void MostrarRecortado(QLabel* etiqueta, const QString& texto, int ancho, const QFont& letra);

// A one-line label that never widens its window: its text is shortened to the label's own width
// each time that changes.
class EtiquetaRecortada : public QLabel {
public:
    explicit EtiquetaRecortada(QWidget* padre = nullptr);

    void ponerTexto(const QString& texto);
    const QString& textoEntero() const { return entero_; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    QString entero_;
};
