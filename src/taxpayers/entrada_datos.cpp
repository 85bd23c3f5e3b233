/*
 * The taxpayer entry window browses, creates, saves and deletes rows of the shared
 * "Contribuyentes" table, and the taxpayer's folders open from it. iniciar opens a cloned
 * recordset and registers the window with Servicios, so that folders read the taxpayer from it and
 * can ask for another folder. It then shows the last code used, or asks whether to create a first
 * taxpayer. A new code is typed into field 0, the only open box, until Enter creates the row
 * through regNuevo. Moves, folders and most operations save first through grabar, which also asks
 * about partners and checks the tax office's province. The event filter routes clicks and keys to
 * these handlers, and closing stores the shown code and drops the registration.
 */
#include "taxpayers/entrada_datos.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/campos_mantenimiento.h"
#include "core/contribuyente_actual.h"
#include "core/familia_contribuyente.h"
#include "core/globales.h"
#include "core/herramientas_campo.h"
#include "core/notas.h"
#include "core/opciones.h"
#include "core/paso_salida.h"
#include "core/propiedades_control.h"
#include "core/rutinas_mail.h"
#include "core/rutinas_tablas.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/diccionario_campos.h"
#include "maintenance/formulario_mnt.h"
#include "maintenance/listas_consulta.h"
#include "maintenance/motor_mantenimiento.h"
#include "maintenance/selec_un_codigo.h"
#include "maintenance/seleccion_comun.h"
#include "maintenance/tipo_admon.h"
#include "maintenance/tipo_muni.h"
#include "maintenance/tipo_pais.h"
#include "maintenance/validar_registro.h"
#include "maintenance/vista_general.h"
#include "maintenance/vista_previa.h"
#include "platform/db/cerrar_recordset.h"
#include "platform/db/errores_jet.h"
#include "platform/text/registro_fijo.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pagina_web.h"
#include "platform/ui/puntero.h"
#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/espera_ventana.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace {

// Table name, used for retries and error reports, and to skip the taxpayer's own row when deleting
// the rows keyed by its code.
const QString kContribuyentes = QStringLiteral("Contribuyentes");
// Highest field index that the event filter handles, matching the 42 captions numbered 0 to 41.
constexpr int kUltimoCampoVentana = 41;
// Folder indices: 0 is partners, 11 is favourites (a menu rather than a window) and 12 is the
// models, opened through Servicios.
constexpr int kCarpetaSocios = 0;
constexpr int kCarpetaFavoritos = 11;
constexpr int kCarpetaModelos = 12;

// The fields with a lookup list.
bool CampoConLista(int indice) {
    // Town, tax office, town code, country, IGIC office and IGIC town. These fields get the "…"
    // button and answer to Ctrl+L.
    return indice == 13 || indice == 16 || indice == 26 || indice == 28 || indice == 31 ||
           indice == 39;
}

QString Texto(const QLineEdit* campo) {
    // A missing field reads as empty text, so callers need no null check.
    return campo ? campo->text() : QString();
}

// The fields that tell the taxpayer's province, and its tax office.
constexpr int kCampoCodigoPostal = 12;
constexpr int kCampoProvincia = 14;
constexpr int kCampoAdministracion = 16;
constexpr int kCampoCodigoPoblacion = 26;

bool Cifra(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The province of a five-digit postal or municipality code; 0 for any other text.
int ProvinciaDeCodigo(const QString& codigo) {
    // "28013" gives 28 when CodigoPostalRegistro accepts it. Any text it rejects gives 0, which
    // callers take as unknown.
    return CodigoPostalRegistro(codigo) ? codigo.trimmed().left(2).toInt() : 0;
}

} // namespace

// The postal code comes first, then the town code, then the province name; 0 means not found. The
// name is compared, ignoring case, with each line's text from position 3 on, and the line's first
// two characters give the number: a line "28 Madrid" matches "madrid" and gives 28.
int ProvinciaContribuyente(const QString& codigoPostal, const QString& codigoPoblacion,
                           const QString& provincia, const QStringList& lineasProvincias) {
    for (const QString& codigo : {codigoPostal, codigoPoblacion})
        if (const int numero = ProvinciaDeCodigo(codigo))
            return numero;
    const QString nombre = provincia.trimmed();
    // Returns 0 before the loop, so a blank name never reaches the comparison, where it would
    // match a line with nothing after position 3.
    if (nombre.isEmpty())
        return 0;
    for (const QString& linea : lineasProvincias)
        if (linea.mid(3).trimmed().compare(nombre, Qt::CaseInsensitive) == 0)
            return linea.left(2).trimmed().toInt();
    return 0;
}

bool AdministracionDeOtraProvincia(const QString& codigoAdministracion, int provincia) {
    const QString codigo = codigoAdministracion.trimmed();
    // No province, or a code that does not start with two digits, gives no warning. With province
    // 28, the code "08600" warns and "28600" does not.
    if (provincia == 0 || codigo.size() < 2 || !Cifra(codigo[0]) || !Cifra(codigo[1]))
        return false;
    return codigo.left(2).toInt() != provincia;
}

// Between one and nine characters, each accepted by CaracterCodigoValido.
bool CodigoContribuyenteValido(const QString& codigo) {
    if (codigo.isEmpty() || codigo.size() > 9)
        return false;
    return std::all_of(codigo.begin(), codigo.end(), CaracterCodigoValido);
}

// Works on the open general and data databases.
void EliminarDatosContribuyente(const QString& codigo) {
    EliminarDatosContribuyente(DbGeneral, DbDatos, codigo);
}

