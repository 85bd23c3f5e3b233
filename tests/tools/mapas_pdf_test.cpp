#include "core/globales.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/recordset.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

// The PDF of the forms filled by hand fills each placeholder of the agency's template from one
// box, read by page and number: the compiled forms must hold every box those maps read, the
// marks as one-character text boxes ("X" or blank) and the three boxes of each signature date.
// A model's rows are added here when its map is.

namespace {

// Placeholders from `marcador` on take the boxes `primera` to `ultima` of the page, in order.
struct Tramo {
    const char* modelo;
    int hoja;
    int marcador;
    int primera;
    int ultima;
};
const Tramo kTramos[] = {
    {"036", 1, 0, 0, 36},
    {"036", 2, 37, 2, 95},
    // Placeholder 168, page 3 box 39, stays empty: the run goes on after it.
    {"036", 3, 131, 2, 38},
    {"036", 3, 169, 40, 120},
    {"036", 4, 250, 2, 61},
    {"036", 5, 310, 2, 73},
    {"036", 6, 382, 2, 149},
    {"036", 7, 530, 2, 150},
    {"036", 8, 679, 2, 90},
    {"036", 9, 768, 2, 174},
    {"036", 10, 941, 2, 3},
    {"036", 10, 943, 6, 51},
    {"036", 10, 989, 54, 90},
    {"036", 10, 1026, 92, 99},
    {"036", 10, 1034, 91, 91},
    {"036", 10, 1035, 4, 5},
    {"036", 10, 1037, 52, 53},
    {"037", 1, 0, 0, 68},
    {"037", 2, 69, 2, 134},
    {"037", 3, 202, 2, 105},
    {"840", 1, 0, 0, 99},
    {"840", 2, 100, 2, 102},
    {"840", 3, 201, 0, 158},
    // 308 reads its page out of order.
    {"308", 1, 0, 2, 3},
    {"308", 1, 2, 0, 1},
    {"308", 1, 4, 4, 22},
    {"308", 1, 23, 24, 25},
    {"308", 1, 25, 23, 23},
    {"308", 1, 26, 26, 28},
    {"308", 1, 29, 47, 47},
    {"308", 1, 30, 46, 46},
    {"308", 1, 31, 29, 29},
    {"308", 1, 32, 32, 32},
    {"308", 1, 33, 35, 35},
    {"308", 1, 34, 30, 30},
    {"308", 1, 35, 33, 33},
    {"308", 1, 36, 36, 36},
    {"308", 1, 37, 31, 31},
    {"308", 1, 38, 34, 34},
    {"308", 1, 39, 37, 44},
    {"210", 1, 0, 0, 69},
    // 210 reads page 2 in pieces: 79 to 81 and 85 to 87 come from splitting the accounts of
    // boxes 23 and 28, 89 stays empty.
    {"210", 2, 70, 11, 14},
    {"210", 2, 74, 18, 18},
    {"210", 2, 75, 20, 23},
    {"210", 2, 82, 24, 25},
    {"210", 2, 84, 28, 28},
    {"210", 2, 88, 29, 29},
    {"210", 2, 90, 31, 31},
    {"210", 2, 91, 34, 39},
};

// Every placeholder of the template from 0 to the last is some run's, but those left empty.
struct Plantilla {
    const char* modelo;
    int ultimo;
    std::initializer_list<int> vacios;
};
const Plantilla kPlantillas[] = {
    {"036", 1038, {168}},
    {"037", 305, {}},
    {"840", 359, {}},
    // 47 to 49 come from splitting the account of box 44, not from boxes of their own.
    {"308", 46, {}},
    // 97 to 99 are never filled.
    {"210", 96, {79, 80, 81, 85, 86, 87, 89}},
};

// The boxes of a page whose value is a mark, as ranges "a-b" or single numbers.
struct Marcas {
    const char* modelo;
    int hoja;
    const char* casillas;
};
const Marcas kMarcas[] = {
    {"036", 1, "2-24,28"},
    {"036", 2, "4,5,90,91"},
    {"036", 3, "4,5,98,99,112,113"},
    {"036", 4, "8,9"},
    {"036", 5, "6-8,14,15,34,36,41-43,49,50,69,71"},
    {"036", 6, "8,13,38,43,48,69,74,79,102,107,112,135,140,145"},
    {"036", 7, "4,5,9,10,14-18,22,26,30,34,35,40,41,46,47,52,53,58,59,64,65,70,75,80,85,90,95,"
               "100,105,110,115,120,121,126-129,134,135,139,140,144,145,149,150"},
    {"036", 8, "2,3,7,8,12-16,20,21,25-29,35,36,42,43,47-49,53,57,61,65-69,73,74,78,79,83,87"},
    {"036", 9, "2,3,7,8,12,13,17,18,22,23,27,28,32,33,37,38,42,43,47,48,52,53,57,58,62-174"},
    {"036", 10, "6-8,44-51,54-56,92-99"},
    {"037", 1, "2-10"},
    {"037", 2, "4,5,9,10,14-18,22,23,27-31,37-39,43,47,51,55,56,61,62,67,72,77,82,87,92,97,102,"
               "107,112,118,119,123,124,128,129,133,134"},
    {"037", 3, "4,5,9,10,14,15,24,29,54,59,64,87,92,97"},
    {"840", 1, "4-12,42-44,47-50,71-73"},
    {"840", 2, "101,102"},
    {"840", 3, "2,3,154,155"},
    // The options of 210, given as "1" to "6" and "1" to "3", are marks too.
    {"210", 1, "14-19,62-64"},
    {"210", 2, "20,21,34-39"},
};

// A date the PDF joins: the day's box (a number), the month's (text) and the year's (a number).
struct FechaUnida {
    const char* modelo;
    int hoja;
    int dia, mes, anyo;
};
const FechaUnida kFechas[] = {
    {"036", 1, 34, 37, 38},
    {"037", 3, 103, 106, 107},
    {"840", 1, 78, 100, 101},
    {"210", 1, 69, 70, 71},
    {"210", 2, 25, 26, 27},
    {"210", 2, 31, 32, 33},
};

QList<int> Numeros(const char* texto) {
    QList<int> numeros;
    for (const QString& parte : QString::fromLatin1(texto).split(u',')) {
        const int desde = parte.section(u'-', 0, 0).toInt();
        const int hasta = parte.contains(u'-') ? parte.section(u'-', 1).toInt() : desde;
        for (int n = desde; n <= hasta; ++n) numeros << n;
    }
    return numeros;
}

struct Casilla {
    QString tipo;
    int numCar = 0;
};

// The compiled boxes of a model's pages, by page and number: the annual ones, or those that serve
// every period.
class MapasPdf : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        EspacioTrabajo espacio;
        BaseDatos legal =
            espacio.openDatabase(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/_LEGAL16.MDB"), false,
                                 true, QStringLiteral(";pwd=") + kClaveBDPorDefecto);
        Recordset rs = legal.openRecordset(
            QStringLiteral("Select Modelo, Hoja, IndexCampo, TipoCampo, NumCar from [Posiciones] "
                           "where Tipo in ('A', '1')"),
            QVariantList{});
        for (; !rs.eof(); rs.moveNext())
            casillas_[rs.value(0).toString().chopped(1)].insert(
                {rs.value(1).toInt(), rs.value(2).toInt()},
                Casilla{rs.value(3).toString(), rs.value(4).toInt()});
    }
    static const Casilla* Buscar(const char* modelo, int hoja, int numero) {
        const auto m = casillas_.constFind(QString::fromLatin1(modelo));
        if (m == casillas_.constEnd()) return nullptr;
        const auto c = m->constFind({hoja, numero});
        return c == m->constEnd() ? nullptr : &*c;
    }
    static inline QMap<QString, QHash<QPair<int, int>, Casilla>> casillas_;
};

} // namespace

