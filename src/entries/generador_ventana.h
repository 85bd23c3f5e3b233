#pragma once

#include "entries/generador_grabar.h"
#include "entries/libro_movimientos.h"

#include <QDialog>
#include <QVector>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

// The frame the three entry generators share: the taxpayer, activity, concept and client or
// supplier fields Cmp(0) to Cmp(16) with their keyboard flow and look-ups, the read-only grid
// "MOVIMIENTOS  GENERADOS" of the proposed rows, and the buttons. Nothing is written until
// "G&rabar"; closing drops the proposed rows.
class VentanaGenerador : public QDialog {
public:
    static constexpr int kCampos = 17;
    enum Campo : int {
        Codigo = 0, Nom = 1, TipoActividad = 2, DesActividad = 3, Fecha = 4, FechaF = 5,
        NumConcepto = 6, Concepto = 7, Descripcion = 8, Nif = 9, NombreCliPro = 10, Importe_ = 11,
        PorcentajeIva = 12, PorcentajeRec = 13, ClaseMov = 14, RegimenIva = 15, Retencion = 16,
    };

    ~VentanaGenerador() override;

    QLineEdit* Cmp(int indice) const { return campos_.at(indice); }
    QListWidget* LsCmp() const { return lsCmp_; }
    QListWidget* List1() const { return list1_; }
    QTableWidget* DbGrid() const { return rejilla_; }
    QPushButton* CmOp(int indice) const { return botones_.value(indice); }
    // How many rows wait to be saved.
    virtual int filasPropuestas() const = 0;

protected:
    struct DefCampo {
        const char* columna; // "" for a display field
        const char* formato;
        const char* lista;   // value list, "" for none
        int filas;
        const char* etiqueta;
    };
    // usados: which of the 17 fields the window has; botones: captions of CmOp(0), CmOp(1) ...
    VentanaGenerador(const QString& nombre, const QString& titulo, const std::array<bool, kCampos>& usados,
                     const QStringList& botones, const QStringList& columnas, QWidget* padre);
    // Where the window adds its own controls (month boxes, options), under the fields.
    class QVBoxLayout* zonaPropia() const { return propia_; }

    QString texto(int i) const;
    void poner(int i, const QString& t);
    void enfocar(int i);
    bool usado(int i) const { return usados_[i]; }
    ::Importe importeDe(int i) const;

    // The window's own steps.
    virtual bool ladoIngreso() const = 0;
    virtual void defectos() = 0;          // first activation
    virtual void resetear() = 0;          // the code got the focus
    virtual void abrirTrasActividad() = 0; // an activity was chosen
    virtual bool validar() { return true; }
    virtual void generar() = 0;
    virtual void grabar() = 0;
    // Enter on a field the frame does not handle; true when the key goes no further.
    virtual bool intro(int /*i*/) { return false; }
    virtual void botonPropio(int /*indice*/) {}
    virtual void contribuyenteConfirmado() {}

    // The code of a list field's display text; empty when it is not in the list.
    static QString codigoLista(int campo, const QString& texto);
    // The batch's shared values from the fields.
    LoteGenerado lote(const QString& tipoIG, const QString& claseMov) const;
    // Writes the batch in one transaction, reporting a failure under the save's name; true when
    // stored. On failure the proposed rows stay and "G&rabar" stays enabled for another try.
    bool grabarLote(const LoteGenerado& lote, const QVector<MovimientoGenerado>& movimientos,
                    const QString& nombreGrabado);
    // The grid shows the rows given (one text per column), enabled; or one empty row, disabled.
    void mostrarFilas(const QVector<QStringList>& filas);
    void vaciarRejilla(bool enBlanco);
    void botonGrabar(bool activo);
    int listaConceptosMov();

    const QString nombre_;
    ConceptosMov conceptos_{};
    bool hayConceptos_ = false;
    QString letraActividad_;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(class QShowEvent* evento) override;

private:
    int indiceDe(QObject* objeto) const;
    void entrarCampo(int i);
    bool teclaCampo(int i, class QKeyEvent* e);
    bool pasoIntro(int i);
    bool buscarActividades();
    void abrirLista1();
    void elegirConcepto();
    void elegirDeLista();
    void pulsar(int indice);

    std::array<bool, kCampos> usados_{};
    std::array<QLineEdit*, kCampos> campos_{};
    QListWidget* lsCmp_ = nullptr;
    QListWidget* list1_ = nullptr;
    QTableWidget* rejilla_ = nullptr;
    QVector<QPushButton*> botones_;
    class QVBoxLayout* propia_ = nullptr;
    bool primera_ = true;
};

// Registers the three generator windows with the main window's options.
void RegistrarGeneradores();
