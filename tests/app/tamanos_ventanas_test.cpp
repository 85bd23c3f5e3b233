/*
 * Opens each of the program's windows from one table of factories and measures it against a fake
 * screen, first the usual laptop size and then a smaller one. A window must fit the screen, keep
 * every control inside, and show each caption and button whole; on the small screen, a window laid
 * out larger must scroll inside a screen-size area. The same table drives the other checks: that
 * each editable line edit carries the field layer, how boxes outside the dictionary take each way
 * of entering text, how dates are named on leaving, and some specific layouts. Set the screen with
 * FijarPantalla before a window is opened. After each window is dropped, clear apoyos, so the
 * windows a dialog was built on die after it.
 */
#include "apoyo/apoyo.h"
#include "apoyo/vias_entrada.h"
#include "core/capa_campo.h"
#include "core/acerca_de.h"
#include "core/bases_datos.h"
#include "core/calculadora.h"
#include "core/calendario.h"
#include "core/en_proceso.h"
#include "core/cambiar_dir.h"
#include "core/euro.h"
#include "core/instalacion_prueba.h"
#include "core/notas.h"
#include "core/presenta_inf.h"
#include "core/principal.h"
#include "core/rutinas_tablas.h"
#include "core/rutinas_ventanas.h"
#include "core/tel_email.h"
#include "core/telefono.h"
#include "core/vub_salir.h"
#include "entries/cambio_tipos_iva.h"
#include "entries/detalles_340.h"
#include "entries/generador_amortizacion.h"
#include "entries/generador_diario.h"
#include "entries/generador_periodico.h"
#include "entries/gestionar_mov.h"
#include "entries/movimientos.h"
#include "entries/sustituir_mov.h"
#include "forms/engine/hoja_impreso.h"
#include "forms/engine/modelos_contribuyente.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/toma_de_datos.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/model184/impresos_pan_184.h"
#include "forms/output/graba_telema.h"
#include "forms/output/imprimir.h"
#include "launcher/cambiar_dir.h"
#include "launcher/run_time_info.h"
#include "launcher/vub_inicio.h"
#include "listings/limites_cli_pro.h"
#include "listings/limites_cod.h"
#include "listings/limites_act_dir.h"
#include "listings/limites_mov.h"
#include "listings/limites_renum.h"
#include "listings/limites_sup_prov.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/buscar.h"
#include "maintenance/definiciones_brw.h"
#include "maintenance/ficha.h"
#include "maintenance/listar_ficha.h"
#include "maintenance/motor_mantenimiento.h"
#include "maintenance/selec_codigo.h"
#include "maintenance/selec_codigos_ascii.h"
#include "maintenance/selec_iva.h"
#include "maintenance/selec_socio.h"
#include "maintenance/selec_un_codigo.h"
#include "maintenance/tipo_admon.h"
#include "maintenance/tipo_de_via.h"
#include "maintenance/tipo_epigrafe.h"
#include "maintenance/tipo_muni.h"
#include "maintenance/tipo_pais.h"
#include "maintenance/tipo_prov.h"
#include "maintenance/vista_general.h"
#include "maintenance/vista_previa.h"
#include "platform/report/vista_previa.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos_guion.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/selec_dir.h"
#include "platform/ui/twips.h"
#include "taxpayers/actividad_directa.h"
#include "taxpayers/actividad_iva.h"
#include "taxpayers/agrarias.h"
#include "taxpayers/bienes_inversion.h"
#include "taxpayers/cli_pro.h"
#include "taxpayers/conceptos.h"
#include "taxpayers/entrada_datos.h"
#include "taxpayers/epigrafes.h"
#include "taxpayers/importes_trimestrales.h"
#include "taxpayers/modulos_empre.h"
#include "taxpayers/modulos_empre_indices.h"
#include "taxpayers/perceptores.h"
#include "taxpayers/regula_agraria.h"
#include "taxpayers/regula_iva.h"
#include "taxpayers/regula_modulos.h"
#include "taxpayers/representantes.h"
#include "taxpayers/socios.h"
#include "utilities/analizar_bd.h"
#include "utilities/buscar_update.h"
#include "utilities/buscar_update_auto.h"
#include "utilities/cambiar_duplicar_codigo.h"
#include "utilities/fichero_juntar.h"
#include "utilities/fichero_separar.h"
#include "utilities/reparar_bd.h"
#include "utilities/traspaso_ejer.h"
#include "utilities/traspasar_codigos.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Named apart: the test files of this folder share one unit.
namespace tamanos_ventanas {

using Dialogos::Respuesta;

// gtest takes ownership of the environment it registers. The pointer exists only so the
// registration runs while the namespace's globals are initialised, before any test starts.
[[maybe_unused]] const auto* const kEspacioTamanos =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// Every factory in Ventanas opens its window on this taxpayer.
// CajasDeFueraDelDiccionarioPorCadaVia hides this name with a message string of its own, but the
// factories still use this one.
const QString kCodigo = QStringLiteral("A1");
// The usual small laptop, and a smaller screen still.
constexpr QSize kPortatil(1280, 800);
// On this screen, a window whose laid-out size plus frame exceeds either side must be wrapped in
// the screen's scroll area.
constexpr QSize kPequena(1024, 600);

// Pantalla::Fijar takes twips, so the pixel size is scaled by TwipsPorPixel on both axes. An empty
// QSize passed to Pantalla::Fijar directly, as the fixture's destructor does, clears the setting.
void FijarPantalla(QSize pixeles) {
    Pantalla::Fijar(pixeles * TwipsPorPixel);
}

// Builds one readable line per control for gtest's failure output. It gives the class, the object
// name, the text for a label or button, and the rectangle in respecto's coordinates. For example,
// a QPushButton named Cmd0 reading "Aceptar" at 10,20 and 80 by 25 pixels gives QPushButton Cmd0
// "Aceptar" en 10,20 80x25.
std::string Describir(const QWidget* w, const QWidget* respecto) {
    // mapTo walks the parent chain, so respecto must be an ancestor of w. Callers pass the window
    // or surface whose children they enumerate.
    const QRect r(w->mapTo(respecto, QPoint(0, 0)), w->size());
    QString texto = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        texto += u" \"" + l->text() + u'"';
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        texto += u" \"" + b->text() + u'"';
    return QStringLiteral("%1 en %2,%3 %4x%5")
        .arg(texto)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// Whether the widget lies in what a scroll area of the surface shows of something larger.
bool DentroDeDesplazamiento(const QWidget* w, const QWidget* superficie) {
    // Starts at w's parent and stops before the surface. A scroll area above the surface does not
    // count, and a viewport is not counted as inside itself. A viewport is recognised by being its
    // parent area's viewport. For example, a control in a QScrollArea's content widget reaches the
    // viewport two steps up, and the area is the viewport's parent, so the result is true.
    for (const QWidget* p = w->parentWidget(); p && p != superficie; p = p->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        if (area && area->viewport() == p)
            return true;
    }
    // Also reached when w's chain ends at a null parent without meeting the surface.
    return false;
}

// The visible controls of the surface that stick out of it: on screen, their cut part. What a
// scroll area of the window shows is its own business.
std::vector<std::string> Salientes(const QWidget* superficie) {
    // Controls are checked one by one and every offender is listed, so a single failure names them
    // all.
    std::vector<std::string> fuera;
    // findChildren is recursive, so nested controls are compared in the surface's coordinates, not
    // their parent's.
    for (const QWidget* w : superficie->findChildren<QWidget*>()) {
        // Three kinds of control are skipped. A child that is a window of its own lies outside the
        // surface. A control hidden relative to the surface is skipped, and so is one inside a
        // scroll area, whose clipping is expected.
        if (w->isWindow() || !w->isVisibleTo(superficie) || DentroDeDesplazamiento(w, superficie))
            continue;
        // QRect::contains with a rectangle is inclusive, so a control flush with an edge fits. For
        // example, on a 400 by 300 surface a child at x 350 and 60 wide ends at 409, past 399, and
        // is listed.
        if (!superficie->rect().contains(QRect(w->mapTo(superficie, QPoint(0, 0)), w->size())))
            fuera.push_back(Describir(w, superficie));
    }
    // An empty vector means nothing sticks out. The tests compare against an empty vector, so
    // gtest prints every entry on failure.
    return fuera;
}

// The captions and buttons of the window narrower than their text.
std::vector<std::string> Cortados(const QWidget* ventana) {
    // A control is cut when its size hint is wider than the width it was given.
    std::vector<std::string> cortados;
    // Every descendant is checked, so captions and buttons nested in frames or tabs count too.
    for (const QWidget* w : ventana->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(ventana))
            continue;
        // Only labels and buttons can be marked; any other control stays false.
        bool corto = false;
        // A caption shortened with an ellipsis to its width is shortened on purpose.
        if (const auto* l = qobject_cast<const QLabel*>(w))
            corto = !l->text().isEmpty() && !l->wordWrap() && l->textFormat() != Qt::RichText &&
                    !Qt::mightBeRichText(l->text()) && !l->text().contains(u'…') &&
                    l->sizeHint().width() > l->width();
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            corto = !b->text().isEmpty() && !DentroDeDesplazamiento(w, ventana) &&
                    b->sizeHint().width() > b->width();
        // For example, a label whose hint is 120 pixels wide laid out at 100 is listed with its
        // text and rectangle.
        if (corto)
            cortados.push_back(Describir(w, ventana));
    }
    // Word-wrapped and rich-text labels are never listed, since their hint width is not their
    // one-line width. Buttons inside scroll areas are skipped, but labels there are still checked.
    return cortados;
}

// One row of the window table: a name for traces and lookup, and a factory that builds and shows a
// fresh window on each call.
struct VentanaPrograma {
    // The name that AbrirActiva matches exactly, and that CadaCajaLlevaLaCapaDeCampo compares with
    // its exclusion list.
    const char* nombre;
    // Some factories also push support windows into the fixture's apoyos. The caller must reset
    // the returned window first and clear apoyos afterwards.
    std::function<std::unique_ptr<QWidget>()> abrir;
    // The window takes the screen's height by itself, and scrolls what it shows on its own.
    bool altoDePantalla = false;
};

// Each test gets a freshly seeded installation with one taxpayer, kCodigo, whose names are as long
// as the fields allow. The test also gets a dialog script and a call recorder that it checks at
// the end.
class TamanosVentanas : public ::testing::Test {
protected:
    // The form services in force are saved before anything else and put back by the destructor.
    // Other tests in the shared unit then find them as they left them.
    TamanosVentanas() : impresoAntes_(ServiciosDeImpreso()) {
        instalacion.sembrar();
        // The databases are opened right after seeding; the count kBDsAbiertas is the expected
        // result of AbrirBDs.
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        ReformatearDbApl(DbDatos);
        // Sets the lock wait of the space registered by EspacioDePrueba to zero.
        Espacio().setEsperaBloqueo(0);
        // The taxpayer row must exist before the UPDATE below can lengthen its names.
        instalacion.contribuyente(kCodigo);
        // A name as long as the taxpayer's fields allow.
        DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Apellido1 = ?, Apellido2 = ?, "
                                         "Nombre = ?, SociedadCivil = 'Sí' WHERE Codigo = ?"),
                          {QStringLiteral("FERNANDEZ-VILLAVERDE Y GARCIA DE LA CONCEPCION"),
                           QStringLiteral("GONZALEZ DE LA TORRE"), QStringLiteral("MARIA ANGELES"),
                           kCodigo});
        // Reloads RsContribuyentes so that it holds the names just written rather than those of
        // the fresh row.
        RsContribuyentes.requery();
        // Stores kCodigo as UltimoCodigoRUK in the installation's settings.
        instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigo);
        // Both service sets are replaced with default-built ones, so no test starts with services
        // another test installed.
        Servicios() = ServiciosMantenimiento();
        ServiciosDeImpreso() = ServiciosImpreso();
    }
    // Members are destroyed after this body, in reverse order of declaration, and apoyos is
    // declared first. Clearing it here makes the support windows die while the installation and
    // the script still exist.
    ~TamanosVentanas() override {
        apoyos.clear();
        // An empty size clears the screen set by FijarPantalla for the tests that follow.
        Pantalla::Fijar(QSize());
        Servicios() = ServiciosMantenimiento();
        ServiciosDeImpreso() = impresoAntes_;
    }

    // A window made and shown, with its layouts brought up to date. The work some windows
    // start once on screen waits for the event loop, which the measuring does not run.
    template <class Ventana>
    static std::unique_ptr<QWidget> Mostrar(std::unique_ptr<Ventana> v) {
        // Only layout requests are flushed. Other posted events stay queued, so a window's
        // on-screen startup work does not run during the measuring.
        v->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The unique_ptr converts to one holding a QWidget, keeping ownership with the caller.
        return v;
    }

    // A record window opened on the taxpayer; an empty table asks to create a record first.
    template <class Ventana>
    std::unique_ptr<Ventana> Registro(std::unique_ptr<Ventana> v) {
        // The table name comes from the window's objectName through NombreTabla. If the table has
        // no row for kCodigo, the window asks whether to create one.
        if (DbDatos.contarFilas(u"SELECT Codigo FROM [" + NombreTabla(v->objectName()) +
                                    u"] WHERE Codigo = ?",
                                {kCodigo}) == 0)
            guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        // The window is shown before abrir runs, and the EXPECT names the window whose opening
        // failed.
        v->show();
        EXPECT_TRUE(v->abrir()) << v->objectName().toStdString();
        return v;
    }

    // The window a dialog opens over, kept until the dialog is measured.
    template <class Ventana>
    Ventana& Apoyo(std::unique_ptr<Ventana> v) {
        // The reference is taken before the move, since v is empty afterwards. It stays valid
        // until apoyos is cleared.
        Ventana& w = *v;
        // The window stays owned here until the caller clears apoyos after resetting the dialog
        // built on it.
        apoyos.push_back(std::move(v));
        return w;
    }

    // The table is rebuilt on each call. Its [&] lambdas capture this, so neither the table nor
    // any copy may outlive the fixture. Tests walk it in order, and each row may run more than
    // once.
    std::vector<VentanaPrograma> Ventanas() {
        return {
            {"Principal", [] { return Mostrar(std::make_unique<Principal>()); }},
            {"EntradaDatos",
             [&] {
                 // EntradaDatos is opened with iniciar rather than abrir, and without the Registro
                 // prompt.
                 auto v = std::make_unique<EntradaDatos>();
                 // The window is shown before iniciar runs, as Registro does before abrir.
                 v->show();
                 EXPECT_TRUE(v->iniciar());
                 return std::unique_ptr<QWidget>(std::move(v));
             }},
            {"Socios", [&] { return Registro(std::make_unique<Socios>(kCodigo)); }},
            {"ModulosEmpre", [&] { return Registro(std::make_unique<ModulosEmpre>(kCodigo)); }},
            {"Agrarias", [&] { return Registro(std::make_unique<Agrarias>(kCodigo)); }},
            {"Directa", [&] { return Registro(std::make_unique<Directa>(kCodigo)); }},
            {"IVA", [&] { return Registro(std::make_unique<ActividadIva>(Impuesto::IVA, kCodigo)); }},
            {"CliPro", [&] { return Registro(std::make_unique<CliPro>(kCodigo)); }},
            {"Conceptos", [&] { return Registro(std::make_unique<Conceptos>(kCodigo)); }},
            {"BInversion", [&] { return Registro(std::make_unique<BInversion>(kCodigo)); }},
            {"Representantes", [&] { return Registro(std::make_unique<Representantes>(kCodigo)); }},
            {"IGIC", [&] { return Registro(std::make_unique<ActividadIva>(Impuesto::IGIC, kCodigo)); }},
            {"Perceptores", [&] { return Registro(std::make_unique<Perceptores>(kCodigo)); }},
            {"Epigrafes",
             [] {
                 // The legal tables come with their rows.
                 auto v = std::make_unique<Epigrafes>(QStringLiteral("R"));
                 // Shown and then opened with abrir. No create answer is scripted, since this
                 // lambda does not go through Registro.
                 v->show();
                 EXPECT_TRUE(v->abrir());
                 return std::unique_ptr<QWidget>(std::move(v));
             }},
            {"ImportesTrimestrales",
             [&] {
                 // The card is opened through Registro and kept in apoyos. ImportesTrimestrales
                 // holds a reference to it, so the card must outlive the dialog.
                 CliPro& cliPro = Apoyo(Registro(std::make_unique<CliPro>(kCodigo)));
                 return Mostrar(std::make_unique<ImportesTrimestrales>(cliPro, 30));
             }},
            {"ModulosEmpreIndices",
             [&] {
                 // Same pattern: the card stays alive in apoyos while the window built on it is
                 // measured.
                 ModulosEmpre& tarjeta = Apoyo(Registro(std::make_unique<ModulosEmpre>(kCodigo)));
                 return Mostrar(std::make_unique<ModulosEmpreIndices>(tarjeta));
             }},
            {"RegulaModulos",
             [&] {
                 // A separate card from the one above, since every factory call builds its own.
                 ModulosEmpre& tarjeta = Apoyo(Registro(std::make_unique<ModulosEmpre>(kCodigo)));
                 return Mostrar(std::make_unique<RegulaModulos>(tarjeta));
             }},
            {"RegulaIva",
             [&] {
                 // The IVA activity card RegulaIva is built on, kept alive in apoyos.
                 ActividadIva& tarjeta =
                     Apoyo(Registro(std::make_unique<ActividadIva>(Impuesto::IVA, kCodigo)));
                 return Mostrar(std::make_unique<RegulaIva>(tarjeta));
             }},
            {"RegulaAgr",
             [&] {
                 // A fresh IVA card, separate from the one RegulaIva gets.
                 ActividadIva& tarjeta =
                     Apoyo(Registro(std::make_unique<ActividadIva>(Impuesto::IVA, kCodigo)));
                 return Mostrar(std::make_unique<RegulaAgr>(tarjeta));
             }},
            {"Notas",
             [&] {
                 // The taxpayer window Notas is built over. It is shown and started exactly as the
                 // EntradaDatos row does.
                 EntradaDatos& contribuyente = Apoyo(std::make_unique<EntradaDatos>());
                 contribuyente.show();
                 EXPECT_TRUE(contribuyente.iniciar());
                 // Notas receives both the taxpayer window and the code.
                 return Mostrar(std::make_unique<Notas>(contribuyente, kCodigo));
             }},
            {"Ficha", [] { return Mostrar(std::make_unique<Ficha>(kCodigo, QStringLiteral("X"))); }},
            {"LimitesMov", [] { return Mostrar(std::make_unique<LimitesMov>(QStringLiteral("LR"))); }},
            {"LimitesMovVentasCompras",
             [] { return Mostrar(std::make_unique<LimitesMov>(QStringLiteral("VC"))); }},
            {"LimitesSupProv",
             [] { return Mostrar(std::make_unique<LimitesSupProv>(QStringLiteral("S"))); }},
            {"LimitesSupProvProvisiones",
             [] { return Mostrar(std::make_unique<LimitesSupProv>(QStringLiteral("P"))); }},
            {"LimitesCod", [] { return Mostrar(std::make_unique<LimitesCod>()); }},
            {"LimitesCliPro", [] { return Mostrar(std::make_unique<LimitesCliPro>()); }},
            {"LimitesActDir", [] { return Mostrar(std::make_unique<LimitesActDir>()); }},
            {"LimitesRenum", [] { return Mostrar(std::make_unique<LimitesRenum>()); }},
            {"VistaPreviaRegistro", [] { return Mostrar(std::make_unique<VistaPrevia>(kCodigo)); }},
            {"VistaPreviaInforme",
             [] {
                 // The report preview gets the cover laid out by MaquetarPortada for kCodigo.
                 return Mostrar(std::make_unique<Informes::VistaPrevia>(
                     MaquetarPortada(kCodigo, QStringLiteral("FERNANDEZ"))));
             }},
            {"VistaGeneral", [] { return Mostrar(std::make_unique<VistaGeneral>()); }},
            {"BrwMnt",
             [] {
                 // The browse definition is copied by dereferencing what DefinicionDeBrw returns
                 // for CliProMov.
                 const DefinicionBrw d = *DefinicionDeBrw(QStringLiteral("CliProMov"));
                 auto v = std::make_unique<BrwMnt>();
                 v->ponerNombre(QStringLiteral("CliProMov"));
                 v->ponerColumnas(d.columnas);
                 // The query's one parameter is kCodigo, so only this taxpayer's rows are listed.
                 v->ponerOrigen(DbDatos, d.origen, QVariantList{kCodigo});
                 v->setWindowTitle(d.titulo);
                 // dimensionar runs once the columns, source and title are set, and before
                 // showing. TitulosYTextosEnteros builds its browse in the same order.
                 v->dimensionar();
                 return Mostrar(std::move(v));
             }},
            {"Buscar", [] { return Mostrar(std::make_unique<Buscar>()); }},
            {"SelecCodigo", [] { return Mostrar(std::make_unique<SelecCodigo>()); }},
            {"SelecSocio", [] { return Mostrar(std::make_unique<SelecSocio>()); }},
            {"SelecUnCodigo", [] { return Mostrar(std::make_unique<SelecUnCodigo>()); }},
            {"SelecCodigosASCII",
             [&] {
                 auto v = std::make_unique<SelecCodigosASCII>();
                 // The dialog's Parametros property is set to the installation folder before it is
                 // shown.
                 v->setProperty("Parametros", instalacion.dir.ruta());
                 return Mostrar(std::move(v));
             }},
            {"SelecIVA",
             [&] {
                 // A bare widget stands in as the caller. It carries the Parametros list that
                 // SelecIVA is given a pointer to, and it stays in apoyos while the dialog lives.
                 QWidget& llamador = Apoyo(std::make_unique<QWidget>());
                 llamador.setProperty("Parametros",
                                      QStringList{"731", "Bar", "5", "6511234567", "Comercio menor", "9"});
                 return Mostrar(std::make_unique<SelecIVA>(&llamador));
             }},
            {"TipoADMON", [] { return Mostrar(std::make_unique<TipoADMON>()); }},
            {"TipoDeVia", [] { return Mostrar(std::make_unique<TipoDeVia>()); }},
            {"TipoEPIGRAFE", [] { return Mostrar(std::make_unique<TipoEPIGRAFE>()); }},
            {"TipoMUNI", [] { return Mostrar(std::make_unique<TipoMUNI>()); }},
            {"TipoPAIS", [] { return Mostrar(std::make_unique<TipoPAIS>()); }},
            {"TipoPROV", [] { return Mostrar(std::make_unique<TipoPROV>()); }},
            {"Movimientos", [] { return Mostrar(std::make_unique<Movimientos>()); }},
            {"MovimientosMod340",
             [&] { return Mostrar(std::make_unique<MovimientosMod340>(datos340, std::function<void()>())); }},
            {"GestionarMov", [] { return Mostrar(std::make_unique<GestionarMov>()); }},
            {"SustituirMov", [] { return Mostrar(std::make_unique<SustituirMov>(QString(), QString())); }},
            {"MovPeriodicos", [] { return Mostrar(std::make_unique<MovPeriodicos>()); }},
            {"MovDiariosIng", [] { return Mostrar(std::make_unique<MovDiariosIng>()); }},
            {"MovAmortizacion", [] { return Mostrar(std::make_unique<MovAmortizacion>()); }},
            {"CambiarTipoIVA", [] { return Mostrar(std::make_unique<CambiarTipoIVA>(DbDatos)); }},
            {"Modelos", [] { return Mostrar(std::make_unique<Modelos>(kCodigo)); }},
            {"TomaDeDatos", [] { return Mostrar(std::make_unique<TomaDeDatos>()); }},
            {"VentanaImpreso",
             [] {
                 // The form window is chosen through Elegido and then shown. Its opening finishes
                 // only once the event loop runs, which qWaitFor provides.
                 auto v = std::make_unique<VentanaImpreso>(QStringLiteral("T303"),
                                                           QStringLiteral("Modelo 303"));
                 // Builds "E,1,A1" from the literal and the taxpayer code.
                 v->Elegido(u"E,1," + kCodigo);
                 v->show();
                 // Abierto turns true once the form has loaded. The size checks need the loaded
                 // form, not the empty window.
                 EXPECT_TRUE(QTest::qWaitFor([&] { return v->Abierto(); }));
                 return std::unique_ptr<QWidget>(std::move(v));
             },
             true},
            {"Imprimir",
             [] {
                 // The print dialog is given an empty ContextoImprimir plus the literal arguments
                 // shown.
                 return Mostrar(std::make_unique<Imprimir>(ContextoImprimir(), u'E' + kCodigo,
                                                           QStringLiteral("1,303,E,1"),
                                                           QStringLiteral("False")));
             }},
            {"ImpresosPan184",
             [] {
                 // Waits until Codigo is non-empty, which marks that Elegido's choice has taken
                 // effect.
                 auto v = std::make_unique<ImpresosPan184>();
                 v->Elegido(u"E,A," + kCodigo);
                 v->show();
                 EXPECT_TRUE(QTest::qWaitFor([&] { return !v->Codigo().isEmpty(); }));
                 return std::unique_ptr<QWidget>(std::move(v));
             },
             true},
            {"GrabaTelema",
             [] { return Mostrar(std::make_unique<GrabaTelema>(QStringLiteral("190.LAS"), QString())); }},
            {"GrabaTelemaPdf",
             [] { return Mostrar(std::make_unique<GrabaTelema>(QStringLiteral("347.LAS"), QString())); }},
            {"Calendario", [] { return Mostrar(std::make_unique<Calendario>()); }},
            {"Calculadora", [] { return Mostrar(std::make_unique<Calculadora>()); }},
            {"Euro", [] { return Mostrar(std::make_unique<Euro>()); }},
            {"TelEmail", [] { return Mostrar(std::make_unique<TelEmail>()); }},
            {"Telefono", [] { return Mostrar(std::make_unique<Telefono>()); }},
            {"AcercaDe", [] { return Mostrar(std::make_unique<AcercaDe>()); }},
            {"PresentaInf", [] { return Mostrar(std::make_unique<PresentaInf>()); }},
            {"PresentarError",
             [] {
                 // An error window built on a system error value, as a failed save in Movimientos
                 // would show it.
                 return Mostrar(std::make_unique<PresentarError>(
                     QStringLiteral("Movimientos"), QStringLiteral("RegGrabar"), QStringLiteral("Movimientos"),
                     ErrorSistema(3260, QStringLiteral("No se pudo actualizar; bloqueado."))));
             }},
            {"EnProceso",
             [] { return std::unique_ptr<QWidget>(MostrarEnProceso(QStringLiteral("Proceso ..."))); }},
            {"CambiarDir", [] { return Mostrar(std::make_unique<CambiarDir>()); }},
            {"VubSalir", [] { return Mostrar(std::make_unique<VubSalir>()); }},
            {"VubInicio", [] { return Mostrar(std::make_unique<Vub::VubInicio>()); }},
            {"RunTimeInfo",
             [] { return Mostrar(std::make_unique<Vub::RunTimeInfo>(QStringLiteral("http://vub.es"))); }},
            {"CambiarDirLanzador", [] { return Mostrar(std::make_unique<Vub::CambiarDir>()); }},
            {"SelecDir", [] { return Mostrar(std::make_unique<SelecDir>()); }},
            {"AnalizarBD", [] { return Mostrar(std::make_unique<AnalizarBD>()); }},
            {"RepararBD", [] { return Mostrar(std::make_unique<RepararBD>()); }},
            {"TraspasoEjer", [] { return Mostrar(std::make_unique<TraspasoEjer>()); }},
            {"FicheroSeparar", [] { return Mostrar(std::make_unique<FicheroSeparar>()); }},
            {"TraspasarCodigos",
             [] { return Mostrar(std::make_unique<TraspasarCodigos>(QStringLiteral("E"))); }},
            {"CambiarDuplicarCodigo",
             [] { return Mostrar(std::make_unique<CambiarDuplicarCodigo>(QStringLiteral("D"))); }},
            {"FicheroJuntar", [] { return Mostrar(std::make_unique<FicheroJuntar>()); }},
            {"BuscarUpdate", [] { return Mostrar(std::make_unique<BuscarUpdate>()); }},
            {"BuscarUpdateAuto", [] { return Mostrar(std::make_unique<BuscarUpdateAuto>()); }},
        };
    }

    // Support windows that dialogs are built on, kept until the dialog has been measured and
    // reset.
    std::vector<std::unique_ptr<QWidget>> apoyos;
    // The data MovimientosMod340 is built on. As a fixture member it outlives every window made
    // from it.
    Datos340 datos340;
    InstalacionPrueba instalacion;
    // Records the error reports raised while windows open. CadaVentanaCabeEnLaPantalla expects it
    // to stay empty.
    InformadorGrabador informador;
    // The fixture's script for dialogs. Registro queues answers on it, and tests read desajustes()
    // at the end.
    Dialogos::Guion guion;

