#include "forms/engine/registro_datos.h"

#include "platform/db/errores_jet.h"
#include "platform/error_sistema.h"

RegistroMapa::RegistroMapa(std::initializer_list<std::pair<QString, QVariant>> campos) {
    for (const auto& [nombre, valor] : campos)
        poner(nombre, valor);
}

void RegistroMapa::poner(const QString& nombre, const QVariant& valor) {
    campos_.insert(nombre.toCaseFolded(), valor);
}

QVariant RegistroMapa::campo(const QString& nombre) const {
    const auto it = campos_.constFind(nombre.toCaseFolded());
    if (it == campos_.cend()) throw ErrorJet(ErroresJet::ElementoNoEncontrado, nombre);
    return *it;
}

QVariant RegistroRecordset::campo(const QString& nombre) const {
    if (!rs_.isOpen()) throw ErrorJet(ErroresJet::SinRegistroActivo);
    return rs_.value(nombre);
}

RegistroRecordset RegistroRecordset::FilaPropia(const Recordset& compartido) {
    if (!compartido.isOpen()) return RegistroRecordset(Recordset());
    Recordset propio = compartido.clone();
    try {
        propio.setBookmark(compartido.bookmark());
    } catch (const ErrorSistema&) {
        // No current row: neither has the clone.
    }
    return RegistroRecordset(std::move(propio));
}
