#pragma once

// Registers the core's own tool windows with the main window's option table and the field tools:
// the phone book ("TelEmail"), the about window ("AcercaDe") and the telephone dialer that the
// telephone fields open. Called at start-up, after the reporter is installed.
void RegistrarVentanasHerramientas();
