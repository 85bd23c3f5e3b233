#pragma once

#include <QString>
#include <QStringList>

// The closed lists of values of the agency's record designs: one file a model beside its form
// (data/forms/<model>/listas.txt), built into the program. Every informative writer checks its
// records against them before a file is written, so that a model brings its lists with it.

// The values of a named list of a model's file ("provincias" of the 347), each as the field
// writes it; none when the model has no such list.
QStringList ListaDiseno(const QString& modelo, const QString& nombre);

// Values as a refusal offers them: "A, B o C".
QString Alternativas(const QStringList& partes);

// Where each record of a file was typed, as the form shows it ("hoja 2, perceptor 1"); empty
// for a record written from the books, which is named by its party alone.
struct RegistroConLugar {
    QString registro;
    QString lugar;
    // The positions of fields whose box was already refused as typed (the field left blank): not
    // named again.
    QList<int> rechazadas = {};
};

// The records of a file with where each was typed (none past the places given).
QList<RegistroConLugar> ConLugares(const QStringList& registros, const QStringList& lugares = {});

// What keeps a model's records from being filed: each field whose design gives a list of values
// and whose value is not in it, one sentence naming the box as the form shows it, where it was
// typed and the values the design admits; then each rule of the design between fields that the
// record breaks, naming its box and what the design says; then each Spanish NIF of a field the
// model names whose control character is wrong. Nothing for a model without lists.
QStringList ComprobarListasDiseno(const QString& modelo, const QList<RegistroConLugar>& registros);

// The models that have lists, and the lines of a model's file that cannot be read, each with
// its number and what is wrong (a build that ships one is refused by the tests).
QStringList ModelosConListas();
QStringList FallosListasDiseno(const QString& modelo);
// The fields a model's lists check: the design, the position and length, the box's caption.
struct CampoConLista {
    QString diseno;
    int posicion = 0, longitud = 0;
    QString casilla;
};
QList<CampoConLista> CamposConLista(const QString& modelo);

// The texts of data/forms/*/listas.txt, which the build writes into the program.
struct TextoListas {
    const char* modelo;
    const char* texto;
};
extern const TextoListas kTextosListas[];
extern const int kNumeroTextosListas;
// The codes ISO 3166-1 assigns, as data/tablas/paises.csv has them, separated by blanks: the
// lists name them "@tablas:paises".
extern const char* const kPaisesIso;
