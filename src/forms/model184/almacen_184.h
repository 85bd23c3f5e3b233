#pragma once

// The model 184 return of a taxpayer code as the data file keeps it: the cover row and the rows
// of the three record pages, read and written column by column as the box dictionary names
// them. What the window, the draft, the file and the certificates all read and write.

#include "forms/model184/diccionario_184.h"
#include "platform/db/base_datos.h"
#include "platform/text/importe.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// One row of a page: its Contador (0 for a row not stored yet, and always for the cover) and its
// columns by dictionary name: a text as QString, a long as qlonglong, money as Importe, a date as
// QDate (Null when empty).
struct Fila184 {
    long contador = 0;
    QHash<QString, QVariant> valores;

    QVariant valor(const QString& columna) const { return valores.value(columna); }
    // "" for Null.
    QString texto(const QString& columna) const { return valores.value(columna).toString(); }
    // 0 for Null.
    Importe importe(const QString& columna) const;
    qint64 entero(const QString& columna) const { return valores.value(columna).toLongLong(); }
    void fijar(const QString& columna, const QVariant& valor) { valores.insert(columna, valor); }
};

// A new row of a page as a new record starts: 0 in numbers and money, one blank in texts, Null
// dates.
Fila184 FilaInicial184(int hoja);

struct Declaracion184 {
    std::optional<Fila184> caratula;
    QList<Fila184> rentasI;
    QList<Fila184> rentasII;
    QList<Fila184> socios;
};

// The four tables, the missing ones created from the data file's schema. A failed creation goes
// to the error reporter (" Modelo 184", "CrearTabla()", the table), whose retry repeats it;
// false when one was given up.
bool AbrirFicheros184(BaseDatos& db);

std::optional<Fila184> LeerCaratula184(const BaseDatos& db, const QString& codigo);
// The code's rows of a record page (1 to 3) in the order they were added.
QList<Fila184> LeerFilas184(const BaseDatos& db, int hoja, const QString& codigo);
Declaracion184 LeerDeclaracion184(const BaseDatos& db, const QString& codigo);

// The cover of the code, added when it has none. Columns the row does not name keep their value.
void GuardarCaratula184(BaseDatos& db, const QString& codigo, const Fila184& fila);
// A row of a record page: added when its Contador is 0 (answering the new one, columns not named
// as a new record starts), else the code's row of that Contador edited (0 when there is none,
// and nothing is written).
long GuardarFila184(BaseDatos& db, int hoja, const QString& codigo, const Fila184& fila);
// False when the code has no row of that Contador.
bool EliminarFila184(BaseDatos& db, int hoja, const QString& codigo, long contador);
// The number of member rows written into the cover's NumTotalReg (nothing when there is no
// cover); answers the number.
long GuardarNumeroSocios184(BaseDatos& db, const QString& codigo);
// The cover and every row of the code, in one transaction of the workspace: all go or none.
void EliminarDeclaracion184(BaseDatos& db, const QString& codigo);
