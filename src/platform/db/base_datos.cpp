/*
 * Runs a Jet-style database object on an SQLite connection, with its state held in EstadoBase.
 * Every member goes through estado(), which throws when there is no state and calls comprobar
 * first. openRecordset picks a table-backed or query-backed recordset and tracks it weakly.
 * execute applies DDL through aplicar, or translates the SQL, creates the target table of SELECT
 * ... INTO, and learns from an SQLite authorizer which tables the statement inserts into or
 * updates, so it can number their counter fields afterwards inside the same Atomico. copiar writes
 * an SQLite backup into a private temporary file, syncs it, and renames it over the destination.
 */
#include "platform/db/base_datos.h"

#include "platform/db/conectar.h"
#include "platform/db/estado_base.h"
#include "platform/db/recordset_impl.h"
#include "platform/db/valores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>
#include <tuple>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ErroresJet;

namespace {

// The tables a statement writes, told by SQLite while it prepares it: the layer numbers their
// counters afterwards.
using Escrituras = EscriturasSentencia;

// Runs as SQLite's authorizer while a statement is prepared, and it always allows the action. For
// INSERT, a1 is the table; for UPDATE, a1 is the table and a2 the column, recorded at the same
// index of two parallel lists. DELETEs, reads and writes to the temp schema are allowed but not
// recorded.
int Autorizar(void* datos, int accion, const char* a1, const char* a2, const char* esquema,
              const char*) {
    auto& e = *static_cast<Escrituras*>(datos);
    if (accion != SQLITE_INSERT && accion != SQLITE_UPDATE && accion != SQLITE_DELETE)
        return SQLITE_OK;
    const QString alias = QString::fromUtf8(esquema ? esquema : "");
    const QString tabla = QString::fromUtf8(a1 ? a1 : "");
    if (alias == QLatin1String("temp"))
        return SQLITE_OK;
    if (accion == SQLITE_INSERT)
        e.inserciones.append({alias, tabla});
    else if (accion == SQLITE_UPDATE) {
        e.columnasActualizadas.append({alias, tabla});
        e.columnas.append(QString::fromUtf8(a2 ? a2 : ""));
    }
    return SQLITE_OK;
}

const TablaCatalogo* TablaDe(Conexion& cx, const QString& alias, const QString& tabla) {
    Adjunto* a = cx.adjunto(alias);
    // Null when the alias is not attached, has no catalogue, or does not know the table; callers
    // then skip numbering it.
    return a && a->catalogo ? a->catalogo->tabla(tabla) : nullptr;
}

} // namespace

EstadoBase& BaseDatos::estado() const {
    // Every other member depends on this throw, so a database object with no state reports
    // ObjetoNoValido instead of crashing.
    if (!e_)
        throw ErrorJet(ObjetoNoValido);
    e_->comprobar();
    return *e_;
}

bool BaseDatos::isOpen() const {
    // Unlike the members below, this never throws, even without any state.
    return e_ && e_->abierta;
}

QString BaseDatos::name() const {
    return estado().nombre;
}

QString BaseDatos::connect() const {
    return estado().conectar;
}

bool BaseDatos::updatable() const {
    return !estado().soloLectura;
}

Recordset BaseDatos::openRecordset(const QString& origen, int tipo, int opciones, int bloqueo) {
    return openRecordset(origen, QVariantList(), tipo, opciones, bloqueo);
}

