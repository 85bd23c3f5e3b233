#include "forms/engine/toma_de_datos.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/instalacion_prueba.h"
#include "core/opciones.h"
#include "core/propiedades_control.h"
#include "forms/engine/cuestionario.h"
#include "platform/ui/dialogos_guion.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Dialogos::Respuesta;

const QString kEnviadas =
    QStringLiteral("Pantallas para la 'Toma Previa de Datos'\renviadas a la impresora.");

// The text of a PDF page by page (pages end in a form feed), blanks run together.
QStringList PaginasPdfToma(const QString& ruta) {
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << proceso.readAllStandardError().toStdString();
        return {};
    }
    QStringList paginas =
        QString::fromUtf8(proceso.readAllStandardOutput())
            .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "))
            .split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}

class TomaDeDatosPrueba : public ::testing::Test {
protected:
    TomaDeDatosPrueba() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        NombreUsuario = QStringLiteral("Asesoría Ñandú");
        RegistrarTomaDeDatos();
    }
    ~TomaDeDatosPrueba() override { NombreUsuario.clear(); }

    // Only these screens ticked.
    static void Marcar(TomaDeDatos& v, std::initializer_list<int> marcadas) {
        for (int i = 0; i < TomaDeDatos::kPantallas; ++i)
            v.ChOp(i)->setChecked(std::find(marcadas.begin(), marcadas.end(), i) != marcadas.end());
    }

    InstalacionPrueba instalacion;
    Dialogos::Guion guion;
};

// The screens offered: all ticked but the hidden non-resident one, one copy; the main window's
// option opens the window.
TEST_F(TomaDeDatosPrueba, Apertura) {
    EXPECT_TRUE(Opciones::Registrada(QStringLiteral("TomaDeDatos")));
    TomaDeDatos v;
    for (int i = 0; i < TomaDeDatos::kPantallas; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v.ChOp(i)->isChecked(), i != 9);
        EXPECT_EQ(v.ChOp(i)->isVisibleTo(&v), i != 9);
    }
    EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(SelecFrm(0), QStringLiteral("Socios"));
    EXPECT_EQ(SelecFrm(8), QString());
    EXPECT_EQ(SelecFrm(11), QStringLiteral("Perceptores"));
    EXPECT_EQ(SelecFrm(12), QString());
}

// Every screen offered, its own class's or one laid out from the dictionary, prints every entry
// field it shows and every caption that names one: none falls outside the printed area or off the
// paper, however many fields the screen has.
TEST_F(TomaDeDatosPrueba, CadaPantallaEnteraEnElArea) {
    for (int i = 0; i < TomaDeDatos::kPantallas; ++i) {
        const QString ventana = i == 0 ? QStringLiteral("EntradaDatos") : SelecFrm(i - 1);
        SCOPED_TRACE(ventana.toStdString());
        if (ventana.isEmpty()) {
            EXPECT_EQ(i, 9);
            continue;
        }
        std::unique_ptr<QWidget> pantalla = CrearPantallaToma(ventana, QStringLiteral("x"));
        ASSERT_TRUE(pantalla);
        int campos = 0;
        QStringList rotulos;
        for (QWidget* w : pantalla->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(pantalla.get())) continue;
            if (qobject_cast<QLineEdit*>(w) && IndiceControl(w) >= 0) ++campos;
            // Printed without its mnemonic mark.
            if (auto* r = qobject_cast<QLabel*>(w); r && qobject_cast<QLineEdit*>(r->buddy()))
                rotulos.append(QString(r->text()).remove(u'&'));
        }
        EXPECT_GT(campos, 0);
        int cajas = 0;
        QStringList impresos;
        int conLista = 0;
        for (const ControlCuestionario& c :
             PantallaDeVentana(pantalla.get(), QString()).controles) {
            if (!c.posicion || !DentroDelAreaImpresa(*c.posicion)) continue;
            if (c.clase == ControlCuestionario::Clase::Caja) {
                // On the paper too: printed 1800 twips to the left, within the page's lines.
                EXPECT_LE(c.posicion->right() - 1800, 11300);
                ++cajas;
                conLista += c.tag.mid(5) != u"@" ? 1 : 0;
            }
            if (c.clase == ControlCuestionario::Clase::Etiqueta) impresos.append(c.texto);
        }
        EXPECT_EQ(cajas, campos);
        for (const QString& r : rotulos)
            EXPECT_TRUE(impresos.contains(r)) << r.toStdString();
        // The fields got their tags: those with a value list carry it.
        if (ventana == u"EntradaDatos" || ventana == u"IVA") {
            EXPECT_GT(conLista, 0);
        }
    }
}

