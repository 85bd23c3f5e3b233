#include "apoyo/apoyo.h"
#include "apoyo/disco_pequeno.h"
#include "core/globales.h"
#include "forms/output/fichero_telematico.h"
#include "apoyo/abridor_falso.h"
#include "forms/output/conectar_aeat.h"
#include "forms/output/graba_telema.h"
#include "forms/output/reemplazo_salida.h"
#include "platform/ini/directorios_familia.h"
#include "platform/text/cp1252.h"
#include "platform/ini/ini.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using Dialogos::Respuesta;
namespace Icono = Dialogos::Icono;
namespace Botones = Dialogos::Botones;

const QString kFin = QStringLiteral("El proceso de grabación ha terminado.");
const QString kPregunta = QStringLiteral("El Directorio no existe. ¿Desea crearlo ahora?");

// A file of 500-character records, one a line, as the import writes them.
QByteArray FicheroDeRegistros(int registros, char marca) {
    QByteArray bytes;
    for (int i = 0; i < registros; ++i) {
        QByteArray registro = (i == 0 ? "1" : "2") + QByteArray::number(i).rightJustified(9, '0');
        registro += QByteArray(490, marca);
        bytes += registro + "\r\n";
    }
    return bytes;
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every entry of a directory, hidden ones too.
QStringList Contenido(const QString& directorio) {
    return QDir(directorio).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

struct GrabaTelemaPrueba : ::testing::Test {
    GrabaTelemaPrueba() {
        FicheroIni = QStringLiteral("VUB.INI");
        QDir().mkpath(trabajo);
    }
    ~GrabaTelemaPrueba() override { FicheroIni.clear(); }

    QString pathInternet() const {
        return LeerIniLargo(FicheroIni, QStringLiteral("General"), QStringLiteral("PathInternet"));
    }

    DirectorioPrueba dir;
    const QString trabajo = dir.ruta(QStringLiteral("trabajo/"));
    const QByteArray datos190 = FicheroDeRegistros(4, '1');
    const QByteArray datos347 = FicheroDeRegistros(3, '7');
};

// A box the test expects, letter for letter, with its title and style.
struct Caja {
    Respuesta respuesta;
    QString texto;
    QString titulo;
    int estilo;
};

Caja Aviso(const QString& texto) {
    return {Respuesta::Aceptar, texto, QStringLiteral("Información"), Botones::Aceptar + Icono::Informacion};
}
Caja Fallo(const QString& texto) {
    return {Respuesta::Aceptar, texto, QStringLiteral("Información"), Botones::Aceptar + Icono::Exclamacion};
}
Caja Pregunta(Respuesta r) {
    return {r, kPregunta, QStringLiteral("Información"), Botones::SiNo + Icono::Pregunta};
}

} // namespace

// What the window offers each file: "&Enviar AEAT" only for model 190, the PDF box only for
// model 347, neither for any other name; the name proposed is the file's own.
TEST_F(GrabaTelemaPrueba, BotonesSegunElModelo) {
    struct Caso {
        const char* tag;
        bool enviar, pdf;
        const char* modelo;
    };
    const Caso casos[] = {
        {"190.LAS", true, false, "190"},
        {"347.LAS", false, true, "347"},
        {"180.LAS", false, false, ""},
        {"190.LAS2", false, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tag);
        GrabaTelema v(QString::fromLatin1(c.tag), trabajo);
        v.show();
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Telemática"));
        EXPECT_EQ(v.LbTitulo()->text(), QStringLiteral("Soporte individual"));
        EXPECT_EQ(v.Cmp(0)->text(), QString::fromLatin1(c.tag));
        EXPECT_EQ(v.CmOp(1)->isVisible(), c.enviar);
        EXPECT_EQ(v.ChPdf()->isVisible(), c.pdf);
        EXPECT_TRUE(v.CmOp(2)->isVisible());
        EXPECT_EQ(v.CmOp(2)->text(), QStringLiteral("&Grabar "));
        EXPECT_EQ(v.modelo(), QString::fromLatin1(c.modelo));
    }
}

// The directory proposed is [General] PathInternet as it was typed; a blank one stays blank and
// never turns into the private scratch folder, which goes when the session ends.
TEST_F(GrabaTelemaPrueba, DirectorioPropuestoComoSeEscribio) {
    for (const QString& guardado : {QString(), dir.ruta(QStringLiteral("Envíos/Renta Mixta/"))}) {
        SCOPED_TRACE(guardado.toStdString());
        GrabarIni(FicheroIni, QStringLiteral("General"), QStringLiteral("PathInternet"), guardado);
        GrabaTelema v(QStringLiteral("190.LAS"), trabajo);
        v.show();
        EXPECT_EQ(v.Cmp(1)->text(), guardado);
        EXPECT_EQ(v.focusWidget(), v.Cmp(0));
    }
}

// "&Grabar " and "&Enviar AEAT": the checks and their notices letter for letter, where the focus
// goes, whether the window closes, where the copy lands and what [General] PathInternet holds.
TEST_F(GrabaTelemaPrueba, GrabarCasos) {
    const QString envios = dir.ruta(QStringLiteral("envios/"));
    const QString nuevo = dir.ruta(QStringLiteral("nuevo/sub"));
    const QString enlace = dir.ruta(QStringLiteral("enlace"));
    struct Caso {
        const char* nombre;
        QString tag;
        QString fichero;    // typed; empty: as proposed
        QString directorio; // typed; empty: left blank
        bool origen;        // the file is in the scratch folder
        bool pdf;           // the PDF box ticked
        int boton;          // 1 "&Enviar AEAT", 2 "&Grabar "
        QList<Caja> cajas;
        int foco;           // the box focused afterwards, -1 not checked
        QString copia;      // where the copy lands; empty: nowhere
        QString pathInternet;
    };
    const QString sinNombre = QStringLiteral("El nombre del fichero debe estar informado.");
    const QString sinDirectorio = QStringLiteral("El directorio debe estar informado.");
    const QString mismo = QStringLiteral("El fichero %1 es el mismo que se quiere copiar.\n\n"
                                         "Indique otro directorio o nombre de fichero.");
    const Caso casos[] = {
        {"nombre en blanco", "190.LAS", "   ", envios, true, false, 2, {Aviso(sinNombre)}, 0, {}, {}},
        {"directorio en blanco", "190.LAS", {}, {}, true, false, 2, {Aviso(sinDirectorio)}, 1, {}, {}},
        {"directorio nuevo creado", "190.LAS", {}, nuevo, true, false, 2,
         {Pregunta(Respuesta::Si), Aviso(kFin)}, -1, nuevo + QStringLiteral("/190.LAS"), nuevo + u'/'},
        {"directorio nuevo rechazado", "190.LAS", {}, nuevo, true, false, 2,
         {Pregunta(Respuesta::No)}, 1, {}, {}},
        {"sin fichero de origen", "190.LAS", {}, nuevo, false, false, 2,
         {Fallo(QStringLiteral("No existe el fichero %1.").arg(trabajo + QStringLiteral("190.LAS")))}, -1, {}, {}},
        {"el propio origen por ..", "190.LAS", {}, trabajo + QStringLiteral("../trabajo"), true, false, 2,
         {Fallo(mismo.arg(trabajo + QStringLiteral("../trabajo/190.LAS")))}, -1, {}, {}},
        {"el propio origen por un enlace", "190.LAS", {}, enlace, true, false, 2,
         {Fallo(mismo.arg(enlace + QStringLiteral("/190.LAS")))}, -1, {}, {}},
        // Sent with the agency's host turned off: saved, the user told where, and why nothing
        // opened.
        {"modelo 190 enviado", "190.LAS", {}, envios, true, false, 1,
         {Aviso(QStringLiteral("El fichero se ha grabado en:\n\n") + envios + QStringLiteral("190.LAS")),
          Aviso(QStringLiteral("No está configurada la dirección de la AEAT (clave "
                               "ServidorPresentacionAEAT de VUB.INI)."))},
         -1, envios + QStringLiteral("190.LAS"), envios},
        {"modelo 347 grabado", "347.LAS", {}, envios, true, false, 2, {Aviso(kFin)}, -1,
         envios + QStringLiteral("347.LAS"), envios},
        {"otro nombre", "190.LAS", QStringLiteral("Decl2016.txt"), envios, true, false, 2, {Aviso(kFin)},
         -1, envios + QStringLiteral("Decl2016.txt"), envios},
    };
    // Left empty, the agency's host is off: nothing reaches the desktop's opener.
    GrabarIni(kFicheroIniFamilia, QStringLiteral("General"), QStringLiteral("ServidorPresentacionAEAT"),
              QString());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        GrabarIni(FicheroIni, QStringLiteral("General"), QStringLiteral("PathInternet"), QString());
        QDir(trabajo).removeRecursively();
        QDir(envios).removeRecursively();
        QDir(dir.ruta(QStringLiteral("nuevo"))).removeRecursively();
        QFile::remove(enlace);
        QDir().mkpath(trabajo);
        QDir().mkpath(envios);
        ASSERT_TRUE(QFile::link(trabajo, enlace));
        const QByteArray datos = c.tag.startsWith(u"347") ? datos347 : datos190;
        if (c.origen) Escribir(trabajo + c.tag, datos);
        // An earlier model 340 import's work file belongs to its own taxpayer and period.
        Escribir(trabajo + QStringLiteral("340Pre.las"), "340 de otro periodo\r\n");

        GrabaTelema v(c.tag, trabajo);
        v.show();
        if (!c.fichero.isEmpty()) Teclear(v.Cmp(0), c.fichero);
        if (!c.directorio.isEmpty()) Teclear(v.Cmp(1), c.directorio);
        v.ChPdf()->setChecked(c.pdf);
        Dialogos::Guion guion;
        for (const Caja& caja : c.cajas)
            guion.responder(caja.respuesta, caja.texto, {.titulo = caja.titulo, .estilo = caja.estilo});
        v.CmOp(c.boton)->click();
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString()
                                     << guion.desajustes().join(u'\n').toStdString();
        EXPECT_EQ(guion.mostrados().size(), c.cajas.size()) << guion.textos().join(u'\n').toStdString();

        const bool copiada = !c.copia.isEmpty();
        EXPECT_EQ(v.isVisible(), !copiada);
        EXPECT_EQ(v.result() == QDialog::Accepted, copiada);
        EXPECT_EQ(v.copia().copiado, copiada);
        EXPECT_EQ(v.enviar(), copiada && c.boton == 1);
        if (c.foco >= 0) {
            EXPECT_EQ(v.focusWidget(), v.Cmp(c.foco));
        }
        if (copiada) {
            EXPECT_EQ(v.copia().rutaDestino, c.copia);
            EXPECT_TRUE(Leer(c.copia) == datos);
            EXPECT_EQ((QFileInfo(c.copia).permissions() & QFileDevice::Permissions(0x0077)).toInt(), 0)
                << "only its owner reads it";
            EXPECT_EQ(Contenido(QFileInfo(c.copia).path()), QStringList{QFileInfo(c.copia).fileName()});
        } else {
            EXPECT_TRUE(Contenido(envios).isEmpty());
        }
        EXPECT_EQ(QFileInfo::exists(nuevo), copiada && c.directorio == nuevo);
        EXPECT_EQ(pathInternet(), c.pathInternet);
        // The scratch folder keeps what it held.
        if (c.origen) {
            EXPECT_TRUE(Leer(trabajo + c.tag) == datos);
        }
        EXPECT_TRUE(Leer(trabajo + QStringLiteral("340Pre.las")) == "340 de otro periodo\r\n");
    }
}

