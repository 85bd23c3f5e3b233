#include "taxpayers/epigrafes.h"

#include "core/bases_datos.h"
#include "core/campos_mantenimiento.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "core/propiedades_control.h"
#include "core/rutinas_tablas.h"
#include "core/tratar_error.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/diccionario_campos.h"
#include "maintenance/formulario_mnt.h"
#include "maintenance/motor_mantenimiento.h"
#include "platform/db/constantes_dao.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"
#include "taxpayers/espera_ventana.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

struct TablaEpigrafes {
    const char* tag;
    const char* tabla;
    const char* registro;
    const char* rotulo;
};

constexpr TablaEpigrafes kTablasEpigrafes[] = {
    {"C", "IGIC", "I", "I.G.I.C."},
    {"I", "LegalIVA", "I", "I.V.A."},
    {"R", "LegalModulos", "R", "Módulos"},
};

const TablaEpigrafes* DeTag(const QString& tag) {
    for (const TablaEpigrafes& t : kTablasEpigrafes)
        if (tag == QLatin1String(t.tag))
            return &t;
    return nullptr;
}

// The user's copy of the legal database, made from the installed one when missing and readable by
// the user only. The installed file is only read.
void AsegurarCopiaLegal() {
    const QString copia = RutaLegalUsuario();
    if (QFileInfo::exists(copia))
        return;
    const QString instalada = RutaLegalInstalada();
    if (!QFileInfo(instalada).isFile())
        throw ErrorSistema(3024, QStringLiteral("No se encuentra el fichero '%1'.").arg(instalada));
    // Whole or not at all: a copy cut short never passes for the user's tables.
    FicheroEntero copiaEntera(copia);
    copiaEntera.copiarDe(instalada);
    const ResultadoFichero r = copiaEntera.terminar();
    if (!r.grabado())
        throw ErrorSistema(3044, QStringLiteral("No se puede crear el fichero '%1'.\n\n%2")
                                     .arg(copia, r.motivo));
}

} // namespace

QString Epigrafes::TablaDeTag(const QString& tag) {
    const TablaEpigrafes* t = DeTag(tag);
    return t ? QString::fromLatin1(t->tabla) : QString();
}

Epigrafes::Epigrafes(const QString& tag, QWidget* padre)
    : VentanaFichero(QStringLiteral("Epigrafes"), QStringLiteral("Epígrafes"), -1, QString(),
                     {{0, "Epígrafe"},
                      {1, "Descripción"},
                      {2, "Módulo 1"},
                      {3, "Módulo 2"},
                      {4, "Módulo 3"},
                      {5, "Módulo 4"},
                      {6, "Módulo 5"},
                      {7, "Módulo 6"},
                      {8, "Módulo 7"},
                      {9, "Importe 1"},
                      {10, "Importe 2"},
                      {11, "Importe 3"},
                      {12, "Importe 4"},
                      {13, "Importe 5"},
                      {14, "Importe 6"},
                      {15, "Importe 7"},
                      {16, "Exceso"},
                      {17, "% mínimo"},
                      {18, "Índice agrario"},
                      {19, "% trimestral"}},
                     padre),
      tag_(tag) {
    PonerTag(this, tag);
    // The folder tabs have no use here.
    for (int i = 0; i <= 12; ++i) {
        if (QLabel* pestana = LbMnt(i)) {
            pestana->setEnabled(false);
            pestana->hide();
        }
        if (QFrame* forma = Carpeta(i))
            forma->hide();
    }
    if (QLabel* cod = LbCod())
        cod->hide();
    cbReg_ = new QComboBox(this);
    cbReg_->setObjectName(QStringLiteral("CbReg"));
    cbTipo_ = new QComboBox(this);
    cbTipo_->setObjectName(QStringLiteral("CbTipo"));
    lbCodigo_ = new QLabel(this);
    lbCodigo_->setObjectName(QStringLiteral("LbCodigo"));
    cbReg_->setGeometry(12, 12, 140, 22);
    cbTipo_->setGeometry(160, 12, 140, 22);
    if (QLineEdit* epigrafe = Cmp(0))
        lbCodigo_->setGeometry(epigrafe->geometry());
    cbReg_->installEventFilter(this);
    cbTipo_->installEventFilter(this);
}

Epigrafes::~Epigrafes() {
    cerrarFicheros();
}

