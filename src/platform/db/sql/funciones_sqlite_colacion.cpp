#include "platform/db/sql/funciones_sqlite.h"

#include <QChar>
#include <array>
#include <cstdint>

namespace SqlJet {

namespace {

// Every character gets a weight: ASCII by its lower-case code, times 8 so that the accented
// forms of a letter fit right after it (á after a, ñ after n, ü after ú); other characters after
// all of those, by their lower-case code.
constexpr uint32_t kOtros = 0x10000;

constexpr std::array<uint16_t, 128> PesosAscii() {
    std::array<uint16_t, 128> pesos{};
    for (int c = 0; c < 128; ++c) {
        const int plegado = c >= 'A' && c <= 'Z' ? c + 32 : c;
        pesos[c] = static_cast<uint16_t>(plegado * 8);
    }
    return pesos;
}
constexpr std::array<uint16_t, 128> kPesoAscii = PesosAscii();

// Latin-1 letters from U+00C0: their plain letter and their place after it (0: no plain letter).
struct Letra {
    char base;
    uint8_t variante;
};
constexpr Letra kLatin1[32] = {
    {'a', 2}, {'a', 1}, {'a', 3}, {'a', 5},
    {'a', 4}, {'a', 6}, {0, 0},   {'c', 1}, // À Á Â Ã Ä Å Æ Ç
    {'e', 2}, {'e', 1}, {'e', 3}, {'e', 4},
    {'i', 2}, {'i', 1}, {'i', 3}, {'i', 4}, // È É Ê Ë Ì Í Î Ï
    {0, 0},   {'n', 1}, {'o', 2}, {'o', 1},
    {'o', 3}, {'o', 5}, {'o', 4}, {0, 0}, // Ð Ñ Ò Ó Ô Õ Ö ×
    {0, 0},   {'u', 2}, {'u', 1}, {'u', 3},
    {'u', 4}, {'y', 1}, {0, 0},   {0, 0}, // Ø Ù Ú Û Ü Ý Þ ß
};

char32_t Plegar(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c < 0x100) return c;
    return QChar::toLower(c);
}

uint32_t Peso(char32_t c) {
    if (c < 0x80) return kPesoAscii[c];
    if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) {
        const Letra l = c == 0xFF ? Letra{'y', 2} : kLatin1[(c - 0xC0) & 0x1F];
        if (l.base) return static_cast<uint32_t>(l.base) * 8 + l.variante;
    }
    return kOtros + Plegar(c);
}

// One code point of UTF-8 text; a malformed byte stands for itself.
char32_t Decodificar(const unsigned char* s, size_t n, size_t& i) {
    const unsigned c = s[i++];
    if (c < 0x80) return c;
    int extra;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return c;
    }
    const size_t inicio = i;
    for (int k = 0; k < extra; ++k) {
        if (i >= n || (s[i] & 0xC0) != 0x80) {
            i = inicio;
            return c;
        }
        cp = (cp << 6) | (s[i++] & 0x3F);
    }
    return cp;
}

// One element of a Like pattern against one character.
bool EnConjunto(const unsigned char* p, size_t fin, size_t i, char32_t c) {
    const char32_t plegado = Plegar(c);
    const uint32_t peso = Peso(plegado);
    while (i < fin) {
        const char32_t desde = Plegar(Decodificar(p, fin, i));
        if (i + 1 < fin && p[i] == '-') {
            size_t j = i + 1;
            const char32_t hasta = Plegar(Decodificar(p, fin, j));
            i = j;
            // Ranges follow the sort order, so [a-z] takes ñ and the accented vowels.
            if (peso >= Peso(desde) && peso <= Peso(hasta)) return true;
        } else if (desde == plegado) {
            return true;
        }
    }
    return false;
}

} // namespace

int CompararEs(std::string_view a, std::string_view b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a.data());
    const auto* y = reinterpret_cast<const unsigned char*>(b.data());
    const size_t nx = a.size();
    const size_t ny = b.size();
    size_t i = 0;
    size_t j = 0;
    while (i < nx && j < ny) {
        const unsigned cx = x[i];
        const unsigned cy = y[j];
        if ((cx | cy) < 0x80) {
            if (cx != cy && kPesoAscii[cx] != kPesoAscii[cy])
                return kPesoAscii[cx] < kPesoAscii[cy] ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        const char32_t px = Decodificar(x, nx, i);
        const char32_t py = Decodificar(y, ny, j);
        if (px != py) {
            const uint32_t wx = Peso(px);
            const uint32_t wy = Peso(py);
            if (wx != wy) return wx < wy ? -1 : 1;
        }
    }
    if (i < nx) return 1;
    if (j < ny) return -1;
    return 0;
}

bool CoincideLike(std::string_view texto, std::string_view patron) {
    const auto* s = reinterpret_cast<const unsigned char*>(texto.data());
    const auto* p = reinterpret_cast<const unsigned char*>(patron.data());
    const size_t ns = texto.size();
    const size_t np = patron.size();
    size_t si = 0;
    size_t pi = 0;
    size_t estrellaP = std::string_view::npos; // where to resume the pattern after the last "*"
    size_t estrellaS = 0;                      // and the text
    while (si < ns) {
        if (pi < np && p[pi] == '*') {
            estrellaP = ++pi;
            estrellaS = si;
            continue;
        }
        size_t siguienteS = si;
        const char32_t c = Decodificar(s, ns, siguienteS);
        bool coincide = false;
        size_t siguienteP = pi;
        if (pi < np) {
            if (p[pi] == '?') {
                coincide = true;
                siguienteP = pi + 1;
            } else if (p[pi] == '#') {
                coincide = c >= '0' && c <= '9';
                siguienteP = pi + 1;
            } else if (p[pi] == '[' && patron.find(']', pi + 1) != std::string_view::npos &&
                       patron.find(']', pi + 1) > pi + 1) {
                // "[*]", "[?]" and "[#]" hold those characters themselves.
                const size_t cierre = patron.find(']', pi + 1);
                const bool negado = p[pi + 1] == '!' && cierre > pi + 2;
                const size_t inicio = pi + (negado ? 2 : 1);
                coincide = EnConjunto(p, cierre, inicio, c) != negado;
                siguienteP = cierre + 1;
            } else {
                const char32_t q = Decodificar(p, np, siguienteP);
                coincide = Plegar(q) == Plegar(c);
            }
        }
        if (coincide) {
            si = siguienteS;
            pi = siguienteP;
        } else if (estrellaP != std::string_view::npos) {
            Decodificar(s, ns, estrellaS);
            si = estrellaS;
            pi = estrellaP;
        } else {
            return false;
        }
    }
    while (pi < np && p[pi] == '*')
        ++pi;
    return pi == np;
}

} // namespace SqlJet
