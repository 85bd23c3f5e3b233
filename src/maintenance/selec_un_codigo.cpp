#include "maintenance/selec_un_codigo.h"

#include "core/campos_entrada.h"
#include "core/propiedades_control.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "core/contribuyente_actual.h"
#include "maintenance/seleccion_comun.h"
#include "platform/error_sistema.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

SelecUnCodigo::SelecUnCodigo(QObject* destino, QWidget* padre)
    : QDialog(padre), destino_(destino) {
    setObjectName(QStringLiteral("SelecUnCodigo"));
    setWindowTitle(QStringLiteral("Seleccionar ..."));
    setModal(true);

    cmp_ = new QLineEdit(this);
    cmp_->setObjectName(QStringLiteral("Cmp0"));
    cmp_->setMaxLength(9);
    cmp_->installEventFilter(this);
    lb_ = new QLabel(QStringLiteral("Código"), this);
    lb_->setObjectName(QStringLiteral("Lb0"));
    lb_->setBuddy(cmp_);
    imBrw_ = CrearImBrw(this);
    cmOp_[1] = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmOp_[1]->setObjectName(QStringLiteral("CmOp1"));
    cmOp_[0] = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmOp_[0]->setObjectName(QStringLiteral("CmOp0"));

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(lb_, 0, 0);
    rejilla->addWidget(cmp_, 1, 0);
    rejilla->addWidget(imBrw_, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmOp_[1]);
    botones->addWidget(cmOp_[0]);
    rejilla->addLayout(botones, 2, 0, 1, 2);

    connect(cmOp_[1], &QPushButton::clicked, this, &SelecUnCodigo::aceptar);
    connect(cmOp_[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(imBrw_, &QToolButton::clicked, this, [this] { ElegirContribuyente(cmp_); });
    CentrarFormulario(this);
}

void SelecUnCodigo::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_)
        return;
    activada_ = true;
    cmp_->setFocus();
    PunteroPorDefecto();
}

bool SelecUnCodigo::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != cmp_)
        return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, cmp_, [this] { SeleccionarTexto(cmp_); });
    } else if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const Qt::KeyboardModifiers estado =
            tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        int codigo = tecla->key();
        if ((codigo == Qt::Key_Return || codigo == Qt::Key_Enter) && estado == Qt::NoModifier) {
            aceptar();
            return true;
        }
        if (codigo == Qt::Key_Escape && estado == Qt::NoModifier) {
            reject();
            return true;
        }
        if (codigo == Qt::Key_L && estado == Qt::ControlModifier) {
            ElegirContribuyente(cmp_);
            return true;
        }
        TeclasNavegacion(codigo, estado);
        if (codigo == 0)
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

bool SelecUnCodigo::Validaciones() {
    QString fallo;
    try {
        const QString codigo = cmp_->text().trimmed();
        if (codigo.isEmpty())
            fallo = QStringLiteral("- Se ha de informar un Código.");
        else if (!SituarContribuyente(codigo))
            fallo = QStringLiteral("- No existe el código ") + codigo + u'.';
    } catch (const ErrorSistema& e) {
        TratarError(QStringLiteral("SelecUnCodigo"), QStringLiteral("Validaciones()"), e);
        return false;
    }
    if (fallo.isEmpty())
        return true;
    MostrarValidaciones({fallo});
    cmp_->setFocus();
    return false;
}

void SelecUnCodigo::aceptar() {
    if (!Validaciones())
        return;
    respuesta_ = cmp_->text();
    if (destino_)
        PonerTag(destino_, respuesta_);
    accept();
}
