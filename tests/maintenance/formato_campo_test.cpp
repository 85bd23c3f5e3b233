#include "maintenance/formato_campo.h"

#include "core/propiedades_control.h"
#include "ventana_mantenimiento_base_prueba.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSinLimite = 32767;

} // namespace

TEST(DefineCampo, DescripcionYLongitud) {
    struct Caso {
        const char* formato;
        int longitud; // -1: left as it was
    };
    const Caso casos[] = {
        {"A15  ", 15},      {"N06  ", 6},  {"n04  ", 4},  {"F10  ", 10}, {"D1102", 14},
        {"D0702", 10},      {"D0202", 5},  {"D0102", 4},  {"S0902", 12}, {"B0105", 7},
        {"LA2  ", kSinLimite}, {"M20  ", kSinLimite}, {"A    ", kSinLimite}, {"X12  ", -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formato);
        VentanaPrueba v(QStringLiteral("Socios"), {{4, ""}});
        v.Cmp(4)->setMaxLength(99);
        DefineCampo(v, 1204, 4, QStringLiteral("Nombre"), QString::fromUtf8(c.formato),
                    QStringLiteral("****02No|No|Sí|Sí"));
        QLineEdit* campo = v.Cmp(4);
        EXPECT_EQ(campo->maxLength(), c.longitud < 0 ? 99 : c.longitud);
        EXPECT_EQ(Tag(campo), QString::fromUtf8(c.formato) + u"****02No|No|Sí|Sí");
        EXPECT_EQ(DataField(campo), QStringLiteral("Nombre"));
        EXPECT_EQ(HelpContextID(campo), 1204);
        EXPECT_EQ(IndiceControl(campo), 4);
    }

    // A field the window lacks is skipped.
    VentanaPrueba v(QStringLiteral("Socios"), {{4, ""}});
    DefineCampo(v, 1, 5, QStringLiteral("Nombre"), QStringLiteral("A15  "), QStringLiteral("@"));
}

TEST(CodigoFormato, PartesDelTag) {
    const CodigoFormato d = CodigoFormato::Leer(QStringLiteral("D1102@"));
    EXPECT_EQ(d.letra, u'D');
    EXPECT_EQ(d.ancho, 11);
    EXPECT_EQ(d.decimales, 2);
    const CodigoFormato l = CodigoFormato::Leer(QStringLiteral("LN1  ****02"));
    EXPECT_EQ(l.tipoCodigo, u'N');
    EXPECT_EQ(CodigoFormato::Leer(QString()).letra, QChar());

    struct Caso {
        const char* parte;
        bool hayLista;
        std::optional<int> ancho;
        int filas;
        const char* lista;
    };
    const Caso casos[] = {
        {"@", false, std::nullopt, 0, ""},
        {"", false, std::nullopt, 0, ""},
        {"****02No|No|Sí|Sí", true, std::nullopt, 2, "No|No|Sí|Sí"},
        {"300008A|1", true, 3000, 8, "A|1"},
        {"****03", true, std::nullopt, 3, ""}, // a list key the program lacked
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.parte);
        const ParteLista p = ParteLista::Leer(QString::fromUtf8(c.parte));
        EXPECT_EQ(p.hayLista, c.hayLista);
        EXPECT_EQ(p.ancho, c.ancho);
        EXPECT_EQ(p.filas, c.filas);
        EXPECT_EQ(p.lista, QString::fromUtf8(c.lista));
    }
}
