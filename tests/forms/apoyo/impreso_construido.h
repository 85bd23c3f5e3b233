#pragma once

#include "core/tratar_error.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/registro_datos.h"
#include "platform/db/base_datos.h"

#include <QString>

// Every error the engine reports fails the test.
class SinErrores : public InformadorErrores {
public:
    SinErrores();
    ~SinErrores() override;
    int tratar(const QString& modulo, const QString& procedimiento, const QString& contexto,
               const ErrorSistema& error) override;

private:
    InformadorErrores* anterior_;
};

class EspacioTrabajo;

// A new data database at the path holding only the stored forms' table, from the schema source.
BaseDatos CrearDatos(EspacioTrabajo& espacio, const QString& ruta);

// A quarterly or monthly taxpayer, as the forms read it.
RegistroMapa ContribuyentePrueba(bool mensual);

// Loads a model for a period from the forms database the build compiled, as the form window
// loads it (nothing stored, so a later period's question about the earlier one is answered yes),
// for the taxpayer given. False when it could not be loaded.
bool CargarImpresoConstruido(ImpresoCargado& impreso, const QString& modelo, const QString& periodo,
                             const RegistroDatos& contribuyente);
