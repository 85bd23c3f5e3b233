#pragma once

#include "maintenance/ventana_mantenimiento_base.h"

#include <QDialog>
#include <array>
#include <vector>

class QFrame;
class QKeyEvent;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// A field as a dialog declares it: its column, format code ("A09  "), list part ("@" for none)
// and caption.
struct DefCampoDialogo {
    const char* columna;
    const char* formato;
    const char* lista;
    const char* rotulo;
};

// A dialog whose data fields are fields of the record engine declared one by one (the limits
// dialogs, the model-340 details): the field array Cmp, the value list LsCmp, the frame ShCmp,
// the labels whose tags the field routines keep their state in, and the buttons CmOp(1)
// "&Aceptar" and CmOp(0) "&Salir", which leaves. It keeps no record of its own: Esc on a field
// simply leaves.
//
// Its keyboard, on the fields given conTeclado: the program's field keyboard, and before it the
// window's own keys: Delete does nothing on a list field, Down opens the value list shown, Esc
// leaves, Ctrl+L is the field's look-up, Enter the field's check, and a field may refuse a typed
// character.
class DialogoCampos : public QDialog, public VentanaMantenimientoBase {
public:
    QLineEdit* Cmp(int indice) const override;
    // 1 "&Aceptar", 0 "&Salir".
    QPushButton* CmOp(int indice) const { return indice == 1 ? aceptar_ : salir_; }

    QWidget* formulario() const override { return const_cast<DialogoCampos*>(this); }
    QListWidget* LsCmp() const override { return lsCmp_; }
    QWidget* ShCmp() const override;
    QLabel* LbAyuda() const override { return nullptr; }
    QWidget* ImInfo() const override { return nullptr; }
    QLabel* LbOp(int indice) const override {
        return indice == 0 || indice == 1 ? marcas_[indice] : nullptr;
    }
    QLabel* LbMov(int indice) const override { return indice == 0 ? marcas_[2] : nullptr; }
    QLabel* LbVub() const override { return marcas_[3]; }
    bool hayRegistros() override { return false; }
    bool regGrabar() override { return false; }
    void descargar() override { reject(); }

    // "&Aceptar": true when the window accepted.
    virtual bool aceptar() = 0;

protected:
    // campos: how many fields the window may define.
    DialogoCampos(const QString& nombre, int campos, QWidget* padre);

    // Field indice, named Cmp(indice): its column, format code ("A09  ") and list part ("@"
    // for none).
    QLineEdit* crearCampo(int indice, const QString& columna, const QString& formato,
                          const QString& parteLista = QStringLiteral("@"));
    QLineEdit* crearCampo(int indice, const DefCampoDialogo& definicion);
    // Only shown: what the look-ups found; the focus passes it by.
    static void soloMostrar(QLineEdit* campo);
    // The program's field keyboard, then the window's: installed after it, so that the window's
    // checks of Enter run before it moves on.
    void conTeclado(QLineEdit* campo);
    // The buttons and the value list, which follow in the tab order whatever was created before.
    void crearBotones();
    // campos above the buttons' row; answers the window's column, for what goes above.
    QVBoxLayout* disponer(QLayout* campos);

    // The index of the field that is the object; -1 when it is none.
    int indiceDe(const QObject* objeto) const;
    void enfocar(int indice);
    // The field after this one that takes the focus, or the buttons.
    void siguiente(int indice);

    // The window's keys on field indice (conTeclado). entrar: the focus came to the field, which
    // shows its own look-up image; buscar: Ctrl+L; intro: Enter, true when the key is used up;
    // admiteTecla: false refuses the character typed.
    virtual void entrar(int /*indice*/) {}
    virtual void buscar(int /*indice*/) {}
    virtual bool intro(int /*indice*/) { return false; }
    virtual bool admiteTecla(int /*indice*/, const QString& /*texto*/) const { return true; }

    // The first showing, centred on the screen: the window fills its fields and takes the focus.
    virtual void activar() {}

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(class QShowEvent* evento) override;

private:
    std::vector<QLineEdit*> campos_;
    QListWidget* lsCmp_ = nullptr;
    QFrame* marco_ = nullptr;
    std::array<QLabel*, 4> marcas_{}; // LbOp(0), LbOp(1), LbMov(0), LbVub: tags only
    QPushButton* aceptar_ = nullptr;
    QPushButton* salir_ = nullptr;
    bool activada_ = false;
};

// The key without Shift; Qt::Key_Return stands for either Enter key.
bool EsTeclaSinMayusculas(const QKeyEvent* evento, Qt::Key tecla);
