#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "VUB Informática - Reparar Bases de Datos": repairs and compacts one database file the user
// names, while the program has its databases closed. The start-up opens it on a damaged file,
// which it proposes. It stays open for another file until "&Salir".
class RepararBD : public QDialog {
    Q_OBJECT
public:
    explicit RepararBD(const QString& fichero = QString(), QWidget* padre = nullptr);

    QLineEdit* Cmp0() const { return fichero_; }
    QToolButton* Image1() const { return buscar_; }
    // 1 "INICIO", 0 "&Salir".
    QPushButton* CmOp(int indice) const { return indice == 1 ? inicio_ : salir_; }
    QLabel* Lb1() const { return progreso_; }

    // The file chooser of the image.
    void OpBuscarBD();
    // "INICIO": repairs and compacts the file named.
    void OpReparar();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mensaje(const QString& texto);

    QLineEdit* fichero_ = nullptr;
    QToolButton* buscar_ = nullptr;
    QPushButton* inicio_ = nullptr;
    QPushButton* salir_ = nullptr;
    QLabel* progreso_ = nullptr;
    bool mostrada_ = false;
};

// Registers the database utilities' windows with the main window's options: "AnalizarBD" and
// "RepararBD".
void RegistrarReparacion();
