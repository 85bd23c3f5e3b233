#include "forms/engine/ventana_impreso.h"

#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/opciones.h"
#include "forms/engine/hoja_impreso.h"
#include "forms/engine/servicios_impreso.h"
#include "maintenance/selec_codigo.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/ui/dialogos_guion.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace pruebas_ventana_impreso {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioVentanaImpreso =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("A1");
const QString kPreguntaSalir = QStringLiteral("¿Grabar los cambios realizados?");

// Official boxes of model 303 by box number: the bases and quotas at 4, 10 and 21 %, the total
// output VAT [27], the general result [46] and, on page 4, the result [71].
constexpr int kBase4 = 7, kCuota4 = 9, kBase10 = 4, kCuota10 = 6, kBase21 = 1, kCuota21 = 3;
constexpr int kTotal27 = 21, kResultado46 = 28, kResultado71 = 34;

class VentanaImpresoPrueba : public ::testing::Test {
protected:
    VentanaImpresoPrueba() : antes_(ServiciosDeImpreso()) {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        instalacion.contribuyente(kCodigo);
        DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nif=?, Nombre=?, "
                                         "Apellido1=?, IVAMensual=?, DomiciliaPago=? "
                                         "WHERE Codigo=?"),
                          {QStringLiteral("12345678Z"), QStringLiteral("ANA"),
                           QStringLiteral("PEREZ"), QStringLiteral("No"), QStringLiteral("No"),
                           kCodigo});
        RsContribuyentes.requery();
        ServiciosDeImpreso() = ServiciosImpreso();
    }
    ~VentanaImpresoPrueba() override { ServiciosDeImpreso() = antes_; }

    // The form of the test taxpayer for a period, opened as the models window opens it.
    std::unique_ptr<VentanaImpreso> Abrir(const QString& periodo = QStringLiteral("1")) {
        auto v = std::make_unique<VentanaImpreso>(QStringLiteral("T303"),
                                                  QStringLiteral("Modelo 303"));
        v->Elegido(QStringLiteral("E,") + periodo + u',' + kCodigo);
        v->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return v->Abierto(); }));
        return v;
    }

    static double Valor(VentanaImpreso& v, int hoja, int numero) {
        return v.Impreso().campo(hoja, numero).ValorNume;
    }

    // A click in the middle of a box of the page shown.
    static void Pulsar(VentanaImpreso& v, int numero) {
        const CampoImpreso& c = v.Impreso().campo(v.HojaActual(), numero);
        QTest::mouseClick(v.PcFondo(), Qt::LeftButton, Qt::NoModifier,
                          QPoint((c.PCurrX + c.PAncho / 2) / 15, (c.PCurrY + c.PAlto / 2) / 15));
    }

    static void Tecla(VentanaImpreso& v, int tecla,
                      Qt::KeyboardModifiers estado = Qt::NoModifier) {
        QLineEdit* e = v.Cmp(1)->isVisible() ? v.Cmp(1) : v.Cmp(0);
        QTest::keyClick(e, static_cast<Qt::Key>(tecla), estado);
    }

    // Types each amount into its box, moving with Enter from the first.
    static void TeclearBasesYCuotas(VentanaImpreso& v) {
        Pulsar(v, kBase4);
        const struct {
            int numero;
            const char* texto;
        } importes[] = {{kBase4, "1000"},   {kCuota4, "40"},   {kBase10, "2000"},
                        {kCuota10, "200"},  {kBase21, "10000"}, {kCuota21, "2100"}};
        for (const auto& i : importes) {
            // Enter until the box is reached.
            for (int vueltas = 0;
                 vueltas < 5 && v.CampoActual() != v.Impreso().IndexCampos(1, i.numero);
                 ++vueltas)
                Tecla(v, Qt::Key_Return);
            ASSERT_EQ(v.CampoActual(), v.Impreso().IndexCampos(1, i.numero));
            QTest::keyClicks(v.Cmp(0), QString::fromLatin1(i.texto));
        }
        Tecla(v, Qt::Key_Return);
    }

    // The pixels of the page that are the blue of a value, within a rectangle of twips.
    static int Azules(const QImage& imagen, const QRect& twips) {
        const QRect r(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
        int n = 0;
        for (int x = std::max(r.left(), 0); x <= std::min(r.right(), imagen.width() - 1); ++x)
            for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), imagen.height() - 1); ++y) {
                const QColor c = imagen.pixelColor(x, y);
                n += c.blue() > 150 && c.red() < 110 && c.green() < 110;
            }
        return n;
    }
    static QRect Rectangulo(VentanaImpreso& v, int numero) {
        const CampoImpreso& c = v.Impreso().campo(v.HojaActual(), numero);
        return QRect(c.PCurrX, c.PCurrY, c.PAncho, c.PAlto);
    }

    InstalacionPrueba instalacion;
    Dialogos::Guion guion;

private:
    ServiciosImpreso antes_;
};

