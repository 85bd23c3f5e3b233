#include "platform/sistema/fichero_entero.h"

#include "apoyo/apoyo.h"
#include "apoyo/disco_pequeno.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A disk that refuses to sync while set: this program's fsync answers EIO instead of the system's.
std::atomic<bool> gSyncFalla{false};

} // namespace

extern "C" int fsync(int fd) {
    if (gSyncFalla) {
        errno = EIO;
        return -1;
    }
    using Funcion = int (*)(int);
    static const auto sistema = reinterpret_cast<Funcion>(::dlsym(RTLD_NEXT, "fsync"));
    return sistema(fd);
}

namespace {

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se lee>");
}

void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

int Modo(const QString& ruta) {
    struct stat datos {};
    return ::lstat(QFile::encodeName(ruta).constData(), &datos) == 0 ? int(datos.st_mode & 07777) : -1;
}

// The three ways a writer fills the file: bytes, a device, a path it writes itself. The first two
// pay no heed to their writes' results, as a PDF writer does not: the file sees the failures.
// A writer by path answers whether it wrote; when it did not, the file is not finished.
struct Escritor {
    const char* nombre;
    std::function<bool(FicheroEntero&, const QByteArray&)> escribir;
};

const Escritor kEscritores[] = {
    {"bytes",
     [](FicheroEntero& f, const QByteArray& b) {
         f.escribir(b);
         return true;
     }},
    {"dispositivo",
     [](FicheroEntero& f, const QByteArray& b) {
         // In pieces, and closed by the writer.
         for (qsizetype i = 0; i < b.size(); i += 1000) f.dispositivo().write(b.mid(i, 1000));
         f.dispositivo().close();
         return true;
     }},
    {"ruta",
     [](FicheroEntero& f, const QByteArray& b) {
         // A new file renamed over the temporary, as the database copy does.
         const QString otro = f.rutaTemporal() + QStringLiteral(".otro");
         QFile nuevo(otro);
         if (!nuevo.open(QIODevice::WriteOnly)) return false;
         const bool entero = nuevo.write(b) == b.size() && nuevo.flush();
         nuevo.close();
         if (entero)
             return std::rename(QFile::encodeName(otro).constData(),
                                QFile::encodeName(f.rutaTemporal()).constData()) == 0;
         QFile::remove(otro);
         return false;
     }},
};

QByteArray Contenido(qsizetype tamano) {
    QByteArray b;
    b.reserve(tamano);
    for (qsizetype i = 0; i < tamano; ++i) b.append(char('a' + i % 26));
    return b;
}

} // namespace

// Whatever the writer and the umask, the new file takes the old one's place whole, with the mode
// asked for (owner-only unless said), and no temporary stays beside it.
TEST(FicheroEntero, ReemplazaEnteroConSuModo) {
    DirectorioPrueba dir;
    const mode_t anterior = ::umask(0);
    for (const Escritor& e : kEscritores) {
        for (int modo : {0600, 0644}) {
            SCOPED_TRACE(std::string(e.nombre) + " " + std::to_string(modo));
            const QString destino = dir.ruta(QStringLiteral("fichero.pdf"));
            Escribir(destino, "viejo");
            QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::ReadOther | QFile::WriteOther);
            const QByteArray nuevo = Contenido(200 * 1024);
            FicheroEntero f(destino, modo);
            ASSERT_TRUE(f.abierto());
            ASSERT_TRUE(e.escribir(f, nuevo));
            const ResultadoFichero r = f.terminar();
            EXPECT_TRUE(r.grabado()) << r.motivo.toStdString();
            EXPECT_TRUE(Leer(destino) == nuevo);
            EXPECT_EQ(Modo(destino), modo);
            EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral("fichero.pdf")});
        }
    }
    ::umask(anterior);
}

