#include "apoyo/abridor_falso.h"
#include "core/globales.h"
#include "forms/apoyo/impreso_construido.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/recalculo.h"
#include "forms/output/apoyo_salida.h"
#include "forms/output/autoliquidacion.h"
#include "forms/output/imprimir.h"
#include "forms/output/lector_303.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/telematico_303.h"
#include "platform/ini/directorios_familia.h"
#include "platform/ini/ini.h"
#include "platform/ui/dialogos_guion.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A box of the form set before its file is written.
struct CasillaFijada {
    int hoja, numero;
    double valor;
};

// A return with an amount in its "A deducir" box is a complementary one: marked so, with the
// earlier return's number, as the form asks (the model as the form is stored).
void MarcarComplementaria(ImpresoCargado& impreso, const QString& modelo) {
    const struct {
        const char* modelo;
        int hoja, aDeducir, marca;
    } kComplementaria[] = {{"110", 1, 23, 55}, {"115", 1, 4, 55}, {"130", 1, 14, 44}, {"303", 4, 16, 37}};
    for (const auto& c : kComplementaria) {
        if (modelo != QLatin1String(c.modelo) || impreso.campo(c.hoja, c.aDeducir).ValorNume == 0) continue;
        impreso.campo(c.hoja, c.marca).ValorAlfa = QStringLiteral("X");
        impreso.campo(c.hoja, c.marca + 1).ValorAlfa = QStringLiteral("1234567890123");
    }
}

// What a run of the telematic option is given: the built form of the test taxpayer, the file
// "salida" written to destino/ of the folder, the scratch files to trabajo/.
struct SalidaPrueba {
    EntornoTelematico entorno;
    PeticionTelematica peticion;
};
SalidaPrueba Salida(ImpresoCargado& impreso, RegistroMapa& contribuyente, const QString& modelo,
                    const QString& periodo, const DirectorioPrueba& dir) {
    SalidaPrueba s;
    s.entorno.impreso = &impreso;
    s.entorno.contribuyente = &contribuyente;
    s.entorno.codigo = QStringLiteral("00012");
    s.entorno.carpetaDisenos = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/");
    s.entorno.carpetaTrabajo = dir.ruta(QStringLiteral("trabajo/"));
    QDir().mkpath(s.entorno.carpetaTrabajo);
    s.peticion.modelo = modelo;
    s.peticion.periodo = periodo;
    s.peticion.fichero = QStringLiteral("salida");
    s.peticion.directorio = dir.ruta(QStringLiteral("destino/"));
    QDir().mkpath(s.peticion.directorio);
    return s;
}

} // namespace

