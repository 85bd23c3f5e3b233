/*
 * A table recordset that walks one SQLite table in the order of the current index, reading rows in
 * batches with keyset queries rather than holding the whole table. ponerIndice builds the ORDER BY
 * clauses, sql turns an operation into a WHERE over the leading key columns and rowid, sentencia
 * caches the prepared statement and leer binds values and fills filas_. The moves step cursor_
 * inside filas_ while epocaFilas_ still equals the connection's epoch, and otherwise read a fresh
 * batch starting from the current row's keys. actual_, bof_ and eof_ together say whether there is
 * a current record and which end was passed.
 */
#include "platform/db/constantes_dao.h"
#include "platform/db/recordset_impl.h"
#include "platform/db/valores.h"

#include <sqlite3.h>

using namespace ErroresJet;

namespace {

// Rows read at a time: a few after a positioning, more while the program keeps walking one way.
constexpr int kLoteInicial = 16;
// siguienteLote doubles lote_ up to this cap, so a long walk one way reads 32, 64, 128 and so on
// up to 1024 rows per query.
constexpr int kLoteMaximo = 1024;

// These operations run with ordenDesc_, and leer reverses their rows afterwards, so filas_ is
// always held in ascending index order.
bool HaciaAtras(int op) {
    return op == 1 || op == 3 || op == 7 || op == 8; // Ultimo, Anterior, BuscarMenor[Igual]
}

} // namespace

RecordsetTabla::RecordsetTabla(std::shared_ptr<EstadoBase> base, const TablaResuelta& tabla,
                               bool soloLectura)
    : RecordsetImpl(std::move(base), TipoRecordset::Tabla), tabla_(tabla) {
    const TablaCatalogo& t = tabla_.tabla;
    nombre_ = tabla_.nombre;
    // Each field maps to its own column here; the rowid column is added after them.
    QVector<int> identidad(t.campos.size());
    for (int i = 0; i < static_cast<int>(identidad.size()); ++i)
        identidad[i] = i;
    prepararCampos(t.campos, identidad, EscrituraTabla(*cx_, tabla_.alias, t));
    soloLectura_ = soloLectura;
    for (const DefinicionCampo& c : t.campos)
        columnas_ += Identificador(c.nombre) + ',';
    // rowid must stay the last column: filas_ is sized campos+1 and leer, asegurarActual and
    // rowidActual find the rowid at columnas()-1.
    columnas_ += "rowid";
    desde_ = NombreCompleto(tabla_.alias, t.nombre);
    filas_.reiniciar(static_cast<int>(t.campos.size()) + 1);
    // With no primary index the name is empty, indice_ becomes -1 and rows follow rowid order
    // alone.
    ponerIndice(t.primario() >= 0 ? t.indices[t.primario()].nombre : QString());
    aliasAbierto_ = tabla_.alias;
    tablaAbierta_ = t.nombre;
    cx_->abrirTabla(aliasAbierto_, tablaAbierta_, 1);
    reconsultar();
}

QString RecordsetTabla::indice() const {
    return indice_ < 0 ? QString() : tabla_.tabla.indices[indice_].nombre;
}

