#include "entries/detalles_340.h"
#include "libro_prueba.h"

#include "core/globales.h"
#include "platform/sistema/directorios.h"
#include "platform/ui/pantalla.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using Dialogos::Respuesta;

class Detalles340 : public LibroPrueba {
protected:
    static bool Activar(QWidget& v) {
        v.show();
        v.activateWindow();
        return QTest::qWaitForWindowActive(&v);
    }
    static void Pulsar(int tecla) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla));
        QApplication::processEvents();
    }
    static void Teclear(const char* texto) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(texto));
        QApplication::processEvents();
    }
};

// A new entry shows the three defaults; a stored code out of its list shows nothing and comes
// back empty; the use date is checked; accepting marks the entry changed, leaving does not.
TEST_F(Detalles340, FechaDeUsoYMarcaDeCambio) {
    struct Caso {
        const char* fecha;
        bool acepta;
    };
    const Caso casos[] = {{"", true}, {"31/02/2016", false}, {"15/06/2016", true}, {"xx", false},
                          {"31022016", false}, {"29022016", true}};
    for (const Caso& c : casos) {
        Datos340 d;
        d.ClaveNif.clear();
        int marcas = 0;
        MovimientosMod340 v(d, [&] { ++marcas; });
        EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("Corresponde a un NIF"));
        EXPECT_EQ(v.Cmp(10)->text(), QStringLiteral("Envío o recepción de bienes para informes periciales"));
        EXPECT_EQ(v.Cmp(11)->text(), QStringLiteral("Destinatario"));
        EXPECT_EQ(d.ClaveNif, QStringLiteral("1"));
        v.Cmp(8)->setText(QString::fromLatin1(c.fecha));
        v.Cmp(3)->clear();
        if (!c.acepta)
            guion.responder(Respuesta::Aceptar, QStringLiteral("La fecha de utilización no es correcta."));
        v.aceptar();
        EXPECT_EQ(marcas, c.acepta ? 1 : 0) << c.fecha;
        EXPECT_EQ(v.result(), c.acepta ? QDialog::Accepted : QDialog::Rejected) << c.fecha;
        if (c.acepta) {
            EXPECT_EQ(d.FechaUtilizacion.has_value(), *c.fecha != 0) << c.fecha;
        }
        EXPECT_EQ(d.BaseACoste, Importe());
    }
    EXPECT_TRUE(guion.agotado());

    Datos340 d;
    d.ClaveNif = QStringLiteral("7");
    d.ProrrataAnual = Euros("1234.5");
    int marcas = 0;
    MovimientosMod340 v(d, [&] { ++marcas; });
    EXPECT_EQ(v.Cmp(1)->text(), QString());
    EXPECT_EQ(v.Cmp(5)->text(), QStringLiteral("1.234,50"));
    v.CmOp(0)->click();
    EXPECT_EQ(marcas, 0);
    EXPECT_EQ(d.ClaveNif, QStringLiteral("7"));
    MovimientosMod340 otra(d, [&] { ++marcas; });
    otra.Cmp(10)->setText(QStringLiteral("Transferencias y adquisiciones de bienes"));
    otra.aceptar();
    EXPECT_EQ(marcas, 1);
    EXPECT_EQ(d.ClaveNif, QString());
    EXPECT_EQ(d.TipoOperacion, QStringLiteral("B"));
    EXPECT_EQ(d.ProrrataAnual, Euros("1234.5"));
}

// Enter on the representative completes the NIF's control letter, asking before it replaces a
// typed one.
TEST_F(Detalles340, IntroCompletaLaLetraDelNif) {
    struct Caso {
        const char* tecleado;
        std::optional<Respuesta> pregunta; // the answer to the wrong-letter question
        const char* queda;
    };
    const Caso casos[] = {{"12345678", std::nullopt, "12345678Z"},
                          {"12345678a", Respuesta::Si, "12345678Z"},
                          {"12345678a", Respuesta::No, "12345678A"},
                          {"b1234567x", std::nullopt, "B1234567X"}};
    for (const Caso& c : casos) {
        Datos340 d;
        MovimientosMod340 v(d, {});
        ASSERT_TRUE(Activar(v));
        v.Cmp(0)->setFocus();
        Teclear(c.tecleado);
        if (c.pregunta)
            guion.responder(*c.pregunta, QStringLiteral("El dígito de control  'A'  de este Dni es erróneo, el "
                                           "correcto es  'Z'. ¿Desea cambiarlo?"),
                            {.titulo = QStringLiteral("Información"),
                             .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Informacion});
        Pulsar(Qt::Key_Return);
        EXPECT_EQ(v.Cmp(0)->text(), QString::fromLatin1(c.queda)) << c.tecleado;
        EXPECT_TRUE(v.Cmp(1)->hasFocus()) << c.tecleado;
        EXPECT_TRUE(guion.agotado()) << c.tecleado;
    }
}

