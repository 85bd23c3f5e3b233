#include "listings/limites_act_dir.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/contribuyente_actual.h"
#include "core/globales.h"
#include "entries/buscar_actividad.h"
#include "listings/limites_actividad.h"
#include "listings/limites_listado.h"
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
#include <QPushButton>
#include <QToolButton>

// Named apart: the files of this folder are compiled together.
namespace limites_act_dir {

const DefCampoDialogo kCampos[3] = {
    {"Codigo", "C09  ", "@", "Código"},
    {"Nom", "A50  ", "@", "Nombre"},
    {"Actividad", "A50  ", "@", "Actividad"},
};

} // namespace limites_act_dir

LimitesActDir::LimitesActDir(QWidget* padre)
    : DialogoCampos(QStringLiteral("LimitesActDir"), 3, padre) {
    using namespace limites_act_dir;
    setWindowTitle(QStringLiteral("Límites Listado"));
    auto* rejilla = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        QLineEdit* campo = crearCampo(i, kCampos[i]);
        rejilla->addWidget(new QLabel(QString::fromUtf8(kCampos[i].rotulo), this), i, 0);
        rejilla->addWidget(campo, i, 1, 1, i == CampoActDir::Codigo ? 1 : 2);
        // Only shown: what the look-ups found; the focus passes them by.
        if (i != CampoActDir::Codigo) soloMostrar(campo);
    }
    imBrw_ = CrearImBrw(this);
    imBrw_->setObjectName(QStringLiteral("ImBrw"));
    rejilla->addWidget(imBrw_, CampoActDir::Codigo, 2, Qt::AlignLeft);
    rejilla->setColumnStretch(2, 1);
    ConectarGuardado(imBrw_, &QToolButton::clicked, this, [this] { buscar(CampoActDir::Codigo); });

    crearBotones();
    disponer(rejilla);
    // The keyboard of the data fields (Down and Enter move on); the checks of Enter run first.
    conTeclado(Cmp(CampoActDir::Codigo));
    resize(560, sizeHint().height());
    AjustarAPantalla(this);
}

void LimitesActDir::activar() {
    Cmp(CampoActDir::Codigo)->setEnabled(true);
    Cmp(CampoActDir::Codigo)->setText(UltimoCodigo());
    Cmp(CampoActDir::Codigo)->setFocus(Qt::OtherFocusReason);
    PunteroPorDefecto();
}

bool LimitesActDir::intro(int /*indice*/) {
    confirmarCodigo();
    return true;
}

bool LimitesActDir::admiteTecla(int /*indice*/, const QString& texto) const {
    return TeclaDeCodigoLimites(texto);
}

void LimitesActDir::buscar(int /*indice*/) {
    ElegirContribuyente(Cmp(CampoActDir::Codigo));
    Cmp(CampoActDir::Codigo)->setFocus(Qt::OtherFocusReason);
}

void LimitesActDir::confirmarCodigo() {
    const QString codigo = Cmp(CampoActDir::Codigo)->text().trimmed();
    if (!ConfirmarCodigoLimites(codigo, true, true)) return;
    Cmp(CampoActDir::Nombre)->setText(NombreContribuyenteLimites());
    // An activity chosen for another code is another taxpayer's; the same one stays, should the
    // browse be left without a choice.
    if (codigo != codigoActividad_) {
        tagActividad_.clear();
        regimen_.clear();
        Cmp(CampoActDir::Actividad)->clear();
    }
    if (buscarActividad(codigo))
        CmOp(1)->setFocus(Qt::OtherFocusReason);
    else
        Cmp(CampoActDir::Codigo)->setFocus(Qt::OtherFocusReason);
}

bool LimitesActDir::buscarActividad(const QString& codigo) {
    const std::optional<ActividadElegida> elegida =
        BuscarActividadMov(this, QStringLiteral("Directa"), codigo);
    if (elegida) {
        tagActividad_ = QString::number(elegida->contador);
        codigoActividad_ = codigo;
        // The regime goes with the answer; the user reads the description only.
        regimen_ = elegida->regimen;
        Cmp(CampoActDir::Actividad)->setText(elegida->descripcion);
        return true;
    }
    // Left without a choice, the browse still had activities to offer.
    return DbDatos.contarFilas(
               QStringLiteral("SELECT Contador FROM [Actividades Directas] WHERE Codigo = ?"),
               {codigo}) > 0;
}

bool LimitesActDir::aceptar() {
    const QString codigo = Cmp(CampoActDir::Codigo)->text().trimmed();
    // The check of Enter, for a code left by Tab, a click or Alt+A: another code shows its own
    // name and has its own activity chosen before anything is listed for it.
    if (!codigo.isEmpty() && !tagActividad_.isEmpty() && codigo != codigoActividad_) {
        confirmarCodigo();
        return false;
    }
    const QString actividad = Cmp(CampoActDir::Actividad)->text();
    if (const std::optional<QString> fallo =
            ValidarLimitesActDir(!codigo.isEmpty() && SituarContribuyente(codigo), actividad)) {
        QApplication::beep();
        Dialogos::Mensaje(*fallo, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("Validar"));
        Cmp(CampoActDir::Codigo)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    ValorBrw = RespuestaLimitesActDir(codigo, tagActividad_, actividad, regimen_);
    accept();
    return true;
}

QStringList PedirLimitesActDir() {
    return RespuestaDeLimites([] {
        LimitesActDir dialogo(QApplication::activeWindow());
        dialogo.exec();
    });
}
