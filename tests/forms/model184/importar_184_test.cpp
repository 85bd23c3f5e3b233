#include "forms/model184/importar_184.h"
#include "libro_184.h"

#include <sqlite3.h>

// The import of model 184 from the books, on the hand-worked cases of a civil partnership. The
// law behind the figures: the entity's yields are attributed to each member by his share (Ley
// 35/2006 del IRPF, arts. 88 and 89); in the simplified direct estimation the hard-to-justify
// expenses are 5 % of the net yield, at most 2.000 euros a year (RIRPF art. 30.2.4.ª), the limit
// applying to each member of an entity (DGT binding answer of 23-03-2016); a professional
// activity's income bears a withholding of 15 % in 2016 (RIRPF art. 101.5).

namespace importar_184 {

[[maybe_unused]] const auto* const kEspacio = ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

class Importar184Test : public Libro184 {
protected:
    // A 60 %, B 40 %; one simplified professional activity (731) with 10.000 income and 4.000
    // expenses a quarter: 40.000 income, 16.000 expenses, 24.000 net.
    void Sociedad(bool con130 = true) {
        Caratula();
        Socio("11111111H", "ALONSO", "60");
        Socio("22222222J", "BENITO", "40");
        Directa("P", "S", "731", "10000", "4000");
        if (con130) {
            // 15 % of each member's share of the 40.000 income: 6.000 × 60 % and × 40 %.
            Liquidacion("11111111H", "130E", "4", 6, 3600);
            Liquidacion("22222222J", "130E", "4", 6, 2400);
        }
    }
    Fila184 SocioImportado(const char* nif) {
        for (const Fila184& f : LeerFilas184(DbDatos, 3, kCodigo184))
            if (f.texto(QStringLiteral("Id_170")) == QLatin1String(nif)) return f;
        ADD_FAILURE() << "sin socio " << nif;
        return {};
    }
    ResultadoImportacion184 Importar() { return Importar184(DbDatos, kCodigo184); }

