#include "maintenance/lista_consulta.h"

#include "core/capa_campo.h"
#include "core/aplicacion_guardada.h"
#include "core/campos_entrada.h"
#include "core/globales.h"
#include "core/rutinas_ventanas.h"
#include "core/ventana_mantenimiento.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

ListaConsulta::ListaConsulta(const QString& nombre, const QString& titulo, bool siguiente,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    AjustarAPantalla(this);
    setObjectName(nombre);
    setWindowTitle(titulo);
    setModal(true);

    label1_ = new QLabel(QStringLiteral("&Buscar..."), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    cmp_ = new QLineEdit(this);
    cmp_->setObjectName(QStringLiteral("Cmp"));
    InstalarCapaCampo(cmp_);
    label1_->setBuddy(cmp_);
    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    QFont fija(QStringLiteral("Courier New"), 9);
    fija.setStyleHint(QFont::TypeWriter);
    list1_->setFont(fija);
    list1_->setMinimumSize(QFontMetrics(fija).horizontalAdvance(QString(60, u'M')),
                           QFontMetrics(fija).lineSpacing() * 20);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(label1_);
    arriba->addWidget(cmp_, 1);
    if (siguiente) {
        cmSig_ = new QPushButton(QStringLiteral("Siguiente"), this);
        cmSig_->setObjectName(QStringLiteral("CmSig"));
        // Enter belongs to the search box and the list, never to a default button.
        cmSig_->setAutoDefault(false);
        arriba->addWidget(cmSig_);
        ConectarGuardado(cmSig_, &QPushButton::clicked, this, &ListaConsulta::buscar);
    }
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(list1_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();

    cmp_->installEventFilter(this);
    list1_->installEventFilter(this);
    ConectarGuardado(list1_, &QListWidget::itemDoubleClicked, this, &ListaConsulta::elegir);
    setTabOrder(cmp_, list1_);
}

QString ListaConsulta::Parametros() const {
    return property("Parametros").toString();
}

std::optional<QStringList> ListaConsulta::leerTabla(const QString& fichero,
                                                    const QString& primeraLinea, bool todas) {
    const QString ruta = CarpetaAnyo() + fichero;
    std::optional<QStringList> lineas = LeerLineasTabla(ruta, todas);
    if (!lineas) {
        PunteroPorDefecto();
        Dialogos::Informacion(MensajeFaltaTabla(primeraLinea, ruta));
    }
    return lineas;
}

void ListaConsulta::llenar(QStringList lineas, bool ordenar) {
    if (ordenar) OrdenarLineas(lineas);
    list1_->clear();
    list1_->addItems(lineas);
}

void ListaConsulta::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_) return;
    activada_ = true;
    alActivar();
    PunteroPorDefecto();
    if (list1_->count() == 0) {
        // Nothing to choose from: the window closes as soon as it is up.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    list1_->setCurrentRow(0);
    const QString inicial = busquedaInicial().trimmed();
    if (!inicial.isEmpty()) cmp_->setText(inicial);
    cmp_->setFocus();
}

bool ListaConsulta::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        if (enter && objeto == cmp_) {
            buscar();
            return true;
        }
        if (enter && objeto == list1_) {
            elegir();
            return true;
        }
    } else if (evento->type() == QEvent::FocusIn && objeto == cmp_ && cmSig_) {
        // The next search starts at the top.
        list1_->setCurrentRow(-1);
        list1_->clearSelection();
        SeleccionarTexto(cmp_);
    }
    return QDialog::eventFilter(objeto, evento);
}

void ListaConsulta::buscar() {
    if (cmp_->text().trimmed().isEmpty()) return;
    QStringList lineas;
    lineas.reserve(list1_->count());
    for (int i = 0; i < list1_->count(); ++i)
        lineas.append(list1_->item(i)->text());
    const QListWidgetItem* actual = list1_->currentItem();
    const int desde = cmSig_ && actual && actual->isSelected() ? list1_->currentRow() + 1 : 0;
    const int hallada = BuscarLinea(lineas, cmp_->text(), desde);
    if (hallada >= 0) {
        list1_->setCurrentRow(hallada);
        list1_->setFocus();
        return;
    }
    Dialogos::Informacion(QStringLiteral("El valor no se ha encontrado."));
    if (cmSig_) list1_->setFocus();
}

void ListaConsulta::elegir() {
    const QListWidgetItem* actual = list1_->currentItem();
    if (!actual || !actual->isSelected()) return;
    const RespuestaLista respuesta = responder(actual->text());
    if (respuesta.resultadoTabla) ResultadoTabla = *respuesta.resultadoTabla;
    if (!respuesta.ventana.isEmpty()) {
        if (VentanaCampos* ventana = VentanaAbierta(respuesta.ventana))
            for (const auto& [indice, texto] : respuesta.campos)
                if (QLineEdit* campo = ventana->Cmp(indice)) {
                    PonerValorElegido(*ventana, indice, texto);
                    // A text longer than its box shows its start, where it reads from.
                    campo->setCursorPosition(0);
                }
    }
    accept();
}
