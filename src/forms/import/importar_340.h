#pragma once

#include "platform/text/importe.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class BaseDatos;
class ImpresoCargado;
class PasoImportacion;
struct FuenteImportacion;
struct ImportacionImpreso;

// Model 340, the return of the register books: one 500-character line per VAT line that the
// register books hold (LineaLibrosIva, as the VAT register prints them) of every general-regime
// invoice of the period that names a client or supplier, kept in the work file that the model's
// file writer completes. Positions 1 to 17 are left for the writer.

// What a line is built from: an entry's fields (nothing where the column is Null).
struct Entrada340 {
    QString tipoIG, claseMov, nif, nifRepresentante, claveNif, nifPais;
    qint64 contadorCliente = 0;
    std::optional<QDate> fechaFactura, fecha, fechaCobro, fechaUtilizacion;
    QString claveCriterioCaja, medioCriterioCaja, cuentaCriterioCaja;
    std::optional<Importe> importeCriterioCaja;
    std::array<std::optional<Importe>, 3> porcentajeIva, base, cuota, porcentajeEquiva, equivalencia;
    std::array<QString, 3> deducible; // "Sí", "No", "Ex"
    std::optional<Importe> baseACoste, prorrataAnual, regulaAnualCuota, regulaDedEfectuada;
    std::optional<qint64> numeroRegistro, plazoOperacion;
    QString comentario, idFacturaRectificativa, numeroFactura, identificacionBien, tipoOperacion,
        claveDeclarado, descripcionBien, domicilioOperador, poblacionOperador,
        codigoPostalOperador, documentacion;
    QString serieFactura, concepto; // to name the entry to the user
};

// The entry's client or supplier row.
struct Cliente340 {
    QString nombre, codigoPais;
};

// The lines of the four books and the running totals over every line, each amount as the line
// writes it (rounded once to the cent), so that the declarant's totals add up to the lines.
struct Trabajo340 {
    enum Libro { Expedidas, Recibidas, Inversion, Intracomunitarias };
    std::array<QStringList, 4> libros;
    qint64 registros = 0;
    Importe bases, cuotas, totales;
    // The entries whose party has no client or supplier row, or one with a blank name, and so no
    // name for the file: each named with its NIF. The work file is not written while there is one.
    QStringList errores;

    // The lines in the order the work file holds them.
    QStringList lineas() const;
};

// Adds the lines of one entry, one per VAT line that the register books hold (LineaLibrosIva), in
// whichever book; an entry with none adds nothing. cliente is nothing when its row does not exist,
// and the entry is then named among the errores instead, as is one whose row's name is blank, or
// one with a negative VAT or surcharge rate, proration, term or amount collected or paid (fields
// the design takes without sign).
void AnadirEntrada340(Trabajo340& trabajo, const Entrada340& entrada, const Cliente340* cliente);

// The work file of one taxpayer and period in the private scratch folder: another taxpayer's or
// another period's import never stands in for this one's.
QString FicheroTrabajo340(const QString& carpeta, const QString& codigo, const QString& periodo);

// The months an import selects: the period's own month for a monthly filer, else the quarter's.
QList<int> MesesImportacion340(const QString& periodo, bool mensual);

// Reads the period's entries (each client or supplier once) into a work file's lines: those whose
// VAT period (MesIva, as the returns and the VAT summary place them) is one of the months. An
// entry's party is the client or supplier it points to, else the first one of its NIF.
Trabajo340 Leer340(BaseDatos& db, const QString& codigo, const QList<int>& meses,
                   PasoImportacion& paso);

// Writes the lines, each ended by CR LF, as the whole work file at ruta (owner-only); raises the
// file error when it cannot, leaving what stood there.
void GrabarTrabajo340(const QString& ruta, const Trabajo340& trabajo);

// The section of the 340 in the import of the summaries: the work file, written whole (empty
// when the period has no entries, so that no earlier import is filed in its place), and the
// count and totals of its lines on page 1. An entry without its party's name stops it: the
// entries are named, and no work file is left for the period, so that no file is written.
void Importar340(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso);
