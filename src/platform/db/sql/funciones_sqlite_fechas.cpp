#include "platform/db/sql/funciones_sqlite_valores.h"
#include "platform/text/fecha_serie.h"
#include "platform/text/formato.h"

#include <cmath>

namespace SqlJet::detalle {

using namespace Qt::StringLiterals;

namespace {

const QDate kDiaCero = kOrigenFechaSerie;

std::optional<QDateTime> DeTexto(const QString& texto) {
    const QString t = texto.trimmed();
    const qsizetype blanco = t.indexOf(u' ');
    const QString parteFecha = blanco < 0 ? t : t.left(blanco);
    QTime hora(0, 0);
    if (blanco >= 0) {
        const QString parteHora = t.mid(blanco + 1).trimmed();
        hora = QTime::fromString(parteHora, u"H:mm:ss"_s);
        if (!hora.isValid()) hora = QTime::fromString(parteHora, u"H:mm"_s);
        if (!hora.isValid()) return std::nullopt;
    }
    QDate fecha = QDate::fromString(parteFecha, u"yyyy-MM-dd"_s);
    if (!fecha.isValid()) {
        const auto leida = LeerFecha(parteFecha, QDate::currentDate().year());
        if (!leida) return std::nullopt;
        fecha = *leida;
    }
    return QDateTime(fecha, hora, Qt::UTC);
}

// A number taken as a whole one, halves to the even one as the runtime rounds into integers;
// nothing beyond the limit (no date part comes near it), so that no huge value is cast.
std::optional<qint64> Entero(sqlite3_value* v, double limite = 1e7) {
    const double d = std::nearbyint(sqlite3_value_double(v));
    if (!(std::fabs(d) <= limite)) return std::nullopt;
    return static_cast<qint64>(d);
}

qint64 AnioSerie(qint64 anio) {
    if (anio >= 0 && anio < 30) return 2000 + anio;
    if (anio >= 30 && anio < 100) return 1900 + anio;
    return anio;
}

void Cdate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto f = FechaDeValor(argv[0]);
    if (!f) return DevolverErrorTipo(ctx);
    DevolverTexto(ctx, IsoDeFecha(*f));
}

// DateSerial carries months and days over: month 13 is January of the next year, day 0 the last
// day of the month before.
void FechaSerie(sqlite3_context* ctx, int, sqlite3_value** argv) {
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto anio = Entero(argv[0]);
    const auto mes = Entero(argv[1]);
    const auto dia = Entero(argv[2]);
    if (!anio || !mes || !dia) return DevolverErrorTipo(ctx);
    const QDate fecha =
        QDate(int(AnioSerie(*anio)), 1, 1).addMonths(int(*mes - 1)).addDays(*dia - 1);
    if (!fecha.isValid() || fecha.year() < 100 || fecha.year() > 9999)
        return DevolverErrorTipo(ctx);
    DevolverTexto(ctx, IsoDeFecha(QDateTime(fecha, QTime(0, 0), Qt::UTC)));
}

void DateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString intervalo = TextoDeValor(argv[0]).toLower();
    const auto cuantos = Entero(argv[1], 1e12); // seconds over ten thousand years
    const auto f = FechaDeValor(argv[2]);
    if (!cuantos || !f) return DevolverErrorTipo(ctx);
    const qint64 n = *cuantos;
    QDateTime r;
    const bool meses = intervalo == u"yyyy" || intervalo == u"q" || intervalo == u"m";
    if (meses && std::llabs(n) > 1000000) return DevolverErrorTipo(ctx);
    if (intervalo == u"yyyy")
        r = f->addYears(int(n));
    else if (intervalo == u"q")
        r = f->addMonths(int(n * 3));
    else if (intervalo == u"m")
        r = f->addMonths(int(n));
    else if (intervalo == u"d" || intervalo == u"y" || intervalo == u"w")
        r = f->addDays(n);
    else if (intervalo == u"ww")
        r = f->addDays(n * 7);
    else if (intervalo == u"h")
        r = f->addSecs(n * 3600);
    else if (intervalo == u"n")
        r = f->addSecs(n * 60);
    else if (intervalo == u"s")
        r = f->addSecs(n);
    else
        return sqlite3_result_error(ctx, "Argumento no válido.", -1);
    if (!r.isValid() || r.date().year() < 100 || r.date().year() > 9999)
        return DevolverErrorTipo(ctx);
    DevolverTexto(ctx, IsoDeFecha(r));
}

