/*
 * Holds in memory the program's catalogue of tables, fields and indexes, which is stored in the
 * MSys tables of the SQLite database attached under alias_. cargar reads those tables in their
 * Orden, checks the result against SQLite's own schema and stamps it with a new process-wide
 * version. actualizarSiCambio reloads only when SQLite's schema_version differs from the value
 * read at the last load. CrearMetadatos builds the MSys tables in a new file, while Normalizado
 * and ValidarNombre apply the rules a field definition and a name must meet. Every lookup by name
 * is a case-insensitive linear scan.
 */
#include "platform/db/catalogo_bd.h"

#include "platform/db/conexion.h"

#include <QHash>
#include <sqlite3.h>

using namespace ErroresJet;

namespace {

QString Texto(sqlite3_stmt* st, int col) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                             sqlite3_column_bytes(st, col));
}

bool Igual(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One counter is shared by every catalogue in the process and grows on each load, so within a run
// no two loads get the same version.
uint64_t NuevaVersion() {
    static uint64_t version = 0;
    return ++version;
}

} // namespace

// Parts are separated by ';', and each may start with '+' for ascending or '-' for descending.
// Empty parts are skipped, and campos and descendente stay parallel. For example, "+Nombre;
// -Fecha" gives [Nombre, Fecha] and [false, true].
void LeerTextoCampos(const QString& texto, DefinicionIndice& indice) {
    indice.campos.clear();
    indice.descendente.clear();
    for (QString parte : texto.split(u';', Qt::SkipEmptyParts)) {
        parte = parte.trimmed();
        bool desc = false;
        if (parte.startsWith(u'+') || parte.startsWith(u'-')) {
            desc = parte.startsWith(u'-');
            parte = parte.mid(1).trimmed();
        }
        indice.campos.append(parte);
        indice.descendente.append(desc);
    }
}

int TablaCatalogo::campo(const QString& nombre) const {
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (Igual(campos[i].nombre, nombre))
            return static_cast<int>(i);
    }
    return -1;
}

int TablaCatalogo::indice(const QString& nombre) const {
    for (qsizetype i = 0; i < indices.size(); ++i) {
        if (Igual(indices[i].nombre, nombre))
            return static_cast<int>(i);
    }
    return -1;
}

int TablaCatalogo::primario() const {
    for (qsizetype i = 0; i < indices.size(); ++i) {
        if (indices[i].primario)
            return static_cast<int>(i);
    }
    return -1;
}

// This returns the first field that is a Largo with AutoIncremento. Normalizado keeps that
// attribute only on Largo fields.
int TablaCatalogo::contador() const {
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (campos[i].tipo == TipoCampo::Largo && (campos[i].atributos & AtributoCampo::AutoIncremento))
            return static_cast<int>(i);
    }
    return -1;
}

// i must be a valid field index. A field cannot be Null if it is required, or if it belongs to the
// primary index or to any index that prohibits nulls.
bool TablaCatalogo::noNulo(int i) const {
    if (campos[i].requerido)
        return true;
    for (const DefinicionIndice& x : indices) {
        if (!x.primario && !x.prohibirNulos)
            continue;
        for (const QString& c : x.campos) {
            if (Igual(c, campos[i].nombre))
                return true;
        }
    }
    return false;
}

// Every rule is checked before a single NombreNoValido is raised. The rules are: not empty, at
// most 64 characters, no leading space, and no control character, '.', '!', '`', '[' or ']'.
void CatalogoBD::ValidarNombre(const QString& nombre) {
    bool valido = !nombre.isEmpty() && nombre.size() <= 64 && nombre[0] != u' ';
    for (const QChar c : nombre) {
        if (c.unicode() < 0x20 || c == u'.' || c == u'!' || c == u'`' || c == u'[' || c == u']')
            valido = false;
    }
    // SQLite's own name for a row's key cannot be a field.
    for (const char* reservado : {"rowid", "oid", "_rowid_"}) {
        if (Igual(nombre, QLatin1String(reservado)))
            valido = false;
    }
    if (!valido)
        throw ErrorJet(NombreNoValido, nombre);
}

// The table and index names are joined by '|', in the same way as the "MSysTablas|Nombre" index
// that CrearMetadatos creates.
QString CatalogoBD::NombreIndiceSqlite(const QString& tabla, const QString& indice) {
    return tabla + u'|' + indice;
}

