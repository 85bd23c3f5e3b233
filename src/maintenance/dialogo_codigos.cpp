/*
 * Gives the small code-entry dialogs a shared base. The constructor builds one length-limited line
 * edit with a buddy label for each Campo, the lookup image and the two buttons, and chains the tab
 * order from the fields to Aceptar and then to the leave button. Subclasses lay these out with
 * filaBotones and fill the hooks. eventFilter turns each field's focus changes and keys into
 * entrar, salir, intro and lista; by default intro calls aceptar. sinFallos is the common ending
 * of a check.
 */
#include "maintenance/dialogo_codigos.h"

#include "core/capa_campo.h"
#include "core/aplicacion_guardada.h"
#include "core/campos_entrada.h"
#include "core/rutinas_ventanas.h"
#include "maintenance/seleccion_comun.h"
#include "platform/ui/ajuste_pantalla.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

// Names are zero-based without brackets (Cmp0, Lb0). The buddy link lets a label's "&" mnemonic
// focus its field.
DialogoCodigos::DialogoCodigos(const QString& nombre, const QList<Campo>& campos,
                               const QString& salir, QWidget* padre)
    : QDialog(padre) {
    AjustarAPantalla(this);
    setObjectName(nombre);
    setWindowTitle(QStringLiteral("Seleccionar ..."));
    setModal(true);
    for (qsizetype i = 0; i < campos.size(); ++i) {
        auto* campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("Cmp%1").arg(i));
        campo->setMaxLength(campos[i].largo);
        InstalarCapaCampo(campo);
        campo->installEventFilter(this);
        auto* rotulo = new QLabel(campos[i].rotulo, this);
        rotulo->setObjectName(QStringLiteral("Lb%1").arg(i));
        rotulo->setBuddy(campo);
        cmp_.append(campo);
        lb_.append(rotulo);
    }
    imBrw_ = CrearImBrw(this);
    cmOp_[1] = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmOp_[1]->setObjectName(QStringLiteral("CmOp1"));
    cmOp_[0] = new QPushButton(salir, this);
    cmOp_[0]->setObjectName(QStringLiteral("CmOp0"));
    ConectarGuardado(cmOp_[1], &QPushButton::clicked, this, [this] { aceptar(); });
    // Leaving only rejects, so respuesta_ keeps whatever it held.
    connect(cmOp_[0], &QPushButton::clicked, this, &QDialog::reject);
    for (qsizetype i = 1; i < cmp_.size(); ++i)
        setTabOrder(cmp_[i - 1], cmp_[i]);
    setTabOrder(cmp_.last(), cmOp_[1]);
    setTabOrder(cmOp_[1], cmOp_[0]);
}

QHBoxLayout* DialogoCodigos::filaBotones() {
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmOp_[1]);
    botones->addWidget(cmOp_[0]);
    return botones;
}

// The focus moves only to a field that is enabled and not hidden; with a null foco it stays where
// it is.
bool DialogoCodigos::sinFallos(const QStringList& fallos, QLineEdit* foco) {
    if (fallos.isEmpty())
        return true;
    MostrarValidaciones(fallos);
    if (foco && foco->isEnabled() && !foco->isHidden())
        foco->setFocus();
    return false;
}

// activada_ keeps a second showing from running activar again.
void DialogoCodigos::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_)
        return;
    activada_ = true;
    activar();
    PunteroPorDefecto();
}

// qobject_cast yields null for anything that is not a line edit, and indexOf(nullptr) gives -1, so
// such objects go straight to the base filter.
bool DialogoCodigos::eventFilter(QObject* objeto, QEvent* evento) {
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    const int indice = int(cmp_.indexOf(campo));
    if (indice < 0)
        return QDialog::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::FocusIn:
        // After the focus settles, or the click that brought it would undo the selection.
        QTimer::singleShot(0, campo, [campo] { SeleccionarTexto(campo); });
        entrar(indice);
        break;
    case QEvent::FocusOut:
        salir(indice, static_cast<QFocusEvent*>(evento)->reason());
        break;
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Only Shift, Ctrl and Alt are kept. The keypad Enter carries KeypadModifier, which is
        // masked out, so it still counts as a plain Enter.
        const Qt::KeyboardModifiers estado =
            tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        int codigo = tecla->key();
        if ((codigo == Qt::Key_Return || codigo == Qt::Key_Enter) && estado == Qt::NoModifier) {
            // Enter is always consumed here, whatever intro does with the code.
            intro(indice, codigo, estado);
            return true;
        }
        if (codigo == Qt::Key_Escape && estado == Qt::NoModifier) {
            reject();
            return true;
        }
        if (codigo == Qt::Key_L && estado == Qt::ControlModifier) {
            lista(indice);
            return true;
        }
        // A key whose code is left at 0 after TeclasNavegacion is swallowed; any other key passes
        // on to the field.
        TeclasNavegacion(codigo, estado, campo);
        if (codigo == 0)
            return true;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}
