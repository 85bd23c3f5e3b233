#include "apoyo/apoyo.h"
#include "apoyo/espera_quieta.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/dialogos_qt.h"
#include "platform/ui/teclas_adelantadas.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Dialogos;

// Named apart: the test files of this folder share one unit.
namespace teclas_qt {

// Keys typed on a window as the display delivers them: from the display, to the window, which
// hands them to its focus unless a modal window blocks it.
void Teclear(QWidget* ventana, int tecla, const QString& texto, Qt::KeyboardModifiers estado = {}) {
    for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
        auto* evento = new QKeyEvent(tipo, tecla, estado, texto);
        QSpontaneKeyEvent::setSpontaneous(evento);
        QCoreApplication::postEvent(ventana->windowHandle(), evento);
    }
}

void TeclearTexto(QWidget* ventana, const QString& texto) {
    for (const QChar c : texto)
        Teclear(ventana, c.toUpper().unicode(), QString(c));
}

// Calls alVer with every event its object gets, before the object.
class FiltroFuncion : public QObject {
public:
    FiltroFuncion(QObject* objeto, std::function<void(QEvent*)> alVer) : alVer_(std::move(alVer)) {
        objeto->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        alVer_(evento);
        return false;
    }

private:
    std::function<void(QEvent*)> alVer_;
};

// A window that takes a NIF and, at Enter, asks whether to add its client as the program does;
// "Sí" moves on to the client's name with a Tab of the program's own.
class VentanaNif : public QWidget {
public:
    VentanaNif() {
        auto* columna = new QVBoxLayout(this);
        columna->addWidget(nif);
        columna->addWidget(nombre);
        nif->installEventFilter(this);
        nif->setFocus();
    }

    QLineEdit* nif = new QLineEdit;
    QLineEdit* nombre = new QLineEdit;
    QList<Respuesta> respuestas;
    // Keys that reached the name while its window was not the active one (seen once the window
    // filters the application's events).
    int fueraDeLaActiva = 0;
    // Called as the question's box shows, before it is active.
    std::function<void(QWidget*)> alPreguntar;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == nif && evento->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Return) {
            const Respuesta r = dialogos_.mensaje(QStringLiteral("El NIF no está en el fichero. ¿Darlo de alta?"),
                                                  Botones::SiNo + Icono::Pregunta, QStringLiteral("Alta"));
            respuestas << r;
            if (r == Respuesta::Si)
                TeclasAdelantadas::EnviarPropia(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
            return true;
        }
        if (objeto == nombre && evento->type() == QEvent::KeyPress && !isActiveWindow())
            ++fueraDeLaActiva;
        if (evento->type() == QEvent::Show && alPreguntar)
            if (auto* caja = qobject_cast<QMessageBox*>(objeto))
                alPreguntar(caja);
        return QWidget::eventFilter(objeto, evento);
    }

private:
    DialogosQt dialogos_;
};

class TeclasAdelantadasQt : public ::testing::Test {
protected:
    TeclasAdelantadasQt() { TeclasAdelantadas::Instalar(); }
    ~TeclasAdelantadasQt() override {
        qApp->removeEventFilter(&ventana);
        TeclasAdelantadas::Quitar();
    }

    // The window up and active, as the user had it before typing.
    void Abrir() {
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }

    VentanaNif ventana;
};

// A question answered by its letter, by Alt and its letter, by Enter or by Space typed ahead, and
// the client's name typed right after it, all before the question's box is active: the answer
// takes exactly its key, and the name goes whole to the field the answer leads to, while its
// window is the active one (the program asks for the window back, it does not hand the keys on
// to an inactive one as when no window ever comes).
TEST_F(TeclasAdelantadasQt, LaRespuestaTomaSoloSuTecla) {
    struct Caso {
        const char* nombre;
        int tecla;
        const char* texto;
        Qt::KeyboardModifiers estado;
    };
    const Caso casos[] = {
        {"S", Qt::Key_S, "s", Qt::NoModifier},
        {"S mayúscula", Qt::Key_S, "S", Qt::ShiftModifier},
        {"Alt+S", Qt::Key_S, "s", Qt::AltModifier},
        {"Intro", Qt::Key_Return, "\r", Qt::NoModifier},
        {"Espacio", Qt::Key_Space, " ", Qt::NoModifier},
    };
    Abrir();
    if (HasFatalFailure()) return;
    qApp->installEventFilter(&ventana);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ventana.respuestas.clear();
        ventana.fueraDeLaActiva = 0;
        ventana.nombre->clear();
        ventana.nif->setText(QStringLiteral("00000000T"));
        ventana.nif->setFocus();
        ventana.alPreguntar = [&](QWidget* caja) {
            ventana.alPreguntar = nullptr;
            Teclear(caja, c.tecla, QString::fromUtf8(c.texto), c.estado);
            TeclearTexto(caja, QStringLiteral("NUEVO CLIENTE"));
        };
        const GuardaQuieta guarda;
        QTest::keyClick(ventana.nif, Qt::Key_Return);
        ASSERT_TRUE(EsperarQuieto([&] {
            return TeclasAdelantadas::Retenidas() == 0 && !QApplication::activeModalWidget() &&
                   ventana.nombre->text().size() >= 13;
        })) << "nombre: " << ventana.nombre->text().toStdString();
        EXPECT_EQ(ventana.respuestas, QList<Respuesta>{Respuesta::Si});
        EXPECT_EQ(ventana.nombre->text(), QStringLiteral("NUEVO CLIENTE"));
        EXPECT_EQ(ventana.nif->text(), QStringLiteral("00000000T"));
        EXPECT_EQ(ventana.fueraDeLaActiva, 0);
    }
}

