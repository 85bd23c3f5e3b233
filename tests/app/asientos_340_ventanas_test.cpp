#include "escenario_ventanas.h"

#include "core/bases_datos.h"
#include "core/principal.h"
#include "entries/detalles_340.h"
#include "entries/movimientos.h"

#include <QLineEdit>
#include <QTest>

// Named apart: the test files of this folder share one unit.
namespace asientos_340_ventanas {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioAsientos340 =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("T-340");

// The quarter of a general-regime shop, as typed (base and quota worked back from the total):
//   15/01 sale 1.210,00 at 21 %, with its model-340 details: 1.000,00 + 210,00
//   20/01 Repeat of it:            363,00:                      300,00 +  63,00
//   F5 onto the first sale, then Repeat of the last one (20/01), on 05/02, 242,00: 200,00 + 42,00
//   20/01 363,00 again, with model-340 details: "Ya existe un movimiento..." answered No
//   20/02 purchase 484,00 at 21 %:                              400,00 +  84,00
// So [07] = 1.500,00, [09] = 315,00, [28] = 400,00, [29] = 84,00, [27] = 315,00, [45] = 84,00,
// [46] = 231,00.
const AsientoTecleado kVenta = {"Ingreso", "1501", "1", "Ventas", "1210", "21", "1.000,00", "210,00"};
const AsientoTecleado kDuplicada = {"Ingreso", "2001", "1", nullptr, "363", "21", "300,00", "63,00"};
const AsientoTecleado kCompra = {"Gasto", "2002", "1", "Mercaderias", "484", "21", "400,00", "84,00"};

struct Casilla303 {
    int hoja, numero;
    double valor;
    const char* oficial;
};
const Casilla303 kCasillas[] = {
    {1, 1, 1500, "[07]"}, {1, 3, 315, "[09]"}, {1, 43, 400, "[28]"}, {1, 22, 84, "[29]"},
    {1, 21, 315, "[27]"}, {1, 27, 84, "[45]"}, {1, 28, 231, "[46]"},
};

class Asientos340Ventanas : public EscenarioVentanas {
protected:
    Asientos340Ventanas() : EscenarioVentanas(kCodigo) {
        RegistrarMovimientos();
        RegistrarImportaciones();
    }

    void Arrancar(Principal& principal) { ArrancarPrincipal(principal); }

    // Model-340 details typed through "Modelo   &340" and accepted.
    void Detalles340(Movimientos& v, const QString& representante, const QString& rectificada) {
        AlMostrarse<MovimientosMod340> detalles([&](MovimientosMod340& d) {
            d.Cmp(0)->setText(representante);
            d.Cmp(4)->setText(rectificada);
            d.Cmp(8)->setText(QStringLiteral("10-02-2016"));
            d.Cmp(9)->setText(QStringLiteral("Torno"));
            EXPECT_TRUE(d.aceptar());
        });
        v.Cm340()->click();
        EXPECT_TRUE(detalles.vista);
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow() && QApplication::focusWidget(); }));
    }

    // Repeat of the last entry saved, its day and total typed, saved.
    void Repetir(Movimientos& v, const char* dia, const char* total) {
        ASSERT_EQ(CampoConFoco(v), 4);
        TeclaEnFoco(Qt::Key_R, Qt::ControlModifier);
        ASSERT_EQ(CampoConFoco(v), 6);
        EscribirEnFoco(QString::fromLatin1(dia));
        ASSERT_EQ(CampoConFoco(v), 20);
        EscribirEnFoco(QString::fromLatin1(total));
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(CampoConFoco(v), 4);
    }
};

