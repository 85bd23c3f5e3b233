#include "core/presentar_error.h"

#include "core/aplicacion_guardada.h"
#include "core/globales.h"
#include "core/rutinas_mail.h"
#include "platform/error_sistema.h"
#include "platform/ini/ini.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int kTwipsPorPixel = 15;
constexpr int kAnchoTexto = 420; // the tall description and the request to the user wrap at this

QLabel* Etiqueta(const QString& nombre, const QString& texto, QWidget* padre) {
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setObjectName(nombre);
    etiqueta->setTextFormat(Qt::PlainText);
    return etiqueta;
}

QString ConFinesWindows(QString texto) {
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\n', QStringLiteral("\r\n"));
    return texto;
}

} // namespace

PresentarError::PresentarError(const QString& modulo, const QString& procedimiento,
                               const QString& contexto, const ErrorSistema& error, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("PresentarError"));
    setWindowTitle(QStringLiteral("Información - Llame al teléfono"));
    setModal(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);
    setAutoFillBackground(true);

    auto* rejilla = new QGridLayout(this);
    rejilla->setSizeConstraint(QLayout::SetFixedSize);

    im0_ = Etiqueta(QStringLiteral("Im0"), QString(), this);
    im0_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    QSizePolicy sitio = im0_->sizePolicy();
    sitio.setRetainSizeWhenHidden(true); // blinking must not move the labels
    im0_->setSizePolicy(sitio);
    rejilla->addWidget(im0_, 0, 0, 5, 1, Qt::AlignTop);

    auto* lb0 =
        Etiqueta(QStringLiteral("Lb0"), QStringLiteral("Se ha detectado algún problema en:"), this);
    QFont negrita = lb0->font();
    negrita.setBold(true);
    lb0->setFont(negrita);
    rejilla->addWidget(lb0, 0, 1, 1, 2);

    const QString rotulos[] = {QStringLiteral("Aplicación"), QStringLiteral("Pantalla / Módulo"),
                               QStringLiteral("Rutina"), QStringLiteral("Número de Error")};
    const QString valores[] = {IdAplicacion + QStringLiteral(" - Versión ") + kVersion, modulo,
                               procedimiento, QString::number(error.numero())};
    for (int i = 0; i < 4; ++i) {
        auto* rotulo = Etiqueta(QStringLiteral("Lb%1").arg(i + 1), rotulos[i], this);
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rejilla->addWidget(rotulo, i + 1, 1);
        lbMsg_[i] = Etiqueta(QStringLiteral("LbMsg%1").arg(i), valores[i], this);
        lbMsg_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rejilla->addWidget(lbMsg_[i], i + 1, 2);
    }

    const QString descripcion =
        contexto.isEmpty()
            ? error.descripcion()
            : QStringLiteral("Fichero: ") + contexto + QStringLiteral("\r\n") + error.descripcion();
    lbMsg_[4] = Etiqueta(QStringLiteral("LbMsg4"), descripcion, this);
    lbMsg_[4]->setWordWrap(true);
    lbMsg_[4]->setFixedWidth(kAnchoTexto);
    lbMsg_[4]->setMinimumHeight(3 * fontMetrics().lineSpacing());
    lbMsg_[4]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbMsg_[4]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rejilla->addWidget(lbMsg_[4], 5, 1, 1, 2);

    auto* lb5 = Etiqueta(
        QStringLiteral("Lb5"),
        QStringLiteral("Informe en el recuadro de abajo lo que estaba haciendo antes de producirse "
                       "el error. Su información puede ayudarnos a resolver más rápidamente el "
                       "problema. Gracias."),
        this);
    lb5->setWordWrap(true);
    lb5->setFixedWidth(kAnchoTexto);
    rejilla->addWidget(lb5, 6, 1, 1, 2);

    cmp0_ = new QPlainTextEdit(this);
    cmp0_->setObjectName(QStringLiteral("Cmp0"));
    cmp0_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmp0_->setFixedHeight(5 * fontMetrics().lineSpacing());
    rejilla->addWidget(cmp0_, 7, 1, 1, 2);

    auto* botones = new QHBoxLayout;
    auto* cm1 = new QPushButton(QStringLiteral("&Email ..."), this);
    cm1->setObjectName(QStringLiteral("Cm1"));
    cm1->setAutoDefault(false);
    auto* lb6 = Etiqueta(QStringLiteral("Lb6"),
                         QStringLiteral("<< - Pulse este botón si desea enviar un Email para "
                                        "informar del error."),
                         this);
    lb6->setWordWrap(true);
    auto* cm0 = new QPushButton(QStringLiteral("&Cancelar"), this);
    cm0->setObjectName(QStringLiteral("Cm0"));
    cm0->setAutoDefault(false);
    botones->addWidget(cm1);
    botones->addWidget(lb6, 1);
    botones->addWidget(cm0);
    rejilla->addLayout(botones, 8, 0, 1, 3);

    ConectarGuardado(cm1, &QPushButton::clicked, this, &PresentarError::OpEMail);
    connect(cm0, &QPushButton::clicked, this, &QDialog::reject);

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(500);
    ConectarGuardado(timer1_, &QTimer::timeout, this,
                     [this] { im0_->setHidden(!im0_->isHidden()); });
    timer1_->start();

    adjustSize();
    const QSize pantalla = Pantalla::TamanoTwips() / kTwipsPorPixel;
    move((pantalla.width() - width()) / 2, (pantalla.height() - height()) / 2);
}

QString PresentarError::Mensaje() const {
    const QStringList lineas = {
        QStringLiteral("Se ha detectado algún problema en:"),
        QString(),
        QStringLiteral("Aplicación ...  ") + lbMsg_[0]->text(),
        QStringLiteral("Pantalla .....  ") + lbMsg_[1]->text(),
        QStringLiteral("Rutina .......  ") + lbMsg_[2]->text(),
        QString(),
        QString(),
        QStringLiteral("Nº Error .....  ") + lbMsg_[3]->text(),
        QString(),
        lbMsg_[4]->text(),
        QString(),
        QStringLiteral("Comentario: "),
        ConFinesWindows(cmp0_->toPlainText()),
    };
    return lineas.join(QStringLiteral("\r\n"));
}

void PresentarError::OpEMail() {
    // The maker's support address is an installation setting, empty unless the installer set it;
    // without it the report goes with no recipient and the mail program asks the user for one.
    const QString soporte =
        LeerIni(FicheroIni, QStringLiteral("General"), QStringLiteral("CorreoSoporte"));
    QList<Correo::Destinatario> destinatarios;
    if (!soporte.isEmpty()) destinatarios.append({Correo::Clase::Para, soporte});
    EnviarCorreoMapi({}, destinatarios,
                     QStringLiteral("De ") + NombreUsuario +
                         QStringLiteral(" (Informar de un problema)"),
                     Mensaje());
}

void PresentarError::done(int resultado) {
    timer1_->stop();
    QDialog::done(resultado);
}
