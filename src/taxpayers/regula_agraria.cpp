/*
 * Runs the agricultural regularisation dialog of the VAT or IGIC card. On the first show it copies
 * three things from the card: the four quarters' income, summed; the supported quota, with blank
 * read as "0,00"; and the quota index, shown as a label. Calcula then derives the accrued quota,
 * its 1% and the derived quota through CalcularRegularizacionAgraria, and it runs again on every
 * edit once activada_ is set. "&Aceptar" writes these into a copy of the card's texts, sets the
 * other regularisation entries to "0", pushes the copy back with volcar and has the card
 * recompute.
 */
#include "taxpayers/regula_agraria.h"

#include "core/aplicacion_guardada.h"
#include "core/campos_entrada.h"
#include "core/filtro_campo.h"
#include "core/propiedades_control.h"
#include "maintenance/conversion_campo.h"
#include "maintenance/formato_campo.h"
#include "platform/error_sistema.h"
#include "platform/text/formato.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"
#include "taxpayers/actividad_iva.h"
#include "taxpayers/calculo_agrario.h"
#include "taxpayers/pie_dialogo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Blank or unparsable text is read as a default Importe instead of failing, so a half-typed figure
// never stops the calculation.
Importe ImporteAgrario(const QString& texto) {
    return LeerImporte(texto.trimmed()).value_or(Importe());
}

} // namespace

RegulaAgr::RegulaAgr(ActividadIva& tarjeta, QWidget* padre) : QDialog(padre), tarjeta_(tarjeta) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("RegulaAgr"));
    setWindowTitle(QStringLiteral("Regularización de Actividades Agrarias"));
    // Rows 0–1 hold the two editable fields, and rows 2–5 the four labels. importes_[0] shows the
    // index copied from the card, while 1–3 are computed.
    auto* rejilla = new QGridLayout;
    const char* const rotulosCampos[] = {"Volumen ingresos", "Cuota soportada"};
    const char* const columnas[] = {"Ingresos", "CSoportada"};
    for (int i = 0; i < 2; ++i) {
        campos_[i] = new QLineEdit(this);
        campos_[i]->setObjectName(u"Cmp" + QString::number(i));
        campos_[i]->setAlignment(Qt::AlignRight);
        PonerIndiceControl(campos_[i], i);
        rejilla->addWidget(new QLabel(QString::fromUtf8(rotulosCampos[i]), this), i, 0);
        rejilla->addWidget(campos_[i], i, 1);
    }
    const char* const rotulos[] = {"Indice cuota", "Cuota devengada", "1% cuota devengada",
                                   "Cuota derivada"};
    for (int i = 0; i < 4; ++i) {
        importes_[i] = new QLabel(this);
        importes_[i]->setObjectName(u"LbImp" + QString::number(i));
        importes_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        importes_[i]->setMinimumWidth(110);
        rejilla->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), this), 2 + i, 0);
        rejilla->addWidget(importes_[i], 2 + i, 1);
    }
    auto* pie = PieAceptarSalir(this, botones_, [this] {
        GrabarRegistro();
        accept();
    });
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(rejilla);
    todo->addLayout(pie);

    // The textChanged handlers check activada_, so the texts that showEvent loads before
    // activation do not each trigger a calculation. Calcula runs once after loading instead.
    for (int i = 0; i < 2; ++i) {
        DefineCampo(*this, 0, i, QString::fromLatin1(columnas[i]), QStringLiteral("D1102"),
                    QString());
        FiltroCampo::Instalar(campos_[i]);
        campos_[i]->installEventFilter(this);
        ConectarGuardado(campos_[i], &QLineEdit::textChanged, this, [this] {
            if (activada_)
                Calcula();
        });
    }
}

QLineEdit* RegulaAgr::Cmp(int indice) const {
    return indice >= 0 && indice < int(campos_.size()) ? campos_[indice] : nullptr;
}

QLabel* RegulaAgr::LbImp(int indice) const {
    return indice >= 0 && indice < int(importes_.size()) ? importes_[indice] : nullptr;
}