// DateDiff counts the boundaries crossed: days by date, months by month number, and so on.
void DateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString intervalo = TextoDeValor(argv[0]).toLower();
    const auto a = FechaDeValor(argv[1]);
    const auto b = FechaDeValor(argv[2]);
    if (!a || !b) return DevolverErrorTipo(ctx);
    const QDate da = a->date();
    const QDate db = b->date();
    qint64 r;
    if (intervalo == u"yyyy")
        r = db.year() - da.year();
    else if (intervalo == u"q")
        r = (db.year() - da.year()) * 4 + (db.month() - 1) / 3 - (da.month() - 1) / 3;
    else if (intervalo == u"m")
        r = (db.year() - da.year()) * 12 + db.month() - da.month();
    else if (intervalo == u"d" || intervalo == u"y")
        r = da.daysTo(db);
    else if (intervalo == u"w")
        r = da.daysTo(db) / 7;
    else if (intervalo == u"ww")
        r = da.addDays(-(da.dayOfWeek() % 7)).daysTo(db.addDays(-(db.dayOfWeek() % 7))) / 7;
    else if (intervalo == u"h" || intervalo == u"n" || intervalo == u"s") {
        const qint64 unidad = intervalo == u"h" ? 3600 : intervalo == u"n" ? 60 : 1;
        auto contar = [&](const QDateTime& f) {
            const qint64 segundos =
                kDiaCero.daysTo(f.date()) * 86400 + f.time().msecsSinceStartOfDay() / 1000;
            return segundos >= 0 ? segundos / unidad : -((-segundos + unidad - 1) / unidad);
        };
        r = contar(*b) - contar(*a);
    } else {
        return sqlite3_result_error(ctx, "Argumento no válido.", -1);
    }
    sqlite3_result_int64(ctx, r);
}

} // namespace

std::optional<QDateTime> FechaDeValor(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const QDateTime f = FechaDesdeSerie(sqlite3_value_double(v));
        if (!f.isValid()) return std::nullopt;
        return f;
    }
    case SQLITE_TEXT:
        return DeTexto(TextoDeValor(v));
    default:
        return std::nullopt;
    }
}

QString IsoDeFecha(const QDateTime& fecha) {
    QString t = fecha.date().toString(u"yyyy-MM-dd"_s);
    if (fecha.time() != QTime(0, 0)) t += u' ' + fecha.time().toString(u"HH:mm:ss"_s);
    return t;
}

QString TextoDeFecha(const QDateTime& fecha) {
    const bool conHora = fecha.time() != QTime(0, 0);
    if (fecha.date() == kDiaCero && conHora) return fecha.time().toString(u"H:mm:ss"_s);
    QString t = fecha.date().toString(u"dd/MM/yyyy"_s);
    if (conHora) t += u' ' + fecha.time().toString(u"H:mm:ss"_s);
    return t;
}

int RegistrarFuncionesFecha(sqlite3* conexion) {
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc = sqlite3_create_function_v2(conexion, "jet_cdate", 1, flags, nullptr, Cdate, nullptr,
                                        nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(conexion, "jet_fechaserie", 3, flags, nullptr, FechaSerie,
                                        nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(conexion, "jet_dateadd", 3, flags, nullptr, DateAdd,
                                        nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(conexion, "jet_datediff", 3, flags, nullptr, DateDiff,
                                        nullptr, nullptr, nullptr);
    return rc;
}

} // namespace SqlJet::detalle
