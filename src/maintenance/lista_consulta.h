#pragma once

#include "maintenance/listas_consulta.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// What the six lookup windows share: a search box Cmp under "&Buscar...", the list List1 in a
// fixed-pitch font, and for four of them the button CmSig "Siguiente". Enter in the search box
// (or Siguiente) searches, Enter or a double click on the list chooses, Esc leaves without an
// answer. The opener sets the window's Tag (PonerTag) and its Parametros property before it
// shows the window modally.
class ListaConsulta : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1() const { return label1_; }
    QLineEdit* Cmp() const { return cmp_; }
    QListWidget* List1() const { return list1_; }
    QPushButton* CmSig() const { return cmSig_; } // nullptr in the windows without it

    QString Parametros() const;

protected:
    // siguiente: the button, and the search that goes on from the line after the chosen one
    // (without it every search starts at the top).
    ListaConsulta(const QString& nombre, const QString& titulo, bool siguiente, QWidget* parent);

    // The lines of a file of the year folder; on a missing file the notice (its first line
    // given), and nothing.
    std::optional<QStringList> leerTabla(const QString& fichero, const QString& primeraLinea,
                                         bool todas = false);
    // Fills the list with the lines, in alphabetical order when ordenar.
    void llenar(QStringList lineas, bool ordenar);

    // Loading that waits for the opener's Tag and Parametros: run on the first activation.
    virtual void alActivar() {}
    // The search box's text on activation.
    virtual QString busquedaInicial() const { return QString(); }
    // The answer for the chosen line.
    virtual RespuestaLista responder(const QString& linea) = 0;

    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void buscar();
    void elegir();

    QLabel* label1_;
    QLineEdit* cmp_;
    QListWidget* list1_;
    QPushButton* cmSig_ = nullptr;
    bool activada_ = false;
};
