#include "utilities/instalar_actualizacion.h"

#include "apoyo/apoyo.h"
#include "apoyo/disco_pequeno.h"
#include "paquete_prueba.h"
#include "platform/sistema/bloqueo_fichero.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/sistema/instalacion_pendiente.h"

#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

using namespace Actualizacion;

namespace {

const Programa kRuk104{QStringLiteral("RUK"), 2016, QStringLiteral("1.04")};

// A program directory of version 1.04 and the package of 1.05 beside it.
class InstalarActualizacion : public ::testing::Test {
protected:
    InstalarActualizacion() {
        EscribirPrograma(programa(), ProgramaInstalado());
        EscribirPaquete(paquete(), "# RUK 2016 1.05", PaqueteNuevo());
    }

    QString programa() const { return dir_.ruta(QStringLiteral("prog/")); }
    QString paquete() const { return dir_.ruta(QStringLiteral("paquete/")); }

    Verificacion Leido() const { return LeerPaquete(paquete(), kRuk104, Sentido::Posterior); }

    // A fresh 1.04 program directory, and the package's install into it stopped right after the
    // step given.
    void Detener(const QString& paso) const {
        struct Parada {};
        QDir(programa()).removeRecursively();
        EscribirPrograma(programa(), ProgramaInstalado());
        try {
            Instalar(programa(), Leido(), kRuk104, [&](const QString& visto) {
                if (visto == paso) throw Parada{};
            });
        } catch (const Parada&) {
        }
    }

    // Each file of the program directory holds the bytes of that version's list, and only those;
    // the folders of kept versions apart.
    void EsperarPrograma(const QList<FicheroDePrueba>& esperados) const {
        auto contenido = ContenidoCarpeta(programa());
        for (auto it = contenido.begin(); it != contenido.end();)
            it = it.key().startsWith(QStringLiteral("anterior-")) || it.value().first == "/"
                     ? contenido.erase(it)
                     : std::next(it);
        QMap<QString, QPair<QByteArray, uint>> esperado;
        for (const FicheroDePrueba& f : esperados)
            esperado.insert(f.nombre, {f.bytes, f.ejecutable ? 0755u : 0644u});
        EXPECT_EQ(contenido, esperado);
    }

    using Contenido = QMap<QString, QPair<QByteArray, uint>>;

    // The package with a new file in a folder of its own too, and the program directory it
    // leaves, installed whole elsewhere.
    void ConCarpetaNueva(Contenido& nuevo) const {
        QList<FicheroDePrueba> ficheros = PaqueteNuevo();
        ficheros.append({QStringLiteral("ayuda/NUEVA.TXT"), "ayuda de 1.05"});
        EscribirPaquete(paquete(), "# RUK 2016 1.05", ficheros);
        const QString referencia = dir_.ruta(QStringLiteral("referencia/"));
        EscribirPrograma(referencia, ProgramaInstalado());
        ASSERT_EQ(Instalar(referencia, Leido(), kRuk104), QString());
        nuevo = ContenidoCarpeta(referencia);
    }

    DirectorioPrueba dir_;
};

// The 1.04 files with those of the package over them.
QList<FicheroDePrueba> ProgramaActualizado() {
    QList<FicheroDePrueba> resultado = PaqueteNuevo();
    resultado.append(ProgramaInstalado().at(1)); // Vub2016 is not in the package
    return resultado;
}

} // namespace

// A good package goes in whole; the replaced files are kept with a listing of their own, which
// puts the previous version back.
TEST_F(InstalarActualizacion, InstalaYVuelveALaAnterior) {
    const Verificacion nuevo = Leido();
    ASSERT_EQ(nuevo.fallo, QString());
    EXPECT_EQ(nuevo.cabecera.version, QStringLiteral("1.05"));
    EXPECT_FALSE(BuscarVersionAnterior(programa(), kRuk104));

    EXPECT_EQ(Instalar(programa(), nuevo, kRuk104), QString());
    EsperarPrograma(ProgramaActualizado());

    // Only what was replaced is kept: not Vub2016, not the new file.
    const QString anterior = programa() + QStringLiteral("anterior-1.04/");
    auto guardado = ContenidoCarpeta(anterior);
    EXPECT_EQ(guardado.keys(),
              (QStringList{QStringLiteral("2016"), QStringLiteral("2016/RUK16.INI"),
                           QStringLiteral("2016/_LEGAL16.MDB"), QStringLiteral("Ruk2016"),
                           QStringLiteral("SHA256SUMS")}));
    EXPECT_EQ(guardado.value(QStringLiteral("Ruk2016")).first, ProgramaVersion("1.04"));
    EXPECT_EQ(guardado.value(QStringLiteral("Ruk2016")).second, 0755u);
    EXPECT_TRUE(guardado.value(QStringLiteral("SHA256SUMS")).first.startsWith("# RUK 2016 1.04\n"));

    const auto version = BuscarVersionAnterior(programa(), kRuk104);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->carpeta, anterior);
    EXPECT_EQ(version->version, QStringLiteral("1.04"));
    const Verificacion viejo = LeerPaquete(version->carpeta, kRuk104, Sentido::Cualquiera);
    ASSERT_EQ(viejo.fallo, QString());
    EXPECT_EQ(Instalar(programa(), viejo, std::nullopt), QString());
    // The file the update added stays; the program does not read it.
    QList<FicheroDePrueba> vuelto = ProgramaInstalado();
    vuelto.append(PaqueteNuevo().at(3));
    EsperarPrograma(vuelto);
    EXPECT_EQ(ContenidoCarpeta(anterior), guardado);
}

