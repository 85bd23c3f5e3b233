/*
 * Drives the year-transfer window through its widgets and checks the boxes it shows and the rows
 * it leaves in DbDatos. TraspasoVentana builds last year's books with the TraspasoPrueba helpers.
 * Its guion member holds the scripted answers to the message boxes, and Mensajes reads back the
 * texts that were shown. AlAbrirse and AlAbrirseBrw act on a modal window only once it is open,
 * while the call that opened it is still waiting. Each test writes the 2015 data, and sometimes
 * 2016 data, closes them, and opens the window either directly or with F2 from the main window. It
 * then clicks or types, and finally compares the dialogs seen and the data left.
 */
#include "utilities/traspaso_ejer.h"

#include "traspaso_prueba.h"

#include "core/globales.h"
#include "core/principal.h"
#include "entries/buscar_actividad.h"
#include "maintenance/brw_llamada.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/modelo_brw.h"
#include "platform/ui/dialogos_guion.h"
#include "platform/ui/reloj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Named apart: the test files of this folder are compiled in batches.
namespace traspaso_ventana_prueba {

using Dialogos::Respuesta;
namespace Botones = Dialogos::Botones;
namespace Icono = Dialogos::Icono;

// The taxpayer code that every test of the window carries or checks.
const QString kA1 = QStringLiteral("A1");
// The closing message of every run, shown after any list of refused codes, so each script answers
// it last.
const QString kFin = QStringLiteral("El traspaso de datos del ejercicio anterior ha finalizado.");

// The warning shown before each run, with the ChAviso tick on or off alike, as
// PreguntaAntesDeRepetir shows; the ten trailing spaces are part of the text the script compares.
QString Aviso() {
    return QStringLiteral(
               "** MUY IMPORTANTE **\r\n\r\nDe acuerdo con la Orden Ministerial de módulos para "
               "2016, este traspaso convierte las actividades del grupo 3, 4 y 5 que "
               "desaparecen de Estimación Objetiva, en actividades en Estimación Directa "
               "Simplificada, y del Régimen Simplificado de IVA a Régimen General.") +
           QString(10, u' ');
}

// Waits for the browse grid to open and hands over the first column of its rows, choosing the
// row whose first column is elegir (none: it is left without a choice).
class AlAbrirseBrw {
public:
    // Polling starts at once, so the object has to be built before the call that opens the grid.
    // Ticks that find no BrwMnt as the active modal widget do nothing. The first tick that finds
    // one stops the timer, so the rows are read and the choice is made only once. Each row is kept
    // as its first two columns, trimmed and joined by a bar: A1 and 12345678Z give A1|12345678Z.
    // If several rows match elegir, the last one is left selected.
    explicit AlAbrirseBrw(QString elegir) {
        QObject::connect(&sondeo_, &QTimer::timeout, &sondeo_, [this, elegir] {
            auto* v = dynamic_cast<BrwMnt*>(QApplication::activeModalWidget());
            if (!v)
                return;
            sondeo_.stop();
            for (int f = 0; f < v->modelo().rowCount(); ++f) {
                filas << v->modelo().texto(f, 0).trimmed() + u'|' +
                             v->modelo().texto(f, 1).trimmed();
                if (v->modelo().texto(f, 0).trimmed() == elegir)
                    v->situar(f);
            }
            // An empty elegir closes the grid with reject, so the caller gets no choice; otherwise
            // RetornaValor hands back the selected row.
            if (elegir.isEmpty())
                v->reject();
            else
                v->RetornaValor();
        });
        sondeo_.start(10);
    }
    // Stays empty until the grid has opened, so a test that compares it also checks that the grid
    // came up.
    QStringList filas;

private:
    // Owned by the object, so polling ends when the object goes out of scope at the end of its
    // block.
    QTimer sondeo_;
};

class TraspasoVentana : public TraspasoPrueba {
protected:
    TraspasoVentana() { Opciones::QuitarRegistros(); }

