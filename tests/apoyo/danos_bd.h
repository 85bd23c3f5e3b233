#pragma once

// Damages written into a closed database file, as a failing disk leaves them, for the repair's
// tests. Pages are found through SQLite's own page statistics, before the damage.

#include "platform/db/sql/traductor_sql.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <sqlite3.h>

namespace DanosBd {

inline int TamanoPagina(const QString& fichero) {
    QFile f(fichero);
    f.open(QIODevice::ReadOnly);
    const QByteArray cabecera = f.read(18);
    const int tamano = (static_cast<uchar>(cabecera[16]) << 8) | static_cast<uchar>(cabecera[17]);
    return tamano == 1 ? 65536 : tamano;
}

inline QByteArray LeerPagina(const QString& fichero, int pagina) {
    QFile f(fichero);
    f.open(QIODevice::ReadOnly);
    const int tamano = TamanoPagina(fichero);
    f.seek(static_cast<qint64>(pagina - 1) * tamano);
    return f.read(tamano);
}

inline void EscribirPagina(const QString& fichero, int pagina, const QByteArray& bytes) {
    const int tamano = TamanoPagina(fichero);
    QFile f(fichero);
    f.open(QIODevice::ReadWrite);
    f.seek(static_cast<qint64>(pagina - 1) * tamano);
    f.write(bytes);
}

// The leaf pages of a table or an index (its SQLite name), in the order of its keys.
inline QList<int> PaginasHoja(const QString& fichero, const QString& objeto) {
    QList<int> paginas;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(fichero).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY path",
                       -1, &st, nullptr);
    const QByteArray nombre = objeto.toUtf8();
    sqlite3_bind_text(st, 1, nombre.constData(), static_cast<int>(nombre.size()), SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW)
        paginas.append(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return paginas;
}

inline qint64 Varint(const QByteArray& b, int& i) {
    qint64 v = 0;
    for (int n = 0; n < 9; ++n) {
        const uchar c = static_cast<uchar>(b[i++]);
        if (n == 8)
            return (v << 8) | c;
        v = (v << 7) | (c & 0x7f);
        if (!(c & 0x80))
            return v;
    }
    return v;
}

inline int Celda(const QByteArray& pagina, int k) {
    const int puntero = 8 + 2 * k;
    return (static_cast<uchar>(pagina[puntero]) << 8) | static_cast<uchar>(pagina[puntero + 1]);
}

// The row numbers a leaf page of a table holds.
inline QList<qint64> FilasDePagina(const QString& fichero, int pagina) {
    const QByteArray p = LeerPagina(fichero, pagina);
    const int celdas = (static_cast<uchar>(p[3]) << 8) | static_cast<uchar>(p[4]);
    QList<qint64> filas;
    for (int k = 0; k < celdas; ++k) {
        int i = Celda(p, k);
        Varint(p, i); // the payload's size
        filas.append(Varint(p, i));
    }
    return filas;
}

// The page filled with one byte: nothing in it can be read.
inline void Borrar(const QString& fichero, int pagina, char byte = '\xff') {
    EscribirPagina(fichero, pagina, QByteArray(TamanoPagina(fichero), byte));
}

// The first key of a leaf page of an index changed in its first character: the page stays well
// formed, its entries no longer match the rows.
inline void CambiarClave(const QString& fichero, int pagina) {
    QByteArray p = LeerPagina(fichero, pagina);
    int i = Celda(p, 0);
    Varint(p, i); // the payload's size
    const int inicio = i;
    const int cabecera = static_cast<int>(Varint(p, i));
    const int datos = inicio + cabecera;
    p[datos] = p[datos] == 'z' ? 'y' : 'z';
    EscribirPagina(fichero, pagina, p);
}

// The file's header, where SQLite recognises its files, overwritten.
inline void BorrarCabecera(const QString& fichero) {
    QFile f(fichero);
    f.open(QIODevice::ReadWrite);
    f.write(QByteArray(100, 'x'));
}

// What SQLite's integrity check says first of the file; "" when it cannot even run.
inline QString Integridad(const QString& fichero) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(fichero).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    SqlJet::RegistrarFunciones(db);
    sqlite3_stmt* st = nullptr;
    QString r;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

} // namespace DanosBd
