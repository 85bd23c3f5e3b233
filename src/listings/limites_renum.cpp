#include "listings/limites_renum.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/contribuyente_actual.h"
#include "core/opciones.h"
#include "core/tratar_error.h"
#include "entries/buscar_actividad.h"
#include "listings/ventana_limites.h"
#include "maintenance/seleccion_comun.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

const QString kVentanaRenum = QStringLiteral("LimitesRenum");
const QString kTituloRenum = QStringLiteral("Renumerar");

const DefCampoDialogo kDefCamposRenum[9] = {
    {"Codigo", "C09  ", "@", "Código"},
    {"TipoActividad", "LA1  ", kListaTipoActividadLimites, "Actividad"},
    {"TipoIG", "LA1  ", "****02Emitidas|I|Recibidas|G", "Facturas"},
    {"FechaE", "F05  ", "@", "Día/Mes Inicial"},
    {"FechaE", "F05  ", "@", "Día/Mes Final"},
    {"SerieFactura", "A02  ", "@", "Serie/Número"},
    {"NumeroFactura", "N09  ", "@", ""},
    {"Nom", "A40  ", "@", "Nombre"},
    {"Actividad", "A40  ", "@", ""},
};

void Avisar(const QString& texto, const QString& titulo) {
    Dialogos::Mensaje(texto, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion, titulo);
}

} // namespace

LimitesRenum::LimitesRenum(QWidget* padre) : DialogoCampos(kVentanaRenum, 9, padre) {
    setWindowTitle(QStringLiteral("Renumeración de facturas"));
    // The fields first, so that the tab order, by which Enter and Up move, is theirs.
    for (int i = 0; i < 9; ++i) {
        QLineEdit* campo = crearCampo(i, kDefCamposRenum[i]);
        // Only shown: what the look-ups found.
        if (i >= CampoRenum::Nombre) soloMostrar(campo);
    }
    imBrw_ = CrearImBrw(this);
    imBrw_->setObjectName(QStringLiteral("ImBrw(0)"));
    imBrw_->hide();
    ConectarGuardado(imBrw_, &QToolButton::clicked, this, [this] {
        ElegirContribuyente(Cmp(CampoRenum::Codigo));
        enfocar(CampoRenum::Codigo);
    });

    auto* rejilla = new QGridLayout;
    const auto rotulo = [this](int i) { return new QLabel(QString::fromUtf8(kDefCamposRenum[i].rotulo), this); };
    rejilla->addWidget(rotulo(CampoRenum::Codigo), 0, 0);
    rejilla->addWidget(Cmp(CampoRenum::Codigo), 0, 1);
    rejilla->addWidget(imBrw_, 0, 2);
    rejilla->addWidget(Cmp(CampoRenum::Nombre), 0, 3);
    rejilla->addWidget(rotulo(CampoRenum::TipoActividad), 1, 0);
    rejilla->addWidget(Cmp(CampoRenum::TipoActividad), 1, 1);
    rejilla->addWidget(Cmp(CampoRenum::Actividad), 1, 3);
    rejilla->addWidget(rotulo(CampoRenum::Facturas), 2, 0);
    rejilla->addWidget(Cmp(CampoRenum::Facturas), 2, 1);
    rejilla->addWidget(rotulo(CampoRenum::Desde), 3, 0);
    rejilla->addWidget(Cmp(CampoRenum::Desde), 3, 1);
    rejilla->addWidget(rotulo(CampoRenum::Hasta), 4, 0);
    rejilla->addWidget(Cmp(CampoRenum::Hasta), 4, 1);
    rejilla->addWidget(rotulo(CampoRenum::Serie), 5, 0);
    rejilla->addWidget(Cmp(CampoRenum::Serie), 5, 1);
    rejilla->addWidget(Cmp(CampoRenum::Numero), 5, 3, Qt::AlignLeft);
    Cmp(CampoRenum::Numero)->setMinimumWidth(
        Cmp(CampoRenum::Numero)->fontMetrics().horizontalAdvance(QStringLiteral("9999999999")) + 12);
    rejilla->setColumnStretch(3, 1);

    crearBotones();
    disponer(rejilla);

    // The keyboard of the data fields; after the shared filter, so that the checks of Enter run
    // before it moves on.
    for (int i = 0; i < CampoRenum::Nombre; ++i)
        conTeclado(Cmp(i));
    // The activity belongs to its kind: another kind chosen, it is chosen again, so that a
    // modules activity's counter never renumbers the direct activity that shares it.
    ConectarGuardado(Cmp(CampoRenum::TipoActividad), &QLineEdit::textChanged, this, [this] {
        actividad_ = 0;
        Cmp(CampoRenum::Actividad)->clear();
    });
    resize(640, sizeHint().height());
    AjustarAPantalla(this);
}

CamposRenum LimitesRenum::campos() const {
    CamposRenum c;
    for (int i = 0; i < 9; ++i)
        c.cmp[i] = Cmp(i)->text();
    c.actividad = actividad_;
    return c;
}

