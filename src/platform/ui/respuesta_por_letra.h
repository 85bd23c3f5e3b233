#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

// The buttons of a question answer by the letter of their caption ("&Sí", "&No"): the letter
// alone, with Shift or with Alt presses its button at once. Qt would show the press for a tenth of
// a second first, and meanwhile the question, still up, would take the keys typed after the
// letter: they must go where the answer leads. Lives as long as the window it watches.
class RespuestaPorLetra : public QObject {
public:
    explicit RespuestaPorLetra(QWidget* ventana);

    // A button of the window that answers by its letter.
    void anadir(QAbstractButton* boton);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QAbstractButton* botonDe(int tecla) const;

    QWidget* ventana_;
    QList<QPointer<QAbstractButton>> botones_;
};
