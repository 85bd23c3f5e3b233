/*
 * Serves a browse query to the grid through Qt's table model, reading rows from the database 128
 * at a time. The grid's columns are matched to the query's fields by name, without regard to case,
 * into columnaCampo_, which both ponerColumnas and cambiarOrigen rebuild. ponerOrigen must set a
 * query before any row shows. Every read of a cell goes through fila, which keeps up to 64 pages
 * and drops the least recently used. A change of query resets the model and empties that cache.
 */
#include "maintenance/modelo_brw.h"

#include "platform/text/formato.h"

ModeloBrw::ModeloBrw(QObject* padre) : QAbstractTableModel(padre) {}

void ModeloBrw::ponerColumnas(const QList<ColumnaBrw>& columnas) {
    beginResetModel();
    columnas_ = columnas;
    // Before a query is set, campos_ is empty, so every column maps to -1 until cambiarOrigen
    // rebuilds the map.
    columnaCampo_.clear();
    for (const ColumnaBrw& c : columnas_)
        columnaCampo_.append(posicion(c.campo));
    endResetModel();
}

int ModeloBrw::posicion(const QString& campo) const {
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_[i].nombre.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ModeloBrw::ponerOrigen(const BaseDatos& base, const QString& origen,
                            const QVariantList& parametros) {
    base_ = base;
    parametros_ = parametros;
    cambiarOrigen(origen);
}

void ModeloBrw::cambiarOrigen(const QString& origen) {
    beginResetModel();
    origen_ = origen;
    paginas_.clear();
    recientes_.clear();
    filas_ = 0;
    campos_.clear();
    // On a database error, the reset is finished with an empty model before the error is passed
    // on, so the views are never left inside a reset. columnaCampo_ still keeps one entry per
    // column.
    try {
        campos_ = base_.camposConsulta(origen_);
        filas_ = base_.contarFilas(origen_, parametros_);
    } catch (...) {
        campos_.clear();
        filas_ = 0;
        columnaCampo_.fill(-1);
        endResetModel();
        throw;
    }
    columnaCampo_.clear();
    for (const ColumnaBrw& c : columnas_)
        columnaCampo_.append(posicion(c.campo));
    endResetModel();
}

int ModeloBrw::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(filas_);
}

int ModeloBrw::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(columnas_.size());
}

const QVector<QVariant>* ModeloBrw::fila(int f) const {
    if (f < 0 || f >= filas_)
        return nullptr;
    // Row 300 is in page 2, at place 44 of it; if that page is missing, rows 256 to 383 are read.
    // The pointer returned is good only until the next call, which may add or drop pages.
    const int pagina = f / kFilasPagina;
    auto it = paginas_.find(pagina);
    if (it == paginas_.end()) {
        QList<QVector<QVariant>> filas;
        try {
            filas = base_.leerFilas(origen_, parametros_, long(pagina) * kFilasPagina,
                                    kFilasPagina);
        } catch (...) {
            // A page that cannot be read shows empty; the grid goes on.
        }
        // A failed read is counted too, and its page is stored empty. Its rows then give nothing,
        // and it is not read again until it is dropped or the query changes.
        ++leidas_;
        // With 64 pages kept, the least recently used one is dropped before the new page goes in.
        if (recientes_.size() >= kPaginasGuardadas)
            paginas_.remove(recientes_.takeFirst());
        it = paginas_.insert(pagina, filas);
        recientes_.append(pagina);
    } else if (recientes_.last() != pagina) {
        recientes_.removeOne(pagina);
        recientes_.append(pagina);
    }
    const int dentro = f % kFilasPagina;
    // A short last page gives nothing for places past its rows.
    return dentro < it->size() ? &it->at(dentro) : nullptr;
}

QVariant ModeloBrw::valor(int f, const QString& campo) const {
    const int p = posicion(campo);
    const QVector<QVariant>* v = fila(f);
    if (p < 0 || !v || p >= v->size())
        return QVariant();
    return v->at(p);
}

int ModeloBrw::tipoCampo(const QString& campo) const {
    const int p = posicion(campo);
    return p < 0 ? 0 : campos_[p].tipo;
}

QString ModeloBrw::texto(int f, int columna) const {
    if (columna < 0 || columna >= columnas_.size())
        return QString();
    const int p = columnaCampo_[columna];
    const QVector<QVariant>* v = fila(f);
    if (p < 0 || !v || p >= v->size())
        return QString();
    return TextoValorBrw(v->at(p), columnas_[columna].formato);
}

QVariant ModeloBrw::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid())
        return QVariant();
    // For the spreadsheet, the raw value goes out; value() with a default guards a column index
    // beyond the map.
    if (rol == Qt::DisplayRole && sinFormato_) {
        const int p = columnaCampo_.value(indice.column(), -1);
        const QVector<QVariant>* v = fila(indice.row());
        return p >= 0 && v && p < v->size() ? v->at(p) : QVariant();
    }
    if (rol == Qt::DisplayRole)
        return texto(indice.row(), indice.column());
    if (rol == Qt::TextAlignmentRole)
        return QVariant::fromValue(columnas_[indice.column()].alineacion | Qt::AlignVCenter);
    return QVariant();
}

QVariant ModeloBrw::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion == Qt::Horizontal && seccion >= 0 && seccion < columnas_.size()) {
        if (rol == Qt::DisplayRole)
            return columnas_[seccion].cabecera;
        if (rol == Qt::TextAlignmentRole)
            return QVariant::fromValue(columnas_[seccion].alineacion | Qt::AlignVCenter);
    }
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

long ModeloBrw::buscar(const QList<BaseDatos::CondicionFila>& condiciones, bool ultima) const {
    // An empty model answers -1 without asking the database.
    if (filas_ == 0)
        return -1;
    return base_.buscarFila(origen_, parametros_, condiciones, ultima);
}

QString TextoValorBrw(const QVariant& valor, const QString& formato) {
    if (!valor.isValid() || valor.isNull())
        return QString();
    // Only a value whose type is exactly Importe is formatted as an amount; a value merely
    // convertible to it falls through to the other cases.
    if (valor.canConvert<Importe>() && valor.metaType() == QMetaType::fromType<Importe>()) {
        const Importe i = valor.value<Importe>();
        return formato.isEmpty() ? FormatearImporte(i, u"General Number")
                                 : FormatearImporte(i, formato);
    }
    // Without a column format, dates show as dd/mm/yyyy, decimals as General Number and whole
    // numbers as plain digits. A format given to a whole number formats it as a decimal.
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return FormatearFecha(valor.toDate(), formato.isEmpty() ? QStringView(u"dd/mm/yyyy")
                                                                : QStringView(formato));
    case QMetaType::QDateTime:
        return FormatearFecha(valor.toDateTime(), formato.isEmpty()
                                                      ? QStringView(u"dd/mm/yyyy")
                                                      : QStringView(formato));
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatearNumero(valor.toDouble(), formato.isEmpty() ? QStringView(u"General Number")
                                                                   : QStringView(formato));
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::Int:
    case QMetaType::LongLong:
        if (!formato.isEmpty())
            return FormatearNumero(valor.toDouble(), formato);
        return valor.toString();
    default:
        return valor.toString();
    }
}
