#include "entries/detalles_340.h"

#include "core/campos_entrada.h"
#include "core/filtro_campo.h"
#include "maintenance/conversion_campo.h"
#include "maintenance/formato_campo.h"
#include "maintenance/lista_valores.h"
#include "platform/text/formato.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

namespace {

struct Campo340 {
    const char* columna;
    const char* formato;
    const char* rotulo;
};

// Field by field: its column, its format code and its label. The list fields take their list
// from AsignaLista340.
const Campo340 kCampos340[18] = {
    {"NifRepresentante", "A09  ", "NIF representante"},
    {"ClaveNif", "LA1  ", "Clave"},
    {"NifPais", "A20  ", "NIF país residencia"},
    {"BaseACoste", "D1102", "Base imponible a coste"},
    {"IdFacturaRectificativa", "A40  ", "Factura rectificativa"},
    {"ProrrataAnual", "D1102", "Prorrata anual"},
    {"RegulaAnualCuota", "D1102", "Reg.anual inver."},
    {"RegulaDedEfectuada", "D1102", "Reg.ded.venta bien"},
    {"FechaUtilizacion", "F10  ", "Fecha utilización"},
    {"IdentificacionBien", "A15  ", "Descri. del bien"},
    {"TipoOperacion", "LA1  ", "Tipo de operación"},
    {"ClaveDeclarado", "LA1  ", "Clave"},
    {"PlazoOperacion", "N03  ", "Plazo operación"},
    {"DescripcionBien", "A35  ", "Descrip. del bien"},
    {"DomicilioOperador", "A40  ", "Domicilio"},
    {"CodigoPostalOperador", "A10  ", "Código Postal"},
    {"PoblacionOperador", "A20  ", "Población"},
    {"Documentacion", "A99  ", "Documentación"},
};

constexpr int kCampoNif340 = 0;
constexpr int kCampoFecha340 = 8;

// The list part of a field's tag: "@" without list; the list as wide as the field, its rows
// and its values otherwise.
QString ParteLista340(int campo) {
    QString parte = AsignaLista340(campo);
    if (parte.isEmpty())
        return QStringLiteral("@");
    // Prepended in place: GCC 12 at -O3 takes the copy of a list that may be the shared empty
    // string, in a concatenation, for a write past its end.
    parte.prepend(QLatin1StringView(campo == 1 ? "****06" : "****02"));
    return parte;
}

// The label a list field shows for its code: an empty code first becomes the default (written
// back), a code out of the list shows nothing.
QString TextoLista340(int campo, QString& codigo, const QString& defecto) {
    if (codigo.trimmed().isEmpty())
        codigo = defecto;
    return TextoDeLista(ParteLista340(campo), codigo);
}

Importe ImporteDe340(const QLineEdit* campo) {
    return LeerImporte(campo->text().trimmed()).value_or(Importe());
}

bool EsIntroOBajar340(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Down;
}

} // namespace

QString AsignaLista340(int campo) {
    switch (campo) {
    case 1:
        return QStringLiteral("Corresponde a un NIF|1|Se consigna el NIF/IVA|2|Pasaporte|3|"
                              "Documento oficial de identificación|4|Certificado de residencia fiscal|5|"
                              "Otro documento probatorio|6");
    case 10:
        return QStringLiteral("Envío o recepción de bienes para informes periciales|A|"
                              "Transferencias y adquisiciones de bienes|B");
    case 11:
        return QStringLiteral("Destinatario|D|Remitente|R");
    default:
        return QString();
    }
}

MovimientosMod340::MovimientosMod340(Datos340& datos, std::function<void()> marcarCambio, QWidget* padre)
    : DialogoCampos(QStringLiteral("MovimientosMod340"), 18, padre), datos_(datos),
      marcarCambio_(std::move(marcarCambio)) {
    // Modal only while the entry window runs it.
    setModal(false);
    AjustarAPantalla(this);
    setWindowTitle(QStringLiteral("Datos adicionales del modelo 340"));
    auto* formulario = new QFormLayout;
    // The fields first, so that the tab order, by which Enter and Up move, is theirs.
    for (int i = 0; i < 18; ++i) {
        QLineEdit* campo = crearCampo(i, QString::fromLatin1(kCampos340[i].columna),
                                      QString::fromLatin1(kCampos340[i].formato), ParteLista340(i));
        const QString rotulo = QString::fromUtf8(kCampos340[i].rotulo);
        if (i == 0)
            formulario->addRow(new QLabel(QStringLiteral("Facturas expedidas y recibidas"), this));
        else if (i == 5)
            formulario->addRow(new QLabel(QStringLiteral("Bienes de inversión"), this));
        else if (i == 10)
            formulario->addRow(new QLabel(QStringLiteral("Operaciones intracomunitarias"), this));
        else if (i == 14)
            formulario->addRow(new QLabel(QStringLiteral("Dirección del operador intracomunitario"), this));
        formulario->addRow(rotulo, campo);
    }
    crearBotones();
    disponer(formulario)->insertWidget(0, new QLabel(QStringLiteral("Modelo  340"), this));

    mostrarValores();
    for (int i = 0; i < 18; ++i) {
        FiltroCampo::Instalar(Cmp(i), *this, i);
        // Installed after the shared filter, so that the NIF is completed before Enter moves on.
        if (i == kCampoNif340)
            Cmp(i)->installEventFilter(this);
    }
}

