#include "core/favoritos.h"

#include "core/principal.h"
#include "instalacion_prueba.h"
#include "platform/ui/dialogos_guion.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

QString Ini() {
    return QStringLiteral("VUB.INI");
}

QString LeerFavorito(int clave) {
    return LeerIni(Ini(), kSeccionFavoritos, QString::number(clave));
}

// The list of favourites on its own, with a shared INI file of its own.
class Favoritos : public ::testing::Test {
protected:
    DirectorioPrueba dir_;
};

TEST_F(Favoritos, NuevoArribaSinRepetirYComoMucho10) {
    ListaFavoritos lista;
    lista.anadir(26, QStringLiteral("Modelo 303"));
    lista.anadir(9, QStringLiteral("Modelo 111"));
    EXPECT_EQ(lista.entradas(),
              (QStringList{QStringLiteral("009Modelo 111"), QStringLiteral("026Modelo 303")}));

    // Run again: up to the top, once.
    lista.anadir(26, QStringLiteral("Modelo 303"));
    EXPECT_EQ(lista.entradas(),
              (QStringList{QStringLiteral("026Modelo 303"), QStringLiteral("009Modelo 111")}));

    // An option that only opens a further menu is not kept.
    lista.anadir(50, QStringLiteral("Más impresos ..."));
    EXPECT_EQ(lista.count(), 2);

    // Eleven different options: the first two run are the ones dropped.
    for (int i = 100; i < 109; ++i)
        lista.anadir(i, QStringLiteral("Opción %1").arg(i));
    ASSERT_EQ(lista.count(), 10);
    EXPECT_EQ(lista.entradas().first(), QStringLiteral("108Opción 108"));
    EXPECT_EQ(lista.entradas().last(), QStringLiteral("026Modelo 303"));
    lista.anadir(110, QStringLiteral("UTILIDADES"));
    ASSERT_EQ(lista.count(), 10);
    EXPECT_EQ(lista.entradas().first(), QStringLiteral("110UTILIDADES"));
    EXPECT_EQ(lista.entradas().last(), QStringLiteral("100Opción 100"));
    EXPECT_FALSE(lista.entradas().contains(QStringLiteral("026Modelo 303")));

    // Running one already in a full list drops nothing else.
    lista.anadir(104, QStringLiteral("Opción 104"));
    EXPECT_EQ(lista.count(), 10);
    EXPECT_EQ(lista.entradas().first(), QStringLiteral("104Opción 104"));
    EXPECT_EQ(lista.entradas().last(), QStringLiteral("100Opción 100"));
    EXPECT_EQ(lista.entradas().count(QStringLiteral("104Opción 104")), 1);
}

