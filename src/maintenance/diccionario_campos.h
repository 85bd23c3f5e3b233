#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class VentanaCampos;

// The field dictionary: for every record window of the master files and the activity cards, the
// column, format code and value list of each field Cmp(i). It is the one description of those
// fields; the windows, the record engine and the schema check all read it from here.

// The database whose table a window keeps.
enum class BaseVentana {
    Ninguna, // the window edits values another window keeps: its columns are field names only
    General, // GEN16.MDB
    Datos,   // RUK16.MDB of the year
    Legal,   // _LEGAL16.MDB
};

struct CampoVentana {
    int indice = -1;
    QString columna;
    QString formato; // five characters: "A09  ", "D1102", "LA2  "
    QString lista;   // key of ListaValores; empty for a field without a list
    int filas = 0;   // rows the drop-down list shows

    // The list part of the field's tag: "@", or "****", the rows in two digits and the list.
    QString parteLista() const;
};

struct DiccionarioVentana {
    QString nombre;
    // The table the window keeps; several when the window's Tag chooses one of them
    // (Epigrafes), none when it keeps no table of its own.
    QStringList tablas;
    BaseVentana base = BaseVentana::Ninguna;
    QList<CampoVentana> campos; // in index order; an index not here has no definition
    // An activity card: the TipoActividad its entries carry when the card's row goes with them,
    // and the regularisation window of a simplified-regime activity and of any other one (an
    // agricultural activity has its own). Empty where the card has none.
    QString tipoMovimientos;
    QString regulaSimplificada;
    QString regulaOtra;

    // The field with that index, or nullptr when the window defines none for it.
    const CampoVentana* campo(int indice) const;
};

// The definitions of the window of that name (as the window's objectName spells it), or nullptr
// for a window that has none.
const DiccionarioVentana* DiccionarioDeVentana(const QString& nombre);

// The field of that index of the window, or nullptr.
const CampoVentana* CampoDeVentana(const QString& nombre, int indice);

// Every window with definitions, in a fixed order.
QStringList VentanasConDiccionario();

// Gets a record window ready for its fields: it sees every key before its fields do, and each
// field defined for the window's name gets its column, tag, maximum length and help number (its
// index). A window without definitions only gets the key preview.
void DefineCamposMnt(VentanaCampos& ventana);
// The same, under a name other than the window's own.
void DefineCamposMnt(VentanaCampos& ventana, const QString& nombreVentana);
