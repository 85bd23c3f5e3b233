#include "utilities/traspaso_contribuyente.h"

#include "traspaso_prueba.h"

#include "apoyo/danos_bd.h"
#include "core/contribuyente_actual.h"
#include "core/arranque.h"
#include "core/globales.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <map>

// Named apart: the test files of this folder are compiled in batches.
namespace traspaso_interrumpido {

const char* const kHijoTraspaso = "RUK_PRUEBA_HIJO_TRASPASO";
const char* const kDatosHijoTraspaso = "RUK_PRUEBA_HIJO_TRASPASO_DATOS";
const char* const kParadaTraspaso = "RUK_PRUEBA_PARADA_TRASPASO";
const QStringList kCodigos = {QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")};

class TraspasoInterrumpido : public TraspasoPrueba {
protected:
    // Every row of a taxpayer in this year's databases.
    static QStringList DelContribuyente(const QString& codigo) {
        QStringList r;
        for (const TablaContribuyente& t : TablasDeContribuyente())
            r += Filas(t.general ? DbGeneral : DbDatos,
                       QStringLiteral("SELECT * FROM [") + t.tabla +
                           QStringLiteral("] WHERE Codigo = ?"),
                       {CodigoEnTabla(t.tabla, codigo)});
        r += Filas(DbDatos, QStringLiteral("SELECT * FROM CodigosTraspasados WHERE Codigo = ?"),
                   {codigo});
        return r;
    }
    std::map<QString, QStringList> Estado() const {
        std::map<QString, QStringList> r;
        for (const QString& c : kCodigos)
            r[c] = DelContribuyente(c);
        return r;
    }
    QString Fichero(const char* nombre) const {
        return instalacion.datos() + QString::fromLatin1(nombre);
    }
    // This year's files put back as they were before any transfer.
    void Reponer() const {
        for (const char* nombre : {"GEN16.MDB", "RUK16.MDB"}) {
            QFile::remove(Fichero(nombre));
            QFile::copy(Fichero(nombre) + QStringLiteral(".antes"), Fichero(nombre));
        }
    }
};

// The child: carries the codes over the parent's files and stops for good before the step the
// parent chose, telling the parent so. Skipped unless run as the child. It makes no files of its
// own, none to be left behind when it is killed: the parent's environment names its directories.
TEST(TraspasoInterrumpidoHijo, Hijo) {
    const QByteArray programa = qgetenv(kHijoTraspaso);
    if (programa.isEmpty())
        GTEST_SKIP() << "solo como proceso hijo";
    FijarIdentificadores();
    PathAplicacion = QString::fromLocal8Bit(programa);
    PathDatos = QString::fromLocal8Bit(qgetenv(kDatosHijoTraspaso));
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    const int parada = qgetenv(kParadaTraspaso).toInt();
    int pasos = 0;
    SeguimientoTraspaso s;
    s.antesDeTabla = [&](const QString&) {
        if (++pasos == parada) {
            std::printf("parado %d\n", pasos);
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        }
    };
    {
        EjercicioAnterior anterior(PathDatos);
        QStringList ausentes;
        for (const QString& c : kCodigos)
            TraspasarFicheros(Espacio(), DbGeneral, DbDatos, anterior, c, FicherosTraspaso::Todos,
                              kMomentoTraspaso, ausentes, s);
    }
    CerrarBDs();
    PathAplicacion.clear();
    PathDatos.clear();
    std::printf("terminado %d\n", pasos);
    std::fflush(stdout);
}

// A process killed in the middle of a transfer leaves both files whole and each taxpayer as it
// was before or as the complete transfer leaves it, never in between.
TEST_F(TraspasoInterrumpido, MatarAMitadDejaCadaContribuyenteEntero) {
    EspacioAnterior().beginTrans();
    for (const QString& c : kCodigos) {
        Contribuyente15(c, QStringLiteral("DE 2015"));
        for (int i = 0; i < 5; ++i)
            Alta(ruk15, QStringLiteral("Actividades Directas"),
                 {{"Codigo", c}, {"Epigrafe", QString::number(600 + i)}});
        Alta(ruk15, QStringLiteral("Modulos Empresariales"),
             {{"Codigo", c}, {"Epigrafe", QStringLiteral("4531")}});
        for (int i = 0; i < 300; ++i)
            Alta(ruk15, QStringLiteral("ClientesProveedores"),
                 {{"Codigo", c}, {"Nif", QStringLiteral("N%1").arg(i)},
                  {"Nombre", QStringLiteral("Cliente %1 de 2015").arg(i)}});
    }
    EspacioAnterior().commitTrans();
    CerrarAnterior();
    for (const QString& c : kCodigos.mid(0, 2)) {
        Contribuyente16(c, QStringLiteral("DE 2016"));
        Alta(DbDatos, QStringLiteral("ClientesProveedores"),
             {{"Codigo", c}, {"Nif", QStringLiteral("VIEJO")}});
    }
    CerrarBDs();
    for (const char* nombre : {"GEN16.MDB", "RUK16.MDB"})
        ASSERT_TRUE(QFile::copy(Fichero(nombre), Fichero(nombre) + QStringLiteral(".antes")));

    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    const auto antes = Estado();
    int pasos = 0; // the steps of one code's transfer, the same for each
    SeguimientoTraspaso contar;
    contar.antesDeTabla = [&](const QString&) { ++pasos; };
    for (const QString& c : kCodigos)
        ASSERT_TRUE(Traspasar(c, FicherosTraspaso::Todos, contar).traspasado);
    ASSERT_EQ(pasos % 3, 0);
    pasos /= 3;
    const auto despues = Estado();
    CerrarBDs();

    // Before the first code's first step, in the middle of the first, before the second's last
    // step, in the middle of the last.
    for (const int parada : {1, pasos / 2, 2 * pasos, 2 * pasos + pasos / 2}) {
        SCOPED_TRACE(parada);
        Reponer();
        const QByteArray esperado = "parado " + QByteArray::number(parada);
        const QByteArray salida = CorrerHijoHasta(
            QStringLiteral("TraspasoInterrumpidoHijo.Hijo"),
            {{QString::fromLatin1(kHijoTraspaso), instalacion.programa()},
             {QString::fromLatin1(kDatosHijoTraspaso), instalacion.datos()},
             {QString::fromLatin1(kParadaTraspaso), QString::number(parada)}},
            esperado);
        ASSERT_TRUE(salida.contains(esperado)) << salida.toStdString();

        EXPECT_EQ(DanosBd::Integridad(Fichero("RUK16.MDB")), QStringLiteral("ok"));
        EXPECT_EQ(DanosBd::Integridad(Fichero("GEN16.MDB")), QStringLiteral("ok"));
        ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
        int completos = 0;
        for (const QString& c : kCodigos) {
            SCOPED_TRACE(c.toStdString());
            const QStringList ahora = DelContribuyente(c);
            EXPECT_TRUE(ahora == antes.at(c) || ahora == despues.at(c));
            completos += ahora == despues.at(c) && ahora != antes.at(c);
        }
        // The codes before the one stopped are carried; that one and the rest are not.
        EXPECT_EQ(completos, (parada - 1) / pasos);
        CerrarBDs();
    }
}

} // namespace traspaso_interrumpido
