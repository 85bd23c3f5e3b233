/*
 * Checks that an import or a code change killed at any step leaves each taxpayer either as it was
 * before or as it is after. The parent test builds the two databases, saves their bytes, and then
 * for each case restores them and reruns this same binary as a child limited to the Hijo test. It
 * sends the child the mode, folder, file and kill step through one environment variable. The child
 * counts the callbacks of the import or the change and sends itself SIGKILL at the chosen step.
 * The parent then reopens the databases, checks their integrity, and compares the rows with the
 * snapshots taken before.
 */
#include "utilities/cambio_codigo.h"
#include "utilities/fichero_codigo_asc.h"

#include "apoyo/danos_bd.h"
#include "intercambio_prueba.h"
#include "platform/sistema/fichero_entero.h"

#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

// Named apart: the test files of this folder may share one unit.
namespace intercambio_interrumpido {

// Carries "mode|folder|file|step" to the child. Without it the Hijo test skips, so it does nothing
// in an ordinary run.
const char* const kVariableHijo = "RUK_PRUEBA_HIJO_INTERCAMBIO";

// The child: imports the file named over "A1", or changes "A1" into "N1", in the databases of
// the folder named, killing itself at the step numbered (a row inserted, a table copied).
TEST(IntercambioInterrumpido, Hijo) {
    // When the variable is unset, splitting the empty text gives one part, not four, so the test
    // skips.
    const QStringList partes = QString::fromLocal8Bit(qgetenv(kVariableHijo)).split(u'|');
    if (partes.size() != 4)
        GTEST_SKIP() << "solo como proceso hijo";
    BasesPrueba b(partes[1]);
    const int punto = partes[3].toInt();
    int paso = 0;
    // Each callback of the operation bumps paso, and the process kills itself when paso reaches
    // punto. Example: with punto 2 it dies at the second callback. With punto 0 it never dies,
    // because paso is already 1 at the first check. SIGKILL runs no handler or destructor, so the
    // open transaction is left as it is on disk.
    const auto contar = [&] {
        if (++paso == punto)
            ::kill(::getpid(), SIGKILL);
    };
    if (partes[0] == QStringLiteral("importar")) {
        QFile f(partes[2]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The import runs over "A1" with contar as its per-step callback. A reported failure fails
        // the child but still ends it normally.
        ASSERT_FALSE(FicheroCodigoASC::ImportarCodigo(b.bases(), QStringLiteral("A1"), f.readAll(), contar).fallo);
    } else {
        // The change callback receives a text, which is dropped so that each call counts as one
        // step.
        CambioCodigo::CambiarDuplicar(b.bases(), CambioCodigo::Modo::Cambiar, QStringLiteral("A1"),
                                      QStringLiteral("N1"), [&](const QString&) { contar(); });
    }
    // Printed only by a child that survived. The parent shows the child's output when the exit
    // status is not the one expected.
    std::printf("fin\n");
}

QByteArray Bytes(const QString& fichero) {
    QFile f(fichero);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Killed anywhere in an import or a code change, each taxpayer is whole as it was before or as
// it is after, and both files pass the integrity check. "EA1", with its forms, never changes.
TEST(IntercambioInterrumpido, MatarDejaCadaContribuyenteEntero) {
    InstalacionPrueba instalacion;
    const QString carpeta = instalacion.dir.ruta(QStringLiteral("datos/"));
    const QString fichero = instalacion.dir.ruta(QStringLiteral("A1.RUK"));
    // The inner scope closes both BasesPrueba objects, so the files are complete on disk before
    // their bytes are read.
    QByteArray general, datos;
    QMap<QString, QStringList> a1Antes, a1Importado, ea1;
    {
        // The file to import is made from a separate source folder with 40 rows per table
        // (counters from 100), so it differs from the target's 30-row A1.
        BasesPrueba origen(instalacion, instalacion.dir.ruta(QStringLiteral("origen/")));
        LlenarContribuyente(origen, QStringLiteral("A1"), 40, 100);
        a1Importado = FilasDe(origen, QStringLiteral("A1"));
        ASSERT_TRUE(FicheroCodigoASC::ExportarCodigo(origen.bases(), QStringLiteral("A1"), fichero).grabado());
        BasesPrueba b(instalacion, carpeta);
        LlenarContribuyente(b, QStringLiteral("A1"), 30, 500);
        // "EA1" ends in the characters of "A1". Its rows are checked unchanged after every case.
        LlenarContribuyente(b, QStringLiteral("EA1"), 5, 900);
        a1Antes = FilasDe(b, QStringLiteral("A1"));
        ea1 = FilasDe(b, QStringLiteral("EA1"));
    }
    general = Bytes(carpeta + QStringLiteral("GEN16.MDB"));
    datos = Bytes(carpeta + QStringLiteral("RUK16.MDB"));
    // Total rows across all tables in the file. Half of it and all of it give mid-import and
    // last-row kill steps.
    const long filasFichero = CuantasFilas(a1Importado);

    struct Caso {
        const char* modo;
        QList<int> puntos; // 0: not killed
    };
    const Caso casos[] = {
        {"importar", {1, 2, 30, static_cast<int>(filasFichero / 2), static_cast<int>(filasFichero), 0}},
        {"cambiar", {1, 2, 9, 15, 0}},
    };
    for (const Caso& c : casos) {
        for (const int punto : c.puntos) {
            SCOPED_TRACE(std::string(c.modo) + " " + std::to_string(punto));
            // Each case starts from the saved bytes and without journals, so nothing left by the
            // previous killed child is paired with the restored files.
            ASSERT_TRUE(GrabarFicheroEntero(carpeta + QStringLiteral("GEN16.MDB"), general).grabado());
            ASSERT_TRUE(GrabarFicheroEntero(carpeta + QStringLiteral("RUK16.MDB"), datos).grabado());
            QFile::remove(carpeta + QStringLiteral("GEN16.MDB-journal"));
            QFile::remove(carpeta + QStringLiteral("RUK16.MDB-journal"));
            QProcess hijo;
            QProcessEnvironment entorno = EntornoDeHijo();
            entorno.insert(QString::fromLatin1(kVariableHijo),
                           QString::fromLatin1(c.modo) + u'|' + carpeta + u'|' + fichero + u'|' +
                               QString::number(punto));
            hijo.setProcessEnvironment(entorno);
            // Reruns this test binary, filtered to the child test only.
            hijo.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=IntercambioInterrumpido.Hijo")});
            ASSERT_TRUE(hijo.waitForFinished(60000));
            // A kill step must end as a crash, and punto 0 must end normally.
            EXPECT_EQ(hijo.exitStatus(), punto == 0 ? QProcess::NormalExit : QProcess::CrashExit)
                << hijo.readAll().toStdString();

            // Read first: the reading rolls back what the killed transaction left.
            BasesPrueba b(carpeta);
            const auto a1 = FilasDe(b, QStringLiteral("A1"));
            const auto n1 = FilasDe(b, QStringLiteral("N1"));
            EXPECT_EQ(DanosBd::Integridad(carpeta + QStringLiteral("GEN16.MDB")), QStringLiteral("ok"));
            EXPECT_EQ(DanosBd::Integridad(carpeta + QStringLiteral("RUK16.MDB")), QStringLiteral("ok"));
            const bool terminado = punto == 0;
            if (QByteArray(c.modo) == "importar") {
                // An import is all or nothing: every row of the file, or exactly the earlier A1.
                EXPECT_EQ(a1, terminado ? a1Importado : a1Antes);
            } else {
                // A change moves every row or none. Before it completes, no N1 row exists and A1
                // is untouched.
                EXPECT_EQ(CuantasFilas(a1), terminado ? 0 : CuantasFilas(a1Antes));
                EXPECT_EQ(CuantasFilas(n1), terminado ? CuantasFilas(a1Antes) : 0);
                if (!terminado) {
                    EXPECT_EQ(a1, a1Antes);
                }
            }
            EXPECT_EQ(FilasDe(b, QStringLiteral("EA1")), ea1);
        }
    }
}

} // namespace intercambio_interrumpido
