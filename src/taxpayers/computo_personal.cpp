/*
 * Builds the wrapped label that both regularisation windows show beside the hours, stating the 60
 * % and 50 % rules that the header's constant and ConyugeAMitad apply.
 */
#include "taxpayers/computo_personal.h"

#include <QLabel>

QLabel* EtiquetaSupuestoPersonal(QWidget* padre) {
    auto* etiqueta = new QLabel(
        QStringLiteral("Menores de 19 años y formación aprendiz se computan al 60 %. "
                       "Cónyuge/Hijos al 50 % si el titular cumple las horas de convenio y el "
                       "personal asalariado no pasa de 1,00 unidad (se toma como una persona)."),
        padre);
    etiqueta->setObjectName(QStringLiteral("LbSupuesto"));
    etiqueta->setWordWrap(true);
    return etiqueta;
}
