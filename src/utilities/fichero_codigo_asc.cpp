/*
 * Writes one taxpayer's rows as a text file in code page 1252 and reads such a file back into the
 * databases. The file has four header lines (a section marker, the identifier of the fiscal year,
 * the name and the count of tables), then one structure line per table listing kind markers and
 * field names, then the data rows, each prefixed by its two-digit table number, and an end line
 * with the row count of each table. Structure lines and rows pass through a character swap that
 * undoes itself; the header and the end line do not. ContenidoFichero builds the file.
 * ImportarCodigo runs Recorrer twice: once to check the whole file without touching the databases,
 * then inside a transaction after deleting the code's rows, inserting each row as it is read.
 */
#include "utilities/fichero_codigo_asc.h"

#include "core/contribuyente_actual.h"
#include "core/globales.h"
#include "platform/text/cp1252.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QHash>
#include <QList>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <variant>
#include <vector>

namespace FicheroCodigoASC {

namespace {

const QString kContribuyentes = QStringLiteral("Contribuyentes");
const QString kCodigo = QStringLiteral("Codigo");
constexpr QChar kPunto = QChar(0x00B7); // "·", 183 in the code page
// Inside a text value, a line break travels as this marker and a bar as the next one, so that no
// value holds CR LF, which ends a line, or the '|' that separates values.
const QString kSaltoEnFichero = QStringLiteral("]:[");
const QString kBarraEnFichero = QStringLiteral("]\u00A6[");
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
const QString kFormatoFechaHora = QStringLiteral("dd/MM/yyyy hh:mm:ss");
// The last line: the number of rows of each table, so that a file cut short is told from a
// whole one. Never encoded, like the header.
const QByteArray kFin = QByteArrayLiteral("Fin=");

// The thirteen swaps. Disjoint pairs: the order in which they run does not matter, and running
// them all twice gives the line back.
constexpr std::array<std::pair<char16_t, char16_t>, 13> kCambios{{
    {u'a', u'q'}, {u'e', u'x'}, {u'i', u'z'}, {u'o', u'k'}, {u'u', u'w'}, {u'A', u'Q'},
    {u'E', u'X'}, {u'I', u'Z'}, {u'O', u'K'}, {u'0', u'7'}, {u'1', u'9'}, {u'3', u'5'},
    {u'|', u'~'},
}};

// Builds a 128-entry map once, on the first call; characters at or above 128 pass unchanged. For
// example, "Mesa" becomes "Mxsq", and swapping "Mxsq" again gives "Mesa" back.
QString Intercambiar(QString linea) {
    static const std::array<char16_t, 128> tabla = [] {
        std::array<char16_t, 128> t{};
        for (char16_t c = 0; c < 128; ++c) t[c] = c;
        // Each pair is written in both directions, which makes the map its own inverse.
        for (const auto& [a, b] : kCambios) {
            t[a] = b;
            t[b] = a;
        }
        return t;
    }();
    for (QChar& c : linea)
        if (c.unicode() < 128) c = QChar(tabla[c.unicode()]);
    return linea;
}

// The same swaps over the bytes of a line of the file: every character they touch is ASCII, one
// byte in the code page.
void IntercambiarBytes(QByteArray& linea) {
    // The byte map must agree with Intercambiar: the writer swaps characters and then encodes, and
    // the reader swaps bytes and then decodes. This holds because every swapped character is
    // ASCII, and code page 1252 gives ASCII its own byte. Bytes from 128 upward map to themselves.
    static const std::array<char, 256> tabla = [] {
        std::array<char, 256> t{};
        for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = static_cast<char>(c);
        for (const auto& [a, b] : kCambios) {
            t[a] = static_cast<char>(b);
            t[b] = static_cast<char>(a);
        }
        return t;
    }();
    for (char& c : linea) c = tabla[static_cast<unsigned char>(c)];
}

// The four kinds a field marker can carry. On reading, a field of the file goes into a destination
// field only when both are of the same kind.
enum class Clase { Numero, Fecha, Texto, Bytes };

// Every type not listed here, from the yes/no type through currency and floating point, counts as
// Numero.
Clase ClaseDeTipo(int tipo) {
    switch (tipo) {
    case TipoCampo::Fecha: return Clase::Fecha;
    case TipoCampo::Texto:
    case TipoCampo::Memo: return Clase::Texto;
    case TipoCampo::Binario:
    case TipoCampo::ObjetoOle:
    case TipoCampo::Guid: return Clase::Bytes;
    default: return Clase::Numero;
    }
}

// A marker is a letter followed by kPunto and sits in front of the field name. A Memo field
// "Notas" is written as "M·Notas". Texto and Memo have different letters but are the same kind on
// reading.
QString Marcador(int tipo) {
    switch (tipo) {
    case TipoCampo::Fecha: return QStringLiteral("F") + kPunto;
    case TipoCampo::Texto: return QStringLiteral("A") + kPunto;
    case TipoCampo::Memo: return QStringLiteral("M") + kPunto;
    case TipoCampo::Binario:
    case TipoCampo::ObjetoOle:
    case TipoCampo::Guid: return QStringLiteral("X") + kPunto;
    default: return QStringLiteral("N") + kPunto;
    }
}

std::optional<Clase> ClaseDeMarcador(QStringView marcador) {
    // Anything other than exactly a known letter followed by kPunto is no kind. Such a field keeps
    // its place in the row but is never assigned.
    if (marcador.size() != 2 || marcador[1] != kPunto) return std::nullopt;
    switch (marcador[0].unicode()) {
    case u'N': return Clase::Numero;
    case u'F': return Clase::Fecha;
    case u'A':
    case u'M': return Clase::Texto;
    case u'X': return Clase::Bytes;
    default: return std::nullopt;
    }
}

QString TextoAFichero(QString texto) {
    // The CR LF pair is replaced before lone CR or LF characters. Otherwise one break would become
    // two markers and read back as two CR LF pairs.
    texto.replace(QStringLiteral("\r\n"), kSaltoEnFichero);
    // A lone CR or LF would end the line as well: it travels as a line break.
    texto.replace(u'\r', kSaltoEnFichero);
    texto.replace(u'\n', kSaltoEnFichero);
    texto.replace(u'|', kBarraEnFichero);
    return texto;
}

// Every marker comes back as CR LF, so a lone CR or LF that was written reads back as CR LF.
QString TextoDeFichero(QString texto) {
    texto.replace(kSaltoEnFichero, QStringLiteral("\r\n"));
    texto.replace(kBarraEnFichero, QStringLiteral("|"));
    return texto;
}

// The file uses a decimal comma. The reader refuses a '.' in floating-point fields.
QString NumeroConComa(QString texto) {
    texto.replace(u'.', u',');
    return texto;
}

// The table's flag chooses between the general database and the data database.
BaseDatos BaseDe(const Bases& bases, const TablaContribuyente& t) {
    return t.general ? bases.general : bases.datos;
}

// The table's definition in its database; nothing when it has none.
std::optional<DefinicionTabla> Definicion(const Bases& bases, const TablaContribuyente& t) {
    const ColeccionTablas tablas = BaseDe(bases, t).tableDefs();
    if (!tablas.contains(t.tabla)) return std::nullopt;
    return tablas.item(t.tabla);
}

// Brackets let table and field names that contain spaces, such as "Actividades Directas", go into
// SQL.
QString Corchetes(const QString& nombre) {
    return u'[' + nombre + u']';
}

// The value of one column as the file writes it.
QString ValorEnFichero(const FilaConsulta& fila, int columna, int tipo) {
    const Clase clase = ClaseDeTipo(tipo);
    // A null value is written by kind: numbers as "0", dates as empty, and everything else as one
    // blank.
    if (fila.nula(columna)) {
        if (clase == Clase::Numero) return QStringLiteral("0");
        if (clase == Clase::Fecha) return QString();
        return QStringLiteral(" ");
    }
    switch (tipo) {
    // Any non-zero yes/no value is written as "1".
    case TipoCampo::SiNo: return fila.entero(columna) != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo: return QString::number(fila.entero(columna));
    case TipoCampo::Moneda: {
        const std::optional<Importe> importe = fila.importe(columna);
        // The amount's text with a comma. LeerImporteFichero reads it back and takes at most four
        // decimals.
        return importe ? NumeroConComa(importe->texto()) : QStringLiteral("0");
    }
    case TipoCampo::Simple:
    case TipoCampo::Doble:
        // The shortest text that reads back to the same double, with a comma: 0.1 becomes "0,1".
        return NumeroConComa(
            QString::number(fila.valor(columna).toDouble(), 'g', QLocale::FloatingPointShortest));
    case TipoCampo::Fecha: {
        const QVariant v = fila.valor(columna);
        // A value holding a time is written with it (19 characters) and a plain date without it
        // (10). The reader tells the two apart by length.
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(kFormatoFechaHora);
        return v.toDate().toString(kFormatoFecha);
    }
    case TipoCampo::Texto:
    case TipoCampo::Memo: return TextoAFichero(fila.texto(columna));
    // Binary, OLE and GUID values are written as lowercase hexadecimal.
    default: return QString::fromLatin1(fila.valor(columna).toByteArray().toHex());
    }
}

// --- Reading -----------------------------------------------------------------------------------

using Valor = std::variant<std::monostate, qint64, Importe, double, QDate, QDateTime, QString,
                           QByteArray>;

// One field of a table as the file describes it, and where it goes.
struct CampoFichero {
    QString nombre;
    std::optional<Clase> clase; // nothing: a marker of no kind, never assigned
    int destino = -1;           // its place among the inserted columns; -1 left out
    DefinicionCampo definicion; // the destination's field, when it goes in
};

struct TablaFichero {
    // The table's position in the file, which is also its position in TablasDeContribuyente().
    int numero = 0;
    TablaContribuyente tabla;
    QList<CampoFichero> campos;
    QStringList columnas; // the destination columns written, in order
    int codigo = -1;      // the place of Codigo among the file's fields
    QString clave;        // what Codigo must hold
    // The rows read so far. LeerFin compares this count with the end line.
    long filas = 0;
};

// Thrown anywhere inside the reader and caught in ImportarCodigo, which returns the FalloFichero
// it holds. A line of 0 means the fault belongs to no single line, and TextoFallo then leaves the
// line out.
class Fallo {
public:
    Fallo(int linea, QString motivo) : fallo{linea, std::move(motivo)} {}
    FalloFichero fallo;
};

// ASCII digits only. Used as a predicate in LeerFin.
bool Digito(char c) {
    return c >= '0' && c <= '9';
}

// "-1234,5678": the exact amount, at most four decimals, as the writer leaves it.
std::optional<Importe> LeerImporteFichero(QByteArrayView t) {
    qsizetype i = 0;
    const bool negativo = !t.isEmpty() && t[0] == '-';
    if (negativo) ++i;
    int64_t entero = 0;
    int digitos = 0;
    for (; i < t.size() && Digito(t[i]); ++i, ++digitos) {
        // The bound is checked before each digit is added, to keep the integer part small enough
        // for the scaling by kEscala below.
        if (entero > (INT64_MAX / Importe::kEscala - 9) / 10) return std::nullopt;
        entero = entero * 10 + (t[i] - '0');
    }
    if (digitos == 0) return std::nullopt;
    int64_t fraccion = 0;
    int decimales = 0;
    if (i < t.size() && t[i] == ',') {
        for (++i; i < t.size() && Digito(t[i]); ++i, ++decimales) {
            // A fifth decimal is refused, not rounded.
            if (decimales == 4) return std::nullopt;
            fraccion = fraccion * 10 + (t[i] - '0');
        }
        // A comma with no digits after it, as in "12,", is refused.
        if (decimales == 0) return std::nullopt;
    }
    // Anything left over is refused, such as "12,5x" or "1.5".
    if (i != t.size()) return std::nullopt;
    // Pads the fraction to four decimals. For "-12,5", entero is 12, fraccion grows from 5 to
    // 5000, and valor is 12 * kEscala + 5000, which is then negated.
    for (; decimales < 4; ++decimales) fraccion *= 10;
    const int64_t valor = entero * Importe::kEscala + fraccion;
    return Importe::desdeDiezmilesimas(negativo ? -valor : valor);
}

// Reads a fixed count of digits at a position. Any other character gives -1, which makes the QDate
// or QTime built from it invalid. The caller has already checked the length, so the indexes are in
// range.
int Numero(QByteArrayView t, qsizetype desde, qsizetype cifras) {
    int n = 0;
    for (qsizetype i = desde; i < desde + cifras; ++i) {
        if (!Digito(t[i])) return -1;
        n = n * 10 + (t[i] - '0');
    }
    return n;
}

// "dd/mm/yyyy" or "dd/mm/yyyy hh:mm:ss".
std::optional<Valor> LeerFechaFichero(QByteArrayView t) {
    // The length test comes first, so reading positions 2 and 5 is always in range.
    if ((t.size() != 10 && t.size() != 19) || t[2] != '/' || t[5] != '/') return std::nullopt;
    // The fields are read as day, month and year. An impossible day, such as 31 in February, gives
    // an invalid date and is refused.
    const QDate fecha(Numero(t, 6, 4), Numero(t, 3, 2), Numero(t, 0, 2));
    if (!fecha.isValid()) return std::nullopt;
    if (t.size() == 10) return Valor(fecha);
    if (t[10] != ' ' || t[13] != ':' || t[16] != ':') return std::nullopt;
    const QTime hora(Numero(t, 11, 2), Numero(t, 14, 2), Numero(t, 17, 2));
    if (!hora.isValid()) return std::nullopt;
    return Valor(QDateTime(fecha, hora));
}

// Turns one value's text into the destination field's type. An empty text is zero for numbers,
// null for dates and one blank for texts. Nothing comes back when the text does not fit, and
// Recorrer reports that through ValorNoValido.
std::optional<Valor> LeerValor(QByteArrayView texto, const DefinicionCampo& campo) {
    bool ok = false;
    switch (campo.tipo) {
    case TipoCampo::SiNo:
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo: {
        if (texto.isEmpty()) return Valor(qint64(0));
        const qint64 n = texto.toLongLong(&ok);
        if (!ok) return std::nullopt;
        // Any non-zero number in a yes/no field becomes 1.
        if (campo.tipo == TipoCampo::SiNo) return Valor(qint64(n != 0 ? 1 : 0));
        // Byte takes 0 to 255, Entero the 16-bit range and Largo the 32-bit one. "300" in a Byte
        // field is refused.
        const qint64 minimo = campo.tipo == TipoCampo::Byte     ? 0
                              : campo.tipo == TipoCampo::Entero ? -32768
                                                                : qint64(INT32_MIN);
        const qint64 maximo = campo.tipo == TipoCampo::Byte     ? 255
                              : campo.tipo == TipoCampo::Entero ? 32767
                                                                : qint64(INT32_MAX);
        if (n < minimo || n > maximo) return std::nullopt;
        return Valor(n);
    }
    case TipoCampo::Moneda: {
        if (texto.isEmpty()) return Valor(Importe());
        const std::optional<Importe> importe = LeerImporteFichero(texto);
        if (!importe) return std::nullopt;
        return Valor(*importe);
    }
    case TipoCampo::Simple:
    case TipoCampo::Doble: {
        if (texto.isEmpty()) return Valor(0.0);
        // The file's decimal separator is the comma: "1,5" reads as 1.5 and "1.5" is refused.
        if (texto.contains('.')) return std::nullopt;
        const double d = texto.toByteArray().replace(',', '.').toDouble(&ok);
        // "nan" and "inf" read as numbers, but no field holds them; nor a single one beyond its
        // range.
        if (!ok || !std::isfinite(d)) return std::nullopt;
        if (campo.tipo == TipoCampo::Simple && std::fabs(d) > std::numeric_limits<float>::max())
            return std::nullopt;
        return Valor(d);
    }
    case TipoCampo::Fecha:
        if (texto.isEmpty()) return Valor();
        return LeerFechaFichero(texto);
    case TipoCampo::Texto:
    case TipoCampo::Memo: {
        // An empty text comes in as one blank, as the program leaves an empty field.
        QString valor = texto.isEmpty() ? QStringLiteral(" ") : DecodificarCp1252(texto);
        // Only a text with ']' can hold a marker, so the others skip the replacement.
        if (texto.contains(']')) valor = TextoDeFichero(std::move(valor));
        // A Texto field refuses a value longer than its size. Memo has no limit here.
        if (campo.tipo == TipoCampo::Texto && campo.tamano > 0 && valor.size() > campo.tamano)
            return std::nullopt;
        return Valor(std::move(valor));
    }
    default: {
        // fromHex skips characters that are not hex digits. Encoding the result again and
        // comparing it with the lowercased input refuses any text that does not come back as
        // itself, for example one with a non-hex character.
        const QByteArray bytes = QByteArray::fromHex(texto.toByteArray());
        if (bytes.toHex() != texto.toByteArray().toLower()) return std::nullopt;
        return Valor(bytes);
    }
    }
}

// Doubles, date-times and byte arrays go in through ponerValor as a QVariant. Every other
// alternative has its own setter.
void Poner(InsercionFilas& insercion, int columna, const Valor& valor) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                insercion.ponerNulo(columna);
            else if constexpr (std::is_same_v<T, qint64>)
                insercion.ponerEntero(columna, v);
            else if constexpr (std::is_same_v<T, Importe>)
                insercion.ponerImporte(columna, v);
            else if constexpr (std::is_same_v<T, QDate>)
                insercion.ponerFecha(columna, v);
            else if constexpr (std::is_same_v<T, QString>)
                insercion.ponerTexto(columna, v);
            else
                insercion.ponerValor(columna, QVariant::fromValue(v));
        },
        valor);
}

