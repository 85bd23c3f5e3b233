/*
 * Fills the agency's own PDF form of a model from a field guide and a list of values, writes the
 * filled PDF and its XFDF to the scratch folder and opens the PDF in the desktop viewer.
 * GenerarPdfModelo finds the guide in the year folder, then the form through BuscarFormulario
 * (installed, remembered in the INI file, or picked by the user now), fills the guide's
 * placeholders, fills the PDF and saves the XFDF beside it. Every failure goes through SinPdf,
 * which tells the user, offers the draft when the environment carries one and yields an empty
 * path. PdfModelo chooses the value builder for 036, 037, 210, 308 and 840 and writes the
 * rewritten boxes back into the form before generating.
 */
#include "forms/output/pdf_modelo.h"

#include "core/globales.h"
#include "forms/output/rellenar_pdf.h"
#include "forms/output/valores_pdf.h"
#include "forms/output/xfdf.h"
#include "platform/ini/ini.h"
#include "platform/shell/documentos.h"
#include "platform/sistema/directorios.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/ui/dialogos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Appends the slash only when it is missing, so "C:/x" and "C:/x/" both give "C:/x/" and a file
// name can be joined straight on.
QString Carpeta(const QString& ruta) {
    return ruta.endsWith(u'/') ? ruta : ruta + u'/';
}

QString NoExiste(const QString& ruta) {
    return QStringLiteral("No existe el fichero\n\n") + ruta;
}

// The user is told why there is no PDF and, where the form has one here, offered the draft.
QString SinPdf(const QString& texto, const EntornoPdf& entorno) {
    // The notice comes first; the draft is offered only when entorno.borrador is set, and the
    // empty return lets each caller write "return SinPdf(...)" as its empty path.
    Dialogos::Informacion(texto);
    if (entorno.borrador &&
        Dialogos::Mensaje(QStringLiteral("¿Desea imprimir un borrador del impreso?"),
                          Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                          QStringLiteral("Información")) == Dialogos::Respuesta::Si)
        entorno.borrador();
    return {};
}

// The agency's form: the installed one, else the one the user picked before and still there,
// else the one picked now. Nothing when the user cancels.
struct Formulario {
    QString ruta;
    bool recordado = false; // from VUB.INI
    bool elegido = false;   // picked now
};
// The installed form is looked up by Mod<model>.pdf regardless of case. A remembered path serves
// only while it is still a file; otherwise the picker opens in that path's folder, or in Documents
// when nothing is remembered.
std::optional<Formulario> BuscarFormulario(const QString& modelo, const QString& carpetaAnyo) {
    const QString nombre = QStringLiteral("Mod") + modelo + QStringLiteral(".pdf");
    const QString instalado = Directorios::BuscarSinMayusculas(carpetaAnyo, nombre);
    if (!instalado.isEmpty()) return Formulario{instalado};
    const QString recordado =
        LeerIniLargo(FicheroIni, QString::fromLatin1(kSeccionFormulariosPdf), modelo);
    if (!recordado.isEmpty() && QFileInfo(recordado).isFile())
        return Formulario{recordado, true};
    const QString desde =
        recordado.isEmpty() ? Directorios::Documentos() : QFileInfo(recordado).absolutePath();
    const auto elegido = Dialogos::Actual().abrirFichero(
        QStringLiteral("Formulario PDF del modelo ") + modelo, desde,
        QStringLiteral("Formularios PDF (*.pdf *.PDF);;Todos los ficheros (*)"));
    // A cancelled or empty choice gives nothing, and the caller reports the installed location as
    // missing.
    if (!elegido || elegido->isEmpty()) return std::nullopt;
    return Formulario{*elegido, false, true};
}

} // namespace

