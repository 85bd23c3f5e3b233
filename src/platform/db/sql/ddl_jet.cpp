#include "platform/db/sql/traductor_sql.h"
#include "platform/db/sql/traductor_sql_errores.h"
#include "platform/db/sql/traductor_sql_lexico.h"

#include <QHash>

namespace SqlJet {

using namespace Qt::StringLiterals;
using namespace detalle;

namespace {

struct TipoDdl {
    int tipo;
    int tamano;
    int atributos;
    bool conTamano; // takes "(n)"
};

// The type names of the dialect, synonyms included. INTEGER is the 4-byte Long, as the engine
// reads it; SHORT and SMALLINT are the 2-byte Integer.
const QHash<QString, TipoDdl>& TiposDdl() {
    using namespace TipoCampo;
    constexpr int F = AtributoCampo::Fijo;
    constexpr int V = AtributoCampo::Variable;
    static const QHash<QString, TipoDdl> tipos = {
        {u"TEXT"_s, {Texto, 255, V, true}},
        {u"CHAR"_s, {Texto, 255, V, true}},
        {u"VARCHAR"_s, {Texto, 255, V, true}},
        {u"CHARACTER"_s, {Texto, 255, V, true}},
        {u"STRING"_s, {Texto, 255, V, true}},
        {u"ALPHANUMERIC"_s, {Texto, 255, V, true}},
        {u"NCHAR"_s, {Texto, 255, V, true}},
        {u"NVARCHAR"_s, {Texto, 255, V, true}},
        {u"MEMO"_s, {Memo, 0, V, false}},
        {u"LONGTEXT"_s, {Memo, 0, V, false}},
        {u"LONGCHAR"_s, {Memo, 0, V, false}},
        {u"NOTE"_s, {Memo, 0, V, false}},
        {u"NTEXT"_s, {Memo, 0, V, false}},
        {u"BYTE"_s, {Byte, 1, F, false}},
        {u"TINYINT"_s, {Byte, 1, F, false}},
        {u"INTEGER1"_s, {Byte, 1, F, false}},
        {u"SHORT"_s, {Entero, 2, F, false}},
        {u"SMALLINT"_s, {Entero, 2, F, false}},
        {u"INTEGER2"_s, {Entero, 2, F, false}},
        {u"LONG"_s, {Largo, 4, F, false}},
        {u"INTEGER"_s, {Largo, 4, F, false}},
        {u"INT"_s, {Largo, 4, F, false}},
        {u"INTEGER4"_s, {Largo, 4, F, false}},
        {u"COUNTER"_s, {Largo, 4, F | AtributoCampo::AutoIncremento, false}},
        {u"AUTOINCREMENT"_s, {Largo, 4, F | AtributoCampo::AutoIncremento, false}},
        {u"IDENTITY"_s, {Largo, 4, F | AtributoCampo::AutoIncremento, false}},
        {u"CURRENCY"_s, {Moneda, 8, F, false}},
        {u"MONEY"_s, {Moneda, 8, F, false}},
        {u"SINGLE"_s, {Simple, 4, F, false}},
        {u"REAL"_s, {Simple, 4, F, false}},
        {u"FLOAT4"_s, {Simple, 4, F, false}},
        {u"IEEESINGLE"_s, {Simple, 4, F, false}},
        {u"DOUBLE"_s, {Doble, 8, F, false}},
        {u"FLOAT"_s, {Doble, 8, F, false}},
        {u"FLOAT8"_s, {Doble, 8, F, false}},
        {u"IEEEDOUBLE"_s, {Doble, 8, F, false}},
        {u"NUMBER"_s, {Doble, 8, F, false}},
        {u"DATETIME"_s, {Fecha, 8, F, false}},
        {u"DATE"_s, {Fecha, 8, F, false}},
        {u"TIME"_s, {Fecha, 8, F, false}},
        {u"TIMESTAMP"_s, {Fecha, 8, F, false}},
        {u"YESNO"_s, {SiNo, 1, F, false}},
        {u"BIT"_s, {SiNo, 1, F, false}},
        {u"LOGICAL"_s, {SiNo, 1, F, false}},
        {u"LOGICAL1"_s, {SiNo, 1, F, false}},
        {u"BOOLEAN"_s, {SiNo, 1, F, false}},
        {u"LONGBINARY"_s, {ObjetoOle, 0, V, false}},
        {u"OLEOBJECT"_s, {ObjetoOle, 0, V, false}},
        {u"GENERAL"_s, {ObjetoOle, 0, V, false}},
        {u"IMAGE"_s, {ObjetoOle, 0, V, false}},
        {u"BINARY"_s, {Binario, 255, V, true}},
        {u"VARBINARY"_s, {Binario, 255, V, true}},
        {u"GUID"_s, {Guid, 16, F, false}},
        {u"UNIQUEIDENTIFIER"_s, {Guid, 16, F, false}},
    };
    return tipos;
}

class LectorDdl {
public:
    explicit LectorDdl(QStringView sql) : t_(Tokenizar(sql)) {}

