#include "listings/limites_cli_pro.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/contribuyente_actual.h"
#include "core/globales.h"
#include "listings/limites_listado.h"
#include "listings/limites_maestros.h"
#include "listings/ventana_limites.h"
#include "maintenance/seleccion_comun.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

LimitesCliPro::LimitesCliPro(QWidget* padre)
    : VentanaLimitesMaestros(QStringLiteral("LimitesCliPro"), padre) {
    setWindowTitle(QStringLiteral("Limites Listado"));
    // The code takes digits, the letters A to Z and a to z, Ç, ç, Ñ, ñ and "-"; nothing else.
    crearCampo(0, QStringLiteral("Codigo"), QStringLiteral("C09  "), QStringLiteral("Código"), 0);
    crearCampo(1, QStringLiteral("Nom"), QStringLiteral("A50  "), QStringLiteral("Nombre"), 1, true);
    rejilla()->addWidget(ImBrw(), 0, 2);
    rejilla()->setColumnStretch(1, 1);

    const char* const lados[] = {"       CLIENTES", " PROVEEDORES"};
    const char* const rangos[] = {"Todos los clientes o proveedores",
                                  "Sólo los mayores de 3.005,06 euros"};
    auto* grupoLado = new QButtonGroup(this);
    auto* grupoRango = new QButtonGroup(this);
    auto* cajaLado = new QVBoxLayout;
    auto* cajaRango = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        lado_[i] = new QRadioButton(QString::fromUtf8(lados[i]), this);
        lado_[i]->setObjectName(QStringLiteral("Op2(%1)").arg(i));
        grupoLado->addButton(lado_[i], i);
        cajaLado->addWidget(lado_[i]);
        ConectarGuardado(lado_[i], &QRadioButton::clicked, this, [this, i] { elegirLado(i); });
        rango_[i] = new QRadioButton(QString::fromUtf8(rangos[i]), this);
        rango_[i]->setObjectName(QStringLiteral("Op(%1)").arg(i));
        grupoRango->addButton(rango_[i], i);
        cajaRango->addWidget(rango_[i]);
    }
    rejilla()->addLayout(cajaLado, 2, 0, 1, 1);
    rejilla()->addLayout(cajaRango, 2, 1, 1, 2);

    disponer(rejilla());
    resize(520, sizeHint().height());
    AjustarAPantalla(this);
}

void LimitesCliPro::activar() {
    rango_[0]->setChecked(true);
    lado_[0]->setChecked(true);
    elegirLado(0);
    Cmp(0)->setText(UltimoCodigo());
    Cmp(0)->setEnabled(true);
    Cmp(0)->setFocus(Qt::OtherFocusReason);
    PunteroPorDefecto();
}

void LimitesCliPro::elegirLado(int indice) {
    TipoListado = indice == 0 ? QStringLiteral("C") : QStringLiteral("P");
    setWindowTitle(TituloLimitesCliPro(indice == 1));
}

bool LimitesCliPro::eventFilter(QObject* objeto, QEvent* evento) {
    if (indiceDe(objeto) != 0) return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, Cmp(0), [campo = Cmp(0)] { SeleccionarTexto(campo); });
        return false;
    }
    if (evento->type() != QEvent::KeyPress) return false;
    auto* e = static_cast<QKeyEvent*>(evento);
    if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_L) {
        ImBrw()->click();
        return true;
    }
    if (EsTeclaSinMayusculas(e, Qt::Key_Escape)) {
        reject();
        return true;
    }
    if (EsTeclaSinMayusculas(e, Qt::Key_Return)) {
        confirmarCodigo();
        return true;
    }
    return false;
}

void LimitesCliPro::confirmarCodigo() {
    if (!ConfirmarCodigoLimites(Cmp(0)->text().trimmed(), true, false)) return;
    Cmp(1)->setText(NombreContribuyenteLimites());
    CmOp(1)->setFocus(Qt::OtherFocusReason);
}

bool LimitesCliPro::aceptar() {
    const QString codigo = Cmp(0)->text().trimmed();
    if (const std::optional<FalloLimites> fallo = ValidarLimitesCliPro(SituarContribuyente(codigo))) {
        Dialogos::Mensaje(fallo->mensaje, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("Validar"));
        Cmp(fallo->campo)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    ValorBrw = RespuestaLimitesCliPro(codigo, rango_[1]->isChecked());
    accept();
    return true;
}

QStringList PedirLimitesCliPro() {
    TipoListado.clear();
    return RespuestaDeLimites([] {
        LimitesCliPro dialogo(QApplication::activeWindow());
        dialogo.exec();
    });
}