// Each placeholder of a template reads a box the form has.
TEST_F(MapasPdf, CadaMarcadorLeeUnaCasillaDelImpreso) {
    for (const Tramo& t : kTramos)
        for (int n = t.primera; n <= t.ultima; ++n) {
            SCOPED_TRACE(QStringLiteral("%1 hoja %2 casilla %3").arg(QLatin1String(t.modelo)).arg(t.hoja).arg(n).toStdString());
            EXPECT_NE(Buscar(t.modelo, t.hoja, n), nullptr);
        }
}

// The runs cover each template's placeholders once, from 0 to the last, leaving out only those
// the map leaves empty: a run typed one box long or short shows here.
TEST_F(MapasPdf, LosTramosCubrenLaPlantilla) {
    for (const Plantilla& p : kPlantillas) {
        SCOPED_TRACE(p.modelo);
        QMap<int, int> veces;
        for (const Tramo& t : kTramos)
            if (qstrcmp(t.modelo, p.modelo) == 0)
                for (int n = t.primera; n <= t.ultima; ++n) ++veces[t.marcador + n - t.primera];
        const QSet<int> vacios(p.vacios.begin(), p.vacios.end());
        for (int m = 0; m <= p.ultimo; ++m)
            EXPECT_EQ(veces.value(m), vacios.contains(m) ? 0 : 1) << "marcador " << m;
        EXPECT_EQ(veces.lastKey(), p.ultimo);
    }
}

