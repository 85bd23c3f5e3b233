#pragma once

#include "utilities/ventana_copia.h"

// "Copia de Seguridad": the backup of the data directory's databases (the origin, fixed) to the
// folder or removable medium chosen with " Buscar Destino ". The main window closes the databases
// before showing it and opens them again when it closes.
class FicheroSeparar : public VentanaCopia {
    Q_OBJECT
public:
    explicit FicheroSeparar(QWidget* padre = nullptr);

    void ElegirDestino();
    // "&Inicio": the backup to the destination shown.
    void OpSeparar();
};

// Registers the backup and the restore windows with the main window's options.
void RegistrarCopiaRestauracion();
