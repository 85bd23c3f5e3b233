// The changes of a database's definitions: the SQLite tables and indexes built from the
// catalogue, and the metadata kept with them.

#include "platform/db/catalogo_bd.h"

#include "platform/db/conexion.h"

#include <algorithm>
#include <sqlite3.h>

using namespace ErroresJet;

namespace {

void EnlazarTexto(sqlite3_stmt* st, int idx, const QString& t) {
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(st, idx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

bool Igual(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const char* TipoSqlite(int tipo) {
    switch (tipo) {
    case TipoCampo::Simple:
    case TipoCampo::Doble:
        return "REAL";
    case TipoCampo::Fecha:
    case TipoCampo::Guid:
        return "TEXT";
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return "TEXT COLLATE ES";
    case TipoCampo::Binario:
    case TipoCampo::ObjetoOle:
        return "BLOB";
    default:
        return "INTEGER";
    }
}

QByteArray Restriccion(long numero, const QString& campo, const QByteArray& condicion) {
    return " CONSTRAINT " + Identificador(QString::number(numero) + u' ' + campo) + " CHECK(" +
           condicion + ')';
}

// The column as SQLite keeps it, with the engine's rules as named constraints.
QByteArray Columna(const TablaCatalogo& t, int i) {
    const DefinicionCampo& c = t.campos[i];
    const QByteArray id = Identificador(c.nombre);
    QByteArray sql = id + ' ' + TipoSqlite(c.tipo);
    // A Yes/No field is never Null in the engine: a row that does not say holds No.
    if (c.tipo == TipoCampo::SiNo)
        sql += " DEFAULT 0";
    // A counter left empty by SQL is numbered right after the statement, so it may pass empty.
    const bool contador = (c.atributos & AtributoCampo::AutoIncremento) != 0;
    if (t.noNulo(i) && !contador)
        sql += Restriccion(c.requerido ? CampoRequerido : NuloEnIndice, c.nombre, id + " IS NOT NULL");
    if (c.tipo == TipoCampo::Texto && c.tamano > 0)
        sql += Restriccion(CampoDemasiadoPequeno, c.nombre,
                           "length(" + id + ")<=" + QByteArray::number(c.tamano));
    if ((c.tipo == TipoCampo::Texto || c.tipo == TipoCampo::Memo) && !c.permitirLongitudCero)
        sql += Restriccion(LongitudCero, c.nombre, id + "<>'' COLLATE BINARY");
    return sql;
}

DefinicionIndice IndiceValido(const TablaCatalogo& t, DefinicionIndice i) {
    if (i.nombre.isEmpty())
        i.nombre = i.primario ? QStringLiteral("PrimaryKey")
                              : QStringLiteral("Index%1").arg(t.indices.size() + 1);
    CatalogoBD::ValidarNombre(i.nombre);
    if (t.indice(i.nombre) >= 0)
        throw ErrorJet(IndiceYaExiste);
    if (i.primario && t.primario() >= 0)
        throw ErrorJet(ClavePrincipalExiste);
    if (i.campos.isEmpty())
        throw ErrorJet(SinCampos);
    for (qsizetype k = 0; k < i.campos.size(); ++k) {
        const int campo = t.campo(i.campos[k]);
        if (campo < 0)
            throw ErrorJet(ElementoNoEncontrado);
        i.campos[k] = t.campos[campo].nombre;
    }
    while (i.descendente.size() < i.campos.size())
        i.descendente.append(false);
    i.descendente.resize(i.campos.size());
    if (i.primario)
        i.unico = true;
    return i;
}

} // namespace

TablaCatalogo& CatalogoBD::existente(const QString& tabla) {
    const int i = posicion(tabla);
    if (i < 0)
        throw ErrorJet(TablaNoEncontrada, tabla);
    return tablas_[static_cast<size_t>(i)];
}

void CatalogoBD::comprobarLibre(Conexion& cx, const QString& tabla) const {
    if (cx.tablaAbierta(alias_, tabla))
        throw ErrorJet(TablaEnUso, tabla);
}

void CatalogoBD::crearSqlite(Conexion& cx, const TablaCatalogo& t, const QString& nombreSqlite) {
    QByteArray sql = "CREATE TABLE " + NombreCompleto(alias_, nombreSqlite) + " (";
    for (qsizetype i = 0; i < t.campos.size(); ++i) {
        if (i)
            sql += ", ";
        sql += Columna(t, static_cast<int>(i));
    }
    sql += ')';
    cx.ejecutar(sql, OperacionSqlite::Escritura, t.nombre);
}

void CatalogoBD::crearIndicesSqlite(Conexion& cx, const TablaCatalogo& t) {
    // Between indexes that serve a query equally well, SQLite's planner takes the one created
    // last. The primary index goes last, so that a query that no index orders (a browse sorted
    // by any column) reads the rows in primary-key order, for the tables keyed by code and
    // counter the order they lie in the file, rather than jumping about the file in another
    // index's order.
    QList<DefinicionIndice> indices = t.indices;
    std::stable_partition(indices.begin(), indices.end(),
                          [](const DefinicionIndice& i) { return !i.primario; });
    for (const DefinicionIndice& i : indices) {
        QByteArray sql = "CREATE ";
        if (i.unico || i.primario)
            sql += "UNIQUE ";
        sql += "INDEX " + NombreCompleto(alias_, NombreIndiceSqlite(t.nombre, i.nombre)) + " ON " +
               Identificador(t.nombre) + " (";
        for (qsizetype k = 0; k < i.campos.size(); ++k) {
            if (k)
                sql += ", ";
            sql += Identificador(i.campos[k]);
            if (i.descendente.value(k))
                sql += " DESC";
        }
        sql += ')';
        cx.ejecutar(sql, OperacionSqlite::Escritura, t.nombre);
    }
}

void CatalogoBD::rehacer(Conexion& cx, const TablaCatalogo& nueva, const TablaCatalogo& vieja) {
    // SQLite cannot change a column's constraints in place: a new table takes the rows, with
    // their rowids, so that bookmarks stay good.
    const QString provisional = nueva.nombre + QStringLiteral("~nueva");
    crearSqlite(cx, nueva, provisional);
    QByteArray columnas = "rowid";
    for (const DefinicionCampo& c : nueva.campos) {
        if (vieja.campo(c.nombre) >= 0)
            columnas += ", " + Identificador(c.nombre);
    }
    cx.ejecutar("INSERT INTO " + NombreCompleto(alias_, provisional) + " (" + columnas + ") SELECT " +
                    columnas + " FROM " + NombreCompleto(alias_, vieja.nombre),
                OperacionSqlite::Escritura, nueva.nombre);
    cx.ejecutar("DROP TABLE " + NombreCompleto(alias_, vieja.nombre), OperacionSqlite::Escritura,
                nueva.nombre);
    cx.ejecutar("ALTER TABLE " + NombreCompleto(alias_, provisional) + " RENAME TO " +
                    Identificador(nueva.nombre),
                OperacionSqlite::Escritura, nueva.nombre);
    crearIndicesSqlite(cx, nueva);
}

void CatalogoBD::guardar(Conexion& cx, const TablaCatalogo& t, bool nueva) {
    const QByteArray a = Identificador(alias_);
    if (nueva) {
        Sentencia st(cx,
                     cx.preparar("INSERT INTO " + a +
                                 ".MSysTablas (Nombre, Orden, Atributos, Conectar, TablaOrigen) "
                                 "VALUES (?1, (SELECT coalesce(max(Orden), 0) + 1 FROM " +
                                 a + ".MSysTablas), ?2, ?3, ?4)"),
                     OperacionSqlite::Escritura, t.nombre);
        EnlazarTexto(st, 1, t.nombre);
        sqlite3_bind_int64(st, 2, t.atributos);
        EnlazarTexto(st, 3, t.conectar);
        EnlazarTexto(st, 4, t.tablaOrigen);
        st.ejecutar();
    }
    for (const char* tabla : {".MSysCampos", ".MSysIndices"}) {
        Sentencia st(cx, cx.preparar("DELETE FROM " + a + tabla + " WHERE Tabla=?1"),
                     OperacionSqlite::Escritura, t.nombre);
        EnlazarTexto(st, 1, t.nombre);
        st.ejecutar();
    }
    for (qsizetype i = 0; i < t.campos.size(); ++i) {
        const DefinicionCampo& c = t.campos[i];
        Sentencia st(
            cx,
            cx.preparar("INSERT INTO " + a + ".MSysCampos VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
            OperacionSqlite::Escritura, t.nombre);
        EnlazarTexto(st, 1, t.nombre);
        sqlite3_bind_int64(st, 2, i);
        EnlazarTexto(st, 3, c.nombre);
        sqlite3_bind_int(st, 4, c.tipo);
        sqlite3_bind_int(st, 5, c.tamano);
        sqlite3_bind_int(st, 6, c.atributos);
        sqlite3_bind_int(st, 7, c.requerido);
        sqlite3_bind_int(st, 8, c.permitirLongitudCero);
        st.ejecutar();
    }
    for (qsizetype i = 0; i < t.indices.size(); ++i) {
        const DefinicionIndice& x = t.indices[i];
        Sentencia st(cx,
                     cx.preparar("INSERT INTO " + a +
                                 ".MSysIndices VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
                     OperacionSqlite::Escritura, t.nombre);
        EnlazarTexto(st, 1, t.nombre);
        sqlite3_bind_int64(st, 2, i);
        EnlazarTexto(st, 3, x.nombre);
        EnlazarTexto(st, 4, x.textoCampos());
        sqlite3_bind_int(st, 5, x.primario);
        sqlite3_bind_int(st, 6, x.unico);
        sqlite3_bind_int(st, 7, x.ignorarNulos);
        sqlite3_bind_int(st, 8, x.prohibirNulos);
        st.ejecutar();
    }
}

void CatalogoBD::borrarMetadatos(Conexion& cx, const QString& tabla) {
    const QByteArray a = Identificador(alias_);
    for (const char* t : {".MSysCampos", ".MSysIndices"}) {
        Sentencia st(cx, cx.preparar("DELETE FROM " + a + t + " WHERE Tabla=?1"),
                     OperacionSqlite::Escritura, tabla);
        EnlazarTexto(st, 1, tabla);
        st.ejecutar();
    }
    Sentencia st(cx, cx.preparar("DELETE FROM " + a + ".MSysTablas WHERE Nombre=?1"),
                 OperacionSqlite::Escritura, tabla);
    EnlazarTexto(st, 1, tabla);
    st.ejecutar();
}

void CatalogoBD::crearTabla(Conexion& cx, const SqlJet::CrearTabla& d) {
    ValidarNombre(d.tabla);
    if (tabla(d.tabla))
        throw ErrorJet(TablaYaExiste, d.tabla);
    if (d.campos.isEmpty())
        throw ErrorJet(SinCampos);
    TablaCatalogo t;
    t.nombre = d.tabla;
    for (const DefinicionCampo& c : d.campos) {
        ValidarNombre(c.nombre);
        if (t.campo(c.nombre) >= 0)
            throw ErrorJet(CampoYaDefinido);
        t.campos.append(Normalizado(c));
    }
    for (const DefinicionIndice& i : d.indices)
        t.indices.append(IndiceValido(t, i));
    Conexion::Atomico atomico(cx);
    crearSqlite(cx, t, t.nombre);
    crearIndicesSqlite(cx, t);
    guardar(cx, t, true);
    atomico.confirmar();
    cargar(cx);
}

void CatalogoBD::vincularTabla(Conexion& cx, const QString& nombre, const QString& conectar,
                               const QString& tablaOrigen, long atributos) {
    ValidarNombre(nombre);
    if (tabla(nombre))
        throw ErrorJet(TablaYaExiste, nombre);
    TablaCatalogo t;
    t.nombre = nombre;
    t.conectar = conectar;
    t.tablaOrigen = tablaOrigen.isEmpty() ? nombre : tablaOrigen;
    t.atributos = atributos | kAtributoTablaVinculada;
    Conexion::Atomico atomico(cx);
    guardar(cx, t, true);
    atomico.confirmar();
    cargar(cx);
}

void CatalogoBD::crearIndice(Conexion& cx, const QString& nombreTabla, const DefinicionIndice& d) {
    const TablaCatalogo& t = existente(nombreTabla);
    if (t.vinculada())
        throw ErrorJet(OperacionNoAdmitida);
    TablaCatalogo nueva = t;
    nueva.indices.append(IndiceValido(t, d));
    bool cambianReglas = false;
    for (int i = 0; i < static_cast<int>(t.campos.size()); ++i)
        cambianReglas = cambianReglas || nueva.noNulo(i) != t.noNulo(i);
    Conexion::Atomico atomico(cx);
    if (cambianReglas) {
        rehacer(cx, nueva, t);
    } else {
        TablaCatalogo solo = nueva;
        solo.indices = {nueva.indices.back()};
        // The primary index is made again after the new one, to stay the last (above).
        const int primario = t.primario();
        if (primario >= 0) {
            const DefinicionIndice& p = t.indices[primario];
            cx.ejecutar("DROP INDEX " +
                            NombreCompleto(alias_, NombreIndiceSqlite(t.nombre, p.nombre)),
                        OperacionSqlite::Escritura, t.nombre);
            solo.indices.append(p);
        }
        crearIndicesSqlite(cx, solo);
    }
    guardar(cx, nueva, false);
    atomico.confirmar();
    cargar(cx);
}

void CatalogoBD::anadirCampo(Conexion& cx, const QString& nombreTabla, const DefinicionCampo& d) {
    const TablaCatalogo& t = existente(nombreTabla);
    if (t.vinculada())
        throw ErrorJet(OperacionNoAdmitida);
    ValidarNombre(d.nombre);
    if (t.campo(d.nombre) >= 0)
        throw ErrorJet(CampoYaDefinido);
    TablaCatalogo nueva = t;
    nueva.campos.append(Normalizado(d));
    const DefinicionCampo& c = nueva.campos.back();
    if ((c.atributos & AtributoCampo::AutoIncremento) && t.contador() >= 0)
        throw ErrorJet(ArgumentoNoValido);
    Conexion::Atomico atomico(cx);
    cx.ejecutar("ALTER TABLE " + NombreCompleto(alias_, t.nombre) + " ADD COLUMN " +
                    Columna(nueva, static_cast<int>(nueva.campos.size() - 1)),
                OperacionSqlite::Escritura, t.nombre);
    guardar(cx, nueva, false);
    // A counter added to a table with rows numbers them.
    if (c.atributos & AtributoCampo::AutoIncremento)
        cx.numerarFilas(alias_, t.nombre, c.nombre, 0);
    atomico.confirmar();
    cargar(cx);
}

void CatalogoBD::borrarCampo(Conexion& cx, const QString& nombreTabla, const QString& campo) {
    const TablaCatalogo& t = existente(nombreTabla);
    if (t.vinculada())
        throw ErrorJet(OperacionNoAdmitida);
    const int i = t.campo(campo);
    if (i < 0)
        throw ErrorJet(ElementoNoEncontrado);
    for (const DefinicionIndice& x : t.indices) {
        for (const QString& c : x.campos) {
            if (Igual(c, campo))
                throw ErrorJet(CampoEnIndice);
        }
    }
    if (t.campos.size() == 1)
        throw ErrorJet(CampoEnIndice);
    comprobarLibre(cx, t.nombre);
    TablaCatalogo nueva = t;
    nueva.campos.removeAt(i);
    Conexion::Atomico atomico(cx);
    rehacer(cx, nueva, t);
    guardar(cx, nueva, false);
    atomico.confirmar();
    cargar(cx);
}

void CatalogoBD::borrarIndice(Conexion& cx, const QString& nombreTabla, const QString& indice) {
    const TablaCatalogo& t = existente(nombreTabla);
    if (t.vinculada())
        throw ErrorJet(OperacionNoAdmitida);
    const int k = t.indice(indice);
    if (k < 0)
        throw ErrorJet(ElementoNoEncontrado);
    TablaCatalogo nueva = t;
    nueva.indices.removeAt(k);
    bool cambianReglas = false;
    for (int i = 0; i < static_cast<int>(t.campos.size()); ++i)
        cambianReglas = cambianReglas || nueva.noNulo(i) != t.noNulo(i);
    Conexion::Atomico atomico(cx);
    if (cambianReglas)
        rehacer(cx, nueva, t);
    else
        cx.ejecutar("DROP INDEX " +
                        NombreCompleto(alias_, NombreIndiceSqlite(t.nombre, t.indices[k].nombre)),
                    OperacionSqlite::Escritura, t.nombre);
    guardar(cx, nueva, false);
    atomico.confirmar();
    cargar(cx);
}

void CatalogoBD::borrarTabla(Conexion& cx, const QString& nombreTabla) {
    const TablaCatalogo& t = existente(nombreTabla);
    comprobarLibre(cx, t.nombre);
    const QString nombre = t.nombre;
    Conexion::Atomico atomico(cx);
    if (!t.vinculada())
        cx.ejecutar("DROP TABLE " + NombreCompleto(alias_, nombre), OperacionSqlite::Escritura,
                    nombre);
    borrarMetadatos(cx, nombre);
    atomico.confirmar();
    cargar(cx);
}

void CatalogoBD::cambiarCampo(Conexion& cx, const QString& nombreTabla, const DefinicionCampo& d) {
    const TablaCatalogo& t = existente(nombreTabla);
    if (t.vinculada())
        throw ErrorJet(OperacionNoAdmitida);
    const int i = t.campo(d.nombre);
    if (i < 0)
        throw ErrorJet(ElementoNoEncontrado);
    TablaCatalogo nueva = t;
    DefinicionCampo& c = nueva.campos[i];
    c.requerido = d.requerido;
    c.permitirLongitudCero = d.permitirLongitudCero;
    c = Normalizado(c);
    if (c.requerido == t.campos[i].requerido &&
        c.permitirLongitudCero == t.campos[i].permitirLongitudCero)
        return;
    Conexion::Atomico atomico(cx);
    rehacer(cx, nueva, t);
    guardar(cx, nueva, false);
    atomico.confirmar();
    cargar(cx);
}
