#pragma once

#include "listings/limites_listado.h"
#include "listings/renumeracion.h"

#include <QString>
#include <array>
#include <optional>

// The rules of the renumbering window LimitesRenum over the texts of its fields; the window only
// binds its controls to these.

// The fields Cmp(0) to Cmp(8).
namespace CampoRenum {
enum : int {
    Codigo = 0,
    TipoActividad = 1,
    Facturas = 2, // "Emitidas" or "Recibidas"
    Desde = 3,
    Hasta = 4,
    Serie = 5,
    Numero = 6,
    Nombre = 7,    // shown: the taxpayer's name
    Actividad = 8, // shown: the chosen activity
};
} // namespace CampoRenum

struct CamposRenum {
    std::array<QString, 9> cmp;
    // The Contador of the activity chosen in its browse; 0 none.
    qint64 actividad = 0;
};

// The checks of "&Aceptar", in order (title "Validar"); nothing when every one passes.
// codigoExiste is whether the trimmed code names a taxpayer.
std::optional<FalloLimites> ValidarLimitesRenum(const CamposRenum& campos, bool codigoExiste);

// The renumbering the fields ask for, once they passed the checks.
PeticionRenum PeticionDeCampos(const CamposRenum& campos);

// The field that takes the focus after a refusal of the plan the user can mend there.
int CampoDelRechazo(PlanRenum::Rechazo rechazo);
