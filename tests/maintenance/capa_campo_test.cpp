#include "core/capa_campo.h"

#include "apoyo/vias_entrada.h"

#include "core/filtro_campo.h"
#include "core/propiedades_control.h"
#include "maintenance/conversion_campo.h"
#include "maintenance/formato_campo.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos_guion.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDialog>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Dialogos::Guion;

// The formats of the field dictionary and the forms, one box of each kind.
constexpr const char* kEntero = "N06  @";                  // number, no sign, no decimals
constexpr const char* kImporte = "D1102@";                 // number with sign and decimals
constexpr const char* kPorcentaje = "D0202@";              // a percentage
constexpr const char* kCualquiera = "S0702@";              // an amount that takes any key
constexpr const char* kFecha = "F10  @";                   // a date
constexpr const char* kCodigo = "n05  @";                  // a code of digits only
constexpr const char* kLista = "LA2  ****02No|No|Sí|Sí";   // a value list
constexpr const char* kNif = "A09  @";                     // a NIF
constexpr const char* kTexto = "A05  @";                   // free text
constexpr const char* kContribuyente = "C09  @";           // a taxpayer code
constexpr const char* kDiaMes = "F05  @";                  // a day and month of the year
constexpr const char* kSinSigno = "P0702@";                // an amount without sign

// A box of one format, alone in its window.
class VentanaUnCampo : public QWidget {
public:
    VentanaUnCampo() {
        campo = new QLineEdit(this);
        campo->setGeometry(10, 10, 200, 22);
        FiltroCampo::Instalar(campo);
    }
    QLineEdit* campo;
};

// What the save stores, written plainly: an amount with its cents, a date ISO, a text as it is.
QString Guardado(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QStringLiteral("Null");
    if (v.metaType() == QMetaType::fromType<Importe>())
        return FormatearImporte(v.value<Importe>(), u"0.00");
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

} // namespace

