#pragma once

// Registers the books of entries with the main window's options: "I.V.A.", "Renta", "Suplidos"
// and "Provisiones" of "Listados libros oficiales" (and their twins of the books menu), and
// "Diario Ingresos - Gastos".
void RegistrarLibrosOficiales();
