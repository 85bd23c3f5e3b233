#pragma once

// Registers the direct-estimation activities (folder 3) and the capital goods (folder 7) with
// the folder tabs.
void RegistrarVentanasDirecta();
