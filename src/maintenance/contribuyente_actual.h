#pragma once

#include <QString>

// The current taxpayer and the partners of a taxpayer, through the shared recordsets: whoever
// positions them changes what every window sees. Database errors reach the caller.

// Positions RsContribuyentes on the code, used unchanged (callers trim it). True when found; the
// current record is then that taxpayer. False for an empty code or one that does not exist.
bool SituarContribuyente(const QString& codigo);

// Positions RsSocios (index "Principal") on the taxpayer's first partner. True when the taxpayer
// has one; a partner of a following code does not count.
bool ExistenSocios(const QString& codigo);
