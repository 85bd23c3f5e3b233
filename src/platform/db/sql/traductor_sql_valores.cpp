#include "platform/db/sql/traductor_sql_compilador.h"
#include "platform/db/sql/traductor_sql_errores.h"
#include "platform/text/decimal.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"

#include <QDate>
#include <cmath>

namespace SqlJet::detalle {

using namespace Qt::StringLiterals;

Clase ClaseDeTipo(int tipoCampo) {
    switch (tipoCampo) {
    case TipoCampo::SiNo:
        return Clase::Booleano;
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo:
        return Clase::Entero;
    case TipoCampo::Moneda:
        return Clase::Moneda;
    case TipoCampo::Simple:
    case TipoCampo::Doble:
        return Clase::Doble;
    case TipoCampo::Fecha:
        return Clase::Fecha;
    case TipoCampo::Texto:
    case TipoCampo::Memo:
    case TipoCampo::Guid:
        return Clase::Texto;
    case TipoCampo::Binario:
    case TipoCampo::ObjetoOle:
        return Clase::Binario;
    default:
        return Clase::Desconocido;
    }
}

int TipoDeClase(Clase clase) {
    switch (clase) {
    case Clase::Booleano:
        return TipoCampo::SiNo;
    case Clase::Entero:
        return TipoCampo::Largo;
    case Clase::Doble:
        return TipoCampo::Doble;
    case Clase::Moneda:
        return TipoCampo::Moneda;
    case Clase::Fecha:
        return TipoCampo::Fecha;
    case Clase::Texto:
        return TipoCampo::Texto;
    case Clase::Binario:
        return TipoCampo::ObjetoOle;
    default:
        return 0;
    }
}

bool EsNumerica(Clase clase) {
    return clase == Clase::Entero || clase == Clase::Doble || clase == Clase::Moneda;
}

Valor Hacer(QString sql, Clase clase, int prec, std::initializer_list<const Valor*> partes) {
    Valor v;
    v.sql = std::move(sql);
    v.clase = clase;
    v.prec = prec;
    for (const Valor* p : partes)
        v.agregado = v.agregado || p->agregado;
    return v;
}

namespace {

bool SinDecimalesDeMas(const QString& numero) {
    const qsizetype punto = numero.indexOf(u'.');
    return !numero.contains(u'e', Qt::CaseInsensitive) &&
           (punto < 0 || numero.size() - punto - 1 <= 4);
}

// The literal in ten-thousandths; exacto refuses a literal that would need rounding.
std::optional<qint64> Escalar(const QString& numero, bool exacto) {
    if (exacto && !SinDecimalesDeMas(numero)) return std::nullopt;
    if (const auto i = Importe::desdeTexto(numero)) return i->diezmilesimas();
    bool ok = false;
    const double d = numero.toDouble(&ok);
    if (!ok) return std::nullopt;
    if (const auto i = Importe::desdeDouble(d)) return i->diezmilesimas();
    return std::nullopt;
}

Valor LiteralNumero(const QString& texto) {
    const bool entero = !texto.contains(u'.') && !texto.contains(u'e', Qt::CaseInsensitive);
    Valor v = Hacer(texto, entero ? Clase::Entero : Clase::Doble,
                    texto.startsWith(u'-') ? Prec::Unario : Prec::Atomo);
    v.literal = Valor::Literal::Numero;
    v.textoLiteral = texto;
    return v;
}

Valor LiteralMoneda(qint64 diezmilesimas) {
    return Hacer(QString::number(diezmilesimas), Clase::Moneda,
                 diezmilesimas < 0 ? Prec::Unario : Prec::Atomo);
}

Valor LiteralFecha(const QString& iso) {
    Valor v = Hacer(Cadena(iso), Clase::Fecha);
    v.literal = Valor::Literal::Fecha;
    v.textoLiteral = iso;
    return v;
}

// The engine's date serial: days since 30 December 1899, the time as a fraction.
double SerialDeIso(const QString& iso) {
    const QDate fecha = QDate::fromString(iso.left(10), QStringLiteral("yyyy-MM-dd"));
    double serial = static_cast<double>(QDate(1899, 12, 30).daysTo(fecha));
    if (iso.size() > 10) {
        const QTime hora = QTime::fromString(iso.mid(11), QStringLiteral("HH:mm:ss"));
        serial += hora.msecsSinceStartOfDay() / 86400000.0;
    }
    return serial;
}

QString TextoNumeroPlano(double valor) {
    return NumeroDecimal::desdeDouble(valor).texto();
}

} // namespace

void Compilador::tipoParametro(int indice, int tipoCampo) {
    if (indice >= 0 && indice < parametros_.size() && tipoCampo != 0)
        parametros_[indice] = tipoCampo;
}

QString Compilador::envolver(const Valor& v, int prec) const {
    return v.prec < prec ? u'(' + v.sql + u')' : v.sql;
}

Valor Compilador::desescalar(Valor v) {
    if (v.clase != Clase::Moneda) return v;
    return Hacer(envolver(v, Prec::Producto) + u" / 10000.0", Clase::Doble, Prec::Producto, {&v});
}

Valor Compilador::comoNumero(Valor v) {
    switch (v.clase) {
    case Clase::Moneda:
        return desescalar(v);
    case Clase::Booleano:
        if (v.literal == Valor::Literal::Verdadero) return LiteralNumero(u"-1"_s);
        if (v.literal == Valor::Literal::Falso) return LiteralNumero(u"0"_s);
        // The engine's True is -1.
        return Hacer(u'-' + envolver(v, Prec::Unario), Clase::Entero, Prec::Unario, {&v});
    case Clase::Texto:
        if (v.literal == Valor::Literal::Cadena) {
            const auto n = LeerNumero(v.textoLiteral);
            if (!n) throw ErrorDeSql(ErrorSql::TiposNoCoinciden);
            return LiteralNumero(TextoNumeroPlano(*n));
        }
        return Hacer(u"jet_cdbl("_s + v.sql + u')', Clase::Doble, Prec::Atomo, {&v});
    case Clase::Fecha:
        if (v.literal == Valor::Literal::Fecha)
            return LiteralNumero(TextoNumeroPlano(SerialDeIso(v.textoLiteral)));
        return Hacer(u"(julianday("_s + v.sql + u") - 2415018.5)", Clase::Doble, Prec::Atomo, {&v});
    default:
        return v;
    }
}

Valor Compilador::comoTexto(Valor v) {
    switch (v.clase) {
    case Clase::Texto:
    case Clase::Nulo:
    case Clase::Desconocido:
    case Clase::Binario:
        return v;
    default:
        break;
    }
    if (v.literal == Valor::Literal::Numero) {
        QString t = v.textoLiteral;
        t.replace(u'.', u',');
        Valor r = Hacer(Cadena(t), Clase::Texto);
        r.literal = Valor::Literal::Cadena;
        r.textoLiteral = t;
        return r;
    }
    if (v.clase == Clase::Entero)
        return Hacer(u"CAST("_s + v.sql + u" AS TEXT)", Clase::Texto, Prec::Atomo, {&v});
    return Hacer(u"jet_texto("_s + v.sql + u", " + QString::number(TipoDeClase(v.clase)) + u')',
                 Clase::Texto, Prec::Atomo, {&v});
}

Valor Compilador::comoFecha(Valor v) {
    switch (v.clase) {
    case Clase::Fecha:
    case Clase::Nulo:
        return v;
    case Clase::Desconocido:
        if (v.literal == Valor::Literal::Parametro) {
            tipoParametro(v.parametro, TipoCampo::Fecha);
            v.clase = Clase::Fecha;
            v.tipoCampo = TipoCampo::Fecha;
        }
        return v;
    default:
        break;
    }
    if (v.literal == Valor::Literal::Cadena) {
        const auto iso = FechaIsoDeTexto(v.textoLiteral);
        if (!iso) throw ErrorDeSql(ErrorSql::TiposNoCoinciden);
        return LiteralFecha(*iso);
    }
    if (v.clase == Clase::Moneda) v = desescalar(v);
    return Hacer(u"jet_cdate("_s + v.sql + u')', Clase::Fecha, Prec::Atomo, {&v});
}

Valor Compilador::convertirA(Valor v, int tipoCampo) {
    const Clase destino = ClaseDeTipo(tipoCampo);
    if (v.clase == Clase::Nulo || destino == Clase::Desconocido || destino == Clase::Binario)
        return v;
    if (v.literal == Valor::Literal::Parametro) {
        tipoParametro(v.parametro, tipoCampo);
        v.clase = destino;
        v.tipoCampo = tipoCampo;
        return v;
    }
    switch (destino) {
    case Clase::Moneda:
        if (v.clase == Clase::Moneda) return v;
        if (v.literal == Valor::Literal::Numero) {
            if (const auto e = Escalar(v.textoLiteral, false)) return LiteralMoneda(*e);
            throw ErrorDeSql(ErrorSql::TiposNoCoinciden);
        }
        if (v.literal == Valor::Literal::Cadena) {
            const auto i = LeerImporte(v.textoLiteral);
            if (!i) throw ErrorDeSql(ErrorSql::TiposNoCoinciden);
            return LiteralMoneda(i->diezmilesimas());
        }
        if (v.clase == Clase::Entero)
            return Hacer(envolver(v, Prec::Producto) + u" * 10000", Clase::Moneda, Prec::Producto,
                         {&v});
        if (v.clase == Clase::Booleano) v = comoNumero(v);
        return Hacer(u"jet_moneda("_s + v.sql + u')', Clase::Moneda, Prec::Atomo, {&v});
    case Clase::Booleano:
        if (v.clase == Clase::Booleano) return v;
        if (v.literal == Valor::Literal::Numero) {
            const bool cero = v.textoLiteral.toDouble() == 0;
            return Hacer(cero ? u"0"_s : u"1"_s, Clase::Booleano);
        }
        v = comoNumero(v);
        return Hacer(envolver(v, Prec::Comparacion + 1) + u" <> 0", Clase::Booleano,
                     Prec::Comparacion, {&v});
    case Clase::Entero:
        if (v.clase == Clase::Entero) return v;
        if (v.literal == Valor::Literal::Numero) {
            // Rounding to even, as the engine stores a number with decimals in an integer field.
            return LiteralNumero(
                QString::number(static_cast<qint64>(std::nearbyint(v.textoLiteral.toDouble()))));
        }
        v = comoNumero(v);
        if (v.clase == Clase::Entero) return v;
        return Hacer(u"jet_clng("_s + v.sql + u')', Clase::Entero, Prec::Atomo, {&v});
    case Clase::Doble:
        return comoNumero(v);
    case Clase::Fecha:
        return comoFecha(v);
    case Clase::Texto:
        return comoTexto(v);
    default:
        return v;
    }
}

void Compilador::adaptar(Valor& lado, const Valor& otro) {
    if (lado.literal == Valor::Literal::No || otro.clase == Clase::Nulo ||
        otro.clase == Clase::Desconocido)
        return;
    if (lado.literal == Valor::Literal::Parametro) {
        tipoParametro(lado.parametro, otro.tipo());
        lado.clase = otro.clase;
        lado.tipoCampo = otro.tipo();
        return;
    }
    switch (otro.clase) {
    case Clase::Moneda:
        if (lado.literal == Valor::Literal::Numero) {
            // Exactly scaled, so that an index on the money column still serves.
            if (const auto e = Escalar(lado.textoLiteral, true)) lado = LiteralMoneda(*e);
        } else if (lado.literal == Valor::Literal::Cadena) {
            const auto i = LeerImporte(lado.textoLiteral);
            if (!i) throw ErrorDeSql(ErrorSql::TiposNoCoinciden);
            lado = LiteralMoneda(i->diezmilesimas());
        }
        break;
    case Clase::Fecha:
        if (lado.literal == Valor::Literal::Cadena) {
            const auto iso = FechaIsoDeTexto(lado.textoLiteral);
            if (!iso) throw ErrorDeSql(ErrorSql::TiposNoCoinciden);
            lado = LiteralFecha(*iso);
        }
        break;
    case Clase::Booleano:
        // The engine's True is -1; stored Yes/No values are 1.
        if (lado.literal == Valor::Literal::Numero && lado.textoLiteral.toDouble() == -1)
            lado = Hacer(u"1"_s, Clase::Booleano);
        else if (lado.literal == Valor::Literal::Numero && lado.textoLiteral.toDouble() == 0)
            lado = Hacer(u"0"_s, Clase::Booleano);
        break;
    default:
        break;
    }
}

void Compilador::igualar(Valor& a, Valor& b) {
    adaptar(a, b);
    adaptar(b, a);
    auto unLado = [this](Valor& x, Valor& y) {
        if (x.clase == Clase::Moneda && y.clase != Clase::Moneda &&
            (EsNumerica(y.clase) || y.clase == Clase::Booleano)) {
            x = desescalar(x);
            y = comoNumero(y);
        } else if (x.clase == Clase::Booleano &&
                   (y.clase == Clase::Entero || y.clase == Clase::Doble)) {
            x = comoNumero(x);
        } else if (x.clase == Clase::Fecha && y.clase == Clase::Texto) {
            y = comoFecha(y);
        } else if (x.clase == Clase::Fecha && EsNumerica(y.clase)) {
            x = comoNumero(x);
            y = comoNumero(y);
        }
    };
    unLado(a, b);
    unLado(b, a);
}

void Compilador::unificar(Valor& a, Valor& b) {
    // A text that is no amount or date next to one (IIf(..., Fecha, "")) makes both texts.
    auto textoSuelto = [](const Valor& x, const Valor& y) {
        if (y.literal != Valor::Literal::Cadena) return false;
        if (x.clase == Clase::Moneda) return !LeerImporte(y.textoLiteral).has_value();
        return x.clase == Clase::Fecha && !FechaIsoDeTexto(y.textoLiteral).has_value();
    };
    if (textoSuelto(a, b) || textoSuelto(b, a)) {
        a = comoTexto(a);
        b = comoTexto(b);
        return;
    }
    igualar(a, b);
    if (a.clase == Clase::Nulo || b.clase == Clase::Nulo || a.clase == b.clase) return;
    if (a.clase == Clase::Texto || b.clase == Clase::Texto) {
        a = comoTexto(a);
        b = comoTexto(b);
    }
}

} // namespace SqlJet::detalle
