#include "platform/text/cp1252.h"

#include <array>

namespace {

// 0x80-0x9F; the rest of the page is the same as Unicode.
constexpr std::array<char16_t, 32> kAlta = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

int Codigo(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (std::size_t i = 0; i < kAlta.size(); ++i) {
        if (kAlta[i] == u)
            return static_cast<int>(0x80 + i);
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

bool CabeEnWindows1252(const QString& texto) {
    for (const QChar c : texto) {
        if (!RepresentableEnCp1252(c))
            return false;
    }
    return true;
}

unsigned char CodigoCp1252(QChar c) {
    const int codigo = Codigo(c.unicode());
    return static_cast<unsigned char>(codigo < 0 ? '?' : codigo);
}
