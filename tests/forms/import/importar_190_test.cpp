// Model 190 from the payee table: the slots of the form, the summary sheet, the direct file of a
// declaration larger than the form, and the records read back against the agency's nearest
// design (2017; tests/fixtures/forms/aeat/190_2017_type*.csv) where the two share positions.

#include "core/rutinas_gen.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/importar_190.h"
#include "forms/import/importar_resumenes.h"
#include "forms/import/libro_303.h"
#include "forms/import/paso_importacion.h"
#include "forms/output/lector_diseno.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/insercion_filas.h"
#include "platform/text/cp1252.h"
#include "platform/text/listas_diseno.h"
#include "platform/text/texto_telematico.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace importar_190 {
namespace {

// The records end here in the agency's 2017 design as the program writes them; past these the two
// part (the payments on account on incapacity at 282, the e-mail at 176).
constexpr int kComunPerceptor = 281;
constexpr int kComunDeclarante = 175;

// A record read back by the 2017 design's fields up to the last position the two share, every
// field checked; beyond it the program's record is blank but for the payments on account on
// incapacity.
QMap<int, QString> LeerRegistro(const QString& registro, const char* diseno, int hasta) {
    return LeerRegistroComprobado(registro, QString::fromLatin1(diseno), kLongitudRegistro190, hasta);
}

class Libro190 : public Libro303 {
protected:
    void SetUp() override {
        Libro303::SetUp();
        antes = ServiciosDeImpreso();
        ServiciosDeImpreso().grabaTelema = [this](const QString& modelo, QWidget*) { ventanas << modelo; };
        QFile::remove(QDir(DirectorioTemporal()).filePath(FicheroDirecto(QStringLiteral("190"))));
    }
    void TearDown() override {
        ServiciosDeImpreso() = antes;
        Libro303::TearDown();
    }

    void Perceptor(const char* nif, const char* nombre, const QList<std::pair<const char*, QVariant>>& campos) {
        QList<std::pair<QString, QVariant>> c{{QStringLiteral("Nif"), QString::fromUtf8(nif)},
                                              {QStringLiteral("Nombre"), QString::fromUtf8(nombre)}};
        for (const auto& [n, v] : campos) c.append({QString::fromUtf8(n), v});
        Fila(QStringLiteral("Perceptores190"), c);
    }
    // n employees "1000000iX" of key A, in one transaction.
    void Empleados(int n, double percepcion = 1000) {
        EnTransaccion(Espacio(), [&] {
            InsercionFilas ins = DbDatos.prepararInsercion(
                QStringLiteral("Perceptores190"),
                {QStringLiteral("Codigo"), QStringLiteral("Nif"), QStringLiteral("Nombre"), QStringLiteral("ClavePercepcion"),
                 QStringLiteral("Percepcion"), QStringLiteral("Retencion"), QStringLiteral("CodigoPostal")});
            for (int i = 1; i <= n; ++i) {
                ins.ponerTexto(0, kCodigo303);
                ins.ponerTexto(1, QString::number(10000000 + i) + LetraDni(10000000 + i));
                ins.ponerTexto(2, QStringLiteral("EMPLEADO %1").arg(i));
                ins.ponerTexto(3, QStringLiteral("A"));
                ins.ponerValor(4, Dinero(percepcion));
                ins.ponerValor(5, Dinero(percepcion / 10));
                ins.ponerTexto(6, QStringLiteral("42002"));
                ins.insertar();
            }
        });
    }

    void Importar190() {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("TelefonoContacto"), QStringLiteral("975 123 456"));
        contribuyente.poner(QStringLiteral("PersonaContacto"), QStringLiteral("Núria Puig"));
        ImportarImpreso(QStringLiteral("190"), QStringLiteral("A"), {.importar = ImportarDatosResumenes});
    }

    // The file the import wrote to the scratch folder, by lines without their CR LF.
    QStringList FicheroDirecto190() const {
        // The name the telematic file window looks for.
        QFile f(QDir(DirectorioTemporal()).filePath(FicheroDirecto(QStringLiteral("190"))));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList lineas;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.isEmpty()) lineas << DecodificarCp1252(l.endsWith('\r') ? l.chopped(1) : l);
        return lineas;
    }

    ServiciosImpreso antes;
    QStringList ventanas;
};

