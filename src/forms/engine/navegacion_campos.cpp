#include "forms/engine/navegacion_campos.h"

#include "core/rutinas_texto.h"
#include "forms/engine/formato_campo.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/lenguaje_calculo.h"
#include "forms/engine/valores_defecto.h"
#include "forms/engine/valores_impreso.h"
#include "platform/text/formato.h"
#include "platform/ui/reloj.h"

#include <cmath>

namespace {

bool Accesible(const ImpresoCargado& impreso, int hoja, int slot) {
    const CampoImpreso& c = impreso.Hojas(hoja, slot);
    return !c.vacio() && c.Accesible;
}

int BuscarAdelante(const ImpresoCargado& impreso, int hoja, int desde) {
    for (int slot = std::max(desde, 0); slot < kCamposHoja; ++slot)
        if (Accesible(impreso, hoja, slot)) return slot;
    return -1;
}

int BuscarAtras(const ImpresoCargado& impreso, int hoja, int desde) {
    for (int slot = std::min(desde, kCamposHoja - 1); slot >= 0; --slot)
        if (Accesible(impreso, hoja, slot)) return slot;
    return -1;
}

} // namespace

BusquedaCampo CampoSiguiente(const ImpresoCargado& impreso, int hoja, int slot) {
    if (const int hallado = BuscarAdelante(impreso, hoja, slot); hallado >= 0) return {hallado};
    // Past the end: back from the last slot, once.
    return {BuscarAtras(impreso, hoja, kCamposHoja - 1), true,
            BusquedaCampo::Desplazar::AlFinal};
}

BusquedaCampo CampoAnterior(const ImpresoCargado& impreso, int hoja, int slot) {
    if (slot >= 0)
        if (const int hallado = BuscarAtras(impreso, hoja, slot); hallado >= 0) return {hallado};
    return {BuscarAdelante(impreso, hoja, 0), true, BusquedaCampo::Desplazar::AlPrincipio};
}

CampoPulsado CampoEnPunto(const ImpresoCargado& impreso, int hoja, double x, double y,
                          int desplazamientoX, int desplazamientoY) {
    CampoPulsado r;
    for (int slot = 0; slot < kCamposHoja; ++slot) {
        const CampoImpreso& c = impreso.Hojas(hoja, slot);
        if (c.vacio()) break;
        const double izquierda = desplazamientoX + c.PCurrX;
        const double arriba = desplazamientoY + c.PCurrY;
        if (x < izquierda || x > izquierda + c.PAncho || y < arriba || y > arriba + c.PAlto)
            continue;
        if (!c.Accesible) {
            r.pitido = true;
            continue;
        }
        r.slot = slot;
        return r;
    }
    return r;
}

QString TextoEdicion(ImpresoCargado& impreso, const CampoImpreso& campo,
                     bool cargarDatosContribuyente) {
    const QString mostrado = FormatoCampo(campo);
    const DefinicionCalculo* d = impreso.definicion(campo);
    if (!d) {
        if (campo.TipoCampo == u'N' || campo.TipoCampo == u'P')
            return FormatearNumero(campo.ValorNume, u"0.00");
        return mostrado;
    }
    const bool enBlanco = EstaEnBlanco(mostrado);
    switch (d->clase.unicode()) {
    case u'C':
        if (cargarDatosContribuyente && (enBlanco || d->cuerpo.contains(u'|')))
            return DatoContribuyente(impreso, campo.NumCar, d->cuerpo);
        return mostrado;
    case u'D':
        switch (d->forma.unicode()) {
        case u'T':
            return PeriodoDefecto(impreso.contexto);
        case u'X':
            return EvaluarCondicion(impreso, d->condicion);
        case u'%':
            if (campo.fijo()) return FormatearNumero(campo.ValorNume, u"0.00");
            return FormatearImporte(CalcularPorcentaje(impreso, d->porcentaje), u"0.00");
        case u'M':
            return enBlanco ? NombreDelMes(Hoy().month()) : mostrado;
        case u'D':
            return enBlanco ? QString::number(Hoy().day()) : mostrado;
        case u'E':
            return enBlanco ? ValorEjercicio(d->cuerpo.back()) : mostrado;
        default:
            return enBlanco ? d->cuerpo : mostrado;
        }
    default:
        // Special functions and anything else: the box's own value, so that the edit box never
        // carries the previous box's text into this one.
        return mostrado;
    }
}

bool TeclaFijaCampo(QChar tecla) {
    return (tecla >= u'0' && tecla <= u'9') || tecla == u',' || tecla == u'.' || tecla == u'-';
}

Tecleo FiltrarTecla(QChar tecla, const TextoCampo& campo, QChar tipo) {
    if (tecla == Caracter::Intro) return {QChar(), campo};
    switch (tipo.unicode()) {
    case u'n':
        return {TeclaNumerica(tecla), campo};
    case u'N':
        // The edit boxes carry no format code: a comma typed first gives "0," and no zeros.
        return TeclaDecimal(tecla, campo, QString());
    case u'P':
    case u'D':
    case u'X':
        return {FiltrarDecimal(campo.texto, tecla), campo};
    case u'L':
        return {QChar(), campo};
    default:
        return {tecla, campo};
    }
}

bool IPresentarvalor1(const CampoImpreso& campo, QStringList& lineas) {
    const QString texto = FormatoCampo(campo);
    const int linea = static_cast<int>(std::floor(campo.PCurrY / 255.0 + 0.5));
    const int columna = campo.PCurrX / 150 + 1;
    const int largo = std::max<int>(campo.NumCar, 0);
    QString valor;
    if (campo.esNumerico())
        valor = texto.size() > largo ? texto.right(largo) : texto.rightJustified(largo);
    else if (campo.esTexto())
        valor = texto.left(largo).leftJustified(largo);
    else
        valor = texto;
    if (linea < 1 || linea > lineas.size()) return false;
    QString& destino = lineas[linea - 1];
    if (columna < 1 || columna > destino.size()) return false;
    const int cabe = std::min<int>(static_cast<int>(valor.size()),
                                   static_cast<int>(destino.size()) - (columna - 1));
    destino.replace(columna - 1, cabe, valor.left(cabe));
    return true;
}

int AlturaAyuda(const QString& texto) {
    const auto lineas = texto.split(QStringLiteral("\r\n")).size();
    return lineas > 4 ? static_cast<int>(lineas - 1) * 200 + 550 : 1700;
}

int DesplazarHoja(int valor, int maximo, int paso, int arribaEdicion, int altoEdicion,
                  int altoMarco) {
    paso = std::max(paso, 1);
    // Each way ends at 0 or at the maximum; the bound keeps a frame lower than a box from
    // sending the page up and down for ever.
    for (int vueltas = 2 * (maximo / paso + 2); vueltas > 0; --vueltas) {
        const int borde = arribaEdicion + altoEdicion - valor;
        if (borde < 250) {
            if (valor <= 0) break;
            valor = valor - paso > 0 ? valor - paso : 0;
        } else if (borde + 100 > altoMarco) {
            if (valor >= maximo) break;
            valor = valor + paso < maximo ? valor + paso : maximo;
        } else {
            break;
        }
    }
    return valor;
}
