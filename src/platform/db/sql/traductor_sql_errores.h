#pragma once

#include "platform/error_sistema.h"

#include <QString>

// The engine's error numbers and Spanish descriptions for what the translator and the DDL reader
// refuse, so that the error reporter classifies them as the program expects.
namespace SqlJet::detalle {

namespace ErrorSql {
inline constexpr long SintaxisExpresion = 3075;
inline constexpr long TablaNoEncontrada = 3078;
inline constexpr long CampoAmbiguo = 3079;
inline constexpr long FuncionNoDefinida = 3085;
inline constexpr long NoSePuedeEliminar = 3086;
inline constexpr long PocosParametros = 3061;
inline constexpr long CampoDesconocidoInsert = 3127;
inline constexpr long InstruccionNoValida = 3129;
inline constexpr long SintaxisFrom = 3131;
inline constexpr long SintaxisInsert = 3134;
inline constexpr long SintaxisSelect = 3141;
inline constexpr long CaracteresTrasFin = 3142;
inline constexpr long SintaxisUpdate = 3144;
inline constexpr long NumeroDeValores = 3346;
inline constexpr long TiposNoCoinciden = 3464;
inline constexpr long TipoCampoNoValido = 3259;
inline constexpr long SintaxisConstraint = 3289;
inline constexpr long SintaxisCreateTable = 3290;
inline constexpr long SintaxisCreateIndex = 3291;
inline constexpr long SintaxisDefinicionCampo = 3292;
inline constexpr long SintaxisAlterTable = 3293;
inline constexpr long SintaxisDrop = 3295;
} // namespace ErrorSql

// The description the engine gives for each number; %1 is the expression, table or field named.
QString DescripcionErrorSql(long numero, const QString& dato = {});

inline ErrorSistema ErrorDeSql(long numero, const QString& dato = {}) {
    return ErrorSistema(numero, DescripcionErrorSql(numero, dato), QStringLiteral("DAO"));
}

} // namespace SqlJet::detalle