// Three perceptors a sheet: the slots at boxes 4, 48 and 92 and the boxes at the end of the
// sheet, codes as numbers, marks as "X" or 1; the summary sheet from the taxpayer.
TEST_F(Libro190, RellenaLosHuecosYLaHojaResumen) {
    Perceptor(" 1234567z", "GARCÍA LÓPEZ, JUAN",
              {{"ClavePercepcion", QStringLiteral("A")}, {"CodigoPostal", QStringLiteral("08001")},
               {"Percepcion", Dinero(20000)}, {"Retencion", Dinero(3000)}, {"CeutaMelilla", QStringLiteral("Sí")},
               {"AñoNacimiento", 1970}, {"SituacionFamiliar", 2}, {"Discapacidad", 1},
               {"TipoContrato", 2}, {"MovilidadGeografica", QStringLiteral("Sí")}, {"Gastos", Dinero(2000)},
               {"HijosResto", 2}, {"ViviendaHabitual", QStringLiteral("Sí")}, {"ComputoHijo2", 2},
               {"PercepcionIncapacidad", Dinero(500)}, {"IngresoCuentaIncapacidad", Dinero(20)}});
    Perceptor("B12345674", "ASESORES SL", {{"ClavePercepcion", QStringLiteral("G")}, {"SubClave", QStringLiteral("01")},
                                           {"CodigoPostal", QStringLiteral("4")}, {"Percepcion", Dinero(1000)},
                                           {"Retencion", Dinero(150)}});
    Perceptor("33333333P", "SOLO ESPECIE", {{"ClavePercepcion", QStringLiteral("A")}, {"Valoracion", Dinero(300)}});
    Perceptor("44444444A", "CUARTO", {{"ClavePercepcion", QStringLiteral("A")}, {"Percepcion", Dinero(-1500.5)}});
    Perceptor("55555555K", "SIN IMPORTES", {{"ClavePercepcion", QStringLiteral("A")}, {"Retencion", Dinero(10)}});
    Importar190();
    EXPECT_TRUE(avisos.textos().isEmpty()) << avisos.textos().join(u'\n').toStdString();
    EXPECT_EQ(Texto(1, 4), QStringLiteral("1234567Z"));
    EXPECT_EQ(Texto(1, 6), QStringLiteral("GARCÍA LÓPEZ, JUAN"));
    EXPECT_DOUBLE_EQ(Casilla(1, 7), 8);
    EXPECT_EQ(Texto(1, 8), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(Casilla(1, 10), 20000);
    EXPECT_DOUBLE_EQ(Casilla(1, 11), 3000);
    EXPECT_EQ(Texto(1, 16), QStringLiteral("X"));
    EXPECT_DOUBLE_EQ(Casilla(1, 17), 1970);
    EXPECT_DOUBLE_EQ(Casilla(1, 18), 2);
    EXPECT_DOUBLE_EQ(Casilla(1, 20), 1);
    EXPECT_DOUBLE_EQ(Casilla(1, 21), 2);
    EXPECT_DOUBLE_EQ(Casilla(1, 23), 1);
    EXPECT_DOUBLE_EQ(Casilla(1, 25), 2000);
    EXPECT_DOUBLE_EQ(Casilla(1, 30), 2);
    EXPECT_DOUBLE_EQ(Casilla(1, 136), 1);
    EXPECT_DOUBLE_EQ(Casilla(1, 138), 2);
    EXPECT_DOUBLE_EQ(Casilla(1, 150), 500);
    EXPECT_DOUBLE_EQ(Casilla(1, 152), 20);
    // Second slot: a one-character postal code gives no province.
    EXPECT_EQ(Texto(1, 48), QStringLiteral("B12345674"));
    EXPECT_DOUBLE_EQ(Casilla(1, 51), 0);
    EXPECT_DOUBLE_EQ(Casilla(1, 53), 1);
    EXPECT_DOUBLE_EQ(Casilla(1, 54), 1000);
    // Third slot: a perception in kind only; the fourth perceptor opens sheet 2; one without
    // perception, valuation or incapacity perception is left out.
    EXPECT_EQ(Texto(1, 94), QStringLiteral("SOLO ESPECIE"));
    EXPECT_DOUBLE_EQ(Casilla(1, 101), 300);
    EXPECT_EQ(Texto(2, 6), QStringLiteral("CUARTO"));
    EXPECT_DOUBLE_EQ(Casilla(2, 10), -1500.5);
    EXPECT_EQ(Texto(2, 50), QString());
    // The summary sheet: contact from the taxpayer, signed by the taxpayer; its totals add the
    // perceptions with the incapacity ones, and the withholdings with the payments on account.
    EXPECT_EQ(Texto(35, 5), QStringLiteral("975 123 456"));
    EXPECT_EQ(Texto(35, 13), QStringLiteral("Núria Puig"));
    EXPECT_EQ(Texto(35, 26), QStringLiteral("PEREZ GIL, ANA"));
    EXPECT_EQ(Texto(35, 27), QStringLiteral("DECLARANTE"));
    EXPECT_DOUBLE_EQ(Casilla(35, 20), 20000 + 500 + 1000 + 300 - 1500.5);
    EXPECT_DOUBLE_EQ(Casilla(35, 21), 3000 + 20 + 150);
}

// Without first name the contact person signs, as representative; without a contact telephone
// the taxpayer's own is proposed, without a contact person the taxpayer's name.
TEST_F(Libro190, SinNombreFirmaElRepresentante) {
    Empleados(1);
    contribuyente = ContribuyentePrueba(false);
    contribuyente.poner(QStringLiteral("Nombre"), QString());
    contribuyente.poner(QStringLiteral("Apellido1"), QStringLiteral("ASESORIA SOL SL"));
    contribuyente.poner(QStringLiteral("Apellido2"), QString());
    contribuyente.poner(QStringLiteral("PersonaContacto"), QStringLiteral("LUIS MORA"));
    contribuyente.poner(QStringLiteral("Telefono"), QStringLiteral("975000000"));
    contribuyente.poner(QStringLiteral("TelefonoContacto"), QString());
    ImportarImpreso(QStringLiteral("190"), QStringLiteral("A"), {.importar = ImportarDatosResumenes});
    EXPECT_TRUE(avisos.textos().isEmpty()) << avisos.textos().join(u'\n').toStdString();
    EXPECT_EQ(Texto(35, 26), QStringLiteral("LUIS MORA"));
    EXPECT_EQ(Texto(35, 27), QStringLiteral("REPRESENTANTE"));
    EXPECT_EQ(Texto(35, 5), QStringLiteral("975000000"));
    EXPECT_EQ(Texto(35, 13), QStringLiteral("LUIS MORA"));
}

// A payee with amounts and no name is left out, one without NIF is kept; both are named in one
// notice, never dropped silently. No payee at all: the frame's message.
TEST_F(Libro190, PerceptoresIncompletosSeNombran) {
    Perceptor("66666666Q", "", {{"Percepcion", Dinero(100)}});
    Perceptor("", "SIN NIF", {{"Percepcion", Dinero(200)}});
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("Perceptores con importes sin nombre o sin NIF:\n"
                                   "66666666Q: sin nombre, no se incluye\nSIN NIF: sin NIF"),
                    {.titulo = QStringLiteral("Importación")});
    Importar190();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(Texto(1, 6), QStringLiteral("SIN NIF"));
    EXPECT_EQ(Texto(1, 50), QString());

    DbDatos.execute(QStringLiteral("DELETE FROM Perceptores190"));
    Dialogos::Guion vacio;
    vacio.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("No existen datos para realizar la importación"));
    Importar190();
    EXPECT_TRUE(vacio.agotado()) << vacio.textos().join(u'\n').toStdString();
}

