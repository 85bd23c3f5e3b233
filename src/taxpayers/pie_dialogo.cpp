/*
 * Builds a right-aligned footer with "&Aceptar" followed by "&Salir", both parented to the dialog
 * and stored in botones. Aceptar runs the callback through ConectarGuardado, and Salir rejects.
 * The caller has to add the returned layout to the dialog.
 */
#include "taxpayers/pie_dialogo.h"

#include "core/aplicacion_guardada.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* PieAceptarSalir(QDialog* dialogo, std::array<QPushButton*, 2>& botones,
                             std::function<void()> aceptar) {
    botones[1] = new QPushButton(QStringLiteral("&Aceptar"), dialogo);
    botones[0] = new QPushButton(QStringLiteral("&Salir"), dialogo);
    for (QPushButton* b : botones)
        b->setAutoDefault(false);
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    pie->addWidget(botones[1]);
    pie->addWidget(botones[0]);
    ConectarGuardado(botones[1], &QPushButton::clicked, dialogo, std::move(aceptar));
    QObject::connect(botones[0], &QPushButton::clicked, dialogo, &QDialog::reject);
    return pie;
}