void EliminarDatosContribuyente(BaseDatos general, BaseDatos datos, const QString& codigo) {
    // Every table keyed by the code goes with the taxpayer: a new taxpayer given the code later
    // must not find its filing notices, history, carried-over mark or model 184 return.
    for (const TablaContribuyente& t : TablasConCodigo(general, datos)) {
        // The taxpayer's own row is left to the caller; regEliminarM deletes it through its
        // recordset.
        if (t.tabla == kContribuyentes)
            continue;
        // The stored forms are keyed "E" + code: the bare code would be another taxpayer's key.
        (t.general ? general : datos)
            .execute(u"Delete * From [" + t.tabla + u"] where Codigo = ?;",
                     {CodigoEnTabla(t.tabla, codigo)});
    }
}

// ---------------------------------------------------------------------------------------------

EntradaDatos::EntradaDatos(QWidget* padre)
    : VentanaFichero(QStringLiteral("EntradaDatos"), QStringLiteral("Entrada de Datos"), -1,
                     QString(),
                     {{0, "Código"},
                      {1, "Primer apellido"},
                      {2, "Segundo apellido"},
                      {3, "Nombre"},
                      {4, "Teléfono"},
                      {5, "Correo electrónico"},
                      {6, "Siglas vía"},
                      {7, "Domicilio"},
                      {8, "Número"},
                      {9, "Escalera"},
                      {10, "Piso"},
                      {11, "Puerta"},
                      {12, "Código postal"},
                      {13, "Población"},
                      {14, "Provincia"},
                      {15, "Entidad bancaria"},
                      {16, "Administración"},
                      {17, "Adm. Hacienda"},
                      {18, "Delegación"},
                      {19, "NIF"},
                      {20, "Notas"},
                      {21, "IVA 4º trimestre"},
                      {22, "Oficina"},
                      {23, "D.C."},
                      {24, "Nº de cuenta"},
                      {25, "Fax"},
                      {26, "Código población"},
                      {27, "Sociedad civil"},
                      {28, "País"},
                      {29, "Persona de contacto"},
                      {30, "Teléfono contacto"},
                      {31, "Administración IGIC"},
                      {32, "Cuenta tributaria"},
                      {33, "Observaciones"},
                      {34, "Letras etiqueta"},
                      {35, "Domicilia el pago"},
                      {36, "IVA mensual"},
                      {37, "Pago hipoteca"},
                      {38, "Discapacidad %"},
                      {39, "Población IGIC"},
                      {40, "Móvil"},
                      {41, "IBAN"}},
                     padre) {
    // The code label is laid exactly over the code field, so the code shows in the same place
    // whether it is being browsed or typed.
    if (QLineEdit* codigo = Cmp(0)) {
        lbCodigo_ = new QLabel(this);
        lbCodigo_->setGeometry(codigo->geometry());
        // Pasted text keeps to the code's characters too.
        codigo->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9A-Za-zÇçÑñ-]{0,9}")), codigo));
    }
    // Entry 0 is unused, so the boxes are numbered from 1 to 5 as in interviene_ and ChInterviene.
    const char* titulos[] = {"", "RUK", "KIV", "TOV", "DRU", "Apl5"};
    // Without a title label, a default strip near the top is used. The boxes are laid leftwards
    // from its right end.
    const QRect titulo = LbCod() ? LbCod()->geometry() : QRect(12, 48, width() - 24, 22);
    for (int i = 1; i <= 5; ++i) {
        auto* ch = new QCheckBox(QString::fromLatin1(titulos[i]), this);
        // Box i starts (6 − i) × 62 to the left of the title's right end, so box 5 is at 62 and
        // box 1 at 310.
        ch->setGeometry(titulo.right() - (6 - i) * 62, titulo.top(), 60, titulo.height());
        // The window filters their events: gaining focus hides the field list, and keys go to the
        // navigation keys.
        ch->installEventFilter(this);
        interviene_[i] = ch;
    }
    imAeat_ = new QLabel(QStringLiteral("AEAT"), this);
    imAeat_->setToolTip(QStringLiteral("Agencia Tributaria"));
    imAeat_->setCursor(Qt::PointingHandCursor);
    // The icons continue leftwards from the right end: AEAT at 372, General at 430 and Código at
    // 488.
    imAeat_->setGeometry(titulo.right() - 6 * 62, titulo.top(), 56, titulo.height());
    imAeat_->installEventFilter(this);
    imCodigo_ = new QLabel(QStringLiteral("Código"), this);
    imCodigo_->setObjectName(QStringLiteral("Im0"));
    imCodigo_->setToolTip(QStringLiteral("Ir a un contribuyente (Ctrl+U)"));
    imCodigo_->setCursor(Qt::PointingHandCursor);
    imCodigo_->setGeometry(titulo.right() - 6 * 62 - 2 * 58, titulo.top(), 56, titulo.height());
    imCodigo_->installEventFilter(this);
    imVistaGen_ = new QLabel(QStringLiteral("General"), this);
    imVistaGen_->setObjectName(QStringLiteral("ImVistaGen"));
    imVistaGen_->setToolTip(QStringLiteral("Vista general de los contribuyentes"));
    imVistaGen_->setCursor(Qt::PointingHandCursor);
    imVistaGen_->setGeometry(titulo.right() - 6 * 62 - 58, titulo.top(), 56, titulo.height());
    imVistaGen_->installEventFilter(this);
    avisos_ = new QListWidget(this);
    avisos_->setGeometry(width() - 260, titulo.bottom() + 8, 248, 90);
    avisos_->hide();
    // Hidden until a field with a list takes the focus; eventFilter then moves it beside that
    // field.
    imBrw_ = new QLabel(QStringLiteral("…"), this);
    imBrw_->setObjectName(QStringLiteral("ImBrw"));
    imBrw_->setFixedSize(18, 20);
    imBrw_->setCursor(Qt::PointingHandCursor);
    imBrw_->installEventFilter(this);
    imBrw_->hide();
    // Typing into the civil-partnership field updates the partners tab and whether the next save
    // asks about partners.
    if (QLineEdit* sociedad = Cmp(27))
        ConectarGuardado(sociedad, &QLineEdit::textChanged, this,
                         [this] { cambioSociedadCivil(); });
    // The NIF is checked whichever way its box is left, and at the save when it never was.
    if (QLineEdit* nif = Cmp(19))
        PasoSalida::Instalar(nif, vive(), [nif] {
            ValidarNif(nif);
            return true;
        });
    // The title's right end holds the family flags: the preview goes beside the code chooser.
    ImVista()->setGeometry(imCodigo_->geometry().translated(-(imCodigo_->width() + 2), 0));
}

