#include "apoyo/abridor_falso.h"
#include "apoyo/apoyo.h"
#include "core/globales.h"
#include "forms/apoyo/impreso_construido.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/recalculo.h"
#include "forms/output/apoyo_salida.h"
#include "forms/output/conectar_aeat.h"
#include "forms/output/imprimir.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/telematico_390.h"
#include "platform/ini/directorios_familia.h"
#include "platform/ini/ini.h"
#include "platform/text/cp1252.h"
#include "platform/ui/dialogos_guion.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

const QString kTermina390 = QStringLiteral("El proceso de grabación ha terminado.");
const QString kIncompleto390 = QStringLiteral("El fichero del modelo 390 está incompleto: no se han podido "
                                           "rellenar estos campos:\n\n");

struct Salida390 : ::testing::Test {
    Salida390() {
        contribuyente.poner(QStringLiteral("Apellido1"), QStringLiteral("MUÑOZ"));
        EXPECT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("390"), QStringLiteral("A"), contribuyente));
        ConActividadPrincipal(impreso);
        QDir().mkpath(dir.ruta(QStringLiteral("trabajo")));
        QDir().mkpath(dir.ruta(QStringLiteral("destino")));
    }

    // The principal activity every return names (page 1, boxes 19 to 21).
    static void ConActividadPrincipal(ImpresoCargado& i) {
        i.campo(1, 19).ValorAlfa = QStringLiteral("Tienda");
        i.campo(1, 20).ValorNume = 1;
        i.campo(1, 21).ValorAlfa = QStringLiteral("6521");
    }

    EntornoTelematico entorno() {
        EntornoTelematico e;
        e.impreso = &impreso;
        e.contribuyente = &contribuyente;
        e.codigo = QStringLiteral("00012");
        e.carpetaDisenos = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/");
        e.carpetaTrabajo = dir.ruta(QStringLiteral("trabajo/"));
        return e;
    }
    PeticionTelematica peticion() const {
        PeticionTelematica p;
        p.modelo = QStringLiteral("390");
        p.periodo = QStringLiteral("A");
        p.fichero = QStringLiteral("00012.390");
        p.directorio = dir.ruta(QStringLiteral("destino/"));
        return p;
    }
    QString destino() const { return dir.ruta(QStringLiteral("destino/00012.390")); }

    // Writes the file, which must end well, and reads it back as the agency reads it.
    QString escribir() {
        // Each case's file written anew: one left by the case before would be replaced only on
        // the user's word.
        QFile::remove(destino());
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar, kTermina390, {.titulo = QStringLiteral("Información")});
        EntornoTelematico e = entorno();
        const ResultadoTelematico r = PDFImprime390(peticion(), e);
        EXPECT_TRUE(r.terminado) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(guion.agotado());
        QFile f(destino());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll());
    }

    // Every box the user may type gets a value of its kind, some signed amounts negative, page 6 only
    // when asked; then the form's own totals.
    void llenar(bool conHoja6) {
        for (int h = 1; h <= impreso.numeroHojas(); ++h) {
            if (h == 6 && !conHoja6) continue;
            for (int slot = 0; slot < kCamposHoja; ++slot) {
                CampoImpreso& c = impreso.Hojas(h, slot);
                if (c.vacio()) break;
                if (!c.Accesible) continue;
                const int n = slot + 1;
                if (c.TipoCampo == u'A') {
                    c.ValorAlfa = c.NumCar == 1 ? QStringLiteral("X") : QStringLiteral("T%1H%2").arg(n).arg(h).left(c.NumCar);
                } else if (c.TipoCampo == u'n') {
                    c.ValorNume = c.NumCar == 4 ? 2010 : n % 9 + 1;
                } else if (c.TipoCampo == u'D') {
                    c.ValorNume = n % 9 + 0.25;
                } else if (c.TipoCampo == u'X') {
                    c.ValorNume = 0.12345;
                } else if (c.TipoCampo == u'N') {
                    c.ValorNume = (slot % 5 == 4 ? -1 : 1) * (n * 100 + h + 0.25);
                } else if (c.TipoCampo == u'P') {
                    c.ValorNume = n * 100 + h + 0.25; // the design takes it without sign
                }
            }
        }
        // The number of the return replaced is one of 13 digits, as the form asks.
        impreso.campo(1, 16).ValorAlfa = QStringLiteral("3900000000001");
        // The boxes the agency's design has no field for stay empty.
        for (int n = 37; n <= 39; ++n) {
            impreso.campo(1, n).ValorAlfa.clear();
            impreso.campo(1, n).ValorNume = 0;
        }
        for (int n = 31; n <= 34; ++n) impreso.campo(2, n).ValorNume = 0;
        // Of each Sí/No question of section 1 only its Sí is marked: both marked are no answer.
        for (int n : {10, 13, 53, 55, 57}) impreso.campo(1, n).ValorAlfa.clear();
        // The activities' keys are among the agency's, 1 to 6.
        for (int i = 0; i < 6; ++i) impreso.campo(1, 20 + 3 * i).ValorNume = i + 1;
        // The representative's telephone, as a person writes one.
        impreso.campo(1, 48).ValorAlfa = QStringLiteral("961 23 45 67");
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
    }

    DirectorioPrueba dir;
    SinErrores sinErrores;
    RegistroMapa contribuyente = ContribuyentePrueba(false);
    ImpresoCargado impreso;
};

