#include "core/cambiar_dir.h"

#include "core/capa_campo.h"
#include "core/aplicacion_guardada.h"
#include "core/directorio_datos.h"
#include "core/globales.h"
#include "core/rutinas_gen.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

CambiarDir::CambiarDir(QWidget* parent)
    : DialogoDirectorios({{QStringLiteral("ImCambiar0"), QStringLiteral("ImCambiar1")},
                          {QStringLiteral("ImVer0"), QStringLiteral("ImVer1")}},
                         parent) {
    for (int i = 0; i < 2; ++i)
        InstalarCapaCampo(Cmp(i));
    for (int i = 0; i < 2; ++i)
        ConectarGuardado(ImCambiar(i), &QToolButton::clicked, this, [this, i] {
            // Where this program runs is where the programs are most likely installed.
            elegir(i, QCoreApplication::applicationDirPath() + u'/');
            ValorBrw.clear();
        });
}

void CambiarDir::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_) return;
    activada_ = true;
    CentrarFormulario(this);
    ValorBrw.clear();
    Cmp(1)->setText(PathAplicacion);
    Cmp(0)->setText(PathDatos);
}

bool CambiarDir::eventFilter(QObject* objeto, QEvent* evento) {
    if (qobject_cast<QLineEdit*>(objeto) && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(evento)->modifiers() == Qt::NoModifier) {
        MostrarAyuda();
        return true;
    }
    return DialogoDirectorios::eventFilter(objeto, evento);
}

void CambiarDir::aceptar() {
    DirectoriosElegidos directorios{Cmp(1)->text(), Cmp(0)->text()};
    const CampoDirectorio fallo = ValidarDirectorios(directorios);
    Cmp(1)->setText(directorios.programas);
    Cmp(0)->setText(directorios.datos);
    switch (fallo) {
    case CampoDirectorio::Ninguno:
        accept();
        return;
    case CampoDirectorio::Programas:
        Cmp(1)->setFocus();
        return;
    case CampoDirectorio::Datos:
        Cmp(0)->setFocus();
        return;
    }
}
