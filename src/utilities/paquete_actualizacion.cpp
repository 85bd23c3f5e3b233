/*
 * Reads and checks an update package's listing, whose first line is "# clave anyo version" and
 * whose other lines each give a file's sum and name. Verificar checks the header against this
 * program in order (key, fiscal year, and then the version only when a later one is required),
 * then every listed line, then each file's content against its sum. The first failure ends it,
 * with a Verificacion holding only the message. EscribirCabecera and EscribirListado write the
 * same form that LeerCabecera and Verificar read back.
 */
#include "utilities/paquete_actualizacion.h"

#include "platform/sistema/listado_sumas.h"

#include <QRegularExpression>
#include <QSet>

namespace Actualizacion {
namespace {

// A name inside the package folder: relative, no empty, "." or ".." part, and not inside a folder
// that keeps an earlier version.
bool NombreEnPaquete(const QString& nombre) {
    // Absolute names, backslashes and NUL characters are refused before the parts are split.
    if (nombre.isEmpty() || nombre.startsWith(u'/') || nombre.contains(u'\\') ||
        nombre.contains(QChar(0)))
        return false;
    const QStringList partes = nombre.split(u'/');
    for (const QString& parte : partes)
        if (parte.isEmpty() || parte == u"." || parte == u"..") return false;
    // Only the first part is tested, case-insensitively, against the folders CarpetaAnterior
    // names, so "Anterior-1.04/x.exe" is refused.
    return !partes.first().startsWith(QStringLiteral("anterior-"), Qt::CaseInsensitive);
}

Verificacion RechazoPaquete(QString fallo) {
    Verificacion v;
    v.fallo = std::move(fallo);
    return v;
}

} // namespace

std::optional<int> Centesimas(QStringView texto) {
    // One to four whole digits, with one or two decimals after an optional point; "1.004" or
    // "12345" do not match and give no value.
    static const QRegularExpression kVersion(QStringLiteral("^(\\d{1,4})(?:\\.(\\d{1,2}))?$"));
    const auto m = kVersion.match(texto.trimmed().toString());
    if (!m.hasMatch()) return std::nullopt;
    QString decimales = m.captured(2);
    // Decimals are padded on the right, so "1.4" gives 140, "1.04" gives 104 and "12" gives 1200.
    while (decimales.size() < 2)
        decimales += u'0';
    return m.captured(1).toInt() * 100 + decimales.toInt();
}

std::optional<Cabecera> LeerCabecera(QStringView linea) {
    // Fields must be separated by single spaces, the year must have exactly four digits, and the
    // version must be one Centesimas can read.
    static const QRegularExpression kCabecera(QStringLiteral("^# (\\S+) (\\d{4}) (\\S+)$"));
    const auto m = kCabecera.match(linea.toString());
    if (!m.hasMatch() || !Centesimas(m.captured(3))) return std::nullopt;
    return Cabecera{m.captured(1), m.captured(2).toInt(), m.captured(3)};
}

QByteArray EscribirCabecera(const Programa& programa) {
    return QStringLiteral("# %1 %2 %3\n")
        .arg(programa.clave)
        .arg(programa.anyo)
        .arg(programa.version)
        .toUtf8();
}

QStringList NombresListados(const QByteArray& listado) {
    QStringList nombres;
    const QList<QByteArray> lineas = LineasListado(listado);
    // Starts after the header; lines that do not parse or whose names are refused are skipped
    // here, whereas Verificar rejects the whole package for them.
    for (qsizetype i = 1; i < lineas.size(); ++i)
        if (const auto l = LeerLineaSuma(lineas.at(i)); l && NombreEnPaquete(l->nombre))
            nombres.append(l->nombre);
    return nombres;
}

Verificacion Verificar(const QByteArray& listado, const QHash<QString, Contenido>& contenidos,
                       const Programa& propio, Sentido sentido) {
    const QList<QByteArray> lineas = LineasListado(listado);
    const std::optional<Cabecera> cabecera =
        lineas.isEmpty() ? std::nullopt : LeerCabecera(QString::fromUtf8(lineas.first()));
    if (!cabecera)
        return RechazoPaquete(
            QStringLiteral("El fichero %1 no es el de una actualización de este "
                           "programa: su primera línea ha de ser \"# %2 %3\" seguida "
                           "de la versión.")
                .arg(kListado, propio.clave)
                .arg(propio.anyo));
    if (cabecera->clave != propio.clave)
        return RechazoPaquete(
            QStringLiteral("La actualización es de otro programa (%1).").arg(cabecera->clave));
    if (cabecera->anyo != propio.anyo)
        return RechazoPaquete(
            QStringLiteral("La actualización es del ejercicio %1 y este programa es del "
                           "ejercicio %2.")
                .arg(cabecera->anyo)
                .arg(propio.anyo));
    // A later version must be strictly greater in hundredths, so 1.04 (104) against an installed
    // 1.4 (140) is refused; an unreadable installed version counts as 0. The dereference holds
    // because LeerCabecera accepted only versions Centesimas reads.
    if (sentido == Sentido::Posterior &&
        *Centesimas(cabecera->version) <= Centesimas(propio.version).value_or(0))
        return RechazoPaquete(
            QStringLiteral("La versión %1 de la actualización no es posterior a la "
                           "instalada (%2).")
                .arg(cabecera->version, propio.version));

    QList<LineaSuma> sumas;
    QSet<QString> vistos;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        // Blank lines are skipped wherever they fall and are not counted as errors.
        if (lineas.at(i).isEmpty()) continue;
        const std::optional<LineaSuma> linea = LeerLineaSuma(lineas.at(i));
        if (!linea)
            return RechazoPaquete(QStringLiteral("La línea %1 del fichero %2 no es correcta.")
                                      .arg(i + 1)
                                      .arg(kListado));
        if (!NombreEnPaquete(linea->nombre))
            return RechazoPaquete(
                QStringLiteral("El fichero %1 de la actualización no es válido: su "
                               "nombre ha de ser una ruta relativa dentro de la carpeta "
                               "de la actualización.")
                    .arg(linea->nombre));
        // Names are compared exactly, so two names differing only in case both pass.
        if (vistos.contains(linea->nombre))
            return RechazoPaquete(QStringLiteral("El fichero %1 aparece más de una vez en %2.")
                                      .arg(linea->nombre, kListado));
        vistos.insert(linea->nombre);
        sumas.append(*linea);
    }
    // A listing with only a header, or only blank lines after it, installs nothing and is refused.
    if (sumas.isEmpty())
        return RechazoPaquete(QStringLiteral("La actualización no contiene ningún fichero."));

