#include "listings/limites_renum.h"

#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/contribuyente_actual.h"
#include "core/filtro_campo.h"
#include "core/opciones.h"
#include "core/tratar_error.h"
#include "entries/buscar_actividad.h"
#include "maintenance/formato_campo.h"
#include "maintenance/lista_campo.h"
#include "maintenance/seleccion_comun.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kVentanaRenum = QStringLiteral("LimitesRenum");
const QString kTituloRenum = QStringLiteral("Renumerar");

struct DefCampoRenum {
    const char* columna;
    const char* formato;
    const char* lista; // "@" for none
    const char* rotulo;
};

const DefCampoRenum kDefCamposRenum[9] = {
    {"Codigo", "A09  ", "@", "Código"},
    {"TipoActividad", "LA1  ", "****03Directa|D|Mod.Empre.|E|Mod.Agraria|A", "Actividad"},
    {"TipoIG", "LA1  ", "****02Emitidas|I|Recibidas|G", "Facturas"},
    {"FechaE", "F05  ", "@", "Día/Mes Inicial"},
    {"FechaE", "F05  ", "@", "Día/Mes Final"},
    {"SerieFactura", "A02  ", "@", "Serie/Número"},
    {"NumeroFactura", "N09  ", "@", ""},
    {"Nom", "A40  ", "@", "Nombre"},
    {"Actividad", "A40  ", "@", ""},
};

bool EsIntro(const QKeyEvent* e) {
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & Qt::ShiftModifier);
}

bool EsLista(int indice) {
    return indice == CampoRenum::TipoActividad || indice == CampoRenum::Facturas;
}

// The code takes digits, the letters A to Z and a to z, Ç, ç, Ñ, ñ and "-".
bool TeclaDeCodigo(const QString& texto) {
    if (texto.size() != 1) return true;
    const QChar c = texto.at(0);
    if (c.unicode() < 0x20) return true;
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           QStringView(u"ÇçÑñ-").contains(c);
}

void Avisar(const QString& texto, const QString& titulo) {
    Dialogos::Mensaje(texto, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion, titulo);
}

} // namespace