// 102 perceptors fill sheets 1 to 34 exactly, and no file is written.
TEST_F(Libro190, CientoDosLlenanLaUltimaHoja) {
    Empleados(102);
    Importar190();
    EXPECT_EQ(Texto(34, 92), QStringLiteral("10000102R"));
    EXPECT_TRUE(ventanas.isEmpty());
    EXPECT_TRUE(FicheroDirecto190().isEmpty());
}

// 103: the notice, the file written whole to the scratch folder under the name the telematic
// file window looks for, owner-only, and the window opened; the form left as cleared. The
// declarant counts and totals the records written, read back against the agency's nearest design.
TEST_F(Libro190, CientoTresVanAlFicheroDirecto) {
    Empleados(103);
    Perceptor("77777777B", "", {{"Percepcion", Dinero(999)}}); // not written, not counted
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("Perceptores con importes sin nombre o sin NIF:\n"
                                                                 "77777777B: sin nombre, no se incluye"));
    guion.responder(Dialogos::Respuesta::Aceptar, AvisoDirecto190(), {.titulo = QStringLiteral("Importación")});
    Importar190();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(ventanas, QStringList{QStringLiteral("190")});
    EXPECT_EQ(Texto(1, 4), QString());
    const QString ruta = QDir(DirectorioTemporal()).filePath(QStringLiteral("190.LAS"));
    ASSERT_TRUE(QFileInfo::exists(ruta));
    EXPECT_EQ(QFileInfo(ruta).permissions() & 0x0077, QFileDevice::Permissions());
    const QStringList lineas = FicheroDirecto190();
    ASSERT_EQ(lineas.size(), 104);
    const QMap<int, QString> d = LeerRegistro(lineas[0], "190_2017_type1.csv", kComunDeclarante);
    EXPECT_EQ(d[1] + d[2] + d[5], QStringLiteral("11902016"));
    EXPECT_EQ(d[9], QStringLiteral("12345678Z"));
    EXPECT_EQ(d[18], QStringLiteral("PEREZ GIL ANA").leftJustified(40));
    EXPECT_EQ(d[58], QStringLiteral("T"));
    EXPECT_EQ(d[59].left(9), QStringLiteral("975123456"));
    EXPECT_EQ(d[59].mid(9), QStringLiteral("NURIA PUIG").leftJustified(40));
    EXPECT_EQ(d[136], QStringLiteral("000000103"));
    EXPECT_EQ(d[145], QStringLiteral(" 000000010300000"));
    EXPECT_EQ(d[161], QStringLiteral("000000001030000"));
    EXPECT_EQ(lineas[0].mid(175), QString(325, u' '));
    for (int i = 1; i <= 103; ++i) {
        SCOPED_TRACE(i);
        const QMap<int, QString> p = LeerRegistro(lineas[i], "190_2017_type2.csv", kComunPerceptor);
        EXPECT_EQ(p[18], QString::number(10000000 + i) + LetraDni(10000000 + i));
        EXPECT_EQ(p[76] + p[78] + p[79], QStringLiteral("42A00"));
    }
}

