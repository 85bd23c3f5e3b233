#include "bd_prueba.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The system's sqlite3 on a file, with or without the program's extension: its output, or the
// error it printed.
QString Sqlite3(const QString& fichero, const QString& sql, bool conExtension = true) {
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (programa.isEmpty())
        return QStringLiteral("sqlite3 no está instalado");
    QString extension = QStringLiteral(RUK_EXTENSION_SQLITE);
    // As the README shows it: the name without its suffix.
    extension.chop(QFileInfo(extension).suffix().size() + 1);
    QStringList argumentos{QStringLiteral("-batch"), QStringLiteral("-bail")};
    if (conExtension)
        argumentos << QStringLiteral("-cmd") << QStringLiteral(".load ") + extension;
    argumentos << fichero << sql;
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

} // namespace

// A file the layer made, with a password and an index over accented names, read by the system's
// sqlite3 through the extension: the file checks whole, and the names compare and sort as in the
// program.
TEST(ExtensionSqlite, Sqlite3LeeLosFicherosDelPrograma) {
#ifdef RUK_SANITIZADORES
    GTEST_SKIP() << "an instrumented extension cannot be loaded by a program that is not";
#endif
    DirectorioPrueba dir;
    const QString fichero = dir.ruta(QStringLiteral("RUK16.MDB"));
    {
        EspacioTrabajo espacio;
        BaseDatos bd = espacio.createDatabase(fichero, QStringLiteral(";pwd=tolmo"));
        bd.ejecutarDdl({QStringLiteral("CREATE TABLE Socios (Codigo TEXT(9), Nombre TEXT(40))"),
                        QStringLiteral("CREATE INDEX PorNombre ON Socios (Nombre)")});
        int codigo = 0;
        for (const char* nombre : {"peña", "peoz", "pena", "Penz", "PÉREZ"})
            bd.execute(QStringLiteral("INSERT INTO Socios VALUES (?, ?)"),
                       {QString::number(++codigo), QString::fromUtf8(nombre)});
    }
    EXPECT_EQ(Sqlite3(fichero, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    EXPECT_EQ(Sqlite3(fichero, QStringLiteral("SELECT Nombre FROM Socios WHERE Nombre = 'PEÑA';")),
              QStringLiteral("peña"));
    EXPECT_EQ(Sqlite3(fichero, QStringLiteral("SELECT group_concat(Nombre, ',') FROM "
                                              "(SELECT Nombre FROM Socios ORDER BY Nombre);")),
              QStringLiteral("pena,Penz,peña,peoz,PÉREZ"));
    // The program's functions come with it.
    EXPECT_EQ(Sqlite3(fichero, QStringLiteral("SELECT jet_ucase(Nombre) FROM Socios WHERE Codigo = '1';")),
              QStringLiteral("PEÑA"));
    // Without it the tables cannot be read: what the extension is for.
    EXPECT_TRUE(Sqlite3(fichero, QStringLiteral("PRAGMA integrity_check;"), false)
                    .contains(QStringLiteral("collation")));
}