// Fixed types get their byte size whatever the caller passed. Texto and Binario default to 255
// when 0 or less, and sizes above 255 are rejected. An unknown type raises ArgumentoNoValido. The
// attributes are rebuilt from scratch, so any other bits the caller set are dropped, and only
// Texto and Memo keep permitirLongitudCero.
DefinicionCampo CatalogoBD::Normalizado(DefinicionCampo c) {
    const bool autoIncremento = (c.atributos & AtributoCampo::AutoIncremento) != 0;
    bool fijo = true;
    switch (c.tipo) {
    case TipoCampo::SiNo:
    case TipoCampo::Byte:
        c.tamano = 1;
        break;
    case TipoCampo::Entero:
        c.tamano = 2;
        break;
    case TipoCampo::Largo:
    case TipoCampo::Simple:
        c.tamano = 4;
        break;
    case TipoCampo::Moneda:
    case TipoCampo::Doble:
    case TipoCampo::Fecha:
        c.tamano = 8;
        break;
    case TipoCampo::Guid:
        c.tamano = 16;
        break;
    case TipoCampo::Texto:
    case TipoCampo::Binario:
        if (c.tamano <= 0)
            c.tamano = 255;
        if (c.tamano > 255)
            throw ErrorJet(ArgumentoNoValido);
        fijo = false;
        break;
    case TipoCampo::Memo:
    case TipoCampo::ObjetoOle:
        c.tamano = 0;
        fijo = false;
        break;
    default:
        throw ErrorJet(ArgumentoNoValido);
    }
    c.atributos = fijo ? AtributoCampo::Fijo : AtributoCampo::Variable;
    if (autoIncremento && c.tipo == TipoCampo::Largo)
        c.atributos |= AtributoCampo::AutoIncremento;
    if (c.tipo != TipoCampo::Texto && c.tipo != TipoCampo::Memo)
        c.permitirLongitudCero = false;
    return c;
}

// The script runs as a single exec. The journal mode is set before BEGIN because SQLite cannot
// change it while a transaction is open. A failure raises the error from SQLite's extended code.
void CatalogoBD::CrearMetadatos(sqlite3* db) {
    const char* sql =
        "PRAGMA journal_mode=DELETE;"
        "BEGIN;"
        "CREATE TABLE MSysTablas (Nombre TEXT NOT NULL, Orden INTEGER NOT NULL, "
        "Atributos INTEGER NOT NULL DEFAULT 0, Conectar TEXT, TablaOrigen TEXT, "
        "SiguienteContador INTEGER NOT NULL DEFAULT 1);"
        "CREATE UNIQUE INDEX \"MSysTablas|Nombre\" ON MSysTablas (Nombre);"
        "CREATE TABLE MSysCampos (Tabla TEXT NOT NULL, Orden INTEGER NOT NULL, Nombre TEXT NOT NULL, "
        "Tipo INTEGER NOT NULL, Tamano INTEGER NOT NULL, Atributos INTEGER NOT NULL, "
        "Requerido INTEGER NOT NULL, PermitirLongitudCero INTEGER NOT NULL);"
        "CREATE TABLE MSysIndices (Tabla TEXT NOT NULL, Orden INTEGER NOT NULL, Nombre TEXT NOT NULL, "
        "Campos TEXT NOT NULL, Primario INTEGER NOT NULL, Unico INTEGER NOT NULL, "
        "IgnorarNulos INTEGER NOT NULL, ProhibirNulos INTEGER NOT NULL);"
        "CREATE TABLE MSysPropiedades (Nombre TEXT PRIMARY KEY, Valor TEXT);"
        "INSERT INTO MSysPropiedades VALUES ('Formato', '1');"
        "COMMIT;";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw ErrorDesdeSqlite(db, sqlite3_extended_errcode(db), OperacionSqlite::Escritura);
}

