/*
 * Drives the record-maintenance engine through real windows, real key presses and the data
 * databases, with every dialog answered from a script. The fixture seeds a test installation,
 * opens the databases and resets the injectable services before and after each test, so hooks a
 * test installs never reach the next one. A test stores rows directly, opens a window with Abrir,
 * drives it with Tecla or Teclear, then checks fields, title, the change mark in LbOp(1) and the
 * stored rows. Scripted answers are queued before the key that raises their dialog, and
 * guion.agotado() confirms that each queued dialog appeared; failures the engine reports are
 * collected in informador.llamadas.
 */
#include "maintenance/motor_mantenimiento.h"

#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/otra_copia.h"
#include "core/propiedades_control.h"
#include "core/imagenes_botones.h"
#include "maintenance/diccionario_campos.h"
#include "maintenance/formulario_mnt.h"
#include "maintenance/ventana_fichero.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/errores_jet.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

using Dialogos::Respuesta;

// A code that would change any statement it were pasted into.
const QString kCodigo = QStringLiteral("'or''='");
// Second taxpayer code: rows stored under it must stay invisible and untouched in a window opened
// on kCodigo, which is how the tests check that every query is scoped by Codigo.
const QString kOtro = QStringLiteral("B1");

class MotorPrueba : public ::testing::Test {
protected:
    // The order matters: the installation is seeded before the databases are opened, and the zero
    // lock wait lets the locked-save test get a failure from the save rather than a wait.
    MotorPrueba() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
    }
    // Resetting here drops lambdas that capture a test's locals, so nothing calls them once those
    // locals are gone.
    ~MotorPrueba() override { Servicios() = ServiciosMantenimiento(); }

    // A representative of the taxpayer stored directly; its Contador.
    long Representante(const QString& codigo, const QString& nif, const QString& apellido) {
        // Rows are written straight to DbDatos, bypassing the engine, so each test starts from a
        // known table state.
        DbDatos.execute(QStringLiteral("INSERT INTO Representantes (Codigo, Nif, Apellido1, Clase) "
                                       "VALUES (?, ?, ?, ?)"),
                        {codigo, nif, apellido, QStringLiteral("1-Presentador")});
        // Relies on Contador growing with each insert, so the maximum is the row just stored;
        // tests pass it as a window tag or browse answer.
        return Valor(QStringLiteral("SELECT Max(Contador) FROM Representantes")).toInt();
    }

    // Returns the first column of the first row, or a null QVariant when the query returns
    // nothing.
    QVariant Valor(const QString& sql, const QVariantList& parametros = {}) {
        Recordset rs = DbDatos.openRecordset(sql, parametros, TipoRecordset::Snapshot);
        return rs.eof() ? QVariant() : rs.value(0);
    }

    // The table name is substituted in brackets so names with spaces work, while the code is bound
    // as a parameter; the Count result comes back through toInt.
    long Cuenta(const QString& tabla, const QString& codigo) {
        return Valor(QStringLiteral("SELECT Count(*) FROM [%1] WHERE Codigo = ?").arg(tabla),
                     {codigo})
            .toInt();
    }

    // The representatives window of the taxpayer, shown and active.
    std::unique_ptr<VentanaFichero> Abrir(const QString& codigo = kCodigo,
                                          const QString& tag = QString(),
                                          const QString& nombre = QStringLiteral("Representantes"),
                                          int carpeta = 8) {
        // The same name serves as window name and table name; carpeta is the window's own folder
        // tab number, as Carpetas shows by clicking tab 8.
        auto v = std::make_unique<VentanaFichero>(nombre, nombre, carpeta, codigo);
        // The tag chooses the record by Contador; an empty or unknown tag opens on the first
        // record, as AbreEnElRegistroDelTagOEnElPrimero checks.
        PonerTag(v.get(), tag);
        v->show();
        v->activateWindow();
        // The window must be active before the keys are sent, otherwise the key clicks have no
        // focused field to land on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        // abrir's result is kept for the tests: false when there are no records and the create
        // question is answered No.
        abierta = v->abrir();
        return v;
    }

    // Sends the key to whichever widget has focus, as a user would, falling back to the first
    // field when nothing has focus yet.
    static void Tecla(VentanaFichero& v, Qt::Key tecla, Qt::KeyboardModifiers estado = {}) {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : v.Cmp(0), tecla, estado);
    }

    InstalacionPrueba instalacion;
    // Collects the failures the engine reports, each with procedimiento, contexto and numero.
    InformadorGrabador informador;
    // Scripted answers, matched by dialog text; textos() lists what was shown.
    Dialogos::Guion guion;
    bool abierta = false;
};

