/*
 * Drives the taxpayer data-entry window through gtest with real databases seeded for each test. It
 * covers code and field validation, province derivation, deletion across every per-taxpayer table
 * in one transaction, and civil-partnership partners. It also covers edits made by another copy of
 * the program, navigation, folder opening, the code chooser and general view, F4 actions, creation
 * and full-length typing, and pasting into lists. The fixture seeds an installation, opens the
 * databases and resets services before each test. After the test it destroys the window and then
 * clears services and folder registrations. Message boxes are answered in order by a scripted
 * Guion, and error reports are captured by a recording informer, so tests can check both what was
 * shown and what was reported.
 */
#include "taxpayers/datos_contribuyente.h"
#include "taxpayers/entrada_datos.h"

#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/contribuyente_actual.h"
#include "core/herramientas_campo.h"
#include "core/instalacion_prueba.h"
#include "core/otra_copia.h"
#include "core/propiedades_control.h"
#include "core/rutinas_prot.h"
#include "core/rutinas_tablas.h"
#include "maintenance/diccionario_campos.h"
#include "maintenance/formato_campo.h"
#include "maintenance/motor_mantenimiento.h"
#include "maintenance/selec_un_codigo.h"
#include "maintenance/tipo_muni.h"
#include "maintenance/validar_registro.h"
#include "maintenance/vista_general.h"
#include "platform/db/constantes_dao.h"
#include "platform/shell/correo.h"
#include "platform/shell/documentos.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/carpetas_contribuyente.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <QFile>
#include <sqlite3.h>

namespace {

using Dialogos::Respuesta;

// Registers the shared test environment during static initialisation, before any test runs. gtest
// owns the environment object. The pointer is kept only so the call runs, which is why it is
// marked maybe_unused.
[[maybe_unused]] const auto* const kEntornoEspacio =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// Codes that are prefixes of each other, and one that would change any statement it were pasted
// into (only the database layer can store it: the window refuses its characters).
const QString kA1 = QStringLiteral("A1");
// "EA1" is "E" followed by kA1's code. So a deletion that matched on prefixes, or that mixed
// taxpayer codes with A1's forms key, would reach the wrong taxpayer. The deletion tests remove
// EA1 and require all of A1's rows to remain.
const QString kEA1 = QStringLiteral("EA1");
// CodigoContribuyenteValido rejects this code, as the first test checks. It can exist only through
// direct insertion, as in the deletion test, where every one of its rows must survive another
// taxpayer's deletion.
const QString kRaro = QStringLiteral("'or''='");

// Each test gets a fresh seeded installation, a recording informer and a dialog script as members,
// so their lifetimes match the test's. The window is created on demand by Abrir.
class EntradaDatosPrueba : public ::testing::Test {
protected:
    // Seeding comes before AbrirBDs so the databases it opens already hold the installation's
    // files. The lock wait is set to 0, and the test that holds the general database exclusively
    // expects its save to fail instead of waiting. Services are reset so hooks installed by one
    // test do not carry into the next.
    EntradaDatosPrueba() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
    }
    // A column of the taxpayer kA1 as stored.
    static QString Columna(const char* nombre) {
        // Column names cannot be bound as parameters, so the name is spliced in brackets while the
        // code is bound. Only kA1's row is read. A missing row gives a null QVariant, whose string
        // is empty.
        return Valor(DbGeneral,
                     QStringLiteral("SELECT [%1] FROM Contribuyentes WHERE Codigo = ?")
                         .arg(QLatin1String(nombre)),
                     {kA1})
            .toString();
    }
    // The window is destroyed first, so it cannot reach services or folder callbacks after they
    // are reset. Slots 0 to 12 are then cleared, which covers every folder the tests register (0
    // to 10).
    ~EntradaDatosPrueba() override {
        ventana.reset();
        Servicios() = ServiciosMantenimiento();
        for (int i = 0; i <= 12; ++i)
            RegistrarCarpeta(i, nullptr);
    }

    // Only Contribuyentes lives in the general database. Any other name, including the model 184
    // tables and CodigosTraspasados, is routed to the data database.
    static BaseDatos& Base(const QString& tabla) {
        return tabla == u"Contribuyentes" ? DbGeneral : DbDatos;
    }

    // A taxpayer stored directly, flagged for this program unless told otherwise.
    static void Contribuyente(const QString& codigo, int apl1 = 1,
                              const QString& sociedad = QStringLiteral("No")) {
        // NIF 12345678Z and office 08001 pass the mandatory checks, so a seeded taxpayer saves
        // without complaint unless a test changes them. Apellido1 is "Apellido " + code, so a test
        // can tell which record the window shows. No address is stored, so no province can be
        // derived until a test types one.
        DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, "
                                         "CodigoAdministracion, SociedadCivil, Apl1) "
                                         "VALUES (?, ?, ?, ?, ?, ?)"),
                          {codigo, QStringLiteral("12345678Z"), QString(u"Apellido " + codigo),
                           QStringLiteral("08001"), sociedad, apl1});
        // The shared recordset the window browses is requeried, so a row inserted behind its back
        // is there when the window opens or moves.
        RsContribuyentes.requery();
    }

    // Reads the first column of the first row of a snapshot. An empty result gives an invalid
    // QVariant, which becomes 0 through toInt and an empty string through toString.
    static QVariant Valor(BaseDatos& bd, const QString& sql, const QVariantList& parametros = {}) {
        Recordset rs = bd.openRecordset(sql, parametros, TipoRecordset::Snapshot);
        return rs.eof() ? QVariant() : rs.value(0);
    }

    // Picks the database with Base, splices the table name in brackets and binds the code. For
    // Liquidaciones the caller must pass the forms key, not the code.
    static long Cuenta(const QString& tabla, const QString& codigo) {
        return Valor(Base(tabla), QStringLiteral("SELECT Count(*) FROM [%1] WHERE Codigo = ?")
                                      .arg(tabla),
                     {codigo})
            .toInt();
    }

    // The taxpayer window as the main window opens it, shown and started.
    EntradaDatos& Abrir(int carpeta = -1) {
        // Assigning the unique_ptr destroys any earlier window before the new one exists, so only
        // one taxpayer window is alive at a time.
        ventana = std::make_unique<EntradaDatos>();
        // HelpContextID carries the folder to open at start, and -1 means none. The general-view
        // test expects it back at -1 after a folder has opened.
        ventana->HelpContextID = carpeta;
        ventana->show();
        ventana->activateWindow();
        // The window must be active before iniciar, because shortcut keys are sent to the focus
        // widget, and focus only lands inside an active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        // iniciar returns false when the table is empty and the user declines to create a record.
        // The window then stays hidden, as TablaVaciaPreguntaYNoCierra checks.
        abierta = ventana->iniciar();
        return *ventana;
    }

    // Shortcuts go to the widget that has focus, as a real keystroke would, so the window's
    // handling of the focused field runs. w is used only when nothing has focus.
    static void Tecla(QWidget* w, Qt::Key tecla, Qt::KeyboardModifiers estado = {}) {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : w, tecla, estado);
    }

    // Formats each recorded report as "procedure context number" on its own line, so a failing
    // expectation prints every report.
    std::string Llamadas() const {
        QString texto;
        for (const auto& l : informador.llamadas)
            texto += l.procedimiento + u' ' + l.contexto + u' ' + QString::number(l.numero) + u'\n';
        return texto.toStdString();
    }

    // Temporary installation that holds the data folder, its ini file and the seeded databases for
    // this test.
    InstalacionPrueba instalacion;
    // Records error reports instead of showing them. Tests expect it empty, or inspect what was
    // recorded.
    InformadorGrabador informador;
    // Answers message boxes in the order scripted and records each one shown. agotado() tells
    // whether every scripted answer was used.
    Dialogos::Guion guion;
    // Declared last, so it is destroyed before the script, informer and installation it uses. The
    // destructor also resets it explicitly, before services.
    std::unique_ptr<EntradaDatos> ventana;
    // Result of the last iniciar call made through Abrir.
    bool abierta = false;
};

// ---------------------------------------------------------------------------------------------
// Validation

TEST(CodigoContribuyente, SoloLosCaracteresDelCodigo) {
    // Letters including Ñ and Ç, digits and the hyphen are accepted, up to 9 characters:
    // "123456789" passes and "1234567890" fails. "ÑANDÚ" fails on the accented Ú even though Ñ is
    // allowed. Empty codes fail, as do codes with a space, quote, semicolon, underscore or dot.
    struct Caso {
        const char* codigo;
        bool valido;
    } casos[] = {
        {"A1", true},       {"ab-9", true},      {"ÑANDÚ", false},  {"Çñ-ñÑ", true},
        {"123456789", true}, {"1234567890", false}, {"", false},     {"A 1", false},
        {"'or''='", false}, {"O'Neil", false}, {"A1;", false},       {"A_1", false},    {"a.b", false},
    };
    // fromUtf8 is needed because the literals carry Ñ, Ç and accented letters.
    for (const Caso& c : casos)
        EXPECT_EQ(CodigoContribuyenteValido(QString::fromUtf8(c.codigo)), c.valido) << c.codigo;
}

