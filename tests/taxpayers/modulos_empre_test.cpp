#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/entrada_datos.h"
#include "taxpayers/modulos_empre.h"
#include "taxpayers/modulos_empre_indices.h"
#include "taxpayers/regula_modulos.h"

#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/informador_errores.h"
#include "core/instalacion_prueba.h"
#include "core/propiedades_control.h"
#include "platform/db/constantes_dao.h"
#include "platform/report/vista_previa.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <cstdlib>
#include <iostream>
#include <random>

namespace {

using Dialogos::Respuesta;

const QString kCodigoModulos = QStringLiteral("A1");

class ModulosEmprePrueba : public ::testing::Test {
protected:
    ModulosEmprePrueba() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
        RegistrarVentanasModulos();
        instalacion.contribuyente(kCodigoModulos);
    }
    ~ModulosEmprePrueba() override {
        if (ventana)
            delete ventana.data();
        Servicios() = ServiciosMantenimiento();
        RegistrarCarpeta(1, nullptr);
    }

    // The card as folder 1 of the taxpayer opens it.
    ModulosEmpre* Abrir() {
        QWidget* w = AbrirCarpeta(1, kCodigoModulos, QString());
        auto* v = dynamic_cast<ModulosEmpre*>(w);
        ventana = v;
        if (v) {
            v->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(v));
        }
        return v;
    }

    // The key to the focused field; after a dialog, to the card (offscreen gives the focus back
    // to no one).
    void Tecla(int tecla, Qt::KeyboardModifiers estado = {}) {
        QWidget* foco = QApplication::focusWidget();
        if (!foco && ventana) {
            ventana->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(ventana.data()));
            foco = QApplication::focusWidget() ? QApplication::focusWidget() : ventana.data();
        }
        QTest::keyClick(foco, Qt::Key(tecla), estado);
    }

    static QVariant Columna(const QString& columna) {
        Recordset rs = DbDatos.openRecordset(
            QStringLiteral("SELECT [%1] FROM [Modulos Empresariales] WHERE Codigo = ?").arg(columna),
            {kCodigoModulos}, TipoRecordset::Snapshot);
        return rs.eof() ? QVariant() : rs.value(0);
    }
    static double Dinero(const QString& columna) {
        const QVariant v = Columna(columna);
        return v.metaType() == QMetaType::fromType<Importe>() ? v.value<Importe>().aDouble()
                                                               : v.toDouble();
    }

    // A café of epigraph 673.2 typed into a new card: 2 salaried, the holder, 20 kW, 6 tables,
    // 8 m of bar.
    ModulosEmpre* CafeNuevo() {
        guion.responder(Respuesta::Si, QStringLiteral("No existen registros"));
        ModulosEmpre* v = Abrir();
        if (!v)
            return nullptr;
        Teclear(v->Cmp(0), QStringLiteral("6732"));
        Tecla(Qt::Key_Return);
        for (const auto& [campo, unidades] :
             {std::pair{6, "2"}, {7, "1"}, {8, "20"}, {9, "6"}, {10, "8"}})
            Teclear(v->Cmp(campo), QString::fromLatin1(unidades));
        return v;
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
    QPointer<ModulosEmpre> ventana;
};

