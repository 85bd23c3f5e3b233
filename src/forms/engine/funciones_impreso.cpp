#include "forms/engine/funciones_impreso.h"

#include "forms/engine/errores_impreso.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/lenguaje_calculo.h"
#include "forms/engine/valores_impreso.h"

#include <cmath>

namespace {

class Argumentos {
public:
    Argumentos(const ImpresoCargado& impreso, const std::vector<Referencia>& refs)
        : impreso_(impreso), refs_(refs) {}

    const Referencia& ref(size_t i) const {
        if (i >= refs_.size()) throw ErrorImpreso(ErroresImpreso::Subindice);
        return refs_[i];
    }
    CampoImpreso& campo(size_t i) const {
        return const_cast<ImpresoCargado&>(impreso_).campo(ref(i));
    }
    double operator[](size_t i) const { return campo(i).ValorNume; }
    const QString& texto(size_t i) const { return campo(i).ValorAlfa; }
    size_t size() const { return refs_.size(); }

private:
    const ImpresoCargado& impreso_;
    const std::vector<Referencia>& refs_;
};

QString Campo(const RegistroDatos& registro, const char* nombre) {
    return TextoDeValor(registro.campo(QString::fromLatin1(nombre)));
}

// What a negative result of the last quarter becomes: "C" compensated, "D" refunded.
QString IvaTrimestre4(const ContextoImpreso& ctx) {
    return Recortar(Campo(ctx.registroContribuyente(), "IvaTrimestre4")).toString();
}

// The bank account joined with one blank between its parts. A part without value counts as
// empty, so that an account with an IBAN alone still shows.
QString CuentaBancaria(const ContextoImpreso& ctx) {
    const RegistroDatos& r = ctx.registroBanco();
    return Campo(r, "BancoIBAN") + u' ' + Campo(r, "BancoEntidad") + u' ' +
           Campo(r, "BancoOficina") + u' ' + Campo(r, "BancoDC") + u' ' + Campo(r, "BancoCuenta");
}

bool UltimoPeriodo(const Argumentos& a) {
    const QString marca = a.texto(0) + a.texto(1);
    return marca == u"4T" || marca == u"12";
}

double Codigo003(ImpresoCargado& impreso, const FuncionEspecial& f, const Argumentos& a) {
    CampoImpreso& t = a.campo(0);
    t.Accesible = true;
    double resultado = t.ValorNume;
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i] != 0) {
            t.Accesible = false;
            if (f.cola) resultado = CalcularFormula(impreso, *f.cola, u'N');
        }
    }
    if (t.Accesible) {
        t.ValorNume = 0;
        return 0;
    }
    return resultado;
}

double Codigo004(const ImpresoCargado& impreso, const Argumentos& a) {
    const Importe importe = ImporteDeDouble(a[0]);
    Importe base;
    Importe cuota;
    Importe tasa;
    EscalaGraBuscar(impreso.escala, importe, base, cuota, tasa);
    const Importe resto = importe - base;
    const double impuesto = EnCentimos(CantidadExacta(resto) * CantidadExacta(tasa) / 100);
    a.campo(1).ValorNume = cuota.aDouble();
    a.campo(2).ValorNume = resto.aDouble();
    a.campo(3).ValorNume = tasa.aDouble();
    a.campo(4).ValorNume = impuesto;
    return base.aDouble();
}

double Codigo005(const ImpresoCargado& impreso, const FuncionEspecial& f, const Argumentos& a) {
    int cuenta = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!EstaEnBlanco(a.texto(i))) ++cuenta;
    }
    const Argumentos destinos(impreso, f.destinos);
    for (size_t i = 0; i < destinos.size(); ++i)
        destinos.campo(i).ValorNume = cuenta;
    return cuenta;
}

double Codigo007(const Argumentos& a) {
    double v = EnCentimos(Exacto(a[0]) * Exacto(a[1]) / 100);
    if (a[2] != 0) v = EnCentimos(Exacto(v) * Exacto(a[2]));
    const Referencia& d = a.ref(3);
    if (!d.hojaLegible) throw ErrorImpreso(ErroresImpreso::TiposNoCoinciden);
    // Page 00 means no addend.
    return d.hoja >= 1 ? v + a[3] : v;
}

