#include "platform/shell/procesos.h"

#include "apoyo/apoyo.h"

#include <QFile>
#include <gtest/gtest.h>

using Procesos::Espera;

TEST(Procesos, EsperaAlFinal) {
    struct Caso {
        const char* programa;
        int milisegundos;
        Espera esperado;
    };
    const Caso casos[] = {
        {"/bin/true", 0, Espera::Terminado},
        {"/bin/false", -1, Espera::Terminado}, // its exit status is not a failure to wait
        {"true", 10000, Espera::Terminado},    // found in the PATH
        {"/no/existe/programa", 0, Espera::NoIniciado},
        {"programa-que-no-existe-en-el-path", 0, Espera::NoIniciado},
        {"/etc/passwd", 0, Espera::NoIniciado}, // a file, but nothing to run
        {"", 0, Espera::NoIniciado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        EXPECT_EQ(Procesos::IniciarYEsperar(QString::fromUtf8(c.programa), {}, c.milisegundos,
                                            false, true),
                  c.esperado);
    }
}

TEST(Procesos, TiempoAgotadoDejaElProgramaEnMarcha) {
    EXPECT_EQ(
        Procesos::IniciarYEsperar(QStringLiteral("sleep"), {QStringLiteral("2")}, 50, false, true),
        Espera::TiempoAgotado);
}

// Arguments arrive as they were given: blanks, quotes and shell syntax are no syntax at all.
TEST(Procesos, ArgumentosLiterales) {
    DirectorioPrueba dir;
    const QString origen = dir.ruta(QStringLiteral("origen.txt"));
    QFile f(origen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("datos");
    f.close();
    const QString destino = dir.ruta(QStringLiteral("copia con 'comillas' y $(rm -rf x); ñ.txt"));

    EXPECT_EQ(Procesos::IniciarYEsperar(QStringLiteral("cp"), {origen, destino}, 0, false, true),
              Espera::Terminado);
    EXPECT_TRUE(QFile::exists(destino));
}

TEST(Procesos, IniciarSinEsperar) {
    EXPECT_GT(Procesos::Iniciar(QStringLiteral("/bin/true"), {}, true), 0);
    EXPECT_EQ(Procesos::Iniciar(QStringLiteral("/no/existe"), {}, true), 0);
    EXPECT_EQ(Procesos::IniciarYEsperar(QStringLiteral("/bin/true"), {}, 100, true, true),
              Espera::Preparado);
    EXPECT_EQ(Procesos::IniciarYEsperar(QStringLiteral("/no/existe"), {}, 100, true, true),
              Espera::NoIniciado);
}

// Waited for with the window events going on: the exit status comes back, and a program still
// running when the time is up is left running.
TEST(Procesos, EsperaConEventos) {
    struct Caso {
        const char* programa;
        QStringList argumentos;
        int milisegundos;
        Espera esperado;
        int salida;
    };
    const Caso casos[] = {
        {"/bin/true", {}, 0, Espera::Terminado, 0},
        {"sh", {QStringLiteral("-c"), QStringLiteral("sleep 1; exit 3")}, 20000, Espera::Terminado, 3},
        {"sh", {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}, 20000, Espera::Terminado, -1},
        {"sleep", {QStringLiteral("30")}, 50, Espera::TiempoAgotado, 99},
        {"/no/existe/programa", {}, 0, Espera::NoIniciado, 99},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        int salida = 99;
        EXPECT_EQ(Procesos::IniciarYEsperarConEventos(QString::fromUtf8(c.programa), c.argumentos,
                                                      c.milisegundos, true, &salida),
                  c.esperado);
        EXPECT_EQ(salida, c.salida);
    }
}
