#include "maintenance/motor_mantenimiento.h"

#include "core/bases_datos.h"
#include "core/calculadora.h"
#include "core/campos_mantenimiento.h"
#include "core/propiedades_control.h"
#include "core/rutinas_tablas.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/conversion_campo.h"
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

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <array>
#include <cmath>

namespace {

const QString kModuloMotor = QStringLiteral("Rutinas de Mantenimiento");

struct TablaDeVentana {
    const char* ventana;
    const char* tabla;
};

constexpr TablaDeVentana kTablas[] = {
    {"EntradaDatos", "Contribuyentes"},
    {"ModulosEmpre", "Modulos Empresariales"},
    {"IVA", "Iva"},
    {"Socios", "Socios"},
    {"Directa", "Actividades Directas"},
    {"Agrarias", "Modulos Agrarios"},
    {"CliPro", "ClientesProveedores"},
    {"Conceptos", "Conceptos"},
    {"BInversion", "Bienes Inversion"},
    {"IGIC", "IGIC"},
    {"Representantes", "Representantes"},
    {"Perceptores", "Perceptores190"},
};

// The browse of each folder tab; none for the concepts (one row per taxpayer), the favourites
// and the notices.
constexpr std::array<const char*, 13> kBrwCarpeta = {
    "Socios", "ModulosEmpre", "Agrarias", "Directa", "IVA", "CliPro", nullptr,
    "BInversion", "Representantes", "ActividadesIGIC", "Perceptores", nullptr, nullptr};

// The taxpayer's own IGIC activities have a browse of their own: "IGIC" is the legal epigraph
// table's.
QString NombreBrw(const QString& ventana) {
    return ventana == u"IGIC" ? QStringLiteral("ActividadesIGIC") : ventana;
}

constexpr int kCarpetaFavoritos = 11;
constexpr int kCarpetaAvisos = 12;

// The objective-estimation card's previous data, in the order DatosPrevios keeps them.
constexpr std::array<const char*, 8> kDatosPrevios = {
    "AnoInicioActividad", "NumeroPersonas", "CeutaMelilla", "Local",
    "NumeroVehiculos", "CapacidadCarga", "HabitantesMunicipio", "NumeroBateas"};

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

QString CodigoActual(const Recordset& rs) {
    try {
        return rs.value(QStringLiteral("Codigo")).toString();
    } catch (const ErrorSistema&) {
        return QString();
    }
}

// A value for a whole-number column typed with a "0" in front, so that empty reads 0; halves
// round to even, as the runtime's integer conversion does.
int EnteroDeTexto(const QString& texto) {
    const std::optional<double> valor = LeerNumero(QString(u'0' + texto.trimmed()));
    if (!valor || std::abs(*valor) > 32767)
        throw ErrorSistema(13, QStringLiteral("No coinciden los tipos"));
    return static_cast<int>(std::nearbyint(*valor));
}

void GrabarDatosPrevios(VentanaRegistro& ventana, Recordset& rs) {
    QStringList& datos = ventana.DatosPrevios;
    while (datos.size() < int(kDatosPrevios.size()))
        datos.append(QString());
    for (int i = 0; i < int(kDatosPrevios.size()); ++i) {
        const QString columna = QString::fromLatin1(kDatosPrevios[i]);
        QVariant valor;
        if (columna == u"CeutaMelilla" || columna == u"CapacidadCarga" || columna == u"Local") {
            if (datos[i].isEmpty())
                datos[i] = columna == u"Local" ? QStringLiteral("Sí") : QStringLiteral("No");
            valor = datos[i];
        } else {
            valor = EnteroDeTexto(datos[i]);
            datos[i] = QString::number(valor.toInt());
        }
        rs.setValue(columna, valor);
    }
}

// Runs one step of a save: errors that may be stepped over are, a retry runs it again, any
// other answer ends the save (false).
template <class Accion>
bool Paso(const QString& procedimiento, const QString& contexto, Accion&& paso) {
    return ConReintento(kModuloMotor, procedimiento, contexto, [&] {
        try {
            paso();
        } catch (const ErrorSistema& e) {
            if (!ErrorOmitible(e.numero()))
                throw;
        }
    });
}

void Deshacer(Recordset& rs, int nivelAntes) {
    try {
        if (rs.editMode() != ModoEdicion::Ninguno)
            rs.cancelUpdate();
    } catch (const ErrorSistema&) {
    }
    try {
        while (Espacio().transactionLevel() > nivelAntes)
            Espacio().rollback();
    } catch (const ErrorSistema&) {
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The window

void VentanaRegistro::LbOp_Click(int indice) {
    MntOperacion(*this, indice, codigoContribuyente(), recordset());
}

void VentanaRegistro::LbMov_Click(int indice) {
    if (Recordset* rs = recordset())
        MntNavegacion(*this, indice, *rs);
}

QString VentanaRegistro::codigoContribuyente() {
    if (Recordset* rs = recordset(); rs && rs->isOpen())
        return CodigoActual(*rs);
    if (Servicios().ventanaContribuyente)
        if (VentanaCampos* v = Servicios().ventanaContribuyente(); v && v->Cmp(0))
            return v->Cmp(0)->text();
    return QString();
}

bool VentanaRegistro::hayRegistros() {
    return !Vacio(recordset());
}

bool VentanaRegistro::regGrabar() {
    return RegGrabar(*this, recordset());
}

ServiciosMantenimiento& Servicios() {
    static ServiciosMantenimiento servicios;
    return servicios;
}

// ---------------------------------------------------------------------------------------------
// Presenting and moving

QString NombreTabla(const QString& ventana) {
    for (const TablaDeVentana& t : kTablas)
        if (ventana == QLatin1String(t.ventana))
            return QString::fromLatin1(t.tabla);
    return QString();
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
        const QString nombre = ventana.nombre();
        if (nombre == u"Directa" || nombre == u"IVA" || nombre == u"IGIC")
            EntrarCampo(ventana, 0);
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

    const QString nombre = ventana.nombre();
    const auto valor = [&rs](const QString& columna) {
        try {
            return rs.value(columna);
        } catch (const ErrorSistema&) {
            return QVariant();
        }
    };
    if (nombre == u"EntradaDatos") {
        const QString sociedad = valor(QStringLiteral("SociedadCivil")).toString();
        if (QLabel* socios = ventana.LbMnt(0)) {
            if (sociedad == u"Sí")
                socios->setEnabled(true);
            else if (sociedad == u"No")
                socios->setEnabled(false);
        }
        const QString codigo = ventana.Cmp(0) ? ventana.Cmp(0)->text() : QString();
        if (QLabel* copia = ventana.LbCodigo())
            copia->setText(codigo);
        for (int i = 1; i <= 5; ++i)
            if (QCheckBox* ch = ventana.ChInterviene(i))
                ch->setChecked(valor(u"Apl" + QString::number(i)).toBool());
        if (Servicios().avisosMostrar)
            Servicios().avisosMostrar(codigo, ventana.LsAvisos());
    } else if (nombre == u"ModulosEmpre") {
        ventana.DatosPrevios.clear();
        for (const char* columna : kDatosPrevios)
            ventana.DatosPrevios.append(ValorComoTexto(valor(QString::fromLatin1(columna))));
    }

    // The field being edited now shows this record: leaving it unchanged changes nothing.
    for (int i = 0; i <= VentanaCampos::kUltimoCampo; ++i)
        if (QLineEdit* campo = ventana.Cmp(i); campo && campo->hasFocus())
            PonerTag(ventana.LbOp(0), campo->text());
}

void RegSituar(int tipo, Recordset& rs, const QString& nombre) {
    try {
        switch (tipo) {
        case Situar::Primero:
            rs.moveFirst();
            break;
        case Situar::Ultimo:
            rs.moveLast();
            break;
        case Situar::Buscar:
            RegSituarCodigo(rs, nombre);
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

void RegSituarCodigo(Recordset& rs, const QString& nombre) {
    if (Vacio(&rs)) {
        Dialogos::Informacion(QStringLiteral("No existen registros para seleccionar."));
        return;
    }
    PunteroEspera espera;
    const bool epigrafes = nombre == u"Epigrafes";
    PeticionBrw peticion;
    if (epigrafes) {
        peticion.nombre = rs.name();
        peticion.claveCompleta = true;
    } else {
        peticion.nombre = NombreBrw(nombre);
        peticion.codigo = CodigoActual(rs);
    }
    const QString respuesta = LlamarBrw(peticion);
    if (respuesta.isEmpty())
        return;
    const QByteArray marca = rs.bookmark();
    if (nombre == u"EntradaDatos" || nombre == u"EntradaDatosT") {
        rs.seek(QStringLiteral("="), {respuesta});
    } else if (epigrafes) {
        const QStringList partes = respuesta.split(u'|');
        rs.seek(QStringLiteral(">="), {MonedaActual(), partes.value(0), partes.value(1),
                                       partes.value(2)});
    } else {
        rs.findFirst(QStringLiteral("Codigo = ? and Contador = ?"),
                     {CodigoActual(rs), respuesta.trimmed().toLongLong()});
    }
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
        RegSituar(indice, rs, ventana.nombre());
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
    case 6: {
        // Only the activities that can be regularised have it.
        const QString nombre = ventana.nombre();
        if (nombre != u"ModulosEmpre" && nombre != u"IVA" && nombre != u"IGIC")
            break;
        if (RegGrabar(ventana, rs))
            AbrirRegularizacion(ventana, codigo);
        break;
    }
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
    return LlamarBrw(peticion);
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
    Esperar(0.4);
    delete aviso;
}

void AbrirRegularizacion(VentanaRegistro& ventana, const QString& /*codigo*/) {
    const auto codigo = [&ventana](int i) {
        const QLineEdit* campo = ventana.Cmp(i);
        return campo ? CodigoDeLista(Tag(campo).mid(5), campo->text()) : QString();
    };
    const QString nombre = ventana.nombre();
    const QString regimen = codigo(7);
    QString regulacion;
    if (nombre == u"IGIC") {
        // An agricultural activity has no modules to regularise: it goes as in the VAT card.
        if (codigo(0) == u"A")
            regulacion = QStringLiteral("RegulaAgr");
        else if (regimen == u"S")
            regulacion = QStringLiteral("RegulaIGIC");
    } else if (codigo(0) == u"A") {
        regulacion = QStringLiteral("RegulaAgr");
    } else if (regimen == u"S") {
        regulacion = QStringLiteral("Regula");
    } else if (nombre == u"ModulosEmpre") {
        regulacion = QStringLiteral("RegulaModulos");
    }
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
    const QString tabla = NombreTabla(ventana.nombre());
    try {
        if (!ValidarRegistro(ventana))
            return false;
    } catch (const ErrorSistema& e) {
        // A range-checked field that holds no number: nothing is written.
        TratarError(kModuloMotor, procedimiento, e, tabla);
        return false;
    }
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
        const QString nombre = ventana.nombre();
        if (nombre == u"EntradaDatos") {
            for (int i = 1; correcto && i <= 5; ++i)
                if (const QCheckBox* ch = ventana.ChInterviene(i))
                    correcto = paso([&] {
                        rs->setValue(u"Apl" + QString::number(i), ch->isChecked() ? 1 : 0);
                    });
        } else if (nombre == u"ModulosEmpre") {
            correcto = paso([&] { GrabarDatosPrevios(ventana, *rs); });
        }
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
    for (int i = 0; i <= VentanaCampos::kUltimoCampo; ++i)
        if (QLineEdit* campo = ventana.Cmp(i); campo && campo->hasFocus())
            PonerTag(ventana.LbOp(0), campo->text());
    return true;
}

bool RegEliminar(VentanaRegistro& ventana, Recordset& rs) {
    const QString nombre = ventana.nombre();
    QString tipo;
    if (nombre == u"Directa")
        tipo = QStringLiteral("D");
    else if (nombre == u"Agrarias")
        tipo = QStringLiteral("A");
    else if (nombre == u"ModulosEmpre")
        tipo = QStringLiteral("E");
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
        RegSituar(Situar::Siguiente, rs, nombre);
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
        if (!AnadirRegistroNuevo(ventana.nombre(), NombreTabla(ventana.nombre()), codigo, rs))
            return false;
        try {
            rs.moveLast();
        } catch (const ErrorSistema& e) {
            TratarError(kModuloMotor, QStringLiteral("RegNuevoD"), e, NombreTabla(ventana.nombre()));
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
