#include "core/presenta_inf.h"

#include "core/acerca_de.h"
#include "core/herramientas_campo.h"
#include "core/impresion.h"
#include "core/telefono.h"
#include "core/ventanas_herramientas.h"
#include "instalacion_prueba.h"
#include "platform/text/cp1252.h"
#include "platform/ui/dialogos_guion.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The program directory for the help documents, a text file to show, and the PDF file a print
// is sent to from the print dialog.
class InformacionPrueba : public ::testing::Test {
protected:
    QString fichero(const QByteArray& contenido) const {
        const QString ruta = instalacion_.dir.ruta(QStringLiteral("instrucciones.txt"));
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(contenido);
        return ruta;
    }
    // A PDF, readable by its owner only.
    bool impreso() const {
        QFile f(pdf_);
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-" && f.size() > 500 &&
               f.permissions() ==
                   (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    InstalacionPrueba instalacion_;
    InformadorGrabador informador_;
    Dialogos::Guion guion_;
    const QString pdf_ = instalacion_.dir.ruta(QStringLiteral("impreso.pdf"));
};

} // namespace

// Every line of the file, Windows text included, shows after five blanks; an empty file shows
// nothing. The caption is the title; "&Ayuda" shows only when the model's help document exists,
// whatever the case of its name.
TEST_F(InformacionPrueba, MuestraElFichero) {
    struct Caso {
        QByteArray contenido;
        const char* texto;
    };
    const Caso casos[] = {
        {CodificarCp1252(u"Línea uno\r\ndos\r\n\r\ntres"), "     Línea uno\n     dos\n     \n     tres\n"},
        {"uno\ndos\ntres\n", "     uno\n     dos\n     tres\n"},
        {"", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        PresentaInf ventana;
        ventana.setTag(QStringLiteral("Instrucciones modelo 303"));
        ventana.setParametros(fichero(c.contenido));
        ventana.show();
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Instrucciones modelo 303"));
        EXPECT_EQ(ventana.Cmp(0)->toPlainText(), QString::fromUtf8(c.texto));
        EXPECT_FALSE(ventana.Cm(2)->isVisibleTo(&ventana));
    }

    QFile(instalacion_.anyo() + QStringLiteral("m303.pdf")).open(QIODevice::WriteOnly);
    PresentaInf ventana;
    ventana.setTag(QStringLiteral("Instrucciones modelo 303"));
    ventana.setParametros(fichero("uno"));
    ventana.show();
    EXPECT_TRUE(ventana.Cm(2)->isVisibleTo(&ventana));
    EXPECT_EQ(ventana.documentoAyuda(), instalacion_.anyo() + QStringLiteral("m303.pdf"));
    EXPECT_TRUE(guion_.agotado());
}

TEST_F(InformacionPrueba, FicheroQueNoExiste) {
    const QString ruta = instalacion_.dir.ruta(QStringLiteral("no-existe.txt"));
    PresentaInf ventana;
    ventana.setTag(QStringLiteral("Modelo 111"));
    ventana.setParametros(ruta);
    ventana.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ventana.isVisible());
    ASSERT_EQ(guion_.mostrados().size(), 1);
    EXPECT_EQ(guion_.mostrados()[0].texto, QStringLiteral("No existe el fichero: \n\n") + ruta);
    EXPECT_EQ(guion_.mostrados()[0].titulo, QStringLiteral("Información"));
}

// Printing asks where to print first: cancelled, nothing is printed; the print dialog's PDF file
// holds the text; a PDF file that cannot be written is reported under the window's caption.
// Without printers the user is told so and the PDF file is offered instead.
TEST_F(InformacionPrueba, ImprimirElTexto) {
    PresentaInf ventana;
    ventana.setTag(QStringLiteral("Modelo 111"));
    ventana.setParametros(fichero("uno\ndos\n"));
    ventana.show();

    guion_.cancelar();
    ventana.Cm(1)->click();
    EXPECT_FALSE(QFile::exists(pdf_));

    guion_.responderTexto(pdf_, QStringLiteral("Modelo 111"));
    ventana.Cm(1)->click();
    EXPECT_TRUE(impreso());
    EXPECT_TRUE(guion_.agotado());
    EXPECT_TRUE(informador_.llamadas.isEmpty());

    QFile::remove(pdf_);
    guion_.ponerImpresoras({});
    guion_.responder(Dialogos::Respuesta::Si,
                     QStringLiteral("No hay ninguna impresora instalada.\r\r"
                                    "¿Desea guardarlo en un fichero PDF?"));
    guion_.responderTexto(pdf_, QStringLiteral("Guardar como PDF"));
    ventana.Cm(1)->click();
    EXPECT_TRUE(impreso());
    EXPECT_TRUE(guion_.agotado());
    EXPECT_TRUE(informador_.llamadas.isEmpty());

    guion_.responder(Dialogos::Respuesta::Si,
                     QStringLiteral("No hay ninguna impresora instalada.\r\r"
                                    "¿Desea guardarlo en un fichero PDF?"));
    guion_.responderTexto(instalacion_.dir.ruta(QStringLiteral("no/existe/impreso.pdf")));
    ventana.Cm(1)->click();
    ASSERT_EQ(informador_.llamadas.size(), 1);
    EXPECT_EQ(informador_.llamadas[0].procedimiento, QStringLiteral("ImprimirInf()"));
    EXPECT_EQ(informador_.llamadas[0].numero, ErroresFichero::AccesoRuta);
}

// The version line holds the year and the version and nothing else; the window prints its image
// only when a printer was chosen.
TEST_F(InformacionPrueba, AcercaDe) {
    AcercaDe ventana;
    ventana.show();
    EXPECT_EQ(ventana.Lb(0)->text(), QStringLiteral("Ejercicio 2016, versión 1.04"));
    EXPECT_TRUE(ventana.windowTitle().startsWith(QStringLiteral("Acerca de ")));

    guion_.cancelar();
    ventana.CmImprimir()->click();
    EXPECT_FALSE(QFile::exists(pdf_));
    guion_.responderTexto(pdf_);
    ventana.CmImprimir()->click();
    EXPECT_TRUE(impreso());

    ventana.CmAceptar()->click();
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_TRUE(guion_.agotado());
    EXPECT_TRUE(informador_.llamadas.isEmpty());
}

// The main window's options and the telephone fields open these windows once they are
// registered.
TEST_F(InformacionPrueba, Registro) {
    EXPECT_FALSE(Opciones::Registrada(QStringLiteral("TelEmail")));
    RegistrarVentanasHerramientas();
    EXPECT_TRUE(Opciones::Registrada(QStringLiteral("TelEmail")));
    {
        AlAbrirse<AcercaDe> abierta([](AcercaDe& v) { v.CmAceptar()->click(); });
        Opciones::Abrir(Apertura(QStringLiteral("AcercaDe")));
    }
    {
        AlAbrirse<Telefono> abierta([](Telefono& v) { v.QuitButton()->click(); });
        LlamarTelefono(QString());
    }
    InstalarTelefono({});
}
