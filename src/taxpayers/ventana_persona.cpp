/*
 * Shared behaviour for person cards. The NIF in field 0 is checked whenever it is left, and a
 * duplicate is warned about in one of three ways chosen by the Persona settings. A floating lookup
 * button follows the focused field when that field has a lookup. Keys handled are Ctrl+L, Enter
 * and F4. nifEntrada_ holds the NIF as it stood on entry, so only a changed NIF is checked.
 * comprobacion_ is opened in abrir only for the full-table check and is closed in the destructor.
 */
#include "taxpayers/ventana_persona.h"

#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/contribuyente_actual.h"
#include "core/herramientas_campo.h"
#include "core/paso_salida.h"
#include "core/propiedades_control.h"
#include "core/rutinas_mail.h"
#include "core/tratar_error.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/diccionario_campos.h"
#include "platform/db/cerrar_recordset.h"
#include "platform/db/constantes_dao.h"
#include "platform/ui/dialogos.h"
#include "taxpayers/boton_epigrafe.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

VentanaPersona::VentanaPersona(const QString& nombre, const QString& titulo, int carpeta,
                               const QString& codigo, const Persona& persona,
                               std::initializer_list<Etiqueta> etiquetas, QWidget* padre)
    : VentanaFichero(nombre, titulo, carpeta, codigo, etiquetas, padre), persona_(persona) {
    imBrw_ = CrearBotonConsulta(this, QStringLiteral("Consultar (Ctrl+L)"));
    // The NIF is checked whichever way its box is left, and at the save when it never was.
    PasoSalida::Instalar(Cmp(0), vive(), [this] { return comprobarNif(); });
    // The second NIF is only validated; its step always returns true, so it never holds the user
    // in the field.
    if (QLineEdit* otro = Cmp(persona_.otroNif))
        PasoSalida::Instalar(otro, vive(), [otro] {
            ValidarNif(otro);
            return true;
        });
}

VentanaPersona::~VentanaPersona() {
    CerrarAlSalir(comprobacion_);
}

bool VentanaPersona::abrir() {
    // The full-table check opens the window's first dictionary table read-only on its "Principal"
    // index. If it cannot be opened, the window is unloaded and abrir fails.
    if (persona_.comprobacion == Comprobacion::TablaCompleta) {
        const DiccionarioVentana* d = DiccionarioDeVentana(objectName());
        const QString tabla = d && !d->tablas.isEmpty() ? d->tablas.first() : QString();
        const auto abierta = ConReintento(objectName(), QStringLiteral("AbrirFicheros%()"), tabla,
                                          [&] {
            Recordset rs = DbDatos.openRecordset(tabla, TipoRecordset::Tabla,
                                                 OpcionRecordset::SoloLectura);
            rs.setIndex(QStringLiteral("Principal"));
            return rs;
        });
        if (!abierta) {
            descargar();
            return false;
        }
        comprobacion_ = *abierta;
    }
    return VentanaFichero::abrir();
}

void VentanaPersona::ImBrw_Click() {
    bool ok = false;
    // The tag holds the field index set by entrarCampo; a tag that is not a number, or a field
    // without a button, does nothing.
    const int indice = Tag(imBrw_).toInt(&ok);
    if (ok && persona_.conBoton.contains(indice))
        consultar(indice);
}

void VentanaPersona::trasPresentar(Recordset& rs) {
    VentanaFichero::trasPresentar(rs);
    // A freshly shown record sets the reference NIF and clears any earlier warning.
    nifEntrada_ = Cmp(0) ? Cmp(0)->text().trimmed() : QString();
    nifAvisado_ = false;
}

