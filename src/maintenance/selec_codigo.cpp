#include "maintenance/selec_codigo.h"

#include "core/bases_datos.h"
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

namespace {
const QString kModuloSelecCodigo = QStringLiteral("SelecCodigo");
}

SelecCodigo::SelecCodigo(QWidget* llamador) : QDialog(llamador), llamador_(llamador) {
    setObjectName(QStringLiteral("SelecCodigo"));
    setWindowTitle(QStringLiteral("Seleccionar ..."));
    setModal(true);

    const QString rotulos[2] = {QStringLiteral("Código"), QStringLiteral("Período")};
    for (int i = 0; i < 2; ++i) {
        cmp_[i] = new QLineEdit(this);
        cmp_[i]->setObjectName(QStringLiteral("Cmp%1").arg(i));
        cmp_[i]->installEventFilter(this);
        lb_[i] = new QLabel(rotulos[i], this);
        lb_[i]->setObjectName(QStringLiteral("Lb%1").arg(i));
        lb_[i]->setBuddy(cmp_[i]);
    }
    cmp_[0]->setMaxLength(9);
    cmp_[1]->setMaxLength(2);
    cmp_[1]->setAlignment(Qt::AlignCenter);
    cmp_[1]->setMaximumWidth(60);
    imBrw_ = CrearImBrw(this);
    imBrw_->hide();

    cmOp_[1] = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmOp_[1]->setObjectName(QStringLiteral("CmOp1"));
    cmOp_[0] = new QPushButton(QStringLiteral("&Salir"), this);
    cmOp_[0]->setObjectName(QStringLiteral("CmOp0"));

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(lb_[0], 0, 0);
    rejilla->addWidget(lb_[1], 0, 2, Qt::AlignHCenter);
    rejilla->addWidget(cmp_[0], 1, 0);
    rejilla->addWidget(imBrw_, 1, 1);
    rejilla->addWidget(cmp_[1], 1, 2);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmOp_[1]);
    botones->addWidget(cmOp_[0]);
    rejilla->addLayout(botones, 2, 0, 1, 3);
    setTabOrder(cmp_[0], cmp_[1]);
    setTabOrder(cmp_[1], cmOp_[1]);
    setTabOrder(cmOp_[1], cmOp_[0]);

    connect(cmOp_[1], &QPushButton::clicked, this, &SelecCodigo::aceptar);
    connect(cmOp_[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(imBrw_, &QToolButton::clicked, this, [this] { ElegirContribuyente(cmp_[0]); });
    CentrarFormulario(this);
}

void SelecCodigo::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_)
        return;
    activada_ = true;
    const QString modo = Tag(this);
    cmp_[0]->setText(UltimoCodigo());
    cmp_[1]->setText(modo);
    cmp_[1]->setVisible(modo != u"A");
    lb_[1]->setVisible(modo != u"A");
    cmp_[1]->setEnabled(modo != u"4");
    cmp_[0]->setFocus();
    PunteroPorDefecto();
}

bool SelecCodigo::periodoFijo() const {
    return cmp_[1]->isHidden() || !cmp_[1]->isEnabled();
}

bool SelecCodigo::eventFilter(QObject* objeto, QEvent* evento) {
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    const int indice = campo == cmp_[0] ? 0 : campo == cmp_[1] ? 1 : -1;
    if (indice < 0)
        return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        // After the focus settles, or the click that brought it would undo the selection.
        QTimer::singleShot(0, campo, [campo] { SeleccionarTexto(campo); });
        imBrw_->setVisible(indice == 0);
    } else if (evento->type() == QEvent::FocusOut && indice == 0 &&
               static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason &&
               static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason) {
        imBrw_->hide();
    } else if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const Qt::KeyboardModifiers estado =
            tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        int codigo = tecla->key();
        if ((codigo == Qt::Key_Return || codigo == Qt::Key_Enter) && estado == Qt::NoModifier) {
            if (indice == 1 || periodoFijo())
                aceptar();
            else
                TeclasNavegacion(codigo, estado);
            return true;
        }
        if (codigo == Qt::Key_Escape && estado == Qt::NoModifier) {
            reject();
            return true;
        }
        if (codigo == Qt::Key_L && estado == Qt::ControlModifier) {
            if (indice == 0)
                ElegirContribuyente(cmp_[0]);
            return true;
        }
        TeclasNavegacion(codigo, estado);
        if (codigo == 0)
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

bool SelecCodigo::Validaciones() {
    QStringList fallos;
    QLineEdit* foco = nullptr;
    try {
        const QString codigo = cmp_[0]->text().trimmed();
        if (codigo.isEmpty()) {
            fallos.append(QStringLiteral("- Se ha de informar un Código."));
            foco = cmp_[0];
        } else if (!SituarContribuyente(codigo)) {
            fallos.append(QStringLiteral("- No existe el código ") + codigo + u'.');
            foco = cmp_[0];
        } else if (Tag(this) != u"A") {
            const bool mensual =
                RsContribuyentes.value(QStringLiteral("IvaMensual")).toString() == u"Sí";
            QString periodo = cmp_[1]->text();
            const QString fallo =
                ValidarPeriodo(property("Parametros").toString(), periodo, mensual);
            if (periodo != cmp_[1]->text())
                cmp_[1]->setText(periodo);
            if (!fallo.isEmpty()) {
                fallos.append(fallo);
                foco = cmp_[1];
            }
        }
    } catch (const ErrorSistema& e) {
        TratarError(kModuloSelecCodigo, QStringLiteral("Validaciones()"), e);
        return false;
    }
    if (fallos.isEmpty())
        return true;
    MostrarValidaciones(fallos);
    if (foco && foco->isEnabled() && !foco->isHidden())
        foco->setFocus();
    return false;
}

void SelecCodigo::aceptar() {
    if (!Validaciones())
        return;
    respuesta_ = QStringLiteral("E,") + cmp_[1]->text() + u',' + cmp_[0]->text();
    if (llamador_)
        llamador_->setProperty("Parametros", respuesta_);
    GrabarUltimoCodigo(cmp_[0]->text());
    accept();
}