// A declarant without second surname nor contact person: the summary sheet names her as forms do,
// with no blank before the comma, and proposes her as contact as the design names a person; the
// file made from the form writes that contact, the direct file names her with blanks only and
// leaves the contact blank, as the card has none. A family situation or disability that
// is no code (a negative number) is written blank, neither on the form nor as a "0" (no
// disability) in the file.
TEST_F(Libro190, NombresContactoYCodigosQueNoLoSon) {
    const auto titular = [this] {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("Apellido1"), QStringLiteral("PÉREZ"));
        contribuyente.poner(QStringLiteral("Apellido2"), QString());
        contribuyente.poner(QStringLiteral("Nombre"), QStringLiteral("ANA"));
        contribuyente.poner(QStringLiteral("PersonaContacto"), QString());
        contribuyente.poner(QStringLiteral("TelefonoContacto"), QStringLiteral("975123456"));
    };
    // A disability or a province outside the design's lists would stop the file: those are in.
    Perceptor("11111111H", "UNO", {{"ClavePercepcion", QStringLiteral("A")}, {"Percepcion", Dinero(100)},
                                   {"SituacionFamiliar", -1}, {"TipoContrato", QStringLiteral("1")},
                                   {"CodigoPostal", QStringLiteral("42002")}});
    titular();
    ImportarImpreso(QStringLiteral("190"), QStringLiteral("A"), {.importar = ImportarDatosResumenes});
    EXPECT_EQ(Texto(35, 26), QStringLiteral("PÉREZ, ANA"));
    EXPECT_EQ(Texto(35, 13), QStringLiteral("PEREZ ANA"));
    const Fichero190 delImpreso = ConstruirFichero190(Leer190(impreso, contribuyente).declarante, {});
    ASSERT_EQ(delImpreso.registros.size(), 1) << delImpreso.errores.join(u'\n').toStdString();
    EXPECT_EQ(delImpreso.registros[0].mid(67, 40), QStringLiteral("PEREZ ANA").leftJustified(40));
    EXPECT_DOUBLE_EQ(Casilla(1, 18), 0);
    EXPECT_DOUBLE_EQ(Casilla(1, 20), 0);
    EXPECT_DOUBLE_EQ(Casilla(1, 21), 1);

    Empleados(102);
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, AvisoDirecto190(), {.titulo = QStringLiteral("Importación")});
    titular();
    impreso = ImpresoCargado();
    ImportarImpreso(QStringLiteral("190"), QStringLiteral("A"), {.importar = ImportarDatosResumenes});
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    const QStringList lineas = FicheroDirecto190();
    ASSERT_EQ(lineas.size(), 104);
    const QMap<int, QString> d = LeerRegistro(lineas[0], "190_2017_type1.csv", kComunDeclarante);
    EXPECT_EQ(d[18], QStringLiteral("PEREZ ANA").leftJustified(40));
    EXPECT_EQ(d[59], QStringLiteral("975123456") + QString(40, u' '));
    // The first perceptor: read by the design up to the family situation, which is blank; the
    // disability none, the contract a digit.
    const QString uno = lineas[1];
    const QMap<int, QString> p = LeerRegistro(uno, "190_2017_type2.csv", 156);
    EXPECT_EQ(p[36].trimmed(), QStringLiteral("UNO"));
    EXPECT_EQ(uno.mid(156, 1), QStringLiteral(" "));
    EXPECT_EQ(uno.mid(166, 1), QStringLiteral("0"));
    EXPECT_EQ(uno.mid(167, 1), QStringLiteral("1"));
    // The employees without codes: zeros, as every number the table leaves empty.
    const QMap<int, QString> otro = LeerRegistro(lineas[2], "190_2017_type2.csv", kComunPerceptor);
    EXPECT_EQ(otro[18], QStringLiteral("10000001S"));
    EXPECT_EQ(lineas[2].mid(156, 1) + lineas[2].mid(166, 2), QStringLiteral("000"));
}

