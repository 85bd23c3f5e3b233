#pragma once

// Registers the windows of the taxpayer's master files with the folder tabs: partners (0),
// clients and suppliers (5), concepts (6), representatives (8) and payees (10).
void RegistrarVentanasFicheros();
