#pragma once

#include "maintenance/diccionario_campos.h"

// The dictionary's tables read into window descriptions, every window in a fixed order.
QList<DiccionarioVentana> ConstruirDiccionario();
