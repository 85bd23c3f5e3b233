#pragma once

#include <QString>

class Recordset;

// Rewrites the IBAN prefix (BancoIBAN) of every record of a table that keeps a Spanish bank
// account in BancoEntidad, BancoOficina, BancoDC and BancoCuenta: "ES" and the check digits, or
// one blank when the account is incomplete. Ends on the first record. Failures go to the error
// reporter; a step given up ends the work there.
void CalcularIBAN(Recordset& rs);

// Whether an account's IBAN prefix (BancoIBAN, "ES91") is the one its digits give (BancoEntidad,
// BancoOficina, BancoDC and BancoCuenta, joined): false when the prefix is missing or the account
// is short or not digits.
bool IbanCorrecto(const QString& prefijo, const QString& cuenta);
