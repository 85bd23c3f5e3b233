#include "core/campos_mantenimiento.h"

#include "core/herramientas_campo.h"
#include "core/propiedades_control.h"
#include "platform/ui/dialogos_guion.h"
#include "platform/ui/teclas_adelantadas.h"
#include "ventana_mantenimiento_prueba.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The calculator window, answering what the test says and noting what it was shown.
class CalculadoraFalsa {
public:
    CalculadoraFalsa(QLineEdit* campo, std::optional<double> resultado) {
        InstalarCalculadora([=, this](double inicial) {
            abierta = true;
            this->inicial = inicial;
            colorMientras = campo->palette().color(QPalette::Base);
            return resultado;
        });
    }
    ~CalculadoraFalsa() { InstalarCalculadora({}); }

    bool abierta = false;
    double inicial = -1;
    QColor colorMientras;
};

} // namespace

TEST(EntrarCampo, PreparaElCampo) {
    VentanaPrueba v(QStringLiteral("Socios"), {3, 4}, false);
    v.Cmp(4)->setText(QStringLiteral("1234"));

    EntrarCampo(v, 4);
    EXPECT_EQ(v.operaciones, QStringList({QStringLiteral("entra Cmp4"), QStringLiteral("lista Cmp4")}));
    EXPECT_EQ(v.Cmp(4)->selectedText(), QStringLiteral("1234"));
    EXPECT_EQ(v.LbAyuda()->text(), QStringLiteral("ayuda 4"));
    EXPECT_EQ(Tag(v.LbMov(0)), QStringLiteral("4"));
    EXPECT_EQ(Tag(v.LbOp(0)), QStringLiteral("1234"));
    EXPECT_FALSE(v.ShCmp()->isHidden());
    EXPECT_EQ(v.ShCmp()->geometry(), v.Cmp(4)->geometry().adjusted(-1, -1, 1, 1));

    // With unsaved changes the text on entry stays the one of the first change.
    PonerTag(v.LbOp(1), QStringLiteral("*"));
    v.Cmp(3)->setText(QStringLiteral("otro"));
    EntrarCampo(v, 3);
    EXPECT_EQ(Tag(v.LbMov(0)), QStringLiteral("3"));
    EXPECT_EQ(Tag(v.LbOp(0)), QStringLiteral("1234"));
}

TEST(EntrarCampo, CampoCalculadoNoSeEntra) {
    VentanaPrueba v(QStringLiteral("IVA"), {31}, false);
    EntrarCampo(v, 31);
    QApplication::processEvents(); // the Tab it sent on
    EXPECT_TRUE(v.operaciones.isEmpty());
    EXPECT_TRUE(Tag(v.LbMov(0)).isEmpty());
    EXPECT_TRUE(v.ShCmp()->isHidden());
}

TEST(SalirCampo, MarcaCambiosSoloSiCambia) {
    struct Caso {
        const char* marca;
        const char* alEntrar;
        const char* alSalir;
        const char* marcaFinal;
    };
    const Caso casos[] = {
        {"", "12", "12", ""},
        {"", "12", "13", "*"},
        {"", "", " ", "*"},
        {"*", "12", "12", "*"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.alSalir);
        VentanaPrueba v(QStringLiteral("Socios"), {2}, false);
        PonerTag(v.LbOp(1), QString::fromUtf8(c.marca));
        v.Cmp(2)->setText(QString::fromUtf8(c.alEntrar));
        EntrarCampo(v, 2);
        v.Cmp(2)->setText(QString::fromUtf8(c.alSalir));
        SalirCampo(v, 2);
        EXPECT_EQ(Tag(v.LbOp(1)), QString::fromUtf8(c.marcaFinal));
        EXPECT_EQ(v.operaciones.last(), QStringLiteral("sale Cmp2"));
        EXPECT_TRUE(v.ShCmp()->isHidden());
    }
}

