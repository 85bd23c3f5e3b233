#include "platform/db/errores_jet.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

using namespace ErroresJet;

const QHash<long, QString>& Descripciones() {
    static const QHash<long, QString> tabla = [] {
        QHash<long, QString> t;
        for (const DescripcionJet& d : kDescripcionesJet)
            t.insert(d.numero, QString::fromUtf8(d.texto));
        return t;
    }();
    return tabla;
}

bool Entre(long n, long desde, long hasta) {
    return n >= desde && n <= hasta;
}

// The field a named constraint of ours guards: "CHECK constraint failed: 3163 Nombre".
bool ErrorDeRestriccion(const QString& mensaje, long& numero, QString& campo) {
    const qsizetype dosPuntos = mensaje.indexOf(u':');
    if (dosPuntos < 0)
        return false;
    const QString nombre = mensaje.mid(dosPuntos + 1).trimmed();
    if (nombre.size() < 6 || nombre[4] != u' ')
        return false;
    bool ok = false;
    numero = nombre.left(4).toLong(&ok);
    campo = nombre.mid(5);
    return ok;
}

} // namespace

QString DescripcionErrorJet(long numero) {
    const auto& tabla = Descripciones();
    const auto it = tabla.constFind(numero);
    if (it != tabla.constEnd())
        return *it;
    return QStringLiteral("Error reservado (%1); no hay ningún mensaje para este error.").arg(numero);
}

ErrorSistema ErrorJet(long numero, const QString& objeto) {
    QString descripcion = DescripcionErrorJet(numero);
    descripcion.replace(u'|', objeto);
    return ErrorSistema(numero, descripcion, QStringLiteral("DAO"));
}

bool EsErrorBloqueo(long n) {
    return n == 3000 || n == 3006 || n == 3008 || n == 3009 || n == 3045 || Entre(n, 3185, 3189) ||
           n == 3197 || Entre(n, 3260, 3262) || n == 3356;
}

bool EsErrorDefectuosa(long n) {
    return n == 3049 || n == 3051 || n == 3343;
}

ErrorSistema ErrorDesdeSqlite(sqlite3* conexion, int rc, OperacionSqlite operacion,
                              const QString& objeto) {
    const QString mensaje = conexion ? QString::fromUtf8(sqlite3_errmsg(conexion)) : QString();
    return ErrorDesdeResultado(rc, conexion ? sqlite3_system_errno(conexion) : 0, mensaje, operacion,
                               objeto);
}

long ErrorEscritura(const QString& ruta) {
    const QFileInfo info(ruta);
    const QString carpeta = info.absolutePath();
    if (!QFileInfo(carpeta).isDir())
        return RutaNoValida;
    struct statvfs sistema {};
    if (::statvfs(QFile::encodeName(carpeta).constData(), &sistema) == 0 &&
        (sistema.f_flag & ST_RDONLY))
        return SoloLectura;
    // The journal is made beside the file.
    if (::access(QFile::encodeName(carpeta).constData(), W_OK | X_OK) != 0)
        return SoloLectura;
    if (info.exists() && ::access(QFile::encodeName(ruta).constData(), W_OK) != 0)
        return SoloLectura;
    return 0;
}

ErrorSistema ErrorDesdeResultado(int rc, int errnoSistema, const QString& mensaje,
                                 OperacionSqlite operacion, const QString& objeto) {
    // What the system said outranks the result code SQLite chose for it: a journal that cannot be
    // made on a full disk or in a read-only folder is no damaged or forbidden file.
    // errno is only read for the result codes of a failed system call: it may be stale otherwise.
    const int clase = rc & 0xff;
    const bool delSistema = clase == SQLITE_IOERR || clase == SQLITE_CANTOPEN ||
                            clase == SQLITE_FULL || clase == SQLITE_PERM;
    if (delSistema && (errnoSistema == ENOSPC || errnoSistema == EDQUOT))
        return ErrorJet(DiscoLleno);
    if (clase == SQLITE_CANTOPEN && operacion != OperacionSqlite::Apertura &&
        (errnoSistema == EROFS || errnoSistema == EACCES || errnoSistema == EPERM))
        return ErrorJet(SoloLectura);
    switch (clase) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        if (operacion == OperacionSqlite::Apertura)
            return ErrorJet(FicheroEnUso, objeto);
        return ErrorJet(operacion == OperacionSqlite::Lectura ? LeerBloqueado : ActualizarBloqueado);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ErrorJet(FormatoNoReconocido, objeto);
    case SQLITE_CANTOPEN:
        // Opening a database names its file; a table's journal that cannot be made does not.
        if (objeto.contains(u'/') && !QFileInfo::exists(objeto))
            return ErrorJet(QFileInfo(objeto).absoluteDir().exists() ? FicheroNoEncontrado : RutaNoValida,
                            objeto);
        return ErrorJet(FicheroNoAbrible, objeto);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        if (errnoSistema == EROFS)
            return ErrorJet(SoloLectura);
        return ErrorJet(FicheroNoAbrible, objeto);
    case SQLITE_READONLY:
        return ErrorJet(SoloLectura);
    case SQLITE_FULL:
        return ErrorJet(DiscoLleno);
    case SQLITE_IOERR:
        return ErrorJet(ErrorDisco);
    case SQLITE_NOMEM:
        return ErrorJet(RecursosExcedidos);
    case SQLITE_TOOBIG:
        return ErrorJet(CampoDemasiadoPequeno);
    case SQLITE_MISMATCH:
        return ErrorJet(ConversionTipo);
    case SQLITE_CONSTRAINT: {
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            return ErrorJet(ValoresDuplicados);
        long numero = 0;
        QString campo;
        if (rc == SQLITE_CONSTRAINT_CHECK && ErrorDeRestriccion(mensaje, numero, campo))
            return ErrorJet(numero, campo);
        if (rc == SQLITE_CONSTRAINT_NOTNULL)
            return ErrorJet(NuloEnIndice);
        return ErrorJet(ValoresDuplicados);
    }
    default:
        break;
    }
    if (mensaje.contains(QLatin1String("already exists")))
        return ErrorJet(TablaYaExiste, objeto);
    if (mensaje.startsWith(QLatin1String("no such table")))
        return ErrorJet(TablaNoEncontrada, objeto);
    if (mensaje.startsWith(QLatin1String("no such column")))
        return ErrorJet(PocosParametros, QStringLiteral("1"));
    if (mensaje.startsWith(QLatin1String("too many attached")))
        return ErrorJet(DemasiadasBases);
    // Anything else is a fault of ours: keep SQLite's words for whoever reads the report.
    return ErrorSistema(OperacionNoValida,
                        DescripcionErrorJet(OperacionNoValida) + QStringLiteral(" (") + mensaje +
                            u')',
                        QStringLiteral("DAO"));
}
