#include "escenario_ventanas.h"

#include "forms/output/lector_diseno.h"
#include "forms/output/registrar_salida.h"

#include <QDir>
#include <QFile>

// Named apart: the test files of this folder share one unit.
namespace modelo_349_ventanas {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioModelo349 =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("T-349");

// The quarter's intra-community delivery to an Austrian company, typed in the entry window with
// its client made on the way (its VAT number without the country code, "U12345678"), exempt, so
// the base is the whole 6.000,00; and a sale at home that the 349 does not declare.
const AsientoTecleado kTrimestre349[] = {
    {"Ingreso", "1205", "1", "Ventas", "6000", "0", "6.000,00", "0,00", "U12345678",
     "WIEN HANDEL GMBH", "", "Entrega Intracom."},
    {"Ingreso", "2005", "1", nullptr, "1210", "21", "1.000,00", "210,00"},
};

// What the user types from the books into the form: the operator on the first interior sheet
// (country, number, name, key E for an exempt delivery, the base), and on the summary sheet
// the contact, the telephone as a person writes it, and the count of operators; the period is
// the one chosen.
struct Tecleo {
    int hoja, numero;
    const char* texto;
};
const Tecleo kTecleos[] = {
    {1, 10, "AT"}, {1, 11, "U12345678"}, {1, 12, "WIEN HANDEL GMBH"}, {1, 13, "E"},
    {1, 14, "6000"}, {4, 3, "GARCIA ANA"}, {4, 2, "961 23 45 67"},    {4, 11, "1"},
};

class Modelo349Escenario : public EscenarioVentanas {
protected:
    Modelo349Escenario() : EscenarioVentanas(kCodigo) {
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }
};

// A new user's second quarter: the taxpayer and its shop, the quarter's entries with the
// European client; then "Modelo 349" clicked in the main window. The import says there is
// nothing to import (the form is filled from the books by hand), the operator and the summary
// are typed, the form saved and written as the agency's file from its output dialog. The entry,
// the rows stored and the file's records read back against the 2016 design.
TEST_F(Modelo349Escenario, DelLibroAlFicheroDesdeLaVentanaPrincipal) {
    AltaTienda();
    if (HasFatalFailure()) return;
    TeclearAsientos(kTrimestre349);
    if (HasFatalFailure()) return;
    {
        Recordset m = DbDatos.openRecordset(
            QStringLiteral("SELECT ClaseMov, BaseImponible1, CuotaIva1 FROM Movimientos WHERE "
                           "Codigo = ? AND NifClienteProveedor = 'U12345678'"),
            {kCodigo}, TipoRecordset::Snapshot);
        ASSERT_FALSE(m.eof());
        EXPECT_EQ(m.value(0).toString(), QStringLiteral("H"));
        EXPECT_DOUBLE_EQ(DineroGuardado(m.value(1)), 6000);
        EXPECT_DOUBLE_EQ(DineroGuardado(m.value(2)), 0);
    }

    DirectorioPrueba destino;
    QString fichero;
    // The first quarter's 349 was not filed: a quarter without operators files none.
    guion.responder(Respuesta::Si,
                    QStringLiteral("La declaración del periodo anterior no esta realizada, desea "
                                   "continuar."),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    const bool abierto = EnImpreso(QStringLiteral("349"), QStringLiteral("2"), [&](VentanaImpreso& f) {
        // Said before anything is cleared: nothing typed is lost.
        guion.responder(Respuesta::Aceptar,
                        QStringLiteral("No existen datos para realizar la importación"),
                        {.titulo = QStringLiteral("Importación"),
                         .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
        f.Accion(QStringLiteral("Menu(50)"))->trigger();
        EXPECT_EQ(f.Impreso().campo(4, 6).ValorAlfa, QStringLiteral("2T"));
        for (const Tecleo& t : kTecleos) {
            if (f.HojaActual() != t.hoja) f.Accion(QStringLiteral("MImpreso(%1)").arg(t.hoja))->trigger();
            ASSERT_EQ(f.HojaActual(), t.hoja);
            TeclearCasilla(f, t.numero, QString::fromUtf8(t.texto));
        }
        EXPECT_DOUBLE_EQ(f.Impreso().campo(4, 12).ValorNume, 6000); // [02], the bases added up
        f.Accion(QStringLiteral("Menu(25)"))->trigger();
        EXPECT_EQ(f.EstadoCambios(), 0);
        fichero = GrabarTelematico(f, destino.ruta());
    });
    ASSERT_TRUE(abierto) << guion.textos().join(u'\n').toStdString();

    // Stored under the taxpayer's key, the model and the quarter.
    const auto guardados = GuardadosImpreso(kCodigo, QStringLiteral("349E"), QStringLiteral("2"));
    for (const Tecleo& t : kTecleos) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(t.hoja).arg(t.numero).toStdString());
        ASSERT_TRUE(guardados.contains({t.hoja, t.numero}));
        const auto& [nume, alfa] = guardados.value({t.hoja, t.numero});
        if ((t.hoja == 1 && t.numero == 14) || (t.hoja == 4 && t.numero == 11))
            EXPECT_DOUBLE_EQ(nume, QString::fromLatin1(t.texto).toDouble());
        else
            EXPECT_EQ(alfa, QString::fromUtf8(t.texto));
    }
    ASSERT_TRUE(guardados.contains({4, 12}));
    EXPECT_DOUBLE_EQ(guardados.value({4, 12}).first, 6000);
    EXPECT_EQ(guardados.value({4, 6}).second, QStringLiteral("2T"));

    // The file: the declarant's record and the operator's, read by the design's fields.
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fichero.toStdString();
    const QList<QByteArray> lineas = f.readAll().split('\n');
    ASSERT_EQ(lineas.size(), 3); // two records and the end after the last CR LF
    const QMap<int, QString> uno =
        LeerRegistroComprobado(QString::fromLatin1(lineas[0].chopped(1)), QStringLiteral("349_type1.csv"), 500);
    EXPECT_EQ(uno[1] + uno[2] + uno[5] + uno[9], QStringLiteral("1349201612345678Z"));
    EXPECT_EQ(uno[58], QStringLiteral("T"));
    EXPECT_EQ(uno[59].left(9), QStringLiteral("961234567")); // the telephone by its digits
    EXPECT_EQ(uno[136], QStringLiteral("2T"));
    EXPECT_EQ(uno[138], QStringLiteral("000000001"));
    EXPECT_EQ(uno[147], QStringLiteral("000000000600000"));
    const QMap<int, QString> operador = LeerRegistroComprobado(
        QString::fromLatin1(lineas[1].chopped(1)), QStringLiteral("349_type2_operador.csv"), 500);
    EXPECT_EQ(operador[1] + operador[2] + operador[5] + operador[9],
              QStringLiteral("2349201612345678Z"));
    EXPECT_EQ(operador[76], QStringLiteral("AT") + QStringLiteral("U12345678").leftJustified(15));
    EXPECT_EQ(operador[93], QStringLiteral("WIEN HANDEL GMBH").leftJustified(40));
    EXPECT_EQ(operador[133], QStringLiteral("E"));
    EXPECT_EQ(operador[134], QStringLiteral("0000000600000"));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// A "no" typed in a box the form asks to mark with "X", as users write one: the 349's
// "Mensual" with "N", then the 390's monthly refund register with "N", each form opened from the
// main window and its file asked for from its output dialog. Each is refused by its box as the
// form shows it, nothing reaches the destination and the form keeps what was typed.
TEST_F(Modelo349Escenario, UnNoEnUnaMarcaSeNombraEnEl349YEnEl390) {
    AltaTienda();
    if (HasFatalFailure()) return;
    DirectorioPrueba destino;
    const auto rechazo = [](const char* modelo, const char* casilla, int hoja) {
        return QStringLiteral("El fichero del modelo %1 está incompleto: no se han podido rellenar estos "
                              "campos:\n\nLa casilla «%2» de la hoja %3 tiene «N»: se marca con «X» o se deja "
                              "en blanco.\n\nNo se ha grabado ningún fichero en el directorio de destino.")
            .arg(QString::fromLatin1(modelo), QString::fromUtf8(casilla))
            .arg(hoja);
    };
    struct Marca {
        const char* modelo;
        const char* periodo;
        QList<Tecleo> antes; // what the form needs besides the mark
        Tecleo marca;
        const char* casilla; // as the form shows it
    };
    const Marca marcas[] = {
        {"349", "1", {}, {4, 7, "N"}, "Declaración mensual"},
        {"390", "A", {{1, 19, "TIENDA"}, {1, 20, "1"}, {1, 21, "6521"}}, {1, 4, "N"},
         "Registro de devolución mensual en algún período del ejercicio"},
    };
    for (const Marca& m : marcas) {
        SCOPED_TRACE(m.modelo);
        QString fichero;
        const bool abierto = EnImpreso(QString::fromLatin1(m.modelo), QString::fromLatin1(m.periodo),
                                       [&](VentanaImpreso& f) {
            QList<Tecleo> tecleos = m.antes;
            tecleos << m.marca;
            for (const Tecleo& t : tecleos) {
                if (f.HojaActual() != t.hoja) f.Accion(QStringLiteral("MImpreso(%1)").arg(t.hoja))->trigger();
                ASSERT_EQ(f.HojaActual(), t.hoja);
                TeclearCasilla(f, t.numero, QString::fromUtf8(t.texto));
            }
            fichero = GrabacionRechazada(f, destino.ruta(), rechazo(m.modelo, m.casilla, m.marca.hoja));
            // Nothing typed is lost: the mark as typed, the change not saved.
            EXPECT_EQ(f.Impreso().campo(m.marca.hoja, m.marca.numero).ValorAlfa, QStringLiteral("N"));
            for (const Tecleo& t : m.antes) {
                if (f.Impreso().campo(t.hoja, t.numero).esTexto()) {
                    EXPECT_EQ(f.Impreso().campo(t.hoja, t.numero).ValorAlfa, QString::fromUtf8(t.texto));
                }
            }
            EXPECT_EQ(f.EstadoCambios(), -1);
        });
        ASSERT_TRUE(abierto) << guion.textos().join(u'\n').toStdString();
        ASSERT_FALSE(fichero.isEmpty());
        EXPECT_FALSE(QFile::exists(QDir(destino.ruta()).filePath(fichero)));
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace modelo_349_ventanas