private:
    // Restored into ServiciosDeImpreso by the destructor.
    ServiciosImpreso impresoAntes_;
};

// Every window the program opens fits a 1280 x 800 screen as it is laid out: the whole of it
// and of each control on screen, no caption or button narrower than its text. On a 1024 x 600
// screen each still fits, and one laid out larger scrolls inside, keeping its controls where
// they were.
TEST_F(TamanosVentanas, CadaVentanaCabeEnLaPantalla) {
    // Each window is opened twice: once to learn its laid-out size on the laptop screen, and once
    // to check it on the small screen.
    for (const VentanaPrograma& caso : Ventanas()) {
        SCOPED_TRACE(caso.nombre);
        // Set on every pass, since the end of the previous pass left the small screen in force.
        FijarPantalla(kPortatil);
        QSize disenada;
        {
            // Scoped so that this first window is destroyed before its support windows are cleared
            // and before the second opening.
            std::unique_ptr<QWidget> v = caso.abrir();
            ASSERT_TRUE(v);
            EXPECT_LE(v->frameGeometry().width(), kPortatil.width());
            EXPECT_LE(v->frameGeometry().height(), kPortatil.height());
            // AreaDePantalla returns null when the window is not wrapped in a screen scroll area,
            // which should never happen at laptop size.
            EXPECT_EQ(AreaDePantalla(v.get()), nullptr);
            EXPECT_EQ(Salientes(v.get()), std::vector<std::string>());
            EXPECT_EQ(Cortados(v.get()), std::vector<std::string>());
            // Widget size without the frame. It is the size the window is laid out for and the
            // base of the small-screen predictions.
            disenada = v->size();
        }
        // Cleared after the window itself is gone, so no dialog outlives the card it refers to.
        apoyos.clear();

        // Each window is built fresh for the small screen rather than resized, so it lays itself
        // out against this screen from the start.
        FijarPantalla(kPequena);
        std::unique_ptr<QWidget> v = caso.abrir();
        ASSERT_TRUE(v);
        EXPECT_LE(v->frameGeometry().width(), kPequena.width());
        EXPECT_LE(v->frameGeometry().height(), kPequena.height());
        // Frame margins are added to the client size. For example, a window laid out 1000 pixels
        // wide with 8-pixel side frames needs 1016, within 1024, so it is not wide. At 1010 pixels
        // it needs 1026 and must scroll.
        const QMargins marco = Pantalla::Marco(v.get());
        const bool ancha = disenada.width() + marco.left() + marco.right() > kPequena.width();
        // A window flagged altoDePantalla shrinks to the screen's height by itself, so its height
        // never calls for the screen's scroll area.
        const bool alta = !caso.altoDePantalla &&
                          disenada.height() + marco.top() + marco.bottom() > kPequena.height();
        QScrollArea* area = AreaDePantalla(v.get());
        // A scroll area must appear exactly when the window overflows on some axis. ASSERT ends
        // the test here, since the branches below depend on it.
        ASSERT_EQ(area != nullptr, ancha || alta);
        if (!area) {
            EXPECT_EQ(Salientes(v.get()), std::vector<std::string>());
        } else {
            // Placed on the screen, with everything still there in the content that scrolls,
            // at the size it was laid out for.
            EXPECT_TRUE(QRect(QPoint(0, 0), kPequena).contains(v->frameGeometry()));
            // The scrolled content keeps at least the laid-out size, so controls stay where they
            // were placed.
            QWidget* contenido = area->widget();
            EXPECT_GE(contenido->width(), disenada.width());
            // One that takes the screen's height takes this screen's.
            if (!caso.altoDePantalla) {
                EXPECT_GE(contenido->height(), disenada.height());
            }
            // The check for controls sticking out runs on the content, not the small window, since
            // the content is what carries the laid-out controls.
            EXPECT_EQ(Salientes(contenido), std::vector<std::string>());
            // A scroll bar has range only on the axis that overflows. For example, a window that
            // is wide but not tall scrolls sideways only.
            EXPECT_EQ(area->horizontalScrollBar()->maximum() > 0, ancha);
            EXPECT_EQ(area->verticalScrollBar()->maximum() > 0, alta);
        }
        // The window dies before apoyos is cleared, keeping destruction in reverse order of
        // dependence.
        v.reset();
        apoyos.clear();
    }
    // Only the first recorded call is printed, as its procedure and context. The ternary keeps an
    // empty list from being indexed when the expectation passes.
    EXPECT_TRUE(informador.llamadas.isEmpty()) << (informador.llamadas.isEmpty() ? std::string() : QString(informador.llamadas[0].procedimiento + u" " + informador.llamadas[0].contexto).toStdString());
    // Any scripted answer never used, or any dialog that did not match the script, shows here with
    // its text.
    EXPECT_TRUE(guion.desajustes().isEmpty()) << guion.desajustes().join(u'\n').toStdString();
}

