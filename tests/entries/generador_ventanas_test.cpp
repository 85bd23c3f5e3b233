/*
 * Runs the generator windows end to end: the periodic, daily income and depreciation windows each
 * go from code and activity to a generated proposal in the grid, then a save whose rows are read
 * back field by field. Other tests cover captions, day checks, totals that cannot be met exactly,
 * the regime list, starting over, and the registration of the three windows. Expected message
 * boxes are scripted on guion before the action that shows them, and most tests finish by checking
 * the script was used up. Buttons are reached by index: 1 is "G&rabar", and "&Generar" is 2, or 3
 * in the daily window, whose 2 is the calendar.
 */
#include "entries/generador_amortizacion.h"
#include "entries/generador_diario.h"
#include "entries/generador_periodico.h"
#include "generador_prueba.h"

#include "core/contribuyente_actual.h"
#include "core/opciones.h"
#include "core/tratar_error.h"
#include "entries/libro_movimientos.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/seleccion_comun.h"
#include "platform/text/formato.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace {

using Dialogos::Respuesta;

// Day 31 of every month, with withholding; a save that meets a lock keeps the rows and the
// button for another try, and the retry stores the batch once.
TEST_F(VentanasGenerador, PeriodicosGenerarMirarYGrabar) {
    auto v = Abrir<MovPeriodicos>();
    HastaActividad(*v);
    // After the activity the focus rests on the income option, checked by default. Enter moves on
    // to the concept number.
    EXPECT_EQ(QApplication::focusWidget(), v->Op(0));
    EXPECT_TRUE(v->Op(0)->isChecked());
    Intro();
    EXPECT_EQ(QApplication::focusWidget(), v->Cmp(6));

    // Concepts 14 and 15 are never typed.
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("El número de concepto ha de estar comprendido entre 1 y 13."));
    // The refused number leaves "1" in the box.
    Escribir(v->Cmp(6), QStringLiteral("14"));
    EXPECT_EQ(v->Cmp(6)->text(), QStringLiteral("1"));
    // Enter confirms concept 1, so its description appears.
    Intro();
    EXPECT_EQ(v->Cmp(7)->text(), QStringLiteral("Ventas"));
    // The other side empties the concept.
    v->Op(1)->setChecked(true);
    EXPECT_EQ(v->Cmp(6)->text(), QString());
    Escribir(v->Cmp(6), QStringLiteral("3"));
    EXPECT_EQ(v->Cmp(7)->text(), QStringLiteral("Suministros"));

    // The NIF typed is corrected and its supplier named.
    const qint64 proveedor = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("B1"), QStringLiteral("No"));
    DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET Nombre = ? WHERE Contador = ?"),
                    {QStringLiteral("Eléctrica del Sur"), proveedor});
    Escribir(v->Cmp(9), QStringLiteral("b1"));
    EXPECT_EQ(v->Cmp(9)->text(), QStringLiteral("B1"));
    EXPECT_EQ(v->Cmp(10)->text(), QStringLiteral("Eléctrica del Sur"));
    // By caption: 4 is the day, 11 the amount, 16 the withholding, 12 the VAT rate and 8 the
    // description.
    v->Cmp(4)->setText(QStringLiteral("31"));
    v->Cmp(11)->setText(QStringLiteral("1.000,00"));
    v->Cmp(16)->setText(QStringLiteral("150,00"));
    v->Cmp(12)->setText(QStringLiteral("21,00"));
    v->Cmp(8)->setText(QStringLiteral("Luz"));
    for (int m = 0; m < 12; ++m)
        v->ChMes(m)->setChecked(true);
    v->CmOp(2)->click();
    ASSERT_EQ(v->filasPropuestas(), 12);
    // Months shorter than the day take their last day, and 2016 is a leap year, so February gives
    // 29/02.
    EXPECT_EQ(Columna(v->DbGrid(), 0),
              QStringList({"31/01/2016", "29/02/2016", "31/03/2016", "30/04/2016", "31/05/2016",
                           "30/06/2016", "31/07/2016", "31/08/2016", "30/09/2016", "31/10/2016",
                           "30/11/2016", "31/12/2016"}));
    // Total 1.000,00 with 150,00 withheld means base × 1,21 = 1.150,00. Base 950,41 gives VAT
    // 199,59 (950,41 × 0,21 = 199,586), and 950,41 + 199,59 = 1.150,00.
    EXPECT_EQ(Columna(v->DbGrid(), 2).value(5), QStringLiteral("950,41"));
    EXPECT_EQ(Columna(v->DbGrid(), 3).value(5), QStringLiteral("199,59"));
    EXPECT_EQ(Columna(v->DbGrid(), 5).value(5), QStringLiteral("1.000,00"));
    EXPECT_TRUE(v->CmOp(1)->isEnabled());

    {
        // Holds a lock on the data file, so the first save fails and is reported through
        // informador.
        BloqueoExterno bloqueo(instalacion.datos() + QStringLiteral("RUK16.MDB"));
        v->CmOp(1)->click();
        // One report: nothing is stored, and the proposal and the button stay for another try.
        ASSERT_EQ(informador.llamadas.size(), 1);
        EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("Genera movimientos periodicos"));
        EXPECT_EQ(Cuenta(), 0);
        EXPECT_TRUE(v->CmOp(1)->isEnabled());
        EXPECT_EQ(v->filasPropuestas(), 12);
        // Told of the lock again, the user lets it go and retries.
        informador.responder = [&](const InformadorGrabador::Llamada&) {
            bloqueo.soltar();
            return RespuestaError::Reintentar;
        };
        v->CmOp(1)->click();
    }
    // Two reports in all, and twelve rows: the retry stored the batch once, not twice.
    EXPECT_EQ(informador.llamadas.size(), 2);
    const auto filas = Guardados();
    ASSERT_EQ(filas.size(), 12);
    EXPECT_EQ(filas[1].value("Fecha").toDate(), QDate(2016, 2, 29));
    for (const QVariantMap& f : filas) {
        EXPECT_EQ(Dinero(f.value("ImporteFactura")), Euros("1000"));
        EXPECT_EQ(Dinero(f.value("Retencion")), Euros("150"));
        EXPECT_EQ(Dinero(f.value("BaseImponible1")), Euros("950.41"));
        EXPECT_EQ(f.value("TipoIG").toString(), QStringLiteral("G"));
        EXPECT_EQ(f.value("Concepto").toString(), QStringLiteral("Suministros"));
        EXPECT_EQ(f.value("IvaDeducible2").toString(), QStringLiteral("No"));
        EXPECT_EQ(f.value("ClaseMov").toString(), QStringLiteral("+"));
        EXPECT_EQ(f.value("Comentario").toString(), QStringLiteral("Luz"));
        EXPECT_EQ(f.value("NifClienteProveedor").toString(), QStringLiteral("B1"));
        // The entries link to the supplier row by its counter as well as by NIF.
        EXPECT_EQ(f.value("ContadorClienteProveedor").toLongLong(), proveedor);
    }
    EXPECT_FALSE(v->CmOp(1)->isEnabled());
    // After the save the grid is disabled and left with a single row.
    EXPECT_FALSE(v->DbGrid()->isEnabled());
    EXPECT_EQ(v->DbGrid()->rowCount(), 1);
    EXPECT_EQ(v->filasPropuestas(), 0);

    // Generated again and left for the code: nothing more is stored.
    v->CmOp(2)->click();
    EXPECT_TRUE(v->CmOp(1)->isEnabled());
    v->Cmp(0)->setFocus();
    EXPECT_FALSE(v->CmOp(1)->isEnabled());
    EXPECT_EQ(v->filasPropuestas(), 0);
    EXPECT_FALSE(v->ChMes(0)->isChecked());
    v->close();
    EXPECT_EQ(Cuenta(), 12);
    EXPECT_TRUE(guion.agotado());
}

