#include "platform/ui/selec_dir.h"

#include "platform/sistema/programas.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/puntero.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

namespace {

const QString kPadre = QStringLiteral("..");

QString SinBarraFinal(QString ruta) {
    while (ruta.size() > 1 && ruta.endsWith(u'/'))
        ruta.chop(1);
    return ruta;
}

// The drives of the list: the root, the home directory and the volumes mounted for the user.
QStringList Unidades() {
    QStringList unidades = {QStringLiteral("/"), QDir::homePath()};
    for (const QStorageInfo& volumen : QStorageInfo::mountedVolumes()) {
        const QString raiz = volumen.rootPath();
        if (volumen.isValid() && !unidades.contains(raiz) &&
            (raiz.startsWith(QStringLiteral("/media/")) ||
             raiz.startsWith(QStringLiteral("/mnt/")) ||
             raiz.startsWith(QStringLiteral("/run/media/"))))
            unidades.append(raiz);
    }
    return unidades;
}

QLabel* Rotulo(const QString& texto, QWidget* destino, QWidget* padre) {
    auto* rotulo = new QLabel(texto, padre);
    rotulo->setBuddy(destino);
    return rotulo;
}

} // namespace

SelecDir::SelecDir(QWidget* parent) : QDialog(parent) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("SelecDir"));
    setWindowTitle(QStringLiteral("Seleccionar un directorio"));
    setModal(true);

    drive1_ = new QComboBox(this);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    for (const QString& unidad : Unidades())
        drive1_->addItem(unidad, unidad);
    dir1_ = new QListWidget(this);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    file1_ = new QListWidget(this);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->setSelectionMode(QAbstractItemView::NoSelection);
    cmp_ = new QLineEdit(this);
    cmp_->setObjectName(QStringLiteral("Cmp"));

    auto* botones = new QDialogButtonBox(this);
    auto* aceptar = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("CmAceptar"));
    aceptar->setDefault(true);
    auto* cancelar = botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("CmCancelar"));

    pregunta_ = new QLabel(this);
    pregunta_->setObjectName(QStringLiteral("LbPregunta"));
    QFont negrita = pregunta_->font();
    negrita.setBold(true);
    pregunta_->setFont(negrita);
    pregunta_->hide();

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(pregunta_, 0, 0, 1, 2);
    rejilla->addWidget(Rotulo(QStringLiteral("&Unidades de disco"), drive1_, this), 1, 0);
    rejilla->addWidget(drive1_, 2, 0);
    rejilla->addWidget(Rotulo(QStringLiteral("&Directorios disponibles"), dir1_, this), 3, 0);
    rejilla->addWidget(dir1_, 4, 0);
    rejilla->addWidget(Rotulo(QStringLiteral("Lista de &Ficheros"), file1_, this), 1, 1);
    rejilla->addWidget(file1_, 2, 1, 3, 1);
    rejilla->addWidget(Rotulo(QStringLiteral("Directorio &seleccionado"), cmp_, this), 5, 0, 1, 2);
    rejilla->addWidget(cmp_, 6, 0, 1, 2);
    rejilla->addWidget(botones, 7, 0, 1, 2);
    resize(520, 380);

    connect(drive1_, &QComboBox::activated, this, &SelecDir::cambiarUnidad);
    connect(dir1_, &QListWidget::currentRowChanged, this, &SelecDir::elegirDirectorio);
    connect(dir1_, &QListWidget::itemActivated, this, [this](QListWidgetItem* elemento) {
        irA(elemento->data(Qt::UserRole).toString(), true);
    });
    connect(cmp_, &QLineEdit::textEdited, this, &SelecDir::textoCambiado);
    connect(botones, &QDialogButtonBox::accepted, this, &SelecDir::aceptar);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void SelecDir::setPregunta(const QString& pregunta) {
    pregunta_->setText(pregunta);
    pregunta_->setVisible(!pregunta.isEmpty());
}

void SelecDir::setPatron(const QString& patron) {
    patron_ = patron.isEmpty() ? QStringLiteral("*.*") : patron;
    if (!actual_.isEmpty()) mostrarFicheros(actual_);
}

void SelecDir::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_) return;
    activada_ = true;
    CentrarFormulario(this);
    PunteroPorDefecto();
    respuesta_.clear();
    if (!tag_.isEmpty() && QFileInfo(tag_).isDir()) {
        irA(SinBarraFinal(tag_), false);
        cmp_->setText(tag_);
    } else {
        tag_.clear();
        irA(QDir::currentPath(), true);
    }
}

int SelecDir::unidadDe(const QString& directorio) const {
    int mejor = 0;
    qsizetype largo = 0;
    for (int i = 0; i < drive1_->count(); ++i) {
        const QString raiz = drive1_->itemData(i).toString();
        const bool dentro =
            directorio == raiz || raiz == u'/' || directorio.startsWith(raiz + u'/');
        if (dentro && raiz.size() > largo) {
            mejor = i;
            largo = raiz.size();
        }
    }
    return mejor;
}

void SelecDir::irA(const QString& directorio, bool ponerTexto) {
    moviendo_ = true;
    actual_ = QDir::cleanPath(directorio);
    drive1_->setCurrentIndex(unidadDe(actual_));
    dir1_->clear();
    if (actual_ != u'/') {
        auto* padre = new QListWidgetItem(kPadre, dir1_);
        padre->setData(Qt::UserRole, QFileInfo(actual_).absolutePath());
    }
    const QDir dir(actual_);
    for (const QString& nombre :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* elemento = new QListWidgetItem(nombre, dir1_);
        elemento->setData(Qt::UserRole, dir.filePath(nombre));
    }
    mostrarFicheros(actual_);
    if (ponerTexto) cmp_->setText(actual_);
    moviendo_ = false;
}

void SelecDir::cambiarUnidad(int indice) {
    const QString raiz = drive1_->itemData(indice).toString();
    if (!QFileInfo(raiz).isDir() || !QFileInfo(raiz).isReadable()) {
        Dialogos::Mensaje(QStringLiteral("La unidad no está disponible."),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("Información       "));
        drive1_->setCurrentIndex(unidadDe(actual_));
        return;
    }
    irA(raiz, true);
}

void SelecDir::elegirDirectorio(int fila) {
    if (moviendo_ || fila < 0) return;
    const QString elegido = dir1_->item(fila)->data(Qt::UserRole).toString();
    mostrarFicheros(elegido);
    cmp_->setText(elegido);
}

void SelecDir::mostrarFicheros(const QString& directorio) {
    file1_->clear();
    const QFileInfoList ficheros =
        QDir(directorio).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fichero : ficheros) {
        if (CoincidePatron(fichero, patron_)) file1_->addItem(fichero.fileName());
    }
}

void SelecDir::textoCambiado(const QString& texto) {
    if (!texto.isEmpty() && QFileInfo(texto).isDir()) irA(texto, false);
}

void SelecDir::aceptar() {
    respuesta_ = cmp_->text();
    accept();
}

QString SelecDir::Elegir(const QString& titulo, const QString& inicio, const QString& patron,
                         const QString& pregunta) {
    const QString caption = titulo.isEmpty() ? QStringLiteral("Seleccionar un directorio") : titulo;
    if (Dialogos::Servicio* servicio = Dialogos::Instalado())
        return servicio->elegirDirectorio(caption, inicio).value_or(QString());
    SelecDir ventana;
    ventana.setWindowTitle(caption);
    ventana.setTag(inicio);
    ventana.setPatron(patron);
    ventana.setPregunta(pregunta);
    ventana.exec();
    return ventana.respuesta();
}
