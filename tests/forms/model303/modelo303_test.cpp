#include "core/tratar_error.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/recalculo.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/impreso_almacenado.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/sql/traductor_sql.h"
#include "platform/ui/dialogos_guion.h"

#include "apoyo/apoyo.h"
#include "forms/apoyo/impreso_construido.h"
#include "core/globales.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct Importe303 {
    int hoja;
    int casilla;
    double valor;
};

} // namespace

// The totals, the deductible and the result of the 2016 return from the amounts the import puts
// in, worked out by hand: output VAT [27], deductible [45], general result [46], the simplified
// regime's result [58], the sum [64], the part of the State [66] at 100 %, the result [69] less
// the amount carried from earlier periods [67], and where a negative result goes: to compensate
// (quarters 1 to 3, or the last period with IvaTrimestre4 "C") or to return.
TEST(Modelo303, TotalesYResultadoDe2016) {
    // Output VAT at 21, 10 and 4 %, surcharges at 5.2 and 1.4 %, a credit note; purchases with a
    // rectification; an instalment of the simplified regime and its intra-community purchases.
    const QList<Importe303> general = {
        {1, 1, 10000}, {1, 3, 2100}, {1, 4, 2000}, {1, 6, 200}, {1, 7, 500},   {1, 9, 20},
        {1, 10, 1000}, {1, 12, 52},  {1, 13, 500}, {1, 15, 7},  {1, 33, -300}, {1, 34, -63},
        {1, 43, 5000}, {1, 22, 1050}, {1, 57, 1000}, {1, 23, 210}, {1, 40, -100}, {1, 41, -21},
        {2, 29, 150},  {3, 82, 30},  {4, 12, 200}};
    // More deductible than output VAT.
    const QList<Importe303> aDevolver = {{1, 1, 1000}, {1, 3, 210}, {1, 43, 4000}, {1, 22, 840}};
    struct Caso {
        const char* nombre;
        const char* periodo;
        const char* ivaMensual;
        const char* ivaTrimestre4;
        QList<Importe303> importes;
        double devengado, deducir, resultadoGeneral, simplificado, atribuible, resultado;
        double compensar, devolver;
    };
    const Caso casos[] = {
        // 2100+200+20+52+7-63 = 2316; 1050+210-21 = 1239; [47] 150 + [51] 30 = 180;
        // 1077+180 = 1257; 1257-200 = 1057.
        {"trimestre 1", "1", "No", "C", general, 2316, 1239, 1077, 180, 1257, 1057, 0, 0},
        {"mes 01", "01", "Sí", "C", general, 2316, 1239, 1077, 180, 1257, 1057, 0, 0},
        {"trimestre 2, negativo", "2", "No", "D", aDevolver, 210, 840, -630, 0, -630, -630, 630, 0},
        {"trimestre 4, devolución", "4", "No", "D", aDevolver, 210, 840, -630, 0, -630, -630, 0, 630},
        {"trimestre 4, compensación", "4", "No", "C", aDevolver, 210, 840, -630, 0, -630, -630, 630, 0},
        {"mes 05, devolución", "05", "Sí", "D", aDevolver, 210, 840, -630, 0, -630, -630, 0, 630},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        SinErrores sinErrores;
        RegistroMapa contribuyente{{QStringLiteral("Nif"), QStringLiteral("12345678Z")},
                                   {QStringLiteral("Nombre"), QStringLiteral("ANA")},
                                   {QStringLiteral("Apellido1"), QStringLiteral("PEREZ")},
                                   {QStringLiteral("Apellido2"), QStringLiteral("GIL")},
                                   {QStringLiteral("IvaMensual"), QString::fromUtf8(c.ivaMensual)},
                                   {QStringLiteral("IvaTrimestre4"), QString::fromUtf8(c.ivaTrimestre4)},
                                   {QStringLiteral("BancoIBAN"), QString()},
                                   {QStringLiteral("BancoEntidad"), QString()},
                                   {QStringLiteral("BancoOficina"), QString()},
                                   {QStringLiteral("BancoDC"), QString()},
                                   {QStringLiteral("BancoCuenta"), QString()}};
        // Loaded from the forms database the build compiled, as the form window loads it.
        ImpresoCargado impreso;
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("303"), QString::fromUtf8(c.periodo), contribuyente));
        ASSERT_EQ(impreso.numeroHojas(), 4);
        for (const Importe303& i : c.importes)
            impreso.campo(i.hoja, i.casilla).ValorNume = i.valor;
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));

        EXPECT_DOUBLE_EQ(impreso.campo(1, 21).ValorNume, c.devengado);          // [27]
        EXPECT_DOUBLE_EQ(impreso.campo(1, 27).ValorNume, c.deducir);            // [45]
        EXPECT_DOUBLE_EQ(impreso.campo(1, 28).ValorNume, c.resultadoGeneral);   // [46]
        EXPECT_DOUBLE_EQ(impreso.campo(3, 89).ValorNume, c.simplificado);       // [58]
        EXPECT_DOUBLE_EQ(impreso.campo(4, 10).ValorNume, 100);                  // [65]
        EXPECT_DOUBLE_EQ(impreso.campo(4, 11).ValorNume, c.atribuible);         // [66]
        EXPECT_DOUBLE_EQ(impreso.campo(4, 34).ValorNume, c.resultado);          // [71]
        EXPECT_DOUBLE_EQ(impreso.campo(4, 33).ValorNume, c.compensar);
        EXPECT_DOUBLE_EQ(impreso.campo(4, 36).ValorNume, c.devolver);
        // The period marks and the period the file is written with.
        const bool mensual = QString::fromUtf8(c.ivaMensual) == u"Sí";
        EXPECT_EQ(impreso.campo(1, 65).ValorAlfa, mensual ? QStringLiteral("X") : QString());
        EXPECT_EQ(impreso.campo(1, 66).ValorAlfa, mensual ? QString() : QStringLiteral("X"));
        EXPECT_EQ(impreso.campo(1, 70).ValorAlfa, QString::fromUtf8(c.periodo));
        EXPECT_EQ(impreso.campo(1, 68).ValorAlfa, QStringLiteral("PEREZ GIL, ANA"));
        // The rates of 2016 stand in their boxes from the start: [02], [05], [08] and the
        // surcharges [17], [20], [23].
        const std::pair<int, double> tipos[] = {{8, 4},   {5, 10},  {2, 21},
                                                {17, 0.5}, {14, 1.4}, {11, 5.2}};
        for (const auto& [casilla, tipo] : tipos)
            EXPECT_DOUBLE_EQ(impreso.campo(1, casilla).ValorNume, tipo) << casilla;
    }
}