// A new activity through folder 1: the epigraph brings its modules, the units their yields and
// the quarterly instalments; the regularisation (Ctrl+R) turns hours into units and writes the
// reduced net yield into the card; the row keeps every figure.
TEST_F(ModulosEmprePrueba, CafeDeAltaRegularizadoYGrabado) {
    ModulosEmpre* v = CafeNuevo();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Cmp(1)->text(), QStringLiteral("Otros cafés y bares"));
    EXPECT_EQ(v->Cmp(20)->text(), QStringLiteral("1.643,93"));
    EXPECT_EQ(v->Cmp(26)->text(), QStringLiteral("2.947,75"));
    EXPECT_EQ(v->Cmp(27)->text(), QStringLiteral("3.287,86"));
    EXPECT_EQ(v->Cmp(34)->text(), QStringLiteral("18.618,64"));
    EXPECT_EQ(v->Cmp(36)->text(), QStringLiteral("410,98"));
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(v->Cmp(48 + q)->text(), QStringLiteral("17.297,28"));
        EXPECT_EQ(v->Cmp(52 + q)->text(), QStringLiteral("691,89"));
    }

    bool regularizada = false;
    {
        AlAbrirse<RegulaModulos> regula([&](RegulaModulos& r) {
            // A threshold left on the card from elsewhere is never the one applied.
            v->ExcesoLegal = QStringLiteral("1");
            EXPECT_EQ(r.Cmp(12)->text(), QStringLiteral("1800"));
            EXPECT_EQ(r.LbDes(2)->text(), v->Cmp(15)->text());
            // Orden HAP/2430/2015, annex II, instruction 2.1: an apprentice counts 60 %; the
            // spouse half beside the whole holder and no more than one salaried person, which
            // the window says it takes as 1,00 unit.
            const QLabel* supuesto = r.findChild<QLabel*>(QStringLiteral("LbSupuesto"));
            ASSERT_TRUE(supuesto);
            EXPECT_TRUE(supuesto->isVisible());
            EXPECT_EQ(supuesto->text(), QStringLiteral("Menores de 19 años y formación aprendiz se computan al 60 %. "
                                         "Cónyuge/Hijos al 50 % si el titular cumple las horas de convenio y el "
                                         "personal asalariado no pasa de 1,00 unidad (se toma como una persona)."));
            Teclear(r.Cmp(2), QStringLiteral("1800"));
            EXPECT_EQ(r.LbImp(0)->text(), QStringLiteral("0,60"));
            Teclear(r.Cmp(3), QStringLiteral("1800"));
            Teclear(r.Cmp(4), QStringLiteral("900"));
            EXPECT_EQ(r.LbImp(1)->text(), QStringLiteral("1,25"));
            Teclear(r.Cmp(2), QStringLiteral("0"));
            // 2.700 hours of staff over 18 years: 1,50 units, carried into module 1; with more
            // than one salaried person the spouse counts whole.
            Teclear(r.Cmp(0), QStringLiteral("2700"));
            EXPECT_EQ(r.LbImp(0)->text(), QStringLiteral("1,50"));
            EXPECT_EQ(r.LbImp(1)->text(), QStringLiteral("1,50"));
            Teclear(r.Cmp(13), QStringLiteral("1,5"));
            // 17.796,68 less 0,175 × 1.643,93 = 287,69: 17.508,99; 5 % 875,45.
            EXPECT_EQ(r.LbImp(19)->text(), QStringLiteral("17.796,68"));
            EXPECT_EQ(r.LbImp(20)->text(), QStringLiteral("287,69"));
            EXPECT_EQ(r.LbImp(28)->text(), QStringLiteral("17.508,99"));
            EXPECT_EQ(r.LbImp(29)->text(), QStringLiteral("875,45"));
            EXPECT_EQ(r.LbImp(30)->text(), QStringLiteral("16.633,54"));
            Teclear(r.Cmp(20), QStringLiteral("100"));
            EXPECT_EQ(r.LbImp(31)->text(), QStringLiteral("16.533,54"));
            regularizada = true;
            r.CmOp(0)->click();
        });
        v->Cmp(35)->setFocus();
        Tecla(Qt::Key_R, Qt::ControlModifier);
    }
    ASSERT_TRUE(regularizada);
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));
    EXPECT_EQ(v->Cmp(67)->text(), QStringLiteral("16.533,54"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Tag(v->LbOp(1)), QString());

    EXPECT_EQ(Columna(QStringLiteral("Epigrafe")).toString(), QStringLiteral("6732"));
    EXPECT_DOUBLE_EQ(Dinero(QStringLiteral("RendimientoPrevio")), 18618.64);
    EXPECT_DOUBLE_EQ(Dinero(QStringLiteral("IncentivosEmpleo")), 410.98);
    EXPECT_DOUBLE_EQ(Dinero(QStringLiteral("NetoTrimestre1")), 17297.28);
    EXPECT_DOUBLE_EQ(Dinero(QStringLiteral("CuotaTrimestre4")), 691.89);
    EXPECT_DOUBLE_EQ(Dinero(QStringLiteral("UnidadRegularizada1")), 1.5);
    EXPECT_DOUBLE_EQ(Dinero(QStringLiteral("NetoModulos")), 16533.54);
    EXPECT_DOUBLE_EQ(Dinero(QStringLiteral("RdtoIrregular")), 100);
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
}

// A saved activity shows its results computed afresh from its stored fields, whatever the row
// held.
TEST_F(ModulosEmprePrueba, AlAbrirRecalculaLoGuardado) {
    DbDatos.execute(
        QStringLiteral("INSERT INTO [Modulos Empresariales] (Codigo, Epigrafe, Unidad1, Unidad2, "
                       "Unidad3, Unidad4, Unidad5, Precio1, Precio2, Precio3, Precio4, Precio5, "
                       "Rendimiento2, Rendimiento3, Rendimiento4, Rendimiento5, NetoTrimestre1, "
                       "CuotaTrimestre1) VALUES (?, '6732', 2, 1, 20, 6, 8, 1643.93, 11413.08, "
                       "94.48, 119.67, 163.76, 11413.08, 1889.6, 718.02, 1310.08, 1, 1)"),
        {kCodigoModulos});
    ModulosEmpre* v = Abrir();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->EpigrafeActual, QStringLiteral("6732"));
    EXPECT_EQ(v->Cmp(34)->text(), QStringLiteral("18.618,64"));
    EXPECT_EQ(v->Cmp(48)->text(), QStringLiteral("17.297,28"));
    EXPECT_EQ(v->Cmp(52)->text(), QStringLiteral("691,89"));
}

