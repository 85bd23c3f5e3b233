#include "maintenance/motor_mantenimiento.h"

#include "core/capa_campo.h"

#include "core/bases_datos.h"
#include "core/calculadora.h"
#include "core/campos_mantenimiento.h"
#include "core/paso_salida.h"
#include "core/propiedades_control.h"
#include "core/rutinas_tablas.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/conversion_campo.h"
#include "maintenance/diccionario_campos.h"
#include "maintenance/formulario_mnt.h"
#include "maintenance/lista_valores.h"
#include "maintenance/registro_nuevo.h"
#include "maintenance/validar_registro.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/errores_jet.h"
#include "platform/db/recordset.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/twips.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <array>

namespace {

const QString kModuloMotor = QStringLiteral("Rutinas de Mantenimiento");

// The browse of each folder tab; none for the concepts (one row per taxpayer), the favourites
// and the notices.
constexpr std::array<const char*, 13> kBrwCarpeta = {
    "Socios", "ModulosEmpre", "Agrarias", "Directa", "IVA", "CliPro", nullptr,
    "BInversion", "Representantes", "ActividadesIGIC", "Perceptores", nullptr, nullptr};

constexpr int kCarpetaFavoritos = 11;
constexpr int kCarpetaAvisos = 12;

// Colours of the notices tab while the models window is open over it, and back.
constexpr quint32 kNegro = 0;
constexpr quint32 kNaranjaClaro = 10212607;
constexpr quint32 kNaranja = 3255024;
constexpr quint32 kAzulPizarra = 10119267;
constexpr quint32 kCrema = 14020348;

bool Vacio(const Recordset* rs) {
    return !rs || !rs->isOpen() || rs->recordCount() <= 0;
}

// Errors a save steps over: a control or column that is not there.
bool ErrorOmitible(long numero) {
    return numero == 5 || numero == 340 || ErroresJet::ColumnaQueFalta(numero);
}

bool Disponible(const QWidget* control) {
    return control && control->isEnabled() && !control->isHidden();
}

// The field named by LbMov(0)'s Tag ("1" when empty), when enabled.
void EnfocarUltimoCampo(VentanaRegistro& ventana) {
    QLabel* mov = ventana.LbMov(0);
    if (Tag(mov).isEmpty())
        PonerTag(mov, QStringLiteral("1"));
    bool ok = false;
    const int indice = Tag(mov).toInt(&ok);
    QLineEdit* campo = ok ? ventana.Cmp(indice) : ventana.Cmp(1);
    if (campo && campo->isEnabled())
        campo->setFocus();
}

void EnfocarCampo0(VentanaRegistro& ventana) {
    if (QLineEdit* campo = ventana.Cmp(0); campo && campo->isEnabled() && !campo->isHidden())
        campo->setFocus();
}

// Runs one step of a save: errors that may be stepped over are, a retry runs it again, any
// other answer ends the save (false).
template <class Accion>
bool Paso(const QString& procedimiento, const QString& contexto, Accion&& paso) {
    return PasoConReintento(kModuloMotor, procedimiento, contexto, ErrorOmitible, paso);
}

void Deshacer(Recordset& rs, int nivelAntes) {
    try {
        if (rs.editMode() != ModoEdicion::Ninguno)
            rs.cancelUpdate();
    } catch (const ErrorSistema&) {
    }
    DeshacerHasta(nivelAntes);
}

} // namespace

QString CodigoActual(const Recordset& rs) {
    try {
        return rs.value(QStringLiteral("Codigo")).toString();
    } catch (const ErrorSistema&) {
        return QString();
    }
}

ServiciosMantenimiento& Servicios() {
    static ServiciosMantenimiento servicios;
    return servicios;
}

// ---------------------------------------------------------------------------------------------
// Presenting and moving

QString NombreTabla(const QString& ventana) {
    // A window whose Tag chooses among several tables keeps none of its own.
    const DiccionarioVentana* d = DiccionarioDeVentana(ventana);
    return d && d->tablas.size() == 1 ? d->tablas.first() : QString();
}

bool PreguntarCrearRegistro() {
    PunteroPorDefecto();
    return Dialogos::Mensaje(QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                             Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                             QStringLiteral("Nuevo")) == Dialogos::Respuesta::Si;
}

