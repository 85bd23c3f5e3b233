#include "forms/output/pdf_modelo.h"

#include "apoyo/abridor_falso.h"
#include "apoyo/apoyo.h"
#include "core/globales.h"
#include "forms/apoyo/impreso_construido.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/output/formulario_pdf_prueba.h"
#include "forms/output/imprimir.h"
#include "platform/ini/ini.h"
#include "platform/ui/dialogos_guion.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

// The agency's PDF form of a model filled through its guide: a form and a guide made here stand
// for the agency's, in a year folder of the test's own.

namespace {

using Dialogos::Respuesta;

const QString kPregunta = QStringLiteral("¿Desea imprimir un borrador del impreso?");
const Dialogos::CajaEsperada kCajaPregunta{QStringLiteral("Información"),
                                           Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta};

// 210's guide: the rate of box 60 in its whole part and decimals, the mark of page 2 box 20 and
// the option of page 1 box 14.
const QByteArray kGuia210 = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- Made for the tests -->
<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve"><fields>
<field name="Nombre"><value>#60#/#61#</value></field>
<field name="Marca"><value>#75#</value></field>
<field name="Opcion"><value>#14#</value></field>
</fields></xfdf>
)";

bool Privado(const QString& ruta) {
    return (QFileInfo(ruta).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                             QFile::WriteOther)) == 0;
}

struct PdfAgencia : ::testing::Test {
    PdfAgencia() {
        FicheroIni = dir.ruta(QStringLiteral("VUB.INI"));
        QDir().mkpath(anyo);
        QDir().mkpath(trabajo);
        QDir().mkpath(agencia);
        entorno = EntornoPdf{anyo, trabajo, [this] { ++borradores; }};
        SinErrores sinErrores;
        EXPECT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("210"), QStringLiteral("A"),
                                            contribuyente));
        poner(1, 60, 1500.25, "");
        poner(1, 14, 0, "X");
        poner(2, 20, 0, "X");
        poner(2, 23, 0, "2100 0418 45 0200051332");
    }
    ~PdfAgencia() override { FicheroIni.clear(); }

    void poner(int hoja, int casilla, double numero, const char* texto) {
        CampoImpreso& c = impreso.campo(hoja, casilla);
        c.ValorNume = numero;
        c.ValorAlfa = QString::fromUtf8(texto);
    }
    QString recordado() const {
        return LeerIniLargo(FicheroIni, QStringLiteral("FormulariosPDF"), QStringLiteral("210"));
    }
    bool trabajoVacio() const { return QDir(trabajo).isEmpty(); }

    DirectorioPrueba dir;
    AbridorFalso abridor;
    const QString anyo = dir.ruta(QStringLiteral("2016/"));
    const QString trabajo = dir.ruta(QStringLiteral("trabajo/"));
    const QString agencia = dir.ruta(QStringLiteral("de la agencia/"));
    const QString formulario = agencia + QStringLiteral("mod 210.pdf");
    const QByteArray bytesFormulario = FormularioPrueba("1", "2");
    RegistroMapa contribuyente = ContribuyentePrueba(false);
    ImpresoCargado impreso;
    EntornoPdf entorno;
    int borradores = 0;
};

} // namespace