// The records of a file: the text between the frame's head and its closing, cut at each page tag.
struct Registro390 {
    QString pagina;      // "01" ... "08"
    QChar indicador;
    QString texto;
};
QList<Registro390> Registros390(const QString& fichero) {
    QList<Registro390> r;
    qsizetype i = 328;
    while (fichero.mid(i, 5) == u"<T390") {
        const QString pagina = fichero.mid(i + 5, 2);
        const QString cierre = QStringLiteral("</T390") + pagina + QStringLiteral("000>");
        const qsizetype fin = fichero.indexOf(cierre, i);
        if (fin < 0) break;
        r.append({pagina, fichero[i + 11], fichero.mid(i, fin + cierre.size() - i)});
        i = fin + cierre.size();
    }
    return r;
}

// The form box of a field of the design's simplified-regime page without a box number, by the
// import's block of each activity (23 boxes after box 1 or 24, six after 47 + 6 (k - 1)).
int CasillaSimplificado(const QString& d) {
    static const QRegularExpression actividad(QStringLiteral("- Actividad (\\d) ?- "));
    static const QRegularExpression modulo(QStringLiteral("- ([AB]) - .*Módulo (\\d)"));
    const auto a = actividad.match(d);
    if (!a.hasMatch()) return -1;
    const int k = a.captured(1).toInt();
    if (d.contains(QStringLiteral("Agrícolas"))) {
        const int b = 47 + 6 * (k - 1);
        const char* const partes[] = {"Código", "Volumen ingresos", "Indice cuota", "Cuota devengada",
                                      "Cuota soportada", "Cuota derivada"};
        for (int i = 0; i < 6; ++i)
            if (d.contains(QString::fromUtf8(partes[i]))) return b + 1 + i;
        return -1;
    }
    const int b = k == 1 ? 1 : 24;
    if (const auto m = modulo.match(d); m.hasMatch())
        return b + 2 * m.captured(2).toInt() + (m.captured(1) == u"B" ? 1 : 0);
    if (d.contains(QStringLiteral("Lorca"))) return k == 1 ? 88 : 89;
    const char* const letras[] = {"C-", "D-", "E -", "F -", "G -", "H -", "I -", "Cuota derivada"};
    for (int i = 0; i < 8; ++i)
        if (d.contains(QString::fromUtf8(letras[i]))) return b + 16 + i;
    return -1;
}

} // namespace

