#include "listings/limites_cod.h"

#include "core/globales.h"
#include "core/campos_entrada.h"
#include "listings/limites_maestros.h"
#include "listings/ventana_limites.h"
#include "maintenance/seleccion_comun.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

LimitesCod::LimitesCod(QWidget* padre)
    : VentanaLimitesMaestros(QStringLiteral("LimitesCod"), padre) {
    setWindowTitle(QStringLiteral("Seleccionar Contribuyentes ..."));
    // The dialog empties the answer itself, so that leaving it in any way answers nothing.
    ValorBrw.clear();
    crearCampo(0, QStringLiteral("Codigo"), QStringLiteral("A09  "), QStringLiteral("Desde"), 0);
    crearCampo(1, QStringLiteral("Codigo"), QStringLiteral("A09  "), QStringLiteral("Hasta"), 1);
    rejilla()->addWidget(ImBrw(), 0, 2);
    rejilla()->setColumnStretch(3, 1);
    disponer(rejilla());
    AjustarAPantalla(this);
}

void LimitesCod::activar() {
    Cmp(0)->clear();
    Cmp(1)->setText(QStringLiteral("ZZZZZZZZZ"));
    Cmp(0)->setFocus(Qt::OtherFocusReason);
    PunteroPorDefecto();
}

void LimitesCod::entrar(int indice) {
    campoImagen_ = indice;
    // Beside the field entered: the pick list fills that one.
    rejilla()->addWidget(ImBrw(), indice, 2);
}

bool LimitesCod::eventFilter(QObject* objeto, QEvent* evento) {
    const int i = indiceDe(objeto);
    if (i < 0) return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, Cmp(i), [campo = Cmp(i)] { SeleccionarTexto(campo); });
        entrar(i);
        return false;
    }
    if (evento->type() != QEvent::KeyPress) return false;
    auto* e = static_cast<QKeyEvent*>(evento);
    if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_L) {
        ImBrw()->click();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (i == 1 && EsTeclaSinMayusculas(e, Qt::Key_Return)) {
        aceptar();
        return true;
    }
    return false;
}

bool LimitesCod::aceptar() {
    const QString desde = Cmp(0)->text();
    const QString hasta = Cmp(1)->text();
    const QStringList faltas = ValidarLimitesCod(desde, hasta);
    if (!faltas.isEmpty()) {
        MostrarValidaciones(faltas);
        Cmp(0)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    ValorBrw = RespuestaLimitesCod(desde, hasta);
    accept();
    return true;
}

void LimitesCod::reject() {
    ValorBrw.clear();
    QDialog::reject();
}

QString PedirLimitesCod() {
    return RespuestaDeLimites([] {
               LimitesCod dialogo(QApplication::activeWindow());
               dialogo.exec();
           })
        .value(0);
}
