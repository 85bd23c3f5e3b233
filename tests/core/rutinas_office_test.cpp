#include "core/rutinas_office.h"

#include "apoyo/apoyo.h"
#include "apoyo/disco_pequeno.h"
#include "core/tratar_error.h"
#include "platform/shell/documentos.h"
#include "platform/sistema/directorios.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's opener: writes the path it was given and ends.
class AbridorFalso {
public:
    AbridorFalso() {
        const QString script = dir_.ruta(QStringLiteral("abridor"));
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                    .arg(salida())
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Documentos::FijarProgramaApertura(script);
    }
    ~AbridorFalso() { Documentos::FijarProgramaApertura(QString()); }

    QString abierto() {
        QElapsedTimer reloj;
        reloj.start();
        while (!QFile::exists(salida()) && reloj.elapsed() < 10000)
            QThread::msleep(10);
        QFile f(salida());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

private:
    QString salida() const { return dir_.ruta(QStringLiteral("abierto")); }
    DirectorioPrueba dir_;
};

QByteArray DelLibro(const QString& libro, const QString& parte) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), libro, parte});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

// The cells of the first sheet by reference ("A1"), with their texts or values.
QMap<QString, QString> Celdas(const QString& libro) {
    QStringList compartidos;
    QXmlStreamReader ss(DelLibro(libro, QStringLiteral("xl/sharedStrings.xml")));
    while (!ss.atEnd()) {
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t")
            compartidos << ss.readElementText();
    }
    QMap<QString, QString> celdas;
    QXmlStreamReader xml(DelLibro(libro, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString celda;
    QString tipo;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"c") {
            celda = xml.attributes().value(QLatin1String("r")).toString();
            tipo = xml.attributes().value(QLatin1String("t")).toString();
        } else if (xml.name() == u"t" || xml.name() == u"v") {
            const QString texto = xml.readElementText();
            celdas[celda] = tipo == u"s" ? compartidos.value(texto.toInt()) : texto;
        }
    }
    return celdas;
}

class Borrar {
public:
    explicit Borrar(QString ruta) : ruta_(std::move(ruta)) {}
    ~Borrar() { QFile::remove(ruta_); }

private:
    QString ruta_;
};

} // namespace