// The form filled by hand, every page of it, read back against the agency's 2017 design: the
// frame of the year, nine records in the page order of the file, each of the design's length,
// its constants, every official box at its position with its sign and decimals, the simplified
// regime's blocks, the year 2016 where the design says 2017, and reserved fields blank.
TEST_F(Salida390, CadaCampoEnSuSitioSegunElDiseno2017) {
    llenar(true);
    const QString texto = escribir();

    // The frame.
    for (const CampoOficial& c : LeerRegistroOficial(QStringLiteral("390_2017_envelope.csv"))) {
        if (c.pos == 0) continue;
        SCOPED_TRACE(c.descripcion.toStdString());
        const QString valor = texto.mid(c.pos - 1, c.len);
        if (c.descripcion.startsWith(u"Ejercicio")) {
            EXPECT_EQ(valor, QStringLiteral("2016"));
        } else if (c.descripcion.startsWith(u"Periodo")) {
            EXPECT_EQ(valor, QStringLiteral("0A"));
        } else if (c.contenido == u"BLANCOS" || c.contenido.startsWith(u"Nota")) {
            EXPECT_EQ(valor.trimmed(), QString());
        } else if (const auto k = Constante(c.contenido)) {
            EXPECT_EQ(valor, *k);
        }
    }
    EXPECT_TRUE(texto.endsWith(QStringLiteral("</T390020160A0000>\r\n")));
    EXPECT_EQ(texto.count(QStringLiteral("\r\n")), 1);

    const QList<Registro390> registros = Registros390(texto);
    ASSERT_EQ(registros.size(), 9);
    const QStringList orden = {"01", "02", "03", "04", "05", "05", "06", "07", "08"};
    qsizetype total = 328 + 18 + 2;
    // The form page each record reads (the complementary page 05 is form page 6).
    const int hojaDeRegistro[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int r = 0; r < 9; ++r) {
        const Registro390& reg = registros[r];
        SCOPED_TRACE(QStringLiteral("registro %1").arg(r + 1).toStdString());
        EXPECT_EQ(reg.pagina, orden[r]);
        EXPECT_EQ(reg.indicador, r == 5 ? QChar(u'C') : QChar(u' '));
        const QList<CampoOficial> campos =
            LeerRegistroOficial(QStringLiteral("390_2017_page%1.csv").arg(orden[r]));
        ASSERT_EQ(reg.texto.size(), LongitudRegistro(campos));
        total += reg.texto.size();
        const int hoja = hojaDeRegistro[r];
        const auto oficiales = CasillasOficiales(QStringLiteral("390"), 9);
        QMap<QString, int> vistas; // how many times the design has named each box so far
        for (const CampoOficial& c : campos) {
            const QString valor = reg.texto.mid(c.pos - 1, c.len);
            SCOPED_TRACE(QString(QString::number(c.pos) + u' ' + c.descripcion).toStdString());
            const int decimales = std::max(DecimalesOficiales(c.contenido), 0);
            const bool numerico = c.tipo == u"Num" || c.tipo == u"N";
            if (c.pos == 1) {
                EXPECT_EQ(valor, QStringLiteral("<T"));
            } else if (c.pos == LongitudRegistro(campos) - 11) {
                EXPECT_EQ(valor, QStringLiteral("</T390") + orden[r] + QStringLiteral("000>"));
            } else if (c.pos == 12) {
                continue;
            } else if (hoja == 1 && c.pos == 103) {
                EXPECT_EQ(valor, QStringLiteral("2016")); // the design's constant is "2017"
            } else if (const auto k = Constante(c.contenido); k && c.contenido.contains(u"Constante")) {
                EXPECT_EQ(valor, *k);
            } else if (c.descripcion.contains(QStringLiteral("RESERVADO"))) {
                EXPECT_EQ(valor.trimmed(), QString());
            } else if (!c.casilla.isEmpty()) {
                QString etiqueta = c.casilla;
                while (etiqueta.size() < 2) etiqueta.prepend(u'0');
                const int vez = vistas[etiqueta]++;
                // The totals of the simplified regime are computed on form page 6 and go on the
                // first page 05; the complementary one carries zeros.
                const bool totalSimplificado = (hoja == 5 || hoja == 6) && etiqueta.toInt() >= 74 &&
                                               etiqueta.toInt() <= 83;
                if (totalSimplificado && hoja == 6) {
                    EXPECT_EQ(valor, ImporteOficial(0, c.len, decimales)) << etiqueta.toStdString();
                    continue;
                }
                int hojaCasilla = hoja;
                QList<int> numeros;
                for (int h : {hoja, 6}) {
                    if (!numeros.isEmpty()) break;
                    hojaCasilla = h;
                    for (const auto& [o, num] : oficiales.value(h))
                        if (o == etiqueta) numeros.append(num);
                }
                ASSERT_FALSE(numeros.isEmpty()) << "casilla " << etiqueta.toStdString();
                const CampoImpreso& casilla = impreso.campo(hojaCasilla, numeros[vez % numeros.size()]);
                if (numerico)
                    EXPECT_EQ(valor, ImporteOficial(casilla.ValorNume, c.len, decimales)) << etiqueta.toStdString();
                else
                    EXPECT_EQ(valor, casilla.ValorAlfa.leftJustified(c.len).left(c.len));
            } else if (hoja == 5 || hoja == 6) {
                const int numero = CasillaSimplificado(c.descripcion);
                ASSERT_GE(numero, 0);
                EXPECT_EQ(valor, ImporteOficial(impreso.campo(hoja, numero).ValorNume, c.len, decimales));
            }
            if (numerico) {
                // "N" only where the design gives the field a sign.
                static const QRegularExpression conSigno(QStringLiteral("^N?\\d+$"));
                static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
                EXPECT_TRUE((c.tipo == u"N" ? conSigno : digitos).match(valor).hasMatch()) << valor.toStdString();
            }
        }
    }
    EXPECT_EQ(texto.size(), total);

    // The identification and the section-1 answers of page 1, by their positions in the design.
    const QString p1 = registros[0].texto;
    EXPECT_EQ(p1.mid(13, 9), QStringLiteral("12345678Z"));
    EXPECT_EQ(p1.mid(22, 60).trimmed(), QStringLiteral("MUÑOZ GIL"));
    EXPECT_EQ(p1.mid(82, 20).trimmed(), QStringLiteral("ANA"));
    EXPECT_EQ(p1.mid(108, 2), QStringLiteral("11"));   // monthly refund register, group of entities
    EXPECT_EQ(p1.mid(130, 3), QStringLiteral("111"));  // bankruptcy, cash criterion, its recipient: Sí
    EXPECT_EQ(p1.mid(148, 40).trimmed(), impreso.campo(1, 19).ValorAlfa);
    EXPECT_EQ(p1.mid(188, 1), QString::number(impreso.campo(1, 20).ValorNume));
    EXPECT_EQ(p1.mid(584, 9), QStringLiteral("961234567")); // the representative's telephone
    // The date of the first legal representative's power, day, month and year.
    EXPECT_EQ(p1.mid(722, 8), QStringLiteral("%1%2%3")
                                  .arg(static_cast<int>(impreso.campo(1, 62).ValorNume), 2, 10, QChar(u'0'))
                                  .arg(static_cast<int>(impreso.campo(1, 63).ValorNume), 2, 10, QChar(u'0'))
                                  .arg(static_cast<int>(impreso.campo(1, 64).ValorNume)));
    // No work file stays behind but the finished one.
    EXPECT_EQ(QDir(dir.ruta(QStringLiteral("trabajo/"))).entryList(QDir::Files), QStringList{QStringLiteral("390.LAS")});
}

