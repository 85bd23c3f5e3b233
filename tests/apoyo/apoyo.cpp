/*
 * Test support. DirectorioPrueba points VUB_WINDIR and HOME at folders inside a temporary
 * directory for its lifetime. The helpers type text into widgets either at once or as queued key
 * events, and GuardaVentanas closes modal windows still open after a deadline and fails the test.
 * CorrerHijoHasta reruns one test of this same program as a child process and reads its output
 * until a marker appears. PasaAparte builds on it, and PasoQuePara makes a step callback that
 * holds the child at a chosen step.
 */
#include "apoyo/apoyo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <QDir>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>

// Both the old value and whether it was set at all are kept, because an unset variable and an
// empty one are restored differently.
DirectorioPrueba::DirectorioPrueba()
    : anteriorWindir_(qgetenv("VUB_WINDIR")), habiaWindir_(qEnvironmentVariableIsSet("VUB_WINDIR")),
      anteriorHome_(qgetenv("HOME")), habiaHome_(qEnvironmentVariableIsSet("HOME")) {
    QDir(dir_.path()).mkpath(QStringLiteral("windows"));
    QDir(dir_.path()).mkpath(QStringLiteral("home"));
    qputenv("VUB_WINDIR", windows().toLocal8Bit());
    // HOME is encoded with the file system's encoding, since it is a path.
    qputenv("HOME", QFile::encodeName(home()));
}

DirectorioPrueba::~DirectorioPrueba() {
    if (habiaWindir_)
        qputenv("VUB_WINDIR", anteriorWindir_);
    else
        qunsetenv("VUB_WINDIR");
    if (habiaHome_)
        qputenv("HOME", anteriorHome_);
    else
        qunsetenv("HOME");
}

QString DirectorioPrueba::ruta() const {
    return dir_.path() + u'/';
}

QString DirectorioPrueba::ruta(const QString& nombre) const {
    return ruta() + nombre;
}

QString DirectorioPrueba::windows() const {
    return ruta() + QStringLiteral("windows/");
}

QString DirectorioPrueba::home() const {
    return ruta() + QStringLiteral("home/");
}

QString Fixture(const QString& nombre) {
    return QStringLiteral(RUK_FIXTURES "/") + nombre;
}

// The file is polled every 10 ms until kEsperaOtroPrograma runs out. The final check lets a file
// that arrived at the last moment still count.
bool EsperarFichero(const QString& ruta) {
    QElapsedTimer desde;
    desde.start();
    while (!QFile::exists(ruta) && desde.elapsed() < kEsperaOtroPrograma)
        QThread::msleep(10);
    return QFile::exists(ruta);
}

void Teclear(QLineEdit* campo, const QString& texto) {
    campo->setFocus();
    // Selecting all first makes the typed text replace the field's content instead of adding to
    // it.
    campo->selectAll();
    QTest::keyClicks(campo, texto);
}

// Posted events wait for an event loop, so keys can be queued before a call that opens a modal
// window and blocks in it.
void EncolarTecla(QObject* destino, int tecla, const QString& texto, Qt::KeyboardModifiers estado) {
    QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyPress, tecla, estado, texto));
    QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyRelease, tecla, estado, texto));
}

void EncolarTexto(QObject* destino, const QString& texto) {
    for (const QChar c : texto) {
        // '7' gives Key_7, '-' gives Key_Minus and 'a' gives Key_A, because Qt's letter keys equal
        // the upper-case code points. The event's text keeps the original character.
        const int tecla = c.isDigit() ? int(Qt::Key_0) + c.digitValue()
                          : c == u'-' ? int(Qt::Key_Minus)
                                      : int(c.toUpper().unicode());
        EncolarTecla(destino, tecla, QString(c));
    }
}

struct GuardaVentanas::Temporizador {
    QTimer reloj;
    QElapsedTimer desde;
};

