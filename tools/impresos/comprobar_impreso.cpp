/*
 * Checks a form model's source before use and returns each fault as a "file:line: message" string,
 * or an empty list when nothing is wrong. ComprobarImpreso groups the pages by period and, within
 * each group, checks page numbering, limits, box geometry, the slot sequence and the boxes listed
 * in modelo.fijas. It then uses LeerReferencias to confirm that each box a calculation definition
 * names exists in that group. ComprobarDiseno checks the layout's lines against the pages of the
 * first period: their numbering, where they sit in a record slot, the boxes they read and any
 * overlaps. It also checks, via ValoresEscritos, whether the values a line writes by default are
 * among those the layout admits at that position.
 */
#include "comprobar_impreso.h"

#include "forms/engine/campo_impreso.h"
#include "forms/engine/definicion_calculo.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <algorithm>

namespace {

// Builds the prefix that starts every message, e.g. ("hoja1.txt", 12) gives "hoja1.txt:12: ".
QString Donde(const QString& fichero, int linea) {
    return QStringLiteral("%1:%2: ").arg(fichero).arg(linea);
}

// Appends the page and box of a reference that reads as a number; otherwise it sets fallo and
// returns false, so callers stop at the first bad reference.
bool Anadir(QList<ReferenciaLeida>& refs, const Referencia& r, QString& fallo) {
    if (!r.legible()) {
        fallo = QStringLiteral("referencia que no es un número");
        return false;
    }
    refs.append({r.hoja, r.numero});
    return true;
}

// A formula is an optional leading 'N' followed by six-character terms, each an operator from
// "+-*%" and then five characters passed to Referencia::Leer. For "+01005-02010" the terms are '+'
// with "01005" and '-' with "02010". After the 'N' is dropped, a body whose length is not a
// multiple of six fails before any term is read.
bool AnadirFormula(QList<ReferenciaLeida>& refs, QStringView cuerpo, QString& fallo) {
    QStringView terminos = cuerpo;
    if (terminos.startsWith(u'N'))
        terminos = terminos.mid(1);
    if (terminos.size() % 6 != 0) {
        fallo = QStringLiteral("términos de fórmula de seis caracteres");
        return false;
    }
    for (qsizetype i = 0; i < terminos.size(); i += 6) {
        if (!QStringView(u"+-*%").contains(terminos[i])) {
            fallo = QStringLiteral("operador desconocido en la fórmula");
            return false;
        }
        if (!Anadir(refs, Referencia::Leer(terminos.mid(i + 1, 5)), fallo))
            return false;
    }
    return true;
}

// An empty chain is a fault, because there is nothing to test. Otherwise every link's reference is
// collected, stopping at the first unreadable one.
bool AnadirCondicion(QList<ReferenciaLeida>& refs, const Condicion& c, QString& fallo) {
    if (c.eslabones.empty()) {
        fallo = QStringLiteral("condición sin eslabones");
        return false;
    }
    for (const EslabonCondicion& e : c.eslabones)
        if (!Anadir(refs, e.referencia, fallo))
            return false;
    return true;
}

// Function codes LeerReferencias accepts for class 'E'. The set is built once, on the first call,
// and shared afterwards.
const QSet<QString>& CodigosFunciones() {
    static const QSet<QString> codigos = {
        QStringLiteral("000"), QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"),
        QStringLiteral("004"), QStringLiteral("005"), QStringLiteral("006"), QStringLiteral("007"),
        QStringLiteral("008"), QStringLiteral("009"), QStringLiteral("010"), QStringLiteral("011"),
        QStringLiteral("050"), QStringLiteral("051"), QStringLiteral("052"), QStringLiteral("099"),
        QStringLiteral("999")};
    return codigos;
}

// A value as the messages show it.
QString Mostrar(const QString& valor) {
    return valor.isEmpty() ? QStringLiteral("blanco") : u'"' + valor + u'"';
}

// One value a layout line can write, plus the file and line a message should point at. That is the
// layout line for fixed values and the box's source line for a box's starting text.
struct ValorEscrito {
    QString valor;
    QString fichero;
    int linea = 0;
    bool porDefecto = false; // the box starts with it; otherwise the line writes it by itself
};

// The values a layout line writes when nothing is typed: those its code always writes, or what it
// makes of the text its box starts with. Nothing when that depends on what is typed or computed.
QList<ValorEscrito> ValoresEscritos(const ModeloFuente& modelo, const LineaDiseno& l,
                                    const HojaFuente* hoja, const CasillaFuente* casilla) {
    // Any code not handled by the fixed-value branches below is treated as text only when it is
    // C003, or when it is empty and the line type is A or T.
    const QString diseno = QStringLiteral("diseno.txt");
    const QString codigo = l.codigo();
    // Wraps fixed values so they report the layout line and are not marked as starting text.
    const auto siempre = [&](std::initializer_list<const char*> valores) {
        QList<ValorEscrito> escritos;
        for (const char* v : valores)
            escritos.append({QString::fromLatin1(v), diseno, l.linea, false});
        return escritos;
    };
    if (codigo == u"A007")
        return siempre({"1", "2"});
    if (codigo == u"qq")
        return siempre({"X", ""});
    if (codigo == u"q")
        return siempre({"1", "0"});
    if (codigo == u"0000")
        return siempre({"0"});
    if (codigo == u"SNN")
        return siempre({"1", "2", "0"});
    const bool texto = codigo == u"C003" || (codigo.isEmpty() && (l.tipo() == u"A" || l.tipo() == u"T"));
    if (!texto || !hoja || !casilla)
        return {};
    // The writer trims the box's text; code C003 writes "0" for a blank box.
    const auto escrito = [&](const QString& t) {
        const QString v = t.trimmed();
        return codigo == u"C003" && v.isEmpty() ? QStringLiteral("0") : v;
    };
    // A box without a definition starts blank, so the writer outputs "" (or "0" under C003).
    if (casilla->calculo.isEmpty())
        return {{escrito(QString()), diseno, l.linea, false}};
    // Only class 'D' definitions yield a starting value that can be predicted; any other class
    // depends on typed or computed data.
    const DefinicionCalculo d = DefinicionCalculo::Leer(casilla->calculo);
    if (d.clase != u'D')
        return {};
    if (d.forma == u'X') // its mark, or a blank when the condition fails
        return {{escrito(d.condicion.marca), hoja->fichero, casilla->linea, true},
                {escrito(QString()), hoja->fichero, casilla->linea, true}};
    // The period, the dates, the year and the percentages are computed.
    if (QStringView(u"TMDE%").contains(d.forma) || d.cuerpo == u"1T" || d.cuerpo == u"2T" ||
        (modelo.codigo == u"110" && (d.forma == u'1' || d.forma == u'2')))
        return {};
    // Any other 'D' form writes its body as given, trimmed, e.g. a body " S " is checked as "S".
    return {{escrito(d.cuerpo), hoja->fichero, casilla->linea, true}};
}

} // namespace