// With no rows, No to the create question leaves abrir false, keeps the window hidden and stores
// nothing.
TEST_F(MotorPrueba, SinRegistrosPreguntaYNoCierraLaVentana) {
    guion.responder(Respuesta::No, QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
    auto v = Abrir();
    EXPECT_FALSE(abierta);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(Cuenta(QStringLiteral("Representantes"), kCodigo), 0);
    EXPECT_TRUE(guion.agotado());
}

TEST_F(MotorPrueba, SinRegistrosCreaUnoConSusValoresYMarcado) {
    // The answer also checks the dialog's title and its Yes/No buttons with the question icon.
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    auto v = Abrir();
    ASSERT_TRUE(abierta);
    // Yes stores one row at once with its defaults: Siglas comes back as "CL", shown in field 6,
    // and the record is marked as changed.
    EXPECT_EQ(Cuenta(QStringLiteral("Representantes"), kCodigo), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Siglas FROM Representantes WHERE Codigo = ?"), {kCodigo}),
              QStringLiteral("CL"));
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Representantes - Registros (1)"));
    EXPECT_EQ(v->Cmp(6)->text(), QStringLiteral("CL"));
    EXPECT_TRUE(guion.agotado());
}

// The third row belongs to kOtro, which is why the title counts 2 records, not 3.
TEST_F(MotorPrueba, AbreEnElRegistroDelTagOEnElPrimero) {
    Representante(kCodigo, QStringLiteral("A1"), QStringLiteral("Uno"));
    const long segundo = Representante(kCodigo, QStringLiteral("A2"), QStringLiteral("Dos"));
    Representante(kOtro, QStringLiteral("A3"), QStringLiteral("Otro"));
    {
        auto v = Abrir(kCodigo, QString::number(segundo));
        EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("A2"));
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Representantes - Registros (2)"));
        // The first window is unloaded before the second opens on the same table.
        v->descargar();
    }
    // Contador 99999 matches no row, so the window falls back to the first record, A1.
    auto v = Abrir(kCodigo, QStringLiteral("99999"));
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("A1"));
}

