/*
 * A modal window copies a model's file from the scratch folder to a directory the user types or
 * picks, under a name the user may change. The constructor only builds and wires the controls.
 * activar runs once, from the first showEvent: it fills the name from tag_ and the directory from
 * [General] PathInternet, and shows the control for the 190 or the 347. grabar checks the name and
 * the directory, asks ImpedimentoCopia and PrepararDirectorioDestino, remembers the directory and
 * copies the file. It then either hands the copy to ConectarAEAT or closes the window; copia_ and
 * enviar_ keep the outcome for whoever reads them after exec.
 */
#include "forms/output/graba_telema.h"

#include "core/aplicacion_guardada.h"
#include "core/campos_entrada.h"
#include "core/filtro_campo.h"
#include "core/globales.h"
#include "core/rutinas_gen.h"
#include "core/rutinas_ventanas.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/output/conectar_aeat.h"
#include "maintenance/formato_campo.h"
#include "maintenance/seleccion_comun.h"
#include "platform/ini/ini.h"
#include "platform/sistema/directorios.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"
#include "platform/ui/selec_dir.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

GrabaTelema::GrabaTelema(const QString& tag, const QString& carpetaTrabajo, QWidget* parent)
    : QDialog(parent), tag_(tag), carpetaTrabajo_(carpetaTrabajo) {
    setObjectName(QStringLiteral("GrabaTelema"));
    setWindowTitle(QStringLiteral("Telemática"));
    setModal(true);

    lbTitulo_ = new QLabel(QStringLiteral("Soporte individual"), this);
    QFont grande = lbTitulo_->font();
    grande.setBold(true);
    lbTitulo_->setFont(grande);
    fichero_ = new QLineEdit(this);
    fichero_->setObjectName(QStringLiteral("Cmp0"));
    directorio_ = new QLineEdit(this);
    directorio_->setObjectName(QStringLiteral("Cmp1"));
    // Comes after fichero_ exists, because field 0 is what Cmp(0) returns.
    DefineCampo(*this, 0, 0, QStringLiteral("Fichero"), QStringLiteral("A13  "), QStringLiteral("@"));
    imBrw_ = CrearImBrw(this);
    ConectarGuardado(imBrw_, &QToolButton::clicked, this, &GrabaTelema::elegirDirectorio);
    chPdf_ = new QCheckBox(QStringLiteral("Imprimir PDF (No valido para su presentación)"), this);
    chPdf_->setObjectName(QStringLiteral("ChPdf"));
    // Hidden until activar knows the model; the same holds for enviarAeat_.
    chPdf_->hide();

    enviarAeat_ = new QPushButton(QStringLiteral("&Enviar AEAT"), this);
    enviarAeat_->setObjectName(QStringLiteral("CmOp1"));
    enviarAeat_->hide();
    grabar_ = new QPushButton(QStringLiteral("&Grabar "), this);
    grabar_->setObjectName(QStringLiteral("CmOp2"));
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    salir_->setObjectName(QStringLiteral("CmOp0"));
    // With no auto-default button, Enter in a box presses no button and is left to the boxes' own
    // keyboard handling.
    for (QPushButton* b : {enviarAeat_, grabar_, salir_}) b->setAutoDefault(false);
    // The numbers passed to grabar match CmOp: 1 is "&Enviar AEAT" and 2 is "&Grabar ".
    ConectarGuardado(enviarAeat_, &QPushButton::clicked, this, [this] { grabar(1); });
    ConectarGuardado(grabar_, &QPushButton::clicked, this, [this] { grabar(2); });
    connect(salir_, &QPushButton::clicked, this, &QDialog::reject);

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("Fichero"), this), 0, 0);
    rejilla->addWidget(fichero_, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Directorio"), this), 1, 0);
    rejilla->addWidget(directorio_, 1, 1);
    rejilla->addWidget(imBrw_, 1, 2);
    rejilla->setColumnMinimumWidth(1, fontMetrics().averageCharWidth() * 40);
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    for (QPushButton* b : {enviarAeat_, grabar_, salir_}) pie->addWidget(b);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(lbTitulo_);
    todo->addLayout(rejilla);
    todo->addWidget(chPdf_);
    todo->addLayout(pie);

    // The keyboard of the data fields: Enter, Down and Up move, the name takes what its format
    // allows; entering a box selects its text.
    for (QLineEdit* campo : {fichero_, directorio_}) {
        FiltroCampo::Instalar(campo);
        campo->installEventFilter(this);
    }
    AjustarAPantalla(this);
}

QLineEdit* GrabaTelema::Cmp(int indice) const {
    return indice == 0 ? fichero_ : indice == 1 ? directorio_ : nullptr;
}

QPushButton* GrabaTelema::CmOp(int indice) const {
    switch (indice) {
    case 0: return salir_;
    case 1: return enviarAeat_;
    case 2: return grabar_;
    default: return nullptr;
    }
}

void GrabaTelema::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Filled here rather than in the constructor, and only once (activada_), so showing the window
    // again keeps what the user typed.
    activar();
}

