// Builds the year folder's database templates from the schema sources: _GEN16.MDB, _RUK16.MDB
// and _LEGAL16.MDB, each from its script of statements (DDL, then the rows some tables carry).
//
//   crear_plantillas <schema folder> <output folder> [database password]

#include "core/globales.h"
#include "core/rutinas_tablas.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/sql/traductor_sql.h"
#include "platform/error_sistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

struct Plantilla {
    const char* salida;
    QStringList guiones;
};

QString Leer(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorSistema(ErroresFichero::FicheroNoEncontrado, QStringLiteral("No existe ") + ruta);
    return QString::fromUtf8(f.readAll());
}

void Crear(const QString& esquemas, const QString& destino, const Plantilla& plantilla,
           const QString& clave) {
    const QString final = destino + u'/' + QString::fromLatin1(plantilla.salida);
    const QString provisional = final + QStringLiteral(".nuevo");
    QFile::remove(provisional);
    {
        EspacioTrabajo espacio;
        // Installed files: no taxpayer data, read by every account that runs the program.
        BaseDatos db = espacio.createDatabase(
            provisional, QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0;pwd=") + clave,
            OpcionCrear::Instalacion);
        for (const QString& guion : plantilla.guiones) {
            const QString ruta = esquemas + u'/' + guion;
            for (const QString& sentencia : SqlJet::DividirSentencias(Leer(ruta))) {
                try {
                    db.execute(sentencia);
                } catch (const ErrorSistema& e) {
                    throw ErrorSistema(e.numero(), ruta + QStringLiteral(": ") + e.descripcion() +
                                                       QStringLiteral("\n") + sentencia);
                }
            }
        }
        // The templates' text fields take empty values: the record windows write an emptied
        // field as an empty text.
        const ColeccionTablas tablas = db.tableDefs();
        for (int i = 0; i < tablas.count(); ++i)
            PermitirLongitudCero(db, tablas.item(i).name());
        db.close();
    }
    // The installed folder holds the templates alone, no journal of their making.
    EspacioTrabajo::dropJournal(provisional);
    EspacioTrabajo::dropJournal(final);
    QFile::remove(final);
    if (!QFile::rename(provisional, final))
        throw ErrorSistema(ErroresFichero::AccesoRuta, QStringLiteral("No se puede escribir ") + final);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication aplicacion(argc, argv);
    const QStringList args = aplicacion.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: crear_plantillas <esquemas> <carpeta del año> [clave]\n");
        return 2;
    }
    const QString clave = args.size() > 3 ? args[3] : kClaveBDPorDefecto;
    const Plantilla plantillas[] = {
        {"_GEN16.MDB", {QStringLiteral("GEN16.sql")}},
        {"_RUK16.MDB", {QStringLiteral("RUK16.sql"), QStringLiteral("RUK16_datos.sql")}},
        {"_LEGAL16.MDB", {QStringLiteral("LEGAL16.sql")}},
    };
    QDir().mkpath(args[2]);
    QFile::setPermissions(args[2], QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                       QFile::ExeOther);
    try {
        for (const Plantilla& p : plantillas)
            Crear(args[1], args[2], p, clave);
    } catch (const ErrorSistema& e) {
        std::fprintf(stderr, "crear_plantillas: %ld %s\n", e.numero(), e.what());
        return 1;
    }
    return 0;
}
