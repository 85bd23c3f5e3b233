/*
 * A modal dialog for the year-end regularisation of one objective-estimation activity, bound to
 * the ModulosEmpre card it is opened over. The constructor builds a grid of input fields from the
 * window dictionary plus 32 result labels and 7 module-name labels. On its first show, showEvent
 * loads the card's units, indices, prices, excess index and investment incentive. Each later edit
 * reruns either the free function CalculaHoras or CalculoRegulacion through the member wrappers,
 * with field and label texts passed as lists. The lbImp_ labels are both inputs (prices 5 to 11,
 * incentive 21, excess 26) and outputs. cargando_ keeps calculaMod from running until the load is
 * done.
 */
#include "taxpayers/regula_modulos.h"

#include "core/aplicacion_guardada.h"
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
#include "taxpayers/computo_personal.h"
#include "taxpayers/modulos_empre.h"
#include "taxpayers/regularizacion_modulos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Card fields the regularisation reads and writes.
constexpr int kTarjetaUnidadRegularizada1 = 59;
constexpr int kTarjetaRdtoIrregular = 66;
constexpr int kTarjetaNetoModulos = 67;
constexpr int kTarjetaIndicesRegularizados = 68; // 68 to 71
constexpr int kTarjetaNombre1 = 13;
// A field as high as in the record windows.
constexpr int kAltoCampoRegula = 20;

// The card's indices and their regularised fields, in the window's order 23, 24, 25, 27.
constexpr int kIndicesVentana[4] = {kRegIndiceEspecial, kRegIndicePequena, kRegIndiceTemporada,
                                    kRegIndiceInicio};
// Pairs with kIndicesVentana by position: when the card was never regularised, window field
// kIndicesVentana[i] is loaded from card field kIndicesTarjeta[i].
constexpr int kIndicesTarjeta[4] = {kIndiceEspecial, kIndicePequenaDimension, kIndiceTemporada,
                                    kIndiceInicioActividad};

// Indexed by field number, so only fields 0 to 12 take a label from here; entry 5 is empty because
// field 5 is hidden.
const char* const kRotulosCamposRegula[] = {
    "Mayores de 19 años", "Menores de 19 años", "Formación aprendiz", "Titular", "Cónyuge/Hijos",
    "", "Otros módulos: cantidad 1", "Días 1", "Cantidad 2", "Días 2", "Cantidad 3", "Días 3",
    "Horas convenio"};

// Yields an empty string when the card has no field at that index, which ComoImporteRegula then
// reads as a default amount.
QString TextoTarjetaRegula(ModulosEmpre& tarjeta, int indice) {
    const QLineEdit* campo = tarjeta.Cmp(indice);
    return campo ? campo->text() : QString();
}

// A card field that does not exist is skipped without notice.
void EscribirTarjetaRegula(ModulosEmpre& tarjeta, int indice, const QString& texto) {
    if (QLineEdit* campo = tarjeta.Cmp(indice))
        campo->setText(texto);
}

// Text that LeerImporte cannot read falls back to a default Importe() rather than failing.
Importe ComoImporteRegula(const QString& texto) {
    return LeerImporte(texto.trimmed()).value_or(Importe());
}

} // namespace