// The list goes into [Favoritos_RUK] key by key and comes back the same, accents and all;
// an entry read back in another case or with blanks is the same favourite.
TEST_F(Favoritos, IdaYVueltaPorElIni) {
    ListaFavoritos lista;
    for (int i : {37, 21, 26})
        lista.anadir(i, QStringLiteral("Opción «%1» ñ").arg(i));
    lista.guardar(Ini());
    EXPECT_EQ(ClavesIni(Ini(), kSeccionFavoritos),
              (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(LeerFavorito(0), QStringLiteral("026Opción «26» ñ"));
    EXPECT_EQ(LeerFavorito(2), QStringLiteral("037Opción «37» ñ"));

    ListaFavoritos leida;
    leida.cargar(Ini());
    EXPECT_EQ(leida.entradas(), lista.entradas());

    GrabarIni(Ini(), kSeccionFavoritos, QStringLiteral("0"), QStringLiteral(" 026OPCIÓN «26» Ñ"));
    leida.cargar(Ini());
    leida.anadir(26, QStringLiteral("Opción «26» ñ"));
    EXPECT_EQ(leida.entradas(), lista.entradas());
}

// Keys are read in order whatever their order in the file; empty ones and a repeated entry are
// skipped; keys past the entries are left as they are.
TEST_F(Favoritos, ClavesConHuecos) {
    ListaFavoritos lista;
    lista.cargar(Ini()); // no file yet
    EXPECT_EQ(lista.count(), 0);

    QFile f(dir_.windows() + Ini());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Favoritos_RUK]\r\n"
            "5=021Contribuyentes\r\n"
            "0=026Modelo 303\r\n"
            "1=\r\n"
            "2=009Modelo 111\r\n"
            "9=026Modelo 303\r\n"
            "10=035I.V.A.\r\n");
    f.close();
    lista.cargar(Ini());
    EXPECT_EQ(lista.entradas(),
              (QStringList{QStringLiteral("026Modelo 303"), QStringLiteral("009Modelo 111"),
                           QStringLiteral("021Contribuyentes")}));
    lista.guardar(Ini());
    EXPECT_EQ(LeerFavorito(1), QStringLiteral("009Modelo 111"));
    EXPECT_EQ(LeerFavorito(2), QStringLiteral("021Contribuyentes"));
    EXPECT_EQ(LeerFavorito(5), QStringLiteral("021Contribuyentes"));
    EXPECT_EQ(LeerFavorito(9), QStringLiteral("026Modelo 303"));
    lista.cargar(Ini());
    EXPECT_EQ(lista.count(), 3);
}

// The main window with its favourites installed: options put themselves in the list under
// their label's caption, the menu offers the list, and an item runs its option whatever the
// label's state.
class FavoritosPrincipal : public ::testing::Test {
protected:
    FavoritosPrincipal() {
        LsFav().limpiar();
        instalacion_.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        instalacion_.contribuyente();
        EXPECT_TRUE(AbrirBDTemp(RutaTemporal(), DbTemporal));
        Opciones::FijarNoDisponible([this](const Apertura& a) { abiertas_.append(a); });
        InstalarFavoritos();
        ventana_ = std::make_unique<Principal>();
    }
    ~FavoritosPrincipal() override {
        ventana_->Mn(110)->hide();
        LsFav().limpiar();
    }

    QAction* Item(int i) const { return ventana_->Elemento(QStringLiteral("MnFav(%1)").arg(i)); }

    InstalacionPrueba instalacion_;
    Dialogos::Guion guion_;
    QList<Apertura> abiertas_;
    std::unique_ptr<Principal> ventana_;
};

TEST_F(FavoritosPrincipal, MenuVacio) {
    QMenu* menu = MenuFavoritos();
    ASSERT_EQ(menu, ventana_->Mn(110));
    EXPECT_EQ(Item(0)->text(), QStringLiteral("(Vacio)"));
    EXPECT_FALSE(Item(0)->isEnabled());
    EXPECT_TRUE(Item(0)->isVisible());
    for (int i = 1; i <= 9; ++i)
        EXPECT_FALSE(Item(i)->isVisible()) << i;
    Item(0)->trigger();
    EXPECT_TRUE(abiertas_.isEmpty());
}

