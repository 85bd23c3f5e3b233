#include "utilities/copia_juntar.h"

#include "copia_prueba.h"
#include "utilities/copia_separar.h"
#include "utilities/piezas_copia.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <cstdio>

namespace {

const char* const kHijoRestauracion = "RUK_PRUEBA_HIJO_RESTAURACION";
const char* const kDatosHijoRestauracion = "RUK_PRUEBA_HIJO_RESTAURACION_DATOS";
const char* const kOrigenHijoRestauracion = "RUK_PRUEBA_HIJO_RESTAURACION_ORIGEN";
const char* const kParadaRestauracion = "RUK_PRUEBA_PARADA_RESTAURACION";
const char* const kEscritorRestauracion = "RUK_PRUEBA_ESCRITOR_RESTAURACION";

class RestauracionInterrumpida : public CopiaPrueba {
protected:
    // Runs one test of this program as a child with the variables given, waits until it says
    // espera and kills it. What it wrote.
    QByteArray MatarHijo(const char* prueba, const QList<QPair<const char*, QString>>& variables,
                         const QByteArray& espera) {
        QList<QPair<QString, QString>> entorno;
        for (const auto& [nombre, valor] : variables)
            entorno.append({QString::fromLatin1(nombre), valor});
        const QByteArray salida =
            CorrerHijoHasta(QStringLiteral("RestauracionInterrumpida.") + QString::fromLatin1(prueba),
                            entorno, espera);
        EXPECT_TRUE(salida.contains(espera)) << salida.toStdString();
        return salida;
    }

