#include "escenario_ventanas.h"

#include "core/principal.h"
#include "forms/import/importar_190.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/registrar_salida.h"
#include "taxpayers/perceptores.h"
#include "taxpayers/ventanas_ficheros.h"

#include <QFile>
#include <QListWidget>
#include <QMap>
#include <cmath>
#include <memory>
#include <poppler-qt6.h>
#include <span>

// Named apart: the test files of this folder share one unit.
namespace retenciones_anyo {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioRetencionesAnyo =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("RET-2016");

// An expense entry with a withholding as it is typed: day (ddmm), class as the list shows it,
// concept number and, the first time, its name; the payee's NIF and, the first time, the name
// the new supplier gets; the total, the withholding and the VAT rate typed. Then what the window
// works back and stores: base, quota and withholding.
struct Apunte {
    const char* dia;
    const char* clase;
    const char* concepto;
    const char* nombreConcepto; // nullptr: the concept exists
    const char* nif;
    const char* nombreProveedor; // nullptr: the supplier exists
    const char* total;
    const char* retencion;
    const char* tasa;
    double base, cuota, retenido;
};

// The shop's year, worked by hand. The window works the base back from the total plus the
// withholding over 1 + the VAT rate:
//   payrolls (no VAT): 11111111H 2.000,00 gross, 15 % withheld 300,00, paid 1.700,00; twice in
//     the first quarter, once in each other; 22222222J 1.500,00, 10 % withheld 150,00, paid
//     1.350,00, once a quarter;
//   professionals at 15 % (art. 95.1 RIRPF 2016, B12345674): 1.000,00 + 210,00 VAT - 150,00 =
//     1.060,00; 2.000,00 + 420,00 - 300,00 = 2.120,00;
//   a new professional at 7 % (the same article, 33333333P): 800,00 + 168,00 - 56,00 = 912,00;
//     1.200,00 + 252,00 - 84,00 = 1.368,00; 500,00 + 105,00 - 35,00 = 570,00;
//   a professional's invoice without withholding (44444444A): 500,00 + 105,00 = 605,00;
//   rents at 19 % (art. 100 RIRPF), a quarter at a time: premises of 55555555K 3.000,00 + 630,00
//     - 570,00 = 3.060,00; premises of B76543214 1.800,00 + 378,00 - 342,00 = 1.836,00; a
//     refund of B76543214 in March, -100,00 - 21,00 + 19,00 = -102,00; and in December a
//     former lessor's refund of last year's rent, without withholding, -300,00 - 63,00 = -363,00.
const Apunte kAnyo[] = {
    // First quarter.
    {"3101", "Empleados", "1", "SUELDOS", "11111111H", "LOPEZ RUIZ JUAN", "1700", "300", "0", 2000,
     0, 300},
    {"2902", "Empleados", "1", nullptr, "11111111H", nullptr, "1700", "300", "0", 2000, 0, 300},
    {"3103", "Empleados", "1", nullptr, "22222222J", "MARTIN SANZ ROSA", "1350", "150", "0", 1500,
     0, 150},
    {"1501", "Profesionales", "2", "HONORARIOS", "B12345674", "ASESORES DEL NORTE SL", "1060",
     "150", "21", 1000, 210, 150},
    {"1002", "Profesionales", "2", nullptr, "33333333P", "GIL PRADO LUIS", "912", "56", "21", 800,
     168, 56},
    {"0303", "Profesionales", "2", nullptr, "44444444A", "DIAZ MORA EVA", "605", "", "21", 500, 105,
     0},
    {"0101", "Alquileres", "3", "ALQUILER LOCAL", "55555555K", "VEGA SOTO PEDRO", "3060", "570",
     "21", 3000, 630, 570},
    {"0101", "Alquileres", "3", nullptr, "B76543214", "INMUEBLES DEL SUR SL", "1836", "342", "21",
     1800, 378, 342},
    {"1503", "Alquileres", "3", nullptr, "B76543214", nullptr, "102-", "19-", "21", -100, -21, -19},
    // Second quarter.
    {"3004", "Empleados", "1", nullptr, "11111111H", nullptr, "1700", "300", "0", 2000, 0, 300},
    {"3004", "Empleados", "1", nullptr, "22222222J", nullptr, "1350", "150", "0", 1500, 0, 150},
    {"2005", "Profesionales", "2", nullptr, "33333333P", nullptr, "1368", "84", "21", 1200, 252,
     84},
    {"0104", "Alquileres", "3", nullptr, "55555555K", nullptr, "3060", "570", "21", 3000, 630, 570},
    {"0104", "Alquileres", "3", nullptr, "B76543214", nullptr, "1836", "342", "21", 1800, 378, 342},
    // Third quarter.
    {"3107", "Empleados", "1", nullptr, "11111111H", nullptr, "1700", "300", "0", 2000, 0, 300},
    {"3107", "Empleados", "1", nullptr, "22222222J", nullptr, "1350", "150", "0", 1500, 0, 150},
    {"1409", "Profesionales", "2", nullptr, "B12345674", nullptr, "2120", "300", "21", 2000, 420,
     300},
    {"0107", "Alquileres", "3", nullptr, "55555555K", nullptr, "3060", "570", "21", 3000, 630, 570},
    {"0107", "Alquileres", "3", nullptr, "B76543214", nullptr, "1836", "342", "21", 1800, 378, 342},
    // Fourth quarter.
    {"3010", "Empleados", "1", nullptr, "11111111H", nullptr, "1700", "300", "0", 2000, 0, 300},
    {"3010", "Empleados", "1", nullptr, "22222222J", nullptr, "1350", "150", "0", 1500, 0, 150},
    {"1811", "Profesionales", "2", nullptr, "33333333P", nullptr, "570", "35", "21", 500, 105, 35},
    {"0110", "Alquileres", "3", nullptr, "55555555K", nullptr, "3060", "570", "21", 3000, 630, 570},
    {"0110", "Alquileres", "3", nullptr, "B76543214", nullptr, "1836", "342", "21", 1800, 378, 342},
    {"2012", "Alquileres", "3", nullptr, "66666666Q", "ROMERO PAZ ANA", "363-", "", "21", -300, -63,
     0},
};

// The class codes the list texts stand for.
QString CodigoClase(const char* clase) {
    const QString c = QString::fromLatin1(clase);
    return c == u"Empleados"    ? QStringLiteral("E")
           : c == u"Alquileres" ? QStringLiteral("A")
                                : QStringLiteral("F");
}

// A payee as typed in the payee window, its figures the year's entries above:
//   11111111H, key A: 5 payrolls of 2.000,00 = 10.000,00, withheld 5 x 300,00 = 1.500,00;
//   22222222J, key A: 4 x 1.500,00 = 6.000,00, withheld 4 x 150,00 = 600,00;
//   B12345674, key G subkey 01 (the general rate): 1.000,00 + 2.000,00, withheld 150 + 300;
//   33333333P, key G subkey 03 (a professional's first years): 800 + 1.200 + 500 = 2.500,00,
//     withheld 56 + 84 + 35 = 175,00.
// The invoice without withholding makes no payee.
struct Perceptor {
    const char* nif;
    const char* nombre;
    const char* clave;
    const char* subclave;
    const char* percepcion;
    const char* retencion;
    double percibido, retenido;
};
const Perceptor kPerceptores[] = {
    {"11111111H", "LOPEZ RUIZ JUAN", "A", "", "10000", "1500", 10000, 1500},
    {"22222222J", "MARTIN SANZ ROSA", "A", "", "6000", "600", 6000, 600},
    {"B12345674", "ASESORES DEL NORTE SL", "G", "01", "3000", "450", 3000, 450},
    {"33333333P", "GIL PRADO LUIS", "G", "03", "2500", "175", 2500, 175},
};

// An official box of a return: our form's box on page 1, the agency's code and the value.
struct Casilla {
    int numero;
    const char* oficial;
    double valor;
};

// A quarter's return opened from its label in the main window, and the boxes its import gives.
struct Trimestral {
    int etiqueta;
    const char* modelo;  // our form
    const char* oficial; // the agency's model
    const char* periodo;
    QList<Casilla> casillas;
};

// The 111 of each quarter: [01] employees, [02] their payrolls, [03] withheld; [07] professionals
// with a withholding, [08] their bases, [09] withheld; [28] = [03] + [09], and [30] = [28] with
// nothing paid before.
//   Q1: 2 employees (11111111H with two payrolls counts once), 2.000 + 2.000 + 1.500 = 5.500,00,
//       300 + 300 + 150 = 750,00; 2 professionals (the invoice without withholding is not
//       counted), 1.000 + 800 = 1.800,00, 150 + 56 = 206,00; 956,00.
//   Q2: 2.000 + 1.500 = 3.500,00, 300 + 150 = 450,00; 33333333P 1.200,00, 84,00; 534,00.
//   Q3: 3.500,00, 450,00; B12345674 2.000,00, 300,00; 750,00.
//   Q4: 3.500,00, 450,00; 33333333P 500,00, 35,00; 485,00.
// The year: [02] + [08] = 5.500 + 1.800 + 3.500 + 1.200 + 3.500 + 2.000 + 3.500 + 500 =
// 21.500,00 and [03] + [09] = 2.725,00, the payees' 10.000 + 6.000 + 3.000 + 2.500 and
// 1.500 + 600 + 450 + 175.
// The 115 of each quarter: [01] 2 lessors, [02] the rents' bases, [03] withheld, [04] nothing
// before, [05] = [03].
//   Q1: 3.000 + 1.800 - 100 (the refund) = 4.700,00; 570 + 342 - 19 = 893,00.
//   Q2 and Q3: 3.000 + 1.800 = 4.800,00; 570 + 342 = 912,00.
//   Q4: 3 lessors, the refund's counted; 3.000 + 1.800 - 300 = 4.500,00; 912,00.
// The year: 18.800,00 and 3.629,00, the lessors' 12.000 + 7.100 - 300 and 2.280 + 1.349.
const Trimestral kTrimestrales[] = {
    {9,
     "110",
     "111",
     "1",
     {{1, "01", 2},
      {2, "02", 5500},
      {3, "03", 750},
      {7, "07", 2},
      {8, "08", 1800},
      {9, "09", 206},
      {22, "28", 956},
      {24, "30", 956}}},
    {10,
     "115",
     "115",
     "1",
     {{1, "01", 2}, {2, "02", 4700}, {3, "03", 893}, {4, "04", 0}, {5, "05", 893}}},
    {9,
     "110",
     "111",
     "2",
     {{1, "01", 2},
      {2, "02", 3500},
      {3, "03", 450},
      {7, "07", 1},
      {8, "08", 1200},
      {9, "09", 84},
      {22, "28", 534},
      {24, "30", 534}}},
    {9,
     "110",
     "111",
     "3",
     {{1, "01", 2},
      {2, "02", 3500},
      {3, "03", 450},
      {7, "07", 1},
      {8, "08", 2000},
      {9, "09", 300},
      {22, "28", 750},
      {24, "30", 750}}},
    {9,
     "110",
     "111",
     "4",
     {{1, "01", 2},
      {2, "02", 3500},
      {3, "03", 450},
      {7, "07", 1},
      {8, "08", 500},
      {9, "09", 35},
      {22, "28", 485},
      {24, "30", 485}}},
    {10,
     "115",
     "115",
     "2",
     {{1, "01", 2}, {2, "02", 4800}, {3, "03", 912}, {4, "04", 0}, {5, "05", 912}}},
    {10,
     "115",
     "115",
     "3",
     {{1, "01", 2}, {2, "02", 4800}, {3, "03", 912}, {4, "04", 0}, {5, "05", 912}}},
    {10,
     "115",
     "115",
     "4",
     // The December refund of a lessor whose rents bore no withholding is the 347's, not the 115's.
     {{1, "01", 2}, {2, "02", 4800}, {3, "03", 912}, {4, "04", 0}, {5, "05", 912}}},
};

// A supplier made in the entry window, and what leaving the taxpayer added up for it: purchases
// (total plus withholding) or, for a lessor, the rents' bases and withholdings.
//   11111111H and 22222222J payrolls only, outside the 347: 0; B12345674 and 33333333P fees that
//   bore a withholding only, which the 190 declares, outside the 347 too (art. 33.2 of Real
//   Decreto 1065/2007): 0; 44444444A, whose invoice bore none, 605,00;
//   55555555K 4 x 3.000,00 = 12.000,00 withheld 4 x 570,00 = 2.280,00;
//   B76543214 4 x 1.800,00 - 100,00 = 7.100,00 withheld 4 x 342,00 - 19,00 = 1.349,00;
//   66666666Q the refund, -300,00, nothing withheld.
struct Proveedor {
    const char* nif;
    const char* nombre;
    double compras, alquiler, retenido;
};
const Proveedor kProveedores[] = {
    // Payrolls are declared in the 190, never in the 347's volume.
    {"11111111H", "LOPEZ RUIZ JUAN", 0, 0, 0},
    {"22222222J", "MARTIN SANZ ROSA", 0, 0, 0},
    // Fees that bore a withholding are the 190's too.
    {"B12345674", "ASESORES DEL NORTE SL", 0, 0, 0},
    {"33333333P", "GIL PRADO LUIS", 0, 0, 0},
    {"44444444A", "DIAZ MORA EVA", 605, 0, 0},
    {"55555555K", "VEGA SOTO PEDRO", 0, 12000, 2280},
    {"B76543214", "INMUEBLES DEL SUR SL", 0, 7100, 1349},
    {"66666666Q", "ROMERO PAZ ANA", 0, -300, 0},
};

// The lessors of the 180, in the order the entry window made them: the year's rents typed.
//   55555555K 4 x 3.000,00 = 12.000,00, withheld 4 x 570,00 = 2.280,00;
//   B76543214 4 x 1.800,00 - 100,00 (the March refund) = 7.100,00, withheld 4 x 342,00 - 19,00 =
//     1.349,00;
// 66666666Q, whose December refund bore no withholding, is a lessor of the 347, not of the 180.
struct Arrendador {
    const char* nif;
    const char* nombre;
    double base, retenido;
};
const Arrendador kArrendadores[] = {
    {"55555555K", "VEGA SOTO PEDRO", 12000, 2280},
    {"B76543214", "INMUEBLES DEL SUR SL", 7100, 1349},
};

// The shop's expenses by quarter, as leaving the taxpayer added them up: the bases.
//   Q1: 2.000 + 2.000 + 1.500 + 1.000 + 800 + 500 + 3.000 + 1.800 - 100 = 12.500,00;
//   Q2: 2.000 + 1.500 + 1.200 + 3.000 + 1.800 = 9.500,00;
//   Q3: 2.000 + 1.500 + 2.000 + 3.000 + 1.800 = 10.300,00;
//   Q4: 2.000 + 1.500 + 500 + 3.000 + 1.800 - 300 = 8.500,00.
const double kGastosTrimestre[] = {12500, 9500, 10300, 8500};

class RetencionesAnyo : public EscenarioVentanas {
protected:
    RetencionesAnyo() : EscenarioVentanas(kCodigo) {
        RegistrarVentanasFicheros();
        RegistrarVentanaImpreso();
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }

    // The taxpayer, its shop, and the payees typed in the payee window, one new record each
    // (Ctrl+N) saved with Ctrl+G.
    void AltaConPerceptores() {
        AltaTienda([&](EntradaDatos& contribuyente) {
            guion.responder(Respuesta::Si,
                            QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                            kNuevo);
            EnCarpeta<Perceptores>(contribuyente, 10, [&](Perceptores& w) {
                bool primero = true;
                for (const Perceptor& p : kPerceptores) {
                    SCOPED_TRACE(p.nif);
                    if (!primero) {
                        w.Cmp(1)->setFocus();
                        TeclaEnFoco(Qt::Key_N, Qt::ControlModifier);
                    }
                    primero = false;
                    // Field after field with Enter, as the user goes: the address, the accrual
                    // year and Ceuta or Melilla passed; saved from the withholding.
                    w.Cmp(0)->setFocus();
                    const QMap<int, QString> tecleados = {{0, QString::fromLatin1(p.nif)},
                                                          {1, QString::fromLatin1(p.nombre)},
                                                          {11, QString::fromLatin1(p.clave)},
                                                          {12, QString::fromLatin1(p.subclave)},
                                                          {15, QString::fromLatin1(p.percepcion)},
                                                          {16, QString::fromLatin1(p.retencion)}};
                    for (int i = 0; i <= 16; ++i) {
                        SCOPED_TRACE(i);
                        ASSERT_EQ(::CampoConFoco(w, 57), i);
                        if (i == 16) {
                            Teclear(w.Cmp(i), tecleados.value(i));
                        } else if (tecleados.contains(i)) {
                            EscribirEnFoco(tecleados.value(i));
                        } else {
                            Intro();
                        }
                    }
                    TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
                }
                w.LbOp_Click(0);
            });
        });
    }

