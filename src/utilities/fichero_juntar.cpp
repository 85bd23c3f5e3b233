/*
 * Builds the restore window on VentanaCopia: the destination label is fixed to PathDatos, the
 * browse button picks the origin folder, and "&Inicio" runs the restore. It adds a checkbox that
 * is shown ticked and locked. The work runs inside ejecutar, with each progress text from the
 * restore routine passed on to mostrarProgreso.
 */
#include "utilities/fichero_juntar.h"

#include "core/aplicacion_guardada.h"
#include "core/globales.h"
#include "utilities/copia_juntar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

FicheroJuntar::FicheroJuntar(QWidget* padre)
    : VentanaCopia(QStringLiteral("FicheroJuntar"), QStringLiteral("Restaurar Copia de Seguridad"),
                   QStringLiteral("restaurar las copias"), true, padre) {
    LbDes()->setText(PathDatos);
    chCopia_ =
        new QCheckBox(QStringLiteral("Guardar una copia de las bases de datos existentes."), this);
    chCopia_->setObjectName(QStringLiteral("ChCopia"));
    // The databases there now are always kept before the copy replaces them.
    chCopia_->setChecked(true);
    // Disabled so the user cannot untick it.
    chCopia_->setEnabled(false);
    rejilla()->addWidget(chCopia_, 3, 0, 1, 3);
    ConectarGuardado(Im(), &QToolButton::clicked, this, &FicheroJuntar::ElegirOrigen);
    ConectarGuardado(CmOp(1), &QPushButton::clicked, this, &FicheroJuntar::OpUnir);
}

void FicheroJuntar::ElegirOrigen() {
    elegirCarpeta(LbOri(), QStringLiteral("Buscar Origen"));
}

void FicheroJuntar::OpUnir() {
    // The :: selects the free restore function; unqualified, the name would resolve to this member
    // and call itself.
    ejecutar([this] {
        AvisosCopia avisos;
        avisos.progreso = [this](const QString& texto) { mostrarProgreso(texto); };
        ::OpUnir(LbOri()->text(), LbDes()->text(), avisos);
    });
}