// Every box the user can write in, in every window, has the field layer, whichever way the window
// makes it: a paste, a cut, a drop and undo meet the check its keys meet. Qt's own boxes inside a
// spin box or a combo are theirs; a box the window only shows, or never shows, takes nothing. Left out: the
// official forms' windows, and the launcher's and the platform's directory dialogs, which stand
// below the layer.
TEST_F(TamanosVentanas, CadaCajaLlevaLaCapaDeCampo) {
    // The excluded rows are matched by VentanaPrograma name.
    const QStringList fuera = {QStringLiteral("VentanaImpreso"), QStringLiteral("TomaDeDatos"),
                               QStringLiteral("CambiarDirLanzador"), QStringLiteral("SelecDir")};
    // One screen size is enough, since the check looks at the boxes a window creates, not at its
    // geometry.
    FijarPantalla(kPortatil);
    QStringList sinCapa;
    for (const VentanaPrograma& caso : Ventanas()) {
        if (fuera.contains(QString::fromLatin1(caso.nombre)))
            continue;
        SCOPED_TRACE(caso.nombre);
        std::unique_ptr<QWidget> v = caso.abrir();
        ASSERT_TRUE(v);
        // Boxes are found recursively, whether the window builds them in a layout or by hand.
        for (const QLineEdit* caja : v->findChildren<QLineEdit*>()) {
            // isHidden is true only for a box hidden explicitly, not for one merely inside an
            // unshown parent. WA_ForceDisabled marks a box disabled on its own account, so one
            // disabled only through its parent is still checked.
            if (caja->isReadOnly() || caja->isHidden() ||
                caja->testAttribute(Qt::WA_ForceDisabled) || qobject_cast<QAbstractSpinBox*>(caja->parentWidget()) ||
                qobject_cast<QComboBox*>(caja->parentWidget()))
                continue;
            // Every box without the layer is collected, so one failure names all of them with
            // their windows.
            if (!TieneCapaCampo(caja))
                sinCapa << QString::fromLatin1(caso.nombre) + u' ' + caja->objectName();
        }
        v.reset();
        apoyos.clear();
    }
    // Comparing the joined list with an empty string prints every box, one per line, when the test
    // fails.
    EXPECT_EQ(sinCapa.join(u'\n').toStdString(), "");
}

