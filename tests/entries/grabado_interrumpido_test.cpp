#include "entries/libro_movimientos.h"
#include "libro_prueba.h"

#include "core/arranque.h"
#include "core/globales.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>

namespace {

const char* const kVariableHijo = "RUK_PRUEBA_HIJO_PROGRAMA";
const char* const kDatosHijo = "RUK_PRUEBA_HIJO_DATOS";

// The entry the child saves again and again, numbered in its description; each save also renames
// the client, in the same transaction.
CamposMov EntradaNumerada(const CamposMov& base, long n) {
    CamposMov c = base;
    c[9] = QStringLiteral("B1");
    c[10] = QStringLiteral("Cliente %1").arg(n);
    c[27] = QString::number(n);
    return c;
}

class GrabadoInterrumpido : public LibroPrueba {};

// The child: saves entries one after another, telling the parent each number stored, until it
// is killed. Skipped unless run as the child.
TEST_F(GrabadoInterrumpido, Hijo) {
    const QByteArray programa = qgetenv(kVariableHijo);
    if (programa.isEmpty())
        GTEST_SKIP() << "solo como proceso hijo";
    CerrarBDs();
    PathAplicacion = QString::fromLocal8Bit(programa);
    PathDatos = QString::fromLocal8Bit(qgetenv(kDatosHijo));
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    const qint64 act = Valor(QStringLiteral("SELECT Max(Contador) FROM [Actividades Directas] "
                                            "WHERE Codigo = ?"),
                             {kCodigoMov})
                           .toLongLong();
    long n = Valor(QStringLiteral("SELECT Count(*) FROM Movimientos WHERE Codigo = ?"), {kCodigoMov})
                 .toInt();
    for (;;) {
        ++n;
        GrabarMovimiento(DbDatos, EntradaNumerada(Entrada(), n), act, std::nullopt, Datos340());
        std::printf("%ld\n", n);
        std::fflush(stdout);
    }
}

// A save killed at any moment leaves the entry and its client's change both stored or both
// absent, and the file whole.
TEST_F(GrabadoInterrumpido, MatarAMitadDeGrabarNoDejaNadaAMedias) {
    AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("B1"), QStringLiteral("No"));
    for (int ronda = 0; ronda < 3; ++ronda) {
        CerrarBDs();
        QProcess hijo;
        QProcessEnvironment entorno = EntornoDeHijo();
        entorno.insert(QString::fromLatin1(kVariableHijo), instalacion.programa());
        entorno.insert(QString::fromLatin1(kDatosHijo), instalacion.datos());
        hijo.setProcessEnvironment(entorno);
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=GrabadoInterrumpido.Hijo")});
        ASSERT_TRUE(hijo.waitForStarted());
        const auto ultimoContado = [](const QByteArray& salida) {
            long n = 0;
            for (const QByteArray& l : salida.split('\n'))
                if (!l.isEmpty() && l.at(0) >= '0' && l.at(0) <= '9')
                    n = std::max(n, l.trimmed().toLong());
            return n;
        };
        const long objetivo = 15 + ronda * 7;
        QByteArray salida;
        while (ultimoContado(salida) < objetivo && hijo.state() == QProcess::Running) {
            hijo.waitForReadyRead(1000);
            salida += hijo.readAllStandardOutput();
        }
        ASSERT_GE(ultimoContado(salida), objetivo) << salida.toStdString();
        ::kill(static_cast<pid_t>(hijo.processId()), SIGKILL);
        hijo.waitForFinished();
        // The child goes on saving until the signal lands: what it told meanwhile counts too.
        salida += hijo.readAllStandardOutput();
        const long visto = ultimoContado(salida);

        // A kill inside a commit leaves its journal to be rolled back by the next open: the
        // program's, not a reader's.
        ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
        EXPECT_EQ(Integridad(instalacion.datos() + QStringLiteral("RUK16.MDB")), QStringLiteral("ok"));
        const long filas = Cuenta();
        // Whatever the child had told, and perhaps the one it was saving.
        EXPECT_GE(filas, visto);
        EXPECT_LE(filas, visto + 1);
        EXPECT_EQ(Cuenta(QStringLiteral(" AND ImporteFactura = ? AND BaseImponible1 = ? AND "
                                        "CuotaIva1 = ? AND Fecha = ?"),
                         {QVariant::fromValue(Euros("121")), QVariant::fromValue(Euros("100")),
                          QVariant::fromValue(Euros("21")), QDate(2016, 3, 15)}),
                  filas);
        EXPECT_EQ(Valor(QStringLiteral("SELECT Max(Val(Comentario)) FROM Movimientos WHERE Codigo = ?"),
                        {kCodigoMov})
                      .toLongLong(),
                  filas);
        EXPECT_EQ(Valor(QStringLiteral("SELECT Nombre FROM ClientesProveedores WHERE Codigo = ?"),
                        {kCodigoMov})
                      .toString(),
                  QStringLiteral("Cliente %1").arg(filas));
    }
}

} // namespace