EntradaDatos::~EntradaDatos() {
    // Clears the services only while they still point at this window, so another entry window's
    // registration is left alone.
    if (Servicios().ventanaContribuyente && Servicios().ventanaContribuyente() == this) {
        Servicios().ventanaContribuyente = nullptr;
        Servicios().abrirCarpeta = nullptr;
    }
    CerrarAlSalir(rs_);
}

QCheckBox* EntradaDatos::ChInterviene(int indice) const {
    // Indices outside 1 to 5 give null rather than reading past the array.
    return indice >= 1 && indice <= 5 ? interviene_[indice] : nullptr;
}

QString EntradaDatos::codigoContribuyente() {
    // Read from the field rather than the row, so a code still being typed for a new taxpayer
    // counts as well.
    return Texto(Cmp(0)).trimmed();
}

bool EntradaDatos::abrirFicheros() {
    // A clone of the shared taxpayer recordset, set on the "Principal" index so that codes can be
    // sought. With LockEdits off, a row is locked only while it is being updated.
    const auto abierto = ConReintento(nombre(), QStringLiteral("AbrirFicheros%()"), kContribuyentes,
                                      [] {
                                          Recordset rs = RsContribuyentes.clone();
                                          rs.setIndex(QStringLiteral("Principal"));
                                          rs.setLockEdits(false);
                                          return rs;
                                      });
    // On failure rs_ is left untouched and iniciar unloads the window.
    if (!abierto)
        return false;
    rs_ = *abierto;
    return true;
}

bool EntradaDatos::iniciar() {
    if (!abrirFicheros()) {
        descargar();
        return false;
    }
    IniFormularioMnt(*this);
    DefineCamposMnt(*this);
    avisos_->hide();
    for (QLabel* l : {LbOp(5), ImOp(5)})
        if (l)
            l->show();
    // While this window is open the folders take the taxpayer from it and come back to it.
    Servicios().ventanaContribuyente = [this]() -> VentanaCampos* { return this; };
    Servicios().abrirCarpeta = [this](int carpeta, const QString& clave) {
        // A folder asks for another by setting HelpContextID and this window's tag. The loop in
        // AbrirCarpetaContribuyente picks up that request after the current folder closes.
        HelpContextID = carpeta;
        PonerTag(this, clave);
    };
    bool seguir = false;
    try {
        // A throw counts as a refusal, and the window is unloaded.
        seguir = iniciarEntrada();
    } catch (const ErrorSistema&) {
    }
    if (!seguir) {
        descargar();
        return false;
    }
    // A folder requested at opening through apertura.carpeta opens straight away. If it fails, the
    // error is swallowed and the window stays open.
    if (hayRegistros() && HelpContextID != -1) {
        try {
            AbrirCarpetaContribuyente();
        } catch (const ErrorSistema&) {
        }
    }
    PunteroPorDefecto();
    return true;
}

bool EntradaDatos::iniciarEntrada() {
    if (hayRegistros()) {
        // Shows the last code used, or else the first taxpayer, with fields and buttons enabled
        // and the code shown as a label.
        situarUltimoCodigo();
        RegPresentar(*this, rs_);
        HabilitarCampos(*this, true);
        HabilitarBotones(*this, true);
        modoConsulta();
        return true;
    }
    // With an empty table, the user either creates the first taxpayer or the window is unloaded.
    if (!PreguntarCrearRegistro())
        return false;
    nuevoContribuyente();
    return true;
}

void EntradaDatos::situarUltimoCodigo() {
    const QString ultimo = UltimoCodigo();
    try {
        if (!ultimo.isEmpty()) {
            // The saved code is sought first. A missing code, or one not found, falls back to the
            // first row, and an error leaves the position as it was.
            rs_.seek(QStringLiteral("="), {ultimo});
            if (!rs_.noMatch())
                return;
        }
        rs_.moveFirst();
    } catch (const ErrorSistema&) {
    }
}

// Browsing: the code shows in its label, its field hides.
void EntradaDatos::modoConsulta() {
    if (QLineEdit* codigo = Cmp(0)) {
        // The field is hidden while browsing, so the code cannot be edited there.
        lbCodigo_->setText(codigo->text());
        codigo->hide();
    }
    lbCodigo_->show();
}

void EntradaDatos::enfocarUltimoCampo() {
    QLabel* mov = LbMov(0);
    // The tag of the first move label holds the field to return to, with field 1 as the default.
    if (Tag(mov).isEmpty())
        PonerTag(mov, QStringLiteral("1"));
    QLineEdit* campo = Cmp(Tag(mov).toInt());
    // A disabled or hidden field falls back to field 1, the first surname.
    if (!campo || !campo->isEnabled() || campo->isHidden())
        campo = Cmp(1);
    if (campo && campo->isEnabled())
        campo->setFocus();
}

PeticionBrw EntradaDatos::brwRegistro(Recordset& rs) {
    PeticionBrw peticion = VentanaFichero::brwRegistro(rs);
    peticion.nombre = QStringLiteral("EntradaDatosT");
    return peticion;
}

void EntradaDatos::situarEnElegido(Recordset& rs, const RespuestaBrw& respuesta) {
    // The chosen row's key is the taxpayer code, sought on the Principal index.
    rs.seek(QStringLiteral("="), {respuesta.clave()});
}