// The whole road: the bases and quotas typed into page 1 give the total output VAT, the general
// result and, on page 4, the result; each total is drawn inside its own box as it changes.
TEST_F(VentanaImpresoPrueba, TeclearBasesRecalculaYDibujaLosTotales) {
    auto v = Abrir();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Modelo 303 - Trimestre 1, hoja 1"));
    EXPECT_EQ(v->LbCod()->text(), QStringLiteral("Código  A1"));
    EXPECT_EQ(v->TotalHojas(), 4);
    // The taxpayer's NIF is drawn in its box from the start.
    EXPECT_EQ(v->Impreso().campo(1, 67).ValorAlfa, QStringLiteral("12345678Z"));
    EXPECT_GT(Azules(v->PcFondo()->lienzo(), Rectangulo(*v, 67)), 0);
    EXPECT_EQ(Azules(v->PcFondo()->lienzo(), Rectangulo(*v, kTotal27)), 0);

    TeclearBasesYCuotas(*v);
    const struct {
        int hoja, numero;
        double valor;
    } esperados[] = {{1, kBase4, 1000},    {1, kCuota4, 40},        {1, kBase10, 2000},
                     {1, kCuota10, 200},   {1, kBase21, 10000},     {1, kCuota21, 2100},
                     {1, kTotal27, 2340},  {1, kResultado46, 2340}, {4, kResultado71, 2340}};
    for (const auto& e : esperados)
        EXPECT_EQ(Valor(*v, e.hoja, e.numero), e.valor) << e.hoja << " " << e.numero;
    EXPECT_EQ(v->EstadoCambios(), -1);

    // The recalculated totals are drawn inside their rectangles and nowhere beside them.
    const QImage pagina = v->PcFondo()->grab().toImage();
    for (int numero : {kTotal27, kResultado46}) {
        SCOPED_TRACE(numero);
        const QRect r = Rectangulo(*v, numero);
        EXPECT_GT(Azules(pagina, r), 20);
        EXPECT_EQ(Azules(pagina, QRect(r.left() - 1500, r.top(), 1400, r.height())), 0);
        EXPECT_EQ(Azules(pagina, QRect(r.left(), r.bottom() + 30, r.width(), 60)), 0);
    }
    // A picture of the window for a person to look at, when asked for.
    if (const QString captura = qEnvironmentVariable("RUK_CAPTURA_IMPRESO"); !captura.isEmpty()) {
        QApplication::processEvents();
        const QPixmap imagen = QGuiApplication::platformName() == u"offscreen"
                                   ? v->grab()
                                   : v->screen()->grabWindow(v->winId());
        EXPECT_TRUE(imagen.save(captura));
    }
    // Page 4 shows the result it was recalculated to.
    Tecla(*v, Qt::Key_F8);
    EXPECT_EQ(v->HojaActual(), 4);
    EXPECT_GT(Azules(v->PcFondo()->lienzo(), Rectangulo(*v, kResultado71)), 20);
    // Asked only when something changed since the form was opened or saved.
    if (v->EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
    v->close();
    EXPECT_TRUE(guion.agotado());
}

// Enter, Down and Up move between the accessible boxes of a page and beep at its ends, where
// the page is scrolled to its end or its top; the page keys move between pages; a page with no
// accessible box enters none.
TEST_F(VentanaImpresoPrueba, MovimientoEntreCamposYHojas) {
    auto v = Abrir();
    const int primero = v->CampoActual();
    EXPECT_EQ(primero, 6);
    Tecla(*v, Qt::Key_Down);
    EXPECT_EQ(v->CampoActual(), 7);
    Tecla(*v, Qt::Key_Up);
    EXPECT_EQ(v->CampoActual(), primero);
    Tecla(*v, Qt::Key_Up);
    EXPECT_EQ(v->CampoActual(), primero);
    EXPECT_EQ(v->Vs()->value(), 0);

    Tecla(*v, Qt::Key_End, Qt::ControlModifier);
    const int ultimo = v->CampoActual();
    EXPECT_EQ(ultimo, v->Impreso().IndexCampos(1, 52)); // [44], the last one typed on page 1
    EXPECT_GT(v->Vs()->maximum(), 0);
    EXPECT_EQ(v->Vs()->value(), v->Vs()->maximum());
    Tecla(*v, Qt::Key_Return);
    EXPECT_EQ(v->CampoActual(), ultimo);
    EXPECT_EQ(v->Vs()->value(), v->Vs()->maximum());
    // The edit box is inside the frame.
    const QPoint arriba = v->Cmp(0)->mapTo(v->PcWin()->viewport(), QPoint(0, 0));
    EXPECT_GE(arriba.y(), 0);
    EXPECT_LE(arriba.y() + v->Cmp(0)->height(), v->PcWin()->viewport()->height());
    // Page Up and Page Down scroll by the small step and keep the box; Ctrl+Home goes back to
    // the first box and the top.
    const int maximo = v->Vs()->value();
    Tecla(*v, Qt::Key_PageUp);
    EXPECT_LT(v->Vs()->value(), maximo);
    EXPECT_GT(v->Vs()->value(), 0);
    EXPECT_EQ(v->CampoActual(), ultimo);
    Tecla(*v, Qt::Key_PageDown);
    EXPECT_EQ(v->Vs()->value(), maximo);
    Tecla(*v, Qt::Key_Home);
    EXPECT_EQ(v->CampoActual(), ultimo);
    Tecla(*v, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(v->CampoActual(), primero);
    EXPECT_EQ(v->Vs()->value(), 0);

    Tecla(*v, Qt::Key_F7);
    EXPECT_EQ(v->HojaActual(), 2);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Modelo 303 - Trimestre 1, hoja 2"));
    EXPECT_GE(v->CampoActual(), 0);
    EXPECT_EQ(v->Vs()->value(), 0);
    Tecla(*v, Qt::Key_F6);
    Tecla(*v, Qt::Key_F6);
    EXPECT_EQ(v->HojaActual(), 1);
    Tecla(*v, Qt::Key_F8);
    Tecla(*v, Qt::Key_F7);
    EXPECT_EQ(v->HojaActual(), 4);
    Tecla(*v, Qt::Key_F5);
    EXPECT_EQ(v->HojaActual(), 1);

    // Page 3 with every box closed to the user: no box is entered, and coming back works.
    for (int slot = 0; !v->Impreso().Hojas(3, slot).vacio(); ++slot)
        v->Impreso().Hojas(3, slot).Accesible = false;
    v->Accion(QStringLiteral("MImpreso(3)"))->trigger();
    EXPECT_EQ(v->HojaActual(), 3);
    EXPECT_EQ(v->CampoActual(), -1);
    EXPECT_FALSE(v->Cmp(0)->isVisible());
    EXPECT_FALSE(v->Cmp(1)->isVisible());
    v->Accion(QStringLiteral("MHoja(0)"))->trigger();
    EXPECT_EQ(v->CampoActual(), primero);
    EXPECT_TRUE(v->Cmp(1)->isVisible());
    // Asked only when something changed since the form was opened or saved.
    if (v->EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
    v->close();
    EXPECT_TRUE(guion.agotado());
}

// Saved, closed and opened again, the form shows what was typed. The save question comes only
// when something changed since the form was opened or saved: not after "Grabar", not on a form
// nobody touched; Esc on a changed form asks it as "Salir" does, and Yes saves.
TEST_F(VentanaImpresoPrueba, GrabarYVolverAAbrir) {
    {
        auto v = Abrir();
        TeclearBasesYCuotas(*v);
        v->Accion(QStringLiteral("Menu(25)"))->trigger();
        EXPECT_EQ(v->EstadoCambios(), 0);
        v->close();
        EXPECT_FALSE(v->isVisible());
    }
    EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();
    {
        auto v = Abrir();
        EXPECT_EQ(Valor(*v, 1, kBase21), 10000);
        EXPECT_EQ(Valor(*v, 1, kCuota21), 2100);
        EXPECT_EQ(Valor(*v, 1, kTotal27), 2340);
        EXPECT_EQ(Valor(*v, 4, kResultado71), 2340);
        EXPECT_GT(Azules(v->PcFondo()->lienzo(), Rectangulo(*v, kTotal27)), 20);
        v->close();
    }
    EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();
    {
        auto v = Abrir();
        Pulsar(*v, kBase21);
        QTest::keyClicks(v->Cmp(0), QStringLiteral("20000"));
        EXPECT_EQ(v->EstadoCambios(), -1);
        guion.responder(Respuesta::Si, kPreguntaSalir,
                        {.titulo = QStringLiteral("Salir"),
                         .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        Tecla(*v, Qt::Key_Escape);
        EXPECT_FALSE(v->isVisible());
    }
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    {
        auto v = Abrir();
        EXPECT_EQ(Valor(*v, 1, kBase21), 20000);
        v->close();
    }
    EXPECT_EQ(guion.textos().count(kPreguntaSalir), 1);
}

// A box keeps the outline and shade the page picture gives it once the form is loaded and its
// value drawn: the value's area is erased to the page, not to white.
TEST_F(VentanaImpresoPrueba, LasCasillasConservanSuContorno) {
    auto v = Abrir();
    TeclearBasesYCuotas(*v);
    const QImage& lienzo = v->PcFondo()->lienzo();
    for (int numero : {kBase21, kCuota21, kTotal27}) {
        SCOPED_TRACE(numero);
        const QRect r = Rectangulo(*v, numero);
        const int x = r.x() / 15, y = r.y() / 15, medio = (r.y() + r.height() / 2) / 15;
        // The left edge and the top edge of the frame are the picture's dark line.
        EXPECT_LT(qGray(lienzo.pixel(x, medio)), 100);
        EXPECT_LT(qGray(lienzo.pixel(x + r.width() / 30, y)), 100);
    }
    // Asked only when something changed since the form was opened or saved.
    if (v->EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
    v->close();
}

// The page reset asks first: No changes nothing; Yes clears the page shown, puts back its
// defaults and taxpayer data, and recalculates the pages after it, not the page itself.
TEST_F(VentanaImpresoPrueba, InicializarLaHoja) {
    auto v = Abrir();
    TeclearBasesYCuotas(*v);
    v->Accion(QStringLiteral("Menu(25)"))->trigger();

    guion.responder(Respuesta::No, QStringLiteral("¿Inicializar los campos de esta hoja?"));
    v->Accion(QStringLiteral("MHoja(30)"))->trigger();
    EXPECT_EQ(Valor(*v, 1, kBase21), 10000);
    EXPECT_EQ(v->EstadoCambios(), 0);

    v->Impreso().campo(1, 67).ValorAlfa = QStringLiteral("OTRO");
    guion.responder(Respuesta::Si, QStringLiteral("¿Inicializar los campos de esta hoja?"));
    v->Accion(QStringLiteral("MHoja(30)"))->trigger();
    EXPECT_EQ(v->EstadoCambios(), -1);
    EXPECT_EQ(Valor(*v, 1, kBase21), 0);
    EXPECT_EQ(Valor(*v, 1, kCuota21), 0);
    EXPECT_EQ(Valor(*v, 1, kTotal27), 0);
    EXPECT_EQ(v->Impreso().campo(1, 67).ValorAlfa, QStringLiteral("12345678Z"));
    EXPECT_EQ(v->Impreso().campo(1, 69).ValorAlfa, QStringLiteral("2016"));
    EXPECT_EQ(v->Impreso().campo(1, 70).ValorAlfa, QStringLiteral("1"));
    // Page 4 follows the cleared page 1.
    EXPECT_EQ(Valor(*v, 4, kResultado71), 0);
    EXPECT_EQ(Azules(v->PcFondo()->lienzo(), Rectangulo(*v, kCuota21)), 0);
    EXPECT_EQ(v->CampoActual(), 6);
    // Asked only when something changed since the form was opened or saved.
    if (v->EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
    v->close();
    EXPECT_TRUE(guion.agotado());
}

// The page reset gives every box of the page what opening the form gives it: a default that
// begins with "1" or "2" is a rate or a year, not a half of the period.
TEST_F(VentanaImpresoPrueba, InicializarLaHojaComoAlAbrirla) {
    struct Caso {
        const char* tag;
        const char* periodo;
        int hoja;
        int numero; // a box whose default the reset must give back
        double numerico;
        const char* texto;
    };
    const Caso casos[] = {
        {"T303", "3", 1, 5, 10, ""},    // [05] 10 %
        {"T303", "3", 1, 2, 21, ""},    // [08] 21 %
        {"T303", "3", 1, 14, 1.4, ""},  // [20] 1,4 %
        {"T303", "3", 4, 10, 100, ""},  // [65] 100 % to the State
        {"A002", "A", 1, 0, 0, "2016"}, // the certificate's year
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.tag) + " " + caso.periodo + " hoja " +
                     std::to_string(caso.hoja) + " casilla " + std::to_string(caso.numero));
        // The 303 of the second quarter was never filed.
        if (caso.periodo == std::string("3"))
            guion.responder(Respuesta::Si,
                            QStringLiteral("La declaración del periodo anterior no esta "
                                           "realizada, desea continuar."),
                            {.titulo = QStringLiteral("Información")});
        auto v = std::make_unique<VentanaImpreso>(QString::fromLatin1(caso.tag),
                                                  QStringLiteral("Modelo"));
        v->Elegido(QStringLiteral("E,") + QString::fromLatin1(caso.periodo) + u',' + kCodigo);
        v->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return v->Abierto(); }))
            << guion.textos().join(u'\n').toStdString();
        while (v->HojaActual() < caso.hoja) Tecla(*v, Qt::Key_F7);
        ASSERT_EQ(v->HojaActual(), caso.hoja);
        // What the opening gave each box of the page, then every box changed.
        std::vector<std::pair<double, QString>> alAbrir;
        for (int slot = 0; slot < kCamposHoja && !v->Impreso().Hojas(caso.hoja, slot).vacio(); ++slot) {
            CampoImpreso& c = v->Impreso().Hojas(caso.hoja, slot);
            alAbrir.emplace_back(c.ValorNume, c.ValorAlfa);
            c.ValorNume = 3;
            c.ValorAlfa = c.esTexto() ? QStringLiteral("T") : QString();
        }
        guion.responder(Respuesta::Si, QStringLiteral("¿Inicializar los campos de esta hoja?"),
                        {.titulo = QStringLiteral("Inicializar")});
        v->Accion(QStringLiteral("MHoja(30)"))->trigger();
        const CampoImpreso& caja = v->Impreso().campo(caso.hoja, caso.numero);
        EXPECT_DOUBLE_EQ(caja.ValorNume, caso.numerico);
        EXPECT_EQ(caja.ValorAlfa, QString::fromLatin1(caso.texto));
        for (size_t slot = 0; slot < alAbrir.size(); ++slot) {
            const CampoImpreso& c = v->Impreso().Hojas(caso.hoja, int(slot));
            EXPECT_DOUBLE_EQ(c.ValorNume, alAbrir[slot].first) << "slot " << slot;
            EXPECT_EQ(c.ValorAlfa, alAbrir[slot].second) << "slot " << slot;
        }
        guion.responder(Respuesta::No, kPreguntaSalir);
        v->close();
        EXPECT_TRUE(guion.agotado());
    }
}

// The edit box shows the box it is on: entering an accessible computed box after typing into
// another never carries that text over, and Enter stores the box's own value back.
TEST_F(VentanaImpresoPrueba, CampoCalculadoMuestraSuPropioValor) {
    auto v = Abrir();
    Tecla(*v, Qt::Key_F8);
    // The amount to compensate, made accessible here, follows [67] in the walk.
    const int compensar = v->Impreso().IndexCampos(4, 33);
    v->Impreso().Hojas(4, compensar).Accesible = true;
    Pulsar(*v, 12);
    QTest::keyClicks(v->Cmp(0), QStringLiteral("500"));
    Pulsar(*v, 14);
    QTest::keyClicks(v->Cmp(0), QStringLiteral("200"));
    // [69] = 200 - 500: 300 left to compensate.
    EXPECT_EQ(Valor(*v, 4, 33), 300);
    Pulsar(*v, 33);
    EXPECT_EQ(v->CampoActual(), compensar);
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("300,00"));
    Tecla(*v, Qt::Key_Return);
    EXPECT_EQ(Valor(*v, 4, 33), 300);
    EXPECT_EQ(Valor(*v, 4, 14), 200);
    // Asked only when something changed since the form was opened or saved.
    if (v->EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
    v->close();
}

// Keys go through the filter of the box's type, and a number typed over a computed box fixes it:
// the recalculation keeps it instead of its default.
TEST_F(VentanaImpresoPrueba, TecleoPorTipoYCampoFijado) {
    auto v = Abrir();
    Pulsar(*v, kBase21);
    QTest::keyClicks(v->Cmp(0), QStringLiteral("1x2.5"));
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("12,5"));
    EXPECT_EQ(Valor(*v, 1, kBase21), 12.5);
    Pulsar(*v, kCuota21);
    QTest::keyClicks(v->Cmp(0), QStringLiteral("300"));

    Tecla(*v, Qt::Key_F8);
    // A whole-number box takes digits only.
    Pulsar(*v, 58);
    QTest::keyClicks(v->Cmp(0), QStringLiteral("a7,"));
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("7"));
    // The State's share, 100 by default: 50 typed halves what is attributed to it.
    Pulsar(*v, 10);
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("100,00"));
    QTest::keyClicks(v->Cmp(0), QStringLiteral("50"));
    EXPECT_EQ(v->Impreso().campo(4, 10).ValorAlfa, QStringLiteral("F"));
    EXPECT_EQ(Valor(*v, 4, 10), 50);
    EXPECT_EQ(Valor(*v, 4, 11), 150);
    // Asked only when something changed since the form was opened or saved.
    if (v->EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
    v->close();
}

