#include "platform/ui/etiqueta_recortada.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

// A label in a row of a window: as the window narrows and widens again, its text is shortened to
// the label's width with the whole of it on hover, and whole with no tooltip when it fits. The
// text never asks the window for room.
TEST(EtiquetaRecortada, SeAjustaAlAnchoQueTiene) {
    const QString texto = QStringLiteral("Importe íntegro anual de las percepciones dinerarias "
                                         "satisfechas, salvo las derivadas de incapacidad laboral.");
    QWidget ventana;
    auto* fila = new QHBoxLayout(&ventana);
    fila->setContentsMargins(0, 0, 0, 0);
    auto* etiqueta = new EtiquetaRecortada(&ventana);
    fila->addWidget(etiqueta);
    etiqueta->ponerTexto(texto);
    const int entero = QFontMetrics(etiqueta->font()).horizontalAdvance(texto);
    EXPECT_LT(ventana.minimumSizeHint().width(), 50);

    for (const int ancho : {entero + 20, entero / 2, 40, entero + 20}) {
        SCOPED_TRACE(ancho);
        ventana.resize(ancho, 30);
        ventana.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_EQ(etiqueta->width(), ancho);
        EXPECT_EQ(etiqueta->textoEntero(), texto);
        if (ancho > entero) {
            EXPECT_EQ(etiqueta->text(), texto);
            EXPECT_TRUE(etiqueta->toolTip().isEmpty());
        } else {
            EXPECT_TRUE(etiqueta->text().endsWith(u'…')) << etiqueta->text().toStdString();
            EXPECT_LE(QFontMetrics(etiqueta->font()).horizontalAdvance(etiqueta->text()), ancho);
            EXPECT_EQ(etiqueta->toolTip(), texto);
        }
    }
    etiqueta->ponerTexto(QString());
    EXPECT_TRUE(etiqueta->text().isEmpty());
    EXPECT_TRUE(etiqueta->toolTip().isEmpty());
}
