#include "taxpayers/actividad_directa.h"

#include "core/campos_mantenimiento.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/formato_campo.h"
#include "maintenance/lista_valores.h"
#include "maintenance/tipo_epigrafe.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"
#include "taxpayers/boton_epigrafe.h"
#include "taxpayers/calculo_directa.h"
#include "taxpayers/cifras_tarjeta.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kDirTipoAgrario = 3;
constexpr int kDirPrimerEmpresarial = kDirIngreso1;
constexpr int kDirUltimoEmpresarial = kDirCuota1 + 3;
constexpr int kDirPrimerAgrario = kDirAgrIngreso1;
constexpr int kDirUltimoAgrario = kDirAgrCuota1 + 3;

} // namespace

Directa::Directa(const QString& codigo, QWidget* padre)
    : VentanaFichero(QStringLiteral("Directa"), QStringLiteral("Actividades en Estimación Directa"),
                     3, codigo,
                     {{0, "Tipo de actividad"},
                      {1, "Epígrafe"},
                      {2, "Descripción"},
                      {3, "Domicilio"},
                      {4, "Código postal"},
                      {5, "Población"},
                      {6, "Provincia"},
                      {7, "Modalidad"},
                      {8, "Coef. gastos"},
                      {9, "Ingresos 1T"},
                      {10, "Ingresos 2T"},
                      {11, "Ingresos 3T"},
                      {12, "Ingresos 4T"},
                      {13, "Gastos 1T"},
                      {14, "Gastos 2T"},
                      {15, "Gastos 3T"},
                      {16, "Gastos 4T"},
                      {17, "Gastos dif. just. 1T"},
                      {18, "Gastos dif. just. 2T"},
                      {19, "Gastos dif. just. 3T"},
                      {20, "Gastos dif. just. 4T"},
                      {21, "Diferencia 1T"},
                      {22, "Diferencia 2T"},
                      {23, "Diferencia 3T"},
                      {24, "Diferencia 4T"},
                      {25, "Importe 1T"},
                      {26, "Importe 2T"},
                      {27, "Importe 3T"},
                      {28, "Importe 4T"},
                      {29, "Retenciones 1T"},
                      {30, "Retenciones 2T"},
                      {31, "Retenciones 3T"},
                      {32, "Retenciones 4T"},
                      {33, "Cuota 1T"},
                      {34, "Cuota 2T"},
                      {35, "Cuota 3T"},
                      {36, "Cuota 4T"},
                      {37, "Agr. ingresos 1T"},
                      {38, "Agr. ingresos 2T"},
                      {39, "Agr. ingresos 3T"},
                      {40, "Agr. ingresos 4T"},
                      {41, "Agr. importe 1T"},
                      {42, "Agr. importe 2T"},
                      {43, "Agr. importe 3T"},
                      {44, "Agr. importe 4T"},
                      {45, "Agr. retenciones 1T"},
                      {46, "Agr. retenciones 2T"},
                      {47, "Agr. retenciones 3T"},
                      {48, "Agr. retenciones 4T"},
                      {49, "Agr. cuota 1T"},
                      {50, "Agr. cuota 2T"},
                      {51, "Agr. cuota 3T"},
                      {52, "Agr. cuota 4T"},
                      {53, "Régimen de IVA"},
                      {54, "Fecha de alta"},
                      {55, "Fecha de baja"},
                      {56, "Rdto. neto"}},
                     padre) {
    imBrw_ = CrearBotonConsulta(this, QStringLiteral("Consultar epígrafes (Ctrl+L)"));
    // The card's own figures are computed, never typed over.
    for (int i = 0; i < kCamposDirecta; ++i)
        if (QLineEdit* c = Cmp(i); c && CampoDerivadoDirecta(i))
            c->setReadOnly(true);
    AlCambiarCampos([this](int i) { cambioCampo(i); });
}

bool Directa::abrir() {
    PonerTag(LbVub(), QStringLiteral("1"));
    if (!VentanaFichero::abrir())
        return false;
    TratarCampos();
    return true;
}

void Directa::LbOp_Click(int indice) {
    VentanaFichero::LbOp_Click(indice);
    // A new record, or one shown again after a deletion, gets its groups arranged again.
    if (isVisible() && recordset() && hayRegistros())
        TratarCampos();
}

// The first activity starts in its type field as if the user had entered it.
void Directa::trasCrearPrimerRegistro() {
    EntrarCampo(*this, 0);
}

