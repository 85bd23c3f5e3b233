#include "escenario_ventanas.h"

#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/principal.h"
#include "entries/generador_periodico.h"
#include "taxpayers/datos_contribuyente.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace generador_escenario {

[[maybe_unused]] const auto* const kEspacioGenerador =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("GENERA-1");

class GeneradorEscenario : public EscenarioVentanas {
protected:
    GeneradorEscenario() : EscenarioVentanas(kCodigo) { RegistrarGeneradores(); }

    // The taxpayer's entries, each as the values of those columns joined.
    static QStringList Movimientos(const char* columnas) {
        return FilasDeCodigo(kCodigo, "Movimientos", columnas);
    }
};

// The shop's sales proposed for two months from the main window's menu at 21 %; the rate corrected
// to 10 % after "&Generar" and "G&rabar" pressed: the save is refused and nothing is stored. Once
// generated again, both entries are stored with 10 % and the quota worked out at 10 %.
TEST_F(GeneradorEscenario, TipoCorregidoTrasGenerarNoSeGuardaConLaCuotaAntigua) {
    AltaTienda();
    if (HasFatalFailure()) return;
    DbDatos.execute(QStringLiteral("INSERT INTO Conceptos (Codigo, DescripcionIngreso1, IvaIngreso1, "
                                   "RentaIngreso1, [347Ingreso1]) VALUES (?, ?, ?, ?, ?)"),
                    {kCodigo, QStringLiteral("Ventas"), QStringLiteral("Sí"), QStringLiteral("Sí"),
                     QStringLiteral("No")});
    const QString aviso = QStringLiteral(
        "Los datos han cambiado después de generar los movimientos.\rPulse Generar para "
        "proponerlos de nuevo antes de grabarlos.");
    Principal principal;
    AlMostrarse<MovPeriodicos> ventana([&](MovPeriodicos& v) {
        EXPECT_EQ(v.Cmp(0)->text(), kCodigo);
        Intro();
        {
            AlMostrarse<BrwMnt> actividades(
                [](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
            Intro();
            EXPECT_TRUE(actividades.vista);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
        EXPECT_EQ(v.Cmp(3)->text(), QStringLiteral("Tienda"));
        ASSERT_EQ(QApplication::focusWidget(), v.Op(0));
        Intro();
        ASSERT_EQ(QApplication::focusWidget(), v.Cmp(6));
        EscribirEnFoco(QStringLiteral("1"));
        EXPECT_EQ(v.Cmp(7)->text(), QStringLiteral("Ventas"));
        Teclear(v.Cmp(11), QStringLiteral("1210"));
        Teclear(v.Cmp(12), QStringLiteral("21"));
        Teclear(v.Cmp(4), QStringLiteral("1"));
        v.ChMes(2)->click();
        v.ChMes(3)->click();
        v.CmOp(2)->click();
        ASSERT_EQ(v.DbGrid()->rowCount(), 2);
        EXPECT_EQ(v.DbGrid()->item(0, 3)->text(), QStringLiteral("210,00"));

        // The rate corrected by hand and left with Tab, then "G&rabar".
        v.Cmp(12)->setFocus();
        v.Cmp(12)->selectAll();
        QTest::keyClicks(v.Cmp(12), QStringLiteral("10"));
        QTest::keyClick(v.Cmp(12), Qt::Key_Tab);
        guion.responder(Dialogos::Respuesta::Aceptar, aviso,
                        {.titulo = QStringLiteral("Información"),
                         .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
        v.CmOp(1)->click();
        EXPECT_TRUE(Movimientos("Contador").isEmpty());
        EXPECT_EQ(v.DbGrid()->item(0, 3)->text(), QStringLiteral("210,00"));

        v.CmOp(2)->click();
        EXPECT_EQ(v.DbGrid()->item(0, 3)->text(), QStringLiteral("110,00"));
        v.CmOp(1)->click();
        EXPECT_FALSE(v.CmOp(1)->isEnabled());
        v.CmOp(0)->click();
    });
    PulsarOpcion(principal, QStringLiteral("MnGenMov(10)"));
    EXPECT_TRUE(ventana.vista);
    EXPECT_EQ(Movimientos("Fecha, TipoIG, NumConcepto, Concepto, ClaseMov, RegimenIva, "
                          "PorcentajeIva1, BaseImponible1, CuotaIva1, ImporteFactura, "
                          "IvaDeducible1, IRPF1, C3471"),
              QStringList({"2016-03-01|I|1|Ventas|+|G|10|1100|110|1210|Sí|Sí|No",
                           "2016-04-01|I|1|Ventas|+|G|10|1100|110|1210|Sí|Sí|No"}));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace generador_escenario
