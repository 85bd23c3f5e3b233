// Every box of a form that the agency's design has a field for reaches it: a value typed into
// each box, the form saved and loaded again as the window does, the file written by the output's
// writer and each field read back through the 2016 design (tests/fixtures/forms/aeat/*.csv;
// 2017's for the 190 and the 390, the nearest the agency published). A box that reaches no field
// is listed with the reason. A mark takes "X" or nothing: any other text is named, and no file
// is written.

#include "apoyo/apoyo.h"
#include "forms/apoyo/impreso_construido.h"
#include "forms/engine/impreso_almacenado.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/salida_informativa.h"
#include "forms/output/telematico_informativo.h"
#include "platform/text/cp1252.h"

#include <QFile>
#include <array>
#include <QSet>
#include <algorithm>

namespace casillas_informativas {
namespace {

// A box typed and the field of the file it must reach: the record (0 the declarant's, then the
// detail records in the order written), the design that reads it and the field by its number in
// the design, written as the design wants it.
struct CasillaAlCampo {
    int hoja, casilla;
    const char* tecleado; // a numeric box takes it as a number
    int registro;
    const char* diseno;
    const char* campo;
    const char* escrito;
};

// A box typed.
struct Tecleo {
    int hoja, casilla;
    const char* texto;
};

// A box of the form that reaches no field of the file, and why.
struct CasillaSinCampo {
    int hoja, casilla;
    const char* motivo;
};

// A field of a record by its number in the design ("9.1"), as the design's CSV places it.
// Fields joined by "+" ("11.1+11.2", a sign and its amount) read one after the other.
QString CampoDelDiseno(const QString& registro, const char* diseno, const char* campo) {
    const QList<QStringList> filas =
        LeerCsv(Fixture(QStringLiteral("forms/aeat/") + QString::fromLatin1(diseno))).filas;
    QString leido;
    for (const QString& parte : QString::fromLatin1(campo).split(u'+')) {
        const auto f = std::find_if(filas.begin(), filas.end(), [&](const QStringList& x) { return x[2] == parte; });
        if (f == filas.end()) {
            ADD_FAILURE() << diseno << " no tiene el campo " << parte.toStdString();
            return {};
        }
        leido += registro.mid((*f)[4].toInt() - 1, (*f)[5].toInt());
    }
    return leido;
}

class CasillasInformativas : public SalidaInformativa {
protected:
    // The model's form for the period, loaded as the window loads it, for a taxpayer whose card
    // has a contact of its own (the form's must win).
    void Abrir(const char* modelo, const char* periodo) {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("TelefonoContacto"), QStringLiteral("900000000"));
        contribuyente.poner(QStringLiteral("PersonaContacto"), QStringLiteral("CONTACTO DE LA FICHA"));
        contribuyente.poner(QStringLiteral("CuentaCorrienteTributaria"), QStringLiteral("No"));
        impreso = ImpresoCargado();
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QString::fromLatin1(modelo), QString::fromLatin1(periodo),
                                            contribuyente));
        impreso.contexto.prefijo = QStringLiteral("E");
        impreso.contexto.codigo = kCodigo303;
    }

    void Teclear(int hoja, int casilla, const char* tecleado) {
        CampoImpreso& campo = impreso.campo(hoja, casilla);
        const QString t = QString::fromUtf8(tecleado);
        if (campo.esTexto())
            campo.ValorAlfa = t;
        else
            campo.ValorNume = t.toDouble();
    }

    // Saved as the window saves it and loaded again as it opens it: the file is written from the
    // store.
    void GuardarYAbrir() {
        Guardar();
        const ContextoImpreso contexto = impreso.contexto;
        impreso = ImpresoCargado();
        impreso.contexto = contexto;
        ImpresoAlmacenado almacen(Espacio(), DbDatos, DbLegal);
        ASSERT_TRUE(almacen.AbrirFicheros());
        ASSERT_TRUE(almacen.CargarImpreso(impreso));
        almacen.CerrarFicheros();
    }

    // The writer the output dialog runs for the model's telematic file.
    static ResultadoTelematico Grabar(const PeticionTelematica& p, EntornoTelematico& e) {
        if (p.modelo == u"303") return PDFImprime303(p, e);
        if (p.modelo == u"390") return PDFImprime390(p, e);
        if (p.modelo == u"180" || p.modelo == u"190" || p.modelo == u"347" || p.modelo == u"349")
            return PDFImprime32(p, e);
        return PDFImprimeAutoliquidacion(p, e);
    }

    // The telematic file written through the output's writer, its records: one a line for the
    // informative returns; for a framed one, the record of each design given, found by the
    // constants its design opens with ("<T30301>") after the frame's head.
    QStringList Escribir(const char* modelo, const char* periodo, const QStringList& disenos = {}) {
        Dialogos::Guion guion;
        ResponderSalida(guion, QString::fromLatin1(modelo), nullptr);
        const QString nombre = QStringLiteral("fichero.") + QString::fromLatin1(modelo);
        // A new file each time: what an earlier case wrote is not there to be replaced.
        QFile::remove(dir.ruta(QStringLiteral("destino/") + nombre));
        PeticionTelematica p = Peticion(QString::fromLatin1(modelo), QString::fromLatin1(periodo), nombre,
                                        QStringLiteral("destino/"));
        p.opcion = 4;
        EntornoTelematico e = Entorno();
        Grabar(p, e);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        QFile f(dir.ruta(QStringLiteral("destino/") + nombre));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QString texto = DecodificarCp1252(f.readAll());
        if (!disenos.isEmpty()) {
            QStringList registros;
            for (const QString& diseno : disenos) {
                const QList<CampoOficial> campos = LeerRegistroOficial(diseno);
                QString cabecera;
                for (const CampoOficial& c : campos) {
                    const auto k = Constante(c.contenido);
                    if (!k || c.pos != cabecera.size() + 1) break;
                    cabecera += *k;
                }
                const qsizetype i = texto.indexOf(cabecera, kCabeceraMarco);
                EXPECT_GE(i, kCabeceraMarco) << diseno.toStdString() << " " << cabecera.toStdString();
                registros << (i < 0 ? QString() : texto.mid(i, LongitudRegistro(campos)));
            }
            return registros;
        }
        QStringList registros = texto.split(QStringLiteral("\r\n"));
        if (!registros.isEmpty() && registros.last().isEmpty()) registros.removeLast();
        return registros;
    }

    // The head of a self-assessment's frame, before its first page record.
    static constexpr int kCabeceraMarco = 328;

    // Types the table, writes the file and reads every field back; the records are each checked
    // whole against their design.
    // A framed file's records are those of the designs given, in that order.
    void Comprobar(const char* modelo, const char* periodo, const QList<CasillaAlCampo>& tabla,
                   const QList<CasillaSinCampo>& sinCampo, int comprobadoHasta = -1,
                   const QStringList& disenos = {}) {
        Abrir(modelo, periodo);
        if (HasFatalFailure()) return;
        for (const CasillaAlCampo& c : tabla) Teclear(c.hoja, c.casilla, c.tecleado);
        for (const CasillaSinCampo& c : sinCampo) {
            SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.hoja).arg(c.casilla).toStdString());
            EXPECT_FALSE(impreso.campo(c.hoja, c.casilla).vacio()) << c.motivo;
        }
        GuardarYAbrir();
        if (HasFatalFailure()) return;
        const QStringList registros = Escribir(modelo, periodo, disenos);
        ASSERT_FALSE(registros.isEmpty());
        QSet<int> comprobados;
        for (const CasillaAlCampo& c : tabla) {
            SCOPED_TRACE(QStringLiteral("hoja %1, casilla %2").arg(c.hoja).arg(c.casilla).toStdString());
            ASSERT_LT(c.registro, registros.size());
            if (!comprobados.contains(c.registro)) {
                comprobados.insert(c.registro);
                const QString diseno = QString::fromLatin1(c.diseno);
                LeerRegistroComprobado(registros[c.registro], diseno,
                                       disenos.isEmpty() ? 500 : LongitudRegistro(LeerRegistroOficial(diseno)),
                                       comprobadoHasta);
            }
            EXPECT_EQ(CampoDelDiseno(registros[c.registro], c.diseno, c.campo).toStdString(), std::string(c.escrito))
                << c.diseno << " " << c.campo;
        }
    }
};

