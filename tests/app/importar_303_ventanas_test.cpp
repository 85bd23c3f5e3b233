#include "escenario_ventanas.h"

#include "forms/output/imprimir.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/registrar_salida.h"
#include "taxpayers/actividad_iva.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <memory>

// Named apart: the test files of this folder share one unit.
namespace importar_303_ventanas {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioImportar303 =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("T-303");
// What the 390's import says of a taxpayer without a VAT activity.
const QString kSinActividadesIva = QStringLiteral(
    "No existen datos para realizar la importación: el contribuyente no tiene ninguna actividad "
    "dada de alta en la ficha de I.V.A.\n\nEl modelo 390 parte de esas actividades. Añádalas en "
    "la ventana del contribuyente (opción 'Entrada de Datos' del menú principal), carpeta "
    "«I.V.A.», y vuelva a importar.");

// The first quarter of a general-regime shop, worked by hand. The window works each base back
// from the total typed (total / (1 + rate)) and the quota as base × rate:
//   sales at 21 %:  1.210,00 -> 1.000,00 + 210,00;  363,00 -> 300,00 + 63,00
//   sale at 10 %:     550,00 ->   500,00 +  50,00
//   credit note:     -121,00 ->  -100,00 - 21,00 (a negative base: the modifications [14]/[15])
//   current goods:   484,00 at 21 % -> 400,00 + 84,00;  220,00 at 10 % -> 200,00 + 20,00
//   April sale:    2.420,00 -> 2.000,00 + 420,00, outside the quarter.
// So [07] = 1.300,00, [09] = 273,00, [04] = 500,00, [06] = 50,00, [14] = -100,00, [15] = -21,00,
// [28] = 600,00, [29] = 104,00;
//   [27] = [03] + [06] + [09] + [15] = 0 + 50,00 + 273,00 - 21,00 = 302,00 (total output VAT)
//   [45] = [29] = 104,00 (total deductible VAT: current goods only)
//   [46] = [27] - [45] = 198,00 (general-regime result)
//   [71] = [46] × 100 % (the State's share), nothing carried or regularised = 198,00.
const AsientoTecleado kTrimestre[] = {
    {"Ingreso", "1501", "1", "Ventas", "1210", "21", "1.000,00", "210,00"},
    {"Gasto", "2002", "1", "Mercaderias", "484", "21", "400,00", "84,00"},
    {"Ingreso", "1002", "1", nullptr, "550", "10", "500,00", "50,00"},
    {"Ingreso", "0303", "1", nullptr, "363", "21", "300,00", "63,00"},
    {"Gasto", "2203", "1", nullptr, "220", "10", "200,00", "20,00"},
    // The minus key changes the sign of what is typed.
    {"Ingreso", "2503", "1", nullptr, "121-", "21", "-100,00", "-21,00"},
    {"Ingreso", "0504", "1", nullptr, "2420", "21", "2.000,00", "420,00"},
};

// The boxes of our form (page, number) against the figures above; the official box beside each.
struct Casilla303 {
    int hoja, numero;
    double valor;
    const char* oficial;
};
const Casilla303 kCasillas[] = {
    {1, 1, 1300, "[07]"},  {1, 3, 273, "[09]"},  {1, 4, 500, "[04]"},  {1, 6, 50, "[06]"},
    {1, 33, -100, "[14]"}, {1, 34, -21, "[15]"}, {1, 43, 600, "[28]"}, {1, 22, 104, "[29]"},
    {1, 21, 302, "[27]"},  {1, 27, 104, "[45]"}, {1, 28, 198, "[46]"}, {4, 34, 198, "[71]"},
};

class Importar303Ventanas : public EscenarioVentanas {
protected:
    Importar303Ventanas() : EscenarioVentanas(kCodigo) {
        RegistrarActividadesIva();
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }

    // A taxpayer and its general-regime direct-estimation activity made through the taxpayer
    // window; with iva, its VAT activity too, through the VAT card.
    void AltaTiendaIva(bool iva) {
        EscenarioVentanas::AltaTienda([&](EntradaDatos& contribuyente) {
            if (iva) AltaActividadIva(contribuyente);
        });
        if (HasFatalFailure()) return;
        Recordset rs = DbDatos.openRecordset(
            QStringLiteral("SELECT RegimenIVA FROM [Actividades Directas] WHERE Codigo = ?"),
            {kCodigo}, TipoRecordset::Snapshot);
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.value(0).toString(), QStringLiteral("G"));
    }

    // The VAT activity of the shop, in the general regime, through the VAT card of folder 4.
    void AltaActividadIva(EntradaDatos& contribuyente) {
        guion.responder(Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"), kNuevo);
        EnCarpeta<ActividadIva>(contribuyente, 4, [](ActividadIva& w) {
            w.Cmp(7)->setText(QStringLiteral("General"));
            Teclear(w.Cmp(1), QStringLiteral("6521"));
            Teclear(w.Cmp(2), QStringLiteral("Tienda"));
            w.Cmp(2)->setFocus();
            TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
            w.LbOp_Click(0);
        });
    }
};

// A taxpayer and its general-regime activity made through the taxpayer window, a quarter of
// entries typed in the entry window, the taxpayer left, and the 303 of the quarter opened,
// imported and saved in the form window: each box as worked by hand, and stored as shown.
TEST_F(Importar303Ventanas, DelLibroAlModeloPorLasVentanas) {
    AltaTiendaIva(false);
    if (HasFatalFailure()) return;
    TeclearAsientos(kTrimestre);
    if (HasFatalFailure()) return;
    EXPECT_EQ(DbDatos.contarFilas(QStringLiteral("SELECT Codigo FROM Movimientos WHERE Codigo = ?"),
                                  {kCodigo}),
              7);
    EXPECT_DOUBLE_EQ(Actividad("IngresoTrimestre1"), 1700);
    EXPECT_DOUBLE_EQ(Actividad("GastosTrimestre1"), 600);
    EXPECT_DOUBLE_EQ(Actividad("IngresoTrimestre2"), 2000);

    // The form of the first quarter, imported and saved.
    QList<double> mostrados;
    const bool abierto =
        EnImpreso(QStringLiteral("303"), QStringLiteral("1"), [&](VentanaImpreso& f) {
            ImportarEnVentana(f);
            for (const Casilla303& c : kCasillas)
                mostrados << f.Impreso().campo(c.hoja, c.numero).ValorNume;
            f.Accion(QStringLiteral("Menu(25)"))->trigger();
            EXPECT_EQ(f.EstadoCambios(), 0);
        });
    ASSERT_TRUE(abierto);
    ASSERT_EQ(mostrados.size(), std::size(kCasillas));
    for (qsizetype i = 0; i < mostrados.size(); ++i)
        EXPECT_DOUBLE_EQ(mostrados[i], kCasillas[i].valor) << kCasillas[i].oficial;

    // The rows stored under the taxpayer's key, model and period.
    const auto guardados = GuardadosImpreso(kCodigo, QStringLiteral("303E"), QStringLiteral("1"));
    for (const Casilla303& c : kCasillas) {
        ASSERT_TRUE(guardados.contains({c.hoja, c.numero})) << c.oficial;
        EXPECT_DOUBLE_EQ(guardados.value({c.hoja, c.numero}).first, c.valor) << c.oficial;
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// The year of the same shop, typed in the entry window, worked by hand (base and quota worked back
// from the total as above):
//   Q1: sales 1.000,00 and 300,00 at 21 %, 500,00 at 10 %, a credit note −100,00 at 21 %;
//       purchases 400,00 at 21 % and 200,00 at 10 %: 210 + 63 + 50 − 21 − 84 − 20 = 198,00.
//   Q2: sales 2.000,00 at 21 % and 500,00 at 4 % (total 520,00): 420 + 20 = 440,00.
//   Q3: a sale of 1.000,00 at 10 % and a purchase of 200,00 at 21 %: 100 − 42 = 58,00.
//   Q4: a sale of 400,00 at 21 %, purchases of 1.000,00 at 21 % and 240,00 at 10 %:
//       84 − 210 − 24 = −150,00, carried forward (a new taxpayer's "IVA 4º trimestre" is "C").
const AsientoTecleado kAnyo[] = {
    {"Ingreso", "1501", "1", "Ventas", "1210", "21", "1.000,00", "210,00"},
    {"Gasto", "2002", "1", "Mercaderias", "484", "21", "400,00", "84,00"},
    {"Ingreso", "1002", "1", nullptr, "550", "10", "500,00", "50,00"},
    {"Ingreso", "0303", "1", nullptr, "363", "21", "300,00", "63,00"},
    {"Gasto", "2203", "1", nullptr, "220", "10", "200,00", "20,00"},
    {"Ingreso", "2503", "1", nullptr, "121-", "21", "-100,00", "-21,00"},
    {"Ingreso", "0504", "1", nullptr, "2420", "21", "2.000,00", "420,00"},
    {"Ingreso", "1005", "1", nullptr, "520", "4", "500,00", "20,00"},
    {"Ingreso", "0808", "1", nullptr, "1100", "10", "1.000,00", "100,00"},
    {"Gasto", "2009", "1", nullptr, "242", "21", "200,00", "42,00"},
    {"Ingreso", "0311", "1", nullptr, "484", "21", "400,00", "84,00"},
    {"Gasto", "0112", "1", nullptr, "1210", "21", "1.000,00", "210,00"},
    {"Gasto", "0212", "1", nullptr, "264", "10", "240,00", "24,00"},
};

// The 390 of that year (page, number; the official box and where its figure comes from).
struct Casilla390 {
    int hoja, numero;
    double valor;
    int oficial;
    const char* fuente;
};
const Casilla390 kCasillas390[] = {
    {2, 1, 500, 1, "the sale at 4 %"},
    {2, 2, 20, 2, ""},
    {2, 3, 1500, 3, "500 + 1.000 at 10 %"},
    {2, 4, 150, 4, "50 + 100"},
    {2, 5, 3700, 5, "1.000 + 300 + 2.000 + 400 at 21 %"},
    {2, 6, 777, 6, "210 + 63 + 420 + 84"},
    {2, 23, -100, 29, "the credit note"},
    {2, 24, -21, 30, ""},
    {2, 27, 5600, 33, "500 + 1.500 + 3.700 − 100"},
    {2, 28, 926, 34, "20 + 150 + 777 − 21"},
    {2, 41, 926, 47, "[34], no surcharge"},
    {3, 32, 440, 603, "current goods at 10 %: 200 + 240"},
    {3, 33, 44, 604, "20 + 24"},
    {3, 34, 1600, 605, "current goods at 21 %: 400 + 200 + 1.000"},
    {3, 35, 336, 606, "84 + 42 + 210"},
    {3, 8, 2040, 48, "440 + 1.600"},
    {3, 9, 380, 49, "44 + 336"},
    {4, 80, 380, 64, "[49]"},
    {4, 81, 546, 65, "926 − 380, the four results 198 + 440 + 58 − 150"},
    {7, 1, 546, 84, "[65]"},
    {7, 4, 546, 86, "[84] − [85]"},
    {7, 14, 696, 95, "the positive results 198 + 440 + 58"},
    {7, 16, 150, 97, "the fourth quarter's −150,00, carried forward"},
    {7, 18, 5600, 99, "the sales bases"},
    {7, 27, 5600, 108, "[99]"},
};

// The records of a 390 file after the frame's head, by the design's page ("01" ... "08").
QMap<QString, QString> Registros390(const QString& fichero) {
    QMap<QString, QString> r;
    qsizetype i = 328;
    while (fichero.mid(i, 5) == u"<T390") {
        const QString pagina = fichero.mid(i + 5, 2);
        const QString cierre = QStringLiteral("</T390") + pagina + QStringLiteral("000>");
        const qsizetype fin = fichero.indexOf(cierre, i);
        if (fin < 0) break;
        if (!r.contains(pagina)) r.insert(pagina, fichero.mid(i, fin + cierre.size() - i));
        i = fin + cierre.size();
    }
    return r;
}

// The shop's year from the windows: its VAT activity made through the VAT card, the year's
// entries typed, the four 303 imported and saved in the form window, then the 390 opened,
// imported, saved, and written through the output dialog as the agency's file. The boxes shown,
// the rows stored and the file read back against the agency's 2017 design, the year excepted.
TEST_F(Importar303Ventanas, ElAnyoHastaElFichero390) {
    AltaTiendaIva(true);
    if (HasFatalFailure()) return;
    TeclearAsientos(kAnyo);
    if (HasFatalFailure()) return;
    EXPECT_EQ(DbDatos.contarFilas(QStringLiteral("SELECT Codigo FROM Iva WHERE Codigo = ?"),
                                  {kCodigo}),
              1);

    // The four quarters, each imported and saved; the fourth's result, −150,00.
    double cuartoTrimestre = 0;
    for (const char* trimestre : {"1", "2", "3", "4"}) {
        SCOPED_TRACE(trimestre);
        const QString periodo = QString::fromLatin1(trimestre);
        const bool abierto = EnImpreso(QStringLiteral("303"), periodo, [&](VentanaImpreso& f) {
            ImportarEnVentana(f);
            cuartoTrimestre = f.Impreso().campo(4, 34).ValorNume;
            f.Accion(QStringLiteral("Menu(25)"))->trigger();
            EXPECT_EQ(f.EstadoCambios(), 0);
        });
        ASSERT_TRUE(abierto);
    }
    EXPECT_DOUBLE_EQ(cuartoTrimestre, -150);
    EXPECT_EQ(DbDatos.contarFilas(QStringLiteral("SELECT DISTINCT Tipo FROM Liquidaciones WHERE "
                                                 "Codigo = ? AND Modelo = '303E'"),
                                  {QString(u'E' + kCodigo)}),
              4);

    // The annual summary: imported, saved, and written through the output dialog.
    DirectorioPrueba destino;
    QList<double> mostrados;
    QString fichero, actividad, epigrafe;
    bool salidaVista = false;
    const bool abierto =
        EnImpreso(QStringLiteral("390"), QStringLiteral("A"), [&](VentanaImpreso& f) {
            ImportarEnVentana(f);
            for (const Casilla390& c : kCasillas390)
                mostrados << f.Impreso().campo(c.hoja, c.numero).ValorNume;
            actividad = f.Impreso().campo(1, 19).ValorAlfa;
            epigrafe = f.Impreso().campo(1, 21).ValorAlfa;
            f.Accion(QStringLiteral("Menu(25)"))->trigger();
            EXPECT_EQ(f.EstadoCambios(), 0);
            AlMostrarse<Imprimir> salida([&](Imprimir& d) {
                salidaVista = true;
                d.Op(4)->click();
                fichero = d.Cmp(0)->text();
                d.Cmp(1)->setText(destino.ruta());
                guion.responder(Respuesta::Aceptar,
                                QStringLiteral("El proceso de grabación ha terminado."),
                                {.titulo = QStringLiteral("Información")});
                d.CmOp(1)->click();
                EXPECT_TRUE(d.resultado().terminado);
                if (d.isVisible()) d.reject();
            });
            f.Accion(QStringLiteral("Menu(35)"))->trigger();
        });
    ASSERT_TRUE(abierto);
    EXPECT_TRUE(salidaVista);
    EXPECT_EQ(actividad, QStringLiteral("Tienda"));
    EXPECT_EQ(epigrafe, QStringLiteral("6521"));
    ASSERT_EQ(mostrados.size(), std::ssize(kCasillas390));
    for (qsizetype i = 0; i < mostrados.size(); ++i)
        EXPECT_NEAR(mostrados[i], kCasillas390[i].valor, 0.001)
            << "[" << kCasillas390[i].oficial << "] " << kCasillas390[i].fuente;

    // The rows stored under the taxpayer's key, model and period.
    const auto guardados = GuardadosImpreso(kCodigo, QStringLiteral("390E"), QStringLiteral("A"));
    for (const Casilla390& c : kCasillas390) {
        ASSERT_TRUE(guardados.contains({c.hoja, c.numero})) << c.oficial;
        EXPECT_NEAR(guardados.value({c.hoja, c.numero}).first, c.valor, 0.001) << c.oficial;
    }

    // The file read back against the agency's 2017 design: the frame of the year 2016, each
    // record of the design's length, and each official box at its position (the first time the
    // design names it), with its sign and decimals.
    QFile f(destino.ruta(fichero));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fichero.toStdString();
    const QString texto = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("<T390020160A0000><AUX>")));
    EXPECT_TRUE(texto.endsWith(QStringLiteral("</T390020160A0000>\r\n")));
    const QMap<QString, QString> registros = Registros390(texto);
    EXPECT_EQ(registros.keys(), QStringList({QStringLiteral("01"), QStringLiteral("02"),
                                             QStringLiteral("03"), QStringLiteral("04"),
                                             QStringLiteral("06")}));
    const QString uno = registros.value(QStringLiteral("01"));
    ASSERT_EQ(uno.size(), LongitudRegistro(LeerRegistroOficial(QStringLiteral("390_2017_page01.csv"))));
    EXPECT_EQ(uno.mid(102, 4), QStringLiteral("2016")); // the design's constant is "2017"
    EXPECT_EQ(uno.mid(148, 40).trimmed(), QStringLiteral("TIENDA")); // the agency's upper case
    EXPECT_EQ(uno.mid(188, 5), QStringLiteral("16521")); // key 1, a business; its epigraph
    int leidas = 0;
    for (const Casilla390& c : kCasillas390) {
        const QString pagina = QStringLiteral("0%1").arg(c.hoja == 7 ? 6 : c.hoja);
        SCOPED_TRACE(QStringLiteral("[%1] en la página %2").arg(c.oficial).arg(pagina).toStdString());
        const QList<CampoOficial> campos =
            LeerRegistroOficial(QStringLiteral("390_2017_page%1.csv").arg(pagina));
        const QString registro = registros.value(pagina);
        ASSERT_EQ(registro.size(), LongitudRegistro(campos));
        for (const CampoOficial& campo : campos) {
            if (campo.casilla.isEmpty() || campo.casilla.toInt() != c.oficial) continue;
            EXPECT_EQ(registro.mid(campo.pos - 1, campo.len),
                      ImporteOficial(c.valor, campo.len,
                                     std::max(DecimalesOficiales(campo.contenido), 0)));
            ++leidas;
            break;
        }
    }
    EXPECT_EQ(leidas, std::ssize(kCasillas390));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// (mended) A new user's shop: entries typed and the first quarter's 303 saved, but no VAT card.
// The 390's import says which card is missing and where it is added; once the card is made in
// the taxpayer window's "I.V.A." folder, the import takes the year's sales from the entries,
// April's included, and its notice says what came from the entries and what from the one stored
// return.
TEST_F(Importar303Ventanas, El390DiceLoQueNecesita) {
    AltaTiendaIva(false);
    if (HasFatalFailure()) return;
    TeclearAsientos(kTrimestre);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(EnImpreso(QStringLiteral("303"), QStringLiteral("1"), [&](VentanaImpreso& f) {
        ImportarEnVentana(f);
        f.Accion(QStringLiteral("Menu(25)"))->trigger();
    }));

    double ventas = -1;
    ASSERT_TRUE(EnImpreso(QStringLiteral("390"), QStringLiteral("A"), [&](VentanaImpreso& f) {
        ImportarEnVentana(f, kSinActividadesIva);
        ventas = f.Impreso().campo(2, 5).ValorNume;
    }));
    EXPECT_DOUBLE_EQ(ventas, 0);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

    // The card, where the notice says.
    {
        EntradaDatos contribuyente;
        contribuyente.show();
        contribuyente.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&contribuyente));
        ASSERT_TRUE(contribuyente.iniciar());
        ASSERT_EQ(contribuyente.Cmp(0)->text(), kCodigo);
        AltaActividadIva(contribuyente);
        contribuyente.LbOp_Click(0);
    }

