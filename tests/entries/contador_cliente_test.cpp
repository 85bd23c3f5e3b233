#include "ventana_movimientos_prueba.h"

#include "apoyo/apoyo.h"
#include "maintenance/brw_llamada.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

using Dialogos::Respuesta;
using namespace CampoMov;

const QString kAltaCliPro = QStringLiteral(
    " No existe un Cliente-Proveedor con este NIF.\n\n¿Desea dar de alta un nuevo Cliente/Proveedor?");
const Dialogos::CajaEsperada kCajaAlta{.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo};

class ContadorCliente : public VentanaMovimientos {
protected:
    ContadorCliente() {
        ConConcepto();
        cliente = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("11111111H"), QStringLiteral("N"));
        DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET Nombre = 'Cliente Uno' "
                                       "WHERE Contador = ?"),
                        {cliente});
    }
    // The client picked in the NIF's look-up.
    void Elegir(Movimientos& v) {
        Servicios().brwLlamada = [&](const PeticionBrw&) {
            return QStringList{QStringLiteral("11111111H"), QString::number(cliente)};
        };
        QTest::mouseClick(v.Cmp(Nif), Qt::LeftButton);
        Tecla(Qt::Key_L, Qt::ControlModifier);
        Servicios().brwLlamada = nullptr;
        EXPECT_EQ(v.Cmp(ContadorCliPro)->text().toLongLong(), cliente);
        EXPECT_EQ(v.Cmp(Nombre)->text(), QStringLiteral("Cliente Uno"));
    }
    qint64 cliente = 0;
};

// A client picked from the look-up, then its NIF emptied or replaced by one whose adding is
// answered No, however the box changes (Delete, a cut, keys, a paste): the entry is stored with
// no NIF and no client, never with the NIF gone and the client's counter left.
TEST_F(ContadorCliente, ElContadorSigueALaCajaDelNif) {
    enum class Cambio { Suprimir, Cortar, Teclear, Pegar };
    const struct {
        const char* nombre;
        Cambio cambio;
        bool pregunta;
    } cambios[] = {{"Supr", Cambio::Suprimir, false},
                   {"Ctrl+X", Cambio::Cortar, false},
                   {"otro NIF tecleado, No", Cambio::Teclear, true},
                   {"otro NIF pegado, No", Cambio::Pegar, true}};
    for (const auto& c : cambios) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigoMov});
        auto v = Abrir();
        HastaNuevaEntrada(*v);
        TeclearEntrada(*v, QStringLiteral("1503"), QStringLiteral("121"));
        Elegir(*v);
        if (HasFatalFailure())
            return;
        v->Cmp(Nif)->selectAll();
        switch (c.cambio) {
        case Cambio::Suprimir: Tecla(Qt::Key_Delete); break;
        case Cambio::Cortar: Tecla(Qt::Key_X, Qt::ControlModifier); break;
        case Cambio::Teclear: QTest::keyClicks(v->Cmp(Nif), QStringLiteral("12345678Z")); break;
        case Cambio::Pegar:
            QGuiApplication::clipboard()->setText(QStringLiteral("12345678Z"));
            Tecla(Qt::Key_V, Qt::ControlModifier);
            break;
        }
        if (c.pregunta)
            guion.responder(Respuesta::No, kAltaCliPro, kCajaAlta);
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(v->Cmp(Nif)->text(), QString());
        EXPECT_EQ(v->Cmp(ContadorCliPro)->text(), QStringLiteral("0"));
        Tecla(Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString();
        EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
        const QList<qint64> g = Contadores();
        ASSERT_EQ(g.size(), 1);
        EXPECT_EQ(Columna(g[0], "NifClienteProveedor").toString(), QString());
        EXPECT_EQ(Columna(g[0], "ContadorClienteProveedor").toLongLong(), 0);
    }
}