// Every way in of every format: what the box shows, what a refused paste or drop is told, and
// what the save stores or the message it gives (the ways as Entrar puts them). A paste is read as
// a Spanish user writes it: blanks around it trimmed, "." before three digits a thousands point
// and before one or two the decimal point, a whole date of the year into a day and month box.
TEST(CapaCampo, CadaFormatoPorCadaVia) {
    struct Caso {
        const char* tag;
        Via via;
        const char* antes;
        const char* valor;
        const char* mostrado;
        const char* guardado; // nullptr: the save stops with the message
        const char* mensaje;
    };
    const char* const kNoNumero = "El valor tecleado no es un número.";
    const char* const kDosDecimales = "Este campo admite 2 decimales.";
    const char* const kFechaMal = "La fecha tecleada no es correcta.";
    const Caso casos[] = {
        // Integers: no sign, no decimals; "." separates thousands.
        {kEntero, Via::Tecleado, "", "1234", "1234", "1234,00", nullptr},
        {kEntero, Via::Tecleado, "", "-1,5x", "15", "15,00", nullptr},
        {kEntero, Via::Pegado, "7", "1.234", "1234", "1234,00", nullptr},
        {kEntero, Via::Pegado, "7", "12,5", "7", "7,00", nullptr},
        {kEntero, Via::Cortado, "12345", "45", "123", "123,00", nullptr},
        {kEntero, Via::Cortado, "1.234", "34", "1.2", nullptr, "Este campo no admite decimales."},
        {kEntero, Via::Soltado, "", "1.234", "1234", "1234,00", nullptr},
        {kEntero, Via::Soltado, "", "-5", "", "0,00", nullptr},
        {kEntero, Via::Deshecho, "9", "1.234", "1234", "1234,00", nullptr},
        {kEntero, Via::Deshecho, "9", "1a", "", "0,00", nullptr},
        // Amounts with sign and decimals: a single "." is the decimal point, as its key is.
        {kImporte, Via::Tecleado, "", "12.5-", "-12,5", "-12,50", nullptr},
        {kImporte, Via::Tecleado, "", "1,234", "1,234", nullptr, kDosDecimales},
        {kImporte, Via::Pegado, "0,00", "-1.234,56", "-1234,56", "-1234,56", nullptr},
        {kImporte, Via::Pegado, "0,00", "1234.56", "1234,56", "1234,56", nullptr},
        {kImporte, Via::Pegado, "0,00", "1.234.567.890,12", "1234567890,12", "1234567890,12", nullptr},
        {kImporte, Via::Pegado, "0,00", "12a", "0,00", "0,00", nullptr},
        {kImporte, Via::Pegado, "0,00", "1,234", "0,00", "0,00", nullptr},
        {kImporte, Via::Pegado, "0,00", "1.000", "1000", "1000,00", nullptr},
        {kImporte, Via::Pegado, "0,00", "12.000", "12000", "12000,00", nullptr},
        {kImporte, Via::Pegado, "0,00", "1.500", "1500", "1500,00", nullptr},
        {kImporte, Via::Pegado, "0,00", "1.234", "1234", "1234,00", nullptr},
        {kImporte, Via::Pegado, "0,00", "1.000.000", "1000000", "1000000,00", nullptr},
        {kImporte, Via::Pegado, "0,00", "1210.50", "1210,50", "1210,50", nullptr},
        {kImporte, Via::Pegado, "0,00", "12.5", "12,5", "12,50", nullptr},
        {kImporte, Via::Pegado, "0,00", "1.2345", "0,00", "0,00", nullptr},
        {kImporte, Via::Pegado, "0,00", "12.", "0,00", "0,00", nullptr},
        {kImporte, Via::Pegado, "0,00", " 12,5\t", "12,5", "12,50", nullptr},
        {kImporte, Via::Deshecho, "1", "12,5.0", "", "0,00", nullptr},
        {kImporte, Via::Cortado, "12,50", "0", "12,5", "12,50", nullptr},
        {kImporte, Via::Cortado, "-12,50", "12,50", "-", nullptr, kNoNumero},
        {kImporte, Via::Soltado, "", "7.5", "7,5", "7,50", nullptr},
        {kImporte, Via::Soltado, "", "7,5 €", "", "0,00", nullptr},
        {kImporte, Via::Deshecho, "1", "-2,5", "-2,5", "-2,50", nullptr},
        {kImporte, Via::Deshecho, "1", "2,5,5", "", "0,00", nullptr},
        // Percentages: two integer digits, two decimals.
        {kPorcentaje, Via::Tecleado, "", "21.5", "21,5", "21,50", nullptr},
        {kPorcentaje, Via::Tecleado, "", "1,234", "1,234", nullptr, kDosDecimales},
        // A digit that would not fit is refused typed as it is pasted.
        {kPorcentaje, Via::Tecleado, "", "215", "21", "21,00", nullptr},
        {kPorcentaje, Via::Tecleado, "", "100", "100", "100,00", nullptr},
        {kPorcentaje, Via::Tecleado, "", "101", "10", "10,00", nullptr},
        {kPorcentaje, Via::Pegado, "0,00", "21.5", "21,5", "21,50", nullptr},
        {kPorcentaje, Via::Pegado, "0,00", "121", "0,00", "0,00", nullptr},
        {kPorcentaje, Via::Cortado, "21,50", ",50", "21", "21,00", nullptr},
        {kPorcentaje, Via::Cortado, "-5", "5", "-", nullptr, kNoNumero},
        {kPorcentaje, Via::Soltado, "", "4", "4", "4,00", nullptr},
        {kPorcentaje, Via::Soltado, "", "4 %", "", "0,00", nullptr},
        {kPorcentaje, Via::Deshecho, "1", "10,5", "10,5", "10,50", nullptr},
        {kPorcentaje, Via::Deshecho, "1", "100", "100", "100,00", nullptr},
        {kPorcentaje, Via::Deshecho, "1", "150", "", "0,00", nullptr},
        // Amounts that take any key: what is no number is named at the save.
        {kCualquiera, Via::Tecleado, "", "1234.56", "1234.56", "1234,56", nullptr},
        {kCualquiera, Via::Tecleado, "", "4x", "4x", nullptr, kNoNumero},
        {kCualquiera, Via::Pegado, "0", "1.234,5", "1234,5", "1234,50", nullptr},
        {kCualquiera, Via::Pegado, "0", "4x", "4x", nullptr, kNoNumero},
        {kCualquiera, Via::Cortado, "12,5x", "x", "12,5", "12,50", nullptr},
        {kCualquiera, Via::Cortado, "4x5", "5", "4x", nullptr, kNoNumero},
        {kCualquiera, Via::Soltado, "", "3.5", "3,5", "3,50", nullptr},
        {kCualquiera, Via::Soltado, "", "3..5", "3..5", nullptr, kNoNumero},
        {kCualquiera, Via::Deshecho, "1", "8", "8", "8,00", nullptr},
        {kCualquiera, Via::Deshecho, "1", "4x", "4x", nullptr, kNoNumero},
        // Dates: digits completed; a day that does not exist is named.
        {kFecha, Via::Tecleado, "", "15032016", "15032016", "2016-03-15", nullptr},
        {kFecha, Via::Tecleado, "", "31022016", "31022016", nullptr, kFechaMal},
        {kFecha, Via::Pegado, "", "15-03-2016", "15-03-2016", "2016-03-15", nullptr},
        {kFecha, Via::Pegado, "", "31-02-2016", "31-02-2016", nullptr, kFechaMal},
        {kFecha, Via::Pegado, "", "15-03-2016 10:00", "", "Null", nullptr},
        {kFecha, Via::Pegado, "", " 01-02-2016 ", "01-02-2016", "2016-02-01", nullptr},
        // A whole date of the year pasted into a day and month box gives its day and month.
        {kDiaMes, Via::Pegado, "17/12", "01/02/2016", "01/02", "2016-02-01", nullptr},
        {kDiaMes, Via::Pegado, "17/12", "1-2-16", "01/02", "2016-02-01", nullptr},
        {kDiaMes, Via::Pegado, "17/12", "010216", "01/02", "2016-02-01", nullptr},
        {kDiaMes, Via::Pegado, "17/12", " 01/02 ", "01/02", "2016-02-01", nullptr},
        {kDiaMes, Via::Pegado, "17/12", "29/02/2016", "29/02", "2016-02-29", nullptr},
        {kDiaMes, Via::Pegado, "17/12", "01/02/2015", "17/12", "2016-12-17", nullptr},
        {kDiaMes, Via::Soltado, "", "15-03-2016", "15/03", "2016-03-15", nullptr},
        {kFecha, Via::Cortado, "15-03-2016", "-2016", "15-03", "2016-03-15", nullptr},
        {kFecha, Via::Cortado, "15-03-2016", "03-2016", "15-", nullptr, kFechaMal},
        {kFecha, Via::Soltado, "", "1503", "1503", "2016-03-15", nullptr},
        {kFecha, Via::Soltado, "", "ayer", "ayer", nullptr, kFechaMal},
        {kFecha, Via::Deshecho, "", "01-01-2016", "01-01-2016", "2016-01-01", nullptr},
        {kFecha, Via::Deshecho, "", "32-01-2016", "32-01-2016", nullptr, kFechaMal},
        // Codes of digits only.
        {kCodigo, Via::Tecleado, "", "00123", "00123", "123,00", nullptr},
        {kCodigo, Via::Tecleado, "", "7b", "7", "7,00", nullptr},
        {kCodigo, Via::Pegado, "", "00123", "00123", "123,00", nullptr},
        {kCodigo, Via::Pegado, "", "7b", "", "0,00", nullptr},
        {kCodigo, Via::Pegado, "", "123456", "", "0,00", nullptr},
        {kCodigo, Via::Pegado, "", "12345", "12345", "12345,00", nullptr},
        {kCodigo, Via::Cortado, "12345", "5", "1234", "1234,00", nullptr},
        {kCodigo, Via::Soltado, "", "42", "42", "42,00", nullptr},
        {kCodigo, Via::Soltado, "", "4-2", "", "0,00", nullptr},
        {kCodigo, Via::Deshecho, "9", "42", "42", "42,00", nullptr},
        {kCodigo, Via::Deshecho, "9", "4.2", "", "0,00", nullptr},
        // Value lists: a text the same as an entry but for case, accents or blanks is that entry;
        // anything else is refused, as the keys are.
        {kLista, Via::Tecleado, "No", "si", "No", "No", nullptr},
        {kLista, Via::Pegado, "No", "si", "Sí", "Sí", nullptr},
        {kLista, Via::Pegado, "No", " SÍ ", "Sí", "Sí", nullptr},
        {kLista, Via::Pegado, "No", "Quizá", "No", "No", nullptr},
        {kLista, Via::Cortado, "Sí", "í", "Sí", "Sí", nullptr},
        // Emptied by the user, a list that has no blank entry holds no value: named at the save.
        {kLista, Via::Cortado, "Sí", "Sí", "", nullptr,
         "Este campo ha de tener un valor de la lista (No, Sí)."},
        {kLista, Via::Soltado, "", "no", "No", "No", nullptr},
        {kLista, Via::Soltado, "", "N", "", "", nullptr},
        {kLista, Via::Deshecho, "No", "SI", "Sí", "Sí", nullptr},
        {kLista, Via::Deshecho, "No", "Sin", "", "", nullptr},
        // NIFs: text of nine characters, never cut to fit.
        {kNif, Via::Tecleado, "", "12345678Z", "12345678Z", "12345678Z", nullptr},
        {kNif, Via::Tecleado, "", "123456789ZZ", "123456789", "123456789", nullptr},
        {kNif, Via::Pegado, "", "12345678Z", "12345678Z", "12345678Z", nullptr},
        {kNif, Via::Pegado, "", "12345678-Z ES", "", "", nullptr},
        {kNif, Via::Pegado, "", "12345678Z ", "12345678Z", "12345678Z", nullptr},
        {kNif, Via::Pegado, "", "\t12345678Z\r\n", "12345678Z", "12345678Z", nullptr},
        {kNif, Via::Cortado, "12345678Z", "Z", "12345678", "12345678", nullptr},
        {kNif, Via::Soltado, "", "B12345678", "B12345678", "B12345678", nullptr},
        {kNif, Via::Soltado, "", "ESB12345678", "", "", nullptr},
        {kNif, Via::Deshecho, "X", "B1234567", "B1234567", "B1234567", nullptr},
        // Free text, trimmed when stored.
        {kTexto, Via::Tecleado, "", "a|b c", "a|b c", "a|b c", nullptr},
        {kTexto, Via::Tecleado, "", "abcdefg", "abcde", "abcde", nullptr},
        {kTexto, Via::Pegado, "", "Bar |", "Bar |", "Bar |", nullptr},
        {kTexto, Via::Pegado, "", "abcdefg", "", "", nullptr},
        {kTexto, Via::Cortado, "abcde", "de", "abc", "abc", nullptr},
        {kTexto, Via::Soltado, "", "x\n", "x", "x", nullptr},
        {kTexto, Via::Soltado, "", "abcdef", "", "", nullptr},
        {kTexto, Via::Deshecho, "z", "ab", "ab", "ab", nullptr},
        // Taxpayer codes: digits, letters, Ç, Ñ and "-"; what a key drops a paste cannot bring.
        {kContribuyente, Via::Tecleado, "", "Nb-1", "Nb-1", "Nb-1", nullptr},
        {kContribuyente, Via::Tecleado, "", "a b.%1", "ab1", "ab1", nullptr},
        {kContribuyente, Via::Pegado, "X", " B12-Ç ", "B12-Ç", "B12-Ç", nullptr},
        {kContribuyente, Via::Pegado, "X", "B 12", "X", "X", nullptr},
        {kContribuyente, Via::Pegado, "X", "ABCDEFGHIJ", "X", "X", nullptr},
        {kContribuyente, Via::Cortado, "AB-1", "-1", "AB", "AB", nullptr},
        {kContribuyente, Via::Soltado, "", "C7", "C7", "C7", nullptr},
        {kContribuyente, Via::Soltado, "", "C/7", "", "", nullptr},
        {kContribuyente, Via::Deshecho, "Z", "A1", "A1", "A1", nullptr},
        {kContribuyente, Via::Deshecho, "Z", "A_1", "", "", nullptr},
    };
    // What a refused paste or drop is told, whole, by the text it was given.
    const struct {
        const char* tag;
        const char* valor;
        const char* mensaje;
    } rehusados[] = {
        {kEntero, "12,5", "No se puede pegar \"12,5\": esta casilla no admite decimales."},
        {kEntero, "-5", "No se puede pegar \"-5\": esta casilla no admite números negativos."},
        {kEntero, "1a", "No se puede pegar \"1a\": no es un número."},
        {kImporte, "12a", "No se puede pegar \"12a\": no es un número."},
        {kImporte, "1,234", "No se puede pegar \"1,234\": esta casilla admite 2 decimales."},
        {kImporte, "1.2345", "No se puede pegar \"1.2345\": no es un número."},
        {kImporte, "12.", "No se puede pegar \"12.\": no es un número."},
        {kImporte, "7,5 €", "No se puede pegar \"7,5 €\": no es un número."},
        {kImporte, "2,5,5", "No se puede pegar \"2,5,5\": no es un número."},
        {kImporte, "12,5.0", "No se puede pegar \"12,5.0\": no es un número."},
        {kPorcentaje, "121", "No se puede pegar \"121\": esta casilla admite 2 cifras enteras."},
        {kPorcentaje, "150", "No se puede pegar \"150\": esta casilla admite 2 cifras enteras."},
        {kPorcentaje, "4 %", "No se puede pegar \"4 %\": no es un número."},
        {kFecha, "15-03-2016 10:00",
         "No se puede pegar \"15-03-2016 10:00\": esta casilla admite 10 caracteres."},
        {kDiaMes, "01/02/2015", "No se puede pegar \"01/02/2015\": la fecha no es del año 2016."},
        {kCodigo, "7b", "No se puede pegar \"7b\": no es un número."},
        {kCodigo, "123456", "No se puede pegar \"123456\": esta casilla admite 5 cifras enteras."},
        {kCodigo, "4-2", "No se puede pegar \"4-2\": no es un número."},
        {kCodigo, "4.2", "No se puede pegar \"4.2\": esta casilla no admite decimales."},
        {kLista, "Quizá", "No se puede pegar \"Quizá\": no es un valor de la lista (No, Sí)."},
        {kLista, "N", "No se puede pegar \"N\": no es un valor de la lista (No, Sí)."},
        {kLista, "Sin", "No se puede pegar \"Sin\": no es un valor de la lista (No, Sí)."},
        {kNif, "12345678-Z ES",
         "No se puede pegar \"12345678-Z ES\": esta casilla admite 9 caracteres."},
        {kNif, "ESB12345678", "No se puede pegar \"ESB12345678\": esta casilla admite 9 caracteres."},
        {kTexto, "abcdefg", "No se puede pegar \"abcdefg\": esta casilla admite 5 caracteres."},
        {kTexto, "abcdef", "No se puede pegar \"abcdef\": esta casilla admite 5 caracteres."},
        {kContribuyente, "B 12",
         "No se puede pegar \"B 12\": un código solo admite letras, cifras y \"-\"."},
        {kContribuyente, "ABCDEFGHIJ",
         "No se puede pegar \"ABCDEFGHIJ\": esta casilla admite 9 caracteres."},
        {kContribuyente, "C/7", "No se puede pegar \"C/7\": un código solo admite letras, cifras y \"-\"."},
        {kContribuyente, "A_1", "No se puede pegar \"A_1\": un código solo admite letras, cifras y \"-\"."},
    };
    VentanaUnCampo v;
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    QLineEdit* campo = v.campo;
    for (const Caso& c : casos) {
        const QString tag = QString::fromUtf8(c.tag);
        const QString antes = QString::fromUtf8(c.antes);
        const QString valor = QString::fromUtf8(c.valor);
        SCOPED_TRACE(std::string(c.tag) + " " + NombreVia(c.via) + " \"" + c.valor + "\"");
        PonerTag(campo, tag);
        campo->setMaxLength(LongitudMaxima(tag.left(5)).value_or(0) > 0
                                ? *LongitudMaxima(tag.left(5))
                                : 32767);
        {
            Guion entrada;
            Entrar(campo, c.via, antes, valor);
            const char* rehusado = nullptr;
            if (c.via != Via::Tecleado && c.via != Via::Cortado)
                for (const auto& r : rehusados)
                    if (std::string_view(r.tag) == c.tag && std::string_view(r.valor) == c.valor)
                        rehusado = r.mensaje;
            if (rehusado) {
                ASSERT_EQ(entrada.mostrados().size(), 1);
                EXPECT_EQ(entrada.mostrados()[0].texto.toStdString(), rehusado);
                EXPECT_EQ(entrada.mostrados()[0].titulo, QStringLiteral("Información"));
            } else {
                EXPECT_TRUE(entrada.mostrados().isEmpty()) << entrada.textos().join(u'\n').toStdString();
            }
        }
        EXPECT_EQ(campo->text().toStdString(), c.mostrado);

        Guion g;
        const bool grabable = ComprobarCampos({campo}, true);
        EXPECT_EQ(grabable, c.guardado != nullptr);
        if (c.guardado) {
            EXPECT_TRUE(g.mostrados().isEmpty());
            EXPECT_EQ(Guardado(*ValorDeCampo(tag, campo->text())).toStdString(), c.guardado);
        } else {
            if (g.mostrados().size() != 1) {
                ADD_FAILURE() << g.mostrados().size() << " messages";
                continue;
            }
            EXPECT_EQ(g.mostrados()[0].texto.toStdString(), c.mensaje);
            EXPECT_EQ(g.mostrados()[0].titulo, QStringLiteral("Información"));
        }
    }
}

