#include "escenario_ventanas.h"

#include "forms/output/escritor_telematico.h"
#include "forms/output/imprimir.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/registrar_salida.h"
#include "listings/limites_act_dir.h"
#include "listings/resumenes_actividad.h"
#include "platform/report/maquetacion.h"
#include "platform/report/vista_previa.h"
#include "taxpayers/actividad_directa.h"
#include "taxpayers/modulos_empre.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <memory>

// Named apart: the test files of this folder share one unit.
namespace importar_pagos_ventanas {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioImportarPagos =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("T-130");

// Two quarters of a shop under direct estimation (simplified), typed as totals with 21 % VAT,
// the window working each base back (total / 1,21):
//   first quarter:  sale 1.210,00 -> 1.000,00; purchase 484,00 -> 400,00
//   second quarter: sale 2.420,00 -> 2.000,00
const AsientoTecleado kDosTrimestres[] = {
    {"Ingreso", "1501", "1", "Ventas", "1210", "21", "1.000,00", "210,00"},
    {"Gasto", "2002", "1", "Mercaderias", "484", "21", "400,00", "84,00"},
    {"Ingreso", "0504", "1", nullptr, "2420", "21", "2.000,00", "420,00"},
};

class ImportarPagosVentanas : public EscenarioVentanas {
protected:
    ImportarPagosVentanas() : EscenarioVentanas(kCodigo) { RegistrarImportaciones(); }
};

// The boxes of the 130 (page 1, box number) against the figures above, the coefficient of 5 %
// hard to justify of the card (art. 30.2.4.ª RIRPF) and no yield the year before (a minoration
// of 100 after the notice, art. 110.3 c)):
//   Q1: [01] 1.000, [02] 400 + 5 % of 600 = 430, [03] 570, [04] 20 % = 114, [07] 114, [12] 114,
//       [13] 100, [14] 14, [19] 14.
//   Q2: [01] 3.000, [02] 400 + 5 % of 2.600 = 530, [03] 2.470, [04] 494, [05] Q1's [07] 114,
//       [07] 380, [12] 380, [13] 100, [14] 280, [19] 280.
struct Casilla130 {
    int numero;
    double primero, segundo;
    const char* oficial;
};
const Casilla130 kCasillas130[] = {
    {1, 1000, 3000, "[01]"}, {2, 430, 530, "[02]"}, {3, 570, 2470, "[03]"},
    {4, 114, 494, "[04]"},   {5, 0, 114, "[05]"},   {6, 0, 0, "[06]"},
    {7, 114, 380, "[07]"},   {12, 114, 380, "[12]"}, {35, 100, 100, "[13]"},
    {31, 14, 280, "[14]"},   {32, 0, 0, "[15]"},    {36, 0, 0, "[16]"},
    {33, 14, 280, "[17]"},   {15, 14, 280, "[19]"},
};

// A taxpayer and its direct activity made through the taxpayer window, two quarters of entries
// typed, the taxpayer left; the 130 of the first quarter imported and saved in the form window,
// the second imported ([05] from the first's [07]), saved and written as the agency's file, read
// back field by field against the agency's design.
TEST_F(ImportarPagosVentanas, Del130DeDosTrimestresAlFichero) {
    AltaTienda();
    if (HasFatalFailure()) return;
    TeclearAsientos(kDosTrimestres);
    if (HasFatalFailure()) return;
    EXPECT_DOUBLE_EQ(Actividad("IngresoTrimestre1"), 1000);
    EXPECT_DOUBLE_EQ(Actividad("GastosTrimestre1"), 400);
    EXPECT_DOUBLE_EQ(Actividad("IngresoTrimestre2"), 2000);
    EXPECT_DOUBLE_EQ(Actividad("CoeficienteGastos"), 5);

    const QString aviso = QStringLiteral(
        "No ha informado el rdto. neto de la actividad del ejercicio anterior en la pantalla de "
        "datos de la actividad directa.\n\nEl programa aplicara la minoración del art. 110.3 c) "
        "del reglamento.   ");
    DirectorioPrueba salida;
    QString fichero;
    const auto trimestre = [&](int q) {
        QList<double> mostrados;
        const bool abierto =
            EnImpreso(QStringLiteral("130"), QString::number(q), [&](VentanaImpreso& f) {
                ImportarEnVentana(f, aviso);
                for (const Casilla130& c : kCasillas130)
                    mostrados << f.Impreso().campo(1, c.numero).ValorNume;
                f.Accion(QStringLiteral("Menu(25)"))->trigger();
                EXPECT_EQ(f.EstadoCambios(), 0);
                if (q == 2) {
                    // The file as the output dialog writes it, from the form the window holds.
                    RegistroRecordset titular(RsContribuyentes);
                    EntornoTelematico e;
                    e.impreso = &f.Impreso();
                    e.contribuyente = &titular;
                    e.codigo = kCodigo;
                    e.carpetaDisenos = PathAplicacion + QStringLiteral("2016/");
                    e.carpetaTrabajo = salida.ruta();
                    e.hoy = QDate(2016, 7, 10);
                    PeticionTelematica p;
                    p.modelo = QStringLiteral("130");
                    p.periodo = QStringLiteral("2");
                    p.fichero = QStringLiteral("130.txt");
                    p.directorio = salida.ruta();
                    guion.responder(Respuesta::Aceptar,
                                    QStringLiteral("El proceso de grabación ha terminado."),
                                    {.titulo = QStringLiteral("Información")});
                    const ResultadoTelematico r = PDFImprimeAutoliquidacion(p, e);
                    EXPECT_TRUE(r.terminado) << r.errores.join(u", ").toStdString();
                    fichero = r.rutaDestino;
                }
            });
        EXPECT_TRUE(abierto);
        return mostrados;
    };
    const QList<double> primero = trimestre(1);
    const QList<double> segundo = trimestre(2);
    ASSERT_EQ(primero.size(), std::ssize(kCasillas130));
    ASSERT_EQ(segundo.size(), std::ssize(kCasillas130));
    for (qsizetype i = 0; i < primero.size(); ++i) {
        EXPECT_DOUBLE_EQ(primero[i], kCasillas130[i].primero) << "1T " << kCasillas130[i].oficial;
        EXPECT_DOUBLE_EQ(segundo[i], kCasillas130[i].segundo) << "2T " << kCasillas130[i].oficial;
    }

    // The second quarter as stored.
    const QHash<int, double> guardados =
        GuardadosHoja(kCodigo, QStringLiteral("130E"), QStringLiteral("2"), 1);
    for (const Casilla130& c : kCasillas130)
        EXPECT_DOUBLE_EQ(guardados.value(c.numero, -1), c.segundo) << c.oficial;

    // The file read back against the agency's design of the page: every official box at its
    // position, with its sign and decimals.
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fichero.toStdString();
    const QString texto = QString::fromLatin1(f.readAll());
    const QList<CampoOficial> campos = LeerRegistroOficial(QStringLiteral("130_page01.csv"));
    const QString registro = texto.mid(328, LongitudRegistro(campos));
    ASSERT_TRUE(registro.startsWith(QStringLiteral("<T13001000>")));
    QHash<QString, double> porOficial;
    for (const Casilla130& c : kCasillas130)
        porOficial.insert(QString::fromLatin1(c.oficial).mid(1, 2), c.segundo);
    int leidas = 0;
    for (const CampoOficial& campo : campos) {
        if (!porOficial.contains(campo.casilla)) continue;
        SCOPED_TRACE(campo.casilla.toStdString());
        EXPECT_EQ(registro.mid(campo.pos - 1, campo.len),
                  ImporteOficial(porOficial.value(campo.casilla), campo.len,
                                 std::max(DecimalesOficiales(campo.contenido), 0)));
        ++leidas;
    }
    EXPECT_EQ(leidas, std::ssize(kCasillas130));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// The shop's card set to the normal method of direct estimation in the taxpayer window: the
// coefficient of hard-to-justify expenses goes (it is the simplified method's, art. 30.2.4.ª
// LIRPF) and is stored at 0; the entries typed, the 130 of the first quarter imported in the
// form window has [02] of the purchase alone: 400, [03] 600, [04] 120.
TEST_F(ImportarPagosVentanas, ModalidadNormalSinGastosDeDificilJustificacion) {
    AltaTienda([](EntradaDatos& contribuyente) {
        EnCarpeta<Directa>(contribuyente, 3, [](Directa& w) {
            EXPECT_EQ(w.Cmp(8)->text(), QStringLiteral("5,00"));
            w.Cmp(7)->setText(QStringLiteral("Normal"));
            EXPECT_EQ(w.Cmp(8)->text(), QStringLiteral("0,00"));
            w.Cmp(2)->setFocus();
            TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
            w.LbOp_Click(0);
        });
    });
    if (HasFatalFailure()) return;
    TeclearAsientos(std::span<const AsientoTecleado>(kDosTrimestres, 2));
    if (HasFatalFailure()) return;
    EXPECT_DOUBLE_EQ(Actividad("CoeficienteGastos"), 0);
    EXPECT_DOUBLE_EQ(Actividad("ImpCoefGasTrim1"), 0);
    EXPECT_DOUBLE_EQ(Actividad("GastosTrimestre1"), 400);

    const QString aviso = QStringLiteral(
        "No ha informado el rdto. neto de la actividad del ejercicio anterior en la pantalla de "
        "datos de la actividad directa.\n\nEl programa aplicara la minoración del art. 110.3 c) "
        "del reglamento.   ");
    QList<double> mostrados;
    EXPECT_TRUE(EnImpreso(QStringLiteral("130"), QStringLiteral("1"), [&](VentanaImpreso& f) {
        ImportarEnVentana(f, aviso);
        for (int c : {1, 2, 3, 4}) mostrados << f.Impreso().campo(1, c).ValorNume;
    }));
    EXPECT_EQ(mostrados, (QList<double>{1000, 400, 600, 120}));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// A quarter of the shop in the normal method typed in the entry window: a sale of 12.100 (base
// 10.000), a machine bought for 3.630 (base 3.000, class "Inversión": only its depreciation is an
// expense of the year) and an outlay paid for a client of 968 (base 800, class "Suplidos":
// neither income nor expense of the activity). "Resumen actividad directa" shown from the main
// window and the 130 of the first quarter imported give the same yield: 10.000, no allowance in
// the normal method.
TEST_F(ImportarPagosVentanas, ElListadoYEl130ConElMismoRendimiento) {
    const AsientoTecleado asientos[] = {
        {"Ingreso", "1501", "1", "Ventas", "12100", "21", "10.000,00", "2.100,00"},
        {"Gasto", "2002", "1", "Maquinaria", "3630", "21", "3.000,00", "630,00", nullptr, nullptr,
         nullptr, "Inversión"},
        {"Gasto", "0103", "2", "Suplidos", "968", "21", "800,00", "168,00", nullptr, nullptr,
         nullptr, "Suplidos"},
    };
    AltaTienda([](EntradaDatos& contribuyente) {
        EnCarpeta<Directa>(contribuyente, 3, [](Directa& w) {
            w.Cmp(7)->setText(QStringLiteral("Normal"));
            w.Cmp(2)->setFocus();
            TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
            w.LbOp_Click(0);
        });
    });
    if (HasFatalFailure()) return;
    TeclearAsientos(asientos);
    if (HasFatalFailure()) return;
    EXPECT_EQ(FilasDeCodigo(kCodigo, "Movimientos", "TipoIG, ClaseMov, BaseImponible1"),
              (QStringList{QStringLiteral("I|+|10000"), QStringLiteral("G|I|3000"),
                           QStringLiteral("G|S|800")}));

    // The listing from the main window: the code typed in its limits, the activity chosen.
    RegistrarResumenesActividad();
    QStringList filas;
    {
        Principal principal;
        std::optional<AlMostrarse<Informes::VistaPrevia>> vista;
        AlMostrarse<LimitesActDir> limites([&](LimitesActDir& v) {
            v.Cmp(0)->setText(kCodigo);
            {
                AlMostrarse<BrwMnt> actividades(
                    [](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
                v.Cmp(0)->setFocus();
                TeclaEnFoco(Qt::Key_Return);
                EXPECT_TRUE(actividades.vista);
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
            vista.emplace([&](Informes::VistaPrevia& p) {
                for (int i = 0; i < p.maquetacion().paginas(); ++i)
                    filas += p.maquetacion().textos(i);
                QTest::mouseClick(p.findChild<QPushButton*>(QStringLiteral("cerrar")),
                                  Qt::LeftButton);
            });
            TeclaEnFoco(Qt::Key_Space);
        });
        PulsarOpcion(principal, QStringLiteral("LbOp(24)"));
        EXPECT_TRUE(limites.vista);
        EXPECT_TRUE(vista && vista->vista);
    }
    const qsizetype neto = filas.indexOf(QStringLiteral("RDTO. NETO PREVIO"));
    ASSERT_GE(neto, 0) << filas.join(u'\n').toStdString();
    EXPECT_EQ(filas.mid(neto, 6).join(u'|'),
              QStringLiteral("RDTO. NETO PREVIO|10.000,00|0,00|0,00|0,00|10.000,00"));
    EXPECT_TRUE(filas.contains(QStringLiteral("TOTAL GASTOS")));
    EXPECT_FALSE(filas.contains(QStringLiteral("3.000,00")));
    EXPECT_FALSE(filas.contains(QStringLiteral("800,00")));
    EXPECT_DOUBLE_EQ(Actividad("DifereEmpreTrim1"), 10000);

    const QString aviso = QStringLiteral(
        "No ha informado el rdto. neto de la actividad del ejercicio anterior en la pantalla de "
        "datos de la actividad directa.\n\nEl programa aplicara la minoración del art. 110.3 c) "
        "del reglamento.   ");
    QList<double> mostrados;
    EXPECT_TRUE(EnImpreso(QStringLiteral("130"), QStringLiteral("1"), [&](VentanaImpreso& f) {
        ImportarEnVentana(f, aviso);
        for (int c : {1, 2, 3}) mostrados << f.Impreso().campo(1, c).ValorNume;
    }));
    EXPECT_EQ(mostrados, (QList<double>{10000, 0, 10000}));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// The 131 of the first quarter (page 1, box number) of a café of epigraph 673.2 with one
// salaried person besides the holder, as its card works it out: a yield of 12.247,99 and 3 % of
// it for one salaried person, 367,44 (art. 110.1 b) RIRPF); no yield the year before, so the
// minoration of 100 after the notice (art. 110.3 c)): [08] 367,44, [10] = [13] = [15] 267,44.
struct Casilla131 {
    int numero;
    double valor;
    const char* oficial;
};
const Casilla131 kCasillas131[] = {
    {28, 12247.99, "rendimiento 1.ª"}, {29, 3, "porcentaje 1.ª"}, {30, 367.44, "importe 1.ª"},
    {1, 367.44, "[01]"},  {6, 367.44, "[06]"}, {7, 0, "[07]"},    {50, 367.44, "[08]"},
    {49, 100, "[09]"},    {8, 267.44, "[10]"}, {9, 0, "[11]"},    {10, 267.44, "[13]"},
    {12, 267.44, "[15]"}, {13, 267.44, "a ingresar"},
};

// A café made through the taxpayer window's modules card, its 131 of the first quarter imported
// and saved in the form window, and printed from the output dialog as a draft to a PDF file
// that reads the amounts.
TEST_F(ImportarPagosVentanas, Del131DeUnaTarjetaDeModulosAlBorrador) {
    const QString codigo = QStringLiteral("T-131");
    RegistrarVentanasModulos();
    RegistrarSalidaImpresos();
    {
        guion.responder(Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
        EntradaDatos contribuyente;
        AltaDeContribuyente(contribuyente, codigo);
        ASSERT_EQ(contribuyente.LbCodigo()->text(), codigo);
        guion.responder(Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
        bool abierta = false;
        QTimer sondeo;
        QObject::connect(&sondeo, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* v = dynamic_cast<ModulosEmpre*>(w);
                if (!v || !v->isVisible()) continue;
                sondeo.stop();
                abierta = true;
                // Offscreen, the card over the taxpayer window does not take the focus: the keys
                // go to its fields.
                Teclear(v->Cmp(0), QStringLiteral("6732"));
                QTest::keyClick(v->Cmp(0), Qt::Key_Return);
                Teclear(v->Cmp(6), QStringLiteral("1"));
                Teclear(v->Cmp(7), QStringLiteral("1"));
                QTest::keyClick(v->Cmp(7), Qt::Key_G, Qt::ControlModifier);
                v->LbOp_Click(0);
                return;
            }
        });
        sondeo.start(10);
        contribuyente.LbMnt_MouseDown(1, Qt::LeftButton);
        ASSERT_TRUE(abierta);
        contribuyente.LbOp_Click(0);
    }
    Recordset tarjeta = DbDatos.openRecordset(
        QStringLiteral("SELECT NetoTrimestre1, CuotaTrimestre1 FROM [Modulos Empresariales] "
                       "WHERE Codigo = ?"),
        {codigo}, TipoRecordset::Snapshot);
    ASSERT_FALSE(tarjeta.eof());
    EXPECT_DOUBLE_EQ(DineroGuardado(tarjeta.value(0)), 12247.99);
    EXPECT_DOUBLE_EQ(DineroGuardado(tarjeta.value(1)), 367.44);
    tarjeta.close();

    const QString pdf = instalacion.dir.ruta(QStringLiteral("borrador 131.pdf"));
    QList<double> mostrados;
    QString epigrafe;
    const bool abierto = EnImpreso(
        QStringLiteral("131"), QStringLiteral("1"),
        [&](VentanaImpreso& f) {
            ImportarEnVentana(f,
                              QStringLiteral("No ha informado el rdto. neto de la actividad del "
                                             "ejercicio anterior en la pantalla de datos de las "
                                             "actividades en modulos.\n\nEl programa aplicara la "
                                             "minoración del art. 110.3 c) del reglamento.  "));
            for (const Casilla131& c : kCasillas131)
                mostrados << f.Impreso().campo(1, c.numero).ValorNume;
            epigrafe = f.Impreso().campo(1, 27).ValorAlfa;
            f.Accion(QStringLiteral("Menu(25)"))->trigger();
            EXPECT_EQ(f.EstadoCambios(), 0);
            bool vista = false;
            AlMostrarse<Imprimir> salida([&](Imprimir& d) {
                vista = true;
                EXPECT_EQ(d.LbModelo()->text(), QStringLiteral("Modelo 131"));
                d.Op(3)->click();
                guion.responderTexto(pdf, QStringLiteral("Imprimir"));
                d.CmOp(1)->click();
                d.reject();
            });
            f.Accion(QStringLiteral("Menu(35)"))->trigger();
            EXPECT_TRUE(vista);
        },
        codigo);
    ASSERT_TRUE(abierto);
    ASSERT_EQ(mostrados.size(), std::ssize(kCasillas131));
    EXPECT_EQ(epigrafe.trimmed(), QStringLiteral("6732"));
    for (qsizetype i = 0; i < mostrados.size(); ++i)
        EXPECT_DOUBLE_EQ(mostrados[i], kCasillas131[i].valor) << kCasillas131[i].oficial;

    // Stored as shown.
    const QHash<int, double> guardados =
        GuardadosHoja(codigo, QStringLiteral("131E"), QStringLiteral("1"), 1);
    for (const Casilla131& c : kCasillas131)
        EXPECT_DOUBLE_EQ(guardados.value(c.numero, -1), c.valor) << c.oficial;

    // The draft, read back: the card's yield, its amount and the result.
    QString leido;
    LeerPdf(pdf, leido);
    if (HasFatalFailure()) return;
    for (const char* esperado : {"12.247,99", "367,44", "267,44", "6732"})
        EXPECT_TRUE(leido.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                                 << leido.toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace importar_pagos_ventanas
