/*
 * Drives the code exchange windows as a user would: exporting and importing through
 * TraspasarCodigos, and changing or duplicating through CambiarDuplicarCodigo. The tests then
 * compare the taxpayers' rows read with FilasDe against snapshots taken before. A Dialogos::Guion
 * collects each message box shown and supplies scripted answers. Each test ends by comparing the
 * boxes shown and checking that every scripted answer was used. The fixture seeds an installation
 * and opens the program's own databases. The two low-space tests build the same setup by hand on a
 * DiscoPequeno and skip when such a disk cannot be made.
 */
#include "utilities/cambiar_duplicar_codigo.h"
#include "utilities/traspasar_codigos.h"

#include "apoyo/disco_pequeno.h"
#include "intercambio_prueba.h"
#include "listings/limites_cod.h"
#include "maintenance/selec_codigo.h"
#include "maintenance/selec_codigos_ascii.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/datos_contribuyente.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace intercambio_ventanas {

// Registered with gtest during static initialisation. The pointer is kept only so that the call
// runs.
[[maybe_unused]] const auto* const kEspacioIntercambio =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

class IntercambioVentanas : public ::testing::Test {
protected:
    // Seeds the installation, then opens the databases. A failure to open is recorded with EXPECT,
    // so the test body still runs.
    IntercambioVentanas() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        RegistrarGestionCodigos();
    }

    // "titulo: texto" of each box shown.
    QStringList Mostrados() const {
        QStringList vistos;
        // A box with an empty title gives ": text", as the first expected entry of
        // ExportarImportarYDuplicar shows.
        for (const auto& m : guion.mostrados()) vistos << m.titulo + QStringLiteral(": ") + m.texto;
        return vistos;
    }

    // Reads through the program's open DbGeneral and DbDatos, so it sees what the windows wrote.
    QMap<QString, QStringList> Filas(const QString& codigo) { return FilasDe(DbGeneral, DbDatos, codigo); }

    InstalacionPrueba instalacion;
    // Holds the scripted answers and the record of shown boxes that mostrados() and agotado()
    // report on.
    Dialogos::Guion guion;
};

