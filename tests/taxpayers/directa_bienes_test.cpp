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
#include "platform/text/formato.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <random>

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

// The activity type decides which group of fields is open; moving to another record arranges
// the groups for it. A record stored with figures that are not those of its inputs shows its
// inputs' figures and is marked changed.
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
    // 1.000,00 at 5 %: 50,00 hard to justify; (1.000,00 - 50,00) × 20 % = 190,00, less the
    // withholdings 10,00: 180,00 (stored 77 and 123).
    EXPECT_EQ(w->Cmp(17)->text(), QStringLiteral("50,00"));
    EXPECT_EQ(w->Cmp(25)->text(), QStringLiteral("190,00"));
    EXPECT_EQ(w->Cmp(33)->text(), QStringLiteral("180,00"));
    EXPECT_EQ(Tag(w->LbOp(1)), QStringLiteral("*"));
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
// card keeps no figure of the earlier input.
TEST_F(DirectaBienes, UnaAmortizacionDemasiadoLargaSeAvisa) {
    DbDatos.execute(QStringLiteral("INSERT INTO [Bienes Inversion] (Codigo, Descripcion, "
                                   "ValorCompra, FechaUtilizacion, TipoAmortizacion, "
                                   "PorcentajeAmortizacion, AmortizacionAnual, FechaBaja) "
                                   "VALUES (?, 'Nave', 10000, '2016-01-01', 'A', 10, 55, "
                                   "'2030-01-01')"),
                    {kCodigoDirecta});
    auto w = Abrir<BInversion>();
    ASSERT_TRUE(abierta);
    // Stored 55: shown as its inputs give it, 10.000,00 × 10 % from 1 January (366 days count
    // as 365).
    EXPECT_EQ(w->Cmp(15)->text(), QStringLiteral("1.000,00"));
    guion.responder(
        Respuesta::Aceptar,
        QStringLiteral("El valor introducido o calculado es muy grande para el campo."));
    w->Cmp(11)->setFocus();
    w->Cmp(11)->setText(QStringLiteral("0,01"));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(w->Cmp(15)->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(w->Cmp(10)->text().isEmpty());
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
    // Stored 500: shown at the class's 3 %, 10.000,00 × 3 % = 300,00.
    EXPECT_EQ(w->Cmp(15)->text(), QStringLiteral("300,00"));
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

// The seed of a random test: SEMILLA from the environment, to run a printed one again, or a new
// one.
unsigned Semilla() {
    if (const char* e = std::getenv("SEMILLA"))
        return static_cast<unsigned>(std::strtoul(e, nullptr, 10));
    return std::random_device{}();
}

// Half away from zero to a whole number, of a quotient of a numerator of any sign.
int64_t Redondeo(__int128 numerador, __int128 denominador) {
    const __int128 a = numerador < 0 ? -numerador : numerador;
    const int64_t r = static_cast<int64_t>((2 * a + denominador) / (2 * denominador));
    return numerador < 0 ? -r : r;
}

int64_t CentimosDe(const QString& texto) {
    return LeerImporte(texto.trimmed()).value_or(Importe::desdeEntero(-1)).diezmilesimas() / 100;
}

void Tecla(int tecla, Qt::KeyboardModifiers estado = {}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla), estado);
}

// A text into a box as the user puts it there: typed over, pasted over (Ctrl+V or Shift+Insert)
// or deleted, then Tab.
void Poner(QLineEdit* campo, const QString& texto, int via) {
    campo->setFocus();
    campo->selectAll();
    if (texto.isEmpty()) {
        Tecla(Qt::Key_Delete);
    } else if (via == 0) {
        QTest::keyClicks(campo, texto);
    } else {
        QGuiApplication::clipboard()->setText(texto);
        if (via == 1)
            Tecla(Qt::Key_V, Qt::ControlModifier);
        else
            Tecla(Qt::Key_Insert, Qt::ShiftModifier);
    }
    Tecla(Qt::Key_Tab);
}