// An unknown name throws NoEsIndice before any state changes; an empty name means rowid order.
void RecordsetTabla::ponerIndice(const QString& nombre) {
    comprobar();
    const TablaCatalogo& t = tabla_.tabla;
    int k = -1;
    if (!nombre.isEmpty()) {
        k = t.indice(nombre);
        if (k < 0)
            throw ErrorJet(NoEsIndice, nombre);
    }
    indice_ = k;
    claves_.clear();
    descendente_.clear();
    // Cached statements embed the old key columns and order, so they cannot be reused once the
    // index changes.
    sentencias_.clear();
    // Stays true only if every key field is ascending and not null, which lets sql use a row-value
    // comparison such as (a,b,rowid)>(?1,?2,?3).
    filasValor_ = true;
    ordenAsc_ = "ORDER BY ";
    ordenDesc_ = "ORDER BY ";
    if (k >= 0) {
        const DefinicionIndice& x = t.indices[k];
        for (qsizetype j = 0; j < x.campos.size(); ++j) {
            const int campo = t.campo(x.campos[j]);
            const bool desc = x.descendente.value(j);
            claves_.append(campo);
            descendente_.append(desc);
            filasValor_ = filasValor_ && !desc && t.noNulo(campo);
            const QByteArray id = Identificador(t.campos[campo].nombre);
            ordenAsc_ += id + (desc ? " DESC," : ",");
            // Each field's direction flips for backward reads: index (a, b DESC) gives "ORDER BY
            // a,b DESC,rowid" and "ORDER BY a DESC,b,rowid DESC".
            ordenDesc_ += id + (desc ? "," : " DESC,");
        }
    }
    ordenAsc_ += "rowid";
    ordenDesc_ += "rowid DESC";
    // The current record stays current; the rows read in the old order go.
    if (actual_ != Actual::Ninguno && cursor_ >= 0 && cursor_ < filas_.filas()) {
        // The kept row becomes the whole buffer, so the next move reads onward from it in the new
        // order.
        Filas una(filas_.columnas());
        una.anadir(filas_, cursor_);
        filas_ = std::move(una);
        cursor_ = 0;
    }
    // Zero matches neither direction, so the next move in either one restarts its batch at
    // kLoteInicial.
    direccion_ = 0;
}

