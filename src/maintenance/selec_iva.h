#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// The VAT activity into which the entries are accumulated. It reads the opener's Parametros
// property (a list: epigraph, description and counter of each activity, each whole) and, however
// it closes, writes there the counter of the selected activity: there is no cancel.
class SelecIVA : public QDialog {
    Q_OBJECT
public:
    explicit SelecIVA(QWidget* llamador);

    QListWidget* LsLimites() const { return lista_; }
    QPushButton* CmOp(int /*indice*/ = 0) const { return aceptar_; }
    QLabel* Lb(int /*indice*/ = 1) const { return rotulo_; }

    // The line of an activity: the epigraph filled or cut to 8 characters, two blanks and the
    // description.
    static QString LineaActividad(const QString& epigrafe, const QString& descripcion);

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QWidget* llamador_;
    QLabel* rotulo_;
    QListWidget* lista_;
    QPushButton* aceptar_;
    QStringList valores_; // the counter of each line
    bool activada_ = false;
    bool respondida_ = false;
};
