// The withholding certificates on paper: the 002 imported from a stored 190 and printed as a
// draft to a PDF file, and the certificates past the form's sheets printed straight away; the
// text of each PDF read back.

#include "forms/import/libro_190.h"
#include "forms/output/borrador.h"
#include "forms/output/certificados_directos.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <poppler-qt6.h>

namespace certificados_pdf {
namespace {

const QString kCarpetaConstruida = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/");

// The text of every page of a PDF, blanks and line ends folded into single blanks.
QStringList TextoPdf(const QString& ruta) {
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(ruta);
    if (!pdf) {
        ADD_FAILURE() << "no se lee " << ruta.toStdString();
        return {};
    }
    QStringList paginas;
    for (int p = 0; p < pdf->numPages(); ++p)
        paginas << pdf->page(p)->text(QRectF()).simplified();
    return paginas;
}

class CertificadosPdf : public Libro190 {
protected:
    QTemporaryDir dir;
};

// The employee of the year's certificates: the 2016 payroll and the 2015 arrear, each in its
// place; the payee with keys A and G gets the 002 of his key A.
TEST_F(CertificadosPdf, Certificado002EnPdf) {
    Perceptores190({
        {.nif = "11111111H", .nombre = "LOPEZ RUIZ, EVA", .clave = "A", .percepcion = 18000,
         .retencion = 2340, .gastos = 1143},
        {.nif = "11111111H", .nombre = "LOPEZ RUIZ, EVA", .clave = "A", .percepcion = 1200,
         .retencion = 156, .ejercicio = 2015},
        {.nif = "22222222J", .nombre = "SANZ MORA, LUIS", .clave = "G", .percepcion = 4000,
         .retencion = 600},
        {.nif = "33333333P", .nombre = "GIL PEÑA, ROSA", .clave = "A", .percepcion = 6000,
         .retencion = 900},
        {.nif = "33333333P", .nombre = "GIL PEÑA, ROSA", .clave = "G", .percepcion = 2000,
         .retencion = 300},
    });
    Declarante190("PEREZ GIL, ANA");
    ImportarCertificado("002");

    Borrador borrador;
    borrador.impreso = &impreso;
    borrador.modelo = QStringLiteral("002");
    borrador.periodo = QStringLiteral("A");
    borrador.carpeta = kCarpetaConstruida;
    borrador.fuente = FuenteBorrador(borrador.modelo);
    const QString ruta = dir.filePath(QStringLiteral("002.pdf"));
    Dialogos::Guion guion;
    guion.ponerImpresoras({});
    guion.responder(Dialogos::Respuesta::Si,
                    QStringLiteral("\rPulse <Sí> para imprimir todas las hojas \r\r"
                                   "Pulse <No> para imprimir solo la hoja actual"),
                    {.titulo = QStringLiteral("Imprimir")});
    guion.responder(Dialogos::Respuesta::Si,
                    QStringLiteral("No hay ninguna impresora instalada.\r\r"
                                   "¿Desea guardarlo en un fichero PDF?"));
    guion.responderTexto(ruta, QStringLiteral("Guardar como PDF"));
    OpBorrador(borrador, 1);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

    // Only the sheets that carry a payee, each on the picture of the certificate.
    const QStringList paginas = TextoPdf(ruta);
    ASSERT_EQ(paginas.size(), 2);
    const QString& eva = paginas[0];
    // The sheet's wording is its picture; the boxes are text.
    for (const char* esperado :
         {"11111111H", "LOPEZ RUIZ, EVA", "18.000,00", "2.340,00", "1.143,00", "2015",
          "1.200,00", "156,00", "PEREZ GIL, ANA", "SORIA", "FEBRERO", "12345678Z"}) {
        SCOPED_TRACE(esperado);
        EXPECT_TRUE(eva.contains(QString::fromUtf8(esperado))) << eva.toStdString();
    }
    EXPECT_FALSE(eva.contains(QStringLiteral("19.200,00"))); // the arrear stays apart
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("GIL PEÑA, ROSA")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("6.000,00")));
    EXPECT_FALSE(paginas[1].contains(QStringLiteral("2.000,00"))); // key G: the 003's
}

