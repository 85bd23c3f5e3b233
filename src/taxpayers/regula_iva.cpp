/*
 * Runs the year-end regularisation of a VAT or IGIC card's activity, named "Regula" or
 * "RegulaIGIC" after the card's tax. The left grid holds the data fields: staff figures, agreed
 * hours, quantity-and-days pairs for other modules, and quotas. The right grid shows seven module
 * rows of description, units, price and yield, followed by the result labels. The first show loads
 * from the card, proposing a start when the derived quota is blank or zero and otherwise reloading
 * the stored regularisation. Edits then recompute either the hour-based units or the quotas, and
 * "&Aceptar" writes into the card and recomputes it.
 */
#include "taxpayers/regula_iva.h"

#include "core/aplicacion_guardada.h"
#include "core/campos_entrada.h"
#include "core/filtro_campo.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "maintenance/conversion_campo.h"
#include "maintenance/diccionario_campos.h"
#include "platform/error_sistema.h"
#include "platform/text/formato.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"
#include "taxpayers/actividad_iva.h"
#include "taxpayers/computo_personal.h"
#include "taxpayers/pie_dialogo.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct RotuloRegula {
    int campo;
    const char* texto;
};
// Captions for the data fields, each paired with its index in campos_, in display order. Fields
// 6–11 and 13–19 are placed by the loops below.
constexpr RotuloRegula kRotulosRegula[] = {
    {0, "Mayores de 19 años"}, {1, "Menores de 19 años"}, {2, "Formación aprendiz"},
    {3, "Titular"},            {4, "Cónyuge/Hijos"},      {12, "Horas convenio"},
    {20, "Cuota devengada loterías"}, {21, "Cuota soportado op.corrientes"},
    {22, "Dev. cuota soportada otros paises"},
};

struct RotuloResultado {
    int etiqueta;
    const char* texto;
};
// Captions for the result labels, each paired with its index in importes_. They are shown in
// column 3 of the module grid, from row 8 down.
constexpr RotuloResultado kResultadosRegula[] = {
    {0, "Unidades personal"}, {15, "Cuota devengada"}, {16, "1% sobre cuota devengada"},
    {17, "Resultado"},        {18, "Cuota mínima"},    {19, "Cuota derivada"},
    {20, "Ind. temp."},       {21, "% Mínimo"},
};

QString TextoTarjetaRegula(const QLineEdit* c) {
    return c ? c->text() : QString();
}

// Counts as not set any text that is blank, or whose amount is zero. Text that does not parse is
// taken as a default Importe.
bool EnBlancoOCeroRegula(const QString& texto) {
    const QString t = texto.trimmed();
    return t.isEmpty() || LeerImporte(t).value_or(Importe()).esCero();
}

} // namespace

RegulaIva::RegulaIva(ActividadIva& tarjeta, QWidget* padre)
    : QDialog(padre), tarjeta_(tarjeta), impuesto_(tarjeta.impuesto()) {
    AjustarAPantalla(this);
    setObjectName(impuesto_ == Impuesto::IVA ? QStringLiteral("Regula")
                                             : QStringLiteral("RegulaIGIC"));
    setWindowTitle(QStringLiteral("Regularización de Actividades Empresariales"));

    auto* datos = new QGridLayout;
    for (int i = 0; i < kCamposRegula; ++i) {
        auto* caja = new QLineEdit(this);
        caja->setObjectName(u"Cmp" + QString::number(i));
        caja->setAlignment(Qt::AlignRight);
        // Room for an amount, however the columns share out the width.
        caja->setMinimumWidth(
            caja->fontMetrics().horizontalAdvance(QStringLiteral("000.000,00")) + 12);
        PonerIndiceControl(caja, i);
        campos_[i] = caja;
    }
    // Label map: 0 holds the personal units, 1–7 the prices and 8–14 the module yields. 15–19 hold
    // the accrued quota, 1%, result, minimum quota and derived quota, 20–21 the season index and
    // minimum percentage, and 22–24 the units of the other modules.
    for (int i = 0; i < int(importes_.size()); ++i) {
        importes_[i] = new QLabel(this);
        importes_[i]->setObjectName(u"LbImp" + QString::number(i));
        importes_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        importes_[i]->setMinimumWidth(90);
    }
    for (int i = 0; i < 7; ++i)
        descripciones_[i] = new QLabel(this);

    int fila = 0;
    for (const RotuloRegula& r : kRotulosRegula) {
        datos->addWidget(new QLabel(QString::fromUtf8(r.texto), this), fila, 0);
        datos->addWidget(campos_[r.campo], fila++, 1);
    }
    datos->addWidget(new QLabel(QStringLiteral("Otros módulos: Cantidad, Días"), this), fila++, 0);
    // Each row of other modules shows the quantity and days fields 6+2k and 7+2k and their units
    // label 22+k. For example, k = 1 uses fields 8 and 9 and label 23.
    for (int k = 0; k < 3; ++k) {
        datos->addWidget(campos_[6 + 2 * k], fila, 0);
        datos->addWidget(campos_[7 + 2 * k], fila, 1);
        datos->addWidget(importes_[22 + k], fila++, 2);
    }
    datos->addWidget(EtiquetaSupuestoPersonal(this), fila++, 0, 1, 3);
    auto* modulos = new QGridLayout;
    modulos->addWidget(new QLabel(QStringLiteral("Unidades Reg."), this), 0, 1);
    modulos->addWidget(new QLabel(QStringLiteral("Rdto. Módulo"), this), 0, 3);
    // Row 0 holds the headers, and module r sits on row r+1 with its description, units field
    // 13+r, price 1+r and yield 8+r.
    for (int r = 0; r < 7; ++r) {
        modulos->addWidget(descripciones_[r], r + 1, 0);
        modulos->addWidget(campos_[13 + r], r + 1, 1);
        modulos->addWidget(importes_[1 + r], r + 1, 2);
        modulos->addWidget(importes_[8 + r], r + 1, 3);
    }
    // The results start at row 8, right below the seven module rows.
    int filaResultado = 8;
    for (const RotuloResultado& r : kResultadosRegula) {
        modulos->addWidget(new QLabel(QString::fromUtf8(r.texto), this), filaResultado, 0);
        modulos->addWidget(importes_[r.etiqueta], filaResultado++, 3);
    }

    auto* pie = PieAceptarSalir(this, botones_, [this] {
        GrabarRegistro();
        accept();
    });
    auto* todo = new QVBoxLayout(this);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addLayout(datos);
    cuerpo->addLayout(modulos);
    todo->addLayout(cuerpo);
    todo->addLayout(pie);

    DefineCamposMnt(*this);
    // The filters and handlers are installed only after DefineCamposMnt and the layout, and each
    // handler passes its own field index to campoCambiado.
    for (int i = 0; i < kCamposRegula; ++i) {
        FiltroCampo::Instalar(campos_[i]);
        campos_[i]->installEventFilter(this);
        ConectarGuardado(campos_[i], &QLineEdit::textChanged, this,
                         [this, i] { campoCambiado(i); });
    }
}

