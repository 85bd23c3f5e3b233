#include "forms/import/libro_390.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/telematico_390.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// From the books to the file: a year of one entry of a class, imported into the 390 and written
// as the agency's file, read back at the fields its design names by their official box.

// Named apart: the test files of this folder share one unit.
namespace libro_a_fichero_390 {

// The stored forms are written in a transaction over the workspace.
[[maybe_unused]] const auto* const kEspacio =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

class LibroAFichero390 : public Libro390 {
protected:
    // The telematic file of the loaded form, as the output dialog's "Aceptar" writes it.
    QString Grabar() {
        EntornoTelematico e;
        e.impreso = &impreso;
        e.contribuyente = &contribuyente;
        e.codigo = kCodigo303;
        e.carpetaDisenos = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/");
        e.carpetaTrabajo = dir.ruta(QStringLiteral("trabajo/"));
        e.hoy = QDate(2017, 1, 20);
        QDir().mkpath(e.carpetaTrabajo);
        QDir().mkpath(dir.ruta(QStringLiteral("destino/")));
        PeticionTelematica p;
        p.modelo = QStringLiteral("390");
        p.periodo = QStringLiteral("A");
        p.fichero = QStringLiteral("fichero.390");
        p.directorio = dir.ruta(QStringLiteral("destino/"));
        // Each file written anew: one left by the case before would be replaced only on the
        // user's word.
        QFile::remove(p.directorio + p.fichero);
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar,
                        QStringLiteral("El proceso de grabación ha terminado."));
        EXPECT_TRUE(PDFImprime390(p, e).terminado) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        QFile f(p.directorio + p.fichero);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // The amounts of a page record of the file by official box, read by the agency's design
    // (every field checked for its kind and sign); the same box twice keeps its first field.
    static QMap<QString, double> Pagina(const QString& fichero, int pagina) {
        const QString numero = QStringLiteral("%1").arg(pagina, 2, 10, QChar(u'0'));
        const QString etiqueta = QStringLiteral("<T390") + numero + QStringLiteral("000>");
        const QString diseno = QStringLiteral("390_2017_page") + numero + QStringLiteral(".csv");
        const QList<CampoOficial> campos = LeerRegistroOficial(diseno);
        const int longitud = LongitudRegistro(campos);
        const qsizetype i = fichero.indexOf(etiqueta);
        QMap<QString, double> r;
        if (i < 0) return r; // a page without data is not written
        const QMap<int, QString> leidos = LeerRegistroComprobado(fichero.mid(i, longitud), diseno, longitud);
        for (const CampoOficial& c : campos) {
            if (c.casilla.isEmpty() || c.tipo != u"N" || r.contains(c.casilla)) continue;
            QString v = leidos.value(c.pos);
            const bool negativo = v.startsWith(u'N');
            if (negativo) v[0] = u'0';
            r[c.casilla] = (negativo ? -1 : 1) * v.toLongLong() / 100.0;
        }
        return r;
    }