QPushButton* RegulaAgr::CmOp(int indice) const {
    return indice >= 0 && indice < int(botones_.size()) ? botones_[indice] : nullptr;
}

void RegulaAgr::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // showEvent fires on every show, and activada_ limits the loading to the first one, so showing
    // the dialog again keeps the user's edits.
    if (activada_)
        return;
    const auto tarjeta = [this](int n) {
        const QLineEdit* c = tarjeta_.Cmp(n);
        return c ? c->text() : QString();
    };
    try {
        Importe ingresos;
        // Adds the four consecutive quarter income fields starting at kIvaIngresos1. For example,
        // 1000, 2000, blank and 500 give 3500. An overflow shows the notice and leaves the field
        // as it was.
        for (int t = 0; t < 4; ++t)
            ingresos += ImporteAgrario(tarjeta(kIvaIngresos1 + t));
        campos_[0]->setText(ImporteConMiles(ingresos));
    } catch (const ErrorSistema&) {
        Dialogos::Informacion(
            QStringLiteral("El valor introducido o calculado es muy grande para el campo."));
    }
    const QString soportada = tarjeta(kIvaCuotaSoportada);
    campos_[1]->setText(soportada.trimmed().isEmpty() ? QStringLiteral("0,00") : soportada);
    importes_[0]->setText(tarjeta(kIvaIndiceAgricola));
    activada_ = true;
    Calcula();
    PunteroPorDefecto();
}

// The index is passed as the label's text. On an ErrorSistema the three result labels keep their
// previous values.
void RegulaAgr::Calcula() {
    try {
        const RegularizacionAgraria r = CalcularRegularizacionAgraria(
            ImporteAgrario(campos_[0]->text()), ImporteAgrario(campos_[1]->text()),
            importes_[0]->text());
        importes_[1]->setText(ImporteConMiles(r.devengada));
        importes_[2]->setText(ImporteConMiles(r.unoPorCiento));
        importes_[3]->setText(ImporteConMiles(r.derivada));
    } catch (const ErrorSistema&) {
        Dialogos::Informacion(
            QStringLiteral("El valor introducido o calculado es muy grande para el campo."));
    }
}

// Starts from the card's current texts, so fields not named here survive. The seven regularised
// units, the minimum quota, the lottery quota, the result and the other-countries quota are set to
// "0", and the shown texts are copied as they are. volcar has to come before CalcularCifras so
// that the card computes from the new values.
void RegulaAgr::GrabarRegistro() {
    QStringList t = tarjeta_.textos();
    for (int n = kIvaUnidadRegularizada1; n < kIvaUnidadRegularizada1 + 7; ++n)
        t[n] = QStringLiteral("0");
    t[kIvaCuotaMinima] = QStringLiteral("0");
    t[kIvaCuotaDevengada] = importes_[1]->text();
    t[kIvaCuotaSoportada] = campos_[1]->text();
    t[kIvaCuotaDerivada] = importes_[3]->text();
    t[kIvaCuotaDevengadaLoterias] = QStringLiteral("0");
    t[kIvaPor1Devengada] = importes_[2]->text();
    t[kIvaResultado] = QStringLiteral("0");
    t[kIvaCuotaOtrosPaises] = QStringLiteral("0");
    tarjeta_.volcar(t);
    tarjeta_.CalcularCifras();
    PonerTag(tarjeta_.LbOp(1), QStringLiteral("*"));
}

bool RegulaAgr::eventFilter(QObject* objeto, QEvent* evento) {
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    // Acts only on this dialog's own fields: the index stored by PonerIndiceControl must map back
    // to the same box.
    if (caja && Cmp(IndiceControl(caja)) == caja) {
        if (evento->type() == QEvent::FocusIn) {
            SeleccionarTexto(caja);
        } else if (evento->type() == QEvent::FocusOut) {
            // Escape without Shift rejects the dialog and consumes the event, while Shift+Escape
            // passes through to normal handling.
            FormatearCampo(caja, true);
        } else if (evento->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape &&
                   !(static_cast<QKeyEvent*>(evento)->modifiers() & Qt::ShiftModifier)) {
            reject(); // Esc is the leave button
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