// Collects into refs every page and box that a definition reads. On false, fallo holds the reason
// and refs may already contain entries added before the failure. The definition must be at least
// three characters long with '=' second, e.g. "F=+01005". That is checked before
// DefinicionCalculo::Leer sees the text.
bool LeerReferencias(const QString& calculo, QList<ReferenciaLeida>& refs, QString& fallo) {
    if (calculo.size() < 3 || calculo[1] != u'=') {
        fallo = QStringLiteral("una definición es clase, \"=\" y cuerpo");
        return false;
    }
    const DefinicionCalculo d = DefinicionCalculo::Leer(calculo);
    switch (d.clase.unicode()) {
    case u'F':
        return AnadirFormula(refs, d.cuerpo, fallo);
    case u'C':
        // The condition is everything in the body after the first '|'; a class 'C' definition
        // without a condition reads no boxes.
        if (d.datoConCondicion)
            return AnadirCondicion(refs, Condicion::Leer(d.cuerpo.section(u'|', 1)), fallo);
        return true;
    case u'D':
        if (d.forma == u'X')
            return AnadirCondicion(refs, d.condicion, fallo);
        // A percentage reads its base box, and then either the box holding the rate or a fixed
        // rate. A fixed rate that fails the check is reported as not being a number.
        if (d.forma == u'%') {
            if (!Anadir(refs, d.porcentaje.base, fallo))
                return false;
            if (d.porcentaje.tasaEnCampo)
                return Anadir(refs, d.porcentaje.campoTasa, fallo);
            if (!d.porcentaje.tasa) {
                fallo = QStringLiteral("tasa de porcentaje que no es un número");
                return false;
            }
        }
        return true;
    case u'E': {
        const FuncionEspecial& f = d.funcion;
        if (!CodigosFunciones().contains(f.codigo)) {
            fallo = QStringLiteral("función especial desconocida: ") + f.codigo;
            return false;
        }
        if (f.codigo == u"999" && !AnadirCondicion(refs, f.condicion, fallo))
            return false;
        // Function 007 needs a fourth argument, because the loop below treats index 3 specially.
        if (f.codigo == u"007" && f.argumentos.size() < 4) {
            fallo = QStringLiteral("la función 007 lleva cuatro argumentos");
            return false;
        }
        for (size_t i = 0; i < f.argumentos.size(); ++i) {
            const Referencia& r = f.argumentos[i];
            if (f.codigo == u"009" && i == 1)
                continue; // only its box number is read, as a switch
            if (f.codigo == u"007" && i == 3 && r.hojaLegible && r.hoja == 0)
                continue; // page 00: no addend
            if (!Anadir(refs, r, fallo))
                return false;
        }
        for (const Referencia& r : f.destinos)
            if (!Anadir(refs, r, fallo))
                return false;
        // Function 003 can carry a formula after the first '|' in its text. The two characters
        // that follow the '|' are skipped before the six-character terms are parsed.
        if (f.codigo == u"003" && f.texto.contains(u'|') &&
            !AnadirFormula(refs, f.texto.section(u'|', 1).mid(2), fallo))
            return false;
        return true;
    }
    default:
        fallo = QStringLiteral("clase de definición desconocida");
        return false;
    }
}