    Dialogos::Guion avisos;
};

TEST_F(Importar184Test, SociedadCivilDeProfesionales) {
    Sociedad();
    ASSERT_EQ(Importar().fin, FinImportacion184::Hecha);
    EXPECT_TRUE(avisos.mostrados().isEmpty()); // shares add to 100 and both have their 130

    const QList<Fila184> rentas = LeerFilas184(DbDatos, 1, kCodigo184);
    ASSERT_EQ(rentas.size(), 1);
    const Fila184& r = rentas[0];
    EXPECT_EQ(r.texto("D1_060"), u"2"); // simplified direct estimation
    EXPECT_EQ(r.texto("D1_061"), u"5"); // other professional activities
    EXPECT_EQ(r.entero("D1_062"), 731);
    EXPECT_EQ(r.importe("D1_063"), Euros("40000"));
    EXPECT_EQ(r.importe("D1_065"), Euros("16000"));
    EXPECT_EQ(r.importe("D1_067"), Euros("0"));
    EXPECT_EQ(r.importe("D1_068"), Euros("24000"));
    EXPECT_EQ(r.texto("D2_074").trimmed(), u"");

    const Fila184 caratula = *LeerCaratula184(DbDatos, kCodigo184);
    EXPECT_EQ(caratula.importe("ImporteNeto"), Euros("40000"));
    EXPECT_EQ(caratula.entero("NumTotalReg"), 2);
    EXPECT_EQ(caratula.texto("Nombre"), u"TALLER ARTE CB"); // the rest of the cover stays

    // 60 % and 40 % of 24.000; 5 % of each share; each member's own fourth-quarter 130 [06].
    const struct {
        const char* nif;
        const char* rendimiento;
        const char* gastos;
        const char* retenciones;
    } esperados[] = {{"11111111H", "14400", "720", "3600"}, {"22222222J", "9600", "480", "2400"}};
    for (const auto& e : esperados) {
        SCOPED_TRACE(e.nif);
        const Fila184 s = SocioImportado(e.nif);
        EXPECT_EQ(s.importe("D_185"), Euros(e.rendimiento));
        EXPECT_EQ(s.importe("D_210"), Euros(e.gastos));
        EXPECT_EQ(s.importe("K_201"), Euros(e.retenciones));
        EXPECT_EQ(s.texto("Id_176"), u"1");
        EXPECT_EQ(s.texto("Id_177"), u"X");
        EXPECT_EQ(s.entero("Id_178"), 366);
        EXPECT_EQ(s.texto("Id_174"), u"46");
    }
    const Fila184 a = SocioImportado("11111111H");
    EXPECT_EQ(a.importe("Id_179"), Euros("60"));
    EXPECT_EQ(a.texto("Id_172"), u"ALONSO GARCIA ANA");
    EXPECT_EQ(a.texto("Id_173"), u"CL MAYOR 3 VALENCIA");
}

// With modules of 30.000 net too, read first: one record, modules in D1 and the direct activity
// in D2; turnover 30.000 + 40.000. A member without a stored 130 or 131 still gets his share of
// the module yields: 60 % of (30.000 + 24.000) = 32.400 (the literal import gave 14.400).
TEST_F(Importar184Test, ModulosCuentanSinModelo130) {
    Sociedad(false);
    Modulos("659.4", "30000");
    avisos.responder(Dialogos::Respuesta::Aceptar,
                     QStringLiteral("La importación ha terminado. Revise:\n\n"
                                    "El socio 11111111H ALONSO GARCIA ANA no tiene modelos 130 ni 131 "
                                    "grabados: sus retenciones son 0.\n"
                                    "El socio 22222222J BENITO GARCIA ANA no tiene modelos 130 ni 131 "
                                    "grabados: sus retenciones son 0."),
                     {.titulo = QStringLiteral("Importación")});
    ASSERT_EQ(Importar().fin, FinImportacion184::Hecha);
    EXPECT_TRUE(avisos.agotado());

    const QList<Fila184> rentas = LeerFilas184(DbDatos, 1, kCodigo184);
    ASSERT_EQ(rentas.size(), 1);
    EXPECT_EQ(rentas[0].texto("D1_060"), u"3");
    EXPECT_EQ(rentas[0].texto("D1_061"), u"1");
    EXPECT_EQ(rentas[0].entero("D1_062"), 6594);
    EXPECT_EQ(rentas[0].importe("D1_068"), Euros("30000"));
    EXPECT_EQ(rentas[0].texto("D2_074"), u"2");
    EXPECT_EQ(rentas[0].texto("D2_075"), u"5");
    EXPECT_EQ(rentas[0].importe("D2_077"), Euros("40000"));
    EXPECT_EQ(rentas[0].importe("D2_079"), Euros("16000"));
    EXPECT_EQ(rentas[0].importe("D2_205"), Euros("24000"));
    EXPECT_EQ(LeerCaratula184(DbDatos, kCodigo184)->importe("ImporteNeto"), Euros("70000"));

    const Fila184 a = SocioImportado("11111111H");
    EXPECT_EQ(a.importe("D_185"), Euros("32400"));
    EXPECT_EQ(a.importe("K_201"), Euros("0"));
    EXPECT_EQ(a.importe("D_210"), Euros("720")); // modules have no hard-to-justify expenses
}

// Hard-to-justify expenses at the 2.000 limit of each member, none on a loss and none in the
// normal method; withholdings from 130 [06] of the fourth quarter and every 131 [07] above 0.
TEST_F(Importar184Test, LimiteDeGastosYRetenciones) {
    struct Caso {
        const char* regimen;
        const char* ingreso;
        const char* gasto;
        const char* a;
        const char* b;
    };
    // Net 100.000: 5 % of 60.000 and of 40.000 is 3.000 and 2.000, both limited to 2.000.
    // Net 50.000 at 60 %: 1.500. A loss: 0. The same 50.000 in the normal method: 0; with no
    // method stated, simplified as its card and its 130 take it: 1.500.
    const Caso casos[] = {{"S", "25000", "0", "2000", "2000"},
                          {"S", "12500", "0", "1500", "1000"},
                          {"S", "1000", "2000", "0", "0"},
                          {"N", "12500", "0", "0", "0"},
                          {"", "12500", "0", "1500", "1000"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.regimen) + " " + c.ingreso);
        DbDatos.execute(QStringLiteral("DELETE FROM [Actividades Directas] WHERE Codigo = ?"), {kCodigo184});
        DbDatos.execute(QStringLiteral("DELETE FROM Socios WHERE Codigo = ?"), {kCodigo184});
        Socio("11111111H", "ALONSO", "60");
        Socio("22222222J", "BENITO", "40");
        Directa("P", c.regimen, "731", c.ingreso, c.gasto);
        ASSERT_EQ(Importar().fin, FinImportacion184::Hecha);
        EXPECT_EQ(SocioImportado("11111111H").importe("D_210"), Euros(c.a));
        EXPECT_EQ(SocioImportado("22222222J").importe("D_210"), Euros(c.b));
    }

    Liquidacion("11111111H", "130E", "4", 6, 150);
    Liquidacion("11111111H", "130E", "3", 6, 90);     // another quarter
    Liquidacion("11111111H", "130E", "4", 7, 55);     // another box
    Liquidacion("11111111H", "131E", "1", 7, 20);
    Liquidacion("11111111H", "131E", "2", 7, 30);
    Liquidacion("11111111H", "131E", "3", 7, -10);    // not above 0
    ASSERT_EQ(Importar().fin, FinImportacion184::Hecha);
    EXPECT_EQ(SocioImportado("11111111H").importe("K_201"), Euros("200"));
}

