#pragma once

#include "platform/db/recordset.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <optional>
#include <utility>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

// "Gestión de Movimientos": the entries of one taxpayer in a grid, all of them or only those
// whose activity does not exist; marks, deletes and moves them to another activity in bulk. The
// totals are not recomputed here: they follow at the next accumulation.
//
// An entry's activity is the row of the table its type names with its number, so the list of
// activities and the test for "without activity" go by type and number together. The three
// activity tables stay open read-only while the window is, and every showing looks the
// descriptions up in them; a table that cannot be opened is reported and the window closes.
class GestionarMov : public QDialog {
public:
    explicit GestionarMov(QWidget* padre = nullptr);
    ~GestionarMov() override;

    // 0 the taxpayer's code, 1 its name.
    QLineEdit* Cmp(int indice) const { return indice == 0 ? codigo_ : nombre_; }
    QToolButton* ImBrw() const { return imBrw_; }
    QListWidget* LsAct() const { return lsAct_; }
    // 0 every entry, 1 only those without activity.
    QRadioButton* Op(int indice) const { return opciones_.at(indice); }
    QTableWidget* Dg() const { return dg_; }
    // 0 Salir, 1 Eliminar, 2 mark those without activity, 3 mark all, 4 Sustituir.
    QPushButton* CmOp(int indice) const { return botones_.at(indice); }

    // Enter on the code.
    void confirmarCodigo();
    // Shows the entries of the view; true when there were some.
    bool presentaMov(bool avisar = true);
    void selecTodos(bool soloSinActividad);
    void eliminar();
    void sustituir();
    // Closing, whichever way, closes the activity tables.
    void done(int resultado) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(class QShowEvent* evento) override;

private:
    using ClaveActividad = std::pair<QString, qint64>; // type and number
    void resetear();
    void buscarCodigo();
    void activarAcciones(bool activas);
    QList<int> filasMarcadas() const;
    void borrar(const QList<qint64>& contadores);
    bool abrirActividades();
    void cerrarActividades();
    // The description of the activity, or nothing when its table has no such row.
    std::optional<QString> descripcionActividad(const ClaveActividad& actividad);

    QLineEdit* codigo_ = nullptr;
    QLineEdit* nombre_ = nullptr;
    QToolButton* imBrw_ = nullptr;
    QListWidget* lsAct_ = nullptr;
    std::array<QRadioButton*, 2> opciones_{};
    QTableWidget* dg_ = nullptr;
    std::array<QPushButton*, 5> botones_{};

    QString codigoActual_;
    int vista_ = 0;
    QSet<ClaveActividad> sinActividad_;
    QList<qint64> contadores_; // the entry of each grid row
    QList<ClaveActividad> actividadFila_;
    bool primera_ = true;
    std::array<Recordset, 3> actividades_; // "D", "E" and "A", each on its index "Principal"
};

// Registers the window with the main window's options.
void RegistrarGestionarMov();