    std::optional<SentenciaDdl> sentencia() {
        if (actual().es(u"CREATE")) return crear();
        if (actual().es(u"ALTER")) return alterar();
        if (actual().es(u"DROP")) return borrar();
        return std::nullopt;
    }

private:
    QList<Token> t_;
    qsizetype pos_ = 0;
    long error_ = ErrorSql::SintaxisCreateTable;

    const Token& actual() const { return t_[pos_]; }
    void avanza() {
        if (pos_ + 1 < t_.size()) ++pos_;
    }
    bool palabra(QStringView p) {
        if (!actual().es(p)) return false;
        avanza();
        return true;
    }
    bool simbolo(QStringView s) {
        if (!actual().esSimbolo(s)) return false;
        avanza();
        return true;
    }
    [[noreturn]] void falla(long numero = 0) const { throw ErrorDeSql(numero ? numero : error_); }
    void exigePalabra(QStringView p, long numero = 0) {
        if (!palabra(p)) falla(numero);
    }
    void exigeSimbolo(QStringView s, long numero = 0) {
        if (!simbolo(s)) falla(numero);
    }
    QString nombre(long numero = 0) {
        if (actual().clase != Token::Clase::Nombre) falla(numero);
        QString n = actual().texto;
        avanza();
        return n;
    }
    SentenciaDdl fin(SentenciaDdl s) {
        simbolo(u";");
        if (actual().clase != Token::Clase::Fin) falla();
        return s;
    }

    SentenciaDdl crear() {
        exigePalabra(u"CREATE");
        if (palabra(u"TABLE")) return crearTabla();
        error_ = ErrorSql::SintaxisCreateIndex;
        const bool unico = palabra(u"UNIQUE");
        if (!palabra(u"INDEX")) falla(ErrorSql::SintaxisCreateTable);
        CrearIndice ci;
        ci.indice.nombre = nombre();
        ci.indice.unico = unico;
        exigePalabra(u"ON");
        ci.tabla = nombre();
        listaCampos(ci.indice, true);
        if (palabra(u"WITH")) {
            bool alguna = false;
            while (true) {
                if (palabra(u"PRIMARY")) {
                    ci.indice.primario = true;
                    ci.indice.unico = true;
                    ci.indice.prohibirNulos = true;
                } else if (palabra(u"DISALLOW")) {
                    exigePalabra(u"NULL");
                    ci.indice.prohibirNulos = true;
                } else if (palabra(u"IGNORE")) {
                    exigePalabra(u"NULL");
                    ci.indice.ignorarNulos = true;
                } else {
                    break;
                }
                alguna = true;
            }
            if (!alguna) falla();
        }
        return fin(ci);
    }

    SentenciaDdl crearTabla() {
        error_ = ErrorSql::SintaxisCreateTable;
        CrearTabla ct;
        ct.tabla = nombre();
        exigeSimbolo(u"(");
        do {
            if (actual().es(u"CONSTRAINT") || actual().es(u"PRIMARY") || actual().es(u"UNIQUE"))
                ct.indices.append(restriccionDeTabla());
            else
                ct.campos.append(campo(&ct.indices));
        } while (simbolo(u","));
        exigeSimbolo(u")");
        if (ct.campos.isEmpty()) falla();
        return fin(ct);
    }

    // field TYPE[(size)] [NOT NULL] [CONSTRAINT name PRIMARY KEY | UNIQUE]
    DefinicionCampo campo(QList<DefinicionIndice>* indices) {
        DefinicionCampo c;
        c.nombre = nombre(ErrorSql::SintaxisDefinicionCampo);
        if (actual().clase != Token::Clase::Nombre || actual().corchetes)
            falla(ErrorSql::SintaxisDefinicionCampo);
        const auto tipo = TiposDdl().constFind(actual().texto.toUpper());
        if (tipo == TiposDdl().constEnd()) falla(ErrorSql::TipoCampoNoValido);
        avanza();
        c.tipo = tipo->tipo;
        c.tamano = tipo->tamano;
        c.atributos = tipo->atributos;
        if (simbolo(u"(")) {
            bool bien = false;
            const int n = actual().texto.toInt(&bien);
            if (!tipo->conTamano || actual().clase != Token::Clase::Numero || !bien || n < 1 ||
                n > 255)
                falla(ErrorSql::SintaxisDefinicionCampo);
            c.tamano = n;
            avanza();
            exigeSimbolo(u")", ErrorSql::SintaxisDefinicionCampo);
        }
        // Compression of unicode texts changes nothing in how the field is read.
        if (palabra(u"WITH")) {
            if (!palabra(u"COMPRESSION") && !palabra(u"COMP"))
                falla(ErrorSql::SintaxisDefinicionCampo);
        }
        while (true) {
            if (palabra(u"NOT")) {
                exigePalabra(u"NULL", ErrorSql::SintaxisDefinicionCampo);
                c.requerido = true;
            } else if (palabra(u"NULL")) {
            } else if (indices && (actual().es(u"CONSTRAINT") || actual().es(u"PRIMARY") ||
                                   actual().es(u"UNIQUE"))) {
                indices->append(restriccion(QStringList{c.nombre}));
            } else {
                break;
            }
        }
        return c;
    }

