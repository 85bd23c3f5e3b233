#include "comprobar_impreso.h"

#include "tablas/tablas_consulta.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>

// The layout against the agency's record design, field by field.

namespace {

QString Donde(const QString& fichero, int linea) {
    return QStringLiteral("%1:%2: ").arg(fichero).arg(linea);
}

struct CampoOficial {
    QString secuencia; // "12", "12.2", "12.2.1": a field and its parts
    int inicio = 0;
    int longitud = 0;
    QString tipo;
    QString descripcion;
    QString contenido;
    QString padre() const { return secuencia.section(u'.', 0, -2); }
};

// A page of the design as transcribed: model,record,seq,level,pos,len,end,type,box,description,
// content. Nothing when it cannot be read.
QList<CampoOficial> LeerPaginaOficial(const QString& ruta) {
    QList<CampoOficial> campos;
    try {
        for (const QStringList& p : LeerCsv(ruta).filas)
            campos.append({p[2].trimmed(), p[4].toInt(), p[5].toInt(), p[7].trimmed(), p[9], p.value(10)});
    } catch (const ErrorTablas&) {
        campos.clear();
    }
    return campos;
}

// Whether a layout line writes digits only (the design's "Num" and "N") or text ("A", "An").
bool EscribeNumero(const LineaDiseno& l) {
    static const QSet<QString> codigosNumericos = {
        QStringLiteral("C001"), QStringLiteral("C002"), QStringLiteral("C003"), QStringLiteral("C005"),
        QStringLiteral("0000"), QStringLiteral("0001"), QStringLiteral("A007"),
        QStringLiteral("Ejer"), QStringLiteral("Prov"), QStringLiteral("Mes"),
        QStringLiteral("Muni"), QStringLiteral("Telc"),
        QStringLiteral("q"),    QStringLiteral("012"),  QStringLiteral("Pag")};
    // A telephone is its digits either way; without one, its line's type writes zeros or blanks.
    if (l.codigo() == u"Tele")
        return l.tipo() == u"N";
    if (!l.codigo().isEmpty())
        return codigosNumericos.contains(l.codigo());
    static const QSet<QString> tiposNumericos = {
        QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("X"), QStringLiteral("P"),
        QStringLiteral("D"), QStringLiteral("%"), QStringLiteral("P1"), QStringLiteral("C")};
    return tiposNumericos.contains(l.tipo());
}

// The values a field admits when the design lists them: the quoted ones ("1" SI, "2" NO) and a
// blank where it says "blanco" or "espacio", unless as the meaning of a value ("0" - blanco). Nothing for a constant or a range ("01" ... "12"),
// nor for a text that only quotes values in passing (one that does not open with the list).
std::optional<QStringList> ValoresOficiales(const QString& contenido) {
    if (contenido.contains(QStringLiteral("Constante")) || contenido.contains(QStringLiteral("...")) ||
        contenido.contains(u'\u2026'))
        return std::nullopt;
    if (!contenido.startsWith(u'"') && !contenido.startsWith(QStringLiteral("blanco"), Qt::CaseInsensitive))
        return std::nullopt;
    static const QRegularExpression comillas(QStringLiteral("\"([^\"]*)\""));
    QStringList valores;
    for (auto m = comillas.globalMatch(contenido); m.hasNext();)
        valores << m.next().captured(1);
    if (valores.isEmpty())
        return std::nullopt;
    // ""0" - blanco" names what the value "0" stands for (no answer): no blank field.
    static const QRegularExpression significado(QStringLiteral("\"[^\"]*\"\\s*-\\s*blanco"),
                                                QRegularExpression::CaseInsensitiveOption);
    QString resto = contenido;
    resto.remove(significado);
    if (resto.contains(QStringLiteral("blanco"), Qt::CaseInsensitive) ||
        resto.contains(QStringLiteral("espacio"), Qt::CaseInsensitive))
        valores << QString();
    return valores;
}

// The kind of a box of the form ('N' an amount with sign, 'P' one without), on any set of pages;
// none when the page has no such box.
QChar ClaseCasilla(const ModeloFuente& modelo, int hoja, int numero) {
    for (const HojaFuente& h : modelo.hojas)
        if (h.numero == hoja)
            for (const CasillaFuente& c : h.casillas)
                if (c.numero == numero) return c.tipo;
    return QChar();
}

QString Lista(QStringList valores) {
    for (QString& v : valores)
        if (v.isEmpty()) v = QStringLiteral("blanco");
    return valores.join(QStringLiteral(", "));
}

} // namespace

