#include "apoyo/apoyo.h"
#include "core/globales.h"
#include "forms/model184/comprobaciones_184.h"
#include "forms/model184/diccionario_184.h"
#include "forms/engine/empaquetado_diseno.h"
#include "impresos/compilar_impreso.h"
#include "impresos/comprobar_impreso.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString CarpetaImpresos() { return QStringLiteral(RUK_DATOS "/forms"); }
QString CarpetaConstruida() { return QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA); }

QList<ModeloFuente> Modelos() {
    QList<ModeloFuente> modelos;
    const QDir dir(CarpetaImpresos());
    for (const QString& c : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QFileInfo::exists(dir.filePath(c + QStringLiteral("/modelo.txt"))))
            modelos.append(LeerModelo(dir.filePath(c)));
    return modelos;
}

int Contar(const QStringList& fallos, const QString& prefijo, const QString& texto) {
    int n = 0;
    for (const QString& f : fallos)
        if (f.startsWith(prefijo) && f.contains(texto))
            ++n;
    return n;
}

} // namespace

// Every shipped model passes every check, the agency's design included where we have it.
TEST(Impresos, LosModelosPasanLasComprobaciones) {
    const QList<ModeloFuente> modelos = Modelos();
    ASSERT_FALSE(modelos.isEmpty());
    for (const ModeloFuente& m : modelos) {
        SCOPED_TRACE(m.codigo.toStdString());
        const QStringList fallos = ComprobarImpreso(m) + ComprobarDiseno(m) +
                                   ComprobarDisenoOficial(m, Fixture(QStringLiteral("forms/aeat")));
        EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'\n').toStdString();
    }
}

// The broken model fails each check at its line, and only there: a page 00 argument of 007 and
// the switch argument of 009 name no box; a box used by number must be there with its kind.
TEST(Impresos, ElModeloRotoFallaCadaComprobacion) {
    const ModeloFuente roto = LeerModelo(Fixture(QStringLiteral("forms/roto")));
    const QStringList fallos = ComprobarImpreso(roto) + ComprobarDiseno(roto);
    struct Caso {
        const char* donde;
        const char* texto;
        int veces;
    };
    const Caso casos[] = {
        {"hoja1.txt:1:", "los huecos van de 0 sin saltos (falta el 2)", 1},
        {"hoja1.txt:3:", "la casilla 01099 no existe", 1},
        {"hoja1.txt:4:", "términos de fórmula de seis caracteres", 1},
        {"hoja1.txt:5:", "casilla 2 repetida", 1},
        {"hoja1.txt:6:", "fuera de la imagen", 1},
        {"hoja1.txt:7:", "fuera de 0 a 200", 1},
        {"hoja1.txt:8:", "función especial desconocida", 1},
        {"hoja1.txt:9:", "", 0},
        {"hoja1.txt:10:", "", 0},
        {"diseno.txt:4:", "se solapa con la línea 3", 1},
        {"diseno.txt:5:", "la casilla 44 no existe en la hoja 1", 1},
        {"diseno.txt:6:", "campo fuera del registro", 1},
        // Inside the record with the usual 9-position tag, over the 25 its cierre line gives.
        {"diseno.txt:7:", "campo fuera del registro", 1},
        {"modelo.txt:3:", "la casilla 01044 (a box the form does not have) no existe", 1},
        {"modelo.txt:4:", "la casilla 01007 (a box of another kind) es de tipo N, no de A", 1},
        {"modelo.txt:5:", "", 0},
        // A range names each of its boxes: only the missing one fails.
        {"modelo.txt:6:", "la casilla 01004 (a range with a gap) no existe", 1},
        {"modelo.txt:6:", "", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.donde);
        EXPECT_EQ(Contar(fallos, QString::fromUtf8(c.donde), QString::fromUtf8(c.texto)), c.veces)
            << fallos.join(u'\n').toStdString();
    }
}

