#include "maintenance/disposicion_ficha.h"

#include <gtest/gtest.h>

// The tabs keep to one row while they fit; past that, to as few rows as it takes, as even as
// they can be, in their order; a tab wider than the room has a row of its own.
TEST(FilasDePestanas, PocasFilasYParejas) {
    struct Caso {
        const char* nombre;
        QList<int> anchos;
        int disponible;
        QList<QList<int>> filas;
    };
    const Caso casos[] = {
        {"caben justas", {100, 100, 100}, 304, {{0, 1, 2}}},
        {"un píxel de menos", {100, 100, 100}, 303, {{0, 1}, {2}}},
        {"parejas", {100, 100, 100, 100, 100, 100}, 500, {{0, 1, 2}, {3, 4, 5}}},
        {"la ancha sola", {50, 400, 50}, 300, {{0}, {1}, {2}}},
        {"cuatro filas", {90, 90, 90, 90, 90, 90, 90}, 200, {{0, 1}, {2, 3}, {4, 5}, {6}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(FilasDePestanas(c.anchos, c.disponible), c.filas);
    }
}

// The columns take as few rows as let them fit the width, never fewer than 16, and the rows come
// closer when the usual ones would pass the height.
TEST(DisponerCampos, ColumnasQueCabenEnLaVentana) {
    struct Caso {
        const char* nombre;
        int campos;
        int anchoLibre, altoLibre;
        int filas, columnas, altoFila;
    };
    // Every caption 100 and every field 100 wide: a column takes 208, and 18 between columns.
    const Caso casos[] = {
        {"pocos campos", 10, 1000, 600, 16, 1, kAltoFilaFicha},
        {"cuatro columnas de 16", 64, 4 * 208 + 3 * 18, 600, 16, 4, kAltoFilaFicha},
        {"más filas para no pasar del ancho", 64, 4 * 208 + 3 * 18 - 1, 600, 22, 3,
         kAltoFilaFicha},
        {"filas más juntas", 64, 4 * 208 + 3 * 18 - 1, 22 * kAltoFilaFicha - 1, 22, 3,
         kAltoFilaFichaDensa},
        {"una columna estrecha", 40, 100, 2000, 40, 1, kAltoFilaFicha},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QList<int> anchos(c.campos, 100);
        const DisposicionFicha d = DisponerCampos(anchos, anchos, c.anchoLibre, c.altoLibre);
        EXPECT_EQ(d.filas, c.filas);
        EXPECT_EQ(d.columnas.size(), c.columnas);
        EXPECT_EQ(d.altoFila, c.altoFila);
        EXPECT_EQ(d.ancho(), c.columnas * 208 + (c.columnas - 1) * 18);
    }
}

// A column is as wide as its widest caption and field, each taken apart.
TEST(DisponerCampos, CadaColumnaSegunSusCampos) {
    QList<int> rotulos(32, 60), campos(32, 40);
    rotulos[3] = 150;  // first column
    campos[20] = 260;  // second column
    const DisposicionFicha d = DisponerCampos(rotulos, campos, 2000, 2000);
    ASSERT_EQ(d.columnas.size(), 2);
    EXPECT_EQ(d.columnas[0].rotulo, 150);
    EXPECT_EQ(d.columnas[0].campo, 40);
    EXPECT_EQ(d.columnas[1].rotulo, 60);
    EXPECT_EQ(d.columnas[1].campo, 260);
}
