#include "launcher/aplicaciones_vub.h"

#include "lanzador_prueba.h"
#include "platform/sistema/directorios.h"
#include "platform/sistema/programas.h"

#include <QFileInfo>
#include <gtest/gtest.h>

// The engine check makes and opens a real database and leaves nothing behind; an old test
// database is cleared first.
namespace {

QString BaseDePrueba() {
    return QStringLiteral("vub%1.mdb").arg(QCoreApplication::applicationPid());
}

} // namespace

TEST(ComprobarMotorDatos, CreaYBorraLaBaseDePrueba) {
    DirectorioPrueba dir;
    QFile vieja(dir.ruta(BaseDePrueba()));
    ASSERT_TRUE(vieja.open(QIODevice::WriteOnly));
    vieja.write("restos de otra vez");
    vieja.close();
    const ComprobacionMotor comprobacion = ComprobarMotorDatos(dir.ruta());
    EXPECT_TRUE(comprobacion.correcta);
    EXPECT_TRUE(comprobacion.paso.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.ruta(BaseDePrueba())));
}

// Each failing step is named.
TEST(ComprobarMotorDatos, PasoQueFalla) {
    DirectorioPrueba dir;
    QDir().mkpath(dir.ruta(QStringLiteral("ocupado/") + BaseDePrueba()));
    QFile(dir.ruta(QStringLiteral("fichero"))).open(QIODevice::WriteOnly);
    struct Caso {
        QString carpeta;
        QString paso;
    };
    const Caso casos[] = {
        {dir.ruta(QStringLiteral("no/existe/")), kPasoCrear},
        {dir.ruta(QStringLiteral("fichero/")), kPasoCrear}, // a file in the way
        {dir.ruta(QStringLiteral("ocupado/")), QString()},  // the old one cannot be cleared
        {QString(), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.carpeta.toStdString());
        const ComprobacionMotor comprobacion = ComprobarMotorDatos(c.carpeta);
        EXPECT_FALSE(comprobacion.correcta);
        EXPECT_EQ(comprobacion.paso, c.paso);
    }
}

// A family program is found without regard to case and started with no arguments at all; one
// that is not there is told to the caller.
TEST(EjecutarPrograma, BuscaSinMayusculasYSinArgumentos) {
    DirectorioPrueba dir;
    const QString ruk = ProgramaDePrueba(dir.ruta(QStringLiteral("ruk2016")));
    const auto& aplicaciones = AplicacionesVub();
    EXPECT_EQ(EjecutarPrograma(aplicaciones[0], dir.ruta()), Arranque::Iniciado);
    const auto argumentos = ArgumentosDe(ruk);
    ASSERT_TRUE(argumentos.has_value());
    EXPECT_EQ(*argumentos, QByteArray("\n"));
    EXPECT_EQ(EjecutarPrograma(aplicaciones[1], dir.ruta()), Arranque::NoEncontrado);
    EXPECT_EQ(EjecutarPrograma(aplicaciones[kCopiaSeguridad], dir.ruta()), Arranque::NoEncontrado);
}

TEST(AplicacionesVub, TablaDeLaFamilia) {
    const auto& a = AplicacionesVub();
    const QString ejecutables[5] = {"RUK2016.exe", "KIV2016.exe", "TOV2016.exe", "DRU2016.exe",
                                    "RepararBD.exe"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a[i].ejecutable.compare(ejecutables[i], Qt::CaseInsensitive), 0) << i;
    // A running main program is found by its main window's caption.
    EXPECT_EQ(a[0].titulo, kTituloVentanaRuk + QStringLiteral(" 2016"));
    EXPECT_EQ(a[4].titulo, QStringLiteral("Copias de Seguridad"));
    EXPECT_EQ(EjecutableLanzador(), QStringLiteral("VUB2016.EXE"));
}

TEST(PaginaClientes, EnElServidorDeLaWeb) {
    const std::pair<const char*, const char*> casos[] = {
        {"https://www.ejemplo.es/", "https://www.ejemplo.es/clientes.html"},
        {"https://www.ejemplo.es/productos/ruk.html", "https://www.ejemplo.es/clientes.html"},
        {"www.ejemplo.es", "http://www.ejemplo.es/clientes.html"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& [web, pagina] : casos)
        EXPECT_EQ(PaginaClientes(QString::fromUtf8(web)), QString::fromUtf8(pagina)) << web;
}
