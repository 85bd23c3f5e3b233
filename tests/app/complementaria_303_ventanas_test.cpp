#include "escenario_ventanas.h"

#include "forms/output/imprimir.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/registrar_salida.h"
#include "platform/text/cp1252.h"

#include <QDir>
#include <QFile>

// Named apart: the test files of this folder share one unit.
namespace complementaria_303_ventanas {

const QString kCodigo = QStringLiteral("T-COMPL");

// A quarter of a shop: 1.000,00 sold and 400,00 bought at 21 %, 126,00 to pay.
const AsientoTecleado kTrimestre[] = {
    {"Ingreso", "1501", "1", "Ventas", "1210", "21", "1.000,00", "210,00"},
    {"Gasto", "2002", "1", "Mercaderias", "484", "21", "400,00", "84,00"},
};

class Complementaria303Ventanas : public EscenarioVentanas {
protected:
    Complementaria303Ventanas() : EscenarioVentanas(kCodigo) {
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }

    DirectorioPrueba envios;
};

// A first quarter's 303 imported from the books and marked complementary on its last page: its
// file asked for without the earlier return's receipt number is refused in one notice naming the
// box, and nothing is written; with the number typed, the file carries the mark and the number,
// read back through the agency's design of page 03.
TEST_F(Complementaria303Ventanas, LaComplementariaSinElNumeroAnteriorNoSeGraba) {
    AltaTienda();
    if (HasFatalFailure()) return;
    TeclearAsientos(kTrimestre);
    if (HasFatalFailure()) return;
    const QString destino = envios.ruta(QStringLiteral("envios/"));
    ASSERT_TRUE(QDir().mkpath(destino));
    QString ruta;
    const bool abierto = EnImpreso(QStringLiteral("303"), QStringLiteral("1"), [&](VentanaImpreso& f) {
        ImportarEnVentana(f);
        EXPECT_DOUBLE_EQ(f.Impreso().campo(4, 34).ValorNume, 126);
        f.Accion(QStringLiteral("MImpreso(4)"))->trigger();
        ASSERT_EQ(f.HojaActual(), 4);
        TeclearCasilla(f, 37, QStringLiteral("X"));

        const QString fichero = GrabacionRechazada(
            f, destino,
            QStringLiteral("El fichero del modelo 303 está incompleto: no se han podido rellenar estos campos:\n\n"
                           "La casilla «Autoliquidación complementaria» (hoja 4) está marcada sin el número de "
                           "justificante de la autoliquidación anterior, que las instrucciones del modelo piden "
                           "con ella.\n\nNo se ha grabado ningún fichero en el directorio de destino."));
        EXPECT_FALSE(fichero.isEmpty());
        EXPECT_TRUE(QDir(destino).entryList(QDir::Files).isEmpty());

        TeclearCasilla(f, 38, QStringLiteral("3031234567890"));
        ruta = GrabarTelematico(f, destino);
    });
    ASSERT_TRUE(abierto);
    ASSERT_FALSE(ruta.isEmpty());
    QFile escrito(ruta);
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    const QString texto = DecodificarCp1252(escrito.readAll());
    const qsizetype inicio = texto.indexOf(QStringLiteral("<T30303>"));
    ASSERT_GE(inicio, 0);
    const QList<CampoOficial> campos = LeerRegistroOficial(QStringLiteral("303_page03.csv"));
    const QString pagina = texto.mid(inicio, LongitudRegistro(campos));
    QMap<QString, QString> leidos;
    for (const CampoOficial& c : campos) leidos.insert(c.descripcion, pagina.mid(c.pos - 1, c.len));
    EXPECT_EQ(leidos.value(QStringLiteral("Declaración complementaria")), QStringLiteral("X"));
    EXPECT_EQ(leidos.value(QStringLiteral("Número justificante declaración anterior")), QStringLiteral("3031234567890"));
    EXPECT_EQ(leidos.value(QStringLiteral("Resultado - Resultado de la liquidación ( [69] - [70] ) [71]")),
              QStringLiteral("00000000000012600"));
}

} // namespace complementaria_303_ventanas
