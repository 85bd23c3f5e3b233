// Every numeric field of every layout the program ships: a value is either written exactly (read
// back from the field it carries the same number, sign and all) or refused naming its box; never
// cut to the digits the field has room for. The kinds of field (type, length, sign, decimals) are
// those the layouts built from data/forms use, each tried at and past its edges.

#include "forms/apoyo/impreso_construido.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/output/diseno_telematico.h"
#include "forms/output/registro_hoja.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A kind of numeric field, and the first line of a shipped layout that writes one.
struct ClaseCampo {
    QString modelo;   // the layout's folder
    QString formulario; // the form's code ("110" for 111)
    QString periodo;
    int pagina = 0;   // layout page
    LineaDisenoTelematico linea;
    int hoja = 0;     // form page the box is on
    int decimales = 0;
    bool conSigno = false;
};

QString PrimeraPalabra(const QString& fichero, const QString& clave) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QStringList p = QString::fromUtf8(l).simplified().split(u' ');
        if (p.size() >= 2 && p[0] == clave) return p[1];
    }
    return {};
}

// The kinds of numeric field in the layouts of data/forms, keyed by what tells them apart: the
// code (a box's number written whole with C001, a rate with 0001), the type, the length and
// whether the field takes a sign (an amount box without sign, P, and the codes that refuse one
// do not).
QMap<QString, ClaseCampo> ClasesDeCampo() {
    QMap<QString, ClaseCampo> clases;
    const QString formularios = QStringLiteral(RUK_DATOS "/forms/");
    for (const QString& modelo : QDir(formularios).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile fuente(formularios + modelo + QStringLiteral("/diseno.txt"));
        if (!fuente.open(QIODevice::ReadOnly)) continue;
        const int paginas = QString::fromUtf8(fuente.readAll()).count(QRegularExpression(QStringLiteral("^\\[Hoja "),
                                                                                          QRegularExpression::MultilineOption));
        const QString formulario = PrimeraPalabra(formularios + modelo + QStringLiteral("/modelo.txt"), QStringLiteral("modelo"));
        const QString periodo = PrimeraPalabra(formularios + modelo + QStringLiteral("/modelo.txt"), QStringLiteral("periodos"));
        const QString ruta = RutaDisenoTelematico(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/"), modelo);
        EXPECT_FALSE(ruta.isEmpty()) << modelo.toStdString();
        if (ruta.isEmpty()) continue;
        const DisenoTelematico diseno = CargarDisenoTelematico(ruta, paginas);
        ImpresoCargado impreso;
        EXPECT_TRUE(CargarImpresoConstruido(impreso, formulario, periodo, ContribuyentePrueba(false)));
        for (int p = 1; p <= paginas; ++p) {
            for (const LineaDisenoTelematico& l : diseno.lineas(p)) {
                if (l.numero() == 0) break;
                if (l.inicio() == 0 || l.omitida()) continue;
                const bool llano = l.codigo().isEmpty() && (l.tipo() == u"N" || l.tipo() == u"Y" || l.tipo() == u"X");
                if (!llano && l.codigo() != u"C001" && l.codigo() != u"0001") continue;
                ClaseCampo c{modelo, formulario, periodo, p, l, l.hojaOrigen() ? l.hojaOrigen() : p};
                c.decimales = l.codigo() == u"C001" ? 0 : l.tipo() == u"X" ? 5 : 2;
                c.conSigno = (llano && l.tipo() != u"X" && impreso.campo(c.hoja, l.casilla()).TipoCampo != u'P') ||
                             (l.codigo() == u"C001" && l.conSigno());
                const QString clave = QStringLiteral("%1 %2 %3 %4")
                                          .arg(l.codigo().isEmpty() ? QStringLiteral("-") : l.codigo(), l.tipo())
                                          .arg(l.longitud())
                                          .arg(c.conSigno ? QStringLiteral("con signo") : QStringLiteral("sin signo"));
                if (!clases.contains(clave)) clases.insert(clave, c);
            }
        }
    }
    return clases;
}

// The number a numeric field carries: digits with the implied decimals, "N" first for a negative,
// a blank first for a value marked positive.
std::optional<double> Leido(QString campo, int decimales) {
    bool negativo = false;
    if (!campo.isEmpty() && (campo[0] == u'N' || campo[0] == u' ')) {
        negativo = campo[0] == u'N';
        campo[0] = u'0';
    }
    static const QRegularExpression cifras(QStringLiteral("^[0-9]+$"));
    if (!cifras.match(campo).hasMatch()) return std::nullopt;
    const double v = campo.toDouble() / std::pow(10.0, decimales);
    return negativo ? -v : v;
}

} // namespace

