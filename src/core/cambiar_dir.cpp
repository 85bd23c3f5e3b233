#include "core/cambiar_dir.h"

#include "core/directorio_datos.h"
#include "core/globales.h"
#include "core/rutinas_gen.h"
#include "platform/shell/documentos.h"
#include "platform/ui/selec_dir.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

CambiarDir::CambiarDir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CambiarDir"));
    setWindowTitle(QStringLiteral("Cambiar Directorio de Datos"));
    setModal(true);

    auto* rejilla = new QGridLayout(this);
    // The program directory first on the window, as the user reads it.
    const QString rotulos[2] = {QStringLiteral("Directorio donde están los datos"),
                                QStringLiteral("Directorio donde están instalados los programas "
                                               "(*.EXE)")};
    const QString ayudas[2] = {QStringLiteral(" Cambiar el directorio de datos ... "),
                               QStringLiteral(" Cambiar el directorio de programas ... ")};
    for (int i = 0; i < 2; ++i) {
        const int fila = i == 1 ? 0 : 2;
        cmp_[i] = new QLineEdit(this);
        cmp_[i]->setObjectName(QStringLiteral("Cmp%1").arg(i));
        cmp_[i]->setMinimumWidth(360);
        cmp_[i]->installEventFilter(this);
        imCambiar_[i] = new QToolButton(this);
        imCambiar_[i]->setObjectName(QStringLiteral("ImCambiar%1").arg(i));
        imCambiar_[i]->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        imCambiar_[i]->setToolTip(ayudas[i]);
        imCambiar_[i]->setAutoRaise(true);
        imVer_[i] = new QToolButton(this);
        imVer_[i]->setObjectName(QStringLiteral("ImVer%1").arg(i));
        imVer_[i]->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        imVer_[i]->setToolTip(QStringLiteral(" Ver el contenido de este directorio ... "));
        imVer_[i]->setAutoRaise(true);
        auto* rotulo = new QLabel(rotulos[i], this);
        rotulo->setBuddy(cmp_[i]);
        rejilla->addWidget(rotulo, fila, 0, 1, 3);
        rejilla->addWidget(cmp_[i], fila + 1, 0);
        rejilla->addWidget(imCambiar_[i], fila + 1, 1);
        rejilla->addWidget(imVer_[i], fila + 1, 2);
        connect(imCambiar_[i], &QToolButton::clicked, this, [this, i] { elegir(i); });
        connect(imVer_[i], &QToolButton::clicked, this,
                [this, i] { Documentos::Abrir(cmp_[i]->text()); });
    }

    auto* botones = new QDialogButtonBox(this);
    cmAceptar_ = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    cmAceptar_->setObjectName(QStringLiteral("CmAceptar"));
    cmAceptar_->setDefault(true);
    auto* salir = botones->addButton(QStringLiteral("&Salir"), QDialogButtonBox::RejectRole);
    salir->setObjectName(QStringLiteral("CmSalir"));
    rejilla->addWidget(botones, 4, 0, 1, 3);
    connect(botones, &QDialogButtonBox::accepted, this, &CambiarDir::aceptar);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CambiarDir::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_) return;
    activada_ = true;
    CentrarFormulario(this);
    ValorBrw.clear();
    cmp_[1]->setText(PathAplicacion);
    cmp_[0]->setText(PathDatos);
}

bool CambiarDir::eventFilter(QObject* objeto, QEvent* evento) {
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    if (campo && evento->type() == QEvent::FocusIn) {
        // After the focus settles, or the click that brought it would undo the selection.
        QTimer::singleShot(0, campo, &QLineEdit::selectAll);
    } else if (campo && evento->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1 &&
               static_cast<QKeyEvent*>(evento)->modifiers() == Qt::NoModifier) {
        MostrarAyuda();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void CambiarDir::elegir(int indice) {
    QLineEdit* campo = cmp_[indice];
    QString inicio = campo->text().trimmed();
    QString respuesta;
    if (indice == 1) {
        // Where this program runs is where the programs are most likely installed.
        if (inicio.isEmpty()) inicio = QCoreApplication::applicationDirPath() + u'/';
        respuesta = SelecDir::Elegir(QString(), inicio, QStringLiteral("*.EXE"));
    } else {
        if (inicio.isEmpty()) inicio = QStringLiteral("/");
        respuesta = SelecDir::Elegir(QString(), inicio);
    }
    if (!respuesta.isEmpty()) campo->setText(respuesta);
    ValorBrw.clear();
    campo->setFocus();
}

void CambiarDir::aceptar() {
    DirectoriosElegidos directorios{cmp_[1]->text(), cmp_[0]->text()};
    const CampoDirectorio fallo = ValidarDirectorios(directorios);
    cmp_[1]->setText(directorios.programas);
    cmp_[0]->setText(directorios.datos);
    switch (fallo) {
    case CampoDirectorio::Ninguno:
        accept();
        return;
    case CampoDirectorio::Programas:
        cmp_[1]->setFocus();
        return;
    case CampoDirectorio::Datos:
        cmp_[0]->setFocus();
        return;
    }
}
