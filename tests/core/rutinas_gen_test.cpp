#include "core/rutinas_gen.h"

#include "apoyo/apoyo.h"
#include "core/globales.h"
#include "core/tratar_error.h"
#include "platform/shell/documentos.h"
#include "platform/sistema/bloqueo_fichero.h"
#include "platform/ui/dialogos_guion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using Dialogos::Respuesta;

namespace {

const int kAviso = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion;

// Records what reaches the error reporter and answers 0.
class InformadorGrabado : public InformadorErrores {
public:
    InformadorGrabado() : anterior_(InformadorErroresActual()) { InstalarInformadorErrores(this); }
    ~InformadorGrabado() override { InstalarInformadorErrores(anterior_); }

    int tratar(const QString& modulo, const QString& procedimiento, const QString& contexto,
               const ErrorSistema& error) override {
        llamadas << QStringList{modulo, procedimiento, contexto, QString::number(error.numero())};
        return 0;
    }
    QList<QStringList> llamadas;

private:
    InformadorErrores* anterior_;
};

// Each test works in a directory of its own and leaves the process where it found it.
class RutinasGen : public ::testing::Test {
protected:
    ~RutinasGen() override { QDir::setCurrent(directorioActual_); }

    QString crear(const QString& nombre) {
        QFile f(dir_.ruta(nombre));
        f.open(QIODevice::WriteOnly);
        return f.fileName();
    }

    DirectorioPrueba dir_;
    Dialogos::Guion guion_;
    InformadorGrabado informador_;
    QString directorioActual_ = QDir::currentPath();
};

QString Canonica(const QString& ruta) {
    return QFileInfo(ruta).canonicalFilePath();
}

} // namespace

