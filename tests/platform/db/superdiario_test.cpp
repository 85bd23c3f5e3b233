#include "platform/db/espacio_trabajo.h"
#include "platform/db/superdiario.h"

#include "apoyo/apoyo.h"
#include "apoyo/danos_bd.h"

#include <QDir>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

// Named apart: the test files of this folder may share one unit.
namespace superdiario {

const char* const kVariableHijo = "RUK_PRUEBA_HIJO_SUPERDIARIO";

// A file system over the program's that kills the process at the second write of RUK.MDB's pages
// once a commit has made the journal binding its files: GEN.MDB is then written whole and RUK.MDB
// in part, each with its journal naming the binding one.
sqlite3_vfs* gDebajo = nullptr;
sqlite3_vfs gMatador{};
sqlite3_io_methods gMetodos{};
bool gArmado = false;
int gEscrituras = 0;

struct Fichero {
    sqlite3_file base;
    sqlite3_file* real;
    bool vigilado;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<Fichero*>(f)->real;
}

void InstalarMatador() {
    gDebajo = sqlite3_vfs_find(nullptr);
    gMatador = *gDebajo;
    gMatador.pNext = nullptr;
    gMatador.zName = "matador";
    gMatador.szOsFile = static_cast<int>(sizeof(Fichero)) + gDebajo->szOsFile;
    gMatador.xOpen = [](sqlite3_vfs*, sqlite3_filename nombre, sqlite3_file* f, int flags, int* salida) {
        auto* w = reinterpret_cast<Fichero*>(f);
        w->real = reinterpret_cast<sqlite3_file*>(w + 1);
        const int rc = gDebajo->xOpen(gDebajo, nombre, w->real, flags, salida);
        if (flags & SQLITE_OPEN_SUPER_JOURNAL)
            gArmado = true;
        w->vigilado = nombre && (flags & SQLITE_OPEN_MAIN_DB) && QByteArray(nombre).endsWith("RUK.MDB");
        w->base.pMethods = rc == SQLITE_OK && w->real->pMethods ? &gMetodos : nullptr;
        return rc;
    };
    gMetodos.iVersion = 1;
    gMetodos.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    gMetodos.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xRead(Real(f), b, n, o);
    };
    gMetodos.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        if (reinterpret_cast<Fichero*>(f)->vigilado && gArmado && ++gEscrituras == 2)
            ::kill(::getpid(), SIGKILL);
        return Real(f)->pMethods->xWrite(Real(f), b, n, o);
    };
    gMetodos.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
        return Real(f)->pMethods->xTruncate(Real(f), n);
    };
    gMetodos.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
    gMetodos.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
        return Real(f)->pMethods->xFileSize(Real(f), n);
    };
    gMetodos.xLock = [](sqlite3_file* f, int n) { return Real(f)->pMethods->xLock(Real(f), n); };
    gMetodos.xUnlock = [](sqlite3_file* f, int n) { return Real(f)->pMethods->xUnlock(Real(f), n); };
    gMetodos.xCheckReservedLock = [](sqlite3_file* f, int* n) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), n);
    };
    gMetodos.xFileControl = [](sqlite3_file* f, int op, void* a) {
        return Real(f)->pMethods->xFileControl(Real(f), op, a);
    };
    gMetodos.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    gMetodos.xDeviceCharacteristics = [](sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    };
    sqlite3_vfs_register(&gMatador, 1);
}

void Escribir(EspacioTrabajo& espacio, BaseDatos& gen, BaseDatos& ruk, int desde) {
    EnTransaccion(espacio, [&] {
        for (int n = desde; n < desde + 200; ++n) {
            for (BaseDatos* bd : {&gen, &ruk})
                bd->execute(QStringLiteral("INSERT INTO Filas (N, Texto) VALUES (?, ?)"),
                            {n, QString(150, QChar(u'a' + n % 26))});
        }
    });
}

// The child: in the databases of the folder named, a commit over both files, killed in it.
TEST(Superdiario, Hijo) {
    const QString carpeta = qEnvironmentVariable(kVariableHijo);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "solo como proceso hijo";
    InstalarMatador();
    EspacioTrabajo espacio;
    BaseDatos gen = espacio.openDatabase(carpeta + QStringLiteral("GEN.MDB"));
    BaseDatos ruk = espacio.openDatabase(carpeta + QStringLiteral("RUK.MDB"));
    Escribir(espacio, gen, ruk, 1000);
    std::printf("fin\n");
}

QStringList Filas(BaseDatos& bd) {
    QStringList filas;
    bd.recorrerFilas(QStringLiteral("SELECT N, Texto FROM Filas ORDER BY N"), {},
                     [&](const QVector<QVariant>& f) {
                         filas << f[0].toString() + u'=' + f[1].toString();
                         return true;
                     });
    return filas;
}

