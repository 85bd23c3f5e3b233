#include "platform/db/conectar.h"

#include "platform/db/errores_jet.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <optional>
#include <sqlite3.h>

TextoConectar TextoConectar::Leer(const QString& texto) {
    TextoConectar r;
    for (const QString& parte : texto.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype igual = parte.indexOf(u'=');
        if (igual < 0)
            continue;
        const QString clave = parte.left(igual).trimmed();
        const QString valor = parte.mid(igual + 1);
        if (clave.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0) {
            r.hayClave = true;
            r.clave = valor;
        } else if (clave.compare(QLatin1String("DATABASE"), Qt::CaseInsensitive) == 0) {
            r.baseDatos = valor;
        }
    }
    return r;
}

QByteArray NuevaSal() {
    QByteArray sal(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sal.data()), 4);
    return sal.toHex();
}

QByteArray HashClave(const QByteArray& sal, const QString& clave) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(sal);
    hash.addData(clave.toUtf8());
    return hash.result().toHex();
}

namespace {

std::optional<QByteArray> Propiedad(sqlite3* db, const QByteArray& esquema, const char* nombre) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "SELECT Valor FROM " + esquema + ".MSysPropiedades WHERE Nombre=?1";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        throw ErrorDesdeSqlite(db, sqlite3_extended_errcode(db), OperacionSqlite::Lectura);
    }
    sqlite3_bind_text(st, 1, nombre, -1, SQLITE_STATIC);
    std::optional<QByteArray> valor;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        valor = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                           sqlite3_column_bytes(st, 0));
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw ErrorDesdeSqlite(db, sqlite3_extended_errcode(db), OperacionSqlite::Lectura);
    return valor;
}

void PonerPropiedad(sqlite3* db, const QByteArray& esquema, const char* nombre,
                    const QByteArray* valor) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        valor ? QByteArray("INSERT OR REPLACE INTO " + esquema +
                           ".MSysPropiedades (Nombre, Valor) VALUES (?1, ?2)")
              : QByteArray("DELETE FROM " + esquema + ".MSysPropiedades WHERE Nombre=?1");
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        throw ErrorDesdeSqlite(db, sqlite3_extended_errcode(db), OperacionSqlite::Escritura);
    }
    sqlite3_bind_text(st, 1, nombre, -1, SQLITE_STATIC);
    if (valor)
        sqlite3_bind_text(st, 2, valor->constData(), static_cast<int>(valor->size()), SQLITE_STATIC);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw ErrorDesdeSqlite(db, sqlite3_extended_errcode(db), OperacionSqlite::Escritura);
}

} // namespace

void ComprobarClave(sqlite3* db, const QByteArray& esquema, const QString& conectar) {
    const auto hash = Propiedad(db, esquema, "Clave");
    if (!hash)
        return;
    const QByteArray sal = Propiedad(db, esquema, "Sal").value_or(QByteArray());
    const TextoConectar texto = TextoConectar::Leer(conectar);
    if (HashClave(sal, texto.clave) != *hash)
        throw ErrorJet(ErroresJet::ClaveNoValida);
}

void GuardarClave(sqlite3* db, const QByteArray& esquema, const QString& clave) {
    if (clave.isEmpty()) {
        PonerPropiedad(db, esquema, "Clave", nullptr);
        PonerPropiedad(db, esquema, "Sal", nullptr);
        return;
    }
    const QByteArray sal = NuevaSal();
    const QByteArray hash = HashClave(sal, clave);
    PonerPropiedad(db, esquema, "Sal", &sal);
    PonerPropiedad(db, esquema, "Clave", &hash);
}