bool MntIniciar(VentanaRegistro& ventana, Recordset& rs) {
    MostrarNumRegistros(ventana, &rs);
    if (Vacio(&rs)) {
        if (!PreguntarCrearRegistro())
            return false;
        ventana.LbOp_Click(3);
        ventana.trasCrearPrimerRegistro();
        EnfocarCampo0(ventana);
        return true;
    }
    try {
        const QString tag = Tag(ventana.formulario());
        if (!tag.isEmpty()) {
            // The key is passed as values, never pasted into the criterion.
            rs.findFirst(QStringLiteral("Codigo = ? and Contador = ?"),
                         {CodigoActual(rs), tag.trimmed().toLongLong()});
            if (rs.noMatch())
                rs.moveFirst();
        }
    } catch (const ErrorSistema&) {
    }
    RegPresentar(ventana, rs);
    EnfocarCampo0(ventana);
    return true;
}

void RegPresentar(VentanaRegistro& ventana, Recordset& rs) {
    QLabel* vub = ventana.LbVub();
    PonerTag(vub, QStringLiteral("0"));
    for (int i = 0; i <= VentanaCampos::kUltimoCampo; ++i) {
        QLineEdit* campo = ventana.Cmp(i);
        if (!campo || DataField(campo).isEmpty())
            continue;
        try {
            FicheroToCampo(campo, rs.value(DataField(campo)));
            // A text longer than its box shows its start, where it reads from.
            if (!campo->hasFocus()) campo->setCursorPosition(0);
        } catch (const ErrorSistema& e) {
            // A column the table lacks keeps the field as it is; a value that cannot be shown
            // must not leave the previous record's text to be saved into this one.
            if (!ErroresJet::ColumnaQueFalta(e.numero()))
                campo->clear();
        }
    }
    PonerTag(vub, QStringLiteral("1"));
    try {
        ventana.registroLeido = RegistroLeido::DeRecordset(rs);
    } catch (const ErrorSistema&) {
        ventana.registroLeido = RegistroLeido();
    }

    ventana.trasPresentar(rs);

    // The record shown is as stored: whatever was typed into the one before is no change of it.
    PonerTag(ventana.LbOp(1), QString());
    RecordarRegistroEnCampos(ventana);
    // The field being edited now shows this record: leaving it unchanged changes nothing.
    for (int i = 0; i <= VentanaCampos::kUltimoCampo; ++i)
        if (QLineEdit* campo = ventana.Cmp(i); campo && campo->hasFocus())
            PonerTag(ventana.LbOp(0), campo->text());
    ventana.recalcularCifras();
}

void RegSituar(int tipo, VentanaRegistro& ventana, Recordset& rs) {
    try {
        switch (tipo) {
        case Situar::Primero:
            rs.moveFirst();
            break;
        case Situar::Ultimo:
            rs.moveLast();
            break;
        case Situar::Buscar:
            RegSituarCodigo(ventana, rs);
            break;
        case Situar::Anterior:
            rs.movePrevious();
            if (rs.bof() && rs.recordCount() > 0)
                rs.moveFirst();
            break;
        case Situar::Siguiente:
            rs.moveNext();
            if (rs.eof() && rs.recordCount() > 0)
                rs.moveLast();
            break;
        default:
            break;
        }
    } catch (const ErrorSistema& e) {
        TratarError(kModuloMotor, QStringLiteral("RegSituar()"), e);
    }
}

void RegSituarCodigo(VentanaRegistro& ventana, Recordset& rs) {
    if (Vacio(&rs)) {
        Dialogos::Informacion(QStringLiteral("No existen registros para seleccionar."));
        return;
    }
    PunteroEspera espera;
    const RespuestaBrw respuesta = LlamarBrw(ventana.brwRegistro(rs));
    if (respuesta.vacia())
        return;
    const QByteArray marca = rs.bookmark();
    ventana.situarEnElegido(rs, respuesta);
    if (rs.noMatch())
        rs.setBookmark(marca);
}

void MntNavegacion(VentanaRegistro& ventana, int indice, Recordset& rs) {
    if (!Disponible(ventana.LbMov(indice)))
        return;
    {
        PunteroEspera espera;
        if (!RegGrabar(ventana, &rs))
            return;
        RegSituar(indice, ventana, rs);
        RegPresentar(ventana, rs);
        EnfocarUltimoCampo(ventana);
    }
    PunteroPorDefecto();
}

