#include "platform/db/sql/funciones_sqlite.h"

#include "platform/db/sql/funciones_sqlite_valores.h"
#include "platform/text/decimal.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"

#include <cmath>
#include <limits>

namespace SqlJet {

using namespace Qt::StringLiterals;
using namespace detalle;

double ValorVal(const QString& texto) {
    QString limpio;
    for (const QChar c : texto)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') limpio += c;
    if (limpio.startsWith(u"&H", Qt::CaseInsensitive) ||
        limpio.startsWith(u"&O", Qt::CaseInsensitive)) {
        const int base = limpio[1].toUpper() == u'H' ? 16 : 8;
        qsizetype fin = 2;
        while (fin < limpio.size() &&
               QStringView(u"0123456789ABCDEF").left(base).contains(limpio[fin].toUpper()))
            ++fin;
        return static_cast<double>(limpio.mid(2, fin - 2).toLongLong(nullptr, base));
    }
    qsizetype i = 0;
    if (i < limpio.size() && (limpio[i] == u'-' || limpio[i] == u'+')) ++i;
    const qsizetype digitos = i;
    while (i < limpio.size() && limpio[i].isDigit())
        ++i;
    if (i < limpio.size() && limpio[i] == u'.') {
        ++i;
        while (i < limpio.size() && limpio[i].isDigit())
            ++i;
    }
    if (i == digitos || (i == digitos + 1 && limpio[digitos] == u'.')) return 0;
    if (i < limpio.size() && (limpio[i].toUpper() == u'E' || limpio[i].toUpper() == u'D')) {
        qsizetype j = i + 1;
        if (j < limpio.size() && (limpio[j] == u'-' || limpio[j] == u'+')) ++j;
        const qsizetype inicioExponente = j;
        while (j < limpio.size() && limpio[j].isDigit())
            ++j;
        if (j > inicioExponente) {
            QString numero = limpio.left(j);
            numero[i] = u'E';
            return numero.toDouble();
        }
    }
    return limpio.left(i).toDouble();
}

namespace detalle {

std::optional<double> NumeroDeValor(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT:
        return LeerNumero(TextoDeValor(v));
    default:
        return std::nullopt;
    }
}

} // namespace detalle

namespace {

void Val(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (EsNulo(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_value(ctx, argv[0]);
    sqlite3_result_double(ctx, ValorVal(TextoDeValor(argv[0])));
}

// Str: a blank where the sign of a positive number goes, "." before the decimals.
void Str(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (EsNulo(argv[0])) return sqlite3_result_null(ctx);
    const auto n = NumeroDeValor(argv[0]);
    if (!n) return DevolverErrorTipo(ctx);
    const QString t = sqlite3_value_type(argv[0]) == SQLITE_INTEGER
                          ? QString::number(sqlite3_value_int64(argv[0]))
                          : NumeroDecimal::desdeDouble(*n).texto();
    DevolverTexto(ctx, *n >= 0 ? u' ' + t : t);
}

void Cdbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (EsNulo(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_value(ctx, argv[0]);
    const auto n = NumeroDeValor(argv[0]);
    if (!n) return DevolverErrorTipo(ctx);
    sqlite3_result_double(ctx, *n);
}

// A value written into a money field: ten-thousandths, rounded half away from zero.
void Moneda(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    std::optional<Importe> importe;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: {
        // The bounds checked without a magnitude: the lowest integer has none.
        const qint64 n = sqlite3_value_int64(v);
        if (n <= std::numeric_limits<qint64>::max() / Importe::kEscala &&
            n >= std::numeric_limits<qint64>::min() / Importe::kEscala)
            importe = Importe::desdeEntero(n);
        break;
    }
    case SQLITE_FLOAT:
        importe = Importe::desdeDouble(sqlite3_value_double(v));
        break;
    case SQLITE_TEXT:
        importe = LeerImporte(TextoDeValor(v));
        break;
    default:
        break;
    }
    if (!importe) return DevolverErrorTipo(ctx);
    sqlite3_result_int64(ctx, importe->diezmilesimas());
}

// CLng: to the nearest integer, halves to the even one.
void Clng(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (EsNulo(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_value(ctx, argv[0]);
    const auto n = NumeroDeValor(argv[0]);
    if (!n || std::fabs(*n) > 9.2e18) return DevolverErrorTipo(ctx);
    sqlite3_result_int64(ctx, static_cast<qint64>(std::nearbyint(*n)));
}

// Round: halves to the even digit, on the decimal digits a person reads, and the result is that
// decimal, not the binary value it came from: Round(0.1 + 0.2, 2) is 0.3, Round(4.35 * 100, 0)
// is 435.
void Redondear(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (EsNulo(argv[0]) || (argc > 1 && EsNulo(argv[1]))) return sqlite3_result_null(ctx);
    const int decimales = argc > 1 ? std::max(0, sqlite3_value_int(argv[1])) : 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_value(ctx, argv[0]);
    const auto valor = NumeroDeValor(argv[0]);
    if (!valor) return DevolverErrorTipo(ctx);
    if (!std::isfinite(*valor)) return sqlite3_result_double(ctx, *valor);
    const NumeroDecimal d = NumeroDecimal::desdeDouble(*valor);
    NumeroDecimal r = d;
    if (d.fraccion.size() > decimales) {
        const bool mitad = d.fraccion.size() == decimales + 1 && d.fraccion[decimales] == u'5';
        const QChar ultima = decimales > 0 ? d.fraccion[decimales - 1] : d.entero.back();
        if (mitad && ultima.digitValue() % 2 == 0)
            r.fraccion = d.fraccion.left(decimales);
        else
            r = d.redondeado(decimales);
    }
    sqlite3_result_double(ctx, r.texto().toDouble());
}

void Int(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (EsNulo(argv[0]) || sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_value(ctx, argv[0]);
    const auto n = NumeroDeValor(argv[0]);
    if (!n) return DevolverErrorTipo(ctx);
    sqlite3_result_double(ctx, std::floor(*n));
}

void Fix(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (EsNulo(argv[0]) || sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_value(ctx, argv[0]);
    const auto n = NumeroDeValor(argv[0]);
    if (!n) return DevolverErrorTipo(ctx);
    sqlite3_result_double(ctx, std::trunc(*n));
}

void Potencia(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (EsNulo(argv[0]) || EsNulo(argv[1])) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx,
                          std::pow(sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1])));
}

} // namespace

namespace detalle {

int RegistrarFuncionesNumero(sqlite3* conexion) {
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    struct Funcion {
        const char* nombre;
        int argumentos;
        void (*funcion)(sqlite3_context*, int, sqlite3_value**);
    };
    static constexpr Funcion funciones[] = {
        {"jet_val", 1, Val},           {"jet_str", 1, Str},   {"jet_cdbl", 1, Cdbl},
        {"jet_moneda", 1, Moneda},     {"jet_clng", 1, Clng}, {"jet_round", 1, Redondear},
        {"jet_round", 2, Redondear},   {"jet_int", 1, Int},   {"jet_fix", 1, Fix},
        {"jet_potencia", 2, Potencia},
    };
    int rc = SQLITE_OK;
    for (const Funcion& f : funciones)
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function_v2(conexion, f.nombre, f.argumentos, flags, nullptr,
                                            f.funcion, nullptr, nullptr, nullptr);
    return rc;
}

} // namespace detalle

} // namespace SqlJet