// Model 347: the declarant on page 33; three declared operations on page 1 (one by NIF with every
// mark, one a community operator by his NIF-IVA abroad, one under the cash criterion, which the
// design writes without quarters); one premises on page 31. The other sheets' blocks are the
// same boxes.
TEST_F(CasillasInformativas, Modelo347) {
    const char* const uno = "347_type1.csv";
    const char* const d = "347_type2_declarado.csv";
    const char* const i = "347_type2_inmueble.csv";
    const QList<CasillaAlCampo> tabla = {
        {33, 5, "00000000T", 0, uno, "4", "00000000T"},
        {33, 6, "RAZON SOCIAL DECLARANTE SL", 0, uno, "5", "RAZON SOCIAL DECLARANTE SL              "},
        {33, 8, "961234567", 0, uno, "7.1", "961234567"},
        {33, 7, "MARTA RUIZ SOLER", 0, uno, "7.2", "MARTA RUIZ SOLER                        "},
        {33, 10, "C", 0, uno, "9.1", "C"},
        {33, 12, "347", 0, uno, "10", "3471234567890"},
        {33, 13, "1234567890", 0, uno, "10", "3471234567890"},
        {1, 2, "11111111H", 1, d, "5", "11111111H"},
        {1, 4, "X", 1, d, "29", "X"},
        {1, 5, "22222222J", 1, d, "6", "22222222J"},
        {1, 6, "PRIMERO GARCIA LUIS", 1, d, "7", "PRIMERO GARCIA LUIS                     "},
        {1, 7, "46", 1, d, "9.1", "46"},
        {1, 9, "B", 1, d, "11", "B"},
        {1, 10, "X", 1, d, "14", "X"},
        {1, 11, "X", 1, d, "13", "X"},
        {1, 13, "X", 1, d, "28", "X"},
        {1, 14, "7000.5", 1, d, "15", "000000000700050"},
        {1, 15, "2015", 1, d, "17", "2015"},
        {1, 16, "12345.67", 1, d, "12", " 000000001234567"},
        {1, 17, "-1000", 1, d, "16", "N000000000100000"},
        {1, 19, "1000.01", 1, d, "18", " 000000000100001"},
        {1, 20, "2000.02", 1, d, "20", " 000000000200002"},
        {1, 21, "3000.03", 1, d, "22", " 000000000300003"},
        {1, 22, "6345.61", 1, d, "24", " 000000000634561"},
        {1, 23, "-100", 1, d, "19", "N000000000010000"},
        {1, 24, "-200", 1, d, "21", "N000000000020000"},
        {1, 25, "-300", 1, d, "23", "N000000000030000"},
        {1, 26, "-400", 1, d, "25", "N000000000040000"},
        {1, 28, "FR12345678901", 2, d, "26", "FR12345678901    "},
        {1, 31, "SOCIETE FRANCAISE SARL", 2, d, "7", "SOCIETE FRANCAISE SARL                  "},
        {1, 32, "99", 2, d, "9.1", "99"},
        {1, 33, "FR", 2, d, "9.2", "FR"},
        {1, 34, "A", 2, d, "11", "A"},
        {1, 41, "5000", 2, d, "12", " 000000000500000"},
        {1, 52, "33333333P", 3, d, "5", "33333333P"},
        {1, 56, "TERCERO CAJA SL", 3, d, "7", "TERCERO CAJA SL                         "},
        {1, 57, "28", 3, d, "9.1", "28"},
        {1, 59, "B", 3, d, "11", "B"},
        {1, 62, "X", 3, d, "27", "X"},
        {1, 66, "4000", 3, d, "12", " 000000000400000"},
        {1, 68, "3500", 3, d, "30", " 000000000350000"},
        // The tenant of block 1's rent, which the design asks of a lessor.
        {31, 4, "11111111H", 4, i, "5", "11111111H"},
        {31, 5, "55555555K", 4, i, "6", "55555555K"},
        {31, 6, "INQUILINO LOCAL SL", 4, i, "7", "INQUILINO LOCAL SL                      "},
        {31, 7, "3600", 4, i, "10", " 000000000360000"},
        {31, 8, "9872023VH5797S0001WX", 4, i, "12", "9872023VH5797S0001WX     "},
        {31, 9, "1", 4, i, "11", "1"},
        {31, 10, "CL", 4, i, "13.1", "CL   "},
        {31, 11, "MAYOR", 4, i, "13.2", "MAYOR                                             "},
        {31, 12, "NUM", 4, i, "13.3", "NUM"},
        {31, 13, "7", 4, i, "13.4", "7    "},
        {31, 14, "BIS", 4, i, "13.5", "BIS"},
        {31, 15, "B1", 4, i, "13.6", "B1 "},
        {31, 16, "P2", 4, i, "13.7", "P2 "},
        {31, 17, "E3", 4, i, "13.8", "E3 "},
        {31, 18, "4", 4, i, "13.9", "4  "},
        {31, 19, "D", 4, i, "13.10", "D  "},
        {31, 20, "CENTRO COMERCIAL", 4, i, "13.11", "CENTRO COMERCIAL                        "},
        {31, 22, "BENIMACLET", 4, i, "13.12", "BENIMACLET                    "},
        {31, 21, "VALENCIA", 4, i, "13.13", "VALENCIA                      "},
        {31, 23, "46250", 4, i, "13.14", "46250"},
        {31, 25, "46", 4, i, "13.15", "46"},
        {31, 26, "46020", 4, i, "13.16", "46020"},
    };
    const QList<CasillaSinCampo> sinCampo = {
        {1, 3, "the NIF-IVA of a party with a NIF: the design takes one or the other (typed in block 2)"},
        {1, 8, "the country of a resident: the design has it only for province 99 (typed in block 2)"},
        {1, 12, "the cash criterion: its record has no quarters (typed in block 3)"},
        {1, 18, "the amount under the cash criterion, written only with its mark (typed in block 3)"},
        {31, 24, "the province's name: the design has only its code"},
        {33, 11, "substitutive: the design takes one of complementary and substitutive, and C is typed"},
        {33, 1, "the number of declared: the file counts the records it writes"},
        {33, 2, "the total of the declared: the file adds up the amounts it writes"},
        {33, 3, "the number of premises: the file counts the records it writes"},
        {33, 4, "the total of the premises: the file adds up the amounts it writes"},
        {33, 18, "the day of the declaration: the design has no date"},
        {33, 19, "the month of the declaration: the design has no date"},
        {33, 20, "the year of the declaration: the design has no date"},
        {33, 100, "the form's own sums of each sheet (boxes 100 to 129)"},
    };
    Comprobar("347", "A", tabla, sinCampo);
}

