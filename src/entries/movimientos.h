#pragma once

#include "entries/calcula_iva.h"
#include "entries/campos_movimiento.h"
#include "entries/libro_movimientos.h"

#include <QDialog>
#include <QVariantList>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Movimientos": the book of income and expense entries of one activity of one taxpayer, typed,
// looked at, changed and deleted one entry at a time in the fields Cmp(0) to Cmp(59).
class Movimientos : public QDialog {
public:
    explicit Movimientos(QWidget* padre = nullptr);
    ~Movimientos() override;

    QLineEdit* Cmp(int indice) const { return campos_.at(indice); }
    QLabel* LbOp(int indice) const { return opciones_.at(indice); }
    QLabel* LbMov(int indice) const { return navegacion_.at(indice); }
    QLabel* LbRepetir() const { return repetir_; }
    QLabel* LbAyuda() const { return ayuda_; }
    // The year of the invoice date beside it, shown when it is not the entry's year.
    QLabel* LbAnoFactura() const { return anoFactura_; }
    QListWidget* LsCmp() const { return lista_; }
    QListWidget* List1() const { return conceptosLista_; }

    void LbOp_Click(int indice);
    void LbMov_Click(int indice);
    void LbRepetir_Click();
    // "Modelo   &340": the entry's model-340 details; accepting them marks the entry changed.
    void Cm340_Click();
    QPushButton* Cm340() const { return boton340_; }

    // What the window is on.
    bool movimientoExistente() const { return entrada_.existente; }
    qint64 contadorActual() const { return entrada_.contador; }
    bool sucio() const { return entrada_.sucio; }
    const QString& totalTecleado() const { return entrada_.totalTecleado; }
    bool adqIntracomunitariaGrabada() const { return adqGrabada_; }
    // The model-340 details of the entry shown.
    Datos340& valores340() { return entrada_.datos340; }
    // The intra-community acquisition the entry shown is the counterpart of (0 when none).
    qint64 adquisicionEnlazada() const { return entrada_.numAdq; }

    // Opens the official-books menu after a save for listings (the main window's pop-up).
    static std::function<void(Movimientos&)>& AbrirListados();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    int indiceDe(QObject* objeto) const;
    CamposMov leerCampos() const;
    void ponerCampos(const CamposMov& c, int desde, int hasta);
    QString texto(int i) const;
    void poner(int i, const QString& t);
    void enfocar(int i);
    void siguienteCampo();
    void seguirTrasPregunta(int desde, int destino);

    void entrarCampo(int i);
    // The leave steps of a field; false when the user is kept on it.
    bool salirCampo(int i);
    // The leave of the field that has the focus, for an option or a key that acts without
    // moving the focus (a save, a move, the 340 details): what was typed counts and is
    // checked as if the field had been left. False when the user is kept on it.
    bool terminarCampoConFoco();
    // The NIF typed, completed, and its client or supplier looked up or offered to be added.
    // Rehusado: a NIF with no card whose adding was answered No; the box was emptied.
    enum class PasoNif { Hallado, Alta, Rechazado, Rehusado, Quedarse };
    PasoNif comprobarNif();
    // The drop list of a list field, under it.
    void mostrarLista(int i);
    // The open list's row on the item field i shows (the first when none).
    void situarLista(int i);
    // Down on a field whose list is open: into the list, on the item after the chosen one.
    void entrarEnLista();
    bool elegirPorInicial(int i, const QString& tecleado);
    // Answers true when the key is dropped.
    bool teclaCampo(int i, class QKeyEvent* e);
    bool teclaVentana(class QKeyEvent* e);
    void consultarCampo(int i);
    bool pasoIntro(int i);
    // The Enter steps of the fields that have more than a line of their own.
    bool introCodigo();
    bool introFecha();
    bool introNumConcepto();
    bool introConcepto();
    // The concept number's step, on Enter and on every other way out of its box and at the save:
    // its defaults applied, a number outside 1 to 13 refused, a missing concept offered to be
    // added.
    enum class PasoConcepto { Aplicado, Alta, Rehusado, Quedarse };
    PasoConcepto aplicarConcepto();
    // The concept text's step: it becomes the concept's description.
    void guardarTextoConcepto();
    // Puts what the program worked out for the entry into its boxes: the lines whose rate or flag
    // it changed computed again, and the entry marked changed when `marcar` and anything changed.
    void escribirEntrada(const CamposMov& nuevo, bool marcar);
    // The steps of the boxes not left that the save needs: the concept and the NIF shown.
    bool comprobarAntesDeGrabar();
    bool introNif();
    // The invoice date the user did not type takes the entry's date.
    void seguirFechaFactura();
    void mostrarAnoFactura();

