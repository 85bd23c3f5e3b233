#include "catalogo_prueba.h"
#include "platform/error_sistema.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString Campo(const DefinicionCampo& c) {
    return c.nombre + u' ' + QString::number(c.tipo) + u'/' + QString::number(c.tamano) + u'/' +
           QString::number(c.atributos) + (c.requerido ? u" req"_s : QString()) +
           (c.permitirLongitudCero ? u" cero"_s : QString());
}

QString Indice(const DefinicionIndice& i) {
    QString marcas;
    marcas += i.primario ? u"P"_s : QString();
    marcas += i.unico ? u"U"_s : QString();
    marcas += i.prohibirNulos ? u"N"_s : QString();
    marcas += i.ignorarNulos ? u"I"_s : QString();
    return i.nombre + u' ' + i.textoCampos() + (marcas.isEmpty() ? QString() : u' ' + marcas);
}

// A statement read, as one line of text.
QString Describir(const SqlJet::SentenciaDdl& s) {
    struct Descriptor {
        QString operator()(const SqlJet::CrearTabla& t) const {
            QStringList partes;
            for (const auto& c : t.campos)
                partes.append(Campo(c));
            for (const auto& i : t.indices)
                partes.append(u"idx "_s + Indice(i));
            return u"TABLE "_s + t.tabla + u": "_s + partes.join(u", "_s);
        }
        QString operator()(const SqlJet::CrearIndice& i) const {
            return u"INDEX "_s + i.tabla + u": "_s + Indice(i.indice);
        }
        QString operator()(const SqlJet::AnadirCampo& a) const {
            return u"ADD "_s + a.tabla + u": "_s + Campo(a.campo);
        }
        QString operator()(const SqlJet::BorrarCampo& b) const {
            return u"DROP COLUMN "_s + b.tabla + u'.' + b.campo;
        }
        QString operator()(const SqlJet::BorrarIndice& b) const {
            return u"DROP INDEX "_s + b.tabla + u'.' + b.indice;
        }
        QString operator()(const SqlJet::BorrarTabla& b) const {
            return u"DROP TABLE "_s + b.tabla;
        }
    };
    return std::visit(Descriptor{}, s);
}

QString Leer(const char* ddl) {
    const auto s = SqlJet::AnalizarDdl(QString::fromUtf8(ddl));
    return s ? Describir(*s) : u"<no es DDL>"_s;
}

} // namespace