// A week with a holiday: the shares, the fixed draw and the leftover on the last day; the
// calendar's answer is stored with the taxpayer at once.
TEST_F(VentanasGenerador, DiarioGenerarMirarYGrabar) {
    // 6 January is a holiday. Monday to Friday carry 20 % each, and the weekend none.
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Fiestas = ?, Porcentaje1 = 20, "
                                     "Porcentaje2 = 20, Porcentaje3 = 20, Porcentaje4 = 20, "
                                     "Porcentaje5 = 20, Porcentaje6 = 0, Porcentaje7 = 0 WHERE Codigo = ?"),
                    {QStringLiteral("0601,"), kCodigoMov});
    RsContribuyentes.requery();
    auto v = Abrir<MovDiariosIng>();
    // The fixed draw makes the working days alternate 202,00 and 198,00.
    v->ponerSorteo([] { return SorteoDiario([] { return 100; }); });
    HastaActividad(*v);
    EXPECT_EQ(QApplication::focusWidget(), v->Cmp(4));
    // The holidays are read from the taxpayer once the activity is chosen.
    EXPECT_EQ(v->Fiestas, QStringLiteral("0601,"));

    // 30 February is refused, and the box is emptied.
    guion.responder(Respuesta::Aceptar, QStringLiteral("La fecha es incorrecta. "));
    Escribir(v->Cmp(4), QStringLiteral("3002"));
    EXPECT_EQ(v->Cmp(4)->text(), QString());
    Escribir(v->Cmp(4), QStringLiteral("0401"));
    EXPECT_EQ(v->Cmp(4)->text(), QStringLiteral("04/01"));
    EXPECT_EQ(QApplication::focusWidget(), v->Cmp(5));
    Escribir(v->Cmp(5), QStringLiteral("1001"));
    Escribir(v->Cmp(6), QStringLiteral("1"));
    // With VAT at 0 each total equals its base, and the six totals must add up to the 1000 typed.
    v->Cmp(11)->setText(QStringLiteral("1000"));
    v->Cmp(12)->setText(QStringLiteral("0"));
    // The regime pasted as written elsewhere is the list's entry, and every entry is stored by
    // its code.
    QLineEdit* regimen = v->Cmp(VentanaGenerador::RegimenIva);
    QGuiApplication::clipboard()->setText(QStringLiteral("General "));
    regimen->setFocus();
    regimen->selectAll();
    // The trailing space is dropped, and the text becomes the list's entry.
    QTest::keyClick(regimen, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(regimen->text(), QStringLiteral("General"));
    // "&Generar" of the daily window. The grid skips the holiday 06/01 and gives Saturday 0,00, at
    // its 0 % share. The holiday's 200,00 is the leftover put on the last day, 10/01, so 202 + 198
    // + 202 + 198 + 0 + 200 = 1000.
    v->CmOp(3)->click();
    ASSERT_EQ(v->filasPropuestas(), 6);
    EXPECT_EQ(Columna(v->DbGrid(), 0), QStringList({"04/01/2016", "05/01/2016", "07/01/2016",
                                                     "08/01/2016", "09/01/2016", "10/01/2016"}));
    EXPECT_EQ(Columna(v->DbGrid(), 5),
              QStringList({"202,00", "198,00", "202,00", "198,00", "0,00", "200,00"}));
    EXPECT_EQ(Columna(v->DbGrid(), 1).value(0), QStringLiteral("Ventas"));

    v->CmOp(1)->click();
    const auto filas = Guardados();
    ASSERT_EQ(filas.size(), 6);
    Importe suma;
    for (const QVariantMap& f : filas) {
        suma += Dinero(f.value("ImporteFactura"));
        EXPECT_EQ(f.value("TipoIG").toString(), QStringLiteral("I"));
        EXPECT_EQ(f.value("RegimenIva").toString(), QStringLiteral("G"));
        EXPECT_EQ(f.value("NumConcepto").toLongLong(), 1);
        EXPECT_EQ(f.value("C3471").toString(), QStringLiteral("No"));
    }
    // The split loses nothing to rounding.
    EXPECT_EQ(suma, Euros("1000"));
    EXPECT_FALSE(v->CmOp(1)->isEnabled());

    // The editor stands in for the calendar dialog: it checks that the caption suffix carries the
    // code, sets one holiday, puts the whole share on the seventh day, and returns true to accept.
    v->ponerEditorCalendario([](QString& fiestas, std::array<Importe, 7>& p, const QString& sufijo) {
        EXPECT_EQ(sufijo, QStringLiteral(" de ") + kCodigoMov);
        fiestas = QStringLiteral("2512,");
        p = {};
        p[6] = Importe::desdeEntero(100);
        return true;
    });
    // The calendar button writes to the taxpayer at once without storing any entry, so the
    // movement count stays at six.
    v->CmOp(2)->click();
    EXPECT_EQ(Valor(QStringLiteral("SELECT Count(*) FROM Movimientos"), {}).toInt(), 6);
    RsContribuyentes.requery();
    ASSERT_TRUE(SituarContribuyente(kCodigoMov));
    EXPECT_EQ(RsContribuyentes.value(QStringLiteral("Fiestas")).toString(), QStringLiteral("2512,"));
    // Porcentaje7 takes the editor's seventh share and Porcentaje1 its zeroed first.
    EXPECT_EQ(Dinero(RsContribuyentes.value(QStringLiteral("Porcentaje7"))), Euros("100"));
    EXPECT_EQ(Dinero(RsContribuyentes.value(QStringLiteral("Porcentaje1"))), Euros("0"));
    v->close();
    EXPECT_TRUE(guion.agotado());
}

