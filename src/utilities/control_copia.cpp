#include "utilities/control_copia.h"

#include "platform/text/cp1252.h"
#include "platform/text/formato.h"
#include "utilities/piezas_copia.h"

#include <QFile>

namespace {

// Left-pads with zeros to two digits: 7 gives "07".
QString DosCifrasControl(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

// Two digits from 01 to 99; nothing otherwise.
std::optional<int> LeerDosCifras(QStringView texto) {
    if (texto.size() != 2 || !texto[0].isDigit() || !texto[1].isDigit()) return std::nullopt;
    const int n = texto.toInt();
    // "00" is refused; two digits cap the value at 99.
    if (n < 1) return std::nullopt;
    return n;
}

// A SHA-256 as the control file writes it.
bool EsSuma(const QByteArray& texto) {
    // Only lower-case hexadecimal passes, so an upper-case sum makes the line invalid.
    if (texto.size() != 64) return false;
    for (const char c : texto)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

LecturaControl FalloControl(const QString& motivo) {
    return {std::nullopt, motivo};
}

// A control file is a few lines; anything much larger is not one.
constexpr qint64 kMaximoControl = 1 << 20;

} // namespace

QString NombreControl(const QString& idAplicacion) {
    // An id shorter than three characters is used whole.
    return idAplicacion.left(3) + QStringLiteral("Seg.Vub");
}

QString FechaControl(const QDateTime& momento) {
    return FormatearFecha(momento, u"Long Date") + QStringLiteral(" a las ") +
           FormatearFecha(momento, u"hh:nn:ss");
}

QByteArray EscribirControl(const ControlCopia& control) {
    QStringList entradas;
    for (const BaseCopiada& b : control.bases)
        entradas << DosCifrasControl(b.piezas) + b.fichero;
    QStringList lineas{control.origen, control.fecha, entradas.join(u'|')};
    for (const PiezaCopiada& p : control.piezas)
        lineas << DosCifrasControl(p.disco) + u'=' + p.nombre +
                      (p.suma.isEmpty() ? QString() : u'|' + QString::fromLatin1(p.suma));
    QByteArray bytes;
    for (const QString& linea : lineas)
        bytes += CodificarCp1252(linea) + "\r\n";
    return bytes;
}

LecturaControl LeerControl(const QByteArray& bytes, const QStringList& permitidos) {
    // Splitting on LF and then dropping a trailing CR reads both CR LF and bare LF endings.
    QStringList lineas = DecodificarCp1252(bytes).split(u'\n');
    for (QString& linea : lineas) {
        if (linea.endsWith(u'\r')) linea.chop(1);
    }
    // The CR LF after the last line leaves an empty final element; dropping it keeps it from
    // counting as a piece line.
    while (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    // Three header lines and at least one piece make four.
    if (lineas.size() < 4) return FalloControl(QStringLiteral("le faltan líneas"));

    ControlCopia control;
    control.origen = lineas[0];
    control.fecha = lineas[1];
    // SkipEmptyParts ignores empty entries, so "||" or a trailing "|" adds no database.
    for (const QString& entrada : lineas[2].split(u'|', Qt::SkipEmptyParts)) {
        const std::optional<int> piezas = LeerDosCifras(QStringView(entrada).left(2));
        const QString fichero = entrada.mid(2);
        if (!piezas || fichero.isEmpty())
            return FalloControl(
                QStringLiteral("la entrada «%1» de la línea 3 no es válida").arg(entrada));
        // The whole remainder must equal an allowed name, so any path or ".." fails here.
        if (!permitidos.contains(fichero, Qt::CaseInsensitive))
            return FalloControl(
                QStringLiteral("«%1» no es una base de datos de este programa").arg(fichero));
        for (const BaseCopiada& b : control.bases) {
            if (b.fichero.compare(fichero, Qt::CaseInsensitive) == 0)
                return FalloControl(
                    QStringLiteral("la base de datos %1 está dos veces").arg(fichero));
        }
        control.bases.append({fichero, *piezas});
    }
    if (control.bases.isEmpty())
        return FalloControl(QStringLiteral("no nombra ninguna base de datos"));

    // The pieces, database after database, each numbered from 001, all of the set of the first.
    int juego = 0;
    std::optional<bool> conSumas;
    qsizetype linea = 3;
    for (const BaseCopiada& b : control.bases) {
        for (int numero = 1; numero <= b.piezas; ++numero, ++linea) {
            if (linea >= lineas.size())
                return FalloControl(QStringLiteral("falta la pieza %1")
                                        .arg(PiezasCopia::NombrePieza(b.fichero, numero, juego)));
            const QString& texto = lineas[linea];
            const std::optional<int> disco = LeerDosCifras(QStringView(texto).left(2));
            if (!disco || texto.size() < 3 || texto[2] != u'=')
                return FalloControl(QStringLiteral("la línea «%1» no es válida").arg(texto));
            // The search starts after the "=", so only a "|" in the name or sum part counts.
            const qsizetype barra = texto.indexOf(u'|', 3);
            const QString nombre = barra < 0 ? texto.mid(3) : texto.mid(3, barra - 3);
            const QByteArray suma = barra < 0 ? QByteArray() : texto.mid(barra + 1).toLatin1();
            if (barra >= 0 && !EsSuma(suma))
                return FalloControl(QStringLiteral("la línea «%1» no es válida").arg(texto));
            if (linea == 3 &&
                nombre.compare(PiezasCopia::NombrePieza(b.fichero, numero, 1), Qt::CaseInsensitive) == 0)
                juego = 1;
            const QString esperada = PiezasCopia::NombrePieza(b.fichero, numero, juego);
            if (nombre.compare(esperada, Qt::CaseInsensitive) != 0)
                return FalloControl(QStringLiteral("«%1» no es la pieza %2").arg(nombre, esperada));
            // The first piece decides for all: a sum there, or set 1, requires sums everywhere.
            if (!conSumas) conSumas = !suma.isEmpty() || juego == 1;
            // A piece fails when it lacks a sum that is required, or has one when none is
            // expected.
            if (*conSumas == suma.isEmpty())
                return FalloControl(
                    QStringLiteral("no todas las piezas llevan la suma de su contenido"));
            control.piezas.append({*disco, nombre, suma});
        }
    }
    // Any line after the expected pieces makes the file unusable.
    if (linea < lineas.size())
        return FalloControl(QStringLiteral("la línea «%1» sobra").arg(lineas[linea]));
    return {control, QString()};
}

LecturaControl LeerFicheroControl(const QString& ruta, const QStringList& permitidos) {
    QFile fichero(ruta);
    // Reading one byte past the limit is what lets an oversized file be told apart from one
    // exactly at the limit.
    const QByteArray bytes =
        fichero.open(QIODevice::ReadOnly) ? fichero.read(kMaximoControl + 1) : QByteArray();
    // Only a failure to open or read sets ilegible; a file that is too large or malformed leaves
    // it false.
    if (!fichero.isOpen() || fichero.error() != QFileDevice::NoError)
        return {std::nullopt, QStringLiteral("no se puede leer"), true};
    if (bytes.size() > kMaximoControl) return FalloControl(QStringLiteral("es demasiado grande"));
    return LeerControl(bytes, permitidos);
}
