#include "forms/engine/impreso_cargado.h"
#include "forms/engine/registro_datos.h"
#include "forms/output/diseno_telematico.h"
#include "forms/output/registro_hoja.h"

#include <gtest/gtest.h>

namespace {

struct CajaPrueba {
    int numero;
    char tipo;
    const char* texto;
    double valor;
};

// A form of two pages whose boxes carry the values the cases read.
void CargarFormulario(ImpresoCargado& impreso) {
    const CajaPrueba cajas[] = {
        {1, 'A', "Pérez, Ángel", 0}, {2, 'N', "", 1234.56}, {3, 'N', "", -1234.56},
        {4, 'N', "", 0},             {5, 'A', "   ", 0},     {6, 'A', "DESEMBRE", 0},
        {7, 'A', "", 0},             {8, 'X', "", 0.12},     {9, 'A', "Soria", 0},
        {10, 'N', "F", 21},          {11, 'A', "1", 0},      {12, 'A', "01", 0},
        {13, 'A', "B 12.345.678", 0}, {14, 'A', "45", 0}, {15, 'P', "", 0},
        // Values a box can only get pasted or imported.
        {16, 'n', "", -3},           {17, 'A', "96-12A", 0}, {18, 'A', "2O16", 0},
        {19, 'A', "X", 0},           {20, 'D', "", -21},     {21, 'A', "976 12 34 56", 0},
        {22, 'X', "", -0.5},
        // Mark boxes, as the mark cases set them.
        {23, 'A', "", 0},            {24, 'A', "", 0},       {25, 'A', "", 0},
        {28, 'A', "x", 0},
    };
    impreso.Reiniciar();
    int slot = 0;
    for (const CajaPrueba& c : cajas) {
        CampoImpreso campo;
        campo.TipoCampo = QChar(c.tipo);
        campo.ValorAlfa = QString::fromUtf8(c.texto);
        campo.ValorNume = c.valor;
        impreso.PonerCampo(1, slot++, c.numero, campo);
    }
    CampoImpreso otra;
    otra.TipoCampo = u'N';
    otra.ValorNume = 7;
    impreso.PonerCampo(2, 0, 1, otra);
    impreso.TerminarCarga();
}

LineaDisenoTelematico Linea(const char* texto) {
    const QString t = QString::fromLatin1(texto);
    const qsizetype igual = t.indexOf(u'=');
    return {t.left(igual), DividirTexto(t.mid(igual + 1), QStringLiteral(","))};
}

struct Formulario : ::testing::Test {
    Formulario() {
        CargarFormulario(impreso);
        estado.impreso = &impreso;
        estado.contribuyente = &contribuyente;
        estado.modelo = QStringLiteral("303");
        estado.hoy = QDate(2016, 7, 15);
    }
    // The record a line leaves when filled into 20 stars, as the third line of its page.
    QString rellenar(const char* linea, bool* conDatos = nullptr, int indice = 2) {
        QString registro(20, u'*');
        bool marcada = false;
        GenerarRegistroHoja(Linea(linea), 1, indice, registro, marcada, estado);
        if (conDatos) *conDatos = marcada;
        return registro;
    }

    ImpresoCargado impreso;
    RegistroMapa contribuyente{{QStringLiteral("CodigoPoblacion"), QStringLiteral("42173")},
                               {QStringLiteral("CodigoPostal"), QStringLiteral("42001")},
                               {QStringLiteral("LetrasEtiqueta"), QString()},
                               {QStringLiteral("Apellido1"), QStringLiteral("MUÑOZ")},
                               {QStringLiteral("SociedadCivil"), QStringLiteral("No")},
                               {QStringLiteral("Nif"), QStringLiteral("12345678Z")},
                               {QStringLiteral("TelefonoContacto"), QStringLiteral("976-12345")},
                               {QStringLiteral("PersonaContacto"), QStringLiteral(" LUIS   GIL ")}};
    EstadoRegistro estado;
};

} // namespace