void EntradaDatos::regSituarM(int tipo) {
    try {
        switch (tipo) {
        case Situar::Primero:
            rs_.moveFirst();
            break;
        case Situar::Ultimo:
            rs_.moveLast();
            break;
        case Situar::Buscar:
            RegSituarCodigo(*this, rs_);
            break;
        case Situar::Anterior:
        case Situar::Siguiente:
            // Taxpayers of the family that this program does not use are stepped over.
            for (;;) {
                if (tipo == Situar::Anterior)
                    rs_.movePrevious();
                else
                    rs_.moveNext();
                // At either end the recordset goes back to the first or last row, so the window
                // never rests on BOF or EOF, and with no rows it stays put. That end row is kept
                // even when its Apl1 is 0.
                if (rs_.bof() || rs_.eof()) {
                    if (rs_.recordCount() > 0) {
                        if (tipo == Situar::Anterior)
                            rs_.moveFirst();
                        else
                            rs_.moveLast();
                    }
                    break;
                }
                // regNuevo sets Apl1 to 1, so taxpayers created in this window are always stopped
                // at.
                if (rs_.value(QStringLiteral("Apl1")).toInt() != 0)
                    break;
            }
            break;
        default:
            break;
        }
    } catch (const ErrorSistema& e) {
        TratarError(nombre(), QStringLiteral("RegSituarM()"), e);
    }
}

void EntradaDatos::LbMov_Click(int indice) {
    QLabel* mov = LbMov(indice);
    // Disabled or hidden buttons and an empty table are ignored. A failed save keeps the current
    // taxpayer.
    if (!mov || !mov->isEnabled() || mov->isHidden() || !hayRegistros())
        return;
    {
        PunteroEspera espera;
        if (!grabar())
            return;
        regSituarM(indice);
        RegPresentar(*this, rs_);
        enfocarUltimoCampo();
    }
    PunteroPorDefecto();
}

void EntradaDatos::LbOp_Click(int indice) {
    QLabel* op = LbOp(indice);
    if (!op || !op->isEnabled() || op->isHidden())
        return;
    switch (indice) {
    case 0:
        // When GrabarAntesDeSalir returns false, the window is unloaded. When it returns true, the
        // window stays open with focus on the code box if one is being typed, or else on field 1.
        if (!GrabarAntesDeSalir(*this)) {
            descargar();
        } else if (QLineEdit* codigo = Cmp(0); codigo && !codigo->isHidden()) {
            codigo->setFocus();
        } else if (QLineEdit* primero = Cmp(1); primero && primero->isEnabled()) {
            primero->setFocus();
        }
        break;
    case 1:
        // regEliminarM returns false after a failed delete or once the table has become empty, and
        // the window is then unloaded.
        if (hayRegistros() && !regEliminarM())
            descargar();
        break;
    case 2:
        if (grabar())
            MostrarActualizando(*this);
        break;
    case 3:
        nuevoContribuyente();
        break;
    case 4:
        // Printing goes ahead only after a successful save, and only when a printing service is
        // registered.
        if (grabar() && Servicios().listarFicha)
            Servicios().listarFicha(*this, Texto(Cmp(0)), TituloContribuyente());
        break;
    case 5:
        // Notes need a code; either way, the focus returns to the last field.
        if (!Texto(Cmp(0)).trimmed().isEmpty())
            Notas::Editar(*this, TituloContribuyente());
        enfocarUltimoCampo();
        break;
    default:
        break;
    }
    PunteroPorDefecto();
}

bool EntradaDatos::regGrabar() {
    // Hooked to grabar so that saves started by the engine also ask about partners and warn about
    // the province.
    return grabar();
}

// The engine's save; a tax-office code of another province than the address's is said once
// saved, when the code or the address was typed, not on every move through the taxpayers.
bool EntradaDatos::grabar() {
    if (!hayRegistros())
        return true;
    // Decided before the save, because afterwards the row matches the fields and no change would
    // show.
    const bool avisar = administracionOProvinciaCambiada() && administracionDeOtraProvincia();
    if (!grabarConSocios())
        return false;
    if (avisar) {
        PunteroPorDefecto();
        Dialogos::Informacion(QStringLiteral(
            "El código de administración no corresponde a la provincia del contribuyente."));
    }
    return true;
}

bool EntradaDatos::administracionOProvinciaCambiada() {
    try {
        for (int i :
             {kCampoCodigoPostal, kCampoProvincia, kCampoAdministracion, kCampoCodigoPoblacion}) {
            QLineEdit* campo = Cmp(i);
            if (campo &&
                campo->text().trimmed() != rs_.value(DataField(campo)).toString().trimmed())
                return true;
        }
    } catch (const ErrorSistema&) {
        // A column the row cannot give: nothing to compare with, nothing to say.
    }
    return false;
}

bool EntradaDatos::administracionDeOtraProvincia() {
    const auto provincia = [this](const QStringList& lineas) {
        return ProvinciaContribuyente(Texto(Cmp(kCampoCodigoPostal)),
                                      Texto(Cmp(kCampoCodigoPoblacion)),
                                      Texto(Cmp(kCampoProvincia)), lineas);
    };
    // The first attempt uses no province table, only the postal and town codes.
    int numero = provincia({});
    // Only the province's name is left: the province list gives its number.
    if (numero == 0 && !Texto(Cmp(kCampoProvincia)).trimmed().isEmpty())
        numero = provincia(LeerLineasTabla(CarpetaAnyo() + QStringLiteral("PROVINCIAS.TAB"))
                               .value_or(QStringList()));
    return AdministracionDeOtraProvincia(Texto(Cmp(kCampoAdministracion)), numero);
}

