#include "listings/ventana_limites.h"

#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/contribuyente_actual.h"
#include "core/filtro_campo.h"
#include "core/globales.h"
#include "core/tratar_error.h"
#include "entries/buscar_actividad.h"
#include "maintenance/brw_llamada.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/formato_campo.h"
#include "maintenance/lista_campo.h"
#include "maintenance/seleccion_comun.h"
#include "platform/db/cerrar_recordset.h"
#include "platform/db/constantes_dao.h"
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
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct DefCampoLimites {
    const char* columna;
    const char* formato;
    const char* lista; // "@" for none
    const char* rotulo;
};

const DefCampoLimites kDefCamposLimites[10] = {
    {"Codigo", "A09  ", "@", "Código"},
    {"TipoActividad", "LA1  ", "****03Directa|D|Mod.Empre.|E|Mod.Agraria|A", "Actividad"},
    {"NumConcepto", "N02  ", "@", "Concepto"},
    {"NifClienteProveedor", "A09  ", "@", "Nif Cli./Pro."},
    {"FechaE", "F05  ", "@", "Día/Mes Inicial"},
    {"FechaE", "F05  ", "@", "Día/Mes Final"},
    {"Nom", "A50  ", "@", "Nombre"},
    {"Actividad", "A50  ", "@", ""},
    {"DesConcepto", "A15  ", "@", ""},
    {"Proveedor", "A50  ", "@", ""},
};

bool UsaConcepto(DialogoLimites d) {
    return d == DialogoLimites::Mov;
}

bool EsIntro(const QKeyEvent* e) {
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
           !(e->modifiers() & Qt::ShiftModifier);
}

} // namespace

std::optional<ActividadLimites> BuscarActividadLimites(QWidget* ventana, const QString& tipo,
                                                       const QString& codigo) {
    PunteroPorDefecto();
    const std::optional<QStringList> p =
        ElegirActividad(ventana, tipo, codigo, QStringLiteral("Movimientos2"));
    if (!p) return std::nullopt;
    return ActividadLimites{p->value(0).toLongLong(), p->value(1), p->value(2)};
}

