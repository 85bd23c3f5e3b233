/*
 * A modal dialog that runs the whole database analysis when the user presses Inicio. OpAnalizar
 * opens four databases in the dialog's workspace: the user's general and data databases and a
 * model copy of each. It runs CompararMDBs on each pair, closes everything, then repairs and
 * compacts each user database that had findings or fails its integrity check. anadirLinea adds
 * lines to the list both for the comparison's callbacks and for rows the repair lost. When there
 * is any finding, the list is saved to the findings file before the dialog accepts; cerrarBD also
 * runs from done and from the destructor.
 */
#include "utilities/analizar_bd.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/rutinas_gen.h"
#include "core/tratar_error.h"
#include "platform/db/errores_jet.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"
#include "platform/ui/reloj.h"
#include "utilities/analisis_bd.h"
#include "utilities/reparacion.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace analizar_bd {
namespace {

using namespace AnalisisBd;
using namespace Reparacion;

// Shown once each time the dialog first appears, before any analysis can start.
QString Aviso() {
    return QStringLiteral(
        "\nIMPORTANTE !!!\n\n"
        "1. Para ejecutar sin problemas esta opción de menú se aconseja que nadie esté utilizando "
        "las bases de datos de la aplicación.\n"
        "    De esta forma se evitarán posibles bloqueos y errores en la compartición de datos.\n\n"
        "2. Este proceso analizará las bases de datos de la aplicación y revisará todos sus "
        "componentes: tablas, campos e índices.\n\n");
}

// Both model paths put an underscore before the user file's name inside CarpetaAnyo(); ModeloDatos
// builds that name from IdAplicacion plus ".MDB".
QString ModeloGeneral() {
    return RutaFichero(CarpetaAnyo(), u'_' + FicheroGeneral);
}

QString ModeloDatos() {
    return RutaFichero(CarpetaAnyo(), u'_' + IdAplicacion + QStringLiteral(".MDB"));
}

// The models come with the installation, made with the system's password; an installation's own
// password is only that of the data it seeded.
BaseDatos AbrirModelo(EspacioTrabajo& espacio, const QString& ruta) {
    // The installation's own connect string is tried first. A second open with the default
    // password happens only on ClaveNoValida, and only when the installation's password differs
    // from the default; any other error is rethrown to the caller's ConReintento.
    try {
        return espacio.openDatabase(ruta, false, true, ConectarConClave());
    } catch (const ErrorSistema& e) {
        if (e.numero() != ErroresJet::ClaveNoValida || ClaveBD() == kClaveBDPorDefecto)
            throw;
        return espacio.openDatabase(ruta, false, true, QStringLiteral(";pwd=") + kClaveBDPorDefecto);
    }
}

} // namespace
} // namespace analizar_bd

AnalizarBD::AnalizarBD(QWidget* padre) : QDialog(padre) {
    using namespace analizar_bd;
    setObjectName(kVentanaAnalizarBD);
    setWindowTitle(QStringLiteral("Analizar la Base de Datos"));
    setModal(true);
    mensaje_ = new QLabel(QStringLiteral("Pulse INICIO para analizar las bases de datos"), this);
    mensaje_->setObjectName(QStringLiteral("LbMsg"));
    auto* cabecera = new QLabel(QStringLiteral("Resultados del Análisis"), this);
    resultados_ = new QListWidget(this);
    resultados_->setObjectName(QStringLiteral("LsRes"));
    resultados_->setMinimumSize(520, 260);
    inicio_ = new QPushButton(QStringLiteral("&Inicio"), this);
    inicio_->setObjectName(QStringLiteral("CmOp1"));
    // autoDefault is off on both buttons, so pressing Enter does not trigger either of them on its
    // own.
    inicio_->setAutoDefault(false);
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    salir_->setObjectName(QStringLiteral("CmOp0"));
    salir_->setAutoDefault(false);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(mensaje_);
    columna->addWidget(cabecera);
    // The list alone has stretch factor 1, so it takes up any growth of the dialog.
    columna->addWidget(resultados_, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(inicio_);
    botones->addWidget(salir_);
    columna->addLayout(botones);

    // Salir is a plain connect to reject, which QDialog routes through done and therefore through
    // cerrarBD.
    ConectarGuardado(inicio_, &QPushButton::clicked, this, &AnalizarBD::OpAnalizar);
    connect(salir_, &QPushButton::clicked, this, &QDialog::reject);
    AjustarAPantalla(this);
}

AnalizarBD::~AnalizarBD() {
    // cerrarBD checks isOpen and catches ErrorSistema on every close, so running it again after
    // done finds nothing left open.
    cerrarBD();
}

void AnalizarBD::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Once per showing: the warning's own closing activates the window again.
    if (mostrada_)
        return;
    mostrada_ = true;
    CentrarFormulario(this);
    // The warning is posted with a zero timer so that it opens after the dialog has finished
    // showing, rather than inside showEvent.
    QTimer::singleShot(0, this, [this] { aviso(); });
}

