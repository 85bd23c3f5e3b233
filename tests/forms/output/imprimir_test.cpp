#include "apoyo/apoyo.h"
#include "apoyo/disco_pequeno.h"
#include "core/globales.h"
#include "forms/output/apoyo_salida.h"
#include "forms/output/declaraciones_303.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/output/imprimir.h"
#include "forms/output/lector_303.h"
#include "forms/output/reemplazo_salida.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/ini/ini.h"
#include "platform/ui/dialogos_guion.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct VentanaImprimir : ::testing::Test {
    VentanaImprimir() {
        FicheroIni = QStringLiteral("VUB.INI");
        Cargar303(impreso, "2", kACompensar, contribuyente);
        contexto.entorno.impreso = &impreso;
        contexto.entorno.contribuyente = &contribuyente;
        contexto.entorno.carpetaDisenos = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/");
        contexto.entorno.carpetaTrabajo = dir.ruta(QStringLiteral("trabajo/"));
        QDir().mkpath(contexto.entorno.carpetaTrabajo);
        contexto.situarContribuyente = [this](const QString& codigo) {
            situado = codigo;
            return true;
        };
    }
    ~VentanaImprimir() override { FicheroIni.clear(); }

    DirectorioPrueba dir;
    SinErrores sinErrores;
    RegistroMapa contribuyente = Contribuyente303("No", "D");
    ImpresoCargado impreso;
    ContextoImprimir contexto;
    QString situado;
};

} // namespace

