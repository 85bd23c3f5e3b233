#include "informe_prueba.h"

#include "apoyo/apoyo.h"
#include "apoyo/disco_pequeno.h"
#include "apoyo/libro_xlsx.h"
#include "platform/report/exportar_informe.h"
#include "platform/report/salida_informe.h"
#include "platform/sistema/fichero_entero.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Informes;

namespace {

QVariant ImporteEn(int64_t centimos) {
    return QVariant::fromValue(Importe::desdeCentimos(centimos));
}

// The fixture report on A5 across, so that a few clients take two pages: a name too long for its
// box, a client without a date, a negative amount and one in the millions; the last province goes
// on to the second page, where its header is repeated.
Maquetacion ClientesEnDosPaginas() {
    Informe informe = InformeClientes();
    informe.tamano(QPageSize(QPageSize::A5)).apaisado();
    QList<QVariantList> filas = {
        {QStringLiteral("Álava"), QStringLiteral("Peña Ibáñez, María"), QDate(2016, 1, 4),
         ImporteEn(123450)},
        {QStringLiteral("Álava"),
         QStringLiteral("Construcciones y Reformas del Norte de la Península, S.L."),
         QDate(2016, 2, 29), ImporteEn(-5)},
        {QStringLiteral("Álava"), QStringLiteral("Sin fecha"), QVariant(), ImporteEn(1000)},
    };
    for (int i = 1; i <= 8; ++i)
        filas.append({QStringLiteral("Badajoz"), QStringLiteral("Cliente %1").arg(i),
                      QDate(2016, 3, i), ImporteEn(i == 8 ? 123456789 : i * 1111)});
    filas.append({QStringLiteral("Cáceres"), QStringLiteral("Último"), QDate(2016, 12, 31),
                  ImporteEn(99)});
    filas.append({QStringLiteral("Cáceres"), QStringLiteral("Penúltimo"), QDate(2016, 12, 30),
                  ImporteEn(-100000)});
    FilasLista fuente(kCamposClientes, filas);
    return Maquetar(informe, fuente);
}

// A card: a centred title, a text that wraps onto three lines, labels with values to their right,
// and an amount wider than its box that pushes the next text along.
Maquetacion Ficha() {
    Informe informe(QStringLiteral("Ficha"));
    informe.margenes(15, 15, 15, 15);
    Banda& cabecera = informe.cabeceraPagina().alto(8);
    cabecera.texto(QStringLiteral("FICHA DEL CONTRIBUYENTE"), 0, 180).centro().negrita();
    Banda& detalle = informe.detalle().alto(30);
    detalle.texto(QStringLiteral("Nombre"), 0, 30).en(0, 5);
    detalle.campo(QStringLiteral("Nombre"), 30, 100).en(0, 5);
    detalle.texto(QStringLiteral("Observaciones"), 0, 30).en(6, 5);
    detalle.campo(QStringLiteral("Notas"), 30, 40).en(6, 15).ajustar();
    detalle.texto(QStringLiteral("Saldo"), 100, 20).en(6, 5);
    detalle.campo(QStringLiteral("Saldo"), 120, 10).en(6, 5);
    detalle.campo(QStringLiteral("Alta"), 132, 40).en(6, 5);
    FilasLista fuente({QStringLiteral("Nombre"), QStringLiteral("Notas"), QStringLiteral("Saldo"),
                       QStringLiteral("Alta")},
                      {{QStringLiteral("Muñoz Gil, Íñigo"),
                        QStringLiteral("Cobra por transferencia a fin de mes; avisar antes de "
                                       "cada visita"),
                        ImporteEn(123456789), QDate(2016, 5, 17)}});
    return Maquetar(informe, fuente);
}

QByteArray BytesDe(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sheet's rows as the texts of their cells, in order, "|" between columns A to F.
QStringList FilasHoja(const QMap<QString, CeldaLibro>& celdas) {
    QMap<int, QStringList> filas;
    for (auto it = celdas.begin(); it != celdas.end(); ++it) {
        const QString ref = it.key();
        const int fila = ref.mid(1).toInt();
        const int columna = ref.at(0).unicode() - u'A';
        QStringList& f = filas[fila];
        while (f.size() < 6)
            f += QString();
        f[columna] = it->valor;
    }
    QStringList lineas;
    for (auto it = filas.begin(); it != filas.end(); ++it)
        lineas += QString::number(it.key()) + u':' + it->join(u'|');
    return lineas;
}

} // namespace

// The fixture as a workbook read back: one row per line of each printed band, the page header
// once (the second page's carried sum is not there), every page footer, the repeated province
// header; the long name whole, the blank date an empty cell.
TEST(ExportarInforme, XlsxLeidoDeVuelta) {
    DirectorioPrueba dir;
    const Maquetacion m = ClientesEnDosPaginas();
    ASSERT_EQ(m.paginas(), 2);
    const QString ruta = dir.ruta(QStringLiteral("clientes.xlsx"));
    GuardarXlsx(m, ruta);
    const QMap<QString, CeldaLibro> celdas = CeldasLibro(ruta);
    // Dates as the sheet counts days: 42373 is 4 January 2016 (1 January 1900 is day 1, and the
    // sheet keeps Lotus's 29 February 1900).
    const QStringList esperadas = {
        QStringLiteral("1:Listado de clientes|||||"),
        QStringLiteral("2:|||Suma anterior||0"),
        QStringLiteral("3:Álava|||||"),
        QStringLiteral("4:|Peña Ibáñez, María||42373||1234.5"),
        QStringLiteral("5:|Construcciones y Reformas del Norte de la Península, S.L.||42429||-0.05"),
        QStringLiteral("6:|Sin fecha||||10"),
        QStringLiteral("7:||Total provincia||3|1244.45"),
        QStringLiteral("8:Badajoz|||||"),
        QStringLiteral("9:|Cliente 1||42430||11.11"),
        QStringLiteral("10:|Cliente 2||42431||22.22"),
        QStringLiteral("11:|Cliente 3||42432||33.33"),
        QStringLiteral("12:|Cliente 4||42433||44.44"),
        QStringLiteral("13:|Cliente 5||42434||55.55"),
        QStringLiteral("14:|Cliente 6||42435||66.66"),
        QStringLiteral("15:|Cliente 7||42436||77.77"),
        QStringLiteral("16:|Cliente 8||42437||1234567.89"),
        QStringLiteral("17:||Total provincia||8|1234878.97"),
        QStringLiteral("18:Cáceres|||||"),
        QStringLiteral("19:|Último||42735||0.99"),
        QStringLiteral("20:|Penúltimo||42734||-1000"),
        QStringLiteral("21:|||Total página||1235124.41"),
        QStringLiteral("22:Página 1 de 2|||Suma y sigue||1235124.41"),
        QStringLiteral("23:Cáceres|||||"),
        QStringLiteral("24:||Total provincia||2|-999.01"),
        QStringLiteral("25:||Total general|||1235124.41"),
        QStringLiteral("26:|||Total página||0"),
        QStringLiteral("27:Página 2 de 2|||Suma y sigue||1235124.41"),
    };
    EXPECT_EQ(FilasHoja(celdas), esperadas);

    // Each kind of value with its cell type and number format.
    struct Caso {
        const char* celda;
        CeldaLibro esperada;
    };
    const QString texto = QStringLiteral("inlineStr");
    const QString general = QStringLiteral("General");
    const QString importe = QStringLiteral("#,##0.00");
    const QString fecha = QStringLiteral("dd/mm/yyyy");
    const Caso casos[] = {
        {"A1", {QStringLiteral("Listado de clientes"), texto, general}},
        {"F2", {QStringLiteral("0"), QString(), importe}},
        {"D4", {QStringLiteral("42373"), QString(), fecha}},
        {"F4", {QStringLiteral("1234.5"), QString(), importe}},
        {"F5", {QStringLiteral("-0.05"), QString(), importe}},
        {"E7", {QStringLiteral("3"), QString(), general}},
        {"F16", {QStringLiteral("1234567.89"), QString(), importe}},
        {"A22", {QStringLiteral("Página 1 de 2"), texto, general}},
        {"F25", {QStringLiteral("1235124.41"), QString(), importe}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.celda);
        const CeldaLibro celda = celdas.value(QString::fromLatin1(c.celda));
        EXPECT_EQ(celda.valor, c.esperada.valor);
        EXPECT_EQ(celda.tipo, c.esperada.tipo);
        EXPECT_EQ(celda.formato, c.esperada.formato);
    }
    EXPECT_FALSE(celdas.contains(QStringLiteral("D6")));

    // The sheet is named after the report, and the workbook titled so.
    EXPECT_TRUE(ParteLibro(ruta, QStringLiteral("xl/workbook.xml"))
                    .contains("name=\"Listado de clientes\""));
    EXPECT_TRUE(ParteLibro(ruta, QStringLiteral("docProps/core.xml"))
                    .contains("<dc:title>Listado de clientes</dc:title>"));
}

// The text of each fixture against its golden file, byte for byte (tests/fixtures/report): UTF-8,
// texts in their columns, a long text cut with an ellipsis, an amount never, a wrapping text on
// its lines, a text pushed right past an amount wider than its box, a form feed between pages.
TEST(ExportarInforme, TextoComoSuFicheroDeReferencia) {
    DirectorioPrueba dir;
    struct Caso {
        const char* golden;
        Maquetacion maquetacion;
    };
    const Caso casos[] = {
        {"report/clientes.txt", ClientesEnDosPaginas()},
        {"report/ficha.txt", Ficha()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.golden);
        const QString ruta = dir.ruta(QStringLiteral("informe.txt"));
        GuardarTexto(c.maquetacion, ruta);
        const QByteArray bytes = BytesDe(ruta);
        const QString golden = Fixture(QString::fromLatin1(c.golden));
        if (!QFile::exists(golden)) {
            QFile g(golden);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(bytes);
            ADD_FAILURE() << "fichero de referencia nuevo: " << golden.toStdString();
        }
        EXPECT_EQ(bytes.toStdString(), BytesDe(golden).toStdString());
        EXPECT_EQ(bytes.count('\f'), c.maquetacion.paginas() - 1);
        EXPECT_TRUE(bytes.endsWith('\n'));
    }
}

// Every format is written owner-only whatever the umask, also over a file that every account could
// read, and whole: nothing is left beside it.
TEST(ExportarInforme, FicherosSoloDelPropietario) {
    DirectorioPrueba dir;
    const Maquetacion m = ClientesEnDosPaginas();
    const mode_t anterior = ::umask(022);
    for (const char* nombre : {"informe.pdf", "informe.xlsx", "informe.txt", "sin extension"}) {
        SCOPED_TRACE(nombre);
        const QString ruta = dir.ruta(QString::fromUtf8(nombre));
        ASSERT_EQ(GrabarFicheroEntero(ruta, "antes", 0644).codigo, 0);
        GuardarInforme(m, ruta);
        struct stat datos {};
        ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &datos), 0);
        EXPECT_EQ(datos.st_mode & 07777, 0600u);
        EXPECT_NE(BytesDe(ruta), QByteArray("antes"));
    }
    ::umask(anterior);
    EXPECT_TRUE(BytesDe(dir.ruta(QStringLiteral("informe.pdf"))).startsWith("%PDF-"));
    EXPECT_TRUE(BytesDe(dir.ruta(QStringLiteral("sin extension"))).startsWith("%PDF-"));
    EXPECT_TRUE(BytesDe(dir.ruta(QStringLiteral("informe.xlsx"))).startsWith("PK"));
    EXPECT_TRUE(BytesDe(dir.ruta(QStringLiteral("informe.txt"))).startsWith("Listado de clientes\n"));
    EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// A path that cannot be written (a file where a folder should be) raises 75 saying why, and a full
