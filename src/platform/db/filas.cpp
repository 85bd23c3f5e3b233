/*
 * Stores query rows in blocks of cells, found by shift and mask, with text and binary values
 * packed into byte blocks and referenced from the cell by block, offset and length. Blocks given
 * back by the destructor, reiniciar or a move go to a per-thread reserve, up to 512 of each kind,
 * and nuevaFila and siguienteBloqueBytes take from it before allocating. leer turns a SQLite
 * column into a cell; valor, enlazar, resultado and igual read a cell back as a QVariant, a bound
 * parameter, a function result or a comparison.
 */
#include "platform/db/filas.h"

#include "platform/db/valores.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace {

// Cells in a standard block; reiniciar picks the rows per block so that a row fits this many.
constexpr size_t kCeldasPorBloque = 4096;
constexpr size_t kBytesPorBloque = 64 * 1024;
// Blocks given back are kept for the next recordset, up to this many of each kind: a query that
// reads many rows then finds its memory ready instead of faulting fresh pages in.
constexpr size_t kBloquesGuardados = 512;

template <class Bloque>
std::vector<Bloque>& Reserva() {
    // One reserve per thread, so no locking is needed; a block given back on one thread is reused
    // only there.
    thread_local std::vector<Bloque> reserva;
    return reserva;
}

} // namespace

Filas::~Filas() {
    devolverBloques();
}

// Rows are added one by one so that text and binary values are repacked into this object's own
// byte blocks, which the cells then point into.
Filas::Filas(const Filas& otras) : Filas(otras.columnas_) {
    for (int f = 0; f < otras.filas_; ++f)
        anadir(otras, f);
}

Filas& Filas::operator=(const Filas& otras) {
    if (this != &otras) {
        // Copied first and then moved in: when the copy throws, this object is left as it was.
        Filas copia(otras);
        *this = std::move(copia);
    }
    return *this;
}

Filas::Filas(Filas&& otras) noexcept
    : columnas_(otras.columnas_), desplazamiento_(otras.desplazamiento_), mascara_(otras.mascara_),
      filas_(otras.filas_),
      bloques_(std::move(otras.bloques_)), bytes_(std::move(otras.bytes_)),
      bloqueBytes_(otras.bloqueBytes_) {
    // The moved-from object keeps its width, shift and mask with no blocks, so it can take new
    // rows.
    otras.bloques_.clear();
    otras.bytes_.clear();
    otras.filas_ = 0;
    otras.bloqueBytes_ = 0;
}

Filas& Filas::operator=(Filas&& otras) noexcept {
    if (this != &otras) {
        // This object's own blocks go to the reserve before it takes the other's.
        devolverBloques();
        columnas_ = otras.columnas_;
        desplazamiento_ = otras.desplazamiento_;
        mascara_ = otras.mascara_;
        filas_ = otras.filas_;
        bloques_ = std::move(otras.bloques_);
        bytes_ = std::move(otras.bytes_);
        bloqueBytes_ = otras.bloqueBytes_;
        otras.bloques_.clear();
        otras.bytes_.clear();
        otras.filas_ = 0;
        otras.bloqueBytes_ = 0;
    }
    return *this;
}

void Filas::devolverBloques() {
    auto& celdas = Reserva<std::unique_ptr<Celda[]>>();
    for (auto& b : bloques_) {
        if (celdas.size() < kBloquesGuardados)
            celdas.push_back(std::move(b));
    }
    bloques_.clear();
    auto& bytes = Reserva<std::unique_ptr<char[]>>();
    for (auto& b : bytes_) {
        // Only standard-size byte blocks are kept; one grown for a large value is freed.
        if (bytes.size() < kBloquesGuardados && b.capacidad == kBytesPorBloque)
            bytes.push_back(std::move(b.datos));
    }
    bytes_.clear();
}

void Filas::reiniciar(int columnas) {
    columnas_ = columnas;
    desplazamiento_ = 0;
    // Finds the largest power of two of rows whose cells fit a standard block. With 10 columns the
    // loop stops at 8: 256 rows of 10 cells is 2560, and 512 would be 5120. With 5000 columns it
    // stays at 0, one row per block.
    while ((2u << desplazamiento_) * static_cast<unsigned>(std::max(columnas, 1)) <= kCeldasPorBloque)
        ++desplazamiento_;
    // Rows per block minus one, for the row's place within its block.
    mascara_ = (1u << desplazamiento_) - 1;
    devolverBloques();
    limpiar();
}

