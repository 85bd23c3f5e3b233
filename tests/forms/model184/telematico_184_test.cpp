#include "forms/model184/importar_184.h"
#include "forms/model184/impresos_pan_184.h"
#include "forms/model184/telematico_184.h"
#include "forms/model184/textos_184.h"
#include "apoyo/abridor_falso.h"
#include "forms/output/imprimir.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/reemplazo_salida.h"
#include "core/globales.h"
#include "libro_184.h"
#include "maintenance/selec_codigo.h"
#include "platform/ini/directorios_familia.h"
#include "platform/ini/ini.h"
#include "platform/text/cp1252.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

// The model 184 file read back field by field through the transcription of its three records
// (tests/fixtures/forms/aeat/184_*.csv), never through the writer's own field tables.

namespace telematico_184 {

[[maybe_unused]] const auto* const kEspacio = ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QList<CampoOficial>& Diseno(const char* registro) {
    static QMap<QString, QList<CampoOficial>> disenos;
    const QString nombre = QStringLiteral("184_%1.csv").arg(QLatin1String(registro));
    if (!disenos.contains(nombre)) disenos.insert(nombre, LeerRegistroOficial(nombre));
    return disenos[nombre];
}

// The field of a record by its description in the transcription.
QString Leer(const QString& linea, const char* registro, const char* descripcion) {
    for (const CampoOficial& c : Diseno(registro))
        if (c.descripcion == QString::fromUtf8(descripcion)) return linea.mid(c.pos - 1, c.len);
    ADD_FAILURE() << "sin campo " << descripcion;
    return {};
}

// The entity records' keys (key letter and subkey) in order.
QStringList ClavesEntidad(const Fichero184& f) {
    QStringList r;
    for (const QString& l : f.registros)
        if (Leer(l, "entidad", "Tipo de registro de entidad") == u"E" && l.startsWith(u"2184"))
            r.append(Leer(l, "entidad", "Clave") + Leer(l, "entidad", "Subclave"));
    return r;
}

Declaracion184 Minima() {
    Declaracion184 d;
    d.caratula = FilaInicial184(0);
    d.caratula->fijar(QStringLiteral("Nif"), QStringLiteral("E12345674"));
    d.caratula->fijar(QStringLiteral("Nombre"), QStringLiteral("TALLER ARTE CB"));
    return d;
}

Fila184 Socio184(const char* nif, const char* columna = nullptr, const char* importe = nullptr) {
    Fila184 s = FilaInicial184(3);
    s.fijar(QStringLiteral("Id_170"), QString::fromLatin1(nif));
    s.fijar(QStringLiteral("Id_172"), QString(QStringLiteral("SOCIO ") + QString::fromLatin1(nif)));
    if (columna) s.fijar(QString::fromLatin1(columna), Dinero184(importe));
    return s;
}

// The writer's field tables against the transcription: the same positions and widths, every
// position from 1 to 500 once.
TEST(Registros184, LasTablasSonLaTranscripcion) {
    const std::pair<std::span<const CampoRegistro184>, const char*> registros[] = {
        {CamposDeclarante184(), "declarante"}, {CamposEntidad184(), "entidad"}, {CamposSocio184(), "socio"}};
    for (const auto& [campos, nombre] : registros) {
        SCOPED_TRACE(nombre);
        const QList<CampoOficial>& oficial = Diseno(nombre);
        EXPECT_EQ(LongitudRegistro(oficial), 500);
        ASSERT_EQ(static_cast<int>(campos.size()), oficial.size());
        for (int i = 0; i < oficial.size(); ++i) {
            EXPECT_EQ(campos[static_cast<size_t>(i)].posicion, oficial[i].pos) << oficial[i].descripcion.toStdString();
            EXPECT_EQ(campos[static_cast<size_t>(i)].longitud, oficial[i].len) << oficial[i].descripcion.toStdString();
            const int decimales = DecimalesOficiales(oficial[i].contenido);
            if (decimales >= 0) {
                EXPECT_EQ(campos[static_cast<size_t>(i)].decimales, decimales);
            }
        }
    }
}

// Amounts rounded once to the field (0,125 is 00013, never the digits cut); what does not fit,
// or a negative amount where the field has no sign, is refused.
TEST(Registros184, FormatoImporte) {
    using Fallo = ImporteFichero184::Fallo;
    struct Caso {
        const char* valor;
        bool signo;
        int longitud;
        int decimales;
        const char* texto;
        Fallo fallo;
    };
    const Caso casos[] = {
        {"12.5", false, 5, 2, "01250", Fallo::Ninguno},
        {"-1234.56", true, 14, 2, "N0000000123456", Fallo::Ninguno},
        {"1234.56", true, 14, 2, " 0000000123456", Fallo::Ninguno},
        {"0.125", false, 5, 2, "00013", Fallo::Ninguno},
        {"-0.125", true, 6, 2, "N00013", Fallo::Ninguno},
        {"-0.004", false, 5, 2, "00000", Fallo::Ninguno}, // rounds to nothing: no sign to lose
        {"60", false, 7, 4, "0600000", Fallo::Ninguno},
        {"999.99", false, 5, 2, "99999", Fallo::Ninguno},
        {"999.995", false, 5, 2, "", Fallo::Ancho},       // rounds up past the width
        {"1234.5", false, 5, 2, "", Fallo::Ancho},
        {"-5.25", false, 5, 2, "", Fallo::Negativo},
        {"99999999999.99", true, 13, 2, "", Fallo::Ancho}, // 11 integer digits after the sign
        {"9999999999.99", true, 13, 2, " 999999999999", Fallo::Ninguno},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        const ImporteFichero184 r = FormatoImporte184(Euros(c.valor), c.signo, c.longitud, c.decimales);
        EXPECT_EQ(r.fallo, c.fallo);
        EXPECT_EQ(r.texto, QString::fromLatin1(c.texto));
    }
}

TEST(Registros184, Normalizacion) {
    const QString r = NormalizarRegistro184(QStringLiteral("peña (ó) 5€ $x síéáú ç šš"));
    EXPECT_EQ(r.size(), 500);
    EXPECT_TRUE(r.startsWith(QStringLiteral("PEÑA  O  5   X SIEAU Ç šŠ ")));
    EXPECT_EQ(NormalizarRegistro184(QString(600, u'a')).size(), 500);
}

// Each key of the entity's incomes by its own amounts: the literal file dropped A02 on A_032 or
// A_033 alone, C02 on C_050 or C_051, C03 on C_055 or C_057, and B on B_042. A section D block
// with Spanish amounts and a country writes D01 and D02 (the literal, only D02).
TEST(Registros184, CadaClaveConSusImportes) {
    struct Caso {
        QList<std::pair<const char*, const char*>> columnas;
        QStringList claves;
    };
    const Caso casos[] = {
        {{{"A_032", "5"}, {"A_031", "FR"}}, {"A02"}},
        {{{"A_033", "5"}}, {"A02"}},
        {{{"A_026", "5"}, {"A_029", "6"}, {"A_035", "1"}}, {"A01", "A02", "A03"}},
        {{{"B_042", "7"}, {"B_040", "B12345678"}}, {"B  "}},
        {{{"B_038", "7"}, {"B_042", "8"}}, {"B  ", "B  "}},
        {{{"C_050", "1"}}, {"C02"}},
        {{{"C_051", "1"}}, {"C02"}},
        {{{"C_055", "1"}}, {"C03"}},
        {{{"C_057", "1"}}, {"C03"}},
        {{{"D1_060", "1"}, {"D1_069", "FR"}, {"D1_063", "100"}, {"D1_070", "50"}}, {"D01", "D02"}},
        {{{"D1_060", "1"}, {"D1_069", "FR"}, {"D1_070", "50"}}, {"D02"}},
        {{{"D2_074", "2"}, {"D2_077", "50"}, {"D2_086", "10"}}, {"D01", "D03"}},
        {{{"E2_093", "A28000000"}, {"E2_095", "2016-03-15"}}, {"E  "}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.claves.join(u',').toStdString());
        Declaracion184 d = Minima();
        Fila184 f = FilaInicial184(1);
        for (const auto& [columna, valor] : c.columnas) {
            const Casilla184* k = CasillaDeColumna184(1, QString::fromLatin1(columna));
            if (k->tipo == Tipo184::Moneda) f.fijar(k->nombreColumna(), Dinero184(valor));
            else if (k->tipo == Tipo184::Fecha) f.fijar(k->nombreColumna(), QDate::fromString(QString::fromLatin1(valor), Qt::ISODate));
            else f.fijar(k->nombreColumna(), QString::fromLatin1(valor));
        }
        d.rentasI.append(f);
        const Fichero184 r = Construir184(d);
        EXPECT_TRUE(r.errores.isEmpty()) << r.errores.join(u'\n').toStdString();
        EXPECT_EQ(ClavesEntidad(r), c.claves);
    }
}

// Page 2's keys in their order (F and G, H, K04, K05, K01 to K03, I, J, L), each amount at its
// field; an institution's date as year, month and day; the declarant's marks.
TEST(Registros184, OtrasClavesYMarcas) {
    Declaracion184 d = Minima();
    d.caratula->fijar(QStringLiteral("Complementaria"), QStringLiteral("X"));
    d.caratula->fijar(QStringLiteral("NumDeclaAnterior"), QStringLiteral("1234567890"));
    Fila184 r2 = FilaInicial184(2);
    const std::pair<const char*, const char*> importes[] = {
        {"G_119", "1.5"}, {"F_105", "2"}, {"H_132", "3"}, {"K_146", "4"}, {"K_149", "5"},
        {"I_140", "6"}, {"J_141", "7"}, {"L_156", "8"}};
    for (const auto& [columna, valor] : importes) r2.fijar(QString::fromLatin1(columna), Dinero184(valor));
    r2.fijar(QStringLiteral("G_118"), QStringLiteral("PT"));
    r2.fijar(QStringLiteral("L_154"), QStringLiteral("D"));
    r2.fijar(QStringLiteral("L_155"), QStringLiteral("AD"));
    d.rentasII.append(r2);
    Fila184 r1 = FilaInicial184(1);
    r1.fijar(QStringLiteral("E1_087"), QStringLiteral("A28000000"));
    r1.fijar(QStringLiteral("E1_088"), QStringLiteral("FONDO UNO"));
    r1.fijar(QStringLiteral("E1_089"), QDate(2016, 3, 15));
    r1.fijar(QStringLiteral("E1_092"), Dinero184("-12.5"));
    d.rentasI.append(r1);
    const Fichero184 f = Construir184(d);
    ASSERT_TRUE(f.errores.isEmpty()) << f.errores.join(u'\n').toStdString();
    EXPECT_EQ(ClavesEntidad(f), (QStringList{"E  ", "F01", "G03", "H  ", "K04", "K01", "I06", "J01", "LD "}));

    const QString& declarante = f.registros[0];
    EXPECT_EQ(Leer(declarante, "declarante", "Complementaria"), u"C");
    EXPECT_EQ(Leer(declarante, "declarante", "Sustitutiva"), u" ");
    EXPECT_EQ(Leer(declarante, "declarante", "Declaración anterior"), u"1841234567890");
    EXPECT_EQ(Leer(declarante, "declarante", "Número de registros de socios"), u"000000000");

    const QString& e = f.registros[1];
    EXPECT_EQ(Leer(e, "entidad", "NIF"), u"A28000000");
    EXPECT_EQ(Leer(e, "entidad", "Nombre"), u"FONDO UNO           ");
    EXPECT_EQ(Leer(e, "entidad", "Fecha"), u"20160315");
    EXPECT_EQ(Leer(e, "entidad", "Rendimiento"), u"N0000000001250");
    EXPECT_EQ(Leer(f.registros[3], "entidad", "Código de país"), u"PT");
    EXPECT_EQ(Leer(f.registros[3], "entidad", "Ganancia o pérdida"), u"0000000000150");
    EXPECT_EQ(Leer(f.registros[4], "entidad", "Importe 125"), u"0000000000300");
    EXPECT_EQ(Leer(f.registros[5], "entidad", "Retención"), u"000000000500");
    EXPECT_EQ(Leer(f.registros[7], "entidad", "Deducción"), u"000000000600");
    EXPECT_EQ(Leer(f.registros[9], "entidad", "Código de país"), u"AD");
    EXPECT_EQ(Leer(f.registros[9], "entidad", "Gastos"), u"000000000800");
    for (const QString& l : f.registros.mid(1))
        EXPECT_EQ(Leer(l, "entidad", "NIF de la entidad"), u"E12345674");
}

// Boxes 16 and 17 take their "X" or nothing, one of the two, with the number of the declaration
// they complete or replace in box 18, and box 18 only with one of them: anything else is named by
// the boxes as the window shows them, every line of one file together.
TEST(Registros184, MarcasYDeclaracionAnterior) {
    struct Caso {
        const char* complementaria;
        const char* sustitutiva;
        const char* numero;
        const char* escrito; // positions 121 to 135; nullptr: refused
        QStringList errores;
    };
    const QString marcaN = QStringLiteral("La casilla 16 «Declaración complementaria» tiene «N»: se marca con «X» o "
                                          "se deja en blanco.");
    const QString ambas = QStringLiteral("La casilla 17 «Declaración sustitutiva» está marcada junto a la 16 "
                                         "«Declaración complementaria»: una declaración es complementaria o "
                                         "sustitutiva, no las dos.");
    const QString sinNumero = QStringLiteral("La casilla 18 «Nº identificativo de la declaración anterior» está en "
                                             "blanco: se ha de informar en una declaración complementaria o "
                                             "sustitutiva.");
    const auto sinMarca = [](const char* numero) {
        return QStringLiteral("La casilla 18 «Nº identificativo de la declaración anterior» tiene «%1»: sólo se "
                              "informa en una declaración complementaria o sustitutiva (casillas 16 y 17).")
            .arg(QString::fromLatin1(numero));
    };
    const Caso casos[] = {
        {"X", "", "1234567890", "C 1841234567890", {}},
        {"x", "", "1234567890", "C 1841234567890", {}},
        {"", "X", "1234567890", " S1841234567890", {}},
        {"", "", "", "  0000000000000", {}},
        {"N", "", "", nullptr, {marcaN}},
        // A mark refused is not taken for a missing one as well.
        {"N", "", "1234567890", nullptr, {marcaN}},
        {"", "S", "1234567890", nullptr,
         {QStringLiteral("La casilla 17 «Declaración sustitutiva» tiene «S»: se marca con «X» o se deja en blanco.")}},
        {"X", "X", "1234567890", nullptr, {ambas}},
        {"X", "", "", nullptr, {sinNumero}},
        {"", "X", "", nullptr, {sinNumero}},
        {"X", "X", "", nullptr, {ambas, sinNumero}},
        {"", "", "1234567890", nullptr, {sinMarca("1234567890")}},
        {"", "", "12A", nullptr, {sinMarca("12A")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("«%1» «%2» «%3»")
                         .arg(QString::fromLatin1(c.complementaria), QString::fromLatin1(c.sustitutiva),
                              QString::fromLatin1(c.numero))
                         .toStdString());
        Declaracion184 d = Minima();
        d.caratula->fijar(QStringLiteral("Complementaria"), QString::fromLatin1(c.complementaria));
        d.caratula->fijar(QStringLiteral("Sustitutiva"), QString::fromLatin1(c.sustitutiva));
        d.caratula->fijar(QStringLiteral("NumDeclaAnterior"), QString::fromLatin1(c.numero));
        const Fichero184 f = Construir184(d);
        EXPECT_EQ(f.errores, c.errores);
        if (!c.escrito || f.registros.isEmpty()) continue;
        EXPECT_EQ(f.registros[0].mid(120, 15), QString::fromLatin1(c.escrito));
    }
}

// (mended) The number of the declaration completed or replaced is typed after the model's code,
// which the file puts in front of it: one that is no number is refused quoting what was typed,
// never with the "184" the user did not type.
TEST(Registros184, LaDeclaracionAnteriorSeCitaComoSeTecleo) {
    struct Caso {
        const char* marca; // "Complementaria" or "Sustitutiva"
        const char* numero;
        const char* error;
    };
    const Caso casos[] = {
        {"Complementaria", "12A4567890", "Casilla 18: «12A4567890» no es un número: el campo admite sólo cifras."},
        {"Sustitutiva", "-123", "Casilla 18: «-123» no es un número: el campo admite sólo cifras."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        Declaracion184 d = Minima();
        d.caratula->fijar(QString::fromLatin1(c.marca), QStringLiteral("X"));
        d.caratula->fijar(QStringLiteral("NumDeclaAnterior"), QString::fromLatin1(c.numero));
        EXPECT_EQ(Construir184(d).errores, c.error ? QStringList{QString::fromUtf8(c.error)} : QStringList{});
    }
}

// A value the file cannot hold, or a missing NIF or name (a person's of signs only is none), or a
// NIF whose control character is wrong, names its box and gives no records to write; an
// institution without a date too. A row without refusal is written.
TEST(Registros184, LoQueNoCabeSeNombra) {
    struct Caso {
        int hoja;
        const char* columna;
        const char* valor;
        const char* error;
    };
    const Caso casos[] = {
        {3, "D_185", "100000000000", "Casilla 185 del socio 1: el importe no cabe en el fichero."},
        {3, "D_210", "-1", "Casilla 210 del socio 1: el fichero no admite un importe negativo."},
        {3, "Id_170", "", "Casilla 170 del socio 1: falta el NIF del socio."},
        // A Spanish NIF with a wrong control character, the partner's or the representative's.
        {3, "Id_170", "11111111A", "Casilla 170 del socio 1: tiene «11111111A», y su carácter de control ha de ser «H»."},
        {3, "Id_171", "X1234567A", "Casilla 171 del socio 1: tiene «X1234567A», y su carácter de control ha de ser «L»."},
        {3, "Id_172", ". ,", "Casilla 172 del socio 1: faltan los apellidos y nombre del socio."},
        {3, "IJ_192", "", "Casilla 192 del socio 1: la clave de las deducciones ha de ser I o J."},
        {1, "D1_064", "-10", "Casilla 64 de Rentas (I), registro 1: el fichero no admite un importe negativo."},
        {1, "E1_087", "A28000000", "Casilla 89 de Rentas (I), registro 1: falta la fecha de adquisición."},
        {0, "ImporteNeto", "10000000000000", "Casilla 15: el importe no cabe en el fichero."},
        {0, "Nif", "", "Casilla 0: falta el NIF de la entidad."},
        // The entity's own NIF and its representative's: a digit for E, a letter for a DNI.
        {0, "Nif", "E12345674", nullptr},
        {0, "Nif", "E12345678", "Casilla 0: tiene «E12345678», y su carácter de control ha de ser «4»."},
        {0, "NifR", "12345678Z", nullptr},
        {0, "NifR", "12345678A", "Casilla 19: tiene «12345678A», y su carácter de control ha de ser «Z»."},
        // A numeric field takes digits only, whatever the box was typed or pasted with.
        {0, "TipoEntidad", "A", "Casilla 8: «A» no es un número: el campo admite sólo cifras."},
        {3, "Id_174", "4-", "Casilla 174 del socio 1: «4-» no es un número: el campo admite sólo cifras."},
        {3, "Id_176", "B", "Casilla 176 del socio 1: «B» no es un número: el campo admite sólo cifras."},
        {3, "Id_178", "-5", "Casilla 178 del socio 1: «-5» no es un número: el campo admite sólo cifras."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " «" + c.valor + "»");
        Declaracion184 d = Minima();
        Fila184 socio = Socio184("11111111H", "IJ_193", "10");
        socio.fijar(QStringLiteral("IJ_192"), QStringLiteral("I"));
        Fila184 rentas = FilaInicial184(1);
        rentas.fijar(QStringLiteral("D1_060"), QStringLiteral("1"));
        Fila184* fila = c.hoja == 0 ? &*d.caratula : c.hoja == 1 ? &rentas : &socio;
        const Casilla184* k = CasillaDeColumna184(c.hoja, QString::fromLatin1(c.columna));
        fila->fijar(k->nombreColumna(), k->tipo == Tipo184::Moneda ? Dinero184(c.valor)
                                                                   : QVariant(QString::fromLatin1(c.valor)));
        d.rentasI.append(rentas);
        d.socios.append(socio);
        EXPECT_EQ(Construir184(d).errores, c.error ? QStringList{QString::fromUtf8(c.error)} : QStringList{});
    }
}

// Members by NIF and then by their hard-to-justify expenses; no limit of 801 records; the count
// at 136-144 is of member records only.
TEST(Registros184, OrdenYSinLimiteDeRegistros) {
    Declaracion184 d = Minima();
    d.socios.append(Socio184("22222222J", "K_199", "1"));
    Fila184 caro = Socio184("11111111H", "K_199", "2");
    caro.fijar(QStringLiteral("D_210"), Dinero184("500"));
    d.socios.append(caro);
    d.socios.append(Socio184("11111111H", "K_199", "3"));
    Fichero184 f = Construir184(d);
    ASSERT_EQ(f.registros.size(), 4);
    EXPECT_EQ(Leer(f.registros[1], "socio", "Importe"), QStringLiteral(" 000000000300"));
    EXPECT_EQ(Leer(f.registros[2], "socio", "Importe"), QStringLiteral(" 000000000200"));
    EXPECT_EQ(Leer(f.registros[3], "socio", "NIF del socio"), QStringLiteral("22222222J"));

    for (int i = 0; i < 900; ++i)
        d.socios.append(Socio184(QByteArray::number(10000000 + i).constData(), "K_203", "1"));
    f = Construir184(d);
    EXPECT_EQ(f.registros.size(), 904);
    EXPECT_EQ(Leer(f.registros[0], "declarante", "Número de registros de socios"), QStringLiteral("000000903"));
}

// A member's name as every file writes a person's (surnames and name between single blanks, no
// signs) or an entity's (its corporate form kept), at positions 36 to 75.
TEST(Registros184, NombreDelSocioComoEnLosDemasFicheros) {
    struct Caso {
        const char* nif;
        const char* nombre;
        const char* escrito;
    };
    const Caso casos[] = {
        {"11111111H", "ALONSO  ANA", "ALONSO ANA"},
        {"11111111H", "López Ruiz, Juan", "LOPEZ RUIZ JUAN"},
        {"B76543214", "Talleres  Pérez, S.L.", "TALLERES PEREZ, S.L."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Declaracion184 d = Minima();
        Fila184 s = Socio184(c.nif, "K_199", "1");
        s.fijar(QStringLiteral("Id_172"), QString::fromUtf8(c.nombre));
        d.socios.append(s);
        const Fichero184 f = Construir184(d);
        ASSERT_EQ(f.registros.size(), 2) << f.errores.join(u'\n').toStdString();
        EXPECT_EQ(f.registros[1].mid(35, 40), QString::fromLatin1(c.escrito).leftJustified(40));
    }
}

class Fichero184Test : public Libro184 {
protected:
    // The civil partnership of the import's tests, imported, with B made non-resident.
    void Importada() {
        Caratula();
        Socio("11111111H", "ALONSO", "60");
        Socio("22222222J", "BENITO", "40");
        Directa("P", "S", "731", "10000", "4000");
        Liquidacion("11111111H", "130E", "4", 6, 3600);
        Liquidacion("22222222J", "130E", "4", 6, 2400);
        ASSERT_EQ(Importar184(DbDatos, kCodigo184).fin, FinImportacion184::Hecha);
        for (Fila184 s : LeerFilas184(DbDatos, 3, kCodigo184)) {
            if (s.texto(QStringLiteral("Id_170")) != u"22222222J") continue;
            s.fijar(QStringLiteral("Id_176"), QStringLiteral("2"));
            s.fijar(QStringLiteral("Id_174"), QStringLiteral("99"));
            s.fijar(QStringLiteral("Id_175"), QStringLiteral("FR"));
            GuardarFila184(DbDatos, 3, kCodigo184, s);
        }
    }

    ResultadoTelematico Grabar() {
        PeticionTelematica p;
        p.modelo = QStringLiteral("184");
        p.periodo = QStringLiteral("A");
        p.fichero = QStringLiteral("184.las");
        p.directorio = destino.path() + u'/';
        EntornoTelematico e;
        e.codigo = kCodigo184;
        e.general = DbGeneral;
        e.carpetaTrabajo = trabajo.path();
        return GrabarModelo184(p, e);
    }

    // The window as the user opens it: the taxpayer's code typed in its chooser.
    static void Abrir(ImpresosPan184& v) {
        FicheroIni = QStringLiteral("VUB.INI");
        AlAbrirse<SelecCodigo> selector([](SelecCodigo& s) {
            s.Cmp(0)->setText(kCodigo184);
            QTest::keyClick(s.Cmp(0), Qt::Key_Return);
        });
        v.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !v.Codigo().isEmpty(); }));
    }

    QTemporaryDir trabajo;
    QTemporaryDir destino;
    Dialogos::Guion avisos;
};

// The hand-worked file: the positions of the partnership's records.
TEST_F(Fichero184Test, SociedadCivilLeidaCampoACampo) {
    Importada();
    const long historico = DbGeneral.contarFilas(QStringLiteral("SELECT * FROM Historico"), {});
    const ResultadoTelematico r = Grabar();
    ASSERT_TRUE(r.terminado) << r.errores.join(u'\n').toStdString();
    EXPECT_TRUE(avisos.textos().contains(QStringLiteral("El proceso de grabación ha terminado.")));
    // No filing-history record for this return.
    EXPECT_EQ(DbGeneral.contarFilas(QStringLiteral("SELECT * FROM Historico"), {}), historico);

    QFile fichero(destino.filePath(QStringLiteral("184.las")));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QByteArray bytes = fichero.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QStringList lineas = DecodificarCp1252(bytes.chopped(2)).split(QStringLiteral("\r\n"));
    // Declarant, D01, A's D00 and K03, B's D00 and K03.
    ASSERT_EQ(lineas.size(), 6);
    for (const QString& l : lineas) EXPECT_EQ(l.size(), 500);

    const QString& d = lineas[0];
    EXPECT_EQ(Leer(d, "declarante", "Tipo de registro y modelo"), u"1184");
    EXPECT_EQ(Leer(d, "declarante", "NIF del declarante"), u"E12345674");
    EXPECT_EQ(Leer(d, "declarante", "Número de registros de socios"), u"000000004");
    EXPECT_EQ(Leer(d, "declarante", "Tipo de entidad"), u"1");
    EXPECT_EQ(Leer(d, "declarante", "Actividad principal"), u"2");
    // Turnover: the activity's 40.000 income.
    EXPECT_EQ(Leer(d, "declarante", "Importe neto de la cifra de negocios"), u"000000004000000");

    // D01: simplified ("2"), other professional activity ("5"), epigraph 731; income 40.000,
    // expenses 16.000 (the import puts the books' expenses in purchases), net 24.000.
    const QString& a = lineas[1];
    EXPECT_EQ(a.mid(81, 6), u"250731");
    EXPECT_EQ(Leer(a, "entidad", "Clave") + Leer(a, "entidad", "Subclave"), u"D01");
    EXPECT_EQ(Leer(a, "entidad", "Ingresos"), u" 0000004000000");
    EXPECT_EQ(Leer(a, "entidad", "Gastos"), u"000001600000");
    EXPECT_EQ(Leer(a, "entidad", "Rendimiento"), u" 0000002400000");
    EXPECT_EQ(Leer(a, "entidad", "Compras"), u"000001600000");

    // A: 60 % (86-92), D00 with 60 % of 24.000 (96-108) and 5 % of it (160-171); K03 with A's 130.
    const QString& d00 = lineas[2];
    EXPECT_EQ(Leer(d00, "socio", "NIF del socio"), u"11111111H");
    EXPECT_EQ(Leer(d00, "socio", "Porcentaje de participación"), u"0600000");
    EXPECT_EQ(Leer(d00, "socio", "Clave") + Leer(d00, "socio", "Subclave"), u"D00");
    EXPECT_EQ(d00.mid(95, 13), u" 000001440000");
    EXPECT_EQ(Leer(d00, "socio", "Gastos de difícil justificación"), u"000000072000");
    EXPECT_EQ(Leer(d00, "socio", "Código de provincia"), u"46");
    EXPECT_EQ(Leer(d00, "socio", "Días"), u"366");
    const QString& k03 = lineas[3];
    EXPECT_EQ(Leer(k03, "socio", "Clave") + Leer(k03, "socio", "Subclave"), u"K03");
    EXPECT_EQ(Leer(k03, "socio", "Importe"), u" 000000360000");

    // B, non-resident without permanent establishment, in France.
    for (int i : {4, 5}) {
        EXPECT_EQ(lineas[i].mid(76, 5), u"99FR2");
        EXPECT_EQ(Leer(lineas[i], "socio", "NIF del socio"), u"22222222J");
    }
    EXPECT_EQ(Leer(lineas[4], "socio", "Importe"), u" 000000960000");
    EXPECT_EQ(Leer(lineas[4], "socio", "Gastos de difícil justificación"), u"000000048000");
    EXPECT_EQ(Leer(lineas[5], "socio", "Importe"), u" 000000240000");
}

// A member imported without a second surname is kept and written with single blanks: "ALONSO
// ANA" at positions 36 to 75 of each of his records.
TEST_F(Fichero184Test, SocioSinSegundoApellido) {
    Caratula();
    Insertar(QStringLiteral("Socios"), {{"Codigo", kCodigo184},
                                        {"Nif", QStringLiteral("11111111H")},
                                        {"Apellido1", QStringLiteral("ALONSO")},
                                        {"Nombre", QStringLiteral("ANA")},
                                        {"CodigoPostal", QStringLiteral("46001")},
                                        {"PorcentajeParticipacion", Dinero184("100")}});
    Directa("P", "S", "731", "10000", "4000");
    ASSERT_EQ(Importar184(DbDatos, kCodigo184).fin, FinImportacion184::Hecha);
    const QList<Fila184> socios = LeerFilas184(DbDatos, 3, kCodigo184);
    ASSERT_EQ(socios.size(), 1);
    EXPECT_EQ(socios[0].texto(QStringLiteral("Id_172")), u"ALONSO ANA");
    ASSERT_TRUE(Grabar().terminado);
    QFile fichero(destino.filePath(QStringLiteral("184.las")));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QStringList lineas = DecodificarCp1252(fichero.readAll().chopped(2)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lineas.size(), 3); // declarant, D01, the member's D00
    EXPECT_EQ(lineas[2].mid(35, 40), QStringLiteral("ALONSO ANA").leftJustified(40));
}

// Asked for before the first save, the file holds the cover the window shows, proposed from the
// taxpayer, and the file stores nothing: the cover is stored by the first save or import.
TEST_F(Fichero184Test, SinGrabarSeEscribeLaCaratulaQueSeVe) {
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nif = 'E12345674', Apellido1 = 'ABOGADOS CB', "
                                     "Telefono = '963000000' WHERE Codigo = ?"),
                      {kCodigo184});
    RsContribuyentes.requery();
    ImpresosPan184 v;
    Abrir(v);
    if (HasFatalFailure()) return;
    EXPECT_EQ(v.Cmp(0)->text(), u"E12345674");
    EXPECT_EQ(v.Cmp(2)->text(), u"ABOGADOS CB");
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                    {.titulo = QStringLiteral("Información")});
    AlAbrirse<Imprimir> salida([&](Imprimir& d) {
        d.Op(4)->click();
        d.Cmp(0)->setText(QStringLiteral("184.las"));
        d.Cmp(1)->setText(destino.path() + u'/');
        d.CmOp(1)->click();
        EXPECT_TRUE(d.resultado().terminado);
        if (d.isVisible()) d.CmOp(0)->click();
    });
    v.CmOp(5)->click();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(guion.mostrados().size(), 1);
    QFile fichero(destino.filePath(QStringLiteral("184.las")));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QStringList lineas = DecodificarCp1252(fichero.readAll().chopped(2)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_EQ(Leer(lineas[0], "declarante", "NIF del declarante"), u"E12345674");
    EXPECT_EQ(Leer(lineas[0], "declarante", "Nombre"), QStringLiteral("ABOGADOS CB").leftJustified(40));
    EXPECT_EQ(Leer(lineas[0], "declarante", "Teléfono"), u"963000000");
    v.close();
    EXPECT_FALSE(LeerCaratula184(DbDatos, kCodigo184));
    FicheroIni.clear();
}

