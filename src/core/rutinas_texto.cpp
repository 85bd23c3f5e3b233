#include "core/rutinas_texto.h"

#include "platform/text/cp1252.h"

QStringList SepararTexto(const QString& texto, QChar separador) {
    if (texto.isEmpty()) return {};
    return texto.split(separador, Qt::KeepEmptyParts);
}

QString ReemplazarTexto(const QString& texto, const QString& buscar, const QString& reemplazo) {
    if (buscar.isEmpty()) return texto;
    QString resultado = texto;
    return resultado.replace(buscar, reemplazo, Qt::CaseInsensitive);
}

QString QuitarCaracter(QString& texto, QChar caracter) {
    texto.remove(caracter, Qt::CaseSensitive);
    return texto;
}

QString CodificarUrl(const QString& texto) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString resultado;
    resultado.reserve(texto.size() * 3);
    for (const char c : CodificarCp1252(texto)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            resultado += u'+';
        } else if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                   (byte >= 'a' && byte <= 'z')) {
            resultado += QChar(byte);
        } else {
            resultado += u'%';
            resultado += QChar(kHex[byte >> 4]);
            resultado += QChar(kHex[byte & 0x0F]);
        }
    }
    return resultado;
}

void TextoABytes(QByteArray& bytes, const QString& texto) {
    if (texto.isEmpty()) return;
    bytes = CodificarCp1252(texto);
    bytes.replace(' ', '+');
}

QString NombreDelMes(int mes) {
    static const char* const kMeses[] = {"Enero",      "Febrero", "Marzo",     "Abril",
                                         "Mayo",       "Junio",   "Julio",     "Agosto",
                                         "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    if (mes < 1 || mes > 12) return {};
    return QString::fromLatin1(kMeses[mes - 1]);
}