// The file read line by line, each line's number kept for the messages.
class Lector {
public:
    // Holds a reference to the content, which must outlive the Lector. The returned views point
    // into it as well.
    explicit Lector(const QByteArray& contenido) : contenido_(contenido) {}

    // The next line without its CR LF; nothing at the end of the file. A last line without its
    // CR LF is a file cut short.
    std::optional<QByteArrayView> siguiente() {
        if (posicion_ >= contenido_.size()) return std::nullopt;
        ++linea_;
        const qsizetype fin = contenido_.indexOf("\r\n", posicion_);
        // The rest of the file has no CR LF: the last line is unterminated.
        if (fin < 0) throw Fallo(linea_, QStringLiteral("el fichero está incompleto"));
        const QByteArrayView vista(contenido_.constData() + posicion_, fin - posicion_);
        posicion_ = fin + 2;
        // Only the CR LF pair may end a line. A lone CR or LF inside a line is refused.
        if (vista.contains('\n') || vista.contains('\r'))
            throw Fallo(linea_, QStringLiteral("la línea tiene saltos sueltos"));
        return vista;
    }
    // At the end of the file, the line reported is the one that should have come next.
    QByteArrayView obligada(const char* falta) {
        const std::optional<QByteArrayView> l = siguiente();
        if (!l) throw Fallo(linea_ + 1, QString::fromUtf8(falta));
        return *l;
    }
    int linea() const { return linea_; }

private:
    const QByteArray& contenido_;
    qsizetype posicion_ = 0;
    int linea_ = 0;
};