// disk keeps the file that stood at the name, with nothing beside it.
TEST(ExportarInforme, RutaNoGrabable) {
    DirectorioPrueba dir;
    const Maquetacion m = ClientesEnDosPaginas();
    ASSERT_EQ(GrabarFicheroEntero(dir.ruta(QStringLiteral("fichero")), "x").codigo, 0);
    for (const char* nombre : {"fichero/informe.xlsx", "fichero/informe.txt"}) {
        SCOPED_TRACE(nombre);
        const QString ruta = dir.ruta(QString::fromUtf8(nombre));
        try {
            GuardarInforme(m, ruta);
            ADD_FAILURE() << "grabado";
        } catch (const ErrorSistema& e) {
            EXPECT_EQ(e.numero(), ErroresFichero::AccesoRuta);
            EXPECT_EQ(e.descripcion(), u"No se puede grabar el fichero " + ruta +
                                           u".\n\nUna parte de la ruta no es una carpeta.");
        }
    }

    DiscoPequeno disco;
    SALTAR_SIN_DISCO_PEQUENO(disco);
    // Enough rows that neither file fits in what is left.
    FilasLista filas(kCamposClientes, FilasClientes(ProvinciasLargas()));
    const Maquetacion grande = Maquetar(InformeClientes(), filas);
    for (const char* nombre : {"clientes.xlsx", "clientes.txt"}) {
        SCOPED_TRACE(nombre);
        const QString ruta = disco.ruta(QString::fromUtf8(nombre));
        ASSERT_EQ(GrabarFicheroEntero(ruta, "el listado anterior").codigo, 0);
        disco.llenar();
        EXPECT_EQ(NumeroError([&] { GuardarInforme(grande, ruta); }), ErroresFichero::AccesoRuta);
        disco.vaciar();
        EXPECT_EQ(BytesDe(ruta), QByteArray("el listado anterior"));
        EXPECT_EQ(QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QString::fromUtf8(nombre)});
        QFile::remove(ruta);
    }
}

