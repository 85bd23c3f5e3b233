#include "forms/output/borrador.h"

#include "apoyo/apoyo.h"
#include "apoyo/disco_pequeno.h"
#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/instalacion_prueba.h"
#include "core/tratar_error.h"
#include "forms/engine/formato_campo.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/output/declaraciones_303.h"
#include "forms/output/imprimir.h"
#include "forms/output/registrar_salida.h"
#include "platform/ui/dialogos_guion.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace pruebas_borrador {

using Dialogos::Respuesta;

const QString kCarpetaConstruida = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/");
const QString kPreguntaHojas = QStringLiteral(
    "\rPulse <Sí> para imprimir todas las hojas \r\rPulse <No> para imprimir solo la hoja actual");
const Dialogos::Guion::Caja kCajaHojas{
    .titulo = QStringLiteral("Imprimir"),
    .estilo = Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta + Dialogos::Defecto::Segundo};

// Box numbers of the official boxes [27] and [46] (page 1) and [71] (page 4) of model 303.
constexpr int kTotal27 = 21, kResultado46 = 28, kResultado71 = 34;

// A word of a PDF page and where it stands, in points from the page's top left corner.
struct Palabra {
    QString texto;
    double x0, y0, x1, y1;
};
using PaginaPdf = QList<Palabra>;

// The words of every page of a PDF, as pdftotext finds them with their boxes.
QList<PaginaPdf> LeerPdf(const QString& ruta) {
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), ruta, QStringLiteral("-")});
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << proceso.readAllStandardError().toStdString();
        return {};
    }
    const QString html = QString::fromUtf8(proceso.readAllStandardOutput());
    static const QRegularExpression pagina(QStringLiteral("<page [^>]*>(.*?)</page>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression palabra(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PaginaPdf> paginas;
    for (auto p = pagina.globalMatch(html); p.hasNext();) {
        PaginaPdf palabras;
        const QString cuerpo = p.next().captured(1);
        for (auto w = palabra.globalMatch(cuerpo); w.hasNext();) {
            const auto m = w.next();
            palabras.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
        paginas.append(palabras);
    }
    return paginas;
}

// A page of a PDF (from 1) as an image at 96 dots per inch: one pixel a pixel of the page
// picture.
QImage PaginaPdfEnImagen(const QString& ruta, int pagina, const QString& carpeta) {
    QProcess proceso;
    const QString raiz = carpeta + QStringLiteral("pagina");
    const QString numero = QString::number(pagina);
    proceso.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"), numero,
                   QStringLiteral("-l"), numero, QStringLiteral("-singlefile"),
                   QStringLiteral("-png"), ruta, raiz});
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm: " << proceso.readAllStandardError().toStdString();
        return {};
    }
    return QImage(raiz + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The dark pixels of an image within the area a box covers on the screen (twips).
int Oscuros(const QImage& imagen, const CampoImpreso& c) {
    int n = 0;
    for (int x = c.PCurrX / 15; x < (c.PCurrX + c.PAncho + 15) / 15 && x < imagen.width(); ++x)
        for (int y = (c.PCurrY - 15) / 15; y < (c.PCurrY + c.PAlto) / 15 && y < imagen.height(); ++y)
            n += qGray(imagen.pixel(x, y)) < 128;
    return n;
}

// The words a box of the page shows: those whose middle falls inside its rectangle (twips).
QStringList EnCasilla(const PaginaPdf& pagina, const CampoImpreso& c) {
    const double x0 = c.PCurrX / 20.0, y0 = (c.PCurrY - 15) / 20.0;
    const double x1 = (c.PCurrX + c.PAncho + 15) / 20.0, y1 = (c.PCurrY + c.PAlto) / 20.0;
    QStringList r;
    for (const Palabra& p : pagina) {
        const double mx = (p.x0 + p.x1) / 2, my = (p.y0 + p.y1) / 2;
        if (mx > x0 && mx < x1 && my > y0 && my < y1) r.append(p.texto);
    }
    return r;
}

const Palabra* Buscar(const PaginaPdf& pagina, const QString& texto) {
    for (const Palabra& p : pagina)
        if (p.texto == texto) return &p;
    return nullptr;
}

// The pixels of a rectangle (twips) that are mostly of one primary colour.
int Pixeles(const QImage& imagen, const CampoImpreso& c, QColor color) {
    int n = 0;
    for (int x = c.PCurrX / 15; x < (c.PCurrX + c.PAncho) / 15 && x < imagen.width(); ++x)
        for (int y = c.PCurrY / 15; y < (c.PCurrY + c.PAlto) / 15 && y < imagen.height(); ++y) {
            const QColor p = imagen.pixelColor(x, y);
            const bool rojo = p.red() > 150 && p.green() < 110 && p.blue() < 110;
            const bool azul = p.blue() > 150 && p.red() < 110 && p.green() < 110;
            n += color == Qt::red ? rojo : azul;
        }
    return n;
}

// Every error reported is kept, as the error window would show it.
class ErroresRecogidos : public InformadorErrores {
public:
    ErroresRecogidos() : anterior_(InformadorErroresActual()) { InstalarInformadorErrores(this); }
    ~ErroresRecogidos() override { InstalarInformadorErrores(anterior_); }
    int tratar(const QString& modulo, const QString& procedimiento, const QString&,
               const ErrorSistema& error) override {
        recogidos.append(modulo + u' ' + procedimiento + u' ' + QString::number(error.numero()));
        return RespuestaError::Otro;
    }
    QStringList recogidos;

private:
    InformadorErrores* anterior_;
};

class Borrador303 : public ::testing::Test {
protected:
    Borrador303() {
        Cargar303(impreso, "2", kACompensar, contribuyente);
        borrador.impreso = &impreso;
        borrador.modelo = QStringLiteral("303");
        borrador.periodo = QStringLiteral("2");
        borrador.carpeta = kCarpetaConstruida;
        borrador.fuente = FuenteBorrador(borrador.modelo);
    }

    QString textoCasilla(int hoja, int numero) const {
        return FormatoCampo(impreso.campo(hoja, numero));
    }

    DirectorioPrueba dir;
    RegistroMapa contribuyente = Contribuyente303("No", "D");
    ImpresoCargado impreso;
    Borrador borrador;
};

// A form of a few sheets of 16 text boxes each, whose box numbers run backwards from the slots
// (slot s is box 15 - s), so that a box taken by its slot or by its number is not the same one.
void ImpresoDePrueba(ImpresoCargado& impreso, int hojas) {
    impreso.Reiniciar();
    for (int h = 1; h <= hojas; ++h)
        for (int s = 0; s < 16; ++s) {
            CampoImpreso c;
            c.TipoCampo = u'A';
            c.NumCar = 10;
            impreso.PonerCampo(h, s, 15 - s, c);
        }
    impreso.TerminarCarga();
}

} // namespace pruebas_borrador

