/*
 * Runs the dialog that changes or duplicates a taxpayer's code. A "D" tag selects duplication; any
 * other tag selects a change. Aceptar, or Enter in the new-code box, calls aceptar, which runs
 * ValidarCodigos and then CambiarDuplicar. CambiarDuplicar only runs when the codes pass. The
 * chooser button follows the focused box from row to row, and campoImagen_ records which box the
 * chooser fills. Progress text goes to lbMsg_ during the copy and is cleared at the end.
 */
#include "utilities/cambiar_duplicar_codigo.h"

#include "core/capa_campo.h"
#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/contribuyente_actual.h"
#include "core/familia_contribuyente.h"
#include "core/globales.h"
#include "core/rutinas_gen.h"
#include "core/rutinas_tablas.h"
#include "core/tratar_error.h"
#include "maintenance/seleccion_comun.h"
#include "platform/text/formato.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"
#include "utilities/cambio_codigo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Serves both as the window's object name and as the name reported to ConReintento.
const QString kVentana = QStringLiteral("CambiarDuplicarCodigo");
// A duplication needs room for the copy in the general database's file system.
constexpr double kLibreDuplicar = 1000000;

} // namespace

CambiarDuplicarCodigo::CambiarDuplicarCodigo(const QString& tag, QWidget* padre)
    : QDialog(padre), duplicar_(tag == QStringLiteral("D")) {
    setObjectName(kVentana);
    setModal(true);
    setWindowTitle(duplicar_ ? QStringLiteral("Duplicar un Código") : QStringLiteral("Cambiar de Código"));
    ValorBrw.clear();

    auto* rejilla = new QGridLayout(this);
    const char* rotulos[2] = {"Código Actual", "Código Nuevo"};
    for (int i = 0; i < 2; ++i) {
        rejilla->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), this), i, 0);
        cmp_[i] = new QLineEdit(this);
        cmp_[i]->setObjectName(QStringLiteral("Cmp%1").arg(i));
        // Each code box accepts at most nine characters.
        cmp_[i]->setMaxLength(9);
        InstalarCapaCampo(cmp_[i]);
        // Routes both boxes' focus and key events through eventFilter.
        cmp_[i]->installEventFilter(this);
        rejilla->addWidget(cmp_[i], i, 1);
    }
    imBrw_ = CrearImBrw(this);
    rejilla->addWidget(imBrw_, 0, 2);
    lbMsg_ = new QLabel(this);
    lbMsg_->setObjectName(QStringLiteral("LbMsg"));
    rejilla->addWidget(lbMsg_, 2, 0, 1, 3);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cmOp_[1] = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmOp_[0] = new QPushButton(QStringLiteral("&Salir"), this);
    for (int i = 0; i < 2; ++i) {
        cmOp_[i]->setObjectName(QStringLiteral("CmOp%1").arg(i));
        // Keeps Enter from pressing a button, so that eventFilter alone decides what Enter does.
        cmOp_[i]->setAutoDefault(false);
    }
    botones->addWidget(cmOp_[1]);
    botones->addWidget(cmOp_[0]);
    rejilla->addLayout(botones, 3, 0, 1, 3);
    rejilla->setColumnStretch(1, 1);

    connect(cmOp_[0], &QPushButton::clicked, this, &QDialog::reject);
    ConectarGuardado(cmOp_[1], &QPushButton::clicked, this, &CambiarDuplicarCodigo::aceptar);
    // The chooser only opens when there are taxpayers. It writes into the box last focused, and
    // focus then returns to that box.
    ConectarGuardado(imBrw_, &QToolButton::clicked, this, [this] {
        if (HayContribuyentes()) ElegirContribuyente(cmp_[campoImagen_]);
        PunteroPorDefecto();
        cmp_[campoImagen_]->setFocus();
    });
    resize(380, 160);
    AjustarAPantalla(this);
    CentrarFormulario(this);
}

void CambiarDuplicarCodigo::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_) return;
    activada_ = true;
    cmp_[0]->setFocus();
    PunteroPorDefecto();
}

