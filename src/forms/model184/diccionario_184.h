#pragma once

// The boxes of the model 184 return: 213 boxes numbered 0 to 212 over four pages, each bound to
// one column of the page's table. Page 0 is the cover (Caratula184, one row per code), pages 1
// to 3 hold any number of rows per code (RentasI184, RentasII184, Socios184).

#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>

enum class Tipo184 { Texto, Largo, Moneda, Fecha };

struct Casilla184 {
    int casilla;
    int hoja;            // 0 to 3
    const char* columna; // "Nif", "A_026", "TotalClaves"
    Tipo184 tipo;
    int tamano;          // characters of a text column, 0 otherwise
    const char* formato; // type letter and width: "A09", "n05", "D1102", "F10"

    QString nombreColumna() const { return QString::fromLatin1(columna); }
    QChar letra() const { return QLatin1Char(formato[0]); }
    bool esImporte() const { return formato[0] == 'D'; }
};

inline constexpr int kCasillas184 = 213;
inline constexpr int kHojas184 = 4;

// Every box in the order of its page's columns, page by page: the order the tables are created
// in and the boxes follow one another.
std::span<const Casilla184> Casillas184();
// The boxes of one page, in order.
std::span<const Casilla184> CasillasHoja184(int hoja);
// nullptr when there is no such box or column (columns compared without regard to case).
const Casilla184* BuscarCasilla184(int casilla);
const Casilla184* CasillaDeColumna184(int hoja, const QString& columna);

// "Caratula184", "RentasI184", "RentasII184", "Socios184".
QString Tabla184(int hoja);
// The table's columns after Codigo (and Contador), in creation order.
QStringList Columnas184(int hoja);
// The first box of each page: 0, 26, 105 and 170.
int PrimeraCasilla184(int hoja);

// The box's data field: "H", the page, "_" and the column ("H0_Nif", "H1_A_026").
QString CampoDatos184(const Casilla184& c);
// Its tag: the format padded with blanks to 5 characters and "@" ("D1102@", "A09  @").
QString EtiquetaFormato184(const Casilla184& c);
// The longest text a box takes: the width for "A", "n", "N" and "F"; integer digits plus
// decimals plus one for "D"; 0 (no limit) for anything else.
int LongitudMaxima184(const Casilla184& c);
// The boxes the window computes or only shows: 134, 160, 161 to 166 and 204.
bool CasillaBloqueada184(int casilla);
