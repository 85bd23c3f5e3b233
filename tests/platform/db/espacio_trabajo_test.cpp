#include "apoyo/apoyo.h"
#include "bd_prueba.h"
#include "platform/db/errores_jet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace ErroresJet;

namespace {

class FicherosPrueba : public ::testing::Test {
protected:
    FicherosPrueba() { espacio.setEsperaBloqueo(0); }

    QString ruta(const QString& nombre) const { return dir.ruta(nombre); }

    // A database with a password and some rows, closed.
    QString Base(const QString& nombre, int filas = 3) {
        BaseDatos b = espacio.createDatabase(ruta(nombre), QStringLiteral(";pwd=tolmo"));
        b.execute(QStringLiteral("CREATE TABLE T (Codigo TEXT(9), Nombre TEXT(40))"));
        b.execute(QStringLiteral("CREATE INDEX Principal ON T (Codigo) WITH PRIMARY"));
        espacio.beginTrans();
        for (int i = 0; i < filas; ++i)
            b.execute(QStringLiteral("INSERT INTO T VALUES (?, ?)"),
                      {QString::number(i), QStringLiteral("Nombre %1").arg(i)});
        espacio.commitTrans();
        b.close();
        return ruta(nombre);
    }

    long Filas(const QString& fichero) {
        EspacioTrabajo e;
        return e.openDatabase(fichero, false, false, QStringLiteral(";pwd=tolmo"))
            .openRecordset(QStringLiteral("T"))
            .recordCount();
    }

