#pragma once

#include "forms/engine/recalculo.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

class ImpresoCargado;
class QPainter;
struct CampoImpreso;

// Drawing the boxes of a form over its page picture or on paper.

// Where a box is drawn: on the page picture, in pixels at 15 twips to the pixel; or on paper,
// the painter's units being twips.
enum class DestinoDibujo { Imagen, Impresora };

// Negative amounts ("N", "P") red, every other value blue.
QColor ColorCampo(const CampoImpreso& campo);

// Draws the box's display text: amounts right-aligned on the box's right edge, texts and dates
// from its left edge, at its top. anchoColumna above 0 prints on paper in text mode: line
// PCurrY / 255 (rounded) × 240, column width × (x / 150). Boxes without width are never drawn.
void DibujarCampo(QPainter& p, const CampoImpreso& campo, int desplazamientoX, int desplazamientoY,
                  int anchoColumna, DestinoDibujo destino);

// Every box of a page; on the picture each box's area is first erased and the value takes its
// colour, on paper everything is blue. The area is erased to the page as it was loaded (fondo),
// so that the box keeps its outline and shade; white without one.
void MostrarCampo(QPainter& p, const ImpresoCargado& impreso, int hoja, int desplazamientoX,
                  int desplazamientoY, int anchoColumna, DestinoDibujo destino,
                  const QImage* fondo = nullptr);

// The page picture of the form window: the page's image with the box values drawn over it,
// kept as drawn (the boxes stay drawn until they are drawn again). The edit boxes are its
// children.
class HojaImpreso : public QWidget {
    Q_OBJECT
public:
    explicit HojaImpreso(QWidget* padre = nullptr);

    // Loads a page picture; false when the file could not be read.
    bool cargarImagen(const QString& ruta);
    // A blank page of that size, in pixels.
    void vaciar(QSize tamano);
    void fijarPuntos(double puntos);
    const QFont& fuenteCampos() const { return fuente_; }

    void mostrarCampos(const ImpresoCargado& impreso, int hoja, int desplazamientoX = 0,
                       int desplazamientoY = 0);
    // Erases the box's area and draws its value.
    void dibujarCampo(const CampoImpreso& campo, int desplazamientoX = 0, int desplazamientoY = 0);
    // Stores the value into the box by its type and draws it again.
    void refrescarCampo(CampoImpreso& campo, const QString& valor, int desplazamientoX = 0,
                        int desplazamientoY = 0);

    // What the picture holds now.
    const QImage& lienzo() const { return lienzo_; }
    QSize sizeHint() const override { return lienzo_.size(); }

    // The recalculation draws what it recomputes through this.
    DibujoRecalculo& dibujo() { return dibujo_; }

Q_SIGNALS:
    // A mouse button released over the picture, at that point in twips.
    void soltado(QPointF twips, Qt::MouseButton boton, Qt::KeyboardModifiers estado);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    class Dibujo : public DibujoRecalculo {
    public:
        explicit Dibujo(HojaImpreso& hoja) : hoja_(hoja) {}
        void dibujarCampo(const CampoImpreso& campo) override { hoja_.dibujarCampo(campo); }
        // Each box drawn already asked for its own area to be painted again.
        void terminar() override {}

    private:
        HojaImpreso& hoja_;
    };

    QImage lienzo_;
    // The page as loaded, without values: what a box's area is erased to.
    QImage fondo_;
    QFont fuente_;
    Dibujo dibujo_;
};