void MntOperacion(VentanaRegistro& ventana, int indice, const QString& codigo, Recordset* rs) {
    if (!Disponible(ventana.LbOp(indice)))
        return;
    switch (indice) {
    case 0:
        if (!GrabarAntesDeSalir(ventana))
            ventana.descargar();
        break;
    case 1:
        if (rs && !RegEliminar(ventana, *rs))
            ventana.descargar();
        break;
    case 2:
        if (RegGrabar(ventana, rs))
            MostrarActualizando(ventana);
        break;
    case 3:
        if (rs)
            RegNuevoD(ventana, codigo, *rs);
        break;
    case 4:
        if (RegGrabar(ventana, rs) && Servicios().listarFicha)
            Servicios().listarFicha(ventana, codigo,
                                    ventana.LbCod() ? ventana.LbCod()->text() : QString());
        break;
    case 6:
        // Only the activities that can be regularised have it.
        if (ventana.tieneRegularizacion() && RegGrabar(ventana, rs))
            AbrirRegularizacion(ventana, codigo);
        break;
    default:
        break;
    }
}

QString BrwCarpeta(int indice, const QString& codigo) {
    if (indice < 0 || indice >= int(kBrwCarpeta.size()) || !kBrwCarpeta[indice])
        return QString();
    PeticionBrw peticion;
    peticion.nombre = QString::fromLatin1(kBrwCarpeta[indice]);
    peticion.codigo = codigo;
    return LlamarBrw(peticion).clave();
}

void MntCarpeta(VentanaRegistro& ventana, int indice, Recordset* rs, Qt::MouseButton boton) {
    QLabel* pestana = ventana.LbMnt(indice);
    if (!pestana || !pestana->isEnabled())
        return;
    bool ok = false;
    if (ventana.formulario()->property("Parametros").toString().trimmed().toInt(&ok) == indice &&
        ok)
        return;
    QString clave;
    if (boton == Qt::RightButton) {
        clave = BrwCarpeta(indice, ventana.codigoContribuyente());
        if (clave.isEmpty())
            return;
        ventana.formulario()->update();
    } else if (boton != Qt::LeftButton) {
        return;
    }
    if (!RegGrabar(ventana, rs))
        return;
    if (indice == kCarpetaFavoritos) {
        PunteroPorDefecto();
        if (Servicios().menuFavoritos)
            Servicios().menuFavoritos(ventana);
        return;
    }
    if (indice == kCarpetaAvisos) {
        PintarPestana(ventana, indice, kNegro, kNaranjaClaro, kNaranja);
        if (Servicios().abrirModelos)
            Servicios().abrirModelos(ventana.codigoContribuyente());
        PintarPestana(ventana, indice, kAzulPizarra, kCrema, kNaranjaClaro);
        return;
    }
    ventana.descargar();
    if (Servicios().abrirCarpeta)
        Servicios().abrirCarpeta(indice, clave);
}

bool TeclasMnt(VentanaRegistro& ventana, int tecla, Qt::KeyboardModifiers estado) {
    estado &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    switch (tecla) {
    case Qt::Key_F5:
        ventana.LbMov_Click(Situar::Primero);
        return true;
    case Qt::Key_F6:
        ventana.LbMov_Click(Situar::Anterior);
        return true;
    case Qt::Key_F7:
        ventana.LbMov_Click(Situar::Siguiente);
        return true;
    case Qt::Key_F8:
        ventana.LbMov_Click(Situar::Ultimo);
        return true;
    default:
        break;
    }
    if (estado != Qt::ControlModifier)
        return false;
    switch (tecla) {
    case Qt::Key_A:
        // A window without that operation leaves the key to the field: Ctrl+A selects its text.
        if (QLabel* op = ventana.LbOp(5); !op || op->isHidden())
            return false;
        ventana.LbOp_Click(5);
        return true;
    case Qt::Key_B:
        ventana.LbMov_Click(Situar::Buscar);
        return true;
    case Qt::Key_E:
        ventana.LbOp_Click(1);
        return true;
    case Qt::Key_F:
        ventana.LbOp_Click(4);
        return true;
    case Qt::Key_G:
        ventana.LbOp_Click(2);
        return true;
    case Qt::Key_N:
        ventana.LbOp_Click(3);
        return true;
    case Qt::Key_R:
        ventana.LbOp_Click(6);
        return true;
    default:
        return false;
    }
}