// 3 becomes "03", the same prefix the writer puts before each table's lines.
QString DosCifras(int numero) {
    return QStringLiteral("%1").arg(numero, 2, 10, QChar(u'0'));
}

// The end line's counts: one per table of the file, in decimal.
void LeerFin(QByteArrayView linea, int numeroLinea, const QList<TablaFichero>& tablas) {
    // The end line is not swapped, so its separator is a plain '|'. For a file with three tables,
    // "Fin=1|0|12" gives three counts.
    const QList<QByteArray> cuentas = linea.sliced(kFin.size()).toByteArray().split('|');
    if (cuentas.size() != tablas.size())
        throw Fallo(numeroLinea, QStringLiteral("la línea final no da las filas de cada tabla"));
    for (qsizetype k = 0; k < tablas.size(); ++k) {
        const QByteArray& cuenta = cuentas[k];
        // Digits only, so "-1", " 5" or an empty count is refused before toLong.
        bool ok = !cuenta.isEmpty() && std::all_of(cuenta.begin(), cuenta.end(), Digito);
        const long filas = ok ? cuenta.toLong(&ok) : 0;
        if (!ok)
            throw Fallo(numeroLinea, QStringLiteral("la línea final no da las filas de cada tabla"));
        if (filas != tablas[k].filas)
            throw Fallo(numeroLinea, QStringLiteral("la tabla %1 trae %2 filas y la línea final dice %3")
                                         .arg(DosCifras(static_cast<int>(k)))
                                         .arg(tablas[k].filas)
                                         .arg(filas));
    }
}

