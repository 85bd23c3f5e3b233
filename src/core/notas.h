#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QToolButton;
class VentanaCampos;

// The notes of a taxpayer, edited apart: the opener's field 0 holds the taxpayer code and field 20
// the notes. Accepting puts the edited text back into field 20 and, when it changed, marks the
// opener's record as changed, so that leaving it asks to save; the notes reach the database only
// when that record is saved. Cancelling leaves the field as it was.
class Notas : public QDialog {
    Q_OBJECT
public:
    // titulo: the taxpayer's title line (code, " - ", surnames and name).
    Notas(VentanaCampos& origen, const QString& titulo, QWidget* parent = nullptr);

    // What the taxpayer window and the entry window do: shows the notes modally over the opener
    // when its code field is not blank. True when the notes changed.
    static bool Editar(VentanaCampos& origen, const QString& titulo);

    QPlainTextEdit* Cmp(int indice) const { return indice == 0 ? cmp_ : nullptr; }
    QLabel* LbCodigo() const { return lbCodigo_; }
    QToolButton* LbOp(int indice) const;
    // The taxpayer code the window was opened for.
    const QString& codigo() const { return codigo_; }

Q_SIGNALS:
    // Accepted with a text other than the one the field had.
    void notasCambiadas();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

public Q_SLOTS:
    void accept() override;

private:
    VentanaCampos& origen_;
    QString titulo_;
    QString codigo_;
    QPlainTextEdit* cmp_;
    QLabel* lbCodigo_;
    QToolButton* lbOp_[2];
};
