#pragma once

#include <QString>
#include <optional>

class QLineEdit;
class Recordset;
class VentanaRegistro;

// The epigraph of an activity card, shared by the cards that keep one per record.

// The trimmed Epigrafe of the card's current record; nothing when there is no record to read.
std::optional<QString> EpigrafeDelRegistro(VentanaRegistro& tarjeta);

// Opens the legal browse nombre on tipoActividad at the field's epigraph and writes the chosen one
// into the field. Answers the chosen epigraph, empty when none was.
QString ElegirEpigrafeLegal(QLineEdit* campo, const QString& nombre, const QString& tipoActividad);

// The card's legal table, opened on its main index for the card's whole life, with the retry of
// the error reporter under the card's name and "AbrirFicheros%()"; nothing when the user gave up.
std::optional<Recordset> AbrirLegalTarjeta(const QString& ventana, const QString& tabla,
                                           const QString& contexto);
