#pragma once

#include "platform/error_sistema.h"

#include <QString>
#include <optional>
#include <type_traits>

// Every routine that can fail reports through TratarError with its module or window title, its
// own procedure name ("AbrirBDs%()") and a context (a file or table name). The answer says what
// the caller does next.
namespace RespuestaError {
inline constexpr int Otro = 0;        // shown in the error window; the caller gives up
inline constexpr int Bloqueado = 1;   // a locked file or table, the user cancelled
inline constexpr int Defectuosa = 2;  // a damaged database
inline constexpr int Reintentar = 99; // locked, the user chose to retry the failed step
} // namespace RespuestaError

class InformadorErrores {
public:
    virtual ~InformadorErrores() = default;
    virtual int tratar(const QString& modulo, const QString& procedimiento, const QString& contexto,
                       const ErrorSistema& error) = 0;
};

// The reporter in use (not owned). Until one is installed, errors are only written to the
// program's log and answered 0.
void InstalarInformadorErrores(InformadorErrores* informador);
InformadorErrores* InformadorErroresActual();

int TratarError(const QString& modulo, const QString& procedimiento, const ErrorSistema& error,
                const QString& contexto = QString());

// Runs a step; when it fails, reports it and runs it again while the answer is 99. Answers the
// step's result, or nothing when it was given up (the answer of TratarError in *respuesta).
template <class Paso>
auto ConReintento(const QString& modulo, const QString& procedimiento, const QString& contexto,
                  Paso&& paso, int* respuesta = nullptr) {
    using Resultado = std::invoke_result_t<Paso&>;
    for (;;) {
        try {
            if constexpr (std::is_void_v<Resultado>) {
                paso();
                return true;
            } else {
                return std::optional<Resultado>(paso());
            }
        } catch (const ErrorSistema& e) {
            const int r = TratarError(modulo, procedimiento, e, contexto);
            if (respuesta)
                *respuesta = r;
            if (r == RespuestaError::Reintentar)
                continue;
            if constexpr (std::is_void_v<Resultado>)
                return false;
            else
                return std::optional<Resultado>();
        }
    }
}

// A step of a record window's save or addition: an error omitible(number) accepts is stepped over
// as if the step were done; any other is reported and the step run again while the answer is
// retry. False when it was given up.
template <class Omitible, class Paso>
bool PasoConReintento(const QString& modulo, const QString& procedimiento, const QString& contexto,
                      Omitible&& omitible, Paso&& paso) {
    return ConReintento(modulo, procedimiento, contexto, [&] {
        try {
            paso();
        } catch (const ErrorSistema& e) {
            if (!omitible(e.numero()))
                throw;
        }
    });
}
