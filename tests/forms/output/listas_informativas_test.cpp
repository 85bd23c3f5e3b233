// The closed lists of the informative designs, typed through the form: for each coded field of
// each model, a value of its list is written and one outside it is named, box and place as the
// form shows them, with no file at the destination.

#include "forms/output/lector_diseno.h"
#include "forms/output/salida_informativa.h"
#include "forms/output/telematico_informativo.h"
#include "platform/text/listas_diseno.h"

#include <QFile>

namespace listas_informativas {
namespace {

// One box typed on a form that is otherwise fit to file: its text, or its number when texto is
// nullptr; the refusal that names it, nullptr when the file is written.
struct Caso {
    const char* modelo;
    int hoja, casilla;
    const char* texto;
    double numero;
    const char* error;
};

const Caso kCasos[] = {
    // 347: a client on page 1 (block after box 1), premises on page 31 (from box 4).
    {"347", 1, 9, "G", 0, nullptr},
    {"347", 1, 9, "X", 0,
     "La casilla «Clave» (hoja 1, declarado 1: B46123456 DISTRIBUCIONES LEVANTE SL) tiene «X»: el diseño de la "
     "AEAT sólo admite A, B, C, D, E, F o G."},
    {"347", 1, 9, "1", 0,
     "La casilla «Clave» (hoja 1, declarado 1: B46123456 DISTRIBUCIONES LEVANTE SL) tiene «1»: el diseño de la "
     "AEAT sólo admite A, B, C, D, E, F o G."},
    {"347", 1, 9, "", 0,
     "La casilla «Clave» (hoja 1, declarado 1: B46123456 DISTRIBUCIONES LEVANTE SL) está en blanco: el diseño "
     "de la AEAT sólo admite A, B, C, D, E, F o G."},
    {"347", 1, 7, "08", 0, nullptr},
    {"347", 1, 7, "53", 0,
     "El declarado B46123456 DISTRIBUCIONES LEVANTE SL no tiene la provincia de su domicilio (01 a 52, o 99 si "
     "no es residente)."},
    {"347", 31, 9, nullptr, 4, nullptr},
    {"347", 31, 9, nullptr, 5,
     "El arrendatario 87654321X PEREZ MARTIN LUIS no tiene la situación del inmueble (1, 2, 3 o 4)."},
    // 349: an operator on page 1, a rectification on page 3 (from box 10).
    {"349", 1, 13, "I", 0, nullptr},
    {"349", 1, 13, "X", 0,
     "La clave de operación «X» del operador FR12345678901 SOCIETE GENERALE no es una de E, M, H, A, T, S o I."},
    {"349", 1, 10, "EL", 0, nullptr},
    {"349", 1, 10, "GR", 0,
     "El código de país «GR» del operador GR12345678901 SOCIETE GENERALE no es el de otro Estado miembro de la UE."},
    {"349", 3, 15, "4T", 0, nullptr},
    {"349", 3, 15, "12", 0, nullptr},
    {"349", 3, 15, "5T", 0,
     "La casilla «Período» (hoja 3, rectificación 1: DE987654321 MULLER GMBH) tiene «5T»: el diseño de la AEAT "
     "sólo admite 01 a 12, 1T, 2T, 3T, 4T o 0A."},
    {"349", 3, 15, "13", 0,
     "La casilla «Período» (hoja 3, rectificación 1: DE987654321 MULLER GMBH) tiene «13»: el diseño de la AEAT "
     "sólo admite 01 a 12, 1T, 2T, 3T, 4T o 0A."},
    {"349", 3, 15, "XX", 0,
     "La casilla «Período» (hoja 3, rectificación 1: DE987654321 MULLER GMBH) tiene «XX»: el diseño de la AEAT "
     "sólo admite 01 a 12, 1T, 2T, 3T, 4T o 0A."},
    {"349", 3, 14, "2016", 0, nullptr},
    {"349", 3, 14, "2017", 0,
     "La casilla «Ejercicio» (hoja 3, rectificación 1: DE987654321 MULLER GMBH) tiene «2017»: el diseño de la "
     "AEAT sólo admite 1993 a 2016."},
    // 190: perceptor 1 of page 1 (from box 4): key +4, subkey +5, province +3, disability +16.
    {"190", 1, 8, "A", 0, nullptr},
    {"190", 1, 8, "X", 0,
     "La casilla «Clave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «X»: el diseño de la AEAT sólo admite A, "
     "B, C, D, E, F, G, H, I, J, K o L."},
    {"190", 1, 8, "7", 0,
     "La casilla «Clave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «7»: el diseño de la AEAT sólo admite A, "
     "B, C, D, E, F, G, H, I, J, K o L."},
    {"190", 1, 8, "", 0,
     "La casilla «Clave» (hoja 1, perceptor 1: 11111111H GIL ANA) está en blanco: el diseño de la AEAT sólo "
     "admite A, B, C, D, E, F, G, H, I, J, K o L."},
    {"190", 1, 9, nullptr, 5,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «05»: con «Clave» A, el diseño de la "
     "AEAT sólo admite 00."},
    {"190", 1, 7, nullptr, 98, nullptr},
    {"190", 1, 7, nullptr, 53,
     "La casilla «Provincia» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «53»: el diseño de la AEAT sólo "
     "admite 01 a 52, 98 o 00."},
    {"190", 1, 20, nullptr, 3, nullptr},
    {"190", 1, 20, nullptr, 4,
     "La casilla «Discap.» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «4»: el diseño de la AEAT sólo admite "
     "0, 1, 2 o 3."},
    // 180: perceptor 1 of page 1 (boxes 2 to 29).
    {"180", 1, 6, nullptr, 2, nullptr},
    {"180", 1, 6, nullptr, 3,
     "El arrendador 22222222J ALQUILERES SOL SL no tiene la modalidad de la renta (1 dineraria o 2 en especie)."},
    {"180", 1, 11, nullptr, 2, nullptr},
    {"180", 1, 11, nullptr, 4, "El arrendador 22222222J ALQUILERES SOL SL no tiene la situación del inmueble (1, 2 o 3)."},
    {"180", 1, 28, "28", 0, nullptr},
    {"180", 1, 28, "60", 0,
     "La casilla «Cód. prov.» (hoja 1, perceptor 1: 22222222J ALQUILERES SOL SL) tiene «60»: el diseño de la "
     "AEAT sólo admite 01 a 52 o en blanco."},
};

// Two subkeys that follow from the key, typed together.
struct CasoSubclave {
    const char* clave;
    double subclave;
    const char* error;
};
const CasoSubclave kSubclaves[] = {
    {"B", 1, nullptr},
    {"L", 25, nullptr},
    {"B", 0,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «00»: con «Clave» B, el diseño de la "
     "AEAT sólo admite 01, 02 o 03."},
    {"L", 99,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «99»: con «Clave» L, el diseño de la "
     "AEAT sólo admite 01 a 25."},
};

class ListasInformativas : public SalidaInformativa {
protected:
    // The model's form as a user fills it, fit to file: the declarant from the taxpayer's card.
    void Formulario(const QString& modelo) {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("Nif"), QStringLiteral("B12345678"));
        contribuyente.poner(QStringLiteral("TelefonoContacto"), QStringLiteral("931234567"));
        contribuyente.poner(QStringLiteral("PersonaContacto"), QStringLiteral("NURIA PUIG"));
        impreso = ImpresoCargado();
        ASSERT_TRUE(CargarImpresoConstruido(impreso, modelo, modelo == u"349" ? QStringLiteral("1") : QStringLiteral("A"),
                                            contribuyente));
        const auto texto = [&](int hoja, int casilla, const char* t) {
            impreso.campo(hoja, casilla).ValorAlfa = QString::fromUtf8(t);
        };
        const auto numero = [&](int hoja, int casilla, double n) { impreso.campo(hoja, casilla).ValorNume = n; };
        if (modelo == u"347") {
            texto(1, 2, "B46123456");
            texto(1, 6, "DISTRIBUCIONES LEVANTE SL");
            texto(1, 7, "46");
            texto(1, 9, "B");
            numero(1, 16, 3630);
            numero(1, 19, 3630);
            texto(31, 4, "87654321X");
            texto(31, 6, "PEREZ MARTIN LUIS");
            numero(31, 7, 5000);
            texto(31, 8, "9872023VH5797S0001WX");
            numero(31, 9, 1);
            texto(31, 11, "CALLE");
            texto(31, 21, "VALENCIA");
            texto(31, 26, "46001");
        } else if (modelo == u"349") {
            texto(1, 10, "FR");
            texto(1, 11, "12345678901");
            texto(1, 12, "SOCIETE GENERALE");
            texto(1, 13, "E");
            numero(1, 14, 12000);
            texto(3, 10, "DE");
            texto(3, 11, "987654321");
            texto(3, 12, "MÜLLER GMBH");
            texto(3, 13, "A");
            texto(3, 14, "2015");
            texto(3, 15, "4T");
            numero(3, 16, 900);
            numero(3, 17, 1000);
        } else if (modelo == u"190") {
            texto(1, 4, "11111111H");
            texto(1, 6, "GIL ANA");
            numero(1, 7, 8);
            texto(1, 8, "A");
            numero(1, 10, 20000);
            numero(1, 11, 3000);
        } else if (modelo == u"180") {
            texto(1, 2, "22222222J");
            texto(1, 4, "ALQUILERES SOL SL");
            numero(1, 5, 28);
            numero(1, 6, 1);
            numero(1, 7, 12000);
            numero(1, 8, 19);
            numero(1, 9, 2280);
            numero(1, 11, 3);
        }
    }

