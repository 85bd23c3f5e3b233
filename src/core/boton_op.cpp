/*
 * Builds one strip button, a child of ventana placed at the end of fila, whose object name and
 * control index both come from indice.
 */
#include "core/boton_op.h"

#include "core/propiedades_control.h"

#include <QBoxLayout>
#include <QPushButton>

QPushButton* CrearBotonOp(QWidget* ventana, QBoxLayout* fila, const char* texto, int indice) {
    auto* b = new QPushButton(QString::fromUtf8(texto), ventana);
    b->setObjectName(QStringLiteral("CmOp%1").arg(indice));
    b->setAutoDefault(false);
    PonerIndiceControl(b, indice);
    fila->addWidget(b);
    return b;
}
