#include "maintenance/selec_codigo.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/campos_entrada.h"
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

SelecCodigo::SelecCodigo(QWidget* llamador)
    : DialogoCodigos(QStringLiteral("SelecCodigo"),
                     {{QStringLiteral("Código"), 9}, {QStringLiteral("Período"), 2}},
                     QStringLiteral("&Salir"), llamador),
      llamador_(llamador) {
    Cmp(1)->setAlignment(Qt::AlignCenter);
    Cmp(1)->setMaximumWidth(60);
    ImBrw()->hide();

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(Lb(0), 0, 0);
    rejilla->addWidget(Lb(1), 0, 2, Qt::AlignHCenter);
    rejilla->addWidget(Cmp(0), 1, 0);
    rejilla->addWidget(ImBrw(), 1, 1);
    rejilla->addWidget(Cmp(1), 1, 2);
    rejilla->addLayout(filaBotones(), 2, 0, 1, 3);

    ConectarGuardado(ImBrw(), &QToolButton::clicked, this, [this] { ElegirContribuyente(Cmp(0)); });
    CentrarFormulario(this);
}

void SelecCodigo::activar() {
    const QString modo = Tag(this);
    Cmp(0)->setText(UltimoCodigo());
    Cmp(1)->setText(modo);
    Cmp(1)->setVisible(modo != u"A");
    Lb(1)->setVisible(modo != u"A");
    Cmp(1)->setEnabled(modo != u"4");
    Cmp(0)->setFocus();
}

bool SelecCodigo::periodoFijo() const {
    return Cmp(1)->isHidden() || !Cmp(1)->isEnabled();
}

void SelecCodigo::entrar(int indice) {
    ImBrw()->setVisible(indice == 0);
}

void SelecCodigo::salir(int indice, Qt::FocusReason razon) {
    if (indice == 0 && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
        ImBrw()->hide();
}

void SelecCodigo::intro(int indice, int& tecla, Qt::KeyboardModifiers estado) {
    if (indice == 1 || periodoFijo())
        aceptar();
    else
        TeclasNavegacion(tecla, estado, Cmp(indice));
}

void SelecCodigo::lista(int indice) {
    if (indice == 0)
        ElegirContribuyente(Cmp(0));
}

bool SelecCodigo::Validaciones() {
    QStringList fallos;
    QLineEdit* foco = nullptr;
    try {
        const QString codigo = Cmp(0)->text().trimmed();
        if (codigo.isEmpty()) {
            fallos.append(QStringLiteral("- Se ha de informar un Código."));
            foco = Cmp(0);
        } else if (!SituarContribuyente(codigo)) {
            fallos.append(QStringLiteral("- No existe el código ") + codigo + u'.');
            foco = Cmp(0);
        } else if (Tag(this) != u"A") {
            const bool mensual =
                RsContribuyentes.value(QStringLiteral("IvaMensual")).toString() == u"Sí";
            QString periodo = Cmp(1)->text();
            const QString fallo =
                ValidarPeriodo(property("Parametros").toString(), periodo, mensual);
            if (periodo != Cmp(1)->text())
                Cmp(1)->setText(periodo);
            if (!fallo.isEmpty()) {
                fallos.append(fallo);
                foco = Cmp(1);
            }
        }
    } catch (const ErrorSistema& e) {
        TratarError(QStringLiteral("SelecCodigo"), QStringLiteral("Validaciones()"), e);
        return false;
    }
    return sinFallos(fallos, foco);
}

void SelecCodigo::aceptar() {
    if (!Validaciones())
        return;
    respuesta_ = QStringLiteral("E,") + Cmp(1)->text() + u',' + Cmp(0)->text();
    if (llamador_)
        llamador_->setProperty("Parametros", respuesta_);
    GrabarUltimoCodigo(Cmp(0)->text());
    accept();
}