// The figures computed on opening are a change of the record only when they differ from the
// stored ones: Esc then asks, and Yes stores them; a card saved by itself opens as stored.
TEST_F(ModulosEmprePrueba, AlAbrirSoloLoRecalculadoDistintoEsCambio) {
    const struct {
        const char* nombre;
        bool grabadaPorLaFicha; // otherwise stored with a stale first quarter
        bool pregunta;
    } casos[] = {{"distinta", false, true}, {"igual", true, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM [Modulos Empresariales]"));
        if (c.grabadaPorLaFicha) {
            ModulosEmpre* v = CafeNuevo();
            ASSERT_TRUE(v);
            Tecla(Qt::Key_G, Qt::ControlModifier);
            ASSERT_EQ(Tag(v->LbOp(1)), QString());
            delete ventana.data();
        } else {
            DbDatos.execute(
                QStringLiteral("INSERT INTO [Modulos Empresariales] (Codigo, Epigrafe, Unidad1, "
                               "Unidad2, Unidad3, Unidad4, Unidad5, Precio1, Precio2, Precio3, "
                               "Precio4, Precio5, Rendimiento2, Rendimiento3, Rendimiento4, "
                               "Rendimiento5, NetoTrimestre1) VALUES (?, '6732', 2, 1, 20, 6, 8, "
                               "1643.93, 11413.08, 94.48, 119.67, 163.76, 11413.08, 1889.6, "
                               "718.02, 1310.08, 1)"),
                {kCodigoModulos});
        }
        Dialogos::Guion caso;
        if (c.pregunta)
            caso.responder(Respuesta::Si, QStringLiteral("¿ Grabar antes de Salir ?"),
                           {.titulo = QStringLiteral("Salir")});
        ModulosEmpre* v = Abrir();
        ASSERT_TRUE(v);
        EXPECT_EQ(Tag(v->LbOp(1)), c.pregunta ? QStringLiteral("*") : QString());
        Tecla(Qt::Key_Escape);
        EXPECT_TRUE(caso.agotado());
        EXPECT_EQ(caso.mostrados().size(), c.pregunta ? 1 : 0) << caso.textos().join(u'\n').toStdString();
        EXPECT_TRUE(!ventana || !ventana->isVisible());
        EXPECT_DOUBLE_EQ(Dinero(QStringLiteral("NetoTrimestre1")), 17297.28);
        delete ventana.data();
    }
}

// A saved café whose first yield per unit the legal table has changed since: Enter on its
// epigraph takes every name and amount of the legal row, asks nothing and recomputes each module
// with the units kept. With the first amount as the table has it, a change of another amount
// alone is not noticed.
TEST_F(ModulosEmprePrueba, PrecioLegalCambiadoRefrescaLaTarjeta) {
    struct Caso {
        const char* precio1;
        const char* precio2;
        const char* definicion1; // module 1's name once refreshed, as its 15 characters show it
        const char* rendimiento1;
        const char* precio2Final;
        const char* previo; // the net prior yield, field 34
    };
    // 2 salaried at 1.643,93 and the holder at 11.413,08 (or the 10.000 the card kept).
    const Caso casos[] = {
        {"1500", "10000", "Personal asalar", "3.287,86", "11.413,08", "14.700,94"},
        {"1643.93", "10000", "", "3.287,86", "10.000,00", "13.287,86"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.precio1);
        // Saved as the card saves it: each module's yield with its amount.
        const Importe precio1 = *Importe::desdeTexto(QString::fromLatin1(c.precio1));
        const Importe precio2 = *Importe::desdeTexto(QString::fromLatin1(c.precio2));
        DbDatos.execute(QStringLiteral("DELETE FROM [Modulos Empresariales]"));
        DbDatos.execute(
            QStringLiteral("INSERT INTO [Modulos Empresariales] (Codigo, Epigrafe, Unidad1, "
                           "Unidad2, Precio1, Precio2, Rendimiento1, Rendimiento2) "
                           "VALUES (?, '6732', 2, 1, ?, ?, ?, ?)"),
            {kCodigoModulos, QVariant::fromValue(precio1), QVariant::fromValue(precio2),
             QVariant::fromValue(precio1 + precio1), QVariant::fromValue(precio2)});
        Dialogos::Guion caso;
        ModulosEmpre* v = Abrir();
        ASSERT_TRUE(v);
        Teclear(v->Cmp(0), QStringLiteral("6732"));
        Tecla(Qt::Key_Return);
        EXPECT_TRUE(caso.mostrados().isEmpty()) << caso.textos().join(u'\n').toStdString();
        EXPECT_EQ(v->Cmp(13)->text().toStdString(), c.definicion1);
        EXPECT_EQ(v->Cmp(20)->text().toStdString(), "1.643,93");
        EXPECT_EQ(v->Cmp(21)->text().toStdString(), c.precio2Final);
        EXPECT_EQ(v->Cmp(6)->text().toStdString(), "2,00");
        EXPECT_EQ(v->Cmp(27)->text().toStdString(), c.rendimiento1);
        EXPECT_EQ(v->Cmp(34)->text().toStdString(), c.previo);
        delete ventana.data();
    }
}

// The same road from the taxpayer window: folder tab 1 saves the taxpayer and opens the card on
// its code, whose activity is computed and stored.
TEST_F(ModulosEmprePrueba, DesdeLaPestanaDelContribuyente) {
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nif = '12345678Z', Apellido1 = "
                                     "'Prueba', CodigoAdministracion = '08001', SociedadCivil = "
                                     "'No' WHERE Codigo = ?"),
                      {kCodigoModulos});
    RsContribuyentes.requery();
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigoModulos);
    EntradaDatos contribuyente;
    contribuyente.show();
    contribuyente.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&contribuyente));
    ASSERT_TRUE(contribuyente.iniciar());

    guion.responder(Respuesta::Si, QStringLiteral("No existen registros"));
    bool abierta = false;
    QTimer sondeo;
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* v = dynamic_cast<ModulosEmpre*>(w);
            if (!v || !v->isVisible())
                continue;
            sondeo.stop();
            abierta = true;
            ventana = v;
            EXPECT_EQ(v->codigoContribuyente(), kCodigoModulos);
            // Offscreen, the card over the taxpayer window does not take the focus: the keys go
            // to its fields.
            Teclear(v->Cmp(0), QStringLiteral("6732"));
            QTest::keyClick(v->Cmp(0), Qt::Key_Return);
            Teclear(v->Cmp(6), QStringLiteral("1"));
            Teclear(v->Cmp(7), QStringLiteral("1"));
            QTest::keyClick(v->Cmp(7), Qt::Key_G, Qt::ControlModifier);
            EXPECT_EQ(Tag(v->LbOp(1)), QString());
            v->LbOp_Click(0);
            return;
        }
    });
    sondeo.start(10);
    contribuyente.LbMnt_MouseDown(1, Qt::LeftButton);
    ASSERT_TRUE(abierta);
    // One salaried person and the holder: 13.057,01; the incentive 0,10 × 1.643,93 = 164,39
    // leaves 12.892,62, less 5 % (644,63) 12.247,99; 3 % for one person, 367,44.
    EXPECT_DOUBLE_EQ(Dinero(QStringLiteral("IncentivosEmpleo")), 164.39);
    EXPECT_DOUBLE_EQ(Dinero(QStringLiteral("NetoTrimestre2")), 12247.99);
    EXPECT_DOUBLE_EQ(Dinero(QStringLiteral("CuotaTrimestre2")), 367.44);
    contribuyente.close();
}

