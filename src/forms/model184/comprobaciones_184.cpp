/*
 * Checks and computes model 184 page texts held as a hash from box number to text, with no window
 * state. Every reader trims the box text; a missing box reads as empty and an unreadable amount as
 * a default Importe. Blank boxes therefore pass every check except those that demand a value.
 * ValidarHoja184 sends pages 0 to 3 to their own check routine, and each routine appends Fallo184
 * entries in a fixed order. PorcentajeFuera184 reuses those checks for a single box, and
 * TextoValidaciones184 joins their lines for display. The computed boxes, the key help lists and
 * the activity group are table lookups.
 */
#include "forms/model184/comprobaciones_184.h"

#include "platform/text/formato.h"

#include <QDate>
#include <utility>

namespace {

// A box missing from the hash gives an empty string, so absent and blank boxes behave the same.
QString Texto(const Textos184& t, int casilla) {
    return t.value(casilla).trimmed();
}

// Blank or unreadable text gives a default Importe, which the checks and sums treat as 0.
Importe ImporteDe(const Textos184& t, int casilla) {
    return LeerImporte(Texto(t, casilla)).value_or(Importe());
}

// Wraps the text in commas and searches the comma-framed list, case-sensitive. With ",1,2,3,4,5,",
// "3" matches as ",3,", but "12" and "a" do not, and an empty text (",,") never matches. Callers
// that allow a blank box test for blank first.
bool ClaveValida(const QString& texto, const QString& claves) {
    return claves.contains(u',' + texto + u',', Qt::CaseSensitive);
}

// True only for a readable amount above 100 or below 0. Blank or unreadable text reads as 0 and
// passes.
bool PorcentajeFuera(const Textos184& t, int casilla) {
    const Importe p = ImporteDe(t, casilla);
    return p > Importe::desdeEntero(100) || p < Importe();
}

// A blank date is accepted; only a non-blank text that cannot be read as a date for `anyo` fails.
bool FechaErronea(const Textos184& t, int casilla, int anyo) {
    return !Texto(t, casilla).isEmpty() && !LeerFecha184(Texto(t, casilla), anyo).has_value();
}

const QString kPorcentaje = QStringLiteral(" a de tener un valor entre 0 y 100.");

// Box 9 is checked only when box 8 is filled, so a blank 9 then fails. Likewise, a filled 10
// requires valid keys in 10 and 11 and a non-blank 12. Box 18 must be filled exactly when 16 or 17
// is.
void Cubierta(const Textos184& t, int anyo, QList<Fallo184>& r) {
    if (!Texto(t, 8).isEmpty()) {
        if (!ClaveValida(Texto(t, 8), QStringLiteral(",1,2,3,4,5,")))
            r.append({8, QStringLiteral("=> El tipo de entidad constituida en España no es correcto.")});
        if (!ClaveValida(Texto(t, 9), QStringLiteral(",1,2,3,4,5,")))
            r.append({9, QStringLiteral("=> La clave de la actividad principal no es correcta.")});
    }
    if (!Texto(t, 10).isEmpty()) {
        if (!ClaveValida(Texto(t, 10), QStringLiteral(",1,2,3,4,")))
            r.append({10, QStringLiteral("=> El tipo de entidad constituida en el extranjero no es correcto.")});
        if (!ClaveValida(Texto(t, 11), QStringLiteral(",A,B,")))
            r.append({11, QStringLiteral("=> El objeto de la actividad de la entidad no es correcto.")});
        if (Texto(t, 12).isEmpty())
            r.append({12, QStringLiteral("=> Se ha de informar la clave de país o territorio.")});
    }
    if (PorcentajeFuera(t, 13))
        r.append({13, QStringLiteral("=> El porcentaje de renta atribuible ha de tener un valor entre 0 y 100.")});
    const bool marcada = !Texto(t, 16).isEmpty() || !Texto(t, 17).isEmpty();
    if (marcada && Texto(t, 18).isEmpty())
        r.append({18, QStringLiteral("=> Se ha de informar el número identificativo de la declaración anterior.")});
    if (!marcada && !Texto(t, 18).isEmpty())
        r.append({18, QStringLiteral("=> No puede estar informado el número identificativo de la declaración anterior.")});
    if (FechaErronea(t, 167, anyo))
        r.append({167, QStringLiteral("=> La fecha de la firma no es correcta.")});
}

// Checks the percentages 34, 52, 54 and 56, the coded boxes 58, 60, 74, 61 and 75 (each only when
// filled), and the three institution blocks. Each block is 6 boxes apart: name 87, 93 or 99 and
// date 89, 95 or 101.
void RentasI(const Textos184& t, int anyo, QList<Fallo184>& r) {
    if (PorcentajeFuera(t, 34))
        r.append({34, QStringLiteral("=> El porcentaje de reducción del apartado A") + kPorcentaje});
    const char* ordinales[] = {"primer", "segundo", "tercer"};
    // i = 0, 1, 2 checks boxes 52, 54 and 56, named "primer", "segundo" and "tercer" in the
    // message.
    for (int i = 0; i < 3; ++i)
        if (PorcentajeFuera(t, 52 + 2 * i))
            r.append({52 + 2 * i, QStringLiteral("=> El %1 porcentaje de reducción del apartado C")
                                          .arg(QLatin1String(ordinales[i])) +
                                      kPorcentaje});
    const QString situaciones = QStringLiteral(",1,2,3,4,5,");
    if (!Texto(t, 58).isEmpty() && !ClaveValida(Texto(t, 58), situaciones))
        r.append({58, QStringLiteral("=> La situación del inmueble no es correcta.")});
    for (auto [casilla, n] : {std::pair{60, "1ª"}, std::pair{74, "2ª"}})
        if (!Texto(t, casilla).isEmpty() && !ClaveValida(Texto(t, casilla), QStringLiteral(",1,2,3,")))
            r.append({casilla, QStringLiteral("=> El régimen determinación de rendimientos de la "
                                              "actividad %1 no es correcto.")
                                   .arg(QString::fromUtf8(n))});
    for (auto [casilla, n] : {std::pair{61, "1ª"}, std::pair{75, "2ª"}})
        if (!Texto(t, casilla).isEmpty() && !ClaveValida(Texto(t, casilla), QStringLiteral(",1,2,3,4,5,")))
            r.append({casilla, QStringLiteral("=> La clave del tipo de actividad %1 no es correcta.")
                                   .arg(QString::fromUtf8(n))});
    for (int i = 0; i < 3; ++i)
        if (FechaErronea(t, 89 + 6 * i, anyo))
            r.append({89 + 6 * i, QStringLiteral("=> La fecha de adquisición de la Institución "
                                                 "inversión colectiva %1ª no es correcta.")
                                      .arg(i + 1)});
    // The file's institution record has no room for a missing date: the fields after it would
    // shift.
    for (int i = 0; i < 3; ++i)
        if (!Texto(t, 87 + 6 * i).isEmpty() && Texto(t, 89 + 6 * i).isEmpty())
            r.append({89 + 6 * i, QStringLiteral("=> Se ha de informar la fecha de adquisición de la "
                                                 "Institución inversión colectiva %1ª.")
                                      .arg(i + 1)});
}

// Keys 151, 154 and 157, three boxes apart, each checked only when filled, against the letters A
// to G.
void RentasII(const Textos184& t, QList<Fallo184>& r) {
    for (int i = 0; i < 3; ++i) {
        const int casilla = 151 + 3 * i;
        if (!Texto(t, casilla).isEmpty() && !ClaveValida(Texto(t, casilla), QStringLiteral(",A,B,C,D,E,F,G,")))
            r.append({casilla, QStringLiteral("=> La clave %1 del exceso de rentas negativas no es correcta.")
                                   .arg(i + 1)});
    }
}

// Check order: key 176, days 178, percentages 179 and 209, the required boxes 170 and 172, then
// the deduction key 192.
void Socios(const Textos184& t, int anyo, QList<Fallo184>& r) {
    if (!Texto(t, 176).isEmpty() && !ClaveValida(Texto(t, 176), QStringLiteral(",1,2,3,")))
        r.append({176, QStringLiteral("=> La clave para el tipo de participe no es correcta.")});
    // Days in the return's year: 366 for 2016 and 365 for 2017. Blank or unreadable box 178 reads
    // as 0 and passes.
    const int limite = QDate(anyo, 1, 1).daysInYear();
    if (LeerNumero(Texto(t, 178)).value_or(0) > limite)
        r.append({178, QStringLiteral("=> El número de días como miembro de la entidad no puede superar ") +
                           QString::number(limite) + u'.'});
    if (PorcentajeFuera(t, 179))
        r.append({179, QStringLiteral("=> El porcentaje de participación") + kPorcentaje});
    if (Texto(t, 170).isEmpty())
        r.append({170, QStringLiteral("=> El Nif del socio debe estar informado.")});
    if (Texto(t, 172).isEmpty())
        r.append({172, QStringLiteral("=> Los apellidos y nombre / razón social debe estar informado.")});
    if (PorcentajeFuera(t, 209))
        r.append({209, QStringLiteral("=> El porcentaje de titularidad") + kPorcentaje});
    // The file writes the deductions under the key's letter: without it they have no key.
    bool deducciones = false;
    for (int c = 193; c <= 198; ++c) deducciones = deducciones || !ImporteDe(t, c).esCero();
    if ((deducciones || !Texto(t, 192).isEmpty()) && !ClaveValida(Texto(t, 192), QStringLiteral(",I,J,")))
        r.append({192, QStringLiteral("=> La clave de las deducciones ha de ser I o J.")});
}

// Builds a line break, the title, two line breaks, then each entry followed by a line break.
QString Lista(const char* titulo, std::initializer_list<const char*> claves) {
    QString r = u'\n' + QString::fromUtf8(titulo) + QStringLiteral("\n\n");
    for (const char* c : claves) r += QString::fromUtf8(c) + u'\n';
    return r;
}

} // namespace

