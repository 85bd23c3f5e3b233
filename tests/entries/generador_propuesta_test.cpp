/*
 * Checks that the periodic, daily and depreciation generator windows never store a proposal whose
 * inputs changed after "&Generar", and that the concept and NIF boxes confirm on every way of
 * leaving them. PropuestaGenerador builds on VentanasGenerador's taxpayer by adding a second
 * income concept, a fourth expense concept, a named supplier, a 50/50 Monday–Tuesday split and one
 * capital good. Preparar opens a window, walks it to its activity and fills it. Generar finds the
 * button by caption, and Texto turns each stored entry into one pipe-joined line, so a case
 * compares whole rows with a single expected list. Each case empties Movimientos first, so the
 * rows read back are only its own.
 */
#include "entries/generador_amortizacion.h"
#include "entries/generador_diario.h"
#include "entries/generador_periodico.h"
#include "generador_prueba.h"

#include "platform/text/formato.h"

#include <QCheckBox>
#include <QRadioButton>
#include <functional>

namespace {

using Dialogos::Respuesta;

// Expected text of the box shown when "G&rabar" meets a proposal older than the fields. The "\r"
// is part of the text that is matched.
const QString kPropuestaAntigua = QStringLiteral(
    "Los datos han cambiado después de generar los movimientos.\rPulse Generar para proponerlos "
    "de nuevo antes de grabarlos.");
// Title and style the scripted answer must meet: an Aceptar button with the information icon. Both
// tests in this fixture reuse it.
const Dialogos::CajaEsperada kInformacion{
    .titulo = QStringLiteral("Información"),
    .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion};

// Income concept 2 "Alquileres" with its three marks "No", expense concept 4 "Amortización",
// supplier B1, a Monday and Tuesday that share the income, a capital good of July.
class PropuestaGenerador : public VentanasGenerador {
protected:
    // Concept 2's marks are all "No", so its rows end "No|No|No|". Concept 4 has VAT and income
    // tax "Sí" and 347 "No", which differs from concept 3.
    PropuestaGenerador() {
        DbDatos.execute(QStringLiteral("UPDATE Conceptos SET DescripcionIngreso2 = ?, IvaIngreso2 = ?, "
                                       "RentaIngreso2 = ?, [347Ingreso2] = ?, DescripcionGasto4 = ?, "
                                       "IvaGasto4 = ?, RentaGasto4 = ?, [347Gasto4] = ? WHERE Codigo = ?"),
                        {QStringLiteral("Alquileres"), QStringLiteral("No"), QStringLiteral("No"),
                         QStringLiteral("No"), QStringLiteral("Amortización"), QStringLiteral("Sí"),
                         QStringLiteral("Sí"), QStringLiteral("No"), kCodigoMov});
        // The supplier is created with NIF B1 and then named, so a NIF lookup of "b1" shows
        // "Eléctrica del Sur".
        const qint64 proveedor = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("B1"), QStringLiteral("No"));
        DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET Nombre = ? WHERE Contador = ?"),
                        {QStringLiteral("Eléctrica del Sur"), proveedor});
        // With no holidays and only the first two shares at 50, the daily window splits its amount
        // between Monday 4 and Tuesday 5 January.
        DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Fiestas = '', Porcentaje1 = 50, "
                                         "Porcentaje2 = 50 WHERE Codigo = ?"),
                          {kCodigoMov});
        // Re-read so the windows see the holidays and shares just written, not the rows read
        // before the update.
        RsContribuyentes.requery();
        // A single July amount gives the one depreciation row every depreciation case expects:
        // 31/07, base and total 312,50.
        DbDatos.execute(QStringLiteral("INSERT INTO [Bienes Inversion] (Codigo, Descripcion, "
                                       "ImporteJulio) VALUES (?, ?, ?)"),
                        {kCodigoMov, QStringLiteral("Furgoneta"), QVariant::fromValue(Euros("312.5"))});
    }

    // The window of the generator led to its activity and given what it generates from: 121,00
    // at 21 % on the 15th of January (periodic, income concept 1); 242,00 at 21 % from Monday 4
    // to Tuesday 5 January with a fixed draw of 1 % (daily, concept 1); the capital good with
    // expense concept 3 (depreciation).
    std::unique_ptr<VentanaGenerador> Preparar(Generador g) {
        // Filled through the concrete type, then handed back as the base window that the change
        // lambdas and buttons work on.
        std::unique_ptr<VentanaGenerador> v;
        if (g == Generador::Periodico) {
            auto p = Abrir<MovPeriodicos>();
            HastaActividad(*p);
            // Confirmed with Enter so the description "Ventas" is filled in. The amounts below
            // need no confirmation and are set directly.
            Escribir(p->Cmp(VentanaGenerador::NumConcepto), QStringLiteral("1"));
            p->Cmp(VentanaGenerador::Dia)->setText(QStringLiteral("15"));
            p->Cmp(VentanaGenerador::Importe_)->setText(QStringLiteral("121,00"));
            p->Cmp(VentanaGenerador::PorcentajeIva)->setText(QStringLiteral("21,00"));
            // Only January is ticked, so an unchanged periodic proposal is one row on 15/01.
            p->ChMes(0)->setChecked(true);
            v = std::move(p);
        } else if (g == Generador::Diario) {
            auto d = Abrir<MovDiariosIng>();
            // The draw always gives the same value, so the split is the same on every run. Of
            // 242,00, Monday gets 122,21 and Tuesday 119,79, each 121,00 moved by 1 %, as the
            // daily cases expect.
            d->ponerSorteo([] { return SorteoDiario([] { return 100; }); });
            HastaActividad(*d);
            // Dates are typed as ddmm and confirmed with Enter. The window shows them as dd/MM.
            Escribir(d->Cmp(VentanaGenerador::FechaI), QStringLiteral("0401"));
            Escribir(d->Cmp(VentanaGenerador::FechaF), QStringLiteral("0501"));
            Escribir(d->Cmp(VentanaGenerador::NumConcepto), QStringLiteral("1"));
            d->Cmp(VentanaGenerador::Importe_)->setText(QStringLiteral("242,00"));
            d->Cmp(VentanaGenerador::PorcentajeIva)->setText(QStringLiteral("21,00"));
            v = std::move(d);
        } else {
            // Nothing is typed for depreciation. Its amounts come from the capital goods table.
            auto a = Abrir<MovAmortizacion>();
            HastaActividad(*a);
            Intro(); // the first expense concept proposed, 3
            v = std::move(a);
        }
        // The concept's description shows that the concept was confirmed: "Ventas" is income
        // concept 1 and "Suministros" is expense concept 3.
        EXPECT_EQ(v->Cmp(VentanaGenerador::Concepto)->text(),
                  g == Generador::Amortizacion ? QStringLiteral("Suministros") : QStringLiteral("Ventas"));
        return v;
    }

    // Looks the button up by caption, because its index differs. It is 2 in the periodic and
    // depreciation windows and 3 in the daily one, where 2 is the calendar. The loop stops at the
    // first null button, and nullptr comes back when no caption matches.
    static QPushButton* Generar(VentanaGenerador& v) {
        for (int k = 0; v.CmOp(k); ++k)
            if (v.CmOp(k)->text() == u"&Generar")
                return v.CmOp(k);
        return nullptr;
    }

    // A stored entry as one text: day, side, concept, class, regime, rates, base, quotas, total,
    // withholding, the VAT, income-tax and 347 marks, the NIF.
    static QString Texto(const QVariantMap& f) {
        // Amounts are rendered through the "0.00" pattern. The expected strings show a comma
        // decimal, e.g. 21 gives "21,00".
        const auto dinero = [&](const char* c) { return FormatearImporte(Dinero(f.value(c)), u"0.00"); };
        // The description is trimmed so padding does not break the match. An entry with no NIF
        // ends in "|", e.g.
        // "15/01|I|1|Ventas|+|G|21,00|0,00|100,00|21,00|0,00|121,00|0,00|Sí|Sí|No|".
        return QStringList{f.value("Fecha").toDate().toString(QStringLiteral("dd/MM")),
                           f.value("TipoIG").toString(), f.value("NumConcepto").toString(),
                           f.value("Concepto").toString().trimmed(), f.value("ClaseMov").toString(),
                           f.value("RegimenIva").toString(), dinero("PorcentajeIva1"),
                           dinero("PorcentajeEquiva1"), dinero("BaseImponible1"), dinero("CuotaIva1"),
                           dinero("CuotaEquivalencia1"), dinero("ImporteFactura"), dinero("Retencion"),
                           f.value("IvaDeducible1").toString(), f.value("IRPF1").toString(),
                           f.value("C3471").toString(), f.value("NifClienteProveedor").toString()}
            .join(u'|');
    }
    // Keeps Guardados' order, date then counter, so multi-row cases list their rows by date.
    QStringList TextosGuardados() {
        QStringList r;
        for (const QVariantMap& f : Guardados())
            r << Texto(f);
        return r;
    }
};

