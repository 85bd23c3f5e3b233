#pragma once

// The analysis' comparison of a user database with the model copy the program carries, without
// changing either, and the statements of the program's dialect that bring a table in line.

#include "platform/db/base_datos.h"
#include "platform/db/definicion_tabla.h"

#include <QList>
#include <QString>

namespace AnalisisBd {

// What a user's table lacks or holds differently from its model.
struct DiferenciaBd {
    enum class Tipo {
        FaltaTabla,  // the table is missing
        FaltaCampo,  // a field is missing
        TipoCampo,   // a field of another type: valor is the user field's type number
        TamanoCampo, // a field of the same type and another size: valor is the user field's size
        Indices,     // the indexes differ
    };
    Tipo tipo = Tipo::FaltaTabla;
    QString tabla; // as the model names it
    QString campo; // the model's field, for the field differences
    int valor = 0;

    bool operator==(const DiferenciaBd&) const = default;
};

// The differences of one table of the model against the user database, in the analysis' order: a
// missing table alone; otherwise the model's fields in order, then the indexes. Fields and
// tables only the user has are not looked at. Names compare without regard to case.
QList<DiferenciaBd> CompararTabla(const DefinicionTabla& modelo, const BaseDatos& usuario);

// The findings line of a difference; hecho says whether adding the table or field, or rebuilding
// the indexes, succeeded (the type and size lines do not depend on it).
QString LineaDiferencia(const DiferenciaBd& diferencia, bool hecho);
// The line of a database with nothing to report.
QString LineaSinAnomalias();

// A field's type as the dialect's DDL writes it: "TEXT(50)", "LONG", "COUNTER", "CURRENCY" ...
QString TipoDdl(const Campo& campo);
// "CREATE TABLE [T] ([A] TEXT(9), [B] CURRENCY);" with every field of the model table.
QString SentenciaCrearTabla(const DefinicionTabla& modelo);
// "ALTER TABLE [T] ADD COLUMN [A] TEXT(9);"
QString SentenciaAnadirCampo(const QString& tabla, const Campo& campo);
// "DROP INDEX [I] ON [T];"
QString SentenciaBorrarIndice(const QString& tabla, const QString& indice);
// The model's index as the dialect creates it: unique, primary, null rules and the order of its
// fields as the model has them; without "DISALLOW NULL" when sinProhibirNulos.
QString SentenciaCrearIndice(const QString& tabla, const Indice& indice,
                             bool sinProhibirNulos = false);

} // namespace AnalisisBd