// m is how many leading key columns are compared, with position n standing for rowid; bit j of
// nulos marks value j as NULL. Values bind to ?1..?m and the LIMIT to ?m+1.
QByteArray RecordsetTabla::sql(Operacion op, int m, uint32_t nulos) const {
    const TablaCatalogo& t = tabla_.tabla;
    const int n = static_cast<int>(claves_.size());
    auto columna = [&](int j) -> QByteArray {
        return j < n ? Identificador(t.campos[claves_[j]].nombre) : QByteArray("rowid");
    };
    auto desc = [&](int j) { return j < n && descendente_[j]; };
    auto anulable = [&](int j) { return j < n && !t.noNulo(claves_[j]); };
    auto nulo = [&](int j) { return (nulos >> j) & 1u; };
    auto p = [](int j) { return QByteArray("?" + QByteArray::number(j + 1)); };
    auto igual = [&](int j) -> QByteArray {
        if (nulo(j))
            return QByteArray(columna(j) + " IS NULL");
        return QByteArray(columna(j) + '=' + p(j));
    };
    // Before or after in the index's order, Nulls first as SQLite sorts them.
    auto menorQue = [&](int j, bool mayor) -> QByteArray {
        // For an ascending field searched backward (mayor false), desc false equals mayor, so
        // values below are wanted and '<' is used. Looking below a NULL finds nothing, above it is
        // IS NOT NULL, and a nullable field counts its NULLs as below any value.
        const bool haciaAbajo = desc(j) == mayor; // the values looked for are smaller
        if (nulo(j))
            return haciaAbajo ? QByteArray("0") : QByteArray(columna(j) + " IS NOT NULL");
        if (!haciaAbajo)
            return QByteArray(columna(j) + '>' + p(j));
        if (anulable(j))
            return QByteArray("(" + columna(j) + '<' + p(j) + " OR " + columna(j) + " IS NULL)");
        return QByteArray(columna(j) + '<' + p(j));
    };
    auto todos = [&](auto&& parte, const char* union_) {
        QByteArray r;
        for (int j = 0; j < m; ++j) {
            if (j)
                r += union_;
            r += parte(j);
        }
        return r;
    };
    auto tupla = [&](const char* op_) {
        QByteArray izq = "(", der = "(";
        for (int j = 0; j < m; ++j) {
            if (j) {
                izq += ',';
                der += ',';
            }
            izq += columna(j);
            der += p(j);
        }
        return QByteArray(izq + ")" + op_ + der + ")");
    };
    // Builds the lexicographic comparison: for m=2 forward, (a>?1) OR (a=?1 AND b>?2).
    auto orden = [&](bool mayor) {
        QByteArray r;
        for (int j = 0; j < m; ++j) {
            r += j ? " OR (" : "(";
            for (int i = 0; i < j; ++i)
                r += igual(i) + " AND ";
            r += menorQue(j, mayor) + ")";
        }
        return r;
    };
    // A range on the first field that the planner can use before the exact test.
    auto rango = [&](bool mayor) -> QByteArray {
        // Left out when the first value is NULL, or when NULLs lie on the searched side, because a
        // plain <= or >= bound would drop those rows.
        if (m == 0 || nulo(0) || (anulable(0) && desc(0) == mayor))
            return QByteArray();
        return QByteArray(columna(0) + (desc(0) == mayor ? "<=" : ">=") + p(0) + " AND ");
    };
    // Any NULL value or nullable or descending key forces the expanded OR form instead of the
    // tuple.
    const bool rapida = filasValor_ && nulos == 0;
    QByteArray donde;
    switch (op) {
    case Primero:
    case Ultimo:
        break;
    case BuscarIgual:
        donde = todos(igual, " AND ");
        break;
    case Siguiente:
    case BuscarMayor:
        donde = rapida ? tupla(">") : QByteArray(rango(true) + "(" + orden(true) + ")");
        break;
    case BuscarMayorIgual:
        donde = rapida ? tupla(">=")
                       : QByteArray(rango(true) + "(" + orden(true) + " OR (" +
                                    todos(igual, " AND ") + "))");
        break;
    case Anterior:
    case BuscarMenor:
        donde = rapida ? tupla("<") : QByteArray(rango(false) + "(" + orden(false) + ")");
        break;
    case BuscarMenorIgual:
        donde = rapida ? tupla("<=")
                       : QByteArray(rango(false) + "(" + orden(false) + " OR (" +
                                    todos(igual, " AND ") + "))");
        break;
    }
    QByteArray s = "SELECT " + columnas_ + " FROM " + desde_;
    if (!donde.isEmpty())
        s += " WHERE " + donde;
    // The LIMIT is parameter m+1, which leer binds with the batch size.
    s += ' ' + (HaciaAtras(op) ? ordenDesc_ : ordenAsc_) + " LIMIT " + p(m);
    return s;
}

sqlite3_stmt* RecordsetTabla::sentencia(Operacion op, int m, uint32_t nulos) {
    // op takes the low 4 bits, m the next 8 and nulos the rest; keys stay distinct while op < 16
    // and m < 256.
    const uint64_t clave = static_cast<uint64_t>(op) | static_cast<uint64_t>(m) << 4 |
                           static_cast<uint64_t>(nulos) << 12;
    auto it = sentencias_.constFind(clave);
    if (it != sentencias_.constEnd())
        return *it;
    sqlite3_stmt* st = cx_->preparar(sql(op, m, nulos));
    sentencias_.insert(clave, st);
    return st;
}