void AnalizarBD::aviso() {
    using namespace analizar_bd;
    Dialogos::Mensaje(Aviso(), Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                      QStringLiteral("Información"));
}

void AnalizarBD::keyPressEvent(QKeyEvent* evento) {
    // Only a bare F1 opens help. Every other key, including F1 with modifiers, goes to QDialog,
    // which answers Escape by rejecting.
    if (evento->key() == Qt::Key_F1 && evento->modifiers() == Qt::NoModifier) {
        MostrarAyuda();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void AnalizarBD::done(int resultado) {
    // Every way out (accept, reject or Escape) passes through here, so the databases are closed
    // and the pointer reset before the dialog ends.
    cerrarBD();
    PunteroPorDefecto();
    QDialog::done(resultado);
}

bool AnalizarBD::abrirBD() {
    using namespace analizar_bd;
    const struct {
        BaseDatos* base;
        QString ruta;
        bool modelo;
    } bases[] = {
        {&generalUsuario_, RutaGeneral(), false},
        {&generalModelo_, ModeloGeneral(), true},
        {&datosUsuario_, RutaDatos(), false},
        {&datosModelo_, ModeloDatos(), true},
    };
    // The four databases open in the order listed. The first one the user gives up on stops the
    // loop with false, and whatever already opened is left for the caller's cerrarBD.
    for (const auto& b : bases) {
        const bool abierta = ConReintento(kVentanaAnalizarBD, QStringLiteral("AbrirBD%()"), b.ruta, [&] {
            // The user's databases alone, as they are changed; the models only read.
            *b.base = b.modelo ? AbrirModelo(espacio_, b.ruta)
                               : espacio_.openDatabase(b.ruta, true, false, ConectarConClave());
        });
        if (!abierta)
            return false;
    }
    return true;
}

void AnalizarBD::cerrarBD() {
    // Each handle is reset to an empty BaseDatos even when close threw, so the next call sees
    // nothing open. The workspace is closed last, after the databases it holds.
    for (BaseDatos* b : {&generalUsuario_, &generalModelo_, &datosUsuario_, &datosModelo_}) {
        try {
            if (b->isOpen())
                b->close();
        } catch (const ErrorSistema&) {
        }
        *b = BaseDatos();
    }
    try {
        espacio_.close();
    } catch (const ErrorSistema&) {
    }
}

void AnalizarBD::anadirLinea(const QString& texto) {
    // Both the comparison's linea callback and repararCompactar come through here, so every line
    // ends up in the one list that guardarAnalisis saves.
    resultados_->addItem(texto);
    resultados_->setCurrentRow(resultados_->count() - 1);
}

bool AnalizarBD::Sana(const QString& ruta) {
    try {
        return EspacioTrabajo::checkDatabase(ruta, ConectarConClave());
    } catch (const ErrorSistema&) {
        // The repair meets the same error and reports it.
        return false;
    }
}

void AnalizarBD::repararCompactar(const QString& ruta) {
    using namespace analizar_bd;
    if (!HayEspacioParaReparar(ruta)) {
        // When the drive lacks room, the repair is skipped: the label is cleared and the pointer
        // reset before the box tells the user.
        mensaje_->clear();
        PunteroPorDefecto();
        Dialogos::Mensaje(AvisoSinEspacio(UnidadDe(ruta)),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("Información"));
        return;
    }
    mensaje_->setText(QStringLiteral("Reparando ... ") + ruta);
    // repaint draws the label right away, because the repair call that follows runs to its end
    // before control returns to the event loop.
    mensaje_->repaint();
    const ResultadoReparacion r = RepararCompactar(ruta, ConectarConClave(), PathDatos);
    // Only the rows the repair's report lists as lost matter here; a repair with none adds nothing
    // to the list or the count.
    const QStringList perdidas = LineasPerdidas(r.informe);
    if (perdidas.isEmpty())
        return;
    // Rows that could not be read are findings too.
    anadirLinea(QStringLiteral("Reparación de la base de datos: ") + ruta);
    anadirLinea(QString());
    for (const QString& linea : perdidas)
        anadirLinea(linea);
    anadirLinea(QString());
    // Each lost row is one finding: 3 lost lines add 3 to hallazgosReparacion_, which OpAnalizar
    // then adds to the comparison's count.
    hallazgosReparacion_ += static_cast<int>(perdidas.size());
}

QString AnalizarBD::guardarAnalisis() {
    using namespace analizar_bd;
    // Every line in the list is saved, repair lines included, under the TextoAnalisis header and
    // joined with CRLF. A write error is reported and returns an empty path, which OpAnalizar
    // reads as not saved.
    const QString fichero = FicheroAnalisis(PathDatos);
    QStringList hallazgos;
    for (int i = 0; i < resultados_->count(); ++i)
        hallazgos.append(resultados_->item(i)->text());
    try {
        GrabarFichero(fichero, TextoAnalisis(fichero, Hoy(), hallazgos).join(QStringLiteral("\r\n")));
    } catch (const ErrorSistema& e) {
        TratarError(kVentanaAnalizarBD, QStringLiteral("OpGuardarAnalisis()"), e, fichero);
        return QString();
    }
    return fichero;
}

void AnalizarBD::OpAnalizar() {
    using namespace analizar_bd;
    // The wait pointer is held in an optional so it can be dropped before TratarError or the final
    // message box, ahead of the end of the function.
    std::optional<PunteroEspera> espera(std::in_place);
    // If an open is given up, whatever did open is closed; the list, the label and Inicio are left
    // as they were.
    if (!abrirBD()) {
        cerrarBD();
        return;
    }
    // Inicio stays disabled for the whole run, and each run starts with an empty list and a zero
    // repair count.
    inicio_->setEnabled(false);
    mensaje_->clear();
    resultados_->clear();
    hallazgosReparacion_ = 0;
    SalidaAnalisis salida;
    salida.linea = [this](const QString& texto) { anadirLinea(texto); };
    salida.progreso = [this](const QString& texto) { mensaje_->setText(texto); };
    int hallazgos = 0;
    try {
        // The general pair is compared before the data pair. A count from a given-up comparison is
        // one more than the findings so far, so the test below still sends that database to
        // repair.
        const int general = CompararMDBs(espacio_, generalModelo_, generalUsuario_, salida);
        const int datos = CompararMDBs(espacio_, datosModelo_, datosUsuario_, salida);
        hallazgos = general + datos;
        // Everything is closed before the integrity checks and repairs, which work on the files by
        // path.
        cerrarBD();
        // A sound database with nothing to mend is left as it is: rebuilding it would only pile
        // up copies of its original.
        if (general > 0 || !Sana(RutaGeneral())) repararCompactar(RutaGeneral());
        if (datos > 0 || !Sana(RutaDatos())) repararCompactar(RutaDatos());
    } catch (const ErrorSistema& e) {
        // An ErrorSistema from the comparison or the repairs ends the run. The pointer is dropped
        // before the report, the databases are closed and Inicio is enabled again, with no closing
        // message and no file written.
        espera.reset();
        TratarError(kVentanaAnalizarBD, QStringLiteral("OpAnalizar()"), e);
        cerrarBD();
        inicio_->setEnabled(true);
        return;
    }
    // Repair lines count as findings, so a run whose only findings are lost rows still saves the
    // file.
    hallazgos += hallazgosReparacion_;
    espera.reset();
    PunteroPorDefecto();
    inicio_->setEnabled(true);
    // The first line is made current and the list focused, so that reading starts from the top.
    if (resultados_->count() > 0)
        resultados_->setCurrentRow(0);
    resultados_->setFocus();
    const int estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion;
    if (hallazgos == 0) {
        Dialogos::Mensaje(QStringLiteral("Final del análisis."), estilo, QStringLiteral("Información"));
    } else {
        // The findings stay in the data directory: the scratch one is emptied at logout.
        const QString fichero = guardarAnalisis();
        // An empty path means saving failed; the shorter text is then shown, still under the
        // "Observación" title.
        Dialogos::Mensaje(fichero.isEmpty()
                              ? QStringLiteral("Final del análisis.")
                              : QStringLiteral("Final del análisis.\n\nEl resultado del análisis se "
                                               "ha guardado en el fichero ") +
                                    QDir::toNativeSeparators(fichero) + u'.',
                          estilo, QStringLiteral("Observación"));
    }
    // The dialog closes itself after every completed run; accept reaches done, which runs cerrarBD
    // again.
    accept();
}
