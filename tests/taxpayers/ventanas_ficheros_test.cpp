/*
 * Drives the taxpayer record windows with simulated keys, clicks and scripted message boxes, then
 * reads the database back to check what each window stored, warned or refused. The fixture seeds a
 * test installation, opens the databases and resets the services before each test, and undoes the
 * services and the telephone hook afterwards. Each expected box is queued on a `Dialogos::Guion`
 * before the action that shows it, and `agotado()` then proves every scripted box appeared.
 * Dialogs that run their own modal loop are driven from a `QTimer::singleShot(0, ...)` queued
 * before the click that opens them, because that click does not return until the dialog closes.
 * The `Duplicados` fixture adds a parameter table so one test body runs against all four person
 * windows.
 */
#include "taxpayers/cli_pro.h"
#include "taxpayers/conceptos.h"
#include "taxpayers/importes_trimestrales.h"
#include "taxpayers/perceptores.h"
#include "taxpayers/representantes.h"
#include "taxpayers/socios.h"
#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/ventanas_ficheros.h"

#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/herramientas_campo.h"
#include "core/instalacion_prueba.h"
#include "core/propiedades_control.h"
#include "maintenance/lista_consulta.h"
#include "platform/db/constantes_dao.h"
#include "platform/shell/documentos.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Dialogos::Respuesta;

// A code that would change any statement it were pasted into, and a taxpayer whose code it
// begins.
const QString kCodigo = QStringLiteral("'or''='");
// Rows stored under this second code sit beside the taxpayer's own in the duplicate and concept
// tests, so any lookup that matched by prefix or ignored the code would show up as a wrong count
// or a false warning.
const QString kOtro = QStringLiteral("'or");

// Members are built in declaration order before the constructor body runs, so the installation,
// the recorder and the script all exist before the databases are opened.
class VentanasFicheros : public ::testing::Test {
protected:
    VentanasFicheros() {
        // The databases must be seeded before `AbrirBDs` opens them, and the `EXPECT_EQ` reports a
        // failed open without stopping the constructor.
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        // Sets the lock wait to zero.
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
    }
    ~VentanasFicheros() override {
        // Services are reset on the way out as well as on the way in, and the telephone hook is
        // cleared so the F4 test's lambda, which captures a local list, cannot be called after
        // that list is gone.
        Servicios() = ServiciosMantenimiento();
        InstalarTelefono(nullptr);
    }

    // A money column reads as the exact amount.
    static double Dinero(const QVariant& valor) {
        // A money column may arrive as an `Importe` or as a plain number; either way the result is
        // a double, e.g. a stored 300,50 reads as 300.5.
        return valor.metaType() == QMetaType::fromType<Importe>() ? valor.value<Importe>().aDouble() : valor.toDouble();
    }
    QVariant Valor(const QString& sql, const QVariantList& parametros) {
        // Only the first column of the first row is read; an empty result gives a null `QVariant`,
        // which converts to 0 or an empty string in the callers.
        Recordset rs = DbDatos.openRecordset(sql, parametros, TipoRecordset::Snapshot);
        return rs.eof() ? QVariant() : rs.value(0);
    }
    long Cuenta(const QString& tabla, const QString& codigo) {
        // The table name is pasted into the text, but the code is bound as a parameter, so the
        // quotes in `kCodigo` never become part of the statement.
        return Valor(QStringLiteral("SELECT Count(*) FROM [%1] WHERE Codigo = ?").arg(tabla),
                     {codigo})
            .toInt();
    }
    void Insertar(const QString& tabla, const QString& codigo, const QString& nif) {
        // Only the code and NIF are given, so every other column starts at whatever the table
        // supplies until a test updates it.
        DbDatos.execute(QStringLiteral("INSERT INTO [%1] (Codigo, Nif) VALUES (?, ?)").arg(tabla),
                        {codigo, nif});
    }

    // The window shown and active, opened on the taxpayer's rows.
    template <class Ventana>
    std::unique_ptr<Ventana> Abrir(const QString& codigo = kCodigo, const QString& tag = {}) {
        // The window is built on the taxpayer's code; the tag set next, when not empty, names the
        // `Contador` of the row it should open on.
        auto v = std::make_unique<Ventana>(codigo);
        PonerTag(v.get(), tag);
        v->show();
        v->activateWindow();
        // The offscreen platform needs the explicit activation above, and shortcuts sent through
        // `Tecla` only reach an active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        // `abrir` may ask the empty-table question, so any answer for it must be scripted before
        // `Abrir` is called; the window is returned even when `abrir` fails, so a test can check
        // it stayed hidden.
        abierta = v->abrir();
        return v;
    }

    static void Tecla(QWidget& v, int tecla, Qt::KeyboardModifiers estado = {}) {
        QWidget* foco = QApplication::focusWidget();
        // Keys go to the focused box, as a user's would, because Enter and F4 act on the box that
        // holds the focus; the window itself is the target only when nothing has focus.
        QTest::keyClick(foco ? foco : &v, Qt::Key(tecla), estado);
    }

    InstalacionPrueba instalacion;
    // Its `llamadas` list is expected to stay empty in the client-and-supplier test.
    InformadorGrabador informador;
    // Boxes the code shows are matched in order against the queued answers; `textos()` lists what
    // was shown.
    Dialogos::Guion guion;
    // Set by `Abrir` from the window's `abrir`, and checked by tests before they touch the window.
    bool abierta = false;
};

// ---------------------------------------------------------------------------------------------
// Adding through the windows