// The self-assessments whose 2016 design we have, written from the forms the build compiles
// with every amount box filled, and read back against the design: the frame, the record's
// length, constants and kind, the identification, and every official box at its position with
// its sign and decimals.
TEST(AutoliquidacionOficial, CadaCampoEnSuSitioSegunElDiseno) {
    struct Caso {
        const char* modelo;   // as the form is stored
        const char* fichero;  // as the file names it
        const char* periodo;
        const char* periodoFichero;
    };
    const Caso casos[] = {{"130", "130", "2", "2T"}, {"110", "111", "05", "05"}, {"115", "115", "4", "4T"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        SinErrores sinErrores;
        DirectorioPrueba dir;
        RegistroMapa contribuyente = ContribuyentePrueba(QString::fromLatin1(c.periodo).size() == 2);
        contribuyente.poner(QStringLiteral("Apellido1"), QStringLiteral("MUÑOZ"));
        contribuyente.poner(QStringLiteral("CuentaCorrienteTributaria"), QStringLiteral("No"));
        ImpresoCargado impreso;
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QString::fromLatin1(c.modelo),
                                            QString::fromLatin1(c.periodo), contribuyente));
        // Every amount the user may type, some of those with sign negative, then the form's own
        // totals. Later boxes hold less, so that what a box deducts leaves an amount without
        // sign positive ([05] = [03] - [04] of the 115).
        for (int slot = 0; slot < kCamposHoja; ++slot) {
            CampoImpreso& campo = impreso.Hojas(1, slot);
            if (campo.vacio()) break;
            // A count (a box of whole numbers, as the number of perceptors) is whole: the file
            // names one with decimals, which its field cannot carry.
            if (campo.esNumerico() && campo.Accesible)
                campo.ValorNume = (slot % 5 == 4 && campo.TipoCampo == u'N' ? -1 : 1) *
                                  ((kCamposHoja - slot) * 100 + (campo.TipoCampo == u'n' ? 0 : 0.25));
        }
        // The 130's home-loan deduction [16] takes at most 660,14 a quarter.
        if (c.modelo == std::string("130")) impreso.campo(1, 36).ValorNume = 660.14;
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
        MarcarComplementaria(impreso, QString::fromLatin1(c.modelo));

        EspacioTrabajo espacio;
        EntornoTelematico e;
        e.impreso = &impreso;
        e.contribuyente = &contribuyente;
        e.codigo = QStringLiteral("00012");
        e.carpetaDisenos = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/");
        e.carpetaTrabajo = dir.ruta();
        PeticionTelematica p;
        p.modelo = QString::fromLatin1(c.modelo);
        p.periodo = QString::fromLatin1(c.periodo);
        p.fichero = QStringLiteral("salida");
        p.directorio = dir.ruta();
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                        {.titulo = QStringLiteral("Información")});
        const ResultadoTelematico r = PDFImprimeAutoliquidacion(p, e);
        ASSERT_TRUE(r.terminado) << guion.textos().join(u'\n').toStdString();
        QFile f(dir.ruta(QStringLiteral("salida")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString texto = QString::fromLatin1(bytes);
        const QString modelo = QString::fromLatin1(c.fichero);
        const QString periodo = QString::fromLatin1(c.periodoFichero);

        // The frame, by the design of its envelope.
        const QList<CampoOficial> sobre = LeerRegistroOficial(modelo + QStringLiteral("_envelope.csv"));
        for (const CampoOficial& campo : sobre) {
            if (campo.pos == 0) continue;
            const QString valor = texto.mid(campo.pos - 1, campo.len);
            SCOPED_TRACE(campo.descripcion.toStdString());
            const auto k = Constante(campo.contenido);
            if (campo.descripcion.startsWith(u"Ejercicio")) {
                EXPECT_EQ(valor, QStringLiteral("2016"));
            } else if (campo.descripcion.startsWith(u"Período")) {
                EXPECT_EQ(valor, periodo);
            } else if (campo.contenido == u"BLANCOS" || campo.descripcion.contains(u"Nota")) {
                EXPECT_EQ(valor.trimmed(), QString());
            } else if (k) {
                EXPECT_EQ(valor, *k);
            }
        }
        const QString cierre = QStringLiteral("</T") + modelo + QStringLiteral("02016") + periodo +
                               QStringLiteral("0000>\r\n");
        EXPECT_TRUE(texto.endsWith(cierre)) << texto.right(30).toStdString();

        // The page record.
        const QList<CampoOficial> campos = LeerRegistroOficial(modelo + QStringLiteral("_page01.csv"));
        const int longitud = LongitudRegistro(campos);
        EXPECT_EQ(texto.size(), 328 + longitud + cierre.size());
        const QString registro = texto.mid(328, longitud);
        const auto oficiales = CasillasOficiales(QString::fromLatin1(c.fichero), 1);
        for (const CampoOficial& campo : campos) {
            const QString valor = registro.mid(campo.pos - 1, campo.len);
            SCOPED_TRACE(QString(QString::number(campo.pos) + u' ' + campo.descripcion).toStdString());
            const int decimales = DecimalesOficiales(campo.contenido);
            if (const auto k = Constante(campo.contenido); k && campo.contenido.contains(u"Constante")) {
                EXPECT_EQ(valor, *k);
            } else if (campo.pos == 12 || campo.pos == 13) {
                EXPECT_EQ(valor, r.tipoResultado.mid(campo.pos - 12, 1));
            } else if (campo.descripcion.endsWith(u"NIF")) {
                EXPECT_EQ(valor, QStringLiteral("12345678Z"));
            } else if (campo.descripcion.contains(u"Apellidos")) {
                EXPECT_EQ(valor, QStringLiteral("MUÑOZ GIL").leftJustified(campo.len));
            } else if (campo.descripcion.endsWith(u"Nombre")) {
                EXPECT_EQ(valor, QStringLiteral("ANA").leftJustified(campo.len));
            } else if (campo.descripcion.endsWith(u"Ejercicio")) {
                EXPECT_EQ(valor, QStringLiteral("2016"));
            } else if (campo.descripcion.endsWith(u"Periodo")) {
                EXPECT_EQ(valor, periodo);
            } else if (!campo.casilla.isEmpty() && (campo.tipo == u"Num" || campo.tipo == u"N")) {
                int numero = -1;
                for (const auto& [oficial, num] : oficiales.value(1))
                    if (oficial == campo.casilla) numero = num;
                ASSERT_GE(numero, 0) << "casilla " << campo.casilla.toStdString();
                EXPECT_EQ(valor, ImporteOficial(impreso.campo(1, numero).ValorNume, campo.len,
                                                std::max(decimales, 0)))
                    << "casilla " << campo.casilla.toStdString();
            } else if (campo.contenido.startsWith(u"En blanco") ||
                       campo.descripcion.startsWith(u"Reservado")) {
                EXPECT_EQ(valor.trimmed(), QString());
            }
        }
    }
}

