#include "core/marcado_telefono.h"

namespace {

bool EsCaracterMarcado(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'*' || c == u'#' || c == u',' || c == u'P' ||
           c == u'T' || c == u'W';
}

} // namespace

QString LimpiarNumero(const QString& texto) {
    QString numero;
    for (const QChar c : texto.trimmed()) {
        const QChar mayuscula = c.toUpper();
        if (EsCaracterMarcado(mayuscula))
            numero.append(mayuscula);
        else if (c == u'+' && numero.isEmpty())
            numero.append(c);
    }
    return numero;
}

QByteArray ComandoMarcado(const QString& numero) {
    return QByteArrayLiteral("ATDT") + numero.toLatin1() + QByteArrayLiteral(";\r");
}

QString DispositivoModem(const QString& valor) {
    const QString puerto = valor.trimmed().isEmpty() ? kPuertoModemPorDefecto : valor.trimmed();
    bool esNumero = false;
    const int numero = puerto.toInt(&esNumero);
    if (esNumero)
        return QStringLiteral("/dev/ttyS") + QString::number(numero - 1);
    return puerto;
}

QString PreguntaPuerto(const QString& fallido, const QStringList& disponibles) {
    QString texto = QStringLiteral("El puerto ") + fallido +
                    QStringLiteral(" no está disponible. Seleccione el puerto donde está "
                                   "conectado su módem:\n");
    for (int i = 1; i <= 4; ++i)
        texto += QStringLiteral("%1 - COM%1 (/dev/ttyS%2)\n").arg(i).arg(i - 1);
    texto += QStringLiteral("etc.\n");
    if (!disponibles.isEmpty())
        texto += QStringLiteral("Puertos del sistema: ") + disponibles.join(QStringLiteral(", ")) +
                 u'\n';
    texto += QStringLiteral("\n(ha de ser un nº del 1 al 16 o el nombre del dispositivo, como "
                            "/dev/ttyUSB0)");
    return texto;
}

RespuestaPuerto LeerRespuestaPuerto(const QString& respuesta) {
    const QString puerto = respuesta.trimmed();
    if (puerto.isEmpty())
        return {RespuestaPuerto::Tipo::Cancelada, QString()};
    if (puerto.size() > 5 && puerto.startsWith(QStringLiteral("/dev/")) &&
        !puerto.contains(QStringLiteral("/..")))
        return {RespuestaPuerto::Tipo::Valida, puerto};
    bool esNumero = false;
    const int numero = puerto.toInt(&esNumero);
    const bool soloCifras =
        std::all_of(puerto.cbegin(), puerto.cend(), [](QChar c) { return c.isDigit(); });
    if (esNumero && soloCifras && numero >= 1 && numero <= 16)
        return {RespuestaPuerto::Tipo::Valida, QString::number(numero)};
    return {RespuestaPuerto::Tipo::Invalida, puerto};
}