// An amount the agency's design takes without sign (a box "P": the 390's [95], page 7 box 14)
// refuses a minus typed in it and says why; a signed amount (its [658], box 13) takes one.
TEST_F(VentanaImpresoPrueba, ImporteSinSignoRehusaElMenos) {
    auto v = std::make_unique<VentanaImpreso>(QStringLiteral("T390"), QStringLiteral("Modelo 390"));
    v->Elegido(QStringLiteral("E,A,") + kCodigo);
    v->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->Abierto(); }));
    for (int k = 1; k < 7; ++k) Tecla(*v, Qt::Key_F7);
    ASSERT_EQ(v->HojaActual(), 7);
    Pulsar(*v, 14);
    ASSERT_EQ(v->CampoActual(), v->Impreso().IndexCampos(7, 14));
    guion.responder(Respuesta::Aceptar, QStringLiteral("Esta casilla no admite importes negativos."),
                    {.titulo = QStringLiteral("Importe"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion});
    QTest::keyClicks(v->Cmp(0), QStringLiteral("-50"));
    EXPECT_TRUE(guion.agotado());
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("50"));
    EXPECT_EQ(Valor(*v, 7, 14), 50);
    Pulsar(*v, 13);
    QTest::keyClicks(v->Cmp(0), QStringLiteral("30-"));
    EXPECT_EQ(Valor(*v, 7, 13), -30);
    guion.responder(Respuesta::No, kPreguntaSalir);
    v->close();
}

