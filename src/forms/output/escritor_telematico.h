#pragma once

#include "forms/output/destino_agencia.h"
#include "forms/output/registro_hoja.h"
#include "platform/db/base_datos.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class ImpresoCargado;
class RegistroDatos;

// What the output dialog asks of a telematic writer.
struct PeticionTelematica {
    QString modelo;       // as the form is stored ("303", "130", "110" for 111)
    QString periodo;      // "1" to "4", "01" to "12" or "A"
    int opcion = 4;       // 0 PDF, 4 telematic file
    int boton = 1;        // 1 "Aceptar", 2 "Enviar AEAT"
    bool domiciliaPago = false;
    QString fichero;      // the destination's file name
    QString directorio;   // the destination directory
};

// Where a run reads and writes.
struct EntornoTelematico {
    ImpresoCargado* impreso = nullptr;
    const RegistroDatos* contribuyente = nullptr;
    const RegistroDatos* socio = nullptr;
    QString codigo;          // the taxpayer's code, for the filing history
    BaseDatos general;       // holds Historico; when closed nothing is recorded
    QString carpetaDisenos;  // the year folder with the layouts
    QString carpetaTrabajo;  // the private scratch folder
    QDate hoy;
};

// How a run ended.
struct ResultadoTelematico {
    bool terminado = false;   // the whole file is at the destination
    bool sinReemplazar = false; // the user kept the file of that name: nothing was written
    QString rutaDestino;
    QString tipoResultado;    // the kind of result written ("I", " G", ...)
    int tipoDeclaracion = 0;  // the kind of payment
    bool conectarAgencia = false; // the run would hand the file to the agency's pages
    QString modelo;           // the model of the file written ("111" for 110)
    // The agency's post the writer chose in place of its model's hand-over, and the 390's three
    // characters that go with it.
    std::optional<ValidacionAEAT> validacion;
    QString ana;
    QStringList errores;      // the fields that could not be filled
};

// What the writers share.
namespace EscritorTelematico {

// The notice of a model without layout.
void AvisarSinDiseno();
// The layout filler's state for a run of the output's form, taxpayer, option and date.
EstadoRegistro Estado(const PeticionTelematica& peticion, const EntornoTelematico& entorno,
                      const QString& modelo);
// Whether the current taxpayer is in the tax current-account scheme.
bool CuentaCorrienteTributaria(const EntornoTelematico& entorno);
// The text written as a file: Windows-1252, one line ending in CR LF.
QByteArray BytesFichero(const QString& texto);
// Ends a run whose records are built: a run with field errors tells the user the file is
// incomplete and writes nothing at the destination; otherwise the file is written (scratch and
// destination; a file of that name is replaced only on the user's word), the result recorded in the history (not when modeloHistorico is empty) and the
// user told the recording ended, unless the file goes on to the agency (conectarAgencia: "Enviar
// AEAT" or the PDF, for a model the agency takes it for).
ResultadoTelematico Terminar(const PeticionTelematica& peticion, EntornoTelematico& entorno,
                             const QString& modeloFichero, const QString& texto,
                             const QStringList& errores, const QString& modeloHistorico,
                             const QString& periodoHistorico, double importeHistorico);

} // namespace EscritorTelematico

// The quarterly or monthly VAT return (model 303) as "303.LAS".
ResultadoTelematico PDFImprime303(const PeticionTelematica& peticion, EntornoTelematico& entorno);

// The annual VAT summary (model 390) as "390.LAS", without a filing-history record.
ResultadoTelematico PDFImprime390(const PeticionTelematica& peticion, EntornoTelematico& entorno);

// The file of a self-assessment: models 110 (written as 111), 115, 130, 131, 308, 309, 310, 311,
// 370 and 371.
ResultadoTelematico PDFImprimeAutoliquidacion(const PeticionTelematica& peticion,
                                              EntornoTelematico& entorno);
