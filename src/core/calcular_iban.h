#pragma once

class Recordset;

// Rewrites the IBAN prefix (BancoIBAN) of every record of a table that keeps a Spanish bank
// account in BancoEntidad, BancoOficina, BancoDC and BancoCuenta: "ES" and the check digits, or
// one blank when the account is incomplete. Ends on the first record. Failures go to the error
// reporter; a step given up ends the work there.
void CalcularIBAN(Recordset& rs);
