#pragma once

#include "maintenance/brw_llamada.h"
#include "maintenance/registro_leido.h"
#include "maintenance/ventana_mantenimiento_base.h"

#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QFrame;
class QListWidget;
class Recordset;

// A record window of the master files: the taxpayer window, the person windows, the activity
// cards and the regularisation windows. Besides the fields it has the folder tabs, the title box,
// the button strip and, for some windows, the family flags and the notices; a control the window
// lacks answers nullptr and is skipped by the record engine.
//
// The window's Tag (PonerTag on the window) is the Contador of the record to open on; its
// Parametros property the number of its own folder tab.
class VentanaRegistro : public VentanaMantenimientoBase {
public:
    virtual QLabel* LbMnt(int /*indice*/) const { return nullptr; }    // folder tabs 0..14
    virtual QFrame* Carpeta(int /*indice*/) const { return nullptr; }  // their tab shapes
    virtual QLabel* LbCod() const { return nullptr; }                  // the taxpayer title
    virtual QFrame* ShCod() const { return nullptr; }                  // the box behind it
    virtual QLabel* ImMov(int /*indice*/) const { return nullptr; }    // button pictures
    virtual QLabel* ImOp(int /*indice*/) const { return nullptr; }
    virtual QCheckBox* ChInterviene(int /*indice*/) const { return nullptr; } // 1..5
    virtual QListWidget* LsAvisos() const { return nullptr; }

    // The window's recordset: the taxpayer's rows of its table. nullptr when it keeps none.
    virtual Recordset* recordset() = 0;

    // The click handlers of the buttons, by which the keys reach them too: a window with
    // handling of its own overrides them and calls the engine for the rest.
    virtual void LbOp_Click(int indice);
    virtual void LbMov_Click(int indice);

    // The code of the taxpayer whose rows the window shows: the Codigo of the current record, else
    // the taxpayer window's code.
    virtual QString codigoContribuyente();

    // The objective-estimation card's previous data (AnoInicioActividad ... NumeroBateas).
    QStringList DatosPrevios;
    // The shown record as it was read, or as this window last stored it: the save finds by it
    // whether another copy of the program changed the row meanwhile.
    RegistroLeido registroLeido;

    bool hayRegistros() override;
    bool regGrabar() override;

    // The steps of the record engine in which windows differ. The defaults are the shared flow,
    // read from the window's description in the field dictionary; a window overrides the step it
    // does its own way, so a new window needs no change to the engine.

    // The table the window keeps; empty when it keeps none.
    virtual QString tablaRegistro();
    // The browse that chooses a record (Ctrl+B) and going to the chosen one: by default the
    // taxpayer's rows of the window's browse, found by their Contador.
    virtual PeticionBrw brwRegistro(Recordset& rs);
    virtual void situarEnElegido(Recordset& rs, const RespuestaBrw& respuesta);
    // After the first record of an empty table was added on opening.
    virtual void trasCrearPrimerRegistro() {}
    // After the record was copied into the fields: the controls that are not fields.
    virtual void trasPresentar(Recordset& rs);
    // A card's derived figures computed afresh from what it shows: once a record is presented
    // (a figure that differs from the stored one then marks the record changed) and before every
    // save, after the boxes left. Nothing for a window without figures of its own.
    virtual void recalcularCifras() {}
    // Runs one step of a save with its retry; false when the save is to stop.
    using PasoGrabacion = std::function<bool(const std::function<void()>& paso)>;
    // Inside the save's transaction, after the fields went into the row: the columns that are
    // not fields, each written through paso. False when the save is to stop.
    virtual bool antesDeGrabar(Recordset& rs, const PasoGrabacion& paso);
    // The TipoActividad of the entries that go with a deleted row; empty when none do.
    virtual QString tipoActividadMovimientos();
    // Whether the window regularises (Ctrl+R), and the regularisation window for the record on
    // show: empty when its activity is not one that regularises.
    virtual bool tieneRegularizacion();
    virtual QString regularizacion();
};

// The services of windows above the record engine that it opens: the browse grid, the record
// card, the models window, the favourites menu, the regularisation windows, the taxpayer window's
// folders and its notices. The program fills them at start-up; a service not set does nothing
// (a browse answers empty).
struct ServiciosMantenimiento {
    // Stands in for the browse grid (see LlamarBrw): the chosen row's fields, none when cancelled.
    std::function<RespuestaBrw(const PeticionBrw& peticion)> brwLlamada;
    std::function<void(VentanaRegistro& ventana, const QString& codigo, const QString& titulo)>
        listarFicha;
    std::function<void(const QString& codigo)> abrirModelos;
    std::function<void(VentanaRegistro& ventana)> menuFavoritos;
    // The regularisation window of that name ("Regula", "RegulaIGIC", "RegulaAgr",
    // "RegulaModulos"), modal, over the open activity card.
    std::function<void(const QString& nombre, VentanaRegistro& ventana)> abrirRegularizacion;
    // The taxpayer window opens its folder tab's window on the record of that key.
    std::function<void(int carpeta, const QString& clave)> abrirCarpeta;
    // The open taxpayer window, whose fields give the current taxpayer; nullptr when closed.
    std::function<VentanaCampos*()> ventanaContribuyente;
    // The pending-form notices of the taxpayer into the list.
    std::function<void(const QString& codigo, QListWidget* lista)> avisosMostrar;
};

ServiciosMantenimiento& Servicios();
