/*
 * Installs in the form engine's service table the callbacks for the output dialog, the window that
 * saves telematic files, the agency's PDF forms and the direct certificates. Each callback builds
 * its environment from the SalidaImpreso at the moment it is called: year folder, scratch folder,
 * today's date and the taxpayer rows. BorradorDeSalida builds the draft of the shown form, and
 * EntornoPdfDeSalida wraps it as the fallback offered when a PDF cannot be made.
 */
#include "forms/output/registrar_salida.h"

#include "core/bases_datos.h"
#include "core/contribuyente_actual.h"
#include "core/globales.h"
#include "core/rutinas_gen.h"
#include "forms/engine/hoja_impreso.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/output/borrador.h"
#include "forms/output/certificados_directos.h"
#include "forms/output/graba_telema.h"
#include "forms/output/imprimir.h"
#include "forms/output/pdf_modelo.h"
#include "platform/ui/reloj.h"

namespace {

// The draft of the form the window shows, drawn with the window's own font.
Borrador BorradorDeSalida(const SalidaImpreso& p) {
    Borrador borrador;
    borrador.impreso = p.impreso;
    // parametros is "period,model,E,page": "2023,303,E,2" gives period "2023" and model "303".
    borrador.periodo = p.parametros.section(u',', 0, 0);
    borrador.modelo = p.parametros.section(u',', 1, 1);
    borrador.carpeta = CarpetaAnyo();
    const auto* ventanaImpreso = qobject_cast<const VentanaImpreso*>(p.padre);
    // A parent that is not a VentanaImpreso, null included, gets the model's default draft font.
    borrador.fuente = ventanaImpreso ? ventanaImpreso->PcFondo()->fuenteCampos()
                                     : FuenteBorrador(borrador.modelo);
    return borrador;
}

// The forms printed straight from the window on the agency's PDF form: without it, their draft.
EntornoPdf EntornoPdfDeSalida(const SalidaImpreso& p) {
    // The draft stays empty without a loaded form, so no draft is offered then.
    EntornoPdf entorno{CarpetaAnyo(), DirectorioTemporal(), {}};
    if (p.impreso) {
        const Borrador borrador = BorradorDeSalida(p);
        // Field 3 is the current page: "2023,303,E,2" gives 2; a missing field gives 0.
        const int hoja = p.parametros.section(u',', 3, 3).toInt();
        // The draft and page are captured by value, so the callback does not depend on p after
        // this returns.
        entorno.borrador = [borrador, hoja] { OpBorrador(borrador, hoja); };
    }
    return entorno;
}

} // namespace

void RegistrarSalidaImpresos() {
    ServiciosDeImpreso().imprimir = [](const SalidaImpreso& p) {
        // Copies of the shared recordsets' current rows, used only when the form has no taxpayer
        // of its own; they live until exec returns, so the pointers stay valid for the whole
        // dialog.
        const RegistroRecordset contribuyente(RsContribuyentes);
        const RegistroRecordset socio(RsSocios);
        ContextoImprimir contexto;
        contexto.entorno.impreso = p.impreso;
        // The form's own taxpayer and partner, whatever row a chooser left the shared ones on.
        const bool propios = p.impreso && p.impreso->contexto.contribuyente;
        contexto.entorno.contribuyente = propios ? p.impreso->contexto.contribuyente : &contribuyente;
        contexto.entorno.socio = propios ? p.impreso->contexto.socio : &socio;
        contexto.entorno.general = DbGeneral;
        contexto.entorno.carpetaDisenos = CarpetaAnyo();
        contexto.entorno.carpetaTrabajo = DirectorioTemporal();
        contexto.entorno.hoy = Hoy();
        contexto.codigoContribuyente = p.codigoContribuyente;
        contexto.situarContribuyente = [](const QString& codigo) { return SituarContribuyente(codigo); };
        // The draft draws the boxes with the form window's own font.
        const Borrador borrador = BorradorDeSalida(p);
        // Without a loaded form borrador stays empty and the dialog treats the draft as not
        // available.
        if (p.impreso)
            contexto.borrador = [borrador](int hoja) { OpBorrador(borrador, hoja); };
        Imprimir ventana(std::move(contexto), p.tag, p.parametros, p.marcaPago, p.padre);
        // The certificates' dialog works off the screen.
        if (p.fueraDePantalla)
            ventana.move(-50000, ventana.y());
        ventana.exec();
    };
    ServiciosDeImpreso().grabaTelema = AbrirGrabaTelema;
    ServiciosDeImpreso().generarPdfModelo = [](const QString& plantilla, const QStringList& valores,
                                               const SalidaImpreso& p) {
        // The PDF path returned is not used here.
        GenerarPdfModelo(plantilla, valores, EntornoPdfDeSalida(p));
    };
    ServiciosDeImpreso().pdfModelo210 = [](ImpresoCargado& impreso, const SalidaImpreso& p) {
        PdfModelo(QStringLiteral("210"), impreso, EntornoPdfDeSalida(p));
    };
    ServiciosDeImpreso().pdfModelo840 = [](ImpresoCargado& impreso, const SalidaImpreso& p) {
        PdfModelo(QStringLiteral("840"), impreso, EntornoPdfDeSalida(p));
    };
    ServiciosDeImpreso().imprimirCertificados = [](const QString& modelo, ImpresoCargado& copia,
                                                   int cuantos,
                                                   const std::function<void(int)>& rellenar) {
        // The braced values follow the order of the certificates' request fields.
        ImprimirCertificadosDirectos(
            {modelo, CarpetaAnyo(), FuenteBorrador(modelo), &copia, cuantos, rellenar});
    };
}