// Through the menu's windows: "Exportar" with the code range of LimitesCod writes one file per
// taxpayer; "Importar" in another data directory, through SelecCodigosASCII, brings the same rows;
// "Duplicar" copies one under a new code; "Cambiar" of a code another program uses is refused.
TEST_F(IntercambioVentanas, ExportarImportarYDuplicar) {
    // A1 gets 3 rows per multi-row table (counters from 100), and EA1 gets 2 (counters from 300).
    LlenarContribuyente(Espacio(), DbGeneral, DbDatos, QStringLiteral("A1"), 3, 100);
    LlenarContribuyente(Espacio(), DbGeneral, DbDatos, QStringLiteral("EA1"), 2, 300);
    // Refreshes the taxpayer recordset after the direct inserts.
    RsContribuyentes.requery();
    const auto a1 = Filas(QStringLiteral("A1"));
    const auto ea1 = Filas(QStringLiteral("EA1"));
    const QString ruk = instalacion.dir.ruta(QStringLiteral("intercambio"));

    {
        // The callback runs once the window opened by Opciones::Abrir in mode "E" appears.
        AlAbrirse<TraspasarCodigos> exportar([&](TraspasarCodigos& v) {
            EXPECT_EQ(v.windowTitle(), QStringLiteral("Exportar Códigos "));
            EXPECT_EQ(v.Cmp(0)->text(), PathDatos);
            EXPECT_EQ(v.Cmp(1)->text(), QDir::homePath() + QStringLiteral("/RUK/"));
            EXPECT_TRUE(v.ChAviso()->isChecked());
            v.Cmp(1)->setText(ruk);
            // The folder is missing: made after the question.
            guion.responder(Dialogos::Respuesta::Si,
                            QStringLiteral("La partición Destino no existe. ¿Desea crearla ahora?"));
            // The range dialog proposes "ZZZZZZZZZ" as its upper bound. Clicking its CmOp(1)
            // accepts the full range.
            AlMostrarse<LimitesCod> limites([](LimitesCod& l) {
                EXPECT_EQ(l.Cmp(1)->text(), QStringLiteral("ZZZZZZZZZ"));
                QTest::mouseClick(l.CmOp(1), Qt::LeftButton);
            });
            // Starts the export. The nested callbacks answer the folder question and the range
            // dialog along the way.
            QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
            EXPECT_TRUE(limites.vista);
            // After the run the button is enabled again and the label is cleared.
            EXPECT_TRUE(v.CmOp(1)->isEnabled());
            EXPECT_TRUE(v.LbTras()->text().isEmpty());
            QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
        });
        Opciones::Abrir(Apertura(QStringLiteral("TraspasarCodigos"), QStringLiteral("T"), QStringLiteral("E")));
    }
    // One file per taxpayer, named after its code.
    EXPECT_TRUE(QFile::exists(ruk + QStringLiteral("/A1.RUK")));
    EXPECT_TRUE(QFile::exists(ruk + QStringLiteral("/EA1.RUK")));

    // Another data directory.
    CerrarBDs();
    // Fresh template databases in a new folder, so the import lands in empty tables.
    PathDatos = instalacion.dir.ruta(QStringLiteral("otros/"));
    QDir().mkpath(PathDatos);
    for (const char* nombre : {"GEN16.MDB", "RUK16.MDB"})
        QFile::copy(instalacion.plantilla(QString::fromLatin1(nombre)), PathDatos + QString::fromLatin1(nombre));
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    {
        AlAbrirse<TraspasarCodigos> importar([&](TraspasarCodigos& v) {
            EXPECT_EQ(v.windowTitle(), QStringLiteral("Importar Códigos "));
            EXPECT_EQ(v.Cmp(0)->text(), CarpetaIntercambio());
            EXPECT_EQ(v.Cmp(1)->text(), PathDatos);
            v.Cmp(0)->setText(ruk);
            AlAbrirse<SelecCodigosASCII> eleccion([](SelecCodigosASCII& s) {
                // Both exported files are offered for selection.
                EXPECT_EQ(s.LsLimites()->count(), 2);
                QTest::mouseClick(s.CmOp(1), Qt::LeftButton);
            });
            QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
            // The source folder text gains a trailing slash during the run.
            EXPECT_EQ(v.Cmp(0)->text(), ruk + u'/');
            QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
        });
        Opciones::Abrir(Apertura(QStringLiteral("TraspasarCodigos"), QStringLiteral("T"), QStringLiteral("I")));
    }
    // Imported rows match the exported ones field by field, and so do EA1's.
    EXPECT_EQ(Filas(QStringLiteral("A1")), a1);
    EXPECT_EQ(Filas(QStringLiteral("EA1")), ea1);

    {
        AlAbrirse<CambiarDuplicarCodigo> duplicar([&](CambiarDuplicarCodigo& v) {
            EXPECT_EQ(v.windowTitle(), QStringLiteral("Duplicar un Código"));
            // Typed with spaces and lowercase, which the window trims and uppercases after Return.
            Teclear(v.Cmp(0), QStringLiteral(" a1"));
            Teclear(v.Cmp(1), QStringLiteral("c3 "));
            QTest::keyClick(v.Cmp(1), Qt::Key_Return);
            EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("A1"));
            EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("C3"));
            QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
        });
        Opciones::Abrir(Apertura(QStringLiteral("CambiarDuplicarCodigo"), QStringLiteral("D")));
    }
    const auto c3 = Filas(QStringLiteral("C3"));
    // The duplicate has as many rows as A1: 3 in each multi-row table, as filled. A1 and EA1 stay
    // unchanged.
    EXPECT_EQ(CuantasFilas(c3), CuantasFilas(a1));
    EXPECT_EQ(c3[QStringLiteral("Movimientos")].size(), 3);
    EXPECT_EQ(c3[QStringLiteral("Liquidaciones")].size(), 3);
    EXPECT_EQ(Filas(QStringLiteral("A1")), a1);
    EXPECT_EQ(Filas(QStringLiteral("EA1")), ea1);

    // LlenarContribuyente sets Apl1 to 1 and the other Apl fields to 0. Setting Apl2 marks C3 as
    // used by another application, which the change must refuse.
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Apl2 = 1 WHERE Codigo = 'C3'"));
    RsContribuyentes.requery();
    const auto c3Otra = Filas(QStringLiteral("C3"));
    {
        AlAbrirse<CambiarDuplicarCodigo> cambiar([&](CambiarDuplicarCodigo& v) {
            EXPECT_EQ(v.windowTitle(), QStringLiteral("Cambiar de Código"));
            Teclear(v.Cmp(0), QStringLiteral("C3"));
            Teclear(v.Cmp(1), QStringLiteral("D4"));
            QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
            QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
        });
        Opciones::Abrir(Apertura(QStringLiteral("CambiarDuplicarCodigo"), QStringLiteral("C")));
    }
    // A refused change leaves C3 as it was and creates no D4.
    EXPECT_TRUE(Filas(QStringLiteral("C3")) == c3Otra);
    EXPECT_EQ(CuantasFilas(Filas(QStringLiteral("D4"))), 0);

    const QString fin = QStringLiteral("Información: El proceso ha finalizado correctamente.");
    // The folder question comes first. Export, import and duplicate each end with the same final
    // box. The refusal comes last.
    EXPECT_EQ(Mostrados(),
              (QStringList{QStringLiteral(": La partición Destino no existe. ¿Desea crearla ahora?"), fin, fin, fin,
                           QStringLiteral("Información: El código actual está siendo utilizado en otras "
                                          "aplicaciones.\rNo se permite cambiarlo sólo duplicarlo.")}));
    // Lists the unused scripted texts when any answer was not consumed.
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// After every change of code the last code used, which the code dialogs propose, names the code
// the taxpayer has now; a duplication leaves it, and so does a change of another taxpayer.
TEST_F(IntercambioVentanas, UltimoCodigoTrasCadaCambio) {
    struct Caso {
        const char* modo;
        const char* actual;
        const char* nuevo;
        const char* ultimoAntes;
        const char* ultimoDespues;
    };
    // The cases run in order on one taxpayer: A1 becomes B1, then C1. Duplicating C1 into D1 keeps
    // "C1" as the last code. Changing D1 into E1 while the last code is C1 also leaves "C1". The
    // second case stores "b1" lowercase and still counts as the code being changed.
    const Caso casos[] = {
        {"C", "A1", "B1", "A1", "B1"},
        {"C", " b1", "c1 ", "b1", "C1"}, // typed in other letters: the same code
        {"D", "C1", "D1", "C1", "C1"},
        {"C", "D1", "E1", "C1", "C1"},   // another taxpayer's change
    };
    LlenarContribuyente(Espacio(), DbGeneral, DbDatos, QStringLiteral("A1"), 1);
    RsContribuyentes.requery();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modo) + " " + c.actual + " -> " + c.nuevo);
        // Each case starts from its own stored last code rather than the one the previous case
        // left.
        instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), QString::fromLatin1(c.ultimoAntes));
        guion.responder(Dialogos::Respuesta::Aceptar,
                        QStringLiteral("El proceso ha finalizado correctamente."),
                        {.titulo = QStringLiteral("Información")});
        {
            AlAbrirse<CambiarDuplicarCodigo> ventana([&](CambiarDuplicarCodigo& v) {
                Teclear(v.Cmp(0), QString::fromLatin1(c.actual));
                Teclear(v.Cmp(1), QString::fromLatin1(c.nuevo));
                QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
                QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
            });
            Opciones::Abrir(Apertura(QStringLiteral("CambiarDuplicarCodigo"),
                                     QString::fromLatin1(c.modo)));
        }
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(instalacion.leerIni(QStringLiteral("UltimoCodigoRUK")),
                  QString::fromLatin1(c.ultimoDespues));
        // Opening the code dialog shows which code it proposes. processEvents lets its show-time
        // code fill the field.
        SelecCodigo dialogo;
        dialogo.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogo.Cmp(0)->text(), QString::fromLatin1(c.ultimoDespues));
        dialogo.reject();
    }
    // After the chain A1 has no rows, and its data lives under C1 or E1.
    EXPECT_EQ(CuantasFilas(Filas(QStringLiteral("A1"))), 0);
    EXPECT_GT(CuantasFilas(Filas(QStringLiteral("B1"))) + CuantasFilas(Filas(QStringLiteral("C1"))), 0);
}

