#include "core/globales.h"
#include "forms/model184/diccionario_184.h"
#include "forms/model184/hojas_184.h"
#include "forms/model184/impresos_pan_184.h"
#include "forms/output/imprimir.h"
#include "libro_184.h"
#include "maintenance/selec_codigo.h"
#include "maintenance/tipo_epigrafe.h"
#include "platform/text/formato.h"
#include "platform/ui/reloj.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace ventana_184 {

[[maybe_unused]] const auto* const kEspacio = ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

using Dialogos::Respuesta;

const QString kGrabar = QStringLiteral("¿Desea grabar los cambios realizados?");

class Ventana184 : public Libro184 {
protected:
    // The window opened on the test's code through the code chooser.
    std::unique_ptr<ImpresosPan184> Abrir() {
        auto v = std::make_unique<ImpresosPan184>();
        AlAbrirse<SelecCodigo> selector([](SelecCodigo& s) {
            EXPECT_FALSE(s.Cmp(1)->isVisible()); // a yearly return: no period
            s.Cmp(0)->setText(kCodigo184);
            QTest::keyClick(s.Cmp(0), Qt::Key_Return);
            if (s.isVisible()) {
                ADD_FAILURE() << "the chooser stays open";
                s.reject();
            }
        });
        v->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !v->Codigo().isEmpty(); }));
        return v;
    }

    // The window opened over a stored cover and made active, as the keys need it; null when it
    // did not become active.
    std::unique_ptr<ImpresosPan184> AbrirConCaratula() {
        Caratula();
        auto v = Abrir();
        v->activateWindow();
        if (!QTest::qWaitForWindowActive(v.get())) {
            ADD_FAILURE() << "the window never became active";
            return nullptr;
        }
        return v;
    }

    static void Hoja(ImpresosPan184& v, int hoja) { Q_EMIT v.Cb()->activated(hoja); }

    static void Escribir(ImpresosPan184& v, int casilla, const QString& texto) {
        QLineEdit* caja = v.Cmp(casilla);
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, texto);
    }

    // A member stored straight into page 3.
    static long Miembro(const char* nif) {
        Fila184 f = FilaInicial184(3);
        f.fijar(QStringLiteral("Id_170"), QString::fromLatin1(nif));
        f.fijar(QStringLiteral("Id_172"), QString(QStringLiteral("SOCIO ") + QString::fromLatin1(nif)));
        return GuardarFila184(DbDatos, 3, kCodigo184, f);
    }

    static long NumTotalReg() { return LeerCaratula184(DbDatos, kCodigo184)->entero("NumTotalReg"); }

    InformadorGrabador informador;
    Dialogos::Guion guion;
};

// Cancelling the chooser on opening closes the window and stores nothing.
TEST_F(Ventana184, SinCodigoSeCierra) {
    ImpresosPan184 v;
    AlAbrirse<SelecCodigo> selector([](SelecCodigo& s) { s.CmOp(0)->click(); });
    v.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v.isVisible(); }));
    EXPECT_EQ(Cuenta(QStringLiteral("Caratula184")), 0);
}

