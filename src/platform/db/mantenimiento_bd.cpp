// Compaction and repair of databases nobody has open, each through a connection of its own. A file
// rebuilt in place is never written over: the new file is made beside it, checked, and only then
// renamed into its place, the original kept first when the caller asks.

#include "platform/db/conectar.h"
#include "platform/db/conexion.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/salvamento_bd.h"
#include "platform/db/sql/traductor_sql.h"
#include "platform/sistema/fichero_entero.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace ErroresJet;

namespace mantenimiento_bd {
namespace {

// What a rebuilt file must keep of its original: its tables and its password.
struct Firma {
    QStringList tablas;
    std::optional<QByteArray> clave;
    std::optional<QByteArray> sal;
    bool operator==(const Firma&) const = default;
};

std::optional<QByteArray> Propiedad(sqlite3* db, const char* nombre) {
    sqlite3_stmt* st = nullptr;
    std::optional<QByteArray> valor;
    int rc = sqlite3_prepare_v2(db, "SELECT Valor FROM main.MSysPropiedades WHERE Nombre = ?1", -1,
                                &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, nombre, -1, SQLITE_STATIC);
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            valor = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                               sqlite3_column_bytes(st, 0));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw ErrorJet(FormatoNoReconocido);
    return valor;
}

Firma LeerFirma(sqlite3* db) {
    Firma f;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT name FROM main.sqlite_master WHERE type = 'table' AND "
                                "substr(name, 1, 7) <> 'sqlite_' ORDER BY name",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            f.tablas.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw ErrorJet(FormatoNoReconocido);
    f.clave = Propiedad(db, "Clave");
    f.sal = Propiedad(db, "Sal");
    return f;
}

// True when SQLite finds nothing wrong in the file; a check that cannot even run finds it damaged.
bool Integra(sqlite3* db, const std::function<void()>& avance) {
    AvanceSqlite progreso(db, avance);
    sqlite3_stmt* st = nullptr;
    bool bien = false;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        bien = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
    sqlite3_finalize(st);
    return bien;
}

void CrearVacio(const QString& destino) {
    const int fd = ::open(QFile::encodeName(destino).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            throw ErrorJet(BaseYaExiste);
        const long numero = ErrorEscritura(destino);
        throw ErrorJet(numero ? numero : RutaNoValida, destino);
    }
    ::close(fd);
}

void Sincronizar(const QString& ruta) {
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A rename or a link is on the disk once its directory is.
void SincronizarCarpetaDe(const QString& ruta) {
    SincronizarCarpeta(QFileInfo(ruta).absolutePath());
}

// Writes a compacted copy of the open database into destino, a new file readable by its owner only.
void CompactarEn(sqlite3* db, const QString& origen, const QString& destino,
                 const std::function<void()>& avance) {
    const QByteArray nativa = QFile::encodeName(destino);
    CrearVacio(destino);
    AvanceSqlite progreso(db, avance);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, nativa.constData(), static_cast<int>(nativa.size()), SQLITE_STATIC);
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        ErrorSistema error =
            ErrorDesdeSqlite(db, sqlite3_extended_errcode(db), OperacionSqlite::Escritura, origen);
        QFile::remove(destino);
        throw error;
    }
    // The copy must be on the disk before it replaces anything.
    Sincronizar(destino);
}

