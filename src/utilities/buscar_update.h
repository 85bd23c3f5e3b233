#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Actualizador de Versiones - Manual": installs a later version of the program from a package
// folder the user chooses, after checking every file of it against its listing, and offers to put
// back the version an earlier update kept. On success ValorBrw holds the program to start when
// this one ends; otherwise it stays empty.
class BuscarUpdate : public QDialog {
    Q_OBJECT
public:
    explicit BuscarUpdate(QWidget* padre = nullptr);

    // The package folder.
    QLineEdit* Cmp(int) const { return carpeta_; }
    QToolButton* ImBuscar() const { return imBuscar_; }
    QPushButton* CmAceptar() const { return aceptar_; }
    QPushButton* CmSalir() const { return salir_; }
    // "&Volver a la versión ..." of the kept version, hidden when there is none.
    QPushButton* CmAnterior() const { return anterior_; }

    // The folder chooser (the button, or Ctrl+B in the box).
    void OpBuscar();
    // "&Aceptar": checks and installs the package; true when it was installed.
    bool ValidarCarpetaUpdate();
    // Puts back the kept version after asking; true when it was.
    bool VolverVersionAnterior();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The program to start at exit once the files are in place.
    void terminarInstalacion(const QString& aviso);
    // Brings to an end an installation left half-way, telling the user; true when nothing more
    // is to be done here (the window has closed, the installation could not be ended, or another
    // program is at work on the program directory).
    bool recuperar();
    void mostrarAnterior();

    QLineEdit* carpeta_ = nullptr;
    QToolButton* imBuscar_ = nullptr;
    QPushButton* aceptar_ = nullptr;
    QPushButton* salir_ = nullptr;
    QPushButton* anterior_ = nullptr;
    bool activada_ = false;
};

// Registers the manual and the automatic updater with the main window's options, and tells the
// exit which update program it may start.
void RegistrarActualizador();