// What each model is offered and what is chosen on opening.
TEST(ConfigurarImprimir, OpcionesDeCadaModelo) {
    struct Caso {
        const char* modelo;
        bool pdf, telematico, certificado;
        int preseleccion;
        const char* fichero;
    };
    const Caso casos[] = {
        {"303", true, true, false, 4, "A1.303"},  {"110", true, true, false, 4, "A1.111"},
        {"130", true, true, false, 4, "A1.130"},  {"308", true, false, false, 3, "A1.308"},
        {"347", true, true, false, -1, "A1.347"}, {"340", false, true, false, 4, "A1.340"},
        {"002", false, false, true, 3, "A1.002"}, {"036", true, false, false, 0, "A1.036"},
        {"037", true, false, false, 0, "A1.037"}, {"420", true, true, false, 3, "A1.420"},
        {"421", true, true, false, 3, "A1.421"}, {"425", true, true, false, 3, "A1.425"},
        // No 2016 record design of the agency for 308 and 309: no telematic option.
        {"309", true, false, false, -1, "A1.309"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        const ConfiguracionImprimir r = ConfigurarImprimir(QString::fromLatin1(c.modelo), QStringLiteral("A1"));
        EXPECT_EQ(r.verPdf, c.pdf);
        EXPECT_EQ(r.verTelematico, c.telematico);
        EXPECT_EQ(r.certificado, c.certificado);
        EXPECT_EQ(r.preseleccion, c.preseleccion);
        EXPECT_EQ(r.fichero, QString::fromLatin1(c.fichero));
    }
}

// "Domicilia el pago" only with the telematic option and a result to pay; ticked when the
// taxpayer pays by direct debit and has an IBAN to charge.
TEST_F(VentanaImprimir, DomiciliarSoloUnResultadoAPagar) {
    struct Caso {
        const char* tag;
        bool iban;
        bool habilitada;
        bool marcada;
    };
    const Caso casos[] = {{"", true, false, false},    {"False", true, false, false},
                          {"True", true, true, false}, {"1", true, true, true},
                          {"1", false, true, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tag);
        SCOPED_TRACE(c.iban);
        const char* const banco[] = {"BancoIBAN", "BancoEntidad", "BancoOficina", "BancoDC",
                                     "BancoCuenta"};
        const char* const cuenta[] = {"ES91", "2100", "0418", "45", "0200051332"};
        for (int i = 0; i < 5; ++i)
            contribuyente.poner(QString::fromLatin1(banco[i]),
                                c.iban ? QString::fromLatin1(cuenta[i]) : QString());
        Imprimir ventana(contexto, QStringLiteral("E00012"), QStringLiteral("2,303,E,1"), QString::fromLatin1(c.tag));
        EXPECT_TRUE(ventana.Op(4)->isChecked());
        EXPECT_EQ(ventana.OpTipoDec()->isEnabled(), c.habilitada);
        EXPECT_EQ(ventana.OpTipoDec()->isChecked(), c.marcada);
        EXPECT_TRUE(ventana.CmOp(2)->isEnabled());
        ventana.Op(0)->click();
        EXPECT_FALSE(ventana.OpTipoDec()->isEnabled());
        EXPECT_FALSE(ventana.OpTipoDec()->isChecked());
        EXPECT_FALSE(ventana.CmOp(2)->isEnabled());
        EXPECT_FALSE(ventana.ChCopia()->isEnabled()); // never for 303
    }
}

// The telematic run of a 303: the missing destination directory is created on the user's word,
// remembered in the shared INI file, and receives the file, byte for byte the golden one.
TEST_F(VentanaImprimir, TelematicoCreaElDirectorioYGrabaElFichero) {
    Imprimir ventana(contexto, QStringLiteral("E00012"), QStringLiteral("2,303,E,1"), QStringLiteral("False"));
    ventana.show();
    EXPECT_EQ(ventana.Cmp(0)->text(), QStringLiteral("00012.303"));
    const QString destino = dir.ruta(QStringLiteral("Envios/AEAT"));
    Teclear(ventana.Cmp(1), destino);
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Si, QStringLiteral("El Directorio no existe. ¿Desea crearlo ahora?"));
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."));
    ventana.CmOp(1)->click();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(ventana.result(), QDialog::Accepted);
    EXPECT_EQ(situado, QStringLiteral("00012"));
    EXPECT_EQ(LeerIniLargo(QStringLiteral("VUB.INI"), QStringLiteral("General"), QStringLiteral("PathInternet")),
              destino + u'/');
    QFile escrito(destino + QStringLiteral("/00012.303"));
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    QFile golden(Fixture(QStringLiteral("output/303_2T_compensar.LAS")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(escrito.readAll(), golden.readAll());
    EXPECT_TRUE(ventana.resultado().terminado);
}

// A telematic file that cannot be written whole: the user is told why, in one notice, the file
// that stood at the destination stays byte for byte, no temporary is left beside it, the quarter
// is not recorded as filed and the end of the recording is not announced.
struct FicheroNoGrabado : VentanaImprimir {
    FicheroNoGrabado() { contexto.entorno.general = general; }

    // existente: a file of that name stands there, and the user agrees to replace it.
    void grabar(const QString& directorio, const QString& fichero, const QString& motivo,
                bool existente = false) {
        Imprimir ventana(contexto, QStringLiteral("E00012"), QStringLiteral("2,303,E,1"),
                         QStringLiteral("False"));
        ventana.show();
        Teclear(ventana.Cmp(0), fichero);
        Teclear(ventana.Cmp(1), directorio);
        Dialogos::Guion guion;
        if (existente) ResponderReemplazo(guion, Dialogos::Respuesta::Si, directorio + fichero);
        ventana.CmOp(1)->click();
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        const qsizetype fallo = existente ? 1 : 0;
        ASSERT_EQ(guion.mostrados().size(), fallo + 1) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(guion.mostrados()[fallo].texto.toStdString(),
                  QStringLiteral("No se puede grabar el fichero %1.\n\n%2")
                      .arg(directorio + fichero, motivo)
                      .toStdString());
        EXPECT_EQ(guion.mostrados()[fallo].titulo.toStdString(), "Información");
        EXPECT_FALSE(ventana.resultado().terminado);
        EXPECT_TRUE(TrimestresHistorico(general, QStringLiteral("00012"), QStringLiteral("303")).isEmpty());
    }

    EspacioTrabajo espacio;
    BaseDatos general = CrearGeneralHistorico(espacio, dir.ruta(QStringLiteral("GEN16.MDB")));
};

TEST_F(FicheroNoGrabado, DiscoLlenoConservaElFicheroAnterior) {
    DiscoPequeno disco;
    SALTAR_SIN_DISCO_PEQUENO(disco);
    const QByteArray bueno = "<T3030" + QByteArray(4000, ' ') + "el fichero del trimestre pasado\r\n";
    {
        QFile anterior(disco.ruta(QStringLiteral("00012.303")));
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        ASSERT_EQ(anterior.write(bueno), bueno.size());
    }
    disco.llenar();
    grabar(disco.ruta(), QStringLiteral("00012.303"),
           QStringLiteral("No hay espacio suficiente en el disco."), true);
    QFile anterior(disco.ruta(QStringLiteral("00012.303")));
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    EXPECT_TRUE(anterior.readAll() == bueno);
    EXPECT_EQ(QDir(disco.ruta()).entryList(QDir::Files), QStringList{QStringLiteral("00012.303")});
}

TEST_F(FicheroNoGrabado, NombreDemasiadoLargo) {
    const QString destino = dir.ruta(QStringLiteral("envios/"));
    QDir().mkpath(destino);
    grabar(destino, QString(300, u'x'), QStringLiteral("El nombre del fichero es demasiado largo."));
    EXPECT_TRUE(QDir(destino).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A direct debit is charged to the taxpayer's IBAN: with none, one whose check digits are wrong
// or an account too short to have one, the dialog says so and writes nothing, neither the file
// nor the history, and stays open. Unticked, the return is written to pay; with a right IBAN, as
// a direct debit carrying it.
TEST_F(VentanaImprimir, DomiciliarSinCuentaIbanNoGraba) {
    const QString aviso =
        QStringLiteral("Para domiciliar el pago hace falta la cuenta IBAN del contribuyente.");
    struct Caso {
        const char* nombre;
        QStringList cuenta; // BancoIBAN, BancoEntidad, BancoOficina, BancoDC, BancoCuenta
        bool desmarcar;
        const char* tipo; // the kind written; nullptr: nothing written
    };
    const Caso casos[] = {
        {"sin cuenta", {"", "", "", "", ""}, false, nullptr},
        {"dígitos de control erróneos",
         {"ES90", "2100", "0418", "45", "0200051332"},
         false,
         nullptr},
        {"cuenta incompleta", {"ES91", "2100", "0418", "45", "020005133"}, false, nullptr},
        {"sin cuenta y sin domiciliar", {"", "", "", "", ""}, true, "I"},
        {"cuenta correcta", {"es91", "2100", "0418", "45", "0200051332"}, false, "U"},
    };
    // A result to pay: [09] 210,00 and nothing to deduct.
    const QList<Importe303> aPagar = {{1, 1, 1000}, {1, 2, 21}, {1, 3, 210}};
    const char* const banco[] = {"BancoIBAN", "BancoEntidad", "BancoOficina", "BancoDC",
                                 "BancoCuenta"};
    EspacioTrabajo espacio;
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RegistroMapa titular = Contribuyente303("No", "D");
        for (int i = 0; i < 5; ++i)
            titular.poner(QString::fromLatin1(banco[i]), c.cuenta[i]);
        ImpresoCargado declaracion;
        Cargar303(declaracion, "2", aPagar, titular);
        ASSERT_GT(declaracion.campo(4, 34).ValorNume, 0);
        ContextoImprimir ctx = contexto;
        ctx.entorno.impreso = &declaracion;
        ctx.entorno.contribuyente = &titular;
        ctx.entorno.general =
            CrearGeneralHistorico(espacio, dir.ruta(QStringLiteral("GEN%1.MDB").arg(++n)));
        ctx.entorno.carpetaTrabajo = dir.ruta(QStringLiteral("trabajo%1/").arg(n));
        QDir().mkpath(ctx.entorno.carpetaTrabajo);
        const QString destino = dir.ruta(QStringLiteral("destino%1/").arg(n));
        QDir().mkpath(destino);

        // The taxpayer pays by direct debit: the box comes ticked only with a right IBAN, and
        // the user ticks it by hand otherwise.
        Imprimir ventana(ctx, QStringLiteral("E00012"), QStringLiteral("2,303,E,1"),
                         QStringLiteral("1"));
        ventana.show();
        const bool correcta = c.tipo && QStringView(u"U") == QString::fromLatin1(c.tipo);
        ASSERT_EQ(ventana.OpTipoDec()->isChecked(), correcta);
        Teclear(ventana.Cmp(1), destino);
        if (!correcta && !c.desmarcar) ventana.OpTipoDec()->click();
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar,
                        c.tipo ? QStringLiteral("El proceso de grabación ha terminado.") : aviso);
        ventana.CmOp(1)->click();
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        const QList<double> historico = TrimestresHistorico(
            ctx.entorno.general, QStringLiteral("00012"), QStringLiteral("303"));
        if (!c.tipo) {
            ASSERT_EQ(guion.mostrados().size(), 1);
            EXPECT_EQ(guion.mostrados()[0].texto.toStdString(), aviso.toStdString());
            EXPECT_EQ(guion.mostrados()[0].titulo.toStdString(), "Información");
            EXPECT_TRUE(ventana.isVisible());
            EXPECT_TRUE(ventana.CmOp(1)->isEnabled());
            EXPECT_TRUE(QDir(destino).entryList(QDir::Files | QDir::Hidden).isEmpty());
            EXPECT_TRUE(
                QDir(ctx.entorno.carpetaTrabajo).entryList(QDir::Files | QDir::Hidden).isEmpty());
            EXPECT_TRUE(historico.isEmpty());
            continue;
        }
        EXPECT_EQ(ventana.result(), QDialog::Accepted);
        QFile escrito(destino + QStringLiteral("00012.303"));
        ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
        const QList<Registro303> registros = LeerFichero303(
            escrito.readAll(), declaracion,
            {QStringLiteral("2T"), QString::fromLatin1(c.tipo), QStringLiteral("12345678Z"),
             QStringLiteral("MU\u00D1OZ GIL"), QStringLiteral("ANGEL")});
        const QString iban = QString(c.cuenta.join(QString())).toUpper();
        EXPECT_EQ(
            TextoDelDiseno(registros, QStringLiteral("03"), QStringLiteral("IBAN")).toStdString(),
            iban.leftJustified(34).toStdString());
        ASSERT_EQ(historico.size(), 4);
        EXPECT_DOUBLE_EQ(historico[1], declaracion.campo(4, 34).ValorNume);
    }
}

// Without a file name or directory nothing is written and the window stays open; refusing to
// create the directory stops as well; the draft runs and the window stays open.
TEST_F(VentanaImprimir, SinDestinoNoSeGraba) {
    struct Caso {
        const char* fichero;
        const char* directorio;
        const char* aviso;
        Dialogos::Respuesta respuesta;
    };
    const Caso casos[] = {
        {"", "x", "El nombre del fichero debe estar informado.", Dialogos::Respuesta::Aceptar},
        {"a.303", "  ", "El directorio debe estar informado.", Dialogos::Respuesta::Aceptar},
        {"a.303", "nuevo", "El Directorio no existe. ¿Desea crearlo ahora?", Dialogos::Respuesta::No},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aviso);
        Imprimir ventana(contexto, QStringLiteral("E00012"), QStringLiteral("2,303,E,1"), QStringLiteral("False"));
        ventana.show();
        ventana.Cmp(0)->setText(QString::fromLatin1(c.fichero));
        const QString directorio = QString::fromLatin1(c.directorio).trimmed().isEmpty()
                                       ? QString::fromLatin1(c.directorio)
                                       : dir.ruta(QString::fromLatin1(c.directorio));
        Teclear(ventana.Cmp(1), directorio);
        Dialogos::Guion guion;
        guion.responder(c.respuesta, QString::fromUtf8(c.aviso));
        ventana.CmOp(1)->click();
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_TRUE(situado.isEmpty());
    }
    EXPECT_FALSE(QDir(dir.ruta(QStringLiteral("nuevo"))).exists());

    int borradores = 0;
    contexto.borrador = [&](int pagina) { borradores += pagina; };
    Imprimir ventana(contexto, QStringLiteral("E00012"), QStringLiteral("2,303,E,3"), QStringLiteral("False"));
    ventana.show();
    Teclear(ventana.Cmp(1), dir.ruta());
    ventana.Op(3)->click();
    ventana.CmOp(1)->click();
    EXPECT_EQ(borradores, 3);
    EXPECT_TRUE(ventana.isVisible());
}

// The hint the form window hands the dialog, from the model's result box.
TEST_F(VentanaImprimir, PistaDeDomiciliacionDelResultado) {
    struct Caso {
        double resultado;
        bool domicilia;
        const char* modelo;
        const char* pista;
    };
    const Caso casos[] = {{120, false, "303", "True"}, {120, true, "303", "1"}, {0, true, "303", "False"},
                          {-30, true, "303", "False"}, {120, true, "036", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.resultado) + " " + c.modelo);
        impreso.campo(4, 34).ValorNume = c.resultado;
        EXPECT_EQ(MarcaPago(impreso, QString::fromLatin1(c.modelo), c.domicilia),
                  QString::fromLatin1(c.pista));
    }
}