    // Last year's taxpayer A1 with a module activity that becomes direct, and B2 of another
    // program only.
    void Anterior() {
        Contribuyente15(kA1, QStringLiteral("GARCÍA"));
        // B2 belongs only to the other program (Apl1 0, Apl2 1); the Ctrl+L and EntradaDatos
        // checks expect it to be absent from their lists.
        Alta(gen15, QStringLiteral("Contribuyentes"),
             {{"Codigo", QStringLiteral("B2")}, {"Apl1", 0}, {"Apl2", 1}});
        // Epigraph 4531 under modules is the activity that the F2 test later finds among A1's
        // direct activities, next to 659.
        Alta(ruk15, QStringLiteral("Modulos Empresariales"),
             {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("4531")},
              {"Descripcion", QStringLiteral("Confección")}});
        Alta(ruk15, QStringLiteral("Actividades Directas"),
             {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("659")},
              {"Descripcion", QStringLiteral("Librería")}});
        CerrarAnterior();
    }
    // Keeps only the boxes of type Mensaje, in the order the guion recorded them; questions are
    // left out.
    QStringList Mensajes() const {
        QStringList r;
        for (const auto& m : guion.mostrados())
            if (m.tipo == Dialogos::Guion::Tipo::Mensaje)
                r << m.texto;
        return r;
    }

    // Each test queues its answers here before the action that brings up the boxes, in the order
    // the boxes are expected.
    Dialogos::Guion guion;
};


// The whole path through the real windows: F2 in the main window on a data directory that holds
// last year's databases, the run over the opening limits, and the taxpayer found afterwards in
// the taxpayer browse with its activities.
TEST_F(TraspasoVentana, DesdeLaVentanaPrincipalConF2) {
    Anterior();
    // Everything is closed before the main window starts, so the main window is the one that opens
    // DbDatos, which the assertion below checks.
    CerrarBDs();
    instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
    RegistrarTraspasoEjer();
    // With the clock fixed, the moment stored for each carried code is the known text checked
    // after the run.
    RelojFijo reloj(kMomentoTraspaso);
    Principal principal;
    principal.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(DbDatos.isOpen());
    ASSERT_TRUE(principal.LbOp(111)->isEnabled());

    // Answered before F2 is pressed, because the boxes come up while the transfer window is still
    // open inside that key press; their titles and button styles are compared too.
    guion.responder(Respuesta::Aceptar, Aviso(),
                    {.titulo = QStringLiteral("Traspaso de datos"),
                     .estilo = Botones::AceptarCancelar + Icono::Informacion});
    guion.responder(Respuesta::Aceptar, kFin, {.titulo = QStringLiteral("Información")});
    {
        // The lambda runs once the transfer window is open. The defaults checked are: Desde blank,
        // Hasta ZZZZZZZZZ, all files, and the warning tick on.
        AlAbrirse<TraspasoEjer> alAbrirse([&](TraspasoEjer& v) {
            EXPECT_EQ(v.windowTitle(),
                      QStringLiteral("RUK - Traspaso de Datos del ejercicio 2015 al 2016"));
            EXPECT_EQ(v.Cmp(0)->text(), QString());
            EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("ZZZZZZZZZ"));
            EXPECT_EQ(v.CbTras()->currentText(), QStringLiteral("Todos los ficheros"));
            EXPECT_TRUE(v.ChAviso()->isChecked());
            // Enter in "Hasta" starts the run.
            v.Cmp(1)->setFocus();
            QTest::keyClick(v.Cmp(1), Qt::Key_Return);
            // The list of refused codes is empty; A1 has no 2016 rows here, so no question or
            // refusal box is scripted.
            EXPECT_TRUE(v.noTraspasados().isEmpty());
            // Pressed after the run, so that the window is left and the F2 key press returns.
            QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        });
        QTest::keyClick(&principal, Qt::Key_F2);
    }
    // On failure, prints the boxes that came up with no scripted answer and those that did not
    // match the script.
    EXPECT_TRUE(guion.agotado()) << guion.sinGuion().join(u'\n').toStdString()
                                 << guion.desajustes().join(u'\n').toStdString();
    EXPECT_EQ(DiaHoraTraspasado(DbDatos, kA1),
              QStringLiteral("lunes, 1 de febrero de 2016 a las 10:05"));

    {
        // The EntradaDatos browse must list A1 alone, with its NIF, leaving out B2 of the other
        // program, and must return A1 as the key once it is chosen.
        AlAbrirseBrw brw(kA1);
        PeticionBrw p;
        p.nombre = QStringLiteral("EntradaDatos");
        EXPECT_EQ(BrwLlamada(p).clave(), kA1);
        EXPECT_EQ(brw.filas, QStringList{kA1 + QStringLiteral("|12345678Z")});
    }
    {
        // Among A1's direct activities both epigraphs are listed, 659 first, so the module
        // activity 4531 now sits with the direct ones.
        AlAbrirseBrw brw(QStringLiteral("4531"));
        const auto elegida = ElegirActividad(nullptr, QStringLiteral("Directa"), kA1,
                                             QStringLiteral("Movimientos"));
        ASSERT_TRUE(elegida);
        EXPECT_EQ(brw.filas, (QStringList{QStringLiteral("659|Librería"),
                                          QStringLiteral("4531|Confección")}));
    }
}

