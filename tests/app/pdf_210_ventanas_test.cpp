/*
 * Checks that printing the 210 from its form window fills the user's own copy of the agency's PDF
 * through a guide of fields. It then checks that, once the guide is gone, printing falls back to a
 * draft. A taxpayer and its income record are set up first; the window then imports them. The
 * scripted dialogs answer the file dialog, and the fake opener records what reaches the viewer.
 * The two prints share one window, so the second runs with the same imported values.
 */
#include "escenario_ventanas.h"

#include "apoyo/abridor_falso.h"
#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/instalacion_prueba.h"
#include "core/principal.h"
#include "core/rutinas_gen.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/import/importar_modelo.h"
#include "forms/output/formulario_pdf_prueba.h"
#include "forms/output/registrar_salida.h"
#include "maintenance/selec_codigo.h"
#include "platform/ini/ini.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"

#include <QAction>
#include <QFileInfo>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace pdf_210 {

using Dialogos::Respuesta;

// Holding the pointer only makes the registration run during static initialization.
[[maybe_unused]] const auto* const kEspacioPdf210 =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("NR-PDF");

// A guide made for the test: the non-resident's NIF (page 1 box 20) and the rate of box 60 in
// its whole part and decimals.
const QByteArray kGuia = R"(<?xml version="1.0" encoding="UTF-8"?>
<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve"><fields>
<field name="Nombre"><value>#20# #60#/#61#</value></field>
</fields></xfdf>
)";

// Registers the form window, the imports and the form output, so the main window's option and the
// window's menus can reach them.
class Pdf210 : public VentanasDePrueba {
protected:
    Pdf210() {
        RegistrarVentanaImpreso();
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }
};

// A non-resident's 210 imported in its window and printed with "I&mprimir": the agency's form the
// user keeps is picked in the file dialog, filled through the installed guide, opened in the
// viewer and remembered. Without the guide: why, the question, and Yes prints the draft.
TEST_F(Pdf210, ImprimirRellenaElFormularioDeLaAgencia) {
    Instalar();
    if (HasFatalFailure()) return;
    Principal principal;
    AltaContribuyente(kCodigo);
    if (HasFatalFailure()) return;
    // The record the import reads: a value of 100.000, imputed income 1.100 and a rate of 24,
    // which gives box 60 its 24.
    DbDatos.execute(
        QStringLiteral("INSERT INTO [Datos 214] (Codigo, Nif, Siglas, Domicilio, Numero, "
                       "CodigoPostal, Poblacion, Nume1, Nume2, PorcentajeGravamen, Nume3) VALUES "
                       "(?, 'FR7781234', 'AV', 'DEL MAR', '12', '03001', 'ALICANTE', ?, ?, ?, ?)"),
        {kCodigo, QVariant::fromValue(Importe::desdeEntero(100000)),
         QVariant::fromValue(Importe::desdeEntero(1100)),
         QVariant::fromValue(Importe::desdeEntero(24)), QVariant::fromValue(Importe())});
    // Records the files the program hands to the viewer, for the check after printing.
    AbridorFalso abridor;
    DirectorioPrueba usuario;
    const QString formulario = usuario.ruta(QStringLiteral("Formularios AEAT/mod210.pdf"));
    QDir().mkpath(usuario.ruta(QStringLiteral("Formularios AEAT")));
    EscribirPrueba(formulario, FormularioPrueba());
    // The guide goes into the year's folder, where the print looks for it; deleting it later
    // drives the fallback.
    const QString guia = CarpetaAnyo() + QStringLiteral("Guia210.xfdf");
    EscribirPrueba(guia, kGuia);
    const QString pdf = DirectorioTemporal() + QStringLiteral("Mod210.pdf");
    const QString borrador = usuario.ruta(QStringLiteral("borrador.pdf"));

    QAction* elemento = principal.Elemento(QStringLiteral("MnOtrosImpMas(20)"));
    ASSERT_NE(elemento, nullptr);
    AbrirDesdePrincipal(kCodigo, QStringLiteral("210"), 2, [&] { PulsarOpcion(principal, QStringLiteral("MnOtrosImpMas(20)")); },
                        [&](VentanaImpreso& f) {
        ImportarEnVentana(f);
        // Queued before the menu is triggered: the modal file dialog takes its answer from the
        // script as it opens.
        guion.responderTexto(formulario, QStringLiteral("Formulario PDF del modelo 210"));
        f.Accion(QStringLiteral("Menu(35)"))->trigger();
        // The guide's "#20# #60#/#61#" gives the NIF, a space, the rate's whole part 24, a slash
        // and its decimals 00.
        EXPECT_EQ(Leer(pdf).nombre, QStringLiteral("12345678Z 24/00"));
        EXPECT_EQ(abridor.argumentos(), QStringList{pdf});
        EXPECT_EQ(LeerIniLargo(FicheroIni, QStringLiteral("FormulariosPDF"), QStringLiteral("210")),
                  formulario);

        // With the guide gone the print cannot fill the form; removing the old PDF lets the check
        // below prove that no new one is written.
        ASSERT_TRUE(QFile::remove(guia));
        ASSERT_TRUE(QFile::remove(pdf));
        // The three answers are queued in the order shown: the missing-guide message, the
        // question, then the draft's file name.
        guion.responder(Respuesta::Aceptar, QStringLiteral("El formulario PDF de la AEAT del modelo 210 y su guía de campos no están instalados: falta el fichero\n\n") + guia + QStringLiteral("\n\nEl fichero README del programa explica cómo se escribe la guía."),
                        {.titulo = QStringLiteral("Información")});
        guion.responder(Respuesta::Si, QStringLiteral("¿Desea imprimir un borrador del impreso?"),
                        {.titulo = QStringLiteral("Información"),
                         .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        guion.responderTexto(borrador);
        f.Accion(QStringLiteral("Menu(35)"))->trigger();
        EXPECT_FALSE(QFileInfo::exists(pdf));
        EXPECT_GT(QFileInfo(borrador).size(), 0);
    });
    // Every scripted answer was used, and no error reached the reporter.
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

} // namespace pdf_210
