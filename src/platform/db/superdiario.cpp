#include "platform/db/superdiario.h"

#include <QFile>

#include <atomic>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace Superdiario {

namespace {

sqlite3_vfs gVfs{};
sqlite3_vfs* gSistema = nullptr;
std::mutex gMutex;
// The super-journals placed or found elsewhere than their name says: the name SQLite knows, and
// the real path (followed by NULs, as SQLite lays out a file name for its file system).
std::map<std::string, std::string> gUbicados;
// The folders of the databases opened in the process.
std::set<std::string> gCarpetas;
thread_local std::string tCarpetaCommit;
// A file as it lies on disk: device, inode and birth, so that another file made later under the
// same name (even on the same inode) is another.
using Identidad = std::tuple<uint32_t, uint32_t, uint64_t, int64_t, uint32_t>;
// The rollback journals whose entry in their folder is known to be on disk.
std::set<Identidad> gDiariosFirmes;
std::atomic<int> gCarpetasSincronizadas{0};

// SQLite's name for a super-journal: the main file's name and "-mj" with nine hexadecimal digits.
bool EsSuperdiario(const char* ruta) {
    const size_t n = std::strlen(ruta);
    if (n < 12)
        return false;
    const char* cola = ruta + n - 12;
    if (std::strncmp(cola, "-mj", 3) != 0)
        return false;
    for (int i = 3; i < 12; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(cola[i])))
            return false;
    }
    return true;
}

const char* NombreSolo(const char* ruta) {
    const char* barra = std::strrchr(ruta, '/');
    return barra ? barra + 1 : ruta;
}

bool Existe(const char* ruta) {
    int existe = 0;
    return gSistema->xAccess(gSistema, ruta, SQLITE_ACCESS_EXISTS, &existe) == SQLITE_OK && existe;
}

const char* Guardar(const char* nombre, const std::string& real) {
    std::string& r = gUbicados[nombre];
    r = real;
    r.append(4, '\0');
    return r.c_str();
}

// A file of that name in the folder of a database opened in the process, else the name.
const char* BuscarEnCarpetas(const char* nombre) {
    for (const std::string& carpeta : gCarpetas) {
        const std::string candidato = carpeta + '/' + NombreSolo(nombre);
        if (Existe(candidato.c_str()))
            return Guardar(nombre, candidato);
    }
    return nombre;
}

// Where the super-journal of that name lies, or goes when it is made now.
const char* Ubicar(const char* nombre, bool crear) {
    const auto it = gUbicados.find(nombre);
    if (it != gUbicados.end())
        return it->second.c_str();
    if (crear && !tCarpetaCommit.empty())
        return Guardar(nombre, tCarpetaCommit + '/' + NombreSolo(nombre));
    if (Existe(nombre))
        return nombre;
    return BuscarEnCarpetas(nombre);
}

// Without a birth time a file cannot be told from another made on the same inode: none then.
bool IdentidadDe(const char* ruta, Identidad* id) {
    struct statx st {};
    if (::statx(AT_FDCWD, ruta, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME, &st) !=
            0 ||
        !(st.stx_mask & STATX_BTIME) || !S_ISREG(st.stx_mode))
        return false;
    *id = {st.stx_dev_major, st.stx_dev_minor, st.stx_ino, st.stx_btime.tv_sec,
           st.stx_btime.tv_nsec};
    return true;
}

bool SincronizarCarpeta(const char* ruta) {
    const std::string carpeta = NombreSolo(ruta) > ruta
                                    ? std::string(ruta, static_cast<size_t>(NombreSolo(ruta) - ruta))
                                    : std::string(".");
    const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool hecho = ::fsync(fd) == 0;
    ::close(fd);
    if (hecho)
        ++gCarpetasSincronizadas;
    return hecho;
}

// A rollback journal is opened at every commit, even when it stays beside its database between
// commits (journal_mode=TRUNCATE), and the system's file system then syncs its folder each time,
// as for a journal just made: one sync of five in saving one entry. Its entry in the folder needs
// it once, before the first pages of the database are written over: a journal already there whose
// folder was synced (by this process, so that a journal left by one that died before syncing it
// is not taken for one) opens without it.
int AbrirDiario(sqlite3_filename nombre, sqlite3_file* fichero, int flags, int* salida) {
    Identidad id;
    if (IdentidadDe(nombre, &id)) {
        bool firme;
        {
            std::lock_guard<std::mutex> cerrojo(gMutex);
            firme = gDiariosFirmes.count(id) > 0;
        }
        if (!firme && SincronizarCarpeta(nombre)) {
            std::lock_guard<std::mutex> cerrojo(gMutex);
            gDiariosFirmes.insert(id);
            firme = true;
        }
        // Gone meanwhile: made again, folder sync and all.
        if (firme && gSistema->xOpen(gSistema, nombre, fichero, flags & ~SQLITE_OPEN_CREATE,
                                     salida) == SQLITE_OK)
            return SQLITE_OK;
    }
    return gSistema->xOpen(gSistema, nombre, fichero, flags, salida);
}