void MostrarNumRegistros(VentanaRegistro& ventana, Recordset* rs) {
    QWidget* w = ventana.formulario();
    if (!w)
        return;
    long cuenta = 0;
    try {
        cuenta = rs && rs->isOpen() ? rs->recordCount() : 0;
    } catch (const ErrorSistema&) {
    }
    const QString titulo = w->windowTitle();
    const qsizetype parentesis = titulo.indexOf(u'(');
    w->setWindowTitle(parentesis >= 0
                          ? QString(titulo.left(parentesis) + u'(' + QString::number(cuenta) + u')')
                          : QString(titulo + u" (" + QString::number(cuenta) + u')'));
}

QString TituloContribuyente() {
    VentanaCampos* v = Servicios().ventanaContribuyente ? Servicios().ventanaContribuyente()
                                                        : nullptr;
    const auto texto = [v](int i) {
        return v && v->Cmp(i) ? v->Cmp(i)->text() : QString();
    };
    const QString nombre = texto(1) + u' ' + texto(2) + u", " + texto(3);
    const QString titulo =
        nombre.trimmed() == u"," ? texto(0) : texto(0) + u" - " + nombre;
    return u"  " + titulo;
}

void MostrarActualizando(VentanaRegistro& ventana) {
    QWidget* w = ventana.formulario();
    if (!w)
        return;
    QPoint donde(0, 0);
    if (const QLabel* imagen = ventana.ImOp(2))
        donde = imagen->pos() - QPoint(TwipsAPixeles(200), TwipsAPixeles(215));
    auto* aviso = new QLabel(QStringLiteral("Actualizando ..."), w);
    aviso->setStyleSheet(u"color: " + ColorDesdeBgr(kAzulPizarra).name() + u';');
    aviso->adjustSize();
    aviso->move(donde);
    aviso->show();
    // Taken away later, not waited for here: the keys typed ahead that a pause would deal with
    // can close the window, which would be deleted under the save still running.
    QTimer::singleShot(400, aviso, &QObject::deleteLater);
}

void AbrirRegularizacion(VentanaRegistro& ventana, const QString& /*codigo*/) {
    const QString regulacion = ventana.regularizacion();
    if (regulacion.isEmpty()) {
        Dialogos::Informacion(QStringLiteral(
            "No se permite REGULARIZAR en actividades que no sean simplificadas."));
    } else {
        if (Servicios().abrirRegularizacion)
            Servicios().abrirRegularizacion(regulacion, ventana);
        EnfocarUltimoCampo(ventana);
    }
    PunteroPorDefecto();
}

void AbrirCalculadora() {
    Calculadora::MostrarSimple();
}

// ---------------------------------------------------------------------------------------------
// Saving, deleting, adding

bool RegGrabar(VentanaRegistro& ventana, Recordset* rs) {
    if (Vacio(rs))
        return true;
    const QString procedimiento = QStringLiteral("RegGrabar%()");
    const QString tabla = ventana.tablaRegistro();
    // The checks of a box typed into and never left (a button's key, Esc, the close box).
    CampoConFocoAlGrabar(ventana);
    if (!EjecutarPasosPendientes(ventana.formulario())) return false;
    // What is stored is what the card's figures are for what it shows.
    ventana.recalcularCifras();
    QList<QLineEdit*> campos;
    for (int i = 0; i <= VentanaCampos::kUltimoCampo; ++i)
        if (QLineEdit* campo = ventana.Cmp(i)) campos.append(campo);
    // A number or a list text the field cannot read is named before the rules read it; a date
    // after them, which name their own dates in their own words.
    if (!ComprobarCampos(campos)) return false;
    try {
        if (!ValidarRegistro(ventana))
            return false;
    } catch (const ErrorSistema& e) {
        // A range-checked field that holds no number: nothing is written.
        TratarError(kModuloMotor, procedimiento, e, tabla);
        return false;
    }
    if (!ComprobarCampos(campos, true)) return false;
    PunteroEspera espera;
    const int nivel = Espacio().transactionLevel();
    const auto paso = [&](auto&& accion) { return Paso(procedimiento, tabla, accion); };
    bool correcto = false;
    for (;;) {
        correcto = paso([] { Espacio().beginTrans(); }) && paso([rs] { rs->edit(); });
        if (!correcto || ventana.registroLeido.vacio())
            break;
        // Edit read the stored row inside the transaction: is it still the one shown?
        RegistroLeido guardado;
        correcto = paso([&] { guardado = RegistroLeido::DeRecordset(*rs); });
        if (!correcto || guardado == ventana.registroLeido)
            break;
        // Rolled back first, so that no other copy waits on this one while the user answers.
        Deshacer(*rs, nivel);
        if (!SustituirCambiosDeOtroUsuario())
            return false;
        ventana.registroLeido = std::move(guardado);
    }
    RegistroLeido grabado;
    if (correcto) {
        for (int i = 0; i <= VentanaCampos::kUltimoCampo; ++i)
            CampoToFichero(ventana.Cmp(i), *rs);
        correcto = ventana.antesDeGrabar(*rs, [&](const std::function<void()>& accion) {
            return paso(accion);
        });
        correcto = correcto && paso([rs] { IniCamposRegistro(*rs); }) &&
                   paso([rs] { rs->update(); }) &&
                   paso([&] { grabado = RegistroLeido::DeRecordset(*rs); });
        if (correcto)
            EnfocarUltimoCampo(ventana);
        correcto = correcto && paso([] { Espacio().commitTrans(); });
    }
    if (!correcto) {
        // Rolled back: the mark stays, so leaving still asks and nothing typed is lost.
        Deshacer(*rs, nivel);
        return false;
    }
    // A second save of this copy compares with what it stored itself.
    ventana.registroLeido = std::move(grabado);
    PonerTag(ventana.LbOp(1), QString());
    RecordarRegistroEnCampos(ventana);
    for (int i = 0; i <= VentanaCampos::kUltimoCampo; ++i)
        if (QLineEdit* campo = ventana.Cmp(i); campo && campo->hasFocus())
            PonerTag(ventana.LbOp(0), campo->text());
    return true;
}

