/*
 * Runs the agricultural activities card: the VentanaFichero record engine shows and saves the
 * rows, while this class checks the epigraph against the legal module table and keeps the derived
 * figures in line with CifrasAgrarias. The tag of LbVub() is the busy flag. While it is "0", field
 * changes start no computation, so every write of a description or a figure lowers it and raises
 * it again. epigrafeActual_ holds the last epigraph taken from the record or accepted by
 * CambiarEpigrafe. epigrafeAceptado_ holds the outcome of the last check made on leaving field 0.
 */
#include "taxpayers/agrarias.h"

#include "core/bases_datos.h"
#include "core/paso_salida.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos.h"
#include "taxpayers/boton_epigrafe.h"
#include "taxpayers/calculo_agrario.h"
#include "taxpayers/epigrafe_tarjeta.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <optional>

Agrarias::Agrarias(const QString& codigo, QWidget* padre)
    : VentanaFichero(QStringLiteral("Agrarias"), QStringLiteral("Actividades Agrícolas"), 2, codigo,
                     {{0, "&Epígrafe"},
                      {1, "Descripción"},
                      {6, "Jóvenes"},
                      {7, "Ingresos 1T"},
                      {11, "Tipo 2% 1T"},
                      {19, "Red. jovenes 1T"},
                      {23, "Retención 1T"},
                      {27, "Cuota 1T"},
                      {31, "Rdto.  neto ejercicio anterior"}},
                     padre) {
    // Raised so that typed changes reach campoCambiado.
    PonerTag(LbVub(), QStringLiteral("1"));
    imBrw_ = new BotonEpigrafe(this);
    imBrw_->installEventFilter(this);
    // The general reduction is kept for the entries' accumulation, not typed here.
    for (int i = kAgrReduccion1; i < kAgrReduccion1 + 4; ++i)
        if (QLineEdit* c = Cmp(i))
            c->setEnabled(false);
    AlCambiarCampos([this](int i) { campoCambiado(i); });
    // The legal table may lack the agricultural epigraph: told, it stays, as the card takes its
    // index as typed.
    PasoSalida::Instalar(Cmp(0), vive(), [this] {
        // The outcome decides whether Enter may leave the epigraph (see eventFilter). Returning
        // true lets the focus move in any case.
        epigrafeAceptado_ = ComprobarEpigrafeTarjeta(
            Cmp(0), epigrafeActual_, [this](const QString& e) { return CambiarEpigrafe(e); });
        return true;
    });
}

bool Agrarias::abrir() {
    const auto legal = AbrirLegalTarjeta(objectName(), QStringLiteral("LegalModulos"),
                                         QStringLiteral("LegalModulos"));
    // Without the legal table the window is unloaded and the record engine is never opened.
    if (!legal) {
        descargar();
        return false;
    }
    legal_ = *legal;
    if (!VentanaFichero::abrir())
        return false;
    // The first record's epigraph becomes current, so a later check can compare against it.
    tomarEpigrafeActual();
    return true;
}

QLabel* Agrarias::ImBrw() const {
    return imBrw_;
}

bool Agrarias::CambiarEpigrafe(const QString& epigrafe) {
    try {
        // The key is the fixed parts "E", "R" and "A" followed by the epigraph. "A" is the same
        // part the lookup passes to ElegirEpigrafeLegal.
        legal_.seek(QStringLiteral("="), {QStringLiteral("E"), QStringLiteral("R"),
                                          QStringLiteral("A"), epigrafe});
        if (legal_.noMatch()) {
            Dialogos::Informacion(u"El epígrafe " + epigrafe + u" no existe.");
            return false;
        }
        const QString descripcion = legal_.value(QStringLiteral("Descripcion")).toString();
        // Flag down, so writing the description starts no recalculation.
        PonerTag(LbVub(), QStringLiteral("0"));
        if (QLineEdit* c = Cmp(1))
            c->setText(descripcion);
        PonerTag(LbVub(), QStringLiteral("1"));
    } catch (const ErrorSistema& e) {
        TratarError(objectName(), QStringLiteral("CambiarEpigrafe()"), e,
                    QStringLiteral("LegalModulos"));
        return false;
    }
    // Only a found epigraph becomes current. A missing one or a failed seek leaves the earlier
    // one.
    epigrafeActual_ = epigrafe;
    return true;
}

