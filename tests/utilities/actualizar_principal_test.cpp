/*
 * Runs the manual update from end to end. A test installation whose program file holds version
 * 1.04 gets a package holding 1.05 plus a new table file, and the main window is shown. The update
 * dialog is then filled and accepted from a hook that runs when it opens. Afterwards the test
 * checks the one message shown, that the window emitted its end signal once and closed the general
 * database, the EjecutarEXE entry, and that the program started was the 1.05 file.
 */
#include "apoyo/apoyo.h"
#include "core/instalacion_prueba.h"
#include "core/principal.h"
#include "paquete_prueba.h"
#include "platform/ui/dialogos_guion.h"
#include "utilities/buscar_update.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// AddGlobalTestEnvironment takes ownership of the environment, and holding its result in a
// namespace-scope constant makes the registration run at static initialisation, before any test.
[[maybe_unused]] const auto* const kEntornoEspacioActualizador =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

} // namespace

// From the utilities menu's "Actualizador de Versiones": the package is installed, the program
// ends without asking, records itself in [Actualizaciones] EjecutarEXE and starts the new program.
TEST(ActualizadorPrincipal, ActualizarManualArrancaLaVersionNueva) {
    InstalacionPrueba instalacion;
    // Points PathAplicacion at the same program folder that the 1.04 file is written to and that
    // EjecutarEXE is later expected to name.
    instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
    RegistrarActualizador();
    EscribirFicheroDePrueba(instalacion.programa() + QStringLiteral("Ruk2016"),
                            ProgramaVersion("1.04"), true);
    const QString paquete = instalacion.dir.ruta(QStringLiteral("paquete/"));
    EscribirPaquete(paquete, "# RUK 2016 1.05",
                    {{QStringLiteral("Ruk2016"), ProgramaVersion("1.05"), true},
                     {QStringLiteral("2016/NUEVO.TAB"), "nuevo en 1.05"}});
    Dialogos::Guion guion;
    Principal ventana;
    ventana.show();
    // Lets the window finish showing so the general database is open before the assertion.
    QCoreApplication::processEvents();
    ASSERT_TRUE(DbGeneral.isOpen());
    // The spy must exist before ActualizarManual runs, or an emission during that call would not
    // be counted.
    QSignalSpy terminado(&ventana, &Principal::terminado);
    {
        // Scoped by the braces, so the hook is only in place while ActualizarManual runs; it types
        // the package folder into field 0 and accepts.
        AlAbrirse<BuscarUpdate> alAbrirse([&](BuscarUpdate& actualizador) {
            Teclear(actualizador.Cmp(0), paquete);
            actualizador.CmAceptar()->click();
        });
        ventana.ActualizarManual();
    }
    EXPECT_EQ(guion.textos(),
              QStringList{QStringLiteral("Se ha instalado la versión 1.05 del programa.\r\n\r\nEl "
                                         "programa se cerrará y se iniciará de nuevo.")});
    EXPECT_EQ(terminado.size(), 1);
    EXPECT_FALSE(DbGeneral.isOpen());
    EXPECT_EQ(instalacion.leerIni(QStringLiteral("EjecutarEXE"), QStringLiteral("Actualizaciones")),
              instalacion.programa() + QStringLiteral("Ruk2016"));
    // The new program runs on its own: wait for its trace.
    const QString traza = instalacion.programa() + QStringLiteral("Ruk2016.ejecutado");
    // The started program runs as a separate process, so the trace is polled for until
    // kEsperaOtroPrograma runs out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(traza); }, kEsperaOtroPrograma));
    EXPECT_EQ(LeerBytes(instalacion.programa() + QStringLiteral("Ruk2016")),
              ProgramaVersion("1.05"));
}