// The agency's design catches a field moved, shortened or of the wrong kind, and a design field
// that nothing writes.
TEST(Impresos, ElDisenoOficialDetectaCadaDiferencia) {
    struct Caso {
        const char* linea;   // a line of the 303 layout, page 4 ...
        const char* cambio;  // ... replaced by this one
        const char* fallo;
    };
    const Caso casos[] = {
        {"Casilla71=", "Casilla71=99,0,0,,N,34,,0,0,,,,168,17,", "no tiene campo en la posición 168"},
        {"Casilla71=", "Casilla71=99,0,0,,N,34,,0,0,,,,167,15,", "longitud 15, la oficial 17"},
        {"Casilla71=", "Casilla71=99,0,0,,A,34,,0,0,,,,167,17,", "clase de texto, la oficial N"},
        {"Casilla71=", "", "posición 167 (Resultado - Resultado de la liquidación"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fallo);
        ModeloFuente m = LeerModelo(CarpetaImpresos() + QStringLiteral("/303"));
        auto& lineas = m.diseno.lineas;
        const auto it = std::find_if(lineas.begin(), lineas.end(), [&](const LineaDiseno& l) {
            return l.hoja == 4 && QString(l.nombre + u'=').startsWith(QString::fromUtf8(c.linea));
        });
        ASSERT_NE(it, lineas.end());
        if (*c.cambio) {
            it->nombre = QString::fromUtf8(c.cambio).section(u'=', 0, 0);
            it->atributos = QString::fromUtf8(c.cambio).section(u'=', 1).split(u',');
        } else {
            lineas.erase(it);
        }
        const QStringList fallos = ComprobarDisenoOficial(m, Fixture(QStringLiteral("forms/aeat")));
        EXPECT_EQ(Contar(fallos, QString(), QString::fromUtf8(c.fallo)), 1)
            << fallos.join(u'\n').toStdString();
    }
}

// Where the agency's design lists the values of a field, a value outside them fails the build at
// the line that writes it: model 303's box 73 left blank writes "0" at position 65 of page 1, and a
// default outside 1, 2 and 3 is refused at the box's line. The layout's valores lines must be the
// design's, and name a position some line writes.
TEST(Impresos, ValoresQueAdmiteElDiseno) {
    struct Caso {
        const char* calculo73; // box 73's definition
        int inicio;            // the position of the valores line of position 65 ...
        const char* valores;   // ... and its values ("" none)
        const char* fallos;    // "where: text" joined by "\n"; where is the line of the box
                               // ("casilla"), of the layout ("linea") or of valores ("valores")
    };
    const Caso casos[] = {
        {"D=3", 65, "1 2 3", ""},
        {"", 65, "1 2 3",
         "linea: la línea escribe \"0\" en la posición 65 de la hoja 1, que sólo admite 1, 2, 3"},
        {"D=0", 65, "1 2 3", "casilla: la casilla 73 empieza con \"0\", que se escribe en la posición 65"},
        {"D=3", 65, "", ": admite 1, 2, 3 y no tiene línea valores"},
        {"D=3", 65, "1 2",
         "casilla: la casilla 73 empieza con \"3\", que se escribe en la posición 65 de la hoja 1, que "
         "sólo admite 1, 2\nvalores: valores 1, 2, y el diseño oficial admite 1, 2, 3"},
        {"D=3", 63, "1 2 3",
         "valores: ninguna línea escribe la posición 63\n: admite 1, 2, 3 y no tiene línea valores"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.calculo73) + " " + c.valores);
        ModeloFuente m = LeerModelo(CarpetaImpresos() + QStringLiteral("/303"));
        CasillaFuente* casilla = nullptr;
        for (CasillaFuente& x : m.hojas[0].casillas)
            if (x.numero == 73) casilla = &x;
        ASSERT_NE(casilla, nullptr);
        casilla->calculo = QString::fromUtf8(c.calculo73);
        auto& valores = m.diseno.valores;
        const auto v = std::find_if(valores.begin(), valores.end(),
                                    [](const ValoresDiseno& x) { return x.hoja == 1 && x.inicio == 65; });
        ASSERT_NE(v, valores.end());
        const int lineaValores = v->linea;
        if (*c.valores) {
            v->inicio = c.inicio;
            v->valores = QString::fromLatin1(c.valores).split(u' ');
        } else {
            valores.erase(v);
        }
        const auto l = std::find_if(m.diseno.lineas.begin(), m.diseno.lineas.end(),
                                    [](const LineaDiseno& x) { return x.hoja == 1 && x.inicio() == 65; });
        ASSERT_NE(l, m.diseno.lineas.end());

        const QStringList fallos =
            ComprobarDiseno(m) + ComprobarDisenoOficial(m, Fixture(QStringLiteral("forms/aeat")));
        const QStringList esperados = QString::fromUtf8(c.fallos).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(fallos.size(), esperados.size()) << fallos.join(u'\n').toStdString();
        for (const QString& e : esperados) {
            const QString donde = e.section(QStringLiteral(": "), 0, 0);
            const QString prefijo = donde == u"casilla" ? QStringLiteral("hoja1.txt:%1:").arg(casilla->linea)
                                    : donde == u"linea" ? QStringLiteral("diseno.txt:%1:").arg(l->linea)
                                    : donde == u"valores" ? QStringLiteral("diseno.txt:%1:").arg(lineaValores)
                                                          : QString();
            EXPECT_EQ(Contar(fallos, prefijo, e.section(QStringLiteral(": "), 1)), 1)
                << e.toStdString() << "\n" << fallos.join(u'\n').toStdString();
        }
    }
}

