#include "platform/text/cp1252.h"

#include <QChar>
#include <QList>
#include <array>

namespace {

// 0x80-0x9F; the rest of the page is the same as Unicode.
constexpr std::array<char16_t, 32> kAlta = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// The nearest character of those the Unicode decompositions do not give; ordered by character.
struct Cercano {
    char32_t de;
    unsigned char a;
};
constexpr Cercano kCercanos[] = {
    {0x0110, 0xD0}, // Đ, drawn as Ð
    {0x0111, 'd'},  {0x0126, 'H'},  {0x0127, 'h'},  {0x0131, 'i'},  {0x013F, 'L'},
    {0x0140, 'l'},  {0x0141, 'L'},  {0x0142, 'l'},  {0x0166, 'T'},  {0x0167, 't'},
    {0x0180, 'b'},  {0x0197, 'I'},  {0x01B5, 'Z'},  {0x01B6, 'z'},  {0x01E4, 'G'},
    {0x01E5, 'g'},  {0x02B9, '\''}, {0x02BA, '"'},  {0x02BC, '\''}, {0x02C4, '^'},
    {0x02C8, '\''}, {0x02CB, '`'},  {0x02CD, '_'},  {0x02D0, ':'},
    {0x03BC, 0xB5}, // Greek mu, drawn as the micro sign
    {0x2010, '-'},  {0x2012, '-'},
    {0x2015, 0x97}, // horizontal bar as the em dash
    {0x2032, '\''}, {0x2033, '"'},  {0x2035, '`'},  {0x2043, '-'},  {0x2044, '/'},
    {0x2212, '-'},  {0x2215, '/'},  {0x2216, '\\'}, {0x2217, '*'},
    {0x2219, 0xB7}, // bullet operator as the middle dot
    {0x2223, '|'},  {0x2236, ':'},  {0x223C, '~'},
};

int Codigo(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<int>(u);
    for (std::size_t i = 0; i < kAlta.size(); ++i) {
        if (kAlta[i] == u)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

// The code of the character or of its nearest one, or -1. A decomposition stands in when it is one
// character, or one character followed by marks only ("ą" is "a" and an ogonek); a spacing accent
// ("˘" is a blank and a breve) has none, nor has a ligature ("ﬁ" is two letters).
int CodigoCercano(char32_t u) {
    for (int paso = 0; paso < 4; ++paso) {
        const int codigo = Codigo(u);
        if (codigo >= 0)
            return codigo;
        for (const Cercano& c : kCercanos) {
            if (c.de == u)
                return c.a;
        }
        const QList<uint> partes = QChar::decomposition(u).toUcs4();
        if (partes.isEmpty() || (partes.size() > 1 && partes.front() == u' '))
            return -1;
        for (qsizetype i = 1; i < partes.size(); ++i) {
            if (!QChar::isMark(partes[i]))
                return -1;
        }
        u = partes.front();
    }
    return -1;
}

} // namespace

QString DecodificarCp1252(QByteArrayView bytes) {
    QString r(bytes.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(r.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? kAlta[b - 0x80] : char16_t(b);
    }
    return r;
}

QByteArray CodificarCp1252(QStringView texto) {
    QByteArray r(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i)
        r[i] = static_cast<char>(CodigoCp1252(texto[i]));
    return r;
}

bool RepresentableEnCp1252(QChar c) {
    return Codigo(c.unicode()) >= 0;
}

bool RepresentableEnCp1252(QStringView texto) {
    for (const QChar c : texto) {
        if (Codigo(c.unicode()) < 0)
            return false;
    }
    return true;
}

unsigned char CodigoCp1252(QChar c) {
    const int codigo = CodigoCercano(c.unicode());
    return static_cast<unsigned char>(codigo < 0 ? '?' : codigo);
}
