#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The record layout of a model's telematic file (<model>_Pdf in the year folder): one section per
// page record, each line a name, "=" and fifteen attributes that say which box goes where.
//
// The loaded layout is read-only for the writers: a code that changes how a line is formatted
// changes the value being written, never the line, so that every sheet of a run is filled from the
// same layout.

// One line of a layout page. Integer attributes read as the text with a "0" in front, so that an
// empty one is 0.
struct LineaDisenoTelematico {
    QString nombre;
    QStringList atributos; // 0 to 14

    int entero(int i) const;
    QString texto(int i) const { return atributos.value(i); }

    int numero() const { return atributos.value(0).trimmed().toInt(); } // 0 ends the page
    QString codigo() const { return texto(3).trimmed(); }                // special code
    QString tipo() const { return texto(4).trimmed(); }
    int casilla() const { return entero(5); }
    int casilla7() const { return entero(7); } // second box, or characters kept
    bool omitida() const { return entero(8) != 0; }
    int casilla9() const { return entero(9); } // third box, or upper limit
    QString literal() const { return texto(11); }
    int inicio() const { return entero(12); }   // 1-based; 0 leaves the line out
    int longitud() const { return entero(13); }
    QString hojaOrigen() const { return texto(14).trimmed(); } // blank: the layout page
};

class DisenoTelematico {
public:
    int paginas() const { return static_cast<int>(paginas_.size()); }
    // The lines of a page (1-based), in order; the walk stops at the first line numbered 0.
    const std::vector<LineaDisenoTelematico>& lineas(int pagina) const;

    // Reads the unpacked text of a layout: the sections "[Hoja 1]" to "[Hoja N]". A section that
    // is missing leaves its page without lines. A non-blank line without "=" or with fewer than
    // fifteen attributes raises error 13 naming the page and line.
    static DisenoTelematico Leer(const QString& desempaquetado, int paginas);

private:
    std::vector<std::vector<LineaDisenoTelematico>> paginas_;
};

// The layout file of a model in a folder (found whatever the case of its name), empty when there
// is none.
QString RutaDisenoTelematico(const QString& carpeta, const QString& modelo);
// Reads, unpacks and parses the layout file. Raises the file's error (53 when missing) or the
// parse error.
DisenoTelematico CargarDisenoTelematico(const QString& ruta, int paginas);

// The last line of a file read as text ("" for an empty one).
QByteArray LeerUltimaLinea(const QString& ruta);
// The text between the first start marker and the next end marker, trimmed of blanks; "" without
// the start marker; to the end when the end marker is empty or not found.
QString TextoEntreMarcas(const QString& texto, const QString& inicio, const QString& fin);
// The text split at every delimiter; a trailing delimiter gives an empty last piece, an empty
// text no piece.
QStringList DividirTexto(const QString& texto, const QString& delimitador);
// The text without blanks and dots.
QString QuitarBlancosPuntos(const QString& texto);
