#include "maintenance/conversion_campo.h"

#include "apoyo/apoyo.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "maintenance/formato_campo.h"
#include "platform/db/errores_jet.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/error_sistema.h"
#include "platform/text/importe.h"

#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

const QVariant kNulo;

QVariant Dinero(const char* texto) {
    return QVariant::fromValue(*Importe::desdeTexto(QString::fromLatin1(texto)));
}

// A column value with its type, so that tables can say what is written: "Importe 12.5",
// "double 0.5", "QString Peña", "QDate 2016-03-15", "int 2", "Nulo".
std::string Describir(const QVariant& v) {
    if (!v.isValid())
        return "Nulo";
    if (v.metaType() == QMetaType::fromType<Importe>())
        return "Importe " + v.value<Importe>().texto().toStdString();
    if (v.typeId() == QMetaType::QDate)
        return "QDate " + v.toDate().toString(Qt::ISODate).toStdString();
    return std::string(v.typeName()) + " " + v.toString().toStdString();
}

} // namespace

// The text a field shows for a column value, by the letter of its format code.
TEST(TextoDeColumna, PorLetraDeFormato) {
    struct Caso {
        const char* tag;
        QVariant valor;
        const char* texto; // nullptr: the field keeps its text
    };
    const Caso casos[] = {
        {"A15  @", kNulo, ""},
        {"A15  @", QStringLiteral("Peña"), "Peña"},
        // Texts show as the field stores them: a stored blank would take a typed character.
        {"A15  @", QStringLiteral(" "), ""},
        {"A15  @", QStringLiteral("  Peña "), "Peña"},
        {"M20  @", kNulo, ""},
        {"M20  @", QStringLiteral(" "), ""},
        {"A15  @", 12, "12"},
        {"A15  @", Dinero("12.5"), "12,5"},
        {"F10  @", QDate(2016, 3, 15), "15-03-2016"},
        {"F10  @", QDateTime(QDate(2016, 3, 15), QTime(10, 30)), "15-03-2016"},
        {"F10  @", kNulo, ""},
        {"F10  @", QString(), ""},
        {"N06  @", Dinero("1234567"), "1.234.567"},
        {"N06  @", 1234567, "1.234.567"},
        {"N06  @", Dinero("-1234"), "-1.234"},
        {"N06  @", Dinero("12.5"), "13"},
        {"N06  @", kNulo, "0"},
        {"N06  @", QStringLiteral(" "), "0"},
        {"D1102@", Dinero("1234.5"), "1.234,50"},
        {"D1102@", Dinero("-0.5"), "-0,50"},
        {"D1102@", 2.345, "2,35"},
        {"D1102@", kNulo, "0"},
        {"D1102@", QStringLiteral("1.234,5"), "1.234,50"},
        {"S0904@", Dinero("1.2346"), "1,2346"},
        {"B0105@", 0.123456, "0,12346"},
        {"B0105@", kNulo, "0"},
        {"D0900@", Dinero("1234"), "1.234,"},
        {"n04  @", 2016, "2016"},
        {"n04  @", 123456, "123456"},
        {"n04  @", kNulo, "0"},
        {"n04  @", Dinero("1234.5"), "1234"},
        {"n04  @", QStringLiteral("12ab"), "12"},
        {"LA2  ****02No|No|Sí|Sí", QStringLiteral("Sí"), "Sí"},
        {"LA2  ****02No|No|Sí|Sí", QStringLiteral(" "), ""},
        {"X12  @", QStringLiteral("x"), nullptr},
        {"", QStringLiteral("x"), nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " " + Describir(c.valor));
        const std::optional<QString> texto = TextoDeColumna(QString::fromUtf8(c.tag), c.valor);
        if (!c.texto)
            EXPECT_FALSE(texto.has_value());
        else
            EXPECT_EQ(texto, QString::fromUtf8(c.texto));
    }
    // A value a numeric field cannot show is a conversion error.
    EXPECT_EQ(NumeroError([] { TextoDeColumna(QStringLiteral("N06  @"), QStringLiteral("abc")); }), 13);
    EXPECT_EQ(NumeroError([] { TextoDeColumna(QStringLiteral("D1102@"), QDate(2016, 1, 1)); }), 13);
}

