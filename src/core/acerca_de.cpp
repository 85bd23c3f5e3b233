#include "core/acerca_de.h"

#include "core/aplicacion_guardada.h"
#include "core/arranque.h"
#include "core/globales.h"
#include "core/impresion.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "core/vub_salir.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

QString AcercaDe::TextoVersion() {
    return QStringLiteral("Ejercicio ") + QString::number(kAnyoFiscal) +
           QStringLiteral(", versión ") + kVersion;
}

AcercaDe::AcercaDe(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("AcercaDe"));
    setWindowTitle(QStringLiteral("Acerca de ") + kTituloPrograma);
    setModal(true);
    setFixedSize(TwipsAPixeles(QSize(5925, 5580)));

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("ImLogo"));
    logo->setPixmap(VubSalir::ImApli(96));
    logo->setAlignment(Qt::AlignCenter);
    auto* titulo = new QLabel(kTituloPrograma, this);
    titulo->setObjectName(QStringLiteral("LbTitulo"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setWordWrap(true);
    QFont grande = titulo->font();
    grande.setPointSize(14);
    grande.setBold(true);
    titulo->setFont(grande);
    lb0_ = new QLabel(TextoVersion(), this);
    lb0_->setObjectName(QStringLiteral("Lb0"));
    lb0_->setAlignment(Qt::AlignCenter);

    cmImprimir_ = new QPushButton(QStringLiteral("Imprimir"), this);
    cmImprimir_->setObjectName(QStringLiteral("CmImprimir"));
    cmImprimir_->setAutoDefault(false);
    cmAceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
    cmAceptar_->setObjectName(QStringLiteral("CmAceptar"));
    cmAceptar_->setDefault(true);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmImprimir_);
    botones->addWidget(cmAceptar_);
    auto* todo = new QVBoxLayout(this);
    todo->addStretch();
    todo->addWidget(logo);
    todo->addWidget(titulo);
    todo->addWidget(lb0_);
    todo->addStretch();
    todo->addLayout(botones);

    ConectarGuardado(cmImprimir_, &QPushButton::clicked, this, &AcercaDe::Imprimir);
    connect(cmAceptar_, &QPushButton::clicked, this, &AcercaDe::accept);
    CentrarFormulario(this);
}

void AcercaDe::Imprimir() {
    try {
        const std::unique_ptr<QPrinter> impresora = ElegirImpresora(windowTitle());
        if (!impresora)
            return;
        ImprimirImagen(*impresora, this);
    } catch (const ErrorSistema& error) {
        TratarError(objectName(), QStringLiteral("Imprimir()"), error);
    }
}

void AcercaDe::done(int resultado) {
    QDialog::done(resultado);
    PunteroPorDefecto();
}