// A partner's form (Tag "S" and the NIF) is written for the taxpayer the form belongs to.
TEST_F(VentanaImprimir, FormularioDeSocioSeGrabaParaSuContribuyente) {
    contexto.codigoContribuyente = QStringLiteral("00012");
    Imprimir ventana(contexto, QStringLiteral("S11111111H"), QStringLiteral("2,303,E,1"), QStringLiteral("False"));
    ventana.show();
    EXPECT_EQ(ventana.Cmp(0)->text(), QStringLiteral("11111111H.303"));
    Teclear(ventana.Cmp(1), dir.ruta());
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                        {.titulo = QStringLiteral("Información")});
    ventana.CmOp(1)->click();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(situado, QStringLiteral("00012"));
    EXPECT_TRUE(QFile::exists(dir.ruta(QStringLiteral("11111111H.303"))));
}

// Which buttons each model's window enables: 110 both at once, 420 and 421 never "Enviar AEAT".
TEST_F(VentanaImprimir, BotonesDeCadaModelo) {
    struct Caso {
        const char* modelo;
        int elegir; // option clicked after opening; -1 none
        bool enviar;
        int opcion;
    };
    const Caso casos[] = {{"110", -1, true, 4}, {"110", 0, true, 0}, {"303", -1, true, 4},
                          {"420", 4, false, 4}, {"421", 4, false, 4}, {"347", -1, false, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + std::to_string(c.elegir));
        Imprimir ventana(contexto, QStringLiteral("E00012"),
                         QStringLiteral("1,%1,E,1").arg(QString::fromLatin1(c.modelo)), QString());
        if (c.elegir >= 0) ventana.Op(c.elegir)->click();
        EXPECT_EQ(ventana.CmOp(2)->isEnabled(), c.enviar);
        EXPECT_TRUE(ventana.CmOp(1)->isEnabled());
        EXPECT_EQ(ventana.opcion(), c.opcion);
    }
}