VentanaLimites::VentanaLimites(const QString& nombre, DialogoLimites dialogo, QWidget* padre)
    : QDialog(padre), dialogo_(dialogo) {
    setObjectName(nombre);
    setModal(true);
    rejilla_ = new QGridLayout;
    // The fields first, so that the tab order, by which Enter and Up move, is theirs.
    for (int i = 0; i < 10; ++i) {
        if (!UsaConcepto(dialogo) && (i == CampoLimites::Concepto || i == CampoLimites::DesConcepto)) continue;
        auto* campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("Cmp(%1)").arg(i));
        campos_[i] = campo;
        const DefCampoLimites& d = kDefCamposLimites[i];
        DefineCampo(*this, 0, i, QString::fromLatin1(d.columna), QString::fromLatin1(d.formato),
                    QString::fromLatin1(d.lista));
        if (i >= CampoLimites::Nombre) {
            // Only shown: what the look-ups found.
            campo->setReadOnly(true);
            campo->setFocusPolicy(Qt::NoFocus);
        }
    }
    for (int i = 0; i < 3; ++i) {
        imBrw_[i] = CrearImBrw(this);
        imBrw_[i]->setObjectName(QStringLiteral("ImBrw(%1)").arg(i));
        imBrw_[i]->hide();
    }
    connect(imBrw_[0], &QToolButton::clicked, this, [this] { buscar(CampoLimites::Codigo); });
    connect(imBrw_[1], &QToolButton::clicked, this, [this] { buscar(CampoLimites::Concepto); });
    connect(imBrw_[2], &QToolButton::clicked, this, [this] { buscar(CampoLimites::Nif); });
    if (!UsaConcepto(dialogo)) imBrw_[1]->setEnabled(false);

    const auto fila = [this](int r, int i, QWidget* imagen, int mostrado) {
        const QString rotulo = QString::fromUtf8(kDefCamposLimites[i].rotulo);
        rejilla_->addWidget(new QLabel(rotulo, this), r, 0);
        rejilla_->addWidget(campos_[i], r, 1);
        if (imagen) rejilla_->addWidget(imagen, r, 2);
        if (mostrado >= 0) rejilla_->addWidget(campos_[mostrado], r, 3);
    };
    int r = 0;
    fila(r++, CampoLimites::Codigo, imBrw_[0], CampoLimites::Nombre);
    fila(r++, CampoLimites::TipoActividad, nullptr, CampoLimites::Actividad);
    if (UsaConcepto(dialogo)) fila(r++, CampoLimites::Concepto, imBrw_[1], CampoLimites::DesConcepto);
    fila(r++, CampoLimites::Nif, imBrw_[2], CampoLimites::CliPro);
    fila(r++, CampoLimites::Desde, nullptr, -1);
    fila(r++, CampoLimites::Hasta, nullptr, -1);
    rejilla_->setColumnStretch(3, 1);
    filaLibre_ = r;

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
    todo->addLayout(rejilla_);
    todo->addLayout(botones);

    for (int i = 0; i < 10; ++i) {
        if (!campos_[i] || i >= CampoLimites::Nombre) continue;
        // The keyboard of the data fields, but none of the record engine's re-formatting: an
        // empty concept means every concept, and would otherwise turn into "0" on entering.
        FiltroCampo::Instalar(campos_[i]);
        // After the shared filter, so that the checks of Enter run before it moves on.
        campos_[i]->installEventFilter(this);
    }
    // A NIF typed by hand names no client chosen from the list.
    connect(campos_[CampoLimites::Nif], &QLineEdit::textEdited, this, [this] { cliPro_ = 0; });
    ConectarLista(*this);
    resize(640, sizeHint().height());
}

QLineEdit* VentanaLimites::Cmp(int indice) const {
    return indice >= 0 && indice < int(campos_.size()) ? campos_[indice] : nullptr;
}

QWidget* VentanaLimites::ShCmp() const {
    return marco_;
}

CamposLimites VentanaLimites::campos() const {
    CamposLimites c;
    for (int i = 0; i < 10; ++i)
        if (campos_[i]) c.cmp[i] = campos_[i]->text();
    c.actividad = actividad_;
    c.epigrafe = epigrafe_;
    c.cliPro = cliPro_;
    return c;
}

void VentanaLimites::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_) return;
    activada_ = true;
    CentrarFormulario(this);
    if (!abrirFicheros()) {
        // Closed from the event loop: closing from inside its own showing would leave a modal
        // loop running.
        QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
        return;
    }
    // A taxpayer the caller filled in (the entry window's) stays: the last code used could be
    // another's, under the name shown.
    if (campos_[CampoLimites::Codigo]->text().trimmed().isEmpty()) {
        campos_[CampoLimites::Codigo]->setText(UltimoCodigo());
        campos_[CampoLimites::TipoActividad]->setText(QStringLiteral("Directa"));
    }
    if (campos_[CampoLimites::TipoActividad]->text().trimmed().isEmpty())
        campos_[CampoLimites::TipoActividad]->setText(QStringLiteral("Directa"));
    enfocar(CampoLimites::Codigo);
    PunteroPorDefecto();
}

bool VentanaLimites::abrirFicheros() {
    const bool abiertos = ConReintento(objectName(), QStringLiteral("AbrirFicheros%()"), QString(), [this] {
        conceptos_ = DbDatos.openRecordset(QStringLiteral("Conceptos"), TipoRecordset::Tabla,
                                           OpcionRecordset::SoloLectura);
        conceptos_.setIndex(QStringLiteral("Principal"));
        clientes_ = DbDatos.openRecordset(QStringLiteral("ClientesProveedores"),
                                          TipoRecordset::Tabla, OpcionRecordset::SoloLectura);
        clientes_.setIndex(QStringLiteral("Principal"));
    });
    if (!abiertos) cerrarFicheros();
    return abiertos;
}

