#pragma once

// A file of the name the user gives, already at the destination: replaced only on the user's
// word, as every window that writes one asks it.

#include "apoyo/ficheros_prueba.h"
#include "platform/ui/dialogos_guion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

inline QString PreguntaReemplazo(const QString& ruta) {
    return QStringLiteral("El fichero %1 ya existe.\n\n¿Desea reemplazarlo?").arg(ruta);
}

inline QString AvisoSinReemplazar(const QString& ruta) {
    return QStringLiteral("No se ha grabado ningún fichero. El fichero %1 se conserva sin cambios.")
        .arg(ruta);
}

inline const Dialogos::CajaEsperada kCajaReemplazo{
    .titulo = QStringLiteral("Información"),
    .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta + Dialogos::Defecto::Segundo};

// The question, answered as given, before the file at ruta is written.
inline void ResponderReemplazo(Dialogos::Guion& guion, Dialogos::Respuesta respuesta,
                               const QString& ruta) {
    guion.responder(respuesta, PreguntaReemplazo(ruta), kCajaReemplazo);
    if (respuesta != Dialogos::Respuesta::Si)
        guion.responder(Dialogos::Respuesta::Aceptar, AvisoSinReemplazar(ruta),
                        {.titulo = QStringLiteral("Información")});
}

// grabar writes, through its window, the file named fichero into directorio, and answers
// whether the window is still open. A new name is written without a question; over the file of
// another quarter, No keeps it byte for byte, writes nothing else and leaves the window open for
// another name; Yes replaces it with what the new name received; over a file that holds those
// bytes already nothing is asked; a link to a missing file is asked about too.
inline void ComprobarReemplazo(const QString& directorio,
                               const std::function<bool(const QString& fichero)>& grabar) {
    const QString fin = QStringLiteral("El proceso de grabación ha terminado.");
    const QDir carpeta(directorio);
    const QString nuevo = carpeta.filePath(QStringLiteral("nuevo.las"));
    const QString anterior = carpeta.filePath(QStringLiteral("anterior.las"));
    {
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar, fin, {.titulo = QStringLiteral("Información")});
        EXPECT_FALSE(grabar(QStringLiteral("nuevo.las")));
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
    const QByteArray escrito = LeerBytes(nuevo);
    ASSERT_FALSE(escrito.isEmpty());
    const QByteArray otroTrimestre = "<T3030201610000> el fichero del trimestre pasado\r\n";
    EscribirFicheroDePrueba(anterior, otroTrimestre, false);
    {
        Dialogos::Guion guion;
        ResponderReemplazo(guion, Dialogos::Respuesta::No, anterior);
        EXPECT_TRUE(grabar(QStringLiteral("anterior.las")));
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_EQ(LeerBytes(anterior), otroTrimestre);
    EXPECT_EQ(carpeta.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("anterior.las"), QStringLiteral("nuevo.las")}));
    {
        Dialogos::Guion guion;
        ResponderReemplazo(guion, Dialogos::Respuesta::Si, anterior);
        guion.responder(Dialogos::Respuesta::Aceptar, fin, {.titulo = QStringLiteral("Información")});
        EXPECT_FALSE(grabar(QStringLiteral("anterior.las")));
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_EQ(LeerBytes(anterior), escrito);
    // Holding the new bytes already, the file loses nothing: no question.
    {
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar, fin, {.titulo = QStringLiteral("Información")});
        EXPECT_FALSE(grabar(QStringLiteral("anterior.las")));
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_EQ(LeerBytes(anterior), escrito);
    // A link at the name that leads to no file is what the name holds: asked about as a file, and
    // No leaves it as it was, with nothing written where it leads.
    const QString enlace = carpeta.filePath(QStringLiteral("enlace.las"));
    const QString perdido = carpeta.filePath(QStringLiteral("perdido.las"));
    ASSERT_TRUE(QFile::link(perdido, enlace));
    {
        Dialogos::Guion guion;
        ResponderReemplazo(guion, Dialogos::Respuesta::No, enlace);
        EXPECT_TRUE(grabar(QStringLiteral("enlace.las")));
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_EQ(QFileInfo(enlace).symLinkTarget(), perdido);
    EXPECT_FALSE(QFileInfo::exists(perdido));
}
