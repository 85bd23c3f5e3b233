#include "resumenes_prueba.h"

#include "apoyo/libro_xlsx.h"

#include "core/principal.h"
#include "listings/limites_act_dir.h"
#include "listings/resumenes_actividad.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/ventana_registro.h"
#include "platform/report/maquetacion.h"
#include "platform/report/vista_previa.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace resumenes_ventanas {

[[maybe_unused]] const auto* const kEspacioResumenesVentanas =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kSinMovimientos = QStringLiteral("SINMOV");

class ResumenesVentanas : public ResumenesPrueba {
protected:
    ResumenesVentanas() {
        Servicios() = ServiciosMantenimiento();
        instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigoLibro);
        // A taxpayer whose activity has no entries.
        instalacion.contribuyente(kSinMovimientos);
        RsContribuyentes.requery();
        DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, Epigrafe, "
                                       "Descripcion, RegimenIVA) VALUES (?, '653.2', 'Ferretería', 'G')"),
                        {kSinMovimientos});
        RegistrarResumenesActividad();
    }
    ~ResumenesVentanas() override { Servicios() = ServiciosMantenimiento(); }

    // The limits typed: the code (the one proposed when empty), Enter, the activity chosen in its
    // browse, accepted with the keyboard; antes runs just before "&Aceptar".
    static void Teclear(LimitesActDir& v, const QString& codigo, const std::function<void()>& antes) {
        ASSERT_EQ(CampoConFoco(v), 0);
        if (!codigo.isEmpty()) v.Cmp(0)->setText(codigo);
        {
            AlMostrarse<BrwMnt> actividades(
                [](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
            TeclaEnFoco(Qt::Key_Return);
            EXPECT_TRUE(actividades.vista);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
        ASSERT_EQ(QApplication::focusWidget(), v.CmOp(1));
        antes();
        TeclaEnFoco(Qt::Key_Space);
    }

    // Clicks the main window's option; the first limits name the taxpayer without entries (told,
    // and asked again), the second the hand-worked one; the preview's title and the texts of its
    // pages are answered, the preview saved with "Guardar como" when a file is given, and closed.
    QStringList PorLaVentanaPrincipal(int opcion, QString* titulo, const QString& guardarEn = {}) {
        Principal principal;
        std::optional<AlMostrarse<LimitesActDir>> segundo;
        std::optional<AlMostrarse<Informes::VistaPrevia>> vista;
        QStringList textos;
        const auto alPreview = [&] {
            vista.emplace([&](Informes::VistaPrevia& p) {
                *titulo = p.windowTitle();
                for (int i = 0; i < p.maquetacion().paginas(); ++i)
                    textos += p.maquetacion().textos(i);
                if (!guardarEn.isEmpty())
                    QTest::mouseClick(p.findChild<QPushButton*>(QStringLiteral("guardarComo")),
                                      Qt::LeftButton);
                QTest::mouseClick(p.findChild<QPushButton*>(QStringLiteral("cerrar")),
                                  Qt::LeftButton);
            });
        };
        AlMostrarse<LimitesActDir> primero([&](LimitesActDir& v) {
            Teclear(v, kSinMovimientos, [&] {
                segundo.emplace([&](LimitesActDir& w) { Teclear(w, QString(), alPreview); });
            });
        });
        if (!guardarEn.isEmpty()) guion.responderTexto(guardarEn, QStringLiteral("Guardar como"));
        QTest::mouseClick(principal.LbOp(opcion), Qt::LeftButton);
        EXPECT_TRUE(primero.vista);
        EXPECT_TRUE(segundo && segundo->vista);
        EXPECT_TRUE(vista && vista->vista);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        // The "no entries" notice, and the file dialog when saving.
        EXPECT_EQ(guion.mostrados().size(), guardarEn.isEmpty() ? 1 : 2)
            << guion.textos().join(u'\n').toStdString();
        if (!guion.mostrados().isEmpty()) {
            EXPECT_EQ(guion.mostrados()[0].texto,
                      QStringLiteral("No existen registros entre los límites seleccionados."));
            EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Información"));
        }
        EXPECT_TRUE(informador.llamadas.isEmpty());
        return textos;
    }

    Dialogos::Guion guion;
};

// "Resumen I.V.A." of the main window through LimitesActDir to the preview: the hand-worked
// amounts in their blocks, the activity's card in the header.
TEST_F(ResumenesVentanas, ResumenIvaDesdeLaVentanaPrincipal) {
    EntradasIva();
    QString titulo;
    const QStringList textos = PorLaVentanaPrincipal(25, &titulo);
    EXPECT_EQ(titulo, QStringLiteral("Vista previa - Resumen de I.V.A."));
    for (const char* t : {"Resumen de I.V.A.", "Peña Ibáñez Núria", "Librería", "659.4",
                          "Primer      Trimestre", "Total    Ejercicio", "I V A     DEVENGADO",
                          "I V A    DEDUCIBLE", "1.100,00", "231,00", "2.100,00", "441,00", "5,20",
                          "1,40", "Página 2 de 2"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
}

// The same summary saved from its preview as a spreadsheet: the hand-worked amounts are numbers
// formatted "#,##0.00", the title a text, and the file is the owner's alone.
TEST_F(ResumenesVentanas, ResumenIvaComoHojaDeCalculo) {
    EntradasIva();
    QString titulo;
    const QString ruta = instalacion.dir.ruta(QStringLiteral("resumen iva.xlsx"));
    PorLaVentanaPrincipal(25, &titulo, ruta);
    QStringList importes;
    QStringList textos;
    for (const CeldaLibro& c : CeldasLibro(ruta)) {
        if (c.formato == u"#,##0.00") {
            EXPECT_TRUE(c.tipo.isEmpty()) << c.valor.toStdString();
            importes += c.valor;
        } else {
            textos += c.valor;
        }
    }
    for (const char* t : {"1100", "231", "2100", "441", "5.2", "1.4"})
        EXPECT_TRUE(importes.contains(QString::fromLatin1(t))) << t;
    EXPECT_TRUE(textos.contains(QStringLiteral("Resumen de I.V.A.")));
    EXPECT_EQ(QFileInfo(ruta).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

// "Resumen actividad directa" the same way: the statement's rows in the preview.
TEST_F(ResumenesVentanas, ActividadDirectaDesdeLaVentanaPrincipal) {
    EntradasRenta();
    QString titulo;
    const QStringList textos = PorLaVentanaPrincipal(24, &titulo);
    EXPECT_EQ(titulo, QStringLiteral("Vista previa - Rendimiento Actividad Directa"));
    for (const char* t : {"Rendimiento Actividad Directa", "1º Trimestre ", "Total Anual", "VENTAS",
                          "OTROS", "5% Gastos dif. just.", "RDTO. NETO PREVIO", "445,55", "-526,00",
                          "PAGOS FRACCIONADOS", "89,11", "RETENCIONES", "150,00"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
}

} // namespace resumenes_ventanas
