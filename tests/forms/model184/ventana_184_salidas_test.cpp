// The model 184 window left with Esc wherever the focus is: the changes are never dropped without
// the question.

#include "core/contribuyente_actual.h"
#include "core/globales.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/model184/certificados_184.h"
#include "forms/model184/impresos_pan_184.h"
#include "libro_184.h"
#include "maintenance/selec_codigo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace ventana_184_salidas {

[[maybe_unused]] const auto* const kEspacio = ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

using Dialogos::Respuesta;

class Salidas184 : public Libro184 {
protected:
    // The window opened on the test's code through the code chooser, and made active.
    static void Abrir(ImpresosPan184& v) {
        AlAbrirse<SelecCodigo> selector([](SelecCodigo& s) {
            s.Cmp(0)->setText(kCodigo184);
            QTest::keyClick(s.Cmp(0), Qt::Key_Return);
        });
        v.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !v.Codigo().isEmpty(); }));
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    }

    InformadorGrabador informador;
    Dialogos::Guion guion;
};

// The contact person typed over the stored cover, then Esc with the focus on the page chooser, a
// button or a box: "Salir" asks; Yes stores the cover with the name typed and closes, No closes
// and keeps the stored cover, Cancel stays with what was typed.
TEST_F(Salidas184, EscPreguntaDesdeCualquierControl) {
    struct Caso {
        const char* foco;
        Respuesta respuesta;
        bool abierta;
        const char* guardado; // the stored contact person
    };
    const Caso casos[] = {
        {"página", Respuesta::Si, false, "LUIS"},    {"botón", Respuesta::Si, false, "LUIS"},
        {"casilla", Respuesta::Si, false, "LUIS"},   {"página", Respuesta::Cancelar, true, "ANA GARCIA"},
        {"botón", Respuesta::No, false, "ANA GARCIA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.foco) + " " + std::to_string(static_cast<int>(c.respuesta)));
        Caratula();
        const Fila184 antes = *LeerCaratula184(DbDatos, kCodigo184);
        ImpresosPan184 v;
        Abrir(v);
        if (HasFatalFailure()) return;
        QLineEdit* contacto = v.Cmp(168);
        contacto->setFocus();
        contacto->selectAll();
        QTest::keyClicks(contacto, QStringLiteral("LUIS"));
        ASSERT_TRUE(v.Cambiado());
        const QString foco = QString::fromUtf8(c.foco);
        QWidget* destino = foco == u"página" ? static_cast<QWidget*>(v.Cb())
                           : foco == u"botón" ? static_cast<QWidget*>(v.CmOp(7))
                                              : static_cast<QWidget*>(contacto);
        destino->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), destino);
        guion.responder(c.respuesta,
                        QStringLiteral("¿Desea grabar los cambios realizados antes de salir?"),
                        {.titulo = QStringLiteral("Salir"),
                         .estilo = Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta});
        QTest::keyClick(destino, Qt::Key_Escape);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(v.isVisible(), c.abierta);
        if (c.abierta) {
            EXPECT_TRUE(v.Cambiado());
            EXPECT_EQ(contacto->text(), QStringLiteral("LUIS"));
            guion.responder(Respuesta::No,
                            QStringLiteral("¿Desea grabar los cambios realizados antes de salir?"),
                            {.titulo = QStringLiteral("Salir")});
            v.close();
        }
        // The whole stored cover: only the contact person as answered.
        Fila184 esperada = antes;
        esperada.fijar(QStringLiteral("PersonaContacto"), QString::fromLatin1(c.guardado));
        const Fila184 guardada = *LeerCaratula184(DbDatos, kCodigo184);
        EXPECT_EQ(guardada.valores, esperada.valores);
        EXPECT_TRUE(informador.llamadas.isEmpty());
        DbDatos.execute(QStringLiteral("DELETE FROM Caratula184"));
    }
}

