#include "platform/text/listas_diseno.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace {

// A test on a record's positions: the text there, or blanks for "blanco".
struct Condicion {
    int desde = 0, hasta = 0;
    QStringList valores;
    bool cumple(const QString& registro) const {
        const QString t = registro.mid(desde - 1, hasta - desde + 1);
        for (const QString& v : valores)
            if (v.isEmpty() ? t.trimmed().isEmpty() : t == v) return true;
        return false;
    }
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
};

struct Listas {
    QHash<QString, QStringList> listas;
    QHash<QString, QStringList> leyendas;
    QList<Selector> selectores;
    QList<Campo> campos;
    QStringList fallos;
};

const Listas& ListasDe(const QString& modelo);

QString Texto(const QString& modelo) {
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

// "desde-hasta=valor,valor" (or one position): the positions and the texts they may hold,
// "blanco" for blanks.
bool LeerCondicion(const QString& token, Condicion& c) {
    const qsizetype igual = token.indexOf(u'=');
    if (igual <= 0 || !Posiciones(token.left(igual), c.desde, c.hasta)) return false;
    for (const QString& v : token.mid(igual + 1).split(u','))
        c.valores << (v == u"blanco" ? QString() : v);
    return true;
}

// The values of one token of a list: a value, "blanco", a range of numbers ("01-52") written
// with the field's width, or a named list ("@provincias", "@349:paises").
bool Valores(const QString& modelo, const Listas& l, const QString& token, int longitud,
             QStringList& valores, QStringList& leyenda) {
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
        QString casilla;
        QString resto = linea;
        if (const qsizetype barra = linea.indexOf(u'|'); barra >= 0) {
            casilla = linea.mid(barra + 1).trimmed();
            resto = linea.left(barra);
        }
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
            l.leyendas.insert(p[1], leyenda);
        } else if (p.front() == u"registro" && p.size() >= 3) {
            Selector s{p[1], {}};
            for (int i = 2; i < p.size(); ++i) {
                Condicion c;
                if (!LeerCondicion(p[i], c)) {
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
                if (!LeerCondicion(p[i + 1], si)) {
                    fallo(QStringLiteral("condición que no se entiende: %1").arg(p[i + 1]));
                    continue;
                }
                c.si = si;
                i += 2;
            }
            bool bien = true;
            for (; i < p.size(); ++i) bien = bien && Valores(modelo, l, p[i], c.longitud, c.valores, c.leyenda);
            if (!bien || c.valores.isEmpty()) {
                fallo(QStringLiteral("valor que no se entiende"));
                continue;
            }
            if (std::none_of(l.selectores.cbegin(), l.selectores.cend(),
                             [&](const Selector& s) { return s.diseno == c.diseno; })) {
                fallo(QStringLiteral("el diseño %1 no tiene línea registro").arg(c.diseno));
                continue;
            }
            l.campos << c;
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

QString Parte(const QString& registro) {
    if (registro.startsWith(u'1')) return QString();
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
    QStringList errores;
    for (const RegistroConLugar& r : registros) {
        // The first design whose conditions the record meets.
        const auto s = std::find_if(l.selectores.cbegin(), l.selectores.cend(), [&](const Selector& x) {
            return std::all_of(x.condiciones.cbegin(), x.condiciones.cend(),
                               [&](const Condicion& c) { return c.cumple(r.registro); });
        });
        if (s == l.selectores.cend()) continue;
        QString lugar = r.lugar;
        if (const QString parte = Parte(r.registro); !parte.isEmpty())
            lugar = lugar.isEmpty() ? parte : lugar + QStringLiteral(": ") + parte;
        for (const Campo& c : l.campos) {
            if (c.diseno != s->diseno) continue;
            if (c.si && !c.si->cumple(r.registro)) continue;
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
                                     r.registro.mid(c.si->desde - 1, c.si->hasta - c.si->desde + 1).trimmed());
            }
            const QString donde = lugar.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(lugar);
            const QString tiene = valor.trimmed().isEmpty()
                                      ? QStringLiteral("está en blanco")
                                      : QStringLiteral("tiene «%1»").arg(valor.trimmed());
            errores << QStringLiteral(
                           "La casilla «%1»%2 %3: %4el diseño de la AEAT sólo admite %5.")
                           .arg(c.casilla, donde, tiene, condicion, Alternativas(c.leyenda));
        }
    }
    return errores;
}
