#pragma once

// Installs the output dialog as the opener of the official form window's "Imprimir": the
// writers read the current taxpayer, record in the general database and work in the private
// scratch folder. Installs too the window that saves the files the import writes itself, and the
// agency's PDF forms that the window fills without the dialog (210, 840, 01, 01C, 030).
void RegistrarSalidaImpresos();
