#include "maintenance/selec_socio.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/contribuyente_actual.h"
#include "core/propiedades_control.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/brw_llamada.h"
#include "maintenance/seleccion_comun.h"
#include "platform/error_sistema.h"
#include "platform/ui/dialogos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

const QString kModuloSelecSocio = QStringLiteral("SelecSocio");
const QString kNoEsSociedad = QStringLiteral("(no es Soc.Civil)");

} // namespace

SelecSocio::SelecSocio(QWidget* llamador)
    : DialogoCodigos(QStringLiteral("SelecSocio"),
                     {{QStringLiteral("Empresa"), 9},
                      {QStringLiteral("Socio"), 20},
                      {QStringLiteral(" Trimestre"), 2}},
                     QStringLiteral("&Salir"), llamador),
      llamador_(llamador) {
    Cmp(2)->setAlignment(Qt::AlignCenter);
    Cmp(2)->setMaximumWidth(60);
    ImBrw()->hide();

    // The lookup image stands outside the layout: it moves to the field that has the focus.
    auto* rejilla = new QGridLayout(this);
    rejilla->setHorizontalSpacing(30);
    for (int i = 0; i < 3; ++i) {
        rejilla->addWidget(Lb(i), 0, i);
        rejilla->addWidget(Cmp(i), 1, i);
    }
    rejilla->addLayout(filaBotones(), 2, 0, 1, 3);

    ConectarGuardado(ImBrw(), &QToolButton::clicked, this, [this] { lista(Tag(ImBrw()).toInt()); });
    CentrarFormulario(this);
}

void SelecSocio::activar() {
    const QString modo = Tag(this);
    Cmp(0)->setText(UltimoCodigo());
    Cmp(2)->setText(modo);
    Cmp(2)->setVisible(modo != u"A");
    Lb(2)->setVisible(modo != u"A");
    Cmp(2)->setEnabled(modo != u"4");
    // The partner field opens only once a civil partnership with partners is known.
    habilitarSocio(false);
    Cmp(0)->setFocus();
}

void SelecSocio::habilitarSocio(bool habilitado) {
    Cmp(1)->setEnabled(habilitado);
    Lb(1)->setEnabled(habilitado);
}

bool SelecSocio::trimestreFijo() const {
    return Cmp(2)->isHidden() || !Cmp(2)->isEnabled();
}

void SelecSocio::entrar(int indice) {
    QLineEdit* campo = Cmp(indice);
    if (indice < 2 && campo->isEnabled()) {
        ImBrw()->move(campo->geometry().right() + 3, campo->geometry().top());
        ImBrw()->resize(ImBrw()->sizeHint().width(), campo->height());
        PonerTag(ImBrw(), QString::number(indice));
        ImBrw()->show();
        ImBrw()->raise();
    } else {
        ImBrw()->hide();
    }
}

void SelecSocio::intro(int indice, int& tecla, Qt::KeyboardModifiers estado) {
    if (indice == 2 || (indice == 1 && trimestreFijo())) {
        aceptar();
        return;
    }
    if (indice < 2)
        ComprobarEmpresa(tecla);
    if (tecla != 0)
        TeclasNavegacion(tecla, estado, Cmp(indice));
}

void SelecSocio::lista(int indice) {
    if (indice > 1)
        return;
    if (indice == 0) {
        if (ElegirContribuyente(Cmp(0))) {
            int tecla = 0;
            ComprobarEmpresa(tecla);
        }
        return;
    }
    PeticionBrw peticion;
    peticion.nombre = QStringLiteral("Socios1");
    peticion.codigo = Cmp(0)->text().trimmed();
    const QString nif = LlamarBrw(peticion).clave();
    PunteroPorDefecto();
    if (!nif.isEmpty())
        Cmp(1)->setText(nif);
}

void SelecSocio::ComprobarEmpresa(int& tecla) {
    const QString codigo = Cmp(0)->text().trimmed();
    try {
        if (!SituarContribuyente(codigo)) {
            Dialogos::Informacion(QStringLiteral("No existe la empresa ") + codigo);
            Cmp(1)->clear();
            habilitarSocio(false);
            tecla = 0;
        } else if (RsContribuyentes.value(QStringLiteral("SociedadCivil")).toString() == u"No") {
            Cmp(1)->setText(kNoEsSociedad);
            habilitarSocio(false);
        } else if (ExistenSocios(codigo)) {
            if (Cmp(1)->text().isEmpty() || Cmp(1)->text() == kNoEsSociedad)
                Cmp(1)->setText(RsSocios.value(QStringLiteral("Nif")).toString());
            habilitarSocio(true);
        } else {
            Cmp(1)->clear();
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
        const QString codigo = Cmp(0)->text().trimmed();
        if (codigo.isEmpty())
            fallos.append(QStringLiteral("- Se ha de informar una empresa."));
        else if (!SituarContribuyente(codigo))
            fallos.append(QStringLiteral("- No existe la empresa ") + codigo + u'.');
        if (Cmp(1)->isEnabled()) {
            const QString nif = Cmp(1)->text().trimmed();
            if (nif.isEmpty())
                fallos.append(QStringLiteral("- Se ha de informar un socio."));
            else if (!BuscarCodigoNif(codigo, nif, RsSocios))
                fallos.append(QStringLiteral("- No existe el socio ") + nif +
                              QStringLiteral(" de la empresa ") + codigo + u'.');
        }
        if (Tag(this) != u"A") {
            // "1T", as the forms write the quarter, is quarter 1.
            const QString trimestre = TrimestreTecleado(Cmp(2)->text());
            if (trimestre != Cmp(2)->text())
                Cmp(2)->setText(trimestre);
            if (trimestre.size() != 1 || trimestre < u"1" || trimestre > u"4")
                fallos.append(QStringLiteral("- El valor del trimestre ha de ser  1,2,3 ó 4."));
        }
    } catch (const ErrorSistema& e) {
        TratarError(kModuloSelecSocio, QStringLiteral("Validaciones()"), e);
        return false;
    }
    return sinFallos(fallos, Cmp(0));
}

void SelecSocio::aceptar() {
    int tecla = Qt::Key_Return;
    ComprobarEmpresa(tecla);
    if (!Validaciones())
        return;
    respuesta_ = QString(Cmp(1)->isEnabled() ? u'S' : u'E') + u',' + Cmp(2)->text() + u',' +
                 Cmp(0)->text().leftJustified(9, u' ', true) + u',' + Cmp(1)->text();
    if (llamador_)
        llamador_->setProperty("Parametros", respuesta_);
    GrabarUltimoCodigo(Cmp(0)->text());
    accept();
}
