#include "core/filtro_campo.h"

#include "core/campos_entrada.h"
#include "core/capa_campo.h"
#include "core/campos_mantenimiento.h"
#include "core/ventana_mantenimiento.h"

#include "core/propiedades_control.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// The selection made as the focus comes in. The click that brought the focus reaches the box
// after it: swallowed up to its release, it cannot put the caret in or drag a selection.
class SeleccionEntrada : public QObject {
public:
    SeleccionEntrada(QLineEdit* campo, bool soloNumeros)
        : QObject(campo), campo_(campo), soloNumeros_(soloNumeros) {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto != campo_)
            return false;
        switch (evento->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
            // Back from another window or a pop-up the caret stays where the user left it.
            if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
                return false;
            if (soloNumeros_ && !EsFormatoNumerico(Tag(campo_)))
                return false;
            campo_->selectAll();
            clic_ = motivo == Qt::MouseFocusReason;
            return false;
        }
        case QEvent::FocusOut:
            clic_ = false;
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
            if (clic_ && static_cast<QMouseEvent*>(evento)->buttons() == Qt::LeftButton)
                return true;
            clic_ = false;
            return false;
        case QEvent::MouseButtonRelease:
            if (clic_ && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
                clic_ = false;
                return true;
            }
            clic_ = false;
            return false;
        default:
            return false;
        }
    }

private:
    QLineEdit* campo_;
    bool soloNumeros_;
    bool clic_ = false; // the focus came with a click not yet released
};

// The characters a field's format filters: the printable ones and Backspace, Enter and Esc.
// Other control characters are shortcuts (copy, paste, undo) and pass untouched.
bool EsTecleado(QChar c) {
    return (c >= u' ' && c != u'\x7f') || c == Caracter::Retroceso || c == Caracter::Intro ||
           c == Caracter::Escape;
}

} // namespace

bool EsFormatoNumerico(const QString& formato) {
    if (formato.isEmpty())
        return false;
    const QChar letra = formato.front();
    return letra == u'N' || letra == u'n' || letra == u'D' || letra == u'S' || letra == u'B';
}

void SeleccionarAlEntrar(QLineEdit* campo, bool soloNumeros) {
    if (campo)
        new SeleccionEntrada(campo, soloNumeros);
}

FiltroCampo::FiltroCampo(QLineEdit* campo, VentanaMantenimiento* ventana, int indice)
    : QObject(campo), campo_(campo), ventana_(ventana),
      vive_(ventana ? ventana->vive() : std::make_shared<const bool>(false)), indice_(indice) {
    // Installed first, so that it selects after the field has been entered and formatted.
    SeleccionarAlEntrar(campo, true);
    // A paste, a cut, a drop and undo meet the check of the field's format as its keys do.
    InstalarCapaCampo(campo);
    // SalirCampo names what the window's field cannot read.
    if (ventana)
        SalidaConPasoPropio(campo);
    campo->installEventFilter(this);
    connect(campo, &QLineEdit::textEdited, this, [this] {
        if (deVentana() && dentro_) CampoTecleado(*ventana_, indice_);
    });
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
        TeclasNavegacion(codigo, estado, campo_);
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