// A link planted at the destination is replaced by the file; what it pointed to is not touched.
TEST(FicheroEntero, EnlaceEnElDestinoSeReemplaza) {
    DirectorioPrueba dir;
    const QString victima = dir.ruta(QStringLiteral("otro/victima"));
    QDir().mkpath(dir.ruta(QStringLiteral("otro")));
    Escribir(victima, "no tocar");
    const QString destino = dir.ruta(QStringLiteral("A1.303"));
    ASSERT_TRUE(QFile::link(victima, destino));
    EXPECT_TRUE(GrabarFicheroEntero(destino, "nuevo").grabado());
    EXPECT_FALSE(QFileInfo(destino).isSymLink());
    EXPECT_EQ(Leer(destino), "nuevo");
    EXPECT_EQ(Modo(destino), 0600);
    EXPECT_EQ(Leer(victima), "no tocar");
}

// On a full disk every writer fails with the reason, the old file stays byte for byte and no
// temporary is left; nothing written after the failure changes that.
TEST(FicheroEntero, DiscoLlenoConservaElAnterior) {
    DiscoPequeno disco;
    SALTAR_SIN_DISCO_PEQUENO(disco);
    const QString destino = disco.ruta(QStringLiteral("00012.303"));
    const QByteArray viejo = Contenido(5000);
    Escribir(destino, viejo);
    disco.llenar();
    for (const Escritor& e : kEscritores) {
        SCOPED_TRACE(e.nombre);
        {
            FicheroEntero f(destino);
            ASSERT_TRUE(f.abierto()); // a new name costs no space
            if (e.escribir(f, Contenido(100 * 1024))) {
                const ResultadoFichero r = f.terminar();
                EXPECT_FALSE(r.grabado());
                EXPECT_EQ(r.codigo, ENOSPC);
                EXPECT_EQ(r.motivo, QStringLiteral("No hay espacio suficiente en el disco."));
            } else {
                EXPECT_STREQ(e.nombre, "ruta");
            }
        }
        EXPECT_TRUE(Leer(destino) == viejo);
        EXPECT_EQ(QDir(disco.ruta()).entryList(QDir::Files),
                  QStringList{QStringLiteral("00012.303")});
    }
    // Once there is room again the same file is written.
    disco.vaciar();
    EXPECT_TRUE(GrabarFicheroEntero(destino, "nuevo").grabado());
    EXPECT_EQ(Leer(destino), "nuevo");
}

// A disk that cannot sync the new file: the rename never happens, the old file stays whole, the
// failure is reported and no temporary is left.
TEST(FicheroEntero, SincronizacionFallidaConservaElAnterior) {
    DirectorioPrueba dir;
    const QString destino = dir.ruta(QStringLiteral("00012.303"));
    const QByteArray viejo = Contenido(5000);
    Escribir(destino, viejo);
    for (const Escritor& e : kEscritores) {
        SCOPED_TRACE(e.nombre);
        {
            FicheroEntero f(destino);
            ASSERT_TRUE(f.abierto());
            ASSERT_TRUE(e.escribir(f, Contenido(100 * 1024)));
            gSyncFalla = true;
            const ResultadoFichero r = f.terminar();
            gSyncFalla = false;
            EXPECT_EQ(r.codigo, EIO);
            EXPECT_EQ(r.motivo, QStringLiteral("Error de lectura o escritura en el disco."));
        }
        EXPECT_TRUE(Leer(destino) == viejo);
        EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("00012.303")});
    }
}