// The census returns have no file design: their window never offers the telematic file, so
// neither "Enviar AEAT"; the PDF stays chosen and the draft is there.
TEST_F(VentanaImprimir, CensalesSinPresentacionTelematica) {
    for (const char* modelo : {"036", "037"}) {
        SCOPED_TRACE(modelo);
        Imprimir ventana(contexto, QStringLiteral("E00012"),
                         QStringLiteral("A,%1,E,6").arg(QString::fromLatin1(modelo)), QString());
        ventana.show();
        EXPECT_FALSE(ventana.Op(4)->isVisible());
        EXPECT_TRUE(ventana.Op(0)->isVisible());
        EXPECT_TRUE(ventana.Op(3)->isVisible());
        EXPECT_EQ(ventana.opcion(), 0);
        EXPECT_FALSE(ventana.CmOp(2)->isEnabled());
        ventana.Op(3)->click();
        EXPECT_FALSE(ventana.CmOp(2)->isEnabled());
    }
}

// A certificate goes straight to the draft of the current page and the window closes by itself.
TEST_F(VentanaImprimir, CertificadoDirectoAlBorrador) {
    int pagina = 0;
    contexto.borrador = [&](int p) { pagina = p; };
    Imprimir ventana(contexto, QStringLiteral("E00012"), QStringLiteral("A,002,E,5"), QString());
    EXPECT_EQ(ventana.opcion(), 3);
    EXPECT_FALSE(ventana.Cmp(0)->isEnabled());
    ventana.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(pagina, 5);
    EXPECT_FALSE(ventana.isVisible());
}

