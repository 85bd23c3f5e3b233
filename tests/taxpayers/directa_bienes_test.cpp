#include "taxpayers/actividad_directa.h"
#include "taxpayers/bienes_inversion.h"
#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/datos_contribuyente.h"
#include "taxpayers/entrada_datos.h"
#include "taxpayers/ventanas_directa.h"

#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/propiedades_control.h"
#include "maintenance/tipo_epigrafe.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace directa_bienes_prueba {

using Dialogos::Respuesta;

const QString kCodigoDirecta = QStringLiteral("ED-1");

// A money column as cents, a date column as its text.
int64_t Centimos(const QVariant& v) {
    return v.value<Importe>().diezmilesimas() / 100;
}

Recordset Filas(const QString& tabla) {
    return DbDatos.openRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE Codigo = ? ORDER BY Contador").arg(tabla),
        {kCodigoDirecta}, TipoRecordset::Snapshot);
}

class DirectaBienes : public ::testing::Test {
protected:
    DirectaBienes() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
    }
    ~DirectaBienes() override {
        contribuyente.reset();
        Servicios() = ServiciosMantenimiento();
        for (int i = 0; i <= 12; ++i)
            RegistrarCarpeta(i, nullptr);
    }

    template <class Ventana>
    std::unique_ptr<Ventana> Abrir() {
        auto v = std::make_unique<Ventana>(kCodigoDirecta);
        v->show();
        v->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        abierta = v->abrir();
        return v;
    }

    // The taxpayer made in its window, as a user makes it on an installation without one, with
    // the windows of its folders wired.
    EntradaDatos& AltaConVentanas() {
        RegistrarVentanaContribuyente();
        RegistrarVentanasDirecta();
        guion.responder(Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
        contribuyente = std::make_unique<EntradaDatos>();
        AltaDeContribuyente(*contribuyente, kCodigoDirecta);
        return *contribuyente;
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
    std::unique_ptr<EntradaDatos> contribuyente;
    bool abierta = false;
};

// A new taxpayer gets a direct-estimation activity and a capital good through the folder tabs
// of its window; the rows stored hold what the cards computed.
TEST_F(DirectaBienes, ActividadYBienDesdeLasCarpetasDelContribuyente) {
    DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre) "
                                   "VALUES (?, 'B12345674', 'Proveedor Dos')"),
                    {kCodigoDirecta});
    EntradaDatos& v = AltaConVentanas();


    // A business activity in Ceuta: two quarters, the second within what the first left of the
    // yearly cap of hard-to-justify expenses.
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    EnCarpeta<Directa>(v, 3, [](Directa& w) {
        EXPECT_EQ(w.Cmp(0)->text(), QStringLiteral("EMPRESARIAL"));
        EXPECT_FALSE(w.Cmp(37)->isEnabled());
        Teclear(w.Cmp(2), QStringLiteral("Fontaneria"));
        Teclear(w.Cmp(4), QStringLiteral("51001"));
        Teclear(w.Cmp(9), QStringLiteral("10000"));
        Teclear(w.Cmp(13), QStringLiteral("4000"));
        Teclear(w.Cmp(29), QStringLiteral("200"));
        Teclear(w.Cmp(10), QStringLiteral("50000"));
        EXPECT_EQ(w.Cmp(17)->text(), QStringLiteral("300,00"));
        EXPECT_EQ(w.Cmp(21)->text(), QStringLiteral("5.700,00"));
        EXPECT_EQ(w.Cmp(25)->text(), QStringLiteral("456,00"));
        EXPECT_EQ(w.Cmp(33)->text(), QStringLiteral("256,00"));
        EXPECT_EQ(w.Cmp(18)->text(), QStringLiteral("1.700,00"));
        EXPECT_EQ(w.Cmp(34)->text(), QStringLiteral("3.864,00"));
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        w.LbOp_Click(0);
    });

    // A van bought from the supplier, first used on 1 July 2016, depreciated by months.
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    EnCarpeta<BInversion>(v, 7, [](BInversion& w) {
        Teclear(w.Cmp(0), QStringLiteral("Furgoneta"));
        w.Cmp(1)->setText(QStringLiteral("25%-Elementos transportes e inmobilizado material"));
        Teclear(w.Cmp(3), QStringLiteral("B12345674"));
        TeclaEnFoco(Qt::Key_Return);
        EXPECT_EQ(w.Cmp(3)->text(), QStringLiteral("B12345674"));
        EXPECT_EQ(w.Cmp(4)->text(), QStringLiteral("Proveedor Dos"));
        Teclear(w.Cmp(6), QStringLiteral("10000"));
        Teclear(w.Cmp(8), QStringLiteral("01072016"));
        w.Cmp(9)->setFocus(); // leaving completes the date
        EXPECT_EQ(w.Cmp(8)->text(), QStringLiteral("01-07-2016"));
        w.Cmp(9)->setText(QStringLiteral("Mensual"));
        Teclear(w.Cmp(11), QStringLiteral("25"));
        EXPECT_EQ(w.Cmp(12)->text(), QStringLiteral("4,00"));
        EXPECT_EQ(w.Cmp(10)->text(), QStringLiteral("30-06-2020"));
        EXPECT_EQ(w.Cmp(15)->text(), QStringLiteral("1.260,27"));
        EXPECT_EQ(w.Cmp(16)->text(), QStringLiteral("8.739,73"));
        EXPECT_EQ(w.Cmp(17)->text(), QStringLiteral("2.500,00"));
        EXPECT_EQ(w.Cmp(18)->text(), QStringLiteral("1.250,00"));
        EXPECT_EQ(w.Cmp(26)->text(), QStringLiteral("0,00"));
        EXPECT_EQ(w.Cmp(27)->text(), QStringLiteral("212,33"));
        EXPECT_EQ(w.Cmp(29)->text(), QStringLiteral("205,48"));
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        w.LbOp_Click(0);
    });
    v.LbOp_Click(0);
    contribuyente.reset();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());

    {
        Recordset a = Filas(QStringLiteral("Actividades Directas"));
        ASSERT_FALSE(a.eof());
        EXPECT_EQ(a.value(QStringLiteral("TipoActividad")).toString(), QStringLiteral("E"));
        EXPECT_EQ(a.value(QStringLiteral("Descripcion")).toString(), QStringLiteral("Fontaneria"));
        const std::pair<const char*, int64_t> columnas[] = {
            {"IngresoTrimestre1", 1000000},  {"ImpCoefGasTrim1", 30000},
            {"DifereEmpreTrim1", 570000},    {"ImporteTrimestre1", 45600},
            {"CuotaTrimestre1", 25600},      {"ImpCoefGasTrim2", 170000},
            {"ImporteTrimestre2", 386400},   {"CuotaTrimestre2", 386400},
            {"AgrariasIngresoTrimestre1", 0}, {"AgrariasCuotaTrimestre1", 0},
        };
        for (const auto& [columna, centimos] : columnas)
            EXPECT_EQ(Centimos(a.value(QString::fromLatin1(columna))), centimos) << columna;
        a.moveNext();
        EXPECT_TRUE(a.eof());
    }
    {
        Recordset b = Filas(QStringLiteral("Bienes Inversion"));
        ASSERT_FALSE(b.eof());
        EXPECT_EQ(b.value(QStringLiteral("NombreProveedor")).toString(),
                  QStringLiteral("Proveedor Dos"));
        EXPECT_EQ(b.value(QStringLiteral("TipoAmortizacion")).toString(), QStringLiteral("M"));
        EXPECT_EQ(b.value(QStringLiteral("FechaFinAmortizacion")).toDate(), QDate(2020, 6, 30));
        const std::pair<const char*, int64_t> columnas[] = {
            {"Años", 400},           {"AmortizacionAnual", 126027},
            {"AmortizacionTotal", 873973}, {"AmortizacionFiscal", 250000},
            {"AmortizacionMinima", 125000}, {"ImporteJunio", 0},
            {"ImporteJulio", 21233}, {"ImporteSetiembre", 20548},
            {"ImporteDiciembre", 21232}, // what is left of the year's amount
        };
        for (const auto& [columna, centimos] : columnas)
            EXPECT_EQ(Centimos(b.value(QString::fromUtf8(columna))), centimos) << columna;
    }
}

