#pragma once

#include "maintenance/definiciones_brw.h"
#include "platform/db/base_datos.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QVector>

// The rows of a browse query for the grid, read from the database a page at a time as the grid
// shows them: a browse over many thousands of rows opens without reading them all. The columns are
// those the grid shows; every field of the query can be read by name (the answer fields need not
// be shown).
class ModeloBrw : public QAbstractTableModel {
public:
    explicit ModeloBrw(QObject* padre = nullptr);

    void ponerColumnas(const QList<ColumnaBrw>& columnas);
    const QList<ColumnaBrw>& columnas() const { return columnas_; }

    // Points the model at a query and reads it again (the data control's refresh). Errors of the
    // database layer pass through, with the model left empty.
    void ponerOrigen(const BaseDatos& base, const QString& origen, const QVariantList& parametros);
    // The same query with another text (a new order).
    void cambiarOrigen(const QString& origen);
    const QString& origen() const { return origen_; }
    const QVariantList& parametros() const { return parametros_; }
    const BaseDatos& base() const { return base_; }

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;

    // A field of the query in a row, by name; Null when the query has no such field.
    QVariant valor(int fila, const QString& campo) const;
    // The type of a field of the query (TipoCampo), 0 when it has none.
    int tipoCampo(const QString& campo) const;
    // The shown text of a grid cell.
    QString texto(int fila, int columna) const;

    // The first row (the last with ultima) in the query's order that meets the conditions; -1
    // when none does.
    long buscar(const QList<BaseDatos::CondicionFila>& condiciones, bool ultima = false) const;

    // While set, the cells give their values as they are (an amount stays a number for the
    // spreadsheet) in place of the shown texts.
    void ponerValoresSinFormato(bool sinFormato) { sinFormato_ = sinFormato; }

    // Pages read so far from the database (for the tests of the paging).
    int paginasLeidas() const { return leidas_; }

private:
    static constexpr int kFilasPagina = 128;
    static constexpr int kPaginasGuardadas = 64;

    const QVector<QVariant>* fila(int fila) const;
    int posicion(const QString& campo) const;

    BaseDatos base_;
    QString origen_;
    QVariantList parametros_;
    QList<ColumnaBrw> columnas_;
    QList<DefinicionCampo> campos_;
    QVector<int> columnaCampo_; // grid column -> field of the query, -1 when the query has none
    long filas_ = 0;
    mutable QHash<int, QList<QVector<QVariant>>> paginas_;
    mutable QList<int> recientes_; // pages, the most recently used last
    mutable int leidas_ = 0;
    bool sinFormato_ = false;
};

// A field value as the grid shows it, with the column's format when it has one.
QString TextoValorBrw(const QVariant& valor, const QString& formato);
