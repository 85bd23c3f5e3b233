#include "maintenance/buscar.h"

#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/rutinas_tablas.h"
#include "maintenance/buscar_valor.h"
#include "platform/ui/dialogos_guion.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class BuscarPrueba : public ::testing::Test {
protected:
    BuscarPrueba() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, Apl1) "
                                         "VALUES ('A10', '1H', 'GARCÍA', 1)"));
        // Linked into the data database, it is still searched once.
        AtacharFichero(QStringLiteral("Contribuyentes"), QString(), RutaGeneral(), DbDatos);
        DbDatos.execute(QStringLiteral("INSERT INTO CodigosTraspasados (Codigo, DiaHora) VALUES "
                                       "('A10', 'García')"));
        Cliente(QStringLiteral("García López"));
        DbDatos.execute(QStringLiteral("INSERT INTO Representantes (Codigo, Nif, Apellido1) VALUES "
                                       "('A10', '2J', 'garcia sin acento')"));
        DbDatos.execute(QStringLiteral("INSERT INTO Representantes (Codigo, Nif, Apellido1) VALUES "
                                       "('A10', '3K', 'Garcíez')"));
        DbDatos.execute(QStringLiteral("INSERT INTO Representantes (Codigo, Nif, Apellido1) VALUES "
                                       "('A10', '4L', 'de García')"));
    }
    ~BuscarPrueba() override { CerrarBDs(); }

    static void Cliente(const QString& nombre) {
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre) "
                                       "VALUES ('A10', '9Z', ?)"),
                        {nombre});
    }

    static QStringList BuscarEnAmbas(const QString& texto, const AvisosBuscarValor& avisos = {}) {
        QStringList lineas;
        const QString buscado = texto.toUpper();
        if (BuscarValor(DbGeneral, buscado, lineas, avisos))
            BuscarValor(DbDatos, buscado, lineas, avisos);
        return lineas;
    }

    static QStringList Tablas(const QStringList& lineas) {
        QStringList t;
        for (const QString& l : lineas)
            t.append(l.left(25).trimmed());
        return t;
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
};

TEST_F(BuscarPrueba, EncuentraEnCadaTablaSalvoLosCodigosTraspasados) {
    const QStringList lineas = BuscarEnAmbas(QStringLiteral("garcía"));
    // One match in the general database: no separator after it; then one per data table.
    EXPECT_EQ(Tablas(lineas),
              QStringList({"Contribuyentes", "ClientesProveedores", "-", "Representantes", "-"}));
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("Contribuyentes           A10|GARCÍA|")));
    ASSERT_EQ(lineas.size(), 5);
    EXPECT_TRUE(lineas[3].contains(QStringLiteral("|de García|")));
    EXPECT_EQ(LineaEncontrada(QStringLiteral("UnNombreDeTablaMuyLargoQueSeCorta"), QStringLiteral("x|")),
              QStringLiteral("UnNombreDeTablaMuyLargoQu") + QStringLiteral("x|"));

    // The values are joined by "|": a text across two fields is found.
    EXPECT_EQ(Tablas(BuscarEnAmbas(QStringLiteral("a10|garcía|"))), QStringList({"Contribuyentes"}));
    EXPECT_TRUE(BuscarEnAmbas(QStringLiteral("no existe en ningún sitio")).isEmpty());
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

TEST_F(BuscarPrueba, SeCancelaEntreFilas) {
    Espacio().beginTrans();
    for (int i = 0; i < 1200; ++i)
        Cliente(QStringLiteral("Cliente %1").arg(i));
    Espacio().commitTrans();
    int preguntas = 0;
    AvisosBuscarValor avisos;
    avisos.cancelar = [&] { return ++preguntas == 2; };
    QStringList lineas;
    EXPECT_FALSE(BuscarValor(DbDatos, QStringLiteral("CLIENTE"), lineas, avisos));
    EXPECT_EQ(preguntas, 2);
    // The rows read before the second question, all but the fixture's client.
    EXPECT_EQ(lineas.size(), 2 * 512 - 2);
}

