#pragma once

#include <QString>

class QObject;

// The design-time properties every control of the program's windows carries, kept on any Qt
// object as dynamic properties: Tag (a free text the windows use as a mark, and for a data field
// its format code), DataField (the column a field shows and saves), HelpContextID (the number of
// its help text) and Index (its place in its control array, Cmp(Index)). A property never set
// reads empty, 0 or -1.

QString Tag(const QObject* control);
void PonerTag(QObject* control, const QString& tag);

QString DataField(const QObject* control);
void PonerDataField(QObject* control, const QString& columna);

int HelpContextID(const QObject* control);
void PonerHelpContextID(QObject* control, int numero);

int IndiceControl(const QObject* control);
void PonerIndiceControl(QObject* control, int indice);