// The form picked in the file dialog is filled from the guide, read where it lies, and opened;
// VUB.INI remembers it, so the next PDF asks for nothing; the account goes back to its box
// without blanks.
TEST_F(PdfAgencia, FormularioElegidoRellenoYRecordado) {
    EscribirPrueba(anyo + QStringLiteral("Guia210.xfdf"), kGuia210);
    EscribirPrueba(formulario, bytesFormulario);
    const QString pdf = trabajo + QStringLiteral("Mod210.pdf");
    {
        Dialogos::Guion guion;
        guion.responderTexto(formulario, QStringLiteral("Formulario PDF del modelo 210"));
        EXPECT_EQ(PdfModelo(QStringLiteral("210"), impreso, entorno), pdf);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
    const Leido l = Leer(pdf);
    EXPECT_EQ(l.nombre, QStringLiteral("1500/25"));
    EXPECT_TRUE(l.marca);
    EXPECT_EQ(l.opcion, QStringLiteral("1"));
    EXPECT_EQ(abridor.argumentos(), QStringList{pdf});
    const QString xfdf = trabajo + QStringLiteral("Mod210.xfdf");
    ASSERT_TRUE(QFileInfo::exists(xfdf));
    EXPECT_TRUE(Privado(pdf));
    EXPECT_TRUE(Privado(xfdf));
    QFile fuente(formulario);
    ASSERT_TRUE(fuente.open(QIODevice::ReadOnly));
    EXPECT_EQ(fuente.readAll(), bytesFormulario);
    EXPECT_EQ(recordado(), formulario);
    EXPECT_EQ(impreso.campo(2, 23).ValorAlfa, QStringLiteral("21000418450200051332"));
    EXPECT_EQ(borradores, 0);

    // Remembered: no dialog this time.
    poner(1, 60, 1500, "");
    {
        Dialogos::Guion guion;
        EXPECT_EQ(PdfModelo(QStringLiteral("210"), impreso, entorno), pdf);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_EQ(Leer(pdf).nombre, QStringLiteral("1500/00"));
    EXPECT_EQ(abridor.argumentos(), QStringList{pdf});

    // A form installed in the year folder is the one filled, whatever was remembered.
    EscribirPrueba(anyo + QStringLiteral("Mod210.pdf"), bytesFormulario);
    EscribirPrueba(formulario, "no es un PDF");
    {
        Dialogos::Guion guion;
        EXPECT_EQ(PdfModelo(QStringLiteral("210"), impreso, entorno), pdf);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_EQ(Leer(pdf).opcion, QStringLiteral("1"));
    EXPECT_EQ(abridor.argumentos(), QStringList{pdf});
    EXPECT_EQ(recordado(), formulario);
}

// No guide, no form, a form that cannot serve or a guide that is not XFDF: the user is told why,
// nothing is written or remembered, and Yes to the question prints the draft.
TEST_F(PdfAgencia, SinPdfAvisaYOfreceElBorrador) {
    const QString guia = anyo + QStringLiteral("Guia210.xfdf");
    const QString roto = agencia + QStringLiteral("roto.pdf");
    EscribirPrueba(roto, "no es un PDF");
    EscribirPrueba(formulario, bytesFormulario);
    const QByteArray guiaDeMas =
        QByteArray(kGuia210).replace("</fields>", "<field name=\"Casilla7\"><value>#0#</value></field>"
                                                  "<field name=\"Casilla8\"><value/></field></fields>");
    struct Caso {
        const char* nombre;
        std::optional<QByteArray> guia; // nothing: no guide
        std::optional<QString> elegido; // nothing: the file dialog is cancelled
        QString mensaje;
        Respuesta respuesta;
    };
    const Caso casos[] = {
        {"sin guía", std::nullopt, std::nullopt, QStringLiteral("El formulario PDF de la AEAT del modelo 210 y su guía de campos no están instalados: falta el fichero\n\n") + guia + QStringLiteral("\n\nEl fichero README del programa explica cómo se escribe la guía."), Respuesta::Si},
        {"sin formulario", kGuia210, std::nullopt,
         QStringLiteral("No existe el fichero\n\n") + anyo + QStringLiteral("Mod210.pdf"),
         Respuesta::No},
        {"faltan campos", guiaDeMas, formulario,
         QStringLiteral("No existe el fichero\n\n") + formulario + QStringLiteral("\n\nCasilla7, Casilla8"),
         Respuesta::Si},
        {"no es PDF", kGuia210, roto,
         QStringLiteral("No se puede leer el formulario PDF ") + roto + u'.', Respuesta::No},
        {"guía no XFDF", QByteArray("<fdf><field name=\"Nombre\"/></fdf>"), formulario,
         QStringLiteral("La guía ") + guia + QStringLiteral(" no es un documento XFDF."), Respuesta::Si},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(guia);
        if (c.guia) EscribirPrueba(guia, *c.guia);
        borradores = 0;
        Dialogos::Guion guion;
        if (c.guia) {
            if (c.elegido)
                guion.responderTexto(*c.elegido, QStringLiteral("Formulario PDF del modelo 210"));
            else
                guion.cancelar(QStringLiteral("Formulario PDF del modelo 210"));
        }
        guion.responder(Respuesta::Aceptar, c.mensaje,
                        {QStringLiteral("Información"),
                         Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
        guion.responder(c.respuesta, kPregunta, kCajaPregunta);
        EXPECT_EQ(PdfModelo(QStringLiteral("210"), impreso, entorno), QString());
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(borradores, c.respuesta == Respuesta::Si ? 1 : 0);
        EXPECT_TRUE(trabajoVacio());
        EXPECT_TRUE(recordado().isEmpty());
    }
}

// (mended) Without a PDF viewer, where xdg-open gives up after some seconds: the PDF is made all
// the same, and the user is told its path to open it by hand.
TEST_F(PdfAgencia, SinVisorSeDiceDondeEsta) {
    EscribirPrueba(anyo + QStringLiteral("Guia210.xfdf"), kGuia210);
    EscribirPrueba(anyo + QStringLiteral("Mod210.pdf"), bytesFormulario);
    abridor.terminar(FinAbridor::FallaDespacio);
    const QString pdf = trabajo + QStringLiteral("Mod210.pdf");
    Dialogos::Guion guion;
    guion.responder(Respuesta::Aceptar, QStringLiteral("No se ha podido abrir el fichero ") + pdf + u'.',
                    {QStringLiteral("Información"), Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
    EXPECT_EQ(PdfModelo(QStringLiteral("210"), impreso, entorno), pdf);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(guion.mostrados().size(), 1);
    EXPECT_EQ(abridor.argumentos(), QStringList{pdf});
    EXPECT_EQ(Leer(pdf).nombre, QStringLiteral("1500/25"));
    EXPECT_EQ(borradores, 0);
}

// The filled XFDF cannot be written: the PDF made beside it goes too, and the draft is offered.
TEST_F(PdfAgencia, SinXfdfNoQuedaElPdf) {
    EscribirPrueba(anyo + QStringLiteral("Guia210.xfdf"), kGuia210);
    EscribirPrueba(anyo + QStringLiteral("Mod210.pdf"), bytesFormulario);
    ASSERT_TRUE(QDir().mkpath(trabajo + QStringLiteral("Mod210.xfdf/dentro")));
    Dialogos::Guion guion;
    guion.responderParte(Respuesta::Aceptar, QStringLiteral("No se ha podido grabar el fichero ") +
                                                 trabajo + QStringLiteral("Mod210.xfdf: "));
    guion.responder(Respuesta::Si, kPregunta, kCajaPregunta);
    EXPECT_EQ(PdfModelo(QStringLiteral("210"), impreso, entorno), QString());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(trabajo + QStringLiteral("Mod210.pdf")));
    EXPECT_EQ(borradores, 1);
}

// A remembered form that is gone, or no longer serves, is asked for again.
TEST_F(PdfAgencia, FormularioRecordadoQueYaNoSirve) {
    EscribirPrueba(anyo + QStringLiteral("Guia210.xfdf"), kGuia210);
    const QString roto = agencia + QStringLiteral("roto.pdf");
    EscribirPrueba(roto, "no es un PDF");
    GrabarIni(FicheroIni, QStringLiteral("FormulariosPDF"), QStringLiteral("210"), roto);
    {
        Dialogos::Guion guion;
        guion.responder(Respuesta::Aceptar,
                        QStringLiteral("No se puede leer el formulario PDF ") + roto + u'.');
        guion.responder(Respuesta::No, kPregunta, kCajaPregunta);
        EXPECT_EQ(PdfModelo(QStringLiteral("210"), impreso, entorno), QString());
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_TRUE(recordado().isEmpty());
    EscribirPrueba(formulario, bytesFormulario);
    GrabarIni(FicheroIni, QStringLiteral("FormulariosPDF"), QStringLiteral("210"),
              agencia + QStringLiteral("borrado.pdf"));
    {
        Dialogos::Guion guion;
        guion.responderTexto(formulario, QStringLiteral("Formulario PDF del modelo 210"));
        EXPECT_FALSE(PdfModelo(QStringLiteral("210"), impreso, entorno).isEmpty());
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        ASSERT_EQ(guion.mostrados().size(), 1);
        // The dialog opens where the remembered form was.
        EXPECT_EQ(QDir(guion.mostrados()[0].texto).absolutePath(), QDir(agencia).absolutePath());
    }
    EXPECT_EQ(recordado(), formulario);
    abridor.argumentos();
}

// The output dialog's PDF of model 308: the agency's form installed in the year folder, filled
// through its guide, opened, and the window closes; no draft is offered, the window has its own.
TEST_F(PdfAgencia, DialogoPdfDel308) {
    ImpresoCargado impreso308;
    // The address and tax office the form copies from the taxpayer's record.
    for (const char* campo :
         {"AdministracionHacienda", "CodigoAdministracion", "CodigoPoblacion", "CodigoPostal",
          "DelegacionHacienda", "Domicilio", "Email", "Escalera", "Fax", "Numero", "Piso",
          "Provincia", "Puerta", "Siglas", "Telefono"})
        contribuyente.poner(QString::fromLatin1(campo), QString());
    {
        SinErrores sinErrores;
        ASSERT_TRUE(CargarImpresoConstruido(impreso308, QStringLiteral("308"), QStringLiteral("1"),
                                            contribuyente));
    }
    impreso308.campo(1, 2).ValorAlfa = QStringLiteral("B 1234 5678");
    EscribirPrueba(anyo + QStringLiteral("Guia308.xfdf"), kGuiaFormulario);
    EscribirPrueba(anyo + QStringLiteral("Mod308.pdf"), FormularioPrueba());
    ContextoImprimir contexto;
    contexto.entorno.impreso = &impreso308;
    contexto.entorno.carpetaDisenos = anyo;
    contexto.entorno.carpetaTrabajo = trabajo;
    contexto.borrador = [this](int) { ++borradores; };
    {
        Imprimir ventana(contexto, QStringLiteral("E00012"), QStringLiteral("1,308,E,1"), QString());
        ventana.show();
        ASSERT_TRUE(ventana.Op(0)->isVisible());
        ventana.Op(0)->click();
        Dialogos::Guion guion;
        ventana.CmOp(1)->click();
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_FALSE(ventana.isVisible());
    }
    const QString pdf = trabajo + QStringLiteral("Mod308.pdf");
    EXPECT_EQ(Leer(pdf).nombre, QStringLiteral("B12345678"));
    EXPECT_EQ(abridor.argumentos(), QStringList{pdf});

    // Without its guide: that the agency's form is not installed, and the draft offered as the
    // form window offers it.
    QFile::remove(anyo + QStringLiteral("Guia308.xfdf"));
    QFile::remove(pdf);
    QFile::remove(trabajo + QStringLiteral("Mod308.xfdf"));
    {
        Imprimir ventana(contexto, QStringLiteral("E00012"), QStringLiteral("1,308,E,1"), QString());
        ventana.show();
        ventana.Op(0)->click();
        Dialogos::Guion guion;
        guion.responder(Respuesta::Aceptar, QStringLiteral("El formulario PDF de la AEAT del modelo 308 y su guía de campos no están instalados: falta el fichero\n\n") + anyo + QStringLiteral("Guia308.xfdf") + QStringLiteral("\n\nEl fichero README del programa explica cómo se escribe la guía."));
        guion.responder(Respuesta::Si, kPregunta, kCajaPregunta);
        ventana.CmOp(1)->click();
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_FALSE(ventana.isVisible());
    }
    EXPECT_TRUE(trabajoVacio());
    EXPECT_EQ(borradores, 1);
}