// Field 19 is the NIF and field 16 the office code. Every other field reads "x", so only these two
// can fail. A NIF of spaces counts as missing. When both are missing the NIF line comes first, and
// primerCampo is 19, the first failing field. It is -1 when nothing fails.
TEST(ValidacionContribuyente, CamposObligatorios) {
    struct Caso {
        const char* nif;
        const char* administracion;
        QStringList lineas;
        int primerCampo;
    } casos[] = {
        {"12345678Z", "08001", {}, -1},
        {"", "08001", {QStringLiteral("=> Se ha de informar el Nif.")}, 19},
        {"   ", "08001", {QStringLiteral("=> Se ha de informar el Nif.")}, 19},
        {"12345678Z", "", {QStringLiteral("=> Se ha de informar código de administración.")}, 16},
        {"",
         "",
         {QStringLiteral("=> Se ha de informar el Nif."),
          QStringLiteral("=> Se ha de informar código de administración.")},
         19},
    };
    for (const Caso& c : casos) {
        // ValidarTextos checks the window's rules through callbacks that return each field's text
        // by index, with no window involved.
        const auto fallos = ValidarTextos(
            QStringLiteral("EntradaDatos"),
            [&](int i) {
                return i == 19   ? QString::fromUtf8(c.nif)
                       : i == 16 ? QString::fromUtf8(c.administracion)
                                 : QStringLiteral("x");
            },
            [](int) { return QString(); });
        // Lines are compared in order, so the order of faults matters as well as their text.
        EXPECT_EQ(fallos.lineas, c.lineas) << c.nif << "/" << c.administracion;
        EXPECT_EQ(fallos.primerCampo, c.primerCampo);
    }
}

// The taxpayer's province: the postal code's first two digits, else the municipality code's, else
// the number of the province's name in the province list.
TEST(ProvinciaContribuyente, DelCodigoPostalDelMunicipioODelNombre) {
    // Each line is "number<TAB>name". Only three provinces are listed, so a name outside them
    // gives 0.
    const QStringList lineas = {u"08\tBARCELONA"_qs, u"15\tCORUÑA, A"_qs, u"28\tMADRID"_qs};
    // The postal code wins when it has five digits: "28013" gives 28 even with municipality 08019.
    // "2801" is too short, so municipality "08019" gives 8. Names match ignoring case and outer
    // spaces: "coruña, a" gives 15 and " Madrid " gives 28. "28A13" is not numeric, so the name
    // gives 28. Only 01 to 52 are provinces: 53, 99 and 00 give 0.
    struct Caso {
        const char* postal;
        const char* poblacion;
        const char* provincia;
        int numero;
    } casos[] = {
        {"28013", "", "", 28},
        {"", "15001", "", 15},
        {"28013", "08019", "CORUÑA, A", 28}, // the postal code first
        {"2801", "08019", "", 8},           // an incomplete postal code tells nothing
        {"", "", "coruña, a", 15},
        {"", "", " Madrid ", 28},
        {"28A13", "", "MADRID", 28},
        {"", "", "La Coruña", 0}, // a name the list does not have
        {"01001", "", "", 1},     // Álava, the first
        {"52001", "", "", 52},    // Melilla, the last
        {"53001", "", "", 0},     // no such province
        {"99001", "", "", 0},
        {"00001", "", "", 0},
        {"", "", "", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.postal) + "/" + c.poblacion + "/" + c.provincia);
        EXPECT_EQ(ProvinciaContribuyente(QString::fromUtf8(c.postal), QString::fromUtf8(c.poblacion),
                                         QString::fromUtf8(c.provincia), lineas),
                  c.numero);
    }
    // An office reports another province only when its first two digits are numeric and differ
    // from a known province. "08601" against 28 is true. " 08601 " is trimmed and matches 8.
    // Province 0 never reports. Empty, "A8601" and "2" report nothing. "2860" against 8 is true,
    // so two digits are enough.
    struct Oficina {
        const char* codigo;
        int provincia;
        bool otra;
    } oficinas[] = {
        {"28601", 28, false}, {"08601", 28, true}, {" 08601 ", 8, false}, {"28601", 0, false},
        {"", 28, false},      {"A8601", 28, false}, {"2", 28, false},     {"2860", 8, true},
    };
    for (const Oficina& o : oficinas) {
        SCOPED_TRACE(std::string(o.codigo) + "/" + std::to_string(o.provincia));
        EXPECT_EQ(AdministracionDeOtraProvincia(QString::fromUtf8(o.codigo), o.provincia), o.otra);
    }
}

// A tax-office code of another province than the address's is said when the save that brings it
// in is done; the save goes on, and later saves and moves say nothing more. A refused save says
// only its faults. The office lookup says why it offers nothing.
// (mended) Every field of the taxpayer window has a caption in words, none its column's name
// ("IVAMensual", "Iva trimestre4", "Banco iBAN", "Movil").
TEST_F(EntradaDatosPrueba, RotulosEnPalabras) {
    // The ini key names the taxpayer the window opens on, here kA1.
    Contribuyente(kA1);
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kA1);
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    // Flags a caption that looks like a column name. "Iva trimestre4" matches at "e4", "Banco
    // iBAN" matches at its start, and "Movil" matches as a whole.
    const QRegularExpression deColumna(QStringLiteral("[a-zñ][A-Z0-9]|^Movil$|^Banco "));
    QMap<int, QString> rotulos;
    // Captions are tied to fields through their buddy. Labels without a line-edit buddy are
    // skipped.
    for (const QLabel* l : v.findChildren<QLabel*>()) {
        const auto* campo = qobject_cast<const QLineEdit*>(l->buddy());
        if (!campo) continue;
        // Fields 0 to 41 are scanned. Expecting 42 entries means every index in that range has a
        // labelled caption.
        for (int i = 0; i <= 41; ++i)
            if (v.Cmp(i) == campo) rotulos.insert(i, l->text());
    }
    EXPECT_EQ(rotulos.size(), 42);
    for (auto it = rotulos.cbegin(); it != rotulos.cend(); ++it)
        EXPECT_FALSE(deColumna.match(it.value()).hasMatch()) << it.key() << " " << it.value().toStdString();
    // Exact captions for the four fields whose names used to be shown as column names.
    EXPECT_EQ(rotulos.value(21), QStringLiteral("IVA 4º trimestre"));
    EXPECT_EQ(rotulos.value(36), QStringLiteral("IVA mensual"));
    EXPECT_EQ(rotulos.value(40), QStringLiteral("Móvil"));
    EXPECT_EQ(rotulos.value(41), QStringLiteral("IBAN"));
}