RegulaModulos::RegulaModulos(ModulosEmpre& tarjeta, QWidget* padre)
    : QDialog(padre), tarjeta_(tarjeta) {
    // setObjectName must come before DiccionarioDeVentana below, because the field list is looked
    // up by that name.
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("RegulaModulos"));
    setWindowTitle(QStringLiteral("Reg. Act. Empresariales"));
    setModal(true);
    auto* rejilla = new QGridLayout;
    // Rows as close as the record windows', so that the 28 of them fit a small screen.
    rejilla->setVerticalSpacing(2);
    // Each dictionary entry becomes one QLineEdit, kept in campos_ under its index, so Cmp(n)
    // finds it by number.
    const DiccionarioVentana* d = DiccionarioDeVentana(objectName());
    int fila = 0;
    if (d) {
        for (const CampoVentana& c : d->campos) {
            auto* campo = new QLineEdit(this);
            campo->setObjectName(u"Cmp" + QString::number(c.indice));
            campo->setFixedHeight(kAltoCampoRegula);
            PonerIndiceControl(campo, c.indice);
            campos_.insert(c.indice, campo);
            QString rotulo;
            // Example: index 15 falls in 13 to 19 and gets "Unidades módulo 3". Index 20 gets the
            // irregular-reduction label, and indices above 20 use the dictionary column name.
            if (c.indice < int(std::size(kRotulosCamposRegula)))
                rotulo = QString::fromUtf8(kRotulosCamposRegula[c.indice]);
            else if (c.indice >= kUnidadRegularizada1 && c.indice < kUnidadRegularizada1 + 7)
                rotulo = QStringLiteral("Unidades módulo %1").arg(c.indice - kUnidadRegularizada1 + 1);
            else if (c.indice == kRdtoIrregular)
                rotulo = QStringLiteral("Reducciones Rdto. irregular");
            else
                rotulo = c.columna;
            // Field 5 gets no label but is still placed and kept in campos_, so textos() stays
            // aligned with the field numbers.
            if (c.indice == 5) // hidden, not used
                campo->hide();
            else
                rejilla->addWidget(new QLabel(rotulo, this), fila, 0);
            // fila counts dictionary entries, so a field's row is its position in the dictionary,
            // not its index.
            rejilla->addWidget(campo, fila, 1);
            ++fila;
        }
    }
    // The module names go on grid rows 13 to 19, column 2, beside the regularised-unit fields when
    // the dictionary lists fields in index order.
    for (int i = 0; i < 7; ++i) {
        lbDes_[i] = new QLabel(this);
        rejilla->addWidget(lbDes_[i], kUnidadRegularizada1 + i, 2);
    }
    // Indexed as EtiquetaRegulaModulos. The empty entries 23, 24, 25 and 27 leave 28 visible rows.
    static const char* const kRotulosImp[32] = {
        "Unidades asalariadas", "Unidades no asalariadas", "Unidades otros 1", "Unidades otros 2",
        "Unidades otros 3", "Rdto. unidad 1", "Rdto. unidad 2", "Rdto. unidad 3",
        "Rdto. unidad 4", "Rdto. unidad 5", "Rdto. unidad 6", "Rdto. unidad 7",
        "Rdto. módulo 1", "Rdto. módulo 2", "Rdto. módulo 3", "Rdto. módulo 4",
        "Rdto. módulo 5", "Rdto. módulo 6", "Rdto. módulo 7", "Rendimiento neto previo",
        "Incentivos al empleo", "Incentivos a la inversión", "Rendimiento neto minorado", "",
        "", "", "Exceso", "", "Rendimiento neto de módulos", "Reducción general 5%",
        "Rendimiento neto de la actividad", "Rendimiento neto reducido"};
    int filaImp = 0;
    for (int i = 0; i < 32; ++i) {
        lbImp_[i] = new QLabel(this);
        lbImp_[i]->setObjectName(u"LbImp" + QString::number(i));
        lbImp_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The first character is tested, so an empty caption hides its label and takes no row;
        // filaImp packs the visible ones together.
        if (*kRotulosImp[i]) {
            rejilla->addWidget(new QLabel(QString::fromUtf8(kRotulosImp[i]), this), filaImp, 3);
            rejilla->addWidget(lbImp_[i], filaImp, 4);
            ++filaImp;
        } else {
            // Hidden labels stay in lbImp_, so etiquetas() still returns all 32 texts at their
            // fixed positions.
            lbImp_[i]->hide();
        }
    }
    // Button 0 is Aceptar and button 1 is Salir; CmOp_Click tells them apart by this index.
    cmOp_[0] = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmOp_[1] = new QPushButton(QStringLiteral("&Salir"), this);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (int i = 0; i < 2; ++i) {
        botones->addWidget(cmOp_[i]);
        ConectarGuardado(cmOp_[i], &QPushButton::clicked, this, [this, i] { CmOp_Click(i); });
    }
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(rejilla);
    todo->addWidget(EtiquetaSupuestoPersonal(this));
    todo->addLayout(botones);

    // Runs only once every field is in campos_.
    DefineCamposMnt(*this);
    // Edits to fields 0 to 12 recompute staff units. Edits to 13 to 20 and to the four index
    // fields recompute the yield. Fields 21, 22 and 26 trigger nothing.
    for (auto [indice, campo] : campos_.asKeyValueRange()) {
        FiltroCampo::Instalar(campo);
        campo->installEventFilter(this);
        const int i = indice;
        ConectarGuardado(campo, &QLineEdit::textChanged, this, [this, i] {
            if (i <= kHorasConvenio)
                CalculaHoras();
            else if (i <= kRdtoIrregular || i == kRegIndiceEspecial || i == kRegIndicePequena ||
                     i == kRegIndiceTemporada || i == kRegIndiceInicio)
                calculaMod();
        });
    }
}

