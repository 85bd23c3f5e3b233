#pragma once

#include "apoyo/apoyo.h"
#include "core/instalacion_prueba.h"
#include "maintenance/tipo_muni.h"
#include "taxpayers/entrada_datos.h"

#include "core/propiedades_control.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

// The data of a new taxpayer typed into its window: the NIF 12345678 with its letter added by
// Enter, "Garcia", "Ana", the street "Mayor", the tax office 15001, and A Coruña chosen from the
// municipality list with Ctrl+L.
inline void TeclearDatosContribuyente(EntradaDatos& v) {
    Teclear(v.Cmp(19), QStringLiteral("12345678"));
    QTest::keyClick(v.Cmp(19), Qt::Key_Return);
    Teclear(v.Cmp(1), QStringLiteral("Garcia"));
    Teclear(v.Cmp(3), QStringLiteral("Ana"));
    Teclear(v.Cmp(7), QStringLiteral("Mayor"));
    Teclear(v.Cmp(16), QStringLiteral("15001"));
    v.Cmp(13)->setFocus();
    v.Cmp(13)->setText(QStringLiteral("coruña, a"));
    AlAbrirse<TipoMUNI> lista([](TipoMUNI& l) {
        QTest::keyClick(l.Cmp(), Qt::Key_Return);
        QTest::keyClick(l.List1(), Qt::Key_Return);
    });
    QTest::keyClick(v.Cmp(13), Qt::Key_L, Qt::ControlModifier);
}

// The index of the window's field Cmp(0) to Cmp(ultimo) that holds the focus; -1 for none.
template <class Ventana>
int CampoConFoco(const Ventana& v, int ultimo) {
    for (int i = 0; i <= ultimo; ++i)
        if (QApplication::focusWidget() && QApplication::focusWidget() == v.Cmp(i))
            return i;
    return -1;
}

// The key to the focused widget of the active window.
inline void TeclaEnFoco(int tecla, Qt::KeyboardModifiers estado = {}) {
    QWidget* foco = QApplication::focusWidget();
    ASSERT_TRUE(foco);
    QTest::keyClick(foco, Qt::Key(tecla), estado);
}

// Types into the focused field, replacing its text, and presses Enter.
inline void EscribirEnFoco(const QString& texto) {
    auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(campo);
    campo->selectAll();
    if (texto.isEmpty())
        campo->del();
    else
        QTest::keyClicks(campo, texto);
    TeclaEnFoco(Qt::Key_Return);
}

// Saves the taxpayer window's record with Ctrl+G from its surname field.
inline void GrabarContribuyente(EntradaDatos& v) {
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    v.Cmp(1)->setFocus();
    TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Tag(v.LbOp(1)), QString());
}

// A new taxpayer of that code typed into its window and saved; the question of the empty file
// must be answered beforehand.
inline void AltaDeContribuyente(EntradaDatos& v, const QString& codigo) {
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    ASSERT_TRUE(v.iniciar());
    QTest::keyClicks(v.Cmp(0), codigo);
    QTest::keyClick(v.Cmp(0), Qt::Key_Return);
    TeclearDatosContribuyente(v);
    GrabarContribuyente(v);
}

// Waits for the modal window of that class, makes it active (the offscreen platform activates a
// window only when asked) and hands it to accion, which must close it. Another window opening in
// its place is a failure and is closed, so the test goes on.
template <class Ventana> class AlMostrarse {
public:
    explicit AlMostrarse(std::function<void(Ventana&)> accion) {
        QPointer<QWidget> antes = QApplication::activeModalWidget();
        QObject::connect(&sondeo_, &QTimer::timeout, &sondeo_, [this, accion, antes] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == antes || !modal->isVisible()) return;
            auto* v = dynamic_cast<Ventana*>(modal);
            if (!v) {
                ADD_FAILURE() << "se abrió " << modal->objectName().toStdString();
                modal->close();
                return;
            }
            sondeo_.stop();
            v->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([v] { return v->isActiveWindow(); }));
            vista = true;
            QPointer<QWidget> abierta(v);
            accion(*v);
            // One left open (a failed assertion returned early) is closed, so the test goes on.
            if (abierta && abierta->isVisible()) abierta->close();
        });
        sondeo_.start(10);
    }
    AlMostrarse(const AlMostrarse&) = delete;
    AlMostrarse& operator=(const AlMostrarse&) = delete;
    bool vista = false;

private:
    QTimer sondeo_;
};

// A left click on the taxpayer window's folder tab; accion works the folder's window and closes
// it, and the taxpayer window is active again.
template <class Ventana>
void EnCarpeta(EntradaDatos& v, int carpeta, std::function<void(Ventana&)> accion) {
    AlMostrarse<Ventana> al(std::move(accion));
    QTest::mousePress(v.LbMnt(carpeta), Qt::LeftButton);
    EXPECT_TRUE(al.vista) << carpeta;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << carpeta;
    v.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
}
