#include "utilities/analizar_bd.h"

#include "apoyo/apoyo.h"
#include "apoyo/disco_pequeno.h"
#include "core/instalacion_prueba.h"
#include "platform/text/cp1252.h"
#include "platform/ui/dialogos_guion.h"
#include "platform/ui/reloj.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

// Named apart: the test files of this folder may share one unit.
namespace analizar_bd_prueba {

const QString kAviso = QStringLiteral(
    "\nIMPORTANTE !!!\n\n1. Para ejecutar sin problemas esta opción de menú se aconseja que nadie "
    "esté utilizando las bases de datos de la aplicación.\n    De esta forma se evitarán posibles "
    "bloqueos y errores en la compartición de datos.\n\n2. Este proceso analizará las bases de "
    "datos de la aplicación y revisará todos sus componentes: tablas, campos e índices.\n\n");
const QString kLimpia = QStringLiteral("- No se ha detectado ninguna anomalía en esta base de datos.");

QByteArray LeerTodo(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Lineas(const QListWidget* lista) {
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r.append(lista->item(i)->text());
    return r;
}

// An installation with both databases, at a fixed moment, the analysis window shown: its warning
// comes first.
class AnalizarVentana : public ::testing::Test {
protected:
    AnalizarVentana() : reloj(QDateTime(QDate(2016, 3, 1), QTime(10, 15, 0))) {
        instalacion.sembrar();
    }

    QString datos(const QString& nombre) const { return PathDatos + nombre; }

    // Shows the window and starts the analysis; what it showed, in order.
    void Analizar() {
        ventana.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(guion.mostrados().size(), 1);
        EXPECT_EQ(guion.mostrados()[0].texto, kAviso);
        EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Información"));
        EXPECT_EQ(guion.mostrados()[0].estilo, Dialogos::Icono::Exclamacion);
        EXPECT_EQ(ventana.LbMsg()->text(), QStringLiteral("Pulse INICIO para analizar las bases de datos"));
        ventana.CmOp(1)->click();
    }

    RelojFijo reloj;
    InstalacionPrueba instalacion;
    Dialogos::Guion guion;
    AnalizarBD ventana;
};

// Databases like their models: each has its clean line, the final message is titled
// "Información", no findings file is written, and, with nothing to mend, neither file is repaired
// nor compacted: nothing said of a repair, no copy of either kept.
TEST_F(AnalizarVentana, SinAnomalias) {
    const QByteArray general = LeerTodo(datos(QStringLiteral("GEN16.MDB")));
    const QByteArray ruk = LeerTodo(datos(QStringLiteral("RUK16.MDB")));
    Analizar();
    ASSERT_EQ(guion.mostrados().size(), 2);
    EXPECT_EQ(guion.mostrados()[1].texto, QStringLiteral("Final del análisis."));
    EXPECT_EQ(guion.mostrados()[1].titulo, QStringLiteral("Información"));
    EXPECT_EQ(Lineas(ventana.LsRes()),
              (QStringList{QStringLiteral("Base de Datos: ") + datos(QStringLiteral("GEN16.MDB")),
                           QString(), kLimpia, QString(),
                           QStringLiteral("Base de Datos: ") + datos(QStringLiteral("RUK16.MDB")),
                           QString(), kLimpia, QString()}));
    EXPECT_FALSE(ventana.LbMsg()->text().startsWith(QStringLiteral("Reparando")))
        << ventana.LbMsg()->text().toStdString();
    EXPECT_FALSE(QFileInfo::exists(datos(QStringLiteral("ANALISIS.TXT"))));
    EXPECT_FALSE(QFileInfo::exists(datos(QStringLiteral("Seguridad"))));
    EXPECT_TRUE(LeerTodo(datos(QStringLiteral("GEN16.MDB"))) == general);
    EXPECT_TRUE(LeerTodo(datos(QStringLiteral("RUK16.MDB"))) == ruk);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_TRUE(guion.agotado());
}

// A database that lost a table is mended, then repaired and compacted with its original kept;
// the sound one beside it is left alone.
TEST_F(AnalizarVentana, SoloSeReparaLoQueSeCambia) {
    {
        EspacioTrabajo e;
        e.openDatabase(datos(QStringLiteral("RUK16.MDB")), false, false, ConectarConClave())
            .execute(QStringLiteral("DROP TABLE [Movimientos]"));
    }
    Analizar();
    EXPECT_EQ(ventana.LbMsg()->text(),
              QStringLiteral("Reparando ... ") + datos(QStringLiteral("RUK16.MDB")));
    EXPECT_EQ(QDir(datos(QStringLiteral("Seguridad"))).entryList(QDir::Files, QDir::Name),
              QStringList{QStringLiteral("RUK16.MDB.20160301101500")});
}

// A table the user lost: it comes back, the final message is titled "Observación" and names the
// findings file, written to the data directory in the program's code page, CR LF, owner-only.
TEST_F(AnalizarVentana, ConHallazgos) {
    {
        EspacioTrabajo e;
        e.openDatabase(datos(QStringLiteral("RUK16.MDB")), false, false, ConectarConClave())
            .execute(QStringLiteral("DROP TABLE [Movimientos]"));
    }
    Analizar();
    const QString fichero = datos(QStringLiteral("ANALISIS.TXT"));
    ASSERT_EQ(guion.mostrados().size(), 2);
    EXPECT_EQ(guion.mostrados()[1].texto,
              QStringLiteral("Final del análisis.\n\nEl resultado del análisis se ha guardado en el "
                             "fichero ") + fichero + u'.');
    EXPECT_EQ(guion.mostrados()[1].titulo, QStringLiteral("Observación"));
    const QStringList lineas{
        QStringLiteral("Fichero: ") + fichero,
        QStringLiteral("Fecha:   01-03-2016"),
        QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral("RESULTADO DEL ANALISIS DE LAS BASES DE DATOS"),
        QStringLiteral("--------------------------------------------"),
        QStringLiteral(" "),
        QStringLiteral("Base de Datos: ") + datos(QStringLiteral("GEN16.MDB")),
        QString(),
        kLimpia,
        QString(),
        QStringLiteral("Base de Datos: ") + datos(QStringLiteral("RUK16.MDB")),
        QString(),
        QStringLiteral("- Se ha añadido la tabla 'Movimientos'."),
        QString(),
    };
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    EXPECT_EQ(f.readAll(), CodificarCp1252(texto));
    EXPECT_EQ(QFileInfo(fichero).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EspacioTrabajo e;
    EXPECT_TRUE(e.openDatabase(datos(QStringLiteral("RUK16.MDB")), false, true, ConectarConClave())
                    .tableDefs()
                    .contains(QStringLiteral("Movimientos")));
}

// A drive without room for the repair and compaction: each file is told and left as it was; the
// analysis itself still runs.
TEST_F(AnalizarVentana, SinEspacioSoloAnaliza) {
    DiscoPequeno disco(1024);
    SALTAR_SIN_DISCO_PEQUENO(disco);
    const QString datosInstalados = PathDatos;
    PathDatos = disco.ruta(QStringLiteral("Datos/"));
    QDir().mkpath(PathDatos);
    for (const char* nombre : {"GEN16.MDB", "RUK16.MDB"})
        ASSERT_TRUE(QFile::copy(datosInstalados + QString::fromLatin1(nombre), datos(QString::fromLatin1(nombre))));
    // Something to mend in each, or neither would be repaired.
    {
        EspacioTrabajo e;
        e.openDatabase(datos(QStringLiteral("GEN16.MDB")), false, false, ConectarConClave())
            .execute(QStringLiteral("DROP TABLE [Avisos]"));
        e.openDatabase(datos(QStringLiteral("RUK16.MDB")), false, false, ConectarConClave())
            .execute(QStringLiteral("DROP TABLE [Movimientos]"));
    }
    Analizar();
    QString unidad = disco.ruta();
    unidad.chop(1);
    const QString sinEspacio = QStringLiteral("En la unidad '") + unidad +
                               QStringLiteral("' no hay espacio suficiente para realizar los procesos "
                                              "de reparación y compactación de las bases de datos. "
                                              "Estos dos procesos no se realizarán.");
    ASSERT_EQ(guion.mostrados().size(), 4);
    for (int i : {1, 2}) {
        EXPECT_EQ(guion.mostrados()[i].texto, sinEspacio);
        EXPECT_EQ(guion.mostrados()[i].titulo, QStringLiteral("Información"));
    }
    EXPECT_TRUE(guion.mostrados()[3].texto.startsWith(QStringLiteral("Final del análisis.")));
    EXPECT_EQ(Lineas(ventana.LsRes()).size(), 8);
    EXPECT_FALSE(QFileInfo::exists(datos(QStringLiteral("Seguridad"))));
}

// "&Salir" closes the window without analysing.
TEST_F(AnalizarVentana, SalirNoAnaliza) {
    ventana.show();
    QCoreApplication::processEvents();
    ventana.CmOp(0)->click();
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(guion.mostrados().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(datos(QStringLiteral("Seguridad"))));
}

} // namespace analizar_bd_prueba
