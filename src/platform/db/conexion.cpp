#include "platform/db/conexion.h"

#include "platform/db/catalogo_bd.h"
#include "platform/db/filas.h"
#include "platform/db/sql/traductor_sql.h"
#include "platform/db/superdiario.h"
#include "platform/sistema/directorios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace ErroresJet;

namespace {

// Creates an empty file readable by its owner only; the errno of the failure, 0 when made.
int CrearPrivado(const QString& ruta) {
    const int fd =
        ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

// Why the workspace file could not be made, in the engine's terms, naming the file: a full disk,
// a read-only folder, or the engine's own "cannot start" error for the system database.
ErrorSistema ErrorEspacio(int codigo, const QString& ruta) {
    long numero = ErroresJet::ArchivoSistemaNoDisponible;
    if (codigo == ENOSPC || codigo == EDQUOT)
        numero = DiscoLleno;
    else if (codigo == EACCES || codigo == EPERM || codigo == EROFS)
        numero = SoloLectura;
    return ErrorSistema(numero, DescripcionErrorJet(numero) + QStringLiteral(" (") + ruta + u')',
                        QStringLiteral("DAO"));
}

// The value of a column of the row a Find judges; Null when there is none.
void ValorFila(sqlite3_context* contexto, int, sqlite3_value** argumentos) {
    const auto* cx = static_cast<const Conexion*>(sqlite3_user_data(contexto));
    const Filas* filas = cx->filaJuzgada();
    const int columna = sqlite3_value_int(argumentos[0]);
    if (!filas || columna < 0 || columna >= filas->columnas())
        sqlite3_result_null(contexto);
    else
        filas->resultado(contexto, cx->numeroFilaJuzgada(), columna);
}

QString Clave(const QString& alias, const QString& tabla) {
    return alias + QChar(0x1f) + tabla;
}

} // namespace

QByteArray Identificador(const QString& nombre) {
    QByteArray r = nombre.toUtf8();
    r.replace('"', "\"\"");
    return '"' + r + '"';
}

QByteArray NombreCompleto(const QString& alias, const QString& tabla) {
    return Identificador(alias) + '.' + Identificador(tabla);
}

Sentencia::~Sentencia() {
    if (st_)
        sqlite3_reset(st_);
}

bool Sentencia::paso() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3* db = cx_.db();
    const int extendido = sqlite3_extended_errcode(db);
    ErrorSistema error = ErrorDesdeSqlite(db, extendido, operacion_, objeto_);
    sqlite3_reset(st_);
    cx_.trasFallo(error);
    throw error;
}

void Sentencia::ejecutar() {
    while (paso()) {
    }
}

Conexion::Conexion() {
    // The main database must be a file for a commit over two attached files to be atomic. The
    // journal that ties them is named after it but lies beside the files it ties (Superdiario).
    Superdiario::Instalar();
    rutaPrincipal_ = Directorios::Windows() + QStringLiteral("VUBEspacio.db");
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI |
                      SQLITE_OPEN_NOMUTEX;
    // Without it a transaction over two files would no longer be atomic: no workspace then,
    // never one in memory.
    int codigo = CrearPrivado(rutaPrincipal_);
    if (codigo != 0)
        throw ErrorEspacio(codigo, rutaPrincipal_);
    const int rc =
        sqlite3_open_v2(QFile::encodeName(rutaPrincipal_).constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        codigo = db_ ? sqlite3_system_errno(db_) : 0;
        sqlite3_close(db_);
        db_ = nullptr;
        if (rc == SQLITE_NOMEM)
            throw ErrorJet(RecursosExcedidos);
        throw ErrorEspacio(codigo, rutaPrincipal_);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, esperaBloqueo_);
    SqlJet::RegistrarFunciones(db_);
    sqlite3_create_function_v2(db_, kFuncionFila, 1, SQLITE_UTF8, this, ValorFila, nullptr, nullptr,
                               nullptr);
}

Conexion::~Conexion() {
    for (sqlite3_stmt* st : std::as_const(sentencias_))
        sqlite3_finalize(st);
    sentencias_.clear();
    for (sqlite3_stmt* st : std::as_const(consultas_))
        sqlite3_finalize(st);
    consultas_.clear();
    sqlite3_close_v2(db_);
}

sqlite3_stmt* Conexion::preparar(const QByteArray& sql) {
    const auto it = sentencias_.constFind(sql);
    if (it != sentencias_.constEnd())
        return *it;
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.constData(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        throw ErrorDesdeSqlite(db_, sqlite3_extended_errcode(db_), OperacionSqlite::Lectura);
    }
    sentencias_.insert(sql, st);
    return st;
}

