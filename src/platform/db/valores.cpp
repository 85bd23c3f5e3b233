#include "platform/db/valores.h"

#include "platform/db/errores_jet.h"
#include "platform/text/fecha_serie.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"

#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace ValoresCampo {

namespace {

using namespace ErroresJet;

// Dates travel as numbers in the runtime the program was written for: days since 30-12-1899.
// Date values carry no time zone (UTC stands for none), so that no wall-clock time is skipped.

[[noreturn]] void Conversion() {
    throw ErrorJet(ConversionTipo);
}

// A number the field cannot hold, naming the field when it is known.
[[noreturn]] void Desbordamiento(const QString& campo) {
    if (campo.isEmpty())
        throw ErrorJet(DesbordamientoNumerico);
    throw ErrorSistema(DesbordamientoNumerico,
                       DescripcionErrorJet(DesbordamientoNumerico) + QStringLiteral(" (") + campo +
                           u')',
                       QStringLiteral("DAO"));
}

// The dates the engine keeps are those with a serial number: a date beyond them would be written
// as another date, or as no date at all.
void ComprobarFecha(const QDate& f) {
    // Well inside the years 100 to 9999 every date has one; only the edges need the serial.
    if (f.isValid() && f.year() > 100 && f.year() < 9999)
        return;
    if (!f.isValid() ||
        !FechaDesdeSerie(SerieDesdeFecha(QDateTime(f, QTime(0, 0), Qt::UTC))).isValid())
        Conversion();
}

bool EsImporte(const QVariant& v) {
    return v.typeId() == qMetaTypeId<Importe>();
}

bool EsTexto(int tipo) {
    return tipo == TipoCampo::Texto || tipo == TipoCampo::Memo || tipo == TipoCampo::Guid;
}

QVariant Fecha(const QDateTime& f) {
    if (!f.isValid())
        Conversion();
    ComprobarFecha(f.date());
    if (f.time() == QTime(0, 0))
        return f.date();
    return f;
}


// A number from any value; "" and words do not convert.
double ADouble(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return v.toDouble();
    case QMetaType::QString: {
        const auto n = LeerNumero(v.toString());
        if (!n)
            Conversion();
        return *n;
    }
    case QMetaType::QDate:
        return SerieDesdeFecha(QDateTime(v.toDate(), QTime(0, 0), Qt::UTC));
    case QMetaType::QDateTime:
        return SerieDesdeFecha(v.toDateTime());
    default:
        if (EsImporte(v))
            return v.value<Importe>().aDouble();
        Conversion();
    }
}

Importe AImporte(const QVariant& v) {
    if (EsImporte(v))
        return v.value<Importe>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::UShort: {
        const qint64 n = v.toLongLong();
        if (n > std::numeric_limits<int64_t>::max() / Importe::kEscala ||
            n < std::numeric_limits<int64_t>::min() / Importe::kEscala)
            throw ErrorJet(DesbordamientoNumerico);
        return Importe::desdeEntero(n);
    }
    case QMetaType::QString: {
        const auto i = LeerImporte(v.toString());
        if (!i)
            Conversion();
        return *i;
    }
    default: {
        const auto i = Importe::desdeDouble(ADouble(v));
        if (!i)
            throw ErrorJet(DesbordamientoNumerico);
        return *i;
    }
    }
}

qint64 AEntero(const QVariant& v, qint64 minimo, qint64 maximo) {
    qint64 n = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        n = v.toLongLong();
        break;
    case QMetaType::Bool:
        n = v.toBool() ? -1 : 0;
        break;
    default: {
        // Halves to even, as the runtime's integer conversion rounds.
        const double d = ADouble(v);
        if (!std::isfinite(d) || d > 9.2e18 || d < -9.2e18)
            throw ErrorJet(DesbordamientoNumerico);
        n = static_cast<qint64>(std::nearbyint(d));
    }
    }
    if (n < minimo || n > maximo)
        throw ErrorJet(DesbordamientoNumerico);
    return n;
}