// Three module activities and a direct one fill two records; the activity types map to the keys
// of the form; postal codes of two characters leave the province blank; shares not adding to
// 100 and agricultural activities are named at the end; page 2 is emptied.
TEST_F(Importar184Test, BloquesClavesYAvisos) {
    Caratula();
    Socio("11111111H", "ALONSO", "50", "46");
    Socio("22222222J", "BENITO", "45.5", "");
    Liquidacion("11111111H", "131E", "1", 7, 1);
    Liquidacion("22222222J", "131E", "1", 7, 1);
    Modulos("721.2", "1000");
    Modulos("722", "2000");
    Modulos("653.1", "3000");
    Directa("A", "N", "1", "100", "0");
    Insertar(QStringLiteral("Modulos Agrarios"),
             {{"Codigo", kCodigo184}, {"Epigrafe", QStringLiteral("1")},
              {"Descripcion", QStringLiteral("CITRICOS")}});
    Fila184 anterior = FilaInicial184(2);
    anterior.fijar(QStringLiteral("K_146"), Dinero184("5"));
    GuardarFila184(DbDatos, 2, kCodigo184, anterior);

    avisos.responder(Dialogos::Respuesta::Aceptar,
                     QStringLiteral("La importación ha terminado. Revise:\n\n"
                                    "Los porcentajes de participación de los socios suman 95,50, no 100,00.\n"
                                    "La actividad agrícola 1 (estimación directa) se importa con sus "
                                    "ingresos, 400,00, y sin gastos: su ficha no los guarda. Escriba sus "
                                    "gastos y corrija el rendimiento neto de la actividad y el de cada socio.\n"
                                    "La actividad agrícola 1 CITRICOS (módulos) no se importa."));
    ASSERT_EQ(Importar().fin, FinImportacion184::Hecha);
    EXPECT_TRUE(avisos.agotado()) << avisos.textos().join(u'|').toStdString();

    const QList<Fila184> r = LeerFilas184(DbDatos, 1, kCodigo184);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].entero("D1_062"), 7212);
    EXPECT_EQ(r[0].entero("D2_076"), 722);
    EXPECT_EQ(r[1].entero("D1_062"), 6531);
    EXPECT_EQ(r[1].texto("D2_074"), u"1"); // normal direct estimation
    EXPECT_EQ(r[1].texto("D2_075"), u"2"); // agricultural
    EXPECT_EQ(Cuenta(QStringLiteral("RentasII184")), 0);
    EXPECT_EQ(SocioImportado("11111111H").texto("Id_174"), u" ");
    EXPECT_EQ(SocioImportado("22222222J").texto("Id_174"), u" ");

    const std::pair<const char*, const char*> claves[] = {{"E", "1"}, {"A", "2"}, {"T", "4"}, {"P", "5"}};
    for (const auto& [tipo, clave] : claves) EXPECT_EQ(ClaveTipoActividad184(QString::fromLatin1(tipo)), QLatin1String(clave));
}

// A farming activity in direct estimation: its card keeps the income apart (the accumulation
// fills AgrariasIngresoTrimestre1 to 4, not IngresoTrimestre) and no expenses. The 40.000 reach
// [063], the net turnover and each member's share; the notice says the expenses are missing.
TEST_F(Importar184Test, AgrariaDirectaLeeSusIngresos) {
    Caratula();
    Socio("11111111H", "ALONSO", "60");
    Socio("22222222J", "BENITO", "40");
    Liquidacion("11111111H", "130E", "4", 6, 1);
    Liquidacion("22222222J", "130E", "4", 6, 1);
    QList<std::pair<QString, QVariant>> c{{"Codigo", kCodigo184},
                                          {"TipoActividad", QStringLiteral("A")},
                                          {"Regimen", QStringLiteral("N")},
                                          {"Epigrafe", QStringLiteral("1")},
                                          {"Descripcion", QStringLiteral("OLIVAR")}};
    for (int q = 1; q <= 4; ++q)
        c.append({QStringLiteral("AgrariasIngresoTrimestre%1").arg(q), Dinero184("10000")});
    Insertar(QStringLiteral("Actividades Directas"), c);
    avisos.responder(Dialogos::Respuesta::Aceptar,
                     QStringLiteral("La importación ha terminado. Revise:\n\n"
                                    "La actividad agrícola 1 OLIVAR (estimación directa) se importa con "
                                    "sus ingresos, 40.000,00, y sin gastos: su ficha no los guarda. "
                                    "Escriba sus gastos y corrija el rendimiento neto de la actividad y "
                                    "el de cada socio."),
                     {.titulo = QStringLiteral("Importación"),
                      .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
    ASSERT_EQ(Importar().fin, FinImportacion184::Hecha);
    EXPECT_TRUE(avisos.agotado()) << avisos.textos().join(u'|').toStdString();

    const QList<Fila184> r = LeerFilas184(DbDatos, 1, kCodigo184);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].texto("D1_061"), u"2");
    EXPECT_EQ(r[0].importe("D1_063"), Euros("40000"));
    EXPECT_EQ(r[0].importe("D1_065"), Euros("0"));
    EXPECT_EQ(r[0].importe("D1_068"), Euros("40000"));
    EXPECT_EQ(LeerCaratula184(DbDatos, kCodigo184)->importe("ImporteNeto"), Euros("40000"));
    EXPECT_EQ(SocioImportado("11111111H").importe("D_185"), Euros("24000"));
    EXPECT_EQ(SocioImportado("22222222J").importe("D_185"), Euros("16000"));
}

