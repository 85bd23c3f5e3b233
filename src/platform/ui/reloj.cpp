#include "platform/ui/reloj.h"

namespace {

class RelojSistema : public Reloj {
public:
    QDateTime ahora() const override { return QDateTime::currentDateTime(); }
};

const RelojSistema gSistema;
const Reloj* gInstalado = nullptr;

} // namespace

const Reloj& Reloj::Actual() {
    return gInstalado ? *gInstalado : gSistema;
}

void Reloj::Instalar(const Reloj* reloj) {
    gInstalado = reloj;
}

RelojFijo::RelojFijo(QDateTime momento) : momento_(std::move(momento)), anterior_(gInstalado) {
    Reloj::Instalar(this);
}

RelojFijo::~RelojFijo() {
    Reloj::Instalar(anterior_);
}