// A file that cannot be built whole is not written, the user is told which box, and the file an
// earlier run left in the scratch folder is gone.
TEST_F(Fichero184Test, UnFalloNoDejaFichero) {
    Importada();
    QFile viejo(QDir(trabajo.path()).filePath(QStringLiteral("184.LAS")));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("ANTERIOR\r\n");
    viejo.close();
    for (Fila184 s : LeerFilas184(DbDatos, 3, kCodigo184)) {
        s.fijar(QStringLiteral("D_210"), Dinero184("-1"));
        GuardarFila184(DbDatos, 3, kCodigo184, s);
        break;
    }
    const ResultadoTelematico r = Grabar();
    EXPECT_FALSE(r.terminado);
    EXPECT_EQ(r.errores, QStringList{QStringLiteral("Casilla 210 del socio 1: el fichero no admite un importe negativo.")});
    EXPECT_TRUE(avisos.textos().join(u'\n').contains(QStringLiteral("No se ha grabado ningún fichero")));
    EXPECT_FALSE(QFile::exists(destino.filePath(QStringLiteral("184.las"))));
    EXPECT_FALSE(QFile::exists(viejo.fileName()));
}

// The telephone goes to its numeric field by its digits, as in every other file, whether the
// cover is the one proposed from the taxpayer (before the first save) or a stored one; one with
// more or fewer digits than the field, or with a letter, is named by its box and no file is
// written.
TEST_F(Fichero184Test, TelefonoPorSusCifras) {
    struct Caso {
        const char* telefono;
        bool guardada; // the cover stored with it, else proposed from the taxpayer's card
        const char* escrito; // positions 59 to 67; nullptr: refused
        const char* error;
    };
    const Caso casos[] = {
        {"961 234 567", false, "961234567", nullptr},
        {"(961) 23-45-67", false, "961234567", nullptr},
        {"961 23 45", true, nullptr, "Casilla 1: el teléfono tiene menos de 9 cifras."},
        {"961 234 5678", false, nullptr, "Casilla 1: el teléfono tiene más de 9 cifras."},
        {"96 ABC", true, nullptr, "Casilla 1: el teléfono tiene caracteres que no son cifras."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.telefono);
        DbDatos.execute(QStringLiteral("DELETE FROM Caratula184"));
        QFile::remove(destino.filePath(QStringLiteral("184.las")));
        DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nif = 'E12345674', Apellido1 = 'TALLER ARTE CB', "
                                         "Telefono = ? WHERE Codigo = ?"),
                          {QString::fromLatin1(c.telefono), kCodigo184});
        if (c.guardada) {
            Caratula();
            Fila184 cubierta = *LeerCaratula184(DbDatos, kCodigo184);
            cubierta.fijar(QStringLiteral("Telefono"), QString::fromLatin1(c.telefono));
            GuardarCaratula184(DbDatos, kCodigo184, cubierta);
        }
        const ResultadoTelematico r = Grabar();
        EXPECT_EQ(r.terminado, c.escrito != nullptr);
        QFile f(destino.filePath(QStringLiteral("184.las")));
        if (!c.escrito) {
            EXPECT_EQ(r.errores, QStringList{QString::fromUtf8(c.error)});
            EXPECT_FALSE(f.exists());
            continue;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << r.errores.join(u'\n').toStdString();
        EXPECT_EQ(Leer(DecodificarCp1252(f.readAll()), "declarante", "Teléfono"), QString::fromLatin1(c.escrito));
    }
    // The window shows the proposed telephone as the file writes it.
    DbDatos.execute(QStringLiteral("DELETE FROM Caratula184"));
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Telefono = '961 234 567' WHERE Codigo = ?"),
                      {kCodigo184});
    EXPECT_EQ(CaratulaPropuesta184(kCodigo184, QDate(2017, 1, 20)).value(1), u"961234567");
}

