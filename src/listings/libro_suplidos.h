#pragma once

#include "listings/informe_libro.h"
#include "listings/libro_registro.h"
#include "platform/report/informe.h"

#include <QStringList>
#include <vector>

// The lists of outlays made on a client's behalf (class "S") and of fund provisions received
// ("P") (ListadoSuplidosFondos): one row per entry of the class, with the total of their amounts.

// The rows in order of entry date and register number (outlays) or invoice number, nine
// characters with zeros on the left (provisions). Each entry once, with its own NIF; the name
// is its client's or supplier's in the file, blank when there is none.
std::vector<FilaLibro> FilasLibroSuplidos(const std::vector<MovimientoLibro>& movimientos,
                                          const ClientesLibro& clientes, bool suplidos);

const QStringList& ColumnasLibroSuplidos();
Informes::Informe InformeLibroSuplidos(const CabeceraLibro& cabecera);
// "Listado de Suplidos" or "Provisión de Fondos".
QString TituloLibroSuplidos(bool suplidos);

// The listing of "Suplidos" ("S") and "Provisiones" ("P"): the limits in LimitesSupProv, taken
// from the entry window when the list was started from its books menu, the list in the preview.
void ListadoSuplidosFondos(const QString& clase);
