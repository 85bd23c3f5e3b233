#pragma once

#include "platform/db/sql/tipos.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <QVector>
#include <cstdint>

struct sqlite3_stmt;

// Field values between the program and storage. The program sees a field's value as the type the
// field has: Null (an invalid QVariant, never the same as "" or " "), bool for Yes/No, int for the
// integer types, Importe for CURRENCY, double for SINGLE and DOUBLE, QDate (no time kept) or
// QDateTime for dates, QString for texts and memos, QByteArray for binaries. Storage keeps
// CURRENCY as integer ten-thousandths, dates as ISO text and Yes/No as 0 and 1.
namespace ValoresCampo {

// The value as the field holds it (Null into Yes/No is No). Texts are read as the user types
// numbers and dates ("1.234,5", "31-12-2016"). Throws the engine's errors: 3421 for a value the
// type cannot take ("" or a word into a number, a date outside the years 100 to 9999), 3349 for
// a number out of range (naming the field), 3163 for a text longer than the field and 3315 for
// "" into a text field that does not accept it.
QVariant Normalizar(const DefinicionCampo& campo, const QVariant& valor);

// The same for a value compared or bound against a field type, without the text rules; type 0
// keeps the value as it comes.
QVariant NormalizarTipo(int tipoCampo, const QVariant& valor);

// Binds a value to parameter idx (1-based) in its storage form. Texts are bound in place: the
// value must live until the statement has been stepped.
void Enlazar(sqlite3_stmt* sentencia, int idx, const QVariant& valor);

// Binds the parameters of a translated statement: each value normalised to the type the
// translator expects there, kept in normalizados while the statement runs. posiciones gives the
// parameter numbers when they are not 1, 2, 3 ... Too few values raise 3061.
void EnlazarParametros(sqlite3_stmt* sentencia, const QList<int>& tipos, const QVariantList& valores,
                       QVector<QVariant>& normalizados, const QVector<int>& posiciones = {});

// A stored value as the field type reads it.
QVariant Leer(int tipoCampo, sqlite3_stmt* sentencia, int columna);
QVariant DesdeTexto(int tipoCampo, const char* utf8, int longitud);
QVariant DesdeEntero(int tipoCampo, int64_t valor);
// A real beyond what an integer or currency field holds raises 3349 naming campo.
QVariant DesdeReal(int tipoCampo, double valor, const QString& campo = QString());

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"; 3421 for a date outside the years 100 to 9999.
QByteArray FechaIso(const QDate& fecha);
QByteArray FechaIso(const QDateTime& fecha);
QVariant LeerFechaIso(const char* texto, int longitud);

} // namespace ValoresCampo
