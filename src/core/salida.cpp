#include "core/salida.h"

#include "core/arranque.h"
#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "core/programas_familia.h"
#include "core/rutinas_gen.h"
#include "platform/ini/ini.h"

#include <QFile>

namespace {

const QString kActualizaciones = QStringLiteral("Actualizaciones");
const QString kEjecutar = QStringLiteral("EjecutarEXE");

template <class Funcion>
void SinErrores(Funcion&& funcion) {
    try {
        funcion();
    } catch (...) {
        // A locked scratch file or a missing program never blocks the exit.
    }
}

} // namespace

QString ProgramaFamilia(const QString& codigo) {
    return PathAplicacion + codigo + QString::number(kAnyoFiscal) + QStringLiteral(".EXE");
}

void RegistrarActualizacion() {
    GrabarIni(FicheroIni, kActualizaciones, kEjecutar,
              PathAplicacion + NombrePrograma(QStringLiteral("Ruk") +
                                              QString::number(kAnyoFiscal) +
                                              QStringLiteral(".Exe")));
}

void DescargarPrograma(const std::optional<ProgramaSiguiente>& siguiente,
                       const std::optional<QString>& actualizacion) {
    CerrarBDs();
    SinErrores([] {
        if (DbTemporal.isOpen()) DbTemporal.close();
    });
    DbTemporal = BaseDatos();
    SinErrores([] {
        if (const auto& guardar = Opciones::ServiciosPrincipal().guardarFavoritos) guardar();
    });
    SinErrores([] { BorrarTemporal(); });
    if (siguiente) {
        SinErrores([&] {
            PunteroEspera espera;
            EjecutarExe(siguiente->titulo, siguiente->programa, QString());
        });
    }
    const auto& verificada = Opciones::ServiciosPrincipal().actualizacionVerificada;
    if (actualizacion && verificada && verificada(*actualizacion)) {
        SinErrores([&] {
            const QString programa = BuscarPrograma(*actualizacion);
            EjecutarProceso(programa.isEmpty() ? *actualizacion : programa, {}, false);
        });
    } else {
        GrabarIni(FicheroIni, kActualizaciones, kEjecutar, QString());
    }
}

QList<ProgramaSiguiente> ExesAnteriores(int anyoActual) {
    QList<ProgramaSiguiente> encontrados;
    QString carpeta = LeerIni(FicheroIni, QStringLiteral("General"),
                              QStringLiteral("PathAplicacion"));
    if (carpeta.isEmpty()) return encontrados;
    if (!carpeta.endsWith(u'/')) carpeta += u'/';
    for (int anyo = anyoActual - 1; anyo >= 2001 && encontrados.size() < 5; --anyo) {
        const QString programa = BuscarPrograma(
            carpeta, QStringLiteral("RUK") + QString::number(anyo) + QStringLiteral(".Exe"));
        if (!programa.isEmpty())
            encontrados.append({kTituloPrograma + u' ' + QString::number(anyo), programa});
    }
    return encontrados;
}
