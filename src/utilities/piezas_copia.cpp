/*
 * Computes how a database file is split into diskette pieces and how the pieces are checked when
 * joined. Tamanos is the single rule for the lengths. TamanoCompleto, Coherentes, Cortar and
 * Juntar all build on it, so a set of pieces is accepted only when cutting their total length
 * again gives the same lengths. NombrePieza and EsNombreDePieza build and recognise the names of
 * the two alternating sets.
 */
#include "utilities/piezas_copia.h"

#include <QRegularExpression>

namespace PiezasCopia {

// Worked through with the default 1400: a piece is 1,433,600 bytes and the limit is 1,400,833.
// Each full piece therefore holds 42 blocks (1,376,214 bytes), since a 43rd block would reach
// 1,408,981. A zero length is below one piece and gives a single empty piece, {0}.
QList<qint64> Tamanos(qint64 longitud, int kilobytes) {
    if (kilobytes < 32 || longitud < 0) return {};
    const qint64 pieza = qint64(kilobytes) * 1024;
    if (longitud < pieza) return {longitud};
    const qint64 limite = pieza - kBloque;
    QList<qint64> tamanos;
    qint64 actual = 0;
    for (qint64 bloques = longitud / kBloque; bloques > 0; --bloques) {
        // A piece never starts empty: with the smallest sizes a lone block passes the limit.
        if (actual > 0 && actual + kBloque > limite) {
            tamanos.append(actual);
            actual = 0;
        }
        actual += kBloque;
    }
    // Example: a file of exactly 1,433,600 bytes has 43 whole blocks. The first 42 close the first
    // piece, the 43rd starts the second, and the 24,619-byte remainder joins it, giving {1376214,
    // 57386}.
    const qint64 parcial = longitud % kBloque;
    if (parcial > 0) {
        // The final partial block joins the last piece while that piece is under the limit.
        if (actual > 0 && actual >= limite) {
            tamanos.append(actual);
            actual = 0;
        }
        actual += parcial;
    }
    tamanos.append(actual);
    return tamanos;
}

// Cuts a file exactly one piece long, which always splits, and takes its first length: 1,376,214
// for 1400, and 0 when kilobytes is below 32.
qint64 TamanoCompleto(int kilobytes) {
    const QList<qint64> tamanos = Tamanos(qint64(kilobytes) * 1024, kilobytes);
    return tamanos.isEmpty() ? 0 : tamanos.first();
}

bool Coherentes(const QList<qint64>& tamanos, int kilobytes) {
    qint64 total = 0;
    for (const qint64 t : tamanos) {
        if (t < 0) return false;
        total += t;
    }
    // Cutting the total again is the whole check, so a short middle piece, a swapped order of
    // sizes or an extra trailing piece all fail. An empty list fails rather than standing for an
    // empty file.
    return !tamanos.isEmpty() && Tamanos(total, kilobytes) == tamanos;
}

QList<QByteArray> Cortar(const QByteArray& bytes, int kilobytes) {
    QList<QByteArray> piezas;
    qint64 desde = 0;
    for (const qint64 t : Tamanos(bytes.size(), kilobytes)) {
        piezas.append(bytes.mid(desde, t));
        desde += t;
    }
    return piezas;
}

std::optional<QByteArray> Juntar(const QList<QByteArray>& piezas, int kilobytes) {
    QList<qint64> tamanos;
    qint64 total = 0;
    for (const QByteArray& p : piezas) {
        tamanos.append(p.size());
        total += p.size();
    }
    // Sizes are checked before any bytes are joined, so pieces that do not fit their total give
    // nothing instead of a wrong file.
    if (!Coherentes(tamanos, kilobytes)) return std::nullopt;
    QByteArray bytes;
    bytes.reserve(total);
    for (const QByteArray& p : piezas)
        bytes.append(p);
    return bytes;
}

QString NombrePieza(const QString& fichero, int numero, int juego) {
    // The number is zero-padded to three digits, so piece 7 of set 1 is "GEN16.MDB.B.007". Any set
    // other than 0 takes the ".B." form.
    return fichero + (juego == 0 ? QStringLiteral(".") : QStringLiteral(".B.")) +
           QString::number(numero).rightJustified(3, u'0');
}

bool EsNombreDePieza(const QString& nombre, const QString& fichero) {
    static const QRegularExpression kCola(QStringLiteral("^\\.(B\\.)?[0-9]{3}(\\.[A-Za-z0-9]{6})?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Only the text after the file name is matched against the tail, and case is ignored on both
    // parts. "gen16.mdb.B.001" matches for "GEN16.MDB", while "GEN16.MDB" alone or "GEN16.MDB.01"
    // do not.
    return nombre.size() > fichero.size() &&
           nombre.startsWith(fichero, Qt::CaseInsensitive) &&
           kCola.match(QStringView(nombre).mid(fichero.size())).hasMatch();
}

} // namespace PiezasCopia