// Amounts typed after the postal code, a postal code typed after the amounts: the instalment
// is always at the rate of the code the card shows (20 %, 8 % in Ceuta and Melilla, art. 110 of
// the income-tax regulation). 10.000,00 − 4.000,00 = 6.000,00, 5 % = 300,00 hard to justify,
// 5.700,00 net; 20 % = 1.140,00, 8 % = 456,00; less 200,00 withheld.
TEST_F(DirectaBienes, ElCodigoPostalTecleadoDespuesCambiaElTipo) {
    const struct {
        const char* codigo;
        int64_t importe;
        int64_t cuota;
    } casos[] = {
        {"51001", 45600, 25600},
        {"52002", 45600, 25600},
        {"28001", 114000, 94000},
        {"5", 114000, 94000},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        DbDatos.execute(QStringLiteral("DELETE FROM [Actividades Directas]"));
        DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, TipoActividad, "
                                       "Descripcion, Regimen, CoeficienteGastos, CodigoPostal) "
                                       "VALUES (?, 'E', 'Tienda', 'S', 5, '46001')"),
                        {kCodigoDirecta});
        auto w = Abrir<Directa>();
        ASSERT_TRUE(abierta);
        Teclear(w->Cmp(9), QStringLiteral("10000"));
        Teclear(w->Cmp(13), QStringLiteral("4000"));
        Teclear(w->Cmp(29), QStringLiteral("200"));
        Poner(w->Cmp(4), QString::fromLatin1(c.codigo), 1);
        EXPECT_EQ(CentimosDe(w->Cmp(25)->text()), c.importe);
        EXPECT_EQ(CentimosDe(w->Cmp(33)->text()), c.cuota);
        w->Cmp(2)->setFocus();
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        Recordset r = Filas(QStringLiteral("Actividades Directas"));
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(Centimos(r.value(QStringLiteral("ImporteTrimestre1"))), c.importe);
        EXPECT_EQ(Centimos(r.value(QStringLiteral("CuotaTrimestre1"))), c.cuota);
        w->close();
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// A figure of either card is the card's, never typed over: keys, a paste and a delete into one
// change nothing, and the row stores the figure of the inputs.
TEST_F(DirectaBienes, LasCifrasDeLaFichaNoSeTeclean) {
    DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, TipoActividad, "
                                   "Descripcion, Regimen, CoeficienteGastos, CodigoPostal, "
                                   "IngresoTrimestre1) VALUES (?, 'E', 'Tienda', 'S', 5, '46001', "
                                   "2000)"),
                    {kCodigoDirecta});
    DbDatos.execute(QStringLiteral("INSERT INTO [Bienes Inversion] (Codigo, Descripcion, "
                                   "TipoInmovilizado, ValorCompra, FechaUtilizacion, "
                                   "TipoAmortizacion, PorcentajeAmortizacion) VALUES (?, 'Torno', "
                                   "'12%-Maquinaria', 10000, '2015-01-01', 'A', 12)"),
                    {kCodigoDirecta});
    {
        auto w = Abrir<Directa>();
        ASSERT_TRUE(abierta);
        // 2.000,00 less 5 %: 1.900,00 at 20 %.
        for (int campo : {17, 21, 25, 33}) {
            for (int via = 0; via < 3; ++via) {
                SCOPED_TRACE(::testing::Message() << campo << " " << via);
                const QString antes = w->Cmp(campo)->text();
                Poner(w->Cmp(campo), QStringLiteral("999"), via);
                EXPECT_EQ(w->Cmp(campo)->text(), antes);
            }
        }
        w->Cmp(2)->setFocus();
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        Recordset r = Filas(QStringLiteral("Actividades Directas"));
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(Centimos(r.value(QStringLiteral("ImpCoefGasTrim1"))), 10000);
        EXPECT_EQ(Centimos(r.value(QStringLiteral("CuotaTrimestre1"))), 38000);
        w->close();
    }
    {
        auto w = Abrir<BInversion>();
        ASSERT_TRUE(abierta);
        // 10.000,00 at 12 %: 1.200,00 a year, 8.800,00 left; the class 12 % and 18 years.
        for (int campo : {10, 12, 15, 16, 17, 18, 32}) {
            SCOPED_TRACE(campo);
            const QString antes = w->Cmp(campo)->text();
            Poner(w->Cmp(campo), QStringLiteral("999"), campo % 3);
            EXPECT_EQ(w->Cmp(campo)->text(), antes);
        }
        // No class: no maximum nor minimum stays from the one shown before.
        w->Cmp(1)->setText(QString());
        EXPECT_EQ(w->Cmp(17)->text(), QStringLiteral("0,00"));
        EXPECT_EQ(w->Cmp(18)->text(), QStringLiteral("0,00"));
        w->Cmp(0)->setFocus();
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        Recordset b = Filas(QStringLiteral("Bienes Inversion"));
        ASSERT_FALSE(b.eof());
        EXPECT_EQ(Centimos(b.value(QStringLiteral("AmortizacionAnual"))), 120000);
        EXPECT_EQ(Centimos(b.value(QStringLiteral("AmortizacionTotal"))), 880000);
        EXPECT_EQ(Centimos(b.value(QStringLiteral("ImporteDiciembre"))), 120000);
        EXPECT_EQ(Centimos(b.value(QStringLiteral("AmortizacionFiscal"))), 0);
        EXPECT_EQ(Centimos(b.value(QStringLiteral("AmortizacionMinima"))), 0);
    }
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The figures of a direct-estimation card by the law, from its inputs as cents (valor gives a
// field's), its postal code and method: field number → cents. The simplified method's
// hard-to-justify expenses are the coefficient × the positive difference within 2.000,00 a year
// (art. 30.2.4.ª of the income-tax regulation); the instalment 20 % of the net yield, 8 % in
// Ceuta and Melilla, less the withholdings and never below 0 (art. 110); the agricultural one 2 %
// of the income less the withholdings.
std::map<int, int64_t> LeyDirecta(const std::function<int64_t(int)>& valor, const QString& cp,
                                  bool normal) {
    std::map<int, int64_t> ley;
    const bool ceuta = cp.size() > 1 && (cp.startsWith(u"51") || cp.startsWith(u"52"));
    const int64_t tanto = ceuta ? 8 : 20;
    const int64_t coeficiente = normal ? 0 : valor(8);
    int64_t tope = 200000;
    for (int k = 0; k < 4; ++k) {
        const int64_t n = valor(9 + k) - valor(13 + k);
        const int64_t j =
            n > 0 ? std::min(Redondeo(static_cast<__int128>(n) * coeficiente, 10000), tope) : 0;
        tope -= j;
        const int64_t neto = n - j;
        const int64_t importe =
            std::max<int64_t>(0, Redondeo(static_cast<__int128>(neto) * tanto, 100));
        ley[17 + k] = j;
        ley[21 + k] = neto;
        ley[25 + k] = importe;
        ley[33 + k] = std::max<int64_t>(0, importe - valor(29 + k));
        const int64_t agrario = valor(37 + k) * 2 / 100;
        ley[41 + k] = agrario;
        ley[49 + k] = std::max<int64_t>(0, agrario - valor(45 + k));
    }
    return ley;
}

// Random amounts, coefficients, postal codes, activity types and methods typed, pasted and
// written in a random order through the direct-estimation card: after every step the card shows
// the law's figures of what it shows; saved and opened again, the stored figures are those it
// showed and the law's over the stored inputs.
TEST_F(DirectaBienes, CifrasAlAzarDeLaActividadDirecta) {
    const unsigned semilla = Semilla();
    std::cout << "semilla " << semilla << std::endl;
    SCOPED_TRACE(::testing::Message() << "semilla " << semilla);
    std::mt19937 azar(semilla);
    const auto uno = [&](int hasta) { return static_cast<int>(azar() % static_cast<unsigned>(hasta)); };
    const auto cifra = [&](int enteros) {
        return QStringLiteral("%1,%2").arg(uno(enteros)).arg(uno(100), 2, 10, QChar(u'0'));
    };
    const char* const tipos[] = {"E", "P", "A"};
    const char* const textosTipo[] = {"EMPRESARIAL", "PROFESIONAL", "AGRARIA"};
    DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, TipoActividad, "
                                   "Descripcion, Regimen, CoeficienteGastos, CodigoPostal) "
                                   "VALUES (?, ?, 'Tienda', 'S', 5, '46001')"),
                    {kCodigoDirecta, QString::fromLatin1(tipos[uno(3)])});
    auto w = Abrir<Directa>();
    ASSERT_TRUE(abierta);
    const char* const codigos[] = {"46001", "51001", "52002", "28001", ""};
    const char* const coeficientes[] = {"5", "7,5", "0", "12,25", ""};
    const auto mostrada = [&] {
        return LeyDirecta([&](int i) { return CentimosDe(w->Cmp(i)->text().isEmpty() ? QStringLiteral("0") : w->Cmp(i)->text()); },
                          w->Cmp(4)->text().trimmed(), w->Cmp(7)->text() == u"Normal");
    };
    for (int paso = 0; paso < 40; ++paso) {
        const bool agraria = w->Cmp(0)->text() == u"AGRARIA";
        QLineEdit* campo = nullptr;
        QString texto;
        switch (uno(12)) {
        case 0:
            w->Cmp(0)->setText(QString::fromLatin1(textosTipo[uno(3)]));
            break;
        case 1:
            w->Cmp(7)->setText(uno(2) ? QStringLiteral("Normal") : QStringLiteral("Simplificada"));
            break;
        case 2:
            campo = w->Cmp(4);
            texto = QString::fromLatin1(codigos[uno(5)]);
            break;
        case 3:
            if (!w->Cmp(8)->isEnabled())
                continue;
            campo = w->Cmp(8);
            texto = QString::fromLatin1(coeficientes[uno(5)]);
            break;
        default:
            if (agraria) {
                // Whole euros: 2 % of them is whole cents.
                campo = w->Cmp(uno(3) ? 37 + uno(4) : 45 + uno(4));
                texto = QString::number(uno(30000));
            } else {
                const int n = uno(3);
                campo = w->Cmp(n == 0 ? 9 + uno(4) : n == 1 ? 13 + uno(4) : 29 + uno(4));
                texto = cifra(n == 2 ? 800 : 60000);
            }
        }
        const QString traza = campo ? QStringLiteral("%1: %2 <- %3").arg(paso).arg(IndiceControl(campo)).arg(texto)
                                    : QStringLiteral("%1: %2 / %3").arg(paso).arg(w->Cmp(0)->text(), w->Cmp(7)->text());
        SCOPED_TRACE(traza.toStdString());
        if (campo)
            Poner(campo, texto, uno(3));
        for (const auto& [i, centimos] : mostrada())
            ASSERT_EQ(CentimosDe(w->Cmp(i)->text()), centimos) << i;
    }
    QStringList mostrado;
    for (int i = 0; i < 57; ++i)
        mostrado << w->Cmp(i)->text();
    w->Cmp(2)->setFocus();
    TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(Tag(w->LbOp(1)).isEmpty());
    w->close();

    Recordset r = Filas(QStringLiteral("Actividades Directas"));
    ASSERT_FALSE(r.eof());
    std::map<int, QString> columnas;
    for (int k = 1; k <= 4; ++k) {
        const QString t = QString::number(k);
        const std::pair<int, QString> grupo[] = {
            {9, u"IngresoTrimestre" + t},           {13, u"GastosTrimestre" + t},
            {17, u"ImpCoefGasTrim" + t},            {21, u"DifereEmpreTrim" + t},
            {25, u"ImporteTrimestre" + t},          {29, u"RetencionTrimestre" + t},
            {33, u"CuotaTrimestre" + t},            {37, u"AgrariasIngresoTrimestre" + t},
            {41, u"AgrariasImporteTrimestre" + t},  {45, u"AgrariasRetencionTrimestre" + t},
            {49, u"AgrariasCuotaTrimestre" + t}};
        for (const auto& [primero, columna] : grupo)
            columnas[primero + k - 1] = columna;
    }
    columnas[8] = QStringLiteral("CoeficienteGastos");
    const bool normal = r.value(QStringLiteral("Regimen")).toString() == u"N";
    if (normal) {
        EXPECT_EQ(Centimos(r.value(QStringLiteral("CoeficienteGastos"))), 0);
    }
    const std::map<int, int64_t> ley =
        LeyDirecta([&](int i) { return Centimos(r.value(columnas.at(i))); },
                   r.value(QStringLiteral("CodigoPostal")).toString().trimmed(), normal);
    for (const auto& [i, centimos] : ley) {
        EXPECT_EQ(Centimos(r.value(columnas.at(i))), centimos) << columnas.at(i).toStdString();
        EXPECT_EQ(Centimos(r.value(columnas.at(i))), CentimosDe(mostrado[i])) << columnas.at(i).toStdString();
    }

    // Opened again, the card shows what it stored, and nothing is a change.
    w = Abrir<Directa>();
    ASSERT_TRUE(abierta);
    EXPECT_TRUE(Tag(w->LbOp(1)).isEmpty());
    for (int i = 17; i <= 52; ++i)
        EXPECT_EQ(CentimosDe(w->Cmp(i)->text()), CentimosDe(mostrado[i])) << i;
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// What a capital good's card shows by the rule, from its value, residual value and earlier
// depreciation as cents, its percentage in hundredths, its date of first use (none: not in use)
// and its class: the years 100 / percentage, the end after them at 365 days a year, the year's
// amount base × percentage (by the days of use over 365 in the year of first use, what is left
// in the year of the end, nothing before the use or after the end) never more than the base less
// the earlier depreciation, what is left after it, and the class's maximum percentage and its
// most years applied to the base. The months add up to the year's amount.
struct LeyBien {
    int64_t anios = 0, delAnio = 0, pendiente = 0, maximo = 0, minimo = 0;
    QString fin;
};

