#include "core/directorio_datos.h"

#include "core/arranque.h"
#include "core/bases_datos.h"
#include "core/cambiar_dir.h"
#include "core/globales.h"
#include "core/programas_familia.h"
#include "core/rutinas_gen.h"
#include "core/rutinas_tablas.h"
#include "core/tratar_error.h"
#include "platform/error_sistema.h"
#include "platform/ini/ini.h"
#include "platform/sistema/directorios.h"
#include "platform/ui/dialogos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString kTitulo = QStringLiteral("Información");

QString DosDigitos(int anyo) {
    return QString::number(anyo % 100).rightJustified(2, u'0');
}

QString ConBarra(QString ruta) {
    if (!ruta.endsWith(u'/')) ruta += u'/';
    return ruta;
}

// Copies a database file into place, private to its owner. The copy is made under a passing name
// and renamed at the end, so that a copy cut short never stands as a seeded database.
void CopiarFichero(const QString& origen, const QString& destino) {
    if (!QFileInfo(origen).isFile())
        throw ErrorSistema(ErroresFichero::FicheroNoEncontrado,
                           QStringLiteral("No se ha encontrado el archivo"));
    const QString provisional = destino + QStringLiteral(".copia");
    QFile::remove(provisional);
    if (!QFile::copy(origen, provisional)) {
        QFile::remove(provisional);
        throw ErrorSistema(ErroresFichero::PermisoDenegado, QStringLiteral("Permiso denegado"));
    }
    QFile::setPermissions(provisional, QFile::ReadOwner | QFile::WriteOwner);
    if (std::rename(QFile::encodeName(provisional).constData(),
                    QFile::encodeName(destino).constData()) != 0) {
        QFile::remove(provisional);
        throw ErrorSistema(ErroresFichero::PermisoDenegado, QStringLiteral("Permiso denegado"));
    }
}

bool Existe(const QString& carpeta, const QString& nombre) {
    return !Directorios::BuscarSinMayusculas(carpeta, nombre).isEmpty();
}

} // namespace

bool CrearPathDatos(const QString& directorio) {
    if (!QFileInfo(CarpetaAnyo()).isDir()) {
        Dialogos::Mensaje(QStringLiteral("Faltan algunos ficheros necesarios para el buen "
                                         "funcionamineto del programa.\nSe recomienda reinstalar "
                                         "la Aplicación."),
                          Dialogos::Botones::Aceptar, TituloAplicacion());
        return false;
    }
    if (!QFileInfo(directorio).isDir() && !CrearDirectorio(directorio)) return false;
    try {
        const QString datos = IdAplicacion + QStringLiteral(".MDB");
        if (!Existe(directorio, FicheroGeneral)) {
            const QString anterior = QStringLiteral("GEN") + DosDigitos(kAnyoAnterior) +
                                     QStringLiteral(".MDB");
            const QString marca =
                QStringLiteral("VUB") + QString::number(kAnyoFiscal) + QStringLiteral(".DLL");
            const bool desdeAnterior = Existe(directorio, anterior) &&
                                       !Existe(DirectorioSistema(), marca);
            CopiarFichero(desdeAnterior ? RutaFichero(directorio, anterior)
                                        : RutaFichero(CarpetaAnyo(), u'_' + FicheroGeneral),
                          directorio + FicheroGeneral);
        }
        if (!Existe(directorio, datos))
            CopiarFichero(RutaFichero(CarpetaAnyo(), u'_' + datos), directorio + datos);
    } catch (const ErrorSistema& error) {
        TratarError(QStringLiteral("Rutinas Generales"), QStringLiteral("CrearPathDatos%()"),
                    error);
        return false;
    }
    GrabarIni(FicheroIni, QStringLiteral("General"), QStringLiteral("PathDatos"), directorio);
    return true;
}

CampoDirectorio ValidarDirectorios(DirectoriosElegidos& d) {
    auto avisar = [](const QString& texto, CampoDirectorio campo) {
        Dialogos::Mensaje(texto, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          kTitulo);
        return campo;
    };
    if (d.programas.trimmed().isEmpty())
        return avisar(QStringLiteral("Se ha de informar un directorio de programas."),
                      CampoDirectorio::Programas);
    d.programas = ConBarra(d.programas);
    // The program's own letters ("Ruk") with the year, or its general program.
    const QString letras = QStringLiteral("Ruk");
    if (BuscarPrograma(d.programas, letras + QString::number(kAnyoFiscal) + QStringLiteral(".EXE"))
            .isEmpty() &&
        BuscarPrograma(d.programas, letras + QStringLiteral("gub.EXE")).isEmpty())
        return avisar(QStringLiteral("En el directorio de programas seleccionado no están "
                                     "instaladas\r\nlas aplicaciones de VUB Informática."),
                      CampoDirectorio::Programas);
    GrabarIni(FicheroIni, QStringLiteral("General"), QStringLiteral("PathAplicacion"),
              d.programas);
    if (d.datos.trimmed().isEmpty())
        return avisar(QStringLiteral("Se ha de informar el directorio de datos."),
                      CampoDirectorio::Datos);
    d.datos = ConBarra(d.datos);
    if (!QFileInfo(d.datos).isDir() &&
        Dialogos::Mensaje(QStringLiteral("El directorio de datos no existe. ¿Desea crearlo ahora?"),
                          Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                          kTitulo) != Dialogos::Respuesta::Si)
        return CampoDirectorio::Datos;
    if (!CrearPathDatos(d.datos)) return CampoDirectorio::Datos;
    PathDatos = d.datos;
    ValorBrw = d.datos;
    CerrarBDs();
    QDir().mkpath(PathDatos + QStringLiteral("Imagenes/"));
    return CampoDirectorio::Ninguno;
}

bool PedirDirectorioDatos() {
    if (Dialogos::Mensaje(QStringLiteral("¿Desea seleccionar un nuevo directorio de datos para "
                                         "poder trabajar?"),
                          Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                          kTitulo) != Dialogos::Respuesta::Si)
        return false;
    CerrarBDs();
    ValorBrw.clear();
    {
        CambiarDir ventana;
        ventana.exec();
    }
    if (ValorBrw.toString().isEmpty()) return false;
    ValorBrw.clear();
    return true;
}

bool CambiarDirectorioDatos() {
    {
        CambiarDir ventana;
        ventana.exec();
    }
    ValorBrw.clear();
    // Left without accepting: nothing changed.
    if (DbGeneral.isOpen()) return true;
    if (AbrirBDs() != kBDsAbiertas) return false;
    ReformatearDbApl(DbDatos);
    return true;
}