// A value changed between "&Generar" and "G&rabar" (by Enter, by Tab, or typed and saved
// without leaving the box) is never stored beside the proposal made without it:
// the save is refused, nothing is stored and the proposal stays; generated again, the entries
// stored are those of the new value. Nothing changed: stored at once.
TEST_F(PropuestaGenerador, LoGuardadoEsLoPropuesto) {
    using G = VentanaGenerador;
    // Types and confirms with Enter, so the window handles the value as confirmed before the save.
    const auto escribir = [](int campo, const char* texto) {
        return [=](VentanaGenerador& v) { Escribir(v.Cmp(campo), QString::fromUtf8(texto)); };
    };
    // Sets the text without focus or keys, so the window learns of the change only when "G&rabar"
    // is pressed.
    const auto poner = [](int campo, const char* texto) {
        return [=](VentanaGenerador& v) { v.Cmp(campo)->setText(QString::fromUtf8(texto)); };
    };
    // Replaces the text and leaves with Tab, the same path a user takes to the next field.
    const auto tabular = [](int campo, const char* texto) {
        return [=](VentanaGenerador& v) {
            v.Cmp(campo)->setFocus();
            v.Cmp(campo)->selectAll();
            QTest::keyClicks(v.Cmp(campo), QString::fromUtf8(texto));
            QTest::keyClick(v.Cmp(campo), Qt::Key_Tab);
        };
    };
    // Types without leaving, so the focus is still in the changed box when the save is clicked.
    const auto teclear = [](int campo, const char* texto) {
        return [=](VentanaGenerador& v) {
            v.Cmp(campo)->setFocus();
            v.Cmp(campo)->selectAll();
            QTest::keyClicks(v.Cmp(campo), QString::fromUtf8(texto));
        };
    };
    // Reaches the month boxes and side options of the periodic window. Used only by cases whose
    // window is Generador::Periodico.
    const auto periodico = [](std::function<void(MovPeriodicos&)> f) {
        return [=](VentanaGenerador& v) { f(static_cast<MovPeriodicos&>(v)); };
    };
    // Middle of an income concept 1 row: side I, concept 1, "Ventas", class +, regime G, VAT
    // 21,00, surcharge 0,00.
    const QString ventas = QStringLiteral("|I|1|Ventas|+|G|21,00|0,00|");
    // Withholding 0,00 and concept 1's marks: VAT Sí, income tax Sí, 347 No. The NIF field
    // follows, empty unless added.
    const QString marcasVentas = QStringLiteral("|0,00|Sí|Sí|No|");
    // One scenario: the window, the change made after the first "&Generar", and the rows expected
    // after generating again with the new value.
    struct Caso {
        const char* nombre;
        Generador ventana;
        std::function<void(VentanaGenerador&)> cambio; // nullptr: nothing changed
        QStringList guardadas;
    };
    // Worked totals: 121,00 at 21 % is 100,00 + 21,00. At 10 % it is 110,00 + 11,00. With 5,20 %
    // surcharge, base 95,88 gives 20,13 + 4,99 for 121,00. With 121,00 withheld, the typed 121,00
    // is what remains, so 200,00 + 42,00 − 121,00. The daily 122,21 at 10 % is 111,10 + 11,11. A
    // daily end date of 04/01, or a calendar that makes 05/01 a holiday, puts all 242,00 on
    // Monday.
    const Caso casos[] = {
        {"periódico sin cambio", Generador::Periodico, nullptr,
         {"15/01" + ventas + "100,00|21,00|0,00|121,00" + marcasVentas}},
        {"periódico % IVA", Generador::Periodico, poner(G::PorcentajeIva, "10,00"),
         {"15/01|I|1|Ventas|+|G|10,00|0,00|110,00|11,00|0,00|121,00" + marcasVentas}},
        {"periódico % Recar.", Generador::Periodico, escribir(G::PorcentajeRec, "5,20"),
         {"15/01|I|1|Ventas|+|G|21,00|5,20|95,88|20,13|4,99|121,00" + marcasVentas}},
        {"periódico importe", Generador::Periodico, poner(G::Importe_, "242,00"),
         {"15/01" + ventas + "200,00|42,00|0,00|242,00" + marcasVentas}},
        {"periódico retención", Generador::Periodico, poner(G::Retencion, "121,00"),
         {"15/01" + ventas + "200,00|42,00|0,00|121,00|121,00|Sí|Sí|No|"}},
        {"periódico día", Generador::Periodico, escribir(G::Dia, "20"),
         {"20/01" + ventas + "100,00|21,00|0,00|121,00" + marcasVentas}},
        {"periódico mes", Generador::Periodico,
         periodico([](MovPeriodicos& p) { p.ChMes(1)->setChecked(true); }),
         {"15/01" + ventas + "100,00|21,00|0,00|121,00" + marcasVentas,
          "15/02" + ventas + "100,00|21,00|0,00|121,00" + marcasVentas}},
        {"periódico GASTO", Generador::Periodico,
         periodico([](MovPeriodicos& p) {
             // Option 1 is the expense side. Switching sides empties the concept, so the next step
             // types concept 3 again. The case without it stores concept 0 with no description.
             p.Op(1)->setChecked(true);
             Escribir(p.Cmp(G::NumConcepto), QStringLiteral("3"));
         }),
         {"15/01|G|3|Suministros|+|G|21,00|0,00|100,00|21,00|0,00|121,00|0,00|No|Sí|Sí|"}},
        {"periódico GASTO sin concepto", Generador::Periodico,
         periodico([](MovPeriodicos& p) { p.Op(1)->setChecked(true); }),
         {"15/01|G|0||+|G|21,00|0,00|100,00|21,00|0,00|121,00|0,00|Sí|Sí|Sí|"}},
        {"periódico concepto con Intro", Generador::Periodico, escribir(G::NumConcepto, "2"),
         {"15/01|I|2|Alquileres|+|G|21,00|0,00|100,00|21,00|0,00|121,00|0,00|No|No|No|"}},
        {"periódico concepto con Tab", Generador::Periodico, tabular(G::NumConcepto, "2"),
         {"15/01|I|2|Alquileres|+|G|21,00|0,00|100,00|21,00|0,00|121,00|0,00|No|No|No|"}},
        {"periódico concepto sin salir", Generador::Periodico, teclear(G::NumConcepto, "2"),
         {"15/01|I|2|Alquileres|+|G|21,00|0,00|100,00|21,00|0,00|121,00|0,00|No|No|No|"}},
        {"periódico NIF con Intro", Generador::Periodico, escribir(G::Nif, "b1"),
         {"15/01" + ventas + "100,00|21,00|0,00|121,00" + marcasVentas + "B1"}},
        {"periódico NIF con Tab", Generador::Periodico, tabular(G::Nif, "b1"),
         {"15/01" + ventas + "100,00|21,00|0,00|121,00" + marcasVentas + "B1"}},
        {"periódico régimen", Generador::Periodico, poner(G::RegimenIva, "Simplificado"),
         {"15/01|I|1|Ventas|+|S|21,00|0,00|100,00|21,00|0,00|121,00" + marcasVentas}},
        {"periódico clase", Generador::Periodico, poner(G::ClaseMov, "Alquileres"),
         {"15/01|I|1|Ventas|A|G|21,00|0,00|100,00|21,00|0,00|121,00" + marcasVentas}},
        {"diario sin cambio", Generador::Diario, nullptr,
         {"04/01" + ventas + "101,00|21,21|0,00|122,21" + marcasVentas,
          "05/01" + ventas + "99,00|20,79|0,00|119,79" + marcasVentas}},
        {"diario % IVA", Generador::Diario, poner(G::PorcentajeIva, "10,00"),
         {"04/01|I|1|Ventas|+|G|10,00|0,00|111,10|11,11|0,00|122,21" + marcasVentas,
          "05/01|I|1|Ventas|+|G|10,00|0,00|108,90|10,89|0,00|119,79" + marcasVentas}},
        {"diario concepto", Generador::Diario, tabular(G::NumConcepto, "2"),
         {"04/01|I|2|Alquileres|+|G|21,00|0,00|101,00|21,21|0,00|122,21|0,00|No|No|No|",
          "05/01|I|2|Alquileres|+|G|21,00|0,00|99,00|20,79|0,00|119,79|0,00|No|No|No|"}},
        {"diario fecha final", Generador::Diario, escribir(G::FechaF, "0401"),
         {"04/01" + ventas + "200,00|42,00|0,00|242,00" + marcasVentas}},
        {"diario calendario", Generador::Diario,
         [](VentanaGenerador& v) {
             auto& d = static_cast<MovDiariosIng&>(v);
             d.ponerEditorCalendario([](QString& fiestas, std::array<Importe, 7>&, const QString&) {
                 fiestas = QStringLiteral("0501,");
                 return true;
             });
             // Button 2 of the daily window is "&Calendario ...". The editor set above answers
             // without a dialog and marks 05/01 a holiday.
             d.CmOp(2)->click();
         },
         {"04/01" + ventas + "200,00|42,00|0,00|242,00" + marcasVentas}},
        {"amortización sin cambio", Generador::Amortizacion, nullptr,
         {"31/07|G|3|Suministros|M|G|0,00|0,00|312,50|0,00|0,00|312,50|0,00|No|Sí|Sí|"}},
        {"amortización concepto", Generador::Amortizacion, escribir(G::NumConcepto, "4"),
         {"31/07|G|4|Amortización|M|G|0,00|0,00|312,50|0,00|0,00|312,50|0,00|Sí|Sí|No|"}},
        {"amortización régimen", Generador::Amortizacion, poner(G::RegimenIva, "Simplificado"),
         {"31/07|G|3|Suministros|M|S|0,00|0,00|312,50|0,00|0,00|312,50|0,00|No|Sí|Sí|"}},
    };
    // SCOPED_TRACE labels any failure with the case name, because every case runs inside this one
    // test.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears earlier cases' rows, so Cuenta and TextosGuardados see only this case.
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        auto v = Preparar(c.ventana);
        Generar(*v)->click();
        // Kept so the refused save can be shown to leave the proposal exactly as it was.
        const int propuestas = v->filasPropuestas();
        // A case that proposes nothing could not test the refusal, so it stops the whole test.
        ASSERT_GT(propuestas, 0);
        if (c.cambio) {
            c.cambio(*v);
            // Scripted before the click, because the box appears during it. Aceptar dismisses it.
            guion.responder(Respuesta::Aceptar, kPropuestaAntigua, kInformacion);
            // "G&rabar" pressed where the change left the focus, as its Alt letter does.
            v->CmOp(1)->click();
            // An unused answer means the refusal box never appeared. The texts shown are printed
            // to tell what came instead.
            EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
            EXPECT_EQ(Cuenta(), 0);
            EXPECT_EQ(v->filasPropuestas(), propuestas);
            EXPECT_TRUE(v->CmOp(1)->isEnabled());
            // Generated again with the new value. The save below must then store these rows, not
            // the first proposal.
            Generar(*v)->click();
        }
        // Either the proposal with nothing changed, or the regenerated one.
        v->CmOp(1)->click();
        EXPECT_EQ(TextosGuardados(), c.guardadas);
        // A successful save turns "G&rabar" off until something is generated again.
        EXPECT_FALSE(v->CmOp(1)->isEnabled());
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        // Each case opens a fresh window from Preparar.
        v->close();
    }
}