// The direct file has no ceiling: 3,001 perceptors give 3,001 records after the declarant's.
TEST_F(Libro190, SinTopeDeRegistros) {
    Empleados(3001, 10);
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, AvisoDirecto190());
    Importar190();
    const QStringList lineas = FicheroDirecto190();
    ASSERT_EQ(lineas.size(), 3002);
    EXPECT_EQ(lineas[0].mid(135, 9), QStringLiteral("000003001"));
    EXPECT_EQ(lineas[3001].mid(17, 9), QStringLiteral("10003001W"));
}

// A negative withholding or an amount too wide for its field stops the file, with a message
// naming the payee and the field and saying that no file was written, before any word of a file;
// nothing is written and the window does not open. The same notice names what else is wrong with
// them (no key), not one refusal per try.
TEST_F(Libro190, ImporteQueNoCabeDetieneElFichero) {
    Empleados(102);
    Perceptor("88888888Y", "DEVUELVE", {{"Percepcion", Dinero(100)}, {"Retencion", Dinero(-15)}});
    Perceptor("99999999R", "ENORME", {{"Percepcion", Dinero(123456789012.0)}});
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("El fichero del modelo 190 está incompleto: no se han podido rellenar estos "
                                   "campos:\n\nPerceptor DEVUELVE (88888888Y), retenciones practicadas: el fichero "
                                   "no admite un importe negativo.\nPerceptor ENORME (99999999R), percepción "
                                   "íntegra: el importe no cabe en el fichero.\nLa casilla «Clave» (88888888Y DEVUELVE) "
                                   "está en blanco: el diseño de la AEAT sólo admite A, B, C, D, E, F, G, H, I, J, K o "
                                   "L.\nLa casilla «Clave» (99999999R ENORME) está en blanco: el diseño de la AEAT sólo "
                                   "admite A, B, C, D, E, F, G, H, I, J, K o L.\n\nNo se ha grabado ningún fichero."),
                    {.titulo = QStringLiteral("Importación")});
    Importar190();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    // The one notice: nothing announces a file that is not written.
    EXPECT_EQ(guion.mostrados().size(), 1);
    EXPECT_TRUE(ventanas.isEmpty());
    EXPECT_TRUE(FicheroDirecto190().isEmpty());
}

