#include "maintenance/validar_registro.h"

#include "apoyo/apoyo.h"
#include "core/rutinas_prot.h"
#include "maintenance/diccionario_campos.h"
#include "maintenance/ventana_fichero.h"
#include "platform/ui/dialogos_guion.h"

#include <QLineEdit>
#include <QMap>
#include <gtest/gtest.h>

namespace {

using Dialogos::Respuesta;

struct Caso {
    const char* ventana;
    int campo;
    const char* falla;
    const char* pasa;
    const char* linea;
};

// Every rule with a text that breaks it and one that passes it.
const Caso kCasos[] = {
    {"EntradaDatos", 19, "", "B12345678", "=> Se ha de informar el Nif."},
    {"EntradaDatos", 16, "   ", "28600", "=> Se ha de informar código de administración."},
    {"ModulosEmpre", 0, "", "721.2", "=> Se ha de informar un Epígrafe."},
    {"ModulosEmpre", 35, "100,01", "100",
     "=> El campo PersonasEjercicioAnterior ha de tener un valor entre 0 y 100."},
    {"ModulosEmpre", 38, "10", "9,99",
     "=> El campo IndiceEspecial ha de tener un valor entre 0 y 9,99."},
    {"ModulosEmpre", 40, "10,00", "", "=> El campo Exceso ha de tener un valor entre 0 y 9,99."},
    {"ModulosEmpre", 41, "12", "1,2",
     "=> El campo IndicePequeñaDimension ha de tener un valor entre 0 y 9,99."},
    {"ModulosEmpre", 42, "10", "0",
     "=> El campo IndiceTemporada ha de tener un valor entre 0 y 9,99."},
    {"ModulosEmpre", 43, "99", "9",
     "=> El campo IndiceInicioActividad ha de tener un valor entre 0 y 9,99."},
    {"ModulosEmpre", 56, "31-02-2016", "29-02-2016", "=> La fecha de alta es incorrecta."},
    {"ModulosEmpre", 57, "mañana", "", "=> La fecha de baja es incorrecta."},
    {"IVA", 57, "101", "100",
     "=> El campo PorcentajeTrimestre ha de tener un valor entre 0 y 100."},
    {"IVA", 8, "100,5", "0", "=> El campo PorcentajeMinimo ha de tener un valor entre 0 y 100."},
    {"IVA", 9, "10", "9,99", "=> El campo IndiceAgricola ha de tener un valor entre 0 y 9,99."},
    {"IVA", 10, "1.000", "1,5", "=> El campo IndiceTemporada ha de tener un valor entre 0 y 9,99."},
    {"IVA", 1, "", "659.4", "=> Se ha de informar un Epígrafe."},
    {"IVA", 74, "32-01-2016", "01-01-2016", "=> La fecha de alta es incorrecta."},
    {"IVA", 75, "30-02-2016", "31-12-2016", "=> La fecha de baja es incorrecta."},
    {"IGIC", 57, "100,01", "", "=> El campo PorcentajeTrimestre ha de tener un valor entre 0 y 100."},
    {"IGIC", 8, "200", "50", "=> El campo PorcentajeMinimo ha de tener un valor entre 0 y 100."},
    {"IGIC", 9, "10", "", "=> El campo IndiceAgricola ha de tener un valor entre 0 y 9,99."},
    {"IGIC", 10, "10", "", "=> El campo IndiceTemporada ha de tener un valor entre 0 y 9,99."},
    {"IGIC", 1, "", "659.4", "=> Se ha de informar un Epígrafe."},
    {"Socios", 0, "", "12345678Z", "=> Se ha de informar el Dni."},
    // A share below one half is still a share: only zero is refused.
    {"Socios", 19, "0", "0,40", "=> El % participación no puede ser cero."},
    {"Socios", 19, "100,01", "100",
     "=> El campo PorcentajeParticipacion ha de tener un valor entre 0 y 100."},
    {"Directa", 8, "100,5", "5", "=> El campo CoeficienteGastos ha de tener un valor entre 0 y 100."},
    {"Directa", 2, "", "Tienda", "=> Se ha de informar la descripción de la actividad."},
    {"Directa", 54, "00-01-2016", "1-1-16", "=> La fecha de alta es incorrecta."},
    {"Directa", 55, "31-04-2016", "30-04-2016", "=> La fecha de baja es incorrecta."},
    {"CliPro", 0, "", "B12345678", "=> Se ha de informar el Dni."},
    {"CliPro", 21, "121", "21", "=> El campo PorcentajeIVA ha de tener un valor entre 0 y 100."},
    {"CliPro", 22, "105,2", "5,2", "=> El campo PorcentajeRecargo ha de tener un valor entre 0 y 100."},
    {"CliPro", 1, "", "Ferretería Pérez", "=> Indicar la razón social o nombre."},
    {"CliPro", 2, "", "CL", "=> Indicar las siglas del domicilio."},
    {"CliPro", 8, " ", "28001", "=> Indicar el código postal."},
    {"BInversion", 7, "29-02-2015", "29-02-2016", "=> La fecha de compra es incorrecta."},
    {"BInversion", 8, "x", "", "=> La fecha de utilización es incorrecta."},
    {"BInversion", 10, "31-11-2016", "30-11-2016", "=> La fecha de fin amortización es incorrecta."},
    {"BInversion", 19, "13-13-2016", "", "=> La fecha de baja es incorrecta."},
    {"BInversion", 11, "101", "25",
     "=> El campo PorcentajeAmortizacion ha de tener un valor entre 0 y 100."},
    {"Agrarias", 1, "", "Olivar", "=> Indicar la descripción de la actividad."},
    {"Representantes", 0, "", "B12345678", "=> Se ha de informar el Nif."},
    {"Representantes", 17, "", "Presentador", "=> Se ha de informar el campo clase"},
    {"Representantes", 18, "31-06-2016", "30-06-2016", "=> La fecha de poder es incorrecta."},
    {"Perceptores", 0, "", "12345678Z", "=> Se ha de informar el Nif."},
    {"Perceptores", 11, "", "A", "=> Se ha de informar una Clave de Percepción."},
};

// The passing texts of every rule of the window, with one field changed.
FallosValidacion Validar(const QString& ventana, const QMap<int, QString>& cambios = {}) {
    QMap<int, QString> textos;
    for (const Caso& c : kCasos)
        if (ventana == QLatin1String(c.ventana))
            textos.insert(c.campo, QString::fromUtf8(c.pasa));
    textos.insert(cambios);
    return ValidarTextos(
        ventana, [&](int i) { return textos.value(i); },
        [&](int i) {
            const CampoVentana* c = CampoDeVentana(ventana, i);
            return c ? c->columna : QString();
        });
}

TEST(ValidarRegistro, CadaReglaFallaYPasa) {
    for (const Caso& c : kCasos) {
        const QString ventana = QString::fromLatin1(c.ventana);
        SCOPED_TRACE(QString(ventana + u' ' + QString::number(c.campo) + u" «" +
                             QString::fromUtf8(c.falla) + u'»')
                         .toStdString());
        EXPECT_TRUE(Validar(ventana).lineas.isEmpty()) << Validar(ventana).lineas.join(u'\n').toStdString();
        EXPECT_TRUE(Validar(ventana, {{c.campo, QString::fromUtf8(c.pasa)}}).lineas.isEmpty());
        const FallosValidacion f = Validar(ventana, {{c.campo, QString::fromUtf8(c.falla)}});
        EXPECT_EQ(f.lineas, QStringList{QString::fromUtf8(c.linea)});
        EXPECT_EQ(f.primerCampo, c.campo);
    }
    // The IGIC card has no date rules; other windows have no rules at all.
    EXPECT_TRUE(Validar(QStringLiteral("IGIC"), {{74, QStringLiteral("32-01-2016")}}).lineas.isEmpty());
    EXPECT_TRUE(Validar(QStringLiteral("Conceptos"), {{0, QString()}}).lineas.isEmpty());
}

TEST(ValidarRegistro, VariosFallosEnOrdenDeReglasYElPrimerCampo) {
    const FallosValidacion f = Validar(QStringLiteral("EntradaDatos"),
                                       {{16, QString()}, {19, QString()}});
    EXPECT_EQ(f.lineas, (QStringList{QStringLiteral("=> Se ha de informar el Nif."),
                                     QStringLiteral("=> Se ha de informar código de administración.")}));
    EXPECT_EQ(f.primerCampo, 19);
}

TEST(ValidarRegistro, UnRangoQueNoEsNumeroEsErrorDeConversion) {
    for (const char* texto : {"-5", "abc", "1,2,3"})
        EXPECT_EQ(NumeroError([&] { Validar(QStringLiteral("Socios"), {{19, QString::fromLatin1(texto)}}); }),
                  13)
            << texto;
}

// The standard example of a Spanish IBAN, ES91 2100 0418 4502 0005 1332, published with the
// ISO 13616 registry: its domestic account 2100 0418 45 0200051332.
TEST(ValidarRegistro, DigitosDeControlDeLaCuenta) {
    EXPECT_EQ(DigitosControlCcc(QStringLiteral("2100"), QStringLiteral("0418"),
                                QStringLiteral("0200051332")),
              QStringLiteral("45"));
    EXPECT_EQ(ValidarIBAN(QStringLiteral("ES"), QStringLiteral("21000418450200051332")),
              QStringLiteral("ES91"));
    // Eleven less the remainder, one digit each: 11 is written 0 and 10 is written 1.
    const struct {
        const char* oficina;
        const char* cuenta;
        const char* dc;
    } restos[] = {
        {"0415", "0200051331", "00"}, // remainder 0 in both
        {"0417", "0200051333", "11"}, // remainder 1 in both: 10
        {"0413", "0200051332", "15"}, // remainder 10: 1
    };
    for (const auto& r : restos) {
        SCOPED_TRACE(r.cuenta);
        EXPECT_EQ(DigitosControlCcc(QStringLiteral("2100"), QString::fromLatin1(r.oficina),
                                    QString::fromLatin1(r.cuenta)),
                  QString::fromLatin1(r.dc));
    }

    Dialogos::Guion guion;
    // Blank digits are computed without a question; zeros go after the typed digits.
    EXPECT_EQ(ValidarDCBanco(QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("  "),
                             QStringLiteral("0200051332")),
              QStringLiteral("45"));
    EXPECT_EQ(ValidarDCBanco(QStringLiteral(" 21"), QStringLiteral("0418"), QString(),
                             QStringLiteral("0200051332")),
              DigitosControlCcc(QStringLiteral("2100"), QStringLiteral("0418"),
                                QStringLiteral("0200051332")));
    // Parts missing or no number: the digits stay as typed.
    EXPECT_EQ(ValidarDCBanco(QString(), QStringLiteral("0418"), QStringLiteral("12"),
                             QStringLiteral("0200051332")),
              QStringLiteral("12"));
    EXPECT_EQ(ValidarDCBanco(QStringLiteral("21A0"), QStringLiteral("0418"), QStringLiteral("12"),
                             QStringLiteral("0200051332")),
              QStringLiteral("12"));
    EXPECT_TRUE(guion.textos().isEmpty());

    guion.responder(Respuesta::Si).responder(Respuesta::No);
    EXPECT_EQ(ValidarDCBanco(QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("12"),
                             QStringLiteral("0200051332")),
              QStringLiteral("45"));
    EXPECT_EQ(ValidarDCBanco(QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("12"),
                             QStringLiteral("0200051332")),
              QStringLiteral("12"));
    ASSERT_EQ(guion.textos().size(), 2);
    EXPECT_EQ(guion.textos()[0], QStringLiteral("El dígito de control 12 de la cuenta bancaria no "
                                                 "es correcto.\r¿Desea reemplazarlo por 45?"));

    // A number that is not all digits is told and empties the digits.
    guion.responder(Respuesta::Aceptar, QStringLiteral("La cuenta corriente ha de ser numérica."));
    EXPECT_EQ(ValidarDCBanco(QStringLiteral("2.10"), QStringLiteral("0418"), QStringLiteral("45"),
                             QStringLiteral("0200051332")),
              QString());
    EXPECT_TRUE(guion.agotado());
}

TEST(ValidarRegistro, LaVentanaMuestraLosFallosYCompletaLaCuenta) {
    VentanaFichero socios(QStringLiteral("Socios"), QStringLiteral("Socios"), 0, QStringLiteral("X"));
    DefineCamposMnt(socios);
    const auto poner = [&](int i, const char* t) { socios.Cmp(i)->setText(QString::fromUtf8(t)); };
    poner(0, "");
    poner(19, "0");
    poner(15, "2100");
    poner(22, "0418");
    poner(23, "");
    poner(24, "0200051332");
    poner(28, "XX99");

    Dialogos::Guion guion;
    EXPECT_FALSE(ValidarRegistro(socios));
    ASSERT_EQ(guion.mostrados().size(), 1);
    EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Validaciones"));
    EXPECT_EQ(guion.textos()[0], QStringLiteral("Verificar los siguientes datos:\r\r"
                                                "=> Se ha de informar el Dni.\r"
                                                "=> El % participación no puede ser cero.\r"));
    EXPECT_EQ(socios.Cmp(23)->text(), QStringLiteral("45"));
    EXPECT_EQ(socios.Cmp(28)->text(), QStringLiteral("ES91"));

    // An incomplete account empties the IBAN field; a valid record passes without a box.
    poner(0, "12345678Z");
    poner(19, "50");
    poner(24, "02000513");
    guion.responder(Respuesta::No,
                    QStringLiteral("El dígito de control 45 de la cuenta bancaria no es "
                                   "correcto.\r¿Desea reemplazarlo por 44?"),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Informacion});
    EXPECT_TRUE(ValidarRegistro(socios));
    EXPECT_EQ(socios.Cmp(23)->text(), QStringLiteral("45"));
    EXPECT_EQ(socios.Cmp(28)->text(), QString());
    EXPECT_TRUE(guion.agotado());