// Shift+Insert and the context menu's paste go the same way as Ctrl+V.
TEST(CapaCampo, LasOtrasFormasDePegar) {
    VentanaUnCampo v;
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    QLineEdit* campo = v.campo;
    PonerTag(campo, QString::fromUtf8(kLista));
    campo->setFocus();
    campo->setText(QStringLiteral("No"));

    QGuiApplication::clipboard()->setText(QStringLiteral("si"));
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(campo->text(), QStringLiteral("Sí"));

    QGuiApplication::clipboard()->setText(QStringLiteral("Quizá"));
    campo->selectAll();
    {
        Guion g;
        g.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("No se puede pegar \"Quizá\": no es un valor de la lista (No, Sí)."),
                    {.titulo = QStringLiteral("Información")});
        QTest::keyClick(campo, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_TRUE(g.agotado()) << g.desajustes().join(u'\n').toStdString();
    }
    EXPECT_EQ(campo->text(), QStringLiteral("Sí"));

    // The context menu: its paste reads the text as the box's format does.
    PonerTag(campo, QString::fromUtf8(kImporte));
    campo->setMaxLength(14);
    campo->setText(QStringLiteral("0,00"));
    campo->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("1234.56"));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), campo->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(campo, &menu);
    auto* emergente = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(emergente, nullptr);
    QAction* pegar = nullptr;
    for (QAction* a : emergente->actions())
        if (a->objectName() == u"edit-paste")
            pegar = a;
    ASSERT_NE(pegar, nullptr);
    pegar->trigger();
    emergente->close();
    EXPECT_EQ(campo->text(), QStringLiteral("1234,56"));
}