    // One entry typed from the side field, its class chosen from the list, and saved with
    // Ctrl+G.
    void AsentarRetencion(Movimientos& v, const Apunte& a) {
        SCOPED_TRACE(QStringLiteral("%1 %2")
                         .arg(QString::fromLatin1(a.dia), QString::fromLatin1(a.nif))
                         .toStdString());
        ASSERT_EQ(CampoConFoco(v), 4);
        if (v.Cmp(4)->text() != u"Gasto") {
            // Down goes into the side's open list on the item after "Ingreso".
            ASSERT_TRUE(v.LsCmp()->isVisible());
            TeclaEnFoco(Qt::Key_Down);
            ASSERT_EQ(QApplication::focusWidget(), v.LsCmp());
        }
        Intro();
        ASSERT_EQ(v.Cmp(4)->text(), QStringLiteral("Gasto"));
        ASSERT_EQ(CampoConFoco(v), 5);
        Intro();
        ASSERT_EQ(CampoConFoco(v), 6);
        EscribirEnFoco(QString::fromLatin1(a.dia));
        ASSERT_EQ(CampoConFoco(v), 7);
        if (a.nombreConcepto)
            guion.responder(
                Respuesta::Si,
                QStringLiteral(
                    " Codigo de Concepto no existe.\n\n¿Desea dar de alta un nuevo Concepto?"),
                {.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo});
        EscribirEnFoco(QString::fromLatin1(a.concepto));
        ASSERT_EQ(CampoConFoco(v), 8);
        if (a.nombreConcepto)
            EscribirEnFoco(QString::fromLatin1(a.nombreConcepto));
        else
            Intro();
        ASSERT_EQ(CampoConFoco(v), 9);
        if (a.nombreProveedor) {
            guion.responder(Respuesta::Si,
                            QStringLiteral(" No existe un Cliente-Proveedor con este NIF.\n\n"
                                           "¿Desea dar de alta un nuevo Cliente/Proveedor?"),
                            {.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo});
            EscribirEnFoco(QString::fromLatin1(a.nif));
            ASSERT_EQ(CampoConFoco(v), 10);
            EscribirEnFoco(QString::fromLatin1(a.nombreProveedor));
            // The address is left empty.
            for (int i = 11; i <= 19 && CampoConFoco(v) != 20; ++i)
                Intro();
        } else {
            EscribirEnFoco(QString::fromLatin1(a.nif));
        }
        ASSERT_EQ(CampoConFoco(v), 20);
        EscribirEnFoco(QString::fromLatin1(a.total));
        ASSERT_EQ(CampoConFoco(v), 21);
        EscribirEnFoco(QString::fromLatin1(a.retencion));
        ASSERT_EQ(CampoConFoco(v), 22);
        ElegirClase(v, QString::fromLatin1(a.clase));
        ASSERT_EQ(v.Cmp(22)->text(), QString::fromLatin1(a.clase));
        // On past the invoice's date (the day's), series, number, register number and comment.
        for (int i = 23; i <= 27; ++i) {
            ASSERT_EQ(CampoConFoco(v), i);
            Intro();
        }
        ASSERT_EQ(CampoConFoco(v), 28);
        EscribirEnFoco(QString::fromLatin1(a.tasa));
        EXPECT_DOUBLE_EQ(ImporteDe(v.Cmp(29)->text().remove(u'.')).aDouble(), a.base);
        EXPECT_DOUBLE_EQ(ImporteDe(v.Cmp(30)->text().remove(u'.')).aDouble(), a.cuota);
        EXPECT_DOUBLE_EQ(ImporteDe(v.Cmp(21)->text().remove(u'.')).aDouble(), a.retenido);
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(CampoConFoco(v), 4);
    }