using namespace pruebas_borrador;

// The picture each sheet prints on: annual forms on their "A" pictures, every other period on
// period 1's, the certificates 002, 003 and 008 always on page 01.
TEST(ImagenBorrador, ImagenDeCadaHoja) {
    const struct {
        const char *modelo, *periodo;
        int hoja;
        const char* imagen;
    } casos[] = {{"390", "A", 1, "390EA01.JPG"}, {"390", "A", 12, "390EA12.JPG"},
                 {"130", "3", 1, "130E101.JPG"}, {"303", "05", 3, "303E103.JPG"},
                 {"002", "A", 5, "002EA01.JPG"}, {"008", "A", 2, "008EA01.JPG"},
                 {"007", "A", 4, "007EA04.JPG"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.imagen);
        EXPECT_EQ(ImagenBorrador(QStringLiteral("/p/2016/"), QString::fromLatin1(c.modelo),
                                 QString::fromLatin1(c.periodo), c.hoja),
                  QStringLiteral("/p/2016/") + QString::fromLatin1(c.imagen));
    }
}

// Which sheets an all-sheets draft prints: the multi-sheet models leave out the sheets whose
// named box (by its tab position for the certificates, by its number for 180, 190 and 347) has
// no text; every other model prints them all; the current sheet alone prints even when empty.
TEST(HojasBorrador, HojasVaciasQuedanFuera) {
    struct Texto {
        int hoja, slot;
    };
    const struct Caso {
        const char* modelo;
        int hojas;
        QList<Texto> textos;
        QList<int> esperadas;
    } casos[] = {
        // Box 6 is slot 9; text in slot 6 (box 9) does not count.
        {"190", 3, {{1, 9}, {2, 6}, {3, 9}}, {1, 3}},
        {"180", 3, {{2, 11}, {3, 4}}, {2}},
        // Sheet 33 looks at box 5, its declarant's NIF (slot 10), the others at box 6 (slot 9).
        {"347", 33, {{1, 9}, {32, 10}, {33, 10}}, {1, 33}},
        {"347", 33, {{33, 9}, {33, 11}}, {}},
        {"002", 5, {{2, 2}, {3, 13}, {5, 2}}, {2, 5}},
        {"007", 2, {{1, 2}}, {1}},
        {"001", 3, {{1, 4}, {2, 11}, {3, 4}}, {1, 3}},
        {"008", 2, {{2, 14}, {1, 1}}, {2}},
        {"303", 4, {}, {1, 2, 3, 4}},
        {"130", 1, {}, {1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        ImpresoCargado impreso;
        ImpresoDePrueba(impreso, c.hojas);
        for (const Texto& t : c.textos) impreso.Hojas(t.hoja, t.slot).ValorAlfa = QStringLiteral("X");
        const QString modelo = QString::fromLatin1(c.modelo);
        EXPECT_EQ(HojasBorrador(impreso, modelo, true, 1), c.esperadas);
        EXPECT_EQ(HojasBorrador(impreso, modelo, false, 2), QList<int>{2});
    }
    // A blank is no text.
    ImpresoCargado impreso;
    ImpresoDePrueba(impreso, 1);
    impreso.campo(1, 6).ValorAlfa = QStringLiteral("   ");
    EXPECT_TRUE(HojaVaciaBorrador(impreso, QStringLiteral("190"), 1));
}

// The four sheets of a 303 to PDF: one page each, the size of the picture (A4); the amounts of
// [27], [46] and [71] stand inside their boxes, right-aligned on the box's right edge, as text;
// the picture lies under them at its full size, and a negative result is drawn red, the rest
// blue.
TEST_F(Borrador303, CuatroHojasEnPdf) {
    EXPECT_EQ(textoCasilla(1, kTotal27), QStringLiteral("210,00"));
    EXPECT_EQ(textoCasilla(1, kResultado46), QStringLiteral("-630,00"));
    EXPECT_EQ(textoCasilla(4, kResultado71), QStringLiteral("-420,00"));

    const QString ruta = dir.ruta(QStringLiteral("borrador.pdf"));
    GuardarBorradorPdf(borrador, HojasBorrador(impreso, borrador.modelo, true, 1), ruta);
    const QList<PaginaPdf> paginas = LeerPdf(ruta);
    ASSERT_EQ(paginas.size(), 4);

    const struct {
        int hoja, numero;
    } casillas[] = {{1, kTotal27}, {1, kResultado46}, {4, kResultado71}};
    for (const auto& c : casillas) {
        SCOPED_TRACE(c.numero);
        const CampoImpreso& campo = impreso.campo(c.hoja, c.numero);
        const QString texto = FormatoCampo(campo);
        EXPECT_EQ(EnCasilla(paginas[c.hoja - 1], campo), QStringList{texto});
        const Palabra* p = Buscar(paginas[c.hoja - 1], texto);
        ASSERT_NE(p, nullptr);
        // The right edge of the box, within a pixel (0.75 points).
        EXPECT_NEAR(p->x1, (campo.PCurrX + campo.PAncho) / 20.0, 1.5);
    }
    // Boxes of the other sheets: the simplified regime's amounts of sheets 2 and 3.
    EXPECT_EQ(EnCasilla(paginas[2], impreso.campo(3, 29)), QStringList{textoCasilla(3, 29)});

    // The draft for a person to look at, when asked for.
    if (const QString copia = qEnvironmentVariable("RUK_CAPTURA_BORRADOR"); !copia.isEmpty()) {
        QFile::remove(copia);
        EXPECT_TRUE(QFile::copy(ruta, copia));
    }

    const QImage pagina = PaginaPdfEnImagen(ruta, 1, dir.ruta());
    const QImage imagen(ImagenBorrador(kCarpetaConstruida, QStringLiteral("303"),
                                       QStringLiteral("2"), 1));
    ASSERT_FALSE(imagen.isNull());
    // A4 is a fraction of a pixel larger than the picture's whole pixels.
    EXPECT_LE(std::abs(pagina.width() - imagen.width()), 1);
    EXPECT_LE(std::abs(pagina.height() - imagen.height()), 1);
    // The title band at the top of the picture, block by block of 8 × 8 pixels (the PDF's
    // renderer resamples the picture by a fraction of a pixel).
    const auto gris = [](const QImage& i, int x0, int y0) {
        long suma = 0;
        for (int y = y0; y < y0 + 8; ++y)
            for (int x = x0; x < x0 + 8; ++x) suma += qGray(i.pixel(x, y));
        return double(suma) / 64.0;
    };
    double diferencia = 0;
    int bloques = 0;
    for (int y = 16; y < 64; y += 8)
        for (int x = 16; x + 8 < imagen.width() - 16; x += 8, ++bloques)
            diferencia += std::abs(gris(pagina, x, y) - gris(imagen, x, y));
    EXPECT_LT(diferencia / bloques, 4.0);
    EXPECT_GT(Pixeles(pagina, impreso.campo(1, kResultado46), Qt::red), 20);
    EXPECT_EQ(Pixeles(pagina, impreso.campo(1, kResultado46), Qt::blue), 0);
    EXPECT_GT(Pixeles(pagina, impreso.campo(1, kTotal27), Qt::blue), 20);
    EXPECT_EQ(Pixeles(pagina, impreso.campo(1, kTotal27), Qt::red), 0);

    // The rules of the pages that fall within the areas of empty boxes are kept: on paper
    // nothing is erased under a box.
    int enImagen = 0, enPdf = 0;
    for (int h = 1; h <= 4; ++h) {
        const QImage hoja = PaginaPdfEnImagen(ruta, h, dir.ruta());
        const QImage fondo(ImagenBorrador(kCarpetaConstruida, QStringLiteral("303"),
                                          QStringLiteral("2"), h));
        for (int slot = 0; slot < kCamposHoja && !impreso.Hojas(h, slot).vacio(); ++slot) {
            const CampoImpreso& c = impreso.Hojas(h, slot);
            if (c.PAncho <= 0 || !FormatoCampo(c).isEmpty()) continue;
            enImagen += Oscuros(fondo, c);
            enPdf += Oscuros(hoja, c);
        }
    }
    EXPECT_GT(enImagen, 100);
    EXPECT_GT(enPdf, enImagen * 8 / 10);
}

// The question of a 303: Yes prints every sheet, No the current one alone (the same page as in
// the whole draft), Cancel nothing and asks for no printer; a model without the question prints
// every sheet at once.
TEST_F(Borrador303, TodasLasHojasOSoloLaActual) {
    const QString todas = dir.ruta(QStringLiteral("todas.pdf"));
    GuardarBorradorPdf(borrador, {1, 2, 3, 4}, todas);
    const QList<PaginaPdf> completas = LeerPdf(todas);
    ASSERT_EQ(completas.size(), 4);

    const struct {
        Respuesta respuesta;
        int paginas;
    } casos[] = {{Respuesta::Si, 4}, {Respuesta::No, 1}, {Respuesta::Cancelar, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.paginas);
        const QString ruta = dir.ruta(QStringLiteral("op%1.pdf").arg(c.paginas));
        Dialogos::Guion guion;
        guion.responder(c.respuesta, kPreguntaHojas, kCajaHojas);
        if (c.paginas > 0) guion.responderTexto(ruta, QStringLiteral("Imprimir"));
        OpBorrador(borrador, 3);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        ASSERT_EQ(guion.mostrados().size(), c.paginas > 0 ? 2 : 1);
        EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Imprimir"));
        EXPECT_EQ(guion.mostrados()[0].estilo, Dialogos::Botones::SiNoCancelar +
                                                   Dialogos::Icono::Pregunta +
                                                   Dialogos::Defecto::Segundo);
        if (c.paginas == 0) {
            EXPECT_FALSE(QFile::exists(ruta));
            continue;
        }
        const QList<PaginaPdf> leidas = LeerPdf(ruta);
        ASSERT_EQ(leidas.size(), c.paginas);
        if (c.paginas == 1) {
            ASSERT_EQ(leidas[0].size(), completas[2].size());
            for (qsizetype i = 0; i < leidas[0].size(); ++i)
                EXPECT_EQ(leidas[0][i].texto, completas[2][i].texto);
        }
    }

    // Model 130 does not ask.
    ImpresoCargado impreso130;
    ASSERT_TRUE(CargarImpresoConstruido(impreso130, QStringLiteral("130"), QStringLiteral("3"),
                                        contribuyente));
    Borrador b130 = borrador;
    b130.impreso = &impreso130;
    b130.modelo = QStringLiteral("130");
    b130.periodo = QStringLiteral("3");
    const QString ruta130 = dir.ruta(QStringLiteral("130.pdf"));
    Dialogos::Guion guion;
    guion.responderTexto(ruta130, QStringLiteral("Imprimir"));
    OpBorrador(b130, 1);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(LeerPdf(ruta130).size(), impreso130.numeroHojas());
}

// A range of pages chosen in the print dialog prints each page of it, the last one included; a
// range past the last page stops there.
TEST_F(Borrador303, RangoDePaginasDelDialogo) {
    const QString todas = dir.ruta(QStringLiteral("rango_todas.pdf"));
    GuardarBorradorPdf(borrador, {1, 2, 3, 4}, todas);
    const QList<PaginaPdf> completas = LeerPdf(todas);
    ASSERT_EQ(completas.size(), 4);

    const struct {
        int desde, hasta;
        QList<int> paginas;
    } casos[] = {{2, 3, {2, 3}}, {4, 4, {4}}, {3, 9, {3, 4}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(c.desde).arg(c.hasta).toStdString());
        const QString ruta = dir.ruta(QStringLiteral("rango%1_%2.pdf").arg(c.desde).arg(c.hasta));
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(ruta);
        impresora.setPrintRange(QPrinter::PageRange);
        impresora.setFromTo(c.desde, c.hasta);
        ImprimirBorradorEn(impresora, borrador, {1, 2, 3, 4});
        const QList<PaginaPdf> leidas = LeerPdf(ruta);
        ASSERT_EQ(leidas.size(), c.paginas.size());
        for (qsizetype p = 0; p < leidas.size(); ++p) {
            const PaginaPdf& esperada = completas[c.paginas[p] - 1];
            ASSERT_EQ(leidas[p].size(), esperada.size()) << "pagina " << c.paginas[p];
            for (qsizetype i = 0; i < leidas[p].size(); ++i)
                EXPECT_EQ(leidas[p][i].texto, esperada[i].texto);
        }
    }
}

// A missing page picture is reported under the output dialog and nothing is printed, not even
// the sheets whose pictures are there; a PDF that cannot be written leaves no file behind.
TEST_F(Borrador303, SinImagenNoSeImprimeNada) {
    const QString carpeta = dir.ruta(QStringLiteral("anyo/"));
    QDir().mkpath(carpeta);
    for (int h : {1, 2, 4}) {
        const QString nombre = ImagenBorrador(QString(), QStringLiteral("303"), QStringLiteral("1"), h);
        ASSERT_TRUE(QFile::copy(kCarpetaConstruida + nombre, carpeta + nombre));
    }
    borrador.carpeta = carpeta;
    const QString ruta = dir.ruta(QStringLiteral("incompleto.pdf"));
    ErroresRecogidos errores;
    Dialogos::Guion guion;
    guion.responder(Respuesta::Si, kPreguntaHojas, kCajaHojas);
    guion.responderTexto(ruta, QStringLiteral("Imprimir"));
    OpBorrador(borrador, 1);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(errores.recogidos, QStringList{QStringLiteral("Imprimir OpBorrador() 53")});
    EXPECT_FALSE(QFile::exists(ruta));

    // A directory that is a file: the same with any user's rights.
    const QString cerrado = dir.ruta(QStringLiteral("cerrado/"));
    QDir().mkpath(cerrado);
    QFile fichero(cerrado + QStringLiteral("no_es_directorio"));
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
    fichero.close();
    borrador.carpeta = kCarpetaConstruida;
    EXPECT_EQ(NumeroError([&] {
                  GuardarBorradorPdf(borrador, {1}, fichero.fileName() + QStringLiteral("/b.pdf"));
              }),
              ErroresFichero::AccesoRuta);
    EXPECT_EQ(QDir(cerrado).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("no_es_directorio")});
}

// The draft as a PDF over last quarter's on a full disk: 75 with the reason, and last quarter's file
// stays byte for byte with nothing beside it.
TEST_F(Borrador303, PdfEnDiscoLlenoConservaElAnterior) {
    DiscoPequeno disco(1024);
    SALTAR_SIN_DISCO_PEQUENO(disco);
    const QString ruta = disco.ruta(QStringLiteral("borrador.pdf"));
    const QByteArray anterior = "%PDF-1.4 el borrador del trimestre pasado";
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(anterior), anterior.size());
    }
    disco.llenar();
    try {
        GuardarBorradorPdf(borrador, {1}, ruta);
        ADD_FAILURE() << "written";
    } catch (const ErrorSistema& e) {
        EXPECT_EQ(e.numero(), ErroresFichero::AccesoRuta);
        EXPECT_EQ(e.descripcion().toStdString(),
                  "No se puede grabar el fichero " + ruta.toStdString() +
                      ".\n\nNo hay espacio suficiente en el disco.");
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == anterior);
    EXPECT_EQ(QDir(disco.ruta()).entryList(QDir::Files), QStringList{QStringLiteral("borrador.pdf")});
}

