/*
 * Windows-level tests of form 190 for one taxpayer. The fixture installs the application,
 * registers the importers and the form output, and creates the taxpayer. Payees come either typed
 * through the payee window or inserted straight into the Perceptores190 table. AbrirEImportar
 * opens the form window, queues the scripted answers, triggers the import and hands the window to
 * the test's check before closing it. The tests follow the data to the written file, which is read
 * back against the published record designs. They cover both the on-screen form and the case of
 * more than 102 payees, where the file goes through the telematic file window instead.
 */
#include "escenario_ventanas.h"
#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/rutinas_tablas.h"
#include "forms/engine/hoja_impreso.h"
#include "forms/engine/paginas_impreso.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/import/importar_190.h"
#include "forms/import/importar_modelo.h"
#include "forms/output/escritor_telematico.h"
#include "forms/output/graba_telema.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/registrar_salida.h"
#include "forms/output/telematico_informativo.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/datos_contribuyente.h"
#include "taxpayers/entrada_datos.h"
#include "taxpayers/perceptores.h"
#include "platform/text/texto_telematico.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace modelo_190_ventanas {

using Dialogos::Respuesta;

// Registered during static initialisation so the environment is in place before any test runs;
// gtest takes ownership of it, and the pointer is kept only so the call has somewhere to go.
[[maybe_unused]] const auto* const kEspacioModelo190 = ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// Every row inserted and every window opened in this file uses this code, so all the payees belong
// to one taxpayer.
const QString kCodigo = QStringLiteral("T-190");

class Modelo190Ventanas : public VentanasDePrueba {
protected:
    // gtest builds a new fixture for each test, so each test starts from a fresh install, with the
    // registrations in place and the taxpayer existing before any window opens.
    Modelo190Ventanas() {
        Instalar();
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
        AltaContribuyente(kCodigo);
    }

    // A payee typed in the payee window ("Perceptores 190") and saved with Ctrl+G.
    void TeclearPerceptor() {
        // Queued before the window opens, because the empty payee table makes the window ask this
        // as it opens.
        guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
        ::Perceptores v(kCodigo);
        v.show();
        v.activateWindow();
        // An ASSERT here returns from this helper only, not from the test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        ASSERT_TRUE(v.abrir());
        // The typed values come back later: 08001 gives province 08, and 1234,5 and 123,45 appear
        // in the file as " 00000001234500000000012345".
        Teclear(v.Cmp(0), QStringLiteral("11111111H"));
        Teclear(v.Cmp(1), QStringLiteral("Gomez Ruiz, Elena"));
        Teclear(v.Cmp(8), QStringLiteral("08001"));
        Teclear(v.Cmp(11), QStringLiteral("A"));
        Teclear(v.Cmp(15), QStringLiteral("1234,5"));
        Teclear(v.Cmp(16), QStringLiteral("123,45"));
        // The shortcut goes to the focused field, or to the window when nothing has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &v, Qt::Key_G,
                        Qt::ControlModifier);
        v.close();
    }

    // Inserts payees 1..n with NIF 10000000+i plus its check letter, percepción 1000·i and
    // retención 100·i. For example, i = 2 gives 10000002Q, 2000 and 200. The member's name hides
    // the class of the same name, so TeclearPerceptor has to write ::Perceptores.
    void Perceptores(int n) {
        for (int i = 1; i <= n; ++i)
            DbDatos.execute(QStringLiteral("INSERT INTO Perceptores190 (Codigo, Nif, Nombre, ClavePercepcion, "
                                           "CodigoPostal, Percepcion, Retencion) VALUES (?, ?, ?, 'A', '42002', ?, ?)"),
                            {kCodigo, QString(QString::number(10000000 + i) + LetraDni(10000000 + i)), QStringLiteral("Empleado %1").arg(i),
                             QVariant::fromValue(Importe::desdeEntero(1000 * i)),
                             QVariant::fromValue(Importe::desdeEntero(100 * i))});
    }

    // The 190 opened from the taxpayer in the form window and imported.
    void AbrirEImportar(const std::function<void(VentanaImpreso&)>& despues,
                        const std::function<void()>& alImportar = {}) {
        // Set inside the window callback and checked once AbrirImpresoComoUsuario returns.
        bool abierto = false;
        const auto enVentana = [&](VentanaImpreso& f) {
            // QTest::qWaitFor polls with its default timeout; a window that never opens is closed
            // without importing.
            abierto = QTest::qWaitFor([&] { return f.Abierto(); });
            if (!abierto) {
                f.close();
                return;
            }
            // Every answer has to be queued before Menu(50) fires, because the import's dialogs
            // appear during that trigger.
            PreguntaImportar();
            if (alImportar) alImportar();
            f.Accion(QStringLiteral("Menu(50)"))->trigger();
            despues(f);
            // -1 is taken here as unsaved changes: closing then asks whether to save, and the
            // queued No discards them.
            if (f.EstadoCambios() == -1)
                guion.responder(Respuesta::No, QStringLiteral("¿Grabar los cambios realizados?"));
            f.close();
        };
        AbrirImpresoComoUsuario(QStringLiteral("190"), QStringLiteral("A"), kCodigo, enVentana);
        EXPECT_TRUE(abierto);
    }

    // Scratch directory that receives the written files.
    DirectorioPrueba salida;
};