// (mended) An amount the agency's design takes only without sign is never written with an "N":
// the file is refused naming the field and the box as the form prints it (the 303's [10] is the
// program's box 19, and another box of the page is printed [19]), and nothing reaches the
// destination. The 115's result [05] is negative when the earlier results [04] pass the
// withholdings [03].
TEST(AutoliquidacionOficial, UnImporteSinSignoNegativoNoSeGraba) {
    struct Caso {
        const char* modelo;
        const char* periodo;
        QList<CasillaFijada> casillas;
        const char* campo; // the field and the box the refusal names
    };
    const Caso casos[] = {
        {"130", "2", {{1, 1, -10}}, "La casilla [01] de la hoja 1"},
        {"130", "2", {{1, 6, -10}}, "La casilla [06] de la hoja 1"},
        {"130", "2", {{1, 36, -10}}, "La casilla [16] de la hoja 1"},
        {"115", "2", {{1, 3, 100}, {1, 4, 150}}, "La casilla [05] de la hoja 1"},
        {"303", "2", {{1, 7, -10}}, "La casilla [01] de la hoja 1"},
        {"303", "2", {{1, 19, -200}}, "La casilla [10] de la hoja 1"},
        {"303", "2", {{4, 12, -10}}, "La casilla [67] de la hoja 4"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + c.campo);
        SinErrores sinErrores;
        DirectorioPrueba dir;
        RegistroMapa contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("CuentaCorrienteTributaria"), QStringLiteral("No"));
        ImpresoCargado impreso;
        const QString modelo = QString::fromLatin1(c.modelo);
        ASSERT_TRUE(CargarImpresoConstruido(impreso, modelo, QString::fromLatin1(c.periodo),
                                            contribuyente));
        for (const CasillaFijada& k : c.casillas)
            impreso.campo(k.hoja, k.numero).ValorNume = k.valor;
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
        MarcarComplementaria(impreso, modelo);
        auto [e, p] = Salida(impreso, contribuyente, modelo, QString::fromLatin1(c.periodo), dir);
        Dialogos::Guion guion;
        guion.responder(
            Dialogos::Respuesta::Aceptar,
            QStringLiteral("El fichero del modelo %1 está incompleto: no se han podido "
                           "rellenar estos campos:\n\n%2 es negativa y el diseño de la "
                           "AEAT la admite sólo sin signo\n\nNo se ha grabado ningún "
                           "fichero en el directorio de destino.")
                .arg(modelo, QString::fromLatin1(c.campo)),
            {.titulo = QStringLiteral("Información"), .estilo = Dialogos::Icono::Exclamacion});
        const ResultadoTelematico r =
            modelo == u"303" ? PDFImprime303(p, e) : PDFImprimeAutoliquidacion(p, e);
        EXPECT_FALSE(r.terminado);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(QDir(p.directorio).isEmpty());
    }
}

