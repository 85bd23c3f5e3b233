#include "informe_prueba.h"

#include "apoyo/apoyo.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/errores_jet.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/text/formato.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace Informes;

namespace {

QString Euros(int64_t diezmilesimas) {
    return ImporteConMiles(Importe::desdeDiezmilesimas(diezmilesimas));
}

Maquetacion MaquetarClientes(const std::vector<ProvinciaPrueba>& provincias) {
    FilasLista filas(kCamposClientes, FilasClientes(provincias));
    return Maquetar(InformeClientes(), filas);
}

} // namespace

// Every total is the exact sum of the rows it covers: per province, per page (with the sum
// carried forward from the pages before), and over the listing; no row is lost or printed twice
// at a page break.
TEST(Maquetacion, TotalesExactosPorGrupoYPagina) {
    const std::vector<ProvinciaPrueba> provincias = ProvinciasLargas();
    const QList<QVariantList> filas = FilasClientes(provincias);
    QMap<QString, int64_t> importePorNombre;
    for (const QVariantList& f : filas)
        importePorNombre.insert(f[1].toString(), f[3].value<Importe>().diezmilesimas());

    const Maquetacion m = MaquetarClientes(provincias);
    ASSERT_GE(m.paginas(), 3);
    int64_t anterior = 0;
    int vistas = 0;
    QStringList piesGrupo;
    for (int p = 0; p < m.paginas(); ++p) {
        SCOPED_TRACE(p);
        const QStringList detalle = m.textos(p, TipoBanda::Detalle);
        ASSERT_EQ(detalle.size() % 3, 0);
        int64_t pagina = 0;
        for (int i = 0; i < detalle.size(); i += 3) {
            ASSERT_TRUE(importePorNombre.contains(detalle[i])) << detalle[i].toStdString();
            pagina += importePorNombre.take(detalle[i]);
            ++vistas;
        }
        EXPECT_EQ(m.textos(p, TipoBanda::CabeceraPagina),
                  (QStringList{"Listado de clientes", "Suma anterior", Euros(anterior)}));
        EXPECT_EQ(
            m.textos(p, TipoBanda::PiePagina),
            (QStringList{"Total página", Euros(pagina), "Suma y sigue", Euros(anterior + pagina),
                         QStringLiteral("Página %1 de %2").arg(p + 1).arg(m.paginas())}));
        anterior += pagina;
        piesGrupo += m.textos(p, TipoBanda::PieGrupo);
    }
    EXPECT_EQ(vistas, filas.size());
    EXPECT_TRUE(importePorNombre.isEmpty());

    QStringList esperados;
    for (const ProvinciaPrueba& provincia : provincias) {
        int64_t suma = 0;
        for (const int64_t importe : provincia.importes)
            suma += importe;
        esperados << "Total provincia" << QString::number(provincia.importes.size()) << Euros(suma);
    }
    EXPECT_EQ(piesGrupo, esperados);
    EXPECT_EQ(m.textos(m.paginas() - 1, TipoBanda::PieInforme),
              (QStringList{"Total general", Euros(anterior)}));
}

// Amounts are summed as stored, to the ten-thousandth, and rounded once when shown: three rows
// of 0,005 each show 0,01 but total 0,02.
TEST(Maquetacion, TotalRedondeadoUnaVez) {
    struct Caso {
        std::vector<int64_t> importes;
        const char* fila;
        const char* total;
    };
    const Caso casos[] = {
        {{50, 50, 50}, "0,01", "0,02"},
        {{-50, -50, -50}, "-0,01", "-0,02"},
        {{33333, 33333, 33334}, "3,33", "10,00"},
        {{1, 1, 1, 1}, "0,00", "0,00"},
        {{123456789012345, 9}, "12.345.678.901,23", "12.345.678.901,24"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.total);
        const Maquetacion m = MaquetarClientes({{"Zamora", c.importes}});
        EXPECT_EQ(m.textos(0, TipoBanda::Detalle).at(2), c.fila);
        EXPECT_EQ(m.textos(0, TipoBanda::PieGrupo).at(2), c.total);
        EXPECT_EQ(m.textos(0, TipoBanda::PieInforme).at(1), c.total);
    }
}

