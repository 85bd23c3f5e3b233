#include "forms/output/registro_hoja.h"

#include "forms/engine/impreso_cargado.h"
#include "forms/engine/lenguaje_calculo.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/valores_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/output/formato_telematico.h"
#include "platform/error_sistema.h"
#include "platform/text/formato.h"
#include "platform/text/registro_fijo.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {

// How a code leaves the line it fills: formatted with "#" in place of the number format, and read
// as an amount.
struct Cambios {
    bool comoC001 = false;
    bool comoN = false;
    int casillaParada = 0; // where a search code stopped, for the cut
    // The box's number the code writes as a number, which the field must carry exactly.
    std::optional<double> numero;
};

QString AlinearDerecha(const QString& texto, int ancho) {
    return texto.size() >= ancho ? texto : QString(ancho - texto.size(), u' ') + texto;
}

// The first pair of blanks loses one blank, once.
QString UnBlancoMenos(QString texto) {
    const qsizetype i = texto.indexOf(QStringLiteral("  "));
    if (i >= 0) texto.remove(i, 1);
    return texto;
}

// The leading number of a text, as Basic's Val reads it: blanks skipped, digits up to the first
// other character; 0 when it does not start with one.
double ValorInicial(const QString& texto) {
    QString digitos;
    for (const QChar c : texto) {
        if (c == u' ') continue;
        if (c.isDigit() || (c == u'.' && !digitos.contains(u'.')) ||
            ((c == u'-' || c == u'+') && digitos.isEmpty()))
            digitos.append(c);
        else
            break;
    }
    return digitos.toDouble();
}

// A value a numeric field of the agency's design can not take: the line is named with the reason
// and left as it was.
struct CampoNoNumerico {
    QString motivo;
};

// A box's number as written, in a field the design takes without sign.
QString SinSigno(double valor, const QString& escrito) {
    if (escrito.startsWith(u'-'))
        throw CampoNoNumerico{NumeroComoTexto(valor) +
                              QStringLiteral(" es negativo y el diseño de la AEAT lo admite sólo "
                                             "sin signo")};
    return escrito;
}

// A number typed as text, as the field's digits (blanks and dots that group them dropped).
QString CifrasTecleadas(const QString& texto, int longitud) {
    if (const std::optional<QString> cifras = CifrasRegistro(texto, longitud)) return *cifras;
    throw CampoNoNumerico{
        QStringLiteral("«%1» no es un número: el campo admite sólo cifras, %2 como máximo")
            .arg(texto)
            .arg(longitud)};
}

// The implied decimals of a numeric field as the formatter writes it with that type and number
// format; nothing for a field that is not a number.
std::optional<int> DecimalesDelCampo(const QString& tipo, const QString& formato) {
    if (tipo == u"N") return formato == u"#" ? 0 : 2;
    if (tipo == u"Y") return 2;
    if (tipo == u"X") return formato == u"0.000" ? 5 : 0;
    return std::nullopt;
}

// Why a numeric field, as written, does not carry the value exactly; empty when it does. The
// field holds digits with the implied decimals, "N" (or "-") first for a negative and a blank
// first for a value the design marks positive.
QString FalloCampoNumerico(const QString& escrito, double valor, int decimales) {
    const QString patron = decimales > 0 ? QStringLiteral("0.") + QString(decimales, u'0') : QStringLiteral("0");
    QString esperado = FormatearNumero(std::fabs(valor), patron);
    if (LeerNumero(esperado).value_or(-1) != std::fabs(valor))
        return QStringLiteral("%1 tiene más decimales de los %2 que admite el campo del diseño de la AEAT")
            .arg(NumeroComoTexto(valor))
            .arg(decimales);
    esperado.remove(u',');
    const bool negativo = valor < 0 && esperado.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString leido = escrito;
    bool leidoNegativo = false;
    if (!leido.isEmpty() && (leido[0] == u'N' || leido[0] == u'-' || leido[0] == u' ')) {
        leidoNegativo = leido[0] != u' ';
        leido[0] = u'0';
    }
    const auto sinCeros = [](QString t) {
        while (t.size() > 1 && t.startsWith(u'0')) t.remove(0, 1);
        return t;
    };
    if (sinCeros(leido) == sinCeros(esperado) && leidoNegativo == negativo) return QString();
    // The largest value the field takes with the value's sign: a negative gives up a digit to it.
    // Written from its nines, which a double of 16 or more digits would round up.
    const int enteras = std::max<int>(int(escrito.size()) - decimales - (negativo ? 1 : 0), 0);
    QString tope = enteras > 0 ? QString(enteras, u'9') : QStringLiteral("0");
    for (qsizetype i = tope.size() - 3; i > 0; i -= 3) tope.insert(i, u'.');
    if (decimales > 0) tope += u',' + QString(decimales, u'9');
    if (negativo) tope.prepend(u'-');
    const QString formato = decimales > 0 ? QStringLiteral("#,##0.") + QString(decimales, u'0') : QStringLiteral("#,##0");
    return QStringLiteral("Desbordamiento: %1 no cabe en el campo del diseño de la AEAT, que admite %2 %3")
        .arg(FormatearNumero(valor, formato), negativo ? QStringLiteral("desde") : QStringLiteral("hasta"), tope);
}