// Two goods: the first one's months in order, then the second's; saved as depreciation
// expenses with their description and no client when the supplier is not one.
TEST_F(VentanasGenerador, AmortizacionGenerarMirarYGrabar) {
    // Builds one insert for the first good with six month columns of 312,50 each and a supplier
    // NIF, B99, that no client or supplier has.
    QString columnas, marcas;
    QVariantList valores{kCodigoMov, QStringLiteral("Furgoneta"), QStringLiteral("B99")};
    const char* const kMeses[6] = {"ImporteJulio", "ImporteAgosto", "ImporteSetiembre",
                                   "ImporteOctubre", "ImporteNoviembre", "ImporteDiciembre"};
    for (const char* m : kMeses) {
        columnas += QStringLiteral(", ") + QString::fromLatin1(m);
        marcas += QStringLiteral(", ?");
        valores.append(QVariant::fromValue(Euros("312.5")));
    }
    DbDatos.execute(QStringLiteral("INSERT INTO [Bienes Inversion] (Codigo, Descripcion, NifProveedor") +
                        columnas + QStringLiteral(") VALUES (?, ?, ?") + marcas + u')',
                    valores);
    // The second good has only February, 40,00.
    DbDatos.execute(QStringLiteral("INSERT INTO [Bienes Inversion] (Codigo, Descripcion, ImporteFebrero) "
                                   "VALUES (?, ?, ?)"),
                    {kCodigoMov, QStringLiteral("Mesa"), QVariant::fromValue(Euros("40"))});
    auto v = Abrir<MovAmortizacion>();
    HastaActividad(*v);
    EXPECT_EQ(QApplication::focusWidget(), v->Cmp(6));
    // The first expense concept is proposed, taken with Enter.
    EXPECT_EQ(v->Cmp(6)->text(), QStringLiteral("3"));
    // Without a concept the entries are stored with concept 0.
    v->Cmp(6)->clear();
    v->CmOp(2)->click();
    ASSERT_EQ(v->filasPropuestas(), 7);
    // The grid lists the goods in turn, the first's months then the second's, so February comes
    // last.
    EXPECT_EQ(Columna(v->DbGrid(), 0), QStringList({"31/07/2016", "31/08/2016", "30/09/2016",
                                                     "31/10/2016", "30/11/2016", "31/12/2016",
                                                     "29/02/2016"}));
    EXPECT_EQ(Columna(v->DbGrid(), 2).value(6), QStringLiteral("Mesa"));
    EXPECT_EQ(Columna(v->DbGrid(), 3).value(0), QStringLiteral("312,50"));

    v->CmOp(1)->click();
    const auto filas = Guardados();
    ASSERT_EQ(filas.size(), 7);
    // Guardados orders by date, so the February row of "Mesa" comes first.
    EXPECT_EQ(filas[0].value("Comentario").toString(), QStringLiteral("Mesa"));
    for (const QVariantMap& f : filas) {
        EXPECT_EQ(f.value("TipoIG").toString(), QStringLiteral("G"));
        EXPECT_EQ(f.value("ClaseMov").toString(), QStringLiteral("M"));
        EXPECT_EQ(Dinero(f.value("BaseImponible1")), Dinero(f.value("ImporteFactura")));
        EXPECT_EQ(Dinero(f.value("CuotaIva1")), Euros("0"));
        EXPECT_EQ(Dinero(f.value("PorcentajeIva1")), Euros("0"));
        EXPECT_EQ(f.value("NumConcepto").toLongLong(), 0);
        EXPECT_EQ(f.value("IRPF1").toString(), QStringLiteral("Sí"));
        // B99 is not a client or supplier, so no NIF or counter is stored.
        EXPECT_EQ(f.value("NifClienteProveedor").toString(), QString());
        EXPECT_EQ(f.value("ContadorClienteProveedor").toLongLong(), 0);
    }
    // The row after February is July of the first good.
    EXPECT_EQ(Dinero(filas[1].value("ImporteFactura")), Euros("312.5"));
    // Closed with rows not saved: nothing is asked, and the code is kept for next time.
    v->CmOp(2)->click();
    // The stored code is erased before closing. Finding it again afterwards shows that closing or
    // destroying the window writes it back.
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), QString());
    v->close();
    v.reset();
    EXPECT_EQ(UltimoCodigo(), kCodigoMov);
    EXPECT_EQ(Cuenta(), 7);
    EXPECT_TRUE(guion.agotado());
}