// Each period's pages are checked as a separate set, so a reference is resolved only against pages
// of the same period. Pages keep the order in which they appear in modelo.hojas.
QStringList ComprobarImpreso(const ModeloFuente& modelo) {
    QStringList fallos;
    QMap<QString, QList<const HojaFuente*>> variantes;
    for (const HojaFuente& h : modelo.hojas)
        variantes[h.periodo].append(&h);
    if (variantes.isEmpty())
        fallos << modelo.carpeta + QStringLiteral(": el modelo no tiene hojas");
    static const QString tipos = QStringLiteral("AFNPDXn");
    for (auto v = variantes.cbegin(); v != variantes.cend(); ++v) {
        const QList<const HojaFuente*>& hojas = v.value();
        // Box numbers by page, for the references.
        QMap<int, QSet<int>> numeros;
        int calculos = 0;
        int ayudas = 0;
        for (int i = 0; i < hojas.size(); ++i) {
            const HojaFuente& h = *hojas[i];
            // Pages must appear in order numbered 1, 2, 3 and so on; a gap or an out-of-order page
            // is reported against that page's file.
            if (h.numero != i + 1)
                fallos << Donde(h.fichero, 1) + QStringLiteral("las hojas van de 1 sin huecos");
            if (h.numero > kMaxHojas)
                fallos << Donde(h.fichero, 1) + QStringLiteral("más de 61 hojas");
            if (h.casillas.size() > kCamposHoja)
                fallos << Donde(h.fichero, 1) + QStringLiteral("más de 200 casillas en la hoja");
            QList<int> slots;
            // The box numbers of this page accumulate here, so that later references can be looked
            // up, and so that a repeat is spotted before insertion.
            QSet<int>& deHoja = numeros[h.numero];
            for (const CasillaFuente& c : h.casillas) {
                const QString donde = Donde(h.fichero, c.linea);
                slots << c.slot;
                // When the model has no positions, only the lower bound is enforced.
                if (c.numero < 0 || (c.numero > kMaxNumeroCampo && !modelo.sinPosiciones))
                    fallos << donde + QStringLiteral("número de casilla fuera de 0 a 200");
                if (deHoja.contains(c.numero))
                    fallos << donde + QStringLiteral("casilla %1 repetida en la hoja").arg(c.numero);
                deHoja.insert(c.numero);
                if (!tipos.contains(c.tipo))
                    fallos << donde + QStringLiteral("tipo de casilla desconocido");
                if (c.numCar < 1)
                    fallos << donde + QStringLiteral("NumCar de al menos 1");
                if (c.x < 0 || c.y < 0 || c.ancho < 0 || c.alto < 0 || c.x + c.ancho > h.ancho ||
                    c.y + c.alto > h.alto)
                    fallos << donde + QStringLiteral("casilla fuera de la imagen de la hoja");
                // Boxes with zero width skip the readability check; any box with a width needs at
                // least 150 in both width and height.
                if (c.ancho > 0 && (c.ancho < 150 || c.alto < 150))
                    fallos << donde + QStringLiteral("casilla demasiado pequeña para leerla");
                if (!c.calculo.isEmpty())
                    ++calculos;
                if (!c.ayuda.trimmed().isEmpty())
                    ++ayudas;
            }
            // Slots must be exactly 0..n-1. After sorting, the first index that differs is
            // reported once: {0,1,3} gives "falta el 2". A duplicate, as in {0,0,1}, gives "falta
            // el 1".
            std::sort(slots.begin(), slots.end());
            for (int s = 0; s < slots.size(); ++s)
                if (slots[s] != s) {
                    fallos << Donde(h.fichero, 1) +
                                  QStringLiteral("los huecos van de 0 sin saltos (falta el %1)").arg(s);
                    break;
                }
            for (const TextoHoja& t : h.textos)
                if (t.x < 0 || t.y < 0 || t.x >= h.ancho || t.y >= h.alto)
                    fallos << Donde(h.fichero, t.linea) + QStringLiteral("texto fuera de la hoja");
        }
        // The boxes other parts of the program use by number, in this set of pages.
        for (const CasillaFija& f : modelo.fijas) {
            const QString donde = Donde(QStringLiteral("modelo.txt"), f.linea);
            // If several boxes on the page share the number, the last one found is the one whose
            // type is checked.
            const CasillaFuente* casilla = nullptr;
            for (const HojaFuente* h : hojas)
                if (h->numero == f.hoja)
                    for (const CasillaFuente& c : h->casillas)
                        if (c.numero == f.numero) casilla = &c;
            // The name is the page in two digits followed by the box in three, e.g. page 1, box 5
            // gives "01005".
            const QString nombre = QStringLiteral("%1%2")
                                       .arg(f.hoja, 2, 10, QChar(u'0'))
                                       .arg(f.numero, 3, 10, QChar(u'0'));
            if (!casilla)
                fallos << donde + QStringLiteral("la casilla %1 (%2) no existe").arg(nombre, f.uso);
            else if (!f.tipos.contains(casilla->tipo))
                fallos << donde + QStringLiteral("la casilla %1 (%2) es de tipo %3, no de %4")
                                      .arg(nombre, f.uso, QString(casilla->tipo), f.tipos);
        }
        // Definitions and help texts are counted over the whole period, not per page.
        if (calculos > kMaxCalculos || ayudas > kMaxCalculos)
            fallos << modelo.carpeta + QStringLiteral(": más de 1601 definiciones o ayudas");
        for (const HojaFuente* h : hojas)
            for (const CasillaFuente& c : h->casillas) {
                if (c.calculo.isEmpty())
                    continue;
                QList<ReferenciaLeida> refs;
                QString fallo;
                // A definition that cannot be parsed is reported together with its text, and its
                // references are not checked.
                if (!LeerReferencias(c.calculo, refs, fallo)) {
                    fallos << Donde(h->fichero, c.linea) + fallo + QStringLiteral(": ") + c.calculo;
                    continue;
                }
                // A missing page yields an empty set from value(), so its boxes are reported as
                // not existing.
                for (const ReferenciaLeida& r : refs)
                    if (!numeros.value(r.hoja).contains(r.numero))
                        fallos << Donde(h->fichero, c.linea) +
                                      QStringLiteral("la casilla %1%2 no existe")
                                          .arg(r.hoja, 2, 10, QChar(u'0'))
                                          .arg(r.numero, 3, 10, QChar(u'0'));
            }
    }
    return fallos;
}

