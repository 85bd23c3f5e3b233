#include "forms/output/valores_pdf.h"

#include "forms/apoyo/impreso_construido.h"
#include "forms/engine/impreso_cargado.h"

#include <gtest/gtest.h>

// The values of the PDF templates, read from the compiled forms with the boxes set as the user
// leaves them. Each expected value follows the box rules and maps of the forms' PDF templates.

namespace {

struct ValoresPdf : ::testing::Test {
    RegistroMapa contribuyente = ContribuyentePrueba(false);
    ImpresoCargado impreso;

    ValoresPdf() {
        // The address and tax office the census forms copy from the taxpayer's record.
        for (const char* campo :
             {"AdministracionHacienda", "CodigoAdministracion", "CodigoPoblacion", "CodigoPostal",
              "DelegacionHacienda", "Domicilio", "Email", "Escalera", "Fax", "Numero", "Piso",
              "Provincia", "Puerta", "Siglas", "Telefono"})
            contribuyente.poner(QString::fromLatin1(campo), QString());
    }

    void cargar(const char* modelo, const char* periodo = "A") {
        SinErrores sinErrores;
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QString::fromLatin1(modelo),
                                            QString::fromLatin1(periodo), contribuyente));
    }
    void poner(int hoja, int casilla, double numero, const char* texto = "") {
        CampoImpreso& c = impreso.campo(hoja, casilla);
        c.ValorNume = numero;
        c.ValorAlfa = QString::fromUtf8(texto);
    }
    static ValoresPlantillaPdf construir(const char* modelo, const ImpresoCargado& impreso) {
        const QByteArray m(modelo);
        if (m == "036") return ValoresPdf036(impreso);
        if (m == "037") return ValoresPdf037(impreso);
        if (m == "210") return ValoresPdf210(impreso);
        if (m == "308") return ValoresPdf308(impreso);
        return ValoresPdf840(impreso);
    }
};

QString U(const char* texto) {
    return QString::fromUtf8(texto);
}

} // namespace

// Every model: a number not zero as text with a decimal comma and no trailing zeros, whatever
// the box; at zero the text unchanged, or for a check box "Sí" when marked and "Off" when blank.
TEST_F(ValoresPdf, ReglaComunDeCadaCasilla) {
    struct Caso {
        const char* modelo;
        int hoja, casilla, marcador;
        double numero;
        const char* texto;
        const char* valor;
    };
    const Caso casos[] = {
        {"036", 2, 10, 45, 1234.5, "", "1234,5"},
        {"036", 2, 10, 45, 300, "", "300"},
        {"036", 2, 10, 45, -2.25, "", "-2,25"},
        {"036", 2, 10, 45, 0, "Soria", "Soria"},
        {"036", 2, 4, 39, 0, "X", "Sí"},
        {"036", 2, 4, 39, 0, "  ", "Off"},
        {"036", 2, 4, 39, 7, "", "7"},
        {"036", 9, 100, 866, 0, "X", "Sí"},
        {"036", 10, 91, 1034, 0, "X", "X"},
        {"036", 10, 92, 1026, 0, "X", "Sí"},
        {"036", 10, 4, 1035, 0, "B", "B"},
        {"036", 10, 53, 1038, 0, "fin", "fin"},
        {"037", 1, 2, 2, 0, "X", "Sí"},
        {"037", 2, 134, 201, 0, "", "Off"},
        {"037", 3, 105, 305, 12.75, "", "12,75"},
        {"840", 1, 4, 4, 0, "", "Off"},
        {"840", 2, 102, 200, 0, "X", "Sí"},
        {"840", 3, 0, 201, 0, "Soria", "Soria"},
        {"840", 3, 158, 359, 1234.5, "", "1234,5"},
        {"210", 2, 20, 75, 0, "X", "Sí"},
        {"210", 2, 39, 96, 0, "", "Off"},
        {"210", 2, 22, 77, 1234.5, "", "1234,5"},
        {"308", 1, 37, 39, 1234.5, "", "1234,5"},
        {"308", 1, 0, 2, 0, "B12345678", "B12345678"},
        {"308", 1, 23, 25, 0, "texto", "texto"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + std::to_string(c.marcador));
        cargar(c.modelo, QByteArray(c.modelo) == "308" ? "1" : "A");
        poner(c.hoja, c.casilla, c.numero, c.texto);
        EXPECT_EQ(construir(c.modelo, impreso).valores[c.marcador], U(c.valor));
    }
}

