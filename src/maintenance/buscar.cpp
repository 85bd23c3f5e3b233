#include "maintenance/buscar.h"

#include "core/capa_campo.h"
#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/rutinas_gen.h"
#include "core/rutinas_ventanas.h"
#include "maintenance/buscar_valor.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Buscar::Buscar(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      campo_(new QLineEdit(this)), buscar_(new QPushButton(QStringLiteral("&Buscar"), this)),
      salir_(new QPushButton(QStringLiteral("&Salir"), this)), lista_(new QListWidget(this)),
      tabla_(new QLabel(this)) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("Buscar"));
    setWindowTitle(QStringLiteral("Buscar ..."));
    setModal(true);
    campo_->setObjectName(QStringLiteral("Cmp0"));
    InstalarCapaCampo(campo_);
    lista_->setObjectName(QStringLiteral("LsRes"));
    tabla_->setObjectName(QStringLiteral("LbTabla"));
    buscar_->setAutoDefault(false);
    salir_->setAutoDefault(false);

    QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fija.setFamilies({QStringLiteral("Courier New"), fija.family()});
    fija.setPointSize(9);
    lista_->setFont(fija);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(campo_, 1);
    arriba->addWidget(buscar_);
    arriba->addWidget(salir_);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(new QLabel(QStringLiteral("Información que se desea buscar"), this));
    todo->addLayout(arriba);
    todo->addWidget(new QLabel(QStringLiteral("Valores encontrados"), this));
    todo->addWidget(lista_, 1);
    todo->addWidget(tabla_);
    resize(720, 420);

    ConectarGuardado(buscar_, &QPushButton::clicked, this, [this] { buscar(); });
    ConectarGuardado(salir_, &QPushButton::clicked, this, [this] { salir(); });
    CentrarFormulario(this);
}

void Buscar::buscar() {
    if (buscando_)
        return;
    buscado_ = campo_->text().trimmed();
    if (buscado_.isEmpty()) {
        Dialogos::Informacion(QStringLiteral("Se ha de informar el valor que se desea buscar."));
        campo_->setFocus();
        return;
    }
    tabla_->clear();
    lista_->clear();
    buscando_ = true;
    cancelada_ = false;
    buscar_->setEnabled(false);
    QStringList lineas;
    AvisosBuscarValor avisos;
    avisos.tabla = [this](const QString& tabla) {
        tabla_->setText(QStringLiteral("Buscando en fichero ...  ") + tabla);
        tabla_->repaint();
    };
    avisos.linea = [this](const QString& linea) {
        lista_->addItem(linea);
        lista_->setCurrentRow(lista_->count() - 1);
    };
    // No threads: the window's events are handled between rows, so that Esc or Salir stop it.
    avisos.cancelar = [this] {
        QApplication::processEvents();
        return pedidaSalida_;
    };
    const QString mayusculas = buscado_.toUpper();
    {
        PunteroEspera espera;
        if (BuscarValor(DbGeneral, mayusculas, lineas, avisos))
            BuscarValor(DbDatos, mayusculas, lineas, avisos);
    }
    cancelada_ = pedidaSalida_;
    buscando_ = false;
    buscar_->setEnabled(true);
    tabla_->clear();
    if (cancelada_) {
        done(QDialog::Rejected);
        return;
    }
    // A retried table may have taken back lines already shown.
    if (lista_->count() != lineas.size()) {
        lista_->clear();
        lista_->addItems(lineas);
    }
    if (!lineas.isEmpty()) {
        lista_->setCurrentRow(0);
        lista_->setFocus();
    } else {
        Dialogos::Informacion(QStringLiteral("El valor a buscar no se ha encontrado."));
        campo_->setFocus();
    }
}

void Buscar::salir() {
    if (buscando_) {
        pedidaSalida_ = true;
        return;
    }
    QDialog::reject();
}

void Buscar::reject() {
    salir();
}

void Buscar::closeEvent(QCloseEvent* evento) {
    if (buscando_) {
        pedidaSalida_ = true;
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void Buscar::keyPressEvent(QKeyEvent* evento) {
    if (evento->modifiers() == Qt::NoModifier || evento->modifiers() == Qt::KeypadModifier) {
        switch (evento->key()) {
        case Qt::Key_F1:
            MostrarAyuda();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (campo_->hasFocus())
                buscar();
            return;
        case Qt::Key_Escape:
            if (campo_->hasFocus() || buscando_)
                salir();
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(evento);
}
