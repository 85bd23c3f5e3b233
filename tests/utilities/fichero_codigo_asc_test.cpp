/*
 * Tests the taxpayer code file: four plain header lines, then one encoded structure line per
 * table, encoded row lines that begin with their table's two-digit number, and a plain "Fin=" line
 * with each table's row count. The fixture's Lineas and Bytes turn file bytes into plain lines and
 * back, so a test can edit a good file as text and feed it to ImportarCodigo. Tests fill source
 * and destination databases with BasesPrueba and LlenarContribuyente, and compare FilasDe before
 * and after each import. A refused file must report its 1-based line and reason and leave the
 * destination's rows untouched.
 */
#include "utilities/fichero_codigo_asc.h"

#include "intercambio_prueba.h"
#include "platform/text/cp1252.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace fichero_codigo_asc {

using namespace FicheroCodigoASC;

class FicheroCodigo : public ::testing::Test {
protected:
    // The end line is the one line after the header that is never encoded, so both helpers must
    // skip it.
    static bool EsFin(const QString& linea) { return linea.startsWith(QStringLiteral("Fin=")); }
    QString carpeta(const char* nombre) const {
        // A subfolder of the test's own directory with a trailing "/", so a file name can be
        // appended directly.
        return instalacion.dir.ruta(QString::fromLatin1(nombre)) + u'/';
    }
    // The lines of a file, decoded from the fifth on but the end line.
    static QStringList Lineas(const QByteArray& contenido) {
        // The file ends in CRLF, so the split leaves an empty last piece that removeLast drops.
        QStringList lineas = DecodificarCp1252(contenido).split(QStringLiteral("\r\n"));
        lineas.removeLast();
        for (int i = 4; i < lineas.size(); ++i)
            if (!EsFin(lineas[i])) lineas[i] = DesencriptarASC(lineas[i]);
        return lineas;
    }
    // The inverse of Lineas: it encodes the same lines and adds the final CRLF, so
    // Lineas(Bytes(l)) gives l back.
    static QByteArray Bytes(const QStringList& lineas) {
        QStringList salida = lineas;
        for (int i = 4; i < salida.size(); ++i)
            if (!EsFin(salida[i])) salida[i] = EncriptarASC(salida[i]);
        return CodificarCp1252(QString(salida.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }

    InstalacionPrueba instalacion;
};

// Encoding and decoding give any line back, whatever characters it holds; the encoded line is
// not the line.
TEST(LineaCodificada, DecodificarDevuelveLaLinea) {
    // Every code point from 1 to 255, so the round trip is checked on all Latin-1 characters
    // except NUL.
    QString todos;
    for (int c = 1; c < 256; ++c) todos += QChar(c);
    const QString lineas[] = {
        QStringLiteral("08-N·Contador|A·Codigo|F·Fecha"),
        QStringLiteral("00-A1|PEÑA]¦[RUIZ|Línea 1]:[Línea 2||0|1234,5|31/12/2016 10:20:30"),
        todos,
        QString(),
    };
    for (const QString& linea : lineas) {
        SCOPED_TRACE(linea.toStdString());
        EXPECT_EQ(DesencriptarASC(EncriptarASC(linea)), linea);
        // Decoding then encoding must also be the identity, so any line a file may hold maps to
        // exactly one plain line.
        EXPECT_EQ(EncriptarASC(DesencriptarASC(linea)), linea);
        if (!linea.isEmpty()) {
            // An empty line has nothing to change, so it is the only one allowed to encode to
            // itself.
            EXPECT_NE(EncriptarASC(linea), linea);
        }
    }
}

// The file of a taxpayer with every field kind, a two-line memo, a "|" in its surname and Null
// dates, byte for byte as the golden file; its stored forms travel with it.
TEST_F(FicheroCodigo, FicheroComoElPatron) {
    BasesPrueba b(instalacion, carpeta("origen"));
    LlenarContribuyente(b, QStringLiteral("A1"));
    const QByteArray contenido = ContenidoFichero(b.bases(), QStringLiteral("A1"));
    QFile patron(Fixture(QStringLiteral("intercambio/A1.RUK")));
    ASSERT_TRUE(patron.open(QIODevice::ReadOnly));
    const QByteArray esperado = patron.readAll();
    // The message lambda runs only when the comparison fails: it writes the produced bytes as
    // A1.RUK.nuevo in the current directory and names that path.
    EXPECT_EQ(contenido, esperado) << [&] {
        QFile f(QDir::current().filePath(QStringLiteral("A1.RUK.nuevo")));
        f.open(QIODevice::WriteOnly);
        f.write(contenido);
        return QString(QStringLiteral("escrito en ") + f.fileName());
    }().toStdString();

    const QStringList lineas = Lineas(contenido);
    // 19 lines are the four header lines plus the 15 structures, numbered 00 to 14 as the loop
    // below checks.
    ASSERT_GE(lineas.size(), 19);
    EXPECT_EQ(lineas[0], QStringLiteral("[Control]"));
    EXPECT_EQ(lineas[1], QStringLiteral("Identificador=..RUK2016.."));
    EXPECT_EQ(lineas[3], QStringLiteral("15"));
    for (int k = 0; k < 15; ++k)
        EXPECT_TRUE(lineas[4 + k].startsWith(QStringLiteral("%1-").arg(k, 2, 10, QChar(u'0'))));
    // The "|" in the surname travels as "]¦[", so it cannot be taken for a field separator; it
    // must appear in exactly one row.
    EXPECT_TRUE(lineas.filter(QStringLiteral("PEÑA]¦[RUIZ")).size() == 1);
    // A memo's line break travels as "]:[".
    EXPECT_FALSE(lineas.filter(QStringLiteral("Línea 0]:[segunda ]¦[ línea")).isEmpty());
    // A table 10 row for "EA1", the stored form of "A1", is in A1's file.
    EXPECT_FALSE(lineas.filter(QStringLiteral("10-EA1|")).isEmpty());
}

// Exported and imported into an empty data directory, every row comes back column by column,
// counters, Null dates, dates with a time, memos and the "|" in texts included.
TEST_F(FicheroCodigo, ExportarEImportarDaLasMismasFilas) {
    BasesPrueba origen(instalacion, carpeta("origen"));
    LlenarContribuyente(origen, QStringLiteral("A1"), 3);
    BasesPrueba destino(instalacion, carpeta("destino"));
    const QString ruta = carpeta("ruk") + NombreFichero(QStringLiteral("A1"));
    QDir().mkpath(carpeta("ruk"));
    ASSERT_TRUE(ExportarCodigo(origen.bases(), QStringLiteral("A1"), ruta).grabado());
    // The exported file must not be readable by group or others.
    EXPECT_EQ(QFile(ruta).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray contenido = f.readAll();
    // A date with a time of day is written with its seconds.
    EXPECT_FALSE(Lineas(contenido).filter(QStringLiteral("|01/03/2016 10:20:30|")).isEmpty());
    const ResultadoImportacion r = ImportarCodigo(destino.bases(), QStringLiteral("A1"), contenido);
    ASSERT_FALSE(r.fallo) << r.fallo->motivo.toStdString();
    EXPECT_EQ(r.tablas, 15);
    const auto esperadas = FilasDe(origen, QStringLiteral("A1"));
    // With three rows per table, two tables hold one row each (the taxpayer and its concepts) and
    // the other 13 hold three.
    EXPECT_EQ(CuantasFilas(esperadas), 2 + 13 * 3);
    EXPECT_EQ(FilasDe(destino, QStringLiteral("A1")), esperadas);
    // The importer's row count must match what actually arrived.
    EXPECT_EQ(r.filas, CuantasFilas(esperadas));
}

// "A1" and "EA1" each with stored forms ("EA1" and "EEA1"): importing either over the other's
// installation replaces its own rows and leaves the other's whole.
TEST_F(FicheroCodigo, ImportarUnCodigoNoTocaElOtro) {
    BasesPrueba origen(instalacion, carpeta("origen"));
    LlenarContribuyente(origen, QStringLiteral("A1"), 2, 100);
    LlenarContribuyente(origen, QStringLiteral("EA1"), 2, 200);
    for (const char* codigo : {"A1", "EA1"}) {
        SCOPED_TRACE(codigo);
        const QString este = QString::fromLatin1(codigo);
        // The loop swaps roles, so both directions are checked: "A1" must not reach "EA1"'s rows,
        // and the reverse.
        const QString otro = este == QStringLiteral("A1") ? QStringLiteral("EA1") : QStringLiteral("A1");
        BasesPrueba destino(instalacion, carpeta(codigo));
        LlenarContribuyente(destino, este, 4, 300);
        LlenarContribuyente(destino, otro, 3, 400);
        const auto otroAntes = FilasDe(destino, otro);
        const ResultadoImportacion r =
            ImportarCodigo(destino.bases(), este, ContenidoFichero(origen.bases(), este));
        ASSERT_FALSE(r.fallo);
        EXPECT_EQ(FilasDe(destino, este), FilasDe(origen, este));
        EXPECT_EQ(FilasDe(destino, otro), otroAntes);
        // The other code really has rows, so the unchanged comparison above is not trivially true.
        EXPECT_EQ(otroAntes[QStringLiteral("Liquidaciones")].size(), 3);
    }
}

// A file of 10 tables replaces the code's rows of those 10 and leaves the other five as they were.
TEST_F(FicheroCodigo, FicheroDeDiezTablasSoloTocaEsas) {
    BasesPrueba origen(instalacion, carpeta("origen"));
    LlenarContribuyente(origen, QStringLiteral("A1"), 2, 100);
    BasesPrueba destino(instalacion, carpeta("destino"));
    LlenarContribuyente(destino, QStringLiteral("A1"), 3, 500);
    QStringList lineas = Lineas(ContenidoFichero(origen.bases(), QStringLiteral("A1")));
    // The header now announces 10 tables; mid(0, 14) keeps the header and the structures of tables
    // 00 to 09.
    lineas[3] = QStringLiteral("10");
    QStringList diez = lineas.mid(0, 14);
    // Written by an earlier installation: no end line.
    for (int i = 19; i < lineas.size(); ++i)
        if (!EsFin(lineas[i]) && lineas[i].left(2).toInt() < 10) diez << lineas[i];
    const auto antes = FilasDe(destino, QStringLiteral("A1"));
    const auto fuente = FilasDe(origen, QStringLiteral("A1"));
    const ResultadoImportacion r = ImportarCodigo(destino.bases(), QStringLiteral("A1"), Bytes(diez));
    ASSERT_FALSE(r.fallo) << r.fallo->motivo.toStdString();
    EXPECT_EQ(r.tablas, 10);
    const auto despues = FilasDe(destino, QStringLiteral("A1"));
    for (int k = 0; k < 15; ++k) {
        const QString tabla = TablasDeContribuyente()[k].tabla;
        SCOPED_TRACE(tabla.toStdString());
        // TablasDeContribuyente is indexed in table-number order, so k matches each line's
        // two-digit prefix.
        EXPECT_EQ(despues[tabla], k < 10 ? fuente[tabla] : antes[tabla]);
    }
}

// Over an existing taxpayer the flags of the family's other programs stay set; the rest of its
// row is the file's. Then each flag alone on the destination, the fifth among them.
TEST_F(FicheroCodigo, ImportarConservaLasOtrasAplicaciones) {
    BasesPrueba origen(instalacion, carpeta("origen"));
    LlenarContribuyente(origen, QStringLiteral("A1"));
    origen.general.execute(QStringLiteral("UPDATE Contribuyentes SET Apl4 = 1, Nombre = 'NUEVO'"));
    BasesPrueba destino(instalacion, carpeta("destino"));
    LlenarContribuyente(destino, QStringLiteral("A1"));
    destino.general.execute(QStringLiteral("UPDATE Contribuyentes SET Apl2 = 1, Apl3 = 1"));
    const QByteArray fichero = ContenidoFichero(origen.bases(), QStringLiteral("A1"));
    ASSERT_FALSE(ImportarCodigo(destino.bases(), QStringLiteral("A1"), fichero).fallo);
    Recordset rs = destino.general.openRecordset(
        QStringLiteral("SELECT Apl1, Apl2, Apl3, Apl4, Apl5, Nombre FROM Contribuyentes"));
    // Apl1 ends up set; Apl2 and Apl3 come from the destination and Apl4 from the file, so each
    // set flag survives the import.
    EXPECT_EQ(rs.value(0).toInt(), 1);
    EXPECT_EQ(rs.value(1).toInt(), 1);
    EXPECT_EQ(rs.value(2).toInt(), 1);
    EXPECT_EQ(rs.value(3).toInt(), 1);
    EXPECT_EQ(rs.value(4).toInt(), 0);
    // Fields other than the flags are taken from the file.
    EXPECT_EQ(rs.value(5).toString(), QStringLiteral("NUEVO"));
    rs.close();

    // With Apl4 cleared in the source, the file sets none of Apl2 to Apl5, so whatever remains set
    // comes from the destination.
    origen.general.execute(QStringLiteral("UPDATE Contribuyentes SET Apl4 = 0"));
    const QByteArray sinOtras = ContenidoFichero(origen.bases(), QStringLiteral("A1"));
    for (int apl = 2; apl <= 5; ++apl) {
        SCOPED_TRACE(apl);
        destino.general.execute(
            QStringLiteral("UPDATE Contribuyentes SET Apl2 = 0, Apl3 = 0, Apl4 = 0, Apl5 = 0, Apl%1 = 1")
                .arg(apl));
        ASSERT_FALSE(ImportarCodigo(destino.bases(), QStringLiteral("A1"), sinOtras).fallo);
        Recordset otras = destino.general.openRecordset(
            QStringLiteral("SELECT Apl2, Apl3, Apl4, Apl5 FROM Contribuyentes"));
        // Only the flag set on the destination survives, for each of Apl2 to Apl5 in turn.
        for (int i = 2; i <= 5; ++i) EXPECT_EQ(otras.value(i - 2).toInt(), i == apl ? 1 : 0) << i;
    }
}

// A malformed, truncated or foreign file is refused with the line at fault, and nothing changes.
TEST_F(FicheroCodigo, FicheroNoValidoNoCambiaNada) {
    BasesPrueba origen(instalacion, carpeta("origen"));
    LlenarContribuyente(origen, QStringLiteral("A1"));
    LlenarContribuyente(origen, QStringLiteral("B2"));
    BasesPrueba destino(instalacion, carpeta("destino"));
    LlenarContribuyente(destino, QStringLiteral("A1"), 3, 700);
    const auto antes = FilasDe(destino, QStringLiteral("A1"));
    const QStringList buenas = Lineas(ContenidoFichero(origen.bases(), QStringLiteral("A1")));
    const QStringList deB2 = Lineas(ContenidoFichero(origen.bases(), QStringLiteral("B2")));
    const int ultima = static_cast<int>(buenas.size());
    // The second line starting "08-" is table 08's first row, since the first is its structure
    // line; the assert makes sure it lies past the structures.
    const int movimiento = static_cast<int>(buenas.indexOf(buenas.filter(QRegularExpression(QStringLiteral("^08-"))).value(1)));
    ASSERT_GT(movimiento, 19);

    struct Caso {
        const char* nombre;
        std::function<QByteArray()> fichero;
        int linea;
        QString motivo;
    };
    // The row's field count, used for the "too few values" reason.
    const qsizetype campos = buenas[movimiento].count(u'|') + 1;
    // A double of the VAT record (1/3 and its row number).
    const int iva = static_cast<int>(buenas.indexOf(QRegularExpression(QStringLiteral("05-.*")), 19));
    const int doble = static_cast<int>(buenas.value(iva).split(u'|').indexOf(QRegularExpression(QStringLiteral("\\d,3333\\d*"))));
    ASSERT_GT(doble, 0);
    // Table 05's structure line is at 4 + 5; mid(2) drops the two-character type prefix ("D·"
    // style) and leaves the field name.
    const QString nombreDoble = buenas[4 + 5].split(u'|')[doble].mid(2);
    // Builds a file equal to the good one except for line i; a fault at index i is reported as
    // line i + 1.
    const auto cambiar = [&](int i, const QString& linea) {
        QStringList l = buenas;
        l[i] = linea;
        return Bytes(l);
    };
    // Chopping 7 bytes cuts into the end line, so the fault is reported at the last line, ultima.
    const Caso casos[] = {
        {"cortado", [&] { QByteArray b = Bytes(buenas); b.chop(7); return b; }, ultima,
         "el fichero está incompleto"},
        {"sin cabecera", [&] { return cambiar(0, QStringLiteral("[Otra]")); }, 1,
         "falta la sección [Control]"},
        {"de otro ejercicio", [&] { return cambiar(1, QStringLiteral("Identificador=..RUK2015..")); }, 2,
         "no es un fichero de códigos de este ejercicio"},
        {"cuenta mala", [&] { return cambiar(3, QStringLiteral("16")); }, 4, "el número de tablas no es válido"},
        {"faltan estructuras", [&] { return Bytes(buenas.mid(0, 10)); }, 11, "faltan estructuras de tablas"},
        {"tabla desconocida", [&] { return cambiar(movimiento, QStringLiteral("15") + buenas[movimiento].mid(2)); },
         movimiento + 1, "el número de tabla no es válido"},
        {"campos de menos", [&] { return cambiar(movimiento, buenas[movimiento].section(u'|', 0, -2)); },
         movimiento + 1,
         QStringLiteral("tiene %1 valores y su tabla %2 campos").arg(campos - 1).arg(campos)},
        {"fila de otro código", [&] { return cambiar(movimiento, deB2.filter(QRegularExpression(QStringLiteral("^08-"))).value(0)); },
         movimiento + 1, "la fila es de otro código"},
        {"importe con punto",
         [&] {
             QStringList v = buenas[movimiento].split(u'|');
             // Field 11 is ImporteFactura; amounts use a decimal comma, so a point is refused.
             v[11] = QStringLiteral("12.5");
             return cambiar(movimiento, v.join(u'|'));
         },
         movimiento + 1, "el valor de ImporteFactura no es válido"},
        {"importe de cinco decimales",
         [&] {
             QStringList v = buenas[movimiento].split(u'|');
             // Five decimals are refused even with the right separator.
             v[11] = QStringLiteral("-12,34567");
             return cambiar(movimiento, v.join(u'|'));
         },
         movimiento + 1, "el valor de ImporteFactura no es válido"},
        {"sin tablas",
         [&] {
             QStringList l = buenas.mid(0, 4);
             l[3] = QStringLiteral("0");
             l << QStringLiteral("Fin=");
             return Bytes(l);
         },
         4, "el fichero no trae ninguna tabla"},
        {"cuenta vacía", [&] { return Bytes(buenas.mid(0, 3) << QString()); }, 4,
         "el fichero no trae ninguna tabla"},
        {"doble nan",
         [&] {
             QStringList v = buenas[iva].split(u'|');
             v[doble] = QStringLiteral("nan");
             return cambiar(iva, v.join(u'|'));
         },
         iva + 1, QStringLiteral("el valor de %1 no es válido").arg(nombreDoble)},
        {"doble inf",
         [&] {
             QStringList v = buenas[iva].split(u'|');
             v[doble] = QStringLiteral("-inf");
             return cambiar(iva, v.join(u'|'));
         },
         iva + 1, QStringLiteral("el valor de %1 no es válido").arg(nombreDoble)},
        // Activities replaced without the entries that name them, or without their counter.
        {"actividades sin movimientos",
         [&] {
             // Tables 00 to 07 are kept whole with a count of 8, and the end line is cut to their
             // eight counts; section(…, 0, 7) takes eight fields after "Fin=" is stripped.
             QStringList l = buenas.mid(0, 4 + 8);
             l[3] = QStringLiteral("8");
             for (const QString& fila : buenas.mid(4 + 15))
                 if (fila.size() > 2 && fila[2] == u'-' && fila.left(2).toInt() < 8)
                     l << fila;
             l << QStringLiteral("Fin=") + buenas.last().mid(4).section(u'|', 0, 7);
             return Bytes(l);
         },
         4, "el fichero trae actividades o clientes sin los movimientos que los nombran"},
        {"actividades sin contador",
         [&] {
             EXPECT_TRUE(buenas[4 + 1].contains(QStringLiteral("|N·Contador|")));
             QString l = buenas[4 + 1];
             return cambiar(4 + 1, l.replace(QStringLiteral("|N·Contador|"), QStringLiteral("|N·Cuenta|")));
         },
         6, "la tabla Actividades Directas no trae su contador"},
        {"fecha imposible",
         [&] {
             QStringList v = buenas[movimiento].split(u'|');
             // Field 6 is Fecha; 31 February is not a real date, so it must be rejected rather
             // than rolled over.
             v[6] = QStringLiteral("31/02/2016");
             return cambiar(movimiento, v.join(u'|'));
         },
         movimiento + 1, "el valor de Fecha no es válido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ResultadoImportacion r = ImportarCodigo(destino.bases(), QStringLiteral("A1"), c.fichero());
        ASSERT_TRUE(r.fallo);
        EXPECT_EQ(r.fallo->linea, c.linea);
        EXPECT_EQ(r.fallo->motivo, c.motivo);
        // Each refusal, whatever line it is found on, must leave A1's rows exactly as before.
        EXPECT_EQ(FilasDe(destino, QStringLiteral("A1")), antes);
    }
    // TextoFallo puts the path, the 1-based line number and the reason into one message.
    EXPECT_EQ(TextoFallo(QStringLiteral("/x/A1.RUK"), {12, QStringLiteral("la fila es de otro código")}),
              QStringLiteral("El fichero /x/A1.RUK no es válido (línea 12): la fila es de otro código"));
}

// The file ends with the number of rows of each table. A file cut at a line end, or whose rows
// do not match those numbers, is refused and the taxpayer's rows stay as they were; so is a file
// without that line (the earlier layout) that stops before the rows of its last described table.
TEST_F(FicheroCodigo, FicheroCortadoNoBorraNada) {
    BasesPrueba origen(instalacion, carpeta("origen"));
    LlenarContribuyente(origen, QStringLiteral("A1"), 3, 100);
    BasesPrueba destino(instalacion, carpeta("destino"));
    LlenarContribuyente(destino, QStringLiteral("A1"), 2, 700);
    const auto antes = FilasDe(destino, QStringLiteral("A1"));
    const QStringList buenas = Lineas(ContenidoFichero(origen.bases(), QStringLiteral("A1")));
    const int fin = static_cast<int>(buenas.size());
    // 1 Contribuyentes, 3 of each other table, 1 Conceptos.
    EXPECT_EQ(buenas.last(), QStringLiteral("Fin=1|3|3|3|1|3|3|3|3|3|3|3|3|3|3"));
    // The taxpayer row must come first after the 15 structures.
    const int contribuyente = static_cast<int>(buenas.indexOf(QRegularExpression(QStringLiteral("00-A1\\|.*")), 19));
    ASSERT_EQ(contribuyente, 19);
    const auto primera = [&](const char* tabla) {
        return static_cast<int>(buenas.indexOf(QRegularExpression(QStringLiteral("%1-.*").arg(QString::fromLatin1(tabla))), 19));
    };
    const QString incompleto = QStringLiteral("no trae la línea final y termina donde deberían seguir las "
                                              "filas de la tabla %1 (%2): puede estar incompleto; expórtelo de nuevo");
    struct Caso {
        const char* nombre;
        QStringList lineas;
        int linea;
        QString motivo;
    };
    // With one table 08 row removed, the end line's 1-based number becomes fin - 1, which is where
    // the mismatch is reported.
    QStringList sinFila = buenas;
    sinFila.removeAt(primera("08"));
    // Too few counts are reported on the end line itself, fin; an extra line after it is reported
    // at fin + 1.
    QStringList cuentasCortas = buenas;
    cuentasCortas.last() = QStringLiteral("Fin=1|3|3");
    QStringList tras = buenas;
    tras << buenas[contribuyente];
    // Files without the end line that stop early name no single line at fault, so 0 is expected;
    // the reason names the first table whose rows are missing.
    const Caso casos[] = {
        {"solo el contribuyente", buenas.mid(0, contribuyente + 1), 0,
         incompleto.arg(QStringLiteral("01"), QStringLiteral("Actividades Directas"))},
        {"cortado tras los movimientos", buenas.mid(0, primera("09")), 0,
         incompleto.arg(QStringLiteral("09"), QStringLiteral("Socios"))},
        {"una fila de menos", sinFila, fin - 1, QStringLiteral("la tabla 08 trae 2 filas y la línea final dice 3")},
        {"cuentas de menos", cuentasCortas, fin, QStringLiteral("la línea final no da las filas de cada tabla")},
        {"líneas tras el final", tras, fin + 1, QStringLiteral("hay líneas tras la línea final")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ResultadoImportacion r = ImportarCodigo(destino.bases(), QStringLiteral("A1"), Bytes(c.lineas));
        ASSERT_TRUE(r.fallo);
        EXPECT_EQ(r.fallo->linea, c.linea);
        EXPECT_EQ(r.fallo->motivo, c.motivo);
        EXPECT_EQ(FilasDe(destino, QStringLiteral("A1")), antes);
    }

    // The earlier layout, whole: read as before.
    const ResultadoImportacion r = ImportarCodigo(destino.bases(), QStringLiteral("A1"), Bytes(buenas.mid(0, fin - 1)));
    ASSERT_FALSE(r.fallo) << r.fallo->motivo.toStdString();
    EXPECT_EQ(FilasDe(destino, QStringLiteral("A1")), FilasDe(origen, QStringLiteral("A1")));
}

} // namespace fichero_codigo_asc