TEST_F(VentanasFicheros, UnClienteYUnProveedorConSuDesgloseTrimestral) {
    // The table is empty for this taxpayer, so opening asks to create a record; answering Yes
    // gives the first row, hence "Registros (1)" below.
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
    auto v = Abrir<CliPro>();
    ASSERT_TRUE(abierta);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Clientes y Proveedores - Registros (1)"));
    Teclear(v->Cmp(0), QStringLiteral("12345678"));
    Tecla(*v, Qt::Key_Return); // completes the letter and goes on
    // Enter fills in the control letter, 12345678 becoming 12345678Z, and moves the focus to the
    // next box.
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("12345678Z"));
    EXPECT_EQ(QApplication::focusWidget(), v->Cmp(1));
    Teclear(v->Cmp(1), QStringLiteral("Cliente Uno"));
    Teclear(v->Cmp(8), QStringLiteral("28001"));
    Tecla(*v, Qt::Key_N, Qt::ControlModifier); // saves the client, adds a row

    // The supplier: its purchases broken down by quarter through the lookup button.
    Teclear(v->Cmp(0), QStringLiteral("B1"));
    Teclear(v->Cmp(1), QStringLiteral("Proveedor Dos"));
    Teclear(v->Cmp(8), QStringLiteral("08001"));
    // Focus on box 15 shows the lookup button, whose tag names the box it serves.
    v->Cmp(15)->setFocus();
    ASSERT_TRUE(v->ImBrw()->isVisible());
    EXPECT_EQ(Tag(v->ImBrw()), QStringLiteral("15"));
    bool visto = false;
    // Queued before the click so it runs inside the quarterly dialog's modal loop; if the active
    // modal widget is not that dialog, the lambda returns and `visto` stays false.
    QTimer::singleShot(0, [&] {
        auto* t = dynamic_cast<ImportesTrimestrales*>(QApplication::activeModalWidget());
        if (!t)
            return;
        // The offscreen platform activates a window only when asked.
        t->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return t->isActiveWindow(); }));
        visto = true;
        // The quarters 100, 200,25, blank and 0,25 should add up to 300,50; the blank quarter
        // counts for nothing.
        for (auto [i, texto] : {std::pair{0, "100"}, {1, "200,25"}, {2, ""}, {3, "0,25"}})
            Teclear(t->Cmp(i), QString::fromLatin1(texto));
        t->Cmp(0)->setFocus();
        // Focus is first moved off the fourth box, then `CmOp(1)` is clicked.
        QTest::mouseClick(t->CmOp(1), Qt::LeftButton);
    });
    QTest::mouseClick(v->ImBrw(), Qt::LeftButton);
    // Without this the expectations inside the lambda might never have run and the test would pass
    // on nothing.
    ASSERT_TRUE(visto);
    EXPECT_EQ(v->Cmp(15)->text(), QStringLiteral("300,50"));
    // The `*` tag on `LbOp(1)` marks the record as changed but not yet saved.
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));
    // The main window must be active again after the dialog closes for Ctrl+G to reach it.
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isActiveWindow(); }));
    Tecla(*v, Qt::Key_G, Qt::ControlModifier);

    // Two rows: the client saved by Ctrl+N and the supplier saved by Ctrl+G.
    EXPECT_EQ(Cuenta(QStringLiteral("ClientesProveedores"), kCodigo), 2);
    const auto columna = [&](const char* c, const char* nif) {
        return Valor(QStringLiteral("SELECT %1 FROM ClientesProveedores WHERE Codigo = ? AND "
                                    "Nif = ?")
                         .arg(QLatin1String(c)),
                     {kCodigo, QString::fromLatin1(nif)});
    };
    EXPECT_EQ(columna("Nombre", "12345678Z"), QStringLiteral("Cliente Uno"));
    EXPECT_EQ(columna("Nombre", "B1"), QStringLiteral("Proveedor Dos"));
    // The total column holds the sum 300.5, and the second and fourth quarter columns hold 200.25
    // and 0.25 as typed.
    EXPECT_DOUBLE_EQ(Dinero(columna("VolumenCompras", "B1")), 300.5);
    EXPECT_DOUBLE_EQ(Dinero(columna("VolumenCompras2T", "B1")), 200.25);
    EXPECT_DOUBLE_EQ(Dinero(columna("VolumenCompras4T", "B1")), 0.25);
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado());
}

TEST_F(VentanasFicheros, UnSocioDeLaSociedadCivil) {
    // This time the title and the Yes/No question style of the box are checked too.
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    auto v = Abrir<Socios>();
    ASSERT_TRUE(abierta);
    Teclear(v->Cmp(0), QStringLiteral("00000001"));
    Tecla(*v, Qt::Key_Return);
    // The letter for 00000001 is R.
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("00000001R"));
    Teclear(v->Cmp(1), QStringLiteral("Socia"));
    Teclear(v->Cmp(19), QStringLiteral("50"));
    Tecla(*v, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Apellido1 FROM Socios WHERE Codigo = ? AND Nif = ?"),
                    {kCodigo, QStringLiteral("00000001R")}),
              QStringLiteral("Socia"));
    // The participation is read without a NIF filter, as this taxpayer has only the one partner
    // row.
    EXPECT_DOUBLE_EQ(Dinero(Valor(QStringLiteral("SELECT PorcentajeParticipacion FROM Socios "
                                                 "WHERE Codigo = ?"),
                                  {kCodigo})),
                     50.0);
    EXPECT_TRUE(guion.agotado());
}

