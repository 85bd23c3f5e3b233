// Compiles every model under the forms source folder into the year folder: the rows of
// Posiciones and Ayudas in _LEGAL16.MDB (which must exist), the page pictures and the packed
// telematic layouts, and the guides to the agency's PDF forms. A model that fails its checks stops
// the build.
//
//   compilar_impresos <forms folder> <year folder> [database password]

#include "core/globales.h"
#include "impresos/comprobar_impreso.h"
#include "impresos/compilar_impreso.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/error_sistema.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // Pictures are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacion(argc, argv);
    const QStringList args = aplicacion.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: compilar_impresos <impresos> <carpeta del año> [clave]\n");
        return 2;
    }
    const QString clave = args.size() > 3 ? args[3] : kClaveBDPorDefecto;
    const QDir fuentes(args[1]);
    try {
        QList<ModeloFuente> modelos;
        for (const QString& carpeta : fuentes.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            QString fallo;
            if (!InstalarGuias(fuentes.filePath(carpeta), args[2], fallo)) {
                std::fprintf(stderr, "compilar_impresos: %s\n", qUtf8Printable(fallo));
                return 1;
            }
            if (!QFileInfo::exists(fuentes.filePath(carpeta + QStringLiteral("/modelo.txt"))))
                continue;
            ModeloFuente m = LeerModelo(fuentes.filePath(carpeta));
            const QStringList fallos = ComprobarImpreso(m) + ComprobarDiseno(m);
            if (!fallos.isEmpty()) {
                for (const QString& f : fallos)
                    std::fprintf(stderr, "%s/%s\n", qUtf8Printable(carpeta), qUtf8Printable(f));
                return 1;
            }
            modelos.append(std::move(m));
        }
        EspacioTrabajo espacio;
        BaseDatos legal = espacio.openDatabase(QDir(args[2]).filePath(QStringLiteral("_LEGAL16.MDB")),
                                               true, false, QStringLiteral(";pwd=") + clave);
        espacio.beginTrans();
        for (const ModeloFuente& m : modelos)
            GrabarPosiciones(legal, m);
        espacio.commitTrans();
        legal.close();
        // The installed folder holds the database alone, no journal of its making.
        EspacioTrabajo::dropJournal(QDir(args[2]).filePath(QStringLiteral("_LEGAL16.MDB")));
        for (const ModeloFuente& m : modelos) {
            QString fallo;
            if (!GrabarFicheros(m, args[2], fallo)) {
                std::fprintf(stderr, "compilar_impresos: %s\n", qUtf8Printable(fallo));
                return 1;
            }
        }
    } catch (const ErrorSistema& e) {
        std::fprintf(stderr, "compilar_impresos: %ld %s\n", e.numero(), e.what());
        return 1;
    }
    return 0;
}