// Model 130: the payments [15] (box 32) turn to 0 while the yield [14] (box 31) is negative; the
// deduction [16] (box 36) turns to 0 when the yield does not exceed the payments, and an amount
// typed above 660,14 becomes 660,14 at once (RD 439/2007, art. 110.3 c): at most 660,14 a
// quarter), stored so and carried into [17] (box 33).
TEST_F(VentanaImpresoPrueba, ReglasDelModelo130) {
    struct Caso {
        const char* nombre;
        double rendimiento, pagos, deduccion;
        int casilla;
        const char* tecleado;
        const char* texto;
        double valor;
    };
    const Caso casos[] = {
        {"pagos con rendimiento negativo", -100, 0, 0, 32, "50", "0,00", 0},
        {"pagos con rendimiento positivo", 100, 0, 0, 32, "50", "50", 50},
        {"deducción sin rendimiento neto", 1000, 1000, 0, 36, "70", "0,00", 0},
        {"deducción dentro del límite", 5000, 0, 0, 36, "70", "70", 70},
        {"deducción tecleada sobre el límite", 5000, 0, 0, 36, "1000", "660,14", 660.14},
        {"deducción tecleada con decimales", 5000, 0, 0, 36, "660,15", "660,14", 660.14},
        {"deducción en el límite", 5000, 0, 0, 36, "660,14", "660,14", 660.14},
        {"lo tecleado sustituye lo que había", 5000, 0, 700, 36, "1", "1", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        VentanaImpreso v(QStringLiteral("T130"), QStringLiteral("Modelo 130"));
        v.Elegido(QStringLiteral("E,1,") + kCodigo);
        v.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return v.Abierto(); }));
        v.Impreso().campo(1, 31).ValorNume = c.rendimiento;
        v.Impreso().campo(1, 32).ValorNume = c.pagos;
        v.Impreso().campo(1, 36).ValorNume = c.deduccion;
        Pulsar(v, c.casilla);
        ASSERT_EQ(v.CampoActual(), v.Impreso().IndexCampos(1, c.casilla));
        QTest::keyClicks(v.Cmp(0), QString::fromLatin1(c.tecleado));
        EXPECT_EQ(v.Cmp(0)->text(), QString::fromLatin1(c.texto));
        EXPECT_EQ(Valor(v, 1, c.casilla), c.valor);
        if (c.casilla == 36) {
            EXPECT_DOUBLE_EQ(Valor(v, 1, 33),
                             Valor(v, 1, 31) - Valor(v, 1, 32) - Valor(v, 1, 36));
        }
        // Asked only when something changed since the form was opened or saved.
        if (v.EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
        v.close();
    }
    EXPECT_TRUE(guion.agotado());
}

