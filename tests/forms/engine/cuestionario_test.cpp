#include "forms/engine/cuestionario.h"

#include "core/propiedades_control.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/maquetacion.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kMmTwip = 25.4 / 1440.0;

// Only what stands inside the printed area of a screen is data to print.
TEST(Cuestionario, AreaImpresa) {
    struct Caso {
        int x, y;
        bool dentro;
    };
    const Caso casos[] = {
        {1801, 651, true},  {1800, 1000, false}, {1000, 1000, false}, {2000, 650, false},
        {2000, 6999, true}, {2000, 7000, false}, {9000, 3000, true},  {2000, 9000, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(DentroDelAreaImpresa(QRect(c.x, c.y, 500, 300)), c.dentro);
    }
}

// A value list's display texts, blanks named and long ones cut to 34 characters.
TEST(Cuestionario, EntradasDeUnaLista) {
    struct Caso {
        QString lista;
        QStringList entradas;
    };
    const QString largo = QStringLiteral("Régimen especial del recargo de equivalencia");
    const Caso casos[] = {
        {QStringLiteral("No|No|Sí|Sí"), {"No", "Sí"}},
        {QStringLiteral(" |X|A Compensar|C"), {"(en blanco)", "A Compensar"}},
        {largo + QStringLiteral("|R"), {largo.left(34)}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista.toStdString());
        EXPECT_EQ(EntradasLista(c.lista), c.entradas);
    }
}

// Lists are numbered as met, one number for the same list, eight at most; each legend column is
// as wide as its longest entry.
TEST(Cuestionario, TablaDeListas) {
    ListasCuestionario listas;
    bool nueva = false;
    EXPECT_EQ(listas.numero(QStringLiteral("Sí|S|No|N"), &nueva), 0);
    EXPECT_TRUE(nueva);
    EXPECT_EQ(listas.numero(QStringLiteral("A|1|B|2"), &nueva), 1);
    EXPECT_EQ(listas.numero(QStringLiteral("Sí|S|No|N"), &nueva), 0);
    EXPECT_FALSE(nueva);
    for (int i = 2; i < ListasCuestionario::kListas; ++i)
        EXPECT_EQ(listas.numero(QStringLiteral("Lista %1|x").arg(i)), i);
    EXPECT_EQ(listas.numero(QStringLiteral("Una de más|x")), std::nullopt);
    EXPECT_EQ(listas.numero(QStringLiteral("A|1|B|2")), 1);

    QString muchas;
    for (int i = 0; i < 30; ++i)
        muchas += QStringLiteral("Entrada %1|%1|").arg(i);
    ListasCuestionario otra;
    otra.numero(QString(QStringLiteral("x").repeated(50)) + QStringLiteral("|1"));
    otra.numero(muchas);
    otra.numero(QStringLiteral("Sí|S"));
    EXPECT_EQ(otra.anchoColumna(0), 34 * 80 + 100);
    EXPECT_EQ(otra.entradas(1).size(), ListasCuestionario::kEntradas);
    EXPECT_EQ(otra.anchoColumna(2), 2 * 80 + 100);
    EXPECT_EQ(otra.anchoColumna(5), 100); // no such list
}

ControlCuestionario Rotulo(const char* texto, int x, int y) {
    ControlCuestionario c;
    c.clase = ControlCuestionario::Clase::Etiqueta;
    c.texto = QString::fromUtf8(texto);
    c.posicion = QRect(x, y, 1200, 240);
    c.puntos = 8;
    return c;
}

ControlCuestionario Caja(int x, int y, const QString& tag) {
    ControlCuestionario c;
    c.clase = ControlCuestionario::Clase::Caja;
    c.posicion = QRect(x, y, 1500, 300);
    c.tag = tag;
    return c;
}

PantallaCuestionario PantallaFija() {
    PantallaCuestionario p;
    p.titulo = QStringLiteral("Socios");
    p.controles = {
        Rotulo("Nombre", 2000, 1000),
        Caja(3500, 1000, QStringLiteral("A50  @")),
        Rotulo("Sociedad", 2000, 1500),
        Caja(3500, 1500, QStringLiteral("LA2  ****02No|N|Sí|S")),
        Rotulo("Otra", 2000, 2000),
        Caja(3500, 2000, QStringLiteral("LA2  ****02No|N|Sí|S")),
        Rotulo("Pago", 2000, 2500),
        Caja(3500, 2500, QStringLiteral("LA1  ****02Anual|A|Mensual|M")),
        Rotulo("Pestaña", 1000, 1000), // left of the area
        Rotulo("Título", 2000, 600),   // above it
        Rotulo("Botones", 2000, 7100), // below it
    };
    ControlCuestionario ilegible = Rotulo("Sin posición", 2000, 3000);
    ilegible.posicion.reset();
    p.controles.append(ilegible);
    return p;
}

struct Colocado {
    QString texto;
    QRectF caja; // twips
    bool marco;
};

QList<Colocado> Piezas(const Informes::Informe& informe) {
    Informes::FilasLista ninguna({}, {});
    const Informes::Maquetacion m = Informes::Maquetar(informe, ninguna);
    EXPECT_EQ(m.paginas(), 1);
    QList<Colocado> piezas;
    for (const Informes::Pieza& p : m.piezas(0)) {
        const QRectF& c = p.caja;
        piezas.append(
            {p.texto,
             QRectF(c.x() / kMmTwip, c.y() / kMmTwip, c.width() / kMmTwip, c.height() / kMmTwip),
             p.marco});
    }
    return piezas;
}

QList<double> Alturas(const QList<Colocado>& piezas, const QString& texto) {
    QList<double> ys;
    for (const Colocado& p : piezas)
        if (p.texto == texto) ys.append(std::round(p.caja.y()));
    return ys;
}

// A screen is printed twice on its page, the second copy 6700 twips below the first, at its place
// less the area's left edge; the taxpayer screen once, from the area's top. What lies outside the
// area is not printed. Boxes with a list get its number, one number per list, and the legend
// prints each list once.
TEST(Cuestionario, PaginaDeUnaPantalla) {
    struct Caso {
        bool contribuyente;
        int copias;
        QList<double> alturasNombre;
        double leyenda;
    };
    const Caso casos[] = {
        {false, 2, {820, 7520}, -180 + 2 * 6700 + 600},
        {true, 1, {1000}, 7200 + 600},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contribuyente);
        const QList<Colocado> piezas =
            Piezas(InformeCuestionario(PantallaFija(), c.copias, c.contribuyente,
                                       QStringLiteral("Ruk2016"), QStringLiteral("Asesoría")));
        EXPECT_EQ(Alturas(piezas, QStringLiteral("Nombre")), c.alturasNombre);
        for (const Colocado& p : piezas)
            if (p.texto == u"Nombre") {
                EXPECT_NEAR(p.caja.x(), 200, 1);
            }
        for (const char* fuera : {"Pestaña", "Título", "Botones", "Sin posición"})
            EXPECT_TRUE(Alturas(piezas, QString::fromUtf8(fuera)).isEmpty()) << fuera;
        int marcos = 0;
        for (const Colocado& p : piezas)
            marcos += p.marco ? 1 : 0;
        EXPECT_EQ(marcos, 4 * c.copias);
        // Both boxes of the Yes/No list show 0, the other list 1.
        EXPECT_EQ(Alturas(piezas, QStringLiteral("0)")).size(), 2 * c.copias);
        EXPECT_EQ(Alturas(piezas, QStringLiteral("1)")).size(), c.copias);
        EXPECT_EQ(Alturas(piezas, QStringLiteral("(0)")), QList<double>{c.leyenda});
        EXPECT_EQ(Alturas(piezas, QStringLiteral("(1)")), QList<double>{c.leyenda});
        EXPECT_TRUE(Alturas(piezas, QStringLiteral("(2)")).isEmpty());
        EXPECT_EQ(Alturas(piezas, QStringLiteral("Sí")).size(), 1);
        EXPECT_EQ(Alturas(piezas, QStringLiteral("Mensual")).size(), 1);
        EXPECT_EQ(Alturas(piezas, QStringLiteral("Socios")), QList<double>{50});
        EXPECT_EQ(Alturas(piezas, QStringLiteral("Asesoría")), QList<double>{330});
        // The legend's second column starts after the first one's width.
        for (const Colocado& p : piezas)
            if (p.texto == u"(1)") {
                EXPECT_NEAR(p.caja.x(), 200 + 2 * 80 + 100, 1);
            }
    }
}

