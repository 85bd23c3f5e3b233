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

// One person: name, NIF, telephone, e-mail and the table it came from, each a field of its own,
// so that a "|" in a name stays in the name.
using EntradaAgenda = QStringList;
QList<EntradaAgenda> LeerAgenda(BaseDatos& db, const QString& tabla);

// The book sorted by name, without regard to case, Spanish letters included; people of the same
// name keep the order they were read in.
void OrdenarAgenda(QList<EntradaAgenda>& entradas);

// The telephone as the book shows it: without blanks, ".", "-", "(" and ")".
QString LimpiarTelefono(const QString& telefono);

// The five columns of an entry: name, NIF, cleaned telephone, e-mail, table.
QStringList ColumnasAgenda(const EntradaAgenda& entrada);
