#include "taxpayers/cli_pro.h"
#include "taxpayers/epigrafes.h"

#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/propiedades_control.h"
#include "platform/db/constantes_dao.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// What a record window keeps for the record it shows (the change mark, the typed text, the row
// being made) belongs to that record, whichever route leads to another one: each row types,
// takes the route and reads the boxes shown and the stored rows.

namespace rutas_registro {

using Dialogos::Respuesta;

const QString kTitular = QStringLiteral("A1");

enum class Ruta { Esc, Cierre, Salir, CtrlG, F7, CtrlE, CtrlN, EscEnCodigo };

struct Caja {
    const char* texto;
    const char* titulo;
    Respuesta respuesta;
};

const Caja kSalirSi{"¿ Grabar antes de Salir ?", "Salir", Respuesta::Si};
const Caja kSalirNo{"¿ Grabar antes de Salir ?", "Salir", Respuesta::No};
const Caja kSalirCancelar{"¿ Grabar antes de Salir ?", "Salir", Respuesta::Cancelar};

class RutasRegistro : public ::testing::Test {
protected:
    RutasRegistro() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
    }
    ~RutasRegistro() override {
        delete ventana.data();
        Servicios() = ServiciosMantenimiento();
    }

    void Guion(const QList<Caja>& cajas) {
        for (const Caja& c : cajas)
            guion.responder(c.respuesta, QString::fromUtf8(c.texto),
                            {.titulo = QString::fromUtf8(c.titulo)});
    }
    QStringList Mostrados() const {
        QStringList m;
        for (const auto& c : guion.mostrados())
            m << c.titulo + QStringLiteral(": ") + c.texto;
        return m;
    }
    static QStringList Esperados(const QList<Caja>& cajas) {
        QStringList m;
        for (const Caja& c : cajas)
            m << QString::fromUtf8(c.titulo) + QStringLiteral(": ") + QString::fromUtf8(c.texto);
        return m;
    }

    // The clients and suppliers card of two clients, B1 "Uno" and B2 "Dos", shown.
    CliPro* FichaDeDosClientes() {
        for (const char* fila : {"'B1', 'Uno'", "'B2', 'Dos'"})
            DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, "
                                           "Siglas, CodigoPostal) VALUES (?, %1, 'CL', '28001')")
                                .arg(QLatin1String(fila)),
                            {kTitular});
        return Mostrar(new CliPro(kTitular));
    }

    template <class V> V* Mostrar(V* v) {
        ventana = v;
        v->show();
        v->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(v));
        return v;
    }
    static void Tecla(QWidget* v, int tecla, Qt::KeyboardModifiers estado = {}) {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : v, Qt::Key(tecla), estado);
    }
    // The route; afterwards the window, when still open, is closed by its close box.
    static void Tomar(VentanaFichero& v, Ruta ruta) {
        switch (ruta) {
        case Ruta::Esc:
        case Ruta::EscEnCodigo:
            Tecla(&v, Qt::Key_Escape);
            break;
        case Ruta::Cierre:
            v.close();
            break;
        case Ruta::Salir:
            QTest::mouseClick(v.LbOp(0), Qt::LeftButton);
            break;
        case Ruta::CtrlG:
            Tecla(&v, Qt::Key_G, Qt::ControlModifier);
            break;
        case Ruta::F7:
            Tecla(&v, Qt::Key_F7);
            break;
        case Ruta::CtrlE:
            Tecla(&v, Qt::Key_E, Qt::ControlModifier);
            break;
        case Ruta::CtrlN:
            Tecla(&v, Qt::Key_N, Qt::ControlModifier);
            break;
        }
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
    QPointer<QWidget> ventana;
};

// ---------------------------------------------------------------------------------------------
// The record engine, tried in the clients and suppliers window: a name typed into the first of
// two clients and not left.

struct CasoCliPro {
    const char* nombre;
    Ruta ruta;
    QList<Caja> cajas; // the route's and then the close box's
    QStringList filas; // Nif and Nombre of the stored rows, in order
    bool abierta;      // the window stays open after the close box
};

const QList<CasoCliPro>& CasosCliPro() {
    static const QList<CasoCliPro> casos = {
        {"Esc", Ruta::Esc, {kSalirSi}, {"B1 Nuevo", "B2 Dos"}, false},
        {"CierreSi", Ruta::Cierre, {kSalirSi}, {"B1 Nuevo", "B2 Dos"}, false},
        {"SalirNo", Ruta::Salir, {kSalirNo}, {"B1 Uno", "B2 Dos"}, false},
        {"SalirCancelar", Ruta::Salir, {kSalirCancelar, kSalirNo}, {"B1 Uno", "B2 Dos"}, false},
        {"CtrlG", Ruta::CtrlG, {}, {"B1 Nuevo", "B2 Dos"}, false},
        {"F7", Ruta::F7, {}, {"B1 Nuevo", "B2 Dos"}, false},
        // The next client shown is as stored: leaving it asks nothing.
        {"CtrlE",
         Ruta::CtrlE,
         {{"¿Eliminar el registro?", "Eliminar", Respuesta::Si}},
         {"B2 Dos"},
         false},
        // The new client is a change of its own: leaving asks.
        {"CtrlN", Ruta::CtrlN, {kSalirNo}, {"B1 Nuevo", "B2 Dos", " "}, false},
    };
    return casos;
}

