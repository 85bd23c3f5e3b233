#include "listados_maestros_prueba.h"

#include "core/principal.h"
#include "listings/limites_cli_pro.h"
#include "listings/limites_cod.h"
#include "listings/listados_maestros.h"
#include "maintenance/ficha.h"
#include "maintenance/ventana_registro.h"
#include "platform/report/comandos_informe.h"
#include "platform/report/vista_previa.h"

#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace listados_maestros_ventanas {

[[maybe_unused]] const auto* const kEspacioMaestrosVentanas =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

class MaestrosVentanas : public MaestrosListados {
protected:
    MaestrosVentanas() {
        Servicios() = ServiciosMantenimiento();
        instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigoLibro);
        Contribuyente("C1", "ALONSO", nullptr, "LUIS");
        // The taxpayer browse answers what the test says, as the grid would.
        Servicios().brwLlamada = [this](const PeticionBrw& p) {
            peticiones << p.nombre + u'|' + p.codigo;
            return elegido;
        };
        RegistrarListadosMaestros();
    }
    ~MaestrosVentanas() override { Servicios() = ServiciosMantenimiento(); }

    // "titulo: texto" of each box shown.
    QString Mostrados() const {
        QStringList vistos;
        for (const auto& m : guion.mostrados())
            vistos << m.titulo + QStringLiteral(": ") + m.texto;
        return vistos.join(u'\n');
    }

    Dialogos::Guion guion;
    QStringList peticiones;
    RespuestaBrw elegido = QStringLiteral("C1");
};

// LimitesCod with the keyboard: both codes cleared are refused with the one line under
// "Validaciones" and the focus back on "Desde"; Enter on "Desde" moves on, Ctrl+L on "Hasta"
// fills it from the taxpayer browse, Enter on "Hasta" accepts: the answer letter for letter, 19
// characters. Esc answers nothing.
TEST_F(MaestrosVentanas, LimitesCodConElTeclado) {
    {
        AlMostrarse<LimitesCod> dialogo([&](LimitesCod& v) {
            EXPECT_EQ(v.windowTitle(), QStringLiteral("Seleccionar Contribuyentes ..."));
            ASSERT_EQ(CampoConFoco(v, 1), 0);
            EXPECT_TRUE(v.Cmp(0)->text().isEmpty());
            EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("ZZZZZZZZZ"));
            v.Cmp(1)->clear();
            QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
            EXPECT_TRUE(v.isVisible());
            ASSERT_EQ(CampoConFoco(v, 1), 0);
            EscribirEnFoco(QStringLiteral("b"));
            ASSERT_EQ(CampoConFoco(v, 1), 1);
            TeclaEnFoco(Qt::Key_L, Qt::ControlModifier);
            EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("C1"));
            ASSERT_EQ(CampoConFoco(v, 1), 1);
            TeclaEnFoco(Qt::Key_Return);
        });
        EXPECT_EQ(PedirLimitesCod(), QStringLiteral("b        ,C1       "));
        EXPECT_TRUE(dialogo.vista);
    }
    EXPECT_EQ(peticiones, QStringList{QStringLiteral("EntradaDatos|")});
    EXPECT_EQ(Mostrados(), QStringLiteral("Validaciones: Verificar los siguientes datos:\r\r"
                                          "- Se ha de informar algún límite.\r"));
    AlMostrarse<LimitesCod> salir([](LimitesCod&) { TeclaEnFoco(Qt::Key_Escape); });
    EXPECT_TRUE(PedirLimitesCod().isEmpty());
    EXPECT_TRUE(salir.vista);
    EXPECT_TRUE(ValorBrw.toString().isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// LimitesCliPro: the last code used proposed, Enter shows its name and goes to "&Aceptar"; a
// blank code only beeps, an unknown one is told under "Información"; the side changes the caption
// and TipoListado; acceptance of an unknown code is refused under "Validar" with the focus on the
// code; the answer with "M". Esc leaves no answer.
TEST_F(MaestrosVentanas, LimitesCliProComprobaciones) {
    TipoListado = QStringLiteral("X");
    {
        AlMostrarse<LimitesCliPro> dialogo([&](LimitesCliPro& v) {
            EXPECT_EQ(v.windowTitle(), QStringLiteral("Límites listado - Clientes"));
            EXPECT_EQ(TipoListado, QStringLiteral("C"));
            EXPECT_TRUE(v.Op(0)->isChecked());
            EXPECT_TRUE(v.Op2(0)->isChecked());
            EXPECT_FALSE(v.Cmp(1)->isEnabled());
            ASSERT_EQ(CampoConFoco(v, 1), 0);
            EXPECT_EQ(v.Cmp(0)->text(), kCodigoLibro);
            TeclaEnFoco(Qt::Key_Return);
            EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("Peña Ibáñez, Núria"));
            EXPECT_EQ(QApplication::focusWidget(), v.CmOp(1));
            v.Cmp(0)->setFocus();
            EscribirEnFoco(QString());
            EXPECT_EQ(CampoConFoco(v, 1), 0);
            // The code takes no quote nor blank.
            EscribirEnFoco(QStringLiteral("N'O EXISTE"));
            EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("NOEXISTE"));
            EXPECT_EQ(CampoConFoco(v, 1), 0);
            QTest::mouseClick(v.Op2(1), Qt::LeftButton);
            EXPECT_EQ(v.windowTitle(), QStringLiteral("Límites listado - Proveedores"));
            EXPECT_EQ(TipoListado, QStringLiteral("P"));
            QTest::mouseClick(v.Op(1), Qt::LeftButton);
            QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
            EXPECT_TRUE(v.isVisible());
            EXPECT_EQ(CampoConFoco(v, 1), 0);
            v.Cmp(0)->setText(kCodigoLibro);
            QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        });
        EXPECT_EQ(PedirLimitesCliPro().join(u'|'), kCodigoLibro + QStringLiteral("|M"));
        EXPECT_TRUE(dialogo.vista);
    }
    EXPECT_EQ(TipoListado, QStringLiteral("P"));
    EXPECT_EQ(Mostrados(), QStringLiteral("Información: El código no existe.\n"
                                          "Validar: El código no existe."));
    AlMostrarse<LimitesCliPro> salir([](LimitesCliPro&) { TeclaEnFoco(Qt::Key_Escape); });
    EXPECT_TRUE(PedirLimitesCliPro().join(u'|').isEmpty());
    EXPECT_TRUE(salir.vista);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// "Clientes - Proveedores" of the main window: the large clients of a taxpayer that has none are
