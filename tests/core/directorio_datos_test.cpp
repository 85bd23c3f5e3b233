#include "core/directorio_datos.h"

#include "instalacion_prueba.h"
#include "platform/ui/dialogos_guion.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using Dialogos::Respuesta;

namespace {

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void Escribir(const QString& ruta, const QByteArray& contenido) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(contenido);
}

} // namespace

// Where each database of a new data directory comes from. Existing files are never overwritten;
// last year's general database is taken unless the installation marker says otherwise; names
// are found whatever their case.
TEST(CrearPathDatos, SiembraLasBasesQueFaltan) {
    struct Caso {
        const char* nombre;
        const char* gen16;  // already in the directory ("" none)
        const char* ruk16;
        const char* gen15;
        bool marca;
        const char* esperadoGen; // "plantilla", "gen15" or the existing content
        const char* esperadoRuk;
    };
    const Caso casos[] = {
        {"vacio", "", "", "", false, "plantilla", "plantilla"},
        {"con GEN15", "", "", "GEN15", false, "gen15", "plantilla"},
        {"con GEN15 en minusculas", "", "", "gen15.mdb", false, "gen15", "plantilla"},
        {"con GEN15 y marca", "", "", "GEN15", true, "plantilla", "plantilla"},
        {"con GEN16", "GEN16.MDB", "", "GEN15", false, "mio", "plantilla"},
        {"con Gen16 en minusculas", "Gen16.mdb", "", "", false, "mio", "plantilla"},
        {"con las dos", "GEN16.MDB", "ruk16.mdb", "", false, "mio", "mio"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        InstalacionPrueba instalacion;
        const QString datos = instalacion.datos();
        const QString gen15 = QString::fromUtf8(c.gen15);
        if (!gen15.isEmpty())
            Escribir(datos + (gen15 == QStringLiteral("GEN15") ? QStringLiteral("GEN15.MDB") : gen15),
                     "gen15");
        if (*c.gen16) Escribir(datos + QString::fromUtf8(c.gen16), "mio");
        if (*c.ruk16) Escribir(datos + QString::fromUtf8(c.ruk16), "mio");
        if (c.marca) Escribir(instalacion.dir.windows() + QStringLiteral("Vub2016.dll"), "");

        Dialogos::Guion guion;
        ASSERT_TRUE(CrearPathDatos(datos));
        auto esperado = [&](const char* origen, const QString& plantilla) {
            const QByteArray o(origen);
            return o == "plantilla" ? Leer(instalacion.plantilla(plantilla)) : o;
        };
        const QString gen16 = *c.gen16 ? datos + QString::fromUtf8(c.gen16)
                                       : datos + QStringLiteral("GEN16.MDB");
        const QString ruk16 = *c.ruk16 ? datos + QString::fromUtf8(c.ruk16)
                                       : datos + QStringLiteral("RUK16.MDB");
        EXPECT_EQ(Leer(gen16), esperado(c.esperadoGen, QStringLiteral("GEN16.MDB")));
        EXPECT_EQ(Leer(ruk16), esperado(c.esperadoRuk, QStringLiteral("RUK16.MDB")));
        EXPECT_EQ(QDir(datos).entryList(QDir::Files).filter(QStringLiteral("16."),
                                                             Qt::CaseInsensitive).size(), 2);
        EXPECT_EQ(instalacion.leerIni(QStringLiteral("PathDatos")), datos);
        EXPECT_TRUE(guion.mostrados().isEmpty());
    }
}

TEST(CrearPathDatos, FallosNoGrabanElDirectorio) {
    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;

    // A template missing: reported, nothing recorded.
    QFile::remove(instalacion.plantilla(QStringLiteral("RUK16.MDB")));
    EXPECT_FALSE(CrearPathDatos(instalacion.datos()));
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("CrearPathDatos%()"));
    EXPECT_FALSE(QFileInfo::exists(instalacion.datos() + QStringLiteral("RUK16.MDB")));

    // No year folder: the reinstall message.
    QDir(instalacion.anyo()).removeRecursively();
    EXPECT_FALSE(CrearPathDatos(instalacion.dir.ruta(QStringLiteral("otros/"))));
    EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("Se recomienda reinstalar")));
    EXPECT_FALSE(QFileInfo::exists(instalacion.dir.ruta(QStringLiteral("otros"))));
    EXPECT_TRUE(instalacion.leerIni(QStringLiteral("PathDatos")).isEmpty());
}

// Accepting the change of directories: each check in its order, the program directory recorded
// once the programs are found there, even when the data directory is then refused.
TEST(ValidarDirectorios, ComprobacionesEnOrden) {
    InstalacionPrueba instalacion;
    instalacion.sembrar();
    ProgramaDePrueba(instalacion.programa() + QStringLiteral("ruk2016"));
    const QString otro = instalacion.dir.ruta(QStringLiteral("otro"));
    const QString nuevos = instalacion.dir.ruta(QStringLiteral("nuevos"));
    QDir().mkpath(otro);
    struct Caso {
        QString programas, datos;
        QString contiene; // the message shown; empty for none
        Respuesta respuesta;
        CampoDirectorio campo;
        QString programasGrabado;
    };
    const Caso casos[] = {
        {QStringLiteral("  "), QString(), QStringLiteral("directorio de programas."),
         Respuesta::Aceptar, CampoDirectorio::Programas, QString()},
        {otro, instalacion.datos(), QStringLiteral("no están instaladas"), Respuesta::Aceptar,
         CampoDirectorio::Programas, QString()},
        {instalacion.programa(), QString(), QStringLiteral("el directorio de datos."),
         Respuesta::Aceptar, CampoDirectorio::Datos, instalacion.programa()},
        {instalacion.programa().chopped(1), nuevos, QStringLiteral("¿Desea crearlo ahora?"),
         Respuesta::No, CampoDirectorio::Datos, instalacion.programa()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.contiene));
        instalacion.grabarIni(QStringLiteral("PathAplicacion"), QString());
        Dialogos::Guion guion;
        guion.responder(c.respuesta, c.contiene);
        DirectoriosElegidos elegidos{c.programas, c.datos};
        EXPECT_EQ(ValidarDirectorios(elegidos), c.campo);
        EXPECT_TRUE(guion.agotado());
        EXPECT_EQ(instalacion.leerIni(QStringLiteral("PathAplicacion")), c.programasGrabado);
        EXPECT_FALSE(QFileInfo::exists(nuevos));
    }

    // Accepted: the new directory is made, seeded, recorded, and the databases closed.
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    Dialogos::Guion guion;
    guion.responder(Respuesta::Si, QStringLiteral("¿Desea crearlo ahora?"));
    DirectoriosElegidos elegidos{instalacion.programa(), nuevos};
    EXPECT_EQ(ValidarDirectorios(elegidos), CampoDirectorio::Ninguno);
    EXPECT_TRUE(guion.agotado());
    EXPECT_EQ(elegidos.datos, nuevos + u'/');
    EXPECT_EQ(PathDatos, nuevos + u'/');
    EXPECT_EQ(ValorBrw.toString(), nuevos + u'/');
    EXPECT_EQ(instalacion.leerIni(QStringLiteral("PathDatos")), nuevos + u'/');
    EXPECT_TRUE(QFileInfo::exists(nuevos + QStringLiteral("/GEN16.MDB")));
    EXPECT_TRUE(QFileInfo(nuevos + QStringLiteral("/Imagenes")).isDir());
    EXPECT_FALSE(DbGeneral.isOpen());
}