// A box whose help is a list of values shows it in the balloon, placed by its number of lines;
// any other help goes to the message line; scrolling hides the balloon.
TEST_F(VentanaImpresoPrueba, AyudaEnGloboYEnLineaDeMensaje) {
    auto v = Abrir();
    Pulsar(*v, 73);
    EXPECT_TRUE(v->PcAyuda()->isVisible());
    EXPECT_TRUE(v->LbInfo()->text().contains(QStringLiteral("2 No (régimen general y simplificado)")));
    EXPECT_EQ(v->PcAyuda()->height(), 113); // 1700 twips
    EXPECT_TRUE(v->Mensaje()->text().isEmpty());
    Pulsar(*v, kBase21);
    EXPECT_FALSE(v->PcAyuda()->isVisible());
    EXPECT_TRUE(v->Mensaje()->text().endsWith(QStringLiteral("Base imponible [07]")));
    Pulsar(*v, 73);
    ASSERT_TRUE(v->PcAyuda()->isVisible());
    v->Vs()->setValue(v->Vs()->value() + 10);
    EXPECT_FALSE(v->PcAyuda()->isVisible());
    // Asked only when something changed since the form was opened or saved.
    if (v->EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
    v->close();
}

// Until the import and the output dialog are installed their commands say so and change
// nothing; installed, they get the form with the taxpayer's arguments and the payment mark.
TEST_F(VentanaImpresoPrueba, ImportarEImprimirPorSusServicios) {
    auto v = Abrir();
    Pulsar(*v, kBase21);
    QTest::keyClicks(v->Cmp(0), QStringLiteral("300"));
    v->Accion(QStringLiteral("Menu(50)"))->trigger();
    v->Accion(QStringLiteral("Menu(35)"))->trigger();
    EXPECT_EQ(Valor(*v, 1, kBase21), 300);
    const QStringList textos = guion.textos();
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[0].contains(QStringLiteral("importación de datos de este modelo no está "
                                                  "disponible")));
    EXPECT_TRUE(textos[1].contains(QStringLiteral("impresión de este modelo no está disponible")));

    ImportacionImpreso recibida;
    ServiciosDeImpreso().importarDatosModelo = [&](ImportacionImpreso& datos) {
        // An import that fills the quota at 21 % and the State's share of 100 %.
        recibida = datos;
        datos.impreso->campo(1, kCuota21).ValorNume = 2100;
        datos.impreso->campo(4, 10).ValorNume = 100;
    };
    SalidaImpreso salida;
    ServiciosDeImpreso().imprimir = [&](const SalidaImpreso& s) { salida = s; };
    guion.responder(Respuesta::Si, QStringLiteral("Con la importación se inicializarán todos los campos. ¿Continuar?"),
                    {.titulo = QStringLiteral("Importar Datos"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    v->Accion(QStringLiteral("Menu(50)"))->trigger();
    EXPECT_EQ(recibida.codigoContribuyente, kCodigo);
    EXPECT_EQ(recibida.identificador, kCodigo);
    EXPECT_EQ(recibida.periodo, QStringLiteral("1"));
    EXPECT_EQ(recibida.codigoModelo, QStringLiteral("303"));
    EXPECT_EQ(recibida.prefijo, QStringLiteral("E"));
    EXPECT_EQ(recibida.participacion, Importe::desdeEntero(100));
    // Cleared first, then recalculated whole.
    EXPECT_EQ(Valor(*v, 1, kBase21), 0);
    EXPECT_EQ(Valor(*v, 1, kTotal27), 2100);
    EXPECT_EQ(Valor(*v, 4, kResultado71), 2100);

    v->Accion(QStringLiteral("Menu(35)"))->trigger();
    EXPECT_EQ(salida.tag, QStringLiteral("EA1"));
    EXPECT_EQ(salida.parametros, QStringLiteral("1,303,E,1"));
    EXPECT_EQ(salida.marcaPago, QStringLiteral("True"));
    EXPECT_EQ(salida.codigoContribuyente, kCodigo);
    EXPECT_FALSE(salida.fueraDePantalla);
    // Asked only when something changed since the form was opened or saved.
    if (v->EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
    v->close();
    EXPECT_TRUE(guion.agotado());
}

// Opened from the main window's option, the window asks for the code and period through the
// chooser; a later period asks about the earlier one; a cancelled chooser closes the window
// without the save question.
TEST_F(VentanaImpresoPrueba, EleccionPorElSelectorDeCodigo) {
    RegistrarVentanaImpreso();
    EXPECT_TRUE(Opciones::Registrada(QStringLiteral("ImpresosPan")));
    {
        VentanaImpreso v(QStringLiteral("T303"), QStringLiteral("Modelo 303"));
        AlAbrirse<SelecCodigo> selector([](SelecCodigo& s) {
            s.Cmp(0)->setText(kCodigo);
            s.Cmp(1)->setText(QStringLiteral("2"));
            s.CmOp(1)->click();
        });
        guion.responder(Respuesta::Si, QStringLiteral("La declaración del periodo anterior no esta realizada, desea continuar."),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        v.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return v.Abierto(); }));
        EXPECT_EQ(v.Periodo(), QStringLiteral("2"));
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Modelo 303 - Trimestre 2, hoja 1"));
        // Asked only when something changed since the form was opened or saved.
        if (v.EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
        v.close();
    }
    {
        VentanaImpreso v(QStringLiteral("T303"), QStringLiteral("Modelo 303"));
        AlAbrirse<SelecCodigo> selector([](SelecCodigo& s) { s.CmOp(0)->click(); });
        v.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !v.isVisible(); }));
        EXPECT_FALSE(v.Abierto());
    }
    EXPECT_TRUE(guion.agotado());
}