// The program's window of that name, opened and active; none, the test failed, when it cannot be.
std::unique_ptr<QWidget> AbrirActiva(const std::vector<VentanaPrograma>& ventanas, const char* nombre) {
    // Matches the name exactly, as a string, not by pointer.
    const auto programa = std::find_if(ventanas.begin(), ventanas.end(), [&](const auto& v) {
        return std::string_view(v.nombre) == nombre;
    });
    if (programa == ventanas.end()) {
        // ADD_FAILURE does not stop the test, so callers ASSERT on the result to end the case.
        ADD_FAILURE() << "No hay ventana " << nombre;
        return nullptr;
    }
    std::unique_ptr<QWidget> v = programa->abrir();
    v->activateWindow();
    // Activation needs the event loop, which qWaitForWindowActive runs. The entry tests need an
    // active window for focus and key events to land.
    if (!QTest::qWaitForWindowActive(v.get())) {
        ADD_FAILURE() << nombre << " no se activa";
        // The window is destroyed as v leaves scope.
        return nullptr;
    }
    return v;
}

// The boxes made outside the field dictionary, by each way in: a code keeps to a code's
// characters and length, a path or a search text to one line as long as the box takes, an
// amount is read as its format reads it. A text the box cannot read is named when the box is left.
TEST_F(TamanosVentanas, CajasDeFueraDelDiccionarioPorCadaVia) {
    // One way of putting text into one box, and what the box and the program must show afterwards.
    struct Caso {
        const char* ventana;
        const char* caja;
        Via via;
        // The text already in the box before entering. For a cut or an undo it is the text the
        // action starts from.
        const char* antes;
        const char* valor;
        const char* mostrado;
        const char* alSalir; // the message as the box is left with Tab; nullptr: none
        const char* rehusado = nullptr; // why a paste, drop or undo is refused; nullptr: taken
    };
    const char* const kSinDecimales = "Este campo no admite decimales.";
    // Inside this test kCodigo is this message, while the window factories still open their
    // windows on the taxpayer code.
    const char* const kCodigo = "un código solo admite letras, cifras y \"-\".";
    // A key typed outside a code's characters is dropped, but a paste with one is refused whole.
    // For example, "b 1.%x" typed shows "b1x", while "b 1" pasted leaves the box empty with the
    // message. An insertion is trimmed, so " B1-Ç " becomes "B1-Ç". Cutting "34" from "1.234"
    // leaves "1.2", which an integer box names on leaving.
    const Caso casos[] = {
        {"GestionarMov", "Cmp0", Via::Tecleado, "", "b 1.%x", "b1x", nullptr},
        {"GestionarMov", "Cmp0", Via::Pegado, "", "b 1", "", nullptr, kCodigo},
        {"GestionarMov", "Cmp0", Via::Insertado, "", " B1-Ç ", "B1-Ç", nullptr},
        {"GestionarMov", "Cmp0", Via::Soltado, "", "Á1", "", nullptr, kCodigo},
        {"LimitesMov", "Cmp(0)", Via::Pegado, "", "A B", "", nullptr, kCodigo},
        {"LimitesMov", "Cmp(0)", Via::Menu, "", "a1", "a1", nullptr},
        {"LimitesCliPro", "Cmp(0)", Via::Soltado, "", "Ñ-1", "Ñ-1", nullptr},
        {"LimitesCliPro", "Cmp(0)", Via::Pegado, "", "Ñ 1", "", nullptr, kCodigo},
        {"LimitesRenum", "Cmp(0)", Via::Deshecho, "X", "A.1", "", nullptr, kCodigo},
        {"LimitesActDir", "Cmp(0)", Via::Insertado, "", "A/1", "", nullptr, kCodigo},
        {"CambiarDuplicarCodigo", "Cmp0", Via::Pegado, "", "ABCDEFGHIJK", "", nullptr,
         "esta casilla admite 9 caracteres."},
        {"CambiarDuplicarCodigo", "Cmp1", Via::Menu, "", "ABC", "ABC", nullptr},
        {"CambiarDuplicarCodigo", "Cmp0", Via::Soltado, "", "ABC\n", "ABC", nullptr},
        {"CambiarDuplicarCodigo", "Cmp1", Via::Deshecho, "Z", "0123456789", "", nullptr,
         "esta casilla admite 9 caracteres."},
        {"CambiarDuplicarCodigo", "Cmp1", Via::Cortado, "A12", "2", "A1", nullptr},
        {"Euro", "Cmp0", Via::Pegado, "", "1.234", "1234", nullptr},
        {"Euro", "Cmp0", Via::Pegado, "", "12a", "", nullptr, "no es un número."},
        {"Euro", "Cmp0", Via::Soltado, "", "166.386", "166386", nullptr},
        {"Euro", "Cmp0", Via::Tecleado, "", "1.2", "12", nullptr},
        // A lone "." before one digit is the decimal point: an integer box takes no decimals.
        {"Euro", "Cmp0", Via::Cortado, "1.234", "34", "1.2", kSinDecimales},
        {"Telefono", "Status", Via::Pegado, "", "91 555 12 12\r\n", "91 555 12 12", nullptr},
        {"BrwMnt", "Text1", Via::Pegado, "", "Bar\nCafe", "Bar Cafe", nullptr},
        {"Buscar", "Cmp0", Via::Insertado, "", "Peña\n", "Peña", nullptr},
        {"Imprimir", "Cmp1", Via::Soltado, "", "/tmp/x\n", "/tmp/x", nullptr},
        {"TraspasarCodigos", "Cmp0", Via::Menu, "", "/tmp/a\n", "/tmp/a", nullptr},
        {"CambiarDir", "Cmp0", Via::Pegado, "", "/datos\r\n", "/datos", nullptr},
        {"RepararBD", "Cmp0", Via::Pegado, "", "/datos/RUK16.MDB\n", "/datos/RUK16.MDB", nullptr},
        {"BuscarUpdate", "Cmp0", Via::Soltado, "", "/act\n", "/act", nullptr},
    };
    FijarPantalla(kPortatil);
    const std::vector<VentanaPrograma> ventanas = Ventanas();
    // Each case opens its own window, so no text is carried over from one case to the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + " " + c.caja + " " + NombreVia(c.via) + " \"" +
                     c.valor + "\"");
        std::unique_ptr<QWidget> v = AbrirActiva(ventanas, c.ventana);
        ASSERT_TRUE(v);
        // The box is found by object name among all the window's descendants. ASSERT stops a case
        // whose window lacks it.
        auto* caja = v->findChild<QLineEdit*>(QString::fromLatin1(c.caja));
        ASSERT_TRUE(caja);
        {
            // A paste, drop or undo the box refuses is named, whole, with the text refused.
            Dialogos::Guion entrada;
            // The Guion of this block records only what the entry itself showed. The message on
            // leaving is recorded separately below.
            Entrar(caja, c.via, QString::fromUtf8(c.antes), QString::fromUtf8(c.valor));
            if (c.rehusado) {
                ASSERT_EQ(entrada.mostrados().size(), 1) << entrada.textos().join(u'\n').toStdString();
                // The refusal repeats the trimmed text. For example, pasting "b 1" shows: No se
                // puede pegar "b 1": followed by the code rule.
                EXPECT_EQ(entrada.mostrados()[0].texto.toStdString(),
                          "No se puede pegar \"" + QString::fromUtf8(c.valor).trimmed().toStdString() +
                              "\": " + c.rehusado);
                EXPECT_EQ(entrada.mostrados()[0].titulo, QStringLiteral("Información"));
            } else {
                EXPECT_TRUE(entrada.mostrados().isEmpty()) << entrada.textos().join(u'\n').toStdString();
            }
        }
        // Checked outside the block, so the text is compared whichever way the entry went.
        EXPECT_EQ(caja->text().toStdString(), c.mostrado);

        // Made after the entry, so only what Tab triggers is counted.
        Dialogos::Guion g;
        caja->setFocus();
        QTest::keyClick(caja, Qt::Key_Tab);
        if (c.alSalir) {
            ASSERT_EQ(g.mostrados().size(), 1) << g.textos().join(u'\n').toStdString();
            EXPECT_EQ(g.mostrados()[0].texto.toStdString(), c.alSalir);
            EXPECT_EQ(g.mostrados()[0].titulo, QStringLiteral("Información"));
            // A named value keeps the focus in the box so it can be mended.
            EXPECT_EQ(QApplication::focusWidget(), caja);
        } else {
            EXPECT_TRUE(g.mostrados().isEmpty()) << g.textos().join(u'\n').toStdString();
        }
        // Window first, then support windows, as in the other loops.
        v.reset();
        apoyos.clear();
    }
}