    static bool Privado(const QString& fichero) {
        return QFileInfo(fichero).permissions() ==
               (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    DirectorioPrueba dir;
    EspacioTrabajo espacio;
};

} // namespace

TEST_F(FicherosPrueba, CrearUnaBase) {
    const QString fichero = ruta(QStringLiteral("VUBTemp.MDB"));
    BaseDatos b = espacio.createDatabase(fichero, QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0"));
    EXPECT_TRUE(b.isOpen());
    EXPECT_EQ(b.name(), fichero);
    EXPECT_TRUE(Privado(fichero));
    EXPECT_EQ(NumeroError([&] { espacio.createDatabase(fichero); }), BaseYaExiste);
    EXPECT_EQ(NumeroError([&] { espacio.createDatabase(ruta(QStringLiteral("no/X.MDB"))); }),
              RutaNoValida);
}

// The password is checked on open, as the engine did; the file keeps a salted hash, not the text.
TEST_F(FicherosPrueba, ClaveDeLaBase) {
    struct Caso {
        const char* alCrear;
        const char* alAbrir;
        long error;
    };
    const Caso casos[] = {
        {";pwd=tolmo", ";pwd=tolmo", 0},      {";pwd=tolmo", ";pwd=otra", ClaveNoValida},
        {";pwd=tolmo", "", ClaveNoValida},     {";pwd=tolmo", ";PWD=TOLMO", ClaveNoValida},
        {"", ";pwd=cualquiera", 0},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.alCrear) + " / " + c.alAbrir);
        const QString fichero = ruta(QStringLiteral("B%1.MDB").arg(n++));
        espacio.createDatabase(fichero, QString::fromLatin1(c.alCrear)).close();
        EXPECT_EQ(NumeroError([&] {
                      espacio.openDatabase(fichero, false, false, QString::fromLatin1(c.alAbrir));
                  }),
                  c.error);
    }
    QFile f(ruta(QStringLiteral("B0.MDB")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("tolmo"));

    BaseDatos b = espacio.openDatabase(ruta(QStringLiteral("B0.MDB")), false, false,
                                       QStringLiteral(";pwd=tolmo"));
    EXPECT_EQ(NumeroError([&] { b.newPassword(QStringLiteral("mal"), QStringLiteral("x")); }),
              ClaveNoValida);
    b.newPassword(QStringLiteral("tolmo"), QStringLiteral("nueva"));
    b.close();
    EXPECT_EQ(NumeroError([&] {
                  espacio.openDatabase(ruta(QStringLiteral("B0.MDB")), false, false,
                                       QStringLiteral(";pwd=nueva"));
              }),
              0);
}

TEST_F(FicherosPrueba, FicherosQueNoSonBasesNuestras) {
    auto escribir = [&](const char* nombre, const QByteArray& contenido) {
        QFile f(ruta(QString::fromLatin1(nombre)));
        f.open(QIODevice::WriteOnly);
        f.write(contenido);
        return f.fileName();
    };
    const QString texto = escribir("TEXTO.MDB", "Esto no es una base de datos.");
    const QString vacio = escribir("VACIO.MDB", QByteArray());
    const QString ajena = ruta(QStringLiteral("AJENA.MDB"));
    sqlite3* db = nullptr;
    sqlite3_open(ajena.toUtf8().constData(), &db);
    sqlite3_exec(db, "CREATE TABLE x (a)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const QString danada = Base(QStringLiteral("DANADA.MDB"));
    {
        QFile f(danada);
        f.open(QIODevice::ReadWrite);
        f.write(QByteArray(16, 'x'));
    }
    struct Caso {
        QString fichero;
        long error;
    };
    const Caso casos[] = {
        {ruta(QStringLiteral("NOESTA.MDB")), ErroresJet::FicheroNoEncontrado},
        {ruta(QStringLiteral("nodir/GEN16.MDB")), RutaNoValida},
        {texto, FormatoNoReconocido},
        {vacio, FormatoNoReconocido},
        {ajena, FormatoNoReconocido},
        {danada, FormatoNoReconocido},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero.toStdString());
        EXPECT_EQ(NumeroError([&] { espacio.openDatabase(c.fichero); }), c.error);
        EXPECT_TRUE(EsErrorDefectuosa(c.error) || c.error == ErroresJet::FicheroNoEncontrado ||
                    c.error == RutaNoValida);
    }
}

// A catalogue that no longer matches its file (damaged, or edited by another program) makes the
// file a damaged one: opening it raises 3343 naming it, before any recordset trusts the catalogue.
// A linked table, whose rows live in another file, is no missing table.
TEST_F(FicherosPrueba, CatalogoQueNoCuadraConElFichero) {
    const QString general = Base(QStringLiteral("GEN16.MDB"));
    struct Caso {
        const char* nombre;
        const char* sql;
        long error;
    };
    const Caso casos[] = {
        {"sin cambios", "", 0},
        {"falta un campo del índice principal",
         "DELETE FROM MSysCampos WHERE Tabla = 'T' AND Nombre = 'Codigo'", FormatoNoReconocido},
        {"el índice nombra un campo que no hay",
         "UPDATE MSysIndices SET Campos = '+Codigo;-Falta' WHERE Tabla = 'T'", FormatoNoReconocido},
        {"tabla borrada por otro programa", "DROP TABLE T", FormatoNoReconocido},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString fichero = Base(QStringLiteral("%1.MDB").arg(&c - casos));
        {
            BaseDatos b = espacio.openDatabase(fichero, false, false, QStringLiteral(";pwd=tolmo"));
            DefinicionTabla vinculo = b.createTableDef(QStringLiteral("Personas"));
            vinculo.setConnect(QStringLiteral(";DATABASE=") + general);
            vinculo.setSourceTableName(QStringLiteral("T"));
            b.tableDefs().append(vinculo);
            b.close();
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(fichero.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        try {
            EspacioTrabajo e;
            BaseDatos b = e.openDatabase(fichero, false, false, QStringLiteral(";pwd=tolmo"));
            EXPECT_EQ(b.openRecordset(QStringLiteral("T")).recordCount(), 3);
            EXPECT_EQ(b.openRecordset(QStringLiteral("Personas")).recordCount(), 3);
            EXPECT_EQ(c.error, 0);
        } catch (const ErrorSistema& e) {
            EXPECT_EQ(e.numero(), c.error);
            EXPECT_EQ(e.descripcion(),
                      QStringLiteral("Formato de base de datos '%1' no reconocido.").arg(fichero));
        }
    }
}

TEST_F(FicherosPrueba, LaBaseLegalSeAbreSoloParaLeer) {
    const QString legal = Base(QStringLiteral("_LEGAL16.MDB"));
    BaseDatos b = espacio.openDatabase(legal, false, true, QStringLiteral(";pwd=tolmo"));
    Recordset rs = b.openRecordset(QStringLiteral("T"));
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_FALSE(rs.updatable());
    const std::function<void()> escrituras[] = {
        [&] { rs.addNew(); },
        [&] { rs.edit(); },
        [&] { rs.deleteRecord(); },
        [&] { b.execute(QStringLiteral("DELETE * FROM T")); },
        [&] { b.execute(QStringLiteral("CREATE TABLE N (A LONG)")); },
        [&] { b.openRecordset(QStringLiteral("SELECT * FROM T")).edit(); },
    };
    for (const auto& e : escrituras)
        EXPECT_EQ(NumeroError(e), SoloLectura);
    // The one window that maintains it opens it for writing alongside.
    BaseDatos escritura = espacio.openDatabase(legal, false, false, QStringLiteral(";pwd=tolmo"));
    escritura.execute(QStringLiteral("DELETE * FROM T WHERE Codigo = '0'"));
    EXPECT_EQ(b.openRecordset(QStringLiteral("T")).recordCount(), 2);
}

TEST_F(FicherosPrueba, CompactarConservaDatosYClave) {
    const QString origen = Base(QStringLiteral("RUK16.MDB"), 50);
    const QString copia = ruta(QStringLiteral("COPIA.MDB"));
    EspacioTrabajo::compactDatabase(origen, copia, QStringLiteral(";pwd=tolmo"));
    EXPECT_TRUE(Privado(copia));
    EXPECT_EQ(Filas(copia), 50);
    EXPECT_EQ(NumeroError([&] { EspacioTrabajo().openDatabase(copia); }), ClaveNoValida);
    EXPECT_EQ(NumeroError([&] {
                  EspacioTrabajo::compactDatabase(origen, copia, QStringLiteral(";pwd=tolmo"));
              }),
              BaseYaExiste);
    EspacioTrabajo::compactDatabase(origen, QString(), QStringLiteral(";pwd=tolmo"));
    EXPECT_TRUE(Privado(origen));
    EXPECT_EQ(Filas(origen), 50);
    BaseDatos abierta = espacio.openDatabase(origen, false, false, QStringLiteral(";pwd=tolmo"));
    EXPECT_EQ(NumeroError([&] { EspacioTrabajo::compactDatabase(origen); }), FicheroEnUso);
}

// A damaged index is rebuilt from the rows; a file whose rows cannot be read stays damaged.
TEST_F(FicherosPrueba, Reparar) {
    const QString fichero = Base(QStringLiteral("RUK16.MDB"), 500);
    int raiz = 0;
    {
        sqlite3* db = nullptr;
        sqlite3_open(fichero.toUtf8().constData(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name='T|Principal'", -1,
                           &st, nullptr);
        sqlite3_step(st);
        raiz = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    ASSERT_GT(raiz, 1);
    {
        QFile f(fichero);
        f.open(QIODevice::ReadWrite);
        f.seek(static_cast<qint64>(raiz - 1) * 4096);
        f.write(QByteArray(4096, '\xff'));
    }
    EspacioTrabajo::repairDatabase(fichero, QStringLiteral(";pwd=tolmo"));
    EXPECT_EQ(Filas(fichero), 500);
    EXPECT_TRUE(Privado(fichero));
    EspacioTrabajo e;
    Recordset rs = e.openDatabase(fichero, false, false, QStringLiteral(";pwd=tolmo"))
                       .openRecordset(QStringLiteral("T"));
    rs.seek(QStringLiteral("="), {QStringLiteral("250")});
    EXPECT_EQ(rs.value(QStringLiteral("Nombre")).toString(), QStringLiteral("Nombre 250"));
    rs.close();
    e.close();

    {
        QFile f(fichero);
        f.open(QIODevice::ReadWrite);
        f.seek(4096);
        f.write(QByteArray(static_cast<int>(f.size()) - 4096, '\xff'));
    }
    EXPECT_EQ(NumeroError([&] { EspacioTrabajo::repairDatabase(fichero, QStringLiteral(";pwd=tolmo")); }),
              FormatoNoReconocido);
}

TEST_F(FicherosPrueba, CopiaDeUnaBaseAbierta) {
    const QString fichero = Base(QStringLiteral("GEN16.MDB"));
    BaseDatos b = espacio.openDatabase(fichero, false, false, QStringLiteral(";pwd=tolmo"));
    Recordset rs = b.openRecordset(QStringLiteral("T"));
    const QString copia = ruta(QStringLiteral("GEN16.BAK"));
    {
        QFile f(copia);
        f.open(QIODevice::WriteOnly);
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    }
    b.copiar(copia);
    EXPECT_TRUE(Privado(copia));
    EXPECT_EQ(Filas(copia), 3);
    espacio.beginTrans();
    EXPECT_EQ(NumeroError([&] { b.copiar(copia); }), OperacionNoValida);
}

// A link standing where the copy goes is replaced by the copy, never followed: the file it points
// to is left as it was. Nothing of the copy's own is left beside it.
TEST_F(FicherosPrueba, LaCopiaNoSigueUnEnlace) {
    const QString fichero = Base(QStringLiteral("GEN16.MDB"));
    BaseDatos b = espacio.openDatabase(fichero, false, false, QStringLiteral(";pwd=tolmo"));
    const QString ajeno = ruta(QStringLiteral("ajeno.txt"));
    {
        QFile f(ajeno);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("de otro");
    }
    QDir(ruta(QString())).mkpath(QStringLiteral("copias"));
    const QString copia = ruta(QStringLiteral("copias/GEN16.BAK"));
    ASSERT_TRUE(QFile::link(ajeno, copia));
    b.copiar(copia);
    EXPECT_FALSE(QFileInfo(copia).isSymLink());
    EXPECT_TRUE(Privado(copia));
    EXPECT_EQ(Filas(copia), 3);
    QFile f(ajeno);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("de otro"));
    EXPECT_EQ(QDir(ruta(QStringLiteral("copias"))).entryList(QDir::Files | QDir::System),
              QStringList{QStringLiteral("GEN16.BAK")});
}

// Data files are their owner's; the files of the installation every account reads, whatever the
// umask.
TEST_F(FicherosPrueba, ModoSegunElUsoDelFichero) {
    const mode_t anterior = ::umask(077);
    espacio.createDatabase(ruta(QStringLiteral("RUK16.MDB"))).close();
    espacio.createDatabase(ruta(QStringLiteral("_RUK16.MDB")), QString(), OpcionCrear::Instalacion)
        .close();
    ::umask(anterior);
    EXPECT_TRUE(Privado(ruta(QStringLiteral("RUK16.MDB"))));
    EXPECT_EQ(QFileInfo(ruta(QStringLiteral("_RUK16.MDB"))).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                  QFile::ReadGroup | QFile::ReadOther);
}

// Without its own file the workspace cannot make a transaction over two files atomic: the opening
// fails and says which file, and never goes on with a workspace in memory.
TEST_F(FicherosPrueba, SinFicheroDeEspacioNoSeAbre) {
    const QString fichero = Base(QStringLiteral("RUK16.MDB"));
    const QString espacioFichero = dir.windows() + QStringLiteral("VUBEspacio.db");
    QFile::remove(espacioFichero);
    // A folder where the file should be: it cannot be made, even by root.
    ASSERT_TRUE(QDir().mkpath(espacioFichero));
    EspacioTrabajo nuevo;
    try {
        nuevo.openDatabase(fichero, false, false, QStringLiteral(";pwd=tolmo"));
        ADD_FAILURE() << "opened without its workspace file";
    } catch (const ErrorSistema& e) {
        EXPECT_EQ(e.numero(), ArchivoSistemaNoDisponible);
        EXPECT_TRUE(e.descripcion().contains(espacioFichero)) << e.what();
        EXPECT_FALSE(EsErrorDefectuosa(e.numero()) || EsErrorBloqueo(e.numero()));
    }
    // Once it can be made, the same workspace opens.
    ASSERT_TRUE(QDir().rmdir(espacioFichero));
    EXPECT_TRUE(nuevo.openDatabase(fichero, false, false, QStringLiteral(";pwd=tolmo")).isOpen());
}

// A full disk and a read-only file or folder each get their own error, whatever result code SQLite
// chose, and none of them reads as a damaged or locked database.
TEST(ErroresSqlite, DiscoLlenoYSoloLectura) {
    struct Caso {
        int rc;
        int errnoSistema;
        OperacionSqlite operacion;
        long error;
    };
    const auto E = OperacionSqlite::Escritura;
    const auto A = OperacionSqlite::Apertura;
    const Caso casos[] = {
        {SQLITE_FULL, 0, E, DiscoLleno},
        {SQLITE_IOERR_WRITE, ENOSPC, E, DiscoLleno},
        {SQLITE_IOERR_FSYNC, EDQUOT, E, DiscoLleno},
        {SQLITE_CANTOPEN, ENOSPC, E, DiscoLleno},
        {SQLITE_READONLY, 0, E, SoloLectura},
        {SQLITE_READONLY_DIRECTORY, 0, E, SoloLectura},
        {SQLITE_READONLY_DBMOVED, 0, E, SoloLectura},
        {SQLITE_CANTOPEN, EACCES, E, SoloLectura},  // the journal in a read-only folder
        {SQLITE_CANTOPEN, EROFS, E, SoloLectura},
        {SQLITE_PERM, EROFS, A, SoloLectura},
        {SQLITE_IOERR_WRITE, EIO, E, ErrorDisco},
        // errno is stale after a failure that is no system call's.
        {SQLITE_CONSTRAINT_UNIQUE, ENOSPC, E, ValoresDuplicados},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rc);
        SCOPED_TRACE(c.errnoSistema);
        const ErrorSistema e = ErrorDesdeResultado(c.rc, c.errnoSistema, QString(), c.operacion,
                                                   QStringLiteral("/datos/RUK16.MDB"));
        EXPECT_EQ(e.numero(), c.error);
        EXPECT_EQ(e.descripcion(), DescripcionErrorJet(c.error));
    }
    EXPECT_EQ(DescripcionErrorJet(DiscoLleno), QStringLiteral("No hay espacio suficiente en el disco."));
    EXPECT_EQ(DescripcionErrorJet(SoloLectura),
              QStringLiteral("No se puede actualizar. Base de datos u objeto de sólo lectura."));
    for (const long n : {DiscoLleno, SoloLectura}) {
        EXPECT_FALSE(EsErrorDefectuosa(n));
        EXPECT_FALSE(EsErrorBloqueo(n));
    }
}

// What a caller can ask before writing: a folder that exists and can be written answers 0, a
// missing one 3044, a read-only one 3027 (not for root, who writes anywhere).
TEST_F(FicherosPrueba, ErrorEscrituraDeUnaCarpeta) {
    EXPECT_EQ(ErrorEscritura(ruta(QStringLiteral("RUK16.MDB"))), 0);
    EXPECT_EQ(ErrorEscritura(ruta(QStringLiteral("no/existe/RUK16.MDB"))), RutaNoValida);
    QDir(ruta(QString())).mkpath(QStringLiteral("cerrada"));
    const QString cerrada = ruta(QStringLiteral("cerrada"));
    QFile::setPermissions(cerrada, QFile::ReadOwner | QFile::ExeOwner);
    if (::geteuid() != 0) {
        EXPECT_EQ(ErrorEscritura(cerrada + QStringLiteral("/RUK16.MDB")), SoloLectura);
        // A read-only file opened for writing says so; it is no damaged database.
        const QString fichero = Base(QStringLiteral("LECTURA.MDB"));
        QFile::setPermissions(fichero, QFile::ReadOwner);
        EXPECT_EQ(NumeroError([&] { espacio.openDatabase(fichero, false, false,
                                                        QStringLiteral(";pwd=tolmo")); }),
                  SoloLectura);
    }
    QFile::setPermissions(cerrada, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