    // The class from the field's list: Down goes into it, the arrows move to the one wanted,
    // Enter takes it.
    static void ElegirClase(Movimientos& v, const QString& clase) {
        TeclaEnFoco(Qt::Key_Down);
        ASSERT_EQ(QApplication::focusWidget(), v.LsCmp());
        ElegirEnLista(v.LsCmp(), clase);
    }

    // In a field's list with the focus, the arrows to the text wanted, and Enter.
    static void ElegirEnLista(QListWidget* lista, const QString& texto) {
        const QList<QListWidgetItem*> hallados = lista->findItems(texto, Qt::MatchExactly);
        ASSERT_EQ(hallados.size(), 1) << texto.toStdString();
        const int destino = lista->row(hallados.first());
        while (lista->currentRow() != destino) {
            const int antes = lista->currentRow();
            TeclaEnFoco(antes < destino ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(lista->currentRow(), antes);
        }
        Intro();
    }

    // Entries typed in the entry window for the shop, which is left afterwards.
    void TeclearApuntes(std::span<const Apunte> apuntes) {
        Movimientos v;
        v.show();
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        ASSERT_EQ(CampoConFoco(v), 0);
        EscribirEnFoco(kCodigo);
        ASSERT_EQ(CampoConFoco(v), 2);
        {
            AlMostrarse<BrwMnt> actividades(
                [](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
            Intro();
            EXPECT_TRUE(actividades.vista);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
        ASSERT_EQ(CampoConFoco(v), 3);
        Intro();
        for (const Apunte& a : apuntes) {
            AsentarRetencion(v, a);
            if (HasFatalFailure()) return;
        }
        v.LbOp_Click(0);
        EXPECT_FALSE(v.isVisible());
    }

    // A withholding return of a quarter opened from its label in the main window, imported and
    // saved; with texto, written through the output dialog too. The boxes shown after the
    // import, and the file's text.
    void Presentar(Principal& principal, const Trimestral& t, QList<double>& mostrados,
                   QString* texto = nullptr) {
        ASSERT_NE(principal.LbOp(t.etiqueta), nullptr);
        ASSERT_TRUE(principal.LbOp(t.etiqueta)->isEnabled());
        QString ruta;
        AbrirPeriodoDesdePrincipal(
            kCodigo, QString::fromLatin1(t.modelo), QString::fromLatin1(t.periodo),
            [&] { PulsarOpcion(principal, Opciones::ClaveLbOp(t.etiqueta)); },
            [&](VentanaImpreso& f) {
                ImportarEnVentana(f);
                for (const Casilla& c : t.casillas)
                    mostrados << f.Impreso().campo(1, c.numero).ValorNume;
                f.Accion(QStringLiteral("Menu(25)"))->trigger();
                EXPECT_EQ(f.EstadoCambios(), 0);
                if (texto) ruta = GrabarTelematico(f, destino.ruta());
            });
        if (HasFatalFailure() || !texto) return;
        QFile f(ruta);
        DelDuenoSolo(f);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        *texto = QString::fromLatin1(f.readAll());
    }

    // The taxpayer's figures, for the owner alone.
    static void DelDuenoSolo(const QFile& f) {
        EXPECT_EQ(f.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::Permissions())
            << f.permissions().toInt();
    }

    // The first page's record of a return read back against the agency's design: the
    // declarant, the year and period, and each box at its position.
    static void LeerPagina(const QString& texto, const QString& oficial, const QString& periodo,
                           const QList<Casilla>& esperadas) {
        const QList<CampoOficial> campos =
            LeerRegistroOficial(oficial + QStringLiteral("_page01.csv"));
        const QString marco = oficial + QStringLiteral("02016") + periodo + QStringLiteral("0000>");
        EXPECT_TRUE(texto.startsWith(u"<T" + marco + u"<AUX>")) << texto.left(40).toStdString();
        EXPECT_TRUE(texto.endsWith(u"</T" + marco + u"\r\n")) << texto.right(40).toStdString();
        const qsizetype inicio = texto.indexOf(u"<T" + oficial + u"01000>");
        ASSERT_GE(inicio, 0) << texto.toStdString();
        const QString registro = texto.mid(inicio, LongitudRegistro(campos));
        ASSERT_EQ(registro.size(), LongitudRegistro(campos));
        int leidas = 0;
        for (const CampoOficial& campo : campos) {
            const QString valor = registro.mid(campo.pos - 1, campo.len);
            if (campo.descripcion == u"Identificación. Sujeto pasivo. NIF") {
                EXPECT_EQ(valor.toStdString(), "12345678Z");
            } else if (campo.descripcion.startsWith(
                           u"Identificación. Sujeto pasivo. Denominación") ||
                       campo.descripcion.startsWith(u"Identificación. Sujeto pasivo. Razón")) {
                // The surname typed, and in the 115's one field the name after it.
                EXPECT_TRUE(valor.startsWith(u"GARCIA")) << valor.toStdString();
                EXPECT_EQ(valor.contains(u"ANA"), oficial == u"115") << valor.toStdString();
            } else if (campo.descripcion == u"Identificación. Sujeto pasivo. Nombre") {
                EXPECT_EQ(valor.trimmed().toStdString(), "ANA");
            } else if (campo.descripcion == u"Identificación. Ejercicio") {
                EXPECT_EQ(valor.toStdString(), "2016");
            } else if (campo.descripcion == u"Identificación. Periodo") {
                EXPECT_EQ(valor, periodo) << valor.toStdString();
            }
            for (const Casilla& c : esperadas) {
                if (campo.casilla != QString::fromLatin1(c.oficial)) continue;
                SCOPED_TRACE(c.oficial);
                EXPECT_EQ(valor.toStdString(),
                          ImporteOficial(c.valor, campo.len,
                                         std::max(DecimalesOficiales(campo.contenido), 0))
                              .toStdString());
                ++leidas;
            }
        }
        EXPECT_EQ(leidas, esperadas.size());
    }

    // A return's stored boxes of page 1, as shown.
    static void ComprobarGuardados(const QString& modelo, const QString& periodo,
                                   const QList<Casilla>& casillas, const QList<double>& mostrados) {
        ASSERT_EQ(mostrados.size(), casillas.size());
        const QHash<int, double> guardados = GuardadosHoja(kCodigo, modelo + u'E', periodo, 1);
        for (qsizetype i = 0; i < casillas.size(); ++i) {
            SCOPED_TRACE(casillas[i].oficial);
            EXPECT_DOUBLE_EQ(mostrados[i], casillas[i].valor);
            ASSERT_TRUE(guardados.contains(casillas[i].numero));
            EXPECT_DOUBLE_EQ(guardados.value(casillas[i].numero), casillas[i].valor);
        }
    }

    // The entries stored, in the order typed.
    static void ComprobarApuntes() {
        QList<QVector<QVariant>> filas;
        DbDatos.recorrerFilas(
            QStringLiteral(
                "SELECT Fecha, TipoIG, ClaseMov, NifClienteProveedor, BaseImponible1, "
                "CuotaIva1, Retencion, ImporteFactura, NumConcepto, FechaFactura FROM Movimientos "
                "WHERE Codigo = ? ORDER BY Contador"),
            {kCodigo}, [&](const QVector<QVariant>& f) {
                filas << f;
                return true;
            });
        ASSERT_EQ(filas.size(), std::ssize(kAnyo));
        for (qsizetype i = 0; i < filas.size(); ++i) {
            const Apunte& a = kAnyo[i];
            const QVector<QVariant>& f = filas[i];
            SCOPED_TRACE(QStringLiteral("%1 %2")
                             .arg(QString::fromLatin1(a.dia), QString::fromLatin1(a.nif))
                             .toStdString());
            const QString dia = QString::fromLatin1(a.dia);
            const QDate fecha(2016, dia.right(2).toInt(), dia.left(2).toInt());
            EXPECT_EQ(f[0].toDate(), fecha);
            EXPECT_EQ(f[9].toDate(), fecha);
            EXPECT_EQ(f[1].toString(), QStringLiteral("G"));
            EXPECT_EQ(f[2].toString(), CodigoClase(a.clase));
            EXPECT_EQ(f[3].toString(), QString::fromLatin1(a.nif));
            EXPECT_DOUBLE_EQ(DineroGuardado(f[4]), a.base);
            EXPECT_DOUBLE_EQ(DineroGuardado(f[5]), a.cuota);
            EXPECT_DOUBLE_EQ(DineroGuardado(f[6]), a.retenido);
            EXPECT_DOUBLE_EQ(DineroGuardado(f[7]), a.base + a.cuota - a.retenido);
            EXPECT_EQ(f[8].toInt(), QString::fromLatin1(a.concepto).toInt());
        }
    }

    // The suppliers made in the entry window, and what leaving the taxpayer added up.
    static void ComprobarProveedores() {
        QHash<QString, QVector<QVariant>> filas;
        DbDatos.recorrerFilas(
            QStringLiteral("SELECT Nif, Nombre, VolumenCompras, ArrendadoAlquiler, "
                           "ArrendadoRetencion FROM ClientesProveedores WHERE Codigo = ?"),
            {kCodigo}, [&](const QVector<QVariant>& f) {
                filas.insert(f[0].toString(), f);
                return true;
            });
        ASSERT_EQ(filas.size(), std::ssize(kProveedores));
        for (const Proveedor& p : kProveedores) {
            SCOPED_TRACE(p.nif);
            const QVector<QVariant> f = filas.value(QString::fromLatin1(p.nif));
            ASSERT_EQ(f.size(), 5);
            EXPECT_EQ(f[1].toString(), QString::fromLatin1(p.nombre));
            EXPECT_DOUBLE_EQ(DineroGuardado(f[2]), p.compras);
            EXPECT_DOUBLE_EQ(DineroGuardado(f[3]), p.alquiler);
            EXPECT_DOUBLE_EQ(DineroGuardado(f[4]), p.retenido);
        }
    }

    // The payees stored as typed.
    static void ComprobarPerceptores() {
        QHash<QString, QVector<QVariant>> filas;
        DbDatos.recorrerFilas(
            QStringLiteral(
                "SELECT Nif, Nombre, ClavePercepcion, SubClave, Percepcion, Retencion FROM "
                "Perceptores190 WHERE Codigo = ?"),
            {kCodigo}, [&](const QVector<QVariant>& f) {
                filas.insert(f[0].toString(), f);
                return true;
            });
        ASSERT_EQ(filas.size(), std::ssize(kPerceptores));
        for (const Perceptor& p : kPerceptores) {
            SCOPED_TRACE(p.nif);
            const QVector<QVariant> f = filas.value(QString::fromLatin1(p.nif));
            ASSERT_EQ(f.size(), 6);
            EXPECT_EQ(f[1].toString(), QString::fromLatin1(p.nombre));
            EXPECT_EQ(f[2].toString(), QString::fromLatin1(p.clave));
            EXPECT_EQ(f[3].toString().trimmed(), QString::fromLatin1(p.subclave));
            EXPECT_DOUBLE_EQ(DineroGuardado(f[4]), p.percibido);
            EXPECT_DOUBLE_EQ(DineroGuardado(f[5]), p.retenido);
        }
    }

    // A yearly informative return opened from its label in the main window, imported, saved and
    // written through the output dialog; the file's records, without their line ends.
    QStringList PresentarAnual(Principal& principal, int etiqueta, const QString& modelo,
                               int hojas) {
        [&] {
            ASSERT_NE(principal.LbOp(etiqueta), nullptr);
            ASSERT_TRUE(principal.LbOp(etiqueta)->isEnabled());
        }();
        if (HasFatalFailure()) return {};
        QString ruta;
        AbrirDesdePrincipal(
            kCodigo, modelo, hojas, [&] { PulsarOpcion(principal, Opciones::ClaveLbOp(etiqueta)); },
            [&](VentanaImpreso& f) {
                ImportarEnVentana(f);
                f.Accion(QStringLiteral("Menu(25)"))->trigger();
                EXPECT_EQ(f.EstadoCambios(), 0);
                ruta = GrabarTelematico(f, destino.ruta());
            });
        QFile f(ruta);
        DelDuenoSolo(f);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no file: " << ruta.toStdString();
            return {};
        }
        QStringList registros;
        for (const QByteArray& linea : f.readAll().split('\n'))
            if (!linea.isEmpty())
                registros << QString::fromLatin1(linea.endsWith('\r') ? linea.chopped(1) : linea);
        return registros;
    }

    // A record's fields by position, as the agency's design cuts them, up to hasta (the 2017
    // design read for the 2016 return agrees with it only so far).
    static QMap<int, QString> Campos(const QString& registro, const char* diseno, int hasta = 500) {
        QMap<int, QString> r;
        for (const CampoOficial& c : LeerRegistroOficial(QString::fromLatin1(diseno)))
            if (c.pos + c.len - 1 <= hasta) r[c.pos] = registro.mid(c.pos - 1, c.len);
        return r;
    }

    // An amount with its sign position: "N" for a negative, else a blank, then the digits.
    static QString ConSigno(double valor, int longitud) {
        return (valor < 0 ? QStringLiteral("N") : QStringLiteral(" ")) +
               ImporteOficial(std::fabs(valor), longitud - 1, 2);
    }

    // The declarant's record: the year, the taxpayer typed, the count and the totals.
    static void LeerDeclarante(const QMap<int, QString>& d, const char* modelo, int cuantos,
                               double base, double retenido) {
        EXPECT_EQ(d.value(1), QStringLiteral("1"));
        EXPECT_EQ(d.value(2), QString::fromLatin1(modelo));
        EXPECT_EQ(d.value(5), QStringLiteral("2016"));
        EXPECT_EQ(d.value(9), QStringLiteral("12345678Z"));
        EXPECT_TRUE(d.value(18).startsWith(u"GARCIA")) << d.value(18).toStdString();
        EXPECT_EQ(d.value(136), ImporteOficial(cuantos, 9, 0));
        EXPECT_EQ(d.value(145), ConSigno(base, 16));
        EXPECT_EQ(d.value(161), ImporteOficial(retenido, 15, 2));
    }

    // The sum of boxes of a quarterly return's first page as the four quarters stored them.
    static double SumaTrimestres(const char* modelo, std::initializer_list<int> casillas) {
        double suma = 0;
        for (int t = 1; t <= 4; ++t) {
            const QHash<int, double> g =
                GuardadosHoja(kCodigo, QString::fromLatin1(modelo) + u'E', QString::number(t), 1);
            for (int c : casillas) {
                EXPECT_TRUE(g.contains(c)) << modelo << " " << t << " [" << c << "]";
                suma += g.value(c);
            }
        }
        return suma;
    }

    // The 180 from the main window: each lessor's record holds the year's rents typed, and the
    // declarant's totals are those the four 115s stored.
    void Presentar180(Principal& principal) {
        // The premises' situation (no cadastral reference), the lessor's postal code and the
        // premises', which the entry window does not ask when it makes a supplier: without them
        // the lessor is named and no file is written.
        DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET CodigoSituacion = '3', "
                                       "CodigoPostal = '46001', ArrendadoCodigoPostal = '46002' "
                                       "WHERE Codigo = ?"),
                        {kCodigo});
        const QStringList r = PresentarAnual(principal, 2, QStringLiteral("180"), 11);
        if (HasFailure()) return;
        ASSERT_EQ(r.size(), 1 + std::ssize(kArrendadores));
        // [02] and [03] of the 115s: 4.700 + 3 x 4.800 = 19.100,00; 893 + 3 x 912 = 3.629,00.
        const double base = SumaTrimestres("115", {2});
        const double retenido = SumaTrimestres("115", {3});
        EXPECT_DOUBLE_EQ(base, 19100);
        EXPECT_DOUBLE_EQ(retenido, 3629);
        LeerDeclarante(Campos(r[0], "180_type1.csv"), "180", 2, base, retenido);
        for (qsizetype i = 0; i < std::ssize(kArrendadores); ++i) {
            const Arrendador& a = kArrendadores[i];
            SCOPED_TRACE(a.nif);
            const QMap<int, QString> c = Campos(r[i + 1], "180_type2.csv");
            EXPECT_EQ(c.value(1), QStringLiteral("2"));
            EXPECT_EQ(c.value(2), QStringLiteral("180"));
            EXPECT_EQ(c.value(9), QStringLiteral("12345678Z"));
            EXPECT_EQ(c.value(18), QString::fromLatin1(a.nif));
            EXPECT_EQ(c.value(36).trimmed(), QString::fromLatin1(a.nombre));
            EXPECT_EQ(c.value(76), QStringLiteral("46"));
            EXPECT_EQ(c.value(79), ConSigno(a.base, 14));
            EXPECT_EQ(c.value(97), ImporteOficial(a.retenido, 13, 2));
            // A refund names its accrual year: the year's own rents.
            EXPECT_EQ(c.value(110), a.base < 0 ? QStringLiteral("2016") : QStringLiteral("0000"));
        }
        // Stored as written: four lessors a sheet, 28 boxes apart; the summary on sheet 11.
        const QHash<int, double> hoja =
            GuardadosHoja(kCodigo, QStringLiteral("180E"), QStringLiteral("A"), 1);
        for (qsizetype i = 0; i < std::ssize(kArrendadores); ++i) {
            SCOPED_TRACE(kArrendadores[i].nif);
            EXPECT_DOUBLE_EQ(hoja.value(28 * int(i) + 7), kArrendadores[i].base);
            EXPECT_DOUBLE_EQ(hoja.value(28 * int(i) + 9), kArrendadores[i].retenido);
        }
        const QHash<int, double> resumen =
            GuardadosHoja(kCodigo, QStringLiteral("180E"), QStringLiteral("A"), 11);
        EXPECT_DOUBLE_EQ(resumen.value(10), 2);
        EXPECT_DOUBLE_EQ(resumen.value(11), base);
        EXPECT_DOUBLE_EQ(resumen.value(12), retenido);
    }

    // The 190 from the main window, read back against the 2017 design as far as it agrees with
    // 2016's (the payee up to 281, the declarant up to 175): each payee as typed, and the
    // declarant's totals those the four 111s stored.
    void Presentar190(Principal& principal) {
        const QStringList r = PresentarAnual(principal, 4, QStringLiteral("190"), 35);
        if (HasFailure()) return;
        ASSERT_EQ(r.size(), 1 + std::ssize(kPerceptores));
        // [02] + [08] and [03] + [09] of the 111s, worked above: 21.500,00 and 2.725,00.
        const double percibido = SumaTrimestres("110", {2, 8});
        const double retenido = SumaTrimestres("110", {3, 9});
        EXPECT_DOUBLE_EQ(percibido, 21500);
        EXPECT_DOUBLE_EQ(retenido, 2725);
        LeerDeclarante(Campos(r[0], "190_2017_type1.csv", 175), "190", 4, percibido, retenido);
        const QHash<QPair<int, int>, QPair<double, QString>> guardados =
            GuardadosImpreso(kCodigo, QStringLiteral("190E"), QStringLiteral("A"));
        for (qsizetype i = 0; i < std::ssize(kPerceptores); ++i) {
            const Perceptor& p = kPerceptores[i];
            SCOPED_TRACE(p.nif);
            const QMap<int, QString> c = Campos(r[i + 1], "190_2017_type2.csv", 281);
            EXPECT_EQ(c.value(1), QStringLiteral("2"));
            EXPECT_EQ(c.value(2), QStringLiteral("190"));
            EXPECT_EQ(c.value(9), QStringLiteral("12345678Z"));
            EXPECT_EQ(c.value(18), QString::fromLatin1(p.nif));
            EXPECT_EQ(c.value(36).trimmed(), QString::fromLatin1(p.nombre));
            EXPECT_EQ(c.value(78), QString::fromLatin1(p.clave));
            if (*p.subclave) {
                EXPECT_EQ(c.value(79), QString::fromLatin1(p.subclave));
            }
            EXPECT_EQ(c.value(81), ConSigno(p.percibido, 14) + ImporteOficial(p.retenido, 13, 2));
            // Stored as written: three payees a sheet.
            const int hoja = int(i) / 3 + 1, b = PrimeraCasilla190(int(i) % 3);
            EXPECT_EQ(guardados.value({hoja, b}).second, QString::fromLatin1(p.nif));
            EXPECT_DOUBLE_EQ(guardados.value({hoja, b + 6}).first, p.percibido);
            EXPECT_DOUBLE_EQ(guardados.value({hoja, b + 7}).first, p.retenido);
        }
    }

    // The employees' certificates from the main window, imported from the 190 stored, saved and
    // printed to a PDF; its text a page per employee.
    void Certificados002(Principal& principal) {
        ASSERT_NE(principal.LbOp(17), nullptr);
        ASSERT_TRUE(principal.LbOp(17)->isEnabled());
        const QString pdf = destino.ruta(QStringLiteral("certificados 002.pdf"));
        AbrirDesdePrincipal(
            kCodigo, QStringLiteral("002"), 60, [&] { PulsarOpcion(principal, Opciones::ClaveLbOp(17)); },
            [&](VentanaImpreso& f) {
                ImportarEnVentana(f);
                f.Accion(QStringLiteral("Menu(25)"))->trigger();
                EXPECT_EQ(f.EstadoCambios(), 0);
                guion.responder(Respuesta::Si,
                                QStringLiteral("\rPulse <Sí> para imprimir todas las hojas \r\r"
                                               "Pulse <No> para imprimir solo la hoja actual"));
                guion.responderTexto(pdf, QStringLiteral("Imprimir"));
                f.Accion(QStringLiteral("Menu(35)"))->trigger();
            },
            QStringLiteral("Certificado rentas del trabajo"));
        if (HasFatalFailure()) return;
        // Stored: a sheet per employee (key A), the year's payrolls and withholdings.
        const Perceptor* empleados[] = {&kPerceptores[0], &kPerceptores[1]};
        for (int h = 1; h <= 2; ++h) {
            SCOPED_TRACE(h);
            const QHash<int, double> hoja =
                GuardadosHoja(kCodigo, QStringLiteral("002E"), QStringLiteral("A"), h);
            EXPECT_DOUBLE_EQ(hoja.value(15), empleados[h - 1]->percibido);
            EXPECT_DOUBLE_EQ(hoja.value(16), empleados[h - 1]->retenido);
        }
        // The professionals' key G has none.
        EXPECT_DOUBLE_EQ(
            GuardadosHoja(kCodigo, QStringLiteral("002E"), QStringLiteral("A"), 3).value(15), 0);
        DelDuenoSolo(QFile(pdf));
        const std::unique_ptr<Poppler::Document> documento = Poppler::Document::load(pdf);
        ASSERT_TRUE(documento) << pdf.toStdString();
        ASSERT_EQ(documento->numPages(), 2);
        // 10.000,00 and 1.500,00; 6.000,00 and 600,00, as the payees were typed.
        const char* const esperados[2][4] = {
            {"11111111H", "LOPEZ RUIZ JUAN", "10.000,00", "1.500,00"},
            {"22222222J", "MARTIN SANZ ROSA", "6.000,00", "600,00"}};
        for (int pagina = 0; pagina < 2; ++pagina) {
            const QString texto = documento->page(pagina)->text(QRectF()).simplified();
            for (const char* esperado : esperados[pagina]) {
                SCOPED_TRACE(esperado);
                EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << texto.toStdString();
            }
            EXPECT_TRUE(texto.contains(u"12345678Z")) << texto.toStdString();
        }
    }

    DirectorioPrueba destino;
};

// A shop's withholdings of the year through the windows the program wires: the taxpayer, its
// shop and its payees typed in the taxpayer window; payrolls, professionals' invoices and rents of
// the four quarters typed in the entry window, suppliers and concepts made on the way; the
// taxpayer left; the 111 and the 115 of the first quarter opened from the main window, imported,
// saved and written as the agency's files through the output dialog; then the 180 and the 190
// opened from the main window, imported, saved and written, and the employees' certificates
// printed to a PDF. The entries and payees stored, the boxes shown and stored, the files read
// back against the agency's designs, and the PDF's text.
TEST_F(RetencionesAnyo, DelLibroALasDeclaraciones) {
    AltaConPerceptores();
    if (HasFatalFailure()) return;
    ComprobarPerceptores();
    TeclearApuntes(kAnyo);
    if (HasFatalFailure()) return;
    ComprobarApuntes();

    ComprobarProveedores();
    for (int t = 0; t < 4; ++t)
        EXPECT_DOUBLE_EQ(
            Actividad(QStringLiteral("GastosTrimestre%1").arg(t + 1).toLatin1().constData()),
            kGastosTrimestre[t])
            << t + 1;

    // The first quarter's returns written as the agency's files, the other quarters' saved.
    Principal principal;
    for (const Trimestral& t : kTrimestrales) {
        SCOPED_TRACE(QStringLiteral("%1 %2")
                         .arg(QString::fromLatin1(t.oficial), QString::fromLatin1(t.periodo))
                         .toStdString());
        const bool escribir = QByteArray(t.periodo) == "1";
        QList<double> mostrados;
        QString texto;
        Presentar(principal, t, mostrados, escribir ? &texto : nullptr);
        if (HasFatalFailure()) return;
        ComprobarGuardados(QString::fromLatin1(t.modelo), QString::fromLatin1(t.periodo),
                           t.casillas, mostrados);
        if (escribir)
            LeerPagina(texto, QString::fromLatin1(t.oficial), QString::fromLatin1(t.periodo) + u'T',
                       t.casillas);
    }

    // The year's informative returns and the employees' certificates.
    Presentar180(principal);
    Presentar190(principal);
    Certificados002(principal);
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// A taxpayer who files every month: "IVA mensual" chosen from its list in the taxpayer window,
// February's payroll of 11111111H (2.000,00, 300,00 withheld) and the invoice of 33333333P at 7 %
// (800,00, 56,00 withheld) typed, and a January payroll outside the month. The 111 of February,
// period "02", opened from the main window, imported and written:
//   [01] 1, [02] 2.000,00, [03] 300,00; [07] 1, [08] 800,00, [09] 56,00; [28] = [30] = 356,00.
TEST_F(RetencionesAnyo, UnMesDeUnContribuyenteMensual) {
    AltaTienda([&](EntradaDatos& contribuyente) {
        contribuyente.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&contribuyente));
        contribuyente.Cmp(36)->setFocus();
        ASSERT_EQ(contribuyente.Cmp(36)->text(), QStringLiteral("No"));
        TeclaEnFoco(Qt::Key_Down);
        ASSERT_EQ(QApplication::focusWidget(), contribuyente.LsCmp());
        ElegirEnLista(contribuyente.LsCmp(), QStringLiteral("Sí"));
        EXPECT_EQ(contribuyente.Cmp(36)->text(), QStringLiteral("Sí"));
        GrabarContribuyente(contribuyente);
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(
        DbGeneral
            .openRecordset(QStringLiteral("SELECT IVAMensual FROM Contribuyentes WHERE Codigo = ?"),
                           {kCodigo}, TipoRecordset::Snapshot)
            .value(0)
            .toString(),
        QStringLiteral("Sí"));
    const Apunte kMes[] = {
        {"3101", "Empleados", "1", "SUELDOS", "11111111H", "LOPEZ RUIZ JUAN", "1700", "300", "0",
         2000, 0, 300},
        {"2902", "Empleados", "1", nullptr, "11111111H", nullptr, "1700", "300", "0", 2000, 0, 300},
        {"1002", "Profesionales", "2", "HONORARIOS", "33333333P", "GIL PRADO LUIS", "912", "56",
         "21", 800, 168, 56},
    };
    TeclearApuntes(kMes);
    if (HasFatalFailure()) return;

    const Trimestral febrero{9,
                             "110",
                             "111",
                             "02",
                             {{1, "01", 1},
                              {2, "02", 2000},
                              {3, "03", 300},
                              {7, "07", 1},
                              {8, "08", 800},
                              {9, "09", 56},
                              {22, "28", 356},
                              {24, "30", 356}}};
    Principal principal;
    QList<double> mostrados;
    QString texto;
    // January was never filed: the form asks before it opens.
    guion.responder(Respuesta::Si,
                    QStringLiteral("La declaración del periodo anterior no esta realizada, desea "
                                   "continuar."),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    Presentar(principal, febrero, mostrados, &texto);
    if (HasFatalFailure()) return;
    ComprobarGuardados(QStringLiteral("110"), QStringLiteral("02"), febrero.casillas, mostrados);
    LeerPagina(texto, QStringLiteral("111"), QStringLiteral("02"), febrero.casillas);
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace retenciones_anyo