TEST(CamposNumericos, CadaValorSeEscribeExactoOSeRechazaNombrandoSuCasilla) {
    const QMap<QString, ClaseCampo> clases = ClasesDeCampo();
    // Every kind the layouts use is tried; the 303's seasonal index ([Z], one digit and two
    // decimals) and its 17-position amounts among them.
    ASSERT_TRUE(clases.contains(QStringLiteral("- N 3 con signo")) || clases.contains(QStringLiteral("- N 3 sin signo")));
    ASSERT_TRUE(clases.contains(QStringLiteral("- N 17 con signo")));
    ASSERT_TRUE(clases.contains(QStringLiteral("C001 N 1 sin signo")));
    ASSERT_TRUE(clases.contains(QStringLiteral("C001 N 8 con signo")));
    ASSERT_TRUE(clases.contains(QStringLiteral("0001 N 5 sin signo")));
    for (auto it = clases.cbegin(); it != clases.cend(); ++it) {
        const ClaseCampo& c = it.value();
        SCOPED_TRACE(QString(it.key() + QStringLiteral(" (") + c.modelo + QStringLiteral(" ") + c.linea.nombre + u')').toStdString());
        const int enteras = c.linea.longitud() - c.decimales;
        const double paso = std::pow(10.0, -c.decimales);
        // A double carries 15 digits exactly: the largest value a wider field takes is tried at
        // that many (the money type ends below them anyway).
        const auto tope = [&](int cifras) { return std::pow(10.0, std::min(cifras, 15 - c.decimales)) - paso; };
        struct Valor {
            double valor;
            bool cabe;
        };
        QList<Valor> valores = {{0, true}, {tope(enteras), true}, {std::pow(10.0, enteras), false}};
        if (c.conSigno) {
            valores << Valor{-tope(enteras - 1), true} << Valor{-std::pow(10.0, enteras - 1), false};
        } else {
            valores << Valor{-1, false};
        }
        // Decimals past the field's, where the value is no amount rounded to the cent.
        if (c.decimales != 2 || !c.linea.codigo().isEmpty()) valores << Valor{1 + paso / 2, false};
        for (const Valor& v : valores) {
            SCOPED_TRACE(QString::number(v.valor, 'f', 6).toStdString());
            ImpresoCargado impreso;
            const RegistroMapa contribuyente = ContribuyentePrueba(false);
            ASSERT_TRUE(CargarImpresoConstruido(impreso, c.formulario, c.periodo, contribuyente));
            impreso.campo(c.hoja, c.linea.casilla()).ValorNume = v.valor;
            // The rate is written only with its base (box 9 of the line).
            if (c.linea.codigo() == u"0001") impreso.campo(c.pagina, c.linea.casilla9()).ValorNume = 100;
            EstadoRegistro estado;
            estado.impreso = &impreso;
            estado.contribuyente = &contribuyente;
            estado.modelo = c.modelo;
            QString registro(3000, u' ');
            bool conDatos = false;
            GenerarRegistroHoja(c.linea, c.pagina, 2, registro, conDatos, estado);
            const QString campo = registro.mid(c.linea.inicio() - 1, c.linea.longitud());
            if (v.cabe) {
                EXPECT_EQ(estado.errores, QStringList());
                const std::optional<double> leido = Leido(campo, c.decimales);
                ASSERT_TRUE(leido) << "[" << campo.toStdString() << "]";
                EXPECT_EQ(*leido, v.valor) << "[" << campo.toStdString() << "]";
            } else {
                ASSERT_EQ(estado.errores.size(), 1) << "[" << campo.toStdString() << "]";
                // Named as the form shows the box: its printed number, or else its caption.
                const QString nombre =
                    c.linea.casillaImpresa().isEmpty()
                        ? QStringLiteral("La casilla «")
                        : QStringLiteral("La casilla %1 de la hoja %2").arg(c.linea.casillaImpresa()).arg(c.hoja);
                EXPECT_TRUE(estado.errores.first().startsWith(nombre)) << estado.errores.first().toStdString();
                EXPECT_TRUE(estado.errores.first().contains(QStringLiteral(" de la hoja %1").arg(c.hoja)));
                // Nothing written over the blanks.
                EXPECT_EQ(campo.trimmed(), QString());
            }
        }
    }
}