QString NombreMesMayusculas(int mes) {
    return NombreMesMinusculas(mes).toUpper();
}

QString MesDeTexto(const QString& texto) {
    static const char* const kMeses[12][2] = {
        {"ENERO", "GENER"},      {"FEBRERO", "FEBRER"}, {"MARZO", "MARÇ"},
        {"ABRIL", "ABRIL"},      {"MAYO", "MAIG"},      {"JUNIO", "JUNY"},
        {"JULIO", "JULIOL"},     {"AGOSTO", "AGOST"},   {"SEPTIEMBRE", "SETEMBRE"},
        {"OCTUBRE", "OCTUBRE"},  {"NOVIEMBRE", "NOVEMBRE"}, {"DICIEMBRE", "DECEMBRE"}};
    const QString t = texto.toUpper();
    if (t.isEmpty()) return QStringLiteral("00");
    for (int m = 0; m < 12; ++m)
        if (t == QString::fromUtf8(kMeses[m][0]) || t == QString::fromUtf8(kMeses[m][1]))
            return QStringLiteral("%1").arg(m + 1, 2, 10, QChar(u'0'));
    return QStringLiteral("01");
}

// A box, named as the form shows it, page and all: by the number the form prints
// ("la casilla [10] de la hoja 4") or, for a box of the program's own, by the caption its help
// text opens with ("la casilla «Teléfono de contacto» de la hoja 4" from "Teléfono de contacto:
// nueve cifras.").
QString CasillaNombrada(const QString& impresa, int numero, int hoja, const ImpresoCargado* impreso) {
    if (!impresa.isEmpty()) return QStringLiteral("la casilla %1 de la hoja %2").arg(impresa).arg(hoja);
    QString rotulo;
    if (impreso && hoja >= 1 && hoja <= impreso->numeroHojas() && numero > 0 && numero < kSlotsHoja &&
        impreso->IndexPorTab(hoja, impreso->IndexCampos(hoja, numero)) == numero) {
        const int ayuda = impreso->Hojas(hoja, impreso->IndexCampos(hoja, numero)).IndiceAyuda;
        if (ayuda >= 0 && ayuda < impreso->numeroAyudas()) {
            // Its first line up to the ":" that opens the explanation, or else its first sentence.
            rotulo = impreso->AyudasCampos(ayuda).section(QRegularExpression(QStringLiteral("[\\r\\n]")), 0, 0);
            const qsizetype dosPuntos = rotulo.indexOf(u':');
            if (dosPuntos >= 0)
                rotulo.truncate(dosPuntos);
            else if (const qsizetype punto = rotulo.indexOf(u'.'); punto >= 0)
                rotulo.truncate(punto);
            // Without the asides in brackets and what follows a comma, as a caption reads.
            rotulo.remove(QRegularExpression(QStringLiteral("\\([^)]*\\)")));
            rotulo = rotulo.section(u',', 0, 0).simplified();
        }
    }
    if (rotulo.isEmpty()) return QStringLiteral("una casilla sin número de la hoja %1").arg(hoja);
    return QStringLiteral("la casilla «%1» de la hoja %2").arg(rotulo).arg(hoja);
}

