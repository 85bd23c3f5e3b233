#include "forms/engine/navegacion_campos.h"

#include "forms/engine/campo_impreso.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/registro_datos.h"
#include "impreso_prueba.h"

#include <gtest/gtest.h>

namespace pruebas_navegacion_campos {

using Desplazar = BusquedaCampo::Desplazar;

// Page 1: slots 0 (not accessible), 1, 2 (not accessible), 3, 4 (not accessible). Page 2: two
// boxes, neither accessible.
void Montar(ImpresoCargado& impreso) {
    MontarImpreso(impreso, {{1, 10, 'N'}, {1, 11, 'N'}, {1, 12, 'N'}, {1, 13, 'A'}, {1, 14, 'N'},
                            {2, 1, 'N'}, {2, 2, 'A'}});
    for (int slot : {0, 2, 4})
        impreso.Hojas(1, slot).Accesible = false;
    impreso.Hojas(2, 0).Accesible = false;
    impreso.Hojas(2, 1).Accesible = false;
}

// Forward and backward searches stop at the first accessible box; past either end they beep and
// turn back once, and on a page without accessible boxes they end with no box instead of
// calling each other for ever.
TEST(NavegacionCampos, BusquedasDeCampoAccesible) {
    ImpresoCargado impreso;
    Montar(impreso);
    struct Caso {
        const char* nombre;
        bool adelante;
        int hoja;
        int desde;
        int slot;
        bool pitido;
        Desplazar desplazar;
    };
    const Caso casos[] = {
        {"el primero accesible", true, 1, 0, 1, false, Desplazar::Nada},
        {"salta el no accesible", true, 1, 2, 3, false, Desplazar::Nada},
        {"tras el último vuelve a él", true, 1, 4, 3, true, Desplazar::AlFinal},
        {"desde el slot 200", true, 1, 200, 3, true, Desplazar::AlFinal},
        {"hacia atrás", false, 1, 2, 1, false, Desplazar::Nada},
        {"antes del primero vuelve a él", false, 1, 0, 1, true, Desplazar::AlPrincipio},
        {"bajo el slot 0", false, 1, -1, 1, true, Desplazar::AlPrincipio},
        {"hoja sin accesibles, adelante", true, 2, 0, -1, true, Desplazar::AlFinal},
        {"hoja sin accesibles, atrás", false, 2, 1, -1, true, Desplazar::AlPrincipio},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const BusquedaCampo b = c.adelante ? CampoSiguiente(impreso, c.hoja, c.desde)
                                           : CampoAnterior(impreso, c.hoja, c.desde);
        EXPECT_EQ(b.slot, c.slot);
        EXPECT_EQ(b.pitido, c.pitido);
        EXPECT_EQ(b.desplazar, c.desplazar);
    }
}

// A click finds the first accessible box whose rectangle holds the point, bounds included; a box
// that is not accessible beeps and the search goes on.
TEST(NavegacionCampos, CampoBajoElPuntero) {
    ImpresoCargado impreso;
    MontarImpreso(impreso, {{1, 1, 'N'}, {1, 2, 'N'}, {1, 3, 'N'}});
    auto lugar = [&](int slot, int x, int y, bool accesible) {
        CampoImpreso& c = impreso.Hojas(1, slot);
        c.PCurrX = static_cast<int16_t>(x);
        c.PCurrY = static_cast<int16_t>(y);
        c.PAncho = 1000;
        c.PAlto = 255;
        c.Accesible = accesible;
    };
    lugar(0, 500, 500, true);
    lugar(1, 3000, 500, false);
    // Under the inaccessible one, where it overlaps.
    lugar(2, 3500, 600, true);
    struct Caso {
        double x, y;
        int slot;
        bool pitido;
    };
    const Caso casos[] = {
        {500, 500, 0, false},  {1500, 755, 0, false}, {1501, 600, -1, false},
        {3200, 550, -1, true}, {3600, 700, 2, true},  {4000, 300, -1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.x).arg(c.y).toStdString());
        const CampoPulsado p = CampoEnPunto(impreso, 1, c.x, c.y);
        EXPECT_EQ(p.slot, c.slot);
        EXPECT_EQ(p.pitido, c.pitido);
    }
    // The window's offsets move the boxes.
    EXPECT_EQ(CampoEnPunto(impreso, 1, 600, 700, 100, 200).slot, 0);
    EXPECT_EQ(CampoEnPunto(impreso, 1, 550, 500, 100, 200).slot, -1);
}

