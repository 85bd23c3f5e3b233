#include "escenario_ventanas.h"

#include "core/bases_datos.h"
#include "core/principal.h"
#include "core/propiedades_control.h"
#include "entries/movimientos.h"
#include "maintenance/lista_consulta.h"
#include "taxpayers/cli_pro.h"
#include "taxpayers/datos_contribuyente.h"
#include "taxpayers/ventanas_ficheros.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

// Named apart: the test files of this folder share one unit.
namespace hoja_pegada_escenario {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioHojaPegada =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("T-HOJ");
const QString kOtro = QStringLiteral("T-HOB");

const QString kConceptoNuevo =
    QStringLiteral(" Codigo de Concepto no existe.\n\n¿Desea dar de alta un nuevo Concepto?");
const QString kParteNueva = QStringLiteral(" No existe un Cliente-Proveedor con este NIF.\n\n"
                                           "¿Desea dar de alta un nuevo Cliente/Proveedor?");
const Dialogos::Guion::Caja kCajaNuevo{.titulo = QStringLiteral("Nuevo"),
                                       .estilo = Dialogos::Botones::SiNo};

class HojaPegada : public EscenarioVentanas {
protected:
    HojaPegada() : EscenarioVentanas(kCodigo) {
        RegistrarMovimientos();
        RegistrarImportaciones();
    }

    // A cell copied from a spreadsheet pasted over the focused box's text, then Enter.
    static void PegarEnFoco(const QString& celda) {
        auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(campo);
        QGuiApplication::clipboard()->setText(celda);
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
    }

    // A new client or supplier's NIF pasted, the question answered Yes, its name and postal code
    // pasted and the rest of its address left empty: on to the total.
    void ParteNueva(Movimientos& v, const char* nif, const char* nombre, const char* postal) {
        ASSERT_EQ(CampoConFoco(v), 9);
        guion.responder(Respuesta::Si, kParteNueva, kCajaNuevo);
        PegarEnFoco(QString::fromUtf8(nif));
        Intro();
        for (int i = 10; i <= 19; ++i) {
            ASSERT_EQ(CampoConFoco(v), i);
            if (i == 10 || i == 17)
                PegarEnFoco(QString::fromUtf8(i == 10 ? nombre : postal));
            Intro();
        }
        ASSERT_EQ(CampoConFoco(v), 20);
    }

    // The side from its open list: Down goes on to "Gasto", Up back to "Ingreso".
    void Lado(Movimientos& v, const char* lado) {
        ASSERT_EQ(CampoConFoco(v), 4);
        if (v.Cmp(4)->text() != QString::fromLatin1(lado)) {
            TeclaEnFoco(Qt::Key_Down);
            if (QByteArray(lado) != "Gasto") TeclaEnFoco(Qt::Key_Up);
        }
        Intro();
        ASSERT_EQ(v.Cmp(4)->text(), QString::fromLatin1(lado));
        ASSERT_EQ(CampoConFoco(v), 5);
        Intro();
        ASSERT_EQ(CampoConFoco(v), 6);
    }

    // A concept typed new on its side, the question answered Yes, its text pasted.
    void ConceptoNuevo(Movimientos& v, const char* texto) {
        ASSERT_EQ(CampoConFoco(v), 7);
        guion.responder(Respuesta::Si, kConceptoNuevo, kCajaNuevo);
        EscribirEnFoco(QStringLiteral("1"));
        ASSERT_EQ(CampoConFoco(v), 8);
        PegarEnFoco(QString::fromUtf8(texto));
        Intro();
        ASSERT_EQ(CampoConFoco(v), 9);
    }

    // The total pasted, the rate typed, and the entry saved with Ctrl+G.
    void TotalYGrabar(Movimientos& v, const char* total, const char* base, const char* cuota) {
        ASSERT_EQ(CampoConFoco(v), 20);
        PegarEnFoco(QString::fromUtf8(total));
        v.Cmp(28)->setFocus();
        EscribirEnFoco(QStringLiteral("21"));
        EXPECT_EQ(v.Cmp(29)->text().remove(u'.'), QString::fromLatin1(base));
        EXPECT_EQ(v.Cmp(30)->text().remove(u'.'), QString::fromLatin1(cuota));
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(CampoConFoco(v), 4);
    }

    // The taxpayer and its activity chosen in the entry window, on to the first entry's side.
    void Contribuyente(Movimientos& v, const QString& codigo) {
        ASSERT_EQ(CampoConFoco(v), 0);
        EscribirEnFoco(codigo);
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
        ASSERT_EQ(CampoConFoco(v), 4);
    }