void CatalogoBD::cargar(Conexion& cx) {
    cx.catalogoCargado();
    const QByteArray a = Identificador(alias_);
    std::vector<TablaCatalogo> tablas;
    // posicion is an exact-case hash, so field and index rows are attached only when they name
    // their table in the same case as MSysTablas.
    QHash<QString, size_t> posicion;
    {
        Sentencia st(cx,
                     cx.preparar("SELECT Nombre, Atributos, Conectar, TablaOrigen FROM " + a +
                                 ".MSysTablas ORDER BY Orden"),
                     OperacionSqlite::Lectura);
        while (st.paso()) {
            TablaCatalogo t;
            t.nombre = Texto(st, 0);
            t.atributos = static_cast<long>(sqlite3_column_int64(st, 1));
            t.conectar = Texto(st, 2);
            t.tablaOrigen = Texto(st, 3);
            posicion.insert(t.nombre, tablas.size());
            tablas.push_back(std::move(t));
        }
    }
    {
        Sentencia st(cx,
                     cx.preparar("SELECT Tabla, Nombre, Tipo, Tamano, Atributos, Requerido, "
                                 "PermitirLongitudCero FROM " +
                                 a + ".MSysCampos ORDER BY Tabla, Orden"),
                     OperacionSqlite::Lectura);
        // Rows for a table that is not in MSysTablas are skipped. Ordering by Tabla and then Orden
        // keeps each table's fields in their stored order.
        while (st.paso()) {
            const auto it = posicion.constFind(Texto(st, 0));
            if (it == posicion.constEnd())
                continue;
            DefinicionCampo c;
            c.nombre = Texto(st, 1);
            c.tipo = sqlite3_column_int(st, 2);
            c.tamano = sqlite3_column_int(st, 3);
            c.atributos = sqlite3_column_int(st, 4);
            c.requerido = sqlite3_column_int(st, 5) != 0;
            c.permitirLongitudCero = sqlite3_column_int(st, 6) != 0;
            tablas[*it].campos.append(c);
        }
    }
    {
        Sentencia st(cx,
                     cx.preparar("SELECT Tabla, Nombre, Campos, Primario, Unico, IgnorarNulos, "
                                 "ProhibirNulos FROM " +
                                 a + ".MSysIndices ORDER BY Tabla, Orden"),
                     OperacionSqlite::Lectura);
        while (st.paso()) {
            const auto it = posicion.constFind(Texto(st, 0));
            if (it == posicion.constEnd())
                continue;
            DefinicionIndice i;
            i.nombre = Texto(st, 1);
            LeerTextoCampos(Texto(st, 2), i);
            i.primario = sqlite3_column_int(st, 3) != 0;
            i.unico = sqlite3_column_int(st, 4) != 0;
            i.ignorarNulos = sqlite3_column_int(st, 5) != 0;
            i.prohibirNulos = sqlite3_column_int(st, 6) != 0;
            tablas[*it].indices.append(i);
        }
    }
    {
        // The schema version is recorded so that actualizarSiCambio can compare against it later.
        // If no row comes back, it stays at -1.
        Sentencia st(cx, cx.preparar("PRAGMA " + a + ".schema_version"), OperacionSqlite::Lectura);
        versionEsquema_ = st.paso() ? sqlite3_column_int(st, 0) : -1;
    }
    // The check runs before the swap, so a failure leaves the previously loaded tables and version
    // in place.
    comprobar(cx, tablas);
    tablas_ = std::move(tablas);
    version_ = NuevaVersion();
}

// Two checks are made. Every field an index names must exist in its table. Every table whose
// Conectar is empty or Null must appear in sqlite_master, matched without regard to case as SQLite
// matches names. Either failure raises FormatoNoReconocido with ruta_.
void CatalogoBD::comprobar(Conexion& cx, const std::vector<TablaCatalogo>& tablas) const {
    // The recordsets take the catalogue's word for what each table holds.
    for (const TablaCatalogo& t : tablas) {
        for (const DefinicionIndice& i : t.indices) {
            for (const QString& campo : i.campos) {
                if (t.campo(campo) < 0)
                    throw ErrorJet(FormatoNoReconocido, ruta_);
            }
        }
    }
    // A linked table lives in another file; every other table must be one of SQLite's, found as
    // SQLite finds it.
    const QByteArray a = Identificador(alias_);
    Sentencia st(cx,
                 cx.preparar("SELECT count(*) FROM " + a +
                             ".MSysTablas t WHERE coalesce(t.Conectar, '') = '' AND NOT EXISTS "
                             "(SELECT 1 FROM " +
                             a +
                             ".sqlite_master m WHERE m.type = 'table' AND m.name = t.Nombre "
                             "COLLATE NOCASE)"),
                 OperacionSqlite::Lectura);
    if (st.paso() && sqlite3_column_int(st, 0) > 0)
        throw ErrorJet(FormatoNoReconocido, ruta_);
}

void CatalogoBD::actualizarSiCambio(Conexion& cx) {
    int version = -1;
    {
        Sentencia st(cx, cx.preparar("PRAGMA " + Identificador(alias_) + ".schema_version"),
                     OperacionSqlite::Lectura);
        if (st.paso())
            version = sqlite3_column_int(st, 0);
    }
    // Any schema change to the attached file, by this connection or another, changes
    // schema_version and triggers a full reload.
    if (version != versionEsquema_)
        cargar(cx);
}

// The pointer points into tablas_, so it stays valid only until the next cargar replaces the
// vector.
const TablaCatalogo* CatalogoBD::tabla(const QString& nombre) const {
    const int i = posicion(nombre);
    return i < 0 ? nullptr : &tablas_[static_cast<size_t>(i)];
}

int CatalogoBD::posicion(const QString& nombre) const {
    for (size_t i = 0; i < tablas_.size(); ++i) {
        if (Igual(tablas_[i].nombre, nombre))
            return static_cast<int>(i);
    }
    return -1;
}
