#include "core/rutinas_mail.h"

#include "apoyo/apoyo.h"
#include "platform/shell/documentos.h"
#include "platform/ui/dialogos_guion.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(RutinasMail, TextoErrorMapi) {
    struct Caso {
        int codigo;
        const char* texto;
    };
    const Caso casos[] = {
        {1, "Cancelado por el usuario [1]"},
        {3, "Fallo conectando al servidor de correo [3]"},
        {6, "Bloque demasiado pequeño [6]"},
        {7, " [7]"},
        {12, "Fallo en la apertura del fichero adjunto [12]"},
        {19, "Sesión no válida [19]"},
        {22, "Mensaje en edición [22]"},
        {26, "No soportado [26]"},
        {27, " [27]"},
        {998, "Parámetro incorrecto [998]"},
        {999, "No existe la librería [999]"},
        {0, " [0]"},
        {-1, " [-1]"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(TextoErrorMapi(c.codigo), QString::fromUtf8(c.texto));
    }
}

// What kept the mail program from showing the message is told with the mail result's text;
// a message handed over shows nothing.
TEST(RutinasMail, EnviarCorreoMapiAvisaDeLosFallos) {
    struct Caso {
        int salida;
        QString adjunto;
        QString direccion;
        const char* aviso;
    };
    DirectorioPrueba dir;
    QFile adjunto(dir.ruta(QStringLiteral("303.pdf")));
    ASSERT_TRUE(adjunto.open(QIODevice::WriteOnly));
    adjunto.close();
    const Caso casos[] = {
        {0, adjunto.fileName(), "a@b.es", nullptr},
        {2, dir.ruta("no-esta.pdf"), "a@b.es", "Fichero adjunto no encontrado [11]"},
        {3, QString(), "a@b.es", "No existe la librería [999]"},
        {4, QString(), "a@b.es", "Fallo enviando correo [2]"},
        {5, adjunto.fileName(), "a@b.es", "Fallo en la apertura del fichero adjunto [12]"},
        {0, QString(), "-a@b.es", "Destinatarios incorrectos [25]"},
    };
    const QString programa = dir.ruta(QStringLiteral("xdg-email"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.salida);
        QFile script(programa);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QStringLiteral("#!/bin/sh\nexit %1\n").arg(c.salida).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString anterior = Correo::CambiarPrograma(programa);

        Dialogos::Guion guion;
        EnviarCorreoMapi(c.adjunto.isEmpty() ? QStringList() : QStringList{c.adjunto},
                         {{Correo::Clase::Para, c.direccion}}, "Modelo 303", "Adjunto el modelo.");
        Correo::CambiarPrograma(anterior);
        if (c.aviso) {
            ASSERT_EQ(guion.mostrados().size(), 1);
            EXPECT_EQ(guion.mostrados()[0].texto, QString::fromUtf8(c.aviso));
            EXPECT_EQ(guion.mostrados()[0].titulo, "Información");
        } else {
            EXPECT_TRUE(guion.mostrados().isEmpty());
        }
    }
}

// An empty address does nothing at all; an address the desktop cannot open is told.
TEST(RutinasMail, AbrirPaginaWeb) {
    DirectorioPrueba dir;
    Documentos::FijarProgramaApertura(dir.ruta(QStringLiteral("no-existe")));
    Dialogos::Guion guion;
    AbrirPaginaWeb(QString());
    EXPECT_TRUE(guion.mostrados().isEmpty());
    AbrirPaginaWeb(QStringLiteral("https://www.ejemplo.es/ayuda"));
    EXPECT_EQ(guion.textos(),
              QStringList({"No se ha podido acceder a la página https://www.ejemplo.es/ayuda"}));
    Documentos::FijarProgramaApertura(QString());
}

// Files of any size go to the desktop's viewer; a missing file answers 0.
TEST(RutinasMail, AbrirBlocNotas) {
    DirectorioPrueba dir;
    QFile grande(dir.ruta(QStringLiteral("ANALISIS.TXT")));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    grande.write(QByteArray(64000, 'x'));
    grande.close();
    Documentos::FijarProgramaApertura(QStringLiteral("/bin/true"));
    EXPECT_GT(AbrirBlocNotas(grande.fileName()), 0);
    EXPECT_EQ(AbrirBlocNotas(dir.ruta(QStringLiteral("no-esta.txt"))), 0);
    Documentos::FijarProgramaApertura(QString());
}