TEST_F(Importar184Test, SinSociosNoCambiaNada) {
    Caratula();
    Fila184 f = FilaInicial184(1);
    f.fijar(QStringLiteral("A_026"), Dinero184("10"));
    GuardarFila184(DbDatos, 1, kCodigo184, f);
    avisos.responder(Dialogos::Respuesta::Si,
                     QStringLiteral("Con la importación se inicializarán todos los campos. ¿Continuar?"),
                     {.titulo = QStringLiteral("Importar Datos"),
                      .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    avisos.responder(Dialogos::Respuesta::Aceptar,
                     QStringLiteral("No existen Socios para realizar la importación al modelo 184"),
                     {.titulo = QStringLiteral("Importación")});
    EXPECT_FALSE(ImportarConPregunta184(DbDatos, kCodigo184));
    EXPECT_TRUE(avisos.agotado());
    EXPECT_EQ(Cuenta(QStringLiteral("RentasI184")), 1);
    EXPECT_EQ(LeerCaratula184(DbDatos, kCodigo184)->entero("NumTotalReg"), 0);

    // Declining the question reads nothing.
    Socio("11111111H", "ALONSO", "100");
    avisos.responder(Dialogos::Respuesta::No);
    EXPECT_FALSE(ImportarConPregunta184(DbDatos, kCodigo184));
    EXPECT_EQ(Cuenta(QStringLiteral("Socios184")), 0);
}

// A failure while writing the members undoes the whole import: the rows deleted before it and
// the cover's count come back as they were.
TEST_F(Importar184Test, UnFalloNoCambiaNada) {
    Sociedad();
    Fila184 viejo = FilaInicial184(3);
    viejo.fijar(QStringLiteral("Id_170"), QStringLiteral("99999999R"));
    GuardarFila184(DbDatos, 3, kCodigo184, viejo);
    Fila184 pagina2 = FilaInicial184(2);
    pagina2.fijar(QStringLiteral("K_146"), Dinero184("5"));
    GuardarFila184(DbDatos, 2, kCodigo184, pagina2);
    GuardarNumeroSocios184(DbDatos, kCodigo184);

    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(RutaDatos()).constData(), &otro), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro,
                           "CREATE TRIGGER rechazar BEFORE INSERT ON Socios184 WHEN "
                           "NEW.Id_170 = '22222222J' BEGIN SELECT RAISE(ABORT, 'rechazado'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(otro);

    InformadorGrabador informador;
    EXPECT_EQ(Importar().fin, FinImportacion184::Abandonada);
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, u"Importar 184");
    EXPECT_EQ(informador.llamadas[0].contexto, u"Socios");
    EXPECT_EQ(Espacio().transactionLevel(), 0);
    const QList<Fila184> socios = LeerFilas184(DbDatos, 3, kCodigo184);
    ASSERT_EQ(socios.size(), 1);
    EXPECT_EQ(socios[0].texto("Id_170"), u"99999999R");
    EXPECT_EQ(Cuenta(QStringLiteral("RentasI184")), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("RentasII184")), 1);
    const Fila184 c = *LeerCaratula184(DbDatos, kCodigo184);
    EXPECT_EQ(c.entero("NumTotalReg"), 1);
    EXPECT_EQ(c.importe("ImporteNeto"), Euros("0"));
}

// A data file another program holds locked: the reporter offers the retry, which runs the import
// again once the lock has gone.
TEST_F(Importar184Test, BloqueoConReintento) {
    Sociedad();
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(RutaDatos()).constData(), &otro), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    InformadorGrabador informador;
    informador.responder = [&](const InformadorGrabador::Llamada&) {
        sqlite3_exec(otro, "COMMIT", nullptr, nullptr, nullptr);
        return RespuestaError::Reintentar;
    };
    EXPECT_EQ(Importar().fin, FinImportacion184::Hecha);
    sqlite3_close(otro);
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].contexto, u"Socios");
    EXPECT_EQ(Cuenta(QStringLiteral("Socios184")), 2);
}

} // namespace importar_184
