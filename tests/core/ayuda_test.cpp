#include "platform/text/cp1252.h"

#include <QFile>
#include <gtest/gtest.h>

// The help document says it is Windows-1252 and must be: a copy saved as UTF-8 shows "Ã±" for
// every "ñ" in the browser.
TEST(ManualDeAyuda, EnLaPaginaDeCodigosQueDeclara) {
    QFile fichero(QStringLiteral(RUK_DATOS "/RUK16.HTM"));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QByteArray bytes = fichero.readAll();
    EXPECT_TRUE(bytes.contains("<meta charset=\"windows-1252\">"));
    EXPECT_FALSE(bytes.contains("\xC3"));
    const QString texto = DecodificarCp1252(bytes);
    EXPECT_TRUE(texto.contains(QStringLiteral("Índice")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Añadido")));
}
