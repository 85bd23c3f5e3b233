#include "listings/ventana_limites.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/campos_entrada.h"
#include "core/contribuyente_actual.h"
#include "core/globales.h"
#include "core/tratar_error.h"
#include "entries/buscar_actividad.h"
#include "maintenance/brw_llamada.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/seleccion_comun.h"
#include "platform/db/cerrar_recordset.h"
#include "platform/db/constantes_dao.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

const DefCampoDialogo kDefCamposLimites[10] = {
    {"Codigo", "C09  ", "@", "Código"},
    {"TipoActividad", "LA1  ", kListaTipoActividadLimites, "Actividad"},
    {"NumConcepto", "N02  ", "@", "Concepto"},
    {"NifClienteProveedor", "A09  ", "@", "Nif Cli./Pro."},
    {"FechaE", "F05  ", "@", "Día/Mes Inicial"},
    {"FechaE", "F05  ", "@", "Día/Mes Final"},
    {"Nom", "A50  ", "@", "Nombre"},
    {"Actividad", "A50  ", "@", ""},
    {"DesConcepto", "A15  ", "@", ""},
    {"Proveedor", "A50  ", "@", ""},
};

bool UsaConcepto(DialogoLimites d) {
    return d == DialogoLimites::Mov;
}

} // namespace

std::optional<ActividadLimites> PrimeraActividadLimites(const QString& tipo, const QString& codigo) {
    const auto filas = DbDatos.leerFilas(
        QStringLiteral("SELECT Contador, Descripcion, Epigrafe FROM [") + TablaDeActividades(tipo) +
            QStringLiteral("] WHERE Codigo = ? ORDER BY Contador"),
        {codigo.trimmed()}, 0, 1);
    if (filas.isEmpty()) return std::nullopt;
    const QVector<QVariant>& f = filas.front();
    return ActividadLimites{f.value(0).toLongLong(), f.value(1).toString().trimmed(),
                            f.value(2).toString().trimmed()};
}

std::optional<ActividadLimites> BuscarActividadLimites(QWidget* ventana, const QString& tipo,
                                                       const QString& codigo) {
    PunteroPorDefecto();
    const std::optional<QStringList> p =
        ElegirActividad(ventana, tipo, codigo, QStringLiteral("Movimientos2"));
    if (!p) return std::nullopt;
    return ActividadLimites{p->value(0).toLongLong(), p->value(1), p->value(2)};
}

bool ConfirmarCodigoLimites(const QString& codigo, bool pitidoVacio, bool pitidoNoExiste) {
    if (codigo.isEmpty()) {
        if (pitidoVacio) QApplication::beep();
        return false;
    }
    if (!SituarContribuyente(codigo)) {
        if (pitidoNoExiste) QApplication::beep();
        Dialogos::Informacion(QStringLiteral("El código no existe."));
        return false;
    }
    return true;
}

QString NombreContribuyenteLimites() {
    return NombreEnLimites(RsContribuyentes.value(QStringLiteral("Apellido1")).toString(),
                           RsContribuyentes.value(QStringLiteral("Apellido2")).toString(),
                           RsContribuyentes.value(QStringLiteral("Nombre")).toString());
}

bool ConfirmarDiaLimites(QLineEdit* campo, const std::optional<QString>& dia) {
    if (!dia) {
        Dialogos::Informacion(QStringLiteral("La fecha es incorrecta. "));
        campo->clear();
        return false;
    }
    campo->setText(*dia);
    return true;
}

QStringList RespuestaDeLimites(const std::function<void()>& mostrar) {
    ValorBrw.clear();
    mostrar();
    const QStringList respuesta = ValorBrw.toStringList();
    ValorBrw.clear();
    return respuesta;
}

