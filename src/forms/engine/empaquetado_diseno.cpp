#include "forms/engine/empaquetado_diseno.h"

#include <array>

namespace {

struct Codigo {
    char byte;
    const char* texto;
};

// Longer pieces first: packing replaces in this order, so a piece never splits a longer one.
// Codes are fixed once layouts ship: new pieces go at the end with new codes.
constexpr std::array<Codigo, 16> kTabla = {{
    {'\x80', "\r\n"},
    {'\x81', ",0,,0,0,0,,,"},
    {'\x82', "[Hoja "},
    {'\x83', ",,,"},
    {'\x84', ",N,"},
    {'\x85', ",A,"},
    {'\x86', ",0,0,"},
    {'\x87', "C001"},
    {'\x88', "0001"},
    {'\x89', "A007"},
    {'\x8A', ",17,"},
    {'\x8B', "Casilla"},
    {'\x8C', "Importe"},
    {'\x8D', "Base"},
    {'\x8E', "Cuota"},
    {'\x8F', "Tipo"},
}};

} // namespace

QByteArray EmpaquetarDiseno(const QByteArray& desempaquetado) {
    for (qsizetype i = 0; i < desempaquetado.size(); ++i) {
        const auto c = static_cast<unsigned char>(desempaquetado[i]);
        if (c > 127)
            return {};
        if (c == '\n' && (i == 0 || desempaquetado[i - 1] != '\r'))
            return {};
        if (c == '\r' && (i + 1 == desempaquetado.size() || desempaquetado[i + 1] != '\n'))
            return {};
    }
    QByteArray texto = desempaquetado;
    for (const Codigo& c : kTabla)
        texto.replace(QByteArray(c.texto), QByteArray(1, c.byte));
    return texto;
}

QByteArray DesempaquetarDiseno(const QByteArray& empaquetado) {
    QByteArray texto;
    texto.reserve(empaquetado.size() * 3);
    for (const char b : empaquetado) {
        bool sustituido = false;
        for (const Codigo& c : kTabla) {
            if (b == c.byte) {
                texto.append(c.texto);
                sustituido = true;
                break;
            }
        }
        if (!sustituido)
            texto.append(b);
    }
    return texto;
}