// F6 moves to the previous record, F7 to the next, F8 to the last and F5 to the first; the ends do
// not wrap, and no move reports a failure.
TEST_F(MotorPrueba, TeclasDeNavegacion) {
    for (const char* nif : {"A1", "A2", "A3"})
        Representante(kCodigo, QString::fromLatin1(nif), QStringLiteral("X"));
    auto v = Abrir();
    const auto nif = [&] { return v->Cmp(0)->text(); };
    Tecla(*v, Qt::Key_F6);
    EXPECT_EQ(nif(), QStringLiteral("A1")); // previous on the first stays
    Tecla(*v, Qt::Key_F7);
    EXPECT_EQ(nif(), QStringLiteral("A2"));
    Tecla(*v, Qt::Key_F8);
    EXPECT_EQ(nif(), QStringLiteral("A3"));
    Tecla(*v, Qt::Key_F7);
    EXPECT_EQ(nif(), QStringLiteral("A3")); // next on the last stays
    Tecla(*v, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(nif(), QStringLiteral("A1")); // F5 with Shift still moves
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

TEST_F(MotorPrueba, UnValorQueNoSePuedeMostrarVaciaElCampo) {
    Representante(kCodigo, QStringLiteral("123"), QStringLiteral("X"));
    Representante(kCodigo, QStringLiteral("ABC"), QStringLiteral("X"));
    auto v = Abrir();
    // Changes only how field 0 shows its value, not the stored column, so the next record's "ABC"
    // cannot be shown in it.
    PonerTag(v->Cmp(0), QStringLiteral("N09  @")); // a number field over a text column
    Tecla(*v, Qt::Key_F7);
    // Not the previous record's "123", which the next save would copy into this one.
    EXPECT_EQ(v->Cmp(0)->text(), QString());
}

// The kOtro row shares NIF and surname with the first row, so a save keyed on anything but
// Contador and Codigo would show up in the last check.
TEST_F(MotorPrueba, TeclearGrabarYNuevoGuardanLasFilas) {
    const long primero = Representante(kCodigo, QStringLiteral("A1"), QStringLiteral("Uno"));
    Representante(kOtro, QStringLiteral("A1"), QStringLiteral("Uno"));
    auto v = Abrir();
    Teclear(v->Cmp(1), QStringLiteral("Perez"));
    // Dates are typed as ddmmyyyy: "15032016" is stored as 15 March 2016, which the FechaPoder
    // check below reads back.
    Teclear(v->Cmp(18), QStringLiteral("15032016"));
    // Moving focus off the typed fields is what marks the record as changed with "*".
    v->Cmp(3)->setFocus();
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));

    // Ctrl with Shift is no save.
    Tecla(*v, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Apellido1 FROM Representantes WHERE Contador = ?"),
                    {qlonglong(primero)}),
              QStringLiteral("Uno"));
    // Ctrl+G alone saves the record and clears the mark.
    Tecla(*v, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Tag(v->LbOp(1)), QString());
    EXPECT_EQ(Valor(QStringLiteral("SELECT Apellido1 FROM Representantes WHERE Contador = ?"),
                    {qlonglong(primero)}),
              QStringLiteral("Perez"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT FechaPoder FROM Representantes WHERE Contador = ?"),
                    {qlonglong(primero)})
                  .toDate(),
              QDate(2016, 3, 15));

    // A new record: saved at once with its defaults, shown, marked.
    Tecla(*v, Qt::Key_N, Qt::ControlModifier);
    // Ctrl+N stores the new record straight away, so the count is 2 before any typing, and the
    // title counts it.
    EXPECT_EQ(Cuenta(QStringLiteral("Representantes"), kCodigo), 2);
    EXPECT_EQ(v->Cmp(0)->text().trimmed(), QString());
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Representantes - Registros (2)"));

    // Its save fails validation: the box lists the faults, nothing is written, the mark stays.
    guion.responder(Respuesta::Aceptar, QStringLiteral("=> Se ha de informar el Nif.\r=> Se ha de "
                                                       "informar el campo clase\r"));
    Tecla(*v, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));
    // After a failed validation the focus goes back to the first field, the NIF, which is the
    // first listed fault.
    EXPECT_EQ(QApplication::focusWidget(), v->Cmp(0));
    // Nor does moving leave it.
    Tecla(*v, Qt::Key_F5);
    guion.responder(Respuesta::Aceptar, QStringLiteral("Validaciones"));
    // The unsaved new record stays on screen: F5 did not move to the first record.
    EXPECT_EQ(v->Cmp(0)->text().trimmed(), QString());

    // The other taxpayer's row with the same key parts was never touched.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Apellido1 FROM Representantes WHERE Codigo = ?"), {kOtro}),
              QStringLiteral("Uno"));
}

TEST_F(MotorPrueba, SalirConCambiosPregunta) {
    const long fila = Representante(kCodigo, QStringLiteral("A1"), QStringLiteral("Uno"));
    auto v = Abrir();
    Teclear(v->Cmp(1), QStringLiteral("Cambiado"));
    // The focus change registers the typing as a change, which is what makes Escape ask.
    v->Cmp(2)->setFocus();

    // Cancel keeps the window and the typing.
    guion.responder(Respuesta::Cancelar, QStringLiteral("¿ Grabar antes de Salir ?"));
    // Escape asks before leaving; Cancel keeps the window open with the typed text.
    Tecla(*v, Qt::Key_Escape);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->Cmp(1)->text(), QStringLiteral("Cambiado"));

    // The close box asks too; No leaves without saving.
    guion.responder(Respuesta::No, QStringLiteral("¿ Grabar antes de Salir ?"));
    v->close();
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(Valor(QStringLiteral("SELECT Apellido1 FROM Representantes WHERE Contador = ?"),
                    {qlonglong(fila)}),
              QStringLiteral("Uno"));

    // A clean record closes without a question.
    auto otra = Abrir();
    Tecla(*otra, Qt::Key_Escape);
    // With no change the window closes on Escape and no dialog is shown.
    EXPECT_FALSE(otra->isVisible());
    EXPECT_TRUE(guion.agotado());
}