Recordset BaseDatos::openRecordset(const QString& origen, const QVariantList& parametros, int tipo,
                                   int opciones, int bloqueo) {
    EstadoBase& e = estado();
    // The catalogue is refreshed first so that a table just created by another path is recognised
    // by name below.
    e.catalogo().actualizarSiCambio(*e.cx);
    const bool soloLectura = e.soloLectura || (opciones & OpcionRecordset::SoloLectura) ||
                             bloqueo == BloqueoRecordset::SoloLectura;
    const QString nombre = SinCorchetes(origen);
    const bool esTabla = e.catalogo().tabla(nombre) != nullptr;
    if (tipo == TipoRecordset::SoloAvance)
        tipo = TipoRecordset::Snapshot;

    std::shared_ptr<RecordsetImpl> r;
    // Choosing the type: a known table opened as Predeterminado or Tabla gets a table recordset.
    // Tabla on a name that is not a table fails. Anything else becomes a query, and a known table
    // opened as Dynaset or Snapshot becomes "SELECT * FROM [name]".
    if (esTabla && (tipo == TipoRecordset::Predeterminado || tipo == TipoRecordset::Tabla)) {
        r = std::make_shared<RecordsetTabla>(e_, e.resolver(nombre), soloLectura);
    } else if (tipo == TipoRecordset::Tabla) {
        throw ErrorJet(TablaNoEncontrada, nombre);
    } else {
        QString sql = origen;
        if (esTabla) {
            sql = QStringLiteral("SELECT * FROM [") + nombre + u']';
        } else if (!origen.trimmed().contains(u' ')) {
            // A bare name that is no table: say so rather than call it bad SQL.
            throw ErrorJet(TablaNoEncontrada, nombre);
        }
        // A query opened without a type behaves as a Dynaset.
        if (tipo == TipoRecordset::Predeterminado)
            tipo = TipoRecordset::Dynaset;
        r = std::make_shared<RecordsetConsulta>(e_, sql, parametros, tipo, soloLectura,
                                                (opciones & OpcionRecordset::SoloAnadir) != 0);
    }
    // Locking is pessimistic for every lock value except Optimista.
    r->ponerBloqueoPesimista(bloqueo != BloqueoRecordset::Optimista);
    e.recordsets.push_back(r);
    // Closed recordsets need not be remembered.
    std::erase_if(e.recordsets, [](const std::weak_ptr<RecordsetImpl>& w) { return w.expired(); });
    return Recordset(r);
}

