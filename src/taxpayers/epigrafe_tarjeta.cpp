/*
 * Helpers for a card's epigraph field: checking a typed epigraph, reading the current record's
 * epigraph, choosing one from a browse in euros, and opening a legal-database table on its
 * Principal index.
 */
#include "taxpayers/epigrafe_tarjeta.h"

#include "core/bases_datos.h"
#include "core/tratar_error.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/brw_llamada.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/recordset.h"
#include "platform/error_sistema.h"
#include "platform/ui/dialogos.h"

#include <QLineEdit>

bool ComprobarEpigrafeTarjeta(QLineEdit* campo, const QString& actual,
                              const std::function<bool(const QString&)>& cambiar) {
    const QString epigrafe = campo->text().trimmed();
    // Writing the trimmed text back makes the field show exactly the value that is checked and
    // passed on.
    campo->setText(epigrafe);
    if (epigrafe.isEmpty()) {
        Dialogos::Informacion(QStringLiteral("Se ha de informar un epígrafe."));
        // An empty epigraph is refused and the field gets back its previous value.
        campo->setText(actual);
        return false;
    }
    // The callback's answer is the result, so it decides whether the change is accepted.
    return cambiar(epigrafe);
}

std::optional<QString> EpigrafeDelRegistro(VentanaRegistro& tarjeta) {
    Recordset* rs = tarjeta.recordset();
    if (!rs || !tarjeta.hayRegistros())
        return std::nullopt;
    try {
        // With no current record, or if reading fails, the result is nullopt instead of an error.
        if (!rs->eof() && !rs->bof())
            return rs->value(QStringLiteral("Epigrafe")).toString().trimmed();
    } catch (const ErrorSistema&) {
    }
    return std::nullopt;
}

QString ElegirEpigrafeLegal(QLineEdit* campo, const QString& nombre, const QString& tipoActividad) {
    PeticionBrw peticion;
    peticion.nombre = nombre;
    peticion.tipoActividad = tipoActividad;
    peticion.moneda = QStringLiteral("E");
    peticion.epigrafe = campo->text().trimmed();
    // An empty key means nothing was chosen, so the field is left as it was.
    const QString elegido = LlamarBrw(peticion).clave().trimmed();
    if (!elegido.isEmpty())
        PonerValorElegido(campo, elegido);
    return elegido;
}

std::optional<Recordset> AbrirLegalTarjeta(const QString& ventana, const QString& tabla,
                                           const QString& contexto) {
    return ConReintento(ventana, QStringLiteral("AbrirFicheros%()"), contexto, [&] {
        Recordset rs = DbLegal.openRecordset(tabla, TipoRecordset::Tabla);
        rs.setIndex(QStringLiteral("Principal"));
        return rs;
    });
}