bool VentanaPersona::nifRepetido(const QString& nif) {
    const QString codigo = codigoContribuyente();
    try {
        // The card's own stored NIF, deleted and typed back, is no duplicate of itself.
        if (persona_.comprobacion != Comprobacion::TablaCompleta) {
            Recordset* propio = recordset();
            if (propio && propio->isOpen() && !propio->eof() && !propio->bof() &&
                propio->value(QStringLiteral("Nif")).toString().trimmed().compare(nif, Qt::CaseInsensitive) == 0)
                return false;
        }
        switch (persona_.comprobacion) {
        case Comprobacion::TablaCompleta: {
            // Walks forward from the first match while Codigo and Nif still agree. Example: with
            // the shown card at Contador 3 and matches at 3 and 7, the one at 7 makes it a
            // duplicate. Shown with no Contador, any match does.
            if (!comprobacion_.isOpen() || !BuscarCodigoNif(codigo, nif, comprobacion_))
                return false;
            // The card shown, once saved with this NIF, is no duplicate of itself: only another
            // card of the taxpayer with the NIF is.
            Recordset* propio = recordset();
            const QVariant contador = propio && propio->isOpen() && !propio->eof()
                                          ? propio->value(QStringLiteral("Contador"))
                                          : QVariant();
            for (; !comprobacion_.eof(); comprobacion_.moveNext()) {
                if (comprobacion_.value(QStringLiteral("Codigo")).toString().compare(codigo, Qt::CaseInsensitive) != 0 ||
                    comprobacion_.value(QStringLiteral("Nif")).toString().trimmed().compare(nif, Qt::CaseInsensitive) != 0)
                    break;
                if (contador.isNull() || comprobacion_.value(QStringLiteral("Contador")) != contador)
                    return true;
            }
            return false;
        }
        case Comprobacion::SociosCompartido:
            // Checks only when the shared partners recordset is open.
            return RsSocios.isOpen() && BuscarCodigoNif(codigo, nif, RsSocios);
        case Comprobacion::Representante:
            return ExisteRepresentante(codigo, nif);
        }
    } catch (const ErrorSistema&) {
        // The warning is a help, never a stop: a check that cannot run warns of nothing.
    }
    return false;
}

void VentanaPersona::entrarCampo(int indice) {
    if (indice == 0)
        nifEntrada_ = Cmp(0)->text().trimmed();
    QLineEdit* campo = Cmp(indice);
    // A field with no lookup hides the button; one with a lookup gets it placed just right of the
    // field, at the same height, tagged with the field index.
    if (!persona_.conBoton.contains(indice)) {
        imBrw_->hide();
        return;
    }
    const QRect g = campo->geometry();
    imBrw_->setGeometry(g.right() + 1, g.top(), imBrw_->width(), g.height());
    PonerTag(imBrw_, QString::number(indice));
    imBrw_->show();
    imBrw_->raise();
}

bool VentanaPersona::comprobarNif() {
    const QString nif = ValidarNif(Cmp(0));
    // Checks only a NIF changed since entry, and never blocks leaving the field.
    nifAvisado_ = nif != nifEntrada_ && nifRepetido(nif);
    if (nifAvisado_) Dialogos::Informacion(QString::fromUtf8(persona_.duplicado));
    return true; // the warning is all it does
}

bool VentanaPersona::teclaCampo(int indice, QKeyEvent* tecla) {
    // Only Shift, Ctrl and Alt are compared, so other modifiers such as the keypad one do not stop
    // a match.
    const Qt::KeyboardModifiers estado =
        tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QLineEdit* campo = Cmp(indice);
    if (tecla->key() == Qt::Key_L && estado == Qt::ControlModifier &&
        persona_.conCtrlL.contains(indice)) {
        consultar(indice);
        return true;
    }
    const bool intro = (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
                       estado == Qt::NoModifier;
    // Enter on a NIF field runs its exit check at once. On field 0, after a warning and with
    // retenerFoco set, the key is consumed so focus stays.
    if (intro && (indice == 0 || indice == persona_.otroNif)) {
        if (PasoSalida* paso = PasoSalida::De(campo)) paso->ejecutar();
        if (indice == 0 && nifAvisado_ && persona_.retenerFoco) return true;
    } else if (tecla->key() == Qt::Key_F4) {
        if (indice == persona_.telefono)
            LlamarTelefono(campo->text());
        else if (indice == persona_.email)
            EnviarMailTo(campo->text(), QString(), QString(), QString(), QString());
    }
    // Returning false lets the key continue to the field and the base window.
    return false;
}

bool VentanaPersona::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == imBrw_)
        return FiltrarBotonConsulta(evento, [this] { ImBrw_Click(); });
    if (auto* campo = qobject_cast<QLineEdit*>(objeto)) {
        const int indice = IndiceControl(campo);
        // Only this window's own fields, matched by their control index, are handled here.
        if (Cmp(indice) == campo) {
            if (evento->type() == QEvent::FocusIn) {
                // Coming back from a message or another window is no new entry.
                if (campoDentro_ != indice) {
                    campoDentro_ = indice;
                    entrarCampo(indice);
                }
            } else if (evento->type() == QEvent::FocusOut) {
                // Losing focus to another window or to a popup keeps campoDentro_, so coming back
                // does not rerun entrarCampo.
                const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
                if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason &&
                    campoDentro_ == indice)
                    campoDentro_ = -1;
            } else if (evento->type() == QEvent::KeyPress &&
                       teclaCampo(indice, static_cast<QKeyEvent*>(evento))) {
                return true;
            }
        }
    }
    return VentanaFichero::eventFilter(objeto, evento);
}
