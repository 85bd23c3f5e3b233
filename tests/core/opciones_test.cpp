#include "core/opciones.h"

#include "core/principal.h"
#include "core/rutinas_tablas.h"
#include "instalacion_prueba.h"
#include "platform/shell/documentos.h"
#include "platform/ui/dialogos_guion.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The main window over an open installation; every window it asks for is recorded instead of
// opened.
class OpcionesPrincipal : public ::testing::Test {
protected:
    OpcionesPrincipal() {
        instalacion_.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        EXPECT_TRUE(AbrirBDTemp(RutaTemporal(), DbTemporal));
        Opciones::FijarNoDisponible([this](const Apertura& a) { abiertas_.append(a); });
        Documentos::FijarProgramaApertura(QStringLiteral("true"));
        instalacion_.contribuyente(); // options that need a taxpayer find one
    }
    ~OpcionesPrincipal() override {
        Opciones::ServiciosPrincipal().hayContribuyentes = nullptr;
        Documentos::FijarProgramaApertura(QString());
        for (QMenu* menu : ventana_.findChildren<QMenu*>())
            menu->hide();
    }

    InstalacionPrueba instalacion_;
    InformadorGrabador informador_;
    Dialogos::Guion guion_;
    QList<Apertura> abiertas_;
    Principal ventana_;
};

struct Esperado {
    const char* clave;
    const char* ventana; // "" opens nothing
    const char* tag = "";
    const char* parametros = "";
};