void Filas::limpiar() {
    filas_ = 0;
    // Byte blocks keep their memory with nothing used, so the next rows overwrite them.
    for (auto& b : bytes_)
        b.usados = 0;
    bloqueBytes_ = 0;
}

Filas::Celda* Filas::nuevaFila() {
    const auto f = static_cast<unsigned>(filas_);
    const size_t bloque = f >> desplazamiento_;
    // Rows are appended in order, so a row needing a new block asks for exactly the next index.
    if (bloque == bloques_.size()) {
        auto& reserva = Reserva<std::unique_ptr<Celda[]>>();
        // Wide rows that do not fit a standard block get one of their own.
        const size_t tamano = (size_t{1} << desplazamiento_) * static_cast<size_t>(columnas_);
        // Blocks in the reserve have at least kCeldasPorBloque cells, so any standard block can
        // come from there.
        if (tamano <= kCeldasPorBloque && !reserva.empty()) {
            bloques_.push_back(std::move(reserva.back()));
            reserva.pop_back();
        } else {
            bloques_.emplace_back(new Celda[std::max(tamano, kCeldasPorBloque)]);
        }
    }
    // With 10 columns and 256 rows per block, row 300 lies in block 1 at cell (300 & 255) * 10 =
    // 440.
    Celda* fila = &bloques_[bloque][(f & mascara_) * static_cast<unsigned>(columnas_)];
    ++filas_;
    return fila;
}

inline Filas::Celda Filas::guardar(const void* datos, int longitud, Clase clase) {
    const auto n = static_cast<size_t>(longitud);
    if (bloqueBytes_ >= bytes_.size() ||
        bytes_[bloqueBytes_].capacidad - bytes_[bloqueBytes_].usados < n)
        siguienteBloqueBytes(n);
    BloqueBytes& b = bytes_[bloqueBytes_];
    // Offset in the high 32 bits, length in the low: 10 bytes at offset 200 of byte block 3 give
    // entero = 200 << 32 | 10, bloque = 3.
    const Celda c{static_cast<int64_t>(b.usados) << 32 | static_cast<uint32_t>(longitud),
                  static_cast<uint32_t>(bloqueBytes_), clase};
    // A zero-length value may come with a null pointer, so nothing is copied for it.
    if (n > 0)
        std::memcpy(b.datos.get() + b.usados, datos, n);
    b.usados += n;
    return c;
}

void Filas::siguienteBloqueBytes(size_t n) {
    // Walks forward over blocks without room, reusing those kept by limpiar before making a new
    // one.
    while (bloqueBytes_ < bytes_.size() &&
           bytes_[bloqueBytes_].capacidad - bytes_[bloqueBytes_].usados < n)
        ++bloqueBytes_;
    if (bloqueBytes_ < bytes_.size())
        return;
    BloqueBytes nuevo;
    auto& reserva = Reserva<std::unique_ptr<char[]>>();
    if (n <= kBytesPorBloque && !reserva.empty()) {
        nuevo.datos = std::move(reserva.back());
        reserva.pop_back();
        nuevo.capacidad = kBytesPorBloque;
    } else {
        // A value larger than a standard block gets a block of exactly its size.
        nuevo.capacidad = std::max(kBytesPorBloque, n);
        nuevo.datos.reset(new char[nuevo.capacidad]);
    }
    bytes_.push_back(std::move(nuevo));
}

inline Filas::Celda Filas::leer(sqlite3_stmt* st, int col) {
    // One call for the column, then the value's own accessors, which cost less per call.
    sqlite3_value* v = sqlite3_column_value(st, col);
    Celda c = kNula;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        c.clase = Entera;
        c.entero = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT: {
        c.clase = Real;
        const double d = sqlite3_value_double(v);
        // The double's bits are kept in the integer field; valor, enlazar, resultado and igual
        // copy them back the same way.
        std::memcpy(&c.entero, &d, sizeof d);
        break;
    }
    case SQLITE_TEXT: {
        // As bytes: asking for text makes SQLite copy a value read from a page to end it in NUL.
        const void* p = sqlite3_value_blob(v);
        c = guardar(p, sqlite3_value_bytes(v), Texto);
        break;
    }
    default: {
        const void* p = sqlite3_value_blob(v);
        c = guardar(p, sqlite3_value_bytes(v), Binaria);
        break;
    }
    }
    return c;
}

void Filas::anadir(sqlite3_stmt* st) {
    Celda* fila = nuevaFila();
    for (int i = 0; i < columnas_; ++i)
        fila[i] = leer(st, i);
}

void Filas::reemplazarCelda(int fila, int col, sqlite3_stmt* st, int cs) {
    celda(fila, col) = leer(st, cs);
}

