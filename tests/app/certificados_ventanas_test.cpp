/*
 * Drives the "Certificado rentas del trabajo" option of the main window end to end: a saved 190 is
 * seeded straight into the data tables, the 002 form is imported from it, saved and printed to a
 * PDF, and both the stored rows and the PDF text are checked. The fixture swaps the process-wide
 * form services for a fresh set and restores the previous set on destruction, so registrations
 * made here do not leak into other tests of the unit. Dialog answers are queued in the script
 * before the call that raises each dialog.
 */
#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/instalacion_prueba.h"
#include "core/principal.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/import/importar_modelo.h"
#include "forms/output/registrar_salida.h"
#include "maintenance/selec_codigo.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <poppler-qt6.h>

// Named apart: the test files of this folder share one unit.
namespace certificados_ventanas {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioCertificados =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("RT-190");

class CertificadosVentanas : public ::testing::Test {
protected:
    // The current services are copied before being replaced, so the destructor can put them back.
    CertificadosVentanas() : impresoAntes_(ServiciosDeImpreso()) {
        ServiciosDeImpreso() = ServiciosImpreso();
        // What the program wires at start-up for this road.
        RegistrarVentanaImpreso();
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }
    ~CertificadosVentanas() override { ServiciosDeImpreso() = impresoAntes_; }

    // The taxpayer's saved 190: an employee paid this year's payroll and a 2015 arrear, and a
    // professional; signed by the taxpayer.
    void Guardado190() {
        // Each box becomes one 'N' row of the 190E model under the taxpayer's key prefixed with
        // 'E'; text boxes store 0 as their number and money boxes an empty text.
        const auto casilla = [](int hoja, int numero, double valor, const char* texto) {
            DbDatos.execute(QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, "
                                           "Hoja, IndexCampo, TipoCampo, ValorNume, ValorAlfa) "
                                           "VALUES (?, '190E', 'A', ?, ?, 'N', ?, ?)"),
                            {QString(u'E' + kCodigo), hoja, numero, valor,
                             QString::fromUtf8(texto)});
        };
        struct Ranura {
            const char *nif, *nombre, *clave;
            double percepcion, retencion, ejercicio;
        };
        // Two slots share one employee, so the import must split the current year's payroll from
        // the 2015 arrear; the third slot's key G is the one the 002 leaves out.
        const Ranura ranuras[] = {{"11111111H", "LOPEZ RUIZ, EVA", "A", 18000, 2340, 0},
                                  {"11111111H", "LOPEZ RUIZ, EVA", "A", 1200, 156, 2015},
                                  {"22222222J", "SANZ MORA, LUIS", "G", 4000, 600, 0}};
        for (int k = 0; k < 3; ++k) {
            const Ranura& r = ranuras[k];
            // Slots are 44 boxes apart from box 4: the second slot (k = 1) takes NIF 48, name 50,
            // key 52, payment 54, withholding 55 and year 56.
            const int b = 44 * k + 4;
            casilla(1, b, 0, r.nif);
            casilla(1, b + 2, 0, r.nombre);
            casilla(1, b + 4, 0, r.clave);
            casilla(1, b + 6, r.percepcion, "");
            casilla(1, b + 7, r.retencion, "");
            casilla(1, b + 8, r.ejercicio, "");
        }
        // The signer's name, on sheet 35, which the certificate prints.
        casilla(35, 26, 0, "PEREZ GIL, ANA");
    }

    InstalacionPrueba instalacion;
    Dialogos::Guion guion;
    QTemporaryDir dir;

private:
    ServiciosImpreso impresoAntes_;
};

