// Draws the button pictures of the record windows into PNG files (the folder given, normally
// data/iconos): navigation mov0..mov4, operations op0..op6, the switched-off button and the help
// marker. They are kept in the source tree; run it again after changing a drawing.

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>
#include <functional>

namespace {

constexpr int kLado = 38; // 570 twips

const QColor kPizarra(99, 104, 154);
const QColor kPizarraClara(140, 146, 200);
const QColor kNaranja(240, 170, 49);
const QColor kNaranjaClaro(255, 212, 155);

using Dibujo = std::function<void(QPainter&)>;

// A rounded button face; the glyph is drawn over it in white, on a 38-pixel square.
QImage Boton(const QColor& arriba, const QColor& abajo, const Dibujo& glifo) {
    QImage imagen(kLado, kLado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient degradado(0, 0, 0, kLado);
    degradado.setColorAt(0, arriba);
    degradado.setColorAt(1, abajo);
    p.setPen(QPen(abajo.darker(130), 1));
    p.setBrush(degradado);
    p.drawRoundedRect(QRectF(1.5, 1.5, kLado - 3, kLado - 3), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    if (glifo)
        glifo(p);
    return imagen;
}

QImage Navegacion(const Dibujo& glifo) {
    return Boton(kPizarraClara, kPizarra, glifo);
}

QImage Operacion(const Dibujo& glifo) {
    return Boton(kNaranjaClaro, kNaranja, glifo);
}

void Triangulo(QPainter& p, double punta, double base) {
    QPainterPath camino;
    camino.moveTo(punta, 19);
    camino.lineTo(base, 11);
    camino.lineTo(base, 27);
    camino.closeSubpath();
    p.drawPath(camino);
}

void Barra(QPainter& p, double x) {
    p.drawRect(QRectF(x, 11, 3, 16));
}

void Lupa(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3));
    p.drawEllipse(QPointF(16, 16), 6.5, 6.5);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(21, 21), QPointF(28, 28));
}

void Salir(QPainter& p) {
    // A door with an arrow leaving it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2.5));
    p.drawRect(QRectF(9, 9, 12, 20));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 19), QPointF(28, 19));
    p.drawLine(QPointF(24, 15), QPointF(28, 19));
    p.drawLine(QPointF(24, 23), QPointF(28, 19));
}

void Eliminar(QPainter& p) {
    // A waste bin.
    p.drawRect(QRectF(11, 10, 16, 3));
    p.drawRect(QRectF(16, 8, 6, 2));
    QPainterPath cubo;
    cubo.moveTo(12.5, 14);
    cubo.lineTo(25.5, 14);
    cubo.lineTo(24, 29);
    cubo.lineTo(14, 29);
    cubo.closeSubpath();
    p.drawPath(cubo);
    p.setPen(QPen(QColor(200, 120, 20), 1.5));
    for (double x : {16.5, 19.0, 21.5})
        p.drawLine(QPointF(x, 17), QPointF(x, 26));
}

void Grabar(QPainter& p) {
    // A diskette.
    p.drawRoundedRect(QRectF(9, 9, 20, 20), 2, 2);
    p.setBrush(kNaranja);
    p.drawRect(QRectF(13, 10, 11, 7));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(20, 11, 2.5, 5));
    p.setBrush(kNaranja);
    p.drawRect(QRectF(12, 20, 14, 8));
}

void Nuevo(QPainter& p) {
    // A sheet with a folded corner and a plus.
    QPainterPath hoja;
    hoja.moveTo(11, 8);
    hoja.lineTo(22, 8);
    hoja.lineTo(27, 13);
    hoja.lineTo(27, 30);
    hoja.lineTo(11, 30);
    hoja.closeSubpath();
    p.drawPath(hoja);
    p.setBrush(kNaranja);
    p.drawRect(QRectF(18, 15, 2.5, 11));
    p.drawRect(QRectF(13.75, 19.25, 11, 2.5));
}

void Ficha(QPainter& p) {
    // A printer with a sheet.
    p.drawRect(QRectF(13, 8, 12, 8));
    p.drawRoundedRect(QRectF(8, 15, 22, 10), 2, 2);
    p.setBrush(kNaranja);
    p.drawRect(QRectF(12, 21, 14, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(13, 23, 12, 7));
}

void Notas(QPainter& p) {
    // A note pad and a pencil.
    p.drawRect(QRectF(10, 9, 15, 20));
    p.setPen(QPen(kNaranja, 1.5));
    for (double y : {14.0, 18.0, 22.0})
        p.drawLine(QPointF(12.5, y), QPointF(22.5, y));
    p.setPen(Qt::NoPen);
    p.save();
    p.translate(26, 20);
    p.rotate(35);
    p.setBrush(Qt::white);
    p.setPen(QPen(kNaranja.darker(140), 1));
    p.drawRect(QRectF(-2, -9, 4, 14));
    QPainterPath punta;
    punta.moveTo(-2, 5);
    punta.lineTo(2, 5);
    punta.lineTo(0, 9);
    punta.closeSubpath();
    p.drawPath(punta);
    p.restore();
}

void Regularizar(QPainter& p) {
    // Scales.
    p.drawRect(QRectF(18, 9, 2, 18));
    p.drawRect(QRectF(10, 11, 18, 2));
    p.drawRect(QRectF(13, 27, 12, 2.5));
    p.drawChord(QRectF(7, 12, 10, 10), 180 * 16, 180 * 16);
    p.drawChord(QRectF(21, 12, 10, 10), 180 * 16, 180 * 16);
}

QImage Informacion() {
    constexpr int lado = 16;
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kNaranja.darker(120), 1));
    p.setBrush(kNaranja);
    p.drawEllipse(QRectF(0.5, 0.5, lado - 1, lado - 1));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 4.5), 1.5, 1.5);
    p.drawRoundedRect(QRectF(6.8, 7, 2.4, 6.5), 1, 1);
    return imagen;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication aplicacion(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: dibujar_iconos <carpeta>\n");
        return 2;
    }
    const QString carpeta = QString::fromLocal8Bit(argv[1]) + u'/';
    const struct {
        const char* nombre;
        QImage imagen;
    } iconos[] = {
        {"mov0", Navegacion([](QPainter& p) { Barra(p, 10); Triangulo(p, 13, 27); })},
        {"mov1", Navegacion([](QPainter& p) { Triangulo(p, 11, 25); })},
        {"mov2", Navegacion(Lupa)},
        {"mov3", Navegacion([](QPainter& p) { Triangulo(p, 27, 13); })},
        {"mov4", Navegacion([](QPainter& p) { Triangulo(p, 25, 11); Barra(p, 25); })},
        {"op0", Operacion(Salir)},
        {"op1", Operacion(Eliminar)},
        {"op2", Operacion(Grabar)},
        {"op3", Operacion(Nuevo)},
        {"op4", Operacion(Ficha)},
        {"op5", Operacion(Notas)},
        {"op6", Operacion(Regularizar)},
        {"desactivo", Boton(QColor(225, 225, 225), QColor(185, 185, 185), {})},
        {"info", Informacion()},
    };
    for (const auto& i : iconos) {
        const QString ruta = carpeta + QString::fromLatin1(i.nombre) + u".png";
        if (!i.imagen.save(ruta, "PNG")) {
            std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(ruta));
            return 1;
        }
    }
    return 0;
}
