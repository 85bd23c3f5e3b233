#include "fuente_impreso.h"

#include "platform/error_sistema.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <QFile>
#include <QRegularExpression>

namespace {

// Number of a fault of form in a model's source: the load of a form fails the same way.
constexpr long kErrorFuente = 3000;

[[noreturn]] void Fallo(const QString& fichero, int linea, const QString& texto) {
    throw ErrorSistema(kErrorFuente,
                       QStringLiteral("%1:%2: %3").arg(fichero).arg(linea).arg(texto));
}

QStringList Lineas(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        Fallo(ruta, 0, QStringLiteral("no se puede leer"));
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

// Splits off the first n words of a line; the rest (trimmed) is the last element.
QStringList Palabras(const QString& linea, int n) {
    QStringList partes;
    qsizetype i = 0;
    const qsizetype largo = linea.size();
    for (int k = 0; k < n; ++k) {
        while (i < largo && linea[i].isSpace())
            ++i;
        const qsizetype inicio = i;
        while (i < largo && !linea[i].isSpace())
            ++i;
        partes << linea.mid(inicio, i - inicio);
    }
    partes << linea.mid(i).trimmed();
    return partes;
}

class Lector {
public:
    Lector(QString fichero, int linea) : fichero_(std::move(fichero)), linea_(linea) {}
    int entero(const QString& texto) const {
        bool ok = false;
        const int v = texto.toInt(&ok);
        if (!ok)
            Fallo(fichero_, linea_, QStringLiteral("no es un número: \"%1\"").arg(texto));
        return v;
    }

private:
    QString fichero_;
    int linea_;
};

QString Ayuda(QString texto) {
    // "\n" in the source is a line break of a list of allowed values.
    return texto.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
}

HojaFuente LeerHoja(const QString& ruta) {
    HojaFuente hoja;
    hoja.fichero = QFileInfo(ruta).fileName();
    const QStringList lineas = Lineas(ruta);
    for (int n = 0; n < lineas.size(); ++n) {
        const QString linea = lineas[n].trimmed();
        const int numLinea = n + 1;
        if (linea.isEmpty() || linea.startsWith(u'#'))
            continue;
        const Lector lee(hoja.fichero, numLinea);
        const QString directiva = linea.section(u' ', 0, 0);
        if (directiva == u"hoja") {
            const QStringList p = Palabras(linea, 5);
            hoja.periodo = p[1];
            hoja.numero = lee.entero(p[2]);
            hoja.ancho = lee.entero(p[3]);
            hoja.alto = lee.entero(p[4]);
        } else if (directiva == u"texto" || directiva == u"titulo") {
            const QStringList p = Palabras(linea, 4);
            hoja.textos.append({lee.entero(p[1]), lee.entero(p[2]), lee.entero(p[3]),
                                directiva == u"titulo", p[4], numLinea});
        } else if (directiva == u"marco" || directiva == u"banda") {
            const QStringList p = Palabras(linea, 5);
            hoja.marcos.append({lee.entero(p[1]), lee.entero(p[2]), lee.entero(p[3]),
                                lee.entero(p[4]), directiva == u"banda", numLinea});
        } else if (directiva == u"casilla") {
            const QStringList partes = linea.split(u'|');
            if (partes.size() != 3)
                Fallo(hoja.fichero, numLinea,
                      QStringLiteral("una casilla lleva datos | definición | ayuda"));
            const QStringList p = Palabras(partes[0], 11);
            if (!p[11].isEmpty() || p[10].isEmpty())
                Fallo(hoja.fichero, numLinea, QStringLiteral("una casilla lleva 11 datos"));
            CasillaFuente c;
            c.slot = lee.entero(p[1]);
            c.numero = lee.entero(p[2]);
            if (p[3].size() != 1)
                Fallo(hoja.fichero, numLinea, QStringLiteral("tipo de casilla: una letra"));
            c.tipo = p[3][0];
            c.numCar = lee.entero(p[4]);
            if (p[5] != u"s" && p[5] != u"n")
                Fallo(hoja.fichero, numLinea, QStringLiteral("accesible: s o n"));
            c.accesible = p[5] == u"s";
            c.x = lee.entero(p[6]);
            c.y = lee.entero(p[7]);
            c.ancho = lee.entero(p[8]);
            c.alto = lee.entero(p[9]);
            c.oficial = p[10];
            c.calculo = partes[1].trimmed();
            c.ayuda = Ayuda(partes[2].trimmed());
            c.linea = numLinea;
            hoja.casillas.append(c);
        } else {
            Fallo(hoja.fichero, numLinea, QStringLiteral("directiva desconocida: ") + directiva);
        }
    }
    if (hoja.numero == 0)
        Fallo(hoja.fichero, 1, QStringLiteral("falta la línea hoja"));
    return hoja;
}

DisenoFuente LeerDiseno(const QString& ruta) {
    DisenoFuente d;
    d.existe = true;
    const QString fichero = QFileInfo(ruta).fileName();
    const QStringList lineas = Lineas(ruta);
    int hojaActual = 0;
    for (int n = 0; n < lineas.size(); ++n) {
        const QString linea = lineas[n].trimmed();
        const int numLinea = n + 1;
        if (linea.isEmpty() || linea.startsWith(u'#'))
            continue;
        const Lector lee(fichero, numLinea);
        static const QRegularExpression cabecera(QStringLiteral("^\\[Hoja (\\d+)\\]$"));
        const auto m = cabecera.match(linea);
        const QString directiva = linea.section(u' ', 0, 0);
        if (m.hasMatch()) {
            hojaActual = m.captured(1).toInt();
            if (hojaActual < 1 || hojaActual > d.hojas)
                Fallo(fichero, numLinea, QStringLiteral("hoja no declarada con pagina"));
        } else if (directiva == u"fichero") {
            // fichero <name> ...: installed in the year folder, so a bare file name
            d.ficheros = linea.mid(8).split(u' ', Qt::SkipEmptyParts);
            for (const QString& f : d.ficheros)
                if (f.contains(u'/') || f.contains(u'\\') || f.startsWith(u'.'))
                    Fallo(fichero, numLinea, QStringLiteral("un nombre de fichero sin carpeta"));
        } else if (directiva == u"oficial") {
            d.registroOficial = Palabras(linea, 1)[1];
        } else if (directiva == u"pagina") {
            // pagina <layout page> <official page> <record length> <head length> <what the head is>
            const QStringList p = Palabras(linea, 5);
            const int pagina = lee.entero(p[1]);
            if (pagina != d.hojas + 1)
                Fallo(fichero, numLinea, QStringLiteral("las páginas van en orden desde 1"));
            d.hojas = pagina;
            d.paginaOficial << lee.entero(p[2]);
            d.longitudes << lee.entero(p[3]);
            d.cabeceras << lee.entero(p[4]);
            d.cierres << 9;
            d.huecos << 1;
            d.registros << QString();
        } else if (directiva == u"area") {
            // area <layout page> <slots> <the agency's record each slot follows>
            const QStringList p = Palabras(linea, 3);
            const int pagina = lee.entero(p[1]);
            if (pagina < 1 || pagina > d.hojas)
                Fallo(fichero, numLinea, QStringLiteral("hoja no declarada con pagina"));
            d.huecos[pagina - 1] = lee.entero(p[2]);
            if (d.huecos[pagina - 1] < 1 || p[3].isEmpty())
                Fallo(fichero, numLinea, QStringLiteral("un área lleva huecos y su registro oficial"));
            d.registros[pagina - 1] = p[3];
        } else if (directiva == u"cierre") {
            // cierre <layout page> <length of the closing tag>
            const QStringList p = Palabras(linea, 3);
            const int pagina = lee.entero(p[1]);
            if (pagina < 1 || pagina > d.hojas)
                Fallo(fichero, numLinea, QStringLiteral("hoja no declarada con pagina"));
            d.cierres[pagina - 1] = lee.entero(p[2]);
        } else if (directiva == u"diferencia") {
            const QStringList p = Palabras(linea, 3);
            if (p[3].isEmpty())
                Fallo(fichero, numLinea, QStringLiteral("una diferencia dice su motivo"));
            d.diferencias.append({lee.entero(p[1]), lee.entero(p[2]), p[3]});
        } else if (directiva == u"valores") {
            // valores <layout page> <position> <value> ...; "blanco" is a blank field
            const QStringList p = linea.split(u' ', Qt::SkipEmptyParts);
            if (p.size() < 4)
                Fallo(fichero, numLinea, QStringLiteral("valores lleva hoja, posición y valores"));
            ValoresDiseno v{lee.entero(p[1]), lee.entero(p[2]), {}, numLinea};
            for (qsizetype i = 3; i < p.size(); ++i)
                v.valores << (p[i] == u"blanco" ? QString() : p[i]);
            d.valores.append(v);
        } else if (linea.contains(u'=')) {
            if (hojaActual == 0)
                Fallo(fichero, numLinea, QStringLiteral("línea fuera de una sección [Hoja n]"));
            LineaDiseno l;
            l.hoja = hojaActual;
            l.nombre = linea.section(u'=', 0, 0);
            l.atributos = linea.section(u'=', 1).split(u',');
            l.linea = numLinea;
            if (l.atributos.size() != 15)
                Fallo(fichero, numLinea, QStringLiteral("una línea lleva quince atributos"));
            for (const QChar c : linea)
                if (c.unicode() > 127)
                    Fallo(fichero, numLinea, QStringLiteral("el diseño es texto ASCII"));
            d.lineas.append(l);
        } else {
            Fallo(fichero, numLinea, QStringLiteral("línea no reconocida"));
        }
    }
    return d;
}

// The box a line reads, as the form prints it ("[10]", "[C]"), into the line's attribute 6,
// which the writers read for nothing else: a refusal names the box as the user sees it, not by
// the program's own number. A box of the program's own ("-") leaves it empty.
void NombrarCasillasImpresas(ModeloFuente& modelo) {
    for (LineaDiseno& l : modelo.diseno.lineas) {
        const int hoja = l.hojaOrigen() > 0 ? l.hojaOrigen() : l.hoja;
        QString impresa;
        for (const HojaFuente& h : modelo.hojas) {
            if (h.numero != hoja)
                continue;
            for (const CasillaFuente& c : h.casillas)
                if (c.numero == l.casilla() && c.oficial != u"-")
                    impresa = c.oficial.startsWith(u'[') ? c.oficial
                                                          : QStringLiteral("[%1]").arg(c.oficial);
            if (!impresa.isEmpty())
                break;
        }
        l.atributos[6] = impresa;
    }
}

} // namespace

ModeloFuente LeerModelo(const QString& carpeta) {
    ModeloFuente modelo;
    modelo.carpeta = carpeta;
    const QDir dir(carpeta);
    const QStringList lineas = Lineas(dir.filePath(QStringLiteral("modelo.txt")));
    for (int n = 0; n < lineas.size(); ++n) {
        const QString t = lineas[n].trimmed();
        if (t.startsWith(QStringLiteral("modelo ")))
            modelo.codigo = t.mid(7).trimmed();
        if (t == u"sin_posiciones")
            modelo.sinPosiciones = true;
        if (t.startsWith(QStringLiteral("fija "))) {
            // fija <page> <box or first-last> <kinds allowed> <who reads or writes it>
            const Lector lee(QStringLiteral("modelo.txt"), n + 1);
            const QStringList p = Palabras(t, 4);
            if (p[4].isEmpty())
                Fallo(QStringLiteral("modelo.txt"), n + 1,
                      QStringLiteral("una casilla fija dice quién la usa"));
            const int hoja = lee.entero(p[1]);
            const int primera = lee.entero(p[2].section(u'-', 0, 0));
            const int ultima = p[2].contains(u'-') ? lee.entero(p[2].section(u'-', 1)) : primera;
            if (ultima < primera)
                Fallo(QStringLiteral("modelo.txt"), n + 1,
                      QStringLiteral("el intervalo de casillas fijas va de menor a mayor"));
            for (int numero = primera; numero <= ultima; ++numero)
                modelo.fijas.append({hoja, numero, p[3], p[4], n + 1});
        }
    }
    if (modelo.codigo.size() != 3)
        Fallo(QStringLiteral("modelo.txt"), 0, QStringLiteral("el código del modelo tiene 3 caracteres"));
    const QStringList hojas = dir.entryList({QStringLiteral("hoja*.txt")}, QDir::Files, QDir::Name);
    for (const QString& h : hojas)
        modelo.hojas.append(LeerHoja(dir.filePath(h)));
    std::sort(modelo.hojas.begin(), modelo.hojas.end(), [](const HojaFuente& a, const HojaFuente& b) {
        return a.periodo != b.periodo ? a.periodo < b.periodo : a.numero < b.numero;
    });
    if (dir.exists(QStringLiteral("diseno.txt")))
        modelo.diseno = LeerDiseno(dir.filePath(QStringLiteral("diseno.txt")));
    NombrarCasillasImpresas(modelo);
    return modelo;
}

QByteArray TextoDiseno(const DisenoFuente& diseno) {
    QByteArray texto;
    for (int p = 1; p <= diseno.hojas; ++p) {
        texto += "[Hoja " + QByteArray::number(p) + "]\r\n";
        for (const LineaDiseno& l : diseno.lineas)
            if (l.hoja == p)
                texto += (l.nombre + u'=' + l.atributos.join(u',')).toLatin1() + "\r\n";
    }
    return texto;
}