bool RegEliminar(VentanaRegistro& ventana, Recordset& rs) {
    const QString tipo = ventana.tipoActividadMovimientos();
    QString pregunta = QStringLiteral("¿Eliminar el registro?");
    if (!tipo.isEmpty())
        pregunta.prepend(QStringLiteral(
            "Al eliminar esta actividad se borrarán los movimientos asociados.\r\r"));
    PunteroPorDefecto();
    if (Dialogos::Mensaje(pregunta, Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                          QStringLiteral("Eliminar")) != Dialogos::Respuesta::Si) {
        EnfocarUltimoCampo(ventana);
        return true;
    }
    PunteroEspera espera;
    const int nivel = Espacio().transactionLevel();
    try {
        // The activity's entries and its row go together or not at all.
        Espacio().beginTrans();
        if (!tipo.isEmpty())
            DbDatos.execute(QStringLiteral("Delete * from Movimientos Where Codigo = ? and "
                                           "TipoActividad = ? and NumeroActividad = ?"),
                            {CodigoActual(rs), tipo, rs.value(QStringLiteral("Contador"))});
        rs.deleteRecord();
        Espacio().commitTrans();
    } catch (const ErrorSistema& e) {
        Deshacer(rs, nivel);
        TratarError(kModuloMotor, QStringLiteral("RegEliminar%()"), e);
        PunteroPorDefecto();
        return false;
    }
    MostrarNumRegistros(ventana, &rs);
    if (!Vacio(&rs)) {
        RegSituar(Situar::Siguiente, ventana, rs);
        RegPresentar(ventana, rs);
        EnfocarCampo0(ventana);
        return true;
    }
    LimpiarCampos(ventana);
    PunteroPorDefecto();
    Dialogos::Informacion(QStringLiteral("Se han eliminado todos los registros."));
    return false;
}

bool RegNuevoD(VentanaRegistro& ventana, const QString& codigo, Recordset& rs) {
    {
        PunteroEspera espera;
        if (!Vacio(&rs) && !RegGrabar(ventana, &rs))
            return false;
        if (!AnadirRegistroNuevo(ventana.nombre(), ventana.tablaRegistro(), codigo, rs))
            return false;
        try {
            rs.moveLast();
        } catch (const ErrorSistema& e) {
            TratarError(kModuloMotor, QStringLiteral("RegNuevoD"), e, ventana.tablaRegistro());
            return false;
        }
        MostrarNumRegistros(ventana, &rs);
        RegPresentar(ventana, rs);
        HabilitarCampos(ventana, true);
        HabilitarBotones(ventana, true);
        PonerTag(ventana.LbOp(1), QStringLiteral("*"));
        EnfocarCampo0(ventana);
    }
    PunteroPorDefecto();
    return true;
}
