#pragma once

#include "listings/informe_libro.h"
#include "listings/libro_registro.h"
#include "platform/report/informe.h"

#include <QStringList>
#include <vector>

// The VAT register of issued or received invoices (ListadoLibroRegistro): one row per VAT line of
// each invoice of the limits, the invoice's own columns on its first row only, grouped by the
// quarter it was booked in (its settlement period) with the quarter's sums, and the totals.

// Whether a VAT line of an entry has a row in the register, as LineaLibrosIva decides for the
// register and for the file of the register books alike.
bool LineaEnLibroIva(const MovimientoLibro& movimiento, const LineaIva& linea);

// The rows of the entries, one per line that has a row (LineaEnLibroIva); an exempt line prints
// "Ex". Within a quarter, issued invoices in order of date and of number (nine
// characters, zeros on the left), received ones of date and register number. Under the cash criterion every row carries
// the collection or payment, which the report prints under the invoice.
std::vector<FilaLibro> FilasLibroIva(const std::vector<MovimientoLibro>& movimientos,
                                     const ClientesLibro& clientes, bool emitidas);

// The columns the report reads from the work table.
const QStringList& ColumnasLibroIva();
Informes::Informe InformeLibroIva(const CabeceraLibro& cabecera, bool emitidas);

// "Facturas Emitidas" or "Facturas Recibidas".
QString TituloLibroIva(bool emitidas);

// The listing of the main window's "I.V.A.": the limits in LimitesMov ("LR"), the book in the
// preview.
void ListadoLibroRegistro();
