#pragma once

#include "platform/ui/dialogos.h"

#include <QList>

namespace Dialogos {

// What a message box style means: the buttons in the order the program names them, the one that
// has the focus, the icon, and the answer when the box is dismissed with Esc or its close button:
// Cancelar where there is one, No on a Yes/No box, Anular on Anular/Reintentar/Ignorar.
struct EstiloMensaje {
    QList<Respuesta> botones;
    Respuesta defecto = Respuesta::Aceptar;
    int icono = Icono::Ninguno;
    Respuesta escape = Respuesta::Aceptar;
};

EstiloMensaje DescomponerEstilo(int estilo);

} // namespace Dialogos