// The save with the partners: a taxpayer set to no civil partnership that still has partners is
// asked about them now, and they go with the save or not at all.
bool EntradaDatos::grabarConSocios() {
    const QString codigo = rs_.value(QStringLiteral("Codigo")).toString();
    bool borrarSocios = false;
    // Only when the user switched the field to "No" during this visit, which is when
    // cambioSociedadCivil sets the flag.
    if (preguntarSocios_ && Texto(Cmp(27)) == u"No") {
        // Validated first, so a record that will fail to save anyway raises no question about
        // partners.
        const FallosValidacion fallos = ValidarTextos(
            nombre(), [this](int i) { return Texto(Cmp(i)); },
            [this](int i) { return DataField(Cmp(i)); });
        bool hay = false;
        try {
            hay = fallos.lineas.isEmpty() && ExistenSocios(codigo);
        } catch (const ErrorSistema& e) {
            TratarError(nombre(), QStringLiteral("ExistenSocios%()"), e, QStringLiteral("Socios"));
            return false;
        }
        if (hay) {
            PunteroPorDefecto();
            const auto respuesta = Dialogos::Mensaje(
                QStringLiteral("Existen socios de esta empresa. ¿Desea eliminarlos?"),
                Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta +
                    Dialogos::Defecto::Segundo,
                QStringLiteral("Información"));
            if (respuesta == Dialogos::Respuesta::Si)
                borrarSocios = true;
            else
                Cmp(27)->setText(QStringLiteral("Sí"));
        }
    }
    // Without deletion this is an ordinary save. The flag clears only on success, so a failed save
    // asks again next time.
    if (!borrarSocios && RegGrabar(*this, &rs_)) {
        preguntarSocios_ = false;
        return true;
    }
    if (!borrarSocios)
        return false;
    // The level before this transaction, so that DeshacerHasta undoes only what began here,
    // including when RegGrabar returns false.
    const int nivel = Espacio().transactionLevel();
    try {
        Espacio().beginTrans();
        // Partners are deleted inside the transaction, so a failed save brings them back.
        DbDatos.execute(QStringLiteral("Delete * From [Socios] where Codigo = ?"), {codigo});
        if (RegGrabar(*this, &rs_)) {
            Espacio().commitTrans();
            preguntarSocios_ = false;
            return true;
        }
    } catch (const ErrorSistema& e) {
        TratarError(nombre(), QStringLiteral("RegGrabar%()"), e,
                    QStringLiteral("Delete * From [Socios] where Codigo = ?"));
    }
    DeshacerHasta(nivel);
    return false;
}

void EntradaDatos::cambioSociedadCivil() {
    QLabel* socios = LbMnt(kCarpetaSocios);
    // Only a change by the user asks about the partners, when the taxpayer is saved.
    preguntarSocios_ = Tag(LbVub()) != u"0" && Texto(Cmp(27)) == u"No";
    if (socios)
        socios->setEnabled(Texto(Cmp(27)) != u"No");
}

void EntradaDatos::nuevoContribuyente() {
    // A new taxpayer starts only once the current one has been saved.
    if (hayRegistros() && !grabar())
        return;
    LimpiarCampos(*this);
    // Everything but the code box is disabled, because the row does not exist until regNuevo adds
    // it on Enter.
    HabilitarCampos(*this, false);
    HabilitarBotones(*this, false);
    avisos_->hide();
    if (QLabel* nuevo = LbOp(3))
        nuevo->setEnabled(false);
    lbCodigo_->hide();
    if (QLineEdit* codigo = Cmp(0)) {
        codigo->show();
        codigo->setEnabled(true);
        codigo->setFocus();
    }
}

bool EntradaDatos::regNuevo() {
    PunteroEspera espera;
    const QString codigo = Texto(Cmp(0)).trimmed();
    // An invalid code is refused here without a message; the Enter handler in teclaCampo has
    // already told the user.
    if (!CodigoContribuyenteValido(codigo))
        return false;
    // Values stored with every new taxpayer. Apl1 = 1 makes it one that previous and next stop at.
    const QList<std::pair<const char*, QVariant>> defectos = {
        {"IvaTrimestre4", QStringLiteral("C")},
        {"Siglas", QStringLiteral("CL")},
        {"SociedadCivil", QStringLiteral("No")},
        {"CuentaCorrienteTributaria", QStringLiteral("No")},
        {"Moneda", QStringLiteral("E")},
        {"Apl1", 1},
        {"DomiciliaPago", QStringLiteral("Sí")},
        {"IVAMensual", QStringLiteral("No")},
        {"PagoHipoteca", QStringLiteral("No")},
    };
    // A step that fails on a missing item or a duplicate is passed over; a retry repeats it.
    const auto paso = [this](auto&& accion) {
        return PasoConReintento(
            nombre(), QStringLiteral("RegNuevo%()"), kContribuyentes,
            [](long numero) {
                return numero == 3018 || numero == ErroresJet::ElementoNoEncontrado;
            },
            accion);
    };
    // Chained with &&, so a step that fails stops the rest: if addNew fails, no value is set and
    // update never runs.
    bool correcto = paso([this] { rs_.addNew(); }) &&
                    paso([&] { rs_.setValue(QStringLiteral("Codigo"), codigo); }) &&
                    paso([this] { IniCamposRegistro(rs_, TextoInicial::Vacio); });
    for (const auto& defecto : defectos)
        correcto = correcto &&
                   paso([&] { rs_.setValue(QString::fromLatin1(defecto.first), defecto.second); });
    correcto = correcto && paso([this] { rs_.update(); });
    if (!correcto) {
        try {
            // A pending edit is cancelled so that a half-built row is not kept for a later update.
            if (rs_.editMode() != 0)
                rs_.cancelUpdate();
        } catch (const ErrorSistema&) {
        }
        PunteroPorDefecto();
        return false;
    }
    // The new code is sought again to make it the current row; not finding it counts as a failure.
    if (!paso([&] { rs_.seek(QStringLiteral("="), {codigo}); }) || rs_.noMatch()) {
        PunteroPorDefecto();
        return false;
    }
    MostrarNumRegistros(*this, &rs_);
    RegPresentar(*this, rs_);
    HabilitarCampos(*this, true);
    HabilitarBotones(*this, true);
    modoConsulta();
    enfocarUltimoCampo();
    PunteroPorDefecto();
    return true;
}