// Past 102 payees the file the import writes itself is checked against the design's lists as the
// form's is: a payee's key outside A to L, or key B without its subkey, is named by the box and
// the payee, and no file is written.
TEST_F(Libro190, ClavesFueraDelDisenoDetienenElFicheroDirecto) {
    Empleados(102);
    Perceptor("88888888Y", "CLAVE X", {{"ClavePercepcion", QStringLiteral("X")}, {"Percepcion", Dinero(100)},
                                       {"CodigoPostal", QStringLiteral("42002")}});
    Perceptor("99999999R", "PENSIONISTA", {{"ClavePercepcion", QStringLiteral("B")}, {"Percepcion", Dinero(100)},
                                           {"CodigoPostal", QStringLiteral("42002")}});
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("El fichero del modelo 190 está incompleto: no se han podido rellenar estos "
                                   "campos:\n\nLa casilla «Clave» (88888888Y CLAVE X) tiene «X»: el diseño de la AEAT "
                                   "sólo admite A, B, C, D, E, F, G, H, I, J, K o L.\nLa casilla «Subclave» (99999999R "
                                   "PENSIONISTA) tiene «00»: con «Clave» B, el diseño de la AEAT sólo admite 01, 02 o "
                                   "03.\n\nNo se ha grabado ningún fichero."),
                    {.titulo = QStringLiteral("Importación")});
    Importar190();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(guion.mostrados().size(), 1);
    EXPECT_TRUE(ventanas.isEmpty());
    EXPECT_TRUE(FicheroDirecto190().isEmpty());
}

