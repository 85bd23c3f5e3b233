/*
 * A manual update dialog: the user names a folder holding an update package, which is checked and
 * installed into the program directory. When an earlier version is found, the dialog can also go
 * back to it. On first showing it fills the folder box from the INI, shows or hides the back
 * button and queues recuperar, which deals with any installation left from before.
 * ValidarCarpetaUpdate and VolverVersionAnterior both call recuperar first, read a package with
 * LeerPaquete, hand it to Instalar and finish through terminarInstalacion. RegistrarActualizador
 * binds this dialog and the automatic one to their menu options.
 */
#include "utilities/buscar_update.h"

#include "core/capa_campo.h"
#include "core/aplicacion_guardada.h"
#include "core/campos_entrada.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "core/rutinas_gen.h"
#include "platform/ini/ini.h"
#include "platform/sistema/programas.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"
#include "utilities/buscar_update_auto.h"
#include "utilities/instalar_actualizacion.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Actualizacion {
namespace {

// Line break used in the messages that terminarInstalacion builds; two in a row leave a blank
// line.
const QString kSalto = QStringLiteral("\r\n");

// The last package installed, by program key: [General] PathActualizacionRUK.
QString ClaveUltimoPaquete() {
    return QStringLiteral("PathActualizacion") + ProgramaPropio().clave;
}

// This program's file in the program directory, as it is on disk; empty when it is not there.
QString ProgramaEnDirectorio() {
    // The file is searched in PathAplicacion under "Ruk" followed by the digits of kAnyoFiscal.
    return BuscarPrograma(PathAplicacion, QStringLiteral("Ruk") + QString::number(kAnyoFiscal));
}

} // namespace
} // namespace Actualizacion

BuscarUpdate::BuscarUpdate(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Actualizador de Versiones - Manual"));
    setModal(true);

    carpeta_ = new QLineEdit(this);
    carpeta_->setObjectName(QStringLiteral("Cmp0"));
    InstalarCapaCampo(carpeta_);
    // The filter on the folder box gives it F1 help, Ctrl+B browsing and select-all when it gains
    // focus.
    carpeta_->installEventFilter(this);
    auto* etiqueta = new QLabel(QStringLiteral("Carpeta con la actualización"), this);
    etiqueta->setBuddy(carpeta_);
    imBuscar_ = new QToolButton(this);
    imBuscar_->setObjectName(QStringLiteral("ImBuscar"));
    imBuscar_->setText(QStringLiteral("…"));
    imBuscar_->setToolTip(QStringLiteral(" Ctrl+B  Buscar Carpeta "));
    // NoFocus keeps Tab moving only between the box and the buttons; the browse button is reached
    // by clicking it or with Ctrl+B.
    imBuscar_->setFocusPolicy(Qt::NoFocus);
    ConectarGuardado(imBuscar_, &QToolButton::clicked, this, &BuscarUpdate::OpBuscar);

    anterior_ = new QPushButton(this);
    anterior_->setObjectName(QStringLiteral("CmAnterior"));
    anterior_->setAutoDefault(false);
    // The back button starts hidden; mostrarAnterior shows it and sets its caption only when an
    // earlier version is found.
    anterior_->hide();
    ConectarGuardado(anterior_, &QPushButton::clicked, this, &BuscarUpdate::VolverVersionAnterior);
    aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar_->setAutoDefault(false);
    ConectarGuardado(aceptar_, &QPushButton::clicked, this, &BuscarUpdate::ValidarCarpetaUpdate);
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    salir_->setAutoDefault(false);
    connect(salir_, &QPushButton::clicked, this, &QDialog::reject);

    auto* linea = new QHBoxLayout;
    linea->addWidget(carpeta_, 1);
    linea->addWidget(imBuscar_);
    auto* botones = new QHBoxLayout;
    botones->addWidget(anterior_);
    botones->addStretch(1);
    botones->addWidget(aceptar_);
    botones->addWidget(salir_);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(etiqueta);
    principal->addLayout(linea);
    principal->addLayout(botones);
    // The width is set to 520 and the height taken from the layout, before AjustarAPantalla adapts
    // the size to the screen.
    resize(520, sizeHint().height());
    AjustarAPantalla(this);
}