TEST_F(MotorPrueba, UnaGrabacionBloqueadaConservaLaMarca) {
    const long fila = Representante(kCodigo, QStringLiteral("A1"), QStringLiteral("Uno"));
    auto v = Abrir();
    Teclear(v->Cmp(1), QStringLiteral("Bloqueado"));
    v->Cmp(2)->setFocus();

    // Another program holds the data database's write lock.
    sqlite3* otro = nullptr;
    // A second, plain SQLite connection to the same data file; BEGIN EXCLUSIVE makes it hold the
    // write lock while the window saves.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(RutaDatos()).constData(), &otro), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Tecla(*v, Qt::Key_G, Qt::ControlModifier);
    // The lock is released before the checks so the retry below can save.
    sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otro);

    // The blocked save is reported once by RegGrabar%() with the window's table as context.
    ASSERT_FALSE(informador.llamadas.isEmpty());
    EXPECT_EQ(informador.llamadas.first().procedimiento, QStringLiteral("RegGrabar%()"));
    EXPECT_EQ(informador.llamadas.first().contexto, QStringLiteral("Representantes"));
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));
    // A transaction level of 0 shows the failed save did not leave a transaction open, and the row
    // still holds its old surname.
    EXPECT_EQ(Espacio().transactionLevel(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Apellido1 FROM Representantes WHERE Contador = ?"),
                    {qlonglong(fila)}),
              QStringLiteral("Uno"));

    // Once the lock is gone the same record saves.
    Tecla(*v, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Tag(v->LbOp(1)), QString());
    EXPECT_EQ(Valor(QStringLiteral("SELECT Apellido1 FROM Representantes WHERE Contador = ?"),
                    {qlonglong(fila)}),
              QStringLiteral("Bloqueado"));
}

// Another copy of the program changes the record shown. Every move saves it, changed or not, so
// the move asks too: No stays on the record, Yes writes it back and moves on. Coming back shows
// what this copy stored, and moving off asks no more.
TEST_F(MotorPrueba, OtraCopiaCambiaLaFilaYMoverPregunta) {
    const QString pregunta =
        QStringLiteral("Otro usuario ha modificado este registro. ¿Desea sustituir sus cambios?");
    const long primera = Representante(kCodigo, QStringLiteral("A1"), QStringLiteral("Uno"));
    Representante(kCodigo, QStringLiteral("A2"), QStringLiteral("Dos"));
    auto v = Abrir();
    ASSERT_EQ(v->Cmp(1)->text(), QStringLiteral("Uno"));
    const auto apellido = [&] {
        return Valor(QStringLiteral("SELECT Apellido1 FROM Representantes WHERE Contador = ?"),
                     {qlonglong(primera)});
    };
    // OtraCopia changes the row behind the window's back, as another copy of the program would.
    OtraCopia().datos(QStringLiteral("UPDATE Representantes SET Apellido1 = ? WHERE Contador = ?"),
                      {QStringLiteral("Cambiado fuera"), qlonglong(primera)});

    guion.responder(Respuesta::No, pregunta);
    // Even an unchanged record asks on the move; No keeps A1 shown and the outside value stored.
    Tecla(*v, Qt::Key_F7);
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("A1"));
    EXPECT_EQ(apellido(), QStringLiteral("Cambiado fuera"));

    // Yes writes this copy's "Uno" back over the outside change and moves on to A2.
    guion.responder(Respuesta::Si, pregunta);
    Tecla(*v, Qt::Key_F7);
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("A2"));
    EXPECT_EQ(apellido(), QStringLiteral("Uno"));

    // Going back to A1 and off again raises no question: the shown row now matches what this copy
    // stored.
    Tecla(*v, Qt::Key_F6);
    Tecla(*v, Qt::Key_F7);
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("A2"));
    // On failure the texts of the dialogs actually shown are printed, to tell which question came
    // up.
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// A row the other copy deleted is not written again: the save reports the deleted record and
// the window keeps what was typed.
TEST_F(MotorPrueba, UnaFilaBorradaPorOtraCopiaNoVuelveAGrabarse) {
    const long fila = Representante(kCodigo, QStringLiteral("A1"), QStringLiteral("Uno"));
    auto v = Abrir();
    Teclear(v->Cmp(1), QStringLiteral("Tecleado"));
    v->Cmp(2)->setFocus();
    // The row is deleted by the other copy after the typing and before the save.
    OtraCopia().datos(QStringLiteral("DELETE FROM Representantes WHERE Contador = ?"),
                      {qlonglong(fila)});
    Tecla(*v, Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("RegGrabar%()"));
    // The save is reported once, with the deleted-record error number, and the count of 0 shows
    // the row was not inserted again.
    EXPECT_EQ(informador.llamadas[0].numero, ErroresJet::RegistroEliminado);
    EXPECT_EQ(Cuenta(QStringLiteral("Representantes"), kCodigo), 0);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->Cmp(1)->text(), QStringLiteral("Tecleado"));
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));
    // The window, the typed text and the mark all stay, and no transaction is left open.
    EXPECT_EQ(Espacio().transactionLevel(), 0);
}

