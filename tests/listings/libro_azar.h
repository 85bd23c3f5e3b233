#pragma once

// Random books of a year for any taxpayer, the same for every test that walks them: a seed gives
// the same books in the same order. The seed of a run is printed with every failure; RUK_SEMILLA
// repeats a run. Only the data file is written: a test of the listings makes them through
// LibroAleatorio (libro_aleatorio.h), one of the returns through these functions.

#include "platform/text/importe.h"

#include <QString>
#include <cstdint>
#include <random>
#include <vector>

namespace libros_aleatorios {

// The books a run walks.
constexpr int kLibros = 250;

// How often, in hundredths, a line is of the rarer kinds: the tobacco surcharge on a 21 % line
// with surcharge, a quota with no base, no VAT mark at all, a mark in other letters.
constexpr int kTantoTabaco = 50;
constexpr int kTantoSinBase = 3;
constexpr int kTantoSinMarca = 4;
constexpr int kTantoMarcaDeOtro = 3;

// The seed of the run: RUK_SEMILLA when set, a random one otherwise.
uint32_t SemillaDeLaRonda();

class Azar {
public:
    explicit Azar(uint32_t semilla) : motor_(semilla) {}
    int entre(int desde, int hasta) {
        return std::uniform_int_distribution<int>(desde, hasta)(motor_);
    }
    bool tanto(int sobreCien) { return entre(0, 99) < sobreCien; }
    template <class T, size_t N>
    const T& de(const T (&lista)[N]) {
        return lista[entre(0, int(N) - 1)];
    }

private:
    std::mt19937 motor_;
};

// One activity of the book and what its card says.
struct ActividadAzar {
    qint64 contador = 0;
    bool agraria = false;
};

Importe Centimos(int64_t c);

// A share in hundredths of a percent of an amount, rounded once to the cent.
Importe Cuota(Importe base, int64_t centesimas);

// What a book has that only some figures count: entries of another year or undated, and entries
// of a concept that the registers have no column for.
struct LibroAzar {
    std::vector<ActividadAzar> actividades;
    bool fueraDelAnyo = false;
    bool conceptosSinColumna = false;
};

// Empties the taxpayer's book (entries, direct-estimation activities, stored returns, VAT
// activities) and makes a new one: one to three direct-estimation activities of one method, six
// to forty entries among them.
LibroAzar CrearLibroAzar(Azar& azar, const QString& codigo);

// One entry of the activity: every class, both signs (a credit note, a rectified invoice), one to
// three lines at any rate with or without surcharge (the tobacco's too), now and then a quota
// with no base, a line left unmarked for VAT or marked in other letters, marks for VAT and income
// tax, withholdings, the cash criterion.
qint64 EntradaAzar(Azar& azar, LibroAzar& libro, const QString& codigo, qint64 contador);

// Gives the book's entries clients and suppliers: two to six parties of the taxpayer, made anew,
// each entry one of them (by its counter, or by its NIF alone) and most of them marked for the
// annual return 347. Draws its own dice after the book's, so the books stay those of the seed.
void TercerosAzar(Azar& azar, const QString& codigo);

} // namespace libros_aleatorios