    // The output dialog's file of the loaded form: the notice of its end, or of its refusal
    // naming error; whether a file reached the destination.
    bool Grabar(const QString& modelo, const char* error) {
        const QString destino = dir.ruta(QStringLiteral("destino/fichero.") + modelo);
        QFile::remove(destino);
        Dialogos::Guion guion;
        ResponderSalida(guion, modelo, error);
        EntornoTelematico e = Entorno();
        const ResultadoTelematico r =
            PDFImprime32(Peticion(modelo, modelo == u"349" ? QStringLiteral("1") : QStringLiteral("A"),
                                  QStringLiteral("fichero.") + modelo, QStringLiteral("destino/")),
                         e);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(r.terminado, error == nullptr) << r.errores.join(u'\n').toStdString();
        return QFile::exists(destino);
    }
};

TEST_F(ListasInformativas, CadaCampoCodificadoDentroOFueraDeSuLista) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(QStringLiteral("%1 hoja %2 casilla %3 «%4» %5")
                         .arg(QString::fromLatin1(c.modelo))
                         .arg(c.hoja)
                         .arg(c.casilla)
                         .arg(QString::fromUtf8(c.texto ? c.texto : ""))
                         .arg(c.numero)
                         .toStdString());
        const QString modelo = QString::fromLatin1(c.modelo);
        Formulario(modelo);
        if (c.texto)
            impreso.campo(c.hoja, c.casilla).ValorAlfa = QString::fromUtf8(c.texto);
        else
            impreso.campo(c.hoja, c.casilla).ValorNume = c.numero;
        EXPECT_EQ(Grabar(modelo, c.error), c.error == nullptr);
    }
}