// m is 0 for Primero and Ultimo, the searched value count for a seek, and key count plus one for
// Siguiente and Anterior, whose values come from the current row.
bool RecordsetTabla::leer(Operacion op, int m, const QVariantList* valores, int limite) {
    const int columnaRowid = filas_.columnas() - 1;
    uint32_t nulos = 0;
    QVector<QVariant> normalizados;
    if (valores) {
        normalizados.reserve(m);
        for (int j = 0; j < m; ++j) {
            normalizados.append(
                ValoresCampo::NormalizarTipo(tabla_.tabla.campos[claves_[j]].tipo, (*valores)[j]));
            if (!normalizados.back().isValid())
                nulos |= 1u << j;
        }
    } else if (op == Siguiente || op == Anterior) {
        // Only the key fields are checked; the last parameter is the rowid, which is never NULL.
        for (int j = 0; j < m - 1; ++j) {
            if (filas_.clase(cursor_, claves_[j]) == Filas::Nula)
                nulos |= 1u << j;
        }
    }
    sqlite3_stmt* st = sentencia(op, m, nulos);
    if (valores) {
        for (int j = 0; j < m; ++j)
            ValoresCampo::Enlazar(st, j + 1, normalizados[j]);
    } else if (op == Siguiente || op == Anterior) {
        // Binding reads from filas_ at cursor_, so it must happen before filas_ is cleared below.
        for (int j = 0; j < m - 1; ++j)
            filas_.enlazar(st, j + 1, cursor_, claves_[j]);
        filas_.enlazar(st, m, cursor_, columnaRowid);
    }
    sqlite3_bind_int(st, m + 1, limite);
    Sentencia s(*cx_, st, OperacionSqlite::Lectura, nombre_);
    // The buffer is emptied before stepping, so a read that finds nothing leaves no rows.
    filas_.limpiar();
    while (s.paso())
        filas_.anadir(st);
    if (HaciaAtras(op))
        filas_.invertir();
    // Stamps the rows as fresh; any later write changes the epoch and makes the moves and
    // asegurarActual read again.
    epocaFilas_ = cx_->epoca();
    return filas_.filas() > 0;
}

int RecordsetTabla::siguienteLote() {
    // The doubling happens before use, so the first continuation after kLoteInicial reads 32 rows.
    return lote_ = std::min(lote_ * 2, kLoteMaximo);
}

bool RecordsetTabla::adelante(int limite) {
    // Reads forward from the current row; when nothing follows, the recordset ends with no current
    // record.
    if (!leer(Siguiente, static_cast<int>(claves_.size()) + 1, nullptr, limite)) {
        actual_ = Actual::Ninguno;
        cursor_ = -1;
        return false;
    }
    cursor_ = 0;
    actual_ = Actual::Fila;
    return true;
}

bool RecordsetTabla::atras(int limite) {
    if (!leer(Anterior, static_cast<int>(claves_.size()) + 1, nullptr, limite)) {
        actual_ = Actual::Ninguno;
        cursor_ = -1;
        return false;
    }
    // A backward batch is reversed into ascending order, so the row just before the old current
    // one is last.
    cursor_ = filas_.filas() - 1;
    actual_ = Actual::Fila;
    return true;
}

// Restarts from the first record in index order; an empty table leaves bof_ and eof_ both true.
void RecordsetTabla::reconsultar() {
    comprobar();
    abandonarEdicion();
    lote_ = kLoteInicial;
    direccion_ = 1;
    const bool hay = leer(Primero, 0, nullptr, lote_);
    cursor_ = hay ? 0 : -1;
    actual_ = hay ? Actual::Fila : Actual::Ninguno;
    bof_ = eof_ = !hay;
}

void RecordsetTabla::moverPrimero() {
    reconsultar();
    if (actual_ == Actual::Ninguno)
        throw ErrorJet(SinRegistroActivo);
}

void RecordsetTabla::moverUltimo() {
    comprobar();
    abandonarEdicion();
    lote_ = kLoteInicial;
    direccion_ = -1;
    const bool hay = leer(Ultimo, 0, nullptr, lote_);
    cursor_ = hay ? filas_.filas() - 1 : -1;
    actual_ = hay ? Actual::Fila : Actual::Ninguno;
    bof_ = eof_ = !hay;
    // State is set before throwing, so an empty recordset still ends with bof_ and eof_ true.
    if (!hay)
        throw ErrorJet(SinRegistroActivo);
}

