/*
 * Tests the repair window and the repair routine behind it. A fixture seeds a test installation
 * whose data database holds 400 partners, with the clock fixed so that the kept original always
 * has the same name. Each test damages a copy of the file with DanosBd or shrinks the drive, then
 * drives the window through a Dialogos::Guion that records every message shown and answers the
 * scripted questions. The tests check the message text and title, the rows left, the bytes of the
 * file and of its kept original, and the permissions in Seguridad/.
 */
#include "utilities/reparar_bd.h"

#include "apoyo/apoyo.h"
#include "apoyo/danos_bd.h"
#include "apoyo/disco_pequeno.h"
#include "core/copia_seguridad.h"
#include "core/informador_errores.h"
#include "core/instalacion_prueba.h"
#include "core/principal.h"
#include "platform/db/errores_jet.h"
#include "platform/ui/dialogos_guion.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/ui/reloj.h"
#include "utilities/reparacion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

// Named apart: the test files of this folder may share one unit.
namespace reparar_bd_prueba {

using namespace Reparacion;

using Dialogos::Respuesta;

// Every message these tests check carries this title.
const QString kTitulo = QStringLiteral("VUB Informática - Reparar Bases de Datos");

// The partners of one taxpayer, numbered, in the data database: enough rows for several pages.
void AnadirSocios(const QString& fichero, int cuantos) {
    EspacioTrabajo espacio;
    BaseDatos db = espacio.openDatabase(fichero, false, false, ConectarConClave());
    // One transaction, so all the rows are committed together rather than one write per insert.
    espacio.beginTrans();
    // Nif is the number padded to eight digits, so row 7 gets "00000007" and each row's Nif is
    // unique.
    for (int i = 0; i < cuantos; ++i)
        db.execute(QStringLiteral("INSERT INTO Socios (Codigo, Nif, Apellido1) VALUES (?, ?, ?)"),
                   {QStringLiteral("A1"), QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')),
                    QStringLiteral("Socio número %1 de la sociedad").arg(i)});
    espacio.commitTrans();
    db.close();
}

long Socios(BaseDatos& db) {
    return db.openRecordset(QStringLiteral("SELECT Count(*) FROM Socios")).value(0).toInt();
}

// If the file cannot be opened, readAll gives an empty array, which equals no real database.
QByteArray Bytes(const QString& fichero) {
    QFile f(fichero);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Only group and other read and write bits are checked; owner bits and execute bits do not matter.
bool Privado(const QString& f) {
    return (QFileInfo(f).permissions() &
            (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)) == 0;
}

// An installation whose data database holds 400 partners, at a fixed moment.
class RepararVentana : public ::testing::Test {
protected:
    // Members are built in declaration order, so instalacion exists before fichero reads
    // instalacion.datos(); reordering the fields would break this. The clock is fixed at
    // 2016-03-01 10:15:00.
    RepararVentana()
        : reloj(QDateTime(QDate(2016, 3, 1), QTime(10, 15, 0))),
          fichero(instalacion.datos() + QStringLiteral("RUK16.MDB")) {
        instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
        instalacion.sembrar();
        AnadirSocios(fichero, kSocios);
    }

    // With no name, this is the Seguridad/ folder itself, trailing slash included.
    QString seguridad(const QString& nombre = QString()) const {
        return instalacion.datos() + QStringLiteral("Seguridad/") + nombre;
    }
    // The kept original is the file name plus the fixed clock as yyyyMMddhhmmss: 2016-03-01
    // 10:15:00 gives 20160301101500.
    QString conservada() const { return seguridad(QStringLiteral("RUK16.MDB.20160301101500")); }

    // Opens its own workspace, so the connection is released when the function returns.
    long sociosEn(const QString& ruta) const {
        EspacioTrabajo e;
        BaseDatos db = e.openDatabase(ruta, false, true, ConectarConClave());
        return Socios(db);
    }

    static constexpr int kSocios = 400;
    RelojFijo reloj;
    InstalacionPrueba instalacion;
    QString fichero;
};

// Damages written into copies of the data database, repaired through the window: a damaged index
// is rebuilt and nothing is lost; a damaged page of a table loses its rows and says which; a
// damaged header saves nothing, and the window names the weekly copy and its date. Every message
// is titled with the window's caption; the window stays open for another file.
TEST_F(RepararVentana, DanosEnLaBaseDeDatos) {
    // The healthy bytes are written back before each case, so no case sees the repair done by the
    // one before.
    const QByteArray sana = Bytes(fichero);
    const QString finalConservada = QStringLiteral("\n\nLa base de datos tal como estaba se conserva en ") +
                                    conservada() + u'.';
    const QString semanal = seguridad(QStringLiteral("Ruk16.Mdb.Vub"));
    struct Caso {
        const char* nombre;
        // Returns the row numbers the damage destroys; an empty list means nothing should be lost.
        std::function<QList<qint64>()> danar; // the rows lost
        bool conSemanal = false;
    };
    const Caso casos[] = {
        {"indice",
         [&] {
             // Changes a key on the second leaf page of the Socios primary index. The index is
             // rebuilt from the table, so every row survives.
             DanosBd::CambiarClave(fichero, DanosBd::PaginasHoja(fichero, QStringLiteral("Socios|Principal"))[1]);
             return QList<qint64>();
         }},
        {"pagina de la tabla",
         [&] {
             // The third leaf page of the table is erased, and the rows it held become the
             // expected losses.
             const int hoja = DanosBd::PaginasHoja(fichero, QStringLiteral("Socios"))[2];
             const QList<qint64> filas = DanosBd::FilasDePagina(fichero, hoja);
             DanosBd::Borrar(fichero, hoja);
             return filas;
         }},
        {"cabecera con copia semanal",
         [&] {
             // With the header gone nothing can be read, so the repair must leave the file as it
             // is.
             DanosBd::BorrarCabecera(fichero);
             return QList<qint64>();
         },
         true},
        {"cabecera sin copia semanal",
         [&] {
             DanosBd::BorrarCabecera(fichero);
             return QList<qint64>();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears Seguridad/ so that neither a kept original nor a weekly copy from an earlier case
        // is found.
        QDir(seguridad()).removeRecursively();
        GrabarFicheroEntero(fichero, sana);
        if (c.conSemanal) {
            QDir().mkpath(seguridad());
            GrabarFicheroEntero(semanal, sana);
            QFile f(semanal);
            f.open(QIODevice::ReadWrite);
            // The modification time is the date the message shows: 22-02-2016.
            f.setFileTime(QDateTime(QDate(2016, 2, 22), QTime(9, 0)), QFileDevice::FileModificationTime);
        }
        const QList<qint64> perdidas = c.danar();
        const QByteArray danada = Bytes(fichero);
        // Both header cases are picked out by the prefix of their names.
        const bool nada = QString::fromLatin1(c.nombre).startsWith(u"cabecera");

        Dialogos::Guion guion;
        RepararBD ventana(fichero);
        ventana.show();
        // Button 1 starts the repair. The scripted dialogs return at once, so the whole run ends
        // inside click().
        ventana.CmOp(1)->click();

        // agotado() is true once every scripted answer has been used; this case scripts none.
        EXPECT_TRUE(guion.agotado());
        ASSERT_EQ(guion.mostrados().size(), 1);
        const auto& mensaje = guion.mostrados()[0];
        EXPECT_EQ(mensaje.titulo, kTitulo);
        EXPECT_EQ(mensaje.estilo, Dialogos::Icono::Informacion);
        if (nada) {
            EXPECT_EQ(mensaje.texto,
                      QStringLiteral("No se ha podido recuperar ningún dato de la base de datos ") +
                          fichero + QStringLiteral(".\n\n") +
                          (c.conSemanal
                               ? QStringLiteral("La última copia de seguridad semanal de esta base de "
                                                "datos es ") +
                                     semanal +
                                     QStringLiteral(", del 22-02-2016. Para recuperar los datos de "
                                                    "esa fecha, copie ese fichero en lugar de la base "
                                                    "de datos dañada, con el nombre RUK16.MDB.")
                               : QStringLiteral("No hay ninguna copia de seguridad semanal de esta "
                                                "base de datos.")));
            // When nothing is saved, the damaged file stays byte for byte and no original is kept.
            EXPECT_EQ(Bytes(fichero), danada);
            EXPECT_FALSE(QFileInfo::exists(conservada()));
        } else {
            QString esperado = QStringLiteral("Final del proceso de reparacón.");
            // The counts come from the lost list: with 20 rows lost, the text says 380 were
            // recovered and names the first and last lost rows.
            if (!perdidas.isEmpty())
                esperado += QStringLiteral("\n\nNo se han podido leer todos los registros de la base "
                                           "de datos:\n- Tabla 'Socios': se han recuperado %1 "
                                           "registros; no se han podido leer los registros %2 a %3.")
                                .arg(kSocios - perdidas.size())
                                .arg(perdidas.first())
                                .arg(perdidas.last());
            EXPECT_EQ(mensaje.texto, esperado + finalConservada);
            EXPECT_EQ(sociosEn(fichero), kSocios - perdidas.size());
            EXPECT_EQ(DanosBd::Integridad(fichero), QStringLiteral("ok"));
            // The kept file is the damaged one as it was, not the healthy bytes.
            EXPECT_EQ(Bytes(conservada()), danada);
            EXPECT_TRUE(Privado(conservada()));
            EXPECT_TRUE(Privado(seguridad()));
        }
        // After either outcome the window stays usable: visible, repair button enabled, progress
        // label hidden, and the field still naming the file.
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_TRUE(ventana.CmOp(1)->isEnabled());
        EXPECT_FALSE(ventana.Lb1()->isVisible());
        EXPECT_EQ(ventana.Cmp0()->text(), fichero);
    }
}

// A file that does not exist is told; the chooser puts the file chosen in the field as chosen.
TEST_F(RepararVentana, FicheroQueNoExisteYBuscar) {
    Dialogos::Guion guion;
    const QString otro = instalacion.datos() + QStringLiteral("Otra/ruk16.mdb");
    // Scripts the answer the file chooser will return.
    guion.responderTexto(otro);
    RepararBD ventana(instalacion.datos() + QStringLiteral("NOHAY.MDB"));
    ventana.show();
    // The missing file gives the first message; the chooser is the second shown.
    ventana.CmOp(1)->click();
    EXPECT_EQ(ventana.Image1()->toolTip(), QStringLiteral(" Buscar Fichero "));
    ventana.Image1()->click();
    ASSERT_EQ(guion.mostrados().size(), 2);
    EXPECT_EQ(guion.mostrados()[0].texto, QStringLiteral("No existe la base de datos en la partición informada."));
    EXPECT_EQ(guion.mostrados()[0].titulo, kTitulo);
    EXPECT_EQ(guion.mostrados()[1].tipo, Dialogos::Guion::Tipo::AbrirFichero);
    // The chooser is opened with the field's current text as its starting path.
    EXPECT_EQ(guion.mostrados()[1].texto, instalacion.datos() + QStringLiteral("NOHAY.MDB"));
    EXPECT_EQ(ventana.Cmp0()->text(), otro);
    EXPECT_TRUE(guion.agotado());
}

// The room the work needs: more than twice the file (the rebuilt file and the kept original)
// and 1,000,000 bytes.
TEST(EspacioReparacion, DosVecesElFicheroYUnMillon) {
    // fichero is the file size in bytes, libres the free bytes, basta the expected answer.
    struct Caso {
        qint64 fichero;
        double libres;
        bool basta;
    } casos[] = {
        {1000000, 3000001, true},  {1000000, 3000000, false}, {1000000, 2500000, false},
        {1000000, 2000001, false}, {0, 1000001, true},        {0, 1000000, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.fichero) + " / " + std::to_string(c.libres));
        EXPECT_EQ(Reparacion::EspacioSuficiente(c.fichero, c.libres), c.basta);
    }
}

// A drive without twice the file and 1,000,000 bytes free: told, and nothing is done.
TEST_F(RepararVentana, SinEspacioNoSeRepara) {
    DiscoPequeno disco(1024);
    // Skips the test where a small drive cannot be made.
    SALTAR_SIN_DISCO_PEQUENO(disco);
    const QString enDisco = disco.ruta(QStringLiteral("RUK16.MDB"));
    ASSERT_TRUE(QFile::copy(fichero, enDisco));
    const QByteArray antes = Bytes(enDisco);
    Dialogos::Guion guion;
    RepararBD ventana(enDisco);
    ventana.show();
    ventana.CmOp(1)->click();
    ASSERT_EQ(guion.mostrados().size(), 1);
    QString unidad = disco.ruta();
    // Drops the trailing separator, since the message names the drive without it.
    unidad.chop(1);
    EXPECT_EQ(guion.mostrados()[0].texto,
              QStringLiteral("En la unidad '") + unidad +
                  QStringLiteral("' no hay espacio suficiente para realizar los procesos de "
                                 "reparación y compactación de las bases de datos. Estos dos "
                                 "procesos no se realizarán."));
    EXPECT_EQ(guion.mostrados()[0].titulo, kTitulo);
    // Nothing was touched: same bytes, and no Seguridad/ folder created.
    EXPECT_EQ(Bytes(enDisco), antes);
    EXPECT_FALSE(QFileInfo::exists(seguridad()));
}

// A disk that fills up while the rebuilt file is written: the engine's error, the original as it
// was and nothing left beside it.
TEST_F(RepararVentana, DiscoLlenoDejaElOriginal) {
    DiscoPequeno disco(2048);
    SALTAR_SIN_DISCO_PEQUENO(disco);
    const QString enDisco = disco.ruta(QStringLiteral("RUK16.MDB"));
    ASSERT_TRUE(QFile::copy(fichero, enDisco));
    const QByteArray antes = Bytes(enDisco);
    // Fills the drive after the copy, so the repair fails while writing the rebuilt file.
    disco.llenar();
    // NumeroError runs the call and gives the number of the engine error it raised.
    EXPECT_EQ(NumeroError([&] { RepararCompactar(enDisco, ConectarConClave(), instalacion.datos()); }),
              ErroresJet::DiscoLleno);
    // Frees the space before the file is read back and the folder is listed.
    disco.vaciar();
    EXPECT_EQ(Bytes(enDisco), antes);
    QStringList ficheros = QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden);
    // The engine's journals are left out; only database files are compared.
    ficheros.removeIf([](const QString& f) { return f.endsWith(QStringLiteral("-journal")); });
    EXPECT_EQ(ficheros, QStringList{QStringLiteral("RUK16.MDB")});
}

// A start on a damaged data database: the repair is offered and accepted, the repair window opens
// on that file, repairs it, and the program opens with the rows that could be saved.
TEST_F(RepararVentana, ArranqueSobreUnaBaseDanada) {
    const QList<int> hojas = DanosBd::PaginasHoja(fichero, QStringLiteral("Socios"));
    // More than two leaf pages, so erasing the first still leaves rows to recover.
    ASSERT_GT(hojas.size(), 2);
    const QList<qint64> perdidas = DanosBd::FilasDePagina(fichero, hojas[0]);
    DanosBd::Borrar(fichero, hojas[0]);

    InformadorInteractivo interactivo;
    // The previous reporter is kept and put back at the end, so later tests do not inherit the
    // interactive one.
    InformadorErrores* anterior = InformadorErroresActual();
    InstalarInformadorErrores(&interactivo);
    RegistrarReparacion();
    Dialogos::Guion guion;
    // The one scripted answer: Si to the offer to repair the damaged database.
    guion.responder(Respuesta::Si, QStringLiteral("Se ha detectado que alguna tabla o base de datos está "
                                   "defectuosa, ¿desea repararla ahora?"));
    QString propuesto;
    // Runs when the repair window opens. It records the file proposed, starts the repair with
    // button 1, then presses button 0.
    AlAbrirse<RepararBD> reparar([&](RepararBD& ventana) {
        propuesto = ventana.Cmp0()->text();
        ventana.CmOp(1)->click();
        ventana.CmOp(0)->click();
    });
    Principal principal;
    principal.show();
    // Lets the start-up work queued on the event loop run, including the repair.
    QCoreApplication::processEvents();

    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(propuesto, fichero);
    // The weekly copy at the start finds the file damaged, then the opening does.
    ASSERT_EQ(guion.mostrados().size(), 4);
    EXPECT_EQ(guion.mostrados()[0].texto, AvisoBaseDanada(fichero));
    EXPECT_EQ(guion.mostrados()[1].texto,
              QStringLiteral("Socios está defectuosa o el formato de la base de datos es incorrecto."
                             "\n\nSalga de esta aplicación y ejecute el programa ReparaBD.Exe que "
                             "está en el directorio C:\\WINDOWS. Si el problema persiste anote este "
                             "error y contacte con VUB."));
    EXPECT_EQ(guion.mostrados()[3].texto,
              QStringLiteral("Final del proceso de reparacón.\n\nNo se han podido leer todos los "
                             "registros de la base de datos:\n- Tabla 'Socios': se han recuperado "
                             "%1 registros; no se han podido leer los registros %2 a %3.\n\nLa base "
                             "de datos tal como estaba se conserva en %4.")
                  .arg(kSocios - perdidas.size())
                  .arg(perdidas.first())
                  .arg(perdidas.last())
                  .arg(conservada()));
    EXPECT_EQ(guion.mostrados()[3].titulo, kTitulo);
    EXPECT_TRUE(principal.isVisible());
    // DbDatos is the database the program opened after the repair; its count shows only the lost
    // page's rows are gone.
    ASSERT_TRUE(DbDatos.isOpen());
    EXPECT_EQ(Socios(DbDatos), kSocios - perdidas.size());
    InstalarInformadorErrores(anterior);
}

} // namespace reparar_bd_prueba