TEST_F(FavoritosPrincipal, ListadosYMenu) {
    // The listings and the form window, as a version that includes them registers them.
    for (const char* ventana : {"ListadoContribuyentes", "ListadoLibroRegistro", "ImpresosPan"})
        Opciones::Registrar(QString::fromLatin1(ventana),
                            [this](const Apertura& a) { abiertas_.append(a); });
    ventana_->EjecutarOpcion(QStringLiteral("LbOp(21)"));
    ventana_->EjecutarOpcion(QStringLiteral("MnLibros(0)")); // the book of option 35
    AnadirFavorito(29);  // the form window opened with a disabled option's number
    AnadirFavorito(50);  // opens a menu only
    AnadirFavorito(999); // no such label
    EXPECT_EQ(LsFav().entradas(),
              (QStringList{QStringLiteral("029Modelo 340"), QStringLiteral("035I.V.A."),
                           QStringLiteral("021Contribuyentes")}));

    MenuFavoritos();
    const QStringList titulos{QStringLiteral("Modelo 340"), QStringLiteral("I.V.A."),
                              QStringLiteral("Contribuyentes")};
    const QStringList tags{QStringLiteral("029"), QStringLiteral("035"), QStringLiteral("021")};
    for (int i = 0; i <= 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Item(i)->isVisible(), i < 3);
        if (i < 3) {
            EXPECT_EQ(Item(i)->text(), titulos[i]);
            EXPECT_EQ(Item(i)->data().toString(), tags[i]);
            EXPECT_TRUE(Item(i)->isEnabled());
        }
    }

    // The disabled label's form opens through its favourite.
    abiertas_.clear();
    Item(0)->trigger();
    ASSERT_EQ(abiertas_.size(), 1);
    EXPECT_EQ(abiertas_[0], Apertura(QStringLiteral("ImpresosPan"), QStringLiteral("T340"),
                                     QStringLiteral("29")));
    // A listing run from its favourite goes back to the top.
    Item(2)->trigger();
    EXPECT_EQ(LsFav().entradas().first(), QStringLiteral("021Contribuyentes"));
}

// A listing or book this version does not include tells so each time it runs and is never put
// among the favourites: not from its label, not from the books menu, not from the form window's
// option number. Adding it says nothing more. Once its window is there, it is kept.
TEST_F(FavoritosPrincipal, OpcionNoIncluidaNoSeAnade) {
    Opciones::FijarNoDisponible(nullptr);
    for (const char* clave : {"LbOp(21)", "MnLibros(0)", "LbOp(14)", "LbOp(37)"})
        ventana_->EjecutarOpcion(QString::fromLatin1(clave));
    AnadirFavorito(26); // no form window either
    AnadirFavorito(19); // only answers that it is not available
    EXPECT_TRUE(LsFav().entradas().isEmpty());
    const QString aviso =
        QStringLiteral("Esta opción no está incluida en esta versión del programa.");
    EXPECT_EQ(guion_.textos(), QStringList(4, aviso));
    for (const Dialogos::Guion::Mostrado& m : guion_.mostrados())
        EXPECT_EQ(m.titulo, QStringLiteral("Información"));
    MenuFavoritos();
    EXPECT_EQ(Item(0)->text(), QStringLiteral("(Vacio)"));
    EXPECT_FALSE(Item(0)->isEnabled());

    Opciones::Registrar(QStringLiteral("ListadoContribuyentes"),
                        [this](const Apertura& a) { abiertas_.append(a); });
    ventana_->EjecutarOpcion(QStringLiteral("LbOp(21)"));
    EXPECT_EQ(LsFav().entradas(), QStringList{QStringLiteral("021Contribuyentes")});
    EXPECT_EQ(abiertas_, QList<Apertura>{Apertura(QStringLiteral("ListadoContribuyentes"))});
    EXPECT_EQ(guion_.textos().size(), 4);
}

// Loaded at start-up and saved at shutdown through the main window's services.
TEST_F(FavoritosPrincipal, ServiciosDeArranqueYSalida) {
    GrabarIni(Ini(), kSeccionFavoritos, QStringLiteral("0"), QStringLiteral("026Modelo 303"));
    Opciones::ServiciosPrincipal().cargarFavoritos();
    EXPECT_EQ(LsFav().entradas(), QStringList{QStringLiteral("026Modelo 303")});
    Opciones::Registrar(QStringLiteral("ImpresosPan"),
                        [this](const Apertura& a) { abiertas_.append(a); });
    Opciones::ServiciosPrincipal().anadirFavorito(9);
    Opciones::ServiciosPrincipal().guardarFavoritos();
    EXPECT_EQ(LeerFavorito(0), QStringLiteral("009Modelo 111"));
    EXPECT_EQ(LeerFavorito(1), QStringLiteral("026Modelo 303"));
}

} // namespace
