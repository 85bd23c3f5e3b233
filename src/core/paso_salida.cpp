#include "core/paso_salida.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

PasoSalida::PasoSalida(QLineEdit* campo, std::shared_ptr<const bool> vive, Paso paso)
    : QObject(campo), campo_(campo), vive_(std::move(vive)), paso_(std::move(paso)) {
    // Every change of the text comes as textChanged, the user's with textEdited just before it.
    connect(campo, &QLineEdit::textEdited, this, [this] { tecleado_ = true; });
    connect(campo, &QLineEdit::textChanged, this, [this] {
        pendiente_ = tecleado_;
        tecleado_ = false;
    });
    campo->installEventFilter(this);
}

PasoSalida* PasoSalida::Instalar(QLineEdit* campo, std::shared_ptr<const bool> vive, Paso paso) {
    if (!campo || !paso) return nullptr;
    return new PasoSalida(campo, vive ? std::move(vive) : std::make_shared<const bool>(true),
                          std::move(paso));
}

PasoSalida* PasoSalida::De(const QLineEdit* campo) {
    if (!campo) return nullptr;
    for (QObject* hijo : campo->children())
        if (auto* paso = dynamic_cast<PasoSalida*>(hijo)) return paso;
    return nullptr;
}

bool PasoSalida::ejecutar() {
    pendiente_ = false;
    // A message of the step takes the focus: that leave is no second way out.
    if (corriendo_ || !*vive_) return true;
    corriendo_ = true;
    QPointer<PasoSalida> yo(this);
    const bool correcto = paso_();
    if (yo) {
        corriendo_ = false;
        // A value that cannot stay is checked again at the save.
        pendiente_ = !correcto;
    }
    return correcto;
}

bool PasoSalida::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != campo_ || evento->type() != QEvent::FocusOut || !pendiente_) return false;
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
    // Another window or a pop-up over this one is no leave; nor is a window going away.
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason ||
        !campo_->isVisible())
        return false;
    ejecutar();
    return false;
}

bool EjecutarPasosPendientes(QWidget* ventana) {
    if (!ventana) return true;
    for (QLineEdit* campo : ventana->findChildren<QLineEdit*>()) {
        PasoSalida* paso = PasoSalida::De(campo);
        // Only the window's own boxes: a window opened over it keeps its steps.
        if (!paso || !paso->pendiente() || !campo->isEnabled() || campo->window() != ventana->window())
            continue;
        QPointer<QLineEdit> vivo(campo);
        if (!paso->ejecutar()) {
            if (vivo && vivo->isVisible()) vivo->setFocus();
            return false;
        }
    }
    return true;
}