TEST_F(RutinasGen, CrearDirectorioNivelPorNivel) {
    EXPECT_TRUE(CrearDirectorio(dir_.ruta(QStringLiteral("a/b/c/"))));
    EXPECT_TRUE(QFileInfo(dir_.ruta(QStringLiteral("a/b/c"))).isDir());
    EXPECT_EQ(QDir::currentPath(), Canonica(dir_.ruta(QStringLiteral("a/b/c"))));

    // All there already: true and nothing said. A last part without "/" is not made.
    EXPECT_TRUE(CrearDirectorio(dir_.ruta(QStringLiteral("a//b/fichero.txt"))));
    EXPECT_FALSE(QFileInfo::exists(dir_.ruta(QStringLiteral("a/b/fichero.txt"))));
    EXPECT_EQ(QDir::currentPath(), Canonica(dir_.ruta(QStringLiteral("a/b"))));
    EXPECT_TRUE(guion_.mostrados().isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(RutinasGen, CrearDirectorioQueNoSePuede) {
    crear(QStringLiteral("fichero"));
    const QString casos[] = {
        dir_.ruta(QStringLiteral("fichero/sub/")), // a level that is a file
        QStringLiteral("relativo/sub/"),
        QString(),
    };
    for (const QString& ruta : casos) {
        SCOPED_TRACE(ruta.toStdString());
        Dialogos::Guion guion;
        EXPECT_FALSE(CrearDirectorio(ruta));
        ASSERT_EQ(guion.mostrados().size(), 1);
        EXPECT_EQ(guion.mostrados()[0].texto,
                  QStringLiteral("Se ha producido un error al intentar crear el directorio:\n\n") +
                      ruta);
        EXPECT_EQ(guion.mostrados()[0].estilo, kAviso);
        EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Información"));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST_F(RutinasGen, FicheroEnUso) {
    EXPECT_EQ(FicheroEnUso(dir_.ruta(QStringLiteral("no-existe.mdb"))), 0);
    EXPECT_EQ(FicheroEnUso(dir_.ruta(QStringLiteral("no/existe.mdb"))), 0);
    const QString datos = crear(QStringLiteral("RUK16.MDB"));
    EXPECT_EQ(FicheroEnUso(datos), 0);
    EXPECT_TRUE(guion_.mostrados().isEmpty());

    // Held by another open: Retry tests again, Cancel gives up with 70.
    BloqueoFichero bloqueo;
    ASSERT_TRUE(bloqueo.tomar(datos, false));
    guion_.responder(Respuesta::Reintentar).responder(Respuesta::Cancelar);
    EXPECT_EQ(FicheroEnUso(datos), 70);
    EXPECT_TRUE(guion_.agotado());
    ASSERT_EQ(guion_.mostrados().size(), 2);
    EXPECT_EQ(guion_.mostrados()[0].texto,
              QStringLiteral("Fichero ") + datos +
                  QStringLiteral("\n\nEn estos momentos este fichero fichero está siendo \n"
                                 "utilizado por otro usuario."));
    EXPECT_EQ(guion_.mostrados()[0].estilo,
              Dialogos::Botones::ReintentarCancelar + Dialogos::Icono::Informacion);

    bloqueo.soltar();
    EXPECT_EQ(FicheroEnUso(datos), 0);
    EXPECT_TRUE(informador_.llamadas.isEmpty());
}

TEST_F(RutinasGen, DisquetePreparado) {
    // With or without the closing "/", the probe goes inside the directory and is gone after.
    const QString raiz = dir_.ruta(QStringLiteral("copia"));
    QDir().mkpath(raiz);
    EXPECT_TRUE(DisquetePreparado(raiz + u'/'));
    EXPECT_TRUE(DisquetePreparado(raiz));
    EXPECT_TRUE(QDir(raiz).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_FALSE(QFileInfo::exists(raiz + QStringLiteral("__Vub__.Vub")));
    EXPECT_TRUE(guion_.mostrados().isEmpty());

    EXPECT_FALSE(DisquetePreparado(dir_.ruta(QStringLiteral("no-montada/"))));
    EXPECT_EQ(guion_.textos(),
              QStringList{QStringLiteral("La unidad no está preparada. Falta el disquete o está "
                                         "defectuoso.")});

    // Any other fault goes to the error reporter, with no context.
    EXPECT_FALSE(DisquetePreparado(raiz + u'/' + QString(300, u'x') + u'/'));
    ASSERT_EQ(informador_.llamadas.size(), 1);
    EXPECT_EQ(informador_.llamadas[0].mid(0, 3),
              (QStringList{QStringLiteral("Rutinas Generales"),
                           QStringLiteral("DisquetePreparado%()"), QString()}));
}

// What stands under the probe's old name, a file or a link to one, is neither followed, emptied
// nor deleted: the probe makes and removes a file of its own.
TEST_F(RutinasGen, DisqueteRespetaLoQueHay) {
    struct Caso {
        const char* nombre;
        bool enlace;
    };
    const Caso casos[] = {{"enlace", true}, {"fichero", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString raiz = dir_.ruta(QString::fromLatin1(c.nombre));
        QDir().mkpath(raiz);
        const QString objetivo = raiz + QStringLiteral("/datos.mdb");
        const QString prueba = raiz + QStringLiteral("/__Vub__.Vub");
        const QByteArray contenido("los datos de otro");
        for (const QString& ruta : {objetivo, prueba}) {
            if (c.enlace && ruta == prueba) continue;
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(contenido), contenido.size());
        }
        if (c.enlace) {
            ASSERT_TRUE(QFile::link(objetivo, prueba));
        }
        EXPECT_TRUE(DisquetePreparado(raiz));
        EXPECT_EQ(QDir(raiz).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                       QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{QStringLiteral("__Vub__.Vub"), QStringLiteral("datos.mdb")}));
        EXPECT_EQ(QFileInfo(prueba).isSymLink(), c.enlace);
        for (const QString& ruta : {objetivo, prueba}) {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), contenido);
        }
    }
    EXPECT_TRUE(guion_.mostrados().isEmpty());
    EXPECT_TRUE(informador_.llamadas.isEmpty());
}

TEST_F(RutinasGen, DisqueteProtegido) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    const QString raiz = dir_.ruta(QStringLiteral("protegida/"));
    QDir().mkpath(raiz);
    QFile::setPermissions(raiz, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(DisquetePreparado(raiz));
    QFile::setPermissions(raiz, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(guion_.textos(),
              QStringList{QStringLiteral("El disquete está protegido contra escritura.")});
}

TEST_F(RutinasGen, LeerYGrabarFichero) {
    const QString ruta = dir_.ruta(QStringLiteral("texto.txt"));
    GrabarFichero(ruta, QStringLiteral("Año 2016\r\n12 €"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("A\xF1o 2016\r\n12 \x80\r\n"));
    EXPECT_EQ(LeerFichero(ruta), QStringLiteral("Año 2016\r\n12 €\r\n"));

    GrabarFichero(ruta, QString()); // replaced, not appended
    EXPECT_EQ(LeerFichero(ruta), QStringLiteral("\r\n"));

    struct Caso {
        QString ruta;
        long numero;
    };
    const Caso fallos[] = {
        {dir_.ruta(QStringLiteral("no-existe.txt")), 53},
        {dir_.ruta(QStringLiteral("no/existe.txt")), 76},
        {dir_.ruta(), 75},
    };
    for (const auto& c : fallos) {
        SCOPED_TRACE(c.ruta.toStdString());
        try {
            LeerFichero(c.ruta);
            ADD_FAILURE() << "read";
        } catch (const ErrorSistema& e) {
            EXPECT_EQ(e.numero(), c.numero);
        }
    }
    EXPECT_THROW(GrabarFichero(dir_.ruta(QStringLiteral("no/existe.txt")), QStringLiteral("x")),
                 ErrorSistema);
    try {
        GrabarFichero(dir_.ruta(QString(300, u'x')), QStringLiteral("x"));
        ADD_FAILURE() << "written";
    } catch (const ErrorSistema& e) {
        EXPECT_EQ(e.descripcion(), QStringLiteral("El nombre del fichero es demasiado largo"));
    }
}

// What the program writes is its owner's unless the caller says it is part of the installation;
// the umask of the moment decides nothing, and an older file takes the mode too.
TEST_F(RutinasGen, ModoDeLoQueSeGraba) {
    using P = QFile::Permissions;
    const auto Modo = [](const QString& ruta) {
        // Without the "user" flags, which repeat the owner's for the file's owner.
        return QFileInfo(ruta).permissions() &
               ~P(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    };
    const P k600 = QFile::ReadOwner | QFile::WriteOwner;
    const P k644 = k600 | QFile::ReadGroup | QFile::ReadOther;
    const P k700 = k600 | QFile::ExeOwner;
    const P k755 = k700 | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

    const mode_t anterior = ::umask(0);
    const QString datos = dir_.ruta(QStringLiteral("datos.txt"));
    const QString plantilla = dir_.ruta(QStringLiteral("plantilla.txt"));
    GrabarFichero(datos, QStringLiteral("x"));
    GrabarFichero(plantilla, QStringLiteral("x"), Permisos::Instalacion);
    EXPECT_TRUE(CrearDirectorio(dir_.ruta(QStringLiteral("datos/copias/"))));
    ::umask(077);
    EXPECT_TRUE(CrearDirectorio(dir_.ruta(QStringLiteral("programa/2016/")), Permisos::Instalacion));
    ::umask(anterior);
    EXPECT_EQ(Modo(datos), k600);
    EXPECT_EQ(Modo(plantilla), k644);
    EXPECT_EQ(Modo(dir_.ruta(QStringLiteral("datos"))), k700);
    EXPECT_EQ(Modo(dir_.ruta(QStringLiteral("datos/copias"))), k700);
    EXPECT_EQ(Modo(dir_.ruta(QStringLiteral("programa/2016"))), k755);

    // A file another program left readable by all is made private when written again.
    QFile::setPermissions(datos, k644);
    GrabarFichero(datos, QStringLiteral("y"));
    EXPECT_EQ(Modo(datos), k600);
}

// The cause of a failed file call keeps its own number: a full disk is no missing permission.
TEST_F(RutinasGen, ErrorDeSistemaSegunLaCausa) {
    struct Caso {
        int codigo;
        const char* ruta;
        long numero;
        const char* descripcion;
    };
    const Caso casos[] = {
        {ENOSPC, "datos.txt", 61, "Disco lleno"},
        {EDQUOT, "datos.txt", 61, "Disco lleno"},
        {EACCES, "datos.txt", 70, "Permiso denegado"},
        {EIO, "datos.txt", 57, "Error de E/S de dispositivo"},
        {ENOENT, "datos.txt", 53, "No se ha encontrado el archivo"},
        {ENOENT, "no/datos.txt", 76, "No se ha encontrado la ruta de acceso"},
        {ENAMETOOLONG, "datos.txt", 75, "El nombre del fichero es demasiado largo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const ErrorSistema e = ErrorDeSistema(c.codigo, dir_.ruta(QString::fromLatin1(c.ruta)));
        EXPECT_EQ(e.numero(), c.numero);
        EXPECT_EQ(e.descripcion(), QString::fromUtf8(c.descripcion));
    }
}

TEST_F(RutinasGen, EjecutarYEsperar) {
    EXPECT_TRUE(EjecutarYEsperar(QStringLiteral("/bin/true"), {}, 0, false, true));
    EXPECT_FALSE(EjecutarYEsperar(QStringLiteral("/no/existe/VubPdf"), {}, 0, false, true));
    EXPECT_FALSE(EjecutarYEsperar(QStringLiteral("sleep"), {QStringLiteral("2")}, 50, false, true));
    EXPECT_TRUE(guion_.mostrados().isEmpty());
}

// The help document is found whatever the case of its name on disk.
TEST_F(RutinasGen, MostrarAyuda) {
    const QString pathAnterior = PathAplicacion;
    const QString idAnterior = IdAplicacion;
    PathAplicacion = dir_.ruta();
    IdAplicacion = QStringLiteral("RUK16");
    Documentos::FijarProgramaApertura(QStringLiteral("/bin/true"));

    EXPECT_EQ(MostrarAyuda(), 0);
    EXPECT_EQ(guion_.textos(),
              QStringList{QStringLiteral("No se ha encontrado el fichero de ayudas:\n\n") +
                          dir_.ruta(QStringLiteral("2016/RUK16.htm"))});

    QDir().mkpath(dir_.ruta(QStringLiteral("2016")));
    crear(QStringLiteral("2016/RUK16.HTM"));
    EXPECT_GT(MostrarAyuda(), 32);
    EXPECT_EQ(guion_.mostrados().size(), 1);

    // (mended) Without a program to show it, the user is told where the manual is.
    Documentos::FijarProgramaApertura(QStringLiteral("/bin/false"));
    EXPECT_LE(MostrarAyuda(), 32);
    ASSERT_EQ(guion_.mostrados().size(), 2);
    EXPECT_EQ(guion_.mostrados().last().texto,
              QStringLiteral("No se ha podido abrir el manual de ayuda. Puede abrirlo con el "
                             "navegador desde:\n\n") +
                  dir_.ruta(QStringLiteral("2016/RUK16.HTM")));
    EXPECT_EQ(guion_.mostrados().last().titulo, QStringLiteral("Información"));

    Documentos::FijarProgramaApertura(QString());
    PathAplicacion = pathAnterior;
    IdAplicacion = idAnterior;
}

TEST_F(RutinasGen, IndiceImpresora) {
    guion_.ponerImpresoras({{QStringLiteral("Oficina"), QStringLiteral("HP LaserJet 4"), false},
                            {QStringLiteral("PDF"), QStringLiteral("Generic PDF"), true},
                            {QStringLiteral("Otra"), QStringLiteral("hp laserjet 4"), false}});
    EXPECT_EQ(IndiceImpresora(QStringLiteral("hp LASERJET 4")), 0);
    EXPECT_EQ(IndiceImpresora(QStringLiteral("Generic PDF")), 1);
    EXPECT_EQ(IndiceImpresora(QStringLiteral("Generic")), -1);
}
