#pragma once

#include <QDate>
#include <QDateTime>

// The program's clock: today and now come from here so that tests can fix them.
class Reloj {
public:
    virtual ~Reloj() = default;
    virtual QDateTime ahora() const = 0;

    // The clock in use: the system's unless a test installed another (not owned; nullptr goes
    // back to the system's).
    static const Reloj& Actual();
    static void Instalar(const Reloj* reloj);
};

inline QDateTime Ahora() {
    return Reloj::Actual().ahora();
}
inline QDate Hoy() {
    return Ahora().date();
}

// A clock stopped at one moment, for tests. Installs itself while it lives.
class RelojFijo : public Reloj {
public:
    explicit RelojFijo(QDateTime momento);
    ~RelojFijo() override;
    QDateTime ahora() const override { return momento_; }
    void poner(QDateTime momento) { momento_ = std::move(momento); }

private:
    QDateTime momento_;
    const Reloj* anterior_;
};
