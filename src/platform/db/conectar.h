#pragma once

#include <QByteArray>
#include <QString>

// The connect text of a database as the program writes it: ";pwd=clave" when opening,
// ";LANGID=0x0409;CP=1252;COUNTRY=0" when creating, ";DATABASE=ruta" on a linked table. Keys
// compare without regard to case; anything the layer does not use is ignored.
struct TextoConectar {
    bool hayClave = false;
    QString clave;
    QString baseDatos;

    static TextoConectar Leer(const QString& texto);
};

// The database password's default, an installation setting of the system.
inline constexpr const char* kClaveBaseDatosPredeterminada = "tolmo";

// A database password is kept as a salted hash in the file's metadata; it is checked on open, not
// used to encrypt. The salt is random per file.
QByteArray NuevaSal();
QByteArray HashClave(const QByteArray& sal, const QString& clave);

struct sqlite3;

// Checks the password of the connect text against the one a database keeps (schema esquema of the
// connection); 3031 when they differ. A database without a password accepts any connect text.
void ComprobarClave(sqlite3* db, const QByteArray& esquema, const QString& conectar);
// Keeps a new password ("" removes it).
void GuardarClave(sqlite3* db, const QByteArray& esquema, const QString& clave);