// A date that is no date is named as its box is left with Tab, in the window's own words for a
// day and month, and the box keeps it and the focus; a date goes on without a word. A number a
// card's box cannot read is named once, by the card's own leave step.
TEST_F(TamanosVentanas, FechasDeLasVentanasAlSalir) {
    // One date or number box, the text put into it, and the message expected when it is left with
    // Tab.
    struct Caso {
        const char* ventana;
        const char* caja;
        const char* texto;
        const char* mensaje; // nullptr: none, the focus goes on
        // How the text gets in; antes is the starting text for a cut.
        Via via = Via::Tecleado;
        const char* antes = "";
    };
    const char* const kLarga = "La fecha tecleada no es correcta.";
    // The trailing space is part of the message, and the texts are compared exactly.
    const char* const kCorta = "La fecha es incorrecta. ";
    // A day that exists, typed without separators, goes on without a word, while one that does not
    // exist is named. In the BInversion Cmp6 case, cutting "5" out of "-5" leaves "-", which is
    // named as no number.
    const Caso casos[] = {
        {"BInversion", "Cmp7", "31-02-2016", kLarga},
        {"BInversion", "Cmp8", "1a032016", kLarga},
        {"BInversion", "Cmp7", "29022016", nullptr},
        {"BInversion", "Cmp19", "31-04-2016", kLarga, Via::Pegado},
        {"BInversion", "Cmp6", "5", "El valor tecleado no es un número.", Via::Cortado, "-5"},
        {"MovimientosMod340", "Cmp(8)", "30/02/2016", kLarga},
        {"LimitesMov", "Cmp(4)", "3102", kCorta},
        {"LimitesMov", "Cmp(5)", "1a/03", kCorta},
        {"LimitesMov", "Cmp(5)", "3112", nullptr},
        {"LimitesRenum", "Cmp(3)", "3002", kCorta, Via::Soltado},
    };
    // Opening uses AbrirActiva, since keys and focus need an active window.
    FijarPantalla(kPortatil);
    const std::vector<VentanaPrograma> ventanas = Ventanas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + " " + c.caja + " \"" + c.texto + "\"");
        std::unique_ptr<QWidget> v = AbrirActiva(ventanas, c.ventana);
        ASSERT_TRUE(v);
        auto* caja = v->findChild<QLineEdit*>(QString::fromLatin1(c.caja));
        ASSERT_TRUE(caja);
        // A disabled or read-only box would take nothing, and the case would prove nothing.
        ASSERT_TRUE(caja->isEnabled() && !caja->isReadOnly());
        caja->setFocus();
        // Focus is required before entry, since typed keys go to the focus widget.
        ASSERT_EQ(QApplication::focusWidget(), caja);
        // Entry happens before the script below exists, so a message shown during entry is not
        // counted as the leave message.
        Entrar(caja, c.via, QString::fromLatin1(c.antes), QString::fromLatin1(c.texto));
        // Made after the entry, so only the message that Tab triggers is counted.
        Dialogos::Guion g;
        QTest::keyClick(caja, Qt::Key_Tab);
        if (c.mensaje) {
            ASSERT_EQ(g.mostrados().size(), 1) << g.textos().join(u'\n').toStdString();
            EXPECT_EQ(g.mostrados()[0].texto.toStdString(), c.mensaje);
            EXPECT_EQ(g.mostrados()[0].titulo, QStringLiteral("Información"));
            EXPECT_EQ(QApplication::focusWidget(), caja);
            // The refused text stays in the box for the user to mend.
            EXPECT_FALSE(caja->text().isEmpty());
        } else {
            EXPECT_TRUE(g.mostrados().isEmpty()) << g.textos().join(u'\n').toStdString();
            // With no message, Tab must actually move the focus away.
            EXPECT_NE(QApplication::focusWidget(), caja);
        }
        // Window first, then any support windows.
        v.reset();
        apoyos.clear();
    }
}

