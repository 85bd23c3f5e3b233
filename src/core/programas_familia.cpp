#include "core/programas_familia.h"

#include "core/rutinas_gen.h"
#include "platform/ui/dialogos.h"

void EjecutarExe(const QString& titulo, const QString& programa, const QString& argumento) {
    if (ProgramaActivo(titulo)) return;
    const QString ruta = BuscarPrograma(programa);
    const QStringList argumentos =
        argumento.isEmpty() ? QStringList() : QStringList{argumento};
    if (!ruta.isEmpty() && EjecutarProceso(ruta, argumentos, false) != 0) return;
    Dialogos::Informacion(QStringLiteral("No se encuentra el fichero: ") +
                          NombrePrograma(programa) +
                          QStringLiteral("\nReinstale la aplicación, y si el problema aún persiste "
                                         "póngase en contacto con VUB."));
}