// The edit box shows the box's own value by its definition: a box without one its amount with
// two decimals ("0,00" for nothing), a computed box its own display text (never the text the edit
// box held for the previous box), a period default the period, a datum of the taxpayer the
// datum while the page is being presented.
TEST(NavegacionCampos, TextoDelCuadroDeEdicion) {
    RegistroMapa contribuyente{{QStringLiteral("Poblacion"), QStringLiteral("SORIA")},
                               {QStringLiteral("IvaMensual"), QStringLiteral("No")}};
    ImpresoCargado impreso;
    MontarImpreso(impreso, {{1, 1, 'N', {}, 0},
                            {1, 2, 'N', {}, 1234.5},
                            {1, 3, 'N', QStringLiteral("F=+01002"), 1234.5},
                            {1, 4, 'N', QStringLiteral("E=777-01002"), 70},
                            {1, 5, 'A', QStringLiteral("D=T")},
                            {1, 6, 'A', QStringLiteral("C=Poblacion")},
                            {1, 7, 'A', QStringLiteral("C=Poblacion"), 0, QStringLiteral("SORIA 2")},
                            {1, 8, 'A', QStringLiteral("D=ABC")},
                            {1, 9, 'A', QStringLiteral("D=ABC"), 0, QStringLiteral("XYZ")},
                            {1, 10, 'D', QStringLiteral("D=%01002N0,1")}});
    impreso.contexto.modelo = QStringLiteral("303");
    impreso.contexto.periodo = QStringLiteral("2");
    impreso.contexto.tag = QStringLiteral("T303");
    impreso.contexto.contribuyente = &contribuyente;
    struct Caso {
        int numero;
        bool presentando;
        const char* texto;
    };
    const Caso casos[] = {
        {1, false, "0,00"},     {2, false, "1234,50"},   {3, false, "1.234,50"},
        {4, false, "70,00"},    {5, false, "2"},         {6, true, "SORIA"},
        {6, false, ""},         {7, true, "SORIA 2"},    {8, false, "ABC"},
        {9, false, "XYZ"},      {10, false, "123,45"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(TextoEdicion(impreso, impreso.campo(1, c.numero), c.presentando),
                  QString::fromUtf8(c.texto));
    }
    // A percentage the user fixed shows its own number.
    CampoImpreso& porcentaje = impreso.campo(1, 10);
    porcentaje.ValorNume = 9;
    porcentaje.ValorAlfa = QStringLiteral("F");
    EXPECT_EQ(TextoEdicion(impreso, porcentaje, false), QStringLiteral("9,00"));
}

// The keys each type lets through; Enter never.
TEST(NavegacionCampos, TeclasPorTipo) {
    struct Caso {
        char tipo;
        const char* texto;
        char16_t tecla;
        char16_t pasa; // 0: dropped
        const char* queda;
    };
    const Caso casos[] = {
        {'A', "", u'x', u'x', ""},       {'F', "", u'/', u'/', ""},
        {'n', "1", u'2', u'2', "1"},     {'n', "1", u',', 0, "1"},
        {'N', "", u',', 0, "0,"},        {'N', "12", u'-', 0, "-12"},
        {'P', "12", u'-', 0, "12"},      {'P', "12", u'.', u',', "12"},
        {'D', "", u',', 0, ""},          {'X', "1,5", u',', 0, "1,5"},
        {'L', "", u'1', 0, ""},          {'A', "", u'\r', 0, ""},
        {'N', "", u'\r', 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(1, c.tipo) + " " + c.texto + " " + char(c.tecla));
        const TextoCampo campo{QString::fromUtf8(c.texto), static_cast<int>(strlen(c.texto))};
        const Tecleo r = FiltrarTecla(QChar(c.tecla), campo, QChar::fromLatin1(c.tipo));
        EXPECT_EQ(r.caracter, c.pasa ? QChar(c.pasa) : QChar());
        EXPECT_EQ(r.campo.texto, QString::fromUtf8(c.queda));
    }
}

// Continuous paper: the line is PCurrY / 255 rounded half up, the column PCurrX / 150 plus one;
// amounts keep their right end, texts their left end; a place off the page writes nothing.
TEST(NavegacionCampos, ValorEnLineasDeTexto) {
    ImpresoCargado impreso;
    MontarImpreso(impreso, {{1, 1, 'N', {}, 1234.5, {}, 6},
                            {1, 2, 'A', {}, 0, QStringLiteral("ABCDEFGH"), 4},
                            {1, 3, 'N', {}, 7, {}, 6},
                            {1, 4, 'A', {}, 0, QStringLiteral("Z"), 3}});
    auto poner = [&](int numero, int x, int y) {
        impreso.campo(1, numero).PCurrX = static_cast<int16_t>(x);
        impreso.campo(1, numero).PCurrY = static_cast<int16_t>(y);
    };
    poner(1, 1650, 382);
    poner(2, 0, 383);
    poner(3, 150, 20000);
    poner(4, 150 * 79, 383);
    QStringList lineas(3, QString(80, u' '));
    EXPECT_TRUE(IPresentarvalor1(impreso.campo(1, 1), lineas));
    EXPECT_TRUE(IPresentarvalor1(impreso.campo(1, 2), lineas));
    EXPECT_FALSE(IPresentarvalor1(impreso.campo(1, 3), lineas));
    EXPECT_TRUE(IPresentarvalor1(impreso.campo(1, 4), lineas));
    // "1.234,50" cut to its last 6 characters, from column 12.
    EXPECT_EQ(lineas[0].mid(11, 6), QStringLiteral("234,50"));
    EXPECT_EQ(lineas[0].left(11), QString(11, u' '));
    EXPECT_EQ(lineas[1].left(5), QStringLiteral("ABCD "));
    // The line keeps its length when a text runs past its end.
    EXPECT_EQ(lineas[1].size(), 80);
    EXPECT_EQ(lineas[1].right(1), QStringLiteral("Z"));
}

TEST(NavegacionCampos, AlturaDelGloboDeAyuda) {
    const struct {
        int lineas;
        int alto;
    } casos[] = {{1, 1700}, {4, 1700}, {5, 1350}, {8, 1950}};
    for (const auto& c : casos) {
        QStringList texto;
        for (int i = 0; i < c.lineas; ++i)
            texto.append(QStringLiteral("%1 valor").arg(i));
        EXPECT_EQ(AlturaAyuda(texto.join(QStringLiteral("\r\n"))), c.alto) << c.lineas;
    }
}

// The page scrolls by its small step until the edit box is inside the frame, never beyond 0 or
// the maximum.
TEST(NavegacionCampos, DesplazamientoHastaVerElCampo) {
    struct Caso {
        const char* nombre;
        int valor, arriba;
        int esperado;
    };
    // Frame 6000 twips high, page overhanging by 9000, step 450, box 255 high.
    const Caso casos[] = {
        {"visible", 0, 3000, 0},
        {"bajo el marco", 0, 8000, 2700},
        {"a menos de 100 del borde", 0, 5700, 450},
        {"al final de la hoja", 0, 14900, 9000},
        {"sobre el marco", 4500, 1000, 900},
        {"arriba del todo", 4500, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(DesplazarHoja(c.valor, 9000, 450, c.arriba, 255, 6000), c.esperado);
    }
}

} // namespace pruebas_navegacion_campos
