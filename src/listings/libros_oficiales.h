#pragma once

// Registers the official books of entries with the main window's options ("I.V.A." and "Renta" of
// "Listados libros oficiales", and their twins of the books menu).
void RegistrarLibrosOficiales();
