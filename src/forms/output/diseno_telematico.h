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
// One line of a layout page. Integer attributes read as the text with a "0" in front, so that an
// empty one is 0. The attributes are read once, when the line is made.
struct LineaDisenoTelematico {
    LineaDisenoTelematico() = default;
    LineaDisenoTelematico(QString nombreLinea, QStringList atributosLinea);

    QString nombre;
    QStringList atributos; // 0 to 14

    int entero(int i) const;
    QString texto(int i) const { return atributos.value(i); }

    int numero() const { return numero_; }              // 0 ends the page
    const QString& codigo() const { return codigo_; }   // special code
    const QString& tipo() const { return tipo_; }
    int casilla() const { return casilla_; }
    // The box the line reads as the form prints it ("[10]"), which the build puts in from the
    // page; empty for a box of the program's own.
    QString casillaImpresa() const { return texto(6).trimmed(); }
    int casilla7() const { return casilla7_; } // second box, or characters kept
    bool omitida() const { return omitida_; }
    int casilla9() const { return casilla9_; } // third box, or upper limit
    QString literal() const { return texto(11); }
    // A count (C001) the agency's design takes with a sign: "S" in attribute 10.
    bool conSigno() const { return texto(10).trimmed() == u"S"; }
    int inicio() const { return inicio_; }     // 1-based; 0 leaves the line out
    int longitud() const { return longitud_; }
    int hojaOrigen() const { return hojaOrigen_; } // 0: the layout page

private:
    int numero_ = 0;
    QString codigo_;
    QString tipo_;
    int casilla_ = 0;
    int casilla7_ = 0;
    bool omitida_ = false;
    int casilla9_ = 0;
    int inicio_ = 0;
    int longitud_ = 0;
    int hojaOrigen_ = 0;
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
