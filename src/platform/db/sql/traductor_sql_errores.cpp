#include "platform/db/sql/traductor_sql_errores.h"

namespace SqlJet::detalle {

QString DescripcionErrorSql(long numero, const QString& dato) {
    switch (numero) {
    case ErrorSql::SintaxisExpresion:
        return QStringLiteral(
                   "Error de sintaxis (falta operador) en la expresión de consulta '%1'.")
            .arg(dato);
    case ErrorSql::TablaNoEncontrada:
        return QStringLiteral("El motor de base de datos no puede encontrar la tabla o consulta de "
                              "entrada '%1'. Asegúrese de que existe y que su nombre está escrito "
                              "correctamente.")
            .arg(dato);
    case ErrorSql::CampoAmbiguo:
        return QStringLiteral(
                   "El campo especificado '%1' podría hacer referencia a más de una tabla "
                   "de la cláusula FROM de la instrucción SQL.")
            .arg(dato);
    case ErrorSql::FuncionNoDefinida:
        return QStringLiteral("Función '%1' no definida en la expresión.").arg(dato);
    case ErrorSql::NoSePuedeEliminar:
        return QStringLiteral("No se pudo eliminar de las tablas especificadas.");
    case ErrorSql::NumeroDeValores:
        return QStringLiteral("El número de valores de consulta y el número de campos de destino "
                              "son diferentes.");
    case ErrorSql::PocosParametros:
        return QStringLiteral("Pocos parámetros. Se esperaba %1.").arg(dato);
    case ErrorSql::CampoDesconocidoInsert:
        return QStringLiteral("La instrucción INSERT INTO contiene el siguiente nombre de campo "
                              "desconocido: '%1'. Asegúrese de que ha escrito el nombre "
                              "correctamente e inténtelo de nuevo.")
            .arg(dato);
    case ErrorSql::InstruccionNoValida:
        return QStringLiteral("Instrucción SQL no válida; se esperaba 'DELETE', 'INSERT', "
                              "'PROCEDURE', 'SELECT' o 'UPDATE'.");
    case ErrorSql::SintaxisFrom:
        return QStringLiteral("Error de sintaxis en la cláusula FROM.");
    case ErrorSql::SintaxisInsert:
        return QStringLiteral("Error de sintaxis en la instrucción INSERT INTO.");
    case ErrorSql::SintaxisSelect:
        return QStringLiteral("La instrucción SELECT incluye una palabra reservada o un nombre de "
                              "argumento que está mal escrito o que falta, o la puntuación no es "
                              "correcta.");
    case ErrorSql::CaracteresTrasFin:
        return QStringLiteral("Se encontraron caracteres después del final de la instrucción SQL.");
    case ErrorSql::SintaxisUpdate:
        return QStringLiteral("Error de sintaxis en la instrucción UPDATE.");
    case ErrorSql::TiposNoCoinciden:
        return QStringLiteral("No coinciden los tipos de datos en la expresión de criterios.");
    case ErrorSql::TipoCampoNoValido:
        return QStringLiteral("Tipo de datos de campo no válido.");
    case ErrorSql::SintaxisConstraint:
        return QStringLiteral("Error de sintaxis en la cláusula CONSTRAINT.");
    case ErrorSql::SintaxisCreateTable:
        return QStringLiteral("Error de sintaxis en la instrucción CREATE TABLE.");
    case ErrorSql::SintaxisCreateIndex:
        return QStringLiteral("Error de sintaxis en la instrucción CREATE INDEX.");
    case ErrorSql::SintaxisDefinicionCampo:
        return QStringLiteral("Error de sintaxis en la definición del campo.");
    case ErrorSql::SintaxisAlterTable:
        return QStringLiteral("Error de sintaxis en la instrucción ALTER TABLE.");
    case ErrorSql::SintaxisDrop:
        return QStringLiteral("Error de sintaxis en la instrucción DROP TABLE o DROP INDEX.");
    default:
        return QStringLiteral("Error %1 del motor de base de datos.").arg(numero);
    }
}

} // namespace SqlJet::detalle