void BuscarUpdate::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Only the first showing sets things up, so later showings keep whatever the user has typed.
    if (activada_) return;
    activada_ = true;
    CentrarFormulario(this);
    // ValorBrw is cleared here so that, when the dialog ends, it holds a program path only if
    // terminarInstalacion put one there.
    ValorBrw.clear();
    carpeta_->setText(
        LeerIni(FicheroIni, QStringLiteral("General"), Actualizacion::ClaveUltimoPaquete()));
    mostrarAnterior();
    // Once the window shows, so that it can close at once.
    QMetaObject::invokeMethod(this, &BuscarUpdate::recuperar, Qt::QueuedConnection);
}

bool BuscarUpdate::recuperar() {
    // An empty aviso means nothing was left to recover, and false lets the caller go on. True
    // means the caller must not install: either terminarInstalacion has already ended the dialog,
    // or the earlier installation is half done or busy.
    const Instalacion::Recuperacion r = Instalacion::Recuperar(PathAplicacion);
    if (r.aviso.isEmpty()) return false;
    // Finished, or the running program's file put back: the program must start again.
    if (r.final.desenlace == Instalacion::Final::Desenlace::Terminada || !r.final.enUso.isEmpty()) {
        terminarInstalacion(r.aviso);
        return true;
    }
    Dialogos::Informacion(r.aviso);
    // A recovery can change which earlier version exists, so the back button is refreshed after
    // the message.
    mostrarAnterior();
    // Left half-way, or another program is still at it: nothing is installed over it.
    return r.final.desenlace == Instalacion::Final::Desenlace::AMedias ||
           r.final.desenlace == Instalacion::Final::Desenlace::Ocupada;
}

void BuscarUpdate::mostrarAnterior() {
    const auto anterior =
        Actualizacion::BuscarVersionAnterior(PathAplicacion, Actualizacion::ProgramaPropio());
    anterior_->setVisible(anterior.has_value());
    // The & in the caption makes Alt+V the button's shortcut; with no earlier version, the button
    // is hidden and its old caption left alone.
    if (anterior) anterior_->setText(QStringLiteral("&Volver a la versión ") + anterior->version);
}

