#include "escenario_ventanas.h"

#include "apoyo/ficheros_prueba.h"
#include "forms/output/apoyo_salida.h"
#include "forms/output/reemplazo_salida.h"
#include "forms/output/registrar_salida.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Named apart: the test files of this folder share one unit.
namespace dos_trimestres_303 {

using Dialogos::Respuesta;

const QString kCodigo = QStringLiteral("T-DOS");

// A shop's sales: 1.000,00 at 21 % in January, 2.000,00 at 21 % in May.
const AsientoTecleado kVentas[] = {
    {"Ingreso", "1501", "1", "Ventas", "1210", "21", "1.000,00", "210,00"},
    {"Ingreso", "1005", "1", nullptr, "2420", "21", "2.000,00", "420,00"},
};

class DosTrimestres303 : public EscenarioVentanas {
protected:
    DosTrimestres303() : EscenarioVentanas(kCodigo) {
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }

    // The quarter's 303 imported, with the notice it ends with if any, and saved in the form
    // window.
    void Importado(const QString& trimestre, const QString& aviso = QString()) {
        ASSERT_TRUE(EnImpreso(QStringLiteral("303"), trimestre, [&](VentanaImpreso& f) {
            ImportarEnVentana(f, aviso);
            f.Accion(QStringLiteral("Menu(25)"))->trigger();
        }));
    }

    QList<double> Historico() const {
        return TrimestresHistorico(DbGeneral, kCodigo, QStringLiteral("303"));
    }

    DirectorioPrueba envios;
    const QString destino = envios.ruta(QStringLiteral("AEAT/"));
};

// Two quarters' 303 written to one folder from the main window: the second quarter's output
// dialog proposes the first's name, asks before replacing its file, and a No keeps that file
// byte for byte, records nothing as filed and leaves the dialog open, where another name takes
// the second quarter's file.
TEST_F(DosTrimestres303, ElSegundoNoReemplazaAlPrimeroSinPreguntar) {
    AltaTienda();
    if (HasFatalFailure()) return;
    TeclearAsientos(kVentas);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QDir().mkpath(destino));

    // A first year with the program: no last year's file to carry a quota from.
    Importado(QStringLiteral("1"),
              QStringLiteral("No se encuentra el fichero del ejercicio anterior (%1). No se ha "
                             "trasladado ninguna cuota a compensar de periodos anteriores; puede "
                             "escribirla en la casilla [67].")
                  .arg(instalacion.datos() + QStringLiteral("RUK15.MDB")));
    if (HasFatalFailure()) return;
    QString primero;
    ASSERT_TRUE(EnImpreso(QStringLiteral("303"), QStringLiteral("1"),
                          [&](VentanaImpreso& f) { primero = GrabarTelematico(f, destino); }));
    const QByteArray escrito = LeerBytes(primero);
    ASSERT_TRUE(escrito.startsWith("<T303020161T0000>")) << escrito.left(40).toStdString();
    EXPECT_EQ(Historico(), (QList<double>{210, 0, 0, 0}));

    Importado(QStringLiteral("2"));
    if (HasFatalFailure()) return;
    const QString segundo = destino + QStringLiteral("T-DOS-2T.303");
    bool vista = false;
    ASSERT_TRUE(EnImpreso(QStringLiteral("303"), QStringLiteral("2"), [&](VentanaImpreso& f) {
        AlMostrarse<Imprimir> salida([&](Imprimir& d) {
            vista = true;
            EXPECT_TRUE(d.Op(4)->isChecked());
            EXPECT_EQ(destino + d.Cmp(0)->text(), primero);
            Teclear(d.Cmp(1), destino);
            d.OpTipoDec()->setChecked(false);
            ResponderReemplazo(guion, Respuesta::No, primero);
            d.CmOp(1)->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(d.resultado().terminado);
            EXPECT_EQ(LeerBytes(primero), escrito);
            EXPECT_EQ(Historico(), (QList<double>{210, 0, 0, 0}));

            Teclear(d.Cmp(0), QStringLiteral("T-DOS-2T.303"));
            guion.responder(Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                            {.titulo = QStringLiteral("Información")});
            d.CmOp(1)->click();
            EXPECT_TRUE(d.resultado().terminado);
            EXPECT_EQ(d.resultado().rutaDestino, segundo);
            if (d.isVisible()) d.reject();
        });
        f.Accion(QStringLiteral("Menu(35)"))->trigger();
    }));
    EXPECT_TRUE(vista);
    EXPECT_EQ(LeerBytes(primero), escrito);
    EXPECT_TRUE(LeerBytes(segundo).startsWith("<T303020162T0000>"));
    EXPECT_EQ(Historico(), (QList<double>{210, 420, 0, 0}));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

} // namespace dos_trimestres_303