// The open list follows a regime pasted into its box: Down goes into it on the item after the one
// the box shows, and Enter takes that item, as the same keys do in the entry window.
TEST_F(VentanasGenerador, LaListaAbiertaSigueAlRegimenPegado) {
    auto v = Abrir<MovDiariosIng>();
    HastaActividad(*v);
    QLineEdit* regimen = v->Cmp(VentanaGenerador::RegimenIva);
    regimen->setFocus();
    // Focusing the regime box shows its list.
    ASSERT_TRUE(v->LsCmp()->isVisible());
    QGuiApplication::clipboard()->setText(QStringLiteral("recargo EQUIVALENCIA"));
    regimen->selectAll();
    QTest::keyClick(regimen, Qt::Key_V, Qt::ControlModifier);
    // Case is normalized to the list's own spelling of the entry.
    ASSERT_EQ(regimen->text(), QStringLiteral("Recargo equivalencia"));
    QTest::keyClick(regimen, Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), v->LsCmp());
    Intro();
    // "Exento" is the item after "Recargo equivalencia" in the list, so Down lands on it and Enter
    // takes it.
    EXPECT_EQ(regimen->text(), QStringLiteral("Exento"));
    v->close();
}

// Without a day, or without dates, "&Generar" proposes nothing and "G&rabar" stays off; a day of 0
// is not told.
TEST_F(VentanasGenerador, GenerarSinDiaNiFechasNoProponeNada) {
    {
        auto v = Abrir<MovPeriodicos>();
        HastaActividad(*v);
        // The day starts at "0", which is not a day. Generating with it proposes nothing and shows
        // no box.
        EXPECT_EQ(v->Cmp(4)->text(), QStringLiteral("0"));
        v->ChMes(0)->setChecked(true);
        v->CmOp(2)->click();
        EXPECT_EQ(v->filasPropuestas(), 0);
        EXPECT_FALSE(v->CmOp(1)->isEnabled());
        // Nothing is said either.
        EXPECT_TRUE(guion.textos().isEmpty());
        v->close();
    }
    auto v = Abrir<MovDiariosIng>();
    HastaActividad(*v);
    guion.responder(Respuesta::Aceptar, QStringLiteral("Falta informar las fechas de inicio/ final"));
    // Only the end date is filled. The start date is missing, so the message appears and the focus
    // goes back to the start date.
    v->Cmp(5)->setText(QStringLiteral("31/01"));
    v->CmOp(3)->click();
    EXPECT_EQ(v->filasPropuestas(), 0);
    EXPECT_FALSE(v->CmOp(1)->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), v->Cmp(4));
    v->close();
    EXPECT_TRUE(guion.agotado());
}

