#pragma once

#include "maintenance/definiciones_brw.h"
#include "maintenance/modelo_brw.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class QWidget;

// The browse grid: a modal pick-list over the rows of one query. The user sorts by a click on a
// header, jumps to a row by typing a value of the sorted column, moves with the keys and the mouse
// wheel, exports the rows to a spreadsheet and chooses a row with Enter or a double click; the
// chosen row's fields go to ValorBrw as a list (empty when nothing was chosen). Windows that build a browse
// of their own fill it the same way as BrwLlamada: ponerNombre, ponerOrigen, ponerColumnas,
// dimensionar, then exec().
class BrwMnt : public QDialog {
public:
    explicit BrwMnt(QWidget* padre = nullptr);
    ~BrwMnt() override;

    // The browse name (the window's Tag): it decides what the chosen row answers.
    void ponerNombre(const QString& nombre);
    const QString& nombre() const { return nombre_; }
    // A legal epigraph browse answers register, type and epigraph.
    void ponerClaveCompleta(bool completa) { claveCompleta_ = completa; }

    void ponerOrigen(const BaseDatos& base, const QString& origen,
                     const QVariantList& parametros = {});
    void ponerColumnas(const QList<ColumnaBrw>& columnas);
    // Sizes the window for its columns and between 5 and 23 rows.
    void dimensionar();
    // Rows the grid was sized for.
    int filasMostradas() const { return filasMostradas_; }

    // Makes a row current (clamped to the rows there are).
    void situar(long fila);
    long filaActual() const;
    int columnaOrdenada() const { return columnaOrden_; }

    // Writes the answer for the current row into ValorBrw and closes the window.
    void RetornaValor();
    // "ANT" or "SIG": the previous or next row, staying at the ends.
    void MoverData(const QString& direccion);
    void AsignaNomCol(int columna);
    // Answers the workbook written, empty when none was.
    QString ExportarExcel();
    // Sorts by the column as a click on its header does.
    void ordenarPor(int columna);
    // The typed search with a value of the sorted column.
    void buscarTexto(const QString& valor);

    QTableView* DbGrid() const { return grid_; }
    QLineEdit* Text1() const { return texto_; }
    QLabel* DtBrw() const { return barra_; }
    QLabel* Lb(int) const { return etiqueta_; }
    QToolButton* ImExcel() const { return excel_; }
    ModeloBrw& modelo() { return modelo_; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void primeraActivacion();
    bool ascendente() const;
    void aplicarAnchos();

    QString nombre_;
    bool claveCompleta_ = false;
    bool primera_ = true;
    int columnaOrden_ = 0;
    int filasMostradas_ = 0;
    int ruedaPendiente_ = 0;
    ModeloBrw modelo_;
    QTableView* grid_;
    QLabel* barra_;
    QLineEdit* texto_;
    QLabel* etiqueta_;
    QToolButton* excel_;
};

// The fields of the row a browse answered in ValorBrw, each whole; none when nothing was chosen.
QStringList CamposValorBrw();