// Which pages go: without data only pages 01 and 06, of 328 + 1176 + 760 + 18 characters and
// the final CR LF; with data everywhere and an epigraph in box 2 or in box 25 of page 6 alone,
// nine records, the sixth a complementary page 05, 10709 characters together.
TEST_F(Salida390, PaginasQueSeEscriben) {
    {
        const QString texto = escribir();
        EXPECT_EQ(texto.size(), 328 + 1176 + 760 + 18 + 2);
        const QList<Registro390> r = Registros390(texto);
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0].pagina, QStringLiteral("01"));
        EXPECT_EQ(r[1].pagina, QStringLiteral("06"));
    }
    llenar(true);
    for (int epigrafe : {2, 25}) {
        SCOPED_TRACE(epigrafe);
        impreso.campo(6, 2).ValorAlfa = epigrafe == 2 ? QStringLiteral("6731") : QString();
        impreso.campo(6, 25).ValorAlfa = epigrafe == 25 ? QStringLiteral("6732") : QString();
        const QString texto = escribir();
        const QList<Registro390> r = Registros390(texto);
        QStringList paginas;
        qsizetype longitud = 0;
        for (const Registro390& x : r) {
            paginas << x.pagina + (x.indicador == u'C' ? QStringLiteral("C") : QString());
            longitud += x.texto.size();
        }
        EXPECT_EQ(paginas.join(u' '), QStringLiteral("01 02 03 04 05 05C 06 07 08"));
        EXPECT_EQ(longitud, 10709);
        EXPECT_EQ(texto.size(), 328 + 10709 + 18 + 2);
    }
}

