#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/rutinas_tablas.h"
#include "entries/movimientos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/import/importar_modelo.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/actividad_directa.h"
#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/datos_contribuyente.h"
#include "taxpayers/entrada_datos.h"
#include "taxpayers/ventanas_directa.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Named apart: the test files of this folder share one unit.
namespace importar_303_ventanas {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioImportar303 =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("T-303");

// One entry as it is typed: its side, day (ddmm), concept number and, the first time the number
// is used on that side, the concept's name; its total and the VAT rate of its line.
struct Tecleo {
    const char* lado;
    const char* dia;
    const char* concepto;
    const char* nombreNuevo; // nullptr: the concept exists
    const char* total;
    const char* tasa;
    // What the window worked back from the total: base and quota.
    const char* base;
    const char* cuota;
};

// The first quarter of a general-regime shop, worked by hand. The window works each base back
// from the total typed (total / (1 + rate)) and the quota as base × rate:
//   sales at 21 %:  1.210,00 -> 1.000,00 + 210,00;  363,00 -> 300,00 + 63,00
//   sale at 10 %:     550,00 ->   500,00 +  50,00
//   credit note:     -121,00 ->  -100,00 - 21,00 (a negative base: the modifications [14]/[15])
//   current goods:   484,00 at 21 % -> 400,00 + 84,00;  220,00 at 10 % -> 200,00 + 20,00
//   April sale:    2.420,00 -> 2.000,00 + 420,00, outside the quarter.
// So [07] = 1.300,00, [09] = 273,00, [04] = 500,00, [06] = 50,00, [14] = -100,00, [15] = -21,00,
// [28] = 600,00, [29] = 104,00;
//   [27] = [03] + [06] + [09] + [15] = 0 + 50,00 + 273,00 - 21,00 = 302,00 (total output VAT)
//   [45] = [29] = 104,00 (total deductible VAT: current goods only)
//   [46] = [27] - [45] = 198,00 (general-regime result)
//   [71] = [46] × 100 % (the State's share), nothing carried or regularised = 198,00.
const Tecleo kTrimestre[] = {
    {"Ingreso", "1501", "1", "Ventas", "1210", "21", "1.000,00", "210,00"},
    {"Gasto", "2002", "1", "Mercaderias", "484", "21", "400,00", "84,00"},
    {"Ingreso", "1002", "1", nullptr, "550", "10", "500,00", "50,00"},
    {"Ingreso", "0303", "1", nullptr, "363", "21", "300,00", "63,00"},
    {"Gasto", "2203", "1", nullptr, "220", "10", "200,00", "20,00"},
    // The minus key changes the sign of what is typed.
    {"Ingreso", "2503", "1", nullptr, "121-", "21", "-100,00", "-21,00"},
    {"Ingreso", "0504", "1", nullptr, "2420", "21", "2.000,00", "420,00"},
};

// The boxes of our form (page, number) against the figures above; the official box beside each.
struct Casilla303 {
    int hoja, numero;
    double valor;
    const char* oficial;
};
const Casilla303 kCasillas[] = {
    {1, 1, 1300, "[07]"},  {1, 3, 273, "[09]"},  {1, 4, 500, "[04]"},  {1, 6, 50, "[06]"},
    {1, 33, -100, "[14]"}, {1, 34, -21, "[15]"}, {1, 43, 600, "[28]"}, {1, 22, 104, "[29]"},
    {1, 21, 302, "[27]"},  {1, 27, 104, "[45]"}, {1, 28, 198, "[46]"}, {4, 34, 198, "[71]"},
};

double Dinero(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<Importe>() ? v.value<Importe>().aDouble()
                                                          : v.toDouble();
}

class Importar303Ventanas : public ::testing::Test {
protected:
    Importar303Ventanas() : impresoAntes_(ServiciosDeImpreso()) {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        // The start-up's upgrade of the table structures.
        ReformatearDbApl(DbDatos);
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
        ServiciosDeImpreso() = ServiciosImpreso();
        // What the program wires at start-up for this road.
        RegistrarVentanaContribuyente();
        RegistrarVentanasDirecta();
        RegistrarImportaciones();
    }
    ~Importar303Ventanas() override {
        Servicios() = ServiciosMantenimiento();
        ServiciosDeImpreso() = impresoAntes_;
        for (int i = 0; i <= 12; ++i)
            RegistrarCarpeta(i, nullptr);
    }