TEST_F(ListasInformativas, LaSubclaveSegunLaClave) {
    for (const CasoSubclave& c : kSubclaves) {
        SCOPED_TRACE(QStringLiteral("%1%2").arg(QString::fromLatin1(c.clave)).arg(c.subclave).toStdString());
        Formulario(QStringLiteral("190"));
        impreso.campo(1, 8).ValorAlfa = QString::fromLatin1(c.clave);
        impreso.campo(1, 9).ValorNume = c.subclave;
        EXPECT_EQ(Grabar(QStringLiteral("190"), c.error), c.error == nullptr);
    }
}

// Every model's lists read whole: a line the check could not read would leave its field
// unchecked.
TEST(ListasDiseno, SeLeenEnteras) {
    EXPECT_EQ(ModelosConListas(), (QStringList{QStringLiteral("180"), QStringLiteral("190"), QStringLiteral("347"),
                                               QStringLiteral("349")}));
    for (const QString& modelo : ModelosConListas()) EXPECT_EQ(FallosListasDiseno(modelo), QStringList()) << modelo.toStdString();
    EXPECT_EQ(ListaDiseno(QStringLiteral("347"), QStringLiteral("provincias")).size(), 52);
    EXPECT_EQ(ListaDiseno(QStringLiteral("349"), QStringLiteral("paises")).size(), 27);
}

// Every field a list checks is one of its design's, at the design's position and of its length.
TEST(ListasDiseno, CadaCampoEsElDeSuDiseno) {
    for (const QString& modelo : ModelosConListas())
        for (const CampoConLista& c : CamposConLista(modelo)) {
            SCOPED_TRACE(QString(c.diseno + u' ' + QString::number(c.posicion)).toStdString());
            const QList<QStringList> filas = LeerCsv(Fixture(QStringLiteral("forms/aeat/") + c.diseno + u".csv")).filas;
            ASSERT_FALSE(filas.isEmpty());
            EXPECT_TRUE(std::any_of(filas.cbegin(), filas.cend(), [&](const QStringList& f) {
                return f[4].toInt() == c.posicion && f[5].toInt() == c.longitud;
            }));
        }
}

} // namespace
} // namespace listas_informativas