// Returns nothing when the model has no layout. Per-page settings are read from arrays at index
// p-1, so they must hold at least d.hojas entries.
QStringList ComprobarDiseno(const ModeloFuente& modelo) {
    QStringList fallos;
    const DisenoFuente& d = modelo.diseno;
    if (!d.existe)
        return fallos;
    const QString fichero = QStringLiteral("diseno.txt");
    // The layout serves the rows of period "1" (or the first variant).
    QMap<int, QSet<int>> numeros;
    // Layout lines are matched only against pages of this period. With no pages, the period is
    // empty and every box lookup fails.
    const QString periodo = modelo.hojas.isEmpty() ? QString() : modelo.hojas.first().periodo;
    for (const HojaFuente& h : modelo.hojas)
        if (h.periodo == periodo)
            for (const CasillaFuente& c : h.casillas)
                numeros[h.numero].insert(c.numero);
    for (int p = 1; p <= d.hojas; ++p) {
        const int longitud = d.longitudes[p - 1];
        const int cabecera = d.cabeceras[p - 1];
        const int cierre = d.cierres[p - 1];
        QList<const LineaDiseno*> campos;
        // Numbering restarts at 1 for each layout page and counts omitted lines as well; omitted
        // lines skip every other check.
        int esperado = 1;
        for (const LineaDiseno& l : d.lineas) {
            if (l.hoja != p)
                continue;
            const QString donde = Donde(fichero, l.linea);
            if (l.entero(0) != esperado)
                fallos << donde + QStringLiteral("las líneas se numeran de 1 sin huecos");
            ++esperado;
            if (l.omitida())
                continue;
            // In an area each slot is a record of its own, with its own head and closing tag.
            const int hueco = (l.inicio() - 1) / longitud;
            const int inicio = l.inicio() - hueco * longitud;
            if (hueco >= d.huecos[p - 1] || inicio <= cabecera ||
                inicio + l.longitud() - 1 > longitud - cierre || l.longitud() < 1)
                fallos << donde + QStringLiteral("campo fuera del registro o sobre sus marcas");
            const int origen = l.hojaOrigen() ? l.hojaOrigen() : p;
            // These codes write no box value, so there is no box to look up for them.
            const bool sinCasilla = l.codigo() == u"F001" || l.codigo() == u"bbbb" ||
                                    l.codigo() == u"0000" || l.codigo() == u"Mode" ||
                                    l.codigo() == u"Pag";
            if (!sinCasilla && !numeros.value(origen).contains(l.casilla()))
                fallos << donde + QStringLiteral("la casilla %1 no existe en la hoja %2")
                                      .arg(l.casilla())
                                      .arg(origen);
            campos.append(&l);
        }
        // The values the design admits in a field, against what its line writes.
        for (const ValoresDiseno& v : d.valores) {
            if (v.hoja != p)
                continue;
            // In an area the position is the slot's, and holds in every slot.
            QList<const LineaDiseno*> escriben;
            // Matches fields by their position inside a slot. With longitud 500, starts of 120 and
            // 620 both match v.inicio 120.
            for (const LineaDiseno* x : campos)
                if ((x->inicio() - 1) % longitud + 1 == v.inicio)
                    escriben.append(x);
            if (escriben.isEmpty()) {
                fallos << Donde(fichero, v.linea) +
                              QStringLiteral("ninguna línea escribe la posición %1").arg(v.inicio);
                continue;
            }
            for (const LineaDiseno* l : std::as_const(escriben)) {
                const int origen = l->hojaOrigen() ? l->hojaOrigen() : p;
                const HojaFuente* hoja = nullptr;
                const CasillaFuente* casilla = nullptr;
                // Finds the source page and box of the writing line in the same period; if several
                // match, the last one wins.
                for (const HojaFuente& h : modelo.hojas)
                    if (h.periodo == periodo && h.numero == origen) {
                        hoja = &h;
                        for (const CasillaFuente& c : h.casillas)
                            if (c.numero == l->casilla()) casilla = &c;
                    }
                QStringList admitidos;
                for (const QString& a : v.valores)
                    admitidos << (a.isEmpty() ? QStringLiteral("blanco") : a);
                for (const ValorEscrito& e : ValoresEscritos(modelo, *l, hoja, casilla)) {
                    if (v.valores.contains(e.valor))
                        continue;
                    const QString sitio = QStringLiteral("la posición %1 de la hoja %2, que sólo admite %3")
                                              .arg(v.inicio)
                                              .arg(p)
                                              .arg(admitidos.join(QStringLiteral(", ")));
                    // Starting-text values only come from lines that found their box, so casilla
                    // is set here.
                    if (e.porDefecto)
                        fallos << Donde(e.fichero, e.linea) +
                                      QStringLiteral("la casilla %1 empieza con %2, que se escribe en %3")
                                          .arg(casilla->numero)
                                          .arg(Mostrar(e.valor), sitio);
                    else
                        fallos << Donde(e.fichero, e.linea) +
                                      QStringLiteral("la línea escribe %1 en %2").arg(Mostrar(e.valor), sitio);
                }
            }
        }
        // Fields are sorted by absolute start, so fields in different slots do not collide. Each
        // field is compared only with the one just before it.
        std::sort(campos.begin(), campos.end(), [](const LineaDiseno* a, const LineaDiseno* b) {
            return a->inicio() < b->inicio();
        });
        for (int i = 1; i < campos.size(); ++i)
            if (campos[i]->inicio() < campos[i - 1]->inicio() + campos[i - 1]->longitud())
                fallos << Donde(fichero, campos[i]->linea) +
                              QStringLiteral("se solapa con la línea %1").arg(campos[i - 1]->linea);
    }
    return fallos;
}