// The head of a refusal: the box named, its first letter a capital.
QString CasillaRechazada(const QString& impresa, int numero, int hoja, const ImpresoCargado* impreso) {
    QString t = CasillaNombrada(impresa, numero, hoja, impreso);
    if (!t.isEmpty()) t[0] = t[0].toUpper();
    return t;
}

// The box a line reads (its attribute 5), refused.
QString CasillaRechazada(const LineaDisenoTelematico& linea, int hoja, const ImpresoCargado* impreso) {
    return CasillaRechazada(linea.casillaImpresa(), linea.casilla(), hoja, impreso);
}

// Mark boxes whose text the line can not take for a yes or a no: each named with what it holds.
// The line is left as it was.
struct MarcasRechazadas {
    QStringList errores;
};

class Lector {
public:
    Lector(const LineaDisenoTelematico& linea, int paginaDiseno, EstadoRegistro& estado)
        : l(linea), pagina(paginaDiseno), e(estado) {
        origen = linea.hojaOrigen() == 0 ? paginaDiseno : linea.hojaOrigen();
    }

    const CampoImpreso& caja(int numero) const { return e.impreso->campo(origen, numero); }
    const CampoImpreso& cajaDiseno(int numero) const { return e.impreso->campo(pagina, numero); }
    QString texto(int numero) const { return caja(numero).ValorAlfa.trimmed(); }
    bool conTexto(int numero) const { return !texto(numero).isEmpty(); }
    double numero(int numero) const { return caja(numero).ValorNume; }
    QString dato(const QString& nombre) const {
        if (!e.contribuyente) throw ErrorSistema(3021, QStringLiteral("Sin contribuyente actual"));
        return e.contribuyente->campo(nombre).toString();
    }

    QString codigo(const QString& cod, QString& tipo, Cambios& cambios) const;

    // Whether a box the line writes as a mark is marked: "X" (either case) is the mark the forms
    // print, a blank box none; a box whose line writes a letter of its own ("C" for a
    // complementary return) takes that letter too. Any other text is never taken for either: it
    // is named.
    bool marca(int numero, const QString& letra = QString()) const { return unaMarcada({numero}, letra) == 0; }

    // Of boxes that answer one question, each a mark, the one marked (its index), or -1 when none
    // is. Every box is read, so that any box holding another text is named, and two marked are
    // named together: the field takes one answer.
    int unaMarcada(const QList<int>& casillas, const QString& letra = QString()) const {
        QStringList errores;
        QList<int> marcadas;
        for (int i = 0; i < casillas.size(); ++i) {
            const QString t = texto(casillas[i]);
            if ((letra.size() == 1 && t.compare(letra, Qt::CaseInsensitive) == 0) ||
                MarcaCasilla(t, u'X', rechazada(casillas[i]), errores))
                marcadas << i;
        }
        if (marcadas.size() > 1) {
            QStringList nombres;
            for (int i : marcadas) nombres << rechazada(casillas[i]);
            for (int i = 1; i < nombres.size(); ++i) nombres[i][0] = nombres[i][0].toLower();
            errores << QStringLiteral("%1 están marcadas a la vez: se marca sólo una.")
                           .arg(nombres.join(QStringLiteral(" y ")));
        }
        if (!errores.isEmpty()) throw MarcasRechazadas{errores};
        return marcadas.isEmpty() ? -1 : marcadas.first();
    }

    // A box the line reads, as the head of a refusal.
    QString rechazada(int numero) const {
        return CasillaRechazada(numero == l.casilla() ? l.casillaImpresa() : QString(), numero, origen,
                                e.impreso);
    }

    const LineaDisenoTelematico& l;
    int pagina;
    int origen;
    EstadoRegistro& e;
    QString* registro = nullptr;
};

