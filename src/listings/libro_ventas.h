#pragma once

#include "listings/informe_libro.h"
#include "listings/libro_registro.h"
#include "platform/report/informe.h"

#include <QStringList>
#include <array>
#include <vector>

// The income-tax registers of sales and income, or of purchases and expenses
// (ListadoVentasCompras): one row per entry of the limits, its income-tax amount in the column of
// its concept (1 to 13), each column headed by the concept's name.

// The amount an entry adds to the register: what it adds to its activity's income or expenses
// (RentaDeAsiento), so that the register of the year adds up to the activity's figures. A fund
// provision or outlay, a capital good bought and an entry with no line for income tax add
// nothing, and give no row.
Importe ImporteRenta(const MovimientoLibro& movimiento);

struct LibroVentas {
    std::vector<FilaLibro> filas;
    // Entries of concepts 14 and 15, which have no column: named after the book.
    std::vector<MovimientoLibro> sinColumna;
    // The concepts (1 to 13) that have rows.
    std::array<bool, 13> usados{};
};

// The rows in order of the date printed (the invoice's own, or the entry's) and of the number
// (fourteen characters, zeros on the left); entries of concept 0 or of amount 0 give none.
LibroVentas FilasLibroVentas(const std::vector<MovimientoLibro>& movimientos,
                             const ClientesLibro& clientes, bool ventas);

const QStringList& ColumnasLibroVentas();
// The columns: the concepts with a name, and those without one that have rows (headed
// "Concepto n"), side by side.
Informes::Informe InformeLibroVentas(const CabeceraLibro& cabecera, bool ventas,
                                     const std::array<QString, 13>& titulos,
                                     const std::array<bool, 13>& usados);
QString TituloLibroVentas(bool ventas);
// The notice of the entries of concepts 14 and 15; empty when there are none.
QString AvisoSinColumna(const std::vector<MovimientoLibro>& movimientos, bool ventas);

// The listing of the main window's "Renta": the limits in LimitesMov ("VC"), the book in the
// preview.
void ListadoVentasCompras();
