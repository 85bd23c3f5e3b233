// Fills the epigraph tables of _LEGAL16.MDB (which must exist) from the sources of the legal
// folder, in one transaction: the year folder never holds half a table.
//
//   compilar_legales <legal folder> <year folder> [database password]

#include "core/globales.h"
#include "legales/tablas_legales.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/error_sistema.h"
#include "tablas/tablas_consulta.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication aplicacion(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: compilar_legales <fuentes legales> <carpeta del año> [clave]\n");
        return 2;
    }
    const QString clave = args.size() > 3 ? args[3] : kClaveBDPorDefecto;
    try {
        EspacioTrabajo espacio;
        BaseDatos legal = espacio.openDatabase(QDir(args[2]).filePath(QStringLiteral("_LEGAL16.MDB")),
                                               true, false, QStringLiteral(";pwd=") + clave);
        espacio.beginTrans();
        GrabarTablasLegales(legal, args[1]);
        espacio.commitTrans();
        legal.close();
        // The installed folder holds the database alone, no journal of its making.
        EspacioTrabajo::dropJournal(QDir(args[2]).filePath(QStringLiteral("_LEGAL16.MDB")));
    } catch (const ErrorTablas& e) {
        std::fprintf(stderr, "compilar_legales: %s\n", e.what());
        return 1;
    } catch (const ErrorSistema& e) {
        std::fprintf(stderr, "compilar_legales: %ld %s\n", e.numero(), e.what());
        return 1;
    }
    return 0;
}