// A page without rows (a summary laid out by hand) whose amounts and dates are given with the
// description: printed as the fields print them, and typed in the sheet.
TEST(ExportarInforme, ValoresDadosConSuTipo) {
    DirectorioPrueba dir;
    Informe informe(QStringLiteral("Resumen"));
    Banda& hoja = informe.cabeceraPagina().alto(20);
    hoja.texto(QStringLiteral("Primer trimestre"), 0, 40).en(0, 5);
    hoja.valor(ImporteEn(-123456), 40, 30).en(0, 5);
    hoja.valor(QDate(2016, 4, 20), 80, 30).en(0, 5);
    hoja.texto(QStringLiteral("No realizado"), 40, 30).en(5, 5).derecha();
    FilasLista ninguna({}, {});
    const Maquetacion m = Maquetar(informe, ninguna);
    EXPECT_EQ(m.textos(0), QStringList({QStringLiteral("Primer trimestre"),
                                        QStringLiteral("-1.234,56"), QStringLiteral("20-04-2016"),
                                        QStringLiteral("No realizado")}));
    const QString ruta = dir.ruta(QStringLiteral("resumen.xlsx"));
    GuardarXlsx(m, ruta);
    const QMap<QString, CeldaLibro> celdas = CeldasLibro(ruta);
    EXPECT_EQ(FilasHoja(celdas),
              QStringList({QStringLiteral("1:Primer trimestre|-1234.56|42480|||"),
                           QStringLiteral("2:|No realizado||||")}));
    EXPECT_EQ(celdas.value(QStringLiteral("B1")).formato, QStringLiteral("#,##0.00"));
    EXPECT_EQ(celdas.value(QStringLiteral("C1")).formato, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(celdas.value(QStringLiteral("B2")).tipo, QStringLiteral("inlineStr"));
}