VentanaLimites::VentanaLimites(const QString& nombre, DialogoLimites dialogo, QWidget* padre)
    : DialogoCampos(nombre, 10, padre), dialogo_(dialogo) {
    rejilla_ = new QGridLayout;
    // The fields first, so that the tab order, by which Enter and Up move, is theirs.
    for (int i = 0; i < 10; ++i) {
        if (!UsaConcepto(dialogo) && (i == CampoLimites::Concepto || i == CampoLimites::DesConcepto)) continue;
        QLineEdit* campo = crearCampo(i, kDefCamposLimites[i]);
        // Only shown: what the look-ups found.
        if (i >= CampoLimites::Nombre) soloMostrar(campo);
    }
    for (int i = 0; i < 3; ++i) {
        imBrw_[i] = CrearImBrw(this);
        imBrw_[i]->setObjectName(QStringLiteral("ImBrw(%1)").arg(i));
        imBrw_[i]->hide();
    }
    ConectarGuardado(imBrw_[0], &QToolButton::clicked, this,
                     [this] { buscar(CampoLimites::Codigo); });
    ConectarGuardado(imBrw_[1], &QToolButton::clicked, this,
                     [this] { buscar(CampoLimites::Concepto); });
    ConectarGuardado(imBrw_[2], &QToolButton::clicked, this, [this] { buscar(CampoLimites::Nif); });
    if (!UsaConcepto(dialogo)) imBrw_[1]->setEnabled(false);

    const auto fila = [this](int r, int i, QWidget* imagen, int mostrado) {
        const QString rotulo = QString::fromUtf8(kDefCamposLimites[i].rotulo);
        rejilla_->addWidget(new QLabel(rotulo, this), r, 0);
        rejilla_->addWidget(Cmp(i), r, 1);
        if (imagen) rejilla_->addWidget(imagen, r, 2);
        if (mostrado >= 0) rejilla_->addWidget(Cmp(mostrado), r, 3);
    };
    int r = 0;
    fila(r++, CampoLimites::Codigo, imBrw_[0], CampoLimites::Nombre);
    fila(r++, CampoLimites::TipoActividad, nullptr, CampoLimites::Actividad);
    if (UsaConcepto(dialogo)) fila(r++, CampoLimites::Concepto, imBrw_[1], CampoLimites::DesConcepto);
    fila(r++, CampoLimites::Nif, imBrw_[2], CampoLimites::CliPro);
    fila(r++, CampoLimites::Desde, nullptr, -1);
    fila(r++, CampoLimites::Hasta, nullptr, -1);
    rejilla_->setColumnStretch(3, 1);
    filaLibre_ = r;

    crearBotones();
    disponer(rejilla_);

    for (int i = 0; i < CampoLimites::Nombre; ++i) {
        // The keyboard of the data fields, but none of the record engine's re-formatting: an
        // empty concept means every concept, and would otherwise turn into "0" on entering.
        if (QLineEdit* campo = Cmp(i)) conTeclado(campo);
    }
    // Another type of activity: the activity shown was of the other type.
    ConectarGuardado(Cmp(CampoLimites::TipoActividad), &QLineEdit::textChanged, this, [this] {
        if (isVisible()) proponerActividad();
    });
    // A NIF typed by hand names no client chosen from the list.
    ConectarGuardado(Cmp(CampoLimites::Nif), &QLineEdit::textEdited, this, [this] { cliPro_ = 0; });
    resize(640, sizeHint().height());
}

CamposLimites VentanaLimites::campos() const {
    CamposLimites c;
    for (int i = 0; i < 10; ++i)
        if (QLineEdit* campo = Cmp(i)) c.cmp[i] = campo->text();
    c.actividad = actividad_;
    c.epigrafe = epigrafe_;
    c.cliPro = cliPro_;
    return c;
}

void VentanaLimites::activar() {
    if (!abrirFicheros()) {
        // Closed from the event loop: closing from inside its own showing would leave a modal
        // loop running.
        QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
        return;
    }
    // A taxpayer the caller filled in (the entry window's) stays: the last code used could be
    // another's, under the name shown.
    if (Cmp(CampoLimites::Codigo)->text().trimmed().isEmpty()) {
        Cmp(CampoLimites::Codigo)->setText(UltimoCodigo());
        Cmp(CampoLimites::TipoActividad)->setText(QStringLiteral("Directa"));
    }
    if (Cmp(CampoLimites::TipoActividad)->text().trimmed().isEmpty())
        Cmp(CampoLimites::TipoActividad)->setText(QStringLiteral("Directa"));
    // What is shown is what "&Aceptar" takes: the proposed taxpayer's name, its first activity of
    // the type shown and the whole year, each of which the user may change.
    const QString codigo = Cmp(CampoLimites::Codigo)->text().trimmed();
    if (!codigo.isEmpty() && Cmp(CampoLimites::Nombre)->text().trimmed().isEmpty()) {
        bool existe = false;
        ConReintento(objectName(), QStringLiteral("SituarContribuyente()"), QStringLiteral("Contribuyentes"),
                     [&] { existe = SituarContribuyente(codigo); });
        if (existe) {
            contribuyenteConfirmado(false);
            Cmp(CampoLimites::Nombre)->setText(NombreContribuyenteLimites());
            Cmp(CampoLimites::Nombre)->setCursorPosition(0); // a long name shows its start
        }
    }
    if (Cmp(CampoLimites::Actividad)->text().trimmed().isEmpty()) proponerActividad();
    codigoMostrado_ = codigo;
    if (Cmp(CampoLimites::Desde)->text().trimmed().isEmpty())
        Cmp(CampoLimites::Desde)->setText(QStringLiteral("01/01"));
    if (Cmp(CampoLimites::Hasta)->text().trimmed().isEmpty())
        Cmp(CampoLimites::Hasta)->setText(QStringLiteral("31/12"));
    enfocar(CampoLimites::Codigo);
    PunteroPorDefecto();
}

