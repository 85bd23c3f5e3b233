#include "libro_prueba_listados.h"

#include "listings/libro_ventas.h"
#include "listings/libros_oficiales.h"
#include "listings/limites_mov.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/ventana_registro.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/maquetacion.h"
#include "platform/report/salida_informe.h"
#include "platform/report/vista_previa.h"

#include <QPushButton>
#include <QTableView>

namespace libro_ventas {

[[maybe_unused]] const auto* const kEspacioLibroVentas =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// The income-tax amount of an entry, case by case: what it adds to its activity's totals.
TEST(ImporteRenta, Casos) {
    struct Caso {
        const char* nombre;
        const char* regimen;
        const char* total;
        const char* retencion;
        std::array<const char*, 3> bases;
        std::array<const char*, 3> irpf;
        const char* importe;
        const char* tipoIG = "I";
        const char* clase = "+";
        const char* deducible = "Sí";
    };
    const Caso casos[] = {
        {"general: las bases que cuentan", "G", "181,50", "0", {"100", "50", "0"}, {"Sí", "Sí", "Sí"}, "150,00"},
        {"general: sin la que no cuenta", "G", "181,50", "0", {"100", "50", "0"}, {"Sí", "No", "No"}, "100,00"},
        {"recargo: total y retención con una sola línea que cuenta", "R", "126,20", "15",
         {"100", "0", "0"}, {"No", "Sí", "No"}, "141,20"},
        {"agricultura: igual", "A", "112", "2", {"100", "0", "0"}, {"Sí", "No", "No"}, "114,00"},
        {"exento: igual", "E", "100", "0", {"100", "0", "0"}, {"Sí", "No", "No"}, "100,00"},
        {"ninguna línea cuenta", "R", "126,20", "15", {"100", "0", "0"}, {"No", "No", "No"}, "0,00"},
        // An exempt sale counts its bases for income tax, as the activity's totals do; an exempt
        // purchase its invoice and withholding, but for an "Ex" first line.
        {"venta exenta: sus bases", "E", "85", "15", {"60", "40", "0"}, {"No", "Sí", "No"}, "40,00"},
        {"compra exenta: la factura", "E", "85", "15", {"60", "40", "0"}, {"No", "Sí", "No"},
         "100,00", "G"},
        {"compra exenta Ex: sus bases", "E", "85", "15", {"60", "40", "0"}, {"No", "Sí", "No"},
         "40,00", "G", "+", "Ex"},
        // Neither a fund provision or outlay nor a capital good bought counts.
        {"provisión de fondos", "G", "121", "0", {"100", "0", "0"}, {"Sí", "No", "No"}, "0,00", "I", "P"},
        {"suplido", "G", "121", "0", {"100", "0", "0"}, {"Sí", "No", "No"}, "0,00", "G", "S"},
        {"bien de inversión", "G", "121", "0", {"100", "0", "0"}, {"Sí", "No", "No"}, "0,00", "G", "I"},
        {"importación de inversión", "G", "121", "0", {"100", "0", "0"}, {"Sí", "No", "No"}, "0,00",
         "G", "G"},
        {"adquisición intracomunitaria de inversión", "G", "121", "0", {"100", "0", "0"},
         {"Sí", "No", "No"}, "0,00", "G", "C"},
        // An income of class "I" is the counterpart of a reverse charge, as the VAT return books
        // it: no income of the activity (nor would the sale of a capital good be one: art. 28.2
        // LIRPF makes it a gain).
        {"contrapartida de inversión del sujeto pasivo", "G", "121", "0", {"100", "0", "0"},
         {"Sí", "No", "No"}, "0,00", "I", "I"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MovimientoLibro m;
        m.tipoIG = QString::fromLatin1(c.tipoIG);
        m.claseMov = QString::fromLatin1(c.clase);
        m.lineas[0].deducible = QString::fromUtf8(c.deducible);
        m.regimenIva = QString::fromLatin1(c.regimen);
        m.importeFactura = Euros(c.total);
        m.retencion = Euros(c.retencion);
        for (int l = 0; l < 3; ++l) {
            m.lineas[l].base = Euros(c.bases[l]);
            m.lineas[l].irpf = QString::fromUtf8(c.irpf[l]);
        }
        EXPECT_EQ(ImporteConMiles(ImporteRenta(m)), QString::fromLatin1(c.importe));
    }
}

// A taxpayer's sales of January, worked by hand (income-tax register: date, number, customer and
// the amount in the column of its concept):
//   28-12-2015 (booked 04-01) nº 3, concept 1: base 200                         ->  200,00 Ventas
//   10-01 nº 5,  concept 1: two lines that count, 100 + 50                      ->  150,00 Ventas
//   10-01 nº 12, concept 1: base 10 (after nº 5: fourteen figures)              ->   10,00 Ventas
//   12-01 nº 7,  concept 2, regime R: total 126,20 + withholding 15,00          ->  141,20 Servicios
//   13-01 nº 8,  concept 2, regime E: total 85,00 + withholding 15,00 (only its
//                second line, 40, counts: an exempt sale by its bases)          ->   40,00 Servicios
//   concept 0, a line that does not count, concept 14: not in the book (14 is named after it)
//   totals: Ventas 360,00, Servicios 181,20
class LibroVentasPrueba : public LibroListados {
protected:
    LibroVentasPrueba() {
        Conceptos({QStringLiteral("Ventas"), QStringLiteral("Servicios")}, {QStringLiteral("Compras")});
        Cliente("B11111111", "Muebles Norte SL");
        Asiento({.fecha = "10-01-2016", .fechaFactura = "10-01-2016", .numero = "5", .nif = "B11111111",
                 .concepto = 1, .total = "181,50",
                 .lineas = {{"100", "21", "21"}, {"50", "21", "10,50"}}});
        Asiento({.fecha = "12-01-2016", .fechaFactura = "12-01-2016", .numero = "7", .concepto = 2,
                 .total = "126,20", .retencion = "15",
                 .lineas = {{"100", "21", "21", "Sí", "5,2", "5,20", "Sí"}}, .regimen = "R"});
        Asiento({.fecha = "13-01-2016", .fechaFactura = "13-01-2016", .numero = "8", .concepto = 2,
                 .total = "85", .retencion = "15",
                 .lineas = {{"60", "0", "0", "Sí", "0", "0", "No"},
                            {"40", "0", "0", "Sí", "0", "0", "Sí"}},
                 .regimen = "E"});
        Asiento({.fecha = "04-01-2016", .fechaFactura = "28-12-2015", .numero = "3", .concepto = 1,
                 .total = "242", .lineas = {{"200", "21", "42"}}});
        Asiento({.fecha = "10-01-2016", .fechaFactura = "10-01-2016", .numero = "12", .concepto = 1,
                 .total = "12,10", .lineas = {{"10", "21", "2,10"}}});
        Asiento({.fecha = "15-01-2016", .fechaFactura = "15-01-2016", .numero = "20", .concepto = 0,
                 .total = "12,10", .lineas = {{"10", "21", "2,10"}}});
        Asiento({.fecha = "16-01-2016", .fechaFactura = "16-01-2016", .numero = "21", .concepto = 1,
                 .total = "12,10", .lineas = {{"10", "21", "2,10", "Sí", "0", "0", "No"}}});
        Asiento({.fecha = "17-01-2016", .fechaFactura = "17-01-2016", .numero = "22", .concepto = 14,
                 .total = "60,50", .lineas = {{"50", "21", "10,50"}}});
    }

    LibroVentas Filas() {
        return FilasLibroVentas(LeerMovimientosLibro(DbDatos, Anyo(), {QStringLiteral("I"), QString()}),
                                ClientesLibro::Leer(DbDatos, kCodigoLibro), true);
    }
};

// Each row fills one column, in the order of its own date and number; what has no column is kept
// apart.
TEST_F(LibroVentasPrueba, Filas) {
    const LibroVentas libro = Filas();
    QStringList filas;
    for (const FilaLibro& f : libro.filas) {
        QStringList columnas;
        for (int n = 0; n < 15; ++n)
            if (f.importes[n]) columnas << QStringLiteral("%1:%2").arg(n + 1).arg(ImporteConMiles(*f.importes[n]));
        filas << TextoFecha(*f.fechaFactura) + u' ' + f.numero + u' ' + f.nombre + u' ' + columnas.join(u',');
    }
    EXPECT_EQ(filas, (QStringList{QStringLiteral("28-12-2015 3  1:200,00"),
                                  QStringLiteral("10-01-2016 5 Muebles Norte SL 1:150,00"),
                                  QStringLiteral("10-01-2016 12  1:10,00"),
                                  QStringLiteral("12-01-2016 7  2:141,20"),
                                  QStringLiteral("13-01-2016 8  2:40,00")}));
    ASSERT_EQ(libro.sinColumna.size(), 1u);
    EXPECT_EQ(libro.sinColumna[0].numConcepto, 14);
    EXPECT_TRUE(libro.usados[0] && libro.usados[1] && !libro.usados[2]);
    EXPECT_EQ(AvisoSinColumna(libro.sinColumna, true),
              QStringLiteral("Los conceptos 14 y 15 no tienen columna en el libro. Estos movimientos "
                             "no se han listado:\n\n17-01-2016  Nº Fra. 22  concepto 14  50,00"));
}

// The register read back from its PDF: the named concepts as columns, the rows, the totals of
// each column; a concept with rows but no name still gets a column.
TEST_F(LibroVentasPrueba, LeidoDelPdf) {
    const LibroVentas libro = Filas();
    ASSERT_TRUE(CrearLibroRegistro());
    const QString id = NuevoIdLibro();
    GrabarFilasLibro(DbTemporal, id, libro.filas);
    CabeceraLibro cabecera = CabeceraContribuyente(kCodigoLibro);
    cabecera.titulo = TituloLibroVentas(true);
    cabecera.actividad = QStringLiteral("Librería");
    std::array<QString, 13> titulos{QStringLiteral("Ventas")};
    Informes::FilasRecordset fuente(DbTemporal.openRecordset(ConsultaFilasLibro(ColumnasLibroVentas()),
                                                             {id}, TipoRecordset::Snapshot));
    const Informes::Maquetacion m =
        Informes::Maquetar(InformeLibroVentas(cabecera, true, titulos, libro.usados), fuente);
    const QString ruta = instalacion.dir.ruta(QStringLiteral("ventas.pdf"));
    Informes::GuardarPdf(m, ruta);
    const QStringList lineas = LineasPagina(PaginasPdf(ruta).value(0));
    const QStringList esperadas = {
        "Libro Registro de Ventas e Ingresos Ejercicio 2016",
        "N.I.F. 12345678Z Peña Ibáñez Núria",
        "Actividad Librería",
        "Fecha Nº Fra. N.I.F. Nombre Ventas Concepto 2",
        "28-12-2015 3 200,00",
        "10-01-2016 5 B11111111 Muebles Norte SL 150,00",
        "10-01-2016 12 10,00",
        "12-01-2016 7 141,20",
        "13-01-2016 8 40,00",
        "Totales . . . . . . . . . . . . . . . . 360,00 181,20",
    };
    EXPECT_EQ(lineas.mid(0, esperadas.size()).join(u'\n').toStdString(),
              esperadas.join(u'\n').toStdString());
    // 141,20 in the second column, 150,00 in the first.
    double xVentas = -1, xServicios = -1;
    for (const Informes::Pieza& p : m.piezas(0)) {
        if (p.texto == u"150,00") xVentas = p.caja.x();
        if (p.texto == u"141,20" && p.banda == Informes::TipoBanda::Detalle) xServicios = p.caja.x();
    }
    EXPECT_GT(xServicios, xVentas);
    EXPECT_GE(xVentas, 0);
}

// Through the main window's "Renta": the limits, the book in the preview and, once it is closed,
// the notice of the entries of concept 14.
TEST_F(LibroVentasPrueba, DesdeLaOpcionRenta) {
    Servicios() = ServiciosMantenimiento();
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigoLibro);
    RegistrarLibrosOficiales();
    Dialogos::Guion guion;
    std::optional<AlMostrarse<Informes::VistaPrevia>> vista;
    QStringList textos;
    AlMostrarse<LimitesMov> limites([&](LimitesMov& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Límites listado - Registro de Ventas"));
        v.Cmp(0)->setFocus();
        TeclaEnFoco(Qt::Key_Return);
        {
            AlMostrarse<BrwMnt> actividades(
                [](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
            TeclaEnFoco(Qt::Key_Return);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
        v.Cmp(4)->setText(QStringLiteral("01/01"));
        v.Cmp(5)->setText(QStringLiteral("31/12"));
        vista.emplace([&](Informes::VistaPrevia& p) {
            textos = p.maquetacion().textos(0);
            p.close();
        });
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
    });
    Opciones::Abrir(Apertura(QStringLiteral("ListadoVentasCompras")));
    ASSERT_TRUE(limites.vista);
    ASSERT_TRUE(vista && vista->vista);
    EXPECT_TRUE(textos.contains(QStringLiteral("Libro Registro de Ventas e Ingresos")));
    EXPECT_TRUE(textos.contains(QStringLiteral("141,20")));
    ASSERT_EQ(guion.mostrados().size(), 1) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(guion.mostrados()[0].texto.endsWith(QStringLiteral("Nº Fra. 22  concepto 14  50,00")));
    EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Información"));
    Servicios() = ServiciosMantenimiento();
}

} // namespace libro_ventas