// A code opened for the first time is shown the cover proposed from the taxpayer (cut to the
// cover's widths) with the cover's defaults; "<<", ">>" and "Nuevo" are off on page 0. Nothing is
// stored until the user saves it: leaving asks nothing and keeps no cover; "Grabar" stores it.
TEST_F(Ventana184, LaPrimeraAperturaProponeLaCaratulaSinGuardarla) {
    const QString largo = QStringLiteral("TALLER ARTE CB").leftJustified(50, u'X');
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nif = 'E12345674', Apellido1 = ?, "
                                     "Numero = ' 123', Telefono = '963000000123' WHERE Codigo = ?"),
                      {largo, kCodigo184});
    RsContribuyentes.requery();
    {
        auto v = Abrir();
        EXPECT_EQ(v->LbCod()->text(), u"Código  " + kCodigo184);
        EXPECT_EQ(v->HojaActual(), 0);
        EXPECT_EQ(v->Cmp(0)->text(), u"E12345674");
        EXPECT_EQ(v->Cmp(1)->text(), u"963000000");
        EXPECT_EQ(v->Cmp(2)->text(), largo.left(40));
        EXPECT_EQ(v->Cmp(4)->text(), u"123");
        EXPECT_EQ(v->Cmp(8)->text(), u"1");
        EXPECT_EQ(v->Cmp(9)->text(), u"1");
        EXPECT_EQ(v->Cmp(167)->text(), Hoy().toString(QStringLiteral("dd-MM-yyyy")));
        for (int b : {2, 3, 6})
            EXPECT_FALSE(v->CmOp(b)->isEnabled()) << b;
        EXPECT_FALSE(v->Cambiado());
        v->CmOp(0)->click();
        EXPECT_FALSE(v->isVisible());
    }
    EXPECT_EQ(Cuenta(QStringLiteral("Caratula184")), 0);

    auto v = Abrir();
    EXPECT_EQ(v->Cmp(0)->text(), u"E12345674");
    v->CmOp(7)->click();
    const auto caratula = LeerCaratula184(DbDatos, kCodigo184);
    ASSERT_TRUE(caratula);
    EXPECT_EQ(caratula->texto("Nombre"), largo.left(40));
    EXPECT_EQ(caratula->texto("Telefono"), u"963000000");
    EXPECT_EQ(caratula->texto("TipoEntidad"), u"1");
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// An empty record page shows "1 de 1" with the new member's defaults (366 days in 2016); saving
// it creates the first record, stores the cover proposed with it (the return's first save),
// counts the member there and turns "Nuevo" on.
TEST_F(Ventana184, LaPaginaVaciaSeGuardaComoPrimerRegistro) {
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nif = 'E12345674' WHERE Codigo = ?"),
                      {kCodigo184});
    RsContribuyentes.requery();
    auto v = Abrir();
    Hoja(*v, 3);
    ASSERT_EQ(v->HojaActual(), 3);
    EXPECT_EQ(v->LbHoja(3)->text(), u"1 de 1");
    EXPECT_EQ(v->Cmp(178)->text(), u"366");
    EXPECT_EQ(v->Cmp(177)->text(), u"X");
    EXPECT_EQ(v->Cmp(176)->text(), u"1");
    EXPECT_EQ(v->Cmp(185)->text(), u"0,00");
    for (int b : {2, 3, 6})
        EXPECT_FALSE(v->CmOp(b)->isEnabled()) << b;

    Escribir(*v, 170, QStringLiteral("11111111H"));
    Escribir(*v, 172, QStringLiteral("SOCIA A"));
    EXPECT_TRUE(v->Cambiado());
    v->CmOp(7)->click();
    EXPECT_FALSE(v->Cambiado());
    ASSERT_EQ(Cuenta(QStringLiteral("Socios184")), 1);
    EXPECT_EQ(LeerFilas184(DbDatos, 3, kCodigo184)[0].entero("Id_178"), 366);
    const auto caratula = LeerCaratula184(DbDatos, kCodigo184);
    ASSERT_TRUE(caratula);
    EXPECT_EQ(caratula->texto("Nif"), u"E12345674");
    EXPECT_EQ(caratula->entero("NumTotalReg"), 1);
    EXPECT_TRUE(v->CmOp(6)->isEnabled());
    EXPECT_FALSE(v->CmOp(2)->isEnabled());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// "Nuevo" stores nothing: a new member that fails the checks is not saved, and one left
