#include "core/rutinas_tablas.h"
#include "forms/model184/diccionario_184.h"
#include "libro_184.h"
#include "platform/db/sql/traductor_sql.h"

#include <QFile>
#include <QRegularExpression>

namespace diccionario_184 {

[[maybe_unused]] const auto* const kEspacio = ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// The columns of a table of the data file's schema, with the box and format its comment gives.
struct ColumnaEsquema {
    DefinicionCampo campo;
    int casilla = -1;
    QString formato;
};
QList<ColumnaEsquema> ColumnasEsquema(const QString& tabla) {
    QFile f(QStringLiteral(RUK_DATOS "/schema/RUK16.sql"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QString esquema = QString::fromUtf8(f.readAll());
    QList<ColumnaEsquema> r;
    for (const QString& sentencia : SqlJet::DividirSentencias(esquema)) {
        const auto ddl = SqlJet::AnalizarDdl(sentencia);
        const auto* crear = ddl ? std::get_if<SqlJet::CrearTabla>(&*ddl) : nullptr;
        if (!crear || crear->tabla != tabla) continue;
        for (const DefinicionCampo& c : crear->campos) r.append({c, -1, QString()});
    }
    // The comments are dropped by the statement reader: box and format from the text itself.
    static const QRegularExpression linea(QStringLiteral("\\[(\\w+)\\][^\\n]*-- box (\\d+) \"(\\w+)\""));
    const qsizetype inicio = esquema.indexOf(QStringLiteral("CREATE TABLE [") + tabla + u']');
    const qsizetype fin = esquema.indexOf(QStringLiteral(");"), inicio);
    for (auto it = linea.globalMatch(esquema.mid(inicio, fin - inicio)); it.hasNext();) {
        const auto m = it.next();
        for (ColumnaEsquema& c : r)
            if (c.campo.nombre == m.captured(1)) {
                c.casilla = m.captured(2).toInt();
                c.formato = m.captured(3);
            }
    }
    return r;
}

int TipoEsperado(Tipo184 t) {
    switch (t) {
    case Tipo184::Texto: return TipoCampo::Texto;
    case Tipo184::Largo: return TipoCampo::Largo;
    case Tipo184::Moneda: return TipoCampo::Moneda;
    case Tipo184::Fecha: return TipoCampo::Fecha;
    }
    return -1;
}

// Every box once, page by page in the order of its table's columns, with the column's type,
// size, box number and format as the schema defines them.
TEST(Diccionario184, EsElEsquemaDeLasCuatroTablas) {
    ASSERT_EQ(Casillas184().size(), 213u);
    QSet<int> numeros;
    for (const Casilla184& c : Casillas184()) numeros.insert(c.casilla);
    EXPECT_EQ(numeros.size(), 213);
    EXPECT_EQ(*std::max_element(numeros.begin(), numeros.end()), 212);

    const int columnasPorHoja[] = {30, 88, 54, 41};
    for (int hoja = 0; hoja < kHojas184; ++hoja) {
        SCOPED_TRACE(Tabla184(hoja).toStdString());
        const QList<ColumnaEsquema> esquema = ColumnasEsquema(Tabla184(hoja));
        const int propias = hoja == 0 ? 1 : 2; // Codigo, and Contador on the record pages
        ASSERT_EQ(esquema.size(), columnasPorHoja[hoja] + propias);
        EXPECT_EQ(esquema[0].campo.nombre, u"Codigo");
        if (hoja > 0) {
            EXPECT_EQ(esquema[1].campo.nombre, u"Contador");
        }
        const auto casillas = CasillasHoja184(hoja);
        ASSERT_EQ(static_cast<int>(casillas.size()), columnasPorHoja[hoja]);
        for (size_t i = 0; i < casillas.size(); ++i) {
            const Casilla184& c = casillas[i];
            const ColumnaEsquema& e = esquema[static_cast<int>(i) + propias];
            SCOPED_TRACE(c.casilla);
            EXPECT_EQ(e.campo.nombre, c.nombreColumna());
            EXPECT_EQ(e.campo.tipo, TipoEsperado(c.tipo));
            if (c.tipo == Tipo184::Texto) {
                EXPECT_EQ(e.campo.tamano, c.tamano);
            }
            EXPECT_EQ(e.casilla, c.casilla);
            EXPECT_EQ(e.formato, QString::fromLatin1(c.formato));
        }
    }
    EXPECT_EQ(PrimeraCasilla184(1), CasillasHoja184(1)[0].casilla);
    EXPECT_EQ(PrimeraCasilla184(2), CasillasHoja184(2)[0].casilla);
    EXPECT_EQ(PrimeraCasilla184(3), CasillasHoja184(3)[0].casilla);
}

TEST(Diccionario184, NombresEtiquetasYLongitudes) {
    struct Caso {
        int casilla;
        const char* campo;
        const char* etiqueta;
        int longitud;
        bool bloqueada;
    };
    const Caso casos[] = {
        {0, "H0_Nif", "A09  @", 9, false},      {26, "H1_A_026", "D1102@", 14, false},
        {211, "H1_D1_211", "A01  @", 1, false}, {204, "H3_TotalClaves", "n05  @", 5, true},
        {13, "H0_PorRentaAtribuible", "D0302@", 6, false},
        {179, "H3_Id_179", "D0304@", 8, false}, {178, "H3_Id_178", "n03  @", 3, false},
        {89, "H1_E1_089", "F10  @", 10, false}, {160, "H0_NumTotalReg", "n05  @", 5, true},
        {134, "H2_H_134", "D1102@", 14, true},  {161, "H1_A_161", "D1102@", 14, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.casilla);
        const Casilla184* casilla = BuscarCasilla184(c.casilla);
        ASSERT_NE(casilla, nullptr);
        EXPECT_EQ(CampoDatos184(*casilla), QString::fromLatin1(c.campo));
        EXPECT_EQ(EtiquetaFormato184(*casilla), QString::fromLatin1(c.etiqueta));
        EXPECT_EQ(LongitudMaxima184(*casilla), c.longitud);
        EXPECT_EQ(CasillaBloqueada184(c.casilla), c.bloqueada);
    }
    EXPECT_EQ(BuscarCasilla184(213), nullptr);
    EXPECT_EQ(CasillaDeColumna184(3, QStringLiteral("k_201"))->casilla, 201);
}

// A data file without some of the tables gets them from the schema, each with its primary index;
// the tables it has keep their rows, and a name in other letter case counts as the table.
class Tablas184 : public Libro184 {};

TEST_F(Tablas184, CreaSoloLasQueFaltan) {
    Caratula();
    DbDatos.execute(QStringLiteral("DROP TABLE [RentasII184]"));
    DbDatos.execute(QStringLiteral("DROP TABLE [Socios184]"));
    DbDatos.execute(QStringLiteral("CREATE TABLE [socios184] (Codigo TEXT(9), Contador COUNTER)"));
    DbDatos.tableDefs().refresh();
    ASSERT_FALSE(ExisteTabla(DbDatos, QStringLiteral("RentasII184")));

    ASSERT_TRUE(AbrirFicheros184(DbDatos));
    EXPECT_EQ(Cuenta(QStringLiteral("Caratula184")), 1);
    const DefinicionTabla t = DbDatos.tableDefs().item(QStringLiteral("RentasII184"));
    EXPECT_EQ(t.fields().size(), 56);
    const int principal = IndiceIndice(t, QStringLiteral("Principal"));
    ASSERT_GE(principal, 0);
    EXPECT_TRUE(t.indexes()[principal].primary());
    EXPECT_EQ(t.indexes()[principal].definicion().campos,
              (QStringList{QStringLiteral("Codigo"), QStringLiteral("Contador")}));
    // The table in other letters was kept as it stood.
    EXPECT_EQ(DbDatos.tableDefs().item(QStringLiteral("Socios184")).fields().size(), 2);
}

} // namespace diccionario_184
