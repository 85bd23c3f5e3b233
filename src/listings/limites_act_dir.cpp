#include "listings/limites_act_dir.h"

#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/contribuyente_actual.h"
#include "core/filtro_campo.h"
#include "core/globales.h"
#include "entries/buscar_actividad.h"
#include "listings/limites_actividad.h"
#include "listings/limites_listado.h"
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

// Named apart: the files of this folder are compiled together.
namespace limites_act_dir {

struct DefCampo {
    const char* columna;
    const char* formato;
    const char* rotulo;
};
const DefCampo kCampos[3] = {
    {"Codigo", "A09  ", "Código"},
    {"Nom", "A50  ", "Nombre"},
    {"Actividad", "A50  ", "Actividad"},
};

bool EsIntro(const QKeyEvent* e) {
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
           !(e->modifiers() & Qt::ShiftModifier);
}

} // namespace limites_act_dir

LimitesActDir::LimitesActDir(QWidget* padre) : QDialog(padre) {
    using namespace limites_act_dir;
    setObjectName(QStringLiteral("LimitesActDir"));
    setWindowTitle(QStringLiteral("Limites Listado"));
    setModal(true);
    auto* rejilla = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        auto* campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("Cmp(%1)").arg(i));
        campos_[i] = campo;
        DefineCampo(*this, 0, i, QString::fromLatin1(kCampos[i].columna),
                    QString::fromLatin1(kCampos[i].formato), QStringLiteral("@"));
        rejilla->addWidget(new QLabel(QString::fromUtf8(kCampos[i].rotulo), this), i, 0);
        rejilla->addWidget(campo, i, 1, 1, i == CampoActDir::Codigo ? 1 : 2);
        if (i != CampoActDir::Codigo) {
            // Only shown: what the look-ups found; the focus passes them by.
            campo->setReadOnly(true);
            campo->setFocusPolicy(Qt::NoFocus);
        }
    }
    imBrw_ = CrearImBrw(this);
    imBrw_->setObjectName(QStringLiteral("ImBrw"));
    rejilla->addWidget(imBrw_, CampoActDir::Codigo, 2, Qt::AlignLeft);
    rejilla->setColumnStretch(2, 1);
    connect(imBrw_, &QToolButton::clicked, this, [this] { buscarContribuyente(); });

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

    // The keyboard of the data fields (Down and Enter move on); the checks of Enter run first.
    FiltroCampo::Instalar(campos_[CampoActDir::Codigo]);
    campos_[CampoActDir::Codigo]->installEventFilter(this);
    ConectarLista(*this);
    resize(560, sizeHint().height());
    AjustarAPantalla(this);
}

QLineEdit* LimitesActDir::Cmp(int indice) const {
    return indice >= 0 && indice < int(campos_.size()) ? campos_[indice] : nullptr;
}

QWidget* LimitesActDir::ShCmp() const {
    return marco_;
}

void LimitesActDir::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_) return;
    activada_ = true;
    CentrarFormulario(this);
    campos_[CampoActDir::Codigo]->setEnabled(true);
    campos_[CampoActDir::Codigo]->setText(UltimoCodigo());
    campos_[CampoActDir::Codigo]->setFocus(Qt::OtherFocusReason);
    PunteroPorDefecto();
}

bool LimitesActDir::eventFilter(QObject* objeto, QEvent* evento) {
    using namespace limites_act_dir;
    QLineEdit* codigo = campos_[CampoActDir::Codigo];
    if (objeto != codigo) return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        // Back from a message or a pop-up is no new arrival.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            QTimer::singleShot(0, codigo, [codigo] { SeleccionarTexto(codigo); });
        return false;
    }
    if (evento->type() != QEvent::KeyPress) return false;
    auto* e = static_cast<QKeyEvent*>(evento);
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & Qt::ShiftModifier)) {
        reject();
        return true;
    }
    if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_L) {
        buscarContribuyente();
        return true;
    }
    if (EsIntro(e)) {
        confirmarCodigo();
        return true;
    }
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        !TeclaDeCodigoLimites(e->text()))
        return true;
    return false;
}

void LimitesActDir::buscarContribuyente() {
    ElegirContribuyente(campos_[CampoActDir::Codigo]);
    campos_[CampoActDir::Codigo]->setFocus(Qt::OtherFocusReason);
}

void LimitesActDir::confirmarCodigo() {
    const QString codigo = campos_[CampoActDir::Codigo]->text().trimmed();
    if (codigo.isEmpty()) {
        QApplication::beep();
        return;
    }
    if (!SituarContribuyente(codigo)) {
        QApplication::beep();
        Dialogos::Informacion(QStringLiteral("El código no existe."));
        return;
    }
    campos_[CampoActDir::Nombre]->setText(
        NombreEnLimites(RsContribuyentes.value(QStringLiteral("Apellido1")).toString(),
                        RsContribuyentes.value(QStringLiteral("Apellido2")).toString(),
                        RsContribuyentes.value(QStringLiteral("Nombre")).toString()));
    if (buscarActividad(codigo))
        aceptar_->setFocus(Qt::OtherFocusReason);
    else
        campos_[CampoActDir::Codigo]->setFocus(Qt::OtherFocusReason);
}

bool LimitesActDir::buscarActividad(const QString& codigo) {
    const std::optional<ActividadElegida> elegida =
        BuscarActividadMov(this, QStringLiteral("Directa"), codigo);
    if (elegida) {
        tagActividad_ = QString::number(elegida->contador);
        campos_[CampoActDir::Actividad]->setText(
            TextoActividadLimites(elegida->descripcion, elegida->regimen));
        return true;
    }
    // Left without a choice, the browse still had activities to offer.
    return DbDatos.contarFilas(
               QStringLiteral("SELECT Contador FROM [Actividades Directas] WHERE Codigo = ?"),
               {codigo}) > 0;
}

bool LimitesActDir::aceptar() {
    const QString codigo = campos_[CampoActDir::Codigo]->text().trimmed();
    const QString actividad = campos_[CampoActDir::Actividad]->text();
    if (const std::optional<QString> fallo =
            ValidarLimitesActDir(!codigo.isEmpty() && SituarContribuyente(codigo), actividad)) {
        QApplication::beep();
        Dialogos::Mensaje(*fallo, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("Validar"));
        campos_[CampoActDir::Codigo]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    ValorBrw = RespuestaLimitesActDir(codigo, tagActividad_, actividad);
    accept();
    return true;
}

QString PedirLimitesActDir() {
    ValorBrw.clear();
    {
        LimitesActDir dialogo(QApplication::activeWindow());
        dialogo.exec();
    }
    const QString respuesta = ValorBrw.toString();
    ValorBrw.clear();
    return respuesta;
}