void VentanaLimites::proponerActividad() {
    actividad_ = 0;
    epigrafe_.clear();
    Cmp(CampoLimites::Actividad)->clear();
    std::optional<ActividadLimites> primera;
    ConReintento(objectName(), QStringLiteral("BuscarActividades()"), QString(), [&] {
        primera = PrimeraActividadLimites(Cmp(CampoLimites::TipoActividad)->text(),
                                          Cmp(CampoLimites::Codigo)->text());
    });
    if (!primera) return;
    actividad_ = primera->contador;
    epigrafe_ = primera->epigrafe;
    Cmp(CampoLimites::Actividad)->setText(primera->descripcion);
    Cmp(CampoLimites::Actividad)->setCursorPosition(0);
}

bool VentanaLimites::abrirFicheros() {
    const bool abiertos = ConReintento(objectName(), QStringLiteral("AbrirFicheros%()"), QString(), [this] {
        conceptos_ = DbDatos.openRecordset(QStringLiteral("Conceptos"), TipoRecordset::Tabla,
                                           OpcionRecordset::SoloLectura);
        conceptos_.setIndex(QStringLiteral("Principal"));
        clientes_ = DbDatos.openRecordset(QStringLiteral("ClientesProveedores"),
                                          TipoRecordset::Tabla, OpcionRecordset::SoloLectura);
        clientes_.setIndex(QStringLiteral("Principal"));
    });
    if (!abiertos) cerrarFicheros();
    return abiertos;
}

void VentanaLimites::cerrarFicheros() {
    CerrarAlSalir(conceptos_);
    CerrarAlSalir(clientes_);
}

void VentanaLimites::done(int resultado) {
    cerrarFicheros();
    QDialog::done(resultado);
}

void VentanaLimites::entrar(int indice) {
    imBrw_[0]->setVisible(indice == CampoLimites::Codigo);
    imBrw_[1]->setVisible(indice == CampoLimites::Concepto);
    imBrw_[2]->setVisible(indice == CampoLimites::Nif);
}

bool VentanaLimites::admiteTecla(int indice, const QString& texto) const {
    return indice != CampoLimites::Codigo || TeclaDeCodigoLimites(texto);
}

bool VentanaLimites::intro(int indice) {
    switch (indice) {
    case CampoLimites::Codigo:
        confirmarCodigo();
        return true;
    case CampoLimites::TipoActividad:
        enfocar(buscarActividades() ? (UsaConcepto(dialogo_) ? CampoLimites::Concepto : CampoLimites::Nif) : CampoLimites::TipoActividad);
        return true;
    case CampoLimites::Nif:
        confirmarNif();
        return true;
    case CampoLimites::Desde:
    case CampoLimites::Hasta:
        confirmarDia(indice);
        return true;
    default:
        return false;
    }
}

void VentanaLimites::confirmarCodigo() {
    cliPro_ = 0;
    const bool pitido = UsaConcepto(dialogo_);
    if (!ConfirmarCodigoLimites(Cmp(CampoLimites::Codigo)->text().trimmed(), pitido, pitido)) return;
    codigoMostrado_ = Cmp(CampoLimites::Codigo)->text().trimmed();
    contribuyenteConfirmado(true);
    Cmp(CampoLimites::Nombre)->setText(NombreContribuyenteLimites());
    Cmp(CampoLimites::Nombre)->setCursorPosition(0); // a long name shows its start
    Cmp(CampoLimites::TipoActividad)->setEnabled(true);
    Cmp(CampoLimites::TipoActividad)->setText(QStringLiteral("Directa"));
    // Another taxpayer's activity would be listed under this one's name.
    proponerActividad();
    enfocar(CampoLimites::TipoActividad);
}

