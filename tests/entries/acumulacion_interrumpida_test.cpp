#include "entries/acumulacion.h"
#include "entries/libro_movimientos.h"
#include "libro_prueba.h"

#include "core/globales.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>

namespace {

const char* const kHijoAcumulacion = "RUK_PRUEBA_HIJO_ACUMULACION";
const char* const kDatosHijoAcumulacion = "RUK_PRUEBA_HIJO_ACUMULACION_DATOS";
const char* const kParadaAcumulacion = "RUK_PRUEBA_PARADA_ACUMULACION";
constexpr int kClientesGrandes = 300;

class AcumulacionInterrumpida : public LibroPrueba {
protected:
    // A large book: entries spread over the clients, amounts varied by the seed.
    void Libro(int entradas, int semilla) {
        Espacio().beginTrans();
        Recordset rs = DbDatos.openRecordset(QStringLiteral("Movimientos"));
        for (int i = 0; i < entradas; ++i) {
            rs.addNew();
            rs.setValue(QStringLiteral("Codigo"), kCodigoMov);
            rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
            rs.setValue(QStringLiteral("NumeroActividad"), actividad);
            rs.setValue(QStringLiteral("TipoIG"), i % 3 ? QStringLiteral("I") : QStringLiteral("G"));
            rs.setValue(QStringLiteral("RegimenIva"), QStringLiteral("G"));
            rs.setValue(QStringLiteral("Fecha"), QDate(2016, 1, 1).addDays(i % 366));
            rs.setValue(QStringLiteral("FechaFactura"), QDate(2016, 1, 1).addDays((i * 7) % 366));
            rs.setValue(QStringLiteral("ClaseMov"), i % 11 ? QStringLiteral("+") : QStringLiteral("A"));
            rs.setValue(QStringLiteral("NifClienteProveedor"), QStringLiteral("N%1").arg(i % kClientesGrandes));
            rs.setValue(QStringLiteral("ContadorClienteProveedor"), clientes_[i % kClientesGrandes]);
            const Importe base = Importe::desdeCentimos(1000 + (i * 37 + semilla) % 90000);
            rs.setValue(QStringLiteral("ImporteFactura"), QVariant::fromValue(base));
            rs.setValue(QStringLiteral("BaseImponible1"), QVariant::fromValue(base));
            rs.setValue(QStringLiteral("C3471"), QStringLiteral("Sí"));
            rs.setValue(QStringLiteral("IRPF1"), QStringLiteral("Sí"));
            rs.setValue(QStringLiteral("Metalico"), i % 5 ? QStringLiteral("No") : QStringLiteral("Sí"));
            rs.update();
        }
        rs.close();
        Espacio().commitTrans();
    }
    void Clientes() {
        for (int i = 0; i < kClientesGrandes; ++i)
            clientes_ << AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("N%1").arg(i), QStringLiteral("No"));
    }
    // Every total the run writes.
    QStringList Totales() { return Filas({"ClientesProveedores", "[Actividades Directas]"}); }
    PeticionAcumulacion Peticion() const {
        PeticionAcumulacion p;
        p.codigo = kCodigoMov;
        p.tipoActividad = QStringLiteral("D");
        p.numeroActividad = actividad;
        return p;
    }

    QList<qint64> clientes_;
};

// The child: runs the accumulation over the parent's files and stops for good inside it, before
// the write the parent chose, telling the parent so. Skipped unless run as the child.
TEST_F(AcumulacionInterrumpida, Hijo) {
    const QByteArray programa = qgetenv(kHijoAcumulacion);
    if (programa.isEmpty())
        GTEST_SKIP() << "solo como proceso hijo";
    CerrarBDs();
    PathAplicacion = QString::fromLocal8Bit(programa);
    PathDatos = QString::fromLocal8Bit(qgetenv(kDatosHijoAcumulacion));
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    actividad = Valor(QStringLiteral("SELECT Max(Contador) FROM [Actividades Directas] WHERE Codigo = ?"),
                      {kCodigoMov})
                    .toLongLong();
    const int parada = qgetenv(kParadaAcumulacion).toInt();
    PeticionAcumulacion p = Peticion();
    int escrituras = 0;
    p.antesDeEscribir = [&] {
        if (++escrituras == parada) {
            std::printf("parado %d\n", escrituras);
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        }
    };
    AcumularMovimientos(DbDatos, p);
    std::printf("terminado %d\n", escrituras);
    std::fflush(stdout);
}

// A process killed in the middle of the accumulation of a large book leaves the file whole and
// the totals of the previous complete run. One test a stop, so that each stays well inside the
// time a test is given on a busy machine: before the first client's write, the second's, a middle
// one's, the last one's and the activity's.
class AcumulacionMatada : public AcumulacionInterrumpida, public ::testing::WithParamInterface<int> {};

TEST_P(AcumulacionMatada, DejaLosTotalesAnteriores) {
    const int parada = GetParam();
    Clientes();
    Libro(20000, 0);
    AcumularMovimientos(DbDatos, Peticion());
    const QStringList previos = Totales();
    // More entries: a complete run now would change every client's totals.
    Libro(2000, 13);
    CerrarBDs();
    const QByteArray esperado = "parado " + QByteArray::number(parada);
    const QByteArray salida = CorrerHijoHasta(
        QStringLiteral("AcumulacionInterrumpida.Hijo"),
        {{QString::fromLatin1(kHijoAcumulacion), instalacion.programa()},
         {QString::fromLatin1(kDatosHijoAcumulacion), instalacion.datos()},
         {QString::fromLatin1(kParadaAcumulacion), QString::number(parada)}},
        esperado);
    ASSERT_TRUE(salida.contains(esperado)) << salida.toStdString();

    EXPECT_EQ(Integridad(instalacion.datos() + QStringLiteral("RUK16.MDB")), QStringLiteral("ok"));
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    EXPECT_EQ(Totales(), previos) << "parado en la escritura " << parada;
    AcumularMovimientos(DbDatos, Peticion());
    EXPECT_NE(Totales(), previos);
}

INSTANTIATE_TEST_SUITE_P(Paradas, AcumulacionMatada,
                         ::testing::Values(1, 2, kClientesGrandes / 2, kClientesGrandes, kClientesGrandes + 1));

} // namespace