// A page without its picture is told once and shown empty, with no box entered; the other pages
// go on as usual.
TEST_F(VentanaImpresoPrueba, HojaSinImagen) {
    ASSERT_TRUE(QFile::remove(instalacion.anyo() + QStringLiteral("303E102.JPG")));
    auto v = Abrir();
    Tecla(*v, Qt::Key_F7);
    EXPECT_EQ(v->HojaActual(), 2);
    EXPECT_EQ(v->CampoActual(), -1);
    EXPECT_FALSE(v->Cmp(0)->isVisible());
    v->Accion(QStringLiteral("MHoja(10)"))->trigger();
    EXPECT_EQ(v->HojaActual(), 3);
    EXPECT_GE(v->CampoActual(), 0);
    v->Accion(QStringLiteral("MHoja(5)"))->trigger();
    EXPECT_EQ(v->HojaActual(), 2);
    EXPECT_EQ(guion.textos(),
              QStringList{QStringLiteral("No se ha encontrado la hoja 02 del modelo 303E1.")});
    // Asked only when something changed since the form was opened or saved.
    if (v->EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
    v->close();
    EXPECT_TRUE(guion.agotado());
}

// The change of code or period offers to save what changed, asks through the chooser and shows
// the new period; a cancelled chooser keeps the form open as it was.
TEST_F(VentanaImpresoPrueba, CambioDeCodigoYPeriodo) {
    auto v = Abrir();
    Pulsar(*v, kBase21);
    QTest::keyClicks(v->Cmp(0), QStringLiteral("100"));
    {
        AlAbrirse<SelecCodigo> selector([](SelecCodigo& s) { s.CmOp(0)->click(); });
        guion.responder(Respuesta::No, QStringLiteral("¿Grabar los cambios realizados?"));
        v->Accion(QStringLiteral("MImpreso(40)"))->trigger();
    }
    EXPECT_TRUE(v->Abierto());
    EXPECT_EQ(Valor(*v, 1, kBase21), 100);
    {
        AlAbrirse<SelecCodigo> selector([](SelecCodigo& s) {
            EXPECT_EQ(s.Cmp(1)->text(), QStringLiteral("1"));
            s.Cmp(0)->setText(kCodigo);
            s.Cmp(1)->setText(QStringLiteral("3"));
            s.CmOp(1)->click();
        });
        guion.responder(Respuesta::Si, QStringLiteral("¿Grabar los cambios realizados?"));
        guion.responder(Respuesta::Si, QStringLiteral("La declaración del periodo anterior no esta realizada, desea continuar."),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        v->Accion(QStringLiteral("MImpreso(40)"))->trigger();
    }
    EXPECT_TRUE(v->Abierto());
    EXPECT_EQ(v->Periodo(), QStringLiteral("3"));
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Modelo 303 - Trimestre 3, hoja 1"));
    EXPECT_EQ(Valor(*v, 1, kBase21), 0);
    // The first period was saved before the change.
    Recordset rs = DbDatos.openRecordset(
        QStringLiteral("SELECT ValorNume FROM Liquidaciones WHERE Codigo='EA1' AND "
                       "Modelo='303E' AND Tipo='1' AND Hoja=1 AND IndexCampo=1"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(0).toDouble(), 100);
    rs.close();
    // Asked only when something changed since the form was opened or saved.
    if (v->EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
    v->close();
    EXPECT_TRUE(guion.agotado());
}

// Keys typed as a person types them, each into the control that has the focus then: "\t" is
// Tab, "\v" Shift+Tab and "\a" Home.
void TeclearConFoco(QWidget& ventana, const QString& teclas) {
    for (const QChar c : teclas) {
        QWidget* foco = ventana.focusWidget();
        ASSERT_NE(foco, nullptr);
        if (c == u'\t')
            QTest::keyClick(foco, Qt::Key_Tab);
        else if (c == u'\v')
            QTest::keyClick(foco, Qt::Key_Backtab, Qt::ShiftModifier);
        else if (c == u'\a')
            QTest::keyClick(foco, Qt::Key_Home);
        else
            QTest::keyClicks(foco, QString(c));
    }
}

// Tab moves on to the next box as Enter does and Shift+Tab back as Up does, in a settlement
// form, an informative one and a certificate: what is typed after a Tab goes into the box the
// focus moved to, never into the one left (nor anywhere else), and Home moves the caret within
// the box.
TEST_F(VentanaImpresoPrueba, TabPasaDeCasillaEnCasilla) {
    struct Casilla {
        int numero;
        const char* valor;
    };
    struct Caso {
        const char* tag;
        const char* periodo;
        int primera;
        const char* teclas;
        std::vector<Casilla> esperadas;
    };
    const Caso casos[] = {
        // The intra-community bases and quotas [10] to [13], one of them mended coming back.
        {"T303", "1", 19, "100\t200\t300\v250\t\t",
         {{19, "100"}, {20, "250"}, {29, "300"}, {30, "0"}, {21, "250"}}},
        // An operator: country, number, name (its start typed last), key and base.
        {"T349", "1", 10, "AT\tU12345678\tHANDEL GMBH\aWIEN \tE\t6000\t",
         {{10, "AT"}, {11, "U12345678"}, {12, "WIEN HANDEL GMBH"}, {13, "E"}, {14, "6000"}}},
        // A payee of the withholding certificate: NIF, name, income and withholding.
        {"A002", "A", 1, "12345678Z\tGARCIA ANA\t30000\t4500\t",
         {{1, "12345678Z"}, {2, "GARCIA ANA"}, {15, "30000"}, {16, "4500"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tag);
        const QString tag = QString::fromLatin1(c.tag);
        VentanaImpreso v(tag, QStringLiteral("Modelo ") + tag.mid(1));
        v.Elegido(QStringLiteral("E,") + QString::fromLatin1(c.periodo) + u',' + kCodigo);
        v.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return v.Abierto(); }));
        Pulsar(v, c.primera);
        ASSERT_EQ(v.CampoActual(), v.Impreso().IndexCampos(1, c.primera));
        TeclearConFoco(v, QString::fromLatin1(c.teclas));
        for (const Casilla& e : c.esperadas) {
            SCOPED_TRACE(e.numero);
            const CampoImpreso& campo = v.Impreso().campo(1, e.numero);
            if (campo.esTexto())
                EXPECT_EQ(campo.ValorAlfa, QString::fromLatin1(e.valor));
            else
                EXPECT_EQ(campo.ValorNume, QString::fromLatin1(e.valor).toDouble());
        }
        if (v.EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
        v.close();
    }
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'|').toStdString();
}

// The entry point of the models window opens the form of that taxpayer and period directly.
TEST_F(VentanaImpresoPrueba, AperturaDirectaDeUnModelo) {
    bool visto = false;
    AlAbrirse<VentanaImpreso> ventana([&](VentanaImpreso& v) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.Abierto(); }));
        visto = v.CodigoModelo() == u"303" && v.Periodo() == u"1" &&
                v.LbCod()->text() == QStringLiteral("Código  A1");
        // Asked only when something changed since the form was opened or saved.
        if (v.EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
        v.close();
    });
    AbrirImpresoContribuyente(QStringLiteral("303"), kCodigo, QStringLiteral("1"));
    EXPECT_TRUE(visto);
    EXPECT_TRUE(guion.agotado());
}