// What each window shows: its title, the captions of its groups and of its fields (the fields
// it has, by number), the grid's columns and the buttons.
TEST_F(VentanasGenerador, CadaVentanaRotulaSusGruposYCampos) {
    struct Rotulos {
        std::function<std::unique_ptr<VentanaGenerador>()> abrir;
        QString titulo;
        QStringList grupos;
        QMap<int, QString> campos; // the fields shown, each with its caption ("" for none)
        QStringList columnas;
        QStringList botones;
    };
    // Fields 0 to 3 are common to every window. 1 and 3 have no caption.
    const QMap<int, QString> identificativos{
        {0, "Código"}, {1, ""}, {2, "Actividad"}, {3, ""}};
    // Adds the common fields to a window's own set.
    auto con = [&](QMap<int, QString> m) {
        m.insert(identificativos);
        return m;
    };
    const Rotulos casos[] = {
        {[] { return std::make_unique<MovDiariosIng>(); },
         "Movimiento Diario de Ingresos",
         {"&Datos Identificativos", "Datos Generación", "Cliente / Proveedor"},
         con({{4, "Fecha Inicio"}, {5, "Fecha Final"}, {6, "Concepto"}, {7, ""},
              {8, "Descripción"}, {9, "N.I.F."}, {10, ""}, {11, "Importe"}, {12, "% IVA"},
              {13, "% Recar."}, {14, "Clase "}, {15, "Régimen"}}),
         {"   Fecha   ", "  Concepto", "B. Imponible ", "Cuota IVA ", "Cuota Rec.",
          "   TOTAL       "},
         {"&Salir", "G&rabar", "&Calendario ...", "&Generar"}},
        {[] { return std::make_unique<MovPeriodicos>(); },
         "Movimientos Periódicos",
         {"&Datos Identificativos", "Datos Generación", "Cliente / Proveedor"},
         con({{4, "Día"}, {6, "Concepto"}, {7, ""}, {8, "Descripción"}, {9, "N.I.F."},
              {10, ""}, {11, "Importe"}, {12, "% IVA"}, {13, "% Recar."}, {14, "Clase"},
              {15, "Régimen"}, {16, "Retención"}}),
         {"   Fecha     ", "  Concepto", "B. Imponible ", "Cuota IVA ", "Cuota Rec.",
          "   TOTAL       "},
         {"&Salir", "G&rabar", "&Generar"}},
        {[] { return std::make_unique<MovAmortizacion>(); },
         "Movimientos de amortización",
         {"&Datos Identificativos", "Datos del movimiento"},
         con({{6, "Concepto"}, {7, ""}, {15, "Régimen IVA"}}),
         {"  Fecha    ", "  Concepto", "  Descripción  ", " Amortización   "},
         {"&Salir", "G&rabar", "&Generar"}},
    };
    for (const Rotulos& c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        // The windows are created but not shown, so isHidden is used below: it reports only fields
        // hidden on purpose, while isVisible would be false for every field.
        const auto v = c.abrir();
        EXPECT_EQ(v->windowTitle(), c.titulo);
        QStringList grupos;
        for (const QGroupBox* g : v->findChildren<QGroupBox*>())
            grupos.append(g->title());
        EXPECT_EQ(grupos, c.grupos);
        QMap<int, QString> campos;
        for (int i = 0; i < VentanaGenerador::kCampos; ++i)
            if (!v->Cmp(i)->isHidden())
                campos.insert(i, QString());
        // A caption belongs to the field its label is buddy to. A label for a hidden field fails
        // the check.
        for (const QLabel* l : v->findChildren<QLabel*>())
            for (int i = 0; i < VentanaGenerador::kCampos; ++i)
                if (l->buddy() == v->Cmp(i)) {
                    EXPECT_TRUE(campos.contains(i)) << i;
                    campos[i] = l->text();
                }
        EXPECT_EQ(campos, c.campos);
        QStringList columnas;
        for (int k = 0; k < v->DbGrid()->columnCount(); ++k)
            columnas.append(v->DbGrid()->horizontalHeaderItem(k)->text());
        EXPECT_EQ(columnas, c.columnas);
        QStringList botones;
        // Buttons are collected in index order until the first null.
        for (int k = 0; v->CmOp(k); ++k)
            botones.append(v->CmOp(k)->text());
        EXPECT_EQ(botones, c.botones);
    }
}