// The concept's description and the client's or supplier's name follow what was typed whichever
// way the box is left; a concept out of range is refused on leaving as on Enter.
TEST_F(PropuestaGenerador, ConceptoYNifSeConfirmanPorCualquierSalida) {
    using G = VentanaGenerador;
    struct Salida {
        const char* nombre;
        // Receives the window as well as the box, because the click exit targets another field.
        std::function<void(VentanaGenerador&, QLineEdit*)> salir;
    };
    const Salida salidas[] = {
        {"Intro", [](VentanaGenerador&, QLineEdit* c) { QTest::keyClick(c, Qt::Key_Return); }},
        {"Tab", [](VentanaGenerador&, QLineEdit* c) { QTest::keyClick(c, Qt::Key_Tab); }},
        {"Mayús+Tab",
         [](VentanaGenerador&, QLineEdit* c) { QTest::keyClick(c, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"clic en otro campo",
         [](VentanaGenerador& v, QLineEdit*) { QTest::mouseClick(v.Cmp(G::Importe_), Qt::LeftButton); }},
    };
    // An empty text deletes the selection instead, since typing nothing would leave the old value.
    const auto teclear = [](QLineEdit* campo, const char* texto) {
        campo->setFocus();
        campo->selectAll();
        if (*texto)
            QTest::keyClicks(campo, QString::fromUtf8(texto));
        else
            campo->del();
    };
    // One window serves every exit. Each round of steps ends with concept 1 and an empty NIF, so
    // the next exit starts from the same state.
    auto v = Preparar(Generador::Periodico);
    for (const Salida& s : salidas) {
        SCOPED_TRACE(s.nombre);
        struct Paso {
            int campo;
            const char* texto;
            int muestra;
            const char* esperado;
        };
        // Each step types into a box, leaves it, and checks the box beside it: concept 2 and back
        // to 1 show their descriptions. "b1" shows the supplier's name, and an empty NIF clears
        // it.
        const Paso pasos[] = {
            {G::NumConcepto, "2", G::Concepto, "Alquileres"},
            {G::NumConcepto, "1", G::Concepto, "Ventas"},
            {G::Nif, "b1", G::NombreCliPro, "Eléctrica del Sur"},
            {G::Nif, "", G::NombreCliPro, ""},
        };
        for (const Paso& p : pasos) {
            SCOPED_TRACE(p.texto);
            teclear(v->Cmp(p.campo), p.texto);
            s.salir(*v, v->Cmp(p.campo));
            EXPECT_EQ(v->Cmp(p.muestra)->text(), QString::fromUtf8(p.esperado));
            // Every exit must move the focus away; only a refusal keeps it.
            EXPECT_NE(QApplication::focusWidget(), v->Cmp(p.campo));
        }
        // Concepts run from 1 to 13, so 14 is refused with this box whichever exit is used.
        guion.responder(Respuesta::Aceptar,
                        QStringLiteral("El número de concepto ha de estar comprendido entre 1 y 13."),
                        kInformacion);
        teclear(v->Cmp(G::NumConcepto), "14");
        s.salir(*v, v->Cmp(G::NumConcepto));
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        // The refused number gives way to the last accepted concept, 1, and the focus stays for
        // another try.
        EXPECT_EQ(v->Cmp(G::NumConcepto)->text(), QStringLiteral("1"));
        EXPECT_EQ(QApplication::focusWidget(), v->Cmp(G::NumConcepto));
    }
    v->close();
}

} // namespace
