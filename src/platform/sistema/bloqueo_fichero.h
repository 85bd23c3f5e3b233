#pragma once

#include <QString>

// The advisory lock a program of the family holds on a file it has open: shared while it reads
// and writes alongside others, exclusive when nobody else may open it. The database layer takes it
// on every database file it opens; FicheroEnUso asks whether anyone holds it. A folder can be
// locked the same way. Locks are per open file, so two opens in the same process see each other
// as well.
class BloqueoFichero {
public:
    BloqueoFichero() = default;
    ~BloqueoFichero();
    BloqueoFichero(const BloqueoFichero&) = delete;
    BloqueoFichero& operator=(const BloqueoFichero&) = delete;
    BloqueoFichero(BloqueoFichero&& otro) noexcept;
    BloqueoFichero& operator=(BloqueoFichero&& otro) noexcept;

    // Takes the lock without waiting. False when the file cannot be opened or another holder's
    // lock conflicts (an exclusive lock conflicts with any other; a shared one with an exclusive);
    // errno then says which, EWOULDBLOCK for a conflict.
    bool tomar(const QString& ruta, bool exclusivo);
    void soltar();
    bool tomado() const { return fd_ >= 0; }

    // True when somebody else holds any lock on the file, that is when an exclusive open of it
    // would fail now. A missing file is not in use.
    static bool EnUso(const QString& ruta);

private:
    int fd_ = -1;
};
