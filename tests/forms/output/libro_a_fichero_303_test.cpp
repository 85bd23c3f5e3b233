#include "forms/engine/impreso_almacenado.h"
#include "forms/import/libro_303.h"
#include "forms/output/lector_303.h"
#include "forms/output/telematico_303.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// From the books to the file: entries of the classes the entry window offers, imported into the
// 303 and written as the agency's file, read back at the fields the agency's design names.

// Named apart: the test files of this folder share one unit.
namespace libro_a_fichero_303 {

// The stored forms are written in a transaction over the workspace.
[[maybe_unused]] const auto* const kEspacio =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

QDate D(int mes, int dia) {
    return QDate(2016, mes, dia);
}

class LibroAFichero303 : public Libro303 {
protected:
    // The telematic file of the loaded form, as the output dialog's "Aceptar" writes it.
    QByteArray Grabar(const QString& periodo) {
        contribuyente.poner(QStringLiteral("CuentaCorrienteTributaria"), QStringLiteral("No"));
        EntornoTelematico e;
        e.impreso = &impreso;
        e.contribuyente = &contribuyente;
        e.codigo = kCodigo303;
        e.carpetaDisenos = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/");
        e.carpetaTrabajo = dir.ruta(QStringLiteral("trabajo/"));
        e.hoy = QDate(2017, 1, 20);
        QDir().mkpath(e.carpetaTrabajo);
        QDir().mkpath(dir.ruta(QStringLiteral("destino/")));
        PeticionTelematica p;
        p.modelo = QStringLiteral("303");
        p.periodo = periodo;
        p.fichero = QStringLiteral("fichero.303");
        p.directorio = dir.ruta(QStringLiteral("destino/"));
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar,
                        QStringLiteral("El proceso de grabación ha terminado."));
        EXPECT_TRUE(PDFImprime303(p, e).terminado);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        QFile f(p.directorio + p.fichero);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The quarter's file, to pay, read back by its records at the design's fields.
    QList<Registro303> Registros(const QString& trimestre) {
        const QByteArray bytes = Grabar(trimestre);
        EXPECT_FALSE(bytes.isEmpty());
        return LeerFichero303(bytes, impreso,
                              {trimestre + u'T', QStringLiteral("I"), QStringLiteral("12345678Z"),
                               QStringLiteral("PEREZ GIL"), QStringLiteral("ANA")});
    }