    // The entries of a taxpayer, in the order typed: day, side, total, base, quota, NIF, and the
    // NIF and taxpayer of the client card the entry's counter names.
    static QStringList Asientos(const QString& codigo) {
        QStringList filas;
        DbDatos.recorrerFilas(
            QStringLiteral("SELECT m.Fecha, m.TipoIG, m.ImporteFactura, m.BaseImponible1, m.CuotaIva1, "
                           "m.NifClienteProveedor, c.Nif, c.Codigo FROM Movimientos m LEFT JOIN "
                           "ClientesProveedores c ON c.Contador = m.ContadorClienteProveedor "
                           "WHERE m.Codigo = ? ORDER BY m.Contador"),
            {codigo}, [&](const QVector<QVariant>& f) {
                QStringList celdas;
                celdas << f[0].toDate().toString(QStringLiteral("dd-MM")) << f[1].toString();
                for (int i = 2; i <= 4; ++i)
                    celdas << QString::number(DineroGuardado(f[i]), 'f', 2);
                for (int i = 5; i <= 7; ++i)
                    celdas << f[i].toString();
                filas << celdas.join(u'|');
                return true;
            });
        return filas;
    }
};

// A client's card pasted through the taxpayer window opened from the main window, its town chosen
// in the look-up; a shop's quarter copied from a Spanish spreadsheet into the entry window opened
// from the main window: whole dates pasted into the day boxes ("01/02/2016", " 15/03 ", "1-2-16", "010216"),
// NIFs with the blanks and line breaks a copied cell brings, amounts with thousands points
// ("12.100", "1.210"), a Repeat; then Ctrl+N to a second taxpayer, whose Repeat has nothing of the
// first one's and whose client is its own card. Every entry and card stored is checked, and the
// first taxpayer's 303 and 347 imported from the main window carry the pasted figures.
TEST_F(HojaPegada, UnTrimestrePegadoDesdeUnaHojaDeCalculo) {
    AltaTienda();
    if (HasFatalFailure()) return;
    RegistrarVentanasFicheros();
    Principal principal;
    ArrancarPrincipal(principal);
    if (HasFatalFailure()) return;

    // A client's card from the taxpayer window opened in the main window: its NIF, name and
    // postal code pasted, its town chosen in the municipality look-up, saved at Esc.
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"), kNuevo);
    guion.responder(Respuesta::Si, QStringLiteral("¿ Grabar antes de Salir ?"),
                    {.titulo = QStringLiteral("Salir")});
    bool ficha = false;
    {
        AlMostrarse<EntradaDatos> contribuyente([&](EntradaDatos& v) {
            AlMostrarse<CliPro> clientes([&](CliPro& cli) {
                // Whatever fails, the card is closed: the taxpayer window waits on it.
                const auto cerrar = qScopeGuard([&cli] {
                    if (cli.isVisible()) cli.close();
                });
                const auto activa = [&cli] {
                    cli.activateWindow();
                    EXPECT_TRUE(QTest::qWaitFor([&cli] { return cli.isActiveWindow(); }));
                };
                activa();
                const auto pegar = [](QLineEdit* campo, const QString& celda) {
                    campo->setFocus();
                    QGuiApplication::clipboard()->setText(celda);
                    campo->selectAll();
                    QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
                };
                pegar(cli.Cmp(0), QStringLiteral("12345678Z "));
                QTest::keyClick(cli.Cmp(0), Qt::Key_Tab);
                activa();
                EXPECT_EQ(cli.Cmp(0)->text(), QStringLiteral("12345678Z"));
                pegar(cli.Cmp(1), QStringLiteral("CLIENTE PEGADO SL\n"));
                pegar(cli.Cmp(2), QStringLiteral("CL"));
                pegar(cli.Cmp(8), QStringLiteral(" 28001"));
                EXPECT_EQ(cli.Cmp(8)->text(), QStringLiteral("28001"));
                cli.Cmp(9)->setFocus();
                QTest::keyClicks(cli.Cmp(9), QStringLiteral("28001"));
                bool lista = false;
                QTimer::singleShot(0, [&] {
                    auto* l = qobject_cast<ListaConsulta*>(QApplication::activeModalWidget());
                    if (!l) return;
                    lista = true;
                    const auto items = l->List1()->findItems(QStringLiteral("28001 "), Qt::MatchStartsWith);
                    if (items.isEmpty()) {
                        l->reject();
                        return;
                    }
                    l->List1()->scrollToItem(items[0]);
                    const QPoint punto = l->List1()->visualItemRect(items[0]).center();
                    QTest::mouseClick(l->List1()->viewport(), Qt::LeftButton, {}, punto);
                    QTest::mouseDClick(l->List1()->viewport(), Qt::LeftButton, {}, punto);
                });
                QTest::keyClick(cli.Cmp(9), Qt::Key_L, Qt::ControlModifier);
                EXPECT_TRUE(lista);
                activa();
                EXPECT_EQ(cli.Cmp(9)->text(), QStringLiteral("MADRID"));
                EXPECT_EQ(Tag(cli.LbOp(1)), QStringLiteral("*"));
                QTest::keyClick(cli.Cmp(9), Qt::Key_Escape);
                ficha = true;
            });
            QTest::mousePress(v.LbMnt(5), Qt::LeftButton);
            EXPECT_TRUE(clientes.vista);
            v.LbOp_Click(0);
        });
        PulsarOpcion(principal, QStringLiteral("LbOp(0)"));
        EXPECT_TRUE(contribuyente.vista);
    }
    ASSERT_TRUE(ficha);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

    // The second taxpayer and its shop, as another session left them.
    instalacion.contribuyente(kOtro);
    RsContribuyentes.requery();
    DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, Epigrafe, "
                                   "Descripcion, RegimenIVA) VALUES (?, ?, ?, ?)"),
                    {kOtro, QStringLiteral("653"), QStringLiteral("Ferreteria"), QStringLiteral("G")});
    {
        AlMostrarse<Movimientos> entradas([&](Movimientos& v) {
            Contribuyente(v, kCodigo);
            if (HasFatalFailure()) return;
            // A sale to a new client.
            Lado(v, "Ingreso");
            PegarEnFoco(QStringLiteral("01/02/2016"));
            EXPECT_EQ(v.Cmp(6)->text(), QStringLiteral("01/02"));
            Intro();
            ConceptoNuevo(v, "Ventas");
            ParteNueva(v, "B46123451 ", "DISTRIBUCIONES LEVANTE SL", " 46001");
            if (HasFatalFailure()) return;
            TotalYGrabar(v, "12.100", "10000,00", "2100,00");
            if (HasFatalFailure()) return;
            // Repeated for the same client, its day and total pasted.
            TeclaEnFoco(Qt::Key_R, Qt::ControlModifier);
            ASSERT_EQ(CampoConFoco(v), 6);
            PegarEnFoco(QStringLiteral(" 15/03 "));
            EXPECT_EQ(v.Cmp(6)->text(), QStringLiteral("15/03"));
            Intro();
            TotalYGrabar(v, "1.210", "1000,00", "210,00");
            if (HasFatalFailure()) return;
            // A purchase from a new supplier.
            Lado(v, "Gasto");
            PegarEnFoco(QStringLiteral("1-2-16"));
            Intro();
            ConceptoNuevo(v, "Compras");
            ParteNueva(v, "\t87654321X\r\n", "PEREZ MARTIN LUIS", "28009");
            if (HasFatalFailure()) return;
            TotalYGrabar(v, "3.388", "2800,00", "588,00");
            if (HasFatalFailure()) return;
            // A sale to the client of the card pasted: its NIF typed is found.
            Lado(v, "Ingreso");
            PegarEnFoco(QStringLiteral(" 20-04-2016 "));
            EXPECT_EQ(v.Cmp(6)->text(), QStringLiteral("20/04"));
            Intro();
            EscribirEnFoco(QStringLiteral("1"));
            ASSERT_EQ(CampoConFoco(v), 8);
            EXPECT_EQ(v.Cmp(8)->text(), QStringLiteral("Ventas"));
            Intro();
            ASSERT_EQ(CampoConFoco(v), 9);
            EscribirEnFoco(QStringLiteral("12345678Z"));
            EXPECT_EQ(v.Cmp(10)->text(), QStringLiteral("CLIENTE PEGADO SL"));
            TotalYGrabar(v, "2.420", "2000,00", "420,00");
            if (HasFatalFailure()) return;

            // Another taxpayer: nothing of the first one's to repeat, and the client NIF pasted
            // is looked up among its own clients.
            TeclaEnFoco(Qt::Key_N, Qt::ControlModifier);
            Contribuyente(v, kOtro);
            if (HasFatalFailure()) return;
            TeclaEnFoco(Qt::Key_R, Qt::ControlModifier);
            EXPECT_EQ(v.Cmp(8)->text(), QString());
            ASSERT_EQ(CampoConFoco(v), 4);
            Lado(v, "Ingreso");
            PegarEnFoco(QStringLiteral("010216"));
            Intro();
            ConceptoNuevo(v, "Ventas B");
            ParteNueva(v, "B46123451", "DISTRIBUCIONES LEVANTE SL", "46001");
            if (HasFatalFailure()) return;
            TotalYGrabar(v, "605", "500,00", "105,00");
            if (HasFatalFailure()) return;
            // The first Esc closes the side's open list, the second leaves.
            TeclaEnFoco(Qt::Key_Escape);
            TeclaEnFoco(Qt::Key_Escape);
            EXPECT_FALSE(v.isVisible());
        });
        PulsarOpcion(principal, QStringLiteral("LbOp(1)"));
        EXPECT_TRUE(entradas.vista);
    }
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

    EXPECT_EQ(Asientos(kCodigo),
              QStringList({QStringLiteral("01-02|I|12100.00|10000.00|2100.00|B46123451|B46123451|T-HOJ"),
                           QStringLiteral("15-03|I|1210.00|1000.00|210.00|B46123451|B46123451|T-HOJ"),
                           QStringLiteral("01-02|G|3388.00|2800.00|588.00|87654321X|87654321X|T-HOJ"),
                           QStringLiteral("20-04|I|2420.00|2000.00|420.00|12345678Z|12345678Z|T-HOJ")}));
    EXPECT_EQ(Asientos(kOtro),
              QStringList({QStringLiteral("01-02|I|605.00|500.00|105.00|B46123451|B46123451|T-HOB")}));
    // The cards made on the way, with the figures leaving each taxpayer added up.
    QStringList cartas;
    DbDatos.recorrerFilas(
        QStringLiteral("SELECT Codigo, Nif, Nombre, CodigoPostal, Poblacion, VolumenVentas, VolumenCompras "
                       "FROM ClientesProveedores ORDER BY Contador"),
        {}, [&](const QVector<QVariant>& f) {
            cartas << QStringList({f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString(),
                                   f[4].toString(),
                                   QString::number(DineroGuardado(f[5]), 'f', 2),
                                   QString::number(DineroGuardado(f[6]), 'f', 2)})
                          .join(u'|');
            return true;
        });
    EXPECT_EQ(cartas,
              QStringList({QStringLiteral("T-HOJ|12345678Z|CLIENTE PEGADO SL|28001|MADRID|2420.00|0.00"),
                           QStringLiteral("T-HOJ|B46123451|DISTRIBUCIONES LEVANTE SL|46001||13310.00|0.00"),
                           QStringLiteral("T-HOJ|87654321X|PEREZ MARTIN LUIS|28009||0.00|3388.00"),
                           QStringLiteral("T-HOB|B46123451|DISTRIBUCIONES LEVANTE SL|46001||605.00|0.00")}));

    // The first quarter's 303: the pasted sales and the purchase.
    bool abierto = false;
    AbrirImpreso(principal, QStringLiteral("303"), QStringLiteral("1"), kCodigo, [&](VentanaImpreso& f) {
        abierto = true;
        ImportarEnVentana(f);
        f.Accion(QStringLiteral("Menu(25)"))->trigger();
    });
    ASSERT_TRUE(abierto);
    const auto iva = GuardadosImpreso(kCodigo, QStringLiteral("303E"), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(iva.value({1, 1}).first, 11000);  // [07]
    EXPECT_DOUBLE_EQ(iva.value({1, 3}).first, 2310);   // [09]
    EXPECT_DOUBLE_EQ(iva.value({1, 43}).first, 2800);  // [28]
    EXPECT_DOUBLE_EQ(iva.value({1, 22}).first, 588);   // [29]

    // The year's 347: the client with his two sales, the supplier with his purchase.
    abierto = false;
    AbrirImpreso(principal, QStringLiteral("347"), QStringLiteral("A"), kCodigo, [&](VentanaImpreso& f) {
        abierto = true;
        ImportarEnVentana(f);
        f.Accion(QStringLiteral("Menu(25)"))->trigger();
    });
    ASSERT_TRUE(abierto);
    const auto terceros = GuardadosImpreso(kCodigo, QStringLiteral("347E"), QStringLiteral("A"));
    EXPECT_EQ(terceros.value({1, 2}).second, QStringLiteral("B46123451"));
    EXPECT_EQ(terceros.value({1, 9}).second, QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(terceros.value({1, 16}).first, 13310);
    EXPECT_DOUBLE_EQ(terceros.value({1, 19}).first, 13310); // the first quarter
    EXPECT_DOUBLE_EQ(terceros.value({1, 20}).first, 0);
    EXPECT_EQ(terceros.value({1, 27}).second, QStringLiteral("87654321X"));
    EXPECT_EQ(terceros.value({1, 34}).second, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(terceros.value({1, 41}).first, 3388);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

} // namespace hoja_pegada_escenario