// A user's run through the fields by keyboard: the list under a list field chosen with Down and
// Enter, Up back, typed characters filtered by the format, the texts re-formatted on leaving.
TEST_F(Detalles340, RecorridoConElTeclado) {
    Datos340 d;
    d.BaseACoste = Euros("1234.5");
    int marcas = 0;
    MovimientosMod340 v(d, [&] { ++marcas; });
    ASSERT_TRUE(Activar(v));
    v.Cmp(0)->setFocus();
    QApplication::processEvents();
    Pulsar(Qt::Key_Down); // Down moves on like Enter
    ASSERT_TRUE(v.Cmp(1)->hasFocus());
    ASSERT_TRUE(v.LsCmp()->isVisible());
    EXPECT_TRUE(v.ShCmp()->isVisible());
    Teclear("x"); // a list field takes no typing
    EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("Corresponde a un NIF"));
    Pulsar(Qt::Key_Down);
    ASSERT_TRUE(v.LsCmp()->hasFocus());
    Pulsar(Qt::Key_Down);
    Pulsar(Qt::Key_Return);
    EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("Se consigna el NIF/IVA"));
    ASSERT_TRUE(v.Cmp(2)->hasFocus());
    EXPECT_FALSE(v.LsCmp()->isVisible());
    Pulsar(Qt::Key_Up);
    EXPECT_TRUE(v.Cmp(1)->hasFocus());
    Pulsar(Qt::Key_Return);
    Pulsar(Qt::Key_Return);

    // The amount is edited without thousands separators and shown with them again; letters are
    // dropped; an emptied amount shows 0,00.
    ASSERT_TRUE(v.Cmp(3)->hasFocus());
    EXPECT_EQ(v.Cmp(3)->text(), QStringLiteral("1234,50"));
    v.Cmp(3)->clear();
    Teclear("98a7.5");
    EXPECT_EQ(v.Cmp(3)->text(), QStringLiteral("987,5"));
    Pulsar(Qt::Key_Return);
    EXPECT_EQ(v.Cmp(3)->text(), QStringLiteral("987,50"));
    Pulsar(Qt::Key_Return);
    ASSERT_TRUE(v.Cmp(5)->hasFocus());
    v.Cmp(5)->clear();
    Pulsar(Qt::Key_Return);
    EXPECT_EQ(v.Cmp(5)->text(), QStringLiteral("0,00"));

    // The date typed as digits is completed on leaving; the term takes digits only.
    v.Cmp(8)->setFocus();
    QApplication::processEvents();
    v.Cmp(8)->clear();
    Teclear("01072016");
    Pulsar(Qt::Key_Return);
    EXPECT_EQ(v.Cmp(8)->text(), QStringLiteral("01-07-2016"));
    v.Cmp(12)->setFocus();
    QApplication::processEvents();
    v.Cmp(12)->clear();
    Teclear("1x2");
    EXPECT_EQ(v.Cmp(12)->text(), QStringLiteral("12"));
    Pulsar(Qt::Key_Return);
    ASSERT_TRUE(v.Cmp(13)->hasFocus());
    v.Cmp(12)->setFocus();
    QApplication::processEvents();
    v.Cmp(12)->clear();
    Pulsar(Qt::Key_Up);
    EXPECT_EQ(v.Cmp(12)->text(), QStringLiteral("0"));
    v.Cmp(12)->setText(QStringLiteral("12"));

    v.CmOp(1)->click();
    EXPECT_EQ(marcas, 1);
    EXPECT_EQ(d.ClaveNif, QStringLiteral("2"));
    EXPECT_EQ(d.BaseACoste, Euros("987.5"));
    EXPECT_EQ(d.ProrrataAnual, Importe());
    EXPECT_EQ(d.FechaUtilizacion, QDate(2016, 7, 1));
    EXPECT_EQ(d.PlazoOperacion, 12);
    EXPECT_TRUE(guion.agotado());
}

// The window opens in the middle of a screen tall enough, and F1 opens the help from a field.
TEST_F(Detalles340, CentradaYConAyuda) {
    Pantalla::Fijar(QSize(15000, 12000));
    Datos340 d;
    MovimientosMod340 v(d, {});
    ASSERT_TRUE(Activar(v));
    Pantalla::Fijar(QSize());
    const QPoint centro = v.frameGeometry().center();
    EXPECT_NEAR(centro.x(), 500, 1);
    EXPECT_NEAR(centro.y(), 400, 1);

    // Without the help document the user is told so: nothing is started.
    QFile::remove(Directorios::BuscarSinMayusculas(CarpetaAnyo(), IdAplicacion + QStringLiteral(".htm")));
    v.Cmp(4)->setFocus();
    QApplication::processEvents();
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("No se ha encontrado el fichero de ayudas:\n\n") + CarpetaAnyo() +
                        IdAplicacion + QStringLiteral(".htm"),
                    {.titulo = QStringLiteral("Información")});
    Pulsar(Qt::Key_F1);
    EXPECT_TRUE(guion.agotado());
}

} // namespace
