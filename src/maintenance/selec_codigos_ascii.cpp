#include "maintenance/selec_codigos_ascii.h"

#include "core/aplicacion_guardada.h"
#include "core/globales.h"
#include "core/propiedades_control.h"
#include "core/rutinas_ventanas.h"
#include "platform/text/cp1252.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kTituloTraspaso = QStringLiteral("Traspaso de Códigos");
// The [Control] section is the first three lines of the file: reading its head is enough, and a
// large or endless file costs no more than that.
constexpr qint64 kCabecera = 8192;
constexpr int kOmitidosMostrados = 20;

// The [Control] keys of the head of a file, keys upper-cased.
QMap<QString, QString> SeccionControl(const QByteArray& cabeza) {
    QMap<QString, QString> claves;
    QString texto = DecodificarCp1252(cabeza);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    bool dentro = false;
    for (const QString& bruta : texto.split(u'\n')) {
        const QString linea = bruta.trimmed();
        if (linea.startsWith(u'[')) {
            if (dentro)
                break;
            dentro = linea.compare(QStringLiteral("[Control]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype igual = linea.indexOf(u'=');
        if (dentro && igual > 0) {
            const QString clave = linea.left(igual).trimmed().toUpper();
            if (!claves.contains(clave))
                claves.insert(clave, linea.mid(igual + 1).trimmed());
        }
    }
    return claves;
}

// The head of an ordinary file. The type is checked on the file opened, without waiting and without
// following a link: a pipe or a device put in the file's place after the listing would otherwise
// hold the window until somebody wrote to it.
std::optional<QByteArray> LeerCabeza(const QString& ruta, QString& motivo) {
    const QString noNormal = QStringLiteral("no es un fichero normal");
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW |
                                                                  O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        motivo = errno == ELOOP ? noNormal : QStringLiteral("no se puede leer");
        return std::nullopt;
    }
    struct stat datos {};
    if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode)) {
        ::close(fd);
        motivo = noNormal;
        return std::nullopt;
    }
    QByteArray cabeza(kCabecera, Qt::Uninitialized);
    qsizetype leidos = 0;
    while (leidos < cabeza.size()) {
        const ssize_t n = ::read(fd, cabeza.data() + leidos, static_cast<size_t>(cabeza.size() - leidos));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            motivo = QStringLiteral("no se puede leer");
            return std::nullopt;
        }
        if (n == 0) break;
        leidos += n;
    }
    ::close(fd);
    cabeza.truncate(leidos);
    return cabeza;
}

} // namespace

bool CodigoValido(const QString& codigo) {
    if (codigo.isEmpty() || codigo.size() > 9 || codigo.trimmed() != codigo ||
        !RepresentableEnCp1252(codigo))
        return false;
    return std::none_of(codigo.begin(), codigo.end(), [](QChar c) {
        return c == u'.' || c == u'|' || c == u',' || c.category() == QChar::Other_Control;
    });
}

FicherosIntercambio BuscarFicherosIntercambio(const QString& directorio) {
    FicherosIntercambio resultado;
    const QString identificador = QStringLiteral("..RUK%1..").arg(kAnyoFiscal);
    const QFileInfoList entradas = QDir(directorio).entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    // ".RUK" files first, so that an older ".DAT" of the same code gives way to them.
    QFileInfoList ficheros;
    for (const QString& extension : {QStringLiteral("RUK"), QStringLiteral("DAT")}) {
        for (const QFileInfo& f : entradas) {
            if (f.fileName().size() > 4 && f.fileName().at(f.fileName().size() - 4) == u'.' &&
                f.fileName().right(3).compare(extension, Qt::CaseInsensitive) == 0)
                ficheros.append(f);
        }
    }
    const auto omitir = [&](const QFileInfo& f, const QString& motivo) {
        resultado.omitidos.append(f.fileName() + QStringLiteral(": ") + motivo);
    };
    QStringList vistos;
    for (const QFileInfo& f : ficheros) {
        const QString codigo = f.fileName().chopped(4);
        QString motivo;
        const std::optional<QByteArray> cabeza = LeerCabeza(f.filePath(), motivo);
        if (!cabeza) {
            omitir(f, motivo);
            continue;
        }
        if (!CodigoValido(codigo)) {
            omitir(f, QStringLiteral("el nombre no es un código válido"));
            continue;
        }
        if (vistos.contains(codigo, Qt::CaseInsensitive)) {
            omitir(f, QStringLiteral("el código ya está en la lista"));
            continue;
        }
        const QMap<QString, QString> control = SeccionControl(*cabeza);
        if (control.value(QStringLiteral("IDENTIFICADOR")) != identificador) {
            omitir(f, QStringLiteral("no es un fichero de códigos de este ejercicio"));
            continue;
        }
        vistos.append(codigo);
        resultado.codigos.append({codigo, control.value(QStringLiteral("NOMBRE"))});
    }
    std::sort(resultado.codigos.begin(), resultado.codigos.end(),
              [](const CodigoIntercambio& a, const CodigoIntercambio& b) {
                  return a.codigo.compare(b.codigo, Qt::CaseInsensitive) < 0;
              });
    return resultado;
}