TEST_F(EntradaDatosPrueba, AdministracionDeOtraProvinciaSeAvisaAlGrabar) {
    const QString kAviso =
        QStringLiteral("El código de administración no corresponde a la provincia del contribuyente.");
    // kA1 has office 08001 and no address, so no province is known and the first save cannot warn.
    Contribuyente(kA1); // office 08001, no address
    Contribuyente(kEA1);
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kA1);
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    // Counts the warning among every text the script has recorded, so each step can check whether
    // exactly one more appeared.
    const auto avisos = [&] { return guion.textos().filter(kAviso).size(); };
    // Focus goes to field 1 first, so Ctrl+G arrives through the focus widget and leaves whichever
    // field was edited.
    const auto grabar = [&] {
        v.Cmp(1)->setFocus();
        Tecla(&v, Qt::Key_G, Qt::ControlModifier);
    };

    // The lookup has no offices to offer: it says where the code is found.
    v.Cmp(16)->setFocus();
    // Ctrl+L on the office field opens the lookup. With no office list available it shows one
    // message, which is unscripted but recorded, and leaves 08001 in place.
    Tecla(&v, Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos()[0].startsWith(
        QStringLiteral("La lista de administraciones de la Agencia Tributaria no está disponible.")));
    EXPECT_EQ(v.Cmp(16)->text(), QStringLiteral("08001"));
    // The message box took activation, so the window is activated again for the shortcuts that
    // follow.
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));

    // Postal code 28013 gives province 28, while office 08001 belongs to 8. The save warns once
    // under "Información", still writes the postal code, and clears the modified mark kept in
    // LbOp(1)'s tag.
    Teclear(v.Cmp(12), QStringLiteral("28013"));
    grabar();
    EXPECT_EQ(avisos(), 1);
    EXPECT_EQ(guion.mostrados().last().titulo, QStringLiteral("Información"));
    EXPECT_EQ(Columna("CodigoPostal"), QStringLiteral("28013"));
    EXPECT_EQ(Tag(v.LbOp(1)), QString());
    // Saving again, then moving forward and back, must not warn again. Only the save that brings
    // the mismatch in warns.
    grabar();
    v.LbMov_Click(Situar::Siguiente);
    v.LbMov_Click(Situar::Anterior);
    ASSERT_EQ(v.LbCodigo()->text(), kA1);
    EXPECT_EQ(avisos(), 1);

    // A refused save says only its faults.
    Teclear(v.Cmp(16), QStringLiteral("15001"));
    v.Cmp(19)->setFocus();
    v.Cmp(19)->clear();
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("Verificar los siguientes datos:\r\r=> Se ha de informar el Nif.\r"),
                    {.titulo = QStringLiteral("Validaciones"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
    grabar();
    EXPECT_EQ(avisos(), 1);
    EXPECT_EQ(Columna("CodigoAdministracion"), QStringLiteral("08001"));

    // The office of the address's province says nothing.
    Teclear(v.Cmp(19), QStringLiteral("12345678Z"));
    // With the NIF back, office 28601 matches province 28, so it is stored with no warning.
    Teclear(v.Cmp(16), QStringLiteral("28601"));
    grabar();
    EXPECT_EQ(avisos(), 1);
    EXPECT_EQ(Columna("CodigoAdministracion"), QStringLiteral("28601"));

    // With no postal code, the province's name tells it.
    v.Cmp(12)->setFocus();
    v.Cmp(12)->clear();
    Teclear(v.Cmp(14), QStringLiteral("BARCELONA"));
    grabar();
    EXPECT_EQ(avisos(), 2);
    Teclear(v.Cmp(16), QStringLiteral("08601"));
    grabar();
    EXPECT_EQ(avisos(), 2);
    EXPECT_EQ(Columna("CodigoAdministracion"), QStringLiteral("08601"));
    // Every scripted answer must have been used, and no error report may have been raised.
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty()) << Llamadas();
}

// Enter in the NIF field checks its letter and puts the corrected NIF in; a refused save shows the
// faults and writes nothing.
TEST_F(EntradaDatosPrueba, IntroEnElNifYCamposObligatorios) {
    Contribuyente(kA1);
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    struct Caso {
        const char* tecleado;
        const char* queda;
    } casos[] = {
        {"12345678", "12345678Z"},  // the letter is added
        {"x1234567l", "X1234567L"}, // a NIE keeps its characters, upper-cased
        {"b12345674", "B12345674"}, // a company's NIF gets no letter check
    };
    // Enter in field 19 rewrites the NIF. "12345678" gains its letter Z, a NIE is only
    // upper-cased, and a company NIF starting with B gets no letter check.
    for (const Caso& c : casos) {
        Teclear(v.Cmp(19), QString::fromUtf8(c.tecleado));
        QTest::keyClick(v.Cmp(19), Qt::Key_Return);
        EXPECT_EQ(v.Cmp(19)->text(), QString::fromUtf8(c.queda)) << c.tecleado;
    }
    // A wrong letter is not replaced silently. A Yes/No question names the wrong and right
    // letters, and Yes puts Z in place of A.
    guion.responder(Respuesta::Si,
                    QStringLiteral("El dígito de control  'A'  de este Dni es erróneo, el correcto "
                                   "es  'Z'. ¿Desea cambiarlo?"),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Informacion});
    Teclear(v.Cmp(19), QStringLiteral("12345678A"));
    QTest::keyClick(v.Cmp(19), Qt::Key_Return);
    EXPECT_EQ(v.Cmp(19)->text(), QStringLiteral("12345678Z"));

    // With the office cleared, Ctrl+G fails validation. The modified mark stays "*" and the stored
    // office is still 08001.
    v.Cmp(16)->setFocus();
    v.Cmp(16)->clear();
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("Verificar los siguientes datos:\r\r"
                                   "=> Se ha de informar código de administración.\r"),
                    {.titulo = QStringLiteral("Validaciones"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
    Tecla(&v, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Tag(v.LbOp(1)), QStringLiteral("*"));
    EXPECT_EQ(Valor(DbGeneral, QStringLiteral("SELECT CodigoAdministracion FROM Contribuyentes WHERE Codigo = ?"),
                    {kA1}),
              QStringLiteral("08001"));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// ---------------------------------------------------------------------------------------------
// Deletion

// Every per-taxpayer table holds a row of each taxpayer; the stored forms are keyed "E" + code,
// so "EA1" is taxpayer A1's key, and a partner's forms "S" + NIF.
TEST_F(EntradaDatosPrueba, EliminarBorraTodoLoDelContribuyenteYNadaDeOtro) {
    // EA1 is deleted. A1, whose forms key is the code EA1, and the unusual code must keep every
    // row.
    const QStringList codigos = {kA1, kEA1, kRaro};
    for (const QString& codigo : codigos) {
        Contribuyente(codigo);
        // Each taxpayer gets one row in every table TablasDeContribuyente lists, except
        // Contribuyentes, which Contribuyente already filled. Liquidaciones is keyed by the forms
        // key and needs its other key columns.
        for (const TablaContribuyente& t : TablasDeContribuyente()) {
            if (t.tabla == u"Contribuyentes")
                continue;
            if (t.tabla == u"Liquidaciones")
                DbDatos.execute(QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, "
                                               "Hoja, IndexCampo) VALUES (?, '303E', '1', 1, 1)"),
                                {ClaveImpresosContribuyente(codigo)});
            else
                Base(t.tabla).execute(
                    QStringLiteral("INSERT INTO [%1] (Codigo) VALUES (?)").arg(t.tabla), {codigo});
        }
        // CodigosTraspasados is outside that list, but the deletion must still clear it for the
        // deleted code only.
        DbDatos.execute(QStringLiteral("INSERT INTO CodigosTraspasados (Codigo) VALUES (?)"),
                        {codigo});
    }
    // A partner's forms row is keyed "S" + NIF and shares the NIF every seeded taxpayer has. It
    // must survive.
    DbDatos.execute(QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, "
                                   "IndexCampo) VALUES ('S12345678Z', '130E', '1', 1, 1)"));
    // The window opens on the code last used.
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kEA1);
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    ASSERT_EQ(v.LbCodigo()->text(), kEA1);

    // Ctrl+E asks once and Yes deletes. Two taxpayers remain, so the window stays open on another
    // one.
    guion.responder(Respuesta::Si, QStringLiteral("¿Eliminar el registro?"));
    Tecla(&v, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(v.isVisible());
    EXPECT_NE(v.LbCodigo()->text(), kEA1);

    // For Liquidaciones the key is ClaveImpresosContribuyente. EA1's forms rows must be gone,
    // while A1's forms rows, keyed with the string "EA1", must remain.
    for (const TablaContribuyente& t : TablasDeContribuyente()) {
        const bool formas = t.tabla == u"Liquidaciones";
        const auto clave = [&](const QString& c) {
            return formas ? ClaveImpresosContribuyente(c) : c;
        };
        EXPECT_EQ(Cuenta(t.tabla, clave(kEA1)), 0) << t.tabla.toStdString();
        EXPECT_EQ(Cuenta(t.tabla, clave(kA1)), 1) << t.tabla.toStdString();
        EXPECT_EQ(Cuenta(t.tabla, clave(kRaro)), 1) << t.tabla.toStdString();
    }
    EXPECT_EQ(Cuenta(QStringLiteral("CodigosTraspasados"), kEA1), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("CodigosTraspasados"), kA1), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("Liquidaciones"), QStringLiteral("S12345678Z")), 1);
    // No window proposes the code that is gone.
    EXPECT_EQ(instalacion.leerIni(QStringLiteral("UltimoCodigoRUK")), QString());
    EXPECT_TRUE(informador.llamadas.isEmpty()) << Llamadas();
    EXPECT_TRUE(guion.agotado());
}