// Model 349: the declarant on page 4, an operator on page 1 and a rectification on page 3 (pages 2
// and 3's other rows are the same boxes).
TEST_F(CasillasInformativas, Modelo349) {
    const char* const uno = "349_type1.csv";
    const char* const o = "349_type2_operador.csv";
    const char* const r = "349_type2_rectificaciones.csv";
    const QList<CasillaAlCampo> tabla = {
        {4, 0, "12345678Z", 0, uno, "4", "12345678Z"},
        {4, 2, "961234567", 0, uno, "7.1", "961234567"},
        {4, 3, "MARTA RUIZ SOLER", 0, uno, "7.2", "MARTA RUIZ SOLER                        "},
        {4, 8, "X", 0, uno, "9.1", "C"},
        {4, 10, "3490000000001", 0, uno, "10", "3490000000001"},
        {4, 6, "1T", 0, uno, "11", "1T"},
        {4, 7, "X", 0, uno, "16", "X"},
        {4, 4, "22222222J", 0, uno, "18", "22222222J"},
        {1, 10, "DE", 1, o, "6.1", "DE"},
        {1, 11, "123456789", 1, o, "6.2", "123456789      "},
        {1, 12, "OPERADOR ALEMAN GMBH", 1, o, "7", "OPERADOR ALEMAN GMBH                    "},
        {1, 13, "E", 1, o, "8", "E"},
        {1, 14, "1500.25", 1, o, "9", "0000000150025"},
        {3, 10, "FR", 2, r, "6.1", "FR"},
        {3, 11, "98765432101", 2, r, "6.2", "98765432101    "},
        {3, 12, "CLIENT FRANCAIS SA", 2, r, "7", "CLIENT FRANCAIS SA                      "},
        {3, 13, "E", 2, r, "8", "E"},
        {3, 14, "2015", 2, r, "10.1", "2015"},
        {3, 15, "4T", 2, r, "10.2", "4T"},
        {3, 16, "800", 2, r, "10.3", "0000000080000"},
        {3, 17, "1000", 2, r, "10.4", "0000000100000"},
    };
    const QList<CasillaSinCampo> sinCampo = {
        {4, 1, "the declarant's name: the file takes the taxpayer's card, as the box shows it"},
        {4, 9, "substitutive: the design takes one of complementary and substitutive, and C is typed"},
        {4, 5, "the year: the file's own, 2016, in every record's head"},
        {4, 11, "the number of operators: the file counts the records it writes"},
        {4, 12, "the operators' total: the file adds up the bases it writes"},
        {4, 13, "the number of rectifications: the file counts the records it writes"},
        {4, 14, "the rectifications' total: the file adds up the bases it writes"},
        {1, 0, "the declarant's NIF on the sheet: page 4's, in every record's head"},
        {1, 1, "the declarant's name on the sheet: the design's detail records have none"},
    };
    Comprobar("349", "1", tabla, sinCampo);
}

// Model 180: the declarant on page 11 and the first lessor on page 1 (the other blocks and
// sheets are the same boxes).
TEST_F(CasillasInformativas, Modelo180) {
    const char* const uno = "180_type1.csv";
    const char* const a = "180_type2.csv";
    const QList<CasillaAlCampo> tabla = {
        {11, 1, "00000000T", 0, uno, "4", "00000000T"},
        {11, 4, "RAZON SOCIAL DECLARANTE SL", 0, uno, "5", "RAZON SOCIAL DECLARANTE SL              "},
        {11, 5, "961234567", 0, uno, "7.1", "961234567"},
        {11, 6, "MARTA RUIZ SOLER", 0, uno, "7.2", "MARTA RUIZ SOLER                        "},
        {11, 8, "S", 0, uno, "9.2", "S"},
        {11, 9, "1801234567890", 0, uno, "10", "1801234567890"},
        {1, 2, "11111111H", 1, a, "5", "11111111H"},
        {1, 3, "22222222J", 1, a, "6", "22222222J"},
        {1, 4, "PRIMERO GARCIA LUIS", 1, a, "7", "PRIMERO GARCIA LUIS                     "},
        {1, 5, "46", 1, a, "8", "46"},
        {1, 6, "2", 1, a, "9", "2"},
        {1, 7, "1000.5", 1, a, "10", " 0000000100050"},
        {1, 8, "19", 1, a, "11", "1900"},
        {1, 9, "190.1", 1, a, "12", "0000000019010"},
        {1, 10, "2015", 1, a, "13", "2015"},
        {1, 11, "1", 1, a, "14", "1"},
        {1, 12, "9872023VH5797S0001WX", 1, a, "15", "9872023VH5797S0001WX"},
        {1, 13, "CL", 1, a, "16.1", "CL   "},
        {1, 14, "MAYOR", 1, a, "16.2", "MAYOR                                             "},
        {1, 15, "NUM", 1, a, "16.3", "NUM"},
        {1, 16, "7", 1, a, "16.4", "7    "},
        {1, 17, "BIS", 1, a, "16.5", "BIS"},
        {1, 18, "B1", 1, a, "16.6", "B1 "},
        {1, 19, "P2", 1, a, "16.7", "P2 "},
        {1, 20, "E3", 1, a, "16.8", "E3 "},
        {1, 21, "4", 1, a, "16.9", "4  "},
        {1, 22, "D", 1, a, "16.10", "D  "},
        {1, 23, "CENTRO COMERCIAL", 1, a, "16.11", "CENTRO COMERCIAL                        "},
        {1, 24, "BENIMACLET", 1, a, "16.12", "BENIMACLET                    "},
        {1, 25, "VALENCIA", 1, a, "16.13", "VALENCIA                      "},
        {1, 26, "46250", 1, a, "16.14", "46250"},
        {1, 28, "46", 1, a, "16.15", "46"},
        {1, 29, "46020", 1, a, "16.16", "46020"},
    };
    const QList<CasillaSinCampo> sinCampo = {
        {1, 27, "the province's name: the design has only its code"},
        {11, 7, "complementary: the design takes one of the two, and its earlier number only with S"},
        {11, 10, "the number of lessors: the file counts the records it writes"},
        {11, 11, "the bases' total: the file adds up the bases it writes"},
        {11, 12, "the withholdings' total: the file adds up the withholdings it writes"},
        {11, 18, "the day of the declaration: the design has no date"},
        {11, 19, "the month of the declaration: the design has no date"},
        {11, 20, "the year of the declaration: the design has no date"},
    };
    Comprobar("180", "A", tabla, sinCampo);
}