bool ABool(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            t.compare(QStringLiteral("verdadero"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
            t.compare(QStringLiteral("falso"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return ADouble(v) != 0.0;
}

QVariant AFecha(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        ComprobarFecha(v.toDate());
        return v;
    case QMetaType::QDateTime:
        return Fecha(v.toDateTime());
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        const QByteArray iso = t.toLatin1();
        QVariant f = LeerFechaIso(iso.constData(), static_cast<int>(iso.size()));
        if (f.isValid()) {
            ComprobarFecha(f.typeId() == QMetaType::QDate ? f.toDate() : f.toDateTime().date());
            return f;
        }
        const qsizetype blanco = t.indexOf(u' ');
        const auto dia = LeerFecha(blanco < 0 ? QStringView(t) : QStringView(t).left(blanco),
                                   QDate::currentDate().year());
        if (!dia)
            Conversion();
        ComprobarFecha(*dia);
        if (blanco < 0)
            return *dia;
        const QTime hora = QTime::fromString(t.mid(blanco + 1).trimmed(), u"H:mm:ss");
        if (!hora.isValid())
            Conversion();
        return Fecha(QDateTime(*dia, hora, Qt::UTC));
    }
    default:
        return Fecha(FechaDesdeSerie(ADouble(v)));
    }
}

QString ATexto(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::Double:
    case QMetaType::Float: {
        // The decimal comma of the Spanish runtime.
        QString t = QString::number(v.toDouble(), 'g', 15);
        t.replace(u'.', u',');
        return t;
    }
    case QMetaType::QDate:
        return FormatearFecha(v.toDate(), u"dd/mm/yyyy");
    case QMetaType::QDateTime:
        return FormatearFecha(v.toDateTime(), u"dd/mm/yyyy hh:nn:ss");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        if (EsImporte(v)) {
            QString t = v.value<Importe>().texto();
            t.replace(u'.', u',');
            return t;
        }
        if (v.canConvert<QString>())
            return v.toString();
        Conversion();
    }
}

int Digitos(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char c = p[i];
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

void Escribir(char* p, int valor, int digitos) {
    for (int i = digitos - 1; i >= 0; --i) {
        p[i] = static_cast<char>('0' + valor % 10);
        valor /= 10;
    }
}

} // namespace

QVariant NormalizarTipo(int tipo, const QVariant& valor) {
    if (!valor.isValid() || valor.typeId() == QMetaType::Nullptr)
        return QVariant();
    switch (tipo) {
    case TipoCampo::SiNo:
        return valor.typeId() == QMetaType::Bool ? valor : QVariant(ABool(valor));
    case TipoCampo::Byte:
        return QVariant(static_cast<int>(AEntero(valor, 0, 255)));
    case TipoCampo::Entero:
        return QVariant(static_cast<int>(AEntero(valor, -32768, 32767)));
    case TipoCampo::Largo:
        if (valor.typeId() == QMetaType::Int)
            return valor;
        return QVariant(static_cast<int>(
            AEntero(valor, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    case TipoCampo::Moneda:
        return EsImporte(valor) ? valor : QVariant::fromValue(AImporte(valor));
    case TipoCampo::Simple:
    case TipoCampo::Doble: {
        if (valor.typeId() == QMetaType::Double)
            return valor;
        return QVariant(ADouble(valor));
    }
    case TipoCampo::Fecha:
        return AFecha(valor);
    case TipoCampo::Texto:
    case TipoCampo::Memo:
    case TipoCampo::Guid:
        return valor.typeId() == QMetaType::QString ? valor : QVariant(ATexto(valor));
    case TipoCampo::Binario:
    case TipoCampo::ObjetoOle:
        if (valor.typeId() == QMetaType::QByteArray)
            return valor;
        if (valor.typeId() == QMetaType::QString)
            return QVariant(valor.toString().toUtf8());
        Conversion();
    default:
        return valor;
    }
}

QVariant Normalizar(const DefinicionCampo& campo, const QVariant& valor) {
    QVariant v;
    try {
        v = NormalizarTipo(campo.tipo, valor);
    } catch (const ErrorSistema& e) {
        if (e.numero() != DesbordamientoNumerico)
            throw;
        Desbordamiento(campo.nombre);
    }
    // Yes/No holds No rather than Null, as the engine keeps it.
    if (campo.tipo == TipoCampo::SiNo && !v.isValid())
        return QVariant(false);
    if (EsTexto(campo.tipo) && v.isValid()) {
        const QString& t = *static_cast<const QString*>(v.constData());
        if (t.isEmpty() && !campo.permitirLongitudCero)
            throw ErrorJet(LongitudCero, campo.nombre);
        if (campo.tipo == TipoCampo::Texto && campo.tamano > 0 && t.size() > campo.tamano)
            throw ErrorJet(CampoDemasiadoPequeno);
    }
    return v;
}

void Enlazar(sqlite3_stmt* st, int idx, const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        sqlite3_bind_null(st, idx);
        return;
    case QMetaType::QString: {
        const QString& t = *static_cast<const QString*>(v.constData());
        // A null QString still stands for "" here: Null is the invalid variant.
        static const char16_t vacio[1] = {0};
        sqlite3_bind_text16(st, idx, t.isNull() ? static_cast<const void*>(vacio) : t.utf16(),
                            static_cast<int>(t.size() * sizeof(char16_t)), SQLITE_STATIC);
        return;
    }
    case QMetaType::Int:
        sqlite3_bind_int(st, idx, v.toInt());
        return;
    case QMetaType::Bool:
        sqlite3_bind_int(st, idx, v.toBool() ? 1 : 0);
        return;
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(st, idx, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, idx, v.toDouble());
        return;
    case QMetaType::QDate: {
        const QByteArray f = FechaIso(v.toDate());
        sqlite3_bind_text(st, idx, f.constData(), static_cast<int>(f.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QByteArray f = FechaIso(v.toDateTime());
        sqlite3_bind_text(st, idx, f.constData(), static_cast<int>(f.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        sqlite3_bind_blob(st, idx, b.constData(), static_cast<int>(b.size()), SQLITE_STATIC);
        return;
    }
    default:
        if (EsImporte(v)) {
            sqlite3_bind_int64(st, idx, v.value<Importe>().diezmilesimas());
            return;
        }
        if (v.canConvert<QString>()) {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, idx, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            return;
        }
        Conversion();
    }
}

void EnlazarParametros(sqlite3_stmt* st, const QList<int>& tipos, const QVariantList& valores,
                       QVector<QVariant>& normalizados, const QVector<int>& posiciones) {
    if (valores.size() < tipos.size())
        throw ErrorJet(PocosParametros, QString::number(tipos.size()));
    normalizados.clear();
    normalizados.reserve(tipos.size());
    for (qsizetype i = 0; i < tipos.size(); ++i)
        normalizados.append(NormalizarTipo(tipos[i], valores[i]));
    for (qsizetype i = 0; i < normalizados.size(); ++i)
        Enlazar(st, posiciones.isEmpty() ? static_cast<int>(i + 1) : posiciones[i], normalizados[i]);
}

QVariant DesdeEntero(int tipo, int64_t v) {
    switch (tipo) {
    case TipoCampo::SiNo:
        return QVariant(v != 0);
    case TipoCampo::Moneda:
        return QVariant::fromValue(Importe::desdeDiezmilesimas(v));
    case TipoCampo::Simple:
    case TipoCampo::Doble:
        return QVariant(static_cast<double>(v));
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return QVariant(QString::number(v));
    default:
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return QVariant(static_cast<int>(v));
        return QVariant(static_cast<qlonglong>(v));
    }
}

QVariant DesdeReal(int tipo, double v, const QString& campo) {
    switch (tipo) {
    case TipoCampo::Moneda:
        // Ten-thousandths that SQL arithmetic left fractional, or pushed beyond the range.
        if (!(std::fabs(v) < 9.2e18)) Desbordamiento(campo);
        return QVariant::fromValue(Importe::desdeDiezmilesimas(std::llround(v)));
    case TipoCampo::SiNo:
        return QVariant(v != 0.0);
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo: {
        // A whole number read as a stored integer would be; one beyond any integer (1e300, an
        // infinity, NaN) is no value of the field.
        const double entero = std::nearbyint(v);
        if (!(std::fabs(entero) < 9.2e18)) Desbordamiento(campo);
        return DesdeEntero(tipo, static_cast<int64_t>(entero));
    }
    default:
        return QVariant(v);
    }
}

QVariant DesdeTexto(int tipo, const char* p, int n) {
    if (tipo == TipoCampo::Fecha) {
        QVariant f = LeerFechaIso(p, n);
        if (f.isValid())
            return f;
    }
    return QVariant(QString::fromUtf8(p, n));
}

QVariant Leer(int tipo, sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return DesdeEntero(tipo, sqlite3_column_int64(st, col));
    case SQLITE_FLOAT:
        return DesdeReal(tipo, sqlite3_column_double(st, col),
                         QString::fromUtf8(sqlite3_column_name(st, col)));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, col);
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, col)));
    }
    default: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return DesdeTexto(tipo, p, sqlite3_column_bytes(st, col));
    }
    }
}

