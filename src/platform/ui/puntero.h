#pragma once

// The hourglass while a piece of work runs: shown while the object lives.
class PunteroEspera {
public:
    PunteroEspera();
    ~PunteroEspera();
    PunteroEspera(const PunteroEspera&) = delete;
    PunteroEspera& operator=(const PunteroEspera&) = delete;
};

// Back to the normal pointer, whatever hourglasses are showing.
void PunteroPorDefecto();