double Codigo009(const ImpresoCargado& impreso, const Argumentos& a) {
    const Referencia& s = a.ref(1);
    if (!s.numeroLegible) throw ErrorImpreso(ErroresImpreso::TiposNoCoinciden);
    const QString iva4 = IvaTrimestre4(impreso.contexto);
    if ((s.numero == 16 && iva4 == u"C") || (s.numero == 17 && iva4 == u"D"))
        return EnMoneda(-a[0] + a[2] - a[3] - a[4]);
    return 0;
}

} // namespace

double CalcularFuncionEspecial(ImpresoCargado& impreso, QStringView cuerpo) {
    return CalcularFuncionEspecial(impreso, FuncionEspecial::Leer(cuerpo));
}

double CalcularFuncionEspecial(ImpresoCargado& impreso, const FuncionEspecial& f) {
    const Argumentos a(impreso, f.argumentos);
    const ContextoImpreso& ctx = impreso.contexto;
    const QString& codigo = f.codigo;
    if (codigo == u"001" || codigo == u"002") {
        const double valor = a[0];
        if (valor >= 0) return 0;
        const bool trimestral = ctx.trimestral();
        const bool cuarto = ctx.periodo == u"4";
        const QString iva4 = IvaTrimestre4(ctx);
        if (codigo == u"001") {
            const bool compensa =
                (iva4 == u"C" && (!trimestral || cuarto)) || (trimestral && !cuarto);
            return compensa ? std::fabs(valor) : 0;
        }
        return iva4 == u"D" && (!trimestral || cuarto) ? std::fabs(valor) : 0;
    }
    if (codigo == u"003") return Codigo003(impreso, f, a);
    if (codigo == u"004") return Codigo004(impreso, a);
    if (codigo == u"005") return Codigo005(impreso, f, a);
    if (codigo == u"006") {
        const CantidadExacta diferencia = Exacto(a[0]) - Exacto(a[1]);
        return EnCentimos(a[2] == 0 ? diferencia : diferencia * Exacto(a[2]));
    }
    if (codigo == u"007") return Codigo007(a);
    if (codigo == u"008") return a[0] > a[1] ? a[0] : a[1];
    if (codigo == u"009") return Codigo009(impreso, a);
    if (codigo == u"010") {
        const Importe v = (Exacto(a[0]) * 18 / 100).alCentimo() - ImporteDeDouble(a[1]);
        return v < Importe() ? 0 : v.aDouble();
    }
    if (codigo == u"011") {
        const double v = a[0] - a[1];
        if (v > 0) return v > a[2] ? v - a[2] : 0;
        return v;
    }
    if (codigo == u"050") {
        if (UltimoPeriodo(a)) return 0;
        CantidadExacta v = Exacto(a[2]) - Exacto(a[3]);
        if (a[4] > 0) v = v * Exacto(a[4]);
        return a[5] == 0 ? 0 : EnCentimos(v * Exacto(a[5]) / 100);
    }
    if (codigo == u"051") {
        if (!UltimoPeriodo(a)) return 0;
        const CantidadExacta v = Exacto(a[2]) - (Exacto(a[3]) + Exacto(a[4]));
        return EnCentimos(a[5] == 0 ? v : v * Exacto(a[5]));
    }
    if (codigo == u"052") {
        CampoImpreso& campo = a.campo(0);
        if (EstaEnBlanco(impreso.campo(4, 57).ValorAlfa)) campo.ValorNume = 0;
        return campo.ValorNume;
    }
    return 0;
}

QString CalcularFuncionTexto(const ImpresoCargado& impreso, QStringView cuerpo) {
    return CalcularFuncionTexto(impreso, FuncionEspecial::Leer(cuerpo));
}

QString CalcularFuncionTexto(const ImpresoCargado& impreso, const FuncionEspecial& f) {
    const Argumentos a(impreso, f.argumentos);
    const ContextoImpreso& ctx = impreso.contexto;
    if (f.codigo == u"000") return a.texto(0);
    if (f.codigo == u"099") {
        if (a[0] <= 0) return QString();
        if (EstaEnBlanco(CuentaBancaria(ctx))) return QStringLiteral("Efectivo");
        const QString domicilia = Campo(ctx.registroContribuyente(), "domiciliapago");
        return Recortar(domicilia) == u"Sí" ? QStringLiteral("Domicilia pago")
                                            : QStringLiteral("Adeudo en cuenta");
    }
    if (f.codigo == u"999") {
        if (EvaluarCondicion(impreso, f.condicion) != u"*") return QString();
        const QString& texto = a.texto(0);
        return EstaEnBlanco(texto) ? CuentaBancaria(ctx) : texto;
    }
    return QString();
}
