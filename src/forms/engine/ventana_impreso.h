#pragma once

#include "forms/engine/impreso_almacenado.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/navegacion_campos.h"
#include "forms/engine/registro_datos.h"
#include "platform/ui/etiqueta_recortada.h"

#include <QDialog>
#include <QList>
#include <QString>

class HojaImpreso;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QScrollBar;

// The official form window (ImpresosPan): one form of a taxpayer (or partner) and period, page
// by page over its picture, with one edit box moved over the box that has the focus. The opener
// sets the Tag ("T303", "A390": annual or by period, and the model as the main window names it)
// and Parametros (the main window's option number, or a caption), and shows it modally; on its
// first showing it asks for the taxpayer and period through the code chooser (the partner chooser
// for models 130 and 131), unless the opener already gave the answer (Elegido).
class VentanaImpreso : public QDialog {
    Q_OBJECT
public:
    VentanaImpreso(const QString& tag, const QString& parametros, QWidget* padre = nullptr);
    ~VentanaImpreso() override;

    // The chooser's answer given beforehand ("E,<period>,<code>"): no chooser is shown.
    void Elegido(const QString& respuesta) { respuestaFija_ = respuesta; }

    // The controls, by their names.
    QLineEdit* Cmp(int indice) const { return cmp_[indice]; }
    HojaImpreso* PcFondo() const { return pcFondo_; }
    QScrollArea* PcWin() const { return pcWin_; }
    QScrollBar* Vs() const;
    QLabel* LbCod() const { return lbCod_; }
    // The status line: the box's help, shortened to the window's width.
    EtiquetaRecortada* Mensaje() const { return lbMensaje_; }
    QFrame* PcAyuda() const { return pcAyuda_; }
    QLabel* LbInfo() const { return lbInfo_; }
    // A menu entry by its control name: "Menu(25)" (&Grabar), "MHoja(30)", "MImpreso(3)",
    // "MnAyuda(0)"...
    QAction* Accion(const QString& nombre) const;

    ImpresoCargado& Impreso() { return impreso_; }
    int HojaActual() const { return hojaActual_; }
    int CampoActual() const { return campoActual_; }
    int TotalHojas() const { return totalHojas_; }
    int EstadoCambios() const { return estadoCambios_; }
    QString CodigoModelo() const { return codigoModelo_; }
    QString Periodo() const { return periodo_; }
    // Whether a form was loaded and is shown.
    bool Abierto() const { return abierto_; }

    // The commands of the menus.
    void PresentarHoja(int hoja);
    // The save: false when nothing was saved (a box's text its type cannot read is named).
    bool OpAceptar();
    void Grabar() { OpAceptar(); }
    void OpEliminar();
    void OpIniCampos();
    void OpImportar();
    void OpImprimir();
    void OpCambioCodigo();

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The value a box starts with by its definition (the taxpayer's data, a default text), as the
    // page reset gives it; a box without one is left as it is.
    void activar();
    bool elegir(const QString& periodoDado, bool ajustes349);
    bool cargarElegido();
    void cargarMenu();
    void cargarMenuAyudas();
    void elegirPagina(int indice);
    void irAHoja(int hoja);
    void entrarCampo(const BusquedaCampo& busqueda);
    void presentarCampo(int slot);
    void desplazarHoja();
    void guardarEdicion();
    // Leaves the box shown: a text its type cannot read is named, and the box kept (false);
    // otherwise the text is stored as the box will show it.
    bool dejarCampo();
    // Whether the box shown holds a text its type reads (nothing said).
    bool campoLegible();
    void cambio(int indice);
    bool reglas130(int indice);
    bool tecla(QLineEdit* edicion, QKeyEvent* evento);
    // The moves between boxes and the page's scrolling; true when the key was taken. Home and
    // End without Ctrl go on to the edit box, to move its caret.
    bool navegarCampos(int tecla, Qt::KeyboardModifiers estado);
    void seleccionarCampo(QPointF twips, Qt::MouseButton boton, Qt::KeyboardModifiers estado);
    void presentarValoresDeAyuda(int indice, const QString& texto);
    void ponerTexto(int indice, const QString& texto);
    CampoImpreso* campoActual();
    int pasoPixeles() const;

    QString tag_;
    QString parametros_;
    QString respuestaFija_;
    QString titulo_;
    QString codigoModelo_;
    QString periodo_;
    QString prefijo_ = QStringLiteral("E");
    QString codigoImpreso_;
    QString codigoContribuyente_;
    int hojaActual_ = 1;
    int campoActual_ = -1;
    int totalHojas_ = 0;
    int estadoCambios_ = 0;
    int paginaElegida_ = 0;
    int pasoTwips_ = 15;
    bool primeraVez_ = true;
    bool falloApertura_ = false;
    bool avisarSinImagen_ = true;
    bool abierto_ = false;
    bool descargada_ = false;
    bool cargarDatosContribuyente_ = false;
    bool bandera_[2] = {false, false};
    QString textoAyuda_;

    ImpresoCargado impreso_;
    ImpresoAlmacenado almacen_;
    RegistroRecordset contribuyente_;
    RegistroRecordset socio_;

    QScrollArea* pcWin_;
    HojaImpreso* pcFondo_;
    QLineEdit* cmp_[2];
    QLabel* lbCod_;
    EtiquetaRecortada* lbMensaje_;
    QFrame* pcAyuda_;
    QLabel* lbInfo_;
    QLabel* pcInfo_;
    QMenu* menuAyuda_;
    QList<QAction*> mImpreso_;
    QList<QAction*> navegacionHoja_;
    QHash<QString, QAction*> acciones_;
    QList<QString> documentos_;
};

// Opens model `modelo` (as the main window names it: "303", "110" for 111, "01") of taxpayer
// `codigo` for period `periodo` ("1" to "4", "01" to "12", "A"), modally, without the chooser.
void AbrirImpresoContribuyente(const QString& modelo, const QString& codigo,
                               const QString& periodo, QWidget* padre = nullptr);

// Registers the form window with the main window's options ("ImpresosPan").
void RegistrarVentanaImpreso();