// Each list is one longer than the template's last placeholder, and the builders leave the loaded
// form as it was.
TEST_F(ValoresPdf, TamanoDeLasListas) {
    const struct {
        const char* modelo;
        const char* periodo;
        qsizetype elementos;
    } casos[] = {{"036", "A", 1040}, {"037", "A", 311}, {"210", "A", 111},
                 {"308", "1", 71},   {"840", "A", 361}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modelo);
        cargar(c.modelo, c.periodo);
        EXPECT_EQ(construir(c.modelo, impreso).valores.size(), c.elementos);
    }
}

// 036: placeholder 168 always empty; 34 always the date joined from page 1 boxes 34, 37 and 38.
TEST_F(ValoresPdf, Modelo036) {
    cargar("036");
    poner(3, 39, 0, "algo");
    poner(1, 34, 0, "");
    poner(1, 37, 0, "05");
    poner(1, 38, 2016);
    poner(3, 38, 0, "antes");
    poner(3, 40, 0, "despues");
    ValoresPlantillaPdf v = ValoresPdf036(impreso);
    EXPECT_EQ(v.valores[167], QStringLiteral("antes"));
    EXPECT_EQ(v.valores[168], QString());
    EXPECT_EQ(v.valores[169], QStringLiteral("despues"));
    EXPECT_EQ(v.valores[34], QStringLiteral("-05-2016"));
    poner(1, 34, 3);
    v = ValoresPdf036(impreso);
    EXPECT_EQ(v.valores[34], QStringLiteral("3-05-2016"));
    EXPECT_TRUE(v.reescritas.isEmpty());
}

// 037: placeholder 303 joined from page 3 boxes 103, 106 and 107; 840: placeholder 78 joined from
// page 1 boxes 78, 100 and 101 only when 78 holds a number.
TEST_F(ValoresPdf, FechasUnidas) {
    cargar("037");
    poner(3, 103, 12);
    poner(3, 106, 0, "marzo");
    poner(3, 107, 2016);
    EXPECT_EQ(ValoresPdf037(impreso).valores[303], QStringLiteral("12-marzo-2016"));

    cargar("840");
    poner(1, 78, 0, "");
    poner(1, 100, 0, "04");
    poner(1, 101, 2016);
    EXPECT_EQ(ValoresPdf840(impreso).valores[78], QString());
    poner(1, 78, 0, "sin día");
    EXPECT_EQ(ValoresPdf840(impreso).valores[78], U("sin día"));
    poner(1, 78, 9);
    EXPECT_EQ(ValoresPdf840(impreso).valores[78], QStringLiteral("9-04-2016"));
}

// 210: the rate of box 60 in whole part and two decimals; the options of page 1 by their number.
TEST_F(ValoresPdf, Modelo210ImporteYOpciones) {
    cargar("210");
    const struct {
        double numero;
        const char* enteros;
        const char* decimales;
    } importes[] = {{1500, "1500", "00"}, {1500.25, "1500", "25"}, {1234.5, "1234", "50"},
                    {0, "", ""}};
    for (const auto& c : importes) {
        SCOPED_TRACE(c.numero);
        poner(1, 60, c.numero);
        const ValoresPlantillaPdf v = ValoresPdf210(impreso);
        EXPECT_EQ(v.valores[60], U(c.enteros));
        EXPECT_EQ(v.valores[61], U(c.decimales));
    }
    const struct {
        int casilla;
        const char* texto;
        const char* valor;
    } opciones[] = {{14, "X", "1"}, {15, "X", "2"}, {16, "X", "3"}, {17, "X", "4"},
                    {18, "X", "5"}, {19, "X", "6"}, {62, "X", "1"}, {63, "X", "2"},
                    {64, "X", "3"}, {14, " ", "Off"}, {64, "", "Off"}};
    for (const auto& c : opciones) {
        SCOPED_TRACE(c.casilla);
        poner(1, c.casilla, 0, c.texto);
        EXPECT_EQ(ValoresPdf210(impreso).valores[c.casilla], U(c.valor));
    }
    poner(2, 25, 7);
    poner(2, 26, 0, "06");
    poner(2, 27, 2016);
    EXPECT_EQ(ValoresPdf210(impreso).valores[83], QStringLiteral("7-06-2016"));
}

