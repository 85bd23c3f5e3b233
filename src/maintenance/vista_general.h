#pragma once

#include <QDialog>
#include <QList>
#include <array>

class QLabel;
class QStandardItemModel;
class QTableView;
class QToolButton;

// The general view of the taxpayers: one row per taxpayer of this program with its code, NIF and
// name and how many records it has in each of twelve master-file tables.

// The count columns, in order: the table, the header drawn over its column, whether its records
// can be browsed, and the taxpayer window's folder that keeps it (-1 for none).
struct TablaVista {
    const char* tabla;
    const char* cabecera;
    bool navegable;
    int carpeta;
};
inline constexpr int kTablasVista = 12;
extern const std::array<TablaVista, kTablasVista> kTablaVista;

struct FilaVista {
    QString codigo;
    QString nif;
    QString nombre; // first surname, blank, second surname, comma, blank, name
    std::array<long, kTablasVista> cuentas{};
};

// The taxpayers of this program (Apl1 = 1) sorted by the column (0 code, 1 NIF, 2 first surname),
// each with its record counts. Database errors reach the caller.
QList<FilaVista> LeerVistaGeneral(int orden);

// The first row, from the top, whose text in the column (0 code, 1 NIF, 2 name) is not below the
// value, compared as the database compares texts (without regard to case). -1 when none.
int BuscarFilaVista(const QList<FilaVista>& filas, int columna, const QString& valor);

// The window. The opener sets its Tag (PonerTag) to the taxpayer code to open on. A choice closes
// it and writes into the Tag of the destination the opener gave (the taxpayer window's first
// image) the folder number or "E" (the taxpayer itself), the code and a record counter, joined by
// ","; closing without a choice writes nothing.
class VistaGeneral : public QDialog {
    Q_OBJECT
public:
    explicit VistaGeneral(QObject* destino = nullptr, QWidget* padre = nullptr);

    QTableView* Dg() const { return dg_; }
    QLabel* TxDg() const { return txDg_; }
    QLabel* LbMsg(int indice) const { return lbMsg_[indice]; }
    QToolButton* ImBuscar() const { return imBuscar_; }
    QToolButton* ImExcel() const { return imExcel_; }

    QString respuesta() const { return respuesta_; }
    int orden() const { return orden_; }

    // The spreadsheet of the grid; the workbook's path, empty when none was written.
    QString ExportarExcel();
    // Asks for a value and finds its row by the sorted column.
    void Buscar();
    // Re-reads the rows sorted by the column 0, 1 or 2.
    void Ordenar(int columna);

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cargar();
    void situar(const QString& codigo);
    void celdaActual();
    void colocarTxDg();
    void responder(const QString& contador);
    void verRegistros();
    void cabeceraPulsada(int columna);
    int filaActual() const;
    int columnaActual() const;

    QObject* destino_;
    QTableView* dg_;
    QStandardItemModel* modelo_;
    QLabel* txDg_;
    QLabel* lbMsg_[2];
    QToolButton* imBuscar_;
    QToolButton* imExcel_;
    QList<FilaVista> filas_;
    QString respuesta_;
    int orden_ = 0;
    bool activada_ = false;
};