// A grid with a hidden column: the visible ones close ranks; captions in row 3, values from row 4.
TEST(GridToExcel, LibroConLasColumnasVisibles) {
    QStandardItemModel modelo(2, 4);
    modelo.setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Interno"),
                                      QStringLiteral("Nombre"), QStringLiteral("Saldo")});
    const QVariant filas[2][4] = {
        {QStringLiteral("00123"), 7, QStringLiteral("Peña Ibáñez"),
         QVariant::fromValue(Importe::desdeCentimos(123450))},
        {QStringLiteral("00124"), 8, QString(), QVariant::fromValue(Importe::desdeCentimos(-5))},
    };
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c)
            modelo.setData(modelo.index(r, c), filas[r][c]);
    }
    QTableView grid;
    grid.setModel(&modelo);
    grid.setColumnHidden(1, true);
    QLabel progreso;
    AbridorFalso abridor;
    Dialogos::Guion guion;

    const QString libro = GridToExcel(grid, QStringLiteral("Clientes y proveedores"), QString(), &progreso);
    const Borrar borrar(libro);
    ASSERT_FALSE(libro.isEmpty());
    EXPECT_TRUE(guion.mostrados().isEmpty());
    EXPECT_EQ(abridor.abierto(), libro);
    EXPECT_TRUE(libro.endsWith(u".xlsx"));
    EXPECT_EQ(QFileInfo(libro).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_EQ(progreso.text(), QStringLiteral(" Traspasando ... -0,05"));

    const QMap<QString, QString> celdas = Celdas(libro);
    const QMap<QString, QString> esperadas = {
        {QStringLiteral("A1"), QStringLiteral("CLIENTES Y PROVEEDORES")},
        {QStringLiteral("A3"), QStringLiteral("Código")},
        {QStringLiteral("B3"), QStringLiteral("Nombre")},
        {QStringLiteral("C3"), QStringLiteral("Saldo")},
        {QStringLiteral("A4"), QStringLiteral("00123")}, // a code keeps its zeros
        {QStringLiteral("B4"), QStringLiteral("Peña Ibáñez")},
        {QStringLiteral("C4"), QStringLiteral("1234.5")}, // an amount stays a number
        {QStringLiteral("A5"), QStringLiteral("00124")},
        {QStringLiteral("C5"), QStringLiteral("-0.05")},
    };
    EXPECT_EQ(celdas, esperadas);

    // The captions bold on orange.
    const QByteArray estilos = DelLibro(libro, QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(estilos.contains("FFF0AA31"));
    EXPECT_TRUE(estilos.contains("<b/>"));
}

TEST(GridToExcel, SinTituloNiFilas) {
    QStandardItemModel modelo(1, 1);
    modelo.setHorizontalHeaderLabels({QStringLiteral("NIF")});
    modelo.setData(modelo.index(0, 0), QStringLiteral("12345678Z"));
    AbridorFalso abridor;
    const QString libro = GridToExcel(modelo, QString(), QStringLiteral("Datos"));
    const Borrar borrar(libro);
    const QMap<QString, QString> celdas = Celdas(libro);
    EXPECT_EQ(celdas.keys(), QStringList({QStringLiteral("A3"), QStringLiteral("A4")}));
    EXPECT_TRUE(DelLibro(libro, QStringLiteral("xl/workbook.xml")).contains("name=\"Datos\""));

    Dialogos::Guion guion;
    QStandardItemModel vacio(0, 3);
    EXPECT_TRUE(GridToExcel(vacio, QStringLiteral("Clientes")).isEmpty());
    EXPECT_EQ(guion.textos(), QStringList({QStringLiteral("No hay datos para exportar a excel.")}));
    EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Información"));
}

// On a full disk the export says why through the error reporter and leaves no workbook, whole or in
// part, in the scratch folder.
TEST(GridToExcel, DiscoLlenoNoDejaLibro) {
    DiscoPequeno disco;
    SALTAR_SIN_DISCO_PEQUENO(disco);
    struct Errores : InformadorErrores {
        Errores() : anterior(InformadorErroresActual()) { InstalarInformadorErrores(this); }
        ~Errores() override { InstalarInformadorErrores(anterior); }
        int tratar(const QString& modulo, const QString& procedimiento, const QString&,
                   const ErrorSistema& error) override {
            recogidos.append(modulo + u' ' + procedimiento + u' ' + QString::number(error.numero()) +
                             u' ' + error.descripcion());
            return RespuestaError::Otro;
        }
        InformadorErrores* anterior;
        QStringList recogidos;
    } errores;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const bool habia = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(disco.ruta()));
    const QString scratch = disco.ruta(QStringLiteral("vub/"));
    ASSERT_EQ(Directorios::Temporal(), scratch);
    disco.llenar();

    QStandardItemModel modelo(300, 3);
    for (int r = 0; r < 300; ++r)
        for (int c = 0; c < 3; ++c)
            modelo.setData(modelo.index(r, c), QStringLiteral("Fila %1 columna %2").arg(r).arg(c));
    AbridorFalso abridor;
    Dialogos::Guion guion;
    EXPECT_TRUE(GridToExcel(modelo, QStringLiteral("Clientes")).isEmpty());
    if (habia) qputenv("XDG_RUNTIME_DIR", runtime);
    else qunsetenv("XDG_RUNTIME_DIR");

    ASSERT_EQ(errores.recogidos.size(), 1);
    const QRegularExpression esperado(
        QStringLiteral("^Rutinas Impreso GridToExcel\\(\\) 61 No se puede grabar el fichero ") +
        QRegularExpression::escape(scratch) +
        QStringLiteral("Libro\\w{6}\\.xlsx\\.\n\nNo hay espacio suficiente en el disco\\.$"));
    EXPECT_TRUE(esperado.match(errores.recogidos[0]).hasMatch()) << errores.recogidos[0].toStdString();
    EXPECT_TRUE(guion.mostrados().isEmpty());
    EXPECT_EQ(QDir(scratch).entryList(QDir::Files | QDir::Hidden), QStringList());
}
