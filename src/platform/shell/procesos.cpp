#include "platform/shell/procesos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// How long a program started without waiting for its end is given to get ready. Linux has no way
// to ask whether another program waits for input, so a short pause stands for that wait.
constexpr int kMomentoArranque = 500;

// How often a program waited for with the event loop running is asked whether it has ended.
constexpr int kSondeo = 10;

QString Ejecutable(const QString& programa) {
    if (programa.isEmpty()) return {};
    if (!programa.contains(u'/')) return QStandardPaths::findExecutable(programa);
    const QFileInfo info(programa);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

// Started as a child of ours, so that its end can be waited for without the event loop.
pid_t Lanzar(const QString& ruta, const QStringList& argumentos, bool oculto) {
    std::vector<QByteArray> textos;
    textos.push_back(QFile::encodeName(ruta));
    for (const QString& a : argumentos)
        textos.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    if (oculto) {
        posix_spawn_file_actions_addopen(&acciones, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&acciones, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // The child starts with no signal blocked and SIGPIPE back to its default, whatever ours are.
    posix_spawnattr_t atributos;
    posix_spawnattr_init(&atributos);
    sigset_t vacio;
    sigemptyset(&vacio);
    sigset_t porDefecto;
    sigemptyset(&porDefecto);
    sigaddset(&porDefecto, SIGPIPE);
    posix_spawnattr_setsigmask(&atributos, &vacio);
    posix_spawnattr_setsigdefault(&atributos, &porDefecto);
    posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int error =
        posix_spawn(&pid, textos.front().constData(), &acciones, &atributos, argv.data(), environ);
    posix_spawnattr_destroy(&atributos);
    posix_spawn_file_actions_destroy(&acciones);
    return error == 0 ? pid : -1;
}

// True when the child has ended (or is no longer ours to wait for); salida gets its exit status.
bool Terminado(pid_t pid, bool bloquear, int* salida = nullptr) {
    for (;;) {
        int estado = 0;
        const pid_t r = ::waitpid(pid, &estado, bloquear ? 0 : WNOHANG);
        if (r == pid) {
            if (salida) *salida = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
            return true;
        }
        if (r == 0) return false;
        if (errno != EINTR) return true;
    }
}

// A child left running is still ours to collect when it ends, or it would stay as a zombie.
void DejarEnMarcha(pid_t pid) {
    std::thread([pid] { Terminado(pid, true); }).detach();
}

} // namespace

namespace Procesos {

qint64 Iniciar(const QString& programa, const QStringList& argumentos, bool oculto) {
    const QString ruta = Ejecutable(programa);
    if (ruta.isEmpty()) return 0;
    QProcess proceso;
    proceso.setProgram(ruta);
    proceso.setArguments(argumentos);
    if (oculto) {
        proceso.setStandardInputFile(QProcess::nullDevice());
        proceso.setStandardOutputFile(QProcess::nullDevice());
        proceso.setStandardErrorFile(QProcess::nullDevice());
    }
    qint64 pid = 0;
    if (!proceso.startDetached(&pid)) return 0;
    return pid;
}

Espera IniciarYEsperar(const QString& programa, const QStringList& argumentos, int milisegundos,
                       bool soloArranque, bool oculto, int* salida) {
    if (soloArranque) {
        if (Iniciar(programa, argumentos, oculto) == 0) return Espera::NoIniciado;
        QThread::msleep(milisegundos > 0 ? std::min(milisegundos, kMomentoArranque)
                                         : kMomentoArranque);
        return Espera::Preparado;
    }

    const QString ruta = Ejecutable(programa);
    if (ruta.isEmpty()) return Espera::NoIniciado;
    const pid_t pid = Lanzar(ruta, argumentos, oculto);
    if (pid <= 0) return Espera::NoIniciado;
    if (milisegundos <= 0) {
        Terminado(pid, true, salida);
        return Espera::Terminado;
    }
    QElapsedTimer reloj;
    reloj.start();
    while (!Terminado(pid, false, salida)) {
        if (reloj.elapsed() >= milisegundos) {
            DejarEnMarcha(pid);
            return Espera::TiempoAgotado;
        }
        QThread::msleep(5);
    }
    return Espera::Terminado;
}

Espera IniciarYEsperarConEventos(const QString& programa, const QStringList& argumentos,
                                 int milisegundos, bool oculto, int* salida) {
    if (!QCoreApplication::instance())
        return IniciarYEsperar(programa, argumentos, milisegundos, false, oculto, salida);
    const QString ruta = Ejecutable(programa);
    if (ruta.isEmpty()) return Espera::NoIniciado;
    const pid_t pid = Lanzar(ruta, argumentos, oculto);
    if (pid <= 0) return Espera::NoIniciado;

    QEventLoop espera;
    bool terminado = false;
    QTimer sondeo;
    QObject::connect(&sondeo, &QTimer::timeout, &espera, [&] {
        if (Terminado(pid, false, salida)) {
            terminado = true;
            espera.quit();
        }
    });
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
    sondeo.start(kSondeo);
    if (milisegundos > 0) limite.start(milisegundos);
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    if (terminado || Terminado(pid, false, salida)) return Espera::Terminado;
    DejarEnMarcha(pid);
    return Espera::TiempoAgotado;
}

} // namespace Procesos
