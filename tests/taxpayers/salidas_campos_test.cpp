/*
 * Tests drive the taxpayer program's Qt windows to check that a box's check, look-up or sum
 * happens whichever way the user leaves the box. The SalidasCampos fixture seeds a test
 * installation, opens the databases and shows one window. It also loads a Dialogos::Guion with the
 * scripted answers for every message box the case expects, in order, before anything is typed.
 * Each case types into a box, leaves it through SalirPor, then compares the boxes shown with those
 * expected and reads the stored column back with Valor. Three parameterised suites share this
 * flow: NIF boxes, activity epigraphs and the quarterly amounts window opened from CliPro.
 */
#include "taxpayers/actividad_iva.h"
#include "taxpayers/agrarias.h"
#include "taxpayers/bienes_inversion.h"
#include "taxpayers/cli_pro.h"
#include "taxpayers/entrada_datos.h"
#include "taxpayers/importes_trimestrales.h"
#include "taxpayers/modulos_empre.h"
#include "taxpayers/perceptores.h"
#include "taxpayers/representantes.h"
#include "taxpayers/socios.h"

#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/propiedades_control.h"
#include "core/rutinas_tablas.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/datos_contribuyente.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

// A check, look-up or sum of a box runs whichever way the user leaves the box, and at the save
// when the box was never left: each row types, leaves by one way and reads what was asked and
// what was stored.

namespace salidas_campos {

using Dialogos::Respuesta;

// Taxpayer code used as Codigo in every inserted row, in each window's constructor and in every
// read-back query.
const QString kTitular = QStringLiteral("A1");

// The last three values are the ones Cierra treats as closing, so their cases expect the save
// question before any other box.
enum class Salida {
    Intro,    // Enter
    Tab,      // Tab
    TabAtras, // Shift+Tab
    Clic,     // a click on another field
    CtrlG,    // the save key, the box never left
    F8,       // to the last record, which saves first
    Esc,      // Esc in the box: the question, answered Yes
    Cierre,   // the close box: the question, answered Yes
    Salir,    // the leave button: the question, answered Yes
};

// Indexes kNombres by the enum's underlying value, so the array must follow the declaration order;
// for example Salida::F8 is 5 and gives "F8". A new Salida needs its name inserted at the same
// position.
const char* Nombre(Salida s) {
    static constexpr const char* kNombres[] = {"Intro", "Tab", "TabAtras", "Clic", "CtrlG",
                                               "F8",    "Esc", "Cierre",   "Salir"};
    return kNombres[int(s)];
}

// These ways show kGrabarAntesDeSalir first; SalirPor returns straight after them without its own
// Ctrl+G.
bool Cierra(Salida s) {
    return s == Salida::Esc || s == Salida::Cierre || s == Salida::Salir;
}

// A box shown: its whole text and title, the answer given.
struct Caja {
    QString texto;
    QString titulo;
    // Defaults to Aceptar, which is the answer every Informacion box uses.
    Respuesta respuesta = Respuesta::Aceptar;
};

// Answered Yes, so the closing ways still save the row and expect the same stored value as the
// keyed ways.
const Caja kGrabarAntesDeSalir{QStringLiteral("¿ Grabar antes de Salir ?"), QStringLiteral("Salir"),
                               Respuesta::Si};

// The double spaces around the quotes are part of the expected text, since boxes are compared as
// whole strings. LetraErronea('A', 'Z') is answered Yes, which is why typing 12345678A stores
// 12345678Z.
Caja LetraErronea(char tecleada, char correcta) {
    return {QStringLiteral("El dígito de control  '%1'  de este Dni es erróneo, el correcto es  "
                           "'%2'. ¿Desea cambiarlo?")
                .arg(QChar::fromLatin1(tecleada), QChar::fromLatin1(correcta)),
            QStringLiteral("Información"), Respuesta::Si};
}

Caja Informacion(const char* texto) {
    return {QString::fromUtf8(texto), QStringLiteral("Información")};
}

class SalidasCampos : public ::testing::Test {
protected:
    // The databases must be open before the data database is reformatted and the taxpayer is
    // created. The services are reset here and in the destructor, so each test starts and ends
    // with the maintenance services.
    SalidasCampos() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        ReformatearDbApl(DbDatos);
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
        instalacion.contribuyente(kTitular);
    }
    ~SalidasCampos() override {
        // QPointer yields null once the window has been destroyed, and deleting null does nothing,
        // so windows already gone are not deleted twice.
        delete ventana.data();
        Servicios() = ServiciosMantenimiento();
    }

