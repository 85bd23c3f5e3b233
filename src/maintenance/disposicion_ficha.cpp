/*
 * Computes layout for cards: how a run of tabs wraps into rows, and how a card's labelled fields
 * are split into columns. FilasDePestanas balances the wrap by shrinking the row width while the
 * row count holds. DisponerCampos adds rows per column until the columns fit the width, then
 * chooses a denser row height if they are too tall.
 */
#include "maintenance/disposicion_ficha.h"

#include <algorithm>

namespace {

// Greedy wrap of widths into rows of indices, with a gap only between neighbours. An item wider
// than limite still gets a row of its own, and empty input gives one empty row.
QList<QList<int>> Repartir(const QList<int>& anchos, int limite) {
    QList<QList<int>> filas{QList<int>()};
    int ocupado = 0;
    for (int i = 0; i < anchos.size(); ++i) {
        const int mas = (filas.last().isEmpty() ? 0 : kSeparacionPestanas) + anchos[i];
        if (!filas.last().isEmpty() && ocupado + mas > limite) {
            filas.append(QList<int>());
            ocupado = 0;
            // Retries the same item on the new, empty row.
            --i;
            continue;
        }
        filas.last().append(i);
        ocupado += mas;
    }
    return filas;
}

// Fills columns of filas fields each, taking the widest label and widest field in each. For
// example, seven fields with filas 3 give columns of fields 0–2, 3–5 and 6.
QList<ColumnaFicha> Columnas(const QList<int>& anchosRotulo, const QList<int>& anchosCampo,
                             int filas) {
    QList<ColumnaFicha> columnas;
    for (int i = 0; i < anchosRotulo.size(); ++i) {
        if (i % filas == 0)
            columnas.append(ColumnaFicha());
        columnas.last().rotulo = std::max(columnas.last().rotulo, anchosRotulo[i]);
        columnas.last().campo = std::max(columnas.last().campo, anchosCampo[i]);
    }
    return columnas;
}

} // namespace

QList<QList<int>> FilasDePestanas(const QList<int>& anchos, int disponible) {
    const QList<QList<int>> pocas = Repartir(anchos, disponible);
    if (pocas.size() == 1)
        return pocas;
    // The narrowest rows that are still no more of them.
    int total = 0;
    for (int ancho : anchos)
        total += ancho + kSeparacionPestanas;
    // Starts from the even share of the total width per row and returns the first width that needs
    // no more rows.
    for (int limite = total / int(pocas.size()); limite < disponible; ++limite) {
        const QList<QList<int>> parejas = Repartir(anchos, limite);
        if (parejas.size() <= pocas.size())
            return parejas;
    }
    return pocas;
}

int DisposicionFicha::ancho() const {
    int total = 0;
    for (const ColumnaFicha& c : columnas)
        total += c.rotulo + kSeparacionRotulo + c.campo + kSeparacionColumnas;
    return columnas.isEmpty() ? 0 : total - kSeparacionColumnas;
}

DisposicionFicha DisponerCampos(const QList<int>& anchosRotulo, const QList<int>& anchosCampo,
                                int anchoLibre, int altoLibre) {
    DisposicionFicha d;
    d.filas = kFilasPorColumnaFicha;
    d.columnas = Columnas(anchosRotulo, anchosCampo, d.filas);
    // More rows per column means fewer columns; this stops once one column holds every field.
    while (d.filas < anchosRotulo.size() && d.ancho() > anchoLibre) {
        ++d.filas;
        d.columnas = Columnas(anchosRotulo, anchosCampo, d.filas);
    }
    // Only the row height shrinks here; the column split is kept.
    if (d.filas * kAltoFilaFicha > altoLibre)
        d.altoFila = kAltoFilaFichaDensa;
    return d;
}