// A mark is a one-character text box: "X" gives the PDF's "Sí", blank its "Off".
TEST_F(MapasPdf, LasMarcasSonCasillasDeUnCaracter) {
    for (const Marcas& m : kMarcas)
        for (int n : Numeros(m.casillas)) {
            SCOPED_TRACE(QStringLiteral("%1 hoja %2 casilla %3").arg(QLatin1String(m.modelo)).arg(m.hoja).arg(n).toStdString());
            const Casilla* c = Buscar(m.modelo, m.hoja, n);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->tipo, QStringLiteral("A"));
            EXPECT_EQ(c->numCar, 1);
        }
}

// The date of the signature is joined from a day and a year the PDF writes as numbers and a
// month it takes as text.
TEST_F(MapasPdf, LasFechasUnidas) {
    for (const FechaUnida& f : kFechas) {
        SCOPED_TRACE(f.modelo);
        const Casilla* dia = Buscar(f.modelo, f.hoja, f.dia);
        const Casilla* mes = Buscar(f.modelo, f.hoja, f.mes);
        const Casilla* anyo = Buscar(f.modelo, f.hoja, f.anyo);
        ASSERT_TRUE(dia && mes && anyo);
        EXPECT_TRUE(dia->tipo == u"n" || dia->tipo == u"N") << dia->tipo.toStdString();
        EXPECT_EQ(mes->tipo, QStringLiteral("A"));
        EXPECT_GT(mes->numCar, 1);
        EXPECT_TRUE(anyo->tipo == u"n" || anyo->tipo == u"N") << anyo->tipo.toStdString();
        EXPECT_GE(anyo->numCar, 4);
    }
}

// The census returns are typed by hand from their pictures: every box a page shows says what it
// is and can be reached; a number the PDF reads that the form has no box for is hidden and
// skipped, never a box labelled by its order alone ("Otro dato (3)", "Dato del socio (7)") or a
// bare "Marca".
TEST(Censales, CadaCasillaQueSeVeDiceQueEs) {
    EspacioTrabajo espacio;
    BaseDatos legal =
        espacio.openDatabase(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/_LEGAL16.MDB"), false, true,
                             QStringLiteral(";pwd=") + kClaveBDPorDefecto);
    QHash<QString, QString> ayudas;
    for (Recordset rs = legal.openRecordset(
             QStringLiteral("Select Clave, Ayuda from [Ayudas] where Clave Like ?"),
             QVariantList{QStringLiteral("03*")});
         !rs.eof(); rs.moveNext())
        ayudas.insert(rs.value(0).toString(), rs.value(1).toString());
    const QRegularExpression relleno(QStringLiteral("dato[^:]* \\(\\d+\\)"),
                                     QRegularExpression::CaseInsensitiveOption);
    QHash<QString, int> vistas;
    int ocultas = 0;
    for (Recordset rs = legal.openRecordset(
             QStringLiteral("Select Modelo, Hoja, IndexCampo, Accesible, PAncho from [Posiciones] "
                            "where Modelo in ('036E', '037E')"),
             QVariantList{});
         !rs.eof(); rs.moveNext()) {
        const QString modelo = rs.value(0).toString().chopped(1);
        const int hoja = rs.value(1).toInt();
        const int numero = rs.value(2).toInt();
        SCOPED_TRACE(QStringLiteral("%1 hoja %2 casilla %3").arg(modelo).arg(hoja).arg(numero).toStdString());
        const bool accesible = rs.value(3).toBool();
        if (rs.value(4).toInt() == 0) {
            EXPECT_FALSE(accesible);
            ++ocultas;
            continue;
        }
        ++vistas[modelo];
        EXPECT_TRUE(accesible);
        const QString ayuda = ayudas.value(QStringLiteral("%1%2%3")
                                               .arg(modelo)
                                               .arg(hoja, 2, 10, QChar(u'0'))
                                               .arg(numero, 3, 10, QChar(u'0')));
        EXPECT_FALSE(ayuda.trimmed().isEmpty());
        EXPECT_FALSE(ayuda.contains(relleno)) << ayuda.toStdString();
        EXPECT_FALSE(ayuda.contains(QStringLiteral(": Marca."))) << ayuda.toStdString();
    }
    // Both forms are there, and most of their boxes are shown.
    EXPECT_GT(vistas.value(QStringLiteral("036")), 500);
    EXPECT_GT(vistas.value(QStringLiteral("037")), 150);
    EXPECT_GT(ocultas, 0);
}
