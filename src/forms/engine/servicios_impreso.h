#pragma once

#include "platform/text/importe.h"

#include <QString>
#include <QStringList>
#include <functional>

class ImpresoCargado;
struct CampoImpreso;
class QWidget;

// What the form window hands to the import and output subsystems, which register themselves at
// start-up. While one is not registered, its command tells the user it is not available and
// changes nothing.

// The arguments of an import: the taxpayer code, the period, the model code, the participation
// (100 for a taxpayer's own form, the partner's share for a partner's), the open form, the
// prefix and the identifier (the taxpayer code, or the partner's NIF), and the mortgage payment
// field, which the import may change.
struct ImportacionImpreso {
    QString codigoContribuyente;
    QString periodo;
    QString codigoModelo;
    Importe participacion;
    ImpresoCargado* impreso = nullptr;
    QString prefijo;
    QString identificador;
    QString pagoHipoteca;
};

// What the output dialog is given: its Tag (prefix and stored code), its Parametros (period,
// model code, "E" and the page shown), the payment mark of the direct-debit box, and whether it
// opens off the screen (the certificates).
struct SalidaImpreso {
    QString tag;
    QString codigoContribuyente; // the taxpayer's code, on a partner's form too
    QString parametros;
    QString marcaPago;
    bool fueraDePantalla = false;
    ImpresoCargado* impreso = nullptr;
    QWidget* padre = nullptr;
};

struct ServiciosImpreso {
    // The imports, by model: the summaries and certificates, models 184 and 008, the others.
    std::function<void(ImportacionImpreso&)> importarDatosResumenes;
    std::function<void(ImportacionImpreso&)> cargarValImportar;
    std::function<void(ImportacionImpreso&)> importarDatosModelo;
    // The summaries and certificates whose import is built; the others have none.
    QStringList resumenesConImportacion;
    // The output dialog, and the forms produced from their PDF template; salida says which
    // form, period and window, for the draft offered when no PDF can be made.
    std::function<void(const SalidaImpreso&)> imprimir;
    std::function<void(const QString& plantilla, const QStringList& valores, const SalidaImpreso& salida)>
        generarPdfModelo;
    std::function<void(ImpresoCargado&, const SalidaImpreso& salida)> pdfModelo210;
    std::function<void(ImpresoCargado&, const SalidaImpreso& salida)> pdfModelo840;
    // The window that saves a telematic file the import wrote itself to the scratch folder, the
    // model followed by ".LAS" (models 190 and 347), shown modally.
    std::function<void(const QString& modelo, QWidget* padre)> grabaTelema;
    // The certificates that do not fit on their form's sheets, printed straight away: certificate
    // i (0 to cuantos - 1) is sheet 1 of the copy once rellenar(i) has written it, drawn on the
    // model's page picture, through the print dialog or to a PDF file.
    std::function<void(const QString& modelo, ImpresoCargado& copia, int cuantos,
                       const std::function<void(int)>& rellenar)>
        imprimirCertificados;
};
ServiciosImpreso& ServiciosDeImpreso();

// The name of the file an import writes itself to the scratch folder for that window: the one
// name the writer and the window use.
inline QString FicheroDirecto(const QString& modelo) { return modelo + QStringLiteral(".LAS"); }

// Whether the model is typed by hand: the books hold nothing that fills it (the census and
// premises forms, 308, 309, 349, 370, 371, 193 and 007).
bool ModeloSinImportacion(const QString& codigoModelo);
// "No existen datos para realizar la importación", the answer of an import with nothing to fill.
void AvisarSinDatosImportacion();

// The refusal of a telematic file that cannot be written whole: the model, what stops it (the
// first ten lines, then how many more there are), and that no file was written, in the
// destination directory when the user chose one.
QString TextoFicheroIncompleto(const QString& modelo, const QStringList& errores, bool enDestino);
// The same refusal from an import that writes the file itself (title "Importación").
void AvisarFicheroIncompletoImportacion(const QString& modelo, const QStringList& errores);

// Which import serves a model; null when it is not registered.
const std::function<void(ImportacionImpreso&)>& ImportacionDeModelo(const QString& codigoModelo);

// Clears every box before an import, back to the value it starts with on a blank form (its
// default or taxpayer datum, else nothing); on model 347's cover page (33) the boxes the user types
// and the import does not write (5 to 8 and 10 to 13) keep what they hold.
void LimpiarParaImportar(ImpresoCargado& impreso);

// A box of a model 303 typed over (its page and slot): when it is the base or the quota of a rate
// row of page 1, the row counts as one line typed by hand from then on. The import keeps with each
// row how many entry lines it added up (boxes 89 to 94), whose roundings the file's check of the
// row's quota allows for; once typed over, those lines are no longer what the row shows.
void CasillaTecleada303(ImpresoCargado& impreso, int hoja, int slot);

// The direct-debit mark for the output dialog, from the model's result box: "False" when it is
// zero or less, "True" when it is positive, "1" when moreover the taxpayer pays by direct debit;
// empty for a model without a payable result. The dialog offers direct debit only on "True" or
// "1".
QString MarcaPago(const ImpresoCargado& impreso, const QString& codigoModelo,
                  bool domiciliaPago);

// A box as a PDF template receives it: its number as text when it is not zero, otherwise its
// text; a check box at zero gives "Sí" when its text is not blank, else "Off".
QString ValorCasillaPdf(const CampoImpreso& casilla, bool marca);

// The value lists that fill the PDF templates of form 01 (model "004"), form 01C and model 030:
// a box's number as text when it is not zero, otherwise its text; check boxes "Sí" or "Off".
QStringList ValoresPdf004(const ImpresoCargado& impreso);
QStringList ValoresPdf01C(const ImpresoCargado& impreso);
QStringList ValoresPdf030(const ImpresoCargado& impreso);
