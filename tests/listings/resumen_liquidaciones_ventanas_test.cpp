/*
 * Drives the settlements summary end to end through real windows. The fixture seeds a test
 * installation with one taxpayer, opens the databases and installs the real form and maintenance
 * services. The test types and saves a model 303 in the form window, then asks the main window for
 * the summary. Hooks on the browse grid and preview pick the taxpayer, capture the shown texts and
 * press the save and close buttons, while a scripted dialog answer supplies the PDF path. The PDF
 * is read back, and the destructor restores the form services it replaced.
 */
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/principal.h"
#include "forms/engine/hoja_impreso.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "listings/listado_liquidaciones.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/report/vista_previa.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos_guion.h"
#include "platform/ui/reloj.h"
#include "resumen_prueba.h"
#include "taxpayers/datos_contribuyente.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Named apart: the test files of this folder share one unit.
namespace pruebas_resumen_ventanas {

using Dialogos::Respuesta;

// Registered during static initialisation, so gtest sets the environment up before any test of
// this unit runs and takes ownership of it.
[[maybe_unused]] const auto* const kEspacioResumenVentanas =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("A1");
// Model 303's boxes of page 1: the base and quota at 21 %.
constexpr int kBase21 = 1, kCuota21 = 3;

class ResumenVentanas : public ::testing::Test {
protected:
    // impresoAntes_ copies the services before the constructor body replaces them, so the
    // destructor can put them back.
    ResumenVentanas() : impresoAntes_(ServiciosDeImpreso()) {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        EXPECT_TRUE(AbrirBDTemp(RutaTemporal(), DbTemporal));
        Espacio().setEsperaBloqueo(0);
        instalacion.contribuyente(kCodigo);
        // A quarterly payer with fixed NIF and name, which the PDF check later expects as "Código
        // A1 12345678Z PEREZ ANA".
        DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nif=?, Nombre=?, Apellido1=?, "
                                         "IVAMensual=?, DomiciliaPago=?, SociedadCivil=? WHERE "
                                         "Codigo=?"),
                          {QStringLiteral("12345678Z"), QStringLiteral("ANA"),
                           QStringLiteral("PEREZ"), QStringLiteral("No"), QStringLiteral("No"),
                           QStringLiteral("No"), kCodigo});
        // Requeried so the open recordset sees the update just executed.
        RsContribuyentes.requery();
        ServiciosDeImpreso() = ServiciosImpreso();
        // The real browse grid chooses the taxpayer.
        Servicios() = ServiciosMantenimiento();
        RegistrarResumenLiquidaciones();
    }
    ~ResumenVentanas() override { ServiciosDeImpreso() = impresoAntes_; }

    // A click in the middle of a box of the page shown.
    static void Pulsar(VentanaImpreso& v, int numero) {
        const CampoImpreso& c = v.Impreso().campo(v.HojaActual(), numero);
        // Box positions are divided by 15 to reach pixels: a box at x 1500 and 600 wide is clicked
        // at (1500 + 300) / 15 = 120.
        QTest::mouseClick(v.PcFondo(), Qt::LeftButton, Qt::NoModifier,
                          QPoint((c.PCurrX + c.PAncho / 2) / 15, (c.PCurrY + c.PAlto / 2) / 15));
    }
    static void Intro(VentanaImpreso& v) {
        // Return goes to whichever edit is in use, Cmp(1) when it is visible and Cmp(0) otherwise.
        QLineEdit* e = v.Cmp(1)->isVisible() ? v.Cmp(1) : v.Cmp(0);
        QTest::keyClick(e, Qt::Key_Return);
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;

private:
    ServiciosImpreso impresoAntes_;
};