void BaseDatos::execute(const QString& sql, const QVariantList& parametros, int) {
    EstadoBase& e = estado();
    Conexion& cx = *e.cx;
    e.catalogo().actualizarSiCambio(cx);
    // sinDefinicion remembers texts already found not to be DDL, so AnalizarDdl runs once per
    // text. The set is emptied whole when it reaches 256 entries.
    if (!e.sinDefinicion.contains(sql)) {
        if (const auto ddl = SqlJet::AnalizarDdl(sql)) {
            aplicar(*ddl);
            e.registrosAfectados = 0;
            return;
        }
        if (e.sinDefinicion.size() >= 256)
            e.sinDefinicion.clear();
        e.sinDefinicion.insert(sql);
    }
    const SqlJet::Traduccion t = e.traducir(sql);
    // A plain SELECT without INTO returns rows and cannot be executed. This check comes before the
    // read-only one, so a SELECT on a read-only file still reports ConsultaSeleccion.
    if (t.clase == SqlJet::Traduccion::Clase::Consulta && t.tablaDestino.isEmpty())
        throw ErrorJet(ConsultaSeleccion);
    if (e.soloLectura)
        throw ErrorJet(SoloLectura);

    // atomico is confirmed only at the very end, after the counters are numbered; a throw anywhere
    // before that leaves it unconfirmed.
    Conexion::Atomico atomico(cx);
    QString texto = t.sql;
    if (!t.tablaDestino.isEmpty()) {
        // SELECT ... INTO: the new table takes the query's columns.
        SqlJet::CrearTabla nueva;
        nueva.tabla = t.tablaDestino;
        QByteArray columnas;
        for (const SqlJet::ColumnaResultado& c : t.columnas) {
            DefinicionCampo d;
            d.nombre = c.nombre;
            // A result column of unknown type becomes Text, and zero-length values are allowed so
            // that empty strings from the query can be stored.
            d.tipo = c.tipoCampo ? c.tipoCampo : TipoCampo::Texto;
            d.permitirLongitudCero = true;
            nueva.campos.append(d);
            columnas += (columnas.isEmpty() ? "" : ",") + Identificador(c.nombre);
        }
        e.catalogo().crearTabla(cx, nueva);
        // For example, columns A and B into T give "INSERT INTO <alias>.T (A,B) " followed by the
        // translated query.
        texto = QStringLiteral("INSERT INTO ") +
                QString::fromUtf8(NombreCompleto(e.adjunto->alias, t.tablaDestino) + " (" +
                                  columnas + ") ") +
                t.sql;
    }

    // What a statement writes is learnt as it is prepared. A statement of this file's tables
    // alone is prepared once and kept with what it writes, as its translation is.
    Escrituras escrituras;
    std::unique_ptr<sqlite3_stmt, Conexion::Finalizar> unica;
    sqlite3_stmt* st = nullptr;
    // Only statements with no INTO target and no linked tables are cached, and the cache is keyed
    // by the final statement text.
    const bool guardar = t.tablaDestino.isEmpty() && e.vinculos.empty();
    if (const auto it = e.escriturasPreparadas.constFind(texto);
        guardar && it != e.escriturasPreparadas.cend()) {
        escrituras = it.value();
        st = cx.preparar(texto.toUtf8());
    } else {
        // Prepared anew, never taken from the connection's statements: SQLite names what it
        // writes only while preparing it. A bounded number is kept: statements of varying text
        // are prepared each time.
        sqlite3_set_authorizer(cx.db(), Autorizar, &escrituras);
        try {
            unica = cx.prepararUnica(texto);
        } catch (...) {
            // The authorizer points at the local escrituras, so it is removed on both the failure
            // and the success path before that variable can go out of scope.
            sqlite3_set_authorizer(cx.db(), nullptr, nullptr);
            throw;
        }
        sqlite3_set_authorizer(cx.db(), nullptr, nullptr);
        // Once 256 texts are cached, any new text goes through this authorizer path on every run.
        if (guardar && e.escriturasPreparadas.size() < 256)
            e.escriturasPreparadas.insert(texto, escrituras);
        st = unica.get();
    }

    // Rows inserted get the rowids after the last one: that is where their counters go.
    QList<std::tuple<QString, QString, QString, int64_t>> numerar;
    for (const auto& [alias, tabla] : escrituras.inserciones) {
        const TablaCatalogo* c = TablaDe(cx, alias, tabla);
        // Tables without a counter field (contador() below 0), or not in any catalogue, need no
        // numbering.
        if (!c || c->contador() < 0)
            continue;
        Sentencia s(cx,
                    cx.preparar("SELECT coalesce(max(rowid), 0) + 1 FROM " +
                                NombreCompleto(alias, c->nombre)),
                    OperacionSqlite::Lectura, tabla);
        s.paso();
        // Read before the statement runs. If max(rowid) is 41, then 42 is recorded, and the rows
        // the insert adds are numbered from there. An empty table gives 1.
        numerar.append({alias, c->nombre, c->campos[c->contador()].nombre,
                        sqlite3_column_int64(s, 0)});
    }
    for (qsizetype i = 0; i < escrituras.columnasActualizadas.size(); ++i) {
        const auto& [alias, tabla] = escrituras.columnasActualizadas[i];
        const TablaCatalogo* c = TablaDe(cx, alias, tabla);
        // An UPDATE counts only when it writes the counter column itself, compared without regard
        // to case; it is queued with 0 as its start.
        if (c && c->contador() >= 0 &&
            c->campos[c->contador()].nombre.compare(escrituras.columnas[i], Qt::CaseInsensitive) == 0)
            numerar.append({alias, c->nombre, c->campos[c->contador()].nombre, 0});
    }

    QVector<QVariant> normalizados;
    ValoresCampo::EnlazarParametros(st, t.parametros, parametros, normalizados);
    {
        Sentencia s(cx, st, OperacionSqlite::Escritura, e.nombre);
        s.ejecutar();
    }
    // Read right after the statement and before numerarFilas runs its own statements, which would
    // otherwise change what sqlite3_changes reports.
    e.registrosAfectados = sqlite3_changes(cx.db());
    for (const auto& [alias, tabla, campo, desde] : numerar)
        cx.numerarFilas(alias, tabla, campo, desde);
    atomico.confirmar();
    cx.cambio();
}