bool EntradaDatos::regEliminarM() {
    PunteroPorDefecto();
    QString pregunta = QStringLiteral("¿Eliminar el registro?");
    try {
        // The user is warned when another application uses the code. If that check throws, the
        // plain question is asked.
        if (UsadoEnOtraApl(rs_, 1))
            pregunta.prepend(QStringLiteral("Este código se utiliza en otras aplicaciones de "
                                            "VUB.\rSi se elimina el resto de aplicaciones ya no "
                                            "podrá utilizarlo.\r\r"));
    } catch (const ErrorSistema&) {
    }
    if (Dialogos::Mensaje(pregunta, Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                          QStringLiteral("Eliminar")) != Dialogos::Respuesta::Si) {
        // Answering No keeps the window open on the same taxpayer.
        enfocarUltimoCampo();
        return true;
    }
    const int nivel = Espacio().transactionLevel();
    try {
        PunteroEspera espera;
        // Every row of the taxpayer, in both databases, goes in one transaction or not at all.
        Espacio().beginTrans();
        const QString codigo = rs_.value(QStringLiteral("Codigo")).toString();
        EliminarDatosContribuyente(codigo);
        // The taxpayer's own row goes last, after every row keyed by its code.
        rs_.deleteRecord();
        Espacio().commitTrans();
        // Reported only after the commit, with an empty new code.
        CodigoCambiado(codigo, QString());
    } catch (const ErrorSistema& e) {
        TratarError(nombre(), QStringLiteral("RegEliminarM%()"), e);
        // Rolls back to the level before beginTrans, undoing the deletions in both databases.
        DeshacerHasta(nivel);
        PunteroPorDefecto();
        return false;
    }
    PonerTag(LbOp(1), QString());
    MostrarNumRegistros(*this, &rs_);
    // Deleting the last taxpayer clears the fields and says so. It then returns false, so
    // LbOp_Click unloads the window.
    if (!hayRegistros()) {
        LimpiarCampos(*this);
        PunteroPorDefecto();
        Dialogos::Informacion(QStringLiteral("Se han eliminado todos los registros."));
        return false;
    }
    // Moves on to the next taxpayer of this program, or stays on the last row at the end.
    regSituarM(Situar::Siguiente);
    RegPresentar(*this, rs_);
    return true;
}

void EntradaDatos::LbMnt_MouseDown(int indice, Qt::MouseButton boton) {
    QLabel* pestana = LbMnt(indice);
    if (!pestana || !pestana->isEnabled())
        return;
    QString clave;
    // A right click first picks a row of the folder, and choosing none cancels. A left click opens
    // the folder with an empty key.
    if (boton == Qt::RightButton) {
        clave = BrwCarpeta(indice, rs_.isOpen() && hayRegistros()
                                       ? rs_.value(QStringLiteral("Codigo")).toString()
                                       : QString());
        if (clave.isEmpty())
            return;
        update();
    } else if (boton != Qt::LeftButton) {
        return;
    }
    {
        PunteroEspera espera;
        // The folder needs a taxpayer, saved successfully first.
        if (!hayRegistros() || !grabar())
            return;
    }
    // Checked on the stored value, which the save has just written.
    if (indice == kCarpetaSocios && rs_.value(QStringLiteral("SociedadCivil")).toString() == u"No") {
        PunteroPorDefecto();
        Dialogos::Informacion(QStringLiteral("El contribuyente no es una Sociedad Civil."));
        return;
    }
    // The request travels through HelpContextID and the tag, the same channel a folder uses to ask
    // for another.
    HelpContextID = indice;
    PonerTag(this, clave);
    AbrirCarpetaContribuyente();
}

void EntradaDatos::AbrirCarpetaContribuyente() {
    PunteroEspera espera;
    // Each pass clears HelpContextID before opening, so a folder that asks for nothing ends the
    // loop. A folder that sets 3 before it closes makes the next pass open folder 3.
    while (HelpContextID != -1) {
        const int carpeta = HelpContextID;
        // Favourites show a menu and end the chain.
        if (carpeta == kCarpetaFavoritos) {
            HelpContextID = -1;
            PunteroPorDefecto();
            if (Servicios().menuFavoritos)
                Servicios().menuFavoritos(*this);
            break;
        }
        // An out-of-range folder ends the loop.
        if (carpeta < 0 || carpeta > kCarpetaModelos) {
            HelpContextID = -1;
            break;
        }
        HelpContextID = -1;
        const QString clave = Tag(this);
        const QString codigo = Texto(Cmp(0)).trimmed();
        if (carpeta == kCarpetaModelos) {
            // The models tab is painted as active while they run and repainted afterwards. The
            // window's tag is set to the code.
            PintarPestana(*this, carpeta, 0, ColorMnt::NaranjaClaro, ColorMnt::Naranja);
            PonerTag(this, codigo);
            if (Servicios().abrirModelos)
                Servicios().abrirModelos(codigo);
            PintarPestana(*this, carpeta, ColorMnt::AzulPizarra, ColorMnt::Crema,
                          ColorMnt::NaranjaClaro);
            continue;
        }
        // A folder that opens no window lets the loop check at once for a new request.
        QPointer<QWidget> ventana = AbrirCarpeta(carpeta, Texto(Cmp(0)), clave);
        if (!ventana)
            continue;
        // Blocks until the folder closes. The QPointer tells whether the window still exists, and
        // one not set to delete itself on close is deleted later.
        EsperarVentanaCerrada(ventana);
        if (ventana && ventana->testAttribute(Qt::WA_DeleteOnClose) == false)
            ventana->deleteLater();
    }
    PunteroPorDefecto();
}