    Verificacion v;
    v.cabecera = *cabecera;
    // Contents are checked in listing order, so the message names the first listed file that
    // fails.
    for (const LineaSuma& linea : sumas) {
        const Contenido contenido = contenidos.value(linea.nombre);
        if (contenido.clase != Contenido::Clase::Fichero)
            return RechazoPaquete(FalloContenido(contenido.clase, linea.nombre));
        if (contenido.suma != linea.suma) return RechazoPaquete(FalloSuma(linea.nombre));
        v.ficheros.append({linea.nombre, linea.suma, contenido.ejecutable, {}});
    }
    return v;
}

QString FalloContenido(Contenido::Clase clase, const QString& nombre) {
    switch (clase) {
    case Contenido::Clase::Falta:
        return QStringLiteral("No existe el fichero %1 de la actualización.").arg(nombre);
    case Contenido::Clase::Enlace:
        return QStringLiteral("El fichero %1 de la actualización es un enlace: no se instala.")
            .arg(nombre);
    case Contenido::Clase::NoEsFichero:
        return QStringLiteral("%1 no es un fichero de la actualización.").arg(nombre);
    case Contenido::Clase::Fichero:
        break;
    }
    // A real file has no fault, so its answer is an empty text.
    return {};
}

QString FalloSuma(const QString& nombre) {
    return QStringLiteral("El fichero %1 de la actualización está dañado o incompleto: su "
                          "contenido no coincide con %2.")
        .arg(nombre, kListado);
}

QByteArray EscribirListado(const Programa& programa, const QList<FicheroVerificado>& ficheros) {
    QByteArray texto = EscribirCabecera(programa);
    for (const FicheroVerificado& f : ficheros)
        texto += f.suma.toHex() + "  " + f.nombre.toUtf8() + '\n';
    return texto;
}

QString CarpetaAnterior(const QString& version) {
    // The version is used as written, so "1.04" names the folder "anterior-1.04".
    return QStringLiteral("anterior-") + version;
}

} // namespace Actualizacion
