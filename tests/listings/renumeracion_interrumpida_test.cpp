#include "libro_prueba_listados.h"

#include "apoyo/danos_bd.h"
#include "core/globales.h"
#include "listings/renumeracion.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstdio>

namespace renumeracion_interrumpida {

const char* const kHijoRenum = "RUK_PRUEBA_HIJO_RENUMERACION";
const char* const kDatosHijoRenum = "RUK_PRUEBA_HIJO_RENUMERACION_DATOS";
const char* const kParadaRenum = "RUK_PRUEBA_PARADA_RENUMERACION";
constexpr int kFacturas = 10000;

class RenumeracionInterrumpida : public LibroListados {
protected:
    // A year of issued invoices of series A numbered 1 to 10,000 in date order.
    void Facturas() {
        Espacio().beginTrans();
        Recordset rs = DbDatos.openRecordset(QStringLiteral("Movimientos"));
        for (int i = 0; i < kFacturas; ++i) {
            rs.addNew();
            rs.setValue(QStringLiteral("Codigo"), kCodigoLibro);
            rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
            rs.setValue(QStringLiteral("NumeroActividad"), actividad);
            rs.setValue(QStringLiteral("TipoIG"), QStringLiteral("I"));
            rs.setValue(QStringLiteral("Fecha"), QDate(2016, 1, 1).addDays(i * 366 / kFacturas));
            rs.setValue(QStringLiteral("SerieFactura"), QStringLiteral("A"));
            rs.setValue(QStringLiteral("NumeroFactura"), QString::number(i + 1));
            rs.setValue(QStringLiteral("IvaDeducible1"), QStringLiteral("Sí"));
            rs.update();
        }
        rs.close();
        Espacio().commitTrans();
    }
    PeticionRenum Peticion() const {
        PeticionRenum p;
        p.codigo = kCodigoLibro;
        p.tipoActividad = QStringLiteral("D");
        p.actividad = actividad;
        p.desde = QDate(2016, 1, 1);
        p.hasta = QDate(2016, 12, 31);
        p.primero = 100001;
        return p;
    }
    // Every invoice's number, in counter order.
    QStringList Numeros() {
        QStringList r;
        DbDatos.recorrerFilas(QStringLiteral("SELECT NumeroFactura FROM Movimientos WHERE Codigo = ? "
                                             "ORDER BY Contador"),
                              {kCodigoLibro}, [&](const QVector<QVariant>& f) {
                                  r << f[0].toString();
                                  return true;
                              });
        return r;
    }
    // Runs the child until it says it stopped at the row (then kills it), or until it ends.
    void Hijo(int parada) {
        CerrarBDs();
        const QByteArray esperado = parada < 0 ? QByteArray("terminado") : "parado " + QByteArray::number(parada);
        const QByteArray salida = CorrerHijoHasta(
            QStringLiteral("RenumeracionInterrumpida.Hijo"),
            {{QString::fromLatin1(kHijoRenum), instalacion.programa()},
             {QString::fromLatin1(kDatosHijoRenum), instalacion.datos()},
             {QString::fromLatin1(kParadaRenum), QString::number(parada)}},
            esperado, parada >= 0);
        ASSERT_TRUE(salida.contains(esperado)) << salida.toStdString();
        EXPECT_EQ(DanosBd::Integridad(instalacion.datos() + QStringLiteral("RUK16.MDB")), QStringLiteral("ok"));
        ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    }
};

// The child: renumbers the parent's invoices and stops for good before the row the parent chose,
// telling the parent so; with no stop, it says when it ended. Skipped unless run as the child.
TEST_F(RenumeracionInterrumpida, Hijo) {
    const QByteArray programa = qgetenv(kHijoRenum);
    if (programa.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    CerrarBDs();
    PathAplicacion = QString::fromLocal8Bit(programa);
    PathDatos = QString::fromLocal8Bit(qgetenv(kDatosHijoRenum));
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    actividad = Ultimo(QStringLiteral("Actividades Directas"));
    const int parada = qgetenv(kParadaRenum).toInt();
    const PlanRenum plan = Renumerar(DbDatos, Peticion(), [&](int fila) {
        if (fila == parada) {
            std::printf("parado %d\n", fila);
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        }
    });
    std::printf("terminado %lld\n", static_cast<long long>(plan.cambios.size()));
    std::fflush(stdout);
}

// A process killed in the middle of renumbering 10,000 invoices leaves the file whole and every
// old number. One test a stop, so that each stays well inside the time a test is given on a busy
// machine.
class RenumeracionMatada : public RenumeracionInterrumpida, public ::testing::WithParamInterface<int> {};

TEST_P(RenumeracionMatada, DejaTodosLosNumerosAnteriores) {
    Facturas();
    const QStringList antes = Numeros();
    ASSERT_EQ(antes.size(), kFacturas);
    Hijo(GetParam());
    EXPECT_EQ(Numeros(), antes);
}

INSTANTIATE_TEST_SUITE_P(Paradas, RenumeracionMatada, ::testing::Values(0, 1, kFacturas / 2, kFacturas - 1));

// One let to end leaves every new one.
TEST_F(RenumeracionInterrumpida, SinMatarDejaTodosLosNumerosNuevos) {
    Facturas();
    Hijo(-1);
    const QStringList despues = Numeros();
    ASSERT_EQ(despues.size(), kFacturas);
    EXPECT_EQ(despues.first(), QStringLiteral("100001"));
    EXPECT_EQ(despues.last(), QStringLiteral("110000"));
}

} // namespace renumeracion_interrumpida