// The deletion's question warns first when another program of the family uses the taxpayer
// (any of Apl2 to Apl5); No deletes nothing.
TEST_F(EntradaDatosPrueba, EliminarAvisaSiOtraAplicacionUsaElCodigo) {
    const QString aviso = QStringLiteral("Este código se utiliza en otras aplicaciones de VUB.\r"
                                         "Si se elimina el resto de aplicaciones ya no podrá "
                                         "utilizarlo.\r\r");
    // With no other program's flag the question is plain. With Apl2 or Apl5 set, the warning is
    // prepended. Only the two ends of the Apl2 to Apl5 range are tried.
    const struct {
        const char* otra; // the other program's column, or none
        bool avisa;
    } casos[] = {{nullptr, false}, {"Apl2", true}, {"Apl5", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.otra ? c.otra : "ninguna");
        // The table is emptied in each case, so kA1's flags come only from this case.
        DbGeneral.execute(QStringLiteral("DELETE FROM Contribuyentes"));
        Contribuyente(kA1);
        if (c.otra)
            DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET [%1] = 1 WHERE Codigo = ?")
                                  .arg(QLatin1String(c.otra)),
                              {kA1});
        RsContribuyentes.requery();
        instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kA1);
        // A separate script per case, so its list of shown messages holds only this case's
        // question.
        Dialogos::Guion preguntas;
        preguntas.responder(Respuesta::No);
        auto& v = Abrir();
        ASSERT_TRUE(abierta);
        // LbOp(1) is the delete button, the same action as Ctrl+E. Answering No must leave the row
        // and the window as they were.
        v.LbOp_Click(1);
        EXPECT_TRUE(preguntas.agotado()) << preguntas.textos().join(u'\n').toStdString();
        ASSERT_EQ(preguntas.mostrados().size(), 1);
        EXPECT_EQ(preguntas.mostrados()[0].texto,
                  (c.avisa ? aviso : QString()) + QStringLiteral("¿Eliminar el registro?"));
        EXPECT_EQ(preguntas.mostrados()[0].titulo, QStringLiteral("Eliminar"));
        EXPECT_EQ(preguntas.mostrados()[0].estilo,
                  Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta);
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(Cuenta(QStringLiteral("Contribuyentes"), kA1), 1);
    }
}

// A deletion that fails half-way leaves every row as it was and closes the window; the report
// names no code.
TEST_F(EntradaDatosPrueba, EliminarQueFallaNoBorraNada) {
    Contribuyente(kA1);
    Contribuyente(kEA1);
    // kEA1 gets rows in Socios, Liquidaciones (under its forms key) and Perceptores190, the last
    // of which will refuse deletion.
    DbDatos.execute(QStringLiteral("INSERT INTO Socios (Codigo, Nif) VALUES (?, 'X')"), {kEA1});
    DbDatos.execute(QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, "
                                   "IndexCampo) VALUES (?, '303E', '1', 1, 1)"),
                    {ClaveImpresosContribuyente(kEA1)});
    DbDatos.execute(QStringLiteral("INSERT INTO Perceptores190 (Codigo) VALUES (?)"), {kEA1});
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kEA1);
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    // A table the deletion reaches after Socios and Liquidaciones refuses to give up its row (a
    // missing table holds no rows of the taxpayer: the deletion passes it by).
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(RutaDatos()).constData(), &otro), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro, "CREATE TRIGGER NoBorrar BEFORE DELETE ON Perceptores190 "
                                 "BEGIN SELECT RAISE(ABORT, 'rechazado'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(otro);
    guion.responder(Respuesta::Si, QStringLiteral("¿Eliminar el registro?"));
    // After Yes, the Socios and Liquidaciones rows are deleted before the trigger fires. The
    // rollback must restore them, the window closes, and a single report from RegEliminarM%() must
    // not contain the code.
    v.LbOp_Click(1);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(Cuenta(QStringLiteral("Contribuyentes"), kEA1), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("Socios"), kEA1), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("Liquidaciones"), ClaveImpresosContribuyente(kEA1)), 1);
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("RegEliminarM%()"));
    EXPECT_FALSE(informador.llamadas[0].contexto.contains(kEA1));
}

// The model 184 return is kept outside the taxpayer tables: it goes with the taxpayer, in the
// same transaction, and a failure while deleting it keeps the taxpayer and every row.
TEST_F(EntradaDatosPrueba, EliminarBorraElModelo184EnLaMismaTransaccion) {
    const QStringList tablas = {QStringLiteral("Caratula184"), QStringLiteral("RentasI184"),
                                QStringLiteral("RentasII184"), QStringLiteral("Socios184")};
    // Gives both taxpayers one row in each of the four model 184 tables.
    const auto sembrar = [&] {
        for (const QString& codigo : {kA1, kEA1})
            for (const QString& t : tablas)
                DbDatos.execute(QStringLiteral("INSERT INTO [%1] (Codigo) VALUES (?)").arg(t),
                                {codigo});
    };
    // Two passes. With the trigger, every row survives and one report is raised. Without it, all
    // of EA1's rows go and A1's stay.
    for (const bool falla : {true, false}) {
        SCOPED_TRACE(falla ? "falla" : "borra");
        DbGeneral.execute(QStringLiteral("DELETE FROM Contribuyentes"));
        for (const QString& t : tablas)
            DbDatos.execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        Contribuyente(kA1);
        Contribuyente(kEA1);
        sembrar();
        // The last of the four refuses to go once the others have gone.
        const auto sql = [](const char* orden) {
            sqlite3* otro = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(RutaDatos()).constData(), &otro), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(otro, orden, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(otro);
        };
        // Socios184 is last of the four, so the other deletions have already happened when it
        // refuses. This proves they are undone together.
        if (falla)
            sql("CREATE TRIGGER NoBorrar BEFORE DELETE ON Socios184 "
                "BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
        instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kEA1);
        Dialogos::Guion preguntas;
        preguntas.responder(Respuesta::Si, QStringLiteral("¿Eliminar el registro?"));
        auto& v = Abrir();
        ASSERT_TRUE(abierta);
        v.LbOp_Click(1);
        EXPECT_TRUE(preguntas.agotado());
        for (const QString& t : tablas) {
            EXPECT_EQ(Cuenta(t, kEA1), falla ? 1 : 0) << t.toStdString();
            EXPECT_EQ(Cuenta(t, kA1), 1) << t.toStdString();
        }
        EXPECT_EQ(Cuenta(QStringLiteral("Contribuyentes"), kEA1), falla ? 1 : 0);
        EXPECT_EQ(informador.llamadas.size(), falla ? 1 : 0);
        // The trigger is dropped so the second pass can delete.
        if (falla)
            sql("DROP TRIGGER NoBorrar");
        // Reports are cleared and the window destroyed between passes, so the next Abrir builds a
        // fresh window on reseeded data.
        informador.llamadas.clear();
        ventana.reset();
    }
}

TEST_F(EntradaDatosPrueba, EliminarElUltimoCierraYDejaElCodigoVacio) {
    Contribuyente(kA1);
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kA1);
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    // Deleting the only taxpayer shows the all-deleted message. The window then closes and the ini
    // key is emptied.
    guion.responder(Respuesta::Si, QStringLiteral("¿Eliminar el registro?"))
        .responder(Respuesta::Aceptar, QStringLiteral("Se han eliminado todos los registros."));
    v.LbOp_Click(1);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(Cuenta(QStringLiteral("Contribuyentes"), kA1), 0);
    EXPECT_EQ(instalacion.leerIni(QStringLiteral("UltimoCodigoRUK")), QString());
    EXPECT_TRUE(guion.agotado());
}

// ---------------------------------------------------------------------------------------------
// Partners of a civil partnership

