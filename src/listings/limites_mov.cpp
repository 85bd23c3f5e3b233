#include "listings/limites_mov.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/tratar_error.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

struct OpcionesTag {
    const char* tag;
    const char* opciones[2];
    const char* titulos[2];
};
const OpcionesTag kTagsLimitesMov[] = {
    {"D", {"INGRESOS", "GASTOS"}, {"Diario de Ingresos", "Diario de Gastos"}},
    {"LR",
     {"EMITIDAS", "RECIBIDAS"},
     {"Registro de Facturas Emitidas", "Registro de Facturas Recibidas"}},
    {"VC", {"VENTAS", "COMPRAS"}, {"Registro de Ventas", "Registro de Compras"}},
};

const OpcionesTag* OpcionesDeTag(const QString& tag) {
    for (const OpcionesTag& t : kTagsLimitesMov)
        if (tag == QLatin1StringView(t.tag)) return &t;
    return nullptr;
}

} // namespace

LimitesMov::LimitesMov(const QString& tag, QWidget* padre)
    : VentanaLimites(QStringLiteral("LimitesMov"), DialogoLimites::Mov, padre), tag_(tag) {
    auto* grupo = new QButtonGroup(this);
    auto* fila = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        opciones_[i] = new QRadioButton(this);
        opciones_[i]->setObjectName(QStringLiteral("Op(%1)").arg(i));
        grupo->addButton(opciones_[i], i);
        fila->addWidget(opciones_[i]);
        ConectarGuardado(opciones_[i], &QRadioButton::clicked, this,
                         [this, i] { elegirOpcion(i); });
    }
    fila->addStretch();
    rejilla()->addLayout(fila, filaLibre(), 1, 1, 3);

    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->setFocusPolicy(Qt::ClickFocus);
    list1_->hide();
    list1_->installEventFilter(this);
    ConectarGuardado(list1_, &QListWidget::itemDoubleClicked, this, [this] { elegirConcepto(); });
    AjustarAPantalla(this);
}

void LimitesMov::showEvent(QShowEvent* evento) {
    if (primera_) {
        primera_ = false;
        const OpcionesTag* t = OpcionesDeTag(tag_);
        for (int i = 0; i < 2; ++i)
            opciones_[i]->setText(t ? QString::fromUtf8(t->opciones[i]) : QString());
        opciones_[0]->setChecked(true);
        elegirOpcion(0);
    }
    VentanaLimites::showEvent(evento);
}

void LimitesMov::elegirOpcion(int indice) {
    TipoListado = indice == 0 ? QStringLiteral("I") : QStringLiteral("G");
    const OpcionesTag* t = OpcionesDeTag(tag_);
    setWindowTitle(QStringLiteral("Límites listado - ") +
                   (t ? QString::fromUtf8(t->titulos[indice]) : QString()));
    // The concepts are the side's own: income and expense concepts share their numbers.
    if (!conceptos_.isOpen()) return;
    leerConceptos(false);
    const ConceptoConfirmado c = ConfirmarConcepto(Cmp(CampoLimites::Concepto)->text(), descripciones_);
    if (c.resultado == ConceptoConfirmado::Resultado::Valido)
        Cmp(CampoLimites::DesConcepto)->setText(descripciones_[c.numero - 1]);
    else
        Cmp(CampoLimites::DesConcepto)->clear();
    list1_->hide();
}

void LimitesMov::contribuyenteConfirmado(bool avisar) {
    leerConceptos(avisar);
}

void LimitesMov::leerConceptos(bool avisar) {
    descripciones_ = {};
    const QString codigo = Cmp(0)->text().trimmed();
    bool hay = false;
    const bool ingresos = opciones_[0]->isChecked();
    ConReintento(objectName(), QStringLiteral("LLegirConceptos"), QStringLiteral("Conceptos"), [&] {
        conceptos_.seek(QStringLiteral("="), {codigo});
        hay = !conceptos_.noMatch();
        if (!hay) return;
        for (int i = 1; i <= 15; ++i)
            descripciones_[i - 1] =
                conceptos_
                    .value((ingresos ? QStringLiteral("DescripcionIngreso")
                                     : QStringLiteral("DescripcionGasto")) +
                           QString::number(i))
                    .toString();
    });
    if (!hay && avisar)
        Dialogos::Informacion(QStringLiteral("El contribuyente ") + codigo +
                              QStringLiteral(" no tinen conceptos dados de alta."));
}

