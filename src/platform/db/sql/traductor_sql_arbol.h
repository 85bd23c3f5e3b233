#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

// A statement of the program's dialect as read, before names are resolved and types known.
namespace SqlJet::detalle {

struct Consulta;
struct Expresion;
using PExpresion = std::shared_ptr<const Expresion>;
using PConsulta = std::shared_ptr<const Consulta>;

struct Expresion {
    enum class Clase {
        Numero, // texto: the digits as written
        Cadena, // texto: the value
        Fecha,  // texto: what stood between the hashes
        Nulo,
        Verdadero,
        Falso,
        Parametro,   // "?"; indice numbers them from 0 in reading order
        Columna,     // tabla (qualifier, may be empty) and texto (field)
        Todo,        // "*" inside Count(*)
        Unario,      // texto: "-", "+" or "NOT"; one child
        Binario,     // texto: the operator in upper case; two children
        Funcion,     // texto: the name as written; children: the arguments
        Entre,       // children: value, low, high; negado for NOT BETWEEN
        EnLista,     // children: value, then the list; negado for NOT IN
        EnConsulta,  // child: value; consulta; negado for NOT IN
        Como,        // Like: children value and pattern; negado for NOT LIKE
        EsNulo,      // child: value; negado for IS NOT NULL
        Existe,      // consulta
        Subconsulta, // consulta: a scalar subquery
    };
    Clase clase = Clase::Nulo;
    QString texto;
    QString tabla;
    bool negado = false;
    int indice = -1;
    QList<PExpresion> hijos;
    PConsulta consulta;
    qsizetype inicio = 0; // span in the statement, for messages
    qsizetype fin = 0;
    int altura = 1; // levels of the tree from this node down, subqueries included
};

struct Origen;
using POrigen = std::shared_ptr<const Origen>;

// One item of a FROM clause: a table, a join of two items, or a subquery.
struct Origen {
    enum class Clase { Tabla, Union, Subconsulta };
    Clase clase = Clase::Tabla;
    QString nombre; // the table as written
    QString alias;
    QString tipoUnion; // "INNER", "LEFT" or "RIGHT"
    POrigen izquierda;
    POrigen derecha;
    PExpresion condicion;
    PConsulta consulta;
    int altura = 1;
};

struct ElementoSeleccion {
    PExpresion expresion; // empty for "*" and "t.*"
    QString alias;
    QString tablaTodo;     // "t" of "t.*"; empty with no expression means "*"
    QString textoOriginal; // as written, for messages
};

struct Orden {
    PExpresion expresion;
    bool descendente = false;
};

struct Consulta {
    enum class Distincion { Ninguna, Distinct, DistinctRow };
    Distincion distincion = Distincion::Ninguna;
    std::optional<qint64> top;
    QList<ElementoSeleccion> elementos;
    QString destino; // SELECT ... INTO
    QList<POrigen> origenes;
    PExpresion donde;
    QList<PExpresion> agrupar;
    PExpresion teniendo;
    QList<Orden> orden;
    int altura = 1;
};

struct Insercion {
    QString tabla;
    QStringList columnas;
    QList<PExpresion> valores;
    PConsulta consulta;
};

struct Asignacion {
    QString tabla; // qualifier of the field, may be empty
    QString campo;
    PExpresion valor;
};

struct Actualizacion {
    QList<POrigen> origenes;
    QList<Asignacion> asignaciones;
    PExpresion donde;
};

struct Borrado {
    QString tablaObjetivo; // "t" of "DELETE t.* FROM ..."; empty otherwise
    QList<POrigen> origenes;
    PExpresion donde;
};

using Sentencia = std::variant<Consulta, Insercion, Actualizacion, Borrado>;

// Reads one statement; throws ErrorSistema with the engine's syntax error numbers. The number of
// "?" parameters read is left in numeroParametros.
Sentencia AnalizarSentencia(QStringView sql, int& numeroParametros);

} // namespace SqlJet::detalle