// Destinations that cannot take the file say why in the user's words and leave nothing behind.
TEST(FicheroEntero, DestinosImposiblesDicenPorQue) {
    DirectorioPrueba dir;
    Escribir(dir.ruta(QStringLiteral("fichero")), "x");
    QDir().mkpath(dir.ruta(QStringLiteral("carpeta")));
    struct Caso {
        QString destino;
        int codigo;
        const char* motivo;
    };
    const Caso casos[] = {
        {dir.ruta(QString(300, u'n')), ENAMETOOLONG, "El nombre del fichero es demasiado largo."},
        {dir.ruta(QStringLiteral("no/existe.pdf")), ENOENT, "No existe la carpeta de destino."},
        {dir.ruta(QStringLiteral("fichero/a.pdf")), ENOTDIR, "Una parte de la ruta no es una carpeta."},
        {dir.ruta(QStringLiteral("carpeta")), EISDIR, "Ya existe una carpeta con ese nombre."},
        {dir.ruta(QStringLiteral("carpeta/")), EISDIR, "Ya existe una carpeta con ese nombre."},
        {QString(), ENOENT, "No existe la carpeta de destino."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.destino.toStdString());
        const ResultadoFichero r = GrabarFicheroEntero(c.destino, "datos");
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_EQ(r.motivo, QString::fromUtf8(c.motivo));
    }
    EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("fichero")});
    EXPECT_EQ(MotivoFalloFichero(EDQUOT), QStringLiteral("No hay espacio suficiente en el disco."));
    // A name the disk cannot take is known before anything is written.
    EXPECT_FALSE(FicheroEntero(dir.ruta(QString(300, u'n'))).abierto());

    // The longest name the disk takes is written: the temporary's name is cut to fit.
    const QString largo = dir.ruta(QString(255, u'l'));
    EXPECT_TRUE(GrabarFicheroEntero(largo, "datos").grabado());
    EXPECT_EQ(Leer(largo), "datos");
}

// A file left unfinished (the writer failed) is never put in place.
TEST(FicheroEntero, SinTerminarNoQuedaNada) {
    DirectorioPrueba dir;
    const QString destino = dir.ruta(QStringLiteral("informe.pdf"));
    Escribir(destino, "viejo");
    {
        FicheroEntero f(destino);
        f.escribir("a medias");
        f.dispositivo().write("y algo más");
    }
    EXPECT_EQ(Leer(destino), "viejo");
    EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("informe.pdf")});
}

// Without replacing: a file already there is kept (someone else made it), a missing one is placed.
TEST(FicheroEntero, SinReemplazarRespetaElExistente) {
    DirectorioPrueba dir;
    const QString existente = dir.ruta(QStringLiteral("GEN16.MDB"));
    Escribir(existente, "del otro");
    for (const QString& destino : {existente, dir.ruta(QStringLiteral("RUK16.MDB"))}) {
        SCOPED_TRACE(destino.toStdString());
        FicheroEntero f(destino);
        f.escribir("semilla");
        EXPECT_TRUE(f.terminarSinReemplazar().grabado());
    }
    EXPECT_EQ(Leer(existente), "del otro");
    EXPECT_EQ(Leer(dir.ruta(QStringLiteral("RUK16.MDB"))), "semilla");
    EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("GEN16.MDB"), QStringLiteral("RUK16.MDB")}));
}

// A file is copied and hashed a block at a time: around the block's size (1 MiB) and from where an
// open file stands, every byte is copied once and the sum is that of the bytes written.
TEST(FicheroEntero, CopiaYSumaPorTrozos) {
    DirectorioPrueba dir;
    const QString origen = dir.ruta(QStringLiteral("origen"));
    const QString destino = dir.ruta(QStringLiteral("destino"));
    struct Caso {
        qsizetype tamano;
        qint64 desde; // where the descriptor stands when handed over
    };
    const Caso casos[] = {{0, 0}, {1 << 20, 0}, {(1 << 20) + 1, 0}, {(5 << 20) / 2, 1000}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tamano);
        // A pattern of prime length: each block begins at a different place in it.
        const QByteArray bytes = Contenido(251).repeated(c.tamano / 251 + 1).left(c.tamano);
        Escribir(origen, bytes);
        const QByteArray resto = bytes.mid(c.desde);
        const QByteArray suma = QCryptographicHash::hash(resto, QCryptographicHash::Sha256);
        const int fd = ::open(QFile::encodeName(origen).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::lseek(fd, c.desde, SEEK_SET), c.desde);
        FicheroEntero copia(destino);
        QCryptographicHash calculada(QCryptographicHash::Sha256);
        EXPECT_TRUE(copia.copiarDe(fd, &calculada));
        EXPECT_EQ(::lseek(fd, 0, SEEK_SET), 0);
        EXPECT_EQ(SumaSha256(fd), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        ::close(fd);
        EXPECT_TRUE(copia.terminar().grabado());
        EXPECT_EQ(calculada.result(), suma);
        EXPECT_EQ(Leer(destino), resto);
        EXPECT_EQ(SumaSha256(destino), suma);
    }
    // What cannot be read whole has no sum.
    EXPECT_EQ(SumaSha256(dir.ruta(QStringLiteral("no existe"))), QByteArray());
    EXPECT_EQ(SumaSha256(dir.ruta()), QByteArray());
}