// With the agency's hosts configured: "&Enviar AEAT" saves the 190 and opens its filing page on
// the copy; the 347's PDF box saves it and hands the copy to the print post, whose page is
// written in the scratch folder, and the window stays for the file itself, which "&Grabar "
// then saves as usual.
TEST_F(GrabaTelemaPrueba, EnviarYPdfALaAgencia) {
    const QString envios = dir.ruta(QStringLiteral("mis envios/"));
    QDir().mkpath(envios);
    GrabarIni(kFicheroIniFamilia, QStringLiteral("General"), QStringLiteral("ServidorPresentacionAEAT"),
              QStringLiteral("presentacion.example"));
    GrabarIni(kFicheroIniFamilia, QStringLiteral("General"), QStringLiteral("ServidorFormulariosAEAT"),
              QStringLiteral("formularios.example"));
    AbridorFalso abridor;
    Escribir(trabajo + QStringLiteral("340Pre.las"), "340 de otro periodo\r\n");
    {
        Escribir(trabajo + QStringLiteral("190.LAS"), datos190);
        GrabaTelema v(QStringLiteral("190.LAS"), trabajo);
        v.show();
        Teclear(v.Cmp(1), envios);
        Dialogos::Guion guion;
        v.CmOp(1)->click();
        // Where the file went, then the agency's page.
        EXPECT_EQ(guion.textos(),
                  QStringList{QStringLiteral("El fichero se ha grabado en:\n\n") + envios + QStringLiteral("190.LAS")});
        EXPECT_EQ(v.result(), QDialog::Accepted);
        EXPECT_TRUE(Leer(envios + QStringLiteral("190.LAS")) == datos190);
        EXPECT_EQ(abridor.abierto(),
                  QStringLiteral("https://presentacion.example/static_files/common/internet/dep/"
                                 "aplicaciones/ov/servurli.html?WEB=INTERNET&PRG=190&EJE=2016&URL=PIR&EXT=?FIC=") +
                      QString::fromLatin1(QUrl::toPercentEncoding(envios + QStringLiteral("190.LAS"))));
    }
    {
        Escribir(trabajo + QStringLiteral("347.LAS"), datos347);
        GrabaTelema v(QStringLiteral("347.LAS"), trabajo);
        v.show();
        Teclear(v.Cmp(1), envios);
        v.ChPdf()->setChecked(true);
        Dialogos::Guion guion;
        v.CmOp(2)->click();
        EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(v.isVisible());
        EXPECT_TRUE(Leer(envios + QStringLiteral("347.LAS")) == datos347);
        EntornoTelematico entorno;
        entorno.carpetaTrabajo = trabajo;
        const QString pagina = PaginaPeticionAEAT(entorno, QStringLiteral("347"));
        ASSERT_EQ(abridor.abierto(), pagina);
        const QString html = DecodificarCp1252(Leer(pagina));
        EXPECT_TRUE(html.contains(QStringLiteral("action=\"https://formularios.example/l/zi22zilk0022\"")));
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"HID\" value=\"INV6347A\"")));
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"FIC\" value=\"") +
                                  QString::fromLatin1(datos347).remove(QStringLiteral("\r\n")) + u'"'));

        v.ChPdf()->setChecked(false);
        guion.responder(Respuesta::Aceptar, kFin, {.titulo = QStringLiteral("Información")});
        v.CmOp(2)->click();
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(v.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(abridor.abierto(300).isEmpty());
    EXPECT_TRUE(Leer(trabajo + QStringLiteral("340Pre.las")) == "340 de otro periodo\r\n");
}

