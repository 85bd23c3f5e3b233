/*
 * Turns the year folder's lookup tables into the lines the lookup lists show and the answers they
 * give. Reading gives plain lines, and the Lineas and Leer functions cut them into the shown
 * layout. OrdenarLineas and BuscarLinea work on the shown lines. Each Respuesta function cuts a
 * chosen shown line back into fields or result text, so the column positions it reads must match
 * the layout built here.
 */
#include "maintenance/listas_consulta.h"

#include "platform/db/sql/funciones_sqlite.h"
#include "platform/text/cp1252.h"

#include <QFile>
#include <algorithm>
#include <string>

// Splitting at LF and then chopping one CR reads both kinds of line end. For example, "A\r\nB\r\n"
// splits into "A\r", "B\r" and an empty tail; the tail is dropped and the CRs chopped, leaving "A"
// and "B".
std::optional<QStringList> LeerLineasTabla(const QString& ruta, bool todas) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    // A read that fails partway counts as no file, not as a shorter table.
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    QStringList lineas = DecodificarCp1252(bytes).split(u'\n');
    // The last line end leaves nothing after it: no line.
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    QStringList tomadas;
    tomadas.reserve(lineas.size());
    for (QString& linea : lineas) {
        if (linea.endsWith(u'\r')) linea.chop(1);
        if (todas || !linea.trimmed().isEmpty()) tomadas.append(linea);
    }
    return tomadas;
}

QString MensajeFaltaTabla(const QString& primeraLinea, const QString& ruta) {
    return primeraLinea + QStringLiteral("\n\n") + ruta +
           QStringLiteral("\n\nIntente reinstalar la aplicación o contacte con Vub Informática.");
}

// Each line is converted to its key once, not at every comparison. The stable sort keeps lines
// that compare equal in their file order.
void OrdenarLineas(QStringList& lineas) {
    std::vector<std::pair<std::string, QString>> claves;
    claves.reserve(lineas.size());
    for (const QString& l : lineas)
        claves.emplace_back(l.toStdString(), l);
    std::stable_sort(claves.begin(), claves.end(), [](const auto& a, const auto& b) {
        return SqlJet::CompararEs(a.first, b.first) < 0;
    });
    for (qsizetype i = 0; i < lineas.size(); ++i)
        lineas[i] = claves[size_t(i)].second;
}

// The text is trimmed, put in capitals and then matched case-sensitively, so "mad" finds "MADRID"
// but not "Madrid". A negative desde starts at the first line.
int BuscarLinea(const QStringList& lineas, const QString& texto, int desde) {
    const QString buscado = texto.trimmed().toUpper();
    if (buscado.isEmpty()) return -1;
    for (qsizetype i = std::max(desde, 0); i < lineas.size(); ++i)
        if (lineas[i].contains(buscado, Qt::CaseSensitive)) return int(i);
    return -1;
}

QString LineaProvincia(const QString& linea) {
    return linea.left(2).trimmed() + QStringLiteral("  ") + linea.mid(3).trimmed();
}

QStringList PartesProvincias(const QString& texto) {
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(u'\t', u'\n');
    return t.split(u'\n');
}

QString NombreProvincia(const QStringList& partes, int numero) {
    // Province 1 is part 1, and province 52 is part 103.
    const qsizetype parte = 2 * qsizetype(numero) - 1;
    if (numero < 1 || numero > 52 || parte >= partes.size()) return QString();
    return partes[parte].trimmed();
}

Administraciones LeerAdministraciones(const QStringList& lineasFichero) {
    Administraciones a;
    for (const QString& linea : lineasFichero) {
        // A two-character code is filed by its number. A repeated number replaces the earlier
        // name, and a code that is no number goes under 0.
        const QString codigo = linea.left(5).trimmed();
        const QString nombre = linea.mid(5).trimmed();
        if (codigo.size() == 2)
            a.provincias.insert(codigo.toInt(), nombre);
        else
            // The code filled to its five columns, so that the name is always at column 8.
            a.lineas.append(codigo.leftJustified(5, u' ') + QStringLiteral("  ") + nombre);
    }
    return a;
}

