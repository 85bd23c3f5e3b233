#include "platform/ui/crear_directorio.h"

#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool CrearDirectorio(const QString& ruta, Permisos permisos) {
    const mode_t modo = permisos == Permisos::Instalacion ? 0755 : 0700;
    const bool hecho = [&] {
        PunteroEspera espera;
        if (!ruta.startsWith(u'/') || ::chdir("/") != 0) return false;
        QStringList partes = ruta.mid(1).split(u'/');
        partes.removeLast(); // what follows the last "/" is no directory to make
        for (const QString& parte : partes) {
            if (parte.isEmpty()) continue;
            const QByteArray nombre = QFile::encodeName(parte);
            if (::mkdir(nombre.constData(), modo) == 0) {
                // Not left to the umask: an installed folder must be readable by every account.
                if (permisos == Permisos::Instalacion) ::chmod(nombre.constData(), modo);
            } else if (errno != EEXIST) {
                return false;
            }
            if (::chdir(nombre.constData()) != 0) return false;
        }
        return true;
    }();
    if (!hecho)
        Dialogos::Informacion(
            QStringLiteral("Se ha producido un error al intentar crear el directorio:\n\n") + ruta);
    return hecho;
}