bool Directa::antesDeGrabar(Recordset& rs, const PasoGrabacion& paso) {
    if (!VentanaFichero::antesDeGrabar(rs, paso))
        return false;
    QLineEdit* coeficiente = Cmp(kDirCoeficiente);
    QLineEdit* tipo = Cmp(kDirTipoActividad);
    if (!coeficiente || Normal() || (tipo && CodigoDeLista(ParteListaDe(Tag(tipo)), tipo->text()) == u"A"))
        return true;
    const Importe escrito = LeerImporte(coeficiente->text().trimmed()).value_or(Importe());
    if (escrito != Importe::desdeEntero(5))
        Dialogos::Informacion(
            QStringLiteral("El coeficiente de gastos de difícil justificación de esta actividad es "
                           "%1 %, no el 5 % de la estimación directa simplificada (art. 30.2.ª del "
                           "Reglamento del IRPF). Se guarda y se aplica el que ha escrito.")
                .arg(ImporteConMiles(escrito)));
    return true;
}

void Directa::LbMov_Click(int indice) {
    VentanaFichero::LbMov_Click(indice);
    if (recordset() && hayRegistros())
        TratarCampos();
}

void Directa::TratarCampos() {
    QLineEdit* tipo = Cmp(kDirTipoActividad);
    if (!tipo)
        return;
    const bool agraria =
        CodigoDeLista(ParteListaDe(Tag(tipo)), tipo->text()) == u"A";
    activarGrupo(kDirPrimerEmpresarial, kDirUltimoEmpresarial, !agraria);
    activarGrupo(kDirPrimerAgrario, kDirUltimoAgrario, agraria);
    if (QLineEdit* coeficiente = Cmp(kDirCoeficiente)) coeficiente->setEnabled(!Normal());
}

bool Directa::Normal() const {
    QLineEdit* modalidad = Cmp(kDirModalidad);
    return modalidad && CodigoDeLista(ParteListaDe(Tag(modalidad)), modalidad->text()) == u"N";
}

void Directa::activarGrupo(int desde, int hasta, bool activar) {
    PonerTag(LbVub(), QStringLiteral("0"));
    for (int i = desde; i <= hasta; ++i) {
        QLineEdit* campo = Cmp(i);
        if (!campo)
            continue;
        campo->setEnabled(activar);
        if (!activar)
            campo->setText(QStringLiteral("0,00"));
    }
    PonerTag(LbVub(), QStringLiteral("1"));
}

void Directa::cambioCampo(int indice) {
    if (Tag(LbVub()) == u"0" || CampoDerivadoDirecta(indice))
        return;
    if (indice == kDirTipoActividad) {
        TratarCampos();
    } else if (indice == kDirModalidad) {
        // The hard-to-justify expenses are an allowance of the simplified method alone (art.
        // 30.2.4.ª LIRPF): the normal method clears the coefficient.
        if (Normal() && Cmp(kDirCoeficiente)) Cmp(kDirCoeficiente)->setText(QStringLiteral("0,00"));
        TratarCampos();
    }
    // Any input, the postal code that sets the rate among them.
    CalcularCifras();
}

void Directa::CalcularCifras() {
    MostrarCifras(*this, {.campos = kCamposDirecta,
                          .derivado = [](int i) { return CampoDerivadoDirecta(i); },
                          .anulado = [](int) { return ImporteConMiles(Importe()); },
                          .calculo = [](const QStringList& c) { return CifrasDirecta(c); },
                          .procedimiento = QStringLiteral("CalActEmp()")});
}

void Directa::recalcularCifras() {
    if (recordset() && hayRegistros())
        CalcularCifras();
}

void Directa::ImBrw_Click() {
    if (Tag(imBrw_) != u"1")
        return;
    PunteroEspera espera;
    TipoEPIGRAFE lista(this);
    PonerTag(&lista, QStringLiteral("Directa"));
    lista.setProperty("Parametros",
                      QString::number(TipoActividadNum(Cmp(kDirTipoActividad)->text())));
    lista.exec();
}

bool Directa::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == imBrw_)
        return FiltrarBotonConsulta(evento, [this] { ImBrw_Click(); });
    if (auto* campo = qobject_cast<QLineEdit*>(objeto);
        campo && Cmp(IndiceControl(campo)) == campo) {
        const int indice = IndiceControl(campo);
        if (evento->type() == QEvent::FocusIn) {
            // The lookup serves the epigraph lists of business, professional and artistic
            // activities; an agricultural one has none.
            const int tipo = TipoActividadNum(Cmp(kDirTipoActividad)->text());
            if (indice == 1 && tipo != kDirTipoAgrario) {
                PonerTag(imBrw_, QStringLiteral("1"));
                MostrarBotonConsulta(imBrw_, campo);
            } else {
                PonerTag(imBrw_, QStringLiteral("0"));
                imBrw_->hide();
            }
        } else if (evento->type() == QEvent::KeyPress && indice == 1) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            const auto estado =
                tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            if (tecla->key() == Qt::Key_L && estado == Qt::ControlModifier) {
                if (TipoActividadNum(Cmp(kDirTipoActividad)->text()) != 0)
                    ImBrw_Click();
                return true;
            }
        }
    }
    return VentanaFichero::eventFilter(objeto, evento);
}
