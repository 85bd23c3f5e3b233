#pragma once

// Registers the official books of entries with the main window's options ("I.V.A." of
// "Listados libros oficiales" and its menu twin).
void RegistrarLibrosOficiales();
