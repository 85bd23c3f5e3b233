#pragma once

#include <QString>
#include <QStringList>

class BaseDatos;

// The phone book of the "Lista de Teléfonos y Email" window: the names, NIF, telephones and
// e-mail addresses of every taxpayer, client and supplier and partner, apart from its window.

// The tables it reads, in order, and the database each lives in.
inline const QStringList kTablasAgenda = {QStringLiteral("Contribuyentes"),
                                          QStringLiteral("ClientesProveedores"),
                                          QStringLiteral("Socios")};
BaseDatos& BaseDeTablaAgenda(const QString& tabla);

// One person: name, NIF, telephone, e-mail and the table it came from, joined by "|".
QStringList LeerAgenda(BaseDatos& db, const QString& tabla);

// The book sorted by name (the entries begin with it), without regard to case, Spanish letters
// included.
void OrdenarAgenda(QStringList& entradas);

// The telephone as the book shows it: without blanks, ".", "-", "(" and ")".
QString LimpiarTelefono(const QString& telefono);

// The five columns of an entry: name, NIF, cleaned telephone, e-mail, table.
QStringList ColumnasAgenda(const QString& entrada);
