// Lists the fields of the agency's PDF form, to write the model's guide from it: one line per
// field, its placeholder number, full name, kind and on-states. With a second path, a draft of the
// guide is written there, each field's value the placeholder of its line; the guide is finished
// by hand, putting each field's number where the model's value list has it.

#include "forms/output/rellenar_pdf.h"
#include "platform/sistema/fichero_entero.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    if (args.size() < 2 || args.size() > 3) {
        errores << "uso: listar_campos_pdf formulario.pdf [guia.xfdf]\n";
        return 2;
    }
    const std::optional<QList<CampoFormularioPdf>> campos = CamposFormularioPdf(args[1]);
    if (!campos) {
        errores << "No se puede leer el formulario PDF " << args[1] << ".\n";
        return 1;
    }
    for (qsizetype i = 0; i < campos->size(); ++i) {
        const CampoFormularioPdf& c = campos->at(i);
        salida << i << '\t' << c.nombre << '\t' << c.tipo << '\t' << c.activo << '\n';
    }
    if (args.size() == 3) {
        const ResultadoFichero r = GrabarFicheroEntero(args[2], GuiaDeCampos(*campos), 0644);
        if (!r.grabado()) {
            errores << args[2] << ": " << r.motivo << '\n';
            return 1;
        }
    }
    return 0;
}
