#include "core/copia_seguridad.h"

#include "instalacion_prueba.h"
#include "apoyo/disco_pequeno.h"
#include "platform/db/errores_jet.h"
#include "platform/sistema/bloqueo_fichero.h"
#include "platform/ui/dialogos_guion.h"
#include "platform/ui/reloj.h"

#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

const QDate kLunes(2016, 11, 7);

// While it lives, no file of the process may grow past the limit: writes beyond it fail (EFBIG)
// instead of ending the process.
class LimiteTamano {
public:
    explicit LimiteTamano(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &anterior_);
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = anterior_;
        limite.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteTamano() {
        ::setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, senal_);
    }
    LimiteTamano(const LimiteTamano&) = delete;
    LimiteTamano& operator=(const LimiteTamano&) = delete;

private:
    rlimit anterior_{};
    void (*senal_)(int);
};

class CopiaSeguridad : public ::testing::Test {
protected:
    CopiaSeguridad() {
        instalacion_.sembrar();
        // The family names its files in its own ways.
        QFile::rename(instalacion_.datos() + QStringLiteral("RUK16.MDB"),
                      instalacion_.datos() + QStringLiteral("ruk16.mdb"));
    }

    QString seguridad(const QString& nombre = QString()) const {
        return instalacion_.datos() + QStringLiteral("Seguridad/") + nombre;
    }
    QString marca() const { return seguridad(QStringLiteral("Seguridad.Vub")); }
    void fecharMarca(const QDate& fecha) const {
        QFile f(marca());
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(fecha, QTime(9, 0)), QFileDevice::FileModificationTime);
    }
    QStringList copias() const {
        QStringList lista = QDir(seguridad()).entryList(QDir::Files, QDir::Name);
        lista.removeAll(QStringLiteral("Seguridad.Vub"));
        return lista;
    }

    InstalacionPrueba instalacion_;
    RelojFijo reloj_{QDateTime(kLunes, QTime(10, 0))};
    Dialogos::Guion guion_; // nothing may be shown
};

} // namespace

TEST(CopiaSeguridadDebida, LunesYFechaDeLaMarca) {
    struct Caso {
        std::optional<QDate> marca;
        QDate hoy;
        bool debida;
    };
    const Caso casos[] = {
        {std::nullopt, kLunes.addDays(1), true},     // no marker yet: any day
        {kLunes.addDays(-7), kLunes, true},          // a Monday after last week's copy
        {kLunes, kLunes, false},                     // the second start of the same Monday
        {kLunes.addDays(-30), kLunes.addDays(1), false}, // only Mondays once there is a marker
        {kLunes.addDays(7), kLunes, false},          // a marker dated ahead
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.hoy.toString(Qt::ISODate)));
        EXPECT_EQ(CopiaSeguridadDebida(c.marca, c.hoy), c.debida);
    }
}

// The first start in a data directory copies what it finds, whatever the case of the names, and
// dates the marker afterwards.
TEST_F(CopiaSeguridad, PrimeraVez) {
    CopiaSeguridadBD();
    EXPECT_EQ(copias(), (QStringList{QStringLiteral("GEN16.MDB.Vub"), QStringLiteral("Ruk16.Mdb.Vub")}));
    EXPECT_TRUE(BDValida(seguridad(QStringLiteral("Ruk16.Mdb.Vub"))));
    EXPECT_EQ(QFileInfo(marca()).lastModified().date(), kLunes);
    EXPECT_EQ(QFileInfo(seguridad(QStringLiteral("GEN16.MDB.Vub"))).permissions() &
                  (QFile::ReadOther | QFile::ReadGroup),
              0);

    // Later the same Monday: not due again.
    QFile::remove(seguridad(QStringLiteral("GEN16.MDB.Vub")));
    CopiaSeguridadBD();
    EXPECT_EQ(copias(), QStringList{QStringLiteral("Ruk16.Mdb.Vub")});
    EXPECT_TRUE(guion_.mostrados().isEmpty());
}

