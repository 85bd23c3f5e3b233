/*
 * Checks a record window's fields before it saves, using one table of rules keyed by window name,
 * and completes the bank account of the taxpayer and partner windows. ValidarTextos tries every
 * rule of the named window, reading each field's text through the caller's functions, and gathers
 * the fault lines in rule order. ValidarRegistro feeds it the window's fields, recomputes the
 * account's control digits and IBAN, then shows all faults in one box. ValidarDCBanco pads each
 * account part to its width and requires all digits before DigitosControlCcc computes anything.
 */
#include "maintenance/validar_registro.h"

#include "core/globales.h"
#include "core/propiedades_control.h"
#include "core/rutinas_prot.h"
#include "core/rutinas_ventanas.h"
#include "core/ventana_mantenimiento.h"
#include "platform/error_sistema.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"

#include <QLineEdit>
#include <array>
#include <span>

namespace {

enum class Prueba {
    Vacio,    // the trimmed text is empty
    Mas100,   // read as an amount, over 100
    DiezOMas, // read as an amount, 10 or more
    NoFecha,  // not empty and no valid date
    Cero,     // read as an amount, exactly zero
};

// One check: the window it belongs to, by name; the field index it reads; the test; and the fault
// line shown when the test fails.
struct Regla {
    const char* ventana;
    int campo;
    Prueba prueba;
    const char* linea; // nullptr: the range line of the field's column
};

// The VAT and IGIC cards share their amount rules; only the VAT card has dates.
#define RUK_REGLAS_IMPUESTO(V)                                                                     \
    {V, 57, Prueba::Mas100, nullptr}, {V, 8, Prueba::Mas100, nullptr},                             \
        {V, 9, Prueba::DiezOMas, nullptr}, {V, 10, Prueba::DiezOMas, nullptr},                     \
        {V, 1, Prueba::Vacio, "=> Se ha de informar un Epígrafe."}

// Every rule of a window is tried, in this order. So the lines shown, and the field that gets the
// focus, follow this order rather than field numbers. Several rules may name one field, as Socios
// 19 does.
constexpr Regla kReglas[] = {
    {"EntradaDatos", 19, Prueba::Vacio, "=> Se ha de informar el Nif."},
    {"EntradaDatos", 16, Prueba::Vacio, "=> Se ha de informar código de administración."},

    {"ModulosEmpre", 0, Prueba::Vacio, "=> Se ha de informar un Epígrafe."},
    {"ModulosEmpre", 35, Prueba::Mas100, nullptr},
    {"ModulosEmpre", 38, Prueba::DiezOMas, nullptr},
    {"ModulosEmpre", 40, Prueba::DiezOMas, nullptr},
    {"ModulosEmpre", 41, Prueba::DiezOMas, nullptr},
    {"ModulosEmpre", 42, Prueba::DiezOMas, nullptr},
    {"ModulosEmpre", 43, Prueba::DiezOMas, nullptr},
    {"ModulosEmpre", 56, Prueba::NoFecha, "=> La fecha de alta es incorrecta."},
    {"ModulosEmpre", 57, Prueba::NoFecha, "=> La fecha de baja es incorrecta."},

    RUK_REGLAS_IMPUESTO("IVA"),
    {"IVA", 74, Prueba::NoFecha, "=> La fecha de alta es incorrecta."},
    {"IVA", 75, Prueba::NoFecha, "=> La fecha de baja es incorrecta."},
    RUK_REGLAS_IMPUESTO("IGIC"),

    {"Socios", 0, Prueba::Vacio, "=> Se ha de informar el Dni."},
    {"Socios", 19, Prueba::Cero, "=> El % participación no puede ser cero."},
    {"Socios", 19, Prueba::Mas100, nullptr},

    {"Directa", 8, Prueba::Mas100, nullptr},
    {"Directa", 2, Prueba::Vacio, "=> Se ha de informar la descripción de la actividad."},
    {"Directa", 54, Prueba::NoFecha, "=> La fecha de alta es incorrecta."},
    {"Directa", 55, Prueba::NoFecha, "=> La fecha de baja es incorrecta."},

    {"CliPro", 0, Prueba::Vacio, "=> Se ha de informar el Dni."},
    {"CliPro", 21, Prueba::Mas100, nullptr},
    {"CliPro", 22, Prueba::Mas100, nullptr},
    {"CliPro", 1, Prueba::Vacio, "=> Indicar la razón social o nombre."},
    {"CliPro", 2, Prueba::Vacio, "=> Indicar las siglas del domicilio."},
    {"CliPro", 8, Prueba::Vacio, "=> Indicar el código postal."},

    {"BInversion", 7, Prueba::NoFecha, "=> La fecha de compra es incorrecta."},
    {"BInversion", 8, Prueba::NoFecha, "=> La fecha de utilización es incorrecta."},
    {"BInversion", 10, Prueba::NoFecha, "=> La fecha de fin amortización es incorrecta."},
    {"BInversion", 19, Prueba::NoFecha, "=> La fecha de baja es incorrecta."},
    {"BInversion", 11, Prueba::Mas100, nullptr},

    {"Agrarias", 1, Prueba::Vacio, "=> Indicar la descripción de la actividad."},

    {"Representantes", 0, Prueba::Vacio, "=> Se ha de informar el Nif."},
    {"Representantes", 17, Prueba::Vacio, "=> Se ha de informar el campo clase"},
    {"Representantes", 18, Prueba::NoFecha, "=> La fecha de poder es incorrecta."},

    {"Perceptores", 0, Prueba::Vacio, "=> Se ha de informar el Nif."},
    {"Perceptores", 11, Prueba::Vacio, "=> Se ha de informar una Clave de Percepción."},
};

#undef RUK_REGLAS_IMPUESTO

// A range-checked text read with a "0" in front, so that an empty field reads 0. A text that is
// no amount ends the validation as the conversion error it is.
Importe LeerCantidad(const QString& texto) {
    // The text is trimmed before the "0" goes in front: " 5 " reads "05", and an empty text reads
    // "0".
    const std::optional<Importe> valor = LeerImporte(QString(u'0' + texto.trimmed()));
    // Raising instead of answering a default means one unreadable field stops all remaining rules,
    // and the error reaches ValidarRegistro's caller.
    if (!valor)
        throw ErrorSistema(13, QStringLiteral("No coinciden los tipos"));
    return *valor;
}

bool Falla(Prueba prueba, const QString& texto) {
    switch (prueba) {
    case Prueba::Vacio:
        return texto.trimmed().isEmpty();
    case Prueba::Mas100:
        // Strictly over, so 100 itself passes.
        return LeerCantidad(texto) > Importe::desdeEntero(100);
    case Prueba::DiezOMas:
        // 10 itself fails, which is why the line shown for these rules names 0 to 9,99.
        return LeerCantidad(texto) >= Importe::desdeEntero(10);
    case Prueba::NoFecha:
        // An empty date passes; only typed text that does not read as a date is a fault.
        return !texto.trimmed().isEmpty() && !LeerFecha(texto.trimmed(), kAnyoFiscal);
    case Prueba::Cero:
        // A share of 0,40 % is a share: only nothing at all is refused.
        return LeerCantidad(texto) == Importe();
    }
    return false;
}

QString LineaDeRango(Prueba prueba, const QString& columna) {
    // Used only by rules with no line of their own: Mas100 gets the 0 to 100 text, and any other
    // test the 0 to 9,99 text.
    return u"=> " + (prueba == Prueba::Mas100 ? TextoRango100(columna) : TextoRango999(columna));
}

// The bank fields, the same in the taxpayer and partner windows, and where each keeps its IBAN.
constexpr int kEntidad = 15;
constexpr int kOficina = 22;
constexpr int kDc = 23;
constexpr int kCuenta = 24;

// Answers -1 for every other window, and ValidarRegistro then skips the account check.
int CampoIban(const QString& ventana) {
    if (ventana == u"EntradaDatos")
        return 41;
    if (ventana == u"Socios")
        return 28;
    return -1;
}

QString TextoDe(const VentanaCampos& ventana, int indice) {
    // A field the window lacks reads as empty, so its Vacio rule fails and its amount rules read
    // 0.
    const QLineEdit* campo = ventana.Cmp(indice);
    return campo ? campo->text() : QString();
}

void PonerTexto(const VentanaCampos& ventana, int indice, const QString& texto) {
    if (QLineEdit* campo = ventana.Cmp(indice))
        campo->setText(texto);
}

void ComprobarCuenta(const VentanaCampos& ventana, int campoIban) {
    // A "No" to the replacement of the control digits is final for that account: the next save of
    // the same account keeps them without asking again.
    static constexpr char kRespondida[] = "CuentaRespondida";
    const QString dc = TextoDe(ventana, kDc);
    // The "|" keeps "12|345" and "123|45" as different keys when a digit moves from one part to
    // the next.
    const QString tecleada = TextoDe(ventana, kEntidad) + u'|' + TextoDe(ventana, kOficina) + u'|' + dc +
                             u'|' + TextoDe(ventana, kCuenta);
    QLineEdit* campoDc = ventana.Cmp(kDc);
    // The DC field keeps, in a property, the four parts as they were when the check last let them
    // stand. While the typed parts equal that key, ValidarDCBanco is not called and no question is
    // asked.
    if (!campoDc || campoDc->property(kRespondida).toString() != tecleada) {
        const QString elegido =
            ValidarDCBanco(TextoDe(ventana, kEntidad), TextoDe(ventana, kOficina), dc, TextoDe(ventana, kCuenta));
        PonerTexto(ventana, kDc, elegido);
        if (campoDc)
            campoDc->setProperty(kRespondida, !dc.trimmed().isEmpty() && elegido == dc ? tecleada : QString());
    }
    QString cuenta;
    // Rebuilt on every save from the four parts as they now stand, trimmed and joined with no
    // separator, after the control digits may have changed.
    for (int i : {kEntidad, kOficina, kDc, kCuenta})
        cuenta += TextoDe(ventana, i).trimmed();
    PonerTexto(ventana, campoIban, ValidarIBAN(QStringLiteral("ES"), cuenta));
}

// Each digit is multiplied by its weight and the products summed. A remainder r of 11 gives 11 -
// r, but 0 and 1 give themselves. Sum 25 gives r = 3 and digit 8; sum 23 gives r = 1 and digit 1.
int DigitoControl(QStringView digitos, std::span<const int> pesos) {
    int suma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i)
        suma += pesos[i] * digitos[i].digitValue();
    const int r = suma % 11;
    return r <= 1 ? r : 11 - r;
}