// Model 130: its closing tag is 12 positions long, and the design's [19] (position 415) is the
// result [17] - [18], not any other box.
TEST(Impresos, Modelo130ContraElDisenoOficial) {
    ModeloFuente m = LeerModelo(CarpetaImpresos() + QStringLiteral("/130"));
    const QString aeat = Fixture(QStringLiteral("forms/aeat"));
    ASSERT_TRUE(ComprobarDisenoOficial(m, aeat).isEmpty());
    const auto en = [&](int inicio) {
        return std::find_if(m.diseno.lineas.begin(), m.diseno.lineas.end(),
                            [&](const LineaDiseno& l) { return l.inicio() == inicio; });
    };
    const auto definicion = [&](int numero) {
        for (const CasillaFuente& c : m.hojas.first().casillas)
            if (c.numero == numero) return c.calculo;
        return QString();
    };
    ASSERT_NE(en(415), m.diseno.lineas.end());
    ASSERT_NE(en(381), m.diseno.lineas.end());
    ASSERT_NE(en(398), m.diseno.lineas.end());
    EXPECT_EQ(definicion(en(415)->casilla()), QStringLiteral("F=+01%1-01%2")
                                                  .arg(en(381)->casilla(), 3, 10, QChar(u'0'))
                                                  .arg(en(398)->casilla(), 3, 10, QChar(u'0')));
    // Taken for a 9-position tag, the design's closing tag is a field nothing writes.
    m.diseno.cierres[0] = 9;
    EXPECT_EQ(Contar(ComprobarDisenoOficial(m, aeat), QString(), QStringLiteral("posición 589")),
              1);
}

// A plain amount line reads a box without sign exactly where the agency's design takes the field
// without one: the 130's [16] (box 36, "Num") made a box with sign, and its [03] (box 3, "N") one
// without, each fail once at its position.
TEST(Impresos, ElSignoDeCadaCasillaComoElDiseno) {
    ModeloFuente m = LeerModelo(CarpetaImpresos() + QStringLiteral("/130"));
    const QString aeat = Fixture(QStringLiteral("forms/aeat"));
    ASSERT_TRUE(ComprobarDisenoOficial(m, aeat).isEmpty());
    for (CasillaFuente& c : m.hojas.first().casillas) {
        if (c.numero == 36) c.tipo = u'N';
        if (c.numero == 3) c.tipo = u'P';
    }
    const QStringList fallos = ComprobarDisenoOficial(m, aeat);
    EXPECT_EQ(fallos.size(), 2) << fallos.join(u'\n').toStdString();
    EXPECT_EQ(
        Contar(fallos, QStringLiteral("hoja 1: posición 364 ("),
               QStringLiteral("): la casilla 36 de la hoja 1 es de tipo N y el diseño oficial "
                              "admite el campo sólo sin signo (Num): ha de ser P")),
        1);
    EXPECT_EQ(Contar(fallos, QStringLiteral("hoja 1: posición 143 ("),
                     QStringLiteral("): la casilla 3 de la hoja 1 es de tipo P y el diseño oficial "
                                    "admite signo (N): ha de ser N")),
              1);
}