// A commit over two files killed half-way, in a program whose configuration folder is then gone
// (another account or computer opens the data folder, on a computer that may reach the folder by
// another path): the journal binding them lies beside the data, so both files go back to what they
// held, whole, and it goes once they have.
TEST(Superdiario, CommitMatadoSeDeshaceDesdeOtraConfiguracion) {
    for (const bool otraRuta : {false, true}) {
        SCOPED_TRACE(otraRuta ? "otra ruta" : "la misma ruta");
        DirectorioPrueba dir;
        const QString datos = dir.ruta(QStringLiteral("datos/"));
        QDir().mkpath(datos);
        QStringList antesGen, antesRuk;
        {
            EspacioTrabajo espacio;
            BaseDatos gen = espacio.createDatabase(datos + QStringLiteral("GEN.MDB"));
            BaseDatos ruk = espacio.createDatabase(datos + QStringLiteral("RUK.MDB"));
            for (BaseDatos* bd : {&gen, &ruk})
                bd->execute(QStringLiteral("CREATE TABLE Filas (N LONG, Texto TEXT(200))"));
            Escribir(espacio, gen, ruk, 0);
            antesGen = Filas(gen);
            antesRuk = Filas(ruk);
        }
        ASSERT_EQ(antesGen.size(), 200);

        const QString hijo = dir.ruta(QStringLiteral("hijo/"));
        QDir().mkpath(hijo + QStringLiteral("windows"));
        QDir().mkpath(hijo + QStringLiteral("home"));
        const QByteArray salida =
            CorrerHijoHasta(QStringLiteral("Superdiario.Hijo"),
                            {{QString::fromLatin1(kVariableHijo), datos},
                             {QStringLiteral("VUB_WINDIR"), hijo + QStringLiteral("windows/")},
                             {QStringLiteral("HOME"), hijo + QStringLiteral("home/")}},
                            "fin", false);
        ASSERT_FALSE(salida.contains("fin")) << salida.toStdString();
        ASSERT_TRUE(salida.contains("Superdiario.Hijo")) << salida.toStdString();
        const QStringList superdiario = {QStringLiteral("*-mj*")};
        EXPECT_EQ(QDir(datos).entryList(superdiario, QDir::Files).size(), 1);
        EXPECT_TRUE(
            QDir(hijo + QStringLiteral("windows")).entryList(superdiario, QDir::Files).isEmpty());
        QDir(hijo).removeRecursively();

        // The journals name the folder by the path the killed program used.
        QString abierta = datos;
        if (otraRuta) {
            abierta = dir.ruta(QStringLiteral("montada/datos/"));
            QDir().mkpath(dir.ruta(QStringLiteral("montada")));
            ASSERT_TRUE(QDir().rename(datos, abierta));
        }
        {
            EspacioTrabajo espacio;
            BaseDatos gen = espacio.openDatabase(abierta + QStringLiteral("GEN.MDB"));
            BaseDatos ruk = espacio.openDatabase(abierta + QStringLiteral("RUK.MDB"));
            EXPECT_EQ(Filas(gen), antesGen);
            EXPECT_EQ(Filas(ruk), antesRuk);
        }
        EXPECT_EQ(DanosBd::Integridad(abierta + QStringLiteral("GEN.MDB")), QStringLiteral("ok"));
        EXPECT_EQ(DanosBd::Integridad(abierta + QStringLiteral("RUK.MDB")), QStringLiteral("ok"));
        EXPECT_TRUE(QDir(abierta).entryList(superdiario, QDir::Files).isEmpty());
    }
}

// The journal kept beside a file between commits syncs its folder once, not at every commit; one
// put in its place by somebody else is synced again, and one deleted is made again.
TEST(Superdiario, DiarioQueSeQuedaNoSincronizaLaCarpetaEnCadaCommit) {
    DirectorioPrueba dir;
    EspacioTrabajo espacio;
    BaseDatos bd = espacio.createDatabase(dir.ruta(QStringLiteral("RUK.MDB")));
    bd.execute(QStringLiteral("CREATE TABLE Filas (N LONG, Texto TEXT(200))"));
    int n = 0;
    const auto grabar = [&] {
        EnTransaccion(espacio, [&] {
            bd.execute(QStringLiteral("INSERT INTO Filas (N, Texto) VALUES (?, 'a')"), {++n});
        });
    };
    const QString diario = dir.ruta(QStringLiteral("RUK.MDB-journal"));
    struct statx st {};
    if (::statx(AT_FDCWD, QFile::encodeName(dir.ruta(QStringLiteral("RUK.MDB"))).constData(), 0,
                STATX_BTIME, &st) != 0 ||
        !(st.stx_mask & STATX_BTIME))
        GTEST_SKIP() << "el sistema de ficheros no da la fecha de creación";
    grabar();
    grabar();
    ASSERT_TRUE(QFile::exists(diario));
    const int antes = Superdiario::CarpetasSincronizadas();
    for (int i = 0; i < 3; ++i)
        grabar();
    EXPECT_EQ(Superdiario::CarpetasSincronizadas(), antes);

    // Another file under the journal's name: its entry in the folder may not be on disk yet.
    ASSERT_TRUE(QFile::remove(diario));
    {
        QFile otro(diario);
        ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
    }
    grabar();
    EXPECT_EQ(Superdiario::CarpetasSincronizadas(), antes + 1);
    grabar();
    EXPECT_EQ(Superdiario::CarpetasSincronizadas(), antes + 1);

    ASSERT_TRUE(QFile::remove(diario));
    grabar();
    EXPECT_TRUE(QFile::exists(diario));
    EXPECT_EQ(bd.contarFilas(QStringLiteral("SELECT N FROM Filas"), {}), n);
}

} // namespace superdiario
