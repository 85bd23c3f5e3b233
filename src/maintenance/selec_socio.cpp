#include "maintenance/selec_socio.h"

#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/propiedades_control.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/brw_llamada.h"
#include "core/contribuyente_actual.h"
#include "maintenance/seleccion_comun.h"
#include "platform/error_sistema.h"
#include "platform/ui/dialogos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kModuloSelecSocio = QStringLiteral("SelecSocio");
const QString kNoEsSociedad = QStringLiteral("(no es Soc.Civil)");

} // namespace

SelecSocio::SelecSocio(QWidget* llamador) : QDialog(llamador), llamador_(llamador) {
    setObjectName(QStringLiteral("SelecSocio"));
    setWindowTitle(QStringLiteral("Seleccionar ..."));
    setModal(true);

    const QString rotulos[3] = {QStringLiteral("Empresa"), QStringLiteral("Socio"),
                                QStringLiteral(" Trimestre")};
    const int largos[3] = {9, 20, 1};
    for (int i = 0; i < 3; ++i) {
        cmp_[i] = new QLineEdit(this);
        cmp_[i]->setObjectName(QStringLiteral("Cmp%1").arg(i));
        cmp_[i]->setMaxLength(largos[i]);
        cmp_[i]->installEventFilter(this);
        lb_[i] = new QLabel(rotulos[i], this);
        lb_[i]->setObjectName(QStringLiteral("Lb%1").arg(i));
        lb_[i]->setBuddy(cmp_[i]);
    }
    cmp_[2]->setAlignment(Qt::AlignCenter);
    cmp_[2]->setMaximumWidth(60);
    imBrw_ = CrearImBrw(this);
    imBrw_->hide();

    cmOp_[1] = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmOp_[1]->setObjectName(QStringLiteral("CmOp1"));
    cmOp_[0] = new QPushButton(QStringLiteral("&Salir"), this);
    cmOp_[0]->setObjectName(QStringLiteral("CmOp0"));

    // The lookup image stands outside the layout: it moves to the field that has the focus.
    auto* rejilla = new QGridLayout(this);
    rejilla->setHorizontalSpacing(30);
    for (int i = 0; i < 3; ++i) {
        rejilla->addWidget(lb_[i], 0, i);
        rejilla->addWidget(cmp_[i], 1, i);
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmOp_[1]);
    botones->addWidget(cmOp_[0]);
    rejilla->addLayout(botones, 2, 0, 1, 3);
    setTabOrder(cmp_[0], cmp_[1]);
    setTabOrder(cmp_[1], cmp_[2]);
    setTabOrder(cmp_[2], cmOp_[1]);
    setTabOrder(cmOp_[1], cmOp_[0]);

    connect(cmOp_[1], &QPushButton::clicked, this, &SelecSocio::aceptar);
    connect(cmOp_[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(imBrw_, &QToolButton::clicked, this, [this] { buscar(Tag(imBrw_).toInt()); });
    CentrarFormulario(this);
}

void SelecSocio::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_)
        return;
    activada_ = true;
    const QString modo = Tag(this);
    cmp_[0]->setText(UltimoCodigo());
    cmp_[2]->setText(modo);
    cmp_[2]->setVisible(modo != u"A");
    lb_[2]->setVisible(modo != u"A");
    cmp_[2]->setEnabled(modo != u"4");
    // The partner field opens only once a civil partnership with partners is known.
    habilitarSocio(false);
    cmp_[0]->setFocus();
    PunteroPorDefecto();
}

void SelecSocio::habilitarSocio(bool habilitado) {
    cmp_[1]->setEnabled(habilitado);
    lb_[1]->setEnabled(habilitado);
}

bool SelecSocio::trimestreFijo() const {
    return cmp_[2]->isHidden() || !cmp_[2]->isEnabled();
}

