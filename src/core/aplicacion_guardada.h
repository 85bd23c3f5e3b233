#pragma once

#include <QApplication>
#include <QObject>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// Reports the exception being handled, which escaped an event handler of the receiver, through
// the error reporter. Called from a catch block.
void TratarExcepcionEvento(const QObject* receptor);

// Delivers an event through entregar (the application's own delivery) so that an exception
// escaping the receiver's handler is reported instead of ending the program. Answers what the
// delivery answered; false when it failed.
template <class Entregar>
bool NotificarConGuarda(const QObject* receptor, Entregar&& entregar) {
    try {
        return entregar();
    } catch (...) {
        TratarExcepcionEvento(receptor);
        return false;
    }
}

namespace GuardaDetalle {

template <class F, class Tupla, std::size_t... I>
constexpr bool Admite(std::index_sequence<I...>) {
    return std::is_invocable_v<F&, std::tuple_element_t<I, Tupla>...>;
}

// Calls f with as many of the leading values of t as it takes, as a signal hands a slot that
// takes fewer arguments than it carries only the first ones.
template <class F, class Tupla, std::size_t N = std::tuple_size_v<Tupla>>
void InvocarAdmitidos(F& f, Tupla& t) {
    if constexpr (Admite<F, Tupla>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            std::invoke(f, std::get<I>(t)...);
        }(std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the slot takes none of the signal's arguments");
        InvocarAdmitidos<F, Tupla, N - 1>(f, t);
    }
}

} // namespace GuardaDetalle

// Connects a window's action so that an error raised by the slot is reported, as the
// application's notify would report it (under the emitter's window and name), before it can
// unwind through Qt's own frames, which are not written to let it through. The slot is a
// callable or a member function of the receiver, as for QObject::connect.
template <class Emisor, class Senal, class Receptor, class Slot>
QMetaObject::Connection ConectarGuardado(const Emisor* emisor, Senal senal, Receptor* receptor,
                                         Slot slot) {
    const QObject* origen = emisor;
    return QObject::connect(
        emisor, senal, receptor,
        [origen, receptor, slot = std::move(slot)](auto&&... argumentos) mutable {
            try {
                if constexpr (std::is_member_function_pointer_v<Slot>) {
                    auto valores = std::forward_as_tuple(receptor, argumentos...);
                    GuardaDetalle::InvocarAdmitidos(slot, valores);
                } else {
                    auto valores = std::forward_as_tuple(argumentos...);
                    GuardaDetalle::InvocarAdmitidos(slot, valores);
                }
            } catch (...) {
                TratarExcepcionEvento(origen);
            }
        });
}

// The application object of the family's programs: no error inside a window ends the program,
// and keys typed ahead reach the window they would have reached at a person's pace.
class AplicacionGuardada : public QApplication {
public:
    AplicacionGuardada(int& argc, char** argv);

    bool notify(QObject* receptor, QEvent* evento) override;
};
