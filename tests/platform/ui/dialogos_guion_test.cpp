#include "platform/ui/dialogos_guion.h"

#include <QPrinter>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Dialogos;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Lines are used in order, notices pass without one, everything shown is recorded.
TEST(Guion, RespondeEnOrden) {
    Guion guion;
    guion.responder(Respuesta::Si, "¿Desea repararla ahora?")
        .responderTexto("/datos/nuevo", "Directorio de datos")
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
    guion.responder(Respuesta::Aceptar, "Datos guardados").responder(Respuesta::No);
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

// A line names the whole text shown: the message, the input box's question, a dialog's title.
// A part of it matches only through the ...Parte forms.
TEST(Guion, TextoEnteroOParte) {
    struct Caso {
        const char* nombre;
        std::function<void(Guion&)> linea;
        std::function<void()> mostrar;
        bool ajusta;
    };
    const auto pregunta = [] { Mensaje("¿Desea salir ahora?", Botones::SiNo); };
    const auto entrada = [] { Actual().entrada("Código del cliente:", "Buscar", ""); };
    const auto fichero = [] { Actual().abrirFichero("Importar datos", "/tmp/a.txt", "*.txt"); };
    const Caso casos[] = {
        {"mensaje entero", [](Guion& g) { g.responder(Respuesta::Si, "¿Desea salir ahora?"); },
         pregunta, true},
        {"mensaje por una parte", [](Guion& g) { g.responder(Respuesta::Si, "¿Desea salir"); },
         pregunta, false},
        {"mensaje con más texto", [](Guion& g) { g.responder(Respuesta::Si, "¿Desea salir ahora?."); },
         pregunta, false},
        {"mensaje por su título", [](Guion& g) { g.responder(Respuesta::Si, "Salir"); }, pregunta,
         false},
        {"parte de un mensaje", [](Guion& g) { g.responderParte(Respuesta::Si, "salir"); },
         pregunta, true},
        {"parte que no está", [](Guion& g) { g.responderParte(Respuesta::Si, "entrar"); },
         pregunta, false},
        {"pregunta entera", [](Guion& g) { g.responderTexto("7", "Código del cliente:"); },
         entrada, true},
        {"pregunta por una parte", [](Guion& g) { g.responderTexto("7", "Código"); }, entrada,
         false},
        {"parte de una pregunta", [](Guion& g) { g.responderTextoParte("7", "Código"); }, entrada,
         true},
        {"diálogo por su título", [](Guion& g) { g.responderTexto("/tmp/b.txt", "Importar datos"); },
         fichero, true},
        {"diálogo por su ruta", [](Guion& g) { g.responderTexto("/tmp/b.txt", "/tmp/a.txt"); },
         fichero, false},
        {"diálogo por una parte", [](Guion& g) { g.cancelar("Importar"); }, fichero, false},
        {"parte de un diálogo", [](Guion& g) { g.cancelarParte("Importar"); }, fichero, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Guion guion;
        c.linea(guion);
        c.mostrar();
        EXPECT_EQ(guion.agotado(), c.ajusta) << guion.desajustes().join(u'\n').toStdString();
    }
}

// A notice takes a line only when the line names its whole text; a part leaves the line waiting,
// and a line left over is a failure too.
TEST(Guion, AvisoPorSuTextoEntero) {
    Guion guion;
    guion.responder(Respuesta::Aceptar, "Datos");
    Informacion("Datos guardados");
    EXPECT_FALSE(guion.agotado());
    EXPECT_TRUE(guion.desajustes().isEmpty());

    Guion otro;
    otro.responderParte(Respuesta::Aceptar, "guardados");
    Informacion("Datos guardados");
    EXPECT_TRUE(otro.agotado());
}

// The title and the style (buttons, icon, default button) are checked when the line gives them,
// each on its own.
TEST(Guion, TituloYEstilo) {
    const int estilo = Botones::SiNo + Icono::Pregunta + Defecto::Segundo;
    struct Caso {
        const char* nombre;
        Guion::Caja caja;
        qsizetype desajustes;
    };
    const Caso casos[] = {
        {"nada más", {}, 0},
        {"título", {.titulo = "Borrar"}, 0},
        {"estilo", {.estilo = estilo}, 0},
        {"los dos", {.titulo = "Borrar", .estilo = estilo}, 0},
        {"otro título", {.titulo = "Borrar registro"}, 1},
        {"título vacío", {.titulo = ""}, 1},
        {"otros botones", {.estilo = Botones::SiNoCancelar + Icono::Pregunta + Defecto::Segundo}, 1},
        {"otro icono", {.estilo = Botones::SiNo + Icono::Exclamacion + Defecto::Segundo}, 1},
        {"otro botón por defecto", {.estilo = Botones::SiNo + Icono::Pregunta}, 1},
        {"nada igual", {.titulo = "Salir", .estilo = Botones::SiNo}, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Guion guion;
        guion.responder(Respuesta::Si, "¿Borrar?", c.caja);
        EXPECT_EQ(Mensaje("¿Borrar?", estilo, "Borrar"), Respuesta::Si);
        EXPECT_EQ(guion.desajustes().size(), c.desajustes);
    }
    // A notice named by its text is checked the same way.
    Guion guion;
    guion.responder(Respuesta::Aceptar, "Hecho", {.titulo = "Aviso"});
    Informacion("Hecho");
    ASSERT_EQ(guion.desajustes().size(), 1);
    EXPECT_THAT(guion.desajustes()[0].toStdString(), HasSubstr("«Información»"));
    // A dialog's title is its text; an input box's is checked apart.
    Guion dialogos;
    dialogos.responderTexto("1", "Código:", {.titulo = "Buscar"})
        .responderTexto("2", "Código:", {.titulo = "Buscar"});
    Actual().entrada("Código:", "Buscar", "");
    Actual().entrada("Código:", "Otro", "");
    EXPECT_EQ(dialogos.desajustes().size(), 1);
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
