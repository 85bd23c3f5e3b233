#include "escenario_ventanas.h"

#include "apoyo/apoyo.h"
#include "apoyo/espera_quieta.h"
#include "core/bases_datos.h"
#include "core/principal.h"
#include "entries/movimientos.h"
#include "platform/ui/teclas_adelantadas.h"
#include "taxpayers/datos_contribuyente.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace teclas_adelantadas {

[[maybe_unused]] const auto* const kEspacioTeclas =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("TECLAS-1");

// The entry stored beforehand, with the client it made: a sale of 15 May.
const AsientoTecleado kVentaDeMayo[] = {
    {"Ingreso", "1505", "1", "Ventas", "242", "21", "200,00", "42,00", "11111111H",
     "PAPELERIA LA PLAZA SL", "46001"},
};

// Enter, typed ahead that many times.
void EncolarIntro(QObject* destino, int veces = 1) {
    for (int i = 0; i < veces; ++i)
        EncolarTecla(destino, Qt::Key_Return, QStringLiteral("\r"));
}

class TeclasAdelantadasEscenario : public EscenarioVentanas {
protected:
    TeclasAdelantadasEscenario() : EscenarioVentanas(kCodigo) { RegistrarMovimientos(); }
    ~TeclasAdelantadasEscenario() override { TeclasAdelantadas::Quitar(); }

    // The taxpayer's rows of a table, each as the values of those columns joined.
    QStringList Filas(const char* tabla, const char* columnas = "*") {
        QStringList r;
        DbDatos.recorrerFilas(
            QStringLiteral("SELECT %2 FROM %1 WHERE Codigo = ? ORDER BY Contador")
                .arg(QString::fromLatin1(tabla), QString::fromLatin1(columnas)),
            {kCodigo}, [&](const QVector<QVariant>& f) {
                QStringList celdas;
                for (const QVariant& v : f)
                    celdas << (v.metaType() == QMetaType::fromType<Importe>() ? v.value<Importe>().texto()
                                                                               : v.toString());
                r << celdas.join(u'|');
                return true;
            });
        return r;
    }
};

// A whole entry typed ahead from the main window, through the look-up of the activity, arrives
// as typed: the new entry of 07/04 for the client of that NIF is stored, the entry of 15/05 is
// left as it was and no client is made.
TEST_F(TeclasAdelantadasEscenario, UnaEntradaTecleadaDeCorridoSeGuardaComoSeTecleo) {
    AltaTienda();
    if (HasFatalFailure()) return;
    TeclearAsientos(kVentaDeMayo);
    if (HasFatalFailure()) return;
    const QStringList movimientosAntes = Filas("Movimientos");
    // The clients as the user made them; their totals are the year's, added up when the
    // taxpayer is left.
    const char* const kCliente = "Contador, Nif, Nombre, Domicilio, CodigoPostal";
    const QStringList clientesAntes = Filas("ClientesProveedores", kCliente);
    ASSERT_EQ(movimientosAntes.size(), 1);
    ASSERT_EQ(clientesAntes.size(), 1);

    // The program started as a user starts it: the main window opens the databases.
    CerrarBDs();
    instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
    instalacion.grabarIni(QStringLiteral("CopiaSeguridadBD"), QStringLiteral("N"));
    const qsizetype vistos = guion.textos().size();
    Principal principal;
    principal.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(DbDatos.isOpen());
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));

    // The handling of keys typed ahead as the program installs it at start-up.
    TeclasAdelantadas::Instalar();
    // Typed before any window opens, into the window the keyboard is on: the main window.
    QObject* aqui = QApplication::focusWidget() ? static_cast<QObject*>(QApplication::focusWidget())
                                                : static_cast<QObject*>(&principal);
    EncolarTexto(aqui, kCodigo);
    EncolarIntro(aqui, 6); // code, kind, look-up, empty day, income, general regime
    EncolarTexto(aqui, QStringLiteral("0704"));
    EncolarIntro(aqui);
    EncolarTexto(aqui, QStringLiteral("1"));
    EncolarIntro(aqui, 2); // the concept, and its name as proposed
    EncolarTexto(aqui, QStringLiteral("11111111H"));
    EncolarIntro(aqui);
    EncolarTexto(aqui, QStringLiteral("121"));
    EncolarIntro(aqui);
    EncolarTecla(aqui, Qt::Key_G, QString(), Qt::ControlModifier);
    EncolarTecla(aqui, Qt::Key_Escape, QStringLiteral("\x1b"));
    EncolarTecla(aqui, Qt::Key_Escape, QStringLiteral("\x1b"));

    // Should a key go astray, the windows it leaves open (the exit question of a stray Esc
    // among them) are closed once the program has nothing left to do, so that the test fails
    // instead of hanging.
    const GuardaQuieta guarda;
    PulsarOpcion(principal, QStringLiteral("LbOp(1)"));

    // The release of the last Esc goes to the main window once it is active again, as the
    // desktop makes it.
    principal.activateWindow();
    EXPECT_TRUE(EsperarQuieto([] { return TeclasAdelantadas::Retenidas() == 0; }));
    EXPECT_EQ(guion.textos().size(), vistos) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(Filas("ClientesProveedores", kCliente), clientesAntes);
    const QStringList movimientos = Filas("Movimientos");
    ASSERT_EQ(movimientos.size(), 2);
    EXPECT_EQ(movimientos[0], movimientosAntes[0]);
    Recordset nuevo = DbDatos.openRecordset(
        QStringLiteral("SELECT Fecha, FechaFactura, Concepto, NifClienteProveedor, ImporteFactura FROM "
                       "Movimientos WHERE Codigo = ? ORDER BY Contador DESC"),
        {kCodigo}, TipoRecordset::Snapshot);
    ASSERT_FALSE(nuevo.eof());
    EXPECT_EQ(nuevo.value(0).toString().left(10), QStringLiteral("2016-04-07"));
    EXPECT_EQ(nuevo.value(1).toString().left(10), QStringLiteral("2016-04-07"));
    EXPECT_EQ(nuevo.value(2).toString(), QStringLiteral("Ventas"));
    EXPECT_EQ(nuevo.value(3).toString(), QStringLiteral("11111111H"));
    EXPECT_DOUBLE_EQ(DineroGuardado(nuevo.value(4)), 121.0);
}

} // namespace teclas_adelantadas