QLineEdit* RegulaIva::Cmp(int indice) const {
    return indice >= 0 && indice < int(campos_.size()) ? campos_[indice] : nullptr;
}

QLabel* RegulaIva::LbDes(int indice) const {
    return indice >= 0 && indice < int(descripciones_.size()) ? descripciones_[indice] : nullptr;
}

QLabel* RegulaIva::LbImp(int indice) const {
    return indice >= 0 && indice < int(importes_.size()) ? importes_[indice] : nullptr;
}

QPushButton* RegulaIva::CmOp(int indice) const {
    return indice >= 0 && indice < int(botones_.size()) ? botones_[indice] : nullptr;
}

void RegulaIva::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The card is read on the first show only, so showing the dialog again keeps the user's edits.
    if (activada_)
        return;
    // activada_ is set before loading, but calcular_ is set only after it. The texts loaded into
    // fields up to kRegHorasConvenio therefore rerun CalculaHoras, while the quotas are computed
    // once, at the end.
    activada_ = true;
    const auto tarjeta = [this](int n) { return TextoTarjetaRegula(tarjeta_.Cmp(n)); };
    for (int r = 0; r < 7; ++r) {
        descripciones_[r]->setText(tarjeta(kIvaDefinicion1 + r));
        importes_[1 + r]->setText(tarjeta(kIvaPrecio1 + r));
        importes_[8 + r]->setText(tarjeta(kIvaRendimiento1 + r));
    }
    importes_[20]->setText(tarjeta(kIvaIndiceTemporada));
    importes_[21]->setText(tarjeta(kIvaPorcentajeMinimo));
    // The agreed hours are set to "1800" on every first show, not read from the card.
    campos_[kRegHorasConvenio]->setText(QStringLiteral("1800"));
    // A blank or zero derived quota on the card means no regularisation has been stored yet. In
    // that case the lottery quota is proposed from the card's texts, and the card's units and
    // previous yield are loaded.
    if (EnBlancoOCeroRegula(tarjeta(kIvaCuotaDerivada))) {
        // Not regularised yet: the card's units and the lottery sales' quota are proposed.
        try {
            campos_[kRegLoterias]->setText(
                ImporteConMiles(CuotaLoteriasInicial(tarjeta_.textos(), impuesto_)));
        } catch (const ErrorSistema& e) {
            // An error while proposing the lottery quota is reported, and loading carries on with
            // the field unchanged.
            fallo(e, QStringLiteral("Form_Activate"));
        }
        importes_[15]->setText(tarjeta(kIvaRendimientoPrevio));
        for (int r = 0; r < 7; ++r)
            campos_[kRegUnidad1 + r]->setText(tarjeta(kIvaUnidad1 + r));
    } else {
        for (int r = 0; r < 7; ++r)
            campos_[kRegUnidad1 + r]->setText(tarjeta(kIvaUnidadRegularizada1 + r));
        campos_[kRegLoterias]->setText(tarjeta(kIvaCuotaDevengadaLoterias));
        campos_[kRegCorrientes]->setText(tarjeta(kIvaCuotaSoportada));
        campos_[kRegOtrosPaises]->setText(tarjeta(kIvaCuotaOtrosPaises));
        importes_[15]->setText(tarjeta(kIvaCuotaDevengada));
    }
    // In either branch, a non-blank supported quota on the card is what the current-operations
    // field shows.
    if (!tarjeta(kIvaCuotaSoportada).trimmed().isEmpty())
        campos_[kRegCorrientes]->setText(tarjeta(kIvaCuotaSoportada));
    calcular_ = true;
    CalculaCuotas();
    PunteroPorDefecto();
}

