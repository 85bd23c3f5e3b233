#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTableWidget;

// "Lista de Teléfonos y Email": every taxpayer, client and supplier and partner with a name, in
// name order, with their NIF, telephone and e-mail; from the chosen row it dials the telephone or
// starts an e-mail. When nobody can be listed it closes by itself.
class TelEmail : public QDialog {
    Q_OBJECT
public:
    explicit TelEmail(QWidget* parent = nullptr);

    QTableWidget* DbGrid() const { return dbGrid_; }
    QPushButton* CmOp(int indice) const;
    // The book behind the grid, one entry per person: name, NIF, telephone, e-mail and table.
    const QList<QStringList>& Ls() const { return ls_; }

    // Loads the three tables in turn, each only when the one before loaded. False when one failed.
    bool BuscarRegistros();
    // One table into the book; false when the read failed and the user did not retry.
    bool CargarRegistros(const QString& tabla);
    void LlenarGrid();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void llamar();
    void enviarEmail();
    QString columnaActual(int columna) const;

    QTableWidget* dbGrid_;
    QPushButton* cmOp_[3];
    QList<QStringList> ls_;
    bool activada_ = false;
};