// "Certificado rentas del trabajo" from the main window: the 002 imported from the saved 190,
// saved, and every sheet with a payee printed as a draft to a PDF, whose text is read back.
TEST_F(CertificadosVentanas, Certificado002DelMenuPrincipalAlPdf) {
    instalacion.sembrar();
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    // Zero waiting on locks, so a busy database fails at once instead of stalling the test.
    Espacio().setEsperaBloqueo(0);
    instalacion.contribuyente(kCodigo);
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nif = '12345678Z', Apellido1 = "
                                     "'PEREZ', Apellido2 = 'GIL', Nombre = 'ANA', Poblacion = "
                                     "'SORIA' WHERE Codigo = ?"),
                      {kCodigo});
    // Re-read so the open taxpayer recordset sees the NIF and names just written.
    RsContribuyentes.requery();
    Guardado190();
    Principal principal;
    QLabel* etiqueta = principal.LbOp(17);
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_EQ(etiqueta->text(), QStringLiteral("Certificado rentas del trabajo"));
    ASSERT_TRUE(etiqueta->isEnabled());

    const QString pdf = dir.filePath(QStringLiteral("certificados 002.pdf"));
    bool abierto = false;
    // The code chooser is answered with the taxpayer's code and Return as soon as it opens.
    AlAbrirse<SelecCodigo> selector([](SelecCodigo& s) {
        s.Cmp(0)->setText(kCodigo);
        QTest::keyClick(s.Cmp(0), Qt::Key_Return);
    });
    // The form window is modal, so the mouse click below only returns once it closes; this 10 ms
    // timer runs inside that modal loop and works the window once it is active and loaded.
    QTimer sondeo;
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        auto* f = qobject_cast<VentanaImpreso*>(QApplication::activeModalWidget());
        if (!f || !f->Abierto()) return;
        // Stopped first, so the form is worked only once even though later steps spin the event
        // loop again.
        sondeo.stop();
        abierto = true;
        EXPECT_EQ(f->CodigoModelo(), QStringLiteral("002"));
        EXPECT_EQ(f->TotalHojas(), 60);
        // Queued before OpImportar, which asks this before overwriting the fields.
        guion.responder(Respuesta::Si, QStringLiteral("Con la importación se inicializarán "
                                                      "todos los campos. ¿Continuar?"));
        f->OpImportar();
        EXPECT_EQ(f->Impreso().campo(1, 2).ValorAlfa, QStringLiteral("LOPEZ RUIZ, EVA"));
        EXPECT_DOUBLE_EQ(f->Impreso().campo(1, 23).ValorNume, 2015);
        f->OpAceptar();
        // "Yes" prints every sheet, then the file dialog is answered with the PDF path.
        guion.responder(Respuesta::Si,
                        QStringLiteral("\rPulse <Sí> para imprimir todas las hojas \r\r"
                                       "Pulse <No> para imprimir solo la hoja actual"));
        guion.responderTexto(pdf, QStringLiteral("Imprimir"));
        f->OpImprimir();
        // Asked only when something changed since the form was opened or saved.
        if (f->EstadoCambios() == -1)
            guion.responder(Respuesta::No, QStringLiteral("¿Grabar los cambios realizados?"),
                        {.titulo = QStringLiteral("Salir")});
        f->close();
    });
    sondeo.start(10);
    QTest::mouseClick(principal.LbOp(17), Qt::LeftButton);
    // Fails when the timer never found a loaded form window before the click returned.
    ASSERT_TRUE(abierto);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

    // The rows saved: the employee's sheet, the current year apart from the arrear.
    QHash<int, double> hoja1;
    DbDatos.recorrerFilas(QStringLiteral("SELECT IndexCampo, ValorNume FROM Liquidaciones "
                                         "WHERE Codigo = ? AND Modelo = '002E' AND Hoja = 1"),
                          {QString(u'E' + kCodigo)}, [&](const QVector<QVariant>& f) {
                              hoja1.insert(f[0].toInt(), f[1].toDouble());
                              return true;
                          });
    // Boxes 15 and 16 carry the current year, 23 the arrear's year and 24 and 25 its payment and
    // withholding.
    EXPECT_DOUBLE_EQ(hoja1.value(15), 18000);
    EXPECT_DOUBLE_EQ(hoja1.value(16), 2340);
    EXPECT_DOUBLE_EQ(hoja1.value(23), 2015);
    EXPECT_DOUBLE_EQ(hoja1.value(24), 1200);
    EXPECT_DOUBLE_EQ(hoja1.value(25), 156);

    // One page: the professional's key G has no 002.
    const std::unique_ptr<Poppler::Document> documento = Poppler::Document::load(pdf);
    ASSERT_TRUE(documento);
    ASSERT_EQ(documento->numPages(), 1);
    // An empty rectangle reads the whole page; simplified collapses line breaks so names and
    // amounts split across lines still match.
    const QString texto = documento->page(0)->text(QRectF()).simplified();
    // Amounts appear in Spanish format, with a dot for thousands and a comma for cents.
    for (const char* esperado : {"11111111H", "LOPEZ RUIZ, EVA", "18.000,00", "2.340,00", "2015",
                                 "1.200,00", "156,00", "PEREZ GIL, ANA", "12345678Z"}) {
        SCOPED_TRACE(esperado);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << texto.toStdString();
    }
}

} // namespace certificados_ventanas
