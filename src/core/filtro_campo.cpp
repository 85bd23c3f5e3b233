#include "core/filtro_campo.h"

#include "core/campos_entrada.h"
#include "core/campos_mantenimiento.h"
#include "core/ventana_mantenimiento.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The characters a field's format filters: the printable ones and Backspace, Enter and Esc.
// Other control characters are shortcuts (copy, paste, undo) and pass untouched.
bool EsTecleado(QChar c) {
    return (c >= u' ' && c != u'\x7f') || c == Caracter::Retroceso || c == Caracter::Intro ||
           c == Caracter::Escape;
}

} // namespace

FiltroCampo::FiltroCampo(QLineEdit* campo, VentanaMantenimiento* ventana, int indice)
    : QObject(campo), campo_(campo), ventana_(ventana),
      vive_(ventana ? ventana->vive() : std::make_shared<const bool>(false)), indice_(indice) {
    campo->installEventFilter(this);
}

FiltroCampo* FiltroCampo::Instalar(QLineEdit* campo) {
    return campo ? new FiltroCampo(campo, nullptr, -1) : nullptr;
}

FiltroCampo* FiltroCampo::Instalar(QLineEdit* campo, VentanaMantenimiento& ventana, int indice) {
    return campo ? new FiltroCampo(campo, &ventana, indice) : nullptr;
}

bool FiltroCampo::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != campo_)
        return false;
    switch (evento->type()) {
    case QEvent::KeyPress:
        return tecla(static_cast<QKeyEvent*>(evento));
    case QEvent::FocusIn:
        // Coming back from another window or a pop-up is no new entry.
        if (deVentana() && !dentro_) {
            // A passed-over field is never entered, so leaving it marks nothing.
            dentro_ = !CampoSaltado(ventana_->nombre(), indice_);
            EntrarCampo(*ventana_, indice_);
        }
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (deVentana() && dentro_ && motivo != Qt::ActiveWindowFocusReason &&
            motivo != Qt::PopupFocusReason) {
            dentro_ = false;
            SalirCampo(*ventana_, indice_);
        }
        return false;
    }
    default:
        return false;
    }
}

bool FiltroCampo::tecla(QKeyEvent* evento) {
    int codigo = evento->key();
    const Qt::KeyboardModifiers estado = evento->modifiers();
    if (deVentana())
        TeclasCampoMnt(*ventana_, indice_, codigo, estado);
    else
        TeclasNavegacion(codigo, estado);
    // Enter never types, whatever modifier it comes with.
    if (codigo == 0 || codigo == Qt::Key_Return || codigo == Qt::Key_Enter)
        return true;

    const QString texto = evento->text();
    if (texto.size() != 1 || !EsTecleado(texto[0]) ||
        (estado & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QChar caracter = texto[0];
    FiltrarTeclaCampo(campo_, caracter);
    if (caracter == texto[0])
        return false;
    if (!caracter.isNull())
        campo_->insert(QString(caracter));
    return true;
}