// A shortcut typed ahead keeps its modifier: Alt+G held while the window comes up presses the
// button of that letter and types nothing.
TEST(TeclasAdelantadasAtajo, AltYLetraRetenidaEsUnAtajo) {
    TeclasAdelantadas::Instalar();
    QWidget ventana;
    auto* columna = new QVBoxLayout(&ventana);
    auto* campo = new QLineEdit;
    auto* grabar = new QPushButton(QStringLiteral("&Grabar"));
    columna->addWidget(campo);
    columna->addWidget(grabar);
    int pulsado = 0;
    QObject::connect(grabar, &QPushButton::clicked, [&] { ++pulsado; });
    campo->setFocus();
    ventana.show();
    // Typed before the window is active: held.
    Teclear(&ventana, Qt::Key_G, QStringLiteral("g"), Qt::AltModifier);
    TeclearTexto(&ventana, QStringLiteral("x"));
    // The button shows its press for a moment before it answers.
    EXPECT_TRUE(QTest::qWaitFor([&] { return campo->text() == QStringLiteral("x") && pulsado == 1; }))
        << "campo: " << campo->text().toStdString() << ", pulsado: " << pulsado;
    TeclasAdelantadas::Quitar();
}

// A key press held while the window comes up is delivered once the window settles, even before
// its release is typed.
TEST(TeclasAdelantadasAtajo, PulsacionRetenidaSinSuSuelta) {
    TeclasAdelantadas::Instalar();
    QWidget ventana;
    auto* columna = new QVBoxLayout(&ventana);
    auto* campo = new QLineEdit;
    columna->addWidget(campo);
    campo->setFocus();
    ventana.show();
    auto* pulsacion = new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QSpontaneKeyEvent::setSpontaneous(pulsacion);
    QCoreApplication::postEvent(ventana.windowHandle(), pulsacion);
    EXPECT_TRUE(QTest::qWaitFor([&] { return campo->text() == QStringLiteral("a"); }));
    EXPECT_EQ(TeclasAdelantadas::Retenidas(), 0);
    auto* suelta = new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QSpontaneKeyEvent::setSpontaneous(suelta);
    QCoreApplication::postEvent(ventana.windowHandle(), suelta);
    QCoreApplication::processEvents();
    EXPECT_EQ(campo->text(), QStringLiteral("a"));
    TeclasAdelantadas::Quitar();
}

// The handling installed for the test only.
class ConTeclasAdelantadas : public ::testing::Test {
protected:
    ConTeclasAdelantadas() { TeclasAdelantadas::Instalar(); }
    ~ConTeclasAdelantadas() override { TeclasAdelantadas::Quitar(); }
};

// A window with one field, up and active.
class VentanaCampo : public QWidget {
public:
    VentanaCampo() {
        auto* columna = new QVBoxLayout(this);
        columna->addWidget(campo);
        campo->setFocus();
    }
    void abrir() {
        show();
        activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
    }
    QLineEdit* campo = new QLineEdit;
};

// A box the program closes, and a key typed at that moment, that the display still aims at the
// box: the key waits for the window under it and goes to its field, not to the hidden box.
using TeclasAdelantadasCierre = ConTeclasAdelantadas;
TEST_F(TeclasAdelantadasCierre, TeclaAlCerrarseLaCajaVaAlCampoDeDebajo) {
    VentanaCampo ventana;
    ventana.abrir();
    if (HasFatalFailure()) return;
    QDialog caja(&ventana);
    auto* campoCaja = new QLineEdit(&caja);
    caja.setWindowModality(Qt::ApplicationModal);
    caja.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&caja));
    campoCaja->setFocus();
    caja.hide();
    Teclear(&caja, Qt::Key_X, QStringLiteral("x"));
    EXPECT_TRUE(EsperarQuieto([&] { return ventana.campo->text() == QStringLiteral("x"); }))
        << "campo: " << ventana.campo->text().toStdString()
        << ", caja: " << campoCaja->text().toStdString();
    EXPECT_TRUE(ventana.isActiveWindow());
}