// A program file stays executable when the package's copy lost the bit; a new file takes the
// package's mode.
TEST_F(InstalarActualizacion, ConservaElPermisoDeEjecucion) {
    QList<FicheroDePrueba> ficheros = PaqueteNuevo();
    ficheros[0].ejecutable = false;
    ficheros.append({QStringLiteral("VubNuevo"), "otro programa", true});
    EscribirPaquete(paquete(), "# RUK 2016 1.05", ficheros);
    const Verificacion nuevo = Leido();
    ASSERT_EQ(nuevo.fallo, QString());
    EXPECT_EQ(Instalar(programa(), nuevo, kRuk104), QString());
    const auto contenido = ContenidoCarpeta(programa());
    EXPECT_EQ(contenido.value(QStringLiteral("Ruk2016")).second, 0755u);
    EXPECT_EQ(contenido.value(QStringLiteral("VubNuevo")).second, 0755u);
    EXPECT_EQ(contenido.value(QStringLiteral("2016/NUEVO.TAB")).second, 0644u);
    EXPECT_EQ(contenido.value(QStringLiteral("2016/RUK16.INI")).second, 0644u);
}

// A rename that fails halfway puts back the files already renamed: nothing stays replaced.
TEST_F(InstalarActualizacion, FalloAlColocarDejaLoAntiguo) {
    const Verificacion nuevo = Leido();
    ASSERT_EQ(nuevo.fallo, QString());
    const auto antes = ContenidoCarpeta(programa());
    const QString fallo =
        Instalar(programa(), nuevo, std::nullopt, [&](const QString& paso) {
            // The second file's prepared copy vanishes once the first is in place.
            if (paso == QStringLiteral("colocado Ruk2016"))
                QFile::remove(programa() + QStringLiteral("2016/RUK16.INI.actualizacion"));
        });
    EXPECT_EQ(fallo, QStringLiteral("El fichero 2016/RUK16.INI preparado para la instalación "
                                    "había desaparecido: no se ha podido poner en su sitio."));
    EXPECT_EQ(ContenidoCarpeta(programa()), antes);
}

// Out of room while keeping the old files or writing the new ones: the file is named, and the
// program directory is as it was, without the folder of the kept version.
TEST(InstalarActualizacionDisco, DiscoLlenoNoCambiaNada) {
    DiscoPequeno disco(900);
    SALTAR_SIN_DISCO_PEQUENO(disco);
    DirectorioPrueba dir;
    const QString programa = disco.ruta(QStringLiteral("prog/"));
    EscribirPrograma(programa, ProgramaInstalado());
    EscribirPaquete(dir.ruta(QStringLiteral("paquete/")), "# RUK 2016 1.05", PaqueteNuevo());
    const Verificacion nuevo =
        LeerPaquete(dir.ruta(QStringLiteral("paquete/")), kRuk104, Sentido::Posterior);
    ASSERT_EQ(nuevo.fallo, QString());
    const auto antes = ContenidoCarpeta(programa);

    struct Caso {
        const char* nombre;
        std::optional<Programa> conservar;
        QString fallo;
    };
    const Caso casos[] = {
        {"al conservar", kRuk104,
         QStringLiteral("No se ha podido grabar el fichero anterior-1.04/2016/_LEGAL16.MDB del "
                        "programa: No hay espacio suficiente en el disco.")},
        {"al preparar", std::nullopt,
         QStringLiteral("No se ha podido grabar el fichero 2016/_LEGAL16.MDB del programa: No hay "
                        "espacio suficiente en el disco.")},
    };
    // Room for the program and one more copy of everything but the big file.
    const QString relleno = disco.ruta(QStringLiteral("relleno"));
    EscribirFicheroDePrueba(relleno, QByteArray(900 * 1024 - 300000 - 200000, 'r'), false);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Instalar(programa, nuevo, c.conservar), c.fallo);
        EXPECT_EQ(ContenidoCarpeta(programa), antes);
    }
}