QByteArray FechaIso(const QDate& f) {
    ComprobarFecha(f);
    QByteArray r(10, '-');
    char* p = r.data();
    Escribir(p, f.year(), 4);
    Escribir(p + 5, f.month(), 2);
    Escribir(p + 8, f.day(), 2);
    return r;
}

QByteArray FechaIso(const QDateTime& f) {
    const QTime h = f.time();
    if (h == QTime(0, 0))
        return FechaIso(f.date());
    QByteArray r = FechaIso(f.date());
    r.append(" 00:00:00");
    char* p = r.data() + 11;
    Escribir(p, h.hour(), 2);
    Escribir(p + 3, h.minute(), 2);
    Escribir(p + 6, h.second(), 2);
    return r;
}

QVariant LeerFechaIso(const char* p, int n) {
    if ((n != 10 && n != 19) || p[4] != '-' || p[7] != '-')
        return QVariant();
    const QDate dia(Digitos(p, 4), Digitos(p + 5, 2), Digitos(p + 8, 2));
    if (!dia.isValid())
        return QVariant();
    if (n == 10)
        return dia;
    if (p[10] != ' ' && p[10] != 'T')
        return QVariant();
    const QTime hora(Digitos(p + 11, 2), Digitos(p + 14, 2), Digitos(p + 17, 2));
    if (!hora.isValid())
        return QVariant();
    if (hora == QTime(0, 0))
        return dia;
    return QDateTime(dia, hora, Qt::UTC);
}

} // namespace ValoresCampo
