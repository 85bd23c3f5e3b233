#include "entries/sustituir_mov.h"

#include "core/aplicacion_guardada.h"
#include "core/capa_campo.h"
#include "core/filtro_campo.h"
#include "core/propiedades_control.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

bool EsCampoNumeroSust(int i) {
    return i == 0 || i == 2;
}

} // namespace

SustituirMov::SustituirMov(const QString& numero, const QString& tipo, QWidget* padre) : QDialog(padre) {
    AjustarAPantalla(this);
    setWindowTitle(QStringLiteral("Sustituir Movimientos"));
    setModal(true);
    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("Actividad       Tipo")), 0, 1, 1, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("ACTUAL")), 1, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("NUEVA")), 2, 0);
    for (int i = 0; i < 4; ++i) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QStringLiteral("Cmp%1").arg(i));
        // The activity number takes digits only, however it comes in (keys, a paste, a drop).
        PonerTag(c, EsCampoNumeroSust(i) ? QStringLiteral("n05  @") : QStringLiteral("A01  @"));
        if (EsCampoNumeroSust(i)) {
            c->setMaxLength(5);
            c->setAlignment(Qt::AlignRight);
        } else {
            c->setMaxLength(1);
            c->setAlignment(Qt::AlignCenter);
        }
        // The shared filter opens the help on F1; the window's own, installed after it, sees every
        // key first and does the moves and the number filter.
        FiltroCampo::Instalar(c);
        // Each field's text is selected as it is entered, so that a code typed replaces it.
        SeleccionarAlEntrar(c);
        c->installEventFilter(this);
        campos_[i] = c;
        rejilla->addWidget(c, 1 + i / 2, 1 + i % 2);
    }
    campos_[0]->setText(numero.trimmed());
    campos_[1]->setText(tipo.trimmed().toUpper());
    aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    aceptar_->setAutoDefault(false);
    salir_->setAutoDefault(false);
    ConectarGuardado(aceptar_, &QPushButton::clicked, this, &SustituirMov::aceptar);
    ConectarGuardado(salir_, &QPushButton::clicked, this, [this] {
        cambio_.reset();
        reject();
    });
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar_);
    botones->addWidget(salir_);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(rejilla);
    principal->addLayout(botones);
}

int SustituirMov::indiceDe(QObject* objeto) const {
    for (int i = 0; i < 4; ++i)
        if (campos_[i] == objeto)
            return i;
    return -1;
}

void SustituirMov::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!centrada_) {
        centrada_ = true;
        CentrarFormulario(this);
    }
    if (!campos_[0]->text().trimmed().isEmpty())
        QTimer::singleShot(0, this, [this] { campos_[2]->setFocus(); });
}

bool SustituirMov::eventFilter(QObject* objeto, QEvent* evento) {
    const int i = indiceDe(objeto);
    if (i < 0)
        return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusOut) {
        campos_[i]->setText(campos_[i]->text().trimmed().toUpper());
    } else if (evento->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evento);
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            if (i < 3)
                campos_[i + 1]->setFocus();
            return true;
        case Qt::Key_Up:
            if (i > 0)
                campos_[i - 1]->setFocus();
            return true;
        case Qt::Key_Escape:
            cambio_.reset();
            reject();
            return true;
        case Qt::Key_Backspace:
            return false;
        default:
            break;
        }
        // A number takes digits only: a typed letter would otherwise become activity 0. Keys
        // that type nothing (Tab, Shift+Tab) go on to move the focus.
        if (EsCampoNumeroSust(i) && !e->text().isEmpty() && e->text().at(0).isPrint() &&
            !e->text().at(0).isDigit() && !(e->modifiers() & Qt::ControlModifier))
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void SustituirMov::aceptar() {
    for (int i = 0; i < 4; ++i)
        campos_[i]->setText(EsCampoNumeroSust(i) ? campos_[i]->text().trimmed()
                                                 : campos_[i]->text().trimmed().toUpper());
    if (!ComprobarCampos({campos_[0], campos_[1], campos_[2], campos_[3]}))
        return;
    struct Falta {
        int campo;
        const char* mensaje;
    };
    static const Falta kFaltas[] = {{0, "Se ha de informar la Actividad actual."},
                                    {2, "Se ha de informar la Actividad nueva."},
                                    {1, "Se ha de informar el Tipo actual."},
                                    {3, "Se ha de informar el Tipo nuevo."}};
    for (const Falta& f : kFaltas) {
        if (campos_[f.campo]->text().isEmpty()) {
            Dialogos::Informacion(QString::fromUtf8(f.mensaje));
            campos_[f.campo]->setFocus();
            return;
        }
    }
    CambioActividad c;
    c.numeroActual = campos_[0]->text().toLongLong();
    c.tipoActual = campos_[1]->text();
    c.numeroNuevo = campos_[2]->text().toLongLong();
    c.tipoNuevo = campos_[3]->text();
    cambio_ = c;
    accept();
}
