#pragma once

// Registers with the main window's options every window and listing of the program, and the
// services of the taxpayer card, as the program does at start-up.
void RegistrarVentanasPrograma();