void VentanaLimites::cerrarFicheros() {
    CerrarAlSalir(conceptos_);
    CerrarAlSalir(clientes_);
}

void VentanaLimites::done(int resultado) {
    cerrarFicheros();
    QDialog::done(resultado);
}

int VentanaLimites::indiceDe(const QObject* objeto) const {
    for (int i = 0; i < 10; ++i)
        if (campos_[i] && campos_[i] == objeto) return i;
    return -1;
}

void VentanaLimites::enfocar(int indice) {
    if (QLineEdit* campo = Cmp(indice)) campo->setFocus(Qt::OtherFocusReason);
}

void VentanaLimites::siguiente(int indice) {
    if (QLineEdit* campo = Cmp(indice)) {
        campo->setFocus(Qt::OtherFocusReason);
        focusNextChild();
    }
}

void VentanaLimites::entrar(int indice) {
    imBrw_[0]->setVisible(indice == CampoLimites::Codigo);
    imBrw_[1]->setVisible(indice == CampoLimites::Concepto);
    imBrw_[2]->setVisible(indice == CampoLimites::Nif);
}

bool VentanaLimites::eventFilter(QObject* objeto, QEvent* evento) {
    const int i = indiceDe(objeto);
    if (i < 0) return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        // Back from a message or a pop-up is no new arrival.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            QTimer::singleShot(0, campos_[i], [campo = campos_[i]] { SeleccionarTexto(campo); });
            MostrarLista(lsCmp_, campos_[i]);
        }
        entrar(i);
        return false;
    }
    if (evento->type() != QEvent::KeyPress) return false;
    auto* e = static_cast<QKeyEvent*>(evento);
    if (e->key() == Qt::Key_Delete && i == CampoLimites::TipoActividad) return true;
    if (e->key() == Qt::Key_Down && lsCmp_->isVisible() && !(e->modifiers() & Qt::ShiftModifier)) {
        lsCmp_->setFocus();
        return true;
    }
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & Qt::ShiftModifier)) {
        reject();
        return true;
    }
    if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_L) {
        if (i == CampoLimites::Codigo || i == CampoLimites::Concepto || i == CampoLimites::Nif) buscar(i);
        return true;
    }
    if (EsIntro(e)) return intro(i);
    if (i == CampoLimites::Codigo && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        !TeclaDeCodigoLimites(e->text()))
        return true;
    return false;
}

bool VentanaLimites::intro(int indice) {
    switch (indice) {
    case CampoLimites::Codigo:
        confirmarCodigo();
        return true;
    case CampoLimites::TipoActividad:
        enfocar(buscarActividades() ? (UsaConcepto(dialogo_) ? CampoLimites::Concepto : CampoLimites::Nif) : CampoLimites::TipoActividad);
        return true;
    case CampoLimites::Nif:
        confirmarNif();
        return true;
    case CampoLimites::Desde:
    case CampoLimites::Hasta:
        confirmarDia(indice);
        return true;
    default:
        return false;
    }
}

void VentanaLimites::confirmarCodigo() {
    cliPro_ = 0;
    const QString codigo = campos_[CampoLimites::Codigo]->text().trimmed();
    if (codigo.isEmpty()) {
        if (UsaConcepto(dialogo_)) QApplication::beep();
        return;
    }
    if (!SituarContribuyente(codigo)) {
        if (UsaConcepto(dialogo_)) QApplication::beep();
        Dialogos::Informacion(QStringLiteral("El código no existe."));
        return;
    }
    contribuyenteConfirmado();
    campos_[CampoLimites::Nombre]->setText(
        NombreEnLimites(RsContribuyentes.value(QStringLiteral("Apellido1")).toString(),
                        RsContribuyentes.value(QStringLiteral("Apellido2")).toString(),
                        RsContribuyentes.value(QStringLiteral("Nombre")).toString()));
    campos_[CampoLimites::TipoActividad]->setEnabled(true);
    campos_[CampoLimites::TipoActividad]->setText(QStringLiteral("Directa"));
    enfocar(CampoLimites::TipoActividad);
}