// The periodic window's day is one or two digits of a day of the month: anything else is told
// on Enter and on "&Generar"; a month shorter than the day takes its last day, and the entries
// are stored on those dates.
TEST_F(VentanasGenerador, PeriodicosTomanElDiaDelMes) {
    const QString aviso = QStringLiteral("El día ha de estar comprendido entre 1 y 31.");
    const Dialogos::CajaEsperada informacion{.titulo = QStringLiteral("Información"),
                                             .estilo = Dialogos::Botones::Aceptar +
                                                       Dialogos::Icono::Informacion};
    auto v = Abrir<MovPeriodicos>();
    HastaActividad(*v);
    // The concept's look-up button stands beside it while it has the focus.
    v->Cmp(VentanaGenerador::NumConcepto)->setFocus();
    // ImBrw(2) is the concept's look-up button, and ImBrw(0) the code's. Only the one beside the
    // focused field shows.
    ASSERT_TRUE(v->ImBrw(2)->isVisible());
    EXPECT_FALSE(v->ImBrw(0)->isVisible());
    EXPECT_EQ(v->ImBrw(2)->toolTip(), QStringLiteral(" Ctrl+L  Lista de Códigos "));
    v->ImBrw(2)->click();
    // The list opens with the focus on the entry of the concept the box holds.
    EXPECT_EQ(QApplication::focusWidget(), v->List1());
    EXPECT_EQ(v->List1()->currentItem()->text(), QStringLiteral("01-  Ventas"));
    // Esc goes back to the concept and Enter takes the item; neither starts the window over.
    QTest::keyClick(v->List1(), Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), v->Cmp(VentanaGenerador::NumConcepto));
    v->ImBrw(2)->click();
    QTest::keyClick(v->List1(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), v->Cmp(VentanaGenerador::Descripcion));
    EXPECT_EQ(v->Cmp(VentanaGenerador::Concepto)->text(), QStringLiteral("Ventas"));
    EXPECT_FALSE(v->List1()->isVisible());

    QLineEdit* dia = v->Cmp(VentanaGenerador::Dia);
    EXPECT_EQ(dia->maxLength(), 2);
    // maxLength 2 cuts "123" to "12", and "7/" keeps only "7". 0, 45 and 32 are refused on Enter
    // with the focus kept; 12, 7 and 31 are accepted.
    struct Tecleo {
        const char* teclas;
        const char* queda;
        bool aceptado;
    };
    const Tecleo tecleos[] = {
        {"123", "12", true}, {"7/", "7", true}, {"0", "0", false},
        {"45", "45", false}, {"32", "32", false}, {"31", "31", true},
    };
    for (const Tecleo& t : tecleos) {
        SCOPED_TRACE(t.teclas);
        if (!t.aceptado)
            guion.responder(Respuesta::Aceptar, aviso, informacion);
        dia->setFocus();
        dia->selectAll();
        QTest::keyClicks(dia, QString::fromLatin1(t.teclas));
        EXPECT_EQ(dia->text(), QString::fromLatin1(t.queda));
        Intro();
        // A refused day keeps the focus, and an accepted one moves it on.
        EXPECT_EQ(QApplication::focusWidget() == dia, !t.aceptado);
    }
    EXPECT_TRUE(guion.agotado());
    // Enter from the day goes on to the months.
    EXPECT_EQ(QApplication::focusWidget(), v->ChMes(0));
    // February, April and December, by zero-based month index. January stays unticked.
    for (int m : {1, 3, 11})
        v->ChMes(m)->setChecked(true);
    v->Cmp(VentanaGenerador::Importe_)->setText(QStringLiteral("121,00"));
    v->Cmp(VentanaGenerador::PorcentajeIva)->setText(QStringLiteral("21,00"));

    // A day typed and never confirmed is checked on "&Generar" too.
    dia->setText(QStringLiteral("40"));
    guion.responder(Respuesta::Aceptar, aviso, informacion);
    v->CmOp(2)->click();
    EXPECT_EQ(v->filasPropuestas(), 0);
    EXPECT_EQ(QApplication::focusWidget(), dia);

    dia->setText(QStringLiteral("31"));
    v->CmOp(2)->click();
    // Day 31 becomes each month's last day: 29/02 in leap 2016, 30/04, and 31/12. 121,00 at 21 %
    // gives base 100,00.
    EXPECT_EQ(Columna(v->DbGrid(), 0), QStringList({"29/02/2016", "30/04/2016", "31/12/2016"}));
    EXPECT_EQ(Columna(v->DbGrid(), 2), QStringList(3, QStringLiteral("100,00")));
    dia->setText(QStringLiteral("5"));
    // Generating again replaces the grid rather than adding to it.
    v->CmOp(2)->click();
    EXPECT_EQ(Columna(v->DbGrid(), 0), QStringList({"05/02/2016", "05/04/2016", "05/12/2016"}));
    v->CmOp(1)->click();
    const auto filas = Guardados();
    ASSERT_EQ(filas.size(), 3);
    const QDate fechas[3] = {{2016, 2, 5}, {2016, 4, 5}, {2016, 12, 5}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(filas[k].value("Fecha").toDate(), fechas[k]);
        // The invoice date is the same as the entry date.
        EXPECT_EQ(filas[k].value("FechaFactura").toDate(), fechas[k]);
        EXPECT_EQ(Dinero(filas[k].value("BaseImponible1")), Euros("100"));
        EXPECT_EQ(Dinero(filas[k].value("CuotaIva1")), Euros("21"));
    }
    // The access key of "&Datos Identificativos" goes back to the code, which starts over.
    QTest::keyClick(dia, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), v->Cmp(VentanaGenerador::Codigo));
    EXPECT_TRUE(v->ImBrw(0)->isVisible());
    EXPECT_FALSE(v->ImBrw(2)->isVisible());
    // Starting over resets the day to "0" and unticks the months.
    EXPECT_EQ(dia->text(), QStringLiteral("0"));
    EXPECT_FALSE(v->ChMes(1)->isChecked());
    v->close();
    EXPECT_TRUE(guion.agotado());
}

