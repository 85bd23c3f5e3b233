/*
 * Runs the capital-goods card, a VentanaFichero over fields 0 to 32. CifrasBien computes the
 * depreciation figures from the shown texts and the class table, and the computed boxes are
 * read-only. abrir opens the clients-and-suppliers table, fills the class table, then opens the
 * base window. After that, every edit of an input field recomputes through cambioCampo and
 * TotalesB. The supplier NIF in field 3 is checked and the supplier's name looked up when the box
 * is left, on Enter, or after a lookup chosen through the image beside it or Ctrl+L. The name is
 * written only while field 4 is blank.
 */
#include "taxpayers/bienes_inversion.h"

#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/paso_salida.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/brw_llamada.h"
#include "platform/db/cerrar_recordset.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos.h"
#include "taxpayers/boton_epigrafe.h"
#include "taxpayers/cifras_tarjeta.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// Indices in the constructor's field list: 3 is labeled "NIF proveedor" and 4 "Nombre proveedor".
constexpr int kBiNifProveedor = 3;
constexpr int kBiNombreProveedor = 4;

} // namespace

BInversion::BInversion(const QString& codigo, QWidget* padre)
    : VentanaFichero(QStringLiteral("BInversion"), QStringLiteral("Bienes de inversión"), 7, codigo,
                     {{0, "Descripción"},
                      {1, "Tipo de inmovilizado"},
                      {2, "Observaciones"},
                      {3, "NIF proveedor"},
                      {4, "Nombre proveedor"},
                      {5, "Nº anotación"},
                      {6, "Valor de compra"},
                      {7, "Fecha de compra"},
                      {8, "Fecha de utilización"},
                      {9, "Tipo de amortización"},
                      {10, "Fin de amortización"},
                      {11, "% amortización"},
                      {12, "Años"},
                      {13, "Valor residual"},
                      {14, "Amortización anterior"},
                      {15, "Amortización del año"},
                      {16, "Pendiente de amortizar"},
                      {17, "Amortización máxima"},
                      {18, "Amortización mínima"},
                      {19, "Fecha de baja"},
                      {20, "Motivo de la baja"},
                      {21, "Enero"},
                      {22, "Febrero"},
                      {23, "Marzo"},
                      {24, "Abril"},
                      {25, "Mayo"},
                      {26, "Junio"},
                      {27, "Julio"},
                      {28, "Agosto"},
                      {29, "Septiembre"},
                      {30, "Octubre"},
                      {31, "Noviembre"},
                      {32, "Diciembre"}},
                     padre) {
    // The image gets the card as its event filter, so its left clicks arrive in eventFilter and
    // run ImBrw_Click; it stays hidden until field 3 takes the focus.
    imBrw_ = CrearBotonConsulta(this, QStringLiteral("Consultar proveedores (Ctrl+L)"));
    // The card's own figures are computed, never typed over.
    for (int i = 0; i < kCamposBInversion; ++i)
        if (QLineEdit* c = Cmp(i); c && CampoDerivadoBien(i))
            c->setReadOnly(true);
    // cambioCampo ignores the derived fields, so only a change to an input field leads to a
    // recompute.
    AlCambiarCampos([this](int i) { cambioCampo(i); });
    // The supplier's NIF is checked and its name looked up whichever way the box is left.
    PasoSalida::Instalar(Cmp(kBiNifProveedor), vive(), [this] {
        ValidarNif(Cmp(kBiNifProveedor));
        // Runs after the NIF check; a name already typed in field 4 is left as it is.
        completarProveedor();
        return true;
    });
}

BInversion::~BInversion() {
    CerrarAlSalir(clientes_);
}

bool BInversion::abrir() {
    if (ModoTraspaso == 1)
        return false;
    // With the tag of LbVub at "1", cambioCampo recomputes on edits; at "0" it skips them.
    PonerTag(LbVub(), QStringLiteral("1"));
    // The table is opened read-only with its "Principal" index set. When the open fails, the
    // window is unloaded and abrir returns false without reaching the base class.
    const auto abierta = ConReintento(objectName(), QStringLiteral("AbrirFicheros%()"),
                                      QStringLiteral("ClientesProveedores"), [] {
        Recordset rs = DbDatos.openRecordset(QStringLiteral("ClientesProveedores"),
                                             TipoRecordset::Tabla, OpcionRecordset::SoloLectura);
        rs.setIndex(QStringLiteral("Principal"));
        return rs;
    });
    if (!abierta) {
        descargar();
        return false;
    }
    clientes_ = *abierta;
    // The class table read by CifrasBien and PorcentajeLimitado is filled before the base window
    // is opened.
    OmpleVect();
    return VentanaFichero::abrir();
}