bool BuscarUpdate::eventFilter(QObject* objeto, QEvent* evento) {
    // Only events for the folder box are handled. F1 and Ctrl+B are consumed, while focus-in
    // selects the text and still passes the event on.
    if (objeto == carpeta_) {
        if (evento->type() == QEvent::FocusIn) {
            SeleccionarTexto(carpeta_);
        } else if (evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            if (tecla->key() == Qt::Key_F1 && tecla->modifiers() == Qt::NoModifier) {
                MostrarAyuda();
                return true;
            }
            if (tecla->key() == Qt::Key_B && tecla->modifiers() == Qt::ControlModifier) {
                OpBuscar();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void BuscarUpdate::OpBuscar() {
    // The trimmed current text is the starting directory; when no directory comes back, the box
    // keeps its text.
    const std::optional<QString> elegida = Dialogos::Actual().elegirDirectorio(
        QStringLiteral("Carpeta con la actualización"), carpeta_->text().trimmed());
    if (elegida) carpeta_->setText(*elegida);
}

bool BuscarUpdate::ValidarCarpetaUpdate() {
    const QString carpeta = carpeta_->text().trimmed();
    // The trimmed text is written back so the box shows exactly what is checked and later saved,
    // and focus returns to it for each error message.
    carpeta_->setText(carpeta);
    carpeta_->setFocus();
    if (carpeta.isEmpty()) {
        Dialogos::Informacion(QStringLiteral("Se ha de informar la carpeta con la actualización."));
        return false;
    }
    if (!QFileInfo(carpeta).isDir()) {
        Dialogos::Informacion(QStringLiteral("No existe la carpeta con la actualización."));
        return false;
    }
    // recuperar runs again right before installing, so a recovery still pending is settled before
    // any new package goes in.
    if (recuperar()) return false;
    const Actualizacion::Programa propio = Actualizacion::ProgramaPropio();
    QString fallo;
    QString version;
    {
        // The wait pointer lives only in this block, so it is gone before any message box appears.
        PunteroEspera espera;
        const Actualizacion::Verificacion paquete =
            Actualizacion::LeerPaquete(carpeta, propio, Actualizacion::Sentido::Posterior);
        fallo = paquete.fallo;
        version = paquete.cabecera.version;
        if (fallo.isEmpty())
            fallo = Actualizacion::Instalar(PathAplicacion, paquete, propio);
    }
    if (!fallo.isEmpty()) {
        Dialogos::Informacion(fallo);
        return false;
    }
    // The folder is remembered only after a successful install, so a failed attempt leaves the
    // earlier INI value as it was.
    GrabarIni(FicheroIni, QStringLiteral("General"), Actualizacion::ClaveUltimoPaquete(), carpeta);
    terminarInstalacion(QStringLiteral("Se ha instalado la versión %1 del programa.").arg(version));
    return true;
}

bool BuscarUpdate::VolverVersionAnterior() {
    // The question's default button is the second one, No. Here Instalar is given no program, and
    // the folder is not written to the INI.
    if (recuperar()) return false;
    const Actualizacion::Programa propio = Actualizacion::ProgramaPropio();
    const auto anterior = Actualizacion::BuscarVersionAnterior(PathAplicacion, propio);
    // If no earlier version is found any more, nothing happens and no message is shown.
    if (!anterior) return false;
    if (Dialogos::Mensaje(
            QStringLiteral("¿Desea volver a la versión %1 del programa?").arg(anterior->version),
            Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta + Dialogos::Defecto::Segundo,
            QStringLiteral("Información")) != Dialogos::Respuesta::Si)
        return false;
    QString fallo;
    {
        PunteroEspera espera;
        const Actualizacion::Verificacion paquete = Actualizacion::LeerPaquete(
            anterior->carpeta, propio, Actualizacion::Sentido::Cualquiera);
        fallo = paquete.fallo;
        if (fallo.isEmpty())
            fallo = Actualizacion::Instalar(PathAplicacion, paquete, std::nullopt);
    }
    if (!fallo.isEmpty()) {
        Dialogos::Informacion(fallo);
        return false;
    }
    terminarInstalacion(
        QStringLiteral("Se ha vuelto a la versión %1 del programa.").arg(anterior->version));
    return true;
}

void BuscarUpdate::terminarInstalacion(const QString& aviso) {
    // The directory is searched after the install, so the new file is what gets found;
    // RecordarProgramaInstalado receives the result even when it is empty. A found file goes into
    // ValorBrw and the user is told the program will restart; otherwise the user is asked to
    // restart it by hand. The dialog accepts in both cases.
    const QString programa = Actualizacion::ProgramaEnDirectorio();
    Actualizacion::RecordarProgramaInstalado(programa);
    if (programa.isEmpty()) {
        Dialogos::Informacion(aviso + Actualizacion::kSalto + Actualizacion::kSalto +
                              QStringLiteral("Cierre el programa y vuelva a iniciarlo."));
    } else {
        Dialogos::Informacion(aviso + Actualizacion::kSalto + Actualizacion::kSalto +
                              QStringLiteral("El programa se cerrará y se iniciará de nuevo."));
        ValorBrw = programa;
    }
    accept();
}

void RegistrarActualizador() {
    // Each option builds a new dialog on the stack and runs it with exec, so nothing carries over
    // from one opening to the next. The main services get a check that calls ProgramaVerificado.
    Opciones::Registrar(QStringLiteral("BuscarUpdate"), [](const Apertura&) {
        BuscarUpdate ventana;
        ventana.exec();
    });
    Opciones::Registrar(QStringLiteral("BuscarUpdateAuto"), [](const Apertura&) {
        BuscarUpdateAuto ventana;
        ventana.exec();
    });
    Opciones::ServiciosPrincipal().actualizacionVerificada = [](const QString& programa) {
        return Actualizacion::ProgramaVerificado(programa);
    };
}
