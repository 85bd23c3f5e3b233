#include "utilities/reparacion.h"

#include "apoyo/apoyo.h"
#include "apoyo/danos_bd.h"
#include "core/instalacion_prueba.h"
#include "platform/sistema/fichero_entero.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

// Named apart: the test files of this folder may share one unit.
namespace reparacion_interrumpida {

using namespace Reparacion;

const char* const kVariableHijo = "RUK_PRUEBA_HIJO_REPARACION";

QByteArray Bytes(const QString& fichero) {
    QFile f(fichero);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The files of a folder but the journals the layer keeps beside the databases there: a journal
// whose file is gone is a leftover.
QStringList Ficheros(const QString& carpeta) {
    QStringList r;
    for (const QString& f : QDir(carpeta).entryList(QDir::Files | QDir::Hidden)) {
        const QString base = f.chopped(qMin<qsizetype>(f.size(), 8));
        if (!f.endsWith(QStringLiteral("-journal")) || !QFile::exists(carpeta + base))
            r.append(f);
    }
    return r;
}

long Socios(const QString& fichero) {
    EspacioTrabajo e;
    return e.openDatabase(fichero, false, true, ConectarConClave())
        .openRecordset(QStringLiteral("SELECT Count(*) FROM Socios"))
        .value(0)
        .toInt();
}

// The child: repairs the file named, killing itself at the step numbered (every call of the
// progress is a step). Skipped unless run as the child.
TEST(ReparacionInterrumpida, Hijo) {
    const QStringList partes = QString::fromLocal8Bit(qgetenv(kVariableHijo)).split(u'|');
    if (partes.size() != 3)
        GTEST_SKIP() << "solo como proceso hijo";
    const int punto = partes[2].toInt();
    int paso = 0;
    RepararCompactar(partes[0], ConectarConClave(), partes[1], [&] {
        if (++paso == punto)
            ::kill(::getpid(), SIGKILL);
    });
    std::printf("fin\n");
}

// Killed at any step of a compaction (a sound file) or of a repair (a damaged page), the database
// is the old file or the new one, whole, and once it is the new one, the original is kept in
// Seguridad/. A repair run again afterwards ends well and leaves nothing behind.
TEST(ReparacionInterrumpida, MatarEnCualquierPasoDejaElViejoOElNuevo) {
    for (const bool danada : {false, true}) {
        SCOPED_TRACE(danada ? "reparacion" : "compactacion");
        InstalacionPrueba instalacion;
        instalacion.sembrar();
        const QString fichero = instalacion.datos() + QStringLiteral("RUK16.MDB");
        const QString seguridad = instalacion.datos() + QStringLiteral("Seguridad/");
        {
            EspacioTrabajo espacio;
            BaseDatos db = espacio.openDatabase(fichero, false, false, ConectarConClave());
            espacio.beginTrans();
            for (int i = 0; i < 300; ++i)
                db.execute(QStringLiteral("INSERT INTO Socios (Codigo, Nif) VALUES ('A1', ?)"),
                           {QString::number(i)});
            espacio.commitTrans();
        }
        long filasNuevas = 300;
        if (danada) {
            const int hoja = DanosBd::PaginasHoja(fichero, QStringLiteral("Socios"))[1];
            filasNuevas -= DanosBd::FilasDePagina(fichero, hoja).size();
            DanosBd::Borrar(fichero, hoja);
        }
        const QByteArray original = Bytes(fichero);

        // How many steps the whole work takes, on a copy.
        const QString otraCarpeta = instalacion.dir.ruta(QStringLiteral("copia/"));
        QDir().mkpath(otraCarpeta);
        GrabarFicheroEntero(otraCarpeta + QStringLiteral("RUK16.MDB"), original);
        int pasos = 0;
        RepararCompactar(otraCarpeta + QStringLiteral("RUK16.MDB"), ConectarConClave(), otraCarpeta,
                         [&] { ++pasos; });
        ASSERT_GT(pasos, 8);
        std::set<int> puntos{1, 2, pasos - 1, pasos};
        for (int i = 1; i < 8; ++i)
            puntos.insert(pasos * i / 8);

        int viejos = 0, nuevos = 0;
        for (const int punto : puntos) {
            SCOPED_TRACE(punto);
            GrabarFicheroEntero(fichero, original);
            QDir(seguridad).removeRecursively();
            QProcess hijo;
            QProcessEnvironment entorno = EntornoDeHijo();
            entorno.insert(QString::fromLatin1(kVariableHijo),
                           fichero + u'|' + instalacion.datos() + u'|' + QString::number(punto));
            hijo.setProcessEnvironment(entorno);
            hijo.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=ReparacionInterrumpida.Hijo")});
            ASSERT_TRUE(hijo.waitForFinished(60000));
            ASSERT_EQ(hijo.exitStatus(), QProcess::CrashExit) << hijo.readAll().toStdString();

            const QStringList guardados = Ficheros(seguridad);
            if (Bytes(fichero) == original) {
                ++viejos;
                EXPECT_LE(guardados.size(), 1);
            } else {
                ++nuevos;
                EXPECT_EQ(DanosBd::Integridad(fichero), QStringLiteral("ok"));
                EXPECT_EQ(Socios(fichero), filasNuevas);
                ASSERT_EQ(guardados.size(), 1);
                EXPECT_EQ(Bytes(seguridad + guardados[0]), original);
            }
            if (!danada) {
                EXPECT_EQ(DanosBd::Integridad(fichero), QStringLiteral("ok"));
            }

            // The user runs it again.
            RepararCompactar(fichero, ConectarConClave(), instalacion.datos());
            EXPECT_EQ(Socios(fichero), filasNuevas);
            EXPECT_EQ(Ficheros(instalacion.datos()), QStringList{QStringLiteral("GEN16.MDB")} +
                                                         QStringList{QStringLiteral("RUK16.MDB")});
        }
        // Both ends were met.
        EXPECT_GT(viejos, 0);
        EXPECT_GT(nuevos, 0);
    }
}

} // namespace reparacion_interrumpida