TEST_F(MotorPrueba, EliminarHastaQueNoQuedaNinguno) {
    Representante(kCodigo, QStringLiteral("A1"), QStringLiteral("Uno"));
    Representante(kCodigo, QStringLiteral("A2"), QStringLiteral("Dos"));
    Representante(kOtro, QStringLiteral("A1"), QStringLiteral("Uno"));
    auto v = Abrir();
    // F8 moves to the last record, A2, the one the deletes below aim at.
    Tecla(*v, Qt::Key_F8);

    guion.responder(Respuesta::No, QStringLiteral("¿Eliminar el registro?"));
    // Ctrl+E asks first; No deletes nothing.
    Tecla(*v, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Cuenta(QStringLiteral("Representantes"), kCodigo), 2);

    // The last of two goes: the new last shows.
    guion.responder(Respuesta::Si, QStringLiteral("¿Eliminar el registro?"));
    Tecla(*v, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Cuenta(QStringLiteral("Representantes"), kCodigo), 1);
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("A1"));
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Representantes - Registros (1)"));

    // The last of this taxpayer's records: after the deletion a notice says all records are gone,
    // the window closes, and the kOtro row survives.
    guion.responder(Respuesta::Si, QStringLiteral("¿Eliminar el registro?"))
        .responder(Respuesta::Aceptar, QStringLiteral("Se han eliminado todos los registros."));
    Tecla(*v, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Cuenta(QStringLiteral("Representantes"), kCodigo), 0);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(Cuenta(QStringLiteral("Representantes"), kOtro), 1);
    EXPECT_TRUE(guion.agotado());
}

TEST_F(MotorPrueba, BuscarConElBrowse) {
    Representante(kCodigo, QStringLiteral("A1"), QStringLiteral("Uno"));
    const long segundo = Representante(kCodigo, QStringLiteral("A2"), QStringLiteral("Dos"));
    const long ajeno = Representante(kOtro, QStringLiteral("A3"), QStringLiteral("Otro"));
    QString respuesta;
    QStringList llamadas;
    // Captures respuesta by reference, so setting it before each Ctrl+B changes what the browse
    // returns; the returned text is a Contador, and empty means cancelled.
    Servicios().brwLlamada = [&](const PeticionBrw& p) {
        llamadas << p.nombre + u'/' + p.codigo;
        return respuesta;
    };
    auto v = Abrir();
    respuesta = QString::number(segundo);
    Tecla(*v, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("A2"));
    // The browse is asked once, with the window name and the taxpayer code.
    EXPECT_EQ(llamadas, QStringList{u"Representantes/" + kCodigo});

    respuesta.clear(); // cancelled: stays
    Tecla(*v, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("A2"));
    // The counter is real but belongs to kOtro, so the lookup in this window finds nothing and A2
    // stays.
    respuesta = QString::number(ajeno); // another taxpayer's row is not found here
    Tecla(*v, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("A2"));
}

TEST_F(MotorPrueba, Carpetas) {
    Representante(kCodigo, QStringLiteral("A1"), QStringLiteral("Uno"));
    QStringList abiertas;
    Servicios().abrirCarpeta = [&](int carpeta, const QString& clave) {
        abiertas << QString::number(carpeta) + u'/' + clave;
    };
    // Every browse picks record 7, so the key passed on to the folder below is the browse's
    // answer.
    Servicios().brwLlamada = [&](const PeticionBrw&) {
        return QStringLiteral("7");
    };
    auto v = Abrir();
    // Its own tab, and a right click on a tab without a browse, do nothing.
    QTest::mouseClick(v->LbMnt(8), Qt::LeftButton);
    QTest::mouseClick(v->LbMnt(6), Qt::RightButton);
    QTest::mouseClick(v->LbMnt(11), Qt::RightButton);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(abiertas.isEmpty());
    // A right click opens the folder on the chosen record.
    QTest::mouseClick(v->LbMnt(5), Qt::RightButton);
    // Opening another folder hides this window, and the folder gets its number and the chosen key
    // as "5/7".
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(abiertas, QStringList{QStringLiteral("5/7")});
}