TEST_F(CopiaSeguridad, DesactivadaConN) {
    instalacion_.grabarIni(QStringLiteral("CopiaSeguridadBD"), QStringLiteral("n"));
    CopiaSeguridadBD();
    EXPECT_FALSE(QFileInfo::exists(seguridad()));
}

// Databases that do not open with the password, or that another program holds for itself, are
// skipped; the copy still counts as made.
TEST_F(CopiaSeguridad, SaltosCuentanComoHechos) {
    QFile rota(instalacion_.datos() + QStringLiteral("KIV16.MDB"));
    rota.open(QIODevice::WriteOnly);
    rota.write(QByteArray(2048, 'x'));
    rota.close();
    BloqueoFichero otroPrograma;
    ASSERT_TRUE(otroPrograma.tomar(instalacion_.datos() + QStringLiteral("ruk16.mdb"), true));

    CopiaSeguridadBD();
    EXPECT_EQ(copias(), QStringList{QStringLiteral("GEN16.MDB.Vub")});
    EXPECT_TRUE(QFileInfo::exists(marca()));
}

// A copy that fails leaves the marker as it was and the last copy whole, so that the next start
// tries again.
TEST_F(CopiaSeguridad, FalloNoMarca) {
    CopiaSeguridadBD();
    const QDate semanaPasada = kLunes.addDays(-7);
    fecharMarca(semanaPasada);
    const qint64 anterior = QFileInfo(seguridad(QStringLiteral("GEN16.MDB.Vub"))).size();
    {
        // The copy cannot be written: no file may grow past one page.
        const LimiteTamano limite(4096);
        CopiaSeguridadBD();
    }
    EXPECT_EQ(QFileInfo(marca()).lastModified().date(), semanaPasada);
    EXPECT_EQ(QFileInfo(seguridad(QStringLiteral("GEN16.MDB.Vub"))).size(), anterior);
    EXPECT_TRUE(BDValida(seguridad(QStringLiteral("GEN16.MDB.Vub"))));
    EXPECT_EQ(copias(), (QStringList{QStringLiteral("GEN16.MDB.Vub"), QStringLiteral("Ruk16.Mdb.Vub")}));
    EXPECT_TRUE(guion_.mostrados().isEmpty());
}

// A copy that cannot be put in its place (a folder stands at its name) counts as failed: the marker
// keeps its date and no temporary is left.
TEST_F(CopiaSeguridad, CopiaQueNoSePoneNoMarca) {
    CopiaSeguridadBD();
    const QDate semanaPasada = kLunes.addDays(-7);
    fecharMarca(semanaPasada);
    const QString general = seguridad(QStringLiteral("GEN16.MDB.Vub"));
    ASSERT_TRUE(QFile::remove(general));
    ASSERT_TRUE(QDir().mkpath(general + QStringLiteral("/dentro")));

    CopiaSeguridadBD();
    EXPECT_EQ(QFileInfo(marca()).lastModified().date(), semanaPasada);
    EXPECT_TRUE(QFileInfo(general).isDir());
    EXPECT_EQ(copias(), QStringList{QStringLiteral("Ruk16.Mdb.Vub")});
    EXPECT_TRUE(guion_.mostrados().isEmpty());
}