void Filas::anadir(const Filas& otras, int fila) {
    Celda* nueva = nuevaFila();
    for (int i = 0; i < columnas_; ++i) {
        const Celda& c = otras.celda(fila, i);
        // Text and binary are copied into this object's byte blocks; other cells are copied as
        // they stand.
        nueva[i] = c.clase == Texto || c.clase == Binaria ? guardar(otras.bytes(c), Longitud(c), c.clase)
                                                         : c;
    }
}

void Filas::anadirNula() {
    Celda* fila = nuevaFila();
    for (int i = 0; i < columnas_; ++i)
        fila[i] = kNula;
}

void Filas::invertir() {
    // Swaps rows from both ends toward the middle; the middle row of an odd count stays where it
    // is.
    for (int a = 0, b = filas_ - 1; a < b; ++a, --b) {
        for (int i = 0; i < columnas_; ++i)
            std::swap(celda(a, i), celda(b, i));
    }
}

QVariant Filas::valor(int fila, int col, int tipo, const QString& campo) const {
    const Celda& c = celda(fila, col);
    switch (c.clase) {
    case Nula:
        return QVariant();
    case Entera:
        return ValoresCampo::DesdeEntero(tipo, c.entero);
    case Real: {
        double d;
        std::memcpy(&d, &c.entero, sizeof d);
        return ValoresCampo::DesdeReal(tipo, d, campo);
    }
    case Texto:
        return ValoresCampo::DesdeTexto(tipo, bytes(c), Longitud(c));
    case Binaria:
        return QVariant(QByteArray(bytes(c), Longitud(c)));
    }
    return QVariant();
}

void Filas::enlazar(sqlite3_stmt* st, int idx, int fila, int col) const {
    const Celda& c = celda(fila, col);
    switch (c.clase) {
    case Nula:
        sqlite3_bind_null(st, idx);
        break;
    case Entera:
        sqlite3_bind_int64(st, idx, c.entero);
        break;
    case Real: {
        double d;
        std::memcpy(&d, &c.entero, sizeof d);
        sqlite3_bind_double(st, idx, d);
        break;
    }
    case Texto:
        // SQLITE_TRANSIENT makes SQLite take its own copy, since the byte blocks are overwritten
        // after limpiar.
        sqlite3_bind_text(st, idx, bytes(c), Longitud(c), SQLITE_TRANSIENT);
        break;
    case Binaria:
        sqlite3_bind_blob(st, idx, bytes(c), Longitud(c), SQLITE_TRANSIENT);
        break;
    }
}

void Filas::resultado(sqlite3_context* ctx, int fila, int col) const {
    const Celda& c = celda(fila, col);
    switch (c.clase) {
    case Nula:
        sqlite3_result_null(ctx);
        break;
    case Entera:
        sqlite3_result_int64(ctx, c.entero);
        break;
    case Real: {
        double d;
        std::memcpy(&d, &c.entero, sizeof d);
        sqlite3_result_double(ctx, d);
        break;
    }
    case Texto:
        sqlite3_result_text(ctx, bytes(c), Longitud(c), SQLITE_TRANSIENT);
        break;
    case Binaria:
        sqlite3_result_blob(ctx, bytes(c), Longitud(c), SQLITE_TRANSIENT);
        break;
    }
}

bool Filas::igual(int fila, int col, sqlite3_stmt* st, int cs) const {
    const Celda& c = celda(fila, col);
    const int tipo = sqlite3_column_type(st, cs);
    switch (c.clase) {
    case Nula:
        return tipo == SQLITE_NULL;
    case Entera:
        // The storage class must match as well: an integer 1 and a real 1.0 count as different.
        return tipo == SQLITE_INTEGER && sqlite3_column_int64(st, cs) == c.entero;
    case Real: {
        double d;
        std::memcpy(&d, &c.entero, sizeof d);
        return tipo == SQLITE_FLOAT && sqlite3_column_double(st, cs) == d;
    }
    case Texto:
    case Binaria: {
        if (tipo != (c.clase == Texto ? SQLITE_TEXT : SQLITE_BLOB))
            return false;
        // The pointer is fetched before the byte count, so the length compared is that of the
        // value being read.
        const void* p = c.clase == Texto ? static_cast<const void*>(sqlite3_column_text(st, cs))
                                         : sqlite3_column_blob(st, cs);
        const int n = Longitud(c);
        return sqlite3_column_bytes(st, cs) == n && (n == 0 || std::memcmp(p, bytes(c), n) == 0);
    }
    }
    return false;
}
