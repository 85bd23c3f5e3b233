#include "entries/detalles_340.h"
#include "libro_prueba.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Dialogos::Respuesta;

class Detalles340 : public LibroPrueba {};

// A new entry shows the three defaults; a stored code out of its list shows nothing and comes
// back empty; the use date is checked; accepting marks the entry changed, leaving does not.
TEST_F(Detalles340, FechaDeUsoYMarcaDeCambio) {
    struct Caso {
        const char* fecha;
        bool acepta;
    };
    const Caso casos[] = {{"", true}, {"31/02/2016", false}, {"15/06/2016", true}, {"xx", false}};
    for (const Caso& c : casos) {
        Datos340 d;
        d.ClaveNif.clear();
        int marcas = 0;
        MovimientosMod340 v(d, [&] { ++marcas; });
        EXPECT_EQ(v.Lista(1)->currentText(), QStringLiteral("Corresponde a un NIF"));
        EXPECT_EQ(v.Lista(10)->currentText(), QStringLiteral("Envío o recepción de bienes para informes periciales"));
        EXPECT_EQ(v.Lista(11)->currentText(), QStringLiteral("Destinatario"));
        EXPECT_EQ(d.ClaveNif, QStringLiteral("1"));
        v.Cmp(8)->setText(QString::fromLatin1(c.fecha));
        v.Cmp(3)->clear();
        if (!c.acepta)
            guion.responder(Respuesta::Aceptar, QStringLiteral("La fecha de utilización no es correcta."));
        v.aceptar();
        EXPECT_EQ(marcas, c.acepta ? 1 : 0) << c.fecha;
        EXPECT_EQ(v.result(), c.acepta ? QDialog::Accepted : QDialog::Rejected) << c.fecha;
        if (c.acepta) {
            EXPECT_EQ(d.FechaUtilizacion.has_value(), *c.fecha != 0) << c.fecha;
        }
        EXPECT_EQ(d.BaseACoste, Importe());
    }
    EXPECT_TRUE(guion.agotado());

    Datos340 d;
    d.ClaveNif = QStringLiteral("7");
    d.ProrrataAnual = Euros("1234.5");
    int marcas = 0;
    MovimientosMod340 v(d, [&] { ++marcas; });
    EXPECT_EQ(v.Lista(1)->currentText(), QString());
    EXPECT_EQ(v.Cmp(5)->text(), QStringLiteral("1.234,50"));
    v.CmOp(0)->click();
    EXPECT_EQ(marcas, 0);
    EXPECT_EQ(d.ClaveNif, QStringLiteral("7"));
    MovimientosMod340 otra(d, [&] { ++marcas; });
    otra.Lista(10)->setCurrentIndex(1);
    otra.aceptar();
    EXPECT_EQ(marcas, 1);
    EXPECT_EQ(d.ClaveNif, QString());
    EXPECT_EQ(d.TipoOperacion, QStringLiteral("B"));
    EXPECT_EQ(d.ProrrataAnual, Euros("1234.5"));
}

} // namespace
