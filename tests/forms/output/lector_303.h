#pragma once

// Reads a model 303 file back record by record against the agency's design and the form it came
// from, independently of the writer's layout.

#include "forms/engine/impreso_cargado.h"
#include "forms/output/lector_diseno.h"
#include "platform/text/formato.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

struct Esperado303 {
    QString periodo; // as the file writes it
    QString tipo;    // kind of result
    QString nif;
    QString apellidos;
    QString nombre;
};

// One page record of a 303 file: its tag ("<T30302>", "C" added on a complementary page 02) and
// its text.
struct Registro303 {
    QString pagina;
    QString texto;
};

// Whether a field of the design holds a number: digits right-aligned and zero-filled, an "N"
// first for a negative where the type is signed.
inline bool EsNumeroOficial(const CampoOficial& c, const QString& valor) {
    static const QRegularExpression sinSigno(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression conSigno(QStringLiteral("^[N0-9][0-9]*$"));
    return (c.tipo == u"Num" ? sinSigno : conSigno).match(valor).hasMatch();
}

// Reads every record of the file; answers them in order. Every field of every record is checked:
// constants, the kind, the identification, every official box against the form's value, every
// numeric field of the design as a number, and on a complementary page 02 the fields it does not
// carry as zeros (numbers) or blanks (texts).
inline QList<Registro303> LeerFichero303(const QByteArray& bytes, const ImpresoCargado& impreso,
                                         const Esperado303& e) {
    QList<Registro303> registros;
    const QString texto = QString::fromLatin1(bytes); // one byte per position
    const QList<CampoOficial> sobre = LeerRegistroOficial(QStringLiteral("303_envelope.csv"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count('\n'), 1);
    const QString cierre = QStringLiteral("</T30302016") + e.periodo + QStringLiteral("0000>");
    EXPECT_TRUE(texto.chopped(2).endsWith(cierre)) << texto.right(40).toStdString();
    for (const CampoOficial& c : sobre) {
        if (c.pos == 0) continue; // after the pages
        const QString valor = texto.mid(c.pos - 1, c.len);
        SCOPED_TRACE(c.descripcion.toStdString());
        const auto k = Constante(c.contenido);
        if (c.descripcion.startsWith(u"Ejercicio")) {
            EXPECT_EQ(valor, QStringLiteral("2016"));
        } else if (c.descripcion.startsWith(u"Período")) {
            EXPECT_EQ(valor, e.periodo);
        } else if (c.contenido == u"BLANCOS" || c.descripcion.contains(u"Nota 2")) {
            EXPECT_EQ(valor.trimmed(), QString());
        } else if (k) {
            EXPECT_EQ(valor, *k);
        }
    }

    const auto oficiales = CasillasOficiales(QStringLiteral("303"), 4);
    qsizetype pos = 328;
    int paginas02 = 0;
    const qsizetype fin = texto.size() - 2 - cierre.size();
    while (pos < fin) {
        const QString tag = texto.mid(pos, 8);
        const QString hoja = tag.mid(5, 2);
        const QList<CampoOficial> campos =
            LeerRegistroOficial(QStringLiteral("303_page") + hoja + QStringLiteral(".csv"));
        const int longitud = LongitudRegistro(campos);
        if (!tag.startsWith(QStringLiteral("<T303")) || longitud == 0) {
            ADD_FAILURE() << "registro desconocido en " << pos << ": " << tag.toStdString();
            break;
        }
        const bool complementaria = hoja == u"02" && paginas02++ > 0;
        const QString registro = texto.mid(pos, longitud);
        registros.append({tag + (complementaria ? QStringLiteral("C") : QString()), registro});
        // Which form page the boxes come from; the k-th box of a label is the k-th of the page.
        const int formaPagina = hoja == u"01" ? 1 : hoja == u"03" ? 4 : complementaria ? 3 : 2;
        QMap<QString, int> vistos;
        double anterior = 0;
        for (const CampoOficial& c : campos) {
            const QString valor = registro.mid(c.pos - 1, c.len);
            SCOPED_TRACE(
                QString(hoja + u' ' + QString::number(c.pos) + u' ' + c.descripcion).toStdString());
            if (valor.size() != c.len) {
                ADD_FAILURE() << "registro corto";
                return registros;
            }
            const bool constante = c.contenido.contains(u"Constante");
            const bool numerico = (c.tipo == u"Num" || c.tipo == u"N") && !constante;
            if (numerico) {
                EXPECT_TRUE(EsNumeroOficial(c, valor)) << "[" << valor.toStdString() << "]";
            }
            static const QRegularExpression decimalesRe(
                QStringLiteral("(\\d+) enteros? y (\\d+) decimales"));
            const auto dec = decimalesRe.match(c.contenido);
            if (complementaria && !c.contenido.contains(QStringLiteral("Comp: C")) && !constante &&
                c.pos != 9) {
                // What only the first page 02 carries.
                EXPECT_EQ(valor, numerico ? QString(c.len, u'0') : QString(c.len, u' '));
                continue;
            }
            if (const auto k = Constante(c.contenido); k && constante) {
                EXPECT_EQ(valor, *k);
            } else if (hoja == u"01" && c.pos == 9) {
                EXPECT_EQ(valor, e.tipo);
            } else if (hoja == u"02" && c.pos == 9) {
                EXPECT_EQ(valor, complementaria ? QStringLiteral("C") : QStringLiteral(" "));
            } else if (c.descripcion.endsWith(u"- NIF")) {
                EXPECT_EQ(valor, e.nif.leftJustified(c.len));
            } else if (c.descripcion.contains(u"Apellidos o Razón Social")) {
                EXPECT_EQ(valor, e.apellidos.leftJustified(c.len));
            } else if (c.descripcion.endsWith(u"- Nombre")) {
                EXPECT_EQ(valor, e.nombre.leftJustified(c.len));
            } else if (c.descripcion.startsWith(u"Devengo (2) - Ejercicio")) {
                EXPECT_EQ(valor, QStringLiteral("2016"));
            } else if (c.descripcion.startsWith(u"Devengo (2) - Período")) {
                EXPECT_EQ(valor, e.periodo);
            } else if (c.descripcion.startsWith(u"Reservado") ||
                       c.descripcion.startsWith(u"Devolución. SWIFT")) {
                EXPECT_EQ(valor.trimmed(), QString());
            } else if (!c.casilla.isEmpty() && dec.hasMatch()) {
                const int n = vistos[c.casilla]++;
                int origen = formaPagina;
                bool encontrada = false;
                int numero = 0;
                for (int h : {formaPagina, 3}) {
                    int k = 0;
                    for (const auto& [oficial, num] : oficiales.value(h))
                        if (oficial == c.casilla && k++ == n) {
                            origen = h;
                            numero = num;
                            encontrada = true;
                            break;
                        }
                    if (encontrada) break;
                }
                if (!encontrada) {
                    ADD_FAILURE() << "casilla " << c.casilla.toStdString();
                    continue;
                }
                double v = impreso.campo(origen, numero).ValorNume;
                // A rate is written only with its base.
                if (c.descripcion.contains(QStringLiteral("Tipo %")) && anterior == 0) v = 0;
                EXPECT_EQ(valor, ImporteOficial(v, c.len, dec.captured(2).toInt()))
                    << "casilla " << c.casilla.toStdString() << " = " << v;
                anterior = v;
                continue;
            }
            anterior = dec.hasMatch() ? LeerNumero(valor).value_or(0) : 0;
        }
        pos += longitud;
    }
    EXPECT_EQ(pos, fin);
    return registros;
}

// The tags of the records read.
inline QStringList Paginas303(const QList<Registro303>& registros) {
    QStringList paginas;
    for (const Registro303& r : registros)
        paginas.append(r.pagina);
    return paginas;
}

// The one field of the design's page whose description contains the text given, and its text in
// the first record of that page. Nothing, and a failure, when no field or more than one matches
// or the file has no such page.
inline std::optional<std::pair<CampoOficial, QString>>
CampoDelDiseno(const QList<Registro303>& registros, const QString& hoja,
               const QString& descripcion) {
    QList<CampoOficial> campos;
    for (const CampoOficial& c :
         LeerRegistroOficial(QStringLiteral("303_page") + hoja + QStringLiteral(".csv")))
        if (c.descripcion.contains(descripcion)) campos.append(c);
    if (campos.size() != 1) {
        ADD_FAILURE() << campos.size() << " campos del diseño dicen " << descripcion.toStdString();
        return std::nullopt;
    }
    for (const Registro303& r : registros)
        if (r.pagina == QStringLiteral("<T303") + hoja + u'>')
            return std::pair{campos.first(),
                             r.texto.mid(campos.first().pos - 1, campos.first().len)};
    ADD_FAILURE() << "sin página " << hoja.toStdString();
    return std::nullopt;
}

inline QString TextoDelDiseno(const QList<Registro303>& registros, const QString& hoja,
                              const QString& descripcion) {
    const auto campo = CampoDelDiseno(registros, hoja, descripcion);
    return campo ? campo->second : QString();
}

// The amount such a field holds, with its sign and implied decimals.
inline std::optional<double> ImporteDelDiseno(const QList<Registro303>& registros,
                                              const QString& hoja, const QString& descripcion) {
    const auto campo = CampoDelDiseno(registros, hoja, descripcion);
    if (!campo) return std::nullopt;
    QString valor = campo->second;
    const bool negativo = valor.startsWith(u'N');
    if (negativo) valor[0] = u'0';
    bool ok = false;
    const qlonglong unidades = valor.toLongLong(&ok);
    const int decimales = DecimalesOficiales(campo->first.contenido);
    if (!ok || decimales < 0) {
        ADD_FAILURE() << "sin importe: [" << campo->second.toStdString() << "]";
        return std::nullopt;
    }
    const double v = double(unidades) / std::pow(10.0, decimales);
    return negativo ? -v : v;
}
