#include "escenario_ventanas.h"

#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/principal.h"
#include "taxpayers/cli_pro.h"
#include "taxpayers/datos_contribuyente.h"
#include "taxpayers/ventanas_ficheros.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace ficha_cliente_salidas {

[[maybe_unused]] const auto* const kEspacioFicha =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("SALIDAS-1");

class FichaClienteEscenario : public EscenarioVentanas {
protected:
    FichaClienteEscenario() : EscenarioVentanas(kCodigo) {}

    void Arrancar(Principal& principal) { ArrancarPrincipal(principal); }

    QStringList Filas(const char* columnas) {
        QStringList r;
        DbDatos.recorrerFilas(
            QStringLiteral("SELECT %1 FROM ClientesProveedores WHERE Codigo = ? ORDER BY Contador")
                .arg(QString::fromLatin1(columnas)),
            {kCodigo}, [&](const QVector<QVariant>& f) {
                QStringList celdas;
                for (const QVariant& v : f)
                    celdas << (v.metaType() == QMetaType::fromType<Importe>()
                                   ? QString::number(v.value<Importe>().aDouble(), 'f', 2)
                                   : v.toString().trimmed());
                r << celdas.join(u'|');
                return true;
            });
        return r;
    }
};

// The clients' folder opened from the main window, through the taxpayer window. Two clients typed
// as a user moves with Tab and the keys: the first NIF with a wrong letter left by Tab is asked
// about and corrected; the second, the same NIF, is warned of, and its name typed and never left
// before Esc and "Sí" to saving. The stored rows carry the corrected NIF and the last name typed.
TEST_F(FichaClienteEscenario, DosClientesTecleadosConTabYTeclasDeBoton) {
    RegistrarVentanasFicheros();
    AltaContribuyente(kCodigo);
    if (HasFatalFailure()) return;
    Principal principal;
    Arrancar(principal);
    if (HasFatalFailure()) return;

    const auto informacion = Dialogos::Guion::Caja{.titulo = QStringLiteral("Información")};
    guion.responder(Dialogos::Respuesta::Si,
                    QStringLiteral("No existen registros. ¿Crear un registro ahora?"), kNuevo);
    guion.responder(Dialogos::Respuesta::Si,
                    QStringLiteral("El dígito de control  'A'  de este Dni es erróneo, el "
                                   "correcto es  'Z'. ¿Desea cambiarlo?"),
                    informacion);
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("Ya existe un Cliente-Proveedor con este DNI."), informacion);
    guion.responder(Dialogos::Respuesta::Si, QStringLiteral("¿ Grabar antes de Salir ?"),
                    {.titulo = QStringLiteral("Salir")});

    bool ficha = false;
    AlMostrarse<EntradaDatos> contribuyente([&](EntradaDatos& v) {
        AlMostrarse<CliPro> clientes([&](CliPro& cli) {
            const auto tecla = [](int k, Qt::KeyboardModifiers m = {}) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
            };
            const auto activa = [&cli] {
                cli.activateWindow();
                EXPECT_TRUE(QTest::qWaitFor([&cli] { return cli.isActiveWindow(); }));
            };
            Teclear(cli.Cmp(0), QStringLiteral("12345678A"));
            tecla(Qt::Key_Tab);
            activa();
            EXPECT_EQ(QApplication::focusWidget(), cli.Cmp(1));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("PRIMERO SL"));
            Teclear(cli.Cmp(8), QStringLiteral("28001"));
            tecla(Qt::Key_N, Qt::ControlModifier); // saves the first, a second one

            Teclear(cli.Cmp(0), QStringLiteral("12345678Z"));
            tecla(Qt::Key_Tab);
            activa();
            Teclear(cli.Cmp(8), QStringLiteral("08001"));
            activa();
            Teclear(cli.Cmp(1), QStringLiteral("SEGUNDO SL"));
            tecla(Qt::Key_Escape);
            ficha = true;
        });
        QLabel* carpeta = v.LbMnt(5);
        ASSERT_NE(carpeta, nullptr);
        QTest::mousePress(carpeta, Qt::LeftButton);
        EXPECT_TRUE(clientes.vista);
        v.LbOp_Click(0);
    });
    PulsarOpcion(principal, QStringLiteral("LbOp(0)"));
    EXPECT_TRUE(contribuyente.vista);
    EXPECT_TRUE(ficha);
    EXPECT_EQ(Filas("Nif, Nombre, CodigoPostal"),
              QStringList({QStringLiteral("12345678Z|PRIMERO SL|28001"),
                           QStringLiteral("12345678Z|SEGUNDO SL|08001")}))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace ficha_cliente_salidas
