/*
 * Keeps at most one small, non-modal tool window in gCargado. Cargar makes it on demand, Cargado
 * returns it or nullptr, and Descargar deletes it. Because the window deletes itself on close and
 * gCargado is a QPointer, a window closed by the user also leaves Cargado returning nullptr.
 * permitirCancelar shows or hides the Cancelar button and clears the cancelado_ mark that the
 * button's click sets.
 */
#include "core/en_proceso.h"

#include "core/aplicacion_guardada.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/twips.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace {

// QPointer becomes null when the window is destroyed, whether by Descargar or by closing.
QPointer<EnProceso> gCargado;

// Converted to pixels by TwipsAPixeles for the fixed size and the centring.
const QSize kTamano(3555, 1170); // twips

} // namespace

EnProceso* EnProceso::Cargado() {
    return gCargado.data();
}

EnProceso* EnProceso::Cargar() {
    if (!gCargado) gCargado = new EnProceso;
    return gCargado.data();
}

void EnProceso::permitirCancelar(bool si) {
    // The mark is cleared so that a cancel left over from an earlier task cannot stop the next
    // one.
    cancelado_ = false;
    cmCancelar_->setVisible(si);
}

void EnProceso::Descargar() {
    // Deleting nullptr does nothing, so Descargar is harmless when no window is loaded.
    delete gCargado.data();
}

EnProceso::EnProceso() : QDialog(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("EnProceso"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    const QSize tamano = TwipsAPixeles(kTamano);
    setFixedSize(tamano);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, ColorDesdeBgr(0x00D5EEFC));
    setPalette(fondo);

    auto* imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("ImProceso"));
    imagen->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    // Centred vertically: (height − 32) / 2.
    imagen->setGeometry(12, (tamano.height() - 32) / 2, 32, 32);

    lbMsg_ = new QLabel(QStringLiteral("En proceso ..."), this);
    lbMsg_->setObjectName(QStringLiteral("LbMsg"));
    QFont letra(QStringLiteral("Sans Serif"));
    letra.setStyleHint(QFont::SansSerif);
    letra.setPointSizeF(9.75);
    lbMsg_->setFont(letra);
    QPalette texto = lbMsg_->palette();
    texto.setColor(QPalette::WindowText, ColorDesdeBgr(0x00404040));
    lbMsg_->setPalette(texto);
    lbMsg_->move(60, (tamano.height() - lbMsg_->sizeHint().height()) / 2);
    lbMsg_->adjustSize();

    cmCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmCancelar_->setObjectName(QStringLiteral("CmCancelar"));
    cmCancelar_->setAutoDefault(false);
    cmCancelar_->adjustSize();
    cmCancelar_->move(tamano.width() - cmCancelar_->width() - 8,
                      tamano.height() - cmCancelar_->height() - 6);
    cmCancelar_->hide();
    // The click only sets the mark; the running task reads it through cancelado().
    ConectarGuardado(cmCancelar_, &QPushButton::clicked, this, [this] { cancelado_ = true; });

    // Always in the middle of the screen, whatever its height.
    const QSize pantalla = Pantalla::TamanoTwips();
    // Centred in twips: on a screen 15360 twips wide, x is (15360 − 3555) / 2 = 5902.
    move(TwipsAPixeles(QPoint((pantalla.width() - kTamano.width()) / 2,
                              (pantalla.height() - kTamano.height()) / 2)));
}