// A taxpayer whose 2016 books were typed before the transfer, through the real windows from the
// main window: the entry of 2016 would be left on last year's activity and client, so the code
// is refused naming the activity, and its rows stay as they were.
TEST_F(TraspasoVentana, MovimientoDe2016NoCambiaDeActividad) {
    Contribuyente15(kA1);
    Alta(ruk15, QStringLiteral("Actividades Directas"),
         {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("659")},
          {"Descripcion", QStringLiteral("COMERCIO 2015")}});
    Alta(ruk15, QStringLiteral("ClientesProveedores"),
         {{"Codigo", kA1}, {"Nif", QStringLiteral("B11111111")},
          {"Nombre", QStringLiteral("CLIENTE VIEJO")}});
    CerrarAnterior();
    // 2016 data typed before the transfer: activity 721 and a new client, each with its own
    // counter, and a January entry that points to both.
    Contribuyente16(kA1);
    const qint64 taxi = Alta(DbDatos, QStringLiteral("Actividades Directas"),
                             {{"Codigo", kA1}, {"Epigrafe", QStringLiteral("721")},
                              {"Descripcion", QStringLiteral("TAXI 2016")}});
    const qint64 cliente = Alta(DbDatos, QStringLiteral("ClientesProveedores"),
                                {{"Codigo", kA1}, {"Nif", QStringLiteral("B22222222")},
                                 {"Nombre", QStringLiteral("CLIENTE NUEVO")}});
    Alta(DbDatos, QStringLiteral("Movimientos"),
         {{"Codigo", kA1}, {"TipoActividad", QStringLiteral("D")}, {"NumeroActividad", taxi},
          {"ContadorClienteProveedor", cliente}, {"Fecha", QDate(2016, 1, 12)}});
    CerrarBDs();
    instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
    RegistrarTraspasoEjer();
    RelojFijo reloj(kMomentoTraspaso);
    Principal principal;
    principal.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(principal.LbOp(111)->isEnabled());

    guion.responder(Respuesta::Aceptar, Aviso(),
                    {.titulo = QStringLiteral("Traspaso de datos"),
                     .estilo = Botones::AceptarCancelar + Icono::Informacion});
    // Yes is given to replacing the 2016 data, yet the refusal still follows, because the entry is
    // on 721 and 2015 has no such activity.
    guion.responder(Respuesta::Si,
                    QStringLiteral("El código A1 ya existe.\rEste código ya tiene datos en el "
                                   "ejercicio 2016, que el traspaso sustituye.\r\r¿Desea "
                                   "traspasarlo?"),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Botones::SiNoCancelar + Icono::Pregunta});
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("No se han traspasado estos códigos, que quedan como "
                                   "estaban:\r\nA1: tiene movimientos de 2016 de la actividad 721 "
                                   "TAXI 2016, que tras el traspaso ya no estaría"),
                    {.titulo = QStringLiteral("Traspaso de datos"),
                     .estilo = Botones::Aceptar + Icono::Exclamacion});
    guion.responder(Respuesta::Aceptar, kFin, {.titulo = QStringLiteral("Información")});
    {
        AlAbrirse<TraspasoEjer> alAbrirse([&](TraspasoEjer& v) {
            // CmOp(0) runs the transfer over the default limits; CmOp(1) then lets the F2 press
            // return.
            QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
            QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        });
        QTest::keyClick(&principal, Qt::Key_F2);
    }
    EXPECT_TRUE(guion.agotado()) << guion.sinGuion().join(u'\n').toStdString()
                                 << guion.desajustes().join(u'\n').toStdString();
    // The entry is joined again with its activity and client by code and counter, so a changed
    // counter or a lost row would change or empty this result.
    EXPECT_EQ(Filas(DbDatos, QStringLiteral("SELECT A.Epigrafe, A.Descripcion, C.Nif, C.Nombre "
                                            "FROM Movimientos AS M, [Actividades Directas] AS A, "
                                            "ClientesProveedores AS C WHERE M.Codigo = ? AND "
                                            "A.Codigo = M.Codigo AND A.Contador = "
                                            "M.NumeroActividad AND C.Codigo = M.Codigo AND "
                                            "C.Contador = M.ContadorClienteProveedor"),
                    {kA1}),
              QStringList{QStringLiteral("721|TAXI 2016|B22222222|CLIENTE NUEVO")});
    // Only 721 is there: 659 from 2015 was not added either, since the refused code is left whole.
    EXPECT_EQ(Filas(DbDatos, QStringLiteral("SELECT Epigrafe FROM [Actividades Directas] WHERE "
                                            "Codigo = ?"),
                    {kA1}),
              QStringList{QStringLiteral("721")});
    // No moment is recorded for a refused code.
    EXPECT_FALSE(DiaHoraTraspasado(DbDatos, kA1));
}