// A description that does not fit its rows fails when laid out, with the engine's numbers: a
// field the rows lack, a summed value that is no number, a sum past the money type's range.
TEST(Maquetacion, ErroresDeLaDescripcion) {
    const QList<QVariantList> buenas = FilasClientes({{"Soria", {10000}}});
    struct Caso {
        const char* que;
        QStringList campos;
        QList<QVariantList> filas;
        long error;
    };
    QList<QVariantList> texto = buenas;
    texto[0][3] = QStringLiteral("doce euros");
    QList<QVariantList> enormes = FilasClientes({{"Soria", {0, 0}}});
    enormes[0][3] = QVariant::fromValue(Importe::desdeDiezmilesimas(INT64_MAX - 5));
    enormes[1][3] = QVariant::fromValue(Importe::desdeDiezmilesimas(10));
    QStringList sinImporte = kCamposClientes;
    sinImporte[3] = QStringLiteral("Importes");
    const Caso casos[] = {
        {"campo que falta", sinImporte, buenas, ErroresJet::ElementoNoEncontrado},
        {"texto sumado", kCamposClientes, texto, 13},
        {"desbordamiento", kCamposClientes, enormes, Importe::kErrorDesbordamiento},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        FilasLista filas(c.campos, c.filas);
        EXPECT_EQ(NumeroError([&] { Maquetar(InformeClientes(), filas); }), c.error);
    }
    // The same sums, typed as the user types amounts, are read exactly.
    QList<QVariantList> tecleadas = buenas;
    tecleadas[0][3] = QStringLiteral("1.234,5678");
    FilasLista filas(kCamposClientes, tecleadas);
    EXPECT_EQ(Maquetar(InformeClientes(), filas).textos(0, TipoBanda::PieInforme).at(1),
              "1.234,57");
}

// No rows: one page with its header, footer and zero totals.
TEST(Maquetacion, SinFilas) {
    FilasLista filas(kCamposClientes, {});
    const Maquetacion m = Maquetar(InformeClientes(), filas);
    ASSERT_EQ(m.paginas(), 1);
    EXPECT_TRUE(m.textos(0, TipoBanda::Detalle).isEmpty());
    EXPECT_EQ(m.textos(0, TipoBanda::PieInforme), (QStringList{"Total general", "0,00"}));
    EXPECT_EQ(m.textos(0, TipoBanda::PiePagina).last(), "Página 1 de 1");
}

namespace {

enum Opcion { Ninguna, Junto, Nueva, Repetir };

// A small page that holds eight bands of 4,1 mm (32,8 mm between its margins, an exact fit that
// the sum of the heights overshoots by its rounding): group header G, details D, group footer F.
Maquetacion MaquetarPlan(const std::vector<int>& grupos, Opcion opcion) {
    Informe informe;
    informe.tamano(QPageSize(QSizeF(100, 55), QPageSize::Millimeter)).margenes(0, 11.1, 0, 11.1);
    Grupo& grupo = informe.agruparPor(QStringLiteral("Grupo"));
    grupo.cabecera().alto(4.1).campo(QStringLiteral("Grupo"), 0, 50);
    grupo.pie().alto(4.1).total(QStringLiteral("Importe"), 50, 50);
    informe.detalle().alto(4.1).campo(QStringLiteral("Importe"), 50, 50);
    grupo.mantenerJunto(opcion == Junto).nuevaPagina(opcion == Nueva);
    grupo.repetirCabecera(opcion == Repetir);
    QList<QVariantList> filas;
    for (size_t g = 0; g < grupos.size(); ++g)
        for (int i = 0; i < grupos[g]; ++i)
            filas.append(QVariantList{QStringLiteral("Grupo %1").arg(g), 1});
    FilasLista fuente({QStringLiteral("Grupo"), QStringLiteral("Importe")}, filas);
    return Maquetar(informe, fuente);
}

QStringList Plan(const Maquetacion& m) {
    QStringList paginas;
    for (int p = 0; p < m.paginas(); ++p) {
        QStringList bandas;
        for (const BandaColocada& b : m.pagina(p).bandas)
            bandas += b.tipo == TipoBanda::CabeceraGrupo ? "G"
                      : b.tipo == TipoBanda::PieGrupo    ? "F"
                                                         : "D";
        paginas += bandas.join(u' ');
    }
    return paginas;
}

} // namespace