// Model 190: the declarant on page 35 and the first perceptor on page 1 (the other slots and
// sheets are the same boxes); read by the agency's nearest design, 2017's.
TEST_F(CasillasInformativas, Modelo190) {
    const char* const uno = "190_2017_type1.csv";
    const char* const p = "190_2017_type2.csv";
    const QList<CasillaAlCampo> tabla = {
        {35, 6, "00000000T", 0, uno, "4", "00000000T"},
        {35, 5, "961234567", 0, uno, "7.1", "961234567"},
        {35, 13, "MARTA RUIZ SOLER", 0, uno, "7.2", "MARTA RUIZ SOLER                        "},
        {1, 4, "11111111H", 1, p, "5", "11111111H"},
        {1, 6, "PRIMERO GARCIA LUIS", 1, p, "7", "PRIMERO GARCIA LUIS                     "},
        {1, 7, "46", 1, p, "8", "46"},
        {1, 8, "B", 1, p, "9", "B"},
        {1, 9, "1", 1, p, "10", "01"},
        {1, 12, "2015", 1, p, "13", "2015"},
        {1, 10, "20000.5", 1, p, "11.1+11.2", " 0000002000050"},
        {1, 11, "3000.25", 1, p, "11.3", "0000000300025"},
        {1, 13, "500", 1, p, "12.1+12.2", " 0000000050000"},
        {1, 14, "95", 1, p, "12.3", "0000000009500"},
        {1, 15, "45", 1, p, "12.4", "0000000004500"},
        {1, 16, "X", 1, p, "14", "1"},
        {1, 17, "1960", 1, p, "15.1", "1960"},
        {1, 18, "2", 1, p, "15.2", "2"},
        {1, 19, "33333333P", 1, p, "15.3", "33333333P"},
        {1, 20, "1", 1, p, "15.4", "1"},
        {1, 24, "100", 1, p, "15.8", "0000000010000"},
        {1, 25, "200", 1, p, "15.9", "0000000020000"},
        {1, 26, "300", 1, p, "15.10", "0000000030000"},
        {1, 27, "400", 1, p, "15.11", "0000000040000"},
        {1, 28, "2", 1, p, "15.12.1", "2"},
        {1, 29, "1", 1, p, "15.12.2", "1"},
        {1, 30, "4", 1, p, "15.12.3", "04"},
        {1, 31, "3", 1, p, "15.12.4", "03"},
        {1, 32, "6", 1, p, "15.13.1", "06"},
        {1, 33, "5", 1, p, "15.13.2", "05"},
        {1, 34, "8", 1, p, "15.13.3", "08"},
        {1, 35, "7", 1, p, "15.13.4", "07"},
        {1, 36, "11", 1, p, "15.13.5", "11"},
        {1, 37, "10", 1, p, "15.13.6", "10"},
        {1, 38, "3", 1, p, "15.14.1", "3"},
        {1, 39, "2", 1, p, "15.14.2", "2"},
        {1, 40, "5", 1, p, "15.14.3", "5"},
        {1, 41, "4", 1, p, "15.14.4", "4"},
        {1, 42, "7", 1, p, "15.15.1", "7"},
        {1, 43, "6", 1, p, "15.15.2", "6"},
        {1, 44, "9", 1, p, "15.15.3", "9"},
        {1, 45, "8", 1, p, "15.15.4", "8"},
        {1, 46, "1", 1, p, "15.15.5", "1"},
        {1, 47, "2", 1, p, "15.15.6", "2"},
        {1, 137, "1", 1, p, "15.16.1", "1"},
        {1, 138, "2", 1, p, "15.16.2", "2"},
        {1, 139, "3", 1, p, "15.16.3", "3"},
        {1, 136, "1", 1, p, "15.17", "1"},
        {1, 150, "1000", 1, p, "16.1+16.2", " 0000000100000"},
        {1, 151, "150", 1, p, "16.3", "0000000015000"},
        // 2016's field: thirteen digits from 282, where 2017's put a sign first.
        {1, 152, "50", 1, p, "17.1+17.2", "0000000005000 "},
    };
    const QList<CasillaSinCampo> sinCampo = {
        {1, 21, "the contract: the design has it for key A only, and B is typed"},
        {1, 23, "geographic mobility: the design has it for key A only, and B is typed"},
        {35, 20, "the perceptions' total: the file adds up the amounts it writes"},
        {35, 21, "the withholdings' total: the file adds up the amounts it writes"},
        {35, 26, "who signs the declaration: the design has no field for it"},
        {35, 27, "in what capacity he signs: the design has no field for it"},
    };
    // Checked whole up to 281, where 2016's design and 2017's part.
    Comprobar("190", "A", tabla, sinCampo, 281);
}