// A package changed after it was checked is not installed, whenever the change comes: the file
// is read again, and its bytes hashed as they are copied, so that what is installed is what was
// checked. The program directory stays as it was, without the folder of the kept version.
TEST_F(InstalarActualizacion, PaqueteCambiadoTrasVerificarNoSeInstala) {
    const QString mdb = QStringLiteral("2016/_LEGAL16.MDB");
    const QString ini = QStringLiteral("2016/RUK16.INI");
    const QString danado = QStringLiteral("El fichero %1 de la actualización está dañado o "
                                          "incompleto: su contenido no coincide con SHA256SUMS.");
    struct Caso {
        const char* nombre;
        const char* paso; // the installation's step after which it changes; none: before it
        std::function<void(const QString& paquete)> cambiar;
        QString fallo;
    };
    const Caso casos[] = {
        {"otros bytes", nullptr,
         [&](const QString& p) {
             EscribirFicheroDePrueba(p + mdb, QByteArray(300000, 'X'), false);
         },
         danado.arg(mdb)},
        {"más bytes", nullptr,
         [&](const QString& p) {
             EscribirFicheroDePrueba(p + mdb, QByteArray(300000, 'N') + "X", false);
         },
         danado.arg(mdb)},
        {"borrado", nullptr, [&](const QString& p) { QFile::remove(p + mdb); },
         QStringLiteral("No existe el fichero 2016/_LEGAL16.MDB de la actualización.")},
        // Even a link to the very bytes checked.
        {"enlace", nullptr,
         [&](const QString& p) {
             QFile::rename(p + mdb, p + QStringLiteral("2016/otro"));
             QFile::link(QStringLiteral("otro"), p + mdb);
         },
         QStringLiteral("El fichero 2016/_LEGAL16.MDB de la actualización es un enlace: no se "
                        "instala.")},
        {"durante la instalación", "preparado Ruk2016",
         [&](const QString& p) {
             EscribirFicheroDePrueba(p + ini, "[General]\r\nVersion=1.06\r\n", false);
         },
         danado.arg(ini)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(programa()).removeRecursively();
        EscribirPrograma(programa(), ProgramaInstalado());
        QDir(paquete()).removeRecursively();
        EscribirPaquete(paquete(), "# RUK 2016 1.05", PaqueteNuevo());
        const auto antes = ContenidoCarpeta(programa());
        const Verificacion nuevo = Leido();
        ASSERT_EQ(nuevo.fallo, QString());
        if (!c.paso) c.cambiar(paquete());
        EXPECT_EQ(Instalar(programa(), nuevo, kRuk104,
                           [&](const QString& paso) {
                               if (c.paso && paso == QString::fromUtf8(c.paso))
                                   c.cambiar(paquete());
                           }),
                  c.fallo);
        EXPECT_EQ(ContenidoCarpeta(programa()), antes);
    }
}

// A new file changed while it waits beside its target (between a stop and the next start, or
// during the install) is not put in place: the install is undone, and the file and the reason
// named. Undone wholly: the files it had put in place already go back too.
TEST_F(InstalarActualizacion, FicheroPreparadoCambiadoNoSeInstala) {
    const QString deshecha =
        QStringLiteral("La instalación de la versión 1.05 del programa quedó a medias y se ha "
                       "deshecho: el programa está como antes de instalarla.\r\n\r\nEl fichero "
                       "%1 preparado para la instalación había cambiado: su contenido no coincide "
                       "con el de la actualización.");
    const QString danado = QStringLiteral("El fichero %1 de la actualización está dañado o "
                                          "incompleto: su contenido no coincide con SHA256SUMS.");
    struct Caso {
        const char* nombre;
        bool alRecuperar; // changed after a stop, else while the same install goes on
        bool enlace;      // replaced by a link to the very bytes of the update, else other bytes
    };
    // The first file to be put in place, and one after two others are.
    const Caso casos[] = {{"Ruk2016", true, false},
                          {"2016/_LEGAL16.MDB", true, false},
                          {"2016/_LEGAL16.MDB", false, false},
                          {"Ruk2016", true, true}};
    const auto antiguo = ContenidoCarpeta(programa());
    const QString fuera = dir_.ruta(QStringLiteral("fuera"));
    for (const Caso& c : casos) {
        const QString nombre = QString::fromUtf8(c.nombre);
        SCOPED_TRACE(nombre.toStdString() + (c.alRecuperar ? " al recuperar" : " al instalar") +
                     (c.enlace ? " con un enlace" : ""));
        const auto cambiar = [&] {
            const QString preparado = programa() + nombre + Instalacion::kSufijoPreparado;
            if (!c.enlace) {
                EscribirFicheroDePrueba(preparado, "cambiado", true);
                return;
            }
            QFile::copy(preparado, fuera);
            QFile::remove(preparado);
            QFile::link(fuera, preparado);
        };
        if (c.alRecuperar) {
            Detener(QStringLiteral("marca colocando"));
            QFile::remove(fuera);
            cambiar();
            const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
            EXPECT_EQ(r.final.desenlace, Instalacion::Final::Desenlace::Deshecha);
            EXPECT_EQ(r.aviso, deshecha.arg(nombre));
        } else {
            QDir(programa()).removeRecursively();
            EscribirPrograma(programa(), ProgramaInstalado());
            EXPECT_EQ(Instalar(programa(), Leido(), kRuk104,
                               [&](const QString& paso) {
                                   if (paso == QStringLiteral("marca colocando")) cambiar();
                               }),
                      danado.arg(nombre));
        }
        EXPECT_EQ(ContenidoCarpeta(programa()), antiguo);
    }
}

// A stopped install that must go back (told so by its mark, or by a waiting file changed), whose
// kept old file was deleted meanwhile (by a user or a cleaner) while the new one stands in its
// place: the old file is put back from the kept version's folder, only with the bytes its listing
// names and never through a link. With no such copy there, the rest goes back, the mark and that
// folder stay, and the user is told what is missing, at every start until the file is back with
// its old bytes; then the work ends. A file the install left as it was is never missing. Where the
// mark cannot tell the new bytes (one of old without sums, or one that says the file had them
// already), the kept listing does.
TEST_F(InstalarActualizacion, RespaldoPerdidoSeReponeOSeNombra) {
    using Desenlace = Instalacion::Final::Desenlace;
    const QString deshecha = QStringLiteral(
        "La instalación de la versión 1.05 del programa quedó a medias y se ha deshecho: el "
        "programa está como antes de instalarla.");
    const QString cambiado = QStringLiteral(
        "\r\n\r\nEl fichero 2016/RUK16.INI preparado para la instalación había cambiado: su "
        "contenido no coincide con el de la actualización.");
    const QString perdido = QStringLiteral(
        "La instalación de la versión 1.05 del programa quedó a medias y no se ha podido "
        "deshacer. Falta el fichero Ruk2016 que había antes de instalarla: no están ni su copia "
        "Ruk2016.respaldo ni la de anterior-1.04/Ruk2016.\r\n\r\nEl directorio del programa "
        "tiene ficheros de las dos versiones. Vuelva a poner cada fichero que falta, tal como "
        "estaba antes de la instalación (de una copia de seguridad), y vuelva a iniciar el "
        "programa para terminar de deshacerla.");
    // The kept version's copy of Ruk2016.
    enum class Copia { Buena, Falta, Cambiada, Enlace };
    // What the mark says of Ruk2016 besides its name.
    enum class Marca { ConSuma, SinSumas, ConIgual };
    struct Caso {
        const char* nombre;
        bool deshaciendo; // else going forward, until a waiting file found changed turns it back
        Copia copia;
        bool igual = false; // the package brings Vub2016 as it is, its kept files gone too
        Marca marca = Marca::ConSuma;
    };
    const Caso casos[] = {
        {"deshaciendo, con copia", true, Copia::Buena},
        {"colocando, con copia", false, Copia::Buena},
        {"deshaciendo, sin copia", true, Copia::Falta},
        {"colocando, sin copia", false, Copia::Falta},
        {"deshaciendo, un fichero igual", true, Copia::Buena, true},
        {"deshaciendo, copia cambiada", true, Copia::Cambiada},
        {"colocando, copia cambiada por un enlace a sus bytes", false, Copia::Enlace},
        {"marca sin sumas, con copia", true, Copia::Buena, false, Marca::SinSumas},
        {"marca sin sumas, sin copia", true, Copia::Falta, false, Marca::SinSumas},
        {"marca con un igual que no es, con copia", true, Copia::Buena, false, Marca::ConIgual},
        {"marca con un igual que no es, copia cambiada", true, Copia::Cambiada, false,
         Marca::ConIgual},
    };
    const auto antiguo = ContenidoCarpeta(programa());
    const QString ruk = programa() + QStringLiteral("Ruk2016");
    const QString vub = programa() + QStringLiteral("Vub2016");
    const QString anterior = programa() + QStringLiteral("anterior-1.04/");
    const QString fuera = dir_.ruta(QStringLiteral("fuera"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QList<FicheroDePrueba> ficheros = PaqueteNuevo();
        if (c.igual) ficheros.append(ProgramaInstalado().at(1));
        QDir(paquete()).removeRecursively();
        EscribirPaquete(paquete(), "# RUK 2016 1.05", ficheros);
        Detener(c.igual ? QStringLiteral("colocado Vub2016") : QStringLiteral("colocado Ruk2016"));
        ASSERT_EQ(LeerBytes(ruk), ProgramaVersion("1.05"));
        QFile::remove(ruk + Instalacion::kSufijoRespaldo);
        const QString copia = anterior + QStringLiteral("Ruk2016");
        switch (c.copia) {
        case Copia::Buena:
            break;
        case Copia::Falta:
            QFile::remove(copia);
            break;
        case Copia::Cambiada:
            EscribirFicheroDePrueba(copia, "cambiado por otro programa", true);
            break;
        case Copia::Enlace:
            QFile::remove(fuera);
            ASSERT_TRUE(QFile::rename(copia, fuera));
            ASSERT_TRUE(QFile::link(fuera, copia));
            break;
        }
        if (c.igual) {
            QFile::remove(vub + Instalacion::kSufijoRespaldo);
            QFile::remove(anterior + QStringLiteral("Vub2016"));
        }
        const QString marca = programa() + Instalacion::kMarca;
        QByteArray texto = LeerBytes(marca);
        if (c.marca == Marca::SinSumas) {
            QList<QByteArray> lineas = texto.split('\n');
            lineas.removeIf([](const QByteArray& l) { return l.startsWith("suma "); });
            texto = lineas.join('\n');
        } else if (c.marca == Marca::ConIgual) {
            texto.replace("reemplaza Ruk2016\n", "reemplaza Ruk2016\nigual\n");
        }
        if (c.deshaciendo) {
            texto.replace("estado colocando", "estado deshaciendo");
        } else {
            EscribirFicheroDePrueba(
                programa() + QStringLiteral("2016/RUK16.INI") + Instalacion::kSufijoPreparado,
                "cambiado", false);
        }
        EscribirFicheroDePrueba(marca, texto, false);

        const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
        if (c.copia == Copia::Buena) {
            EXPECT_EQ(r.final.desenlace, Desenlace::Deshecha);
            EXPECT_EQ(r.aviso, c.deshaciendo ? deshecha : deshecha + cambiado);
            EXPECT_EQ(ContenidoCarpeta(programa()), antiguo);
            continue;
        }
        EXPECT_EQ(r.final.desenlace, Desenlace::AMedias);
        EXPECT_EQ(r.aviso, perdido);
        EXPECT_TRUE(r.seguir());
        // The rest is back; the kept files and their listing stay, and the mark.
        auto esperado = antiguo;
        esperado[QStringLiteral("Ruk2016")].first = ProgramaVersion("1.05");
        esperado.insert(Instalacion::kMarca, {LeerBytes(marca), 0644u});
        auto recuperado = ContenidoCarpeta(programa());
        for (const QString& nombre : recuperado.keys())
            if (nombre.startsWith(QStringLiteral("anterior-"))) recuperado.remove(nombre);
        EXPECT_EQ(recuperado, esperado);
        QStringList conservados{QStringLiteral("2016"), QStringLiteral("2016/RUK16.INI"),
                                QStringLiteral("2016/_LEGAL16.MDB"), QStringLiteral("SHA256SUMS")};
        if (c.copia != Copia::Falta) conservados.insert(3, QStringLiteral("Ruk2016"));
        EXPECT_EQ(ContenidoCarpeta(anterior).keys(), conservados);
        EXPECT_EQ(Instalacion::Recuperar(programa()).aviso, perdido);

        EscribirFicheroDePrueba(ruk, ProgramaVersion("1.04"), true);
        EXPECT_EQ(Instalacion::Recuperar(programa()).aviso, deshecha);
        EXPECT_EQ(ContenidoCarpeta(programa()), antiguo);
    }
}

// A new file gone from its place after it was put there, before the install stopped half-way
// ended: the install is undone, the old file put back in its place, and the file named.
TEST_F(InstalarActualizacion, NuevoBorradoTrasColocarloSeDeshace) {
    const auto antiguo = ContenidoCarpeta(programa());
    Detener(QStringLiteral("colocado 2016/RUK16.INI"));
    QFile::remove(programa() + QStringLiteral("2016/RUK16.INI"));
    const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
    EXPECT_EQ(r.final.desenlace, Instalacion::Final::Desenlace::Deshecha);
    EXPECT_EQ(r.aviso,
              QStringLiteral("La instalación de la versión 1.05 del programa quedó a medias y se "
                             "ha deshecho: el programa está como antes de instalarla.\r\n\r\nEl "
                             "fichero 2016/RUK16.INI preparado para la instalación había "
                             "desaparecido: no se ha podido poner en su sitio."));
    EXPECT_EQ(ContenidoCarpeta(programa()), antiguo);
}

// The way back to the kept version is offered (by the recovery that finishes a stopped install,
// and by the window's button) only while every file its folder lists is there with its bytes, and
// reached through no link, as the way back reads it.
TEST_F(InstalarActualizacion, VueltaSoloConTodoLoConservado) {
    const QString terminada = QStringLiteral(
        "La instalación de la versión 1.05 del programa quedó a medias y se ha terminado ahora.");
    const QString vuelta = QStringLiteral(
        "\r\n\r\nPara volver a la versión 1.04, elija \"Actualizador de Versiones\" en el menú "
        "Utilidades y pulse \"Volver a la versión 1.04\".");
    const QString anterior = programa() + QStringLiteral("anterior-1.04");
    const QString copia = anterior + QStringLiteral("/2016/RUK16.INI");
    const QString fuera = dir_.ruta(QStringLiteral("fuera"));
    // The entry moved out of the program directory, and a link to it in its place.
    const auto enlazar = [&](const QString& ruta) {
        ASSERT_TRUE(QDir().rename(ruta, fuera));
        ASSERT_TRUE(QFile::link(fuera, ruta));
    };
    struct Caso {
        const char* nombre;
        std::function<void()> cambiar;
        bool completa;
    };
    const Caso casos[] = {
        {"todo", [] {}, true},
        {"una copia borrada", [&] { QFile::remove(copia); }, false},
        {"una copia cambiada", [&] { EscribirFicheroDePrueba(copia, "otra", false); }, false},
        {"el listado borrado", [&] { QFile::remove(anterior + QStringLiteral("/SHA256SUMS")); },
         false},
        {"una copia cambiada por un enlace a sus bytes", [&] { enlazar(copia); }, false},
        {"su carpeta cambiada por un enlace", [&] { enlazar(anterior + QStringLiteral("/2016")); },
         false},
        {"el listado cambiado por un enlace a sus bytes",
         [&] { enlazar(anterior + QStringLiteral("/SHA256SUMS")); }, false},
        {"la carpeta conservada cambiada por un enlace", [&] { enlazar(anterior); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Detener(QStringLiteral("colocado Ruk2016"));
        QDir(fuera).removeRecursively();
        QFile::remove(fuera);
        c.cambiar();
        const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
        EXPECT_EQ(r.final.desenlace, Instalacion::Final::Desenlace::Terminada);
        EXPECT_EQ(r.aviso, c.completa ? terminada + vuelta : terminada);
        EXPECT_EQ(BuscarVersionAnterior(programa(), kRuk104).has_value(), c.completa);
    }
}

// What a writer killed while filling a kept copy leaves in the kept version's folder is no file
// of that version: it is not listed, and going back does not install it, even when a listing
// made before names it.
TEST_F(InstalarActualizacion, TemporalConservadoNoSeInstala) {
    const QString anterior = programa() + QStringLiteral("anterior-1.04/");
    const QString temporal = QStringLiteral("2016/RUK16.INI.Ab12Cd");
    for (const bool listado : {false, true}) {
        SCOPED_TRACE(listado ? "listado antes" : "al listar");
        QDir(programa()).removeRecursively();
        EscribirPrograma(programa(), ProgramaInstalado());
        // The folder of 1.04 kept by an update since put back, and a kill while it was filled.
        ASSERT_EQ(Instalar(programa(), Leido(), kRuk104), QString());
        ASSERT_EQ(Instalar(programa(), LeerPaquete(anterior, kRuk104, Sentido::Cualquiera),
                           std::nullopt),
                  QString());
        EscribirFicheroDePrueba(anterior + temporal, "[General]\r\nVer", false);
        if (listado) {
            QByteArray lineas = LeerBytes(anterior + kListado);
            lineas += SumaSha256(anterior + temporal).toHex() + "  " + temporal.toUtf8() + '\n';
            EscribirFicheroDePrueba(anterior + kListado, lineas, false);
        } else {
            ASSERT_EQ(Instalar(programa(), Leido(), kRuk104), QString());
            EXPECT_FALSE(LeerBytes(anterior + kListado).contains(temporal.toUtf8()));
        }
        const Verificacion viejo = LeerPaquete(anterior, kRuk104, Sentido::Cualquiera);
        ASSERT_EQ(viejo.fallo, QString());
        EXPECT_EQ(Instalar(programa(), viejo, std::nullopt), QString());
        EXPECT_FALSE(QFileInfo::exists(programa() + temporal));
    }
}

// A package may bring no file under a name the install takes for one of its own (its mark, a new
// file waiting or an old one kept beside a listed file, or a temporary of any of these), which the
// install would remove once done: it is refused, and nothing written. A name that only looks like
// one is installed.
TEST_F(InstalarActualizacion, NombresDeTrabajoSeRechazan) {
    struct Caso {
        const char* nombre;
        bool rechazado;
    };
    const Caso casos[] = {
        {"instalacion-pendiente", true},
        {"instalacion-pendiente.Ab12Cd", true},
        {"Ruk2016.actualizacion", true},
        {"Ruk2016.actualizacion.Ab12Cd", true},
        {"2016/RUK16.INI.respaldo", true},
        {"2016/RUK16.INI.respaldo.zZ0099", true},
        {"instalacion-pendiente.Ab12C", false},
        {"Vub2016.actualizacion.Ab12Cd", false}, // Vub2016 is not in the package
        {"2016/Ruk2016.actualizacion", false},
    };
    for (const Caso& c : casos) {
        const QString nombre = QString::fromUtf8(c.nombre);
        SCOPED_TRACE(c.nombre);
        QDir(programa()).removeRecursively();
        EscribirPrograma(programa(), ProgramaInstalado());
        QDir(paquete()).removeRecursively();
        QList<FicheroDePrueba> ficheros = PaqueteNuevo();
        ficheros.append({nombre, "de la actualización"});
        EscribirPaquete(paquete(), "# RUK 2016 1.05", ficheros);
        const auto antes = ContenidoCarpeta(programa());
        const Verificacion leido = Leido();
        ASSERT_EQ(leido.fallo, QString());
        EXPECT_EQ(Instalar(programa(), leido, kRuk104),
                  c.rechazado ? QStringLiteral("El fichero %1 de la actualización no es válido: la "
                                               "instalación usa ese nombre para sus propios "
                                               "ficheros de trabajo y lo borraría al terminar.")
                                    .arg(nombre)
                              : QString());
        if (c.rechazado) {
            EXPECT_EQ(ContenidoCarpeta(programa()), antes);
        } else {
            EXPECT_EQ(LeerBytes(programa() + nombre), "de la actualización");
        }
    }
}

// A program file gone by the time it is to be kept (in the kept version's folder, or beside
// itself until the new one is in place) is named as missing, not as a missing folder; nothing
// else changes.
TEST_F(InstalarActualizacion, FicheroAConservarQueFalta) {
    const QString ini = QStringLiteral("2016/RUK16.INI");
    for (const char* paso : {"marca preparando", "listado"}) {
        SCOPED_TRACE(paso);
        QDir(programa()).removeRecursively();
        EscribirPrograma(programa(), ProgramaInstalado());
        auto esperado = ContenidoCarpeta(programa());
        esperado.remove(ini);
        EXPECT_EQ(Instalar(programa(), Leido(), kRuk104,
                           [&](const QString& visto) {
                               if (visto == QString::fromUtf8(paso))
                                   QFile::remove(programa() + ini);
                           }),
                  QStringLiteral("No se ha podido conservar el fichero 2016/RUK16.INI del "
                                 "programa: ya no existe."));
        EXPECT_EQ(ContenidoCarpeta(programa()), esperado);
    }
}

// While another program holds the program directory, nothing is installed, nor is an install
// stopped there half-way brought to an end: the user is told to wait for it.
TEST_F(InstalarActualizacion, DirectorioOcupadoNoSeInstala) {
    for (const bool detenida : {false, true}) {
        SCOPED_TRACE(detenida ? "sobre una instalación detenida" : "sin instalación detenida");
        if (detenida) Detener(QStringLiteral("colocado Ruk2016"));
        const auto antes = ContenidoCarpeta(programa());
        BloqueoFichero otro;
        ASSERT_TRUE(otro.tomar(programa(), true));
        EXPECT_EQ(Instalar(programa(), Leido(), kRuk104),
                  QStringLiteral("Otro programa de VUB está instalando una actualización en el "
                                 "directorio del programa: espere un momento a que termine."));
        EXPECT_EQ(ContenidoCarpeta(programa()), antes);
        otro.soltar();
        EXPECT_EQ(Instalar(programa(), Leido(), kRuk104), QString());
        EsperarPrograma(ProgramaActualizado());
    }
}

namespace {

// A line of the process's status, in KiB: "VmRSS:" now, "VmHWM:" at its peak.
qint64 MemoriaProceso(const QByteArray& campo) {
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linea : estado.readAll().split('\n'))
        if (linea.startsWith(campo))
            return linea.mid(campo.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Brings the peak down to what the process holds now, after handing back to the system the memory
// freed so far, so that a large buffer cannot be taken again from it unseen.
bool ReiniciarPicoMemoria() {
    ::malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1 && f.flush();
}

// A sparse file of that size: it costs no disk to lay out, yet reads as that many bytes.
void FicheroDisperso(const QString& ruta, qint64 tamano, const QByteArray& final) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(f.resize(tamano - final.size()));
    ASSERT_TRUE(f.seek(tamano - final.size()));
    ASSERT_EQ(f.write(final), final.size());
}

} // namespace

// However large a file, checking and installing it take a few blocks of memory: it is hashed and
// copied a block at a time, and so is the program file it replaces, kept and listed. With files
// of 16 MiB the peak grows by less than a quarter of that.
TEST_F(InstalarActualizacion, FicheroGrandeEnPocaMemoria) {
#ifdef RUK_SANITIZADORES
    // The address sanitizer keeps freed blocks aside a while (its quarantine) to catch late uses,
    // and they would count as the install's: the test runs again in a child without it.
    const QString kSinCuarentena = QStringLiteral("quarantine_size_mb=0");
    const QString opciones = qEnvironmentVariable("ASAN_OPTIONS");
    if (!opciones.split(u':').contains(kSinCuarentena)) {
        const QByteArray salida = CorrerHijoHasta(
            QStringLiteral("InstalarActualizacion.FicheroGrandeEnPocaMemoria"),
            {{QStringLiteral("ASAN_OPTIONS"),
              opciones.isEmpty() ? kSinCuarentena : opciones + u':' + kSinCuarentena}},
            "[  PASSED  ] 1 test.", false);
        if (salida.contains("[  SKIPPED ] 1 test")) GTEST_SKIP() << salida.toStdString();
        EXPECT_TRUE(salida.contains("[  PASSED  ] 1 test.")) << salida.toStdString();
        return;
    }
#endif
    constexpr qint64 kTamano = qint64(16) << 20;
    const QString nombre = QStringLiteral("2016/GRANDE.DAT");
    FicheroDisperso(programa() + nombre, kTamano, "1.04");
    FicheroDisperso(paquete() + nombre, kTamano, "1.05");
    const QByteArray viejo = SumaSha256(programa() + nombre);
    const QByteArray nuevo = SumaSha256(paquete() + nombre);
    EscribirFicheroDePrueba(paquete() + kListado,
                            "# RUK 2016 1.05\n" + nuevo.toHex() + "  " + nombre.toUtf8() + '\n',
                            false);
    if (!ReiniciarPicoMemoria()) GTEST_SKIP() << "sin /proc/self/clear_refs";

    const qint64 antes = MemoriaProceso("VmRSS:");
    const Verificacion leido = Leido();
    ASSERT_EQ(leido.fallo, QString());
    EXPECT_EQ(Instalar(programa(), leido, kRuk104), QString());
    const qint64 pico = MemoriaProceso("VmHWM:");
    ASSERT_GT(antes, 0);
    EXPECT_LT(pico - antes, kTamano / 4 / 1024) << "KiB";

    EXPECT_EQ(QFileInfo(programa() + nombre).size(), kTamano);
    EXPECT_EQ(SumaSha256(programa() + nombre), nuevo);
    EXPECT_EQ(SumaSha256(programa() + QStringLiteral("anterior-1.04/") + nombre), viejo);
    EXPECT_FALSE(QFileInfo::exists(programa() + nombre + QStringLiteral(".respaldo")));
}

namespace {

const char* const kHijoPrograma = "RUK_PRUEBA_ACTUALIZAR_PROGRAMA";
const char* const kHijoPaquete = "RUK_PRUEBA_ACTUALIZAR_PAQUETE";
const char* const kHijoParada = "RUK_PRUEBA_ACTUALIZAR_PARADA";
const char* const kHijoSeguir = "RUK_PRUEBA_ACTUALIZAR_SEGUIR";

} // namespace

// The child: installs the package and stops for good after the step it is given, telling the
// parent, to be killed. Skipped unless run as the child.
TEST(InstalacionInterrumpida, Hijo) {
    const QByteArray programa = qgetenv(kHijoPrograma);
    if (programa.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    const Verificacion paquete =
        LeerPaquete(QString::fromLocal8Bit(qgetenv(kHijoPaquete)), kRuk104, Sentido::Posterior);
    ASSERT_EQ(paquete.fallo, QString());
    int pasos = 0;
    const QString fallo = Instalar(QString::fromLocal8Bit(programa), paquete, kRuk104,
                                   PasoQuePara(qEnvironmentVariableIntValue(kHijoParada), pasos));
    std::printf("terminado %d %s\n", pasos, qPrintable(fallo));
    std::fflush(stdout);
}

// Killed at every step (each rename and link, and each file written whole before it takes its
// name), the install leaves a program directory that the next start brings wholly back to 1.04
// until the mark says that every new file is ready, and wholly on to 1.05 from then on; a rerun of
// the package over it always ends in 1.05. Wholly: every file's bytes and mode, the kept version's
// folder, and nothing else left over. Each kill starts a program of its own: the steps are tried
// in groups, a test each, so that none comes near the time a single test is given.
constexpr int kGruposDeParadas = 6;

class InstalarActualizacionMatada : public InstalarActualizacion,
                                    public ::testing::WithParamInterface<int> {
protected:
    // The install's steps in order, as its observer sees them, from an install of the same
    // package left to run.
    QStringList Pasos() const {
        const QString prueba = dir_.ruta(QStringLiteral("pasos/"));
        EscribirPrograma(prueba, ProgramaInstalado());
        QStringList pasos;
        EXPECT_EQ(Instalar(prueba, Leido(), kRuk104, [&](const QString& paso) { pasos << paso; }),
                  QString());
        return pasos;
    }
};

TEST_P(InstalarActualizacionMatada, EnCadaPasoDejaElProgramaAntiguoOElNuevo) {
    using Desenlace = Instalacion::Final::Desenlace;
    const auto antiguo = ContenidoCarpeta(programa());
    Contenido nuevo;
    ConCarpetaNueva(nuevo);
    if (HasFatalFailure()) return;
    const QString otraVez = dir_.ruta(QStringLiteral("otra-vez"));
    const QStringList pasos = Pasos();
    // The mark, the kept files and their listing, the new files and the kept old ones while they
    // were still old; then the mark that goes forward, each new file checked and in place, the
    // kept old ones gone.
    const int primeraNueva = int(pasos.indexOf(QStringLiteral("marca colocando"))) + 1;
    EXPECT_EQ(primeraNueva, 25) << pasos.join(u'\n').toStdString();
    EXPECT_EQ(pasos.size(), 36) << pasos.join(u'\n').toStdString();
    ASSERT_GT(primeraNueva, 0);

    const int total = int(pasos.size());
    const int desde = GetParam() * total / kGruposDeParadas + 1;
    // The last group also runs the install past its last step.
    const int hasta = GetParam() == kGruposDeParadas - 1
                          ? total + 1
                          : (GetParam() + 1) * total / kGruposDeParadas;
    for (int parada = desde; parada <= hasta; ++parada) {
        SCOPED_TRACE(parada);
        QDir(programa()).removeRecursively();
        EscribirPrograma(programa(), ProgramaInstalado());
        const QByteArray salida = CorrerHijoHasta(
            QStringLiteral("InstalacionInterrumpida.Hijo"),
            {{QString::fromLatin1(kHijoPrograma), programa()},
             {QString::fromLatin1(kHijoPaquete), paquete()},
             {QString::fromLatin1(kHijoParada), QString::number(parada)}},
            "parado " + QByteArray::number(parada) + ' ');
        if (parada > total) {
            EXPECT_TRUE(salida.contains(QByteArray("terminado " + QByteArray::number(total) + ' ')))
                << salida.toStdString();
            break;
        }
        ASSERT_TRUE(salida.contains(
            QByteArray("parado " + QByteArray::number(parada) + ' ' + pasos[parada - 1].toUtf8())))
            << salida.toStdString();
        const bool colocando = parada >= primeraNueva;
        // The same stopped install, links and all, for the rerun.
        QDir(otraVez).removeRecursively();
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"),
                                    {QStringLiteral("-a"), programa().chopped(1), otraVez}),
                  0);

        const bool marcada = QFileInfo::exists(programa() + Instalacion::kMarca);
        const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
        const auto recuperado = ContenidoCarpeta(programa());
        EXPECT_EQ(recuperado, colocando ? nuevo : antiguo) << salida.toStdString();
        EXPECT_EQ(r.final.desenlace, colocando ? Desenlace::Terminada
                                     : marcada ? Desenlace::Deshecha
                                               : Desenlace::Ninguno);
        EXPECT_TRUE(r.final.enUso.isEmpty());

        EXPECT_EQ(Instalar(otraVez + u'/', Leido(), kRuk104), QString());
        EXPECT_EQ(ContenidoCarpeta(otraVez + u'/'), nuevo) << salida.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Paradas, InstalarActualizacionMatada,
                         ::testing::Range(0, kGruposDeParadas));

// The child: brings to an end the install stopped in the program directory, and waits after the
// step it is given until the parent lets it go on. Skipped unless run as the child.
TEST(RecuperacionALaVez, Hijo) {
    const QByteArray programa = qgetenv(kHijoPrograma);
    if (programa.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    int pasos = 0;
    const Instalacion::Recuperacion r = Instalacion::Recuperar(
        QString::fromLocal8Bit(programa), PasoQuePara(qEnvironmentVariableIntValue(kHijoParada),
                                                      pasos, qEnvironmentVariable(kHijoSeguir)));
    std::printf("terminado %d %s\n", pasos, qPrintable(r.aviso));
    std::fflush(stdout);
}

// Two programs started together over an install stopped half-way: whichever step of it the first
// is at (each new file checked and about to take its name, each put in place, the kept old ones
// gone), the second changes nothing, says that another program is at it, and does not go on. The
// first ends the work alone: the folder is wholly 1.05 with 1.04 kept, as the first says, and no
// mark comes back.
TEST_F(InstalarActualizacion, DosRecuperacionesALaVezNoSeMezclan) {
    using Desenlace = Instalacion::Final::Desenlace;
    const auto antiguo = ContenidoCarpeta(programa());
    Contenido nuevo;
    ConCarpetaNueva(nuevo);
    if (HasFatalFailure()) return;
    const QString seguir = dir_.ruta(QStringLiteral("seguir"));

    int pasos = 0;
    for (int parada = 1;; ++parada) {
        SCOPED_TRACE(parada);
        Detener(QStringLiteral("marca colocando"));
        QFile::remove(seguir);
        Instalacion::Recuperacion segunda;
        bool llamada = false;
        const QByteArray salida = CorrerHijoHasta(
            QStringLiteral("RecuperacionALaVez.Hijo"),
            {{QString::fromLatin1(kHijoPrograma), programa()},
             {QString::fromLatin1(kHijoParada), QString::number(parada)},
             {QString::fromLatin1(kHijoSeguir), seguir}},
            "parado " + QByteArray::number(parada) + ' ', false, [&] {
                const auto enLaParada = ContenidoCarpeta(programa());
                segunda = Instalacion::Recuperar(programa(), {}, std::chrono::milliseconds(0));
                llamada = true;
                EXPECT_EQ(ContenidoCarpeta(programa()), enLaParada);
                EscribirFicheroDePrueba(seguir, "", false);
            });
        ASSERT_TRUE(salida.contains("terminado")) << salida.toStdString();
        const auto despues = ContenidoCarpeta(programa());
        // Told undone, the folder must be 1.04; told finished, 1.05 with 1.04 kept.
        const QByteArray avisos = salida + segunda.aviso.toUtf8();
        if (avisos.contains("se ha deshecho")) {
            EXPECT_EQ(despues, antiguo) << avisos.toStdString();
        }
        EXPECT_EQ(despues, nuevo) << avisos.toStdString();
        EXPECT_TRUE(salida.contains("quedó a medias y se ha terminado ahora."))
            << salida.toStdString();
        EXPECT_EQ(Instalacion::Recuperar(programa()).final.desenlace, Desenlace::Ninguno);
        if (!llamada) break;
        EXPECT_EQ(segunda.final.desenlace, Desenlace::Ocupada);
        EXPECT_EQ(segunda.aviso, Instalacion::kOcupado);
        EXPECT_FALSE(segunda.seguir());
        ++pasos;
    }
    // Each of the five new files checked and put in place, then the kept old ones gone.
    EXPECT_EQ(pasos, 11);
}

// A stopped install going back whose kept old file is gone, killed at every step of the way back
// (each old file back in its place, and the one put back from the kept version's folder once its
// copy is written whole beside it): the next start brings the program directory wholly back to
// 1.04, with nothing left over of the copy.
TEST_F(InstalarActualizacion, MatarAlDeshacerDejaElProgramaAntiguo) {
    using Desenlace = Instalacion::Final::Desenlace;
    const auto antiguo = ContenidoCarpeta(programa());
    const QString ruk = programa() + QStringLiteral("Ruk2016");
    const QString marca = programa() + Instalacion::kMarca;
    int pasos = 0;
    for (int parada = 1;; ++parada) {
        SCOPED_TRACE(parada);
        Detener(QStringLiteral("colocado 2016/RUK16.INI"));
        QFile::remove(ruk + Instalacion::kSufijoRespaldo);
        EscribirFicheroDePrueba(
            marca, LeerBytes(marca).replace("estado colocando", "estado deshaciendo"), false);
        const QByteArray salida =
            CorrerHijoHasta(QStringLiteral("RecuperacionALaVez.Hijo"),
                            {{QString::fromLatin1(kHijoPrograma), programa()},
                             {QString::fromLatin1(kHijoParada), QString::number(parada)}},
                            "parado " + QByteArray::number(parada) + ' ');
        if (salida.contains("terminado")) break;
        ASSERT_TRUE(salida.contains("parado")) << salida.toStdString();
        const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
        EXPECT_EQ(r.final.desenlace, Desenlace::Deshecha) << salida.toStdString();
        EXPECT_EQ(ContenidoCarpeta(programa()), antiguo) << salida.toStdString();
        ++pasos;
    }
    // 2016/RUK16.INI back; Ruk2016's copy written, then back.
    EXPECT_EQ(pasos, 3);
}

// Files left beside the program files by an install stopped before it left a mark (the new file
// waiting, a full-size temporary of one, the kept old one) are taken away by the next install.
TEST_F(InstalarActualizacion, RestosSinMarcaSeQuitan) {
    const QString mdb = programa() + QStringLiteral("2016/_LEGAL16.MDB");
    EscribirFicheroDePrueba(mdb + QStringLiteral(".actualizacion"), QByteArray(300000, 'N'), false);
    EscribirFicheroDePrueba(mdb + QStringLiteral(".actualizacion.a1B2c3"), QByteArray(300000, 'N'),
                            false);
    EscribirFicheroDePrueba(mdb + QStringLiteral(".respaldo"), QByteArray(300000, 'L'), false);
    EscribirFicheroDePrueba(mdb + QStringLiteral(".respaldo.Z9y8X7"), "L", false);
    EXPECT_EQ(Instalar(programa(), Leido(), kRuk104), QString());
    EsperarPrograma(ProgramaActualizado());
}