// (mended) The model 184 window opens at a working size: the pages' width whole and the screen's
// height, not the button strip alone; the page shown fits its viewport's width.
TEST_F(TamanosVentanas, Modelo184ATamanoDeTrabajo) {
    // This window is measured directly rather than through the factory table.
    FijarPantalla(kPortatil);
    ImpresosPan184 v;
    v.Elegido(u"E,A," + kCodigo);
    v.show();
    // Codigo becomes non-empty once Elegido's choice has taken effect, which needs the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v.Codigo().isEmpty(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The frame margins give the height available on the screen.
    const QMargins marco = Pantalla::Marco(&v);
    EXPECT_LE(v.frameGeometry().width(), kPortatil.width());
    EXPECT_LE(v.frameGeometry().height(), kPortatil.height());
    // Ten pixels of slack below the screen's client height. For example, with an 800-pixel screen
    // and 30 plus 8 pixels of frame, the window must be at least 752 high.
    EXPECT_GE(v.height(), kPortatil.height() - marco.top() - marco.bottom() - 10);
    // PcWin is the scroll area holding the pages, and it must keep a working height.
    auto* ventana = v.findChild<QScrollArea*>(QStringLiteral("PcWin"));
    ASSERT_NE(ventana, nullptr);
    EXPECT_GE(ventana->height(), 400);
    const QWidget* pagina = v.findChild<QWidget*>(QStringLiteral("PcFondo0"));
    ASSERT_NE(pagina, nullptr);
    EXPECT_TRUE(pagina->isVisible());
    EXPECT_LE(pagina->width(), ventana->viewport()->width());
    // A zero maximum means the page fits the width with no horizontal scrolling.
    EXPECT_EQ(ventana->horizontalScrollBar()->maximum(), 0);
}