// The direct-estimation classes (their years) and none.
const std::pair<const char*, int> kClasesBien[] = {
    {" 3%-Edificios y otras construcciones", 68}, {"10%-Mobiliario y otras instalaciones", 20},
    {"12%-Maquinaria", 18}, {"26%-Equipos y programas informaticos", 10},
    {"30%-Utiles y herramientas", 8}, {"", 0}};

LeyBien LeyDelBien(int64_t valor, int64_t residual, int64_t antes, int64_t p, const QDate& uso,
                   const QString& claseMostrada) {
    LeyBien l;
    const int64_t base = valor - residual;
    const int64_t resto = std::max<int64_t>(0, base - antes);
    l.anios = p > 0 ? Redondeo(static_cast<__int128>(100) * 100 * 100, p) : 0;
    if (uso.isValid()) {
        const QDate fin = uso.addDays(l.anios * 365 / 100);
        l.fin = fin.toString(QStringLiteral("dd-MM-yyyy"));
        if (p <= 0 || fin.year() < 2016 || uso.year() > 2016 || fin < uso)
            l.delAnio = 0;
        else if (fin.year() == 2016)
            l.delAnio = resto;
        else if (uso.year() == 2016)
            l.delAnio = std::min(
                resto, Redondeo(static_cast<__int128>(base) * p *
                                    std::min<int64_t>(365, uso.daysTo(QDate(2016, 12, 31)) + 1),
                                100 * 100 * 365));
        else
            l.delAnio = std::min(resto, Redondeo(static_cast<__int128>(base) * p, 100 * 100));
    }
    l.pendiente = std::max<int64_t>(0, base - l.delAnio - antes);
    const QString clase = claseMostrada.trimmed();
    for (const auto& [texto, aniosClase] : kClasesBien)
        if (aniosClase != 0 && !clase.isEmpty() && QString::fromUtf8(texto).trimmed() == clase) {
            l.maximo = Redondeo(static_cast<__int128>(base) *
                                    QString::fromUtf8(texto).section(u'%', 0, 0).trimmed().toInt(),
                                100);
            l.minimo = Redondeo(base, aniosClase);
        }
    return l;
}