// The Sí/No answers of section 1 carry the design's codes: "1" Sí, "2" No, and "0" where neither
// box is marked (position 120, special regime of art. 163 sexies; 130, the last period in a group
// of entities; 131 to 133, insolvency and the cash criterion), never a blank.
TEST_F(Salida390, RespuestasDelApartadoUnoConSusCodigos) {
    struct Caso {
        int casilla; // the box marked "X", 0 none
        const char* esperado; // positions 120, 130, 131, 132, 133
    };
    const Caso casos[] = {{0, "00000"}, {9, "10000"}, {10, "20000"}, {12, "01000"}, {13, "02000"},
                          {53, "00200"}, {54, "00010"}, {57, "00002"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.casilla);
        for (int b : {9, 10, 12, 13, 52, 53, 54, 55, 56, 57}) impreso.campo(1, b).ValorAlfa.clear();
        if (c.casilla) impreso.campo(1, c.casilla).ValorAlfa = QStringLiteral("X");
        const QList<Registro390> r = Registros390(escribir());
        ASSERT_FALSE(r.isEmpty());
        const QMap<int, QString> p1 =
            LeerRegistroComprobado(r[0].texto, QStringLiteral("390_2017_page01.csv"), 1176);
        EXPECT_EQ(p1[120] + p1[130] + p1[131] + p1[132] + p1[133], QString::fromLatin1(c.esperado));
    }
}

// The representative's telephone, the 390's only one, reaches its text field (585 to 593) as every
// file writes a telephone: its nine digits, blanks when there is none; one short of nine digits
// is named and nothing reaches the destination.
TEST_F(Salida390, TelefonoDelRepresentantePorSusCifras) {
    struct Caso {
        const char* telefono;
        const char* escrito; // nullptr: refused
    };
    const Caso casos[] = {
        {"961 23 45 67", "961234567"},
        {"(961) 23-45-67", "961234567"},
        {"", "         "},
        {"961 23 45", nullptr},
    };
    const QList<CampoOficial> pagina1 = LeerRegistroOficial(QStringLiteral("390_2017_page01.csv"));
    const auto telefono = std::find_if(pagina1.begin(), pagina1.end(), [](const CampoOficial& c) {
        return c.descripcion.endsWith(QStringLiteral("Represent. - Teléfono"));
    });
    ASSERT_NE(telefono, pagina1.end());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.telefono);
        QFile::remove(destino());
        impreso.campo(1, 48).ValorAlfa = QString::fromLatin1(c.telefono);
        if (c.escrito) {
            const QList<Registro390> r = Registros390(escribir());
            ASSERT_FALSE(r.isEmpty());
            EXPECT_EQ(r[0].texto.mid(telefono->pos - 1, telefono->len), QString::fromLatin1(c.escrito));
            continue;
        }
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar,
                        kIncompleto390 +
                            QStringLiteral("La casilla «Teléfono del representante» de la hoja 1: el teléfono «961 23 45» tiene menos de 9 cifras"
                                           "\n\nNo se ha grabado ningún fichero en el directorio de destino."),
                        {.titulo = QStringLiteral("Información"), .estilo = Dialogos::Icono::Exclamacion});
        EntornoTelematico e = entorno();
        EXPECT_FALSE(PDFImprime390(peticion(), e).terminado);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_FALSE(QFile::exists(destino()));
    }
}

