#include "platform/sistema/sin_enlaces.h"

#include "apoyo/apoyo.h"
#include "apoyo/ficheros_prueba.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

// A folder "base" with a folder, a file, and links to a folder and a file outside it ("fuera"),
// which holds files named as those of base and their temporaries.
struct ArbolConEnlaces {
    ArbolConEnlaces() {
        EscribirFicheroDePrueba(base() + QStringLiteral("dir/f"), "propio", false);
        EscribirFicheroDePrueba(base() + QStringLiteral("f"), "propio", false);
        for (const char* nombre : {"f", "f.Ab12Cd", "sub/f", "dir/f"})
            EscribirFicheroDePrueba(fuera() + QLatin1String(nombre), "ajeno", false);
        QFile::link(dir.ruta(QStringLiteral("fuera")), base() + QStringLiteral("enlace"));
        QFile::link(dir.ruta(QStringLiteral("fuera")), base() + QStringLiteral("dir/enlace"));
        QFile::link(fuera() + QStringLiteral("f"), base() + QStringLiteral("dir/g"));
    }
    QString base() const { return dir.ruta(QStringLiteral("base/")); }
    QString fuera() const { return dir.ruta(QStringLiteral("fuera/")); }

    DirectorioPrueba dir;
};

} // namespace

// A folder is opened only when no part of its name is a link; where one is, it says which, and
// nothing is read, removed or renamed through it.
TEST(CarpetaSinEnlaces, NingunaParteEsUnEnlace) {
    struct Caso {
        const char* carpeta;
        int codigo;
        const char* parada;
    };
    const Caso casos[] = {
        {"", 0, ""},
        {"dir", 0, ""},
        {"enlace", ELOOP, "enlace"},
        {"enlace/sub", ELOOP, "enlace"},
        {"dir/enlace", ELOOP, "dir/enlace"},
        {"dir/g", ELOOP, "dir/g"},
        {"f", ENOTDIR, "f"},
        {"falta/sub", ENOENT, "falta"},
        {"dir/../..", ENOENT, "dir/.."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.carpeta);
        ArbolConEnlaces arbol;
        const auto ajeno = ContenidoCarpeta(arbol.fuera());
        const CarpetaSinEnlaces carpeta(arbol.base(), QString::fromLatin1(c.carpeta));
        EXPECT_EQ(carpeta.abierta(), c.codigo == 0);
        EXPECT_EQ(carpeta.codigo(), c.codigo);
        EXPECT_EQ(carpeta.parada(), QString::fromLatin1(c.parada));
        EXPECT_EQ(carpeta.leer(QStringLiteral("f")).clase,
                  c.codigo == 0 ? ClaseFichero::Fichero : ClaseFichero::Falta);
        carpeta.quitarTemporales(QStringLiteral("f"));
        carpeta.quitar(QStringLiteral("f"));
        carpeta.renombrar(QStringLiteral("sub"), QStringLiteral("otra"));
        EXPECT_EQ(ContenidoCarpeta(arbol.fuera()), ajeno);
    }
}

// In a folder opened so, a link is removed itself, whether in place of a file or of a folder, and
// what it leads to stays; a link is never read as the file it leads to.
TEST(CarpetaSinEnlaces, UnEnlaceSeQuitaElMismo) {
    ArbolConEnlaces arbol;
    const auto ajeno = ContenidoCarpeta(arbol.fuera());
    const CarpetaSinEnlaces dir(arbol.base(), QStringLiteral("dir"));
    ASSERT_TRUE(dir.abierta());
    EXPECT_EQ(dir.clase(QStringLiteral("g")), ClaseFichero::Enlace);
    EXPECT_EQ(dir.leer(QStringLiteral("g")).clase, ClaseFichero::Enlace);
    EXPECT_EQ(dir.quitar(QStringLiteral("g")), 0);
    EXPECT_EQ(dir.quitarCarpeta(QStringLiteral("enlace")), 0);
    EXPECT_EQ(ContenidoCarpeta(arbol.base() + QStringLiteral("dir/")).keys(),
              QStringList{QStringLiteral("f")});
    EXPECT_EQ(ContenidoCarpeta(arbol.fuera()), ajeno);
}
