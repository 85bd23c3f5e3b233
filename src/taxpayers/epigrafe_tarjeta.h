#pragma once

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class Recordset;
class VentanaRegistro;

// The epigraph of an activity card, shared by the cards that keep one per record.

// The check of a card's epigraph box, run whichever way the box is left (Enter, Tab, a click) and
// at the save when it never was: an empty box is told and gets the record's epigraph back, any
// other goes through cambiar (the card's look-up). False when the epigraph cannot stay.
bool ComprobarEpigrafeTarjeta(QLineEdit* campo, const QString& actual,
                              const std::function<bool(const QString&)>& cambiar);

// The trimmed Epigrafe of the card's current record; nothing when there is no record to read.
std::optional<QString> EpigrafeDelRegistro(VentanaRegistro& tarjeta);

// Opens the legal browse nombre on tipoActividad at the field's epigraph and writes the chosen one
// into the field. Answers the chosen epigraph, empty when none was.
QString ElegirEpigrafeLegal(QLineEdit* campo, const QString& nombre, const QString& tipoActividad);

// The card's legal table, opened on its main index for the card's whole life, with the retry of
// the error reporter under the card's name and "AbrirFicheros%()"; nothing when the user gave up.
std::optional<Recordset> AbrirLegalTarjeta(const QString& ventana, const QString& tabla,
                                           const QString& contexto);