// A draft writes no file: with neither a file name nor a directory it asks for none, creates and
// remembers nothing, and goes to the draft of the current page.
TEST_F(VentanaImprimir, BorradorNoPideDirectorio) {
    int pagina = 0;
    contexto.borrador = [&](int p) { pagina = p; };
    const QString nuevo = dir.ruta(QStringLiteral("nuevo"));
    const struct Caso {
        const char* nombre;
        QString fichero, directorio;
    } casos[] = {{"vacios", QString(), QStringLiteral("  ")},
                 {"no existe", QStringLiteral("a.303"), nuevo}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        pagina = 0;
        Imprimir ventana(contexto, QStringLiteral("E00012"), QStringLiteral("2,303,E,2"),
                         QStringLiteral("False"));
        ventana.show();
        Teclear(ventana.Cmp(0), c.fichero);
        Teclear(ventana.Cmp(1), c.directorio);
        ventana.Op(3)->click();
        Dialogos::Guion guion;
        ventana.CmOp(1)->click();
        EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(pagina, 2);
        EXPECT_TRUE(ventana.isVisible());
    }
    EXPECT_FALSE(QFileInfo::exists(nuevo));
    EXPECT_TRUE(LeerIniLargo(QStringLiteral("VUB.INI"), QStringLiteral("General"),
                             QStringLiteral("PathInternet"))
                    .isEmpty());
}