// unsaved leaves no row behind (no empty member counted).
TEST_F(Ventana184, NuevoNoGuardaHastaQuePasanLasComprobaciones) {
    Caratula();
    for (const char* nif : {"11111111H", "22222222J", "33333333P"})
        Miembro(nif);
    GuardarNumeroSocios184(DbDatos, kCodigo184);
    auto v = Abrir();
    Hoja(*v, 3);
    EXPECT_EQ(v->LbHoja(3)->text(), u"1 de 3");
    v->CmOp(6)->click();
    EXPECT_EQ(v->LbHoja(3)->text(), u"4 de 4");
    EXPECT_EQ(Cuenta(QStringLiteral("Socios184")), 3);
    EXPECT_TRUE(v->Cambiado());

    // Saved empty: the checks stop it.
    v->CmOp(7)->click();
    EXPECT_TRUE(v->LbInfo()->text().contains(QStringLiteral("=> El Nif del socio debe estar informado.")));
    EXPECT_EQ(Cuenta(QStringLiteral("Socios184")), 3);

    // Left unsaved for page 0: nothing stored, the count stays.
    guion.responder(Respuesta::No, kGrabar,
                    {.titulo = QStringLiteral("Cambio de hoja"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    Hoja(*v, 0);
    EXPECT_EQ(Cuenta(QStringLiteral("Socios184")), 3);
    EXPECT_EQ(NumTotalReg(), 3);
    Hoja(*v, 3);
    EXPECT_EQ(v->LbHoja(3)->text(), u"1 de 3");

    // Typed in and saved: the fourth member.
    v->CmOp(6)->click();
    Escribir(*v, 170, QStringLiteral("44444444A"));
    Escribir(*v, 172, QStringLiteral("SOCIO D"));
    v->CmOp(7)->click();
    EXPECT_EQ(Cuenta(QStringLiteral("Socios184")), 4);
    EXPECT_EQ(NumTotalReg(), 4);
    EXPECT_EQ(v->LbHoja(3)->text(), u"4 de 4");

    // Declining to save on "Nuevo" does nothing and keeps what was typed.
    Escribir(*v, 172, QStringLiteral("SOCIO DD"));
    guion.responder(Respuesta::No, kGrabar, {.titulo = QStringLiteral("Grabar cambios")});
    v->CmOp(6)->click();
    EXPECT_EQ(v->LbHoja(3)->text(), u"4 de 4");
    EXPECT_EQ(v->Cmp(172)->text(), u"SOCIO DD");
    EXPECT_TRUE(v->Cambiado());
    guion.responder(Respuesta::No, kGrabar, {.titulo = QStringLiteral("Grabar cambios")});
    v->CmOp(2)->click();
    EXPECT_EQ(v->LbHoja(3)->text(), u"3 de 4");
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// Moving stays at the ends; deleting the middle of three shows the following one, deleting the
// last one left shows the empty page; the cover counts the members each time.
TEST_F(Ventana184, MoverYEliminarRegistros) {
    Caratula();
    for (const char* nif : {"11111111H", "22222222J", "33333333P"})
        Miembro(nif);
    auto v = Abrir();
    Hoja(*v, 3);
    v->CmOp(2)->click();
    EXPECT_EQ(v->LbHoja(3)->text(), u"1 de 3");
    v->CmOp(3)->click();
    v->CmOp(3)->click();
    v->CmOp(3)->click();
    EXPECT_EQ(v->LbHoja(3)->text(), u"3 de 3");
    EXPECT_EQ(v->Cmp(170)->text(), u"33333333P");
    v->CmOp(2)->click();
    EXPECT_EQ(v->Cmp(170)->text(), u"22222222J");

    const Dialogos::CajaEsperada eliminar{.titulo = QStringLiteral("Eliminar"),
                        .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta +
                                  Dialogos::Defecto::Segundo};
    guion.responder(Respuesta::Si, QStringLiteral("¿Desea eliminar los datos de esta hoja?"), eliminar);
    v->CmOp(8)->click();
    EXPECT_EQ(v->LbHoja(3)->text(), u"2 de 2");
    EXPECT_EQ(v->Cmp(170)->text(), u"33333333P");
    EXPECT_EQ(NumTotalReg(), 2);
    for (int i = 0; i < 2; ++i)
        guion.responder(Respuesta::Si, QStringLiteral("¿Desea eliminar los datos de esta hoja?"), eliminar);
    v->CmOp(8)->click();
    v->CmOp(8)->click();
    EXPECT_EQ(v->LbHoja(3)->text(), u"1 de 1");
    EXPECT_EQ(v->Cmp(170)->text(), u"");
    EXPECT_FALSE(v->CmOp(6)->isEnabled());
    EXPECT_EQ(NumTotalReg(), 0);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// A save that finds its record gone writes nothing, says so and keeps the changes to save.
TEST_F(Ventana184, GrabarSinRegistroLoDiceYConservaLaMarca) {
    Caratula();
    Miembro("11111111H");
    auto v = Abrir();
    Hoja(*v, 3);
    Escribir(*v, 172, QStringLiteral("OTRO NOMBRE"));
    DbDatos.execute(QStringLiteral("DELETE FROM Socios184"));
    guion.responder(Respuesta::Aceptar, QStringLiteral("No se ha grabado nada: el registro ya no existe."),
                    {.titulo = QStringLiteral("Grabar")});
    v->CmOp(7)->click();
    EXPECT_TRUE(v->Cambiado());
    EXPECT_EQ(Cuenta(QStringLiteral("Socios184")), 0);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// Deleting the whole return takes the cover and every row of the code, and asks for a code
// again; cancelling that closes the window.
TEST_F(Ventana184, EliminarTodoElModelo) {
    Caratula();
    Miembro("11111111H");
    GuardarFila184(DbDatos, 1, kCodigo184, FilaInicial184(1));
    GuardarFila184(DbDatos, 2, kCodigo184, FilaInicial184(2));
    auto v = Abrir();
    guion.responder(Respuesta::Si, QStringLiteral("¿Desea eliminar TODOS los datos de este modelo?"),
                    {.titulo = QStringLiteral("Eliminar todo el modelo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta +
                               Dialogos::Defecto::Segundo});
    AlAbrirse<SelecCodigo> selector([](SelecCodigo& s) { s.CmOp(0)->click(); });
    v->CmOp(8)->click();
    for (const char* t : {"Caratula184", "RentasI184", "RentasII184", "Socios184"})
        EXPECT_EQ(Cuenta(QString::fromLatin1(t)), 0) << t;
    EXPECT_FALSE(v->isVisible());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// The computed boxes follow their operands, a negative result in red.
TEST_F(Ventana184, CasillasCalculadas) {
    Caratula();
    auto v = Abrir();
    const CasillaCalculada184 c = CasillasCalculadas184().front();
    Hoja(*v, BuscarCasilla184(c.casilla)->hoja);
    Escribir(*v, c.minuendo, QStringLiteral("100"));
    Escribir(*v, c.sustraendo, QStringLiteral("300"));
    if (c.suma >= 0)
        Escribir(*v, c.suma, QStringLiteral("0"));
    EXPECT_EQ(v->Cmp(c.casilla)->text(), u"-200,00");
    EXPECT_EQ(v->Cmp(c.casilla)->palette().color(QPalette::Text), QColor(255, 0, 0));
}

// "Imprimir" hands the output dialog the code and the shown page.
TEST_F(Ventana184, ImprimirAbreElDialogoDeSalida) {
    Caratula();
    auto v = Abrir();
    Hoja(*v, 2);
    AlAbrirse<Imprimir> salida([](Imprimir& d) {
        EXPECT_TRUE(d.LbCod()->text().contains(kCodigo184));
        EXPECT_TRUE(d.LbModelo()->text().contains(QStringLiteral("184")));
        d.CmOp(0)->click();
    });
    v->CmOp(5)->click();
}

// The keys of the boxes: whole-number boxes take digits only, amounts a decimal comma, check
// marks toggle, Enter corrects a NIF's letter, Ctrl+L on an epigraph box lists the epigraphs of
// the activity type before it and writes the chosen one into the box.
TEST_F(Ventana184, TeclasDeLasCasillas) {
    Caratula();
    auto v = Abrir();
    Hoja(*v, 3);
    Escribir(*v, 178, QStringLiteral("3a6"));
    EXPECT_EQ(v->Cmp(178)->text(), u"36");
    Escribir(*v, 185, QStringLiteral("12.5"));
    EXPECT_EQ(v->Cmp(185)->text(), u"12,5");
    v->Cmp(177)->setFocus();
    QTest::keyClicks(v->Cmp(177), QStringLiteral("x"));
    EXPECT_EQ(v->Cmp(177)->text(), u" "); // "X" typed on "X"
    Escribir(*v, 170, QStringLiteral("12345678"));
    QTest::keyClick(v->Cmp(170), Qt::Key_Return);
    EXPECT_EQ(v->Cmp(170)->text(), u"12345678Z");
    EXPECT_TRUE(v->Cambiado());

    guion.responder(Respuesta::No, kGrabar, {.titulo = QStringLiteral("Cambio de hoja")});
    Hoja(*v, 1);
    Escribir(*v, 61, QStringLiteral("5"));
    AlAbrirse<TipoEPIGRAFE> lista([](TipoEPIGRAFE& l) {
        const auto hallados = l.List1()->findItems(QStringLiteral("731"), Qt::MatchStartsWith);
        ASSERT_FALSE(hallados.isEmpty());
        l.List1()->setCurrentItem(hallados.first());
        QTest::keyClick(l.List1(), Qt::Key_Return);
    });
    v->Cmp(62)->setFocus();
    QTest::keyClick(v->Cmp(62), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(v->Cmp(62)->text(), u"731");
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// An epigraph chosen in the look-up is written into its box as any chosen value: it marks the
// return changed, so that leaving the page asks to save it.
TEST_F(Ventana184, LaConsultaMarcaLaDeclaracion) {
    Caratula();
    auto v = Abrir();
    Hoja(*v, 1);
    v->Cmp(61)->setText(QStringLiteral("5"));
    ASSERT_FALSE(v->Cambiado());
    AlAbrirse<TipoEPIGRAFE> lista([](TipoEPIGRAFE& l) {
        const auto hallados = l.List1()->findItems(QStringLiteral("731"), Qt::MatchStartsWith);
        ASSERT_FALSE(hallados.isEmpty());
        l.List1()->setCurrentItem(hallados.first());
        QTest::keyClick(l.List1(), Qt::Key_Return);
    });
    v->Cmp(62)->setFocus();
    QTest::keyClick(v->Cmp(62), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(v->Cmp(62)->text(), u"731");
    EXPECT_TRUE(v->Cambiado());
    guion.responder(Respuesta::No, kGrabar, {.titulo = QStringLiteral("Cambio de hoja")});
    Hoja(*v, 2);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// Tab moves on to the next box as Enter does, whatever the box takes (the telephone's digits,
// amounts, whole numbers, a check mark, text), completing a NIF's letter as Enter does, and
// Shift+Tab comes back; what was typed stays in the box left.
TEST_F(Ventana184, TabPasaALaCasillaSiguiente) {
    auto v = AbrirConCaratula();
    if (!v) return;
    struct Caso {
        int hoja, casilla;
        const char* tecleado;
        const char* queda; // once left, an amount formatted
        int siguiente;
        const char* vuelto; // back in it, without thousands points
    };
    const Caso casos[] = {
        {0, 1, "961234567", "961234567", 2, "961234567"},
        {0, 13, "50", "50,00", 14, "50,00"},
        {0, 14, "x", "X", 15, "X"},
        {0, 15, "1234.5", "1.234,50", 16, "1234,50"},
        {0, 16, "x", "X", 17, "X"},
        {3, 170, "12345678", "12345678Z", 171, "12345678Z"},
        {3, 172, "SOCIA A", "SOCIA A", 173, "SOCIA A"},
        {3, 178, "200", "200", 179, "200"},
        {3, 185, "12.5", "12,50", 186, "12,50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.casilla);
        if (v->HojaActual() != c.hoja) {
            guion.responder(Respuesta::No, kGrabar, {.titulo = QStringLiteral("Cambio de hoja")});
            Hoja(*v, c.hoja);
            ASSERT_EQ(v->HojaActual(), c.hoja);
        }
        Escribir(*v, c.casilla, QString::fromLatin1(c.tecleado));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), v->Cmp(c.siguiente));
        EXPECT_EQ(v->Cmp(c.casilla)->text(), QString::fromLatin1(c.queda));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), v->Cmp(c.casilla));
        EXPECT_EQ(v->Cmp(c.casilla)->text(), QString::fromLatin1(c.vuelto));
    }
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// (mended) A click into a box that shows an amount selects it, as the form windows do: what is
// typed replaces the "0,00" shown instead of going in before it. A share over 100 % is named as
// the box is left, in the words of the page's check, and the box keeps the focus with its value
// selected; one within 0 to 100 moves on.
TEST_F(Ventana184, ClicEnUnImporteYPorcentajeFueraDeRango) {
    auto v = AbrirConCaratula();
    if (!v) return;
    struct Caso {
        int hoja, casilla;
        const char* tecleado;
        const char* queda;
        const char* aviso; // nullptr: the box is left for the next one
        const char* dejado; // shown once left: formatted as its format shows it
    };
    const Caso casos[] = {
        {0, 13, "50", "50", nullptr, "50,00"},
        {0, 13, "500", "500", "El porcentaje de renta atribuible ha de tener un valor entre 0 y 100.", "500"},
        {0, 15, "1234", "1234", nullptr, "1.234,00"},
        {1, 34, "100", "100", nullptr, "100,00"},
        {1, 34, "101", "101", "El porcentaje de reducción del apartado A a de tener un valor entre 0 y 100.", "101"},
        {1, 52, "30", "30", nullptr, "30,00"},
        {1, 52, "100,5", "100,5", "El primer porcentaje de reducción del apartado C a de tener un valor entre 0 y 100.", "100,5"},
        {1, 54, "40", "40", nullptr, "40,00"},
        {1, 54, "200", "200", "El segundo porcentaje de reducción del apartado C a de tener un valor entre 0 y 100.", "200"},
        {1, 56, "0", "0", nullptr, "0,00"},
        {1, 56, "101", "101", "El tercer porcentaje de reducción del apartado C a de tener un valor entre 0 y 100.", "101"},
        {3, 178, "200", "200", nullptr, "200"},
        {3, 179, "60", "60", nullptr, "60,0000"},
        {3, 179, "150", "150", "El porcentaje de participación a de tener un valor entre 0 y 100.", "150"},
        {3, 185, "75", "75", nullptr, "75,00"},
        {3, 209, "100", "100", nullptr, "100,00"},
        {3, 209, "100,01", "100,01", "El porcentaje de titularidad a de tener un valor entre 0 y 100.", "100,01"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.casilla) + " " + c.tecleado);
        if (v->HojaActual() != c.hoja) {
            guion.responder(Respuesta::No, kGrabar, {.titulo = QStringLiteral("Cambio de hoja")});
            Hoja(*v, c.hoja);
            ASSERT_EQ(v->HojaActual(), c.hoja);
        }
        QLineEdit* caja = v->Cmp(c.casilla);
        caja->setText(QStringLiteral("0,00"));
        v->Cmp(c.casilla + 1)->setFocus();
        QTest::mouseClick(caja, Qt::LeftButton, Qt::NoModifier, caja->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), caja);
        QTest::keyClicks(caja, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(caja->text(), QString::fromLatin1(c.queda));
        if (c.aviso)
            guion.responder(Respuesta::Aceptar, QString::fromUtf8(c.aviso),
                            {.titulo = QStringLiteral("Información")});
        QTest::keyClick(caja, Qt::Key_Tab);
        EXPECT_EQ(caja->text(), QString::fromLatin1(c.dejado));
        if (c.aviso) {
            EXPECT_EQ(QApplication::focusWidget(), caja);
            EXPECT_EQ(caja->selectedText(), caja->text());
        } else {
            EXPECT_NE(QApplication::focusWidget(), caja);
        }
    }
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// An amount pasted with a decimal point is the amount it reads as, shown formatted once the box
// is left and stored as shown; one of ten integer digits keeps its cents, shown whole again.
TEST_F(Ventana184, ImportePegadoSeGuardaComoSeMuestra) {
    auto v = AbrirConCaratula();
    if (!v) return;
    Hoja(*v, 1);
    ASSERT_EQ(v->HojaActual(), 1);
    struct Caso {
        int casilla;
        const char* pegado;
        const char* dejado;
        const char* guardado;
    };
    const Caso casos[] = {
        {26, "1234.56", "1.234,56", "1234,56"},
        {27, "1.234.567.890,12", "1.234.567.890,12", "1234567890,12"},
        {29, "12a", "0,00", "0,00"}, // refused, as its keys would be
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pegado);
        QLineEdit* caja = v->Cmp(c.casilla);
        caja->setFocus();
        caja->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pegado));
        // What the box refuses is named.
        if (QString::fromLatin1(c.pegado) == u"12a")
            guion.responder(Respuesta::Aceptar, QStringLiteral("No se puede pegar \"12a\": no es un número."),
                            {.titulo = QStringLiteral("Información")});
        QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(caja, Qt::Key_Tab);
        EXPECT_EQ(caja->text(), QString::fromLatin1(c.dejado));
    }
    v->CmOp(7)->click();
    EXPECT_FALSE(v->Cambiado());
    const auto filas = LeerFilas184(DbDatos, 1, kCodigo184);
    ASSERT_EQ(filas.size(), 1);
    for (const Caso& c : casos) {
        const QString columna = BuscarCasilla184(c.casilla)->nombreColumna();
        EXPECT_EQ(FormatearImporte(filas[0].importe(columna), u"0.00"),
                  QString::fromLatin1(c.guardado))
            << c.casilla;
    }
    v->close();
    v = AbrirConCaratula();
    if (!v) return;
    Hoja(*v, 1);
    EXPECT_EQ(v->Cmp(27)->text(), u"1.234.567.890,12");
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// The installed working sheets: each page shows its picture with every box over the frame the
// sheet draws for it, and no labelled grid.
TEST_F(Ventana184, LasCasillasSobreLasHojas) {
    Hojas184 hojas;
    ASSERT_TRUE(LeerHojas184(CarpetaAnyo(), hojas));
    auto v = Abrir();
    for (const Casilla184& c : Casillas184()) {
        SCOPED_TRACE(c.casilla);
        EXPECT_EQ(v->Cmp(c.casilla)->geometry(), hojas.cajas.value(c.casilla).adjusted(1, 1, -1, -1));
        EXPECT_EQ(v->Cmp(c.casilla)->parentWidget()->objectName(),
                  QStringLiteral("PcFondo%1").arg(c.hoja));
    }
    for (const QLabel* l : v->findChildren<QLabel*>())
        EXPECT_FALSE(l->text().startsWith(u'[')) << l->text().toStdString();
}

} // namespace ventana_184
