#include "escenario_ventanas.h"

#include "forms/output/registrar_salida.h"

// Named apart: the test files of this folder share one unit.
namespace cambio_codigo_303_ventanas {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioCambioCodigo303 =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("Q-303");
// A taxpayer who files VAT by month.
const QString kMensual = QStringLiteral("M-303");

// Two sales of the first quarter, base and quota worked back from the total at 21 %:
//   January 1.210,00 -> 1.000,00 + 210,00; March 363,00 -> 300,00 + 63,00.
// The quarter: [07] = 1.300,00, [09] = 273,00, [27] = [46] = [71] = 273,00. January alone, as a
// monthly filer's period 01 would read it, gives [07] = 1.000,00.
const AsientoTecleado kVentas[] = {
    {"Ingreso", "1501", "1", "Ventas", "1210", "21", "1.000,00", "210,00"},
    {"Ingreso", "0303", "1", nullptr, "363", "21", "300,00", "63,00"},
};

class CambioCodigo303 : public EscenarioVentanas {
protected:
    CambioCodigo303() : EscenarioVentanas(kCodigo) {
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }
};

// The quarterly shop's 303 of the first quarter opened from the main window; a change of code to
// the monthly taxpayer is refused its period ("13") and left by "Salir", Esc or the close box;
// the form then imported and saved: the figures and stored rows are the shop's own quarter.
TEST_F(CambioCodigo303, CambioDeCodigoDejadoImportaSuPropioContribuyente) {
    AltaTienda();
    if (HasFatalFailure()) return;
    TeclearAsientos(kVentas);
    if (HasFatalFailure()) return;
    instalacion.contribuyente(kMensual);
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET IVAMensual = 'Sí' WHERE Codigo = ?"),
                      {kMensual});
    RsContribuyentes.requery();

    struct Caso {
        const char* salida;
        std::function<void(DialogoCodigos&)> dejar;
    };
    const Caso casos[] = {
        {"Salir", [](DialogoCodigos& s) { QTest::mouseClick(s.CmOp(0), Qt::LeftButton); }},
        {"Esc", [](DialogoCodigos& s) { QTest::keyClick(s.Cmp(1), Qt::Key_Escape); }},
        {"cierre", [](DialogoCodigos& s) { s.close(); }},
    };
    // (page, box) -> (number, text), as stored.
    const QList<std::tuple<int, int, double, const char*>> esperadas = {
        {1, 1, 1300, "[07]"}, {1, 3, 273, "[09]"}, {1, 21, 273, "[27]"},
        {1, 28, 273, "[46]"}, {4, 34, 273, "[71]"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.salida);
        DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones"));
        QString codigoMostrado;
        const bool abierto = EnImpreso(QStringLiteral("303"), QStringLiteral("1"), [&](VentanaImpreso& f) {
            {
                AlAbrirse<DialogoCodigos> selector([&](DialogoCodigos& s) {
                    s.activateWindow();
                    EXPECT_TRUE(QTest::qWaitForWindowActive(&s));
                    s.Cmp(0)->selectAll();
                    QTest::keyClicks(s.Cmp(0), kMensual);
                    QTest::keyClick(s.Cmp(0), Qt::Key_Return);
                    s.Cmp(1)->selectAll();
                    QTest::keyClicks(s.Cmp(1), QStringLiteral("13"));
                    guion.responder(
                        Respuesta::Aceptar,
                        QStringLiteral("Verificar los siguientes datos:\r\r- El valor del mes ha "
                                       "de ser 1 a 12.\r"),
                        {.titulo = QStringLiteral("Validaciones"),
                         .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
                    QTest::keyClick(s.Cmp(1), Qt::Key_Return);
                    EXPECT_TRUE(s.isVisible());
                    c.dejar(s);
                    EXPECT_FALSE(s.isVisible());
                });
                f.Accion(QStringLiteral("MImpreso(40)"))->trigger();
            }
            codigoMostrado = f.LbCod()->text();
            ImportarEnVentana(f);
            for (const auto& [hoja, numero, valor, oficial] : esperadas)
                EXPECT_DOUBLE_EQ(f.Impreso().campo(hoja, numero).ValorNume, valor) << oficial;
            f.Accion(QStringLiteral("Menu(25)"))->trigger();
            EXPECT_EQ(f.EstadoCambios(), 0);
        });
        ASSERT_TRUE(abierto);
        EXPECT_EQ(codigoMostrado, QStringLiteral("Código  Q-303"));
        const auto guardados = GuardadosImpreso(kCodigo, QStringLiteral("303E"), QStringLiteral("1"));
        for (const auto& [hoja, numero, valor, oficial] : esperadas)
            EXPECT_EQ(guardados.value({hoja, numero}), qMakePair(valor, QString())) << oficial;
        EXPECT_TRUE(GuardadosImpreso(kMensual, QStringLiteral("303E"), QStringLiteral("01")).isEmpty());
        EXPECT_TRUE(informador.llamadas.isEmpty());
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
}

} // namespace cambio_codigo_303_ventanas