// Random values, residual values, earlier depreciation, percentages, dates of first use,
// classes and breakdowns typed, pasted and written in a random order through the capital-goods
// card: after every step the card shows the rule's figures of what it shows; saved and opened
// again, the stored figures are those it showed and the rule's over the stored inputs.
TEST_F(DirectaBienes, CifrasAlAzarDelBienDeInversion) {
    DbDatos.execute(QStringLiteral("INSERT INTO [Bienes Inversion] (Codigo, Descripcion, "
                                   "TipoAmortizacion) VALUES (?, 'Torno', 'A')"),
                    {kCodigoDirecta});
    auto w = Abrir<BInversion>();
    ASSERT_TRUE(abierta);
    const unsigned semilla = Semilla();
    std::cout << "semilla " << semilla << std::endl;
    SCOPED_TRACE(::testing::Message() << "semilla " << semilla);
    std::mt19937 azar(semilla);
    const auto uno = [&](int hasta) { return static_cast<int>(azar() % static_cast<unsigned>(hasta)); };
    const auto cifra = [&](int enteros) {
        return QStringLiteral("%1,%2").arg(uno(enteros)).arg(uno(100), 2, 10, QChar(u'0'));
    };
    const char* const desgloses[] = {"Mensual", "Trimestral", "Anual"};
    const auto mostrada = [&] {
        const auto c = [&](int i) {
            return w->Cmp(i)->text().trimmed().isEmpty() ? 0 : CentimosDe(w->Cmp(i)->text());
        };
        return LeyDelBien(c(6), c(13), c(14), c(11),
                          QDate::fromString(w->Cmp(8)->text(), QStringLiteral("dd-MM-yyyy")),
                          w->Cmp(1)->text());
    };
    const auto comprobar = [&](const LeyBien& l, const std::function<int64_t(int)>& c,
                               const QString& fin) {
        EXPECT_EQ(c(12), l.anios);
        EXPECT_EQ(c(15), l.delAnio);
        EXPECT_EQ(c(16), l.pendiente);
        EXPECT_EQ(c(17), l.maximo);
        EXPECT_EQ(c(18), l.minimo);
        EXPECT_EQ(fin, l.fin);
        int64_t suma = 0;
        for (int m = 21; m <= 32; ++m)
            suma += c(m);
        EXPECT_EQ(suma, l.delAnio);
    };
    for (int paso = 0; paso < 40; ++paso) {
        QLineEdit* campo = nullptr;
        QString texto;
        switch (uno(8)) {
        case 0:
            w->Cmp(1)->setText(QString::fromUtf8(kClasesBien[uno(6)].first));
            break;
        case 1:
            w->Cmp(9)->setText(QString::fromLatin1(desgloses[uno(3)]));
            break;
        case 2:
        case 3: {
            campo = w->Cmp(8);
            const QDate d = QDate(2005, 1, 1).addDays(uno(11 * 365 + 400));
            texto = uno(6) == 0 ? QString() : d.toString(QStringLiteral("dd-MM-yyyy"));
            break;
        }
        case 4:
            campo = w->Cmp(11);
            texto = QString::number(1 + uno(60));
            break;
        case 5:
            campo = w->Cmp(13);
            texto = cifra(500);
            break;
        case 6:
            campo = w->Cmp(14);
            texto = cifra(9000);
            break;
        default:
            campo = w->Cmp(6);
            texto = QString::number(1000 + uno(30000));
        }
        const QString traza = campo ? QStringLiteral("%1: %2 <- %3").arg(paso).arg(IndiceControl(campo)).arg(texto)
                                    : QStringLiteral("%1: %2 / %3").arg(paso).arg(w->Cmp(1)->text(), w->Cmp(9)->text());
        SCOPED_TRACE(traza.toStdString());
        if (campo)
            Poner(campo, texto, uno(3));
        comprobar(mostrada(), [&](int i) { return CentimosDe(w->Cmp(i)->text()); }, w->Cmp(10)->text());
        if (HasFailure())
            return;
    }
    QStringList mostrado;
    for (int i = 0; i < 33; ++i)
        mostrado << w->Cmp(i)->text();
    w->Cmp(0)->setFocus();
    TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(Tag(w->LbOp(1)).isEmpty()) << guion.textos().join(u'\n').toStdString();
    w->close();

    Recordset b = Filas(QStringLiteral("Bienes Inversion"));
    ASSERT_FALSE(b.eof());
    const char* const columnas[] = {
        "Descripcion", "TipoInmovilizado", "Observaciones", "NifProveedor", "NombreProveedor",
        "NumeroAnotacion", "ValorCompra", "FechaCompra", "FechaUtilizacion", "TipoAmortizacion",
        "FechaFinAmortizacion", "PorcentajeAmortizacion", "Años", "ValorResidual",
        "AmortizacionAntes", "AmortizacionAnual", "AmortizacionTotal", "AmortizacionFiscal",
        "AmortizacionMinima", "FechaBaja", "MotivoBaja", "ImporteEnero", "ImporteFebrero",
        "ImporteMarzo", "ImporteAbril", "ImporteMayo", "ImporteJunio", "ImporteJulio",
        "ImporteAgosto", "ImporteSetiembre", "ImporteOctubre", "ImporteNoviembre",
        "ImporteDiciembre"};
    const auto guardado = [&](int i) { return Centimos(b.value(QString::fromUtf8(columnas[i]))); };
    const QDate fin = b.value(QStringLiteral("FechaFinAmortizacion")).toDate();
    comprobar(LeyDelBien(guardado(6), guardado(13), guardado(14), guardado(11),
                         b.value(QStringLiteral("FechaUtilizacion")).toDate(),
                         b.value(QStringLiteral("TipoInmovilizado")).toString()),
              guardado, fin.isValid() ? fin.toString(QStringLiteral("dd-MM-yyyy")) : QString());
    for (int i : {12, 15, 16, 17, 18, 21, 24, 27, 30, 32})
        EXPECT_EQ(guardado(i), CentimosDe(mostrado[i])) << columnas[i];
    EXPECT_EQ(fin.isValid() ? fin.toString(QStringLiteral("dd-MM-yyyy")) : QString(), mostrado[10]);

    // Opened again, the card shows what it stored, and nothing is a change.
    w = Abrir<BInversion>();
    ASSERT_TRUE(abierta);
    EXPECT_TRUE(Tag(w->LbOp(1)).isEmpty());
    for (int i = 10; i <= 32; ++i) {
        if (i == 10) {
            EXPECT_EQ(w->Cmp(i)->text(), mostrado[i]);
        } else if (i < 19 || i > 20) {
            EXPECT_EQ(CentimosDe(w->Cmp(i)->text()), CentimosDe(mostrado[i])) << i;
        }
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

} // namespace directa_bienes_prueba