// A telephone typed as a person writes it, in the box of each form whose file carries one: the
// box keeps it whole, for the file to take its nine digits, never the first nine characters.
TEST_F(VentanaImpresoPrueba, TelefonoTecleadoEnteroEnCadaImpreso) {
    const struct {
        const char* tag;
        const char* periodo;
        int hoja, numero;
    } casillas[] = {{"T349", "1", 4, 2},   {"T340", "1", 1, 2},   {"A180", "A", 11, 5},
                    {"A190", "A", 35, 5}, {"A347", "A", 33, 8}, {"A390", "A", 1, 48}};
    const QString telefono = QStringLiteral("961 23 45 67");
    for (const auto& c : casillas) {
        SCOPED_TRACE(c.tag);
        const QString tag = QString::fromLatin1(c.tag);
        VentanaImpreso v(tag, QStringLiteral("Modelo ") + tag.mid(1));
        v.Elegido(QStringLiteral("E,") + QString::fromLatin1(c.periodo) + u',' + kCodigo);
        v.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return v.Abierto(); })) << guion.textos().join(u'|').toStdString();
        if (v.HojaActual() != c.hoja) v.Accion(QStringLiteral("MImpreso(%1)").arg(c.hoja))->trigger();
        ASSERT_EQ(v.HojaActual(), c.hoja);
        Pulsar(v, c.numero);
        ASSERT_EQ(v.CampoActual(), v.Impreso().IndexCampos(c.hoja, c.numero));
        QTest::keyClicks(v.Cmp(1), telefono);
        Tecla(v, Qt::Key_Return);
        EXPECT_EQ(v.Impreso().campo(c.hoja, c.numero).ValorAlfa, telefono);
        if (v.EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
        v.close();
    }
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'|').toStdString();
}