// Built once on first call. Fields are {computed box, addend or -1, minuend, subtrahend}. For
// example, 161 = 26 - 27 and 134 = 131 + 132 - 133.
const QList<CasillaCalculada184>& CasillasCalculadas184() {
    static const QList<CasillaCalculada184> casillas = {
        {161, -1, 26, 27}, {162, -1, 29, 30}, {163, -1, 32, 33}, {164, -1, 44, 45},
        {165, -1, 47, 48}, {166, -1, 50, 51}, {134, 131, 132, 133},
    };
    return casillas;
}

// Matches the box against every operand of every entry and returns the first hit: 27 gives 161 and
// 132 gives 134. A computed box itself, such as 161, gives -1.
int CalculadaPor184(int casilla) {
    for (const CasillaCalculada184& c : CasillasCalculadas184())
        if (casilla == c.suma || casilla == c.minuendo || casilla == c.sustraendo) return c.casilla;
    return -1;
}

// With 131 = 10, 132 = 5 and 133 = 3, the result is 10 - 3 + 5 = 12. An unreadable operand counts
// 0, so the result is always a formatted amount.
QString CalcularCasilla184(const CasillaCalculada184& c, const Textos184& textos) {
    Importe r = ImporteDe(textos, c.minuendo) - ImporteDe(textos, c.sustraendo);
    if (c.suma >= 0) r += ImporteDe(textos, c.suma);
    return ImporteConMiles(r);
}