QString Lector::codigo(const QString& cod, QString& tipo, Cambios& cambios) const {
    const int n = l.casilla();
    const int c7 = l.casilla7();
    const int c9 = l.casilla9();
    const QString& modelo = e.modelo;
    auto siNo = [](bool si, const QString& a, const QString& b) { return si ? a : b; };

    if (cod == u"A001" || cod == u"A002") {
        const QString t = texto(n);
        const qsizetype coma = t.indexOf(u',');
        if (cod == u"A001") return coma < 0 ? t : t.left(coma);
        if (coma < 0) return QString();
        QString resto = t.mid(coma + 1);
        while (resto.startsWith(u' ')) resto.remove(0, 1);
        return resto;
    }
    if (cod == u"A003") {
        QString v = QuitarBlancosPuntos(texto(n));
        if (v.isEmpty() && c9 != 0) v = QuitarBlancosPuntos(texto(c9));
        return v;
    }
    if (cod == u"A033") return QuitarBlancosPuntos(texto(n));
    // The codes that write a mark box as the design codes a yes or a no read it through marca():
    // a text other than the mark is no yes.
    if (cod == u"Sin") return siNo(marca(n), QStringLiteral("S"), QStringLiteral("N"));
    if (cod == u"A004") {
        const bool t = marca(n);
        if (modelo == u"309") return siNo(t, QStringLiteral("X"), QString());
        if (modelo == u"036" || modelo == u"037") return siNo(t, QStringLiteral("S"), QString());
        return siNo(t, QStringLiteral("1"), QStringLiteral("0"));
    }
    if (cod == u"A005")
        return siNo(unaMarcada(c9 != 0 ? QList<int>{n, c9} : QList<int>{n}, l.literal()) >= 0, l.literal(),
                    QString());
    if (cod == u"A055") return siNo(numero(n) > 0, l.literal(), QString());
    if (cod == u"A006") return siNo(!marca(n, l.literal()) || numero(c9) == 4, QString(), l.literal());
    if (cod == u"A007") return siNo(marca(n), QStringLiteral("1"), QStringLiteral("2"));
    if (cod == u"A008") {
        if (e.impreso->campo(3, 9).ValorNume == 0 && e.impreso->campo(3, 79).ValorNume == 0)
            return QStringLiteral("3");
        return siNo(numero(n) != 0, QStringLiteral("2"), QStringLiteral("1"));
    }
    if (cod == u"A009") {
        if (numero(n) > 0) return NumeroComoTexto(numero(n));
        // The epigraph as typed, with or without its dot ("691.9").
        const QString t = QuitarBlancosPuntos(texto(n));
        return siNo(t == u"453" || t == u"6919" || t == u"722", QStringLiteral("1"), QString());
    }
    if (cod == u"F001") {
        const QDate& hoy = e.hoy;
        switch (n) {
        case 1: return QString::number(hoy.day());
        case 2: return NombreMesMayusculas(hoy.month());
        case 3: return QString::number(hoy.year());
        case 4: return QString::number(hoy.year()).right(2);
        case 5: return QString::number(hoy.year()).right(1);
        default: return QString();
        }
    }
    if (cod == u"DosC") {
        const QString t = texto(n);
        if (!t.isEmpty()) return QuitarBlancosPuntos(t);
        return QuitarBlancosPuntos(cajaDiseno(c9).ValorAlfa.trimmed());
    }
    if (cod == u"0001") {
        if (cajaDiseno(c9).ValorNume == 0) return QStringLiteral("0");
        QString v = QuitarBlancosPuntos(texto(n));
        if (modelo == u"303" && (v.isEmpty() || v == u"F")) {
            cambios.numero = numero(n);
            v = SinSigno(numero(n), NumeroComoTexto(numero(n)));
        }
        return v;
    }
    if (cod == u"Ejer") {
        QString v = QuitarBlancosPuntos(texto(n));
        if (v.size() == 1 || v.size() == 2) v.prepend(QStringLiteral("20"));
        if (!v.isEmpty() && CifrasRegistro(v, 4) != v)
            throw CampoNoNumerico{QStringLiteral("«%1» no es un año de cuatro cifras").arg(texto(n))};
        return v;
    }
    if (cod == u"C001") {
        cambios.numero = numero(n);
        const QString escrito = FormatearNumero(numero(n), u"#");
        const QString v = AlinearDerecha(l.conSigno() ? escrito : SinSigno(numero(n), escrito), 13);
        return v.trimmed().isEmpty() ? QStringLiteral("0") : v;
    }
    if (cod == u"C002") return CifrasTecleadas(texto(n), l.longitud());
    if (cod == u"C003") {
        if (modelo == u"425" || modelo == u"421") cambios.comoC001 = true;
        const QString t = texto(n);
        return t.isEmpty() ? QStringLiteral("0") : CifrasTecleadas(t, l.longitud());
    }
    if (cod == u"C004" || cod == u"C005") {
        if (cod == u"C005") cambios.comoC001 = true;
        const QString v = NumeroComoTexto(numero(n));
        if (v == u"0") return QString();
        tipo = QStringLiteral("N");
        cambios.numero = numero(n);
        return v;
    }
    if (cod == u"C006") {
        if (numero(n) > 0) return QStringLiteral("I");
        if (numero(c9) > 0) return QStringLiteral("C");
        if (numero(19) > 0) return QStringLiteral("D");
        return QStringLiteral(" ");
    }
    if (cod == u"bbbb") return QStringLiteral(" ");
    if (cod == u"Prov") {
        cambios.comoC001 = true;
        cambios.comoN = true;
        return texto(n).left(2);
    }
    if (cod == u"Mes") {
        cambios.comoC001 = true;
        return MesDeTexto(texto(n));
    }
    if (cod == u"Tele") {
        // A telephone typed in its box: its digits, as every file writes one, or the field is
        // named. None at all is written as the line's type writes an empty box: zeros in a
        // numeric field, blanks in a text one.
        cambios.comoC001 = true;
        if (CifrasTelefono(texto(n)).isEmpty()) return QString();
        const TelefonoFichero telefono = FormatoTelefonoFichero(texto(n), l.longitud());
        if (telefono.fallo.isEmpty()) return telefono.texto;
        throw CampoNoNumerico{QStringLiteral("el teléfono «%1» %2").arg(texto(n).trimmed(), telefono.fallo)};
    }
    if (cod == u"0000") {
        cambios.comoC001 = true;
        return QStringLiteral("0");
    }
    if (cod == u"Comp") {
        if (modelo == u"190" || modelo == u"180" || modelo == u"347") {
            cambios.comoC001 = true;
            const qint64 base = modelo == u"190"   ? 1900000000000LL
                                : modelo == u"180" ? 1800000000000LL
                                                   : 3470000000000LL;
            if (numero(n) > 0) return QString::number(base + static_cast<qint64>(numero(n)));
            return QStringLiteral("0000000000000");
        }
        if (modelo == u"349") {
            if (c9 > 0) return QStringLiteral("3490000000000");
            const QString t = texto(n);
            return t.isEmpty() ? QStringLiteral("0000000000000") : t;
        }
        if (modelo == u"111") return texto(n);
        if ((l.longitud() == 16 && e.opcion == 4) || (l.longitud() == 13 && e.opcion == 0))
            return texto(n);
        return QString();
    }
    if (cod == u"Muni") {
        cambios.comoC001 = true;
        cambios.comoN = true;
        if (!conTexto(n)) return QStringLiteral("0");
        const QString poblacion = dato(QStringLiteral("CodigoPoblacion"));
        return poblacion.size() == 5 ? poblacion : dato(QStringLiteral("CodigoPostal"));
    }
    if (cod == u"C202") {
        if (modelo == u"202") return NumeroComoTexto(numero(n)) + u'P';
        if (modelo == u"303") return texto(n) + u'T';
        return NumeroComoTexto(numero(n)) + u'T';
    }
    if (cod == u"Pag") {
        if ((modelo == u"420" || modelo == u"421") && e.tipoDeclaracion == 0)
            return QStringLiteral(" ");
        return QString::number(e.tipoDeclaracion);
    }
    if (cod == u"CAdm") {
        const QString a = dato(QStringLiteral("CodigoAdministracion")).trimmed();
        return QString(QStringLiteral("00000") + a).right(5);
    }
    if (cod == u"Adm") return dato(QStringLiteral("CodigoAdministracion"));
    if (cod == u"Etiq") {
        if ((modelo == u"111" || modelo == u"115")) {
            const QString nif = dato(QStringLiteral("Nif"));
            if (nif.startsWith(u'A') || nif.startsWith(u'B')) return QString();
        }
        if (dato(QStringLiteral("SociedadCivil")) == u"Sí" && e.socio)
            return e.socio->campo(QStringLiteral("LetrasEtiqueta")).toString();
        QString v = dato(QStringLiteral("LetrasEtiqueta"));
        if (v.trimmed().isEmpty()) {
            const QString apellido = dato(QStringLiteral("Apellido1"));
            v = apellido.size() < 5 ? apellido : apellido.left(4);
        }
        return v;
    }
    if (cod == u"ApNo") {
        // The declarant as the agency's files name him: surnames and name between blanks only.
        if (!e.contribuyente) throw ErrorSistema(3021, QStringLiteral("Sin contribuyente actual"));
        return NombreDelContribuyente(*e.contribuyente, true);
    }
    if (cod == u"Movi") return dato(QStringLiteral("Movil"));
    if (cod == u"Mail") return dato(QStringLiteral("Email"));
    if (cod == u"Obse") return dato(QStringLiteral("Observaciones"));
    if (cod == u"Pers") {
        QString v = dato(QStringLiteral("PersonaContacto")).trimmed();
        if ((modelo == u"180" || modelo == u"347") && conTexto(n)) v = texto(n);
        if (modelo == u"190" && v.isEmpty()) {
            const QString nif = dato(QStringLiteral("Nif"));
            if (!nif.isEmpty() && nif[0].isDigit()) v = texto(n);
        }
        return UnBlancoMenos(v);
    }
    if (cod == u"Telc") {
        cambios.comoC001 = true;
        QString v = dato(QStringLiteral("TelefonoContacto")).trimmed();
        if (v.isEmpty()) v = texto(n);
        if (v.size() > 9) v = QStringLiteral(" ");
        return FormatoCampoTelematico(v, QStringLiteral("T"), l.longitud(), 0, QStringLiteral("#"),
                                      modelo);
    }
    if (cod == u"Mode") return modelo;
    if (cod == u"q") {
        cambios.comoC001 = true;
        return siNo(marca(n), QStringLiteral("1"), QStringLiteral("0"));
    }
    if (cod == u"qq") return siNo(marca(n), QStringLiteral("X"), QString());
    if (cod == u"E193") {
        QString v = QStringLiteral("S");
        if (ValorInicial(registro->mid(174, 15)) != 0) v.clear();
        if (ValorInicial(registro->mid(219, 15)) != 0) v = QStringLiteral(" ");
        e.valorE193 = v;
        return v;
    }
    if (cod == u"B193") return e.valorE193;
    if (cod == u"036C") return QStringLiteral("20070701");
    if (cod == u"012") {
        const int marcada = c9 != 0 ? unaMarcada({n, c9}) : (marca(n) ? 0 : -1);
        return marcada < 0 ? QStringLiteral("0") : QString::number(marcada + 1);
    }
    if (cod == u"SNN" || cod == u"SN" || cod == u"LV" || cod == u"036E") {
        const QString si = cod == u"SNN" ? QStringLiteral("1")
                           : cod == u"SN" ? QStringLiteral("S")
                           : cod == u"LV" ? QStringLiteral("L")
                                          : QStringLiteral("1");
        const QString no = cod == u"SNN" ? QStringLiteral("2")
                           : cod == u"SN" ? QStringLiteral("N")
                           : cod == u"LV" ? QStringLiteral("V")
                                          : QStringLiteral("5");
        // A yes box and a no box: both marked is no answer.
        const int marcada = unaMarcada({n, c9});
        if (marcada == 0) return si;
        if (marcada == 1) return no;
        // The 390's design codes no answer "0".
        return cod == u"SNN" ? QStringLiteral("0") : QString();
    }
    if (cod == u"ABM" || cod == u"036F") {
        const bool abm = cod == u"ABM";
        QList<int> casillas{n};
        if (c9 != 0) casillas << c9;
        if (c7 != 0) casillas << c7;
        const int marcada = unaMarcada(casillas);
        if (marcada < 0) return QString();
        const int casilla = casillas[marcada];
        if (casilla == n) return abm ? QStringLiteral("A") : QStringLiteral("1");
        if (casilla == c9) return abm ? QStringLiteral("B") : QStringLiteral("3");
        return abm ? QStringLiteral("M") : QStringLiteral("2");
    }
    if (cod == u"036A" || cod == u"036D" || cod == u"309A") {
        const int paso = cod == u"036A" ? 5 : 1;
        static const char* const kClaves036D[] = {"1", "3", "4", "2", "5"};
        for (int k = 0; k < 5; ++k) {
            const int casilla = n + k * paso;
            if (casilla < 1) break;
            if (marca(casilla))
                return cod == u"036D" ? QString::fromLatin1(kClaves036D[k]) : QString::number(k + 1);
        }
        return cod == u"309A" ? QStringLiteral("6") : QString();
    }
    if (cod == u"036B" || cod == u"036X" || cod == u"036G") {
        const int paso = cod == u"036G" ? 4 : 5;
        if (cod != u"036B") cambios.comoC001 = true;
        for (int casilla = n; casilla <= c9; casilla += paso) {
            if (casilla < 1) break;
            cambios.casillaParada = casilla;
            if (cod == u"036B") {
                if (conTexto(casilla)) return texto(casilla);
            } else if (numero(casilla) > 0) {
                return FormatearNumero(numero(casilla), cod == u"036X" ? u"#" : QStringView(e.formato));
            }
        }
        return QString();
    }
    return QString();
}

} // namespace