void Agrarias::CalcularCifras() {
    QStringList antes;
    for (int i = 0; i < kCamposAgrarias; ++i)
        antes.append(Cmp(i) ? Cmp(i)->text() : QString());
    QStringList t;
    std::optional<ErrorSistema> fallo;
    try {
        t = CifrasAgrarias(antes);
    } catch (const ErrorSistema& e) {
        // No figure stays from an earlier input.
        fallo = e;
        // The typed inputs are kept, and every derived field is set to a zero amount so the loop
        // below writes zeros.
        t = antes;
        for (int i = 0; i < kCamposAgrarias; ++i)
            if (CampoDerivadoAgrario(i))
                t[i] = ImporteConMiles(Importe());
    }
    // The computed fields start no computation of their own.
    bool cambiado = false;
    PonerTag(LbVub(), QStringLiteral("0"));
    for (int i = 0; i < kCamposAgrarias; ++i)
        if (QLineEdit* c = Cmp(i); c && CampoDerivadoAgrario(i) && c->text() != t[i]) {
            const std::optional<Importe> x = LeerImporte(c->text().trimmed());
            const std::optional<Importe> y = LeerImporte(t[i].trimmed());
            // Compares as amounts: a field showing "1000" against a computed "1.000,00" is the
            // same value, so it keeps its text and the record is not marked. Text that does not
            // read as an amount on either side is always rewritten.
            if (!x || !y || *x != *y) {
                c->setText(t[i]);
                cambiado = true;
            }
        }
    PonerTag(LbVub(), QStringLiteral("1"));
    // A "*" on LbOp(1) marks the record as changed.
    if (cambiado)
        PonerTag(LbOp(1), QStringLiteral("*"));
    // A box that holds no number is named by the save.
    if (fallo && fallo->numero() != 13) {
        // A type mismatch (13) is left to the save. An overflow gets a plain message, and any
        // other error goes to TratarError.
        if (fallo->numero() == Importe::kErrorDesbordamiento)
            Dialogos::Informacion(
                QStringLiteral("El valor introducido o calculado es muy grande para el campo."));
        else
            TratarError(objectName(), QStringLiteral("CalAgrarias()"), *fallo);
    }
}

void Agrarias::recalcularCifras() {
    // With no record there are no fields to compute from.
    if (hayRegistros())
        CalcularCifras();
}

void Agrarias::campoCambiado(int n) {
    if (Tag(LbVub()) == u"0" || CampoDerivadoAgrario(n))
        return;
    // Only the young-farmer field and the four quarters of income and of withholding start a
    // computation. Other inputs wait for the next full run, such as the one before a save.
    if (n == kAgrIndiceJovenes || (n >= kAgrIngresos1 && n < kAgrIngresos1 + 4) ||
        (n >= kAgrRetencion1 && n < kAgrRetencion1 + 4))
        CalcularCifras();
}

void Agrarias::buscarEpigrafe() {
    QLineEdit* campo = Cmp(0);
    if (!campo)
        return;
    const QString elegido =
        ElegirEpigrafeLegal(campo, QStringLiteral("LegalModulos"), QStringLiteral("A"));
    if (elegido.isEmpty())
        return;
    // The focus moves to the description only when the chosen epigraph was accepted.
    if (CambiarEpigrafe(elegido) && Cmp(1))
        Cmp(1)->setFocus();
}

void Agrarias::tomarEpigrafeActual() {
    if (const auto epigrafe = EpigrafeDelRegistro(*this))
        epigrafeActual_ = *epigrafe;
}

void Agrarias::LbOp_Click(int indice) {
    // The base click may close and delete the window. The QPointer is then null, so no member is
    // touched.
    QPointer<Agrarias> yo(this);
    VentanaFichero::LbOp_Click(indice);
    if (yo && recordset())
        tomarEpigrafeActual();
}

void Agrarias::LbMov_Click(int indice) {
    VentanaFichero::LbMov_Click(indice);
    tomarEpigrafeActual();
}

bool Agrarias::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == imBrw_)
        return FiltrarBotonConsulta(evento, [this] { buscarEpigrafe(); });
    if (evento->type() == QEvent::FocusIn)
        if (auto* campo = qobject_cast<QLineEdit*>(objeto))
            imBrw_->enfocado(campo, Cmp(0));
    if (evento->type() == QEvent::KeyPress && objeto == Cmp(0)) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        QLineEdit* campo = Cmp(0);
        if (tecla->key() == Qt::Key_L && tecla->modifiers() == Qt::ControlModifier) {
            buscarEpigrafe();
            return true;
        }
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            tecla->modifiers() == Qt::NoModifier) {
            // Enter runs the same check as leaving the field. When no step is installed, or the
            // epigraph was found, the key goes on to the base filter.
            if (PasoSalida* paso = PasoSalida::De(campo);
                paso && paso->ejecutar() && !epigrafeAceptado_)
                return true; // the focus stays on the epigraph
        }
    }
    return VentanaFichero::eventFilter(objeto, evento);
}