// The activity type decides which group of fields is open; presenting a record computes
// nothing, moving to another arranges the groups for it.
TEST_F(DirectaBienes, ElTipoDeActividadAbreSuGrupoDeCampos) {
    DbDatos.execute(
        QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, TipoActividad, "
                       "Descripcion, IngresoTrimestre1, ImpCoefGasTrim1, CuotaTrimestre1, "
                       "RetencionTrimestre1, CoeficienteGastos) "
                       "VALUES (?, 'E', 'Tienda', 1000, 77, 123, 10, 5)"),
        {kCodigoDirecta});
    DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, TipoActividad, "
                                   "Descripcion, AgrariasIngresoTrimestre2) "
                                   "VALUES (?, 'A', 'Huerta', 5000)"),
                    {kCodigoDirecta});
    auto w = Abrir<Directa>();
    ASSERT_TRUE(abierta);
    // As stored, not recomputed: the withholdings shown after them changed nothing.
    EXPECT_EQ(w->Cmp(17)->text(), QStringLiteral("77,00"));
    EXPECT_EQ(w->Cmp(33)->text(), QStringLiteral("123,00"));
    EXPECT_TRUE(w->Cmp(9)->isEnabled());
    EXPECT_FALSE(w->Cmp(38)->isEnabled());
    // The epigraph from the list of business epigraphs, by Ctrl+L on its field.
    w->Cmp(1)->setFocus();
    EXPECT_TRUE(w->ImBrw()->isVisible());
    {
        AlMostrarse<TipoEPIGRAFE> lista([](TipoEPIGRAFE& l) {
            l.Cmp()->setText(QStringLiteral("pan y"));
            QTest::keyClick(l.Cmp(), Qt::Key_Return);
            QTest::keyClick(l.List1(), Qt::Key_Return);
        });
        TeclaEnFoco(Qt::Key_L, Qt::ControlModifier);
        EXPECT_TRUE(lista.vista);
    }
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(w->Cmp(1)->text(), QStringLiteral("4191"));
    EXPECT_EQ(w->Cmp(2)->text(), QStringLiteral("INDUSTRIA DEL PAN Y DE LA BOLLERÍA"));
    // (mended) A description longer than its box shows its start.
    EXPECT_EQ(w->Cmp(2)->cursorPosition(), 0);
    PonerTag(w->LbOp(1), QString()); // moving on saves nothing of it

    w->LbMov_Click(3); // the next record: the agricultural one
    EXPECT_EQ(w->Cmp(2)->text(), QStringLiteral("Huerta"));
    // No epigraph list serves agricultural activities.
    w->Cmp(2)->setFocus();
    w->Cmp(1)->setFocus();
    EXPECT_FALSE(w->ImBrw()->isVisible());
    EXPECT_EQ(Tag(w->ImBrw()), QStringLiteral("0"));
    EXPECT_FALSE(w->Cmp(9)->isEnabled());
    EXPECT_TRUE(w->Cmp(38)->isEnabled());
    EXPECT_EQ(w->Cmp(38)->text(), QStringLiteral("5.000,00"));
    Teclear(w->Cmp(46), QStringLiteral("250"));
    EXPECT_EQ(w->Cmp(42)->text(), QStringLiteral("100,00"));
    EXPECT_EQ(w->Cmp(50)->text(), QStringLiteral("0,00"));

    // Made professional: the agricultural fields close at 0,00 and the business ones open.
    w->Cmp(0)->setText(QStringLiteral("PROFESIONAL"));
    EXPECT_TRUE(w->Cmp(9)->isEnabled());
    for (int i = 37; i <= 52; ++i) {
        EXPECT_FALSE(w->Cmp(i)->isEnabled()) << i;
        EXPECT_EQ(w->Cmp(i)->text(), QStringLiteral("0,00")) << i;
    }
    Teclear(w->Cmp(8), QStringLiteral("5"));
    Teclear(w->Cmp(9), QStringLiteral("2000"));
    EXPECT_EQ(w->Cmp(17)->text(), QStringLiteral("100,00"));
    EXPECT_EQ(w->Cmp(33)->text(), QStringLiteral("380,00"));
    // And back: the business fields close at 0,00.
    w->Cmp(0)->setText(QStringLiteral("AGRARIA"));
    for (int i = 9; i <= 36; ++i) {
        EXPECT_FALSE(w->Cmp(i)->isEnabled()) << i;
        EXPECT_EQ(w->Cmp(i)->text(), QStringLiteral("0,00")) << i;
    }
    Teclear(w->Cmp(37), QStringLiteral("10000"));
    EXPECT_EQ(w->Cmp(41)->text(), QStringLiteral("200,00"));
    w->Cmp(2)->setFocus();
    TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
    Recordset r = DbDatos.openRecordset(
        QStringLiteral("SELECT * FROM [Actividades Directas] WHERE Descripcion = 'Huerta'"), {},
        TipoRecordset::Snapshot);
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r.value(QStringLiteral("TipoActividad")).toString(), QStringLiteral("A"));
    EXPECT_EQ(Centimos(r.value(QStringLiteral("AgrariasImporteTrimestre1"))), 20000);
    EXPECT_EQ(Centimos(r.value(QStringLiteral("AgrariasIngresoTrimestre2"))), 0);
    EXPECT_EQ(Centimos(r.value(QStringLiteral("IngresoTrimestre1"))), 0);
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The hard-to-justify allowance belongs to the simplified method (art. 30.2.4.ª LIRPF): choosing
// "Normal" clears the coefficient and the quarters computed with it, closes the field, and the
// row is saved so; back to "Simplificada" the field opens again.
TEST_F(DirectaBienes, LaModalidadNormalQuitaLosGastosDeDificilJustificacion) {
    DbDatos.execute(
        QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, TipoActividad, Descripcion, "
                       "Regimen, CoeficienteGastos) VALUES (?, 'E', 'Tienda', 'S', 5)"),
        {kCodigoDirecta});
    auto w = Abrir<Directa>();
    ASSERT_TRUE(abierta);
    EXPECT_EQ(w->Cmp(7)->text(), QStringLiteral("Simplificada"));
    EXPECT_TRUE(w->Cmp(8)->isEnabled());
    Teclear(w->Cmp(9), QStringLiteral("2000"));
    EXPECT_EQ(w->Cmp(17)->text(), QStringLiteral("100,00"));
    EXPECT_EQ(w->Cmp(33)->text(), QStringLiteral("380,00"));

    w->Cmp(7)->setText(QStringLiteral("Normal"));
    EXPECT_EQ(w->Cmp(8)->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(w->Cmp(8)->isEnabled());
    EXPECT_EQ(w->Cmp(17)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->Cmp(33)->text(), QStringLiteral("400,00"));
    w->Cmp(2)->setFocus();
    TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
    Recordset r = Filas(QStringLiteral("Actividades Directas"));
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r.value(QStringLiteral("Regimen")).toString(), QStringLiteral("N"));
    EXPECT_EQ(Centimos(r.value(QStringLiteral("CoeficienteGastos"))), 0);
    EXPECT_EQ(Centimos(r.value(QStringLiteral("ImpCoefGasTrim1"))), 0);

    w->Cmp(7)->setText(QStringLiteral("Simplificada"));
    EXPECT_TRUE(w->Cmp(8)->isEnabled());
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The simplified method's coefficient of expenses hard to justify is 5 % (art. 30.2.ª RIRPF): a
// card saved with another one keeps it and applies it as typed, and the save names it.
TEST_F(DirectaBienes, UnCoeficienteDistintoDelCincoSeNombraAlGuardar) {
    const struct {
        const char* coeficiente;
        const char* aviso; // nullptr: none
        int64_t centimos;
    } casos[] = {
        {"7,5", "El coeficiente de gastos de difícil justificación de esta actividad es 7,50 %, no "
                "el 5 % de la estimación directa simplificada (art. 30.2.ª del Reglamento del "
                "IRPF). Se guarda y se aplica el que ha escrito.", 750},
        {"0", "El coeficiente de gastos de difícil justificación de esta actividad es 0,00 %, no "
              "el 5 % de la estimación directa simplificada (art. 30.2.ª del Reglamento del "
              "IRPF). Se guarda y se aplica el que ha escrito.", 0},
        {"5", nullptr, 500},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coeficiente);
        DbDatos.execute(QStringLiteral("DELETE FROM [Actividades Directas]"));
        DbDatos.execute(
            QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, TipoActividad, Descripcion, "
                           "Regimen, CoeficienteGastos) VALUES (?, 'E', 'Tienda', 'S', 5)"),
            {kCodigoDirecta});
        Dialogos::Guion avisos;
        if (c.aviso)
            avisos.responder(Respuesta::Aceptar, QString::fromUtf8(c.aviso),
                             {.titulo = QStringLiteral("Información")});
        auto w = Abrir<Directa>();
        ASSERT_TRUE(abierta);
        Teclear(w->Cmp(8), QString::fromLatin1(c.coeficiente));
        Teclear(w->Cmp(9), QStringLiteral("2000"));
        w->Cmp(2)->setFocus();
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(avisos.agotado()) << avisos.textos().join(u'\n').toStdString();
        if (!c.aviso) {
            EXPECT_TRUE(avisos.textos().isEmpty()) << avisos.textos().join(u'\n').toStdString();
        }
        Recordset r = Filas(QStringLiteral("Actividades Directas"));
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(Centimos(r.value(QStringLiteral("CoeficienteGastos"))), c.centimos);
        // 2.000 of income at the coefficient typed.
        EXPECT_EQ(Centimos(r.value(QStringLiteral("ImpCoefGasTrim1"))), 2000 * c.centimos / 100);
        w->close();
    }
}