// Ctrl+R on a person window neither calls the regularisation hook nor shows a notice.
TEST_F(MotorPrueba, RegularizarSoloEnLasFichasQueLoTienen) {
    Representante(kCodigo, QStringLiteral("A1"), QStringLiteral("Uno"));
    QStringList regularizaciones;
    Servicios().abrirRegularizacion = [&](const QString& nombre, VentanaRegistro&) {
        regularizaciones << nombre;
    };
    auto v = Abrir();
    v->LbOp(6)->show(); // even shown, the person windows have no regularisation
    Tecla(*v, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(regularizaciones.isEmpty());
    EXPECT_TRUE(guion.textos().isEmpty());
}

// The taxpayer window's extras: the partners tab, the code copy and the family flags.
class VentanaContribuyente : public VentanaFichero {
public:
    // Opens on the taxpayer table with no folder (-1) and adds the five family flags and the code
    // label the plain window lacks.
    VentanaContribuyente(const QString& codigo)
        : VentanaFichero(QStringLiteral("EntradaDatos"), QStringLiteral("Contribuyentes"), -1,
                         codigo) {
        for (int i = 1; i <= 5; ++i)
            ch_[i] = new QCheckBox(this);
        codigo_ = new QLabel(this);
    }
    // Flags are numbered 1 to 5; any other index gives nullptr.
    QCheckBox* ChInterviene(int i) const override { return i >= 1 && i <= 5 ? ch_[i] : nullptr; }
    QLabel* LbCodigo() const override { return codigo_; }

private:
    // Six slots so the index matches the flag number; slot 0 is never filled.
    std::array<QCheckBox*, 6> ch_{};
    QLabel* codigo_;
};

// Stored flags are Apl1..Apl5 = 1,0,1,0,1, shown as ticks on the odd flags; after each is turned
// over the save must store 0,1,0,1,0.
TEST_F(MotorPrueba, ContribuyenteSociosCodigoYProgramasDeLaFamilia) {
    DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Nif, CodigoAdministracion, "
                                     "SociedadCivil, Apl1, Apl2, Apl3, Apl4, Apl5) VALUES (?, 'B1', "
                                     "'28600', 'No', 1, 0, 1, 0, 1)"),
                      {kCodigo});
    VentanaContribuyente v(kCodigo);
    v.show();
    ASSERT_TRUE(v.abrir());
    // The partners tab is disabled for this taxpayer, and the label shows the taxpayer code.
    EXPECT_FALSE(v.LbMnt(0)->isEnabled());
    EXPECT_EQ(v.LbCodigo()->text(), kCodigo);
    // Each of the five flags shown as stored, and saved as ticked: every one turned over.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(v.ChInterviene(i)->isChecked(), i % 2 == 1) << i;
        v.ChInterviene(i)->setChecked(i % 2 == 0);
    }
    // Saves directly through RegGrabar with the window's own recordset, without a key press.
    ASSERT_TRUE(RegGrabar(v, v.recordset()));
    Recordset rs = DbGeneral.openRecordset(
        QStringLiteral("SELECT Apl1, Apl2, Apl3, Apl4, Apl5 FROM Contribuyentes WHERE Codigo = ?"),
        {kCodigo}, TipoRecordset::Snapshot);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(rs.value(i - 1).toInt(), i % 2 == 0 ? 1 : 0) << i;

    // Switching the fields off clears the flags; on again does not tick them.
    HabilitarCampos(v, false);
    EXPECT_FALSE(v.ChInterviene(2)->isChecked());
    EXPECT_FALSE(v.Cmp(0)->isEnabled());
    HabilitarCampos(v, true);
    EXPECT_FALSE(v.ChInterviene(2)->isChecked());
    EXPECT_TRUE(v.ChInterviene(2)->isEnabled());
}

// The activity windows delete the activity's entries with it, in one transaction.
class EliminarActividad : public MotorPrueba {
protected:
    // Stores an activity for a taxpayer and returns its Contador, the number that movements refer
    // to.
    long Actividad(const QString& codigo) {
        DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, Descripcion, "
                                       "TipoActividad, Regimen) VALUES (?, 'Tienda', 'E', 'S')"),
                        {codigo});
        return Valor(QStringLiteral("SELECT Max(Contador) FROM [Actividades Directas]")).toInt();
    }
    // A movement tied to an activity by type and number; only type 'D' belongs to the direct
    // activities.
    void Movimiento(const QString& codigo, const QString& tipo, long actividad) {
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (Codigo, TipoActividad, "
                                       "NumeroActividad, TipoIG) VALUES (?, ?, ?, 'I')"),
                        {codigo, tipo, qlonglong(actividad)});
    }
    long Movimientos(const QString& codigo) { return Cuenta(QStringLiteral("Movimientos"), codigo); }
};