// "07-..." gives 7. A line that does not start with two digits and '-' gives -1.
int NumeroTabla(QStringView linea) {
    if (linea.size() < 3 || !linea[0].isDigit() || !linea[1].isDigit() || linea[2] != u'-')
        return -1;
    return linea.left(2).toInt();
}

// The entries name their activity and client by counter: a file that replaces the activities or
// the clients must bring their counters and the entries with them, or the entries left in the
// destination would point into other records. Throws Fallo at the structure line, or at the count
// of tables when the entries are not there.
void ComprobarReferencias(const QList<TablaFichero>& tablas) {
    // Field names are compared without regard to case.
    const auto trae = [](const TablaFichero& t, const char* campo) {
        return t.columnas.contains(QString::fromLatin1(campo), Qt::CaseInsensitive);
    };
    bool reemplaza = false;
    const TablaFichero* movimientos = nullptr;
    for (const TablaFichero& t : tablas) {
        const QString& nombre = t.tabla.tabla;
        if (nombre == u"Movimientos")
            movimientos = &t;
        // Only the four tables whose rows the entries refer to by counter are checked, and only
        // when their structure gave at least one destination column.
        if (t.columnas.isEmpty() ||
            (nombre != u"Actividades Directas" && nombre != u"Modulos Empresariales" &&
             nombre != u"Modulos Agrarios" && nombre != u"ClientesProveedores"))
            continue;
        reemplaza = true;
        if (!trae(t, "Contador"))
            throw Fallo(5 + t.numero, QStringLiteral("la tabla %1 no trae su contador").arg(nombre));
    }
    if (!reemplaza)
        return;
    if (!movimientos)
        throw Fallo(4, QStringLiteral("el fichero trae actividades o clientes sin los movimientos "
                                      "que los nombran"));
    if (!movimientos->columnas.isEmpty() &&
        (!trae(*movimientos, "NumeroActividad") || !trae(*movimientos, "ContadorClienteProveedor")))
        throw Fallo(5 + movimientos->numero,
                    QStringLiteral("la tabla Movimientos no trae su actividad y su cliente"));
}