// An out-of-range index gives nullptr instead of reading past the array.
QLabel* RegulaModulos::LbImp(int indice) const {
    return indice >= 0 && indice < int(lbImp_.size()) ? lbImp_[indice] : nullptr;
}

QLabel* RegulaModulos::LbDes(int indice) const {
    return indice >= 0 && indice < int(lbDes_.size()) ? lbDes_[indice] : nullptr;
}

QPushButton* RegulaModulos::CmOp(int indice) const {
    return indice >= 0 && indice < int(cmOp_.size()) ? cmOp_[indice] : nullptr;
}

// Returns all 32 texts in index order, hidden ones included, as the calculators expect.
QStringList RegulaModulos::etiquetas() const {
    QStringList t;
    for (QLabel* l : lbImp_)
        t << l->text();
    return t;
}

// Writes only as many labels as both lists have; extra texts are ignored.
void RegulaModulos::ponerEtiquetas(const QStringList& textos) {
    for (int i = 0; i < int(lbImp_.size()) && i < textos.size(); ++i)
        lbImp_[i]->setText(textos[i]);
}

// Always 28 entries; a number with no field gives an empty string, so position n is field n.
QStringList RegulaModulos::textos() const {
    QStringList t;
    for (int i = 0; i < kCamposRegulaModulos; ++i)
        t << (Cmp(i) ? Cmp(i)->text() : QString());
    return t;
}

void RegulaModulos::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The card is read on the first show only; later shows keep what the user typed.
    if (!primeraActivacion_)
        return;
    primeraActivacion_ = false;
    // While cargando_ is set, each setText below skips calculaMod. CalculaHoras is not blocked, so
    // setting the 1800 agreement hours recomputes labels 0 to 4.
    cargando_ = true;
    Cmp(kHorasConvenio)->setText(QStringLiteral("1800"));
    PunteroPorDefecto();
    for (int i = 0; i < 7; ++i)
        lbDes_[i]->setText(TextoTarjetaRegula(tarjeta_, kTarjetaNombre1 + i));
    // Reformats the card's amount with thousands separators, showing a default amount when it is
    // unreadable.
    Cmp(kRdtoIrregular)->setText(ImporteConMiles(ComoImporteRegula(TextoTarjetaRegula(tarjeta_, kTarjetaRdtoIrregular))));
    // An activity regularised before reopens with its regularised values.
    const bool regularizada =
        !ComoImporteRegula(TextoTarjetaRegula(tarjeta_, kTarjetaUnidadRegularizada1)).esCero() ||
        !ComoImporteRegula(TextoTarjetaRegula(tarjeta_, kTarjetaUnidadRegularizada1 + 1)).esCero();
    // Example: if card field 59 or 60 is nonzero, the units come from card fields 59 to 65;
    // otherwise they come from the card's own units starting at kUnidad1.
    for (int i = 0; i < 7; ++i)
        Cmp(kUnidadRegularizada1 + i)
            ->setText(TextoTarjetaRegula(tarjeta_, (regularizada ? kTarjetaUnidadRegularizada1 : kUnidad1) + i));
    for (int i = 0; i < 4; ++i)
        Cmp(kIndicesVentana[i])
            ->setText(TextoTarjetaRegula(tarjeta_, regularizada ? kTarjetaIndicesRegularizados + i
                                                          : kIndicesTarjeta[i]));
    // The card's yields per unit become labels 5 to 11, which CalculoRegulacion multiplies by the
    // regularised units.
    for (int i = 0; i < 7; ++i)
        lbImp_[kPrecioModulo1 + i]->setText(
            ImporteConMiles(ComoImporteRegula(TextoTarjetaRegula(tarjeta_, kPrecio1 + i))));
    // Copied as raw text; CalculoRegulacion reads label 26 as the excess index and label 21 as the
    // investment incentive.
    lbImp_[kExcesoTarjeta]->setText(TextoTarjetaRegula(tarjeta_, kExceso));
    lbImp_[kIncentivoInversion]->setText(TextoTarjetaRegula(tarjeta_, kIncentivosInversion));
    cargando_ = false;
    // A single yield computation once every value is in place.
    calculaMod();
}

