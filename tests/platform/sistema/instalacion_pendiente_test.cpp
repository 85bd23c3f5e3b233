#include "platform/sistema/instalacion_pendiente.h"

#include "apoyo/apoyo.h"
#include "apoyo/disco_pequeno.h"
#include "apoyo/ficheros_prueba.h"
#include "apoyo/marcas_ajenas.h"
#include "platform/sistema/sin_enlaces.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Instalacion;

namespace {

// A program directory whose "Ruk2016" is to be replaced and "NUEVO.TAB" added, in the folder
// given or a private one.
struct Pendiente {
    explicit Pendiente(const QString& carpeta = {})
        : programa_((carpeta.isEmpty() ? dir.ruta() : carpeta) + QStringLiteral("prog/")) {
        QDir().mkpath(programa_);
        marca.version = QStringLiteral("1.05");
        marca.ficheros = {{QStringLiteral("Ruk2016"), true}, {QStringLiteral("NUEVO.TAB"), false}};
    }
    QString programa() const { return programa_; }
    QString ruta(const QString& nombre) const { return programa_ + nombre; }

    DirectorioPrueba dir;
    Marca marca;

private:
    QString programa_;
};

} // namespace

// A mark that cannot be read, or that names anything outside the program directory, changes
// nothing and is named; the user is sent to the kept version first, should the new program be in
// place already.
TEST(InstalacionPendiente, MarcaDanadaNoCambiaNada) {
    const char* const marcas[] = {
        "basura\n",
        "version 1.05\nestado colocando\nnuevo ../fuera\n",
        "version 1.05\nestado colocando\nnuevo /tmp/fuera\n",
        "version 1.05\nestado deshaciendo\nconservado anterior-1.04/../../fuera\n",
        "version 1.05\nnuevo NUEVO.TAB\n",
        "version 1.05\nestado terminando\nnuevo NUEVO.TAB\n",
        "version 1.05\nestado colocando\nnuevo NUEVO.TAB",
        "version 1.05\nestado colocando\nsuma "
        "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\nnuevo NUEVO.TAB\n",
        "version 1.05\nestado colocando\nnuevo NUEVO.TAB\nsuma 0123456789abcdef\n",
        "version 1.05\nestado colocando\nnuevo NUEVO.TAB\nigual\n",
    };
    for (const char* texto : marcas) {
        SCOPED_TRACE(texto);
        Pendiente p;
        EscribirFicheroDePrueba(p.ruta(QStringLiteral("NUEVO.TAB.actualizacion")), "nuevo", false);
        EscribirFicheroDePrueba(p.dir.ruta(QStringLiteral("fuera")), "ajeno", false);
        EscribirFicheroDePrueba(p.dir.ruta(QStringLiteral("fuera.actualizacion")), "ajeno", false);
        EscribirFicheroDePrueba(p.ruta(kMarca), texto, false);
        const auto antes = ContenidoCarpeta(p.dir.ruta());
        const Recuperacion r = Recuperar(p.programa());
        EXPECT_EQ(r.final.desenlace, Final::Desenlace::AMedias);
        EXPECT_EQ(r.aviso,
                  QStringLiteral("Una instalación del programa quedó a medias y no se puede "
                                 "terminar ni deshacer: el fichero instalacion-pendiente del "
                                 "directorio del programa está dañado.\r\n\r\nBórrelo y elija "
                                 "\"Actualizador de Versiones\" en el menú Utilidades: si ofrece "
                                 "volver a la versión anterior, hágalo antes de instalar de nuevo "
                                 "la misma actualización; si no, vuelva a instalarla."));
        EXPECT_EQ(ContenidoCarpeta(p.dir.ruta()), antes);
    }
}

namespace {

const char* const kHijoPrograma = "RUK_PRUEBA_MARCA_PROGRAMA";

} // namespace