TEST_F(VentanasFicheros, LaParticipacionDelSocioEntreCeroYCien) {
    // One participation value typed into box 19, whether Ctrl+G should save it, and the line the
    // validation box should show when it refuses.
    struct Caso {
        const char* participacion;
        bool grabado;
        const char* aviso; // part of the validation box, "" when none
    };
    const Caso casos[] = {
        {"50", true, ""},
        {"100", true, ""},
        {"0,01", true, ""},
        {"0", false, "=> El % participación no puede ser cero."},
        {"", false, "=> El % participación no puede ser cero."},
    };
    // A row already exists, so opening asks nothing and every case edits that one record.
    Insertar(QStringLiteral("Socios"), kCodigo, QStringLiteral("00000001R"));
    auto v = Abrir<Socios>();
    ASSERT_TRUE(abierta);
    for (const Caso& c : casos) {
        // Only rejected values show the validation box; its text is the heading, a blank line, the
        // warning line and a closing `\r`.
        if (*c.aviso)
            guion.responder(Respuesta::Aceptar,
                            QStringLiteral("Verificar los siguientes datos:\r\r") +
                                QString::fromUtf8(c.aviso) + u'\r',
                            {.titulo = QStringLiteral("Validaciones")});
        Teclear(v->Cmp(19), QString::fromUtf8(c.participacion));
        // An empty case clears the box outright, so the previous case's "0" cannot stay in it.
        if (!*c.participacion)
            v->Cmp(19)->clear();
        // The focus leaves box 19 before saving, as a user moving on would.
        v->Cmp(1)->setFocus();
        Tecla(*v, Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(guion.agotado()) << c.participacion;
        // An empty `LbOp(1)` tag means the save went through; a refused save leaves the `*` mark.
        EXPECT_EQ(Tag(v->LbOp(1)).isEmpty(), c.grabado) << c.participacion;
        if (c.grabado) {
            // The stored value must equal the typed one read as a number, e.g. "0,01" becomes
            // 0.01, within 1e-9.
            EXPECT_NEAR(Dinero(Valor(QStringLiteral("SELECT PorcentajeParticipacion FROM Socios "
                                                    "WHERE Codigo = ?"),
                                     {kCodigo})),
                        LeerNumero(QString::fromUtf8(c.participacion)).value(), 1e-9)
                << c.participacion;
        }
    }
}

TEST_F(VentanasFicheros, UnRepresentanteYUnPerceptor) {
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    {
        // The inner block destroys the representatives window before the payees window opens.
        auto v = Abrir<Representantes>();
        ASSERT_TRUE(abierta);
        Teclear(v->Cmp(0), QStringLiteral("B2"));
        Teclear(v->Cmp(1), QStringLiteral("Gestor"));
        v->Cmp(17)->setFocus();
        Tecla(*v, Qt::Key_Down); // into the list of classes
        Tecla(*v, Qt::Key_Return);
        // Box 17 has had its class picked from the list, so the save below goes through.
        Tecla(*v, Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(Valor(QStringLiteral("SELECT Apellido1 FROM Representantes WHERE Codigo = ? "
                                       "AND Nif = ?"),
                        {kCodigo, QStringLiteral("B2")}),
                  QStringLiteral("Gestor"));
    }
    // The payees table is empty too, so its window asks the same question.
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    auto v = Abrir<Perceptores>();
    ASSERT_TRUE(abierta);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Perceptores 190 - Registros (1)"));
    Teclear(v->Cmp(0), QStringLiteral("X1"));
    Teclear(v->Cmp(1), QStringLiteral("Trabajador"));
    Teclear(v->Cmp(11), QStringLiteral("A"));
    // Typed with a decimal comma and stored as 1234.5.
    Teclear(v->Cmp(15), QStringLiteral("1234,5"));
    // The spouse's NIF gets its letter, with no duplicate check.
    Teclear(v->Cmp(22), QStringLiteral("12345678"));
    // Enter on the spouse's NIF completes it to 12345678Z without any duplicate warning box, so
    // none is scripted.
    Tecla(*v, Qt::Key_Return);
    EXPECT_EQ(v->Cmp(22)->text(), QStringLiteral("12345678Z"));
    Tecla(*v, Qt::Key_G, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Dinero(Valor(QStringLiteral("SELECT Percepcion FROM Perceptores190 WHERE "
                                                 "Codigo = ? AND Nif = ?"),
                                  {kCodigo, QStringLiteral("X1")})),
                     1234.5);
    EXPECT_EQ(Valor(QStringLiteral("SELECT NifConyuge FROM Perceptores190 WHERE Codigo = ?"),
                    {kCodigo}),
              QStringLiteral("12345678Z"));
    EXPECT_TRUE(guion.agotado());
}

// ---------------------------------------------------------------------------------------------
// The duplicate-NIF warning

struct CasoDuplicado {
    // The window name given to `AbrirVentana` and the table it edits.
    const char* ventana;
    const char* tabla;
    const char* existente;   // a NIF the taxpayer already has ("" for none)
    const char* tecleado;    // typed into the NIF of a new row
    const char* mensaje;     // the warning, "" for none
    // False where the warning, or its absence, lets Enter move the focus on.
    bool focoEnNif;          // after Enter the focus stays on the NIF
};

// Adds a `CasoDuplicado` parameter to the common fixture so one test body runs against each
// window.
class Duplicados : public VentanasFicheros, public ::testing::WithParamInterface<CasoDuplicado> {
protected:
    // Opens the named window on the row whose `Contador` is in `tag`; any name not matched earlier
    // gets the payees window.
    std::unique_ptr<VentanaPersona> AbrirVentana(const QString& nombre, const QString& tag) {
        if (nombre == u"CliPro")
            return Abrir<CliPro>(kCodigo, tag);
        if (nombre == u"Socios")
            return Abrir<Socios>(kCodigo, tag);
        if (nombre == u"Representantes")
            return Abrir<Representantes>(kCodigo, tag);
        return Abrir<Perceptores>(kCodigo, tag);
    }
};

TEST_P(Duplicados, AvisaSoloDeUnNifRepetidoDelMismoContribuyente) {
    const CasoDuplicado& c = GetParam();
    // The same table name is used in every query, bracketed so names are taken whole.
    const QString tabla = QString::fromLatin1(c.tabla);
    // Another taxpayer has the typed NIF too; it never counts.
    Insertar(tabla, kOtro, QString::fromLatin1(c.tecleado));
    if (*c.existente)
        Insertar(tabla, kCodigo, QString::fromLatin1(c.existente));
    if (!*c.tecleado)
        Insertar(tabla, kCodigo, QString()); // a blank NIF is no NIF to repeat
    // The row being edited, opened on.
    Insertar(tabla, kCodigo, QStringLiteral("Q0"));
    // The highest `Contador` is taken as the row just inserted, Q0, which is then passed as the
    // tag to open on.
    const QString actual =
        Valor(QStringLiteral("SELECT Max(Contador) FROM [%1]").arg(tabla), {}).toString();
    auto v = AbrirVentana(QString::fromLatin1(c.ventana), actual);
    ASSERT_TRUE(abierta);
    ASSERT_EQ(v->Cmp(0)->text(), QStringLiteral("Q0"));
    // Only cases that expect a warning script one; an unscripted box would leave `agotado()` or
    // the count below wrong.
    if (*c.mensaje)
        guion.responder(Respuesta::Aceptar, QString::fromUtf8(c.mensaje));
    Teclear(v->Cmp(0), QString::fromLatin1(c.tecleado));
    // The blank case clears the box, so Enter is pressed on an empty NIF.
    if (!*c.tecleado)
        v->Cmp(0)->clear();
    Tecla(*v, Qt::Key_Return);
    EXPECT_TRUE(guion.agotado());
    const QStringList mostrados = guion.textos();
    // At most one "Ya existe" box, and none where no message is expected.
    EXPECT_EQ(mostrados.filter(QStringLiteral("Ya existe")).size(), *c.mensaje ? 1 : 0);
    EXPECT_EQ(QApplication::focusWidget() == v->Cmp(0), c.focoEnNif);
}

// The 12345678z and b5 cases show a lowercase typed NIF still matches the stored uppercase one;
// after the warning only the partner and representative windows keep the focus on the NIF.
INSTANTIATE_TEST_SUITE_P(
    Ventanas, Duplicados,
    ::testing::Values(
        CasoDuplicado{"CliPro", "ClientesProveedores", "12345678Z", "12345678z",
                      "Ya existe un Cliente-Proveedor con este DNI.", false},
        CasoDuplicado{"CliPro", "ClientesProveedores", "", "12345678Z", "", false},
        CasoDuplicado{"Socios", "Socios", "B5", "b5", "Ya existe un socio con este DNI.", true},
        CasoDuplicado{"Socios", "Socios", "B5", "B6", "", false},
        CasoDuplicado{"Representantes", "Representantes", "B7", "B7",
                      "Ya existe un representante con este Nif.", true},
        CasoDuplicado{"Representantes", "Representantes", "", "", "", false},
        CasoDuplicado{"Perceptores", "Perceptores190", "B8", "B8",
                      "Ya existe un perceptor con este DNI.", false}));

// A partner's or representative's own stored NIF, deleted, left and typed back, is no
// duplicate of itself: nothing is warned.
TEST_F(Duplicados, ElNifPropioBorradoYTecleadoNoSeAvisa) {
    // For these two windows the table name and the window name coincide, so the same string serves
    // both.
    for (const char* ventana : {"Socios", "Representantes"}) {
        SCOPED_TRACE(ventana);
        const QString tabla = QString::fromLatin1(ventana);
        // The taxpayer's only row, opened on by its `Contador`.
        Insertar(tabla, kCodigo, QStringLiteral("Q0"));
        const QString actual =
            Valor(QStringLiteral("SELECT Max(Contador) FROM [%1]").arg(tabla), {}).toString();
        auto v = AbrirVentana(tabla, actual);
        ASSERT_TRUE(abierta);
        ASSERT_EQ(v->Cmp(0)->text(), QStringLiteral("Q0"));
        v->Cmp(0)->setFocus();
        v->Cmp(0)->selectAll();
        // The NIF is deleted, the focus leaves and comes back, and the same NIF is typed again;
        // Enter must treat it as the row's own.
        QTest::keyClick(v->Cmp(0), Qt::Key_Delete);
        v->Cmp(1)->setFocus();
        v->Cmp(0)->setFocus();
        QTest::keyClicks(v->Cmp(0), QStringLiteral("Q0"));
        Tecla(*v, Qt::Key_Return);
        EXPECT_TRUE(guion.textos().filter(QStringLiteral("Ya existe")).isEmpty())
            << guion.textos().join(u'\n').toStdString();
        // The window is unloaded before the next iteration opens another one.
        v->descargar();
    }
}

// Routes to another row with the focus in the NIF: F7 and Ctrl+E show a row whose NIF is its
// own, never taken for a repeated one by Enter on it; Ctrl+N starts a row whose NIF is compared
// afresh, so the NIF of the row before typed into it warns.
TEST_P(Duplicados, LasRutasAOtraFilaDesdeElNif) {
    const CasoDuplicado& c = GetParam();
    // Only cases that produce a warning are used, since the Ctrl+N route must show one.
    if (!*c.mensaje) GTEST_SKIP();
    const QString tabla = QString::fromLatin1(c.tabla);
    // For each route: how it is pressed, and whether Enter on the NIF afterwards should warn.
    const struct {
        const char* ruta;
        std::function<void(VentanaPersona&, Dialogos::Guion&)> pulsar;
        bool avisa;
    } rutas[] = {
        {"F7", [](VentanaPersona& v, Dialogos::Guion&) { Tecla(v, Qt::Key_F7); }, false},
        {"Ctrl+E",
         [](VentanaPersona& v, Dialogos::Guion& g) {
             // Deleting P1 after a Yes to its question leaves P2 shown.
             g.responder(Respuesta::Si, QStringLiteral("¿Eliminar el registro?"),
                         {.titulo = QStringLiteral("Eliminar"),
                          .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
             Tecla(v, Qt::Key_E, Qt::ControlModifier);
         },
         false},
        {"Ctrl+N",
         [](VentanaPersona& v, Dialogos::Guion&) {
             // Ctrl+N saves P1 and starts a new row, into which P1's NIF is typed, so it matches
             // an existing row.
             Tecla(v, Qt::Key_N, Qt::ControlModifier);
             Teclear(v.Cmp(0), QStringLiteral("P1"));
         },
         true},
    };
    // Rows fit to save, as Ctrl+N saves the row it leaves.
    const QString completar =
        tabla == u"ClientesProveedores" ? QStringLiteral("Nombre = 'P', Siglas = 'CL', CodigoPostal = '46001'")
        : tabla == u"Socios"            ? QStringLiteral("Apellido1 = 'P', PorcentajeParticipacion = ?")
        : tabla == u"Representantes"    ? QStringLiteral("Apellido1 = 'P', Clase = '1-Presentador'")
                                        : QStringLiteral("Nombre = 'P', ClavePercepcion = 'A'");
    for (const auto& r : rutas) {
        SCOPED_TRACE(r.ruta);
        // Each route starts from the same two rows, P1 and P2, because Ctrl+E and Ctrl+N change
        // the table.
        DbDatos.execute(QStringLiteral("DELETE FROM [%1]").arg(tabla));
        Insertar(tabla, kCodigo, QStringLiteral("P1"));
        Insertar(tabla, kCodigo, QStringLiteral("P2"));
        DbDatos.execute(QStringLiteral("UPDATE [%1] SET %2").arg(tabla, completar),
                        tabla == u"Socios" ? QVariantList{QVariant::fromValue(Importe::desdeDiezmilesimas(500000))}
                                           : QVariantList{});
        // With no tag the window opens on the first row, P1.
        auto v = AbrirVentana(QString::fromLatin1(c.ventana), QString());
        ASSERT_TRUE(abierta);
        ASSERT_EQ(v->Cmp(0)->text(), QStringLiteral("P1"));
        // Into the NIF from the next box, as the user enters it.
        v->Cmp(1)->setFocus();
        v->Cmp(0)->setFocus();
        // The route's boxes are scripted and checked on this `Guion`, `caso`, of its own.
        Dialogos::Guion caso;
        r.pulsar(*v, caso);
        if (r.avisa) {
            // For Ctrl+N the warning is scripted after typing and before Enter, which is what
            // shows it.
            caso.responder(Respuesta::Aceptar, QString::fromUtf8(c.mensaje), {.titulo = QStringLiteral("Información")});
        } else {
            // F7 and Ctrl+E leave P2 shown with the focus still in the NIF, ready for Enter.
            EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("P2"));
            EXPECT_TRUE(v->Cmp(0)->hasFocus());
        }
        // Enter on the NIF as the route shows it, which checks it typed or not.
        Tecla(*v, Qt::Key_Return);
        EXPECT_TRUE(caso.agotado()) << caso.textos().join(u'\n').toStdString();
        EXPECT_EQ(caso.textos().filter(QStringLiteral("Ya existe")).size(), r.avisa ? 1 : 0)
            << caso.textos().join(u'\n').toStdString();
        // The new row has an edit, so closing asks to save; No discards it.
        if (r.avisa) caso.responder(Respuesta::No, QStringLiteral("¿ Grabar antes de Salir ?"));
        v->close();
    }
}

TEST_F(VentanasFicheros, EnterSinCambiarElNifNoAvisa) {
    // The same NIF twice for this taxpayer, so a check run on Enter would find a repeat.
    Insertar(QStringLiteral("ClientesProveedores"), kCodigo, QStringLiteral("B9"));
    Insertar(QStringLiteral("ClientesProveedores"), kCodigo, QStringLiteral("B9"));
    auto v = Abrir<CliPro>();
    v->Cmp(1)->setFocus();
    v->Cmp(0)->setFocus();
    Tecla(*v, Qt::Key_Return);
    EXPECT_TRUE(guion.textos().isEmpty());
    // Enter on an NIF left as it was opened warns of nothing and moves on to the next box.
    EXPECT_EQ(QApplication::focusWidget(), v->Cmp(1));
}

// A box of a card that cannot be read (a number cut to its sign, a flag emptied), when the user
// moves to another record or starts a new one (F6, F7, Ctrl+N), is named by the save those keys
// make first, whole and with its title, once: the card stays on its record, the focus on the box,
// and nothing is stored or added.
TEST_F(VentanasFicheros, CajaIlegibleSeNombraAlCambiarDeRegistro) {
    // Three complete rows, so the middle one has a row on each side.
    for (const QString& nif : {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")})
        Insertar(QStringLiteral("ClientesProveedores"), kCodigo, nif);
    DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET Baja = 'No', Nombre = 'UNO', "
                                   "Siglas = 'CL', CodigoPostal = '28001' WHERE Codigo = ?"),
                    {kCodigo});
    // The two expected messages: one for a box left as a bare sign, one for a list box left empty.
    const char* const kNumero = "El valor tecleado no es un número.";
    const char* const kLista = "Este campo ha de tener un valor de la lista (No, Sí).";
    const struct {
        int campo;
        const char* antes; // shown by the program; its last characters cut
        int cortados;
        int tecla;
        Qt::KeyboardModifiers estado;
        const char* mensaje;
    } casos[] = {
        {21, "-5", 1, Qt::Key_F6, {}, kNumero},
        {21, "-5", 1, Qt::Key_F7, {}, kNumero},
        {21, "-5", 1, Qt::Key_N, Qt::ControlModifier, kNumero},
        {20, "No", 2, Qt::Key_F6, {}, kLista},
        {20, "No", 2, Qt::Key_F7, {}, kLista},
        {20, "No", 2, Qt::Key_N, Qt::ControlModifier, kLista},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.campo) + " " + std::to_string(c.tecla) +
                     (c.estado ? " Ctrl" : ""));
        auto v = Abrir<CliPro>();
        ASSERT_TRUE(abierta);
        v->Cmp(1)->setFocus();
        // Starting from the middle row, P2, lets F6 and F7 each have a row to move to.
        Tecla(*v, Qt::Key_F7);
        ASSERT_EQ(v->Cmp(0)->text(), QStringLiteral("P2"));
        // Counted before the key, to prove afterwards that Ctrl+N added nothing.
        const long filas = Cuenta(QStringLiteral("ClientesProveedores"), kCodigo);
        QLineEdit* campo = v->Cmp(c.campo);
        campo->setFocus();
        campo->setText(QString::fromLatin1(c.antes));
        // Selects the last `cortados` characters: for "-5" the start is 2 - 1 = 1, selecting "5".
        campo->setSelection(int(campo->text().size()) - c.cortados, c.cortados);
        // Ctrl+X cuts the selection, so the box changes through an edit rather than by `setText`.
        QTest::keyClick(campo, Qt::Key_X, Qt::ControlModifier);
        {
            // Scoped so this `Guion` records only the boxes shown by the one key press.
            Dialogos::Guion g;
            Tecla(*v, c.tecla, c.estado);
            ASSERT_EQ(g.mostrados().size(), 1) << g.textos().join(u'\n').toStdString();
            EXPECT_EQ(g.mostrados()[0].texto.toStdString(), c.mensaje);
            EXPECT_EQ(g.mostrados()[0].titulo, QStringLiteral("Información"));
        }
        EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("P2"));
        EXPECT_EQ(QApplication::focusWidget(), campo);
        EXPECT_EQ(Cuenta(QStringLiteral("ClientesProveedores"), kCodigo), filas);
        // The row P2 still holds "No" in `Baja`, so nothing was saved.
        EXPECT_EQ(Valor(QStringLiteral("SELECT Baja FROM ClientesProveedores WHERE Nif = 'P2'"), {})
                      .toString(),
                  QStringLiteral("No"));
        // Put right, the same key moves on.
        campo->setText(QString::fromLatin1(c.campo == 20 ? "No" : "5"));
        Tecla(*v, c.tecla, c.estado);
        // The same key now leaves P2, for another row or a new one.
        EXPECT_NE(v->Cmp(0)->text(), QStringLiteral("P2"));
        if (c.tecla == Qt::Key_N) // the new record is the user's to save or not
            guion.responder(Respuesta::No, QStringLiteral("¿ Grabar antes de Salir ?"));
        v->close();
        // The window is destroyed before the next case opens a fresh one.
        v.reset();
    }
}