std::unique_ptr<sqlite3_stmt, Conexion::Finalizar> Conexion::prepararUnica(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare16_v3(db_, sql.utf16(), static_cast<int>(sql.size() * 2), 0, &st,
                                        nullptr);
    std::unique_ptr<sqlite3_stmt, Finalizar> r(st);
    if (rc != SQLITE_OK)
        throw ErrorDesdeSqlite(db_, sqlite3_extended_errcode(db_), OperacionSqlite::Lectura);
    return r;
}

sqlite3_stmt* Conexion::prepararConsulta(const QString& sql) {
    if (const auto it = consultas_.constFind(sql); it != consultas_.constEnd()) {
        sqlite3_clear_bindings(*it);
        return *it;
    }
    // No kept query is in use now: when there are too many, they all go.
    if (consultas_.size() >= 256) {
        for (sqlite3_stmt* st : std::as_const(consultas_))
            sqlite3_finalize(st);
        consultas_.clear();
    }
    sqlite3_stmt* st = prepararUnica(sql).release();
    consultas_.insert(sql, st);
    return st;
}

void Conexion::Finalizar::operator()(sqlite3_stmt* st) const {
    sqlite3_finalize(st);
}

void Conexion::ejecutar(const QByteArray& sql, OperacionSqlite operacion, const QString& objeto) {
    const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const ErrorSistema error =
            ErrorDesdeSqlite(db_, sqlite3_extended_errcode(db_), operacion, objeto);
        trasFallo(error);
        throw error;
    }
}

void Conexion::olvidarSentencias(const QString& alias) {
    const QByteArray marca = Identificador(alias) + '.';
    for (auto it = sentencias_.begin(); it != sentencias_.end();) {
        if (it.key().contains(marca)) {
            sqlite3_finalize(it.value());
            it = sentencias_.erase(it);
        } else {
            ++it;
        }
    }
    const QString texto = QString::fromUtf8(marca);
    for (auto it = consultas_.begin(); it != consultas_.end();) {
        if (it.key().contains(texto)) {
            sqlite3_finalize(it.value());
            it = consultas_.erase(it);
        } else {
            ++it;
        }
    }
}

Adjunto& Conexion::adjuntar(const QString& ruta, bool exclusivo, bool escribir) {
    const QFileInfo info(ruta);
    if (!info.exists()) {
        if (ruta.isEmpty() || !info.absoluteDir().exists())
            throw ErrorJet(RutaNoValida, ruta);
        throw ErrorJet(ErroresJet::FicheroNoEncontrado, ruta);
    }
    if (!info.isFile() || !info.isReadable())
        throw ErrorJet(FicheroNoAbrible, ruta);
    // A read-only file is no damaged one: say which it is.
    if (escribir && !info.isWritable())
        throw ErrorJet(SoloLectura, ruta);
    const QString canonica = info.canonicalFilePath();
    for (auto& a : adjuntos_) {
        if (a->ruta != canonica)
            continue;
        if (exclusivo || (a->exclusivo && a->usos > 0))
            throw ErrorJet(a->exclusivo ? AbiertaExclusiva : FicheroEnUso, ruta);
        ++a->usos;
        return *a;
    }

    auto a = std::make_unique<Adjunto>();
    if (!a->bloqueo.tomar(canonica, exclusivo))
        throw ErrorJet(exclusivo ? FicheroEnUso : AbiertaExclusiva, ruta);
    a->alias = QStringLiteral("bd%1").arg(siguienteAlias_++);
    a->ruta = canonica;
    a->exclusivo = exclusivo;
    a->escribible = info.isWritable();
    a->usos = 1;

    const QByteArray uri = "file:" + QUrl::toPercentEncoding(canonica, "/") +
                           (a->escribible ? "?mode=rw" : "?mode=ro");
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "ATTACH DATABASE ?1 AS " + Identificador(a->alias);
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            throw ErrorDesdeSqlite(db_, sqlite3_extended_errcode(db_), OperacionSqlite::Apertura,
                                   ruta);
        }
        sqlite3_bind_text(st, 1, uri.constData(), static_cast<int>(uri.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            const int codigo = sqlite3_extended_errcode(db_);
            if (QByteArray(sqlite3_errmsg(db_)).startsWith("too many attached"))
                throw ErrorJet(DemasiadasBases);
            throw ErrorDesdeSqlite(db_, codigo, OperacionSqlite::Apertura, ruta);
        }
    }
    try {
        // Reading the schema is the first read of the file: a file of another kind fails here.
        const QByteArray sql = "SELECT count(*) FROM " + Identificador(a->alias) +
                               ".sqlite_master WHERE type='table' AND name='MSysTablas'";
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        const bool nuestra = rc == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
        const int codigo = sqlite3_extended_errcode(db_);
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) {
            if ((codigo & 0xff) == SQLITE_BUSY)
                throw ErrorJet(FicheroEnUso, ruta);
            throw ErrorJet(FormatoNoReconocido, ruta);
        }
        if (!nuestra)
            throw ErrorJet(FormatoNoReconocido, ruta);
        if (a->escribible) {
            // Our files keep a rollback journal: the commit over two files is atomic only then.
            // The journal stays beside the file between commits, instead of being made and
            // deleted at each one, and keeps its size: a commit clears its header and writes
            // the next one over the same blocks, so its syncs carry data alone and not the
            // file system's record of a size that changed (cut to nothing and grown again, they
            // took twice as long). Beyond 1 MB it is cut back after the commit.
            const QByteArray diario =
                "PRAGMA " + Identificador(a->alias) + ".journal_mode=PERSIST";
            sqlite3_exec(db_, diario.constData(), nullptr, nullptr, nullptr);
            const QByteArray limite =
                "PRAGMA " + Identificador(a->alias) + ".journal_size_limit=1048576";
            sqlite3_exec(db_, limite.constData(), nullptr, nullptr, nullptr);
        }
        a->catalogo = std::make_unique<CatalogoBD>(a->alias, ruta);
        a->catalogo->cargar(*this);
    } catch (...) {
        const QByteArray soltar = "DETACH DATABASE " + Identificador(a->alias);
        sqlite3_exec(db_, soltar.constData(), nullptr, nullptr, nullptr);
        throw;
    }
    adjuntos_.push_back(std::move(a));
    return *adjuntos_.back();
}