// The child: a program starting over the program directory given, which says what it was told
// once it is done. Skipped unless run as the child.
TEST(MarcaQueNoEsUnFichero, Hijo) {
    const QByteArray programa = qgetenv(kHijoPrograma);
    if (programa.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    const Recuperacion r = Recuperar(QString::fromLocal8Bit(programa));
    std::printf("aviso %s\nterminado\n", r.aviso.toUtf8().toHex().constData());
    std::fflush(stdout);
}

// A mark that is no file of its own (a pipe, a folder, a link to a pipe, to a mark outside the
// program directory or to an endless device) or too large to be one is read no further than a
// damaged one: each start ends, tells what it is, and changes nothing, inside the program
// directory or outside it. Each start runs apart, so that one that waits for ever fails the test
// instead of stopping the run.
TEST(InstalacionPendiente, MarcaQueNoEsUnFicheroSeNombra) {
    const QByteArray valida = "version 1.05\nestado colocando\nnuevo NUEVO.TAB\n";
    struct Caso {
        const char* nombre;
        std::function<bool(const QString& marca)> poner;
        const char* porque;
    };
    QList<Caso> casos;
    for (const MarcaAjena& m : kMarcasAjenas)
        casos.append({m.nombre, m.poner, m.porque});
    casos.append({
        {"una carpeta",
         [&](const QString& marca) {
             EscribirFicheroDePrueba(marca + QStringLiteral("/dentro"), valida, false);
             return true;
         },
         ": no es un fichero"},
        {"un enlace a una marca de fuera",
         [&](const QString& marca) {
             const QString fuera = QFileInfo(QFileInfo(marca).path()).path() + u"/marca";
             EscribirFicheroDePrueba(fuera, valida, false);
             return PonerEnlace(marca, fuera);
         },
         ": es un enlace, no un fichero"},
        {"demasiado grande",
         [&](const QString& marca) {
             EscribirFicheroDePrueba(marca,
                                     "version 1." + QByteArray(kMaximoBytesFichero, '0') +
                                         valida.mid(valida.indexOf('\n')),
                                     false);
             return true;
         },
         ""},
    });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Pendiente p;
        EscribirFicheroDePrueba(p.ruta(QStringLiteral("NUEVO.TAB.actualizacion")), "nuevo", false);
        ASSERT_TRUE(c.poner(p.ruta(kMarca)));
        const auto antes = ContenidoCarpeta(p.dir.ruta());

        const QByteArray salida =
            CorrerHijoHasta(QStringLiteral("MarcaQueNoEsUnFichero.Hijo"),
                            {{QString::fromLatin1(kHijoPrograma), p.programa()}}, "terminado\n");
        ASSERT_TRUE(salida.contains("terminado\n")) << salida.toStdString();
        const qsizetype aviso = salida.indexOf("aviso ") + 6;
        EXPECT_EQ(QString::fromUtf8(QByteArray::fromHex(
                      salida.mid(aviso, salida.indexOf('\n', aviso) - aviso))),
                  AvisoMarcaDanada(c.porque));
        EXPECT_EQ(ContenidoCarpeta(p.dir.ruta()), antes);
    }
}