// A new NIF saved with Ctrl+G is the card's own: Enter on it warns of nothing; the NIF of
// another card typed next still warns.
TEST_F(VentanasFicheros, NifGrabadoNoSeAvisaComoRepetidoDeSiMismo) {
    for (const QString& nif : {QStringLiteral("P1"), QStringLiteral("P2")})
        Insertar(QStringLiteral("ClientesProveedores"), kCodigo, nif);
    // Every row is given the fields a save needs, so the Ctrl+G below can pass.
    DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET Nombre = 'P', Siglas = 'CL', "
                                   "CodigoPostal = '46001'"));
    auto v = Abrir<CliPro>();
    ASSERT_TRUE(abierta);
    ASSERT_EQ(v->Cmp(0)->text(), QStringLiteral("P1"));
    // P1 is renamed to B3 and saved.
    Teclear(v->Cmp(0), QStringLiteral("B3"));
    Tecla(*v, Qt::Key_G, Qt::ControlModifier);
    // Exactly one B3 row proves the rename was stored, not added.
    ASSERT_EQ(Valor(QStringLiteral("SELECT Count(*) FROM ClientesProveedores WHERE Nif = 'B3'"), {})
                  .toInt(),
              1);
    ASSERT_TRUE(v->Cmp(0)->hasFocus());
    // Enter on the NIF just saved must not find the card itself as a repeat.
    Tecla(*v, Qt::Key_Return);
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'\n').toStdString();

    guion.responder(Respuesta::Aceptar, QStringLiteral("Ya existe un Cliente-Proveedor con este DNI."),
                    {.titulo = QStringLiteral("Información")});
    // P2 belongs to the other card, so this Enter must warn.
    Teclear(v->Cmp(0), QStringLiteral("P2"));
    Tecla(*v, Qt::Key_Return);
    EXPECT_TRUE(guion.agotado());
    // The warning is the only box shown in the whole test up to here.
    EXPECT_EQ(guion.textos(), QStringList{QStringLiteral("Ya existe un Cliente-Proveedor con este DNI.")});
    // The typed P2 is an unsaved edit, so closing asks to save; No drops it.
    guion.responder(Respuesta::No, QStringLiteral("¿ Grabar antes de Salir ?"),
                    {.titulo = QStringLiteral("Salir")});
    v->close();
    EXPECT_TRUE(guion.agotado());
}

