#pragma once

#include <QDialog>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

class QLabel;
class QListWidget;
class QPushButton;

// The models a taxpayer has to file, kept in table Avisos of the general database (shared with
// the family's programs, read by the filing notices). Every failure goes to the error reporter
// under the window's name "Modelos"; the taxpayer code always reaches the statements as a value.

// The four lists offered, in order ("I.R.P.F.", "I.V.A.", "SOCIEDADES", "OTROS"): each the
// models joined by "," with a trailing ",".
QStringList CargarModelos();
// The models of one list text, in order.
QStringList ModelosDeLista(const QString& lista);

// How many models the taxpayer has in Avisos; 0 also when they could not be read.
int HayModelos(const QString& codigo);
// The models the taxpayer has in Avisos.
QSet<QString> ModelosGrabados(const QString& codigo);
// Takes into Avisos, at once, the models of the four lists that the taxpayer's own forms (not a
// partner's) used in last year's data database. Tells the user when there is nothing to take.
// Answers how many models were added.
int TraspasasModelosOLD(const QString& codigo);
// Rewrites the taxpayer's rows of Avisos with these models as one transaction: on any failure
// the rows stay as they were and the answer is false.
bool GrabarModelos(const QString& codigo, const QStringList& modelos);

// The window "Relación de modelos a presentar": the four lists of models with a tick per model
// the taxpayer files. Its Tag is the taxpayer code.
class Modelos : public QDialog {
    Q_OBJECT
public:
    static constexpr int kListas = 4;

    explicit Modelos(const QString& codigo, QWidget* padre = nullptr);

    QListWidget* Ls(int indice) const;
    QLabel* LbCheck(int indice) const;
    QPushButton* CmMarcar() const { return cmMarcar_; }
    // 0 "&Salir", 1 "&Aceptar", 2 "&Imprimir" (hidden).
    QPushButton* CmOp(int indice) const;

    // Ticks the models the taxpayer has in Avisos and unticks the others.
    void MarcarModelos();
    void MarcarTodosLista(int lista, bool marcar);
    void MarcarTodosModelos(bool marcar);
    // The ticked models, list by list.
    QStringList modelosMarcados() const;
    // Saves the ticks; closes the window afterwards when asked and the save went through.
    bool OpAceptar(bool cerrar);
    // The exit question: Yes saves and closes, No closes, Cancel stays.
    void OpSalir();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    // The close box asks first too, as "&Salir" and Esc do.
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString codigo() const;
    // What each opening does: the question about last year's models while the taxpayer has
    // none, then the ticks.
    void activar();

    std::array<QListWidget*, kListas> ls_{};
    std::array<QLabel*, kListas> lbCheck_{};
    std::array<QPushButton*, 3> cmOp_{};
    QPushButton* cmMarcar_ = nullptr;
};

// The "models" folder tab of the taxpayer's record windows opens this window, modal.
void RegistrarModelos();