// Seeks the code; when it is not there the window stays on the taxpayer it showed.
void EntradaDatos::irACodigo(const QString& codigo) {
    try {
        // The bookmark lets a code that is not found return to the taxpayer being shown.
        const QByteArray antes = rs_.bookmark();
        rs_.seek(QStringLiteral("="), {codigo});
        if (rs_.noMatch())
            rs_.setBookmark(antes);
    } catch (const ErrorSistema& e) {
        TratarError(nombre(), QStringLiteral("ElegirCodigo()"), e);
    }
    RegPresentar(*this, rs_);
    modoConsulta();
}

void EntradaDatos::ElegirCodigo() {
    QLabel* buscar = LbMov(2);
    if (!buscar || !buscar->isEnabled() || buscar->isHidden())
        return;
    // A failed save keeps the current taxpayer and opens no chooser.
    if (!grabar())
        return;
    {
        PunteroEspera espera;
        // The dialog writes the chosen code into this label's tag, which is cleared first so that
        // cancelling reads empty.
        PonerTag(imCodigo_, QString());
        SelecUnCodigo dialogo(imCodigo_, this);
        dialogo.exec();
        const QString codigo = Tag(imCodigo_);
        if (!codigo.isEmpty())
            irACodigo(codigo);
    }
    enfocarUltimoCampo();
    PunteroPorDefecto();
}

void EntradaDatos::ImVistaGen_Click() {
    if (!HayContribuyentes() || !grabar())
        return;
    // Other views of the data directory read the taxpayers through its link to the general file.
    if (!FicheroAtachado(kContribuyentes, RutaGeneral(), DbDatos))
        AtacharFichero(kContribuyentes, QString(), RutaGeneral(), DbDatos);
    {
        PunteroEspera espera;
        PonerTag(imCodigo_, QString());
        VistaGeneral vista(imCodigo_, this);
        PonerTag(&vista, Texto(Cmp(0)).trimmed());
        vista.exec();
        // The view answers "folder,code[,key]", and folder "E" only moves to the code. For
        // example, "3,ABC,17" goes to ABC and opens folder 3 with key 17, and a missing key
        // becomes "0".
        const QStringList partes = Tag(imCodigo_).split(u',');
        if (partes.size() >= 2) {
            irACodigo(partes.at(1));
            if (partes.at(0) != u"E") {
                HelpContextID = partes.at(0).toInt();
                PonerTag(this, QString::number(partes.value(2).toLong()));
                AbrirCarpetaContribuyente();
                return;
            }
        }
    }
    enfocarUltimoCampo();
    PunteroPorDefecto();
}

void EntradaDatos::ImVista_Click() {
    const QString codigo = Texto(Cmp(0)).trimmed();
    // Needs a code that exists in the table.
    if (codigo.isEmpty() || !SituarContribuyente(codigo))
        return;
    EleccionVistaPrevia eleccion;
    {
        PunteroEspera espera;
        eleccion = VerVistaPrevia(codigo, this);
    }
    // The preview can choose a folder to open, and -1 means none.
    if (eleccion.carpeta != -1) {
        HelpContextID = eleccion.carpeta;
        PonerTag(this, eleccion.clave);
        AbrirCarpetaContribuyente();
    }
    PunteroPorDefecto();
}

void EntradaDatos::ImBrw_Click() {
    const int indice = Tag(imBrw_).toInt();
    if (!CampoConLista(indice) || !Cmp(indice))
        return;
    PunteroEspera espera;
    // Both tax-office fields use one list, told apart by its tag: "D" for field 16 and "I" for the
    // IGIC field 31.
    if (indice == 16 || indice == 31) {
        TipoADMON lista(this);
        PonerTag(&lista, indice == 16 ? QStringLiteral("D") : QStringLiteral("I"));
        lista.exec();
    } else if (indice == 28) {
        TipoPAIS lista(this);
        PonerTag(&lista, QStringLiteral("D"));
        lista.exec();
    } else {
        TipoMUNI lista(this);
        if (indice == 39)
            PonerTag(&lista, QStringLiteral("IGIC"));
        lista.setProperty("Parametros", Cmp(indice)->text());
        lista.exec();
        // The town fields 13 and 26 share the "ENT" result key, and the IGIC town 39 has a key of
        // its own.
        AsignarResultadoTabla(indice == 39 ? QStringLiteral("ENT_IGIC") : QStringLiteral("ENT"),
                              ResultadoTabla);
    }
}

// The field keys of this window; true when the key was used up here.
bool EntradaDatos::teclaCampo(int indice, QKeyEvent* tecla) {
    // Only Shift, Ctrl and Alt count, so keypad and other modifiers do not change a key's meaning.
    auto estado = tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    int codigo = tecla->key();
    if (indice == 0) {
        // The code is the only box open until it is taken: Tab takes it as Enter does, and would
        // otherwise leave the focus there for the next value to be typed onto the code.
        codigo = TeclaDelTabulador(codigo, estado);
        // Once Tab has been turned into another key, its Shift no longer counts, so Shift+Tab
        // passes the "Enter with no modifiers" test below.
        if (codigo != tecla->key())
            estado = {};
    }
    QLineEdit* campo = Cmp(indice);
    // Ctrl+L opens the list of a field that has one, as the "…" button does.
    if (estado == Qt::ControlModifier && codigo == Qt::Key_L && CampoConLista(indice)) {
        PonerTag(imBrw_, QString::number(indice));
        ImBrw_Click();
        return true;
    }
    if (codigo == Qt::Key_Delete && Tag(campo).startsWith(u'L'))
        return true;
    // F4 dials the phone fields 4 and 30, opens a mail to field 5, and is swallowed in any other
    // field.
    if (codigo == Qt::Key_F4) {
        if (indice == 4 || indice == 30)
            LlamarTelefono(campo->text());
        else if (indice == 5)
            EnviarMailTo(campo->text(), QString(), QString(), QString(), QString());
        // No calculator here.
        return true;
    }
    const bool intro = codigo == Qt::Key_Return || codigo == Qt::Key_Enter;
    if (indice == 0) {
        // Enter on the code: an empty code beeps, an invalid or existing code is reported, and any
        // other code creates the taxpayer.
        if (intro && !estado) {
            const QString texto = campo->text().trimmed();
            if (texto.isEmpty()) {
                QApplication::beep();
            } else if (!CodigoContribuyenteValido(texto)) {
                Dialogos::Informacion(QStringLiteral(
                    "El código sólo admite dígitos, letras y el guión."));
            } else if (SituarContribuyente(texto)) {
                Dialogos::Informacion(QStringLiteral("El código ya existe."));
            } else {
                regNuevo();
            }
            return true;
        }
        // Escape abandons the new code and returns to browsing. When there are no taxpayers and
        // the user declines to create one, the window is unloaded.
        if (codigo == Qt::Key_Escape && !estado) {
            bool seguir = false;
            try {
                seguir = iniciarEntrada();
            } catch (const ErrorSistema&) {
            }
            if (!seguir)
                descargar();
            return true;
        }
        // Enter with a modifier and the arrow keys are swallowed, so the focus cannot leave the
        // code box.
        if (intro || codigo == Qt::Key_Up || codigo == Qt::Key_Down)
            return true;
        const QString texto = tecla->text();
        // Printable characters that the code does not allow are dropped as they are typed, while
        // Ctrl combinations pass through.
        if (texto.size() == 1 && texto[0].isPrint() && !(estado & Qt::ControlModifier) &&
            !CaracterCodigoValido(texto[0]))
            return true;
        return false;
    }
    // Enter in the NIF box runs the exit step that checks it.
    if (indice == 19 && intro && !estado)
        if (PasoSalida* paso = PasoSalida::De(campo)) paso->ejecutar();
    return false;
}

