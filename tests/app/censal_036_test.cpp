#include "escenario_ventanas.h"

#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/principal.h"
#include "core/rutinas_tablas.h"
#include "forms/engine/hoja_impreso.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/output/imprimir.h"
#include "forms/output/registrar_salida.h"
#include "maintenance/selec_codigo.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/datos_contribuyente.h"
#include "taxpayers/entrada_datos.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace censal_036 {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioCensal036 =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("CENSO-1");

// What is typed, page by page: the registration in the census and the signature (page 1), the
// activity and its premises (page 4 of the form, page 6 of the window).
struct Tecleo {
    int hoja, numero;
    const char* texto;
};
const Tecleo kTecleos[] = {
    {1, 3, "X"},        {1, 29, "SORIA"}, {1, 34, "15"}, {1, 37, "ENERO"}, {1, 38, "2016"},
    {6, 2, "ABOGADOS"}, {6, 3, "A05"},    {6, 4, "731"}, {6, 8, "X"},      {6, 74, "X"},
    {6, 19, "MAYOR"},   {6, 22, "SORIA"},
};

class Censal036 : public VentanasDePrueba {
protected:
    Censal036() {
        RegistrarVentanaImpreso();
        RegistrarSalidaImpresos();
    }

    // "Modelo 036" clicked in the main window: the chooser answered with the taxpayer (the year
    // is the form's own), then `enVentana` in the form window once it is loaded.
    void AbrirModelo036(Principal& principal, const std::function<void(VentanaImpreso&)>& enVentana) {
        QLabel* etiqueta = principal.LbOp(47);
        ASSERT_NE(etiqueta, nullptr);
        EXPECT_EQ(etiqueta->text(), QStringLiteral("Modelo 036"));
        ASSERT_TRUE(etiqueta->isEnabled());
        AbrirDesdePrincipal(
            kCodigo, QStringLiteral("036"), 10, [&] { PulsarOpcion(principal, Opciones::ClaveLbOp(47)); }, enVentana);
    }
};

// A lawyer's registration from the main window: the 036 opened from its label, pages 1 and 6
// typed and saved, opened again with the same values, its output dialog without the telematic
// file, and its draft printed to a PDF file that reads what was typed.
TEST_F(Censal036, DelMenuPrincipalAlBorrador) {
    // The databases as the start-up leaves them; the main window only dispatches its labels.
    Instalar();
    if (HasFatalFailure()) return;
    Principal principal;
    AltaContribuyente(kCodigo);
    if (HasFatalFailure()) return;

    AbrirModelo036(principal, [&](VentanaImpreso& f) {
        EXPECT_EQ(f.Accion(QStringLiteral("MImpreso(6)"))->text(),
                  QStringLiteral("Pág 4  - Decla. actividades/locales"));
        for (const Tecleo& t : kTecleos) {
            if (f.HojaActual() != t.hoja) f.Accion(QStringLiteral("MImpreso(%1)").arg(t.hoja))->trigger();
            ASSERT_EQ(f.HojaActual(), t.hoja);
            TeclearCasilla(f, t.numero, QString::fromUtf8(t.texto));
        }
        EXPECT_EQ(f.EstadoCambios(), -1);
        f.Accion(QStringLiteral("Menu(25)"))->trigger();
        EXPECT_EQ(f.EstadoCambios(), 0);
    });
    ASSERT_FALSE(HasFatalFailure());

    // Stored under the taxpayer's key, the model and the year.
    const auto guardados = GuardadosImpreso(kCodigo, QStringLiteral("036E"), QStringLiteral("A"));
    for (const Tecleo& t : kTecleos) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(t.hoja).arg(t.numero).toStdString());
        ASSERT_TRUE(guardados.contains({t.hoja, t.numero}));
        const auto& [nume, alfa] = guardados.value({t.hoja, t.numero});
        if (t.numero == 34 || t.numero == 38)
            EXPECT_DOUBLE_EQ(nume, QString::fromLatin1(t.texto).toDouble());
        else
            EXPECT_EQ(alfa, QString::fromUtf8(t.texto));
    }

    // Opened again: the same values; printed from the output dialog, which offers no telematic
    // file, as a draft to a PDF file.
    const QString pdf = instalacion.dir.ruta(QStringLiteral("borrador 036.pdf"));
    AbrirModelo036(principal, [&](VentanaImpreso& f) {
        for (const Tecleo& t : kTecleos) {
            const CampoImpreso& c = f.Impreso().campo(t.hoja, t.numero);
            if (t.numero == 34 || t.numero == 38)
                EXPECT_DOUBLE_EQ(c.ValorNume, QString::fromLatin1(t.texto).toDouble()) << t.numero;
            else
                EXPECT_EQ(c.ValorAlfa, QString::fromUtf8(t.texto)) << t.numero;
        }
        bool vista = false;
        AlMostrarse<Imprimir> salida([&](Imprimir& d) {
            vista = true;
            EXPECT_EQ(d.LbModelo()->text(), QStringLiteral("Modelo 036"));
            EXPECT_FALSE(d.Op(4)->isVisible());
            EXPECT_FALSE(d.CmOp(2)->isEnabled());
            d.Op(3)->click();
            guion.responderTexto(pdf, QStringLiteral("Imprimir"));
            d.CmOp(1)->click();
            d.reject();
        });
        f.Accion(QStringLiteral("Menu(35)"))->trigger();
        EXPECT_TRUE(vista);
        EXPECT_EQ(f.EstadoCambios(), 0);
    });
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());

    // The draft, read back: the taxpayer's NIF at the head of the pages, what was typed on both.
    QString leido;
    LeerPdf(pdf, leido);
    if (HasFatalFailure()) return;
    for (const char* esperado : {"12345678Z", "SORIA", "ENERO", "2016", "ABOGADOS", "731",
                                 "MAYOR"})
        EXPECT_TRUE(leido.contains(QString::fromUtf8(esperado))) << esperado;
}

} // namespace censal_036
