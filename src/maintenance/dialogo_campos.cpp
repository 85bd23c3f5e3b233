/*
 * Gives the modal dialogs whose line edits are record-engine fields a shared base. The constructor
 * fixes the number of field slots and creates a hidden frame and four hidden labels. crearCampo
 * fills a slot and hands the field to DefineCampo, crearBotones adds the two buttons and the
 * hidden value list, and disponer stacks the caller's field layout over the button row. On fields
 * given conTeclado, eventFilter turns focus-in and key presses into the virtual hooks entrar,
 * buscar, intro and admiteTecla. The first show centres the dialog and calls activar once.
 */
#include "maintenance/dialogo_campos.h"

#include "core/aplicacion_guardada.h"
#include "core/campos_entrada.h"
#include "core/filtro_campo.h"
#include "core/propiedades_control.h"
#include "maintenance/formato_campo.h"
#include "maintenance/lista_campo.h"
#include "platform/ui/pantalla.h"

#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Asking for Key_Return also matches the keypad's Key_Enter. Only Shift is checked, so Ctrl+Return
// still counts as Return.
bool EsTeclaSinMayusculas(const QKeyEvent* evento, Qt::Key tecla) {
    const bool intro = tecla == Qt::Key_Return;
    const bool es = evento->key() == tecla || (intro && evento->key() == Qt::Key_Enter);
    return es && !(evento->modifiers() & Qt::ShiftModifier);
}

// Every slot starts null, so Cmp answers nullptr for an index not yet created. The frame ignores
// the mouse so it never takes clicks meant for the fields beneath it.
DialogoCampos::DialogoCampos(const QString& nombre, int campos, QWidget* padre)
    : QDialog(padre), campos_(std::size_t(campos), nullptr) {
    setObjectName(nombre);
    setModal(true);
    marco_ = new QFrame(this);
    marco_->setFrameShape(QFrame::Box);
    marco_->setAttribute(Qt::WA_TransparentForMouseEvents);
    marco_->hide();
    // These labels are never shown; they exist only so that LbOp, LbMov and LbVub have a tag to
    // keep state in.
    for (QLabel*& marca : marcas_) {
        marca = new QLabel(this);
        marca->hide();
    }
}

// campos_.at throws for an index beyond the count given to the constructor. The slot is filled
// before DefineCampo runs, so Cmp(indice) already answers this field while it is being defined.
QLineEdit* DialogoCampos::crearCampo(int indice, const QString& columna, const QString& formato,
                                     const QString& parteLista) {
    auto* campo = new QLineEdit(this);
    campo->setObjectName(QStringLiteral("Cmp(%1)").arg(indice));
    campos_.at(std::size_t(indice)) = campo;
    DefineCampo(*this, 0, indice, columna, formato, parteLista);
    return campo;
}

QLineEdit* DialogoCampos::crearCampo(int indice, const DefCampoDialogo& definicion) {
    return crearCampo(indice, QString::fromLatin1(definicion.columna),
                      QString::fromLatin1(definicion.formato), QString::fromLatin1(definicion.lista));
}

void DialogoCampos::soloMostrar(QLineEdit* campo) {
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::NoFocus);
}

void DialogoCampos::conTeclado(QLineEdit* campo) {
    FiltroCampo::Instalar(campo);
    campo->installEventFilter(this);
}

// With autoDefault off, neither button takes Enter as the default, so Enter in a field reaches
// intro. ConectarLista runs only once lsCmp_ exists.
void DialogoCampos::crearBotones() {
    aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar_->setObjectName(QStringLiteral("CmOp(1)"));
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    salir_->setObjectName(QStringLiteral("CmOp(0)"));
    for (QPushButton* b : {aceptar_, salir_})
        b->setAutoDefault(false);
    ConectarGuardado(aceptar_, &QPushButton::clicked, this, [this] { aceptar(); });
    ConectarGuardado(salir_, &QPushButton::clicked, this, [this] { reject(); });
    lsCmp_ = new QListWidget(this);
    lsCmp_->setObjectName(QStringLiteral("LsCmp"));
    lsCmp_->hide();
    ConectarLista(*this);
}

// The outer layout is installed on the dialog itself, so the caller only adds to the layout
// returned.
QVBoxLayout* DialogoCampos::disponer(QLayout* campos) {
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar_);
    botones->addWidget(salir_);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(campos);
    todo->addLayout(botones);
    return todo;
}

QLineEdit* DialogoCampos::Cmp(int indice) const {
    return indice >= 0 && indice < int(campos_.size()) ? campos_[std::size_t(indice)] : nullptr;
}

QWidget* DialogoCampos::ShCmp() const {
    return marco_;
}

// Null slots are skipped, so an object that is no field gives -1.
int DialogoCampos::indiceDe(const QObject* objeto) const {
    for (std::size_t i = 0; i < campos_.size(); ++i)
        if (campos_[i] && campos_[i] == objeto) return int(i);
    return -1;
}

void DialogoCampos::enfocar(int indice) {
    if (QLineEdit* campo = Cmp(indice)) campo->setFocus(Qt::OtherFocusReason);
}

// The focus passes through the field itself, so focusNextChild lands on the next widget in tab
// order that accepts focus; fields set by soloMostrar are skipped. An index without a field does
// nothing.
void DialogoCampos::siguiente(int indice) {
    if (QLineEdit* campo = Cmp(indice)) {
        campo->setFocus(Qt::OtherFocusReason);
        focusNextChild();
    }
}

void DialogoCampos::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // activada_ keeps a later hide and show from centring the dialog again or re-running activar.
    if (activada_) return;
    activada_ = true;
    CentrarFormulario(this);
    activar();
}

bool DialogoCampos::eventFilter(QObject* objeto, QEvent* evento) {
    const int i = indiceDe(objeto);
    if (i < 0) return QDialog::eventFilter(objeto, evento);
    QLineEdit* campo = campos_[std::size_t(i)];
    // The selection is deferred by a zero timer so that it runs once the focus has settled. entrar
    // runs on every FocusIn, including returns from a pop-up. Returning false lets the field
    // handle its focus as usual.
    if (evento->type() == QEvent::FocusIn) {
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        // Back from a message or a pop-up is no new arrival.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            QTimer::singleShot(0, campo, [campo] { SeleccionarTexto(campo); });
            MostrarLista(lsCmp_, campo);
        }
        entrar(i);
        return false;
    }
    if (evento->type() != QEvent::KeyPress) return false;
    auto* e = static_cast<QKeyEvent*>(evento);
    // On a list field, Delete is swallowed whatever the modifiers.
    if (e->key() == Qt::Key_Delete && ParteLista::Leer(ParteListaDe(Tag(campo))).hayLista)
        return true;
    if (EsTeclaSinMayusculas(e, Qt::Key_Down) && lsCmp_->isVisible()) {
        lsCmp_->setFocus();
        return true;
    }
    if (EsTeclaSinMayusculas(e, Qt::Key_Escape)) {
        reject();
        return true;
    }
    // Ctrl is tested as a bit, so Ctrl+Shift+L also opens the look-up.
    if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_L) {
        buscar(i);
        return true;
    }
    if (EsTeclaSinMayusculas(e, Qt::Key_Return)) return intro(i);
    // While Ctrl or Alt is held, admiteTecla is not asked, so shortcuts pass. A key left unhandled
    // returns false and goes on to the field's own keyboard.
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !admiteTecla(i, e->text()))
        return true;
    return false;
}
