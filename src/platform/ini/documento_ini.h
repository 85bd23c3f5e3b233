#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The text of a private-profile INI file, read and edited the way Windows does it: sections and
// keys compared without regard to case, blanks around names and values ignored, a value in a
// matching pair of quotes answered without them, the first matching section and key winning.
// An edit touches only the lines it must; every other line keeps its bytes. CR, LF and CRLF all
// end a line. Windows-1252 text; a file that is valid UTF-8 with bytes outside ASCII (as an
// editor may save it) is read and written as UTF-8, so that its other lines stay readable.
class DocumentoIni {
public:
    explicit DocumentoIni(const QByteArray& bytes = {});

    QByteArray bytes() const;

    // The value of the key, or nothing when the section or the key is missing.
    std::optional<QString> valor(const QString& seccion, const QString& clave) const;
    // The keys of the first section of that name and the sections of the file, in file order,
    // each name once, spelled as in the file.
    QStringList claves(const QString& seccion) const;
    QStringList secciones() const;

    // Sets the key's value, creating the section and the key as needed; nothing deletes the key.
    // The value is written raw; line breaks in it become blanks, so that a value can never add
    // lines of its own; a character outside the file's code page is written as its nearest one.
    // False, and nothing changed, for a name the file could not hold: one that would read back as
    // another section or key, or as none, or that has a character outside the code page (no
    // nearest character stands in for a name, which could never be found again).
    bool poner(const QString& seccion, const QString& clave, const std::optional<QString>& valor);
    // Removes every section of that name with all its lines.
    void borrarSeccion(const QString& seccion);

private:
    enum class Tipo { Otra, Seccion, Clave };
    struct Linea {
        QByteArray texto; // without its line end
        QByteArray fin;   // "\r\n", "\n", "\r", or empty on an unended last line
        Tipo tipo = Tipo::Otra;
        QString nombre;   // the section's or the key's name
        qsizetype igual = -1; // the byte where the "=" of a key line is
    };

    Linea analizar(QByteArray texto, QByteArray fin, bool enSeccion) const;
    QString decodificar(QByteArrayView bytes) const;
    QByteArray codificar(const QString& texto) const;
    // Whether a name writes to the file and reads back as itself.
    bool cabe(const QString& nombre) const;
    // The header line of the first section of that name, or -1.
    qsizetype buscarSeccion(const QString& seccion) const;
    // The line after the last line of the section that begins at cabecera.
    qsizetype finSeccion(qsizetype cabecera) const;
    void insertar(qsizetype posicion, const QByteArray& texto);

    QList<Linea> lineas_;
    QByteArray finNuevas_ = "\r\n"; // the line end of the lines this document adds
    bool utf8_ = false;
    QByteArray marcaUtf8_; // the byte order mark a UTF-8 file began with, kept
};
