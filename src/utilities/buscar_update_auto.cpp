/*
 * Runs the automatic version check. The constructor builds the window with the notes button hidden
 * and disabled. The first show clears ValorBrw and queues ActualizarVersion. That method reads the
 * address from the INI file, fetches the version page through the shared reader or Http::Leer, and
 * hands the body to the version-page parsers. It closes the dialog on every outcome except a
 * published version that can be installed. The reader set by FijarLector is process-wide, so it
 * applies to every dialog made after it is set.
 */
#include "utilities/buscar_update_auto.h"

#include "core/aplicacion_guardada.h"
#include "core/globales.h"
#include "core/tratar_error.h"
#include "platform/ini/ini.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pagina_web.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"
#include "utilities/instalar_actualizacion.h"
#include "utilities/version_publicada.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace Actualizacion {
namespace {

// The wait limit handed to whichever reader fetches the page.
constexpr int kLimiteVersiones = 30000; // milliseconds

// A function-local static, so a reader set once stays in force for every later dialog until
// FijarLector replaces it. An empty one makes ActualizarVersion fall back to Http::Leer.
BuscarUpdateAuto::LectorPagina& LectorVersiones() {
    static BuscarUpdateAuto::LectorPagina lector;
    return lector;
}

QString VersionInstalada() {
    return QStringLiteral("Versión instalada: ") + kVersion;
}

} // namespace
} // namespace Actualizacion

// The notes button starts hidden and disabled. Only ActualizarVersion shows and enables it, once
// the page has been read.
BuscarUpdateAuto::BuscarUpdateAuto(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Actualizador de Versiones - Automático"));
    setModal(true);
    etiquetas_[0] = new QLabel(QStringLiteral("Este proceso comprueba en la página Web de VUB en "
                                              "internet si hay una versión más actualizada de su "
                                              "aplicación."),
                               this);
    etiquetas_[0]->setWordWrap(true);
    etiquetas_[1] = new QLabel(Actualizacion::VersionInstalada(), this);
    for (int i = 0; i < 2; ++i)
        etiquetas_[i]->setObjectName(QStringLiteral("Lb%1").arg(i));
    novedades_ = new QPushButton(QStringLiteral("&Ver Novedades ..."), this);
    novedades_->setObjectName(QStringLiteral("CmOp2"));
    novedades_->setAutoDefault(false);
    novedades_->setEnabled(false);
    novedades_->hide();
    // The click opens pagina_ as it stands at that moment, which is only set after the check has
    // built the page address.
    ConectarGuardado(novedades_, &QPushButton::clicked, this, [this] { AbrirPaginaWeb(pagina_); });
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    salir_->setAutoDefault(false);
    connect(salir_, &QPushButton::clicked, this, &QDialog::reject);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(novedades_);
    botones->addWidget(salir_);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(etiquetas_[0]);
    principal->addWidget(etiquetas_[1]);
    principal->addLayout(botones);
    // Fixed width of 480, with the height taken from the layout so that the wrapped notice fits.
    resize(480, sizeHint().height());
    AjustarAPantalla(this);
}

void BuscarUpdateAuto::FijarLector(LectorPagina lector) {
    Actualizacion::LectorVersiones() = std::move(lector);
}

void BuscarUpdateAuto::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Guards against a second show repeating the check and clearing ValorBrw again.
    if (activada_) return;
    activada_ = true;
    ValorBrw.clear();
    CentrarFormulario(this);
    // Once the window shows, so that the user sees what it is waiting for.
    QTimer::singleShot(0, this, &BuscarUpdateAuto::ActualizarVersion);
}

// Each early exit calls reject, so the dialog stays open only when a later, installable version is
// found.
void BuscarUpdateAuto::ActualizarVersion() {
    const QString general = QStringLiteral("General");
    const QString carpeta = LeerIni(FicheroIni, general, QStringLiteral("DirURL"));
    if (!Actualizacion::DireccionSegura(carpeta)) {
        // Nothing set is not an unsafe address: the user is told which of the two it is.
        const QString motivo =
            carpeta.trimmed().isEmpty()
                ? QStringLiteral("no está configurada la dirección de las actualizaciones (clave "
                                 "DirURL de VUB.INI).")
                : QStringLiteral("la dirección de las actualizaciones no es una dirección segura "
                                 "(https).");
        Dialogos::Mensaje(QStringLiteral("Versión instalada del producto: ") + kVersion +
                              QStringLiteral("\r\n\r\nNo se comprueba si hay versiones más "
                                             "actualizadas: ") +
                              motivo,
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("VUB Información"));
        reject();
        return;
    }
    // The address is trimmed here as well as in the emptiness test, so surrounding spaces in the
    // INI value never reach the URL.
    pagina_ =
        Actualizacion::PaginaVersiones(carpeta.trimmed(), Actualizacion::ProgramaPropio().clave);
    etiquetas_[1]->setText(QStringLiteral("Verificando las versiones ..."));
    Http::Respuesta respuesta;
    {
        // The window's events go on during the wait; leaving waits for its answer.
        salir_->setEnabled(false);
        // The wait cursor lasts only for this block and is restored when the block ends, before
        // any message box appears.
        PunteroEspera espera;
        const LectorPagina& lector = Actualizacion::LectorVersiones();
        respuesta = lector ? lector(QUrl(pagina_), Actualizacion::kLimiteVersiones)
                           : Http::Leer(QUrl(pagina_), Actualizacion::kLimiteVersiones);
        // Leaving is allowed again once the reader has returned, whatever the result.
        salir_->setEnabled(true);
    }
    // Puts back the installed-version text that the wait message replaced, before any outcome is
    // reported.
    etiquetas_[1]->setText(Actualizacion::VersionInstalada());
    // Unreachable servers and read failures close the window. A timeout falls through with the
    // received one and goes on to parse whatever body came back.
    switch (respuesta.resultado) {
    case Http::Resultado::ServidorNoDisponible:
        Dialogos::Informacion(
            QStringLiteral("El equipo servidor remoto no existe o no está disponible."));
        reject();
        return;
    case Http::Resultado::Fallo:
        TratarError(windowTitle(), QStringLiteral("ActualizarVesion%()"),
                    ErrorSistema(ErroresFichero::AccesoRuta,
                                 QStringLiteral("No se ha podido leer la página ") + pagina_ +
                                     QStringLiteral(": ") + respuesta.error,
                                 QStringLiteral("Ruk2016")),
                    pagina_);
        reject();
        return;
    case Http::Resultado::TiempoAgotado:
    case Http::Resultado::Recibido:
        break;
    }
    // The installed version is passed in so that the parser can judge whether the published one is
    // later.
    const Actualizacion::VersionPublicada publicada =
        Actualizacion::LeerVersionPublicada(QString::fromUtf8(respuesta.cuerpo), kVersion);
    const Actualizacion::Aviso aviso = Actualizacion::AvisoVersion(publicada, kVersion);
    // The release notes are offered only when the page has them.
    novedades_->setVisible(publicada.novedades);
    // Only an installable version replaces the label with both versions and makes the notes button
    // usable. Otherwise the button may be visible but stays disabled.
    if (publicada.actualizable) {
        etiquetas_[1]->setText(Actualizacion::VersionInstalada() +
                               QStringLiteral(" - Versión publicada: ") + publicada.version);
        novedades_->setEnabled(true);
    }
    if (!aviso.texto.isEmpty())
        Dialogos::Mensaje(aviso.texto, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          aviso.titulo);
    // The notice, if any, is shown before the window closes, so the user reads it whatever the
    // result.
    if (!publicada.actualizable) reject();
}