bool LimitesMov::intro(int indice) {
    if (indice != CampoLimites::Concepto) return VentanaLimites::intro(indice);
    if (confirmarConcepto())
        siguiente(CampoLimites::Concepto);
    else
        enfocar(CampoLimites::Concepto);
    return true;
}

bool LimitesMov::confirmarAlAceptar() {
    if (confirmarConcepto()) return true;
    enfocar(CampoLimites::Concepto);
    return false;
}

bool LimitesMov::confirmarConcepto() {
    const ConceptoConfirmado c = ConfirmarConcepto(Cmp(CampoLimites::Concepto)->text(), descripciones_);
    switch (c.resultado) {
    case ConceptoConfirmado::Resultado::Todos:
        Cmp(CampoLimites::DesConcepto)->clear();
        return true;
    case ConceptoConfirmado::Resultado::FueraDeRango:
        Dialogos::Informacion(
            QStringLiteral("El número de concepto ha de estar comprendido entre 0 y 15."));
        Cmp(CampoLimites::Concepto)->setText(QStringLiteral("0"));
        return false;
    case ConceptoConfirmado::Resultado::SinDescripcion:
        Cmp(CampoLimites::DesConcepto)->clear();
        Dialogos::Informacion(QStringLiteral(" Codigo de Concepto no existe."));
        Cmp(CampoLimites::Concepto)->setText(QStringLiteral("0"));
        return false;
    case ConceptoConfirmado::Resultado::Valido:
        Cmp(CampoLimites::DesConcepto)->setText(descripciones_[c.numero - 1]);
        return true;
    }
    return false;
}

void LimitesMov::entrar(int indice) {
    VentanaLimites::entrar(indice);
    list1_->hide();
}

void LimitesMov::buscar(int indice) {
    if (indice == CampoLimites::Concepto)
        abrirList1();
    else
        VentanaLimites::buscar(indice);
}

void LimitesMov::abrirList1() {
    list1_->clear();
    for (int i = 1; i <= 15; ++i) {
        const QString& d = descripciones_[i - 1];
        if (!d.trimmed().isEmpty())
            list1_->addItem(QString::number(i).rightJustified(2, u'0') + QStringLiteral("-  ") + d);
    }
    if (list1_->count() == 0) {
        Dialogos::Informacion(QStringLiteral("No existen conceptos a presentar."));
        return;
    }
    const QLineEdit* campo = Cmp(CampoLimites::Concepto);
    const QPoint origen = campo->mapTo(this, QPoint(0, campo->height()));
    const int alto = TwipsAPixeles(std::min(int(list1_->count()), 6) * 195 + 30);
    list1_->setGeometry(origen.x(), origen.y() + 1, std::max(Cmp(CampoLimites::DesConcepto)->width() / 2, 120),
                        alto);
    list1_->show();
    list1_->raise();
    list1_->setCurrentRow(0);
    list1_->setFocus();
}

void LimitesMov::elegirConcepto() {
    QListWidgetItem* item = list1_->currentItem();
    if (!item) return;
    Cmp(CampoLimites::Concepto)->setText(QString::number(item->text().left(2).toInt()));
    Cmp(CampoLimites::DesConcepto)->setText(item->text().mid(5));
    list1_->hide();
    enfocar(CampoLimites::Nif);
}

bool LimitesMov::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == list1_) {
        if (evento->type() == QEvent::KeyPress) {
            auto* e = static_cast<QKeyEvent*>(evento);
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
                elegirConcepto();
                return true;
            }
            if (e->key() == Qt::Key_Escape) {
                list1_->hide();
                enfocar(CampoLimites::Concepto);
                return true;
            }
        } else if (evento->type() == QEvent::FocusOut) {
            list1_->hide();
        }
        return false;
    }
    return VentanaLimites::eventFilter(objeto, evento);
}

QStringList PedirLimitesMov(const QString& tag) {
    TipoListado.clear();
    return RespuestaDeLimites([&] {
        LimitesMov dialogo(tag, QApplication::activeWindow());
        dialogo.exec();
    });
}