// A draft on a machine without printers: the user is told so and offered the PDF, never the error
// window. Declined, nothing is printed; accepted, the sheets chosen land in the PDF file named,
// readable by its owner only, their boxes in place.
TEST_F(Borrador303, SinImpresoraSeOfreceElPdf) {
    const QString ruta = dir.ruta(QStringLiteral("borrador sin impresora.pdf"));
    for (const Respuesta respuesta : {Respuesta::No, Respuesta::Si}) {
        SCOPED_TRACE(respuesta == Respuesta::Si ? "Si" : "No");
        ErroresRecogidos errores;
        Dialogos::Guion guion;
        guion.ponerImpresoras({});
        guion.responder(Respuesta::No, kPreguntaHojas, kCajaHojas);
        guion.responder(respuesta, QStringLiteral("No hay ninguna impresora instalada.\r\r"
                                    "¿Desea guardarlo en un fichero PDF?"));
        if (respuesta == Respuesta::Si)
            guion.responderTexto(ruta, QStringLiteral("Guardar como PDF"));
        const mode_t umask = ::umask(0);
        OpBorrador(borrador, 4);
        ::umask(umask);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(errores.recogidos.isEmpty()) << errores.recogidos.join(u'\n').toStdString();
        ASSERT_GE(guion.mostrados().size(), 2);
        const Dialogos::Guion::Mostrado& aviso = guion.mostrados()[1];
        EXPECT_EQ(aviso.texto, QStringLiteral("No hay ninguna impresora instalada.\r\r"
                                              "¿Desea guardarlo en un fichero PDF?"));
        EXPECT_EQ(aviso.titulo, QStringLiteral("Imprimir"));
        EXPECT_EQ(aviso.estilo, Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta);
        EXPECT_EQ(QFile::exists(ruta), respuesta == Respuesta::Si);
    }
    QFile pdf(ruta);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_EQ(pdf.permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    const QList<PaginaPdf> paginas = LeerPdf(ruta);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(EnCasilla(paginas[0], impreso.campo(4, kResultado71)),
              QStringList{QStringLiteral("-420,00")});
}

// The draft printed to a file from the print dialog is the program's own PDF: owner-only whatever
// the umask, and a draft that fails (a missing page picture) keeps the file that stood at its name.
TEST_F(Borrador303, PdfDelDialogoDeImpresionPrivado) {
    const QString ruta = dir.ruta(QStringLiteral("dialogo.pdf"));
    {
        Dialogos::Guion guion;
        guion.responder(Respuesta::No, kPreguntaHojas, kCajaHojas);
        guion.responderTexto(ruta, QStringLiteral("Imprimir"));
        const mode_t umask = ::umask(0);
        OpBorrador(borrador, 1);
        ::umask(umask);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
    QFile pdf(ruta);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray escrito = pdf.readAll();
    EXPECT_TRUE(escrito.startsWith("%PDF-"));
    EXPECT_EQ(pdf.permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    pdf.close();

    const QString carpeta = dir.ruta(QStringLiteral("sin_imagenes/"));
    QDir().mkpath(carpeta);
    borrador.carpeta = carpeta;
    ErroresRecogidos errores;
    Dialogos::Guion guion;
    guion.responder(Respuesta::No, kPreguntaHojas, kCajaHojas);
    guion.responderTexto(ruta, QStringLiteral("Imprimir"));
    OpBorrador(borrador, 1);
    EXPECT_EQ(errores.recogidos, QStringList{QStringLiteral("Imprimir OpBorrador() 53")});
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll() == escrito);
    EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files), QStringList{QStringLiteral("dialogo.pdf")});
}