// Every option label and menu item: the window it opens, with which Tag and Parametros.
const Esperado kEsperados[] = {
    {"LbOp(0)", "EntradaDatos"},
    {"LbOp(1)", "Movimientos"},
    {"LbOp(2)", "ImpresosPan", "A180", "2"},
    {"LbOp(3)", "ImpresosPan184"},
    {"LbOp(4)", "ImpresosPan", "A190", "4"},
    {"LbOp(5)", "ImpresosPan", "A193", "5"},
    {"LbOp(6)", "ImpresosPan", "A347", "6"},
    {"LbOp(7)", "ImpresosPan", "A007", "7"},
    {"LbOp(8)", "ImpresosPan", "A008", "8"},
    {"LbOp(9)", "ImpresosPan", "T110", "9"},
    {"LbOp(10)", "ImpresosPan", "T115", "10"},
    {"LbOp(11)", "ImpresosPan", "T130", "11"},
    {"LbOp(12)", "ImpresosPan", "T131", "12"},
    {"LbOp(13)", ""},
    {"LbOp(14)", "ListadoSuplidosFondos", "", "P"},
    {"LbOp(15)", "ListadoFichas"},
    {"LbOp(16)", "ImpresosPan", "A001", "16"},
    {"LbOp(17)", "ImpresosPan", "A002", "17"},
    {"LbOp(18)", "ImpresosPan", "A003", "18"},
    {"LbOp(19)", "ImpresosPan", "A008", "19"},
    {"LbOp(20)", "ListadoDiario"},
    {"LbOp(21)", "ListadoContribuyentes"},
    {"LbOp(22)", "ListadoCliPro"},
    {"LbOp(23)", "ListadoLiquidaciones"},
    {"LbOp(24)", "ListadoActDirectas"},
    {"LbOp(25)", "ListadoResumenIVA"},
    {"LbOp(26)", "ImpresosPan", "T303", "26"},
    {"LbOp(27)", "ImpresosPan", "T310", "27"},
    {"LbOp(28)", "ImpresosPan", "T311", "28"},
    {"LbOp(29)", "ImpresosPan", "T340", "29"},
    {"LbOp(30)", "ImpresosPan", "T370", "30"},
    {"LbOp(31)", "ImpresosPan", "T371", "31"},
    {"LbOp(32)", "ImpresosPan", "T349", "32"},
    {"LbOp(33)", "ImpresosPan", "A390", "33"},
    {"LbOp(34)", "ListadoVentasCompras"},
    {"LbOp(35)", "ListadoLibroRegistro"},
    {"LbOp(36)", "ListadoSuplidosFondos", "", "S"},
    {"LbOp(37)", "ListadoBienesInversion"},
    {"LbOp(38)", "LimitesRenum"},
    {"LbOp(39)", ""},
    {"LbOp(40)", ""},
    {"LbOp(41)", "ImpresosPan", "T420", "41"},
    {"LbOp(42)", "ImpresosPan", "T421", "42"},
    {"LbOp(43)", "ImpresosPan", "A425", "43"},
    {"LbOp(44)", "ImpresosPan", "A01", "44"},
    {"LbOp(45)", "ImpresosPan", "A01C", "45"},
    {"LbOp(46)", "ImpresosPan", "A030", "46"},
    {"LbOp(47)", "ImpresosPan", "A036", "47"},
    {"LbOp(48)", "ImpresosPan", "A037", "48"},
    {"LbOp(49)", "ImpresosPan", "A840", "49"},
    {"LbOp(50)", ""},
    {"LbOp(51)", ""},
    {"LbOp(52)", ""},
    {"LbOp(100)", ""},
    {"LbOp(101)", ""},
    {"LbOp(102)", ""},
    {"LbOp(110)", ""},
    {"LbOp(111)", ""}, // disabled until the start-up finds last year's data
    {"LbOp(112)", ""},
    {"LbOp(113)", "BuscarUpdateAuto"},
    {"LbOp(120)", ""},
    {"LbOp(121)", ""},
    {"MnUti(0)", "LimitesRenum"},
    {"MnUti(1)", ""},
    {"MnUti(2)", ""},
    {"MnUti(5)", nullptr}, // the change of directory: its own test
    {"MnUti(10)", ""},
    {"MnUti(20)", "TelEmail"},
    {"MnUti(25)", ""},
    {"MnUti(30)", ""},
    {"MnUti(35)", "CambiarTipoIVA", "M"},
    {"MnUti(45)", ""},
    {"MnUti(47)", "TomaDeDatos"},
    {"MnUti(52)", "BuscarUpdate"},
    {"MnUti(55)", ""},
    {"MnUti(60)", "AcercaDe"},
    {"MnGenMov(0)", "MovDiariosIng"},
    {"MnGenMov(10)", "MovPeriodicos"},
    {"MnGenMov(20)", "MovAmortizacion"},
    {"MnEpi(0)", "Epigrafes", "C"},
    {"MnEpi(5)", "Epigrafes", "I"},
    {"MnEpi(10)", "Epigrafes", "R"},
    {"MnCod(0)", "CambiarDuplicarCodigo", "D"},
    {"MnCod(5)", "CambiarDuplicarCodigo", "C"},
    {"MnCod(10)", "TraspasarCodigos", "T", "I"},
    {"MnCod(15)", "TraspasarCodigos", "T", "E"},
    {"MnBD(0)", "Buscar"},
    {"MnBD(5)", "FicheroSeparar"},
    {"MnBD(6)", "FicheroJuntar"},
    {"MnBD(10)", "AnalizarBD"},
    {"MnBD(20)", "GestionarMov"},
    {"MnLibros(0)", "ListadoLibroRegistro"},
    {"MnLibros(10)", "ListadoVentasCompras"},
    {"MnLibros(20)", "ListadoSuplidosFondos", "", "S"},
    {"MnLibros(30)", "ListadoSuplidosFondos", "", "P"},
    {"MnLibros(40)", "ListadoBienesInversion"},
    {"MnOtrosImpMas(0)", "ImpresosPan", "T308", "Modelo 308"},
    {"MnOtrosImpMas(10)", "ImpresosPan", "T309", "Modelo 309"},
    {"MnOtrosImpMas(20)", "ImpresosPan", "A210", "Modelo 210"},
};

const Esperado* BuscarEsperado(const QString& clave) {
    for (const Esperado& e : kEsperados) {
        if (clave == QString::fromUtf8(e.clave)) return &e;
    }
    return nullptr;
}

} // namespace

