#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

// Sizes of the loaded form's tables. A page is a block of 201 box slots, of which the walks visit
// 0 to 199 only; box numbers run 0 to 200; definitions and help texts are numbered 0 to 1600.
inline constexpr int kMaxHojas = 61;
inline constexpr int kSlotsHoja = 201;
inline constexpr int kCamposHoja = 200;
inline constexpr int kMaxNumeroCampo = 200;
inline constexpr int kMaxCalculos = 1601;

// One box slot of a form page. TipoCampo empty (a null character) means the slot holds no box,
// and the first such slot ends the page.
//
// Types: "A" text and "F" date in ValorAlfa; "N" and "P" amounts, "D" a number shown with two
// decimals, "X" a number kept with all its decimals, "n" a whole number, all in ValorNume. On a
// numeric box with a definition, ValorAlfa "F" marks a number fixed by the user or an import.
struct CampoImpreso {
    QChar TipoCampo;
    double ValorNume = 0;
    QString ValorAlfa;
    int16_t NumCar = 0;
    bool Accesible = false;
    int16_t IndiceCalculo = -1;
    int16_t PCurrX = 0;
    int16_t PCurrY = 0;
    int16_t PAncho = 0;
    int16_t PAlto = 0;
    int16_t IndiceAyuda = -1;

    bool vacio() const { return TipoCampo.isNull(); }
    bool esTexto() const { return TipoCampo == u'A' || TipoCampo == u'F'; }
    // The types whose value is a number in ValorNume.
    bool esNumerico() const {
        const char16_t t = TipoCampo.unicode();
        return t == u'N' || t == u'D' || t == u'P' || t == u'X' || t == u'n';
    }
    bool fijo() const { return ValorAlfa == u"F"; }
};