// The entity's NIF typed without its letter, or with a wrong one, and the box left every way:
// the letter is completed (or corrected, Yes to the question) before the cover is stored.
TEST_F(Salidas184, ElNifSeCompruebaSalgaComoSalga) {
    struct Caso {
        const char* tecleado;
        const char* salida;
    };
    const Caso casos[] = {
        {"12345678", "Intro"},  {"12345678", "Tab"},    {"12345678", "clic"},
        {"12345678A", "clic"},  {"12345678", "Grabar"}, {"12345678", "Esc"},
    };
    const QString pregunta = QStringLiteral(
        "El dígito de control  'A'  de este Dni es erróneo, el correcto es  'Z'. ¿Desea cambiarlo?");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tecleado) + " " + c.salida);
        Caratula();
        ImpresosPan184 v;
        Abrir(v);
        if (HasFatalFailure()) return;
        QLineEdit* nif = v.Cmp(0);
        nif->setFocus();
        nif->selectAll();
        QTest::keyClicks(nif, QString::fromLatin1(c.tecleado));
        if (QString::fromLatin1(c.tecleado).size() == 9)
            guion.responder(Respuesta::Si, pregunta,
                            {.titulo = QStringLiteral("Información"),
                             .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Informacion});
        const QString salida = QString::fromLatin1(c.salida);
        if (salida == u"Intro") {
            QTest::keyClick(nif, Qt::Key_Return);
        } else if (salida == u"Tab") {
            QTest::keyClick(nif, Qt::Key_Tab);
        } else if (salida == u"clic") {
            QTest::mouseClick(v.Cmp(168), Qt::LeftButton);
        } else if (salida == u"Grabar") {
            QTest::mouseClick(v.CmOp(7), Qt::LeftButton);
        } else {
            guion.responder(Respuesta::Si,
                            QStringLiteral("¿Desea grabar los cambios realizados antes de salir?"),
                            {.titulo = QStringLiteral("Salir")});
            QTest::keyClick(nif, Qt::Key_Escape);
        }
        if (v.isVisible()) {
            EXPECT_EQ(nif->text(), QStringLiteral("12345678Z"));
            QTest::mouseClick(v.CmOp(7), Qt::LeftButton);
            EXPECT_FALSE(v.Cambiado());
            v.close();
        }
        EXPECT_FALSE(v.isVisible());
        EXPECT_EQ(LeerCaratula184(DbDatos, kCodigo184)->texto(QStringLiteral("Nif")),
                  QStringLiteral("12345678Z"));
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(informador.llamadas.isEmpty());
        DbDatos.execute(QStringLiteral("DELETE FROM Caratula184"));
    }
}

// The members' notices (form 008) opened on the partnership, and the shared taxpayer row then
// moved to another taxpayer, as a code chooser left without an answer leaves it: the import
// fills the notice with the partnership's own street type and telephone.
TEST_F(Salidas184, LasNotasLeenElContribuyenteDelImpreso) {
    const ServiciosImpreso antes = ServiciosDeImpreso();
    ServiciosDeImpreso() = ServiciosImpreso();
    ServiciosDeImpreso().cargarValImportar = CargarValImportar184;
    const QString otro = QStringLiteral("OTRO");
    instalacion.contribuyente(otro);
    for (const auto& [codigo, siglas, telefono] :
         {std::tuple{kCodigo184, "CL", "961111111"}, std::tuple{otro, "AV", "962222222"}})
        DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Siglas = ?, Telefono = ? "
                                         "WHERE Codigo = ?"),
                          {QString::fromLatin1(siglas), QString::fromLatin1(telefono), codigo});
    RsContribuyentes.requery();
    Caratula();
    Socio("11111111H", "ALONSO", "100");
    GuardarFila184(DbDatos, 3, kCodigo184, [] {
        Fila184 f = FilaInicial184(3);
        f.fijar(QStringLiteral("Id_170"), QStringLiteral("11111111H"));
        return f;
    }());
    {
        VentanaImpreso f(QStringLiteral("A008"), QStringLiteral("19"));
        f.Elegido(u"E,A," + kCodigo184);
        f.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Abierto(); }));
        ASSERT_TRUE(SituarContribuyente(otro));
        guion.responder(Respuesta::Si,
                        QStringLiteral("Con la importación se inicializarán todos los campos. "
                                       "¿Continuar?"),
                        {.titulo = QStringLiteral("Importar Datos")});
        f.OpImportar();
        EXPECT_EQ(f.Impreso().campo(1, 3).ValorAlfa, QStringLiteral("CL"));
        EXPECT_EQ(f.Impreso().campo(1, 9).ValorAlfa, QStringLiteral("961111111"));
        guion.responder(Respuesta::No, QStringLiteral("¿Grabar los cambios realizados?"),
                        {.titulo = QStringLiteral("Salir")});
        f.close();
    }
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
    ServiciosDeImpreso() = antes;
}

} // namespace ventana_184_salidas