// The output dialog of a 303 used as a user would: the draft to a PDF, the dialog staying open and
// the directory typed, which does not exist yet, left alone (a draft writes nothing there); then
// the telematic file to that directory, created on the user's word, byte for byte the reference
// file, and the dialog closes.
TEST_F(Borrador303, DialogoDeSalidaBorradorYTelematico) {
    FicheroIni = QStringLiteral("VUB.INI");
    ContextoImprimir contexto;
    contexto.entorno.impreso = &impreso;
    contexto.entorno.contribuyente = &contribuyente;
    contexto.entorno.carpetaDisenos = kCarpetaConstruida;
    contexto.entorno.carpetaTrabajo = dir.ruta(QStringLiteral("trabajo/"));
    QDir().mkpath(contexto.entorno.carpetaTrabajo);
    contexto.situarContribuyente = [](const QString&) { return true; };
    contexto.borrador = [this](int hoja) { OpBorrador(borrador, hoja); };

    Imprimir ventana(contexto, QStringLiteral("E00012"), QStringLiteral("2,303,E,4"),
                     QStringLiteral("False"));
    ventana.show();
    const QString destino = dir.ruta(QStringLiteral("Envios/AEAT/"));
    Teclear(ventana.Cmp(1), destino);
    ventana.Op(3)->click();
    EXPECT_EQ(ventana.opcion(), 3);
    EXPECT_FALSE(ventana.OpTipoDec()->isEnabled());

    const QString pdf = dir.ruta(QStringLiteral("borrador 303.pdf"));
    {
        Dialogos::Guion guion;
        guion.responder(Respuesta::No, kPreguntaHojas, kCajaHojas);
        guion.responderTexto(pdf, QStringLiteral("Imprimir"));
        QTest::mouseClick(ventana.CmOp(1), Qt::LeftButton);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_FALSE(QFileInfo::exists(destino));
    // Page 4, the current one: the result [71].
    const QList<PaginaPdf> paginas = LeerPdf(pdf);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(EnCasilla(paginas[0], impreso.campo(4, kResultado71)),
              QStringList{QStringLiteral("-420,00")});

    ventana.Op(4)->click();
    {
        Dialogos::Guion guion;
        guion.responder(Respuesta::Si,
                        QStringLiteral("El Directorio no existe. ¿Desea crearlo ahora?"));
        guion.responder(Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."));
        QTest::mouseClick(ventana.CmOp(1), Qt::LeftButton);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(ventana.result(), QDialog::Accepted);
    QFile escrito(destino + QStringLiteral("00012.303"));
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    QFile golden(Fixture(QStringLiteral("output/303_2T_compensar.LAS")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(escrito.readAll(), golden.readAll());
    FicheroIni.clear();
}

// The form window's print hook, as installed at start-up, opens the output dialog with the
// draft of the form it was given: its sheets on the pictures of the year folder.
TEST(SalidaRegistrada, ElBorradorDelDialogoImprimeElImpresoAbierto) {
    InstalacionPrueba instalacion;
    instalacion.sembrar();
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    const ServiciosImpreso antes = ServiciosDeImpreso();
    RegistrarSalidaImpresos();

    ImpresoCargado impreso;
    Cargar303(impreso, "2", kACompensar, Contribuyente303("No", "D"));
    SalidaImpreso salida;
    salida.tag = QStringLiteral("E00012");
    salida.codigoContribuyente = QStringLiteral("00012");
    salida.parametros = QStringLiteral("2,303,E,1");
    salida.marcaPago = QStringLiteral("False");
    salida.impreso = &impreso;

    const QString pdf = instalacion.dir.ruta(QStringLiteral("borrador.pdf"));
    Dialogos::Guion guion;
    guion.responder(Respuesta::Si, kPreguntaHojas, kCajaHojas);
    guion.responderTexto(pdf, QStringLiteral("Imprimir"));
    {
        AlAbrirse<Imprimir> alAbrirse([&](Imprimir& ventana) {
            ventana.Op(3)->click();
            ventana.Cmp(1)->setText(instalacion.dir.ruta());
            ventana.CmOp(1)->click();
            EXPECT_TRUE(ventana.isVisible());
            ventana.CmOp(0)->click();
        });
        ServiciosDeImpreso().imprimir(salida);
    }
    ServiciosDeImpreso() = antes;
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    const QList<PaginaPdf> paginas = LeerPdf(pdf);
    ASSERT_EQ(paginas.size(), 4);
    EXPECT_EQ(EnCasilla(paginas[0], impreso.campo(1, kTotal27)), QStringList{QStringLiteral("210,00")});
}
