#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class ImpresoCargado;

// The agency's own PDF form of a model, filled by the program. The year folder holds the model's
// guide (Guia<model>.xfdf, naming the form's fields) and, when an installation put it there, the
// agency's form (Mod<model>.pdf); otherwise the user picks the form once and VUB.INI remembers it
// in [FormulariosPDF] under the model. The filled Mod<model>.xfdf and Mod<model>.pdf go to the
// private scratch folder, and the PDF opens in the desktop's viewer.
struct EntornoPdf {
    QString carpetaAnyo;
    QString carpetaTrabajo;
    // The draft of the loaded form, offered when no PDF could be made; empty: none is offered.
    std::function<void()> borrador;
};

inline constexpr char kSeccionFormulariosPdf[] = "FormulariosPDF";

// Fills the model's form with the values (element i for the guide's placeholder #i#) and opens
// it. Without a guide or a form, with a form that cannot be read or lacks a field of the guide,
// or a guide that is not XFDF, the user is told why, nothing is written and the draft is offered.
// The path of the filled PDF; empty when none was made.
QString GenerarPdfModelo(const QString& modelo, const QStringList& valores, const EntornoPdf& entorno);

// Whether the program builds the PDF values of the model from its loaded form: 036, 037, 210, 308
// and 840.
bool TienePdfPropio(const QString& modelo);

// The PDF of a loaded form of those models: its values, then the account boxes the builder wrote
// without blanks back into the form (stored only if the user saves it), then GenerarPdfModelo.
// Empty for any other model.
QString PdfModelo(const QString& modelo, ImpresoCargado& impreso, const EntornoPdf& entorno);
