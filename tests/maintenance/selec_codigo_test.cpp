#include "maintenance/selec_codigo.h"
#include "maintenance/selec_socio.h"
#include "maintenance/selec_un_codigo.h"

#include "core/propiedades_control.h"
#include "maintenance/seleccion_comun.h"
#include "selecciones_prueba.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace pruebas_selec_codigo {

using Dialogos::Respuesta;

const char* const kPeriodoMal = "- El valor del período ha de ser  1, 2, 3 ó 4.";

class Choosers : public SeleccionesPrueba {
protected:
    Choosers() {
        Anadir({"T1", "11111111H", "TRIMESTRAL", "UNO", "ANA", 1, "No", "No"});
        Anadir({"M1", "22222222J", "MENSUAL", "DOS", "LUIS", 1, "Sí", "No"});
        Anadir({"SC", "E12345678", "SOCIEDAD", "", "CIVIL", 1, "No", "Sí"});
        Anadir({"SV", "E87654321", "SIN", "SOCIOS", "CB", 1, "No", "Sí"});
        Socio(QStringLiteral("SC"), QStringLiteral("33333333P"));
        Socio(QStringLiteral("SC"), QStringLiteral("44444444A"));
        // A partner of the following code is no partner of SV.
        Socio(QStringLiteral("SW"), QStringLiteral("55555555K"));
        llamador.setProperty("Parametros", QString());
    }

    QString parametros() const { return llamador.property("Parametros").toString(); }

    QString mensajes() const { return guion.textos().join(u'\n'); }

    // The one fault of a refused code, as the validation message shows it.
    static void ComoValidacion(const Dialogos::Guion::Mostrado& m, const char* fallo) {
        EXPECT_EQ(m.texto.toStdString(),
                  std::string("Verificar los siguientes datos:\r\r") + fallo + '\r');
        EXPECT_EQ(m.titulo.toStdString(), "Validaciones");
        EXPECT_EQ(m.estilo, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion);
    }

    static void Escribir(QLineEdit* campo, const QString& texto) {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        if (texto.isEmpty())
            campo->clear();
    }

    QWidget llamador;
};

// The answers and faults of the code chooser, by model, period mode and filer.
TEST_F(Choosers, CodigoRespondeElPeriodoSegunModeloYContribuyente) {
    struct Caso {
        const char* modelo;
        const char* tag;
        const char* codigo;
        const char* periodo; // typed; nullptr leaves what the window proposed
        const char* respuesta; // empty when refused
        const char* fallo;
    };
    const Caso casos[] = {
        {"303", "", "M1", "3", "E,03,M1", ""},
        {"110", "", "M1", "12", "E,12,M1", ""},
        {"349", "", "M1", "13", "", "- El valor del mes ha de ser 1 a 12."},
        {"303", "", "T1", "A", "E,A,T1", ""},
        {"303", "", "T1", "5", "", kPeriodoMal},
        {"303", "", "T1", "03", "", kPeriodoMal},
        // A quarter as the forms write it.
        {"303", "", "T1", "2T", "E,2,T1", ""},
        {"370", "", "T1", "3t", "E,3,T1", ""},
        {"303", "", "T1", "5T", "", kPeriodoMal},
        {"310", "", "T1", "4T", "", "- El 4º período no existe para este modelo."},
        {"310", "", "T1", "4", "", "- El 4º período no existe para este modelo."},
        {"370", "", "T1", "3", "E,3,T1", ""},
        {"420", "", "T1", "4", "E,4,T1", ""},
        {"420", "", "T1", "A", "", kPeriodoMal},
        // Handed on as the forms compare it: a blank typed after the quarter goes.
        {"420", "", "T1", "2 ", "E,2,T1", ""},
        {"310", "", "T1", " 1", "E,1,T1", ""},
        {"303", "", "T1", "a", "E,A,T1", ""},
        {"390", "A", "T1", nullptr, "E,A,T1", ""},
        {"184", "A", "M1", nullptr, "E,A,M1", ""},
        {"311", "4", "T1", nullptr, "E,4,T1", ""},
        {"303", "2", "T1", nullptr, "E,2,T1", ""},
        // The period is not looked at until the code exists.
        {"303", "", "ZZ", "9", "", "- No existe el código ZZ."},
        {"303", "", "", "1", "", "- Se ha de informar un Código."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + c.tag + " " + c.codigo + " " +
                     (c.periodo ? c.periodo : "-"));
        llamador.setProperty("Parametros", QString());
        Dialogos::Guion caso;
        SelecCodigo v(&llamador);
        v.setProperty("Parametros", QString::fromLatin1(c.modelo));
        PonerTag(&v, QString::fromLatin1(c.tag));
        v.show();
        Escribir(v.Cmp(0), QString::fromUtf8(c.codigo));
        if (c.periodo)
            Escribir(v.Cmp(1), QString::fromUtf8(c.periodo));
        v.CmOp(1)->click();
        EXPECT_EQ(parametros(), QString::fromUtf8(c.respuesta));
        EXPECT_EQ(v.isVisible(), parametros().isEmpty());
        const QString textos = caso.textos().join(u'\n');
        if (*c.fallo) {
            ASSERT_EQ(caso.mostrados().size(), 1) << textos.toStdString();
            ComoValidacion(caso.mostrados().first(), c.fallo);
        } else {
            EXPECT_TRUE(textos.isEmpty()) << textos.toStdString();
        }
    }
}

