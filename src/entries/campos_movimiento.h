#pragma once

#include "platform/text/importe.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

// The entry window's 60 fields Cmp(0) to Cmp(59): what each shows, its format and list, and
// whether it is a column of "Movimientos". The texts of the fields travel as one array through
// the VAT computation, the validation and the save, so that they can be worked on without a
// window.

inline constexpr int kCamposMov = 60;
using CamposMov = std::array<QString, kCamposMov>;

// Field numbers.
namespace CampoMov {
enum : int {
    Codigo = 0,
    Nom = 1,
    TipoActividad = 2,
    FechaE = 3,
    TipoIG = 4,
    RegimenIva = 5,
    Fecha = 6,
    NumConcepto = 7,
    Concepto = 8,
    Nif = 9,
    Nombre = 10,
    Provincia = 19,
    Total = 20,
    Retencion = 21,
    ClaseMov = 22,
    FechaFactura = 23,
    SerieFactura = 24,
    NumeroFactura = 25,
    NumeroRegistro = 26,
    Comentario = 27,
    PorcentajeIva1 = 28,
    BaseImponible1 = 29,
    CuotaIva1 = 30,
    PorcentajeEquiva1 = 31,
    CuotaEquivalencia1 = 32,
    IvaDeducible1 = 33,
    IRPF1 = 34,
    C3471 = 35,
    PorcentajeIva2 = 36,
    BaseImponible2 = 37,
    IvaDeducible2 = 41,
    PorcentajeIva3 = 44,
    BaseImponible3 = 45,
    IvaDeducible3 = 49,
    C3473 = 51,
    DesActividad = 52,
    ContadorCliPro = 53,
    Metalico = 54,
    FechaCobro = 55,
    ImporteCobro = 56,
    ClaveCaja = 57,
    MedioCaja = 58,
    CuentaCaja = 59,
};
} // namespace CampoMov

struct DefinicionCampoMov {
    const char* columna; // the database field name
    const char* formato; // format code, as written (padded to five characters in the Tag)
    const char* lista;   // value list name, "" for none
    int filas;           // rows the drop list shows
    int ayuda;           // help index
    const char* etiqueta;
    bool guardado; // a column of "Movimientos"
};

const std::array<DefinicionCampoMov, kCamposMov>& CamposMovimiento();

// The named value lists of the entry window ("SINO", "REGIMEN", "TIPOIG", "IVADEDUCIBLE",
// "ACTIVIDAD", "MEDIOCRITERIOCAJA", "CLASEMOV"), the name compared in upper case. Any other name
// tells the user and gives the empty text.
QString AsignaListaMov(const QString& nombre);

// The field's Tag: the format code padded to five characters, then "@" or "****", the rows in two
// digits and the value list.
QString TagCampoMov(int campo);

// The display expression of a column of codes of a named list, for a query's field list:
// ",iif(TipoIG='I','Ingreso',iif(TipoIG='G','Gasto','')) as vTipoIG". Empty for a name that
// has no list.
QString SelectValToListaMov(const QString& lista, const QString& columna);

// The display text and code of a field's list.
QString CodigoListaMov(int campo, const QString& texto);
QString TextoListaMov(int campo, const QString& codigo);

// The display text of an activity's VAT regime code, the one mapping shared with the generators:
// "A", "S", "R" and "E" are their own; anything else is "General".
QString TextoRegimenActividad(const QString& codigo);

// The kind letter of the activity shown in field 2: "Mod.Agraria" "A", "Directa" "D", else "E".
QString LetraActividad(const QString& texto);

// A date typed as four characters becomes "dd/mm"; any other text comes back as it is.
QString NormalizarDiaMes(const QString& texto);
// The day and month of a field (after NormalizarDiaMes) as a date of 2016, whatever the clock
// says; nothing when it is no day and month of that year.
std::optional<QDate> FechaDe2016(const QString& texto);
// The invoice date of an entry from its day and month: in the entry's year (01/02 booked on 20/08
// and 10/05 booked on 30/04 are of 2016), unless that dates it more than a few days after the
// entry, when it is of the year before (28/12 booked on 05/01 is of 2015); of the next year only
// a few days after an entry at the year's end (05/01 booked on 28/12 is of 2017); in 2016 when
// there is no entry date; nothing when it is no such day. Every place that completes an invoice
// date takes its year from here.
std::optional<QDate> FechaFacturaDe(const QString& factura, const QString& fechaMovimiento);
// "dd/mm" of a date.
QString DiaMes(const QDate& fecha);

// Amount fields: the text read as money (empty or unreadable is 0), and written as "0.00" with
// the decimal comma.
Importe ImporteDe(const QString& texto);
QString TextoImporte(Importe importe);
// An integer field, thousands separators allowed; 0 when empty.
qint64 EnteroDe(const QString& texto);
