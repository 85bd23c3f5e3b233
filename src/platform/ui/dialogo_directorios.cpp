#include "platform/ui/dialogo_directorios.h"

#include "platform/shell/documentos.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/puntero.h"
#include "platform/ui/selec_dir.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

DialogoDirectorios::DialogoDirectorios(const NombresBotones& nombres, QWidget* parent)
    : QDialog(parent) {
    AjustarAPantalla(this);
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
        elegir_[i] = new QToolButton(this);
        elegir_[i]->setObjectName(nombres.elegir[i]);
        elegir_[i]->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        elegir_[i]->setToolTip(ayudas[i]);
        elegir_[i]->setAutoRaise(true);
        ver_[i] = new QToolButton(this);
        ver_[i]->setObjectName(nombres.ver[i]);
        ver_[i]->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        ver_[i]->setToolTip(QStringLiteral(" Ver el contenido de este directorio ... "));
        ver_[i]->setAutoRaise(true);
        auto* rotulo = new QLabel(rotulos[i], this);
        rotulo->setBuddy(cmp_[i]);
        rejilla->addWidget(rotulo, fila, 0, 1, 3);
        rejilla->addWidget(cmp_[i], fila + 1, 0);
        rejilla->addWidget(elegir_[i], fila + 1, 1);
        rejilla->addWidget(ver_[i], fila + 1, 2);
        connect(ver_[i], &QToolButton::clicked, this,
                [this, i] { Documentos::Abrir(cmp_[i]->text().trimmed()); });
    }

    auto* botones = new QDialogButtonBox(this);
    cmAceptar_ = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    cmAceptar_->setObjectName(QStringLiteral("CmAceptar"));
    cmAceptar_->setDefault(true);
    cmSalir_ = botones->addButton(QStringLiteral("&Salir"), QDialogButtonBox::RejectRole);
    cmSalir_->setObjectName(QStringLiteral("CmSalir"));
    rejilla->addWidget(botones, 4, 0, 1, 3);
    connect(botones, &QDialogButtonBox::accepted, this, [this] { aceptar(); });
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void DialogoDirectorios::elegir(int indice, const QString& inicioProgramas) {
    QLineEdit* campo = cmp_[indice];
    QString inicio = campo->text().trimmed();
    QString respuesta;
    {
        const PunteroEspera espera;
        if (indice == 1) {
            if (inicio.isEmpty()) inicio = inicioProgramas;
            respuesta = SelecDir::Elegir(QString(), inicio, QStringLiteral("*.EXE"));
        } else {
            if (inicio.isEmpty()) inicio = QStringLiteral("/");
            respuesta = SelecDir::Elegir(QString(), inicio);
        }
    }
    if (!respuesta.isEmpty()) campo->setText(respuesta);
    campo->setFocus();
}

bool DialogoDirectorios::eventFilter(QObject* objeto, QEvent* evento) {
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    // After the focus settles, or the click that brought it would undo the selection.
    if (campo && evento->type() == QEvent::FocusIn)
        QTimer::singleShot(0, campo, &QLineEdit::selectAll);
    return QDialog::eventFilter(objeto, evento);
}
