#include "forms/model184/comprobaciones_184.h"

#include <gtest/gtest.h>

namespace comprobaciones_184 {

// Each check of a page, failing on one set of box texts and passing on another: the box the
// focus goes to and the line listed.
TEST(Validar184, CadaComprobacionFallaYPasa) {
    struct Caso {
        int hoja;
        Textos184 falla;
        Textos184 pasa;
        int casilla;
        const char* linea;
    };
    const Caso casos[] = {
        {0, {{8, "6"}, {9, "1"}}, {{8, "5"}, {9, "1"}}, 8,
         "=> El tipo de entidad constituida en España no es correcto."},
        {0, {{8, "1"}}, {{8, "1"}, {9, "5"}}, 9, "=> La clave de la actividad principal no es correcta."},
        {0, {{9, "7"}}, {{9, "7"}}, -1, nullptr}, // with box 8 empty box 9 is not looked at
        {0, {{10, "5"}, {11, "A"}, {12, "FR"}}, {{10, "4"}, {11, "A"}, {12, "FR"}}, 10,
         "=> El tipo de entidad constituida en el extranjero no es correcto."},
        {0, {{10, "1"}, {11, "a"}, {12, "FR"}}, {{10, "1"}, {11, "B"}, {12, "FR"}}, 11,
         "=> El objeto de la actividad de la entidad no es correcto."},
        {0, {{10, "1"}, {11, "A"}}, {{10, "1"}, {11, "A"}, {12, "FR"}}, 12,
         "=> Se ha de informar la clave de país o territorio."},
        {0, {{13, "100,01"}}, {{13, "100,00"}}, 13,
         "=> El porcentaje de renta atribuible ha de tener un valor entre 0 y 100."},
        {0, {{13, "-5,00"}}, {{13, "0"}}, 13,
         "=> El porcentaje de renta atribuible ha de tener un valor entre 0 y 100."},
        {0, {{16, "X"}}, {{16, "X"}, {18, "1840000001"}}, 18,
         "=> Se ha de informar el número identificativo de la declaración anterior."},
        {0, {{18, "1840000001"}}, {{17, "X"}, {18, "1840000001"}}, 18,
         "=> No puede estar informado el número identificativo de la declaración anterior."},
        {0, {{167, "31-02-2017"}}, {{167, "28-02-2017"}}, 167, "=> La fecha de la firma no es correcta."},
        {1, {{34, "101"}}, {{34, "100"}}, 34,
         "=> El porcentaje de reducción del apartado A a de tener un valor entre 0 y 100."},
        {1, {{52, "-1"}}, {{52, "30"}}, 52,
         "=> El primer porcentaje de reducción del apartado C a de tener un valor entre 0 y 100."},
        {1, {{54, "200"}}, {{54, "60"}}, 54,
         "=> El segundo porcentaje de reducción del apartado C a de tener un valor entre 0 y 100."},
        {1, {{56, "100,5"}}, {{56, "100"}}, 56,
         "=> El tercer porcentaje de reducción del apartado C a de tener un valor entre 0 y 100."},
        {1, {{58, "6"}}, {{58, "5"}}, 58, "=> La situación del inmueble no es correcta."},
        {1, {{60, "4"}}, {{60, "3"}}, 60,
         "=> El régimen determinación de rendimientos de la actividad 1ª no es correcto."},
        {1, {{74, "0"}}, {{74, "1"}}, 74,
         "=> El régimen determinación de rendimientos de la actividad 2ª no es correcto."},
        {1, {{61, "6"}}, {{61, "5"}}, 61, "=> La clave del tipo de actividad 1ª no es correcta."},
        {1, {{75, "E"}}, {{75, "1"}}, 75, "=> La clave del tipo de actividad 2ª no es correcta."},
        {1, {{95, "32-01-2016"}}, {{95, "01-02-2016"}}, 95,
         "=> La fecha de adquisición de la Institución inversión colectiva 2ª no es correcta."},
        // New: an institution with a NIF needs its date, else the file's fields would shift.
        {1, {{99, "A28000000"}}, {{99, "A28000000"}, {101, "15-03-2016"}}, 101,
         "=> Se ha de informar la fecha de adquisición de la Institución inversión colectiva 3ª."},
        {2, {{151, "B"}, {154, "H"}}, {{151, "B"}, {154, "G"}}, 154,
         "=> La clave 2 del exceso de rentas negativas no es correcta."},
        {2, {{157, "a"}}, {{157, "A"}}, 157, "=> La clave 3 del exceso de rentas negativas no es correcta."},
        {3, {{170, "1"}, {172, "A"}, {176, "4"}}, {{170, "1"}, {172, "A"}, {176, "3"}}, 176,
         "=> La clave para el tipo de participe no es correcta."},
        {3, {{170, "1"}, {172, "A"}, {178, "367"}}, {{170, "1"}, {172, "A"}, {178, "366"}}, 178,
         "=> El número de días como miembro de la entidad no puede superar 366."},
        {3, {{170, "1"}, {172, "A"}, {179, "100,0001"}}, {{170, "1"}, {172, "A"}, {179, "100,0000"}}, 179,
         "=> El porcentaje de participación a de tener un valor entre 0 y 100."},
        {3, {{172, "A"}}, {{170, "1"}, {172, "A"}}, 170, "=> El Nif del socio debe estar informado."},
        {3, {{170, "1"}, {172, " "}}, {{170, "1"}, {172, "A"}}, 172,
         "=> Los apellidos y nombre / razón social debe estar informado."},
        {3, {{170, "1"}, {172, "A"}, {209, "-0,01"}}, {{170, "1"}, {172, "A"}, {209, "50"}}, 209,
         "=> El porcentaje de titularidad a de tener un valor entre 0 y 100."},
        // New: deduction amounts are written under the key's letter.
        {3, {{170, "1"}, {172, "A"}, {195, "10,00"}}, {{170, "1"}, {172, "A"}, {192, "J"}, {195, "10,00"}},
         192, "=> La clave de las deducciones ha de ser I o J."},
        {3, {{170, "1"}, {172, "A"}, {192, "K"}}, {{170, "1"}, {172, "A"}, {192, "I"}}, 192,
         "=> La clave de las deducciones ha de ser I o J."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea ? c.linea : "sin fallo");
        const QList<Fallo184> fallos = ValidarHoja184(c.hoja, c.falla);
        if (!c.linea) {
            EXPECT_TRUE(fallos.isEmpty());
            continue;
        }
        ASSERT_EQ(fallos.size(), 1);
        EXPECT_EQ(fallos[0].casilla, c.casilla);
        EXPECT_EQ(fallos[0].linea, QString::fromUtf8(c.linea));
        EXPECT_TRUE(ValidarHoja184(c.hoja, c.pasa).isEmpty());
    }
}

// Several faults are listed in the order of the checks; the focus goes to the first.
TEST(Validar184, VariosFallosEnOrden) {
    const QList<Fallo184> f = ValidarHoja184(3, {{178, "400"}, {179, "150"}});
    ASSERT_EQ(f.size(), 4);
    EXPECT_EQ(f[0].casilla, 178);
    EXPECT_EQ(f[1].casilla, 179);
    EXPECT_EQ(f[2].casilla, 170);
    EXPECT_EQ(f[3].casilla, 172);
    EXPECT_EQ(TextoValidaciones184(f.mid(2)),
              QStringLiteral("Verificar los siguientes datos:\r\r=> El Nif del socio debe estar "
                             "informado.\r=> Los apellidos y nombre / razón social debe estar informado.\r"));
}

TEST(Calculadas184, DiferenciasYResultadoContable) {
    struct Caso {
        int casilla;
        Textos184 textos;
        const char* esperado;
        bool rojo;
    };
    const Caso casos[] = {
        {161, {{26, "1000"}, {27, "250"}}, "750,00", false},
        {161, {{26, "100"}, {27, "300"}}, "-200,00", true},
        {163, {{32, "1.234,56"}, {33, "abc"}}, "1.234,56", false}, // no number counts 0
        {166, {{50, "0,01"}}, "0,01", false},
        {134, {{131, "1.000,00"}, {132, "200"}, {133, "1.500"}}, "-300,00", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.casilla);
        const auto& todas = CasillasCalculadas184();
        const auto it = std::find_if(todas.begin(), todas.end(),
                                     [&](const CasillaCalculada184& k) { return k.casilla == c.casilla; });
        ASSERT_NE(it, todas.end());
        const QString valor = CalcularCasilla184(*it, c.textos);
        EXPECT_EQ(valor, QString::fromLatin1(c.esperado));
        EXPECT_EQ(ImporteNegativo184(valor), c.rojo);
    }
    EXPECT_EQ(CalculadaPor184(27), 161);
    EXPECT_EQ(CalculadaPor184(132), 134);
    EXPECT_EQ(CalculadaPor184(28), -1);
}

TEST(Ayuda184, ListasYGrupos) {
    EXPECT_EQ(ListaDeAyuda184(207),
              QStringLiteral("\n  TIPO DEL INMUEBLE:\n\n  1. Inmueble urbano.\n  2. Inmueble rústico.\n"));
    EXPECT_TRUE(ListaDeAyuda184(75).contains(QStringLiteral("  5. Restantes actividades profesionales.\n")));
    EXPECT_EQ(ListaDeAyuda184(26), QStringLiteral("\n"));
    const std::pair<const char*, int> grupos[] = {{"1", 1}, {"3", 1}, {"5", 2}, {"2", 3}, {"4", 4}, {"", 0}, {"6", 0}};
    for (const auto& [tipo, grupo] : grupos) EXPECT_EQ(GrupoActividad184(QString::fromLatin1(tipo)), grupo) << tipo;
}

} // namespace comprobaciones_184
