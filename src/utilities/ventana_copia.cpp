/*
 * Builds the dialog that the backup and restore windows share, then lends it to them through
 * protected helpers. The constructor lays out the warning naming the responsible user, the origin
 * and destination labels, the folder button beside one of them, the progress label and the two
 * buttons. A derived window runs its work through ejecutar, which sets trabajando_ and turns the
 * buttons off; while that flag is set, closeEvent and reject do nothing. During the run,
 * mostrarProgreso repaints the progress label, and elegirCarpeta fills a label from a directory
 * dialog.
 */
#include "utilities/ventana_copia.h"

#include "core/globales.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/selec_dir.h"
#include "platform/ui/ajuste_pantalla.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

// Grid rows: 0 is the warning across three columns, 1 and 2 are origin and destination, 4 is
// progress and 5 is the buttons. Column 2 holds the folder button on the row that elegirOrigen
// picks. This constructor leaves row 3 empty.
VentanaCopia::VentanaCopia(const QString& nombre, const QString& titulo, const QString& encargado,
                           bool elegirOrigen, QWidget* padre)
    : QDialog(padre) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    setModal(true);

    rejilla_ = new QGridLayout(this);
    lbAviso_ = new QLabel(QStringLiteral("¡¡ Aviso  IMPORTANTE !!\nPara ejecutar este proceso se "
                                         "aconseja que nadie esté trabajando con las aplicaciones "
                                         "de VUB (sólo el usuario encargado de ") +
                              encargado + QStringLiteral(")."),
                          this);
    lbAviso_->setObjectName(QStringLiteral("LbAviso"));
    lbAviso_->setWordWrap(true);
    lbAviso_->setAlignment(Qt::AlignCenter);
    QFont negrita = lbAviso_->font();
    negrita.setBold(true);
    lbAviso_->setFont(negrita);
    lbAviso_->setStyleSheet(QStringLiteral("color: #c00000;"));
    rejilla_->addWidget(lbAviso_, 0, 0, 1, 3);

    lbOri_ = new QLabel(this);
    lbOri_->setObjectName(QStringLiteral("LbOri"));
    lbDes_ = new QLabel(this);
    lbDes_->setObjectName(QStringLiteral("LbDes"));
    for (QLabel* etiqueta : {lbOri_, lbDes_}) {
        // A plain frame on the window's colour: shown, not typed (the folder button chooses).
        etiqueta->setFrameStyle(QFrame::Box | QFrame::Plain);
        etiqueta->setStyleSheet(QStringLiteral("QLabel { color: palette(window-text); "
                                               "background: palette(window); "
                                               "border: 1px solid palette(mid); padding: 2px; }"));
        etiqueta->setMinimumWidth(360);
        etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    im_ = new QToolButton(this);
    // The name is "Im0" when the button chooses the origin and "Im1" when it chooses the
    // destination, matching the tooltips below.
    im_->setObjectName(QStringLiteral("Im%1").arg(elegirOrigen ? 0 : 1));
    im_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    im_->setToolTip(elegirOrigen ? QStringLiteral(" Buscar Origen ")
                                 : QStringLiteral(" Buscar Destino "));
    im_->setAutoRaise(true);
    rejilla_->addWidget(new QLabel(QStringLiteral("Origen:"), this), 1, 0);
    rejilla_->addWidget(lbOri_, 1, 1);
    rejilla_->addWidget(new QLabel(QStringLiteral("Destino:"), this), 2, 0);
    rejilla_->addWidget(lbDes_, 2, 1);
    rejilla_->addWidget(im_, elegirOrigen ? 1 : 2, 2);

    lbFich_ = new QLabel(this);
    lbFich_->setObjectName(QStringLiteral("LbFich"));
    rejilla_->addWidget(lbFich_, 4, 0, 1, 3);

    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    inicio_ = new QPushButton(QStringLiteral("&Inicio"), this);
    // "CmOp1" is "&Inicio" and "CmOp0" is "&Salir", the same numbering that CmOp(indice) uses.
    inicio_->setObjectName(QStringLiteral("CmOp1"));
    inicio_->setDefault(true);
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    salir_->setObjectName(QStringLiteral("CmOp0"));
    // Salir is not auto-default, so Enter still starts "&Inicio" while Salir has focus.
    salir_->setAutoDefault(false);
    fila->addWidget(inicio_);
    fila->addWidget(salir_);
    rejilla_->addLayout(fila, 5, 0, 1, 3);
    // Salir goes through the overridden reject below, so it has no effect during a run.
    connect(salir_, &QPushButton::clicked, this, &QDialog::reject);
    AjustarAPantalla(this);
}

void VentanaCopia::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The window is centred only on its first show; a window shown again keeps the position the
    // user gave it.
    if (centrada_) return;
    centrada_ = true;
    CentrarFormulario(this);
}

void VentanaCopia::closeEvent(QCloseEvent* evento) {
    if (trabajando_) {
        // The event is ignored rather than passed on, so the window stays open until the run ends.
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void VentanaCopia::reject() {
    // Escape and Salir both end up here.
    if (!trabajando_) QDialog::reject();
}

void VentanaCopia::mostrarProgreso(const QString& texto) {
    lbFich_->setText(texto);
    // Painted now; the user's clicks wait until the run ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The operation runs synchronously on the GUI thread. The window stays painted meanwhile only
// through mostrarProgreso's processEvents calls.
void VentanaCopia::ejecutar(const std::function<void()>& operacion) {
    trabajando_ = true;
    lbFich_->clear();
    for (QWidget* control : {static_cast<QWidget*>(inicio_), static_cast<QWidget*>(salir_),
                             static_cast<QWidget*>(im_)})
        control->setEnabled(false);
    operacion();
    for (QWidget* control : {static_cast<QWidget*>(inicio_), static_cast<QWidget*>(salir_),
                             static_cast<QWidget*>(im_)})
        control->setEnabled(true);
    lbFich_->clear();
    trabajando_ = false;
}

void VentanaCopia::elegirCarpeta(QLabel* etiqueta, const QString& titulo) {
    // An empty answer (a cancelled dialog) leaves the label's earlier text in place. ValorBrw is
    // cleared whatever the answer.
    const QString elegida = SelecDir::Elegir(titulo, QDir::rootPath());
    ValorBrw.clear();
    if (elegida.isEmpty()) return;
    // For example, "/mnt/copia" becomes "/mnt/copia/", while "/" stays "/".
    etiqueta->setText(elegida.endsWith(u'/') ? elegida : elegida + u'/');
}
