/*
 * Splits a statement's text into tokens, each with its start and end offsets: plain or bracketed
 * names, quoted strings, #-delimited dates, numbers, and one- or two-character symbols. Tokenizar
 * skips whitespace and ends the list with a single Fin token. On the first malformed piece it
 * instead appends one Erroneo token, whose end is the text's length, and stops scanning.
 */
#include "platform/db/sql/traductor_sql_lexico.h"

namespace SqlJet::detalle {

namespace {

bool EsLetraNombre(QChar c) {
    // '$' counts as a name character, so a name such as LEFT$ reads as one token.
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// A NUL character cannot reach SQLite inside a literal or a name: SQLite reads a statement's text
// only up to it.
bool SinNulo(QStringView texto) {
    return !texto.contains(QChar(u'\0'));
}

// A quoted literal starting at i; doubled quotes stand for one.
bool LeerCadena(QStringView sql, qsizetype& i, QString& texto) {
    // Either quote character opens a string, and only the same character closes it, so 'it''s'
    // reads as it's. A NUL, or reaching the end without a closing quote, fails.
    const QChar comilla = sql[i++];
    while (i < sql.size()) {
        const QChar c = sql[i++];
        if (c.isNull()) return false;
        if (c == comilla) {
            if (i < sql.size() && sql[i] == comilla) {
                texto += comilla;
                ++i;
                continue;
            }
            return true;
        }
        texto += c;
    }
    return false;
}

// Reads digits, an optional fraction and an optional exponent. It is called only at a digit or at
// a '.' that is followed by a digit.
void LeerNumero(QStringView sql, qsizetype& i, QString& texto) {
    while (i < sql.size() && sql[i].isDigit())
        texto += sql[i++];
    if (i < sql.size() && sql[i] == u'.') {
        texto += sql[i++];
        while (i < sql.size() && sql[i].isDigit())
            texto += sql[i++];
    }
    // An exponent only when digits follow, so that "1E" stays a number and a name.
    if (i + 1 < sql.size() && (sql[i] == u'e' || sql[i] == u'E')) {
        qsizetype j = i + 1;
        if (sql[j] == u'+' || sql[j] == u'-') ++j;
        if (j < sql.size() && sql[j].isDigit()) {
            texto += sql.mid(i, j - i);
            i = j;
            while (i < sql.size() && sql[i].isDigit())
                texto += sql[i++];
        }
    }
}

} // namespace

QList<Token> Tokenizar(QStringView sql) {
    QList<Token> tokens;
    qsizetype i = 0;
    while (true) {
        while (i < sql.size() && sql[i].isSpace())
            ++i;
        Token t;
        t.inicio = i;
        if (i >= sql.size()) {
            t.clase = Token::Clase::Fin;
            t.fin = i;
            tokens.append(t);
            return tokens;
        }
        const QChar c = sql[i];
        bool bien = true;
        if (c == u'\'' || c == u'"') {
            t.clase = Token::Clase::Cadena;
            bien = LeerCadena(sql, i, t.texto);
        } else if (c == u'[') {
            t.clase = Token::Clase::Nombre;
            t.corchetes = true;
            const qsizetype cierre = sql.indexOf(u']', i + 1);
            // The bracketed form fails if ']' is missing (indexOf returns -1), if the brackets are
            // empty, or if a NUL lies inside; the brackets themselves are not part of the text.
            bien = cierre > i + 1 && SinNulo(sql.mid(i + 1, cierre - i - 1));
            if (bien) {
                t.texto = sql.mid(i + 1, cierre - i - 1).toString();
                i = cierre + 1;
            }
        } else if (c == u'#') {
            t.clase = Token::Clase::Fecha;
            const qsizetype cierre = sql.indexOf(u'#', i + 1);
            bien = cierre > i + 1 && SinNulo(sql.mid(i + 1, cierre - i - 1));
            if (bien) {
                // Spaces just inside the '#' marks are trimmed from the date text.
                t.texto = sql.mid(i + 1, cierre - i - 1).trimmed().toString();
                i = cierre + 1;
            }
        } else if (c.isDigit() || (c == u'.' && i + 1 < sql.size() && sql[i + 1].isDigit())) {
            t.clase = Token::Clase::Numero;
            LeerNumero(sql, i, t.texto);
        } else if (EsLetraNombre(c)) {
            t.clase = Token::Clase::Nombre;
            while (i < sql.size() && EsLetraNombre(sql[i]))
                t.texto += sql[i++];
        } else {
            t.clase = Token::Clase::Simbolo;
            const QStringView dos = sql.mid(i, 2);
            // Two-character operators are checked first, so "<=" is not split into "<" and "=".
            if (dos == u"<>" || dos == u"<=" || dos == u">=") {
                t.texto = dos.toString();
                i += 2;
            } else if (QStringView(u"+-*/\\^&=<>(),.!;?").contains(c)) {
                t.texto = c;
                ++i;
            } else {
                bien = false;
            }
        }
        if (!bien) {
            t.clase = Token::Clase::Erroneo;
            // Setting the end to the whole length marks everything from the bad character onward
            // as unread.
            t.fin = sql.size();
            tokens.append(t);
            return tokens;
        }
        t.fin = i;
        tokens.append(t);
    }
}

} // namespace SqlJet::detalle