namespace {

enum class Salida { Tab, AtrasTab, ClicEnCaja, LetraAlt, ClicEnBoton, Escape, OtraVentana };

const char* Nombre(Salida s) {
    switch (s) {
    case Salida::Tab: return "Tab";
    case Salida::AtrasTab: return "Mayús+Tab";
    case Salida::ClicEnCaja: return "clic en otra caja";
    case Salida::LetraAlt: return "letra Alt";
    case Salida::ClicEnBoton: return "clic en un botón";
    case Salida::Escape: return "Esc";
    case Salida::OtraVentana: return "otra ventana";
    }
    return "";
}

// A date box between two others, a caption with an Alt letter and a button, as a dialog that Esc
// closes.
class VentanaFecha : public QDialog {
public:
    VentanaFecha() {
        antes = new QLineEdit(this);
        fecha = new QLineEdit(this);
        otro = new QLineEdit(this);
        auto* rotulo = new QLabel(QStringLiteral("&Otro"), this);
        rotulo->setBuddy(otro);
        boton = new QPushButton(QStringLiteral("&Grabar"), this);
        boton->setAutoDefault(false);
        auto* filas = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{antes, fecha, rotulo, otro, boton})
            filas->addWidget(w);
        for (QLineEdit* caja : {antes, fecha, otro})
            FiltroCampo::Instalar(caja);
    }
    QLineEdit* antes;
    QLineEdit* fecha;
    QLineEdit* otro;
    QPushButton* boton;
};

} // namespace

