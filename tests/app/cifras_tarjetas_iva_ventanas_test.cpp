#include "escenario_ventanas.h"

#include "apoyo/ficheros_prueba.h"
#include "forms/output/registrar_salida.h"
#include "taxpayers/actividad_iva.h"
#include "taxpayers/modulos_empre.h"

#include <QLineEdit>
#include <QTest>

// Named apart: the test files of this folder share one unit.
namespace cifras_tarjetas_iva_ventanas {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioCifrasTarjetas =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("T-CIFRAS");

class CifrasTarjetasIvaVentanas : public EscenarioVentanas {
protected:
    CifrasTarjetasIvaVentanas() : EscenarioVentanas(kCodigo) {
        RegistrarActividadesIva();
        RegistrarVentanasModulos();
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }

    static void Tecla(int tecla, Qt::KeyboardModifiers estado = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla), estado);
    }

    // A left click on the folder tab of the taxpayer window, opened from the main window; accion
    // works the card and leaves it, and the taxpayer window is active again.
    static void Carpeta(EntradaDatos& v, int carpeta, std::function<void(ActividadIva&)> accion) {
        AlMostrarse<ActividadIva> al(std::move(accion));
        QTest::mousePress(v.LbMnt(carpeta), Qt::LeftButton);
        EXPECT_TRUE(al.vista) << carpeta;
        EXPECT_EQ(QApplication::activeModalWidget(), &v) << carpeta;
        v.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
    }

    // A money column of the taxpayer's only row of the table.
    static double Columna(const QString& tabla, const char* columna) {
        Recordset rs = DbDatos.openRecordset(QStringLiteral("SELECT [%1] FROM [%2] WHERE Codigo = ?")
                                                 .arg(QString::fromLatin1(columna), tabla),
                                             {kCodigo}, TipoRecordset::Snapshot);
        return rs.eof() ? -1 : DineroGuardado(rs.value(0));
    }
};

