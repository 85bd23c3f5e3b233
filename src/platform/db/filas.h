#pragma once

#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_context;

// Rows read from SQLite and kept in their storage form, in blocks of cells and blocks of bytes
// that are filled in place and kept for the next rows: a recordset holds its rows here and turns
// a field into a QVariant only when it is read, so that walking many rows costs no allocation and
// no copying per row.
class Filas {
public:
    enum Clase : uint8_t { Nula, Entera, Real, Texto, Binaria };

    explicit Filas(int columnas = 0) { reiniciar(columnas); }
    ~Filas();
    Filas(const Filas& otras);
    Filas& operator=(const Filas& otras);
    Filas(Filas&& otras) noexcept;
    Filas& operator=(Filas&& otras) noexcept;

    void reiniciar(int columnas);
    // Forgets the rows and keeps the memory for the next ones.
    void limpiar();
    int columnas() const { return columnas_; }
    int filas() const { return filas_; }

    // Appends the current row of a statement (its first columnas() columns).
    void anadir(sqlite3_stmt* sentencia);
    // Copies a row of another block (same width) to the end.
    void anadir(const Filas& otras, int fila);
    // Appends a row of Nulls.
    void anadirNula();
    // Replaces one cell with a column of the current row of a statement.
    void reemplazarCelda(int fila, int columna, sqlite3_stmt* sentencia, int columnaSentencia);
    // Reverses the order of the rows (a block read backwards becomes one in order).
    void invertir();

    Clase clase(int fila, int columna) const { return celda(fila, columna).clase; }
    int64_t entero(int fila, int columna) const { return celda(fila, columna).entero; }
    // The value as the field type reads it; a number the field cannot hold raises 3349 naming
    // campo.
    QVariant valor(int fila, int columna, int tipoCampo, const QString& campo = QString()) const;
    // Binds the stored value as it is (the statement copies it).
    void enlazar(sqlite3_stmt* sentencia, int idx, int fila, int columna) const;
    // Gives the stored value as the result of an SQL function.
    void resultado(sqlite3_context* contexto, int fila, int columna) const;
    // Whether two stored values are the same, byte for byte.
    bool igual(int fila, int columna, sqlite3_stmt* sentencia, int columnaSentencia) const;

private:
    // Left uninitialised in a new block: every cell is written before it is read.
    struct Celda {
        int64_t entero;  // the integer, the bits of the double, or offset << 32 | length
        uint32_t bloque; // the block of bytes of a text or binary
        Clase clase;
    };
    static constexpr Celda kNula{0, 0, Nula};
    const Celda& celda(int fila, int columna) const {
        const auto f = static_cast<unsigned>(fila);
        return bloques_[f >> desplazamiento_][(f & mascara_) * columnas_ + columna];
    }
    Celda& celda(int fila, int columna) {
        const auto f = static_cast<unsigned>(fila);
        return bloques_[f >> desplazamiento_][(f & mascara_) * columnas_ + columna];
    }
    Celda* nuevaFila();
    void devolverBloques();
    inline Celda leer(sqlite3_stmt* sentencia, int columna);
    inline Celda guardar(const void* datos, int longitud, Clase clase);
    void siguienteBloqueBytes(size_t longitud);
    const char* bytes(const Celda& c) const {
        return bytes_[c.bloque].datos.get() + (c.entero >> 32);
    }
    static int Longitud(const Celda& c) { return static_cast<int>(static_cast<uint32_t>(c.entero)); }

    int columnas_ = 0;
    // Rows per block, a power of two: row n lies in block n >> desplazamiento_.
    unsigned desplazamiento_ = 0;
    unsigned mascara_ = 0;
    int filas_ = 0;
    struct BloqueBytes {
        std::unique_ptr<char[]> datos;
        size_t usados = 0;
        size_t capacidad = 0;
    };
    std::vector<std::unique_ptr<Celda[]>> bloques_;
    std::vector<BloqueBytes> bytes_;
    size_t bloqueBytes_ = 0;
};