// The value written to the column for what the field holds.
TEST(ValorDeCampo, PorLetraDeFormato) {
    struct Caso {
        const char* tag;
        const char* texto;
        const char* valor; // nullptr: nothing written
    };
    const Caso casos[] = {
        {"N06  @", "", "Importe 0"},
        {"N06  @", " ", "Importe 0"},
        {"N06  @", "1.234.567", "Importe 1234567"},
        {"N06  @", "-12", "Importe -12"},
        {"n04  @", "2016", "Importe 2016"},
        {"D1102@", "1.234,56", "Importe 1234.56"},
        {"D1102@", " -0,5 ", "Importe -0.5"},
        {"D1102@", "12,345", "Importe 12.345"},
        {"S1102@", "-1.000,00", "Importe -1000"},
        {"B0105@", "0,12345", "double 0.12345"},
        {"B0105@", "-1.234,5", "double -1234.5"},
        {"B0105@", "", "double 0"},
        {"A15  @", "  Peña  ", "QString Peña"},
        {"A15  @", "", "QString "}, // an empty text, not Null
        {"M20  @", " ", "QString "},
        {"F10  @", "", "Nulo"},
        {"F10  @", " ", "Nulo"},
        {"F10  @", "15-03-2016", "QDate 2016-03-15"},
        {"F10  @", "15-03", "QDate 2016-03-15"}, // the fiscal year
        {"F10  @", "1/3/29", "QDate 2029-03-01"},
        {"F10  @", "01-03-30", "QDate 1930-03-01"},
        {"F10  @", "15032016", "QDate 2016-03-15"}, // saved before leaving the field
        {"LA2  ****02No|No|Sí|Sí", "Sí", "QString Sí"},
        {"LA2  ****02No|No|Sí|Sí", "si", "QString "},
        {"LN1  ****03Uno|1|Dos|2|Nada|", "Dos", "int 2"},
        {"LN1  ****03Uno|1|Dos|2|Nada|", "Nada", "int 0"},
        {"LN1  ****03Uno|1|Dos|2|Nada|", "Otro", "int 0"},
        {"LX1  ****02No|No", "No", nullptr},
        {"X12  @", "1", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " '" + c.texto + "'");
        const std::optional<QVariant> valor =
            ValorDeCampo(QString::fromUtf8(c.tag), QString::fromUtf8(c.texto));
        EXPECT_EQ(valor ? Describir(*valor) : "nada", c.valor ? c.valor : "nada");
    }
}

// A text the column cannot take raises the error the error reporter gets.
TEST(ValorDeCampo, TextoQueNoSeConvierte) {
    struct Caso {
        const char* tag;
        const char* texto;
        long error;
    };
    const Caso casos[] = {
        {"N06  @", "abc", 13},
        {"N06  @", "12-", 13},
        {"N06  @", "1,2,3", 13},
        {"N06  @", "99999999999999999999", 6},
        {"D1102@", "12,5x", 13},
        {"B0105@", "x", 13},
        {"F10  @", "31-02-2016", 3421},
        {"F10  @", "ayer", 3421},
        {"LN1  ****02Uno|A", "Uno", 13},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " '" + c.texto + "'");
        EXPECT_EQ(NumeroError([&] {
                      ValorDeCampo(QString::fromUtf8(c.tag), QString::fromUtf8(c.texto));
                  }),
                  c.error);
    }
    // A date the field cannot take reads as the database layer words its 3421.
    try {
        ValorDeCampo(QStringLiteral("F10  @"), QStringLiteral("ayer"));
        ADD_FAILURE() << "no error";
    } catch (const ErrorSistema& e) {
        EXPECT_EQ(e.descripcion(), QStringLiteral("Error de conversión del tipo de datos."));
        EXPECT_EQ(e.descripcion(), DescripcionErrorJet(ErroresJet::ConversionTipo));
    }
}

// Entering a field shows its value plain, leaving it with thousands separators.
TEST(TextoFormateado, AlEntrarYAlSalir) {
    struct Caso {
        const char* tag;
        const char* texto;
        bool saliendo;
        const char* resultado;
    };
    const Caso casos[] = {
        {"N06  @", "1234567", true, "1.234.567"},
        {"N06  @", "1.234.567", false, "1234567"},
        {"N06  @", "", false, "0"},
        {"N06  @", " ", true, "0"},
        {"N06  @", "-5", true, "-5"},
        {"N06  @", "abc", true, "abc"},
        {"D1102@", "", false, "0,00"},
        {"D1102@", "1234,5", true, "1.234,50"},
        {"D1102@", "1.234,50", false, "1234,50"},
        {"D1102@", "0,500", true, "0,50"},
        // More decimals than the field keeps: left as typed for the field to refuse, never cut.
        {"D1102@", "2,345", true, "2,345"},
        {"D1102@", "2,345", false, "2,345"},
        {"D1102@", "-,5", false, "-0,50"},
        {"D0900@", "", true, "0,"},
        {"S0902@", "1000", true, "1.000,00"},
        {"F10  @", "1503", false, "15-03"},
        {"F10  @", "5032016", true, "05-03-2016"},
        {"n04  @", "1234567", true, "1234567"},
        {"B0105@", "1234,5", true, "1234,5"},
        {"A15  @", " x ", true, " x "},
        {"LA2  ****02No|No|Sí|Sí", "", true, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " '" + c.texto + "'");
        EXPECT_EQ(TextoFormateado(QString::fromUtf8(c.tag), QString::fromUtf8(c.texto), c.saliendo),
                  QString::fromUtf8(c.resultado));
    }
}

