#include "platform/shell/ventanas.h"

#include <gtest/gtest.h>

namespace {

// As "wmctrl -l" lists windows: id, desktop (-1 sticky), host right-aligned, one blank, title.
const char16_t kListado[] = u"0x01e00003 -1 maquina Escritorio\n"
                            u"0x03c00010  0 maquina VUB - Edición de Cartas - carta.rtf\n"
                            u"0x03c00003  0 maquina VUB - Edición de Cartas\n"
                            u"0x04000002  1     N/A\n"
                            u"0x04200007  0 maquina Ruk2016 - 2016\n";

} // namespace

TEST(Ventanas, LeeElListado) {
    const auto ventanas = Ventanas::LeerListado(kListado);
    ASSERT_EQ(ventanas.size(), 5);
    EXPECT_EQ(ventanas[1].id, QStringLiteral("0x03c00010"));
    EXPECT_EQ(ventanas[1].titulo, QStringLiteral("VUB - Edición de Cartas - carta.rtf"));
    EXPECT_EQ(ventanas[3].titulo, QString());
}

TEST(Ventanas, EligeLaVentana) {
    struct Caso {
        const char* titulo;
        const char* id; // nullptr: none
    };
    const Caso casos[] = {
        {"VUB - Edición de Cartas", "0x03c00003"},         // exact beats an earlier prefix
        {"vub - edición de cartas - CARTA", "0x03c00010"}, // prefix, without regard to case
        {"Ruk2016", "0x04200007"},
        {"VUB - Etiquetas Postales", nullptr},
        {"Cartas", nullptr}, // inside the title is not enough
        {"", nullptr},
    };
    const auto ventanas = Ventanas::LeerListado(kListado);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        const auto id = Ventanas::ElegirVentana(ventanas, QString::fromUtf8(c.titulo));
        if (c.id)
            EXPECT_EQ(id, QString::fromUtf8(c.id));
        else
            EXPECT_FALSE(id.has_value());
    }
}

TEST(Ventanas, SinPantallaNoHayVentana) {
    const QByteArray anterior = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    EXPECT_FALSE(Ventanas::Activar(QStringLiteral("Ruk2016")));
    if (!anterior.isNull()) qputenv("DISPLAY", anterior);
}
