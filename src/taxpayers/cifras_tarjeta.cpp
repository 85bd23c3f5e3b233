/*
 * Runs a card's calculation over the texts of its boxes and writes back only the derived figures
 * that changed as numbers. On an error the derived boxes show their annulled texts. A type
 * mismatch passes silently, an overflow shows a fixed message, and any other error goes to
 * TratarError. A change marks LbOp(1) with "*".
 */
#include "taxpayers/cifras_tarjeta.h"

#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "maintenance/ventana_fichero.h"
#include "platform/error_sistema.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos.h"

#include <QLabel>
#include <QLineEdit>
#include <optional>

namespace {

constexpr long kNoEsNumero = 13;

// "1.000" and "1.000,00" are one figure: the box's own format on leaving is no change.
bool MismaCifra(const QString& a, const QString& b) {
    if (a == b)
        return true;
    // Texts that differ but both read as the same amount count as one figure; if either is not a
    // number, differing texts count as a change.
    const std::optional<Importe> x = LeerImporte(a.trimmed());
    const std::optional<Importe> y = LeerImporte(b.trimmed());
    return x && y && *x == *y;
}

} // namespace

void MostrarCifras(VentanaFichero& ventana, const CifrasDeTarjeta& cifras) {
    QStringList antes;
    for (int i = 0; i < cifras.campos; ++i)
        antes.append(ventana.Cmp(i) ? ventana.Cmp(i)->text() : QString());
    QStringList despues;
    std::optional<ErrorSistema> fallo;
    try {
        despues = cifras.calculo(antes);
    } catch (const ErrorSistema& e) {
        fallo = e;
        // The input texts stay, and only the derived fields take the annulled values.
        despues = antes;
        for (int i = 0; i < cifras.campos; ++i)
            if (cifras.derivado(i))
                despues[i] = cifras.anulado(i);
    }
    bool cambiado = false;
    const QString ocupado = Tag(ventana.LbVub());
    // LbVub's tag reads "0" while the boxes are set and gets its earlier value back afterwards.
    PonerTag(ventana.LbVub(), QStringLiteral("0"));
    for (int i = 0; i < cifras.campos && i < despues.size(); ++i)
        if (QLineEdit* c = ventana.Cmp(i);
            c && cifras.derivado(i) && !MismaCifra(c->text(), despues[i])) {
            c->setText(despues[i]);
            cambiado = true;
        }
    PonerTag(ventana.LbVub(), ocupado);
    if (cambiado)
        PonerTag(ventana.LbOp(1), QStringLiteral("*"));
    // A text that is not a number (13) is reported nowhere here; the annulled figures are all that
    // shows.
    if (!fallo || fallo->numero() == kNoEsNumero)
        return;
    if (fallo->numero() == Importe::kErrorDesbordamiento)
        Dialogos::Informacion(
            QStringLiteral("El valor introducido o calculado es muy grande para el campo."));
    else
        TratarError(ventana.objectName(), cifras.procedimiento, *fallo);
}