// The directory image opens the folder dialog in the user's documents folder, never in the
// program's private scratch folder; the folder chosen becomes the directory.
TEST_F(VentanaImprimir, DirectorioEmpiezaEnDocumentos) {
    ASSERT_TRUE(QDir().mkpath(dir.home() + QStringLiteral("Documents")));
    Imprimir ventana(contexto, QStringLiteral("E00012"), QStringLiteral("2,303,E,1"),
                     QStringLiteral("False"));
    ventana.show();
    auto* elegir = ventana.findChild<QToolButton*>(QStringLiteral("ImBrw0"));
    ASSERT_NE(elegir, nullptr);
    const QString elegido = dir.ruta(QStringLiteral("envios"));
    Dialogos::Guion guion;
    guion.responderTexto(elegido);
    elegir->click();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    ASSERT_EQ(guion.mostrados().size(), 1);
    const Dialogos::Guion::Mostrado& dialogo = guion.mostrados()[0];
    EXPECT_EQ(dialogo.tipo, Dialogos::Guion::Tipo::Directorio);
    EXPECT_EQ(dialogo.titulo,
              QStringLiteral("Seleccionar la Partición donde se desea copiar el archivo"));
    EXPECT_EQ(dialogo.texto, dir.home() + QStringLiteral("Documents/"));
    EXPECT_EQ(ventana.Cmp(1)->text(), elegido + u'/');
}