void GrabaTelema::activar() {
    if (activada_) return;
    activada_ = true;
    CentrarFormulario(this);
    PunteroPorDefecto();
    fichero_->setText(tag_);
    // Only a 7-character tag such as "190.LAS" or "347.LAS" sets modelo_. Any other tag leaves it
    // empty and keeps both model controls hidden.
    if (tag_.size() == 7) {
        if (tag_.startsWith(u"190")) {
            modelo_ = QStringLiteral("190");
            enviarAeat_->show();
        } else if (tag_.startsWith(u"347")) {
            modelo_ = QStringLiteral("347");
            chPdf_->show();
        }
    }
    // As the user typed it. A blank one stays blank: the scratch folder is emptied when the
    // session ends, and a file saved there would go with it.
    directorio_->setText(LeerIniLargo(FicheroIni, QStringLiteral("General"), QStringLiteral("PathInternet")));
    fichero_->setFocus();
}

bool GrabaTelema::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == fichero_ || objeto == directorio_) {
        // The cast holds because objeto is one of the two boxes.
        auto* campo = static_cast<QLineEdit*>(objeto);
        if (evento->type() == QEvent::FocusIn) {
            SeleccionarTexto(campo);
        } else if (evento->type() == QEvent::KeyPress && campo == directorio_) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            // Only plain Ctrl counts, so Ctrl+Shift+L is not taken. Returning true keeps the key
            // from reaching the box.
            if (tecla->key() == Qt::Key_L && tecla->modifiers() == Qt::ControlModifier) {
                elegirDirectorio();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void GrabaTelema::elegirDirectorio() {
    const QString elegido =
        SelecDir::Elegir(QStringLiteral("Seleccionar la Partición donde se desea copiar el archivo"),
                         Directorios::Documentos(), QStringLiteral("*.*"));
    // An empty answer is a cancel and leaves the box as it was. A trailing '/' is added so the
    // directory and the name can be joined directly.
    if (!elegido.isEmpty()) directorio_->setText(elegido.endsWith(u'/') ? elegido : elegido + u'/');
}

void GrabaTelema::grabar(int boton) {
    const QString fichero = fichero_->text().trimmed();
    if (fichero.isEmpty()) {
        Dialogos::Informacion(QStringLiteral("El nombre del fichero debe estar informado."));
        fichero_->setFocus();
        return;
    }
    QString directorio = directorio_->text().trimmed();
    if (directorio.isEmpty()) {
        Dialogos::Informacion(QStringLiteral("El directorio debe estar informado."));
        directorio_->setFocus();
        return;
    }
    // Written back so that the box and the INI hold the same path, ending in '/'.
    if (!directorio.endsWith(u'/')) directorio += u'/';
    directorio_->setText(directorio);
    // If no name matches, the path is built anyway so that ImpedimentoCopia reports the missing
    // file.
    QString origen = Directorios::BuscarSinMayusculas(carpetaTrabajo_, tag_);
    if (origen.isEmpty()) origen = carpetaTrabajo_ + tag_;
    // Told before a directory is made or remembered for it.
    const QString impedimento = ImpedimentoCopia(origen, directorio + fichero);
    if (!impedimento.isEmpty()) {
        Dialogos::Mensaje(impedimento, Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                          QStringLiteral("Información"));
        return;
    }
    switch (PrepararDirectorioDestino(directorio)) {
    case DirectorioDestino::Existe:
        break;
    case DirectorioDestino::Rechazado:
        directorio_->setFocus();
        return;
    // The focus does not move, because the failure was already reported when the directory could
    // not be created.
    case DirectorioDestino::NoCreado:
        return;
    }
    // Stored once the directory exists and before the copy, so the directory is remembered even
    // when the copy then fails or is refused.
    GrabarIni(FicheroIni, QStringLiteral("General"), QStringLiteral("PathInternet"), directorio);
    {
        // The wait cursor lasts only for the copy and is gone before any message below.
        PunteroEspera espera;
        copia_ = CopiarFicheroTelematico(origen, directorio, fichero);
    }
    if (copia_.rechazado) {
        // The file kept: another name can be typed.
        fichero_->setFocus();
        return;
    }
    // The window stays open with what was typed, so the user can correct it and try again.
    if (!copia_.copiado) {
        Dialogos::Mensaje(copia_.fallo, Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                          QStringLiteral("Información"));
        return;
    }
    // Only the taxpayer-free models 190 and 347 come here: the agency's pages need no more than
    // the scratch folder for the post's page.
    EntornoTelematico entorno;
    entorno.carpetaTrabajo = carpetaTrabajo_;
    // The agency prints the 347's PDF from the copy; the window stays for the file itself.
    if (modelo_ == u"347" && chPdf_->isChecked()) {
        ConectarAEAT(copia_.rutaDestino, modelo_, 0, entorno);
        return;
    }
    // enviar_ is set only here, after a successful copy; button 1 is visible only for the 190.
    enviar_ = boton == 1;
    if (enviar_) {
        AvisarFicheroGrabado(copia_.rutaDestino);
        ConectarAEAT(copia_.rutaDestino, modelo_, 4, entorno);
    }
    else
        Dialogos::Informacion(QStringLiteral("El proceso de grabación ha terminado."));
    // The window closes both after a send and after a plain save; copia() and enviar() then report
    // what happened.
    accept();
}

void AbrirGrabaTelema(const QString& modelo, QWidget* padre) {
    // The window lives on the stack and exec blocks until it closes, so its copia_ and enviar_ are
    // not read here.
    GrabaTelema ventana(FicheroDirecto(modelo), DirectorioTemporal(), padre);
    ventana.exec();
}