// From the main window, the taxpayer's IGIC and VAT cards filled as an adviser fills them: the
// Canary bar's staff module named, 2 units, a price typed after them and typed again (1.000,00,
// then 1.500,00), 25 % a quarter: 3.000,00 a year and 750,00 a quarter; the café (VAT 419.1)
// first taken under another epigraph with a unit, the epigraph changed and the card refilled,
// 2 units and the price typed over as 1.000,00: 2.000,00 a year and 6 % a quarter, 120,00. The
// rows store those figures; the first quarter's 421 and 303 imported from them carry them and
// are written to their files.
TEST_F(CifrasTarjetasIvaVentanas, TarjetasRellenadasLleganAl421YAl303) {
    AltaTienda();
    if (HasFatalFailure()) return;
    Principal principal;
    ArrancarPrincipal(principal);
    if (HasFatalFailure()) return;

    bool tarjetas = false;
    AlMostrarse<EntradaDatos> contribuyente([&](EntradaDatos& v) {
        guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                        kNuevo);
        guion.responder(Respuesta::Aceptar, QStringLiteral("El epígrafe 6731 no existe."),
                        {.titulo = QStringLiteral("Información")});
        Carpeta(v, 9, [](ActividadIva& w) {
            EXPECT_EQ(w.impuesto(), Impuesto::IGIC);
            w.Cmp(7)->setText(QStringLiteral("IVA simplificado"));
            Teclear(w.Cmp(1), QStringLiteral("6731"));
            Tecla(Qt::Key_Return);
            Teclear(w.Cmp(2), QStringLiteral("Bar Teide"));
            Teclear(w.Cmp(35), QStringLiteral("Personal"));
            Teclear(w.Cmp(57), QStringLiteral("25"));
            Teclear(w.Cmp(12), QStringLiteral("2"));
            Teclear(w.Cmp(42), QStringLiteral("1000"));
            Tecla(Qt::Key_Tab);
            Teclear(w.Cmp(42), QStringLiteral("1500"));
            Tecla(Qt::Key_Tab);
            EXPECT_EQ(w.Cmp(56)->text(), QStringLiteral("3.000,00"));
            EXPECT_EQ(w.Cmp(31)->text(), QStringLiteral("750,00"));
            Tecla(Qt::Key_G, Qt::ControlModifier);
            w.LbOp_Click(0);
        });
        guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                        kNuevo);
        guion.responder(Respuesta::Si,
                        QStringLiteral("El epígrafe ha cambiado. ¿Desea inicializar los campos?"),
                        {.titulo = QStringLiteral("Información"),
                         .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        Carpeta(v, 4, [](ActividadIva& w) {
            EXPECT_EQ(w.impuesto(), Impuesto::IVA);
            w.Cmp(7)->setText(QStringLiteral("IVA simplificado"));
            Teclear(w.Cmp(1), QStringLiteral("4192"));
            Tecla(Qt::Key_Return);
            Teclear(w.Cmp(12), QStringLiteral("1"));
            Teclear(w.Cmp(1), QStringLiteral("4191"));
            Tecla(Qt::Key_Return);
            EXPECT_EQ(w.Cmp(12)->text(), QStringLiteral("0,00"));
            EXPECT_EQ(w.Cmp(31)->text(), QStringLiteral("0,00"));
            Teclear(w.Cmp(2), QStringLiteral("Cafe Sol"));
            Teclear(w.Cmp(12), QStringLiteral("2"));
            Teclear(w.Cmp(42), QStringLiteral("1000"));
            Tecla(Qt::Key_Tab);
            EXPECT_EQ(w.Cmp(56)->text(), QStringLiteral("2.000,00"));
            EXPECT_EQ(w.Cmp(31)->text(), QStringLiteral("120,00"));
            Tecla(Qt::Key_G, Qt::ControlModifier);
            w.LbOp_Click(0);
        });
        tarjetas = true;
        v.LbOp_Click(0);
    });
    PulsarOpcion(principal, QStringLiteral("LbOp(0)"));
    EXPECT_TRUE(contribuyente.vista);
    ASSERT_TRUE(tarjetas);

    const QString igic = QStringLiteral("IGIC");
    const QString iva = QStringLiteral("Iva");
    EXPECT_DOUBLE_EQ(Columna(igic, "Precio1"), 1500);
    EXPECT_DOUBLE_EQ(Columna(igic, "Rendimiento1"), 3000);
    EXPECT_DOUBLE_EQ(Columna(igic, "RendimientoPrevio"), 3000);
    EXPECT_DOUBLE_EQ(Columna(igic, "CuotaTrimestre1"), 750);
    EXPECT_DOUBLE_EQ(Columna(iva, "Precio1"), 1000);
    EXPECT_DOUBLE_EQ(Columna(iva, "Rendimiento1"), 2000);
    EXPECT_DOUBLE_EQ(Columna(iva, "RendimientoPrevio"), 2000);
    EXPECT_DOUBLE_EQ(Columna(iva, "CuotaTrimestre1"), 120);

    // The 421 of the first quarter: the activity's yearly quota, its units and the quarter's
    // quota, saved (this version writes no file of the 421).
    DirectorioPrueba envios;
    AbrirImpreso(principal, QStringLiteral("421"), QStringLiteral("1"), kCodigo, [&](VentanaImpreso& f) {
        ImportarEnVentana(f);
        EXPECT_DOUBLE_EQ(f.Impreso().campo(1, 1).ValorNume, 3000);
        EXPECT_DOUBLE_EQ(f.Impreso().campo(1, 25).ValorNume, 2);
        EXPECT_DOUBLE_EQ(f.Impreso().campo(1, 6).ValorNume, 750);
        // Its file asked for, as an adviser tries: this version has none to write.
        GrabacionRechazada(f, envios.ruta(),
                           QStringLiteral("La salida del modelo 421 no está disponible en esta "
                                          "versión."));
        f.Accion(QStringLiteral("Menu(25)"))->trigger();
        EXPECT_EQ(f.EstadoCambios(), 0);
    });
    EXPECT_DOUBLE_EQ(GuardadosHoja(kCodigo, QStringLiteral("421E"), QStringLiteral("1"), 1).value(6, -1),
                     750);
    // The 303 of the first quarter: the café's block of the simplified regime (page 2), module
    // 1's 2 units at 1.000,00, the year's quota and the quarter's.
    AbrirImpreso(principal, QStringLiteral("303"), QStringLiteral("1"), kCodigo, [&](VentanaImpreso& f) {
        ImportarEnVentana(f);
        EXPECT_DOUBLE_EQ(f.Impreso().campo(2, 11).ValorNume, 2);
        EXPECT_DOUBLE_EQ(f.Impreso().campo(2, 12).ValorNume, 2000);
        EXPECT_DOUBLE_EQ(f.Impreso().campo(2, 25).ValorNume, 2000);
        EXPECT_DOUBLE_EQ(f.Impreso().campo(2, 29).ValorNume, 120);
        f.Accion(QStringLiteral("Menu(25)"))->trigger();
        EXPECT_EQ(f.EstadoCambios(), 0);
        EXPECT_FALSE(GrabarTelematico(f, envios.ruta()).isEmpty());
    });
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
}

