#include "forms/engine/cuestionario.h"

#include "core/propiedades_control.h"
#include "platform/ui/twips.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cmath>

namespace {

constexpr double kMmPorTwip = 25.4 / 1440.0;
constexpr int kAnchoPapel = 11900;
constexpr int kIzquierdaArea = 1800;
constexpr int kArribaArea = 650;
constexpr int kAbajoArea = 7000;
constexpr int kLargoEntrada = 34;
constexpr int kLargoColumna = 35;
// Room left around a screen's fields inside the printed area.
constexpr int kMargenArea = 60;

double Mm(double twips) {
    return twips * kMmPorTwip;
}

// The height of a line of text of that size, in twips.
double AltoLinea(double puntos) {
    return puntos * 20 * 1.2;
}

Informes::Elemento& Texto(Informes::Banda& banda, const QString& texto, double x, double y,
                          double ancho, const QString& familia, double puntos) {
    return banda.texto(texto, Mm(x), Mm(ancho))
        .en(Mm(y), Mm(AltoLinea(puntos)))
        .familia(familia)
        .puntos(puntos);
}

// A caption's mnemonic marks are not printed; "&&" stands for one "&".
QString SinMnemonico(const QString& texto) {
    QString limpio;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == u'&') {
            if (i + 1 < texto.size() && texto[i + 1] == u'&') limpio += u'&';
            ++i;
            if (i < texto.size() && texto[i] != u'&') limpio += texto[i];
            continue;
        }
        limpio += texto[i];
    }
    return limpio;
}

} // namespace

bool DentroDelAreaImpresa(const QRect& posicion) {
    return posicion.top() > kArribaArea && posicion.top() < kAbajoArea &&
           posicion.left() > kIzquierdaArea;
}

QStringList EntradasLista(const QString& lista) {
    QStringList entradas;
    const QStringList piezas = lista.split(u'|');
    for (qsizetype i = 0; i < piezas.size(); i += 2) {
        const QString texto =
            piezas[i].trimmed().isEmpty() ? QStringLiteral("(en blanco)") : piezas[i];
        entradas.append(texto.left(kLargoEntrada));
    }
    return entradas;
}

std::optional<int> ListasCuestionario::numero(const QString& lista, bool* nueva) {
    if (nueva) *nueva = false;
    const qsizetype encontrada = listas_.indexOf(lista);
    if (encontrada >= 0) return static_cast<int>(encontrada);
    if (listas_.size() >= kListas) return std::nullopt;
    listas_.append(lista);
    entradas_.append(EntradasLista(lista).mid(0, kEntradas));
    if (nueva) *nueva = true;
    return static_cast<int>(listas_.size() - 1);
}

QStringList ListasCuestionario::entradas(int numero) const {
    return numero >= 0 && numero < entradas_.size() ? entradas_[numero] : QStringList();
}

int ListasCuestionario::anchoColumna(int numero) const {
    qsizetype largo = 0;
    for (const QString& entrada : entradas(numero))
        largo = std::max(largo, entrada.size());
    return static_cast<int>(std::min<qsizetype>(largo, kLargoColumna)) * 80 + 100;
}

