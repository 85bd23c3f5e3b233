/*
 * Reads field values from XFDF, fills a PDF form through Poppler with them and writes the result,
 * and also lists a form's fields and writes an XFDF guide for them. CamposXfdf yields the (full
 * name, value) pairs that RellenarPdf expects. CamposFormularioPdf produces the list that
 * GuiaDeCampos turns into XFDF, and CamposXfdf can read that XFDF back because each name is
 * written whole. Nothing is shared between calls: each function loads or builds what it uses.
 */
#include "forms/output/rellenar_pdf.h"

#include "platform/sistema/fichero_entero.h"

#include <QBuffer>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <poppler-form.h>
#include <poppler-qt6.h>

// Keeps a stack of the open field names so that a value gets the full path of its fields. For
// example, field "a" holding field "b" with value "1" gives ("a.b", "1").
QList<std::pair<QString, QString>> CamposXfdf(const QByteArray& xfdf) {
    QList<std::pair<QString, QString>> campos;
    QXmlStreamReader lector(xfdf);
    QStringList nombres;
    bool raiz = false;
    while (!lector.atEnd()) {
        lector.readNext();
        if (lector.isStartElement()) {
            if (!raiz) {
                // The first element decides the format, and any root other than xfdf gives an
                // empty list.
                if (lector.name() != u"xfdf") return {};
                raiz = true;
            }
            if (lector.name() == u"field") {
                nombres.append(lector.attributes().value(QStringLiteral("name")).toString());
            } else if (lector.name() == u"value" && !nombres.isEmpty()) {
                // Nested fields name their parents first, joined by ".".
                campos.append({nombres.join(u'.'), lector.readElementText()});
            }
        } else if (lector.isEndElement() && lector.name() == u"field" && !nombres.isEmpty()) {
            // Popping at each field end stops a sibling field from inheriting the name of the
            // field before it.
            nombres.removeLast();
        }
    }
    // A malformed document discards every pair, including those read before the error.
    if (lector.hasError()) return {};
    return campos;
}

ResultadoPdf RellenarPdf(const QString& formulario, const QList<std::pair<QString, QString>>& campos,
                         const QString& destino) {
    ResultadoPdf r;
    const std::unique_ptr<Poppler::Document> documento = Poppler::Document::load(formulario);
    if (!documento || documento->isLocked()) {
        r.estado = ResultadoPdf::Estado::Ilegible;
        r.mensaje = QStringLiteral("No se puede leer el formulario PDF ") + formulario + u'.';
        return r;
    }
    // Every widget of the form by its field's full name: an option group has one per button.
    std::vector<std::unique_ptr<Poppler::FormField>> widgets;
    // The map holds raw pointers whose owner is the widgets vector, which keeps them valid until
    // the function returns.
    QHash<QString, QList<Poppler::FormField*>> porNombre;
    for (int p = 0; p < documento->numPages(); ++p) {
        const std::unique_ptr<Poppler::Page> pagina = documento->page(p);
        if (!pagina) continue;
        for (std::unique_ptr<Poppler::FormField>& w : pagina->formFields()) {
            porNombre[w->fullyQualifiedName()].append(w.get());
            widgets.push_back(std::move(w));
        }
    }
    // Every name is checked before any widget changes. A single unknown name returns FaltanCampos
    // listing all the missing names, and nothing is written.
    for (const auto& campo : campos)
        if (!porNombre.contains(campo.first)) r.faltan.append(campo.first);
    if (!r.faltan.isEmpty()) {
        r.estado = ResultadoPdf::Estado::FaltanCampos;
        return r;
    }
    for (const auto& [nombre, valor] : campos) {
        for (Poppler::FormField* w : porNombre.value(nombre)) {
            switch (w->type()) {
            case Poppler::FormField::FormText:
                static_cast<Poppler::FormFieldText*>(w)->setText(valor);
                break;
            case Poppler::FormField::FormButton: {
                auto* boton = static_cast<Poppler::FormFieldButton*>(w);
                // A check box is set on for any value other than empty or "Off". In a radio group
                // only the button whose caption equals the value is set on, and the other buttons
                // are left as they were.
                if (boton->buttonType() == Poppler::FormFieldButton::CheckBox)
                    boton->setState(!valor.isEmpty() && valor != u"Off");
                else if (boton->buttonType() == Poppler::FormFieldButton::Radio &&
                         boton->caption() == valor)
                    boton->setState(true);
                break;
            }
            case Poppler::FormField::FormChoice: {
                auto* lista = static_cast<Poppler::FormFieldChoice*>(w);
                // The value must equal one of the choices' texts. An unmatched value goes into the
                // edit text only when the list is editable, and otherwise it is dropped without
                // error.
                const qsizetype i = lista->choices().indexOf(valor);
                if (i >= 0)
                    lista->setCurrentChoices({int(i)});
                else if (lista->isEditable())
                    lista->setEditChoice(valor);
                break;
            }
            default:
                break;
            }
        }
    }
    QBuffer salida;
    salida.open(QIODevice::WriteOnly);
    const std::unique_ptr<Poppler::PDFConverter> conversor = documento->pdfConverter();
    conversor->setOutputDevice(&salida);
    // WithChanges makes the saved copy carry the values set above rather than the form as it was
    // loaded.
    conversor->setPDFOptions(Poppler::PDFConverter::WithChanges);
    if (!conversor->convert()) {
        r.estado = ResultadoPdf::Estado::NoGrabado;
        r.mensaje = QStringLiteral("No se ha podido grabar el fichero ") + destino + u'.';
        return r;
    }
    // The file is written only after the whole conversion has succeeded in memory. A write failure
    // reports the writer's own reason.
    const ResultadoFichero grabado = GrabarFicheroEntero(destino, salida.data());
    if (!grabado.grabado()) {
        r.estado = ResultadoPdf::Estado::NoGrabado;
        r.mensaje = QStringLiteral("No se ha podido grabar el fichero ") + destino + QStringLiteral(": ") +
                    grabado.motivo;
    }
    return r;
}