// A percentage that would end the depreciation beyond the calendar is told to the user; the
// card keeps what it had computed until then.
TEST_F(DirectaBienes, UnaAmortizacionDemasiadoLargaSeAvisa) {
    DbDatos.execute(QStringLiteral("INSERT INTO [Bienes Inversion] (Codigo, Descripcion, "
                                   "ValorCompra, FechaUtilizacion, TipoAmortizacion, "
                                   "PorcentajeAmortizacion, AmortizacionAnual, FechaBaja) "
                                   "VALUES (?, 'Nave', 10000, '2016-01-01', 'A', 10, 55, "
                                   "'2030-01-01')"),
                    {kCodigoDirecta});
    auto w = Abrir<BInversion>();
    ASSERT_TRUE(abierta);
    EXPECT_EQ(w->Cmp(15)->text(), QStringLiteral("55,00")); // as stored, not recomputed
    guion.responder(
        Respuesta::Aceptar,
        QStringLiteral("El valor introducido o calculado es muy grande para el campo."));
    w->Cmp(11)->setFocus();
    w->Cmp(11)->setText(QStringLiteral("0,01"));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(w->Cmp(15)->text(), QStringLiteral("1,00"));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    w->Cmp(11)->setText(QStringLiteral("10"));
    EXPECT_EQ(w->Cmp(10)->text(), QStringLiteral("29-12-2025"));
    EXPECT_EQ(w->Cmp(32)->text(), QStringLiteral("1.000,00")); // 366 days take 10 %, no more
    PonerTag(w->LbOp(1), QString()); // leave without the question
}