// The child: a pipe and a folder read by their path. Skipped unless run apart.
TEST(FicheroEnteroAparte, TuberiaNoSeEspera) {
    if (!qEnvironmentVariableIsSet(kPruebaAparte)) GTEST_SKIP() << "solo como proceso hijo";
    DirectorioPrueba dir;
    const QString tuberia = dir.ruta(QStringLiteral("tuberia"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tuberia).constData(), 0644), 0);
    struct Caso {
        QString ruta;
        int codigo;
    };
    for (const Caso& c : {Caso{tuberia, EINVAL}, Caso{dir.ruta(), EISDIR}}) {
        SCOPED_TRACE(c.ruta.toStdString());
        EXPECT_EQ(AbrirFicheroParaLeer(c.ruta), -1);
        EXPECT_EQ(errno, c.codigo);
        EXPECT_EQ(SumaSha256(c.ruta), QByteArray());
        EXPECT_EQ(SumaSha256(c.ruta, false), QByteArray());
        FicheroEntero copia(dir.ruta(QStringLiteral("copia")));
        EXPECT_FALSE(copia.copiarDe(c.ruta));
        EXPECT_FALSE(copia.terminar().grabado());
        EXPECT_FALSE(QFileInfo::exists(dir.ruta(QStringLiteral("copia"))));
    }
}

// A pipe, or a folder, in the name of a file read by its path is no file: it has no sum and is
// not copied, and nothing waits on the pipe for a writer. Run apart, so that a reading that waits
// for ever fails the test instead of stopping the run.
TEST(FicheroEntero, TuberiaNoSeEspera) {
    EXPECT_TRUE(PasaAparte(QStringLiteral("FicheroEnteroAparte.TuberiaNoSeEspera")));
}

// What a writer killed before it could put its file in place leaves (its destination's name, cut
// to fit, a dot and six letters or digits) is removed; nothing else is.
TEST(FicheroEntero, BorraLosTemporalesDeUnDestino) {
    DirectorioPrueba dir;
    const QString largo(255, u'L');
    struct Caso {
        const char* destino;
        QString nombre;
        bool temporal;
    };
    const Caso casos[] = {
        {"informe.pdf", QStringLiteral("informe.pdf.a1B2c3"), true},
        {"informe.pdf", QStringLiteral("informe.pdf"), false},
        {"informe.pdf", QStringLiteral("informe.pdf.a1B2c"), false},
        {"informe.pdf", QStringLiteral("informe.pdf.a1B2c3d"), false},
        {"informe.pdf", QStringLiteral("informe.pdf.a1-2c3"), false},
        {"informe.pdf", QStringLiteral("informe.pdfxa1B2c3"), false},
        {"informe.pdf", QStringLiteral("otro.pdf.a1B2c3"), false},
        {nullptr, largo.left(248) + QStringLiteral(".q1W2e3"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre.toStdString());
        const QString destino = dir.ruta(c.destino ? QString::fromLatin1(c.destino) : largo);
        Escribir(dir.ruta(c.nombre), "resto");
        BorrarTemporalesDe(destino);
        EXPECT_EQ(QFileInfo::exists(dir.ruta(c.nombre)), !c.temporal);
        QFile::remove(dir.ruta(c.nombre));
    }
}
