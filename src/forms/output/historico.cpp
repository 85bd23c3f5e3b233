/*
 * Maps a period to its quarter column of Historico and writes an amount there. When the taxpayer
 * has no row for the model, one is added first with four zero quarters.
 */
#include "forms/output/historico.h"

QString ColumnaHistorico(const QString& periodo) {
    int trimestre = 4;
    // A single character outside 1 to 3 ("4", "A", "0") keeps 4. Two digits map by (mes - 1) / 3 +
    // 1, so "05" gives 4 / 3 + 1 = 2.
    if (periodo.size() == 1) {
        const int t = periodo.toInt();
        if (t >= 1 && t <= 3) trimestre = t;
    } else if (periodo.size() == 2) {
        bool ok = false;
        const int mes = periodo.toInt(&ok);
        if (ok && mes >= 1 && mes <= 12) trimestre = (mes - 1) / 3 + 1;
    }
    return QStringLiteral("Trimestre") + QString::number(trimestre);
}

void GrabarHistorico(BaseDatos& general, const QString& codigo, const QString& modelo,
                     const QString& periodo, Importe importe) {
    const QString columna = ColumnaHistorico(periodo);
    // A zero result is stored as 99999 so that it stays apart from the 0 of an unfiled quarter.
    const Importe grabado = importe.esCero() ? Importe::desdeEntero(99999) : importe;
    const QVariantList clave{codigo, modelo};
    if (general.contarFilas(QStringLiteral("SELECT Codigo FROM Historico WHERE Codigo = ? AND Modelo = ?"),
                            clave) == 0)
        general.execute(QStringLiteral("INSERT INTO Historico (Codigo, Modelo, Trimestre1, Trimestre2, "
                                       "Trimestre3, Trimestre4) VALUES (?, ?, 0, 0, 0, 0)"),
                        clave);
    // The column comes from the fixed list above, never from the caller's text.
    general.execute(QStringLiteral("UPDATE Historico SET ") + columna +
                        QStringLiteral(" = ? WHERE Codigo = ? AND Modelo = ?"),
                    {QVariant::fromValue(grabado), codigo, modelo});
}