// A stored 130 whose home-loan deduction [16] passes the quarter's most (660,14), typed before the
// window checked it, is named and not written; at the most it is written.
TEST(AutoliquidacionOficial, LaDeduccionPorViviendaNoPasaDelMaximo) {
    struct Caso {
        const char* modelo;
        int casilla;
        double valor;
        const char* error; // empty: written
    };
    const Caso casos[] = {
        {"130", 36, 1000, "La casilla [16] de la hoja 1 tiene 1.000,00"},
        {"130", 36, 660.15, "La casilla [16] de la hoja 1 tiene 660,15"},
        {"130", 36, 660.14, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + std::to_string(c.valor));
        SinErrores sinErrores;
        DirectorioPrueba dir;
        RegistroMapa contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("CuentaCorrienteTributaria"), QStringLiteral("No"));
        ImpresoCargado impreso;
        const QString modelo = QString::fromLatin1(c.modelo);
        ASSERT_TRUE(CargarImpresoConstruido(impreso, modelo, QStringLiteral("2"), contribuyente));
        impreso.campo(1, 1).ValorNume = 10000;
        impreso.campo(1, c.casilla).ValorNume = c.valor;
        auto [e, p] = Salida(impreso, contribuyente, modelo, QStringLiteral("2"), dir);
        Dialogos::Guion guion;
        const bool grabado = QByteArray(c.error).isEmpty();
        if (grabado)
            guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                            {.titulo = QStringLiteral("Información")});
        else
            guion.responder(
                Dialogos::Respuesta::Aceptar,
                QStringLiteral("El fichero del modelo %1 está incompleto: no se han podido "
                               "rellenar estos campos:\n\n%2, y la deducción por la vivienda habitual no "
                               "pasa de 660,14 en un trimestre\n\nNo se ha grabado ningún fichero en el "
                               "directorio de destino.")
                    .arg(modelo, QString::fromLatin1(c.error)),
                {.titulo = QStringLiteral("Información"), .estilo = Dialogos::Icono::Exclamacion});
        const ResultadoTelematico r = PDFImprimeAutoliquidacion(p, e);
        EXPECT_EQ(r.terminado, grabado);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(QDir(p.directorio).isEmpty(), !grabado);
    }
}

// The 110 offers "Enviar AEAT" beside its PDF: pressed with the PDF chosen it writes the filing's
// framed file, not the bare record the agency prints, and opens the 111's filing page (URL=PIR)
// on it, after saying where the file was written.
TEST(AutoliquidacionOficial, EnviarAEATDesdeElPdfDel110) {
    SinErrores sinErrores;
    DirectorioPrueba dir;
    FicheroIni = QStringLiteral("VUB.INI");
    GrabarIni(kFicheroIniFamilia, QStringLiteral("General"), QStringLiteral("ServidorPresentacionAEAT"),
              QStringLiteral("presentacion.example"));
    AbridorFalso abridor;
    RegistroMapa contribuyente = ContribuyentePrueba(true);
    contribuyente.poner(QStringLiteral("CuentaCorrienteTributaria"), QStringLiteral("No"));
    ImpresoCargado impreso;
    ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("110"), QStringLiteral("05"), contribuyente));
    ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
    ContextoImprimir contexto;
    contexto.entorno.impreso = &impreso;
    contexto.entorno.contribuyente = &contribuyente;
    contexto.entorno.carpetaDisenos = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/");
    contexto.entorno.carpetaTrabajo = dir.ruta();
    contexto.situarContribuyente = [](const QString&) { return true; };
    Imprimir ventana(contexto, QStringLiteral("E00012"), QStringLiteral("05,110,E,1"), QStringLiteral("False"));
    ventana.show();
    ventana.Op(0)->click();
    ASSERT_TRUE(ventana.CmOp(2)->isEnabled());
    const QString destino = dir.ruta(QStringLiteral("mis envios/"));
    QDir().mkpath(destino);
    ventana.Cmp(1)->setText(destino);
    Dialogos::Guion guion;
    ventana.CmOp(2)->click();
    ASSERT_TRUE(ventana.resultado().terminado);
    const QString fichero = destino + ventana.Cmp(0)->text();
    EXPECT_EQ(guion.textos(), QStringList{QStringLiteral("El fichero se ha grabado en:\n\n") + fichero});
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("<T1110"));
    EXPECT_EQ(abridor.abierto(),
              QStringLiteral("https://presentacion.example/static_files/common/internet/dep/aplicaciones/ov/"
                             "servurls.html?WEB=INTERNET&PRG=111&EJE=0002&URL=PIR&EXT=?FIC=") +
                  QString::fromLatin1(QUrl::toPercentEncoding(fichero)));
    FicheroIni.clear();
}

