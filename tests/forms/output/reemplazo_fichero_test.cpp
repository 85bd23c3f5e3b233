// A file already at the destination under the name the user gives, for every writer of the
// output dialog and the "Telemática" window: replaced only on the user's word.

#include "core/globales.h"
#include "forms/import/importar_resumenes.h"
#include "forms/output/declaraciones_303.h"
#include "forms/output/graba_telema.h"
#include "forms/output/imprimir.h"
#include "forms/output/reemplazo_salida.h"
#include "forms/output/salida_informativa.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

// Named apart: the test files of this folder share one unit.
namespace reemplazo_fichero {

class ReemplazoFichero : public SalidaInformativa {
protected:
    ReemplazoFichero() { FicheroIni = QStringLiteral("VUB.INI"); }
    ~ReemplazoFichero() override { FicheroIni.clear(); }

    // The loaded form's telematic file through the output dialog, as the user asks for it.
    bool Salida(const QString& modelo, const QString& periodo, const QString& fichero,
                const QString& directorio) {
        ContextoImprimir contexto;
        contexto.entorno = Entorno();
        contexto.situarContribuyente = [](const QString&) { return true; };
        Imprimir ventana(contexto, u'E' + kCodigo303, periodo + u',' + modelo + QStringLiteral(",E,1"),
                         QStringLiteral("False"));
        ventana.show();
        ventana.Op(4)->click();
        ventana.Cmp(0)->setText(fichero);
        ventana.Cmp(1)->setText(directorio);
        ventana.CmOp(1)->click();
        return ventana.isVisible();
    }

    // A file the import left in the scratch folder, saved by the "Telemática" window.
    bool Telematica(const QString& fichero, const QString& directorio) {
        const QString trabajo = Entorno().carpetaTrabajo;
        EscribirFicheroDePrueba(trabajo + QStringLiteral("190.LAS"), "1190 registros del 190\r\n", false);
        GrabaTelema ventana(QStringLiteral("190.LAS"), trabajo);
        ventana.show();
        ventana.Cmp(0)->setText(fichero);
        ventana.Cmp(1)->setText(directorio);
        ventana.CmOp(2)->click();
        return ventana.isVisible();
    }

    // The form imported from the books with the summaries' import, its work file in the scratch
    // folder.
    void Resumen(const char* modelo, const char* periodo) {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("Nif"), QStringLiteral("B87654323"));
        contribuyente.poner(QStringLiteral("TelefonoContacto"), QStringLiteral("931234567"));
        contribuyente.poner(QStringLiteral("PersonaContacto"), QStringLiteral("Núria Puig"));
        impreso = ImpresoCargado();
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QString::fromLatin1(modelo),
                                            QString::fromLatin1(periodo), contribuyente));
        impreso.contexto.codigo = kCodigo303;
        LimpiarParaImportar(impreso);
        ImportacionImpreso datos;
        datos.codigoContribuyente = kCodigo303;
        datos.periodo = QString::fromLatin1(periodo);
        datos.codigoModelo = QString::fromLatin1(modelo);
        datos.impreso = &impreso;
        datos.prefijo = QStringLiteral("E");
        FuenteImportacion fuente;
        fuente.datos = &DbDatos;
        fuente.contribuyente = &contribuyente;
        fuente.carpetaTrabajo = Entorno().carpetaTrabajo;
        fuente.hoy = QDate(2017, 2, 1);
        ImportarDatosResumenes(datos, fuente);
    }
};

// One row per writer the output dialog calls, and the window that saves the import's own files.
TEST_F(ReemplazoFichero, CadaEscritorPreguntaAntesDeReemplazar) {
    struct Caso {
        const char* familia;
        const char* modelo; // nullptr: the "Telemática" window
        const char* periodo;
        std::function<void()> cargar;
    };
    const Caso casos[] = {
        {"IVA 303", "303", "2",
         [&] {
             contribuyente = Contribuyente303("No", "D");
             Cargar303(impreso, "2", kACompensar, contribuyente);
         }},
        {"autoliquidaciones", "130", "1",
         [&] {
             contribuyente = ContribuyentePrueba(false);
             contribuyente.poner(QStringLiteral("CuentaCorrienteTributaria"), QStringLiteral("No"));
             ImportarImpreso(QStringLiteral("130"), QStringLiteral("1"), {});
         }},
        {"resumen anual 390", "390", "A",
         [&] {
             Resumen("390", "A");
             impreso.campo(1, 19).ValorAlfa = QStringLiteral("Tienda");
             impreso.campo(1, 20).ValorNume = 1;
             impreso.campo(1, 21).ValorAlfa = QStringLiteral("6521");
         }},
        {"libros registro 340", "340", "3",
         [&] {
             Resumen("340", "3");
             impreso.campo(1, 0).ValorAlfa = QStringLiteral("B87654323");
             impreso.campo(1, 1).ValorAlfa = QStringLiteral("Comercial Peñón, S.L.");
             impreso.campo(1, 45).ValorAlfa = QStringLiteral("3");
             impreso.campo(1, 46).ValorAlfa = QStringLiteral("T");
         }},
        {"informativas", "347", "A", [&] { Resumen("347", "A"); }},
        {"ficheros de la importación", nullptr, "", [] {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.familia);
        c.cargar();
        if (HasFatalFailure()) return;
        const QString directorio = dir.ruta(QStringLiteral("destino-%1/").arg(QString::fromUtf8(c.familia)));
        QDir().mkpath(directorio);
        ComprobarReemplazo(directorio, [&](const QString& fichero) {
            return c.modelo ? Salida(QString::fromLatin1(c.modelo), QString::fromLatin1(c.periodo), fichero,
                                     directorio)
                            : Telematica(fichero, directorio);
        });
    }
}

} // namespace reemplazo_fichero