bool VentanaLimites::buscarActividades() {
    const auto elegida =
        BuscarActividadLimites(this, campos_[CampoLimites::TipoActividad]->text(), campos_[CampoLimites::Codigo]->text());
    if (!elegida) return false;
    actividad_ = elegida->contador;
    epigrafe_ = elegida->epigrafe;
    campos_[CampoLimites::Actividad]->setText(elegida->descripcion);
    return true;
}

void VentanaLimites::confirmarNif() {
    const QString nif = campos_[CampoLimites::Nif]->text();
    if (nif.trimmed().isEmpty()) {
        cliPro_ = 0;
        campos_[CampoLimites::CliPro]->clear();
        siguiente(CampoLimites::Nif);
        return;
    }
    const QString codigo = campos_[CampoLimites::Codigo]->text().trimmed();
    bool hallado = false;
    ConReintento(objectName(), QStringLiteral("ENifMov()"), QStringLiteral("ClientesProveedores"), [&] {
        if (cliPro_ != 0) {
            clientes_.setIndex(QStringLiteral("Principal"));
            clientes_.seek(QStringLiteral("="), {codigo, cliPro_});
        } else {
            clientes_.setIndex(QStringLiteral("CódigoNif"));
            clientes_.seek(QStringLiteral("="), {codigo, nif});
        }
        hallado = !clientes_.noMatch();
        if (hallado) campos_[CampoLimites::CliPro]->setText(clientes_.value(QStringLiteral("Nombre")).toString());
    });
    if (!hallado) {
        Dialogos::Informacion(QStringLiteral("El Nif del cliente/Proveedor no existe"));
        campos_[CampoLimites::Nif]->clear();
        campos_[CampoLimites::CliPro]->clear();
        cliPro_ = 0;
        return;
    }
    siguiente(CampoLimites::Nif);
}

void VentanaLimites::confirmarDia(int indice) {
    const std::optional<QString> dia = DiaMesAlConfirmar(campos_[indice]->text(), indice == CampoLimites::Hasta);
    if (!dia) {
        Dialogos::Informacion(QStringLiteral("La fecha es incorrecta. "));
        campos_[indice]->clear();
        enfocar(indice);
        return;
    }
    campos_[indice]->setText(*dia);
    siguiente(indice);
}

void VentanaLimites::buscar(int indice) {
    if (indice == CampoLimites::Codigo) {
        ElegirContribuyente(campos_[CampoLimites::Codigo]);
        enfocar(CampoLimites::Codigo);
    } else if (indice == CampoLimites::Nif) {
        PeticionBrw p;
        p.nombre = QStringLiteral("CliProMov");
        p.codigo = campos_[CampoLimites::Codigo]->text().trimmed();
        const QString r = LlamarBrw(p);
        if (r.contains(u'|')) {
            campos_[CampoLimites::Nif]->setText(r.section(u'|', 0, 0));
            cliPro_ = r.section(u'|', 1, 1).toLongLong();
        }
        enfocar(CampoLimites::Nif);
    }
}

bool VentanaLimites::aceptar() {
    const CamposLimites c = campos();
    const bool existe = SituarContribuyente(c.cmp[CampoLimites::Codigo].trimmed());
    if (const std::optional<FalloLimites> fallo = ValidarLimites(c, dialogo_, existe)) {
        if (fallo->pitido) QApplication::beep();
        Dialogos::Mensaje(fallo->mensaje, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("Validar"));
        enfocar(fallo->campo);
        return false;
    }
    ValorBrw = dialogo_ == DialogoLimites::Mov ? RespuestaLimitesMov(c) : RespuestaLimitesSupProv(c);
    accept();
    return true;
}