// How the checks read the references of each kind of definition.
TEST(Impresos, ReferenciasDeLasDefiniciones) {
    struct Caso {
        const char* calculo;
        bool lee;
        const char* referencias; // "hoja.numero" joined by blanks
    };
    const Caso casos[] = {
        {"F=N+01010-01011", true, "1.10 1.11"},
        {"F=+01010-0101", false, ""},
        {"F=+01010/01011", false, ""},
        {"D=X01005P|02006B", true, "1.5 2.6"},
        {"D=%01003NC04010", true, "1.3 4.10"},
        {"D=%01003N0,2", true, "1.3"},
        {"D=100", true, ""},
        {"C=Nif", true, ""},
        {"C=Nif|X01005P", true, "1.5"},
        {"E=003-01002,01001|F=N+01003-01004", true, "1.2 1.1 1.3 1.4"},
        {"E=005-01001,01002|01003", true, "1.1 1.2 1.3"},
        {"E=007-01001,01002,01003,00000", true, "1.1 1.2 1.3"},
        {"E=007-01001,01002,01003", false, ""},
        {"E=009-01001,01016,01003,01004,01005", true, "1.1 1.3 1.4 1.5"},
        {"E=000-04041", true, "4.41"},
        {"E=999-04034P,04041", true, "4.34 4.41"},
        {"E=123-01001", false, ""},
        {"Z=01001", false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.calculo);
        QList<ReferenciaLeida> refs;
        QString fallo;
        ASSERT_EQ(LeerReferencias(QString::fromUtf8(c.calculo), refs, fallo), c.lee) << fallo.toStdString();
        QStringList texto;
        for (const ReferenciaLeida& r : refs)
            texto << QStringLiteral("%1.%2").arg(r.hoja).arg(r.numero);
        if (c.lee) {
            EXPECT_EQ(texto.join(u' ').toStdString(), c.referencias);
        }
    }
}

// The packed layout is one line that unpacks to exactly the text the writers read.
TEST(Impresos, ElDisenoEmpaquetadoVuelveAlTexto) {
    const QByteArray texto = "[Hoja 1]\r\nA=1,0,0,C001,N,2,,0,0,,,,10,17,\r\n[Hoja 2]\r\n";
    const QByteArray empaquetado = EmpaquetarDiseno(texto);
    EXPECT_LT(empaquetado.size(), texto.size());
    EXPECT_FALSE(empaquetado.contains('\n') || empaquetado.contains('\r'));
    EXPECT_EQ(DesempaquetarDiseno(empaquetado), texto);
    // What cannot come back the same is refused.
    EXPECT_TRUE(EmpaquetarDiseno("caf\xc3\xa9").isEmpty());
    EXPECT_TRUE(EmpaquetarDiseno("a\nb").isEmpty());

    // Every layout, under each name it is installed under (model 111's under "110" and "111").
    QStringList instalados;
    for (const ModeloFuente& m : Modelos()) {
        if (!m.diseno.existe)
            continue;
        const QStringList nombres = m.diseno.ficheros.isEmpty()
                                        ? QStringList{m.codigo + QStringLiteral("_Pdf")}
                                        : m.diseno.ficheros;
        for (const QString& nombre : nombres) {
            SCOPED_TRACE(nombre.toStdString());
            instalados << nombre;
            QFile f(CarpetaConstruida() + u'/' + nombre);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray fichero = f.readAll();
            ASSERT_TRUE(fichero.endsWith("\r\n"));
            EXPECT_EQ(fichero.count('\n'), 1);
            EXPECT_EQ(DesempaquetarDiseno(fichero.chopped(2)), TextoDiseno(m.diseno));
        }
    }
    for (const char* nombre : {"303_Pdf", "110_Pdf", "111_Pdf", "115_Pdf"})
        EXPECT_TRUE(instalados.contains(QString::fromLatin1(nombre))) << nombre;
}

