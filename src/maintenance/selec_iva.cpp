#include "maintenance/selec_iva.h"

#include "core/aplicacion_guardada.h"
#include "core/rutinas_ventanas.h"
#include "platform/ui/ajuste_pantalla.h"

#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SelecIVA::SelecIVA(QWidget* llamador) : QDialog(llamador), llamador_(llamador) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("SelecIVA"));
    setWindowTitle(QStringLiteral("Seleccionar actividad de IVA"));
    setModal(true);

    rotulo_ = new QLabel(
        QStringLiteral("Informar la actividad de IVA a la que se acumularan los movimientos"), this);
    rotulo_->setObjectName(QStringLiteral("Lb1"));
    lista_ = new QListWidget(this);
    lista_->setObjectName(QStringLiteral("LsLimites"));
    QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fija.setPointSize(9);
    lista_->setFont(fija);
    lista_->setEnabled(false);
    aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar_->setObjectName(QStringLiteral("CmOp0"));
    aceptar_->setDefault(true);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(rotulo_);
    columna->addWidget(lista_);
    columna->addWidget(aceptar_, 0, Qt::AlignRight);
    resize(480, 240);

    ConectarGuardado(aceptar_, &QPushButton::clicked, this, [this] {
        aceptar_->setEnabled(false);
        accept();
    });
    ConectarGuardado(lista_, &QListWidget::itemActivated, this, [this] { aceptar_->click(); });
}

QString SelecIVA::LineaActividad(const QString& epigrafe, const QString& descripcion) {
    return epigrafe.leftJustified(8, u' ', true) + QStringLiteral("  ") + descripcion;
}

void SelecIVA::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_)
        return;
    activada_ = true;
    // Every activity the opener passed, however many, as a list of epigraph, description and
    // counter, each whole; an unfinished last group is no activity.
    const QStringList partes = llamador_ ? llamador_->property("Parametros").toStringList()
                                         : QStringList();
    for (qsizetype i = 0; i + 2 < partes.size(); i += 3) {
        lista_->addItem(LineaActividad(partes.at(i), partes.at(i + 1)));
        valores_.append(partes.at(i + 2));
    }
    if (lista_->count() > 0) {
        lista_->setEnabled(true);
        lista_->setFocus();
        lista_->setCurrentRow(0);
    }
    PunteroPorDefecto();
}

void SelecIVA::done(int resultado) {
    // The answer is given once, on the first way out; the opener shows its own hourglass while it
    // accumulates.
    if (!respondida_ && llamador_) {
        const int fila = lista_->currentRow();
        llamador_->setProperty("Parametros", fila >= 0 && fila < valores_.size()
                                                 ? valores_.at(fila)
                                                 : QString());
    }
    respondida_ = true;
    valores_.clear();
    QDialog::done(resultado);
}