// Nothing ticked is told and asks for no printer; a cancelled printer prints nothing and says
// nothing.
TEST_F(TomaDeDatosPrueba, SinImprimir) {
    struct Caso {
        bool ninguna;
        QString mensaje;
    };
    const Caso casos[] = {{true, QStringLiteral("No hay seleccionado ningún apartado.")},
                          {false, QString()}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ninguna);
        Dialogos::Guion local;
        TomaDeDatos v;
        v.show();
        if (c.ninguna) {
            Marcar(v, {});
            local.responder(Respuesta::Aceptar, c.mensaje);
        } else {
            local.cancelar(QStringLiteral("Imprimir"));
        }
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        EXPECT_TRUE(local.agotado()) << local.sinGuion().join(u'\n').toStdString();
        EXPECT_EQ(local.mostrados().size(), 1);
        EXPECT_FALSE(local.textos().contains(kEnviadas));
    }
}

// The taxpayer screen and the clients and suppliers screen printed to a PDF: an empty copies
// field prints one copy and shows "1"; each screen has its page, its captions, and the entries of
// its value lists in the legend; a screen not ticked is not printed.
TEST_F(TomaDeDatosPrueba, CuestionariosEnPdf) {
    const QString ruta = instalacion.dir.ruta(QStringLiteral("toma.pdf"));
    TomaDeDatos v;
    v.show();
    Marcar(v, {0, 6});
    v.Cmp(0)->clear();
    guion.responderTexto(ruta, QStringLiteral("Imprimir"));
    guion.responder(Respuesta::Aceptar, kEnviadas);
    QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
    EXPECT_TRUE(guion.agotado()) << guion.sinGuion().join(u'\n').toStdString();
    EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("1"));

    const QStringList paginas = PaginasPdfToma(ruta);
    ASSERT_EQ(paginas.size(), 2);
    for (const char* esperado :
         {"Entrada de Datos", "Asesoría Ñandú", "Primer apellido", "NIF", "Código postal", "(0)",
          "A Compensar", "Devolución", "(1)", "No", "Sí"})
        EXPECT_TRUE(paginas[0].contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("Clientes")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Clientes")));
    // Two copies of the screen, one below the other: every caption twice.
    EXPECT_EQ(paginas[1].count(QStringLiteral("Nombre o razón social")), 2);
    EXPECT_EQ(paginas[0].count(QStringLiteral("Primer apellido")), 1);
    EXPECT_FALSE(paginas.join(u'\n').contains(QStringLiteral("Módulos")));
}

// Copies print each ticked screen that many times, in order.
TEST_F(TomaDeDatosPrueba, Copias) {
    const QString ruta = instalacion.dir.ruta(QStringLiteral("copias.pdf"));
    TomaDeDatos v;
    v.show();
    Marcar(v, {1, 11});
    Teclear(v.Cmp(0), QStringLiteral("2"));
    guion.responderTexto(ruta, QStringLiteral("Imprimir"));
    guion.responder(Respuesta::Aceptar, kEnviadas);
    QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
    EXPECT_TRUE(guion.agotado());
    const QStringList paginas = PaginasPdfToma(ruta);
    ASSERT_EQ(paginas.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(paginas[i].contains(QStringLiteral("Socios")), i < 2);
        EXPECT_EQ(paginas[i].contains(QStringLiteral("Representantes")), i >= 2);
    }
}

} // namespace