// The forms database holds a row per box of every model, and its help texts; each printed box's
// frame is drawn on the page picture where its row puts it.
TEST(Impresos, PosicionesAyudasEImagenes) {
    EspacioTrabajo espacio;
    BaseDatos legal = espacio.openDatabase(CarpetaConstruida() + QStringLiteral("/_LEGAL16.MDB"), false,
                                           true, QStringLiteral(";pwd=") + kClaveBDPorDefecto);
    for (const ModeloFuente& m : Modelos()) {
        SCOPED_TRACE(m.codigo.toStdString());
        int casillas = 0;
        for (const HojaFuente& h : m.hojas)
            casillas += static_cast<int>(h.casillas.size());
        Recordset rs = legal.openRecordset(
            QStringLiteral("Select * from [Posiciones] where Modelo=? order by Tipo, Hoja, TabCampo"),
            QVariantList{QString(m.codigo + u'E')});
        int filas = 0;
        QImage imagen;
        int hojaImagen = 0;
        for (; !rs.eof(); rs.moveNext(), ++filas) {
            const int hoja = rs.value(QStringLiteral("Hoja")).toInt();
            const int ancho = rs.value(QStringLiteral("PAncho")).toInt();
            if (ancho == 0)
                continue;
            if (hoja != hojaImagen) {
                hojaImagen = hoja;
                imagen = QImage(CarpetaConstruida() + u'/' +
                                NombreImagen(m.codigo, rs.value(QStringLiteral("Tipo")).toString(), hoja));
                ASSERT_FALSE(imagen.isNull()) << hoja;
            }
            const int x = rs.value(QStringLiteral("PCurrX")).toInt() / 15;
            const int y = rs.value(QStringLiteral("PCurrY")).toInt() / 15;
            const int alto = rs.value(QStringLiteral("PAlto")).toInt() / 15;
            // The frame's left edge, halfway down, and the inside just right of it.
            EXPECT_LT(qGray(imagen.pixel(x, y + alto / 2)), 100) << hoja << " " << x << "," << y;
            EXPECT_GT(qGray(imagen.pixel(x + 3, y + alto / 2)), 200) << hoja << " " << x << "," << y;
        }
        // A model with tables of its own writes no rows.
        EXPECT_EQ(filas, m.sinPosiciones ? 0 : casillas);
    }
    // A help text with line breaks (a list of values) keeps them as CR LF.
    Recordset ayuda = legal.openRecordset(QStringLiteral("Select Ayuda from [Ayudas] where Clave=?"),
                                          QVariantList{QStringLiteral("30301073")});
    ASSERT_FALSE(ayuda.eof());
    EXPECT_TRUE(ayuda.value(0).toString().contains(QStringLiteral("\r\n2 No")));
}

// Models 111 and 115 against the agency's designs, with their 12-position closing tags: the
// result each design places (111: [30] at 521, 115: [05] at 175) is read from the box whose
// definition takes the amount of earlier returns (at 504, at 158) from the total (at 487, at 141).
TEST(Impresos, Modelos111y115ContraElDisenoOficial) {
    struct Caso {
        const char* carpeta;
        int resultado, total, anteriores, cierre;
    };
    const Caso casos[] = {{"111", 521, 487, 504, 989}, {"115", 175, 141, 158, 489}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.carpeta);
        ModeloFuente m = LeerModelo(CarpetaImpresos() + u'/' + QString::fromLatin1(c.carpeta));
        const QString aeat = Fixture(QStringLiteral("forms/aeat"));
        EXPECT_TRUE(ComprobarDisenoOficial(m, aeat).isEmpty());
        const auto casilla = [&](int inicio) {
            for (const LineaDiseno& l : m.diseno.lineas)
                if (l.inicio() == inicio) return l.casilla();
            return -1;
        };
        QString definicion;
        for (const CasillaFuente& x : m.hojas.first().casillas)
            if (x.numero == casilla(c.resultado))
                definicion = x.calculo;
        EXPECT_EQ(definicion, QStringLiteral("F=+01%1-01%2")
                                  .arg(casilla(c.total), 3, 10, QChar(u'0'))
                                  .arg(casilla(c.anteriores), 3, 10, QChar(u'0')));
        m.diseno.cierres[0] = 9;
        EXPECT_EQ(Contar(ComprobarDisenoOficial(m, aeat), QString(),
                         QStringLiteral("posición %1").arg(c.cierre)),
                  1);
    }
}