// Pages break where the bands say.
TEST(Maquetacion, SaltosDePagina) {
    struct Caso {
        const char* que;
        std::vector<int> grupos;
        Opcion opcion;
        QStringList plan;
    };
    const Caso casos[] = {
        {"la página se llena justo", {3, 4, 2}, Ninguna, {"G D D D F G D D", "D D F G D D F"}},
        {"la cabecera va con su primer detalle", {5, 2}, Ninguna, {"G D D D D D F", "G D D F"}},
        {"grupo junto", {2, 4}, Junto, {"G D D F", "G D D D D F"}},
        {"grupo junto mayor que una página", {2, 9}, Junto, {"G D D F G D D D", "D D D D D D F"}},
        {"página nueva por grupo", {2, 1, 3}, Nueva, {"G D D F", "G D F", "G D D D F"}},
        {"cabecera repetida", {10}, Repetir, {"G D D D D D D D", "G D D D F"}},
        {"pie que no cabe", {7}, Ninguna, {"G D D D D D D D", "F"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(Plan(MaquetarPlan(c.grupos, c.opcion)), c.plan);
    }
}

// A repeated header shows its group, and its group's footer still sums the whole group.
TEST(Maquetacion, CabeceraRepetidaYTotalDelGrupo) {
    const Maquetacion m = MaquetarPlan({10}, Repetir);
    ASSERT_EQ(m.paginas(), 2);
    EXPECT_EQ(m.textos(1, TipoBanda::CabeceraGrupo), QStringList{"Grupo 0"});
    EXPECT_EQ(m.textos(1, TipoBanda::PieGrupo), QStringList{"10,00"});
}

namespace {

class InformeDeRecordset : public ::testing::Test {
protected:
    DirectorioPrueba dir;
    EspacioTrabajo espacio;
};

} // namespace

// Rows straight from the database layer: money columns are read and summed exactly.
TEST_F(InformeDeRecordset, TotalesDeUnaConsulta) {
    BaseDatos bd = espacio.createDatabase(dir.ruta(QStringLiteral("DATOS.MDB")));
    bd.execute(QStringLiteral("CREATE TABLE Clientes (Provincia TEXT(20), Nombre TEXT(40), "
                              "Fecha DATETIME, Importe CURRENCY)"));
    struct Fila {
        const char* provincia;
        const char* nombre;
        const char* importe;
    };
    const Fila filas[] = {
        {"Soria", "Peña", "0.005"},      {"soria", "Íñigo", "0.005"},  {"Soria", "Ana", "0.005"},
        {"Teruel", "Luis", "1234.5678"}, {"Teruel", "Eva", "-0.0078"},
    };
    for (const Fila& f : filas)
        bd.execute(QStringLiteral("INSERT INTO Clientes VALUES (?, ?, ?, ?)"),
                   {QString::fromUtf8(f.provincia), QString::fromUtf8(f.nombre), QDate(2016, 3, 1),
                    QVariant::fromValue(*Importe::desdeTexto(QString::fromLatin1(f.importe)))});
    FilasRecordset fuente(
        bd.openRecordset(QStringLiteral("SELECT * FROM Clientes ORDER BY Provincia, Nombre"),
                         TipoRecordset::Snapshot));
    const Maquetacion m = Maquetar(InformeClientes(), fuente);
    ASSERT_EQ(m.paginas(), 1);
    // "Soria" and "soria" are one province, as the database sorts them.
    EXPECT_EQ(m.textos(0, TipoBanda::PieGrupo),
              (QStringList{"Total provincia", "3", "0,02", "Total provincia", "2", "1.234,56"}));
    EXPECT_EQ(m.textos(0, TipoBanda::Detalle).mid(0, 3),
              (QStringList{"Ana", "01-03-2016", "0,01"}));
    EXPECT_EQ(m.textos(0, TipoBanda::PieInforme), (QStringList{"Total general", "1.234,58"}));
}

// Where the pieces of a page go, in millimetres from the paper's corner, and how they align:
// amounts and counts to the right unless told, texts and dates to the left.
TEST(Maquetacion, PiezasDeLaPagina) {
    const Maquetacion m = MaquetarClientes({{"Soria", {10000}}});
    struct Esperada {
        TipoBanda banda;
        const char* texto;
        QRectF caja;
        Alineacion alineacion;
    };
    const Esperada esperadas[] = {
        {TipoBanda::CabeceraPagina,
         "Listado de clientes",
         {10, 10, 120, 14},
         Alineacion::Izquierda},
        {TipoBanda::CabeceraPagina, "0,00", {160, 18, 40, 6}, Alineacion::Derecha},
        {TipoBanda::CabeceraGrupo, "Soria", {10, 24, 100, 7}, Alineacion::Izquierda},
        {TipoBanda::Detalle, "Cliente 001", {15, 31, 90, 5}, Alineacion::Izquierda},
        {TipoBanda::Detalle, "02-01-2016", {110, 31, 25, 5}, Alineacion::Izquierda},
        {TipoBanda::Detalle, "1,00", {160, 31, 40, 5}, Alineacion::Derecha},
        {TipoBanda::PieGrupo, "1", {130, 36, 20, 7}, Alineacion::Derecha},
        {TipoBanda::PieInforme, "1,00", {160, 43, 40, 8}, Alineacion::Derecha},
        {TipoBanda::PiePagina, "Página 1 de 1", {10, 281, 60, 6}, Alineacion::Izquierda},
    };
    const std::vector<Pieza> piezas = m.piezas(0);
    for (const Esperada& e : esperadas) {
        SCOPED_TRACE(e.texto);
        const auto p = std::find_if(piezas.begin(), piezas.end(), [&](const Pieza& p) {
            return p.banda == e.banda && p.texto == e.texto;
        });
        ASSERT_NE(p, piezas.end());
        EXPECT_EQ(p->caja, e.caja);
        EXPECT_EQ(p->alineacion, e.alineacion);
    }
    const auto linea =
        std::find_if(piezas.begin(), piezas.end(), [](const Pieza& p) { return p.linea; });
    ASSERT_NE(linea, piezas.end());
    EXPECT_EQ(linea->caja, QRectF(10, 275, 190, 0));
}

// A band printed only for some rows: the rows whose detail is left out still count in their
// group's total and count; a group whose header is left out still prints its footer.
TEST(Maquetacion, BandaCondicional) {
    Informe informe;
    Grupo& grupo = informe.agruparPor(QStringLiteral("Grupo"));
    grupo.cabecera().campo(QStringLiteral("Grupo"), 0, 50);
    grupo.cabecera().soloSi(
        [](const Fila& f) { return f.texto(QStringLiteral("Grupo")) != QStringLiteral("B"); });
    grupo.pie().cuenta(0, 20);
    grupo.pie().total(QStringLiteral("Importe"), 50, 50);
    informe.detalle().campo(QStringLiteral("Importe"), 50, 50).formato(QStringLiteral("0.00"));
    informe.detalle().soloSi(
        [](const Fila& f) { return !f.importe(QStringLiteral("Importe")).esCero(); });
    FilasLista filas({QStringLiteral("Grupo"), QStringLiteral("Importe")},
                     {{"A", 1}, {"A", 0}, {"A", 2}, {"B", 0}, {"B", 5}});
    const Maquetacion m = Maquetar(informe, filas);
    ASSERT_EQ(m.paginas(), 1);
    EXPECT_EQ(m.textos(0), (QStringList{"A", "1,00", "2,00", "3", "3,00", "5,00", "2", "5,00"}));
}

// A running total reads where its band stands: before the group in the group header, up to and
// including the row in the detail, up to the group's end in its footer.
TEST(Maquetacion, AcumuladoSegunLaBanda) {
    Informe informe;
    Grupo& grupo = informe.agruparPor(QStringLiteral("Grupo"));
    grupo.cabecera().acumulado(QStringLiteral("Importe"), 0, 50);
    grupo.pie().acumulado(QStringLiteral("Importe"), 0, 50);
    informe.detalle().acumulado(QStringLiteral("Importe"), 0, 50);
    FilasLista filas({QStringLiteral("Grupo"), QStringLiteral("Importe")},
                     {{"A", 1.25}, {"A", -0.5}, {"B", 10}});
    const Maquetacion m = Maquetar(informe, filas);
    EXPECT_EQ(m.textos(0), (QStringList{"0,00", "1,25", "0,75", "0,75", "0,75", "10,75", "10,75"}));
}