bool SelecSocio::eventFilter(QObject* objeto, QEvent* evento) {
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    int indice = -1;
    for (int i = 0; i < 3; ++i) {
        if (campo == cmp_[i])
            indice = i;
    }
    if (indice < 0)
        return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, campo, [campo] { SeleccionarTexto(campo); });
        if (indice < 2 && campo->isEnabled()) {
            imBrw_->move(campo->geometry().right() + 3, campo->geometry().top());
            imBrw_->resize(imBrw_->sizeHint().width(), campo->height());
            PonerTag(imBrw_, QString::number(indice));
            imBrw_->show();
            imBrw_->raise();
        } else {
            imBrw_->hide();
        }
    } else if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const Qt::KeyboardModifiers estado =
            tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        int codigo = tecla->key();
        if ((codigo == Qt::Key_Return || codigo == Qt::Key_Enter) && estado == Qt::NoModifier) {
            if (indice == 2 || (indice == 1 && trimestreFijo())) {
                aceptar();
            } else {
                if (indice < 2)
                    ComprobarEmpresa(codigo);
                if (codigo != 0)
                    TeclasNavegacion(codigo, estado);
            }
            return true;
        }
        if (codigo == Qt::Key_Escape && estado == Qt::NoModifier) {
            reject();
            return true;
        }
        if (codigo == Qt::Key_L && estado == Qt::ControlModifier) {
            if (indice < 2)
                buscar(indice);
            return true;
        }
        TeclasNavegacion(codigo, estado);
        if (codigo == 0)
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void SelecSocio::buscar(int indice) {
    if (indice == 0) {
        if (ElegirContribuyente(cmp_[0])) {
            int tecla = 0;
            ComprobarEmpresa(tecla);
        }
        return;
    }
    PeticionBrw peticion;
    peticion.nombre = QStringLiteral("Socios1");
    peticion.codigo = cmp_[0]->text().trimmed();
    const QString nif = LlamarBrw(peticion);
    PunteroPorDefecto();
    if (!nif.isEmpty())
        cmp_[1]->setText(nif);
}

void SelecSocio::ComprobarEmpresa(int& tecla) {
    const QString codigo = cmp_[0]->text().trimmed();
    try {
        if (!SituarContribuyente(codigo)) {
            Dialogos::Informacion(QStringLiteral("No existe la empresa ") + codigo);
            cmp_[1]->clear();
            habilitarSocio(false);
            tecla = 0;
        } else if (RsContribuyentes.value(QStringLiteral("SociedadCivil")).toString() == u"No") {
            cmp_[1]->setText(kNoEsSociedad);
            habilitarSocio(false);
        } else if (ExistenSocios(codigo)) {
            if (cmp_[1]->text().isEmpty() || cmp_[1]->text() == kNoEsSociedad)
                cmp_[1]->setText(RsSocios.value(QStringLiteral("Nif")).toString());
            habilitarSocio(true);
        } else {
            cmp_[1]->clear();
            habilitarSocio(false);
            Dialogos::Informacion(QStringLiteral("No existen socios de la empresa ") + codigo);
        }
    } catch (const ErrorSistema& e) {
        TratarError(kModuloSelecSocio, QStringLiteral("ComprobarEmpresa()"), e);
        tecla = 0;
    }
}

bool SelecSocio::Validaciones() {
    QStringList fallos;
    try {
        const QString codigo = cmp_[0]->text().trimmed();
        if (codigo.isEmpty())
            fallos.append(QStringLiteral("- Se ha de informar una empresa."));
        else if (!SituarContribuyente(codigo))
            fallos.append(QStringLiteral("- No existe la empresa ") + codigo + u'.');
        if (cmp_[1]->isEnabled()) {
            const QString nif = cmp_[1]->text().trimmed();
            if (nif.isEmpty())
                fallos.append(QStringLiteral("- Se ha de informar un socio."));
            else if (!BuscarCodigoNif(codigo, nif, RsSocios))
                fallos.append(QStringLiteral("- No existe el socio ") + nif +
                              QStringLiteral(" de la empresa ") + codigo + u'.');
        }
        if (Tag(this) != u"A") {
            const QString trimestre = cmp_[2]->text().trimmed();
            if (trimestre.size() != 1 || trimestre < u"1" || trimestre > u"4")
                fallos.append(QStringLiteral("- El valor del trimestre ha de ser  1,2,3 ó 4."));
        }
    } catch (const ErrorSistema& e) {
        TratarError(kModuloSelecSocio, QStringLiteral("Validaciones()"), e);
        return false;
    }
    if (fallos.isEmpty())
        return true;
    MostrarValidaciones(fallos);
    if (cmp_[0]->isEnabled())
        cmp_[0]->setFocus();
    return false;
}

void SelecSocio::aceptar() {
    int tecla = Qt::Key_Return;
    ComprobarEmpresa(tecla);
    if (!Validaciones())
        return;
    respuesta_ = QString(cmp_[1]->isEnabled() ? u'S' : u'E') + u',' + cmp_[2]->text() + u',' +
                 cmp_[0]->text().leftJustified(9, u' ', true) + u',' + cmp_[1]->text();
    if (llamador_)
        llamador_->setProperty("Parametros", respuesta_);
    GrabarUltimoCodigo(cmp_[0]->text());
    accept();
}