// The self-assessments and summaries the page-record engine writes from their layouts: every box
// without an official number that the layout reads (marks, texts, keys, the bank account), typed
// with a value of its own, reaches its field of the design. The official amounts are read back by
// their numbers, box by box, in autoliquidacion_oficial_test (111, 115, 130), telematico_303_test
// and telematico_390_test; the declarant's identification, year and period come from the card
// and the period chosen. A mark typed "X" or "x" is written as the design codes a yes.
TEST_F(CasillasInformativas, ModelosDeLaHojaDeRegistro) {
    const char* const r111 = "111_page01.csv";
    const char* const r115 = "115_page01.csv";
    const char* const r130 = "130_page01.csv";
    const char* const p1 = "303_page01.csv";
    const char* const p2 = "303_page02.csv";
    const char* const p3 = "303_page03.csv";
    const char* const h1 = "390_2017_page01.csv";
    const char* const h7 = "390_2017_page07.csv"; // form page 8
    const char* const iban = "ES91 2100 0418 4502 0005 1332";
    const char* const ibanEscrito = "ES9121000418450200051332          ";
    const struct {
        const char* modelo; // as the form is stored (111 as "110")
        const char* periodo;
        QStringList disenos;
        QList<CasillaAlCampo> tabla;
    } modelos[] = {
        {"110", "1", {r111},
         {{1, 55, "X", 0, r111, "42", "X"},
          {1, 56, "1110000000001", 0, r111, "43", "1110000000001"},
          {1, 26, iban, 0, r111, "45", ibanEscrito}}},
        {"115", "1", {r115},
         {{1, 55, "x", 0, r115, "17", "X"},
          {1, 56, "1150000000001", 0, r115, "18", "1150000000001"},
          {1, 7, iban, 0, r115, "19", ibanEscrito}}},
        {"130", "1", {r130},
         {{1, 44, "X", 0, r130, "31", "X"},
          {1, 45, "1300000000001", 0, r130, "32", "1300000000001"},
          {1, 23, iban, 0, r130, "33", ibanEscrito}}},
        {"303", "1", {p1, p2, p3},
         {{1, 72, "X", 0, p1, "9", "1"},
          {1, 73, "2", 0, p1, "10", "2"},
          {1, 74, "x", 0, p1, "11", "1"},
          {1, 75, "X", 0, p1, "12", "1"},
          {1, 76, "15-03-2016", 0, p1, "13", "15032016"},
          {1, 77, "1", 0, p1, "14", "1"},
          {1, 78, "X", 0, p1, "15", "1"},
          {1, 79, "X", 0, p1, "16", "1"},
          {1, 80, "X", 0, p1, "17", "1"},
          {1, 81, "X", 0, p1, "18", "1"},
          // The epigraph as the help gives it, with its dot; its auxiliary indicator follows it.
          {2, 10, "691.9", 1, p2, "14", "6919"},
          {2, 10, "691.9", 1, p2, "88", "1"},
          {2, 48, "6521", 1, p2, "42", "6521"},
          {2, 48, "6521", 1, p2, "89", " "},
          {4, 37, "X", 2, p3, "20", "X"},
          {4, 38, "3030000000001", 2, p3, "21", "3030000000001"},
          {4, 35, "X", 2, p3, "22", "X"},
          {4, 41, iban, 2, p3, "23", ibanEscrito},
          {4, 58, "1", 2, p3, "24", "1"},
          {4, 59, "6521", 2, p3, "25", "6521"},
          {4, 61, "2", 2, p3, "26", "2"},
          {4, 62, "7411", 2, p3, "27", "7411"},
          {4, 64, "3", 2, p3, "28", "3"},
          {4, 65, "8612", 2, p3, "29", "8612"},
          {4, 67, "4", 2, p3, "30", "4"},
          {4, 68, "9111", 2, p3, "31", "9111"},
          {4, 70, "5", 2, p3, "32", "5"},
          {4, 71, "6599", 2, p3, "33", "6599"},
          {4, 73, "6", 2, p3, "34", "6"},
          {4, 74, "4531", 2, p3, "35", "4531"},
          {4, 56, "X", 2, p3, "36", "X"}}},
        {"390", "A", {h1, h7},
         {{1, 4, "X", 0, h1, "12", "1"},
          {1, 5, "X", 0, h1, "13", "1"},
          {1, 6, "0001234", 0, h1, "14", "0001234"},
          {1, 7, "X", 0, h1, "15", "1"},
          {1, 8, "x", 0, h1, "16", "1"},
          {1, 9, "X", 0, h1, "17", "1"},
          {1, 11, "B12345674", 0, h1, "18", "B12345674"},
          {1, 13, "X", 0, h1, "19", "2"},
          {1, 52, "X", 0, h1, "20", "1"},
          {1, 55, "X", 0, h1, "21", "2"},
          {1, 56, "X", 0, h1, "22", "1"},
          {1, 14, "X", 0, h1, "23", "1"},
          {1, 15, "x", 0, h1, "24", "1"},
          {1, 16, "3900000000001", 0, h1, "25", "3900000000001"},
          {1, 19, "COMERCIO MENOR", 0, h1, "26", "COMERCIO MENOR                          "},
          {1, 20, "1", 0, h1, "27", "1"},
          {1, 21, "6521", 0, h1, "28", "6521"},
          {1, 22, "ASESORIA", 0, h1, "29", "ASESORIA                                "},
          {1, 23, "2", 0, h1, "30", "2"},
          {1, 24, "7411", 0, h1, "31", "7411"},
          {1, 25, "ALQUILER DE LOCALES", 0, h1, "32", "ALQUILER DE LOCALES                     "},
          {1, 26, "3", 0, h1, "33", "3"},
          {1, 27, "8612", 0, h1, "34", "8612"},
          {1, 28, "HUERTA", 0, h1, "35", "HUERTA                                  "},
          {1, 29, "4", 0, h1, "36", "4"},
          {1, 30, "9111", 0, h1, "37", "9111"},
          {1, 31, "PESCA", 0, h1, "38", "PESCA                                   "},
          {1, 32, "5", 0, h1, "39", "5"},
          {1, 33, "6599", 0, h1, "40", "6599"},
          {1, 34, "OTRAS", 0, h1, "41", "OTRAS                                   "},
          {1, 35, "6", 0, h1, "42", "6"},
          {1, 36, "4531", 0, h1, "43", "4531"},
          {1, 17, "X", 0, h1, "44", "1"},
          {1, 18, "33333333P", 0, h1, "45", "33333333P"},
          {1, 80, "CONJUNTA SL", 0, h1, "46", "CONJUNTA SL                          "},
          {1, 40, "44444444A", 0, h1, "47", "44444444A"},
          {1, 41, "LOPEZ MARTIN PEDRO", 0, h1, "48",
           "LOPEZ MARTIN PEDRO                                                              "},
          {1, 42, "CL", 0, h1, "49", "CL"},
          {1, 43, "MAYOR", 0, h1, "50", "MAYOR            "},
          {1, 44, "7", 0, h1, "51", "7    "},
          {1, 45, "B", 0, h1, "52", "B "},
          {1, 46, "2", 0, h1, "53", "2 "},
          {1, 47, "A", 0, h1, "54", "A "},
          {1, 48, "961 23 45 67", 0, h1, "55", "961234567"},
          {1, 49, "VALENCIA", 0, h1, "56", "VALENCIA            "},
          {1, 50, "CASTELLON", 0, h1, "57", "CASTELLON      "},
          {1, 51, "46020", 0, h1, "58", "46020"},
          {1, 59, "EMPRESA UNO SA", 0, h1, "59",
           "EMPRESA UNO SA                                                                  "},
          {1, 61, "A11111111", 0, h1, "60", "A11111111"},
          {1, 65, "NOTARIA UNO", 0, h1, "62", "NOTARIA UNO "},
          {1, 66, "EMPRESA DOS SA", 0, h1, "63",
           "EMPRESA DOS SA                                                                  "},
          {1, 68, "A22222222", 0, h1, "64", "A22222222"},
          {1, 72, "NOTARIA DOS", 0, h1, "66", "NOTARIA DOS "},
          {1, 73, "EMPRESA TRES SA", 0, h1, "67",
           "EMPRESA TRES SA                                                                 "},
          {1, 75, "A33333333", 0, h1, "68", "A33333333"},
          {1, 79, "NOTARIA TRES", 0, h1, "70", "NOTARIA TRES"},
          {8, 20, "PRORRATA UNO", 1, h7, "17", "PRORRATA UNO                            "},
          {8, 26, "PRORRATA DOS", 1, h7, "23", "PRORRATA DOS                            "},
          {8, 32, "PRORRATA TRES", 1, h7, "29", "PRORRATA TRES                           "},
          {8, 38, "PRORRATA CUATRO", 1, h7, "35", "PRORRATA CUATRO                         "},
          {8, 44, "PRORRATA CINCO", 1, h7, "41", "PRORRATA CINCO                          "}}},
    };
    for (const auto& m : modelos) {
        SCOPED_TRACE(m.modelo);
        Comprobar(m.modelo, m.periodo, m.tabla, {}, -1, m.disenos);
    }
}