// The name the opener gives is found in the scratch folder whatever the case of its letters on
// disk: the import writes "190.las", and the window is told "190.LAS".
TEST_F(GrabaTelemaPrueba, OrigenSinDistinguirMayusculas) {
    Escribir(trabajo + QStringLiteral("190.las"), datos190);
    const QString envios = dir.ruta(QStringLiteral("envios/"));
    QDir().mkpath(envios);
    GrabaTelema v(QStringLiteral("190.LAS"), trabajo);
    v.show();
    Teclear(v.Cmp(1), envios);
    Dialogos::Guion guion;
    guion.responder(Respuesta::Aceptar, kFin);
    v.CmOp(2)->click();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(Leer(envios + QStringLiteral("190.LAS")) == datos190);
}

// A copy that cannot be written whole: the notice names the file and says why, no part of it
// and no temporary is left, the file that stood there keeps its bytes, and the window stays open.
TEST_F(GrabaTelemaPrueba, CopiaFallidaNoDejaNada) {
    Escribir(trabajo + QStringLiteral("190.LAS"), FicheroDeRegistros(3001, '9'));
    const QByteArray anterior = "el fichero del año pasado\r\n";
    struct Caso {
        const char* nombre;
        std::function<void(DiscoPequeno&)> preparar;
        const char* motivo;
        bool soloSinRoot;
    };
    const Caso casos[] = {
        {"disco lleno", [](DiscoPequeno& d) { d.llenar(); }, "No hay espacio suficiente en el disco.", false},
        {"disco protegido contra escritura", [](DiscoPequeno& d) { d.protegerContraEscritura(); },
         "El disco está protegido contra escritura.", false},
        {"directorio sin permiso de escritura",
         [](DiscoPequeno& d) {
             QFile::setPermissions(d.ruta(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         },
         "No tiene permiso para escribir en la carpeta de destino.", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.soloSinRoot && ::geteuid() == 0) continue; // root writes anywhere
        DiscoPequeno disco(2048);
        SALTAR_SIN_DISCO_PEQUENO(disco);
        Escribir(disco.ruta(QStringLiteral("190.LAS")), anterior);
        c.preparar(disco);
        const QStringList antes = Contenido(disco.ruta());
        GrabaTelema v(QStringLiteral("190.LAS"), trabajo);
        v.show();
        Teclear(v.Cmp(1), disco.ruta());
        Dialogos::Guion guion;
        ResponderReemplazo(guion, Respuesta::Si, disco.ruta(QStringLiteral("190.LAS")));
        guion.responder(Respuesta::Aceptar,
                        QStringLiteral("No se puede grabar el fichero %1.\n\n%2")
                            .arg(disco.ruta(QStringLiteral("190.LAS")), QString::fromUtf8(c.motivo)),
                        {.titulo = QStringLiteral("Información"),
                         .estilo = Botones::Aceptar + Icono::Exclamacion});
        v.CmOp(2)->click();
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(guion.mostrados().size(), 2);
        EXPECT_TRUE(v.isVisible());
        EXPECT_FALSE(v.copia().copiado);
        EXPECT_TRUE(Leer(disco.ruta(QStringLiteral("190.LAS"))) == anterior);
        EXPECT_EQ(Contenido(disco.ruta()), antes);
        QFile::setPermissions(disco.ruta(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner);
    }
}

// The keyboard: the name takes at most 13 characters, Enter moves on to the directory, entering
// a box selects its text, and Esc (not Shift+Esc) leaves without copying.
TEST_F(GrabaTelemaPrueba, Teclado) {
    Escribir(trabajo + QStringLiteral("190.LAS"), datos190);
    GrabarIni(FicheroIni, QStringLiteral("General"), QStringLiteral("PathInternet"),
              dir.ruta(QStringLiteral("envios/")));
    GrabaTelema v(QStringLiteral("190.LAS"), trabajo);
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    Teclear(v.Cmp(0), QStringLiteral("declaracion-2016.txt"));
    EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("declaracion-2"));
    QTest::keyClick(v.Cmp(0), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.Cmp(1));
    EXPECT_EQ(v.Cmp(1)->selectedText(), dir.ruta(QStringLiteral("envios/")));
    QTest::keyClick(v.Cmp(1), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), v.Cmp(0));
    QTest::keyClick(v.Cmp(0), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(v.isVisible());
    QTest::keyClick(v.Cmp(0), Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.result(), QDialog::Rejected);
    EXPECT_FALSE(QFileInfo::exists(dir.ruta(QStringLiteral("envios"))));
}

// The lookup image asks for a directory, from the user's documents and never the scratch
// folder, and puts the answer in the box as chosen, with its final "/".
TEST_F(GrabaTelemaPrueba, ImagenEligeDirectorio) {
    GrabaTelema v(QStringLiteral("347.LAS"), trabajo);
    v.show();
    Dialogos::Guion guion;
    guion.responderTexto(dir.ruta(QStringLiteral("Mis Envíos")),
                         QStringLiteral("Seleccionar la Partición donde se desea copiar el archivo"));
    v.ImBrw()->click();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(v.Cmp(1)->text(), dir.ruta(QStringLiteral("Mis Envíos/")));
    ASSERT_EQ(guion.mostrados().size(), 1);
    EXPECT_NE(guion.mostrados()[0].texto, trabajo);
}

// The copy itself, without the window: whole and owner-only over the file that stood there, or
// nothing at all with the reason.
TEST_F(GrabaTelemaPrueba, CopiarFicheroTelematico) {
    const QString origen = trabajo + QStringLiteral("347.LAS");
    Escribir(origen, datos347);
    const QString destino = dir.ruta(QStringLiteral("destino/"));
    QDir().mkpath(destino);
    Escribir(destino + QStringLiteral("347.LAS"), "viejo");
    Dialogos::Guion guion;
    ResponderReemplazo(guion, Respuesta::Si, destino + QStringLiteral("347.LAS"));
    CopiaFichero r = CopiarFicheroTelematico(origen, destino, QStringLiteral("347.LAS"));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(r.copiado) << r.fallo.toStdString();
    EXPECT_TRUE(Leer(destino + QStringLiteral("347.LAS")) == datos347);
    EXPECT_EQ(Contenido(destino), QStringList{QStringLiteral("347.LAS")});

    struct Caso {
        const char* nombre;
        QString origen, directorio, fichero;
        QString fallo;
    };
    const Caso casos[] = {
        {"sin origen", trabajo + QStringLiteral("190.LAS"), destino, QStringLiteral("x"),
         QStringLiteral("No existe el fichero %1.").arg(trabajo + QStringLiteral("190.LAS"))},
        {"sobre sí mismo", origen, trabajo, QStringLiteral("347.LAS"),
         QStringLiteral("El fichero %1 es el mismo que se quiere copiar.\n\n"
                        "Indique otro directorio o nombre de fichero.")
             .arg(origen)},
        {"carpeta inexistente", origen, dir.ruta(QStringLiteral("no/hay/")), QStringLiteral("347.LAS"),
         QStringLiteral("No se puede grabar el fichero %1.\n\nNo existe la carpeta de destino.")
             .arg(dir.ruta(QStringLiteral("no/hay/347.LAS")))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        r = CopiarFicheroTelematico(c.origen, c.directorio, c.fichero);
        EXPECT_FALSE(r.copiado);
        EXPECT_EQ(r.fallo.toStdString(), c.fallo.toStdString());
        EXPECT_TRUE(Leer(origen) == datos347);
    }
    EXPECT_EQ(Contenido(destino), QStringList{QStringLiteral("347.LAS")});
}
