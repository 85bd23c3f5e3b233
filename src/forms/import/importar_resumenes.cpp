/*
 * Sends the import of an annual summary or certificate to its model's section, with one
 * PasoImportacion shared by every read, whose contexto names the table that an error report will
 * show. Models 390, 340, 347, 190, 210, 001 to 003, 180, 421 and 425 each have a section, and any
 * other code gets AvisarSinDatosImportacion. An ImportacionAbandonada ends the import with no
 * message. An ErrorSistema goes to TratarError with the context set last. In both cases the boxes
 * already written keep their values.
 */
#include "forms/import/importar_resumenes.h"

#include "core/tratar_error.h"
#include "forms/import/certificados_retenciones.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/importar_180.h"
#include "forms/import/importar_190.h"
#include "forms/import/importar_210.h"
#include "forms/import/importar_340.h"
#include "forms/import/importar_347.h"
#include "forms/import/importar_390.h"
#include "forms/import/importar_igic.h"
#include "forms/import/importar_modelo.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"

void ImportarDatosResumenes(ImportacionImpreso& datos, const FuenteImportacion& fuente) {
    PasoImportacion paso;
    try {
        if (datos.codigoModelo == u"390") {
            // The section runs for a taxpayer with VAT activities; without any there is nothing
            // to summarise, and the user is told where they are added.
            paso.contexto = QStringLiteral("Iva");
            // The count runs through paso after contexto is set to "Iva", so a failing query is
            // reported against that table.
            const long actividades = paso([&] {
                return fuente.datos->contarFilas(
                    QStringLiteral("SELECT Codigo FROM Iva WHERE Codigo = ? AND ") +
                        CondicionActividadConEpigrafe(),
                    {datos.codigoContribuyente});
            });
            // Only model 390 checks the activity cards before its section. A card without an
            // epigraph does not count, so a taxpayer whose cards are all blank is told to add an
            // activity, and nothing is imported.
            if (actividades == 0) return AvisarSinActividadesIva390();
            Importar390(*datos.impreso, datos, fuente, paso);
            return;
        }
        if (datos.codigoModelo == u"340") {
            Importar340(*datos.impreso, datos, fuente, paso);
            return;
        }
        if (datos.codigoModelo == u"347") {
            Importar347(*datos.impreso, datos, fuente, paso);
            return;
        }
        if (datos.codigoModelo == u"190") {
            Importar190(*datos.impreso, datos, fuente, paso);
            return;
        }
        if (datos.codigoModelo == u"210") {
            Importar210(*datos.impreso, datos, fuente, paso);
            return;
        }
        // The three certificate models share one section, which tells them apart by the code in
        // datos.
        if (datos.codigoModelo == u"001" || datos.codigoModelo == u"002" ||
            datos.codigoModelo == u"003")
            return ImportarCertificados(*datos.impreso, datos, fuente, paso);
        if (datos.codigoModelo == u"180") {
            Importar180(*datos.impreso, datos, fuente, paso);
            return;
        }
        if (datos.codigoModelo == u"421") return Importar421(*datos.impreso, datos, fuente, paso);
        if (datos.codigoModelo == u"425") return Importar425(*datos.impreso, datos, fuente, paso);
        // This is reached only by a code that none of the branches above handles.
        AvisarSinDatosImportacion();
    } catch (const ImportacionAbandonada&) {
    } catch (const ErrorSistema& e) {
        TratarError(QStringLiteral("Rutinas Impreso"), QStringLiteral("ICargarValImportar()"), e,
                    paso.contexto);
    }
}