// (mended) The kind of result is that of the amount the file writes: a result, an amount to carry
// forward or to return that rounds to zero is a zero return ("N"), neither to pay, to carry
// forward, to return nor negative, in the 303 as in the self-assessments. The file is read back
// by the design: the kind, and every box as the form holds it rounded to the cent.
TEST(AutoliquidacionOficial, ElTipoEsElDelImporteEscrito) {
    struct Caso {
        const char* modelo;
        const char* periodo;
        QList<CasillaFijada> casillas;
        const char* tipo;
        int pago;
    };
    const Caso casos[] = {
        {"303", "2", {{4, 34, 0.004}}, "N", 0},
        {"303", "2", {{4, 34, -0.004}}, "N", 0},
        {"303", "2", {{4, 34, -0.004}, {4, 33, 0.004}}, "N", 0},
        {"303", "2", {{4, 34, -0.004}, {4, 36, 0.004}}, "N", 0},
        {"303", "2", {{4, 34, 0.005}}, "I", 2}, // paid from the taxpayer's account
        {"130", "2", {{1, 15, 0.004}, {1, 13, 0.004}}, " N", 0},
        {"130", "2", {{1, 15, -0.004}}, " N", 0},
        {"130", "2", {{1, 15, -0.005}}, " B", 0},
        {"110", "05", {{1, 24, 0.004}}, " N", 0},
        {"115", "2", {{1, 5, 0.004}, {1, 6, 0.004}}, " N", 0},
        {"115", "2", {{1, 5, 0.005}, {1, 6, 0.005}}, " I", 1},
    };
    for (const Caso& c : casos) {
        const QString modelo = QString::fromLatin1(c.modelo);
        SCOPED_TRACE(std::string(c.modelo) + " " + std::to_string(c.casillas.first().valor));
        SinErrores sinErrores;
        DirectorioPrueba dir;
        RegistroMapa contribuyente = ContribuyentePrueba(QString::fromLatin1(c.periodo).size() == 2);
        contribuyente.poner(QStringLiteral("CuentaCorrienteTributaria"), QStringLiteral("No"));
        ImpresoCargado impreso;
        ASSERT_TRUE(CargarImpresoConstruido(impreso, modelo, QString::fromLatin1(c.periodo), contribuyente));
        for (const CasillaFijada& k : c.casillas) impreso.campo(k.hoja, k.numero).ValorNume = k.valor;
        auto [e, p] = Salida(impreso, contribuyente, modelo, QString::fromLatin1(c.periodo), dir);
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                        {.titulo = QStringLiteral("Información")});
        const ResultadoTelematico r =
            modelo == u"303" ? PDFImprime303(p, e) : PDFImprimeAutoliquidacion(p, e);
        ASSERT_TRUE(r.terminado) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(r.tipoResultado, QString::fromLatin1(c.tipo));
        EXPECT_EQ(r.tipoDeclaracion, c.pago);
        QFile f(p.directorio + p.fichero);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (modelo == u"303") {
            LeerFichero303(bytes, impreso,
                           {QStringLiteral("2T"), QString::fromLatin1(c.tipo), QStringLiteral("12345678Z"),
                            QStringLiteral("PEREZ GIL"), QStringLiteral("ANA")});
            continue;
        }
        // The page record, every field checked by the design; the kind at 12 and 13, the boxes as
        // the form holds them to the cent.
        const QString fichero = modelo == u"110" ? QStringLiteral("111") : modelo;
        const QList<CampoOficial> campos = LeerRegistroOficial(fichero + QStringLiteral("_page01.csv"));
        const int longitud = LongitudRegistro(campos);
        const QMap<int, QString> registro = LeerRegistroComprobado(
            QString::fromLatin1(bytes).mid(328, longitud), fichero + QStringLiteral("_page01.csv"), longitud);
        EXPECT_EQ(registro[12] + registro[13], QString::fromLatin1(c.tipo));
        const auto oficiales = CasillasOficiales(fichero, 1);
        // The result [19], [30] or [05] is an official box; the amount to pay is the form's own.
        int leidas = 0;
        for (const CasillaFijada& k : c.casillas) {
            QString oficial;
            for (const auto& [etiqueta, numero] : oficiales.value(1))
                if (numero == k.numero) oficial = etiqueta;
            for (const CampoOficial& campo : campos) {
                if (oficial.isEmpty() || campo.casilla != oficial) continue;
                ++leidas;
                EXPECT_EQ(registro[campo.pos], ImporteOficial(k.valor, campo.len, DecimalesOficiales(campo.contenido)))
                    << oficial.toStdString();
            }
        }
        EXPECT_GE(leidas, 1);
    }
}
