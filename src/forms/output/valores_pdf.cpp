/*
 * Fills the values of a PDF template's placeholders, numbered from 0, from the boxes of a loaded
 * form for models 036, 037, 840, 210 and 308. Each builder makes a Constructor with its count of
 * placeholders and the check boxes of its pages. It maps ranges of boxes onto consecutive
 * placeholders with tramos or poner, then patches single placeholders: dates joined on, amounts
 * split, accounts cut into pieces. Accounts typed with blanks are also collected as rewrites,
 * which AplicarReescrituras puts back into the form. resultado moves the values out, so it is each
 * builder's last call.
 */
#include "forms/output/valores_pdf.h"

#include "forms/engine/impreso_cargado.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/valores_impreso.h"
#include "platform/text/formato.h"

#include <QSet>

namespace {

// Placeholders from `marcador` on take the boxes `primera` to `ultima` of the page, in order.
struct Tramo {
    int hoja;
    int marcador;
    int primera;
    int ultima;
};

// The check boxes of a page, as ranges "a-b" or single numbers separated by ",".
QSet<int> Marcas(const char* lista) {
    QSet<int> marcas;
    for (const QString& parte : QString::fromLatin1(lista).split(u',', Qt::SkipEmptyParts)) {
        const qsizetype guion = parte.indexOf(u'-');
        // For "2-4,28", "2-4" gives 2 to 4 and "28", having no dash, gives desde = hasta = 28. A
        // reversed range such as "5-3" adds nothing.
        const int desde = parte.left(guion < 0 ? parte.size() : guion).toInt();
        const int hasta = guion < 0 ? desde : parte.mid(guion + 1).toInt();
        for (int n = desde; n <= hasta; ++n) marcas.insert(n);
    }
    return marcas;
}

// A page that has no entry has no check boxes, because marcas_.value then returns an empty set.
struct MarcasHoja {
    int hoja;
    const char* casillas;
};

class Constructor {
public:
    Constructor(const ImpresoCargado& impreso, int elementos, const MarcasHoja* marcas,
                size_t cuantas)
        : impreso_(impreso) {
        // Every placeholder starts empty. valor indexes this list directly, so every marcador a
        // builder uses must be below elementos.
        resultado_.valores = QStringList(elementos);
        for (size_t i = 0; i < cuantas; ++i) marcas_[marcas[i].hoja] = Marcas(marcas[i].casillas);
    }

    void tramos(const Tramo* tramos, size_t cuantos) {
        for (size_t i = 0; i < cuantos; ++i) {
            const Tramo& t = tramos[i];
            // The placeholder advances with the box. {2, 37, 2, 95} puts box 2 at placeholder 37
            // and box 95 at 37 + 93 = 130.
            for (int casilla = t.primera; casilla <= t.ultima; ++casilla)
                poner(t.marcador + casilla - t.primera, t.hoja, casilla);
        }
    }

    void poner(int marcador, int hoja, int casilla) {
        // This overwrites whatever the placeholder held. ValorCasillaPdf is told whether the box
        // is one of its page's check boxes.
        valor(marcador) = ValorCasillaPdf(impreso_.campo(hoja, casilla),
                                          marcas_.value(hoja).contains(casilla));
    }

    // The placeholder's value, "-", the month's text, "-", the year's number.
    void unirFecha(int marcador, int hoja, int mes, int anyo) {
        // This appends rather than sets, so it must run after the placeholder's own box was put
        // there, or a later poner would wipe the date.
        valor(marcador) += u'-' + impreso_.campo(hoja, mes).ValorAlfa + u'-' +
                           TextoDeNumero(impreso_.campo(hoja, anyo).ValorNume);
    }

    bool conNumero(int hoja, int casilla) const {
        return impreso_.campo(hoja, casilla).ValorNume != 0;
    }

    // An account typed with blanks: the blank-free text goes back to the box, and, when it has
    // the model's length, its pieces (1-based first character, length) to the placeholders.
    void partirCuenta(int hoja, int casilla, int longitud, std::initializer_list<int> marcadores,
                      std::initializer_list<std::pair<int, int>> trozos,
                      std::initializer_list<int> vaciar) {
        // Only the pieces after the first are cleared. When the account is blank or has the wrong
        // length, the first placeholder keeps the whole box as poner put it earlier.
        for (int m : vaciar) valor(m).clear();
        const QString texto = impreso_.campo(hoja, casilla).ValorAlfa;
        if (EstaEnBlanco(texto)) return;
        QString junto = texto;
        junto.remove(u' ');
        // A rewrite is recorded for any non-blank account, whatever its length.
        resultado_.reescritas.append({hoja, casilla, junto});
        if (junto.size() != longitud) return;
        auto trozo = trozos.begin();
        for (int m : marcadores) {
            // With longitud 20 and pieces {1,4},{5,4},{9,2},{11,10}, the placeholders get
            // characters 1–4, 5–8, 9–10 and 11–20.
            valor(m) = junto.mid(trozo->first - 1, trozo->second);
            ++trozo;
        }
    }

