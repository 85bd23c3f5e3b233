#include "platform/text/listas_diseno.h"

#include "platform/text/texto_telematico.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace {

// What "ceros" stands for among a condition's values: zeros and blanks only.
const QString kCeros = QStringLiteral("\x01");
// What "cifras" stands for: digits over the whole field.
const QString kCifras = QStringLiteral("\x02");

// A test on a record's positions: the text there is one of the values ("" for blanks, kCeros for
// zeros and blanks only), or with distinto none of them. With diseno, the positions are read in
// the file's first record of that design; with sin, the test holds when no record of that
// design has the same text there as this one.
struct Condicion {
    int desde = 0, hasta = 0;
    QStringList valores;
    bool distinto = false;
    QString diseno;
    bool sin = false;
    bool cumpleTexto(const QString& t) const {
        bool esta = false;
        for (const QString& v : valores) {
            if (v.isEmpty() ? t.trimmed().isEmpty()
                : v == kCeros
                    ? std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c == u'0' || c == u' '; })
                : v == kCifras
                    ? std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })
                    : t == v)
                esta = true;
        }
        return esta != distinto;
    }
    QString texto(const QString& registro) const { return registro.mid(desde - 1, hasta - desde + 1); }
    bool cumple(const QString& registro) const { return cumpleTexto(texto(registro)); }
};

struct Selector {
    QString diseno;
    QList<Condicion> condiciones;
};

struct Campo {
    QString diseno;
    int posicion = 0, longitud = 0;
    std::optional<Condicion> si;
    QStringList valores; // as written, blanks padded
    QStringList leyenda; // as said to the user
    QString casilla;
    QString nota; // why the program admits values of its own ("propio"), which the legend leaves out
};

// A rule between fields: the record is refused when every condition holds; the box named and
// what the design says.
struct Regla {
    QString diseno;
    QList<Condicion> condiciones;
    QString casilla, motivo;
};

// A field that holds a Spanish NIF, whose control character is checked.
struct CampoNif {
    QString diseno;
    int posicion = 0, longitud = 0;
    QString casilla;
};

struct Listas {
    QHash<QString, QStringList> listas;
    QHash<QString, QStringList> leyendas;
    QList<Selector> selectores;
    QList<Campo> campos;
    QList<Regla> reglas;
    QList<CampoNif> nifs;
    QStringList fallos;
};

const Listas& ListasDe(const QString& modelo);

QString Texto(const QString& modelo) {
    // The program's tables that the lists read: the ISO countries of data/tablas/paises.csv.
    if (modelo == u"tablas")
        return QStringLiteral("lista paises %1 | un código de país de la norma ISO 3166-1\n")
            .arg(QString::fromLatin1(kPaisesIso));
    for (int i = 0; i < kNumeroTextosListas; ++i)
        if (modelo == QLatin1String(kTextosListas[i].modelo))
            return QString::fromUtf8(kTextosListas[i].texto);
    return QString();
}

bool Cifras(const QString& t) {
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(t).hasMatch();
}

// "desde-hasta" of positions, or one position.
bool Posiciones(const QString& t, int& desde, int& hasta) {
    const QStringList p = t.split(u'-');
    if (p.size() > 2 || !Cifras(p.front()) || (p.size() == 2 && !Cifras(p.back()))) return false;
    desde = p.front().toInt();
    hasta = p.size() == 2 ? p.back().toInt() : desde;
    return desde >= 1 && hasta >= desde;
}

bool Valores(const QString& modelo, const Listas& l, const QString& token, int longitud,
             QStringList& valores, QStringList& leyenda);

// "desde-hasta=valor,valor" (or one position): the positions and the texts they may hold,
// "blanco" for blanks, "ceros" for zeros, a range or a list as a field's values; "!=" for none
// of them; "diseño:desde-hasta=..." read in the file's record of that design;
// "sin:diseño:desde-hasta" for no record of that design with this one's text there.
bool LeerCondicion(const QString& modelo, const Listas& l, QString token, Condicion& c) {
    if (token.startsWith(QStringLiteral("sin:"))) {
        const QStringList p = token.split(u':');
        if (p.size() != 3 || p[1].isEmpty()) return false;
        c.sin = true;
        c.diseno = p[1];
        return Posiciones(p[2], c.desde, c.hasta);
    }
    qsizetype igual = token.indexOf(u'=');
    if (igual <= 0) return false;
    if (token.at(igual - 1) == u'!') {
        c.distinto = true;
        token.remove(igual - 1, 1);
        --igual;
    }
    QString posiciones = token.left(igual);
    if (const qsizetype dos = posiciones.indexOf(u':'); dos >= 0) {
        c.diseno = posiciones.left(dos);
        posiciones = posiciones.mid(dos + 1);
        if (c.diseno.isEmpty()) return false;
    }
    if (!Posiciones(posiciones, c.desde, c.hasta)) return false;
    const int longitud = c.hasta - c.desde + 1;
    for (const QString& v : token.mid(igual + 1).split(u',')) {
        if (v == u"blanco") {
            c.valores << QString();
        } else if (v == u"ceros") {
            c.valores << kCeros;
        } else if (v == u"cifras") {
            c.valores << kCifras;
        } else {
            QStringList valores, leyenda;
            if (!Valores(modelo, l, v, longitud, valores, leyenda)) return false;
            c.valores << valores;
        }
    }
    return true;
}