// Whichever way the work goes, the running program's own file replaced is named: it keeps
// running its old bytes, so it has to end and start again, and is told so.
TEST(InstalacionPendiente, ElProgramaEnUsoReemplazadoHaDeVolverAEmpezar) {
    struct Caso {
        const char* nombre;
        Marca::Estado estado;
        Final::Desenlace desenlace;
        const char* aviso;
    };
    const Caso casos[] = {
        {"adelante", Marca::Estado::Colocando, Final::Desenlace::Terminada,
         "La instalación de la versión 1.05 del programa quedó a medias y se ha terminado "
         "ahora."},
        {"atrás", Marca::Estado::Deshaciendo, Final::Desenlace::Deshecha,
         "La instalación de la versión 1.05 del programa quedó a medias y se ha deshecho: el "
         "programa está como antes de instalarla."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Beside this program, on its disk, so that the program directory can hold it.
        QTemporaryDir cerca(QCoreApplication::applicationDirPath() + QStringLiteral("/en-uso-XXXXXX"));
        Pendiente p(cerca.path() + u'/');
        const QString programa = p.ruta(QStringLiteral("Ruk2016"));
        // This very program as the file in use: the old one going forward, the new one back.
        if (::linkat(AT_FDCWD, "/proc/self/exe", AT_FDCWD, QFile::encodeName(programa).constData(),
                     AT_SYMLINK_FOLLOW) != 0)
            GTEST_SKIP() << "el programa de pruebas está en otro disco";
        if (c.estado == Marca::Estado::Colocando) {
            EscribirFicheroDePrueba(programa + kSufijoPreparado, "nuevo", false);
            ASSERT_EQ(::link(QFile::encodeName(programa).constData(),
                             QFile::encodeName(programa + kSufijoRespaldo).constData()),
                      0);
        } else {
            EscribirFicheroDePrueba(programa + kSufijoRespaldo, "viejo", false);
        }
        p.marca.estado = c.estado;
        p.marca.ficheros.removeLast();
        ASSERT_TRUE(GrabarMarca(p.programa(), p.marca).grabado());

        const Recuperacion r = Recuperar(p.programa());
        EXPECT_EQ(r.final.desenlace, c.desenlace);
        EXPECT_EQ(r.final.enUso, programa);
        EXPECT_FALSE(r.seguir());
        EXPECT_EQ(r.avisoAlArrancar(),
                  QString::fromUtf8(c.aviso) +
                      QStringLiteral("\r\n\r\nEl programa se cerrará: vuelva a iniciarlo."));
        EXPECT_EQ(ContenidoCarpeta(p.programa()).keys(), QStringList{QStringLiteral("Ruk2016")});
        EXPECT_EQ(LeerBytes(programa), c.estado == Marca::Estado::Colocando ? "nuevo" : "viejo");
    }
}

// A program directory nobody may write to is left as it is, mark included, and the user is told
// what to do.
TEST(InstalacionPendiente, SinPermisoQuedaAMedias) {
    DiscoPequeno disco(2048);
    const bool montado = disco.montado();
    if (!montado && ::geteuid() == 0) GTEST_SKIP() << disco.fallo().toStdString();
    Pendiente p(montado ? disco.ruta() : QString());
    const QString programa = p.ruta(QStringLiteral("Ruk2016"));
    EscribirFicheroDePrueba(programa, "viejo", false);
    EscribirFicheroDePrueba(programa + kSufijoPreparado, "nuevo", false);
    ASSERT_EQ(::link(QFile::encodeName(programa).constData(),
                     QFile::encodeName(programa + kSufijoRespaldo).constData()),
              0);
    EscribirFicheroDePrueba(p.ruta(QStringLiteral("NUEVO.TAB")) + kSufijoPreparado, "nuevo", false);
    p.marca.estado = Marca::Estado::Colocando;
    ASSERT_TRUE(GrabarMarca(p.programa(), p.marca).grabado());
    const auto antes = ContenidoCarpeta(p.programa());
    // The mode bits stop no administrator: then the disk itself is made read-only.
    if (montado)
        disco.protegerContraEscritura();
    else
        ASSERT_TRUE(QFile::setPermissions(p.programa(), QFile::ReadOwner | QFile::ExeOwner));

    const Recuperacion r = Recuperar(p.programa());
    if (!montado)
        QFile::setPermissions(p.programa(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(r.final.desenlace, Final::Desenlace::AMedias);
    EXPECT_EQ(r.aviso,
              QStringLiteral("La instalación de la versión 1.05 del programa quedó a medias y no "
                             "se ha podido terminar ni deshacer: el fichero Ruk2016 no se ha "
                             "podido cambiar. %1\r\n\r\nVuelva a instalar la misma actualización "
                             "con el \"Actualizador de Versiones\"; si no tiene permiso para "
                             "escribir en el directorio del programa, debe hacerlo el "
                             "administrador del equipo.")
                  .arg(montado ? QStringLiteral("El disco está protegido contra escritura.")
                               : QStringLiteral("No tiene permiso para escribir en la carpeta de "
                                                "destino.")));
    EXPECT_TRUE(r.seguir());
    EXPECT_EQ(ContenidoCarpeta(p.programa()), antes);
}