class RutasCliPro : public RutasRegistro, public ::testing::WithParamInterface<int> {};

TEST_P(RutasCliPro, ElCambioEsDelRegistroQueSeMuestra) {
    const CasoCliPro& c = CasosCliPro()[GetParam()];
    auto* v = FichaDeDosClientes();
    ASSERT_TRUE(v->abrir());
    ASSERT_EQ(v->Cmp(0)->text(), QStringLiteral("B1"));
    Guion(c.cajas);
    Teclear(v->Cmp(1), QStringLiteral("Nuevo"));
    Tomar(*v, c.ruta);
    if (v->isVisible()) v->close();

    EXPECT_EQ(Mostrados(), Esperados(c.cajas));
    EXPECT_TRUE(guion.agotado());
    EXPECT_EQ(v->isVisible(), c.abierta);
    QStringList filas;
    Recordset rs = DbDatos.openRecordset(
        QStringLiteral("SELECT Nif, Nombre FROM ClientesProveedores WHERE Codigo = ? ORDER BY "
                       "Contador"),
        {kTitular}, TipoRecordset::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        filas << (rs.value(0).toString().trimmed() + u' ' + rs.value(1).toString().trimmed());
    EXPECT_EQ(filas, c.filas);
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rutas, RutasCliPro, ::testing::Range(0, int(CasosCliPro().size())),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(CasosCliPro()[i.param].nombre);
                         });

// ---------------------------------------------------------------------------------------------
// The change mark follows the record: a box put back as the record has it (a letter typed and
// deleted, a postal code typed again the same, a name typed back after a save) changes nothing,
// and leaving asks nothing.

struct Paso {
    int campo;
    const char* texto; // typed over the box's text; nullptr: the box is only entered
    QList<QKeyCombination> teclas;
};

struct CasoVuelta {
    const char* nombre;
    QList<Paso> pasos;
    Ruta ruta;
    QList<Caja> cajas;
    QStringList filas; // Nif, Nombre and CodigoPostal of the stored rows, in order
};

const QList<CasoVuelta>& CasosVuelta() {
    static const QList<CasoVuelta> casos = {
        {"LetraBorradaEsc", {{1, nullptr, {Qt::Key_End, Qt::Key_X, Qt::Key_Backspace}}},
         Ruta::Esc, {}, {"B1 Uno 28001", "B2 Dos 28001"}},
        {"LetraBorradaCierre",
         {{1, nullptr, {Qt::Key_End, Qt::Key_X, Qt::Key_Backspace, Qt::Key_Tab}}},
         Ruta::Cierre, {}, {"B1 Uno 28001", "B2 Dos 28001"}},
        {"CodigoPostalIgual", {{8, "28001", {Qt::Key_Tab}}}, Ruta::Cierre, {},
         {"B1 Uno 28001", "B2 Dos 28001"}},
        {"VueltoEnOtraEntrada", {{1, "Otro", {Qt::Key_Tab}}, {1, "Uno", {Qt::Key_Tab}}},
         Ruta::Esc, {}, {"B1 Uno 28001", "B2 Dos 28001"}},
        {"VueltoTrasGrabar",
         {{1, "Otro", {Qt::ControlModifier | Qt::Key_G}},
          {1, "Uno", {Qt::Key_Tab}},
          {1, "Otro", {Qt::Key_Tab}}},
         Ruta::Esc, {}, {"B1 Otro 28001", "B2 Dos 28001"}},
        // A real change still asks.
        {"LetraTecleada", {{1, nullptr, {Qt::Key_End, Qt::Key_X}}}, Ruta::Esc, {kSalirNo},
         {"B1 Uno 28001", "B2 Dos 28001"}},
        {"CodigoPostalOtro", {{8, "28002", {Qt::Key_Tab}}}, Ruta::Cierre, {kSalirSi},
         {"B1 Uno 28002", "B2 Dos 28001"}},
        {"OtroTrasGrabar", {{1, "Otro", {Qt::ControlModifier | Qt::Key_G}}, {1, "Uno", {Qt::Key_Tab}}},
         Ruta::Esc, {kSalirNo}, {"B1 Otro 28001", "B2 Dos 28001"}},
    };
    return casos;
}

class RutasVuelta : public RutasRegistro, public ::testing::WithParamInterface<int> {};