// Trims first. Unreadable or blank text is never negative.
bool ImporteNegativo184(const QString& texto) {
    const auto i = LeerImporte(texto.trimmed());
    return i && *i < Importe();
}

// A page outside 0 to 3 gives an empty list, the same result as a page that passes.
QList<Fallo184> ValidarHoja184(int hoja, const Textos184& textos, int anyo) {
    QList<Fallo184> r;
    switch (hoja) {
    case 0:
        Cubierta(textos, anyo, r);
        break;
    case 1:
        RentasI(textos, anyo, r);
        break;
    case 2:
        RentasII(textos, r);
        break;
    case 3:
        Socios(textos, anyo, r);
        break;
    default:
        break;
    }
    return r;
}

// A blank text returns no date without calling LeerFecha. Any other text is read against `anyo`,
// which is 2016 unless given.
std::optional<QDate> LeerFecha184(const QString& texto, int anyo) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return LeerFecha(t, anyo);
}

// Looks up the box's page and runs that page's full check on a hash holding only this box, with
// the default year. The other boxes then read as blank and may fail too, so only the failure for
// this box is taken. Its line loses everything up to the first space, the "=>" prefix.
QString PorcentajeFuera184(int casilla, const QString& texto) {
    // The boxes the checks hold to 0 to 100, by page.
    static constexpr std::pair<int, int> kPorcentajes[] = {{13, 0},  {34, 1},  {52, 1}, {54, 1},
                                                           {56, 1},  {179, 3}, {209, 3}};
    // A box that is not in the table, or is in it but passes, falls through to the empty result.
    for (const auto& [numero, hoja] : kPorcentajes) {
        if (numero != casilla)
            continue;
        for (const Fallo184& f : ValidarHoja184(hoja, {{casilla, texto}}))
            if (f.casilla == casilla)
                return f.linea.mid(f.linea.indexOf(u' ') + 1);
    }
    return QString();
}

// Lines are separated by carriage returns, not by line feeds.
QString TextoValidaciones184(const QList<Fallo184>& fallos) {
    QString r = QStringLiteral("Verificar los siguientes datos:\r\r");
    for (const Fallo184& f : fallos) r += f.linea + u'\r';
    return r;
}