// On a full disk the last copies stay byte for byte, nothing is left beside them, the marker keeps
// its date so that the next start tries again, and the user is not troubled.
TEST_F(CopiaSeguridad, DiscoLlenoConservaLasCopias) {
    DiscoPequeno disco(2048);
    SALTAR_SIN_DISCO_PEQUENO(disco);
    PathDatos = disco.ruta(QStringLiteral("Datos/"));
    QDir().mkpath(PathDatos);
    for (const QString& nombre : {QStringLiteral("GEN16.MDB"), QStringLiteral("RUK16.MDB")})
        ASSERT_TRUE(QFile::copy(instalacion_.plantilla(nombre), PathDatos + nombre));
    CopiaSeguridadBD();
    const QString carpeta = PathDatos + QStringLiteral("Seguridad/");
    const QStringList esperadas{QStringLiteral("GEN16.MDB.Vub"), QStringLiteral("Ruk16.Mdb.Vub"),
                                QStringLiteral("Seguridad.Vub")};
    ASSERT_EQ(QDir(carpeta).entryList(QDir::Files, QDir::Name), esperadas);
    QMap<QString, QByteArray> anteriores;
    for (const QString& nombre : esperadas.mid(0, 2)) {
        QFile f(carpeta + nombre);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        anteriores[nombre] = f.readAll();
    }
    const QDate semanaPasada = kLunes.addDays(-7);
    QFile marcaLlena(carpeta + QStringLiteral("Seguridad.Vub"));
    ASSERT_TRUE(marcaLlena.open(QIODevice::ReadWrite));
    marcaLlena.setFileTime(QDateTime(semanaPasada, QTime(9, 0)), QFileDevice::FileModificationTime);
    marcaLlena.close();
    disco.llenar();

    CopiaSeguridadBD();
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name), esperadas);
    for (auto it = anteriores.cbegin(); it != anteriores.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QFile f(carpeta + it.key());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == it.value());
    }
    EXPECT_EQ(QFileInfo(carpeta + QStringLiteral("Seguridad.Vub")).lastModified().date(), semanaPasada);
    EXPECT_TRUE(guion_.mostrados().isEmpty());
}

namespace {

// Fills the database with rows of a table of its own, so that its last page is a leaf of that
// table, far from the tables that opening it reads.
void Rellenar(const QString& ruta) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE Relleno (x BLOB);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 200) INSERT INTO Relleno SELECT randomblob(1000) FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// Spoils the type byte of the file's last page, as a bad sector or an interrupted write would.
void EstropearUltimaPagina(const QString& ruta) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray cabecera = f.read(100);
    const int pagina = (static_cast<uchar>(cabecera[16]) << 8) | static_cast<uchar>(cabecera[17]);
    ASSERT_TRUE(f.seek(f.size() - pagina));
    f.write(QByteArray(16, '\x00'));
}

} // namespace

// A database that opens but is damaged inside never replaces its last good copy, and the user
// learns of it; the others are still copied.
TEST_F(CopiaSeguridad, DanadaConservaLaAnterior) {
    const QString general = instalacion_.datos() + QStringLiteral("GEN16.MDB");
    Rellenar(general);
    CopiaSeguridadBD();
    const QString copia = seguridad(QStringLiteral("GEN16.MDB.Vub"));
    QFile buena(copia);
    ASSERT_TRUE(buena.open(QIODevice::ReadOnly));
    const QByteArray contenido = buena.readAll();
    buena.close();
    fecharMarca(kLunes.addDays(-7));
    QFile::remove(seguridad(QStringLiteral("Ruk16.Mdb.Vub")));

    EstropearUltimaPagina(general);
    ASSERT_TRUE(BDValida(general)); // it still opens with the password
    CopiaSeguridadBD();

    ASSERT_TRUE(buena.open(QIODevice::ReadOnly));
    EXPECT_EQ(buena.readAll(), contenido);
    EXPECT_TRUE(EspacioTrabajo::checkDatabase(copia, ConectarConClave()));
    EXPECT_FALSE(QFileInfo::exists(copia + QStringLiteral(".tmp")));
    EXPECT_TRUE(QFileInfo::exists(seguridad(QStringLiteral("Ruk16.Mdb.Vub"))));
    EXPECT_EQ(guion_.textos(), QStringList{AvisoBaseDanada(general)});
}

// A backup folder whose marker is gone is due any day, not only on Mondays.
TEST_F(CopiaSeguridad, CarpetaSinMarca) {
    QDir().mkpath(seguridad());
    reloj_.poner(QDateTime(kLunes.addDays(1), QTime(10, 0)));
    CopiaSeguridadBD();
    EXPECT_EQ(copias(), (QStringList{QStringLiteral("GEN16.MDB.Vub"), QStringLiteral("Ruk16.Mdb.Vub")}));
    EXPECT_EQ(QFileInfo(marca()).lastModified().date(), kLunes.addDays(1));
}