    DirectorioPrueba dir;
};

// One entry of a class at 21 % on each side of the year, read from the file: an intra-community
// acquisition of goods, current or capital, owes its VAT in [25]/[26] (nothing in the services'
// [551]/[552]) and deducts it in its own goods' row; an import owes nothing in the summary (its
// VAT is paid at customs) and deducts it in the imports' row; a reverse-charge operation owes it
// in [27]/[28]; an ordinary sale and purchase in [05]/[06] and [605]/[606].
TEST_F(LibroAFichero390, CadaClaseDevengaYDeduceEnSuFila) {
    SinErrores sinErrores;
    Actividad("E", "G", "6521", "Tienda", {{QStringLiteral("ActividadPrincipal"), QStringLiteral("Sí")}});
    struct Caso {
        const char* clase;
        // The boxes of the output side at 21 %, and of the deductible side.
        const char *base, *cuota, *deducibleBase, *deducibleCuota;
    };
    const Caso casos[] = {
        {"Adq.intra. B.C.", "25", "26", "629", "630"},
        {"Adq.intra. B.I.", "25", "26", "633", "634"},
        {"Importaciones B.C.", nullptr, nullptr, "621", "622"},
        {"Importaciones B.I.", nullptr, nullptr, "625", "626"},
        {"Inversión", "27", "28", "613", "614"},
        {"Resto Movimientos", "05", "06", "605", "606"},
    };
    const QStringList devengo = {"01", "02", "03", "04", "05", "06", "21", "22", "23", "24", "25",
                                 "26", "27", "28", "29", "30", "545", "546", "547", "548", "551",
                                 "552"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        const QByteArray clase = ClaseDeMovimiento(c.clase);
        Asiento(QDate(2016, 5, 5), "I", clase.constData(), {{"Sí", 1000, 21, 210}});
        Asiento(QDate(2016, 5, 5), "G", clase.constData(), {{"Sí", 1000, 21, 210}});
        Importar390(false, "C", true);
        const QString fichero = Grabar();
        const QMap<QString, double> p2 = Pagina(fichero, 2);
        for (const QString& casilla : devengo) {
            double esperado = 0;
            if (c.base && casilla == QString::fromLatin1(c.base)) esperado = 1000;
            if (c.cuota && casilla == QString::fromLatin1(c.cuota)) esperado = 210;
            EXPECT_DOUBLE_EQ(p2.value(casilla), esperado) << "[" << casilla.toStdString() << "]";
        }
        EXPECT_DOUBLE_EQ(p2.value(QStringLiteral("34")), c.cuota ? 210 : 0) << "[34]";
        const QMap<QString, double> p3 = Pagina(fichero, 3), p4 = Pagina(fichero, 4);
        const auto deducible = [&](const char* casilla) {
            const QString k = QString::fromLatin1(casilla);
            return p3.contains(k) ? p3.value(k) : p4.value(k);
        };
        EXPECT_DOUBLE_EQ(deducible(c.deducibleBase), 1000) << "[" << c.deducibleBase << "]";
        EXPECT_DOUBLE_EQ(deducible(c.deducibleCuota), 210) << "[" << c.deducibleCuota << "]";
    }
}

// (mended) A credit note on an acquisition lowers the acquisition's own boxes, never the volume
// of operations: beside a sale of 2.000,00 + 420,00, a credit note of −200,00 / −42,00 on an
// intra-community acquisition of goods, current or capital, makes [25]/[26] −200,00 / −42,00, and
// on a reverse-charge operation [27]/[28]; [29]/[30] stay empty and [99] and [108] are the sale's
// 2.000,00 (the agency's instructions: [99] holds the taxpayer's own supplies). A sale's credit
// note is a modification [29]/[30] and lowers the volume.
TEST_F(LibroAFichero390, UnAbonoDeUnaAdquisicionNoMinoraElVolumen) {
    SinErrores sinErrores;
    Actividad("E", "G", "6521", "Tienda", {{QStringLiteral("ActividadPrincipal"), QStringLiteral("Sí")}});
    struct Caso {
        const char* clase;
        const char *base, *cuota; // the boxes the credit note lowers
        double volumen;           // [99] and [108]
    };
    const Caso casos[] = {
        {"Adq.intra. B.C.", "25", "26", 2000},
        {"Adq.intra. B.I.", "25", "26", 2000},
        {"Inversión", "27", "28", 2000},
        {"Resto Movimientos", "29", "30", 1800},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        Asiento(QDate(2016, 5, 5), "I", "+", {{"Sí", 2000, 21, 420}});
        Asiento(QDate(2016, 6, 6), "I", ClaseDeMovimiento(c.clase).constData(), {{"Sí", -200, 21, -42}});
        Importar390(false, "C", true);
        const QString fichero = Grabar();
        const QMap<QString, double> p2 = Pagina(fichero, 2);
        for (const char* casilla : {"05", "06", "25", "26", "27", "28", "29", "30", "33", "34"}) {
            const QString k = QString::fromLatin1(casilla);
            double esperado = k == u"05" ? 2000 : k == u"06" ? 420 : k == u"33" ? 1800 : k == u"34" ? 378 : 0;
            if (k == QString::fromLatin1(c.base)) esperado = -200;
            if (k == QString::fromLatin1(c.cuota)) esperado = -42;
            EXPECT_DOUBLE_EQ(p2.value(k), esperado) << "[" << casilla << "]";
        }
        const QMap<QString, double> p6 = Pagina(fichero, 6);
        EXPECT_DOUBLE_EQ(p6.value(QStringLiteral("99")), c.volumen) << "[99]";
        EXPECT_DOUBLE_EQ(p6.value(QStringLiteral("108")), c.volumen) << "[108]";
    }
}

// A stored 303's intra-community acquisitions [10]/[11] are those of goods at 21 % in the file,
// [25]/[26], where the same entry goes; nothing in the services' [551]/[552].
TEST_F(LibroAFichero390, LasAdquisicionesDeLas303ComoLasDelLibro) {
    SinErrores sinErrores;
    Actividad("E", "G", "6521", "Tienda", {{QStringLiteral("ActividadPrincipal"), QStringLiteral("Sí")}});
    Asiento(QDate(2016, 5, 5), "I", ClaseDeMovimiento("Adq.intra. B.C.").constData(), {{"Sí", 1000, 21, 210}});
    Asiento(QDate(2016, 5, 5), "G", ClaseDeMovimiento("Adq.intra. B.C.").constData(), {{"Sí", 1000, 21, 210}});
    Guardar303(QStringLiteral("2"), false);
    DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
    Importar390(false, "C", true);
    const QMap<QString, double> p2 = Pagina(Grabar(), 2);
    EXPECT_DOUBLE_EQ(p2.value(QStringLiteral("25")), 1000);
    EXPECT_DOUBLE_EQ(p2.value(QStringLiteral("26")), 210);
    EXPECT_DOUBLE_EQ(p2.value(QStringLiteral("551")), 0);
    EXPECT_DOUBLE_EQ(p2.value(QStringLiteral("552")), 0);
}

// (mended) The summary and the year's 303s agree to the cent: beside a sale of 1.000,00 + 210,00
// and a purchase of 100,00 + 21,00, an intra-community acquisition of 1.000,00 with its
// counterpart leaves the result [65] and [86] at the 303s' 189,00 ([71]) whatever its rate. At 4
// or 10 % both its sides are in the file; at a rate that is none of the year's both are left out.
TEST_F(LibroAFichero390, ElResultadoEsElDeLas303) {
    Actividad("E", "G", "6521", "Tienda", {{QStringLiteral("ActividadPrincipal"), QStringLiteral("Sí")}});
    const struct Caso {
        double tipo, cuota;
        double devengado, deducible; // [47] and [64]
    } casos[] = {
        {4, 40, 250, 61}, {10, 100, 310, 121}, {5, 50, 210, 21}, {0, 0, 210, 21}, {8, 80, 210, 21},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones"));
        Asiento(QDate(2016, 5, 5), "I", "+", {{"Sí", 1000, 21, 210}});
        Asiento(QDate(2016, 5, 6), "G", "+", {{"Sí", 100, 21, 21}});
        for (const char* lado : {"G", "I"})
            Asiento(QDate(2016, 5, 7), lado, ClaseDeMovimiento("Adq.intra. B.C.").constData(),
                    {{"Sí", 1000, c.tipo, c.cuota}});
        for (const char* trimestre : {"1", "2", "3", "4"})
            Guardar303(QString::fromLatin1(trimestre), false);
        Importar390(false, "C", true);
        const QString fichero = Grabar();
        EXPECT_DOUBLE_EQ(Pagina(fichero, 2).value(QStringLiteral("47")), c.devengado) << "[47]";
        const QMap<QString, double> p4 = Pagina(fichero, 4), p6 = Pagina(fichero, 6);
        EXPECT_DOUBLE_EQ(p4.value(QStringLiteral("64")), c.deducible) << "[64]";
        EXPECT_DOUBLE_EQ(p4.value(QStringLiteral("65")), 189) << "[65]";
        EXPECT_DOUBLE_EQ(p6.value(QStringLiteral("86")), 189) << "[86]";
        // The stored 303s' results [71], their sum.
        double resultados = 0;
        DbDatos.recorrerFilas(QStringLiteral("SELECT ValorNume FROM Liquidaciones WHERE Modelo = "
                                             "'303E' AND Hoja = 4 AND IndexCampo = 34"),
                              {}, [&](const QVector<QVariant>& f) {
                                  resultados += f[0].toDouble();
                                  return true;
                              });
        EXPECT_DOUBLE_EQ(resultados, 189) << "[71]";
    }
}

} // namespace libro_a_fichero_390
