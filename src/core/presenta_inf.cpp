#include "core/presenta_inf.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/impresion.h"
#include "core/rutinas_mail.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "platform/text/cp1252.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/twips.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

QString TextoInformacion(const QString& ruta) {
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly))
        return QString();
    QString texto;
    const QString leido = DecodificarCp1252(fichero.readAll());
    if (leido.isEmpty())
        return texto;
    QStringList lineas = leido.split(u'\n');
    // A final line break ends the last line; it opens no line of its own.
    if (lineas.last().isEmpty())
        lineas.removeLast();
    for (QString linea : lineas) {
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        texto += QStringLiteral("     ") + linea + u'\n';
    }
    return texto;
}

PresentaInf::PresentaInf(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("PresentaInf"));
    setWindowTitle(QStringLiteral("Presentar Información"));
    setModal(true);
    resize(640, 480);

    cmp_ = new QPlainTextEdit(this);
    cmp_->setObjectName(QStringLiteral("Cmp0"));
    cmp_->setReadOnly(true);
    cmp_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmp_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont letra = cmp_->font();
    letra.setPointSizeF(8.25);
    cmp_->setFont(letra);
    QPalette paleta = cmp_->palette();
    paleta.setColor(QPalette::Base, ColorDesdeBgr(0xD5EEFC));
    cmp_->setPalette(paleta);

    const char* titulos[] = {"&Cancelar", "&Imprimir", "&Ayuda"};
    for (int i = 0; i < 3; ++i) {
        cm_[i] = new QPushButton(QString::fromUtf8(titulos[i]), this);
        cm_[i]->setObjectName(QStringLiteral("Cm%1").arg(i));
        cm_[i]->setAutoDefault(false);
    }
    cm_[2]->hide();
    auto* botones = new QHBoxLayout;
    botones->addWidget(cm_[2]);
    botones->addStretch();
    botones->addWidget(cm_[1]);
    botones->addWidget(cm_[0]);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(cmp_);
    todo->addLayout(botones);

    connect(cm_[0], &QPushButton::clicked, this, &PresentaInf::reject);
    ConectarGuardado(cm_[1], &QPushButton::clicked, this, &PresentaInf::ImprimirInf);
    ConectarGuardado(cm_[2], &QPushButton::clicked, this, [this] { AbrirPaginaWeb(ayuda_); });
}

QPushButton* PresentaInf::Cm(int indice) const {
    return indice >= 0 && indice < 3 ? cm_[indice] : nullptr;
}

void PresentaInf::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_)
        return;
    activada_ = true;
    setWindowTitle(tag_);
    ayuda_ = RutaFichero(CarpetaAnyo(), QStringLiteral("M") + tag_.right(3) + QStringLiteral(".PDF"));
    cm_[2]->setVisible(QFileInfo(ayuda_).isFile());
    PunteroPorDefecto();
    if (QFileInfo(parametros_).isFile()) {
        CargarInf();
        return;
    }
    Dialogos::Informacion(QStringLiteral("No existe el fichero: \n\n") + parametros_);
    QTimer::singleShot(0, this, &PresentaInf::reject);
}

void PresentaInf::CargarInf() {
    cmp_->setPlainText(TextoInformacion(parametros_));
}

void PresentaInf::ImprimirInf() {
    try {
        const std::unique_ptr<QPrinter> impresora = ElegirImpresora(windowTitle());
        if (!impresora)
            return;
        ImprimirTexto(*impresora, windowTitle(), cmp_->toPlainText());
    } catch (const ErrorSistema& error) {
        TratarError(windowTitle(), QStringLiteral("ImprimirInf()"), error);
    }
}