// The pictures of the 390 and the 184 working sheets, measured as they are drawn (15 twips to the
// pixel, DejaVu Sans, the box number in bold 6 points just left of its frame): no printed text runs
// under a box, a box number or another text, no box number lies over another box, and a section
// title stays inside its band and every text inside the page.
TEST(Impresos, HojasSinTextosTapados) {
    const auto px = [](int twips) { return twips / 15; };
    QFont numero(QStringLiteral("DejaVu Sans"));
    numero.setPointSize(6);
    numero.setBold(true);
    const QFontMetrics medidaNumero(numero);
    for (const char* codigo : {"390", "184", "008"}) {
        const ModeloFuente modelo = LeerModelo(CarpetaImpresos() + u'/' + QLatin1String(codigo));
        ASSERT_FALSE(modelo.hojas.isEmpty()) << codigo;
        for (const HojaFuente& h : modelo.hojas) {
            SCOPED_TRACE(h.fichero.toStdString());
            struct Zona {
                QRect r;
                QString nombre;
                int casilla;
            };
            QList<Zona> casillas, numeros;
            for (const CasillaFuente& c : h.casillas) {
                if (c.ancho == 0) continue;
                const QRect r(px(c.x), px(c.y), px(c.ancho) - 1, px(c.alto) - 1);
                casillas.append({r, QStringLiteral("casilla %1").arg(c.numero), c.numero});
                if (c.oficial == u"-") continue;
                const int ancho = medidaNumero.horizontalAdvance(c.oficial) + 4;
                numeros.append({QRect(r.left() - ancho - 2, r.top() + (r.height() - medidaNumero.height()) / 2,
                                      ancho, medidaNumero.height()),
                                QStringLiteral("número %1 de la casilla %2").arg(c.oficial).arg(c.numero),
                                c.numero});
            }
            QList<Zona> textos;
            for (const TextoHoja& t : h.textos) {
                QFont letra(QStringLiteral("DejaVu Sans"));
                letra.setPointSize(t.puntos);
                letra.setBold(t.negrita);
                const QFontMetrics medida(letra);
                const QRect r(px(t.x), px(t.y), medida.horizontalAdvance(t.texto), medida.ascent());
                SCOPED_TRACE(QStringLiteral("línea %1: %2").arg(t.linea).arg(t.texto).toStdString());
                for (const Zona& z : casillas + numeros + textos)
                    EXPECT_FALSE(r.intersects(z.r)) << z.nombre.toStdString();
                textos.append({r, QStringLiteral("texto de la línea %1").arg(t.linea), -1});
                EXPECT_LE(r.right(), px(h.ancho));
                for (const MarcoHoja& m : h.marcos) {
                    if (m.relleno && r.top() >= px(m.y) && r.top() < px(m.y + m.alto)) {
                        EXPECT_LE(r.right(), px(m.x + m.ancho)) << "banda de la línea " << m.linea;
                    }
                }
            }
            for (qsizetype i = 0; i < casillas.size(); ++i)
                for (qsizetype j = i + 1; j < casillas.size(); ++j)
                    EXPECT_FALSE(casillas[i].r.intersects(casillas[j].r))
                        << casillas[i].nombre.toStdString() << " sobre la " << casillas[j].nombre.toStdString();
            for (const Zona& n : numeros) {
                for (const Zona& c : casillas) {
                    if (n.casilla != c.casilla) {
                        EXPECT_FALSE(n.r.intersects(c.r)) << n.nombre.toStdString() << " sobre la "
                                                          << c.nombre.toStdString();
                    }
                }
            }
        }
    }
}

// (mended) The members' notices of the model 184 name each amount by what it is, never by its
// column ("[180] A01_180"), on every one of their 25 sheets.
TEST(Impresos, AvisosDelModelo184EnPalabras) {
    const ModeloFuente modelo = LeerModelo(CarpetaImpresos() + QStringLiteral("/008"));
    ASSERT_EQ(modelo.hojas.size(), 25);
    const QRegularExpression columna(QStringLiteral("\\b[A-Z]{1,2}[0-9]{0,2}_[0-9]{3}\\b"));
    for (const HojaFuente& h : modelo.hojas) {
        SCOPED_TRACE(h.fichero.toStdString());
        QStringList textos;
        for (const TextoHoja& t : h.textos) {
            EXPECT_FALSE(columna.match(t.texto).hasMatch()) << t.texto.toStdString();
            textos += t.texto;
        }
        EXPECT_TRUE(textos.contains(QStringLiteral("[183] C Capital inmobiliario")));
        EXPECT_TRUE(textos.contains(QStringLiteral("[201] K.03 Retenciones: actividades económicas")));
    }
}