// A date box whose text is no date is named as it is left for another control, and keeps the
// focus and its text; a date and an empty box go on. A click on a button leaves it to what the
// button does, and Esc, the window closing or another window taking the focus name nothing. A day
// and month box tells it as the entry windows' Enter does.
TEST(CapaCampo, LaFechaSeNombraAlSalir) {
    struct Caso {
        const char* tag;
        const char* texto;
        Salida salida;
        const char* mensaje; // nullptr: nothing named, the focus goes on
        const char* mostrado;
    };
    const char* const kLarga = "La fecha tecleada no es correcta.";
    const char* const kCorta = "La fecha es incorrecta. ";
    const Caso casos[] = {
        {kFecha, "31022016", Salida::Tab, kLarga, "31022016"},
        {kFecha, "31-02-2016", Salida::AtrasTab, kLarga, "31-02-2016"},
        {kFecha, "1a-03-2016", Salida::ClicEnCaja, kLarga, "1a-03-2016"},
        {kFecha, "ayer", Salida::LetraAlt, kLarga, "ayer"},
        {kFecha, "15032016", Salida::Tab, nullptr, "15032016"},
        {kFecha, "29-02-2016", Salida::ClicEnCaja, nullptr, "29-02-2016"},
        {kFecha, "", Salida::LetraAlt, nullptr, ""},
        {kFecha, "31-02-2016", Salida::ClicEnBoton, nullptr, "31-02-2016"},
        {kFecha, "31-02-2016", Salida::Escape, nullptr, "31-02-2016"},
        {kFecha, "31-02-2016", Salida::OtraVentana, nullptr, "31-02-2016"},
        {"F05  @", "31/02", Salida::Tab, kCorta, "31/02"},
        {"F05  @", "3002", Salida::ClicEnCaja, kCorta, "3002"},
        {"F05  @", "1a/03", Salida::LetraAlt, kCorta, "1a/03"},
        {"F05  @", "2902", Salida::Tab, nullptr, "2902"},
        {"F05  @", "15/3", Salida::AtrasTab, nullptr, "15/3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " \"" + c.texto + "\" " + Nombre(c.salida));
        VentanaFecha v;
        PonerTag(v.fecha, QString::fromUtf8(c.tag));
        v.show();
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        v.fecha->setFocus();
        QTest::keyClicks(v.fecha, QString::fromUtf8(c.texto));
        Guion g;
        QWidget otraVentana;
        switch (c.salida) {
        case Salida::Tab: QTest::keyClick(v.fecha, Qt::Key_Tab); break;
        case Salida::AtrasTab: QTest::keyClick(v.fecha, Qt::Key_Backtab, Qt::ShiftModifier); break;
        case Salida::ClicEnCaja: QTest::mouseClick(v.otro, Qt::LeftButton); break;
        case Salida::LetraAlt: QTest::keyClick(v.fecha, Qt::Key_O, Qt::AltModifier); break;
        case Salida::ClicEnBoton: QTest::mouseClick(v.boton, Qt::LeftButton); break;
        case Salida::Escape: QTest::keyClick(v.fecha, Qt::Key_Escape); break;
        case Salida::OtraVentana:
            otraVentana.show();
            otraVentana.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&otraVentana));
            break;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(v.fecha->text().toStdString(), c.mostrado);
        if (!c.mensaje) {
            EXPECT_TRUE(g.mostrados().isEmpty()) << g.textos().join(u'\n').toStdString();
            if (c.salida != Salida::Escape && c.salida != Salida::OtraVentana) {
                EXPECT_NE(QApplication::focusWidget(), v.fecha);
            }
            continue;
        }
        ASSERT_EQ(g.mostrados().size(), 1) << g.textos().join(u'\n').toStdString();
        EXPECT_EQ(g.mostrados()[0].texto.toStdString(), c.mensaje);
        EXPECT_EQ(g.mostrados()[0].titulo, QStringLiteral("Información"));
        EXPECT_EQ(QApplication::focusWidget(), v.fecha);
        EXPECT_EQ(v.fecha->selectedText(), v.fecha->text());
    }
}