TEST(CompletarFecha, DigitosConGuiones) {
    struct Caso {
        const char* texto;
        const char* fecha;
    };
    const Caso casos[] = {
        {"1503", "15-03"},       {"150316", "15-03-16"},   {"15032016", "15-03-2016"},
        {"503", "05-03"},        {"50316", "05-03-16"},    {"5032016", "05-03-2016"},
        {" 1503 ", "15-03"},     {"15/03", "15/03"},       {" 15-03 ", "15-03"},
        {"15.3", "15.3"},        {"12", "12"},             {"123456789", "123456789"},
        {"15a3", "15a3"},        {"", ""},                 {"   ", ""},
        {"9999", "99-99"}, // no check of day or month here
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(CompletarFecha(QString::fromUtf8(c.texto)), QString::fromUtf8(c.fecha));
    }
}

TEST(FicheroToCampo, ConvierteOConservaElTexto) {
    QLineEdit campo;
    PonerTag(&campo, QStringLiteral("D1102@"));
    FicheroToCampo(&campo, Dinero("-1234.5"));
    EXPECT_EQ(campo.text(), QStringLiteral("-1.234,50"));
    FormatearCampo(&campo, false);
    EXPECT_EQ(campo.text(), QStringLiteral("-1234,50"));

    // The engine ignores a value that cannot be shown: the field keeps its text.
    EXPECT_THROW(FicheroToCampo(&campo, QStringLiteral("abc")), ErrorSistema);
    EXPECT_EQ(campo.text(), QStringLiteral("-1234,50"));

    PonerTag(&campo, QStringLiteral("X12  @"));
    FicheroToCampo(&campo, QStringLiteral("otro"));
    EXPECT_EQ(campo.text(), QStringLiteral("-1234,50"));
}

// A field's maximum length bounds what is typed, never what it shows: an amount with its thousands
// separators, longer than the digits its format allows, shows and is read back whole, and entering
// the field bounds typing by the format again.
TEST(FicheroToCampo, UnValorLargoSeMuestraEntero) {
    struct Caso {
        const char* tag;
        QVariant valor;
        const char* mostrado;
        const char* editado;
        const char* leido;
    };
    const Caso casos[] = {
        {"D0702@", Dinero("1234567.89"), "1.234.567,89", "1234567,89", "Importe 1234567.89"},
        {"D1102@", Dinero("-98765432101.5"), "-98.765.432.101,50", "-98765432101,50",
         "Importe -98765432101.5"},
        {"N06  @", 250000, "250.000", "250000", "Importe 250000"},
        // A value stored wider than its field's format: shown whole, typing adds nothing to it.
        {"A05  @", QStringLiteral("2801345"), "2801345", "2801345", "QString 2801345"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tag);
        const QString tag = QString::fromUtf8(c.tag);
        const int largo = *LongitudMaxima(tag);
        QLineEdit campo;
        PonerTag(&campo, tag);
        campo.setMaxLength(largo);
        FicheroToCampo(&campo, c.valor);
        EXPECT_EQ(campo.text().toStdString(), c.mostrado);
        EXPECT_EQ(Describir(*ValorDeCampo(tag, campo.text())), c.leido);

        FormatearCampo(&campo, false);
        EXPECT_EQ(campo.text().toStdString(), c.editado);
        EXPECT_EQ(campo.maxLength(), std::max<int>(largo, campo.text().size()));
        FormatearCampo(&campo, true);
        EXPECT_EQ(campo.text().toStdString(), c.mostrado);
        EXPECT_EQ(Describir(*ValorDeCampo(tag, campo.text())), c.leido);
    }
    // A short value gives the field its typing limit back on entering.
    QLineEdit campo;
    PonerTag(&campo, QStringLiteral("D0702@"));
    campo.setMaxLength(*LongitudMaxima(QStringLiteral("D0702@")));
    FicheroToCampo(&campo, Dinero("1234567.89"));
    FicheroToCampo(&campo, Dinero("12"));
    FormatearCampo(&campo, false);
    EXPECT_EQ(campo.maxLength(), 10);
}

