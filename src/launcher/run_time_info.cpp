/*
 * Builds the missing-components window: two explanatory labels, two link labels carrying the
 * customer page in their Tag property, and a hidden red label for the failed step. The dialog
 * filters the link labels' mouse events itself, and a left release on either link opens the page
 * and closes the window. showEvent copies tag_ into the error label on every show, so setTag must
 * be called before the window is shown.
 */
#include "launcher/run_time_info.h"

#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/pagina_web.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace Vub {

RunTimeInfo::RunTimeInfo(const QString& web, QWidget* parent) : QDialog(parent) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("RunTimeInfo"));
    setWindowTitle(QStringLiteral("  Información para nuestros clientes"));
    setModal(true);

    auto* columna = new QVBoxLayout(this);
    auto* texto = new QLabel(
        QStringLiteral("Faltan componentes del sistema necesarios para el correcto funcionamiento "
                       "de nuestro programa: no se pueden crear bases de datos en este equipo. "
                       "Es necesario instalar en su equipo los componentes de bases de datos."),
        this);
    texto->setWordWrap(true);
    auto* descarga = new QLabel(
        QStringLiteral("Puede descargarlos de nuestra página web, accediendo al apartado "
                       "indicado o pulsando sobre el siguiente enlace: "),
        this);
    descarga->setWordWrap(true);
    columna->addWidget(texto);
    columna->addWidget(descarga);
    const QString enlaces[2] = {QStringLiteral("AREA de CLIENTES - Utilidades"),
                                QStringLiteral("Componentes del sistema")};
    for (int i = 0; i < 2; ++i) {
        lbWeb_[i] = new QLabel(enlaces[i], this);
        lbWeb_[i]->setObjectName(QStringLiteral("lbWeb%1").arg(i));
        // Each link keeps the page in its own Tag property, read back on click, so both links open
        // the same page.
        lbWeb_[i]->setProperty("Tag", web);
        lbWeb_[i]->setCursor(Qt::PointingHandCursor);
        QFont subrayada = lbWeb_[i]->font();
        subrayada.setUnderline(true);
        lbWeb_[i]->setFont(subrayada);
        QPalette azul = lbWeb_[i]->palette();
        azul.setColor(QPalette::WindowText, Qt::blue);
        lbWeb_[i]->setPalette(azul);
        // The dialog filters the label's events itself, so the label needs no subclass of its own.
        lbWeb_[i]->installEventFilter(this);
        columna->addWidget(lbWeb_[i]);
    }
    lbError_ = new QLabel(this);
    lbError_->setObjectName(QStringLiteral("LbError"));
    QPalette rojo = lbError_->palette();
    rojo.setColor(QPalette::WindowText, Qt::red);
    lbError_->setPalette(rojo);
    // Hidden until F1 shows it.
    lbError_->hide();
    columna->addWidget(lbError_);
    setMinimumWidth(460);
}

void RunTimeInfo::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Refreshed on every show, before the centring guard, so a changed tag always appears.
    lbError_->setText(tag_);
    // Centred only on the first show; later shows keep wherever the user moved the window.
    if (centrada_) return;
    centrada_ = true;
    // Centred whatever the screen's height: the user must see it.
    if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
        // frameGeometry includes the window decorations, so the whole window is centred.
        QRect marco = frameGeometry();
        marco.moveCenter(pantalla->availableGeometry().center());
        move(marco.topLeft());
    }
}

void RunTimeInfo::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F1) {
        // F1 only toggles the label and is not passed on to QDialog.
        lbError_->setVisible(!lbError_->isVisible());
        return;
    }
    // Other keys keep QDialog's handling, such as Escape closing the window.
    QDialog::keyPressEvent(evento);
}

bool RunTimeInfo::eventFilter(QObject* objeto, QEvent* evento) {
    // The press is taken, so that the release comes back to the link: a click.
    if (evento->type() == QEvent::MouseButtonPress && (objeto == lbWeb_[0] || objeto == lbWeb_[1]))
        return true;
    // Any left release is checked here, but only a release on one of the two links acts.
    if (evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        for (QLabel* enlace : lbWeb_) {
            if (objeto != enlace) continue;
            AbrirPaginaWeb(enlace->property("Tag").toString());
            // Closing after opening the page ends exec in the caller.
            close();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace Vub