TEST_F(Choosers, ModosDelPeriodo) {
    SelecCodigo anual(&llamador);
    PonerTag(&anual, QStringLiteral("A"));
    anual.show();
    EXPECT_TRUE(anual.Cmp(1)->isHidden());
    EXPECT_TRUE(anual.Lb(1)->isHidden());

    SelecCodigo cuarto(&llamador);
    PonerTag(&cuarto, QStringLiteral("4"));
    cuarto.show();
    EXPECT_EQ(cuarto.Cmp(1)->text(), QStringLiteral("4"));
    EXPECT_FALSE(cuarto.Cmp(1)->isEnabled());
    EXPECT_FALSE(cuarto.Cmp(1)->isHidden());
}

// The last code used is proposed, and the accepted one is recorded, trimmed; leaving records
// nothing and answers nothing.
TEST_F(Choosers, UltimoCodigoIdaYVuelta) {
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), QStringLiteral("T1"));
    {
        SelecCodigo v(&llamador);
        v.setProperty("Parametros", QStringLiteral("303"));
        v.show();
        EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("T1"));
        Escribir(v.Cmp(0), QStringLiteral(" M1"));
        Escribir(v.Cmp(1), QStringLiteral("2"));
        QTest::keyClick(v.Cmp(1), Qt::Key_Escape);
        EXPECT_FALSE(v.isVisible());
        EXPECT_TRUE(parametros().isEmpty());
        EXPECT_EQ(instalacion.leerIni(QStringLiteral("UltimoCodigoRUK")), QStringLiteral("T1"));
    }
    {
        SelecCodigo v(&llamador);
        v.setProperty("Parametros", QStringLiteral("303"));
        v.show();
        Escribir(v.Cmp(0), QStringLiteral(" M1"));
        Escribir(v.Cmp(1), QStringLiteral("2"));
        QTest::keyClick(v.Cmp(1), Qt::Key_Return);
        EXPECT_EQ(parametros(), QStringLiteral("E,02, M1"));
        EXPECT_EQ(instalacion.leerIni(QStringLiteral("UltimoCodigoRUK")), QStringLiteral("M1"));
        EXPECT_EQ(RsContribuyentes.value(QStringLiteral("Codigo")).toString(), QStringLiteral("M1"));
    }
    SelecSocio s(&llamador);
    s.show();
    EXPECT_EQ(s.Cmp(0)->text(), QStringLiteral("M1"));
    EXPECT_EQ(UltimoCodigo(), QStringLiteral("M1"));
}