namespace {

// Answers the error reporter from a list and notes what it was told.
class InformadorFalso : public InformadorErrores {
public:
    explicit InformadorFalso(QList<int> respuestas) : respuestas_(std::move(respuestas)) {
        InstalarInformadorErrores(this);
    }
    ~InformadorFalso() override { InstalarInformadorErrores(nullptr); }

    int tratar(const QString& modulo, const QString& procedimiento, const QString& contexto,
               const ErrorSistema& error) override {
        avisos << QStringLiteral("%1/%2/%3/%4").arg(modulo, procedimiento, contexto).arg(error.numero());
        return respuestas_.isEmpty() ? RespuestaError::Otro : respuestas_.takeFirst();
    }

    QStringList avisos;

private:
    QList<int> respuestas_;
};

// A table with a column of each kind the fields write.
class CampoToFicheroPrueba : public ::testing::Test {
protected:
    CampoToFicheroPrueba() {
        bd = espacio.createDatabase(dir.ruta(QStringLiteral("DATOS.MDB")));
        DefinicionTabla t = bd.createTableDef(QStringLiteral("Prueba"));
        const QList<std::pair<const char*, int>> columnas = {
            {"Texto", TipoCampo::Texto},   {"Importe", TipoCampo::Moneda},
            {"Doble", TipoCampo::Doble},   {"Fecha", TipoCampo::Fecha},
            {"Lista", TipoCampo::Texto},   {"Entero", TipoCampo::Entero},
        };
        for (const auto& [nombre, tipo] : columnas) {
            Campo c = t.createField(QString::fromLatin1(nombre), tipo, 15);
            c.setAllowZeroLength(true);
            t.appendField(c);
        }
        bd.tableDefs().append(t);
        rs = bd.openRecordset(QStringLiteral("Prueba"));
    }

    // Writes the fields into a new row and reads the row back.
    void Grabar(std::initializer_list<std::tuple<const char*, const char*, const char*>> campos) {
        rs.addNew();
        for (const auto& [tag, columna, texto] : campos) {
            QLineEdit campo;
            PonerTag(&campo, QString::fromUtf8(tag));
            PonerDataField(&campo, QString::fromLatin1(columna));
            campo.setText(QString::fromUtf8(texto));
            CampoToFichero(&campo, rs);
        }
        rs.update();
        rs.setBookmark(rs.lastModified());
    }

    std::string Columna(const char* nombre) const { return Describir(rs.value(QLatin1String(nombre))); }

    DirectorioPrueba dir;
    EspacioTrabajo espacio;
    BaseDatos bd;
    Recordset rs;
};

} // namespace

TEST_F(CampoToFicheroPrueba, EscribeLaColumna) {
    InformadorFalso informador({});
    Grabar({{"A15  @", "Texto", "  Peña  "},
            {"D1102@", "Importe", "-1.234,56"},
            {"B0105@", "Doble", "0,12345"},
            {"F10  @", "Fecha", "1503"},
            {"LA2  ****02No|No|Sí|Sí", "Lista", "Sí"},
            {"N06  @", "Entero", "1.234"},
            {"A15  @", "NoExiste", "x"}}); // a column the table lacks: skipped
    EXPECT_EQ(Columna("Texto"), "QString Peña");
    EXPECT_EQ(Columna("Importe"), "Importe -1234.56");
    EXPECT_EQ(Columna("Doble"), "double 0.12345");
    EXPECT_EQ(Columna("Fecha"), "QDate 2016-03-15");
    EXPECT_EQ(Columna("Lista"), "QString Sí");
    EXPECT_EQ(Columna("Entero"), "int 1234");
    EXPECT_TRUE(informador.avisos.isEmpty());

    Grabar({{"A15  @", "Texto", ""}, {"N06  @", "Importe", ""}, {"F10  @", "Fecha", " "}});
    EXPECT_EQ(Columna("Texto"), "QString ");
    EXPECT_EQ(Columna("Importe"), "Importe 0");
    EXPECT_EQ(Columna("Fecha"), "Nulo");
}

// A text the column cannot take is reported with the column's name; a retry runs it again.
TEST_F(CampoToFicheroPrueba, TextoQueNoEsNumero) {
    InformadorFalso informador({RespuestaError::Reintentar, RespuestaError::Otro});
    Grabar({{"N06  @", "Importe", "abc"}, {"A15  @", "Texto", "sigue"}});
    EXPECT_EQ(informador.avisos,
              QStringList(2, QStringLiteral("Rutinas de Mantenimiento/CampoToFichero/Importe/13")));
    EXPECT_EQ(Columna("Importe"), "Nulo");
    EXPECT_EQ(Columna("Texto"), "QString sigue");
}
