#include "escenario_ventanas.h"

#include "apoyo/ficheros_prueba.h"
#include "entries/movimientos.h"
#include "forms/output/registrar_salida.h"
#include "taxpayers/actividad_directa.h"

#include <QClipboard>
#include <QLineEdit>
#include <QTest>

// Named apart: the test files of this folder share one unit.
namespace regimen_simplificado_ventanas {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioRegimenSimplificado =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("T-LIB");
const QString kActividad = QStringLiteral("Libros | prensa");

// How a value reaches a box: its keys, or a paste (Ctrl+V) of the clipboard's text.
enum class Via { Teclas, Pegado };

// One entry of the activity as it is given, in the order given: its side, its regime as put in
// (nullptr: the one shown) and as the box then shows it, its day, its concept (the name the
// first time its number is used on the side), its total and rate, what the window works back
// from them, and for a cash-criterion entry its collection day (the key "Z", the whole total
// collected).
struct Asiento {
    const char* lado;
    const char* regimen;
    Via viaRegimen;
    const char* regimenVisto;
    const char* dia;
    const char* nombreNuevo;
    const char* total;
    Via viaTotal;
    const char* tasa;
    const char* base;
    const char* cuota;
    const char* cobro = nullptr;
};

// A bookshop under the simplified VAT regime whose own sales and purchases are general:
//   12/04 sale, the activity's "Simplificado" taken, 121,00 at 21 %: 100,00 + 21,00 (simplified)
//   15/03 sale, "general" pasted over it, 605,00 at 21 %: 500,00 + 105,00, cash criterion
//         collected 20/04: second quarter
//   09/05 sale, "SIMPLIFICADO" pasted over "General", 55,00 at 10 %: 50,00 + 5,00 (simplified)
//   20/05 purchase, "g" typed: General, 363,00 at 21 %: 300,00 + 63,00
//   18/04 sale, general, "1234.56" pasted: 1.020,30 + 214,26
//   03/07 Repeat of the 18/04 sale over the 15/03 one shown, 726,00: 600,00 + 126,00, no cash
//         criterion (the 15/03 one's would put it in the second quarter): third quarter
// The simplified sales reach no box of the 303 from the entries (the regime's pages come from
// its modules). Second quarter: [07] 500,00 + 1.020,30 = 1.520,30 at 21 %, [09] 105,00 +
// 214,26 = 319,26 from 2 entries; [28] 300,00, [29] 63,00; [27] 319,26, [45] 63,00,
// [46] = [66] = [69] = [71] 256,26. Third quarter: [07] 600,00, [09] 126,00.
const Asiento kAsientos[] = {
    {"Ingreso", nullptr, Via::Teclas, "Simplificado", "1204", "Ventas", "121", Via::Teclas, "21",
     "100,00", "21,00"},
    {"Ingreso", "general", Via::Pegado, "General", "1503", nullptr, "605", Via::Teclas, "21",
     "500,00", "105,00", "2004"},
    {"Ingreso", "SIMPLIFICADO", Via::Pegado, "Simplificado", "0905", nullptr, "55", Via::Teclas,
     "10", "50,00", "5,00"},
    {"Gasto", "g", Via::Teclas, "General", "2005", "Compras", "363", Via::Teclas, "21", "300,00",
     "63,00"},
    {"Ingreso", nullptr, Via::Teclas, "General", "1804", nullptr, "1234.56", Via::Pegado, "21",
     "1.020,30", "214,26"},
};

// The rows stored, in the order given: day, side, regime, total, rate, base, quota, the cash
// criterion's key, collection day and amount, and the activity.
const QStringList kFilas = {
    QStringLiteral("12/04/2016|I|S|121|21|100|21|||0|1"),
    QStringLiteral("15/03/2016|I|G|605|21|500|105|Z|20/04/2016|605|1"),
    QStringLiteral("09/05/2016|I|S|55|10|50|5|||0|1"),
    QStringLiteral("20/05/2016|G|G|363|21|300|63|||0|1"),
    QStringLiteral("18/04/2016|I|G|1234.56|21|1020.3|214.26|||0|1"),
    QStringLiteral("03/07/2016|I|G|726|21|600|126|||0|1"),
};

// Second quarter's boxes: page, box, amount, official number.
struct Casilla {
    int hoja, numero;
    double valor;
    const char* oficial;
};
const Casilla kSegundo[] = {
    {1, 1, 1520.30, "07"}, {1, 2, 21, "08"}, {1, 3, 319.26, "09"}, {1, 89, 2, ""},
    {1, 43, 300, "28"},    {1, 22, 63, "29"}, {1, 21, 319.26, "27"}, {1, 27, 63, "45"},
    {1, 28, 256.26, "46"},
};
// The file's boxes of page 03: the result.
const std::pair<const char*, const char*> kFicheroResultado[] = {
    {"66", "00000000000025626"}, {"69", "00000000000025626"}, {"71", "00000000000025626"}};

class RegimenSimplificadoVentanas : public EscenarioVentanas {
protected:
    RegimenSimplificadoVentanas() : EscenarioVentanas(kCodigo) {
        RegistrarMovimientos();
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }

    // The clipboard's text put into the box with the focus by Ctrl+V, over what it holds.
    static void Pegar(const QString& texto) {
        auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(campo);
        QGuiApplication::clipboard()->setText(texto);
        campo->selectAll();
        TeclaEnFoco(Qt::Key_V, Qt::ControlModifier);
    }

    // The taxpayer and its activity made through the taxpayer window: the description typed with
    // its "|", the regime pasted in another case.
    void AltaLibreria() {
        AltaContribuyente(kCodigo, [&](EntradaDatos& contribuyente) {
            guion.responder(Respuesta::Si,
                            QStringLiteral("No existen registros. ¿Crear un registro ahora?"), kNuevo);
            EnCarpeta<Directa>(contribuyente, 3, [](Directa& w) {
                Teclear(w.Cmp(2), kActividad);
                Teclear(w.Cmp(4), QStringLiteral("15001"));
                w.Cmp(53)->setFocus();
                Pegar(QStringLiteral("iva SIMPLIFICADO"));
                EXPECT_EQ(w.Cmp(53)->text(), QStringLiteral("IVA simplificado"));
                w.Cmp(2)->setFocus();
                TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
                w.LbOp_Click(0);
            });
        });
        QStringList actividades;
        DbDatos.recorrerFilas(QStringLiteral("SELECT Contador, Descripcion, RegimenIVA FROM "
                                             "[Actividades Directas] WHERE Codigo = ?"),
                              {kCodigo}, [&](const QVector<QVariant>& f) {
                                  actividades << ValoresUnidos(f);
                                  return true;
                              });
        ASSERT_EQ(actividades, QStringList{QStringLiteral("1|Libros | prensa|S")});
    }