// Every mark box a layout writes as a yes takes "X" (or the letter the file writes for it, as the
// 349's "C" and "S") or nothing. Typed with anything else ("N" for no, "S" or "SI" for yes, a "1")
// it is named as the form shows it, never filed as a yes (the 349's
// "N" in "Mensual" was filed "X", the 390's "N" was "1"), and a yes box and its no box marked
// together are named as one fault; all the file's refusals come in one notice and no file is
// written.
TEST_F(CasillasInformativas, UnaMarcaQueNoEsXSeNombraSinFichero) {
    const QList<Tecleo> ninguno;
    const QList<Tecleo> actividad390 = {{1, 19, "TIENDA"}, {1, 20, "1"}, {1, 21, "6521"}};
    const QList<Tecleo> caja390 = {{1, 19, "TIENDA"}, {1, 20, "1"}, {1, 21, "6521"}, {1, 54, "X"},
                                   {1, 56, "X"}};
    const auto linea = [](const char* hoja, const char* casilla, const char* texto) {
        return QStringLiteral("La casilla «%1» de la hoja %2 tiene «%3»: se marca con «X» o se deja en blanco.")
            .arg(QString::fromUtf8(casilla), QString::fromLatin1(hoja), QString::fromUtf8(texto));
    };
    const struct {
        const char* modelo;
        const char* periodo;
        const QList<Tecleo>& base;
        QList<Tecleo> marcas;
        QStringList lineas;
    } casos[] = {
        {"349", "1", ninguno, {{4, 7, "N"}, {4, 8, "SI"}, {4, 9, "N"}},
         {linea("4", "Declaración complementaria", "SI"), linea("4", "Declaración sustitutiva", "N"),
          linea("4", "Declaración mensual", "N")}},
        {"390", "A", actividad390,
         {{1, 4, "N"}, {1, 5, "S"}, {1, 7, "SI"}, {1, 8, "1"}, {1, 14, "N"}, {1, 15, "NO"}, {1, 17, "N"}},
         {linea("1", "Registro de devolución mensual en algún período del ejercicio", "N"),
          linea("1", "Régimen especial del grupo de entidades", "S"),
          linea("1", "La entidad declarante es la dominante del grupo", "SI"),
          linea("1", "La entidad declarante es dependiente del grupo", "1"),
          linea("1", "Declaración sustitutiva", "N"),
          linea("1", "Declaración sustitutiva por rectificación de cuotas deducidas en caso de concurso de acreedores",
                "NO"),
          linea("1", "Operaciones con terceras personas [D]", "N")}},
        {"390", "A", actividad390, {{1, 9, "N"}, {1, 13, "S"}, {1, 52, "SI"}, {1, 55, "1"}, {1, 56, "NO"}},
         {linea("1", "Art. 163 sexies.cinco LIVA en el grupo de entidades — Sí", "N"),
          linea("1", "Último período en el régimen especial del grupo de entidades — No", "S"),
          linea("1", "Declarado en concurso de acreedores durante el ejercicio — Sí", "SI"),
          linea("1", "Opción por el régimen especial del criterio de caja — No", "1"),
          linea("1", "Destinatario de operaciones a las que se aplique el régimen especial del criterio de caja — Sí",
                "NO")}},
        // Past ten, the notice says how many more there are.
        {"390", "A", actividad390,
         {{1, 4, "N"}, {1, 5, "N"}, {1, 7, "N"}, {1, 8, "N"}, {1, 9, "N"}, {1, 10, "N"}, {1, 12, "N"},
          {1, 13, "N"}, {1, 52, "N"}, {1, 53, "N"}, {1, 54, "N"}, {1, 55, "N"}},
         {linea("1", "Registro de devolución mensual en algún período del ejercicio", "N"),
          linea("1", "Régimen especial del grupo de entidades", "N"),
          linea("1", "La entidad declarante es la dominante del grupo", "N"),
          linea("1", "La entidad declarante es dependiente del grupo", "N"),
          linea("1", "Art. 163 sexies.cinco LIVA en el grupo de entidades — Sí", "N"),
          linea("1", "Art. 163 sexies.cinco LIVA en el grupo de entidades — No", "N"),
          linea("1", "Último período en el régimen especial del grupo de entidades — Sí", "N"),
          linea("1", "Último período en el régimen especial del grupo de entidades — No", "N"),
          linea("1", "Declarado en concurso de acreedores durante el ejercicio — Sí", "N"),
          linea("1", "Declarado en concurso de acreedores durante el ejercicio — No", "N"),
          QStringLiteral("... y 2 campos más.")}},
        {"390", "A", caja390, {{1, 55, "X"}, {1, 57, "x"}},
         {QStringLiteral("La casilla «Opción por el régimen especial del criterio de caja — Sí» de la hoja 1 y la "
                         "casilla «Opción por el régimen especial del criterio de caja — No» de la hoja 1 están "
                         "marcadas a la vez: se marca sólo una."),
          QStringLiteral("La casilla «Destinatario de operaciones a las que se aplique el régimen especial del "
                         "criterio de caja — Sí» de la hoja 1 y la casilla «Destinatario de operaciones a las que "
                         "se aplique el régimen especial del criterio de caja — No» de la hoja 1 están marcadas a "
                         "la vez: se marca sólo una.")}},
        {"303", "1", ninguno,
         {{1, 72, "N"}, {1, 74, "S"}, {1, 75, "N"}, {1, 78, "SI"}, {1, 79, "1"}, {1, 80, "N"}, {1, 81, "N"},
          {4, 37, "N"}, {4, 35, "S"}, {4, 56, "N"}},
         {linea("1", "Inscrito en el Registro de devolución mensual", "N"),
          linea("1", "Autoliquidación conjunta", "S"),
          linea("1", "Declarado en concurso de acreedores en el presente período de liquidación", "N"),
          linea("1", "Opción por el régimen especial de criterio de Caja", "SI"),
          linea("1", "Destinatario de las operaciones a las que se aplique el régimen especial del criterio de Caja",
                "1"),
          linea("1", "Opción por la aplicación de la prorrata especial", "N"),
          linea("1", "Revocación de la opción por la aplicación de la prorrata especial", "N"),
          linea("4", "Autoliquidación complementaria", "N"), linea("4", "Declaración sin actividad", "S"),
          linea("4", "Operaciones con terceras personas [D]", "N")}},
        {"110", "1", ninguno, {{1, 55, "N"}},
         {linea("1", "Autoliquidación complementaria de otra autoliquidación anterior por el mismo concepto", "N")}},
        {"115", "1", ninguno, {{1, 55, "S"}},
         {linea("1", "Autoliquidación complementaria de otra autoliquidación anterior por el mismo concepto", "S")}},
        {"130", "1", ninguno, {{1, 44, "N"}}, {linea("1", "Autoliquidación complementaria", "N")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(c.modelo), c.lineas.first()).toStdString());
        Abrir(c.modelo, c.periodo);
        if (HasFatalFailure()) return;
        for (const Tecleo& b : c.base) Teclear(b.hoja, b.casilla, b.texto);
        for (const Tecleo& m : c.marcas) Teclear(m.hoja, m.casilla, m.texto);
        GuardarYAbrir();
        if (HasFatalFailure()) return;
        const QString modelo = c.modelo == std::string("110") ? QStringLiteral("111") : QString::fromLatin1(c.modelo);
        Dialogos::Guion guion;
        ResponderSalida(guion, modelo, c.lineas.join(u'\n').toUtf8().constData());
        const QString nombre = QStringLiteral("refusado.") + modelo;
        QFile::remove(dir.ruta(QStringLiteral("destino/") + nombre));
        PeticionTelematica p = Peticion(QString::fromLatin1(c.modelo), QString::fromLatin1(c.periodo), nombre,
                                        QStringLiteral("destino/"));
        p.opcion = 4;
        EntornoTelematico e = Entorno();
        const ResultadoTelematico r = Grabar(p, e);
        EXPECT_FALSE(r.terminado);
        EXPECT_FALSE(QFile::exists(dir.ruta(QStringLiteral("destino/") + nombre)));
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        // The form keeps what was typed.
        for (const Tecleo& m : c.marcas)
            EXPECT_EQ(impreso.campo(m.hoja, m.casilla).ValorAlfa, QString::fromUtf8(m.texto));
    }
}