void BInversion::OmpleVect() {
    clases_ = ClasesBienes();
}

void BInversion::TotalesB() {
    // anulado returns blank for the end-of-depreciation field and a formatted zero amount for
    // every other field.
    MostrarCifras(*this,
                  {.campos = kCamposBInversion,
                   .derivado = [](int i) { return CampoDerivadoBien(i); },
                   // No end date stays from an earlier input.
                   .anulado = [](int i) {
                       return i == kBiFechaFin ? QString() : ImporteConMiles(Importe());
                   },
                   .calculo = [this](const QStringList& c) { return CifrasBien(c, clases_); },
                   .procedimiento = QStringLiteral("TotalesB()")});
}

void BInversion::recalcularCifras() {
    if (recordset() && hayRegistros())
        TotalesB();
}

void BInversion::trasPresentar(Recordset& rs) {
    // The base class shows the record first, so the texts gathered next are the stored ones.
    VentanaFichero::trasPresentar(rs);
    QStringList campos;
    for (int i = 0; i < kCamposBInversion; ++i)
        campos.append(Cmp(i) ? Cmp(i)->text() : QString());
    const std::optional<Importe> tope = PorcentajeLimitado(campos, clases_);
    // No message unless PorcentajeLimitado returns the class maximum; a stored percentage that
    // cannot be read is shown as zero.
    if (!tope)
        return;
    const QString maximo = ImporteConMiles(*tope);
    Dialogos::Informacion(
        QStringLiteral("El porcentaje de amortización de este bien, %1 %, supera el máximo de su "
                       "clase, %2 %. La amortización se calcula al %2 %.")
            .arg(ImporteConMiles(LeerImporte(campos[kBiPorcentaje].trimmed()).value_or(Importe())),
                 maximo));
}

QString BInversion::PresentaCliente() {
    const QString nif = Cmp(kBiNifProveedor)->text().trimmed();
    if (!clientes_.isOpen() || nif.isEmpty())
        return QString();
    try {
        // BuscarCodigoNif positions clientes_ on the match, whose Nombre is returned; no match, a
        // closed table or a blank NIF gives an empty name.
        if (BuscarCodigoNif(codigoContribuyente(), nif, clientes_))
            return clientes_.value(QStringLiteral("Nombre")).toString();
    } catch (const ErrorSistema&) {
        // The name is a help: a search that cannot run fills nothing.
    }
    return QString();
}

void BInversion::completarProveedor() {
    if (Cmp(kBiNombreProveedor)->text().trimmed().isEmpty())
        PonerValorElegido(*this, kBiNombreProveedor, PresentaCliente());
}

void BInversion::ImBrw_Click() {
    PeticionBrw peticion;
    peticion.nombre = QStringLiteral("CliProMov");
    peticion.codigo = codigoContribuyente();
    const RespuestaBrw respuesta = LlamarBrw(peticion);
    if (respuesta.vacia())
        return;
    // The first column of the chosen row becomes the NIF; an empty answer changes nothing.
    PonerValorElegido(*this, kBiNifProveedor, respuesta.campo(0));
    completarProveedor();
}

void BInversion::cambioCampo(int indice) {
    // Skipped while the busy flag is "0", when there are no records, or for a derived field.
    if (Tag(LbVub()) == u"0" || !recordset() || !hayRegistros() || CampoDerivadoBien(indice))
        return;
    TotalesB();
}

bool BInversion::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == imBrw_)
        return FiltrarBotonConsulta(evento, [this] { ImBrw_Click(); });
    if (auto* campo = qobject_cast<QLineEdit*>(objeto);
        campo && Cmp(IndiceControl(campo)) == campo) {
        const int indice = IndiceControl(campo);
        if (evento->type() == QEvent::FocusIn) {
            if (indice == kBiNifProveedor) {
                // The image is tagged with the field it serves and placed beside it; entering any
                // other field hides it.
                PonerTag(imBrw_, QString::number(indice));
                MostrarBotonConsulta(imBrw_, campo);
            } else {
                imBrw_->hide();
            }
        } else if (evento->type() == QEvent::KeyPress && indice == kBiNifProveedor) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            const auto estado =
                tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            if (tecla->key() == Qt::Key_L && estado == Qt::ControlModifier) {
                ImBrw_Click();
                return true;
            }
            if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
                estado == Qt::NoModifier) {
                // Enter runs the NIF exit step but is not consumed, so it still reaches the base
                // filter; only Ctrl+L is taken.
                if (PasoSalida* paso = PasoSalida::De(campo)) paso->ejecutar();
            }
        }
    }
    return VentanaFichero::eventFilter(objeto, evento);
}
