#pragma once

#include "platform/db/base_datos.h"
#include "platform/db/recordset.h"

#include <QString>

class EspacioTrabajo;
class ImpresoCargado;
struct ContextoImpreso;

// The tables behind an open form: its layout and definitions (Posiciones) and help texts
// (Ayudas) in the forms database, and the values the user keeps (Liquidaciones) in the data
// database. A stored form is keyed by the prefix and the stored code ("E00012", "S12345678Z"),
// the model column ("303E") and the period; those always reach the statements as parameters.
// Failures go to the error reporter with the form window's name.
class ImpresoAlmacenado {
public:
    ImpresoAlmacenado(EspacioTrabajo& espacio, BaseDatos datos, BaseDatos legal);
    ~ImpresoAlmacenado();
    ImpresoAlmacenado(const ImpresoAlmacenado&) = delete;
    ImpresoAlmacenado& operator=(const ImpresoAlmacenado&) = delete;

    // Opens Liquidaciones (optimistic locking) and, read-only, Posiciones and Ayudas, each on
    // its index "Principal". False when one could not be opened.
    bool AbrirFicheros();
    void CerrarFicheros();

    // Fills the form from the definitions of its model and period (those of period "1" when its
    // own period has none) and the stored values of its key; a box without a stored value starts
    // from its definition. Asks before opening a period whose previous period was not filed. Does
    // not recalculate. False when the load failed or the user chose not to go on.
    bool CargarImpreso(ImpresoCargado& impreso);

    // Whether Liquidaciones may hold values of the form from this page on.
    bool HayValores(const QString& clave, const QString& modeloColumna, const QString& periodo,
                    int hoja);
    // The help text under a key (model, page in two digits, box in three), empty when none.
    QString RetornaAyuda(const QString& clave);

    // Rewrites the stored form whole from the loaded one, in one transaction: on failure the
    // stored form stays as it was and the answer is false.
    bool OpAceptar(const ImpresoCargado& impreso);
    // Deletes the stored form after asking; true when it was deleted.
    bool OpEliminar(const ContextoImpreso& contexto);

private:
    EspacioTrabajo& espacio_;
    BaseDatos datos_;
    BaseDatos legal_;
    Recordset liquidaciones_;
    Recordset posiciones_;
    Recordset ayudas_;
};

// The period before a period: "1" for "2", "11" for "12"; empty for "1", "01" and "A".
QString PeriodoAnterior(const QString& periodo);
