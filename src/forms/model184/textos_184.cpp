#include "forms/model184/textos_184.h"

#include "core/bases_datos.h"
#include "core/capa_campo.h"
#include "platform/text/formato.h"
#include "platform/text/registro_fijo.h"

#include <utility>

Textos184 TextosDeFila184(int hoja, const Fila184& fila) {
    Textos184 t;
    for (const Casilla184& c : CasillasHoja184(hoja)) {
        const QVariant v = fila.valor(c.nombreColumna());
        QString texto;
        if (v.isNull()) {
            texto.clear();
        } else if (c.tipo == Tipo184::Moneda) {
            texto = FormatearImporte(fila.importe(c.nombreColumna()),
                                     c.casilla == 179 ? u"0.0000" : u"#,##0.00");
        } else if (c.tipo == Tipo184::Fecha) {
            texto = TextoFecha(v.toDate());
        } else {
            texto = v.toString();
        }
        t.insert(c.casilla, texto);
    }
    return t;
}

Fila184 FilaDeTextos184(int hoja, const Textos184& textos, long contador) {
    Fila184 f;
    f.contador = contador;
    for (const Casilla184& c : CasillasHoja184(hoja)) {
        if (!textos.contains(c.casilla)) continue;
        const QString texto = textos.value(c.casilla);
        QVariant v;
        switch (c.tipo) {
        case Tipo184::Moneda: {
            // Read as the box reads it: "1234.56" is 1.234,56 there, never 123.456,00.
            const QString numero = NumeroDeCampo(QString::fromLatin1(c.formato), texto).value_or(QString());
            v = QVariant::fromValue(LeerImporte(numero).value_or(Importe()));
            break;
        }
        case Tipo184::Largo: {
            const QString numero = NumeroDeCampo(QString::fromLatin1(c.formato), texto).value_or(QString());
            v = qlonglong(LeerNumero(numero).value_or(0));
            break;
        }
        case Tipo184::Fecha: {
            const auto fecha = LeerFecha(texto.trimmed(), 2016);
            v = fecha ? QVariant(*fecha) : QVariant();
            break;
        }
        case Tipo184::Texto:
            v = texto;
            break;
        }
        f.fijar(c.nombreColumna(), v);
    }
    return f;
}

Textos184 TextosIniciales184(int hoja, const QDate& hoy, int anyo) {
    Textos184 t;
    for (const Casilla184& c : CasillasHoja184(hoja)) {
        const QChar letra = c.letra();
        t.insert(c.casilla, letra == u'N' || letra == u'n' ? QStringLiteral("0")
                            : letra == u'D'                ? QStringLiteral("0,00")
                                                           : QString());
    }
    if (hoja == 0) {
        t[8] = QStringLiteral("1");
        t[9] = QStringLiteral("1");
        t[167] = TextoFecha(hoy);
    } else if (hoja == 3) {
        t[177] = QStringLiteral("X");
        t[178] = QString::number(QDate(anyo, 1, 1).daysInYear());
        t[176] = QStringLiteral("1");
    }
    return t;
}

Textos184 CaratulaPropuesta184(const QString& codigo, const QDate& hoy) {
    Textos184 textos = TextosIniciales184(0, hoy);
    static const std::pair<int, const char*> kDelContribuyente[] = {
        {0, "Nif"},       {1, "Telefono"},  {2, "Apellido1"},    {3, "Domicilio"},
        {4, "Numero"},    {5, "Poblacion"}, {6, "Provincia"},    {7, "CodigoPostal"},
        {168, "PersonaContacto"}};
    QStringList columnas;
    for (const auto& [casilla, columna] : kDelContribuyente)
        columnas << u'[' + QString::fromLatin1(columna) + u']';
    DbGeneral.recorrerFilas(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                                QStringLiteral(" FROM Contribuyentes WHERE Codigo = ?"),
                            {codigo}, [&](const QVector<QVariant>& f) {
                                for (size_t i = 0; i < std::size(kDelContribuyente); ++i)
                                    textos[kDelContribuyente[i].first] = f[static_cast<int>(i)].toString();
                                textos[4] = textos[4].trimmed().left(4);
                                textos[5] = textos[5].left(25);
                                textos[6] = textos[6].left(20);
                                // The taxpayer's columns may be wider than the cover's. The
                                // telephone is taken as the file writes it, by its digits, and
                                // kept whole: one with more than the box's is named by the file,
                                // never cut.
                                for (const auto& [casilla, columna] : kDelContribuyente)
                                    if (const int maximo = LongitudMaxima184(*BuscarCasilla184(casilla));
                                        maximo > 0 && casilla != 1)
                                        textos[casilla] = textos[casilla].left(maximo);
                                textos[1] = CifrasTelefono(textos[1].trimmed());
                                return false;
                            });
    return textos;
}

Declaracion184 DeclaracionMostrada184(const BaseDatos& db, const QString& codigo,
                                      const QDate& hoy) {
    Declaracion184 d = LeerDeclaracion184(db, codigo);
    if (!d.caratula) d.caratula = FilaDeTextos184(0, CaratulaPropuesta184(codigo, hoy));
    return d;
}

bool GuardarCaratulaSiFalta184(BaseDatos& db, const QString& codigo, const QDate& hoy) {
    if (LeerCaratula184(db, codigo))
        return false;
    GuardarCaratula184(db, codigo, FilaDeTextos184(0, CaratulaPropuesta184(codigo, hoy)));
    return true;
}