// (mended) Titles, search hints and help lines whole: a small window is as wide as its title
// needs; the activity browse over its two columns shows the whole hint of its search box and the
// whole help line; the directory chooser's question shows on one line.
TEST_F(TamanosVentanas, TitulosYTextosEnteros) {
    FijarPantalla(kPortatil);
    // Each window is shown and its layouts flushed before its width is compared with the width its
    // title needs.
    const auto tituloEntero = [](QWidget& v) {
        v.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_GE(v.width(), Pantalla::AnchoTitulo(v.windowTitle())) << v.windowTitle().toStdString();
    };
    {
        // A small window whose title alone sets the width it needs.
        LimitesCod v;
        tituloEntero(v);
    }
    {
        // The VAT book's limits show the taxpayer's long name from its start.
        LimitesMov v(QStringLiteral("LR"));
        tituloEntero(v);
        EXPECT_FALSE(v.Cmp(6)->text().isEmpty());
        // Position zero keeps the start of the long name in view, rather than its end.
        EXPECT_EQ(v.Cmp(6)->cursorPosition(), 0);
    }
    {
        TraspasoEjer v;
        // The title width is checked first; the note's own checks follow.
        tituloEntero(v);
        // The note under the box reads as its explanation, not as a box without its square.
        auto* nota = v.findChild<QLabel*>(QStringLiteral("LbNota"));
        ASSERT_NE(nota, nullptr);
        EXPECT_EQ(nota->text(), QStringLiteral("No repetir el traspaso si ya se ha realizado"));
        EXPECT_GT(nota->indent(), 0);
        EXPECT_TRUE(nota->font().italic());
    }
    {
        // Built like the factory table's browse: name, source and columns first, then dimensionar,
        // then show.
        BrwMnt brw;
        brw.ponerNombre(QStringLiteral("Movimientos2"));
        brw.setWindowTitle(QStringLiteral("Búsqueda de Actividades"));
        brw.ponerOrigen(DbDatos,
                        QStringLiteral("SELECT Codigo, Contador, Epigrafe, Descripcion FROM "
                                       "[Actividades Directas] WHERE Codigo = ?"),
                        QVariantList{kCodigo});
        brw.ponerColumnas({ColumnaDeBrw(QStringLiteral("Epigrafe"), QStringLiteral("Epígrafe"), 1200),
                           ColumnaDeBrw(QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 4500)});
        brw.dimensionar();
        brw.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // No caption or button of the browse may be cut, the help line included.
        EXPECT_EQ(Cortados(&brw), std::vector<std::string>());
        QLineEdit* buscar = brw.Text1();
        EXPECT_FALSE(buscar->text().isEmpty());
        // The search box's text must fit with 8 pixels to spare, so its hint is never clipped.
        EXPECT_LE(buscar->fontMetrics().horizontalAdvance(buscar->text()) + 8, buscar->width());
        QLabel* ayuda = brw.Lb(0);
        // The help line must end within the window and be as wide as its one-line hint.
        EXPECT_LE(ayuda->geometry().right(), brw.width());
        EXPECT_LE(ayuda->sizeHint().width(), ayuda->width());
    }
    {
        SelecDir v;
        // A long title and question, set before showing, so the sizing sees them.
        v.setWindowTitle(QStringLiteral("Seleccionar la Partición del Programa: Ruk2016"));
        v.setPregunta(QStringLiteral("¿En qué carpeta está instalado el programa? Elija la que "
                                     "contiene la carpeta 2016."));
        tituloEntero(v);
        // The question label must be shown, and the Cortados check below ensures it is not cut.
        EXPECT_TRUE(v.LbPregunta()->isVisible());
        EXPECT_EQ(Cortados(&v), std::vector<std::string>());
    }
    // Only the fixture's script is checked here; no answers were queued for these windows.
    EXPECT_TRUE(guion.desajustes().isEmpty()) << guion.desajustes().join(u'\n').toStdString();
}