// The PDF option of a model the program neither fills the agency's form of nor hands to the
// agency's pages (309), left chosen, says that it is not included in this version: it writes
// nothing, not even the telematic file under its name, asks for no directory, and the window stays
// open for another option. (036 is filled, 303 and the others are handed over: see their tests.)
TEST_F(VentanaImprimir, PdfNoIncluidoNoGrabaNada) {
    const struct Caso {
        const char* modelo;
        bool elegir; // PDF clicked after opening
        int boton;
    } casos[] = {{"309", false, 1}, {"309", true, 1}};
    const QString destino = dir.ruta(QStringLiteral("envios/"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + std::to_string(c.boton));
        Imprimir ventana(contexto, QStringLiteral("E00012"),
                         QStringLiteral("2,%1,E,1").arg(QString::fromLatin1(c.modelo)),
                         QStringLiteral("False"));
        ventana.show();
        Teclear(ventana.Cmp(1), destino);
        if (c.elegir) ventana.Op(0)->click();
        ASSERT_EQ(ventana.opcion(), 0);
        Dialogos::Guion guion;
        guion.responder(
            Dialogos::Respuesta::Aceptar,
            QStringLiteral("Esta opción no está incluida en esta versión del programa."));
        ventana.CmOp(c.boton)->click();
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        ASSERT_EQ(guion.mostrados().size(), 1);
        EXPECT_EQ(guion.mostrados()[0].texto,
                  QStringLiteral("Esta opción no está incluida en esta versión del programa."));
        EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Información"));
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_TRUE(situado.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(destino));
    EXPECT_TRUE(QDir(contexto.entorno.carpetaTrabajo).isEmpty());
}

// The informative returns' PDF, which the agency prints from the file, runs the model's writer
// with the PDF option: the file is written and handed over, never "not included".
TEST_F(VentanaImprimir, PdfDeLosInformativosPasaPorElEscritor) {
    QStringList pedidos;
    contexto.telematico = [&](const PeticionTelematica& p, EntornoTelematico&) {
        pedidos << p.modelo + u' ' + QString::number(p.opcion);
        ResultadoTelematico r;
        r.terminado = true;
        return r;
    };
    const QString destino = dir.ruta(QStringLiteral("envios/"));
    QDir().mkpath(destino);
    for (const char* modelo : {"180", "184", "190", "347", "349"}) {
        SCOPED_TRACE(modelo);
        Imprimir ventana(contexto, QStringLiteral("E00012"),
                         QStringLiteral("A,%1,E,0").arg(QString::fromLatin1(modelo)), QStringLiteral("False"));
        ventana.show();
        Teclear(ventana.Cmp(1), destino);
        ventana.Op(0)->click();
        Dialogos::Guion guion;
        ventana.CmOp(1)->click();
        EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(ventana.resultado().terminado);
    }
    EXPECT_EQ(pedidos, (QStringList{QStringLiteral("180 0"), QStringLiteral("184 0"), QStringLiteral("190 0"),
                                    QStringLiteral("347 0"), QStringLiteral("349 0")}));
}

// The Canary IGIC returns have no public form or file design: the dialog opens on the draft,
// which prints the page shown; the PDF and the telematic file say they are not available and
// write nothing in the directory.
TEST_F(VentanaImprimir, IgicBorradorYNadaMas) {
    int pagina = 0;
    contexto.borrador = [&](int p) { pagina = p; };
    const QString destino = dir.ruta(QStringLiteral("destino/"));
    ASSERT_TRUE(QDir().mkpath(destino));
    for (const char* modelo : {"420", "421", "425"}) {
        SCOPED_TRACE(modelo);
        const QString m = QString::fromLatin1(modelo);
        const QString parametros = (m == u"425" ? QStringLiteral("A,") : QStringLiteral("1,")) +
                                   m + QStringLiteral(",E,3");
        {
            Imprimir ventana(contexto, QStringLiteral("E00012"), parametros, QStringLiteral("True"));
            ventana.show();
            EXPECT_EQ(ventana.opcion(), 3);
            EXPECT_TRUE(ventana.Op(3)->isChecked());
            pagina = 0;
            Dialogos::Guion guion;
            ventana.CmOp(1)->click();
            EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();
            EXPECT_EQ(pagina, 3);
        }
        {
            Imprimir ventana(contexto, QStringLiteral("E00012"), parametros, QStringLiteral("True"));
            ventana.show();
            Teclear(ventana.Cmp(1), destino);
            ventana.Op(0)->click();
            Dialogos::Guion guion;
            guion.responder(Dialogos::Respuesta::Aceptar,
                            QStringLiteral("Esta opción no está incluida en esta versión del "
                                           "programa."));
            ventana.CmOp(1)->click();
            EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        }
        {
            Imprimir ventana(contexto, QStringLiteral("E00012"), parametros, QStringLiteral("True"));
            ventana.show();
            Teclear(ventana.Cmp(1), destino);
            ventana.Op(4)->click();
            Dialogos::Guion guion;
            guion.responder(Dialogos::Respuesta::Aceptar,
                            QStringLiteral("La salida del modelo %1 no está disponible en esta "
                                           "versión.")
                                .arg(m));
            ventana.CmOp(1)->click();
            EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        }
        EXPECT_TRUE(QDir(destino).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_TRUE(QDir(contexto.entorno.carpetaTrabajo)
                        .entryList(QDir::Files | QDir::NoDotAndDotDot)
                        .isEmpty());
    }
}
