#include "escenario_ventanas.h"

#include "apoyo/ficheros_prueba.h"
#include "forms/output/apoyo_salida.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/registrar_salida.h"
#include "platform/text/formato.h"

#include <deque>
#include <string>

// Named apart: the test files of this folder share one unit.
namespace trimestre_ventas_303 {

using Dialogos::Respuesta;

const QString kCodigo = QStringLiteral("T-TIQ");

// A total with VAT included as the entry window works it back, in cents: the base whose quota,
// rounded on its own, adds up to the total, or passes it by the least where none does.
struct Desglose {
    int64_t base, cuota;
};
Desglose DesgloseDe(int64_t total, int tanto) {
    const auto cuota = [tanto](int64_t base) { return (base * tanto + 50) / 100; };
    int64_t base = (total * 100 + (100 + tanto) / 2) / (100 + tanto);
    // A total that no base reaches (the quota skips a cent) ends on the base just above it.
    while (base + cuota(base) < total) ++base;
    while (base + cuota(base) > total && base - 1 + cuota(base - 1) >= total) --base;
    return {base, cuota(base)};
}

// Cents as the window shows them ("1234,56"), and as a total is typed.
std::string Cifra(int64_t centimos) {
    return QStringLiteral("%1,%2").arg(centimos / 100).arg(centimos % 100, 2, 10, QChar(u'0')).toStdString();
}

// A shop's first quarter: 48 sales at 21 % and 16 small ones at 10 %, totals with VAT included
// that do not divide evenly, and four purchases at 21 %. Each row's figures summed from its entries.
struct Trimestre {
    std::deque<std::string> textos; // what the entries point into
    std::vector<AsientoTecleado> asientos;
    Desglose ventas21{}, ventas10{}, compras{};
    int lineas21 = 0, lineas10 = 0;

    const char* texto(std::string t) { return textos.emplace_back(std::move(t)).c_str(); }

    Trimestre() {
        bool primeraVenta = true, primeraCompra = true;
        const auto asentar = [&](const char* lado, int dia, int64_t total, int tanto) {
            // A total that base and quota reach: the window asks about one they pass.
            while (DesgloseDe(total, tanto).base + DesgloseDe(total, tanto).cuota != total) ++total;
            const Desglose d = DesgloseDe(total, tanto);
            const bool venta = QByteArray(lado) == "Ingreso";
            bool& primera = venta ? primeraVenta : primeraCompra;
            asientos.push_back({lado, texto(QStringLiteral("%1%2")
                                                .arg(1 + dia % 28, 2, 10, QChar(u'0'))
                                                .arg(1 + dia / 28, 2, 10, QChar(u'0'))
                                                .toStdString()),
                                "1", primera ? (venta ? "Ventas" : "Compras") : nullptr,
                                texto(Cifra(total)), texto(std::to_string(tanto)), texto(Cifra(d.base)),
                                texto(Cifra(d.cuota))});
            primera = false;
            Desglose& suma = !venta ? compras : tanto == 21 ? ventas21 : ventas10;
            suma.base += d.base;
            suma.cuota += d.cuota;
            if (venta) ++(tanto == 21 ? lineas21 : lineas10);
        };
        // The sales at 10 % are small ones: their quotas over their bases stray from 10,00 %.
        for (int i = 0; i < 64; ++i)
            asentar("Ingreso", i, i % 4 == 3 ? 113 + 53 * i % 250 : 1513 + 977 * i % 20011, i % 4 == 3 ? 10 : 21);
        for (int i = 0; i < 4; ++i)
            asentar("Gasto", 10 + 20 * i, 40037 + 1111 * i, 21);
    }
};

class TrimestreVentas303 : public EscenarioVentanas {
protected:
    TrimestreVentas303() : EscenarioVentanas(kCodigo) {
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }

    Trimestre trimestre;
    DirectorioPrueba envios;
};

// A quarter of 64 sales with VAT included and four purchases typed in the entry window, its 303
// imported, saved and written from the main window: each rate box holds its row's rate and each
// quota the sum of its entries' quotas, which the file carries as the form shows them. The same
// form with the 21 % quota typed 5,00 higher is asked about, and answered No writes nothing.
TEST_F(TrimestreVentas303, LasCuotasDeLasFacturasSeDeclaranYSeGraban) {
    // The invoices charged other quotas than the quarter's bases at the rate: what the file
    // must declare.
    ASSERT_NE(trimestre.ventas21.cuota, (trimestre.ventas21.base * 21 + 50) / 100);
    ASSERT_NE(trimestre.ventas10.cuota, (trimestre.ventas10.base * 10 + 50) / 100);
    AltaTienda();
    if (HasFatalFailure()) return;
    TeclearAsientos(trimestre.asientos);
    if (HasFatalFailure()) return;
    EXPECT_EQ(DbDatos.contarFilas(QStringLiteral("SELECT Codigo FROM Movimientos WHERE Codigo = ?"), {kCodigo}),
              68);

    struct Fila {
        int base, tipo, cuota, lineas;
        double tanto;
        Desglose suma;
        int asientos;
        const char* oficiales[3];
    };
    const Fila filas[] = {
        {1, 2, 3, 89, 21, trimestre.ventas21, trimestre.lineas21, {"07", "08", "09"}},
        {4, 5, 6, 90, 10, trimestre.ventas10, trimestre.lineas10, {"04", "05", "06"}},
        {7, 8, 9, 91, 4, {}, 0, {"01", "02", "03"}},
    };
    ASSERT_TRUE(EnImpreso(QStringLiteral("303"), QStringLiteral("1"), [&](VentanaImpreso& f) {
        ImportarEnVentana(f, QStringLiteral("No se encuentra el fichero del ejercicio anterior (%1). No se ha "
                                            "trasladado ninguna cuota a compensar de periodos anteriores; puede "
                                            "escribirla en la casilla [67].")
                                 .arg(instalacion.datos() + QStringLiteral("RUK15.MDB")));
        f.Accion(QStringLiteral("Menu(25)"))->trigger();
    }));
    const auto guardados = GuardadosImpreso(kCodigo, QStringLiteral("303E"), QStringLiteral("1"));
    for (const Fila& fila : filas) {
        SCOPED_TRACE(fila.oficiales[1]);
        EXPECT_DOUBLE_EQ(guardados.value({1, fila.base}).first, fila.suma.base / 100.0);
        EXPECT_DOUBLE_EQ(guardados.value({1, fila.tipo}).first, fila.tanto);
        EXPECT_DOUBLE_EQ(guardados.value({1, fila.cuota}).first, fila.suma.cuota / 100.0);
        EXPECT_DOUBLE_EQ(guardados.value({1, fila.lineas}).first, fila.asientos);
    }
    EXPECT_DOUBLE_EQ(guardados.value({1, 43}).first, trimestre.compras.base / 100.0);  // [28]
    EXPECT_DOUBLE_EQ(guardados.value({1, 22}).first, trimestre.compras.cuota / 100.0); // [29]

    const QString escritos = envios.ruta(QStringLiteral("escritos/"));
    ASSERT_TRUE(QDir().mkpath(escritos));
    QString ruta;
    ASSERT_TRUE(EnImpreso(QStringLiteral("303"), QStringLiteral("1"),
                          [&](VentanaImpreso& f) { ruta = GrabarTelematico(f, escritos); }));
    ASSERT_FALSE(ruta.isEmpty()) << guion.textos().join(u'\n').toStdString();
    const QMap<QString, QString> pagina = PaginaDe303(LeerBytes(ruta));
    for (const Fila& fila : filas) {
        SCOPED_TRACE(fila.oficiales[1]);
        if (fila.asientos == 0) continue;
        EXPECT_EQ(pagina.value(QString::fromLatin1(fila.oficiales[0])), ImporteOficial(fila.suma.base / 100.0, 17, 2));
        EXPECT_EQ(pagina.value(QString::fromLatin1(fila.oficiales[1])), ImporteOficial(fila.tanto, 5, 2));
        EXPECT_EQ(pagina.value(QString::fromLatin1(fila.oficiales[2])), ImporteOficial(fila.suma.cuota / 100.0, 17, 2));
    }
    const QList<double> historico = TrimestresHistorico(DbGeneral, kCodigo, QStringLiteral("303"));

    // The 21 % quota typed 5,00 higher: asked about, and No writes nothing.
    const QString cuota = QString::fromStdString(Cifra(trimestre.ventas21.cuota + 500));
    const QString rechazados = envios.ruta(QStringLiteral("rechazados/"));
    ASSERT_TRUE(QDir().mkpath(rechazados));
    bool vista = false;
    ASSERT_TRUE(EnImpreso(QStringLiteral("303"), QStringLiteral("1"), [&](VentanaImpreso& f) {
        TeclearCasilla(f, 3, cuota);
        EXPECT_DOUBLE_EQ(f.Impreso().campo(1, 3).ValorNume, (trimestre.ventas21.cuota + 500) / 100.0);
        AlMostrarse<Imprimir> salida([&](Imprimir& d) {
            vista = true;
            d.Op(4)->click();
            d.Cmp(1)->setText(rechazados);
            if (d.OpTipoDec()->isVisible() && d.OpTipoDec()->isChecked()) d.OpTipoDec()->click();
            guion.responder(
                Respuesta::No,
                // The quota typed over makes its row one line: no tolerance of the imported entries.
                QStringLiteral("La casilla [09] de la hoja 1 tiene %1, pero la base [07] de %2 al 21,00 % da una "
                               "cuota de %3.\n\n¿Desea grabar el fichero?")
                    .arg(FormatearImporte(Importe::desdeCentimos(trimestre.ventas21.cuota + 500), u"#,##0.00"),
                         FormatearImporte(Importe::desdeCentimos(trimestre.ventas21.base), u"#,##0.00"),
                         FormatearImporte(Importe::desdeCentimos((trimestre.ventas21.base * 21 + 50) / 100),
                                          u"#,##0.00")),
                {.titulo = QStringLiteral("Información"),
                 .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta + Dialogos::Defecto::Segundo});
            d.CmOp(1)->click();
            EXPECT_FALSE(d.resultado().terminado);
            if (d.isVisible()) d.reject();
        });
        f.Accion(QStringLiteral("Menu(35)"))->trigger();
    }));
    EXPECT_TRUE(vista);
    EXPECT_TRUE(QDir(rechazados).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(TrimestresHistorico(DbGeneral, kCodigo, QStringLiteral("303")), historico);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

} // namespace trimestre_ventas_303
