#pragma once

#include <QString>

// IBAN prefixes of bank accounts (ISO 13616, check digits by ISO 7064 modulo 97-10).

// The country code, upper-cased, followed by the two check digits ("ES91"), for a domestic
// account of at least 20 digits (blanks between groups are ignored). Empty when the country is
// not two letters or the account is short or holds anything but digits.
QString ValidarIBAN(const QString& pais, const QString& cuenta);

// The country's letters as IBAN numbers (A = 10 ... Z = 35) followed by "00": "ES" gives "142800".
// Empty unless the text is exactly two letters A to Z (either case).
QString LetrasIban(const QString& pais);