// (mended) A box's help too long for the status line does not widen the form window past what it
// was laid out to: the line shows it shortened with an ellipsis, and whole on hover.
TEST_F(TamanosVentanas, AyudaLargaNoEnsanchaElImpreso) {
    // Each case is a form tag, its title, the period passed to Elegido, and the number of a box
    // whose help is long.
    const struct {
        const char* tag;
        const char* titulo;
        const char* periodo;
        int casilla;
    } casos[] = {
        {"A190", "Modelo 190", "A", 10},
        {"T130", "Modelo 130", "1", 35},
    };
    // Each form is checked on both screens, since a help line could widen the window on either.
    for (const QSize pantalla : {kPortatil, kPequena}) {
        FijarPantalla(pantalla);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(pantalla.width()));
            VentanaImpreso v(QString::fromLatin1(c.tag), QString::fromLatin1(c.titulo));
            // Builds the choice string from the period and the taxpayer code, for example
            // "E,A,A1".
            v.Elegido(QStringLiteral("E,%1,").arg(QLatin1String(c.periodo)) + kCodigo);
            v.show();
            // Abierto means the form has loaded, so its boxes and help texts can be read.
            ASSERT_TRUE(QTest::qWaitFor([&] { return v.Abierto(); }));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // The width before any box is chosen; the help must leave it unchanged.
            const int ancho = v.width();
            const CampoImpreso& campo = v.Impreso().campo(1, c.casilla);
            // IndiceAyuda selects the box's help among the form's help texts.
            const QString ayuda = v.Impreso().AyudasCampos(campo.IndiceAyuda);
            // A help text with a line break would not be shortened to one line, so the ellipsis
            // checks below would not apply.
            ASSERT_FALSE(ayuda.contains(u'\n'));
            // The box's centre is computed in twips and converted to pixels for the click. This
            // selects the box as a user would.
            QTest::mouseClick(v.PcFondo(), Qt::LeftButton, Qt::NoModifier,
                              TwipsAPixeles(QPoint(campo.PCurrX + campo.PAncho / 2,
                                                   campo.PCurrY + campo.PAlto / 2)));
            // The click must make this box the current field, or the help shown would be another
            // box's.
            ASSERT_EQ(v.CampoActual(), v.Impreso().IndexCampos(1, c.casilla));
            // A second flush lets any layout the new help requested take effect before measuring.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            EXPECT_EQ(v.width(), ancho);
            EXPECT_LE(v.frameGeometry().width(), pantalla.width());
            // textoEntero keeps the whole help while the displayed text is shortened.
            EXPECT_EQ(v.Mensaje()->textoEntero(), ayuda);
            EXPECT_TRUE(v.Mensaje()->text().endsWith(u'…')) << v.Mensaje()->text().toStdString();
            EXPECT_EQ(v.Mensaje()->toolTip(), ayuda);
            EXPECT_LE(v.Mensaje()->sizeHint().width(), v.Mensaje()->width());
            // The status line must not push any control past the window's edge.
            EXPECT_EQ(Salientes(&v), std::vector<std::string>());
        }
    }
    EXPECT_TRUE(guion.desajustes().isEmpty()) << guion.desajustes().join(u'\n').toStdString();
}

// Pictures of the windows a user works in, as a 1280 x 800 screen shows them, to be looked at:
// written only when RUK_CAPTURAS names a folder.
TEST_F(TamanosVentanas, Capturas) {
    // Pictures are written only when the variable names a folder; otherwise the test is skipped,
    // not failed.
    const QString carpeta = qEnvironmentVariable("RUK_CAPTURAS");
    if (carpeta.isEmpty()) GTEST_SKIP() << "RUK_CAPTURAS no está puesta";
    FijarPantalla(kPortatil);
    // Layouts are flushed, and qWait runs the event loop for 50 ms, so pending painting is done
    // before the grab. Each picture is saved as the given name with .png in the folder.
    const auto guardar = [&](QWidget& v, const char* nombre) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTest::qWait(50);
        EXPECT_TRUE(v.grab().save(carpeta + u'/' + QString::fromLatin1(nombre) + u".png")) << nombre;
    };
    {
        VentanaImpreso v(QStringLiteral("T303"), QStringLiteral("Modelo 303"));
        v.Elegido(u"E,1," + kCodigo);
        v.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return v.Abierto(); }));
        guardar(v, "impreso_303");
    }
    {
        VentanaImpreso v(QStringLiteral("A008"), QStringLiteral("Certificado 184"));
        v.Elegido(u"E,A," + kCodigo);
        v.show();
        // A picture is saved only if the certificate opens. A failure to open skips the picture
        // without failing the test, unlike the other windows here.
        if (QTest::qWaitFor([&] { return v.Abierto(); })) guardar(v, "certificado_184");
    }
    {
        ImpresosPan184 v;
        v.Elegido(u"E,A," + kCodigo);
        v.show();
        // Waits for the chosen code, as the size test of this window does, before the picture is
        // taken.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !v.Codigo().isEmpty(); }));
        guardar(v, "modelo_184");
    }
    {
        LimitesMov v(QStringLiteral("LR"));
        v.show();
        // The VAT book limits window, shown with the taxpayer's long name.
        guardar(v, "limites_libro_iva");
    }
    {
        TraspasoEjer v;
        v.show();
        guardar(v, "traspaso");
    }
}

} // namespace tamanos_ventanas