// A layout page that is an area of slots: each slot is checked as a record of its own against the
// agency's record, a field written whole or by its parts; a field may not cross into the next slot
// nor lie past the last one, and a slot the lines leave out lacks every field.
TEST(Impresos, AreaDeHuecosContraElDisenoOficial) {
    struct Caso {
        const char* linea;  // a line of the fixture ...
        const char* cambio; // ... replaced by this one ("" removes it)
        int huecos;         // slots of the area
        const char* fallo;  // "" none
    };
    const Caso casos[] = {
        {"", "", 2, ""},
        {"Numero2=", "", 2, "hueco 2: posición 78 (↳ Número): ninguna línea lo escribe"},
        {"Nombre2=", "Nombre2=9,0,0,,A,8,,0,0,,,,594,40,", 2, "el diseño oficial no tiene campo en la posición 94"},
        {"Operador1=", "Operador1=2,0,0,,A,2,,0,0,,,,76,16,", 2, "hueco 1: posición 76 (NIF OPERADOR COMUNITARIO): longitud 16, la oficial 17"},
        {"Base2=", "Base2=11,0,0,,N,10,,0,0,,,,495,13,", 2, "campo fuera del registro"},
        {"Base2=", "Base2=11,0,0,,N,10,,0,0,,,,1134,13,", 2, "campo fuera del registro"},
        {"Clave1=", "Clave1=4,0,0,,N,4,,0,0,,,,133,1,", 2, "hueco 1: posición 133 (CLAVE DE OPERACIÓN): clase numérica, la oficial A"},
        {"", "", 3, "hueco 3: posición 133 (CLAVE DE OPERACIÓN): ninguna línea lo escribe"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.linea) + " " + c.fallo);
        ModeloFuente m = LeerModelo(Fixture(QStringLiteral("forms/area")));
        m.diseno.huecos[0] = c.huecos;
        auto& lineas = m.diseno.lineas;
        if (*c.linea) {
            const auto it = std::find_if(lineas.begin(), lineas.end(), [&](const LineaDiseno& l) {
                return QString(l.nombre + u'=').startsWith(QString::fromUtf8(c.linea));
            });
            ASSERT_NE(it, lineas.end());
            if (*c.cambio) {
                it->atributos = QString::fromUtf8(c.cambio).section(u'=', 1).split(u',');
            } else {
                lineas.erase(it);
                for (int i = 0; i < lineas.size(); ++i)
                    lineas[i].atributos[0] = QString::number(i + 1);
            }
        }
        const QStringList fallos =
            ComprobarImpreso(m) + ComprobarDiseno(m) + ComprobarDisenoOficial(m, Fixture(QStringLiteral("forms/aeat")));
        if (!*c.fallo) {
            EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'\n').toStdString();
            continue;
        }
        EXPECT_EQ(Contar(fallos, QString(), QString::fromUtf8(c.fallo)), 1) << fallos.join(u'\n').toStdString();
    }
}

