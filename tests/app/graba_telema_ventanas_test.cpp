#include "apoyo/apoyo.h"
#include "core/globales.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/output/graba_telema.h"
#include "forms/output/registrar_salida.h"
#include "platform/ini/ini.h"
#include "platform/sistema/directorios.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/datos_contribuyente.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace graba_telema_ventanas {

using Dialogos::Respuesta;

// The scratch folder of the program inside the test's own directory, for as long as it lives.
class TemporalDePrueba {
public:
    explicit TemporalDePrueba(const QString& runtime) : anterior_(qgetenv("XDG_RUNTIME_DIR")) {
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    ~TemporalDePrueba() {
        if (anterior_.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", anterior_);
    }

private:
    QByteArray anterior_;
};

// A model 190 declaration with more perceptors than the form holds, written by the import to the
// scratch folder as 500-character records, one a line: the user saves it through the window the
// program installs at start-up, typing a directory that does not exist yet; it is created, owner
// only, and holds the file byte for byte, the directory is remembered in [General] PathInternet
// as typed, and the scratch file stays.
TEST(GrabaTelemaVentanas, Fichero190AUnDirectorioNuevo) {
    DirectorioPrueba dir;
    FicheroIni = QStringLiteral("VUB.INI");
    TemporalDePrueba temporal(dir.ruta(QStringLiteral("run")));
    const ServiciosImpreso antes = ServiciosDeImpreso();
    RegistrarSalidaImpresos();

    const QString trabajo = Directorios::Temporal();
    ASSERT_TRUE(trabajo.startsWith(dir.ruta()));
    QByteArray bytes;
    for (int i = 0; i < 3; ++i)
        bytes += QByteArray::number(i == 0 ? 1 : 2) + QByteArray(499, char('a' + i)) + "\r\n";
    {
        QFile f(trabajo + QStringLiteral("190.LAS"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    const QString destino = dir.ruta(QStringLiteral("Declaraciones/Ejercicio 2016"));
    Dialogos::Guion guion;
    guion.responder(Respuesta::Si, QStringLiteral("El Directorio no existe. ¿Desea crearlo ahora?"),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    guion.responder(Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
    AlMostrarse<GrabaTelema> al([&](GrabaTelema& v) {
        EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("190.LAS"));
        EXPECT_EQ(v.Cmp(1)->text(), QString());
        EXPECT_TRUE(v.CmOp(1)->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), v.Cmp(0));
        TeclaEnFoco(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), v.Cmp(1));
        QTest::keyClicks(v.Cmp(1), destino);
        v.CmOp(2)->click();
    });
    ServiciosDeImpreso().grabaTelema(QStringLiteral("190"), nullptr);
    EXPECT_TRUE(al.vista);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

    QFile copia(destino + QStringLiteral("/190.LAS"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copia.readAll() == bytes);
    EXPECT_EQ(QFileInfo(destino).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    EXPECT_EQ(LeerIniLargo(FicheroIni, QStringLiteral("General"), QStringLiteral("PathInternet")),
              destino + u'/');
    EXPECT_TRUE(QFileInfo::exists(trabajo + QStringLiteral("190.LAS")));

    ServiciosDeImpreso() = antes;
    FicheroIni.clear();
}

} // namespace graba_telema_ventanas