// Boxes that share a key set share one list: 58 and 206, 60 and 74, 61 and 75, 151, 154 and 157,
// and 211 and 212. Box 174 gets its own fixed text.
QString ListaDeAyuda184(int casilla) {
    switch (casilla) {
    case 9:
        return Lista("  ACTIVIDAD PRINCIPAL:",
                     {"  1. Actividad empresarial.", "  2. Actividad profesional.",
                      "  3. Tenencia y administración de bienes inmuebles.",
                      "  4. Tenencia y administración de valores o activos financieros.", "  5. Otras."});
    case 10:
        return Lista("  TIPO DE ENTIDAD:",
                     {"  1. Corporación, asociación o ente con personalidad jurídica propia.",
                      "  2. Corporación o ente independiente pero sin personalidad jurídica propia.",
                      "  3. Conjunto unitario de bienes pertenecientes a dos o más personas en común sin "
                      "personalidad jurídica propia.",
                      "  4. Otras."});
    case 11:
        return Lista("  OBJETO:",
                     {"  A. Realización de una actividad empresarial (productiva, extractiva, industrial, "
                      "comercial, de distribución,...).",
                      "  B. Realización de una actividad profesional (asesoramiento, consultoría, "
                      "mediación, actividad artística,...)."});
    case 58:
    case 206:
        return Lista("  SITUACIÓN DEL INMUEBLE:",
                     {"  1. Inmueble con referencia catastral situado en el territorio español, excepto "
                      "País Vasco y Navarra.",
                      "  2. Inmueble situado en la Comunidad Autónoma del País Vasco.",
                      "  3. Inmueble situado en la Comunidad Foral de Navarra.",
                      "  4. Inmueble en cualquiera de las situaciones anteriores pero sin referencia "
                      "catastral.",
                      "  5. Inmueble situado en el extranjero."});
    case 60:
    case 74:
        return Lista("  RÉGIMEN DE DETERMINACIÓN DE RENDIMIENTOS:",
                     {"  1. Estimación directa modalidad normal.",
                      "  2. Estimación directa modalidad simplificada.",
                      "  3. Estimación objetiva (sólo si todos los miembros de la entidad son personas "
                      "físicas)."});
    case 61:
    case 75:
        return Lista("  TIPO DE ACTIVIDAD:",
                     {"  1. Actividades empresariales de carácter mercantil.",
                      "  2. Actividades agrícolas y ganaderas.",
                      "  3. Otras actividades empresariales de carácter no mercantil.",
                      "  4. Actividades profesionales de carácter artístico o deportivo.",
                      "  5. Restantes actividades profesionales."});
    case 151:
    case 154:
    case 157:
        return Lista("  CLAVES (Exceso de rentas negativas obtenidas en países sin convenio con España):",
                     {"  A. Rendimientos del capital mobiliario.",
                      "  C. Rendimientos del capital inmobiliario.",
                      "  D. Rendimientos de actividades económicas.",
                      "  E. Rentas contabilizadas derivadas de la participación en Instituciones de "
                      "Inversión Colectiva.",
                      "  F. Ganancias y pérdidas patrimoniales no derivadas de transmisiones de elementos "
                      "patrimoniales.",
                      "  G. Ganancias y pérdidas patrimoniales derivadas de transmisiones de elementos "
                      "patrimoniales."});
    case 176:
        return Lista("  CLAVES TIPO DE PARTÍCIPE:",
                     {"  1. Residente.", "  2. No residente sin establecimiento permanente.",
                      "  3. No residente con establecimiento permanente."});
    case 207:
        return Lista("  TIPO DEL INMUEBLE:", {"  1. Inmueble urbano.", "  2. Inmueble rústico."});
    case 208:
        return Lista("  TITULAR DEL INMUEBLE:",
                     {"  N. Nudo propietario.", "  T. Titular.", "  U. Usufructuario.",
                      "  O. Otro derecho."});
    case 211:
    case 212:
        return Lista("  CRITERIO DE COBROS Y PAGOS:",
                     {"  Se consignará una  ' X '  si la entidad ha aplicado en el ejercicio la "
                      "imputación temporal de cobros y pagos."});
    case 174:
        return QStringLiteral(
            "\n  CÓDIGO PROVINCIA:\n\n  Informe el código de la provincia o, en su caso, ciudad "
            "autónoma del domicilio del declarado.\n  Puede buscar el código de la provincia pulsando "
            "con el ratón sobre la imagen de  [ ? ]\n\n  En el caso de No Residentes que no operen en "
            "territorio español mediante establecimiento permanente\n  informe 99 como código de "
            "provincia.\n");
    default:
        return QStringLiteral("\n");
    }
}

// Only the first two characters are compared, upper-cased, to a single digit. So "1" gives 1, but
// "12", " 1" and "1." give 0 because their first two characters are not one digit.
int GrupoActividad184(const QString& tipo) {
    const QString t = tipo.left(2).toUpper();
    if (t == u"1" || t == u"3") return 1;
    if (t == u"5") return 2;
    if (t == u"2") return 3;
    if (t == u"4") return 4;
    return 0;
}