// The model 184 working sheets: one file per page of the window (hoja N+1 is page N), every box
// of the dictionary on its page's sheet once, of the dictionary's kind and length, locked where
// the window locks it, in the window's tab order; the picture frames each box where the sheet
// puts it, and no Posiciones row is written for the model.
TEST(Impresos, HojasDel184ConLasCasillasDelDiccionario) {
    const ModeloFuente m = LeerModelo(CarpetaImpresos() + QStringLiteral("/184"));
    EXPECT_TRUE(m.sinPosiciones);
    EXPECT_TRUE(ComprobarImpreso(m).isEmpty()) << ComprobarImpreso(m).join(u'\n').toStdString();
    ASSERT_EQ(m.hojas.size(), kHojas184);
    for (int hoja = 0; hoja < kHojas184; ++hoja) {
        SCOPED_TRACE(hoja);
        const HojaFuente& h = m.hojas[hoja];
        EXPECT_EQ(h.numero, hoja + 1);
        const auto casillas = CasillasHoja184(hoja);
        ASSERT_EQ(h.casillas.size(), qsizetype(casillas.size()));
        const QImage imagen(CarpetaConstruida() + u'/' + NombreImagen(m.codigo, h.periodo, h.numero));
        ASSERT_FALSE(imagen.isNull());
        for (size_t i = 0; i < casillas.size(); ++i) {
            const Casilla184& d = casillas[i];
            const CasillaFuente& c = h.casillas[qsizetype(i)];
            SCOPED_TRACE(d.casilla);
            EXPECT_EQ(c.numero, d.casilla);
            EXPECT_EQ(c.slot, int(i));
            EXPECT_EQ(c.tipo, d.letra());
            EXPECT_EQ(c.numCar, LongitudMaxima184(d));
            EXPECT_EQ(c.accesible, !CasillaBloqueada184(d.casilla));
            EXPECT_EQ(c.oficial, QString::number(d.casilla));
            ASSERT_GT(c.ancho, 0);
            const int x = c.x / 15, y = c.y / 15, alto = c.alto / 15;
            EXPECT_LT(qGray(imagen.pixel(x, y + alto / 2)), 100);
            EXPECT_GT(qGray(imagen.pixel(x + 3, y + alto / 2)), 200);
        }
    }
    // The positions beside the pictures, one line per box in the sheets' order.
    QFile posiciones(CarpetaConstruida() + u'/' + NombrePosiciones(m.codigo));
    ASSERT_TRUE(posiciones.open(QIODevice::ReadOnly));
    QStringList lineas = QString::fromLatin1(posiciones.readAll()).split(QStringLiteral("\r\n"),
                                                                         Qt::SkipEmptyParts);
    ASSERT_FALSE(lineas.isEmpty());
    EXPECT_TRUE(lineas.takeFirst().startsWith(u'#'));
    QStringList esperadas;
    for (const HojaFuente& h : m.hojas)
        for (const CasillaFuente& c : h.casillas)
            esperadas << QStringLiteral("%1 %2 %3 %4 %5 %6")
                             .arg(h.numero).arg(c.numero).arg(c.x).arg(c.y).arg(c.ancho).arg(c.alto);
    EXPECT_EQ(esperadas.size(), kCasillas184);
    EXPECT_EQ(lineas, esperadas);
    EspacioTrabajo espacio;
    BaseDatos legal = espacio.openDatabase(CarpetaConstruida() + QStringLiteral("/_LEGAL16.MDB"), false,
                                           true, QStringLiteral(";pwd=") + kClaveBDPorDefecto);
    Recordset rs = legal.openRecordset(QStringLiteral("Select * from [Posiciones] where Modelo=?"),
                                       QVariantList{QStringLiteral("184E")});
    EXPECT_TRUE(rs.eof());
}

// Beside each keyed box of the 184 sheets, its page prints every key the window lists for the box
// (a long key wraps onto the next lines).
TEST(Impresos, HojasDel184ConLasClavesDeCadaCasilla) {
    const ModeloFuente m = LeerModelo(CarpetaImpresos() + QStringLiteral("/184"));
    ASSERT_EQ(m.hojas.size(), kHojas184);
    QHash<int, int> hojaDe;
    for (const Casilla184& c : Casillas184()) hojaDe.insert(c.casilla, c.hoja);
    for (int casilla : {9, 10, 11, 58, 60, 61, 74, 75, 151, 154, 157, 176, 206, 207, 208, 211, 212}) {
        SCOPED_TRACE(casilla);
        QStringList impresos;
        for (const TextoHoja& t : m.hojas[hojaDe.value(casilla)].textos) impresos << t.texto;
        const QString pagina = impresos.join(u' ').simplified();
        const QStringList lineas = ListaDeAyuda184(casilla).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(lineas.size(), 2);
        for (const QString& clave : lineas.mid(1))
            EXPECT_TRUE(pagina.contains(clave.simplified())) << clave.toStdString();
    }
}

// A guide to the agency's PDF form goes to the year folder byte for byte, readable by every
// account; a folder's other files do not.
TEST(Impresos, GuiasALaCarpetaDelAnyo) {
    DirectorioPrueba dir;
    const QString modelo = dir.ruta(QStringLiteral("01C/"));
    const QString anyo = dir.ruta(QStringLiteral("2016/"));
    ASSERT_TRUE(QDir().mkpath(modelo));
    ASSERT_TRUE(QDir().mkpath(anyo));
    const QByteArray guia = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xfdf>Nº</xfdf>\r\n";
    for (const auto& [nombre, bytes] :
         {std::pair{QStringLiteral("Guia01C.xfdf"), guia}, std::pair{QStringLiteral("notas.txt"), QByteArray("x")}}) {
        QFile f(modelo + nombre);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString fallo;
    ASSERT_TRUE(InstalarGuias(modelo, anyo, fallo)) << fallo.toStdString();
    QFile copia(anyo + QStringLiteral("Guia01C.xfdf"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), guia);
    EXPECT_TRUE(copia.permissions() & QFile::ReadOther);
    EXPECT_FALSE(QFile::exists(anyo + QStringLiteral("notas.txt")));
}