// told, the dialog comes again, all of them then show in the preview by NIF under the
// taxpayer's code and name; the listing holds no recordset afterwards.
TEST_F(MaestrosVentanas, ClientesDesdeLaVentanaPrincipal) {
    CliPro("B22222222", "Ferretería Sur SL", {{"VolumenVentas", "3.005,06"}});
    CliPro("B11111111", "Muebles Norte SL", {{"VolumenVentas", "120,00"}});
    Principal principal;
    ASSERT_EQ(principal.LbOp(22)->text(), QStringLiteral("Clientes - Proveedores"));
    std::optional<AlMostrarse<LimitesCliPro>> segundo;
    std::optional<AlMostrarse<Informes::VistaPrevia>> vista;
    QStringList detalle;
    QStringList cabecera;
    QString titulo;
    AlMostrarse<LimitesCliPro> primero([&](LimitesCliPro& v) {
        QTest::mouseClick(v.Op(1), Qt::LeftButton);
        segundo.emplace([&](LimitesCliPro& w) {
            EXPECT_TRUE(w.Op(0)->isChecked());
            vista.emplace([&](Informes::VistaPrevia& p) {
                titulo = p.windowTitle();
                detalle = p.maquetacion().textos(0, Informes::TipoBanda::Detalle);
                cabecera = p.maquetacion().textos(0, Informes::TipoBanda::CabeceraPagina);
                EXPECT_EQ(Informes::ComandosRetenidos(), QStringList());
                QTest::mouseClick(p.findChild<QPushButton*>(QStringLiteral("cerrar")), Qt::LeftButton);
            });
            QTest::mouseClick(w.CmOp(1), Qt::LeftButton);
        });
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
    });
    QTest::mouseClick(principal.LbOp(22), Qt::LeftButton);
    ASSERT_TRUE(primero.vista);
    ASSERT_TRUE(segundo && segundo->vista);
    ASSERT_TRUE(vista && vista->vista);
    EXPECT_EQ(Mostrados(), QStringLiteral("Información: No existe información para listar."));
    EXPECT_EQ(titulo, QStringLiteral("Vista previa - Listado de Clientes"));
    EXPECT_TRUE(cabecera.contains(QStringLiteral("Código  L'1'OR'1 - Peña Ibáñez Núria")))
        << cabecera.join(u'|').toStdString();
    const qsizetype norte = detalle.indexOf(QStringLiteral("B11111111"));
    ASSERT_GE(norte, 0) << detalle.join(u'|').toStdString();
    EXPECT_LT(norte, detalle.indexOf(QStringLiteral("B22222222")));
    EXPECT_TRUE(detalle.contains(QStringLiteral("3.005,06")));
    EXPECT_TRUE(Informes::ComandosRetenidos().isEmpty());
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// "Contribuyentes" of the main window with the range typed backwards: the same taxpayers as the
// other way round, by descending first surname, in the preview.
TEST_F(MaestrosVentanas, ContribuyentesConElRangoAlReves) {
    Contribuyente("C2", "MARTIN", "GIL", nullptr);
    Principal principal;
    ASSERT_EQ(principal.LbOp(21)->text(), QStringLiteral("Contribuyentes"));
    QStringList detalle;
    std::optional<AlMostrarse<Informes::VistaPrevia>> vista;
    AlMostrarse<LimitesCod> limites([&](LimitesCod&) {
        EscribirEnFoco(QStringLiteral("M"));
        vista.emplace([&](Informes::VistaPrevia& p) {
            detalle = p.maquetacion().textos(0, Informes::TipoBanda::Detalle);
            QTest::mouseClick(p.findChild<QPushButton*>(QStringLiteral("cerrar")), Qt::LeftButton);
        });
        EscribirEnFoco(QStringLiteral("A"));
    });
    QTest::mouseClick(principal.LbOp(21), Qt::LeftButton);
    ASSERT_TRUE(limites.vista);
    ASSERT_TRUE(vista && vista->vista);
    const qsizetype martin = detalle.indexOf(QStringLiteral("C2"));
    const qsizetype alonso = detalle.indexOf(QStringLiteral("C1"));
    ASSERT_GE(martin, 0) << detalle.join(u'|').toStdString();
    EXPECT_LT(martin, alonso);
    // Peña, MARTIN, ALONSO.
    EXPECT_LT(detalle.indexOf(kCodigoLibro), martin);
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// "Bienes de inversión" for two taxpayers chosen in the browse: the one without goods is told,
// the other's goods show in the preview.
TEST_F(MaestrosVentanas, BienesDeVariosContribuyentes) {
    Bien("10", "Impresora", "250,00", "25,00", nullptr);
    elegido = QStringList{QStringLiteral("C1"), kCodigoLibro};
    Principal principal;
    QStringList detalle;
    AlMostrarse<Informes::VistaPrevia> vista([&](Informes::VistaPrevia& p) {
        detalle = p.maquetacion().textos(0, Informes::TipoBanda::Detalle);
        QTest::mouseClick(p.findChild<QPushButton*>(QStringLiteral("cerrar")), Qt::LeftButton);
    });
    QTest::mouseClick(principal.LbOp(37), Qt::LeftButton);
    EXPECT_TRUE(vista.vista);
    EXPECT_EQ(Mostrados(), QStringLiteral(
                               "Información: No existen Bienes de Inversión del código seleccionado."));
    EXPECT_TRUE(detalle.contains(QStringLiteral("Impresora")));
    EXPECT_TRUE(detalle.contains(QStringLiteral("25,00")));
    EXPECT_EQ(peticiones, QStringList{QStringLiteral("EntradaDatos|")});
}

// "Ficha del contribuyente": the card window for the taxpayer chosen, with its code and name.
TEST_F(MaestrosVentanas, FichaDelContribuyenteElegido) {
    elegido = kCodigoLibro;
    QString codigo;
    AlMostrarse<Ficha> ficha([&](Ficha& f) {
        codigo = f.LbCod()->text();
        EXPECT_EQ(f.property("Parametros").toString(), QStringLiteral("Peña Ibáñez Núria"));
        QTest::mouseClick(f.CmOp(0), Qt::LeftButton);
    });
    ListadoFichas();
    EXPECT_TRUE(ficha.vista);
    EXPECT_EQ(codigo, QStringLiteral("Código  L'1'OR'1  "));
}

} // namespace listados_maestros_ventanas