void RecordsetTabla::moverSiguiente() {
    comprobar();
    if (eof_)
        throw ErrorJet(SinRegistroActivo);
    abandonarEdicion();
    if (actual_ == Actual::Ninguno) {
        // Before the first record, or none yet (a clone, a seek that found nothing).
        reconsultar();
        eof_ = actual_ == Actual::Ninguno;
        return;
    }
    bof_ = false;
    // Steps in memory only while the rows are fresh and another one is buffered; otherwise the
    // next batch is read from the database.
    if (actual_ == Actual::Fila && epocaFilas_ == cx_->epoca() && cursor_ + 1 < filas_.filas()) {
        ++cursor_;
        return;
    }
    // Turning around drops the grown batch back to kLoteInicial, so the read after a reversal is
    // 32 rows.
    if (direccion_ != 1) {
        direccion_ = 1;
        lote_ = kLoteInicial;
    }
    if (!adelante(siguienteLote()))
        eof_ = true;
}

void RecordsetTabla::moverAnterior() {
    comprobar();
    if (bof_)
        throw ErrorJet(SinRegistroActivo);
    abandonarEdicion();
    // With no current record, moving back starts from the last record; bof_ is set only when the
    // table is empty.
    if (actual_ == Actual::Ninguno) {
        lote_ = kLoteInicial;
        direccion_ = -1;
        const bool hay = leer(Ultimo, 0, nullptr, lote_);
        cursor_ = hay ? filas_.filas() - 1 : -1;
        actual_ = hay ? Actual::Fila : Actual::Ninguno;
        eof_ = false;
        bof_ = !hay;
        return;
    }
    eof_ = false;
    if (actual_ == Actual::Fila && epocaFilas_ == cx_->epoca() && cursor_ > 0) {
        --cursor_;
        return;
    }
    if (direccion_ != -1) {
        direccion_ = -1;
        lote_ = kLoteInicial;
    }
    if (!atras(siguienteLote()))
        bof_ = true;
}

void RecordsetTabla::buscarClave(QStringView comparacion, const QVariantList& valores) {
    comprobar();
    abandonarEdicion();
    if (indice_ < 0)
        throw ErrorJet(SinIndiceActivo);
    // Surrounding spaces are ignored; any operator but =, >=, >, <= or < throws ArgumentoNoValido.
    const QStringView c = comparacion.trimmed();
    Operacion op;
    if (c == u"=")
        op = BuscarIgual;
    else if (c == u">=")
        op = BuscarMayorIgual;
    else if (c == u">")
        op = BuscarMayor;
    else if (c == u"<=")
        op = BuscarMenorIgual;
    else if (c == u"<")
        op = BuscarMenor;
    else
        throw ErrorJet(ArgumentoNoValido);
    const int m = static_cast<int>(valores.size());
    // At least one value and no more than the index has fields.
    if (m == 0 || m > claves_.size())
        throw ErrorJet(ArgumentoNoValido);
    // The record found is shown and usually nothing more: one row is read.
    lote_ = kLoteInicial / 2;
    // With direccion_ 0 the next move in either direction resets lote_ before doubling.
    direccion_ = 0;
    if (leer(op, m, &valores, 1)) {
        cursor_ = HaciaAtras(op) ? filas_.filas() - 1 : 0;
        actual_ = Actual::Fila;
        noMatch_ = false;
        bof_ = eof_ = false;
        return;
    }
    // Nothing found leaves no current record, at the end the search went to.
    noMatch_ = true;
    actual_ = Actual::Ninguno;
    cursor_ = -1;
    // A failed backward search sets bof_ and a forward one eof_; the other end stays open, so a
    // move back in through the no-current-record path still works.
    bof_ = HaciaAtras(op);
    eof_ = !bof_;
}

