#pragma once

#include "core/ventana_mantenimiento.h"
#include "maintenance/ayuda_campos.h"
#include "maintenance/conversion_campo.h"
#include "maintenance/lista_campo.h"

// The field operations of a master-data window, done by the maintenance routines: the record
// windows derive from it and add their controls and their record operations.
class VentanaMantenimientoBase : public VentanaMantenimiento {
public:
    void formatearCampo(QLineEdit* campo, bool saliendo) override {
        FormatearCampo(campo, saliendo);
    }
    void mostrarLista(QLineEdit* campo) override { MostrarLista(LsCmp(), campo); }
    QString textoAyuda(const QString& clave) override { return TextoAyuda(*this, clave); }
};