SelecCodigosASCII::SelecCodigosASCII(QWidget* padre) : QDialog(padre) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("SelecCodigosASCII"));
    setWindowTitle(QStringLiteral("Seleccionar Códigos"));
    setModal(true);

    auto* rotulo = new QLabel(QStringLiteral("Lista de códigos que se importarán"), this);
    rotulo->setObjectName(QStringLiteral("Lb1"));
    lista_ = new QListWidget(this);
    lista_->setObjectName(QStringLiteral("LsLimites"));
    lista_->setSelectionMode(QAbstractItemView::MultiSelection);
    lista_->setSortingEnabled(true);
    QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fija.setPointSize(9);
    lista_->setFont(fija);
    lista_->setEnabled(false);
    lista_->installEventFilter(this);
    auto* rotuloNum = new QLabel(QStringLiteral("Número de códigos"), this);
    rotuloNum->setObjectName(QStringLiteral("Lb0"));
    numCod_ = new QLabel(this);
    numCod_->setObjectName(QStringLiteral("LbNumCod"));

    const char* textos[3] = {"&Salir", "&Aceptar", "&Eliminar"};
    for (int i = 0; i < 3; ++i) {
        cmOp_[i] = new QPushButton(QString::fromUtf8(textos[i]), this);
        cmOp_[i]->setObjectName(QStringLiteral("CmOp%1").arg(i));
        cmOp_[i]->setAutoDefault(false);
    }
    cmOp_[1]->setDefault(true);
    cmOp_[1]->setEnabled(false);
    cmOp_[2]->setEnabled(false);

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(rotulo, 0, 0, 1, 2);
    rejilla->addWidget(lista_, 1, 0, 1, 2);
    rejilla->addWidget(rotuloNum, 2, 0);
    rejilla->addWidget(numCod_, 2, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmOp_[1]);
    botones->addWidget(cmOp_[2]);
    botones->addWidget(cmOp_[0]);
    rejilla->addLayout(botones, 3, 0, 1, 2);
    resize(480, 360);

    ConectarGuardado(cmOp_[1], &QPushButton::clicked, this, &SelecCodigosASCII::aceptar);
    ConectarGuardado(cmOp_[2], &QPushButton::clicked, this, &SelecCodigosASCII::eliminar);
    connect(cmOp_[0], &QPushButton::clicked, this, &QDialog::reject);
    CentrarFormulario(this);
}

void SelecCodigosASCII::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_)
        return;
    activada_ = true;
    origen_ = property("Parametros").toString();
    destino_ = Tag(this);
    // Closed once the window is up: closing it while it is being shown would leave the modal
    // loop waiting.
    if (!CargarCodigosASC())
        QTimer::singleShot(0, this, &QDialog::reject);
    PunteroPorDefecto();
}

bool SelecCodigosASCII::CargarCodigosASC() {
    const FicherosIntercambio encontrados = BuscarFicherosIntercambio(origen_);
    lista_->clear();
    for (const CodigoIntercambio& c : encontrados.codigos) {
        auto* linea = new QListWidgetItem(
            c.codigo.leftJustified(13, u' ', true) + QStringLiteral("  ") + c.nombre);
        linea->setData(Qt::UserRole, c.codigo);
        lista_->addItem(linea);
    }
    if (!encontrados.omitidos.isEmpty()) {
        QStringList mostrados = encontrados.omitidos.mid(0, kOmitidosMostrados);
        if (encontrados.omitidos.size() > kOmitidosMostrados)
            mostrados.append(QStringLiteral("... y %1 más.")
                                 .arg(encontrados.omitidos.size() - kOmitidosMostrados));
        PunteroPorDefecto();
        Dialogos::Mensaje(QStringLiteral("No se importarán estos ficheros de la partición "
                                         "origen:\r\r") +
                              mostrados.join(u'\r'),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion, kTituloTraspaso);
    }
    mostrarCuenta();
    if (lista_->count() == 0) {
        PunteroPorDefecto();
        Dialogos::Mensaje(QStringLiteral("En la partición origen:\r\r") + origen_ +
                              QStringLiteral("\r\rno se ha encontrado ningún código para "
                                             "traspasar ."),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion, kTituloTraspaso);
        return false;
    }
    // Only the first line starts selected: the selected lines are the ones struck out.
    lista_->clearSelection();
    lista_->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    lista_->setEnabled(true);
    cmOp_[1]->setEnabled(true);
    cmOp_[2]->setEnabled(true);
    lista_->setFocus();
    return true;
}

void SelecCodigosASCII::mostrarCuenta() {
    numCod_->setText(lista_->count() > 0 ? QString::number(lista_->count()) : QString());
}

bool SelecCodigosASCII::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lista_ && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        eliminar();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void SelecCodigosASCII::eliminar() {
    for (int i = lista_->count() - 1; i >= 0; --i) {
        if (lista_->item(i)->isSelected())
            delete lista_->takeItem(i);
    }
    if (lista_->count() > 0) {
        const int actual = std::max(0, lista_->currentRow());
        lista_->clearSelection();
        lista_->setCurrentRow(std::min(actual, lista_->count() - 1),
                              QItemSelectionModel::ClearAndSelect);
        lista_->setFocus();
    } else {
        cmOp_[1]->setEnabled(false);
        cmOp_[2]->setEnabled(false);
    }
    mostrarCuenta();
}

void SelecCodigosASCII::aceptar() {
    if (lista_->count() == 0)
        return;
    QStringList codigos;
    for (int i = 0; i < lista_->count(); ++i)
        codigos.append(lista_->item(i)->data(Qt::UserRole).toString());
    ValorBrw = codigos;
    accept();
}
