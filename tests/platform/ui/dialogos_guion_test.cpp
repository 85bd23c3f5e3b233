#include "platform/ui/dialogos_guion.h"

#include <QPrinter>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Dialogos;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Lines are used in order, notices pass without one, everything shown is recorded.
TEST(Guion, RespondeEnOrden) {
    Guion guion;
    guion.responder(Respuesta::Si, "¿Desea reparar")
        .responderTexto("/datos/nuevo", "Directorio")
        .cancelar()
        .responder(Respuesta::Reintentar);

    EXPECT_EQ(Informacion("Empezamos"), Respuesta::Aceptar);
    EXPECT_EQ(Mensaje("¿Desea repararla ahora?", Botones::SiNo + Icono::Pregunta), Respuesta::Si);
    EXPECT_EQ(Actual().elegirDirectorio("Directorio de datos", "/datos"), "/datos/nuevo/");
    EXPECT_EQ(Actual().abrirFichero("Importar", "/tmp", "*.txt"), std::nullopt);
    EXPECT_EQ(Mensaje("Fichero en uso", Botones::ReintentarCancelar), Respuesta::Reintentar);

    EXPECT_TRUE(guion.agotado());
    EXPECT_THAT(guion.textos(), ElementsAre("Empezamos", "¿Desea repararla ahora?", "/datos",
                                            "/tmp", "Fichero en uso"));
    const Guion::Mostrado& aviso = guion.mostrados().front();
    EXPECT_EQ(aviso.titulo, "Información");
    EXPECT_EQ(aviso.estilo, Botones::Aceptar + Icono::Informacion);
    EXPECT_EQ(guion.mostrados()[2].tipo, Guion::Tipo::Directorio);
}

// A notice takes a line only when the line names it.
TEST(Guion, AvisoConLineaPropia) {
    Guion guion;
    guion.responder(Respuesta::Aceptar, "guardados").responder(Respuesta::No);
    Informacion("Datos guardados");
    EXPECT_EQ(Mensaje("¿Salir?", Botones::SiNo), Respuesta::No);
    EXPECT_TRUE(guion.agotado());
}

// What was not scripted is answered as cancelled and recorded.
TEST(Guion, SinGuionSeCancela) {
    Guion guion;
    struct Caso { int estilo; Respuesta esperada; };
    const Caso casos[] = {
        {Botones::SiNo, Respuesta::No},
        {Botones::SiNoCancelar, Respuesta::Cancelar},
        {Botones::AceptarCancelar, Respuesta::Cancelar},
        {Botones::ReintentarCancelar, Respuesta::Cancelar},
        {Botones::AnularReintentarIgnorar, Respuesta::Anular},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estilo);
        EXPECT_EQ(Mensaje(QStringLiteral("caja %1").arg(c.estilo), c.estilo), c.esperada);
    }
    EXPECT_EQ(Actual().entrada("Código", "", "1"), std::nullopt);
    EXPECT_EQ(Actual().elegirImpresora("Imprimir"), std::nullopt);
    EXPECT_EQ(guion.sinGuion().size(), 7);
    EXPECT_THAT(guion.sinGuion(), ::testing::Contains("Código"));
    EXPECT_FALSE(guion.agotado());
}

// A line that does not fit the box is recorded: wrong text, a button the box lacks, a text answer
// for a box.
TEST(Guion, DesajustesRegistrados) {
    Guion guion;
    guion.responder(Respuesta::Si, "borrar")
        .responder(Respuesta::Si)
        .responderTexto("x")
        .responder(Respuesta::Aceptar);
    EXPECT_EQ(Mensaje("¿Desea salir?", Botones::SiNo), Respuesta::Si);
    EXPECT_EQ(Mensaje("Continuar", Botones::AceptarCancelar), Respuesta::Cancelar);
    EXPECT_EQ(Mensaje("Otra", Botones::SiNo), Respuesta::No);
    EXPECT_EQ(Actual().entrada("Nombre", "", ""), std::nullopt);
    ASSERT_EQ(guion.desajustes().size(), 4);
    EXPECT_THAT(guion.desajustes()[0].toStdString(), HasSubstr("borrar"));
    EXPECT_FALSE(guion.agotado());
}

TEST(Guion, RestauraElServicioAnterior) {
    ASSERT_EQ(Instalado(), nullptr);
    {
        Guion fuera;
        {
            Guion dentro;
            EXPECT_EQ(&Actual(), &dentro);
        }
        EXPECT_EQ(Instalado(), &fuera);
    }
    EXPECT_EQ(Instalado(), nullptr);
}

// The print dialog: cancelled, nothing to print; a ".pdf" answer sends the print to that file,
// every page of the range offered.
TEST(Guion, DialogoImprimir) {
    Guion guion;
    guion.cancelar("Imprimir").responderTexto("/tmp/listado.PDF", "Imprimir");
    QPrinter impresora;
    EXPECT_FALSE(Actual().dialogoImprimir(impresora, "Imprimir", 3));
    EXPECT_TRUE(Actual().dialogoImprimir(impresora, "Imprimir", 3));
    EXPECT_EQ(impresora.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(impresora.outputFileName(), "/tmp/listado.PDF");
    EXPECT_EQ(impresora.printRange(), QPrinter::AllPages);
    EXPECT_EQ(impresora.toPage(), 3);
    EXPECT_TRUE(guion.agotado());
    EXPECT_FALSE(Actual().dialogoImprimir(impresora, "Imprimir", 3));
    EXPECT_EQ(guion.sinGuion(), QStringList{"Imprimir"});
}