// What the agency's design has no place for is named and nothing reaches the destination: data
// on page 6 without the epigraph of activity 3 or 4 (never a second page 06), a seventh activity,
// a surcharge at a rate not in force in 2016, a negative amount in a field without sign. (mended)
// Each is named as the form shows it: the activities by their row of section 3, the surcharge by
// its heading, the epigraph by its official box, never by the program's own box numbers.
TEST_F(Salida390, LoQueNoCabeEnElDisenoSeNombraYNoSeGraba) {
    struct Caso {
        const char* nombre;
        int hoja;
        int casilla;
        const char* texto;
        double numero;
        const char* campo;
    };
    const Caso casos[] = {
        {"módulo de la actividad 3 sin epígrafe", 6, 3, "", 2,
         "La hoja 6 tiene datos del régimen simplificado sin el epígrafe de ninguna actividad "
         "(casilla [66] de las actividades 3 y 4)"},
        {"actividad agrícola 6 sin epígrafe", 6, 49, "", 1000, "La hoja 6 tiene datos"},
        {"séptima actividad", 1, 37, "TALLER", 0,
         "El diseño de la AEAT admite la actividad principal y cinco más (hoja 1, apartado 3, "
         "fila «Otras 6ª»)"},
        {"recargo al 4 %", 2, 34, "", 40,
         "El recargo de equivalencia al 1 o al 4 %, tipos no vigentes en 2016, no tiene casilla en el "
         "diseño de la AEAT (hoja 2, «Recargo a tipos no vigentes en 2016»)"},
        {"[95] negativo", 7, 14, "", -50,
         "La casilla [95] de la hoja 7 es negativa y el diseño de la AEAT la admite sólo sin signo"},
        {"cuota del régimen simplificado negativa", 5, 17, "", -0.01,
         "La casilla [C] de la hoja 5 es negativa"},
        {"unidades de un módulo negativas, casilla sin número: por su ayuda", 5, 3, "", -2,
         "La casilla «A Número de unidades del módulo 1» de la hoja 5 es negativa"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ImpresoCargado limpio;
        ASSERT_TRUE(CargarImpresoConstruido(limpio, QStringLiteral("390"), QStringLiteral("A"), contribuyente));
        ConActividadPrincipal(limpio);
        limpio.campo(c.hoja, c.casilla).ValorAlfa = QString::fromUtf8(c.texto);
        limpio.campo(c.hoja, c.casilla).ValorNume = c.numero;
        ASSERT_TRUE(RecalcularModelo(limpio, 1, 0));
        EntornoTelematico e = entorno();
        e.impreso = &limpio;
        Dialogos::Guion guion;
        // The list of fields that follows is the writer's, checked below.
        guion.responderParte(Dialogos::Respuesta::Aceptar, kIncompleto390,
                             {.titulo = QStringLiteral("Información"), .estilo = Dialogos::Icono::Exclamacion});
        const ResultadoTelematico r = PDFImprime390(peticion(), e);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_FALSE(r.terminado);
        EXPECT_TRUE(guion.textos().join(u'\n').contains(QString::fromUtf8(c.campo)))
            << guion.textos().join(u'\n').toStdString();
        EXPECT_FALSE(QFile::exists(destino()));
    }
}

// (mended) The principal activity the agency's design asks of every return: one without its
// description, its key or, where the activity is subject to the tax on economic activities (keys
// 1 and 2), its epigraph is refused naming each field, and nothing reaches the destination. The
// leasing of premises (key 3) and an agricultural activity (key 4) go without an epigraph. (mended)
// Each field is named as the form shows it: the row of section 3 and the box's letter.
TEST_F(Salida390, SinActividadPrincipalNoSeGraba) {
    const QString actividad =
        QStringLiteral("La actividad principal no tiene descripción "
                       "(hoja 1, apartado 3, fila «Principal», casilla A)");
    const QString clave =
        QStringLiteral("La actividad principal no tiene clave (hoja 1, apartado 3, fila "
                       "«Principal», casilla B)");
    const QString epigrafe =
        QStringLiteral("La actividad principal no tiene epígrafe del IAE "
                       "(hoja 1, apartado 3, fila «Principal», casilla C)");
    struct Caso {
        const char* nombre;
        const char* descripcion;
        int clave;
        const char* epigrafe;
        QStringList errores; // none: the file is written
    };
    const Caso casos[] = {
        {"en blanco", " ", 0, " ", {actividad, clave, epigrafe}},
        {"empresarial sin epígrafe", "Tienda", 1, " ", {epigrafe}},
        {"profesional sin epígrafe", "Asesoría", 2, "", {epigrafe}},
        {"sin descripción", "", 1, "6521", {actividad}},
        {"sin clave", "Tienda", 0, "6521", {clave}},
        {"arrendamiento de local", "Local", 3, "", {}},
        {"agrícola", "Huerta", 4, "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(destino());
        impreso.campo(1, 19).ValorAlfa = QString::fromUtf8(c.descripcion);
        impreso.campo(1, 20).ValorNume = c.clave;
        impreso.campo(1, 21).ValorAlfa = QString::fromUtf8(c.epigrafe);
        if (c.errores.isEmpty()) {
            const QList<Registro390> r = Registros390(escribir());
            ASSERT_FALSE(r.isEmpty());
            EXPECT_EQ(r[0].texto.mid(188, 5), QString::number(c.clave) + QStringLiteral("    "));
            continue;
        }
        Dialogos::Guion guion;
        guion.responder(
            Dialogos::Respuesta::Aceptar,
            kIncompleto390 + c.errores.join(u'\n') +
                QStringLiteral("\n\nNo se ha grabado ningún fichero en el directorio de destino."),
            {.titulo = QStringLiteral("Información"), .estilo = Dialogos::Icono::Exclamacion});
        EntornoTelematico e = entorno();
        EXPECT_FALSE(PDFImprime390(peticion(), e).terminado);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(QDir(dir.ruta(QStringLiteral("destino"))).isEmpty());
    }
}

// An activity's key is one of the agency's instructions, 1 to 6: a 7 typed in the principal's
// box, or any other key outside the list, is named with its activity and its box as the form
// shows it (the row of section 3 and the letter B), and so is another
// activity named without a key; nothing reaches the destination. An activity left empty with no
// key is written, its key "0".
TEST_F(Salida390, ClaveDeActividadFueraDeLaListaNoSeGraba) {
    const QString lista = QStringLiteral(", y las instrucciones de la AEAT sólo tienen las claves 1 a 6 ");
    struct Caso {
        int casilla; // the key's box
        double clave;
        const char* descripcion; // of the activity the key is of, box before the key
        QString error;           // empty: the file is written
    };
    const Caso casos[] = {
        {20, 7, "Tienda", QStringLiteral("La actividad principal tiene la clave 7") + lista +
                              QStringLiteral("(hoja 1, apartado 3, fila «Principal», casilla B)")},
        {23, 9, "Taller", QStringLiteral("La primera de las otras actividades tiene la clave 9") +
                              lista + QStringLiteral("(hoja 1, apartado 3, fila «Otras 1ª», casilla B)")},
        {35, 7, "", QStringLiteral("La quinta de las otras actividades tiene la clave 7") + lista +
                        QStringLiteral("(hoja 1, apartado 3, fila «Otras 5ª», casilla B)")},
        {26, 0, "Almacén", QStringLiteral("La segunda de las otras actividades no tiene clave") +
                               lista + QStringLiteral("(hoja 1, apartado 3, fila «Otras 2ª», casilla B)")},
        {29, 6, "Otra", QString()},
        {32, 0, "", QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.casilla);
        QFile::remove(destino());
        ImpresoCargado limpio;
        ASSERT_TRUE(CargarImpresoConstruido(limpio, QStringLiteral("390"), QStringLiteral("A"), contribuyente));
        ConActividadPrincipal(limpio);
        limpio.campo(1, c.casilla).ValorNume = c.clave;
        if (c.casilla != 20) limpio.campo(1, c.casilla - 1).ValorAlfa = QString::fromUtf8(c.descripcion);
        EntornoTelematico e = entorno();
        e.impreso = &limpio;
        Dialogos::Guion guion;
        if (c.error.isEmpty())
            guion.responder(Dialogos::Respuesta::Aceptar, kTermina390, {.titulo = QStringLiteral("Información")});
        else
            guion.responder(Dialogos::Respuesta::Aceptar,
                            kIncompleto390 + c.error +
                                QStringLiteral("\n\nNo se ha grabado ningún fichero en el directorio de destino."),
                            {.titulo = QStringLiteral("Información"), .estilo = Dialogos::Icono::Exclamacion});
        EXPECT_EQ(PDFImprime390(peticion(), e).terminado, c.error.isEmpty());
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(QFile::exists(destino()), c.error.isEmpty());
        if (c.error.isEmpty()) {
            QFile f(destino());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QList<Registro390> r = Registros390(QString::fromLatin1(f.readAll()));
            ASSERT_FALSE(r.isEmpty());
            // The key's position: 189, 234, ... 414 of page 01.
            EXPECT_EQ(r[0].texto.mid(188 + 15 * (c.casilla - 20), 1), QString::number(c.clave));
        }
    }
}

// Without its layout the writer says files are missing and writes nothing.
TEST_F(Salida390, SinDisenoFaltanFicheros) {
    EntornoTelematico e = entorno();
    e.carpetaDisenos = dir.ruta(QStringLiteral("vacia/"));
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("Faltan ficheros necesarios para efectuar el listado.\n\n"
                                   "Reinstale la última versión de la aplicación."),
                    {.estilo = Dialogos::Icono::Exclamacion});
    EXPECT_FALSE(PDFImprime390(peticion(), e).terminado);
    EXPECT_TRUE(guion.agotado());
    EXPECT_FALSE(QFile::exists(destino()));
}

// The output dialog finds the writer of model 390: the telematic file goes to the chosen
// directory under the proposed name, and the annual summary leaves the filing history alone.
TEST_F(Salida390, DesdeElDialogoDeSalidaSinHistorico) {
    FicheroIni = QStringLiteral("VUB.INI");
    ContextoImprimir contexto;
    contexto.entorno = entorno();
    EspacioTrabajo espacio;
    contexto.entorno.general = CrearGeneralHistorico(espacio, dir.ruta(QStringLiteral("GEN16.MDB")));
    contexto.situarContribuyente = [](const QString&) { return true; };
    Imprimir ventana(contexto, QStringLiteral("E00012"), QStringLiteral("A,390,E,1"), QStringLiteral("False"));
    ventana.show();
    EXPECT_EQ(ventana.Cmp(0)->text(), QStringLiteral("00012.390"));
    ventana.Op(4)->click();
    ventana.Cmp(1)->setText(dir.ruta(QStringLiteral("destino/")));
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, kTermina390);
    ventana.CmOp(1)->click();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(ventana.resultado().terminado);
    QFile f(destino());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("<T390020160A0000><AUX>"));
    EXPECT_TRUE(contexto.entorno.general.leerFilas(QStringLiteral("SELECT Codigo FROM Historico"), {}, 0, 10).isEmpty());
    FicheroIni.clear();
}

