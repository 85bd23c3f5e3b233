/*
 * Walks a recordset from its first record to its end and rewrites each record's IBAN prefix. Every
 * database step runs through ConReintento, so the user may retry it, and a step given up stops the
 * walk.
 */
#include "core/calcular_iban.h"

#include "core/rutinas_prot.h"
#include "core/tratar_error.h"
#include "platform/db/recordset.h"

namespace {

bool Paso(const std::function<void()>& paso) {
    return ConReintento(QStringLiteral("Rutinas de Protección"), QStringLiteral("CalcularIBAN()"),
                        QString(), paso);
}

QString Cuenta(const Recordset& rs) {
    QString cuenta;
    for (const char* campo : {"BancoEntidad", "BancoOficina", "BancoDC", "BancoCuenta"})
        cuenta += rs.value(QLatin1String(campo)).toString().trimmed();
    return cuenta;
}

} // namespace

void CalcularIBAN(Recordset& rs) {
    bool vacio = true;
    // An empty recordset, where BOF and EOF both hold, is left untouched.
    if (!Paso([&] { vacio = rs.bof() && rs.eof(); }) || vacio)
        return;
    if (!Paso([&] { rs.moveFirst(); }))
        return;
    for (;;) {
        bool fin = true;
        if (!Paso([&] { fin = rs.eof(); }) || fin)
            break;
        const bool grabado = Paso([&] {
            const QString iban = ValidarIBAN(QStringLiteral("ES"), Cuenta(rs));
            rs.edit();
            rs.setValue(QStringLiteral("BancoIBAN"), iban.isEmpty() ? QStringLiteral(" ") : iban);
            rs.update();
        });
        // A failed write or move leaves the recordset on the record where it stopped; only a full
        // walk ends back on the first record.
        if (!grabado || !Paso([&] { rs.moveNext(); }))
            return;
    }
    Paso([&] { rs.moveFirst(); });
}

bool IbanCorrecto(const QString& prefijo, const QString& cuenta) {
    // The prefix is trimmed and put in capitals, so " es91" becomes "ES91". It is correct only
    // when ValidarIBAN, given its first two letters, gives back exactly that.
    const QString iban = prefijo.trimmed().toUpper();
    return iban.size() == 4 && ValidarIBAN(iban.left(2), cuenta) == iban;
}