bool VentanaLimites::buscarActividades() {
    const auto elegida =
        BuscarActividadLimites(this, Cmp(CampoLimites::TipoActividad)->text(), Cmp(CampoLimites::Codigo)->text());
    if (!elegida) return false;
    actividad_ = elegida->contador;
    epigrafe_ = elegida->epigrafe;
    Cmp(CampoLimites::Actividad)->setText(elegida->descripcion);
    return true;
}

bool VentanaLimites::confirmarNif() {
    const QString nif = Cmp(CampoLimites::Nif)->text();
    if (nif.trimmed().isEmpty()) {
        cliPro_ = 0;
        Cmp(CampoLimites::CliPro)->clear();
        siguiente(CampoLimites::Nif);
        return true;
    }
    const QString codigo = Cmp(CampoLimites::Codigo)->text().trimmed();
    bool hallado = false;
    ConReintento(objectName(), QStringLiteral("ENifMov()"), QStringLiteral("ClientesProveedores"), [&] {
        if (cliPro_ != 0) {
            clientes_.setIndex(QStringLiteral("Principal"));
            clientes_.seek(QStringLiteral("="), {codigo, cliPro_});
        } else {
            clientes_.setIndex(QStringLiteral("CódigoNif"));
            clientes_.seek(QStringLiteral("="), {codigo, nif});
        }
        hallado = !clientes_.noMatch();
        if (hallado) Cmp(CampoLimites::CliPro)->setText(clientes_.value(QStringLiteral("Nombre")).toString());
    });
    if (!hallado) {
        Dialogos::Informacion(QStringLiteral("El Nif del cliente/Proveedor no existe"));
        Cmp(CampoLimites::Nif)->clear();
        Cmp(CampoLimites::CliPro)->clear();
        cliPro_ = 0;
        return false;
    }
    siguiente(CampoLimites::Nif);
    return true;
}

void VentanaLimites::confirmarDia(int indice) {
    if (ConfirmarDiaLimites(Cmp(indice), DiaMesAlConfirmar(Cmp(indice)->text(), indice == CampoLimites::Hasta)))
        siguiente(indice);
    else
        enfocar(indice);
}

void VentanaLimites::buscar(int indice) {
    if (indice == CampoLimites::Codigo) {
        ElegirContribuyente(Cmp(CampoLimites::Codigo));
        enfocar(CampoLimites::Codigo);
    } else if (indice == CampoLimites::Nif) {
        PeticionBrw p;
        p.nombre = QStringLiteral("CliProMov");
        p.codigo = Cmp(CampoLimites::Codigo)->text().trimmed();
        const RespuestaBrw r = LlamarBrw(p);
        if (r.campos.size() >= 2) {
            Cmp(CampoLimites::Nif)->setText(r.campo(0));
            cliPro_ = r.campo(1).toLongLong();
        }
        enfocar(CampoLimites::Nif);
    }
}

bool VentanaLimites::aceptar() {
    // The checks of Enter, for a code or NIF left by Tab, a click or Alt+A. Another code shows
    // its own name and activity before anything is listed for it.
    const QString codigo = Cmp(CampoLimites::Codigo)->text().trimmed();
    if (!codigo.isEmpty() && codigo != codigoMostrado_) {
        confirmarCodigo();
        return false;
    }
    if (!confirmarNif() || !confirmarAlAceptar()) return false;
    const CamposLimites c = campos();
    const bool existe = SituarContribuyente(c.cmp[CampoLimites::Codigo].trimmed());
    if (const std::optional<FalloLimites> fallo = ValidarLimites(c, dialogo_, existe)) {
        if (fallo->pitido) QApplication::beep();
        Dialogos::Mensaje(fallo->mensaje, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("Validar"));
        enfocar(fallo->campo);
        return false;
    }
    ValorBrw = dialogo_ == DialogoLimites::Mov ? RespuestaLimitesMov(c) : RespuestaLimitesSupProv(c);
    accept();
    return true;
}