TEST_F(EntradaDatosPrueba, SociedadCivilANoPreguntaAlGrabar) {
    // kA1 is a civil partnership, so its partners tab starts enabled.
    Contribuyente(kA1, 1, QStringLiteral("Sí"));
    DbDatos.execute(QStringLiteral("INSERT INTO Socios (Codigo, Nif) VALUES (?, 'X')"), {kA1});
    // The partner row for EA1 has no taxpayer row. It exists only to show that deletion removes
    // kA1's partners and no one else's.
    DbDatos.execute(QStringLiteral("INSERT INTO Socios (Codigo, Nif) VALUES (?, 'Y')"), {kEA1});
    // Presenting never asks.
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    EXPECT_TRUE(v.LbMnt(0)->isEnabled());
    const auto sociedad = [] {
        return Valor(DbGeneral, QStringLiteral("SELECT SociedadCivil FROM Contribuyentes WHERE Codigo = ?"),
                     {kA1})
            .toString();
    };

    // No: the field goes back to "Sí", the partners stay.
    v.Cmp(27)->setText(QStringLiteral("No"));
    EXPECT_FALSE(v.LbMnt(0)->isEnabled());
    // The question defaults to its second button, No, so the partners are kept unless the user
    // picks Yes.
    guion.responder(Respuesta::No, QStringLiteral("Existen socios de esta empresa. ¿Desea eliminarlos?"),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta +
                               Dialogos::Defecto::Segundo});
    // LbOp(2) saves. No restores "Sí" in the field, re-enables the tab, stores "Sí" and keeps the
    // partner.
    v.LbOp_Click(2);
    EXPECT_EQ(v.Cmp(27)->text(), QStringLiteral("Sí"));
    EXPECT_TRUE(v.LbMnt(0)->isEnabled());
    EXPECT_EQ(sociedad(), QStringLiteral("Sí"));
    EXPECT_EQ(Cuenta(QStringLiteral("Socios"), kA1), 1);

    // A save that fails its rules asks nothing and deletes nothing.
    v.Cmp(27)->setText(QStringLiteral("No"));
    v.Cmp(19)->clear();
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("Verificar los siguientes datos:\r\r=> Se ha de informar el Nif.\r"),
                    {.titulo = QStringLiteral("Validaciones"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
    v.LbOp_Click(2);
    EXPECT_EQ(Cuenta(QStringLiteral("Socios"), kA1), 1);

    // Yes, but the taxpayer's row cannot be written (another program holds the general
    // database): the partners stay with it.
    v.Cmp(19)->setText(QStringLiteral("12345678Z"));
    {
        // An exclusive transaction on a separate connection locks the general database. Writing
        // the taxpayer's row fails, and the partner deletion in the data database must be undone
        // along with it.
        sqlite3* otro = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(RutaGeneral()).constData(), &otro), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        guion.responder(Respuesta::Si, QStringLiteral("Existen socios de esta empresa. ¿Desea eliminarlos?"),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta +
                               Dialogos::Defecto::Segundo});
        v.LbOp_Click(2);
        // The lock is released so the next save can write.
        sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(otro);
    }
    EXPECT_EQ(Cuenta(QStringLiteral("Socios"), kA1), 1);
    EXPECT_EQ(sociedad(), QStringLiteral("Sí"));
    // A transaction level of 0 shows the failed save left no transaction open. The reports raised
    // must not include the code.
    EXPECT_EQ(Espacio().transactionLevel(), 0);
    ASSERT_FALSE(informador.llamadas.isEmpty());
    for (const auto& l : informador.llamadas)
        EXPECT_FALSE(l.contexto.contains(kA1)) << l.contexto.toStdString();
    informador.llamadas.clear();

    // Yes: the partners go with the save, and only this taxpayer's.
    guion.responder(Respuesta::Si, QStringLiteral("Existen socios de esta empresa. ¿Desea eliminarlos?"),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta +
                               Dialogos::Defecto::Segundo});
    v.LbOp_Click(2);
    EXPECT_EQ(sociedad(), QStringLiteral("No"));
    EXPECT_EQ(Cuenta(QStringLiteral("Socios"), kA1), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("Socios"), kEA1), 1);
    // Saving again asks no more.
    v.LbOp_Click(2);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

    // The partners tab of a taxpayer that is no civil partnership opens nothing.
    v.LbMnt(0)->setEnabled(true);
    bool abierto = false;
    RegistrarCarpeta(0, [&](const QString&, const QString&) -> QWidget* {
        abierto = true;
        return nullptr;
    });
    guion.responder(Respuesta::Aceptar, QStringLiteral("El contribuyente no es una Sociedad Civil."),
                    {.titulo = QStringLiteral("Información")});
    v.LbMnt_MouseDown(0, Qt::LeftButton);
    EXPECT_FALSE(abierto);
    EXPECT_TRUE(guion.agotado());
}

// ---------------------------------------------------------------------------------------------
// Another copy of the program on the same data folder

const QString kOtroUsuario =
    QStringLiteral("Otro usuario ha modificado este registro. ¿Desea sustituir sus cambios?");

// The other copy changes the taxpayer shown: the save asks. No writes nothing and keeps what was
// typed; Yes writes the window's record over the other copy's. This copy's own saves, one after
// another, ask nothing.
TEST_F(EntradaDatosPrueba, OtraCopiaCambiaElContribuyenteYGrabarPregunta) {
    Contribuyente(kA1);
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kA1);
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    Teclear(v.Cmp(1), QStringLiteral("Tecleado"));
    v.Cmp(2)->setFocus();
    // OtraCopia writes through its own connection, like a second copy of the program on the same
    // folder. It changes Apellido1, which is also typed here, and Telefono, which is not.
    OtraCopia otra;
    otra.general(QStringLiteral("UPDATE Contribuyentes SET Apellido1 = ?, Telefono = ? WHERE Codigo = ?"),
                 {QStringLiteral("De la otra copia"), QStringLiteral("911111111"), kA1});

    // No writes nothing and keeps the typed text. The modified mark stays "*" and no transaction
    // is left open.
    guion.responder(Respuesta::No, kOtroUsuario);
    v.LbOp_Click(2);
    ASSERT_EQ(guion.mostrados().size(), 1);
    EXPECT_EQ(guion.mostrados()[0].texto, kOtroUsuario);
    EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Información"));
    EXPECT_EQ(guion.mostrados()[0].estilo, Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta);
    EXPECT_EQ(Columna("Apellido1"), QStringLiteral("De la otra copia"));
    EXPECT_EQ(Columna("Telefono"), QStringLiteral("911111111"));
    EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("Tecleado"));
    EXPECT_EQ(Tag(v.LbOp(1)), QStringLiteral("*"));
    EXPECT_EQ(Espacio().transactionLevel(), 0);

    // Yes writes the window's whole record over the other copy's, so Telefono returns to the
    // window's field 4 as well. The values are trimmed because padding may differ.
    guion.responder(Respuesta::Si, kOtroUsuario);
    v.LbOp_Click(2);
    EXPECT_EQ(Columna("Apellido1"), QStringLiteral("Tecleado"));
    EXPECT_EQ(Columna("Telefono").trimmed(), v.Cmp(4)->text().trimmed());
    EXPECT_EQ(Tag(v.LbOp(1)), QString());

    // After its own saves the window knows the stored state, so consecutive saves ask nothing.
    Teclear(v.Cmp(1), QStringLiteral("Otra vez"));
    v.Cmp(2)->setFocus();
    v.LbOp_Click(2);
    v.LbOp_Click(2);
    EXPECT_EQ(Columna("Apellido1"), QStringLiteral("Otra vez"));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty()) << Llamadas();
}

// ---------------------------------------------------------------------------------------------
// Moving and folders

TEST_F(EntradaDatosPrueba, AnteriorYSiguienteSaltanLosDeOtrasAplicaciones) {
    Contribuyente(QStringLiteral("A"));
    // B and D have Apl1 0, so they are not flagged for this program.
    Contribuyente(QStringLiteral("B"), 0);
    Contribuyente(QStringLiteral("C"));
    Contribuyente(QStringLiteral("D"), 0);
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    const auto codigo = [&] { return v.LbCodigo()->text(); };
    EXPECT_EQ(codigo(), QStringLiteral("A")); // no last code: the first
    v.LbMov_Click(Situar::Siguiente);
    EXPECT_EQ(codigo(), QStringLiteral("C"));
    v.LbMov_Click(Situar::Siguiente);
    // From C there is no flagged row further on, so Next lands on the last row, D, even though D
    // is not flagged. Previous then steps back over flagged rows only.
    EXPECT_EQ(codigo(), QStringLiteral("D")); // the end: the last row, flagged or not
    v.LbMov_Click(Situar::Anterior);
    EXPECT_EQ(codigo(), QStringLiteral("C"));
    v.LbMov_Click(Situar::Anterior);
    EXPECT_EQ(codigo(), QStringLiteral("A"));
    v.LbMov_Click(Situar::Ultimo);
    EXPECT_EQ(codigo(), QStringLiteral("D"));
    // Search goes through brwLlamada with the name "EntradaDatosT". It can reach the unflagged B.
    Servicios().brwLlamada = [](const PeticionBrw& p) {
        EXPECT_EQ(p.nombre, QStringLiteral("EntradaDatosT"));
        return QStringLiteral("B");
    };
    v.LbMov_Click(Situar::Buscar);
    EXPECT_EQ(codigo(), QStringLiteral("B"));
}