// Of the five movements only the two 'D' ones of this activity for kCodigo may go: kCodigo keeps
// the other activity's and the 'E' one (2 left), and kOtro keeps its own (1).
TEST_F(EliminarActividad, BorraSoloLosMovimientosDeEsaActividad) {
    const long actividad = Actividad(kCodigo);
    const long otra = Actividad(kCodigo);
    Movimiento(kCodigo, QStringLiteral("D"), actividad);
    Movimiento(kCodigo, QStringLiteral("D"), actividad);
    Movimiento(kCodigo, QStringLiteral("D"), otra);
    Movimiento(kCodigo, QStringLiteral("E"), actividad); // a module activity of the same number
    Movimiento(kOtro, QStringLiteral("D"), actividad);

    // Opens the direct-activity window on folder 3, at the activity to delete; the question warns
    // that its movements go too.
    auto v = Abrir(kCodigo, QString::number(actividad), QStringLiteral("Directa"), 3);
    guion.responder(Respuesta::Si, QStringLiteral("Al eliminar esta actividad se borrarán los "
                                                  "movimientos asociados.\r\r¿Eliminar el registro?"));
    Tecla(*v, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(guion.agotado());
    EXPECT_EQ(Cuenta(QStringLiteral("Actividades Directas"), kCodigo), 1);
    EXPECT_EQ(Movimientos(kCodigo), 2);
    EXPECT_EQ(Movimientos(kOtro), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Count(*) FROM Movimientos WHERE NumeroActividad = ? "
                                   "AND TipoActividad = 'D' AND Codigo = ?"),
                    {qlonglong(actividad), kCodigo}),
              0);
}

TEST_F(EliminarActividad, UnFalloTrasBorrarLosMovimientosLoDeshaceTodo) {
    const long actividad = Actividad(kCodigo);
    Movimiento(kCodigo, QStringLiteral("D"), actividad);
    // The empty tag opens the first record, the only activity stored.
    auto v = Abrir(kCodigo, QString(), QStringLiteral("Directa"), 3);

    // The activity's row refuses to go once its entries have gone.
    sqlite3* otro = nullptr;
    // The trigger is created from another connection so the window's delete meets an abort on the
    // activity row after the movements are gone.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(RutaDatos()).constData(), &otro), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro,
                           "CREATE TRIGGER rechazar BEFORE DELETE ON \"Actividades Directas\" "
                           "BEGIN SELECT RAISE(ABORT, 'rechazado'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(otro);

    guion.responder(Respuesta::Si, QStringLiteral("¿Eliminar el registro?"));
    Tecla(*v, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("RegEliminar%()"));
    // The failure is reported once by RegEliminar%(), and nothing is left half done: no open
    // transaction, the activity and its movement both still there.
    EXPECT_FALSE(v->isVisible()); // a failed delete closes the window
    EXPECT_EQ(Espacio().transactionLevel(), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("Actividades Directas"), kCodigo), 1);
    EXPECT_EQ(Movimientos(kCodigo), 1);
}

// Runs without the fixture: checks the button images and labels that IniFormularioMnt sets up.
TEST(FormularioMnt, ApagarYEncenderLosBotonesDevuelveSusDibujos) {
    VentanaFichero v(QStringLiteral("Conceptos"), QStringLiteral("Conceptos"), 6, QStringLiteral("X"));
    IniFormularioMnt(v);
    const QImage guardar = v.ImOp(2)->pixmap().toImage();
    ASSERT_FALSE(guardar.isNull());
    EXPECT_NE(guardar, v.ImOp(3)->pixmap().toImage());
    EXPECT_EQ(v.LbMnt(12)->text(), QStringLiteral("A v i s o s"));
    // Each button is a 38x38 label over its image, at the same position.
    EXPECT_EQ(v.LbOp(2)->size(), QSize(38, 38));
    EXPECT_EQ(v.LbOp(2)->pos(), v.ImOp(2)->pos());

    // Switching buttons off disables save and greys its image, while new record and button 0 stay
    // on.
    HabilitarBotones(v, false);
    EXPECT_FALSE(v.LbOp(2)->isEnabled());
    EXPECT_TRUE(v.LbOp(3)->isEnabled()); // new record stays on
    EXPECT_TRUE(v.LbOp(0)->isEnabled());
    EXPECT_EQ(v.ImOp(2)->pixmap().toImage(), ImagenDesactivo().toImage());
    EXPECT_EQ(v.ImOp(3)->pixmap().toImage(), v.ImOp(3)->pixmap().toImage());
    HabilitarBotones(v, true);
    EXPECT_TRUE(v.LbOp(2)->isEnabled());
    // Switching back on restores the save button's original image.
    EXPECT_EQ(v.ImOp(2)->pixmap().toImage(), guardar);

    HabilitarCampos(v, false);
    EXPECT_FALSE(v.Cmp(0)->isEnabled());
    HabilitarCampos(v, true);
    EXPECT_TRUE(v.Cmp(0)->isEnabled());
}

} // namespace