// Enter moves on from the code to the period, and accepts from the code when the period is not
// asked; Ctrl+L opens the taxpayer browse on the code field only.
TEST_F(Choosers, TeclasDelCodigo) {
    {
        SelecCodigo v(&llamador);
        v.setProperty("Parametros", QStringLiteral("303"));
        v.show();
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        Escribir(v.Cmp(0), QStringLiteral("T1"));
        EXPECT_TRUE(v.ImBrw()->isVisible());
        QTest::keyClick(v.Cmp(0), Qt::Key_Return);
        EXPECT_TRUE(v.Cmp(1)->hasFocus());
        EXPECT_FALSE(v.ImBrw()->isVisible());
        EXPECT_TRUE(parametros().isEmpty());
        QTest::keyClick(v.Cmp(1), Qt::Key_L, Qt::ControlModifier);
        EXPECT_TRUE(peticiones.isEmpty());
        respuestaBrw = QStringLiteral("M1");
        QTest::keyClick(v.Cmp(0), Qt::Key_L, Qt::ControlModifier);
        ASSERT_EQ(peticiones.size(), 1);
        EXPECT_EQ(peticiones.first().nombre, QStringLiteral("EntradaDatos"));
        EXPECT_EQ(peticiones.first().codigo, QStringLiteral("T1"));
        EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("M1"));
    }
    SelecCodigo v(&llamador);
    PonerTag(&v, QStringLiteral("A"));
    v.show();
    Escribir(v.Cmp(0), QStringLiteral("T1"));
    QTest::keyClick(v.Cmp(0), Qt::Key_Return);
    EXPECT_EQ(parametros(), QStringLiteral("E,A,T1"));
}

// The partner chooser's answers: "E" with the partner field's text when no partner applies, "S"
// and the chosen partner's NIF from the fifteenth character for a civil partnership.
TEST_F(Choosers, SocioRespondeSegunLaEmpresa) {
    struct Caso {
        const char* tag;
        const char* empresa;
        const char* socio; // typed after the company was checked; nullptr keeps the proposal
        const char* trimestre;
        const char* respuesta;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"", "T1", nullptr, "2", "E,2,T1       ,(no es Soc.Civil)", ""},
        {"", "SC", nullptr, "3", "S,3,SC       ,33333333P", ""},
        {"", "SC", "44444444A", "1", "S,1,SC       ,44444444A", ""},
        {"A", "SC", nullptr, nullptr, "S,A,SC       ,33333333P", ""},
        {"4", "T1", nullptr, nullptr, "E,4,T1       ,(no es Soc.Civil)", ""},
        {"", "SV", nullptr, "1", "E,1,SV       ,", "No existen socios de la empresa SV"},
        {"", "SC", "55555555K", "1", "", "- No existe el socio 55555555K de la empresa SC."},
        {"", "T1", nullptr, "5", "", "- El valor del trimestre ha de ser  1,2,3 ó 4."},
        {"", "T1", nullptr, "3T", "E,3,T1       ,(no es Soc.Civil)", ""},
        {"", "T1", nullptr, "5T", "", "- El valor del trimestre ha de ser  1,2,3 ó 4."},
        {"", "ZZ", nullptr, "1", "", "- No existe la empresa ZZ."},
        {"", "", nullptr, "1", "", "- Se ha de informar una empresa."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.empresa + " " + (c.socio ? c.socio : "-"));
        llamador.setProperty("Parametros", QString());
        Dialogos::Guion caso;
        SelecSocio v(&llamador);
        PonerTag(&v, QString::fromLatin1(c.tag));
        v.show();
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        Escribir(v.Cmp(0), QString::fromUtf8(c.empresa));
        if (c.socio) {
            int tecla = Qt::Key_Return;
            v.ComprobarEmpresa(tecla);
            Escribir(v.Cmp(1), QString::fromUtf8(c.socio));
        }
        if (c.trimestre)
            Escribir(v.Cmp(2), QString::fromUtf8(c.trimestre));
        v.CmOp(1)->click();
        const QString respuesta = QString::fromUtf8(c.respuesta);
        EXPECT_EQ(parametros(), respuesta);
        if (respuesta.size() > 14) {
            EXPECT_EQ(respuesta.mid(14).trimmed(), v.Cmp(1)->text().trimmed());
        }
        EXPECT_TRUE(caso.textos().join(u'\n').contains(QString::fromUtf8(c.mensaje)))
            << caso.textos().join(u'\n').toStdString();
        if (!*c.mensaje) {
            EXPECT_TRUE(caso.textos().isEmpty());
        }
    }
}