// A modal box the program shows and hides again before it is ever active (a "working" box over a
// quick step) takes none of the keys typed meanwhile, those the display still aims at the window
// under it and those it aims at the hidden box: they go, in order, to the field under it.
TEST_F(TeclasAdelantadasCierre, CajaMostradaYOcultadaNoTomaLasTeclas) {
    VentanaCampo ventana;
    ventana.abrir();
    if (HasFatalFailure()) return;
    QDialog caja(&ventana);
    auto* campoCaja = new QLineEdit(&caja);
    caja.setWindowModality(Qt::ApplicationModal);
    campoCaja->setFocus();
    caja.show();
    TeclearTexto(&ventana, QStringLiteral("ab"));
    caja.hide();
    TeclearTexto(&caja, QStringLiteral("c"));
    EXPECT_TRUE(EsperarQuieto([&] { return ventana.campo->text() == QStringLiteral("abc"); }))
        << "campo: " << ventana.campo->text().toStdString()
        << ", caja: " << campoCaja->text().toStdString();
    EXPECT_EQ(campoCaja->text(), QString());
    EXPECT_TRUE(ventana.isActiveWindow());
}

// While the program holds keys, the display's next one does not go in: the gate answers closed
// even with a window settled. Two keys aimed at a window that is not the active one are held and
// handed, one by one, to the active one; as each press arrives, its release is still held.
using TeclasAdelantadasPuerta = ConTeclasAdelantadas;
TEST_F(TeclasAdelantadasPuerta, CerradaMientrasRetieneTeclas) {
    VentanaCampo otra;
    otra.abrir();
    if (HasFatalFailure()) return;
    VentanaCampo activa;
    activa.abrir();
    if (HasFatalFailure()) return;
    struct Vista {
        int retenidas;
        bool abierta;
    };
    QList<Vista> vistas;
    FiltroFuncion mirar(activa.campo, [&](QEvent* evento) {
        if (evento->type() == QEvent::KeyPress)
            vistas.append({TeclasAdelantadas::Retenidas(), TeclasAdelantadas::Abierta()});
    });
    TeclearTexto(&otra, QStringLiteral("ab"));
    EXPECT_TRUE(EsperarQuieto([&] {
        return activa.campo->text() == QStringLiteral("ab") && TeclasAdelantadas::Retenidas() == 0;
    }))
        << "campo: " << activa.campo->text().toStdString();
    ASSERT_EQ(vistas.size(), 2);
    for (const Vista& v : vistas) {
        EXPECT_GT(v.retenidas, 0);
        EXPECT_FALSE(v.abierta) << v.retenidas << " retenidas";
    }
    EXPECT_TRUE(TeclasAdelantadas::Abierta());
}

// (mended) The window that takes the keys once a question closes, which the display is given
// before the question goes: a card that asks before it is active leaves its question over the
// window it was opened from, which the card blocks; the keys are the card's. A question over the
// window that asked, or asked with no other modal window up, gives them to the window under it.
TEST(TeclasAdelantadasTrasCerrar, LaVentanaQuePreguntoTomaLasTeclas) {
    struct Caso {
        const char* nombre;
        bool fichaVisible; // the card that asked, modal, on the screen
        bool sobreLaFicha; // the question stands over the card, not over the window under it
        const char* esperada;
    };
    const Caso casos[] = {
        {"la ficha preguntó antes de ser la activa", true, false, "ficha"},
        {"la pregunta sobre la ficha", true, true, "ficha"},
        {"ninguna otra ventana modal", false, false, "contribuyente"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget contribuyente;
        contribuyente.setWindowTitle(QStringLiteral("contribuyente"));
        contribuyente.show();
        QWidget ficha(&contribuyente, Qt::Window);
        ficha.setWindowTitle(QStringLiteral("ficha"));
        ficha.setWindowModality(Qt::ApplicationModal);
        if (c.fichaVisible)
            ficha.show();
        QDialog pregunta(c.sobreLaFicha ? &ficha : &contribuyente);
        pregunta.setWindowModality(Qt::ApplicationModal);
        pregunta.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pregunta));
        if (c.fichaVisible) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&ficha));
        }
        QWindow* tras = TeclasAdelantadas::VentanaTrasCerrar(pregunta.windowHandle());
        ASSERT_NE(tras, nullptr);
        EXPECT_EQ(tras->title(), QString::fromLatin1(c.esperada));
    }
}

} // namespace teclas_qt
