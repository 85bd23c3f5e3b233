/*
 * Shows the repair dialog: a file field with a chooser button, INICIO and Salir. OpReparar checks
 * that the file exists and that there is room, disables INICIO, and runs
 * Reparacion::RepararCompactar under a wait pointer. It then tells the user the outcome: the final
 * notice with the lost rows and where the original is kept, advice about the weekly copy when the
 * engine reports FormatoNoReconocido, or the error's own text. RegistrarReparacion ties this
 * dialog and the analysis dialog to their option names, and each is opened modally over the active
 * window.
 */
#include "utilities/reparar_bd.h"

#include "core/capa_campo.h"
#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "platform/db/errores_jet.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"
#include "utilities/analisis_bd.h"
#include "utilities/analizar_bd.h"
#include "utilities/reparacion.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <optional>

namespace reparar_bd {
namespace {

using namespace Reparacion;

const QString kTitulo = QStringLiteral("VUB Informática - Reparar Bases de Datos");

// What the user is told at the end: what could not be read, and where the file as it was is kept.
QString AvisoFinal(const ResultadoReparacion& r) {
    QString texto = QStringLiteral("Final del proceso de reparacón.");
    const QStringList perdidas = LineasPerdidas(r.informe);
    // The block about lost rows appears only when some table lost rows; the path of the kept
    // original ends every notice.
    if (!perdidas.isEmpty())
        texto += QStringLiteral("\n\nNo se han podido leer todos los registros de la base de "
                                "datos:\n") +
                 perdidas.join(u'\n');
    return texto + QStringLiteral("\n\nLa base de datos tal como estaba se conserva en ") +
           QDir::toNativeSeparators(r.original) + u'.';
}

} // namespace
} // namespace reparar_bd

RepararBD::RepararBD(const QString& fichero, QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("RepararBD"));
    setWindowTitle(reparar_bd::kTitulo);
    setModal(true);
    auto* rotulo = new QLabel(QStringLiteral("Partición y nombre de la base de datos a restaurar"), this);
    fichero_ = new QLineEdit(fichero, this);
    fichero_->setObjectName(QStringLiteral("Cmp0"));
    fichero_->setMinimumWidth(360);
    InstalarCapaCampo(fichero_);
    // Through this filter, Return and Enter in the field move the focus on, and the text is
    // selected again on each focus.
    fichero_->installEventFilter(this);
    buscar_ = new QToolButton(this);
    buscar_->setObjectName(QStringLiteral("Image1"));
    buscar_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    buscar_->setToolTip(QStringLiteral(" Buscar Fichero "));
    buscar_->setFocusPolicy(Qt::NoFocus);
    inicio_ = new QPushButton(QStringLiteral("INICIO"), this);
    inicio_->setObjectName(QStringLiteral("CmOp1"));
    // Neither push button is auto-default, so taking the focus does not make either one the
    // default.
    inicio_->setAutoDefault(false);
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    salir_->setObjectName(QStringLiteral("CmOp0"));
    salir_->setAutoDefault(false);
    progreso_ = new QLabel(this);
    progreso_->setObjectName(QStringLiteral("Lb1"));
    // Hidden until a repair runs; OpReparar shows it with "Analizando ..." and hides it when the
    // repair ends.
    progreso_->hide();

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(rotulo, 0, 0, 1, 2);
    rejilla->addWidget(fichero_, 1, 0);
    rejilla->addWidget(buscar_, 1, 1);
    rejilla->addWidget(progreso_, 2, 0, 1, 2);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(inicio_);
    botones->addWidget(salir_);
    rejilla->addLayout(botones, 3, 0, 1, 2);

    ConectarGuardado(buscar_, &QToolButton::clicked, this, &RepararBD::OpBuscarBD);
    ConectarGuardado(inicio_, &QPushButton::clicked, this, &RepararBD::OpReparar);
    // Salir only rejects the dialog; nothing is cleaned up here.
    connect(salir_, &QPushButton::clicked, this, &QDialog::reject);
    AjustarAPantalla(this);
}

void RepararBD::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Centring and the first focus happen on the first show only; later show events leave the
    // position and focus as they are.
    if (mostrada_)
        return;
    mostrada_ = true;
    CentrarFormulario(this);
    fichero_->setFocus();
}

bool RepararBD::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == fichero_) {
        if (evento->type() == QEvent::FocusIn) {
            // After the click that gave the focus has placed the caret.
            QTimer::singleShot(0, fichero_, [this] { SeleccionarTexto(fichero_); });
        } else if (evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            // Only Return or Enter without modifiers is consumed, moving the focus to the next
            // control; every other key goes on to the dialog's own filter.
            if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
                tecla->modifiers() == Qt::NoModifier) {
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void RepararBD::mensaje(const QString& texto) {
    Dialogos::Mensaje(texto, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                      windowTitle());
}

void RepararBD::OpBuscarBD() {
    // The chooser starts from the field's text and offers MDB files in three spellings of the
    // extension. A cancelled chooser leaves the field as it was.
    const std::optional<QString> elegido = Dialogos::Actual().abrirFichero(
        windowTitle(), fichero_->text(),
        QStringLiteral("Archivos MDB (*.mdb *.MDB *.Mdb);;Todos los archivos (*)"));
    // The name as chosen: on this system two spellings are two files.
    if (elegido)
        fichero_->setText(*elegido);
}

void RepararBD::OpReparar() {
    using namespace Reparacion;
    const QString ruta = fichero_->text();
    // An empty name, a folder or a missing file all get the same message, and the focus returns to
    // the field.
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) {
        mensaje(QStringLiteral("No existe la base de datos en la partición informada."));
        fichero_->setFocus();
        return;
    }
    if (!HayEspacioParaReparar(ruta)) {
        mensaje(AvisoSinEspacio(UnidadDe(ruta)));
        fichero_->setFocus();
        return;
    }
    inicio_->setEnabled(false);
    progreso_->setText(QStringLiteral("Analizando ..."));
    progreso_->show();
    // repaint() paints the label at once, because the repair below runs on this thread without
    // returning to the event loop.
    progreso_->repaint();
    std::optional<ResultadoReparacion> resultado;
    std::optional<ErrorSistema> error;
    {
        PunteroEspera espera;
        try {
            // Only ErrorSistema is caught, so when the call returns or throws that type, exactly
            // one of resultado and error holds a value afterwards.
            resultado = RepararCompactar(ruta, ConectarConClave(), PathDatos);
        } catch (const ErrorSistema& e) {
            error = e;
        }
    }
    progreso_->hide();
    if (resultado) {
        mensaje(reparar_bd::AvisoFinal(*resultado));
    } else if (error->numero() == ErroresJet::FormatoNoReconocido) {
        const QString copia = CopiaSemanal(PathDatos, ruta);
        mensaje(AvisoNadaSalvado(ruta, copia, QFileInfo(copia).lastModified()));
    } else {
        mensaje(error->descripcion());
    }
    fichero_->setFocus();
    // INICIO is enabled again whatever the outcome, so another file can be repaired in the same
    // window.
    inicio_->setEnabled(true);
}

void RegistrarReparacion() {
    // RepararBD receives the option's parameters as the file it proposes; AnalizarBD receives
    // nothing from the option.
    Opciones::Registrar(QStringLiteral("RepararBD"), [](const Apertura& apertura) {
        RepararBD ventana(apertura.parametros, QApplication::activeWindow());
        ventana.exec();
    });
    Opciones::Registrar(AnalisisBd::kVentanaAnalizarBD, [](const Apertura&) {
        AnalizarBD ventana(QApplication::activeWindow());
        ventana.exec();
    });
}