void LimitesRenum::activar() {
    Cmp(CampoRenum::Codigo)->setText(UltimoCodigo());
    codigoMostrado_ = Cmp(CampoRenum::Codigo)->text().trimmed();
    Cmp(CampoRenum::TipoActividad)->setText(QStringLiteral("Directa"));
    Cmp(CampoRenum::Facturas)->setText(QStringLiteral("Emitidas"));
    enfocar(CampoRenum::Codigo);
    PunteroPorDefecto();
}

void LimitesRenum::entrar(int indice) {
    imBrw_->setVisible(indice == CampoRenum::Codigo);
}

void LimitesRenum::buscar(int indice) {
    if (indice == CampoRenum::Codigo) imBrw_->click();
}

bool LimitesRenum::admiteTecla(int indice, const QString& texto) const {
    return indice != CampoRenum::Codigo || TeclaDeCodigoLimites(texto);
}

bool LimitesRenum::intro(int indice) {
    switch (indice) {
    case CampoRenum::Codigo:
        confirmarCodigo();
        return true;
    case CampoRenum::TipoActividad:
        enfocar(buscarActividad() ? CampoRenum::Facturas : CampoRenum::TipoActividad);
        return true;
    case CampoRenum::Desde:
    case CampoRenum::Hasta:
        confirmarDia(indice);
        return true;
    default:
        return false;
    }
}

void LimitesRenum::confirmarCodigo() {
    const QString codigo = Cmp(CampoRenum::Codigo)->text().trimmed();
    if (!ConfirmarCodigoLimites(codigo, true, true)) return;
    codigoMostrado_ = codigo;
    Cmp(CampoRenum::Nombre)->setText(NombreContribuyenteLimites());
    // Another taxpayer's activity would renumber nothing of this one's, or the wrong invoices;
    // the kind may already be "Directa", which changes nothing.
    actividad_ = 0;
    Cmp(CampoRenum::Actividad)->clear();
    Cmp(CampoRenum::TipoActividad)->setText(QStringLiteral("Directa"));
    enfocar(CampoRenum::TipoActividad);
}

bool LimitesRenum::buscarActividad() {
    PunteroPorDefecto();
    const std::optional<ActividadElegida> elegida = BuscarActividadMov(
        this, Cmp(CampoRenum::TipoActividad)->text(), Cmp(CampoRenum::Codigo)->text());
    if (!elegida) return false;
    // The browse answers the counter, the description and the VAT regime: the counter is kept,
    // the rest shown.
    actividad_ = elegida->contador;
    Cmp(CampoRenum::Actividad)->setText(elegida->descripcion + u'|' + elegida->regimen);
    return true;
}

void LimitesRenum::confirmarDia(int indice) {
    const QString texto = Cmp(indice)->text().trimmed();
    // An empty day is no day: there is no whole-year default here.
    const std::optional<QString> dia =
        texto.isEmpty() ? std::nullopt : DiaMesAlConfirmar(texto, indice == CampoRenum::Hasta);
    if (ConfirmarDiaLimites(Cmp(indice), dia))
        siguiente(indice);
    else
        enfocar(indice);
}

bool LimitesRenum::aceptar() {
    // The check of Enter, for a code left by Tab, a click or Alt+A: another code shows its own
    // name and has its activity chosen before anything is renumbered.
    const QString codigo = Cmp(CampoRenum::Codigo)->text().trimmed();
    if (!codigo.isEmpty() && codigo != codigoMostrado_) {
        confirmarCodigo();
        return false;
    }
    const CamposRenum c = campos();
    const bool existe = SituarContribuyente(c.cmp[CampoRenum::Codigo].trimmed());
    if (const std::optional<FalloLimites> fallo = ValidarLimitesRenum(c, existe)) {
        if (fallo->pitido) QApplication::beep();
        Avisar(fallo->mensaje, QStringLiteral("Validar"));
        enfocar(fallo->campo);
        return false;
    }
    renumerar(PeticionDeCampos(c));
    return result() == QDialog::Accepted;
}

void LimitesRenum::renumerar(const PeticionRenum& peticion) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Retrying runs it all again: the transaction of the failed run left nothing behind.
    const std::optional<PlanRenum> plan =
        ConReintento(kVentanaRenum, QStringLiteral("Renumerar()"), QStringLiteral("Movimientos"),
                     [&] { return Renumerar(DbDatos, peticion, antesDeFila_); });
    QApplication::restoreOverrideCursor();
    if (!plan) {
        Avisar(QStringLiteral("No se ha renumerado ninguna factura."), kTituloRenum);
        accept();
        return;
    }
    if (!plan->rechazado()) {
        Avisar(MensajeRenumeradas(plan->cambios.size()), kTituloRenum);
        accept();
        return;
    }
    Avisar(plan->mensaje, kTituloRenum);
    if (plan->rechazo == PlanRenum::Rechazo::SinFacturas) {
        accept();
        return;
    }
    // Refused before anything was written: the user mends the series or the first number.
    enfocar(CampoDelRechazo(plan->rechazo));
}

void RegistrarRenumeracion() {
    Opciones::Registrar(kVentanaRenum, [](const Apertura&) {
        LimitesRenum ventana(QApplication::activeWindow());
        ventana.exec();
    });
}