void BaseDatos::ejecutarDdl(const QStringList& sentencias) {
    EstadoBase& e = estado();
    // Checked first, so a read-only file rejects the whole batch before any statement runs.
    if (e.soloLectura)
        throw ErrorJet(SoloLectura);
    Conexion::Atomico atomico(*e.cx);
    // Each execute runs inside this outer Atomico, so the batch is confirmed only if every
    // statement succeeds.
    for (const QString& sentencia : sentencias)
        execute(sentencia);
    atomico.confirmar();
}

InsercionFilas BaseDatos::prepararInsercion(const QString& tabla, const QStringList& columnas) {
    // Called only for its check, so a closed database throws here instead of handing out an insert
    // object.
    estado();
    return InsercionFilas(e_, tabla, columnas);
}

long BaseDatos::recordsAffected() const {
    return estado().registrosAfectados;
}

ColeccionTablas BaseDatos::tableDefs() const {
    estado();
    return ColeccionTablas(e_);
}

DefinicionTabla BaseDatos::createTableDef(const QString& nombre, long atributos,
                                          const QString& tablaOrigen, const QString& conectar) const {
    // Nothing is written here; the definition only holds the given values, and the state is
    // checked for validity.
    estado();
    DefinicionTabla t;
    t.setName(nombre);
    t.setAttributes(atributos);
    t.setSourceTableName(tablaOrigen);
    t.setConnect(conectar);
    return t;
}

void BaseDatos::aplicar(const SqlJet::SentenciaDdl& sentencia) {
    EstadoBase& e = estado();
    if (e.soloLectura)
        throw ErrorJet(SoloLectura);
    Conexion& cx = *e.cx;
    CatalogoBD& c = e.catalogo();
    std::visit(
        [&](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            // Each DDL form goes to its catalogue operation; any alternative not matched above
            // drops the table.
            if constexpr (std::is_same_v<T, SqlJet::CrearTabla>)
                c.crearTabla(cx, s);
            else if constexpr (std::is_same_v<T, SqlJet::CrearIndice>)
                c.crearIndice(cx, s.tabla, s.indice);
            else if constexpr (std::is_same_v<T, SqlJet::AnadirCampo>)
                c.anadirCampo(cx, s.tabla, s.campo);
            else if constexpr (std::is_same_v<T, SqlJet::BorrarCampo>)
                c.borrarCampo(cx, s.tabla, s.campo);
            else if constexpr (std::is_same_v<T, SqlJet::BorrarIndice>)
                c.borrarIndice(cx, s.tabla, s.indice);
            else
                c.borrarTabla(cx, s.tabla);
        },
        sentencia);
    cx.cambio();
}

void BaseDatos::newPassword(const QString& anterior, const QString& nueva) {
    EstadoBase& e = estado();
    if (e.soloLectura)
        throw ErrorJet(SoloLectura);
    const QByteArray esquema = Identificador(e.adjunto->alias);
    // The old password is verified before any change, and conectar is updated only after the new
    // one is confirmed, so a failure leaves the old connect string in place.
    ComprobarClave(e.cx->db(), esquema, QStringLiteral(";pwd=") + anterior);
    Conexion::Atomico atomico(*e.cx);
    GuardarClave(e.cx->db(), esquema, nueva);
    atomico.confirmar();
    e.conectar = QStringLiteral(";pwd=") + nueva;
}

