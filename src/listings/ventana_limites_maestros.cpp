#include "listings/ventana_limites_maestros.h"

#include "core/aplicacion_guardada.h"
#include "maintenance/seleccion_comun.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

VentanaLimitesMaestros::VentanaLimitesMaestros(const QString& nombre, QWidget* padre)
    : DialogoCampos(nombre, 2, padre) {
    rejilla_ = new QGridLayout;
    imBrw_ = CrearImBrw(this);
    imBrw_->setObjectName(QStringLiteral("ImBrw"));
    ConectarGuardado(imBrw_, &QToolButton::clicked, this, [this] {
        ElegirContribuyente(Cmp(campoImagen_));
        Cmp(campoImagen_)->setFocus(Qt::OtherFocusReason);
    });
    crearBotones();
}

QLineEdit* VentanaLimitesMaestros::crearCampo(int indice, const QString& columna,
                                              const QString& formato, const QString& rotulo,
                                              int fila, bool soloMostrado) {
    QLineEdit* campo = DialogoCampos::crearCampo(indice, columna, formato);
    rejilla_->addWidget(new QLabel(rotulo, this), fila, 0);
    rejilla_->addWidget(campo, fila, 1);
    if (soloMostrado) {
        campo->setEnabled(false);
        campo->setFocusPolicy(Qt::NoFocus);
    } else {
        conTeclado(campo);
    }
    return campo;
}
