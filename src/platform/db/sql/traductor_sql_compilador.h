#pragma once

#include "platform/db/sql/traductor_sql.h"
#include "platform/db/sql/traductor_sql_arbol.h"

#include <QSet>
#include <functional>

// The typed compiler behind Traducir: names resolved through the catalogue, each expression
// carried with the kind of value it gives, so that money, dates and Yes/No keep the layer's
// storage whatever the statement does with them.
namespace SqlJet::detalle {

// What an expression gives, as far as storage is concerned.
enum class Clase {
    Nulo,
    Booleano, // 0 and 1 (the engine's True is -1: converted where a number is wanted)
    Entero,
    Doble,
    Moneda, // int64 ten-thousandths
    Fecha,  // ISO text
    Texto,
    Binario,
    Desconocido // a parameter or a name not yet typed
};

Clase ClaseDeTipo(int tipoCampo);
int TipoDeClase(Clase clase);
bool EsNumerica(Clase clase); // Entero, Doble or Moneda

// SQLite's operator precedence, to put parentheses only where they are needed.
namespace Prec {
inline constexpr int Minima = 0;
inline constexpr int Or = 20;
inline constexpr int And = 30;
inline constexpr int Not = 40;
inline constexpr int Comparacion = 50;
inline constexpr int Bits = 55;
inline constexpr int Suma = 60;
inline constexpr int Producto = 70;
inline constexpr int Concatenacion = 80;
inline constexpr int Unario = 90;
inline constexpr int Atomo = 100;
} // namespace Prec

// One compiled expression.
struct Valor {
    enum class Literal { No, Numero, Cadena, Fecha, Verdadero, Falso, Parametro };
    QString sql;
    Clase clase = Clase::Desconocido;
    int tipoCampo = 0; // the field's own type for a plain column, else from the class
    int prec = Prec::Atomo;
    bool esColumna = false; // a plain table column: it carries the collation of its column
    bool agregado = false;  // holds an aggregate
    bool nuncaNulo = false; // a concatenation with "&" is never Null
    Literal literal = Literal::No;
    QString textoLiteral; // the number as written, the text, or the ISO date
    int parametro = -1;
    QString campo; // for a plain column: its field and the alias of its table
    QString alias;
    int tipo() const { return tipoCampo ? tipoCampo : TipoDeClase(clase); }
};

// A table (or subquery) of a FROM clause, as the statement names it.
struct Fuente {
    struct Columna {
        QString nombre;
        int tipoCampo = 0;
    };
    QString alias;    // as the statement refers to it
    QString aliasSql; // as the SQLite text refers to it
    QString tabla;    // the catalogue's name; empty for a subquery
    QList<Columna> columnas;
};

// The names visible to an expression: the FROM clause of its query, then the enclosing ones.
struct Ambito {
    QList<Fuente> fuentes;
    const Ambito* padre = nullptr;
    bool calificar = false;   // column references carry their table
    mutable QSet<int> usadas; // fuentes read by the select list (for DISTINCTROW)
    mutable bool registrando = false;
};

struct ColumnaCompilada {
    QString nombre;
    Valor valor;
};

struct ConsultaCompilada {
    QString sql;
    QList<ColumnaCompilada> columnas;
    QString tablaBase;
    QString aliasBase; // how the statement names it
    int columnaRowid = -1;
};

// Turns a query's column (by position and name) into what its destination needs.
using Conversion = std::function<Valor(int indice, const QString& nombre, Valor valor)>;

// SQLite text for a name: bare when it can be, quoted otherwise.
QString Identificador(const QString& nombre);
QString Cadena(const QString& texto);
// A date literal of the dialect (#m/d/yyyy#, #yyyy-mm-dd#, with or without a time) as ISO text.
std::optional<QString> FechaIsoDeLiteral(const QString& texto);
// A date written in a text the Spanish way ("01/02/2016") or as ISO text.
std::optional<QString> FechaIsoDeTexto(const QString& texto);

class Compilador {
public:
    Compilador(const Catalogo& catalogo, QStringView sql, int numeroParametros);

    const Catalogo& catalogo() const { return catalogo_; }
    const QList<int>& parametros() const { return parametros_; }
    // Throws 3061 when a name could not be resolved (the engine takes it for a parameter).
    void comprobarNombres() const;

    Valor expresion(const Expresion& e, const Ambito& ambito);
    Valor condicion(const Expresion& e, const Ambito& ambito);
    ConsultaCompilada consulta(const Consulta& c, const Ambito* padre, bool anadirRowid,
                               const Conversion& conversion = {});

    // A table of the catalogue as a FROM source; 3078 when there is none.
    Fuente fuenteDeTabla(const QString& nombre, const QString& alias, QString& sql) const;
    // A FROM clause into sources of the scope and SQLite text.
    QString origen(const Origen& o, Ambito& ambito);

    // Conversions between kinds of value.
    Valor comoNumero(Valor v);
    Valor comoTexto(Valor v);
    Valor comoFecha(Valor v);
    Valor desescalar(Valor v);
    // A value written into a field of that type (INSERT, UPDATE, INSERT ... SELECT).
    Valor convertirA(Valor v, int tipoCampo);
    // A literal or parameter next to a value of another kind takes that kind (scaled money, ISO
    // date, Yes/No), as the engine converts it.
    void adaptar(Valor& lado, const Valor& otro);
    // Two values compared or combined: their kinds made compatible.
    void igualar(Valor& a, Valor& b);
    // The common kind of IIf's branches, Nz's arguments.
    void unificar(Valor& a, Valor& b);

    QString envolver(const Valor& v, int prec) const;
    QString textoDe(const Expresion& e) const;
    void tipoParametro(int indice, int tipoCampo);
    [[noreturn]] void errorExpresion(const Expresion& e) const;

private:
    const Catalogo& catalogo_;
    QStringView sql_;
    QList<int> parametros_;
    QStringList desconocidos_;

    Valor columna(const Expresion& e, const Ambito& ambito);
    Valor unario(const Expresion& e, const Ambito& ambito);
    Valor binario(const Expresion& e, const Ambito& ambito);
    Valor aritmetica(const QString& op, Valor a, Valor b);
    Valor comparar(const QString& op, Valor a, Valor b);
    Valor logica(const QString& op, Valor a, Valor b);
    Valor entre(const Expresion& e, const Ambito& ambito);
    Valor enLista(const Expresion& e, const Ambito& ambito);
    Valor funcion(const Expresion& e, const Ambito& ambito);
    Valor agregado(const QString& nombre, const Expresion& e, const Ambito& ambito);
    Valor literal(const Expresion& e);
    QString conColacion(const Valor& v) const;
    std::optional<Valor> resolver(const QString& tabla, const QString& campo, const Ambito& ambito);

    friend struct CompiladorConsulta;
};

// A value built from SQL text; it holds an aggregate when one of the values it is made of does.
Valor Hacer(QString sql, Clase clase, int prec = Prec::Atomo,
            std::initializer_list<const Valor*> partes = {});

} // namespace SqlJet::detalle