void Epigrafes::cerrarFicheros() {
    const bool abierta = legal_.isOpen();
    try {
        if (rs_.isOpen())
            rs_.close();
    } catch (const ErrorSistema&) {
    }
    rs_ = Recordset();
    try {
        if (legal_.isOpen())
            legal_.close();
    } catch (const ErrorSistema&) {
    }
    legal_ = BaseDatos();
    // The program reads the epigraphs from the user's copy from now on.
    if (abierta && DbLegal.isOpen() && RutaLegal() != DbLegal.name()) {
        try {
            ReabrirLegal();
        } catch (const ErrorSistema& e) {
            TratarError(objectName(), QStringLiteral("Form_Unload()"), e, RutaLegal());
        }
    }
}

void Epigrafes::descargar() {
    cerrarFicheros();
    VentanaFichero::descargar();
}

bool Epigrafes::AbrirFicheros() {
    const TablaEpigrafes* t = DeTag(tag_);
    if (!t)
        return false;
    const QString procedimiento = QStringLiteral("AbrirFicheros%()");
    const QString copia = RutaLegalUsuario();
    if (!ConReintento(objectName(), procedimiento, copia, [&] {
            AsegurarCopiaLegal();
            legal_ = AbrirLegal(copia, false);
        }))
        return false;
    const QString tabla = QString::fromLatin1(t->tabla);
    const auto abierto = ConReintento(objectName(), procedimiento, tabla, [&] {
        Recordset rs = legal_.openRecordset(tabla, TipoRecordset::Tabla, 0,
                                            BloqueoRecordset::Optimista);
        rs.setIndex(QStringLiteral("Principal"));
        return rs;
    });
    if (!abierto)
        return false;
    rs_ = *abierto;
    return true;
}

bool Epigrafes::abrir() {
    IniFormularioMnt(*this);
    DefineCamposMnt(*this);
    if (!AbrirFicheros())
        return true; // stays open and empty until the user closes it
    const TablaEpigrafes* t = DeTag(tag_);
    registro_ = QString::fromLatin1(t->registro);
    cbReg_->addItem(QString::fromUtf8(t->rotulo));
    cbReg_->setCurrentIndex(0);
    cbReg_->setEnabled(false);
    setWindowTitle(QStringLiteral("Epígrafes ") + QString::fromUtf8(t->rotulo));
    cbTipo_->addItems({QStringLiteral("EMPRESARIAL"), QStringLiteral("AGRARIA")});
    cbTipo_->setCurrentIndex(0);
    if (!iniciar()) {
        descargar();
        return false;
    }
    PunteroPorDefecto();
    return true;
}

void Epigrafes::modoConsulta() {
    nuevo_ = false;
    HabilitarCampos(*this, true);
    HabilitarBotones(*this, true);
    if (QLabel* nuevo = LbOp(3))
        nuevo->setEnabled(true);
    lbCodigo_->setText(Cmp(0)->text());
    lbCodigo_->show();
    Cmp(0)->hide();
}

bool Epigrafes::iniciar() {
    if (!rs_.isOpen())
        return false;
    bool hay = false;
    try {
        hay = rs_.recordCount() > 0;
    } catch (const ErrorSistema&) {
    }
    if (hay) {
        try {
            rs_.moveFirst();
        } catch (const ErrorSistema&) {
        }
        RegPresentar(*this, rs_);
        RegPresentar2();
        modoConsulta();
        return true;
    }
    if (!PreguntarCrearRegistro())
        return false;
    nuevoEpigrafe();
    return true;
}

void Epigrafes::RegPresentar2() {
    lbCodigo_->setText(Cmp(0)->text());
    QString tipo;
    try {
        tipo = rs_.value(QStringLiteral("Tipo")).toString();
    } catch (const ErrorSistema&) {
    }
    cbTipo_->setCurrentIndex(tipo == u"E" ? 0 : 1);
    cbTipo_->setEnabled(false);
}

QString Epigrafes::tipoElegido() const {
    return cbTipo_->currentText() == u"EMPRESARIAL" ? QStringLiteral("E") : QStringLiteral("A");
}

void Epigrafes::nuevoEpigrafe() {
    if (hayRegistros() && !RegGrabar(*this, &rs_))
        return;
    LimpiarCampos(*this);
    nuevo_ = true;
    HabilitarCampos(*this, false);
    HabilitarBotones(*this, false);
    if (QLabel* nuevo = LbOp(3))
        nuevo->setEnabled(false);
    cbTipo_->setEnabled(true);
    Cmp(0)->show();
    Cmp(0)->setEnabled(true);
    lbCodigo_->hide();
    Cmp(0)->setFocus();
}