// The bytes of origen into destino, a new file readable by its owner only.
void CopiarBytes(const QString& origen, const QString& destino) {
    CrearVacio(destino);
    const int entrada = ::open(QFile::encodeName(origen).constData(), O_RDONLY | O_CLOEXEC);
    const int salida = ::open(QFile::encodeName(destino).constData(), O_WRONLY | O_CLOEXEC);
    int codigo = entrada < 0 || salida < 0 ? errno : 0;
    QByteArray bloque(1 << 20, Qt::Uninitialized);
    while (codigo == 0) {
        const ssize_t leidos = ::read(entrada, bloque.data(), bloque.size());
        if (leidos < 0) {
            if (errno != EINTR)
                codigo = errno;
            continue;
        }
        if (leidos == 0)
            break;
        for (ssize_t hecho = 0; hecho < leidos && codigo == 0;) {
            const ssize_t escritos = ::write(salida, bloque.constData() + hecho, leidos - hecho);
            if (escritos < 0 && errno != EINTR)
                codigo = errno;
            else if (escritos > 0)
                hecho += escritos;
        }
    }
    if (entrada >= 0)
        ::close(entrada);
    if (salida >= 0 && ::close(salida) != 0 && codigo == 0)
        codigo = errno;
    if (codigo != 0) {
        QFile::remove(destino);
        throw ErrorJet(codigo == ENOSPC || codigo == EDQUOT ? DiscoLleno : ErrorDisco, destino);
    }
}

