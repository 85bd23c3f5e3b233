#pragma once

// Random books of a year in the listings' taxpayer (libro_azar.h makes them).

#include "libro_azar.h"
#include "libro_prueba_listados.h"

namespace libros_aleatorios {

// A taxpayer whose book is made anew from each draw of the dice.
class LibroAleatorio : public LibroListados {
protected:
    using Libro = LibroAzar;

    // CrearLibroAzar for the listings' taxpayer.
    Libro Crear(Azar& azar) { return CrearLibroAzar(azar, kCodigoLibro); }

    // EntradaAzar for the listings' taxpayer.
    qint64 Entrada(Azar& azar, Libro& libro, qint64 contador) {
        return EntradaAzar(azar, libro, kCodigoLibro, contador);
    }
};

} // namespace libros_aleatorios