// An objective-estimation card stored with the figures of an earlier input (net yield 123,45 and
// instalment 4,94 in the first quarter) whose epigraph has no legal row: opened through the
// taxpayer window it says so and shows no figure; left with "Sí" to saving, the row stores 0,
// and the first quarter's 131 imported from it carries no yield and no instalment of it.
TEST_F(CifrasTarjetasIvaVentanas, TarjetaDeModulosSinFilaLegalNoLlegaAl131) {
    AltaContribuyente(kCodigo, [&](EntradaDatos& contribuyente) {
        DbDatos.execute(QStringLiteral("INSERT INTO [Modulos Empresariales] (Codigo, Epigrafe, "
                                       "Descripcion, Unidad1, NetoTrimestre1, CuotaTrimestre1) "
                                       "VALUES (?, '0000', 'Bar', 2, 123.45, 4.94)"),
                        {kCodigo});
        guion.responder(Respuesta::Aceptar, QStringLiteral("El epígrafe 0000 no existe."),
                        {.titulo = QStringLiteral("Información")});
        guion.responder(Respuesta::Si, QStringLiteral("¿ Grabar antes de Salir ?"),
                        {.titulo = QStringLiteral("Salir")});
        EnCarpeta<ModulosEmpre>(contribuyente, 1, [](ModulosEmpre& w) {
            EXPECT_EQ(w.Cmp(48)->text(), QStringLiteral("0,00"));
            EXPECT_EQ(w.Cmp(52)->text(), QStringLiteral("0,00"));
            w.LbOp_Click(0);
        });
    });
    if (HasFatalFailure()) return;
    EXPECT_DOUBLE_EQ(DineroGuardado(
                         DbDatos.openRecordset(QStringLiteral("SELECT NetoTrimestre1 FROM [Modulos "
                                                              "Empresariales] WHERE Codigo = ?"),
                                               {kCodigo}, TipoRecordset::Snapshot)
                             .value(0)),
                     0);
    const bool abierto = EnImpreso(QStringLiteral("131"), QStringLiteral("1"), [&](VentanaImpreso& f) {
        ImportarEnVentana(f, QStringLiteral("No ha informado el rdto. neto de la actividad del "
                                            "ejercicio anterior en la pantalla de datos de las "
                                            "actividades en modulos.\n\nEl programa aplicara la "
                                            "minoración del art. 110.3 c) del reglamento.  "));
        for (int casilla : {1, 28, 30})
            EXPECT_DOUBLE_EQ(f.Impreso().campo(1, casilla).ValorNume, 0) << casilla;
    });
    EXPECT_TRUE(abierto);
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace cifras_tarjetas_iva_ventanas