// (mended) The import keeps with each rate row how many entry lines it added up (boxes 89 to 94),
// whose roundings the file's check of the row's quota allows for. A base or quota typed over,
// however the window got it, is the user's figure: the row counts one line from then on, and the
// other rows keep theirs. Before, a quota 4,99 lower on a row of 1.000 tickets was filed without
// a question.
TEST_F(VentanaImpresoPrueba, FilaTecleadaCuentaUnaLinea) {
    const struct {
        const char* nombre;
        int casilla;
        const char* tecleado;
        double lineas89, lineas90;
    } casos[] = {
        {"cuota del 21 %", kCuota21, "20995,01", 1, 20},
        {"base del 21 %", kBase21, "99000", 1, 20},
        {"cuota del 10 %", kCuota10, "201", 1000, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto v = Abrir();
        v->Impreso().campo(1, kBase21).ValorNume = 100000;
        v->Impreso().campo(1, kCuota21).ValorNume = 21000;
        v->Impreso().campo(1, 89).ValorNume = 1000;
        v->Impreso().campo(1, kBase10).ValorNume = 2000;
        v->Impreso().campo(1, kCuota10).ValorNume = 200;
        v->Impreso().campo(1, 90).ValorNume = 20;
        Pulsar(*v, c.casilla);
        ASSERT_EQ(v->CampoActual(), v->Impreso().IndexCampos(1, c.casilla));
        v->Cmp(0)->selectAll();
        QTest::keyClicks(v->Cmp(0), QString::fromLatin1(c.tecleado));
        Tecla(*v, Qt::Key_Return);
        EXPECT_EQ(Valor(*v, 1, 89), c.lineas89);
        EXPECT_EQ(Valor(*v, 1, 90), c.lineas90);
        if (v->EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
        v->close();
    }
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'|').toStdString();
}

} // namespace pruebas_ventana_impreso
