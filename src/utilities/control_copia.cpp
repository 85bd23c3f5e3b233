#include "utilities/control_copia.h"

#include "platform/text/cp1252.h"
#include "platform/text/formato.h"
#include "utilities/piezas_copia.h"

namespace {

QString DosCifrasControl(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

// Two digits from 01 to 99; nothing otherwise.
std::optional<int> LeerDosCifras(QStringView texto) {
    if (texto.size() != 2 || !texto[0].isDigit() || !texto[1].isDigit()) return std::nullopt;
    const int n = texto.toInt();
    if (n < 1) return std::nullopt;
    return n;
}

LecturaControl FalloControl(const QString& motivo) {
    return {std::nullopt, motivo};
}

} // namespace

QString NombreControl(const QString& idAplicacion) {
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
        lineas << DosCifrasControl(p.disco) + u'=' + p.nombre;
    QByteArray bytes;
    for (const QString& linea : lineas)
        bytes += CodificarCp1252(linea) + "\r\n";
    return bytes;
}

LecturaControl LeerControl(const QByteArray& bytes, const QStringList& permitidos) {
    QStringList lineas = DecodificarCp1252(bytes).split(u'\n');
    for (QString& linea : lineas) {
        if (linea.endsWith(u'\r')) linea.chop(1);
    }
    while (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    if (lineas.size() < 4) return FalloControl(QStringLiteral("le faltan líneas"));

    ControlCopia control;
    control.origen = lineas[0];
    control.fecha = lineas[1];
    for (const QString& entrada : lineas[2].split(u'|', Qt::SkipEmptyParts)) {
        const std::optional<int> piezas = LeerDosCifras(QStringView(entrada).left(2));
        const QString fichero = entrada.mid(2);
        if (!piezas || fichero.isEmpty())
            return FalloControl(
                QStringLiteral("la entrada «%1» de la línea 3 no es válida").arg(entrada));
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

    // The pieces, database after database, each numbered from 001.
    qsizetype linea = 3;
    for (const BaseCopiada& b : control.bases) {
        for (int numero = 1; numero <= b.piezas; ++numero, ++linea) {
            const QString esperada = PiezasCopia::NombrePieza(b.fichero, numero);
            if (linea >= lineas.size())
                return FalloControl(QStringLiteral("falta la pieza %1").arg(esperada));
            const QString& texto = lineas[linea];
            const std::optional<int> disco = LeerDosCifras(QStringView(texto).left(2));
            const QString nombre = texto.mid(3);
            if (!disco || texto.size() < 3 || texto[2] != u'=')
                return FalloControl(QStringLiteral("la línea «%1» no es válida").arg(texto));
            if (nombre.compare(esperada, Qt::CaseInsensitive) != 0)
                return FalloControl(QStringLiteral("«%1» no es la pieza %2").arg(nombre, esperada));
            control.piezas.append({*disco, nombre});
        }
    }
    if (linea < lineas.size())
        return FalloControl(QStringLiteral("la línea «%1» sobra").arg(lineas[linea]));
    return {control, QString()};
}