// An olive grove stored under its old class opens under the 3 % class of Orden HAP/2430/2015
// (annex I, instruction 2.2: 3 %, 80 years), computes that maximum and is saved under the code it
// had, which earlier years' data and listings read.
TEST_F(DirectaBienes, ElOlivarGuardadoSeAmortizaAlTresPorCiento) {
    DbDatos.execute(QStringLiteral("INSERT INTO [Bienes Inversion] (Codigo, Descripcion, "
                                   "TipoInmovilizado, ValorCompra, FechaUtilizacion, "
                                   "TipoAmortizacion, PorcentajeAmortizacion) "
                                   "VALUES (?, 'Olivos', ' 5%-Olivar', 10000, '2015-01-01', 'A', 3)"),
                    {kCodigoDirecta});
    auto w = Abrir<BInversion>();
    ASSERT_TRUE(abierta);
    EXPECT_EQ(w->Cmp(1)->text(), QStringLiteral(" 3%-Olivar"));
    Teclear(w->Cmp(6), QStringLiteral("20000"));
    EXPECT_EQ(w->Cmp(17)->text(), QStringLiteral("600,00"));
    EXPECT_EQ(w->Cmp(18)->text(), QStringLiteral("250,00"));
    TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    Recordset b = Filas(QStringLiteral("Bienes Inversion"));
    ASSERT_FALSE(b.eof());
    EXPECT_EQ(b.value(QStringLiteral("TipoInmovilizado")).toString(), QStringLiteral(" 5%-Olivar"));
    EXPECT_EQ(Centimos(b.value(QStringLiteral("AmortizacionFiscal"))), 60000);
    EXPECT_EQ(Centimos(b.value(QStringLiteral("AmortizacionMinima"))), 25000);
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// An olive grove of objective estimation stored at 5 % is named as it opens and computed at its
// class's 3 %; one stored within its class opens without a word (the test above).
TEST_F(DirectaBienes, ElPorcentajeSobreElMaximoDeLaClaseSeNombra) {
    DbDatos.execute(QStringLiteral("INSERT INTO [Bienes Inversion] (Codigo, Descripcion, "
                                   "TipoInmovilizado, ValorCompra, FechaUtilizacion, "
                                   "TipoAmortizacion, PorcentajeAmortizacion, AmortizacionAnual) "
                                   "VALUES (?, 'Olivos', ' 5%-Olivar', 10000, '2015-01-01', 'A', "
                                   "5, 500)"),
                    {kCodigoDirecta});
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("El porcentaje de amortización de este bien, 5,00 %, supera el "
                                   "máximo de su clase, 3,00 %. La amortización se calcula al "
                                   "3,00 %."),
                    {.titulo = QStringLiteral("Información")});
    auto w = Abrir<BInversion>();
    ASSERT_TRUE(abierta);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(w->Cmp(15)->text(), QStringLiteral("500,00")); // as stored until recomputed
    Teclear(w->Cmp(13), QStringLiteral("0"));
    EXPECT_EQ(w->Cmp(12)->text(), QStringLiteral("33,33"));
    EXPECT_EQ(w->Cmp(15)->text(), QStringLiteral("300,00"));
    EXPECT_EQ(w->Cmp(32)->text(), QStringLiteral("300,00"));
    PonerTag(w->LbOp(1), QString()); // leave without the question
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// Clearing the date of first use stores nothing for the year: no end date, no yearly or monthly
// amounts, the whole rest still to depreciate.
TEST_F(DirectaBienes, SinFechaDeUsoNoSeGuardaAmortizacionDelAnio) {
    DbDatos.execute(QStringLiteral("INSERT INTO [Bienes Inversion] (Codigo, Descripcion, "
                                   "ValorCompra, FechaUtilizacion, TipoAmortizacion, "
                                   "PorcentajeAmortizacion, FechaFinAmortizacion, "
                                   "AmortizacionAnual, AmortizacionTotal, ImporteEnero, "
                                   "ImporteDiciembre) VALUES (?, 'Furgoneta', 10000, "
                                   "'2015-01-01', 'M', 25, '2018-12-31', 2500, 5000, 212.33, "
                                   "205.47)"),
                    {kCodigoDirecta});
    auto w = Abrir<BInversion>();
    ASSERT_TRUE(abierta);
    Teclear(w->Cmp(8), QString());
    TeclaEnFoco(Qt::Key_Delete);
    EXPECT_TRUE(w->Cmp(10)->text().isEmpty());
    EXPECT_EQ(w->Cmp(15)->text(), QStringLiteral("0,00"));
    TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    Recordset b = Filas(QStringLiteral("Bienes Inversion"));
    ASSERT_FALSE(b.eof());
    EXPECT_TRUE(b.value(QStringLiteral("FechaUtilizacion")).isNull());
    EXPECT_TRUE(b.value(QStringLiteral("FechaFinAmortizacion")).isNull());
    EXPECT_EQ(Centimos(b.value(QStringLiteral("AmortizacionAnual"))), 0);
    EXPECT_EQ(Centimos(b.value(QStringLiteral("AmortizacionTotal"))), 1000000);
    EXPECT_EQ(Centimos(b.value(QStringLiteral("ImporteEnero"))), 0);
    EXPECT_EQ(Centimos(b.value(QStringLiteral("ImporteDiciembre"))), 0);
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// Ctrl+L on the supplier's NIF browses the clients and suppliers: the chosen key's NIF goes into
// the field and the supplier's name beside it.
TEST_F(DirectaBienes, ElProveedorDesdeLaBusqueda) {
    DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre) "
                                   "VALUES (?, 'B1234', 'Proveedor Dos')"),
                    {kCodigoDirecta});
    DbDatos.execute(QStringLiteral("INSERT INTO [Bienes Inversion] (Codigo, Descripcion) "
                                   "VALUES (?, 'Torno')"),
                    {kCodigoDirecta});
    PeticionBrw pedida;
    Servicios().brwLlamada = [&pedida](const PeticionBrw& p) {
        pedida = p;
        return QStringList{"B1234", "Proveedor Dos", ""};
    };
    auto w = Abrir<BInversion>();
    ASSERT_TRUE(abierta);
    w->Cmp(3)->setFocus();
    EXPECT_TRUE(w->ImBrw()->isVisible());
    TeclaEnFoco(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(pedida.nombre, QStringLiteral("CliProMov"));
    EXPECT_EQ(pedida.codigo, kCodigoDirecta);
    EXPECT_EQ(w->Cmp(3)->text(), QStringLiteral("B1234"));
    EXPECT_EQ(w->Cmp(4)->text(), QStringLiteral("Proveedor Dos"));
    // A name already typed is kept.
    w->Cmp(4)->setText(QStringLiteral("Otro nombre"));
    TeclaEnFoco(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(w->Cmp(4)->text(), QStringLiteral("Otro nombre"));
    PonerTag(w->LbOp(1), QString());
}

// On an activity card a click with the mouse into a number field selects what it shows, so that
// the digits typed replace it, and Ctrl+A selects it too; Esc with a field's value list open
// closes only the list. The row stored holds what was typed.
TEST_F(DirectaBienes, ElRatonEnUnNumeroDeLaFichaLoSustituye) {
    EntradaDatos& v = AltaConVentanas();
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    EnCarpeta<Directa>(v, 3, [](Directa& w) {
        // The activity type's list open on the first field: Esc closes it, the card stays.
        ASSERT_TRUE(w.LsCmp()->isVisible());
        TeclaEnFoco(Qt::Key_Escape);
        EXPECT_FALSE(w.LsCmp()->isVisible());
        EXPECT_TRUE(w.isVisible());
        Teclear(w.Cmp(2), QStringLiteral("Fontaneria"));

        for (const auto& [campo, tecleado] :
             {std::pair{8, "12,5"}, std::pair{9, "10000"}, std::pair{13, "4000"}}) {
            SCOPED_TRACE(campo);
            QTest::mouseClick(w.Cmp(campo), Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), w.Cmp(campo));
            EXPECT_FALSE(w.Cmp(campo)->text().isEmpty());
            EXPECT_EQ(w.Cmp(campo)->selectedText(), w.Cmp(campo)->text());
            QTest::keyClicks(w.Cmp(campo), QString::fromLatin1(tecleado));
        }
        // Ctrl+A is no operation of a card: it selects the field's text.
        QTest::keyClick(w.Cmp(13), Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(w.Cmp(13)->selectedText(), QStringLiteral("4000"));
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        w.LbOp_Click(0);
    });
    Recordset rs = DbDatos.openRecordset(
        QStringLiteral("SELECT CoeficienteGastos, IngresoTrimestre1, GastosTrimestre1 FROM "
                       "[Actividades Directas] WHERE Codigo = ?"),
        {kCodigoDirecta}, TipoRecordset::Snapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(0).value<Importe>(), *Importe::desdeTexto(QStringLiteral("12.5")));
    EXPECT_EQ(rs.value(1).value<Importe>(), *Importe::desdeTexto(QStringLiteral("10000")));
    EXPECT_EQ(rs.value(2).value<Importe>(), *Importe::desdeTexto(QStringLiteral("4000")));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace directa_bienes_prueba
