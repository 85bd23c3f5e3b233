#include "core/tel_email.h"

#include "core/agenda_telefonos.h"
#include "core/aplicacion_guardada.h"
#include "core/globales.h"
#include "core/herramientas_campo.h"
#include "core/rutinas_mail.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/twips.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QStringList kColumnas = {QStringLiteral("Apellidos y Nombre"), QStringLiteral("NIF"),
                               QStringLiteral("Teléfono"), QStringLiteral("Email"),
                               QStringLiteral("Tipo")};

} // namespace

TelEmail::TelEmail(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("TelEmail"));
    setWindowTitle(QStringLiteral("Lista de Teléfonos y Email"));
    setModal(true);
    setFixedSize(TwipsAPixeles(QSize(11865, 7860)));

    dbGrid_ = new QTableWidget(0, kColumnas.size(), this);
    dbGrid_->setObjectName(QStringLiteral("DbGrid"));
    dbGrid_->setHorizontalHeaderLabels(kColumnas);
    dbGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbGrid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dbGrid_->verticalHeader()->setDefaultSectionSize(TwipsAPixeles(240));
    dbGrid_->horizontalHeader()->setStretchLastSection(true);
    for (const auto& [columna, twips] : {std::pair{0, 4200}, {1, 1300}, {2, 1700}, {3, 3000}})
        dbGrid_->setColumnWidth(columna, TwipsAPixeles(twips));

    const char* titulos[] = {"&Salir", "Enviar un &Email", "Llamar por &Teléfono"};
    for (int i = 0; i < 3; ++i) {
        cmOp_[i] = new QPushButton(QString::fromUtf8(titulos[i]), this);
        cmOp_[i]->setObjectName(QStringLiteral("CmOp%1").arg(i));
        cmOp_[i]->setAutoDefault(false);
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmOp_[2]);
    botones->addWidget(cmOp_[1]);
    botones->addWidget(cmOp_[0]);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(dbGrid_);
    todo->addLayout(botones);

    connect(cmOp_[0], &QPushButton::clicked, this, &TelEmail::reject);
    ConectarGuardado(cmOp_[1], &QPushButton::clicked, this, &TelEmail::enviarEmail);
    ConectarGuardado(cmOp_[2], &QPushButton::clicked, this, &TelEmail::llamar);
    ConectarGuardado(dbGrid_, &QTableWidget::cellDoubleClicked, this, &TelEmail::llamar);
}

QPushButton* TelEmail::CmOp(int indice) const {
    return indice >= 0 && indice < 3 ? cmOp_[indice] : nullptr;
}

void TelEmail::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_)
        return;
    activada_ = true;
    if (BuscarRegistros() && !ls_.isEmpty()) {
        LlenarGrid();
        return;
    }
    // Nothing to list: the window goes as soon as it has shown.
    QTimer::singleShot(0, this, &TelEmail::reject);
}

bool TelEmail::BuscarRegistros() {
    const PunteroEspera espera;
    ls_.clear();
    for (const QString& tabla : kTablasAgenda) {
        if (!CargarRegistros(tabla))
            return false;
    }
    OrdenarAgenda(ls_);
    return true;
}

bool TelEmail::CargarRegistros(const QString& tabla) {
    const std::optional<QList<EntradaAgenda>> entradas =
        ConReintento(objectName(), QStringLiteral("CargarRegistros%()"), tabla,
                     [&] { return LeerAgenda(BaseDeTablaAgenda(tabla), tabla); });
    if (!entradas)
        return false;
    ls_.append(*entradas);
    return true;
}

void TelEmail::LlenarGrid() {
    dbGrid_->setRowCount(0);
    dbGrid_->setRowCount(ls_.size());
    for (int fila = 0; fila < ls_.size(); ++fila) {
        const QStringList columnas = ColumnasAgenda(ls_[fila]);
        for (int c = 0; c < columnas.size(); ++c)
            dbGrid_->setItem(fila, c, new QTableWidgetItem(columnas[c]));
    }
    if (!ls_.isEmpty())
        dbGrid_->setCurrentCell(0, 0);
}

QString TelEmail::columnaActual(int columna) const {
    const QTableWidgetItem* celda = dbGrid_->item(dbGrid_->currentRow(), columna);
    return celda ? celda->text() : QString();
}

void TelEmail::llamar() {
    if (dbGrid_->currentRow() < 0)
        return;
    const PunteroEspera espera;
    LlamarTelefono(columnaActual(2).trimmed());
}

void TelEmail::enviarEmail() {
    if (dbGrid_->currentRow() < 0)
        return;
    EnviarMailTo(columnaActual(3), QString(), QString(), QStringLiteral("De ") + NombreUsuario,
                 QString());
}