// Reads the whole file; with alLeerFila, hands it each row's values. Throws Fallo.
QList<TablaFichero> Recorrer(const Bases& bases, const QString& codigo, const QByteArray& contenido,
                             const std::function<void(TablaFichero&, const std::vector<Valor>&,
                                                      int linea)>& alLeerFila) {
    Lector lector(contenido);
    // The header is read in a fixed order: section marker, identifier, name, count. Each missing
    // line or wrong value stops the read at its own line.
    if (DecodificarCp1252(lector.obligada("falta la cabecera")) != QStringLiteral("[Control]"))
        throw Fallo(1, QStringLiteral("falta la sección [Control]"));
    if (DecodificarCp1252(lector.obligada("falta el identificador")) !=
        QStringLiteral("Identificador=") + Identificador())
        throw Fallo(2, QStringLiteral("no es un fichero de códigos de este ejercicio"));
    if (!DecodificarCp1252(lector.obligada("falta el nombre")).startsWith(QStringLiteral("Nombre=")))
        throw Fallo(3, QStringLiteral("falta el nombre del contribuyente"));
    const QString textoCuenta = DecodificarCp1252(lector.obligada("falta el número de tablas")).trimmed();
    const QList<TablaContribuyente>& lista = TablasDeContribuyente();
    bool ok = true;
    const int cuenta = textoCuenta.isEmpty() ? 0 : textoCuenta.toInt(&ok);
    // A file may describe fewer tables than the program knows, but not more. Its tables are always
    // the first ones of the list.
    if (!ok || cuenta < 0 || cuenta > lista.size())
        throw Fallo(4, QStringLiteral("el número de tablas no es válido"));
    if (cuenta == 0) throw Fallo(4, QStringLiteral("el fichero no trae ninguna tabla"));

    QList<TablaFichero> tablas;
    for (int k = 0; k < cuenta; ++k) {
        // Structure lines go through the same swap as rows, and must come in order: 00, 01, and so
        // on.
        const QString linea =
            DesencriptarASC(DecodificarCp1252(lector.obligada("faltan estructuras de tablas")));
        if (NumeroTabla(linea) != k)
            throw Fallo(lector.linea(), QStringLiteral("se esperaba la estructura de la tabla %1")
                                            .arg(DosCifras(k)));
        TablaFichero t;
        t.numero = k;
        t.tabla = lista[k];
        t.clave = CodigoEnTabla(t.tabla.tabla, codigo);
        const std::optional<DefinicionTabla> destino = Definicion(bases, t.tabla);
        QHash<QString, DefinicionCampo> campos;
        // Destination fields are keyed by lower-case name, so a file field matches whatever its
        // case.
        if (destino)
            for (const Campo& c : destino->fields()) campos.insert(c.name().toLower(), c.definicion());
        const QString entradas = linea.mid(3);
        // A table the writer did not find carries its name in upper case and no fields.
        if (entradas != t.tabla.tabla.toUpper()) {
            for (const QString& entrada : entradas.split(u'|')) {
                CampoFichero c;
                c.clase = ClaseDeMarcador(QStringView(entrada).left(2));
                c.nombre = entrada.mid(2);
                if (c.nombre.isEmpty())
                    throw Fallo(lector.linea(), QStringLiteral("la estructura no es válida"));
                const auto it = campos.constFind(c.nombre.toLower());
                // A file field goes in only when it has a known kind, the destination has a field
                // of that name and of the same kind, and that field is not yet taken. A repeated
                // name goes in once, and later copies are left out.
                if (c.clase && it != campos.constEnd() && ClaseDeTipo(it->tipo) == *c.clase &&
                    !t.columnas.contains(it->nombre, Qt::CaseInsensitive)) {
                    c.definicion = *it;
                    c.destino = static_cast<int>(t.columnas.size());
                    t.columnas.append(it->nombre);
                }
                // Codigo counts only when it goes into a destination column; otherwise every row
                // of the table is refused.
                if (c.nombre.compare(kCodigo, Qt::CaseInsensitive) == 0 && c.destino >= 0)
                    t.codigo = static_cast<int>(t.campos.size());
                t.campos.append(c);
            }
        }
        tablas.append(t);
    }
    ComprobarReferencias(tablas);

    std::vector<Valor> valores;
    std::vector<QByteArrayView> partes;
    QByteArray linea;
    bool conFin = false;
    int ultimaTabla = -1;
    while (const std::optional<QByteArrayView> bruta = lector.siguiente()) {
        // Empty lines are skipped between rows.
        if (bruta->isEmpty()) continue;
        if (bruta->startsWith(kFin)) {
            // The end line must be the last line: anything after it is refused.
            LeerFin(*bruta, lector.linea(), tablas);
            conFin = true;
            if (lector.siguiente())
                throw Fallo(lector.linea(), QStringLiteral("hay líneas tras la línea final"));
            break;
        }
        linea = bruta->toByteArray();
        // The row is swapped back as bytes before its table number and values are read.
        IntercambiarBytes(linea);
        const int numero = NumeroTabla(QString::fromLatin1(linea.left(3)));
        if (numero < 0 || numero >= lista.size())
            throw Fallo(lector.linea(), QStringLiteral("el número de tabla no es válido"));
        // A number the program knows but that lies beyond the tables this file describes.
        if (numero >= tablas.size())
            throw Fallo(lector.linea(), QStringLiteral("la tabla %1 no está descrita en el fichero")
                                            .arg(DosCifras(numero)));
        TablaFichero& t = tablas[numero];
        ultimaTabla = numero;
        if (t.codigo < 0)
            throw Fallo(lector.linea(), QStringLiteral("la tabla %1 no tiene el campo Codigo")
                                            .arg(DosCifras(numero)));
        partes.clear();
        // Splits after the three-character prefix at each '|'. "00-a|b" gives "a" and "b", and a
        // trailing '|' gives an empty last value.
        for (qsizetype desde = 3;;) {
            const qsizetype barra = linea.indexOf('|', desde);
            partes.emplace_back(linea.constData() + desde, (barra < 0 ? linea.size() : barra) - desde);
            if (barra < 0) break;
            desde = barra + 1;
        }
        // The count includes fields that go nowhere: each value's position must match the
        // structure line.
        if (static_cast<qsizetype>(partes.size()) != t.campos.size())
            throw Fallo(lector.linea(), QStringLiteral("tiene %1 valores y su tabla %2 campos")
                                            .arg(partes.size())
                                            .arg(t.campos.size()));
        // Codigo is compared without regard to case. The value inserted is the clave, not the
        // file's text.
        if (DecodificarCp1252(partes[static_cast<size_t>(t.codigo)]).compare(t.clave, Qt::CaseInsensitive) != 0)
            throw Fallo(lector.linea(), QStringLiteral("la fila es de otro código"));
        // One slot per destination column, in the order of t.columnas, which is the order of the
        // prepared insertion.
        valores.assign(static_cast<size_t>(t.columnas.size()), Valor());
        for (size_t i = 0; i < partes.size(); ++i) {
            const CampoFichero& c = t.campos[static_cast<qsizetype>(i)];
            if (c.destino < 0) continue;
            if (static_cast<int>(i) == t.codigo) {
                valores[static_cast<size_t>(c.destino)] = t.clave;
                continue;
            }
            std::optional<Valor> v = LeerValor(partes[i], c.definicion);
            if (!v)
                throw Fallo(lector.linea(), ValorNoValido(c.nombre));
            valores[static_cast<size_t>(c.destino)] = std::move(*v);
        }
        ++t.filas;
        // The taxpayers' table may bring only one row for a code.
        if (t.tabla.tabla == kContribuyentes && t.filas > 1)
            throw Fallo(lector.linea(), QStringLiteral("el contribuyente está repetido"));
        if (alLeerFila) alLeerFila(t, valores, lector.linea());
    }
    // The first table of the list must bring at least one row.
    if (tablas[0].filas == 0)
        throw Fallo(0, QStringLiteral("no trae los datos del contribuyente"));
    // A file of the earlier layout, without the end line, is whole only as far as can be seen: its
    // rows come table after table, so one that stops before the last table that has fields may
    // have been cut there.
    if (!conFin) {
        for (int k = ultimaTabla + 1; k < tablas.size(); ++k) {
            if (tablas[k].campos.isEmpty()) continue;
            throw Fallo(0, QStringLiteral("no trae la línea final y termina donde deberían seguir "
                                          "las filas de la tabla %1 (%2): puede estar incompleto; "
                                          "expórtelo de nuevo")
                               .arg(DosCifras(k), tablas[k].tabla.tabla));
        }
    }
    return tablas;
}

} // namespace

