#pragma once

#include <QString>
#include <string_view>

// The text rules behind the collation "ES" and the Like operator, for code of the layer that
// compares texts outside SQLite.
namespace SqlJet {

// Compares two UTF-8 texts without regard to case, Spanish letters included, with accents kept
// apart: "peña" equals "PEÑA" but not "pena"; ñ sorts after n, an accented vowel right after its
// plain one. Negative, zero or positive.
int CompararEs(std::string_view a, std::string_view b);

// Like as the engine reads it: "*" any run, "?" one character, "#" one digit, "[abc]", "[a-z]"
// and "[!abc]" one character of (or not of) a set; the same case rule as the collation.
bool CoincideLike(std::string_view texto, std::string_view patron);

// The leading number of a text as VB's Val reads it: blanks ignored, "." before the decimals,
// "&H" and "&O" numbers; 0 when there is none.
double ValorVal(const QString& texto);

} // namespace SqlJet