// Asked again for a code already carried: No and Cancel copy nothing and leave its moment as it
// was; a code never carried but with rows of 2016 is asked too. Without the tick, no question.
TEST_F(TraspasoVentana, PreguntaAntesDeRepetir) {
    Contribuyente15(QStringLiteral("C3"));
    Anterior();
    Contribuyente16(QStringLiteral("C3"));
    // C3 has 2016 rows but no mark in CodigosTraspasados, so it gets the question about existing
    // 2016 data rather than the one about repeating.
    Alta(DbDatos, QStringLiteral("Actividades Directas"),
         {{"Codigo", QStringLiteral("C3")}, {"Epigrafe", QStringLiteral("2016")}});
    // A1 is marked as carried with the moment text antes, which the question repeats word for
    // word.
    DbDatos.execute(QStringLiteral("INSERT INTO CodigosTraspasados (Codigo, DiaHora) VALUES (?, ?)"),
                    {kA1, QStringLiteral("antes")});
    RelojFijo reloj(kMomentoTraspaso);
    TraspasoEjer v;
    v.show();
    QCoreApplication::processEvents();
    const QString repetirA1 = QStringLiteral("El código A1 ya existe.\rEste código se traspasó el "
                                             "antes\r\r¿Desea traspasarlo otra vez?");
    const QString repetirC3 = QStringLiteral(
        "El código C3 ya existe.\rEste código ya tiene datos en el ejercicio 2016, que el "
        "traspaso sustituye.\r\r¿Desea traspasarlo?");
    const Dialogos::Guion::Caja pregunta{.titulo = QStringLiteral("Información"),
                                         .estilo = Botones::SiNoCancelar + Icono::Pregunta};
    // A snapshot of all rows, compared after the first run.
    const QStringList antes = Todo();

    guion.responder(Respuesta::Aceptar, Aviso());
    // No for A1 and Cancel for C3: the run still reaches the closing message, and neither code
    // changes.
    guion.responder(Respuesta::No, repetirA1, pregunta);
    guion.responder(Respuesta::Cancelar, repetirC3, pregunta);
    guion.responder(Respuesta::Aceptar, kFin);
    QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
    EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString();
    EXPECT_EQ(Todo(), antes);

    guion.responder(Respuesta::Aceptar, Aviso());
    // Yes to both: each is carried and stamped with the fixed moment.
    guion.responder(Respuesta::Si, repetirA1, pregunta);
    guion.responder(Respuesta::Si, repetirC3, pregunta);
    guion.responder(Respuesta::Aceptar, kFin);
    QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
    EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString();
    EXPECT_EQ(DiaHoraTraspasado(DbDatos, kA1), TextoDiaHora(kMomentoTraspaso));
    EXPECT_EQ(DiaHoraTraspasado(DbDatos, QStringLiteral("C3")), TextoDiaHora(kMomentoTraspaso));

    // With the tick off the warning is still shown, but neither code is asked about, though both
    // are now marked as carried.
    v.ChAviso()->setChecked(false);
    guion.responder(Respuesta::Aceptar, Aviso());
    guion.responder(Respuesta::Aceptar, kFin);
    QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
    EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString();
}

