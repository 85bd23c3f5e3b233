#pragma once

#include "platform/db/sql/tipos.h"
#include "platform/text/importe.h"

#include <QByteArray>
#include <QDate>
#include <QStringEncoder>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class EscrituraTabla;
struct EstadoBase;

// New rows of one table through a single prepared INSERT of the columns named, for the many rows
// a listing writes in one transaction. Each value is checked and stored as a table recordset's
// AddNew and Update store it, and the counter numbered as they number it; the values are bound
// as they come, without the edit buffer, the variants and the position a recordset keeps for
// each row. Made by BaseDatos::prepararInsercion.
class InsercionFilas {
public:
    InsercionFilas(InsercionFilas&&) noexcept;
    InsercionFilas& operator=(InsercionFilas&&) noexcept;
    ~InsercionFilas();

    // The next row's value of a column, by its place among those named (3265 for none). A column
    // not set is Null (No for Yes/No). A value the field cannot take raises what Update raises
    // for it (3421, 3163, 3315 ...), and the column keeps its previous value.
    void ponerNulo(int columna);
    void ponerTexto(int columna, const QString& texto);
    void ponerEntero(int columna, qint64 valor);
    void ponerImporte(int columna, const Importe& valor);
    void ponerFecha(int columna, const QDate& fecha);
    void ponerValor(int columna, const QVariant& valor);
    // Writes the row; the next one starts with no column set. A failure raises and leaves the
    // row as it was, to be mended or set again.
    void insertar();

private:
    friend class BaseDatos;
    InsercionFilas(std::shared_ptr<EstadoBase> base, const QString& tabla,
                   const QStringList& columnas);

    // A column's value in its stored form, kept until the statement has run.
    struct Valor {
        enum class Clase { Nulo, Entero, Texto, Variante } clase = Clase::Nulo;
        qint64 entero = 0;
        QByteArray texto;  // UTF-8, its buffer reused from row to row
        QVariant variante; // normalised to the field
    };
    const DefinicionCampo& campo(int columna) const; // 3265 for a column not named
    void vaciar();

    std::shared_ptr<EstadoBase> base_;
    std::unique_ptr<EscrituraTabla> escritura_;
    QByteArray sql_;
    QVector<int> campos_; // the fields written: the columns named, then the counter
    int contador_ = -1;   // the counter's place in campos_
    int nombrados_ = 0;
    std::vector<Valor> fila_;
    std::vector<Valor::Clase> vacia_; // each column before a value is set
    QStringEncoder utf8_{QStringEncoder::Utf8};
};