// The "A deducir" box, which each form reserves to a complementary return, is named when the
// return is not marked complementary (a mark of blanks is none, and the number of the earlier
// return is no mark), and no file is written; marked, the file is written. The amount checked is
// the one written: 0,004 is a zero.
TEST_F(CasillasInformativas, ElADeducirSoloEnUnaComplementaria) {
    const auto aDeducir = [](const char* casilla, int hoja) {
        return QStringLiteral("La casilla [%1] de la hoja %2 tiene 150,00, pero sólo se rellena en una autoliquidación "
                              "complementaria: marque «Autoliquidación complementaria» o déjela en cero.")
            .arg(QString::fromLatin1(casilla))
            .arg(hoja);
    };
    const auto sinMarca = [](int hoja) {
        return QStringLiteral("La casilla «Número de justificante de la autoliquidación anterior» (hoja %1) tiene "
                              "«1234567890123» sin la marca «Autoliquidación complementaria»: el número sólo se "
                              "consigna en una complementaria.")
            .arg(hoja);
    };
    const struct {
        const char* modelo;
        int hoja;
        int aDeducir;
        const char* impresa;
        int marca;
        int justificante;
    } modelos[] = {
        {"110", 1, 23, "29", 55, 56},
        {"115", 1, 4, "04", 55, 56},
        {"130", 1, 14, "18", 44, 45},
        {"303", 4, 16, "70", 37, 38},
    };
    const struct {
        const char* importe;
        const char* marca;
        const char* justificante;
        bool grabado;
        bool errorADeducir;
        bool errorSinMarca;
    } casos[] = {
        {"150", "", "", false, true, false},
        {"150", "X", "1234567890123", true, false, false},
        {"150", "   ", "", false, true, false},
        {"150", "", "1234567890123", false, true, true},
        {"0.004", "", "", true, false, false},
    };
    for (const auto& m : modelos) {
        for (const auto& c : casos) {
            SCOPED_TRACE(QStringLiteral("%1 %2 «%3» «%4»")
                             .arg(QString::fromLatin1(m.modelo), QString::fromLatin1(c.importe),
                                  QString::fromLatin1(c.marca), QString::fromLatin1(c.justificante))
                             .toStdString());
            Abrir(m.modelo, "1");
            if (HasFatalFailure()) return;
            Teclear(m.hoja, m.aDeducir, c.importe);
            Teclear(m.hoja, m.marca, c.marca);
            Teclear(m.hoja, m.justificante, c.justificante);
            GuardarYAbrir();
            if (HasFatalFailure()) return;
            const QString modelo = m.modelo == std::string("110") ? QStringLiteral("111") : QString::fromLatin1(m.modelo);
            QStringList errores;
            if (c.errorADeducir) errores << aDeducir(m.impresa, m.hoja);
            if (c.errorSinMarca) errores << sinMarca(m.hoja);
            Dialogos::Guion guion;
            const QByteArray error = errores.join(u'\n').toUtf8();
            ResponderSalida(guion, modelo, c.grabado ? nullptr : error.constData());
            const QString nombre = QStringLiteral("complementaria.") + modelo;
            QFile::remove(dir.ruta(QStringLiteral("destino/") + nombre));
            PeticionTelematica p = Peticion(QString::fromLatin1(m.modelo), QStringLiteral("1"), nombre,
                                            QStringLiteral("destino/"));
            p.opcion = 4;
            EntornoTelematico e = Entorno();
            const ResultadoTelematico r = Grabar(p, e);
            EXPECT_EQ(r.terminado, c.grabado);
            EXPECT_EQ(QFile::exists(dir.ruta(QStringLiteral("destino/") + nombre)), c.grabado);
            EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        }
    }
}

// The complementary (or, in the 390, substitutive) mark and the 13-digit number of the earlier
// return go together, as the forms' instructions ask: the mark without the number, the number
// without the mark and a number that is not one of 13 digits are each named and no file is
// written; both, and the file carries them, read back through the design.
TEST_F(CasillasInformativas, LaComplementariaLlevaElNumeroAnterior) {
    const QList<Tecleo> ninguno;
    const QList<Tecleo> actividad390 = {{1, 19, "TIENDA"}, {1, 20, "1"}, {1, 21, "6521"}};
    // The self-assessments' complementary mark and receipt number, on their page.
    const auto autoliquidacion = [](int hoja) {
        const QString numero = QStringLiteral("La casilla «Número de justificante de la autoliquidación anterior» "
                                              "(hoja %1) tiene ").arg(hoja);
        return std::array<QStringList, 4>{
            QStringList{QStringLiteral("La casilla «Autoliquidación complementaria» (hoja %1) está marcada sin el "
                                       "número de justificante de la autoliquidación anterior, que las "
                                       "instrucciones del modelo piden con ella.")
                            .arg(hoja)},
            QStringList{numero + QStringLiteral("«1234567890123» sin la marca «Autoliquidación complementaria»: el "
                                                "número sólo se consigna en una complementaria.")},
            QStringList{numero + QStringLiteral("«12345»: el justificante de la autoliquidación anterior es un "
                                                "número de 13 cifras.")},
            QStringList{numero + QStringLiteral("«123456789012»: el justificante de la autoliquidación anterior es "
                                                "un número de 13 cifras.")}};
    };
    // The 390's two substitutive marks and the number of the return replaced.
    const auto sustitutiva = [](const char* marca) {
        const QString numero =
            QStringLiteral("La casilla «Número identificativo de la declaración anterior» (hoja 1) tiene ");
        return std::array<QStringList, 4>{
            QStringList{QStringLiteral("La casilla «%1» (hoja 1) está marcada sin el número identificativo de la "
                                       "declaración anterior, que las instrucciones del modelo piden con ella.")
                            .arg(QString::fromUtf8(marca))},
            QStringList{numero + QStringLiteral("«1234567890123» sin la marca «Declaración sustitutiva»: el número "
                                                "sólo se consigna en una sustitutiva.")},
            QStringList{numero + QStringLiteral("«12345»: el número de la declaración anterior es de 13 cifras.")},
            QStringList{numero + QStringLiteral("«123456789012»: el número de la declaración anterior es de 13 "
                                                "cifras.")}};
    };
    const struct {
        const char* modelo;
        const char* periodo;
        const QList<Tecleo>& base;
        int hoja, marca, justificante;
        const char* diseno;
        const char* campoMarca;
        const char* marcaEscrita;
        const char* campoNumero;
        // The refusals of the mark alone, the number alone and two numbers too short (the last
        // one a digit short).
        std::array<QStringList, 4> rechazos;
    } modelos[] = {
        {"110", "1", ninguno, 1, 55, 56, "111_page01.csv", "42", "X", "43", autoliquidacion(1)},
        {"115", "1", ninguno, 1, 55, 56, "115_page01.csv", "17", "X", "18", autoliquidacion(1)},
        {"130", "1", ninguno, 1, 44, 45, "130_page01.csv", "31", "X", "32", autoliquidacion(1)},
        {"303", "1", ninguno, 4, 37, 38, "303_page03.csv", "20", "X", "21", autoliquidacion(4)},
        {"390", "A", actividad390, 1, 14, 16, "390_2017_page01.csv", "23", "1", "25",
         sustitutiva("Declaración sustitutiva")},
        // The 390's other substitutive mark, by rectification of quotas, asks for it too.
        {"390", "A", actividad390, 1, 15, 16, "390_2017_page01.csv", "24", "1", "25",
         sustitutiva("Declaración sustitutiva por rectificación de cuotas")},
    };
    for (const auto& m : modelos) {
        const struct {
            const char* marca;
            const char* numero;
            const QStringList& errores;
        } casos[] = {
            {"X", "", m.rechazos[0]},
            {"", "1234567890123", m.rechazos[1]},
            {"X", "12345", m.rechazos[2]},
            {"X", "123456789012", m.rechazos[3]},
            {"X", "1234567890123", {}},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(QStringLiteral("%1 «%2» «%3»")
                             .arg(QString::fromLatin1(m.modelo), QString::fromLatin1(c.marca),
                                  QString::fromLatin1(c.numero))
                             .toStdString());
            Abrir(m.modelo, m.periodo);
            if (HasFatalFailure()) return;
            for (const Tecleo& t : m.base) Teclear(t.hoja, t.casilla, t.texto);
            Teclear(m.hoja, m.marca, c.marca);
            Teclear(m.hoja, m.justificante, c.numero);
            GuardarYAbrir();
            if (HasFatalFailure()) return;
            if (!c.errores.isEmpty()) {
                const QString modelo =
                    m.modelo == std::string("110") ? QStringLiteral("111") : QString::fromLatin1(m.modelo);
                Dialogos::Guion guion;
                const QByteArray error = c.errores.join(u'\n').toUtf8();
                ResponderSalida(guion, modelo, error.constData());
                const QString nombre = QStringLiteral("rechazado.") + modelo;
                QFile::remove(dir.ruta(QStringLiteral("destino/") + nombre));
                PeticionTelematica p = Peticion(QString::fromLatin1(m.modelo), QString::fromLatin1(m.periodo), nombre,
                                                QStringLiteral("destino/"));
                p.opcion = 4;
                EntornoTelematico e = Entorno();
                EXPECT_FALSE(Grabar(p, e).terminado);
                EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
                EXPECT_FALSE(QFile::exists(dir.ruta(QStringLiteral("destino/") + nombre)));
                continue;
            }
            const QStringList registros = Escribir(m.modelo, m.periodo, {QString::fromLatin1(m.diseno)});
            ASSERT_EQ(registros.size(), 1);
            EXPECT_EQ(CampoDelDiseno(registros[0], m.diseno, m.campoMarca), QString::fromLatin1(m.marcaEscrita));
            EXPECT_EQ(CampoDelDiseno(registros[0], m.diseno, m.campoNumero), QStringLiteral("1234567890123"));
        }
    }
}

