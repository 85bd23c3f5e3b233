#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A model as its source under data/forms/<model>/ describes it (data/forms/README.md): pages
// with their printed texts, frames and boxes, and the record layout of its telematic file.

struct TextoHoja {
    int x = 0, y = 0;    // top left, twips
    int puntos = 8;      // font size
    bool negrita = false;
    QString texto;
    int linea = 0;       // source line, for messages
};

struct MarcoHoja {
    int x = 0, y = 0, ancho = 0, alto = 0; // twips
    bool relleno = false;                  // a shaded band (section heads)
    int linea = 0;
};

struct CasillaFuente {
    int slot = 0;
    int numero = 0;
    QChar tipo;
    int numCar = 0;
    bool accesible = false;
    int x = 0, y = 0, ancho = 0, alto = 0; // twips; a box of width 0 is not printed
    QString oficial;                       // the official box it is ("07", "[A]"), or "-"
    QString calculo;
    QString ayuda;                         // CR LF between the values of a list
    int linea = 0;
};

struct HojaFuente {
    QString fichero;
    QString periodo;  // the Tipo of its rows
    int numero = 0;
    int ancho = 0, alto = 0; // picture size, twips
    QList<TextoHoja> textos;
    QList<MarcoHoja> marcos;
    QList<CasillaFuente> casillas;
};

// One line of the telematic layout, as the writers read it: a name and fifteen attributes.
struct LineaDiseno {
    int hoja = 0;
    QString nombre;
    QStringList atributos; // 0 to 14
    int linea = 0;

    int entero(int i) const { return QString(u'0' + atributos.value(i).trimmed()).toInt(); }
    QString codigo() const { return atributos.value(3).trimmed(); }
    QString tipo() const { return atributos.value(4).trimmed(); }
    int casilla() const { return entero(5); }
    int inicio() const { return entero(12); }
    int longitud() const { return entero(13); }
    int hojaOrigen() const { return entero(14); }
    bool omitida() const { return entero(8) != 0 || inicio() == 0; }
};

// A known difference between the layout and the agency's design: the check accepts the field
// at that position of that layout page; the reason stays in the source.
struct DiferenciaDiseno {
    int hoja = 0;
    int inicio = 0;
    QString motivo;
};

// The values the agency's design admits in a field: the check refuses a layout line there that
// writes another one, whether the writer's code always writes it or the box starts with it.
struct ValoresDiseno {
    int hoja = 0;
    int inicio = 0;
    QStringList valores; // "" for blank
    int linea = 0;
};

struct DisenoFuente {
    bool existe = false;
    int hojas = 0;
    QString registroOficial;              // the agency's design it follows ("303"), empty: none
    QStringList ficheros;                 // names it is installed under; empty: "<model>_Pdf"
    QList<int> paginaOficial;             // per layout page: the agency's page ("01", "02" ...)
    QList<int> cabeceras;                 // per layout page: length of the head the writer puts in
    QList<int> longitudes;                // per layout page: record length
    QList<int> cierres;                   // per layout page: closing tag length (9 unless told)
    // Per layout page: an area of this many consecutive records (slots) of its record length,
    // each cut out and written as one record (1 unless told), and the agency's record design
    // every slot follows ("347_type2_declarado"); empty: `oficial` and the official page.
    QList<int> huecos;
    QStringList registros;
    QList<LineaDiseno> lineas;
    QList<DiferenciaDiseno> diferencias;
    QList<ValoresDiseno> valores;
};

// A box that other parts of the program read or write by its number (an import, a telematic
// writer): it must exist on its page, in every set of pages, with one of the kinds allowed.
struct CasillaFija {
    int hoja = 0;
    int numero = 0;
    QString tipos; // the type letters allowed ("N", "nN", "A")
    QString uso;   // who reads or writes it
    int linea = 0; // in modelo.txt
};

struct ModeloFuente {
    QString carpeta;
    QString codigo; // model code, three characters ("303", "110")
    QList<HojaFuente> hojas;
    DisenoFuente diseno;
    QList<CasillaFija> fijas;
    // "sin_posiciones": a model with tables of its own; its pages are drawn and checked, and
    // its box numbers may pass 200, but it writes no Posiciones or Ayudas rows.
    bool sinPosiciones = false;
};

// Reads the model in a folder. Raises ErrorSistema with the file and line of the first fault of
// form (an unknown directive, a field that is not a number, a missing part).
ModeloFuente LeerModelo(const QString& carpeta);

// The unpacked layout text the writers read: a section per layout page, CR LF line breaks.
QByteArray TextoDiseno(const DisenoFuente& diseno);
