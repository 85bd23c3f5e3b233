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
class QToolButton;

// Which of the three entry generators a window is.
enum class Generador { Diario, Periodico, Amortizacion };

// A field of a generator window: its column ("" for a display field the window fills itself),
// format code, value list name ("" for none) with the rows the list shows, and caption.
struct DefCampoGenerador {
    const char* columna;
    const char* formato;
    const char* lista;
    int filas;
    const char* etiqueta;
};

// Field n of the generator's window; nullptr when that window has no field n.
const DefCampoGenerador* CampoGenerador(Generador generador, int n);

// The frame the three entry generators share: the taxpayer, activity, concept and client or
// supplier fields Cmp(0) to Cmp(16) with their keyboard flow and look-ups, the read-only grid
// "MOVIMIENTOS  GENERADOS" of the proposed rows, and the buttons. Nothing is written until
// "G&rabar"; closing drops the proposed rows.
class VentanaGenerador : public QDialog {
public:
    static constexpr int kCampos = 17;
    enum Campo : int {
        // Field 4 is the start date of the daily income and the day of the month of the
        // periodic entries.
        Codigo = 0, Nom = 1, TipoActividad = 2, DesActividad = 3, FechaI = 4, Dia = 4, FechaF = 5,
        NumConcepto = 6, Concepto = 7, Descripcion = 8, Nif = 9, NombreCliPro = 10, Importe_ = 11,
        PorcentajeIva = 12, PorcentajeRec = 13, ClaseMov = 14, RegimenIva = 15, Retencion = 16,
    };

    ~VentanaGenerador() override;

    QLineEdit* Cmp(int indice) const { return campos_.at(indice); }
    QListWidget* LsCmp() const { return lsCmp_; }
    QListWidget* List1() const { return list1_; }
    QTableWidget* DbGrid() const { return rejilla_; }
    QPushButton* CmOp(int indice) const { return botones_.value(indice); }
    // The look-up buttons of the taxpayer code (0), the client or supplier NIF (1) and the
    // concept (2).
    QToolButton* ImBrw(int indice) const { return imBrw_.at(indice); }
    // How many rows wait to be saved.
    virtual int filasPropuestas() const = 0;

protected:
    // botones: captions of CmOp(0), CmOp(1) ...; columnas: the grid's column captions.
    VentanaGenerador(Generador generador, const QString& nombre, const QString& titulo,
                     const QStringList& botones, const QStringList& columnas, QWidget* padre);
    // Where the window puts its own controls (the options, the month boxes): the k-th place
    // its groups of fields keep for them.
    class QGridLayout* zonaPropia(int k) const { return propias_.at(k); }

    QString texto(int i) const;
    void poner(int i, const QString& t);
    void enfocar(int i);
    bool usado(int i) const { return CampoGenerador(generador_, i) != nullptr; }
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
    // What the proposal depends on beyond the fields: the options, the months, the calendar.
    virtual QStringList datosPropios() const { return {}; }

    // The code of a list field's display text; empty when it is not in the list.
    QString codigoLista(int campo, const QString& texto) const;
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
    // Every value the proposed rows and their saving come from, each in one form whatever the
    // field shows: "G&rabar" stores only a proposal made from the values the window now holds.
    QStringList datosGeneracion() const;

    const Generador generador_;
    const QString nombre_;
    ConceptosMov conceptos_{};
    bool hayConceptos_ = false;
    QString letraActividad_;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(class QShowEvent* evento) override;

private:
    void disponer(class QVBoxLayout* raiz);
    void ordenarTabulacion();
    void consultar(int i);
    bool esLista(int i) const;
    int indiceDe(QObject* objeto) const;
    // The open list's row on the item field i shows (the first when none).
    void situarLista(int i);
    void entrarCampo(int i);
    bool teclaCampo(int i, class QKeyEvent* e);
    bool pasoIntro(int i);
    // The concept number's step, run on Enter and on every other way out of the field: the
    // description follows the number, or the number out of range is refused. False when refused.
    bool confirmarConcepto(bool siguiente);
    // The NIF's step: corrected, and its client or supplier named; on leaving, only when changed.
    void confirmarNif(bool siguiente);
    // The steps of leaving the concept and the NIF, for a button that leaves no field.
    bool pasosSalida();
    bool buscarActividades();
    void abrirLista1();
    void elegirConcepto();
    void elegirDeLista();
    void pulsar(int indice);

    std::array<QLineEdit*, kCampos> campos_{};
    std::array<QToolButton*, 3> imBrw_{};
    QListWidget* lsCmp_ = nullptr;
    QListWidget* list1_ = nullptr;
    QTableWidget* rejilla_ = nullptr;
    QVector<QPushButton*> botones_;
    QVector<class QGridLayout*> propias_;
    bool primera_ = true;
    // The values the grid's proposal was made from; empty while there is none.
    QStringList datosGenerados_;
    // The NIF whose client or supplier field 10 names.
    QString nifConfirmado_;
};

// Registers the three generator windows with the main window's options.
void RegistrarGeneradores();