// Esc leaves the window, asking first when the record has unsaved changes.
TEST(TeclasCampoMnt, EscapeGrabaAntesDeSalir) {
    using R = Dialogos::Respuesta;
    struct Caso {
        const char* nombre;
        const char* marca;
        bool registros;
        R respuesta; // Aceptar: no question expected
        bool grabaBien;
        bool descargada;
        int grabaciones;
    };
    const Caso casos[] = {
        {"sin cambios", "", true, R::Aceptar, true, true, 0},
        {"sin registros", "*", false, R::Aceptar, true, true, 0},
        {"grabar", "*", true, R::Si, true, true, 1},
        {"grabar con fallo", "*", true, R::Si, false, false, 1},
        {"no grabar", "*", true, R::No, true, true, 0},
        {"cancelar", "*", true, R::Cancelar, true, false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Dialogos::Guion guion;
        if (c.respuesta != R::Aceptar)
            guion.responder(c.respuesta, QStringLiteral("¿ Grabar antes de Salir ?"));
        VentanaPrueba v(QStringLiteral("CliPro"), {0}, false);
        PonerTag(v.LbOp(1), QString::fromUtf8(c.marca));
        v.registros = c.registros;
        v.grabaBien = c.grabaBien;

        int tecla = Qt::Key_Escape;
        TeclasCampoMnt(v, 0, tecla, Qt::NoModifier);
        EXPECT_EQ(tecla, 0);
        EXPECT_EQ(v.descargada, c.descargada);
        EXPECT_EQ(v.grabaciones, c.grabaciones);
        EXPECT_TRUE(guion.agotado());
        EXPECT_EQ(guion.mostrados().size(), c.respuesta == R::Aceptar ? 0 : 1);
        if (!guion.mostrados().isEmpty()) {
            EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Salir"));
            EXPECT_EQ(guion.mostrados()[0].estilo,
                      Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta);
        }
    }
}

TEST(TeclasCampoMnt, EscapeConModificadorNoSale) {
    VentanaPrueba v(QStringLiteral("CliPro"), {0}, false);
    int tecla = Qt::Key_Escape;
    TeclasCampoMnt(v, 0, tecla, Qt::ShiftModifier);
    EXPECT_FALSE(v.descargada);
    EXPECT_EQ(tecla, Qt::Key_Escape);
}

// F4 opens the calculator on integer and amount fields; integers refuse a negative result.
TEST(TeclasCampoMnt, F4AbreLaCalculadora) {
    struct Caso {
        const char* formato;
        const char* texto;
        std::optional<double> resultado; // nothing: cancelled
        bool abierta;
        double inicial;
        const char* textoFinal;
        bool aviso;
    };
    const Caso casos[] = {
        {"N06  ", "1.234", -5.0, true, 1234, "1.234", true},
        {"N06  ", "abc", 12.0, true, 0, "12", false},
        {"n04  ", "7", 2016.0, true, 7, "2016", false},
        {"D1102", "10,5", -5.25, true, 10.5, "-5,25", false},
        {"S1102", "", -1.0, true, 0, "-1", false},
        {"D1102", "3", std::nullopt, true, 3, "3", false},
        {"B0105", "3", 9.0, false, -1, "3", false},
        {"A15  ", "3", 9.0, false, -1, "3", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formato);
        Dialogos::Guion guion;
        VentanaPrueba v(QStringLiteral("CliPro"), {5}, false);
        QLineEdit* campo = v.Cmp(5);
        PonerTag(campo, QString::fromUtf8(c.formato) + u'@');
        campo->setText(QString::fromUtf8(c.texto));
        const QColor fondo = campo->palette().color(QPalette::Base);
        CalculadoraFalsa calculadora(campo, c.resultado);

        int tecla = Qt::Key_F4;
        TeclasCampoMnt(v, 5, tecla, Qt::NoModifier);
        EXPECT_EQ(calculadora.abierta, c.abierta);
        if (c.abierta) {
            EXPECT_DOUBLE_EQ(calculadora.inicial, c.inicial);
            EXPECT_EQ(calculadora.colorMientras, QColor(0xC0, 0xFF, 0xC0));
        }
        EXPECT_EQ(campo->palette().color(QPalette::Base), fondo);
        EXPECT_EQ(campo->text(), QString::fromUtf8(c.textoFinal));
        EXPECT_EQ(guion.textos().contains(QStringLiteral("Este campo no acepta números negativos.")),
                  c.aviso);
        // A result written into the box marks the record as a typed change does.
        EXPECT_EQ(Tag(v.LbOp(1)) == u"*", campo->text() != QString::fromUtf8(c.texto));
    }
}

TEST(LlamarTelefono, SinBlancosAlrededor) {
    QString marcado;
    InstalarTelefono([&](const QString& numero) { marcado = numero; });
    LlamarTelefono(QStringLiteral("  91 555 12 12 "));
    InstalarTelefono({});
    EXPECT_EQ(marcado, QStringLiteral("91 555 12 12"));
}

// Keys typed ahead into a master-data window while it comes up: the Tab the program sends to pass
// over a computed field is part of the Tab typed before it, so the digits typed next land in the
// field after it.
TEST(EntrarCampo, SaltoAntesQueLasTeclasAdelantadas) {
    TeclasAdelantadas::Instalar();
    VentanaPrueba v(QStringLiteral("IVA"), {30, 31, 57});
    v.Cmp(30)->setFocus();
    v.show();
    for (const auto& [tecla, texto] :
         {std::pair{Qt::Key_Tab, "\t"}, std::pair{Qt::Key_7, "7"}, std::pair{Qt::Key_8, "8"}}) {
        for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
            auto* evento = new QKeyEvent(tipo, tecla, Qt::NoModifier, QString::fromLatin1(texto));
            QSpontaneKeyEvent::setSpontaneous(evento);
            QCoreApplication::postEvent(v.windowHandle(), evento);
        }
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.Cmp(57)->text().size() == 2; }))
        << "31: " << v.Cmp(31)->text().toStdString() << ", 57: " << v.Cmp(57)->text().toStdString();
    EXPECT_EQ(v.Cmp(57)->text(), QStringLiteral("78"));
    EXPECT_EQ(v.Cmp(31)->text(), QString());
    TeclasAdelantadas::Quitar();
}