// 210: an account typed in four groups is cut into the four placeholders and goes back to its box
// without blanks; one of 19 characters fills none and leaves 78 with the box's value.
TEST_F(ValoresPdf, Modelo210Cuentas) {
    cargar("210");
    poner(2, 23, 0, "2100 0418 45 0200051332");
    poner(2, 28, 0, "2100 0418 45 020005133");
    const ValoresPlantillaPdf v = ValoresPdf210(impreso);
    EXPECT_EQ(v.valores.mid(78, 4), QStringList({QStringLiteral("2100"), QStringLiteral("0418"),
                                                 QStringLiteral("45"),
                                                 QStringLiteral("0200051332")}));
    EXPECT_EQ(v.valores[84], QStringLiteral("2100 0418 45 020005133"));
    EXPECT_EQ(v.valores.mid(85, 3), QStringList(3));
    const QList<CasillaReescrita> esperadas = {{2, 23, QStringLiteral("21000418450200051332")},
                                               {2, 28, QStringLiteral("2100041845020005133")}};
    EXPECT_EQ(v.reescritas, esperadas);
    // Pure until the caller writes the boxes back.
    EXPECT_EQ(impreso.campo(2, 23).ValorAlfa, QStringLiteral("2100 0418 45 0200051332"));
    AplicarReescrituras(impreso, v.reescritas);
    EXPECT_EQ(impreso.campo(2, 23).ValorAlfa, QStringLiteral("21000418450200051332"));
    EXPECT_EQ(impreso.campo(2, 28).ValorAlfa, QStringLiteral("2100041845020005133"));

    poner(2, 23, 0, "   ");
    EXPECT_TRUE(ValoresPdf210(impreso).reescritas.size() == 1);

    // A whole second account is cut the same way into its own four placeholders.
    poner(2, 28, 0, "1234 5678 90 1234567890");
    EXPECT_EQ(ValoresPdf210(impreso).valores.mid(84, 4),
              QStringList({QStringLiteral("1234"), QStringLiteral("5678"), QStringLiteral("90"),
                           QStringLiteral("1234567890")}));
}

// 308: its own map, amounts with two decimals in the amount placeholders, the period and its
// complement with "T" after them, the NIF without blanks, the IBAN without country and check
// digits.
TEST_F(ValoresPdf, Modelo308) {
    cargar("308", "1");
    poner(1, 2, 0, "B 1234 5678");
    poner(1, 3, 0, "1");
    poner(1, 45, 0, "C");
    poner(1, 21, 1234.5);
    poner(1, 31, 10);    // placeholder 37
    poner(1, 40, 99.5);  // placeholder 42: no fixed decimals
    poner(1, 41, 99.5);  // placeholder 43
    poner(1, 47, 0, "z"); // placeholder 29
    poner(1, 44, 0, "ES91 2100 0418 4502 0005 1332");
    const ValoresPlantillaPdf v = ValoresPdf308(impreso);
    EXPECT_EQ(v.valores[0], QStringLiteral("B12345678"));
    EXPECT_EQ(v.valores[1], QStringLiteral("1CT"));
    EXPECT_EQ(v.valores[21], QStringLiteral("1234,50"));
    EXPECT_EQ(v.valores[37], QStringLiteral("10,00"));
    EXPECT_EQ(v.valores[42], QStringLiteral("99,5"));
    EXPECT_EQ(v.valores[43], QStringLiteral("99,50"));
    EXPECT_EQ(v.valores[29], QStringLiteral("z"));
    EXPECT_EQ(v.valores.mid(46, 4),
              QStringList({QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("45"),
                           QStringLiteral("0200051332")}));
    EXPECT_EQ(v.reescritas,
              QList<CasillaReescrita>({{1, 44, QStringLiteral("ES9121000418450200051332")}}));

    // With a number the period box is not joined to its complement.
    poner(1, 3, 2);
    poner(1, 44, 0, "ES91 2100");
    const ValoresPlantillaPdf w = ValoresPdf308(impreso);
    EXPECT_EQ(w.valores[1], QStringLiteral("2T"));
    EXPECT_EQ(w.valores[46], QStringLiteral("ES91 2100"));
    EXPECT_EQ(w.valores.mid(47, 3), QStringList(3));
}