TEST_F(OpcionesPrincipal, CadaOpcionAbreSuVentana) {
    for (const EntradaOpcion& entrada : Opciones::Tabla()) {
        SCOPED_TRACE(qPrintable(entrada.clave));
        const Esperado* esperado = BuscarEsperado(entrada.clave);
        ASSERT_NE(esperado, nullptr) << "opción sin fijar en la prueba";
        if (!esperado->ventana) continue;
        abiertas_.clear();
        ventana_.EjecutarOpcion(entrada.clave);
        if (!*esperado->ventana) {
            EXPECT_TRUE(abiertas_.isEmpty());
            continue;
        }
        ASSERT_EQ(abiertas_.size(), 1);
        EXPECT_EQ(abiertas_[0], Apertura(QString::fromUtf8(esperado->ventana),
                                         QString::fromUtf8(esperado->tag),
                                         QString::fromUtf8(esperado->parametros)));
    }
    EXPECT_EQ(std::size(kEsperados), static_cast<size_t>(Opciones::Tabla().size()));
    EXPECT_TRUE(informador_.llamadas.isEmpty());
    EXPECT_TRUE(DbGeneral.isOpen()); // the database utilities opened them again
}

// Options that need a taxpayer ask first and open nothing without one (not even the notice
// that an option is not available); the others open all the same.
TEST_F(OpcionesPrincipal, SinContribuyentes) {
    int comprobaciones = 0;
    Opciones::ServiciosPrincipal().hayContribuyentes = [&] {
        ++comprobaciones;
        return false;
    };
    struct Caso {
        const char* clave;
        bool abre;
    };
    const Caso casos[] = {
        {"LbOp(9)", false}, {"LbOp(19)", false}, {"LbOp(35)", false}, {"MnOtrosImpMas(0)", false},
        {"MnOtrosImpMas(20)", false}, {"MnUti(20)", false}, {"LbOp(38)", true}, {"LbOp(0)", true}, {"MnEpi(5)", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        abiertas_.clear();
        ventana_.EjecutarOpcion(QString::fromUtf8(c.clave));
        EXPECT_EQ(abiertas_.size(), c.abre ? 1 : 0);
    }
    ventana_.EjecutarOpcion(QStringLiteral("LbOp(50)"));
    EXPECT_FALSE(ventana_.Mn(60)->isVisible());
    EXPECT_EQ(comprobaciones, 7);
    EXPECT_FALSE(guion_.textos().join(u'\n').contains(QStringLiteral("no está disponible")));
}

// A book from the menu and from its label: the same listing, the same favourite, and the work
// table left behind in the scratch database dropped.
TEST_F(OpcionesPrincipal, LibrosOficiales) {
    QList<int> favoritos;
    Opciones::ServiciosPrincipal().anadirFavorito = [&](int opcion) { favoritos.append(opcion); };
    for (const QString& clave : {QStringLiteral("MnLibros(0)"), QStringLiteral("LbOp(35)")}) {
        SCOPED_TRACE(qPrintable(clave));
        DbTemporal.execute(QStringLiteral("CREATE TABLE LibroRegistro (Codigo TEXT(9))"));
        ventana_.EjecutarOpcion(clave);
        EXPECT_FALSE(ExisteTabla(DbTemporal, QStringLiteral("LibroRegistro")));
    }
    EXPECT_EQ(favoritos, (QList<int>{35, 35}));
    EXPECT_EQ(abiertas_.size(), 2);
}

// A disabled label answers no click; an enabled one does.
TEST_F(OpcionesPrincipal, EtiquetaDesactivada) {
    QTest::mouseClick(ventana_.LbOp(45), Qt::LeftButton);
    EXPECT_TRUE(abiertas_.isEmpty());
    QTest::mouseClick(ventana_.LbOp(26), Qt::LeftButton);
    ASSERT_EQ(abiertas_.size(), 1);
    EXPECT_EQ(abiertas_[0].tag, QStringLiteral("T303"));
}

// A database utility after which the databases cannot be opened again ends the program without
// the exit question.
TEST_F(OpcionesPrincipal, UtilidadSinReapertura) {
    Opciones::Registrar(QStringLiteral("AnalizarBD"), [this](const Apertura&) {
        QFile::remove(instalacion_.datos() + QStringLiteral("GEN16.MDB"));
    });
    QSignalSpy terminado(&ventana_, &Principal::terminado);
    ventana_.EjecutarOpcion(QStringLiteral("MnBD(10)"));
    EXPECT_EQ(terminado.size(), 1);
    EXPECT_TRUE(ventana_.SalirSinPreguntar);
    EXPECT_EQ(informador_.llamadas.size(), 1);
}

// What the window shows of every option label and menu item: its caption and whether it is
// enabled and shown. Captions that name the maker's programs and addresses are ours to choose
// and are not checked.
TEST_F(OpcionesPrincipal, TitulosYEstados) {
    struct Caso {
        const char* clave;
        const char* titulo; // nullptr: not checked
        bool activa;
        bool visible;
    };
    const Caso casos[] = {
        {"LbOp(0)", "Entrada de datos", true, true},
        {"LbOp(1)", "Entrada de movimientos", true, true},
        {"LbOp(2)", "Modelo 180", true, true},
        {"LbOp(3)", "Modelo 184", true, true},
        {"LbOp(4)", "Modelo 190", true, true},
        {"LbOp(5)", "Modelo 193", false, false},
        {"LbOp(6)", "Modelo 347", true, true},
        {"LbOp(7)", "Certificado modelo 193", false, false},
        {"LbOp(8)", "Certificado socios", true, true},
        {"LbOp(9)", "Modelo 111", true, true},
        {"LbOp(10)", "Modelo 115", true, true},
        {"LbOp(11)", "Modelo 130", true, true},
        {"LbOp(12)", "Modelo 131", true, true},
        {"LbOp(13)", "Modelo 180", true, false},
        {"LbOp(14)", "Provisiones", true, true},
        {"LbOp(15)", "Ficha del contribuyente", true, true},
        {"LbOp(16)", "Certificado arrendamientos", true, true},
        {"LbOp(17)", "Certificado rentas del trabajo", true, true},
        {"LbOp(18)", "Certificado actividades", true, true},
        {"LbOp(19)", "Certificado 184", true, true},
        {"LbOp(20)", "Diario Ingresos - Gastos", true, true},
        {"LbOp(21)", "Contribuyentes", true, true},
        {"LbOp(22)", "Clientes - Proveedores", true, true},
        {"LbOp(23)", "Resumen liquidaciones", true, true},
        {"LbOp(24)", "Resumen actividad directa", true, true},
        {"LbOp(25)", "Resumen I.V.A.", true, true},
        {"LbOp(26)", "Modelo 303", true, true},
        {"LbOp(27)", "Modelo 310", false, false},
        {"LbOp(28)", "Modelo 311", false, false},
        {"LbOp(29)", "Modelo 340", true, true},
        {"LbOp(30)", "Modelo 370", false, false},
        {"LbOp(31)", "Modelo 371", false, false},
        {"LbOp(32)", "Modelo 349", true, true},
        {"LbOp(33)", "Modelo 390", true, true},
        {"LbOp(34)", "Renta", true, true},
        {"LbOp(35)", "I.V.A.", true, true},
        {"LbOp(36)", "Suplidos", true, true},
        {"LbOp(37)", "Bienes de inversión", true, true},
        {"LbOp(38)", "Renumerar facturas", true, true},
        {"LbOp(39)", "Generar movimientos", true, true},
        {"LbOp(40)", "Epígrafes I.A.E.", true, true},
        {"LbOp(41)", "Modelo 420", true, true},
        {"LbOp(42)", "Modelo 421", true, true},
        {"LbOp(43)", "Modelo 425", true, true},
        {"LbOp(44)", "Modelo 01", false, true},
        {"LbOp(45)", "Modelo 01C", false, true},
        {"LbOp(46)", "Modelo 030", true, true},
        {"LbOp(47)", "Modelo 036", true, true},
        {"LbOp(48)", "Modelo 037", true, true},
        {"LbOp(49)", "Modelo 840", true, true},
        {"LbOp(50)", "Más impresos ...", true, true},
        {"LbOp(51)", "Certificado socios", false, false},
        {"LbOp(52)", "Certificado mobiliario", false, false},
        {"LbOp(100)", nullptr, true, true},
        {"LbOp(101)", nullptr, true, true},
        {"LbOp(102)", nullptr, true, true},
        {"LbOp(110)", "UTILIDADES", true, true},
        {"LbOp(111)", "Traspaso de datos", false, true},
        {"LbOp(112)", "Ejercicios anteriores", true, true},
        {"LbOp(113)", "Actualizar versión", true, true},
        {"LbOp(120)", nullptr, true, true},
        {"LbOp(121)", nullptr, true, true},
        {"MnUti(0)", "Renumerar Facturas", false, false},
        {"MnUti(1)", "Generador de Movimientos", false, false},
        {"MnUti(2)", "Mantenimiento de Epígrafes", true, true},
        {"MnUti(5)", "Cambiar Directorio de Datos", true, true},
        {"MnUti(10)", "Gestión de Códigos", true, true},
        {"MnUti(20)", "Teléfonos y Email", true, true},
        {"MnUti(25)", "Edición de Cartas", true, true},
        {"MnUti(30)", "Etiquetas Postales", true, true},
        {"MnUti(35)", "Cambio Tipos IVA", true, true},
        {"MnUti(45)", "Utilidades para Base de Datos", true, true},
        {"MnUti(47)", "Toma previa de Datos", true, true},
        {"MnUti(52)", "Actualizador de Versiones", true, true},
        {"MnUti(55)", "Manual de Ayuda", true, true},
        {"MnUti(60)", nullptr, true, true},
        {"MnGenMov(0)", "Movimiento Diario de Ingresos", true, true},
        {"MnGenMov(10)", "Movimientos Periódicos", true, true},
        {"MnGenMov(20)", "Movimientos de amortización", true, true},
        {"MnEpi(0)", "I.G.I.C.", true, true},
        {"MnEpi(5)", "I.V.A.", true, true},
        {"MnEpi(10)", "Módulos", true, true},
        {"MnCod(0)", "Duplicar", true, true},
        {"MnCod(5)", "Cambiar", true, true},
        {"MnCod(10)", "Importar", true, true},
        {"MnCod(15)", "Exportar", true, true},
        {"MnBD(0)", "Buscar un Valor", true, true},
        {"MnBD(5)", "Copia de Seguridad", true, true},
        {"MnBD(6)", "Restaurar Copia Seguridad", true, true},
        {"MnBD(10)", "Analizar la Base de Datos", true, true},
        {"MnBD(20)", "Gestión de Movimientos", true, true},
        {"MnLibros(0)", "I.V.A.", true, true},
        {"MnLibros(10)", "Renta", true, true},
        {"MnLibros(20)", "Suplidos", true, true},
        {"MnLibros(30)", "Provisiones", true, true},
        {"MnLibros(40)", "Bienes de inversión", true, true},
        {"MnOtrosImpMas(0)", "Modelo 308   Régimen Rec. Equivalencia", true, true},
        {"MnOtrosImpMas(10)", "Modelo 309   Liquidación No Periódica", true, true},
        {"MnOtrosImpMas(20)", "Modelo 210", true, true},
    };
    ASSERT_EQ(std::size(casos), static_cast<size_t>(Opciones::Tabla().size()));
    for (const Caso& c : casos) {
        const QString clave = QString::fromUtf8(c.clave);
        SCOPED_TRACE(c.clave);
        QString titulo;
        bool activa = false, visible = false;
        if (clave.startsWith(QStringLiteral("LbOp("))) {
            const QLabel* etiqueta = ventana_.LbOp(Opciones::IndiceDeClave(clave));
            ASSERT_NE(etiqueta, nullptr);
            titulo = etiqueta->text();
            activa = etiqueta->isEnabled();
            visible = !etiqueta->isHidden();
        } else {
            const QAction* elemento = ventana_.Elemento(clave);
            ASSERT_NE(elemento, nullptr);
            titulo = elemento->text();
            activa = elemento->isEnabled();
            visible = elemento->isVisible();
        }
        if (c.titulo) {
            EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
        }
        EXPECT_EQ(activa, c.activa);
        EXPECT_EQ(visible, c.visible);
    }
}

// A window this version does not include says so, not that its model awaits approval.
TEST_F(OpcionesPrincipal, VentanaNoIncluida) {
    Opciones::FijarNoDisponible(nullptr);
    ventana_.EjecutarOpcion(QStringLiteral("LbOp(38)"));
    EXPECT_EQ(guion_.textos(),
              QStringList{QStringLiteral("Esta opción no está incluida en esta versión del programa.")});
}
