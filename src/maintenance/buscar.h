#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The value search window: a text looked for in every row of the general and the data
// databases, each matching row listed with its table. A long search shows its progress and stops
// when the user leaves (Esc or "Salir").
class Buscar : public QDialog {
public:
    explicit Buscar(QWidget* padre = nullptr);

    // Runs the search with the text of Cmp(0).
    void buscar();
    // Whether a search is running.
    bool buscando() const { return buscando_; }
    // The last search was stopped by the user.
    bool cancelada() const { return cancelada_; }

    QLineEdit* Cmp(int) const { return campo_; }
    QPushButton* CmOp(int indice) const { return indice == 1 ? buscar_ : salir_; }
    QListWidget* LsRes() const { return lista_; }
    QLabel* LbTabla() const { return tabla_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    void salir();

    QLineEdit* campo_;
    QPushButton* buscar_;
    QPushButton* salir_;
    QListWidget* lista_;
    QLabel* tabla_;
    QString buscado_;
    bool buscando_ = false;
    bool cancelada_ = false;
    bool pedidaSalida_ = false;
};