Informes::Informe InformeCuestionario(const PantallaCuestionario& pantalla, int copias,
                                      bool contribuyente, const QString& tituloAplicacion,
                                      const QString& lineaFija) {
    const QString arial = QStringLiteral("Arial");
    Informes::Informe informe(QStringLiteral("Toma Previa de Datos - ") + pantalla.titulo);
    informe.margenes(0, 0, 0, 0).fuente(arial, 9);
    // One page: everything is placed from the paper's corner.
    Informes::Banda& hoja = informe.cabeceraInforme().alto(Mm(16600));

    Texto(hoja, pantalla.titulo, 500, 50, 7900, arial, 14);
    Texto(hoja, tituloAplicacion, 8500, 80, kAnchoPapel - 8500, arial, 9);
    Texto(hoja, lineaFija, 8500, 330, kAnchoPapel - 8500, arial, 7).cursiva();
    hoja.linea(Mm(200), Mm(11100)).en(Mm(500));

    double desplazamiento = contribuyente ? 0 : -180;
    const double paso = contribuyente ? 7200 : 6700;
    ListasCuestionario listas;
    for (int copia = 0; copia < copias; ++copia) {
        for (const ControlCuestionario& c : pantalla.controles) {
            if (!c.posicion || !DentroDelAreaImpresa(*c.posicion)) continue;
            const QRect& p = *c.posicion;
            const double x = p.left() - kIzquierdaArea;
            const double y = p.top() + desplazamiento;
            if (c.clase == ControlCuestionario::Clase::Etiqueta && !c.texto.isEmpty()) {
                const double puntos = c.puntos > 0 ? c.puntos : 8;
                Texto(hoja, c.texto, x, y, std::max<double>(p.width(), kAnchoPapel - x),
                      c.familia.isEmpty() ? arial : c.familia, puntos)
                    .negrita(c.negrita)
                    .cursiva(c.cursiva);
            } else if (c.clase == ControlCuestionario::Clase::Caja) {
                hoja.marco(Mm(x), Mm(p.width())).en(Mm(y), Mm(p.height()));
                // "****", the rows in two digits, then the list.
                const QString parte = c.tag.mid(5);
                const QString lista = c.tag.mid(11);
                if (parte == u"@" || lista.isEmpty()) continue;
                // A ninth list on one page has no place in the legend: its box stays unnumbered.
                const std::optional<int> numero = listas.numero(lista);
                if (!numero) continue;
                Texto(hoja, QString::number(*numero) + QStringLiteral(")"), x + 20,
                      y + p.height() - 110, std::max(p.width() - 20, 200), arial, 5);
            }
        }
        desplazamiento += paso;
        hoja.linea(Mm(200), Mm(11100)).en(Mm(desplazamiento + 500));
    }

    const QString courier = QStringLiteral("Courier New");
    constexpr double kPuntosLeyenda = 6;
    const double linea = AltoLinea(kPuntosLeyenda);
    double x = 200;
    const double arriba = desplazamiento + 600;
    for (int k = 0; k < ListasCuestionario::kListas; ++k) {
        const QStringList entradas = listas.entradas(k);
        const int ancho = listas.anchoColumna(k);
        if (!entradas.isEmpty()) {
            Texto(hoja, QStringLiteral("(") + QString::number(k) + QStringLiteral(")"), x, arriba,
                  ancho, courier, kPuntosLeyenda);
            const int impresas =
                std::min<int>(entradas.size(), ListasCuestionario::kEntradasImpresas);
            for (int i = 0; i < impresas; ++i)
                // Room to the paper's edge: the column's width only sets where the next begins.
                Texto(hoja, entradas[i], x, arriba + (i + 1) * linea,
                      std::max<double>(ancho, kAnchoPapel - x), courier, kPuntosLeyenda);
        }
        x += ancho;
    }
    return informe;
}

PantallaCuestionario PantallaDeVentana(QWidget* ventana, const QString& titulo) {
    PantallaCuestionario pantalla;
    pantalla.titulo = titulo;
    const QList<QWidget*> hijos = ventana->findChildren<QWidget*>();
    const auto enVentana = [ventana](QWidget* w) {
        return QRect(w->mapTo(ventana, QPoint(0, 0)), w->size());
    };
    // The data: the entry fields and the captions that name them.
    QRect datos;
    for (QWidget* w : hijos) {
        if (!w->isVisibleTo(ventana)) continue;
        if (auto* campo = qobject_cast<QLineEdit*>(w); campo && IndiceControl(campo) >= 0)
            datos = datos.united(enVentana(w));
        else if (auto* rotulo = qobject_cast<QLabel*>(w);
                 rotulo && qobject_cast<QLineEdit*>(rotulo->buddy()))
            datos = datos.united(enVentana(w));
    }
    if (datos.isEmpty()) datos = QRect(QPoint(0, 0), ventana->size());
    const double anchoArea = 11100 - 2 * kMargenArea;
    const double altoArea = kAbajoArea - kArribaArea - 2 * kMargenArea;
    const double escala = std::min({1.0, anchoArea / (datos.width() * double(TwipsPorPixel)),
                                    altoArea / (datos.height() * double(TwipsPorPixel))});
    const auto twips = [&](int pixeles) {
        return static_cast<int>(std::lround(pixeles * TwipsPorPixel * escala));
    };

    for (QWidget* w : hijos) {
        if (!w->isVisibleTo(ventana)) continue;
        ControlCuestionario c;
        const QRect r = enVentana(w);
        c.posicion = QRect(kIzquierdaArea + kMargenArea + twips(r.left() - datos.left()),
                           kArribaArea + kMargenArea + twips(r.top() - datos.top()),
                           twips(r.width()), twips(r.height()));
        if (auto* rotulo = qobject_cast<QLabel*>(w)) {
            c.clase = ControlCuestionario::Clase::Etiqueta;
            c.texto = rotulo->textFormat() == Qt::RichText || !rotulo->buddy()
                          ? rotulo->text()
                          : SinMnemonico(rotulo->text());
            const QFont fuente = rotulo->font();
            c.familia = fuente.family();
            c.puntos = std::max(4.0, QFontInfo(fuente).pointSizeF() * escala);
            c.negrita = fuente.bold();
            c.cursiva = fuente.italic();
            c.subrayado = fuente.underline();
        } else if (qobject_cast<QLineEdit*>(w)) {
            c.clase = ControlCuestionario::Clase::Caja;
            c.tag = Tag(w);
        }
        pantalla.controles.append(c);
    }
    return pantalla;
}
