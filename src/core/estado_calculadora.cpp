/*
 * Keeps a desk calculator's state as a display text plus two operands. pulsar dispatches each
 * button. Digits grow pantalla_ before its comma until a point has been pressed, then after it. An
 * operator counts the shown number as an operand and, once there are two, applies the pending
 * operacion_ and keeps the result as the first operand. ultimaEntrada_ decides whether the next
 * digit starts a new number, and valor() parses the display back.
 */
#include "core/estado_calculadora.h"

#include "platform/text/decimal.h"
#include "platform/text/formato.h"

#include <cmath>

namespace {

constexpr QChar kComa = u',';

// A number as the display writes it: every digit it has, and an integer followed by the comma.
QString TextoConComa(double valor) {
    // -0.0 compares equal to 0, so assigning 0 replaces it with positive zero.
    if (valor == 0) valor = 0; // no "-0"
    QString texto = NumeroDecimal::desdeDouble(valor).texto().replace(u'.', kComa);
    // Example: 12 becomes "12,", while 12.5 becomes "12,5".
    if (!texto.contains(kComa)) texto += kComa;
    return texto;
}

} // namespace

// A tag that is not a number leaves tag_ empty, which disables importing; borrar sets the display
// to "0,".
EstadoCalculadora::EstadoCalculadora(const QString& tag) : tag_(LeerNumero(tag)) {
    borrar();
}

std::optional<EstadoCalculadora::Boton> EstadoCalculadora::BotonDeTecla(QChar tecla) {
    // Relies on N0 to N9 being the enum's first ten values, 0 to 9.
    if (tecla >= u'0' && tecla <= u'9') return static_cast<Boton>(tecla.unicode() - u'0');
    switch (tecla.unicode()) {
    case u'%':
    case u'P':
    case u'p':
        return Boton::Porcentaje;
    case u'*':
    case u'X':
    case u'x':
        return Boton::Multiplicar;
    case u'+':
        return Boton::Sumar;
    case u'-':
        return Boton::Restar;
    case u'/':
        return Boton::Dividir;
    case u'=':
    case u'I':
    case u'i':
        return Boton::Igual;
    // The comma too: it is the decimal key of a Spanish keyboard.
    case u'.':
    case u',':
        return Boton::Punto;
    case u'C':
    case u'c':
        return Boton::Borrar;
    case u'E':
    case u'e':
        return Boton::BorrarEntrada;
    case u'V':
    case u'v':
        return Boton::Importar;
    default:
        return std::nullopt;
    }
}

EstadoCalculadora::Aviso EstadoCalculadora::pulsar(Boton boton) {
    switch (boton) {
    case Boton::Dividir:
        return operador(u'/');
    case Boton::Sumar:
        return operador(u'+');
    case Boton::Multiplicar:
        return operador(u'x');
    case Boton::Restar:
        return operador(u'-');
    case Boton::Igual:
        return operador(u'=');
    case Boton::Punto:
        punto();
        break;
    case Boton::Porcentaje:
        porcentaje();
        break;
    case Boton::Borrar:
        borrar();
        break;
    case Boton::BorrarEntrada:
        borrarEntrada();
        break;
    case Boton::Importar:
        importar();
        break;
    default:
        // Only the digit buttons reach here; the enum value is the digit.
        digito(static_cast<int>(boton));
        break;
    }
    return Aviso::Ninguno;
}

double EstadoCalculadora::valor() const {
    // A display that does not parse counts as 0.
    return LeerNumero(pantalla_).value_or(0.0);
}

void EstadoCalculadora::digito(int n) {
    // After an operator, result or CE, a digit starts a fresh number from ",": typing 7 then 5
    // gives "7," then "75,".
    if (ultimaEntrada_ != Entrada::Numero) {
        pantalla_ = QString(kComa);
        hayDecimal_ = false;
    }
    const QChar cifra(u'0' + n);
    if (hayDecimal_)
        pantalla_ += cifra;
    else
        pantalla_.insert(pantalla_.indexOf(kComa), cifra);
    // After a leading minus the number restarts from "," and the sign is put back: "-" then 7
    // shows "-7,".
    if (ultimaEntrada_ == Entrada::Negativo) pantalla_.prepend(u'-');
    ultimaEntrada_ = Entrada::Numero;
}

