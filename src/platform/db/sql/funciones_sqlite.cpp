#include "platform/db/sql/funciones_sqlite.h"

#include "platform/db/sql/funciones_sqlite_valores.h"
#include "platform/db/sql/traductor_sql.h"
#include "platform/error_sistema.h"
#include "platform/text/decimal.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"

#include <cmath>
#include <limits>

namespace SqlJet {

using namespace Qt::StringLiterals;
using namespace detalle;

namespace detalle {

QString TextoDeValor(sqlite3_value* v) {
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(texto, sqlite3_value_bytes(v));
}

void DevolverTexto(sqlite3_context* ctx, const QString& texto) {
    const QByteArray utf8 = texto.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void DevolverErrorTipo(sqlite3_context* ctx) {
    sqlite3_result_error(ctx, "No coinciden los tipos de datos en la expresión de criterios.", -1);
}

} // namespace detalle

namespace {

// A number as the engine writes it into a text: up to 15 significant digits, decimal comma.
QString TextoDeNumero(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER) return QString::number(sqlite3_value_int64(v));
    return ConComa(NumeroDecimal::desdeDouble(sqlite3_value_double(v)).texto());
}

void Like(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (EsNulo(argv[0]) || EsNulo(argv[1])) return sqlite3_result_null(ctx);
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int nTexto = sqlite3_value_bytes(argv[0]);
    const auto* patron = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int nPatron = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, CoincideLike({texto, size_t(nTexto)}, {patron, size_t(nPatron)}));
}

void Mayusculas(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (EsNulo(argv[0])) return sqlite3_result_null(ctx);
    DevolverTexto(ctx, TextoDeValor(argv[0]).toUpper());
}

void Minusculas(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (EsNulo(argv[0])) return sqlite3_result_null(ctx);
    DevolverTexto(ctx, TextoDeValor(argv[0]).toLower());
}

// A value of the given field type as text; money arrives in ten-thousandths.
void Texto(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    if (EsNulo(v)) return sqlite3_result_null(ctx);
    const int tipo = sqlite3_value_int(argv[1]);
    const int clase = sqlite3_value_type(v);
    if (tipo == TipoCampo::SiNo && clase != SQLITE_TEXT)
        return DevolverTexto(ctx, sqlite3_value_int64(v) ? u"-1"_s : u"0"_s);
    if (tipo == TipoCampo::Moneda && clase == SQLITE_INTEGER)
        return DevolverTexto(ctx, ConComa(NumeroDecimal::desdeImporte(
                                              Importe::desdeDiezmilesimas(sqlite3_value_int64(v)))
                                              .texto()));
    if (tipo == TipoCampo::Fecha && clase == SQLITE_TEXT) {
        if (const auto f = FechaDeValor(v)) return DevolverTexto(ctx, TextoDeFecha(*f));
    }
    if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT)
        return DevolverTexto(ctx, TextoDeNumero(v));
    sqlite3_result_value(ctx, v);
}

// InStr(start, text, sought[, compare]): compare 0 is exact, anything else (and the default)
// without regard to case.
void InStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (EsNulo(argv[0]) || EsNulo(argv[1]) || EsNulo(argv[2])) return sqlite3_result_null(ctx);
    const qint64 inicio = sqlite3_value_int64(argv[0]);
    if (inicio < 1) return sqlite3_result_error(ctx, "Argumento no válido.", -1);
    QString texto = TextoDeValor(argv[1]);
    QString buscado = TextoDeValor(argv[2]);
    if (inicio > texto.size()) return sqlite3_result_int(ctx, 0);
    if (buscado.isEmpty()) return sqlite3_result_int64(ctx, inicio);
    const bool exacto = argc > 3 && !EsNulo(argv[3]) && sqlite3_value_int(argv[3]) == 0;
    if (!exacto) {
        texto = texto.toLower();
        buscado = buscado.toLower();
    }
    sqlite3_result_int64(ctx, texto.indexOf(buscado, inicio - 1) + 1);
}

// String(n, character): the character as a code or as the first letter of a text.
void Repetir(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (EsNulo(argv[0]) || EsNulo(argv[1])) return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[0]);
    QChar c;
    if (sqlite3_value_type(argv[1]) == SQLITE_INTEGER ||
        sqlite3_value_type(argv[1]) == SQLITE_FLOAT) {
        c = QChar(static_cast<char16_t>(sqlite3_value_int(argv[1]) & 0xFFFF));
    } else {
        const QString t = TextoDeValor(argv[1]);
        if (t.isEmpty()) return sqlite3_result_error(ctx, "Argumento no válido.", -1);
        c = t[0];
    }
    if (n < 0 || n > 65535) return sqlite3_result_error(ctx, "Argumento no válido.", -1);
    DevolverTexto(ctx, QString(n, c));
}

void Derecha(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (EsNulo(argv[0]) || EsNulo(argv[1])) return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return sqlite3_result_error(ctx, "Argumento no válido.", -1);
    DevolverTexto(ctx, TextoDeValor(argv[0]).right(n));
}

