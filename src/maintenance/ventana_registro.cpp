#include "maintenance/ventana_registro.h"

#include "core/propiedades_control.h"
#include "maintenance/diccionario_campos.h"
#include "maintenance/lista_valores.h"
#include "maintenance/motor_mantenimiento.h"
#include "platform/db/recordset.h"
#include "platform/error_sistema.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// The code of a list field's text, as the list of its Tag gives it.
QString CodigoDeCampo(const VentanaRegistro& ventana, int indice) {
    const QLineEdit* campo = ventana.Cmp(indice);
    return campo ? CodigoDeLista(Tag(campo).mid(5), campo->text()) : QString();
}

QVariant ValorOVacio(const Recordset& rs, const QString& columna) {
    try {
        return rs.value(columna);
    } catch (const ErrorSistema&) {
        return QVariant();
    }
}

} // namespace

void VentanaRegistro::LbOp_Click(int indice) {
    MntOperacion(*this, indice, codigoContribuyente(), recordset());
}

void VentanaRegistro::LbMov_Click(int indice) {
    if (Recordset* rs = recordset())
        MntNavegacion(*this, indice, *rs);
}

QString VentanaRegistro::codigoContribuyente() {
    if (Recordset* rs = recordset(); rs && rs->isOpen())
        return CodigoActual(*rs);
    if (Servicios().ventanaContribuyente)
        if (VentanaCampos* v = Servicios().ventanaContribuyente(); v && v->Cmp(0))
            return v->Cmp(0)->text();
    return QString();
}

bool VentanaRegistro::hayRegistros() {
    const Recordset* rs = recordset();
    return rs && rs->isOpen() && rs->recordCount() > 0;
}

bool VentanaRegistro::regGrabar() {
    return RegGrabar(*this, recordset());
}

QString VentanaRegistro::tablaRegistro() {
    return NombreTabla(nombre());
}

PeticionBrw VentanaRegistro::brwRegistro(Recordset& rs) {
    PeticionBrw peticion;
    peticion.nombre = nombre();
    peticion.codigo = CodigoActual(rs);
    return peticion;
}

void VentanaRegistro::situarEnElegido(Recordset& rs, const RespuestaBrw& respuesta) {
    rs.findFirst(QStringLiteral("Codigo = ? and Contador = ?"),
                 {CodigoActual(rs), respuesta.clave().trimmed().toLongLong()});
}

// The taxpayer window's controls, each on the windows that have it: the partners tab that
// follows the record's SociedadCivil, the code copy, the family flags and the pending-form
// notices.
void VentanaRegistro::trasPresentar(Recordset& rs) {
    const QString sociedad = ValorOVacio(rs, QStringLiteral("SociedadCivil")).toString();
    if (QLabel* socios = LbMnt(0)) {
        if (sociedad == u"Sí")
            socios->setEnabled(true);
        else if (sociedad == u"No")
            socios->setEnabled(false);
    }
    const QString codigo = Cmp(0) ? Cmp(0)->text() : QString();
    if (QLabel* copia = LbCodigo())
        copia->setText(codigo);
    for (int i = 1; i <= 5; ++i)
        if (QCheckBox* ch = ChInterviene(i))
            ch->setChecked(ValorOVacio(rs, u"Apl" + QString::number(i)).toBool());
    if (QListWidget* avisos = LsAvisos(); avisos && Servicios().avisosMostrar)
        Servicios().avisosMostrar(codigo, avisos);
}

bool VentanaRegistro::antesDeGrabar(Recordset& rs, const PasoGrabacion& paso) {
    bool correcto = true;
    for (int i = 1; correcto && i <= 5; ++i)
        if (const QCheckBox* ch = ChInterviene(i))
            correcto = paso([&] {
                rs.setValue(u"Apl" + QString::number(i), ch->isChecked() ? 1 : 0);
            });
    return correcto;
}

QString VentanaRegistro::tipoActividadMovimientos() {
    const DiccionarioVentana* d = DiccionarioDeVentana(nombre());
    return d ? d->tipoMovimientos : QString();
}

bool VentanaRegistro::tieneRegularizacion() {
    const DiccionarioVentana* d = DiccionarioDeVentana(nombre());
    return d && !d->regulaSimplificada.isEmpty();
}

QString VentanaRegistro::regularizacion() {
    const DiccionarioVentana* d = DiccionarioDeVentana(nombre());
    if (!d || d->regulaSimplificada.isEmpty())
        return QString();
    // An agricultural activity has no modules to regularise: its own window in every card.
    if (CodigoDeCampo(*this, 0) == u"A")
        return QStringLiteral("RegulaAgr");
    if (CodigoDeCampo(*this, 7) == u"S")
        return d->regulaSimplificada;
    return d->regulaOtra;
}