// On focus a box selects its text and moves the chooser button to its row. Ctrl+L opens the
// chooser from either box.
bool CambiarDuplicarCodigo::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i = 0; i < 2; ++i) {
        if (objeto != cmp_[i]) continue;
        if (evento->type() == QEvent::FocusIn) {
            cmp_[i]->selectAll();
            campoImagen_ = i;
            auto* rejilla = static_cast<QGridLayout*>(layout());
            rejilla->addWidget(imBrw_, i, 2);
        }
        if (evento->type() != QEvent::KeyPress) break;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if ((tecla->modifiers() & Qt::ControlModifier) && tecla->key() == Qt::Key_L) {
            imBrw_->click();
            return true;
        }
        // Enter with no modifiers in the new-code box accepts. In the current-code box, or with a
        // modifier, Enter goes on to navigation below.
        if (i == 1 && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
            aceptar();
            return true;
        }
        // TeclasNavegacion may rewrite the key. A key it turns into 0 is consumed, and Return or
        // Enter is always consumed here, so Enter in the first box never reaches the dialog.
        int codigo = tecla->key();
        TeclasNavegacion(codigo, tecla->modifiers());
        if (codigo == 0 || tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
            return true;
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

void CambiarDuplicarCodigo::mensaje(const QString& texto) {
    lbMsg_->setText(texto);
    // Repaints the label during long work while keeping clicks and keys out until control returns.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The trimmed, upper-cased codes are written back into the boxes even when a check fails. For
// example, " ab1 " becomes "AB1".
bool CambiarDuplicarCodigo::ValidarCodigos() {
    QString actual = cmp_[0]->text();
    QString nuevo = cmp_[1]->text();
    const CambioCodigo::Consultas consultas{
        [](const QString& codigo) { return SituarContribuyente(codigo); },
        [](const QString& codigo) {
            // The taxpayer is positioned first, so that UsadoEnOtraApl reads the current row of
            // RsContribuyentes.
            return SituarContribuyente(codigo) && UsadoEnOtraApl(RsContribuyentes, 1);
        }};
    const std::optional<QString> fallo = CambioCodigo::ValidarCodigos(
        duplicar_ ? CambioCodigo::Modo::Duplicar : CambioCodigo::Modo::Cambiar, actual, nuevo,
        consultas);
    cmp_[0]->setText(actual);
    cmp_[1]->setText(nuevo);
    if (!fallo) return true;
    PunteroPorDefecto();
    Dialogos::Informacion(*fallo);
    return false;
}

// A duplication first needs free space in the folder of the general database. A negative reading
// ends the method with false and no message from here.
bool CambiarDuplicarCodigo::CambiarDuplicar() {
    lbMsg_->clear();
    if (duplicar_) {
        const QString carpeta = QFileInfo(RutaGeneral()).absolutePath();
        const double libre = EspacioLibreEnDisco(carpeta);
        if (libre < 0) return false;
        // With 800,000 bytes free, which is below 1,000,000, the user sees "800,000 bytes" and
        // nothing is copied.
        if (libre < kLibreDuplicar) {
            PunteroPorDefecto();
            Dialogos::Informacion(QStringLiteral("Falta espacio en la unidad  ") + carpeta +
                                  QStringLiteral(" para poder duplicar el código.\rEl espacio "
                                                 "disponible es sólo de ") +
                                  FormatearNumero(libre, u"#,##0") + QStringLiteral(" bytes."));
            return false;
        }
    }
    const QString actual = cmp_[0]->text();
    const QString nuevo = cmp_[1]->text();
    mensaje(QStringLiteral("Eliminando en destino ..."));
    // Starts at the taxpayers table and is updated to each table as it is copied, so that it names
    // the table in progress.
    QString tabla = QStringLiteral("Contribuyentes");
    PunteroEspera espera;
    const bool hecho = ConReintento(kVentana, QStringLiteral("CambiarDuplicar%()"), tabla, [&] {
        CambioCodigo::CambiarDuplicar(
            {&Espacio(), DbGeneral, DbDatos},
            duplicar_ ? CambioCodigo::Modo::Duplicar : CambioCodigo::Modo::Cambiar, actual, nuevo,
            [&](const QString& t) {
                tabla = t;
                mensaje(QStringLiteral("Traspasando ... ") + t);
            },
            [&] { mensaje(QStringLiteral("Eliminando en origen ...")); });
    });
    // Refreshed whether or not the work succeeded, so the recordset matches the databases.
    RsContribuyentes.requery();
    lbMsg_->clear();
    // Only a successful change, never a duplication, reports that the old code is gone.
    if (hecho && !duplicar_)
        CodigoCambiado(actual, nuevo);
    return hecho;
}

// The second step only runs when validation passes. Focus returns to the first box whatever the
// outcome.
void CambiarDuplicarCodigo::aceptar() {
    if (ValidarCodigos() && CambiarDuplicar()) {
        PunteroPorDefecto();
        Dialogos::Informacion(QStringLiteral("El proceso ha finalizado correctamente."));
    }
    cmp_[0]->setFocus();
}
