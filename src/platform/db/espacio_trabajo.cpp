/*
 * Implements the workspace: every database opened here is attached to one shared connection, made
 * on first use, and password-checked before it counts as open. The workspace keeps weak handles to
 * the open states so that close can shut each one still alive. Transactions go to that shared
 * connection, so they cover every attached file at once. createDatabase makes the file itself,
 * writes the metadata and any password through a separate SQLite handle, then opens it through
 * openDatabase.
 */
#include "platform/db/espacio_trabajo.h"

#include "platform/db/conectar.h"
#include "platform/db/estado_base.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ErroresJet;

EspacioTrabajo::EspacioTrabajo() = default;

EspacioTrabajo::~EspacioTrabajo() {
    close();
}

// Made on first use with the lock wait already set, so a wait chosen before any open still
// applies; every later call returns the same connection.
std::shared_ptr<Conexion> EspacioTrabajo::conexion() {
    if (!cx_) {
        cx_ = std::make_shared<Conexion>();
        cx_->setEsperaBloqueo(esperaBloqueo_);
    }
    return cx_;
}

BaseDatos EspacioTrabajo::openDatabase(const QString& ruta, bool exclusivo, bool soloLectura,
                                       const QString& conectar) {
    auto e = std::make_shared<EstadoBase>();
    e->cx = conexion();
    e->nombre = ruta;
    e->conectar = conectar;
    e->soloLectura = soloLectura;
    e->exclusivo = exclusivo;
    // The file is attached before the password check; the catch releases the attachment again, so
    // a rejected password leaves nothing attached.
    Adjunto& a = e->cx->adjuntar(ruta, exclusivo, !soloLectura);
    try {
        ComprobarClave(e->cx->db(), Identificador(a.alias), conectar);
    } catch (...) {
        e->cx->soltar(a);
        throw;
    }
    e->adjunto = &a;
    e->abierta = true;
    // Expired entries are dropped on each open, so the list does not grow with databases the
    // program has already let go.
    std::erase_if(bases_, [](const std::weak_ptr<EstadoBase>& w) { return w.expired(); });
    bases_.push_back(e);
    return BaseDatos(e);
}

BaseDatos EspacioTrabajo::createDatabase(const QString& ruta, const QString& conectar,
                                         int opciones) {
    const QFileInfo info(ruta);
    if (info.exists())
        throw ErrorJet(BaseYaExiste);
    if (ruta.isEmpty() || !info.absoluteDir().exists())
        throw ErrorJet(RutaNoValida, ruta);
    const QByteArray nativa = QFile::encodeName(ruta);
    // O_EXCL makes the open fail when the file appeared after the exists check above, and that
    // case is reported as BaseYaExiste rather than a bad path.
    const int fd = ::open(nativa.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw ErrorJet(errno == EEXIST ? BaseYaExiste : RutaNoValida, ruta);
    // Set, not left to the umask: an installed file must be readable by every account.
    if (opciones & OpcionCrear::Instalacion)
        ::fchmod(fd, 0644);
    ::close(fd);
    // Any failure from here closes the handle and removes the file, so a failed creation leaves no
    // half-made database behind.
    sqlite3* db = nullptr;
    try {
        if (sqlite3_open_v2(nativa.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw ErrorJet(FicheroNoAbrible, ruta);
        CatalogoBD::CrearMetadatos(db);
        const TextoConectar texto = TextoConectar::Leer(conectar);
        if (texto.hayClave && !texto.clave.isEmpty())
            GuardarClave(db, "main", texto.clave);
        sqlite3_close(db);
        db = nullptr;
    } catch (...) {
        sqlite3_close(db);
        QFile::remove(ruta);
        throw;
    }
    // Reopened through the normal path, writable and not exclusive, with the same conectar, so the
    // password just stored is checked like any other.
    return openDatabase(ruta, false, false, conectar);
}

void EspacioTrabajo::beginTrans() {
    conexion()->beginTrans();
}

void EspacioTrabajo::commitTrans() {
    conexion()->commitTrans();
}

void EspacioTrabajo::rollback() {
    conexion()->rollback();
}

int EspacioTrabajo::transactionLevel() const {
    // Zero while no connection exists, since nothing can have begun.
    return cx_ ? cx_->nivel() : 0;
}

void EspacioTrabajo::setEsperaBloqueo(int milisegundos) {
    // Kept as well, so a connection made later picks it up.
    esperaBloqueo_ = milisegundos;
    if (cx_)
        cx_->setEsperaBloqueo(milisegundos);
}

QList<BaseDatos> EspacioTrabajo::databases() const {
    QList<BaseDatos> r;
    for (const auto& w : bases_) {
        if (auto e = w.lock(); e && e->abierta)
            r.append(BaseDatos(e));
    }
    return r;
}

void EspacioTrabajo::close() {
    // A transaction left open goes back, as when the engine's workspace closes.
    while (cx_ && cx_->nivel() > 0) {
        try {
            cx_->rollback();
        } catch (const ErrorSistema&) {
            break;
        }
    }
    // Closing each live state also closes its recordsets and releases its attachments; handles the
    // program still holds then raise on use.
    for (const auto& w : bases_) {
        if (auto e = w.lock())
            e->cerrar();
    }
    bases_.clear();
}