// An Alt letter that is no access key of the window does nothing in a box, whatever its format;
// one that is an access key still takes the focus to its control.
TEST(CapaCampo, LetraAltSinAtajoNoEscribe) {
    VentanaFecha v;
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    for (const char* tag : {kTexto, kNif, kLista, kImporte}) {
        SCOPED_TRACE(tag);
        PonerTag(v.antes, QString::fromUtf8(tag));
        v.antes->setMaxLength(32767);
        v.antes->setText(QString());
        v.antes->setFocus();
        QTest::keyClick(v.antes, Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(v.antes, Qt::Key_X, Qt::AltModifier);
        EXPECT_EQ(v.antes->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), v.antes);
    }
    PonerTag(v.antes, QString::fromUtf8(kTexto));
    QTest::keyClick(v.antes, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), v.otro);
}

// A text the program put into a box, even one its format refuses (a negative computed into an
// amount without sign), is shown as it is; what the user then does to it meets the check of his
// keys, and a list box he empties is named at the save.
TEST(CapaCampo, LoQueElProgramaPoneSeEditaComoLoTecleado) {
    enum Tecla { Fin, Inicio, Retroceso, Suprimir, Uno, Todo, Ultimo, Cortar };
    struct Caso {
        const char* tag;
        const char* propio;
        std::vector<Tecla> teclas;
        const char* mostrado;
        const char* mensaje; // at the save; nullptr: it saves
    };
    const Caso casos[] = {
        {kSinSigno, "-50,00", {Fin, Retroceso, Uno}, "-50,00", nullptr},
        {kSinSigno, "-50,00", {Fin, Uno}, "-50,00", nullptr},
        {kSinSigno, "-50,00", {Ultimo, Cortar}, "-50,00", nullptr},
        {kSinSigno, "-50,00", {Todo, Cortar}, "", nullptr},
        {kSinSigno, "-50,00", {Inicio, Suprimir}, "50,00", nullptr},
        {kSinSigno, "-50,00", {Inicio, Suprimir, Fin, Retroceso, Uno}, "50,01", nullptr},
        {kSinSigno, "-50,00", {Todo, Uno}, "1", nullptr},
        // With a sign the same keys make the number they type.
        {kImporte, "-50,00", {Fin, Retroceso, Uno}, "-50,01", nullptr},
        {kEntero, "1x", {Fin, Uno}, "1x", "El valor tecleado no es un número."},
        {kEntero, "1x", {Fin, Retroceso, Uno}, "11", nullptr},
        {kLista, "Sí", {Todo, Suprimir}, "", "Este campo ha de tener un valor de la lista (No, Sí)."},
        {kLista, "Sí", {Todo, Cortar}, "", "Este campo ha de tener un valor de la lista (No, Sí)."},
        {kLista, "", {Todo, Suprimir}, "", nullptr},
    };
    VentanaUnCampo v;
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    QLineEdit* campo = v.campo;
    campo->setFocus();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " \"" + c.propio + "\" -> " + c.mostrado);
        PonerTag(campo, QString::fromUtf8(c.tag));
        campo->setMaxLength(32767);
        // Shown as a record is: the same text shown again is the program's too.
        campo->setText(QString::fromUtf8(c.propio));
        TextoDelPrograma(campo);
        EXPECT_EQ(campo->text().toStdString(), c.propio);
        for (Tecla t : c.teclas) {
            switch (t) {
            case Fin: QTest::keyClick(campo, Qt::Key_End); break;
            case Inicio: QTest::keyClick(campo, Qt::Key_Home); break;
            case Retroceso: QTest::keyClick(campo, Qt::Key_Backspace); break;
            case Suprimir: QTest::keyClick(campo, Qt::Key_Delete); break;
            case Uno: QTest::keyClick(campo, Qt::Key_1); break;
            case Todo: campo->selectAll(); break;
            case Ultimo: campo->setSelection(int(campo->text().size()) - 1, 1); break;
            case Cortar: QTest::keyClick(campo, Qt::Key_X, Qt::ControlModifier); break;
            }
        }
        EXPECT_EQ(campo->text().toStdString(), c.mostrado);
        Guion g;
        EXPECT_EQ(ComprobarCampos({campo}), c.mensaje == nullptr);
        if (c.mensaje) {
            ASSERT_EQ(g.mostrados().size(), 1);
            EXPECT_EQ(g.mostrados()[0].texto.toStdString(), c.mensaje);
            EXPECT_EQ(g.mostrados()[0].titulo, QStringLiteral("Información"));
        } else {
            EXPECT_TRUE(g.mostrados().isEmpty()) << g.textos().join(u'\n').toStdString();
        }
    }
}
