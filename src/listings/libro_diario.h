#pragma once

#include "listings/informe_libro.h"
#include "listings/libro_registro.h"
#include "platform/report/informe.h"

#include <QStringList>
#include <vector>

// The journals of income and of expenses (ListadoDiario): every entry of the side in the days
// given, one row per VAT line with a base whatever its flags, the entry's own columns on its first
// row only, grouped by the quarter of the entry date with the quarter's sums, and the totals.

// The rows in order of entry date and of invoice number (income, nine characters with zeros on
// the left) or register number (expenses). The client or supplier is the one in the file, found
// by the entry's counter or its NIF; one not in the file leaves both columns blank.
std::vector<FilaLibro> FilasLibroDiario(const std::vector<MovimientoLibro>& movimientos,
                                        const ClientesLibro& clientes, bool ingresos);

const QStringList& ColumnasLibroDiario();
Informes::Informe InformeLibroDiario(const CabeceraLibro& cabecera, bool ingresos);
// "Diario de Ingresos" or "Diario de Gastos".
QString TituloLibroDiario(bool ingresos);

// The listing of the main window's "Diario Ingresos - Gastos": the limits in LimitesMov ("D"),
// the journal in the preview.
void ListadoDiario();
