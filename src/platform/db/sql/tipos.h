#pragma once

#include <QString>
#include <QStringList>

// Field types, numbered as the database engine the program was written for numbers them; the
// table-definition helpers and the upgrade compare these numbers.
namespace TipoCampo {
inline constexpr int SiNo = 1;        // YESNO / BIT
inline constexpr int Byte = 2;        // BYTE
inline constexpr int Entero = 3;      // SHORT / SMALLINT (the DDL INTEGER is a Largo)
inline constexpr int Largo = 4;       // LONG / INTEGER; with AutoIncremento a COUNTER
inline constexpr int Moneda = 5;      // CURRENCY: int64 ten-thousandths
inline constexpr int Simple = 6;      // SINGLE
inline constexpr int Doble = 7;       // DOUBLE
inline constexpr int Fecha = 8;       // DATETIME: ISO text
inline constexpr int Binario = 9;     // BINARY
inline constexpr int Texto = 10;      // TEXT(n)
inline constexpr int ObjetoOle = 11;  // LONGBINARY
inline constexpr int Memo = 12;       // MEMO
inline constexpr int Guid = 15;
} // namespace TipoCampo

// Field attributes, as the same engine numbers them.
namespace AtributoCampo {
inline constexpr int Fijo = 1;
inline constexpr int Variable = 2;
inline constexpr int AutoIncremento = 16;
inline constexpr int Actualizable = 32;
} // namespace AtributoCampo

// A table attribute that marks a linked table (one of another database used from this one); the
// table walkers skip tables whose attributes are not 0.
inline constexpr long kAtributoTablaVinculada = 0x40000000;

struct DefinicionCampo {
    QString nombre;
    int tipo = TipoCampo::Texto;
    int tamano = 0; // characters for texts; bytes for the rest, as the engine reports them
    int atributos = AtributoCampo::Variable;
    bool requerido = false;
    bool permitirLongitudCero = false;
};

struct DefinicionIndice {
    QString nombre; // per table: two tables may each have "Principal"
    QStringList campos;
    QList<bool> descendente; // one per field
    bool primario = false;
    bool unico = false;
    bool ignorarNulos = false;
    bool prohibirNulos = false;
    // The field list as the engine writes it: "+Codigo;-Fecha".
    QString textoCampos() const;
};
