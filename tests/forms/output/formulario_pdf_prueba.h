/*
 * Builds a small fillable PDF in memory with one text field, one check box and one two-button
 * radio group. It also provides an XFDF guide naming the same three fields, and a reader that
 * opens a PDF with Poppler and collects what each field holds. The radio buttons' on-state names
 * can be chosen, so tests can build forms whose options differ.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <poppler-form.h>
#include <poppler-qt6.h>

// A fillable form made here (PDF 1.7, ISO 32000-1, 12.7: an AcroForm with a text field "Nombre",
// a check box "Marca" whose on-state is "Activo" and an option group "Opcion" of two buttons, by
// default "Uno" and "Dos"), and what a filled copy holds.

inline QByteArray FormularioPrueba(const QByteArray& uno = "Uno", const QByteArray& dos = "Dos") {
    // One empty 15x15 appearance stream serves as objects 10 and 11, the on and off appearances of
    // every button.
    const char* aspecto = "<< /Type /XObject /Subtype /Form /BBox [0 0 15 15] /Length 0 >>\nstream\n\nendstream";
    // Entry i becomes object i + 1, so "4 0 R" refers to the fourth entry, Nombre. The order of
    // this list fixes every reference in it. The Ff value 49152 (16384 + 32768) sets the radio and
    // no-toggle-to-off field flags on Opcion.
    const QList<QByteArray> objetos = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 6 0 R] "
        "/DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv 9 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 5 0 R 7 0 R 8 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Nombre) /Rect [10 250 200 270] /P 3 0 R "
        "/DA (/Helv 10 Tf 0 g) /V () >>",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /T (Marca) /Rect [10 200 25 215] /P 3 0 R "
        "/V /Off /AS /Off /AP << /N << /Activo 10 0 R /Off 11 0 R >> >> >>",
        "<< /FT /Btn /Ff 49152 /T (Opcion) /V /Off /Kids [7 0 R 8 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [10 150 25 165] /P 3 0 R /AS /Off "
        "/AP << /N << /" + uno + " 10 0 R /Off 11 0 R >> >> >>",
        "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [40 150 55 165] /P 3 0 R /AS /Off "
        "/AP << /N << /" + dos + " 10 0 R /Off 11 0 R >> >> >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        aspecto,
        aspecto,
    };
    // The second comment line holds bytes above 127, which by PDF convention marks the file as
    // binary.
    QByteArray pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> posiciones;
    for (int i = 0; i < objetos.size(); ++i) {
        // The offset is taken before each object is appended, giving the byte position the
        // cross-reference table must point to.
        posiciones.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table has one more entry than there are objects, because entry 0 is the free-list head
    // with generation 65535.
    pdf += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype p : posiciones)
        pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// #0#, #1# and #2# are markers for the values of Nombre, Marca and Opcion, in that order.
inline constexpr char kGuiaFormulario[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve"><fields>
<field name="Nombre"><value>#0#</value></field>
<field name="Marca"><value>#1#</value></field>
<field name="Opcion"><value>#2#</value></field>
</fields></xfdf>
)";

// A failed load or a missing field leaves these defaults: empty strings and an unchecked marca.
struct Leido {
    QString nombre;
    bool marca = false;
    QString opcion;
};

inline Leido Leer(const QString& ruta) {
    Leido l;
    const std::unique_ptr<Poppler::Document> d = Poppler::Document::load(ruta);
    // A failed load fails the test but still returns an empty Leido, so callers do not crash.
    EXPECT_TRUE(d);
    if (!d) return l;
    for (const auto& w : d->page(0)->formFields()) {
        if (w->fullyQualifiedName() == u"Nombre")
            l.nombre = static_cast<Poppler::FormFieldText*>(w.get())->text();
        auto* b = dynamic_cast<Poppler::FormFieldButton*>(w.get());
        if (b && b->buttonType() == Poppler::FormFieldButton::CheckBox) l.marca = b->state();
        // opcion takes the caption of whichever radio widget is on. If none is on, opcion stays
        // empty.
        if (b && b->buttonType() == Poppler::FormFieldButton::Radio && b->state())
            l.opcion = b->caption();
    }
    return l;
}

// Writes bytes to a file a test reads from.
inline void EscribirPrueba(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A short write fails the assertion, which returns from this helper, not from the calling
    // test.
    ASSERT_EQ(f.write(bytes), bytes.size());
}