void Conexion::soltar(Adjunto& adjunto) {
    if (--adjunto.usos > 0)
        return;
    // A file cannot be detached inside a transaction: it goes when the transaction ends.
    if (nivel_ > 0 || atomicos_ > 0)
        return;
    olvidarSentencias(adjunto.alias);
    ultimoContador_ = nullptr;
    for (auto it = contadores_.begin(); it != contadores_.end();) {
        if (it.key().startsWith(adjunto.alias + QChar(0x1f)))
            it = contadores_.erase(it);
        else
            ++it;
    }
    const QByteArray soltar = "DETACH DATABASE " + Identificador(adjunto.alias);
    sqlite3_exec(db_, soltar.constData(), nullptr, nullptr, nullptr);
    for (auto it = adjuntos_.begin(); it != adjuntos_.end(); ++it) {
        if (it->get() == &adjunto) {
            adjuntos_.erase(it);
            break;
        }
    }
}

Adjunto* Conexion::adjunto(const QString& alias) {
    for (auto& a : adjuntos_) {
        if (a->alias == alias)
            return a.get();
    }
    return nullptr;
}

int Conexion::nivel() const {
    return nivel_ > 0 && sqlite3_get_autocommit(db_) ? 0 : nivel_;
}

void Conexion::trasFallo(const ErrorSistema& error) {
    comprobarTransaccion(&error);
}

void Conexion::comprobarTransaccion(const ErrorSistema* causa) {
    if ((nivel_ == 0 && atomicos_ == 0) || !sqlite3_get_autocommit(db_))
        return;
    // SQLite undid the whole transaction (a full disk, an I/O error): the levels the program
    // opened wait for its rollbacks, and a commit of one says what ended it.
    perdidos_ += nivel_;
    errorPerdida_ = causa ? *causa : ErrorJet(ErrorDisco);
    nivel_ = 0;
    atomicos_ = 0;
    olvidarContadores();
    cambio();
    recargarCatalogos();
    finTransaccion();
}

void Conexion::beginTrans() {
    comprobarTransaccion();
    if (nivel_ >= 5)
        throw ErrorJet(DemasiadasTransacciones);
    volcarContadores();
    ejecutar("SAVEPOINT t" + QByteArray::number(nivel_ + 1));
    ++nivel_;
}

QString Conexion::carpetaCommit() const {
    // The folder of most of the files written (the data folder, for the general and the data
    // database), the first of them on a tie.
    QStringList carpetas;
    for (const auto& a : adjuntos_) {
        if (a->escribible &&
            sqlite3_txn_state(db_, a->alias.toUtf8().constData()) == SQLITE_TXN_WRITE)
            carpetas << QFileInfo(a->ruta).absolutePath();
    }
    QString elegida;
    qsizetype mas = 0;
    for (const QString& c : std::as_const(carpetas)) {
        if (carpetas.count(c) > mas) {
            mas = carpetas.count(c);
            elegida = c;
        }
    }
    return elegida;
}

void Conexion::liberar(const QByteArray& savepoint) {
    // The last savepoint released commits: the journal binding its files goes beside them.
    const bool commit = nivel_ + atomicos_ == 1;
    const Superdiario::CarpetaCommit carpeta(commit ? carpetaCommit() : QString());
    ejecutar("RELEASE " + savepoint);
}

