#include "tablas/tablas_consulta.h"

#include "platform/text/cp1252.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <algorithm>

namespace {

QString Fuente(const QString& carpeta, const char* nombre) {
    return QDir(carpeta).filePath(QString::fromLatin1(nombre));
}

// The names as the lists show them: in capitals, since the search turns what is typed into
// capitals and looks for it as written in the file.
QString Mayusculas(const QString& texto) {
    return texto.trimmed().toUpper();
}

QString Ajustar(const QString& texto, int ancho) {
    return texto.leftJustified(ancho, u' ');
}

bool SonDigitos(const QString& texto, int cuantos) {
    if (texto.size() != cuantos) return false;
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void Exigir(bool condicion, const TablaCsv& tabla, int fila, const QString& que) {
    if (!condicion)
        throw ErrorTablas(tabla.ruta + QStringLiteral(": fila ") + QString::number(fila + 2) +
                          QStringLiteral(": ") + que);
}

// Provinces 01 to 52, each once, by number.
QMap<QString, QString> Provincias(const TablaCsv& tabla) {
    const int cCodigo = tabla.columna(QStringLiteral("codigo_provincia"));
    const int cNombre = tabla.columna(QStringLiteral("nombre_provincia"));
    QMap<QString, QString> provincias;
    for (int i = 0; i < tabla.filas.size(); ++i) {
        const QString codigo = tabla.filas[i][cCodigo].trimmed();
        Exigir(SonDigitos(codigo, 2) && codigo.toInt() >= 1 && codigo.toInt() <= 52 &&
                   !provincias.contains(codigo),
               tabla, i, QStringLiteral("provincia ") + codigo);
        provincias.insert(codigo, Mayusculas(tabla.filas[i][cNombre]));
    }
    Exigir(provincias.size() == 52, tabla, int(tabla.filas.size()),
           QStringLiteral("faltan provincias"));
    return provincias;
}

FicheroTabla TiposVia(const TablaCsv& tabla) {
    const int cSigla = tabla.columna(QStringLiteral("sigla"));
    const int cNombre = tabla.columna(QStringLiteral("denominacion"));
    FicheroTabla f{QStringLiteral("TIPOVIA.TAB"), {}};
    for (int i = 0; i < tabla.filas.size(); ++i) {
        const QString sigla = Mayusculas(tabla.filas[i][cSigla]);
        Exigir(!sigla.isEmpty() && sigla.size() <= 5, tabla, i, QStringLiteral("sigla ") + sigla);
        f.lineas.append(Ajustar(sigla, 5) + Mayusculas(tabla.filas[i][cNombre]));
    }
    return f;
}

FicheroTabla Paises(const TablaCsv& tabla) {
    const int cCodigo = tabla.columna(QStringLiteral("codigo_iso2"));
    const int cNombre = tabla.columna(QStringLiteral("nombre_es_alternativo"));
    const int cTipo = tabla.columna(QStringLiteral("tipo_codigo"));
    QMap<QString, QString> paises;
    for (int i = 0; i < tabla.filas.size(); ++i) {
        const QStringList& fila = tabla.filas[i];
        // Codes the standard only reserves are no country of a tax form.
        if (fila[cTipo] != u"asignado_iso3166_1") continue;
        const QString codigo = fila[cCodigo].trimmed();
        Exigir(codigo.size() == 2 && !paises.contains(codigo), tabla, i,
               QStringLiteral("país ") + codigo);
        const QString nombre = Mayusculas(fila[cNombre]);
        Exigir(!nombre.isEmpty(), tabla, i, QStringLiteral("país sin nombre"));
        paises.insert(codigo, nombre);
    }
    FicheroTabla f{QStringLiteral("PAISES.TXT"), {}};
    for (auto p = paises.cbegin(); p != paises.cend(); ++p)
        f.lineas.append(p.key() + u' ' + p.value());
    return f;
}

// One line per postal code and municipality, in postal-code order; only the municipalities whose
// province passes the filter.
QStringList Municipios(const TablaCsv& municipios, const TablaCsv& codigos,
                       const QSet<QString>& soloProvincias) {
    const int cIne = municipios.columna(QStringLiteral("codigo_ine"));
    const int cNombre = municipios.columna(QStringLiteral("nombre"));
    QHash<QString, QString> nombres;
    for (int i = 0; i < municipios.filas.size(); ++i) {
        const QString ine = municipios.filas[i][cIne].trimmed();
        Exigir(SonDigitos(ine, 5) && !nombres.contains(ine), municipios, i,
               QStringLiteral("municipio ") + ine);
        nombres.insert(ine, Mayusculas(municipios.filas[i][cNombre]));
    }
    const int cPostal = codigos.columna(QStringLiteral("codigo_postal"));
    const int cMunicipio = codigos.columna(QStringLiteral("codigo_ine_municipio"));
    QStringList lineas;
    lineas.reserve(codigos.filas.size());
    for (int i = 0; i < codigos.filas.size(); ++i) {
        const QString postal = codigos.filas[i][cPostal].trimmed();
        const QString ine = codigos.filas[i][cMunicipio].trimmed();
        Exigir(SonDigitos(postal, 5), codigos, i, QStringLiteral("código postal ") + postal);
        Exigir(nombres.contains(ine), codigos, i, QStringLiteral("municipio desconocido ") + ine);
        if (!soloProvincias.isEmpty() && !soloProvincias.contains(ine.left(2))) continue;
        lineas.append(postal + u' ' + nombres.value(ine));
    }
    std::sort(lineas.begin(), lineas.end());
    const auto repetida = std::adjacent_find(lineas.begin(), lineas.end());
    if (repetida != lineas.end())
        throw ErrorTablas(codigos.ruta + QStringLiteral(": línea repetida ") + *repetida);
    return lineas;
}

FicheroTabla ProvinciasTab(const QMap<QString, QString>& provincias) {
    FicheroTabla f{QStringLiteral("PROVINCIAS.TAB"), {}};
    for (auto p = provincias.cbegin(); p != provincias.cend(); ++p)
        f.lineas.append(p.key() + u'\t' + p.value());
    return f;
}

// The province lines (a two-character code) and then the administrations of the source.
FicheroTabla Administraciones(const char* nombre, const QMap<QString, QString>& provincias,
                              const QStringList& soloProvincias, const TablaCsv& tabla) {
    FicheroTabla f{QString::fromLatin1(nombre), {}};
    for (auto p = provincias.cbegin(); p != provincias.cend(); ++p)
        if (soloProvincias.isEmpty() || soloProvincias.contains(p.key()))
            f.lineas.append(Ajustar(p.key(), 5) + p.value());
    const int cCodigo = tabla.columna(QStringLiteral("codigo"));
    const int cNombre = tabla.columna(QStringLiteral("nombre"));
    QStringList administraciones;
    for (int i = 0; i < tabla.filas.size(); ++i) {
        const QString codigo = tabla.filas[i][cCodigo].trimmed();
        // Five digits, the first two its province's number: two would read as a province line.
        Exigir(SonDigitos(codigo, 5) && provincias.contains(codigo.left(2)), tabla, i,
               QStringLiteral("administración ") + codigo);
        administraciones.append(codigo + Mayusculas(tabla.filas[i][cNombre]).prepend(u' '));
    }
    std::sort(administraciones.begin(), administraciones.end());
    f.lineas += administraciones;
    return f;
}

// The whole classification, one line per rubric. Codes repeat across sections (group 011 is
// cattle in section 1, biologists in section 2, film directors in section 3), so the section is
// part of the key: it is the activity type of EPIGRAFE.TAB's first column. The Canary Islands'
// list has no such column and keeps the rows of a shared code apart by their descriptions.
QList<FicheroTabla> Epigrafes(const TablaCsv& tabla) {
    const int cEpigrafe = tabla.columna(QStringLiteral("epigrafe"));
    const int cSeccion = tabla.columna(QStringLiteral("seccion"));
    const int cDescripcion = tabla.columna(QStringLiteral("descripcion"));
    QStringList iva;
    QStringList igic;
    QSet<QString> claves;
    for (int i = 0; i < tabla.filas.size(); ++i) {
        const QStringList& fila = tabla.filas[i];
        const QString epigrafe = fila[cEpigrafe].trimmed();
        const QString seccion = fila[cSeccion].trimmed();
        const QString descripcion = Mayusculas(fila[cDescripcion]);
        QString corto = epigrafe;
        corto.remove(u'.');
        Exigir(seccion.size() == 1 && seccion >= u"1" && seccion <= u"3", tabla, i,
               QStringLiteral("sección ") + seccion);
        Exigir(!corto.isEmpty() && corto.size() <= 4 && epigrafe.size() <= 7 &&
                   !descripcion.isEmpty(),
               tabla, i, QStringLiteral("epígrafe ") + epigrafe);
        // Two rows under one key would give the list two answers for one epigraph.
        const QString clave = seccion + Ajustar(corto, 4);
        Exigir(!claves.contains(clave), tabla, i,
               QStringLiteral("epígrafe repetido en la sección ") + seccion + u' ' + epigrafe);
        claves.insert(clave);
        iva.append(clave + u' ' + descripcion);
        igic.append(Ajustar(epigrafe, 7) + u' ' + descripcion);
    }
    std::sort(iva.begin(), iva.end());
    std::sort(igic.begin(), igic.end());
    igic.erase(std::unique(igic.begin(), igic.end()), igic.end());
    return {{QStringLiteral("EPIGRAFE.TAB"), iva}, {QStringLiteral("EPIGRAFE_IGIC.TAB"), igic}};
}

} // namespace

int TablaCsv::columna(const QString& nombre) const {
    const int i = int(cabecera.indexOf(nombre));
    if (i < 0) throw ErrorTablas(ruta + QStringLiteral(": falta la columna ") + nombre);
    return i;
}

TablaCsv AnalizarCsv(const QString& texto, const QString& ruta) {
    TablaCsv tabla{ruta, {}, {}};
    QStringList fila;
    QString campo;
    bool entreComillas = false;
    bool hayFila = false;
    auto cerrarFila = [&] {
        fila.append(campo);
        campo.clear();
        if (tabla.cabecera.isEmpty())
            tabla.cabecera = fila;
        else if (fila.size() != tabla.cabecera.size())
            throw ErrorTablas(ruta + QStringLiteral(": fila ") +
                              QString::number(tabla.filas.size() + 2) +
                              QStringLiteral(": número de campos"));
        else
            tabla.filas.append(fila);
        fila.clear();
        hayFila = false;
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (entreComillas) {
            if (c == u'"' && i + 1 < texto.size() && texto[i + 1] == u'"') {
                campo += u'"';
                ++i;
            } else if (c == u'"') {
                entreComillas = false;
            } else {
                campo += c;
            }
            continue;
        }
        if (c == u'"') {
            entreComillas = true;
            hayFila = true;
        } else if (c == u',') {
            fila.append(campo);
            campo.clear();
            hayFila = true;
        } else if (c == u'\n') {
            if (hayFila || !campo.isEmpty()) cerrarFila();
        } else if (c != u'\r') {
            campo += c;
            hayFila = true;
        }
    }
    if (entreComillas) throw ErrorTablas(ruta + QStringLiteral(": comillas sin cerrar"));
    if (hayFila || !campo.isEmpty()) cerrarFila();
    if (tabla.cabecera.isEmpty()) throw ErrorTablas(ruta + QStringLiteral(": sin cabecera"));
    return tabla;
}

TablaCsv LeerCsv(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorTablas(ruta + QStringLiteral(": no se puede leer"));
    return AnalizarCsv(QString::fromUtf8(f.readAll()), ruta);
}

QList<FicheroTabla> ConstruirTablas(const QString& carpeta) {
    const TablaCsv provinciasCsv = LeerCsv(Fuente(carpeta, "provincias.csv"));
    const TablaCsv municipios = LeerCsv(Fuente(carpeta, "municipios.csv"));
    const TablaCsv codigos = LeerCsv(Fuente(carpeta, "codigos_postales.csv"));
    const QMap<QString, QString> provincias = Provincias(provinciasCsv);
    const QStringList canarias{QStringLiteral("35"), QStringLiteral("38")};

    QList<FicheroTabla> ficheros;
    ficheros.append(TiposVia(LeerCsv(Fuente(carpeta, "tipos_via.csv"))));
    ficheros.append(Paises(LeerCsv(Fuente(carpeta, "paises.csv"))));
    ficheros.append({QStringLiteral("MUNICIPIOS.TAB"), Municipios(municipios, codigos, {})});
    ficheros.append(
        {QStringLiteral("MUNICIPIOS_IGIC.TAB"),
         Municipios(municipios, codigos, QSet<QString>(canarias.begin(), canarias.end()))});
    ficheros.append(ProvinciasTab(provincias));
    ficheros.append(Administraciones("ADMON.TAB", provincias, {},
                                     LeerCsv(Fuente(carpeta, "aeat_administraciones.csv"))));
    ficheros.append(Administraciones("ADMON_IGIC.TAB", provincias, canarias,
                                     LeerCsv(Fuente(carpeta, "administraciones_igic.csv"))));
    ficheros += Epigrafes(LeerCsv(Fuente(carpeta, "iae_epigrafes.csv")));

    for (const FicheroTabla& f : std::as_const(ficheros))
        for (const QString& linea : f.lineas)
            if (!RepresentableEnCp1252(linea) || linea.trimmed().isEmpty())
                throw ErrorTablas(f.nombre +
                                  QStringLiteral(": línea vacía o con letras que "
                                                 "Windows-1252 no tiene: ") +
                                  linea);
    return ficheros;
}

void GrabarTabla(const QString& carpeta, const FicheroTabla& fichero) {
    QByteArray bytes;
    for (const QString& linea : fichero.lineas)
        bytes += CodificarCp1252(linea) + "\r\n";
    const QString final = QDir(carpeta).filePath(fichero.nombre);
    const QString provisional = final + QStringLiteral(".nuevo");
    QFile f(provisional);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() ||
        !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                          QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther))
        throw ErrorTablas(provisional + QStringLiteral(": no se puede escribir"));
    f.close();
    QFile::remove(final);
    if (!QFile::rename(provisional, final))
        throw ErrorTablas(final + QStringLiteral(": no se puede escribir"));
}