    // CONSTRAINT name PRIMARY KEY | UNIQUE, on one field or on a list of them.
    DefinicionIndice restriccion(const QStringList& campos) {
        DefinicionIndice i;
        if (palabra(u"CONSTRAINT")) i.nombre = nombre(ErrorSql::SintaxisConstraint);
        if (palabra(u"PRIMARY")) {
            exigePalabra(u"KEY", ErrorSql::SintaxisConstraint);
            i.primario = true;
            i.unico = true;
            i.prohibirNulos = true;
        } else if (palabra(u"UNIQUE")) {
            i.unico = true;
        } else {
            falla(ErrorSql::SintaxisConstraint);
        }
        if (campos.isEmpty()) {
            const long anterior = error_;
            error_ = ErrorSql::SintaxisConstraint;
            listaCampos(i, false);
            error_ = anterior;
        } else {
            i.campos = campos;
            i.descendente = {false};
        }
        if (i.nombre.isEmpty())
            i.nombre = i.primario ? u"PrimaryKey"_s : u"Index_"_s + i.campos.join(u'_');
        return i;
    }
    DefinicionIndice restriccionDeTabla() { return restriccion({}); }

    void listaCampos(DefinicionIndice& indice, bool conOrden) {
        exigeSimbolo(u"(");
        do {
            indice.campos.append(nombre());
            bool descendente = false;
            if (palabra(u"DESC"))
                descendente = true;
            else
                palabra(u"ASC");
            if (descendente && !conOrden) falla();
            indice.descendente.append(descendente);
        } while (simbolo(u","));
        exigeSimbolo(u")");
    }

    SentenciaDdl alterar() {
        exigePalabra(u"ALTER");
        error_ = ErrorSql::SintaxisAlterTable;
        exigePalabra(u"TABLE");
        const QString tabla = nombre();
        if (palabra(u"ADD")) {
            if (actual().es(u"CONSTRAINT") || actual().es(u"PRIMARY") || actual().es(u"UNIQUE")) {
                CrearIndice ci{tabla, restriccionDeTabla()};
                return fin(ci);
            }
            palabra(u"COLUMN");
            AnadirCampo ac{tabla, campo(nullptr)};
            return fin(ac);
        }
        if (palabra(u"DROP")) {
            if (palabra(u"CONSTRAINT")) {
                BorrarIndice bi{tabla, nombre()};
                return fin(bi);
            }
            palabra(u"COLUMN");
            BorrarCampo bc{tabla, nombre()};
            return fin(bc);
        }
        falla();
    }

    SentenciaDdl borrar() {
        exigePalabra(u"DROP");
        error_ = ErrorSql::SintaxisDrop;
        if (palabra(u"TABLE")) {
            BorrarTabla bt{nombre()};
            return fin(bt);
        }
        exigePalabra(u"INDEX");
        BorrarIndice bi;
        bi.indice = nombre();
        exigePalabra(u"ON");
        bi.tabla = nombre();
        return fin(bi);
    }
};

} // namespace

std::optional<SentenciaDdl> AnalizarDdl(QStringView jet) {
    return LectorDdl(jet).sentencia();
}

QStringList DividirSentencias(QStringView guion) {
    QStringList sentencias;
    QString actual;
    QChar cierre; // the character that ends the literal or name being read
    auto cerrar = [&] {
        const QString s = actual.trimmed();
        if (!s.isEmpty()) sentencias.append(s);
        actual.clear();
    };
    for (qsizetype i = 0; i < guion.size(); ++i) {
        const QChar c = guion[i];
        if (!cierre.isNull()) {
            actual += c;
            if (c == cierre) cierre = QChar();
            continue;
        }
        if (c == u'-' && i + 1 < guion.size() && guion[i + 1] == u'-') {
            while (i < guion.size() && guion[i] != u'\n')
                ++i;
            actual += u'\n';
            continue;
        }
        if (c == u';') {
            cerrar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            cierre = c;
        else if (c == u'[')
            cierre = u']';
        actual += c;
    }
    cerrar();
    return sentencias;
}

} // namespace SqlJet
