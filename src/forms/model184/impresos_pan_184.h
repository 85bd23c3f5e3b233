#pragma once

// The model 184 window: the return of one taxpayer code as four pages (the cover and the three
// record pages), browsed, edited, imported from the books, saved and sent to the output dialog.
// What it computes and checks lives in comprobaciones_184 and textos_184; the window binds its
// boxes to them.

#include "forms/model184/almacen_184.h"
#include "forms/model184/comprobaciones_184.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <array>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

class ImpresosPan184 : public QDialog {
    Q_OBJECT
public:
    explicit ImpresosPan184(QWidget* padre = nullptr);
    ~ImpresosPan184() override;

    // The chooser's answer given beforehand ("E,A,<code>"): the first opening shows no chooser.
    void Elegido(const QString& respuesta) { respuestaFija_ = respuesta; }

    // The controls, by their names.
    QComboBox* Cb() const { return cb_; }
    // 0 "SALIR", 1 "Cambiar de código", 2 "<<", 3 ">>", 4 "Importar", 5 "Imprimir", 6 "Nuevo",
    // 7 "Grabar", 8 "Eliminar".
    QPushButton* CmOp(int indice) const { return cmOp_[indice]; }
    // The box of that number (0 to 212).
    QLineEdit* Cmp(int casilla) const { return cmp_[casilla]; }
    QLabel* LbCod() const { return lbCod_; }
    // The record position of a record page: "2 de 3".
    QLabel* LbHoja(int hoja) const { return lbHoja_[hoja]; }
    QLabel* LbInfo() const { return lbInfo_; }

    QString Codigo() const { return codigo_; }
    int HojaActual() const { return hoja_; }
    long ContadorActual() const { return contador_; }
    bool Cambiado() const { return cambiado_; }

    // The page's boxes as their texts.
    Textos184 TextosHoja(int hoja) const;

    bool OpGrabar();
    // The lookup of a box (Ctrl+L): countries, municipalities (5, 23), the province (174) and
    // the epigraphs (62, 76); nothing for other boxes.
    void OpBuscar(int casilla);
    void OpNuevo();
    void OpEliminar();
    void OpImportar();
    void OpImprimir();
    // The draft, from the output dialog: all pages or the current one.
    void OpImprimirBorrador184();
    void OpCambiarDeHoja(bool siguiente);
    // False when no code was chosen.
    bool OpCambioCodigo(bool forzarSalida);

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    // Esc wherever the focus is (the page chooser, a button): leaving as the close box does.
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construir();
    // A working size: the pages whole in width, the screen's height.
    void dimensionar();
    void pulsar(int boton);
    void elegirHoja(int indice);
    bool preguntarGrabar(const QString& titulo);
    void hojaPresentar(int hoja);
    void hoja0Presentar();
    void hojaNPresentar(int hoja, int posicion);
    void leerFilas(int hoja);
    void mostrarTextos(int hoja, const Textos184& textos);
    void mostrarPosicion(int hoja);
    void habilitarBotones();
    void pintarImporte(QLineEdit* caja);
    void recalcular(int casilla);
    void enfocarPrimera();
    void enfocarUltima();
    void mostrarActualizando();
    void descartarNuevo();
    // The NIF check of a NIF box of the window (a letter completed or corrected is a change);
    // nothing for other boxes.
    void comprobarNif(QLineEdit* caja);
    void salirCasilla(QLineEdit* caja, Qt::FocusReason razon);
    // The keys of a box; true when the key was dealt with.
    bool teclaEnCasilla(QLineEdit* caja, QKeyEvent* evento);

    QString respuestaFija_;
    QString codigo_;
    int hoja_ = -1;
    long contador_ = 0;
    bool cambiado_ = false;
    bool activado_ = false;
    bool fallaronTablas_ = false;
    bool llenando_ = false;
    bool nuevo_ = false; // a record page shows a record not stored yet
    bool cerrando_ = false; // the close was asked and answered: the dialog may go
    int ultimaCasilla_ = 0;

    std::array<QList<Fila184>, kHojas184> filas_;
    std::array<int, kHojas184> posicion_{};

    QComboBox* cb_ = nullptr;
    std::array<QPushButton*, 9> cmOp_{};
    std::array<QLineEdit*, kCasillas184> cmp_{};
    std::array<QWidget*, kHojas184> pcFondo_{};
    std::array<QLabel*, kHojas184> lbHoja_{};
    QScrollArea* pcWin_ = nullptr;
    QLabel* lbCod_ = nullptr;
    QLabel* lbAyuda_ = nullptr;
    QLabel* lbInfo_ = nullptr;
    QLabel* pcInfo_ = nullptr;
};

// Registers the window with the main window's options ("ImpresosPan184") and the import of the
// members' notices with the form window.
void RegistrarModelo184();
