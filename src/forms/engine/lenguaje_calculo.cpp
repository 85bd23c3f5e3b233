#include "forms/engine/lenguaje_calculo.h"

#include "core/globales.h"
#include "core/tratar_error.h"
#include "forms/engine/errores_impreso.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/valores_impreso.h"
#include "platform/text/texto_telematico.h"
#include "platform/ui/reloj.h"

double CalcularFormula(const ImpresoCargado& impreso, QStringView cuerpo, QChar tipoCampo) {
    return CalcularFormula(impreso, Formula::Leer(cuerpo), tipoCampo);
}

namespace {

// The terms strictly left to right, over doubles or over exact quantities.
template <typename Numero, typename Convertir>
Numero Encadenar(const ImpresoCargado& impreso, const Formula& formula, Convertir convertir) {
    Numero r = Numero(0);
    for (const TerminoFormula& t : formula.terminos) {
        const Numero v = convertir(impreso.campo(t.referencia).ValorNume);
        switch (t.operador) {
        case u'+':
            r = r + v;
            break;
        case u'-':
            r = r - v;
            break;
        case u'*':
            r = r * v;
            break;
        case u'%':
            r = r * v / Numero(100);
            break;
        default:
            break;
        }
    }
    return r;
}

} // namespace

double CalcularFormula(const ImpresoCargado& impreso, const Formula& formula, QChar tipoCampo) {
    const auto resultado = ConReintento(
        QStringLiteral("Calcular formula"), QStringLiteral("Calcular Formular()"), QString(), [&] {
            if (tipoCampo == u'D') {
                const double r = Encadenar<double>(impreso, formula, [](double v) { return v; });
                return formula.noNegativo && r < 0 ? 0 : r;
            }
            // Money: exact products and percentages, rounded once to the cent.
            const CantidadExacta r = Encadenar<CantidadExacta>(impreso, formula, Exacto);
            return formula.noNegativo && r.esNegativo() ? 0 : EnCentimos(r);
        });
    return resultado.value_or(0);
}

namespace {

bool Cumple(const ImpresoCargado& impreso, const EslabonCondicion& e) {
    switch (e.prueba) {
    case u'X':
        return !EstaEnBlanco(impreso.campo(e.referencia).ValorAlfa);
    case u'B':
        return EstaEnBlanco(impreso.campo(e.referencia).ValorAlfa);
    case u'P':
        return impreso.campo(e.referencia).ValorNume > 0;
    case u'N':
        return impreso.campo(e.referencia).ValorNume < 0;
    case u'0':
        return impreso.campo(e.referencia).ValorNume == 0;
    case u'D':
        return impreso.campo(e.referencia).ValorNume != 0;
    default:
        return false;
    }
}

} // namespace

QString EvaluarCondicion(const ImpresoCargado& impreso, QStringView cadena) {
    return EvaluarCondicion(impreso, Condicion::Leer(cadena));
}

QString EvaluarCondicion(const ImpresoCargado& impreso, const Condicion& condicion) {
    for (const EslabonCondicion& e : condicion.eslabones) {
        if (!Cumple(impreso, e)) return QStringLiteral(" ");
    }
    return condicion.marca;
}

Importe CalcularPorcentaje(const ImpresoCargado& impreso, QStringView texto) {
    return CalcularPorcentaje(impreso, Porcentaje::Leer(texto));
}

Importe CalcularPorcentaje(const ImpresoCargado& impreso, const Porcentaje& porcentaje) {
    const CantidadExacta base = Exacto(impreso.campo(porcentaje.base).ValorNume);
    CantidadExacta tasa;
    if (porcentaje.tasaEnCampo)
        tasa = Exacto(impreso.campo(porcentaje.campoTasa).ValorNume) / 100;
    else if (porcentaje.tasa)
        tasa = *porcentaje.tasa;
    else
        throw ErrorImpreso(ErroresImpreso::TiposNoCoinciden);
    const CantidadExacta resultado = base * tasa;
    if (porcentaje.noNegativo && resultado.esNegativo()) return Importe();
    return resultado.alCentimo();
}