TEST_P(RutasVuelta, UnCampoComoElRegistroNoEsCambio) {
    const CasoVuelta& c = CasosVuelta()[GetParam()];
    auto* v = FichaDeDosClientes();
    ASSERT_TRUE(v->abrir());
    ASSERT_EQ(v->Cmp(0)->text(), QStringLiteral("B1"));
    Guion(c.cajas);
    for (const Paso& p : c.pasos) {
        if (p.texto)
            Teclear(v->Cmp(p.campo), QString::fromLatin1(p.texto));
        else
            v->Cmp(p.campo)->setFocus();
        for (const QKeyCombination t : p.teclas)
            Tecla(v, t.key(), t.keyboardModifiers());
    }
    Tomar(*v, c.ruta);

    EXPECT_EQ(Mostrados(), Esperados(c.cajas));
    EXPECT_TRUE(guion.agotado());
    EXPECT_FALSE(v->isVisible());
    QStringList filas;
    Recordset rs = DbDatos.openRecordset(
        QStringLiteral("SELECT Nif, Nombre, CodigoPostal FROM ClientesProveedores WHERE Codigo = ? "
                       "ORDER BY Contador"),
        {kTitular}, TipoRecordset::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        filas << (rs.value(0).toString().trimmed() + u' ' + rs.value(1).toString().trimmed() +
                  u' ' + rs.value(2).toString().trimmed());
    EXPECT_EQ(filas, c.filas);
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rutas, RutasVuelta, ::testing::Range(0, int(CasosVuelta().size())),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(CasosVuelta()[i.param].nombre);
                         });

// ---------------------------------------------------------------------------------------------
// The epigraph tables: a new epigraph typed while the first row was shown before.

struct CasoEpigrafes {
    const char* nombre;
    const char* epigrafe;
    bool tab; // the epigraph's box left by Tab before the route
    Ruta ruta;
    QList<Caja> cajas; // the route's and then the close box's
    bool anadido;      // a row of that epigraph is added
    bool abierta;      // the window stays open after the close box
};

const QList<CasoEpigrafes>& CasosEpigrafes() {
    static const QList<CasoEpigrafes> casos = {
        {"CierreSi", "9998", true, Ruta::Cierre, {kSalirSi}, true, false},
        {"CierreSiSinDejarla", "9998", false, Ruta::Cierre, {kSalirSi}, true, false},
        {"SalirSi", "9998", true, Ruta::Salir, {kSalirSi}, true, false},
        {"CierreNo", "9998", true, Ruta::Cierre, {kSalirNo}, false, false},
        {"Existente",
         "6732",
         true,
         Ruta::Cierre,
         {kSalirSi, {"El epígrafe ya existe.", "Información", Respuesta::Aceptar}},
         false,
         true},
        // Esc in the epigraph starts again on the first row, which nothing changed.
        {"EscEnCodigo", "9998", false, Ruta::EscEnCodigo, {}, false, false},
    };
    return casos;
}

class RutasEpigrafes : public RutasRegistro, public ::testing::WithParamInterface<int> {
protected:
    // Every column of the stored rows of the modules table, one text per row.
    static QStringList Tabla() {
        EspacioTrabajo espacio;
        BaseDatos bd = espacio.openDatabase(RutaLegalUsuario(), false, true, ConectarConClave());
        Recordset rs = bd.openRecordset(
            QStringLiteral("SELECT * FROM LegalModulos ORDER BY Moneda, Registro, Tipo, Epigrafe"),
            {}, TipoRecordset::Snapshot);
        QStringList filas;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList fila;
            for (int i = 0; i < rs.fieldCount(); ++i)
                fila << rs.value(i).toString();
            filas << fila.join(u'|');
        }
        return filas;
    }
};

TEST_P(RutasEpigrafes, UnEpigrafeNuevoNoPisaElMostradoAntes) {
    const CasoEpigrafes& c = CasosEpigrafes()[GetParam()];
    auto* v = Mostrar(new Epigrafes(QStringLiteral("R")));
    ASSERT_TRUE(v->abrir());
    const QStringList antes = Tabla();
    const QString primero = v->LbCodigoEpigrafe()->text();
    v->Cmp(1)->setFocus();
    Tecla(v, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(v->Cmp(0)->isVisible());
    Guion(c.cajas);
    Teclear(v->Cmp(0), QString::fromLatin1(c.epigrafe));
    if (c.tab) Tecla(v, Qt::Key_Tab);
    Tomar(*v, c.ruta);
    if (c.ruta == Ruta::EscEnCodigo) {
        EXPECT_EQ(v->LbCodigoEpigrafe()->text(), primero);
        v->close();
    }

    EXPECT_EQ(Mostrados(), Esperados(c.cajas));
    EXPECT_TRUE(guion.agotado());
    EXPECT_EQ(v->isVisible(), c.abierta);
    const QStringList despues = Tabla();
    // The rows there before are as they were; the new epigraph is one more row.
    QStringList sinNuevo = despues;
    sinNuevo.removeIf([&](const QString& fila) {
        return !antes.contains(fila) && fila.section(u'|', 3, 3) == QLatin1String(c.epigrafe);
    });
    EXPECT_EQ(sinNuevo, antes);
    EXPECT_EQ(despues.size(), antes.size() + (c.anadido ? 1 : 0));
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rutas, RutasEpigrafes, ::testing::Range(0, int(CasosEpigrafes().size())),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(CasosEpigrafes()[i.param].nombre);
                         });

} // namespace rutas_registro
