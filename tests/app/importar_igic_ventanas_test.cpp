#include "escenario_ventanas.h"

#include "forms/output/imprimir.h"
#include "forms/output/registrar_salida.h"
#include "taxpayers/actividad_iva.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Named apart: the test files of this folder share one unit.
namespace importar_igic_ventanas {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioImportarIgic =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("T-IGIC");

// The base and quota of each entry are those the window works back from the total
// (total / (1 + rate), base × rate).
// A Canary shop's first half-year, at the general 7 % and reduced 3 % IGIC rates:
//   Q1: sales 1.070,00 -> 1.000,00 + 70,00 (7 %) and 515,00 -> 500,00 + 15,00 (3 %); a purchase
//       2.140,00 -> 2.000,00 + 140,00 (7 %): result 85,00 - 140,00 = -55,00, carried forward.
//   Q2: sales 1.070,00 -> 1.000,00 + 70,00 (7 %) and 206,00 -> 200,00 + 6,00 (3 %): output
//       76,00, less the 55,00 carried: result 21,00.
const AsientoTecleado kSemestre[] = {
    {"Ingreso", "1501", "1", "Ventas", "1070", "7", "1.000,00", "70,00"},
    {"Gasto", "2002", "1", "Mercaderias", "2140", "7", "2.000,00", "140,00"},
    {"Ingreso", "1003", "1", nullptr, "515", "3", "500,00", "15,00"},
    {"Ingreso", "0504", "1", nullptr, "1070", "7", "1.000,00", "70,00"},
    {"Ingreso", "0606", "1", nullptr, "206", "3", "200,00", "6,00"},
};

// The boxes of the working sheet of each quarter (page 1).
struct Casilla420 {
    int numero;
    double primero, segundo;
    const char* que;
};
const Casilla420 kCasillas420[] = {
    {2, 500, 200, "base at 3 %"},   {7, 15, 6, "quota at 3 %"},  {22, 3, 3, "rate 3"},
    {3, 1000, 1000, "base at 7 %"}, {8, 70, 70, "quota at 7 %"}, {23, 7, 7, "rate 7"},
    {11, 85, 76, "output IGIC"},    {12, 140, 0, "deductible"},  {19, 0, 55, "carried"},
    {20, -55, 21, "result"},        {33, 2016, 2016, "year"},
};

class ImportarIgicVentanas : public EscenarioVentanas {
protected:
    ImportarIgicVentanas() : EscenarioVentanas(kCodigo) {
        RegistrarActividadesIva();
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }

    // The stored value of page 1's box of a 420 quarter.
    static double Guardado(const QString& tipo, int casilla) {
        return GuardadosHoja(kCodigo, QStringLiteral("420E"), tipo, 1).value(casilla, -1);
    }
};

// A taxpayer with a direct-estimation shop and its IGIC activity made through the taxpayer
// window, half a year of entries at 7 and 3 % typed in the entry window, the 420 of the first and
// second quarters imported and saved in the form window (the second carries the first's negative
// result), and the 425 imported and printed as a draft to a PDF file that is read back.
TEST_F(ImportarIgicVentanas, DelLibroAlResumenPorLasVentanas) {
    AltaTienda([&](EntradaDatos& contribuyente) {
        guion.responder(Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"), kNuevo);
        EnCarpeta<ActividadIva>(contribuyente, 9, [](ActividadIva& w) {
            EXPECT_EQ(w.impuesto(), Impuesto::IGIC);
            w.Cmp(7)->setText(QStringLiteral("General"));
            Teclear(w.Cmp(1), QStringLiteral("6531"));
            Teclear(w.Cmp(2), QStringLiteral("Tienda de muebles"));
            w.Cmp(2)->setFocus();
            TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
            w.LbOp_Click(0);
        });
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(DbDatos.contarFilas(
                  QStringLiteral("SELECT Codigo FROM IGIC WHERE Codigo = ? AND Regimen = 'G'"),
                  {kCodigo}),
              1);

    TeclearAsientos(kSemestre);
    if (HasFatalFailure()) return;

    // The 420 of each quarter, imported and saved.
    for (int trimestre : {1, 2}) {
        SCOPED_TRACE(trimestre);
        const QString periodo = QString::number(trimestre);
        const bool abierto = EnImpreso(QStringLiteral("420"), periodo, [&](VentanaImpreso& f) {
            ImportarEnVentana(f);
            for (const Casilla420& c : kCasillas420)
                EXPECT_DOUBLE_EQ(f.Impreso().campo(1, c.numero).ValorNume,
                                 trimestre == 1 ? c.primero : c.segundo)
                    << c.que;
            f.Accion(QStringLiteral("Menu(25)"))->trigger();
            EXPECT_EQ(f.EstadoCambios(), 0);
        });
        EXPECT_TRUE(abierto) << "420";
        for (const Casilla420& c : kCasillas420)
            EXPECT_DOUBLE_EQ(Guardado(periodo, c.numero), trimestre == 1 ? c.primero : c.segundo)
                << c.que;
    }

    // The summary of the year, from the two stored quarters, printed as a draft to a PDF file.
    const QString pdf = instalacion.dir.ruta(QStringLiteral("borrador 425.pdf"));
    const bool abierto =
        EnImpreso(QStringLiteral("425"), QStringLiteral("A"), [&](VentanaImpreso& f) {
            ImportarEnVentana(f, QStringLiteral("No está guardado el modelo 420 del trimestre 3.\n"
                                                "No está guardado el modelo 420 del trimestre 4."));
            const ImpresoCargado& i = f.Impreso();
            EXPECT_DOUBLE_EQ(i.campo(2, 3).ValorNume, 700);  // bases at 3 %: 500 + 200
            EXPECT_DOUBLE_EQ(i.campo(2, 4).ValorNume, 21);   // quotas at 3 %: 15 + 6
            EXPECT_DOUBLE_EQ(i.campo(2, 5).ValorNume, 2000); // bases at 7 %
            EXPECT_DOUBLE_EQ(i.campo(2, 6).ValorNume, 140);  // quotas at 7 %
            EXPECT_DOUBLE_EQ(i.campo(2, 44).ValorNume, 140); // deductible
            EXPECT_DOUBLE_EQ(i.campo(3, 125).ValorNume, 21); // the second quarter's payment
            EXPECT_DOUBLE_EQ(i.campo(3, 129).ValorNume, 2700);
            EXPECT_DOUBLE_EQ(i.campo(4, 3).ValorNume, 21); // 161 - 140
            EXPECT_EQ(i.campo(1, 18).ValorAlfa, QStringLiteral("Tienda de muebles"));
            EXPECT_EQ(i.campo(1, 20).ValorAlfa, QStringLiteral("6531"));
            EXPECT_DOUBLE_EQ(i.campo(1, 21).ValorNume, 1); // general regime
            bool vista = false;
            AlMostrarse<Imprimir> salida([&](Imprimir& d) {
                vista = true;
                EXPECT_EQ(d.opcion(), 3);
                guion.responderTexto(pdf, QStringLiteral("Imprimir"));
                d.CmOp(1)->click();
                d.reject();
            });
            f.Accion(QStringLiteral("Menu(35)"))->trigger();
            EXPECT_TRUE(vista);
        });
    EXPECT_TRUE(abierto) << "425";
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(guion.desajustes().isEmpty()) << guion.desajustes().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
    // Nothing is filed: no history row for the Canary returns.
    EXPECT_EQ(DbGeneral.contarFilas(QStringLiteral("SELECT Codigo FROM Historico WHERE Codigo = ?"),
                                    {kCodigo}),
              0);

    QString leido;
    LeerPdf(pdf, leido);
    if (HasFatalFailure()) return;
    for (const char* esperado : {"Tienda de muebles", "6531", "2.000,00", "700,00", "2.700,00"})
        EXPECT_TRUE(leido.contains(QString::fromUtf8(esperado))) << esperado;
}

} // namespace importar_igic_ventanas