    ASSERT_TRUE(EnImpreso(QStringLiteral("390"), QStringLiteral("A"), [&](VentanaImpreso& f) {
        ImportarEnVentana(
            f, QStringLiteral(
                   "No hay ningún modelo 303 grabado de los periodos 2, 3 y 4.\n\nEl IVA "
                   "devengado y el deducible se han tomado de los asientos del año.\n\nDe los "
                   "modelos 303 grabados, que no cubren esos periodos, se toman los resultados de "
                   "las autoliquidaciones ([85], [95], [97] y [98]), las compensaciones y "
                   "regularizaciones de las deducciones ([61], [63] y [522]), las entregas "
                   "intracomunitarias, exportaciones y operaciones no sujetas ([103], [104] y "
                   "[110]) y las cuotas del régimen simplificado [76], [77], [78], [80] y [81]."));
        ventas = f.Impreso().campo(2, 5).ValorNume;
    }));
    // [05]: the sales at 21 % of the entries, 1.000,00 + 300,00 + April's 2.000,00.
    EXPECT_DOUBLE_EQ(ventas, 3300);
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// (mended) A new user opens the taxpayer window's "I.V.A." folder, which offers a first card and
// stores it at once, and leaves it answering "No" to saving: the card stays stored empty, without
// an epigraph. The 390's import says that the VAT card has no activity, and "Presentación
// Telemática" refuses the summary naming the principal activity's fields, with nothing written
// in the destination.
TEST_F(Importar303Ventanas, LaFichaDeIvaVaciaNoEsUnaActividad) {
    EscenarioVentanas::AltaTienda([&](EntradaDatos& contribuyente) {
        guion.responder(Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"), kNuevo);
        guion.responder(Respuesta::No, QStringLiteral("¿ Grabar antes de Salir ?"),
                        {.titulo = QStringLiteral("Salir"),
                         .estilo = Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta});
        EnCarpeta<ActividadIva>(contribuyente, 4, [](ActividadIva& w) { w.LbOp_Click(0); });
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(DbDatos.contarFilas(QStringLiteral("SELECT Codigo FROM Iva WHERE Codigo = ? AND "
                                                 "Trim('' & Epigrafe) = ''"),
                                  {kCodigo}),
              1);

    DirectorioPrueba carpeta;
    const QString destino = carpeta.ruta(QStringLiteral("envios/"));
    QDir().mkpath(destino);
    bool salidaVista = false;
    QString actividad = QStringLiteral("?");
    ASSERT_TRUE(EnImpreso(QStringLiteral("390"), QStringLiteral("A"), [&](VentanaImpreso& f) {
        ImportarEnVentana(f, kSinActividadesIva);
        actividad = f.Impreso().campo(1, 19).ValorAlfa;
        AlMostrarse<Imprimir> salida([&](Imprimir& d) {
            salidaVista = true;
            d.Op(4)->click();
            d.Cmp(1)->setText(destino);
            guion.responder(
                Respuesta::Aceptar,
                QStringLiteral("El fichero del modelo 390 está incompleto: no se han podido "
                               "rellenar estos campos:\n\nLa actividad principal no "
                               "tiene descripción (hoja 1, apartado 3, fila «Principal», casilla "
                               "A)\nLa actividad principal no tiene clave (hoja 1, "
                               "apartado 3, fila «Principal», casilla B)\nLa actividad "
                               "principal no tiene epígrafe del IAE (hoja 1, apartado 3, fila "
                               "«Principal», casilla C)\n\nNo se ha grabado ningún fichero en el "
                               "directorio de destino."),
                {.titulo = QStringLiteral("Información"), .estilo = Dialogos::Icono::Exclamacion});
            d.CmOp(1)->click();
            EXPECT_FALSE(d.resultado().terminado);
            if (d.isVisible()) d.reject();
        });
        f.Accion(QStringLiteral("Menu(35)"))->trigger();
    }));
    EXPECT_TRUE(salidaVista);
    EXPECT_EQ(actividad.trimmed(), QString());
    EXPECT_TRUE(QDir(destino).isEmpty());
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace importar_303_ventanas
