#pragma once

#include "listings/limites_listado.h"
#include "platform/text/importe.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The rules of the limits dialogs of the master-data listings over the texts of their fields:
// LimitesCod (a range of taxpayer codes) and LimitesCliPro (one taxpayer's clients or suppliers,
// all or only the large ones), the answers they leave in ValorBrw, and the statements those
// answers select by. The windows only bind their controls to these.

// A taxpayer code holds at most this many characters.
inline constexpr int kLargoCodigoContribuyente = 9;

// A statement and its parameters, in order.
struct ConsultaSql {
    QString sql;
    QVariantList parametros;
};

// LimitesCod's answer: each code padded with blanks and cut to 9 characters, joined by ",": 19
// characters, in the order typed.
QString RespuestaLimitesCod(const QString& desde, const QString& hasta);
// The fault lines of "&Aceptar" (shown under "Verificar los siguientes datos:"); none when the
// limits are good. Only both codes blank is refused.
QStringList ValidarLimitesCod(const QString& desde, const QString& hasta);

// A range of taxpayer codes as typed: first and last, trimmed.
struct RangoCodigos {
    QString primero;
    QString ultimo;

    // Whether the first code sorts after the last, as the database sorts codes (without regard to
    // case, Spanish letters in their place): the range was typed backwards.
    bool invertido() const;
};
// The range of LimitesCod's answer: its first 9 characters and its last 9.
RangoCodigos RangoDeLimitesCod(const QString& respuesta);

// The taxpayers of this program (Apl1 = 1) whose code lies in the range, whichever way round it
// was typed, ordered by the columns given; descending when the range was typed backwards. The
// codes are parameters, the smaller one first: the database's Between selects nothing from a
// greater bound to a smaller one.
ConsultaSql ConsultaContribuyentesEnRango(const QString& columnas, const QStringList& orden,
                                         const RangoCodigos& rango);


// LimitesCliPro's answer: a list of the trimmed code and "M" for only the large ones, "T" for all.
QStringList RespuestaLimitesCliPro(const QString& codigo, bool mayores);
// "Límites listado - Clientes" or "... - Proveedores".
QString TituloLimitesCliPro(bool proveedores);
// "&Aceptar": the code must name a taxpayer.
std::optional<FalloLimites> ValidarLimitesCliPro(bool codigoExiste);

struct LimitesClientes {
    QString codigo;
    bool mayores = false;
};
LimitesClientes LeerLimitesCliPro(const QStringList& respuesta);

// The taxpayer's clients (or suppliers), by NIF. Only the large ones: a client whose sales the
// 347 declares (VentasDeclaradas347: sales, rent income and property transfers together); a
// supplier whose purchases the 347 declares (ComprasDeclaradas347: with the rent paid to it), or
// any supplier the taxpayer pays rent to (rent or its expenses above 0).
ConsultaSql ConsultaClientesProveedores(const QString& codigo, bool proveedores, bool mayores);

// The taxpayer's capital goods, their annotation numbers ordered as numbers (2, 10, 100).
ConsultaSql ConsultaBienesInversion(const QString& codigo);
