#include "listings/ventana_limites_maestros.h"

#include "core/filtro_campo.h"
#include "maintenance/formato_campo.h"
#include "maintenance/lista_campo.h"
#include "maintenance/seleccion_comun.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

bool EsTeclaSinMayusculas(const QKeyEvent* evento, Qt::Key tecla) {
    const bool intro = tecla == Qt::Key_Return;
    const bool es = evento->key() == tecla || (intro && evento->key() == Qt::Key_Enter);
    return es && !(evento->modifiers() & Qt::ShiftModifier);
}

VentanaLimitesMaestros::VentanaLimitesMaestros(const QString& nombre, QWidget* padre)
    : QDialog(padre) {
    setObjectName(nombre);
    setModal(true);
    rejilla_ = new QGridLayout;
    imBrw_ = CrearImBrw(this);
    imBrw_->setObjectName(QStringLiteral("ImBrw"));
    aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar_->setObjectName(QStringLiteral("CmOp(1)"));
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    salir_->setObjectName(QStringLiteral("CmOp(0)"));
    for (QPushButton* b : {aceptar_, salir_})
        b->setAutoDefault(false);
    connect(aceptar_, &QPushButton::clicked, this, [this] { aceptar(); });
    lsCmp_ = new QListWidget(this);
    lsCmp_->setObjectName(QStringLiteral("LsCmp"));
    lsCmp_->hide();
    marco_ = new QFrame(this);
    marco_->setFrameShape(QFrame::Box);
    marco_->setAttribute(Qt::WA_TransparentForMouseEvents);
    marco_->hide();
    for (QLabel*& marca : marcas_) {
        marca = new QLabel(this);
        marca->hide();
    }
}

QLineEdit* VentanaLimitesMaestros::crearCampo(int indice, const QString& columna,
                                              const QString& formato, const QString& rotulo,
                                              int fila, bool soloMostrado) {
    auto* campo = new QLineEdit(this);
    campo->setObjectName(QStringLiteral("Cmp(%1)").arg(indice));
    campos_.at(indice) = campo;
    DefineCampo(*this, 0, indice, columna, formato, QStringLiteral("@"));
    rejilla_->addWidget(new QLabel(rotulo, this), fila, 0);
    rejilla_->addWidget(campo, fila, 1);
    if (soloMostrado) {
        campo->setEnabled(false);
        campo->setFocusPolicy(Qt::NoFocus);
    } else {
        FiltroCampo::Instalar(campo);
        // After the shared keyboard, so that the window's keys run before it moves on.
        campo->installEventFilter(this);
    }
    return campo;
}

void VentanaLimitesMaestros::cerrarDisposicion() {
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar_);
    botones->addWidget(salir_);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(rejilla_);
    todo->addLayout(botones);
    ConectarLista(*this);
}

QLineEdit* VentanaLimitesMaestros::Cmp(int indice) const {
    return indice >= 0 && indice < int(campos_.size()) ? campos_[indice] : nullptr;
}

QWidget* VentanaLimitesMaestros::ShCmp() const {
    return marco_;
}

int VentanaLimitesMaestros::indiceDe(const QObject* objeto) const {
    for (int i = 0; i < int(campos_.size()); ++i)
        if (campos_[i] && campos_[i] == objeto) return i;
    return -1;
}