// 61 payees of key G: the import fills the 60 sheets, tells the user, and prints all 61
// certificates through the print dialog, here to a PDF file; the open form keeps its sheet 1.
TEST_F(CertificadosPdf, MasDeSesentaSeImprimenDirectamente) {
    for (int i = 0; i < 61; ++i) {
        const QByteArray nif = QStringLiteral("%1B").arg(i + 1, 8, 10, QChar(u'0')).toLatin1();
        const QByteArray nombre = QStringLiteral("PROFESIONAL %1").arg(i + 1).toLatin1();
        Perceptor190(i / 3 + 1, i % 3,
                     {.nif = nif.constData(), .nombre = nombre.constData(), .clave = "G",
                      .percepcion = 1000.0 + i, .retencion = 150});
    }
    Declarante190("PEREZ GIL, ANA");
    const auto anterior = ServiciosDeImpreso().imprimirCertificados;
    ServiciosDeImpreso().imprimirCertificados = [](const QString& modelo, ImpresoCargado& copia,
                                                   int cuantos,
                                                   const std::function<void(int)>& rellenar) {
        ImprimirCertificadosDirectos({modelo, kCarpetaConstruida, FuenteBorrador(modelo), &copia,
                                      cuantos, rellenar});
    };
    const QString ruta = dir.filePath(QStringLiteral("003 directos.pdf"));
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("ATENCION. \r\rExisten más de 60 perceptores.  Se imprimiran "
                                   "todos los certificados automaticamente. "),
                    {.titulo = QStringLiteral("Importación")});
    guion.responderTexto(ruta, QStringLiteral("Imprimir"));
    ImportarCertificado("003");
    ServiciosDeImpreso().imprimirCertificados = anterior;
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

    const QStringList paginas = TextoPdf(ruta);
    ASSERT_EQ(paginas.size(), 61);
    for (int i : {0, 59, 60}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("PROFESIONAL %1 ").arg(i + 1)))
            << paginas[i].toStdString();
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("1.0%1,00").arg(i, 2, 10, QChar(u'0'))));
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("PEREZ GIL, ANA")));
    }
    EXPECT_EQ(impreso.campo(1, 2).ValorAlfa, QStringLiteral("PROFESIONAL 1"));
    EXPECT_EQ(impreso.campo(60, 2).ValorAlfa, QStringLiteral("PROFESIONAL 60"));
}

// An all-sheets draft prints the sheets that carry a payee: 001 by its lessor's name (slot 4),
// 002 and 003 by the payee's name (slot 2).
TEST_F(CertificadosPdf, ElBorradorDejaFueraLasHojasVacias) {
    // Two lessors with a rent withheld in the year (the 001 reads the 180's lessors).
    for (int i = 1; i <= 2; ++i) {
        Fila(QStringLiteral("ClientesProveedores"),
             {{QStringLiteral("Contador"), i},
              {QStringLiteral("Nif"), QStringLiteral("%1A").arg(i)},
              {QStringLiteral("Nombre"), QStringLiteral("ARRENDADOR %1").arg(i)}});
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (Codigo, TipoIG, RegimenIva, Fecha, ClaseMov, "
                                       "NifClienteProveedor, BaseImponible1, Retencion) VALUES "
                                       "(?, 'G', 'G', ?, 'A', ?, ?, ?)"),
                        {kCodigo303, QDate(2016, 3, 1), QStringLiteral("%1A").arg(i), Dinero(1000), Dinero(190)});
    }
    ImportarCertificado("001");
    EXPECT_EQ(impreso.numeroHojas(), 8);
    EXPECT_EQ(HojasBorrador(impreso, QStringLiteral("001"), true, 1), (QList<int>{1, 2}));
    Perceptores190({{.nif = "11111111H", .nombre = "A", .clave = "A", .percepcion = 1},
                    {.nif = "22222222J", .nombre = "B", .clave = "H", .percepcion = 1},
                    {.nif = "33333333P", .nombre = "C", .clave = "B", .percepcion = 1}});
    for (const char* modelo : {"002", "003"}) {
        SCOPED_TRACE(modelo);
        ImportarCertificado(modelo);
        EXPECT_EQ(impreso.numeroHojas(), 60);
        const QList<int> esperadas =
            modelo == std::string_view("002") ? QList<int>{1, 2} : QList<int>{1};
        EXPECT_EQ(HojasBorrador(impreso, QString::fromLatin1(modelo), true, 1), esperadas);
    }
}

} // namespace
} // namespace certificados_pdf
