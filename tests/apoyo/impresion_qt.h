#pragma once

// How a failed comparison shows Qt's text: as the text, quoted, not as the bytes of the object.
// Part of every test source through the tests' precompiled header; GoogleTest finds these by the
// type of what it prints. A list of texts prints as its texts, each so.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>
#include <ostream>
#include <string_view>

namespace impresion_qt {

// Quoted; a line break, a tab or another control character written as an escape, so that a
// text stays on one line and a stray one shows.
inline void Entrecomillado(std::string_view utf8, std::ostream* os) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    *os << '"';
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '\n': *os << "\\n"; break;
        case '\r': *os << "\\r"; break;
        case '\t': *os << "\\t"; break;
        case '"': *os << "\\\""; break;
        case '\\': *os << "\\\\"; break;
        default:
            if (b < 0x20 || b == 0x7F)
                *os << "\\x" << kHex[b >> 4] << kHex[b & 0xF];
            else
                *os << c;
        }
    }
    *os << '"';
}

} // namespace impresion_qt

inline void PrintTo(QStringView texto, std::ostream* os) {
    const QByteArray utf8 = texto.toUtf8();
    impresion_qt::Entrecomillado(std::string_view(utf8.constData(), utf8.size()), os);
}

inline void PrintTo(const QString& texto, std::ostream* os) {
    PrintTo(QStringView(texto), os);
}

// Bytes as text (UTF-8 or ASCII); each control byte escaped.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    impresion_qt::Entrecomillado(std::string_view(bytes.constData(), bytes.size()), os);
}

inline void PrintTo(QChar c, std::ostream* os) {
    const QString codigo = QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper();
    *os << '\'' << QString(c).toStdString() << "' (U+" << codigo.toStdString() << ')';
}
