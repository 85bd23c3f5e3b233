#pragma once

#include <QString>
#include <optional>

class QLineEdit;
class VentanaRegistro;

// The epigraph of an activity card, shared by the cards that keep one per record.

// The trimmed Epigrafe of the card's current record; nothing when there is no record to read.
std::optional<QString> EpigrafeDelRegistro(VentanaRegistro& tarjeta);

// Opens the legal browse nombre on tipoActividad at the field's epigraph and writes the chosen one
// into the field. Answers the chosen epigraph, empty when none was.
QString ElegirEpigrafeLegal(QLineEdit* campo, const QString& nombre, const QString& tipoActividad);
