#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The fields of a filled XFDF document, name and value, in the document's order; empty when it is
// not XFDF.
QList<std::pair<QString, QString>> CamposXfdf(const QByteArray& xfdf);

// Fills the agency's own PDF form, read where it lies and never changed, into a new file written
// whole (owner-only): text fields take the value; check boxes are marked unless the value is
// "Off" or empty, whatever their on-state is called; an option group marks the button whose
// on-state is the value. Nothing is written when the form cannot be read, lacks a field the values
// name (faltan lists them) or the file cannot be written (mensaje says why).
struct ResultadoPdf {
    enum class Estado { Rellenado, Ilegible, FaltanCampos, NoGrabado };
    Estado estado = Estado::Rellenado;
    QStringList faltan;
    QString mensaje;
    bool rellenado() const { return estado == Estado::Rellenado; }
};
ResultadoPdf RellenarPdf(const QString& formulario, const QList<std::pair<QString, QString>>& campos,
                         const QString& destino);

// The fields of a PDF form, for writing its guide: full name, kind ("texto", "marca", "opcion",
// "lista", "firma" or "boton") and, for marks and options, the on-state of each button. An
// option group appears once, with its buttons' on-states joined by "|". Nothing when it cannot be
// read.
struct CampoFormularioPdf {
    QString nombre;
    QString tipo;
    QString activo;

    bool operator==(const CampoFormularioPdf&) const = default;
};
std::optional<QList<CampoFormularioPdf>> CamposFormularioPdf(const QString& formulario);

// A guide for the fields: each field's value the placeholder of its position, #0# first.
QByteArray GuiaDeCampos(const QList<CampoFormularioPdf>& campos);