// Zeros go after what was typed, then the part is cut to its width.
QString Completar(const QString& parte, int ancho) {
    // "12" at width 4 becomes "1200"; a longer part loses its end, so "123456" becomes "1234".
    return QString(parte + QString(ancho, u'0')).left(ancho);
}

bool SoloDigitos(QStringView texto) {
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString TextoRango100(const QString& columna) {
    return u"El campo " + columna + u" ha de tener un valor entre 0 y 100.";
}

QString TextoRango999(const QString& columna) {
    return u"El campo " + columna + u" ha de tener un valor entre 0 y 9,99.";
}

FallosValidacion ValidarTextos(const QString& ventana, const std::function<QString(int)>& texto,
                               const std::function<QString(int)>& columna) {
    FallosValidacion fallos;
    for (const Regla& r : kReglas) {
        if (ventana != QLatin1String(r.ventana) || !Falla(r.prueba, texto(r.campo)))
            continue;
        fallos.lineas.append(r.linea ? QString::fromUtf8(r.linea)
                                     : LineaDeRango(r.prueba, columna(r.campo)));
        if (fallos.primerCampo < 0)
            fallos.primerCampo = r.campo;
    }
    return fallos;
}

QString DigitosControlCcc(const QString& entidad, const QString& oficina, const QString& cuenta) {
    static constexpr std::array kPesosOficina{4, 8, 5, 10, 9, 7, 3, 6};
    static constexpr std::array kPesosCuenta{1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    // The first digit weighs the eight digits of entity and office, the second the ten of the
    // account. Each string may hold no more digits than its weights, so the parts must be exactly
    // 4, 4 and 10 digits.
    return QString::number(DigitoControl(QString(entidad + oficina), kPesosOficina)) +
           QString::number(DigitoControl(cuenta, kPesosCuenta));
}

QString ValidarDCBanco(const QString& entidad, const QString& oficina, const QString& dc,
                       const QString& cuenta) {
    QString partes[] = {entidad.trimmed(), oficina.trimmed(), cuenta.trimmed()};
    // Any empty or non-numeric part hands back the typed control digits unchanged, with no
    // message.
    for (const QString& p : partes)
        if (p.isEmpty() || !EsNumerico(p))
            return dc;
    partes[0] = Completar(partes[0], 4);
    partes[1] = Completar(partes[1], 4);
    partes[2] = Completar(partes[2], 10);
    for (const QString& p : partes) {
        // A number with a sign, thousands dots or decimals is still no account.
        if (!SoloDigitos(p)) {
            PunteroPorDefecto();
            Dialogos::Informacion(QStringLiteral("La cuenta corriente ha de ser numérica."));
            // This empty answer is what ComprobarCuenta puts into the DC field.
            return QString();
        }
    }
    const QString calculado = DigitosControlCcc(partes[0], partes[1], partes[2]);
    // Blank typed digits are filled in without asking, and typed digits that already match are
    // kept.
    if (dc.trimmed().isEmpty() || dc == calculado)
        return calculado;
    PunteroPorDefecto();
    const auto respuesta = Dialogos::Mensaje(
        u"El dígito de control " + dc + u" de la cuenta bancaria no es correcto.\r¿Desea reemplazarlo por " +
            calculado + u'?',
        Dialogos::Botones::SiNo + Dialogos::Icono::Informacion, QStringLiteral("Información"));
    return respuesta == Dialogos::Respuesta::Si ? calculado : dc;
}

bool ValidarRegistro(VentanaMantenimiento& ventana) {
    const QString nombre = ventana.nombre();
    const FallosValidacion fallos = ValidarTextos(
        nombre, [&](int i) { return TextoDe(ventana, i); },
        [&](int i) { return DataField(ventana.Cmp(i)); });
    // Runs before the faults are shown and even when there are some, so every attempt to save
    // completes the control digits and the IBAN.
    if (const int iban = CampoIban(nombre); iban >= 0)
        ComprobarCuenta(ventana, iban);
    if (fallos.lineas.isEmpty())
        return true;
    PunteroPorDefecto();
    QString texto = QStringLiteral("Verificar los siguientes datos:\r\r");
    for (const QString& l : fallos.lineas)
        texto += l + u'\r';
    Dialogos::Mensaje(texto, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                      QStringLiteral("Validaciones"));
    // The focus goes to the field of the first failing rule, but only if that field exists and is
    // enabled.
    if (QLineEdit* campo = ventana.Cmp(fallos.primerCampo); campo && campo->isEnabled())
        campo->setFocus();
    return false;
}