// Every 200 ms the timer checks the deadline and does nothing before plazoMs. After it, each
// active modal window is recorded in cerradas_, reported as a failure, rejected if it is a dialog
// and hidden. Hiding drops it from the modal stack, so the loop reaches any window beneath it.
GuardaVentanas::GuardaVentanas(int plazoMs) : temporizador_(std::make_unique<Temporizador>()) {
    temporizador_->desde.start();
    temporizador_->reloj.setInterval(200);
    QObject::connect(&temporizador_->reloj, &QTimer::timeout, [this, plazoMs] {
        if (temporizador_->desde.elapsed() < plazoMs)
            return;
        while (QWidget* modal = QApplication::activeModalWidget()) {
            const QString titulo = modal->windowTitle();
            cerradas_ << titulo;
            ADD_FAILURE() << "quedó abierta la ventana «" << titulo.toStdString()
                          << "», esperando teclas que no llegaron";
            if (auto* dialogo = qobject_cast<QDialog*>(modal))
                dialogo->reject();
            modal->hide();
        }
    });
    temporizador_->reloj.start();
}

GuardaVentanas::~GuardaVentanas() = default;

::testing::AssertionResult PasaAparte(const QString& prueba) {
    // The child passes only if its output has this line for exactly one test. With matar false,
    // the child is killed only when that line never appears.
    const QByteArray pasada = "[  PASSED  ] 1 test";
    const QByteArray salida = CorrerHijoHasta(
        prueba, {{QString::fromLatin1(kPruebaAparte), QStringLiteral("1")}}, pasada, false);
    if (salida.contains(pasada)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << salida.toStdString();
}

std::function<void(const QString&)> PasoQuePara(int parada, int& pasos, const QString& seguir) {
    return [parada, &pasos, seguir](const QString& paso) {
        // Only the parada-th call stops. It prints "parado N step" for the parent to see, then
        // waits for the seguir file, or forever when seguir is empty.
        if (++pasos != parada) return;
        std::printf("parado %d %s\n", pasos, qPrintable(paso));
        std::fflush(stdout);
        while (seguir.isEmpty() || !QFile::exists(seguir))
            QThread::msleep(seguir.isEmpty() ? 1000 : 10);
    };
}

QProcessEnvironment EntornoDeHijo() {
    // The directory is static, so every child shares one temporary directory that lasts until this
    // program ends.
    static QTemporaryDir temporalHijos;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // offscreen keeps the children from showing windows.
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("TMPDIR"), temporalHijos.path());
    return entorno;
}

QByteArray CorrerHijoHasta(const QString& prueba, const QList<QPair<QString, QString>>& variables,
                           const QByteArray& espera, bool matar,
                           const std::function<void()>& entretanto) {
    QProcess hijo;
    QProcessEnvironment entorno = EntornoDeHijo();
    for (const auto& [nombre, valor] : variables)
        entorno.insert(nombre, valor);
    hijo.setProcessEnvironment(entorno);
    // In the program's own folder: the working folder a test left may be gone, and a test program
    // does not start in a folder that is not there.
    hijo.setWorkingDirectory(QCoreApplication::applicationDirPath());
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + prueba});
    if (!hijo.waitForStarted()) return {};
    QByteArray salida;
    // A child that never gets there, stuck, is killed in the end: the test fails instead of
    // hanging the run.
    QElapsedTimer desde;
    desde.start();
    // The loop stops when the marker arrives, when the child ends or when kEsperaOtroPrograma runs
    // out.
    while (!salida.contains(espera) && hijo.state() == QProcess::Running &&
           desde.elapsed() < kEsperaOtroPrograma) {
        hijo.waitForReadyRead(1000);
        salida += hijo.readAllStandardOutput();
    }
    salida += hijo.readAllStandardOutput();
    // entretanto runs only after the marker is seen, while a child held at a PasoQuePara step is
    // still waiting.
    if (entretanto && salida.contains(espera)) entretanto();
    // A child that has ended has no id left: kill(0) would be the whole process group.
    const qint64 pid = hijo.processId();
    if ((matar || !salida.contains(espera)) && pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
    hijo.waitForFinished();
    // What the child wrote up to its end, after the last read above.
    salida += hijo.readAllStandardOutput();
    return salida;
}