// Fields are "name type/size/attributes": 10 text, 5 currency, 4 long...; attribute 1 fixed,
// 2 variable, 17 counter. Indexes are "name fields flags" (Primary, Unique, No nulls, Ignore
// nulls).
TEST(DdlJet, Sentencias) {
    struct Caso {
        const char* ddl;
        const char* leido;
    };
    const Caso casos[] = {
        {"CREATE TABLE [Historico] (Codigo TEXT(9),Modelo TEXT(9),Trimestre1 CURRENCY,"
         "Trimestre4 CURRENCY)",
         "TABLE Historico: Codigo 10/9/2, Modelo 10/9/2, Trimestre1 5/8/1, Trimestre4 5/8/1"},
        {"CREATE INDEX [Principal] ON [Historico] (Codigo,Modelo) With Primary;",
         "INDEX Historico: Principal +Codigo;+Modelo PUN"},
        {"CREATE TABLE [RentasI184] (Codigo TEXT(9),Contador COUNTER,[A_026] TEXT)",
         "TABLE RentasI184: Codigo 10/9/2, Contador 4/4/17, A_026 10/255/2"},
        {"CREATE TABLE T (Codigo TEXT(9) NOT NULL CONSTRAINT PK PRIMARY KEY, "
         "Nif TEXT(15) CONSTRAINT UNif UNIQUE, Fecha DATETIME, CONSTRAINT Doble UNIQUE (Nif, Fecha))",
         "TABLE T: Codigo 10/9/2 req, Nif 10/15/2, Fecha 8/8/1, idx PK +Codigo PUN, "
         "idx UNif +Nif U, idx Doble +Nif;+Fecha U"},
        {"CREATE UNIQUE INDEX Fechas ON Movimientos (Codigo ASC, Fecha DESC) WITH IGNORE NULL",
         "INDEX Movimientos: Fechas +Codigo;-Fecha UI"},
        {"CREATE INDEX [Principal] ON [LibroRegistro] (Id,Contador) With Primary Disallow Null;",
         "INDEX LibroRegistro: Principal +Id;+Contador PUN"},
        {"ALTER TABLE [Socios184] ADD COLUMN [C_145] TEXT(20);", "ADD Socios184: C_145 10/20/2"},
        {"alter table Perceptores190 add PercepcionIncapacidad currency not null",
         "ADD Perceptores190: PercepcionIncapacidad 5/8/1 req"},
        {"ALTER TABLE T ADD CONSTRAINT Clave PRIMARY KEY (A, B)", "INDEX T: Clave +A;+B PUN"},
        {"ALTER TABLE T DROP COLUMN C", "DROP COLUMN T.C"},
        {"ALTER TABLE T DROP CONSTRAINT Clave", "DROP INDEX T.Clave"},
        {"DROP INDEX [Principal] ON [Historico];", "DROP INDEX Historico.Principal"},
        {"drop table LibroRegistro", "DROP TABLE LibroRegistro"},
        {"SELECT * FROM Historico", "<no es DDL>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ddl);
        EXPECT_EQ(Leer(c.ddl), QString::fromUtf8(c.leido));
    }
}

// The type names with their synonyms, and the sizes the engine reports. INTEGER is the 4-byte
// Long of the engine, not a 2-byte Integer.
TEST(DdlJet, Tipos) {
    struct Caso {
        const char* tipo;
        const char* leido;
    };
    const Caso casos[] = {
        {"TEXT(50)", "10/50/2"},
        {"CHAR(3)", "10/3/2"},
        {"VARCHAR", "10/255/2"},
        {"MEMO", "12/0/2"},
        {"LONGTEXT", "12/0/2"},
        {"BYTE", "2/1/1"},
        {"SHORT", "3/2/1"},
        {"SMALLINT", "3/2/1"},
        {"INTEGER", "4/4/1"},
        {"INT", "4/4/1"},
        {"LONG", "4/4/1"},
        {"COUNTER", "4/4/17"},
        {"AUTOINCREMENT", "4/4/17"},
        {"CURRENCY", "5/8/1"},
        {"MONEY", "5/8/1"},
        {"SINGLE", "6/4/1"},
        {"REAL", "6/4/1"},
        {"DOUBLE", "7/8/1"},
        {"FLOAT", "7/8/1"},
        {"DATETIME", "8/8/1"},
        {"DATE", "8/8/1"},
        {"YESNO", "1/1/1"},
        {"BIT", "1/1/1"},
        {"LOGICAL", "1/1/1"},
        {"LONGBINARY", "11/0/2"},
        {"OLEOBJECT", "11/0/2"},
        {"BINARY(10)", "9/10/2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(
            Leer((u"CREATE TABLE T (C "_s + QString::fromUtf8(c.tipo) + u')').toUtf8().constData()),
            u"TABLE T: C "_s + QString::fromUtf8(c.leido));
    }
}

TEST(DdlJet, Errores) {
    struct Caso {
        const char* ddl;
        long numero;
    };
    const Caso casos[] = {
        {"CREATE TABLE T C TEXT", 3290},
        {"CREATE TABLE T (C TEXT(9)", 3290},
        {"CREATE TABLE T ()", 3292},
        {"CREATE TABLE T (C TEXT(300))", 3292},
        {"CREATE TABLE T (C LONG(4))", 3292},
        {"CREATE TABLE T (C NUMERIC)", 3259},
        {"CREATE TABLE T (C TEXT, CONSTRAINT F FOREIGN KEY (C) REFERENCES U)", 3289},
        {"CREATE INDEX I ON T", 3291},
        {"CREATE INDEX I ON T (A) WITH", 3291},
        {"ALTER TABLE T RENAME C", 3293},
        {"DROP INDEX I", 3295},
        {"CREATE VIEW V AS SELECT 1", 3290},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ddl);
        try {
            SqlJet::AnalizarDdl(QString::fromUtf8(c.ddl));
            ADD_FAILURE() << "no error";
        } catch (const ErrorSistema& e) {
            EXPECT_EQ(e.numero(), c.numero) << e.descripcion().toStdString();
        }
    }
}

// The schema files: statements split at ";" outside literals, comments and blanks dropped.
TEST(DdlJet, DividirSentencias) {
    const QString guion = uR"(-- Tablas de prueba; no es una sentencia
CREATE TABLE [A;B] (C TEXT(9)); -- la primera
INSERT INTO T (C) VALUES ('x;y', "--no");

  ;
DROP TABLE T)"_s;
    EXPECT_EQ(SqlJet::DividirSentencias(guion),
              (QStringList{u"CREATE TABLE [A;B] (C TEXT(9))"_s,
                           uR"(INSERT INTO T (C) VALUES ('x;y', "--no"))"_s, u"DROP TABLE T"_s}));
}
