#pragma once

#include <QChar>
#include <QString>
#include <optional>

// The desk calculator without its window: a state machine over button presses that keeps the
// display text as the user reads it (decimal comma, an integer followed by the comma, "0," at
// rest). The window binds its buttons and keys to it.
class EstadoCalculadora {
public:
    // The buttons, in the order of their captions: digits "0" to "9", the operators "/", "+",
    // "x", "-" and "=", the point, "%", "C", "CE" and "V".
    enum class Boton {
        N0,
        N1,
        N2,
        N3,
        N4,
        N5,
        N6,
        N7,
        N8,
        N9,
        Dividir,
        Sumar,
        Multiplicar,
        Restar,
        Igual,
        Punto,
        Porcentaje,
        Borrar,
        BorrarEntrada,
        Importar
    };
    // What a press asks the window to do besides showing the display.
    enum class Aviso { Ninguno, DivisionPorCero };

    // The value of the field the calculator was opened for, as text; empty (not a number) for a
    // plain calculator.
    explicit EstadoCalculadora(const QString& tag = QString());

    // The button a typed character presses: nothing for characters the calculator ignores.
    static std::optional<Boton> BotonDeTecla(QChar tecla);

    Aviso pulsar(Boton boton);

    QString pantalla() const { return pantalla_; }
    // The display's value.
    double valor() const;
    // Whether the field's value can be imported and accepted.
    bool importable() const { return tag_.has_value(); }

private:
    enum class Entrada { Ninguna, Numero, Operador, Porcentaje, Negativo, BorradaEntrada };

    void digito(int n);
    void punto();
    Aviso operador(QChar operacion);
    void porcentaje();
    void borrar();
    void borrarEntrada();
    void importar();
    // The display after an operation: the value as read, an integer without the comma.
    void mostrarResultado(double valor);

    std::optional<double> tag_;
    QString pantalla_;
    double operando1_ = 0;
    double operando2_ = 0;
    bool hayDecimal_ = false;
    int numOperandos_ = 0;
    Entrada ultimaEntrada_ = Entrada::Ninguna;
    QChar operacion_ = u' ';
};