// An overflow only informs the user; any other fault goes to TratarError. In both cases the labels
// are left as they were.
void RegulaModulos::CalculaHoras() {
    const ResultadoRegulacion r = ::CalculaHoras(textos(), etiquetas());
    if (r.fallo == FalloCalculo::Desbordamiento) {
        Dialogos::Informacion(r.mensaje);
        return;
    }
    if (r.fallo == FalloCalculo::Otro) {
        TratarError(QString(), QStringLiteral("Regulariza horas)"),
                    ErrorSistema(r.numeroError, r.mensaje));
        return;
    }
    ponerEtiquetas(r.etiquetas);
}

void RegulaModulos::calculaMod() {
    if (cargando_)
        return;
    // Trimmed for the threshold lookup and the warning. CalculoRegulacion receives the card text
    // as it stands.
    const QString epigrafe = TextoTarjetaRegula(tarjeta_, kEpigrafe).trimmed();
    // The threshold of the card's own epigraph, read for this run.
    std::optional<FilaLegalModulos> fila;
    // A false return ends the run with the labels untouched.
    if (!LeerUmbralModulos(objectName(), epigrafe, fila))
        return;
    const ResultadoRegulacion r =
        CalculoRegulacion(textos(), etiquetas(), TextoTarjetaRegula(tarjeta_, kEpigrafe), fila);
    // epigrafeAvisado_ persists between runs and is handed over on each call; a true return ends
    // the run before any label is written.
    if (EpigrafeSinFilaModulos(epigrafeAvisado_, epigrafe, r.fallo, r.mensaje))
        return;
    // The labels set before a fault keep their new values.
    ponerEtiquetas(r.etiquetas);
    // Runs after the labels are written, so a fault is reported with its partial results already
    // shown.
    AvisarFalloModulos(objectName(), r.fallo, r.numeroError, r.mensaje);
}

// Aceptar writes units to card fields 59 to 65, the irregular reduction to 66, label 31 to 67 and
// the indices to 68 to 71. Salir writes nothing, but both buttons mark the card's LbOp(1) tag with
// "*" and accept.
void RegulaModulos::CmOp_Click(int indice) {
    if (indice == 0) {
        for (int i = 0; i < 7; ++i)
            EscribirTarjetaRegula(tarjeta_, kTarjetaUnidadRegularizada1 + i,
                            Cmp(kUnidadRegularizada1 + i)->text());
        EscribirTarjetaRegula(tarjeta_, kTarjetaRdtoIrregular, Cmp(kRdtoIrregular)->text());
        EscribirTarjetaRegula(tarjeta_, kTarjetaNetoModulos, lbImp_[kRdtoNetoReducido]->text());
        for (int i = 0; i < 4; ++i)
            EscribirTarjetaRegula(tarjeta_, kTarjetaIndicesRegularizados + i,
                            Cmp(kIndicesVentana[i])->text());
    }
    PonerTag(tarjeta_.LbOp(1), QStringLiteral("*"));
    accept();
}

// Focus-in shows the raw value and selects it; focus-out formats it again. The event always
// continues to QDialog, so nothing is consumed here.
bool RegulaModulos::eventFilter(QObject* objeto, QEvent* evento) {
    if (auto* campo = qobject_cast<QLineEdit*>(objeto)) {
        if (evento->type() == QEvent::FocusIn) {
            FormatearCampo(campo, false);
            campo->selectAll();
        } else if (evento->type() == QEvent::FocusOut) {
            FormatearCampo(campo, true);
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