// An import over an existing taxpayer asks first (No keeps it); a file that is not valid is told
// with its line and changes nothing.
TEST_F(IntercambioVentanas, ImportarPreguntaYRechazaFicheroMalo) {
    // Both taxpayers use the same counters, since they live under different codes.
    LlenarContribuyente(Espacio(), DbGeneral, DbDatos, QStringLiteral("A1"), 2, 100);
    LlenarContribuyente(Espacio(), DbGeneral, DbDatos, QStringLiteral("B2"), 2, 100);
    RsContribuyentes.requery();
    const QString ruk = instalacion.dir.ruta(QStringLiteral("intercambio/"));
    QDir().mkpath(ruk);
    const FicheroCodigoASC::Bases bases{&Espacio(), DbGeneral, DbDatos};
    ASSERT_TRUE(FicheroCodigoASC::ExportarCodigo(bases, QStringLiteral("A1"), ruk + QStringLiteral("A1.RUK")).grabado());
    // Dropping the last 5 bytes makes the B2 file incomplete.
    QByteArray malo = FicheroCodigoASC::ContenidoFichero(bases, QStringLiteral("B2"));
    malo.chop(5);
    ASSERT_TRUE(GrabarFicheroEntero(ruk + QStringLiteral("B2.RUK"), malo).grabado());
    const auto a1 = Filas(QStringLiteral("A1"));
    const auto b2 = Filas(QStringLiteral("B2"));
    // Deleting B2's Movimientos after the snapshot makes any import of B2 visible, since
    // b2SinMovimientos differs from b2.
    DbDatos.execute(QStringLiteral("DELETE * FROM Movimientos WHERE Codigo = 'B2'"));
    const auto b2SinMovimientos = Filas(QStringLiteral("B2"));

    // Answering No to the A1 question keeps the existing A1.
    guion.responder(Dialogos::Respuesta::No,
                    QStringLiteral("Ya existe el código A1 en la unidad destino.\r\rPulsar:\r\r"
                                   "          Sí, para actualizar\r"
                                   "          No, para conservar el valor\r\r"
                                   "          Cancelar, para salir del traspaso\r\r"),
                    {.titulo = QStringLiteral("Traspasar Códigos"),
                     .estilo = Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta +
                               Dialogos::Defecto::Segundo});
    // Yes lets the import try to overwrite B2, yet the invalid file must change nothing.
    guion.responder(Dialogos::Respuesta::Si, PreguntaCodigoExistente(QStringLiteral("B2")));
    {
        TraspasarCodigos v(QStringLiteral("I"));
        v.show();
        v.Cmp(0)->setText(ruk);
        AlAbrirse<SelecCodigosASCII> eleccion([](SelecCodigosASCII& s) { QTest::mouseClick(s.CmOp(1), Qt::LeftButton); });
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
    }
    EXPECT_EQ(Filas(QStringLiteral("A1")), a1);
    EXPECT_EQ(Filas(QStringLiteral("B2")), b2SinMovimientos);
    EXPECT_NE(b2SinMovimientos, b2);
    const QStringList mostrados = Mostrados();
    // Two questions, the invalid-file notice, and the final box.
    ASSERT_EQ(mostrados.size(), 4);
    EXPECT_EQ(mostrados[2], QStringLiteral("Información: El fichero ") + ruk +
                                QStringLiteral("B2.RUK no es válido (línea %1): el fichero está incompleto")
                                    .arg(malo.count("\r\n") + 1));
    EXPECT_EQ(mostrados[3], QStringLiteral("Información: El proceso ha finalizado correctamente."));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// A taxpayer whose code can name no file ("B.2", as a shared general database may hold) is not
// written: the export names it and does not say it ended well; the codes around it are written.
TEST_F(IntercambioVentanas, ExportarNombraLoQueNoEscribe) {
    for (const char* codigo : {"A1", "B.2", "C3"})
        LlenarContribuyente(Espacio(), DbGeneral, DbDatos, QString::fromLatin1(codigo), 1, 100);
    RsContribuyentes.requery();
    const QString ruk = instalacion.dir.ruta(QStringLiteral("intercambio/"));
    QDir().mkpath(ruk);
    // The warning names B.2 alone, with an exclamation icon.
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("No se han exportado estos códigos:\r\nB.2: no es un código válido "
                                   "y no puede dar nombre a un fichero"),
                    {.titulo = QStringLiteral("Traspasar Códigos"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion});
    {
        TraspasarCodigos v(QStringLiteral("E"));
        v.show();
        v.Cmp(1)->setText(ruk);
        AlMostrarse<LimitesCod> limites([](LimitesCod& l) { QTest::mouseClick(l.CmOp(1), Qt::LeftButton); });
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        EXPECT_TRUE(limites.vista);
    }
    EXPECT_TRUE(QFile::exists(ruk + QStringLiteral("A1.RUK")));
    EXPECT_TRUE(QFile::exists(ruk + QStringLiteral("C3.RUK")));
    // Exactly two files: nothing was written for B.2.
    EXPECT_EQ(QDir(ruk).entryList(QDir::Files).size(), 2);
    // Only the warning is shown, with no "finished correctly" box.
    EXPECT_EQ(guion.mostrados().size(), 1);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// With less than 1,000,000 bytes free beside the general database a duplication is refused,
// while a change goes on.
TEST(IntercambioPocoEspacio, DuplicarNoCambiarSi) {
    DiscoPequeno disco(1024);
    SALTAR_SIN_DISCO_PEQUENO(disco);
    InstalacionPrueba instalacion;
    // Both databases live on the small disk, so the free-space check sees its little room.
    PathDatos = disco.ruta();
    for (const char* nombre : {"GEN16.MDB", "RUK16.MDB"})
        ASSERT_TRUE(QFile::copy(instalacion.plantilla(QString::fromLatin1(nombre)),
                                PathDatos + QString::fromLatin1(nombre)));
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    LlenarContribuyente(Espacio(), DbGeneral, DbDatos, QStringLiteral("A1"), 1);
    RsContribuyentes.requery();
    const auto a1 = FilasDe(DbGeneral, DbDatos, QStringLiteral("A1"));
    Dialogos::Guion guion;
    // Duplicate first, then change, with the same codes. The duplicate is refused, so the change
    // still finds A1.
    for (const char* modo : {"D", "C"}) {
        CambiarDuplicarCodigo v(QString::fromLatin1(modo));
        v.show();
        Teclear(v.Cmp(0), QStringLiteral("A1"));
        Teclear(v.Cmp(1), QStringLiteral("B1"));
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        EXPECT_TRUE(v.LbMsg()->text().isEmpty());
    }
    // One box for the refused duplicate and one for the finished change.
    ASSERT_EQ(guion.mostrados().size(), 2);
    const QString falta = guion.mostrados()[0].texto;
    // Only the prefix and the suffix are checked, because the free amount depends on the disk.
    // Note the two spaces before the path.
    EXPECT_TRUE(falta.startsWith(QStringLiteral("Falta espacio en la unidad  ") + QFileInfo(RutaGeneral()).absolutePath() +
                                 QStringLiteral(" para poder duplicar el código.\rEl espacio disponible es sólo de ")))
        << falta.toStdString();
    EXPECT_TRUE(falta.endsWith(QStringLiteral(" bytes.")));
    EXPECT_EQ(guion.mostrados()[1].texto, QStringLiteral("El proceso ha finalizado correctamente."));
    // The change moved every row of A1 to B1.
    EXPECT_EQ(CuantasFilas(FilasDe(DbGeneral, DbDatos, QStringLiteral("A1"))), 0);
    EXPECT_EQ(CuantasFilas(FilasDe(DbGeneral, DbDatos, QStringLiteral("B1"))), CuantasFilas(a1));
    // No fixture here, so the databases are closed by hand.
    CerrarBDs();
}

// A destination that fills up after the first file: the export stops, names the codes it did not
// write, and does not say it ended well. 148 KiB free pass the check before the run (more than
// 150.000 bytes); the first file, a page at least, leaves no more than that.
TEST(IntercambioPocoEspacio, ExportarNombraLosQueNoCaben) {
    // The sizing is explained in the comment above the test.
    DiscoPequeno disco(148);
    SALTAR_SIN_DISCO_PEQUENO(disco);
    InstalacionPrueba instalacion;
    // The same setup the fixture makes, done by hand on the small disk.
    instalacion.sembrar();
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    RegistrarGestionCodigos();
    for (const char* codigo : {"A1", "B2", "C3"})
        LlenarContribuyente(Espacio(), DbGeneral, DbDatos, QString::fromLatin1(codigo), 1, 100);
    RsContribuyentes.requery();
    Dialogos::Guion guion;
    // Matches only a part of the text.
    guion.responderParte(Dialogos::Respuesta::Aceptar,
                         QStringLiteral("No hay suficiente espacio libre en la unidad '") + disco.ruta() +
                             QStringLiteral("' para continuar el traspaso de códigos."));
    // B2 and C3 are both named as not fitting.
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("No se han exportado estos códigos:\r\nB2: no cabe en la unidad de "
                                   "destino\r\nC3: no cabe en la unidad de destino"),
                    {.titulo = QStringLiteral("Traspasar Códigos"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion});
    {
        TraspasarCodigos v(QStringLiteral("E"));
        v.show();
        v.Cmp(1)->setText(disco.ruta());
        AlMostrarse<LimitesCod> limites([](LimitesCod& l) { QTest::mouseClick(l.CmOp(1), Qt::LeftButton); });
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        EXPECT_TRUE(limites.vista);
    }
    // The first file was written, and the export stopped before B2.
    EXPECT_TRUE(QFile::exists(disco.ruta(QStringLiteral("A1.RUK"))));
    EXPECT_FALSE(QFile::exists(disco.ruta(QStringLiteral("B2.RUK"))));
    // The no-space notice and the list of unwritten codes, with no final success box.
    EXPECT_EQ(guion.mostrados().size(), 2);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    CerrarBDs();
}

} // namespace intercambio_ventanas