// A table that fails to read goes to the reporter with its name: a retry reads it again and
// keeps what it finds; any other answer ends this database's search there, without that
// table's lines.
TEST_F(BuscarPrueba, ErrorDeUnaTablaSeInformaYSeReintenta) {
    const auto rehacer = [] {
        DbDatos.execute(QStringLiteral("CREATE TABLE [Representantes] ([Codigo] TEXT(9), "
                                       "[Apellido1] TEXT(20))"));
        DbDatos.execute(QStringLiteral("INSERT INTO Representantes (Codigo, Apellido1) VALUES "
                                       "('A10', 'García')"));
    };
    for (const bool reintentar : {false, true}) {
        SCOPED_TRACE(reintentar);
        // The tables the search reads after Representantes.
        QStringList todas, ninguna;
        AvisosBuscarValor cuenta;
        cuenta.tabla = [&](const QString& t) { todas.append(t); };
        BuscarValor(DbDatos, QStringLiteral("NADA ASI"), ninguna, cuenta);
        const qsizetype despues = todas.size() - todas.indexOf(QStringLiteral("Representantes")) - 1;
        if (!reintentar) {
            ASSERT_GT(despues, 0);
        }

        QStringList anunciadas;
        AvisosBuscarValor avisos;
        avisos.tabla = [&](const QString& tabla) {
            anunciadas.append(tabla);
            // The table goes between the list of tables and its reading.
            if (tabla == u"Representantes")
                DbDatos.execute(QStringLiteral("DROP TABLE [Representantes]"));
        };
        InformadorGrabador informador;
        informador.responder = [&](const InformadorGrabador::Llamada&) {
            if (!reintentar)
                return RespuestaError::Otro;
            rehacer();
            return RespuestaError::Reintentar;
        };
        QStringList lineas;
        EXPECT_TRUE(BuscarValor(DbDatos, QStringLiteral("GARCÍA"), lineas, avisos));
        ASSERT_EQ(informador.llamadas.size(), 1);
        EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("BuscarValor()"));
        EXPECT_EQ(informador.llamadas[0].contexto, QStringLiteral("Representantes"));
        EXPECT_EQ(anunciadas.count(QStringLiteral("Representantes")), 1);
        // The tables after it are searched only after a retry.
        EXPECT_EQ(anunciadas.size() - anunciadas.indexOf(QStringLiteral("Representantes")) - 1,
                  reintentar ? despues : 0);
        if (reintentar) {
            EXPECT_EQ(Tablas(lineas), QStringList({"ClientesProveedores", "Representantes", "-"}));
            EXPECT_EQ(lineas.value(1), LineaEncontrada(QStringLiteral("Representantes"),
                                                       QStringLiteral("A10|García|")));
        } else {
            EXPECT_EQ(Tablas(lineas), QStringList({"ClientesProveedores"}));
            rehacer();
        }
    }
}

TEST_F(BuscarPrueba, VentanaAvisaSinTextoYSinResultado) {
    Buscar ventana;
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ventana.Cmp(0)->setFocus();
    QTest::keyClick(ventana.Cmp(0), Qt::Key_Return);
    ventana.Cmp(0)->setText(QStringLiteral("inexistente"));
    QTest::keyClick(ventana.Cmp(0), Qt::Key_Return);
    EXPECT_EQ(guion.textos(),
              QStringList({"Se ha de informar el valor que se desea buscar.",
                           "El valor a buscar no se ha encontrado."}));
    EXPECT_EQ(guion.mostrados()[1].titulo, QStringLiteral("Información"));
    EXPECT_TRUE(ventana.Cmp(0)->hasFocus());
    EXPECT_EQ(ventana.LsRes()->count(), 0);

    ventana.Cmp(0)->setText(QStringLiteral("  Garcíez "));
    QTest::mouseClick(ventana.CmOp(1), Qt::LeftButton);
    ASSERT_EQ(ventana.LsRes()->count(), 1);
    EXPECT_EQ(ventana.LsRes()->currentRow(), 0);
    EXPECT_TRUE(ventana.LsRes()->hasFocus());
    EXPECT_TRUE(ventana.LbTabla()->text().isEmpty());
    EXPECT_TRUE(ventana.isVisible());
}

TEST_F(BuscarPrueba, SalirDuranteLaBusquedaLaDetiene) {
    Espacio().beginTrans();
    for (int i = 0; i < 1100; ++i)
        Cliente(QStringLiteral("Cliente %1").arg(i));
    Espacio().commitTrans();
    Buscar ventana;
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ventana.Cmp(0)->setText(QStringLiteral("cliente"));
    bool buscando = false;
    QTimer::singleShot(0, &ventana, [&] {
        buscando = ventana.buscando();
        QTest::mouseClick(ventana.CmOp(0), Qt::LeftButton);
    });
    ventana.buscar();
    EXPECT_TRUE(buscando);
    EXPECT_TRUE(ventana.cancelada());
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_LT(ventana.LsRes()->count(), 1100);
}

} // namespace