// A database file opened alone, with the exclusive lock that keeps the family's programs out for
// as long as the object lives, after its connection is closed too.
class FicheroExclusivo {
public:
    FicheroExclusivo(const QString& ruta, const QString& conectar) : ruta_(ruta) {
        const QFileInfo info(ruta);
        if (!info.exists()) {
            if (ruta.isEmpty() || !info.absoluteDir().exists())
                throw ErrorJet(RutaNoValida, ruta);
            throw ErrorJet(ErroresJet::FicheroNoEncontrado, ruta);
        }
        if (!bloqueo_.tomar(ruta, true))
            throw ErrorJet(FicheroEnUso, ruta);
        try {
            const QByteArray nativa = QFile::encodeName(ruta);
            if (sqlite3_open_v2(nativa.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                throw ErrorJet(FicheroNoAbrible, ruta);
            sqlite3_extended_result_codes(db_, 1);
            // The indexes of text fields sort by the collation: checking or rebuilding them
            // needs it.
            SqlJet::RegistrarFunciones(db_);
            sqlite3_stmt* st = nullptr;
            int rc = sqlite3_prepare_v2(db_,
                                        "SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                        "name='MSysTablas'",
                                        -1, &st, nullptr);
            if (rc == SQLITE_OK)
                rc = sqlite3_step(st);
            const bool nuestra = rc == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
            sqlite3_finalize(st);
            if (!nuestra) {
                if ((sqlite3_extended_errcode(db_) & 0xff) == SQLITE_BUSY)
                    throw ErrorJet(FicheroEnUso, ruta);
                throw ErrorJet(FormatoNoReconocido, ruta);
            }
            ComprobarClave(db_, "main", conectar);
        } catch (const ErrorSistema& e) {
            cerrar();
            if (EsErrorDefectuosa(e.numero()))
                throw ErrorJet(FormatoNoReconocido, ruta);
            throw;
        } catch (...) {
            cerrar();
            throw;
        }
    }
    ~FicheroExclusivo() { cerrar(); }
    FicheroExclusivo(const FicheroExclusivo&) = delete;
    FicheroExclusivo& operator=(const FicheroExclusivo&) = delete;

    sqlite3* db() const { return db_; }
    const QString& ruta() const { return ruta_; }
    // Closes the connection; the lock stays.
    void cerrar() {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    Firma firma() const {
        try {
            return LeerFirma(db_);
        } catch (const ErrorSistema&) {
            throw ErrorJet(FormatoNoReconocido, ruta_);
        }
    }

private:
    QString ruta_;
    BloqueoFichero bloqueo_;
    sqlite3* db_ = nullptr;
};

// The names of the files a rebuild makes beside the database: fixed, so that what a rebuild cut
// short left behind is found and removed by the next.
QString Reconstruida(const QString& ruta) {
    return ruta + QStringLiteral(".reparada");
}
QString Reindexada(const QString& ruta) {
    return ruta + QStringLiteral(".reindexada");
}

// With their journals: a rebuild killed in the middle of a write leaves one beside its file.
void QuitarRestos(const QString& ruta) {
    for (const QString& resto : {Reconstruida(ruta), Reindexada(ruta)}) {
        QFile::remove(resto);
        QFile::remove(resto + QStringLiteral("-journal"));
    }
}

// A failure of the copy that is damage in what was read, not a disk that cannot take it.
bool Danada(sqlite3* db) {
    const int rc = sqlite3_extended_errcode(db) & 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Damaged indexes are built again from the rows in a copy of the file, which is then compacted
// into nueva. False, with nothing left behind, when the copy is still damaged after that.
bool ReindexarEn(const QString& ruta, const QString& nueva, const std::function<void()>& avance) {
    const QString copia = Reindexada(ruta);
    CopiarBytes(ruta, copia);
    sqlite3* db = nullptr;
    bool hecho = false;
    try {
        if (sqlite3_open_v2(QFile::encodeName(copia).constData(), &db, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK)
            throw ErrorJet(FicheroNoAbrible, copia);
        sqlite3_extended_result_codes(db, 1);
        SqlJet::RegistrarFunciones(db);
        bool reindexada = false;
        {
            AvanceSqlite progreso(db, avance);
            reindexada = sqlite3_exec(db, "REINDEX", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        if (!reindexada && !Danada(db))
            throw ErrorDesdeSqlite(db, sqlite3_extended_errcode(db), OperacionSqlite::Escritura, copia);
        if (reindexada && Integra(db, avance)) {
            CompactarEn(db, copia, nueva, avance);
            hecho = true;
        }
    } catch (...) {
        sqlite3_close_v2(db);
        QFile::remove(copia);
        throw;
    }
    sqlite3_close_v2(db);
    QFile::remove(copia);
    return hecho;
}

// Checks the rebuilt file: whole, with the tables and the password of the original, and readable
// through the layer with the connect text. Otherwise it is removed and the original reported
// damaged.
void ComprobarReconstruida(const QString& nueva, const QString& ruta, const QString& conectar,
                           const Firma& original, const std::function<void()>& avance) {
    bool bien = false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(nueva).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        SqlJet::RegistrarFunciones(db);
        try {
            bien = Integra(db, avance) && LeerFirma(db) == original;
        } catch (const ErrorSistema&) {
            bien = false;
        }
    }
    sqlite3_close_v2(db);
    if (bien) {
        try {
            EspacioTrabajo espacio;
            espacio.openDatabase(nueva, true, true, conectar).close();
        } catch (const ErrorSistema&) {
            bien = false;
        }
    }
    if (!bien) {
        QFile::remove(nueva);
        throw ErrorJet(FormatoNoReconocido, ruta);
    }
}

// Another name for the original before the new file takes its place: a link where the file
// system allows one (nothing copied, nothing to half-fail), a copy otherwise.
void GuardarOriginal(const QString& ruta, const QString& destino) {
    const QByteArray nativa = QFile::encodeName(destino);
    struct stat datos {};
    if (::lstat(nativa.constData(), &datos) == 0)
        throw ErrorJet(BaseYaExiste);
    if (::link(QFile::encodeName(ruta).constData(), nativa.constData()) == 0) {
        ::chmod(nativa.constData(), 0600);
        SincronizarCarpetaDe(destino);
        return;
    }
    if (errno != EXDEV && errno != EPERM && errno != EMLINK && errno != ENOTSUP) {
        const long numero = ErrorEscritura(destino);
        throw ErrorJet(numero ? numero : ErrorDisco, destino);
    }
    FicheroEntero copia(destino);
    copia.copiarDe(ruta);
    const ResultadoFichero r = copia.terminarSinReemplazar();
    if (!r.grabado())
        throw ErrorJet(r.codigo == ENOSPC ? DiscoLleno : ErrorDisco, destino);
}

void Sustituir(const QString& nueva, const QString& ruta) {
    if (::rename(QFile::encodeName(nueva).constData(), QFile::encodeName(ruta).constData()) != 0) {
        QFile::remove(nueva);
        throw ErrorJet(ErrorDisco);
    }
    SincronizarCarpetaDe(ruta);
}

// Rebuilds the file open in f into nueva: compacted when sound; when damaged and reparar, with its
// indexes built again or its readable rows salvaged. Checked before it is answered.
InformeReparacion Reconstruir(FicheroExclusivo& f, const QString& nueva, const QString& conectar,
                              bool reparar, const std::function<void()>& avance) {
    InformeReparacion informe;
    const Firma firma = f.firma();
    if (Integra(f.db(), avance)) {
        CompactarEn(f.db(), f.ruta(), nueva, avance);
    } else if (!reparar) {
        throw ErrorJet(FormatoNoReconocido, f.ruta());
    } else if (ReindexarEn(f.ruta(), nueva, avance)) {
        informe.estado = InformeReparacion::Estado::Reindexada;
    } else {
        informe.estado = InformeReparacion::Estado::Salvada;
        informe.tablas = SalvarFilas(f.db(), f.ruta(), nueva, avance);
        // Rows without their definitions are no database of ours.
        for (const InformeReparacion::Tabla& t : informe.tablas) {
            if (t.nombre.startsWith(QStringLiteral("MSys")) && !t.perdidos.isEmpty()) {
                QFile::remove(nueva);
                throw ErrorJet(FormatoNoReconocido, f.ruta());
            }
        }
        Sincronizar(nueva);
    }
    ComprobarReconstruida(nueva, f.ruta(), conectar, firma, avance);
    return informe;
}

// Rebuilds the file in its place: the new file beside it, checked, the original kept when asked,
// then the rename.
InformeReparacion ReconstruirEnSuSitio(const QString& ruta, const QString& conectar, bool reparar,
                                       const OpcionesReconstruccion& opciones) {
    FicheroExclusivo f(ruta, conectar);
    QuitarRestos(ruta);
    const QString nueva = Reconstruida(ruta);
    const InformeReparacion informe = Reconstruir(f, nueva, conectar, reparar, opciones.avance);
    f.cerrar();
    if (opciones.avance)
        opciones.avance();
    try {
        if (!opciones.original.isEmpty())
            GuardarOriginal(ruta, opciones.original);
    } catch (...) {
        QFile::remove(nueva);
        throw;
    }
    if (opciones.avance)
        opciones.avance();
    Sustituir(nueva, ruta);
    if (opciones.avance)
        opciones.avance();
    return informe;
}

bool MismoFichero(const QString& a, const QString& b) {
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

} // namespace
} // namespace mantenimiento_bd

QList<InformeReparacion::Tabla> InformeReparacion::conPerdidas() const {
    QList<Tabla> r;
    for (const Tabla& t : tablas)
        if (!t.perdidos.isEmpty())
            r.append(t);
    return r;
}

void EspacioTrabajo::compactDatabase(const QString& origen, const QString& destino,
                                     const QString& conectar, const OpcionesReconstruccion& opciones) {
    using namespace mantenimiento_bd;
    const bool enSuSitio = destino.isEmpty() || (QFileInfo::exists(destino) && MismoFichero(origen, destino));
    if (enSuSitio) {
        ReconstruirEnSuSitio(origen, conectar, false, opciones);
        return;
    }
    if (QFileInfo::exists(destino))
        throw ErrorJet(BaseYaExiste);
    FicheroExclusivo f(origen, conectar);
    Reconstruir(f, destino, conectar, false, opciones.avance);
}

InformeReparacion EspacioTrabajo::repairDatabase(const QString& ruta, const QString& conectar,
                                                 const OpcionesReconstruccion& opciones) {
    return mantenimiento_bd::ReconstruirEnSuSitio(ruta, conectar, true, opciones);
}

bool EspacioTrabajo::checkDatabase(const QString& ruta, const QString& conectar) {
    mantenimiento_bd::FicheroExclusivo f(ruta, conectar);
    return mantenimiento_bd::Integra(f.db(), {});
}

void EspacioTrabajo::dropJournal(const QString& ruta) {
    QFile::remove(ruta + QStringLiteral("-journal"));
}