// A payee typed in the payee window and three more of the table imported into the form window:
// three on sheet 1, one on sheet 2, the summary sheet signed; the form written by the informative
// returns' writer and read back against the agency's nearest design, every person named as the
// design names one ("GOMEZ RUIZ ELENA", typed "Gomez Ruiz, Elena").
TEST_F(Modelo190Ventanas, DelImpresoAlFichero) {
    TeclearPerceptor();
    // With the typed payee this makes four: three fit sheet 1 and the fourth goes to sheet 2.
    Perceptores(3);
    QStringList registros;
    AbrirEImportar([&](VentanaImpreso& f) {
        EXPECT_EQ(f.Impreso().campo(1, 6).ValorAlfa, QStringLiteral("Gomez Ruiz, Elena"));
        // The province taken from postal code 08001.
        EXPECT_DOUBLE_EQ(f.Impreso().campo(1, 7).ValorNume, 8);
        // The third slot on sheet 1 holds payee 2.
        EXPECT_EQ(f.Impreso().campo(1, 92).ValorAlfa, QStringLiteral("10000002Q"));
        EXPECT_EQ(f.Impreso().campo(2, 6).ValorAlfa, QStringLiteral("Empleado 3"));
        // Summary total: 1234.5 + 1000 + 2000 + 3000 = 7234.5.
        EXPECT_DOUBLE_EQ(f.Impreso().campo(35, 20).ValorNume, 7234.5);
        // The taxpayer, who has no contact person, proposed as the design names a person.
        EXPECT_EQ(f.Impreso().campo(35, 13).ValorAlfa, QStringLiteral("GARCIA ANA"));
        RegistroRecordset titular(RsContribuyentes);
        EntornoTelematico e;
        e.impreso = &f.Impreso();
        e.contribuyente = &titular;
        e.codigo = kCodigo;
        // The writer reads its record designs from the 2016 folder under the application path.
        e.carpetaDisenos = PathAplicacion + QStringLiteral("2016/");
        e.carpetaTrabajo = salida.ruta();
        PeticionTelematica p;
        p.modelo = QStringLiteral("190");
        p.periodo = QStringLiteral("A");
        p.fichero = QStringLiteral("190.txt");
        p.directorio = salida.ruta();
        // Queued before the writer runs, since it shows this message when it finishes.
        guion.responder(Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                        {.titulo = QStringLiteral("Información")});
        const ResultadoTelematico r = PDFImprime32(p, e);
        EXPECT_TRUE(r.terminado) << r.errores.join(u", ").toStdString();
        QFile fichero(r.rutaDestino);
        ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
        // The file's records end in CR LF. Splitting on LF leaves a CR that chopped(1) removes,
        // and the empty piece after the last LF is skipped.
        for (const QByteArray& l : fichero.readAll().split('\n'))
            if (!l.isEmpty()) registros << QString::fromLatin1(l).chopped(1);
    });
    // One declarant record plus four payee records.
    ASSERT_EQ(registros.size(), 5);
    const QList<CampoOficial> tipo1 = LeerRegistroOficial(QStringLiteral("190_2017_type1.csv"));
    const QList<CampoOficial> tipo2 = LeerRegistroOficial(QStringLiteral("190_2017_type2.csv"));
    // Positions in the design are 1-based, so a field at pos starts at index pos-1. An empty
    // string comes back when no field of the design starts at pos.
    const auto campo = [](const QList<CampoOficial>& diseno, const QString& r, int pos) {
        for (const CampoOficial& c : diseno)
            if (c.pos == pos) return r.mid(c.pos - 1, c.len);
        return QString();
    };
    // Number of payees: 4.
    EXPECT_EQ(campo(tipo1, registros[0], 136), QStringLiteral("000000004"));
    // 7234.50 written in cents after a leading blank.
    EXPECT_EQ(campo(tipo1, registros[0], 145), QStringLiteral(" 000000000723450"));
    // Total retención: 123.45 + 100 + 200 + 300 = 723.45.
    EXPECT_EQ(campo(tipo1, registros[0], 161), QStringLiteral("000000000072345"));
    EXPECT_EQ(campo(tipo2, registros[1], 18), QStringLiteral("11111111H"));
    // Only the part after the field's first nine characters holds the name.
    EXPECT_EQ(campo(tipo1, registros[0], 59).mid(9), QStringLiteral("GARCIA ANA").leftJustified(40));
    EXPECT_EQ(campo(tipo2, registros[1], 36), QStringLiteral("GOMEZ RUIZ ELENA").leftJustified(40));
    // Province 08, then key A.
    EXPECT_EQ(campo(tipo2, registros[1], 76) + campo(tipo2, registros[1], 78), QStringLiteral("08A"));
    // Percepción 1234.50 followed by retención 123.45.
    EXPECT_EQ(campo(tipo2, registros[1], 81), QStringLiteral(" 00000001234500000000012345"));
    // The last record is payee 3.
    EXPECT_EQ(campo(tipo2, registros[4], 18), QStringLiteral("10000003V"));
    EXPECT_EQ(campo(tipo2, registros[4], 81), QStringLiteral(" 00000003000000000000030000"));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    // Fails if any queued answer went unused; the message lists the texts still waiting.
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// 103 payees do not fit the form: the notice, the direct file, and the telematic file window the
// program installs, which saves it to the directory typed under the name proposed.
TEST_F(Modelo190Ventanas, CientoTresPorLaVentanaTelematica) {
    // 103 payees, one more than the 102 that fit on screen.
    Perceptores(103);
    const QString destino = salida.ruta(QStringLiteral("Declaraciones"));
    QDir().mkpath(destino);
    // Watched from inside the form window, the modal window it opens over.
    std::optional<AlMostrarse<GrabaTelema>> al;
    // With the file made directly, sheet 1 is left empty.
    AbrirEImportar([&](VentanaImpreso& f) { EXPECT_EQ(f.Impreso().campo(1, 4).ValorAlfa, QString()); },
                   [&] {
                       al.emplace([&](GrabaTelema& v) {
                           EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("190.LAS"));
                           v.Cmp(1)->setText(destino);
                           v.CmOp(2)->click();
                       });
                       guion.responder(Respuesta::Aceptar, AvisoDirecto190(),
                                       {.titulo = QStringLiteral("Importación")});
                       guion.responder(Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                                       {.titulo = QStringLiteral("Información")});
                   });
    ASSERT_TRUE(al);
    EXPECT_TRUE(al->vista);
    QFile copia(destino + QStringLiteral("/190.LAS"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = copia.readAll().split('\n');
    // The declarant, 103 payees, and the empty piece after the last LF.
    ASSERT_EQ(lineas.size(), 105);
    // Zero-based 135 is design position 136, the payee count.
    EXPECT_EQ(lineas[0].mid(135, 9), QByteArray("000000103"));
    EXPECT_EQ(lineas[103].mid(17, 9), QByteArray("10000103W"));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// Sheet 1 as the form holds it: its picture with the form's boxes drawn over it anew, or the
// picture alone.
QImage PaginaDelImpreso(const ImpresoCargado* impreso) {
    // Draws boxes only when a form is passed; with nullptr the result is the bare page picture.
    HojaImpreso pagina;
    EXPECT_TRUE(pagina.cargarImagen(FicheroHoja(CarpetaAnyo(), QStringLiteral("190"), QStringLiteral("A"), 1)));
    if (impreso) pagina.mostrarCampos(*impreso, 1);
    return pagina.lienzo();
}

// (mended) A saved 190 of three payees imported again past 102: the window shows what the form
// then holds, no payee, and what "Sí" on leaving stores is that; the certificates 002 and 003
// say why they have nothing to import from it.
TEST_F(Modelo190Ventanas, PasadosCientoDosLaVentanaMuestraLoQueTieneElImpreso) {
    // Imported and saved with Menu(25); a state of 0 shows the save left nothing pending.
    Perceptores(3);
    AbrirEImportar([&](VentanaImpreso& f) {
        f.Accion(QStringLiteral("Menu(25)"))->trigger();
        EXPECT_EQ(f.EstadoCambios(), 0);
    });
    // Payees 4..103 added after the save, so the next import finds 103.
    for (int i = 4; i <= 103; ++i)
        DbDatos.execute(QStringLiteral("INSERT INTO Perceptores190 (Codigo, Nif, Nombre, ClavePercepcion, "
                                       "Percepcion) VALUES (?, ?, ?, 'A', 10)"),
                        {kCodigo, QString(QString::number(10000000 + i) + LetraDni(10000000 + i)), QStringLiteral("Empleado %1").arg(i)});
    // Reference picture for an empty sheet 1.
    const QImage enBlanco = PaginaDelImpreso(nullptr);
    AbrirImpresoComoUsuario(QStringLiteral("190"), QStringLiteral("A"), kCodigo, [&](VentanaImpreso& f) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Abierto(); }));
        EXPECT_EQ(f.Cmp(1)->text(), QStringLiteral("10000001S"));
        // The saved payees are drawn over the picture, so the canvas differs from the blank one.
        EXPECT_NE(f.PcFondo()->lienzo(), enBlanco);
        PreguntaImportar();
        guion.responder(Respuesta::Aceptar, AvisoDirecto190(), {.titulo = QStringLiteral("Importación")});
        AlMostrarse<GrabaTelema> telematica([](GrabaTelema& v) { v.CmOp(0)->click(); });
        f.Accion(QStringLiteral("Menu(50)"))->trigger();
        EXPECT_TRUE(telematica.vista);
        EXPECT_EQ(f.Impreso().campo(1, 4).ValorAlfa, QString());
        EXPECT_EQ(f.HojaActual(), 1);
        // After the import the canvas matches a fresh drawing of what the form holds, and that is
        // the blank page.
        EXPECT_EQ(f.PcFondo()->lienzo(), PaginaDelImpreso(&f.Impreso()));
        EXPECT_EQ(f.PcFondo()->lienzo(), enBlanco);
        EXPECT_TRUE(f.Cmp(1)->isVisible());
        EXPECT_EQ(f.Cmp(1)->text(), QString());
        // Yes stores the emptied form.
        guion.responder(Respuesta::Si, QStringLiteral("¿Grabar los cambios realizados?"));
        f.close();
    });
    // Stored as shown: no payee on any sheet.
    const long payees = DbDatos.contarFilas(
        QStringLiteral("SELECT Hoja FROM Liquidaciones WHERE Codigo = ? AND Modelo = '190E' AND Hoja <= 34 AND "
                       "(Trim(ValorAlfa) <> '' OR ValorNume <> 0)"),
        {QString(u'E' + kCodigo)});
    EXPECT_EQ(payees, 0);

    // Each certificate, opened and imported, shows the message explaining why there is nothing to
    // import, and its box 1 stays empty.
    for (const char* certificado : {"002", "003"}) {
        SCOPED_TRACE(certificado);
        AbrirImpresoComoUsuario(QString::fromLatin1(certificado), QStringLiteral("A"), kCodigo, [&](VentanaImpreso& f) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.Abierto(); }));
            ImportarEnVentana(f, QStringLiteral("El modelo 190 grabado no tiene ningún perceptor: no hay certificados "
                                                "que importar.\n\nCon más de 102 perceptores el modelo 190 no se "
                                                "rellena en pantalla: su fichero se genera directamente de la "
                                                "relación de perceptores, y los certificados no pueden importarse "
                                                "del impreso grabado."));
            EXPECT_EQ(f.Impreso().campo(1, 1).ValorAlfa, QString());
            if (f.EstadoCambios() == -1) guion.responder(Respuesta::No, QStringLiteral("¿Grabar los cambios realizados?"));
            f.close();
        });
    }
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace modelo_190_ventanas