// Throws for no record or a deleted one; when the epoch has moved, the current row is read again
// by rowid and becomes the only buffered row.
void RecordsetTabla::asegurarActual() {
    if (actual_ == Actual::Ninguno)
        throw ErrorJet(SinRegistroActivo);
    if (actual_ == Actual::Borrada)
        throw ErrorJet(RegistroEliminado);
    if (epocaFilas_ == cx_->epoca())
        return;
    // Something was written since the rows were read: the current record is read again.
    const int64_t rowid = filas_.entero(cursor_, filas_.columnas() - 1);
    sqlite3_stmt* st = escritura_->sentenciaLeer();
    sqlite3_bind_int64(st, 1, rowid);
    Sentencia s(*cx_, st, OperacionSqlite::Lectura, nombre_);
    if (!s.paso()) {
        actual_ = Actual::Borrada;
        throw ErrorJet(RegistroEliminado);
    }
    filas_.limpiar();
    filas_.anadir(st);
    cursor_ = 0;
    epocaFilas_ = cx_->epoca();
}

QVariant RecordsetTabla::valorActual(int campo) {
    // Skips the checks on the common path: a current row read since the last write.
    if (actual_ != Actual::Fila || epocaFilas_ != cx_->epoca())
        asegurarActual();
    return filas_.valor(cursor_, campo, campos_[campo].tipo, campos_[campo].nombre);
}

int64_t RecordsetTabla::rowidActual() {
    asegurarActual();
    return filas_.entero(cursor_, filas_.columnas() - 1);
}

void RecordsetTabla::filaAnadida(int64_t rowid) {
    // The current record is left unchanged.
    ultimoModificado_ = Marcador(rowid);
    // The record current before AddNew stays current; an empty recordset now has rows.
    if (bof_ && eof_ && actual_ == Actual::Ninguno)
        bof_ = eof_ = false;
}

void RecordsetTabla::filaCambiada(int64_t rowid) {
    ultimoModificado_ = Marcador(rowid);
}

void RecordsetTabla::filaBorrada() {
    // Still there to move from, but no longer readable.
    actual_ = Actual::Borrada;
}

// The count is reused until a write changes the epoch; a query returning no row counts as 0.
long RecordsetTabla::cuenta() {
    comprobar();
    if (cuenta_ < 0 || epocaCuenta_ != cx_->epoca()) {
        Sentencia s(*cx_, cx_->preparar("SELECT count(*) FROM " + desde_), OperacionSqlite::Lectura,
                    nombre_);
        cuenta_ = s.paso() ? static_cast<long>(sqlite3_column_int64(s, 0)) : 0;
        epocaCuenta_ = cx_->epoca();
    }
    return cuenta_;
}

QByteArray RecordsetTabla::marcador() {
    comprobar();
    return Marcador(rowidActual());
}

void RecordsetTabla::irAMarcador(const QByteArray& marcador) {
    comprobar();
    abandonarEdicion();
    // An unknown rowid throws MarcadorNoValido before the buffer or position are touched.
    const int64_t rowid = DesdeMarcador(marcador);
    sqlite3_stmt* st = escritura_->sentenciaLeer();
    sqlite3_bind_int64(st, 1, rowid);
    Sentencia s(*cx_, st, OperacionSqlite::Lectura, nombre_);
    if (!s.paso())
        throw ErrorJet(MarcadorNoValido);
    filas_.limpiar();
    filas_.anadir(st);
    cursor_ = 0;
    epocaFilas_ = cx_->epoca();
    actual_ = Actual::Fila;
    bof_ = eof_ = false;
    direccion_ = 0;
    lote_ = kLoteInicial;
}

std::shared_ptr<RecordsetImpl> RecordsetTabla::clonar() {
    comprobar();
    // The clone copies this object's state and then gets its own current-record flags; the table
    // is opened again and the clone is registered in the shared base.
    auto c = std::make_shared<RecordsetTabla>(*this);
    c->abandonarEdicion();
    // A clone starts without a current record, at neither end unless there are no rows.
    c->actual_ = Actual::Ninguno;
    c->cursor_ = -1;
    c->noMatch_ = false;
    c->bof_ = c->eof_ = bof_ && eof_;
    cx_->abrirTabla(aliasAbierto_, tablaAbierta_, 1);
    base_->recordsets.push_back(c);
    return c;
}