    // One entry given from the side field and saved with Ctrl+G.
    void Asentar(Movimientos& v, const Asiento& a) {
        SCOPED_TRACE(a.dia);
        ASSERT_EQ(CampoConFoco(v), 4);
        const QString lado = QString::fromLatin1(a.lado);
        if (v.Cmp(4)->text() != lado) {
            // Down goes into the open list on the item after the one shown.
            TeclaEnFoco(Qt::Key_Down);
            if (lado != u"Gasto") TeclaEnFoco(Qt::Key_Up);
        }
        Intro();
        ASSERT_EQ(v.Cmp(4)->text(), lado);
        ASSERT_EQ(CampoConFoco(v), 5);
        if (a.regimen && a.viaRegimen == Via::Pegado) Pegar(QString::fromLatin1(a.regimen));
        if (a.regimen && a.viaRegimen == Via::Teclas) QTest::keyClicks(v.Cmp(5), QString::fromLatin1(a.regimen));
        EXPECT_EQ(v.Cmp(5)->text(), QString::fromLatin1(a.regimenVisto));
        Intro();
        ASSERT_EQ(CampoConFoco(v), 6);
        EscribirEnFoco(QString::fromLatin1(a.dia));
        ASSERT_EQ(CampoConFoco(v), 7);
        if (a.nombreNuevo)
            guion.responder(
                Respuesta::Si,
                QStringLiteral(" Codigo de Concepto no existe.\n\n¿Desea dar de alta un nuevo Concepto?"),
                {.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo});
        EscribirEnFoco(QStringLiteral("1"));
        ASSERT_EQ(CampoConFoco(v), 8);
        if (a.nombreNuevo)
            EscribirEnFoco(QString::fromLatin1(a.nombreNuevo));
        else
            Intro();
        ASSERT_EQ(CampoConFoco(v), 9);
        EscribirEnFoco(QString());
        ASSERT_EQ(CampoConFoco(v), 20);
        if (a.viaTotal == Via::Pegado) {
            Pegar(QString::fromLatin1(a.total));
            EXPECT_EQ(v.Cmp(20)->text(), QString::fromLatin1(a.total).replace(u'.', u','));
            Intro();
        } else {
            EscribirEnFoco(QString::fromLatin1(a.total));
        }
        v.Cmp(28)->setFocus();
        EscribirEnFoco(QString::fromLatin1(a.tasa));
        EXPECT_EQ(v.Cmp(29)->text().remove(u'.'), QString::fromLatin1(a.base).remove(u'.'));
        EXPECT_EQ(v.Cmp(30)->text().remove(u'.'), QString::fromLatin1(a.cuota).remove(u'.'));
        if (a.cobro) {
            v.Cmp(55)->setFocus();
            EscribirEnFoco(QString::fromLatin1(a.cobro));
            v.Cmp(56)->setFocus();
            EscribirEnFoco(QString::fromLatin1(a.total));
            v.Cmp(57)->setFocus();
            EscribirEnFoco(QStringLiteral("Z"));
        }
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(CampoConFoco(v), 4);
    }
};

// From the main window: a simplified-regime activity described with a "|" picked through the
// activity look-up, a quarter's entries typed and pasted (regimes pasted in other cases, an
// amount pasted with a decimal point), Repeat over a stored cash-criterion entry shown; then the
// second quarter's 303 imported, saved and written, and the third's imported. Every entry is
// stored at its regime, amount and quarter, and the file's boxes are the entries' sums.
TEST_F(RegimenSimplificadoVentanas, EntradasPegadasYRepetidasLleganAl303) {
    AltaLibreria();
    if (HasFatalFailure()) return;
    Principal principal;
    ArrancarPrincipal(principal);
    if (HasFatalFailure()) return;
    {
        AlMostrarse<Movimientos> entradas([&](Movimientos& v) {
            ASSERT_EQ(CampoConFoco(v), 0);
            EscribirEnFoco(kCodigo);
            ASSERT_EQ(CampoConFoco(v), 2);
            {
                AlMostrarse<BrwMnt> actividades([](BrwMnt& b) {
                    EXPECT_EQ(b.DbGrid()->model()->index(0, 1).data().toString(), kActividad);
                    QTest::keyClick(b.DbGrid(), Qt::Key_Return);
                });
                Intro();
                EXPECT_TRUE(actividades.vista);
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
            EXPECT_EQ(v.Cmp(52)->text(), kActividad);
            ASSERT_EQ(CampoConFoco(v), 3);
            Intro();
            EXPECT_EQ(v.Cmp(5)->text(), QStringLiteral("Simplificado"));
            for (const Asiento& a : kAsientos) {
                Asentar(v, a);
                if (HasFatalFailure()) return;
            }
            // The cash-criterion sale shown, then Repeat of the last sale saved.
            TeclaEnFoco(Qt::Key_F5);
            EXPECT_EQ(v.Cmp(6)->text(), QStringLiteral("15-03"));
            EXPECT_EQ(v.Cmp(55)->text(), QStringLiteral("20-04"));
            EXPECT_EQ(v.Cmp(57)->text(), QStringLiteral("Z"));
            ASSERT_EQ(CampoConFoco(v), 4);
            TeclaEnFoco(Qt::Key_R, Qt::ControlModifier);
            ASSERT_EQ(CampoConFoco(v), 6);
            EXPECT_EQ(v.Cmp(20)->text(), QStringLiteral("0,00"));
            EXPECT_EQ(v.Cmp(55)->text(), QString());
            EXPECT_EQ(v.Cmp(57)->text(), QString());
            EscribirEnFoco(QStringLiteral("0307"));
            ASSERT_EQ(CampoConFoco(v), 20);
            EscribirEnFoco(QStringLiteral("726"));
            TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
            EXPECT_EQ(CampoConFoco(v), 4);
            // The first Esc closes the side's open list, the second leaves.
            TeclaEnFoco(Qt::Key_Escape);
            TeclaEnFoco(Qt::Key_Escape);
            EXPECT_FALSE(v.isVisible());
        });
        PulsarOpcion(principal, QStringLiteral("LbOp(1)"));
        EXPECT_TRUE(entradas.vista);
    }
    EXPECT_EQ(FilasDeCodigo(kCodigo, "Movimientos",
                            "Left(Fecha, 10), TipoIG, RegimenIva, ImporteFactura, PorcentajeIva1, "
                            "BaseImponible1, CuotaIva1, ClaveCriterioCaja, "
                            "Left(FechaCobroCriterioCaja, 10), ImporteCriterioCaja, NumeroActividad"),
              kFilas);

    // The first quarter's 303 was never filed: asked each time the second is opened.
    const auto sinPrimero = [&] {
        guion.responder(Respuesta::Si,
                        QStringLiteral("La declaración del periodo anterior no esta realizada, desea continuar."),
                        {.titulo = QStringLiteral("Información"),
                         .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    };
    sinPrimero();
    AbrirImpreso(principal, QStringLiteral("303"), QStringLiteral("2"), kCodigo, [&](VentanaImpreso& f) {
        ImportarEnVentana(f);
        f.Accion(QStringLiteral("Menu(25)"))->trigger();
        EXPECT_EQ(f.EstadoCambios(), 0);
    });
    const auto guardados = GuardadosImpreso(kCodigo, QStringLiteral("303E"), QStringLiteral("2"));
    for (const Casilla& c : kSegundo) {
        SCOPED_TRACE(c.oficial);
        EXPECT_DOUBLE_EQ(guardados.value({c.hoja, c.numero}).first, c.valor) << c.numero;
    }

    DirectorioPrueba envios;
    QString ruta;
    sinPrimero();
    AbrirImpreso(principal, QStringLiteral("303"), QStringLiteral("2"), kCodigo,
                 [&](VentanaImpreso& f) { ruta = GrabarTelematico(f, envios.ruta()); });
    ASSERT_FALSE(ruta.isEmpty()) << guion.textos().join(u'\n').toStdString();
    const QByteArray fichero = LeerBytes(ruta);
    const QMap<QString, QString> pagina = PaginaDe303(fichero);
    for (const Casilla& c : kSegundo) {
        if (!*c.oficial) continue;
        SCOPED_TRACE(c.oficial);
        EXPECT_EQ(pagina.value(QString::fromLatin1(c.oficial)),
                  ImporteOficial(c.valor, c.numero == 2 ? 5 : 17, 2));
    }
    const QMap<QString, QString> resultado = PaginaDe303(fichero, QStringLiteral("03"));
    for (const auto& [oficial, valor] : kFicheroResultado)
        EXPECT_EQ(resultado.value(QString::fromLatin1(oficial)), QString::fromLatin1(valor)) << oficial;

    // The repeated sale is the third quarter's.
    AbrirImpreso(principal, QStringLiteral("303"), QStringLiteral("3"), kCodigo, [&](VentanaImpreso& f) {
        ImportarEnVentana(f);
        EXPECT_DOUBLE_EQ(f.Impreso().campo(1, 1).ValorNume, 600);
        EXPECT_DOUBLE_EQ(f.Impreso().campo(1, 3).ValorNume, 126);
    });

    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
}

} // namespace regimen_simplificado_ventanas