// ---------------------------------------------------------------------------------------------
// Dialling, mail and the lookup button

TEST_F(VentanasFicheros, F4MarcaElTelefonoYEscribeElCorreo) {
    QStringList marcados;
    // Each dialled number is recorded instead of being dialled; the destructor removes this hook.
    InstalarTelefono([&](const QString& numero) { marcados << numero; });
    DirectorioPrueba dir;
    const QString salida = dir.ruta(QStringLiteral("argumentos"));
    const QString script = dir.ruta(QStringLiteral("abridor"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes its first argument to a temporary file and then renames it, so the
        // file appears only once it is whole.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                    .arg(salida)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Documents are opened through the script above, which records the link it receives.
    Documentos::FijarProgramaApertura(script);

    // The phone number has blanks around it, and the address holds a blank and an `&`.
    DbDatos.execute(QStringLiteral("INSERT INTO Socios (Codigo, Nif, Telefono, Email) VALUES "
                                   "(?, 'B1', ' 91 555 12 34 ', ?)"),
                    {kCodigo, QStringLiteral("a b&c@x.es")});
    auto v = Abrir<Socios>();
    v->Cmp(4)->setFocus();
    Tecla(*v, Qt::Key_F4);
    // F4 in the phone box dials the number with its outer blanks trimmed.
    EXPECT_EQ(marcados, QStringList{QStringLiteral("91 555 12 34")});

    v->Cmp(5)->setFocus();
    // Shift+F4 in the mail box opens a mail link through the opener.
    Tecla(*v, Qt::Key_F4, Qt::ShiftModifier);
    EsperarFichero(salida);
    // The opener is reset once the file exists, before the file is read.
    Documentos::FijarProgramaApertura(QString());
    QFile f(salida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The address is encoded: its blank and "&" cannot add keys to the link.
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).startsWith(QStringLiteral("mailto:a%20b%26c@x.es?")));
    // A field that is neither dials nor mails.
    v->Cmp(1)->setFocus();
    Tecla(*v, Qt::Key_F4);
    // F4 in the name box adds no dialled number.
    EXPECT_EQ(marcados.size(), 1);
}

TEST_F(VentanasFicheros, ElBotonDeConsultaSoloEnSusCampos) {
    // A row exists, so the window opens without asking.
    Insertar(QStringLiteral("Representantes"), kCodigo, QStringLiteral("B1"));
    auto v = Abrir<Representantes>();
    v->Cmp(13)->setFocus();
    EXPECT_TRUE(v->ImBrw()->isVisible());
    EXPECT_EQ(Tag(v->ImBrw()), QStringLiteral("13"));
    // The button sits right against the box's right edge.
    EXPECT_EQ(v->ImBrw()->geometry().left(), v->Cmp(13)->geometry().right() + 1);
    v->Cmp(14)->setFocus();
    // Box 14 has no lookup, so the button is hidden there.
    EXPECT_FALSE(v->ImBrw()->isVisible());
    v->Cmp(15)->setFocus();
    EXPECT_EQ(Tag(v->ImBrw()), QStringLiteral("15"));
}

// Each window's municipality fields take the chosen postal code, municipality and province into
// its own fields, and the record is marked changed, as keys would mark it.
TEST_F(VentanasFicheros, CtrlLEnLaPoblacionEscribeElMunicipioElegido) {
    struct Caso {
        const char* tabla;
        int campo;
        // The boxes that should receive the postal code, municipality and province.
        int codigo; // -1 where the window takes no postal code
        int municipio;
        int provincia;
    };
    // The row for ClientesProveedores box 9 has no postal code box to fill, hence -1.
    const Caso casos[] = {
        {"Representantes", 13, 15, 13, 14},
        {"Representantes", 15, 15, 13, 14},
        {"Socios", 26, 26, 13, 14},
        {"ClientesProveedores", 9, -1, 9, 10},
        {"ClientesProveedores", 37, 37, 35, 36},
    };
    for (const Caso& c : casos) {
        const QString tabla = QString::fromLatin1(c.tabla);
        // The row is added only once per table, as several cases share a table.
        if (Cuenta(tabla, kCodigo) == 0)
            Insertar(tabla, kCodigo, QStringLiteral("B1"));
        std::unique_ptr<VentanaPersona> v;
        if (tabla == u"Representantes")
            v = Abrir<Representantes>();
        else if (tabla == u"Socios")
            v = Abrir<Socios>();
        else
            v = Abrir<CliPro>();
        // The record shown clean, the look-up's text put there as a stored value would be.
        v->Cmp(c.campo)->setText(QStringLiteral("28001"));
        EXPECT_EQ(Tag(v->LbOp(1)), QString()) << c.tabla << c.campo;
        bool visto = false;
        // Queued before Ctrl+L to pick from the lookup list inside its modal loop.
        QTimer::singleShot(0, [&] {
            auto* lista = qobject_cast<ListaConsulta*>(QApplication::activeModalWidget());
            if (!lista)
                return;
            visto = true;
            // The list is opened with the box's text, 28001, as its parameter.
            EXPECT_EQ(lista->Parametros(), QStringLiteral("28001"));
            const auto items =
                lista->List1()->findItems(QStringLiteral("28001 "), Qt::MatchStartsWith);
            // With no matching item the list is rejected so the modal loop ends; the field checks
            // below then fail.
            if (items.isEmpty()) {
                lista->reject();
                return;
            }
            lista->List1()->scrollToItem(items[0]);
            const QPoint punto = lista->List1()->visualItemRect(items[0]).center();
            // A click selects the item and a double click picks it.
            QTest::mouseClick(lista->List1()->viewport(), Qt::LeftButton, {}, punto);
            QTest::mouseDClick(lista->List1()->viewport(), Qt::LeftButton, {}, punto);
        });
        QTest::keyClick(v->Cmp(c.campo), Qt::Key_L, Qt::ControlModifier);
        ASSERT_TRUE(visto) << c.tabla << c.campo;
        // Only windows with a postal code box get 28001 written into it.
        if (c.codigo >= 0) {
            EXPECT_EQ(v->Cmp(c.codigo)->text(), QStringLiteral("28001")) << c.tabla << c.campo;
        }
        EXPECT_EQ(v->Cmp(c.municipio)->text(), QStringLiteral("MADRID")) << c.tabla << c.campo;
        EXPECT_EQ(v->Cmp(c.provincia)->text(), QStringLiteral("MADRID")) << c.tabla << c.campo;
        // `ResultadoTabla` must be empty once the pick has been written into the boxes.
        EXPECT_TRUE(ResultadoTabla.isEmpty());
        // What the look-up wrote is a change of the record: the close box asks to save it.
        EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*")) << c.tabla << c.campo;
        // The written fields are a change, so closing asks to save; No discards them.
        guion.responder(Respuesta::No, QStringLiteral("¿ Grabar antes de Salir ?"),
                        {.titulo = QStringLiteral("Salir")});
        v->close();
        EXPECT_TRUE(guion.agotado()) << c.tabla << c.campo << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_TRUE(guion.agotado());
}

// ---------------------------------------------------------------------------------------------
// Concepts

TEST_F(VentanasFicheros, ConceptosCreaSuFilaConTodoSiYGrabaYCierra) {
    // No concepts row exists, so opening asks; Yes creates it.
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
    {
        auto v = Abrir<Conceptos>();
        ASSERT_TRUE(abierta);
        EXPECT_EQ(Cuenta(QStringLiteral("Conceptos"), kCodigo), 1);
        const auto valor = [&](const QString& c) {
            return Valor(QStringLiteral("SELECT [%1] FROM Conceptos WHERE Codigo = ?").arg(c),
                         {kCodigo});
        };
        // All 90 flags, six groups for each of 15 concepts, start as "Sí".
        for (int i = 1; i <= 15; ++i)
            for (const char* raiz : {"RentaIngreso", "RentaGasto", "IVAIngreso", "IVAGasto",
                                     "347Ingreso", "347Gasto"})
                EXPECT_EQ(valor(QLatin1String(raiz) + QString::number(i)), QStringLiteral("Sí"))
                    << raiz << i;
        // Descriptions start as empty strings.
        EXPECT_EQ(valor(QStringLiteral("DescripcionIngreso1")), QStringLiteral(""));
        EXPECT_EQ(v->Cmp(15)->text(), QStringLiteral("Sí"));
        // The new row is saved already, so it shows no change mark.
        EXPECT_EQ(Tag(v->LbOp(1)), QString());

        // No navigation: the keys do nothing and ask nothing.
        Teclear(v->Cmp(0), QStringLiteral("Ventas bar"));
        // Navigation keys and Ctrl+N have no effect here: no new row, no question, the window
        // stays open.
        for (int tecla : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
            Tecla(*v, tecla);
        Tecla(*v, Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(Cuenta(QStringLiteral("Conceptos"), kCodigo), 1);
        EXPECT_TRUE(v->isVisible());

        Tecla(*v, Qt::Key_G, Qt::ControlModifier); // saves and closes
        EXPECT_FALSE(v->isVisible());
        EXPECT_EQ(valor(QStringLiteral("DescripcionIngreso1")), QStringLiteral("Ventas bar"));
    }
    auto v = Abrir<Conceptos>(); // reopened: the row as saved, no question
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("Ventas bar"));
    EXPECT_TRUE(guion.agotado());
}

TEST_F(VentanasFicheros, ConceptosSinFilaYNoCierra) {
    // Answering No leaves `abrir` false, the window hidden and no row created.
    guion.responder(Respuesta::No, QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
    auto v = Abrir<Conceptos>();
    EXPECT_FALSE(abierta);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(Cuenta(QStringLiteral("Conceptos"), kCodigo), 0);
}

TEST_F(VentanasFicheros, ConceptosEliminarYSalirPreguntan) {
    // A second taxpayer's row checks that the window shows and deletes only its own.
    DbDatos.execute(QStringLiteral("INSERT INTO Conceptos (Codigo, DescripcionGasto1) VALUES (?, "
                                   "'Luz')"),
                    {kCodigo});
    DbDatos.execute(QStringLiteral("INSERT INTO Conceptos (Codigo, DescripcionGasto1) VALUES (?, "
                                   "'Agua')"),
                    {kOtro});
    auto v = Abrir<Conceptos>();
    // Box 60 shows this taxpayer's "Luz", not the other's "Agua".
    EXPECT_EQ(v->Cmp(60)->text(), QStringLiteral("Luz"));

    // No to the delete question keeps the row and the window.
    guion.responder(Respuesta::No, QStringLiteral("¿Eliminar Concepto?"));
    Tecla(*v, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(Cuenta(QStringLiteral("Conceptos"), kCodigo), 1);

    // Leaving with an edit asks, as every record window does; No loses the edit.
    Teclear(v->Cmp(60), QStringLiteral("Gas"));
    // The focus leaves box 60 after the edit; Cancel to the save question keeps the window open.
    v->Cmp(61)->setFocus();
    guion.responder(Respuesta::Cancelar, QStringLiteral("¿ Grabar antes de Salir ?"));
    QTest::mouseClick(v->LbOp(0), Qt::LeftButton);
    EXPECT_TRUE(v->isVisible());
    // No closes the window and the stored value stays "Luz".
    guion.responder(Respuesta::No, QStringLiteral("¿ Grabar antes de Salir ?"));
    QTest::mouseClick(v->LbOp(0), Qt::LeftButton);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(Valor(QStringLiteral("SELECT DescripcionGasto1 FROM Conceptos WHERE Codigo = ?"),
                    {kCodigo}),
              QStringLiteral("Luz"));

    // Yes to the delete question removes the row and closes the window; the other taxpayer's row
    // remains.
    auto otra = Abrir<Conceptos>();
    guion.responder(Respuesta::Si, QStringLiteral("¿Eliminar Concepto?"));
    Tecla(*otra, Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(otra->isVisible());
    EXPECT_EQ(Cuenta(QStringLiteral("Conceptos"), kCodigo), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("Conceptos"), kOtro), 1);
    EXPECT_TRUE(guion.agotado());
}

// ---------------------------------------------------------------------------------------------
// The folder tabs

TEST_F(VentanasFicheros, LasCarpetasAbrenSusVentanas) {
    // Folders 0, 5, 6, 8 and 10 must be registered once the windows are registered.
    RegistrarVentanasFicheros();
    for (int carpeta : {0, 5, 6, 8, 10})
        EXPECT_TRUE(CarpetaRegistrada(carpeta)) << carpeta;
    Insertar(QStringLiteral("Perceptores190"), kCodigo, QStringLiteral("B1"));
    Insertar(QStringLiteral("Perceptores190"), kCodigo, QStringLiteral("B2"));
    // The highest `Contador` for this taxpayer is taken as the B2 row, inserted last.
    const QString segundo =
        Valor(QStringLiteral("SELECT Max(Contador) FROM Perceptores190 WHERE Codigo = ?"),
              {kCodigo})
            .toString();
    // `QPointer` turns null when the window is deleted, which the final check relies on.
    QPointer<QWidget> v = AbrirCarpeta(10, kCodigo, segundo);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->objectName(), QStringLiteral("Perceptores"));
    EXPECT_EQ(static_cast<Perceptores*>(v.data())->Cmp(0)->text(), QStringLiteral("B2"));
    v->close();
    // Deferred deletions are run now, so a window that deletes itself on close is gone before the
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull()); // gone once closed
}

} // namespace
