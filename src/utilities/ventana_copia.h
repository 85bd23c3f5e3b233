#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

// What the backup and restore windows share: the warning, the origin and destination labels with
// the image button that chooses one of them, the progress label, and "&Inicio" and "&Salir". While
// a run goes on, neither button nor the window's closing answers.
class VentanaCopia : public QDialog {
    Q_OBJECT
public:
    QLabel* LbOri() const { return lbOri_; }
    QLabel* LbDes() const { return lbDes_; }
    QLabel* LbFich() const { return lbFich_; }
    QLabel* LbAviso() const { return lbAviso_; }
    // The image button: Im(1) " Buscar Destino " or Im(0) " Buscar Origen ".
    QToolButton* Im() const { return im_; }
    // 1 "&Inicio", 0 "&Salir".
    QPushButton* CmOp(int indice) const { return indice == 1 ? inicio_ : salir_; }

protected:
    // elegirOrigen: the image button stands beside the origin (restore), else beside the
    // destination (backup).
    VentanaCopia(const QString& nombre, const QString& titulo, const QString& encargado,
                 bool elegirOrigen, QWidget* padre);

    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

    QGridLayout* rejilla() const { return rejilla_; }
    // The progress label's text, painted at once.
    void mostrarProgreso(const QString& texto);
    // Runs the operation with the buttons off; the label is cleared afterwards.
    void ejecutar(const std::function<void()>& operacion);
    // The directory dialog opened on the root; a non-empty answer goes into the label, with a
    // final "/".
    void elegirCarpeta(QLabel* etiqueta, const QString& titulo);

private:
    QGridLayout* rejilla_;
    QLabel* lbOri_;
    QLabel* lbDes_;
    QLabel* lbFich_;
    QLabel* lbAviso_;
    QToolButton* im_;
    QPushButton* inicio_;
    QPushButton* salir_;
    bool trabajando_ = false;
    bool centrada_ = false;
};
