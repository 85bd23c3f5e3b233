#include "launcher/cambiar_dir.h"

#include "launcher/aplicaciones_vub.h"
#include "platform/ini/directorios_familia.h"
#include "platform/ini/ini.h"
#include "platform/shell/documentos.h"
#include "platform/sistema/programas.h"
#include "platform/text/cp1252.h"
#include "platform/ui/crear_directorio.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"
#include "platform/ui/selec_dir.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace Vub {

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kTitulo = QStringLiteral("Información");

void Avisar(const QString& texto) {
    Dialogos::Mensaje(texto, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion, kTitulo);
}

// A name the 1252 INI file cannot hold would be read back as another directory.
bool Registrable(const QString& directorio) {
    if (RepresentableEnCp1252(directorio)) return true;
    Avisar(QStringLiteral("El nombre del directorio\n\n") + directorio +
           QStringLiteral("\n\ntiene caracteres que no se pueden guardar en el fichero de "
                          "configuración VUB.INI.\nSeleccione un directorio cuyo nombre no tenga "
                          "esos caracteres."));
    return false;
}

} // namespace

CambiarDir::CambiarDir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CambiarDir"));
    setWindowTitle(QStringLiteral("Cambiar Directorio de Datos"));
    setModal(true);

    auto* rejilla = new QGridLayout(this);
    const QString rotulos[2] = {QStringLiteral("Directorio donde están los datos"),
                                QStringLiteral("Directorio donde están instalados los programas "
                                               "(*.EXE)")};
    const QString ayudas[2] = {QStringLiteral(" Cambiar el directorio de datos ... "),
                               QStringLiteral(" Cambiar el directorio de programas ... ")};
    for (int i = 0; i < 2; ++i) {
        // The program directory first on the window, as the user reads it.
        const int fila = i == 1 ? 0 : 2;
        cmp_[i] = new QLineEdit(this);
        cmp_[i]->setObjectName(QStringLiteral("Cmp%1").arg(i));
        cmp_[i]->setMinimumWidth(360);
        cmp_[i]->installEventFilter(this);
        image_[i] = new QToolButton(this);
        image_[i]->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        image_[i]->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        image_[i]->setToolTip(ayudas[i]);
        image_[i]->setAutoRaise(true);
        img_[i] = new QToolButton(this);
        img_[i]->setObjectName(QStringLiteral("Img%1").arg(i));
        img_[i]->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        img_[i]->setToolTip(QStringLiteral(" Ver el contenido de este directorio ... "));
        img_[i]->setAutoRaise(true);
        auto* rotulo = new QLabel(rotulos[i], this);
        rotulo->setBuddy(cmp_[i]);
        rejilla->addWidget(rotulo, fila, 0, 1, 3);
        rejilla->addWidget(cmp_[i], fila + 1, 0);
        rejilla->addWidget(image_[i], fila + 1, 1);
        rejilla->addWidget(img_[i], fila + 1, 2);
        connect(image_[i], &QToolButton::clicked, this, [this, i] { elegir(i); });
        connect(img_[i], &QToolButton::clicked, this,
                [this, i] { Documentos::Abrir(cmp_[i]->text().trimmed()); });
    }

    auto* botones = new QDialogButtonBox(this);
    cmAceptar_ = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    cmAceptar_->setObjectName(QStringLiteral("CmAceptar"));
    cmAceptar_->setDefault(true);
    cmSalir_ = botones->addButton(QStringLiteral("&Salir"), QDialogButtonBox::RejectRole);
    cmSalir_->setObjectName(QStringLiteral("CmSalir"));
    rejilla->addWidget(botones, 4, 0, 1, 3);
    connect(botones, &QDialogButtonBox::accepted, this, [this] {
        if (ValidarDirectorios()) accept();
    });
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CambiarDir::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_) return;
    activada_ = true;
    CentrarFormulario(this);
    const QString programa =
        LeerDirectorioOPorDefecto(QStringLiteral("PathAplicacion"), CarpetaLanzador());
    cmp_[1]->setText(programa);
    cmp_[0]->setText(LeerDirectorioOPorDefecto(QStringLiteral("PathDatos"),
                                               CarpetaDatosPorDefecto(CarpetaLanzador())));
}

bool CambiarDir::eventFilter(QObject* objeto, QEvent* evento) {
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    // After the focus settles, or the click that brought it would undo the selection.
    if (campo && evento->type() == QEvent::FocusIn)
        QTimer::singleShot(0, campo, &QLineEdit::selectAll);
    return QDialog::eventFilter(objeto, evento);
}

void CambiarDir::elegir(int indice) {
    QLineEdit* campo = cmp_[indice];
    QString inicio = campo->text().trimmed();
    QString respuesta;
    {
        const PunteroEspera espera;
        if (indice == 1) {
            // Where the launcher runs is where the programs are most likely installed.
            if (inicio.isEmpty()) inicio = CarpetaLanzador();
            respuesta = SelecDir::Elegir(QString(), inicio, QStringLiteral("*.EXE"));
        } else {
            if (inicio.isEmpty()) inicio = QStringLiteral("/");
            respuesta = SelecDir::Elegir(QString(), inicio);
        }
    }
    if (!respuesta.isEmpty()) campo->setText(respuesta);
    campo->setFocus();
}

bool CambiarDir::ValidarDirectorios() {
    QLineEdit* programas = cmp_[1];
    QLineEdit* datos = cmp_[0];
    const auto rechazar = [](QLineEdit* campo) {
        campo->setFocus();
        return false;
    };
    if (programas->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Se ha de informar un directorio de programas."));
        return rechazar(programas);
    }
    programas->setText(ConBarraFinal(programas->text()));
    // A relative directory would depend on where the launcher happened to be started.
    if (!QFileInfo(programas->text()).isAbsolute() ||
        BuscarPrograma(programas->text(), EjecutableLanzador()).isEmpty()) {
        Avisar(QStringLiteral("En el directorio de programas seleccionado no están instaladas\n"
                              "las aplicaciones de VUB Informática."));
        return rechazar(programas);
    }
    if (!Registrable(programas->text())) return rechazar(programas);
    GrabarIni(kFicheroIniFamilia, kGeneral, QStringLiteral("PathAplicacion"), programas->text());

    if (datos->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Se ha de informar el directorio de datos."));
        return rechazar(datos);
    }
    datos->setText(ConBarraFinal(datos->text()));
    // As the main program reads it: a relative data directory lies in the program directory.
    if (!QFileInfo(datos->text()).isAbsolute()) datos->setText(programas->text() + datos->text());
    if (!Registrable(datos->text())) return rechazar(datos);
    if (!QFileInfo(datos->text()).isDir()) {
        if (Dialogos::Mensaje(QStringLiteral("El directorio de datos no existe. ¿Desea crearlo "
                                             "ahora?"),
                              Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                              kTitulo) != Dialogos::Respuesta::Si)
            return rechazar(datos);
        if (!CrearDirectorio(datos->text())) return rechazar(datos);
    }
    GrabarIni(kFicheroIniFamilia, kGeneral, QStringLiteral("PathDatos"), datos->text());
    return true;
}

} // namespace Vub