    // Registers one scripted answer per box, in the list's order, with its text and title. It must
    // run before the action that shows those boxes.
    void Guion(const QList<Caja>& cajas) {
        for (const Caja& c : cajas)
            guion.responder(c.respuesta, c.texto, {.titulo = c.titulo});
    }
    // Every box shown, whole, with its title.
    QStringList Mostrados() const {
        QStringList m;
        for (const auto& c : guion.mostrados())
            m << c.titulo + QStringLiteral(": ") + c.texto;
        return m;
    }
    static QStringList Esperados(const QList<Caja>& cajas) {
        QStringList m;
        for (const Caja& c : cajas)
            m << c.titulo + QStringLiteral(": ") + c.texto;
        return m;
    }

    // Keeps the window in ventana for the destructor, then waits until it is active so later key
    // clicks reach its focused box.
    template <class V> V* Mostrar(V* v) {
        ventana = v;
        v->show();
        v->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(v));
        return v;
    }

    // Sends the key to the focused widget, falling back to the window, so the key lands on the box
    // being left.
    static void Tecla(QWidget* v, int tecla, Qt::KeyboardModifiers estado = {}) {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : v, Qt::Key(tecla), estado);
    }

    // Leaves the box by that way; a way that stays in the window then saves with Ctrl+G.
    void SalirPor(VentanaFichero& v, QLineEdit* otro, Salida s) {
        // Tracks whether the window survives the way out before it is re-activated.
        QPointer<QWidget> w(&v);
        switch (s) {
        case Salida::Intro:
            Tecla(&v, Qt::Key_Return);
            break;
        case Salida::Tab:
            Tecla(&v, Qt::Key_Tab);
            break;
        case Salida::TabAtras:
            Tecla(&v, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case Salida::Clic:
            // Clicking another box, passed in by the caller, moves focus away from the box being
            // left.
            QTest::mouseClick(otro, Qt::LeftButton);
            break;
        case Salida::CtrlG:
            // No key is sent, so the box is never left; the check can only happen through the
            // Ctrl+G below.
            break;
        case Salida::F8:
            // F8 moves to the last record and saves first, so no Ctrl+G follows.
            Tecla(&v, Qt::Key_F8);
            return;
        case Salida::Esc:
            Tecla(&v, Qt::Key_Escape);
            return;
        case Salida::Cierre:
            v.close();
            return;
        case Salida::Salir:
            // The leave button is LbOp(0); its question is answered by the scripted
            // kGrabarAntesDeSalir.
            QTest::mouseClick(v.LbOp(0), Qt::LeftButton);
            return;
        }
        // Read before the save, so the test sees what the check wrote into the box on leaving. For
        // CtrlG this is the typed text, and the test ignores it.
        textoAlSalir = caja ? caja->text() : QString();
        // Re-activation is only attempted while the window still exists and no modal box is up;
        // Ctrl+G must then reach the window.
        if (w && !QApplication::activeModalWidget()) {
            v.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
        }
        Tecla(&v, Qt::Key_G, Qt::ControlModifier);
    }

    // Returns the first column of the first row, or an invalid QVariant when there is no row.
    // toString on an invalid value gives an empty string, so a missing row fails the comparisons
    // rather than crashing.
    static QVariant Valor(BaseDatos& db, const QString& sql, const QVariantList& parametros) {
        Recordset rs = db.openRecordset(sql, parametros, TipoRecordset::Snapshot);
        return rs.eof() ? QVariant() : rs.value(0);
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
    QPointer<QWidget> ventana;
    QLineEdit* caja = nullptr; // the box left, whose text is kept as it is left
    // Text of caja captured by SalirPor just after leaving, before the save.
    QString textoAlSalir;
};

// ---------------------------------------------------------------------------------------------
// The NIF boxes

struct CasoNif {
    const char* ventana; // the window; its table has the shown row ("Q0") and one with 11111111H
    // Index passed to Cmp; 22 on Perceptores is read back from NifConyuge and 19 on EntradaDatos
    // from the Contribuyentes Nif.
    int campo;
    const char* tecleado;
    Salida salida;
    // What the NIF column must hold after the test. For ways that leave by a key or a click, it is
    // also what the box must show on leaving.
    const char* guardado;
    QList<Caja> cajas; // the NIF's boxes, after the question of the ways that close
};

// Built once as a function static, because the instantiation indexes it by position. For example
// "87654321" gains the letter X with no box, and "11111111h" is stored uppercased. A duplicate NIF
// is told, yet the expected stored value shows the row is still saved with it.
const QList<CasoNif>& CasosNif() {
    static const QList<CasoNif> casos = {
        // Every way out of the clients and suppliers' NIF.
        {"CliPro", 0, "12345678A", Salida::Intro, "12345678Z", {LetraErronea('A', 'Z')}},
        {"CliPro", 0, "12345678A", Salida::Tab, "12345678Z", {LetraErronea('A', 'Z')}},
        {"CliPro", 0, "12345678A", Salida::TabAtras, "12345678Z", {LetraErronea('A', 'Z')}},
        {"CliPro", 0, "12345678A", Salida::Clic, "12345678Z", {LetraErronea('A', 'Z')}},
        {"CliPro", 0, "12345678A", Salida::CtrlG, "12345678Z", {LetraErronea('A', 'Z')}},
        {"CliPro", 0, "12345678A", Salida::F8, "12345678Z", {LetraErronea('A', 'Z')}},
        {"CliPro", 0, "12345678A", Salida::Esc, "12345678Z", {LetraErronea('A', 'Z')}},
        {"CliPro", 0, "12345678A", Salida::Cierre, "12345678Z", {LetraErronea('A', 'Z')}},
        {"CliPro", 0, "12345678A", Salida::Salir, "12345678Z", {LetraErronea('A', 'Z')}},
        {"CliPro", 0, "87654321", Salida::Tab, "87654321X", {}},
        {"CliPro",
         0,
         "11111111h",
         Salida::Tab,
         "11111111H",
         {Informacion("Ya existe un Cliente-Proveedor con este DNI.")}},
        {"CliPro",
         0,
         "11111111H",
         Salida::Salir,
         "11111111H",
         {Informacion("Ya existe un Cliente-Proveedor con este DNI.")}},
        // Every other card with a NIF box.
        {"Socios",
         0,
         "11111111H",
         Salida::Tab,
         "11111111H",
         {Informacion("Ya existe un socio con este DNI.")}},
        {"Socios", 0, "12345678A", Salida::CtrlG, "12345678Z", {LetraErronea('A', 'Z')}},
        {"Representantes",
         0,
         "11111111H",
         Salida::Clic,
         "11111111H",
         {Informacion("Ya existe un representante con este Nif.")}},
        {"Representantes", 0, "87654321", Salida::Cierre, "87654321X", {}},
        {"Perceptores",
         0,
         "11111111H",
         Salida::TabAtras,
         "11111111H",
         {Informacion("Ya existe un perceptor con este DNI.")}},
        {"Perceptores", 22, "12345678A", Salida::Tab, "12345678Z", {LetraErronea('A', 'Z')}},
        {"Perceptores", 22, "87654321", Salida::Esc, "87654321X", {}},
        {"EntradaDatos", 19, "12345678A", Salida::Tab, "12345678Z", {LetraErronea('A', 'Z')}},
        {"EntradaDatos", 19, "87654321", Salida::Salir, "87654321X", {}},
        {"BInversion", 3, "12345678A", Salida::Clic, "12345678Z", {LetraErronea('A', 'Z')}},
        {"BInversion", 3, "87654321", Salida::CtrlG, "87654321X", {}},
    };
    return casos;
}

// One entry per window whose rows are inserted directly into the data database. EntradaDatos has
// none, because it works on the taxpayer's row in Contribuyentes.
struct TablaNif {
    const char* ventana;
    const char* tabla;
    const char* nif;      // the NIF's column
    const char* columnas; // what the save needs besides the NIF
    // Literal SQL values, spliced into the INSERT text in the same order as columnas.
    const char* valores;
};

// Table names go inside brackets in the queries, which lets "Bienes Inversion" keep its space.
constexpr TablaNif kTablasNif[] = {
    {"CliPro", "ClientesProveedores", "Nif", "Nombre, Siglas, CodigoPostal",
     "'Uno', 'CL', '28001'"},
    {"Socios", "Socios", "Nif", "PorcentajeParticipacion", "50"},
    {"Representantes", "Representantes", "Nif", "Clase", "'4-Administrador'"},
    {"Perceptores", "Perceptores190", "Nif", "ClavePercepcion", "'A'"},
    {"BInversion", "Bienes Inversion", "NifProveedor", "Descripcion", "'Furgoneta'"},
};

// The parameter is an index into CasosNif.
class NifAlSalir : public SalidasCampos, public ::testing::WithParamInterface<int> {
protected:
    // The window open on its row "Q0" (the taxpayer's own row in the taxpayer window).
    VentanaFichero* Abrir(const QString& nombre, QString& tabla, QVariant& contador) {
        // The taxpayer's own row is read from DbGeneral. Its Nif is set to Q0, and requery lets
        // RsContribuyentes see the change before the window starts. contador stays invalid here
        // because the read-back uses Codigo.
        if (nombre == u"EntradaDatos") {
            DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nif = 'Q0', "
                                             "CodigoAdministracion = '28001' WHERE Codigo = ?"),
                              {kTitular});
            RsContribuyentes.requery();
            tabla = QStringLiteral("Contribuyentes");
            auto* v = Mostrar(new EntradaDatos);
            EXPECT_TRUE(v->iniciar());
            return v;
        }
        for (const TablaNif& t : kTablasNif) {
            if (nombre != QLatin1String(t.ventana)) continue;
            tabla = QString::fromLatin1(t.tabla);
            // Two rows per table, Q0 first and then 11111111H, both under kTitular. The second row
            // is what the duplicate cases collide with.
            for (const char* nif : {"Q0", "11111111H"})
                DbDatos.execute(
                    QStringLiteral("INSERT INTO [%1] (Codigo, %2, %3) VALUES (?, ?, %4)")
                        .arg(tabla, QLatin1String(t.nif), QLatin1String(t.columnas),
                             QLatin1String(t.valores)),
                    {kTitular, QString::fromLatin1(nif)});
        }
        // The lowest counter of the table picks the row the window is put on, and the same value
        // is used to read that row back.
        contador = Valor(DbDatos, QStringLiteral("SELECT Min(Contador) FROM [%1]").arg(tabla), {});
        VentanaFichero* v = nullptr;
        // Any name not matched earlier opens BInversion.
        if (nombre == u"CliPro")
            v = Mostrar(new CliPro(kTitular));
        else if (nombre == u"Socios")
            v = Mostrar(new Socios(kTitular));
        else if (nombre == u"Representantes")
            v = Mostrar(new Representantes(kTitular));
        else if (nombre == u"Perceptores")
            v = Mostrar(new Perceptores(kTitular));
        else
            v = Mostrar(new BInversion(kTitular));
        PonerTag(v, contador.toString());
        bool abierta = false;
        // abrir is reached through VentanaPersona or BInversion; a window of neither type leaves
        // abierta false and fails the expectation.
        if (auto* p = dynamic_cast<VentanaPersona*>(v))
            abierta = p->abrir();
        else if (auto* b = dynamic_cast<BInversion*>(v))
            abierta = b->abrir();
        EXPECT_TRUE(abierta);
        return v;
    }
};