// A window laid out in pixels: its fields and captions land inside the printed area, its frame
// outside, and a hidden control nowhere.
TEST(Cuestionario, PantallaDeUnaVentana) {
    QWidget ventana;
    ventana.resize(900, 600);
    auto* titulo = new QLabel(QStringLiteral("Título de la ficha"), &ventana);
    titulo->setGeometry(10, 10, 300, 20);
    auto* rotulo = new QLabel(QStringLiteral("&Nombre"), &ventana);
    rotulo->setGeometry(20, 100, 150, 20);
    auto* campo = new QLineEdit(&ventana);
    campo->setGeometry(170, 100, 400, 20);
    PonerIndiceControl(campo, 3);
    rotulo->setBuddy(campo);
    auto* oculto = new QLabel(QStringLiteral("Oculto"), &ventana);
    oculto->setGeometry(20, 130, 150, 20);
    oculto->hide();
    auto* boton = new QLabel(QStringLiteral("Salir"), &ventana);
    boton->setGeometry(20, 560, 100, 30);

    const PantallaCuestionario p = PantallaDeVentana(&ventana, QStringLiteral("Ficha"));
    QStringList dentro, fuera;
    for (const ControlCuestionario& c : p.controles) {
        ASSERT_TRUE(c.posicion);
        const QString nombre =
            c.clase == ControlCuestionario::Clase::Caja ? QStringLiteral("caja") : c.texto;
        (DentroDelAreaImpresa(*c.posicion) ? dentro : fuera).append(nombre);
    }
    EXPECT_EQ(dentro, (QStringList{"Nombre", "caja"}));
    EXPECT_EQ(fuera, (QStringList{"Título de la ficha", "Salir"}));
}

} // namespace
