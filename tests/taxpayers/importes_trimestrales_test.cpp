/*
 * Tests the quarterly amounts: TotalTrimestres sums four amount strings into a formatted total,
 * GrupoDeCampoAnual maps an annual field to its group, and ImportesTrimestrales edits the quarters
 * of one annual field. CamposCliPro fakes the client and supplier window with annual fields 15,
 * 16, 19, 41 and 42, and quarter fields 46 to 65, four per group. Window fields 0 to 19 follow the
 * same groups, so group g uses fields g*4 to g*4+3. Accept (CmOp(1)) writes the quarters and their
 * total back; exit (CmOp(0)) writes nothing.
 */
#include "taxpayers/importes_trimestrales.h"

#include "platform/error_sistema.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <random>

namespace {

// Amounts use a decimal comma and thousands dots on input and output; for example 1000 + 2000 + 0
// + 500,50 gives "3.500,50".
TEST(TotalTrimestres, SumaLosCuatroTrimestresEnCentimos) {
    struct Caso {
        QStringList trimestres;
        const char* total;
    };
    const Caso casos[] = {
        {{"1000", "2000", "0", "500,50"}, "3.500,50"},
        {{"1.000,00", "2.000,00", "", "500,5"}, "3.500,50"}, // as shown, and a blank quarter
        {{"", "", "", ""}, "0,00"},
        {{"0,01", "0,01", "0,01", "0,01"}, "0,04"},
        {{"-100", "50", "25,25", "0"}, "-24,75"},
        {{"abc", "10", " ", "1"}, "11,00"}, // what is no amount counts as 0
    };
    // The failure message shows the quarters joined by "|".
    for (const Caso& c : casos)
        EXPECT_EQ(TotalTrimestres(c.trimestres), QString::fromUtf8(c.total))
            << c.trimestres.join(u'|').toStdString();
}

TEST(TotalTrimestres, UnaSumaDesbordadaEsUnError) {
    const QString enorme = QStringLiteral("900000000000000");
    // Four times 900000000000000 must raise ErrorSistema rather than wrap around.
    EXPECT_THROW(TotalTrimestres({enorme, enorme, enorme, enorme}), ErrorSistema);
}

// Only the five annual fields belong to a group; a quarter field such as 46, or any other field,
// gives -1.
TEST(GrupoDeCampoAnual, CincoImportesConDesglose) {
    const std::pair<int, int> casos[] = {{15, 0}, {16, 1}, {19, 2}, {41, 3}, {42, 4},
                                         {17, -1}, {46, -1}, {0, -1}};
    for (auto [campo, grupo] : casos)
        EXPECT_EQ(GrupoDeCampoAnual(campo), grupo) << campo;
}

// The client and supplier window's amount fields, as the quarterly window sees them.
class CamposCliPro : public QWidget, public VentanaCampos {
public:
    // Only these fields exist; Cmp returns a null pointer for any other index, through
    // QMap::value.
    CamposCliPro() {
        for (int i : {15, 16, 19, 41, 42})
            campos_[i] = new QLineEdit(this);
        for (int i = 46; i <= 65; ++i)
            campos_[i] = new QLineEdit(this);
    }
    QLineEdit* Cmp(int indice) const override { return campos_.value(indice); }
    // The interface method is const, but the form is this widget itself.
    QWidget* formulario() const override { return const_cast<CamposCliPro*>(this); }

private:
    QMap<int, QLineEdit*> campos_;
};

class VentanaTrimestres : public ::testing::Test {
protected:
    // The fields hold unformatted text, so the tests can see when the window writes them back with
    // formatting.
    VentanaTrimestres() {
        // Not the sum of its quarters, which no typing has changed.
        cliPro.Cmp(15)->setText(QStringLiteral("121"));
        cliPro.Cmp(16)->setText(QStringLiteral("999"));
        for (int i = 46; i <= 49; ++i)
            cliPro.Cmp(i)->setText(QStringLiteral("30"));
    }

    std::unique_ptr<ImportesTrimestrales> Abrir(int campo) {
        auto v = std::make_unique<ImportesTrimestrales>(cliPro, campo);
        v->show();
        v->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        return v;
    }

    CamposCliPro cliPro;
};

TEST_F(VentanaTrimestres, SoloElGrupoDelImporteSeEditaYLosDemasVuelvenIguales) {
    // Field 16 is group 1, so only window fields 4 to 7 are enabled.
    auto v = Abrir(16);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(v->Cmp(i)->isEnabled(), i >= 4 && i <= 7) << i;
    // Field 0 shows field 46, formatted.
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("30,00"));
    EXPECT_EQ(v->LbImp(0)->text(), QStringLiteral("121,00"));
    EXPECT_EQ(v->LbImp(1)->text(), QStringLiteral("999,00"));

    Teclear(v->Cmp(4), QStringLiteral("1000"));
    Teclear(v->Cmp(5), QStringLiteral("2000"));
    Teclear(v->Cmp(6), QStringLiteral("0"));
    Teclear(v->Cmp(7), QStringLiteral("500,50"));
    // Leaving field 7 brings the group's total up to date.
    v->Cmp(4)->setFocus();
    EXPECT_EQ(v->LbImp(1)->text(), QStringLiteral("3.500,50"));
    QTest::mouseClick(v->CmOp(1), Qt::LeftButton);