// The 390's PDF from the output dialog: the file at the destination and, in place of the notice,
// the validation post's page with the three characters of the first page, upper-cased (the
// taxpayer's surname is in lower case), on the validation server because the output is dated 2016.
TEST_F(Salida390, PdfPorLaPeticionDeValidacion) {
    contribuyente.poner(QStringLiteral("Apellido1"), QStringLiteral("Muñoz"));
    ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("390"), QStringLiteral("A"),
                                        contribuyente));
    ConActividadPrincipal(impreso);
    FicheroIni = QStringLiteral("VUB.INI");
    GrabarIni(kFicheroIniFamilia, QStringLiteral("General"), QStringLiteral("ServidorValidacionAEAT"),
              QStringLiteral("validacion.example"));
    AbridorFalso abridor;
    ContextoImprimir contexto;
    contexto.entorno = entorno();
    contexto.entorno.hoy = QDate(2016, 12, 30);
    contexto.situarContribuyente = [](const QString&) { return true; };
    Imprimir ventana(contexto, QStringLiteral("E00012"), QStringLiteral("A,390,E,1"), QStringLiteral("False"));
    ventana.show();
    ventana.Op(0)->click();
    ventana.Cmp(1)->setText(dir.ruta(QStringLiteral("destino/")));
    Dialogos::Guion guion;
    ventana.CmOp(1)->click();
    EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();
    ASSERT_TRUE(ventana.resultado().terminado);
    EXPECT_EQ(ventana.resultado().validacion, ValidacionAEAT::Modelo390);
    QFile f(destino());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    // The first page's record follows the frame's head.
    const qsizetype registro = texto.indexOf(QStringLiteral("<T39001000>"));
    ASSERT_GT(registro, 0);
    EXPECT_EQ(texto.mid(registro + 22, 3), QStringLiteral("MUÑ"));
    const QString ana = QStringLiteral("MUÑ");
    EXPECT_EQ(ventana.resultado().ana, ana);
    const QString pagina = abridor.abierto();
    EXPECT_EQ(pagina, PaginaPeticionAEAT(contexto.entorno, QStringLiteral("390")));
    QFile p(pagina);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    const QString html = DecodificarCp1252(p.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("action=\"https://validacion.example/es13/l/zi21zilk0021\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"HID\" value=\"INF6390A\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"ANA\" value=\"") + ana.toHtmlEscaped() + u'"'));
    FicheroIni.clear();
}