double ImporteDelFichero(double valor) {
    return EnCentimos(Exacto(valor));
}

void GenerarRegistroHoja(const LineaDisenoTelematico& linea, int paginaDiseno, int indice,
                         QString& registro, bool& conDatos, EstadoRegistro& estado) {
    Lector lector(linea, paginaDiseno, estado);
    lector.registro = &registro;
    QString codigo = linea.codigo();
    QString tipo = linea.tipo();
    const int longitud = linea.longitud();
    Cambios cambios;
    QString valor;
    try {
        if (!codigo.isEmpty()) {
            valor = lector.codigo(codigo, tipo, cambios);
            // The declarant's NIF is never cut to the nine characters of its field: cut, it may
            // be another valid NIF. The file is not written, as the informative files are not.
            if (codigo == u"A003" && longitud == 9 && NifLargo(valor)) {
                estado.errores.append(
                    QStringLiteral("El NIF «%1» del declarante tiene más de nueve caracteres.")
                        .arg(valor.trimmed()));
                return;
            }
            if (cambios.comoC001) codigo = QStringLiteral("C001");
            if (cambios.comoN) tipo = QStringLiteral("N");
        } else if (tipo == u"A" || tipo == u"T") {
            valor = lector.texto(linea.casilla());
            if (linea.casilla9() > 0) valor = QuitarBlancosPuntos(valor);
            valor = UnBlancoMenos(valor);
            if (valor.trimmed().isEmpty()) return;
        } else if (tipo == u"P") {
            valor = AlinearDerecha(FormatearNumero(lector.numero(linea.casilla()), u"#,##0.00"), 13);
        } else if (tipo == u"X") {
            // An index: the design's field has no sign.
            const double numero = lector.numero(linea.casilla());
            cambios.numero = numero;
            valor = AlinearDerecha(SinSigno(numero, FormatearNumero(numero, u".00000")), 7);
        } else if (tipo == u"N" || tipo == u"Y") {
            // A box without sign ("P") holds what the design takes without one: a negative has
            // no way into the field. The sign checked is the one written.
            const CampoImpreso& caja = lector.caja(linea.casilla());
            const double importe = ImporteDelFichero(caja.ValorNume);
            if (caja.TipoCampo == u'P' && importe < 0) {
                estado.errores.append(CasillaRechazada(linea, lector.origen, estado.impreso) +
                                      QStringLiteral(" es negativa y el diseño de la AEAT la "
                                                     "admite sólo sin signo"));
                return;
            }
            cambios.numero = importe;
            valor = AlinearDerecha(FormatearNumero(importe, estado.formato), 13);
            if (valor.trimmed().isEmpty()) valor = QStringLiteral("0");
        } else {
            return;
        }
    } catch (const ErrorSistema& error) {
        estado.errores.append(CasillaRechazada(linea, lector.origen, estado.impreso) + QStringLiteral(": ") +
                              error.descripcion());
        return;
    } catch (const CampoNoNumerico& campo) {
        estado.errores.append(CasillaRechazada(linea, lector.origen, estado.impreso) + QStringLiteral(": ") +
                              campo.motivo);
        return;
    } catch (const MarcasRechazadas& marcas) {
        estado.errores.append(marcas.errores);
        return;
    }

    // Only the leading characters of an amount, where the line says how many.
    const int conservar = linea.casilla7();
    if ((tipo == u"N" || tipo == u"D" || tipo == u"P") && conservar >= 1 && conservar < valor.size())
        valor = valor.mid(cambios.casillaParada > 0 ? cambios.casillaParada : 0, conservar);

    const QString limpio = valor.trimmed();
    if (!limpio.isEmpty() && (indice > 1 || tipo == u"N")) {
        if (tipo == u"X" && limpio == u",00000")
            valor = QStringLiteral("0");
        else if ((tipo == u"D" && limpio == u"0,00") || (tipo == u"N" && limpio == u"0,000"))
            valor.clear();
        else if (limpio != u"0")
            conDatos = true;
    }
    if (valor.trimmed().isEmpty() && (tipo == u"N" || tipo == u"P")) valor = QStringLiteral("0");

    const QString formato = codigo == u"C001" ? QStringLiteral("#") : estado.formato;
    if (tipo != u"D") valor = FormatoCampoTelematico(valor, tipo, longitud, 0, formato, estado.modelo);

    const int inicio = linea.inicio() - 1;
    if (inicio < 0 || inicio >= registro.size()) return;
    const qsizetype n = std::min<qsizetype>({longitud, valor.size(), registro.size() - inicio});
    // A number is written exactly or not at all: the formatter keeps the last digits of one too
    // long for its field, and a file carrying them would declare another value. (Where a field
    // runs past the record, which the layout checks refuse, the record's end cuts it.)
    if (const std::optional<int> decimales = DecimalesDelCampo(tipo, formato); decimales && cambios.numero) {
        const QString fallo = FalloCampoNumerico(valor.left(longitud), *cambios.numero, *decimales);
        if (!fallo.isEmpty()) {
            estado.errores.append(CasillaRechazada(linea, lector.origen, estado.impreso) + QStringLiteral(": ") + fallo);
            return;
        }
    }
    if (n > 0) registro.replace(inicio, n, valor.left(n));
}