bool EntradaDatos::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    // The icon labels act on mouse release, and any other event on them passes through.
    if (objeto == imBrw_ || objeto == imAeat_ || objeto == imCodigo_ || objeto == imVistaGen_) {
        if (tipo == QEvent::MouseButtonRelease) {
            if (objeto == imBrw_)
                ImBrw_Click();
            else if (objeto == imCodigo_)
                ElegirCodigo();
            else if (objeto == imVistaGen_)
                ImVistaGen_Click();
            else
                AbrirPaginaWeb(QStringLiteral("https://sede.agenciatributaria.gob.es"));
            return true;
        }
        return false;
    }
    for (int i = 1; i <= 5; ++i) {
        if (objeto != interviene_[i])
            continue;
        // A check box taking the focus hides the fields' list so that it does not stay open.
        if (tipo == QEvent::FocusIn && LsCmp() && LsCmp()->isVisible())
            LsCmp()->hide();
        if (tipo == QEvent::KeyPress) {
            int tecla = static_cast<QKeyEvent*>(evento)->key();
            TeclasNavegacion(tecla, static_cast<QKeyEvent*>(evento)->modifiers());
            // The key is consumed only when TeclasNavegacion has set it to 0.
            return tecla == 0;
        }
        return false;
    }
    if (tipo == QEvent::MouseButtonPress) {
        // Presses on the thirteen folder tabs, numbered 0 to 12.
        for (int i = 0; i <= 12; ++i)
            if (objeto == LbMnt(i)) {
                LbMnt_MouseDown(i, static_cast<QMouseEvent*>(evento)->button());
                return true;
            }
    }
    if (tipo == QEvent::KeyPress || tipo == QEvent::FocusIn) {
        for (int i = 0; i <= kUltimoCampoVentana; ++i) {
            QLineEdit* campo = Cmp(i);
            if (objeto != campo)
                continue;
            if (tipo == QEvent::FocusIn) {
                // The "…" button follows the focus to fields that have a list, 4 units to the
                // right of the field, and its tag records which field.
                if (CampoConLista(i)) {
                    imBrw_->move(campo->geometry().right() + 4, campo->geometry().top());
                    PonerTag(imBrw_, QString::number(i));
                    imBrw_->show();
                    imBrw_->raise();
                } else {
                    imBrw_->hide();
                }
                break;
            }
            auto* tecla = static_cast<QKeyEvent*>(evento);
            // The window's shortcuts first; Ctrl+U chooses a code.
            if (property("KeyPreview").toBool() && TeclasMnt(*this, tecla->key(), tecla->modifiers()))
                return true;
            if (tecla->key() == Qt::Key_U &&
                (tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                       Qt::AltModifier)) == Qt::ControlModifier) {
                ElegirCodigo();
                return true;
            }
            if (teclaCampo(i, tecla))
                return true;
            return false;
        }
    }
    return VentanaFichero::eventFilter(objeto, evento);
}

void EntradaDatos::closeEvent(QCloseEvent* evento) {
    VentanaFichero::closeEvent(evento);
    // Runs once, and only when the base accepted the close; cerrando_ guards against a second
    // close event.
    if (!evento->isAccepted() || cerrando_)
        return;
    cerrando_ = true;
    try {
        if (rs_.isOpen())
            rs_.close();
    } catch (const ErrorSistema&) {
    }
    // The code shown is kept for the next opening, where situarUltimoCodigo seeks it.
    GrabarUltimoCodigo(Texto(Cmp(0)));
    if (Servicios().ventanaContribuyente && Servicios().ventanaContribuyente() == this) {
        Servicios().ventanaContribuyente = nullptr;
        Servicios().abrirCarpeta = nullptr;
    }
}

void RegistrarVentanaContribuyente() {
    // Each opening builds an application-modal window on the stack and passes the requested folder
    // in HelpContextID.
    Opciones::Registrar(QStringLiteral("EntradaDatos"), [](const Apertura& apertura) {
        EntradaDatos ventana(QApplication::activeWindow());
        ventana.setWindowModality(Qt::ApplicationModal);
        ventana.HelpContextID = apertura.carpeta;
        ventana.show();
        // When iniciar fails, the window has already been unloaded and is not waited for.
        if (ventana.iniciar())
            EsperarVentanaCerrada(&ventana);
    });
}