// What a periodic entry stores: base, VAT and surcharge make the total kept. 2,79 at 21 % + 5,2 %
// is no base's sum (2,21 makes 2,78, 2,22 makes 2,81): the rows go for 2,78, told. An exempt
// concept stores its line at rate 0 without a quota, whatever the rate typed.
TEST_F(VentanasGenerador, PeriodicosCuadranYElExentoVaSinIva) {
    const struct {
        const char* nombre;
        const char* marcaIva;
        const char* aviso;
        const char *tipo, *base, *cuota, *recargo, *total;
    } casos[] = {
        {"gravado", "Sí",
         "Con un 21,00 % de I.V.A. y un 5,20 % de recargo ninguna base da un total de 2,79: los "
         "movimientos se proponen por 2,78.",
         "21", "2.21", "0.46", "0.11", "2.78"},
        {"exento", "Ex", nullptr, "0", "2.65", "0", "0.14", "2.79"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Only the code's rows are removed, so each case reads back one entry.
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigoMov});
        // The mark "Ex" makes concept 1 exempt. It is stored as IvaDeducible1, checked below.
        DbDatos.execute(QStringLiteral("UPDATE Conceptos SET IvaIngreso1 = ? WHERE Codigo = ?"),
                        {QString::fromUtf8(c.marcaIva), kCodigoMov});
        auto v = Abrir<MovPeriodicos>();
        HastaActividad(*v);
        // Enter from the income option reaches the concept box.
        Intro();
        Escribir(v->Cmp(VentanaGenerador::NumConcepto), QStringLiteral("1"));
        v->Cmp(VentanaGenerador::Dia)->setText(QStringLiteral("10"));
        v->Cmp(VentanaGenerador::Importe_)->setText(QStringLiteral("2,79"));
        v->Cmp(VentanaGenerador::PorcentajeIva)->setText(QStringLiteral("21,00"));
        // The surcharge applies in both cases. In the exempt case 2,65 × 5,2 % rounds to 0,14, and
        // 2,65 + 0,14 = 2,79 exactly, so no box appears. In the taxed case 2,21 gives 0,46 + 0,11,
        // for 2,78.
        v->Cmp(VentanaGenerador::PorcentajeRec)->setText(QStringLiteral("5,20"));
        v->ChMes(0)->setChecked(true);
        // Only the taxed case cannot meet 2,79, so only it expects the box.
        if (c.aviso)
            guion.responder(Respuesta::Aceptar, QString::fromUtf8(c.aviso),
                            {.titulo = QStringLiteral("Información"),
                             .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
        v->CmOp(2)->click();
        EXPECT_TRUE(guion.agotado());
        ASSERT_EQ(v->filasPropuestas(), 1);
        // The grid shows the total with thousands separators, and it matches the total stored.
        EXPECT_EQ(Columna(v->DbGrid(), 5).value(0), ImporteConMiles(Euros(c.total)));
        v->CmOp(1)->click();
        const auto filas = Guardados();
        ASSERT_EQ(filas.size(), 1);
        const QVariantMap& f = filas[0];
        EXPECT_EQ(Dinero(f.value("PorcentajeIva1")), Euros(c.tipo));
        EXPECT_EQ(Dinero(f.value("BaseImponible1")), Euros(c.base));
        EXPECT_EQ(Dinero(f.value("CuotaIva1")), Euros(c.cuota));
        EXPECT_EQ(Dinero(f.value("CuotaEquivalencia1")), Euros(c.recargo));
        EXPECT_EQ(Dinero(f.value("ImporteFactura")), Euros(c.total));
        EXPECT_EQ(f.value("IvaDeducible1").toString(), QString::fromUtf8(c.marcaIva));
        v->close();
    }
}

// A plain test without the window fixture. Registrations are cleared before and after, so only
// what RegistrarGeneradores adds is checked and none are left for other tests.
TEST(RegistroGeneradores, LosTresMenusAbrenSuVentana) {
    Opciones::QuitarRegistros();
    RegistrarGeneradores();
    for (const char* v : {"MovDiariosIng", "MovPeriodicos", "MovAmortizacion"})
        EXPECT_TRUE(Opciones::Registrada(QString::fromLatin1(v))) << v;
    Opciones::QuitarRegistros();
}

} // namespace