LimitesRenum::LimitesRenum(QWidget* padre) : QDialog(padre) {
    setObjectName(kVentanaRenum);
    setWindowTitle(QStringLiteral("Renumeración de facturas"));
    setModal(true);
    // The fields first, so that the tab order, by which Enter and Up move, is theirs.
    for (int i = 0; i < 9; ++i) {
        auto* campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("Cmp(%1)").arg(i));
        campos_[i] = campo;
        const DefCampoRenum& d = kDefCamposRenum[i];
        DefineCampo(*this, 0, i, QString::fromLatin1(d.columna), QString::fromLatin1(d.formato),
                    QString::fromLatin1(d.lista));
        if (i >= CampoRenum::Nombre) {
            // Only shown: what the look-ups found.
            campo->setReadOnly(true);
            campo->setFocusPolicy(Qt::NoFocus);
        }
    }
    imBrw_ = CrearImBrw(this);
    imBrw_->setObjectName(QStringLiteral("ImBrw(0)"));
    imBrw_->hide();
    connect(imBrw_, &QToolButton::clicked, this, [this] {
        ElegirContribuyente(campos_[CampoRenum::Codigo]);
        enfocar(CampoRenum::Codigo);
    });

    auto* rejilla = new QGridLayout;
    const auto rotulo = [this](int i) { return new QLabel(QString::fromUtf8(kDefCamposRenum[i].rotulo), this); };
    rejilla->addWidget(rotulo(CampoRenum::Codigo), 0, 0);
    rejilla->addWidget(campos_[CampoRenum::Codigo], 0, 1);
    rejilla->addWidget(imBrw_, 0, 2);
    rejilla->addWidget(campos_[CampoRenum::Nombre], 0, 3);
    rejilla->addWidget(rotulo(CampoRenum::TipoActividad), 1, 0);
    rejilla->addWidget(campos_[CampoRenum::TipoActividad], 1, 1);
    rejilla->addWidget(campos_[CampoRenum::Actividad], 1, 3);
    rejilla->addWidget(rotulo(CampoRenum::Facturas), 2, 0);
    rejilla->addWidget(campos_[CampoRenum::Facturas], 2, 1);
    rejilla->addWidget(rotulo(CampoRenum::Desde), 3, 0);
    rejilla->addWidget(campos_[CampoRenum::Desde], 3, 1);
    rejilla->addWidget(rotulo(CampoRenum::Hasta), 4, 0);
    rejilla->addWidget(campos_[CampoRenum::Hasta], 4, 1);
    rejilla->addWidget(rotulo(CampoRenum::Serie), 5, 0);
    rejilla->addWidget(campos_[CampoRenum::Serie], 5, 1);
    rejilla->addWidget(campos_[CampoRenum::Numero], 5, 3, Qt::AlignLeft);
    campos_[CampoRenum::Numero]->setMinimumWidth(campos_[CampoRenum::Numero]->fontMetrics().horizontalAdvance(
                                                     QStringLiteral("9999999999")) +
                                                 12);
    rejilla->setColumnStretch(3, 1);

    aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar_->setObjectName(QStringLiteral("CmOp(1)"));
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    salir_->setObjectName(QStringLiteral("CmOp(0)"));
    for (QPushButton* b : {aceptar_, salir_})
        b->setAutoDefault(false);
    connect(aceptar_, &QPushButton::clicked, this, [this] { aceptar(); });
    connect(salir_, &QPushButton::clicked, this, [this] { reject(); });

    lsCmp_ = new QListWidget(this);
    lsCmp_->setObjectName(QStringLiteral("LsCmp"));
    lsCmp_->hide();
    marco_ = new QFrame(this);
    marco_->setFrameShape(QFrame::Box);
    marco_->setAttribute(Qt::WA_TransparentForMouseEvents);
    marco_->hide();
    for (QLabel*& marca : marcas_) {
        marca = new QLabel(this);
        marca->hide();
    }

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar_);
    botones->addWidget(salir_);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(rejilla);
    todo->addLayout(botones);

    for (int i = 0; i < CampoRenum::Nombre; ++i) {
        // The keyboard of the data fields; after the shared filter, so that the checks of Enter
        // run before it moves on.
        FiltroCampo::Instalar(campos_[i]);
        campos_[i]->installEventFilter(this);
    }
    // The activity belongs to its kind: another kind chosen, it is chosen again, so that a
    // modules activity's counter never renumbers the direct activity that shares it.
    connect(campos_[CampoRenum::TipoActividad], &QLineEdit::textChanged, this, [this] {
        actividad_ = 0;
        campos_[CampoRenum::Actividad]->clear();
    });
    ConectarLista(*this);
    resize(640, sizeHint().height());
    AjustarAPantalla(this);
}

QLineEdit* LimitesRenum::Cmp(int indice) const {
    return indice >= 0 && indice < int(campos_.size()) ? campos_[indice] : nullptr;
}

QWidget* LimitesRenum::ShCmp() const {
    return marco_;
}

CamposRenum LimitesRenum::campos() const {
    CamposRenum c;
    for (int i = 0; i < 9; ++i)
        c.cmp[i] = campos_[i]->text();
    c.actividad = actividad_;
    return c;
}

void LimitesRenum::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_) return;
    activada_ = true;
    CentrarFormulario(this);
    campos_[CampoRenum::Codigo]->setText(UltimoCodigo());
    campos_[CampoRenum::TipoActividad]->setText(QStringLiteral("Directa"));
    campos_[CampoRenum::Facturas]->setText(QStringLiteral("Emitidas"));
    enfocar(CampoRenum::Codigo);
    PunteroPorDefecto();
}