    static int CampoConFoco(const Movimientos& v) { return ::CampoConFoco(v, kCamposMov - 1); }
    static void Intro() { TeclaEnFoco(Qt::Key_Return); }

    // One entry typed from the side field with the keyboard and saved with Ctrl+G.
    void Asentar(Movimientos& v, const Tecleo& t) {
        SCOPED_TRACE(t.dia);
        ASSERT_EQ(CampoConFoco(v), 4);
        const QString lado = QString::fromLatin1(t.lado);
        if (v.Cmp(4)->text() != lado) {
            // The side from its list: Ingreso, Gasto.
            TeclaEnFoco(Qt::Key_Down);
            ASSERT_EQ(QApplication::focusWidget(), v.LsCmp());
            TeclaEnFoco(lado == u"Gasto" ? Qt::Key_Down : Qt::Key_Up);
        }
        Intro();
        ASSERT_EQ(v.Cmp(4)->text(), lado);
        ASSERT_EQ(CampoConFoco(v), 5);
        EXPECT_EQ(v.Cmp(5)->text(), QStringLiteral("General"));
        Intro();
        ASSERT_EQ(CampoConFoco(v), 6);
        EscribirEnFoco(QString::fromLatin1(t.dia));
        ASSERT_EQ(CampoConFoco(v), 7);
        if (t.nombreNuevo) {
            guion.responder(Respuesta::Si, QStringLiteral(" Codigo de Concepto no existe.\n\n¿Desea dar de alta un nuevo Concepto?"),
                    {.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo});
            EscribirEnFoco(QString::fromLatin1(t.concepto));
            ASSERT_EQ(CampoConFoco(v), 8);
            EscribirEnFoco(QString::fromLatin1(t.nombreNuevo));
        } else {
            EscribirEnFoco(QString::fromLatin1(t.concepto));
            ASSERT_EQ(CampoConFoco(v), 8);
            Intro();
        }
        ASSERT_EQ(CampoConFoco(v), 9);
        EscribirEnFoco(QString()); // no NIF: straight to the total
        ASSERT_EQ(CampoConFoco(v), 20);
        EscribirEnFoco(QString::fromLatin1(t.total));
        v.Cmp(28)->setFocus();
        EscribirEnFoco(QString::fromLatin1(t.tasa));
        // The field with the focus shows its amount without thousands points.
        EXPECT_EQ(v.Cmp(29)->text().remove(u'.'), QString::fromLatin1(t.base).remove(u'.'));
        EXPECT_EQ(v.Cmp(30)->text().remove(u'.'), QString::fromLatin1(t.cuota).remove(u'.'));
        EXPECT_EQ(v.Cmp(22)->text(), QStringLiteral("Resto Movimientos"));
        EXPECT_EQ(v.Cmp(33)->text(), QStringLiteral("Sí"));
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(CampoConFoco(v), 4);
    }

