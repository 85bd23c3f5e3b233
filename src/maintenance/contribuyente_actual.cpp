#include "maintenance/contribuyente_actual.h"

#include "core/bases_datos.h"
#include "platform/db/sql/funciones_sqlite.h"

bool SituarContribuyente(const QString& codigo) {
    if (codigo.isEmpty() || !RsContribuyentes.isOpen())
        return false;
    RsContribuyentes.setIndex(QStringLiteral("Principal"));
    RsContribuyentes.seek(QStringLiteral("="), {codigo});
    return !RsContribuyentes.noMatch();
}

bool ExistenSocios(const QString& codigo) {
    if (!RsSocios.isOpen())
        return false;
    RsSocios.setIndex(QStringLiteral("Principal"));
    RsSocios.seek(QStringLiteral(">="), {codigo});
    if (RsSocios.noMatch() || RsSocios.eof())
        return false;
    // Codes are keys compared as the database compares them, without regard to case.
    const QByteArray hallado = RsSocios.value(QStringLiteral("Codigo")).toString().toUtf8();
    const QByteArray buscado = codigo.toUtf8();
    return SqlJet::CompararEs({hallado.constData(), size_t(hallado.size())},
                              {buscado.constData(), size_t(buscado.size())}) == 0;
}