// The values of one token of a list: a value, "blanco", a range of numbers ("01-52") written
// with the field's width, or a named list ("@provincias", "@349:paises").
bool Valores(const QString& modelo, const Listas& l, const QString& token, int longitud,
             QStringList& valores, QStringList& leyenda) {
    if (token.startsWith(u'-') && token.size() > 1) {
        // A value taken out of the list given before it.
        valores.removeIf([&](const QString& v) { return v.trimmed() == token.mid(1); });
        return true;
    }
    if (token == u"blanco") {
        valores << QString(longitud, u' ');
        leyenda << QStringLiteral("en blanco");
        return true;
    }
    if (token.startsWith(u'@')) {
        QString nombre = token.mid(1);
        const Listas* origen = &l;
        if (const qsizetype dos = nombre.indexOf(u':'); dos > 0) {
            const QString otro = nombre.left(dos);
            if (otro == modelo) return false;
            origen = &ListasDe(otro);
            nombre = nombre.mid(dos + 1);
        }
        if (!origen->listas.contains(nombre)) return false;
        for (const QString& v : origen->listas.value(nombre)) valores << v.leftJustified(longitud, u' ');
        leyenda << origen->leyendas.value(nombre);
        return true;
    }
    const QStringList rango = token.split(u'-');
    if (rango.size() == 2 && Cifras(rango.front()) && Cifras(rango.back())) {
        const int desde = rango.front().toInt(), hasta = rango.back().toInt();
        if (hasta < desde || rango.back().size() > longitud) return false;
        for (int n = desde; n <= hasta; ++n)
            valores << QString::number(n).rightJustified(longitud, u'0');
        leyenda << QStringLiteral("%1 a %2").arg(valores[valores.size() - (hasta - desde) - 1], valores.back());
        return true;
    }
    if (token.size() > longitud) return false;
    valores << token.leftJustified(longitud, u' ');
    leyenda << token;
    return true;
}