QStringList LineasEpigrafes(const QStringList& lineasFichero, const QString& tipoActividad) {
    QString tipo = tipoActividad.trimmed();
    QStringList lineas;
    // The type-3 lines are the IAE's section 3, the artists'. Agricultural activities have no
    // section of their own: offered the artists' epigraphs, they would be offered wrong ones.
    if (tipo == u"3") return lineas;
    if (tipo == u"4") tipo = QStringLiteral("3");
    if (tipo.isEmpty()) return lineas;
    // Column 0 holds the type and columns 1 to 4 the epigraph, padded so that the description
    // always starts at column 5.
    for (const QString& linea : lineasFichero)
        if (linea.left(1) == tipo)
            lineas.append(linea.mid(1, 4).leftJustified(4, u' ') + u' ' + linea.mid(5).trimmed());
    return lineas;
}

namespace {

RespuestaLista EnCampos(const QString& ventana, QList<QPair<int, QString>> campos) {
    return RespuestaLista{ventana, std::move(campos), std::nullopt};
}

RespuestaLista EnResultado(const QString& resultado) {
    return RespuestaLista{QString(), {}, resultado};
}

} // namespace

RespuestaLista RespuestaTipoDeVia(const QString& tag, const QString& linea) {
    // Any tag but D gets an empty answer.
    if (tag != u"D") return {};
    return EnCampos(QStringLiteral("CliPro"), {{24, linea.left(5).trimmed()}});
}

RespuestaLista RespuestaPais(const QString& tag, const QString& linea) {
    const QString codigo = linea.left(2);
    if (tag == u"D") return EnCampos(QStringLiteral("EntradaDatos"), {{28, codigo}});
    if (tag == u"184") return EnResultado(codigo);
    return EnCampos(QStringLiteral("CliPro"), {{11, codigo}});
}

RespuestaLista RespuestaMunicipio(const QString& linea, const QStringList& partesProvincias) {
    // The province is read from the line's first two characters; its name is empty for a number
    // outside 1 to 52.
    const int numero = int(SqlJet::ValorVal(u'0' + linea.left(2)));
    return EnResultado(linea.left(5) + u';' + linea.mid(6).trimmed() + u';' +
                       NombreProvincia(partesProvincias, numero) + u';');
}

RespuestaLista RespuestaProvincia(const QString& linea) {
    // mid(4) skips the number and the two blanks that LineaProvincia puts before the name.
    return EnResultado(linea.left(2) + u';' + linea.mid(4).trimmed() + u';');
}

RespuestaLista RespuestaAdministracion(const QString& tag, const QString& linea,
                                       const QMap<int, QString>& provincias) {
    // The line is read in the LeerAdministraciones layout: the code in five columns, two blanks,
    // then the name from column 7.
    const QString codigo = linea.left(5).trimmed();
    if (tag == u"I") return EnCampos(QStringLiteral("EntradaDatos"), {{31, codigo}});
    const QString ventana = tag == u"D"   ? QStringLiteral("EntradaDatos")
                            : tag == u"S" ? QStringLiteral("Socios")
                                          : QString();
    if (ventana.isEmpty()) return {};
    bool esNumero = false;
    // A prefix that is no number, or a province not in the map, leaves the name empty.
    const int provincia = linea.left(2).toInt(&esNumero);
    return EnCampos(ventana, {{16, codigo},
                              {17, linea.mid(7)},
                              {18, esNumero ? provincias.value(provincia) : QString()}});
}

RespuestaLista RespuestaEpigrafe(const QString& tag, const QString& linea) {
    // The tag is compared in capitals, so "iva" and "IVA" answer alike.
    const QString clase = tag.toUpper();
    if (clase == u"DIRECTA" || clase == u"IVA")
        return EnCampos(clase == u"IVA" ? QStringLiteral("IVA") : QStringLiteral("Directa"),
                        {{1, linea.left(4).trimmed()}, {2, linea.mid(5)}});
    if (clase == u"IGIC")
        return EnCampos(QStringLiteral("IGIC"),
                        {{1, linea.left(7).trimmed()}, {2, linea.mid(7).trimmed()}});
    // The model 184 window takes the epigraph alone.
    if (clase == u"184")
        return EnResultado(linea.left(4).trimmed());
    return {};
}