// Format with the program's Spanish patterns; the third argument is the value's field type.
void Formatear(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    if (EsNulo(v)) return sqlite3_result_null(ctx);
    const QString patron = EsNulo(argv[1]) ? QString() : TextoDeValor(argv[1]);
    const int tipo = sqlite3_value_int(argv[2]);
    const int clase = sqlite3_value_type(v);
    if (tipo == TipoCampo::Moneda && clase == SQLITE_INTEGER)
        return DevolverTexto(
            ctx, FormatearImporte(Importe::desdeDiezmilesimas(sqlite3_value_int64(v)), patron));
    if (tipo == TipoCampo::SiNo && clase != SQLITE_TEXT) {
        const bool si = sqlite3_value_int64(v) != 0;
        if (patron.compare(u"Yes/No", Qt::CaseInsensitive) == 0)
            return DevolverTexto(ctx, si ? u"Sí"_s : u"No"_s);
        if (patron.compare(u"True/False", Qt::CaseInsensitive) == 0)
            return DevolverTexto(ctx, si ? u"Verdadero"_s : u"Falso"_s);
        if (patron.compare(u"On/Off", Qt::CaseInsensitive) == 0)
            return DevolverTexto(ctx, si ? u"Activado"_s : u"Desactivado"_s);
        return DevolverTexto(ctx, FormatearNumero(si ? -1 : 0, patron));
    }
    if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT)
        return DevolverTexto(ctx, FormatearNumero(sqlite3_value_double(v), patron));
    const QString texto = TextoDeValor(v);
    if (tipo == TipoCampo::Fecha || tipo == 0 || tipo == TipoCampo::Texto ||
        tipo == TipoCampo::Memo) {
        // A text that reads as a number or a date is formatted as one, as the engine converts it.
        if (tipo != TipoCampo::Fecha) {
            if (const auto n = LeerNumero(texto))
                return DevolverTexto(ctx, FormatearNumero(*n, patron));
        }
        if (const auto f = FechaDeValor(v)) return DevolverTexto(ctx, FormatearFecha(*f, patron));
    }
    if (patron == u">") return DevolverTexto(ctx, texto.toUpper());
    if (patron == u"<") return DevolverTexto(ctx, texto.toLower());
    sqlite3_result_value(ctx, v);
}

// Xor of two whole numbers, bit by bit, as a function so that each operand is written once.
void OExclusivo(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (EsNulo(argv[0]) || EsNulo(argv[1])) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]) ^ sqlite3_value_int64(argv[1]));
}

// First and Last: the value of the first or last row of the group, as the rows come.
void PrimeroPaso(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto** guardado =
        static_cast<sqlite3_value**>(sqlite3_aggregate_context(ctx, sizeof(sqlite3_value*)));
    if (guardado && !*guardado) *guardado = sqlite3_value_dup(argv[0]);
}

void UltimoPaso(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto** guardado =
        static_cast<sqlite3_value**>(sqlite3_aggregate_context(ctx, sizeof(sqlite3_value*)));
    if (!guardado) return;
    sqlite3_value_free(*guardado);
    *guardado = sqlite3_value_dup(argv[0]);
}

void ValorGuardado(sqlite3_context* ctx) {
    auto** guardado = static_cast<sqlite3_value**>(sqlite3_aggregate_context(ctx, 0));
    if (!guardado || !*guardado) return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, *guardado);
    sqlite3_value_free(*guardado);
    *guardado = nullptr;
}

int ColacionEs(void*, int na, const void* a, int nb, const void* b) {
    return CompararEs({static_cast<const char*>(a), size_t(na)},
                      {static_cast<const char*>(b), size_t(nb)});
}

} // namespace

void RegistrarFunciones(sqlite3* conexion) {
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc =
        sqlite3_create_collation_v2(conexion, kColacion, SQLITE_UTF8, nullptr, ColacionEs, nullptr);
    struct Funcion {
        const char* nombre;
        int argumentos;
        void (*funcion)(sqlite3_context*, int, sqlite3_value**);
    };
    static constexpr Funcion funciones[] = {
        {"jet_like", 2, Like},      {"jet_ucase", 1, Mayusculas}, {"jet_lcase", 1, Minusculas},
        {"jet_texto", 2, Texto},    {"jet_instr", 3, InStr},      {"jet_instr", 4, InStr},
        {"jet_string", 2, Repetir}, {"jet_right", 2, Derecha},    {"jet_format", 3, Formatear},
        {"jet_xor", 2, OExclusivo},
    };
    for (const Funcion& f : funciones)
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function_v2(conexion, f.nombre, f.argumentos, flags, nullptr,
                                            f.funcion, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(conexion, "jet_first", 1, flags, nullptr, nullptr,
                                        PrimeroPaso, ValorGuardado, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(conexion, "jet_last", 1, flags, nullptr, nullptr,
                                        UltimoPaso, ValorGuardado, nullptr);
    if (rc == SQLITE_OK) rc = RegistrarFuncionesNumero(conexion);
    if (rc == SQLITE_OK) rc = RegistrarFuncionesFecha(conexion);
    if (rc != SQLITE_OK)
        throw ErrorSistema(rc, QString::fromUtf8(sqlite3_errmsg(conexion)), u"DAO"_s);
}

} // namespace SqlJet