// After Ctrl+N to another taxpayer, Repeat has no entry of that taxpayer's activity to repeat,
// and the NIF left in its box from the first taxpayer is looked up among the second one's
// clients when an entry typed with the mouse is saved: answered No, nothing is stored until the
// box is put right; the entry then stored carries the second activity's regime.
TEST_F(ContadorCliente, RepetirYNifTrasOtroContribuyente) {
    const QString otro = QStringLiteral("B2");
    instalacion.contribuyente(otro);
    RsContribuyentes.requery();
    DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, Epigrafe, "
                                   "Descripcion, RegimenIVA) VALUES (?, ?, ?, ?)"),
                    {otro, QStringLiteral("653"), QStringLiteral("Ferretería"), QStringLiteral("S")});
    DbDatos.execute(QStringLiteral("INSERT INTO Conceptos (Codigo, DescripcionIngreso1, "
                                   "IvaIngreso1, RentaIngreso1, [347Ingreso1]) VALUES (?, ?, ?, ?, ?)"),
                    {otro, QStringLiteral("Ventas B"), QStringLiteral("Sí"), QStringLiteral("Sí"),
                     QStringLiteral("Sí")});
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    TeclearEntrada(*v, QStringLiteral("1503"), QStringLiteral("121"));
    Elegir(*v);
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Contadores().size(), 1);

    Tecla(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(CampoConFoco(*v), Codigo);
    v->Cmp(Codigo)->selectAll();
    QTest::keyClicks(v->Cmp(Codigo), otro);
    Intro();
    ASSERT_EQ(CampoConFoco(*v), TipoActividad);
    {
        AlAbrirseModal<BrwMnt> grid([](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
        Intro();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return v->isActiveWindow(); }));
    ASSERT_EQ(CampoConFoco(*v), FechaE);
    Intro();
    ASSERT_EQ(CampoConFoco(*v), TipoIG);
    EXPECT_EQ(v->Cmp(RegimenIva)->text(), QStringLiteral("Simplificado"));
    // Nothing of the first taxpayer to repeat.
    Tecla(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(v->Cmp(Concepto)->text(), QString());
    EXPECT_EQ(v->Cmp(RegimenIva)->text(), QStringLiteral("Simplificado"));
    EXPECT_EQ(v->Cmp(Nombre)->text(), QString());

    // With the mouse: the day, the concept, the total; the NIF box still shows the first
    // taxpayer's client.
    EXPECT_EQ(v->Cmp(Nif)->text(), QStringLiteral("11111111H"));
    QTest::mouseClick(v->Cmp(Fecha), Qt::LeftButton);
    v->Cmp(Fecha)->selectAll();
    QTest::keyClicks(v->Cmp(Fecha), QStringLiteral("0104"));
    QTest::mouseClick(v->Cmp(NumConcepto), Qt::LeftButton);
    QTest::keyClicks(v->Cmp(NumConcepto), QStringLiteral("1"));
    QTest::mouseClick(v->Cmp(Total), Qt::LeftButton);
    EXPECT_EQ(v->Cmp(Concepto)->text(), QStringLiteral("Ventas B"));
    v->Cmp(Total)->selectAll();
    QTest::keyClicks(v->Cmp(Total), QStringLiteral("50"));
    guion.responder(Respuesta::No, kAltaCliPro, kCajaAlta);
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString();
    EXPECT_EQ(CampoConFoco(*v), Nif);
    const auto deOtro = [&] {
        return DbDatos.contarFilas(QStringLiteral("SELECT Codigo FROM Movimientos WHERE Codigo = ?"),
                                   {otro});
    };
    EXPECT_EQ(deOtro(), 0);
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
    ASSERT_EQ(deOtro(), 1);
    Recordset rs = DbDatos.openRecordset(
        QStringLiteral("SELECT NifClienteProveedor, ContadorClienteProveedor, RegimenIva, Concepto "
                       "FROM Movimientos WHERE Codigo = ?"),
        {otro}, TipoRecordset::Snapshot);
    EXPECT_EQ(rs.value(0).toString(), QString());
    EXPECT_EQ(rs.value(1).toLongLong(), 0);
    EXPECT_EQ(rs.value(2).toString(), QStringLiteral("S"));
    EXPECT_EQ(rs.value(3).toString(), QStringLiteral("Ventas B"));
}

// Repeat empties the cash criterion's collection, its amount, key, means and account with the
// dates: nothing of the entry before puts the new one in another quarter.
TEST_F(ContadorCliente, RepetirVaciaElCriterioDeCaja) {
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    TeclearEntrada(*v, QStringLiteral("1503"), QStringLiteral("121"));
    v->Cmp(FechaCobro)->setText(QStringLiteral("20/03"));
    v->Cmp(ImporteCobro)->setText(QStringLiteral("121,00"));
    v->Cmp(ClaveCaja)->setText(QStringLiteral("A"));
    v->Cmp(CuentaCaja)->setText(QStringLiteral("ES0012345678"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Contadores().size(), 1) << guion.textos().join(u'\n').toStdString();
    EXPECT_FALSE(Columna(Contadores()[0], "CuentaCriterioCaja").toString().isEmpty());
    Tecla(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(v->Cmp(Concepto)->text(), QStringLiteral("Ventas"));
    for (int i = FechaCobro; i <= CuentaCaja; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v->Cmp(i)->text(), QString());
    }
}

} // namespace