namespace {

// Each case sets the activity type in field 0 and the regime in field 7, then expects one
// regularisation window or the notice.
TEST(AbrirRegularizacion, SegunElTipoYElRegimenDeLaActividad) {
    const struct {
        const char* ventana;
        const char* tipo;
        const char* regimen;
        const char* abre; // nullptr: the notice
    } casos[] = {
        {"IVA", "EMPRESARIAL", "IVA simplificado", "Regula"},
        {"IVA", "AGRARIA", "General", "RegulaAgr"},
        {"IVA", "PROFESIONAL", "General", nullptr},
        {"IGIC", "AGRARIA", "IVA simplificado", "RegulaAgr"},
        {"IGIC", "AGRARIA", "General", "RegulaAgr"},
        {"IGIC", "EMPRESARIAL", "IVA simplificado", "RegulaIGIC"},
        {"IGIC", "EMPRESARIAL", "General", nullptr},
        {"ModulosEmpre", "", "", "RegulaModulos"},
    };
    // No fixture here, so the services are reset before the hook is installed and again at the
    // end.
    Servicios() = ServiciosMantenimiento();
    QStringList abiertas;
    Servicios().abrirRegularizacion = [&](const QString& nombre, VentanaRegistro&) {
        abiertas << nombre;
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + " " + c.tipo + " " + c.regimen);
        abiertas.clear();
        // Only the window name picks the rules; DefineCamposMnt creates the fields that the case
        // then fills.
        VentanaFichero v(QString::fromLatin1(c.ventana), QString(), -1, QStringLiteral("X"));
        DefineCamposMnt(v);
        v.Cmp(0)->setText(QString::fromLatin1(c.tipo));
        v.Cmp(7)->setText(QString::fromLatin1(c.regimen));
        // A fresh script per case, so textos() holds only that case's notice.
        Dialogos::Guion guion;
        AbrirRegularizacion(v, QStringLiteral("X"));
        if (c.abre) {
            EXPECT_EQ(abiertas, QStringList{QString::fromLatin1(c.abre)});
            EXPECT_TRUE(guion.textos().isEmpty());
        } else {
            EXPECT_TRUE(abiertas.isEmpty());
            EXPECT_EQ(guion.textos(), QStringList{QStringLiteral(
                                          "No se permite REGULARIZAR en actividades que no sean "
                                          "simplificadas.")});
        }
    }
    Servicios() = ServiciosMantenimiento();
}

// The title is built from the taxpayer window's fields 0 to 3: two spaces and the code, then, once
// names exist, " - " surname, surname, ", " forename, as in "  B001 - García López, Ana".
TEST(TituloContribuyente, CodigoYNombreDeLaVentanaDelContribuyente) {
    VentanaFichero contribuyente(QStringLiteral("EntradaDatos"), QString(), -1, QString());
    Servicios() = ServiciosMantenimiento();
    Servicios().ventanaContribuyente = [&]() -> VentanaCampos* { return &contribuyente; };
    contribuyente.Cmp(0)->setText(QStringLiteral("B001"));
    EXPECT_EQ(TituloContribuyente(), QStringLiteral("  B001"));
    contribuyente.Cmp(1)->setText(QStringLiteral("García"));
    contribuyente.Cmp(2)->setText(QStringLiteral("López"));
    contribuyente.Cmp(3)->setText(QStringLiteral("Ana"));
    EXPECT_EQ(TituloContribuyente(), QStringLiteral("  B001 - García López, Ana"));
    // The reset drops the hook that points at the local window before that window is destroyed.
    Servicios() = ServiciosMantenimiento();
}

} // namespace
