#include "forms/engine/impreso_cargado.h"

#include "forms/engine/errores_impreso.h"
#include "forms/engine/valores_impreso.h"

#include <algorithm>

namespace {

[[noreturn]] void FueraDeIntervalo() {
    throw ErrorImpreso(ErroresImpreso::Subindice);
}

void ComprobarSlot(int slot) {
    if (slot < 0 || slot >= kSlotsHoja) FueraDeIntervalo();
}

} // namespace

ImpresoCargado::ImpresoCargado() {
    Vaciar();
}

void ImpresoCargado::comprobarHoja(int hoja) const {
    if (hoja < 1 || hoja > numeroHojas_) FueraDeIntervalo();
}

CampoImpreso& ImpresoCargado::Hojas(int hoja, int slot) {
    comprobarHoja(hoja);
    ComprobarSlot(slot);
    return hojas_[hoja - 1][slot];
}

const CampoImpreso& ImpresoCargado::Hojas(int hoja, int slot) const {
    return const_cast<ImpresoCargado*>(this)->Hojas(hoja, slot);
}

int ImpresoCargado::IndexCampos(int hoja, int numero) const {
    comprobarHoja(hoja);
    ComprobarSlot(numero);
    return indexCampos_[hoja - 1][numero];
}

int ImpresoCargado::IndexPorTab(int hoja, int slot) const {
    comprobarHoja(hoja);
    ComprobarSlot(slot);
    return indexPorTab_[hoja - 1][slot];
}

const QString& ImpresoCargado::Calculos(int indice) const {
    if (indice < 0 || indice >= numeroCalculos()) FueraDeIntervalo();
    return calculos_[indice];
}

const QString& ImpresoCargado::AyudasCampos(int indice) const {
    if (indice < 0 || indice >= numeroAyudas()) FueraDeIntervalo();
    return ayudas_[indice];
}

CampoImpreso& ImpresoCargado::campo(int hoja, int numero) {
    comprobarHoja(hoja);
    ComprobarSlot(numero);
    return hojas_[hoja - 1][indexCampos_[hoja - 1][numero]];
}

const CampoImpreso& ImpresoCargado::campo(int hoja, int numero) const {
    return const_cast<ImpresoCargado*>(this)->campo(hoja, numero);
}

CampoImpreso& ImpresoCargado::campo(const Referencia& referencia) {
    if (!referencia.legible()) throw ErrorImpreso(ErroresImpreso::TiposNoCoinciden);
    return campo(referencia.hoja, referencia.numero);
}

const CampoImpreso& ImpresoCargado::campo(const Referencia& referencia) const {
    return const_cast<ImpresoCargado*>(this)->campo(referencia);
}

const DefinicionCalculo* ImpresoCargado::definicion(const CampoImpreso& campo) const {
    const int i = campo.IndiceCalculo;
    if (i < 0 || i >= static_cast<int>(definiciones_.size())) return nullptr;
    return &definiciones_[i];
}

QString ImpresoCargado::calculo(const CampoImpreso& campo) const {
    const DefinicionCalculo* d = definicion(campo);
    return d ? d->texto : QString();
}

void ImpresoCargado::Reiniciar() {
    hojas_.assign(kMaxHojas, Pagina{});
    indexCampos_.assign(kMaxHojas, Mapa{});
    indexPorTab_.assign(kMaxHojas, Mapa{});
    calculos_.clear();
    definiciones_.clear();
    ayudas_.clear();
    numeroHojas_ = kMaxHojas;
    ultimaHoja_ = 0;
}

CampoImpreso& ImpresoCargado::PonerCampo(int hoja, int slot, int numero, const CampoImpreso& datos,
                                         const QString& calculo, const QString& ayuda) {
    // Every check before any change, so that a failed box leaves the tables as they were.
    comprobarHoja(hoja);
    ComprobarSlot(slot);
    ComprobarSlot(numero);
    const bool conCalculo = !calculo.isEmpty();
    const bool conAyuda = !EstaEnBlanco(ayuda);
    if ((conCalculo && numeroCalculos() >= kMaxCalculos) ||
        (conAyuda && numeroAyudas() >= kMaxCalculos))
        FueraDeIntervalo();
    CampoImpreso& c = hojas_[hoja - 1][slot];
    c = datos;
    c.IndiceCalculo = -1;
    c.IndiceAyuda = -1;
    if (conCalculo) {
        c.IndiceCalculo = static_cast<int16_t>(calculos_.size());
        calculos_.push_back(calculo);
        definiciones_.push_back(DefinicionCalculo::Leer(calculo));
    }
    if (conAyuda) {
        c.IndiceAyuda = static_cast<int16_t>(ayudas_.size());
        ayudas_.push_back(ayuda);
    }
    indexCampos_[hoja - 1][numero] = static_cast<int16_t>(slot);
    indexPorTab_[hoja - 1][slot] = static_cast<int16_t>(numero);
    ultimaHoja_ = std::max(ultimaHoja_, hoja);
    return c;
}

void ImpresoCargado::TerminarCarga() {
    numeroHojas_ = ultimaHoja_;
    hojas_.resize(numeroHojas_);
    indexCampos_.resize(numeroHojas_);
    indexPorTab_.resize(numeroHojas_);
}

void ImpresoCargado::Vaciar() {
    hojas_.clear();
    indexCampos_.clear();
    indexPorTab_.clear();
    calculos_.clear();
    definiciones_.clear();
    ayudas_.clear();
    numeroHojas_ = 0;
    ultimaHoja_ = 0;
}
