#pragma once

#include "platform/error_sistema.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <xlsxwriter.h>

// The spreadsheet workbooks (.xlsx) the program writes itself, without an office suite: a data
// grid's and a report's.
namespace Informes {

// Faults of the spreadsheet, with the number the spreadsheet program's automation gave.
inline constexpr long kErrorHoja = 1004;

// A failure of the library raises kErrorHoja with the library's message.
void Comprobar(lxw_error error);

// An open workbook, closed (and so written) once. Rows go to disk as they are written, so they must
// be written in order.
class Libro {
public:
    // temporal: a private folder for the rows until the file is written.
    Libro(const QString& ruta, const QByteArray& temporal);
    ~Libro();
    Libro(const Libro&) = delete;
    Libro& operator=(const Libro&) = delete;

    lxw_workbook* get() const { return libro_; }
    // Writes the file. Answers 0, or the errno of a full or failing disk (ENOSPC, EDQUOT, EFBIG,
    // EIO), which the library's own message for a failed write does not name; any other failure
    // raises kErrorHoja.
    [[nodiscard]] int cerrar();

private:
    lxw_workbook* libro_ = nullptr;
};

// The number formats of typed cells: amounts "#,##0.00", dates, dates with their time.
struct FormatosCelda {
    lxw_format* importe = nullptr;
    lxw_format* fecha = nullptr;
    lxw_format* fechaHora = nullptr;
};
FormatosCelda CrearFormatosCelda(lxw_workbook* libro);

// Writes one value in the cell with its own type, so that amounts and dates stay numbers and codes
// keep their leading zeros; Null leaves the cell empty. Answers the value as a text, for a progress
// label or the column's width.
QString EscribirCelda(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t columna, const QVariant& valor,
                      const FormatosCelda& formatos);

} // namespace Informes