    DirectorioPrueba dir;
};

// The last quarter of a taxpayer with a simplified-regime café and the leasing of premises, who
// sells abroad: intra-community supplies, exports and not-subject operations in the first and
// the fourth quarter. The first quarter is imported and saved; the fourth's file carries the
// quarter's supplies, exports and not-subject operations in the design's [59], [60] and [61],
// and the year's in its [82] (exports and intra-community supplies) and [84] (not subject or
// reverse charge); it files under both regimes.
TEST_F(LibroAFichero303, CuartoTrimestreConOperacionesExteriores) {
    SinErrores sinErrores;
    ActividadIva({{QStringLiteral("TipoActividad"), QStringLiteral("E")},
                  {QStringLiteral("Regimen"), QStringLiteral("G")},
                  {QStringLiteral("Epigrafe"), QStringLiteral("8612")},
                  {QStringLiteral("Descripcion"), QStringLiteral("Alquiler de locales")},
                  {QStringLiteral("ActividadPrincipal"), QStringLiteral("Sí")}});
    ActividadIva({{QStringLiteral("TipoActividad"), QStringLiteral("E")},
                  {QStringLiteral("Regimen"), QStringLiteral("S")},
                  {QStringLiteral("Epigrafe"), QStringLiteral("6721")},
                  {QStringLiteral("Descripcion"), QStringLiteral("Cafetería")},
                  {QStringLiteral("ActividadPrincipal"), QStringLiteral("No")},
                  {QStringLiteral("UnidadRegularizada1"), Dinero(2)},
                  {QStringLiteral("Precio1"), Dinero(1000)},
                  {QStringLiteral("CuotaDevengada"), Dinero(2000)},
                  {QStringLiteral("IndiceTemporada"), Dinero(1)},
                  {QStringLiteral("CuotaDerivada"), Dinero(2000)}});
    const QByteArray entrega = ClaseDeMovimiento("Entrega Intracom.");
    const QByteArray exportacion = ClaseDeMovimiento("Exportaciones");
    const QByteArray noSujeta = ClaseDeMovimiento("Operac. no sujeta");
    const Linea303 exenta{"No", 0, 0, 0};
    auto linea = [&](double base) {
        Linea303 l = exenta;
        l.base = base;
        return QList<Linea303>{l};
    };
    // The first quarter.
    Asiento(D(1, 15), "I", "+", {{"Sí", 1000, 21, 210}});
    Asiento(D(2, 10), "I", entrega.constData(), linea(100));
    Asiento(D(3, 10), "I", exportacion.constData(), linea(400));
    Asiento(D(1, 20), "I", noSujeta.constData(), linea(70));
    // The fourth quarter; a supply of September belongs to neither.
    Asiento(D(10, 1), "I", "+", {{"Sí", 1000, 21, 210}});
    Asiento(D(10, 12), "I", entrega.constData(), linea(250));
    Asiento(D(11, 3), "I", exportacion.constData(), linea(1500));
    Asiento(D(11, 4), "I", exportacion.constData(), linea(25.5));
    Asiento(D(12, 9), "I", noSujeta.constData(), linea(900));
    Asiento(D(9, 30), "I", entrega.constData(), linea(5000));

    Importar(QStringLiteral("303"), QStringLiteral("1"), false);
    Guardar();
    Importar(QStringLiteral("303"), QStringLiteral("4"), false);
    const QList<Registro303> registros = Registros(QStringLiteral("4"));
    EXPECT_EQ(Paginas303(registros),
              QStringList({QStringLiteral("<T30301>"), QStringLiteral("<T30302>"),
                           QStringLiteral("<T30303>")}));
    // The fields as the design describes them.
    const struct {
        const char* descripcion;
        double importe;
    } campos[] = {
        {"Entregas intracomunitarias de bienes y servicios", 250},
        {"Exportaciones y operaciones asimiladas", 1525.5},
        {"Operaciones no sujetas o con inversión del sujeto pasivo que originan el derecho a "
         "deducción",
         900},
        // 250 + 1.525,50 of the quarter, 100 + 400 of the first.
        {"Exportaciones, entregas intracomunitarias y otras operaciones con derecho a deducción",
         2275.5},
        {"Operaciones no sujetas por reglas de localización o con inversión del sujeto pasivo",
         970},
    };
    for (const auto& c : campos) {
        SCOPED_TRACE(c.descripcion);
        EXPECT_EQ(
            ImporteDelDiseno(registros, QStringLiteral("03"), QString::fromUtf8(c.descripcion)),
            std::optional<double>(c.importe));
    }
    EXPECT_EQ(TextoDelDiseno(registros, QStringLiteral("01"),
                             QStringLiteral("Tributa exclusivamente en Régimen Simplificado"))
                  .toStdString(),
              "2");
}

// (mended) A quarter whose only intra-community acquisition is a credit note: the accrual goes
// to the modifications [14]/[15] and the deduction to the rectifications [40]/[41], and the file
// is written; the acquisitions [10]/[11], which the design takes without sign, stay at zero.
TEST_F(LibroAFichero303, AbonoDeAdquisicionIntracomunitariaSoloEnElTrimestre) {
    SinErrores sinErrores;
    const QByteArray adquisicion = ClaseDeMovimiento("Adq.intra. B.C.");
    Asiento(D(4, 15), "I", "+", {{"Sí", 1000, 21, 210}});
    Asiento(D(5, 20), "I", adquisicion.constData(), {{"Sí", -200, 21, -42}});
    Asiento(D(5, 20), "G", adquisicion.constData(), {{"Sí", -200, 21, -42}});

    Importar(QStringLiteral("303"), QStringLiteral("2"), false);
    const QList<Registro303> registros = Registros(QStringLiteral("2"));
    const struct {
        const char* descripcion;
        double importe;
    } campos[] = {
        {"Base imponible [10]", 0}, {"Cuota [11]", 0},   {"Base imponible [14]", -200},
        {"Cuota [15]", -42},        {"Base [40]", -200}, {"Cuota [41]", -42},
    };
    for (const auto& c : campos) {
        SCOPED_TRACE(c.descripcion);
        EXPECT_EQ(
            ImporteDelDiseno(registros, QStringLiteral("01"), QString::fromUtf8(c.descripcion)),
            std::optional<double>(c.importe));
    }
}

} // namespace libro_a_fichero_303