void MovimientosMod340::mostrarValores() {
    const auto poner = [this](int i, const QString& texto) { Cmp(i)->setText(texto); };
    poner(0, datos_.NifRepresentante);
    poner(1, TextoLista340(1, datos_.ClaveNif, QStringLiteral("1")));
    poner(2, datos_.NifPais);
    poner(3, ImporteConMiles(datos_.BaseACoste));
    poner(4, datos_.IdFacturaRectificativa);
    poner(5, ImporteConMiles(datos_.ProrrataAnual));
    poner(6, ImporteConMiles(datos_.RegulaAnualCuota));
    poner(7, ImporteConMiles(datos_.RegulaDedEfectuada));
    poner(8, datos_.FechaUtilizacion ? TextoFecha(*datos_.FechaUtilizacion) : QString());
    poner(9, datos_.IdentificacionBien);
    poner(10, TextoLista340(10, datos_.TipoOperacion, QStringLiteral("A")));
    poner(11, TextoLista340(11, datos_.ClaveDeclarado, QStringLiteral("D")));
    poner(12, QString::number(datos_.PlazoOperacion));
    poner(13, datos_.DescripcionBien);
    poner(14, datos_.DomicilioOperador);
    poner(15, datos_.CodigoPostalOperador);
    poner(16, datos_.PoblacionOperador);
    poner(17, datos_.Documentacion);
}

bool MovimientosMod340::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != Cmp(kCampoNif340))
        return QDialog::eventFilter(objeto, evento);
    // The NIF's letter is completed however the box is left: Enter, Down, Tab, a click or a
    // button's Alt letter (and at "&Aceptar" for a box never left).
    if (evento->type() == QEvent::KeyPress && EsIntroOBajar340(static_cast<QKeyEvent*>(evento))) {
        ValidarNif(Cmp(kCampoNif340));
    } else if (evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            ValidarNif(Cmp(kCampoNif340));
    }
    return QDialog::eventFilter(objeto, evento);
}

bool MovimientosMod340::aceptar() {
    ValidarNif(Cmp(kCampoNif340));
    const QString fecha = Cmp(kCampoFecha340)->text().trimmed();
    std::optional<QDate> uso;
    if (!fecha.isEmpty()) {
        uso = LeerFecha(CompletarFecha(fecha), 2016);
        if (!uso) {
            Dialogos::Mensaje(QStringLiteral("La fecha de utilización no es correcta."),
                              Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                              QStringLiteral("Validar"));
            Cmp(kCampoFecha340)->setFocus();
            return false;
        }
    }
    const auto codigo = [this](int i) { return CodigoDeLista(ParteLista340(i), Cmp(i)->text()); };
    datos_.NifRepresentante = Cmp(0)->text();
    datos_.ClaveNif = codigo(1);
    datos_.NifPais = Cmp(2)->text();
    datos_.BaseACoste = ImporteDe340(Cmp(3));
    datos_.IdFacturaRectificativa = Cmp(4)->text();
    datos_.ProrrataAnual = ImporteDe340(Cmp(5));
    datos_.RegulaAnualCuota = ImporteDe340(Cmp(6));
    datos_.RegulaDedEfectuada = ImporteDe340(Cmp(7));
    datos_.FechaUtilizacion = uso;
    datos_.IdentificacionBien = Cmp(9)->text();
    datos_.TipoOperacion = codigo(10);
    datos_.ClaveDeclarado = codigo(11);
    datos_.PlazoOperacion = std::llround(LeerNumero(Cmp(12)->text().trimmed()).value_or(0.0));
    datos_.DescripcionBien = Cmp(13)->text();
    datos_.DomicilioOperador = Cmp(14)->text();
    datos_.CodigoPostalOperador = Cmp(15)->text();
    datos_.PoblacionOperador = Cmp(16)->text();
    datos_.Documentacion = Cmp(17)->text();
    // The entry counts as changed even when nothing was edited, so its values are saved.
    if (marcarCambio_)
        marcarCambio_();
    accept();
    return true;
}