// The lookup image follows the field with the focus: the company browse, then the partners of
// the company; Enter on the partner field accepts when the quarter is not asked.
TEST_F(Choosers, SocioBuscaEmpresaYSocio) {
    SelecSocio v(&llamador);
    PonerTag(&v, QStringLiteral("4"));
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    EXPECT_FALSE(v.Cmp(1)->isEnabled());
    respuestaBrw = QStringLiteral("SC");
    v.Cmp(0)->setFocus();
    EXPECT_EQ(Tag(v.ImBrw()), QStringLiteral("0"));
    v.ImBrw()->click();
    EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("SC"));
    EXPECT_TRUE(v.Cmp(1)->isEnabled());
    EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("33333333P"));

    respuestaBrw = QStringLiteral("44444444A");
    v.Cmp(1)->setFocus();
    EXPECT_EQ(Tag(v.ImBrw()), QStringLiteral("1"));
    QTest::keyClick(v.Cmp(1), Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(peticiones.size(), 2);
    EXPECT_EQ(peticiones.at(1).nombre, QStringLiteral("Socios1"));
    EXPECT_EQ(peticiones.at(1).codigo, QStringLiteral("SC"));
    EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("44444444A"));

    QTest::keyClick(v.Cmp(1), Qt::Key_Return);
    EXPECT_EQ(parametros(), QStringLiteral("S,4,SC       ,44444444A"));
    EXPECT_TRUE(guion.agotado());
}

// Enter on an unknown company stays there after saying so.
TEST_F(Choosers, SocioEmpresaDesconocidaNoAvanza) {
    SelecSocio v(&llamador);
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    Escribir(v.Cmp(0), QStringLiteral("ZZ"));
    QTest::keyClick(v.Cmp(0), Qt::Key_Return);
    EXPECT_TRUE(v.Cmp(0)->hasFocus());
    EXPECT_EQ(guion.textos(), QStringList{QStringLiteral("No existe la empresa ZZ")});
    QTest::keyClick(v.Cmp(0), Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(parametros().isEmpty());
}

// The code to go to: refused while empty and until it exists, then answered as typed in the
// destination's Tag.
TEST_F(Choosers, UnCodigo) {
    QObject destino;
    {
        SelecUnCodigo v(&destino);
        v.show();
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        const std::pair<const char*, const char*> rechazos[] = {
            {"", "- Se ha de informar un Código."}, {"ZZ", "- No existe el código ZZ."}};
        for (const auto& [codigo, fallo] : rechazos) {
            SCOPED_TRACE(codigo);
            Dialogos::Guion caso;
            Escribir(v.Cmp(), QString::fromLatin1(codigo));
            QTest::keyClick(v.Cmp(), Qt::Key_Return);
            EXPECT_TRUE(v.isVisible());
            EXPECT_TRUE(v.Cmp()->hasFocus());
            ASSERT_EQ(caso.mostrados().size(), 1) << caso.textos().join(u'\n').toStdString();
            ComoValidacion(caso.mostrados().first(), fallo);
        }
        EXPECT_TRUE(Tag(&destino).isEmpty());
        Escribir(v.Cmp(), QStringLiteral("M1"));
        QTest::keyClick(v.Cmp(), Qt::Key_Return);
        EXPECT_FALSE(v.isVisible());
        EXPECT_EQ(Tag(&destino), QStringLiteral("M1"));
        EXPECT_EQ(RsContribuyentes.value(QStringLiteral("Codigo")).toString(), QStringLiteral("M1"));
    }
    PonerTag(&destino, QString());
    SelecUnCodigo v(&destino);
    v.show();
    Escribir(v.Cmp(), QStringLiteral("T1"));
    v.CmOp(0)->click();
    EXPECT_TRUE(Tag(&destino).isEmpty());
}

} // namespace pruebas_selec_codigo
