#include "taxpayers/actividad_directa.h"
#include "taxpayers/actividad_iva.h"
#include "taxpayers/agrarias.h"
#include "taxpayers/bienes_inversion.h"
#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/entrada_datos.h"
#include "taxpayers/modulos_empre.h"
#include "taxpayers/regula_iva.h"
#include "taxpayers/regula_modulos.h"
#include "taxpayers/ventanas_directa.h"

#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/propiedades_control.h"
#include "core/rutinas_tablas.h"
#include "taxpayers/datos_contribuyente.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace actividades_contribuyente_prueba {

using Dialogos::Respuesta;

const QString kCodigo = QStringLiteral("TODAS");

// A money column of the taxpayer's only row of a table.
Importe Dinero(const QString& tabla, const QString& columna) {
    Recordset rs = DbDatos.openRecordset(
        QStringLiteral("SELECT [%1] FROM [%2] WHERE Codigo = ?").arg(columna, tabla), {kCodigo},
        TipoRecordset::Snapshot);
    if (rs.eof())
        return Importe::desdeEntero(-999999);
    const QVariant v = rs.value(0);
    return v.metaType() == QMetaType::fromType<Importe>()
               ? v.value<Importe>()
               : Importe::desdeDouble(v.toDouble()).value_or(Importe());
}

Importe Euros(const char* texto) {
    return *Importe::desdeTexto(QString::fromLatin1(texto));
}

int Filas(const QString& tabla) {
    Recordset rs =
        DbDatos.openRecordset(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE Codigo = ?").arg(tabla),
                              {kCodigo}, TipoRecordset::Snapshot);
    return rs.value(0).toInt();
}

// Makes the card active again after a dialog over it, with the focus in one of its fields.
void VolverA(QWidget& tarjeta, QLineEdit* campo) {
    tarjeta.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tarjeta.isActiveWindow(); }));
    campo->setFocus();
}

class ActividadesContribuyente : public ::testing::Test {
protected:
    ActividadesContribuyente() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        ReformatearDbApl(DbDatos);
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
        RegistrarVentanaContribuyente();
        RegistrarVentanasModulos();
        RegistrarActividadesIva();
        RegistrarVentanasDirecta();
    }
    ~ActividadesContribuyente() override {
        contribuyente.reset();
        Servicios() = ServiciosMantenimiento();
        for (int i = 0; i <= 12; ++i)
            RegistrarCarpeta(i, nullptr);
    }

    // Opens the folder tab's card, answering that a first record is to be created.
    template <class Ventana>
    void Carpeta(int numero, std::function<void(Ventana&)> accion) {
        guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        EnCarpeta<Ventana>(*contribuyente, numero, std::move(accion));
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
    std::unique_ptr<EntradaDatos> contribuyente;
};