// A mark or a year that the design's field can not take is named as the form shows it, never
// turned into the mark or this year, and no file is written; each typed over a declaration that
// is filed without it.
TEST_F(CasillasInformativas, LoQueElCampoNoAdmiteSeNombraSinFichero) {
    const QList<Tecleo> declarado347 = {
        {1, 2, "11111111H"}, {1, 6, "PRIMERO GARCIA LUIS"}, {1, 7, "46"}, {1, 9, "B"}, {1, 16, "5000"}};
    const QList<Tecleo> ninguno;
    const QList<Tecleo> perceptor190 = {
        {1, 4, "11111111H"}, {1, 6, "PRIMERO GARCIA LUIS"}, {1, 7, "46"}, {1, 8, "A"}, {1, 10, "5000"}};
    const struct {
        const char* modelo;
        const QList<Tecleo>& base;
        Tecleo tecleado;
        const char* error; // nullptr: the file is written
    } casos[] = {
        // A lessor's rent of premises asks for the premises (the design's rule, named by its box).
        {"347", declarado347, {1, 10, "X"},
         "La casilla «Arrend. local» (hoja 1, declarado 1: 11111111H PRIMERO GARCIA LUIS) está marcada en una venta "
         "(clave B) sin el inmueble del arrendatario en las hojas 31 y 32: el diseño de la AEAT pide a los "
         "arrendadores el registro de inmueble."},
        {"347", declarado347, {1, 10, "N"},
         "La casilla «Arrend. local» del declarado 1 de la hoja 1 tiene «N»: se marca con «X» o se deja en blanco."},
        {"347", declarado347, {1, 11, "S"},
         "La casilla «Seguro» del declarado 1 de la hoja 1 tiene «S»: se marca con «X» o se deja en blanco."},
        {"347", declarado347, {1, 12, "SI"},
         "La casilla «IVA de caja» del declarado 1 de la hoja 1 tiene «SI»: se marca con «X» o se deja en blanco."},
        {"347", declarado347, {1, 13, "1"},
         "La casilla «Inv. sujeto pasivo» del declarado 1 de la hoja 1 tiene «1»: se marca con «X» o se deja en "
         "blanco."},
        {"347", declarado347, {1, 4, "N"},
         "La casilla «Depósito» del declarado 1 de la hoja 1 tiene «N»: se marca con «X» o se deja en blanco."},
        // A year of the cash without a cash amount (the design's rule, named by its box).
        {"347", declarado347, {1, 15, "2016"},
         "La casilla «Ejercicio» (hoja 1, declarado 1: 11111111H PRIMERO GARCIA LUIS) tiene «2016» sin importe "
         "percibido en metálico: el diseño de la AEAT sólo lo pide con un cobro en metálico."},
        {"347", declarado347, {1, 15, "2017"},
         "La casilla «Ejercicio» del declarado 1 de la hoja 1, «2017», no es un ejercicio de cuatro cifras hasta "
         "2016."},
        {"347", declarado347, {1, 15, "15"},
         "La casilla «Ejercicio» del declarado 1 de la hoja 1, «15», no es un ejercicio de cuatro cifras hasta "
         "2016."},
        {"347", declarado347, {33, 10, "X"},
         "La casilla «Complementaria» de la hoja 33 tiene «X»: se marca con «C» o se deja en blanco."},
        {"347", declarado347, {33, 11, "X"},
         "La casilla «Sustitutiva» de la hoja 33 tiene «X»: se marca con «S» o se deja en blanco."},
        {"180", ninguno, {11, 7, "X"},
         "La casilla «Complementaria» de la hoja 11 tiene «X»: se marca con «C» o se deja en blanco."},
        {"180", ninguno, {11, 8, "SI"},
         "La casilla «Sustitutiva» de la hoja 11 tiene «SI»: se marca con «S» o se deja en blanco."},
        {"347", declarado347, {1, 41, "1234"},
         "El declarado 2 de la hoja 1 tiene datos, pero no NIF ni apellidos y nombre."},
        {"347", declarado347, {32, 30, "3600"},
         "El inmueble 6 de la hoja 32 tiene datos, pero no NIF ni apellidos y nombre del arrendatario."},
        {"190", ninguno, {1, 10, "5000"},
         "El perceptor 1 de la hoja 1 tiene datos, pero no NIF ni apellidos y nombre."},
        {"190", perceptor190, {1, 16, "X"}, nullptr},
        {"190", perceptor190, {1, 16, "S"},
         "La casilla «Ceuta-Mel.» del perceptor 1 de la hoja 1 tiene «S»: se marca con «X» o se deja en blanco."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2/%3 «%4»")
                         .arg(QString::fromLatin1(c.modelo))
                         .arg(c.tecleado.hoja)
                         .arg(c.tecleado.casilla)
                         .arg(QString::fromUtf8(c.tecleado.texto))
                         .toStdString());
        Abrir(c.modelo, "A");
        if (HasFatalFailure()) return;
        for (const Tecleo& b : c.base) Teclear(b.hoja, b.casilla, b.texto);
        Teclear(c.tecleado.hoja, c.tecleado.casilla, c.tecleado.texto);
        Dialogos::Guion guion;
        ResponderSalida(guion, QString::fromLatin1(c.modelo), c.error);
        const QString nombre = QStringLiteral("refusado.") + QString::fromLatin1(c.modelo);
        QFile::remove(dir.ruta(QStringLiteral("destino/") + nombre));
        PeticionTelematica p = Peticion(QString::fromLatin1(c.modelo), QStringLiteral("A"), nombre,
                                        QStringLiteral("destino/"));
        p.opcion = 4;
        EntornoTelematico e = Entorno();
        const ResultadoTelematico r = PDFImprime32(p, e);
        EXPECT_EQ(r.terminado, c.error == nullptr);
        EXPECT_EQ(QFile::exists(dir.ruta(QStringLiteral("destino/") + nombre)), c.error == nullptr);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
}

} // namespace
} // namespace casillas_informativas
