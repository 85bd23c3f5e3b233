#include "escenario_ventanas.h"

// Named apart: the test files of this folder share one unit.
namespace tabulador_impreso {

using Dialogos::Respuesta;

const QString kCodigo = QStringLiteral("TAB-303");

class TabuladorImpreso : public VentanasDePrueba {
protected:
    TabuladorImpreso() { Instalar(); }
};

// A new user fills the first quarter's 303 with Tab, as any form of the desktop is filled: the
// taxpayer made in the taxpayer window, "Modelo 303" clicked in the main window, the chooser
// answered; from the base at 4 % each base, rate and quota in turn, the rates passed with Tab as
// proposed, a quota typed wrong mended with Shift+Tab, and "Grabar". Every amount is stored in
// its own box and the total output VAT follows.
TEST_F(TabuladorImpreso, El303RellenoConTab) {
    AltaContribuyente(kCodigo);
    if (HasFatalFailure()) return;
    Principal principal;
    AbrirImpreso(principal, QStringLiteral("303"), QStringLiteral("1"), kCodigo,
                 [&](VentanaImpreso& f) {
                     f.activateWindow();
                     ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
                     const CampoImpreso& base4 = f.Impreso().campo(1, 7);
                     QTest::mouseClick(f.PcFondo(), Qt::LeftButton, Qt::NoModifier,
                                       QPoint((base4.PCurrX + base4.PAncho / 2) / 15,
                                              (base4.PCurrY + base4.PAlto / 2) / 15));
                     // Base, rate and quota at 4, 10 and 21 %; the last quota typed 210, then
                     // mended from the box after it.
                     for (const char* tecla : {"1000", "\t", "\t", "40", "\t", "2000", "\t", "\t",
                                               "200", "\t", "10000", "\t", "\t", "210", "\t",
                                               "\v", "2100", "\t"}) {
                         QWidget* foco = QApplication::focusWidget();
                         ASSERT_NE(foco, nullptr);
                         if (*tecla == '\t')
                             QTest::keyClick(foco, Qt::Key_Tab);
                         else if (*tecla == '\v')
                             QTest::keyClick(foco, Qt::Key_Backtab, Qt::ShiftModifier);
                         else
                             QTest::keyClicks(foco, QString::fromLatin1(tecla));
                     }
                     f.Accion(QStringLiteral("Menu(25)"))->trigger();
                     EXPECT_EQ(f.EstadoCambios(), 0);
                 });
    // Box: the bases 7, 4, 1, the rates 8, 5, 2, the quotas 9, 6, 3 and [27], 21.
    const QHash<int, double> esperados = {{7, 1000}, {8, 4},  {9, 40},    {4, 2000},
                                          {5, 10},   {6, 200}, {1, 10000}, {2, 21},
                                          {3, 2100}, {21, 2340}};
    const auto guardados = GuardadosHoja(kCodigo, QStringLiteral("303E"), QStringLiteral("1"), 1);
    for (auto e = esperados.cbegin(); e != esperados.cend(); ++e) {
        SCOPED_TRACE(e.key());
        ASSERT_TRUE(guardados.contains(e.key()));
        EXPECT_DOUBLE_EQ(guardados.value(e.key()), e.value());
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace tabulador_impreso