    // The "No" holds for that account: the next save asks nothing and keeps the digits; another
    // account is asked about again.
    EXPECT_TRUE(ValidarRegistro(socios));
    EXPECT_EQ(socios.Cmp(23)->text(), QStringLiteral("45"));
    EXPECT_EQ(guion.mostrados().size(), 2);
    poner(24, "02000514");
    guion.responder(Respuesta::Si,
                    QStringLiteral("El dígito de control 45 de la cuenta bancaria no es "
                                   "correcto.\r¿Desea reemplazarlo por 48?"));
    EXPECT_TRUE(ValidarRegistro(socios));
    EXPECT_TRUE(guion.agotado());
}

// The kept "No" belongs to the whole account: the same account saved again asks nothing, and a
// change of any one of its parts, the entity, the branch or the number, asks again.
TEST(ValidarRegistro, ElNoAlDigitoDeControlEsDeUnaCuenta) {
    struct Parte {
        const char* nombre;
        int campo;
        const char* otra;
        const char* propuesto; // the digits of the account with that part changed
    };
    const Parte partes[] = {
        {"entidad", 15, "2101", "55"},
        {"oficina", 22, "0419", "95"},
        {"cuenta", 24, "0200051333", "41"},
    };
    const auto pregunta = [](const char* propuesto) {
        return QStringLiteral("El dígito de control 12 de la cuenta bancaria no es correcto.\r"
                              "¿Desea reemplazarlo por %1?")
            .arg(QLatin1String(propuesto));
    };
    const Dialogos::CajaEsperada caja{.titulo = QStringLiteral("Información"),
                                      .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Informacion};
    for (const Parte& p : partes) {
        SCOPED_TRACE(p.nombre);
        VentanaFichero socios(QStringLiteral("Socios"), QStringLiteral("Socios"), 0, QStringLiteral("X"));
        DefineCamposMnt(socios);
        const std::pair<int, const char*> cuenta[] = {{0, "12345678Z"}, {19, "50"}, {15, "2100"},
                                                      {22, "0418"}, {23, "12"}, {24, "0200051332"}};
        for (const auto& [campo, texto] : cuenta) socios.Cmp(campo)->setText(QString::fromLatin1(texto));
        Dialogos::Guion guion;
        guion.responder(Respuesta::No, pregunta("45"), caja);
        EXPECT_TRUE(ValidarRegistro(socios));
        EXPECT_TRUE(ValidarRegistro(socios));
        EXPECT_EQ(socios.Cmp(23)->text(), QStringLiteral("12"));
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

        socios.Cmp(p.campo)->setText(QString::fromLatin1(p.otra));
        guion.responder(Respuesta::No, pregunta(p.propuesto), caja);
        EXPECT_TRUE(ValidarRegistro(socios));
        EXPECT_EQ(socios.Cmp(23)->text(), QStringLiteral("12"));
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
}

} // namespace