    // Every route to another or a new entry starts from here: nothing kept for the entry shown
    // before reaches the next one.
    void empezarEntrada();
    void textoAlFocoDelCampo();
    void iniEstadoMov();
    void botones(bool activos);
    void iniCmp(bool nuevoCodigo);
    void vaciarParaNuevo();
    void nuevoCodigoMov();
    // Rebuilds the taxpayer's totals from its entries when the taxpayer is left.
    void acumulaMov();
    bool salirDelDialogoMov(const QString& pregunta, const QString& titulo);

    bool buscarActividades();
    void abrirMovimientos();
    // The counter of the entry chosen in the browse grid; 0 when none was.
    qint64 buscaBrowseMov(bool descendente);
    bool cargarMovimiento(qint64 contador);
    void rellenarCliPro();
    void ompleCliPro(const ClienteProveedor& cp);
    // Whether the typed NIF is a client or supplier of the taxpayer; nothing when the search was
    // given up.
    std::optional<bool> buscarCliProTecleado();
    int listaConceptosMov();
    void elegirConcepto();
    void elegirDeLista();

    void mover(int indice);

    bool regGrabarMov(bool conceptos, bool listado);
    bool regEliminarM();
    void grabarConceptos();
    void calcular(int campo);
    void recordarImportes();

    std::array<QLineEdit*, kCamposMov> campos_{};
    std::array<QLabel*, 6> opciones_{};
    std::array<QLabel*, 5> navegacion_{};
    QLabel* repetir_ = nullptr;
    QPushButton* boton340_ = nullptr;
    QLabel* ayuda_ = nullptr;
    QLabel* anoFactura_ = nullptr;
    QListWidget* lista_ = nullptr;
    QListWidget* conceptosLista_ = nullptr;

    // What the window keeps for the entry it shows, made anew by empezarEntrada().
    struct EntradaMostrada {
        // A stored row (saving edits it) rather than a new entry (saving adds it).
        bool existente = false;
        qint64 contador = 0;
        // The stored entry shown, as it was read or as this window last stored it.
        RegistroLeido leido;
        // The acquisition a counterpart entry belongs to: its concept brings no defaults.
        qint64 numAdq = 0;
        Datos340 datos340;
        std::array<std::optional<Importe>, kCamposMov> importesAnteriores{};
        std::array<std::optional<QString>, kCamposMov> deduciblesAnteriores{};
        QString totalTecleado = kTotalCalculado;
        // The user has chosen the cash mark: its client's card no longer sets it.
        bool metalicoElegido = false;
        // Set by Repeat: leaving the date moves to the total.
        bool saltarATotal = false;
        QString nifAnterior;
        // The NIF text already completed and looked up (or shown with the entry): leaving the
        // box with it asks nothing more.
        QString nifComprobado;
        // The NIF the client counter (field 53) belongs to: the counter follows the NIF box.
        QString nifDelContador;
        // The concept number whose defaults the entry shows, and the concept text kept.
        qint64 conceptoAplicado = 0;
        QString textoConcepto;
        // The entry's date as it was copied into the invoice date: while the invoice date still
        // shows it, the user did not type it and it follows the entry's date.
        QString facturaCopiada;
        bool sucio = false;
    };

    bool primera_ = true;
    bool contribuyenteAceptado_ = false;
    qint64 numeroActividad_ = 0;
    bool actividadElegida_ = false;
    QString regimenActividad_;
    bool adqGrabada_ = false;
    bool conceptoNuevo_ = false;
    std::optional<CamposMov> ultimoMovimiento_;
    ConceptosMov conceptos_{};
    QString textoAlFoco_;
    int ultimoCampo_ = 1;
    bool cerrando_ = false;
    bool comprobandoNif_ = false;
    bool aplicandoConcepto_ = false;
    // The taxpayer whose clients the NIF shown was checked against.
    QString codigoDelNif_;
    // The taxpayer and activity of the last entry saved: Repeat repeats it for them only.
    QString ultimoMovimientoDe_;
    // A save asked for: the box it is asked from counts as left, and a refused NIF stops it.
    bool grabandoCampo_ = false;
    // The activity's entries.
    ListaMovimientos listaMov_;
    EntradaMostrada entrada_;
};

// Registers the entry window's opener with the main window's options.
void RegistrarMovimientos();