    // The database the pieces of the copy make.
    QByteArray Unida(const QString& fichero) const {
        QByteArray bytes;
        for (int i = 1; QFile::exists(carpeta() + PiezasCopia::NombrePieza(fichero, i)); ++i)
            bytes += Leer(carpeta() + PiezasCopia::NombrePieza(fichero, i));
        return bytes;
    }
};

// The child: restores the parent's copy into the parent's data directory and stops for good after
// the step the parent chose, telling the parent so. Skipped unless run as the child.
TEST_F(RestauracionInterrumpida, Hijo) {
    const QByteArray programa = qgetenv(kHijoRestauracion);
    if (programa.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    PathAplicacion = QString::fromLocal8Bit(programa);
    PathDatos = QString::fromLocal8Bit(qgetenv(kDatosHijoRestauracion));
    const int parada = qgetenv(kParadaRestauracion).toInt();
    int pasos = 0;
    const AvisosCopia avisos = AvisosQueParan(parada, pasos);
    const bool hecha =
        OpUnir(QString::fromLocal8Bit(qgetenv(kOrigenHijoRestauracion)), PathDatos, avisos);
    std::printf("terminado %d %d\n", pasos, hecha);
    std::fflush(stdout);
}

// A process killed at any step of a restore leaves each database either as it was or as the copy
// has it, whole; one replaced has its previous file kept in Seguridad/. The next restore then
// brings the copy back.
TEST_F(RestauracionInterrumpida, MatarEnCadaPasoDejaCadaBaseEnteraAntiguaONueva) {
    Agrandar();
    {
        Dialogos::Guion local;
        ASSERT_TRUE(OpSeparar(datos(), carpeta()));
    }
    const QMap<QString, QByteArray> nuevas{{general(), Unida(QStringLiteral("GEN16.MDB"))},
                                           {ruk(), Unida(QStringLiteral("RUK16.MDB"))}};
    Nombrar(QStringLiteral("EVA"));
    const QMap<QString, QByteArray> antiguas{{general(), Leer(general())}, {ruk(), Leer(ruk())}};
    // Each piece joined, each database checked, saved and replaced.
    const int piezas = static_cast<int>(LineasControl().size()) - 3;
    const int pasos = piezas + 3 * 2;
    const QString sello = QStringLiteral("20161109100509");
    for (int parada = 1; parada <= pasos; ++parada) {
        SCOPED_TRACE(parada);
        const QByteArray salida = MatarHijo("Hijo",
                                            {{kHijoRestauracion, instalacion.programa()},
                                             {kDatosHijoRestauracion, datos()},
                                             {kOrigenHijoRestauracion, carpeta()},
                                             {kParadaRestauracion, QString::number(parada)}},
                                            "parado " + QByteArray::number(parada) + ' ');
        if (HasFailure()) return;

        int reemplazadas = 0;
        for (auto b = antiguas.cbegin(); b != antiguas.cend(); ++b) {
            SCOPED_TRACE(b.key().toStdString());
            const QByteArray ahora = Leer(b.key());
            const bool nueva = ahora == nuevas.value(b.key());
            EXPECT_TRUE(nueva || ahora == b.value());
            EXPECT_TRUE(Integra(b.key()));
            if (nueva) {
                ++reemplazadas;
                EXPECT_TRUE(Leer(datos() + QStringLiteral("Seguridad/") +
                                 QFileInfo(b.key()).fileName() + u'.' + sello) == b.value());
                Grabar(b.key(), b.value());
            }
        }
        // Only the last two steps replace anything, the general database first.
        EXPECT_EQ(reemplazadas, qMax(0, parada - (pasos - 2))) << salida.toStdString();
        QDir(datos() + QStringLiteral("Seguridad")).removeRecursively();
    }
    EXPECT_EQ(Nombre(), QStringLiteral("EVA"));
    // Killed with the general database joined: it is left beside the one it was to replace.
    MatarHijo("Hijo",
              {{kHijoRestauracion, instalacion.programa()},
               {kDatosHijoRestauracion, datos()},
               {kOrigenHijoRestauracion, carpeta()},
               {kParadaRestauracion, QStringLiteral("2")}},
              "parado 2 unida");
    const QRegularExpression temporal(QStringLiteral("\\.MDB\\.[A-Za-z0-9]{6}$"));
    EXPECT_FALSE(Ficheros(datos()).filter(temporal).isEmpty());
    EXPECT_TRUE(OpUnir(carpeta(), datos()));
    EXPECT_EQ(Nombre(), QStringLiteral("ANA"));
    EXPECT_TRUE(Integra(ruk()));
    // The next one cleared them away.
    EXPECT_EQ(Ficheros(datos()).filter(temporal), QStringList{});
}

// The writer: another program of the family that changes the parent's data file and dies before
// its commit. Skipped unless run as the child.
TEST_F(RestauracionInterrumpida, HijoEscritor) {
    const QString fichero = qEnvironmentVariable(kEscritorRestauracion);
    if (fichero.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    EspacioTrabajo espacio;
    BaseDatos db = espacio.openDatabase(fichero, false, false, ConectarConClave());
    espacio.beginTrans();
    // More than the engine keeps in memory: part of the change reaches the file before the commit.
    db.execute(QStringLiteral("UPDATE Relleno SET Dato = ?"), {QByteArray(64 * 1024, 'z')});
    std::printf("escrito\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

// A data file left by a program that died in the middle of a change is saved as it was before the
// change, not half-changed: its journal is played back before the copy is taken.
TEST_F(RestauracionInterrumpida, CambioAMedioSeDeshaceAntesDeGuardar) {
    Agrandar();
    {
        Dialogos::Guion local;
        ASSERT_TRUE(OpSeparar(datos(), carpeta()));
    }
    Nombrar(QStringLiteral("EVA"));
    const QByteArray antes = Leer(ruk());
    const auto dato = [](const QString& fichero) {
        EspacioTrabajo espacio;
        BaseDatos db = espacio.openDatabase(fichero, false, true, ConectarConClave());
        Recordset rs =
            db.openRecordset(QStringLiteral("SELECT Dato FROM Relleno WHERE Numero = 0"));
        const QByteArray bytes = rs.value(0).toByteArray();
        rs.close();
        db.close();
        return bytes;
    };
    const QByteArray original = dato(ruk());
    MatarHijo("HijoEscritor", {{kEscritorRestauracion, ruk()}}, "escrito");
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(Leer(ruk()) != antes) << "el cambio no llegó al fichero";

    EXPECT_TRUE(OpUnir(carpeta(), datos()));
    const QString guardada = datos() + QStringLiteral("Seguridad/RUK16.MDB.20161109100509");
    EXPECT_TRUE(Integra(guardada));
    EXPECT_TRUE(dato(guardada) == original);
    EXPECT_EQ(Nombre(), QStringLiteral("ANA"));
    EXPECT_FALSE(QFile::exists(ruk() + QStringLiteral("-journal")));
}

} // namespace