// The seasonal indices of the 303 ([Z] and [H] of each activity) and of the 390 ([E]) hold one
// digit and two decimals: 15 or 10 are named, never written as the last digit ("500", "000").
TEST(CamposNumericos, LosIndicesDeTemporadaNoSeCortan) {
    struct Caso {
        const char* formulario;
        const char* periodo;
        int paginas; // of its layout
        int hoja, casilla;
        double valor;
        const char* error; // empty when written
        const char* escrito;
    };
    const Caso casos[] = {
        {"303", "1", 4, 2, 27, 1.25, "", "125"},
        {"303", "1", 4, 2, 27, 15, "La casilla [Z] de la hoja 2: Desbordamiento: 15,00 no cabe en el campo del "
                                "diseño de la AEAT, que admite hasta 9,99", ""},
        {"303", "4", 4, 2, 31, 10, "La casilla [H] de la hoja 2: Desbordamiento: 10,00 no cabe en el campo del "
                                "diseño de la AEAT, que admite hasta 9,99", ""},
        {"303", "4", 4, 3, 69, 48.41, "La casilla [H] de la hoja 3: Desbordamiento: 48,41 no cabe en el campo del "
                                      "diseño de la AEAT, que admite hasta 9,99", ""},
        {"390", "A", 9, 5, 19, 1.5, "", "150"},
        {"390", "A", 9, 5, 42, 15, "La casilla [E] de la hoja 5: Desbordamiento: 15,00 no cabe en el campo del "
                                   "diseño de la AEAT, que admite hasta 9,99", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2 = %3").arg(c.hoja).arg(c.casilla).arg(c.valor).toStdString());
        ImpresoCargado impreso;
        const RegistroMapa contribuyente = ContribuyentePrueba(false);
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QString::fromLatin1(c.formulario), QString::fromLatin1(c.periodo),
                                            contribuyente));
        impreso.campo(c.hoja, c.casilla).ValorNume = c.valor;
        const DisenoTelematico diseno =
            CargarDisenoTelematico(RutaDisenoTelematico(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/"),
                                                        QString::fromLatin1(c.formulario)),
                                   c.paginas);
        // The line of the layout that reads the box.
        const LineaDisenoTelematico* linea = nullptr;
        for (const LineaDisenoTelematico& l : diseno.lineas(c.hoja))
            if (l.casilla() == c.casilla && l.codigo().isEmpty() && l.hojaOrigen() == 0) linea = &l;
        ASSERT_NE(linea, nullptr);
        EstadoRegistro estado;
        estado.impreso = &impreso;
        estado.contribuyente = &contribuyente;
        estado.modelo = QString::fromLatin1(c.formulario);
        QString registro(1700, u' ');
        bool conDatos = false;
        GenerarRegistroHoja(*linea, c.hoja, 2, registro, conDatos, estado);
        EXPECT_EQ(estado.errores.join(u'\n'), QString::fromUtf8(c.error));
        EXPECT_EQ(registro.mid(linea->inicio() - 1, linea->longitud()).trimmed(), QString::fromLatin1(c.escrito));
    }
}

// The counts of payees take the sign where the design gives them one (the 111's, typed N) and
// are refused without one where it does not (the 115's, Num); a number past its field is named
// with the limit of its sign, which a negative one reaches a digit sooner. Each box by the number
// the form prints.
TEST(CamposNumericos, RecuentosYDesbordamientosPorElSignoDelDiseno) {
    const struct Caso {
        const char* formulario;
        int casilla;
        double valor;
        const char* error; // empty when written
        const char* escrito;
    } casos[] = {
        {"110", 1, -3, "", "N0000003"},
        {"110", 44, 12, "", "00000012"},
        {"110", 1, 100000000, "La casilla [01] de la hoja 1: Desbordamiento: 100.000.000 no cabe en el campo del "
                              "diseño de la AEAT, que admite hasta 99.999.999", ""},
        {"110", 4, -10000000, "La casilla [04] de la hoja 1: Desbordamiento: -10.000.000 no cabe en el campo del "
                              "diseño de la AEAT, que admite desde -9.999.999", ""},
        {"110", 2, -100000000000000.0, "La casilla [02] de la hoja 1: Desbordamiento: -100.000.000.000.000,00 no "
                                       "cabe en el campo del diseño de la AEAT, que admite desde "
                                       "-99.999.999.999.999,99", ""},
        {"115", 1, -3, "La casilla [01] de la hoja 1: -3 es negativo y el diseño de la AEAT lo admite sólo sin "
                       "signo", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 = %3").arg(QString::fromLatin1(c.formulario)).arg(c.casilla).arg(c.valor).toStdString());
        const QString formulario = QString::fromLatin1(c.formulario);
        ImpresoCargado impreso;
        const RegistroMapa contribuyente = ContribuyentePrueba(false);
        ASSERT_TRUE(CargarImpresoConstruido(impreso, formulario, QStringLiteral("1"), contribuyente));
        impreso.campo(1, c.casilla).ValorNume = c.valor;
        const DisenoTelematico diseno = CargarDisenoTelematico(
            RutaDisenoTelematico(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/"), formulario), 1);
        const LineaDisenoTelematico* linea = nullptr;
        for (const LineaDisenoTelematico& l : diseno.lineas(1))
            if (l.casilla() == c.casilla && (l.codigo().isEmpty() || l.codigo() == u"C001")) linea = &l;
        ASSERT_NE(linea, nullptr);
        EstadoRegistro estado;
        estado.impreso = &impreso;
        estado.contribuyente = &contribuyente;
        estado.modelo = formulario;
        QString registro(1000, u' ');
        bool conDatos = false;
        GenerarRegistroHoja(*linea, 1, 2, registro, conDatos, estado);
        EXPECT_EQ(estado.errores.join(u'\n'), QString::fromUtf8(c.error));
        EXPECT_EQ(registro.mid(linea->inicio() - 1, linea->longitud()).trimmed(), QString::fromLatin1(c.escrito));
    }
}