int LimitesRenum::indiceDe(const QObject* objeto) const {
    for (int i = 0; i < 9; ++i)
        if (campos_[i] == objeto) return i;
    return -1;
}

void LimitesRenum::enfocar(int indice) {
    if (QLineEdit* campo = Cmp(indice)) campo->setFocus(Qt::OtherFocusReason);
}

void LimitesRenum::siguiente(int indice) {
    if (QLineEdit* campo = Cmp(indice)) {
        campo->setFocus(Qt::OtherFocusReason);
        focusNextChild();
    }
}

bool LimitesRenum::eventFilter(QObject* objeto, QEvent* evento) {
    const int i = indiceDe(objeto);
    if (i < 0) return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        // Back from a message or a pop-up is no new arrival.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            QTimer::singleShot(0, campos_[i], [campo = campos_[i]] { SeleccionarTexto(campo); });
            MostrarLista(lsCmp_, campos_[i]);
        }
        imBrw_->setVisible(i == CampoRenum::Codigo);
        return false;
    }
    if (evento->type() != QEvent::KeyPress) return false;
    auto* e = static_cast<QKeyEvent*>(evento);
    if (e->key() == Qt::Key_Delete && EsLista(i)) return true;
    if (e->key() == Qt::Key_Down && lsCmp_->isVisible() && !(e->modifiers() & Qt::ShiftModifier)) {
        lsCmp_->setFocus();
        return true;
    }
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & Qt::ShiftModifier)) {
        reject();
        return true;
    }
    if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_L) {
        if (i == CampoRenum::Codigo) imBrw_->click();
        return true;
    }
    if (EsIntro(e)) return intro(i);
    if (i == CampoRenum::Codigo && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        !TeclaDeCodigo(e->text()))
        return true;
    return false;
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
    const QString codigo = campos_[CampoRenum::Codigo]->text().trimmed();
    if (codigo.isEmpty()) {
        QApplication::beep();
        return;
    }
    if (!SituarContribuyente(codigo)) {
        QApplication::beep();
        Dialogos::Informacion(QStringLiteral("El código no existe."));
        return;
    }
    QString nombre = RsContribuyentes.value(QStringLiteral("Apellido1")).toString().trimmed() + u' ' +
                     RsContribuyentes.value(QStringLiteral("Apellido2")).toString().trimmed();
    const QString pila = RsContribuyentes.value(QStringLiteral("Nombre")).toString().trimmed();
    if (!pila.isEmpty()) nombre += QStringLiteral(", ") + pila;
    campos_[CampoRenum::Nombre]->setText(nombre);
    campos_[CampoRenum::TipoActividad]->setText(QStringLiteral("Directa"));
    enfocar(CampoRenum::TipoActividad);
}

bool LimitesRenum::buscarActividad() {
    PunteroPorDefecto();
    const std::optional<ActividadElegida> elegida = BuscarActividadMov(
        this, campos_[CampoRenum::TipoActividad]->text(), campos_[CampoRenum::Codigo]->text());
    if (!elegida) return false;
    // The browse answers the counter, the description and the VAT regime: the counter is kept,
    // the rest shown.
    actividad_ = elegida->contador;
    campos_[CampoRenum::Actividad]->setText(elegida->descripcion + u'|' + elegida->regimen);
    return true;
}

void LimitesRenum::confirmarDia(int indice) {
    const QString texto = campos_[indice]->text().trimmed();
    // An empty day is no day: there is no whole-year default here.
    const std::optional<QString> dia =
        texto.isEmpty() ? std::nullopt : DiaMesAlConfirmar(texto, indice == CampoRenum::Hasta);
    if (!dia) {
        Dialogos::Informacion(QStringLiteral("La fecha es incorrecta. "));
        campos_[indice]->clear();
        enfocar(indice);
        return;
    }
    campos_[indice]->setText(*dia);
    siguiente(indice);
}

bool LimitesRenum::aceptar() {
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
