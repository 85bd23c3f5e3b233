#include "listings/limites_listado.h"

#include <gtest/gtest.h>

namespace limites_listado {

// Limits that pass every check: taxpayer A1, its direct activity 7, concept 3, the first quarter.
CamposLimites Validos() {
    CamposLimites c;
    c.cmp[CampoLimites::Codigo] = QStringLiteral(" A1 ");
    c.cmp[CampoLimites::TipoActividad] = QStringLiteral("Directa");
    c.cmp[CampoLimites::Concepto] = QStringLiteral("3");
    c.cmp[CampoLimites::Nif] = QStringLiteral("B1234567");
    c.cmp[CampoLimites::Desde] = QStringLiteral("01/01");
    c.cmp[CampoLimites::Hasta] = QStringLiteral("31/03");
    c.cmp[CampoLimites::Nombre] = QStringLiteral("García López, Ana ");
    c.cmp[CampoLimites::Actividad] = QStringLiteral("Librería");
    c.actividad = 7;
    c.epigrafe = QStringLiteral("659.4");
    c.cliPro = 12;
    return c;
}

// Acceptance checks the limits in the dialog's order; the first that fails gives its message,
// its field and, for the first three, a beep.
TEST(ValidarLimites, ComprobacionesEnOrden) {
    struct Caso {
        const char* nombre;
        std::function<void(CamposLimites&)> cambiar;
        bool codigoExiste;
        DialogoLimites dialogo;
        const char* mensaje; // nullptr: accepted
        int campo;
        bool pitido;
    };
    const auto sin = [](CamposLimites&) {};
    const Caso casos[] = {
        {"todo correcto", sin, true, DialogoLimites::Mov, nullptr, 0, false},
        {"el código no existe", sin, false, DialogoLimites::Mov, "El código no existe.", 0, true},
        {"sin tipo de actividad",
         [](CamposLimites& c) { c.cmp[CampoLimites::TipoActividad] = QStringLiteral(" "); }, true,
         DialogoLimites::Mov, "El tipo de actividad ha de estar informado.", 1, true},
        {"sin actividad elegida",
         [](CamposLimites& c) {
             c.cmp[CampoLimites::Actividad].clear();
             c.actividad = 0;
         },
         true, DialogoLimites::Mov, "No se ha seleccionado ninguna actividad.", 1, true},
        {"una descripción escrita a mano no es una actividad",
         [](CamposLimites& c) { c.actividad = 0; }, true, DialogoLimites::SupProv,
         "No se ha seleccionado ninguna actividad.", 1, true},
        {"concepto 13", [](CamposLimites& c) { c.cmp[CampoLimites::Concepto] = QStringLiteral("13"); },
         true, DialogoLimites::Mov, nullptr, 0, false},
        {"concepto 14",
         [](CamposLimites& c) { c.cmp[CampoLimites::Concepto] = QStringLiteral("14"); }, true,
         DialogoLimites::Mov, "El número de concepto no puede ser mayor de 13.", 2, false},
        {"concepto 15",
         [](CamposLimites& c) { c.cmp[CampoLimites::Concepto] = QStringLiteral("15"); }, true,
         DialogoLimites::Mov, "El número de concepto no puede ser mayor de 13.", 2, false},
        {"el concepto no cuenta en suplidos",
         [](CamposLimites& c) { c.cmp[CampoLimites::Concepto] = QStringLiteral("15"); }, true,
         DialogoLimites::SupProv, nullptr, 0, false},
        {"sin día inicial",
         [](CamposLimites& c) { c.cmp[CampoLimites::Desde].clear(); }, true, DialogoLimites::Mov,
         "La fecha inicial no es correcta.", 4, false},
        {"día inicial imposible",
         [](CamposLimites& c) { c.cmp[CampoLimites::Desde] = QStringLiteral("30/02"); }, true,
         DialogoLimites::Mov, "La fecha inicial no es correcta.", 4, false},
        {"29 de febrero, 2016 es bisiesto",
         [](CamposLimites& c) { c.cmp[CampoLimites::Desde] = QStringLiteral("29/02"); }, true,
         DialogoLimites::Mov, nullptr, 0, false},
        {"día final imposible",
         [](CamposLimites& c) { c.cmp[CampoLimites::Hasta] = QStringLiteral("31/04"); }, true,
         DialogoLimites::SupProv, "La fecha final no es correcta.", 5, false},
        {"el inicial después del final",
         [](CamposLimites& c) { c.cmp[CampoLimites::Desde] = QStringLiteral("01/04"); }, true,
         DialogoLimites::Mov, "La fecha inicial no puede ser mayor que la fecha final.", 4, false},
        {"un solo día", [](CamposLimites& c) { c.cmp[CampoLimites::Desde] = QStringLiteral("31/03"); },
         true, DialogoLimites::Mov, nullptr, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CamposLimites campos = Validos();
        c.cambiar(campos);
        const std::optional<FalloLimites> fallo = ValidarLimites(campos, c.dialogo, c.codigoExiste);
        if (!c.mensaje) {
            EXPECT_FALSE(fallo) << fallo->mensaje.toStdString();
            continue;
        }
        ASSERT_TRUE(fallo);
        EXPECT_EQ(fallo->mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(fallo->campo, c.campo);
        EXPECT_EQ(fallo->pitido, c.pitido);
    }
}

// Enter on a day field: four digits get their "/", an empty field is the first or last day of the
// year, anything that is no day of 2016 is refused.
TEST(DiaMesAlConfirmar, Casos) {
    struct Caso {
        const char* texto;
        bool ultimo;
        const char* esperado; // nullptr: refused
    };
    const Caso casos[] = {
        {"", false, "01/01"},   {"", true, "31/12"},     {"  ", true, "31/12"},
        {"1503", false, "15/03"}, {"2902", true, "29/02"}, {"3002", false, nullptr},
        {"1/3", false, "01/03"}, {"15-03", true, "15/03"}, {"15/03", false, "15/03"},
        {"32/01", false, nullptr}, {"00/01", false, nullptr}, {"ab", false, nullptr},
        {"1513", false, nullptr}, {"150", false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const std::optional<QString> r = DiaMesAlConfirmar(QString::fromLatin1(c.texto), c.ultimo);
        if (c.esperado)
            EXPECT_EQ(r.value_or(QStringLiteral("(rechazado)")), QString::fromLatin1(c.esperado));
        else
            EXPECT_FALSE(r) << r->toStdString();
    }
}

// Enter on the concept: nothing or 0 is every concept, above 15 out of range, a number without a
// description (or before the descriptions were read) does not exist.
TEST(ConfirmarConcepto, Casos) {
    std::array<QString, 15> descripciones;
    descripciones[0] = QStringLiteral("Ventas");
    descripciones[13] = QStringLiteral("Subvenciones");
    using R = ConceptoConfirmado::Resultado;
    struct Caso {
        const char* texto;
        bool leidos;
        R resultado;
        int numero;
    };
    const Caso casos[] = {
        {"", true, R::Todos, 0},           {"0", true, R::Todos, 0},
        {"1", true, R::Valido, 1},         {"01", true, R::Valido, 1},
        {"14", true, R::Valido, 14},       {"2", true, R::SinDescripcion, 2},
        {"16", true, R::FueraDeRango, 16}, {"99", true, R::FueraDeRango, 99},
        {"1", false, R::SinDescripcion, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const ConceptoConfirmado r = ConfirmarConcepto(
            QString::fromLatin1(c.texto), c.leidos ? descripciones : std::array<QString, 15>{});
        EXPECT_EQ(r.resultado, c.resultado);
        EXPECT_EQ(r.numero, c.numero);
    }
}

// The answers, letter for letter, and read back by the listings.
TEST(RespuestaLimites, LetraALetra) {
    CamposLimites c = Validos();
    EXPECT_EQ(RespuestaLimitesMov(c).join(u'/'),
              QStringLiteral("A1/D/7/01-01-2016/31-03-2016/Librería/3/B1234567/12/659.4"));
    EXPECT_EQ(RespuestaLimitesSupProv(c).join(u'/'),
              QStringLiteral("A1/García López, Ana/D/7/Librería/B1234567/12/01-01-2016/31-03-2016"));
    struct Tipo {
        const char* texto;
        const char* letra;
    };
    for (const Tipo& t : {Tipo{"Directa", "D"}, Tipo{"Mod.Empre.", "E"}, Tipo{"Mod.Agraria", "A"},
                          Tipo{"otra", "E"}}) {
        c.cmp[CampoLimites::TipoActividad] = QString::fromLatin1(t.texto);
        EXPECT_EQ(RespuestaLimitesMov(c).value(1), QString::fromLatin1(t.letra));
    }

    const LimitesLibro mov = LimitesDeMov(RespuestaLimitesMov(Validos()));
    EXPECT_EQ(mov.codigo, QStringLiteral("A1"));
    EXPECT_EQ(mov.tipoActividad, QStringLiteral("D"));
    EXPECT_EQ(mov.actividad, 7);
    EXPECT_EQ(mov.desde, QDate(2016, 1, 1));
    EXPECT_EQ(mov.hasta, QDate(2016, 3, 31));
    EXPECT_EQ(mov.concepto, 3);
    EXPECT_EQ(mov.nif, QStringLiteral("B1234567"));
    EXPECT_EQ(mov.cliPro, 12);
    EXPECT_EQ(mov.epigrafe, QStringLiteral("659.4"));
    EXPECT_EQ(mov.descripcion, QStringLiteral("Librería"));
    // Only an empty concept means every one; "0" is concept 0.
    EXPECT_FALSE(LimitesDeMov(QStringLiteral("A1/D/7/01-01-2016/31-03-2016/L//B1/0/659").split(u'/')).concepto);
    EXPECT_EQ(LimitesDeMov(QStringLiteral("A1/D/7/01-01-2016/31-03-2016/L/0//0/659").split(u'/')).concepto, 0);

    const LimitesLibro sup = LimitesDeSupProv(RespuestaLimitesSupProv(Validos()));
    EXPECT_EQ(sup.codigo, QStringLiteral("A1"));
    EXPECT_EQ(sup.nombre, QStringLiteral("García López, Ana"));
    EXPECT_EQ(sup.actividad, 7);
    EXPECT_EQ(sup.nif, QStringLiteral("B1234567"));
    EXPECT_EQ(sup.cliPro, 12);
    EXPECT_EQ(sup.desde, QDate(2016, 1, 1));
    EXPECT_EQ(sup.hasta, QDate(2016, 3, 31));
    EXPECT_FALSE(sup.concepto);
}

} // namespace limites_listado