// A backup folder that cannot be made is said once, with the reason, and nothing is copied.
TEST_F(CopiaSeguridad, CarpetaImposible) {
    QFile estorbo(seguridad().chopped(1));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly)); // a file stands where the folder goes
    estorbo.close();
    CopiaSeguridadBD();
    EXPECT_EQ(guion_.textos(), QStringList{AvisoCopiaNoHecha(seguridad(), ErroresJet::ErrorDisco)});
    EXPECT_TRUE(AvisoCopiaNoHecha(seguridad(), ErroresJet::SoloLectura)
                    .endsWith(QStringLiteral("Base de datos u objeto de sólo lectura.")));
}

namespace {

void AltaContribuyente(const QString& ruta, const QString& codigo) {
    EspacioTrabajo espacio;
    BaseDatos db = espacio.openDatabase(ruta, false, false, ConectarConClave());
    db.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo) VALUES (?)"), {codigo});
    db.close();
}

QStringList Codigos(const QString& ruta) {
    EspacioTrabajo espacio;
    BaseDatos db = espacio.openDatabase(ruta, false, true, ConectarConClave());
    QStringList r;
    db.recorrerFilas(QStringLiteral("SELECT Codigo FROM Contribuyentes ORDER BY Codigo"), {},
                     [&](const QVector<QVariant>& f) {
                         r << f[0].toString();
                         return true;
                     });
    db.close();
    return r;
}

} // namespace

// A copy that holds a taxpayer's rows is replaced by a database that holds some too, never by
// one without any, nor by one this start has just seeded (made empty, or from last year's).
TEST_F(CopiaSeguridad, CopiaConDatosNoLaSustituyeUnaBaseNueva) {
    struct Caso {
        const char* nombre;
        bool copiaConDatos;
        bool baseConDatos;
        bool sembrada;
        QStringList copiaDespues;
    };
    const QStringList vieja{QStringLiteral("A1")};
    const QStringList nueva{QStringLiteral("B2")};
    const Caso casos[] = {
        {"vacía sobre copia con datos", true, false, false, vieja},
        {"sembrada vacía sobre copia con datos", true, false, true, vieja},
        {"sembrada con datos (del año anterior) sobre copia con datos", true, true, true, vieja},
        {"con datos sobre copia con datos", true, true, false, nueva},
        {"vacía sobre copia vacía", false, false, false, {}},
        {"con datos sobre copia vacía", false, true, false, nueva},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PathDatos = instalacion_.datos() + QStringLiteral("caso%1/").arg(++n);
        QDir().mkpath(PathDatos);
        const QString general = PathDatos + QStringLiteral("GEN16.MDB");
        ASSERT_TRUE(QFile::copy(instalacion_.plantilla(QStringLiteral("GEN16.MDB")), general));
        if (c.copiaConDatos) AltaContribuyente(general, QStringLiteral("A1"));
        CopiaSeguridadBD();
        const QString copia = PathDatos + QStringLiteral("Seguridad/GEN16.MDB.Vub");
        ASSERT_EQ(Codigos(copia), c.copiaConDatos ? vieja : QStringList());

        // The file lost and made anew.
        ASSERT_TRUE(QFile::remove(general));
        ASSERT_TRUE(QFile::copy(instalacion_.plantilla(QStringLiteral("GEN16.MDB")), general));
        if (c.baseConDatos) AltaContribuyente(general, QStringLiteral("B2"));
        if (c.sembrada) AnotarBaseSembrada(general);
        QFile marcaSemana(PathDatos + QStringLiteral("Seguridad/Seguridad.Vub"));
        ASSERT_TRUE(marcaSemana.open(QIODevice::ReadWrite));
        marcaSemana.setFileTime(QDateTime(kLunes.addDays(-7), QTime(9, 0)),
                                QFileDevice::FileModificationTime);
        marcaSemana.close();
        CopiaSeguridadBD();

        EXPECT_EQ(Codigos(copia), c.copiaDespues);
        EXPECT_TRUE(EspacioTrabajo::checkDatabase(copia, ConectarConClave()));
        EXPECT_EQ(QFileInfo(marcaSemana).lastModified().date(), kLunes);
    }
    EXPECT_TRUE(guion_.mostrados().isEmpty());
}