Listas Leer(const QString& modelo, const QString& texto) {
    Listas l;
    const QStringList lineas = texto.split(u'\n');
    for (int n = 0; n < lineas.size(); ++n) {
        const QString linea = lineas[n].trimmed();
        if (linea.isEmpty() || linea.startsWith(u'#')) continue;
        const auto fallo = [&](const QString& motivo) {
            l.fallos << QStringLiteral("listas.txt del modelo %1, línea %2: %3").arg(modelo).arg(n + 1).arg(motivo);
        };
        // A field's or a rule's design must be one a record line selects.
        const auto sinRegistro = [&](const QString& diseno) {
            if (std::any_of(l.selectores.cbegin(), l.selectores.cend(),
                            [&](const Selector& s) { return s.diseno == diseno; }))
                return false;
            fallo(QStringLiteral("el diseño %1 no tiene línea registro").arg(diseno));
            return true;
        };
        // The line, then after "|" the box as the form shows it and after a second "|" what is
        // said of it.
        const QStringList barras = linea.split(u'|');
        const QString resto = barras.front();
        const QString casilla = barras.value(1).trimmed();
        const QString dicho = barras.mid(2).join(u'|').trimmed();
        const QStringList p = resto.split(u' ', Qt::SkipEmptyParts);
        if (p.isEmpty()) {
            fallo(QStringLiteral("línea que no se entiende"));
            continue;
        }
        if (p.front() == u"lista" && p.size() >= 3) {
            QStringList valores, leyenda;
            bool bien = true;
            for (int i = 2; i < p.size(); ++i) {
                const int ancho = Cifras(p[i].section(u'-', -1)) ? int(p[i].section(u'-', -1).size())
                                                                 : int(p[i].size());
                bien = bien && Valores(modelo, l, p[i], ancho, valores, leyenda);
            }
            if (!bien) fallo(QStringLiteral("valor que no se entiende"));
            for (QString& v : valores) v = v.trimmed();
            l.listas.insert(p[1], valores);
            // A long list is named as a whole rather than value by value.
            l.leyendas.insert(p[1], casilla.isEmpty() ? leyenda : QStringList{casilla});
        } else if (p.front() == u"registro" && p.size() >= 3) {
            Selector s{p[1], {}};
            for (int i = 2; i < p.size(); ++i) {
                Condicion c;
                if (!LeerCondicion(modelo, l, p[i], c)) {
                    fallo(QStringLiteral("condición que no se entiende: %1").arg(p[i]));
                    continue;
                }
                s.condiciones << c;
            }
            l.selectores << s;
        } else if (p.front() == u"campo" && p.size() >= 5 && !casilla.isEmpty()) {
            Campo c;
            c.diseno = p[1];
            c.casilla = casilla;
            if (!Cifras(p[2]) || !Cifras(p[3])) {
                fallo(QStringLiteral("posición y longitud"));
                continue;
            }
            c.posicion = p[2].toInt();
            c.longitud = p[3].toInt();
            int i = 4;
            if (p[i] == u"si" && i + 2 < p.size()) {
                Condicion si;
                if (!LeerCondicion(modelo, l, p[i + 1], si)) {
                    fallo(QStringLiteral("condición que no se entiende: %1").arg(p[i + 1]));
                    continue;
                }
                c.si = si;
                i += 2;
            }
            bool bien = true;
            // After "propio", the values the program writes itself: admitted, not the design's.
            QStringList propios, sinLeyenda;
            for (; i < p.size(); ++i) {
                if (p[i] == u"propio") {
                    for (++i; i < p.size(); ++i) bien = bien && Valores(modelo, l, p[i], c.longitud, propios, sinLeyenda);
                    bien = bien && !propios.isEmpty() && !dicho.isEmpty();
                    break;
                }
                bien = bien && Valores(modelo, l, p[i], c.longitud, c.valores, c.leyenda);
            }
            c.valores << propios;
            c.nota = dicho;
            if (!bien || c.valores.isEmpty()) {
                fallo(QStringLiteral("valor que no se entiende"));
                continue;
            }
            if (sinRegistro(c.diseno)) continue;
            l.campos << c;
        } else if (p.front() == u"regla" && p.size() >= 3 && !casilla.isEmpty() && !dicho.isEmpty()) {
            Regla r{p[1], {}, casilla, dicho};
            bool bien = true;
            for (int i = 2; i < p.size(); ++i) {
                Condicion c;
                bien = bien && LeerCondicion(modelo, l, p[i], c);
                r.condiciones << c;
            }
            if (!bien) {
                fallo(QStringLiteral("condición que no se entiende"));
                continue;
            }
            if (sinRegistro(r.diseno)) continue;
            l.reglas << r;
        } else if (p.front() == u"nif" && p.size() == 4 && !casilla.isEmpty()) {
            if (!Cifras(p[2]) || !Cifras(p[3])) {
                fallo(QStringLiteral("posición y longitud"));
                continue;
            }
            if (sinRegistro(p[1])) continue;
            l.nifs.append({p[1], p[2].toInt(), p[3].toInt(), casilla});
        } else {
            fallo(QStringLiteral("línea que no se entiende"));
        }
    }
    return l;
}

const Listas& ListasDe(const QString& modelo) {
    // Read once: the texts are the program's own and never change while it runs.
    static std::map<QString, Listas> leidas;
    static thread_local int profundidad = 0;
    if (const auto i = leidas.find(modelo); i != leidas.end()) return i->second;
    static const Listas vacias;
    if (profundidad > 2) return vacias;
    ++profundidad;
    Listas l = Leer(modelo, Texto(modelo));
    --profundidad;
    return leidas.insert_or_assign(modelo, std::move(l)).first->second;
}

// The party a detail record of an informative return declares; none for another record.
QString Parte(const QString& registro) {
    if (!registro.startsWith(u'2')) return QString();
    return QString(registro.mid(17, 9).trimmed() + u' ' + registro.mid(35, 40).simplified()).trimmed();
}

} // namespace

QString Alternativas(const QStringList& partes) {
    if (partes.size() < 2) return partes.join(QString());
    return partes.mid(0, partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" o ") +
           partes.back();
}

QStringList ListaDiseno(const QString& modelo, const QString& nombre) {
    return ListasDe(modelo).listas.value(nombre);
}

QStringList ModelosConListas() {
    QStringList r;
    for (int i = 0; i < kNumeroTextosListas; ++i) r << QString::fromLatin1(kTextosListas[i].modelo);
    return r;
}

QStringList FallosListasDiseno(const QString& modelo) {
    return ListasDe(modelo).fallos;
}

QList<CampoConLista> CamposConLista(const QString& modelo) {
    QList<CampoConLista> r;
    for (const Campo& c : ListasDe(modelo).campos) r.append({c.diseno, c.posicion, c.longitud, c.casilla});
    return r;
}