// The quarter typed in the entry window opened from the main window, with Repeat, F5 and a No to
// the duplicate question among the entries; then the first quarter's 303 opened from the same
// main window, imported and saved. Each stored entry carries its own concept marks and only the
// model-340 details typed for it; the form's boxes and stored rows are the quarter's sums.
TEST_F(Asientos340Ventanas, UnTrimestreConRepetirF5YNoAlDuplicado) {
    AltaTienda();
    if (HasFatalFailure()) return;
    Principal principal;
    Arrancar(principal);
    if (HasFatalFailure()) return;
    {
        AlMostrarse<Movimientos> entradas([&](Movimientos& v) {
            ASSERT_EQ(CampoConFoco(v), 0);
            EscribirEnFoco(kCodigo);
            ASSERT_EQ(CampoConFoco(v), 2);
            {
                AlMostrarse<BrwMnt> actividades(
                    [](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
                Intro();
                EXPECT_TRUE(actividades.vista);
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
            ASSERT_EQ(CampoConFoco(v), 3);
            Intro();
            Detalles340(v, QStringLiteral("B87654321"), QStringLiteral("F-9"));
            Asentar(v, kVenta);
            if (HasFatalFailure()) return;
            Repetir(v, "2001", "363");
            if (HasFatalFailure()) return;
            TeclaEnFoco(Qt::Key_F5);
            EXPECT_EQ(v.Cmp(6)->text(), QStringLiteral("15-01"));
            EXPECT_EQ(v.valores340().NifRepresentante, QStringLiteral("B87654321"));
            Repetir(v, "0502", "242");
            if (HasFatalFailure()) return;
            Detalles340(v, QStringLiteral("B11111112"), QStringLiteral("F-10"));
            guion.responder(Respuesta::No,
                            QStringLiteral("Ya existe un movimiento con la misma fecha e importe\n\n"
                                           "¿Desea grabar el movimiento?"),
                            {.titulo = QStringLiteral("Información"),
                             .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
            Asentar(v, kDuplicada);
            if (HasFatalFailure()) return;
            Asentar(v, kCompra);
            if (HasFatalFailure()) return;
            // The first Esc closes the side's open list, the second leaves.
            TeclaEnFoco(Qt::Key_Escape);
            TeclaEnFoco(Qt::Key_Escape);
            EXPECT_FALSE(v.isVisible());
        });
        PulsarOpcion(principal, QStringLiteral("LbOp(1)"));
        EXPECT_TRUE(entradas.vista);
    }

    // The rows stored, in the order typed: day, side, total, concept marks, 340 details.
    QStringList filas;
    DbDatos.recorrerFilas(
        QStringLiteral("SELECT Fecha, TipoIG, ImporteFactura, IvaDeducible1, IRPF1, C3471, "
                       "NifRepresentante, IdFacturaRectificativa, FechaUtilizacion, IdentificacionBien, "
                       "NumAdqIntracomunitaria FROM Movimientos WHERE Codigo = ? ORDER BY Contador"),
        {kCodigo}, [&](const QVector<QVariant>& f) {
            QStringList celdas;
            for (const QVariant& v : f)
                celdas << (v.metaType() == QMetaType::fromType<Importe>() ? v.value<Importe>().texto()
                                                                           : v.toString().left(10));
            filas << celdas.join(u'|');
            return true;
        });
    EXPECT_EQ(filas, (QStringList{
                         QStringLiteral("2016-01-15|I|1210|Sí|Sí|Sí|B87654321|F-9|2016-02-10|Torno|0"),
                         QStringLiteral("2016-01-20|I|363|Sí|Sí|Sí|||||0"),
                         QStringLiteral("2016-02-05|I|242|Sí|Sí|Sí|||||0"),
                         QStringLiteral("2016-02-20|G|484|Sí|Sí|Sí|||||0"),
                     }));

    QList<double> mostrados;
    AbrirImpreso(principal, QStringLiteral("303"), QStringLiteral("1"), kCodigo, [&](VentanaImpreso& f) {
        ImportarEnVentana(f);
        for (const Casilla303& c : kCasillas)
            mostrados << f.Impreso().campo(c.hoja, c.numero).ValorNume;
        f.Accion(QStringLiteral("Menu(25)"))->trigger();
        EXPECT_EQ(f.EstadoCambios(), 0);
    });
    ASSERT_EQ(mostrados.size(), std::ssize(kCasillas));
    for (qsizetype i = 0; i < mostrados.size(); ++i)
        EXPECT_DOUBLE_EQ(mostrados[i], kCasillas[i].valor) << kCasillas[i].oficial;
    const auto guardados = GuardadosImpreso(kCodigo, QStringLiteral("303E"), QStringLiteral("1"));
    for (const Casilla303& c : kCasillas) {
        ASSERT_TRUE(guardados.contains({c.hoja, c.numero})) << c.oficial;
        EXPECT_DOUBLE_EQ(guardados.value({c.hoja, c.numero}).first, c.valor) << c.oficial;
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
}

// Invoice dates typed as a day and month in the entry window opened from the main window: each is
// stored in the year nearest its entry's date, shown beside it when it is not 2016, and the one
// copied from the entry's date follows the date corrected and left with Tab.
TEST_F(Asientos340Ventanas, LaFechaDeFacturaEnElAnoMasCercano) {
    AltaTienda();
    if (HasFatalFailure()) return;
    Principal principal;
    Arrancar(principal);
    if (HasFatalFailure()) return;
    struct Caso {
        const char* dia;
        const char* factura;   // nullptr: the copy of the day
        const char* corregido; // nullptr: the day stays
        const char* ano;
        const char* total;
    };
    const Caso casos[] = {
        {"0501", "2812", nullptr, "año 2015", "121"},
        {"3004", "1005", nullptr, "", "242"},
        {"0103", nullptr, "2902", "", "363"},
    };
    {
        AlMostrarse<Movimientos> entradas([&](Movimientos& v) {
            ASSERT_EQ(CampoConFoco(v), 0);
            EscribirEnFoco(kCodigo);
            ASSERT_EQ(CampoConFoco(v), 2);
            {
                AlMostrarse<BrwMnt> actividades(
                    [](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
                Intro();
                EXPECT_TRUE(actividades.vista);
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
            ASSERT_EQ(CampoConFoco(v), 3);
            Intro();
            Asentar(v, kVenta);
            if (HasFatalFailure()) return;
            for (const Caso& c : casos) {
                SCOPED_TRACE(c.dia);
                ASSERT_EQ(CampoConFoco(v), 4);
                Intro();
                Intro();
                ASSERT_EQ(CampoConFoco(v), 6);
                EscribirEnFoco(QString::fromLatin1(c.dia));
                ASSERT_EQ(CampoConFoco(v), 7);
                EscribirEnFoco(QStringLiteral("1"));
                ASSERT_EQ(CampoConFoco(v), 8);
                Intro();
                ASSERT_EQ(CampoConFoco(v), 9);
                EscribirEnFoco(QString());
                ASSERT_EQ(CampoConFoco(v), 20);
                EscribirEnFoco(QString::fromLatin1(c.total));
                if (c.factura) {
                    v.Cmp(23)->setFocus();
                    EscribirEnFoco(QString::fromLatin1(c.factura));
                }
                if (c.corregido) {
                    v.Cmp(6)->setFocus();
                    QTest::keyClicks(v.Cmp(6), QString::fromLatin1(c.corregido));
                    TeclaEnFoco(Qt::Key_Tab);
                }
                EXPECT_EQ(v.LbAnoFactura()->text(), QString::fromUtf8(c.ano));
                TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
                EXPECT_EQ(CampoConFoco(v), 4);
            }
            TeclaEnFoco(Qt::Key_Escape);
            TeclaEnFoco(Qt::Key_Escape);
            EXPECT_FALSE(v.isVisible());
        });
        PulsarOpcion(principal, QStringLiteral("LbOp(1)"));
        EXPECT_TRUE(entradas.vista);
    }
    QStringList filas;
    DbDatos.recorrerFilas(QStringLiteral("SELECT Fecha, FechaFactura, ImporteFactura FROM "
                                         "Movimientos WHERE Codigo = ? ORDER BY Contador"),
                          {kCodigo}, [&](const QVector<QVariant>& f) {
                              filas << f[0].toString().left(10) + u'|' +
                                           f[1].toString().left(10) + u'|' +
                                           f[2].value<Importe>().texto();
                              return true;
                          });
    EXPECT_EQ(filas, (QStringList{
                         QStringLiteral("2016-01-15|2016-01-15|1210"),
                         QStringLiteral("2016-01-05|2015-12-28|121"),
                         QStringLiteral("2016-04-30|2016-05-10|242"),
                         QStringLiteral("2016-02-29|2016-02-29|363"),
                     }));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
}

} // namespace asientos_340_ventanas