    // A money column of the taxpayer's only direct-estimation activity.
    static double Actividad(const char* columna) {
        Recordset rs = DbDatos.openRecordset(
            QStringLiteral("SELECT [%1] FROM [Actividades Directas] WHERE Codigo = ?")
                .arg(QString::fromLatin1(columna)),
            {kCodigo}, TipoRecordset::Snapshot);
        return rs.eof() ? -1 : Dinero(rs.value(0));
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;

private:
    ServiciosImpreso impresoAntes_;
};

// A taxpayer and its general-regime activity made through the taxpayer window, a quarter of
// entries typed in the entry window, the taxpayer left, and the 303 of the quarter opened,
// imported and saved in the form window: each box as worked by hand, and stored as shown.
TEST_F(Importar303Ventanas, DelLibroAlModeloPorLasVentanas) {
    {
        guion.responder(Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
        EntradaDatos contribuyente;
        AltaDeContribuyente(contribuyente, kCodigo);
        ASSERT_EQ(contribuyente.LbCodigo()->text(), kCodigo);
        guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        EnCarpeta<Directa>(contribuyente, 3, [](Directa& w) {
            Teclear(w.Cmp(2), QStringLiteral("Tienda"));
            Teclear(w.Cmp(4), QStringLiteral("15001"));
            w.Cmp(53)->setText(QStringLiteral("General"));
            w.Cmp(2)->setFocus();
            TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
            w.LbOp_Click(0);
        });
        contribuyente.LbOp_Click(0);
    }
    {
        Recordset rs = DbDatos.openRecordset(
            QStringLiteral("SELECT RegimenIVA FROM [Actividades Directas] WHERE Codigo = ?"),
            {kCodigo}, TipoRecordset::Snapshot);
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.value(0).toString(), QStringLiteral("G"));
    }

    {
        Movimientos v;
        v.show();
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        ASSERT_EQ(CampoConFoco(v), 0);
        EscribirEnFoco(kCodigo);
        ASSERT_EQ(CampoConFoco(v), 2);
        EXPECT_EQ(v.Cmp(2)->text(), QStringLiteral("Directa"));
        {
            AlMostrarse<BrwMnt> actividades(
                [](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
            Intro();
            EXPECT_TRUE(actividades.vista);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
        EXPECT_EQ(v.Cmp(52)->text(), QStringLiteral("Tienda"));
        ASSERT_EQ(CampoConFoco(v), 3);
        Intro();
        for (const Tecleo& t : kTrimestre) {
            Asentar(v, t);
            if (HasFatalFailure()) return;
        }
        // Leaving the taxpayer adds up its entries.
        v.LbOp_Click(0);
        EXPECT_FALSE(v.isVisible());
    }
    EXPECT_EQ(DbDatos.contarFilas(QStringLiteral("SELECT Codigo FROM Movimientos WHERE Codigo = ?"),
                                  {kCodigo}),
              7);
    EXPECT_DOUBLE_EQ(Actividad("IngresoTrimestre1"), 1700);
    EXPECT_DOUBLE_EQ(Actividad("GastosTrimestre1"), 600);
    EXPECT_DOUBLE_EQ(Actividad("IngresoTrimestre2"), 2000);

    // The form of the first quarter, imported and saved.
    QList<double> mostrados;
    bool abierto = false;
    {
        AlAbrirse<VentanaImpreso> ventana([&](VentanaImpreso& f) {
            abierto = QTest::qWaitFor([&] { return f.Abierto(); });
            if (!abierto) {
                f.close();
                return;
            }
            guion.responder(Respuesta::Si, QStringLiteral("Con la importación se inicializarán todos los campos. ¿Continuar?"),
                    {.titulo = QStringLiteral("Importar Datos"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
            f.Accion(QStringLiteral("Menu(50)"))->trigger();
            for (const Casilla303& c : kCasillas)
                mostrados << f.Impreso().campo(c.hoja, c.numero).ValorNume;
            f.Accion(QStringLiteral("Menu(25)"))->trigger();
            EXPECT_EQ(f.EstadoCambios(), 0);
            guion.responder(Respuesta::No, QStringLiteral("¿Grabar los cambios realizados?"));
            f.close();
        });
        AbrirImpresoContribuyente(QStringLiteral("303"), kCodigo, QStringLiteral("1"));
    }
    ASSERT_TRUE(abierto);
    ASSERT_EQ(mostrados.size(), std::size(kCasillas));
    for (qsizetype i = 0; i < mostrados.size(); ++i)
        EXPECT_DOUBLE_EQ(mostrados[i], kCasillas[i].valor) << kCasillas[i].oficial;

    // The rows stored under the taxpayer's key, model and period.
    QHash<QPair<int, int>, double> guardados;
    DbDatos.recorrerFilas(
        QStringLiteral("SELECT Hoja, IndexCampo, ValorNume FROM Liquidaciones WHERE Codigo = ? "
                       "AND Modelo = ? AND Tipo = ?"),
        {QString(u'E' + kCodigo), QStringLiteral("303E"), QStringLiteral("1")},
        [&](const QVector<QVariant>& f) {
            guardados.insert({f[0].toInt(), f[1].toInt()}, f[2].toDouble());
            return true;
        });
    for (const Casilla303& c : kCasillas) {
        ASSERT_TRUE(guardados.contains({c.hoja, c.numero})) << c.oficial;
        EXPECT_DOUBLE_EQ(guardados.value({c.hoja, c.numero}), c.valor) << c.oficial;
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace importar_303_ventanas
