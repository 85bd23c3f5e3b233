#include "libro_iva_prueba.h"

#include "core/en_proceso.h"
#include "core/opciones.h"
#include "core/principal.h"
#include "listings/curso_listado.h"
#include "listings/libros_oficiales.h"
#include "listings/limites_mov.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/ventana_registro.h"
#include "apoyo/libro_xlsx.h"
#include "platform/report/salida_informe.h"
#include "platform/report/vista_previa.h"

#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <sqlite3.h>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace libro_iva_ventanas {

[[maybe_unused]] const auto* const kEspacioLibroIvaVentanas =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

class LibroIvaVentanas : public LibroIvaPrueba {
protected:
    LibroIvaVentanas() {
        Servicios() = ServiciosMantenimiento();
        instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigoLibro);
        RegistrarLibrosOficiales();
        Conceptos({QStringLiteral("Ventas")}, {QStringLiteral("Compras")});
    }
    ~LibroIvaVentanas() override { Servicios() = ServiciosMantenimiento(); }

    // The limits typed as a user types them: the proposed taxpayer confirmed, its activity from
    // the browse, no concept nor client, the days given (empty: the whole year), accepted;
    // antes runs just before "&Aceptar".
    static void TeclearLimites(LimitesMov& v, const QString& desde, const QString& hasta,
                               const std::function<void()>& antes) {
        v.Cmp(0)->setFocus();
        TeclaEnFoco(Qt::Key_Return);
        ASSERT_EQ(CampoConFoco(v), 1);
        {
            AlMostrarse<BrwMnt> actividades(
                [](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
            TeclaEnFoco(Qt::Key_Return);
            EXPECT_TRUE(actividades.vista);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
        ASSERT_EQ(CampoConFoco(v), 2);
        EscribirEnFoco(QString());
        EscribirEnFoco(QString());
        ASSERT_EQ(CampoConFoco(v), 4);
        EscribirEnFoco(desde);
        EscribirEnFoco(hasta);
        ASSERT_EQ(QApplication::focusWidget(), v.CmOp(1));
        antes();
        TeclaEnFoco(Qt::Key_Space);
    }

    Dialogos::Guion guion;
};

// The main window's "I.V.A." of "Listados libros oficiales": limits that select nothing are told
// and the dialog comes again; the first half of the year then shows in the maximised preview,
// "Guardar como" writes it as a PDF through the dialog service, its text reads back, and the work table is
// gone afterwards.
TEST_F(LibroIvaVentanas, DesdeLaVentanaPrincipalAlPdf) {
    Emitidas();
    // Not shown: the click goes to the label itself, as in the main window's own tests.
    Principal principal;
    ASSERT_EQ(principal.LbOp(35)->text(), QStringLiteral("I.V.A."));
    const QString ruta = instalacion.dir.ruta(QStringLiteral("libro iva.pdf"));
    guion.responderTexto(ruta, QStringLiteral("Guardar como"));

    std::optional<AlMostrarse<LimitesMov>> segundo;
    std::optional<AlMostrarse<Informes::VistaPrevia>> vista;
    QStringList textoVista;
    const auto alPreview = [&] {
            vista.emplace([&](Informes::VistaPrevia& p) {
                EXPECT_TRUE(p.windowState() & Qt::WindowMaximized);
                EXPECT_EQ(p.windowTitle(), QStringLiteral("Vista previa - Facturas Emitidas"));
                textoVista = p.maquetacion().textos(0);
                QTest::mouseClick(p.findChild<QPushButton*>(QStringLiteral("guardarComo")),
                                  Qt::LeftButton);
                EXPECT_TRUE(p.isVisible());
                QTest::mouseClick(p.findChild<QPushButton*>(QStringLiteral("cerrar")),
                                  Qt::LeftButton);
            });
    };
    AlMostrarse<LimitesMov> primero([&](LimitesMov& v) {
        TeclearLimites(v, QStringLiteral("0107"), QString(), [&] {
            segundo.emplace([&](LimitesMov& w) {
                TeclearLimites(w, QStringLiteral("0101"), QStringLiteral("3006"), alPreview);
            });
        });
    });
    QTest::mouseClick(principal.LbOp(35), Qt::LeftButton);
    ASSERT_TRUE(primero.vista);
    ASSERT_TRUE(segundo && segundo->vista);
    ASSERT_TRUE(vista && vista->vista);

    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    ASSERT_EQ(guion.mostrados().size(), 2) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(guion.mostrados()[0].texto,
              QStringLiteral("No existen registros entre los límites seleccionados."));
    EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Información"));
    EXPECT_TRUE(textoVista.contains(QStringLiteral("Total 2.º trimestre")));
    EXPECT_EQ(EnProceso::Cargado(), nullptr);
    EXPECT_FALSE(ExisteTabla(DbTemporal, kTablaLibro));
    EXPECT_TRUE(informador.llamadas.isEmpty());

    const QStringList lineas = LineasPagina(PaginasPdf(ruta).value(0));
    ASSERT_GE(lineas.size(), 6);
    EXPECT_EQ(lineas[0], QStringLiteral("Facturas Emitidas Ejercicio 2016"));
    EXPECT_EQ(lineas[2], QStringLiteral("Actividad 659.4 - Librería"));
    EXPECT_EQ(lineas[5], QStringLiteral("10-01-2016 A 12 B22222222 Ferretería Sur SL 242,00 0,00 "
                                        "200,00 21,00 42,00 Sí 0,00 0,00"));
    EXPECT_TRUE(lineas.contains(QStringLiteral(
        "Totales . . . . . . . . . . . . . . . . 2.863,50 15,00 2.380,00 478,30 5,20")));
    EXPECT_TRUE(lineas.last().endsWith(QStringLiteral("Página 1 de 1")));
}

// The book from its menu option to the preview, saved with "Guardar como" as a spreadsheet: read
// back, the invoice of 10-01-2016 to Ferretería Sur is one row with its date a date and its
// amounts numbers formatted "#,##0.00"; the book's heading is there once.
TEST_F(LibroIvaVentanas, DesdeLaOpcionALaHojaDeCalculo) {
    Emitidas();
    const QString ruta = instalacion.dir.ruta(QStringLiteral("libro iva.xlsx"));
    guion.responderTexto(ruta, QStringLiteral("Guardar como"));
    std::optional<AlMostrarse<Informes::VistaPrevia>> vista;
    AlMostrarse<LimitesMov> limites([&](LimitesMov& v) {
        TeclearLimites(v, QString(), QString(), [&] {
            vista.emplace([](Informes::VistaPrevia& p) {
                QTest::mouseClick(p.findChild<QPushButton*>(QStringLiteral("guardarComo")),
                                  Qt::LeftButton);
                p.close();
            });
        });
    });
    Opciones::Abrir(Apertura(QStringLiteral("ListadoLibroRegistro")));
    ASSERT_TRUE(limites.vista);
    ASSERT_TRUE(vista && vista->vista);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(guion.mostrados().size(), 1) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());

    const QMap<QString, CeldaLibro> celdas = CeldasLibro(ruta);
    QMap<int, QMap<QString, CeldaLibro>> filas; // by row, cells by column letter
    for (auto it = celdas.begin(); it != celdas.end(); ++it) {
        const qsizetype digito = it.key().indexOf(QRegularExpression(QStringLiteral("[0-9]")));
        filas[it.key().mid(digito).toInt()][it.key().left(digito)] = *it;
    }
    int titulos = 0;
    int totales = 0;
    int arrastres = 0;
    const QMap<QString, CeldaLibro>* factura = nullptr;
    for (const auto& fila : filas) {
        for (const CeldaLibro& c : fila) {
            if (c.valor == u"Facturas Emitidas") ++titulos;
            // The year's invoice total; a sum carried forward would repeat it.
            if (c.valor == u"2863.5") ++totales;
            if (c.valor == u"Suma y sigue") ++arrastres;
            if (c.valor == u"B22222222" && !factura) factura = &fila;
        }
    }
    EXPECT_EQ(titulos, 1);
    EXPECT_EQ(totales, 1);
    EXPECT_EQ(arrastres, 0);
    ASSERT_NE(factura, nullptr);
    QStringList fechas;
    QStringList importes;
    QStringList textos;
    for (const CeldaLibro& c : *factura) {
        if (c.formato == u"dd/mm/yyyy") fechas += c.valor;
        else if (c.formato == u"#,##0.00") importes += c.valor;
        else textos += c.valor;
        if (c.formato != u"General") {
            EXPECT_TRUE(c.tipo.isEmpty()) << c.valor.toStdString();
        }
    }
    // 10 January 2016 is day 42379 of the sheet.
    EXPECT_EQ(fechas, QStringList{QStringLiteral("42379")});
    EXPECT_TRUE(importes.contains(QStringLiteral("242")));
    EXPECT_TRUE(importes.contains(QStringLiteral("200")));
    EXPECT_TRUE(importes.contains(QStringLiteral("42")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Ferretería Sur SL")));
    EXPECT_EQ(QFileInfo(ruta).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

// (mended) The limits as they open are what "&Aceptar" takes: the proposed taxpayer with its
// name, its first direct-estimation activity and the whole year. Accepted at once, the year's book
// comes, its totals once at the end and nothing carried forward after them.
TEST_F(LibroIvaVentanas, LimitesPropuestosAceptadosTalCual) {
    Emitidas();
    std::optional<AlMostrarse<Informes::VistaPrevia>> vista;
    QStringList textos;
    AlMostrarse<LimitesMov> limites([&](LimitesMov& v) {
        EXPECT_EQ(v.Cmp(0)->text(), kCodigoLibro);
        EXPECT_EQ(v.Cmp(6)->text(), QStringLiteral("Peña Ibáñez, Núria"));
        EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("Directa"));
        EXPECT_EQ(v.Cmp(7)->text(), QStringLiteral("Librería"));
        EXPECT_EQ(v.Cmp(4)->text(), QStringLiteral("01/01"));
        EXPECT_EQ(v.Cmp(5)->text(), QStringLiteral("31/12"));
        vista.emplace([&](Informes::VistaPrevia& p) {
            const Informes::Maquetacion& m = p.maquetacion();
            for (int i = 0; i < m.paginas(); ++i) textos += m.textos(i);
            p.close();
        });
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
    });
    Opciones::Abrir(Apertura(QStringLiteral("ListadoLibroRegistro")));
    ASSERT_TRUE(limites.vista);
    ASSERT_TRUE(vista && vista->vista);
    EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Total 2.º trimestre")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Totales . . . . . . . . . . . . . . . .")));
    EXPECT_FALSE(textos.contains(QStringLiteral("Suma y sigue")));
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// (mended) A data file another program holds locked goes to the error reporter under the
// listing's name, with the table being read, instead of an endless silent retry; retried once the
// lock is gone, the book comes.
TEST_F(LibroIvaVentanas, BloqueoReintentado) {
    Emitidas();
    sqlite3* otro = nullptr;
    const auto bloquear = [&] {
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(RutaDatos()).constData(), &otro,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    };
    const auto soltar = [&] {
        if (!otro) return;
        sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(otro);
        otro = nullptr;
    };
    informador.responder = [&](const InformadorGrabador::Llamada&) {
        soltar();
        return RespuestaError::Reintentar;
    };
    std::optional<AlMostrarse<Informes::VistaPrevia>> vista;
    AlMostrarse<LimitesMov> limites([&](LimitesMov& v) {
        // Locked once the limits are given: the entries cannot be read.
        TeclearLimites(v, QString(), QString(), [&] {
            bloquear();
            vista.emplace([](Informes::VistaPrevia& p) { p.close(); });
        });
    });
    Opciones::Abrir(Apertura(QStringLiteral("ListadoLibroRegistro")));
    soltar();
    ASSERT_TRUE(limites.vista);
    EXPECT_TRUE(vista && vista->vista);
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("ListadoLibroRegistro()"));
    EXPECT_EQ(informador.llamadas[0].contexto, QStringLiteral("Movimientos"));
}

// Leaving the limits dialog ends the listing: no table, no preview, nothing said.
TEST_F(LibroIvaVentanas, SalirSinListar) {
    Emitidas();
    AlMostrarse<LimitesMov> dialogo(
        [](LimitesMov& v) { QTest::mouseClick(v.CmOp(0), Qt::LeftButton); });
    Opciones::Abrir(Apertura(QStringLiteral("ListadoLibroRegistro")));
    EXPECT_TRUE(dialogo.vista);
    EXPECT_TRUE(guion.mostrados().isEmpty());
    EXPECT_FALSE(ExisteTabla(DbTemporal, kTablaLibro));
}

// The progress window counts the pages as they are painted and offers Cancel; pressed, the PDF
// stops there and no file is left.
TEST_F(LibroIvaVentanas, CancelarElPdfEnElProgreso) {
    Muchas(200);
    const Informes::Maquetacion m = Libro(Anyo(), true);
    ASSERT_GE(m.paginas(), 4);
    const QString ruta = instalacion.dir.ruta(QStringLiteral("cancelado.pdf"));
    QStringList mensajes;
    EXPECT_EQ(NumeroError([&] {
                  ProgresoEnProceso progreso;
                  EnProceso* ventana = EnProceso::Cargado();
                  ASSERT_NE(ventana, nullptr);
                  EXPECT_TRUE(ventana->CmCancelar()->isVisible());
                  Informes::GuardarPdf(m, ruta, [&](const Informes::Progreso& p) {
                      if (p.hecho == 2) QTest::mouseClick(ventana->CmCancelar(), Qt::LeftButton);
                      const bool seguir = progreso(p);
                      mensajes << ventana->LbMsg()->text();
                      return seguir;
                  });
              }),
              Informes::kErrorCancelado);
    EXPECT_EQ(mensajes.first(), QStringLiteral("Página 1 de %1").arg(m.paginas()));
    EXPECT_EQ(mensajes.size(), 3);
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_EQ(EnProceso::Cargado(), nullptr);
}

} // namespace libro_iva_ventanas