// Ctrl+L in a code field lists last year's taxpayers of this program only, and the one chosen
// goes into that field.
TEST_F(TraspasoVentana, ListaDeCodigosDelAnioAnterior) {
    Anterior();
    TraspasoEjer v;
    v.show();
    QCoreApplication::processEvents();
    v.Cmp(1)->setFocus();
    // Built before Ctrl+L, so it is already polling when the grid opens; it chooses A1.
    AlAbrirseBrw brw(kA1);
    QTest::keyClick(v.Cmp(1), Qt::Key_L, Qt::ControlModifier);
    // Only A1 is listed; B2 belongs to the other program.
    EXPECT_EQ(brw.filas, QStringList{kA1 + QStringLiteral("|12345678Z")});
    EXPECT_EQ(v.Cmp(1)->text(), kA1);
    // The choice goes only into the field that had the focus.
    EXPECT_EQ(v.Cmp(0)->text(), QString());
}

// The limits: both blank is refused; a range with no code of this program says so; a code that
// cannot be rolled forward is listed at the end with its reason, and the others are carried.
TEST_F(TraspasoVentana, LimitesYCodigosNoTraspasados) {
    Contribuyente15(QStringLiteral("D4"));
    Anterior();
    Contribuyente16(QStringLiteral("D4"));
    // D4's 2016 entry points to activity counter 99, which no row has; this is the reason later
    // given for refusing D4.
    Alta(DbDatos, QStringLiteral("Movimientos"),
         {{"Codigo", QStringLiteral("D4")}, {"TipoActividad", QStringLiteral("D")},
          {"NumeroActividad", 99}, {"Fecha", QDate(2016, 3, 1)}});
    TraspasoEjer v;
    v.show();
    QCoreApplication::processEvents();
    // With the tick off, D4's 2016 data bring no question, so every box in this test is a message.
    v.ChAviso()->setChecked(false);
    v.Cmp(1)->clear();
    // Both limits are blank: this gives the first message, and no warning comes before it, so the
    // limits are checked before the warning.
    QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
    v.Cmp(0)->setText(QStringLiteral("X"));
    v.Cmp(1)->setText(QStringLiteral("Y"));
    // The range X to Y holds no code, which gives the second message.
    QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
    // The lowercase limits a to zz still take in A1 and D4, as the results below show.
    v.Cmp(0)->setText(QStringLiteral("a"));
    v.Cmp(1)->setText(QStringLiteral("zz"));
    guion.responder(Respuesta::Aceptar, Aviso());
    QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
    EXPECT_EQ(Mensajes(),
              (QStringList{QStringLiteral("Se ha de informar algún valor entre los límites."),
                           QStringLiteral("No existen códigos entre los límites seleccionados."),
                           Aviso(),
                           QStringLiteral("No se han traspasado estos códigos, que quedan como "
                                          "estaban:\r\nD4: tiene movimientos de 2016 sin "
                                          "actividad"),
                           kFin}));
    // D4 is the only code not carried; A1 gets a moment and D4 does not.
    EXPECT_EQ(v.noTraspasados().size(), 1);
    EXPECT_TRUE(DiaHoraTraspasado(DbDatos, kA1));
    EXPECT_FALSE(DiaHoraTraspasado(DbDatos, QStringLiteral("D4")));
}