// One perceptor's record, field by field, from the builder: signs "N" or blank (never "0"), the
// province, the codes as numbers, the marks, the spouse's NIF right-aligned with blanks, the
// incapacity amounts; the totals count the incapacity perception and payments on account.
TEST(Registros190, UnPerceptorCampoACampo) {
    struct Caso {
        const char* nombre;
        std::function<void(Perceptor190&)> poner;
        int posicion;
        const char* esperado;
    };
    const Caso casos[] = {
        {"percepción negativa", [](Perceptor190& p) { p.percepcion = *Importe::desdeTexto(QStringLiteral("-1500.50")); },
         81, "N0000000150050"},
        {"percepción positiva", [](Perceptor190& p) { p.percepcion = Importe::desdeEntero(7); }, 81, " 0000000000700"},
        {"valoración negativa", [](Perceptor190& p) { p.valoracion = Importe::desdeEntero(-2); }, 108, "N0000000000200"},
        {"redondeo al céntimo", [](Perceptor190& p) { p.retencion = *Importe::desdeTexto(QStringLiteral("0.005")); },
         95, "0000000000001"},
        {"provincia", [](Perceptor190& p) { p.provincia = Provincia190(QStringLiteral("08001")); }, 76, "08"},
        {"sin código postal", [](Perceptor190& p) { p.provincia = Provincia190(QStringLiteral("8")); }, 76, "00"},
        {"subclave", [](Perceptor190& p) { p.subclave = 3; }, 79, "03"},
        {"ejercicio", [](Perceptor190& p) { p.ejercicioDevengo = 2015; }, 148, "2015"},
        {"Ceuta o Melilla", [](Perceptor190& p) { p.ceutaMelilla = true; }, 152, "1"},
        {"cónyuge", [](Perceptor190& p) { p.nifConyuge = QStringLiteral("x1234"); }, 158, "    X1234"},
        {"movilidad", [](Perceptor190& p) { p.movilidadGeografica = true; }, 170, "1"},
        {"hijos resto", [](Perceptor190& p) { p.hijos[2] = 3; }, 225, "03"},
        {"ascendiente 75", [](Perceptor190& p) { p.ascendientes[2] = 1; }, 243, "1"},
        {"vivienda", [](Perceptor190& p) { p.viviendaHabitual = true; }, 254, "1"},
        {"incapacidad", [](Perceptor190& p) { p.percepcionIncapacidad = Importe::desdeEntero(-1); }, 255, "N0000000000100"},
        {"ingreso incapacidad", [](Perceptor190& p) { p.ingresoCuentaIncapacidad = Importe::desdeEntero(4); }, 282,
         "0000000000400"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Perceptor190 p;
        p.nif = QStringLiteral("12345678Z");
        p.nombre = QStringLiteral("Ñoño Güell");
        p.clave = QStringLiteral("A");
        c.poner(p);
        const Fichero190 f = ConstruirFichero190({QStringLiteral("B1234567"), QStringLiteral("EMPRESA"), {}, {}}, {p});
        ASSERT_TRUE(f.errores.isEmpty()) << f.errores.join(u'\n').toStdString();
        ASSERT_EQ(f.registros.size(), 2);
        const QString esperado = QString::fromUtf8(c.esperado);
        EXPECT_EQ(f.registros[1].mid(c.posicion - 1, esperado.size()), esperado);
        EXPECT_EQ(f.registros[1].mid(35, 40).trimmed(), QStringLiteral("ÑOÑO GUELL"));
        EXPECT_EQ(f.registros[1].mid(8, 9), QStringLiteral("0B1234567"));
        EXPECT_EQ(f.registros[1].mid(294), QString(206, u' '));
        const QMap<int, QString> d = LeerRegistro(f.registros[0], "190_2017_type1.csv", kComunDeclarante);
        const Importe total = p.percepcion + p.valoracion + p.percepcionIncapacidad;
        EXPECT_EQ(d[145].at(0), total < Importe() ? u'N' : u' ');
        LeerRegistro(f.registros[1], "190_2017_type2.csv", kComunPerceptor);
    }
}

// Key A's contract or relation, as the payee card gives it: each value of its list, and none (the
// card holds no code) written blank, go through; another value is named.
TEST(Registros190, ContratoDeLaClaveA) {
    struct Caso {
        std::optional<int> contrato;
        const char* error;
    };
    const Caso casos[] = {
        {std::nullopt, nullptr}, {0, nullptr}, {1, nullptr}, {2, nullptr}, {3, nullptr}, {4, nullptr},
        {5, "La casilla «Contrato» (12345678Z GIL ANA) tiene «5»: con «Clave» A, el diseño de la AEAT sólo "
            "admite 0, 1, 2, 3, 4 o en blanco."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contrato ? *c.contrato : -1);
        Perceptor190 p;
        p.nif = QStringLiteral("12345678Z");
        p.nombre = QStringLiteral("GIL ANA");
        p.clave = QStringLiteral("A");
        p.tipoContrato = c.contrato;
        const Fichero190 f = ConstruirFichero190({QStringLiteral("B1234567"), QStringLiteral("EMPRESA"), {}, {}}, {p});
        ASSERT_EQ(f.registros.size(), 2) << f.errores.join(u'\n').toStdString();
        EXPECT_EQ(f.registros[1].mid(167, 1), c.contrato ? QString::number(*c.contrato) : QStringLiteral(" "));
        EXPECT_EQ(ComprobarListasDiseno(QStringLiteral("190"), ConLugares(f.registros)),
                  c.error ? QStringList{QString::fromUtf8(c.error)} : QStringList());
    }
}

// The declarant's totals: perceptions in cash and in kind with their sign and the incapacity
// perceptions; withholdings with every payment on account made (not those passed on).
TEST(Registros190, TotalesDelDeclarante) {
    Perceptor190 a, b;
    a.nif = QStringLiteral("11111111H");
    a.nombre = QStringLiteral("UNO");
    a.percepcion = Importe::desdeEntero(100);
    a.percepcionIncapacidad = Importe::desdeEntero(50);
    a.retencion = Importe::desdeEntero(10);
    a.retencionIncapacidad = Importe::desdeEntero(3);
    a.ingresoCuentaIncapacidad = Importe::desdeEntero(4);
    b.nif = QStringLiteral("22222222J");
    b.nombre = QStringLiteral("DOS");
    b.valoracion = Importe::desdeEntero(-200);
    b.ingresoCuentaEfectuado = Importe::desdeEntero(5);
    b.ingresoCuentaRepercutido = Importe::desdeEntero(5);
    const Fichero190 f = ConstruirFichero190({QStringLiteral("B1234567"), QStringLiteral("EMPRESA"), {}, {}}, {a, b});
    ASSERT_EQ(f.registros.size(), 3);
    const QMap<int, QString> d = LeerRegistro(f.registros[0], "190_2017_type1.csv", kComunDeclarante);
    EXPECT_EQ(d[136], QStringLiteral("000000002"));
    EXPECT_EQ(d[145], QStringLiteral("N000000000005000"));
    EXPECT_EQ(d[161], QStringLiteral("000000000002200"));
}

// A perceptor read from a form with a name and no NIF, or the other way round, or an entity named
// by signs only: the file names it.
TEST(Registros190, SinNombreONifNoHayFichero) {
    Perceptor190 sinNif, sinNombre, signos;
    sinNif.nombre = QStringLiteral("SIN NIF");
    sinNombre.nif = QStringLiteral("12345678Z");
    signos.nif = QStringLiteral("B12345674");
    signos.nombre = QStringLiteral(".");
    const Fichero190 f = ConstruirFichero190({}, {sinNif, sinNombre, signos});
    EXPECT_EQ(f.errores, (QStringList{QStringLiteral("Perceptor SIN NIF: no tiene NIF."),
                                      QStringLiteral("Perceptor 12345678Z: no tiene nombre."),
                                      QStringLiteral("Perceptor . (B12345674): no tiene nombre.")}));
    EXPECT_TRUE(f.registros.isEmpty());
}

// The declarant's telephone, from the card or typed on the summary sheet, is written as its
// digits; one that is no number of up to nine digits is named and no file is written.
TEST(Registros190, TelefonoDelDeclarante) {
    struct Caso {
        const char* telefono;
        const char* escrito; // positions 59 to 67; nullptr: refused
        const char* motivo = nullptr;
    };
    const Caso casos[] = {
        {"976 12 34 56", "976123456"},
        {"976.123.456", "976123456"},
        {"", "000000000"},
        {"976 12 34 5X", nullptr, "tiene caracteres que no son cifras"},
        {"0034976123456", nullptr, "tiene más de 9 cifras"},
    };
    Perceptor190 p;
    p.nif = QStringLiteral("11111111H");
    p.nombre = QStringLiteral("UNO");
    p.percepcion = Importe::desdeEntero(100);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.telefono);
        const Fichero190 f = ConstruirFichero190(
            {QStringLiteral("B1234567"), QStringLiteral("EMPRESA"), QString::fromLatin1(c.telefono), {}}, {p});
        if (!c.escrito) {
            EXPECT_TRUE(f.registros.isEmpty());
            EXPECT_EQ(f.errores, QStringList{QStringLiteral("El teléfono del declarante, «%1», %2.")
                                                 .arg(QString::fromLatin1(c.telefono),
                                                      QString::fromUtf8(c.motivo))});
            continue;
        }
        ASSERT_EQ(f.registros.size(), 2) << f.errores.join(u'\n').toStdString();
        EXPECT_EQ(LeerRegistro(f.registros[0], "190_2017_type1.csv", kComunDeclarante)[59].left(9),
                  QString::fromLatin1(c.escrito));
    }
}

} // namespace
} // namespace importar_190
