#include "forms/engine/hoja_impreso.h"

#include "forms/engine/impreso_cargado.h"
#include "impreso_prueba.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace pruebas_hoja_impreso {

// The columns of an image that hold ink (anything not white) in a band of rows.
std::pair<int, int> ColumnasConTinta(const QImage& imagen, int arriba, int abajo) {
    int primera = -1;
    int ultima = -1;
    for (int x = 0; x < imagen.width(); ++x)
        for (int y = arriba; y < abajo; ++y)
            if (imagen.pixelColor(x, y) != QColor(Qt::white)) {
                if (primera < 0) primera = x;
                ultima = x;
                break;
            }
    return {primera, ultima};
}

TEST(HojaImpreso, ColorPorTipoYSigno) {
    const struct {
        char tipo;
        double valor;
        QColor color;
    } casos[] = {{'N', -1, QColor(255, 0, 0)}, {'P', -0.01, QColor(255, 0, 0)},
                 {'N', 5, QColor(0, 0, 255)},  {'D', -1, QColor(0, 0, 255)},
                 {'n', -3, QColor(0, 0, 255)}, {'A', 0, QColor(0, 0, 255)}};
    for (const auto& c : casos) {
        CampoImpreso campo;
        campo.TipoCampo = QChar::fromLatin1(c.tipo);
        campo.ValorNume = c.valor;
        EXPECT_EQ(ColorCampo(campo), c.color) << c.tipo << c.valor;
    }
}

// On the page picture an amount ends at its box's right edge and a text starts at its left
// edge, in the box's colour, at 15 twips to the pixel; a box without width is not drawn and
// erasing leaves only the new value.
TEST(HojaImpreso, ValoresDibujadosEnSuRectangulo) {
    ImpresoCargado impreso;
    MontarImpreso(impreso, {{1, 1, 'N', {}, -1234.5},
                            {1, 2, 'A', {}, 0, QStringLiteral("TEXTO")},
                            {1, 3, 'N', {}, 99}});
    auto poner = [&](int numero, int x, int y, int ancho) {
        CampoImpreso& c = impreso.campo(1, numero);
        c.PCurrX = static_cast<int16_t>(x);
        c.PCurrY = static_cast<int16_t>(y);
        c.PAncho = static_cast<int16_t>(ancho);
        c.PAlto = 255;
    };
    poner(1, 1500, 300, 1800);
    poner(2, 1500, 900, 1800);
    poner(3, 1500, 1500, 0);
    HojaImpreso hoja;
    hoja.fijarPuntos(8);
    hoja.vaciar(QSize(400, 200));
    hoja.mostrarCampos(impreso, 1);
    const QImage& lienzo = hoja.lienzo();

    const auto [izqImporte, derImporte] = ColumnasConTinta(lienzo, 20, 37);
    EXPECT_LE(derImporte, (1500 + 1800) / 15);
    EXPECT_GE(derImporte, (1500 + 1800) / 15 - 3);
    EXPECT_GE(izqImporte, 100);
    const auto [izqTexto, derTexto] = ColumnasConTinta(lienzo, 60, 77);
    EXPECT_GE(izqTexto, 100);
    EXPECT_LE(izqTexto, 103);
    EXPECT_LT(derTexto, 220);
    EXPECT_EQ(ColumnasConTinta(lienzo, 95, 120).first, -1);

    // The negative amount is red.
    bool rojo = false;
    for (int x = izqImporte; x <= derImporte; ++x)
        for (int y = 20; y < 37; ++y) {
            const QColor c = lienzo.pixelColor(x, y);
            rojo = rojo || (c.red() > 150 && c.blue() < 100);
        }
    EXPECT_TRUE(rojo);

    // Drawn again with a shorter value, nothing of the longer one remains.
    impreso.campo(1, 1).ValorNume = 7;
    hoja.dibujarCampo(impreso.campo(1, 1));
    EXPECT_GT(ColumnasConTinta(hoja.lienzo(), 20, 37).first, izqImporte + 10);
}


// On paper, where the painter works in twips, every value is blue, negative amounts too; in the
// 80-column text mode a box goes to its line (PCurrY / 255 rounded, times 240 twips) and its
// amount ends at the column width times PCurrX / 150.
TEST(HojaImpreso, ImpresionGraficaYEnModoTexto) {
    ImpresoCargado impreso;
    MontarImpreso(impreso, {{1, 1, 'N', {}, -1234.5}});
    CampoImpreso& c = impreso.campo(1, 1);
    c.PCurrX = 1500;
    c.PCurrY = 382;
    c.PAncho = 1800;
    c.PAlto = 255;
    auto imprimir = [&](int anchoColumna) {
        QImage papel(400, 100, QImage::Format_RGB32);
        papel.fill(Qt::white);
        QPainter p(&papel);
        p.scale(1.0 / 15, 1.0 / 15);
        QFont fuente;
        fuente.setPixelSize(150);
        p.setFont(fuente);
        MostrarCampo(p, impreso, 1, 0, 0, anchoColumna, DestinoDibujo::Impresora);
        return papel;
    };
    const QImage grafico = imprimir(0);
    const auto [izq, der] = ColumnasConTinta(grafico, 0, 100);
    EXPECT_LE(der, 220);
    EXPECT_GE(der, 215);
    bool azul = false;
    bool rojo = false;
    for (int x = izq; x <= der; ++x)
        for (int y = 0; y < 100; ++y) {
            const QColor col = grafico.pixelColor(x, y);
            azul = azul || (col.blue() > 150 && col.red() < 100);
            rojo = rojo || (col.red() > 150 && col.blue() < 100);
        }
    EXPECT_TRUE(azul);
    EXPECT_FALSE(rojo);

    // Column width 96 twips: the amount ends at 96 × 22 twips, on line 1 (240 twips).
    const QImage texto = imprimir(96);
    const auto [izqT, derT] = ColumnasConTinta(texto, 0, 100);
    EXPECT_LE(derT, 96 * 22 / 15);
    EXPECT_GE(derT, 96 * 22 / 15 - 4);
    int primeraFila = -1;
    for (int y = 0; y < 100 && primeraFila < 0; ++y)
        for (int x = izqT; x <= derT; ++x)
            if (texto.pixelColor(x, y) != QColor(Qt::white)) {
                primeraFila = y;
                break;
            }
    EXPECT_GE(primeraFila, 240 / 15);
    EXPECT_LT(primeraFila, 240 / 15 + 6);
}

} // namespace pruebas_hoja_impreso