TEST_P(NifAlSalir, SeCompruebaPorCualquierSalidaYAlGrabar) {
    const CasoNif& c = CasosNif()[GetParam()];
    SCOPED_TRACE(std::string(c.ventana) + " campo " + std::to_string(c.campo) + " " + c.tecleado +
                 " " + Nombre(c.salida));
    QString tabla;
    QVariant contador;
    VentanaFichero* v = Abrir(QString::fromLatin1(c.ventana), tabla, contador);
    ASSERT_TRUE(v);
    QList<Caja> cajas = c.cajas;
    // The closing question is shown before the NIF's own boxes, and answers are consumed in order,
    // so it goes first.
    if (Cierra(c.salida)) cajas.prepend(kGrabarAntesDeSalir);
    Guion(cajas);
    Teclear(v->Cmp(c.campo), QString::fromLatin1(c.tecleado));
    // Set after typing, so SalirPor reads this box's text on leaving; Cmp(1) is the box clicked
    // for Clic.
    caja = v->Cmp(c.campo);
    SalirPor(*v, v->Cmp(1), c.salida);
    // Left by a key or a click, the box shows the checked NIF before any save.
    if (!Cierra(c.salida) && c.salida != Salida::CtrlG && c.salida != Salida::F8) {
        EXPECT_EQ(textoAlSalir, QString::fromLatin1(c.guardado));
    }

    EXPECT_EQ(Mostrados(), Esperados(cajas));
    // agotado confirms every scripted answer was used, so a box that was expected but never shown
    // fails here too.
    EXPECT_TRUE(guion.agotado());
    // Perceptores' field 22 is read from NifConyuge, Bienes Inversion keeps its NIF in
    // NifProveedor, and every other table uses Nif.
    const QString columna = c.campo == 22                  ? QStringLiteral("NifConyuge")
                            : tabla == u"Bienes Inversion" ? QStringLiteral("NifProveedor")
                                                           : QStringLiteral("Nif");
    const QVariant guardado =
        tabla == u"Contribuyentes"
            ? Valor(DbGeneral, QStringLiteral("SELECT Nif FROM Contribuyentes WHERE Codigo = ?"),
                    {kTitular})
            : Valor(DbDatos,
                    QStringLiteral("SELECT [%1] FROM [%2] WHERE Contador = ?").arg(columna, tabla),
                    {contador});
    // Trimmed, so a padded stored value still compares equal to the expected text.
    EXPECT_EQ(guardado.toString().trimmed(), QString::fromLatin1(c.guardado));
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// Names look like "CliPro0_Tab_9". The index is appended because window, field and way repeat
// across cases, for example CliPro's three Tab cases.
INSTANTIATE_TEST_SUITE_P(Cajas, NifAlSalir, ::testing::Range(0, int(CasosNif().size())),
                         [](const ::testing::TestParamInfo<int>& i) {
                             const CasoNif& c = CasosNif()[i.param];
                             return std::string(c.ventana) + std::to_string(c.campo) + "_" +
                                    Nombre(c.salida) + "_" + std::to_string(i.param);
                         });

// ---------------------------------------------------------------------------------------------
// The activity cards' epigraph

struct CasoEpigrafe {
    const char* tarjeta; // "ModulosEmpre" (a café, 6732, saved), "Agrarias", "IVA", "IGIC" (new)
    const char* tecleado;
    Salida salida;
    QList<Caja> cajas; // after the question of the ways that close
    const char* guardado;
    const char* columna; // another column of the stored row, and its value
    const char* valor;
};

// Answered Yes, so the card resets its fields to the new epigraph's figures.
const Caja kEpigrafeCambiado{
    QStringLiteral("El epígrafe ha cambiado. ¿Desea inicializar los campos?"),
    QStringLiteral("Información"), Respuesta::Si};

// For the café 6732 typed as 7212, the row holds 7212 with Precio1 1346.27, and Unidad1 drops from
// 2 to 0. An unknown 9999 on a modules card is told and the row keeps 6732 with Unidad1 2. An
// empty box gives a single message.
const QList<CasoEpigrafe>& CasosEpigrafe() {
    static const QList<CasoEpigrafe> casos = {
        // The café becomes a taxi with the taxi's modules, whichever way the box is left.
        {"ModulosEmpre", "7212", Salida::Intro, {kEpigrafeCambiado}, "7212", "Precio1", "1346.27"},
        {"ModulosEmpre", "7212", Salida::Tab, {kEpigrafeCambiado}, "7212", "Precio1", "1346.27"},
        {"ModulosEmpre",
         "7212",
         Salida::TabAtras,
         {kEpigrafeCambiado},
         "7212",
         "Precio1",
         "1346.27"},
        {"ModulosEmpre", "7212", Salida::Clic, {kEpigrafeCambiado}, "7212", "Unidad1", "0"},
        {"ModulosEmpre", "7212", Salida::CtrlG, {kEpigrafeCambiado}, "7212", "Precio1", "1346.27"},
        {"ModulosEmpre", "7212", Salida::F8, {kEpigrafeCambiado}, "7212", "Precio1", "1346.27"},
        {"ModulosEmpre", "7212", Salida::Esc, {kEpigrafeCambiado}, "7212", "Precio1", "1346.27"},
        {"ModulosEmpre", "7212", Salida::Cierre, {kEpigrafeCambiado}, "7212", "Unidad1", "0"},
        // An epigraph the legal table lacks is told on leaving and again at the save, which stops.
        {"ModulosEmpre",
         "9999",
         Salida::Tab,
         {Informacion("El epígrafe 9999 no existe."), Informacion("El epígrafe 9999 no existe.")},
         "6732",
         "Unidad1",
         "2"},
        {"ModulosEmpre",
         "9999",
         Salida::Clic,
         {Informacion("El epígrafe 9999 no existe."), Informacion("El epígrafe 9999 no existe.")},
         "6732",
         "Unidad1",
         "2"},
        {"ModulosEmpre",
         "9999",
         Salida::Salir,
         {Informacion("El epígrafe 9999 no existe.")},
         "6732",
         "Unidad1",
         "2"},
        {"ModulosEmpre",
         "",
         Salida::Tab,
         {Informacion("Se ha de informar un epígrafe.")},
         "6732",
         "Unidad1",
         "2"},
        // The agricultural card tells an epigraph the legal table lacks and keeps it: the card
        // takes its index as typed.
        {"Agrarias",
         "9999",
         Salida::Tab,
         {Informacion("El epígrafe 9999 no existe.")},
         "9999",
         "Descripcion",
         "Huerta"},
        {"Agrarias",
         "9999",
         Salida::CtrlG,
         {Informacion("El epígrafe 9999 no existe.")},
         "9999",
         "Descripcion",
         "Huerta"},
        {"Agrarias",
         "9999",
         Salida::Cierre,
         {Informacion("El epígrafe 9999 no existe.")},
         "9999",
         "Descripcion",
         "Huerta"},
        // The VAT card looks the epigraph up in the simplified regime; one it lacks is told and
        // kept, as the card takes its figures as typed.
        {"IVA", "4191", Salida::Tab, {}, "4191", "Precio1", "1693.54"},
        {"IVA", "4191", Salida::CtrlG, {}, "4191", "Definicion1", "Personal emplea"},
        {"IVA", "4191", Salida::Salir, {}, "4191", "Precio1", "1693.54"},
        {"IVA",
         "9999",
         Salida::Clic,
         {Informacion("El epígrafe 9999 no existe.")},
         "9999",
         "Precio1",
         "0"},
        {"IGIC",
         "9999",
         Salida::TabAtras,
         {Informacion("El epígrafe 9999 no existe.")},
         "9999",
         "Precio1",
         "0"},
    };
    return casos;
}

class EpigrafeAlSalir : public SalidasCampos, public ::testing::WithParamInterface<int> {
protected:
    // The card on its one row; the epigraph's box.
    VentanaFichero* Abrir(const QString& tarjeta, QString& tabla) {
        // Opening an empty card asks to create a record, so its answer is registered before the
        // window is shown.
        guion.responder(Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                        {.titulo = QStringLiteral("Nuevo")});
        if (tarjeta == u"ModulosEmpre") {
            tabla = QStringLiteral("Modulos Empresariales");
            auto* v = Mostrar(new ModulosEmpre(kTitular));
            EXPECT_TRUE(v->abrir());
            // The café row is saved with 2 in Cmp(6), the Unidad1 value the failing cases expect
            // to be kept.
            Teclear(v->Cmp(0), QStringLiteral("6732"));
            Tecla(v, Qt::Key_Return);
            Teclear(v->Cmp(6), QStringLiteral("2"));
            Tecla(v, Qt::Key_G, Qt::ControlModifier);
            return v;
        }
        if (tarjeta == u"Agrarias") {
            tabla = QStringLiteral("Modulos Agrarios");
            auto* v = Mostrar(new Agrarias(kTitular));
            EXPECT_TRUE(v->abrir());
            // Saves the agricultural row with "Huerta" as Descripcion, the column its cases read
            // back.
            Teclear(v->Cmp(1), QStringLiteral("Huerta"));
            Tecla(v, Qt::Key_G, Qt::ControlModifier);
            return v;
        }
        const bool iva = tarjeta == u"IVA";
        tabla = iva ? QStringLiteral("Iva") : QStringLiteral("IGIC");
        auto* v = Mostrar(new ActividadIva(iva ? Impuesto::IVA : Impuesto::IGIC, kTitular));
        EXPECT_TRUE(v->abrir());
        // The row is there from the creation; it is saved with its epigraph.
        v->Cmp(7)->setText(QStringLiteral("IVA simplificado"));
        return v;
    }
    // The epigraph is box 1 on the IVA and IGIC cards and box 0 elsewhere; the box two further on
    // is the click target for Clic.
    int campoEpigrafe(const QString& tarjeta) const {
        return tarjeta == u"IVA" || tarjeta == u"IGIC" ? 1 : 0;
    }
};

TEST_P(EpigrafeAlSalir, SeCompruebaPorCualquierSalidaYAlGrabar) {
    const CasoEpigrafe& c = CasosEpigrafe()[GetParam()];
    SCOPED_TRACE(std::string(c.tarjeta) + " " + c.tecleado + " " + Nombre(c.salida));
    const QString tarjeta = QString::fromLatin1(c.tarjeta);
    QString tabla;
    VentanaFichero* v = Abrir(tarjeta, tabla);
    ASSERT_TRUE(v);
    // Boxes shown while opening are counted here, so only this case's boxes are compared
    // afterwards.
    const qsizetype antes = guion.mostrados().size();
    QList<Caja> cajas = c.cajas;
    if (Cierra(c.salida)) cajas.prepend(kGrabarAntesDeSalir);
    Guion(cajas);
    const int campo = campoEpigrafe(tarjeta);
    Teclear(v->Cmp(campo), QString::fromLatin1(c.tecleado));
    // For the empty case a Backspace is also sent to the box, which the case pairs with "Se ha de
    // informar un epígrafe."
    if (!*c.tecleado) QTest::keyClick(v->Cmp(campo), Qt::Key_Backspace);
    SalirPor(*v, v->Cmp(campo + 2), c.salida);

    EXPECT_EQ(Mostrados().mid(antes), Esperados(cajas));
    EXPECT_TRUE(guion.agotado());
    // Each card holds one row for the taxpayer, so rows are read by Codigo rather than by counter.
    const auto columna = [&](const char* nombre) {
        return Valor(DbDatos,
                     QStringLiteral("SELECT [%1] FROM [%2] WHERE Codigo = ?")
                         .arg(QLatin1String(nombre), tabla),
                     {kTitular});
    };
    EXPECT_EQ(columna("Epigrafe").toString().trimmed(), QString::fromLatin1(c.guardado));
    const QVariant otro = columna(c.columna);
    // Importe columns are turned into a two-decimal number, such as 1346.27, and compared as
    // doubles. Other columns, such as "Personal emplea", are compared as trimmed text.
    const QString texto = otro.metaType() == QMetaType::fromType<Importe>()
                              ? QString::number(otro.value<Importe>().aDouble(), 'f', 2)
                              : otro.toString().trimmed();
    const QString esperado = QString::fromLatin1(c.valor);
    if (otro.metaType() == QMetaType::fromType<Importe>())
        EXPECT_DOUBLE_EQ(texto.toDouble(), esperado.toDouble());
    else
        EXPECT_EQ(texto, esperado);
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// Names are card, way and index, such as "IVA_Tab_16", and the index keeps repeated pairs unique.
INSTANTIATE_TEST_SUITE_P(Tarjetas, EpigrafeAlSalir,
                         ::testing::Range(0, int(CasosEpigrafe().size())),
                         [](const ::testing::TestParamInfo<int>& i) {
                             const CasoEpigrafe& c = CasosEpigrafe()[i.param];
                             return std::string(c.tarjeta) + "_" + Nombre(c.salida) + "_" +
                                    std::to_string(i.param);
                         });

// ---------------------------------------------------------------------------------------------
// The quarterly amounts

enum class SalidaTrimestral {
    AltA,        // "&Aceptar" by its letter, straight after typing
    ClicAceptar, // a click on "&Aceptar"
    IntroAltA,   // Enter, then Alt+A
    TabAltA,     // Tab, then Alt+A
    NadaAltA,    // nothing typed, Alt+A
    AltS,        // "&Salir" by its letter
    Esc,         // Esc
    Cierre,      // the close box
};

struct CasoTrimestral {
    const char* nombre;
    SalidaTrimestral salida;
    const char* anual;      // the annual sales CliPro shows and stores
    const char* trimestre2; // its second quarter
};

// Accepting after typing 250 gives 1000 + 250 = 1.250,00. NadaAltA accepts with nothing typed and
// keeps 1.500,00, and the unaccepted ways write nothing.
constexpr CasoTrimestral kCasosTrimestrales[] = {
    {"AltA", SalidaTrimestral::AltA, "1.250,00", "250,00"},
    {"ClicAceptar", SalidaTrimestral::ClicAceptar, "1.250,00", "250,00"},
    {"IntroAltA", SalidaTrimestral::IntroAltA, "1.250,00", "250,00"},
    {"TabAltA", SalidaTrimestral::TabAltA, "1.250,00", "250,00"},
    {"NadaAltA", SalidaTrimestral::NadaAltA, "1.500,00", "0,00"},
    {"AltS", SalidaTrimestral::AltS, "1.500,00", "0,00"},
    {"Esc", SalidaTrimestral::Esc, "1.500,00", "0,00"},
    {"Cierre", SalidaTrimestral::Cierre, "1.500,00", "0,00"},
};

class ImportesTrimestralesAlSalir : public SalidasCampos,
                                    public ::testing::WithParamInterface<CasoTrimestral> {};

// Sales of 1.500 of which 1.000 in the first quarter (the rest was never broken down): a second
// quarter of 250 typed makes the annual amount the sum of the quarters, whichever way the window
// is accepted; a window left without accepting writes nothing.
TEST_P(ImportesTrimestralesAlSalir, ElTotalEsLaSumaDeLosTrimestres) {
    const CasoTrimestral& c = GetParam();
    // The row starts with 1500 of annual sales, of which 1000 are in the first quarter.
    DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, Siglas, "
                                   "CodigoPostal, VolumenVentas, VolumenVentas1T) VALUES "
                                   "(?, 'B1', 'Uno', 'CL', '28001', 1500, 1000)"),
                    {kTitular});
    auto* v = Mostrar(new CliPro(kTitular));
    ASSERT_TRUE(v->abrir());
    // Focusing Cmp(16) must make the ImBrw button visible before it can be clicked.
    v->Cmp(16)->setFocus();
    ASSERT_TRUE(v->ImBrw()->isVisible());
    bool visto = false;
    {
        // The handler runs when ImportesTrimestrales is shown; its scope is the block around the
        // click that shows it.
        AlMostrarse<ImportesTrimestrales> trimestral([&](ImportesTrimestrales& t) {
            t.activateWindow();
            // A failed ASSERT inside the handler returns only from the handler. visto then stays
            // false, so the assertion after the block fails as well.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
            visto = true;
            // Every way except NadaAltA types 250 into Cmp(5), the second quarter.
            if (c.salida != SalidaTrimestral::NadaAltA) Teclear(t.Cmp(5), QStringLiteral("250"));
            switch (c.salida) {
            case SalidaTrimestral::IntroAltA:
                QTest::keyClick(t.Cmp(5), Qt::Key_Return);
                break;
            case SalidaTrimestral::TabAltA:
                QTest::keyClick(t.Cmp(5), Qt::Key_Tab);
                break;
            default:
                break;
            }
            // Focus is read after Enter or Tab may have moved it, so the Alt and Esc keys go to
            // the widget that holds it.
            QWidget* foco = QApplication::focusWidget();
            switch (c.salida) {
            case SalidaTrimestral::ClicAceptar:
                QTest::mouseClick(t.CmOp(1), Qt::LeftButton);
                break;
            case SalidaTrimestral::AltS:
                QTest::keyClick(foco, Qt::Key_S, Qt::AltModifier);
                break;
            case SalidaTrimestral::Esc:
                QTest::keyClick(foco, Qt::Key_Escape);
                break;
            case SalidaTrimestral::Cierre:
                t.close();
                break;
            default:
                // The default covers AltA, IntroAltA, TabAltA and NadaAltA, all of which accept
                // with Alt+A.
                QTest::keyClick(foco, Qt::Key_A, Qt::AltModifier);
                break;
            }
            // The button's letter clicks it a moment later.
            EXPECT_TRUE(QTest::qWaitFor([&t] { return !t.isVisible(); }));
        });
        // Clicking ImBrw is what shows the quarterly window and so runs the handler above.
        QTest::mouseClick(v->ImBrw(), Qt::LeftButton);
    }
    ASSERT_TRUE(visto);
    // CliPro must be active again for Ctrl+G to reach it and write the returned amounts to the
    // table.
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    Tecla(v, Qt::Key_G, Qt::ControlModifier);
    const auto dinero = [&](const char* columna) {
        const QVariant valor =
            Valor(DbDatos,
                  QStringLiteral("SELECT [%1] FROM ClientesProveedores WHERE Codigo = ?")
                      .arg(QLatin1String(columna)),
                  {kTitular});
        // Formats with thousand separators, so 1250 reads "1.250,00" as in the cases.
        return ImporteConMiles(valor.value<Importe>());
    };
    EXPECT_EQ(dinero("VolumenVentas"), QString::fromUtf8(c.anual));
    EXPECT_EQ(dinero("VolumenVentas2T"), QString::fromUtf8(c.trimestre2));
    // No message box is expected by any of these ways.
    EXPECT_TRUE(guion.mostrados().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Salidas, ImportesTrimestralesAlSalir,
                         ::testing::ValuesIn(kCasosTrimestrales),
                         [](const ::testing::TestParamInfo<CasoTrimestral>& i) {
                             // Each case's nombre is unique, so it alone names the test.
                             return std::string(i.param.nombre);
                         });

} // namespace salidas_campos
