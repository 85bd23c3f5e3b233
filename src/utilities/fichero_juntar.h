#pragma once

#include "utilities/ventana_copia.h"

class QCheckBox;

// "Restaurar Copia de Seguridad": the restore into the data directory (the destination, fixed) of
// the backup in the folder or removable medium chosen with " Buscar Origen ". The databases there
// now are always saved first: ChCopia is ticked and cannot be changed. The main window closes the
// databases before showing it and opens them again when it closes.
class FicheroJuntar : public VentanaCopia {
    Q_OBJECT
public:
    explicit FicheroJuntar(QWidget* padre = nullptr);

    QCheckBox* ChCopia() const { return chCopia_; }

    void ElegirOrigen();
    // "&Inicio": the restore from the origin shown.
    void OpUnir();

private:
    QCheckBox* chCopia_;
};
