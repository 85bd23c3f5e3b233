#include "core/globales.h"
#include "legales/tablas_legales.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/text/importe.h"
#include "tablas/tablas_consulta.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Importe Euros(const char* texto) {
    return *Importe::desdeTexto(QString::fromLatin1(texto));
}

class TablasLegales : public ::testing::Test {
protected:
    void SetUp() override {
        legal_ = espacio_.openDatabase(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/_LEGAL16.MDB"),
                                       false, true, QStringLiteral(";pwd=") + kClaveBDPorDefecto);
    }
    // The row of the key, as the cards seek it.
    Recordset Fila(const QString& tabla, const QString& registro, const QString& epigrafe) {
        Recordset rs = legal_.openRecordset(tabla);
        rs.setIndex(QStringLiteral("Principal"));
        rs.seek(QStringLiteral("="), {QStringLiteral("E"), registro, QStringLiteral("E"), epigrafe});
        EXPECT_FALSE(rs.noMatch()) << tabla.toStdString() << " " << epigrafe.toStdString();
        return rs;
    }
    EspacioTrabajo espacio_;
    BaseDatos legal_;
};

} // namespace

// The installed tables hold the Order's figures: one module per kind of activity, checked
// against anexo II of Orden HAP/2430/2015.
TEST_F(TablasLegales, GuardanLasCifrasDeLaOrden) {
    struct Caso {
        const char* tabla;
        const char* registro;
        const char* epigrafe;
        const char* columna;
        const char* cifra;
    };
    const Caso casos[] = {
        // Income tax: a café's salaried staff, a taxi's distance, a bakery's oven, mussel rafts.
        {"LegalModulos", "R", "6732", "Precio1", "1643.93"},
        {"LegalModulos", "R", "6732", "Precio3", "94.48"},
        {"LegalModulos", "R", "6732", "Exceso", "19084.78"},
        {"LegalModulos", "R", "7212", "Precio2", "7656.89"},
        {"LegalModulos", "R", "7212", "Precio3", "45.08"},
        {"LegalModulos", "R", "4191", "Precio4", "629.86"},
        {"LegalModulos", "R", "---", "Precio3", "6700.00"},
        // One table serving several epigraphs reaches each of them.
        {"LegalModulos", "R", "6723", "Precio2", "13743.56"},
        // The second activity of an epigraph: press kiosks.
        {"LegalModulos", "R", "65941", "Exceso", "28860.22"},
        // Simplified VAT: a café's staff, a taxi's, the minimum and quarterly percentages.
        {"LegalIVA", "I", "6732", "Precio1", "2577.52"},
        {"LegalIVA", "I", "6732", "PorMinimo", "6"},
        {"LegalIVA", "I", "6732", "PorTrimestre", "2"},
        {"LegalIVA", "I", "7212", "Precio1", "903.46"},
        {"LegalIVA", "I", "7221", "Precio2", "181.58"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " " + c.epigrafe + " " + c.columna);
        Recordset rs = Fila(QString::fromLatin1(c.tabla), QString::fromLatin1(c.registro),
                            QString::fromUtf8(c.epigrafe));
        if (rs.noMatch())
            continue;
        EXPECT_EQ(rs.value(QString::fromLatin1(c.columna)).value<Importe>(), Euros(c.cifra));
    }
}

// The taxi is outside the excess index: its threshold is Null, not 0 (0 would raise its whole
// yield). Module names and descriptions fit their columns.
TEST_F(TablasLegales, ElTaxiNoTieneUmbralDeExceso) {
    Recordset rs = Fila(QStringLiteral("LegalModulos"), QStringLiteral("R"), QStringLiteral("7212"));
    ASSERT_FALSE(rs.noMatch());
    EXPECT_TRUE(rs.value(QStringLiteral("Exceso")).isNull());
    EXPECT_EQ(rs.value(QStringLiteral("Descrip3L")).toString(), QStringLiteral("Distancia recorrida"));
    EXPECT_EQ(rs.value(QStringLiteral("Descripcion")).toString(),
              QStringLiteral("Transporte por autotaxis"));
}

// The Canary modules of 2016 are not in the sources: the legal IGIC table ships empty rather
// than with invented amounts.
TEST_F(TablasLegales, IgicVacio) {
    Recordset rs = legal_.openRecordset(QStringLiteral("Select * from [IGIC]"));
    EXPECT_TRUE(rs.eof());
}

// A source row that does not fit its table stops the build instead of being cut.
TEST(FuentesLegales, RechazanLoQueNoCabe) {
    const char* cabecera =
        "tipo,epigrafe,descripcion,descrip1l,descrip2l,descrip3l,descrip4l,descrip5l,descrip6l,"
        "descrip7l,precio1,precio2,precio3,precio4,precio5,precio6,precio7,exceso,por_minimo,"
        "por_agraria,por_trimestre,fuente\n";
    struct Caso {
        const char* nombre;
        const char* fila;
    };
    const Caso casos[] = {
        {"epígrafe de seis", "E,672111,Cafés,Personal,,,,,,,1,,,,,,,,,,,x\n"},
        {"módulo de 24", "E,6721,Cafés,Personal asalariado de caf,,,,,,,1,,,,,,,,,,,x\n"},
        {"cantidad con coma", "E,6721,Cafés,Personal,,,,,,,\"1,5\",,,,,,,,,,,x\n"},
        {"tipo desconocido", "P,6721,Cafés,Personal,,,,,,,1,,,,,,,,,,,x\n"},
        {"repetido", "E,6721,Cafés,Personal,,,,,,,1,,,,,,,,,,,x\nE,6721,Bar,Personal,,,,,,,1,,,,,,,,,,,x\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("modulos.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(cabecera) + c.fila);
        f.close();
        EXPECT_THROW(LeerFuenteLegal(dir.path(), FuentesLegales()[0]), ErrorTablas);
    }
}
