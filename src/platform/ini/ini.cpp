#include "platform/ini/ini.h"

#include "platform/ini/documento_ini.h"
#include "platform/sistema/directorios.h"
#include "platform/sistema/fichero_entero.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <functional>
#include <sys/stat.h>

namespace {

// The buffers Windows was given: 250 and 10000 characters, one of them for the final zero.
constexpr qsizetype MaximoCorto = 249;
constexpr qsizetype MaximoLargo = 9999;

// Nothing when the file exists but cannot be read: writing over it would lose its other lines.
std::optional<QByteArray> LeerBytes(const QString& ruta) {
    QFile fichero(ruta);
    if (!fichero.exists())
        return QByteArray();
    if (!fichero.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fichero.readAll();
}

// The file whatever the case of its name on disk (a "vub.ini" copied from Windows is VUB.INI), so
// that it is read and written back under its own name; the name as given when there is none.
QString Ruta(const QString& fichero) {
    const QString ruta = Directorios::RutaEnWindows(fichero);
    const qsizetype barra = ruta.lastIndexOf(u'/') + 1;
    const QString encontrado = Directorios::BuscarSinMayusculas(ruta.left(barra), ruta.mid(barra));
    return encontrado.isEmpty() ? ruta : encontrado;
}

DocumentoIni Abrir(const QString& fichero) {
    return DocumentoIni(LeerBytes(Ruta(fichero)).value_or(QByteArray()));
}

QString Leer(const QString& fichero, const QString& seccion, const QString& clave,
             qsizetype maximo) {
    QString valor = Abrir(fichero).valor(seccion, clave).value_or(QString());
    // The file's own blanks are gone already; blanks inside quotes stay, unless the cut leaves
    // them at the end.
    if (valor.size() <= maximo)
        return valor;
    valor.truncate(maximo);
    qsizetype fin = valor.size();
    while (fin > 0 && valor[fin - 1] == u' ')
        --fin;
    valor.truncate(fin);
    return valor;
}

// Reads, edits and writes the file back, one writer at a time (the launcher and the program
// share VUB.INI).
bool Modificar(const QString& fichero, const std::function<bool(DocumentoIni&)>& editar) {
    const QString ruta = Ruta(fichero);
    QLockFile cerrojo(ruta + QStringLiteral(".lock"));
    if (!cerrojo.tryLock(5000))
        return false;
    const std::optional<QByteArray> antes = LeerBytes(ruta);
    if (!antes)
        return false;
    DocumentoIni documento(*antes);
    if (!editar(documento))
        return false;
    const QByteArray despues = documento.bytes();
    // Nothing changed, or nothing to write into a file that does not exist.
    if (despues == *antes)
        return true;
    // Written whole or not at all. The file keeps its mode, a new one is its owner's only; a link
    // made to keep the file elsewhere still leads there.
    const QFileInfo info(ruta);
    const QString destino = info.isSymLink() && info.exists() ? info.canonicalFilePath() : ruta;
    struct stat datos {};
    const int modo = ::stat(QFile::encodeName(destino).constData(), &datos) == 0
                         ? int(datos.st_mode & 07777)
                         : 0600;
    return GrabarFicheroEntero(destino, despues, modo).grabado();
}

} // namespace

QString LeerIni(const QString& fichero, const QString& seccion, const QString& clave) {
    return Leer(fichero, seccion, clave, MaximoCorto);
}

QString LeerIniLargo(const QString& fichero, const QString& seccion, const QString& clave) {
    return Leer(fichero, seccion, clave, MaximoLargo);
}

bool GrabarIni(const QString& fichero, const QString& seccion, const QString& clave,
               const QString& valor) {
    return Modificar(fichero, [&](DocumentoIni& documento) {
        return documento.poner(seccion, clave, valor.trimmed());
    });
}

bool BorrarClaveIni(const QString& fichero, const QString& seccion, const QString& clave) {
    return Modificar(fichero, [&](DocumentoIni& documento) {
        return documento.poner(seccion, clave, std::nullopt);
    });
}

bool BorrarSeccionIni(const QString& fichero, const QString& seccion) {
    return Modificar(fichero, [&](DocumentoIni& documento) {
        documento.borrarSeccion(seccion);
        return true;
    });
}

QStringList ClavesIni(const QString& fichero, const QString& seccion) {
    return Abrir(fichero).claves(seccion);
}

QStringList SeccionesIni(const QString& fichero) {
    return Abrir(fichero).secciones();
}