// A telephone typed in the cover's box as a person writes it: the box takes its digits as they
// are typed, the cover stores them and the file carries the nine of them.
TEST_F(Fichero184Test, TelefonoTecleadoEnSuCasilla) {
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nif = 'E12345674', Apellido1 = 'TALLER ARTE CB', "
                                     "Telefono = '' WHERE Codigo = ?"),
                      {kCodigo184});
    RsContribuyentes.requery();
    ImpresosPan184 v;
    Abrir(v);
    if (HasFatalFailure()) return;
    v.Cmp(1)->setFocus();
    v.Cmp(1)->selectAll();
    QTest::keyClicks(v.Cmp(1), QStringLiteral("961 23 45 67"));
    EXPECT_EQ(v.Cmp(1)->text(), u"961234567");
    v.CmOp(7)->click();
    EXPECT_EQ(LeerCaratula184(DbDatos, kCodigo184)->texto("Telefono"), u"961234567");
    v.close();
    ASSERT_TRUE(Grabar().terminado);
    QFile f(destino.filePath(QStringLiteral("184.las")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString declarante = DecodificarCp1252(f.readLine());
    EXPECT_EQ(Leer(declarante, "declarante", "Teléfono"), u"961234567");
    EXPECT_EQ(Leer(declarante, "declarante", "NIF del declarante"), u"E12345674");
    FicheroIni.clear();
}

// The output dialog hands model 184 to its writer: the file goes to the chosen directory.
TEST_F(Fichero184Test, DesdeElDialogoDeSalida) {
    Importada();
    FicheroIni = QStringLiteral("VUB.INI");
    ContextoImprimir contexto;
    contexto.entorno.codigo = kCodigo184;
    contexto.entorno.carpetaTrabajo = trabajo.path();
    contexto.situarContribuyente = [](const QString&) { return true; };
    contexto.telematico = GrabarModelo184;
    Imprimir ventana(contexto, u'E' + kCodigo184, QStringLiteral("A,184,E,0"), QString());
    ventana.show();
    ventana.Op(4)->click();
    ventana.Cmp(0)->setText(QStringLiteral("184.las"));
    ventana.Cmp(1)->setText(destino.path() + u'/');
    ventana.CmOp(1)->click();
    EXPECT_TRUE(ventana.resultado().terminado) << avisos.textos().join(u'\n').toStdString();
    QFile f(destino.filePath(QStringLiteral("184.las")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("11842016E12345674TALLER ARTE CB"));
    FicheroIni.clear();
}

// The 184's file over one of that name: replaced only on the user's word, as every writer of the
// output dialog asks it.
TEST_F(Fichero184Test, NoReemplazaSinPreguntar) {
    Importada();
    FicheroIni = QStringLiteral("VUB.INI");
    ComprobarReemplazo(destino.path(), [&](const QString& fichero) {
        ContextoImprimir contexto;
        contexto.entorno.codigo = kCodigo184;
        contexto.entorno.carpetaTrabajo = trabajo.path();
        contexto.situarContribuyente = [](const QString&) { return true; };
        contexto.telematico = GrabarModelo184;
        Imprimir ventana(contexto, u'E' + kCodigo184, QStringLiteral("A,184,E,0"), QString());
        ventana.show();
        ventana.Op(4)->click();
        ventana.Cmp(0)->setText(fichero);
        ventana.Cmp(1)->setText(destino.path() + u'/');
        ventana.CmOp(1)->click();
        return ventana.isVisible();
    });
    FicheroIni.clear();
}

// "Enviar AEAT" from the 184 window's "Imprimir": offered once the telematic option is chosen, it
// writes the file as "Aceptar" does and hands it to the agency's filing page instead of the
// notice; "Aceptar" ends with the notice and opens nothing. The PDF writes the same file and
// hands it to the agency's printing service through the local request page.
TEST_F(Fichero184Test, EnviarAEATGrabaYPideLaAgencia) {
    Importada();
    ImpresosPan184 v;
    Abrir(v);
    if (HasFatalFailure()) return;
    GrabarIni(kFicheroIniFamilia, QStringLiteral("General"), QStringLiteral("ServidorPresentacionAEAT"),
              QStringLiteral("presentacion.example"));
    GrabarIni(kFicheroIniFamilia, QStringLiteral("General"), QStringLiteral("ServidorFormulariosAEAT"),
              QStringLiteral("formularios.example"));
    AbridorFalso abridor;
    struct Caso {
        int boton;
        bool conectar;
        bool pdf = false;
    } casos[] = {{2, true}, {1, false}, {1, true, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.boton) + (c.pdf ? " PDF" : ""));
        QFile::remove(destino.filePath(QStringLiteral("184.las")));
        Dialogos::Guion guion;
        if (!c.conectar)
            guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                            {.titulo = QStringLiteral("Información")});
        // "Enviar AEAT" says where it saved the file before the agency's page opens.
        if (c.boton == 2)
            guion.responder(Dialogos::Respuesta::Aceptar,
                            QStringLiteral("El fichero se ha grabado en:\n\n") + destino.path() +
                                QStringLiteral("/184.las"),
                            {.titulo = QStringLiteral("Información")});
        bool visto = false;
        AlAbrirse<Imprimir> salida([&](Imprimir& d) {
            visto = true;
            EXPECT_FALSE(d.CmOp(2)->isEnabled()); // the PDF, not valid for filing, is chosen
            if (!c.pdf) {
                d.Op(4)->click();
                EXPECT_TRUE(d.CmOp(2)->isEnabled());
            }
            d.Cmp(0)->setText(QStringLiteral("184.las"));
            d.Cmp(1)->setText(destino.path() + u'/');
            d.CmOp(c.boton)->click();
            EXPECT_TRUE(d.resultado().terminado);
            EXPECT_EQ(d.resultado().conectarAgencia, c.conectar);
            if (d.isVisible()) d.CmOp(0)->click();
        });
        v.CmOp(5)->click();
        EXPECT_TRUE(visto);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(guion.mostrados().size(), qsizetype(c.conectar && c.boton != 2 ? 0 : 1));
        QFile f(destino.filePath(QStringLiteral("184.las")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("11842016E12345674TALLER ARTE CB"));
        const QString abierto = abridor.abierto(c.conectar ? 10000 : 300);
        if (c.pdf) {
            // The request page posts the file's text to the printing service.
            QFile pagina(abierto);
            ASSERT_TRUE(pagina.open(QIODevice::ReadOnly)) << abierto.toStdString();
            const QByteArray html = pagina.readAll();
            EXPECT_TRUE(html.contains("https://formularios.example/")) << html.constData();
            EXPECT_TRUE(html.contains("TALLER ARTE CB")) << html.constData();
        } else if (c.conectar) {
            EXPECT_TRUE(abierto.startsWith(QStringLiteral("https://presentacion.example/"))) << abierto.toStdString();
            EXPECT_TRUE(abierto.contains(QStringLiteral("184.las"))) << abierto.toStdString();
        } else {
            EXPECT_TRUE(abierto.isEmpty()) << abierto.toStdString();
        }
    }
    v.close();
    FicheroIni.clear();
}

} // namespace telematico_184