// The "ED" + folder start: the window opens on the last taxpayer and opens the folder; a folder
// that asks for another gets it, with the record key.
TEST_F(EntradaDatosPrueba, ArranqueConCarpetaYCambioDeCarpeta) {
    Contribuyente(kA1);
    Contribuyente(kEA1);
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kEA1);
    // Registered so that Opciones::Abrir can build the taxpayer window by name.
    RegistrarVentanaContribuyente();
    QStringList abiertas;
    // Folder 5 records its call and then asks for folder 6 with key "7", as a folder window does
    // when another tab is clicked. It returns no window.
    RegistrarCarpeta(5, [&](const QString& codigo, const QString& clave) -> QWidget* {
        abiertas << u"5:" + codigo + u':' + clave;
        // What a folder window does when another tab is clicked.
        Servicios().abrirCarpeta(6, QStringLiteral("7"));
        return nullptr;
    });
    // Folder 6 opens a real widget that closes itself after 20 ms.
    RegistrarCarpeta(6, [&](const QString& codigo, const QString& clave) -> QWidget* {
        abiertas << u"6:" + codigo + u':' + clave;
        auto* w = new QWidget;
        w->show();
        QTimer::singleShot(20, w, [w] { w->close(); });
        return w;
    });
    // Every 30 ms, looks for a visible taxpayer window and clicks its exit button, ending the run
    // that Opciones::Abrir waits on.
    QTimer cierre;
    QObject::connect(&cierre, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = dynamic_cast<EntradaDatos*>(w); e && e->isVisible()) {
                cierre.stop();
                e->LbOp_Click(0);
            }
    });
    cierre.start(30);
    Opciones::Abrir(Apertura(QStringLiteral("EntradaDatos"), QString(), QString(), 5));
    // Both folders open on EA1, the code from the ini key: folder 5 with an empty key, then folder
    // 6 with key "7".
    EXPECT_EQ(abiertas, (QStringList{u"5:EA1:"_qs, u"6:EA1:7"_qs}));
    EXPECT_EQ(instalacion.leerIni(QStringLiteral("UltimoCodigoRUK")), kEA1);
}