// Reopened, a regularised activity shows its regularised units, not the card's current ones;
// "Salir" leaves the card's regularised fields as they were but marks the card.
TEST_F(ModulosEmprePrueba, RegularizadaAntesReabreConSusUnidades) {
    DbDatos.execute(QStringLiteral(
                        "INSERT INTO [Modulos Empresariales] (Codigo, Epigrafe, Unidad1, "
                        "UnidadRegularizada1, IndiceEspeciaRegularizado, NetoModulos) "
                        "VALUES (?, '6732', 2, 3, 0.9, 100)"),
                    {kCodigoModulos});
    ModulosEmpre* v = Abrir();
    ASSERT_TRUE(v);
    AlAbrirse<RegulaModulos> regula([&](RegulaModulos& r) {
        EXPECT_EQ(r.Cmp(13)->text(), v->Cmp(59)->text());
        EXPECT_EQ(r.Cmp(23)->text(), v->Cmp(68)->text());
        Teclear(r.Cmp(13), QStringLiteral("7"));
        r.CmOp(1)->click();
    });
    Tecla(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(v->Cmp(67)->text(), QStringLiteral("100,00"));
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));
}

// A saved card whose epigraph the legal table no longer has: told once, and the figures the
// computation would have given are cleared, not left from the row or an earlier input; the card
// is marked changed.
TEST_F(ModulosEmprePrueba, EpigrafeSinFilaLegalSeAvisaUnaVezYAnulaSusCifras) {
    DbDatos.execute(QStringLiteral("INSERT INTO [Modulos Empresariales] (Codigo, Epigrafe, "
                                   "Unidad1, NetoTrimestre1, CuotaTrimestre1) "
                                   "VALUES (?, '0000', 2, 123.45, 4.94)"),
                    {kCodigoModulos});
    ModulosEmpre* v = Abrir();
    ASSERT_TRUE(v);
    Teclear(v->Cmp(35), QStringLiteral("3"));
    Teclear(v->Cmp(41), QStringLiteral("0,9"));
    EXPECT_EQ(guion.textos().count(QString::fromUtf8("El epígrafe 0000 no existe.")), 1)
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(v->Cmp(48)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(v->Cmp(52)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));
    EXPECT_TRUE(v->RdtoNetoModulos.isEmpty());
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// Enter on the epigraph: an unknown one keeps the user there, the same one asks nothing,
// another asks and, with No, comes back; with Yes it starts the activity over.
TEST_F(ModulosEmprePrueba, CambioDeEpigrafe) {
    ModulosEmpre* v = CafeNuevo();
    ASSERT_TRUE(v);
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(v->EpigrafeActual, QStringLiteral("6732"));

    Teclear(v->Cmp(0), QStringLiteral("9999"));
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(guion.textos().contains(QString::fromUtf8("El epígrafe 9999 no existe.")));
    EXPECT_EQ(QApplication::focusWidget(), v->Cmp(0));

    const auto preguntas = [this] {
        return guion.textos().count(
            QString::fromUtf8("El epígrafe ha cambiado. ¿Desea inicializar los campos?"));
    };
    Teclear(v->Cmp(0), QStringLiteral("6732"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(preguntas(), 0);

    guion.responder(Respuesta::No, QStringLiteral("ha cambiado"));
    Teclear(v->Cmp(0), QStringLiteral("7212"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(preguntas(), 1);
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("6732"));
    EXPECT_EQ(v->Cmp(6)->text(), QStringLiteral("2,00"));

    guion.responder(Respuesta::Si, QStringLiteral("ha cambiado"));
    Teclear(v->Cmp(0), QStringLiteral("7212"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(v->EpigrafeActual, QStringLiteral("7212"));
    EXPECT_EQ(v->Cmp(1)->text(), QStringLiteral("Transporte por autotaxis"));
    EXPECT_EQ(v->Cmp(6)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(v->Cmp(20)->text(), QStringLiteral("1.346,27"));
    EXPECT_EQ(v->Cmp(36)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(v->Cmp(48)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(v->DatosPrevios, QStringList({"0", "0", "No", "Sí", "0", "No", "0", "0"}));

    // The taxi has no fourth module: its units cannot be typed.
    Teclear(v->Cmp(9), QStringLiteral("5"));
    EXPECT_FALSE(v->Cmp(9)->text().contains(u'5'));
}

// Previous data never typed are saved as none: no start year, no staff, not in Ceuta or
// Melilla, one premises, no load above 1.000 kg; the card keeps what it saved.
TEST_F(ModulosEmprePrueba, DatosPreviosVaciosSeGrabanConSusDefectos) {
    ModulosEmpre* v = CafeNuevo();
    ASSERT_TRUE(v);
    v->DatosPrevios = QStringList(8, QString());
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Tag(v->LbOp(1)), QString());
    const struct {
        const char* columna;
        const char* valor;
    } grabados[] = {{"AnoInicioActividad", "0"}, {"NumeroPersonas", "0"},
                    {"CeutaMelilla", "No"},      {"Local", "Sí"},
                    {"NumeroVehiculos", "0"},    {"CapacidadCarga", "No"},
                    {"HabitantesMunicipio", "0"}, {"NumeroBateas", "0"}};
    for (const auto& g : grabados) {
        SCOPED_TRACE(g.columna);
        EXPECT_EQ(Columna(QString::fromLatin1(g.columna)).toString(), QString::fromUtf8(g.valor));
    }
    EXPECT_EQ(v->DatosPrevios, QStringList({"0", "0", "No", "Sí", "0", "No", "0", "0"}));
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// Ctrl+L on the epigraph browses the legal modules; on a new card the chosen epigraph brings
// its modules without a question and keeps the typed units.
TEST_F(ModulosEmprePrueba, BrowseDeEpigrafes) {
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros"));
    ModulosEmpre* v = Abrir();
    ASSERT_TRUE(v);
    PeticionBrw pedida;
    Servicios().brwLlamada = [&pedida](const PeticionBrw& p) {
        pedida = p;
        return QStringLiteral("7212");
    };
    v->Cmp(0)->setFocus();
    EXPECT_TRUE(v->ImBrw()->isVisible());
    Tecla(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(pedida.nombre, QStringLiteral("LegalModulos"));
    EXPECT_EQ(pedida.tipoActividad, QStringLiteral("E"));
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("7212"));
    EXPECT_EQ(v->Cmp(1)->text(), QStringLiteral("Transporte por autotaxis"));
    EXPECT_EQ(QApplication::focusWidget(), v->Cmp(1));
    EXPECT_FALSE(v->ImBrw()->isVisible());
    EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
}

// The calculation detail shows the stored row with the figures of a fresh computation: the net
// yield by modules less 5 % of it, the legal threshold, the quarters.
TEST_F(ModulosEmprePrueba, DetalleDelCalculo) {
    ModulosEmpre* v = CafeNuevo();
    ASSERT_TRUE(v);
    Tecla(Qt::Key_G, Qt::ControlModifier);
    const Informes::Maquetacion m = v->MaquetarDetalle();
    ASSERT_EQ(m.filas(), 1);
    const QStringList textos = m.textos(0);
    for (const char* esperado :
         {"DETALLE DEL CALCULO", "6732", "Otros cafés y bares", "18.618,64", "18.207,66",
          "910,38", "17.297,28", "(19.084,78)", "691,89"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The previous-data dialog writes the indices it proposes into the card, which recomputes; the
// previous data reach the row when the card is saved; Cancel changes nothing.
TEST_F(ModulosEmprePrueba, DatosPreviosProponenIndices) {
    ModulosEmpre* v = CafeNuevo();
    ASSERT_TRUE(v);
    {
        AlAbrirse<ModulosEmpreIndices> dialogo([](ModulosEmpreIndices& d) {
            Teclear(d.Cmp(0), QStringLiteral("2015"));
            d.CmOp(0)->click();
        });
        v->CmCalInd()->click();
    }
    EXPECT_EQ(v->DatosPrevios.value(0), QStringLiteral("0"));
    EXPECT_EQ(v->Cmp(43)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(v->Cmp(48)->text(), QStringLiteral("17.297,28"));
    {
        AlAbrirse<ModulosEmpreIndices> dialogo([](ModulosEmpreIndices& d) {
            Teclear(d.Cmp(0), QStringLiteral("2016"));
            d.CmOp(1)->click();
        });
        v->CmCalInd()->click();
    }
    // Started in 2016, no staff in the previous data, one premises, no vehicle, a large town:
    // start 0,8 and small business 0,8. 18.207,66 × 0,8 = 14.566,13, × 0,8 = 11.652,90; less 5 %
    // (582,65): 11.070,25.
    EXPECT_EQ(v->Cmp(43)->text(), QStringLiteral("0,8"));
    EXPECT_EQ(v->Cmp(41)->text(), QStringLiteral("0,8"));
    EXPECT_EQ(v->Cmp(48)->text(), QStringLiteral("11.070,25"));
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Columna(QStringLiteral("AnoInicioActividad")).toInt(), 2016);
    EXPECT_DOUBLE_EQ(Dinero(QStringLiteral("IndiceInicioActividad")), 0.8);
}

// A range-checked index that holds no number: "Datos previos ..." shows the error window, the
// dialog stays closed, and the card goes on; once the index is a number the dialog opens.
TEST_F(ModulosEmprePrueba, DatosPreviosConIndiceNoNumericoInformaYSigue) {
    ModulosEmpre* v = CafeNuevo();
    ASSERT_TRUE(v);
    InformadorInteractivo interactivo;
    InstalarInformadorErrores(&interactivo);
    // Field 40 starts no computation, so the only error is the validation's.
    Teclear(v->Cmp(40), QStringLiteral("-"));
    ASSERT_TRUE(v->Cmp(40)->text().startsWith(u'-')) << v->Cmp(40)->text().toStdString();
    QStringList ventanaError;
    {
        AlAbrirse<PresentarError> error(
            [&](PresentarError& e) { ventanaError = LeerYCerrarVentanaError(e); });
        v->CmCalInd()->click();
    }
    EXPECT_EQ(ventanaError,
              QStringList({"Información - Llame al teléfono", IdAplicacion + " - Versión 1.04",
                           "ModulosEmpre", "cCmCalInd_Click()", "13", "No coinciden los tipos"}));
    EXPECT_EQ(QApplication::activeModalWidget(), v);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));

    Teclear(v->Cmp(40), QStringLiteral("1,2"));
    bool abierto = false;
    {
        AlAbrirse<ModulosEmpreIndices> dialogo([&](ModulosEmpreIndices& d) {
            abierto = true;
            d.CmOp(0)->click();
        });
        v->CmCalInd()->click();
    }
    EXPECT_TRUE(abierto);
    InstalarInformadorErrores(&informador);
    EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
}

// The detail (Ctrl+F) of a card whose epigraph has no legal row, shown after the café's: none
// of the café's figures (net yield by modules 18.207,66, its 5 % 910,38, reduced 17.297,28,
// threshold 19.084,78) is listed beside this card's own; its figures are 0.
TEST_F(ModulosEmprePrueba, FichaDeTarjetaSinFilaLegalNoListaLaAnterior) {
    ModulosEmpre* v = CafeNuevo();
    ASSERT_TRUE(v);
    Tecla(Qt::Key_G, Qt::ControlModifier);
    v->close();
    DbDatos.execute(QStringLiteral("INSERT INTO [Modulos Empresariales] (Codigo, Epigrafe, "
                                   "Descripcion, Unidad1, NetoTrimestre1, CuotaTrimestre1) "
                                   "VALUES (?, '0000', 'Sin fila', 2, 123.45, 4.94)"),
                    {kCodigoModulos});
    v = Abrir();
    ASSERT_TRUE(v);
    ASSERT_EQ(v->Cmp(0)->text().trimmed(), QStringLiteral("6732"));
    const auto ficha = [&] {
        QStringList textos;
        AlAbrirse<Informes::VistaPrevia> vista([&](Informes::VistaPrevia& p) {
            textos = p.maquetacion().textos(0);
            p.reject();
        });
        Tecla(Qt::Key_F, Qt::ControlModifier);
        return textos;
    };
    const QStringList cafe = ficha();
    for (const char* cifra : {"18.207,66", "910,38", "17.297,28", "(19.084,78)"})
        EXPECT_TRUE(cafe.contains(QString::fromUtf8(cifra))) << cifra;

    // The other card, by the engine's "last record".
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    Tecla(Qt::Key_F8);
    ASSERT_EQ(v->Cmp(0)->text().trimmed(), QStringLiteral("0000"));
    EXPECT_EQ(v->Cmp(48)->text(), QStringLiteral("0,00"));
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    const QStringList otra = ficha();
    ASSERT_FALSE(otra.isEmpty());
    EXPECT_TRUE(otra.contains(QStringLiteral("0000")));
    for (const char* cifra : {"18.207,66", "910,38", "17.297,28", "(19.084,78)", "691,89", "123,45"})
        EXPECT_FALSE(otra.contains(QString::fromUtf8(cifra))) << cifra;
    EXPECT_TRUE(otra.contains(QStringLiteral("(0,00)")));
    EXPECT_EQ(guion.textos().count(QString::fromUtf8("El epígrafe 0000 no existe.")), 1)
        << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The instalments of an activity in Ceuta or Melilla are reduced by 60 % (art. 110.2 of the
// income-tax regulation) when the card's box "Actividad en Ceuta o Melilla" says so, whatever the
// premises' postal code: the quarter's reduced net yield at 4 % (two staff), or at 40 % of 4 %.
TEST_F(ModulosEmprePrueba, CeutaOMelillaSeLeeDeLaCasillaDeLaTarjeta) {
    ModulosEmpre* v = CafeNuevo();
    ASSERT_TRUE(v);
    const struct {
        const char* postal;
        bool casilla;
    } casos[] = {{"51001", false}, {"28001", true}, {"52006", true}, {"52006", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.postal) + (c.casilla ? " Sí" : " No"));
        Teclear(v->Cmp(3), QString::fromLatin1(c.postal));
        {
            AlAbrirse<ModulosEmpreIndices> dialogo([&](ModulosEmpreIndices& d) {
                Teclear(d.Cmp(0), QStringLiteral("2015"));
                d.ChOp(0)->setChecked(c.casilla);
                d.CmOp(1)->click();
            });
            v->CmCalInd()->click();
        }
        for (int q = 0; q < 4; ++q) {
            // Cents of the quarter's net yield × 4 % (× 40 %), half a cent up.
            const int64_t neto = LeerImporte(v->Cmp(48 + q)->text())->diezmilesimas() / 100;
            ASSERT_GT(neto, 0);
            const int64_t cuota = c.casilla ? (neto * 4 * 40 + 5000) / 10000 : (neto * 4 + 50) / 100;
            EXPECT_EQ(v->Cmp(52 + q)->text(), ImporteConMiles(Importe::desdeCentimos(cuota))) << q;
        }
        v->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(v));
        v->Cmp(1)->setFocus();
        Tecla(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(Columna(QStringLiteral("CeutaMelilla")).toString(),
                  c.casilla ? QStringLiteral("Sí") : QStringLiteral("No"));
        EXPECT_DOUBLE_EQ(Dinero(QStringLiteral("CuotaTrimestre4")),
                         LeerImporte(v->Cmp(55)->text())->aDouble());
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// A typed employment incentive is the computation's input until the box is cleared: another
// change keeps it, and so does saving and opening the card again. Café: 18.618,64 less 500,00
// typed is 18.118,64; less 5 % (905,93) 17.212,71; 4 % is 688,51. Cleared, the incentive is
// 0,25 × 1.643,93 = 410,98 again and the quarter 691,89.
TEST_F(ModulosEmprePrueba, IncentivoTecleadoSeMantieneHastaBorrarlo) {
    ModulosEmpre* v = CafeNuevo();
    ASSERT_TRUE(v);
    Teclear(v->Cmp(36), QStringLiteral("500"));
    Teclear(v->Cmp(35), QStringLiteral("2"));
    EXPECT_EQ(v->Cmp(36)->text(), QStringLiteral("500,00"));
    EXPECT_EQ(v->Cmp(48)->text(), QStringLiteral("17.212,71"));
    EXPECT_EQ(v->Cmp(52)->text(), QStringLiteral("688,51"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Dinero(QStringLiteral("IncentivosEmpleo")), 500);
    EXPECT_DOUBLE_EQ(Dinero(QStringLiteral("CuotaTrimestre1")), 688.51);

    v->close();
    v = Abrir();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Cmp(36)->text(), QStringLiteral("500,00"));
    EXPECT_EQ(v->Cmp(52)->text(), QStringLiteral("688,51"));
    EXPECT_TRUE(Tag(v->LbOp(1)).isEmpty());
    Teclear(v->Cmp(35), QStringLiteral("2"));
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(v->Cmp(36)->text(), QStringLiteral("500,00"));
    EXPECT_EQ(v->Cmp(52)->text(), QStringLiteral("688,51"));

    v->Cmp(36)->setFocus();
    v->Cmp(36)->selectAll();
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(v->Cmp(36)->text(), QStringLiteral("410,98"));
    EXPECT_EQ(v->Cmp(52)->text(), QStringLiteral("691,89"));
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The seed of a random test: SEMILLA from the environment, to run a printed one again, or a new
// one.
unsigned SemillaPrueba() {
    if (const char* e = std::getenv("SEMILLA"))
        return static_cast<unsigned>(std::strtoul(e, nullptr, 10));
    return std::random_device{}();
}

// Half away from zero to a whole number of a quotient of non-negative numbers.
int64_t RedondeoModulos(__int128 numerador, __int128 denominador) {
    return static_cast<int64_t>((2 * numerador + denominador) / (2 * denominador));
}

// Random units, prices, staff of the previous year and days typed, pasted and refilled (the
// epigraph entered again) in a random order through the café's card, saved and opened again: the
// stored figures are those the card showed, and those of the law over the stored inputs (module
// yields, the employment incentive by its staff brackets, the excess over the 19.084,78
// threshold, each quarter's share, the 5 % reduction and the 4/3/2 % instalment).
TEST_F(ModulosEmprePrueba, CifrasAlAzarGuardadasSonLasDeLoGuardado) {
    ModulosEmpre* v = CafeNuevo();
    ASSERT_TRUE(v);
    const unsigned semilla = SemillaPrueba();
    std::cout << "semilla " << semilla << std::endl;
    SCOPED_TRACE(::testing::Message() << "semilla " << semilla);
    std::mt19937 azar(semilla);
    const auto uno = [&](int hasta) { return static_cast<int>(azar() % static_cast<unsigned>(hasta)); };
    const auto cifra = [&](int enteros) {
        return QStringLiteral("%1,%2").arg(uno(enteros)).arg(uno(100), 2, 10, QChar(u'0'));
    };
    const char* const dias[] = {"", "0", "45", "99", "91", "92", "30"};
    for (int paso = 0; paso < 30; ++paso) {
        QLineEdit* campo = nullptr;
        QString texto;
        switch (uno(5)) {
        case 0: campo = v->Cmp(6 + uno(5)); texto = cifra(12); break;
        case 1: campo = v->Cmp(21 + uno(4)); texto = cifra(4000); break;
        case 2: campo = v->Cmp(35); texto = QString::number(uno(4)); break;
        case 3: campo = v->Cmp(44 + uno(4)); texto = QString::fromLatin1(dias[uno(7)]); break;
        default:
            // The epigraph entered again: a price typed over the legal one refills the card.
            Teclear(v->Cmp(0), QStringLiteral("6732"));
            Tecla(Qt::Key_Return);
            continue;
        }
        SCOPED_TRACE(QStringLiteral("%1: %2 <- %3").arg(paso).arg(IndiceControl(campo)).arg(texto).toStdString());
        campo->setFocus();
        campo->selectAll();
        if (texto.isEmpty()) {
            Tecla(Qt::Key_Delete);
        } else if (uno(2) == 0) {
            QTest::keyClicks(campo, texto);
        } else {
            QGuiApplication::clipboard()->setText(texto);
            Tecla(Qt::Key_V, Qt::ControlModifier);
        }
        Tecla(Qt::Key_Tab);
    }
    QStringList mostrado;
    for (int i = 0; i < kCamposModulosEmpre; ++i)
        mostrado << v->Cmp(i)->text();
    v->Cmp(1)->setFocus();
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(Tag(v->LbOp(1)).isEmpty());
    v->close();

    const auto centimos = [](const QString& columna) {
        return static_cast<int64_t>(std::llround(Dinero(columna) * 100));
    };
    const auto igualAlMostrado = [&](const QString& columna, int campo) {
        EXPECT_EQ(centimos(columna),
                  LeerImporte(mostrado[campo]).value_or(Importe::desdeEntero(-1)).diezmilesimas() / 100)
            << columna.toStdString();
    };
    int64_t previo = 0;
    for (int r = 0; r < 7; ++r) {
        const QString n = QString::number(r + 1);
        const int64_t fila = RedondeoModulos(
            static_cast<__int128>(centimos(u"Unidad" + n)) * centimos(u"Precio" + n), 100);
        EXPECT_EQ(centimos(u"Rendimiento" + n), fila) << r;
        igualAlMostrado(u"Rendimiento" + n, 27 + r);
        previo += fila;
    }
    EXPECT_EQ(centimos(QStringLiteral("RendimientoPrevio")), previo);
    // The employment coefficient of the staff (module 1's units), in ten-thousandths.
    int64_t s = centimos(QStringLiteral("Unidad1"));
    const int64_t personal = s;
    int64_t acumulado = 0;
    for (const auto& [desde, tanto] : {std::pair{8, 30}, {5, 25}, {3, 20}, {1, 15}})
        if (s > desde * 100) {
            acumulado += (s - desde * 100) * tanto;
            s = desde * 100;
        }
    const int64_t coeficiente = s > 0 ? s * 10 + acumulado : 0;
    const int64_t incentivo =
        RedondeoModulos(static_cast<__int128>(coeficiente) * centimos(QStringLiteral("Precio1")), 10000);
    EXPECT_EQ(centimos(QStringLiteral("IncentivosEmpleo")), incentivo);
    igualAlMostrado(QStringLiteral("IncentivosEmpleo"), 36);
    int64_t rdto = previo - incentivo;
    const int64_t umbral = 1908478;
    if (rdto > umbral)
        rdto = umbral + RedondeoModulos(static_cast<__int128>(rdto - umbral) * 13, 10);
    const int64_t anterior = centimos(QStringLiteral("PersonasEjercicioAnterior"));
    const int64_t personas = anterior > 0 ? anterior : personal;
    const int tanto = personas == 0 ? 2 : personas <= 100 ? 3 : 4;
    const int largos[] = {91, 91, 92, 92}; // 2016
    for (int q = 0; q < 4; ++q) {
        const QString n = QString::number(q + 1);
        const int64_t d = centimos(u"DiasTrimestre" + n) / 100;
        int64_t neto = d == 0 ? rdto : d <= largos[q] ? RedondeoModulos(static_cast<__int128>(rdto) * d, largos[q]) : 0;
        if (neto > 0)
            neto -= RedondeoModulos(static_cast<__int128>(neto) * 5, 100);
        EXPECT_EQ(centimos(u"NetoTrimestre" + n), neto) << q;
        EXPECT_EQ(centimos(u"CuotaTrimestre" + n), RedondeoModulos(static_cast<__int128>(neto) * tanto, 100)) << q;
        igualAlMostrado(u"NetoTrimestre" + n, 48 + q);
        igualAlMostrado(u"CuotaTrimestre" + n, 52 + q);
    }

    // Opened again, the card shows what it stored, and nothing is a change.
    v = Abrir();
    ASSERT_TRUE(v);
    EXPECT_TRUE(Tag(v->LbOp(1)).isEmpty());
    for (int n : {27, 34, 36, 40, 48, 49, 50, 51, 52, 53, 54, 55})
        EXPECT_EQ(LeerImporte(v->Cmp(n)->text()), LeerImporte(mostrado[n])) << n;
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

} // namespace