QList<RegistroConLugar> ConLugares(const QStringList& registros, const QStringList& lugares) {
    QList<RegistroConLugar> r;
    r.reserve(registros.size());
    for (int i = 0; i < registros.size(); ++i) r.append({registros[i], lugares.value(i)});
    return r;
}

QStringList ComprobarListasDiseno(const QString& modelo, const QList<RegistroConLugar>& registros) {
    const Listas& l = ListasDe(modelo);
    // The design of each record: the first whose conditions it meets, none when none does.
    QStringList disenos;
    for (const RegistroConLugar& r : registros) {
        const auto s = std::find_if(l.selectores.cbegin(), l.selectores.cend(), [&](const Selector& x) {
            return std::all_of(x.condiciones.cbegin(), x.condiciones.cend(),
                               [&](const Condicion& c) { return c.cumple(r.registro); });
        });
        disenos << (s == l.selectores.cend() ? QString() : s->diseno);
    }
    const auto cumple = [&](const Condicion& c, const QString& registro) {
        if (c.sin) {
            const QString t = c.texto(registro);
            for (int i = 0; i < registros.size(); ++i)
                if (disenos[i] == c.diseno && c.texto(registros[i].registro) == t) return false;
            return true;
        }
        if (c.diseno.isEmpty()) return c.cumple(registro);
        const qsizetype otro = disenos.indexOf(c.diseno);
        return otro >= 0 && c.cumple(registros[otro].registro);
    };
    QStringList errores;
    for (int n = 0; n < registros.size(); ++n) {
        const RegistroConLugar& r = registros[n];
        if (disenos[n].isEmpty()) continue;
        QString lugar = r.lugar;
        if (const QString parte = Parte(r.registro); !parte.isEmpty())
            lugar = lugar.isEmpty() ? parte : lugar + QStringLiteral(": ") + parte;
        const QString donde = lugar.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(lugar);
        for (const Campo& c : l.campos) {
            if (c.diseno != disenos[n]) continue;
            if (c.si && !c.si->cumple(r.registro)) continue;
            if (r.rechazadas.contains(c.posicion)) continue;
            const QString valor = r.registro.mid(c.posicion - 1, c.longitud);
            if (c.valores.contains(valor)) continue;
            QString condicion;
            if (c.si) {
                // The field the condition reads, named as its own line names it.
                const auto otro = std::find_if(l.campos.cbegin(), l.campos.cend(), [&](const Campo& x) {
                    return x.diseno == c.diseno && x.posicion == c.si->desde && !x.si;
                });
                condicion = QStringLiteral("con «%1» %2, ")
                                .arg(otro != l.campos.cend() ? otro->casilla : QString::number(c.si->desde),
                                     c.si->texto(r.registro).trimmed());
            }
            const QString tiene = valor.trimmed().isEmpty()
                                      ? QStringLiteral("está en blanco")
                                      : QStringLiteral("tiene «%1»").arg(valor.trimmed());
            const QString nota = c.nota.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(c.nota);
            errores << QStringLiteral("La casilla «%1»%2 %3: %4el diseño de la AEAT sólo admite %5%6.")
                           .arg(c.casilla, donde, tiene, condicion, Alternativas(c.leyenda), nota);
        }
        for (const CampoNif& c : l.nifs) {
            if (c.diseno != disenos[n] || r.rechazadas.contains(c.posicion)) continue;
            if (const QString mal = ControlNifErroneo(r.registro.mid(c.posicion - 1, c.longitud)); !mal.isEmpty())
                errores << QStringLiteral("La casilla «%1»%2 %3.").arg(c.casilla, donde, mal);
        }
        for (const Regla& g : l.reglas) {
            // A rule that reads a field already refused as typed would say it again, or wrongly.
            if (g.diseno != disenos[n] ||
                std::any_of(g.condiciones.cbegin(), g.condiciones.cend(), [&](const Condicion& c) {
                    return c.diseno.isEmpty() && !c.sin &&
                           std::any_of(r.rechazadas.cbegin(), r.rechazadas.cend(),
                                       [&](int p) { return p >= c.desde && p <= c.hasta; });
                }))
                continue;
            if (!std::all_of(g.condiciones.cbegin(), g.condiciones.cend(),
                             [&](const Condicion& c) { return cumple(c, r.registro); }))
                continue;
            QString motivo = g.motivo;
            motivo.replace(QStringLiteral("{valor}"), g.condiciones.front().texto(r.registro).trimmed());
            errores << QStringLiteral("La casilla «%1»%2 %3.").arg(g.casilla, donde, motivo);
        }
    }
    return errores;
}