// The code chooser (Ctrl+U or its image) goes to the code chosen; cancelling stays. It saves the
// shown taxpayer first and opens nothing when that save is refused or while a new code is typed.
TEST_F(EntradaDatosPrueba, ElegirCodigoVaAlContribuyente) {
    Contribuyente(kA1);
    Contribuyente(kEA1);
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kA1);
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    ASSERT_EQ(v.LbCodigo()->text(), kA1);
    // Field 3 has focus, so Ctrl+U goes through an ordinary field.
    v.Cmp(3)->setFocus();
    {
        // AlAbrirse runs its callback when the chooser opens. It types EA1 and clicks CmOp(1) to
        // accept.
        AlAbrirse<SelecUnCodigo> dialogo([](SelecUnCodigo& d) {
            QTest::keyClicks(d.Cmp(), kEA1);
            d.CmOp(1)->click();
        });
        Tecla(&v, Qt::Key_U, Qt::ControlModifier);
    }
    EXPECT_EQ(v.LbCodigo()->text(), kEA1);
    EXPECT_EQ(v.Cmp(1)->text(), u"Apellido " + kEA1);
    // Im(0)'s tag keeps the chosen code after a successful choice.
    EXPECT_EQ(Tag(v.Im(0)), kEA1);
    {
        // CmOp(0) cancels. The window stays on EA1 and the tag is cleared.
        AlAbrirse<SelecUnCodigo> dialogo([](SelecUnCodigo& d) { d.CmOp(0)->click(); });
        QTest::mouseClick(v.Im(0), Qt::LeftButton);
    }
    EXPECT_EQ(v.LbCodigo()->text(), kEA1);
    EXPECT_EQ(Tag(v.Im(0)), QString());

    // Nothing opens when the shown taxpayer cannot be saved, nor while a new code is typed.
    int abiertos = 0;
    // Counts any chooser that opens and rejects it at once, so one opened by mistake cannot block
    // the test.
    QTimer sondeo;
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<SelecUnCodigo*>(QApplication::activeModalWidget())) {
            ++abiertos;
            d->reject();
        }
    });
    sondeo.start(10);
    // With the NIF empty, the save done before choosing fails validation. The stored NIF is
    // unchanged and no chooser opens.
    v.Cmp(19)->setText(QString());
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("Verificar los siguientes datos:\r\r=> Se ha de informar el Nif.\r"),
                    {.titulo = QStringLiteral("Validaciones"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
    QTest::mouseClick(v.Im(0), Qt::LeftButton);
    EXPECT_EQ(Valor(DbGeneral, QStringLiteral("SELECT Nif FROM Contribuyentes WHERE Codigo = ?"),
                    {kEA1}),
              QStringLiteral("12345678Z"));
    v.Cmp(19)->setText(QStringLiteral("12345678Z"));
    // LbOp(3) starts a new code and shows field 0. Neither Ctrl+U nor the image may open the
    // chooser while it is visible.
    v.LbOp_Click(3);
    ASSERT_TRUE(v.Cmp(0)->isVisible());
    QTest::keyClick(v.Cmp(0), Qt::Key_U, Qt::ControlModifier);
    QTest::mouseClick(v.Im(0), Qt::LeftButton);
    // 30 ms gives the 10 ms poll several chances to see a chooser.
    QTest::qWait(30);
    EXPECT_EQ(abiertos, 0);
    // The chord typed nothing into the code field.
    EXPECT_EQ(v.Cmp(0)->text(), QString());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// The general view: a taxpayer's own cell goes to it; a count cell goes to it and opens the folder
// of that table.
TEST_F(EntradaDatosPrueba, VistaGeneralVaAlContribuyenteOAbreLaCarpeta) {
    Contribuyente(kA1);
    Contribuyente(kEA1);
    Contribuyente(QStringLiteral("ZZ"));
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kA1);
    QStringList abiertas;
    // Each folder from 0 to 10 records "folder:code:key" when opened and returns no window.
    for (int carpeta = 0; carpeta <= 10; ++carpeta)
        RegistrarCarpeta(carpeta,
                         [&abiertas, carpeta](const QString& codigo, const QString& clave) -> QWidget* {
                             abiertas << QString::number(carpeta) + u':' + codigo + u':' + clave;
                             return nullptr;
                         });
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    // Row 1 is EA1 once the view is sorted by code. Return picks the cell in the given column.
    const auto elegir = [](int columna) {
        return [columna](VistaGeneral& g) {
            // Sorted by code: A1, EA1, ZZ.
            g.Dg()->setCurrentIndex(g.Dg()->model()->index(1, columna));
            QTest::keyClick(g.Dg(), Qt::Key_Return);
        };
    };
    {
        // A code cell, column 0, moves to EA1 without opening any folder. Im(0)'s tag then reads
        // "E,EA1,0".
        AlAbrirse<VistaGeneral> vista(elegir(0));
        QTest::mouseClick(v.ImVistaGen(), Qt::LeftButton);
    }
    EXPECT_EQ(v.LbCodigo()->text(), kEA1);
    EXPECT_EQ(Tag(v.Im(0)), u"E,EA1,0"_qs);
    EXPECT_TRUE(abiertas.isEmpty());

    // LbMov_Click(0) goes back to the first taxpayer, A1.
    v.LbMov_Click(0);
    ASSERT_EQ(v.LbCodigo()->text(), kA1);
    {
        // The clients and suppliers count.
        AlAbrirse<VistaGeneral> vista(elegir(3 + 5));
        QTest::mouseClick(v.ImVistaGen(), Qt::LeftButton);
    }
    EXPECT_EQ(v.LbCodigo()->text(), kEA1);
    EXPECT_EQ(abiertas, QStringList{u"5:EA1:0"_qs});
    // The folder is opened directly. HelpContextID stays -1, and Contribuyentes is still attached
    // to the data database after the view closes.
    EXPECT_EQ(v.HelpContextID, -1);
    EXPECT_TRUE(FicheroAtachado(QStringLiteral("Contribuyentes"), RutaGeneral(), DbDatos));

    // A taxpayer deleted elsewhere while the view was open: the window stays where it was.
    v.LbMov_Click(0);
    ASSERT_EQ(v.LbCodigo()->text(), kA1);
    {
        // EA1 is deleted after the view has loaded it. Choosing it leaves the window on A1 with
        // A1's data, while the tag still records the choice.
        AlAbrirse<VistaGeneral> vista([&](VistaGeneral& g) {
            DbGeneral.execute(QStringLiteral("DELETE FROM Contribuyentes WHERE Codigo = ?"),
                              {kEA1});
            elegir(0)(g);
        });
        QTest::mouseClick(v.ImVistaGen(), Qt::LeftButton);
    }
    EXPECT_EQ(Tag(v.Im(0)), u"E,EA1,0"_qs);
    EXPECT_EQ(v.LbCodigo()->text(), kA1);
    EXPECT_EQ(v.Cmp(1)->text(), u"Apellido " + kA1);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// A new code left empty creates nothing; Esc goes back to the taxpayer last used.
TEST_F(EntradaDatosPrueba, CodigoNuevoVacioYEsc) {
    Contribuyente(kA1);
    Contribuyente(kEA1);
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kEA1);
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    // Ctrl+N shows the code field, disables field 1 and disables the new-code button LbOp(3).
    Tecla(&v, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(v.Cmp(0)->isVisible());
    EXPECT_FALSE(v.Cmp(1)->isEnabled());
    EXPECT_FALSE(v.LbOp(3)->isEnabled());
    // Two spaces make an empty code. Return creates nothing, the record count stays 2 and the code
    // field stays open.
    QTest::keyClicks(v.Cmp(0), QStringLiteral("  "));
    QTest::keyClick(v.Cmp(0), Qt::Key_Return);
    EXPECT_TRUE(v.Cmp(0)->isVisible());
    EXPECT_EQ(RsContribuyentes.recordCount(), 2);
    // Esc closes the code field and returns to EA1, the taxpayer the window was on, with its
    // fields enabled again.
    QTest::keyClick(v.Cmp(0), Qt::Key_Escape);
    EXPECT_TRUE(v.isVisible());
    EXPECT_FALSE(v.Cmp(0)->isVisible());
    EXPECT_EQ(v.LbCodigo()->text(), kEA1);
    EXPECT_TRUE(v.Cmp(1)->isEnabled());
    EXPECT_TRUE(guion.agotado());
}

TEST_F(EntradaDatosPrueba, TablaVaciaPreguntaYNoCierra) {
    // With no rows, opening on folder 5 asks to create one. No makes iniciar fail and leaves the
    // window hidden.
    guion.responder(Respuesta::No, QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
    auto& v = Abrir(5);
    EXPECT_FALSE(abierta);
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(guion.agotado());
}

// F4 dials the telephone fields and mails the address field; no other field opens anything. The
// address reaches the desktop only inside an encoded link.
TEST_F(EntradaDatosPrueba, F4LlamaYEscribe) {
    Contribuyente(kA1);
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    QStringList marcados;
    // Dialling is captured instead of placing calls. The calculator hook records whether it was
    // offered at all.
    InstalarTelefono([&](const QString& numero) { marcados << numero; });
    bool calculadora = false;
    InstalarCalculadora([&](double) -> std::optional<double> {
        calculadora = true;
        return 9.0;
    });
    // A test program stands in for the desktop opener and writes what it received to a file named
    // after it with ".ejecutado".
    const QString abridor = ProgramaDePrueba(instalacion.dir.ruta(QStringLiteral("abrir")));
    Documentos::FijarProgramaApertura(abridor);

    // The padded telephone is dialled trimmed, with its inner spaces kept.
    v.Cmp(4)->setText(QStringLiteral(" 91 555 12 34 "));
    v.Cmp(30)->setText(QStringLiteral("600111222"));
    // The address carries text that would add recipients and a body if passed raw. It must reach
    // the opener only as EnlaceMailTo builds it.
    const QString direccion = QStringLiteral("ana@x.es?cc=otro@y.es&body=hola");
    v.Cmp(5)->setText(direccion);
    v.Cmp(38)->setText(QStringLiteral("3"));
    // F4 on the landline, mobile, mail and integer fields, in that order.
    for (int i : {4, 30, 5, 38})
        QTest::keyClick(v.Cmp(i), Qt::Key_F4);
    // The hooks capture locals, so they are removed before the assertions, which may leave the
    // test early.
    InstalarTelefono(nullptr);
    InstalarCalculadora(nullptr);
    Documentos::FijarProgramaApertura(QString());

    EXPECT_EQ(marcados, (QStringList{u"91 555 12 34"_qs, u"600111222"_qs}));
    QFile abierto(abridor + QStringLiteral(".ejecutado"));
    // The opener runs as a separate process, so the test waits until its file exists and is not
    // empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return abierto.exists() && abierto.size() > 0; }));
    ASSERT_TRUE(abierto.open(QIODevice::ReadOnly));
    const QString enlace = QString::fromUtf8(abierto.readAll()).trimmed();
    EXPECT_EQ(enlace, Correo::EnlaceMailTo(direccion, QString(), QString(), QString(), QString()));
    EXPECT_FALSE(enlace.contains(QStringLiteral("cc=otro"))) << enlace.toStdString();
    // No calculator on the integer field: its text stays.
    EXPECT_FALSE(calculadora);
    EXPECT_EQ(v.Cmp(38)->text(), QStringLiteral("3"));
    EXPECT_TRUE(guion.agotado());
}

// ---------------------------------------------------------------------------------------------
// A taxpayer created through the window

TEST_F(EntradaDatosPrueba, CrearUnContribuyenteYEncontrarloDespues) {
    // The empty table asks to create a record, and Yes shows the code field at once.
    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    {
        auto& v = Abrir();
        ASSERT_TRUE(abierta);
        ASSERT_TRUE(v.Cmp(0)->isVisible());
        // Characters outside the code's set are dropped; case and the hyphen are kept.
        QTest::keyClicks(v.Cmp(0), QStringLiteral("ab'-1 ;"));
        EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("ab-1"));
        QTest::keyClick(v.Cmp(0), Qt::Key_Return);
        ASSERT_FALSE(v.Cmp(0)->isVisible());
        EXPECT_EQ(v.LbCodigo()->text(), QStringLiteral("ab-1"));
        EXPECT_EQ(Valor(DbGeneral, QStringLiteral("SELECT Siglas FROM Contribuyentes WHERE Codigo = ?"),
                        {QStringLiteral("ab-1")}),
                  QStringLiteral("CL"));
        // The new record's defaults, all of them.
        {
            // Every default a new record must carry. The empty text columns are checked by the
            // next test.
            const struct {
                const char* columna;
                const char* valor;
            } defectos[] = {
                {"IvaTrimestre4", "C"}, {"Siglas", "CL"},        {"SociedadCivil", "No"},
                {"CuentaCorrienteTributaria", "No"},             {"Moneda", "E"},
                {"Apl1", "1"},          {"DomiciliaPago", "Sí"}, {"IVAMensual", "No"},
                {"PagoHipoteca", "No"},
            };
            Recordset nuevo = DbGeneral.openRecordset(
                QStringLiteral("SELECT * FROM Contribuyentes WHERE Codigo = ?"),
                {QStringLiteral("ab-1")}, TipoRecordset::Snapshot);
            ASSERT_FALSE(nuevo.eof());
            for (const auto& d : defectos) {
                SCOPED_TRACE(d.columna);
                EXPECT_EQ(nuevo.value(QString::fromLatin1(d.columna)).toString(),
                          QString::fromUtf8(d.valor));
            }
        }

        // Fills the window's fields. The municipality code and the province name are then derived
        // as 15001 and "CORUÑA, A".
        TeclearDatosContribuyente(v);
        EXPECT_EQ(v.Cmp(26)->text(), QStringLiteral("15001"));
        EXPECT_EQ(v.Cmp(14)->text(), QStringLiteral("CORUÑA, A"));
        // The derivation may have shown dialogs, so the window is activated again before Ctrl+G.
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        v.Cmp(13)->setFocus();
        Tecla(&v, Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(Tag(v.LbOp(1)), QString());

        // A second one; an existing code is refused.
        v.LbOp_Click(3);
        QTest::keyClicks(v.Cmp(0), QStringLiteral("ab-1"));
        guion.responder(Respuesta::Aceptar, QStringLiteral("El código ya existe."));
        QTest::keyClick(v.Cmp(0), Qt::Key_Return);
        EXPECT_TRUE(v.Cmp(0)->isVisible());
        Teclear(v.Cmp(0), QStringLiteral("ZZ"));
        QTest::keyClick(v.Cmp(0), Qt::Key_Return);
        EXPECT_EQ(v.LbCodigo()->text(), QStringLiteral("ZZ"));
        // A company NIF and a Madrid office. Exiting asks whether to save first, and Yes saves and
        // closes, leaving ZZ in the ini key.
        Teclear(v.Cmp(19), QStringLiteral("B12345674"));
        Teclear(v.Cmp(16), QStringLiteral("28001"));
        guion.responder(Respuesta::Si, QStringLiteral("¿ Grabar antes de Salir ?"));
        v.LbOp_Click(0);
        EXPECT_FALSE(v.isVisible());
    }
    EXPECT_EQ(instalacion.leerIni(QStringLiteral("UltimoCodigoRUK")), QStringLiteral("ZZ"));

    // The program again on the same data directory.
    ventana.reset();
    CerrarBDs();
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    EXPECT_EQ(v.LbCodigo()->text(), QStringLiteral("ZZ"));
    Servicios().brwLlamada = [](const PeticionBrw&) { return QStringLiteral("ab-1"); };
    // Ctrl+B searches, and the hook returns ab-1.
    Tecla(&v, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(v.LbCodigo()->text(), QStringLiteral("ab-1"));
    EXPECT_EQ(v.Cmp(19)->text(), QStringLiteral("12345678Z"));
    EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("Garcia"));

    Recordset rs = DbGeneral.openRecordset(
        QStringLiteral("SELECT * FROM Contribuyentes WHERE Codigo = ?"), {QStringLiteral("ab-1")},
        TipoRecordset::Snapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(QStringLiteral("Nif")).toString(), QStringLiteral("12345678Z"));
    EXPECT_EQ(rs.value(QStringLiteral("Apellido1")).toString(), QStringLiteral("Garcia"));
    EXPECT_EQ(rs.value(QStringLiteral("Nombre")).toString(), QStringLiteral("Ana"));
    EXPECT_EQ(rs.value(QStringLiteral("Domicilio")).toString(), QStringLiteral("Mayor"));
    EXPECT_EQ(rs.value(QStringLiteral("CodigoPoblacion")).toString(), QStringLiteral("15001"));
    EXPECT_EQ(rs.value(QStringLiteral("Poblacion")).toString(), QStringLiteral("CORUÑA, A"));
    EXPECT_EQ(rs.value(QStringLiteral("SociedadCivil")).toString(), QStringLiteral("No"));
    EXPECT_EQ(rs.value(QStringLiteral("Apl1")).toInt(), 1);
    EXPECT_EQ(Valor(DbGeneral, QStringLiteral("SELECT Nif FROM Contribuyentes WHERE Codigo = ?"),
                    {QStringLiteral("ZZ")}),
              QStringLiteral("B12345674"));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// What a user types into the taxpayer window's text fields is stored whole: each field is clicked
// into and typed to its full length, on a new taxpayer and on one stored with blanks in its texts
// (as rows were stored before). A new taxpayer's texts are stored truly empty.
TEST_F(EntradaDatosPrueba, CadaCampoDeTextoGuardaTodoLoTecleado) {
    // Values whose checks pass: a Madrid address and office, a bank account with its control
    // digits and IBAN; the other texts are letters up to the field's length.
    const QString entidad = QStringLiteral("2100"), oficina = QStringLiteral("0418"),
                  cuenta = QStringLiteral("0200051332");
    // Control digits are computed from the bank, branch and account, and the IBAN from those, so
    // the account fields pass their checks.
    const QString dc = DigitosControlCcc(entidad, oficina, cuenta);
    // Columns whose values must pass checks get fixed values. Any other text column gets letters
    // up to its length.
    const QMap<QString, QString> fijos = {
        {u"CodigoPostal"_qs, u"28013"_qs},
        {u"CodigoPoblacion"_qs, u"28079"_qs},
        {u"CodigoAdministracion"_qs, u"28601"_qs},
        {u"Nif"_qs, u"12345678Z"_qs},
        {u"BancoEntidad"_qs, entidad},
        {u"BancoOficina"_qs, oficina},
        {u"BancoDC"_qs, dc},
        {u"BancoCuenta"_qs, cuenta},
        {u"BancoIBAN"_qs, ValidarIBAN(u"ES"_qs, entidad + oficina + dc + cuenta)},
    };
    // Text fields are those whose format starts with 'A', except field 0, the new-code field. More
    // than 30 must be found.
    QList<CampoVentana> textos;
    for (const CampoVentana& c : DiccionarioDeVentana(QStringLiteral("EntradaDatos"))->campos)
        if (c.indice != 0 && c.formato.startsWith(u'A'))
            textos.append(c);
    ASSERT_GT(textos.size(), 30);
    const auto fila = [](const QString& codigo) {
        return DbGeneral.openRecordset(
            QStringLiteral("SELECT * FROM Contribuyentes WHERE Codigo = ?"), {codigo},
            TipoRecordset::Snapshot);
    };
    // Types every text field and saves, then compares the stored row column by column with what
    // was typed.
    const auto teclearYGrabar = [&](EntradaDatos& v, const QString& codigo) {
        QMap<QString, QString> tecleados;
        for (const CampoVentana& c : textos) {
            SCOPED_TRACE(c.columna.toStdString());
            QLineEdit* campo = v.Cmp(c.indice);
            ASSERT_TRUE(campo && campo->isEnabled());
            // A new taxpayer's street type starts with its default.
            if (c.columna == u"Siglas" && campo->text() == u"CL")
                continue;
            EXPECT_EQ(campo->text().toStdString(), "");
            // The format's maximum length gives the length to type.
            const int largo = *LongitudMaxima(c.formato);
            QString valor = fijos.value(c.columna);
            // Pads with letters 'A' + (index + k) mod 26. For example, index 3 with length 4 and
            // no fixed value gives "DEFG", and a fixed "28013" in a longer field is extended the
            // same way.
            for (int k = 0; valor.size() < largo; ++k)
                valor += QChar(u'A' + (c.indice + k) % 26);
            ASSERT_EQ(valor.size(), largo);
            // The click must give the field focus, as a user's click would, before the keys are
            // typed.
            QTest::mouseClick(campo, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), campo);
            QTest::keyClicks(campo, valor);
            EXPECT_EQ(campo->text().toStdString(), valor.toStdString());
            tecleados.insert(c.columna, valor);
        }
        Tecla(&v, Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(Tag(v.LbOp(1)), QString());
        Recordset rs = fila(codigo);
        ASSERT_FALSE(rs.eof());
        for (auto [columna, valor] : tecleados.asKeyValueRange())
            EXPECT_EQ(rs.value(columna).toString().toStdString(), valor.toStdString())
                << columna.toStdString();
    };

    guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    const QString nuevo = QStringLiteral("Ruk-2016a");
    QTest::keyClicks(v.Cmp(0), nuevo);
    QTest::keyClick(v.Cmp(0), Qt::Key_Return);
    ASSERT_EQ(v.LbCodigo()->text(), nuevo);
    {
        Recordset rs = fila(nuevo);
        ASSERT_FALSE(rs.eof());
        // A new record's text columns must be stored truly empty, not as blanks. Siglas holds its
        // default.
        for (const CampoVentana& c : textos) {
            if (c.columna == u"Siglas")
                continue;
            EXPECT_EQ(rs.value(c.columna).toString().toStdString(), "") << c.columna.toStdString();
        }
    }
    teclearYGrabar(v, nuevo);
    EXPECT_EQ(fila(nuevo).value(QStringLiteral("Siglas")).toString(), QStringLiteral("CL"));

    const QString antiguo = QStringLiteral("Ruk-2015");
    // A row stored with a single blank in every text column, Siglas included. The blank Siglas is
    // not "CL", so it is typed like the others.
    Contribuyente(antiguo);
    QString blancos;
    for (const CampoVentana& c : textos)
        blancos += (blancos.isEmpty() ? u"" : u", ") + c.columna + u" = ' '";
    DbGeneral.execute(u"UPDATE Contribuyentes SET " + blancos + u" WHERE Codigo = ?", {antiguo});
    Servicios().brwLlamada = [&](const PeticionBrw&) { return antiguo; };
    v.LbMov_Click(Situar::Buscar);
    ASSERT_EQ(v.LbCodigo()->text(), antiguo);
    teclearYGrabar(v, antiguo);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty()) << Llamadas();
}

} // namespace

// The monthly-VAT flag with "Si" pasted is the list's "Sí", and is stored so; a text that is no
// entry of the list is refused, the flag keeping its value.
TEST_F(EntradaDatosPrueba, SiPegadoEnUnaListaEsSuEntrada) {
    Contribuyente(kA1);
    auto& v = Abrir();
    ASSERT_TRUE(abierta);
    QLineEdit* mensual = v.Cmp(36); // IVAMensual
    // Puts the text on the clipboard, selects the field's whole text and pastes with Ctrl+V, so
    // the pasted text replaces everything.
    const auto pegar = [&](const char* texto) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(texto));
        mensual->setFocus();
        mensual->selectAll();
        QTest::keyClick(mensual, Qt::Key_V, Qt::ControlModifier);
    };
    // "Si" pasted becomes the list's entry "Sí".
    pegar("Si");
    EXPECT_EQ(mensual->text(), QStringLiteral("Sí"));
    // "Sip" matches no entry of the list. The message lists the allowed values and the field keeps
    // "Sí".
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("No se puede pegar \"Sip\": no es un valor de la lista (No, Sí)."),
                    {.titulo = QStringLiteral("Información")});
    pegar("Sip");
    EXPECT_EQ(mensual->text(), QStringLiteral("Sí"));
    // The save stores "Sí" exactly as the list has it.
    Tecla(&v, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Valor(DbGeneral, QStringLiteral("SELECT IVAMensual FROM Contribuyentes WHERE Codigo = ?"),
                    {kA1})
                  .toString(),
              QStringLiteral("Sí"));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}
