#include "core/presentar_error.h"

#include "apoyo/apoyo.h"
#include "core/globales.h"
#include "platform/error_sistema.h"
#include "platform/ini/ini.h"
#include "platform/shell/correo.h"
#include "platform/ui/dialogos_guion.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <gtest/gtest.h>

namespace {

class PresentarErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        IdAplicacion = QStringLiteral("RUK16");
        FicheroIni = QStringLiteral("VUB.INI");
        NombreUsuario = QStringLiteral("Asesoría López");
    }
    void TearDown() override { Correo::CambiarPrograma(QString()); }

    // A stand-in for the mail program that writes its arguments, NUL-separated, to a file.
    void ProgramaCorreo(int salida) {
        const QString ruta = dir_.ruta(QStringLiteral("xdg-email"));
        QFile script(ruta);
        script.open(QIODevice::WriteOnly | QIODevice::Truncate);
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > '%1'\nexit %2\n")
                         .arg(dir_.ruta(QStringLiteral("argumentos")))
                         .arg(salida)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Correo::CambiarPrograma(ruta);
    }
    QStringList ArgumentosCorreo() const {
        QFile f(dir_.ruta(QStringLiteral("argumentos")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList lista = QString::fromUtf8(f.readAll()).split(QChar(u'\0'));
        lista.removeLast();
        return lista;
    }

    DirectorioPrueba dir_;
};

PresentarError* Ventana(const QString& contexto) {
    return new PresentarError(QStringLiteral("Rutinas Generales"), QStringLiteral("AbrirBDs%()"),
                              contexto,
                              ErrorSistema(3044, QStringLiteral("No es una ruta válida.")));
}

} // namespace

// The report keeps two blanks after each dotted caption, two empty lines before the error number,
// CR LF between lines, and the comment as typed with its lines ended the same way.
TEST_F(PresentarErrorTest, TextoDelInforme) {
    struct Caso {
        QString contexto;
        QString comentario;
        QString descripcion;
    };
    const Caso casos[] = {
        {"/datos/GEN16.MDB", "Abría la empresa.\nNada más.",
         "Fichero: /datos/GEN16.MDB\r\nNo es una ruta válida.\r\n\r\nComentario: \r\nAbría la "
         "empresa.\r\nNada más."},
        {"", "", "No es una ruta válida.\r\n\r\nComentario: \r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contexto.toStdString());
        std::unique_ptr<PresentarError> ventana(Ventana(c.contexto));
        ventana->findChild<QPlainTextEdit*>(QStringLiteral("Cmp0"))->setPlainText(c.comentario);
        EXPECT_EQ(ventana->Mensaje(), "Se ha detectado algún problema en:\r\n"
                                      "\r\n"
                                      "Aplicación ...  RUK16 - Versión 1.04\r\n"
                                      "Pantalla .....  Rutinas Generales\r\n"
                                      "Rutina .......  AbrirBDs%()\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "Nº Error .....  3044\r\n"
                                      "\r\n" +
                                          c.descripcion);
    }
}

TEST_F(PresentarErrorTest, RotulosParpadeoYCierre) {
    std::unique_ptr<PresentarError> ventana(Ventana(QString()));
    EXPECT_EQ(ventana->windowTitle(), "Información - Llame al teléfono");
    EXPECT_FALSE(ventana->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    const std::pair<const char*, const char*> textos[] = {
        {"Lb0", "Se ha detectado algún problema en:"},
        {"Lb1", "Aplicación"},
        {"Lb2", "Pantalla / Módulo"},
        {"Lb3", "Rutina"},
        {"Lb4", "Número de Error"},
        {"Lb5",
         "Informe en el recuadro de abajo lo que estaba haciendo antes de producirse el error. "
         "Su información puede ayudarnos a resolver más rápidamente el problema. Gracias."},
        {"Lb6", "<< - Pulse este botón si desea enviar un Email para informar del error."},
    };
    for (const auto& [nombre, texto] : textos) {
        SCOPED_TRACE(nombre);
        auto* etiqueta = ventana->findChild<QLabel*>(QString::fromLatin1(nombre));
        ASSERT_NE(etiqueta, nullptr);
        EXPECT_EQ(etiqueta->text(), QString::fromUtf8(texto));
    }
    EXPECT_EQ(ventana->findChild<QPushButton*>(QStringLiteral("Cm1"))->text(), "&Email ...");
    EXPECT_EQ(ventana->findChild<QPushButton*>(QStringLiteral("Cm0"))->text(), "&Cancelar");

    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    auto* timer = ventana->findChild<QTimer*>(QStringLiteral("Timer1"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);
    auto* imagen = ventana->findChild<QLabel*>(QStringLiteral("Im0"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return imagen->isHidden(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !imagen->isHidden(); }));

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(ventana.get(), &esc);
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_FALSE(timer->isActive());
}

// The report goes to the support address of the installation, or to nobody when there is none
// (the mail program then asks), with the firm's name in the subject; the window stays open.
TEST_F(PresentarErrorTest, EmailConElInforme) {
    for (const QString& soporte : {QStringLiteral("soporte@ejemplo.es"), QString()}) {
        SCOPED_TRACE(soporte.toStdString());
        ASSERT_TRUE(GrabarIni(FicheroIni, QStringLiteral("General"),
                              QStringLiteral("CorreoSoporte"), soporte));
        ProgramaCorreo(0);
        Dialogos::Guion guion;
        std::unique_ptr<PresentarError> ventana(Ventana(QStringLiteral("/datos/GEN16.MDB")));
        ventana->show();
        ventana->findChild<QPushButton*>(QStringLiteral("Cm1"))->click();

        QStringList esperados = {"--utf8", "--subject",
                                 "De Asesoría López (Informar de un problema)", "--body",
                                 ventana->Mensaje()};
        if (!soporte.isEmpty()) esperados << soporte;
        EXPECT_EQ(ArgumentosCorreo(), esperados);
        EXPECT_TRUE(ventana->isVisible());
        EXPECT_TRUE(guion.mostrados().isEmpty());
    }
}

TEST_F(PresentarErrorTest, FalloDelCorreoSeAvisaYLaVentanaSigue) {
    ProgramaCorreo(3);
    Dialogos::Guion guion;
    std::unique_ptr<PresentarError> ventana(Ventana(QString()));
    ventana->show();
    ventana->findChild<QPushButton*>(QStringLiteral("Cm1"))->click();
    EXPECT_EQ(guion.textos(), QStringList({"No existe la librería [999]"}));
    EXPECT_TRUE(ventana->isVisible());
}