QString EncriptarASC(QString linea) {
    // The swap is its own inverse, so encoding and decoding are the same call.
    return Intercambiar(std::move(linea));
}

QString DesencriptarASC(QString linea) {
    return Intercambiar(std::move(linea));
}

QString Identificador() {
    return QStringLiteral("..RUK%1..").arg(kAnyoFiscal);
}

QString NombreFichero(const QString& codigo) {
    return codigo + QStringLiteral(".RUK");
}

QByteArray ContenidoFichero(const Bases& bases, const QString& codigo) {
    QByteArray salida;
    const auto escribir = [&](const QString& linea) {
        salida += CodificarCp1252(linea);
        salida += "\r\n";
    };
    QString nombre;
    {
        // An empty name is written when the code has no taxpayer row.
        Recordset rs = BaseDatos(bases.general).openRecordset(
            QStringLiteral("SELECT Apellido1, Apellido2, Nombre FROM Contribuyentes WHERE Codigo = ?"),
            {codigo}, TipoRecordset::Snapshot);
        if (!rs.eof()) nombre = NombreCompleto(rs);
        rs.close();
    }
    // Line breaks in the name become blanks, so the header stays one line per field.
    nombre.replace(u'\r', u' ');
    nombre.replace(u'\n', u' ');
    const QList<TablaContribuyente>& lista = TablasDeContribuyente();
    escribir(QStringLiteral("[Control]"));
    escribir(QStringLiteral("Identificador=") + Identificador());
    escribir(QStringLiteral("Nombre=") + nombre);
    // The count covers every table the program knows, whether or not its database has it.
    escribir(QString::number(lista.size()));

    QList<std::optional<DefinicionTabla>> definiciones;
    QList<long> filas(lista.size(), 0);
    for (int k = 0; k < lista.size(); ++k) {
        definiciones.append(Definicion(bases, lista[k]));
        QString linea = DosCifras(k) + u'-';
        if (!definiciones[k]) {
            // A table missing from its database is written as its name in upper case with no
            // fields. The reader knows it by this.
            linea += lista[k].tabla.toUpper();
        } else {
            QStringList entradas;
            // Fields in the database's order. Each row below writes its values in the same order.
            for (const Campo& c : definiciones[k]->fields()) entradas << Marcador(c.type()) + c.name();
            linea += entradas.join(u'|');
        }
        escribir(EncriptarASC(linea));
    }
    for (int k = 0; k < lista.size(); ++k) {
        if (!definiciones[k]) continue;
        const QList<Campo> campos = definiciones[k]->fields();
        QStringList columnas;
        QList<int> tipos;
        for (const Campo& c : campos) {
            columnas << Corchetes(c.name());
            tipos << c.type();
        }
        // In key order, so that the same rows always make the same file.
        QStringList orden;
        // Without a primary index there is no ORDER BY.
        for (const Indice& i : definiciones[k]->indexes())
            if (i.primary())
                for (const QString& c : i.definicion().campos) orden << Corchetes(c);
        const QString prefijo = DosCifras(k) + u'-';
        BaseDe(bases, lista[k])
            .recorrerConsulta(
                QStringLiteral("SELECT ") + columnas.join(u',') + QStringLiteral(" FROM ") +
                    Corchetes(lista[k].tabla) + QStringLiteral(" WHERE Codigo = ?") +
                    (orden.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orden.join(u',')),
                {CodigoEnTabla(lista[k].tabla, codigo)}, [&](const FilaConsulta& fila) {
                    QString linea = prefijo;
                    for (int c = 0; c < tipos.size(); ++c) {
                        if (c > 0) linea += u'|';
                        linea += ValorEnFichero(fila, c, tipos[c]);
                    }
                    escribir(EncriptarASC(std::move(linea)));
                    ++filas[k];
                    return true;
                });
    }
    QStringList cuentas;
    for (const long n : filas) cuentas << QString::number(n);
    // The end line is not swapped: its counts and '|' are written plain.
    escribir(QString::fromLatin1(kFin) + cuentas.join(u'|'));
    return salida;
}