QString ValorEjercicio(QChar caracter) {
    const QChar c = caracter.toUpper();
    if (c == u'S') return QString::number(Hoy().year());
    const QString anyo = QString::number(kAnyoFiscal);
    if (c == u'0') return anyo;
    if (c >= u'1' && c <= u'9') {
        const QString separador(c.unicode() - u'0', u' ');
        QString texto;
        for (const QChar d : anyo) {
            if (!texto.isEmpty()) texto += separador;
            texto += d;
        }
        return texto;
    }
    throw ErrorImpreso(ErroresImpreso::TiposNoCoinciden);
}

namespace {

QString Campo(const RegistroDatos& registro, const QString& nombre) {
    return TextoDeValor(registro.campo(nombre));
}

bool FormularioDePeriodos(const QString& tag) {
    if (tag.size() <= 3) return false;
    const QStringView modelo = QStringView(tag).mid(1, 3);
    return modelo == u"303" || modelo == u"340" || modelo == u"115";
}

} // namespace

QString NombreDelContribuyente(const RegistroDatos& r, bool soloBlancos) {
    const QString nombre = Campo(r, QStringLiteral("Nombre"));
    QString apellido1 = Campo(r, QStringLiteral("Apellido1"));
    const QString apellido2 = Campo(r, QStringLiteral("Apellido2"));
    // The files name a person as their designs ask and keep a company's name whole.
    if (soloBlancos)
        return NombreTelematico(ApellidosYNombre(apellido1, apellido2, nombre, true),
                                NifDeEntidad(Campo(r, QStringLiteral("Nif"))));
    if (EstaEnBlanco(nombre)) {
        // A legal person: its whole name is in Apellido1, its legal form after a comma.
        const qsizetype coma = apellido1.indexOf(u',');
        if (coma >= 0) apellido1[coma] = u' ';
        return apellido1;
    }
    return ApellidosYNombre(apellido1, apellido2, nombre);
}

QString DatoContribuyente(const ImpresoCargado& impreso, int numCar, QStringView cuerpo) {
    const ContextoImpreso& ctx = impreso.contexto;
    if (cuerpo == u"098") return NombreDelContribuyente(ctx.registroContribuyente());

    if (FormularioDePeriodos(ctx.tag) &&
        (cuerpo == u"65" || cuerpo == u"66" || cuerpo == u"45" || cuerpo == u"46")) {
        const bool trimestral = ctx.trimestral();
        const QString& periodo = ctx.periodo;
        if (cuerpo == u"65") {
            const QString iva = Campo(ctx.registroContribuyente(), QStringLiteral("IvaMensual"));
            return Recortar(iva) == u"Sí" ? QStringLiteral("X") : QString();
        }
        if (cuerpo == u"66") return trimestral ? QStringLiteral("X") : QString();
        if (cuerpo == u"45") {
            if (trimestral) return periodo;
            return periodo.size() < 2 ? QStringLiteral("0") : periodo.left(1);
        }
        if (trimestral) return QStringLiteral("T");
        return periodo.size() == 1 ? periodo : periodo.mid(1, 1);
    }

    const qsizetype barra = cuerpo.indexOf(u'|');
    if (barra >= 0) {
        const QString cadena = u'*' + cuerpo.mid(barra + 1).toString();
        if (EvaluarCondicion(impreso, QStringView(cadena)) != u"*") return QString();
        cuerpo = cuerpo.left(barra);
    }
    const RegistroDatos& registro = ctx.registroTitular();
    QString texto;
    if (cuerpo.contains(u'+')) {
        for (const QStringView item : cuerpo.split(u'+')) {
            if (item.startsWith(u'@'))
                texto += item.mid(1);
            else
                texto += Campo(registro, item.toString());
        }
    } else {
        texto = Campo(registro, cuerpo.toString());
    }
    if (numCar < 0) throw ErrorImpreso(ErroresImpreso::LlamadaNoValida);
    // A NIF is never cut to its box, which would make it another: one longer than the box is
    // named by the file that carries it.
    if (cuerpo == u"Nif") return Recortar(QStringView(texto)).toString();
    return Recortar(QStringView(texto).left(numCar)).toString();
}