// Each kind of line and each code writes its field at its start, for its length, and nothing
// more.
TEST_F(Formulario, CadaLineaEscribeSuCampo) {
    struct Caso {
        const char* linea;
        const char* esperado;
    };
    const Caso casos[] = {
        {"Apellidos=1,0,0,A001,A,1,,0,0,,,,1,10,", "PEREZ     **********"},
        {"Nombre=1,0,0,A002,A,1,,0,0,,,,3,8,", "**ANGEL   **********"},
        {"Importe=1,0,0,,N,2,,0,0,,,,1,17,", "00000000000123456***"},
        {"Negativo=1,0,0,,N,3,,0,0,,,,1,17,", "N0000000000123456***"},
        {"Cero=1,0,0,,N,4,,0,0,,,,1,17,", "00000000000000000***"},
        {"Vacia=1,0,0,,N,7,,0,0,,,,1,17,", "00000000000000000***"},
        {"Blancos=1,0,0,,A,5,,0,0,,,,1,5,", "********************"},
        {"Texto=1,0,0,,A,9,,0,0,,,,2,6,", "*SORIA *************"},
        {"Indice=1,0,0,,X,8,,0,0,,,,1,6,", "012000**************"},
        {"Mes=1,0,0,Mes,N,6,,0,0,,,,1,2,", "01******************"},
        {"Anyo=1,0,0,F001,A,4,,0,0,,,,1,2,", "16******************"},
        {"Dia=1,0,0,F001,A,1,,0,0,,,,1,2,", "15******************"},
        {"MesHoy=1,0,0,F001,A,2,,0,0,,,,1,6,", "JULIO **************"},
        {"Tipo=1,0,0,0001,N,10,,0,0,2,,,1,5,", "02100***************"},
        {"TipoSinBase=1,0,0,0001,N,10,,0,0,4,,,1,5,", "00000***************"},
        {"Trimestre=1,0,0,C202,A,11,,0,0,,,,1,2,", "1T******************"},
        {"Mensual=1,0,0,C202,A,12,,0,0,,,,1,2,", "01******************"},
        {"Marca=1,0,0,qq,A,19,,0,0,,,,1,1,", "X*******************"},
        {"SinMarca=1,0,0,qq,A,7,,0,0,,,,1,1,", " *******************"},
        {"Nif=1,0,0,A003,A,13,,0,0,,,,1,10,", "B12345678 **********"},
        {"Ejercicio=1,0,0,Ejer,A,14,,0,0,,,,1,4,", "2045****************"},
        {"Provincia=1,0,0,Prov,N,14,,0,0,,,,1,2,", "45******************"},
        {"Municipio=1,0,0,Muni,N,9,,0,0,,,,1,5,", "42173***************"},
        {"Etiqueta=1,0,0,Etiq,A,9,,0,0,,,,1,4,", "MUÑO****************"},
        {"Uno=1,0,0,A007,A,19,,0,0,,,,1,1,", "1*******************"},
        {"Dos=1,0,0,A007,A,7,,0,0,,,,1,1,", "2*******************"},
        {"OtraHoja=1,0,0,C001,N,1,,0,0,,,,1,3,2", "007*****************"},
        {"Sin inicio=1,0,0,,N,2,,0,0,,,,0,3,", "********************"},
        {"Cuenta=1,0,0,A033,A,13,,0,0,,,,1,12,", "B12345678   ********"},
        {"Provincia=1,0,0,Sin,A,7,,0,0,,,,1,1,", "N*******************"},
        {"Literal=1,0,0,A005,A,7,,0,0,19,,SI,1,2,", "SI******************"},
        {"Positivo=1,0,0,A055,A,3,,0,0,,,NO,1,2,", "  ******************"},
        {"Comp=1,0,0,Comp,A,9,,0,0,,,,1,13,", "             *******"},
        {"Busqueda=1,0,0,036A,A,23,,0,0,,,,1,1,", "2*******************"},
        {"Primera=1,0,0,036B,A,4,,0,0,14,,,1,5,", "SORIA***************"},
        {"Indicador=1,0,0,A009,A,2,,0,0,,,,1,1,", "1*******************"},
        {"Modelo=1,0,0,Mode,A,1,,0,0,,,,1,3,", "303*****************"},
        {"Ceros=1,0,0,C002,A,14,,0,0,,,,1,5,", "00045***************"},
        {"Telefono=1,0,0,Telc,N,9,,0,0,,,,1,9,", "097612345***********"},
        {"SinCero=1,0,0,E193,A,9,,0,0,,,,1,1,", "S*******************"},
        {"Persona=1,0,0,Pers,A,9,,0,0,,,,1,10,", "LUIS  GIL **********"},
        {"Fuera=1,0,0,,N,2,,0,0,,,,19,17,", "******************00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        EXPECT_EQ(rellenar(c.linea).toStdString(), c.esperado);
        EXPECT_TRUE(estado.errores.isEmpty());
    }
}

// (mended) An amount is rounded once to the cent, and the file takes its sign from that one
// number: -0.004 is a zero, never "N" and zeros, in a box with or without sign; -0.005 is a
// cent. A box without sign ("P") that holds a negative cent is refused, named as the form prints
// it, or as a box without number where it prints none.
TEST_F(Formulario, UnImporteSeRedondeaUnaVezAlCentimo) {
    struct Caso {
        char tipo;
        double valor;
        const char* linea;
        const char* esperado;
        const char* error; // "" none
    };
    const char* const impresa = "Casilla05=1,0,0,,N,15,[05],0,0,,,,1,17,";
    const char* const propia = "Unidades=1,0,0,,N,15,,0,0,,,,1,17,";
    const Caso casos[] = {
        {'P', -0.004, impresa, "00000000000000000***", ""},
        {'N', -0.004, impresa, "00000000000000000***", ""},
        {'N', -0.005, impresa, "N0000000000000001***", ""},
        {'P', 1.005, impresa, "00000000000000101***", ""},
        {'P', -0.005, impresa, "********************",
         "La casilla [05] de la hoja 1 es negativa y el diseño de la AEAT la admite "
         "sólo sin signo"},
        {'P', -0.005, propia, "********************",
         "Una casilla sin número de la hoja 1 es negativa y el diseño de la AEAT la admite sólo "
         "sin signo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(1, c.tipo) + " " + std::to_string(c.valor) + " " + c.linea);
        impreso.campo(1, 15).TipoCampo = QChar(c.tipo);
        impreso.campo(1, 15).ValorNume = c.valor;
        estado.errores.clear();
        EXPECT_EQ(rellenar(c.linea).toStdString(), c.esperado);
        EXPECT_EQ(estado.errores.join(u'\n').toStdString(), c.error);
    }
}

// A field that carries a value marks its page as having data; a zero, a blank, or a text in the
// first two lines does not.
TEST_F(Formulario, SoloUnValorMarcaLaHoja) {
    struct Caso {
        const char* linea;
        int indice;
        bool marcada;
    };
    const Caso casos[] = {
        {"A=1,0,0,,N,2,,0,0,,,,1,17,", 0, true},  {"A=1,0,0,,N,4,,0,0,,,,1,17,", 5, false},
        {"A=1,0,0,,N,7,,0,0,,,,1,17,", 5, false}, {"A=1,0,0,,A,9,,0,0,,,,1,5,", 1, false},
        {"A=1,0,0,,A,9,,0,0,,,,1,5,", 2, true},   {"A=1,0,0,,A,5,,0,0,,,,1,5,", 2, false},
        {"A=1,0,0,0001,N,10,,0,0,4,,,1,5,", 3, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.linea) + " " + std::to_string(c.indice));
        bool marcada = false;
        rellenar(c.linea, &marcada, c.indice);
        EXPECT_EQ(marcada, c.marcada);
    }
}

// A line that reads outside the form is left as it was and named in the errors; the lines after
// it are still filled.
TEST_F(Formulario, UnaLineaFallidaSeRecogeYLasDemasSiguen) {
    const QString texto = QStringLiteral("[Hoja 1]\r\n"
                                         "Mala=1,0,0,,N,2,,0,0,,,,1,5,9\r\n"
                                         "Buena=2,0,0,,N,2,,0,0,,,,6,17,\r\n");
    const DisenoTelematico diseno = DisenoTelematico::Leer(texto, 1);
    QString registro(22, u'*');
    bool marcada = false;
    RellenarRegistroHoja(diseno, 1, registro, marcada, estado);
    EXPECT_EQ(registro, QStringLiteral("*****00000000000123456"));
    ASSERT_EQ(estado.errores.size(), 1);
    // Named by its page, the layout's own name never shown.
    EXPECT_TRUE(estado.errores.first().startsWith(QStringLiteral("Una casilla sin número de la hoja 9: ")))
        << estado.errores.first().toStdString();
}

// Every sheet of a run is filled from the same layout: a code that formats its line as an amount
// does not change the line for the next sheet.
TEST_F(Formulario, ElDisenoNoCambiaDeUnaHojaALaSiguiente) {
    const QString texto = QStringLiteral("[Hoja 1]\r\n"
                                         "Provincia=1,0,0,Prov,A,14,,0,0,,,,1,2,\r\n"
                                         "Marca=2,0,0,q,A,19,,0,0,,,,3,1,\r\n");
    const DisenoTelematico diseno = DisenoTelematico::Leer(texto, 1);
    QString primera(4, u' ');
    QString segunda(4, u' ');
    bool marcada = false;
    RellenarRegistroHoja(diseno, 1, primera, marcada, estado);
    RellenarRegistroHoja(diseno, 1, segunda, marcada, estado);
    EXPECT_EQ(primera, QStringLiteral("451 "));
    EXPECT_EQ(segunda, primera);
    EXPECT_EQ(diseno.lineas(1)[0].codigo(), QStringLiteral("Prov"));
}

// A numeric field of the agency's design takes digits only: a whole number or a rate pasted
// negative, a number typed with other characters or a year that is no year is named with its
// value, and the field is left as it was; a number typed in groups is written as its digits.
TEST_F(Formulario, UnCampoNumericoNoTomaSignoNiLetras) {
    struct Caso {
        const char* linea;
        const char* esperado;
        const char* error;
    };
    const Caso casos[] = {
        {"Clave=1,0,0,C001,N,16,,0,0,,,,1,1,", "********************",
         "Una casilla sin número de la hoja 1: -3 es negativo y el diseño de la AEAT lo admite sólo sin signo"},
        {"Tipo=1,0,0,0001,N,20,,0,0,2,,,1,5,", "********************",
         "Una casilla sin número de la hoja 1: -21 es negativo y el diseño de la AEAT lo admite sólo sin signo"},
        {"Telefono=1,0,0,C002,A,17,,0,0,,,,1,9,", "********************",
         "Una casilla sin número de la hoja 1: «96-12A» no es un número: el campo admite sólo cifras, 9 como máximo"},
        {"Anterior=1,0,0,C002,A,21,,0,0,,,,1,9,", "976123456***********", nullptr},
        {"Ejercicio=1,0,0,Ejer,A,18,,0,0,,,,1,4,", "********************",
         "Una casilla sin número de la hoja 1: «2O16» no es un año de cuatro cifras"},
        {"Simplificado=1,0,0,C003,A,19,,0,0,,,,1,1,", "********************",
         "Una casilla sin número de la hoja 1: «X» no es un número: el campo admite sólo cifras, 1 como máximo"},
        {"Simplificado=1,0,0,C003,A,11,,0,0,,,,1,1,", "1*******************", nullptr},
        {"Indice=1,0,0,,X,22,,0,0,,,,1,6,", "********************",
         "Una casilla sin número de la hoja 1: -0,5 es negativo y el diseño de la AEAT lo admite sólo sin signo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        estado.errores.clear();
        EXPECT_EQ(rellenar(c.linea).toStdString(), c.esperado);
        EXPECT_EQ(estado.errores, c.error ? QStringList{QString::fromUtf8(c.error)} : QStringList());
    }
}

// A box that a line writes as a yes or a no is marked only by the mark the forms print, "X" in
// either case, or by the letter its line writes ("C" for a complementary return), and unmarked
// only when blank. Any other text ("N", "S", "SI", "1") is taken for
// neither: the box is named with what it holds and the line left as it was, for every code that
// reads a mark. Of a yes box and a no box both marked, neither answer is taken.
TEST_F(Formulario, UnaMarcaSoloEsLaX) {
    struct Caso {
        const char* linea; // reads box 24 (and box 25 as its other answer)
        const char* a;     // box 24
        const char* b;     // box 25
        const char* esperado;
        const char* error; // nullptr: none
    };
    const char* const noEsMarca =
        "La casilla [D] de la hoja 1 tiene «%1»: se marca con «X» o se deja en blanco.";
    const Caso casos[] = {
        {"Marca=1,0,0,qq,A,24,[D],0,0,,,,1,1,", "X", "", "X*******************", nullptr},
        {"Marca=1,0,0,qq,A,24,[D],0,0,,,,1,1,", "", "", " *******************", nullptr},
        {"Marca=1,0,0,qq,A,24,[D],0,0,,,,1,1,", "N", "", "********************", noEsMarca},
        {"Marca=1,0,0,q,A,24,[D],0,0,,,,1,1,", "x", "", "1*******************", nullptr},
        {"Marca=1,0,0,q,A,24,[D],0,0,,,,1,1,", "SI", "", "********************", noEsMarca},
        {"Marca=1,0,0,A004,A,24,[D],0,0,,,,1,1,", "X", "", "1*******************", nullptr},
        {"Marca=1,0,0,A004,A,24,[D],0,0,,,,1,1,", "", "", "0*******************", nullptr},
        {"Marca=1,0,0,A004,A,24,[D],0,0,,,,1,1,", "N", "", "********************", noEsMarca},
        {"Marca=1,0,0,A004,A,24,[D],0,0,,,,1,1,", "S", "", "********************", noEsMarca},
        {"Marca=1,0,0,A005,A,24,[D],0,0,,,X,1,1,", "X", "", "X*******************", nullptr},
        {"Marca=1,0,0,A005,A,24,[D],0,0,,,C,1,1,", "N", "", "********************", noEsMarca},
        {"Marca=1,0,0,A005,A,24,[D],0,0,,,C,1,1,", "C", "", "C*******************", nullptr},
        {"Marca=1,0,0,A005,A,24,[D],0,0,,,S,1,1,", "s", "", "S*******************", nullptr},
        {"Marca=1,0,0,A005,A,24,[D],0,0,,,C,1,1,", "S", "", "********************", noEsMarca},
        {"Marca=1,0,0,A006,A,24,[D],0,0,,,L,1,1,", "1", "", "********************", noEsMarca},
        {"Marca=1,0,0,A007,A,24,[D],0,0,,,,1,1,", "", "", "2*******************", nullptr},
        {"Marca=1,0,0,A007,A,24,[D],0,0,,,,1,1,", "NO", "", "********************", noEsMarca},
        {"Marca=1,0,0,Sin,A,24,[D],0,0,,,,1,1,", "S", "", "********************", noEsMarca},
        {"Marca=1,0,0,036A,A,24,[D],0,0,,,,1,1,", "N", "", "********************", noEsMarca},
        {"SiNo=1,0,0,SNN,A,24,[D],0,0,25,,,1,1,", "X", "", "1*******************", nullptr},
        {"SiNo=1,0,0,SNN,A,24,[D],0,0,25,,,1,1,", "", "X", "2*******************", nullptr},
        {"SiNo=1,0,0,SNN,A,24,[D],0,0,25,,,1,1,", "", "", "0*******************", nullptr},
        {"SiNo=1,0,0,SNN,A,24,[D],0,0,25,,,1,1,", "N", "", "********************", noEsMarca},
        {"SiNo=1,0,0,SNN,A,24,[D],0,0,25,,,1,1,", "X", "X", "********************",
         "La casilla [D] de la hoja 1 y una casilla sin número de la hoja 1 están marcadas a la vez: se "
         "marca sólo una."},
        {"SiNo=1,0,0,SNN,A,24,[D],0,0,25,,,1,1,", "", "S", "********************",
         "Una casilla sin número de la hoja 1 tiene «S»: se marca con «X» o se deja en blanco."},
        {"SiNo=1,0,0,SN,A,24,[D],0,0,25,,,1,1,", "", "x", "N*******************", nullptr},
        {"SiNo=1,0,0,012,A,24,[D],0,0,25,,,1,1,", "", "X", "2*******************", nullptr},
        {"SiNo=1,0,0,LV,A,24,[D],0,0,25,,,1,1,", "X", "X", "********************",
         "La casilla [D] de la hoja 1 y una casilla sin número de la hoja 1 están marcadas a la vez: se "
         "marca sólo una."},
        {"Clase=1,0,0,ABM,A,24,[D],28,0,25,,,1,1,", "", "", "M*******************", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.linea) + " «" + c.a + "» «" + c.b + "»");
        impreso.campo(1, 24).ValorAlfa = QString::fromUtf8(c.a);
        impreso.campo(1, 25).ValorAlfa = QString::fromUtf8(c.b);
        estado.errores.clear();
        EXPECT_EQ(rellenar(c.linea).toStdString(), c.esperado);
        const QString error = c.error == noEsMarca ? QString::fromUtf8(c.error).arg(QString::fromUtf8(c.a))
                                                   : QString::fromUtf8(c.error ? c.error : "");
        EXPECT_EQ(estado.errores.join(u'\n'), error);
    }
}
