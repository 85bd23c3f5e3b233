#include "informe_prueba.h"

#include "apoyo/apoyo.h"
#include "apoyo/disco_pequeno.h"
#include "platform/report/vista_previa.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/ui/dialogos_guion.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Informes;

namespace {

class VistaPreviaPrueba : public ::testing::Test {
protected:
    VistaPreviaPrueba() : vista(Clientes()) { vista.show(); }

    static Maquetacion Clientes() {
        FilasLista filas(kCamposClientes, FilasClientes(ProvinciasLargas()));
        return Maquetar(InformeClientes(), filas);
    }
    QPushButton* boton(const char* nombre) {
        return vista.findChild<QPushButton*>(QString::fromLatin1(nombre));
    }
    void pulsar(const char* nombre) {
        QPushButton* b = boton(nombre);
        ASSERT_NE(b, nullptr) << nombre;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QString paginaDe() { return vista.findChild<QLabel*>(QStringLiteral("paginaDe"))->text(); }
    QSize hoja() { return vista.findChild<QLabel*>(QStringLiteral("hoja"))->size(); }

    VistaPrevia vista;
};

} // namespace

// The buttons and keys move through the pages, never past either end; the buttons that would
// go nowhere are off.
TEST_F(VistaPreviaPrueba, NavegaPorLasPaginas) {
    const int paginas = vista.maquetacion().paginas();
    ASSERT_GE(paginas, 3);
    struct Paso {
        const char* boton;
        int tecla;
        int pagina;
    };
    const Paso pasos[] = {
        {"anterior", 0, 0},
        {"siguiente", 0, 1},
        {"siguiente", 0, 2},
        {"anterior", 0, 1},
        {"ultima", 0, paginas - 1},
        {nullptr, Qt::Key_PageDown, paginas - 1},
        {nullptr, Qt::Key_PageUp, paginas - 2},
        {nullptr, Qt::Key_Home, 0},
        {nullptr, Qt::Key_End, paginas - 1},
        {"primera", 0, 0},
    };
    EXPECT_EQ(paginaDe(), QStringLiteral("Página 1 de %1").arg(paginas));
    for (const Paso& paso : pasos) {
        SCOPED_TRACE(paso.pagina);
        if (paso.boton)
            pulsar(paso.boton);
        else
            QTest::keyClick(&vista, static_cast<Qt::Key>(paso.tecla));
        EXPECT_EQ(vista.pagina(), paso.pagina);
        EXPECT_EQ(paginaDe(), QStringLiteral("Página %1 de %2").arg(paso.pagina + 1).arg(paginas));
        EXPECT_EQ(boton("anterior")->isEnabled(), paso.pagina > 0);
        EXPECT_EQ(boton("siguiente")->isEnabled(), paso.pagina < paginas - 1);
    }
}

// The zoom list and Ctrl++ / Ctrl+- scale the page shown, within the steps offered.
TEST_F(VistaPreviaPrueba, Zoom) {
    const QSize real = hoja();
    EXPECT_NEAR(real.width(), 210 / 25.4 * 96, 1);
    auto* zoom = vista.findChild<QComboBox*>(QStringLiteral("zoom"));
    ASSERT_NE(zoom, nullptr);
    const int doble = zoom->findData(2.0);
    ASSERT_GE(doble, 0);
    zoom->setCurrentIndex(doble);
    Q_EMIT zoom->activated(doble);
    EXPECT_EQ(vista.zoom(), 2.0);
    EXPECT_NEAR(hoja().width(), 2 * real.width(), 2);
    QTest::keyClick(&vista, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(vista.zoom(), 2.0);
    struct Paso {
        Qt::Key tecla;
        double zoom;
    };
    for (const Paso paso :
         {Paso{Qt::Key_Minus, 1.5}, Paso{Qt::Key_Minus, 1.0}, Paso{Qt::Key_Minus, 0.75},
          Paso{Qt::Key_Minus, 0.5}, Paso{Qt::Key_Minus, 0.5}, Paso{Qt::Key_Plus, 0.75}}) {
        QTest::keyClick(&vista, paso.tecla, Qt::ControlModifier);
        EXPECT_EQ(vista.zoom(), paso.zoom);
        EXPECT_NEAR(hoja().width(), paso.zoom * real.width(), 2);
        EXPECT_EQ(zoom->currentData().toDouble(), paso.zoom);
    }
}

// Print from the preview: a cancelled printer dialog prints nothing and says nothing more.
TEST_F(VistaPreviaPrueba, ImprimirCancelado) {
    Dialogos::Guion guion;
    guion.cancelar(QStringLiteral("Imprimir"));
    pulsar("imprimir");
    EXPECT_TRUE(guion.agotado());
    EXPECT_EQ(guion.mostrados().size(), 1);
    EXPECT_TRUE(vista.isVisible());
}

// Save as PDF from the preview: the file chosen (".pdf" added when missing) is written; cancelled,
// nothing is.
TEST_F(VistaPreviaPrueba, GuardarPdf) {
    DirectorioPrueba dir;
    Dialogos::Guion guion;
    guion.responderTexto(dir.ruta(QStringLiteral("clientes")), QStringLiteral("Guardar como"));
    guion.cancelar(QStringLiteral("Guardar como"));
    pulsar("guardarComo");
    pulsar("guardarComo");
    EXPECT_TRUE(guion.agotado());
    EXPECT_TRUE(
        guion.mostrados().first().texto.endsWith(QStringLiteral("Listado de clientes.pdf")));
    QFile pdf(dir.ruta(QStringLiteral("clientes.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files).size(), 1);
}

// "Guardar como" offers the three formats and writes the one the name's extension asks for, owner-only;
// a name without one of them is a PDF.
TEST_F(VistaPreviaPrueba, GuardarComoEnCadaFormato) {
    DirectorioPrueba dir;
    struct Caso {
        const char* elegido;
        const char* escrito;
        QByteArray principio;
    };
    const Caso casos[] = {
        {"clientes.xlsx", "clientes.xlsx", "PK"},
        {"clientes.TXT", "clientes.TXT", "Listado de clientes\n"},
        {"clientes.pdf", "clientes.pdf", "%PDF-"},
        {"clientes.2016", "clientes.2016.pdf", "%PDF-"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.elegido);
        Dialogos::Guion guion;
        guion.responderTexto(dir.ruta(QString::fromUtf8(c.elegido)), QStringLiteral("Guardar como"));
        pulsar("guardarComo");
        EXPECT_TRUE(guion.agotado());
        EXPECT_EQ(guion.mostrados().size(), 1);
        QFile f(dir.ruta(QString::fromUtf8(c.escrito)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(c.principio.size()) == c.principio);
        EXPECT_EQ(f.permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser |
                                                         QFile::ExeUser),
                  QFile::ReadOwner | QFile::WriteOwner);
    }
    EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// The type chosen in the dialog decides the format and the name's extension, whatever the name
// typed ends in; the extension of that type already there is kept.
TEST_F(VistaPreviaPrueba, GuardarComoEnElTipoElegido) {
    DirectorioPrueba dir;
    const struct Caso {
        const char* elegido;
        const char* tipo;
        const char* escrito;
        QByteArray principio;
    } casos[] = {
        {"resumen", "Hoja de cálculo (*.xlsx)", "resumen.xlsx", "PK"},
        {"resumen", "Texto (*.txt)", "resumen.txt", "Listado de clientes\n"},
        {"resumen", "Documento PDF (*.pdf)", "resumen.pdf", "%PDF-"},
        {"marzo.pdf", "Hoja de cálculo (*.xlsx)", "marzo.pdf.xlsx", "PK"},
        {"abril.XLSX", "Hoja de cálculo (*.xlsx)", "abril.XLSX", "PK"},
        {"mayo.txt", "Documento PDF (*.pdf)", "mayo.txt.pdf", "%PDF-"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escrito);
        Dialogos::Guion guion;
        guion.responderFichero(dir.ruta(QString::fromUtf8(c.elegido)), QString::fromUtf8(c.tipo),
                               QStringLiteral("Guardar como"));
        pulsar("guardarComo");
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        QFile f(dir.ruta(QString::fromUtf8(c.escrito)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(c.principio.size()) == c.principio);
    }
    EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

// A path that cannot be written: the user is told why under the preview's title, and no file,
// whole or in part, is left.
TEST_F(VistaPreviaPrueba, GuardarComoEnRutaNoGrabable) {
    DirectorioPrueba dir;
    ASSERT_EQ(GrabarFicheroEntero(dir.ruta(QStringLiteral("informes")), "no es una carpeta").codigo, 0);
    for (const char* nombre : {"informes/clientes.xlsx", "informes/clientes.txt",
                               "informes/clientes.pdf"}) {
        SCOPED_TRACE(nombre);
        const QString ruta = dir.ruta(QString::fromUtf8(nombre));
        Dialogos::Guion guion;
        guion.responderTexto(ruta, QStringLiteral("Guardar como"));
        guion.responder(Dialogos::Respuesta::Aceptar,
                        u"No se puede grabar el fichero " + ruta +
                            u".\n\nUna parte de la ruta no es una carpeta.",
                        {.titulo = QStringLiteral("Vista previa - Listado de clientes"),
                         .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Critico});
        pulsar("guardarComo");
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(vista.isVisible());
    }
    EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("informes")});
    QFile informes(dir.ruta(QStringLiteral("informes")));
    ASSERT_TRUE(informes.open(QIODevice::ReadOnly));
    EXPECT_TRUE(informes.readAll() == "no es una carpeta");
}

// Save as PDF over an older file on a full disk: the user is told why under the preview's title and
// the older file stays byte for byte, with nothing beside it.
TEST_F(VistaPreviaPrueba, GuardarPdfEnDiscoLleno) {
    DiscoPequeno disco;
    SALTAR_SIN_DISCO_PEQUENO(disco);
    const QString ruta = disco.ruta(QStringLiteral("clientes.pdf"));
    const QByteArray anterior = "%PDF-1.4 el listado de la semana pasada";
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(anterior), anterior.size());
    }
    disco.llenar();
    Dialogos::Guion guion;
    guion.responderTexto(ruta, QStringLiteral("Guardar como"));
    pulsar("guardarComo");
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    ASSERT_EQ(guion.mostrados().size(), 2);
    EXPECT_EQ(guion.mostrados()[1].texto.toStdString(),
              "No se puede grabar el fichero " + ruta.toStdString() +
                  ".\n\nNo hay espacio suficiente en el disco.");
    EXPECT_EQ(guion.mostrados()[1].titulo, vista.windowTitle());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == anterior);
    EXPECT_EQ(QDir(disco.ruta()).entryList(QDir::Files), QStringList{QStringLiteral("clientes.pdf")});
}

// A preview asked maximised opens so; its PDF is painted under the caller's progress, and one the
// user stops there leaves no file and no message, the preview still open.
TEST(VistaPreviaOpciones, MaximizadaYPdfCancelado) {
    DirectorioPrueba dir;
    FilasLista filas(kCamposClientes, FilasClientes(ProvinciasLargas()));
    OpcionesVista opciones;
    opciones.maximizada = true;
    int pasos = 0;
    opciones.conProgreso = [&](const std::function<void(const AlProgresar&)>& paso) {
        paso([&](const Progreso& p) {
            ++pasos;
            return p.hecho < 2;
        });
    };
    VistaPrevia vista(Maquetar(InformeClientes(), filas), nullptr, opciones);
    vista.show();
    EXPECT_TRUE(vista.windowState() & Qt::WindowMaximized);
    Dialogos::Guion guion;
    guion.responderTexto(dir.ruta(QStringLiteral("clientes.pdf")), QStringLiteral("Guardar como"));
    QTest::mouseClick(vista.findChild<QPushButton*>(QStringLiteral("guardarComo")), Qt::LeftButton);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(guion.mostrados().size(), 1);
    EXPECT_EQ(pasos, 3);
    EXPECT_TRUE(QDir(dir.ruta()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(vista.isVisible());
}