QString GenerarPdfModelo(const QString& modelo, const QStringList& valores, const EntornoPdf& entorno) {
    const QString carpetaAnyo = Carpeta(entorno.carpetaAnyo);
    const QString nombreGuia = QStringLiteral("Guia") + modelo + QStringLiteral(".xfdf");
    const QString guia = Directorios::BuscarSinMayusculas(carpetaAnyo, nombreGuia);
    if (guia.isEmpty())
        return SinPdf(QStringLiteral("El formulario PDF de la AEAT del modelo %1 y su guía de campos no "
                                     "están instalados: falta el fichero\n\n%2\n\nEl fichero README "
                                     "del programa explica cómo se escribe la guía.")
                          .arg(modelo, carpetaAnyo + nombreGuia),
                      entorno);

    const std::optional<Formulario> formulario = BuscarFormulario(modelo, carpetaAnyo);
    if (!formulario)
        return SinPdf(NoExiste(carpetaAnyo + QStringLiteral("Mod") + modelo + QStringLiteral(".pdf")),
                      entorno);

    QFile ficheroGuia(guia);
    if (!ficheroGuia.open(QIODevice::ReadOnly))
        return SinPdf(QStringLiteral("No se puede leer el fichero ") + guia + u'.', entorno);
    // Element i of valores replaces the guide's placeholder #i#; no result means the guide is not
    // an XFDF document.
    const std::optional<QByteArray> xfdf = RellenarXfdf(ficheroGuia.readAll(), valores);
    if (!xfdf)
        return SinPdf(QStringLiteral("La guía ") + guia + QStringLiteral(" no es un documento XFDF."),
                      entorno);

    const QString trabajo = Carpeta(entorno.carpetaTrabajo);
    const QString pdf = trabajo + QStringLiteral("Mod") + modelo + QStringLiteral(".pdf");
    const ResultadoPdf relleno = RellenarPdf(formulario->ruta, CamposXfdf(*xfdf), pdf);
    if (!relleno.rellenado()) {
        // A remembered form that no longer serves is asked for again next time.
        if (formulario->recordado && relleno.estado != ResultadoPdf::Estado::NoGrabado)
            BorrarClaveIni(FicheroIni, QString::fromLatin1(kSeccionFormulariosPdf), modelo);
        // The missing fields are listed after the form's path, joined by ", ".
        if (relleno.estado == ResultadoPdf::Estado::FaltanCampos)
            return SinPdf(NoExiste(formulario->ruta + QStringLiteral("\n\n") +
                                   relleno.faltan.join(QStringLiteral(", "))),
                          entorno);
        return SinPdf(relleno.mensaje, entorno);
    }
    const QString rutaXfdf = trabajo + QStringLiteral("Mod") + modelo + QStringLiteral(".xfdf");
    const ResultadoFichero grabado = GrabarFicheroEntero(rutaXfdf, *xfdf);
    if (!grabado.grabado()) {
        // Both files or neither.
        QFile::remove(pdf);
        return SinPdf(QStringLiteral("No se ha podido grabar el fichero ") + rutaXfdf +
                          QStringLiteral(": ") + grabado.motivo,
                      entorno);
    }
    // Only a form picked now is written to the INI file, and only after both files were saved, so
    // a form that failed is never remembered.
    if (formulario->elegido)
        GrabarIni(FicheroIni, QString::fromLatin1(kSeccionFormulariosPdf), modelo, formulario->ruta);
    // A result of 32 or less is taken as a failure to open; the path is still returned because the
    // PDF exists.
    if (Documentos::Abrir(pdf) <= 32)
        Dialogos::Informacion(QStringLiteral("No se ha podido abrir el fichero ") + pdf + u'.');
    return pdf;
}

bool TienePdfPropio(const QString& modelo) {
    for (const char* m : {"036", "037", "210", "308", "840"})
        if (modelo == QLatin1String(m)) return true;
    return false;
}

QString PdfModelo(const QString& modelo, ImpresoCargado& impreso, const EntornoPdf& entorno) {
    ValoresPlantillaPdf v;
    // Any other model returns empty here without touching the form or writing anything.
    if (modelo == u"036")
        v = ValoresPdf036(impreso);
    else if (modelo == u"037")
        v = ValoresPdf037(impreso);
    else if (modelo == u"210")
        v = ValoresPdf210(impreso);
    else if (modelo == u"308")
        v = ValoresPdf308(impreso);
    else if (modelo == u"840")
        v = ValoresPdf840(impreso);
    else
        return {};
    // The rewritten boxes go into the form before the PDF is made, so they stay there even when
    // the PDF then fails.
    AplicarReescrituras(impreso, v.reescritas);
    return GenerarPdfModelo(modelo, v.valores, entorno);
}