// Returns nullopt for an unreadable or locked PDF. It returns one entry per full name, in the
// order of first appearance, and a widget of any other type stays "boton". activo gathers the
// captions of every widget sharing the name: a radio group with captions "S" and "N" gives "S|N".
std::optional<QList<CampoFormularioPdf>> CamposFormularioPdf(const QString& formulario) {
    const std::unique_ptr<Poppler::Document> documento = Poppler::Document::load(formulario);
    if (!documento || documento->isLocked()) return std::nullopt;
    QList<CampoFormularioPdf> campos;
    QHash<QString, qsizetype> posicion;
    for (int p = 0; p < documento->numPages(); ++p) {
        const std::unique_ptr<Poppler::Page> pagina = documento->page(p);
        if (!pagina) continue;
        for (const std::unique_ptr<Poppler::FormField>& w : pagina->formFields()) {
            CampoFormularioPdf c{w->fullyQualifiedName(), QStringLiteral("boton"), {}};
            switch (w->type()) {
            case Poppler::FormField::FormText:
                c.tipo = QStringLiteral("texto");
                break;
            case Poppler::FormField::FormChoice:
                c.tipo = QStringLiteral("lista");
                break;
            case Poppler::FormField::FormSignature:
                c.tipo = QStringLiteral("firma");
                break;
            case Poppler::FormField::FormButton: {
                const auto* b = static_cast<const Poppler::FormFieldButton*>(w.get());
                if (b->buttonType() == Poppler::FormFieldButton::CheckBox)
                    c.tipo = QStringLiteral("marca");
                else if (b->buttonType() == Poppler::FormFieldButton::Radio)
                    c.tipo = QStringLiteral("opcion");
                if (b->buttonType() != Poppler::FormFieldButton::Push) c.activo = b->caption();
                break;
            }
            }
            const auto ya = posicion.constFind(c.nombre);
            if (ya != posicion.cend()) {
                CampoFormularioPdf& grupo = campos[*ya];
                // A caption already in the group is not added twice.
                if (!c.activo.isEmpty() && !grupo.activo.split(u'|').contains(c.activo))
                    grupo.activo += u'|' + c.activo;
                continue;
            }
            posicion.insert(c.nombre, campos.size());
            campos.append(c);
        }
    }
    return campos;
}

// The value of each field is its position between "#" signs, so the first field gets "#0#" and the
// third gets "#2#".
QByteArray GuiaDeCampos(const QList<CampoFormularioPdf>& campos) {
    QByteArray guia;
    QXmlStreamWriter w(&guia);
    w.setAutoFormatting(true);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("xfdf"));
    w.writeDefaultNamespace(QStringLiteral("http://ns.adobe.com/xfdf/"));
    w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    w.writeStartElement(QStringLiteral("fields"));
    for (qsizetype i = 0; i < campos.size(); ++i) {
        w.writeStartElement(QStringLiteral("field"));
        w.writeAttribute(QStringLiteral("name"), campos[i].nombre);
        w.writeTextElement(QStringLiteral("value"), u'#' + QString::number(i) + u'#');
        w.writeEndElement();
    }
    w.writeEndDocument();
    return guia;
}