// The first quarter's 303 typed and saved in the form window (a base of 1.000,00 at 21 %, its
// quota 210,00: the result [71] is 210,00), then "Resumen liquidaciones" from the main window: the
// taxpayer chosen in the browse grid, the preview shows the result, and its "Guardar PDF" writes
// the page, read back.
TEST_F(ResumenVentanas, UnTrescientosTresGrabadoEnElResumen) {
    {
        auto v =
            std::make_unique<VentanaImpreso>(QStringLiteral("T303"), QStringLiteral("Modelo 303"));
        v->Elegido(QStringLiteral("E,1,") + kCodigo);
        v->show();
        // qWaitFor gives up after its default timeout, so a window that never opens fails here
        // instead of hanging.
        ASSERT_TRUE(QTest::qWaitFor([&] { return v->Abierto(); }));
        Pulsar(*v, kBase21);
        ASSERT_EQ(v->CampoActual(), v->Impreso().IndexCampos(1, kBase21));
        QTest::keyClicks(v->Cmp(0), QStringLiteral("1000"));
        // At most five Returns walk from the base box to the quota box, so an unexpected field
        // order fails at the next assertion rather than looping.
        for (int vueltas = 0;
             vueltas < 5 && v->CampoActual() != v->Impreso().IndexCampos(1, kCuota21); ++vueltas)
            Intro(*v);
        ASSERT_EQ(v->CampoActual(), v->Impreso().IndexCampos(1, kCuota21));
        QTest::keyClicks(v->Cmp(0), QStringLiteral("210"));
        Intro(*v);
        // Entering the quota must carry 210 into box 34 of page 4.
        EXPECT_EQ(v->Impreso().campo(4, 34).ValorNume, 210);
        v->Accion(QStringLiteral("Menu(25)"))->trigger();
        // No pending changes after the save, so closing asks nothing and uses no scripted answer.
        EXPECT_EQ(v->EstadoCambios(), 0);
        // Saved: left without the question.
        v->close();
    }

    const QString pdf = instalacion.dir.ruta(QStringLiteral("resumen.pdf"));
    // Queued before the preview opens, because its "guardarComo" button asks for the file name.
    guion.responderTexto(pdf);
    Principal principal;
    QStringList mostrados;
    QString titulo;
    {
        // Both hooks act only inside this block. Return in the grid picks the seeded taxpayer.
        AlMostrarse<BrwMnt> browse([](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
        AlAbrirse<Informes::VistaPrevia> vista([&](Informes::VistaPrevia& v) {
            titulo = v.windowTitle();
            // Page 0's texts are captured before the preview is closed.
            mostrados = v.maquetacion().textos(0);
            v.findChild<QPushButton*>(QStringLiteral("guardarComo"))->click();
            v.findChild<QPushButton*>(QStringLiteral("cerrar"))->click();
        });
        // Option 23 opens the summary, firing the hooks above.
        principal.LbOpClick(23);
        EXPECT_TRUE(browse.vista);
    }
    EXPECT_EQ(titulo, QStringLiteral("Vista previa - Resumen de Liquidaciones"));
    const qsizetype fila = mostrados.indexOf(QStringLiteral("Modelo 303"));
    ASSERT_GE(fila, 0);
    // After the "Modelo 303" label come its result and three "No realizado" cells.
    EXPECT_EQ(mostrados.mid(fila + 1, 4),
              QStringList({QStringLiteral("210,00"), QStringLiteral("No realizado"),
                           QStringLiteral("No realizado"), QStringLiteral("No realizado")}));

    const QStringList lineas = resumen_prueba::Lineas(resumen_prueba::TextoPdf(pdf));
    EXPECT_TRUE(lineas.contains(QStringLiteral("Código A1 12345678Z PEREZ ANA")))
        << lineas.join(u'\n').toStdString();
    EXPECT_TRUE(
        lineas.contains(QStringLiteral("Modelo 303 210,00 No realizado No realizado No realizado")))
        << lineas.join(u'\n').toStdString();
    // The last line is the footer: today's date and the page count.
    EXPECT_EQ(lineas.value(lineas.size() - 1),
              TextoFecha(Hoy()) + QStringLiteral(" Página 1 de 1"));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    // Every scripted answer must have been used, and no report recorded.
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace pruebas_resumen_ventanas
