#pragma once

#include <QList>

// How a record window places its folder tabs and its fields in the room it has: plain sums over
// the widths of the captions and fields, so that the window only applies them.

inline constexpr int kSeparacionPestanas = 2;
inline constexpr int kFilasPorColumnaFicha = 16;
// Rows of the fields, closer on a card with many of them.
inline constexpr int kAltoFilaFicha = 24;
inline constexpr int kAltoFilaFichaDensa = 22;
inline constexpr int kSeparacionRotulo = 8;
inline constexpr int kSeparacionColumnas = 18;

// The tabs of each row, by their indices in order: as few rows as the width allows, and as even
// as they can be. A tab wider than the width has a row of its own.
QList<QList<int>> FilasDePestanas(const QList<int>& anchos, int disponible);

struct ColumnaFicha {
    int rotulo = 0; // the width of its widest caption
    int campo = 0;  // of its widest field
};

struct DisposicionFicha {
    int filas = 0; // rows to a column; the fields fill each column before the next
    int altoFila = kAltoFilaFicha;
    QList<ColumnaFicha> columnas;

    int ancho() const;
    int alto() const { return filas * altoFila; }
};

// The columns of captions and fields, in their order: as few rows to a column as let the columns
// fit the width, never fewer than kFilasPorColumnaFicha; the closer rows when the usual ones
// would pass the height.
DisposicionFicha DisponerCampos(const QList<int>& anchosRotulo, const QList<int>& anchosCampo,
                                int anchoLibre, int altoLibre);