    QString& valor(int marcador) { return resultado_.valores[marcador]; }
    const CampoImpreso& campo(int hoja, int casilla) const {
        return impreso_.campo(hoja, casilla);
    }
    // The result is moved out, so a second call returns an empty one.
    ValoresPlantillaPdf resultado() { return std::move(resultado_); }

private:
    const ImpresoCargado& impreso_;
    QHash<int, QSet<int>> marcas_;
    ValoresPlantillaPdf resultado_;
};

} // namespace

ValoresPlantillaPdf ValoresPdf036(const ImpresoCargado& impreso) {
    static const MarcasHoja marcas[] = {
        {1, "2-24,28"},
        {2, "4,5,90,91"},
        {3, "4,5,98,99,112,113"},
        {4, "8,9"},
        {5, "6-8,14,15,34,36,41-43,49,50,69,71"},
        {6, "8,13,38,43,48,69,74,79,102,107,112,135,140,145"},
        {7, "4,5,9,10,14-18,22,26,30,34,35,40,41,46,47,52,53,58,59,64,65,70,75,80,85,90,95,"
            "100,105,110,115,120,121,126-129,134,135,139,140,144,145,149,150"},
        {8, "2,3,7,8,12-16,20,21,25-29,35,36,42,43,47-49,53,57,61,65-69,73,74,78,79,83,87"},
        {9, "2,3,7,8,12,13,17,18,22,23,27,28,32,33,37,38,42,43,47,48,52,53,57,58,62-174"},
        {10, "6-8,44-51,54-56,92-99"},
    };
    // Placeholder 168 (page 3 box 39) stays empty.
    static const Tramo primeras[] = {
        {1, 0, 0, 36},     {2, 37, 2, 95},    {3, 131, 2, 38}, {3, 169, 40, 120},
        {4, 250, 2, 61},   {5, 310, 2, 73},   {6, 382, 2, 149},
    };
    static const Tramo ultimas[] = {
        {7, 530, 2, 150},  {8, 679, 2, 90},   {9, 768, 2, 174},  {10, 941, 2, 3},
        {10, 943, 6, 51},  {10, 989, 54, 90}, {10, 1026, 92, 99}, {10, 1034, 91, 91},
        {10, 1035, 4, 5},  {10, 1037, 52, 53},
    };
    Constructor c(impreso, 1040, marcas, std::size(marcas));
    c.tramos(primeras, std::size(primeras));
    // This runs after primeras, whose page-1 range put box 34 into placeholder 34, which the date
    // extends. Page 10's last range ends at placeholder 1038, so 1039 stays empty.
    c.unirFecha(34, 1, 37, 38);
    c.tramos(ultimas, std::size(ultimas));
    return c.resultado();
}

ValoresPlantillaPdf ValoresPdf037(const ImpresoCargado& impreso) {
    static const MarcasHoja marcas[] = {
        {1, "2-10"},
        {2, "4,5,9,10,14-18,22,23,27-31,37-39,43,47,51,55,56,61,62,67,72,77,82,87,92,97,102,"
            "107,112,118,119,123,124,128,129,133,134"},
        {3, "4,5,9,10,14,15,24,29,54,59,64,87,92,97"},
    };
    // Page 3's boxes 2 to 105 fill placeholders 202 to 305. The date joins onto 303, which holds
    // box 103, and placeholders 306 to 310 stay empty.
    static const Tramo tramos[] = {{1, 0, 0, 68}, {2, 69, 2, 134}, {3, 202, 2, 105}};
    Constructor c(impreso, 311, marcas, std::size(marcas));
    c.tramos(tramos, std::size(tramos));
    c.unirFecha(303, 3, 106, 107);
    return c.resultado();
}

ValoresPlantillaPdf ValoresPdf840(const ImpresoCargado& impreso) {
    static const MarcasHoja marcas[] = {
        {1, "4-12,42-44,47-50,71-73"}, {2, "101,102"}, {3, "2,3,154,155"}};
    // Page 3 starts at box 0, so it fills placeholders 201 to 359. Placeholder 360 stays empty.
    static const Tramo tramos[] = {{1, 0, 0, 99}, {2, 100, 2, 102}, {3, 201, 0, 158}};
    Constructor c(impreso, 361, marcas, std::size(marcas));
    c.tramos(tramos, std::size(tramos));
    // The date is joined only when box 78 holds a number.
    if (c.conNumero(1, 78)) c.unirFecha(78, 1, 100, 101);
    return c.resultado();
}

