#include "core/vub_salir.h"

#include "core/aplicacion_guardada.h"
#include "core/globales.h"
#include "core/rutinas_ventanas.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/respuesta_por_letra.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

VubSalir::VubSalir(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("VubSalir"));
    setModal(true);
    ponerBorde();

    auto* imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("ImApli"));
    imagen->setPixmap(ImApli(48));
    auto* texto = new QLabel(QStringLiteral("¿ Desea salir de la aplicación ?"), this);
    texto->setObjectName(QStringLiteral("LbSalir"));
    QFont letra(QStringLiteral("Serif"), 18);
    letra.setStyleHint(QFont::Serif);
    letra.setItalic(true);
    texto->setFont(letra);

    cmSi_ = new QPushButton(QStringLiteral("&Sí"), this);
    cmSi_->setObjectName(QStringLiteral("CmSi"));
    cmSi_->setDefault(true);
    cmNo_ = new QPushButton(QStringLiteral("&No"), this);
    cmNo_->setObjectName(QStringLiteral("CmNo"));
    // "s" and "n" answer as in every other question of the program.
    auto* letras = new RespuestaPorLetra(this);
    letras->anadir(cmSi_);
    letras->anadir(cmNo_);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(imagen);
    arriba->addSpacing(12);
    arriba->addWidget(texto);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmSi_);
    botones->addWidget(cmNo_);
    botones->addStretch();
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(18, 18, 18, 14);
    todo->addLayout(arriba);
    todo->addSpacing(10);
    todo->addLayout(botones);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    ConectarGuardado(cmSi_, &QPushButton::clicked, this, [this] {
        ResultadoTabla.clear();
        accept();
    });
    connect(cmNo_, &QPushButton::clicked, this, &VubSalir::reject);
}

void VubSalir::ponerBorde() {
    // Without a title bar the window needs an edge of its own.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("VubSalir { border: 1px solid palette(dark); }"));
}

void VubSalir::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    adjustSize();
    CentrarFormulario(this);
}

void VubSalir::reject() {
    ResultadoTabla = QStringLiteral("No");
    QDialog::reject();
}

QPixmap VubSalir::ImApli(int lado) {
    QPixmap imagen(lado, lado);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(QColor(0x1f, 0x4e, 0x8c));
    pintor.setPen(Qt::NoPen);
    pintor.drawRoundedRect(QRectF(0, 0, lado, lado), lado / 6.0, lado / 6.0);
    QFont letra = pintor.font();
    letra.setBold(true);
    letra.setPixelSize(lado / 2);
    pintor.setFont(letra);
    pintor.setPen(Qt::white);
    pintor.drawText(QRectF(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("R"));
    return imagen;
}