// A code whose 2015 data hold a value this year's field cannot take is not carried, and no error
// window comes up: the list at the end names the table and the field. The other codes are
// carried.
TEST_F(TraspasoVentana, ValorQueNoCabeSeNombraAlFinal) {
    Contribuyente15(QStringLiteral("D4"));
    // The year is written as 1970 through Alta and later set to 70000 straight in RUK15.MDB by
    // EnBruto, which bypasses the helpers.
    Alta(ruk15, QStringLiteral("Perceptores190"),
         {{"Codigo", QStringLiteral("D4")}, {"Nif", QStringLiteral("11111111H")},
          {"AñoNacimiento", 1970}});
    Anterior();
    EnBruto("RUK15.MDB",
            QStringLiteral("UPDATE Perceptores190 SET AñoNacimiento = 70000 WHERE Codigo = 'D4'"));
    // Records calls to the error reporter; it has to stay empty, since the bad value is reported
    // in the final list rather than in an error window.
    InformadorGrabador informador;
    TraspasoEjer v;
    v.show();
    QCoreApplication::processEvents();
    v.ChAviso()->setChecked(false);
    guion.responder(Respuesta::Aceptar, Aviso(),
                    {.titulo = QStringLiteral("Traspaso de datos"),
                     .estilo = Botones::AceptarCancelar + Icono::Informacion});
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("No se han traspasado estos códigos, que quedan como estaban:\r\n"
                                   "D4: en la tabla Perceptores190, el valor de AñoNacimiento no es "
                                   "válido"),
                    {.titulo = QStringLiteral("Traspaso de datos"),
                     .estilo = Botones::Aceptar + Icono::Exclamacion});
    guion.responder(Respuesta::Aceptar, kFin, {.titulo = QStringLiteral("Información")});
    QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
    EXPECT_TRUE(guion.agotado()) << guion.sinGuion().join(u'\n').toStdString()
                                 << guion.desajustes().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(DiaHoraTraspasado(DbDatos, kA1));
    EXPECT_FALSE(DiaHoraTraspasado(DbDatos, QStringLiteral("D4")));
}

// Opening: without RUK15.MDB there is nothing to do; an Access file of the earlier program is
// told as such; without GEN15.MDB the opening fails through the error reporter. Each closes the
// window.
TEST_F(TraspasoVentana, AperturaSinFicherosValidos) {
    // The three cases share one data directory and run in order, so each finds the files as the
    // one before left them.
    CerrarAnterior();
    const QString ruk15 = instalacion.datos() + QStringLiteral("RUK15.MDB");
    const QString gen15 = instalacion.datos() + QStringLiteral("GEN15.MDB");
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        QString mensaje;
    };
    // The case sin gen15 removes GEN15.MDB while RUK15.MDB is still there, so the opening fails at
    // the second file. The case jet then overwrites RUK15.MDB with GEN15.MDB still missing, and
    // the message expected is about RUK15.MDB. The case sin ruk15 runs last and removes RUK15.MDB
    // too.
    const Caso casos[] = {
        {"sin gen15", [&] { QFile::remove(gen15); }, QString()},
        {"jet",
         [&] {
             QFile::remove(ruk15);
             QFile f(ruk15);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // 20 header bytes followed by 4000 zero bytes; the expected message shows that the
             // window tells this file apart from a missing one by its contents.
             f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4000, 0));
         },
         QStringLiteral("El fichero ") + ruk15 +
             QStringLiteral(" es una base de datos de Access del programa anterior y este "
                            "programa no puede leerla: el traspaso de datos no es posible.")},
        {"sin ruk15", [&] { QFile::remove(ruk15); },
         QStringLiteral("No es necesario realizar el traspaso de datos.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.preparar();
        InformadorGrabador informador;
        TraspasoEjer v;
        v.show();
        // The window closes itself after being shown; the event loop runs twice before the check
        // that it is hidden.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(v.isVisible());
        // An empty expected message marks the case reported through the error reporter, with that
        // procedure name and number and no box.
        if (c.mensaje.isEmpty()) {
            ASSERT_EQ(informador.llamadas.size(), 1);
            EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("AbrirBDTras%()"));
            EXPECT_EQ(informador.llamadas[0].numero, 3024);
        } else {
            EXPECT_TRUE(informador.llamadas.isEmpty());
            ASSERT_FALSE(Mensajes().isEmpty());
            // Only the last message is compared: the one about why the window closed.
            EXPECT_EQ(Mensajes().last(), c.mensaje);
        }
    }
}

} // namespace traspaso_ventana_prueba
