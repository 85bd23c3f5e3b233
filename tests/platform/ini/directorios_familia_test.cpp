#include "platform/ini/directorios_familia.h"

#include "apoyo/apoyo.h"
#include "platform/ini/ini.h"

#include <gtest/gtest.h>

// The proposed data folder is the user's, in the documents folder, whatever program directory
// asks: nothing that a new installation of the programs lays out again.
TEST(DirectoriosFamilia, CarpetaDatosEnDocumentosDelUsuario) {
    DirectorioPrueba dir;
    EXPECT_EQ(CarpetaDatosPorDefecto(), dir.home() + QStringLiteral("Documents/Ruk2016/Datos/"));
}

// Only a first run of the family (neither key recorded) writes the directories; whatever one is
// recorded stays as it was, and the other is not filled in.
TEST(DirectoriosFamilia, PrimeraVezSoloSinNadaRegistrado) {
    struct Caso {
        const char* nombre;
        QString programa;
        QString datos;
        bool escritos;
    };
    const Caso casos[] = {
        {"nada registrado", QString(), QString(), true},
        {"solo datos", QString(), QStringLiteral("/srv/Datos Vub/"), false},
        {"solo programa", QStringLiteral("/opt/vub/"), QString(), false},
        {"ambos", QStringLiteral("/opt/vub/"), QStringLiteral("/opt/vub/Datos"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DirectorioPrueba dir;
        const auto grabar = [](const char* clave, const QString& valor) {
            if (!valor.isEmpty())
                GrabarIni(kFicheroIniFamilia, QStringLiteral("General"), QString::fromLatin1(clave),
                          valor);
        };
        grabar("PathAplicacion", c.programa);
        grabar("PathDatos", c.datos);
        const QString lanzador = dir.ruta(QStringLiteral("vub"));

        const DirectoriosIniciales iniciales = DirectoriosPrimeraVez(lanzador);
        EXPECT_EQ(iniciales.escritos, c.escritos);
        const DirectoriosFamilia leidos = LeerDirectoriosFamilia();
        if (c.escritos) {
            EXPECT_EQ(leidos.programa, lanzador + u'/');
            EXPECT_EQ(leidos.datos, dir.home() + QStringLiteral("Documents/Ruk2016/Datos/"));
        } else {
            EXPECT_EQ(leidos.programa, c.programa);
            EXPECT_EQ(leidos.datos, c.datos);
        }
        EXPECT_EQ(iniciales.directorios.programa, leidos.programa);
        EXPECT_EQ(iniciales.directorios.datos, leidos.datos);
    }
}