int Abrir(sqlite3_vfs*, sqlite3_filename nombre, sqlite3_file* fichero, int flags, int* salida) {
    if (nombre && (flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE) &&
        !(flags & (SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_DELETEONCLOSE)))
        return AbrirDiario(nombre, fichero, flags, salida);
    if (nombre && (flags & SQLITE_OPEN_SUPER_JOURNAL)) {
        std::lock_guard<std::mutex> cerrojo(gMutex);
        const char* real = Ubicar(nombre, (flags & SQLITE_OPEN_CREATE) != 0);
        return gSistema->xOpen(gSistema, real, fichero, flags, salida);
    }
    if (nombre && (flags & SQLITE_OPEN_MAIN_DB) && NombreSolo(nombre) > nombre) {
        std::lock_guard<std::mutex> cerrojo(gMutex);
        gCarpetas.emplace(nombre, static_cast<size_t>(NombreSolo(nombre) - nombre - 1));
    }
    return gSistema->xOpen(gSistema, nombre, fichero, flags, salida);
}

int Borrar(sqlite3_vfs*, const char* nombre, int sincronizar) {
    if (nombre && EsSuperdiario(nombre)) {
        std::string real;
        {
            std::lock_guard<std::mutex> cerrojo(gMutex);
            real = Ubicar(nombre, false);
            gUbicados.erase(nombre);
        }
        return gSistema->xDelete(gSistema, real.c_str(), sincronizar);
    }
    return gSistema->xDelete(gSistema, nombre, sincronizar);
}

// A rollback journal of a file bound by a super-journal, as the super-journal names it.
bool EsDiario(const char* ruta) {
    const size_t n = std::strlen(ruta);
    return n > 8 && std::strcmp(ruta + n - 8, "-journal") == 0;
}

// The journal that a super-journal names by the path its folder had when it was written, found
// in an open database's folder once that folder is reached by another path (another computer,
// another mount): else the first file rolled back would take it for done and drop the
// super-journal, and the second would be left half-written. A journal whose database is where
// its name says keeps its name.
const char* UbicarDiario(const char* nombre) {
    const std::string base(nombre, std::strlen(nombre) - 8);
    return Existe(base.c_str()) ? nombre : BuscarEnCarpetas(nombre);
}

int Acceder(sqlite3_vfs*, const char* nombre, int flags, int* resultado) {
    if (nombre && EsDiario(nombre)) {
        // Asked at every read: one look where the name says, as the system's own.
        const int rc = gSistema->xAccess(gSistema, nombre, flags, resultado);
        if (rc != SQLITE_OK || *resultado || flags != SQLITE_ACCESS_EXISTS)
            return rc;
        std::lock_guard<std::mutex> cerrojo(gMutex);
        return gSistema->xAccess(gSistema, UbicarDiario(nombre), flags, resultado);
    }
    if (nombre && EsSuperdiario(nombre)) {
        std::lock_guard<std::mutex> cerrojo(gMutex);
        // A commit choosing a free name asks only where it would make it.
        if (!tCarpetaCommit.empty() && !gUbicados.count(nombre)) {
            const std::string candidato = tCarpetaCommit + '/' + NombreSolo(nombre);
            return gSistema->xAccess(gSistema, candidato.c_str(), flags, resultado);
        }
        return gSistema->xAccess(gSistema, Ubicar(nombre, false), flags, resultado);
    }
    return gSistema->xAccess(gSistema, nombre, flags, resultado);
}

} // namespace

void Instalar() {
    static std::once_flag una;
    std::call_once(una, [] {
        gSistema = sqlite3_vfs_find(nullptr);
        gVfs = *gSistema;
        gVfs.pNext = nullptr;
        gVfs.zName = "ruk";
        gVfs.xOpen = Abrir;
        gVfs.xDelete = Borrar;
        gVfs.xAccess = Acceder;
        // The rest is the system's, called as its own.
        gVfs.xFullPathname = [](sqlite3_vfs*, const char* nombre, int n, char* salida) {
            return gSistema->xFullPathname(gSistema, nombre, n, salida);
        };
        gVfs.xRandomness = [](sqlite3_vfs*, int n, char* salida) {
            return gSistema->xRandomness(gSistema, n, salida);
        };
        gVfs.xSleep = [](sqlite3_vfs*, int microsegundos) {
            return gSistema->xSleep(gSistema, microsegundos);
        };
        gVfs.xCurrentTime = [](sqlite3_vfs*, double* ahora) {
            return gSistema->xCurrentTime(gSistema, ahora);
        };
        gVfs.xGetLastError = [](sqlite3_vfs*, int n, char* salida) {
            return gSistema->xGetLastError(gSistema, n, salida);
        };
        if (gSistema->iVersion >= 2 && gSistema->xCurrentTimeInt64)
            gVfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* ahora) {
                return gSistema->xCurrentTimeInt64(gSistema, ahora);
            };
        sqlite3_vfs_register(&gVfs, 1);
    });
}

// Before any database of the process is opened, also by the code of the layer that opens a file
// on its own.
[[maybe_unused]] const bool kInstalado = (Instalar(), true);

int CarpetasSincronizadas() {
    return gCarpetasSincronizadas;
}

CarpetaCommit::CarpetaCommit(const QString& carpeta) : anterior_(tCarpetaCommit) {
    tCarpetaCommit = QFile::encodeName(carpeta).toStdString();
    while (tCarpetaCommit.size() > 1 && tCarpetaCommit.back() == '/')
        tCarpetaCommit.pop_back();
}

CarpetaCommit::~CarpetaCommit() {
    tCarpetaCommit = anterior_;
}

} // namespace Superdiario