    EXPECT_EQ(cliPro.Cmp(16)->text(), QStringLiteral("3.500,50"));
    // Field 53 is 46 + 1*4 + 3, the last quarter of group 1.
    EXPECT_EQ(cliPro.Cmp(53)->text(), QStringLiteral("500,50"));
    // The purchases, not editable here, go back as they were, formatted: not as their sum.
    EXPECT_EQ(cliPro.Cmp(46)->text(), QStringLiteral("30,00"));
    EXPECT_EQ(cliPro.Cmp(15)->text(), QStringLiteral("121,00"));
}

TEST_F(VentanaTrimestres, AceptarSinTeclearDevuelveLosImportesAnuales) {
    auto v = Abrir(15);
    // Passing through the quarters without typing leaves the annual amount alone.
    v->Cmp(0)->setFocus();
    v->Cmp(1)->setFocus();
    QTest::mouseClick(v->CmOp(1), Qt::LeftButton);
    // 121 stays as it was (not 120, the sum of four 30s) and only gains its formatting.
    EXPECT_EQ(cliPro.Cmp(15)->text(), QStringLiteral("121,00"));
    EXPECT_EQ(cliPro.Cmp(16)->text(), QStringLiteral("999,00"));
}

TEST_F(VentanaTrimestres, SalirNoEscribeNada) {
    auto v = Abrir(15);
    Teclear(v->Cmp(0), QStringLiteral("7"));
    v->Cmp(1)->setFocus();
    QTest::mouseClick(v->CmOp(0), Qt::LeftButton);
    // Exit leaves even the formatting untouched.
    EXPECT_EQ(cliPro.Cmp(46)->text(), QStringLiteral("30"));
    EXPECT_EQ(cliPro.Cmp(15)->text(), QStringLiteral("121"));
}

TEST_F(VentanaTrimestres, OtroCampoNoHabilitaNinguno) {
    // 17 is not an annual field, so every quarter stays disabled.
    auto v = Abrir(17);
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(v->Cmp(i)->isEnabled()) << i;
}

// Random quarters typed, pasted and deleted in a random order into the group of a random annual
// amount: once a quarter has been left the group's total is the sum of the quarters shown, after
// every step; "&Aceptar" writes the quarters shown and that sum. Seed printed; SEMILLA reruns it.
TEST_F(VentanaTrimestres, TrimestresAlAzarYSuTotal) {
    unsigned semilla = std::random_device{}();
    if (const char* e = std::getenv("SEMILLA"))
        semilla = static_cast<unsigned>(std::strtoul(e, nullptr, 10));
    std::cout << "semilla " << semilla << std::endl;
    SCOPED_TRACE(::testing::Message() << "semilla " << semilla);
    std::mt19937 azar(semilla);
    // Returns a value from 0 to hasta - 1.
    const auto uno = [&](int hasta) { return static_cast<int>(azar() % static_cast<unsigned>(hasta)); };
    const int g = uno(5);
    auto v = Abrir(kGruposTrimestrales[g].campoAnual);
    // Converts text to cents; blank counts as 0, and unreadable text as -100, so that a failed
    // parse shows up as a mismatch.
    const auto centimos = [](const QString& t) {
        return t.trimmed().isEmpty() ? 0 : LeerImporte(t.trimmed()).value_or(Importe::desdeEntero(-1)).diezmilesimas() / 100;
    };
    for (int paso = 0; paso < 25; ++paso) {
        QLineEdit* caja = v->Cmp(g * 4 + uno(4));
        // 0 deletes, 1 types, 2 pastes with Ctrl+V, 3 pastes with Shift+Insert.
        const int via = uno(4);
        // Two decimals padded with zeros, for example "123,07".
        const QString texto = QStringLiteral("%1,%2").arg(uno(90000)).arg(uno(100), 2, 10, QChar(u'0'));
        SCOPED_TRACE(QStringLiteral("%1: %2 <- %3 (%4)").arg(paso).arg(caja->objectName(), texto).arg(via).toStdString());
        caja->setFocus();
        // Selecting everything first makes the typing, the paste or the delete replace the whole
        // contents.
        caja->selectAll();
        if (via == 0) {
            QTest::keyClick(caja, Qt::Key_Delete);
        } else if (via == 1) {
            QTest::keyClicks(caja, texto);
        } else {
            QGuiApplication::clipboard()->setText(texto);
            if (via == 2)
                QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
            else
                QTest::keyClick(caja, Qt::Key_Insert, Qt::ShiftModifier);
        }
        // Tab leaves the field, which is when the total must be updated.
        QTest::keyClick(caja, Qt::Key_Tab);
        int64_t suma = 0;
        for (int t = 0; t < 4; ++t)
            suma += centimos(v->Cmp(g * 4 + t)->text());
        // ASSERT stops at the first bad step, whose trace names the step, the field and the text.
        ASSERT_EQ(centimos(v->LbImp(g)->text()), suma);
    }
    // The quarters shown just before accepting, which the client and supplier fields must match.
    QStringList trimestres;
    int64_t suma = 0;
    for (int t = 0; t < 4; ++t) {
        trimestres << v->Cmp(g * 4 + t)->text();
        suma += centimos(trimestres.last());
    }
    QTest::mouseClick(v->CmOp(1), Qt::LeftButton);
    EXPECT_EQ(centimos(cliPro.Cmp(kGruposTrimestrales[g].campoAnual)->text()), suma);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(centimos(cliPro.Cmp(kGruposTrimestrales[g].primerTrimestre + t)->text()),
                  centimos(trimestres[t])) << t;
}

} // namespace