// A new taxpayer gets one activity of every kind through the folder tabs of its window: the
// objective-estimation card computes its yield and is regularised with Ctrl+R, the VAT and IGIC
// cards their quotas, the agricultural and direct-estimation cards their quarters, the capital
// good its depreciation; each row stored holds the figures its card showed.
TEST_F(ActividadesContribuyente, UnaActividadDeCadaClase) {
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
    contribuyente = std::make_unique<EntradaDatos>();
    EntradaDatos& v = *contribuyente;
    AltaDeContribuyente(v, kCodigo);

    // Objective estimation: a café of epigraph 673.2 with 2 salaried, the holder, 20 kW, 6 tables
    // and 8 m of bar; 2.700 hours of staff regularised to 1,50 units.
    Carpeta<ModulosEmpre>(1, [](ModulosEmpre& w) {
        Teclear(w.Cmp(0), QStringLiteral("6732"));
        QTest::keyClick(w.Cmp(0), Qt::Key_Return);
        for (const auto& [campo, unidades] :
             {std::pair{6, "2"}, {7, "1"}, {8, "20"}, {9, "6"}, {10, "8"}})
            Teclear(w.Cmp(campo), QString::fromLatin1(unidades));
        EXPECT_EQ(w.Cmp(34)->text(), QStringLiteral("18.618,64"));
        EXPECT_EQ(w.Cmp(52)->text(), QStringLiteral("691,89"));
        {
            AlMostrarse<RegulaModulos> regula([](RegulaModulos& r) {
                Teclear(r.Cmp(0), QStringLiteral("2700"));
                EXPECT_EQ(r.LbImp(0)->text(), QStringLiteral("1,50"));
                Teclear(r.Cmp(13), QStringLiteral("1,5"));
                EXPECT_EQ(r.LbImp(30)->text(), QStringLiteral("16.633,54"));
                r.CmOp(0)->click();
            });
            w.Cmp(35)->setFocus();
            QTest::keyClick(w.Cmp(35), Qt::Key_R, Qt::ControlModifier);
            EXPECT_TRUE(regula.vista);
        }
        EXPECT_EQ(w.Cmp(67)->text(), QStringLiteral("16.633,54"));
        VolverA(w, w.Cmp(35));
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(Tag(w.LbOp(1)), QString());
        w.LbOp_Click(0);
    });

    // Simplified VAT: a café of epigraph 419.1 from the legal table, regularised with 500 of
    // supported VAT.
    Carpeta<ActividadIva>(4, [](ActividadIva& w) {
        w.Cmp(7)->setText(QStringLiteral("IVA simplificado"));
        Teclear(w.Cmp(1), QStringLiteral("4191"));
        QTest::keyClick(w.Cmp(1), Qt::Key_Return);
        Teclear(w.Cmp(2), QStringLiteral("Cafe Sol"));
        Teclear(w.Cmp(12), QStringLiteral("2"));
        Teclear(w.Cmp(13), QStringLiteral("50"));
        Teclear(w.Cmp(14), QStringLiteral("10"));
        EXPECT_EQ(w.Cmp(56)->text(), QStringLiteral("4.046,28"));
        {
            AlMostrarse<RegulaIva> regula([](RegulaIva& r) {
                EXPECT_EQ(r.objectName(), QStringLiteral("Regula"));
                Teclear(r.Cmp(21), QStringLiteral("500"));
                EXPECT_EQ(r.LbImp(19)->text(), QStringLiteral("3.505,82"));
                r.CmOp(1)->click();
            });
            w.Cmp(1)->setFocus();
            QTest::keyClick(w.Cmp(1), Qt::Key_R, Qt::ControlModifier);
            EXPECT_TRUE(regula.vista);
        }
        VolverA(w, w.Cmp(1));
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(Tag(w.LbOp(1)), QString());
        w.LbOp_Click(0);
    });

    // IGIC: a bar with its modules typed (the legal IGIC table ships empty) and a lottery.
    Carpeta<ActividadIva>(9, [](ActividadIva& w) {
        EXPECT_EQ(w.impuesto(), Impuesto::IGIC);
        w.Cmp(7)->setText(QStringLiteral("IVA simplificado"));
        Teclear(w.Cmp(1), QStringLiteral("6731"));
        Teclear(w.Cmp(2), QStringLiteral("Bar"));
        Teclear(w.Cmp(35), QStringLiteral("Personal"));
        Teclear(w.Cmp(42), QStringLiteral("1000"));
        Teclear(w.Cmp(57), QStringLiteral("25"));
        Teclear(w.Cmp(12), QStringLiteral("2"));
        Teclear(w.Cmp(19), QStringLiteral("100"));
        EXPECT_EQ(w.Cmp(31)->text(), QStringLiteral("507,00"));
        w.Cmp(2)->setFocus();
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        w.LbOp_Click(0);
    });

    // Agricultural: the epigraph is not in the legal tables; its quarter from the income.
    Carpeta<Agrarias>(2, [this](Agrarias& w) {
        guion.responder(Respuesta::Aceptar, QStringLiteral("El epígrafe 0100 no existe."));
        Teclear(w.Cmp(0), QStringLiteral("0100"));
        QTest::keyClick(w.Cmp(0), Qt::Key_Return);
        VolverA(w, w.Cmp(1));
        Teclear(w.Cmp(1), QStringLiteral("Olivar"));
        Teclear(w.Cmp(7), QStringLiteral("500"));
        Teclear(w.Cmp(23), QStringLiteral("5"));
        EXPECT_EQ(w.Cmp(27)->text(), QStringLiteral("4,30"));
        w.Cmp(1)->setFocus();
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        w.LbOp_Click(0);
    });

    // Direct estimation: a business in Ceuta, 8 % of its first quarter's net yield.
    Carpeta<Directa>(3, [](Directa& w) {
        Teclear(w.Cmp(2), QStringLiteral("Fontaneria"));
        Teclear(w.Cmp(4), QStringLiteral("51001"));
        Teclear(w.Cmp(9), QStringLiteral("10000"));
        Teclear(w.Cmp(13), QStringLiteral("4000"));
        EXPECT_EQ(w.Cmp(17)->text(), QStringLiteral("300,00"));
        EXPECT_EQ(w.Cmp(25)->text(), QStringLiteral("456,00"));
        w.Cmp(2)->setFocus();
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        w.LbOp_Click(0);
    });

    // A capital good first used on 1 July 2016, depreciated by months at 25 %.
    Carpeta<BInversion>(7, [](BInversion& w) {
        Teclear(w.Cmp(0), QStringLiteral("Furgoneta"));
        w.Cmp(1)->setText(QStringLiteral("25%-Elementos transportes e inmobilizado material"));
        Teclear(w.Cmp(6), QStringLiteral("10000"));
        Teclear(w.Cmp(8), QStringLiteral("01072016"));
        w.Cmp(9)->setFocus();
        w.Cmp(9)->setText(QStringLiteral("Mensual"));
        Teclear(w.Cmp(11), QStringLiteral("25"));
        EXPECT_EQ(w.Cmp(15)->text(), QStringLiteral("1.260,27"));
        w.Cmp(0)->setFocus();
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        w.LbOp_Click(0);
    });
    v.LbOp_Click(0);
    contribuyente.reset();
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

    const struct {
        const char* tabla;
        const char* columna;
        const char* importe;
    } filas[] = {
        {"Modulos Empresariales", "RendimientoPrevio", "18618.64"},
        {"Modulos Empresariales", "CuotaTrimestre4", "691.89"},
        {"Modulos Empresariales", "UnidadRegularizada1", "1.5"},
        {"Modulos Empresariales", "NetoModulos", "16633.54"},
        {"Iva", "RendimientoPrevio", "4046.28"},
        {"Iva", "CuotaSoportada", "500"},
        {"Iva", "CuotaDerivada", "3505.82"},
        {"IGIC", "CuotaTrimestre1", "507"},
        {"Modulos Agrarios", "Tipo2Trimestre1", "10"},
        {"Modulos Agrarios", "Reduccion1", "0.70"},
        {"Modulos Agrarios", "CuotaTrimestre1", "4.30"},
        {"Actividades Directas", "ImpCoefGasTrim1", "300"},
        {"Actividades Directas", "ImporteTrimestre1", "456"},
        {"Bienes Inversion", "AmortizacionAnual", "1260.27"},
    };
    for (const auto& f : filas)
        EXPECT_EQ(Dinero(QString::fromUtf8(f.tabla), QString::fromLatin1(f.columna)),
                  Euros(f.importe))
            << f.tabla << " " << f.columna;
    for (const char* tabla : {"Modulos Empresariales", "Iva", "IGIC", "Modulos Agrarios",
                              "Actividades Directas", "Bienes Inversion"})
        EXPECT_EQ(Filas(QString::fromUtf8(tabla)), 1) << tabla;
}

} // namespace actividades_contribuyente_prueba