ValoresPlantillaPdf ValoresPdf210(const ImpresoCargado& impreso) {
    static const MarcasHoja marcas[] = {{2, "20,21,34-39"}};
    Constructor c(impreso, 111, marcas, std::size(marcas));
    // Page 1's option groups: the option's number when chosen, else "Off".
    static const QHash<int, QString> opciones = {
        {14, QStringLiteral("1")}, {62, QStringLiteral("1")}, {15, QStringLiteral("2")},
        {63, QStringLiteral("2")}, {16, QStringLiteral("3")}, {64, QStringLiteral("3")},
        {17, QStringLiteral("4")}, {18, QStringLiteral("5")}, {19, QStringLiteral("6")}};
    for (int casilla = 0; casilla <= 69; ++casilla) {
        const CampoImpreso& campo = c.campo(1, casilla);
        const auto opcion = opciones.constFind(casilla);
        // An option box with no number gives its option or "Off". Box 62 with text gives "1", the
        // same as box 14, and blank gives "Off".
        if (opcion != opciones.cend() && campo.ValorNume == 0)
            c.valor(casilla) = EstaEnBlanco(campo.ValorAlfa) ? QStringLiteral("Off") : *opcion;
        else
            c.poner(casilla, 1, casilla);
    }
    if (c.conNumero(1, 69)) c.unirFecha(69, 1, 70, 71);
    // The amount of placeholder 60 in euros and cents.
    QString& euros = c.valor(60);
    // "1234,5" leaves "1234" in 60 and "50" in 61, and "1234" puts "00" in 61. When 60 is empty,
    // 61 keeps box 61's own value.
    if (!euros.isEmpty()) {
        const qsizetype coma = euros.indexOf(u',');
        if (coma < 0) {
            c.valor(61) = QStringLiteral("00");
        } else {
            QString centimos = euros.mid(coma + 1);
            if (centimos.size() == 1) centimos += u'0';
            c.valor(61) = centimos;
            euros.truncate(coma);
        }
    }
    // Page 2, placeholders 70 to 99; 0 is a placeholder no box fills.
    static const int hoja2[] = {11, 12, 13, 14, 18, 20, 21, 22, 23, 0, 0, 0, 24, 25, 28,
                                0,  0,  0,  29, 0,  31, 34, 35, 36, 37, 38, 39, 0, 0, 0};
    // Index i goes to placeholder 70 + i. Box 23 lands at 78 and box 28 at 84, the first pieces of
    // the two accounts split below.
    for (int i = 0; i < int(std::size(hoja2)); ++i)
        if (hoja2[i] != 0) c.poner(70 + i, 2, hoja2[i]);
    // Placeholder 83 holds box 25 and placeholder 90 holds box 31, the boxes whose numbers decide
    // whether the dates are added.
    if (c.conNumero(2, 25)) c.unirFecha(83, 2, 26, 27);
    if (c.conNumero(2, 31)) c.unirFecha(90, 2, 32, 33);
    c.partirCuenta(2, 23, 20, {78, 79, 80, 81}, {{1, 4}, {5, 4}, {9, 2}, {11, 10}}, {79, 80, 81});
    c.partirCuenta(2, 28, 20, {84, 85, 86, 87}, {{1, 4}, {5, 4}, {9, 2}, {11, 10}}, {85, 86, 87});
    return c.resultado();
}

ValoresPlantillaPdf ValoresPdf308(const ImpresoCargado& impreso) {
    // Model 308 has no check boxes, so no page gets marks.
    Constructor c(impreso, 71, nullptr, 0);
    static const int casillas[] = {2,  3,  0,  1,  4,  5,  6,  7,  8,  9,  10, 11,
                                   12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24,
                                   25, 23, 26, 27, 28, 47, 46, 29, 32, 35, 30, 33,
                                   36, 31, 34, 37, 38, 39, 40, 41, 42, 43, 44};
    for (int marcador = 0; marcador < int(std::size(casillas)); ++marcador) {
        const CampoImpreso& campo = c.campo(1, casillas[marcador]);
        // Placeholders 21 to 38, 43 and 46 are written with the pattern "###0.00" when their box
        // holds a number.
        const bool conDecimales =
            (marcador >= 21 && marcador <= 38) || marcador == 43 || marcador == 46;
        if (campo.ValorNume != 0 && conDecimales)
            c.valor(marcador) = FormatearNumero(campo.ValorNume, u"###0.00");
        else if (campo.ValorNume == 0 && marcador == 1)
            c.valor(marcador) = campo.ValorAlfa + c.campo(1, 45).ValorAlfa;
        else
            c.poner(marcador, 1, casillas[marcador]);
    }
    // The IBAN without its country and check digits.
    c.partirCuenta(1, 44, 24, {46, 47, 48, 49}, {{5, 4}, {9, 4}, {13, 2}, {15, 10}},
                   {47, 48, 49});
    // Placeholder 0 holds box 2, with its blanks removed.
    c.valor(0).remove(u' ');
    c.valor(1) += u'T';
    return c.resultado();
}

void AplicarReescrituras(ImpresoCargado& impreso, const QList<CasillaReescrita>& reescritas) {
    // Each blank-free account text from a result's reescritas replaces what was typed in its box.
    for (const CasillaReescrita& r : reescritas) impreso.campo(r.hoja, r.casilla).ValorAlfa = r.texto;
}
