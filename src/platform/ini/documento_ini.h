#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The text of a private-profile INI file, read and edited the way Windows does it: sections and
// keys compared without regard to case, blanks around names and values ignored, a value in a
// matching pair of quotes answered without them, the first matching section and key winning.
// An edit touches only the lines it must; every other line keeps its bytes. Windows-1252 text.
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
    // lines of its own. False, and nothing changed, for a name the file could not hold.
    bool poner(const QString& seccion, const QString& clave, const std::optional<QString>& valor);
    // Removes every section of that name with all its lines.
    void borrarSeccion(const QString& seccion);

private:
    enum class Tipo { Otra, Seccion, Clave };
    struct Linea {
        QByteArray texto; // without its line end
        QByteArray fin;   // "\r\n", "\n", or empty on an unended last line
        Tipo tipo = Tipo::Otra;
        QString nombre;   // the section's or the key's name
        qsizetype igual = -1; // where the "=" of a key line is
    };

    static Linea Analizar(QByteArray texto, QByteArray fin, bool enSeccion);
    // The header line of the first section of that name, or -1.
    qsizetype buscarSeccion(const QString& seccion) const;
    // The line after the last line of the section that begins at cabecera.
    qsizetype finSeccion(qsizetype cabecera) const;
    void insertar(qsizetype posicion, const QByteArray& texto);

    QList<Linea> lineas_;
    QByteArray finNuevas_ = "\r\n"; // the line end of the lines this document adds
};
