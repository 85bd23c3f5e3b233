#pragma once

#include "core/tratar_error.h"

#include <QString>
#include <utility>

// The import's error handling: a failed step is reported with the name of what is being read
// (the context, which the sections change as they go); on "retry" it runs again, on any other
// answer the import ends, keeping the boxes written so far.
struct ImportacionAbandonada {};

class PasoImportacion {
public:
    explicit PasoImportacion(QString modulo = QStringLiteral("Rutinas Impreso"))
        : modulo_(std::move(modulo)) {}

    QString contexto;

    template <class Paso> auto operator()(Paso&& paso) {
        auto r = ConReintento(modulo_, QStringLiteral("ICargarValImportar()"), contexto,
                              std::forward<Paso>(paso));
        if (!r) throw ImportacionAbandonada{};
        if constexpr (!std::is_same_v<decltype(r), bool>) return *std::move(r);
    }

private:
    QString modulo_;
};