// A change to any field up to the hours field recomputes only the hour-based units. Later fields
// recompute the quotas, but only once the first-show loading has finished.
void RegulaIva::campoCambiado(int indice) {
    if (indice <= kRegHorasConvenio)
        CalculaHoras();
    else if (calcular_)
        CalculaCuotas();
}

// The overflow error number gets a plain notice, and any other error goes to TratarError under the
// dialog's object name.
void RegulaIva::fallo(const ErrorSistema& e, const QString& procedimiento) {
    if (e.numero() == Importe::kErrorDesbordamiento)
        Dialogos::Informacion(
            QStringLiteral("El valor introducido o calculado es muy grande para el campo."));
    else
        TratarError(objectName(), procedimiento, e);
}

// Takes the texts of all fields in index order, the order the calculators index by.
static QStringList TextosRegula(const std::array<QLineEdit*, kCamposRegula>& campos) {
    QStringList t;
    for (const QLineEdit* c : campos)
        t.append(c->text());
    return t;
}

void RegulaIva::CalculaHoras() {
    UnidadesHoras u;
    try {
        u = ::CalculaHoras(TextosRegula(campos_));
    } catch (const ErrorSistema& e) {
        // On any error the unit labels are left unchanged.
        if (e.numero() == Importe::kErrorDesbordamiento)
            fallo(e, QString());
        else
            TratarError(QString(), QStringLiteral("Regulariza horas)"), e);
        return;
    }
    importes_[0]->setText(ImporteConMiles(u.personal));
    for (int k = 0; k < 3; ++k)
        importes_[22 + k]->setText(ImporteConMiles(u.otros[k]));
}

// The prices, season index and minimum percentage are passed as the label texts loaded from the
// card, not as parsed numbers.
void RegulaIva::CalculaCuotas() {
    DatosCuotas datos;
    for (int r = 0; r < 7; ++r)
        datos.precios[r] = importes_[1 + r]->text();
    datos.indiceTemporada = importes_[20]->text();
    datos.porcentajeMinimo = importes_[21]->text();
    CuotasRegula c;
    try {
        c = ::CalculaCuotas(TextosRegula(campos_), datos, impuesto_);
    } catch (const ErrorSistema& e) {
        fallo(e, QStringLiteral("Calcula Cuotas()"));
        return;
    }
    for (int r = 0; r < 7; ++r)
        importes_[8 + r]->setText(c.filas[r] ? ImporteConMiles(*c.filas[r]) : QString());
    importes_[15]->setText(ImporteConMiles(c.devengada));
    importes_[16]->setText(ImporteConMiles(c.unoPorCiento));
    importes_[17]->setText(ImporteConMiles(c.resultado));
    importes_[18]->setText(ImporteConMiles(c.minima));
    importes_[19]->setText(ImporteConMiles(c.derivada));
}

void RegulaIva::GrabarRegistro() {
    // Starts from the card's current texts, so fields not named here survive. The minimum
    // percentage is written back only for VAT, so an IGIC card keeps its own. volcar comes before
    // CalcularCifras so that the card recomputes from the new values.
    QStringList t = tarjeta_.textos();
    if (impuesto_ == Impuesto::IVA)
        t[kIvaPorcentajeMinimo] = importes_[21]->text();
    for (int r = 0; r < 7; ++r)
        t[kIvaUnidadRegularizada1 + r] = campos_[kRegUnidad1 + r]->text();
    t[kIvaCuotaMinima] = importes_[18]->text();
    t[kIvaCuotaDevengada] = importes_[15]->text();
    t[kIvaCuotaSoportada] = campos_[kRegCorrientes]->text();
    t[kIvaCuotaDerivada] = importes_[19]->text();
    t[kIvaCuotaDevengadaLoterias] = campos_[kRegLoterias]->text();
    t[kIvaPor1Devengada] = importes_[16]->text();
    t[kIvaResultado] = importes_[17]->text();
    t[kIvaCuotaOtrosPaises] = campos_[kRegOtrosPaises]->text();
    tarjeta_.volcar(t);
    tarjeta_.CalcularCifras();
    PonerTag(tarjeta_.LbOp(1), QStringLiteral("*"));
}

bool RegulaIva::eventFilter(QObject* objeto, QEvent* evento) {
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    if (caja && Cmp(IndiceControl(caja)) == caja) {
        if (evento->type() == QEvent::FocusIn) {
            // Focus-in formats the text with false and then selects it, and focus-out formats it
            // with true. Both events still reach the default handling.
            FormatearCampo(caja, false);
            SeleccionarTexto(caja);
        } else if (evento->type() == QEvent::FocusOut) {
            FormatearCampo(caja, true);
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