void EstadoCalculadora::punto() {
    // Inside a number the display is kept and only hayDecimal_ is set, so a second point has no
    // visible effect.
    if (ultimaEntrada_ == Entrada::Negativo)
        pantalla_ = QStringLiteral("-0,");
    else if (ultimaEntrada_ != Entrada::Numero)
        pantalla_ = QStringLiteral("0,");
    hayDecimal_ = true;
    ultimaEntrada_ = Entrada::Numero;
}

// Example "5 + 3 =": "+" makes operando1_ 5; "=" counts 3 as the second operand, applies "+",
// shows 8 and leaves one operand with "=" pending.
EstadoCalculadora::Aviso EstadoCalculadora::operador(QChar operacion) {
    Aviso aviso = Aviso::Ninguno;
    const double mostrado = valor();
    if (ultimaEntrada_ == Entrada::Numero) ++numOperandos_;
    if (numOperandos_ == 0) {
        // A minus before any number starts a negative one.
        if (operacion == u'-' && ultimaEntrada_ != Entrada::Negativo) {
            pantalla_.prepend(u'-');
            ultimaEntrada_ = Entrada::Negativo;
        }
    } else if (numOperandos_ == 1) {
        operando1_ = mostrado;
    } else if (numOperandos_ == 2) {
        operando2_ = mostrado;
        double resultado = operando1_;
        switch (operacion_.unicode()) {
        case u'+':
            resultado = operando1_ + operando2_;
            break;
        case u'-':
            resultado = operando1_ - operando2_;
            break;
        case u'x':
        case u'%':
            resultado = operando1_ * operando2_;
            break;
        case u'/':
            // Division by zero shows the first operand unchanged and returns the warning to the
            // window.
            if (operando2_ == 0)
                aviso = Aviso::DivisionPorCero;
            else
                resultado = operando1_ / operando2_;
            break;
        case u'=':
            // With "=" pending, the result is the number typed after it, so a new calculation can
            // start from that number.
            resultado = operando2_;
            break;
        default:
            break;
        }
        // An overflow leaves the first operand as it was.
        if (std::isfinite(resultado)) operando1_ = resultado;
        mostrarResultado(operando1_);
        numOperandos_ = 1;
    }
    // While a leading minus waits for its digits, an operator does not replace the sign entry or
    // the pending operation.
    if (ultimaEntrada_ != Entrada::Negativo) {
        ultimaEntrada_ = Entrada::Operador;
        operacion_ = operacion;
    }
    return aviso;
}

void EstadoCalculadora::porcentaje() {
    // Example "200 x 5 %": the display shows 0,05, and "=" then applies "%" as a product, 200 ×
    // 0,05 = 10.
    mostrarResultado(valor() / 100);
    ultimaEntrada_ = Entrada::Porcentaje;
    operacion_ = u'%';
    // A second "%" in a row makes no third operand: it would leave the calculator deaf to every
    // operator until cleared.
    numOperandos_ = std::min(numOperandos_ + 1, 2);
    hayDecimal_ = true;
}

void EstadoCalculadora::borrar() {
    pantalla_ = QStringLiteral("0,");
    operando1_ = 0;
    operando2_ = 0;
    numOperandos_ = 0;
    hayDecimal_ = false;
    ultimaEntrada_ = Entrada::Ninguna;
    operacion_ = u' ';
}

void EstadoCalculadora::borrarEntrada() {
    // Only the display is cleared; the operands and the pending operation stay.
    pantalla_ = QStringLiteral("0,");
    hayDecimal_ = false;
    ultimaEntrada_ = Entrada::BorradaEntrada;
}

void EstadoCalculadora::importar() {
    if (!tag_) return;
    // With every decimal the field has: 12,5 stays 12,5, and further digits go on the decimals.
    pantalla_ = TextoConComa(*tag_);
    hayDecimal_ = !pantalla_.endsWith(kComa);
    ultimaEntrada_ = Entrada::Numero;
}

void EstadoCalculadora::mostrarResultado(double valor) {
    // FormatearNumero with "General Number" writes an integer without the comma.
    if (valor == 0) valor = 0;
    pantalla_ = FormatearNumero(valor, u"General Number");
}