ResultadoFichero ExportarCodigo(const Bases& bases, const QString& codigo, const QString& ruta) {
    // The whole file is built in memory and written in one call.
    return GrabarFicheroEntero(ruta, ContenidoFichero(bases, codigo));
}

QString TextoFallo(const QString& ruta, const FalloFichero& fallo) {
    return QStringLiteral("El fichero ") + ruta + QStringLiteral(" no es válido") +
           (fallo.linea > 0 ? QStringLiteral(" (línea %1)").arg(fallo.linea) : QString()) +
           QStringLiteral(": ") + fallo.motivo;
}

QString ValorNoValido(const QString& campo) {
    return QStringLiteral("el valor de %1 no es válido").arg(campo);
}

ResultadoImportacion ImportarCodigo(const Bases& bases, const QString& codigo,
                                    const QByteArray& contenido,
                                    const std::function<void()>& alInsertar) {
    ResultadoImportacion resultado;
    QList<TablaFichero> tablas;
    try {
        // The first pass only checks. Any fault returns here, before anything is deleted.
        tablas = Recorrer(bases, codigo, contenido, nullptr);
    } catch (const Fallo& f) {
        resultado.fallo = f.fallo;
        return resultado;
    }

    EnTransaccion(*bases.espacio, [&] {
        // The flags of the family's other programs stay as the destination has them.
        std::array<bool, 4> otras{};
        // Apl2 to Apl5 are read before the delete, because the Contribuyentes row may be replaced
        // by the one in the file. Below, each flag that was 1 is set back to 1; none is cleared.
        if (!tablas.isEmpty()) {
            Recordset rs = BaseDatos(bases.general).openRecordset(
                QStringLiteral("SELECT Apl2, Apl3, Apl4, Apl5 FROM Contribuyentes WHERE Codigo = ?"),
                {codigo}, TipoRecordset::Snapshot);
            if (!rs.eof())
                for (int i = 0; i < 4; ++i) otras[static_cast<size_t>(i)] = rs.value(i).toInt() == 1;
            rs.close();
        }
        // Each table the file describes loses this code's rows, even one that brings no rows,
        // which is left without them.
        for (const TablaFichero& t : tablas)
            BaseDe(bases, t.tabla)
                .execute(QStringLiteral("DELETE * FROM ") + Corchetes(t.tabla.tabla) +
                             QStringLiteral(" WHERE Codigo = ?"),
                         {t.clave});

        // One prepared insertion per table, made at that table's first row. A table without rows
        // never gets one.
        std::vector<std::optional<InsercionFilas>> inserciones(static_cast<size_t>(tablas.size()));
        // The second pass reads the same content the first one checked, and now inserts each row
        // as it is read.
        Recorrer(bases, codigo, contenido,
                 [&](TablaFichero& t, const std::vector<Valor>& valores, int) {
                     const size_t k = static_cast<size_t>(t.numero);
                     if (!inserciones[k])
                         inserciones[k].emplace(BaseDe(bases, t.tabla).prepararInsercion(t.tabla.tabla,
                                                                                         t.columnas));
                     for (size_t c = 0; c < valores.size(); ++c)
                         Poner(*inserciones[k], static_cast<int>(c), valores[c]);
                     inserciones[k]->insertar();
                     ++resultado.filas;
                     if (alInsertar) alInsertar();
                 });
        // The insertions are released before the flag updates run.
        inserciones.clear();
        for (int i = 0; i < 4; ++i)
            if (otras[static_cast<size_t>(i)])
                BaseDatos(bases.general).execute(QStringLiteral("UPDATE Contribuyentes SET Apl%1 = 1 WHERE Codigo = ?")
                                          .arg(i + 2),
                                      {codigo});
    });
    // The number of tables the file described, not the number that brought rows.
    resultado.tablas = static_cast<int>(tablas.size());
    return resultado;
}

} // namespace FicheroCodigoASC