void RellenarRegistroHoja(const DisenoTelematico& diseno, int pagina, QString& registro,
                          bool& conDatos, EstadoRegistro& estado) {
    const auto& lineas = diseno.lineas(pagina);
    for (int i = 0; i < static_cast<int>(lineas.size()); ++i) {
        const LineaDisenoTelematico& l = lineas[i];
        if (l.numero() == 0) break;
        if (l.inicio() == 0 || l.omitida()) continue;
        GenerarRegistroHoja(l, pagina, i, registro, conDatos, estado);
    }
}

namespace {

// Where each form prints "A deducir (exclusivamente en caso de autoliquidación complementaria)" and
// its mark "Autoliquidación complementaria" (page, box of the form, number printed).
struct SoloComplementaria {
    const char16_t* modelo;
    int hoja;
    int aDeducir;
    const char16_t* impresa;
    int marca;
};

constexpr SoloComplementaria kSoloComplementaria[] = {
    {u"111", 1, 23, u"29", 55},
    {u"115", 1, 4, u"04", 55},
    {u"130", 1, 14, u"18", 44},
    {u"303", 4, 16, u"70", 37},
};

} // namespace

void ComprobarSoloComplementaria(EstadoRegistro& estado) {
    if (!estado.impreso) return;
    for (const SoloComplementaria& s : kSoloComplementaria) {
        if (estado.modelo != QStringView(s.modelo)) continue;
        // The amount as the file writes it, to the cent: 0,004 is a zero.
        const double importe = ImporteDelFichero(estado.impreso->campo(s.hoja, s.aDeducir).ValorNume);
        // A mark with any other text is named by the engine itself.
        if (importe == 0 || !estado.impreso->campo(s.hoja, s.marca).ValorAlfa.trimmed().isEmpty())
            continue;
        estado.errores.append(QStringLiteral("La casilla [%1] de la hoja %2 tiene %3, pero sólo se rellena en una "
                                             "autoliquidación complementaria: marque «Autoliquidación "
                                             "complementaria» o déjela en cero.")
                                  .arg(QString::fromUtf16(s.impresa))
                                  .arg(s.hoja)
                                  .arg(FormatearNumero(importe, u"#,##0.00")));
    }
}
