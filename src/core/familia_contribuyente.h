#pragma once

class Recordset;

// Whether a taxpayer is used by another program of the family: any of its flags Apl1 to Apl5,
// other than this program's, holds 1. The recordset stands on the taxpayer.
bool UsadoEnOtraApl(const Recordset& contribuyente, int aplicacion);
