#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <sqlite3.h>

// What the SQL functions share: reading and returning SQLite values, and dates.
namespace SqlJet::detalle {

inline bool EsNulo(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}
QString TextoDeValor(sqlite3_value* v);
// A text read the Spanish way, or a number as it is.
std::optional<double> NumeroDeValor(sqlite3_value* v);
// A number written the Spanish way: "1234,5".
inline QString ConComa(QString numero) {
    numero.replace(u'.', u',');
    return numero;
}
void DevolverTexto(sqlite3_context* ctx, const QString& texto);
// The engine's message for a value that cannot be converted.
void DevolverErrorTipo(sqlite3_context* ctx);

// A date as stored (ISO text), as a text written the Spanish way, or as the engine's serial
// number (days since 30 December 1899).
std::optional<QDateTime> FechaDeValor(sqlite3_value* v);
// ISO text, with the time only when there is one.
QString IsoDeFecha(const QDateTime& fecha);
// A date as the engine writes it into a text: "01/02/2016", with " 10:30:00" when it has a time.
QString TextoDeFecha(const QDateTime& fecha);

// SQLite's result code.
int RegistrarFuncionesNumero(sqlite3* conexion);
int RegistrarFuncionesFecha(sqlite3* conexion);

} // namespace SqlJet::detalle
