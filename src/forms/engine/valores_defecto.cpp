#include "forms/engine/valores_defecto.h"

#include "core/rutinas_texto.h"
#include "forms/engine/errores_impreso.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/lenguaje_calculo.h"
#include "forms/engine/valores_impreso.h"
#include "platform/text/formato.h"
#include "platform/ui/reloj.h"

QString PeriodoDefecto(const ContextoImpreso& contexto) {
    const QString& periodo = contexto.periodo;
    if (contexto.tag == u"T349" && periodo.size() == 1)
        return periodo == u"A" ? QStringLiteral("0A") : periodo + u'T';
    return periodo;
}

QString PeriodoAlCargar(const ContextoImpreso& contexto) {
    const QString periodo = contexto.periodo.trimmed().toUpper();
    if (contexto.modelo != u"349") return periodo;
    const QString iva =
        TextoDeValor(contexto.registroContribuyente().campo(QStringLiteral("IvaMensual")));
    if (Recortar(iva) == u"No") return periodo == u"A" ? QStringLiteral("0A") : periodo + u'T';
    return periodo.size() == 1 ? u'0' + periodo : periodo;
}

QString PartePeriodo(const QString& periodo, QChar parte) {
    if (parte == u'1') return periodo.size() == 1 ? periodo : periodo.left(1);
    return periodo.size() == 1 ? QStringLiteral("T") : periodo.right(1);
}

namespace {

// A numeric box's starting value: X keeps every decimal, the other types are money.
void PonerNumero(CampoImpreso& campo, const QString& texto) {
    if (campo.TipoCampo == u'X') {
        const auto numero = LeerNumero(texto);
        if (!numero) throw ErrorImpreso(ErroresImpreso::TiposNoCoinciden);
        campo.ValorNume = *numero;
        return;
    }
    const auto importe = LeerImporte(texto);
    if (!importe) {
        throw ErrorImpreso(LeerNumero(texto) ? ErroresImpreso::Desbordamiento
                                             : ErroresImpreso::TiposNoCoinciden);
    }
    campo.ValorNume = importe->aDouble();
}

QString TextoDefecto(ImpresoCargado& impreso, const DefinicionCalculo& d) {
    const ContextoImpreso& ctx = impreso.contexto;
    const QString& cuerpo = d.cuerpo;
    switch (d.forma.unicode()) {
    case u'T':
        return PeriodoAlCargar(ctx);
    case u'M':
        return NombreDelMes(Hoy().month());
    case u'D':
        return QString::number(Hoy().day());
    case u'E':
        return ValorEjercicio(cuerpo.back());
    case u'X':
        return EvaluarCondicion(impreso, d.condicion);
    default:
        break;
    }
    if (cuerpo == u"1T" || cuerpo == u"2T") return PartePeriodo(ctx.periodo, cuerpo[0]);
    return cuerpo;
}

} // namespace

void ValorInicialCampo(ImpresoCargado& impreso, CampoImpreso& campo) {
    const DefinicionCalculo* d = impreso.definicion(campo);
    if (!d) return;
    if (d->clase == u'C') {
        const QString dato = DatoContribuyente(impreso, campo.NumCar, d->cuerpo);
        if (campo.esTexto())
            campo.ValorAlfa = dato;
        else
            PonerNumero(campo, LeerNumero(dato) ? dato : QStringLiteral("0"));
        return;
    }
    if (d->clase != u'D') return;
    if (d->forma == u'%') {
        const Importe importe = CalcularPorcentaje(impreso, d->porcentaje);
        if (campo.esTexto())
            campo.ValorAlfa = FormatearImporte(importe, u"General Number");
        else
            campo.ValorNume = importe.aDouble();
        return;
    }
    const QString texto = TextoDefecto(impreso, *d);
    if (campo.esTexto())
        campo.ValorAlfa = texto;
    else
        PonerNumero(campo, texto);
}
