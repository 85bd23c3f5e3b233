#include "forms/engine/recalculo.h"

#include "core/rutinas_texto.h"
#include "core/tratar_error.h"
#include "forms/engine/errores_impreso.h"
#include "forms/engine/formato_campo.h"
#include "forms/engine/funciones_impreso.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/lenguaje_calculo.h"
#include "forms/engine/valores_defecto.h"
#include "forms/engine/valores_impreso.h"
#include "platform/text/formato.h"
#include "platform/ui/reloj.h"

#include <algorithm>

namespace {

void QuitarMarcaFijo(CampoImpreso& campo) {
    if (campo.IndiceCalculo != -1 && campo.ValorNume == 0 && campo.fijo()) campo.ValorAlfa.clear();
}

} // namespace

void AsignarValorCampo(CampoImpreso& campo, const QString& valor) {
    if (campo.esTexto()) {
        campo.ValorAlfa = valor;
        return;
    }
    if (!campo.esNumerico()) return;
    if (EstaEnBlanco(valor)) {
        campo.ValorNume = 0;
    } else if (campo.TipoCampo == u'X') {
        if (const auto numero = LeerNumero(valor)) campo.ValorNume = *numero;
    } else if (const auto importe = LeerImporte(valor)) {
        campo.ValorNume = importe->aDouble();
    } else if (LeerNumero(valor)) {
        throw ErrorImpreso(ErroresImpreso::Desbordamiento);
    }
    QuitarMarcaFijo(campo);
}

void AsignarValorCampo(CampoImpreso& campo, double valor) {
    if (campo.esTexto()) {
        campo.ValorAlfa = TextoDeNumero(valor);
        return;
    }
    if (!campo.esNumerico()) return;
    campo.ValorNume = campo.TipoCampo == u'X' ? valor : EnMoneda(valor);
    QuitarMarcaFijo(campo);
}

void AsignarValorCampo(CampoImpreso& campo, Importe valor) {
    if (campo.esTexto()) {
        campo.ValorAlfa = FormatearImporte(valor, u"General Number");
        return;
    }
    AsignarValorCampo(campo, valor.aDouble());
}

namespace {

// A default of kind "D" in the walk. The period, the check mark, the percentage and the period
// halves of model 111 are computed over any value; the others only fill a box that shows nothing
// and otherwise store back what it shows.
void AplicarDefecto(ImpresoCargado& impreso, CampoImpreso& campo, const DefinicionCalculo& d) {
    const ContextoImpreso& ctx = impreso.contexto;
    switch (d.forma.unicode()) {
    case u'T':
        AsignarValorCampo(campo, PeriodoDefecto(ctx));
        return;
    case u'X':
        AsignarValorCampo(campo, EvaluarCondicion(impreso, d.condicion));
        return;
    case u'%':
        if (impreso.ActividadCeutaMelilla == 1 && d.porcentajeCeutaMelilla) {
            // The import put the reduced amount of Ceuta and Melilla there: keep it.
            campo.ValorAlfa = QStringLiteral("F");
        } else if (!campo.fijo()) {
            AsignarValorCampo(campo, CalcularPorcentaje(impreso, d.porcentaje));
        }
        return;
    case u'1':
    case u'2':
        if (ctx.tag == u"T110") {
            AsignarValorCampo(campo, PartePeriodo(ctx.periodo, d.forma));
            return;
        }
        break;
    default:
        break;
    }
    if (!CampoSinValor(campo)) {
        // A number keeps only the decimals it shows. A date keeps its text: its display puts the
        // month first, and storing that back would swap day and month at every walk.
        if (campo.TipoCampo != u'F') AsignarValorCampo(campo, FormatoCampo(campo));
        return;
    }
    switch (d.forma.unicode()) {
    case u'M':
        AsignarValorCampo(campo, NombreDelMes(Hoy().month()));
        break;
    case u'D':
        AsignarValorCampo(campo, QString::number(Hoy().day()));
        break;
    case u'E':
        AsignarValorCampo(campo, ValorEjercicio(d.cuerpo.back()));
        break;
    default:
        AsignarValorCampo(campo, d.cuerpo);
        break;
    }
}

void EvaluarCampo(ImpresoCargado& impreso, CampoImpreso& campo, const DefinicionCalculo& d,
                  bool campoInicial) {
    switch (d.clase.unicode()) {
    case u'D':
        AplicarDefecto(impreso, campo, d);
        break;
    case u'C':
        if (d.datoConCondicion || CampoSinValor(campo))
            AsignarValorCampo(campo, DatoContribuyente(impreso, campo.NumCar, d.cuerpo));
        break;
    case u'F':
        campo.ValorNume = CalcularFormula(impreso, d.formula, campo.TipoCampo);
        break;
    case u'E':
        // What the user typed into a 003 or 052 box stays until a box before it changes.
        if (campoInicial && d.fijaAlEditar) break;
        if (d.funcionTexto)
            campo.ValorAlfa = CalcularFuncionTexto(impreso, d.funcion);
        else
            campo.ValorNume = CalcularFuncionEspecial(impreso, d.funcion);
        break;
    default:
        break;
    }
}

} // namespace

bool RecalcularModelo(ImpresoCargado& impreso, int hojaInicio, int slotInicio,
                      DibujoRecalculo* dibujo) {
    hojaInicio = std::max(hojaInicio, 1);
    slotInicio = std::max(slotInicio, 0);
    bool dibujar = dibujo != nullptr;
    for (int hoja = hojaInicio; hoja <= impreso.numeroHojas(); ++hoja) {
        for (int slot = hoja == hojaInicio ? slotInicio : 0; slot < kCamposHoja; ++slot) {
            CampoImpreso& campo = impreso.Hojas(hoja, slot);
            if (campo.vacio()) break;
            const DefinicionCalculo* d = impreso.definicion(campo);
            if (!d) continue;
            const bool inicial = hoja == hojaInicio && slot == slotInicio;
            const bool hecho =
                ConReintento(QStringLiteral("Recalcular modelo"), QString(), QString(),
                             [&] { EvaluarCampo(impreso, campo, *d, inicial); });
            if (!hecho) return false;
            if (dibujar) dibujo->dibujarCampo(campo);
        }
        dibujar = false;
    }
    if (dibujo) dibujo->terminar();
    return true;
}

QString FormulaCampo(const ImpresoCargado& impreso, const CampoImpreso& campo) {
    const DefinicionCalculo* d = impreso.definicion(campo);
    return d && d->clase == u'C' ? d->cuerpo : QString();
}

void RecalcularDependientes(ImpresoCargado& impreso, const QString& cuerpo, const QString& valor) {
    if (cuerpo.contains(u'+')) return;
    for (int hoja = 1; hoja <= impreso.numeroHojas(); ++hoja) {
        for (int slot = 0; slot < kCamposHoja; ++slot) {
            CampoImpreso& campo = impreso.Hojas(hoja, slot);
            if (campo.vacio()) break;
            const DefinicionCalculo* d = impreso.definicion(campo);
            if (d && d->clase == u'C' && d->cuerpo == cuerpo) AsignarValorCampo(campo, valor);
        }
    }
}