QStringList ComprobarDisenoOficial(const ModeloFuente& modelo, const QString& carpetaCsv) {
    QStringList fallos;
    const DisenoFuente& d = modelo.diseno;
    if (!d.existe || d.registroOficial.isEmpty())
        return fallos;
    const QString fichero = QStringLiteral("diseno.txt");
    for (int p = 1; p <= d.hojas; ++p) {
        const QString ruta = d.registros[p - 1].isEmpty()
                                 ? QStringLiteral("%1/%2_page%3.csv")
                                       .arg(carpetaCsv, d.registroOficial)
                                       .arg(d.paginaOficial[p - 1], 2, 10, QChar(u'0'))
                                 : QStringLiteral("%1/%2.csv").arg(carpetaCsv, d.registros[p - 1]);
        const QList<CampoOficial> oficiales = LeerPaginaOficial(ruta);
        if (oficiales.isEmpty()) {
            fallos << ruta + QStringLiteral(": no se puede leer el diseño oficial");
            continue;
        }
        const int longitud = oficiales.last().inicio + oficiales.last().longitud - 1;
        const QString hojaTexto = QStringLiteral("hoja %1: ").arg(p);
        if (longitud != d.longitudes[p - 1])
            fallos << hojaTexto + QStringLiteral("registro de %1, el oficial de %2")
                                   .arg(d.longitudes[p - 1])
                                   .arg(longitud);
        const int cabecera = d.cabeceras[p - 1];
        auto diferencia = [&](int inicio) {
            return std::any_of(d.diferencias.begin(), d.diferencias.end(),
                               [&](const DiferenciaDiseno& x) { return x.hoja == p && x.inicio == inicio; });
        };
        // Each slot of an area against the same record of the design, at its own positions.
        const int huecos = d.huecos[p - 1];
        for (int h = 0; h < huecos; ++h) {
            const QString pagina = huecos == 1 ? hojaTexto
                                               : hojaTexto + QStringLiteral("hueco %1: ").arg(h + 1);
            const int desde = h * d.longitudes[p - 1];
            QMap<int, const LineaDiseno*> porInicio;
            for (const LineaDiseno& l : d.lineas)
                if (l.hoja == p && !l.omitida() && l.inicio() > desde &&
                    l.inicio() <= desde + d.longitudes[p - 1])
                    porInicio.insert(l.inicio() - desde, &l);
            // A field the design divides into parts (sign and amount, whole and decimals) may be
            // written whole or by its parts: a line writes the field that starts where it starts
            // and is as long as it is.
            const auto escribe = [&](const CampoOficial& o) {
                const LineaDiseno* l = porInicio.value(o.inicio);
                return l && l->longitud() == o.longitud;
            };
            QSet<int> inicios;
            QSet<int> longitudMal;
            for (const CampoOficial& o : oficiales) {
                inicios.insert(o.inicio);
                bool tienePartes = false;
                bool cubierto = false; // written whole by a line, the field or one it is part of
                for (const CampoOficial& x : oficiales) {
                    if (x.padre() == o.secuencia)
                        tienePartes = true;
                    if (QString(o.secuencia + u'.').startsWith(QString(x.secuencia + u'.')) &&
                        (escribe(x) || diferencia(x.inicio)))
                        cubierto = true;
                }
                const int fin = o.inicio + o.longitud - 1;
                const QString campo = pagina + QStringLiteral("posición %1 (%2): ")
                                                   .arg(o.inicio)
                                                   .arg(o.descripcion.left(60));
                if (fin <= cabecera) {
                    continue; // the head the writer puts in
                }
                if (o.inicio <= cabecera) {
                    fallos << campo + QStringLiteral("la cabecera corta el campo");
                    continue;
                }
                if (o.inicio == longitud - d.cierres[p - 1] + 1 && o.longitud == d.cierres[p - 1])
                    continue; // the closing tag
                const LineaDiseno* l = porInicio.value(o.inicio);
                // The designs write it "Reservado", "RESERVADO" or "BLANCOS".
                const bool reservado = o.descripcion.startsWith(QStringLiteral("Reservado"), Qt::CaseInsensitive) ||
                                       o.descripcion.startsWith(QStringLiteral("Blancos"), Qt::CaseInsensitive) ||
                                       o.tipo == u"\u2014";
                if (diferencia(o.inicio))
                    continue;
                if (reservado) {
                    if (l)
                        fallos << campo + QStringLiteral("el diseño lo reserva en blanco");
                    continue;
                }
                if (!l) {
                    if (!cubierto && !tienePartes)
                        fallos << campo + QStringLiteral("ninguna línea lo escribe");
                    continue;
                }
                if (l->longitud() != o.longitud) {
                    const bool otroCampo = std::any_of(oficiales.begin(), oficiales.end(), [&](const CampoOficial& x) {
                        return x.inicio == o.inicio && x.longitud == l->longitud();
                    });
                    if (otroCampo || longitudMal.contains(o.inicio))
                        continue; // the line writes that other field, or is already told
                    longitudMal.insert(o.inicio);
                    fallos << campo + QStringLiteral("longitud %1, la oficial %2")
                                          .arg(l->longitud())
                                          .arg(o.longitud);
                }
                // The values it admits, as the layout's valores line says them.
                const std::optional<QStringList> admitidos = ValoresOficiales(o.contenido);
                const auto v = std::find_if(d.valores.begin(), d.valores.end(), [&](const ValoresDiseno& x) {
                    return x.hoja == p && x.inicio == o.inicio;
                });
                if (admitidos && v == d.valores.end()) {
                    fallos << campo + QStringLiteral("admite %1 y no tiene línea valores").arg(Lista(*admitidos));
                } else if (v != d.valores.end() && h == 0) {
                    const QSet<QString> escritos(v->valores.begin(), v->valores.end());
                    if (!admitidos || escritos != QSet<QString>(admitidos->begin(), admitidos->end()))
                        fallos << Donde(fichero, v->linea) +
                                      QStringLiteral("valores %1, y el diseño oficial admite %2")
                                          .arg(Lista(v->valores),
                                               admitidos ? Lista(*admitidos) : QStringLiteral("cualquiera"));
                }
                // An amount line writes the sign its box may hold: a box without sign ("P")
                // exactly where the design takes the field without one ("Num").
                const bool importe = l->tipo() == u"N" || l->tipo() == u"Y";
                if (!tienePartes && l->codigo().isEmpty() && importe) {
                    const int origen = l->hojaOrigen() > 0 ? l->hojaOrigen() : p;
                    const QChar clase = ClaseCasilla(modelo, origen, l->casilla());
                    const bool sinSigno = o.tipo == u"Num";
                    if ((clase == u'N' && sinSigno) || (clase == u'P' && o.tipo == u"N"))
                        fallos << campo +
                                      QStringLiteral("la casilla %1 de la hoja %2 es de tipo %3 y "
                                                     "el diseño oficial %4")
                                          .arg(l->casilla())
                                          .arg(origen)
                                          .arg(clase)
                                          .arg(sinSigno ? QStringLiteral("admite el campo sólo sin "
                                                                         "signo (Num): ha de ser P")
                                                        : QStringLiteral("admite signo (N): ha de "
                                                                         "ser N"));
                }
                // A count (C001) takes a sign exactly where the design types the field with one.
                if (!tienePartes && l->codigo() == u"C001" && (o.tipo == u"N") != (l->atributos.value(10).trimmed() == u"S"))
                    fallos << campo + (o.tipo == u"N"
                                           ? QStringLiteral("el diseño oficial admite signo (N): el atributo 10 ha de ser S")
                                           : QStringLiteral("el diseño oficial admite el campo sólo sin signo (%1): el "
                                                            "atributo 10 ha de quedar vacío")
                                                 .arg(o.tipo));
                const bool oficialNumero = o.tipo == u"Num" || o.tipo == u"N";
                if (!tienePartes && EscribeNumero(*l) != oficialNumero)
                    fallos << campo + QStringLiteral("clase %1, la oficial %2")
                                          .arg(EscribeNumero(*l) ? QStringLiteral("numérica")
                                                                 : QStringLiteral("de texto"),
                                               o.tipo);
            }
            for (auto it = porInicio.cbegin(); it != porInicio.cend(); ++it)
                if (!inicios.contains(it.key()) && !diferencia(it.key()))
                    fallos << Donde(fichero, it.value()->linea) +
                                  QStringLiteral("el diseño oficial no tiene campo en la posición %1")
                                      .arg(it.key());
        }
    }
    return fallos;
}