void Conexion::commitTrans() {
    comprobarTransaccion();
    if (nivel_ == 0) {
        // What was done in a transaction SQLite ended is lost: no commit makes it good.
        if (perdidos_ > 0 && errorPerdida_)
            throw *errorPerdida_;
        throw ErrorJet(TransaccionNoIniciada);
    }
    volcarContadores();
    // A commit that meets another process's lock fails and leaves the transaction open, for the
    // caller to try again or roll back.
    liberar("t" + QByteArray::number(nivel_));
    --nivel_;
    if (nivel_ == 0 && atomicos_ == 0)
        finTransaccion();
}

void Conexion::rollback() {
    comprobarTransaccion();
    if (nivel_ == 0) {
        // A level SQLite already undid: undone, as asked.
        if (perdidos_ == 0)
            throw ErrorJet(TransaccionNoIniciada);
        --perdidos_;
        return;
    }
    const QByteArray nombre = "t" + QByteArray::number(nivel_);
    try {
        ejecutar("ROLLBACK TO " + nombre);
        ejecutar("RELEASE " + nombre);
    } catch (const ErrorSistema&) {
        // A failure that made SQLite undo the whole transaction did what was asked.
        if (nivel_ > 0)
            throw;
        --perdidos_;
        return;
    }
    --nivel_;
    olvidarContadores();
    cambio();
    recargarCatalogos();
    if (nivel_ == 0 && atomicos_ == 0)
        finTransaccion();
}

void Conexion::recargarCatalogos() {
    // Definitions changed inside what was undone went back with it. A catalogue that cannot be
    // read now is read again when next used: its schema version no longer matches.
    for (auto& a : adjuntos_) {
        try {
            if (a->catalogo)
                a->catalogo->cargar(*this);
        } catch (const ErrorSistema&) {
        }
    }
}

void Conexion::finTransaccion() {
    ++serie_;
    // Files whose last user closed them inside the transaction.
    for (size_t i = 0; i < adjuntos_.size();) {
        if (adjuntos_[i]->usos <= 0) {
            adjuntos_[i]->usos = 1;
            soltar(*adjuntos_[i]);
        } else {
            ++i;
        }
    }
}

Conexion::Atomico::Atomico(Conexion& cx) : cx_(cx) {
    cx_.comprobarTransaccion();
    cargasCatalogo_ = cx_.cargasCatalogo_;
    nombre_ = "a" + QByteArray::number(cx_.atomicos_ + 1);
    cx_.ejecutar("SAVEPOINT " + nombre_);
    ++cx_.atomicos_;
    serie_ = cx_.serie_;
}

void Conexion::Atomico::confirmar() {
    // A failure passed over inside the step made SQLite undo the transaction, the step with it.
    cx_.comprobarTransaccion();
    if (cx_.serie_ != serie_)
        throw cx_.errorPerdida_.value_or(ErrorJet(ErrorDisco));
    cx_.liberar(nombre_);
    abierto_ = false;
    --cx_.atomicos_;
    if (cx_.nivel_ == 0 && cx_.atomicos_ == 0)
        cx_.finTransaccion();
}

Conexion::Atomico::~Atomico() {
    if (!abierto_)
        return;
    // Undone already, when SQLite ended the transaction it was part of.
    cx_.comprobarTransaccion();
    if (cx_.serie_ != serie_)
        return;
    const QByteArray deshacer = "ROLLBACK TO " + nombre_;
    const QByteArray liberar = "RELEASE " + nombre_;
    sqlite3_exec(cx_.db_, deshacer.constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(cx_.db_, liberar.constData(), nullptr, nullptr, nullptr);
    --cx_.atomicos_;
    cx_.cambio();
    if (cx_.cargasCatalogo_ != cargasCatalogo_)
        cx_.recargarCatalogos();
    if (cx_.nivel_ == 0 && cx_.atomicos_ == 0) {
        cx_.olvidarContadores();
        cx_.finTransaccion();
    }
}

void Conexion::setEsperaBloqueo(int ms) {
    esperaBloqueo_ = ms;
    sqlite3_busy_timeout(db_, ms);
}

void Conexion::abrirTabla(const QString& alias, const QString& tabla, int delta) {
    const QString clave = Clave(alias, tabla.toCaseFolded());
    const int n = tablasAbiertas_.value(clave) + delta;
    if (n <= 0)
        tablasAbiertas_.remove(clave);
    else
        tablasAbiertas_.insert(clave, n);
}

bool Conexion::tablaAbierta(const QString& alias, const QString& tabla) const {
    return tablasAbiertas_.contains(Clave(alias, tabla.toCaseFolded()));
}
