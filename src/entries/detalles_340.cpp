#include "entries/detalles_340.h"

#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fills a drop list from a value list and shows the label of the code: the default when the code
// is empty (written back), nothing when the code is not in the list.
void PonerLista340(QComboBox* lista, const QString& valores, QString& codigo, const QString& defecto) {
    const QStringList partes = valores.split(u'|');
    for (int i = 0; i + 1 < partes.size(); i += 2)
        lista->addItem(partes[i], partes[i + 1]);
    if (codigo.trimmed().isEmpty())
        codigo = defecto;
    lista->setCurrentIndex(lista->findData(codigo));
}

QString CodigoDe340(const QComboBox* lista) {
    return lista->currentIndex() < 0 ? QString() : lista->currentData().toString();
}

Importe ImporteDe340(const QLineEdit* campo) {
    return LeerImporte(campo->text().trimmed()).value_or(Importe());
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
    : QDialog(padre), datos_(datos), marcarCambio_(std::move(marcarCambio)) {
    setObjectName(QStringLiteral("MovimientosMod340"));
    setWindowTitle(QStringLiteral("Datos adicionales del modelo 340"));
    static const char* const kRotulos[18] = {
        "NIF representante", "Clave", "NIF país residencia", "Base imponible a coste",
        "Factura rectificativa", "Prorrata anual", "Reg.anual inver.", "Reg.ded.venta bien",
        "Fecha utilización", "Descri. del bien", "Tipo de operación", "Clave", "Plazo operación",
        "Descrip. del bien", "Domicilio", "Código Postal", "Población", "Documentación"};
    static const int kAnchos[18] = {9, 1, 20, 15, 40, 15, 15, 15, 10, 15, 1, 1, 3, 35, 40, 10, 20, 99};
    auto* formulario = new QFormLayout;
    clave_ = new QComboBox(this);
    tipo_ = new QComboBox(this);
    declarado_ = new QComboBox(this);
    for (int i = 0; i < 18; ++i) {
        textos_[i] = new QLineEdit(this);
        textos_[i]->setObjectName(QStringLiteral("Cmp(%1)").arg(i));
        textos_[i]->setMaxLength(kAnchos[i]);
        QWidget* campo = textos_[i];
        if (i == 1 || i == 10 || i == 11) {
            textos_[i]->hide();
            campo = i == 1 ? clave_ : i == 10 ? tipo_ : declarado_;
        }
        formulario->addRow(QString::fromUtf8(kRotulos[i]), campo);
    }
    PonerLista340(clave_, AsignaLista340(1), datos_.ClaveNif, QStringLiteral("1"));
    PonerLista340(tipo_, AsignaLista340(10), datos_.TipoOperacion, QStringLiteral("A"));
    PonerLista340(declarado_, AsignaLista340(11), datos_.ClaveDeclarado, QStringLiteral("D"));
    textos_[0]->setText(datos_.NifRepresentante);
    textos_[2]->setText(datos_.NifPais);
    textos_[3]->setText(ImporteConMiles(datos_.BaseACoste));
    textos_[4]->setText(datos_.IdFacturaRectificativa);
    textos_[5]->setText(ImporteConMiles(datos_.ProrrataAnual));
    textos_[6]->setText(ImporteConMiles(datos_.RegulaAnualCuota));
    textos_[7]->setText(ImporteConMiles(datos_.RegulaDedEfectuada));
    textos_[8]->setText(datos_.FechaUtilizacion ? datos_.FechaUtilizacion->toString(QStringLiteral("dd/MM/yyyy"))
                                                : QString());
    textos_[9]->setText(datos_.IdentificacionBien);
    textos_[12]->setText(QString::number(datos_.PlazoOperacion));
    textos_[13]->setText(datos_.DescripcionBien);
    textos_[14]->setText(datos_.DomicilioOperador);
    textos_[15]->setText(datos_.CodigoPostalOperador);
    textos_[16]->setText(datos_.PoblacionOperador);
    textos_[17]->setText(datos_.Documentacion);

    aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    connect(aceptar_, &QPushButton::clicked, this, [this] { aceptar(); });
    connect(salir_, &QPushButton::clicked, this, [this] { reject(); });
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar_);
    botones->addWidget(salir_);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(new QLabel(QStringLiteral("Modelo  340"), this));
    todo->addLayout(formulario);
    todo->addLayout(botones);
}

QComboBox* MovimientosMod340::Lista(int indice) const {
    return indice == 1 ? clave_ : indice == 10 ? tipo_ : indice == 11 ? declarado_ : nullptr;
}

void MovimientosMod340::aceptar() {
    const QString fecha = textos_[8]->text().trimmed();
    std::optional<QDate> uso;
    if (!fecha.isEmpty()) {
        uso = LeerFecha(fecha, 2016);
        if (!uso) {
            Dialogos::Mensaje(QStringLiteral("La fecha de utilización no es correcta."),
                              Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                              QStringLiteral("Validar"));
            textos_[8]->setFocus();
            return;
        }
    }
    datos_.NifRepresentante = textos_[0]->text();
    datos_.ClaveNif = CodigoDe340(clave_);
    datos_.NifPais = textos_[2]->text();
    datos_.BaseACoste = ImporteDe340(textos_[3]);
    datos_.IdFacturaRectificativa = textos_[4]->text();
    datos_.ProrrataAnual = ImporteDe340(textos_[5]);
    datos_.RegulaAnualCuota = ImporteDe340(textos_[6]);
    datos_.RegulaDedEfectuada = ImporteDe340(textos_[7]);
    datos_.FechaUtilizacion = uso;
    datos_.IdentificacionBien = textos_[9]->text();
    datos_.TipoOperacion = CodigoDe340(tipo_);
    datos_.ClaveDeclarado = CodigoDe340(declarado_);
    datos_.PlazoOperacion = textos_[12]->text().trimmed().toLongLong();
    datos_.DescripcionBien = textos_[13]->text();
    datos_.DomicilioOperador = textos_[14]->text();
    datos_.CodigoPostalOperador = textos_[15]->text();
    datos_.PoblacionOperador = textos_[16]->text();
    datos_.Documentacion = textos_[17]->text();
    // The entry counts as changed even when nothing was edited, so its values are saved.
    if (marcarCambio_)
        marcarCambio_();
    accept();
}
