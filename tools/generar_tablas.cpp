// Builds the lookup lists of the year folder (street types, countries, municipalities,
// provinces, administrations, epigraphs) from their CSV sources.
//
//   generar_tablas <sources folder> <output folder>

#include "tablas/tablas_consulta.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication aplicacion(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() != 3) {
        std::fprintf(stderr, "uso: generar_tablas <carpeta de fuentes> <carpeta de salida>\n");
        return 2;
    }
    try {
        for (const FicheroTabla& f : ConstruirTablas(argumentos[1]))
            GrabarTabla(argumentos[2], f);
    } catch (const ErrorTablas& e) {
        std::fprintf(stderr, "generar_tablas: %s\n", e.what());
        return 1;
    }
    return 0;
}
