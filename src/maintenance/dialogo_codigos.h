#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The small modal windows that ask for a taxpayer code and a little more: their fields with
// captions (Cmp, Lb), the lookup image ImBrw, "&Aceptar" (CmOp(1)) and the leave button (CmOp(0)),
// and the keys they share: Enter, Esc, Ctrl+L and the field moves.
class DialogoCodigos : public QDialog {
    Q_OBJECT
public:
    QLineEdit* Cmp(int indice = 0) const { return cmp_.value(indice); }
    QLabel* Lb(int indice = 0) const { return lb_.value(indice); }
    QToolButton* ImBrw() const { return imBrw_; }
    QPushButton* CmOp(int indice) const { return cmOp_[indice]; }

    // The answer given, empty while none was.
    QString respuesta() const { return respuesta_; }

protected:
    struct Campo {
        QString rotulo;
        int largo; // maximum length
    };
    // salir is the leave button's caption ("&Salir", "&Cancelar").
    DialogoCodigos(const QString& nombre, const QList<Campo>& campos, const QString& salir,
                   QWidget* padre);

    // The buttons' row, for the window's layout.
    QHBoxLayout* filaBotones();

    // "&Aceptar", and Enter where the window does not say otherwise.
    virtual void aceptar() = 0;
    // The first showing, after which the pointer goes back to normal.
    virtual void activar() {}
    // Enter in a field; the key is the window's to use or pass on.
    virtual void intro(int /*indice*/, int& /*tecla*/, Qt::KeyboardModifiers /*estado*/) {
        aceptar();
    }
    // Ctrl+L in a field: its list.
    virtual void lista(int /*indice*/) {}
    // A field got or lost the focus (its text is selected as it gets it).
    virtual void entrar(int /*indice*/) {}
    virtual void salir(int /*indice*/, Qt::FocusReason /*razon*/) {}

    // The faults found ("- ..." lines) in the "Validaciones" box, and the focus on the field given;
    // true when there were none.
    bool sinFallos(const QStringList& fallos, QLineEdit* foco);

    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    QString respuesta_;

private:
    QList<QLineEdit*> cmp_;
    QList<QLabel*> lb_;
    QToolButton* imBrw_;
    QPushButton* cmOp_[2];
    bool activada_ = false;
};