bool Epigrafes::RegNuevo() {
    PunteroEspera espera;
    const QString epigrafe = Cmp(0)->text().trimmed();
    const QString tipo = tipoElegido();
    const QString moneda = MonedaActual();
    const bool anadido = ConReintento(objectName(), QStringLiteral("RegNuevo%()"), rs_.name(), [&] {
        rs_.addNew();
        try {
            rs_.setValue(QStringLiteral("Moneda"), moneda);
            rs_.setValue(QStringLiteral("Registro"), registro_);
            rs_.setValue(QStringLiteral("Tipo"), tipo);
            rs_.setValue(QStringLiteral("Epigrafe"), epigrafe);
            IniCamposRegistro(rs_, TextoInicial::Vacio);
            rs_.update();
        } catch (const ErrorSistema&) {
            // A half-filled row must not reach the table through a later update.
            try {
                rs_.cancelUpdate();
            } catch (const ErrorSistema&) {
            }
            throw;
        }
    });
    if (!anadido || !BuscarClave4(moneda, registro_, tipo, epigrafe, rs_))
        return false;
    MostrarNumRegistros(*this, &rs_);
    RegPresentar(*this, rs_);
    RegPresentar2();
    modoConsulta();
    return true;
}

bool Epigrafes::regGrabar() {
    return nuevo_ ? tomarEpigrafe() : VentanaFichero::regGrabar();
}

bool Epigrafes::tomarEpigrafe() {
    const QString epigrafe = Cmp(0)->text().trimmed();
    if (epigrafe.isEmpty()) return true; // nothing typed, nothing to add
    if (BuscarClave4(MonedaActual(), registro_, tipoElegido(), epigrafe, rs_)) {
        Dialogos::Informacion(QStringLiteral("El epígrafe ya existe."));
        // The search moved the table: back to nothing shown, the user goes on typing.
        return false;
    }
    return RegNuevo();
}

void Epigrafes::LbOp_Click(int indice) {
    QLabel* op = LbOp(indice);
    if (!op || !op->isEnabled() || op->isHidden())
        return;
    switch (indice) {
    case 0:
        if (!GrabarAntesDeSalir(*this))
            descargar();
        else if (Cmp(0)->isVisible())
            Cmp(0)->setFocus();
        else if (Cmp(1)->isEnabled())
            Cmp(1)->setFocus();
        break;
    case 1:
        if (RegEliminar(*this, rs_))
            RegPresentar2();
        else
            descargar();
        break;
    case 2:
        RegGrabar(*this, &rs_);
        break;
    case 3:
        nuevoEpigrafe();
        break;
    default:
        break;
    }
    PunteroPorDefecto();
}

PeticionBrw Epigrafes::brwRegistro(Recordset& rs) {
    PeticionBrw peticion;
    peticion.nombre = rs.name();
    peticion.claveCompleta = true;
    return peticion;
}

void Epigrafes::situarEnElegido(Recordset& rs, const RespuestaBrw& respuesta) {
    rs.seek(QStringLiteral(">="),
            {MonedaActual(), respuesta.campo(0), respuesta.campo(1), respuesta.campo(2)});
}

void Epigrafes::LbMov_Click(int indice) {
    QLabel* mov = LbMov(indice);
    if (!mov || !mov->isEnabled() || !rs_.isOpen())
        return;
    {
        PunteroEspera espera;
        if (!RegGrabar(*this, &rs_))
            return;
        ValorBrw = QStringLiteral("X");
        RegSituar(indice, *this, rs_);
        RegPresentar(*this, rs_);
        RegPresentar2();
        lbCodigo_->setText(Cmp(0)->text());
    }
    PunteroPorDefecto();
}

bool Epigrafes::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const Qt::KeyboardModifiers estado =
            tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const bool intro = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        const bool esc = tecla->key() == Qt::Key_Escape;
        if (objeto == cbReg_ || objeto == cbTipo_) {
            if (intro) {
                if (objeto == cbReg_)
                    cbTipo_->setFocus();
                else if (Cmp(0)->isVisible())
                    Cmp(0)->setFocus();
                return true;
            }
            if (esc) {
                if (!iniciar())
                    descargar();
                return true;
            }
        } else if (objeto == Cmp(0) && estado == Qt::NoModifier && (intro || esc)) {
            if (esc) {
                if (!iniciar())
                    descargar();
                return true;
            }
            if (Cmp(0)->text().trimmed().isEmpty())
                QApplication::beep();
            else
                tomarEpigrafe();
            return true;
        }
    }
    return VentanaFichero::eventFilter(objeto, evento);
}

void RegistrarVentanaEpigrafes() {
    Opciones::Registrar(QStringLiteral("Epigrafes"), [](const Apertura& apertura) {
        Epigrafes ventana(apertura.tag, QApplication::activeWindow());
        ventana.setWindowModality(Qt::ApplicationModal);
        ventana.show();
        if (ventana.abrir())
            EsperarVentanaCerrada(&ventana);
    });
}
