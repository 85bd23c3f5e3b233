#include "maintenance/selec_un_codigo.h"

#include "core/aplicacion_guardada.h"
#include "core/contribuyente_actual.h"
#include "core/propiedades_control.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "maintenance/seleccion_comun.h"
#include "platform/error_sistema.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

SelecUnCodigo::SelecUnCodigo(QObject* destino, QWidget* padre)
    : DialogoCodigos(QStringLiteral("SelecUnCodigo"), {{QStringLiteral("Código"), 9}},
                     QStringLiteral("&Cancelar"), padre),
      destino_(destino) {
    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(Lb(0), 0, 0);
    rejilla->addWidget(Cmp(0), 1, 0);
    rejilla->addWidget(ImBrw(), 1, 1);
    rejilla->addLayout(filaBotones(), 2, 0, 1, 2);

    ConectarGuardado(ImBrw(), &QToolButton::clicked, this, [this] { ElegirContribuyente(Cmp(0)); });
    CentrarFormulario(this);
}

void SelecUnCodigo::activar() {
    Cmp(0)->setFocus();
}

void SelecUnCodigo::lista(int /*indice*/) {
    ElegirContribuyente(Cmp(0));
}

bool SelecUnCodigo::Validaciones() {
    QString fallo;
    try {
        const QString codigo = Cmp(0)->text().trimmed();
        if (codigo.isEmpty())
            fallo = QStringLiteral("- Se ha de informar un Código.");
        else if (!SituarContribuyente(codigo))
            fallo = QStringLiteral("- No existe el código ") + codigo + u'.';
    } catch (const ErrorSistema& e) {
        TratarError(QStringLiteral("SelecUnCodigo"), QStringLiteral("Validaciones()"), e);
        return false;
    }
    return sinFallos(fallo.isEmpty() ? QStringList() : QStringList{fallo}, Cmp(0));
}

void SelecUnCodigo::aceptar() {
    if (!Validaciones())
        return;
    respuesta_ = Cmp(0)->text();
    if (destino_)
        PonerTag(destino_, respuesta_);
    accept();
}