void BaseDatos::copiar(const QString& destino) const {
    EstadoBase& e = estado();
    // Inside a transaction the copy would take changes that may yet be undone.
    if (e.cx->nivel() > 0)
        throw ErrorJet(OperacionNoValida);
    // The copy is made in a new private file beside the destination and renamed over it: a link
    // standing at the destination is replaced, never followed, and a copy that fails half-way
    // leaves the previous file whole.
    const QFileInfo info(destino);
    if (destino.isEmpty() || !info.absoluteDir().exists())
        throw ErrorJet(RutaNoValida, destino);
    QByteArray provisional = QFile::encodeName(info.absolutePath() + u'/' + info.fileName() +
                                               QStringLiteral(".XXXXXX"));
    // mkostemp creates the file exclusively under a fresh name by replacing the six X's. The
    // descriptor is closed at once, because SQLite reopens the file by path with NOFOLLOW.
    const int fd = ::mkostemp(provisional.data(), O_CLOEXEC);
    if (fd < 0)
        throw ErrorDesdeResultado(SQLITE_CANTOPEN, errno, QString(), OperacionSqlite::Escritura,
                                  destino);
    ::close(fd);
    sqlite3* d = nullptr;
    // Closes the copy if it is open (sqlite3_close on null does nothing), removes the temporary
    // file and its journal, and rethrows. It never returns.
    auto fallar = [&](const ErrorSistema& error) {
        sqlite3_close(d);
        ::unlink(provisional.constData());
        const QByteArray diario = provisional + "-journal";
        ::unlink(diario.constData());
        throw error;
    };
    if (sqlite3_open_v2(provisional.constData(), &d, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK)
        fallar(ErrorJet(FicheroNoAbrible, destino));
    const QByteArray alias = e.adjunto->alias.toUtf8();
    sqlite3_backup* copia = sqlite3_backup_init(d, "main", e.cx->db(), alias.constData());
    int rc = copia ? SQLITE_OK : sqlite3_extended_errcode(d);
    if (copia) {
        for (int intento = 0;; ++intento) {
            // A page count of -1 copies every page in one step. On BUSY or LOCKED it retries every
            // 100 ms; with esperaBloqueo() at 2000 it tries 21 times with 20 sleeps.
            rc = sqlite3_backup_step(copia, -1);
            if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || intento * 100 >= e.cx->esperaBloqueo())
                break;
            sqlite3_sleep(100);
        }
        sqlite3_backup_finish(copia);
    }
    // SQLITE_OK is accepted along with SQLITE_DONE; when backup_init failed, rc holds the
    // destination handle's error code instead.
    if (rc != SQLITE_DONE && rc != SQLITE_OK)
        fallar(ErrorDesdeSqlite(d, rc, OperacionSqlite::Escritura, e.nombre));
    if (sqlite3_close(d) != SQLITE_OK)
        fallar(ErrorJet(ErrorDisco, destino));
    d = nullptr;
    // On the disk before it takes the old copy's place.
    const int sincronizar = ::open(provisional.constData(), O_RDONLY | O_CLOEXEC);
    const bool escrito = sincronizar >= 0 && ::fsync(sincronizar) == 0;
    // errno is captured before close can overwrite it; it is used only when the sync failed.
    const int codigo = errno;
    if (sincronizar >= 0)
        ::close(sincronizar);
    if (!escrito)
        fallar(ErrorDesdeResultado(SQLITE_IOERR, codigo, QString(), OperacionSqlite::Escritura,
                                   destino));
    // rename replaces the destination in one step, so readers see either the old file or the whole
    // copy.
    if (::rename(provisional.constData(), QFile::encodeName(destino).constData()) != 0)
        fallar(ErrorDesdeResultado(SQLITE_CANTOPEN, errno, QString(), OperacionSqlite::Escritura,
                                   destino));
}

const SqlJet::Catalogo& BaseDatos::catalogo() const {
    return estado().catalogoSql;
}

void BaseDatos::close() {
    // Unlike the other members, this does nothing instead of throwing when there is no state.
    if (e_)
        e_->cerrar();
}
